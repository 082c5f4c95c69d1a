// Acknowledged round trips per second against the socket.io 2.5.1 server on loopback (TLS):
// "echo" emits with a chat-sized argument, 1 or 16 kept in flight (a new emit as each
// acknowledgement arrives); p50_us and p99_us are the emit-to-acknowledgement times.
#include "sio_echo_session.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <algorithm>
#include <chrono>
#include <vector>

namespace {

void quiet(QtMsgType, const QMessageLogContext &, const QString &) {}

sio::message::ptr chatArgument()
{
    sio::message::ptr o = sio::object_message::create();
    o->get_map()["userId"] = sio::string_message::create("1234567890");
    o->get_map()["name"] = sio::string_message::create("Student Name");
    o->get_map()["content"] = sio::string_message::create("Teacher, I have a question about page 3");
    o->get_map()["time"] = sio::int_message::create(1700000000123LL);
    o->get_map()["seq"] = sio::int_message::create(42);
    return o;
}

void AckRoundTrip(benchmark::State &state)
{
    sio_peers::EchoSession session;
    const QString why = session.open();
    if (!why.isEmpty()) {
        state.SkipWithError(why.toUtf8().constData());
        return;
    }
    const sio::message::list args(chatArgument());
    const uint64_t inFlight = static_cast<uint64_t>(state.range(0));
    using Clock = sio_peers::EchoSession::Clock;
    uint64_t acked = 0;                // under the session's lock
    uint64_t sent = 0;
    std::vector<double> microseconds;  // under the session's lock
    auto emitOne = [&] {
        const Clock::time_point start = Clock::now();
        ++sent;
        session.emitEcho(args, [&, start](Clock::time_point now) {
            microseconds.push_back(std::chrono::duration<double, std::micro>(now - start).count());
            ++acked;
        });
    };
    // Each iteration waits for one acknowledgement and sends the next emit, keeping inFlight out.
    for (uint64_t i = 0; i + 1 < inFlight; ++i)
        emitOne();
    for (auto _ : state) {
        emitOne();
        const uint64_t want = sent - inFlight + 1;
        if (!session.waitFor(std::chrono::seconds(5), [&] { return acked >= want; })) {
            state.SkipWithError("acknowledgement lost");
            break;
        }
    }
    // The last ones out are waited for, so none calls back into a finished run.
    session.waitFor(std::chrono::seconds(5), [&] { return acked >= sent; });
    session.locked([&] {
        std::sort(microseconds.begin(), microseconds.end());
        if (!microseconds.empty()) {
            state.counters["p50_us"] = sio_peers::percentile(microseconds, 0.5);
            state.counters["p99_us"] = sio_peers::percentile(microseconds, 0.99);
        }
    });
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}

BENCHMARK(AckRoundTrip)->ArgName("in_flight")->Arg(1)->Arg(16)->UseRealTime()->MinTime(3.0);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Every emit writes a request line and every ack a receive line: not what is measured.
    qInstallMessageHandler(quiet);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
