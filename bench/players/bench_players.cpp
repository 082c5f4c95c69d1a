// 20 s of a 1080p30 clip through the media-player kit into the software frame view (960 x 540
// on screen), beside ffplay showing the same file at the same size without sound, in one run.
// Counters: CPU in percent of one core over the play time, frames not painted (dropped), and the
// 99th percentile of the time from the kit's delivery of a frame (at its presentation time) to
// the end of the paint that shows it. The clip is made by ffmpeg on the first run.
#include "CMediaPlayerManager.h"
#include "CVideoPlayerView.h"
#include "CVideoPlayerWidget.h"
#include "CYqYavCore.h"
#include "IAgoraMediaPlayer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QMutex>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>

#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/time.h>
#include <sys/wait.h>

#include <algorithm>
#include <atomic>
#include <vector>

// Handed to posix_spawnp so that ffplay gets this process's environment, DISPLAY included.
extern char** environ;

namespace {

constexpr int kSeconds = 20;
constexpr int kRate = 30;
const QSize kViewSize(960, 540);
// A file already at this path is used as it is, so after a change to kSeconds or kRate the old
// clip has to be deleted by hand.
const QString kClip = QStringLiteral(YQ_BENCH_CLIP);

// User and system time together, in seconds; the tv_usec parts are microseconds.
double cpuSeconds(const rusage& usage)
{
    return usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 + usage.ru_stime.tv_sec + usage.ru_stime.tv_usec / 1e6;
}

// RUSAGE_SELF covers all threads of this process, so the kit's decoding is counted along with the
// painting, but child processes such as ffmpeg are not.
double selfCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return cpuSeconds(usage);
}

// Returns true if the clip exists or has been made; otherwise fills error and returns false. The
// defaults describe the 1080p clip, and BM_StudentFollows passes its own path, size and length.
bool makeClip(QString* error, const QString& clip = kClip, const QString& size = QStringLiteral("1920x1080"),
              int seconds = kSeconds)
{
    if (QFile::exists(clip))
        return true;
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"),
                 {"-hide_banner", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
                  QStringLiteral("testsrc2=size=%1:rate=%2:duration=%3").arg(size).arg(kRate).arg(seconds), "-c:v",
                  "libx264", "-preset", "veryfast", "-pix_fmt", "yuv420p", "-g", "60", "-movflags", "+faststart", clip});
    // waitForFinished() is also false when ffmpeg could not be started, so that case ends here
    // too, with nothing from stderr in the message.
    if (!ffmpeg.waitForFinished(600000) || ffmpeg.exitCode() != 0) {
        *error = QStringLiteral("ffmpeg could not make the clip: ") + QString::fromUtf8(ffmpeg.readAllStandardError());
        // A partly written clip would pass the exists() check on the next run and be played as if
        // complete.
        QFile::remove(clip);
        return false;
    }
    return true;
}

// Nearest rank on a sorted copy, without interpolation. For 600 values and p = 0.99 the index is
// int(0.99 * 599 + 0.5) = int(593.51) = 593. An empty list gives 0.
double percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, static_cast<size_t>(p * (values.size() - 1) + 0.5))];
}

// The software view, noting when each frame's image has been painted.
class TimedView : public CVideoPlayerView
{
public:
    // The direct connection runs the lambda inside onFrame(), while current still belongs to the
    // frame being converted. A queued call would run later on the view's thread, when current may
    // already be that of a newer frame.
    TimedView()
    {
        // Emitted on the kit's thread right after a frame's conversion.
        connect(this, &CVideoPlayerView::sigUpdateFrameImage, this, [this](const QImage& image) {
            QMutexLocker lock(&mutex);
            // Copies of a QImage share the cache key as long as none is modified, so paintEvent()
            // can find this entry through lastImage().
            deliveredAt.insert(image.cacheKey(), current);
        }, Qt::DirectConnection);
    }
    // The kit's frame, timed from its delivery.
    void deliver(const agora::media::base::VideoFrame* frame)
    {
        // Set before onFrame(), because the signal emitted in there reads it.
        current = clock.nsecsElapsed();
        ++delivered;
        onFrame(frame);
    }
    QElapsedTimer clock;
    // Counted on the kit's thread and read by the benchmark on another, hence atomic.
    std::atomic<int> delivered{0};
    qint64 current = 0; // the kit's thread only
    // Guards deliveredAt, which the kit's thread fills and the painting thread searches and
    // empties.
    QMutex mutex;
    // Delivery time by image cache key. An image replaced before it was painted leaves its entry
    // behind and is not added to painted.
    QHash<qint64, qint64> deliveredAt;
    std::vector<double> latenciesMs;
    int painted = 0;

protected:
    // Taking the time after the base class has painted puts the paint itself into the latency:
    // delivered at 40.0 ms and painted by 46.5 ms gives 6.5 ms.
    void paintEvent(QPaintEvent* event) override
    {
        CVideoPlayerView::paintEvent(event);
        const qint64 key = lastImage().cacheKey();
        QMutexLocker lock(&mutex);
        auto it = deliveredAt.find(key);
        if (it == deliveredAt.end())
            return;
        latenciesMs.push_back((clock.nsecsElapsed() - it.value()) / 1e6);
        // With the entry gone, a repaint of the same image finds nothing above, so each image is
        // counted once.
        deliveredAt.erase(it);
        ++painted;
    }
};

