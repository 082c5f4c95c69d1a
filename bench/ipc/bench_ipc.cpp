// Remote calls with return per second and their latency, beside a bare local-socket ping-pong of
// the same payload: the service and the echo server run on threads of their own.
#include "CuteIPCFrameReader.h"
#include "CuteIPCInterface.h"
#include "CuteIPCService.h"

#include <QCoreApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>
#include <QUuid>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

class BenchService : public CuteIPCService
{
    Q_OBJECT
public:
    using CuteIPCService::CuteIPCService;
    // Q_INVOKABLE lets the method be called by its name, which is how the client's call("echo")
    // reaches it.
    Q_INVOKABLE QByteArray echo(const QByteArray &payload) { return payload; }
};

// Echoes every frame back on the same socket.
class EchoServer : public QObject
{
    Q_OBJECT
public:
    // Has to run on the thread this object lives on, because the server is created as its child.
    // Servers therefore calls it through a blocking queued invocation.
    Q_INVOKABLE bool start(const QString &name)
    {
        m_server = new QLocalServer(this);
        connect(m_server, &QLocalServer::newConnection, this, [this] {
            QLocalSocket *socket = m_server->nextPendingConnection();
            // One reader per connection, kept between readyRead signals because a large frame may
            // arrive in several pieces. The disconnected handler deletes it together with the
            // socket.
            auto *reader = new CuteIPCFrameReader;
            connect(socket, &QLocalSocket::readyRead, socket, [socket, reader] {
                QByteArray payload;
                // One readyRead can cover several frames, so the loop goes on until the reader has
                // no further complete one.
                while (reader->readStep(socket, &payload) == CuteIPCFrameReader::FrameComplete)
                    CuteIPCFrameReader::writeFrame(socket, payload);
            });
            connect(socket, &QLocalSocket::disconnected, socket, [socket, reader] {
                delete reader;
                socket->deleteLater();
            });
        });
        return m_server->listen(name);
    }

private:
    QLocalServer *m_server = nullptr;
};

namespace {

struct Servers {
    QThread thread;
    BenchService *service = nullptr;
    EchoServer *echo = nullptr;
    // The first eight hex digits of a random UUID keep the names of simultaneous runs apart.
    // Members are initialised in declaration order, so this one must stay above echoName, which is
    // built from it.
    QString serviceName = QStringLiteral("bench-ipc-") + QUuid::createUuid().toString(QUuid::Id128).left(8);
    QString echoName = serviceName + QStringLiteral("-echo");

