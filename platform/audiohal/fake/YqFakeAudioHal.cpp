/*
 * Simulates audio objects in memory: a map of objects with typed properties, and for each device a
 * thread that calls its started IOProcs. Property, device and IO state is guarded by m_mutex, the
 * call log and hook by m_callsMutex. Changes are queued in m_listeners while m_mutex is held and
 * delivered on its own thread. IOProcs, listeners and the call hook run with m_mutex released, so
 * they can call back in. Removed devices stay in the map as dead objects, which keeps pointers
 * held by IO threads valid.
 */
#include "YqFakeAudioHal.h"

#include "YqAudioIOProc.h"
#include "YqHostTime.h"

#include <algorithm>
#include <chrono>
#include <cstdio>


// State of one object, guarded by m_mutex. The system object and plug-ins use only the first
// fields and have no IO thread.
struct YqFakeAudioHal::Object
{
    AudioObjectID id = 0;
    UInt32 classID = kAudioDeviceClassID;
    bool alive = true;
    bool listed = true;
    std::map<AudioObjectPropertyAddress, Property> properties;

    // Devices only.
    YqAudioIOProcs procs;
    // Derived by updateRunningLocked() from alive, otherClient and the started IOProcs; set it
    // nowhere else, or the property and its notification fall out of step.
    bool running = false;
    bool otherClient = false;
    std::function<float(int64_t, UInt32)> generator;
    // Holds back the cycles while the device still reports itself as running.
    bool stalled = false;
    // Steps asked for in stepIO() and not yet taken; stepsDone counts the finished ones and never
    // goes back.
    int steps = 0;
    int stepsDone = 0;
    // True while runCycle() has released the mutex to call IOProcs. stopIOProc() and
    // destroyIOProcID() wait for it to clear.
    bool inCycle = false;
    bool quit = false;
    // Sample time of the next cycle, moved on by the buffer size after each one.
    Float64 sampleTime = 0;
    std::vector<Cycle> output;
    // Wakes the IO thread to look at its state again; cycleDone goes the other way, to callers
    // waiting for a cycle or a step.
    std::condition_variable wake;
    std::condition_variable cycleDone;
    // Set by the IO thread itself, so that a call made from inside an IOProc is recognised and
    // does not wait for its own cycle.
    std::thread::id ioThreadID;
    std::thread ioThread;
};

namespace {

std::string codeText(UInt32 code)
{
    char text[5];
    YqFourCCText(OSStatus(code), text);
    return text;
}

// Text of a value for the call log. Numbers use %g, so a rate of 48000 reads "48000" and a volume
// of one third "0.333333"; the flags {true, false} read "[1,0]". Types not handled here give "?".
std::string valueText(const YqHalValue& value)
{
    char buffer[64];
    if (const UInt32* number = std::get_if<UInt32>(&value))
        return std::to_string(*number);
    if (const Float32* volume = std::get_if<Float32>(&value)) {
        snprintf(buffer, sizeof buffer, "%g", double(*volume));
        return buffer;
    }
    if (const Float64* rate = std::get_if<Float64>(&value)) {
        snprintf(buffer, sizeof buffer, "%g", *rate);
        return buffer;
    }
    if (const std::string* text = std::get_if<std::string>(&value))
        return *text;
    if (const auto* flags = std::get_if<std::vector<bool>>(&value)) {
        std::string text = "[";
        for (size_t i = 0; i < flags->size(); ++i)
            text += std::string(i ? "," : "") + ((*flags)[i] ? "1" : "0");
        return text + "]";
    }
    return "?";
}
} // namespace

// Creates the system object, which updateDeviceListLocked() relies on. Both default devices start
// as 0 and are settable.
YqFakeAudioHal::YqFakeAudioHal()
{
    auto system = std::make_unique<Object>();
    system->id = kAudioObjectSystemObject;
    system->classID = kAudioSystemObjectClassID;
    system->properties[YqGlobalAddress(kAudioObjectPropertyClass)] = {UInt32(kAudioSystemObjectClassID), false};
    system->properties[YqGlobalAddress(kAudioHardwarePropertyDevices)] = {std::vector<AudioObjectID>(), false};
    system->properties[YqGlobalAddress(kAudioHardwarePropertyDefaultOutputDevice)] = {UInt32(0), true};
    system->properties[YqGlobalAddress(kAudioHardwarePropertyDefaultSystemOutputDevice)] = {UInt32(0), true};
    m_objects[kAudioObjectSystemObject] = std::move(system);
}

YqFakeAudioHal::~YqFakeAudioHal()
{
    // The threads are moved out and joined after the mutex is released, because each needs it to
    // wake up and see quit. Joining them here, before the members go, keeps the objects they refer
    // to alive until they end.
    std::vector<std::thread> threads;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (auto& entry : m_objects) {
            entry.second->quit = true;
            entry.second->wake.notify_all();
            if (entry.second->ioThread.joinable())
                threads.push_back(std::move(entry.second->ioThread));
        }
    }
    for (std::thread& thread : threads)
        thread.join();
}

