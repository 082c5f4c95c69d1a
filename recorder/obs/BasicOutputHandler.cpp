/*
 * Builds and drives the libobs encoders and outputs for streaming and recording, in a simple mode
 * with fixed choices and an advanced mode with six audio tracks. A constructor creates the
 * encoders and the recording output and throws a string when one cannot be made. Starting a
 * recording then refreshes the encoder settings from the profile, attaches video, audio and
 * encoders while nothing is active, and starts the output. Streaming takes two calls,
 * SetupStreaming and then StartStreaming, since the first creates the output that the second uses.
 * Signals from libobs set the handler's flags and the process-wide atomics and post to the main
 * object, and those flags decide which encoders may still be reconfigured.
 */
#include "BasicOutputHandler.h"

#include "AudioEncoders.h"
#include "FileNames.h"
#include "OBSApp.h"
#include "ObsConfig.h"
#include "OBSBasic.h"

#include <QMetaObject>
#include <QString>

#include <util/config-file.h>
#include <util/dstr.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <utility>

// Process-wide copies of the handler's state, readable without a handler. They are atomic because
// the signal callbacks below write them from whichever thread libobs emits the signal on.
std::atomic<bool> streaming_active{false};
std::atomic<bool> recording_active{false};
std::atomic<bool> recording_paused{false};
std::atomic<bool> replaybuf_active{false};
std::atomic<bool> virtualcam_active{false};

namespace {

// Set on the main object's thread before the main object starts; read there only.
OutputHandlerMaker simpleMaker;
OutputHandlerMaker advancedMaker;

// Tracks are numbered from 1 in the profile and from 0 in arrays and mixer indexes, so conversions
// subtract one. The masks 0x3F and 63 further down are six set bits and have to change together
// with this count.
constexpr int trackCount = 6;

const char *Str(const char *key)
{
    return App()->GetString(key);
}

// Turns a missing config or a missing key into an empty string, so callers can pass the result to
// strcmp, sscanf or std::string without a null check. The text belongs to the config; copy it if
// it must outlive a change there.
const char *ConfigString(config_t *config, const char *section, const char *key)
{
    const char *value = config ? config_get_string(config, section, key) : nullptr;
    return value ? value : "";
}

bool ConfigBool(config_t *config, const char *section, const char *key)
{
    return config && ReadConfigBool(config, section, key);
}

// Callers pass a max that suits the setting, such as 3600 for a delay in seconds. The cast to int
// relies on that bound being small enough. A null config gives 0.
int ConfigInt(config_t *config, const char *section, const char *key, int max = 1000000)
{
    return config ? int(ReadConfigUInt(config, section, key, 0, uint64_t(max))) : 0;
}

// Null text compares as different, so an absent setting matches no word.
bool EqualsIgnoringCase(const char *text, const char *word)
{
    return text && astrcmpi(text, word) == 0;
}

// The signal connections pass the handler itself as the callback data, which is what makes this
// cast valid. A connection made with other data must not use these callbacks.
BasicOutputHandler *Handler(void *data)
{
    return static_cast<BasicOutputHandler *>(data);
}

// The engine's "stop" signal: its code and error text (empty when it gave none).
void ReadStop(calldata_t *params, int &code, QString &lastError)
{
    code = int(calldata_int(params, "code"));
    const char *error = calldata_string(params, "last_error");
    // Copied into a QString here because the text belongs to the signal's parameters, which last
    // only as long as the callback, while the posted call may run later on another thread.
    lastError = error ? QString::fromUtf8(error) : QString();
}

// The flags are set before the main object is told, so its RecordingStart already sees the
// recording as active. This runs when libobs reports the start, which can be after StartRecording
// has returned true.
void OBSStartRecording(void *data, calldata_t *)
{
    BasicOutputHandler *output = Handler(data);
    output->isRecording = true;
    recording_active = true;
    // Looked up by name at run time, so RecordingStart has to stay a slot or invokable method.
    // When the signal comes from another thread, Qt queues the call to the owner's own thread.
    QMetaObject::invokeMethod(static_cast<QObject *>(output->owner), "RecordingStart");
}

// Clears the paused flag along with the active one, since a recording can end while paused and the
// next one would otherwise begin marked as paused. It also serves a recording that stops by
// itself, with the reason in the code.
void OBSStopRecording(void *data, calldata_t *params)
{
    BasicOutputHandler *output = Handler(data);
    int code = 0;
    QString lastError;
    ReadStop(params, code, lastError);
    output->isRecording = false;
    recording_active = false;
    recording_paused = false;
    // Both argument types are part of the lookup: a RecordingStop that takes other types would not
    // be found, and the failure shows at run time, not when building.
    QMetaObject::invokeMethod(static_cast<QObject *>(output->owner), "RecordingStop",
                              Q_ARG(int, code), Q_ARG(QString, lastError));
}

void OBSRecordStopping(void *, calldata_t *) {}

void OBSStartStreaming(void *data, calldata_t *)
{
    BasicOutputHandler *output = Handler(data);
    output->isStreaming = true;
    streaming_active = true;
    QMetaObject::invokeMethod(static_cast<QObject *>(output->owner), "StreamingStart");
}

// Ends the delay state as well, because a delay belongs to one stream. OBSStreamStarting sets that
// flag again if the next stream has a delay.
void OBSStopStreaming(void *data, calldata_t *params)
{
    BasicOutputHandler *output = Handler(data);
    int code = 0;
    QString lastError;
    ReadStop(params, code, lastError);
    output->isStreaming = false;
    output->isDelayActive = false;
    streaming_active = false;
    QMetaObject::invokeMethod(static_cast<QObject *>(output->owner), "StreamingStop",
                              Q_ARG(int, code), Q_ARG(QString, lastError));
}

// The "starting" signal comes before "start", so with a delay the handler knows it is delaying
// before the stream counts as active. Without a delay the flag is left as it is.
void OBSStreamStarting(void *data, calldata_t *params)
{
    auto *out = static_cast<obs_output_t *>(calldata_ptr(params, "output"));
    if (out && obs_output_get_active_delay(out) != 0)
        Handler(data)->isDelayActive = true;
}

void OBSStreamStopping(void *, calldata_t *) {}

void OBSStartReplayBuffer(void *data, calldata_t *)
{
    Handler(data)->isReplayBufferActive = true;
    replaybuf_active = true;
}

void OBSStopReplayBuffer(void *data, calldata_t *)
{
    Handler(data)->isReplayBufferActive = false;
    replaybuf_active = false;
}

void OBSReplayBufferStopping(void *, calldata_t *) {}
void OBSReplayBufferSaved(void *, calldata_t *) {}

// "%ux%u" into two numbers; 0 x 0 when it does not give two.
void ParseRescale(const char *text, unsigned &cx, unsigned &cy)
{
    cx = 0;
    cy = 0;
    // sscanf may fill the first number and then fail on the second, as with "1280x", so both are
    // reset unless two were read. 0 x 0 later tells the encoder not to scale.
    if (!text || !*text || sscanf(text, "%ux%u", &cx, &cy) != 2) {
        cx = 0;
        cy = 0;
    }
}

// A replay-buffer output made from a profile switch; never started here.
bool CreateReplayBuffer(BasicOutputHandler &handler, const char *name)
{
    handler.replayBufferOutput = OBSOutputAutoRelease(
        obs_output_create("replay_buffer", name, nullptr, nullptr)).Get();
    if (!handler.replayBufferOutput)
        return false;
    // Signals belong to one output object, so they are connected after its creation and have to be
    // connected again if the output is replaced.
    signal_handler_t *signal = obs_output_get_signal_handler(handler.replayBufferOutput);
    handler.connections[BasicOutputHandler::ReplayStart].Connect(signal, "start", OBSStartReplayBuffer,
                                                             &handler);
    handler.connections[BasicOutputHandler::ReplayStop].Connect(signal, "stop", OBSStopReplayBuffer,
                                                            &handler);
    handler.connections[BasicOutputHandler::ReplayStopping].Connect(signal, "stopping",
                                                                OBSReplayBufferStopping, &handler);
    handler.connections[BasicOutputHandler::ReplaySaved].Connect(signal, "saved",
                                                             OBSReplayBufferSaved, &handler);
    return true;
}

OBSEncoder CreateVideoEncoder(const char *type, const char *name, obs_data_t *settings)
{
    // The create call returns a reference that the caller owns. The temporary takes it over, the
    // returned OBSEncoder adds its own, and the temporary then drops the first, leaving exactly
    // one. Assigning the raw pointer straight to an OBSEncoder would leak a reference. The same
    // pattern recurs for outputs and settings.
    return OBSEncoderAutoRelease(obs_video_encoder_create(type, name, settings, nullptr)).Get();
}

} // namespace

