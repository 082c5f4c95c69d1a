#include "ObsLog.h"

#include "YqLogMask.h"
#include "YqPrivateLogFile.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <mutex>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

namespace ObsLog {
namespace {

std::mutex statusMutex; // guards statusBuffer
std::string statusBuffer = initialStatusLine;

std::string timePrefix()
{
    const time_t now = time(nullptr);
    struct tm local = {};
    localtime_r(&now, &local);
    char text[64];
    snprintf(text, sizeof text, "[%d-%d-%d %d:%d:%d]", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
             local.tm_hour, local.tm_min, local.tm_sec);
    return text;
}

// The log is the user's alone (YqPrivateLogFile): owner-only, a link in its place not followed.
void append(const std::string &entry)
{
    YqPrivateLogFile::append(logFile, entry.data(), entry.size());
}

std::string vformat(size_t capacity, const char *format, va_list args)
{
    std::string text(capacity, '\0');
    const int written = vsnprintf(&text[0], capacity, format, args);
    text.resize(written < 0 ? 0 : std::min(size_t(written), capacity - 1));
    return text;
}

} // namespace

uint32_t getMs()
{
    struct timeval now = {};
    gettimeofday(&now, nullptr);
    return uint32_t(uint64_t(now.tv_sec) * 1000u + uint64_t(now.tv_usec) / 1000u);
}

void write(bool error, const char *function, int line, const char *format, ...)
{
    va_list args;
    va_start(args, format);
    const std::string message = vformat(4096, format, args);
    va_end(args);
    char where[256];
    snprintf(where, sizeof where, error ? "[*****ERR***** %s():%d]" : "[%s():%d]", function, line);
    append("\n" + timePrefix() + where + "\"" + maskSecret(message) + "\"");
}

void makeLogFolder()
{
    struct stat info = {};
    if (stat(logFolder, &info) != 0)
        mkdir(logFolder, 0755);
}

void initLog()
{
    setStatusLine(initialStatusLine);
    makeLogFolder();
    struct stat info = {};
    if (stat(logFile, &info) == 0 && info.st_size > maxLogBytes)
        remove(logFile);
}

void engineLog(int, const char *format, va_list args, void *)
{
    const std::string text = maskSecret(timePrefix() + vformat(2048, format, args)).substr(0, 3071);
    fprintf(stdout, "%s\n", text.c_str());
    fflush(stdout);
    append("\n" + text);
}

void setStatusLine(const std::string &line)
{
    std::lock_guard<std::mutex> lock(statusMutex);
    statusBuffer = line.substr(0, 1023);
}

std::string statusLine()
{
    std::lock_guard<std::mutex> lock(statusMutex);
    return statusBuffer;
}

std::string statusForClient()
{
    std::lock_guard<std::mutex> lock(statusMutex);
    const std::string copy = statusBuffer.substr(0, 511);
    OBS_LOG("yqGetStatus %s", copy.c_str());
    return copy;
}

std::string maskUrl(const std::string &url)
{
    const std::string text = YqLogMask::maskUserInfo(url);
    const size_t slash = text.rfind('/');
    if (slash == std::string::npos)
        return text.empty() ? text : std::string(keyMask);
    return text.substr(0, slash + 1) + keyMask;
}

void setSecret(const std::string &key)
{
    YqLogMask::setSecret(key);
}

void setPushAddress(const std::string &url)
{
    YqLogMask::setPushAddress(url);
}

std::string maskSecret(std::string text)
{
    return YqLogMask::maskSecrets(std::move(text));
}

} // namespace ObsLog