    Servers()
    {
        service = new BenchService;
        echo = new EchoServer;
        // Moved before the thread starts and before either object listens, so their sockets and
        // notifications belong to the server thread.
        service->moveToThread(&thread);
        echo->moveToThread(&thread);
        thread.start();
        bool listening = false;
        // Runs the lambda on the server thread and waits for it, which is why writing to a local
        // by reference works. The thread must already be running, or this call would block without
        // end.
        QMetaObject::invokeMethod(service, [&] { listening = service->listen(serviceName); }, Qt::BlockingQueuedConnection);
        bool echoing = false;
        QMetaObject::invokeMethod(echo, "start", Qt::BlockingQueuedConnection, Q_RETURN_ARG(bool, echoing),
                                  Q_ARG(QString, echoName));
        if (!listening || !echoing)
            qFatal("bench_ipc: servers did not start");
    }
    ~Servers()
    {
        // Both objects are deleted on the thread they live on, while its event loop still runs.
        // After quit() nothing would be left to carry out the blocking call.
        QMetaObject::invokeMethod(service, [this] { delete service; delete echo; }, Qt::BlockingQueuedConnection);
        thread.quit();
        thread.wait();
    }
};

Servers *servers = nullptr;

void reportLatency(benchmark::State &state, std::vector<double> &microseconds)
{
    if (microseconds.empty())
        return;
    std::sort(microseconds.begin(), microseconds.end());
    // Indexes into the sorted samples: with 1000 of them p50 is element 500 and p99 is element
    // 990; with a single sample both are element 0.
    state.counters["p50_us"] = microseconds[microseconds.size() / 2];
    state.counters["p99_us"] = microseconds[std::min(microseconds.size() - 1, microseconds.size() * 99 / 100)];
    state.counters["calls_per_s"] = benchmark::Counter(double(microseconds.size()), benchmark::Counter::kIsRate);
    // Times two because the payload travels out and back: a 4096 byte argument counts as 8192
    // bytes per call.
    state.SetBytesProcessed(int64_t(microseconds.size()) * state.range(0) * 2);
}

template <typename RoundTrip>
void measure(benchmark::State &state, RoundTrip roundTrip)
{
    std::vector<double> microseconds;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        // The callable does one complete exchange and returns false on failure, which ends the
        // run. Anything it sets up itself, such as a new socket, is part of the measured time.
        if (!roundTrip()) {
            state.SkipWithError("round trip failed");
            break;
        }
        microseconds.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    reportLatency(state, microseconds);
}

bool echoOver(QLocalSocket &socket, const QByteArray &payload)
{
    CuteIPCFrameReader reader;
    QByteArray reply;
    CuteIPCFrameReader::writeFrame(&socket, payload);
    // Reads before waiting, since the reply may already be in the socket's buffer. The benchmark
    // thread runs no event loop, so waitForReadyRead() also drives the socket. Its five seconds
    // apply to each wait, not to the whole reply.
    while (reader.readStep(&socket, &reply) != CuteIPCFrameReader::FrameComplete) {
        if (!socket.waitForReadyRead(5000))
            return false;
    }
    // Compares the length only, so checking 256 KiB of content does not add to the round trip.
    return reply.size() == payload.size();
}

void BM_CuteIPCCallWithReturn(benchmark::State &state)
{
    CuteIPCInterface client;
    if (!client.connectToServer(servers->serviceName)) {
        state.SkipWithError("connect failed");
        return;
    }
    const QByteArray payload(int(state.range(0)), 'x');
    measure(state, [&] {
        QByteArray reply;
        return client.call(QStringLiteral("echo"), Q_RETURN_ARG(QByteArray, reply), Q_ARG(QByteArray, payload))
                && reply.size() == payload.size();
    });
}

void BM_LocalSocketPingPong(benchmark::State &state)
{
    QLocalSocket socket;
    socket.connectToServer(servers->echoName);
    if (!socket.waitForConnected(5000)) {
        state.SkipWithError("connect failed");
        return;
    }
    const QByteArray payload(int(state.range(0)), 'x');
    measure(state, [&] { return echoOver(socket, payload); });
}

// The same ping-pong with a new socket per round trip, as every synchronous remote call opens one.
void BM_LocalSocketConnectAndPingPong(benchmark::State &state)
{
    const QByteArray payload(int(state.range(0)), 'x');
    measure(state, [&] {
        QLocalSocket socket;
        socket.connectToServer(servers->echoName);
        return socket.waitForConnected(5000) && echoOver(socket, payload);
    });
}

} // namespace

// Real time is needed because much of each call is spent waiting for the server thread, which this
// thread's CPU time would leave out.
BENCHMARK(BM_CuteIPCCallWithReturn)->Arg(16)->Arg(4096)->Arg(256 * 1024)->UseRealTime();
BENCHMARK(BM_LocalSocketPingPong)->Arg(16)->Arg(4096)->Arg(256 * 1024)->UseRealTime();
BENCHMARK(BM_LocalSocketConnectAndPingPong)->Arg(16)->Arg(4096)->Arg(256 * 1024)->UseRealTime();

int main(int argc, char **argv)
{
    // Set ahead of the application object, so debug output is already off when Qt's logging rules
    // are read.
    qputenv("QT_LOGGING_RULES", "*.debug=false");
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // Created after the argument check, so a mistyped option starts no server thread, and after
    // the application object, which the servers' event handling needs.
    Servers running;
    servers = &running;
    benchmark::RunSpecifiedBenchmarks();
    servers = nullptr;
    return 0;
}

#include "bench_ipc.moc"
