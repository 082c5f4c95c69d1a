/*
 * Takes the engine's log messages, masks their secrets, passes them to the handler that was there
 * before and writes them to a file with the time in front. OpenRecorderLog opens the file, and
 * InstallRecorderLog makes do_log the engine's handler, which blog calls then reach. Messages
 * above the level threshold stay out of the file, and so does the rest of a long run of similar
 * lines, which is summed up in a count.
 */
#include "ObsLog.h"

#include "FileNames.h"
#include "PlatformPaths.h"

#include "YqLogMask.h"

#include <obs.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>

namespace {

// Engine levels grow as messages matter less (LOG_ERROR is 100, LOG_DEBUG 400), so a higher value
// lets more into the file.
int _log_level = LOG_INFO;
log_handler_t def_log_handler = nullptr;
std::once_flag defHandlerFetched;
FILE *_logFile = nullptr;
std::string currentLogFile;

// Filter of repeated lines; guarded by filterMutex. The file's writes by writeMutex.
std::mutex filterMutex;
const char *lastFormat = nullptr;
int lastCharSum = 0;
int repeatCount = 0;
std::mutex writeMutex;

constexpr int maxRepeatedLines = 30;
constexpr int maxCharDiff = 3 * 255;

void forwardToDefault(int level, const char *format, ...)
{
    if (!def_log_handler)
        return;
    va_list args;
    va_start(args, format);
    def_log_handler(level, format, args, nullptr);
    va_end(args);
}

int sumChars(const char *str)
{
    int sum = 0;
    for (; *str; ++str)
        sum += static_cast<signed char>(*str);
    return sum;
}

// True when the message is dropped as one repetition too many.
bool too_many_repeated_entries(FILE *logFile, const char *format, const char *str)
{
    std::lock_guard<std::mutex> lock(filterMutex);
    const int sum = sumChars(str);
    // The format is compared by address, and the sum with that of the run's first line. Of 40
    // similar lines the first and 30 repeats are written and 9 dropped; the next different message
    // finds repeatCount 39 and reports 39 - 30 = 9.
    if (format == lastFormat && std::abs(sum - lastCharSum) < maxCharDiff) {
        if (repeatCount++ >= maxRepeatedLines)
            return true;
    } else {
        if (repeatCount > maxRepeatedLines) {
            // Taken while filterMutex is held. do_log locks writeMutex only after this function
            // has returned; locking the two in the opposite order anywhere could deadlock.
            std::lock_guard<std::mutex> write(writeMutex);
            fprintf(logFile, "%s: Last log entry repeated for %d more lines\n",
                    CurrentTimeString().c_str(), repeatCount - maxRepeatedLines);
            fflush(logFile);
        }
        lastFormat = format;
        lastCharSum = sum;
        repeatCount = 0;
    }
    return false;
}

} // namespace

void SetRecorderLogLevel(int level)
{
    _log_level = level;
}

std::string CurrentTimeString()
{
    using namespace std::chrono;
    const auto now = system_clock::now();
    const time_t t = system_clock::to_time_t(now);
    struct tm tstruct;
    localtime_r(&t, &tstruct);
    char buf[80];
    size_t written = strftime(buf, sizeof(buf), "%X", &tstruct);
    if (written && sizeof(buf) - written > 5) {
        const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
        snprintf(buf + written, sizeof(buf) - written, ".%03u", static_cast<unsigned>(ms));
    }
    return buf;
}

std::string CurrentDateTimeString()
{
    const time_t t = time(nullptr);
    struct tm tstruct;
    localtime_r(&t, &tstruct);
    char buf[80];
    strftime(buf, sizeof(buf), "%Y-%m-%d, %X", &tstruct);
    return buf;
}

void LogString(FILE *logFile, const char *timeString, char *str)
{
    fprintf(logFile, "%s%s\n", timeString, str);
    fflush(logFile);
}

