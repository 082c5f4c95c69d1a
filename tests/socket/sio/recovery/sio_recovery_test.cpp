// The client against the real socket.io 2.5.1 server when the server ends things: closes the
// client did not ask for (server shut down, process gone, server-side ping time-out), one
// namespace kicked, left or refused, emits on an ended namespace, withdrawing a queued emit, and
// sync_close().
#include "sio_client_fixture.h"
#include "sio_json.h"

#include <QStringList>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

using sio::message;

namespace {

constexpr int waitMs = 10000;

// The acknowledgement of an echo on the socket, or "none" when none came in time.
std::string echo(const std::shared_ptr<sio::socket> &socket, const std::string &text, int timeoutMs = waitMs)
{
    auto promise = std::make_shared<std::promise<std::string>>();
    auto future = promise->get_future();
    socket->emit("echo", message::list(sio::string_message::create(text)),
                 [promise](const message::list &result) { promise->set_value(json(result)); });
    if (future.wait_for(std::chrono::milliseconds(timeoutMs)) != std::future_status::ready)
        return "none";
    return future.get();
}

#if defined(__SANITIZE_ADDRESS__) || defined(YQ_ASAN_RUNTIME)
constexpr long memorySlackKb = 96 * 1024;  // the sanitizer's quarantine holds freed memory
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr long memorySlackKb = 96 * 1024;
#else
constexpr long memorySlackKb = 12 * 1024;
#endif
#else
constexpr long memorySlackKb = 12 * 1024;
#endif

struct CloseKind
{
    const char *name;
    const char *command;  // to the server; "stop" ends the process without a word
    bool restart;
};

void PrintTo(const CloseKind &k, std::ostream *os) { *os << k.name; }

class ServerSideClose : public ::testing::TestWithParam<CloseKind>
{
};

// A close the client did not ask for is a drop: the client is back after each one, and twenty
// in a row leave no thread and no memory behind.
TEST_P(ServerSideClose, ReconnectsEveryTimeWithThreadsAndMemoryFlat)
{
    REQUIRE_HARNESS();
    const CloseKind kind = GetParam();
    // Short pings make a deaf server quick to find; a pong 150 ms late is common on a loaded
    // machine and would drop a connection the test counts as up.
    const QStringList pings{QStringLiteral("--pingInterval=150"), QStringLiteral("--pingTimeout=1000")};
    sio_peers::NodePeer server;
    ASSERT_TRUE(server.start(QStringLiteral("sio2-server.js"), pings));
    const QString port = QStringLiteral("--port=%1").arg(server.port());
    const std::string url = server.url();

    RecordedClient c;
    c.client->set_reconnect_delay(50);
    c.client->set_reconnect_delay_max(200);
    c.client->connect(url);
    ASSERT_TRUE(c.rec.waitFor("socket open /", waitMs));

    constexpr int rounds = 20;
    long threadsBefore = -1;
    long memoryBefore = -1;
    for (int round = 1; round <= rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const std::string sidBefore = c.client->get_sessionid();
        if (std::string(kind.command) == "stop") {
            server.stop();
        } else {
            server.command(QString::fromLatin1(kind.command));
            if (kind.restart)
                ASSERT_TRUE(server.waitForExit(waitMs));
        }
        if (kind.restart) {
            // The client is cut off; it retries until the server is back on the same port.
            ASSERT_TRUE(c.rec.waitForCount("reconnect ", static_cast<size_t>(round), waitMs));
            ASSERT_TRUE(server.start(QStringLiteral("sio2-server.js"), QStringList(pings) << port));
        }
        ASSERT_TRUE(c.rec.waitForCount("socket open /", static_cast<size_t>(round) + 1, waitMs));
        EXPECT_NE(c.client->get_sessionid(), sidBefore);
        ASSERT_EQ(echo(c.client->socket(), "round"), "[\"round\"]");
        if (round == 3) {
            threadsBefore = sio_peers::threadCount();
            memoryBefore = sio_peers::residentKb();
        }
    }
    EXPECT_EQ(c.rec.count("close"), 0u);
    EXPECT_EQ(c.rec.count("fail"), 0u);
    EXPECT_TRUE(c.client->opened());
    EXPECT_EQ(sio_peers::threadCount(), threadsBefore);
    EXPECT_LT(sio_peers::residentKb() - memoryBefore, memorySlackKb);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, ServerSideClose,
    ::testing::Values(CloseKind{"gracefulShutdown", "shutdown", true},
                      CloseKind{"processStops", "stop", true},
                      CloseKind{"serverPingTimeout", "deaf", false}),
    [](const ::testing::TestParamInfo<CloseKind> &info) { return info.param.name; });

class Namespaces : public ::testing::Test
{
protected:
    void SetUp() override
    {
        REQUIRE_HARNESS();
        ASSERT_TRUE(server.start(QStringLiteral("sio2-server.js"), {}));
        c.client->set_reconnect_delay(100);
        c.client->connect(server.url());
        ASSERT_TRUE(c.rec.waitFor("socket open /", waitMs));
        chat = c.client->socket("/chat");
        ASSERT_TRUE(c.rec.waitFor("socket open /chat", waitMs));
    }

