/*
 * Builds and drives the libobs encoders and outputs of a run, and decides which push addresses and
 * recording paths are accepted. The stream output and the file output are given the same encoder
 * pair, so what is set for one holds for the other. Signal handlers on engine threads report back
 * through flags and stop codes in MyOutputHandler; the stop methods raise their "asked" flag
 * first, so a code is kept only for an end nobody requested. A resume made too soon after a pause
 * is parked, and the caller must poll finishPendingResume() until it returns true.
 */
#include "ObsOutput.h"

#include "ObsLog.h"
#include "YqObsMuxers.h"

#include <cstdio>
#include <mutex>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <util/platform.h>

namespace {

std::mutex freeSpaceMutex;
std::function<uint64_t(const char *)> freeSpaceSource;

// Copies the source under the lock and calls the copy outside it, so a slow source, or one that
// calls setFreeSpaceSource() itself, cannot block or deadlock other callers.
uint64_t freeSpace(const char *folder)
{
    std::function<uint64_t(const char *)> source;
    {
        std::lock_guard<std::mutex> lock(freeSpaceMutex);
        source = freeSpaceSource;
    }
    return source ? source(folder) : os_get_free_disk_space(folder);
}

void stopOutput(obs_output_t *output, bool force)
{
    if (!output)
        return;
    if (force)
        obs_output_force_stop(output);
    else
        obs_output_stop(output);
}

void onRecordStart(void *, calldata_t *)
{
    // Flushed at once: stdout is block-buffered when it is a pipe, and the reader would otherwise
    // see the line much later.
    fprintf(stdout, "RecordingStart\n");
    fflush(stdout);
}

void onRecordStop(void *data, calldata_t *params)
{
    auto *handler = static_cast<MyOutputHandler *>(data);
    const int code = int(calldata_int(params, "code"));
    fprintf(stdout, "RecordingStop\n");
    fflush(stdout);
    if (code != OBS_OUTPUT_SUCCESS) {
        OBS_ERR("recording stopped with code %d", code);
        // Kept only when the run did not ask for the stop. The main thread polls this value, and 0
        // means that no end of its own was seen.
        if (!handler->recordStopAsked)
            handler->recordStopCode = code;
    }
}

void onRecordStopping(void *, calldata_t *)
{
    fprintf(stdout, "RecordStopping\n");
    fflush(stdout);
}

// Counts a delayed stream as active before it has connected, so that Active() already keeps
// SetupOutputs() away from the encoders.
void onStreamStarting(void *data, calldata_t *params)
{
    auto *handler = static_cast<MyOutputHandler *>(data);
    auto *output = static_cast<obs_output_t *>(calldata_ptr(params, "output"));
    if (output && obs_output_get_active_delay(output) > 0)
        handler->isDelayActive = true;
}

void onStreamStopping(void *, calldata_t *) {}

void onStreamStart(void *data, calldata_t *)
{
    auto *handler = static_cast<MyOutputHandler *>(data);
    // Set here and not in StartStreaming(): only this signal says that the connection stands.
    handler->isStreaming = true;
    handler->streamDisconnected = false;
    handler->streamWasUp = true;
    fprintf(stdout, "StreamingStart\n");
    fflush(stdout);
}

// Runs for a requested stop as well as for a failure. Only OBS_OUTPUT_DISCONNECTED marks the
// stream as disconnected here; any other failure shows through streamStopCode alone.
void onStreamStop(void *data, calldata_t *params)
{
    auto *handler = static_cast<MyOutputHandler *>(data);
    const int code = int(calldata_int(params, "code"));
    const char *lastError = calldata_string(params, "last_error");
    handler->isStreaming = false;
    handler->isDelayActive = false;
    handler->streamReconnecting = false;
    if (code == OBS_OUTPUT_DISCONNECTED)
        handler->streamDisconnected = true;
    if (code != OBS_OUTPUT_SUCCESS && !handler->streamStopAsked)
        handler->streamStopCode = code;
    OBS_LOG("OBSStopStreaming: %s", lastError ? lastError : "");
}

// While the engine retries a dropped connection the stream is down; the status line says so.
void onStreamReconnect(void *data, calldata_t *)
{
    // isStreaming stays true during the retries, so Active() still protects the encoders the
    // output is using.
    auto *handler = static_cast<MyOutputHandler *>(data);
    handler->streamReconnecting = true;
    handler->streamDisconnected = true;
    OBS_LOG("stream connection lost, reconnecting");
}

void onStreamReconnected(void *data, calldata_t *)
{
    auto *handler = static_cast<MyOutputHandler *>(data);
    handler->streamReconnecting = false;
    handler->streamDisconnected = false;
    OBS_LOG("stream reconnected");
}

} // namespace

