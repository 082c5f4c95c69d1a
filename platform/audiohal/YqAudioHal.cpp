/*
 * Forwards C-style audio calls to one shared backend, after refusing null arguments that the call
 * cannot do without. The backend is created on first use unless setBackend() installed one, and
 * shutdown() replaces it with one that refuses everything. Each call holds its own shared pointer,
 * so a backend swapped out on another thread lives until that call returns. Block listeners are
 * built on proc listeners: a record in a shared list is the client data, and a trampoline queues
 * the record's block.
 */
#include "YqAudioHal.h"

#include "YqDispatch.h"
#include "pulse/YqPulseAudioHal.h"

#include <cstring>
#include <list>
#include <mutex>

YqAudioHalBackend::~YqAudioHalBackend() = default;

void YqAudioHalBackend::shutdown() {}

// Takes the bytes from the highest down and shows unprintable ones as '?': 0x61620064 becomes
// "ab?d". The text is terminated, hence five chars.
void YqFourCCText(OSStatus code, char (&text)[5])
{
    const UInt32 bits = UInt32(code);
    for (int i = 0; i < 4; ++i) {
        const char c = char((bits >> (24 - 8 * i)) & 0xFF);
        text[i] = (c >= 0x20 && c < 0x7F) ? c : '?';
    }
    text[4] = 0;
}

namespace {

// What is left after the quit: no devices, no listeners, no IO.
class ClosedBackend : public YqAudioHalBackend
{
public:
    bool hasProperty(AudioObjectID, const AudioObjectPropertyAddress&) override { return false; }
    OSStatus isPropertySettable(AudioObjectID, const AudioObjectPropertyAddress&, bool*) override { return kClosed; }
    OSStatus getProperty(AudioObjectID, const AudioObjectPropertyAddress&, YqHalValue*) override { return kClosed; }
    OSStatus setProperty(AudioObjectID, const AudioObjectPropertyAddress&, const YqHalValue&) override { return kClosed; }
    AudioObjectID deviceForUID(const std::string&) override { return kAudioObjectUnknown; }
    AudioObjectID plugInForBundleID(const std::string&) override { return kAudioObjectUnknown; }
    OSStatus addPropertyListener(AudioObjectID, const AudioObjectPropertyAddress&, AudioObjectPropertyListenerProc,
                                 void*) override
    {
        return kClosed;
    }
    OSStatus removePropertyListener(AudioObjectID, const AudioObjectPropertyAddress&, AudioObjectPropertyListenerProc,
                                    void*) override
    {
        return kClosed;
    }
    // The id is not written here; AudioDeviceCreateIOProcID() has already set it to null.
    OSStatus createIOProcID(AudioObjectID, AudioDeviceIOProc, void*, AudioDeviceIOProcID*) override { return kClosed; }
    OSStatus destroyIOProcID(AudioObjectID, AudioDeviceIOProcID) override { return kClosed; }
    OSStatus startIOProc(AudioObjectID, AudioDeviceIOProcID) override { return kClosed; }
    OSStatus stopIOProc(AudioObjectID, AudioDeviceIOProcID) override { return kClosed; }

private:
    // One error for all refused calls, so the CAHAL wrappers fall back to zero, false or empty
    // values after the quit.
    static constexpr OSStatus kClosed = kAudioHardwareBadObjectError;
};

// Listener blocks ride on listener procs: each registration is a record that queues its block.
struct BlockListener
{
    AudioObjectID object;
    AudioObjectPropertyAddress address;
    dispatch_queue_t queue;
    AudioObjectPropertyListenerBlock block;
};

// The installed backend and the block records. Never destroyed: the layer's threads and the
// dispatch pool's may still reach them while exit() destroys the process's statics.
struct LayerState
{
    // Guards only the installed pointer, not the calls made on the backend.
    std::mutex backendMutex;
    std::shared_ptr<YqAudioHalBackend> installed;
    std::mutex blocksMutex;
    // A list, because the address of a record is handed out as client data and must not move when
    // others are added or removed.
    std::list<BlockListener> blockListeners;
};
LayerState& layer()
{
    // Initialization of a local static is thread-safe, so the first callers may race here.
    static LayerState* state = new LayerState;
    return *state;
}

// Runs on whichever thread the backend notifies from, and only queues the work, so a slow block
// does not hold that thread up.
OSStatus blockTrampoline(AudioObjectID, UInt32 count, const AudioObjectPropertyAddress* addresses, void* clientData)
{
    auto* record = static_cast<BlockListener*>(clientData);
    // The address array belongs to the caller and may be gone when the block runs, so the queued
    // work carries its own copy.
    std::vector<AudioObjectPropertyAddress> copied(addresses, addresses + count);
    // Copied out so that the queued call does not touch the record, which may have been removed by
    // then.
    AudioObjectPropertyListenerBlock block = record->block;
    dispatch_async(record->queue, [block, copied] { (*block)(UInt32(copied.size()), copied.data()); });
    return kAudioHardwareNoError;
}
} // namespace

