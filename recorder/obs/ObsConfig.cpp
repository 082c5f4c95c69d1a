/*
 * Finds the recorder's settings and data files, prepares the global settings and the translation
 * table, upgrades old profiles and reads settings with checks. InitLocale takes the language from
 * the settings that InitGlobalConfig yields, so it comes second. Both replace the object behind
 * the caller's pointer only once the new one is ready, so a failure leaves the old one in use.
 * UpgradeLegacyProfiles works apart from them, on each profile's basic.ini and then on the two
 * encoder files beside it. The checked readers share storedText and fall back to the key's
 * default.
 */
#include "ObsConfig.h"

#include "PlatformPaths.h"

#include <QDebug>

#include <obs.h>
#include <util/config-file.h>
#include <util/platform.h>
#include <util/text-lookup.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <util/dstr.h>

// A null or empty name gives the folder itself. The result is snprintf's: the length of the whole
// path, which is size or more when the buffer was too small.
int GetConfigPath(char *path, size_t size, const char *name)
{
    const std::string folder = RecorderConfigFolder();
    if (name && *name)
        return snprintf(path, size, "%s/%s", folder.c_str(), name);
    return snprintf(path, size, "%s", folder.c_str());
}

int GetProgramDataPath(char *path, size_t size, const char *name)
{
    return os_get_program_data_path(path, size, name);
}

bool GetDataFilePath(const char *data, std::string &output)
{
    // The data folder ends in '/', so data is appended as it is. output is filled even when the
    // file cannot be read, which lets InitLocale name the path in its messages.
    output = RecorderDataFolder() + (data ? data : "");
    return access(output.c_str(), R_OK) == 0;
}

namespace {

// LastVersion as stored; 0 with a log line when it is not a non-negative whole number.
int64_t lastVersion(config_t *config, bool &valid)
{
    valid = true;
    const char *text = config_get_string(config, "General", "LastVersion");
    if (!text || !*text)
        return 0;
    char *end = nullptr;
    errno = 0;
    const long long value = strtoll(text, &end, 10);
    // A stored version is one packed number, so "24.0.0" is refused: strtoll stops at the first
    // dot and *end is not zero. errno catches numbers too long for strtoll.
    if (errno || *end || value < 0 || value > UINT32_MAX) {
        blog(LOG_WARNING, "obs_global.ini: General/LastVersion '%s' is not a version; using 0",
             text);
        valid = false;
        return 0;
    }
    return value;
}

} // namespace

// *globalConfig must be null or an open config on entry, because it is read and closed near the
// end. On success the caller owns the new one.
bool InitGlobalConfig(config_t **globalConfig)
{
    char path[512];
    if (GetConfigPath(path, sizeof(path), "obs_global.ini") <= 0)
        return false;

    config_t *config = nullptr;
    const int errorcode = config_open(&config, path, CONFIG_OPEN_EXISTING);
    if (errorcode != CONFIG_SUCCESS) {
        if (errorcode != CONFIG_FILENOTFOUND)
            blog(LOG_WARNING, "Failed to open obs_global.ini (%d); using defaults", errorcode);
        config = nullptr;
        if (config_open_string(&config, "") != CONFIG_SUCCESS || !config)
            return false;
    }

    bool valid = true;
    const int64_t last = lastVersion(config, valid);
    bool changed = false;
    const struct {
        const char *key;
        uint32_t version;
    } flags[] = {{"Pre19Defaults", MAKE_SEMANTIC_VERSION(19, 0, 0)},
                 {"Pre21Defaults", MAKE_SEMANTIC_VERSION(21, 0, 0)},
                 {"Pre23Defaults", MAKE_SEMANTIC_VERSION(23, 0, 0)},
                 {"Pre24.1Defaults", MAKE_SEMANTIC_VERSION(24, 1, 0)}};
    for (const auto &flag : flags) {
        // A flag that already has a user value is kept. With LastVersion 385875968 (23.0.0) the
        // flags for 19, 21 and 23 become false and Pre24.1Defaults true. Without a usable version
        // last is 0, and the flags set here are false.
        if (!config_has_user_value(config, "General", flag.key)) {
            config_set_bool(config, "General", flag.key, last && last < flag.version);
            changed = true;
        }
    }

    if (last && last < MAKE_SEMANTIC_VERSION(24, 0, 0)) {
        if (config_get_bool(config, "General", "DisableHotkeysInFocus"))
            config_set_string(config, "General", "HotkeyFocusType", "DisableHotkeysInFocus");
        changed = true;
    }
    // Settings made in memory are bound to no file; a file with bad values is left as it is.
    if (changed && valid && errorcode == CONFIG_SUCCESS)
        config_save_safe(config, "tmp", nullptr);

    // Comes after the save, so the Language value set in there does not go into this write of the
    // file.
    InitGlobalConfigDefaults(config);
    if (*globalConfig)
        config_close(*globalConfig);
    *globalConfig = config;
    return true;
}

