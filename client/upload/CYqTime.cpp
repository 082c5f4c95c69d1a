/*
 * Splits a millisecond count by successive remainders, so 90061001 becomes 1 day, 1 hour, 1
 * minute, 1 second and 1 millisecond.
 */
#include "CYqTime.h"

void CYqTime::creatTime(qint64 milliseconds)
{
    day = milliseconds / 86400000;
    qint64 rest = milliseconds % 86400000;
    hour = rest / 3600000;
    rest %= 3600000;
    min = rest / 60000;
    rest %= 60000;
    sec = rest / 1000;
    msec = rest % 1000;
}
