#pragma once
// A teacher's machine on the fake audio layer: the YavLoop driver (main and UI-sounds instances,
// the null device and, unless told otherwise, its plug-in object), real output devices the test
// adds, the dispatch clock, and readers of what the loopback changes (volumes, mutes, enabled
// controls, defaults, the null-device switch).
#include "CAHALAudioSystemObject.h"
#include "YqDispatch.h"
#include "YqFakeAudioHal.h"

#include <QElapsedTimer>
#include <QThread>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class YqLoopbackMachine
{
public:
    struct Options
    {
        bool driver = true;
        bool plugIn = true;
        bool uiSounds = true;
    };

    YqLoopbackMachine() : YqLoopbackMachine(Options()) {}
    explicit YqLoopbackMachine(Options options) : hal(YqFakeAudioHal::install())
    {
        if (!options.driver)
            return;
        hal->addYavLoopDriver(options.plugIn, options.uiSounds);
        main = hal->deviceForUID("YLPDevice");
        ui = hal->deviceForUID("YLPDevice_UISounds");
        nullDevice = idOfUID("YLPNullDevice");
        plugIn = hal->plugInForBundleID(YqFakeAudioHal::kDriverBundleID);
    }
    ~YqLoopbackMachine()
    {
        hal->setCallHook(nullptr);
        YqDispatch::setManualClock(false);
        YqDispatch::waitIdle(10000);
        YqAudioHal::setBackend(nullptr);
    }
    YqLoopbackMachine(const YqLoopbackMachine&) = delete;
    YqLoopbackMachine& operator=(const YqLoopbackMachine&) = delete;

    /// Stereo speakers with a settable volume and mute; @p change adjusts the spec.
    AudioObjectID addSpeakers(const std::string& uid,
                              const std::function<void(YqFakeAudioHal::DeviceSpec&)>& change = nullptr)
    {
        YqFakeAudioHal::DeviceSpec spec;
        spec.uid = uid;
        if (change)
            change(spec);
        return hal->addDevice(spec);
    }

    /// Any object with this UID, listed or not (0 when none).
    AudioObjectID idOfUID(const std::string& uid)
    {
        for (AudioObjectID id = 2; id < 128; ++id) {
            const YqHalValue value = hal->value(id, YqGlobalAddress(kAudioDevicePropertyDeviceUID));
            if (const std::string* text = std::get_if<std::string>(&value); text && *text == uid)
                return id;
        }
        return kAudioObjectUnknown;
    }

    static AudioObjectPropertyAddress output(AudioObjectPropertySelector selector, UInt32 element = 0)
    {
        return {selector, kAudioObjectPropertyScopeOutput, element};
    }
    float volume(AudioObjectID device, UInt32 element = 0)
    {
        const YqHalValue value = hal->value(device, output(kAudioDevicePropertyVolumeScalar, element));
        return std::holds_alternative<Float32>(value) ? std::get<Float32>(value) : -1.0f;
    }
    int muted(AudioObjectID device)
    {
        const YqHalValue value = hal->value(device, output(kAudioDevicePropertyMute));
        return std::holds_alternative<UInt32>(value) ? int(std::get<UInt32>(value)) : -1;
    }
    /// The user (or the system's controls) changes a device's volume or mute.
    void setVolume(AudioObjectID device, float volume)
    {
        hal->defineProperty(device, output(kAudioDevicePropertyVolumeScalar), volume);
    }
    void setMuted(AudioObjectID device, bool muted)
    {
        hal->defineProperty(device, output(kAudioDevicePropertyMute), UInt32(muted));
    }
    /// The main instance's enabled-controls array ('bgct'): volume, mute.
    std::vector<bool> enabledControls()
    {
        const YqHalValue value = hal->value(main, output(YqFourCC("bgct")));
        return std::holds_alternative<std::vector<bool>>(value) ? std::get<std::vector<bool>>(value) : std::vector<bool>();
    }
    void setEnabledControls(std::vector<bool> controls) { hal->defineProperty(main, output(YqFourCC("bgct")), controls); }
    int nullDeviceOn()
    {
        const YqHalValue value = hal->value(plugIn, YqGlobalAddress(YqFourCC("nuld")));
        return std::holds_alternative<UInt32>(value) ? int(std::get<UInt32>(value)) : -1;
    }
    AudioObjectID defaultOutput() { return CAHALAudioSystemObject().GetDefaultAudioDevice(false, false); }
    AudioObjectID alertOutput() { return CAHALAudioSystemObject().GetDefaultAudioDevice(false, true); }
    /// The user picks the default output (and, unless told apart, the alert device).
    void setDefaults(AudioObjectID output, AudioObjectID alert = kAudioObjectUnknown)
    {
        hal->defineProperty(kAudioObjectSystemObject, YqGlobalAddress(kAudioHardwarePropertyDefaultOutputDevice),
                            UInt32(output));
        hal->defineProperty(kAudioObjectSystemObject, YqGlobalAddress(kAudioHardwarePropertyDefaultSystemOutputDevice),
                            UInt32(alert ? alert : output));
    }
    /// Recorded calls that start with @p prefix.
    int countCalls(const std::string& prefix)
    {
        int count = 0;
        for (const std::string& call : hal->calls())
            if (call.compare(0, prefix.size(), prefix) == 0)
                ++count;
        return count;
    }

    /// Until notifications and dispatched work (not what lies ahead on the clock) are all done.
    bool settle()
    {
        for (int round = 0; round < 4; ++round)
            if (!hal->waitForNotifications(5000) || !YqDispatch::waitIdle(10000))
                return false;
        return true;
    }
    /// Lets what is under way finish, moves the manual dispatch clock on and lets what fell due
    /// run (work that falls due schedules its own next step from the time it ran).
    bool advanceMs(int64_t ms)
    {
        if (!settle())
            return false;
        YqDispatch::advance(ms * NSEC_PER_MSEC);
        return settle();
    }

    static bool waitFor(const std::function<bool()>& condition, int timeoutMs = 5000)
    {
        QElapsedTimer timer;
        timer.start();
        while (!condition()) {
            if (timer.elapsed() > timeoutMs)
                return false;
            QThread::msleep(2);
        }
        return true;
    }

    std::shared_ptr<YqFakeAudioHal> hal;
    AudioObjectID main = kAudioObjectUnknown;
    AudioObjectID ui = kAudioObjectUnknown;
    AudioObjectID nullDevice = kAudioObjectUnknown;
    AudioObjectID plugIn = kAudioObjectUnknown;
};
