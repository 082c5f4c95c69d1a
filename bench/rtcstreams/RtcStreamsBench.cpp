// 1, 4 and 9 remote streams of 640x360 at about 15 fps, delivered by the stand-in engine's render
// thread to CVideoFrameObserver: images per second reaching the GUI thread, frames dropped per
// second, and the latency from the render callback to the image's arrival on the GUI thread
// (median and 99th percentile, ms). Reference: the same hop from a plain thread at the same rate
// with an empty image, so that the queue's own cost is visible beside the conversion's.
#include "BenchTiming.h"
#include "CVideoFrameObserver.h"
#include "CYqAgoraControl.h"
#include "IAgoraRtcEngine.h"
#include "RtcStandIn.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QImage>
#include <QMap>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kWindowMs = 2000;
constexpr int kWarmUpMs = 400;
constexpr int kWidth = 640;
constexpr int kHeight = 360;

thread_local bool t_emitted = false;

// Matches each image arriving on the GUI thread with the time its render callback began.
class Timings
{
public:
    void began(unsigned uid, Clock::time_point at)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_pending[uid].push_back(at);
    }
    void dropped(unsigned uid)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_pending[uid].pop_back();
        ++m_drops;
    }
    void arrived(unsigned uid) // GUI thread
    {
        const Clock::time_point now = Clock::now();
        std::lock_guard<std::mutex> lock(m_mutex);
        std::deque<Clock::time_point>& pending = m_pending[uid];
        if (pending.empty())
            return;
        if (m_measuring)
            m_latenciesMs.push_back(std::chrono::duration<double, std::milli>(now - pending.front()).count());
        pending.pop_front();
    }
    void startWindow()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_latenciesMs.clear();
        m_drops = 0;
        m_measuring = true;
    }
    void endWindow(std::vector<double>& latencies, long& drops)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_measuring = false;
        latencies = m_latenciesMs;
        drops = m_drops;
    }

private:
    std::mutex m_mutex;
    QMap<unsigned, std::deque<Clock::time_point>> m_pending;
    std::vector<double> m_latenciesMs;
    long m_drops = 0;
    bool m_measuring = false;
};

Timings g_timings;

// Stamps each render callback, then hands the frame to the library's observer.
class TimingObserver : public agora::media::IVideoFrameObserver
{
public:
    bool onRenderVideoFrame(unsigned int uid, VideoFrame& frame) override
    {
        g_timings.began(uid, Clock::now());
        t_emitted = false;
        m_observer.onRenderVideoFrame(uid, frame);
        if (!t_emitted)
            g_timings.dropped(uid);
        return true;
    }

private:
    CVideoFrameObserver m_observer;
};

class QuietHandler : public agora::rtc::IRtcEngineEventHandler
{
};

using BenchTiming::percentile;
using BenchTiming::runEventLoop;

void report(benchmark::State& state, const std::vector<double>& latencies, long drops, double seconds)
{
    state.counters["images_per_s"] = latencies.size() / seconds;
    state.counters["drops_per_s"] = drops / seconds;
    state.counters["latency_median_ms"] = percentile(latencies, 0.5);
    state.counters["latency_p99_ms"] = percentile(latencies, 0.99);
}

void connectArrivals(QObject* context)
{
    CYqAgoraControl* control = CYqAgoraControl::instance();
    QObject::connect(control, &CYqAgoraControl::sigAgoraImageRender, context, [](quint32, QImage) { t_emitted = true; },
                     Qt::DirectConnection);
    QObject::connect(control, &CYqAgoraControl::sigAgoraImageRender, context,
                     [](quint32 uid, QImage) { g_timings.arrived(uid); }, Qt::QueuedConnection);
}

void BM_StandInRemoteStreams(benchmark::State& state)
{
    const int streams = static_cast<int>(state.range(0));
    RtcStandIn::reset();
    QuietHandler handler;
    TimingObserver observer;
    QObject context;
    connectArrivals(&context);
    agora::rtc::IRtcEngine* engine = createAgoraRtcEngine();
    agora::rtc::RtcEngineContext engineContext;
    engineContext.eventHandler = &handler;
    engineContext.appId = "0123456789abcdef0123456789abcdef";
    engine->initialize(engineContext);
    agora::media::IMediaEngine* media = nullptr;
    engine->queryInterface(agora::rtc::AGORA_IID_MEDIA_ENGINE, reinterpret_cast<void**>(&media));
    media->registerVideoFrameObserver(&observer);
    for (int i = 0; i < streams; ++i)
        RtcStandIn::addRemoteUser(1000 + i, kWidth, kHeight);
    runEventLoop(kWarmUpMs); // first frames of the size build the converters

    for (auto _ : state) {
        g_timings.startWindow();
        const Clock::time_point start = Clock::now();
        runEventLoop(kWindowMs);
        std::vector<double> latencies;
        long drops = 0;
        g_timings.endWindow(latencies, drops);
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(seconds);
        report(state, latencies, drops, seconds);
    }
    media->registerVideoFrameObserver(nullptr);
    media->release();
    engine->release(true);
    runEventLoop(50);
}

// Reference: a plain thread posts one empty image per stream every 66 ms to the GUI thread.
void BM_ReferenceThreadHop(benchmark::State& state)
{
    const int streams = static_cast<int>(state.range(0));
    QObject context;
    CYqAgoraControl* control = CYqAgoraControl::instance();
    QObject::connect(control, &CYqAgoraControl::sigAgoraImageRender, &context,
                     [](quint32 uid, QImage) { g_timings.arrived(uid); }, Qt::QueuedConnection);
    std::atomic<bool> stop{false};
    std::thread producer([&]() {
        const QImage empty;
        while (!stop) {
            for (int i = 0; i < streams; ++i) {
                g_timings.began(2000 + i, Clock::now());
                emit control->sigAgoraImageRender(2000 + i, empty);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(66));
        }
    });
    for (auto _ : state) {
        g_timings.startWindow();
        const Clock::time_point start = Clock::now();
        runEventLoop(kWindowMs);
        std::vector<double> latencies;
        long drops = 0;
        g_timings.endWindow(latencies, drops);
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(seconds);
        report(state, latencies, drops, seconds);
    }
    stop = true;
    producer.join();
    runEventLoop(50);
}

BENCHMARK(BM_StandInRemoteStreams)->Arg(1)->Arg(4)->Arg(9)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReferenceThreadHop)->Arg(1)->Arg(4)->Arg(9)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
