/*
 * Tells which audio devices may serve as the real output and copies volume and mute from one
 * device to another. The checks only read; the Copy methods run on the destination and use the
 * checks to find a control they may write. Volume is tried on a settable master control, then on
 * the virtual master, then on the single channels. Mute is copied through the master control
 * alone.
 */
#include "YLPAudioDevice.h"

#include "YqAudioHal.h"

#include <QDebug>

#include <cfloat>

namespace {
AudioObjectPropertyAddress master(AudioObjectPropertySelector selector, AudioObjectPropertyScope scope)
{
    return {selector, scope, kAudioObjectPropertyElementMaster};
}
bool isInputScope(AudioObjectPropertyScope scope)
{
    return scope == kAudioObjectPropertyScopeInput;
}
const char* yesNo(bool value)
{
    return value ? "true" : "false";
}
} // namespace

YLPAudioDevice::~YLPAudioDevice() = default;

bool YLPAudioDevice::IsYLPDevice(bool includeUISoundsInstance) const
{
    // An unset handle has no UID to ask for, so it is answered before any device access.
    if (GetObjectID() == kAudioObjectUnknown)
        return false;
    const std::string uid = CopyDeviceUID();
    return uid == kYLPDeviceUID || (includeUISoundsInstance && uid == kYLPDeviceUISoundsUID);
}

bool YLPAudioDevice::CanBeOutputDeviceInYLPApp() const
{
    const std::string uid = CopyDeviceUID();
    const bool isVirtual = uid == kYLPNullDeviceUID || uid == kYLPDeviceUISoundsUID || uid == kYLPDeviceUID;
    const bool hasOutputChannels = GetTotalNumberChannels(false) > 0;
    const bool canBeDefault = CanBeDefaultDevice(false, false);
    // Logged before any check can refuse, so a rejected device leaves its values in the log too.
    // "isNullDevice" is also true for the two virtual instances.
    qDebug().noquote() << QStringLiteral("in CanBeOutputDeviceInYLPApp,canBeDefault: %1 hasOutputChannels: %2 "
                                         "isNullDevice: %3 uid: %4")
                              .arg(yesNo(canBeDefault), yesNo(hasOutputChannels), yesNo(isVirtual),
                                   QString::fromStdString(uid));
    // An empty UID equals none of the three virtual UIDs, so it needs a test of its own to be
    // refused.
    if (uid.empty() || isVirtual || IsYLPDevice(true) || IsHidden())
        return false;
    return hasOutputChannels && canBeDefault;
}

bool YLPAudioDevice::HasSettableMasterVolume(AudioObjectPropertyScope scope) const
{
    return HasVolumeControl(scope, kAudioObjectPropertyElementMaster)
           && VolumeControlIsSettable(scope, kAudioObjectPropertyElementMaster);
}

bool YLPAudioDevice::HasSettableVirtualMasterVolume(AudioObjectPropertyScope scope) const
{
    const AudioObjectPropertyAddress address = master(kAudioHardwareServiceDeviceProperty_VirtualMasterVolume, scope);
    if (!AudioHardwareServiceHasProperty(GetObjectID(), &address))
        return false;
    // A settable query that fails counts as not settable.
    Boolean settable = false;
    return AudioHardwareServiceIsPropertySettable(GetObjectID(), &address, &settable) == kAudioHardwareNoError && settable;
}

bool YLPAudioDevice::HasSettableMasterMute(AudioObjectPropertyScope scope) const
{
    return HasMuteControl(scope, kAudioObjectPropertyElementMaster)
           && MuteControlIsSettable(scope, kAudioObjectPropertyElementMaster);
}

void YLPAudioDevice::CopyMuteFrom(const YLPAudioDevice source, AudioObjectPropertyScope scope)
{
    // The destination needs a mute it can set and the source one it can read; otherwise the
    // destination keeps its present state.
    if (HasSettableMasterMute(scope) && source.HasMuteControl(scope, kAudioObjectPropertyElementMaster))
        SetMuteControlValue(scope, kAudioObjectPropertyElementMaster,
                            source.GetMuteControlValue(scope, kAudioObjectPropertyElementMaster));
}