std::shared_ptr<YqFakeAudioHal> YqFakeAudioHal::install()
{
    auto fake = std::make_shared<YqFakeAudioHal>();
    YqAudioHal::setBackend(fake);
    return fake;
}

// Builds the property table of a device, starts its IO thread and announces the new device list.
// Ids come from m_nextID and are not reused.
AudioObjectID YqFakeAudioHal::addDevice(const DeviceSpec& spec)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    auto device = std::make_unique<Object>();
    const AudioObjectID id = m_nextID++;
    device->id = id;
    auto& p = device->properties;
    p[YqGlobalAddress(kAudioObjectPropertyClass)] = {UInt32(kAudioDeviceClassID), false};
    p[YqGlobalAddress(kAudioDevicePropertyDeviceUID)] = {spec.uid, false};
    p[YqGlobalAddress(kAudioDevicePropertyDeviceIsAlive)] = {UInt32(1), false};
    p[YqGlobalAddress(kAudioDevicePropertyDeviceIsRunning)] = {UInt32(0), false};
    p[YqGlobalAddress(kAudioDevicePropertyIsHidden)] = {UInt32(spec.hidden), false};
    p[YqGlobalAddress(kAudioDevicePropertyNominalSampleRate)] = {spec.sampleRate, true};
    p[YqGlobalAddress(kAudioDevicePropertyBufferFrameSize)] = {spec.bufferFrames, true};
    p[YqGlobalAddress(kAudioDeviceProcessorOverload)] = {UInt32(0), false};
    // Each direction gets at most one stream holding all its channels. With 0 input channels and 2
    // output channels, the input layout is empty and the input side cannot be default, whatever
    // spec.canBeDefault says, while the output layout is {2}.
    for (bool input : {false, true}) {
        const AudioObjectPropertyScope scope = input ? kAudioObjectPropertyScopeInput : kAudioObjectPropertyScopeOutput;
        const UInt32 channels = input ? spec.inputChannels : spec.outputChannels;
        p[{kAudioDevicePropertyStreamConfiguration, scope, 0}] = {
            channels ? std::vector<UInt32>{channels} : std::vector<UInt32>(), false};
        p[{kAudioDevicePropertyDeviceCanBeDefaultDevice, scope, 0}] = {UInt32(spec.canBeDefault && channels), false};
        p[{kAudioDevicePropertyLatency, scope, 0}] = {spec.latency, false};
    }
    // Without these entries the device has no volume or mute at all, so hasProperty() says no on
    // the master element.
    if (spec.masterVolume)
        p[{kAudioDevicePropertyVolumeScalar, kAudioObjectPropertyScopeOutput, 0}] = {spec.volume, true};
    if (spec.masterMute)
        p[{kAudioDevicePropertyMute, kAudioObjectPropertyScopeOutput, 0}] = {UInt32(spec.muted), true};
    if (spec.yavLoop) {
        p[YqGlobalAddress(YqFourCC("runo"))] = {UInt32(0), false};
        p[{YqFourCC("bgct"), kAudioObjectPropertyScopeOutput, 0}] = {std::vector<bool>{true, true}, true};
    }
    // The unique_ptr is moved into the map on the next line; the object itself stays where it is,
    // so this reference remains good.
    Object& stored = *device;
    m_objects[id] = std::move(device);
    // The new thread blocks on m_mutex until this method returns, so ioLoop() finds the object
    // complete and in the map.
    stored.ioThread = std::thread([this, id] { ioLoop(id); });
    updateDeviceListLocked();
    return id;
}

// Adds the driver's devices from one spec that is changed between calls, so they share the 2 input
// channels and the spec's defaults. With plugIn, the null device starts unlisted and the plug-in's
// "nuld" property shows or hides it through setProperty().
void YqFakeAudioHal::addYavLoopDriver(bool plugIn, bool uiSounds)
{
    DeviceSpec spec;
    spec.inputChannels = 2;
    spec.yavLoop = true;
    spec.uid = "YLPDevice";
    addDevice(spec);
    if (uiSounds) {
        spec.uid = "YLPDevice_UISounds";
        addDevice(spec);
    }
    spec.uid = "YLPNullDevice";
    spec.yavLoop = false;
    const AudioObjectID null = addDevice(spec);
    // Taken only now, since addDevice() locks the same non-recursive mutex.
    std::lock_guard<std::mutex> lock(m_mutex);
    m_objects[null]->listed = !plugIn;
    if (plugIn) {
        auto object = std::make_unique<Object>();
        object->id = m_nextID++;
        object->classID = kAudioPlugInClassID;
        object->properties[YqGlobalAddress(kAudioObjectPropertyClass)] = {UInt32(kAudioPlugInClassID), false};
        object->properties[YqGlobalAddress(YqFourCC("nuld"))] = {UInt32(0), true};
        object->properties[YqGlobalAddress(YqFourCC("pibi"))] = {std::string(kDriverBundleID), false};
        m_objects[object->id] = std::move(object);
    }
    // With plugIn this posts a second list change, now without the null device; otherwise the list
    // is the same and nothing is posted.
    updateDeviceListLocked();
}

