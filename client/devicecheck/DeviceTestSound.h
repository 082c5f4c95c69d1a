#pragma once
// The speaker tests' sound, <data>/audio/test.wav. The client ships its own short chime and
// writes it there on first use; a file the user put there is kept. GUI thread.
#include <QString>

class DeviceTestSound
{
public:
    // The absolute path of the test sound, written out first when it is missing.
    static QString path();
};