void SetRecorderPushAddress(const std::string &url)
{
    YqLogMask::setPushAddress(url);
}

void do_log(int level, const char *format, va_list args, void *param)
{
    char str[4096];
    vsnprintf(str, 4095, format, args);
    // No line of the engine or of ours shows user information of URLs or the stream key.
    const std::string masked = YqLogMask::maskSecrets(str);
    snprintf(str, sizeof str, "%s", masked.c_str());
    // Passed as an argument of "%s", so a '%' in the text is not read as a format. This comes
    // before the level test, so the previous handler also gets what the file leaves out.
    forwardToDefault(level, "%s", str);

    FILE *logFile = static_cast<FILE *>(param);
    if (level > _log_level || !logFile)
        return;

    if (too_many_repeated_entries(logFile, format, str))
        return;

    const std::string timeString = CurrentTimeString() + ": ";
    // Held over the whole loop to keep the parts of one message together. "a\r\nb" becomes two
    // lines, "a" and "b", with the same time.
    std::lock_guard<std::mutex> write(writeMutex);
    char *line = str;
    while (char *nl = strchr(line, '\n')) {
        *nl = '\0';
        if (nl > line && nl[-1] == '\r')
            nl[-1] = '\0';
        LogString(logFile, timeString.c_str(), line);
        line = nl + 1;
    }
    LogString(logFile, timeString.c_str(), line);
}

void InstallRecorderLog(FILE *stream)
{
    // Must come before base_set_log_handler: fetched afterwards, the handler would be do_log
    // itself, and forwarding to it would never end.
    std::call_once(defHandlerFetched, [] {
        void *unused = nullptr;
        base_get_log_handler(&def_log_handler, &unused);
        if (def_log_handler == do_log)
            def_log_handler = nullptr;
    });
    base_set_log_handler(do_log, stream);
}

bool OpenRecorderLog()
{
    // An open stream is kept and installed again by later calls; after a failed open the next call
    // tries a new name.
    if (!_logFile) {
        currentLogFile = GenerateTimeDateFilename("txt");
        const std::string path = RecorderLogFolder() + "/obs_" + currentLogFile;
        _logFile = fopen(path.c_str(), "w+");
    }
    if (!_logFile) {
        blog(LOG_ERROR, "Failed to open log file");
        return false;
    }
    InstallRecorderLog(_logFile);
    return true;
}

const std::string &CurrentLogFile()
{
    // The bare name, without the folder and the "obs_" prefix; empty until OpenRecorderLog is
    // first called.
    return currentLogFile;
}

void OBSErrorBox(QWidget *parent, const char *msg, ...)
{
    (void)parent;
    va_list args;
    va_start(args, msg);
    blogva(LOG_ERROR, msg, args);
    va_end(args);
}

bool ParseCompileDateTime(const char *date, const char *time, int &year, int &month, int &day,
                          int &hour, int &minute, int &second)
{
    static const char months[] = "JanFebMarAprMayJunJulAugSepOctNovDec";
    char name[4] = {};
    if (!date || !time || sscanf(date, "%3s %d %d", name, &day, &year) != 3
        || sscanf(time, "%d:%d:%d", &hour, &minute, &second) != 3)
        return false;
    const char *found = strlen(name) == 3 ? strstr(months, name) : nullptr;
    // The names lie three letters apart: "Mar" is found at 6 and gives 6 / 3 + 1 = 3. "anF" is
    // found at 1 and refused.
    if (!found || (found - months) % 3)
        return false;
    month = int(found - months) / 3 + 1;
    return true;
}

void SetCompileDateTime()
{
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    ParseCompileDateTime(__DATE__, __TIME__, year, month, day, hour, minute, second);
    char stamp[64];
    snprintf(stamp, sizeof(stamp), "App Build@%4d-%02d-%02d_%02d:%02d:%02d", year, month, day, hour,
             minute, second);
    OBS_TRACE(stamp);
}
