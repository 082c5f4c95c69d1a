// Overhead of the request transport against the local HTTP server: requests per second at the
// API client's concurrency (2), the same traffic straight through a network access manager, and
// how long a request waits in its queue before it starts.
#include "RequestQueue.h"
#include "RequestTransport.h"
#include "Response.h"
#include "Task.h"

#include "httpserver/YqTestHttpServer.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <algorithm>
#include <vector>

using namespace YqYavCore;

namespace {

YqTestHttpServer* g_server = nullptr;
constexpr int kBatch = 64;

class Counter : public QObject
{
    Q_OBJECT
public:
    int delivered = 0;
    int wanted = 0;
    QEventLoop* loop = nullptr;
public slots:
    void onDone(const Request&, const Response&)
    {
        if (++delivered == wanted && loop)
            loop->quit();
    }
};

Request envelopeRequest(int seq)
{
    Request request;
    request.url = g_server->url(QStringLiteral("/bench?access_token=t"));
    request.body = QStringLiteral("{\"lessonId\":1,\"pid\":\"11783\"}");
    request.contentType = QStringLiteral("application/json");
    request.seq = seq;
    return request;
}

void runBatch(RequestTransport& transport, Counter& counter)
{
    QEventLoop loop;
    counter.delivered = 0;
    counter.wanted = kBatch;
    counter.loop = &loop;
    for (int i = 0; i < kBatch; ++i)
        transport.sendRequest(envelopeRequest(transport.getNextSeq()), 20000, &counter,
                              SLOT(onDone(const Request&, const Response&)), 1);
    loop.exec();
}

void BM_TransportRequests(benchmark::State& state)
{
    RequestTransport transport(int(state.range(0)), nullptr);
    Counter counter;
    runBatch(transport, counter);   // warm the connections
    for (auto _ : state)
        runBatch(transport, counter);
    state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(BM_TransportRequests)->Arg(2)->Arg(6)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PlainAccessManager(benchmark::State& state)
{
    // The same requests, two at a time, without queues, tasks and envelopes.
    QNetworkAccessManager manager;
    manager.setProxy(QNetworkProxy(QNetworkProxy::NoProxy));
    const QByteArray body = envelopeRequest(0).body.toUtf8();
    QNetworkRequest request(QUrl(envelopeRequest(0).url));
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
    auto batch = [&] {
        QEventLoop loop;
        int sent = 0;
        int done = 0;
        std::function<void()> next = [&] {
            QNetworkReply* reply = manager.post(request, body);
            ++sent;
            QObject::connect(reply, &QNetworkReply::finished, [&, reply] {
                reply->readAll();
                reply->deleteLater();
                if (++done == kBatch)
                    loop.quit();
                else if (sent < kBatch)
                    next();
            });
        };
        next();
        next();
        loop.exec();
    };
    batch();
    for (auto _ : state)
        batch();
    state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(BM_PlainAccessManager)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_QueuedWait(benchmark::State& state)
{
    // A burst of requests at concurrency 2: how long each waits between sendRequest and its start.
    RequestTransport transport(2, nullptr);
    Counter counter;
    std::vector<double> waits;
    for (auto _ : state) {
        state.PauseTiming();
        waits.clear();
        state.ResumeTiming();
        QEventLoop loop;
        counter.delivered = 0;
        counter.wanted = kBatch;
        counter.loop = &loop;
        QElapsedTimer clock;
        clock.start();
        for (int i = 0; i < kBatch; ++i) {
            const qint64 sentAt = clock.nsecsElapsed();
            transport.sendRequest(envelopeRequest(transport.getNextSeq()), 20000, &counter,
                                  SLOT(onDone(const Request&, const Response&)), 1);
            RequestQueue* queue = transport.firstQueue();
            Task* task = queue->waitingTaskList().isEmpty() ? nullptr : queue->waitingTaskList().last();
            if (task)
                QObject::connect(task, &Task::aboutToStart, [&waits, &clock, sentAt] {
                    waits.push_back(double(clock.nsecsElapsed() - sentAt) / 1e6);
                });
            else
                waits.push_back(0.0);   // started at once
        }
        loop.exec();
    }
    if (!waits.empty()) {
        double sum = 0;
        for (double w : waits)
            sum += w;
        state.counters["wait_ms_mean"] = sum / double(waits.size());
        state.counters["wait_ms_max"] = *std::max_element(waits.begin(), waits.end());
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(BM_QueuedWait)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    YqTestHttpServer server;
    if (!server.start())
        return 1;
    server.setDefaultReply(YqTestHttpServer::Reply::envelope("\"0\"", "ok", "{\"id\":1}"));
    g_server = &server;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

#include "bench_transport.moc"