// Stands between the kit and the view so that deliver() can note the time before the conversion
// begins. It does not own the view, which has to outlive it.
class Forwarder : public agora::media::base::IVideoFrameObserver
{
public:
    explicit Forwarder(TimedView* view)
        : m_view(view)
    {
    }
    void onFrame(const agora::media::base::VideoFrame* frame) override { m_view->deliver(frame); }

private:
    TimedView* m_view;
};

// Keeps just the latest state for waitForState() to poll. The error code is not kept, so a clip
// that fails to open shows up as a timeout.
class StateWaiter : public agora::rtc::IMediaPlayerObserver
{
public:
    void onPlayerStateChanged(agora::rtc::MEDIA_PLAYER_STATE s, agora::rtc::MEDIA_PLAYER_ERROR) override { state = s; }
    void onPositionChanged(int64_t) override {}
    void onPlayerEvent(agora::rtc::MEDIA_PLAYER_EVENT) override {}
    void onMetadata(const uint8_t*, uint32_t) override {}
    void onPreloadEvent(const char*, int) override {}
    void onPlayBufferUpdated(int64_t) override {}
    void onCompleted() override {}
    std::atomic<int> state{0};
};

// Returns false if the state has not been reached when the time is up. It sees only the state at
// the moment of each poll, so it suits states in which the player stays.
bool waitForState(StateWaiter& waiter, int state, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (waiter.state != state && clock.elapsed() < timeoutMs) {
        // The view paints on this thread, so running events here is what gets frames on screen
        // during playback; a plain sleep would leave them all unpainted.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(2);
    }
    return waiter.state == state;
}

void BM_KitSoftwareView(benchmark::State& state)
{
    QString error;
    if (!makeClip(&error)) {
        state.SkipWithError(error.toUtf8().constData());
        return;
    }
    for (auto _ : state) {
        TimedView view;
        view.resize(kViewSize);
        view.show();
        Forwarder forwarder(&view);
        StateWaiter waiter;
        agora::rtc::IMediaPlayer* kit = createAgoraMediaPlayer();
        kit->initialize(agora::rtc::MediaPlayerContext());
        kit->registerPlayerObserver(&waiter);
        kit->registerVideoFrameObserver(&forwarder);
        kit->open(kClip.toUtf8().constData(), 0);
        if (!waitForState(waiter, agora::rtc::PLAYER_STATE_OPEN_COMPLETED, 20000)) {
            state.SkipWithError("the kit did not open the clip");
            kit->release(true);
            return;
        }
        // Started before play(), because deliver() and paintEvent() read it for the frames.
        view.clock.start();
        const double cpuBefore = selfCpuSeconds();
        QElapsedTimer wall;
        wall.start();
        kit->play();
        // Playback happens inside this wait, which allows 35 s for the 20 s clip. The result is
        // not checked: whatever was painted by then is reported.
        waitForState(waiter, agora::rtc::PLAYER_STATE_PLAYBACK_COMPLETED, (kSeconds + 15) * 1000);
        // Lets a paint still pending for the last frame happen before the counters are read.
        QCoreApplication::processEvents();
        const double seconds = wall.elapsed() / 1000.0;
        const double cpu = selfCpuSeconds() - cpuBefore;
        // The forwarder and the view are locals, so the kit must let go of them before they leave
        // scope.
        kit->unregisterVideoFrameObserver(&forwarder);
        kit->release(true);
        // The nominal count, 20 * 30 = 600. Dropped is measured against it, so frames the kit did
        // not deliver count as well as those delivered but not painted: 597 painted means 3
        // dropped.
        const int frames = kSeconds * kRate;
        state.SetIterationTime(seconds);
        state.counters["cpu_pct"] = 100.0 * cpu / seconds;
        state.counters["frames"] = frames;
        state.counters["delivered"] = view.delivered.load();
        state.counters["dropped"] = frames - view.painted;
        state.counters["p99_ms"] = percentile(view.latenciesMs, 0.99);
        state.counters["p50_ms"] = percentile(view.latenciesMs, 0.5);
        state.counters["frame_interval_ms"] = 1000.0 / kRate;
    }
}