// ---- shared helpers -------------------------------------------------------------------------

StreamRetrySettings ReadStreamRetrySettings(config_t *config)
{
    StreamRetrySettings result;
    const bool reconnect = ConfigBool(config, "Output", "Reconnect");
    result.retryDelay = ConfigInt(config, "Output", "RetryDelay", 3600);
    // With reconnecting off the retry count is 0 whatever MaxRetries says: Reconnect false and
    // MaxRetries 20 give 0. The delay below follows the same pattern, with DelayEnable as its
    // switch.
    result.maxRetries = reconnect ? ConfigInt(config, "Output", "MaxRetries", 10000) : 0;
    const bool delay = ConfigBool(config, "Output", "DelayEnable");
    result.delaySec = delay ? ConfigInt(config, "Output", "DelaySec", 3600) : 0;
    // Read apart from DelayEnable, so the flag can be set while the delay is 0 seconds.
    result.delayFlags = ConfigBool(config, "Output", "DelayPreserve") ? OBS_OUTPUT_DELAY_PRESERVE : 0;
    return result;
}

const char *StreamOutputTypeFor(const char *serviceOutputType, const char *url)
{
    if (serviceOutputType && *serviceOutputType)
        return serviceOutputType;
    if (url && strncmp(url, "rtmp", 4) != 0)
        return "ffmpeg_mpegts_muxer";
    return "rtmp_output";
}

// Lowers the CRF, which means better quality, for small pictures. At 1280x720 the diagonal is
// about 1468.6, so (1 - 0.734) * 10 is cut to 2 and a CRF of 23 becomes 21, or 19 with lowCpuX264.
// From a diagonal of 2000 up, which includes 1920x1080, the reduction is 0. A size of 0 x 0 gives
// the full 10.
int CalcCRFFor(int crf, int cx, int cy, bool lowCpuX264)
{
    if (lowCpuX264)
        crf -= 2;
    const double diagonal = std::sqrt(double(cx) * double(cx) + double(cy) * double(cy));
    const int reduction = int((1.0 - std::min(2000.0, diagonal) / 2000.0) * 10.0);
    return crf - reduction;
}

int ReadTrackNumber(config_t *config, const char *section, const char *key)
{
    const int track = config ? int(config_get_int(config, section, key)) : 1;
    // Callers subtract one and index an array or shift by the result, so a value outside 1 to 6
    // must not leave this function.
    if (track < 1 || track > trackCount) {
        blog(LOG_WARNING, "%s/%s %d is not a track from 1 to 6; track 1 is used", section, key,
             track);
        return 1;
    }
    return track;
}

// The result has two meanings. For FLV it is a single track number from 1 to 6, otherwise a bit
// mask. With no recording track chosen and TrackIndex 3, FLV gives 3, while the other formats give
// 1 << 2, which is 4. The caller must read it with the same flv value it passed in.
int AdvancedRecordingTracks(config_t *config, bool flv)
{
    if (flv) {
        int track = config ? int(config_get_int(config, "AdvOut", "FLVTrack")) : 0;
        if (track < 0 || track > trackCount)
            track = 0;
        if (track == 0)
            track = ReadTrackNumber(config, "AdvOut", "TrackIndex");
        return track;
    }
    // The mask drops bits beyond the six tracks, so a stored value with only higher bits set
    // counts as no choice and falls back to the stream's track.
    const int tracks = config ? int(config_get_int(config, "AdvOut", "RecTracks") & 0x3F) : 0;
    if (tracks != 0)
        return tracks;
    // No track chosen: the stream's track, as a mask.
    return 1 << (ReadTrackNumber(config, "AdvOut", "TrackIndex") - 1);
}

// The bitrate must match an encoder exactly, so callers taking it from the profile go through
// FindClosestAvailableAACBitrate first. The id remembers which encoder type is held: asking again
// for the same type keeps the existing encoder, together with its old name and mixer. When no type
// fits, both id and encoder are cleared.
bool CreateAACEncoder(OBSEncoder &encoder, std::string &id, int bitrate, const char *name,
                      size_t mixer)
{
    const char *type = GetAACEncoderForBitrate(bitrate);
    if (!type) {
        id.clear();
        encoder = nullptr;
        return false;
    }
    if (id == type)
        return true;
    id = type;
    encoder = OBSEncoderAutoRelease(obs_audio_encoder_create(type, name, nullptr, mixer, nullptr))
                  .Get();
    return !!encoder;
}

// obs_enum_encoder_types returns false past the last index, which ends the loop. A null id fails
// the loop condition at once and gives false.
bool EncoderAvailable(const char *id)
{
    const char *type = nullptr;
    for (size_t idx = 0; id && obs_enum_encoder_types(idx, &type); ++idx) {
        if (strcmp(type, id) == 0)
            return true;
    }
    return false;
}

// Returns the first registered encoder type for the codec, so registration order decides between
// several. The text belongs to libobs and is not to be freed. Null means that no type matched or
// that no codec was given.
const char *FindAudioEncoderFromCodec(const char *codec)
{
    const char *type = nullptr;
    for (size_t idx = 0; codec && obs_enum_encoder_types(idx, &type); ++idx) {
        const char *typeCodec = obs_get_encoder_codec(type);
        if (typeCodec && strcmp(typeCodec, codec) == 0)
            return type;
    }
    return nullptr;
}

std::string GetRecordingFilename(config_t *config, const char *path, const char *ext,
                                 bool noSpace, bool overwrite, const char *format, bool ffmpeg)
{
    // MP4 with AutoRemux on is recorded as MKV. The FFmpeg output is exempt because its container
    // is chosen by its own settings, and a changed extension would no longer match them.
    if (!ffmpeg && ext && strcmp(ext, "mp4") == 0 && ConfigBool(config, "Video", "AutoRemux"))
        ext = "mkv";
    return GetOutputFilename(path, ext, noSpace, overwrite, format);
}

