#pragma once
// A device: UID, liveness, formats, rates, buffer size, volume and mute controls, IOProcs.
#include "CAHALAudioObject.h"

class CAHALAudioDevice : public CAHALAudioObject
{
public:
    explicit CAHALAudioDevice(AudioObjectID deviceID = kAudioObjectUnknown) : CAHALAudioObject(deviceID) {}
    /// The device whose UID is @p uid (id 0 when none has it).
    explicit CAHALAudioDevice(const std::string& uid);

    /// Empty when it cannot be read.
    std::string CopyDeviceUID() const;
    bool HasDeviceUID() const;
    bool IsAlive() const;
    bool IsRunning() const;
    bool CanBeDefaultDevice(bool isInput, bool isSystem) const;
    bool IsHidden() const;
    UInt32 GetLatency(bool isInput) const;

    Float64 GetNominalSampleRate() const;
    void SetNominalSampleRate(Float64 rate);
    UInt32 GetIOBufferSize() const;
    void SetIOBufferSize(UInt32 frames);

    UInt32 GetNumberStreams(bool isInput) const;
    /// The sum of the channels of the scope's streams.
    UInt32 GetTotalNumberChannels(bool isInput) const;
    /// The current virtual format of the scope's first stream; false when there is none.
    bool GetCurrentVirtualFormat(bool isInput, AudioStreamBasicDescription& format) const;

    bool HasVolumeControl(AudioObjectPropertyScope scope, UInt32 channel) const;
    bool VolumeControlIsSettable(AudioObjectPropertyScope scope, UInt32 channel) const;
    Float32 GetVolumeControlScalarValue(AudioObjectPropertyScope scope, UInt32 channel) const;
    void SetVolumeControlScalarValue(AudioObjectPropertyScope scope, UInt32 channel, Float32 value);

    bool HasMuteControl(AudioObjectPropertyScope scope, UInt32 channel) const;
    bool MuteControlIsSettable(AudioObjectPropertyScope scope, UInt32 channel) const;
    bool GetMuteControlValue(AudioObjectPropertyScope scope, UInt32 channel) const;
    void SetMuteControlValue(AudioObjectPropertyScope scope, UInt32 channel, bool muted);

    /// Null when it cannot be created.
    AudioDeviceIOProcID CreateIOProcID(AudioDeviceIOProc proc, void* clientData);
    void DestroyIOProcID(AudioDeviceIOProcID id);
    void StartIOProc(AudioDeviceIOProcID id);
    void StopIOProc(AudioDeviceIOProcID id);
};