void BM_Ffplay(benchmark::State& state)
{
    QString error;
    if (!makeClip(&error)) {
        state.SkipWithError(error.toUtf8().constData());
        return;
    }
    for (auto _ : state) {
        QTemporaryDir dir;
        const QString log = dir.filePath(QStringLiteral("ffplay.log"));
        // With exec the shell turns into ffplay under the same pid, so wait4() reports ffplay's
        // own usage and kill() reaches ffplay itself. The log goes to a file, which needs no
        // reader while ffplay runs.
        const QByteArray command = QStringLiteral("exec ffplay -hide_banner -autoexit -an -x %1 -y %2 -loglevel info '%3' 2>'%4'")
                                       .arg(kViewSize.width())
                                       .arg(kViewSize.height())
                                       .arg(kClip, log)
                                       .toUtf8();
        // Started and reaped here (not by QProcess) to read its resource use.
        const char* argv[] = {"sh", "-c", command.constData(), nullptr};
        pid_t pid = 0;
        QElapsedTimer wall;
        wall.start();
        if (posix_spawnp(&pid, "sh", nullptr, nullptr, const_cast<char* const*>(argv), environ) != 0) {
            state.SkipWithError("ffplay could not be started");
            return;
        }
        rusage usage{};
        int status = 0;
        pid_t done = 0;
        // wait4() gives 0 while ffplay runs and its pid once it has ended, filling usage at that
        // moment. Polling every 20 ms adds at most about that much to the wall time.
        while ((done = wait4(pid, &status, WNOHANG, &usage)) == 0 && wall.elapsed() < (kSeconds + 30) * 1000)
            QThread::msleep(20);
        const double seconds = wall.elapsed() / 1000.0;
        if (done != pid) {
            kill(pid, SIGKILL);
            // The killed process still has to be reaped, or it would remain as a zombie.
            waitpid(pid, &status, 0);
            state.SkipWithError("ffplay did not end");
            return;
        }
        // A missing ffplay also ends up here: posix_spawnp only starts sh, which then exits with
        // 127.
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("ffplay failed (package ffmpeg; a display is needed)");
            return;
        }
        // The last status line: "... fd=   N ..." counts the frames ffplay dropped.
        QFile file(log);
        file.open(QIODevice::ReadOnly);
        const QString text = QString::fromUtf8(file.readAll());
        // Stays -1 if the log holds no status line. The fd value is a running total, so the last
        // match wins.
        int dropped = -1;
        for (QRegularExpressionMatchIterator it = QRegularExpression(QStringLiteral("fd=\\s*(\\d+)")).globalMatch(text);
             it.hasNext();)
            dropped = it.next().captured(1).toInt();
        state.SetIterationTime(seconds);
        state.counters["cpu_pct"] = 100.0 * cpuSeconds(usage) / seconds;
        state.counters["dropped"] = dropped;
    }
}

// A student's classroom player following a 720p30 video for kFollowSeconds, the teacher's
// "refresh_media_progress" (the position it has reached) every 3000 ms when the argument is 1.
// Counters: frames per second delivered by the kit to the view, and the longest gap between two
// frames within a second after a refresh (the whole run without refreshes).
constexpr int kFollowSeconds = 15;
const QString kClip720 = QStringLiteral(YQ_BENCH_CLIP720);

