#pragma once

#include <obs.hpp>

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

// The encoders and outputs of one push run: one x264 and one AAC encoder shared by the RTMP
// stream and the file muxer. Built and driven on the main thread; the output signal handlers run
// on the engine's threads and touch only the atomic flags.
class MyOutputHandler
{
public:
    virtual ~MyOutputHandler();

    virtual bool StartStreaming(obs_service_t *service) = 0;
    virtual bool StartRecording(const char *path) = 0;
    virtual bool StartReplayBuffer() { return false; }
    virtual void StopStreaming(bool force) = 0;
    virtual void StopRecording(bool force) = 0;
    virtual void StopReplayBuffer(bool) {}
    virtual bool StreamingActive() const = 0;
    virtual bool RecordingActive() const = 0;
    virtual bool ReplayBufferActive() const { return false; }
    virtual void Update() = 0;

    bool Active() const { return isStreaming || isRecording || isDelayActive || isReplayBufferActive; }
    obs_output_t *streamOutput() const { return streamingOutput; }

    OBSOutput recordingOutput;
    OBSOutput streamingOutput;
    OBSOutput replayBufferOutput;
    std::atomic<bool> isStreaming{false};
    bool isRecording = false;
    std::atomic<bool> isDelayActive{false};
    bool isReplayBufferActive = false;
    // Shown as "disconnected" in the status line; written by the engine's output threads and
    // the status thread.
    std::atomic<bool> streamDisconnected{true};
    std::atomic<bool> streamReconnecting{false};
    // The stream has been connected once in this run.
    std::atomic<bool> streamWasUp{false};
    // The engine's code when the stream output stopped by itself (0: it runs, or was stopped).
    std::atomic<int> streamStopCode{0};
    // The engine's code when the file output stopped by itself (0: it runs, or was stopped).
    std::atomic<int> recordStopCode{0};
    std::string streamOutputType;

    void disconnectStream();
    // A stop asked for by the run: its stop code is not a fault.
    std::atomic<bool> streamStopAsked{false};
    std::atomic<bool> recordStopAsked{false};

    OBSSignal startRecording, stopRecording, streamDelayStarting, streamStopping, startStreaming, stopStreaming,
        recordStopping, streamReconnect, streamReconnected;
};

class MySimpleOutput : public MyOutputHandler
{
public:
    MySimpleOutput();
    ~MySimpleOutput() override;

    bool StartStreaming(obs_service_t *service) override;
    bool StartRecording(const char *path) override;
    void StopStreaming(bool force) override;
    void StopRecording(bool force) override;
    bool StreamingActive() const override;
    bool RecordingActive() const override;
    void Update() override;

    // Both are set only when each is within [minBitrate, maxBitrate] kbit/s.
    void setAVBitrate(int videoBitrate, int audioBitrate);
    int GetAudioBitrate() const { return 192; }
    int videoKbps() const { return videoBitrate; }
    int audioKbps() const { return audioBitrate; }
    // Waits while the muxer makes progress; a muxer that stalls is left after 10 s without any.
    void waitForRecordingEnd();
    // The engine pauses and resumes at a frame slot of the clock a little after the call: a
    // resume in the pause's own slot asks for a pause of no length, after which its encoders give
    // the file nothing more and the file's stop never ends. Such a resume waits (resumePending())
    // until the engine has rendered a frame since the pause and a frame's time has passed on the
    // clock: an engine that lags renders its frames well behind the clock.
    // finishPendingResume() carries it out.
    bool PauseRecording();
    bool ResumeRecording();
    bool resumePending() const { return resumeWaitsForFrame; }
    // The waiting resume, once it may be made. True when none waits any more.
    bool finishPendingResume();
    // Whether a resume must still wait: the engine's frame time and the clock at the pause and
    // now, and the engine's frame interval, all in ns.
    static bool resumeMustWait(uint64_t pausedFrameNs, uint64_t pausedNs, uint64_t frameNs, uint64_t nowNs,
                               uint64_t frameIntervalNs);

    // Muxer options of the recording: a fragmented MP4 whose fragments (at each key frame, and at
    // least every half second) reach the disk as they are made, so the file stays readable up to
    // its last second however the recording ends (a full disk, a killed server).
    static constexpr const char *recordMuxerSettings =
        "movflags=frag_keyframe+empty_moov+default_base_moof frag_duration=500000 flush_packets=1";

    static constexpr int minBitrate = 50;
    static constexpr int maxBitrate = 100000;

private:
    void SetupOutputs();
    void UpdateRecording();
    // resumeMustWait() for the last pause, the engine's frame time and the clock now.
    bool resumeMustWaitNow() const;

    OBSEncoder streamAudioEncoder;
    OBSEncoder streamVideoEncoder;
    std::string streamAudioEncoderId;
    bool recordingConfigured = false;
    std::string recordingPath; // of the last StartRecording
    int audioBitrate = 200;
    int videoBitrate = 1200;
    obs_service_t *currentService = nullptr;
    // The engine's frame time when the last pause was made; main thread.
    uint64_t pausedAtFrameNs = 0;
    uint64_t pausedAtNs = 0; // the clock then
    bool resumeWaitsForFrame = false;
};

// The RTMP service of a push URL: server part up to and including the last '/', key after it.
struct ObsUrlParts
{
    std::string server;
    std::string key;
};
constexpr size_t maxUrlPartBytes = 2047;
// False when a part would not fit 2047 bytes, or the URL is empty.
bool splitPushUrl(const std::string &url, ObsUrlParts *parts);
bool myLoadService(const char *url, OBSService *service);

// Reasons a recording path is refused (0: usable).
enum ObsPathReason {
    PathUsable = 0,
    PathNoSpace = 4,
    PathNotWritable = 5,
    PathExists = 6,
    PathTooLong = 7,
    PathMissing = 8,
};
constexpr size_t maxPathBytes = 512;
// Recording needs at least this much free space (the client asks for the same).
constexpr uint64_t minFreeBytes = 2147483648ull;
// Less than this left on a recording's volume: the disk is full (the recording stops, or stopped
// by itself for that reason).
constexpr uint64_t fullDiskBytes = 16ull << 20;
int isPathAvailable(const char *path);
bool canWrite(const char *path);
// Replaces how the free space of a folder is read (tests); empty restores the engine's.
void setFreeSpaceSource(std::function<uint64_t(const char *)> source);
// The free space of the folder of `path` (the whole path when it has no '/').
uint64_t freeSpaceOfFolder(const char *path);
