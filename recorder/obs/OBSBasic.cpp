/*
 * Builds, configures and tears down the engine side of the recorder. OBSInit drives the start-up:
 * it loads the profile first, because audio, video, encoder choice and output mode are all read
 * from it, then resets audio and video, loads the modules and makes the output handler, the
 * service and the scene. GetAudioSettings and GetVideoSettings turn profile text into the
 * structures that the engine's reset calls take. ReleaseEngineObjects is the way down, with a
 * watcher thread that ends muxers which would block it forever. The methods share profileConfig,
 * outputHandler, streamService and the scene with its source.
 */
#include "OBSBasic.h"

#include "FileNames.h"
#include "OBSApp.h"
#include "ObsConfig.h"
#include "ObsLog.h"
#include "ObsStreams.h"
#include "PlatformPaths.h"
#include "RecorderChannel.h"
#include "YqObsMuxers.h"

#include <QDebug>

#include <util/config-file.h>
#include <util/dstr.h>
#include <util/platform.h>
#include <util/util.hpp>

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstring>
#include <initializer_list>
#include <mutex>
#include <thread>
#include <utility>

#include <unistd.h>

namespace {

constexpr const char *dashes33 = "---------------------------------";
// Upper limit for profile values that are cast to 32 bits after reading.
constexpr uint64_t maxUInt32 = UINT32_MAX;
// An output's release waits for its muxer to end: one that hangs is ended after this long.
constexpr int releaseMuxerGraceMs = 10000;

// While the outputs are released: after the grace, the muxers still running under this process
// hang (a muxer finishing its file ends at once), and they are ended, so the release goes on.
class HungMuxerWatch {
public:
    // The grace period starts here, since the thread runs as soon as it is constructed. With 10000
    // ms, a release that takes 3000 ms ends the thread with no signal sent; one still blocked at
    // 10000 ms has its muxers killed.
    explicit HungMuxerWatch(int graceMs)
        : m_thread([this, graceMs] {
              std::unique_lock<std::mutex> lock(m_mutex);
              // The predicate is tested before sleeping and after each wake-up, so a release that
              // finished before this thread got the lock is seen, and a spurious wake-up does not
              // cut the grace short.
              if (m_ended.wait_for(lock, std::chrono::milliseconds(graceMs), [this] { return m_released; }))
                  return;
              size_t ended = 0;
              // The mutex stays held through the kills and the log line, so a destructor that
              // arrives meanwhile waits for them to finish. Only signals that could be sent are
              // counted.
              for (pid_t pid : yqMuxersUnder(::getpid(), std::string()))
                  ended += ::kill(pid, SIGKILL) == 0 ? 1 : 0;
              blog(LOG_ERROR, "the outputs were not released in %d ms: %zu muxer(s) that hang ended", graceMs,
                   ended);
          })
    {
    }
    // Ends the watch: wakes the thread if it is still waiting and returns only when it has
    // finished, so the thread cannot outlive the members it uses.
    ~HungMuxerWatch()
    {
        {
            // The lock must be given up before the join below: the thread needs the mutex to
            // return from its wait, and joining while holding it would deadlock.
            std::lock_guard<std::mutex> lock(m_mutex);
            m_released = true;
        }
        m_ended.notify_all();
        m_thread.join();
    }
    // The thread holds this object's address, so the object has to stay where it was made.
    HungMuxerWatch(const HungMuxerWatch &) = delete;
    HungMuxerWatch &operator=(const HungMuxerWatch &) = delete;

private:
    std::mutex m_mutex;
    std::condition_variable m_ended;
    // Guarded by m_mutex; goes from false to true once.
    bool m_released = false;
    std::thread m_thread; // last: it reads the members above
};

const char *Str(const char *key)
{
    return App()->GetString(key);
}

bool equalsIgnoringCase(const char *text, const char *word)
{
    // A null text matches no word, so a missing setting counts as "not equal".
    return text && astrcmpi(text, word) == 0;
}

// The value a setting's text names in a table, or the fallback.
template<typename T>
T lookup(const char *text, int (*compare)(const char *, const char *),
         std::initializer_list<std::pair<const char *, T>> table, T fallback)
{
    // The first matching entry wins. A null text skips the comparisons and ends in the fallback,
    // which is how a missing profile gets its values.
    for (const auto &entry : table) {
        if (text && compare(text, entry.first) == 0)
            return entry.second;
    }
    return fallback;
}

} // namespace

