// 4, 9 and 17 remote streams of 640x360 at about 15 fps from the stand-in engine, through the
// classroom window's frame slot to its student seats: frames per second reaching each seat, the
// latency from the engine's frame signal (on its render thread) to the seat showing the frame
// (median and 99th percentile, ms), and, after the GUI thread was blocked for one second, how long
// until frames reach the seats fresh again and how many stale ones were shown on the way.
// Reference, same run: bare labels that keep each user's newest frame (a frame that is superseded
// before the GUI thread takes it is dropped, as a drop-oldest sink does).
#include "BenchClassroom.h"
#include "BenchTiming.h"
#include "CCameraDisplayWidget.h"
#include "CDovivavMainWindow.h"
#include "ClassroomTestSupport.h"
#include "CYqAgoraControl.h"
#include "CYqYavCore.h"
#include "RtcStandIn.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEventLoop>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <functional>
#include <mutex>
#include <thread>
#include <time.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kWidth = 640;
constexpr int kHeight = 360;
constexpr int kWarmUpMs = 600;
constexpr int kSteadyMs = 3000;
constexpr int kBlockMs = 1000;
constexpr int kAfterBlockMs = 2000;
constexpr unsigned kFirstUid = 5000;
// A frame counts as fresh again once it reaches its seat within this many milliseconds.
constexpr double kFreshMs = 100;

using BenchTiming::percentile;
using BenchTiming::runEventLoop;

// When each frame left the engine, by the image's cache key.
class Stamps
{
public:
    void emitted(qint64 key)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_at.insert(key, Clock::now());
    }
    // Milliseconds since the frame left; -1 for a frame not seen.
    double take(qint64 key)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = m_at.find(key);
        if (it == m_at.end())
            return -1;
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - *it).count();
        m_at.erase(it);
        return ms;
    }
    void clear()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_at.clear();
    }

private:
    std::mutex m_mutex;
    QHash<qint64, Clock::time_point> m_at;
};

// What one measured phase saw on the GUI thread.
struct Arrivals {
    std::vector<double> latencies;
    std::vector<std::pair<double, double>> timeline; // (ms since the phase began, latency)
    QHash<unsigned, int> perUser;
    int stale = 0;
    Clock::time_point begun = Clock::now();

    void arrived(unsigned uid, double latencyMs)
    {
        latencies.push_back(latencyMs);
        timeline.emplace_back(std::chrono::duration<double, std::milli>(Clock::now() - begun).count(), latencyMs);
        ++perUser[uid];
        if (latencyMs > kFreshMs)
            ++stale;
    }
};

struct Run {
    Stamps stamps;
    Arrivals* arrivals = nullptr; // null between phases
};

// The engine in a channel with `streams` remote users of 640x360.
class Engine
{
public:
    explicit Engine(int streams)
        : m_streams(streams)
    {
        CYqAgoraControl* engine = CYqAgoraControl::instance();
        engine->initAgoraSDK(QStringLiteral("0123456789abcdef0123456789abcdef"), false);
        if (!engine->isInChannel()) {
            RtcRoomInfo room;
            room.roomId = 1;
            room.uid = 42;
            room.appId = QStringLiteral("0123456789abcdef0123456789abcdef");
            room.token = QStringLiteral("token");
            engine->joinChannel(room);
        }
        for (int i = 0; i < streams; ++i)
            RtcStandIn::addRemoteUser(kFirstUid + i, kWidth, kHeight);
    }
    ~Engine()
    {
        for (int i = 0; i < m_streams; ++i)
            RtcStandIn::removeRemoteUser(kFirstUid + i);
        runEventLoop(100); // frames still queued reach nobody
    }

private:
    int m_streams;
};

// CPU time of the calling thread (the GUI thread), in milliseconds.
double guiThreadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1000.0 + now.tv_nsec / 1e6;
}

// Runs the phases: steady state, then one blocked second and what follows it.
void measure(benchmark::State& state, Run& run, int streams)
{
    runEventLoop(kWarmUpMs);
    for (auto _ : state) {
        Arrivals steady;
        run.arrivals = &steady;
        const Clock::time_point start = Clock::now();
        const double cpuStart = guiThreadCpuMs();
        runEventLoop(kSteadyMs);
        run.arrivals = nullptr;
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        state.counters["gui_cpu_ms_per_5s"] = (guiThreadCpuMs() - cpuStart) / seconds * 5;

        Arrivals after;
        std::this_thread::sleep_for(std::chrono::milliseconds(kBlockMs)); // the GUI thread is busy
        after.begun = Clock::now();
        run.arrivals = &after;
        runEventLoop(kAfterBlockMs);
        run.arrivals = nullptr;

        double recoveredMs = kAfterBlockMs;
        for (size_t i = 0; i < after.timeline.size(); ++i) {
            // Fresh from here on: this and every later frame within the bound.
            const bool freshOn = std::all_of(after.timeline.begin() + i, after.timeline.end(),
                                             [](const std::pair<double, double>& e) { return e.second <= kFreshMs; });
            if (freshOn) {
                recoveredMs = after.timeline[i].first;
                break;
            }
        }
        state.SetIterationTime(seconds);
        double lowest = 1e9;
        for (int i = 0; i < streams; ++i)
            lowest = std::min(lowest, steady.perUser.value(kFirstUid + i) / seconds);
        state.counters["fps_per_seat"] = steady.latencies.size() / seconds / streams;
        state.counters["fps_lowest_seat"] = lowest;
        state.counters["latency_median_ms"] = percentile(steady.latencies, 0.5);
        state.counters["latency_p99_ms"] = percentile(steady.latencies, 0.99);
        state.counters["recovery_ms"] = recoveredMs;
        state.counters["stale_after_block"] = after.stale;
        state.counters["latency_max_after_block_ms"] = percentile(after.latencies, 1.0);
    }
}

