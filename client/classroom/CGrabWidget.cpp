/*
 * Applies each rectangle as size limit and geometry together, then stores it for the property's
 * getter.
 */
#include "CGrabWidget.h"

#include <QPainter>
#include <QStyleOption>

CGrabWidget::CGrabWidget(QWidget* parent)
    : QWidget(parent)
{
}

void CGrabWidget::setFakeGeometry(int x, int y, int w, int h)
{
    setFixedSize(w, h);
    setGeometry(x, y, w, h);
    m_fakeGeometry = QRect(x, y, w, h);
}

void CGrabWidget::setFakeGeometry(const QRect& rect)
{
    // Set first, because setGeometry cuts a size down to the maximum still in force.
    setMaximumSize(rect.size());
    setGeometry(rect);
    m_fakeGeometry = rect;
}

void CGrabWidget::paintEvent(QPaintEvent*)
{
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}