// The texts are string literals, so OBSInit can throw the returned pointer and the catcher can
// read it after this object is gone. Codes without a case of their own share the general text.
const char *ResetVideoErrorText(int code)
{
    switch (code) {
    case OBS_VIDEO_MODULE_NOT_FOUND:
        return "Failed to initialize video:  Graphics module not found";
    case OBS_VIDEO_INVALID_PARAM:
        return "Failed to initialize video:  Invalid parameters";
    case OBS_VIDEO_NOT_SUPPORTED:
        return "Failed to initialize video:\n\n"
               "Required graphics API functionality not found.  Your GPU may not be supported.";
    default:
        return "Failed to initialize video.  Your GPU may not be supported, or your graphics "
               "drivers may need to be updated.";
    }
}

// Returns the very pointer it was given when the choice stands, and the caller relies on that to
// see whether anything changed. For example "nvenc" without NVENC gives "x264", while "nvenc" with
// it, a null or an unlisted name comes back untouched. The names are compared case-sensitively.
const char *SimpleModeEncoderFallback(const char *encoder, bool haveQSV, bool haveNVENC,
                                      bool haveAMD)
{
    if (!encoder)
        return encoder;
    if ((strcmp(encoder, "qsv") == 0 && !haveQSV) || (strcmp(encoder, "nvenc") == 0 && !haveNVENC)
        || (strcmp(encoder, "amd") == 0 && !haveAMD))
        return "x264";
    return encoder;
}

OBSBasic::OBSBasic(QObject *parent) : OBSMainWindow(parent)
{
    RegisterEngineHandleTypes();
    CYqYavOBSControl *channel = RecorderChannel();
    // A message emitted on another thread is queued to this object's thread; one emitted on this
    // thread runs the slot at once. The connection is in place before the channel is asked for the
    // client's pid.
    connect(channel, &CYqYavOBSControl::sigMessage, this, &OBSBasic::onReceivedClientMessage,
            Qt::AutoConnection);
    channel->getClientPid();
    blog(LOG_INFO, "OBS %s", App()->GetVersionString().c_str());
    blog(LOG_INFO, "%s", dashes33);
}

OBSBasic::~OBSBasic()
{
    OBS_TRACE("~OBSBasic");
    // Does nothing new when the engine objects were already released. It comes before the profile
    // is closed because the output handler was made with this object and can reach the profile
    // through Config().
    ReleaseEngineObjects();
    if (profileConfig)
        config_close(profileConfig);
}

// May be called repeatedly: each member is tested or simply emptied, and is null afterwards.
// Callbacks are removed before their meter or display is destroyed, with the same function and
// object pointer they were added with, so none can fire into a released object.
void OBSBasic::ReleaseEngineObjects()
{
    if (volumeMeter) {
        obs_volmeter_remove_callback(volumeMeter, OBSVolumeLevel, this);
        obs_volmeter_destroy(volumeMeter);
        volumeMeter = nullptr;
    }
    if (previewDisplay) {
        obs_display_remove_draw_callback(previewDisplay, DrawPreview, this);
        obs_display_destroy(previewDisplay);
        previewDisplay = nullptr;
    }
    streamService = nullptr;
    if (outputHandler) {
        // Lives just for this block: destroying the handler can block on a muxer, and the watch
        // bounds that wait. Its destructor joins the thread before the release goes on.
        HungMuxerWatch watch(releaseMuxerGraceMs);
        outputHandler.reset();
    }
    // The engine may never have started or may already be down, and then there are no capture
    // streams to stop.
    if (obs_initialized())
        StopAudioCapture();
    if (obs_initialized() && currentSceneSource) {
        // This call returns a new reference, which is released below whether or not the channel is
        // cleared.
        obs_source_t *onChannel = obs_get_output_source(0);
        // Channel 0 keeps its own reference, which would hold the scene alive after this object
        // lets go. It is cleared only while it still shows this scene, so another source put there
        // is left alone.
        if (onChannel == currentSceneSource)
            obs_set_output_source(0, nullptr);
        obs_source_release(onChannel);
    }
    currentSceneSource = nullptr;
    scene = nullptr;
}

