#include "YqCrashCatcher.h"

#include <QByteArray>
#include <QFileInfo>

#include <atomic>
#include <csignal>
#include <cstring>
#include <ctime>

#include <execinfo.h>
#include <fcntl.h>
#include <unistd.h>

namespace YqCrashCatcher {

namespace {

// Everything the handler touches is prepared in start(): the handler may only use
// async-signal-safe calls.
constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS};
constexpr size_t kAltStackSize = 64 * 1024;
constexpr int kMaxFrames = 64;

char g_dir[1024];
std::atomic<bool> g_started{false};
std::atomic_flag g_inHandler = ATOMIC_FLAG_INIT;
alignas(16) char g_altStack[kAltStackSize];

// Small writers that never allocate.
struct Out
{
    char* at;
    char* end;
    void text(const char* s)
    {
        while (*s && at < end)
            *at++ = *s++;
    }
    void number(long long value, int width = 0)
    {
        char digits[24];
        int n = 0;
        bool negative = value < 0;
        unsigned long long v = negative ? 0ull - static_cast<unsigned long long>(value)
                                        : static_cast<unsigned long long>(value);
        do {
            digits[n++] = char('0' + v % 10);
            v /= 10;
        } while (v && n < 23);
        while (n < width && n < 23)
            digits[n++] = '0';
        if (negative && at < end)
            *at++ = '-';
        while (n > 0 && at < end)
            *at++ = digits[--n];
    }
};

const char* signalName(int sig)
{
    switch (sig) {
    case SIGSEGV: return "SIGSEGV";
    case SIGBUS: return "SIGBUS";
    case SIGFPE: return "SIGFPE";
    case SIGILL: return "SIGILL";
    case SIGABRT: return "SIGABRT";
    case SIGTRAP: return "SIGTRAP";
    case SIGSYS: return "SIGSYS";
    default: return "signal";
    }
}

// Civil date from days since 1970-01-01 (proleptic Gregorian).
void civilFromDays(long long days, long long& y, unsigned& m, unsigned& d)
{
    days += 719468;
    const long long era = (days >= 0 ? days : days - 146096) / 146097;
    const unsigned doe = unsigned(days - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    y = (long long)yoe + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    y += m <= 2;
}

void writeAll(int fd, const char* data, size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n <= 0)
            return;
        data += n;
        size -= size_t(n);
    }
}

void onFatalSignal(int sig, siginfo_t* info, void*)
{
    if (g_inHandler.test_and_set()) {
        // A crash while reporting a crash: give up at once.
        ::_exit(128 + sig);
    }
    struct timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    const long long seconds = now.tv_sec;
    const long long pid = ::getpid();

    char path[1200];
    Out p{path, path + sizeof(path) - 1};
    p.text(g_dir);
    p.text("/crash-");
    p.number(seconds);
    p.text("-");
    p.number(pid);
    p.text(".txt");
    *p.at = '\0';

    const int fd = ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd >= 0) {
        char head[512];
        Out h{head, head + sizeof(head)};
        long long y;
        unsigned m, d;
        civilFromDays(seconds / 86400, y, m, d);
        const long long daySeconds = seconds % 86400;
        h.text("signal: ");
        h.number(sig);
        h.text(" (");
        h.text(signalName(sig));
        h.text(")\ncode: ");
        h.number(info ? info->si_code : 0);
        h.text("\ntime: ");
        h.number(y, 4);
        h.text("-");
        h.number(m, 2);
        h.text("-");
        h.number(d, 2);
        h.text(" ");
        h.number(daySeconds / 3600, 2);
        h.text(":");
        h.number(daySeconds / 60 % 60, 2);
        h.text(":");
        h.number(daySeconds % 60, 2);
        h.text(" UTC (");
        h.number(seconds);
        h.text(")\npid: ");
        h.number(pid);
        h.text("\nbacktrace:\n");
        writeAll(fd, head, size_t(h.at - head));
        void* frames[kMaxFrames];
        const int count = ::backtrace(frames, kMaxFrames);
        ::backtrace_symbols_fd(frames, count, fd);
        ::close(fd);
    }
    // The handler was installed with SA_RESETHAND: die of the same signal.
    ::raise(sig);
}

} // namespace

bool start(const QString& reportDir)
{
    const QByteArray dir = QFileInfo(reportDir).absoluteFilePath().toLocal8Bit();
    if (reportDir.isEmpty() || !QFileInfo(reportDir).isDir() || size_t(dir.size()) >= sizeof(g_dir) - 64)
        return false;
    std::memcpy(g_dir, dir.constData(), size_t(dir.size()));
    g_dir[dir.size()] = '\0';

    // The first backtrace() loads its unwinder, which allocates: do it now, not in the handler.
    void* warmUp[2];
    ::backtrace(warmUp, 2);

    stack_t alt{};
    alt.ss_sp = g_altStack;
    alt.ss_size = sizeof(g_altStack);
    ::sigaltstack(&alt, nullptr);   // a stack overflow still gets its report

    struct sigaction action{};
    action.sa_sigaction = onFatalSignal;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    bool ok = true;
    for (int sig : kFatalSignals)
        ok = ::sigaction(sig, &action, nullptr) == 0 && ok;
    g_started = ok;
    return ok;
}

bool isStarted()
{
    return g_started;
}

QString reportFilePattern()
{
    return QStringLiteral("crash-*.txt");
}

} // namespace YqCrashCatcher
