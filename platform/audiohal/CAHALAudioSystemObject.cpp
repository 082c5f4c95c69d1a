/*
 * Answers system-wide questions by reading and writing properties of the fixed system object,
 * while lookups by UID or bundle ID go straight to the backend because their key is a string, not
 * a property address.
 */
#include "CAHALAudioSystemObject.h"

#include "YqAudioHal.h"

namespace {
AudioObjectPropertySelector defaultSelector(bool isSystem)
{
    return isSystem ? kAudioHardwarePropertyDefaultSystemOutputDevice : kAudioHardwarePropertyDefaultOutputDevice;
}
} // namespace

// Fetches the whole list on each call, so the count may differ from a list fetched earlier.
UInt32 CAHALAudioSystemObject::GetNumberAudioDevices() const
{
    return UInt32(GetAudioDevices().size());
}

std::vector<AudioObjectID> CAHALAudioSystemObject::GetAudioDevices() const
{
    return GetPropertyData_UInt32Array(YqGlobalAddress(kAudioHardwarePropertyDevices));
}

AudioObjectID CAHALAudioSystemObject::GetAudioDeviceForUID(const std::string& uid) const
{
    return YqAudioHal::backend()->deviceForUID(uid);
}

AudioObjectID CAHALAudioSystemObject::GetDefaultAudioDevice(bool, bool isSystem) const
{
    // A failed read gives 0, which is kAudioObjectUnknown and not a device.
    return GetPropertyData_UInt32(YqGlobalAddress(defaultSelector(isSystem)));
}

void CAHALAudioSystemObject::SetDefaultAudioDevice(bool, bool isSystem, AudioObjectID deviceID)
{
    SetPropertyData_UInt32(YqGlobalAddress(defaultSelector(isSystem)), deviceID);
}

AudioObjectID CAHALAudioSystemObject::GetAudioPlugInForBundleID(const std::string& bundleID) const
{
    return YqAudioHal::backend()->plugInForBundleID(bundleID);
}