void OBSBasic::QuitOBS()
{
    if (quitting)
        return;
    // Set before the calls below, so a second quit, even one that they lead to, returns at once.
    quitting = true;
    RecorderChannel()->quitOBS();
    ClearSceneData();
    // The application object lets this object go (later, from the event loop): no member is
    // touched after this call.
    App()->Quit();
    OBS_TRACE("QuitOBS");
}

// Returns the length of the path as snprintf counts it, or a value of 0 or less on failure, which
// is what callers test for. With "service.json" the path ends in "Untitled/service.json"; with a
// null or empty file it names the profile folder itself.
int OBSBasic::GetProfilePath(char *path, size_t size, const char *file) const
{
    char profiles_path[512];
    if (!path)
        return -1;
    const int ret = GetConfigPath(profiles_path, sizeof(profiles_path), "obs-studio/basic/profiles");
    if (ret <= 0)
        return ret;
    if (!file || !*file)
        return snprintf(path, size, "%s/%s", profiles_path, "Untitled");
    return snprintf(path, size, "%s/%s/%s", profiles_path, "Untitled", file);
}

void OBSBasic::LoadProfileConfig()
{
    char path[512];
    int code = CONFIG_ERROR;
    if (GetConfigPath(path, sizeof(path), "obs_basic.ini") > 0 && os_file_exists(path)) {
        code = config_open(&profileConfig, path, CONFIG_OPEN_EXISTING);
        if (code != CONFIG_SUCCESS) {
            blog(LOG_WARNING, "obs_basic.ini could not be read (%d); using the defaults", code);
            // A null pointer here sends the unreadable file down the same way as a missing one,
            // into the empty in-memory settings below.
            profileConfig = nullptr;
        }
    }
    if (!profileConfig) {
        code = config_open_string(&profileConfig, "");
        if (code != CONFIG_SUCCESS) {
            OBSErrorBox(nullptr, "Failed to open basic.ini: %d", code);
            blog(LOG_ERROR, "Failed to load basic.ini");
            // Start-up is not stopped by this: OBSInit goes on with a null profile, which is why
            // the readers below check for it.
            profileConfig = nullptr;
            return;
        }
        if (!profileConfig) {
            blog(LOG_ERROR, "Failed to load basic.ini");
            return;
        }
    }
    InitBasicConfigDefaults();
}

