/*
 * Presents the sinks of a PulseAudio server as audio devices behind the YqAudioHalBackend calls.
 * One threaded main loop holds the connection for queries, settings and change events; a refresh
 * gathers sinks, sink inputs and the default sink, and the commits store them under m_mutex and
 * post a notification for what differs. Property reads are answered from that stored state, while
 * default, volume and mute writes go to the server and are followed by a refresh. A device with a
 * started IOProc gets a thread with a connection and stream of its own, whose callbacks run the IO
 * cycles. Stopping sets flags under m_mutex, wakes that thread's loop and waits for it to close
 * its stream.
 */
#include "YqPulseAudioHal.h"

#include "CADebugMacros.h"
#include "YqHalListeners.h"
#include "YqAudioIOProc.h"
#include "YqHostTime.h"

#include <pulse/pulseaudio.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <map>
#include <mutex>
#include <thread>

#include <poll.h>
#include <time.h>


namespace {

constexpr UInt32 kDefaultBufferFrames = 512;
// Sink index 0 is device 2: 0 is no object, 1 the system object.
constexpr AudioObjectID kFirstDeviceID = 2;
// Reads as 1 while at least one sink input plays into the sink; offered for the two names below
// and for no other device.
const AudioObjectPropertySelector kRunningElsewhere = YqFourCC("runo");
const AudioObjectPropertySelector kEnabledControls = YqFourCC("bgct");

// An exact match on the sink name. It decides three things: whether the device has an input side,
// whether its IO records the monitor instead of playing, and whether the two selectors above exist
// on it.
bool isYavLoopName(const std::string& name)
{
    return name == "YLPDevice" || name == "YLPDevice_UISounds";
}


// One sink as the last refresh saw it. The whole map of these is replaced at a commit, so a
// pointer into it must not be used after m_mutex is released.
struct Sink
{
    std::string name;
    UInt32 channels = 0;
    UInt32 rate = 0;
    // Linear levels from 0 to 1, one per channel.
    std::vector<Float32> volumes;
    bool muted = false;
    bool running = false;
    UInt32 latencyFrames = 0;
    // Number of sink inputs on this sink. It comes from another query than the rest, so
    // commitSinksLocked carries the old number over until commitInputsLocked sets the new one.
    UInt32 inputs = 0;
};

class PulseAudioHal;

// One device's IO: a record stream on a monitor (YavLoop instances) or a playback stream on the
// sink, on a connection and main loop of the device's own thread, which runs the cycles from the
// stream's callbacks.
struct DeviceIO
{
    AudioObjectID id = 0;
    // The vector owns the handles; the ID given to a client is the address of its handle.
    YqAudioIOProcs procs;
    std::thread thread;
    // Set by the thread itself as ioLoop begins, and compared in onDeviceThread to recognise calls
    // made from inside a cycle.
    std::thread::id threadID;
    bool stopRequested = false;
    // True while the IOProcs are being called without m_mutex; stopping and destroying wait for it
    // to drop.
    bool inCycle = false;
    bool threadEnded = true;
    // The device's thread has decided to close its stream.
    bool closing = false;
    // The server ended the stream, or it could not be read or written.
    bool streamEnded = false;
    // The device thread's main loop while it runs, woken to see a stop.
    pa_mainloop* loop = nullptr;
    // Per-device settings the server has no notion of.
    Float64 rate = 0;
    // Read once when the IO thread starts, like the rate, so a new value takes effect at the next
    // start of the device's IO.
    UInt32 bufferFrames = kDefaultBufferFrames;
    std::vector<bool> enabledControls{true, true};
};

// How long after a record buffer should be full its thread looks for it: the server's last
// piece of it may come a little later.
constexpr std::int64_t kBatchMarginNs = 1000000;

// A stream on a connection of its own, driven by the calling thread, whose callbacks run one IO
// cycle per buffer: a record stream gathers what the server sends into whole buffers, a playback
// stream fills what the server asks for one buffer at a time. A record stream's server sends
// whatever its sink renders at once, in pieces as short as half a millisecond; its loop sleeps
// until the buffer being gathered should be full and then takes all that came, so that the
// thread wakes about once a buffer, not once a piece. The stream stays on its device
// (PA_STREAM_DONT_MOVE): the server moves streams that have none of their own when the default
// device changes, which would make the play-through play into the virtual sink it records.
class DeviceStream
{
public:
    /// One cycle over @p buffer (the input a record stream gathered, or the output to play);
    /// false once the device stops, after which nothing more is played.
    using Cycle = std::function<bool(void* buffer)>;

    // The loop exists before open() so that its pointer can be given out for wake-ups first; if it
    // could not be made, open() reports it.
    DeviceStream() : m_loop(pa_mainloop_new()) {}
    // The callbacks are detached before disconnecting, since the disconnect changes the state and
    // would otherwise be reported as a failure through fail(). The stream goes before its context
    // and the context before the loop they both run on.
    ~DeviceStream()
    {
        if (m_stream) {
            pa_stream_set_state_callback(m_stream, nullptr, nullptr);
            pa_stream_set_read_callback(m_stream, nullptr, nullptr);
            pa_stream_set_write_callback(m_stream, nullptr, nullptr);
            if (PA_STREAM_IS_GOOD(pa_stream_get_state(m_stream)))
                pa_stream_disconnect(m_stream);
            pa_stream_unref(m_stream);
        }
        if (m_context) {
            pa_context_set_state_callback(m_context, nullptr, nullptr);
            pa_context_disconnect(m_context);
            pa_context_unref(m_context);
        }
        if (m_loop)
            pa_mainloop_free(m_loop);
    }
    DeviceStream(const DeviceStream&) = delete;
    DeviceStream& operator=(const DeviceStream&) = delete;

    pa_mainloop* loop() const { return m_loop; }

    /// Connects and waits until the stream is ready; cycles may run before this returns.
    /// @p ended runs (on this thread) when the stream fails afterwards.
    bool open(bool record, const std::string& device, const pa_sample_spec& spec, const pa_buffer_attr& attributes,
              size_t bufferBytes, Cycle cycle, std::function<void()> ended)
    {
        // Everything the callbacks use is set before the connection starts, because cycles can
        // already run inside the waits below.
        m_cycle = std::move(cycle);
        m_ended = std::move(ended);
        m_buffer.assign(bufferBytes, 0);
        if (!m_loop) {
            m_error = "no main loop";
            return false;
        }
        // A poll function is installed for recording alone; playback keeps the loop's normal
        // waiting. The byte rate has to be set first, as batchedPoll divides by it.
        if (record) {
            m_bytesPerSecond = std::int64_t(pa_bytes_per_second(&spec));
            pa_mainloop_set_poll_func(m_loop, &DeviceStream::batchedPoll, this);
        }
        pa_proplist* properties = pa_proplist_new();
        pa_proplist_sets(properties, PA_PROP_APPLICATION_NAME, "YqYav loopback");
        m_context = pa_context_new_with_proplist(pa_mainloop_get_api(m_loop), "YqYav loopback", properties);
        pa_proplist_free(properties);
        if (!m_context || pa_context_connect(m_context, nullptr, PA_CONTEXT_NOFLAGS, nullptr) < 0)
            return failedToOpen();
        // Later state changes are dispatched by iterate() on this same thread, and the loop below
        // reads the state itself, so nothing is lost by setting the callback after the connect.
        pa_context_set_state_callback(m_context, &DeviceStream::contextChanged, this);
        while (PA_CONTEXT_IS_GOOD(pa_context_get_state(m_context)) && pa_context_get_state(m_context) != PA_CONTEXT_READY)
            if (!iterate())
                return failedToOpen();
        if (pa_context_get_state(m_context) != PA_CONTEXT_READY)
            return failedToOpen();
        m_stream = pa_stream_new(m_context, record ? "loopback capture" : "loopback playback", &spec, nullptr);
        if (!m_stream)
            return failedToOpen();
        pa_stream_set_state_callback(m_stream, &DeviceStream::streamChanged, this);
        if (record)
            pa_stream_set_read_callback(m_stream, &DeviceStream::readable, this);
        else
            pa_stream_set_write_callback(m_stream, &DeviceStream::writable, this);
        // No timing requests: the cycles count their own sample time.
        const auto flags = pa_stream_flags_t(PA_STREAM_ADJUST_LATENCY | PA_STREAM_DONT_MOVE);
        const int connected =
            record ? pa_stream_connect_record(m_stream, device.c_str(), &attributes, flags)
                   : pa_stream_connect_playback(m_stream, device.c_str(), &attributes, flags, nullptr, nullptr);
        if (connected < 0)
            return failedToOpen();
        // A lost connection moves the stream out of the creating state too, so this loop ends on
        // failure as well as on success.
        while (pa_stream_get_state(m_stream) == PA_STREAM_CREATING)
            if (!iterate())
                return failedToOpen();
        if (pa_stream_get_state(m_stream) != PA_STREAM_READY)
            return failedToOpen();
        // Until this is set fail() does nothing: an error while opening is told by the false
        // result, and the ended callback is kept for streams that had been ready.
        m_opened = true;
        return true;
    }

