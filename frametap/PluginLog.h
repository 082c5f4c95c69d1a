#pragma once

// The plug-in's own log file, its scope traces and the periodic frame-record dumps.
//
// Every line is appended by opening the file, writing the line in one go and closing it, so
// any thread may log without a lock. Texts are written as GBK bytes (sources are UTF-8).

#include <cstdint>
#include <string>

struct VideoPluginFrame;
struct AudioPluginFrame;

enum class LogKind { Info, Error, Plain };

/// Largest log file kept at start-up; a larger one is deleted.
constexpr int64_t kLogSizeLimitBytes = 5 * 1024 * 1024;

/// Points the log at "<data folder>/YqYavClient/log/zuDaru.log" (XDG_DATA_HOME, else
/// ~/.local/share), creates the folder and deletes a file above the size limit.
void initLog();
/// Path of the log file; empty while no writable location is known.
std::string pluginLogPath();

/// Appends one line: a line break, the local time, the tag of kind and the quoted message.
void writeLogLine(LogKind kind, const char* function, int line, const char* format, ...)
    __attribute__((format(printf, 4, 5)));

#define YQ_LOG_INFO(...) writeLogLine(LogKind::Info, __func__, __LINE__, __VA_ARGS__)
#define YQ_LOG_ERR(...) writeLogLine(LogKind::Error, __func__, __LINE__, __VA_ARGS__)
#define YQ_LOG_PLAIN(...) writeLogLine(LogKind::Plain, __func__, __LINE__, __VA_ARGS__)

/// Scope trace: an Enter line now, an Exit line with the elapsed milliseconds at scope end.
class Trace {
public:
    Trace(const char* name, int line);
    ~Trace();
    Trace(const Trace&) = delete;
    Trace& operator=(const Trace&) = delete;

private:
    char m_name[128];
    uint32_t m_start;
};

#define YQ_TRACE(name) Trace yqScopeTrace_(name, __LINE__)

/// Wall-clock milliseconds cut to 32 bits (the trace clock).
uint32_t traceClockMs();

/// Dumps the record on the 1st, 241st, 481st ... call of the process.
void printVideoPluginFrame(const VideoPluginFrame* frame, const char* name);
/// Dumps the record on the 1st, 61st, 121st ... call of the process.
void printAudioPluginFrame(const AudioPluginFrame* frame, const char* name);

void yqSleep(int ms);