// Marks the device dead instead of erasing it: its thread and any pointer to it stay valid, and
// its IOProcs can still be destroyed. Listeners hear of the changes in the order alive, running,
// device list.
void YqFakeAudioHal::removeDevice(AudioObjectID id)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    Object* device = find(id);
    if (!device)
        return;
    device->alive = false;
    device->listed = false;
    device->properties[YqGlobalAddress(kAudioDevicePropertyDeviceIsAlive)].value = UInt32(0);
    notifyLocked(id, kAudioDevicePropertyDeviceIsAlive);
    // Must follow alive = false, which is what turns running off even with IOProcs still started.
    updateRunningLocked(*device);
    updateDeviceListLocked();
}

// Replaces the whole property, including a status set by failProperty(), or creates it. Unlike
// setProperty() it ignores settable and the old type, and it notifies even when the value is the
// same.
void YqFakeAudioHal::defineProperty(AudioObjectID object, const AudioObjectPropertyAddress& address, YqHalValue value,
                                    bool settable)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (Object* target = find(object)) {
        target->properties[address] = {std::move(value), settable};
        notifyLocked(object, address.mSelector, address.mScope, address.mElement);
    }
}

// Erases the exact address only and posts nothing. If a global entry with the same selector and
// element exists, it goes on answering for the scope.
void YqFakeAudioHal::undefineProperty(AudioObjectID object, const AudioObjectPropertyAddress& address)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (Object* target = find(object))
        target->properties.erase(address);
}

// Makes getProperty() return this status until it is set back to 0; writes and hasProperty() do
// not look at it. When the address resolves to a global entry, reads in the other scopes that fall
// back to it fail as well.
void YqFakeAudioHal::failProperty(AudioObjectID object, const AudioObjectPropertyAddress& address, OSStatus status)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (Object* target = find(object))
        if (Property* property = findProperty(*target, address))
            property->failure = status;
}

// Reads the stored value past the checks for a dead object and a failure status, so a removed
// device can still be inspected. An unknown object or property gives a default YqHalValue.
YqHalValue YqFakeAudioHal::value(AudioObjectID object, const AudioObjectPropertyAddress& address)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    Object* target = find(object);
    Property* property = target ? findProperty(*target, address) : nullptr;
    return property ? property->value : YqHalValue();
}

void YqFakeAudioHal::startOtherClient(AudioObjectID id, std::function<float(int64_t, UInt32)> generator)
{
    setOtherClient(id, std::move(generator));
}

void YqFakeAudioHal::stopOtherClient(AudioObjectID id)
{
    // An empty generator is what marks the other client as stopped.
    setOtherClient(id, nullptr);
}

void YqFakeAudioHal::setOtherClient(AudioObjectID id, std::function<float(int64_t, UInt32)> generator)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    Object* device = find(id);
    if (!device)
        return;
    // Has to be read before the move below empties the generator.
    device->otherClient = bool(generator);
    device->generator = std::move(generator);
    // Present on devices added with yavLoop, or where defineProperty() put it. It is notified on
    // each call, even when the value stays the same.
    if (Property* runo = findProperty(*device, YqGlobalAddress(YqFourCC("runo")))) {
        runo->value = UInt32(device->otherClient);
        notifyLocked(id, YqFourCC("runo"));
    }
    updateRunningLocked(*device);
}

void YqFakeAudioHal::reportOverload(AudioObjectID id)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // The notification alone is the report; the stored value does not change.
    notifyLocked(id, kAudioDeviceProcessorOverload);
}

void YqFakeAudioHal::setManualIO(bool manual)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_manualIO = manual;
    // Every IO thread may be asleep in the wait of the old mode, so each is woken to read
    // m_manualIO again.
    for (auto& entry : m_objects)
        entry.second->wake.notify_all();
}

// Asks for cycles and returns once they are done. Not to be called from an IOProc of the same
// device, because the thread that would take the steps is the one waiting.
void YqFakeAudioHal::stepIO(AudioObjectID id, int cycles)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    Object* device = find(id);
    if (!device || !device->ioThread.joinable())
        return;
    // Steps still pending from other callers come first: with 5 done, 2 pending and 3 asked for,
    // this call waits until stepsDone reaches 10.
    const int target = device->stepsDone + device->steps + cycles;
    device->steps += cycles;
    device->wake.notify_all();
    device->cycleDone.wait(lock, [&] { return device->stepsDone >= target || device->quit; });
}

