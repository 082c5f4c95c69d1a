/*
 * Sets which volume and mute controls the virtual device offers and, after a change, moves the
 * system's default output to the Null Device and back. The round trip is a chain of delayed blocks
 * driven by mDeviceToggleState: idle, enabling the Null Device, on the Null Device, back on the
 * virtual device, idle. PropagateControlListChange starts it, the device-list listener schedules
 * the first block, and the later blocks follow one another. Each block checks the state under
 * mMutex before it acts, so one that comes late or out of turn does nothing.
 */
#include "YLPDeviceControlsList.h"

#include "CAException.h"
#include "YLP_Utils.h"

#include <time.h>

namespace {
// A boolean array on the virtual device: element 0 is for volume, element 1 for mute.
const AudioObjectPropertySelector kEnabledOutputControls = YqFourCC("bgct");
const AudioObjectPropertySelector kNullDeviceActive = YqFourCC("nuld");

const AudioObjectPropertyAddress kEnabledOutputControlsAddress{kEnabledOutputControls, kAudioObjectPropertyScopeOutput,
                                                               kAudioObjectPropertyElementMaster};
const AudioObjectPropertyAddress kDeviceListAddress{kAudioHardwarePropertyDevices, kAudioObjectPropertyScopeGlobal,
                                                    kAudioObjectPropertyElementMaster};
constexpr AudioObjectPropertyScope kOutput = kAudioObjectPropertyScopeOutput;

// Turns a HAL status into an exception, so that listener calls fail in the same way as the calls
// that throw by themselves.
void throwIfFailed(OSStatus status)
{
    if (status != kAudioHardwareNoError)
        throw CAException(status);
}
} // namespace

// The blocks hold mLife instead of a plain pointer to the list, because they can still be queued
// when the list is destroyed.
YLPDeviceControlsList::YLPDeviceControlsList(AudioObjectID ylpDevice, CAHALAudioSystemObject audioSystem)
    : mYLPDevice(ylpDevice), mAudioSystem(audioSystem),
      mLife(std::make_shared<YLPLife<YLPDeviceControlsList>>(this))
{
}

YLPDeviceControlsList::~YLPDeviceControlsList()
{
    {
        // The inner scope releases the mutex before Close: a step already inside the list needs
        // mMutex to finish, and Close waits for it.
        CAMutex::Locker lock(mMutex);
        if (mDeviceTogglingInitialised) {
            // The listener goes first, so that no further device-list change schedules a toggle
            // during the teardown.
            if (mListenerQueue && mListenerBlock) {
                YLP_GUARD("YLPDeviceControlsList::~YLPDeviceControlsList", [this] {
                    throwIfFailed(AudioObjectRemovePropertyListenerBlock(kAudioObjectSystemObject, &kDeviceListAddress,
                                                                         mListenerQueue, mListenerBlock));
                });
            }
            // A round trip under way gets a limited time to finish, so that the Null Device can be
            // disabled again by its last step.
            if (mDisableNullDeviceBlock && mDeviceToggleState.load() != ToggleIdle) {
                const dispatch_block_t pending = mDisableNullDeviceBlock;
                long timedOut;
                {
                    // The pending block locks mMutex itself, so waiting for it with the mutex held
                    // could only time out.
                    CAMutex::Unlocker unlocker(mMutex);
                    timedOut = dispatch_block_wait(pending, dispatch_time(DISPATCH_TIME_NOW, kDestructorWaitNs));
                }
                if (timedOut)
                    LogWarning("YLPDeviceControlsList::~YLPDeviceControlsList: Device toggle timed out");
            }
            // From here on, a step that still gets to run fails its state check and changes
            // nothing.
            mDeviceToggleState = ToggleIdle;
            DestroyBlock(mDeviceToggleBlock);
            DestroyBlock(mDeviceToggleBackBlock);
            DestroyBlock(mDisableNullDeviceBlock);
            mListenerBlock.reset();
            mListenerQueue.reset();
        }
    }
    // A step or listener call that was already waiting for the mutex finishes before the list goes.
    mLife->Close();
}