    /// Waits for the server (or for the next batch) and handles what came; false when the loop
    /// cannot go on.
    bool iterate() { return pa_mainloop_iterate(m_loop, 1, nullptr) >= 0; }

    /// Why the stream failed; read once its end was reported (or open failed).
    const std::string& errorText() const { return m_error; }

private:
    // Leaves whatever was created in place for the destructor. The text is the context's last
    // error, or a fixed one when there is no context to ask.
    bool failedToOpen()
    {
        m_error = m_context ? pa_strerror(pa_context_errno(m_context)) : "no connection";
        return false;
    }

    bool usable() const { return pa_stream_get_state(m_stream) == PA_STREAM_READY; }

    // Reports the end once. Losing the connection breaks both the context and the stream, so this
    // can be reached twice for one cause, and m_failed drops the second.
    void fail()
    {
        if (m_failed || !m_opened)
            return;
        m_failed = true;
        m_error = pa_strerror(pa_context_errno(m_context));
        if (m_ended)
            m_ended();
    }

    // Runs at every state change, including the normal steps of connecting; just the failed and
    // terminated states count as an end.
    static void contextChanged(pa_context* context, void* data)
    {
        if (!PA_CONTEXT_IS_GOOD(pa_context_get_state(context)))
            static_cast<DeviceStream*>(data)->fail();
    }

    static void streamChanged(pa_stream* stream, void* data)
    {
        if (!PA_STREAM_IS_GOOD(pa_stream_get_state(stream)))
            static_cast<DeviceStream*>(data)->fail();
    }

    // Returns at once when something waits; else first sleeps until the rest of the buffer being
    // gathered should have come (within the loop's own timeout), then waits as asked.
    static int batchedPoll(pollfd* fds, unsigned long count, int timeoutMs, void* data)
    {
        auto* self = static_cast<DeviceStream*>(data);
        int ready = poll(fds, count, 0);
        // Ready descriptors and a poll error go straight back to the loop, and a timeout of 0
        // means the loop does not want to wait at all.
        if (ready != 0 || timeoutMs == 0)
            return ready;
        const std::int64_t missing = std::int64_t(self->m_buffer.size() - self->m_filled);
        // The time the missing bytes take to play, plus the margin. For 512 frames of 2 float
        // channels at 48000 Hz the buffer is 4096 bytes and the rate 384000 bytes a second: with
        // nothing gathered this gives 10.67 + 1 ms, with 2048 bytes gathered 5.33 + 1 ms.
        std::int64_t sleepNs = missing * 1000000000 / self->m_bytesPerSecond + kBatchMarginNs;
        // The loop has a timer due no later than the buffer: with a timeout of 5 ms against 11.67
        // ms it sleeps 5 ms, looks once without waiting and returns so that the timer can run. A
        // negative timeout means no limit and never takes this path.
        const bool timeoutFirst = timeoutMs > 0 && std::int64_t(timeoutMs) * 1000000 <= sleepNs;
        if (timeoutFirst)
            sleepNs = std::int64_t(timeoutMs) * 1000000;
        const timespec pause{time_t(sleepNs / 1000000000), long(sleepNs % 1000000000)};
        // A wake-up of the loop arrives through one of the polled descriptors and does not cut
        // this sleep short, so a stop request is noticed when the sleep ends, up to about one
        // buffer and the margin later.
        nanosleep(&pause, nullptr);
        if (timeoutFirst)
            return poll(fds, count, 0);
        // Takes the time slept off the caller's limit: of 20 ms, after a sleep of 11.67 ms, 9 ms
        // are left. A negative limit is passed on as it is and waits until something comes.
        if (timeoutMs > 0)
            timeoutMs = std::max(0, timeoutMs - int(sleepNs / 1000000));
        return poll(fds, count, timeoutMs);
    }

    // Whatever the server sent is taken at once; each full buffer is one cycle. A hole in the
    // stream is silence.
    static void readable(pa_stream* stream, size_t, void* data)
    {
        auto* self = static_cast<DeviceStream*>(data);
        // The state is looked at again on each pass, because a cycle runs in between and the
        // stream calls need a ready stream.
        while (self->usable()) {
            const void* fragment = nullptr;
            size_t size = 0;
            if (pa_stream_peek(stream, &fragment, &size) < 0) {
                self->fail();
                return;
            }
            // Size 0 means nothing is queued, and then there is nothing to drop. A hole is
            // different: it has a size but a null fragment, and must be dropped like data.
            if (size == 0)
                return;
            // Fragments and buffers need not line up. With a 4096-byte buffer holding 3000 bytes,
            // a fragment of 2000 gives 1096 to complete it, one cycle runs, and the other 904
            // start the next buffer.
            for (size_t offset = 0; offset < size;) {
                const size_t take = std::min(size - offset, self->m_buffer.size() - self->m_filled);
                if (fragment)
                    memcpy(self->m_buffer.data() + self->m_filled, static_cast<const uint8_t*>(fragment) + offset, take);
                else
                    memset(self->m_buffer.data() + self->m_filled, 0, take);
                offset += take;
                self->m_filled += take;
                if (self->m_filled == self->m_buffer.size()) {
                    self->m_filled = 0;
                    // After a cycle has returned false the data is still taken off the stream, but
                    // no further cycle is run.
                    if (!self->m_stopped && !self->m_cycle(self->m_buffer.data()))
                        self->m_stopped = true;
                }
            }
            // The fragment belongs to the stream and is readable until this call, so it comes
            // after the whole fragment has been copied.
            pa_stream_drop(stream);
        }
    }

    // The server asks for at least one buffer at a time; each buffer played is one cycle.
    static void writable(pa_stream* stream, size_t, void* data)
    {
        auto* self = static_cast<DeviceStream*>(data);
        const size_t bytes = self->m_buffer.size();
        while (!self->m_stopped && self->usable()) {
            // The largest size_t value is the library's error result and has to be tested before
            // the comparison below, where it would pass for plenty of room.
            const size_t room = pa_stream_writable_size(stream);
            if (room == size_t(-1)) {
                self->fail();
                return;
            }
            // Less room than one buffer is left alone; the server asks again when it has more, and
            // a cycle is never split.
            if (room < bytes)
                return;
            // A false result leaves the buffer unplayed, so what a stopping device had prepared
            // does not reach the sink.
            if (!self->m_cycle(self->m_buffer.data())) {
                self->m_stopped = true;
                return;
            }
            // With no free callback given, the library copies the data, so the same buffer can be
            // filled again by the next cycle.
            if (pa_stream_write(stream, self->m_buffer.data(), bytes, nullptr, 0, PA_SEEK_RELATIVE) < 0) {
                self->fail();
                return;
            }
        }
    }