void YqFakeAudioHal::stallIO(AudioObjectID id, bool stalled)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (Object* device = find(id)) {
        device->stalled = stalled;
        device->wake.notify_all();
    }
}

void YqFakeAudioHal::setNextSampleTime(AudioObjectID id, Float64 sampleTime)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (Object* device = find(id))
        device->sampleTime = sampleTime;
}

// Returns a copy, so the IO thread can go on appending. Cycles pile up until clearOutput().
std::vector<YqFakeAudioHal::Cycle> YqFakeAudioHal::output(AudioObjectID id)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    Object* device = find(id);
    return device ? device->output : std::vector<Cycle>();
}

void YqFakeAudioHal::clearOutput(AudioObjectID id)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (Object* device = find(id))
        device->output.clear();
}

int YqFakeAudioHal::startedIOProcs(AudioObjectID id)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    Object* device = find(id);
    if (!device)
        return 0;
    // Counts the started flags, which also stay set on a device that was removed.
    return int(std::count_if(device->procs.begin(), device->procs.end(), [](const auto& proc) { return proc->started; }));
}

int YqFakeAudioHal::ioProcCount(AudioObjectID id)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    Object* device = find(id);
    return device ? int(device->procs.size()) : 0;
}

int YqFakeAudioHal::listenerCount(AudioObjectID object)
{
    return m_listeners.count(object);
}

std::vector<std::string> YqFakeAudioHal::calls()
{
    std::lock_guard<std::mutex> lock(m_callsMutex);
    return m_calls;
}

void YqFakeAudioHal::clearCalls()
{
    std::lock_guard<std::mutex> lock(m_callsMutex);
    m_calls.clear();
}

void YqFakeAudioHal::setCallHook(std::function<void(const std::string&)> hook)
{
    std::lock_guard<std::mutex> lock(m_callsMutex);
    // Lets getProperty() find out without a lock that there is no hook, and skip building the
    // text.
    m_hasHook = bool(hook);
    m_hook = std::move(hook);
}

// Runs the hook first, so calls made by the hook are logged ahead of the one that triggered it.
// Callers must not hold m_mutex, since the hook may use the fake.
void YqFakeAudioHal::record(std::string call)
{
    runHook(call);
    std::lock_guard<std::mutex> lock(m_callsMutex);
    m_calls.push_back(std::move(call));
}

void YqFakeAudioHal::runHook(const std::string& call)
{
    // What the hook does to the fake is not handed to the hook again.
    static thread_local bool inHook = false;
    std::function<void(const std::string&)> hook;
    {
        std::lock_guard<std::mutex> lock(m_callsMutex);
        // Copied so that the hook runs without m_callsMutex and can itself read the log or replace
        // the hook.
        hook = m_hook;
    }
    if (!hook || inHook)
        return;
    inHook = true;
    hook(call);
    inHook = false;
}

bool YqFakeAudioHal::waitForNotifications(int timeoutMs)
{
    return m_listeners.waitIdle(timeoutMs);
}

// Needs m_mutex held, and gives null for an unknown id. Dead objects are found too, so callers
// that care must check alive.
YqFakeAudioHal::Object* YqFakeAudioHal::find(AudioObjectID object)
{
    auto it = m_objects.find(object);
    return it == m_objects.end() ? nullptr : it->second.get();
}

// Looks for the exact address, then for the global scope. A device UID asked for in the output
// scope is found this way, but a global request does not find an output-only volume, and an entry
// for element 0 does not answer for element 1. Needs m_mutex held.
YqFakeAudioHal::Property* YqFakeAudioHal::findProperty(Object& object, const AudioObjectPropertyAddress& address)
{
    auto it = object.properties.find(address);
    if (it != object.properties.end())
        return &it->second;
    // A property of the whole object answers for any scope.
    it = object.properties.find({address.mSelector, kAudioObjectPropertyScopeGlobal, address.mElement});
    return it == object.properties.end() ? nullptr : &it->second;
}

// Channels of the first stream in the layout, so {2, 4} gives 2. A missing, empty or differently
// typed layout gives 0, which the callers take as no stream in that direction.
UInt32 YqFakeAudioHal::firstStreamChannels(Object& device, AudioObjectPropertyScope scope)
{
    Property* layout = findProperty(device, {kAudioDevicePropertyStreamConfiguration, scope, 0});
    const auto* channels = layout ? std::get_if<std::vector<UInt32>>(&layout->value) : nullptr;
    return channels && !channels->empty() ? channels->front() : 0u;
}