void YLPAudioDevice::CopyVolumeFrom(const YLPAudioDevice source, AudioObjectPropertyScope scope)
{
    // FLT_MIN, the smallest positive normal float, stands for "not read yet". Zero would not do,
    // because 0 is a real level that has to be copied.
    Float32 volume = FLT_MIN;
    if (source.HasVolumeControl(scope, kAudioObjectPropertyElementMaster)) {
        volume = source.GetVolumeControlScalarValue(scope, kAudioObjectPropertyElementMaster);
    } else {
        const UInt32 channels = source.GetTotalNumberChannels(isInputScope(scope));
        if (channels == 0)
            return;
        Float32 sum = 0;
        bool anyControl = false;
        // Channels count from 1, as element 0 is the master element.
        for (UInt32 channel = 1; channel <= channels; ++channel) {
            if (source.HasVolumeControl(scope, channel)) {
                sum += source.GetVolumeControlScalarValue(scope, channel);
                anyControl = true;
            }
        }
        if (!anyControl)
            return;
        // Two channels at 0.5 and 1.0, both with a control, give 1.5 / 2 = 0.75.
        volume = sum / Float32(channels);
    }
    if (volume == FLT_MIN)
        return;

    if (HasSettableMasterVolume(scope)) {
        SetVolumeControlScalarValue(scope, kAudioObjectPropertyElementMaster, volume);
        return;
    }
    // This step passes on the source's own virtual master value, not the volume worked out above.
    // If it cannot be read or set, the channels below still get the computed volume.
    const AudioObjectPropertyAddress virtualMaster =
        master(kAudioHardwareServiceDeviceProperty_VirtualMasterVolume, scope);
    if (AudioHardwareServiceHasProperty(source.GetObjectID(), &virtualMaster)) {
        Float32 sourceVirtual = 0;
        if (AudioHardwareServiceGetPropertyData(source.GetObjectID(), &virtualMaster, &sourceVirtual) == kAudioHardwareNoError
            && SetVirtualMasterVolumeScalar(scope, sourceVirtual))
            return;
    }
    const UInt32 channels = GetTotalNumberChannels(isInputScope(scope));
    // Each settable channel takes the same value, whatever difference there was between them
    // before.
    for (UInt32 channel = 1; channel <= channels; ++channel)
        if (HasVolumeControl(scope, channel) && VolumeControlIsSettable(scope, channel))
            SetVolumeControlScalarValue(scope, channel, volume);
}

bool YLPAudioDevice::SetVirtualMasterVolumeScalar(AudioObjectPropertyScope scope, Float32 volume)
{
    if (!HasSettableVirtualMasterVolume(scope))
        return false;
    const AudioObjectPropertyAddress balanceAddress =
        master(kAudioHardwareServiceDeviceProperty_VirtualMasterBalance, scope);
    // Read before the volume is written, because that write may change the balance and the old
    // value would then be lost.
    Float32 balance = 0;
    bool balanceRead = false;
    if (AudioHardwareServiceHasProperty(GetObjectID(), &balanceAddress))
        balanceRead = AudioHardwareServiceGetPropertyData(GetObjectID(), &balanceAddress, &balance) == kAudioHardwareNoError;
    const AudioObjectPropertyAddress volumeAddress = master(kAudioHardwareServiceDeviceProperty_VirtualMasterVolume, scope);
    const bool written = AudioHardwareServiceSetPropertyData(GetObjectID(), &volumeAddress, volume) == kAudioHardwareNoError;
    // Without a successful read, balance is still its initial 0, which must not be written back as
    // if it were the device's setting.
    if (balanceRead && written && AudioHardwareServiceHasProperty(GetObjectID(), &balanceAddress)) {
        Boolean settable = false;
        if (AudioHardwareServiceIsPropertySettable(GetObjectID(), &balanceAddress, &settable) == kAudioHardwareNoError
            && settable)
            AudioHardwareServiceSetPropertyData(GetObjectID(), &balanceAddress, balance);
    }
    // Reports the volume write alone: a balance that could not be put back does not send
    // CopyVolumeFrom on to the channels.
    return written;
}