MyOutputHandler::~MyOutputHandler() = default;

MySimpleOutput::MySimpleOutput()
{
    streamVideoEncoder = obs_video_encoder_create("obs_x264", "simple_h264_stream", nullptr, nullptr);
    // The smart pointer took its own reference on assignment, so this drops the one from the
    // creation and leaves the member as sole owner. The outputs below follow the same pattern, and
    // releasing null is allowed.
    obs_encoder_release(streamVideoEncoder);
    if (!streamVideoEncoder)
        OBS_ERR("Failed to create h264 streaming encoder (simple output)");
    if (streamAudioEncoderId != "ffmpeg_aac") {
        streamAudioEncoderId = "ffmpeg_aac";
        streamAudioEncoder = obs_audio_encoder_create("ffmpeg_aac", "simple_aac", nullptr, 0, nullptr);
        obs_encoder_release(streamAudioEncoder);
        if (!streamAudioEncoder)
            OBS_ERR("Failed to create aac streaming encoder (simple output)");
    }
    recordingOutput = obs_output_create("ffmpeg_muxer", "simple_file_output", nullptr, nullptr);
    obs_output_release(recordingOutput);
    // Without a file output there is nothing to connect to; StartRecording() then refuses, while
    // streaming can still work.
    if (!recordingOutput) {
        OBS_ERR("Failed to create recording output (simple output)");
        return;
    }
    signal_handler_t *signals = obs_output_get_signal_handler(recordingOutput);
    startRecording.Connect(signals, "start", onRecordStart, this);
    stopRecording.Connect(signals, "stop", onRecordStop, this);
    recordStopping.Connect(signals, "stopping", onRecordStopping, this);
}

MySimpleOutput::~MySimpleOutput()
{
    // Connections first: no handler may run on a half-destroyed object.
    startRecording.Disconnect();
    stopRecording.Disconnect();
    recordStopping.Disconnect();
    disconnectStream();
    streamAudioEncoder = nullptr;
    streamVideoEncoder = nullptr;
    // The stream is cut off by force, as nothing of it has to be completed, unlike the recording
    // below.
    if (streamingOutput && obs_output_active(streamingOutput))
        obs_output_force_stop(streamingOutput);
    // A recording still running ends with a normal stop, so that its file is complete.
    if (recordingOutput && obs_output_active(recordingOutput)) {
        obs_output_stop(recordingOutput);
        waitForRecordingEnd();
    }
    streamingOutput = nullptr;
    recordingOutput = nullptr;
}

// Separate from the destructor because StartStreaming() also needs it: the handlers must leave the
// old output before a new one takes its place.
void MyOutputHandler::disconnectStream()
{
    streamDelayStarting.Disconnect();
    streamStopping.Disconnect();
    startStreaming.Disconnect();
    stopStreaming.Disconnect();
    streamReconnect.Disconnect();
    streamReconnected.Disconnect();
}

// Takes both values or neither. With 1200 and 40 the audio value is below 50, so the earlier pair
// stays, and the video value is not applied either.
void MySimpleOutput::setAVBitrate(int video, int audio)
{
    if (video >= minBitrate && audio >= minBitrate && video <= maxBitrate && audio <= maxBitrate) {
        audioBitrate = audio;
        videoBitrate = video;
        return;
    }
    // Too small is tested first: 200000 with 40 breaks both limits and is reported as too small.
    if (video < minBitrate || audio < minBitrate) {
        OBS_ERR("vBitrate: %d or aBitrate: %d is too small", video, audio);
        OBS_ERR("mini vBitrate is 50, aBitrate is 50");
    } else {
        OBS_ERR("vBitrate: %d or aBitrate: %d is too large, max is %d", video, audio, maxBitrate);
    }
}

