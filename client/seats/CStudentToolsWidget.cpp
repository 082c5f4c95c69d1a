#include "CStudentToolsWidget.h"

#include "YqTrackAgent.h"

CStudentToolsWidget::CStudentToolsWidget(QWidget* parent)
    : QWidget(parent)
{
}

void CStudentToolsWidget::startHands()
{
    m_handsUp = true;
    YqTrackAgent::instance()->onEventTriger4NormalType(QStringLiteral("ruhd"), QStringLiteral("0090"));
}

void CStudentToolsWidget::stopHands()
{
    m_handsUp = false;
    YqTrackAgent::instance()->onEventTriger4NormalType(QStringLiteral("rdhd"), QStringLiteral("0090"));
}

void CStudentToolsWidget::timerPause(int remainSeconds)
{
    m_timerRemain = remainSeconds;
}

void CStudentToolsWidget::timerContinue(int remainSeconds)
{
    m_timerRemain = remainSeconds;
}

void CStudentToolsWidget::timerComplete()
{
    m_timerRemain = 0;
}

void CStudentToolsWidget::timerClose()
{
    m_timerRemain = -1;
}

void CStudentToolsWidget::lessonStateChange() {}

void CStudentToolsWidget::appThemeColorChanged() {}
