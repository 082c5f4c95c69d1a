#pragma once

#include "yqyavobs_global.h"

#include <obs.hpp>

#include <atomic>
#include <functional>
#include <string>

class OBSBasic;
struct config_data;
typedef struct config_data config_t;

// Output states for outside readers; stored by the engine signal callbacks.
YQYAVOBS_EXPORT extern std::atomic<bool> streaming_active;
YQYAVOBS_EXPORT extern std::atomic<bool> recording_active;
YQYAVOBS_EXPORT extern std::atomic<bool> recording_paused;
YQYAVOBS_EXPORT extern std::atomic<bool> replaybuf_active;
YQYAVOBS_EXPORT extern std::atomic<bool> virtualcam_active;

// The main object's output handler: owns the engine's stream and record outputs and encoders.
// One mode each (simple, advanced); the main object holds exactly one at a time. Every
// operation runs on the main object's thread; the engine's signal callbacks (engine threads)
// only store the flags and post queued calls to the main object.
struct YQYAVOBS_EXPORT BasicOutputHandler {
    OBSOutput recordingOutput;
    OBSOutput streamingOutput;
    OBSOutput replayBufferOutput;
    OBSOutput virtualCam;
    std::atomic<bool> isStreaming{false};
    std::atomic<bool> isRecording{false};
    std::atomic<bool> isDelayActive{false};
    std::atomic<bool> isReplayBufferActive{false};
    std::atomic<bool> isVirtualCamActive{false};
    OBSBasic *owner = nullptr;
    std::string streamOutputType;

    enum Connection {
        RecordStart,
        RecordStop,
        ReplayStart,
        ReplayStop,
        StreamStart,
        StreamStop,
        VirtualCamStart,
        VirtualCamStop,
        StreamDelayStarting,
        StreamStopping,
        RecordStopping,
        ReplayStopping,
        ReplaySaved,
        ConnectionCount
    };
    OBSSignal connections[ConnectionCount];

    explicit BasicOutputHandler(OBSBasic *main) : owner(main) {}
    virtual ~BasicOutputHandler();

    virtual bool SetupStreaming(obs_service_t *service) = 0;
    virtual bool StartStreaming(obs_service_t *service) = 0;
    virtual bool StartRecording(std::string fixedPath) = 0;
    virtual bool StartReplayBuffer() { return false; }
    virtual bool StartVirtualCam() { return false; }
    // Both modes stop and query their two outputs alike.
    virtual void StopStreaming(bool force = false);
    virtual void StopRecording(bool force = false);
    virtual void StopReplayBuffer(bool force = false) { (void)force; }
    virtual void StopVirtualCam() {}
    virtual bool StreamingActive() const;
    virtual bool RecordingActive() const;
    virtual bool ReplayBufferActive() const { return false; }
    virtual bool VirtualCamActive() const { return false; }
    virtual void Update() = 0;
    virtual void SetupOutputs() = 0;

    // Whether any output runs, by the flags the engine's signals set.
    bool anyActive() const
    {
        return isStreaming || isRecording || isDelayActive || isReplayBufferActive
            || isVirtualCamActive;
    }
    bool Active() const
    {
        return StreamingActive() || RecordingActive() || ReplayBufferActive() || VirtualCamActive()
            || anyActive();
    }

protected:
    config_t *Config() const;
    // The recording output's start, stop and stopping signals.
    void ConnectRecordingSignals();
    // A stream output of this type (made when the type differs from the current one), with
    // its signals connected; false when the engine makes none.
    bool EnsureStreamOutput(const char *type, const char *name);
    // Network, delay and reconnect settings, then the start; false with the warning logged.
    bool StartStreamOutput(obs_service_t *service);
    void StopOutput(obs_output_t *output, bool force);
};

// What the stream output's reconnect and delay settings come to.
struct StreamRetrySettings {
    int maxRetries = 0;
    int retryDelay = 0;
    int delaySec = 0;
    uint32_t delayFlags = 0;
};
YQYAVOBS_EXPORT StreamRetrySettings ReadStreamRetrySettings(config_t *config);

// The stream output type for a service: its own, or RTMP, or MPEG-TS for a URL that isn't RTMP.
YQYAVOBS_EXPORT const char *StreamOutputTypeFor(const char *serviceOutputType, const char *url);

