#pragma once
// The schedule of the server clock's one-second ticks, kept against a monotonic clock that also
// runs while the machine sleeps: late timers and sleep are caught up, so the ticks never drift
// behind real time.
#include <QtGlobal>

class ServerClockTicks
{
public:
    static constexpr qint64 periodMs = 1000;

    // Milliseconds of a monotonic clock that counts suspended time where the system has one.
    static qint64 monotonicMs();

    explicit ServerClockTicks(qint64 originMs = monotonicMs()) : m_originMs(originMs) {}

    // Ticks to count for a timer that fired at @p nowMs: at least one, more after a delay.
    int takeDue(qint64 nowMs);
    // Delay from @p nowMs to the next tick of the schedule.
    int nextDelayMs(qint64 nowMs) const;

private:
    qint64 m_originMs;
    qint64 m_delivered = 0;
};
