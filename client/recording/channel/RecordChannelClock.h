#pragma once
// Time source of the channel threads: whole seconds for the give-up rule and the sleeps
// between writes and polls. Tests put in a clock that advances on every sleep.
#include <QtGlobal>

class IRecordChannelClock {
public:
    virtual ~IRecordChannelClock() = default;
    virtual qint64 nowSeconds() const = 0;
    virtual void sleepMs(int ms) = 0;
};

// Wall clock and QThread::msleep; shared by every channel object that is given no other.
IRecordChannelClock* systemRecordChannelClock();