    pa_mainloop* m_loop = nullptr;
    pa_context* m_context = nullptr;
    pa_stream* m_stream = nullptr;
    Cycle m_cycle;
    std::function<void()> m_ended;
    std::vector<uint8_t> m_buffer;
    // Bytes gathered so far. It goes back to 0 as soon as the buffer is full, so between callbacks
    // it stays below the buffer size and batchedPoll has at least one byte to wait for.
    size_t m_filled = 0;
    // Starts at 1 so that it can be divided by even before open() has set it.
    std::int64_t m_bytesPerSecond = 1;
    bool m_opened = false;
    // Never cleared: a device that starts again after its thread began to close gets a new
    // DeviceStream.
    bool m_stopped = false;
    bool m_failed = false;
    std::string m_error;
};

// The calls arrive on client threads and on device threads, the server's answers on the main loop
// thread. Callbacks on the latter run with the main loop's lock held and then take m_mutex, so the
// main loop's lock must never be taken while m_mutex is held: the two threads would wait for each
// other.
class PulseAudioHal : public YqAudioHalBackend
{
public:
    PulseAudioHal();
    ~PulseAudioHal() override;

    bool hasProperty(AudioObjectID object, const AudioObjectPropertyAddress& address) override;
    OSStatus isPropertySettable(AudioObjectID object, const AudioObjectPropertyAddress& address, bool* settable) override;
    OSStatus getProperty(AudioObjectID object, const AudioObjectPropertyAddress& address, YqHalValue* value) override;
    OSStatus setProperty(AudioObjectID object, const AudioObjectPropertyAddress& address, const YqHalValue& value) override;
    AudioObjectID deviceForUID(const std::string& uid) override;
    // There is no plug-in object here, so every bundle ID is answered with the unknown object.
    AudioObjectID plugInForBundleID(const std::string&) override { return kAudioObjectUnknown; }
    OSStatus addPropertyListener(AudioObjectID object, const AudioObjectPropertyAddress& address,
                                 AudioObjectPropertyListenerProc proc, void* clientData) override;
    OSStatus removePropertyListener(AudioObjectID object, const AudioObjectPropertyAddress& address,
                                    AudioObjectPropertyListenerProc proc, void* clientData) override;
    OSStatus createIOProcID(AudioObjectID device, AudioDeviceIOProc proc, void* clientData, AudioDeviceIOProcID* id) override;
    OSStatus destroyIOProcID(AudioObjectID device, AudioDeviceIOProcID id) override;
    OSStatus startIOProc(AudioObjectID device, AudioDeviceIOProcID id) override;
    OSStatus stopIOProc(AudioObjectID device, AudioDeviceIOProcID id) override;
    void shutdown() override;

private:
    // Property answers, with m_mutex held; an unknown property gives kAudioHardwareUnknownPropertyError.
    OSStatus readLocked(AudioObjectID object, const AudioObjectPropertyAddress& address, YqHalValue* value, bool* settable);
    const Sink* sinkLocked(AudioObjectID id) const;
    DeviceIO& ioLocked(AudioObjectID id);
    /// The IO of @p device when it holds the IOProc @p id; null with the error otherwise.
    DeviceIO* ioOfLocked(AudioObjectID device, AudioDeviceIOProcID id, OSStatus* status);
    bool runOnMainloop(const std::function<pa_operation*()>& start);
    void refresh();
    // The sink list and the sink-input counts of one refresh are taken together: a listener told
    // that a sink runs reads the inputs of the same moment, never the count of the refresh before.
    void commitSnapshot(std::map<AudioObjectID, Sink> sinks, std::map<AudioObjectID, UInt32> counts);
    void commitSinksLocked(std::map<AudioObjectID, Sink> sinks);
    void commitInputsLocked(std::map<AudioObjectID, UInt32> counts);
    void commitDefault(const std::string& name);
    void connectionLost();
    void ioLoop(AudioObjectID id);
    /// One IO cycle of @p io over @p buffer, on the main loop thread; false once it stops.
    bool runCycle(DeviceIO& io, bool record, UInt32 frames, UInt32 channels, void* buffer, Float64* sampleTime,
                  std::vector<YqAudioIOProc>* procs);
    void joinEnded(DeviceIO& io, std::unique_lock<std::mutex>& lock);
    /// Calls from a cycle run on the device's own thread: they must not wait for it.
    static bool onDeviceThread(const DeviceIO& io) { return std::this_thread::get_id() == io.threadID; }
    /// Asks the device's thread to close its stream, waking its loop.
    void requestStopLocked(DeviceIO& io);

    static void contextState(pa_context* context, void* self);
    static void subscribed(pa_context*, pa_subscription_event_type_t, uint32_t, void* self);

    pa_threaded_mainloop* m_mainloop = nullptr;
    pa_context* m_context = nullptr;
    // Set once, after a successful connect, and not set again after it is cleared: a lost
    // connection stays lost for this object. Atomic because it is read under either lock.
    std::atomic<bool> m_connected{false};
    bool m_shutDown = false; // m_mutex
    std::atomic<bool> m_refreshQueued{false};

