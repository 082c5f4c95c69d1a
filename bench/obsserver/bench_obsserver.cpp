// CPU cores and dropped frames while a 1280x720 or 1920x1080 window is pushed at 15 fps to a local
// RTMP server and recorded at once, by the server and, beside it in the same run, by ffmpeg's
// x11grab with the same settings (x264 baseline CBR 1000k, 1 s GOP, AAC 200k, FLV stream + MP4
// file). The argument is the height. Needs an X server of at least 1920x1080:
// xvfb-run -a -s "-screen 0 1920x1080x24" bench_obsserver
#include "BenchScreen.h"
#include "CuteIPCInterface.h"
#include "rtmppeer/YqTestMediaProbe.h"
#include "rtmppeer/YqTestRtmpPeer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Frames per second, and also ffmpeg's -g below, so a GOP stays one second long if the rate is
// changed.
constexpr int fps = 15;
constexpr int videoKbps = 1000;
constexpr int audioKbps = 200;

using benchscreen::seconds;
using benchscreen::spin;
using benchscreen::treeCpuSeconds;

// Shared by both benchmarks and both heights: setUp() runs again at the start of each benchmark
// function, while the work directory stays the same until the fixture goes, and the recordings
// with it.
struct Fixture : benchscreen::CaptureStage
{
    QTemporaryDir work;
    // Filled by CaptureStage::setUp(); the benchmarks pass it to SkipWithError when setUp()
    // returns false.
    QString error;

    int width = 0;
    int height = 0;

    bool setUp(int canvasHeight)
    {
        height = canvasHeight;
        // Multiplying first keeps the integer arithmetic exact: 720 * 16 / 9 = 11520 / 9 = 1280,
        // whereas 16 / 9 on its own would be 1.
        width = canvasHeight * 16 / 9;
        return CaptureStage::setUp(width, height, fps, &error);
    }
};

// Made on first use, because its window needs the QApplication that main() creates first.
std::unique_ptr<Fixture> instance;

Fixture &fixture()
{
    if (!instance)
        instance = std::make_unique<Fixture>();
    return *instance;
}