// Defaults are kept apart from the values read from the file and answer only when the file has
// none, so installing them over a loaded profile does not overwrite the user's choices. False
// means that there is no profile.
bool OBSBasic::InitBasicConfigDefaults()
{
    config_t *c = profileConfig;
    if (!c)
        return false;
    const std::string savePath = GetDefaultVideoSavePath();

    config_set_default_string(c, "Output", "Mode", "Simple");
    config_set_default_string(c, "Output", "FilenameFormatting", "%CCYY-%MM-%DD %hh-%mm-%ss");
    config_set_default_bool(c, "Output", "DelayEnable", false);
    config_set_default_uint(c, "Output", "DelaySec", 20);
    config_set_default_bool(c, "Output", "DelayPreserve", true);
    config_set_default_bool(c, "Output", "Reconnect", true);
    config_set_default_uint(c, "Output", "RetryDelay", 10);
    config_set_default_uint(c, "Output", "MaxRetries", 20);
    config_set_default_string(c, "Output", "BindIP", "default");
    config_set_default_bool(c, "Output", "NewSocketLoopEnable", false);
    config_set_default_bool(c, "Output", "LowLatencyEnable", false);

    config_set_default_bool(c, "Stream1", "IgnoreRecommended", false);

    config_set_default_string(c, "SimpleOutput", "FilePath", savePath.c_str());
    config_set_default_string(c, "SimpleOutput", "RecFormat", "mp4");
    config_set_default_uint(c, "SimpleOutput", "VBitrate", 600);
    config_set_default_uint(c, "SimpleOutput", "ABitrate", 160);
    config_set_default_bool(c, "SimpleOutput", "UseAdvanced", false);
    config_set_default_string(c, "SimpleOutput", "Preset", "veryfast");
    config_set_default_string(c, "SimpleOutput", "NVENCPreset", "hq");
    config_set_default_string(c, "SimpleOutput", "RecQuality", "Stream");
    config_set_default_bool(c, "SimpleOutput", "RecRB", false);
    config_set_default_int(c, "SimpleOutput", "RecRBTime", 20);
    config_set_default_int(c, "SimpleOutput", "RecRBSize", 512);
    config_set_default_string(c, "SimpleOutput", "RecRBPrefix", "Replay");

    config_set_default_bool(c, "AdvOut", "ApplyServiceSettings", true);
    config_set_default_bool(c, "AdvOut", "UseRescale", false);
    config_set_default_uint(c, "AdvOut", "TrackIndex", 1);
    config_set_default_uint(c, "AdvOut", "VodTrackIndex", 2);
    config_set_default_string(c, "AdvOut", "Encoder", "obs_x264");
    config_set_default_string(c, "AdvOut", "RecType", "Standard");
    config_set_default_string(c, "AdvOut", "RecFilePath", savePath.c_str());
    config_set_default_string(c, "AdvOut", "RecFormat", "mp4");
    config_set_default_bool(c, "AdvOut", "RecUseRescale", false);
    config_set_default_uint(c, "AdvOut", "RecTracks", 1);
    config_set_default_string(c, "AdvOut", "RecEncoder", "obs_x264");
    config_set_default_uint(c, "AdvOut", "FLVTrack", 1);
    config_set_default_bool(c, "AdvOut", "FFOutputToFile", true);
    config_set_default_string(c, "AdvOut", "FFFilePath", savePath.c_str());
    config_set_default_string(c, "AdvOut", "FFExtension", "mp4");
    config_set_default_uint(c, "AdvOut", "FFVBitrate", 600);
    config_set_default_uint(c, "AdvOut", "FFVGOPSize", 250);
    config_set_default_bool(c, "AdvOut", "FFUseRescale", false);
    config_set_default_bool(c, "AdvOut", "FFIgnoreCompat", false);
    config_set_default_uint(c, "AdvOut", "FFABitrate", 160);
    config_set_default_uint(c, "AdvOut", "FFAudioMixes", 1);
    for (const char *track : {"Track1Bitrate", "Track2Bitrate", "Track3Bitrate", "Track4Bitrate",
                              "Track5Bitrate", "Track6Bitrate"})
        config_set_default_uint(c, "AdvOut", track, 160);
    config_set_default_bool(c, "AdvOut", "RecRB", false);
    config_set_default_uint(c, "AdvOut", "RecRBTime", 20);
    config_set_default_int(c, "AdvOut", "RecRBSize", 512);

    // The canvas and the output are always 1920 x 1080, whatever the file says.
    for (const char *key : {"BaseCX", "OutputCX"}) {
        config_set_default_uint(c, "Video", key, 1920);
        // A default alone would lose to a value in the file, so the value itself is set too: a
        // file with BaseCX=1280 still reads as 1920.
        config_set_uint(c, "Video", key, 1920);
    }
    for (const char *key : {"BaseCY", "OutputCY"}) {
        config_set_default_uint(c, "Video", key, 1080);
        config_set_uint(c, "Video", key, 1080);
    }
    // Type 1 makes GetConfiguredFPS read FPSInt, so a profile with no video settings runs at 15/1
    // frames per second. FPSCommon and the FPSNum/FPSDen pair count only under other types.
    config_set_default_uint(c, "Video", "FPSType", 1);
    config_set_default_string(c, "Video", "FPSCommon", "24");
    config_set_default_uint(c, "Video", "FPSInt", 15);
    config_set_default_uint(c, "Video", "FPSNum", 15);
    config_set_default_uint(c, "Video", "FPSDen", 1);
    config_set_default_string(c, "Video", "ScaleType", "bicubic");
    config_set_default_string(c, "Video", "ColorFormat", "NV12");
    config_set_default_string(c, "Video", "ColorSpace", "709");
    config_set_default_string(c, "Video", "ColorRange", "Partial");

    config_set_default_string(c, "Audio", "MonitoringDeviceId", "default");
    // The name is translated when the defaults are installed, so the translations have to be
    // loaded before this; otherwise the key itself becomes the device name.
    config_set_default_string(c, "Audio", "MonitoringDeviceName",
                              Str("Basic.Settings.Advanced.Audio.MonitoringDevice.Default"));
    config_set_default_uint(c, "Audio", "SampleRate", 48000);
    config_set_default_string(c, "Audio", "ChannelSetup", "Stereo");
    config_set_default_double(c, "Audio", "MeterDecayRate", 23.53);
    config_set_default_uint(c, "Audio", "PeakMeterType", 0);
    return true;
}