// Writes the current bitrates to both encoders. It needs the engine's video to be set up, since it
// reads the canvas format from it.
void MySimpleOutput::Update()
{
    OBSDataAutoRelease video = obs_data_create();
    OBSDataAutoRelease audio = obs_data_create();
    obs_data_set_string(video, "rate_control", "CBR");
    obs_data_set_string(video, "profile", "baseline");
    obs_data_set_int(video, "bitrate", videoBitrate);
    // A key frame every second bounds how long a new viewer waits for a picture, and gives the
    // fragmented recording a regular place to cut.
    obs_data_set_int(video, "keyint_sec", 1);
    obs_data_set_string(audio, "rate_control", "CBR");
    obs_data_set_int(audio, "bitrate", audioBitrate);
    // The service may overwrite the values above, so it comes after them and before the encoders
    // receive the settings.
    if (currentService)
        obs_service_apply_encoder_settings(currentService, video, audio);
    const video_format format = video_output_get_format(obs_get_video());
    // The encoder is asked to take NV12 when the canvas has neither of the two 4:2:0 formats, so
    // the engine converts the frames for it.
    if (format != VIDEO_FORMAT_NV12 && format != VIDEO_FORMAT_I420 && streamVideoEncoder)
        obs_encoder_set_preferred_video_format(streamVideoEncoder, VIDEO_FORMAT_NV12);
    if (streamVideoEncoder)
        obs_encoder_update(streamVideoEncoder, video);
    if (streamAudioEncoder)
        obs_encoder_update(streamAudioEncoder, audio);
}

// Ties the encoders to the engine's video and audio. Callers check Active() first, because libobs
// does not let a running encoder change its media source.
void MySimpleOutput::SetupOutputs()
{
    Update();
    if (streamVideoEncoder)
        obs_encoder_set_video(streamVideoEncoder, obs_get_video());
    if (streamAudioEncoder)
        obs_encoder_set_audio(streamAudioEncoder, obs_get_audio());
}

// Returns true once the engine has accepted the start; for RTMP the connection is made afterwards,
// and onStreamStart() or onStreamStop() tells how it went.
bool MySimpleOutput::StartStreaming(obs_service_t *service)
{
    // Borrowed, without a reference: the caller has to keep the service alive as long as this
    // object may call Update().
    currentService = service;
    if (!Active())
        SetupOutputs();
    const char *serviceType = service ? obs_service_get_output_type(service) : nullptr;
    const std::string type = serviceType ? serviceType : "rtmp_output";
    // An output of the same type is kept with its connected handlers; only another type, or the
    // first call, builds a new one.
    if (streamOutputType != type) {
        disconnectStream();
        streamingOutput = obs_output_create(type.c_str(), "simple_stream", nullptr, nullptr);
        obs_output_release(streamingOutput);
        if (!streamingOutput) {
            blog(LOG_WARNING, "Creation of stream output type '%s' failed!", type.c_str());
            return false;
        }
        signal_handler_t *signals = obs_output_get_signal_handler(streamingOutput);
        streamDelayStarting.Connect(signals, "starting", onStreamStarting, this);
        streamStopping.Connect(signals, "stopping", onStreamStopping, this);
        startStreaming.Connect(signals, "start", onStreamStart, this);
        stopStreaming.Connect(signals, "stop", onStreamStop, this);
        streamReconnect.Connect(signals, "reconnect", onStreamReconnect, this);
        streamReconnected.Connect(signals, "reconnect_success", onStreamReconnected, this);
        if (!obs_output_get_supported_audio_codecs(streamingOutput))
            return false;
        // Stored only after every check has passed, so a call that failed above creates the output
        // again when repeated with the same type.
        streamOutputType = type;
    }
    obs_output_set_video_encoder(streamingOutput, streamVideoEncoder);
    obs_output_set_audio_encoder(streamingOutput, streamAudioEncoder, 0);
    obs_output_set_service(streamingOutput, service);
    OBSDataAutoRelease settings = obs_data_create();
    obs_data_set_string(settings, "bind_ip", "default");
    obs_data_set_bool(settings, "new_socket_loop_enabled", false);
    obs_data_set_bool(settings, "low_latency_mode_enabled", false);
    obs_output_update(streamingOutput, settings);
    obs_output_set_delay(streamingOutput, 0, OBS_OUTPUT_DELAY_PRESERVE);
    // 20 attempts with a retry delay of 10 s. During them the output does not stop, so
    // streamStopCode stays 0 until the engine gives up.
    obs_output_set_reconnect_settings(streamingOutput, 20, 10);
    // Cleared before the start, since a stop signal may arrive from an engine thread as soon as
    // the output runs, and a later reset would erase its code.
    streamStopAsked = false;
    streamStopCode = 0;
    if (obs_output_start(streamingOutput))
        return true;
    const char *error = obs_output_get_last_error(streamingOutput);
    blog(LOG_WARNING, "Stream output type '%s' failed to start!%s%s", type.c_str(), error ? "  Last Error: " : "",
         error ? error : "");
    return false;
}