void BM_WindowSeats(benchmark::State& state)
{
    const int streams = static_cast<int>(state.range(0));
    Run run;
    classroomtest::QuietDetection detection;
    detection.goOffline(); // the window reaches for no room
    CDovivavMainWindow::setNetworkDetection(&detection);
    CYqYavCore::instance()->courseInfo.progress = QStringLiteral("IN_LESSON");
    auto* window = new CDovivavMainWindow();
    window->show();
    QList<YqUserInfo> staged;
    for (int i = 0; i < streams; ++i) {
        YqUserInfo user;
        user.userId = QString::number(kFirstUid + i);
        user.name = QStringLiteral("seat %1").arg(i);
        user.positionKind = QStringLiteral("table");
        staged << user;
    }
    window->manageUserOnTabelAndWall(staged, false, true);
    QHash<QString, QPointer<CCameraDisplayWidget>> seats;
    for (int i = 0; i < staged.size(); ++i) {
        CCameraDisplayWidget* seat = window->getCameraDisplayWidget(staged.at(i).userId);
        // The row as the laid-out window has it (the table row waits for the courseware area).
        seat->move(24 + i * 152, 48);
        seat->show();
        seats.insert(staged.at(i).userId, seat);
    }

    CYqAgoraControl* control = CYqAgoraControl::instance();
    QObject context;
    QObject::connect(control, &CYqAgoraControl::sigAgoraImageRender, &context,
                     [&run](quint32 uid, QImage image) {
                         if (uid >= kFirstUid)
                             run.stamps.emitted(image.cacheKey());
                     },
                     Qt::DirectConnection);
    // Queued after the window's own connection: runs right after its slot for the same frame.
    QObject::connect(control, &CYqAgoraControl::sigAgoraImageRender, &context,
                     [&run, &seats](quint32 uid, QImage image) {
                         const double ms = run.stamps.take(image.cacheKey());
                         CCameraDisplayWidget* seat = seats.value(QString::number(uid));
                         if (ms < 0 || !seat || seat->lastImage().cacheKey() != image.cacheKey() || !run.arrivals)
                             return;
                         run.arrivals->arrived(uid, ms);
                     },
                     Qt::QueuedConnection);
    {
        Engine engine(streams);
        measure(state, run, streams);
    }
    // Frames a newer one of the same user replaced before the GUI thread took them.
    state.counters["dropped"] = double(window->staleFramesDropped());
    delete window;
    CDovivavMainWindow::setNetworkDetection(nullptr);
    run.stamps.clear();
}

// Reference: one bare label per user; the engine's thread keeps the user's newest frame and asks
// the GUI thread once to show it.
class NewestFrameLabel : public QWidget
{
public:
    explicit NewestFrameLabel(QWidget* parent)
        : QWidget(parent)
    {
        resize(150, 112);
    }
    void offer(const QImage& image) // any thread
    {
        bool ask = false;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_newest = image;
            ask = !m_asked;
            m_asked = true;
        }
        if (ask)
            QMetaObject::invokeMethod(this, [this] { takeNewest(); }, Qt::QueuedConnection);
    }
    std::function<void(const QImage&)> shown;

private:
    void takeNewest()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_image = m_newest;
            m_asked = false;
        }
        update();
        if (shown)
            shown(m_image);
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.drawImage(rect(), m_image);
    }

    std::mutex m_mutex;
    QImage m_newest;
    bool m_asked = false;
    QImage m_image;
};

void BM_ReferenceNewestFrameLabels(benchmark::State& state)
{
    const int streams = static_cast<int>(state.range(0));
    Run run;
    QWidget window;
    window.resize(1366, 768);
    QHash<unsigned, NewestFrameLabel*> labels;
    for (int i = 0; i < streams; ++i) {
        auto* label = new NewestFrameLabel(&window);
        label->move(24 + i * 152, 48);
        const unsigned uid = kFirstUid + i;
        label->shown = [&run, uid](const QImage& image) {
            const double ms = run.stamps.take(image.cacheKey());
            if (ms >= 0 && run.arrivals)
                run.arrivals->arrived(uid, ms);
        };
        labels.insert(uid, label);
    }
    window.show();
    CYqAgoraControl* control = CYqAgoraControl::instance();
    QObject context;
    QObject::connect(control, &CYqAgoraControl::sigAgoraImageRender, &context,
                     [&run, &labels](quint32 uid, QImage image) {
                         NewestFrameLabel* label = labels.value(uid);
                         if (!label)
                             return;
                         run.stamps.emitted(image.cacheKey());
                         label->offer(image);
                     },
                     Qt::DirectConnection);
    {
        Engine engine(streams);
        measure(state, run, streams);
    }
    QObject::disconnect(control, nullptr, &context, nullptr);
    runEventLoop(50);
    run.stamps.clear();
}

BENCHMARK(BM_WindowSeats)->Arg(4)->Arg(9)->Arg(17)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReferenceNewestFrameLabels)->Arg(4)->Arg(9)->Arg(17)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    benchclassroom::prepareProcess();
    QApplication app(argc, argv);
    benchclassroom::signInAs(QStringLiteral("STUDENT"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    CYqAgoraControl::instance()->leaveChannel();
    return 0;
}