    // "/" still works on the same connection, and nothing was closed or retried.
    void expectRootGoesOn(const std::string &sid)
    {
        EXPECT_EQ(echo(c.client->socket(), "still"), "[\"still\"]");
        EXPECT_TRUE(c.client->opened());
        EXPECT_TRUE(c.client->socket()->isConnected());
        EXPECT_EQ(c.client->get_sessionid(), sid);
        EXPECT_EQ(c.rec.count("close"), 0u);
        EXPECT_EQ(c.rec.count("reconnect"), 0u);
        size_t rootClosed = 0;
        for (const std::string &e : c.rec.entries())
            rootClosed += e == "socket close /";
        EXPECT_EQ(rootClosed, 0u);
    }

    // Brings the server up again after "down" and returns, once "/chat" reconnected, what it
    // recorded ("none" when it did not come to that).
    std::string recordedOnceBackUp()
    {
        server.command(QStringLiteral("up"));
        if (!c.rec.waitForCount("socket open /chat", 2, waitMs))
            return "none";
        auto promise = std::make_shared<std::promise<std::string>>();
        c.client->socket()->emit("report", message::list(), [promise](const message::list &r) { promise->set_value(json(r)); });
        auto future = promise->get_future();
        if (future.wait_for(std::chrono::milliseconds(waitMs)) != std::future_status::ready)
            return "none";
        return future.get();
    }