// Prepares the file output on the shared encoders.
void MySimpleOutput::UpdateRecording()
{
    if (isReplayBufferActive || isRecording)
        return;
    // While the stream runs, its encoders keep their settings, and the recording takes them as
    // they are.
    if (!streamingOutput || !obs_output_active(streamingOutput))
        Update();
    if (!Active())
        SetupOutputs();
    obs_output_set_video_encoder(recordingOutput, streamVideoEncoder);
    obs_output_set_audio_encoder(recordingOutput, streamAudioEncoder, 0);
    recordingConfigured = true;
}

bool MySimpleOutput::StartRecording(const char *path)
{
    if (!recordingOutput)
        return false;
    UpdateRecording();
    OBSDataAutoRelease settings = obs_data_create();
    // waitForRecordingEnd() needs the path later, to watch the file grow and to find the muxer
    // that writes it.
    recordingPath = path;
    obs_data_set_string(settings, "path", path);
    obs_data_set_string(settings, "muxer_settings", recordMuxerSettings);
    obs_output_update(recordingOutput, settings);
    recordStopAsked = false;
    recordStopCode = 0;
    if (obs_output_start(recordingOutput))
        return true;
    const char *error = obs_output_get_last_error(recordingOutput);
    OBS_ERR("开始出错了obs_output_start(): %s", error ? error : "");
    return false;
}

void MySimpleOutput::StopStreaming(bool force)
{
    // Raised before the stop, because onStreamStop() may run on another thread before the call
    // below returns.
    streamStopAsked = true;
    stopOutput(streamingOutput, force);
}

void MySimpleOutput::StopRecording(bool force)
{
    // A paused output stops as well; a resume still waiting for its frame is dropped.
    resumeWaitsForFrame = false;
    recordStopAsked = true;
    stopOutput(recordingOutput, force);
}

bool MySimpleOutput::StreamingActive() const
{
    return streamingOutput && obs_output_active(streamingOutput);
}

bool MySimpleOutput::RecordingActive() const
{
    return recordingOutput && obs_output_active(recordingOutput);
}

