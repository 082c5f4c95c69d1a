#pragma once
// A faithful fake of the audio hardware layer for tests: devices of any channels and controls,
// the YavLoop driver's virtual instances and plug-in object, listeners on a notification
// thread, an IO thread per device at its buffer cadence (or stepped by the test), another
// application playing into a virtual instance, and every call of the code under test recorded.
#include "YqAudioHal.h"
#include "YqHalListeners.h"

#include <atomic>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class YqFakeAudioHal : public YqAudioHalBackend, public std::enable_shared_from_this<YqFakeAudioHal>
{
public:
    static constexpr const char* kDriverBundleID = "com.yqyav.YavLoopDriver";

    struct DeviceSpec
    {
        std::string uid;
        UInt32 outputChannels = 2;
        UInt32 inputChannels = 0;
        Float64 sampleRate = 48000;
        UInt32 bufferFrames = 512;
        bool canBeDefault = true;
        bool hidden = false;
        UInt32 latency = 0;
        bool masterVolume = true;
        Float32 volume = 1.0f;
        bool masterMute = true;
        bool muted = false;
        /// Whether the device lists the driver's custom properties ('runo', 'bgct').
        bool yavLoop = false;
    };

    /// One IO cycle's output as the device played it.
    struct Cycle
    {
        Float64 sampleTime = 0;
        std::vector<float> samples;
    };

    YqFakeAudioHal();
    ~YqFakeAudioHal() override;

    /// Installs a new fake as the process's layer (and uninstalls it when the result goes).
    static std::shared_ptr<YqFakeAudioHal> install();

    AudioObjectID addDevice(const DeviceSpec& spec);
    /// The driver's main and UI-sounds instances (2 in, 2 out) and, with @p plugIn, its plug-in
    /// object; the null device is listed while the plug-in's 'nuld' is on.
    void addYavLoopDriver(bool plugIn = true, bool uiSounds = true);
    /// The device vanishes: not alive, out of the list, its IO stops, its properties fail.
    void removeDevice(AudioObjectID device);

    void defineProperty(AudioObjectID object, const AudioObjectPropertyAddress& address, YqHalValue value,
                        bool settable = true);
    void undefineProperty(AudioObjectID object, const AudioObjectPropertyAddress& address);
    /// Reads of the property fail with @p status (0 to clear).
    void failProperty(AudioObjectID object, const AudioObjectPropertyAddress& address, OSStatus status);
    /// The value as the fake holds it (no call recorded).
    YqHalValue value(AudioObjectID object, const AudioObjectPropertyAddress& address);

    /// Another application plays into @p device: its 'runo' turns true and its IO runs, the
    /// input side giving generator(frame, channel) at the device's sample times.
    void startOtherClient(AudioObjectID device, std::function<float(int64_t, UInt32)> generator);
    void stopOtherClient(AudioObjectID device);
    void reportOverload(AudioObjectID device);

    /// Manual IO: devices run cycles only through stepIO.
    void setManualIO(bool manual);
    /// Runs @p cycles IO cycles of a running device on its IO thread and waits for them.
    void stepIO(AudioObjectID device, int cycles = 1);
    /// A stalled device stops calling its IOProcs (their stop requests then go unheard).
    void stallIO(AudioObjectID device, bool stalled);
    void setNextSampleTime(AudioObjectID device, Float64 sampleTime);
    std::vector<Cycle> output(AudioObjectID device);
    void clearOutput(AudioObjectID device);
    int startedIOProcs(AudioObjectID device);
    int ioProcCount(AudioObjectID device);
    int listenerCount(AudioObjectID object);

    /// Calls made by the code under test, e.g. "set 1 dOut 3", "start 3", "addListener 3 goin".
    std::vector<std::string> calls();
    void clearCalls();
    /// Runs @p hook with the text of every recorded call and of every property read ("get 3 uid "),
    /// on the caller's thread before the fake acts and with no lock of the fake held: a test makes
    /// a device go or fail in the middle of an operation. Null removes it.
    void setCallHook(std::function<void(const std::string&)> hook);
    /// Waits until every queued notification was delivered.
    bool waitForNotifications(int timeoutMs = 5000);

    bool hasProperty(AudioObjectID object, const AudioObjectPropertyAddress& address) override;
    OSStatus isPropertySettable(AudioObjectID object, const AudioObjectPropertyAddress& address, bool* settable) override;
    OSStatus getProperty(AudioObjectID object, const AudioObjectPropertyAddress& address, YqHalValue* value) override;
    OSStatus setProperty(AudioObjectID object, const AudioObjectPropertyAddress& address, const YqHalValue& value) override;
    AudioObjectID deviceForUID(const std::string& uid) override;
    AudioObjectID plugInForBundleID(const std::string& bundleID) override;
    OSStatus addPropertyListener(AudioObjectID object, const AudioObjectPropertyAddress& address,
                                 AudioObjectPropertyListenerProc proc, void* clientData) override;
    OSStatus removePropertyListener(AudioObjectID object, const AudioObjectPropertyAddress& address,
                                    AudioObjectPropertyListenerProc proc, void* clientData) override;
    OSStatus createIOProcID(AudioObjectID device, AudioDeviceIOProc proc, void* clientData, AudioDeviceIOProcID* id) override;
    OSStatus destroyIOProcID(AudioObjectID device, AudioDeviceIOProcID id) override;
    OSStatus startIOProc(AudioObjectID device, AudioDeviceIOProcID id) override;
    OSStatus stopIOProc(AudioObjectID device, AudioDeviceIOProcID id) override;

private:
    struct Property
    {
        YqHalValue value;
        bool settable = true;
        OSStatus failure = 0;
    };
    struct Object;

    Object* find(AudioObjectID object);
    Property* findProperty(Object& object, const AudioObjectPropertyAddress& address);
    /// Channels of the scope's first stream; 0 when it has none.
    UInt32 firstStreamChannels(Object& device, AudioObjectPropertyScope scope);
    void notifyLocked(AudioObjectID object, AudioObjectPropertySelector selector,
                      AudioObjectPropertyScope scope = kAudioObjectPropertyScopeGlobal,
                      AudioObjectPropertyElement element = kAudioObjectPropertyElementMaster);
    void updateRunningLocked(Object& device);
    void setOtherClient(AudioObjectID device, std::function<float(int64_t, UInt32)> generator);
    void updateDeviceListLocked();
    void record(std::string call);
    void runHook(const std::string& call);
    void ioLoop(AudioObjectID device);
    void runCycle(std::unique_lock<std::mutex>& lock, Object& device);

    std::mutex m_mutex;
    std::map<AudioObjectID, std::unique_ptr<Object>> m_objects;
    AudioObjectID m_nextID = 2;
    YqHalListeners m_listeners;
    bool m_manualIO = false;
    std::vector<std::string> m_calls;
    std::function<void(const std::string&)> m_hook;
    std::atomic<bool> m_hasHook{false};
    std::mutex m_callsMutex;
};
