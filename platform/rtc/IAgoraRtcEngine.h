/*
 * Declares the interface through which calling code drives a real-time audio and video engine and
 * hears back from it. Requests go down as plain virtual calls that return an int, while outcomes
 * arrive later on engine threads through the event handler given at initialize() or the frame
 * observers given to the media engine. The device managers, the private parameters and the media
 * engine are separate objects fetched by id from the engine. Engine, managers and listings end
 * through release(), since their destructors are protected.
 */
#pragma once
// The real-time engine as the real-time library uses it: the engine, its event callbacks, its
// device managers, its private parameters and its media engine. Implemented here by the
// stand-in engine (CStandInRtcEngine.cpp); no real media leaves the machine.
#include "RtcMediaFrames.h"
#include "yqrtcengine_global.h"

#include <cstdint>

namespace agora {
namespace rtc {

typedef unsigned int uid_t;
typedef void* view_t;

// Sizes the buffers for device names as well as ids, and the channel id in VideoCanvas. With the
// closing zero counted, 511 characters fit.
enum { MAX_DEVICE_ID_LENGTH = 512 };

// Selects what queryInterface() hands out. The result comes back as void*, so the id and the
// pointer type it is read through have to agree; the compiler can't check that.
enum INTERFACE_ID_TYPE {
    AGORA_IID_AUDIO_DEVICE_MANAGER = 1,
    AGORA_IID_VIDEO_DEVICE_MANAGER = 2,
    AGORA_IID_RTC_ENGINE_PARAMETER = 3,
    AGORA_IID_MEDIA_ENGINE = 4,
};

enum CHANNEL_PROFILE_TYPE { CHANNEL_PROFILE_COMMUNICATION = 0, CHANNEL_PROFILE_LIVE_BROADCASTING = 1 };
// Starts at 1, unlike the profiles above, so a zeroed value is neither role.
enum CLIENT_ROLE_TYPE { CLIENT_ROLE_BROADCASTER = 1, CLIENT_ROLE_AUDIENCE = 2 };

// Codes the engine returns.
enum ERROR_CODE_TYPE {
    // The codes are positive here, but a failing call hands back the negated value:
    // setParameters() reports ERR_INVALID_ARGUMENT as -2. Compare against the negated constant.
    ERR_OK = 0,
    ERR_FAILED = 1,
    ERR_INVALID_ARGUMENT = 2,
    ERR_NOT_READY = 3,
    ERR_NOT_SUPPORTED = 4,
    ERR_REFUSED = 5,
    ERR_NOT_INITIALIZED = 7,
    ERR_INVALID_APP_ID = 101,
};

struct VideoDimensions {
    int width = 0;
    int height = 0;
};

// The default dimensions are 0 by 0, so a caller has to fill them in. Capture size and rate follow
// this configuration unless the test control sets its own format.
struct VideoEncoderConfiguration {
    VideoDimensions dimensions;
    int frameRate = 15;
    int minFrameRate = -1;
    int bitrate = 0;
    int minBitrate = -1;
    int orientationMode = 0;
    int degradationPreference = 0;
    int mirrorMode = 0; // 0 auto, 1 enabled, 2 disabled
};

struct CameraCapturerConfiguration {
    int preference = 0;
};

struct LastmileProbeConfig {
    bool probeUplink = false;
    bool probeDownlink = false;
    unsigned int expectedUplinkBitrate = 0;
    unsigned int expectedDownlinkBitrate = 0;
};

struct EchoTestConfiguration {
    view_t view = nullptr;
    bool enableVideo = false;
    // Both texts are plain pointers that the struct doesn't own; they have to stay valid at least
    // until startEchoTest() returns.
    const char* token = nullptr;
    const char* channelId = nullptr;
};

struct VideoCanvas {
    view_t view = nullptr;
    int renderMode = 1;
    // Held inside the struct, not pointed to, so copying a canvas copies the text. Zero filled by
    // default, which reads as an empty string.
    char channelId[MAX_DEVICE_ID_LENGTH] = {};
    uid_t uid = 0;
    void* priv = nullptr;
};

struct Rectangle {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// Holds edges, where Rectangle holds a corner and a size. The area x 10, y 20, width 100, height
// 50 becomes top 20, left 10, bottom 70, right 110. Top comes before left, which matters for brace
// initialization.
struct Rect {
    int top = 0;
    int left = 0;
    int bottom = 0;
    int right = 0;
};

struct AudioVolumeInfo {
    uid_t uid = 0; // 0: the own user
    unsigned int volume = 0; // 0 to 255
};

struct RtcStats {
    unsigned int duration = 0;
    unsigned int rxKBitRate = 0;
    unsigned int txKBitRate = 0;
    unsigned short lastmileDelay = 0;
    double cpuAppUsage = 0;
    double cpuTotalUsage = 0;
};

struct LastmileProbeOneWayResult {
    unsigned int packetLossRate = 0;
    unsigned int jitter = 0;
    unsigned int availableBandwidth = 0;
};

struct LastmileProbeResult {
    int state = 0;
    LastmileProbeOneWayResult uplinkReport;
    LastmileProbeOneWayResult downlinkReport;
    unsigned int rtt = 0;
};

// Engine events. Called on the engine's callback thread; every callback has an empty default.
class IRtcEngineEventHandler {
public:
    virtual ~IRtcEngineEventHandler() = default;
    // Because these callbacks have empty bodies, an override whose parameters differ slightly
    // still compiles and is simply never called. Mark overrides with override so that the compiler
    // catches it.
    virtual void onJoinChannelSuccess(const char* /*channel*/, uid_t /*uid*/, int /*elapsed*/) {}
    virtual void onRejoinChannelSuccess(const char* /*channel*/, uid_t /*uid*/, int /*elapsed*/) {}
    virtual void onLeaveChannel(const RtcStats& /*stats*/) {}
    virtual void onError(int /*err*/, const char* /*msg*/) {}
    virtual void onWarning(int /*warn*/, const char* /*msg*/) {}
    virtual void onConnectionStateChanged(int /*state*/, int /*reason*/) {}
    virtual void onLocalAudioStateChanged(int /*state*/, int /*error*/) {}
    virtual void onLocalVideoStateChanged(int /*state*/, int /*error*/) {}
    virtual void onRemoteAudioStateChanged(uid_t /*uid*/, int /*state*/, int /*reason*/, int /*elapsed*/) {}
    virtual void onRemoteVideoStateChanged(uid_t /*uid*/, int /*state*/, int /*reason*/, int /*elapsed*/) {}
    virtual void onNetworkTypeChanged(int /*type*/) {}
    // The speakers pointer is an array whose length is speakerNumber; read no entry beyond that
    // count.
    virtual void onAudioVolumeIndication(const AudioVolumeInfo* /*speakers*/, unsigned int /*speakerNumber*/,
                                         int /*totalVolume*/)
    {
    }
    virtual void onLastmileQuality(int /*quality*/) {}
    virtual void onNetworkQuality(uid_t /*uid*/, int /*txQuality*/, int /*rxQuality*/) {}
    virtual void onAudioDeviceStateChanged(const char* /*deviceId*/, int /*deviceType*/, int /*deviceState*/) {}
    virtual void onVideoDeviceStateChanged(const char* /*deviceId*/, int /*deviceType*/, int /*deviceState*/) {}
    virtual void onUserJoined(uid_t /*uid*/, int /*elapsed*/) {}
    virtual void onUserOffline(uid_t /*uid*/, int /*reason*/) {}
    virtual void onUserMuteVideo(uid_t /*uid*/, bool /*muted*/) {}
    virtual void onFirstLocalAudioFrame(int /*elapsed*/) {}
    virtual void onFirstLocalVideoFrame(int /*width*/, int /*height*/, int /*elapsed*/) {}
    virtual void onRtcStats(const RtcStats& /*stats*/) {}
    virtual void onLastmileProbeResult(const LastmileProbeResult& /*result*/) {}
    virtual void onAudioMixingStateChanged(int /*state*/, int /*errorCode*/) {}
};

struct RtcEngineContext {
    // A raw pointer that the context doesn't own. The handler is called from the callback thread,
    // so it has to outlive the time in which the engine can still raise events.
    IRtcEngineEventHandler* eventHandler = nullptr;
    const char* appId = nullptr;
    void* context = nullptr;
};

// A listing of devices; released by its holder after one walk.
class IAudioDeviceCollection {
public:
    virtual int getCount() = 0;
    // Fills two caller buffers of MAX_DEVICE_ID_LENGTH bytes each. The array sizes in the
    // signature decay to pointers, so a smaller buffer compiles and can be overrun. A read can
    // fail for a single index, so check the result for each entry.
    virtual int getDevice(int index, char deviceName[MAX_DEVICE_ID_LENGTH], char deviceId[MAX_DEVICE_ID_LENGTH]) = 0;
    virtual void release() = 0;

protected:
    // Protected, so that delete through the interface doesn't compile and release() remains the
    // way to end a listing.
    virtual ~IAudioDeviceCollection() = default;
};

// Same shape as the audio listing but an unrelated type, so code walking both needs a template or
// two loops.
class IVideoDeviceCollection {
public:
    virtual int getCount() = 0;
    virtual int getDevice(int index, char deviceName[MAX_DEVICE_ID_LENGTH], char deviceId[MAX_DEVICE_ID_LENGTH]) = 0;
    virtual void release() = 0;

protected:
    virtual ~IVideoDeviceCollection() = default;
};

class IAudioDeviceManager {
public:
    virtual IAudioDeviceCollection* enumeratePlaybackDevices() = 0;
    virtual IAudioDeviceCollection* enumerateRecordingDevices() = 0;
    virtual int setPlaybackDevice(const char deviceId[MAX_DEVICE_ID_LENGTH]) = 0;
    virtual int getPlaybackDevice(char deviceId[MAX_DEVICE_ID_LENGTH]) = 0;
    // Takes the id first and the name second, the reverse of getDevice() in the listings. Both are
    // char pointers, so swapped arguments compile without notice.
    virtual int getPlaybackDeviceInfo(char deviceId[MAX_DEVICE_ID_LENGTH], char deviceName[MAX_DEVICE_ID_LENGTH]) = 0;
    virtual int setPlaybackDeviceVolume(int volume) = 0; // 0 to 255
    virtual int getPlaybackDeviceVolume(int* volume) = 0;
    virtual int setPlaybackDeviceMute(bool mute) = 0;
    virtual int getPlaybackDeviceMute(bool* mute) = 0;
    virtual int setRecordingDevice(const char deviceId[MAX_DEVICE_ID_LENGTH]) = 0;
    virtual int getRecordingDevice(char deviceId[MAX_DEVICE_ID_LENGTH]) = 0;
    virtual int getRecordingDeviceInfo(char deviceId[MAX_DEVICE_ID_LENGTH], char deviceName[MAX_DEVICE_ID_LENGTH]) = 0;
    // Uses the same 0 to 255 scale as the playback volume.
    virtual int setRecordingDeviceVolume(int volume) = 0;
    virtual int getRecordingDeviceVolume(int* volume) = 0;
    virtual int setRecordingDeviceMute(bool mute) = 0;
    virtual int getRecordingDeviceMute(bool* mute) = 0;
    virtual int startPlaybackDeviceTest(const char* testAudioFilePath) = 0;
    virtual int stopPlaybackDeviceTest() = 0;
    virtual int startRecordingDeviceTest(int indicationInterval) = 0;
    virtual int stopRecordingDeviceTest() = 0;
    virtual void release() = 0;

protected:
    virtual ~IAudioDeviceManager() = default;
};

class IVideoDeviceManager {
public:
    virtual IVideoDeviceCollection* enumerateVideoDevices() = 0;
    virtual int setDevice(const char deviceId[MAX_DEVICE_ID_LENGTH]) = 0;
    virtual int getDevice(char deviceId[MAX_DEVICE_ID_LENGTH]) = 0;
    virtual int startDeviceTest(view_t hwnd) = 0;
    virtual int stopDeviceTest() = 0;
    virtual void release() = 0;

protected:
    virtual ~IVideoDeviceManager() = default;
};

// Private engine options that have no call of their own.
class IRtcEngineParameter {
public:
    virtual int setBool(const char* key, bool value) = 0;
    virtual int setInt(const char* key, int value) = 0;
    virtual int setNumber(const char* key, double value) = 0;
    virtual int setString(const char* key, const char* value) = 0;
    virtual int setObject(const char* key, const char* value) = 0;
    // The value comes back through the reference; the returned int is the status and not the
    // setting.
    virtual int getInt(const char* key, int& value) = 0;
    // Takes one JSON object carrying its own keys, where the setters above take a single key and
    // value.
    virtual int setParameters(const char* parameters) = 0;
    virtual void release() = 0;

protected:
    virtual ~IRtcEngineParameter() = default;
};

class IRtcEngine {
public:
    virtual int initialize(const RtcEngineContext& context) = 0;
    // Stops the engine's threads and frees it; the pointer is gone afterwards.
    virtual void release(bool sync = false) = 0;
    // Writes the interface to the address in inter. What it yields has its own release(), separate
    // from the engine's.
    virtual int queryInterface(INTERFACE_ID_TYPE iid, void** inter) = 0;
    virtual const char* getVersion(int* build) = 0;

