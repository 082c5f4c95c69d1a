// Throughput of a multipart upload of a recording just over 200 MiB (2 MiB parts on 5 threads,
// as the lesson upload job sets them) to the fake storage server on loopback, beside `curl -T`
// putting the same file to the same server in the same run. Also the peak memory of the process.
#include "YqOssClient.h"
#include "YqOssSigner.h"
#include "YqTestStorageServer.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <fstream>
#include <string>

namespace {

const QString kBucket = QStringLiteral("yq-bench-bucket");
constexpr qint64 kFileBytes = 209715200 + 1;   // above the threshold: 2 MiB parts, 5 threads

YqTestStorageServer* g_server = nullptr;
QString g_file;

double peakRssMiB()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stod(line.substr(6)) / 1024.0;
    }
    return 0;
}

void BM_MultipartUpload(benchmark::State& state)
{
    YqOss::ClientConfiguration conf;
    conf.caFile = g_server->caFile().toStdString();
    YqOss::OssClient client(g_server->endpoint().toStdString(), "BENCHKEY", "BENCHSECRET", "BENCHTOKEN", conf);
    int run = 0;
    for (auto _ : state) {
        YqOss::UploadObjectRequest request(kBucket.toStdString(), "bench/multipart-" + std::to_string(run++) + ".mp4",
                                           g_file.toStdString(), std::string());
        request.setPartSize(2097152);
        request.setThreadNum(5);
        QElapsedTimer timer;
        timer.start();
        const YqOss::Outcome outcome = client.ResumableUploadObject(request);
        state.SetIterationTime(timer.nsecsElapsed() / 1e9);
        if (!outcome.isSuccess()) {
            state.SkipWithError(("upload failed: " + outcome.error.code).c_str());
            return;
        }
    }
    state.SetBytesProcessed(state.iterations() * kFileBytes);
    state.counters["peak_rss_MiB"] = peakRssMiB();
}

void BM_CurlPut(benchmark::State& state)
{
    const QString curl = QStringLiteral(YQ_CURL_TOOL);
    if (curl.isEmpty()) {
        state.SkipWithError("curl not found");
        return;
    }
    int run = 0;
    for (auto _ : state) {
        const std::string key = "bench/curl-" + std::to_string(run++) + ".mp4";
        YqOss::SignInput sign;
        sign.verb = "PUT";
        sign.contentType = "application/octet-stream";
        sign.date = YqOss::httpDate();
        sign.ossHeaders["x-oss-security-token"] = "BENCHTOKEN";
        sign.bucket = kBucket.toStdString();
        sign.key = key;
        const QString url = QStringLiteral("https://%1.localhost:%2/%3").arg(kBucket).arg(g_server->port())
                                .arg(QString::fromStdString(key));
        QProcess process;
        process.start(curl, {QStringLiteral("-sS"), QStringLiteral("-f"), QStringLiteral("-o"), QStringLiteral("/dev/null"),
                             QStringLiteral("--cacert"), g_server->caFile(), QStringLiteral("-T"), g_file,
                             QStringLiteral("-H"), QStringLiteral("Expect:"),
                             QStringLiteral("-H"), QStringLiteral("Content-Type: application/octet-stream"),
                             QStringLiteral("-H"), QStringLiteral("Date: ") + QString::fromStdString(sign.date),
                             QStringLiteral("-H"), QStringLiteral("x-oss-security-token: BENCHTOKEN"),
                             QStringLiteral("-H"), QStringLiteral("Authorization: ")
                                 + QString::fromStdString(YqOss::authorization("BENCHKEY", "BENCHSECRET", sign)),
                             url});
        QElapsedTimer timer;
        timer.start();
        if (!process.waitForFinished(300000) || process.exitCode() != 0) {
            state.SkipWithError(("curl failed: " + process.readAllStandardError().toStdString()).c_str());
            return;
        }
        state.SetIterationTime(timer.nsecsElapsed() / 1e9);
    }
    state.SetBytesProcessed(state.iterations() * kFileBytes);
}

BENCHMARK(BM_MultipartUpload)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CurlPut)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    YqOss::InitializeSdk();
    YqTestStorageServer server;
    if (!server.start({kBucket})) {
        std::fprintf(stderr, "fake storage server: %s\n", qPrintable(server.errorString()));
        return 1;
    }
    server.addCredential(QStringLiteral("BENCHKEY"), QStringLiteral("BENCHSECRET"), QStringLiteral("BENCHTOKEN"));
    g_server = &server;
    QTemporaryDir dir;
    g_file = dir.filePath(QStringLiteral("recording.mp4"));
    {
        QFile file(g_file);
        if (!file.open(QIODevice::WriteOnly))
            return 1;
        // Filled, not sparse, so both uploads read real pages.
        QByteArray block(1 << 20, 'r');
        for (qint64 left = kFileBytes; left > 0; left -= block.size())
            file.write(block.constData(), qMin<qint64>(left, block.size()));
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    YqOss::ShutdownSdk();
    return 0;
}
