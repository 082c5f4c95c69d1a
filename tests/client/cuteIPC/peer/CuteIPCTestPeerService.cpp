#include "CuteIPCTestPeerService.h"

#include <QThread>

#include <unistd.h>

void CuteIPCTestPeerService::exitNow()
{
    // Dies in the middle of the call, before any reply is written.
    ::_exit(3);
}

void CuteIPCTestPeerService::sleepMs(int ms)
{
    QThread::msleep(ulong(ms));
}
