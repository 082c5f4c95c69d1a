#pragma once

// Fixtures of the frame recorder tests: temp folders, raw frames with chosen strides, and
// ffprobe / ffmpeg run as child processes to read back what was written.

#include "AVFramePlugin.h"

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iconv.h>
#include <map>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace frametaptest {

// Polls a condition until it holds or the time is up; true when it held.
inline bool waitFor(const std::function<bool()>& condition, int timeoutMs = 5000)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < deadline) {
        if (condition())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return condition();
}

class TempDir {
public:
    TempDir()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "frametap-XXXXXX").string();
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        if (mkdtemp(buffer.data()))
            m_path = buffer.data();
    }
    ~TempDir()
    {
        std::error_code ignored;
        if (!m_path.empty())
            std::filesystem::remove_all(m_path, ignored);
    }
    const std::string& path() const { return m_path; }
    std::string file(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

struct ProgramResult {
    int exitCode = -1;
    std::string output;  // standard output only
};

// Runs a program with an argument list (no shell) and collects its standard output.
inline ProgramResult runProgram(const std::vector<std::string>& args)
{
    ProgramResult result;
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        return result;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    if (spawned == 0) {
        char chunk[4096];
        ssize_t n;
        while ((n = read(pipeFds[0], chunk, sizeof chunk)) > 0)
            result.output.append(chunk, static_cast<size_t>(n));
        int status = 0;
        waitpid(pid, &status, 0);
        result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    close(pipeFds[0]);
    return result;
}

// What ffprobe reads from a media file, in its "flat" keys without the "streams.stream." part:
// "format_name", "duration", "0.codec_name", "0.nb_read_frames", ...
struct Probe {
    bool ok = false;
    std::map<std::string, std::string> values;

    std::string get(const std::string& key) const
    {
        auto it = values.find(key);
        return it == values.end() ? std::string() : it->second;
    }
    // Index of the first stream of that type ("video", "audio"), or -1.
    int streamOf(const std::string& type) const
    {
        for (int i = 0; i < 8; ++i)
            if (get(std::to_string(i) + ".codec_type") == type)
                return i;
        return -1;
    }
    int streamCount() const
    {
        int count = 0;
        while (!get(std::to_string(count) + ".codec_type").empty())
            ++count;
        return count;
    }
    std::string stream(const std::string& type, const std::string& key) const
    {
        const int index = streamOf(type);
        return index < 0 ? std::string() : get(std::to_string(index) + "." + key);
    }
    double number(const std::string& key) const { return std::atof(get(key).c_str()); }
};

inline Probe probeFile(const std::string& path)
{
    const ProgramResult run = runProgram({"ffprobe", "-v", "error", "-count_frames", "-show_entries",
                                          "format=format_name,duration:stream=codec_type,codec_name,width,height,"
                                          "nb_read_frames,sample_rate,channels,duration",
                                          "-of", "flat", path});
    Probe probe;
    probe.ok = run.exitCode == 0;
    std::istringstream lines(run.output);
    std::string line;
    while (std::getline(lines, line)) {
        const size_t equals = line.find('=');
        if (equals == std::string::npos)
            continue;
        std::string key = line.substr(0, equals);
        std::string value = line.substr(equals + 1);
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        for (const char* prefix : {"streams.stream.", "format."})
            if (key.rfind(prefix, 0) == 0)
                key = key.substr(std::string(prefix).size());
        probe.values[key] = value;
    }
    return probe;
}

// Presentation times (seconds) of the packets of one stream ("v:0", "a:0"), in file order; with
// @p endTimes the time each packet ends (pts + duration) instead.
inline std::vector<double> packetTimes(const std::string& path, const std::string& stream, bool endTimes = false)
{
    const ProgramResult run = runProgram({"ffprobe", "-v", "error", "-select_streams", stream, "-show_entries",
                                          "packet=pts_time,duration_time", "-of", "csv=p=0", path});
    std::vector<double> times;
    std::istringstream lines(run.output);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.empty())
            continue;
        const size_t comma = line.find(',');
        const double pts = std::atof(line.substr(0, comma).c_str());
        const double duration = comma == std::string::npos ? 0.0 : std::atof(line.substr(comma + 1).c_str());
        times.push_back(endTimes ? pts + duration : pts);
    }
    return times;
}

