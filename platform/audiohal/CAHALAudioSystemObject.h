#pragma once
// The system audio object: the device list, UID lookup, the default devices, plug-ins.
#include "CAHALAudioObject.h"

class CAHALAudioSystemObject : public CAHALAudioObject
{
public:
    CAHALAudioSystemObject() : CAHALAudioObject(kAudioObjectSystemObject) {}

    UInt32 GetNumberAudioDevices() const;
    std::vector<AudioObjectID> GetAudioDevices() const;
    AudioObjectID GetAudioDeviceForUID(const std::string& uid) const;
    /// Output only here: @p isSystem selects the alert-sound device.
    AudioObjectID GetDefaultAudioDevice(bool isInput, bool isSystem) const;
    void SetDefaultAudioDevice(bool isInput, bool isSystem, AudioObjectID deviceID);
    AudioObjectID GetAudioPlugInForBundleID(const std::string& bundleID) const;
};