    std::mutex m_mutex;
    // Told when a device thread has ended, which is what joinEnded waits for.
    std::condition_variable m_ioChanged;
    // Told when a cycle ends: only those who wait for one listen, not the idle device threads.
    std::condition_variable m_cycleEnded;
    // Keyed by device ID, which is the sink index plus 2.
    std::map<AudioObjectID, Sink> m_sinks;
    std::string m_defaultSink;
    // Entries are added and not erased, and each is allocated by itself, so a DeviceIO reference
    // stays valid while m_mutex is released. The entry of a vanished sink stays too, which lets
    // its clients still stop and destroy their IOProcs.
    std::map<AudioObjectID, std::unique_ptr<DeviceIO>> m_io;
    YqHalListeners m_listeners;
    // Sinks gathered by a refresh still in flight (mainloop thread only).
    std::map<AudioObjectID, Sink> m_pendingSinks;
    std::map<AudioObjectID, UInt32> m_pendingInputs;
    bool m_pendingSinksComplete = false; // main loop thread only
};

// Connects and takes the first refresh before returning, so that the devices are known at once.
// When it cannot connect, the object stays usable but empty: no devices are listed and IOProcs are
// refused.
PulseAudioHal::PulseAudioHal()
{
    m_mainloop = pa_threaded_mainloop_new();
    if (!m_mainloop) {
        LogError("YqPulseAudioHal: no PulseAudio main loop");
        return;
    }
    pa_proplist* properties = pa_proplist_new();
    pa_proplist_sets(properties, PA_PROP_APPLICATION_NAME, "YqYav loopback");
    m_context = pa_context_new_with_proplist(pa_threaded_mainloop_get_api(m_mainloop), "YqYav loopback", properties);
    pa_proplist_free(properties);
    pa_context_set_state_callback(m_context, &PulseAudioHal::contextState, this);
    pa_context_set_subscribe_callback(m_context, &PulseAudioHal::subscribed, this);
    // Held from before the loop thread starts until the state is examined, so that a change cannot
    // be signalled between looking at the state and waiting for it. The wait itself releases the
    // lock.
    pa_threaded_mainloop_lock(m_mainloop);
    if (pa_context_connect(m_context, nullptr, PA_CONTEXT_NOFLAGS, nullptr) < 0 || pa_threaded_mainloop_start(m_mainloop) < 0) {
        LogError("YqPulseAudioHal: cannot connect to PulseAudio: %s", pa_strerror(pa_context_errno(m_context)));
        pa_threaded_mainloop_unlock(m_mainloop);
        return;
    }
    for (;;) {
        const pa_context_state_t state = pa_context_get_state(m_context);
        if (state == PA_CONTEXT_READY)
            break;
        if (!PA_CONTEXT_IS_GOOD(state)) {
            LogError("YqPulseAudioHal: cannot connect to PulseAudio: %s", pa_strerror(pa_context_errno(m_context)));
            pa_threaded_mainloop_unlock(m_mainloop);
            return;
        }
        pa_threaded_mainloop_wait(m_mainloop);
    }
    // Set after the connection is ready, as contextState treats a bad state as a loss only when
    // this was true; a failed connect is logged here instead.
    m_connected = true;
    // Subscribing comes before the first refresh: a change made between the two then brings an
    // event, where the other order could miss it.
    pa_operation* op = pa_context_subscribe(
        m_context, pa_subscription_mask_t(PA_SUBSCRIPTION_MASK_SINK | PA_SUBSCRIPTION_MASK_SINK_INPUT | PA_SUBSCRIPTION_MASK_SERVER),
        nullptr, nullptr);
    if (op)
        pa_operation_unref(op);
    pa_threaded_mainloop_unlock(m_mainloop);
    refresh();
}

// shutdown() has stopped the loop thread by the time the context is released, so no callback can
// run on the freed objects and the loop's lock is not needed here.
PulseAudioHal::~PulseAudioHal()
{
    shutdown();
    if (m_context) {
        pa_context_disconnect(m_context);
        pa_context_unref(m_context);
    }
    if (m_mainloop)
        pa_threaded_mainloop_free(m_mainloop);
}

// Ends the device threads first, then the listeners, then the main loop. A second call, such as
// the destructor's after an explicit one, finds the flag set and returns.
void PulseAudioHal::shutdown()
{
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (m_shutDown)
            return;
        m_shutDown = true;
        // No IO starts from here on; the running IO ends.
        m_connected = false;
        for (auto& entry : m_io) {
            for (auto& proc : entry.second->procs)
                proc->started = false;
            requestStopLocked(*entry.second);
        }
        m_ioChanged.notify_all();
        // joinEnded gives up the mutex while it waits. An entry added to the map meanwhile does
        // not disturb this iteration, and no new thread can start with m_connected cleared.
        for (auto& entry : m_io)
            joinEnded(*entry.second, lock);
    }
    // A listener still in its call may read properties: the lock is free meanwhile.
    m_listeners.stop();
    // Called without m_mutex, because stopping waits for the loop thread, which may be in a commit
    // that needs it.
    if (m_mainloop)
        pa_threaded_mainloop_stop(m_mainloop);
    std::lock_guard<std::mutex> lock(m_mutex);
    // Cleared last, when the loop thread can no longer commit a refresh into them.
    m_sinks.clear();
    m_defaultSink.clear();
}

void PulseAudioHal::contextState(pa_context* context, void* self)
{
    auto* hal = static_cast<PulseAudioHal*>(self);
    const pa_context_state_t state = pa_context_get_state(context);
    // The exchange lets one caller through, so a loss is handled once. shutdown() clears the flag
    // beforehand, and an orderly end is therefore not taken for a loss.
    if (!PA_CONTEXT_IS_GOOD(state) && hal->m_connected.exchange(false)) {
        LogError("YqPulseAudioHal: the connection to PulseAudio was lost: %s", pa_strerror(pa_context_errno(context)));
        hal->connectionLost();
    }
    // Wakes the constructor, refresh() and runOnMainloop(), which all look at the state again
    // after a wait.
    pa_threaded_mainloop_signal(hal->m_mainloop, 0);
}

void PulseAudioHal::subscribed(pa_context*, pa_subscription_event_type_t, uint32_t, void* self)
{
    // A burst of events asks for one refresh, queued on the main loop after them.
    auto* hal = static_cast<PulseAudioHal*>(self);
    // If a refresh is already queued it has not begun yet and will see this change as well.
    if (hal->m_refreshQueued.exchange(true))
        return;
    pa_mainloop_api* api = pa_threaded_mainloop_get_api(hal->m_mainloop);
    pa_mainloop_api_once(api, [](pa_mainloop_api*, void* data) {
        auto* target = static_cast<PulseAudioHal*>(data);
        // Cleared before the queries are sent, so that an event arriving while they are under way
        // queues another refresh.
        target->m_refreshQueued = false;
        target->refresh();
    }, hal);
}

// Starts the three introspection queries; each commits when its list ends. May run on the
// main loop thread (from the refresh callback) or outside it (first refresh, which waits).
void PulseAudioHal::refresh()
{
    // On the loop thread the lock is already held, and waiting there would block the very thread
    // that handles the answers. That path sends the queries and returns, and the commits come
    // later.
    const bool outside = !pa_threaded_mainloop_in_thread(m_mainloop);
    if (outside)
        pa_threaded_mainloop_lock(m_mainloop);
    if (!m_connected) {
        if (outside)
            pa_threaded_mainloop_unlock(m_mainloop);
        return;
    }
    pa_operation* sinks = pa_context_get_sink_info_list(
        m_context,
        [](pa_context*, const pa_sink_info* info, int eol, void* data) {
            auto* hal = static_cast<PulseAudioHal*>(data);
            if (eol) {
                // Committed with the inputs, whose list the server answers next.
                hal->m_pendingSinksComplete = true;
                pa_threaded_mainloop_signal(hal->m_mainloop, 0);
                return;
            }
            Sink sink;
            sink.name = info->name ? info->name : "";
            sink.channels = info->channel_map.channels;
            sink.rate = info->sample_spec.rate;
            // PA_VOLUME_NORM, 65536, is full volume: 32768 becomes 0.5, and an amplified 98304 is
            // capped to 1.0 since the scalar property ends at 1.
            for (uint8_t i = 0; i < info->volume.channels; ++i)
                sink.volumes.push_back(std::min(1.0f, Float32(info->volume.values[i]) / Float32(PA_VOLUME_NORM)));
            sink.muted = info->mute;
            sink.running = info->state == PA_SINK_RUNNING;
            // Microseconds to frames: 20000 at 48000 Hz gives 960. The product is formed in 64
            // bits, as 100000 times 48000 already exceeds 32.
            sink.latencyFrames = UInt32(uint64_t(info->latency) * sink.rate / 1000000u);
            hal->m_pendingSinks[info->index + kFirstDeviceID] = sink;
        },
        this);
    pa_operation* inputs = pa_context_get_sink_input_info_list(
        m_context,
        [](pa_context*, const pa_sink_input_info* info, int eol, void* data) {
            auto* hal = static_cast<PulseAudioHal*>(data);
            if (eol) {
                hal->commitSnapshot(std::move(hal->m_pendingSinks), std::move(hal->m_pendingInputs));
                // A moved-from map has no promised content, so both are emptied explicitly before
                // the next refresh gathers into them.
                hal->m_pendingSinks.clear();
                hal->m_pendingInputs.clear();
                hal->m_pendingSinksComplete = false;
                pa_threaded_mainloop_signal(hal->m_mainloop, 0);
                return;
            }
            // Counts one input for its sink. A sink without inputs gets no entry here, which
            // commitInputsLocked reads as 0.
            ++hal->m_pendingInputs[info->sink + kFirstDeviceID];
        },
        this);
    pa_operation* server = pa_context_get_server_info(
        m_context,
        [](pa_context*, const pa_server_info* info, void* data) {
            auto* hal = static_cast<PulseAudioHal*>(data);
            hal->commitDefault(info && info->default_sink_name ? info->default_sink_name : "");
            pa_threaded_mainloop_signal(hal->m_mainloop, 0);
        },
        this);
    if (outside) {
        // Waits for the answers so that the caller finds the new state stored. The connection is
        // part of the condition, so a loss ends the wait too.
        for (pa_operation* op : {sinks, inputs, server})
            while (op && pa_operation_get_state(op) == PA_OPERATION_RUNNING && m_connected)
                pa_threaded_mainloop_wait(m_mainloop);
    }
    // Gives up our reference and nothing more: an operation still running goes on and calls its
    // callback, which is how the path on the loop thread gets its results.
    for (pa_operation* op : {sinks, inputs, server})
        if (op)
            pa_operation_unref(op);
    if (outside)
        pa_threaded_mainloop_unlock(m_mainloop);
}

