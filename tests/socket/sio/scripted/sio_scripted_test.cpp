// The client against servers that misbehave: a scripted engine.io server for frames a real
// server never sends, and the socket.io 4.8 server, which speaks another protocol revision.
#include "sio_client_fixture.h"

#include <QStringList>

#include <future>
#include <mutex>
#include <thread>

using sio::message;

namespace {

constexpr int waitMs = 10000;

std::mutex logMutex;
QStringList logLines;
QtMessageHandler previousHandler = nullptr;

void captureLog(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    {
        std::lock_guard<std::mutex> lock(logMutex);
        logLines << text;
    }
    if (previousHandler)
        previousHandler(type, context, text);
}

bool logContains(const QString &needle)
{
    std::lock_guard<std::mutex> lock(logMutex);
    for (const QString &line : logLines)
        if (line.contains(needle))
            return true;
    return false;
}

class ScriptedServer : public ::testing::Test
{
protected:
    void SetUp() override
    {
        {
            std::lock_guard<std::mutex> lock(logMutex);
            logLines.clear();
        }
        previousHandler = qInstallMessageHandler(captureLog);
    }
    void TearDown() override { qInstallMessageHandler(previousHandler); }

    void startScenario(const char *scenario)
    {
        REQUIRE_HARNESS();
        ASSERT_TRUE(server.start(QStringLiteral("scripted-server.js"), {QStringLiteral("--scenario=") + scenario}));
    }
    // Starts the scenario and connects the client with a short reconnect delay.
    void connectTo(const char *scenario, RecordedClient &c)
    {
        startScenario(scenario);
        c.client->set_reconnect_delay(100);
        c.client->connect(server.url());
    }

