// CPU cores of the in-process recorder while it streams a 1920x1080 window at 15 fps to a local
// RTMP server and records it to a file at once, beside streaming alone, in the same run. The
// profile's "Stream" recording quality gives the recording encoders of its own (so that pausing
// the recording never pauses the stream): streaming and recording encode the canvas twice.
// Needs an X server of at least 1920x1080: xvfb-run -a -s "-screen 0 1920x1080x24" bench_recorder
#include "BenchScreen.h"
#include "YqTestRecorderEngine.h"
#include "rtmppeer/YqTestMediaProbe.h"
#include "rtmppeer/YqTestRtmpPeer.h"
#include "BasicOutputHandler.h"
#include "OBSBasic.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <benchmark/benchmark.h>

#include <obs.h>

#include <memory>

#include <unistd.h>

namespace {

constexpr int canvasWidth = 1920;
constexpr int canvasHeight = 1080;
constexpr int fps = 15;

struct Fixture : benchscreen::CaptureStage {
    YqTestRecorderEngine engine;
    bool started = false;
    QString error;

    bool setUp()
    {
        if (started)
            return true;
        if (!CaptureStage::setUp(canvasWidth, canvasHeight, fps, &error))
            return false;
        if (!engine.start()) {
            error = engine.errorText();
            return false;
        }
        bool ok = false;
        engine.client()->initOBS(unsigned(window->winId()), QString());
        if (!engine.waitForReply(Type_InitOBS, &ok, 10000) || !ok) {
            error = QStringLiteral("the recorder did not take the window");
            return false;
        }
        started = true;
        return true;
    }
};

std::unique_ptr<Fixture> instance;

Fixture &fixture()
{
    if (!instance)
        instance = std::make_unique<Fixture>();
    return *instance;
}

// The stream with the recording that comes with it; with `recording` false the recording is
// stopped before the measurement, so the stream runs alone.
void measure(benchmark::State &state, bool recording)
{
    Fixture &f = fixture();
    if (!f.setUp()) {
        state.SkipWithError(qPrintable(f.error));
        return;
    }
    YqTestRecorderEngine &engine = f.engine;
    for (auto _ : state) {
        const QString key = QStringLiteral("bench-%1-%2").arg(recording).arg(state.iterations());
        const QString file = QDir(engine.root()).filePath(key + QStringLiteral(".mp4"));
        QFile::remove(file);
        engine.received().clear();
        engine.client()->startStreaming(f.peer.url(key), file);
        bool streaming = false, recorded = false;
        if (!engine.waitForReply(Type_StartStreaming, &streaming, 20000) || !streaming
            || !engine.waitForReply(Type_StartRecord, &recorded, 20000) || !recorded) {
            state.SkipWithError("the recorder did not start the stream and the recording");
            return;
        }
        BasicOutputHandler *handler = engine.main()->OutputHandler();
        bool stopped = true;
        if (!recording) {
            engine.client()->stopRecord();
            if (!engine.waitForReply(Type_StopRecord, &stopped, 20000) || !stopped) {
                state.SkipWithError("the recording did not stop");
                return;
            }
            for (int i = 0; i < 100 && handler->RecordingActive(); ++i)
                benchscreen::spin(50);
        }
        benchscreen::spin(2000); // the connection and the encoders settle
        const int droppedBefore = obs_output_get_frames_dropped(handler->streamingOutput);
        const double cpuStart = benchscreen::treeCpuSeconds(getpid());
        QElapsedTimer wall;
        wall.start();
        benchscreen::spin(benchscreen::seconds() * 1000);
        const double cpu = benchscreen::treeCpuSeconds(getpid()) - cpuStart;
        const double elapsed = wall.elapsed() / 1000.0;
        const int dropped = obs_output_get_frames_dropped(handler->streamingOutput) - droppedBefore;
        // What the two outputs encode with: one x264 encoder each while both run.
        obs_encoder_t *streamEncoder = obs_output_get_video_encoder(handler->streamingOutput);
        obs_encoder_t *recordEncoder = handler->RecordingActive() ? obs_output_get_video_encoder(handler->recordingOutput) : nullptr;
        state.counters["cores"] = cpu / elapsed;
        state.counters["dropped"] = dropped;
        state.counters["video_encoders"] = double(streamEncoder ? 1 : 0) + (recordEncoder && recordEncoder != streamEncoder ? 1 : 0);

        engine.client()->stopStreaming();
        engine.waitForReply(Type_StopStreaming, &stopped, 20000);
        if (recording) {
            engine.client()->stopRecord();
            engine.waitForReply(Type_StopRecord, &stopped, 20000);
        }
        for (int i = 0; i < 200 && (handler->RecordingActive() || handler->StreamingActive()); ++i)
            benchscreen::spin(50);
        const YqTestMediaInfo stream = yqProbeMedia(f.peer.recordedFile(key));
        state.counters["stream_fps"] = stream.durationSeconds > 0 ? stream.videoFrames / stream.durationSeconds : 0;
    }
}

void BM_RecorderStreamAndRecord(benchmark::State &state)
{
    measure(state, true);
}

void BM_RecorderStreamAlone(benchmark::State &state)
{
    measure(state, false);
}

} // namespace

BENCHMARK(BM_RecorderStreamAndRecord)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_RecorderStreamAlone)->Iterations(1)->Unit(benchmark::kSecond);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("YQ_SOURCE_DIR"))
        qputenv("YQ_SOURCE_DIR", YQ_SOURCE_DIR_DEFAULT);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    instance.reset(); // the recorder and the window before the application
    return 0;
}
