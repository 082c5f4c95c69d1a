#include "CHandsupToolWidget.h"

CHandsupToolWidget::CHandsupToolWidget(QWidget* parent)
    : QWidget(parent)
{
}

void CHandsupToolWidget::updateHandsUpCount(int handsUpCount, int handsSum)
{
    m_handsUpCount = qMax(0, handsUpCount);
    m_handsSum = handsSum;
}

void CHandsupToolWidget::onMainWindowPosChange(int, int) {}
