#pragma once
// The teacher's countdown timer panel. Least form: the timer's state as the room reports it
// (the record is copied).
#include "SocketRecords.h"

#include <QObject>
#include <QRect>

class QWidget;

class CTimerManager : public QObject
{
    Q_OBJECT
public:
    static CTimerManager* instance();

    void openTimer(const QRect& area, QWidget* parent);
    void initTimer(TimerInfo* info, const QRect& area, QWidget* parent);
    void timerComplete();
    void timerPause(int remainSeconds);
    void timerContinue(int remainSeconds);
    void timerClose();
    void lowerTimerWidget() {}
    bool isTimerShown() const { return m_shown; }
    const TimerInfo& timer() const { return m_timer; }

private:
    CTimerManager() = default;
    bool m_shown = false;
    TimerInfo m_timer;
};