    virtual int setChannelProfile(CHANNEL_PROFILE_TYPE profile) = 0;
    virtual int setClientRole(CLIENT_ROLE_TYPE role) = 0;
    virtual int enableVideo() = 0;
    virtual int enableLocalVideo(bool enabled) = 0;
    virtual int setVideoEncoderConfiguration(const VideoEncoderConfiguration& config) = 0;
    virtual int setCameraCapturerConfiguration(const CameraCapturerConfiguration& config) = 0;
    virtual int setDefaultMuteAllRemoteAudioStreams(bool mute) = 0;
    virtual int setDefaultMuteAllRemoteVideoStreams(bool mute) = 0;
    virtual int muteRemoteAudioStream(uid_t uid, bool mute) = 0;
    virtual int muteRemoteVideoStream(uid_t uid, bool mute) = 0;
    // The return value covers only the request. Success is reported later by
    // onJoinChannelSuccess() on the callback thread, so don't treat the channel as joined when
    // this returns.
    virtual int joinChannel(const char* token, const char* channelId, const char* info, uid_t uid) = 0;
    virtual int leaveChannel() = 0;
    virtual int setMixedAudioFrameParameters(int sampleRate, int samplesPerCall) = 0;
    virtual int enableLastmileTest() = 0;
    virtual int disableLastmileTest() = 0;
    virtual int startLastmileProbeTest(const LastmileProbeConfig& config) = 0;
    virtual int stopLastmileProbeTest() = 0;
    virtual int startEchoTest(const EchoTestConfiguration& config) = 0;
    virtual int stopEchoTest() = 0;
    virtual int setupLocalVideo(const VideoCanvas& canvas) = 0;
    virtual int setupRemoteVideo(const VideoCanvas& canvas) = 0;
    virtual int startScreenCapture(int windowId, int captureFreq, const Rect* rect, int bitrate) = 0;
    virtual int stopScreenCapture() = 0;
    virtual int adjustPlaybackSignalVolume(int volume) = 0;
    // Returns the length in milliseconds in the same int that other calls use for a status.
    virtual int getAudioMixingDuration(const char* filePath) = 0;

protected:
    virtual ~IRtcEngine() = default;
};

} // namespace rtc

namespace media {

class IMediaEngine {
public:
    // Observers are called on capture, render and audio threads, not on the event callback thread.
    // They have to stay alive while registered, and state they share with other code needs its own
    // locking.
    virtual int registerVideoFrameObserver(IVideoFrameObserver* observer) = 0;
    virtual int registerAudioFrameObserver(IAudioFrameObserver* observer) = 0;
    virtual void release() = 0;

protected:
    virtual ~IMediaEngine() = default;
};

} // namespace media
} // namespace agora

// Creates an engine; initialize() it before use and release() it at the end.
YQRTCENGINE_EXPORT agora::rtc::IRtcEngine* createAgoraRtcEngine();
