/*
 * Owns access to the single timer panel and places it inside the courseware area. The panel is
 * created on first show and reused, and the room's later timer messages set its time or close it.
 * The panel's position is remembered as an offset from the area's corner, so it can be restored
 * when the panel is shown again in another area.
 */
#include "CTimerManager.h"

#include "CSyncTimerControl.h"
#include "CWebViewRectManager.h"
#include "OpenBox.h"
#include "TimerTool.h"

#include <QDebug>

CTimerManager* CTimerManager::instance()
{
    static CTimerManager manager;
    return &manager;
}

CTimerManager::CTimerManager()
{
    CWebViewRectManager::instance()->registerObserver(this);
}

CTimerManager::~CTimerManager()
{
    CWebViewRectManager::instance()->unregisterObserver(this);
}

void CTimerManager::showTimer(const QRect& area, QWidget* parent)
{
    // The moves before the last step are the template's own and would corrupt the offset.
    m_placing = true;
    // The parent counts only when a panel is created; an existing one keeps the parent it has.
    if (!m_timerWidget)
        m_timerWidget = new CTimerPanel(parent);
    m_timerWidget->setMoveAreaHeight(50);
    m_timerWidget->updateLimitRect(area);
    m_timerWidget->show();
    // Cleared before the final move, so a position reported by that move is stored again.
    m_placing = false;
    m_timerWidget->moveToLimitPos(area.topLeft() + m_timerPos);
}

void CTimerManager::openTimer(const QRect& area, QWidget* parent)
{
    showTimer(area, parent);
    m_timerWidget->setSyncTimerControl(new CSyncTimerControl);
    OpenBox::bringForward(m_timerWidget);
}

void CTimerManager::openTimerNoSync(const QRect& area, QWidget* parent)
{
    // The panel gets no sync control here; if it was opened with one before, that one is not
    // removed.
    showTimer(area, parent);
}

void CTimerManager::initTimer(TimerInfo* info, const QRect& area, QWidget* parent)
{
    if (!info)
        return;
    const bool ends = info->status == QLatin1String("complete") || info->status == QLatin1String("close");
    // A timer that has already ended must not create a panel just to close it; the stored duration
    // stays as it was too.
    if (ends && !m_timerWidget)
        return;
    updateSettingDuration(info->settingDuration);
    showTimer(area, parent);
    m_timerWidget->setSyncTimerControl(new CSyncTimerControl);
    if (info->status == QLatin1String("pause")) {
        // The remaining time is set before the state changes, so the panel pauses or continues
        // from the room's value.
        m_timerWidget->setTime(info->remainSeconds);
        m_timerWidget->pauseTimer();
    } else if (info->status == QLatin1String("on")) {
        m_timerWidget->setTime(info->remainSeconds);
        m_timerWidget->continueTimer();
    } else if (ends) {
        m_timerWidget->closeTimer();
    } else {
        qWarning() << "timer: unknown room state" << info->status << "- the panel stays as it is";
    }
}

void CTimerManager::timerPause(int remainSeconds)
{
    if (m_timerWidget)
        m_timerWidget->setTime(remainSeconds);
}

void CTimerManager::timerContinue(int remainSeconds)
{
    if (m_timerWidget)
        m_timerWidget->setTime(remainSeconds);
}

void CTimerManager::timerComplete()
{
    if (!m_timerWidget)
        return;
    m_timerWidget->setTime(0);
    m_timerWidget->onTimerComplete();
}

void CTimerManager::timerClose()
{
    if (!m_timerWidget)
        return;
    // The member is cleared before closeTimer, so a call that comes back into the manager while
    // closing finds no panel.
    CTimerPanel* panel = m_timerWidget.data();
    m_timerWidget.clear();
    panel->closeTimer();
}

void CTimerManager::timerBegin(int seconds, const QRect& area, QWidget* parent)
{
    showTimer(area, parent);
    m_timerWidget->setTime(seconds);
}

void CTimerManager::updateSettingDuration(int seconds)
{
    // Negative durations become 0 and long ones stop at kMaxSeconds.
    m_settingDuration = qBound(0, seconds, TimerTool::kMaxSeconds);
}

void CTimerManager::updateTimerGlobalPos(const QPoint& globalTopLeft)
{
    // With the area's corner at (100, 50), a panel at (300, 150) is stored as (200, 100); shown in
    // an area at (0, 0), it is then asked to move to (200, 100).
    if (m_timerWidget && !m_placing)
        m_timerPos = globalTopLeft - m_timerWidget->limitRect().topLeft();
}

void CTimerManager::lowerTimerWidget()
{
    if (m_timerWidget)
        m_timerWidget->lower();
}

void CTimerManager::coursewareChangeRect(const QRect& rect)
{
    // The new rectangle is also the origin from which updateTimerGlobalPos measures later offsets.
    if (m_timerWidget)
        m_timerWidget->updateLimitRect(rect);
}
