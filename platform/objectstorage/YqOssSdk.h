#pragma once

#include <string>

namespace YqOss {

enum class LogLevel { Off = 0, Fatal = 1, Error = 2, Warn = 3, Info = 4, Debug = 5, Trace = 6, All = 7 };
using LogCallback = void (*)(LogLevel level, const std::string& message);

/// Process-wide set-up, counted: every InitializeSdk needs one ShutdownSdk, and only the last
/// shutdown releases the transport, so one user's shutdown never stops another's transfer.
void InitializeSdk();
void ShutdownSdk();
/// Current number of users (for tests).
int sdkUsers();

/// Process-wide; the last callback installed wins. Messages never carry a secret, a token,
/// a signature or an Authorization header.
void SetLogLevel(LogLevel level);
void SetLogCallback(LogCallback callback);

namespace detail {
void log(LogLevel level, const std::string& message);
}

} // namespace YqOss
