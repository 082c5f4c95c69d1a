#pragma once
// The teacher's countdown timer: creates, places, updates and closes the one panel, remembers the
// set duration and the panel's offset inside the courseware area. GUI thread only.
#include "CLimitMovePosWidget.h"
#include "CTimerWidget.h"
#include "CWebViewRectObserver.h"
#include "SocketRecords.h"

#include <QPoint>
#include <QPointer>
#include <QRect>

class QWidget;

using CTimerPanel = CLimitMovePosWidget<CTimerWidget>;

class CTimerManager : public CWebViewRectObserver
{
public:
    static CTimerManager* instance();
    ~CTimerManager() override;

    void openTimer(const QRect& area, QWidget* parent);
    void openTimerNoSync(const QRect& area, QWidget* parent);
    void initTimer(TimerInfo* info, const QRect& area, QWidget* parent);
    void timerPause(int remainSeconds);
    void timerContinue(int remainSeconds);
    void timerComplete();
    void timerClose();
    void timerBegin(int seconds, const QRect& area, QWidget* parent);
    int settingDuration() const { return m_settingDuration; }
    void updateSettingDuration(int seconds);
    void updateTimerGlobalPos(const QPoint& globalTopLeft);
    QPoint timerPos() const { return m_timerPos; }
    void lowerTimerWidget();
    void coursewareChangeRect(const QRect& rect) override;

    CTimerPanel* timerWidget() const { return m_timerWidget.data(); }
    bool isTimerShown() const { return m_timerWidget && m_timerWidget->isVisible(); }

private:
    CTimerManager();
    // Creates the panel when none is open, then limits, shows and places it.
    void showTimer(const QRect& area, QWidget* parent);

    QPointer<CTimerPanel> m_timerWidget;
    int m_settingDuration = 300;
    QPoint m_timerPos{25, 25};
    bool m_placing = false;
};
