// Frames muxed per second: raw I420 frames from memory through the muxer into an FLV file
// (scaled to 320x240, H.264 ultrafast), counting from the first frame offered to the closed file.
//
// FRAMETAP_BENCH_DUMP_DIR=<folder> also writes the frames used, as frames_<w>x<h>.yuv, so the
// ffmpeg command line can encode the very same input with the same settings.

#include "Muxing.h"
#include "PluginLog.h"

#include <benchmark/benchmark.h>

extern "C" {
#include <libavutil/log.h>
}

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kFramesPerRecording = 300;
constexpr int kDistinctFrames = 25;

// A moving diagonal pattern, so the encoder has real motion to code.
struct FrameSet {
    int width, height;
    std::vector<std::vector<uint8_t>> planes;  // per frame: Y, U, V tightly packed
    std::vector<VideoPluginFrame> frames;

    FrameSet(int w, int h)
        : width(w)
        , height(h)
    {
        const size_t lumaBytes = static_cast<size_t>(w) * h;
        const size_t chromaBytes = static_cast<size_t>(w / 2) * (h / 2);
        for (int i = 0; i < kDistinctFrames; ++i) {
            std::vector<uint8_t> data(lumaBytes + 2 * chromaBytes);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    data[static_cast<size_t>(y) * w + x] = static_cast<uint8_t>((x + y + 9 * i) ^ (y >> 3));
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
            f.yBuffer = planes[i].data();
            f.uBuffer = planes[i].data() + lumaBytes;
            f.vBuffer = planes[i].data() + lumaBytes + chromaBytes;
            frames.push_back(f);
        }
    }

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
        std::thread thread([&] { muxer.startMuxing(); });
        for (int i = 0; i < kFramesPerRecording; ++i) {
            VideoPluginFrame frame = set.frames[i % kDistinctFrames];
            frame.renderTimeMs = i * 40;  // 25 fps
            // The producer never waits; here the benchmark waits for a free record itself.
            while (muxer.writeVideoFrame(&frame) != 0)
                std::this_thread::yield();
        }
        dropped += muxer.droppedVideoFrames();
        muxer.stopMuxing();
        thread.join();
    }
    state.SetItemsProcessed(state.iterations() * kFramesPerRecording);
    state.counters["frames_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kFramesPerRecording, benchmark::Counter::kIsRate);
    state.counters["full_pool_retries"] = static_cast<double>(dropped);
}

BENCHMARK(BM_MuxVideoFrames)
    ->ArgNames({"width", "height"})
    ->Args({640, 480})
    ->Args({1280, 720})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2.0);

}  // namespace

int main(int argc, char** argv)
{
    // The muxer's log goes to a scratch folder, not the user's data folder.
    setenv("XDG_DATA_HOME", scratchFolder().c_str(), 1);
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
