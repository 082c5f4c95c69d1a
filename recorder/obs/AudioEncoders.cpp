/*
 * Collects which AAC encoder serves each bitrate, by asking OBS for the encoders' properties, and
 * answers lookups from that map. The first lookup fills the map once; later ones only read it.
 * Where several encoders offer the same bitrate, the one handled last wins, so the order of the
 * passes is the order of preference. The sample rate source has to be set before the first lookup,
 * because it can influence which bitrates an encoder offers.
 */
#include "AudioEncoders.h"

#include <obs.h>

#include <cstring>
#include <mutex>
#include <string>

namespace {

// Ordered from least to most preferred, as later entries overwrite earlier ones in the map. If
// ffmpeg_aac and libfdk_aac both offer 128, libfdk_aac gets it.
const char *const encoders[] = {"ffmpeg_aac", "mf_aac", "libfdk_aac", "CoreAudio_AAC"};
const char *const &fallbackEncoder = encoders[0];
const char *const aac_ = "AAC";

// Maps a bitrate to an encoder id. The id strings are not owned: they are literals from the table
// above or pointers handed out by OBS.
std::map<int, const char *> bitrateMap;
std::once_flag populateBitrateMap;

std::mutex sampleRateMutex;
std::function<bool(unsigned &)> sampleRateSource;

const char *nonNull(const char *text)
{
    return text ? text : "";
}

// An id for which OBS reports no codec compares as an empty string and gives false, which also
// filters out known encoders that are not registered.
bool isAAC(const char *id)
{
    return std::strcmp(nonNull(obs_get_encoder_codec(id)), aac_) == 0;
}

void HandleIntProperty(obs_property_t *prop, const char *id)
{
    const int max = obs_property_int_max(prop);
    // A step of 0 or less would never reach the maximum: walk it as a step of 1.
    const int step = obs_property_int_step(prop) > 0 ? obs_property_int_step(prop) : 1;
    for (int i = obs_property_int_min(prop); i <= max; i += step) {
        bitrateMap[i] = id;
        // Stops before i could pass the maximum, or overflow when the maximum is near INT_MAX.
        // With 64 to 320 in steps of 100 the entries are 64, 164 and 264.
        if (max - i < step)
            break;
    }
}

void HandleListProperty(obs_property_t *prop, const char *id)
{
    const obs_combo_format format = obs_property_list_format(prop);
    if (format != OBS_COMBO_FORMAT_INT) {
        blog(LOG_ERROR,
             "Encoder '%s' (%s) returned bitrate OBS_PROPERTY_LIST property of unhandled format %d",
             nonNull(obs_encoder_get_display_name(id)), id, static_cast<int>(format));
        return;
    }

    const size_t count = obs_property_list_item_count(prop);
    for (size_t i = 0; i < count; ++i) {
        if (obs_property_list_item_disabled(prop, i))
            continue;
        bitrateMap[static_cast<int>(obs_property_list_item_int(prop, i))] = id;
    }
}

// Puts the current sample rate into the encoder's default settings and reports the property as
// modified, so that the encoder can adapt its other properties, such as the bitrates, to it.
void HandleSampleRate(obs_property_t *prop, const char *id)
{
    obs_data_t *data = obs_encoder_defaults(id);
    if (!data) {
        blog(LOG_ERROR,
             "Failed to get defaults for encoder '%s' (%s) while populating bitrate map",
             nonNull(obs_encoder_get_display_name(id)), id);
        return;
    }

    unsigned sampleRate = 0;
    bool haveMain = false;
    {
        // Held during the call, so the source must not call SetAACSampleRateSource itself.
        std::lock_guard<std::mutex> lock(sampleRateMutex);
        if (sampleRateSource)
            haveMain = sampleRateSource(sampleRate);
    }
    // Without a rate the properties stay as the encoder first gave them, and its bitrates are
    // still collected.
    if (!haveMain) {
        blog(LOG_ERROR, "Failed to get main window while populating bitrate map");
    } else {
        obs_data_set_int(data, "samplerate", sampleRate);
        obs_property_modified(prop, data);
    }
    obs_data_release(data);
}

void HandleEncoderProperties(const char *id)
{
    obs_properties_t *props = obs_get_encoder_properties(id);
    if (!props) {
        blog(LOG_ERROR, "Failed to get properties for encoder '%s' (%s)",
             nonNull(obs_encoder_get_display_name(id)), id);
        return;
    }

    // Has to come before the bitrate is read, since the change of sample rate may alter the
    // bitrate property.
    if (obs_property_t *samplerate = obs_properties_get(props, "samplerate"))
        HandleSampleRate(samplerate, id);

    obs_property_t *bitrate = obs_properties_get(props, "bitrate");
    // A missing bitrate property is treated as an invalid type, so it ends in the logged default
    // case and adds nothing.
    const obs_property_type type = bitrate ? obs_property_get_type(bitrate) : OBS_PROPERTY_INVALID;
    switch (type) {
    case OBS_PROPERTY_INT:
        HandleIntProperty(bitrate, id);
        break;
    case OBS_PROPERTY_LIST:
        HandleListProperty(bitrate, id);
        break;
    default:
        blog(LOG_ERROR, "Encoder '%s' (%s) returned bitrate property of unhandled type %d",
             nonNull(obs_encoder_get_display_name(id)), id, static_cast<int>(type));
        break;
    }

    obs_properties_destroy(props);
}

bool isKnownEncoder(const char *id)
{
    for (const char *known : encoders) {
        if (std::strcmp(known, id) == 0)
            return true;
    }
    return false;
}

void PopulateBitrateMap()
{
    // Runs once per process, and an early return counts as that run. The first lookup must
    // therefore come after OBS is initialized, or the map stays empty.
    std::call_once(populateBitrateMap, [] {
        if (!obs_initialized()) {
            blog(LOG_ERROR, "Could not enumerate any AAC encoder bitrates");
            return;
        }
        obs_audio_info aoi = {};
        const size_t channels = obs_get_audio_info(&aoi) ? get_audio_channels(aoi.speakers) : 0;

        // Goes first, and without a codec check, so that any other encoder can take over its
        // bitrates.
        HandleEncoderProperties(fallbackEncoder);

        const char *id = nullptr;
        for (size_t i = 0; obs_enum_encoder_types(i, &id); ++i) {
            // Known encoders are left to the loop below, where they override the ones found here.
            if (isKnownEncoder(id) || !isAAC(id))
                continue;
            HandleEncoderProperties(id);
        }

        for (const char *known : encoders) {
            if (known == fallbackEncoder || !isAAC(known))
                continue;
            // mf_aac is passed over for three or more channels. If OBS has no audio settings yet,
            // channels is 0 and it is kept.
            if (std::strcmp(known, "mf_aac") == 0 && channels >= 3)
                continue;
            HandleEncoderProperties(known);
        }

        if (bitrateMap.empty()) {
            blog(LOG_ERROR, "Could not enumerate any AAC encoder bitrates");
            return;
        }

        std::string text;
        char line[64];
        for (const auto &entry : bitrateMap) {
            snprintf(line, sizeof(line), "\n\t%3d kbit/s: '", entry.first);
            text += line;
            text += nonNull(obs_encoder_get_display_name(entry.second));
            text += "' (";
            text += entry.second;
            text += ")";
        }
        blog(LOG_DEBUG, "AAC encoder bitrate mapping:%s", text.c_str());
    });
}

} // namespace