void OBSBasic::GetAudioSettings(obs_audio_info &aoi) const
{
    aoi = {};
    aoi.samples_per_sec =
        uint32_t(ReadConfigUInt(profileConfig, "Audio", "SampleRate", 8000, 192000));
    const char *channelSetup =
        profileConfig ? config_get_string(profileConfig, "Audio", "ChannelSetup") : nullptr;
    const struct {
        const char *name;
        speaker_layout layout;
    } layouts[] = {{"Mono", SPEAKERS_MONO},       {"2.1", SPEAKERS_2POINT1},
                   {"4.0", SPEAKERS_4POINT0},     {"4.1", SPEAKERS_4POINT1},
                   {"5.1", SPEAKERS_5POINT1},     {"7.1", SPEAKERS_7POINT1}};
    // Stereo has no row in the table: it is the result for "Stereo", for an unknown name and for a
    // missing profile.
    aoi.speakers = SPEAKERS_STEREO;
    for (const auto &entry : layouts) {
        if (channelSetup && strcmp(channelSetup, entry.name) == 0)
            aoi.speakers = entry.layout;
    }
}

bool OBSBasic::ResetAudio()
{
    obs_audio_info aoi;
    GetAudioSettings(aoi);
    return obs_reset_audio(&aoi);
}

// Turns a named rate into an exact fraction, for example "29.97" into 30000/1001. A missing or
// unlisted name gives 30/1. The names must match exactly, with their suffix, as in "25 PAL".
void OBSBasic::GetFPSCommon(uint32_t &num, uint32_t &den) const
{
    const char *val = profileConfig ? config_get_string(profileConfig, "Video", "FPSCommon") : nullptr;
    const struct {
        const char *name;
        uint32_t num;
        uint32_t den;
    } rates[] = {{"10", 10, 1},        {"20", 20, 1},   {"24 NTSC", 24000, 1001},
                 {"25 PAL", 25, 1},    {"29.97", 30000, 1001}, {"48", 48, 1},
                 {"50 PAL", 50, 1},    {"59.94", 60000, 1001}, {"60", 60, 1}};
    num = 30;
    den = 1;
    for (const auto &rate : rates) {
        if (val && strcmp(val, rate.name) == 0) {
            num = rate.num;
            den = rate.den;
        }
    }
}

