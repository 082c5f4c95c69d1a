/*
 * Loads the recorder's global settings and its translation table, both by paths relative to the
 * current folder. InitGlobalConfig opens the settings or substitutes ones in memory, carries older
 * ones forward and applies the defaults; InitLocale then takes the language name from them and
 * loads the table that TranslateLookup searches. Settings and table are held in the caller's
 * pointers, which must be null or valid on entry and are replaced only once the new object is
 * ready.
 */
#include "obs-config.h"

#include <obs.h>
#include <util/config-file.h>
#include <util/platform.h>
#include <util/text-lookup.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

// Returns what snprintf returns: the length the whole path needs, so a result of size or more
// means the path was cut.
int GetConfigPath(char *path, size_t size, const char *name)
{
    if (name && *name)
        return snprintf(path, size, "../config/%s", name);
    return snprintf(path, size, "../config");
}

int GetProgramDataPath(char *path, size_t size, const char *name)
{
    return os_get_program_data_path(path, size, name);
}

bool GetDataFilePath(const char *data, std::string &output)
{
    output = std::string("../../data/obs-studio/") + (data ? data : "");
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
    // strtoll reports overflow only through errno, so it is cleared first. The check of the end
    // pointer refuses trailing text: "24.0.1" is not read as 24.
    errno = 0;
    const long long value = strtoll(text, &end, 10);
    if (errno || *end || value < 0 || value > UINT32_MAX) {
        blog(LOG_WARNING, "obs_global.ini: General/LastVersion '%s' is not a version; using 0",
             text);
        valid = false;
        return 0;
    }
    return value;
}

} // namespace

bool InitGlobalConfig(config_t **globalConfig)
{
    char path[512];
    if (GetConfigPath(path, sizeof(path), "obs_global.ini") <= 0)
        return false;

    config_t *config = nullptr;
    const int errorcode = config_open(&config, path, CONFIG_OPEN_EXISTING);
    // A missing file passes silently, other failures are logged; both go on with settings held in
    // memory.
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
    // A flag is set only where the user's settings have none, so an earlier decision stays. With
    // 23.2.0 stored, the flags for 19, 21 and 23 become false and the one for 24.1 true; without a
    // version, last is 0 and all four become false.
    for (const auto &flag : flags) {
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

    // Comes after the save, so the language forced in there is not written to the file by it.
    InitGlobalConfigDefaults(config);
    if (*globalConfig)
        config_close(*globalConfig);
    *globalConfig = config;
    return true;
}

void InitGlobalConfigDefaults(config_t *globalConfig)
{
    // A user value, not just a default: it replaces whatever language the file held.
    config_set_string(globalConfig, "General", "Language", "en-US");
    config_set_default_string(globalConfig, "General", "Language", "en-US");
    config_set_default_bool(globalConfig, "General", "BrowserHWAccel", true);
    config_set_default_bool(globalConfig, "Video", "DisableOSXVSync", true);
    config_set_default_bool(globalConfig, "Video", "ResetOSXVSyncOnExit", true);
}

bool InitLocale(config_t *globalConfig, std::string &localeName, lookup_t **textLookup)
{
    const char *lang = config_get_string(globalConfig, "General", "Language");
    // The name follows the setting, but the table loaded below is the en-US one whatever the
    // language.
    localeName = lang ? lang : "en-US";

    std::string path;
    if (!GetDataFilePath("locale/en-US.ini", path)) {
        blog(LOG_ERROR, "Failed to find locale/en-US.ini");
        return false;
    }

    // The engine's reader aborts on anything but a regular file.
    struct stat st;
    const bool regular = stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
    lookup_t *lookup = regular ? text_lookup_create(path.c_str()) : nullptr;
    if (!lookup) {
        blog(LOG_ERROR, "Failed to create locale from file '%s'", path.c_str());
        return false;
    }
    if (*textLookup)
        text_lookup_destroy(*textLookup);
    *textLookup = lookup;
    return true;
}

// A key without a translation comes back as it is, so the result may be the caller's own pointer.
const char *TranslateLookup(lookup_t *textLookup, const char *key)
{
    const char *out = nullptr;
    if (!textLookup || !text_lookup_getstr(textLookup, key, &out))
        return key;
    return out;
}
