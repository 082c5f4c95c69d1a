/*
 * Sends each timer step to the room through CSocketControl; beginning also stores the duration in
 * CTimerManager first, while the other steps leave the manager alone.
 */
#include "CSyncTimerControl.h"

#include "CSocketControl.h"
#include "CTimerManager.h"

void CSyncTimerControl::syncTimerBegin(int seconds)
{
    CTimerManager::instance()->updateSettingDuration(seconds);
    CSocketControl::instance()->timerBegin(seconds);
}

void CSyncTimerControl::syncTimerPause(int seconds)
{
    CSocketControl::instance()->timerPause(seconds);
}

void CSyncTimerControl::syncTimerContinue(int seconds)
{
    CSocketControl::instance()->timerContinue(seconds);
}

void CSyncTimerControl::syncTimerClose()
{
    CSocketControl::instance()->timerClose();
}
