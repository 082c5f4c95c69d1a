/*
 * Writes the plug-in's log lines, and the scope traces and frame dumps built on them. initLog
 * settles the path; until it has stored one, writeLogLine returns without output. A line is
 * formatted as UTF-8 on the caller's stack, converted by toGbk and appended to the file. The path
 * and the two dump counters are shared between threads: g_pathLock guards the path, and the
 * counters are atomic.
 */
#include "PluginLog.h"

#include "AVFramePlugin.h"
#include "OsFile.h"

#include <atomic>
#include <chrono>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iconv.h>
#include <mutex>
#include <sys/time.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr size_t kMessageBytes = 2048;
constexpr size_t kLineBytes = 4096;

std::mutex g_pathLock;  // guards g_logPath, rewritten only by initLog
std::string g_logPath;

// UTF-8 to GBK; bytes that are not valid UTF-8 (or have no GBK form) are copied as they are.
// The converter lives for one call: a line may be written at any time, even by a static
// destructor after this thread's own storage is gone.
size_t toGbk(const char* in, size_t inLength, char* out, size_t outCapacity)
{
    bool plainAscii = true;
    for (size_t i = 0; i < inLength; ++i) {
        if (static_cast<unsigned char>(in[i]) >= 0x80) {
            plainAscii = false;
            break;
        }
    }
    // ASCII bytes are the same in GBK, so such text needs no converter. The -1 stands in for the
    // failure value of iconv_open, which sends both cases to the plain copy below.
    const iconv_t converter = plainAscii ? reinterpret_cast<iconv_t>(-1) : iconv_open("GBK", "UTF-8");
    if (converter == reinterpret_cast<iconv_t>(-1)) {
        const size_t n = inLength < outCapacity ? inLength : outCapacity;
        std::memcpy(out, in, n);
        return n;
    }
    char* source = const_cast<char*>(in);
    size_t sourceLeft = inLength;
    char* target = out;
    size_t targetLeft = outCapacity;
    // iconv moves source and target forward and lowers both counts as it goes, so after a bad byte
    // the loop resumes exactly where the conversion stopped. A full output buffer ends the loop
    // and the rest of the text is cut.
    while (sourceLeft > 0 && targetLeft > 0) {
        if (iconv(converter, &source, &sourceLeft, &target, &targetLeft) != static_cast<size_t>(-1))
            break;
        if (errno == E2BIG)
            break;
        // EILSEQ / EINVAL: keep the offending byte and go on after it.
        *target++ = *source++;
        --sourceLeft;
        --targetLeft;
        // Puts the converter back into its initial state after the skipped byte, before the next
        // round.
        iconv(converter, nullptr, nullptr, nullptr, nullptr);
    }
    iconv_close(converter);
    return outCapacity - targetLeft;
}

// Relative values are passed over, because makeFolders works on absolute paths. An empty result
// tells initLog that there is nowhere to log.
std::string dataFolder()
{
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/')
        return xdg;
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/')
        return std::string(home) + "/.local/share";
    return {};
}

// Creates every missing folder of an absolute path, mode 0755.
bool makeFolders(const std::string& path)
{
    // The search starts at 1 to skip the leading slash. For "/a/b" the rounds create "/a" and then
    // "/a/b": in the last round slash is npos, so substr yields the whole path. A folder that
    // already exists gives 1 from os_mkdir and does not stop the walk.
    for (size_t slash = path.find('/', 1); ; slash = path.find('/', slash + 1)) {
        const std::string part = path.substr(0, slash);
        if (os_mkdir(part.c_str()) < 0)
            return false;
        if (slash == std::string::npos)
            return true;
    }
}

std::atomic<int> g_videoDumpCount{0};
std::atomic<int> g_audioDumpCount{0};

}  // namespace

// The path is built in a local and published under the lock at the end, so other threads see
// either the old path or the finished new one. If the folders cannot be made, the empty path
// stored here turns logging off.
void initLog()
{
    const std::string base = dataFolder();
    std::string path;
    if (!base.empty()) {
        const std::string folder = base + "/YqYavClient/log";
        if (makeFolders(folder))
            path = folder + "/zuDaru.log";
    }
    // A missing file reports -1 and a file of exactly 5242880 bytes is not above the limit, so
    // neither is unlinked.
    if (!path.empty() && os_get_file_size(path.c_str()) > kLogSizeLimitBytes)
        ::unlink(path.c_str());
    std::lock_guard<std::mutex> lock(g_pathLock);
    g_logPath = path;
}

std::string pluginLogPath()
{
    std::lock_guard<std::mutex> lock(g_pathLock);
    return g_logPath;
}