// Blocks the calling thread. Ask for the stop first: a recording that simply goes on keeps making
// progress, and this would wait for as long as it runs.
void MySimpleOutput::waitForRecordingEnd()
{
    // A loaded machine may take longer than the idle bound to flush the encoders and write the
    // index: that is progress, and it is waited for. Only a muxer that neither takes data nor
    // grows the file for 10 s is left.
    constexpr int idleLimitTicks = 1000;
    uint64_t lastBytes = 0;
    // -1 stands for a file that cannot be read, so that its first appearance, even with 0 bytes,
    // counts as progress.
    int64_t lastSize = -1;
    int idleTicks = 0;
    // 1000 ticks of 10 ms make the 10 s. One change in the bytes or the size sets the count back
    // to 0, so the total wait has no fixed bound.
    while (RecordingActive() && idleTicks < idleLimitTicks) {
        usleep(10000);
        const uint64_t bytes = obs_output_get_total_bytes(recordingOutput);
        struct stat info = {};
        const int64_t size = recordingPath.empty() || ::stat(recordingPath.c_str(), &info) != 0 ? -1 : int64_t(info.st_size);
        if (bytes != lastBytes || size != lastSize)
            idleTicks = 0;
        else
            ++idleTicks;
        lastBytes = bytes;
        lastSize = size;
    }
    if (!RecordingActive())
        return;
    // A muxer that hangs never ends by itself, and the engine waits for it: it is ended, and the
    // file keeps what it had written.
    const size_t ended = yqEndMuxersWriting(recordingPath);
    OBS_ERR("the recording of %s made no progress for 10 s: its muxer ended (%zu), the file keeps what it had",
            recordingPath.c_str(), ended);
    // Once its muxer has ended, the output gets up to 500 ticks of 10 ms, or 5 s, to notice.
    for (int tick = 0; tick < 500 && RecordingActive(); ++tick)
        usleep(10000);
    if (RecordingActive())
        OBS_ERR("the recording of %s did not end, left unfinished", recordingPath.c_str());
}

// Both conditions must clear. At 15 fps the interval is about 67 ms: after a pause at clock 1000
// ms with frame time 900 ms, a call at 1050 ms with frame time 967 ms still waits, since 1050 is
// below 1067. At 1070 ms it may go.
bool MySimpleOutput::resumeMustWait(uint64_t pausedFrameNs, uint64_t pausedNs, uint64_t frameNs, uint64_t nowNs,
                                    uint64_t frameIntervalNs)
{
    return frameNs <= pausedFrameNs || nowNs < pausedNs + frameIntervalNs;
}

bool MySimpleOutput::resumeMustWaitNow() const
{
    return resumeMustWait(pausedAtFrameNs, pausedAtNs, obs_get_video_frame_time(), os_gettime_ns(),
                          video_output_get_frame_time(obs_get_video()));
}

// Also cancels a resume that is still parked. The engine is not called then, and the times of the
// original pause stay valid for the next resume.
bool MySimpleOutput::PauseRecording()
{
    if (resumeWaitsForFrame) {
        // The engine has not resumed yet: it stays paused.
        resumeWaitsForFrame = false;
        OBS_LOG("in PauseRecording, success: 1 (the waiting resume is dropped)");
        return true;
    }
    const bool success = recordingOutput && obs_output_pause(recordingOutput, true);
    // Read after the call: the engine's pause starts at a frame later than this one, and at a
    // frame slot of the clock later than this time.
    if (success) {
        pausedAtFrameNs = obs_get_video_frame_time();
        pausedAtNs = os_gettime_ns();
    }
    OBS_LOG("in PauseRecording, success: %d", success ? 1 : 0);
    return success;
}

// True means resumed or parked; resumePending() tells which. A second call while one is parked
// changes nothing.
bool MySimpleOutput::ResumeRecording()
{
    if (resumeWaitsForFrame)
        return true;
    // Only an output that is really paused can be parked; otherwise the engine itself answers the
    // request below.
    if (recordingOutput && obs_output_paused(recordingOutput) && resumeMustWaitNow()) {
        resumeWaitsForFrame = true;
        OBS_LOG("in ResumeRecording, waiting for the pause's frame to pass");
        return true;
    }
    const bool success = recordingOutput && obs_output_pause(recordingOutput, false);
    OBS_LOG("in ResumeRecording, success: %d", success ? 1 : 0);
    return success;
}

bool MySimpleOutput::finishPendingResume()
{
    if (!resumeWaitsForFrame)
        return true;
    if (resumeMustWaitNow())
        return false;
    resumeWaitsForFrame = false;
    // The result is only logged: the function returns true even when the engine refuses, so that
    // the caller stops polling.
    const bool success = recordingOutput && obs_output_pause(recordingOutput, false);
    OBS_LOG("in ResumeRecording, success: %d", success ? 1 : 0);
    return true;
}

