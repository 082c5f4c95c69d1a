#pragma once

// What the sleep and wake monitor tells its owner.
class ISystemNotify
{
public:
    virtual ~ISystemNotify() = default;
    virtual void onSystemWillSleep() = 0;
    virtual void onSystemWakeUp() = 0;
};
