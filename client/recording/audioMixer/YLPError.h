#pragma once
// The error the device manager returns: one fixed domain and a code; no error (std::nullopt)
// is success.
#include "YqAudioHalTypes.h"

#include <optional>
#include <string>

struct YLPError
{
    std::string domain;
    OSStatus code = 0;
};
using YLPErrorResult = std::optional<YLPError>;

/// The domain of every error of the loopback's device manager.
inline constexpr const char* kYLPErrorDomain = "com.yqyav.YqYavClient.YavLoop";

inline YLPError YLPMakeError(OSStatus code)
{
    return YLPError{kYLPErrorDomain, code};
}