void InitGlobalConfigDefaults(config_t *globalConfig)
{
    // A user value as well as a default: a language stored in the file is overridden, and
    // InitLocale then reads en-US. The keys below get defaults only, which leave a stored value in
    // force.
    config_set_string(globalConfig, "General", "Language", "en-US");
    config_set_default_string(globalConfig, "General", "Language", "en-US");
    config_set_default_bool(globalConfig, "General", "BrowserHWAccel", true);
    config_set_default_bool(globalConfig, "Video", "DisableOSXVSync", true);
    config_set_default_bool(globalConfig, "Video", "ResetOSXVSyncOnExit", true);
}

bool InitLocale(config_t *globalConfig, std::string &localeName, lookup_t **textLookup)
{
    const char *lang = config_get_string(globalConfig, "General", "Language");
    // The name follows the settings and is set even when loading fails; the table itself comes
    // from en-US.ini whatever the name says.
    localeName = lang ? lang : "en-US";

    std::string path;
    if (!GetDataFilePath("locale/en-US.ini", path)) {
        blog(LOG_ERROR, "Failed to find locale/en-US.ini");
        // The recorder's own log is not open yet: the client's log names the path.
        qWarning().noquote() << "recorder: no readable translation table at" << QString::fromStdString(path)
                             << "(the recorder's data folder is missing or unreadable)";
        return false;
    }

    // The engine's reader aborts on anything but a regular file.
    struct stat st;
    // stat follows symbolic links, so a link to a regular file passes, while a folder, which the
    // access check above can find readable, is refused.
    const bool regular = stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
    lookup_t *lookup = regular ? text_lookup_create(path.c_str()) : nullptr;
    if (!lookup) {
        blog(LOG_ERROR, "Failed to create locale from file '%s'", path.c_str());
        return false;
    }
    // Texts that TranslateLookup returned from the old table end with it, so they must not be kept
    // across a second InitLocale.
    if (*textLookup)
        text_lookup_destroy(*textLookup);
    *textLookup = lookup;
    return true;
}

const char *TranslateLookup(lookup_t *textLookup, const char *key)
{
    const char *out = nullptr;
    if (!textLookup || !text_lookup_getstr(textLookup, key, &out))
        return key;
    return out;
}

// Turns the old cbr switch of an encoder's JSON file into a rate_control name. A second run
// changes nothing: cbr has gone by then, and an obs_x264 file has its rate_control.
void convert_14_2_encoder_setting(const char *encoder, const char *file)
{
    obs_data_t *data = obs_data_create_from_json_file_safe(file, "bak");
    if (!data)
        return;
    obs_data_item_t *cbr_item = obs_data_item_byname(data, "cbr");
    // Fetched before the cbr step writes rate_control, so null means that the file had no such key
    // to begin with. Fetched later, it would keep the obs_x264 step from running after a cbr
    // conversion.
    obs_data_item_t *rc_item = obs_data_item_byname(data, "rate_control");
    bool modified = false;
    bool cbr = true;

    if (cbr_item) {
        cbr = obs_data_item_get_bool(cbr_item);
        obs_data_item_unset_user_value(cbr_item);
        // cbr wins over a rate_control already in the file.
        obs_data_set_string(data, "rate_control", cbr ? "CBR" : "VBR");
        modified = true;
    }

    if (!rc_item && encoder && astrcmpi(encoder, "obs_x264") == 0) {
        // Without cbr the result is CBR. With cbr false, use_bufsize true and buffer_size 0, the
        // VBR set above becomes CRF; with a buffer_size of 2500 it stays VBR.
        if (!cbr_item)
            obs_data_set_string(data, "rate_control", "CBR");
        else if (!cbr && obs_data_get_bool(data, "use_bufsize")
                 && obs_data_get_int(data, "buffer_size") == 0)
            obs_data_set_string(data, "rate_control", "CRF");
        modified = true;
    }

    if (modified)
        obs_data_save_json_safe(data, file, "tmp", "bak");

    // obs_data_item_byname returns each item with a reference of its own, so both are released as
    // well as data; a null item is accepted.
    obs_data_item_release(&rc_item);
    obs_data_item_release(&cbr_item);
    obs_data_release(data);
}

