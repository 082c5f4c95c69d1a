#pragma once
// The audio hardware layer: one backend per process (PulseAudio by default, a fake in tests)
// reached through the calls below. Reads of missing properties fail with a status; the
// utility classes (CAHAL*) turn failures into zero, false or no value.
//
// Guarantees every backend gives:
// - listener procs run on one notification thread, never on the caller's thread; after
//   AudioObjectRemovePropertyListener returns, that listener is not running and never runs again
//   (unless removed from inside its own call);
// - each device runs its started IOProcs on its own IO thread, one cycle per buffer; after
//   AudioDeviceStop or AudioDeviceDestroyIOProcID returns, the IOProc is not inside a cycle
//   (unless stopped from inside its own cycle, which takes effect after that cycle).
#include "YqAudioHalTypes.h"

#include <functional>
#include <memory>

class YqDispatchQueue;

class YqAudioHalBackend
{
public:
    virtual ~YqAudioHalBackend();

    virtual bool hasProperty(AudioObjectID object, const AudioObjectPropertyAddress& address) = 0;
    virtual OSStatus isPropertySettable(AudioObjectID object, const AudioObjectPropertyAddress& address,
                                        bool* settable) = 0;
    virtual OSStatus getProperty(AudioObjectID object, const AudioObjectPropertyAddress& address, YqHalValue* value) = 0;
    virtual OSStatus setProperty(AudioObjectID object, const AudioObjectPropertyAddress& address,
                                 const YqHalValue& value) = 0;
    /// The device whose UID is @p uid, kAudioObjectUnknown when none.
    virtual AudioObjectID deviceForUID(const std::string& uid) = 0;
    /// The plug-in object of a driver bundle, kAudioObjectUnknown when none.
    virtual AudioObjectID plugInForBundleID(const std::string& bundleID) = 0;

    virtual OSStatus addPropertyListener(AudioObjectID object, const AudioObjectPropertyAddress& address,
                                         AudioObjectPropertyListenerProc proc, void* clientData) = 0;
    virtual OSStatus removePropertyListener(AudioObjectID object, const AudioObjectPropertyAddress& address,
                                            AudioObjectPropertyListenerProc proc, void* clientData) = 0;

    virtual OSStatus createIOProcID(AudioObjectID device, AudioDeviceIOProc proc, void* clientData,
                                    AudioDeviceIOProcID* id) = 0;
    virtual OSStatus destroyIOProcID(AudioObjectID device, AudioDeviceIOProcID id) = 0;
    virtual OSStatus startIOProc(AudioObjectID device, AudioDeviceIOProcID id) = 0;
    virtual OSStatus stopIOProc(AudioObjectID device, AudioDeviceIOProcID id) = 0;
    /// Ends the backend's threads for good (IO, notifications, the server connection); later
    /// calls find no devices and start nothing. Nothing by default.
    virtual void shutdown();
};

namespace YqAudioHal {
/// The process's backend; the PulseAudio layer unless one was installed.
std::shared_ptr<YqAudioHalBackend> backend();
/// Installs @p backend (tests: a fake); null goes back to the default. Only while no audio
/// object is in use.
void setBackend(std::shared_ptr<YqAudioHalBackend> backend);
/// The program's quit, once nothing uses the layer any more: shuts the backend down (its
/// threads are gone when this returns) and leaves a layer without devices in its place.
void shutdown();
} // namespace YqAudioHal

// Calls in the platform's shape.
bool AudioObjectHasProperty(AudioObjectID object, const AudioObjectPropertyAddress* address);
OSStatus AudioObjectIsPropertySettable(AudioObjectID object, const AudioObjectPropertyAddress* address, Boolean* settable);
OSStatus AudioObjectGetPropertyValue(AudioObjectID object, const AudioObjectPropertyAddress* address, YqHalValue* value);
OSStatus AudioObjectSetPropertyValue(AudioObjectID object, const AudioObjectPropertyAddress* address, const YqHalValue& value);
OSStatus AudioObjectAddPropertyListener(AudioObjectID object, const AudioObjectPropertyAddress* address,
                                        AudioObjectPropertyListenerProc proc, void* clientData);
OSStatus AudioObjectRemovePropertyListener(AudioObjectID object, const AudioObjectPropertyAddress* address,
                                           AudioObjectPropertyListenerProc proc, void* clientData);

/// A listener block: called with the changed addresses on @p queue.
using AudioObjectPropertyListenerBlock = std::shared_ptr<std::function<void(UInt32, const AudioObjectPropertyAddress*)>>;
OSStatus AudioObjectAddPropertyListenerBlock(AudioObjectID object, const AudioObjectPropertyAddress* address,
                                             std::shared_ptr<YqDispatchQueue> queue, AudioObjectPropertyListenerBlock block);
OSStatus AudioObjectRemovePropertyListenerBlock(AudioObjectID object, const AudioObjectPropertyAddress* address,
                                                std::shared_ptr<YqDispatchQueue> queue, AudioObjectPropertyListenerBlock block);

OSStatus AudioDeviceCreateIOProcID(AudioObjectID device, AudioDeviceIOProc proc, void* clientData, AudioDeviceIOProcID* id);
OSStatus AudioDeviceDestroyIOProcID(AudioObjectID device, AudioDeviceIOProcID id);
OSStatus AudioDeviceStart(AudioObjectID device, AudioDeviceIOProcID id);
OSStatus AudioDeviceStop(AudioObjectID device, AudioDeviceIOProcID id);

// The hardware-service calls (virtual master volume and balance).
Boolean AudioHardwareServiceHasProperty(AudioObjectID object, const AudioObjectPropertyAddress* address);
OSStatus AudioHardwareServiceIsPropertySettable(AudioObjectID object, const AudioObjectPropertyAddress* address,
                                                Boolean* settable);
OSStatus AudioHardwareServiceGetPropertyData(AudioObjectID object, const AudioObjectPropertyAddress* address,
                                             Float32* value);
OSStatus AudioHardwareServiceSetPropertyData(AudioObjectID object, const AudioObjectPropertyAddress* address,
                                             Float32 value);
