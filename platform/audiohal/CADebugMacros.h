#pragma once
// Error and warning entries of the audio layer, written to the system log (syslog) or, in
// tests, to a sink of their own. Lines are formatted into a fixed buffer: no allocation.
#include <cstdarg>

void LogError(const char* format, ...) __attribute__((format(printf, 1, 2)));
void LogWarning(const char* format, ...) __attribute__((format(printf, 1, 2)));

namespace YqHalLog {
/// @p priority is LOG_ERR or LOG_WARNING; @p line the formatted entry.
using Sink = void (*)(int priority, const char* line);
/// Tests: entries go to @p sink instead of the system log; null goes back to syslog.
void setSink(Sink sink);
} // namespace YqHalLog
