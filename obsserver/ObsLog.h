#pragma once

#include <cstdarg>
#include <cstdint>
#include <string>

// The server's log file "./log/obs_log.log" (relative to the working directory), the status
// line shared by the status thread and yqGetStatus, and the millisecond clock of "cost time".
// Every entry opens, appends and closes the file, so it is whole whenever the server dies;
// entries of different threads interleave only at entry boundaries.
namespace ObsLog {

constexpr const char *logFolder = "./log";
constexpr const char *logFile = "./log/obs_log.log";
// A log file larger than this is deleted at the next engine start.
constexpr long long maxLogBytes = 5242880;
constexpr const char *initialStatusLine =
    "totalBytes:0M; totalFrames:0; droppedFrames:0; ByteRate:0K; CPU:0%; FPS:0fps; disconnected:1; congestion:0";
constexpr const char *keyMask = "********"; // YqLogMask::kMask

// Seconds * 1000 + microseconds / 1000 of the wall clock, in 32 bits (it wraps).
uint32_t getMs();

void write(bool error, const char *function, int line, const char *format, ...)
    __attribute__((format(printf, 4, 5)));

// Log preparation of every engine start: initial status line, log folder, size limit.
void initLog();
// Makes the log folder when it is missing (mode 0755).
void makeLogFolder();

// Engine log handler (base_set_log_handler): every level, to standard output and the file.
void engineLog(int level, const char *format, va_list args, void *param);

// The status line (at most 1023 characters kept); statusForClient() is at most 511.
void setStatusLine(const std::string &line);
std::string statusLine();
std::string statusForClient();

// The push URL with its user information and the text after its last '/' masked.
std::string maskUrl(const std::string &url);
// A stream key that must never reach the log: every entry has it masked while it is set.
void setSecret(const std::string &key);
// The push address of the run: its key and user information are masked in every entry until
// an empty address clears them.
void setPushAddress(const std::string &url);
// What every entry goes through: user information of URLs and the stream key masked.
std::string maskSecret(std::string text);

} // namespace ObsLog

#define OBS_LOG(...) ObsLog::write(false, __func__, __LINE__, __VA_ARGS__)
#define OBS_ERR(...) ObsLog::write(true, __func__, __LINE__, __VA_ARGS__)
