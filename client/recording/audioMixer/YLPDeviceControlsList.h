#pragma once
// Makes the main virtual instance offer only the volume and mute controls the real output device
// has, and, when that offer changes while the instance is the default output, makes the system
// read it again by switching the default output to the driver's null device for a moment.
//
// Toggle: 0 idle -> 1 null device being enabled -> (device list changed, 50 ms) 2 null device is
// the default -> (500 ms) 3 the instance is the default again -> (500 ms) 0 null device disabled.
// Each step runs only in the phase it expects.
//
// Threads: the device manager's (constructor, SetYLPDevice, MatchControlsListOf,
// PropagateControlListChange, destructor), mListenerQueue (the device-list listener) and the
// global queues (the three steps). mMutex guards every member; it is released while the null
// device is switched (the switch changes the device list, whose listener needs the mutex).
//
// The listener and the steps hold the list's life record, not the list: the destructor closes
// the record after its own work and waits for a step already inside the list, so a step that
// was waiting for the mutex finds the list closed or finishes before the list goes.
#include "CAHALAudioSystemObject.h"
#include "CAMutex.h"
#include "YLPAudioDevice.h"
#include "YLPLife.h"
#include "YqAudioHal.h"
#include "YqDispatch.h"

#include <atomic>
#include <memory>

class YLPDeviceControlsList
{
public:
    enum ToggleState : SInt32 {
        ToggleIdle = 0,
        ToggleEnablingNullDevice = 1,
        ToggleOnNullDevice = 2,
        ToggleBackOnYLPDevice = 3,
    };

    /// The driver's bundle identifier, by which its plug-in object is found.
    static constexpr const char* kYLPDriverBundleID = "com.yqyav.YavLoopDriver";
    /// Delays between the toggle's steps.
    static constexpr int64_t kToggleDelayNs = 50 * NSEC_PER_MSEC;
    static constexpr int64_t kToggleBackDelayNs = 500 * NSEC_PER_MSEC;
    static constexpr int64_t kDisableNullDeviceDelayNs = 500 * NSEC_PER_MSEC;
    /// How long the destructor waits for a pending disable step.
    static constexpr int64_t kDestructorWaitNs = 5 * NSEC_PER_SEC;

    YLPDeviceControlsList(AudioObjectID ylpDevice, CAHALAudioSystemObject audioSystem = CAHALAudioSystemObject());
    ~YLPDeviceControlsList();
    YLPDeviceControlsList(const YLPDeviceControlsList&) = delete;
    YLPDeviceControlsList& operator=(const YLPDeviceControlsList&) = delete;

    void SetYLPDevice(AudioObjectID ylpDevice);
    /// True when the instance's enabled-controls array ('bgct') was rewritten to match the
    /// controls of @p outputDeviceID.
    bool MatchControlsListOf(AudioObjectID outputDeviceID);
    /// Starts the toggle when the instance is the system's default output. Raises CAException
    /// when the null device cannot be enabled (the phase is back to idle then).
    void PropagateControlListChange();

    /// Read-only view for the device manager and tests.
    ToggleState DeviceToggleState() const { return ToggleState(mDeviceToggleState.load()); }

private:
    void InitDeviceToggling();
    void DeviceListChanged(UInt32 numberAddresses, const AudioObjectPropertyAddress* addresses);
    void SetNullDeviceEnabled(bool enabled);
    void ToggleDefaultDevice();
    dispatch_block_t CreateDeviceToggleBlock();
    dispatch_block_t CreateDeviceToggleBackBlock();
    dispatch_block_t CreateDisableNullDeviceBlock();
    /// Cancels the slot's block and clears the slot; the caller holds mMutex.
    void DestroyBlock(dispatch_block_t& slot);
    /// A block running @p step under mMutex, only while the list exists.
    template <typename Step>
    dispatch_block_t CreateStepBlock(Step step);

    CAMutex mMutex{"Device Controls List"};
    bool mDeviceTogglingInitialised = false;
    YLPAudioDevice mYLPDevice;
    CAHALAudioSystemObject mAudioSystem;
    std::atomic<SInt32> mDeviceToggleState{ToggleIdle};
    dispatch_block_t mDeviceToggleBlock;
    dispatch_block_t mDeviceToggleBackBlock;
    dispatch_block_t mDisableNullDeviceBlock;
    dispatch_queue_t mListenerQueue;
    AudioObjectPropertyListenerBlock mListenerBlock;
    std::shared_ptr<YLPLife<YLPDeviceControlsList>> mLife;
};