namespace {

// NotApplicable and Unchanged differ for UpgradeLegacyProfiles: it goes on to upgradeReconnect
// only after NotApplicable.
enum class Step { NotApplicable, Unchanged, Changed };

// FFURL of an old profile becomes a folder and an extension.
Step upgradeOutputPath(config_t *config)
{
    // The conversion below sets this key, so its presence prevents a second one.
    if (config_has_user_value(config, "AdvOut", "FFOutputToFile"))
        return Step::NotApplicable;
    const char *url = config_get_string(config, "AdvOut", "FFURL");
    if (!url || !*url || strstr(url, "://"))
        return Step::NotApplicable;

    std::string path = url;
    std::string extension;
    // Walks back from the end and stops at the last separator, which keeps dots in folder names
    // out. "/videos/clip.mkv" gives the extension "mkv" at the dot and the folder "/videos" at the
    // slash.
    for (size_t i = path.size(); i-- > 0;) {
        if (path[i] == '.') {
            extension = path.substr(i + 1);
        } else if (path[i] == '/' || path[i] == '\\') {
            path.resize(i);
            break;
        }
    }
    if (extension.empty())
        return Step::Unchanged;

    config_remove_value(config, "AdvOut", "FFURL");
    config_set_string(config, "AdvOut", "FFFilePath", path.c_str());
    config_set_string(config, "AdvOut", "FFExtension", extension.c_str());
    config_set_bool(config, "AdvOut", "FFOutputToFile", true);
    return Step::Changed;
}

// Moves the reconnect settings of the output mode in use to the shared Output section. With Mode
// "Advanced" and AdvOut/RetryDelay 10, Output/RetryDelay becomes 10; any other mode reads
// SimpleOutput. After a copy the keys are removed from both sections, so the values of the mode
// not in use are dropped.
bool upgradeReconnect(config_t *config)
{
    if (!config_has_user_value(config, "Output", "Mode"))
        return false;
    const char *mode = config_get_string(config, "Output", "Mode");
    const char *section = (mode && strcmp(mode, "Advanced") == 0) ? "AdvOut" : "SimpleOutput";
    bool copied = false;
    if (config_has_user_value(config, section, "Reconnect")) {
        config_set_bool(config, "Output", "Reconnect", config_get_bool(config, section, "Reconnect"));
        copied = true;
    }
    for (const char *key : {"RetryDelay", "MaxRetries"}) {
        if (config_has_user_value(config, section, key)) {
            config_set_uint(config, "Output", key, config_get_uint(config, section, key));
            copied = true;
        }
    }
    if (!copied)
        return false;
    for (const char *from : {"SimpleOutput", "AdvOut"}) {
        for (const char *key : {"Reconnect", "RetryDelay", "MaxRetries"})
            config_remove_value(config, from, key);
    }
    return true;
}

} // namespace

