/*
 * Turns questions about one audio device into property reads and writes on the id held by the
 * CAHALAudioObject base. The plain getters build a selector, scope and element address, hand it to
 * a typed base getter and get zero, false or an empty value when the read fails. The virtual
 * format and the IOProc calls bypass those getters and go to the C layer directly. An IOProc is
 * created first, then started, stopped and destroyed with the id that creation returned.
 */
#include "CAHALAudioDevice.h"

#include "CAHALAudioSystemObject.h"
#include "YqAudioHal.h"

namespace {
AudioObjectPropertyScope scopeOf(bool isInput)
{
    return isInput ? kAudioObjectPropertyScopeInput : kAudioObjectPropertyScopeOutput;
}
} // namespace

// The UID is resolved once, through a temporary system object. The id is not looked up again if
// the device later comes back under another one.
CAHALAudioDevice::CAHALAudioDevice(const std::string& uid)
    : CAHALAudioObject(CAHALAudioSystemObject().GetAudioDeviceForUID(uid))
{
}

std::string CAHALAudioDevice::CopyDeviceUID() const
{
    return GetPropertyData_String(YqGlobalAddress(kAudioDevicePropertyDeviceUID));
}

bool CAHALAudioDevice::HasDeviceUID() const
{
    return HasProperty(YqGlobalAddress(kAudioDevicePropertyDeviceUID));
}

// A failed read counts as 0, so a device whose id no longer answers is reported as not alive.
bool CAHALAudioDevice::IsAlive() const
{
    return GetPropertyData_UInt32(YqGlobalAddress(kAudioDevicePropertyDeviceIsAlive)) != 0;
}

bool CAHALAudioDevice::IsRunning() const
{
    return GetPropertyData_UInt32(YqGlobalAddress(kAudioDevicePropertyDeviceIsRunning)) != 0;
}

bool CAHALAudioDevice::CanBeDefaultDevice(bool isInput, bool) const
{
    return GetPropertyData_UInt32({kAudioDevicePropertyDeviceCanBeDefaultDevice, scopeOf(isInput),
                                   kAudioObjectPropertyElementMaster})
           != 0;
}

bool CAHALAudioDevice::IsHidden() const
{
    return GetPropertyData_UInt32(YqGlobalAddress(kAudioDevicePropertyIsHidden)) != 0;
}

UInt32 CAHALAudioDevice::GetLatency(bool isInput) const
{
    return GetPropertyData_UInt32({kAudioDevicePropertyLatency, scopeOf(isInput), kAudioObjectPropertyElementMaster});
}

// 0 means the rate could not be read, so check it before dividing by it.
Float64 CAHALAudioDevice::GetNominalSampleRate() const
{
    return GetPropertyData_Float64(YqGlobalAddress(kAudioDevicePropertyNominalSampleRate));
}

void CAHALAudioDevice::SetNominalSampleRate(Float64 rate)
{
    SetPropertyData_Float64(YqGlobalAddress(kAudioDevicePropertyNominalSampleRate), rate);
}

UInt32 CAHALAudioDevice::GetIOBufferSize() const
{
    return GetPropertyData_UInt32(YqGlobalAddress(kAudioDevicePropertyBufferFrameSize));
}

void CAHALAudioDevice::SetIOBufferSize(UInt32 frames)
{
    SetPropertyData_UInt32(YqGlobalAddress(kAudioDevicePropertyBufferFrameSize), frames);
}

// The stream configuration arrives as one channel count per stream, so its length is the number of
// streams: {2, 2, 1} gives 3 here and 5 in GetTotalNumberChannels().
UInt32 CAHALAudioDevice::GetNumberStreams(bool isInput) const
{
    return UInt32(GetPropertyData_UInt32Array({kAudioDevicePropertyStreamConfiguration, scopeOf(isInput),
                                               kAudioObjectPropertyElementMaster})
                      .size());
}

