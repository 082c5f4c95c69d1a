// The client against hostile peers on 127.0.0.1: a frame far beyond the size cap, and a TLS
// server that never answers the WebSocket upgrade.
#include "sio_client_fixture.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace {

constexpr int waitMs = 15000;

std::atomic<bool> sawTooBig{false};

TEST(HostilePeer, HundredMegabyteFrameIsRefusedAtItsHeaderAndTheClientReconnects)
{
    REQUIRE_HARNESS();
    sio_peers::NodePeer server;
    ASSERT_TRUE(server.start(QStringLiteral("scripted-server.js"), {QStringLiteral("--scenario=bigframe")}));
    RecordedClient c;
    auto *rec = &c.rec;
    c.client->socket()->on("big", sio::socket::event_listener([rec](sio::event &) { rec->add("event big"); }));
    c.client->socket()->on("small", sio::socket::event_listener([rec](sio::event &) { rec->add("event small"); }));
    c.client->set_reconnect_delay(100);
    sawTooBig = false;
    const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &text) {
        if (text.contains(QLatin1String("on_close code= 1009")))
            sawTooBig = true;
    });
    const long peakBefore = sio_peers::peakResidentKb();
    ASSERT_GT(peakBefore, 0);
    c.client->connect(server.url());
    // The client ends the connection with "message too big" (1009), which is a drop: it
    // reconnects, and the next session works.
    ASSERT_TRUE(c.rec.waitFor("reconnect 0 100", waitMs));
    EXPECT_TRUE(sawTooBig);
    ASSERT_TRUE(c.rec.waitFor("event small", waitMs));
    EXPECT_EQ(c.rec.count("event big"), 0u);
    EXPECT_EQ(c.rec.count("close"), 0u);
    // The frame was never held: the peak memory of this process grew by far less than it.
    EXPECT_LT(sio_peers::peakResidentKb() - peakBefore, 40 * 1024);
    c.client.reset();
    qInstallMessageHandler(previous);
}

TEST(HostilePeer, ServerThatNeverAnswersTheUpgradeTimesOutThenBacksOff)
{
    REQUIRE_HARNESS();
    sio_peers::NodePeer server;
    ASSERT_TRUE(server.start(QStringLiteral("silent-tls-server.js"), {}));
    RecordedClient c;
    c.client->set_reconnect_delay(200);
    const auto started = std::chrono::steady_clock::now();
    c.client->connect(server.url());
    // The upgrade request is sent, and nothing comes back.
    ASSERT_TRUE(server.waitFor(QStringLiteral("request"), waitMs));
    ASSERT_TRUE(c.rec.waitFor("reconnect 0 200", waitMs));
    const auto timedOut = std::chrono::steady_clock::now() - started;
    EXPECT_GE(timedOut, std::chrono::milliseconds(4500));
    EXPECT_LT(timedOut, std::chrono::milliseconds(9000));
    // After the delay, a second try reaches the server.
    ASSERT_TRUE(server.waitForMember(QStringLiteral("accepted"), QStringLiteral("count"), 2, waitMs));
    EXPECT_EQ(c.rec.count("open"), 0u);
    EXPECT_FALSE(c.client->opened());
    // Closing while the second try waits ends it at once, as asked.
    const auto closing = std::chrono::steady_clock::now();
    c.client->sync_close();
    ASSERT_TRUE(c.rec.waitFor("close 0", waitMs));
    EXPECT_LT(std::chrono::steady_clock::now() - closing, std::chrono::milliseconds(2000));
    EXPECT_EQ(c.rec.count("close 0"), 1u);
}

} // namespace
