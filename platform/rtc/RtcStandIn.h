#pragma once
// Test control of the stand-in real-time engine: scripts its devices and results, injects any
// event callback on the engine's callback thread and reads back every call and parameter text.
// The engine itself (IAgoraRtcEngine.h) produces test frames and sound on its own threads;
// nothing is captured from or sent to real devices or the network.
#include "IAgoraRtcEngine.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <thread>

class YQRTCENGINE_EXPORT RtcStandIn
{
public:
    enum class DeviceKind { Playback, Recording, Camera };
    struct Device {
        QString name;
        QString id;
    };

    // Back to the start state: default devices, volumes 128, no scripted results, empty logs.
    static void reset();

    // Every engine call as "name(arguments)", in call order (parameters included).
    static QStringList calls();
    // Every private parameter write as "kind key=value" ("setObject", "setBool", "setInt",
    // "setString", "setNumber") or "setParameters text". A setParameters text must be a JSON
    // object; its local-video keys ("rtc.video.capture", "che.video.local.capture",
    // "che.video.local.render", "che.video.local.send") come all four with one boolean, which
    // switches the capture, else the call fails with -ERR_INVALID_ARGUMENT.
    static QStringList parameters();
    static void clearLog();
    static int countCalls(const QString& prefix);

    static void setDevices(DeviceKind kind, const QList<Device>& devices);
    static QList<Device> devices(DeviceKind kind);
    static void setCurrentDevice(DeviceKind kind, const QString& id);
    static QString currentDevice(DeviceKind kind);
    // Virtual device volumes, 0 to 255 (playback and recording only).
    static void setDeviceVolume(DeviceKind kind, int volume);
    static int deviceVolume(DeviceKind kind);
    static bool deviceMute(DeviceKind kind);
    // A failing read of the entry at this index (-1: none).
    static void setFailingDeviceIndex(DeviceKind kind, int index);

    // The code the named call returns from now on ("initialize", "joinChannel",
    // "setPlaybackDevice", "setObject:<key>", "setBool:<key>", ...). Default 0.
    static void setResult(const QString& call, int code);
    // Value returned by the parameter interface's getInt for the key.
    static void setIntParameter(const QString& key, int value);
    static void setInterfaceAvailable(agora::rtc::INTERFACE_ID_TYPE iid, bool available);
    static void setVersion(const QString& version, int build);
    static void setAudioMixingDuration(int durationMs);

    // joinChannel answers with onJoinChannelSuccess and leaveChannel with onLeaveChannel
    // (on the callback thread). On by default.
    static void setAutoEvents(bool on);
    // Runs `callback` with the event handler of the current engine on its callback thread.
    static void post(std::function<void(agora::rtc::IRtcEngineEventHandler&)> callback);
    // Waits until every posted callback has run (bounded: false after timeoutMs).
    static bool flush(int timeoutMs = 2000);
    static std::thread::id callbackThreadId();

    // Frames: the capture size and rate follow the encoder configuration unless set here.
    static void setCaptureFormat(int width, int height, int framesPerSecond);
    // A remote user whose frames the render thread delivers at about 15 fps. Adding and
    // removing one raises the engine's user and remote-stream events on the callback thread.
    static void addRemoteUser(agora::rtc::uid_t uid, int width, int height);
    static void removeRemoteUser(agora::rtc::uid_t uid);
    static long capturedFrames();
    static long renderedFrames(agora::rtc::uid_t uid);
    static long audioBlocks();
    // The sound file the engine plays now (a speaker test, a file as playout; empty when none
    // or when the file is no 16-bit PCM WAV file), and the samples of sound played since reset.
    static QString playingSound();
    static long soundSamplesPlayed();

    // Engines created and not yet released.
    static int liveEngines();
};
