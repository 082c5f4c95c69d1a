// Log lines per second as the client logs in production: through the process's message handler,
// each line written once to standard error and once to this run's log file, both flushed per line,
// from one and from four threads. Standard error goes to /dev/null while it runs.
// Beside it, spdlog with the same two sinks (standard error and a file), the same line layout and
// line ends, flushed after every line.

#include "CYqLog.h"
#include "CYqYavCore.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <spdlog/logger.h>
#include <spdlog/pattern_formatter.h>
#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_sinks.h>

#include <cstdio>
#include <memory>

namespace {

const char* const kLine = "socket event: on_user_connect userId=1234567 groupSeq=3";

std::shared_ptr<spdlog::logger>& spdLogger()
{
    static std::shared_ptr<spdlog::logger> logger;
    return logger;
}

// "[level][yyyy-MM-dd hh:mm:ss-ms][file][line][function] message", with our line ends per sink.
void makeSpdLogger(const std::string& path)
{
    const char* pattern = "[%l][%Y-%m-%d %H:%M:%S-%e][%s][%#][%!] %v";
    auto err = std::make_shared<spdlog::sinks::stderr_sink_mt>();
    err->set_formatter(std::make_unique<spdlog::pattern_formatter>(pattern, spdlog::pattern_time_type::local, "\r\n\n"));
    auto file = std::make_shared<spdlog::sinks::basic_file_sink_mt>(path, false);
    file->set_formatter(std::make_unique<spdlog::pattern_formatter>(pattern, spdlog::pattern_time_type::local, "\r\n\r\n"));
    auto logger = std::make_shared<spdlog::logger>("bench", spdlog::sinks_init_list{err, file});
    logger->set_level(spdlog::level::info);
    logger->flush_on(spdlog::level::info);
    spdLogger() = logger;
}

} // namespace

static void BM_LogLine(benchmark::State& state)
{
    const QString text = QString::fromUtf8(kLine);
    for (auto _ : state)
        qInfo().noquote() << text;
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LogLine)->Threads(1)->Threads(4)->UseRealTime();

static void BM_SpdlogLine(benchmark::State& state)
{
    spdlog::logger& logger = *spdLogger();
    for (auto _ : state)
        logger.log(spdlog::source_loc{__FILE__, __LINE__, SPDLOG_FUNCTION}, spdlog::level::info, kLine);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SpdlogLine)->Threads(1)->Threads(4)->UseRealTime();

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
    makeSpdLogger((home.path() + QStringLiteral("/spdlog.log")).toStdString());
    std::fflush(stdout);
    if (!std::freopen("/dev/null", "w", stderr))
        return 1;

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
