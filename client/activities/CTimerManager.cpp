/*
 * Mirrors the countdown from the room's events; nothing here counts down, so the remaining seconds
 * change just when an event sets them.
 */
#include "CTimerManager.h"

CTimerManager* CTimerManager::instance()
{
    static CTimerManager manager;
    return &manager;
}

void CTimerManager::openTimer(const QRect&, QWidget*)
{
    m_shown = true;
}

void CTimerManager::initTimer(TimerInfo* info, const QRect&, QWidget*)
{
    // A null record still shows the timer, with the earlier values.
    if (info)
        m_timer = *info;
    m_shown = true;
}

void CTimerManager::timerComplete()
{
    m_timer.remainSeconds = 0;
}

void CTimerManager::timerPause(int remainSeconds)
{
    m_timer.remainSeconds = remainSeconds;
}

void CTimerManager::timerContinue(int remainSeconds)
{
    m_timer.remainSeconds = remainSeconds;
}

void CTimerManager::timerClose()
{
    // The record stays readable.
    m_shown = false;
}
