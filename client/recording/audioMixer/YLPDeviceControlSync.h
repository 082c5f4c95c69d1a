#pragma once
// Mirrors the real output device's volume and mute on the main virtual instance: on activation
// the instance takes the real device's values, and from then on every volume or mute change made
// on the instance (the system's controls act on it while it is the default output) is passed on
// to the real device. Its controls list makes the instance offer only the real device's controls.
//
// Threads: the device manager's (constructor, SetDevices, Activate, Deactivate, destructor,
// under the manager's state lock) and the HAL's notification thread (the listener). Lock order:
// the manager's state lock, then mMutex, then the controls list's mutex.
//
// A listener call never outlives the sync: Deactivate releases mMutex while it removes the
// listeners, and the HAL's removal returns only once a call in progress has ended (a call waiting
// for the mutex then finds the sync inactive and returns). The destructor deactivates first.
#include "CAHALAudioSystemObject.h"
#include "CAMutex.h"
#include "YLPAudioDevice.h"
#include "YLPDeviceControlsList.h"

class YLPDeviceControlSync
{
public:
    YLPDeviceControlSync(AudioObjectID ylpDevice, AudioObjectID outputDevice,
                         CAHALAudioSystemObject audioSystem = CAHALAudioSystemObject());
    ~YLPDeviceControlSync();
    YLPDeviceControlSync(const YLPDeviceControlSync&) = delete;
    YLPDeviceControlSync& operator=(const YLPDeviceControlSync&) = delete;

    void Activate();
    void Deactivate();
    void SetDevices(AudioObjectID ylpDevice, AudioObjectID outputDevice);

    // Read-only views for the device manager and tests.
    bool IsActive();
    const YLPDeviceControlsList& ControlsList() const { return mYLPDeviceControlsList; }

private:
    static OSStatus YLPDeviceListenerProc(AudioObjectID objectID, UInt32 numberAddresses,
                                          const AudioObjectPropertyAddress* addresses, void* clientData);

    CAMutex mMutex{"Device Control Sync"};
    bool mActive = false;
    CAHALAudioSystemObject mAudioSystem;
    YLPAudioDevice mYLPDevice;
    YLPAudioDevice mOutputDevice;
    YLPDeviceControlsList mYLPDeviceControlsList;
};