void BM_StudentFollows(benchmark::State& state)
{
    const bool refreshes = state.range(0) == 1;
    QString error;
    // Ten seconds longer than the measured time, so that the video does not reach its end while
    // frames are still being counted.
    if (!makeClip(&error, kClip720, QStringLiteral("1280x720"), kFollowSeconds + 10)) {
        state.SkipWithError(error.toUtf8().constData());
        return;
    }
    CYqYavCore* core = CYqYavCore::instance();
    core->loginInfo.selfInfo.role = QStringLiteral("STUDENT");
    core->loginInfo.role = QStringLiteral("STUDENT");
    for (auto _ : state) {
        QWidget window;
        window.resize(1400, 860);
        window.show();
        MediaInfo info;
        info.mediaId = QStringLiteral("31");
        info.mediaUrl = kClip720;
        info.mediaKind = 2;
        info.paused = false;
        info.fullScreen = true;
        CMediaPlayerManager* players = CMediaPlayerManager::instance();
        players->openMediaInClassRoom(&info, QRect(window.mapToGlobal(QPoint(0, 0)), QSize(1280, 720)), &window);
        CVideoPlayerWidget* player = players->classRoomVideoPlayer();
        // Null both without a player and with another kind of view; the frame signal used below
        // belongs to CVideoPlayerView.
        auto* view = player ? qobject_cast<CVideoPlayerView*>(player->videoView()) : nullptr;
        if (!view) {
            state.SkipWithError("no software frame view");
            return;
        }
        QMutex mutex;
        std::vector<qint64> frames;
        QElapsedTimer clock;
        clock.start();
        // Runs directly on the emitting thread, so the time is that of the emission and not of the
        // next event loop pass. It writes to locals by reference, so the view must be gone before
        // they are.
        QObject::connect(view, &CVideoPlayerView::sigUpdateFrameImage, view, [&](const QImage&) {
            QMutexLocker lock(&mutex);
            frames.push_back(clock.nsecsElapsed());
        }, Qt::DirectConnection);
        // From the first frame on.
        while (clock.elapsed() < 20000) {
            {
                QMutexLocker lock(&mutex);
                if (!frames.empty())
                    break;
            }
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            QThread::msleep(2);
        }
        qint64 start = 0;
        {
            QMutexLocker lock(&mutex);
            // Drops the frames of the start-up. Clearing and taking start under one lock means
            // that no frame kept has a time before start.
            frames.clear();
            start = clock.nsecsElapsed();
        }
        std::vector<qint64> refreshAt;
        qint64 nextRefresh = start + 3000LL * 1000000;
        while (clock.nsecsElapsed() - start < kFollowSeconds * 1000000000LL) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            if (refreshes && clock.nsecsElapsed() >= nextRefresh) {
                qint64 position = 0;
                // The refresh carries the position the player has itself reached, so any stall
                // comes from handling the refresh and not from a real jump.
                player->getPlayPosition(position);
                MediaInfo refresh;
                refresh.mediaId = info.mediaId;
                refresh.mediaProgressMillis = position;
                // Noted before the call, so that a stall beginning inside refreshMediaProgress()
                // falls into the second that follows.
                refreshAt.push_back(clock.nsecsElapsed());
                players->refreshMediaProgress(&refresh);
                // Stepping from the due time instead of from now keeps delays from adding up:
                // refreshes fall due 3, 6, 9 and 12 s after start.
                nextRefresh += 3000LL * 1000000;
            }
            QThread::msleep(1);
        }
        const qint64 end = clock.nsecsElapsed();
        std::vector<qint64> seen;
        {
            QMutexLocker lock(&mutex);
            // Copied under the lock, since frames keep arriving until the player is closed.
            seen = frames;
        }
        players->closeVideoMediaInClassRoom();
        QCoreApplication::processEvents();
        // processEvents() does not carry out deletions posted with deleteLater() at this level, so
        // they are delivered explicitly, while the window and the locals captured above still
        // exist.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        double longest = 0;
        for (size_t i = 1; i < seen.size(); ++i) {
            // Without refreshes all gaps count. Otherwise a gap counts if its later frame came
            // within 1 s after a refresh: with a refresh at 3.000 s, frames at 2.990 and 3.120 s
            // give a gap of 130 ms.
            bool counted = refreshAt.empty();
            for (qint64 at : refreshAt)
                counted = counted || (seen[i] >= at && seen[i] - at <= 1000000000LL);
            if (counted)
                longest = std::max(longest, (seen[i] - seen[i - 1]) / 1e6);
        }
        const double seconds = (end - start) / 1e9;
        state.SetIterationTime(seconds);
        state.counters["fps"] = seen.size() / seconds;
        state.counters["longest_stall_ms"] = longest;
        state.counters["frame_interval_ms"] = 1000.0 / kRate;
        state.counters["refreshes"] = refreshAt.size();
    }
}

} // namespace

// Manual time makes the library report the value given to SetIterationTime(), which leaves out
// making the clip and opening the player. The arguments 0 and 1 run without and with refreshes.
BENCHMARK(BM_StudentFollows)->Arg(0)->Arg(1)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_Ffplay)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_KitSoftwareView)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
