// Acknowledged round trips per second against the socket.io 2.5.1 server on loopback (TLS):
// "echo" emits with a chat-sized argument, 1 or 16 kept in flight (a new emit as each
// acknowledgement arrives); p50_us and p99_us are the emit-to-acknowledgement times.
#include "sio_client.h"
#include "sio_peer.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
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
    QString why;
    if (!sio_peers::harnessReady(&why)) {
        state.SkipWithError(why.toUtf8().constData());
        return;
    }
    sio_peers::NodePeer server;
    if (!server.start(QStringLiteral("sio2-server.js"), {})) {
        state.SkipWithError("the socket.io 2.5.1 server did not start");
        return;
    }
    sio::client client;
    std::mutex mutex;
    std::condition_variable changed;
    bool open = false;
    client.set_socket_open_listener([&](const std::string &) {
        std::lock_guard<std::mutex> lock(mutex);
        open = true;
        changed.notify_all();
    });
    client.connect(server.url());
    {
        std::unique_lock<std::mutex> lock(mutex);
        if (!changed.wait_for(lock, std::chrono::seconds(10), [&] { return open; })) {
            state.SkipWithError("no connection");
            return;
        }
    }
    const sio::message::list args(chatArgument());
    const uint64_t inFlight = static_cast<uint64_t>(state.range(0));
    using Clock = std::chrono::steady_clock;
    uint64_t acked = 0;
    uint64_t sent = 0;
    std::vector<double> microseconds;  // under mutex
    auto emitOne = [&] {
        const Clock::time_point start = Clock::now();
        ++sent;
        client.socket()->emit("echo", args, [&, start](const sio::message::list &) {
            const double us = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
            std::lock_guard<std::mutex> lock(mutex);
            microseconds.push_back(us);
            ++acked;
            changed.notify_all();
        });
    };
    // Each iteration waits for one acknowledgement and sends the next emit, keeping inFlight out.
    for (uint64_t i = 0; i + 1 < inFlight; ++i)
        emitOne();
    for (auto _ : state) {
        emitOne();
        const uint64_t want = sent - inFlight + 1;
        std::unique_lock<std::mutex> lock(mutex);
        if (!changed.wait_for(lock, std::chrono::seconds(5), [&] { return acked >= want; })) {
            state.SkipWithError("acknowledgement lost");
            break;
        }
    }
    {
        // The last ones out are waited for, so none calls back into a finished run.
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait_for(lock, std::chrono::seconds(5), [&] { return acked >= sent; });
        std::sort(microseconds.begin(), microseconds.end());
        if (!microseconds.empty()) {
            state.counters["p50_us"] = microseconds[microseconds.size() / 2];
            state.counters["p99_us"] = microseconds[std::min(microseconds.size() - 1, microseconds.size() * 99 / 100)];
        }
    }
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
