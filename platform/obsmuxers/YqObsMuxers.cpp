/*
 * Finds the obs-ffmpeg-mux processes a given process started by scanning /proc, and kills those
 * that should no longer run. yqMuxersUnder does the scan and the other functions narrow it to this
 * process, to one file, or to what is left after a grace period. Each call scans anew, since
 * processes come and go between calls.
 */
#include "YqObsMuxers.h"

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>

#include <dirent.h>
#include <unistd.h>

namespace {

// Gives an empty string when the file can't be opened, as when a process ends during the scan; the
// caller then skips it.
std::string readWhole(const std::string &path)
{
    std::ifstream file(path);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

} // namespace

std::vector<pid_t> yqMuxersUnder(pid_t root, const std::string &file)
{
    std::map<pid_t, pid_t> parents;
    std::map<pid_t, std::string> muxers;
    DIR *proc = opendir("/proc");
    if (!proc)
        return {};
    while (const dirent *entry = readdir(proc)) {
        char *end = nullptr;
        const long pid = strtol(entry->d_name, &end, 10);
        if (pid <= 0 || *end)
            continue;
        const std::string folder = std::string("/proc/") + entry->d_name;
        const std::string stat = readWhole(folder + "/stat");
        const size_t open = stat.find('(');
        // The name in parentheses may itself hold a parenthesis, hence the last one. In "12 (sh) S
        // 7" the state is at close + 2 and the parent's number starts at close + 4.
        const size_t close = stat.rfind(')');
        if (open == std::string::npos || close == std::string::npos || close < open || close + 4 > stat.size())
            continue;
        // After the name: the state, then the parent.
        parents[pid_t(pid)] = pid_t(strtol(stat.c_str() + close + 4, nullptr, 10));
        // A zombie has already finished and only awaits its parent, so it doesn't count as
        // running.
        if (stat.compare(open + 1, close - open - 1, "obs-ffmpeg-mux") != 0 || stat[close + 2] == 'Z')
            continue;
        const std::string cmdline = readWhole(folder + "/cmdline");
        // Arguments are separated by NUL: skip the program's own name and take what lies up to the
        // next NUL.
        const size_t first = cmdline.find('\0');
        if (first != std::string::npos)
            muxers[pid_t(pid)] = cmdline.substr(first + 1, cmdline.find('\0', first + 1) - first - 1);
    }
    closedir(proc);
    std::vector<pid_t> found;
    // Ancestry is checked only after the scan, when every parent read is known, whatever order
    // /proc listed them in.
    for (const auto &muxer : muxers) {
        if (!file.empty() && muxer.second != file)
            continue;
        pid_t up = muxer.first;
        // Started by the root, directly or through a shell: not those of a server the root runs.
        for (int depth = 0; depth < 2 && up > 1 && up != root; ++depth) {
            const auto parent = parents.find(up);
            up = parent == parents.end() ? 0 : parent->second;
        }
        if (up == root)
            found.push_back(muxer.first);
    }
    return found; // the map keeps them in pid order
}

std::vector<pid_t> yqMuxersWriting(const std::string &file)
{
    // yqMuxersUnder takes an empty name as any file, so without this check an empty name would
    // have yqEndMuxersWriting kill every muxer here.
    return file.empty() ? std::vector<pid_t>() : yqMuxersUnder(getpid(), file);
}

size_t yqEndMuxersWriting(const std::string &file)
{
    size_t ended = 0;
    for (pid_t pid : yqMuxersWriting(file))
        ended += ::kill(pid, SIGKILL) == 0 ? 1 : 0;
    return ended;
}

size_t yqEndMuxersLeftAtExit(int graceMs)
{
    std::vector<pid_t> left = yqMuxersUnder(getpid(), std::string());
    // Looks again every 50 ms and stops early once none is left. A graceMs of 120 allows three
    // sleeps, 150 ms in all; 0 ends the muxers at once.
    for (int waited = 0; !left.empty() && waited < graceMs; waited += 50) {
        usleep(50000);
        left = yqMuxersUnder(getpid(), std::string());
    }
    size_t ended = 0;
    for (pid_t pid : left)
        ended += ::kill(pid, SIGKILL) == 0 ? 1 : 0;
    return ended;
}
