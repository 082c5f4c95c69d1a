#include "CCheckMarkButton.h"

#include <QLabel>
#include <QResizeEvent>

CCheckMarkButton::CCheckMarkButton(QWidget* parent)
    : QPushButton(parent)
{
    setCheckable(true);
    setFlat(true);
    m_markLabel = new QLabel(this);
    m_markLabel->setFixedSize(22, 22);
    moveMarkImage();
    m_markLabel->hide();
    m_markLabel->setStyleSheet(QStringLiteral("QLabel{background:transparent;border-image:url(:res/images/studyroom/rec_model_select.png);}"));
}

void CCheckMarkButton::setCheckMarkSize(int width, int height)
{
    m_markLabel->setFixedSize(width, height);
    moveMarkImage();
}

void CCheckMarkButton::setCheckMarkRightTopMargin(const QPoint& margin)
{
    if (margin == m_rightTopMargin)
        return;
    m_rightTopMargin = margin;
    moveMarkImage();
}

void CCheckMarkButton::moveMarkImage()
{
    m_markLabel->move(width() - m_markLabel->width() - m_rightTopMargin.x(), m_rightTopMargin.y());
}

void CCheckMarkButton::setCheckMarkImage(const QString& path, int radius)
{
    m_markLabel->setStyleSheet(QStringLiteral("QLabel{background:transparent;border-image:url(%1);border-radius:%2px;}").arg(path).arg(radius));
}

void CCheckMarkButton::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    moveMarkImage();
}

void CCheckMarkButton::checkStateSet()
{
    QAbstractButton::checkStateSet();
    m_markLabel->setVisible(isChecked());
}

void CCheckMarkButton::nextCheckState()
{
    QAbstractButton::nextCheckState();
    m_markLabel->setVisible(isChecked());
}