void YqFakeAudioHal::notifyLocked(AudioObjectID object, AudioObjectPropertySelector selector,
                                  AudioObjectPropertyScope scope, AudioObjectPropertyElement element)
{
    // Just queues the change, so it can be called with m_mutex held; the listeners run later on
    // their own thread.
    m_listeners.post(object, {selector, scope, element});
}

// Call it after any change to alive, otherClient or a started flag. It posts only when the result
// differs, so starting a second IOProc on a running device is silent.
void YqFakeAudioHal::updateRunningLocked(Object& device)
{
    const bool started = yqAnyIOProcStarted(device.procs);
    const bool running = device.alive && (started || device.otherClient);
    if (running == device.running)
        return;
    device.running = running;
    device.properties[YqGlobalAddress(kAudioDevicePropertyDeviceIsRunning)].value = UInt32(running);
    notifyLocked(device.id, kAudioDevicePropertyDeviceIsRunning);
    // The IO thread sleeps without a timeout while the device cannot run, and would miss the start
    // otherwise.
    device.wake.notify_all();
}

// Rebuilds the list from classID, listed and alive, and posts a change only if it differs from the
// stored one.
void YqFakeAudioHal::updateDeviceListLocked()
{
    std::vector<AudioObjectID> list;
    for (auto& entry : m_objects)
        if (entry.second->classID == kAudioDeviceClassID && entry.second->listed && entry.second->alive)
            list.push_back(entry.first);
    Property& devices = m_objects[kAudioObjectSystemObject]->properties[YqGlobalAddress(kAudioHardwarePropertyDevices)];
    if (std::get_if<std::vector<AudioObjectID>>(&devices.value) && *std::get_if<std::vector<AudioObjectID>>(&devices.value) == list)
        return;
    devices.value = list;
    notifyLocked(kAudioObjectSystemObject, kAudioHardwarePropertyDevices);
}

bool YqFakeAudioHal::hasProperty(AudioObjectID object, const AudioObjectPropertyAddress& address)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    Object* target = find(object);
    if (!target || !target->alive)
        return false;
    // The virtual format is computed from the stream layout rather than looked up, so it exists
    // wherever there are channels.
    if (address.mSelector == kAudioStreamPropertyVirtualFormat)
        return firstStreamChannels(*target, address.mScope) > 0;
    return findProperty(*target, address) != nullptr;
}

OSStatus YqFakeAudioHal::isPropertySettable(AudioObjectID object, const AudioObjectPropertyAddress& address, bool* settable)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    Object* target = find(object);
    if (!target || !target->alive)
        return kAudioHardwareBadObjectError;
    Property* property = findProperty(*target, address);
    if (!property)
        return kAudioHardwareUnknownPropertyError;
    *settable = property->settable;
    return kAudioHardwareNoError;
}

// Reads are handed to the hook but, unlike writes, not added to the call log. The hook runs before
// the lock is taken, so whatever it changes already shows in this read.
OSStatus YqFakeAudioHal::getProperty(AudioObjectID object, const AudioObjectPropertyAddress& address, YqHalValue* value)
{
    if (m_hasHook.load())
        runHook("get " + std::to_string(object) + " " + codeText(address.mSelector));
    std::lock_guard<std::mutex> lock(m_mutex);
    Object* target = find(object);
    if (!target || !target->alive)
        return kAudioHardwareBadObjectError;
    if (address.mSelector == kAudioStreamPropertyVirtualFormat) {
        const UInt32 channels = firstStreamChannels(*target, address.mScope);
        if (channels == 0)
            return kAudioHardwareUnknownPropertyError;
        // The rate stored for the whole device serves both directions; if it is missing or not a
        // Float64, the format reports 0.
        Property* rate = findProperty(*target, YqGlobalAddress(kAudioDevicePropertyNominalSampleRate));
        AudioStreamBasicDescription format;
        format.mSampleRate = rate && std::get_if<Float64>(&rate->value) ? *std::get_if<Float64>(&rate->value) : 0;
        format.mChannelsPerFrame = channels;
        // Samples are interleaved 4-byte floats, as runCycle() lays them out: 2 channels give 8
        // bytes per frame.
        format.mBytesPerFrame = format.mChannelsPerFrame * 4;
        *value = format;
        return kAudioHardwareNoError;
    }
    Property* property = findProperty(*target, address);
    if (!property)
        return kAudioHardwareUnknownPropertyError;
    if (property->failure)
        return property->failure;
    *value = property->value;
    return kAudioHardwareNoError;
}

