#pragma once
// The main() of the widget benchmarks: the offscreen platform unless another is asked for, its
// per-window warnings kept out of the table, and Google Benchmark's run.
#include <QApplication>

#include <benchmark/benchmark.h>

namespace benchmain {

inline QtMessageHandler& defaultHandler()
{
    static QtMessageHandler handler = nullptr;
    return handler;
}

inline void quietPlatform(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (message.contains(QLatin1String("propagateSizeHints")))
        return;
    if (defaultHandler())
        defaultHandler()(type, context, message);
}

// Runs the benchmarks inside a QApplication; @p setUp runs once before them.
template <typename SetUp>
int run(int argc, char** argv, SetUp setUp)
{
    defaultHandler() = qInstallMessageHandler(quietPlatform);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    auto keep = setUp();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace benchmain