namespace YqAudioHal {
// The caller gets a share of ownership, and the lock is released before the backend is used.
std::shared_ptr<YqAudioHalBackend> backend()
{
    LayerState& state = layer();
    std::lock_guard<std::mutex> lock(state.backendMutex);
    // The factory runs with the lock held, so it must not call backend() itself: the mutex is not
    // recursive.
    if (!state.installed)
        state.installed = yqCreatePulseAudioHal();
    return state.installed;
}

// Passing null is allowed: the next backend() call then creates the default one again.
void setBackend(std::shared_ptr<YqAudioHalBackend> backend)
{
    LayerState& state = layer();
    std::shared_ptr<YqAudioHalBackend> previous;
    {
        std::lock_guard<std::mutex> lock(state.backendMutex);
        // Moved out so that the old backend is not destroyed inside the locked block.
        previous = std::move(state.installed);
        state.installed = std::move(backend);
    }
    // A backend's destructor joins its threads, whose calls may need the lock.
    previous.reset();
}

// Can be called twice: the second call shuts down a ClosedBackend, whose inherited shutdown() does
// nothing.
void shutdown()
{
    LayerState& state = layer();
    std::shared_ptr<YqAudioHalBackend> previous;
    {
        std::lock_guard<std::mutex> lock(state.backendMutex);
        previous = std::move(state.installed);
        // Must be non-null, since an empty pointer would make the next backend() call create a new
        // default backend during the quit.
        state.installed = std::make_shared<ClosedBackend>();
    }
    // Runs after the swap and without the lock, so threads of the old backend can still call
    // backend() and reach the closed one.
    if (previous)
        previous->shutdown();
}
} // namespace YqAudioHal

bool AudioObjectHasProperty(AudioObjectID object, const AudioObjectPropertyAddress* address)
{
    return address && YqAudioHal::backend()->hasProperty(object, *address);
}

OSStatus AudioObjectIsPropertySettable(AudioObjectID object, const AudioObjectPropertyAddress* address, Boolean* settable)
{
    if (!address || !settable)
        return kAudioHardwareIllegalOperationError;
    return YqAudioHal::backend()->isPropertySettable(object, *address, settable);
}

// A success says only that some value was read; the caller must still check which type the variant
// holds.
OSStatus AudioObjectGetPropertyValue(AudioObjectID object, const AudioObjectPropertyAddress* address, YqHalValue* value)
{
    if (!address || !value)
        return kAudioHardwareIllegalOperationError;
    return YqAudioHal::backend()->getProperty(object, *address, value);
}

OSStatus AudioObjectSetPropertyValue(AudioObjectID object, const AudioObjectPropertyAddress* address, const YqHalValue& value)
{
    if (!address)
        return kAudioHardwareIllegalOperationError;
    return YqAudioHal::backend()->setProperty(object, *address, value);
}

OSStatus AudioObjectAddPropertyListener(AudioObjectID object, const AudioObjectPropertyAddress* address,
                                        AudioObjectPropertyListenerProc proc, void* clientData)
{
    if (!address || !proc)
        return kAudioHardwareIllegalOperationError;
    return YqAudioHal::backend()->addPropertyListener(object, *address, proc, clientData);
}

OSStatus AudioObjectRemovePropertyListener(AudioObjectID object, const AudioObjectPropertyAddress* address,
                                           AudioObjectPropertyListenerProc proc, void* clientData)
{
    if (!address || !proc)
        return kAudioHardwareIllegalOperationError;
    return YqAudioHal::backend()->removePropertyListener(object, *address, proc, clientData);
}

// Each registration gets its own record, even for an identical object, address, queue and block,
// so each needs its own removal.
OSStatus AudioObjectAddPropertyListenerBlock(AudioObjectID object, const AudioObjectPropertyAddress* address,
                                             std::shared_ptr<YqDispatchQueue> queue, AudioObjectPropertyListenerBlock block)
{
    if (!address || !queue || !block)
        return kAudioHardwareIllegalOperationError;
    BlockListener* record;
    {
        std::lock_guard<std::mutex> lock(layer().blocksMutex);
        layer().blockListeners.push_back({object, *address, queue, block});
        // The record is complete and listed before the backend learns of it, as a notification may
        // arrive as soon as it is registered.
        record = &layer().blockListeners.back();
    }
    const OSStatus status = YqAudioHal::backend()->addPropertyListener(object, *address, &blockTrampoline, record);
    if (status != kAudioHardwareNoError) {
        std::lock_guard<std::mutex> lock(layer().blocksMutex);
        // Compares addresses, not contents, so an equal registration made elsewhere stays.
        layer().blockListeners.remove_if([record](const BlockListener& item) { return &item == record; });
    }
    return status;
}

