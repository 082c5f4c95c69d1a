// CPU of the answer overlay's animation: 480 x 480, played by QMovie on a smoothly scaled label.
//   BM_PlayAnswer/apng  the animated PNG through the client's own image-format plug-in
//   BM_PlayAnswer/gif   the same frames as a GIF through Qt's own reader (the reference)
// Each iteration plays one second of the animation in real time on a shown label and reports the
// process's CPU time for it. BM_DecodeAnswerFrame measures one frame's decoding alone.
// Both files come from scripts/artwork/make_classroom_artwork.sh, from the same drawn frames.
#include "CSmoothImageLabel.h"

#include <QApplication>
#include <QEventLoop>
#include <QMovie>
#include <QTimer>
#include <QtPlugin>

#include <benchmark/benchmark.h>

#include <string>
#include <utility>

Q_IMPORT_PLUGIN(YqApngImagePlugin)

namespace {

const char* file(int64_t kind)
{
    return kind == 0 ? YQ_ANSWER_APNG : YQ_ANSWER_GIF;
}

void BM_PlayAnswer(benchmark::State& state)
{
    CSmoothImageLabel label;
    label.resize(480, 480);
    QMovie movie(QString::fromUtf8(file(state.range(0))));
    if (!movie.isValid()) {
        state.SkipWithError("the animation does not load");
        return;
    }
    movie.setScaledSize(QSize(480, 480));
    label.setMovie(&movie);
    label.show();
    movie.start();
    QCoreApplication::processEvents();
    int frames = 0;
    QObject::connect(&movie, &QMovie::frameChanged, [&frames] { ++frames; });
    for (auto _ : state) {
        QEventLoop loop;
        QTimer::singleShot(1000, &loop, &QEventLoop::quit);
        loop.exec();
    }
    state.counters["frames_per_s"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
    movie.stop();
}

void BM_DecodeAnswerFrame(benchmark::State& state)
{
    QMovie movie(QString::fromUtf8(file(state.range(0))));
    movie.setCacheMode(QMovie::CacheNone);
    if (!movie.isValid()) {
        state.SkipWithError("the animation does not load");
        return;
    }
    movie.setScaledSize(QSize(480, 480));
    for (auto _ : state) {
        if (!movie.jumpToNextFrame())
            movie.jumpToFrame(0);
        benchmark::DoNotOptimize(movie.currentImage().constBits());
    }
    state.SetItemsProcessed(state.iterations());
}

} // namespace

// Named by format: BM_PlayAnswer/apng beside BM_PlayAnswer/gif.
void registerBenchmarks()
{
    const std::pair<int64_t, std::string> formats[] = {{0, "apng"}, {1, "gif"}};
    for (const auto& format : formats) {
        benchmark::RegisterBenchmark(("BM_PlayAnswer/" + format.second).c_str(), BM_PlayAnswer)
            ->Arg(format.first)
            ->Iterations(3)
            ->UseRealTime()
            ->MeasureProcessCPUTime()
            ->Unit(benchmark::kMillisecond);
    }
    for (const auto& format : formats) {
        benchmark::RegisterBenchmark(("BM_DecodeAnswerFrame/" + format.second).c_str(), BM_DecodeAnswerFrame)
            ->Arg(format.first)
            ->MeasureProcessCPUTime()
            ->Unit(benchmark::kMicrosecond);
    }
}

QtMessageHandler defaultHandler = nullptr;

// The offscreen platform warns at every shown window; keep the table readable.
void quietPlatform(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (message.contains(QLatin1String("propagateSizeHints")))
        return;
    if (defaultHandler)
        defaultHandler(type, context, message);
}

int main(int argc, char** argv)
{
    defaultHandler = qInstallMessageHandler(quietPlatform);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    registerBenchmarks();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