void UpgradeLegacyProfiles()
{
    char path[512];
    if (GetConfigPath(path, sizeof(path), "obs-studio/basic/profiles") <= 0)
        return;
    os_dir_t *dir = os_opendir(path);
    if (!dir)
        return;

    while (os_dirent *ent = os_readdir(dir)) {
        if (!ent->directory || strcmp(ent->d_name, ".") == 0 || strcmp(ent->d_name, "..") == 0)
            continue;
        const std::string profile = std::string(path) + "/" + ent->d_name;
        config_t *config = nullptr;
        if (config_open(&config, (profile + "/basic.ini").c_str(), CONFIG_OPEN_EXISTING)
            != CONFIG_SUCCESS)
            continue;
        const Step output = upgradeOutputPath(config);
        // At most one of the two upgrades happens per run. After a converted output path, the
        // reconnect settings wait for the next run, when upgradeOutputPath answers NotApplicable.
        if (output == Step::Changed || (output == Step::NotApplicable && upgradeReconnect(config)))
            config_save_safe(config, "tmp", nullptr);

        // Copied into strings because config_get_string returns text owned by the config, which is
        // closed before the encoder files are handled.
        const std::string encoder = config_get_string(config, "AdvOut", "Encoder")
            ? config_get_string(config, "AdvOut", "Encoder") : "";
        const std::string recEncoder = config_get_string(config, "AdvOut", "RecEncoder")
            ? config_get_string(config, "AdvOut", "RecEncoder") : "";
        config_close(config);
        convert_14_2_encoder_setting(recEncoder.c_str(), (profile + "/recordEncoder.json").c_str());
        convert_14_2_encoder_setting(encoder.c_str(), (profile + "/streamEncoder.json").c_str());
    }
    os_closedir(dir);
}

namespace {

void reportBadValue(const char *section, const char *key, const char *value, const char *what)
{
    blog(LOG_WARNING, "Settings: %s/%s = '%s' is %s; using the default", section, key, value, what);
}

// The stored text when the key has a value of its own, else null.
const char *storedText(config_t *config, const char *section, const char *key)
{
    // Without this test config_get_string would answer with the key's default, and that would be
    // checked as if the user had stored it.
    if (!config || !config_has_user_value(config, section, key))
        return nullptr;
    return config_get_string(config, section, key);
}

} // namespace

bool ReadConfigBool(config_t *config, const char *section, const char *key)
{
    const char *text = storedText(config, section, key);
    if (!text)
        return config && config_get_default_bool(config, section, key);
    // The words match in any case, so "TRUE" passes; "yes", "2" or an empty text brings the
    // warning and the default.
    if (astrcmpi(text, "true") == 0 || strcmp(text, "1") == 0)
        return true;
    if (astrcmpi(text, "false") == 0 || strcmp(text, "0") == 0)
        return false;
    reportBadValue(section, key, text, "not true or false");
    return config_get_default_bool(config, section, key);
}

namespace {

// The stored value when it reads whole as a number within [min, max]; otherwise false, with a
// warning when a value is stored.
template<typename T, typename Parse>
bool readStoredNumber(config_t *config, const char *section, const char *key, T min, T max,
                      Parse parse, T &out)
{
    const char *text = storedText(config, section, key);
    if (!text)
        return false;
    char *end = nullptr;
    errno = 0;
    T value{};
    // The order matters: parse may refuse before it sets end, and the test then stops before *end
    // is read. errno catches overflow, and *end catches trailing text such as "30fps".
    if (!*text || !parse(text, &end, value) || errno || *end) {
        reportBadValue(section, key, text, "not a number");
        return false;
    }
    if (!(value >= min && value <= max)) {
        reportBadValue(section, key, text, "out of range");
        return false;
    }
    out = value;
    return true;
}

} // namespace

uint64_t ReadConfigUInt(config_t *config, const char *section, const char *key, uint64_t min,
                        uint64_t max)
{
    const auto parse = [](const char *text, char **end, uint64_t &value) {
        // strtoull accepts a minus sign and wraps: "-1" would read as 18446744073709551615.
        if (*text == '-' || *text == '+')
            return false;
        value = strtoull(text, end, 10);
        return true;
    };
    uint64_t value = 0;
    if (readStoredNumber(config, section, key, min, max, parse, value))
        return value;
    // The default is not checked against min and max, so whoever sets it must keep it within them.
    return config ? config_get_default_uint(config, section, key) : 0;
}

double ReadConfigDouble(config_t *config, const char *section, const char *key, double min,
                        double max)
{
    const auto parse = [](const char *text, char **end, double &value) {
        value = strtod(text, end);
        // strtod accepts the text "nan"; NaN is unequal to itself and is refused here.
        return value == value;
    };
    double value = 0.0;
    if (readStoredNumber(config, section, key, min, max, parse, value))
        return value;
    return config ? config_get_default_double(config, section, key) : 0.0;
}