// Replaces the source; once the map is filled, this no longer affects it.
void SetAACSampleRateSource(std::function<bool(unsigned &)> source)
{
    std::lock_guard<std::mutex> lock(sampleRateMutex);
    sampleRateSource = std::move(source);
}

const std::map<int, const char *> &GetAACEncoderBitrateMap()
{
    PopulateBitrateMap();
    return bitrateMap;
}

// Matches exact bitrates only and returns null for others, so a value should first go through
// FindClosestAvailableAACBitrate.
const char *GetAACEncoderForBitrate(int bitrate)
{
    const auto &map = GetAACEncoderBitrateMap();
    const auto res = map.find(bitrate);
    return res == map.end() ? nullptr : res->second;
}

// Returns an exact match, else the next higher bitrate, else the highest lower one. With 64, 128
// and 256 in the map, 130 gives 256 although 128 is nearer, and 300 gives 256. Entries of 10000
// and above are ignored. In prev and next, 0 means that none was found.
int FindClosestBitrateIn(const std::map<int, const char *> &map, int bitrate)
{
    int prev = 0;
    int next = 0;
    for (const auto &entry : map) {
        if (entry.first >= 10000)
            continue;
        if (entry.first == bitrate)
            return bitrate;
        if (entry.first > bitrate) {
            next = entry.first;
            break;
        }
        prev = entry.first;
    }
    if (next)
        return next;
    if (prev)
        return prev;
    // Reached when the map has no usable entry, so this bitrate need not have an encoder.
    return 192;
}

int FindClosestAvailableAACBitrate(int bitrate)
{
    return FindClosestBitrateIn(GetAACEncoderBitrateMap(), bitrate);
}

void EnableOSXVSync(bool enable)
{
    // The private window-server switch exists on macOS only; X11 compositors have no
    // equivalent we may drive, so this is a no-op here.
    (void)enable;
}