std::string RecordingMuxerSettings(const char *profileSettings, const std::string &path)
{
    std::string settings = profileSettings ? profileSettings : "";
    // Searching for both characters keeps a dot in a folder name from passing as an extension: in
    // "/rec.v1/clip" the last hit is the slash, so the extension is empty. "clip.MP4" gives "mp4"
    // after lowering.
    const size_t dot = path.find_last_of("./");
    std::string ext = dot != std::string::npos && path[dot] == '.' ? path.substr(dot + 1) : std::string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    if (ext != "mp4" && ext != "m4v" && ext != "mov")
        return settings;
    // A fragment at each key frame and at least every half second; later keys win in the muxer.
    if (!settings.empty())
        settings += ' ';
    // These options make a fragmented file: the header is written at the start and each fragment
    // describes itself, so what was written before an abrupt end stays readable. A plain MP4
    // depends on an index written when the file is closed. The duration is in microseconds, so
    // 500000 is half a second.
    return settings + "movflags=frag_keyframe+empty_moov+default_base_moof frag_duration=500000 flush_packets=1";
}

// ---- base ------------------------------------------------------------------------------------

BasicOutputHandler::~BasicOutputHandler()
{
    // Disconnected first: no callback runs once this returns.
    for (OBSSignal &signal : connections)
        signal.Disconnect();
    // Dropping these references comes after the disconnect because releasing an output can stop
    // it, and a "stop" signal would then call into a handler that is being destroyed.
    streamOutputType.clear();
    virtualCam = nullptr;
    replayBufferOutput = nullptr;
    streamingOutput = nullptr;
    recordingOutput = nullptr;
}

config_t *BasicOutputHandler::Config() const
{
    return owner ? owner->Config() : nullptr;
}

// Needs recordingOutput to exist, so both constructors call it last. If the recording output is
// ever replaced, this has to run again or the new one reports nothing.
void BasicOutputHandler::ConnectRecordingSignals()
{
    signal_handler_t *signal = obs_output_get_signal_handler(recordingOutput);
    connections[RecordStart].Connect(signal, "start", OBSStartRecording, this);
    connections[RecordStop].Connect(signal, "stop", OBSStopRecording, this);
    connections[RecordStopping].Connect(signal, "stopping", OBSRecordStopping, this);
}

// Reuses the output while the type stays the same, which keeps its signal connections. A new type
// replaces the output, and the flags callers see are then driven by the new one.
bool BasicOutputHandler::EnsureStreamOutput(const char *type, const char *name)
{
    if (streamOutputType == type && streamingOutput)
        return true;
    // These four are bound to the old output's signal handler, so they go before the assignment
    // below releases that output.
    for (Connection c : {StreamDelayStarting, StreamStopping, StreamStart, StreamStop})
        connections[c].Disconnect();
    streamingOutput =
        OBSOutputAutoRelease(obs_output_create(type, name, nullptr, nullptr)).Get();
    if (!streamingOutput) {
        blog(LOG_WARNING, "Creation of stream output type '%s' failed!", type);
        // Clearing the type makes the next attempt try to create the output again.
        streamOutputType.clear();
        return false;
    }
    signal_handler_t *signal = obs_output_get_signal_handler(streamingOutput);
    connections[StreamDelayStarting].Connect(signal, "starting", OBSStreamStarting, this);
    connections[StreamStopping].Connect(signal, "stopping", OBSStreamStopping, this);
    connections[StreamStart].Connect(signal, "start", OBSStartStreaming, this);
    connections[StreamStop].Connect(signal, "stop", OBSStopStreaming, this);
    streamOutputType = type;
    return true;
}

// SetupStreaming must have succeeded first, since streamingOutput is used here without a null
// check. The socket options, delay and reconnect settings are applied before the start because the
// output reads them when it starts. The service is used only to name the type in the failure
// message.
bool BasicOutputHandler::StartStreamOutput(obs_service_t *service)
{
    config_t *config = Config();
    OBSDataAutoRelease settings = obs_data_create();
    obs_data_set_string(settings, "bind_ip", ConfigString(config, "Output", "BindIP"));
    obs_data_set_bool(settings, "new_socket_loop_enabled",
                      ConfigBool(config, "Output", "NewSocketLoopEnable"));
    obs_data_set_bool(settings, "low_latency_mode_enabled",
                      ConfigBool(config, "Output", "LowLatencyEnable"));
    obs_data_set_bool(settings, "dyn_bitrate", ConfigBool(config, "Output", "DynamicBitrate"));
    obs_output_update(streamingOutput, settings);

    const StreamRetrySettings retry = ReadStreamRetrySettings(config);
    obs_output_set_delay(streamingOutput, uint32_t(retry.delaySec), retry.delayFlags);
    obs_output_set_reconnect_settings(streamingOutput, retry.maxRetries, retry.retryDelay);
    // The service built for a stream command is a plain RTMP server and key: one audio track.

    if (obs_output_start(streamingOutput))
        return true;
    // The error text may be null or empty, and the log line leaves out its "Last Error" part in
    // both cases.
    const char *error = obs_output_get_last_error(streamingOutput);
    const bool hasError = error && *error;
    const char *type = service ? obs_service_get_output_type(service) : nullptr;
    blog(LOG_WARNING, "Stream output type '%s' failed to start!%s%s", type ? type : "",
         hasError ? "  Last Error: " : "", hasError ? error : "");
    return false;
}

// A normal stop lets the output finish what it still has to send, including a stream delay, so it
// can still be active when this returns. A forced stop does not wait. The flags change when the
// "stop" signal arrives, not here.
void BasicOutputHandler::StopOutput(obs_output_t *output, bool force)
{
    if (!output)
        return;
    if (force)
        obs_output_force_stop(output);
    else
        obs_output_stop(output);
}

void BasicOutputHandler::StopStreaming(bool force)
{
    StopOutput(streamingOutput, force);
}

void BasicOutputHandler::StopRecording(bool force)
{
    StopOutput(recordingOutput, force);
}

// Asks the output itself, so the answer can differ for a moment from isStreaming, which changes
// only when a signal arrives.
bool BasicOutputHandler::StreamingActive() const
{
    return streamingOutput && obs_output_active(streamingOutput);
}

bool BasicOutputHandler::RecordingActive() const
{
    return recordingOutput && obs_output_active(recordingOutput);
}

// ---- simple mode -----------------------------------------------------------------------------

SimpleOutput::SimpleOutput(OBSBasic *main) : BasicOutputHandler(main)
{
    // A throw from here on still runs the base class destructor, because the base is already
    // built, so signals and outputs made so far are released.
    streamVideoEncoder = CreateVideoEncoder("obs_x264", "simple_h264_stream", nullptr);
    if (!streamVideoEncoder)
        throw "Failed to create h264 streaming encoder (simple output)";
    if (!CreateAACEncoder(streamAudioEncoder, streamAudioEncoderId, GetAudioBitrate(),
                          "simple_aac", 0))
        throw "Failed to create aac streaming encoder (simple output)";
    // The last argument is the audio mixer: the stream's encoder takes mixer 0 and this one mixer
    // 1, so the archive can carry different sound.
    if (!CreateAACEncoder(archiveAudioEncoder, archiveAudioEncoderId, GetAudioBitrate(),
                          "simple_archive_aac", 1))
        throw "Failed to create aac arhive encoder (simple output)";

    // Has to come before the block below. It decides recordsViaFfmpeg, and for lossless it has
    // already created recordingOutput, which the muxer output would otherwise replace.
    LoadRecordingPreset();

    if (!recordsViaFfmpeg) {
        if (ConfigBool(Config(), "SimpleOutput", "RecRB")
            && !CreateReplayBuffer(*this, Str("ReplayBuffer")))
            throw "Failed to create replay buffer output (simple output)";
        recordingOutput = OBSOutputAutoRelease(
            obs_output_create("ffmpeg_muxer", "simple_file_output", nullptr, nullptr)).Get();
        if (!recordingOutput)
            throw "Failed to create recording output (simple output)";
    }
    ConnectRecordingSignals();
}

