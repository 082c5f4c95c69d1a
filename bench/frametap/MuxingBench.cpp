// Frames muxed per second: raw I420 frames from memory through the muxer into an FLV file
// (scaled to 320x240, H.264 ultrafast), timed from the first frame offered to the closed file.
// Beside it, the ffmpeg command line encodes the very same frames with the same settings as a
// child process of this program; its time is the encoding time ffmpeg reports (-benchmark rtime).
//
// FRAMETAP_BENCH_DUMP_DIR=<folder> also writes the frames used, as frames_<w>x<h>.yuv.

#include "Muxing.h"
#include "PluginLog.h"

#include <benchmark/benchmark.h>

extern "C" {
#include <libavutil/log.h>
}

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

// At the 40 ms frame spacing used below this is 12 seconds of video. Both benchmarks use the same
// count, so their frames_per_s values can be compared.
constexpr int kFramesPerRecording = 300;
// The recording cycles through these frames 12 times. At 1280x720 a frame takes 1382400 bytes, so
// 25 of them need about 35 MB where 300 would need about 415 MB.
constexpr int kDistinctFrames = 25;

// A moving diagonal pattern, so the encoder has real motion to code.
struct FrameSet {
    int width, height;
    std::vector<std::vector<uint8_t>> planes;  // per frame: Y, U, V tightly packed
    // These entries hold raw pointers into planes and own nothing, so planes must stay unchanged
    // while they are in use. A copied FrameSet would still point into the original's buffers.
    std::vector<VideoPluginFrame> frames;

    FrameSet(int w, int h)
        : width(w)
        , height(h)
    {
        // I420 stores one U and one V sample per 2x2 block of pixels. For 640x480 that is 307200
        // luma bytes and two chroma planes of 76800, or 460800 bytes per frame. Width and height
        // need to be even, as the halves are rounded down.
        const size_t lumaBytes = static_cast<size_t>(w) * h;
        const size_t chromaBytes = static_cast<size_t>(w / 2) * (h / 2);
        for (int i = 0; i < kDistinctFrames; ++i) {
            std::vector<uint8_t> data(lumaBytes + 2 * chromaBytes);
            // The cast keeps the low eight bits, so the ramp wraps at 256. For x=10, y=16, i=2 the
            // value is (10+16+18) ^ 2 = 46. Each frame adds 9 to the sum, which moves the
            // diagonals.
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    data[static_cast<size_t>(y) * w + x] = static_cast<uint8_t>((x + y + 9 * i) ^ (y >> 3));
            // U stays within 96 to 159 and V within 97 to 160. Adding the frame index makes the
            // colour planes change from frame to frame as well.
            for (size_t c = 0; c < chromaBytes; ++c) {
                data[lumaBytes + c] = static_cast<uint8_t>(96 + (c + i) % 64);
                data[lumaBytes + chromaBytes + c] = static_cast<uint8_t>(160 - (c / 7 + i) % 64);
            }
            planes.push_back(std::move(data));
        }
        for (int i = 0; i < kDistinctFrames; ++i) {
            VideoPluginFrame f{};
            f.type = 0;
            f.width = w;
            f.height = h;
            f.yStride = w;
            f.uStride = f.vStride = w / 2;
            // The three planes lie one after the other in a single buffer: for 640x480, U starts
            // at byte 307200 and V at byte 384000. The strides equal the plane widths because
            // there is no row padding.
            f.yBuffer = planes[i].data();
            f.uBuffer = planes[i].data() + lumaBytes;
            f.vBuffer = planes[i].data() + lumaBytes + chromaBytes;
            frames.push_back(f);
        }
    }

    // Writes the full recording, repeats included, without any header, so a reader has to be told
    // the size and pixel format. The folder must already exist, since opening the stream creates
    // no directories.
    void dump(const std::string& folder) const
    {
        std::ofstream out(folder + "/frames_" + std::to_string(width) + "x" + std::to_string(height) + ".yuv",
                          std::ios::binary);
        for (int i = 0; i < kFramesPerRecording; ++i) {
            const std::vector<uint8_t>& data = planes[i % kDistinctFrames];
            out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
        }
    }
};

std::string scratchFolder()
{
    // The initialiser runs on the first call only. Later calls return the same path, which lets
    // main and both benchmarks share one folder.
    static const std::string folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "frametap-bench-XXXXXX").string();
        return std::string(mkdtemp(pattern.data()) ? pattern : std::string("/tmp"));
    }();
    return folder;
}

