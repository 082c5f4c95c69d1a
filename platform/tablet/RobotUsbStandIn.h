#pragma once
// Test control of the stand-in tablet library. At start (and after reset) it finds no tablet:
// GetDeviceCount returns 0, every other call succeeds and only is recorded. A test scripts the
// device count, the two information calls, the open result and the data blocks, which the
// stand-in hands to the registered callback from a thread of its own.
#include "RobotUsbWrapper.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <thread>

class YQROBOTUSB_EXPORT RobotUsbStandIn
{
public:
    // No tablet, open results 0, information calls succeed with device type 0, empty log,
    // no callback; blocks still queued are dropped.
    static void reset();

    static void setDeviceCount(int count);
    static void setUsbInfoResult(bool ok);
    static void setDeviceType(bool ok, int deviceType);
    static void setOpenResult(int code);

    // Every call as "Name(arguments)", in call order; "DestroyInstance()" included.
    static QStringList calls();
    static int countCalls(const QString& prefix);
    static void clearCalls();

    // The registered callback's device type, -1 while none is registered.
    static int callbackDeviceType();
    // Queues a block for the callback thread; blocks reach the callback in order.
    static void sendBlock(const QByteArray& block);
    // Waits until every queued block was handed over (false after timeoutMs).
    static bool flush(int timeoutMs = 2000);
    static std::thread::id callbackThreadId();
};