// Logs the attempt before checking it, so refused writes appear too. Writing 1 to "nuld" of object
// 7 is logged as "set 7 nuld 1"; an element other than 0 follows the selector in brackets, as
// "[1]".
OSStatus YqFakeAudioHal::setProperty(AudioObjectID object, const AudioObjectPropertyAddress& address, const YqHalValue& value)
{
    record("set " + std::to_string(object) + " " + codeText(address.mSelector)
           + (address.mElement ? "[" + std::to_string(address.mElement) + "]" : std::string()) + " " + valueText(value));
    std::lock_guard<std::mutex> lock(m_mutex);
    Object* target = find(object);
    if (!target || !target->alive)
        return kAudioHardwareBadObjectError;
    Property* property = findProperty(*target, address);
    if (!property)
        return kAudioHardwareUnknownPropertyError;
    if (!property->settable)
        return kAudioHardwareIllegalOperationError;
    // The type must be the stored one: a UInt32 written to a Float64 rate is refused, not
    // converted. This keeps the type of a property fixed through all writes.
    if (property->value.index() != value.index())
        return kAudioHardwareBadPropertySizeError;
    // Writing the present value succeeds without a notification.
    if (property->value == value)
        return kAudioHardwareNoError;
    property->value = value;
    notifyLocked(object, address.mSelector, address.mScope, address.mElement);
    // The plug-in's switch for the null device: nonzero lists it, 0 hides it. Its id keeps working
    // while hidden, but deviceForUID() does not find it.
    if (address.mSelector == YqFourCC("nuld")) {
        const bool on = std::get<UInt32>(value) != 0;
        for (auto& entry : m_objects)
            if (Property* uid = findProperty(*entry.second, YqGlobalAddress(kAudioDevicePropertyDeviceUID)))
                if (std::get_if<std::string>(&uid->value) && std::get<std::string>(uid->value) == "YLPNullDevice")
                    entry.second->listed = on;
        updateDeviceListLocked();
    }
    return kAudioHardwareNoError;
}

// Finds listed, living devices only, so a UID can be used again after its device was removed.
AudioObjectID YqFakeAudioHal::deviceForUID(const std::string& uid)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (auto& entry : m_objects) {
        Object& object = *entry.second;
        if (object.classID != kAudioDeviceClassID || !object.alive || !object.listed)
            continue;
        Property* property = findProperty(object, YqGlobalAddress(kAudioDevicePropertyDeviceUID));
        if (property && std::get_if<std::string>(&property->value) && std::get<std::string>(property->value) == uid)
            return object.id;
    }
    return kAudioObjectUnknown;
}

// Matches on the "pibi" property alone, whatever the class of the object.
AudioObjectID YqFakeAudioHal::plugInForBundleID(const std::string& bundleID)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (auto& entry : m_objects) {
        Property* property = findProperty(*entry.second, YqGlobalAddress(YqFourCC("pibi")));
        if (property && std::get_if<std::string>(&property->value) && std::get<std::string>(property->value) == bundleID)
            return entry.first;
    }
    return kAudioObjectUnknown;
}

// Takes any known object, even a dead one, and does not check that the property exists.
OSStatus YqFakeAudioHal::addPropertyListener(AudioObjectID object, const AudioObjectPropertyAddress& address,
                                             AudioObjectPropertyListenerProc proc, void* clientData)
{
    record("addListener " + std::to_string(object) + " " + codeText(address.mSelector));
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!find(object))
            return kAudioHardwareBadObjectError;
    }
    m_listeners.add(object, address, proc, clientData);
    return kAudioHardwareNoError;
}

OSStatus YqFakeAudioHal::removePropertyListener(AudioObjectID object, const AudioObjectPropertyAddress& address,
                                                AudioObjectPropertyListenerProc proc, void* clientData)
{
    record("removeListener " + std::to_string(object) + " " + codeText(address.mSelector));
    // Called without m_mutex: remove() may wait for a listener that is running, and that listener
    // may need the mutex to finish.
    return m_listeners.remove(object, address, proc, clientData) ? kAudioHardwareNoError
                                                                  : kAudioHardwareIllegalOperationError;
}

OSStatus YqFakeAudioHal::createIOProcID(AudioObjectID id, AudioDeviceIOProc proc, void* clientData,
                                        AudioDeviceIOProcID* out)
{
    // Recorded before locking, like the other calls here, because the hook may call back into the
    // fake.
    record("createIOProc " + std::to_string(id));
    std::lock_guard<std::mutex> lock(m_mutex);
    Object* device = find(id);
    if (!device || !device->alive || device->classID != kAudioDeviceClassID)
        return kAudioHardwareBadDeviceError;
    // The address of this object is the IOProc's id. The device owns it through a unique_ptr, so
    // the id stays the same when procs grows and is valid until destroyIOProcID().
    auto handle = std::make_unique<YqAudioIOProc>();
    handle->device = id;
    handle->proc = proc;
    handle->clientData = clientData;
    *out = handle.get();
    device->procs.push_back(std::move(handle));
    return kAudioHardwareNoError;
}

