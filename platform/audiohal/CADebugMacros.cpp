/*
 * Formats each log entry into a stack buffer, cutting it at 2047 characters, and sends it to the
 * sink or syslog.
 */
#include "CADebugMacros.h"

#include <atomic>
#include <cstdio>
#include <syslog.h>

namespace {
std::atomic<YqHalLog::Sink> sink{nullptr};

void write(int priority, const char* format, va_list arguments)
{
    char line[2048];
    vsnprintf(line, sizeof line, format, arguments);
    // Loaded once, so the pointer tested is the one called even if setSink changes it meanwhile.
    if (YqHalLog::Sink target = sink.load())
        target(priority, line);
    else
        syslog(priority, "%s", line);
}
} // namespace

void LogError(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    write(LOG_ERR, format, arguments);
    va_end(arguments);
}

void LogWarning(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    write(LOG_WARNING, format, arguments);
    va_end(arguments);
}

namespace YqHalLog {
void setSink(Sink target)
{
    sink.store(target);
}
} // namespace YqHalLog