void OBSBasic::GetConfiguredFPS(uint32_t &num, uint32_t &den) const
{
    const uint64_t type = ReadConfigUInt(profileConfig, "Video", "FPSType", 0, maxUInt32);
    // Type 2 takes the fraction as it stands, so 30000 and 1001 give about 29.97; type 1 takes a
    // whole number up to 1000; any other type goes by name. The lower limit of 1 is there to keep
    // a zero out of the fraction.
    if (type == 2) {
        num = uint32_t(ReadConfigUInt(profileConfig, "Video", "FPSNum", 1, maxUInt32));
        den = uint32_t(ReadConfigUInt(profileConfig, "Video", "FPSDen", 1, maxUInt32));
    } else if (type == 1) {
        num = uint32_t(ReadConfigUInt(profileConfig, "Video", "FPSInt", 1, 1000));
        den = 1;
    } else {
        GetFPSCommon(num, den);
    }
}

// Not const, because sizes that are too small are corrected in the profile as well as in the
// result, so later readers see the size the engine was given.
void OBSBasic::GetVideoSettings(obs_video_info &ovi)
{
    ovi = {};
    GetConfiguredFPS(ovi.fps_num, ovi.fps_den);
    ovi.graphics_module = App()->GetRenderModule();

    config_t *c = profileConfig;
    const auto size = [c](const char *key) {
        return uint32_t(ReadConfigUInt(c, "Video", key, 0, 16384));
    };
    ovi.base_width = size("BaseCX");
    ovi.base_height = size("BaseCY");
    ovi.output_width = size("OutputCX");
    ovi.output_height = size("OutputCY");

    const auto text = [c](const char *key) { return c ? config_get_string(c, "Video", key) : nullptr; };
    // Format names match in any case, while the colour space names below must match exactly.
    // Without a profile the fallbacks apply, RGBA and sRGB, not the NV12 and 709 that the profile
    // defaults would give.
    ovi.output_format = lookup(text("ColorFormat"), astrcmpi,
                               {{"I420", VIDEO_FORMAT_I420}, {"NV12", VIDEO_FORMAT_NV12},
                                {"I444", VIDEO_FORMAT_I444}},
                               VIDEO_FORMAT_RGBA);
    ovi.colorspace = lookup(text("ColorSpace"), strcmp,
                            {{"601", VIDEO_CS_601}, {"709", VIDEO_CS_709}}, VIDEO_CS_SRGB);
    const char *colorRange = text("ColorRange");
    qDebug() << "ResetVideo" << ", colorRange: " << (colorRange ? colorRange : "");
    // The range is fixed; the profile's ColorRange goes to the debug line above and nowhere else.
    ovi.range = VIDEO_RANGE_PARTIAL;
    ovi.gpu_conversion = true;
    ovi.adapter = 0;
    // "bicubic" needs no row, since it is the fallback.
    ovi.scale_type = lookup(text("ScaleType"), astrcmpi,
                            {{"bilinear", OBS_SCALE_BILINEAR}, {"lanczos", OBS_SCALE_LANCZOS},
                             {"area", OBS_SCALE_AREA}},
                            OBS_SCALE_BICUBIC);

    // One side under 8 replaces both, so the shape stays sensible: 1280 x 4 becomes 1920 x 1080.
    if (ovi.base_width < 8 || ovi.base_height < 8) {
        ovi.base_width = 1920;
        ovi.base_height = 1080;
        if (c) {
            config_set_uint(c, "Video", "BaseCX", 1920);
            config_set_uint(c, "Video", "BaseCY", 1080);
        }
    }
    // Has to follow the canvas check, because it copies the canvas size: an output of 0 x 720 on a
    // 1920 x 1080 canvas becomes 1920 x 1080.
    if (ovi.output_width < 8 || ovi.output_height < 8) {
        ovi.output_width = ovi.base_width;
        ovi.output_height = ovi.base_height;
        if (c) {
            config_set_uint(c, "Video", "OutputCX", ovi.base_width);
            config_set_uint(c, "Video", "OutputCY", ovi.base_height);
        }
    }
}