OSStatus YqFakeAudioHal::destroyIOProcID(AudioObjectID id, AudioDeviceIOProcID proc)
{
    record("destroyIOProc " + std::to_string(id));
    std::unique_lock<std::mutex> lock(m_mutex);
    Object* device = find(id);
    if (!device)
        return kAudioHardwareBadDeviceError;
    auto it = yqFindIOProc(device->procs, proc);
    if (it == device->procs.end())
        return kAudioHardwareIllegalOperationError;
    // A running cycle works on copies of the IOProcs and could still use clientData, so other
    // threads wait for its end. On the IO thread that wait would never finish, so it is skipped.
    if (std::this_thread::get_id() != device->ioThreadID)
        device->cycleDone.wait(lock, [&] { return !device->inCycle; });
    device->procs.erase(it);
    updateRunningLocked(*device);
    // On a dead device the IOProc is removed all the same, although the status is an error.
    return device->alive ? kAudioHardwareNoError : kAudioHardwareBadDeviceError;
}

// Sets a flag, not a count, so one stop undoes any number of starts. The IOProc joins in at the
// next cycle.
OSStatus YqFakeAudioHal::startIOProc(AudioObjectID id, AudioDeviceIOProcID proc)
{
    record("start " + std::to_string(id));
    std::lock_guard<std::mutex> lock(m_mutex);
    Object* device = find(id);
    if (!device || !device->alive)
        return kAudioHardwareBadDeviceError;
    auto it = yqFindIOProc(device->procs, proc);
    if (it == device->procs.end())
        return kAudioHardwareIllegalOperationError;
    (*it)->started = true;
    updateRunningLocked(*device);
    return kAudioHardwareNoError;
}

OSStatus YqFakeAudioHal::stopIOProc(AudioObjectID id, AudioDeviceIOProcID proc)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    Object* device = find(id);
    // Tells a stop made from within an IOProc apart, both for the log and for the wait below.
    const bool inside = device && std::this_thread::get_id() == device->ioThreadID;
    // Released for record(), whose hook may lock m_mutex. The device pointer survives this because
    // objects stay in the map, but alive has to be checked after locking again.
    lock.unlock();
    record(std::string(inside ? "stopInside " : "stop ") + std::to_string(id));
    lock.lock();
    if (!device || !device->alive)
        return kAudioHardwareBadDeviceError;
    auto it = yqFindIOProc(device->procs, proc);
    if (it == device->procs.end())
        return kAudioHardwareIllegalOperationError;
    (*it)->started = false;
    // With the flag already cleared, the next cycle leaves this IOProc out, and waiting here lets
    // the present one end. A stop from inside takes effect from the next cycle: an IOProc stopped
    // by an earlier one in the same cycle is still called once more.
    if (!inside)
        device->cycleDone.wait(lock, [&] { return !device->inCycle; });
    updateRunningLocked(*device);
    return kAudioHardwareNoError;
}

// Body of a device's IO thread. It holds m_mutex except while waiting and while runCycle() calls
// the IOProcs, and looks at the whole state again after each wake-up. In manual mode cycles follow
// stepIO(), otherwise the clock.
void YqFakeAudioHal::ioLoop(AudioObjectID id)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    Object& device = *find(id);
    device.ioThreadID = std::this_thread::get_id();
    auto next = std::chrono::steady_clock::now();
    for (;;) {
        if (device.quit)
            return;
        const bool canRun = device.running && device.alive && !device.stalled;
        if (m_manualIO) {
            if (device.steps == 0) {
                device.wake.wait(lock);
                continue;
            }
            --device.steps;
            // A step on a stopped or stalled device runs nothing but still counts as done, so
            // stepIO() returns.
            if (canRun)
                runCycle(lock, device);
            // Counted after the cycle, so the output is stored by the time stepIO() returns.
            ++device.stepsDone;
            device.cycleDone.notify_all();
            continue;
        }
        if (device.steps) {
            // Steps asked for before IO went back to its own cadence.
            device.stepsDone += device.steps;
            device.steps = 0;
            device.cycleDone.notify_all();
        }
        if (!canRun) {
            device.wake.wait(lock);
            // Starts the cadence afresh, so the first cycle runs at once and the idle time is not
            // made up for.
            next = std::chrono::steady_clock::now();
            continue;
        }
        // Read anew for each cycle, so a changed rate or buffer size applies from the next one.
        Property* rate = findProperty(device, YqGlobalAddress(kAudioDevicePropertyNominalSampleRate));
        Property* frames = findProperty(device, YqGlobalAddress(kAudioDevicePropertyBufferFrameSize));
        const Float64 sampleRate = rate && std::get_if<Float64>(&rate->value) ? *std::get_if<Float64>(&rate->value) : 0;
        const UInt32 bufferFrames = frames && std::get_if<UInt32>(&frames->value) ? *std::get_if<UInt32>(&frames->value) : 0;
        if (sampleRate <= 0 || bufferFrames == 0) {
            // A device without a cadence runs no IO.
            device.wake.wait_for(lock, std::chrono::milliseconds(50));
            continue;
        }
        // 512 frames at 48000 Hz give 10666666 ns.
        const auto period = std::chrono::nanoseconds(int64_t(bufferFrames / sampleRate * 1e9));
        const auto now = std::chrono::steady_clock::now();
        // The wait may end early on any wake-up, so the time is checked again from the top of the
        // loop.
        if (now < next) {
            device.wake.wait_until(lock, next);
            continue;
        }
        runCycle(lock, device);
        // Counted from the planned time and not from now, so small delays do not add up. A thread
        // that is late catches up with cycles back to back.
        next += period;
        // More than 8 periods behind, about 85 ms for 512 frames at 48000 Hz, the backlog is
        // dropped instead of played out in a burst.
        if (std::chrono::steady_clock::now() - next > period * 8)
            next = std::chrono::steady_clock::now();
    }
}