// Moves the configured bitrate to the nearest one some encoder offers, so the exact match in
// CreateAACEncoder can succeed.
int SimpleOutput::GetAudioBitrate() const
{
    return FindClosestAvailableAACBitrate(ConfigInt(Config(), "SimpleOutput", "ABitrate", 1024));
}

int SimpleOutput::CalcCRF(int crf) const
{
    const int cx = ConfigInt(Config(), "Video", "OutputCX", 16384);
    const int cy = ConfigInt(Config(), "Video", "OutputCY", 16384);
    return CalcCRFFor(crf, cx, cy, lowCpuX264);
}

// Settles what a recording is made of, in three cases. "Stream" gives it separate encoders that
// follow the stream's settings, "Lossless" hands raw video and audio to the FFmpeg output and
// needs no encoders here, and other qualities use a CRF preset. The two flags it sets steer
// UpdateRecording, SetupOutputs and ConfigureRecording.
void SimpleOutput::LoadRecordingPreset()
{
    config_t *config = Config();
    recordEncoderChoice = ConfigString(config, "SimpleOutput", "RecEncoder");
    recordQuality = ConfigString(config, "SimpleOutput", "RecQuality");
    recordsViaFfmpeg = false;

    if (recordQuality == "Stream") {
        // Encoders of its own with the stream's settings: pausing the recording pauses its
        // encoders, which must not pause a stream running beside it.
        recordVideoEncoder = CreateVideoEncoder("obs_x264", "simple_h264_recording", nullptr);
        if (!recordVideoEncoder)
            throw "Failed to create h264 recording encoder (simple output)";
        if (!CreateAACEncoder(recordAudioEncoder, recordAudioEncoderId, GetAudioBitrate(),
                              "simple_aac_recording", 0))
            throw "Failed to create aac recording encoder (simple output)";
        usesRecordingPreset = false;
        return;
    }
    if (recordQuality == "Lossless") {
        recordingOutput = OBSOutputAutoRelease(
            obs_output_create("ffmpeg_output", "simple_ffmpeg_output", nullptr, nullptr)).Get();
        if (!recordingOutput)
            throw "Failed to create recording FFmpeg output (simple output)";
        // The value is a bit mask, so 1 selects the first track alone.
        obs_output_set_mixers(recordingOutput, 1);
        OBSDataAutoRelease settings = obs_data_create();
        obs_data_set_string(settings, "format_name", "avi");
        obs_data_set_string(settings, "video_encoder", "utvideo");
        obs_data_set_string(settings, "audio_encoder", "pcm_s16le");
        obs_output_update(recordingOutput, settings);
        usesRecordingPreset = true;
        recordsViaFfmpeg = true;
        return;
    }
    lowCpuX264 = false;
    if (recordEncoderChoice == "x264" || recordEncoderChoice == "x264_lowcpu") {
        lowCpuX264 = recordEncoderChoice == "x264_lowcpu";
        recordVideoEncoder = CreateVideoEncoder("obs_x264", "simple_h264_recording", nullptr);
        if (!recordVideoEncoder)
            throw "Failed to create h264 recording encoder (simple output)";
    }
    usesRecordingPreset = true;
    // 192 is used as it stands, without the search for the closest bitrate, so construction fails
    // when no encoder offers exactly 192. UpdateRecordingSettings sends the same number and has to
    // be changed with it.
    if (!CreateAACEncoder(recordAudioEncoder, recordAudioEncoderId, 192, "simple_aac_recording", 0))
        throw "Failed to create aac recording encoder (simple output)";
}

// Returns a fresh object on each call, so Update can let the service alter it without touching the
// profile. The returned OBSData holds its own reference, which keeps the data alive after the
// local one is released.
OBSData SimpleOutput::StreamVideoSettings() const
{
    config_t *config = Config();
    OBSDataAutoRelease settings = obs_data_create();
    obs_data_set_string(settings, "rate_control", "CBR");
    obs_data_set_int(settings, "bitrate", ConfigInt(config, "SimpleOutput", "VBitrate"));
    if (ConfigBool(config, "SimpleOutput", "UseAdvanced")) {
        obs_data_set_string(settings, "preset", ConfigString(config, "SimpleOutput", "Preset"));
        obs_data_set_string(settings, "x264opts",
                            ConfigString(config, "SimpleOutput", "x264Settings"));
    }
    return settings.Get();
}

OBSData SimpleOutput::StreamAudioSettings() const
{
    OBSDataAutoRelease settings = obs_data_create();
    obs_data_set_string(settings, "rate_control", "CBR");
    obs_data_set_int(settings, "bitrate", GetAudioBitrate());
    return settings.Get();
}

void SimpleOutput::Update()
{
    config_t *config = Config();
    OBSData video = StreamVideoSettings();
    OBSData audio = StreamAudioSettings();
    // The service may change both sets to fit its own limits, so this runs after the profile
    // values are filled in and before the encoders receive them.
    obs_service_apply_encoder_settings(owner->GetService(), video, audio);
    // Puts back the two bitrates only; other values the service changed stay changed. With a
    // configured 8000 and a service that lowers it to 6000, the encoder gets 8000 when this option
    // is on.
    if (ConfigBool(config, "Stream1", "IgnoreRecommended")) {
        obs_data_set_int(video, "bitrate", ConfigInt(config, "SimpleOutput", "VBitrate"));
        obs_data_set_int(audio, "bitrate", GetAudioBitrate());
    }
    // For canvas formats other than I420 and NV12, the stream encoder is asked to take NV12, so
    // frames are converted before they reach it.
    const video_format format = video_output_get_format(obs_get_video());
    if (format != VIDEO_FORMAT_I420 && format != VIDEO_FORMAT_NV12)
        obs_encoder_set_preferred_video_format(streamVideoEncoder, VIDEO_FORMAT_NV12);
    obs_encoder_update(streamVideoEncoder, video);
    obs_encoder_update(streamAudioEncoder, audio);
    obs_encoder_update(archiveAudioEncoder, audio);
    // With the "Stream" quality the recording encoders copy the stream's settings, but not during
    // a recording, whose encoders would then change in mid-file.
    if (recordQuality == "Stream" && !isRecording) {
        obs_encoder_update(recordVideoEncoder, video);
        obs_encoder_update(recordAudioEncoder, audio);
    }
}