UInt32 CAHALAudioDevice::GetTotalNumberChannels(bool isInput) const
{
    UInt32 total = 0;
    for (UInt32 channels : GetPropertyData_UInt32Array(
             {kAudioDevicePropertyStreamConfiguration, scopeOf(isInput), kAudioObjectPropertyElementMaster}))
        total += channels;
    return total;
}

// Unpacks the variant itself because the base has no getter for this type. The format is written
// only on success.
bool CAHALAudioDevice::GetCurrentVirtualFormat(bool isInput, AudioStreamBasicDescription& format) const
{
    const AudioObjectPropertyAddress address{kAudioStreamPropertyVirtualFormat, scopeOf(isInput),
                                             kAudioObjectPropertyElementMaster};
    YqHalValue value;
    if (AudioObjectGetPropertyValue(mObjectID, &address, &value) != kAudioHardwareNoError)
        return false;
    if (const auto* typed = std::get_if<AudioStreamBasicDescription>(&value)) {
        format = *typed;
        return true;
    }
    return false;
}

// The channel serves as the property's element, here and in the other volume and mute calls.
bool CAHALAudioDevice::HasVolumeControl(AudioObjectPropertyScope scope, UInt32 channel) const
{
    return HasProperty({kAudioDevicePropertyVolumeScalar, scope, channel});
}

bool CAHALAudioDevice::VolumeControlIsSettable(AudioObjectPropertyScope scope, UInt32 channel) const
{
    return IsPropertySettable({kAudioDevicePropertyVolumeScalar, scope, channel});
}

// 0 can mean the lowest volume or a failed read; HasVolumeControl() tells whether there is a
// control at all.
Float32 CAHALAudioDevice::GetVolumeControlScalarValue(AudioObjectPropertyScope scope, UInt32 channel) const
{
    return GetPropertyData_Float32({kAudioDevicePropertyVolumeScalar, scope, channel});
}

void CAHALAudioDevice::SetVolumeControlScalarValue(AudioObjectPropertyScope scope, UInt32 channel, Float32 value)
{
    SetPropertyData_Float32({kAudioDevicePropertyVolumeScalar, scope, channel}, value);
}

bool CAHALAudioDevice::HasMuteControl(AudioObjectPropertyScope scope, UInt32 channel) const
{
    return HasProperty({kAudioDevicePropertyMute, scope, channel});
}

bool CAHALAudioDevice::MuteControlIsSettable(AudioObjectPropertyScope scope, UInt32 channel) const
{
    return IsPropertySettable({kAudioDevicePropertyMute, scope, channel});
}

bool CAHALAudioDevice::GetMuteControlValue(AudioObjectPropertyScope scope, UInt32 channel) const
{
    return GetPropertyData_UInt32({kAudioDevicePropertyMute, scope, channel}) != 0;
}

void CAHALAudioDevice::SetMuteControlValue(AudioObjectPropertyScope scope, UInt32 channel, bool muted)
{
    // The property travels as a UInt32, the type GetMuteControlValue() reads back, so the bool
    // becomes 1 or 0.
    SetPropertyData_UInt32({kAudioDevicePropertyMute, scope, channel}, muted ? 1 : 0);
}

// Neither the id nor clientData is kept here: the caller holds the id for the later start, stop
// and destroy calls.
AudioDeviceIOProcID CAHALAudioDevice::CreateIOProcID(AudioDeviceIOProc proc, void* clientData)
{
    AudioDeviceIOProcID id = nullptr;
    if (AudioDeviceCreateIOProcID(mObjectID, proc, clientData, &id) != kAudioHardwareNoError)
        return nullptr;
    return id;
}

void CAHALAudioDevice::DestroyIOProcID(AudioDeviceIOProcID id)
{
    AudioDeviceDestroyIOProcID(mObjectID, id);
}

// A null id, as CreateIOProcID() gives on failure, is refused by AudioDeviceStart(), and that
// status is not passed on.
void CAHALAudioDevice::StartIOProc(AudioDeviceIOProcID id)
{
    AudioDeviceStart(mObjectID, id);
}

void CAHALAudioDevice::StopIOProc(AudioDeviceIOProcID id)
{
    AudioDeviceStop(mObjectID, id);
}