void YLPDeviceControlsList::SetYLPDevice(AudioObjectID ylpDevice)
{
    // A round trip under way is not restarted: its switch back uses the id stored here when that
    // step runs.
    CAMutex::Locker lock(mMutex);
    mYLPDevice = YLPAudioDevice(ylpDevice);
}

bool YLPDeviceControlsList::MatchControlsListOf(AudioObjectID outputDeviceID)
{
    CAMutex::Locker lock(mMutex);
    // Called without the flag, so the UI-sounds instance is refused as well as an unset id.
    if (!mYLPDevice.IsYLPDevice()) {
        LogWarning("YLPDeviceControlsList::MatchControlsListOf: YLPDevice ID not set");
        return false;
    }
    std::vector<bool> controls;
    mYLPDevice.GetPropertyData_BoolArray(kEnabledOutputControlsAddress, controls);
    // An array that cannot be read (or is short) offers nothing.
    if (controls.size() < 2)
        controls.resize(2, false);
    const bool volumeOffered = controls[0];
    const bool muteOffered = controls[1];

    const YLPAudioDevice output(outputDeviceID);
    const bool mute = output.HasSettableMasterMute(kOutput);
    // A settable master or virtual master is enough for volume; the channels are asked only when
    // both are missing, and the search ends at the first settable one.
    bool volume = output.HasSettableMasterVolume(kOutput) || output.HasSettableVirtualMasterVolume(kOutput);
    const UInt32 channels = volume ? 0 : output.GetTotalNumberChannels(false);
    for (UInt32 channel = 1; channel <= channels && !volume; ++channel) {
        YLP_GUARD("YLPDeviceControlsList::MatchControlsListOf", "Checking for channel volume controls", [&] {
            volume = output.HasVolumeControl(kOutput, channel) && output.VolumeControlIsSettable(kOutput, channel);
        });
    }

    // Example: the array holds {true, true} and the real device has a settable volume but no mute.
    // Volume agrees, mute does not, so {true, false} is written and the result is true. When both
    // agree nothing is written, and Activate starts no round trip.
    bool changed = false;
    if (volume != volumeOffered) {
        controls[0] = volume;
        changed = true;
    }
    if (mute != muteOffered) {
        controls[1] = mute;
        changed = true;
    }
    // The array is written back whole, so elements after the first two keep the values that were
    // read.
    if (changed)
        mYLPDevice.SetPropertyData_BoolArray(kEnabledOutputControlsAddress, controls);
    return changed;
}

void YLPDeviceControlsList::PropagateControlListChange()
{
    CAMutex::Locker lock(mMutex);
    if (mYLPDevice.GetObjectID() == kAudioObjectUnknown)
        return;
    // The listener must be in place before the Null Device is enabled, since the resulting
    // device-list change is what schedules the first step.
    InitDeviceToggling();
    // Stays false unless the read confirms the virtual device as default; another default output
    // must not be switched away.
    bool isDefault = false;
    YLP_GUARD("YLPDeviceControlsList::PropagateControlListChange", [this, &isDefault] {
        isDefault = mAudioSystem.GetDefaultAudioDevice(false, false) == mYLPDevice.GetObjectID();
    });
    if (!isDefault)
        return;
    // Set before the enabling, because DeviceListChanged ignores changes while the state is idle
    // and the notification may come at once on another thread.
    mDeviceToggleState = ToggleEnablingNullDevice;
    try {
        // DeviceListChanged takes mMutex too, so the mutex is released while the plug-in changes
        // the device list.
        CAMutex::Unlocker unlocker(mMutex);
        SetNullDeviceEnabled(true);
    } catch (...) {
        // Unwinding has already taken the mutex back here. Back to idle, so that unrelated
        // device-list changes do not start a toggle.
        mDeviceToggleState = ToggleIdle;
        LogError("YLPDeviceControlsList::PropagateControlListChange: Could not enable the Null Device");
        throw;
    }
}

