#pragma once
// Present on a timer panel that follows the room: each step of the panel is sent to the room.
class CSyncTimerControl
{
public:
    void syncTimerBegin(int seconds);
    void syncTimerPause(int seconds);
    void syncTimerContinue(int seconds);
    void syncTimerClose();
};