int OBSBasic::ResetVideo()
{
    // Running outputs encode from the current video, so the reset is refused before the settings
    // are read or corrected. During OBSInit there is no handler yet and the test passes.
    if (outputHandler && outputHandler->Active())
        return OBS_VIDEO_CURRENTLY_ACTIVE;
    obs_video_info ovi;
    GetVideoSettings(ovi);
    return obs_reset_video(&ovi);
}

// Needs the modules loaded, since they register the encoder types looked for here, and the encoder
// defaults set, so that there is a choice to check.
void OBSBasic::CheckForSimpleModeX264Fallback()
{
    if (!profileConfig)
        return;
    bool qsv = false;
    bool nvenc = false;
    bool amd = false;
    const char *id = nullptr;
    // Without a running engine there are no encoder types to look at.
    for (size_t idx = 0; obs_initialized() && obs_enum_encoder_types(idx, &id); ++idx) {
        if (strcmp(id, "amd_amf_h264") == 0)
            amd = true;
        else if (strcmp(id, "obs_qsv11") == 0)
            qsv = true;
        else if (strcmp(id, "ffmpeg_nvenc") == 0)
            nvenc = true;
    }
    for (const char *key : {"StreamEncoder", "RecEncoder"}) {
        const char *current = config_get_string(profileConfig, "SimpleOutput", key);
        const char *chosen = SimpleModeEncoderFallback(current, qsv, nvenc, amd);
        // Compares pointers, not text: they differ only when the fallback literal was returned. A
        // null choice comes back as null and is not written.
        if (chosen != current)
            config_set_string(profileConfig, "SimpleOutput", key, chosen);
    }
}

// Brings the handler in line with the profile's output mode. While an output runs, the handler is
// kept and only updated, even if the mode has changed; otherwise it is replaced. A missing profile
// or any mode other than "Advanced" gives the simple handler.
void OBSBasic::ResetOutputs()
{
    const char *mode = profileConfig ? config_get_string(profileConfig, "Output", "Mode") : nullptr;
    const bool advOut = equalsIgnoringCase(mode, "Advanced");
    blog(LOG_INFO, "OBSBasic::ResetOutputs:advOut:%d", advOut ? 1 : 0);

    if (outputHandler && outputHandler->Active()) {
        outputHandler->Update();
        return;
    }
    // Destroys the old handler before the new one is built, so the two never exist together. If
    // the creation throws, the member is left empty.
    outputHandler.reset();
    outputHandler.reset(advOut ? CreateAdvancedOutputHandler(this) : CreateSimpleOutputHandler(this));
}

// Restores the service from the profile folder. False means that no path, no readable file or no
// service came of it, and OBSInit then makes a plain one.
bool OBSBasic::LoadService()
{
    char serviceJsonPath[512];
    if (GetProfilePath(serviceJsonPath, sizeof(serviceJsonPath), "service.json") <= 0)
        return false;
    // Falls back to the copy with the "bak" extension when the main file cannot be read.
    OBSDataAutoRelease data = obs_data_create_from_json_file_safe(serviceJsonPath, "bak");
    if (!data)
        return false;

    obs_data_set_default_string(data, "type", "rtmp_common");
    const char *type = obs_data_get_string(data, "type");
    OBSDataAutoRelease settings = obs_data_get_obj(data, "settings");
    OBSDataAutoRelease hotkeyData = obs_data_get_obj(data, "hotkeys");

    OBSServiceAutoRelease service =
        obs_service_create(type, "default_service", settings, hotkeyData);
    // streamService takes a reference of its own; the one from the creation goes when the local
    // holder leaves scope.
    streamService = service.Get();
    return !!streamService;
}