void YLPDeviceControlsList::InitDeviceToggling()
{
    CAMutex::Locker lock(mMutex);
    // Set up once, on first use; repeated calls would register the listener again.
    if (mDeviceTogglingInitialised)
        return;
    mListenerQueue = dispatch_queue_create("com.yqyav.YavLoop.DeviceControlsList.Listener", QOS_CLASS_UTILITY);
    const std::shared_ptr<YLPLife<YLPDeviceControlsList>> life = mLife;
    mListenerBlock = std::make_shared<std::function<void(UInt32, const AudioObjectPropertyAddress*)>>(
        [life](UInt32 numberAddresses, const AudioObjectPropertyAddress* addresses) {
            life->Enter([&](YLPDeviceControlsList* self) { self->DeviceListChanged(numberAddresses, addresses); });
        });
    YLP_GUARD("YLPDeviceControlsList::InitDeviceToggling", [this] {
        throwIfFailed(AudioObjectAddPropertyListenerBlock(kAudioObjectSystemObject, &kDeviceListAddress, mListenerQueue,
                                                          mListenerBlock));
    });
    mDeviceTogglingInitialised = true;
}

void YLPDeviceControlsList::DeviceListChanged(UInt32 numberAddresses, const AudioObjectPropertyAddress* addresses)
{
    // Read without the mutex only to skip the work while no toggle runs.
    if (mDeviceToggleState.load() == ToggleIdle || numberAddresses == 0)
        return;
    for (UInt32 i = 0; i < numberAddresses; ++i) {
        if (addresses[i].mSelector != kAudioHardwarePropertyDevices)
            continue;
        CAMutex::Locker lock(mMutex);
        // Several changes in a row give one toggle, 50 ms after the last.
        DestroyBlock(mDeviceToggleBlock);
        // Changes at 0 ms and 30 ms: the block due at 50 ms is cancelled and its replacement runs
        // at 80 ms. A change later in the round trip also schedules a block, but that one finds
        // the state moved on and does nothing.
        mDeviceToggleBlock = CreateDeviceToggleBlock();
        if (mDeviceToggleBlock)
            dispatch_after(dispatch_time(DISPATCH_TIME_NOW, kToggleDelayNs),
                           dispatch_get_global_queue(QOS_CLASS_USER_INITIATED, 0), mDeviceToggleBlock);
        else
            LogError("YLPDeviceControlsList::CreateDeviceToggleBlock: !toggleBlock");
    }
}

void YLPDeviceControlsList::SetNullDeviceEnabled(bool enabled)
{
    // Both callers release mMutex around this call. A missing plug-in raises an exception, which
    // PropagateControlListChange passes on after resetting the state.
    const AudioObjectID plugIn = mAudioSystem.GetAudioPlugInForBundleID(kYLPDriverBundleID);
    if (plugIn == kAudioObjectUnknown) {
        LogError("YLPDeviceControlsList::SetNullDeviceEnabled: YLPDriver plug-in audio object not found");
        throw CAException(kAudioHardwareUnspecifiedError);
    }
    CAHALAudioObject(plugIn).SetPropertyData_UInt32(YqGlobalAddress(kNullDeviceActive), enabled ? 1u : 0u);
}

void YLPDeviceControlsList::ToggleDefaultDevice()
{
    const AudioObjectID nullDevice = mAudioSystem.GetAudioDeviceForUID(YLPAudioDevice::kYLPNullDeviceUID);
    // The state stays at enabling here, so the next device-list change schedules another try.
    if (nullDevice == kAudioObjectUnknown) {
        LogWarning("YLPDeviceControlsList::ToggleDefaultDevice: Null Device not found");
        return;
    }
    mAudioSystem.SetDefaultAudioDevice(false, false, nullDevice);
    // Changed only once the default has been set, and before the next block is scheduled, whose
    // check expects this state.
    mDeviceToggleState = ToggleOnNullDevice;
    DestroyBlock(mDeviceToggleBackBlock);
    mDeviceToggleBackBlock = CreateDeviceToggleBackBlock();
    if (mDeviceToggleBackBlock)
        dispatch_after(dispatch_time(DISPATCH_TIME_NOW, kToggleBackDelayNs),
                       dispatch_get_global_queue(QOS_CLASS_USER_INITIATED, 0), mDeviceToggleBackBlock);
    else
        LogError("YLPDeviceControlsList::CreateDeviceToggleBackBlock: !toggleBackBlock");
}