// Call this only while no output is active: libobs does not let an encoder in use switch its video
// or audio source. It also refreshes the settings, so a caller need not call Update first.
void SimpleOutput::SetupOutputs()
{
    Update();
    obs_encoder_set_video(streamVideoEncoder, obs_get_video());
    obs_encoder_set_audio(streamAudioEncoder, obs_get_audio());
    obs_encoder_set_audio(archiveAudioEncoder, obs_get_audio());
    // The FFmpeg output takes raw frames and samples, so it is given the video and audio directly
    // and the recording encoders are passed over.
    if (recordsViaFfmpeg) {
        obs_output_set_media(recordingOutput, obs_get_video(), obs_get_audio());
        return;
    }
    if (recordVideoEncoder)
        obs_encoder_set_video(recordVideoEncoder, obs_get_video());
    if (recordAudioEncoder)
        obs_encoder_set_audio(recordAudioEncoder, obs_get_audio());
}

void SimpleOutput::UpdateRecordingSettings()
{
    // A starting CRF of 16 serves "HQ" and 23 the rest. For HQ at 1280x720 with the low-CPU
    // choice, 16 loses 2 for that choice and 2 for the size, giving 12.
    const int crf = CalcCRF(recordQuality == "HQ" ? 16 : 23);
    // Comparing the first four characters catches both "x264" and "x264_lowcpu", the two choices
    // for which LoadRecordingPreset creates this encoder.
    if (recordEncoderChoice.compare(0, 4, "x264") == 0) {
        OBSDataAutoRelease settings = obs_data_create();
        obs_data_set_int(settings, "crf", crf);
        obs_data_set_bool(settings, "use_bufsize", true);
        obs_data_set_string(settings, "rate_control", "CRF");
        obs_data_set_string(settings, "profile", "high");
        obs_data_set_string(settings, "preset", lowCpuX264 ? "ultrafast" : "veryfast");
        obs_encoder_update(recordVideoEncoder, settings);
    }
    OBSDataAutoRelease audio = obs_data_create();
    obs_data_set_int(audio, "bitrate", 192);
    obs_data_set_string(audio, "rate_control", "CBR");
    obs_encoder_update(recordAudioEncoder, audio);
}

// Does nothing while a recording or the replay buffer runs, because both use the recording
// encoders and neither settings nor attachments may change under them.
void SimpleOutput::UpdateRecording()
{
    if (isReplayBufferActive || isRecording)
        return;
    if (usesRecordingPreset) {
        if (!recordsViaFfmpeg)
            UpdateRecordingSettings();
    } else if (!streamingOutput || !obs_output_active(streamingOutput)) {
        // Update also writes to the stream's encoders, so it is skipped while a stream is running.
        Update();
    }
    if (!anyActive())
        SetupOutputs();
    if (!recordsViaFfmpeg) {
        obs_output_set_video_encoder(recordingOutput, recordVideoEncoder);
        obs_output_set_audio_encoder(recordingOutput, recordAudioEncoder, 0);
        if (replayBufferOutput) {
            // The replay buffer shares the recording's encoders, so the same packets serve both
            // and the picture is encoded once.
            obs_output_set_video_encoder(replayBufferOutput, recordVideoEncoder);
            obs_output_set_audio_encoder(replayBufferOutput, recordAudioEncoder, 0);
        }
    }
}

bool SimpleOutput::ConfigureRecording(bool replayBuffer, const std::string &fixedPath)
{
    (void)replayBuffer;
    config_t *config = Config();
    const char *path = ConfigString(config, "SimpleOutput", "FilePath");
    const char *format = ConfigString(config, "SimpleOutput", "RecFormat");
    const char *muxer = ConfigString(config, "SimpleOutput", "MuxerCustom");
    const bool noSpace = ConfigBool(config, "SimpleOutput", "FileNameWithoutSpace");
    const char *filenameFormat = ConfigString(config, "Output", "FilenameFormatting");
    const bool overwrite = ConfigBool(config, "Output", "OverwriteIfExists");

    // The name is generated even when a fixed path is given, and is then dropped.
    const std::string pattern = GetFormatString(filenameFormat, nullptr, nullptr);
    const std::string generated =
        GetRecordingFilename(config, path, recordsViaFfmpeg ? "avi" : format, noSpace, overwrite,
                             pattern.c_str(), recordsViaFfmpeg);

    OBSDataAutoRelease settings = obs_data_create();
    const std::string file = fixedPath.empty() ? generated : fixedPath;
    // The two output kinds name their target differently: "url" for the FFmpeg output and "path"
    // for the muxer. A value under the wrong name would be ignored.
    obs_data_set_string(settings, recordsViaFfmpeg ? "url" : "path", file.c_str());
    // The file actually written decides the muxer options, not RecFormat: a fixed path ending in
    // ".mp4" gets the fragment options even when the profile says "mkv". The temporary string
    // lives until the end of this statement, long enough for the setter to copy it.
    obs_data_set_string(settings, "muxer_settings",
                        recordsViaFfmpeg ? muxer : RecordingMuxerSettings(muxer, file).c_str());
    obs_output_update(recordingOutput, settings);
    return true;
}

// The order matters: the encoders are refreshed and attached, then the file name is set, then the
// output starts. True means that libobs accepted the start; isRecording turns true later, from the
// "start" signal.
bool SimpleOutput::StartRecording(std::string fixedPath)
{
    blog(LOG_DEBUG, "%s:%s:%d:  fixedPath: %s ", "StartRecording", __FILE__, __LINE__,
         fixedPath.c_str());
    UpdateRecording();
    ConfigureRecording(false, fixedPath);
    if (obs_output_start(recordingOutput))
        return true;
    const char *error = obs_output_get_last_error(recordingOutput);
    blog(LOG_ERROR, "StartRecording failed: '%s'",
         error && *error ? error : "Output.StartFailedGeneric");
    return false;
}

bool SimpleOutput::SetupStreaming(obs_service_t *service)
{
    // With a recording already active the encoders keep their video and audio, and only the stream
    // output is prepared.
    if (!anyActive())
        SetupOutputs();
    const char *type = StreamOutputTypeFor(obs_service_get_output_type(service),
                                           obs_service_get_url(service));
    // The audio codec is checked only when the output is created or its type changes. A second
    // stream of the same type goes straight to attaching the encoders.
    if (type != streamOutputType || !streamingOutput) {
        if (!EnsureStreamOutput(type, "simple_stream"))
            return false;
        // Only an output that takes encoded packets limits the codec; one that takes raw data
        // skips this check.
        if (obs_output_get_flags(streamingOutput) & OBS_OUTPUT_ENCODED) {
            const char *codec = obs_output_get_supported_audio_codecs(streamingOutput);
            if (!codec) {
                blog(LOG_WARNING, "Failed to load audio codec");
                return false;
            }
            // For an output that wants another codec, the AAC encoder is replaced by one found by
            // codec name, with the same bitrate and mixer 0. It needs its audio source set here
            // because SetupOutputs has already run or was skipped.
            if (strcmp(codec, "aac") != 0) {
                OBSEncoder alt = OBSEncoderAutoRelease(obs_audio_encoder_create(
                    FindAudioEncoderFromCodec(codec), "alt_audio_enc", nullptr, 0, nullptr)).Get();
                if (!alt)
                    return false;
                OBSDataAutoRelease settings = obs_data_create();
                obs_data_set_int(settings, "bitrate", GetAudioBitrate());
                obs_encoder_update(alt, settings);
                obs_encoder_set_audio(alt, obs_get_audio());
                streamAudioEncoder = alt;
                // The held encoder is no longer the AAC type the id named. An empty id keeps
                // CreateAACEncoder from taking it for a match.
                streamAudioEncoderId.clear();
            }
        }
    }
    obs_output_set_video_encoder(streamingOutput, streamVideoEncoder);
    obs_output_set_audio_encoder(streamingOutput, streamAudioEncoder, 0);
    obs_output_set_service(streamingOutput, service);
    return true;
}