// Recording CRF: the base value lowered for small outputs (and the low-CPU preset).
YQYAVOBS_EXPORT int CalcCRFFor(int crf, int cx, int cy, bool lowCpuX264);

// A track number (1 to 6) read from the profile; values outside fall back to 1.
YQYAVOBS_EXPORT int ReadTrackNumber(config_t *config, const char *section, const char *key);
// The six-bit track mask the advanced recording takes for its format.
YQYAVOBS_EXPORT int AdvancedRecordingTracks(config_t *config, bool flv);

YQYAVOBS_EXPORT bool CreateAACEncoder(OBSEncoder &encoder, std::string &id, int bitrate,
                                      const char *name, size_t mixer);
YQYAVOBS_EXPORT bool EncoderAvailable(const char *id);
YQYAVOBS_EXPORT const char *FindAudioEncoderFromCodec(const char *codec);
YQYAVOBS_EXPORT std::string GetRecordingFilename(config_t *config, const char *path,
                                                 const char *ext, bool noSpace, bool overwrite,
                                                 const char *format, bool ffmpeg);
// The file muxer's settings for a recording into `path`: the profile's, and for an MP4 or MOV
// file the fragmenting that writes it as it is made (readable up to its last fragment however
// the recording ends), which wins over the profile's movflags.
YQYAVOBS_EXPORT std::string RecordingMuxerSettings(const char *profileSettings, const std::string &path);

struct YQYAVOBS_EXPORT SimpleOutput : BasicOutputHandler {
    OBSEncoder streamAudioEncoder;
    OBSEncoder streamVideoEncoder;
    OBSEncoder recordAudioEncoder;
    OBSEncoder archiveAudioEncoder;
    OBSEncoder recordVideoEncoder;
    std::string recordAudioEncoderId;
    std::string streamAudioEncoderId;
    std::string archiveAudioEncoderId;
    std::string recordEncoderChoice;
    std::string recordQuality;
    bool usesRecordingPreset = false;
    bool recordsViaFfmpeg = false;
    bool lowCpuX264 = false;

    explicit SimpleOutput(OBSBasic *main);

    int GetAudioBitrate() const;
    int CalcCRF(int crf) const;
    void LoadRecordingPreset();
    void UpdateRecordingSettings();
    void UpdateRecording();
    bool ConfigureRecording(bool replayBuffer, const std::string &fixedPath);

    bool SetupStreaming(obs_service_t *service) override;
    bool StartStreaming(obs_service_t *service) override;
    bool StartRecording(std::string fixedPath) override;
    void Update() override;
    void SetupOutputs() override;

private:
    OBSData StreamVideoSettings() const;
    OBSData StreamAudioSettings() const;
};

struct YQYAVOBS_EXPORT AdvancedOutput : BasicOutputHandler {
    OBSEncoder streamAudioEncoder;
    OBSEncoder archiveAudioEncoder;
    OBSEncoder trackEncoders[6];
    OBSEncoder streamVideoEncoder;
    OBSEncoder recordVideoEncoder;
    bool ffmpegMode = false;
    bool ffmpegToFile = false;
    bool sharesStreamEncoder = false;
    bool bitrateRateControl = false;
    std::string trackEncoderIds[6];

    explicit AdvancedOutput(OBSBasic *main);

    int GetAudioBitrate(size_t track) const;
    void UpdateStreamSettings();
    void UpdateRecordingSettings();
    void UpdateAudioSettings();
    void SetupStreamOutput();
    void SetupRecording();
    void SetupFFmpeg();

    bool SetupStreaming(obs_service_t *service) override;
    bool StartStreaming(obs_service_t *service) override;
    bool StartRecording(std::string fixedPath) override;
    void Update() override;
    void SetupOutputs() override;

private:
    OBSData streamEncoderSettings;
    OBSData recordEncoderSettings;
};

// Makers of the two modes' handlers. A maker may throw a C string. Without a maker of its
// own, a mode makes its handler above.
using OutputHandlerMaker = std::function<BasicOutputHandler *(OBSBasic *main)>;
YQYAVOBS_EXPORT void SetOutputHandlerMakers(OutputHandlerMaker simple, OutputHandlerMaker advanced);
YQYAVOBS_EXPORT BasicOutputHandler *CreateSimpleOutputHandler(OBSBasic *main);
YQYAVOBS_EXPORT BasicOutputHandler *CreateAdvancedOutputHandler(OBSBasic *main);