// Gives 12 for a status containing "droppedFrames:12", and -1 when the field is missing, so that
// an absent answer can't be taken for zero drops.
int droppedFromStatus(const QString &line)
{
    const QRegularExpressionMatch match = QRegularExpression(QStringLiteral("droppedFrames:(\\d+)")).match(line);
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

// The cores value is CPU seconds per wall second: 6 s of CPU over 10 s is 0.6. The file counters
// come from probing the finished recording, so the process writing it has to end first; an
// ordinary MP4 gets its index only when it is closed.
void report(benchmark::State &state, double cores, int dropped, const QString &file)
{
    const YqTestMediaInfo info = yqProbeMedia(file);
    state.counters["cores"] = cores;
    state.counters["dropped"] = dropped;
    state.counters["file_frames"] = double(info.videoFrames);
    // A file without a duration reports 0 instead of dividing by zero.
    state.counters["file_fps"] = info.durationSeconds > 0 ? info.videoFrames / info.durationSeconds : 0;
    state.counters["kbps"] = info.videoKbps;
}

void BM_ObsServerPushAndRecord(benchmark::State &state)
{
    Fixture &f = fixture();
    if (!f.setUp(int(state.range(0)))) {
        state.SkipWithError(qPrintable(f.error));
        return;
    }
    for (auto _ : state) {
        QProcess server;
        server.setWorkingDirectory(f.work.path());
        server.setStandardOutputFile(QProcess::nullDevice());
        server.setStandardErrorFile(QProcess::nullDevice());
        // The window id ties the two processes together: it is the server's argument, the suffix
        // of its IPC name (id 4194311 gives "YavClient4194311") and an argument of yqStartPush.
        const int number = int(f.window->winId());
        server.start(QStringLiteral(YQ_OBS_SERVER), {QString::number(number)});
        server.waitForStarted(5000);
        CuteIPCInterface ipc;
        bool connected = false;
        // The IPC name can be reached only some time after the process has started, hence up to 50
        // attempts with a 100 ms wait before each, about 5 s in all.
        for (int i = 0; i < 50 && !connected; ++i) {
            spin(100);
            connected = ipc.connectToServer(QStringLiteral("YavClient%1").arg(number));
        }
        // Success is 0, so a call that brings back no result leaves -100 and fails the check
        // below.
        int pushed = -100, recording = -100;
        const QString file = f.work.filePath(QStringLiteral("obs-%1-%2.mp4").arg(f.height).arg(state.iterations()));
        // The name comes round again when the benchmark is repeated in one run, and an old
        // recording must not be probed as the new one.
        QFile::remove(file);
        ipc.call(QStringLiteral("yqStartPush"), Q_RETURN_ARG(int, pushed), Q_ARG(int, f.width), Q_ARG(int, f.height),
                 Q_ARG(int, videoKbps), Q_ARG(QString, QString()), Q_ARG(QString, QString()), Q_ARG(int, number),
                 Q_ARG(QString, f.peer.url(QStringLiteral("obs"))));
        ipc.call(QStringLiteral("yqStartRecording"), Q_RETURN_ARG(int, recording), Q_ARG(QString, file));
        if (pushed != 0 || recording != 0) {
            state.SkipWithError("the server did not start the push and the recording");
            server.kill();
            server.waitForFinished();
            return;
        }
        spin(1000); // the connection and the muxer come up
        // Only the difference between two readings is used, which leaves the server's start and
        // the warm-up second out of the result.
        const double cpuStart = treeCpuSeconds(server.processId());
        QElapsedTimer wall;
        wall.start();
        spin(seconds() * 1000);
        const double cpu = treeCpuSeconds(server.processId()) - cpuStart;
        // The measured time is the divisor, not the nominal one, since the wait can overrun.
        const double elapsed = wall.elapsed() / 1000.0;
        QString status;
        // Asked before the stops and yqObsExit, while the server is still there to answer.
        ipc.call(QStringLiteral("yqGetStatus"), Q_RETURN_ARG(QString, status));
        int result = 0;
        ipc.call(QStringLiteral("yqStopPush"), Q_RETURN_ARG(int, result));
        ipc.call(QStringLiteral("yqStopRecording"), Q_RETURN_ARG(int, result));
        ipc.call(QStringLiteral("yqObsExit"));
        server.waitForFinished(5000);
        report(state, cpu / elapsed, droppedFromStatus(status), file);
    }
}

void BM_FfmpegX11grab(benchmark::State &state)
{
    Fixture &f = fixture();
    if (!f.setUp(int(state.range(0)))) {
        state.SkipWithError(qPrintable(f.error));
        return;
    }
    for (auto _ : state) {
        const QString file = f.work.filePath(QStringLiteral("ffmpeg-%1-%2.mp4").arg(f.height).arg(state.iterations()));
        QFile::remove(file);
        // x11grab takes a region of the screen rather than a window, so the window's position goes
        // into the input name: display ":99" with the window at 0,0 gives ":99+0,0".
        const QRect area = f.window->geometry();
        QProcess ffmpeg;
        ffmpeg.setStandardOutputFile(QProcess::nullDevice());
        // The warm-up second plus the measured time: if seconds() is 10, -t is 11. The silent
        // audio source has no end of its own, so -t is what ends ffmpeg.
        const int total = seconds() + 1;
        // The tee muxer encodes once and writes the same packets to the stream and the file; it
        // needs the explicit -map options, as it picks no streams by itself. Equal -b:v and
        // -maxrate are what nal-hrd=cbr requires.
        ffmpeg.start(QStringLiteral("ffmpeg"),
                     {QStringLiteral("-hide_banner"), QStringLiteral("-nostdin"), QStringLiteral("-f"), QStringLiteral("x11grab"),
                      QStringLiteral("-framerate"), QString::number(fps), QStringLiteral("-video_size"),
                      QStringLiteral("%1x%2").arg(f.width).arg(f.height), QStringLiteral("-i"),
                      QStringLiteral("%1+%2,%3").arg(qEnvironmentVariable("DISPLAY")).arg(area.x()).arg(area.y()),
                      QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                      QStringLiteral("anullsrc=r=44100:cl=stereo"), QStringLiteral("-t"), QString::number(total),
                      QStringLiteral("-map"), QStringLiteral("0:v"), QStringLiteral("-map"), QStringLiteral("1:a"),
                      QStringLiteral("-c:v"), QStringLiteral("libx264"), QStringLiteral("-preset"), QStringLiteral("veryfast"),
                      QStringLiteral("-profile:v"), QStringLiteral("baseline"), QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p"),
                      QStringLiteral("-b:v"), QStringLiteral("%1k").arg(videoKbps), QStringLiteral("-maxrate"),
                      QStringLiteral("%1k").arg(videoKbps), QStringLiteral("-bufsize"), QStringLiteral("%1k").arg(videoKbps),
                      QStringLiteral("-x264-params"), QStringLiteral("nal-hrd=cbr"), QStringLiteral("-g"), QString::number(fps),
                      QStringLiteral("-c:a"), QStringLiteral("aac"), QStringLiteral("-b:a"), QStringLiteral("%1k").arg(audioKbps),
                      QStringLiteral("-f"), QStringLiteral("tee"),
                      QStringLiteral("[f=flv]%1|[f=mp4]%2").arg(f.peer.url(QStringLiteral("ffmpeg")), file)});
        if (!ffmpeg.waitForStarted(5000)) {
            state.SkipWithError("ffmpeg can't be started (package ffmpeg)");
            return;
        }
        spin(1000);
        const double cpuStart = treeCpuSeconds(ffmpeg.processId());
        QElapsedTimer wall;
        wall.start();
        spin(seconds() * 1000);
        const double cpu = treeCpuSeconds(ffmpeg.processId()) - cpuStart;
        const double elapsed = wall.elapsed() / 1000.0;
        // Once ffmpeg has ended, its MP4 is closed and its log is complete.
        while (ffmpeg.state() != QProcess::NotRunning)
            spin(100);
        const QString log = QString::fromUtf8(ffmpeg.readAllStandardError());
        // ffmpeg names drops only once there are some.
        int dropped = log.contains(QStringLiteral("frame=")) ? 0 : -1;
        QRegularExpressionMatchIterator all = QRegularExpression(QStringLiteral("drop=\\s*(\\d+)")).globalMatch(log);
        // Each progress line carries a running total, so the last match is kept and not the sum:
        // drop=3 followed by drop=5 means 5.
        while (all.hasNext())
            dropped = all.next().captured(1).toInt();
        report(state, cpu / elapsed, dropped, file);
    }
}

} // namespace

// One iteration, because each already lasts a fixed time; the library would otherwise choose the
// count itself.
BENCHMARK(BM_ObsServerPushAndRecord)->Arg(720)->Arg(1080)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_FfmpegX11grab)->Arg(720)->Arg(1080)->Iterations(1)->Unit(benchmark::kSecond);

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    instance.reset(); // the window before the application
    return 0;
}