// Both commits happen in one hold of the mutex, so a listener reading a property waits until sinks
// and counts are in place. Without a finished sink list the counts are applied to the sinks
// already known.
void PulseAudioHal::commitSnapshot(std::map<AudioObjectID, Sink> sinks, std::map<AudioObjectID, UInt32> counts)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_pendingSinksComplete)
        commitSinksLocked(std::move(sinks));
    commitInputsLocked(std::move(counts));
}

// Compares the new sinks with the stored ones, posts what changed, then replaces the map. It must
// run before commitInputsLocked, which works on the map left here.
void PulseAudioHal::commitSinksLocked(std::map<AudioObjectID, Sink> sinks)
{
    bool listChanged = sinks.size() != m_sinks.size();
    for (auto& entry : sinks) {
        auto old = m_sinks.find(entry.first);
        if (old == m_sinks.end()) {
            listChanged = true;
            // A new sink starts at no inputs, so if something already plays into it,
            // commitInputsLocked sees a change from 0 and posts it.
            entry.second.inputs = 0;
            continue;
        }
        // Keeps the old count as the value commitInputsLocked compares with; taking 0 here would
        // announce a start at every refresh.
        entry.second.inputs = old->second.inputs;
        if (old->second.running != entry.second.running)
            m_listeners.post(entry.first, YqGlobalAddress(kAudioDevicePropertyDeviceIsRunning));
        // A change of any channel posts one notification, for element 0.
        if (old->second.volumes != entry.second.volumes)
            m_listeners.post(entry.first, {kAudioDevicePropertyVolumeScalar, kAudioObjectPropertyScopeOutput, 0});
        if (old->second.muted != entry.second.muted)
            m_listeners.post(entry.first, {kAudioDevicePropertyMute, kAudioObjectPropertyScopeOutput, 0});
    }
    // The opposite comparison finds the sinks that went. Both directions are needed: one sink gone
    // and another come leaves the size the same.
    for (auto& entry : m_sinks)
        if (!sinks.count(entry.first)) {
            listChanged = true;
            m_listeners.post(entry.first, YqGlobalAddress(kAudioDevicePropertyDeviceIsAlive));
        }
    m_sinks = std::move(sinks);
    if (listChanged)
        m_listeners.post(kAudioObjectSystemObject, YqGlobalAddress(kAudioHardwarePropertyDevices));
}

void PulseAudioHal::commitInputsLocked(std::map<AudioObjectID, UInt32> counts)
{
    for (auto& entry : m_sinks) {
        const UInt32 now = counts.count(entry.first) ? counts[entry.first] : 0;
        // Only crossing zero matters: from 0 to 1 or from 1 to 0 inputs is posted, from 1 to 2 is
        // not.
        if ((now > 0) != (entry.second.inputs > 0) && isYavLoopName(entry.second.name))
            m_listeners.post(entry.first, YqGlobalAddress(kRunningElsewhere));
        entry.second.inputs = now;
    }
}

// The server has one default sink, which stands for both the output and the alert-sound default,
// so a change is posted for both. An empty name means no default.
void PulseAudioHal::commitDefault(const std::string& name)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (name == m_defaultSink)
        return;
    m_defaultSink = name;
    m_listeners.post(kAudioObjectSystemObject, YqGlobalAddress(kAudioHardwarePropertyDefaultOutputDevice));
    m_listeners.post(kAudioObjectSystemObject, YqGlobalAddress(kAudioHardwarePropertyDefaultSystemOutputDevice));
}

// Runs on the main loop thread with m_connected already false. The sinks are announced before the
// map is emptied, as their IDs are needed for the posts.
void PulseAudioHal::connectionLost()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (auto& entry : m_sinks) {
        m_listeners.post(entry.first, YqGlobalAddress(kAudioDevicePropertyDeviceIsAlive));
        m_listeners.post(entry.first, YqGlobalAddress(kAudioDevicePropertyDeviceIsRunning));
        if (isYavLoopName(entry.second.name))
            m_listeners.post(entry.first, YqGlobalAddress(kRunningElsewhere));
    }
    m_sinks.clear();
    m_defaultSink.clear();
    m_listeners.post(kAudioObjectSystemObject, YqGlobalAddress(kAudioHardwarePropertyDevices));
    // Device threads sit on connections of their own and would not notice this loss by themselves;
    // once woken they see m_connected and end.
    for (auto& entry : m_io)
        if (entry.second->loop)
            pa_mainloop_wakeup(entry.second->loop);
    m_ioChanged.notify_all();
}

const Sink* PulseAudioHal::sinkLocked(AudioObjectID id) const
{
    auto it = m_sinks.find(id);
    return it == m_sinks.end() ? nullptr : &it->second;
}

// Creates the entry at first use, even for a property read, so callers check beforehand that the
// device exists.
DeviceIO& PulseAudioHal::ioLocked(AudioObjectID id)
{
    std::unique_ptr<DeviceIO>& io = m_io[id];
    if (!io) {
        io = std::make_unique<DeviceIO>();
        io->id = id;
    }
    return *io;
}