bool splitPushUrl(const std::string &url, ObsUrlParts *parts)
{
    if (url.empty())
        return false;
    const size_t slash = url.rfind('/');
    // Without any '/' the server part is just the first character: "abc" gives "a" and "bc".
    const size_t serverEnd = slash == std::string::npos ? 1 : slash + 1;
    std::string server = url.substr(0, serverEnd);
    std::string key = url.substr(serverEnd);
    if (server.size() > maxUrlPartBytes || key.size() > maxUrlPartBytes)
        return false;
    parts->server = std::move(server);
    parts->key = std::move(key);
    return true;
}

bool myLoadService(const char *url, OBSService *service)
{
    ObsUrlParts parts;
    if (!url || !splitPushUrl(url, &parts)) {
        OBS_ERR("push url parts do not fit %zu bytes", maxUrlPartBytes);
        return false;
    }
    // The log gets the key before the engine does, so it already knows it when the engine's lines
    // about the service arrive.
    ObsLog::setSecret(parts.key);
    OBSDataAutoRelease settings = obs_data_create();
    obs_data_set_string(settings, "server", parts.server.c_str());
    obs_data_set_string(settings, "key", parts.key.c_str());
    // No provider is named: the common service streams to the server part as given.
    *service = obs_service_create("rtmp_common", "default_service", settings, nullptr);
    // *service holds its own reference, so the caller's object is the sole owner after this.
    obs_service_release(*service);
    return bool(*service);
}

// Tests by doing: creates the file, writes 5 bytes, checks the size and removes it. The folder
// must exist and the path must not; an existing file gives false and stays as it was.
bool canWrite(const char *path)
{
    // O_EXCL: never through a link, never over a file that appeared meanwhile.
    const int fd = ::open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    const bool written = ::write(fd, "aaaaa", 5) == 5;
    struct stat info = {};
    const bool sized = ::fstat(fd, &info) == 0 && info.st_size == 5;
    ::close(fd);
    // Runs also after a failed write, so that no test file is left in the way of the recording.
    const bool removed = ::unlink(path) == 0;
    return written && sized && removed;
}

// Returns the first reason that applies, in the order of the tests, and 0 for a usable path, so
// the result can be used as a condition for refusal.
int isPathAvailable(const char *path)
{
    OBS_LOG("isPathAvailable: %s check ", path ? path : "");
    if (!path || !*path)
        return PathMissing;
    struct stat info = {};
    // lstat does not follow links, so a link whose target is gone still counts as an existing
    // file.
    if (::lstat(path, &info) == 0) {
        OBS_ERR("The file has existed,  so it can't record file: %s", path);
        return PathExists;
    }
    if (!canWrite(path)) {
        OBS_ERR("The file: %s  can not be written", path);
        return PathNotWritable;
    }
    const size_t length = strlen(path);
    // 511 bytes are the most that pass. A single name longer than the file system allows has
    // already failed the write test, and is reported as PathNotWritable.
    if (length >= maxPathBytes) {
        OBS_ERR("File name is too long: %zu,  the max len is: %zu   %s", length, maxPathBytes, path);
        return PathTooLong;
    }
    const uint64_t free = freeSpaceOfFolder(path);
    if (free >= minFreeBytes)
        return PathUsable;
    // The shift by 30 rounds down to whole GiB, so 1.9 GiB is logged as 1G.
    OBS_ERR("The free space:%lluG  is not enugh to record file(2G): %s", (unsigned long long)(free >> 30), path);
    return PathNoSpace;
}

uint64_t freeSpaceOfFolder(const char *path)
{
    std::string folder(path ? path : "");
    const size_t slash = folder.rfind('/');
    // "/data/a.mp4" becomes "/data", and "/a.mp4" becomes "/" rather than an empty name.
    if (slash != std::string::npos)
        folder.resize(slash == 0 ? 1 : slash);
    return freeSpace(folder.c_str());
}

// Takes effect with the next query; one already under way finishes with the copy it took.
void setFreeSpaceSource(std::function<uint64_t(const char *)> source)
{
    std::lock_guard<std::mutex> lock(freeSpaceMutex);
    freeSpaceSource = std::move(source);
}