// Makes a service on first need. The pointer is borrowed: it holds as long as streamService keeps
// this service, and is null when the creation failed.
obs_service_t *OBSBasic::GetService()
{
    if (!streamService) {
        OBSServiceAutoRelease service = obs_service_create("rtmp_common", nullptr, nullptr, nullptr);
        streamService = service.Get();
    }
    return streamService;
}

void OBSBasic::ClearSceneData()
{
    // Comes first, while the capture sources are still there to be stopped.
    StopAudioCapture();
    for (uint32_t channel = 0; channel < MAX_CHANNELS; ++channel)
        obs_set_output_source(channel, nullptr);
    const auto removeEach = [](void *, obs_source_t *source) {
        // Only marks the source as removed; it is freed when its last reference goes. The scene
        // held by this object therefore stays until it is replaced or released.
        obs_source_remove(source);
        // True keeps the enumeration going to the next source.
        return true;
    };
    // Scenes need a pass of their own, because obs_enum_sources goes through input sources.
    obs_enum_scenes(removeEach, nullptr);
    obs_enum_sources(removeEach, nullptr);
    blog(LOG_INFO, "All scene data cleared");
    blog(LOG_INFO, "------------------------------------------------");
}

void OBSBasic::CreateDefaultScene(bool firstStart)
{
    ClearSceneData();
    OBSSceneAutoRelease created = obs_scene_create(Str("Basic.Scene"));
    // Set before the first-run sources are made, so CurrentScene() already gives the new scene to
    // them. currentSceneSource follows at the end.
    scene = created.Get();
    if (firstStart)
        CreateFirstRunSources();
    // The scene lends this pointer without a new reference; the member adds its own.
    currentSceneSource = obs_scene_get_source(scene);
}

void OBSBasic::OBSInit()
{
    // Before the video reset, which loads the engine's effect files from the data paths.
    obs_add_data_path(EngineDataPath());

    LoadProfileConfig();

    if (!ResetAudio())
        throw "Failed to initialize audio";
    const int ret = ResetVideo();
    // The text is thrown as a C string. Whatever was made up to a throw stays held by this object
    // until ReleaseEngineObjects or the destructor.
    if (ret != OBS_VIDEO_SUCCESS)
        throw ResetVideoErrorText(ret);

    const char *deviceName =
        profileConfig ? config_get_string(profileConfig, "Audio", "MonitoringDeviceName") : nullptr;
    const char *deviceId =
        profileConfig ? config_get_string(profileConfig, "Audio", "MonitoringDeviceId") : nullptr;
    if (deviceName && deviceId)
        obs_set_audio_monitoring_device(deviceName, deviceId);
    blog(LOG_INFO, "Audio monitoring device:\n\tname: %s\n\tid: %s", deviceName ? deviceName : "",
         deviceId ? deviceId : "");

    blog(LOG_INFO, "%s", dashes33);
    // After the audio and video resets, because modules may use the graphics system while they
    // load.
    LoadEngineModules();
    blog(LOG_INFO, "%s", dashes33);
    obs_log_loaded_modules();
    blog(LOG_INFO, "%s", dashes33);
    obs_post_load_modules();
    RegisterWindowCaptureSource();

    if (profileConfig) {
        // Set here and not with the other defaults, just ahead of the check that may replace a
        // hardware choice.
        config_set_default_string(profileConfig, "SimpleOutput", "StreamEncoder", "x264");
        config_set_default_string(profileConfig, "SimpleOutput", "RecEncoder", "x264");
    }
    CheckForSimpleModeX264Fallback();

    blog(LOG_INFO, "==== Startup complete ===============================================");

    ResetOutputs();

    if (!LoadService()) {
        OBSServiceAutoRelease service =
            obs_service_create("rtmp_common", "default_service", nullptr, nullptr);
        streamService = service.Get();
    }
    if (!streamService)
        throw "Failed to initialize service";

    CreateDefaultScene(true);
    // Follows CreateDefaultScene, which empties every output channel on its way; the scene reaches
    // the video output through channel 0.
    obs_set_output_source(0, currentSceneSource);
}
