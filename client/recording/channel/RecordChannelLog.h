#pragma once
#include <QByteArray>
#include <QLoggingCategory>

#include <functional>

Q_DECLARE_LOGGING_CATEGORY(lcRecordChannel)

// The trace lines of the recorder's end of the channel go to the recorder's engine log. The
// recorder library sets it on its own copy of the channel; with none set they are dropped.
namespace RecordChannelTrace {
using EngineLog = std::function<void(const QByteArray& line)>;
void setEngineLog(EngineLog log);
// Formats one line for the engine log (callable from any thread).
void engine(const char* format, ...) Q_ATTRIBUTE_FORMAT_PRINTF(1, 2);
} // namespace RecordChannelTrace

// The line a channel thread of the recorder's end writes when it stops.
#define RECORD_CHANNEL_EXIT_TRACE() \
    RecordChannelTrace::engine("%s:%s:%d:  thread exit ....", __func__, __FILE__, __LINE__)
