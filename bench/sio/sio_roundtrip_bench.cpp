// Acknowledged round trips per second against the socket.io 2.5.1 server on loopback (TLS):
// each iteration emits "echo" with a chat-sized argument and waits for its acknowledgement.
#include "sio_client.h"
#include "sio_peer.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <condition_variable>
#include <cstdio>
#include <mutex>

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
    uint64_t acked = 0;
    for (auto _ : state) {
        const uint64_t want = acked + 1;
        client.socket()->emit("echo", args, [&](const sio::message::list &) {
            std::lock_guard<std::mutex> lock(mutex);
            ++acked;
            changed.notify_all();
        });
        std::unique_lock<std::mutex> lock(mutex);
        if (!changed.wait_for(lock, std::chrono::seconds(5), [&] { return acked >= want; })) {
            state.SkipWithError("acknowledgement lost");
            break;
        }
    }
    state.SetItemsProcessed(static_cast<int64_t>(acked));
}

BENCHMARK(AckRoundTrip)->UseRealTime()->MinTime(3.0);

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