// Wraps a step so that it enters through the life object and then holds mMutex for its whole run,
// unless the step releases it itself.
template <typename Step>
dispatch_block_t YLPDeviceControlsList::CreateStepBlock(Step step)
{
    const std::shared_ptr<YLPLife<YLPDeviceControlsList>> life = mLife;
    return dispatch_block_create([life, step] {
        life->Enter([&](YLPDeviceControlsList* self) {
            CAMutex::Locker lock(self->mMutex);
            step(self);
        });
    });
}

dispatch_block_t YLPDeviceControlsList::CreateDeviceToggleBlock()
{
    return CreateStepBlock([](YLPDeviceControlsList* self) {
        if (self->mDeviceToggleState.load() == ToggleEnablingNullDevice)
            YLP_GUARD("YLPDeviceControlsList::CreateDeviceToggleBlock", [self] { self->ToggleDefaultDevice(); });
    });
}

dispatch_block_t YLPDeviceControlsList::CreateDeviceToggleBackBlock()
{
    return CreateStepBlock([](YLPDeviceControlsList* self) {
        if (self->mDeviceToggleState.load() != ToggleOnNullDevice)
            return;
        YLP_GUARD("YLPDeviceControlsList::CreateDeviceToggleBackBlock", [self] {
            // Uses the id held now, which SetYLPDevice may have changed since the round trip
            // began.
            self->mAudioSystem.SetDefaultAudioDevice(false, false, self->mYLPDevice.GetObjectID());
        });
        // The disabling step checks for this state, so it has to be set before that block is
        // scheduled.
        self->mDeviceToggleState = ToggleBackOnYLPDevice;
        self->DestroyBlock(self->mDisableNullDeviceBlock);
        self->mDisableNullDeviceBlock = self->CreateDisableNullDeviceBlock();
        if (self->mDisableNullDeviceBlock)
            dispatch_after(dispatch_time(DISPATCH_TIME_NOW, kDisableNullDeviceDelayNs),
                           dispatch_get_global_queue(QOS_CLASS_UTILITY, 0), self->mDisableNullDeviceBlock);
        else
            LogError("YLPDeviceControlsList::CreateDisableNullDeviceBlock: !disableNullDeviceBlock");
    });
}

dispatch_block_t YLPDeviceControlsList::CreateDisableNullDeviceBlock()
{
    return CreateStepBlock([](YLPDeviceControlsList* self) {
        if (self->mDeviceToggleState.load() != ToggleBackOnYLPDevice)
            return;
        // Idle before the disabling, so that the device-list change it causes is ignored and does
        // not begin another toggle.
        self->mDeviceToggleState = ToggleIdle;
        YLP_GUARD("YLPDeviceControlsList::CreateDisableNullDeviceBlock", [self] {
            CAMutex::Unlocker unlocker(self->mMutex);
            self->SetNullDeviceEnabled(false);
        });
    });
}

// Cancels the block in the slot and empties it; an empty slot is left alone. The caller must hold
// mMutex, because the wait below releases it and takes it back. Steps use this on the slot of the
// step after them, not on their own.
void YLPDeviceControlsList::DestroyBlock(dispatch_block_t& slot)
{
    if (!slot)
        return;
    if (!dispatch_block_testcancel(slot)) {
        // Cancelling keeps a block from starting but does not stop one that is already running;
        // for that the steps rely on their state check.
        dispatch_block_cancel(slot);
        while (!dispatch_block_testcancel(slot)) {
            // The mutex is free during each pause of 10 microseconds, so a step waiting for it can
            // get on.
            CAMutex::Unlocker unlocker(mMutex);
            const timespec pause{0, 10000};
            nanosleep(&pause, nullptr);
        }
    }
    slot.reset();
}
