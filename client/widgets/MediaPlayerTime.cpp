/*
 * Turns milliseconds into whole seconds and seconds into clock text, with negative input counted
 * as zero in both.
 */
#include "MediaPlayerTime.h"

#include <limits>

namespace media_player_time {

QString secConvertToTime(int secs)
{
    if (secs < 0)
        secs = 0;
    const int h = secs / 3600;
    const int m = (secs % 3600) / 60;
    const int s = secs % 60;
    const QChar zero(QLatin1Char('0'));
    // 3725 gives 01:02:05, while 125 takes the short form below, 02:05.
    if (h != 0)
        return QStringLiteral("%L1:%L2:%L3").arg(h, 2, 10, zero).arg(m, 2, 10, zero).arg(s, 2, 10, zero);
    return QStringLiteral("%L1:%L2").arg(m, 2, 10, zero).arg(s, 2, 10, zero);
}

int milliSecondToSecond(qint64 ms)
{
    if (ms <= 0)
        return 0;
    // 1499 ms gives 1 and 1500 ms gives 2.
    const qint64 secs = (ms + 500) / 1000;
    // A 64-bit count of seconds may not fit an int, so it stops at the largest one.
    return secs > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max() : int(secs);
}

} // namespace media_player_time