bool SimpleOutput::StartStreaming(obs_service_t *service)
{
    return StartStreamOutput(service);
}

// ---- advanced mode ---------------------------------------------------------------------------

AdvancedOutput::AdvancedOutput(OBSBasic *main) : BasicOutputHandler(main)
{
    config_t *config = Config();
    const char *recType = ConfigString(config, "AdvOut", "RecType");
    const char *streamEncoder = ConfigString(config, "AdvOut", "Encoder");
    const char *recordEncoder = ConfigString(config, "AdvOut", "RecEncoder");
    blog(LOG_DEBUG, "%s:%s:%d:  trace ", "AdvancedOutput", __FILE__, __LINE__);

    // These three flags are fixed for the life of the handler, so a changed recording type or
    // encoder takes effect only with a new handler. An encoder named "none" means that recordings
    // reuse the stream's video encoder.
    ffmpegMode = EqualsIgnoringCase(recType, "FFmpeg");
    ffmpegToFile = ffmpegMode && ConfigBool(config, "AdvOut", "FFOutputToFile");
    sharesStreamEncoder = EqualsIgnoringCase(recordEncoder, "none");

    streamEncoderSettings = OBSDataAutoRelease(obs_data_create()).Get();
    // Starting values for the encoders created below. UpdateStreamSettings lays this object over
    // the encoder's defaults, so its bitrate replaces the default one each time settings are
    // refreshed.
    obs_data_set_int(streamEncoderSettings, "bitrate", 600);
    recordEncoderSettings = OBSDataAutoRelease(obs_data_create()).Get();
    obs_data_set_int(recordEncoderSettings, "bitrate", 600);
    obs_data_set_string(recordEncoderSettings, "rate_control", "CBR");

    if (ffmpegMode) {
        recordingOutput = OBSOutputAutoRelease(
            obs_output_create("ffmpeg_output", "adv_ffmpeg_output", nullptr, nullptr)).Get();
        if (!recordingOutput)
            throw "Failed to create recording FFmpeg output (advanced output)";
    } else {
        if (ConfigBool(config, "AdvOut", "RecRB")
            && !CreateReplayBuffer(*this, Str("ReplayBuffer")))
            throw "Failed to create replay buffer output (advanced output)";
        recordingOutput = OBSOutputAutoRelease(
            obs_output_create("ffmpeg_muxer", "adv_file_output", nullptr, nullptr)).Get();
        if (!recordingOutput)
            throw "Failed to create recording output (advanced output)";
        if (!sharesStreamEncoder) {
            recordVideoEncoder =
                CreateVideoEncoder(recordEncoder, "recording_h264", recordEncoderSettings);
            if (!recordVideoEncoder)
                throw "Failed to create recording h264 encoder (advanced output)";
        }
    }

    streamVideoEncoder = CreateVideoEncoder(streamEncoder, "streaming_h264", streamEncoderSettings);
    if (!streamVideoEncoder)
        throw "Failed to create streaming h264 encoder (advanced output)";

    // Reads the settings of whichever encoder feeds the recording. "CBR", "VBR" and "ABR" in
    // either letter case mark it as driven by a bitrate; a quality mode such as "CRF" does not.
    const char *rateControl = obs_data_get_string(
        sharesStreamEncoder ? streamEncoderSettings : recordEncoderSettings, "rate_control");
    bitrateRateControl = EqualsIgnoringCase(rateControl, "CBR")
        || EqualsIgnoringCase(rateControl, "VBR") || EqualsIgnoringCase(rateControl, "ABR");
    blog(LOG_INFO, "%s:%s:%d:  rate_control: %s, usesBitrate: %d ....", "AdvancedOutput",
         __FILE__, __LINE__, rateControl ? rateControl : "", bitrateRateControl ? 1 : 0);

    // Creates an encoder for each of the six tracks, used or not, so a recording can pick its
    // tracks at start. Track n reads its own bitrate and listens to mixer n - 1.
    for (int i = 0; i < trackCount; ++i) {
        char name[16];
        snprintf(name, sizeof(name), "adv_aac%d", i);
        if (!CreateAACEncoder(trackEncoders[i], trackEncoderIds[i], GetAudioBitrate(size_t(i)),
                              name, size_t(i)))
            throw "Failed to create audio encoder (advanced output)";
    }

    const int streamTrack = ReadTrackNumber(config, "AdvOut", "TrackIndex") - 1;
    // A local, empty id never matches a type, so an encoder is created here each time. The stream
    // thus gets an encoder apart from trackEncoders, even when both carry the same track.
    std::string streamId;
    if (!CreateAACEncoder(streamAudioEncoder, streamId, GetAudioBitrate(size_t(streamTrack)),
                          "adv_stream_aac", size_t(streamTrack)))
        throw "Failed to create streaming audio encoder (advanced output)";
    const int vodTrack = ReadTrackNumber(config, "AdvOut", "VodTrackIndex") - 1;
    std::string archiveId;
    if (!CreateAACEncoder(archiveAudioEncoder, archiveId, GetAudioBitrate(size_t(vodTrack)),
                          "adv_archive_aac", size_t(vodTrack)))
        throw "Failed to create archive audio encoder (advanced output)";

    ConnectRecordingSignals();
}

// Takes a track counted from 0. An index past the end is held to the last key, so 9 reads
// Track6Bitrate and not beyond the array.
int AdvancedOutput::GetAudioBitrate(size_t track) const
{
    static const char *keys[trackCount] = {"Track1Bitrate", "Track2Bitrate", "Track3Bitrate",
                                           "Track4Bitrate", "Track5Bitrate", "Track6Bitrate"};
    return FindClosestAvailableAACBitrate(
        ConfigInt(Config(), "AdvOut", keys[std::min<size_t>(track, trackCount - 1)], 1024));
}

void AdvancedOutput::Update()
{
    UpdateStreamSettings();
    // The recording encoder exists only when it is neither shared with the stream nor replaced by
    // the FFmpeg output, so both cases skip it.
    if (!sharesStreamEncoder && !ffmpegMode)
        UpdateRecordingSettings();
    UpdateAudioSettings();
}

// Builds the settings in layers: the encoder's defaults, then the handler's own values, then the
// service's changes. Starting from the defaults gives the service a complete set to judge and
// returns values it changed earlier to normal.
void AdvancedOutput::UpdateStreamSettings()
{
    config_t *config = Config();
    OBSDataAutoRelease settings = obs_encoder_get_defaults(streamVideoEncoder);
    obs_data_apply(settings, streamEncoderSettings);
    if (ConfigBool(config, "AdvOut", "ApplyServiceSettings")) {
        // Saved before the service can change it, so that IgnoreRecommended restores the handler's
        // value and not the service's.
        const long long bitrate = obs_data_get_int(settings, "bitrate");
        obs_service_apply_encoder_settings(owner->GetService(), settings, nullptr);
        if (ConfigBool(config, "Stream1", "IgnoreRecommended"))
            obs_data_set_int(settings, "bitrate", bitrate);
    }
    const video_format format = video_output_get_format(obs_get_video());
    if (format != VIDEO_FORMAT_I420 && format != VIDEO_FORMAT_NV12)
        obs_encoder_set_preferred_video_format(streamVideoEncoder, VIDEO_FORMAT_NV12);
    obs_encoder_update(streamVideoEncoder, settings);
}

