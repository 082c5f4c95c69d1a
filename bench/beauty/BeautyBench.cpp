// Per-frame latency (median, 99th percentile) and frames per second through FaceUnity's
// hand-off with the SDK stand-in, and through a bare mutex + condition-variable hand-off that
// copies the same frames in and out and does the stand-in's pixel work on its own thread.
#include "FaceUnity.h"
#include "YqNamaAssets.h"
#include "YqNamaStandIn.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// Belongs to the blur_level that main() sets; change both together, or the two benchmarks no
// longer do the same pixel work.
constexpr int kLift = 8; // blur_level 2

// An I420 frame that owns its planes: 640 x 480 gives 307200 bytes of y and 76800 each of u and v.
// The inner frame points into this object's vectors, so a copied Frame would still point at the
// original's.
struct Frame
{
    int width;
    int height;
    std::vector<uint8_t> y, u, v;
    agora::media::IVideoFrameObserver::VideoFrame frame;
    Frame(int w, int h)
        : width(w), height(h), y(size_t(w) * h, 90), u(size_t(w / 2) * (h / 2), 100), v(size_t(w / 2) * (h / 2), 110)
    {
        frame.width = w;
        frame.height = h;
        frame.yStride = w;
        frame.uStride = frame.vStride = w / 2;
        frame.yBuffer = y.data();
        frame.uBuffer = u.data();
        frame.vBuffer = v.data();
    }
};

void reportLatency(benchmark::State& state, std::vector<double>& latenciesUs)
{
    if (latenciesUs.empty())
        return;
    // Sorting turns percentiles into positions: of 200 samples, index 100 is reported as the
    // median and index 198 as the 99th percentile.
    std::sort(latenciesUs.begin(), latenciesUs.end());
    state.counters["p50_us"] = latenciesUs[latenciesUs.size() / 2];
    state.counters["p99_us"] = latenciesUs[std::min(latenciesUs.size() - 1, latenciesUs.size() * 99 / 100)];
    state.SetItemsProcessed(state.iterations()); // items_per_second: frames per second
}

// The reference: one slot, one mutex, two condition variables, a worker that lifts the pixels.
class BareHandOff
{
public:
    BareHandOff()
        : m_worker([this] { run(); })
    {
    }
    ~BareHandOff()
    {
        {
            // The flag changes under the mutex, so the worker cannot test it, miss the
            // notification and then sleep on. The join keeps the members alive until the thread
            // has ended.
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stop = true;
        }
        m_begin.notify_all();
        m_worker.join();
    }
    void render(agora::media::IVideoFrameObserver::VideoFrame& frame)
    {
        const size_t ySize = size_t(frame.width) * frame.height;
        const size_t cSize = size_t(frame.width / 2) * (frame.height / 2);
        std::unique_lock<std::mutex> lock(m_mutex);
        // Planes lie one after another, y, u, v: 307200 + 2 x 76800 = 460800 bytes at 640 x 480.
        // Later frames of the same size reuse the allocation.
        m_buffer.resize(ySize + 2 * cSize);
        std::memcpy(m_buffer.data(), frame.yBuffer, ySize);
        std::memcpy(m_buffer.data() + ySize, frame.uBuffer, cSize);
        std::memcpy(m_buffer.data() + ySize + cSize, frame.vBuffer, cSize);
        m_width = frame.width;
        m_height = frame.height;
        m_pending = true;
        m_begin.notify_all();
        // Waiting releases the mutex, which the worker needs to process the slot; the predicate
        // ignores wake-ups that come before the frame is done. The wait lasts about a second at
        // most, and the copy back runs with the mutex held again.
        m_done.wait_for(lock, std::chrono::milliseconds(1000), [this] { return !m_pending; });
        std::memcpy(frame.yBuffer, m_buffer.data(), ySize);
        std::memcpy(frame.uBuffer, m_buffer.data() + ySize, cSize);
        std::memcpy(frame.vBuffer, m_buffer.data() + ySize + cSize, cSize);
    }

private:
    void run()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            // The predicate also catches a frame queued before this thread first waits, whose
            // notification nobody heard.
            m_begin.wait(lock, [this] { return m_pending || m_stop; });
            // Stop is tested first, so a frame still pending at shutdown is not processed.
            if (m_stop)
                return;
            YqNamaStandIn::liftPixels(FU_FORMAT_I420_BUFFER, m_buffer.data(), m_width, m_height, kLift);
            m_pending = false;
            m_done.notify_all();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_begin;
    std::condition_variable m_done;
    std::vector<uint8_t> m_buffer;
    int m_width = 0;
    int m_height = 0;
    bool m_pending = false;
    bool m_stop = false;
    // Declared last because members are initialised in declaration order: the mutex, conditions
    // and flags exist before run() starts.
    std::thread m_worker;
};

bool g_filterReady = false;

void BM_FaceUnityHandOff(benchmark::State& state)
{
    if (!g_filterReady) {
        state.SkipWithError("the beauty filter has no GL context here: run under xvfb-run");
        return;
    }
    Frame frame(int(state.range(0)), int(state.range(1)));
    std::vector<double> latencies;
    // Room for 65536 samples, so that recording does not reallocate until then.
    latencies.reserve(1 << 16);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        FaceUnity::RenderYUV420Data(frame.frame);
        latencies.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    YqNamaStandIn::clearCalls();
    reportLatency(state, latencies);
}

void BM_BareHandOff(benchmark::State& state)
{
    // Built outside the loop, so starting the thread is not timed.
    BareHandOff handOff;
    Frame frame(int(state.range(0)), int(state.range(1)));
    std::vector<double> latencies;
    latencies.reserve(1 << 16);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        handOff.render(frame.frame);
        latencies.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    reportLatency(state, latencies);
}

// The pixel work happens on another thread, so real time is used; the caller's CPU time would
// leave it out.
BENCHMARK(BM_FaceUnityHandOff)->Args({640, 480})->Args({1280, 720})->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareHandOff)->Args({640, 480})->Args({1280, 720})->UseRealTime()->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    // The render thread's GL context can be made only while a GUI application object exists.
    QGuiApplication app(argc, argv);
    // Our own tiny packages beside a working directory, as the application's resources.
    QTemporaryDir dir;
    const QString assets = dir.path() + QStringLiteral("/Resources/faceunity/assets");
    YqNamaAssets::writePackages(assets);
    QDir().mkpath(dir.path() + QStringLiteral("/app"));
    // The asset root is relative to the working directory, so this has to come before Create().
    QDir::setCurrent(dir.path() + QStringLiteral("/app"));

    // Set before Create(), so the renderer finds the value in the record when it starts.
    FaceUnity::SetBeautyParam(QStringLiteral("blur_level"), 2.0);
    FaceUnity::Create();
    // fuSetMaxFaces is the last SDK call of the renderer's constructor, so its appearance marks a
    // complete start-up. The wait is at most 500 x 10 ms, about five seconds.
    for (int i = 0; i < 500 && YqNamaStandIn::callsOf("fuSetMaxFaces").empty(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    g_filterReady = YqNamaStandIn::isSetUp() && !YqNamaStandIn::callsOf("fuSetMaxFaces").empty();

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Ends the filter while the application object is still alive.
    FaceUnity::Release();
    return 0;
}
