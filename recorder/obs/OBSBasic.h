#pragma once

#include "yqyavobs_global.h"

#include "YqYavOBSMessage.h"
#include "BasicOutputHandler.h"

#include <QObject>

#include <obs.hpp>

#include <memory>

class QTimer;
struct config_data;
typedef struct config_data config_t;

// The main object's abstract base, as the application object sees it.
class YQYAVOBS_EXPORT OBSMainWindow : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    virtual config_t *Config() const = 0;
    virtual void OBSInit() = 0;
    virtual int GetProfilePath(char *path, size_t size, const char *file) const = 0;
};

// The recorder's headless main object: the profile configuration, the engine's audio and video,
// the scene, the streaming service and the output handler. One per process; lives on the thread
// that ran the entry (the client's GUI thread) and is only touched there: engine threads and the
// channel's threads reach it through queued calls.
class YQYAVOBS_EXPORT OBSBasic : public OBSMainWindow {
    Q_OBJECT

public:
    explicit OBSBasic(QObject *parent = nullptr);
    ~OBSBasic() override;

    config_t *Config() const override { return profileConfig; }
    // Throws a C string when a step fails.
    void OBSInit() override;
    int GetProfilePath(char *path, size_t size, const char *file) const override;

    obs_service_t *GetService();
    void ResetOutputs();
    BasicOutputHandler *OutputHandler() const { return outputHandler.get(); }
    obs_source_t *CurrentSceneSource() const { return currentSceneSource; }
    obs_scene_t *CurrentScene() const { return scene; }
    bool Quitting() const { return quitting; }
    // Stops the recorder: the channel, the scene data, then the application object. Once only;
    // every later message is ignored.
    void QuitOBS();
    // Lets go of every engine object held (meter, preview, service, handler, scene); the
    // engine may then shut down while this object still exists.
    void ReleaseEngineObjects();

    // Steps of OBSInit.
    // Opens "obs_basic.ini" when it exists (else empty settings) and installs the defaults.
    void LoadProfileConfig();
    bool InitBasicConfigDefaults();
    bool ResetAudio();
    int ResetVideo();
    void CheckForSimpleModeX264Fallback();
    bool LoadService();
    void CreateDefaultScene(bool firstStart);
    void ClearSceneData();
    // Stops the audio capture sources' streams while the sources still live; see the definition.
    void StopAudioCapture();
    void CreateFirstRunSources();
    void ResetAudioDevice(const char *sourceId, const char *deviceId, const char *deviceDesc,
                          int channel);

    // Sources, preview and meter; each reports its outcome in the command's reply.
    bool SetMicrophone(const QString &deviceId);
    bool SetLoudspeaker(const QString &deviceId);
    bool CreateWindowsSource(unsigned windowId, bool compatibility);
    bool StartPreview(int width, int height, unsigned long long viewHandle);
    bool StopPreview();
    bool createInputAudioVolmeter();
    bool destroyInputAudioVolmeter();
    obs_display_t *PreviewDisplay() const { return previewDisplay; }
    obs_volmeter_t *VolumeMeter() const { return volumeMeter; }
    static void DrawPreview(void *data, uint32_t cx, uint32_t cy);
    static void OBSVolumeLevel(void *data, const float magnitude[MAX_AUDIO_CHANNELS],
                               const float peak[MAX_AUDIO_CHANNELS],
                               const float inputPeak[MAX_AUDIO_CHANNELS]);

    // Command handlers.
    void StartRecording(bool withStream, const QString &path);
    void StopRecording();
    void PauseRecording();
    void UnpauseRecording();
    void StartStreaming(const QString &url);
    void StopStreaming();

    void GetFPSCommon(uint32_t &num, uint32_t &den) const;
    // The frame rate that "Video"/"FPSType" selects.
    void GetConfiguredFPS(uint32_t &num, uint32_t &den) const;
    // The values ResetVideo and ResetAudio hand to the engine.
    void GetVideoSettings(obs_video_info &ovi);
    void GetAudioSettings(obs_audio_info &aoi) const;

public slots:
    void onReceivedClientMessage(YqYavOBSMessage message);
    void RecordingStart();
    void RecordingStop(int code, QString last_error);
    void StreamingStart();
    void StreamingStop(int errorcode, QString last_error);

private:
    void InitOBSCommand(const YqYavOBSMessage &message);
    // Makes the handler of the other mode when none of its outputs runs; false when that threw.
    bool SwitchOutputMode(const char *mode, const char *what);
    bool SetAudioDevice(const char *sourceId, const QString &deviceId, const char *name,
                        int channel, bool logSteps);

    // A start or stop asked and its reply not sent yet.
    bool recordStartPending = false;
    bool recordStopPending = false;
    // The engine reported the recording's stop; a start then waits (recordStartWaits times) for
    // the output to become inactive.
    bool recordStopReported = false;
    int recordStartWaits = 0;
    // Counts the stops: a late guard of an earlier stop leaves a later one alone.
    unsigned recordStops = 0;
    // A stop of the recording that is forced when it does not end in its grace, and whose hung
    // muxer is ended after that.
    void StopRecordingWithGrace();
    // The guards forced this stop or ended its muxer: its error code is theirs.
    bool recordStopForced = false;
    // While a recording runs: the free space of its folder. The muxer takes data long after its
    // writes fail, so a disk that is full ends the recording here, with a normal stop (what the
    // encoders hold is still written), reported as the engine reports a full disk.
    void WatchRecordingDisk();
    QTimer *diskWatch = nullptr;
    bool recordStoppedForSpace = false;

    config_t *profileConfig = nullptr;
    obs_display_t *previewDisplay = nullptr;
    OBSService streamService;
    std::unique_ptr<BasicOutputHandler> outputHandler;
    OBSScene scene;
    OBSSource currentSceneSource;
    obs_volmeter_t *volumeMeter = nullptr;
    bool quitting = false;
};

// The named source that is not removed yet (a removed one lives on until its last reference
// goes), with a reference; null when there is none.
YQYAVOBS_EXPORT obs_source_t *FindLiveSource(const char *name);

// The microphone level 0 to 255 sent for an input peak in dBFS.
YQYAVOBS_EXPORT int MicLevelFromPeak(float peakDb);

// A stream URL split at its last "/" into the server (with the "/") and the key; false when
// either part is longer than 255 bytes.
YQYAVOBS_EXPORT bool SplitStreamUrl(const QByteArray &url, QByteArray &server, QByteArray &key);
// The URL with its key masked, for the log.
YQYAVOBS_EXPORT QByteArray MaskedStreamUrl(const QByteArray &url);

// The reply to a command: a Type_Response with spare = the command type, flag = success.
YQYAVOBS_EXPORT YqYavOBSMessage CommandReply(YqYavOBSMessType command, bool success);

// The text OBSInit throws for a failed video reset with this engine code.
YQYAVOBS_EXPORT const char *ResetVideoErrorText(int code);

// The simple mode's encoder choice kept, or "x264" when its hardware encoder type is missing.
YQYAVOBS_EXPORT const char *SimpleModeEncoderFallback(const char *encoder, bool haveQSV,
                                                      bool haveNVENC, bool haveAMD);
