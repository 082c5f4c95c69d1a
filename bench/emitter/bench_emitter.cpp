// Add-to-send latency of the whiteboard forward emitter under a steady stroke load: a producer
// adds messages at a fixed rate, the forwarder stamps when each one reaches it.
// BM_EmitterThroughSocketIO forwards each message through the real socket.io client to the local
// socket.io 2.5.1 test server (TLS, loopback) as an "echo" emit, and stamps when the server's
// acknowledgement comes back: add to acknowledged, a whole round trip.
#include "CSocketForwardEmitter.h"
#include "sio_echo_session.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// A typical stroke point batch as a page sends it.
const char* const kStrokeBatch = "[{\"type\":\"stroke\",\"points\":[[101.5,220.25,0.5],[102.0,221.0,0.52],"
                                 "[103.25,222.5,0.55]],\"color\":\"#ff3300\",\"width\":3}]";

// Sorts the caller's vector in place, because the maximum is simply its last element afterwards.
// With no samples it sets no latency counters at all.
void reportLatencies(benchmark::State& state, std::vector<double>& latenciesUs)
{
    if (latenciesUs.empty())
        return;
    std::sort(latenciesUs.begin(), latenciesUs.end());
    state.counters["median_us"] = sio_peers::percentile(latenciesUs, 0.5);
    state.counters["p99_us"] = sio_peers::percentile(latenciesUs, 0.99);
    state.counters["max_us"] = latenciesUs.back();
}

void BM_EmitterAddToSendLatency(benchmark::State& state)
{
    const int ratePerSecond = static_cast<int>(state.range(0));
    const int messages = static_cast<int>(state.range(1));
    // Whole nanoseconds, rounded down: 5000 per second gives 200000 ns and 3000 gives 333333 ns.
    // The rate is a divisor, so a registered rate of zero is not allowed.
    const auto spacing = std::chrono::nanoseconds(1000000000LL / ratePerSecond);
    const QString data = QString::fromUtf8(kStrokeBatch);
    std::vector<double> latenciesUs;
    state.counters["msgs_per_s"] = ratePerSecond;
    for (auto _ : state) {
        // Both arrays are indexed by message number. That number travels through the emitter as
        // the uuid string, so each send stamp finds its add stamp whatever the order of delivery.
        std::vector<Clock::time_point> added(messages);
        std::vector<Clock::time_point> sent(messages);
        std::atomic<int> received{0};
        CSocketForwardEmitter emitter;
        emitter.setForwarder([&](const QString&, const QString&, const QString& uuid) {
            // The stamp is written before the release increment, and the wait loop below loads the
            // counter with acquire. Once that loop sees the full count, the stamps are visible to
            // this thread without a lock.
            sent[uuid.toInt()] = Clock::now();
            received.fetch_add(1, std::memory_order_release);
        });
        emitter.start();
        const auto begin = Clock::now();
        for (int i = 0; i < messages; ++i) {
            // Sleeping until an absolute time keeps one late wake-up from shifting the messages
            // after it: at 200000 ns spacing, message 10 is due 2 ms after begin. When the loop is
            // behind, the call returns at once and the backlog goes out as a burst.
            std::this_thread::sleep_until(begin + spacing * i);
            // Taken before add(), so the cost of handing the message over counts as latency.
            added[i] = Clock::now();
            emitter.add(QStringLiteral("whiteboard_data"), data, QString::number(i));
        }
        // The emitter is stopped only after every message has come through; otherwise some send
        // stamps would still hold their default value. The poll interval delays the end of the
        // iteration but not the stamps.
        while (received.load(std::memory_order_acquire) < messages)
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        emitter.stop();
        for (int i = 0; i < messages; ++i)
            latenciesUs.push_back(std::chrono::duration<double, std::micro>(sent[i] - added[i]).count());
    }
    reportLatencies(state, latenciesUs);
}

void BM_EmitterThroughSocketIO(benchmark::State& state)
{
    const int ratePerSecond = static_cast<int>(state.range(0));
    const int messages = static_cast<int>(state.range(1));
    const auto spacing = std::chrono::nanoseconds(1000000000LL / ratePerSecond);
    // Opened once, ahead of the timing loop, so that setting up the connection is part of neither
    // the latencies nor the iteration time.
    sio_peers::EchoSession session;
    const QString why = session.open();
    if (!why.isEmpty()) {
        state.SkipWithError(why.toUtf8().constData());
        return;
    }
    const QString data = QString::fromUtf8(kStrokeBatch);
    std::vector<double> latenciesUs;
    state.counters["msgs_per_s"] = ratePerSecond;
    for (auto _ : state) {
        std::vector<Clock::time_point> added(messages);
        std::vector<Clock::time_point> acked(messages);
        int received = 0;  // under the session's lock
        CSocketForwardEmitter emitter;
        emitter.setForwarder([&](const QString&, const QString& text, const QString& uuid) {
            // Parsed here and captured by value below, because the acknowledgement arrives after
            // this forwarder call has returned and its arguments are gone.
            const int index = uuid.toInt();
            session.emitEcho(sio::message::list(sio::string_message::create(text.toStdString())),
                             [&, index](Clock::time_point now) {
                                 acked[index] = now;
                                 ++received;
                             });
        });
        emitter.start();
        const auto begin = Clock::now();
        for (int i = 0; i < messages; ++i) {
            std::this_thread::sleep_until(begin + spacing * i);
            added[i] = Clock::now();
            emitter.add(QStringLiteral("whiteboard_data"), data, QString::number(i));
        }
        // The predicate reads a plain int that the acknowledgement callbacks increment, so it
        // relies on the session's lock. If even one acknowledgement is missing after ten seconds,
        // the run ends as an error without latency counters.
        if (!session.waitFor(std::chrono::seconds(10), [&] { return received >= messages; })) {
            emitter.stop();
            state.SkipWithError("acknowledgements lost");
            return;
        }
        emitter.stop();
        for (int i = 0; i < messages; ++i)
            latenciesUs.push_back(std::chrono::duration<double, std::micro>(acked[i] - added[i]).count());
    }
    reportLatencies(state, latenciesUs);
}

} // namespace

// The second argument is twice the first, so every run lasts about two seconds. One iteration is a
// whole run, which makes its time mostly pacing; the latency counters carry the result.
BENCHMARK(BM_EmitterAddToSendLatency)
    ->Args({1000, 2000})
    ->Args({3000, 6000})
    ->Args({5000, 10000})
    ->Args({6000, 12000})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

BENCHMARK(BM_EmitterThroughSocketIO)
    ->Args({5000, 10000})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

namespace {
void quiet(QtMsgType, const QMessageLogContext&, const QString&) {}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Every emit writes a request line and every acknowledgement a receive line: not what is measured.
    qInstallMessageHandler(quiet);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
