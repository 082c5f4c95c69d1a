#pragma once

#include "yqyavobs_global.h"

#include <cstddef>
#include <cstdint>
#include <string>

struct config_data;
typedef struct config_data config_t;
struct text_lookup;
typedef struct text_lookup lookup_t;

// Folders and data files of the recorder, as this system lays them out on Linux (PlatformPaths.h):
// settings in the client's configuration folder of the user's data folder, data files beside the
// client program.
YQYAVOBS_EXPORT int GetConfigPath(char *path, size_t size, const char *name);
YQYAVOBS_EXPORT int GetProgramDataPath(char *path, size_t size, const char *name);
YQYAVOBS_EXPORT bool GetDataFilePath(const char *data, std::string &output);

// Opens "<config>/obs_global.ini" (empty settings when missing or unreadable), runs the
// version upgrade flags and installs the defaults. False when no settings could be made.
YQYAVOBS_EXPORT bool InitGlobalConfig(config_t **globalConfig);
YQYAVOBS_EXPORT void InitGlobalConfigDefaults(config_t *globalConfig);

// Loads the en-US translation table; false with an error line when it is missing or unusable.
YQYAVOBS_EXPORT bool InitLocale(config_t *globalConfig, std::string &localeName,
                                lookup_t **textLookup);
// The translation of a key, or the key itself.
YQYAVOBS_EXPORT const char *TranslateLookup(lookup_t *textLookup, const char *key);

#define MAKE_SEMANTIC_VERSION(major, minor, patch) ((major << 24) | (minor << 16) | patch)

// Once-per-process upgrade of old profiles under "<config>/obs-studio/basic/profiles".
YQYAVOBS_EXPORT void UpgradeLegacyProfiles();
YQYAVOBS_EXPORT void convert_14_2_encoder_setting(const char *encoder, const char *file);

// Checked reads of settings a user may have edited: a stored value of the wrong type or out of
// range gives the key's default, with a warning line; the file is not touched.
YQYAVOBS_EXPORT bool ReadConfigBool(config_t *config, const char *section, const char *key);
YQYAVOBS_EXPORT uint64_t ReadConfigUInt(config_t *config, const char *section, const char *key,
                                        uint64_t min, uint64_t max);
YQYAVOBS_EXPORT double ReadConfigDouble(config_t *config, const char *section, const char *key,
                                        double min, double max);
