#pragma once
// The device manager: owns the virtual device's handles, remembers the real output device, and
// rewires the controls sync and the two play-throughs (main and UI-sounds instance to the real
// device) when that device changes. It makes the virtual instances the system defaults and gives
// the defaults back. Destruction touches no default.
//
// Lock order: _stateLock (recursive, held across a whole switch), then the sync's and the
// controls list's mutexes, or a play-through's state mutex; never the other way round.
#include "YLPAudioDevice.h"
#include "YLPDeviceControlSync.h"
#include "YLPError.h"
#include "YLPPlayThrough.h"
#include "YLPYavLoopDevice.h"

#include <atomic>
#include <memory>
#include <mutex>

class YLPAudioDeviceManager
{
public:
    /// The manager, or null when the virtual devices are not installed (either instance missing).
    static std::shared_ptr<YLPAudioDeviceManager> create();
    ~YLPAudioDeviceManager();
    YLPAudioDeviceManager(const YLPAudioDeviceManager&) = delete;
    YLPAudioDeviceManager& operator=(const YLPAudioDeviceManager&) = delete;

    /// The virtual instances become the system defaults; no failure is detected (always no error).
    YLPErrorResult setYLPDeviceAsOSDefault();
    /// Gives the defaults still on a virtual instance back to the real output device; error code
    /// 1 (nothing changed) when no real output device was set.
    YLPErrorResult unsetYLPDeviceAsOSDefault();
    /// The real output device (id 0 until the first switch that completed its rewiring).
    YLPAudioDevice outputDevice() const;
    /// Makes @p deviceID the real output device: rewires the sync and the play-throughs, then
    /// starts them (each stops again unless another application plays into its instance). The
    /// error carries the code of the step that failed ('what' when it had none).
    YLPErrorResult setOutputDeviceWithID(AudioObjectID deviceID, bool revertOnFailure);

    // Read-only views for the bridge's tests.
    YLPDeviceControlSync& deviceControlSync() { return _deviceControlSync; }
    YLPPlayThrough& playThrough() { return _playThrough; }
    YLPPlayThrough& playThroughUISounds() { return _playThrough_UISounds; }

    /// No data source: the device's current one.
    static constexpr UInt32 kNoDataSource = 0;

private:
    YLPAudioDeviceManager();
    bool init();
    YLPErrorResult setOutputDeviceWithIDImpl(AudioObjectID deviceID, UInt32 dataSourceID, bool revertOnFailure);
    /// Raises the error of the failing step.
    void setOutputDeviceWithIDImpl(AudioObjectID deviceID, UInt32 dataSourceID, AudioObjectID currentDeviceID);
    void failedToSetOutputDevice(AudioObjectID deviceID, OSStatus errorCode, AudioObjectID revertTo);
    void setOutputDeviceForPlaythroughAndControlSync(const YLPAudioDevice& device);

    std::recursive_mutex _stateLock;
    std::unique_ptr<YLPYavLoopDevice> _ylpDevice;
    std::atomic<AudioObjectID> _outputDevice{kAudioObjectUnknown};
    YLPDeviceControlSync _deviceControlSync{kAudioObjectUnknown, kAudioObjectUnknown};
    YLPPlayThrough _playThrough;
    YLPPlayThrough _playThrough_UISounds;
};
