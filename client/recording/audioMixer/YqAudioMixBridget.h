#pragma once
// The bridge between the classroom and the system-audio loopback: the virtual device's manager,
// the real output device it plays through, and making the virtual device the system's output.
// For now over the virtual-device layer only (no play-through rewiring yet). GUI thread only.

class YqAudioMixBridget
{
public:
    /// Creates the device manager; false when the virtual device driver is not installed.
    static bool initAudioDeviceManager();
    /// Finds the real output device; false without a manager or without such a device.
    static bool setupInitialOutputDevice();
    /// Makes the virtual device the system's output (nothing without a manager).
    static void setYLPDeviceAsDefault();
};
