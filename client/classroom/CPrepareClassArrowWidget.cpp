/*
 * Builds a small arrow hint and ties it to another widget by an event filter, so that a move of
 * that widget places the hint again. setRelationWidget() should come before the first show,
 * otherwise the hint appears wherever it happens to be.
 */
#include "CPrepareClassArrowWidget.h"

#include "IconGlyph.h"
#include "YavClientGlobal.h"

#include <QEvent>
#include <QLabel>

CPrepareClassArrowWidget::CPrepareClassArrowWidget(QWidget* parent)
    : CArrowWidget(4, CArrowWidget::TopRight, parent, false, false)
{
    setFixedSize(120, 40);
    fillColor = QColor(255, 255, 255);
    mainWidget->setStyleSheet(QStringLiteral("QWidget{border-radius:4px;background-color:rgb(255, 255, 255);}"));

    auto* text = new QLabel(mainWidget);
    text->setGeometry(25, 3, 90, 20);
    text->setStyleSheet(QStringLiteral("QLabel{font-size:12px;color:rgba(0,0,0,0.5);}"));
    text->setText(QStringLiteral("点击准备上课"));

    // The glyph set below is a private-use code point without a standard shape, so the icon font
    // has to be loaded first.
    YavClientGlobal::initIconFont();
    auto* icon = new QLabel(mainWidget);
    icon->setGeometry(5, 2, 20, 20);
    IconGlyph::apply(icon, 14);
    icon->setText(QString(QChar(0xE66D)));
    icon->setStyleSheet(QStringLiteral("QLabel{color:#FF0000;}"));
}

void CPrepareClassArrowWidget::setRelationWidget(QWidget* widget)
{
    if (!widget || widget == m_relationWidget)
        return;
    m_relationWidget = widget;
    widget->installEventFilter(this);
}

void CPrepareClassArrowWidget::showPrepareClassArrowWidget()
{
    if (m_relationWidget) {
        const QPoint topLeft = m_relationWidget->mapToGlobal(QPoint(0, 0));
        // For a button at x 500 and 80 wide, x is 500 + 80 - 120 + 5 = 465: the hint ends 5 past
        // the button's right edge and overlaps its bottom by 5.
        move(topLeft.x() + m_relationWidget->width() - width() + 5, topLeft.y() + m_relationWidget->height() - 5);
    }
    show();
}

bool CPrepareClassArrowWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_relationWidget && event->type() == QEvent::Move)
        showPrepareClassArrowWidget();
    // The move is just observed; the base class decides whether the event goes on.
    return CArrowWidget::eventFilter(watched, event);
}