    sio_peers::NodePeer server;
    RecordedClient c;
    std::shared_ptr<sio::socket> chat;
};

TEST_F(Namespaces, ServerKickOfOneNamespaceEndsItAlone)
{
    const std::string sid = c.client->get_sessionid();
    chat->emit("leave");
    ASSERT_TRUE(c.rec.waitFor("socket close /chat", waitMs));
    EXPECT_FALSE(chat->isConnected());
    expectRootGoesOn(sid);
    // The namespace can be joined again.
    const auto again = c.client->socket("/chat");
    EXPECT_NE(again.get(), chat.get());
    ASSERT_TRUE(c.rec.waitForCount("socket open /chat", 2, waitMs));
    EXPECT_EQ(echo(again, "back"), "[\"back\"]");
}

TEST_F(Namespaces, OwnerCloseOfOneNamespaceEndsItAloneOnceItsWaitRunsOut)
{
    const std::string sid = c.client->get_sessionid();
    // The 2.x server does not confirm a client's leave: the close wait runs out.
    chat->close();
    ASSERT_TRUE(server.waitForMember(QStringLiteral("disconnect"), QStringLiteral("nsp"), QStringLiteral("/chat"), waitMs));
    ASSERT_TRUE(c.rec.waitFor("socket close /chat", waitMs));
    expectRootGoesOn(sid);
}

TEST_F(Namespaces, RefusedNamespaceEndsAtOnceAndAloneWithItsError)
{
    const std::string sid = c.client->get_sessionid();
    auto error = std::make_shared<std::promise<std::string>>();
    const auto refused = c.client->socket("/refused");
    refused->on_error([error](const message::ptr &m) {
        QString out;
        get_json_str(out, m);
        error->set_value(out.toStdString());
    });
    const auto started = std::chrono::steady_clock::now();
    ASSERT_TRUE(c.rec.waitFor("socket close /refused", waitMs));
    // Long before the 20 s connect wait would have run out.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
    auto future = error->get_future();
    ASSERT_EQ(future.wait_for(std::chrono::milliseconds(100)), std::future_status::ready);
    EXPECT_EQ(future.get(), "\"not for you\"");
    EXPECT_EQ(c.rec.count("socket open /refused"), 0u);
    expectRootGoesOn(sid);
    EXPECT_EQ(echo(chat, "chat too"), "[\"chat too\"]");
}

TEST_F(Namespaces, EmitOnAnEndedNamespaceIsRefusedAndItsCallbackReleased)
{
    chat->emit("leave");
    ASSERT_TRUE(c.rec.waitFor("socket close /chat", waitMs));
    auto token = std::make_shared<int>(0);
    std::weak_ptr<int> watch = token;
    EXPECT_FALSE(chat->emit("echo", message::list(), [token](const message::list &) { ++*token; }));
    EXPECT_EQ(chat->emitWithId("echo", message::list(), [token](const message::list &, int) { ++*token; }), -1);
    token.reset();
    EXPECT_TRUE(watch.expired());
    // A live namespace still takes emits.
    EXPECT_TRUE(c.client->socket()->emit("record", message::list(sio::int_message::create(1))));
}

TEST_F(Namespaces, EmitsWhileTheConnectionIsDownLeaveOnceInOrderAfterTheReconnect)
{
    server.command(QStringLiteral("down"));
    ASSERT_TRUE(c.rec.waitFor("reconnect 0", waitMs));
    for (int i = 0; i < 20; ++i)
        EXPECT_TRUE(chat->emit("record", message::list(sio::int_message::create(i))));
    EXPECT_EQ(recordedOnceBackUp(), "[[0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19]]");
}

TEST_F(Namespaces, AWithdrawnEmitNeverLeavesAndAWrittenOneStays)
{
    // Written (the echo behind it was answered): withdrawing changes nothing.
    const int written = chat->emitWithId("record", message::list(sio::int_message::create(1)), [](const message::list &, int) {});
    ASSERT_GE(written, 0);
    ASSERT_EQ(echo(chat, "behind"), "[\"behind\"]");
    EXPECT_FALSE(chat->withdraw(written));

    server.command(QStringLiteral("down"));
    ASSERT_TRUE(c.rec.waitFor("reconnect 0", waitMs));
    auto token = std::make_shared<int>(0);
    std::weak_ptr<int> watch = token;
    const int queued = chat->emitWithId("record", message::list(sio::int_message::create(2)),
                                        [token](const message::list &, int) { ++*token; });
    ASSERT_GE(queued, 0);
    EXPECT_TRUE(chat->emit("record", message::list(sio::int_message::create(3))));
    EXPECT_TRUE(chat->withdraw(queued));
    EXPECT_FALSE(chat->withdraw(queued));
    EXPECT_FALSE(chat->withdraw(-1));
    // Its callback is released uncalled.
    token.reset();
    EXPECT_TRUE(watch.expired());

    EXPECT_EQ(recordedOnceBackUp(), "[[1,3]]");
}

TEST_F(Namespaces, SyncCloseReturnsAndTheCloseIsReported)
{
    // It asks for the close and returns; the end is reported from the network thread.
    c.client->sync_close();
    EXPECT_FALSE(c.client->opened());
    ASSERT_TRUE(c.rec.waitFor("close 0", waitMs));
    EXPECT_EQ(c.rec.count("close 0"), 1u);
    EXPECT_EQ(c.rec.count("socket close /chat"), 1u);
    for (int i = 0; i < 200 && !c.client->canIDeleteIt(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(c.client->canIDeleteIt());
}

} // namespace