// The one place that decides which properties exist, which can be set and what they hold, so that
// the existence, settable, read and write calls agree. Either result pointer may be null. After a
// lost connection there are no sinks, and every device ID gives the bad-object error.
OSStatus PulseAudioHal::readLocked(AudioObjectID object, const AudioObjectPropertyAddress& address, YqHalValue* value,
                                   bool* settable)
{
    bool writable = false;
    YqHalValue result;
    const AudioObjectPropertySelector selector = address.mSelector;
    if (object == kAudioObjectSystemObject) {
        if (selector == kAudioObjectPropertyClass) {
            result = UInt32(kAudioSystemObjectClassID);
        } else if (selector == kAudioHardwarePropertyDevices) {
            std::vector<AudioObjectID> ids;
            for (auto& entry : m_sinks)
                ids.push_back(entry.first);
            result = ids;
        } else if (selector == kAudioHardwarePropertyDefaultOutputDevice
                   || selector == kAudioHardwarePropertyDefaultSystemOutputDevice) {
            // Stays 0, the unknown object, when the default name matches none of the stored sinks.
            UInt32 id = 0;
            for (auto& entry : m_sinks)
                if (entry.second.name == m_defaultSink)
                    id = entry.first;
            result = id;
            writable = true;
        } else {
            return kAudioHardwareUnknownPropertyError;
        }
    } else {
        const Sink* sink = sinkLocked(object);
        if (!sink)
            return kAudioHardwareBadObjectError;
        DeviceIO& io = ioLocked(object);
        const bool yavLoop = isYavLoopName(sink->name);
        const bool input = address.mScope == kAudioObjectPropertyScopeInput;
        // The input side is the sink's monitor, so it has the sink's own channel count; other
        // devices have 0 input channels, which gives an empty stream configuration and no input
        // format.
        const UInt32 channels = input ? (yavLoop ? sink->channels : 0) : sink->channels;
        const Float64 rate = io.rate > 0 ? io.rate : Float64(sink->rate);
        if (selector == kAudioObjectPropertyClass) {
            result = UInt32(kAudioDeviceClassID);
        } else if (selector == kAudioDevicePropertyDeviceUID) {
            result = sink->name;
        } else if (selector == kAudioDevicePropertyDeviceIsAlive) {
            result = UInt32(m_connected ? 1 : 0);
        } else if (selector == kAudioDevicePropertyDeviceIsRunning) {
            result = UInt32(sink->running);
        } else if (selector == kAudioDevicePropertyIsHidden) {
            result = UInt32(0);
        } else if (selector == kAudioDevicePropertyDeviceCanBeDefaultDevice) {
            result = UInt32(!input && channels > 0);
        } else if (selector == kAudioDevicePropertyLatency) {
            result = input ? UInt32(0) : sink->latencyFrames;
        } else if (selector == kAudioDevicePropertyNominalSampleRate) {
            result = rate;
            writable = true;
        } else if (selector == kAudioDevicePropertyBufferFrameSize) {
            result = io.bufferFrames;
            writable = true;
        } else if (selector == kAudioDevicePropertyStreamConfiguration) {
            // All channels are interleaved in one buffer, so a stereo sink gives {2} and a side
            // without channels an empty list.
            result = channels ? std::vector<UInt32>{channels} : std::vector<UInt32>();
        } else if (selector == kAudioStreamPropertyVirtualFormat) {
            if (!channels)
                return kAudioHardwareUnknownPropertyError;
            AudioStreamBasicDescription format;
            format.mSampleRate = rate;
            format.mChannelsPerFrame = channels;
            format.mBytesPerFrame = channels * UInt32(sizeof(float));
            result = format;
        } else if (selector == kAudioDevicePropertyVolumeScalar && !input) {
            // Element 0 is the whole device and 1 to n are its channels: with two volumes,
            // elements 0, 1 and 2 exist and 3 does not.
            if (address.mElement > sink->volumes.size() || sink->volumes.empty())
                return kAudioHardwareUnknownPropertyError;
            if (address.mElement == 0) {
                // The device's level is that of its loudest channel: 0.4 and 0.8 read as 0.8.
                Float32 top = 0;
                for (Float32 volume : sink->volumes)
                    top = std::max(top, volume);
                result = top;
            } else {
                result = sink->volumes[address.mElement - 1];
            }
            writable = true;
        } else if (selector == kAudioDevicePropertyMute && !input && address.mElement == 0) {
            result = UInt32(sink->muted);
            writable = true;
        } else if (selector == kRunningElsewhere && yavLoop) {
            result = UInt32(sink->inputs > 0);
        } else if (selector == kEnabledControls && yavLoop && !input) {
            result = io.enabledControls;
            writable = true;
        } else {
            return kAudioHardwareUnknownPropertyError;
        }
    }
    if (value)
        *value = result;
    if (settable)
        *settable = writable;
    return kAudioHardwareNoError;
}

bool PulseAudioHal::hasProperty(AudioObjectID object, const AudioObjectPropertyAddress& address)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return readLocked(object, address, nullptr, nullptr) == kAudioHardwareNoError;
}

OSStatus PulseAudioHal::isPropertySettable(AudioObjectID object, const AudioObjectPropertyAddress& address, bool* settable)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return readLocked(object, address, nullptr, settable);
}

OSStatus PulseAudioHal::getProperty(AudioObjectID object, const AudioObjectPropertyAddress& address, YqHalValue* value)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return readLocked(object, address, value, nullptr);
}

// Runs one server operation and waits for it; false when it failed or the server is gone.
bool PulseAudioHal::runOnMainloop(const std::function<pa_operation*()>& start)
{
    // On the loop thread the wait below could never end, because that thread would have to deliver
    // the answer it waits for.
    if (!m_mainloop || pa_threaded_mainloop_in_thread(m_mainloop))
        return false;
    pa_threaded_mainloop_lock(m_mainloop);
    // The callback runs with the loop's lock held, as calls on the shared context need it.
    pa_operation* op = m_connected ? start() : nullptr;
    while (op && pa_operation_get_state(op) == PA_OPERATION_RUNNING && m_connected)
        pa_threaded_mainloop_wait(m_mainloop);
    const bool done = op && pa_operation_get_state(op) == PA_OPERATION_DONE;
    if (op)
        pa_operation_unref(op);
    pa_threaded_mainloop_unlock(m_mainloop);
    return done;
}

// Reading the property first settles, in this order, whether it exists, whether it can be set and
// what type it has. Settings the server does not know are stored here; the others are sent with
// m_mutex released.
OSStatus PulseAudioHal::setProperty(AudioObjectID object, const AudioObjectPropertyAddress& address, const YqHalValue& value)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    YqHalValue current;
    bool settable = false;
    const OSStatus status = readLocked(object, address, &current, &settable);
    if (status != kAudioHardwareNoError)
        return status;
    if (!settable)
        return kAudioHardwareIllegalOperationError;
    // The variant must hold the same alternative as the current value, which is what lets the
    // std::get calls below succeed without throwing.
    if (current.index() != value.index())
        return kAudioHardwareBadPropertySizeError;
    const AudioObjectPropertySelector selector = address.mSelector;
    // Ends the wait in runOnMainloop when the server has answered; the data it is given is the
    // main loop itself.
    auto signal = [](pa_context*, int, void* data) { pa_threaded_mainloop_signal(static_cast<pa_threaded_mainloop*>(data), 0); };
    if (object == kAudioObjectSystemObject) {
        // The alert-sound default follows the default sink: setting it on its own does nothing.
        if (selector == kAudioHardwarePropertyDefaultSystemOutputDevice)
            return kAudioHardwareNoError;
        const Sink* sink = sinkLocked(std::get<UInt32>(value));
        if (!sink)
            return kAudioHardwareBadDeviceError;
        // Copied because a commit may replace the stored sinks as soon as the mutex is released.
        const std::string name = sink->name;
        lock.unlock();
        if (!runOnMainloop([&] { return pa_context_set_default_sink(m_context, name.c_str(), signal, m_mainloop); }))
            return kAudioHardwareUnspecifiedError;
        // Waits for the new state, so that a read following this call finds it and the listeners
        // are told by the commits.
        refresh();
        return kAudioHardwareNoError;
    }
    DeviceIO& io = ioLocked(object);
    if (selector == kAudioDevicePropertyNominalSampleRate) {
        const Float64 rate = std::get<Float64>(value);
        if (rate <= 0 || rate > PA_RATE_MAX)
            return kAudioHardwareIllegalOperationError;
        // Kept for the next start of the device's IO, whose stream is opened at this rate; the
        // server converts between it and the sink's rate.
        io.rate = rate;
        return kAudioHardwareNoError;
    }
    if (selector == kAudioDevicePropertyBufferFrameSize) {
        const UInt32 frames = std::get<UInt32>(value);
        if (frames == 0 || frames > 65536)
            return kAudioHardwareIllegalOperationError;
        io.bufferFrames = frames;
        return kAudioHardwareNoError;
    }
    if (selector == kEnabledControls) {
        io.enabledControls = std::get<std::vector<bool>>(value);
        // Posted here because the server knows nothing of this setting, so no refresh would ever
        // find it changed.
        m_listeners.post(object, address);
        return kAudioHardwareNoError;
    }
    // A copy, for use after the unlock. The sink exists, as readLocked found it in this same hold
    // of the mutex.
    const Sink sink = *sinkLocked(object);
    // Undoes the offset of the device IDs: device 5 is sink index 3.
    const uint32_t index = object - kFirstDeviceID;
    lock.unlock();
    bool done = false;
    if (selector == kAudioDevicePropertyVolumeScalar) {
        const Float32 scalar = std::clamp(std::get<Float32>(value), 0.0f, 1.0f);
        pa_cvolume volume;
        pa_cvolume_init(&volume);
        volume.channels = uint8_t(std::max<size_t>(1, sink.volumes.size()));
        for (uint8_t i = 0; i < volume.channels; ++i) {
            // The server takes the volumes of all channels together, so the untouched ones are
            // sent again as last seen. With 0.4 and 0.8, setting element 2 to 0.5 sends 0.4 and
            // 0.5; setting element 0 to 0.5 sends 0.5 for both.
            const Float32 target = (address.mElement == 0 || address.mElement == UInt32(i) + 1) ? scalar : sink.volumes[i];
            volume.values[i] = pa_volume_t(target * PA_VOLUME_NORM);
        }
        done = runOnMainloop([&] { return pa_context_set_sink_volume_by_index(m_context, index, &volume, signal, m_mainloop); });
    } else if (selector == kAudioDevicePropertyMute) {
        const int mute = std::get<UInt32>(value) ? 1 : 0;
        done = runOnMainloop([&] { return pa_context_set_sink_mute_by_index(m_context, index, mute, signal, m_mainloop); });
    }
    if (!done)
        return kAudioHardwareUnspecifiedError;
    refresh();
    return kAudioHardwareNoError;
}