// Runs one cycle: fills the input, calls the started IOProcs, keeps the output. Enters and leaves
// with the lock held but releases it for the calls. With only the other client active no IOProc is
// called, yet the sample time moves on.
void YqFakeAudioHal::runCycle(std::unique_lock<std::mutex>& lock, Object& device)
{
    Property* frames = findProperty(device, YqGlobalAddress(kAudioDevicePropertyBufferFrameSize));
    const UInt32 bufferFrames = frames && std::get_if<UInt32>(&frames->value) ? *std::get_if<UInt32>(&frames->value) : 0;
    const UInt32 inChannels = firstStreamChannels(device, kAudioObjectPropertyScopeInput);
    const UInt32 outChannels = firstStreamChannels(device, kAudioObjectPropertyScopeOutput);
    // Both buffers are interleaved and start silent, so without another client the IOProcs read
    // zeros.
    std::vector<float> input(size_t(bufferFrames) * inChannels, 0.0f);
    std::vector<float> out(size_t(bufferFrames) * outChannels, 0.0f);
    const Float64 sampleTime = device.sampleTime;
    // The generator is called with m_mutex held and must not call the fake. At sample time 1024
    // with 2 channels, frame 3 of channel 1 is generator(1027, 1) and lands in input[7].
    if (device.otherClient && device.generator)
        for (UInt32 frame = 0; frame < bufferFrames; ++frame)
            for (UInt32 channel = 0; channel < inChannels; ++channel)
                input[size_t(frame) * inChannels + channel] = device.generator(int64_t(sampleTime) + frame, channel);
    // Copies, because IOProcs can be created or destroyed on the device once the lock is released.
    std::vector<YqAudioIOProc> procs;
    for (const auto& proc : device.procs)
        if (proc->started)
            procs.push_back(*proc);
    // Set before unlocking, so a stop or destroy that gets the mutex during the calls sees the
    // cycle and waits.
    device.inCycle = true;
    lock.unlock();

    AudioTimeStamp time;
    time.mSampleTime = sampleTime;
    time.mHostTime = mach_absolute_time();
    AudioBufferList inputList;
    // A direction without channels has no buffer at all, so IOProcs must check mNumberBuffers
    // before using mBuffers[0].
    inputList.mNumberBuffers = inChannels ? 1 : 0;
    inputList.mBuffers[0] = {inChannels, UInt32(input.size() * sizeof(float)), input.empty() ? nullptr : input.data()};
    AudioBufferList outputList;
    outputList.mNumberBuffers = outChannels ? 1 : 0;
    outputList.mBuffers[0] = {outChannels, UInt32(out.size() * sizeof(float)), out.empty() ? nullptr : out.data()};
    // All IOProcs get the same output buffer, in the order they were created, so a later one sees
    // and can overwrite what earlier ones wrote. One time stamp serves as now, input time and
    // output time.
    for (size_t i = 0; i < procs.size(); ++i)
        procs[i].proc(device.id, &time, &inputList, &time, &outputList, &time, procs[i].clientData);

    lock.lock();
    device.inCycle = false;
    // Sample times follow on without a gap: 0, 512, 1024 for 512 frames.
    device.sampleTime = sampleTime + bufferFrames;
    // Kept only when an IOProc could have written to it, silent cycles included.
    if (outChannels && !procs.empty())
        device.output.push_back({sampleTime, std::move(out)});
    // Wakes threads waiting in stopIOProc() and destroyIOProcID(); they go on once ioLoop() gives
    // up the mutex.
    device.cycleDone.notify_all();
}