void AdvancedOutput::UpdateRecordingSettings()
{
    obs_encoder_update(recordVideoEncoder, recordEncoderSettings);
}

void AdvancedOutput::UpdateAudioSettings()
{
    config_t *config = Config();
    const bool applyService = ConfigBool(config, "AdvOut", "ApplyServiceSettings");
    const bool ignoreRecommended = ConfigBool(config, "Stream1", "IgnoreRecommended");
    const int streamTrack = ReadTrackNumber(config, "AdvOut", "TrackIndex");
    const int vodTrack = ReadTrackNumber(config, "AdvOut", "VodTrackIndex");

    // One pass serves the track encoders, the stream and the archive. When the stream and the
    // archive use the same track, both are updated in the same round.
    for (int n = 1; n <= trackCount; ++n) {
        OBSDataAutoRelease settings = obs_data_create();
        obs_data_set_int(settings, "bitrate", GetAudioBitrate(size_t(n - 1)));

        char key[16];
        snprintf(key, sizeof(key), "Track%dName", n);
        const std::string configured = ConfigString(config, "AdvOut", key);
        // An unset name becomes "Track1" to "Track6".
        const std::string name = configured.empty() ? "Track" + std::to_string(n) : configured;
        obs_encoder_set_name(trackEncoders[n - 1], name.c_str());
        // Done before the service's changes below, so recordings keep the profile's bitrate.
        // Moving it down would let the streaming service's limits reach the recorded tracks.
        obs_encoder_update(trackEncoders[n - 1], settings);

        if (n != streamTrack && n != vodTrack)
            continue;
        if (applyService) {
            // The same save and restore as for video. With 320 configured and a service limit of
            // 160, the stream gets 160, or 320 when recommendations are ignored.
            const long long bitrate = obs_data_get_int(settings, "bitrate");
            obs_service_apply_encoder_settings(owner->GetService(), nullptr, settings);
            if (ignoreRecommended)
                obs_data_set_int(settings, "bitrate", bitrate);
        }
        if (n == streamTrack)
            obs_encoder_update(streamAudioEncoder, settings);
        if (n == vodTrack)
            obs_encoder_update(archiveAudioEncoder, settings);
    }
}

// Attaches sources and encoders without refreshing the settings, unlike the simple mode, so
// callers update those first. It must not run while an output is active.
void AdvancedOutput::SetupOutputs()
{
    obs_encoder_set_video(streamVideoEncoder, obs_get_video());
    if (recordVideoEncoder)
        obs_encoder_set_video(recordVideoEncoder, obs_get_video());
    for (OBSEncoder &encoder : trackEncoders)
        obs_encoder_set_audio(encoder, obs_get_audio());
    obs_encoder_set_audio(streamAudioEncoder, obs_get_audio());
    obs_encoder_set_audio(archiveAudioEncoder, obs_get_audio());
    SetupStreamOutput();
    if (ffmpegMode)
        SetupFFmpeg();
    else
        SetupRecording();
}

void AdvancedOutput::SetupStreamOutput()
{
    config_t *config = Config();
    unsigned cx = 0;
    unsigned cy = 0;
    if (ConfigBool(config, "AdvOut", "Rescale"))
        ParseRescale(ConfigString(config, "AdvOut", "RescaleRes"), cx, cy);
    // Before the first stream there is no output yet; SetupStreaming attaches the encoder once it
    // has made one.
    if (streamingOutput)
        obs_output_set_audio_encoder(streamingOutput, streamAudioEncoder, 0);
    // 0 x 0 turns scaling off, so this also undoes an earlier rescale when the option has been
    // switched off or its text cannot be read.
    obs_encoder_set_scaled_size(streamVideoEncoder, cx, cy);
    obs_encoder_set_video(streamVideoEncoder, obs_get_video());

    const char *id = obs_service_get_id(owner->GetService());
    // For a custom server the service's values are applied here whatever ApplyServiceSettings
    // says. An encoder update merges just the keys it is given, so this set, which starts empty,
    // changes nothing beyond what the service puts in.
    if (id && strcmp(id, "rtmp_custom") == 0) {
        OBSDataAutoRelease settings = obs_data_create();
        obs_service_apply_encoder_settings(owner->GetService(), settings, nullptr);
        obs_encoder_update(streamVideoEncoder, settings);
    }
}

void AdvancedOutput::SetupRecording()
{
    config_t *config = Config();
    const char *path = ConfigString(config, "AdvOut", "RecFilePath");
    const char *muxer = ConfigString(config, "AdvOut", "RecMuxerCustom");
    const bool flv = strcmp(ConfigString(config, "AdvOut", "RecFormat"), "flv") == 0;
    const int tracks = AdvancedRecordingTracks(config, flv);

    if (sharesStreamEncoder) {
        obs_output_set_video_encoder(recordingOutput, streamVideoEncoder);
    } else {
        unsigned cx = 0;
        unsigned cy = 0;
        if (ConfigBool(config, "AdvOut", "RecRescale"))
            ParseRescale(ConfigString(config, "AdvOut", "RecRescaleRes"), cx, cy);
        obs_encoder_set_scaled_size(recordVideoEncoder, cx, cy);
        obs_encoder_set_video(recordVideoEncoder, obs_get_video());
        obs_output_set_video_encoder(recordingOutput, recordVideoEncoder);
    }

    // Clears each slot first, because an earlier recording may have used more tracks than this one
    // and its extra encoders would otherwise stay attached.
    for (size_t i = 0; i < MAX_AUDIO_MIXES; ++i)
        obs_output_set_audio_encoder(recordingOutput, nullptr, i);
    if (flv) {
        // For FLV the value is a track number, so 3 picks trackEncoders[2], and it goes in slot 0
        // as the file's single audio track.
        if (tracks != 0)
            obs_output_set_audio_encoder(recordingOutput, trackEncoders[tracks - 1], 0);
    } else {
        // Output slots are filled without gaps, whatever the track numbers. A mask of 5 has tracks
        // 1 and 3 set, so trackEncoders[0] goes to slot 0 and trackEncoders[2] to slot 1.
        size_t next = 0;
        for (int i = 0; i < trackCount; ++i) {
            if (tracks & (1 << i))
                obs_output_set_audio_encoder(recordingOutput, trackEncoders[i], next++);
        }
    }

    OBSDataAutoRelease settings = obs_data_create();
    // This is the folder for now. StartRecording replaces it with the full file name, and the
    // muxer settings with ones suited to that file.
    obs_data_set_string(settings, "path", path);
    obs_data_set_string(settings, "muxer_settings", muxer);
    obs_output_update(recordingOutput, settings);
}