// The sink's name serves as the UID, matching what the UID property returns.
AudioObjectID PulseAudioHal::deviceForUID(const std::string& uid)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (auto& entry : m_sinks)
        if (entry.second.name == uid)
            return entry.first;
    return kAudioObjectUnknown;
}

OSStatus PulseAudioHal::addPropertyListener(AudioObjectID object, const AudioObjectPropertyAddress& address,
                                            AudioObjectPropertyListenerProc proc, void* clientData)
{
    m_listeners.add(object, address, proc, clientData);
    return kAudioHardwareNoError;
}

OSStatus PulseAudioHal::removePropertyListener(AudioObjectID object, const AudioObjectPropertyAddress& address,
                                               AudioObjectPropertyListenerProc proc, void* clientData)
{
    return m_listeners.remove(object, address, proc, clientData) ? kAudioHardwareNoError
                                                                 : kAudioHardwareIllegalOperationError;
}

OSStatus PulseAudioHal::createIOProcID(AudioObjectID device, AudioDeviceIOProc proc, void* clientData, AudioDeviceIOProcID* id)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!sinkLocked(device) || !m_connected)
        return kAudioHardwareBadDeviceError;
    // Allocated by itself so that its address, which is the ID handed out, stays the same when the
    // vector grows or other entries are erased.
    auto handle = std::make_unique<YqAudioIOProc>();
    handle->device = device;
    handle->proc = proc;
    handle->clientData = clientData;
    *id = handle.get();
    ioLocked(device).procs.push_back(std::move(handle));
    return kAudioHardwareNoError;
}

// Waits until the device's thread has closed its stream, and joins it. Expects a stop to be under
// way, since it asks for none itself. The mutex is released meanwhile, and on the device's own
// thread it returns at once, because a thread cannot join itself.
void PulseAudioHal::joinEnded(DeviceIO& io, std::unique_lock<std::mutex>& lock)
{
    if (!io.thread.joinable() || onDeviceThread(io))
        return;
    m_ioChanged.wait(lock, [&] { return io.threadEnded; });
    std::thread ended = std::move(io.thread);
    lock.unlock();
    ended.join();
    lock.lock();
}

// Looks in m_io and not among the sinks, so the IOProcs of a device that has vanished can still be
// stopped and destroyed.
DeviceIO* PulseAudioHal::ioOfLocked(AudioObjectID device, AudioDeviceIOProcID id, OSStatus* status)
{
    auto found = m_io.find(device);
    if (found == m_io.end()) {
        *status = kAudioHardwareBadDeviceError;
        return nullptr;
    }
    if (yqFindIOProc(found->second->procs, id) == found->second->procs.end()) {
        *status = kAudioHardwareIllegalOperationError;
        return nullptr;
    }
    return found->second.get();
}

OSStatus PulseAudioHal::destroyIOProcID(AudioObjectID device, AudioDeviceIOProcID id)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    OSStatus status = kAudioHardwareNoError;
    DeviceIO* found = ioOfLocked(device, id, &status);
    if (!found)
        return status;
    DeviceIO& io = *found;
    (*yqFindIOProc(io.procs, id))->started = false;
    // A running cycle works on copies of the IOProcs and would still call this one with its client
    // data, which the caller may free after this returns. From within a cycle the wait would be
    // for itself, so it is left out.
    if (!onDeviceThread(io))
        m_cycleEnded.wait(lock, [&] { return !io.inCycle; });
    // Looked up again, because the wait released the mutex and other entries may have been added
    // or erased since.
    io.procs.erase(yqFindIOProc(io.procs, id));
    if (!yqAnyIOProcStarted(io.procs)) {
        requestStopLocked(io);
        m_ioChanged.notify_all();
        joinEnded(io, lock);
    }
    return kAudioHardwareNoError;
}

OSStatus PulseAudioHal::startIOProc(AudioObjectID device, AudioDeviceIOProcID id)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    if (!sinkLocked(device) || !m_connected)
        return kAudioHardwareBadDeviceError;
    DeviceIO& io = ioLocked(device);
    auto it = yqFindIOProc(io.procs, id);
    if (it == io.procs.end())
        return kAudioHardwareIllegalOperationError;
    (*it)->started = true;
    // A running thread needs nothing more: it gathers the started IOProcs anew for each cycle and
    // so takes this one along in the next.
    if (io.thread.joinable() && !io.threadEnded && !io.stopRequested)
        return kAudioHardwareNoError;
    if (io.thread.joinable() && onDeviceThread(io)) {
        // Started again from a cycle: the stream stays when its thread has not begun closing it.
        if (io.closing)
            return kAudioHardwareUnspecifiedError;
        io.stopRequested = false;
        return kAudioHardwareNoError;
    }
    // A thread still closing its stream must be gone before its flags are reset, or it would take
    // the new start for its own and never end.
    joinEnded(io, lock);
    io.stopRequested = false;
    io.threadEnded = false;
    io.closing = false;
    io.streamEnded = false;
    // The new thread first needs m_mutex and so begins its work after this call has released it.
    // The call does not wait for the stream: a failure to open is logged by the thread and not
    // returned here.
    io.thread = std::thread([this, device] { ioLoop(device); });
    return kAudioHardwareNoError;
}

// The loop pointer is non-null just while the stream exists. ioLoop clears it under the same mutex
// before destroying the stream, so the wake-up cannot reach a freed loop.
void PulseAudioHal::requestStopLocked(DeviceIO& io)
{
    io.stopRequested = true;
    if (io.loop)
        pa_mainloop_wakeup(io.loop);
    m_ioChanged.notify_all();
}