// Finds the record by object, address, queue and block, since the backend knows the registration
// only by the record's address. With duplicates, the first one is removed.
OSStatus AudioObjectRemovePropertyListenerBlock(AudioObjectID object, const AudioObjectPropertyAddress* address,
                                                std::shared_ptr<YqDispatchQueue> queue, AudioObjectPropertyListenerBlock block)
{
    if (!address || !block)
        return kAudioHardwareIllegalOperationError;
    BlockListener* record = nullptr;
    {
        std::lock_guard<std::mutex> lock(layer().blocksMutex);
        for (BlockListener& item : layer().blockListeners)
            if (item.object == object && item.address == *address && item.queue == queue && item.block == block) {
                record = &item;
                break;
            }
    }
    // Covers a block that was not registered with exactly these arguments, including a null queue,
    // which registration refuses.
    if (!record)
        return kAudioHardwareIllegalOperationError;
    // The backend is told first because it was given the record's address; erasing the record
    // earlier would leave it with a dangling pointer. The call is made without blocksMutex.
    const OSStatus status = YqAudioHal::backend()->removePropertyListener(object, *address, &blockTrampoline, record);
    std::lock_guard<std::mutex> lock(layer().blocksMutex);
    layer().blockListeners.remove_if([record](const BlockListener& item) { return &item == record; });
    return status;
}

// The id is cleared before the backend is called, so it reads null after a failure unless the
// backend wrote to it.
OSStatus AudioDeviceCreateIOProcID(AudioObjectID device, AudioDeviceIOProc proc, void* clientData, AudioDeviceIOProcID* id)
{
    if (!proc || !id)
        return kAudioHardwareIllegalOperationError;
    *id = nullptr;
    return YqAudioHal::backend()->createIOProcID(device, proc, clientData, id);
}

// A null id is refused before the backend sees it, as in the start and stop calls below.
OSStatus AudioDeviceDestroyIOProcID(AudioObjectID device, AudioDeviceIOProcID id)
{
    return id ? YqAudioHal::backend()->destroyIOProcID(device, id) : kAudioHardwareIllegalOperationError;
}

OSStatus AudioDeviceStart(AudioObjectID device, AudioDeviceIOProcID id)
{
    return id ? YqAudioHal::backend()->startIOProc(device, id) : kAudioHardwareIllegalOperationError;
}

OSStatus AudioDeviceStop(AudioObjectID device, AudioDeviceIOProcID id)
{
    return id ? YqAudioHal::backend()->stopIOProc(device, id) : kAudioHardwareIllegalOperationError;
}

Boolean AudioHardwareServiceHasProperty(AudioObjectID object, const AudioObjectPropertyAddress* address)
{
    return AudioObjectHasProperty(object, address);
}

OSStatus AudioHardwareServiceIsPropertySettable(AudioObjectID object, const AudioObjectPropertyAddress* address,
                                                Boolean* settable)
{
    return AudioObjectIsPropertySettable(object, address, settable);
}

// Handles Float32 properties only. The value is written only on success, so the caller's variable
// survives a failure.
OSStatus AudioHardwareServiceGetPropertyData(AudioObjectID object, const AudioObjectPropertyAddress* address, Float32* value)
{
    if (!value)
        return kAudioHardwareIllegalOperationError;
    YqHalValue read;
    const OSStatus status = AudioObjectGetPropertyValue(object, address, &read);
    if (status != kAudioHardwareNoError)
        return status;
    const Float32* typed = std::get_if<Float32>(&read);
    // The read worked but gave another type, which is reported as a size error instead of being
    // converted.
    if (!typed)
        return kAudioHardwareBadPropertySizeError;
    *value = *typed;
    return kAudioHardwareNoError;
}

// Sends the value as a Float32 alternative, matching what the getter above accepts.
OSStatus AudioHardwareServiceSetPropertyData(AudioObjectID object, const AudioObjectPropertyAddress* address, Float32 value)
{
    return AudioObjectSetPropertyValue(object, address, YqHalValue(value));
}
