/*
 * Copies output volume and mute between two devices. Activate copies from the real device to the
 * virtual one and registers the listener, which from then on copies the other way. SetDevices
 * exchanges the pair by deactivating, storing the new ids and activating again if the sync was
 * active. These steps and the listener share mMutex, and mActive tells a late listener call
 * whether there is still anything to do.
 */
#include "YLPDeviceControlSync.h"

#include "CADebugMacros.h"
#include "YLP_Utils.h"

namespace {
constexpr AudioObjectPropertyScope kOutput = kAudioObjectPropertyScopeOutput;
// A listener is removed with the same address, procedure and client data it was added with, so
// Activate and Deactivate share these two constants.
const AudioObjectPropertyAddress kVolumeAddress{kAudioDevicePropertyVolumeScalar, kOutput,
                                                kAudioObjectPropertyElementMaster};
const AudioObjectPropertyAddress kMuteAddress{kAudioDevicePropertyMute, kOutput, kAudioObjectPropertyElementMaster};
} // namespace

YLPDeviceControlSync::YLPDeviceControlSync(AudioObjectID ylpDevice, AudioObjectID outputDevice,
                                           CAHALAudioSystemObject audioSystem)
    : mAudioSystem(audioSystem), mYLPDevice(ylpDevice), mOutputDevice(outputDevice),
      mYLPDeviceControlsList(ylpDevice, CAHALAudioSystemObject())
{
}

YLPDeviceControlSync::~YLPDeviceControlSync()
{
    // Deactivate locks again on the same thread, as it does when SetDevices calls it, so mMutex
    // has to let its owner back in.
    CAMutex::Locker lock(mMutex);
    YLP_GUARD("YLPDeviceControlSync::~YLPDeviceControlSync", [this] { Deactivate(); });
}

bool YLPDeviceControlSync::IsActive()
{
    CAMutex::Locker lock(mMutex);
    return mActive;
}

void YLPDeviceControlSync::Activate()
{
    CAMutex::Locker lock(mMutex);
    if (mActive)
        return;
    // The controls are matched first, because the copies below write only to controls the instance
    // has at that moment.
    YLP_GUARD("YLPDeviceControlSync::Activate", "Controls list", [this] {
        if (mYLPDeviceControlsList.MatchControlsListOf(mOutputDevice.GetObjectID()))
            mYLPDeviceControlsList.PropagateControlListChange();
    });
    mYLPDevice.CopyVolumeFrom(mOutputDevice, kOutput);
    mYLPDevice.CopyMuteFrom(mOutputDevice, kOutput);
    mYLPDevice.AddPropertyListener(kVolumeAddress, &YLPDeviceListenerProc, this);
    mYLPDevice.AddPropertyListener(kMuteAddress, &YLPDeviceListenerProc, this);
    // Set last: a listener call that arrives during the steps above waits for mMutex, and a copy
    // that throws leaves the sync inactive.
    mActive = true;
}

void YLPDeviceControlSync::Deactivate()
{
    CAMutex::Locker lock(mMutex);
    if (!mActive)
        return;
    // Cleared before the mutex is released below, so a second Deactivate in that gap returns early
    // instead of removing the listeners again.
    mActive = false;
    if (mYLPDevice.GetObjectID() == kAudioObjectUnknown)
        return;
    // A listener call waiting for the mutex must be able to end: the removal waits for it.
    CAMutex::Unlocker unlocker(mMutex);
    YLP_GUARD("YLPDeviceControlSync::Deactivate", [this] {
        mYLPDevice.RemovePropertyListener(kVolumeAddress, &YLPDeviceListenerProc, this);
    });
    YLP_GUARD("YLPDeviceControlSync::Deactivate", [this] {
        mYLPDevice.RemovePropertyListener(kMuteAddress, &YLPDeviceListenerProc, this);
    });
}

void YLPDeviceControlSync::SetDevices(AudioObjectID ylpDevice, AudioObjectID outputDevice)
{
    CAMutex::Locker lock(mMutex);
    // Deactivate clears mActive, so its value is kept here. It has to run while mYLPDevice still
    // holds the old id, since the listeners are registered on that device.
    const bool wasActive = mActive;
    Deactivate();
    mYLPDevice = YLPAudioDevice(ylpDevice);
    mYLPDeviceControlsList.SetYLPDevice(ylpDevice);
    mOutputDevice = YLPAudioDevice(outputDevice);
    if (wasActive)
        Activate();
}

OSStatus YLPDeviceControlSync::YLPDeviceListenerProc(AudioObjectID objectID, UInt32 numberAddresses,
                                                     const AudioObjectPropertyAddress* addresses, void* clientData)
{
    auto* sync = static_cast<YLPDeviceControlSync*>(clientData);
    for (UInt32 i = 0; i < numberAddresses; ++i) {
        const AudioObjectPropertyAddress& address = addresses[i];
        if (address.mSelector != kAudioDevicePropertyMute && address.mSelector != kAudioDevicePropertyVolumeScalar)
            continue;
        if (!sync) {
            LogError("YLPDeviceControlSync::YLPDeviceListenerProc: !refCon");
            continue;
        }
        // Taken afresh for each address, so SetDevices or Deactivate may run between two of them;
        // that is why the checks below are repeated.
        CAMutex::Locker lock(sync->mMutex);
        if (!sync->mActive || sync->mYLPDevice.GetObjectID() == kAudioObjectUnknown
            || sync->mOutputDevice.GetObjectID() == kAudioObjectUnknown)
            continue;
        if (objectID != sync->mYLPDevice.GetObjectID()) {
            LogError("YLPDeviceControlSync::YLPDeviceListenerProc: notified about audio object other than YLPDevice");
            continue;
        }
        // Say the instance goes to 0.4 and the real device has neither a settable master nor a
        // settable virtual master: CopyVolumeFrom then writes 0.4 to each of its settable
        // channels.
        if (address.mSelector == kAudioDevicePropertyMute)
            sync->mOutputDevice.CopyMuteFrom(sync->mYLPDevice, address.mScope);
        else
            sync->mOutputDevice.CopyVolumeFrom(sync->mYLPDevice, address.mScope);
    }
    return 0;
}
