#pragma once

#include "yqyavobs_global.h"

#include <functional>
#include <map>

// Bitrate in kbit/s to the AAC encoder id that serves it, filled once per process.
YQYAVOBS_EXPORT const std::map<int, const char *> &GetAACEncoderBitrateMap();
// Null when no encoder offers exactly this bitrate.
YQYAVOBS_EXPORT const char *GetAACEncoderForBitrate(int bitrate);
YQYAVOBS_EXPORT int FindClosestAvailableAACBitrate(int bitrate);

// The closest-bitrate rule on a given map.
YQYAVOBS_EXPORT int FindClosestBitrateIn(const std::map<int, const char *> &map, int bitrate);

// Where the sample rate for encoders with a "samplerate" property comes from; false when
// there is no main object. Set by the main object.
YQYAVOBS_EXPORT void SetAACSampleRateSource(std::function<bool(unsigned &)> source);

// Switches the window server's vertical sync; Linux has no such switch, so it does nothing.
YQYAVOBS_EXPORT void EnableOSXVSync(bool enable);
