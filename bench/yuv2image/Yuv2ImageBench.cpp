// Microseconds per frame of I420 -> RGBA at 640x360 and 1280x720, rotating through 16 distinct
// frames so that caches don't flatter a converter: QdYuv2Image, libyuv and bare libswscale.
#include "QdYuv2Image.h"

#include <benchmark/benchmark.h>

#include <libyuv.h>

extern "C" {
#include <libswscale/swscale.h>
}

#include <cstdint>
#include <vector>

namespace {

// Sixteen I420 frames of 1280x720 take 16 x 1,382,400 bytes, about 22 MB, all held in memory at
// once by each benchmark.
constexpr int kFrames = 16;

struct Frames {
    int width, height;
    std::vector<std::vector<uint8_t>> buffers; // packed I420
    // Width and height must both be even, or the 3/2 size here and the 5/4 offset in v() no longer
    // describe whole chroma planes. For 640x360 the luma plane is 230,400 bytes and the buffer
    // 345,600.
    Frames(int w, int h) : width(w), height(h)
    {
        const size_t luma = static_cast<size_t>(w) * h;
        for (int f = 0; f < kFrames; ++f) {
            // The pattern varies along a row, from row to row and from frame to frame: the first
            // byte is 0 in frame 0, 31 in frame 1 and, after the mask, 23 in frame 9.
            std::vector<uint8_t> buffer(luma * 3 / 2);
            for (size_t i = 0; i < buffer.size(); ++i)
                buffer[i] = static_cast<uint8_t>((i * 7 + f * 31 + (i / w) * 3) & 0xff);
            buffers.push_back(std::move(buffer));
        }
    }
    uint8_t* y(int f) { return buffers[f].data(); }
    uint8_t* u(int f) { return buffers[f].data() + static_cast<size_t>(width) * height; }
    // V follows Y and the quarter-size U plane, so it starts at 5/4 of the luma size: 288,000 for
    // 640x360, where U starts at 230,400.
    uint8_t* v(int f) { return buffers[f].data() + static_cast<size_t>(width) * height * 5 / 4; }
};

void setCounters(benchmark::State& state)
{
    // The rate is iterations over measured time; inverting it gives seconds per iteration, and one
    // iteration converts one frame. 1000 iterations in 0.5 s give 0.0005 s, or 500 us.
    state.counters["us_per_frame"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert,
                           benchmark::Counter::kIs1000);
}

void BM_QdYuv2Image(benchmark::State& state)
{
    Frames frames(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    // Frames, converter and image are made before the loop, so their construction is not timed.
    QdYuv2Image converter;
    QImage image;
    int f = 0;
    for (auto _ : state) {
        ConvertData data;
        data.data[0] = frames.y(f);
        data.data[1] = frames.u(f);
        data.data[2] = frames.v(f);
        data.linesize[0] = frames.width;
        // Each chroma row has half the luma samples, with no padding: 320 bytes for a width of
        // 640.
        data.linesize[1] = data.linesize[2] = frames.width / 2;
        data.width = frames.width;
        data.height = frames.height;
        if (!converter.convertYuvData(data, image, 0, 0))
            state.SkipWithError("conversion failed");
        // constBits() hands out the pixels without detaching, so no image copy can slip into the
        // timing.
        benchmark::DoNotOptimize(image.constBits());
        f = (f + 1) % kFrames;
    }
    state.counters["us_per_frame"] = 0;
    setCounters(state);
}

void BM_LibyuvI420ToARGB(benchmark::State& state)
{
    Frames frames(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    // Four bytes per pixel, allocated once and overwritten by each frame.
    std::vector<uint8_t> out(static_cast<size_t>(frames.width) * frames.height * 4);
    int f = 0;
    for (auto _ : state) {
        // ARGB in libyuv's naming is B,G,R,A in memory; the work is the same as RGBA.
        libyuv::I420ToARGB(frames.y(f), frames.width, frames.u(f), frames.width / 2, frames.v(f), frames.width / 2,
                           out.data(), frames.width * 4, frames.width, frames.height);
        benchmark::DoNotOptimize(out.data());
        f = (f + 1) % kFrames;
    }
    setCounters(state);
}

void BM_BareSwscale(benchmark::State& state)
{
    Frames frames(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    std::vector<uint8_t> out(static_cast<size_t>(frames.width) * frames.height * 4);
    // Source and target sizes are equal, so the work is colour conversion rather than scaling. The
    // context is built outside the timed loop and freed after it.
    SwsContext* context = sws_getContext(frames.width, frames.height, AV_PIX_FMT_YUV420P, frames.width, frames.height,
                                         AV_PIX_FMT_RGBA, SWS_POINT, nullptr, nullptr, nullptr);
    int f = 0;
    for (auto _ : state) {
        // swscale takes arrays of plane pointers and strides; packed RGBA uses just the first
        // target entry.
        const uint8_t* src[4] = {frames.y(f), frames.u(f), frames.v(f), nullptr};
        const int srcStride[4] = {frames.width, frames.width / 2, frames.width / 2, 0};
        uint8_t* dst[4] = {out.data(), nullptr, nullptr, nullptr};
        const int dstStride[4] = {frames.width * 4, 0, 0, 0};
        sws_scale(context, src, srcStride, 0, frames.height, dst, dstStride);
        benchmark::DoNotOptimize(out.data());
        f = (f + 1) % kFrames;
    }
    sws_freeContext(context);
    setCounters(state);
}

} // namespace

// The two Args values reach the benchmark as range(0), the width, and range(1), the height.
BENCHMARK(BM_QdYuv2Image)->Args({640, 360})->Args({1280, 720})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LibyuvI420ToARGB)->Args({640, 360})->Args({1280, 720})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareSwscale)->Args({640, 360})->Args({1280, 720})->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