inline std::vector<double> videoPacketTimes(const std::string& path)
{
    return packetTimes(path, "v:0");
}

// The luma plane of the first decoded video frame (width x height bytes), empty on failure.
inline std::string firstLumaPlane(const std::string& path)
{
    return runProgram({"ffmpeg", "-v", "error", "-i", path, "-frames:v", "1", "-f", "rawvideo", "-pix_fmt", "gray",
                       "-"})
        .output;
}

// The GBK bytes of a UTF-8 text, as the plug-in log stores its Chinese texts.
inline std::string gbk(const std::string& utf8)
{
    iconv_t converter = iconv_open("GBK", "UTF-8");
    std::string out(utf8.size() * 2 + 4, '\0');
    char* source = const_cast<char*>(utf8.data());
    size_t sourceLeft = utf8.size();
    char* target = &out[0];
    size_t targetLeft = out.size();
    iconv(converter, &source, &sourceLeft, &target, &targetLeft);
    iconv_close(converter);
    out.resize(out.size() - targetLeft);
    return out;
}

inline std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

// A raw I420 frame whose planes may be padded past the visible width. The visible part of Y is
// `leftLuma` in the left half and `rightLuma` in the right half; padding bytes are 255.
class RawVideoFrame {
public:
    RawVideoFrame(int width, int height, int yPadding = 0, int chromaPadding = 0, uint8_t leftLuma = 200,
                  uint8_t rightLuma = 40)
    {
        const int chromaWidth = (width + 1) / 2, chromaHeight = (height + 1) / 2;
        frame = VideoPluginFrame{};
        frame.type = 0;
        frame.width = width;
        frame.height = height;
        frame.yStride = width + yPadding;
        frame.uStride = frame.vStride = chromaWidth + chromaPadding;
        const int rows = height > 0 ? height : 0;
        const int chromaRows = chromaHeight > 0 ? chromaHeight : 0;
        y.assign(static_cast<size_t>(frame.yStride > 0 ? frame.yStride : 0) * rows, 255);
        u.assign(static_cast<size_t>(frame.uStride > 0 ? frame.uStride : 0) * chromaRows, 255);
        v.assign(u.size(), 255);
        for (int row = 0; row < rows; ++row)
            for (int col = 0; col < width; ++col)
                y[static_cast<size_t>(row) * frame.yStride + col] = col < width / 2 ? leftLuma : rightLuma;
        for (int row = 0; row < chromaRows; ++row)
            for (int col = 0; col < chromaWidth; ++col) {
                u[static_cast<size_t>(row) * frame.uStride + col] = 128;
                v[static_cast<size_t>(row) * frame.vStride + col] = 128;
            }
        frame.yBuffer = y.empty() ? nullptr : y.data();
        frame.uBuffer = u.empty() ? nullptr : u.data();
        frame.vBuffer = v.empty() ? nullptr : v.data();
    }
    VideoPluginFrame frame;

private:
    std::vector<uint8_t> y, u, v;
};

// A block of interleaved 16-bit PCM: a quiet sine on every channel.
class RawAudioBlock {
public:
    RawAudioBlock(int channels, int samples, int rate)
    {
        frame = AudioPluginFrame{};
        frame.type = 0;
        frame.samples = samples;
        frame.bytesPerSample = 2;
        frame.channels = channels;
        frame.samplesPerSec = rate;
        const size_t count = channels > 0 && samples > 0 ? static_cast<size_t>(channels) * samples : 0;
        pcm.assign(count, 0);
        for (size_t i = 0; i < count; ++i)
            pcm[i] = static_cast<int16_t>(((i / (channels > 0 ? channels : 1)) % 100) * 60 - 3000);
        frame.buffer = pcm.empty() ? nullptr : pcm.data();
    }
    AudioPluginFrame frame;

private:
    std::vector<int16_t> pcm;
};

}  // namespace frametaptest
