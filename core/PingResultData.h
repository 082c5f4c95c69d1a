#pragma once

#include <QMetaType>
#include <QString>

// Result of one ping of one host.
struct PingResultData
{
    int status = 0; // 0 the ping process reported an error, 1 it did not end in time, 2 it ended
    int delay = -1; // reply time in whole milliseconds, -1 when none was read
    QString host;
};

Q_DECLARE_METATYPE(PingResultData)