    sio_peers::NodePeer server;
};

TEST_F(ScriptedServer, HandshakeWithoutSidClosesWithPolicyViolationAndRetriesAtFirstDelay)
{
    RecordedClient c;
    c.client->set_reconnect_attempts(5);
    connectTo("nosid", c);
    ASSERT_TRUE(server.waitForMember(QStringLiteral("closed"), QStringLiteral("code"), 1008, waitMs));
    // Each try reaches the WebSocket open, so the count starts again: always the first delay.
    ASSERT_TRUE(c.rec.waitForCount("reconnect 0 100", 3, waitMs));
    EXPECT_EQ(c.rec.count("reconnect 1"), 0u);
    EXPECT_EQ(c.rec.count("sid"), 0u);
    EXPECT_EQ(c.rec.count("socket open"), 0u);
    EXPECT_TRUE(c.client->get_sessionid().empty());
}

TEST_F(ScriptedServer, OddPingValuesFallBackToDefaults)
{
    startScenario("oddping");
    RecordedClient c;
    c.client->connect(server.url());
    ASSERT_TRUE(c.rec.waitFor("socket open /", waitMs));
    EXPECT_EQ(c.client->get_sessionid(), "s1");
    EXPECT_TRUE(logContains(QStringLiteral("ping interval: 25000 ,ping timeout 60000")));
}

TEST_F(ScriptedServer, RequestsSentRightBeforeCloseLeaveAheadOfIt)
{
    RecordedClient c;
    connectTo("oddping", c);
    ASSERT_TRUE(c.rec.waitFor("socket open /", waitMs));
    c.client->socket()->emit("last", message::list(sio::int_message::create(1)));
    c.client.reset();
    ASSERT_TRUE(server.waitFor(QStringLiteral("closed"), waitMs));
    QStringList frames;
    for (const QJsonObject &r : server.reports())
        if (r.value(QStringLiteral("event")).toString() == QStringLiteral("frame"))
            frames << r.value(QStringLiteral("text")).toString();
    frames.removeAll(QStringLiteral("2"));
    EXPECT_EQ(frames, (QStringList{QStringLiteral("42[\"last\",1]"), QStringLiteral("41")}));
}

// Between the loss of a connection and its end, the connection refuses frames: they are kept
// and leave, once and in order, on the next connection.
TEST_F(ScriptedServer, EmitsRefusedByAClosingConnectionLeaveOnTheNextOne)
{
    RecordedClient c;
    connectTo("halfclose", c);
    ASSERT_TRUE(c.rec.waitFor("socket open /", waitMs));
    ASSERT_TRUE(server.waitFor(QStringLiteral("half-closed"), waitMs));
    // The close frame has been read: the connection is closing but not yet over.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ASSERT_EQ(c.rec.count("reconnect"), 0u);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(c.client->socket()->emit("kept", message::list(sio::int_message::create(i))));
    ASSERT_TRUE(c.rec.waitFor("reconnect 0 100", waitMs));
    ASSERT_TRUE(c.rec.waitForCount("socket open /", 2, waitMs));
    ASSERT_TRUE(server.waitForMember(QStringLiteral("frame"), QStringLiteral("text"), QStringLiteral("42[\"kept\",2]"), waitMs));
    QStringList kept;
    for (const QJsonObject &r : server.reports()) {
        const QString text = r.value(QStringLiteral("text")).toString();
        if (r.value(QStringLiteral("event")).toString() == QStringLiteral("frame") && text.startsWith(QLatin1String("42[\"kept\"")))
            kept << QStringLiteral("%1:%2").arg(r.value(QStringLiteral("session")).toInt()).arg(text);
    }
    EXPECT_EQ(kept, (QStringList{QStringLiteral("2:42[\"kept\",0]"), QStringLiteral("2:42[\"kept\",1]"),
                                 QStringLiteral("2:42[\"kept\",2]")}));
}

TEST_F(ScriptedServer, SilentServerGetsPingsThenAPongTimeoutClose)
{
    RecordedClient c;
    connectTo("silence", c);
    ASSERT_TRUE(c.rec.waitFor("socket open /", waitMs));
    ASSERT_TRUE(server.waitForMember(QStringLiteral("frame"), QStringLiteral("text"), QStringLiteral("2"), waitMs));
    ASSERT_TRUE(server.waitForMember(QStringLiteral("closed"), QStringLiteral("code"), 1008, waitMs));
    ASSERT_TRUE(c.rec.waitFor("reconnect 0 100", waitMs));
    ASSERT_TRUE(c.rec.waitForCount("socket open /", 2, waitMs));
    EXPECT_TRUE(logContains(QStringLiteral("Pong timeout")));
}

TEST_F(ScriptedServer, ClosePacketLeavesTheCloseToTheServerAndIsADrop)
{
    RecordedClient c;
    connectTo("closepacket", c);
    // The client did not close first: the server's own 1000 is what ended the connection.
    QJsonObject closed;
    ASSERT_TRUE(server.waitFor(QStringLiteral("closed"), waitMs, &closed));
    EXPECT_EQ(closed.value(QStringLiteral("code")).toInt(), 1000);
    // Not asked for by the client, so a drop: it reconnects, as the JavaScript client does.
    ASSERT_TRUE(c.rec.waitFor("reconnect 0 100", waitMs));
    ASSERT_TRUE(server.waitForCount(QStringLiteral("session"), 2, waitMs));
    EXPECT_EQ(c.rec.count("close"), 0u);
}

// A binary acknowledgement whose placeholder names no attachment reaches its callback, the empty
// element left out of the list (previously the packet was dropped and the callback never ran).
TEST_F(ScriptedServer, BinaryAckWithAPlaceholderNamingNoAttachmentReachesItsCallback)
{
    RecordedClient c;
    connectTo("binaryack", c);
    ASSERT_TRUE(c.rec.waitFor("socket open /", waitMs));
    std::promise<std::string> answered;
    auto answer = answered.get_future();
    c.client->socket()->emit("ask", message::list(), [&answered](const message::list &results) {
        std::string text;
        for (const message::ptr &m : results.get_vector()) {
            if (m && m->get_kind() == message::kind_binary)
                text += "bin:" + std::to_string(m->get_binary()->size()) + " ";
            else if (m && m->get_kind() == message::kind_string)
                text += m->get_string() + " ";
            else
                text += "? ";
        }
        answered.set_value(text);
    });
    ASSERT_EQ(answer.wait_for(std::chrono::milliseconds(waitMs)), std::future_status::ready);
    EXPECT_EQ(answer.get(), "bin:3 ok ");
    EXPECT_FALSE(logContains(QStringLiteral("malformed")));
}

TEST_F(ScriptedServer, MalformedFramesAreDroppedAndTheSessionGoesOn)
{
    startScenario("malformed");
    RecordedClient c;
    auto *rec = &c.rec;
    const auto record = [rec](sio::event &e) {
        std::string entry = "event " + e.get_name();
        for (const message::ptr &m : e.get_messages().get_vector())
            entry += m && m->get_kind() == message::kind_binary ? " bin:" + std::to_string(m->get_binary()->size()) : " arg";
        rec->add(entry);
    };
    for (const char *name : {"ev", "bin", "bin2", "bin3", "done", "x"})
        c.client->socket()->on(name, sio::socket::event_listener(record));
    c.client->connect(server.url());
    ASSERT_TRUE(c.rec.waitFor("event done", waitMs));
    EXPECT_TRUE(c.client->opened());
    EXPECT_EQ(c.rec.count("reconnect"), 0u);
    EXPECT_EQ(c.rec.count("close"), 0u);
    // The placeholder without attachment reads as absent; the replaced binary header never
    // delivers; the last binary event gets its own attachment.
    EXPECT_EQ(c.rec.count("event ev"), 2u);
    EXPECT_EQ(c.rec.count("event bin "), 0u);
    EXPECT_EQ(c.rec.count("event bin2 bin:3"), 1u);
    EXPECT_EQ(c.rec.count("event bin3 bin:3"), 1u);
    EXPECT_TRUE(logContains(QStringLiteral("malformed")));
    // Still a working session: the scripted server sees the client's frames.
    c.client->socket()->emit("after");
    ASSERT_TRUE(server.waitForMember(QStringLiteral("frame"), QStringLiteral("text"), QStringLiteral("42[\"after\"]"), waitMs));
}

TEST(Sio4Server, NamespaceNeverOpensAndTheClientGivesUpWithoutHanging)
{
    REQUIRE_HARNESS();
    sio_peers::NodePeer server;
    ASSERT_TRUE(server.start(QStringLiteral("sio4-server.js"), {}));
    RecordedClient c;
    c.client->set_reconnect_attempts(0);
    auto acked = std::make_shared<std::atomic<bool>>(false);
    c.client->socket()->emit("echo", message::list(sio::int_message::create(1)), [acked](const message::list &) { *acked = true; });
    c.client->connect(server.url());
    // The engine.io session opens, but no connect packet for "/" ever comes back ...
    ASSERT_TRUE(c.rec.waitFor("open", waitMs));
    ASSERT_TRUE(server.waitFor(QStringLiteral("engine-connection"), waitMs));
    // ... and the server ends the session with a close frame without code: a drop, and with no
    // attempts allowed the client gives up at once.
    ASSERT_TRUE(c.rec.waitFor("close", waitMs));
    ASSERT_TRUE(server.waitFor(QStringLiteral("engine-close"), waitMs));
    EXPECT_EQ(c.rec.count("socket open"), 0u);
    EXPECT_FALSE(*acked);
    EXPECT_FALSE(c.client->opened());
    const auto entries = c.rec.entries();
    std::string all;
    for (const auto &e : entries)
        all += e + "|";
    EXPECT_EQ(c.rec.count("close 1"), 1u) << all;
    EXPECT_EQ(c.rec.count("socket close /"), 1u) << all;
    EXPECT_EQ(c.rec.count("reconnect"), 0u) << all;
    for (const QJsonObject &r : server.reports())
        EXPECT_NE(r.value(QStringLiteral("event")).toString(), QStringLiteral("connection"));
}

} // namespace