void AdvancedOutput::SetupFFmpeg()
{
    config_t *config = Config();
    OBSDataAutoRelease settings = obs_data_create();
    // Pairs each FFmpeg output setting with its profile key. The texts are copied as they are and
    // the numbers go through ConfigInt, so a new option needs one more row in the fitting table.
    const struct {
        const char *setting;
        const char *key;
    } texts[] = {{"url", "FFURL"},
                 {"format_name", "FFFormat"},
                 {"format_mime_type", "FFFormatMimeType"},
                 {"muxer_settings", "FFMCustom"},
                 {"video_encoder", "FFVEncoder"},
                 {"video_settings", "FFVCustom"},
                 {"audio_encoder", "FFAEncoder"},
                 {"audio_settings", "FFACustom"}},
      numbers[] = {{"gop_size", "FFVGOPSize"},
                   {"video_bitrate", "FFVBitrate"},
                   {"video_encoder_id", "FFVEncoderId"},
                   {"audio_bitrate", "FFABitrate"},
                   {"audio_encoder_id", "FFAEncoderId"}};
    for (const auto &entry : texts)
        obs_data_set_string(settings, entry.setting, ConfigString(config, "AdvOut", entry.key));
    for (const auto &entry : numbers)
        obs_data_set_int(settings, entry.setting, ConfigInt(config, "AdvOut", entry.key));
    if (ConfigBool(config, "AdvOut", "FFRescale")) {
        int cx = 0;
        int cy = 0;
        const char *res = ConfigString(config, "AdvOut", "FFRescaleRes");
        // The size is passed on only when both numbers were read and neither is 0. Otherwise the
        // scale keys stay unset and the output keeps the canvas size.
        if (sscanf(res, "%dx%d", &cx, &cy) == 2 && cx != 0 && cy != 0) {
            obs_data_set_int(settings, "scale_width", cx);
            obs_data_set_int(settings, "scale_height", cy);
        }
    }
    // A bit mask of tracks, where the limit of 63 has all six bits set. A value of 5 records
    // tracks 1 and 3.
    obs_output_set_mixers(recordingOutput, size_t(ConfigInt(config, "AdvOut", "FFAudioMixes", 63)));
    obs_output_set_media(recordingOutput, obs_get_video(), obs_get_audio());
    obs_output_update(recordingOutput, settings);
}

bool AdvancedOutput::StartRecording(std::string fixedPath)
{
    config_t *config = Config();
    if (sharesStreamEncoder) {
        // The shared encoder may already feed a live stream, so its settings are refreshed only
        // when no stream is active.
        if (!StreamingActive())
            UpdateStreamSettings();
    } else if (!ffmpegMode) {
        UpdateRecordingSettings();
    }
    UpdateAudioSettings();
    // Runs after the updates above because SetupOutputs changes no track settings itself. If
    // something is active, the attachments made earlier are kept.
    if (!anyActive())
        SetupOutputs();

    // An FFmpeg recording sent to an address skips this block and keeps the "url" that SetupFFmpeg
    // took from FFURL. One written to a file has that value replaced by the file name here.
    if (!ffmpegMode || ffmpegToFile) {
        const char *folder = ConfigString(config, "AdvOut", ffmpegToFile ? "FFFilePath" : "RecFilePath");
        const char *ext = ConfigString(config, "AdvOut", ffmpegToFile ? "FFExtension" : "RecFormat");
        const bool noSpace = ConfigBool(
            config, "AdvOut", ffmpegToFile ? "FFFileNameWithoutSpace" : "RecFileNameWithoutSpace");
        const std::string generated = GetRecordingFilename(
            config, folder, ext, noSpace, ConfigBool(config, "Output", "OverwriteIfExists"),
            ConfigString(config, "Output", "FilenameFormatting"), ffmpegToFile);
        OBSDataAutoRelease settings = obs_data_create();
        const std::string file = fixedPath.empty() ? generated : fixedPath;
        obs_data_set_string(settings, ffmpegToFile ? "url" : "path", file.c_str());
        // The FFmpeg output received its own muxer options in SetupFFmpeg, and these would
        // overwrite them.
        if (!ffmpegMode)
            obs_data_set_string(settings, "muxer_settings",
                                RecordingMuxerSettings(ConfigString(config, "AdvOut", "RecMuxerCustom"), file).c_str());
        obs_output_update(recordingOutput, settings);
    }

    if (obs_output_start(recordingOutput))
        return true;
    const char *error = obs_output_get_last_error(recordingOutput);
    blog(LOG_ERROR, "StartRecording failed: '%s'",
         error && *error ? error : "Output.StartFailedGeneric");
    return false;
}

bool AdvancedOutput::SetupStreaming(obs_service_t *service)
{
    config_t *config = Config();
    const int streamTrack = ReadTrackNumber(config, "AdvOut", "TrackIndex");
    // When the recording shares the stream's encoder and is already active, its settings are left
    // alone, so starting a stream does not change the file being written.
    if (!(sharesStreamEncoder && (ffmpegMode || obs_output_active(recordingOutput))))
        UpdateStreamSettings();
    UpdateAudioSettings();
    if (!anyActive())
        SetupOutputs();

    const char *type = StreamOutputTypeFor(obs_service_get_output_type(service),
                                           obs_service_get_url(service));
    if (type != streamOutputType || !streamingOutput) {
        if (!EnsureStreamOutput(type, "adv_stream"))
            return false;
        if (obs_output_get_flags(streamingOutput) & OBS_OUTPUT_ENCODED) {
            const char *codec = obs_output_get_supported_audio_codecs(streamingOutput);
            if (!codec) {
                blog(LOG_WARNING, "Failed to load audio codec");
                return false;
            }
            if (strcmp(codec, "aac") != 0) {
                // The alternative encoder takes over the settings of the one it replaces, so the
                // bitrate that UpdateAudioSettings has just worked out is kept. Its mixer is the
                // stream's track counted from 0.
                OBSDataAutoRelease previous = obs_encoder_get_settings(streamAudioEncoder);
                OBSEncoder alt = OBSEncoderAutoRelease(obs_audio_encoder_create(
                    FindAudioEncoderFromCodec(codec), "alt_audio_enc", nullptr,
                    size_t(streamTrack - 1), nullptr)).Get();
                if (!alt)
                    return false;
                obs_encoder_update(alt, previous);
                obs_encoder_set_audio(alt, obs_get_audio());
                streamAudioEncoder = alt;
            }
        }
    }
    obs_output_set_video_encoder(streamingOutput, streamVideoEncoder);
    obs_output_set_audio_encoder(streamingOutput, streamAudioEncoder, 0);
    return true;
}

bool AdvancedOutput::StartStreaming(obs_service_t *service)
{
    // The service is attached here and not in SetupStreaming, as the simple mode does.
    // SetupStreaming must have returned true, or there is no output to attach it to.
    obs_output_set_service(streamingOutput, service);
    return StartStreamOutput(service);
}

// ---- makers ----------------------------------------------------------------------------------

void SetOutputHandlerMakers(OutputHandlerMaker simple, OutputHandlerMaker advanced)
{
    // Takes effect for handlers created afterwards; an existing one is not replaced. Passing an
    // empty function brings back the built-in class.
    simpleMaker = std::move(simple);
    advancedMaker = std::move(advanced);
}

BasicOutputHandler *CreateSimpleOutputHandler(OBSBasic *main)
{
    blog(LOG_INFO, "CreateSimpleOutputHandler");
    // The built-in handler comes from new, so the caller has to delete it. Its constructor throws
    // a string when an encoder or output cannot be created, and that passes through to the caller.
    return simpleMaker ? simpleMaker(main) : new SimpleOutput(main);
}

BasicOutputHandler *CreateAdvancedOutputHandler(OBSBasic *main)
{
    blog(LOG_INFO, "CreateAdvancedOutputHandler");
    return advancedMaker ? advancedMaker(main) : new AdvancedOutput(main);
}