OSStatus PulseAudioHal::stopIOProc(AudioObjectID device, AudioDeviceIOProcID id)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    OSStatus status = kAudioHardwareNoError;
    DeviceIO* found = ioOfLocked(device, id, &status);
    if (!found)
        return status;
    DeviceIO& io = *found;
    (*yqFindIOProc(io.procs, id))->started = false;
    if (!yqAnyIOProcStarted(io.procs))
        requestStopLocked(io);
    m_ioChanged.notify_all();
    // Once this returns to another thread, no cycle is still calling the IOProc. If none is left
    // started, it also waits until the stream is closed. Called from a cycle, it returns at once
    // and the thread ends by itself afterwards.
    if (!onDeviceThread(io)) {
        m_cycleEnded.wait(lock, [&] { return !io.inCycle; });
        if (io.stopRequested)
            joinEnded(io, lock);
    }
    return kAudioHardwareNoError;
}

// The body of a device's thread. It copies the format under the mutex, opens the stream, runs its
// loop until a stop, a failure or a lost connection, and closes the stream before it reports its
// end.
void PulseAudioHal::ioLoop(AudioObjectID id)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    DeviceIO& io = *m_io[id];
    io.threadID = std::this_thread::get_id();
    const Sink* sink = sinkLocked(id);
    std::string name = sink ? sink->name : std::string();
    const bool record = sink && isYavLoopName(sink->name);
    const UInt32 channels = sink ? sink->channels : 0;
    // Fixed for the life of this thread, together with the channels and frames; a set rate goes
    // before the sink's own.
    const UInt32 rate = UInt32(io.rate > 0 ? io.rate : (sink ? sink->rate : 0));
    const UInt32 frames = io.bufferFrames;
    // To be called with the mutex held and as the last act of the thread, since joinEnded joins as
    // soon as it sees threadEnded.
    auto finish = [&] {
        io.threadEnded = true;
        io.inCycle = false;
        m_ioChanged.notify_all();
        m_cycleEnded.notify_all();
    };
    if (!sink || channels == 0 || rate == 0 || frames == 0) {
        LogError("YqPulseAudioHal: device %u has no usable format", id);
        finish();
        return;
    }
    lock.unlock();

    pa_sample_spec spec;
    spec.format = PA_SAMPLE_FLOAT32LE;
    spec.channels = uint8_t(channels);
    spec.rate = rate;
    // Size of one cycle: 512 frames of 2 channels make 4096 bytes, and the playback target length
    // is then 12288.
    const uint32_t bytes = frames * channels * uint32_t(sizeof(float));
    pa_buffer_attr attributes;
    attributes.maxlength = uint32_t(-1);
    // Three buffers in all: the server then runs the sink at half a buffer's latency, not at its
    // shortest (which wakes its thread every half millisecond).
    attributes.tlength = record ? uint32_t(-1) : bytes * 3;
    // Playback begins once one buffer has been written, without waiting for the full target
    // length.
    attributes.prebuf = record ? uint32_t(-1) : bytes;
    // One buffer is the smallest request, which matches writable(), where less room than that is
    // ignored.
    attributes.minreq = record ? uint32_t(-1) : bytes;
    attributes.fragsize = record ? bytes : uint32_t(-1);
    // PulseAudio names the record source of a sink by adding this ending to the sink's name.
    const std::string device = record ? name + ".monitor" : name;

    // Used by the cycles on this thread only.
    Float64 sampleTime = 0;
    std::vector<YqAudioIOProc> procs;
    // The list is reused by every cycle, so up to four IOProcs are gathered without allocating on
    // the audio thread.
    procs.reserve(4);
    auto stream = std::make_unique<DeviceStream>();
    lock.lock();
    // Stored under the mutex, as requestStopLocked() and connectionLost() read it from other
    // threads.
    io.loop = stream->loop();
    lock.unlock();
    const bool opened = stream->open(
        record, device, spec, attributes, bytes,
        [&, record, frames, channels](void* buffer) {
            return runCycle(io, record, frames, channels, buffer, &sampleTime, &procs);
        },
        [&] {
            // Reached from stream callbacks inside iterate(), which runs without the mutex, so
            // taking it here cannot block on this same thread.
            std::lock_guard<std::mutex> ended(m_mutex);
            io.streamEnded = true;
        });
    if (!opened)
        LogError("YqPulseAudioHal: cannot open %s: %s", device.c_str(), stream->errorText().c_str());

    bool failed = false;
    for (;;) {
        lock.lock();
        // Leaves the loop with the mutex held, as does the break below, because the lines after
        // the loop change shared fields.
        if (!opened || io.stopRequested || io.streamEnded || !m_connected)
            break;
        lock.unlock();
        if (!stream->iterate()) {
            lock.lock();
            io.streamEnded = true;
            break;
        }
    }
    // Set in the same hold of the mutex as the decision to stop, so that startIOProc can tell a
    // stop that may still be withdrawn from one already being carried out.
    io.closing = true;
    io.loop = nullptr;
    // An end that was asked for, or that comes with the loss of the main connection, is expected
    // and not logged as a stream failure.
    failed = opened && io.streamEnded && !io.stopRequested && m_connected;
    lock.unlock();
    if (failed)
        LogError("YqPulseAudioHal: the stream on %s failed: %s", device.c_str(), stream->errorText().c_str());
    // Destroyed without the mutex, as disconnecting takes time, and before finish(), so whoever
    // waited for the thread knows that the stream is closed.
    stream.reset();
    lock.lock();
    finish();
}

// Gathers the started IOProcs under the mutex, then calls them without it on one side's buffer, so
// that an IOProc may itself call back into this object.
bool PulseAudioHal::runCycle(DeviceIO& io, bool record, UInt32 frames, UInt32 channels, void* buffer,
                             Float64* sampleTime, std::vector<YqAudioIOProc>* procs)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    if (io.stopRequested || !m_connected)
        return false;
    procs->clear();
    for (const auto& proc : io.procs)
        if (proc->started)
            procs->push_back(*proc);
    // Set in the same hold of the mutex as the copying: a concurrent stop either clears the
    // started flag before the copy or sees inCycle and waits.
    io.inCycle = true;
    lock.unlock();
    const UInt32 bytes = frames * channels * UInt32(sizeof(float));
    // Starts from silence, so what no IOProc writes is played as silence and not as the previous
    // cycle's sound.
    if (!record)
        memset(buffer, 0, bytes);
    AudioTimeStamp time;
    // Counted in frames from 0 at each start of the thread: 0, 512, 1024 with 512-frame buffers.
    // The one stamp is passed as the current, the input and the output time.
    time.mSampleTime = *sampleTime;
    time.mHostTime = mach_absolute_time();
    AudioBufferList inputList;
    // Exactly one side has a buffer: the input when recording a monitor, the output when playing.
    // The other list has a count of 0 and a null data pointer.
    inputList.mNumberBuffers = record ? 1 : 0;
    inputList.mBuffers[0] = {channels, record ? bytes : 0, record ? buffer : nullptr};
    AudioBufferList outputList;
    outputList.mNumberBuffers = record ? 0 : 1;
    outputList.mBuffers[0] = {channels, record ? 0 : bytes, record ? nullptr : buffer};
    for (YqAudioIOProc& proc : *procs)
        proc.proc(io.id, &time, &inputList, &time, &outputList, &time, proc.clientData);
    *sampleTime += frames;
    lock.lock();
    io.inCycle = false;
    // Frees the callers of stopIOProc and destroyIOProcID who waited for this cycle to end.
    m_cycleEnded.notify_all();
    return true;
}

} // namespace

std::shared_ptr<YqAudioHalBackend> yqCreatePulseAudioHal()
{
    // Returns an object even when the server could not be reached; it then lists no devices.
    return std::make_shared<PulseAudioHal>();
}
