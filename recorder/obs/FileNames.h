#pragma once

#include "yqyavobs_global.h"

#include <string>

// Names of the recorder's log, recording and replay files.
YQYAVOBS_EXPORT std::string GenerateTimeDateFilename(const char *extension, bool noSpace = false);
YQYAVOBS_EXPORT std::string GenerateSpecifiedFilename(const char *extension, bool noSpace,
                                                      const char *format);
YQYAVOBS_EXPORT std::string GetFormatString(const char *format, const char *prefix,
                                            const char *suffix);
// Empty when nothing can be written in the folder.
YQYAVOBS_EXPORT std::string GetOutputFilename(const char *path, const char *ext, bool noSpace,
                                              bool overwrite, const char *format);
YQYAVOBS_EXPORT std::string GetDefaultVideoSavePath();
