#pragma once
// A handle on any audio device, with the checks and volume and mute copies that choosing the
// real output device and mirroring its controls need. Copying a handle copies the id; id 0 is
// no device. Device access reports no failures: a failed read counts as a missing control.
#include "CAHALAudioDevice.h"

#include <string>

class YLPAudioDevice : public CAHALAudioDevice
{
public:
    YLPAudioDevice(AudioObjectID deviceID = kAudioObjectUnknown) : CAHALAudioDevice(deviceID) {}
    /// The device with this UID (id 0 when none has it).
    explicit YLPAudioDevice(const std::string& uid) : CAHALAudioDevice(uid) {}
    ~YLPAudioDevice() override;

    /// The main virtual instance, or (with the flag) either instance. A device whose UID cannot
    /// be read is neither.
    bool IsYLPDevice(bool includeUISoundsInstance = false) const;
    /// Whether the device may be the real output device; logs one debug line. A device whose UID
    /// cannot be read (gone meanwhile) may not.
    bool CanBeOutputDeviceInYLPApp() const;

    bool HasSettableMasterVolume(AudioObjectPropertyScope scope) const;
    bool HasSettableVirtualMasterVolume(AudioObjectPropertyScope scope) const;
    bool HasSettableMasterMute(AudioObjectPropertyScope scope) const;

    void CopyMuteFrom(const YLPAudioDevice source, AudioObjectPropertyScope scope);
    void CopyVolumeFrom(const YLPAudioDevice source, AudioObjectPropertyScope scope);
    /// Sets the virtual master volume, keeping the balance; false when it cannot be set.
    bool SetVirtualMasterVolumeScalar(AudioObjectPropertyScope scope, Float32 volume);

    static constexpr const char* kYLPDeviceUID = "YLPDevice";
    static constexpr const char* kYLPDeviceUISoundsUID = "YLPDevice_UISounds";
    static constexpr const char* kYLPNullDeviceUID = "YLPNullDevice";
};
