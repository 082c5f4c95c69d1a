/*
 * Derives ticks from elapsed time, not from how often a timer fired.
 */
#include "ServerClockTicks.h"

#include <algorithm>
#include <chrono>

#include <time.h>

qint64 ServerClockTicks::monotonicMs()
{
#ifdef CLOCK_BOOTTIME
    timespec now{};
    if (clock_gettime(CLOCK_BOOTTIME, &now) == 0)
        return qint64(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
#endif
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

int ServerClockTicks::takeDue(qint64 nowMs)
{
    // With origin 0 and 2 delivered, 5300 ms gives 5 scheduled and 3 due.
    const qint64 scheduled = (nowMs - m_originMs) / periodMs;
    // A timer that fires a little early still counts as its tick.
    const qint64 due = std::max<qint64>(1, scheduled - m_delivered);
    m_delivered += due;
    return static_cast<int>(std::min<qint64>(due, 1 << 30));
}

int ServerClockTicks::nextDelayMs(qint64 nowMs) const
{
    // A first tick taken early at 990 ms leaves 2000 - 990 = 1010 ms, more than one period.
    const qint64 next = m_originMs + (m_delivered + 1) * periodMs - nowMs;
    return static_cast<int>(std::clamp<qint64>(next, 0, 2 * periodMs));
}
