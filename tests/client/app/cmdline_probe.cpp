// Loaded into the client with LD_PRELOAD: its initialiser runs among the libraries', before
// any of the program's own. It writes what /proc/self/cmdline shows at that moment to the
// file $YQ_CMDLINE_PROBE and ends the process.
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace {

__attribute__((constructor)) void probeCommandLine()
{
    const char* target = std::getenv("YQ_CMDLINE_PROBE");
    if (!target || !*target)
        return;
    const int in = ::open("/proc/self/cmdline", O_RDONLY | O_CLOEXEC);
    const int out = ::open(target, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (in >= 0 && out >= 0) {
        char buffer[4096];
        ssize_t got = 0;
        while ((got = ::read(in, buffer, sizeof buffer)) > 0) {
            if (::write(out, buffer, size_t(got)) != got)
                break;
        }
    }
    ::_exit(in >= 0 && out >= 0 ? 0 : 3);
}

} // namespace
