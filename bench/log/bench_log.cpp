// Log lines per second through the process's message handler into the real log file, from one
// and from four threads. Standard error goes to /dev/null while it runs.

#include "CYqLog.h"
#include "CYqYavCore.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>

static void BM_LogLine(benchmark::State& state)
{
    const QString text = QStringLiteral("socket event: on_user_connect userId=1234567 groupSeq=3");
    for (auto _ : state)
        qInfo().noquote() << text;
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LogLine)->Threads(1)->Threads(4)->UseRealTime();

int main(int argc, char** argv)
{
    QTemporaryDir home;
    if (!home.isValid())
        return 1;
    qputenv("XDG_DATA_HOME", home.path().toLocal8Bit());
    QCoreApplication app(argc, argv);

    CYqYavCore* core = CYqYavCore::instance();
    core->appConfig.startTime = QStringLiteral("bench");
    core->appConfig.environment = QStringLiteral("bench");
    CYqLog::instance()->initLog();
    std::fprintf(stdout, "log file: %s/logs/%s\n", qPrintable(core->getDataPath()),
                 qPrintable(CYqLog::instance()->getLogFileName()));
    std::fflush(stdout);
    if (!std::freopen("/dev/null", "w", stderr))
        return 1;

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