void writeLogLine(LogKind kind, const char* function, int line, const char* format, ...)
{
    char path[1024];
    {
        std::lock_guard<std::mutex> lock(g_pathLock);
        if (g_logPath.empty() || g_logPath.size() >= sizeof path)
            return;
        // The copy, terminator included, lets the lock go before the slow formatting and file
        // work. The size check above keeps it within the 1024 bytes of path.
        std::memcpy(path, g_logPath.c_str(), g_logPath.size() + 1);
    }

    char message[kMessageBytes];
    va_list args;
    va_start(args, format);
    // A message that does not fit is cut to 2047 bytes plus the terminator, which can split a
    // UTF-8 character; toGbk then copies the leftover bytes unchanged.
    std::vsnprintf(message, sizeof message, format, args);
    va_end(args);

    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char utf8[kLineBytes];
    int length = 0;
    const int year = local.tm_year + 1900, month = local.tm_mon + 1;
    switch (kind) {
    case LogKind::Info:
        length = std::snprintf(utf8, sizeof utf8, "\n[%d-%d-%d %d:%d:%d][%s():%d]\"%s\"", year, month,
                               local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, function, line, message);
        break;
    case LogKind::Error:
        length = std::snprintf(utf8, sizeof utf8, "\n[%d-%d-%d %d:%d:%d][*****ERR***** %s():%d]\"%s\"", year,
                               month, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, function, line,
                               message);
        break;
    case LogKind::Plain:
        length = std::snprintf(utf8, sizeof utf8, "\n[%d-%d-%d %d:%d:%d]\"%s\"", year, month, local.tm_mday,
                               local.tm_hour, local.tm_min, local.tm_sec, message);
        break;
    }
    if (length <= 0)
        return;
    // snprintf returns the length the full text would have had, so a cut line must be clamped or
    // toGbk would read past the end of utf8.
    if (static_cast<size_t>(length) >= sizeof utf8)
        length = sizeof utf8 - 1;

    // The same size is enough for the result: a GBK character takes at most two bytes, and a
    // non-ASCII character takes at least two in UTF-8.
    char gbk[kLineBytes];
    const size_t gbkLength = toGbk(utf8, static_cast<size_t>(length), gbk, sizeof gbk);
    FILE* file = std::fopen(path, "a+");
    if (!file)
        return;
    std::fwrite(gbk, 1, gbkLength, file);
    std::fclose(file);
}

uint32_t traceClockMs()
{
    struct timeval now;
    gettimeofday(&now, nullptr);
    return static_cast<uint32_t>(static_cast<uint64_t>(now.tv_sec) * 1000u +
                                 static_cast<uint64_t>(now.tv_usec) / 1000u);
}

Trace::Trace(const char* name, int line)
    : m_start(traceClockMs())
{
    // Keeps its own copy, cut to 127 characters, so the caller's string need not outlive the
    // constructor.
    std::snprintf(m_name, sizeof m_name, "%s", name ? name : "");
    YQ_LOG_PLAIN("[%s:%d]Enter ..\\n", m_name, line);
}

Trace::~Trace()
{
    // Unsigned subtraction stays right when the 32-bit clock wraps, about every 49.7 days: a start
    // of 4294967290 and an end of 10 give 16 ms.
    const uint32_t cost = traceClockMs() - m_start;
    YQ_LOG_PLAIN("[%s]Exit .. ============>  cost time:%ums \\n", m_name, cost);
}

void printVideoPluginFrame(const VideoPluginFrame* frame, const char* name)
{
    // Counted before the null check, so null records use up turns too; a null one on a dump turn
    // is skipped, and the next dump comes 240 calls later. The atomic increment gives concurrent
    // callers distinct counts.
    const int count = ++g_videoDumpCount;
    if (!frame || (count - 1) % 240 != 0)
        return;
    YQ_LOG_PLAIN("%s():Enter.. %d times\\n", name, count);
    YQ_LOG_PLAIN("type:%d\\n", frame->type);
    YQ_LOG_PLAIN("width:%d\\n", frame->width);
    YQ_LOG_PLAIN("height:%d\\n", frame->height);
    YQ_LOG_PLAIN("yStride:%d\\n", frame->yStride);
    YQ_LOG_PLAIN("uStride:%d\\n", frame->uStride);
    YQ_LOG_PLAIN("vStride:%d\\n", frame->vStride);
    YQ_LOG_PLAIN("yBuffer:%p\\n", frame->yBuffer);
    YQ_LOG_PLAIN("uBuffer:%p\\n", frame->uBuffer);
    YQ_LOG_PLAIN("vBuffer:%p\\n", frame->vBuffer);
    YQ_LOG_PLAIN("rotation:%d\\n", frame->rotation);
    YQ_LOG_PLAIN("renderTimeMs:%lld\\n", static_cast<long long>(frame->renderTimeMs));
    YQ_LOG_PLAIN("avsync_type:%d\\n", frame->avsync_type);
    YQ_LOG_PLAIN("buffer:%p\\n", frame->buffer);
}

void printAudioPluginFrame(const AudioPluginFrame* frame, const char* name)
{
    const int count = ++g_audioDumpCount;
    if (!frame || (count - 1) % 60 != 0)
        return;
    YQ_LOG_PLAIN("%s():Enter.. %d times\\n", name, count);
    YQ_LOG_PLAIN("type:%d\\n", frame->type);
    YQ_LOG_PLAIN("samples:%d\\n", frame->samples);
    YQ_LOG_PLAIN("bytesPerSample:%d\\n", frame->bytesPerSample);
    YQ_LOG_PLAIN("channels:%d\\n", frame->channels);
    YQ_LOG_PLAIN("samplesPerSec:%d\\n", frame->samplesPerSec);
    YQ_LOG_PLAIN("buffer:%p\\n", frame->buffer);
    YQ_LOG_PLAIN("renderTimeMs:%lld\\n", static_cast<long long>(frame->renderTimeMs));
    YQ_LOG_PLAIN("avsync_type:%d\\n", frame->avsync_type);
}

// Zero and negative times return at once.
void yqSleep(int ms)
{
    if (ms > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}
