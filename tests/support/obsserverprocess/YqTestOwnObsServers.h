#pragma once
// The push servers this process runs now (their parent is this process), in pid order.
#include "ObsServerProcesses.h"

#include <QList>

#include <unistd.h>

inline QList<qint64> yqOwnObsServers()
{
    QList<qint64> pids;
    for (const ObsServerProcess& process : ObsServerProcesses::list())
        if (process.parentPid == qint64(::getpid()))
            pids.append(process.pid);
    return pids;
}
