/*
 * Formats trace lines and passes them to a replaceable log function guarded by a mutex.
 */
#include "RecordChannelLog.h"

#include <QMutex>

#include <cstdarg>
#include <cstdio>

Q_LOGGING_CATEGORY(lcRecordChannel, "yq.recording.channel")

namespace RecordChannelTrace {

namespace {
QMutex& logMutex()
{
    static QMutex mutex;
    return mutex;
}

EngineLog& engineLog()
{
    static EngineLog log;
    return log;
}
} // namespace

void setEngineLog(EngineLog log)
{
    QMutexLocker locker(&logMutex());
    engineLog() = std::move(log);
}

void engine(const char* format, ...)
{
    EngineLog log;
    {
        QMutexLocker locker(&logMutex());
        // Copied so the log runs without the mutex and may itself call setEngineLog.
        log = engineLog();
    }
    if (!log)
        return;
    // Longer lines are cut to 1023 characters.
    char line[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    log(QByteArray(line));
}

} // namespace RecordChannelTrace