void BM_MuxVideoFrames(benchmark::State& state)
{
    const FrameSet set(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    if (const char* dumpFolder = std::getenv("FRAMETAP_BENCH_DUMP_DIR"))
        set.dump(dumpFolder);
    const std::string path = scratchFolder() + "/bench.flv";
    uint64_t dropped = 0;
    for (auto _ : state) {
        MUXING muxer;
        muxer.setOutputFn(path.c_str());
        muxer.prepareRun();
        // startMuxing() runs on a thread of its own so that this thread can play the producer and
        // offer frames meanwhile.
        std::thread thread([&] { muxer.startMuxing(); });
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kFramesPerRecording; ++i) {
            // A copy of the descriptor only, not of the pixels: the set is const and reused, while
            // each offered frame needs its own render time. Frame 26 reuses picture 1 but carries
            // 1040 ms.
            VideoPluginFrame frame = set.frames[i % kDistinctFrames];
            frame.renderTimeMs = i * 40;  // 25 fps
            // The producer never waits; here the benchmark sleeps until a record is free.
            while (muxer.writeVideoFrame(&frame) != 0)
                std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
        dropped += muxer.droppedVideoFrames();
        muxer.stopMuxing();
        // The clock is read only after the join, so frames still queued when the last one was
        // accepted are paid for in the measured time.
        thread.join();
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    state.SetItemsProcessed(state.iterations() * kFramesPerRecording);
    // A rate counter is divided by the measured time, which is the manual time here. Three
    // iterations of 2 s each give 900 / 6 = 150 frames per second.
    state.counters["frames_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kFramesPerRecording, benchmark::Counter::kIsRate);
    state.counters["full_pool_retries"] = static_cast<double>(dropped);
}

// The encoding time ffmpeg reports on its standard error ("bench: ... rtime=1.234s"), or -1.
double ffmpegRealTime(const std::string& logPath)
{
    std::ifstream in(logPath);
    std::string line;
    // Stays -1 when the log cannot be opened or has no matching line. With several matches the
    // last one wins.
    double seconds = -1;
    while (std::getline(in, line)) {
        const size_t at = line.find("rtime=");
        // The line must begin with "bench:", which rfind with position 0 tests without searching
        // further. The 6 skips "rtime=", and strtod stops at the unit, so "rtime=1.234s" gives
        // 1.234.
        if (line.rfind("bench:", 0) == 0 && at != std::string::npos)
            seconds = std::strtod(line.c_str() + at + 6, nullptr);
    }
    return seconds;
}

// The same frames through the ffmpeg command line: rawvideo in, the muxer's scaler, encoder
// settings and container out.
void BM_FfmpegCommand(benchmark::State& state)
{
    const FrameSet set(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    const std::string folder = scratchFolder();
    // Written before the timing loop and read by every iteration. The input path below has to
    // repeat the file name that dump() builds.
    set.dump(folder);
    const std::string size = std::to_string(set.width) + "x" + std::to_string(set.height);
    const std::string input = folder + "/frames_" + size + ".yuv";
    const std::string output = folder + "/ffmpeg.flv";
    const std::string logPath = folder + "/ffmpeg.log";
    std::vector<std::string> args = {"ffmpeg", "-nostdin", "-hide_banner", "-nostats", "-loglevel", "info", "-benchmark",
                                      "-f", "rawvideo", "-pix_fmt", "yuv420p", "-video_size", size,
                                      "-framerate", "25", "-i", input, "-vf", "scale=320:240:flags=bilinear",
                                      "-c:v", "libx264", "-preset", "ultrafast", "-b:v", "655360",
                                      "-minrate", "655360", "-maxrate", "5242880", "-g", "5", "-qmin", "10",
                                      "-qmax", "30", "-an", "-f", "flv", "-y", output};
    // These pointers refer to the characters inside args, so args must not be changed or destroyed
    // while argv is in use. The closing null pointer marks the end of the list for the spawned
    // program.
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    for (auto _ : state) {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // File actions run in the order they are added: standard output is opened on the log
        // first, then standard error is made a duplicate of it. Truncating leaves only the current
        // run's rtime in the log.
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
        pid_t child = 0;
        const int spawned = posix_spawnp(&child, "ffmpeg", &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        int status = 0;
        // The order of the tests matters: waitpid() runs only when a child was started, and status
        // is examined only once waitpid() has filled it. A child ended by a signal counts as a
        // failure too.
        if (spawned != 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError(spawned != 0 ? "ffmpeg could not be started" : "ffmpeg failed");
            break;
        }
        const double seconds = ffmpegRealTime(logPath);
        // Catches the -1 for a missing line as well as a zero time, which would give no usable
        // rate.
        if (seconds <= 0) {
            state.SkipWithError("ffmpeg reported no rtime");
            break;
        }
        state.SetIterationTime(seconds);
    }
    state.SetItemsProcessed(state.iterations() * kFramesPerRecording);
    state.counters["frames_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kFramesPerRecording, benchmark::Counter::kIsRate);
}

BENCHMARK(BM_MuxVideoFrames)
    ->ArgNames({"width", "height"})
    ->Args({640, 480})
    ->Args({1280, 720})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->MinTime(2.0);

BENCHMARK(BM_FfmpegCommand)
    ->ArgNames({"width", "height"})
    ->Args({640, 480})
    ->Args({1280, 720})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->MinTime(2.0);

}  // namespace

int main(int argc, char** argv)
{
    // The muxer's log goes to a scratch folder, not the user's data folder.
    setenv("XDG_DATA_HOME", scratchFolder().c_str(), 1);
    // Has to come after XDG_DATA_HOME is set, so that the log is opened in the scratch folder.
    initLog();
    av_log_set_level(AV_LOG_ERROR);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove_all(scratchFolder());
    return 0;
}
