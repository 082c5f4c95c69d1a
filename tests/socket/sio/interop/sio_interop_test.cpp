// The client against the real socket.io 2.5.1 server: connect, events and acknowledgements both
// ways, namespaces, binary attachments, reconnection, server-side close and a dead heartbeat.
#include "sio_client_fixture.h"
#include "sio_json.h"

#include <QLoggingCategory>
#include <QStringList>

#include <future>
#include <iostream>
#include <locale>
#include <mutex>
#include <sstream>
#include <thread>

using sio::message;

namespace {

// Upper bound in milliseconds for one wait, not a pause. It has to exceed the slowest wait inside
// the client that a test sits through, such as the close wait of a namespace.
constexpr int waitMs = 10000;

// Emits and blocks the calling thread until the acknowledgement arrives, so it must not be called
// from a listener. On a time-out it records a non-fatal failure and returns an empty list, which
// is why callers check size() before they index the result.
message::list ackOf(const std::shared_ptr<sio::socket> &socket, const std::string &name, const message::list &args)
{
    // Shared with the callback, because an acknowledgement may still arrive after this function
    // has timed out and returned. A promise on the stack would be gone by then.
    auto promise = std::make_shared<std::promise<message::list>>();
    auto future = promise->get_future();
    socket->emit(name, args, [promise](const message::list &result) { promise->set_value(result); });
    if (future.wait_for(std::chrono::milliseconds(waitMs)) != std::future_status::ready) {
        ADD_FAILURE() << "no acknowledgement for " << name;
        return message::list();
    }
    return future.get();
}

// Each test gets its own fixture and so its own server process. The RecordedClient is a local of
// the test body, so it is destroyed before the server it talks to.
class Sio2Server : public ::testing::Test
{
protected:
    void startServer(const QStringList &args = {})
    {
        REQUIRE_HARNESS();
        ASSERT_TRUE(server.start(QStringLiteral("sio2-server.js"), args));
    }
    // Returns once the default namespace is open, not merely the connection. Listeners for events
    // the server might send at once have to be bound before this call.
    void connect(RecordedClient &c, const std::map<std::string, std::string> &query = {})
    {
        c.client->connect(server.url(), query);
        ASSERT_TRUE(c.rec.waitFor("socket open /", waitMs));
    }

    sio_peers::NodePeer server;
};

// One value of each kind except binary. Each call builds a new tree, so a test can send one and
// compare with another by its JSON text.
message::ptr sampleObject()
{
    message::ptr o = sio::object_message::create();
    // This is -(2^53 - 1), the lowest integer JavaScript counts as safe, so the Node server can
    // echo it without rounding.
    o->get_map()["i"] = sio::int_message::create(-9007199254740991LL);
    o->get_map()["d"] = sio::double_message::create(2.5);
    // A two-byte UTF-8 character, a quote and a newline: the last two must be escaped in JSON and
    // the first must come back as the same bytes.
    o->get_map()["s"] = sio::string_message::create("h\xc3\xa9\"llo\n");
    o->get_map()["b"] = sio::bool_message::create(true);
    o->get_map()["n"] = sio::null_message::create();
    o->get_map()["a"] = sio::array_message::create();
    o->get_map()["a"]->get_vector().push_back(sio::int_message::create(1));
    return o;
}

TEST_F(Sio2Server, ConnectsWithQueryAndSessionId)
{
    startServer();
    RecordedClient c;
    EXPECT_TRUE(c.client->get_sessionid().empty());
    // The ampersand would end the parameter if it were sent raw. The server reading back the whole
    // "t0k&n" shows that the value was escaped in the URL.
    connect(c, {{"token", "t0k&n"}, {"role", "STUDENT"}});
    EXPECT_FALSE(c.client->get_sessionid().empty());
    EXPECT_TRUE(c.client->opened());
    EXPECT_TRUE(c.client->socket()->isConnected());
    QJsonObject connection;
    ASSERT_TRUE(server.waitFor(QStringLiteral("connection"), waitMs, &connection));
    const QJsonObject query = connection.value(QStringLiteral("query")).toObject();
    EXPECT_EQ(query.value(QStringLiteral("token")).toString(), QStringLiteral("t0k&n"));
    // EIO is not in the map given to connect(), so the caller's parameters must be added to the
    // protocol's own and not replace them.
    EXPECT_EQ(query.value(QStringLiteral("EIO")).toString(), QStringLiteral("4"));
    const auto entries = c.rec.entries();
    // Open, handshake, then the default namespace.
    ASSERT_GE(entries.size(), 3u);
    EXPECT_EQ(entries[0], "open");
    EXPECT_EQ(entries[1], "sid");
    EXPECT_EQ(entries[2], "socket open /");
}

TEST_F(Sio2Server, ExtraHeadersReplaceThoseOfTheUpgradeRequest)
{
    startServer();
    RecordedClient c;
    c.client->connect(server.url(), {}, {{"User-Agent", "yq-test-agent"}, {"X-Yq-Test", "marker"}});
    ASSERT_TRUE(c.rec.waitFor("socket open /", waitMs));
    QJsonObject connection;
    ASSERT_TRUE(server.waitFor(QStringLiteral("connection"), waitMs, &connection));
    EXPECT_EQ(connection.value(QStringLiteral("agent")).toString(), QStringLiteral("yq-test-agent"));
    EXPECT_EQ(connection.value(QStringLiteral("marker")).toString(), QStringLiteral("marker"));
}

// Sends nested and plain arguments through the server and back, then checks that the id returned
// by emitWithId is the one its callback receives.
TEST_F(Sio2Server, ClientAcknowledgementsCarryEveryKind)
{
    startServer();
    RecordedClient c;
    connect(c);
    const message::list sent{sampleObject(), sio::string_message::create("x"), sio::int_message::create(7)};
    // Compared as JSON text, since comparing the message pointers would only compare addresses.
    EXPECT_EQ(json(ackOf(c.client->socket(), "echo", sent)), json(sent));

    auto promise = std::make_shared<std::promise<std::pair<int, std::string>>>();
    const int id = c.client->socket()->emitWithId("echo", message::list(sio::int_message::create(5)),
                                                  [promise](const message::list &result, int ackId) {
                                                      promise->set_value({ackId, json(result)});
                                                  });
    auto future = promise->get_future();
    ASSERT_EQ(future.wait_for(std::chrono::milliseconds(waitMs)), std::future_status::ready);
    const auto got = future.get();
    EXPECT_GT(id, 0);
    EXPECT_EQ(got.first, id);
    EXPECT_EQ(got.second, "[5]");
}

// Binds four listener forms: the event object, a single message, the whole argument list, and an
// event object that sets its acknowledgement. For "push" and "ask" the first argument names the
// event the server sends back. What the server gets as acknowledgement returns as "answered", so
// the test can see it.
TEST_F(Sio2Server, ServerEventsAndServerAcknowledgementRequests)
{
    startServer();
    RecordedClient c;
    auto *rec = &c.rec;
    // The " ack" suffix makes an unexpected acknowledgement request visible: the exact comparison
    // below would then fail.
    c.client->socket()->on("news", [rec](sio::event &e) {
        rec->add("news " + json(e.get_messages()) + (e.need_ack() ? " ack" : ""));
    });
    // The single-message form fills the acknowledgement through its list reference.
    c.client->socket()->on("question", [](const std::string &, const message::ptr &first, bool needAck, message::list &ack) {
        if (!needAck)
            return;
        // Two pushes become two acknowledgement arguments, so "life" leads to ["answer to
        // life",42] in the "answered" event.
        ack.push(sio::string_message::create("answer to " + first->get_string()));
        ack.push(sio::int_message::create(42));
    });
    c.client->socket()->on("answered", [rec](const std::string &, const message::list &args, bool, message::list &) {
        rec->add("answered " + json(args));
    });
    c.client->socket()->on("asked-event", [](sio::event &e) {
        message::list answer(sio::string_message::create("event form"));
        e.put_ack_message(answer);
    });
    connect(c);
    c.client->socket()->emit("push", message::list{sio::string_message::create("news"), sampleObject()});
    ASSERT_TRUE(c.rec.waitFor("news ", waitMs));
    // Only the object is expected, because "news" was used up as the event name.
    message::list expected(sampleObject());
    EXPECT_EQ(c.rec.entries().back(), "news " + json(expected));

    c.client->socket()->emit("ask", message::list{sio::string_message::create("question"), sio::string_message::create("life")});
    ASSERT_TRUE(c.rec.waitFor("answered ", waitMs));
    EXPECT_EQ(c.rec.entries().back(), "answered [\"answer to life\",42]");
    c.client->socket()->emit("ask", message::list{sio::string_message::create("asked-event")});
    // The first "answered" entry is still in the record, so waiting for one would be met at once
    // by the old answer. The count of 2 waits for the new one.
    ASSERT_TRUE(c.rec.waitForCount("answered ", 2, waitMs));
    EXPECT_EQ(c.rec.entries().back(), "answered [\"event form\"]");
}

// The server waits for an acknowledgement even when the client has no listener for the event. The
// client must then answer with an empty list, or the server's callback would never run.
TEST_F(Sio2Server, UnboundEventAskingForAckIsAnsweredEmpty)
{
    startServer();
    RecordedClient c;
    auto *rec = &c.rec;
    c.client->socket()->on("answered", sio::socket::adapts_func([rec](const std::string &, const message::list &args, bool, message::list &) {
                               rec->add("answered " + json(args));
                           }));
    connect(c);
    c.client->socket()->emit("ask", message::list{sio::string_message::create("nobody-listens")});
    ASSERT_TRUE(c.rec.waitFor("answered ", waitMs));
    EXPECT_EQ(c.rec.entries().back(), "answered []");
}

// "chat" and "/chat" must name the same socket, otherwise one namespace would have two objects
// with separate listeners.
TEST_F(Sio2Server, OtherNamespaceConnectsAndKeepsItsOwnTraffic)
{
    startServer();
    RecordedClient c;
    connect(c);
    const std::shared_ptr<sio::socket> chat = c.client->socket("chat");
    EXPECT_EQ(chat.get(), c.client->socket("/chat").get());
    EXPECT_EQ(chat->get_namespace(), "/chat");
    ASSERT_TRUE(c.rec.waitFor("socket open /chat", waitMs));
    EXPECT_EQ(json(ackOf(chat, "echo", message::list(sio::string_message::create("in chat")))), "[\"in chat\"]");
    ASSERT_TRUE(server.waitForMember(QStringLiteral("connection"), QStringLiteral("nsp"), QStringLiteral("/chat"), waitMs));
    chat->close();
    // The server does not confirm a leave asked for by the client, so this entry comes only when
    // the client's own close wait runs out.
    ASSERT_TRUE(c.rec.waitFor("socket close /chat", waitMs));
}

// Previously these were a debug and an info line in other words.
TEST_F(Sio2Server, NamespaceConnectAndDisconnectPacketsLeaveWarningLines)
{
    startServer();
    // A Qt message handler is a plain function pointer, so the lambda cannot capture and reaches
    // only statics. The mutex is needed because lines are logged from the network thread while the
    // test thread counts them.
    static std::mutex mutex;
    static QStringList warnings;
    {
        std::lock_guard<std::mutex> lock(mutex);
        // Statics outlive the test body, so lines from an earlier repeat in the same process would
        // spoil the counts.
        warnings.clear();
    }
    const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &text) {
        std::lock_guard<std::mutex> lock(mutex);
        if (type == QtWarningMsg)
            warnings << text;
    });
    // Counts whole lines equal to the argument, so a change of wording in the log makes the count
    // 0.
    const auto count = [](const QString &line) {
        std::lock_guard<std::mutex> lock(mutex);
        return warnings.count(line);
    };
    RecordedClient c;
    connect(c);
    const std::shared_ptr<sio::socket> chat = c.client->socket("chat");
    ASSERT_TRUE(c.rec.waitFor("socket open /chat", waitMs));
    const QString connected = QStringLiteral("Received Message type (Connect)");
    const QString disconnected = QStringLiteral("Received Message type (Disconnect)");
    EXPECT_EQ(count(connected), 2); // "/" and "/chat"
    EXPECT_EQ(count(disconnected), 0);
    // The server ends the namespace on this event, which brings a Disconnect packet. A close()
    // from the client would not, as the server does not confirm it.
    chat->emit("leave");
    ASSERT_TRUE(c.rec.waitFor("socket close /chat", waitMs));
    EXPECT_EQ(count(disconnected), 1);
    qInstallMessageHandler(previous);
}

// Places attachments at the top level, in an object and in an array inside it, so each must be put
// back at its own place in the tree and in the right order.
TEST_F(Sio2Server, BinaryAttachmentsBothWays)
{
    startServer();
    RecordedClient c;
    // Can be set only once: a second "binary" event would make set_value throw.
    auto received = std::make_shared<std::promise<message::list>>();
    c.client->socket()->on("binary", sio::socket::event_listener([received](sio::event &e) { received->set_value(e.get_messages()); }));
    connect(c);
    // The length is given because the first byte is zero. Without it the constructor would stop
    // there and make an empty string.
    const std::string bytes("\x00\x04\xff\x01zz", 6);
    message::ptr nested = sio::object_message::create();
    nested->get_map()["blob"] = sio::binary_message::create(std::make_shared<const std::string>(bytes));
    nested->get_map()["list"] = sio::array_message::create();
    nested->get_map()["list"]->get_vector().push_back(sio::binary_message::create(std::make_shared<const std::string>("second")));
    const message::list back = ackOf(c.client->socket(), "echo",
                                     message::list{sio::binary_message::create(std::make_shared<const std::string>("top")), nested});
    ASSERT_EQ(back.size(), 2u);
    ASSERT_EQ(back[0]->get_kind(), message::kind_binary);
    EXPECT_EQ(*back[0]->get_binary(), "top");
    const auto *obj = static_cast<const sio::object_message *>(back[1].get());
    ASSERT_EQ(obj->at("blob")->get_kind(), message::kind_binary);
    EXPECT_EQ(*obj->at("blob")->get_binary(), bytes);
    EXPECT_EQ(*obj->at("list")->get_vector().at(0)->get_binary(), "second");

    c.client->socket()->emit("push-binary");
    // The event may have arrived before this line. The promise's shared state keeps the value, so
    // taking the future late loses nothing.
    auto future = received->get_future();
    ASSERT_EQ(future.wait_for(std::chrono::milliseconds(waitMs)), std::future_status::ready);
    const message::list pushed = future.get();
    ASSERT_EQ(pushed.size(), 2u);
    EXPECT_EQ(*pushed[0]->get_binary(), std::string("\x00\x04\xff\x01", 4));
    EXPECT_EQ(*pushed[1]->get_map().at("nested")->get_vector().at(0)->get_binary(), "xyz");
}

// Drops the connection, emits while it is down, and checks both the growth of the retry delay and
// that the queued events arrive once each, in order, in the new session.
TEST_F(Sio2Server, ServerGoingAwayAndBackReconnectsAndSendsQueuedRequestsOnceInOrder)
{
    startServer();
    RecordedClient c;
    c.client->set_reconnect_delay(200);
    c.client->set_reconnect_delay_max(2000);
    connect(c);
    const std::string firstSid = c.client->get_sessionid();
    server.command(QStringLiteral("down"));
    // The entry holds the number of failed tries and the delay in milliseconds. The delays run
    // 200, 300, 450, each 1.5 times the last and below the maximum of 2000.
    ASSERT_TRUE(c.rec.waitFor("reconnect 0 200", waitMs));
    EXPECT_FALSE(c.client->socket()->isConnected());
    for (int i = 0; i < 5; ++i)
        c.client->socket()->emit("record", message::list(sio::int_message::create(i)));
    // Failed tries grow the delay by half each time.
    ASSERT_TRUE(c.rec.waitFor("reconnect 1 300", waitMs));
    ASSERT_TRUE(c.rec.waitFor("reconnect 2 450", waitMs));
    EXPECT_TRUE(c.client->get_sessionid().empty());
    server.command(QStringLiteral("up"));
    ASSERT_TRUE(c.rec.waitForCount("socket open /", 2, waitMs));
    EXPECT_NE(c.client->get_sessionid(), firstSid);
    // Emitted after the five records on the same socket, so its answer comes behind them and a
    // missing, doubled or misplaced record shows up in the list.
    const message::list recorded = ackOf(c.client->socket(), "report", message::list());
    ASSERT_EQ(recorded.size(), 1u);
    EXPECT_EQ(json(message::list(recorded[0])), "[[0,1,2,3,4]]");
    // Entries are matched by their beginning, so "socket close /" would not count here. A drop
    // that is being retried must not be reported as a close.
    EXPECT_EQ(c.rec.count("close"), 0u);
    EXPECT_GE(c.rec.count("reconnecting"), 3u);
}

TEST_F(Sio2Server, CloseWhileWaitingToReconnectEndsTheRetries)
{
    startServer();
    RecordedClient c;
    c.client->set_reconnect_delay(300);
    connect(c);
    server.command(QStringLiteral("down"));
    ASSERT_TRUE(c.rec.waitFor("reconnect 0 300", waitMs));
    c.client->close();
    ASSERT_TRUE(c.rec.waitFor("close 0", waitMs));
    // Twice the reconnect delay of 300 ms, so a retry timer left running would have fired by now.
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    EXPECT_EQ(c.rec.count("reconnecting"), 0u);
    EXPECT_TRUE(c.client->canIDeleteIt());
}

// A close of the session by the server itself is final, unlike a lost connection: it is reported
// as "close 0" and not retried.
TEST_F(Sio2Server, ServerClosingTheSessionEndsWithoutReconnect)
{
    startServer();
    RecordedClient c;
    c.client->set_reconnect_delay(100);
    connect(c);
    c.client->socket()->emit("kick");
    ASSERT_TRUE(c.rec.waitFor("close 0", waitMs));
    EXPECT_TRUE(c.rec.waitFor("socket close /", 100));
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    // The prefix "reconnect" also covers "reconnecting", so neither a planned nor a started retry
    // may be present.
    EXPECT_EQ(c.rec.count("reconnect"), 0u);
    EXPECT_FALSE(c.client->opened());
}

TEST_F(Sio2Server, UnansweredHeartbeatClosesAndReconnects)
{
    // Small values let the client notice the silence after roughly 200 + 400 ms, far inside
    // waitMs.
    startServer({QStringLiteral("--pingInterval=200"), QStringLiteral("--pingTimeout=400")});
    RecordedClient c;
    c.client->set_reconnect_delay(100);
    connect(c);
    const std::string firstSid = c.client->get_sessionid();
    server.command(QStringLiteral("mute"));
    ASSERT_TRUE(server.waitFor(QStringLiteral("muted"), waitMs));
    ASSERT_TRUE(c.rec.waitFor("reconnect 0 100", waitMs));
    ASSERT_TRUE(c.rec.waitForCount("socket open /", 2, waitMs));
    EXPECT_NE(c.client->get_sessionid(), firstSid);
}

// Uses a weak pointer to see when the client destroys a callback whose acknowledgement never
// comes.
TEST_F(Sio2Server, CloseDropsPendingAcknowledgementsAndReportsNormalClose)
{
    startServer();
    RecordedClient c;
    connect(c);
    auto token = std::make_shared<int>(0);
    std::weak_ptr<int> watch = token;
    c.client->socket()->emit("ignore", message::list(), [token](const message::list &) { ++*token; });
    // From here the stored callback holds the last strong reference, so the weak pointer expires
    // exactly when that callback is destroyed.
    token.reset();
    EXPECT_FALSE(watch.expired());
    c.client->close();
    ASSERT_TRUE(c.rec.waitFor("close 0", waitMs));
    // Checked right after the "close 0" entry, so pending callbacks must be released before the
    // close listener is called.
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(c.rec.count("reconnect"), 0u);
    EXPECT_TRUE(c.rec.waitFor("socket close /", waitMs));
    // The listener ran inside the event loop; the loop ends right after it.
    for (int i = 0; i < 100 && !c.client->canIDeleteIt(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_TRUE(c.client->canIDeleteIt());
}

// Three rounds against one server. The reports add up over the rounds, hence round + 1 as the
// expected count.
TEST_F(Sio2Server, DestroyingAnOpenClientClosesItAndJoinsItsThread)
{
    startServer();
    for (int round = 0; round < 3; ++round) {
        RecordedClient c;
        connect(c);
        // Destroys the client but not the recorder, which is still there for listeners called
        // while the client shuts down.
        c.client.reset();
        // The namespace was left in order, not dropped.
        ASSERT_TRUE(server.waitForCount(QStringLiteral("disconnect"), round + 1, waitMs));
    }
    // The server gives this reason only when the client sent a disconnect packet. A connection
    // that was just cut would be reported with a transport reason.
    for (const QJsonObject &r : server.reports())
        if (r.value(QStringLiteral("event")).toString() == QStringLiteral("disconnect"))
            EXPECT_EQ(r.value(QStringLiteral("reason")).toString(), QStringLiteral("client namespace disconnect"));
}

// close() follows connect() at once, whatever stage the opening has reached. The outcome must be a
// normal close, with no "open" and no retry afterwards.
TEST_F(Sio2Server, CloseWhileOpeningIsHonoured)
{
    startServer();
    RecordedClient c;
    c.client->set_reconnect_delay(100);
    c.client->connect(server.url());
    c.client->close();
    ASSERT_TRUE(c.rec.waitFor("close 0", waitMs));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(c.rec.count("open"), 0u);
    EXPECT_EQ(c.rec.count("reconnect"), 0u);
    EXPECT_FALSE(c.client->opened());
}

TEST_F(Sio2Server, ForceClearEndsEveryNamespaceAtOnce)
{
    startServer();
    RecordedClient c;
    connect(c);
    c.client->socket("/chat");
    ASSERT_TRUE(c.rec.waitFor("socket open /chat", waitMs));
    // Holding the old socket keeps its memory in use. Otherwise a new socket could be given the
    // same address and the pointer comparison at the end would prove nothing.
    const auto chatBefore = c.client->socket("/chat");
    c.client->forceClear();
    ASSERT_TRUE(c.rec.waitFor("close 0", waitMs));
    EXPECT_EQ(c.rec.count("socket close /chat"), 1u);
    // Matching by prefix makes "socket close /" count both namespaces, while the line above counts
    // only "/chat".
    EXPECT_EQ(c.rec.count("socket close /"), 2u);  // "/" and "/chat"

    EXPECT_EQ(c.rec.count("reconnect"), 0u);
    // The namespaces left the engine: asking again gives new sockets.
    EXPECT_NE(c.client->socket("/chat").get(), chatBefore.get());
}

// Calls back into the client from inside its own close notification. This must neither deadlock
// nor report the namespace a second time.
TEST_F(Sio2Server, SocketCloseListenerMayCloseTheClientAgain)
{
    startServer();
    RecordedClient c;
    // A raw pointer is enough, as the client holds the listener and c owns the client for the
    // whole test.
    sio::client *client = c.client.get();
    auto *rec = &c.rec;
    c.client->set_socket_close_listener([client, rec](const std::string &nsp) {
        rec->add("socket close " + nsp);
        client->forceClear();
        client->close();
    });
    connect(c);
    c.client->socket()->emit("kick");
    ASSERT_TRUE(c.rec.waitFor("close 0", waitMs));
    EXPECT_EQ(c.rec.count("socket close /"), 1u);
}

TEST_F(Sio2Server, ReconnectAfterCloseStartsAFreshSession)
{
    startServer();
    RecordedClient c;
    connect(c);
    const std::string firstSid = c.client->get_sessionid();
    c.client->close();
    ASSERT_TRUE(c.rec.waitFor("close 0", waitMs));
    // A requested close leaves the last session id readable, whereas it is empty while the client
    // retries after a drop.
    EXPECT_EQ(c.client->get_sessionid(), firstSid);
    c.client->connect(server.url());
    ASSERT_TRUE(c.rec.waitForCount("socket open /", 2, waitMs));
    EXPECT_NE(c.client->get_sessionid(), firstSid);
}

// The parameter is the name of the certificate the server is started with. The class is separate
// from Sio2Server because the server here needs that argument and the client must never get
// connected.
class RefusedCertificate : public ::testing::TestWithParam<const char *>
{
};

TEST_P(RefusedCertificate, FailsTheAttempt)
{
    REQUIRE_HARNESS();
    sio_peers::NodePeer server;
    ASSERT_TRUE(server.start(QStringLiteral("sio2-server.js"), {QStringLiteral("--cert=") + GetParam()}));
    RecordedClient c;
    // With no retries allowed, the first refused handshake is final and is reported as "fail"
    // instead of a "reconnect" entry.
    c.client->set_reconnect_attempts(0);
    c.client->connect(server.url());
    ASSERT_TRUE(c.rec.waitFor("fail", waitMs));
    EXPECT_EQ(c.rec.count("open"), 0u);
    EXPECT_EQ(server.reports().size(), 1u);  // "listening" only: no connection got through
}

// An authority nobody trusts, a trusted certificate made out to another host, and a trusted
// certificate for this host that has expired.
INSTANTIATE_TEST_SUITE_P(Certificates, RefusedCertificate, ::testing::Values("stranger", "wrongname", "expired"));

// At namespace scope because captureLog is a plain function and has no other way to reach them. It
// runs on whichever thread logs, so appending needs the lock.
std::mutex logMutex;
QStringList logLines;

void captureLog(QtMsgType, const QMessageLogContext &, const QString &text)
{
    std::lock_guard<std::mutex> lock(logMutex);
    logLines << text;
}

// Sends marked values through the query, an outgoing frame and an incoming one, collects all log
// and error output, and searches it for the marks.
TEST_F(Sio2Server, AccessTokenAndReceivedTokensStayOutOfTheLogs)
{
    startServer();
    logLines.clear();
    // Frame lines are debug lines: on for this test, so their masking is checked.
    QLoggingCategory::setFilterRules(QStringLiteral("yq.sio.debug=true"));
    const QtMessageHandler previous = qInstallMessageHandler(captureLog);
    std::stringstream errors;
    // Error output bypasses the Qt handler, so it is redirected here to be searched as well.
    std::streambuf *const previousErrors = std::cerr.rdbuf(errors.rdbuf());
    // The global locale belongs to the whole process, so the client must leave it as it found it.
    const std::string localeBefore = std::locale().name();
    {
        // The inner scope destroys the client while both captures are still in place, so lines
        // written during its shutdown are searched too.
        RecordedClient c;
        connect(c, {{"token", "QUERYSECRET"}});
        message::ptr reply = sio::object_message::create();
        reply->get_map()["token"] = sio::string_message::create("ACKSECRET");
        reply->get_map()["livepushUrl"] = sio::string_message::create("rtmp://PUSHSECRET");
        // The echo brings the object back, so the two reply marks pass through both the sent and
        // the received frame lines.
        ackOf(c.client->socket(), "echo", message::list(reply));
        c.client->close();
        c.rec.waitFor("close", waitMs);
    }
    // Must happen before errors goes out of scope, or std::cerr would keep writing to a destroyed
    // buffer.
    std::cerr.rdbuf(previousErrors);
    qInstallMessageHandler(previous);
    QLoggingCategory::setFilterRules(QString());
    EXPECT_EQ(std::locale().name(), localeBefore);
    const QString all = logLines.join('\n') + QString::fromStdString(errors.str());
    // These lines prove that frames were logged and captured. Without them the search for the
    // marks would also pass on an empty log.
    EXPECT_TRUE(all.contains(QLatin1String("received data")));
    EXPECT_TRUE(all.contains(QLatin1String("sent data")));
    EXPECT_TRUE(all.contains(QLatin1String("Disconnect")));  // the access log still works
    for (const char *secret : {"QUERYSECRET", "ACKSECRET", "PUSHSECRET"})
        EXPECT_FALSE(all.contains(QLatin1String(secret))) << secret;
}

// Four threads emit while the connection is being opened, so some events may be queued and others
// sent directly. Each must arrive once, and in order within its own thread; the order between
// threads is left open.
TEST_F(Sio2Server, EmitsFromManyThreadsAroundTheOpenAllLeaveOnceInOrder)
{
    startServer();
    RecordedClient c;
    constexpr int threads = 4;
    constexpr int perThread = 60;
    std::vector<std::thread> senders;
    // Holds the threads back until all exist and connect() has been called, so that their emits
    // overlap each other and the opening.
    std::atomic<bool> go{false};
    for (int t = 0; t < threads; ++t)
        senders.emplace_back([&c, &go, t] {
            while (!go)
                std::this_thread::yield();
            for (int i = 0; i < perThread; ++i) {
                // The value carries thread and position: 2017 is number 17 of thread 2. This works
                // as long as perThread stays at 1000 or less.
                c.client->socket()->emit("record", message::list(sio::int_message::create(t * 1000 + i)));
                // Pauses at 0, 8, 16 and so on up to 56, which stretches the emits over more of
                // the opening.
                if (i % 8 == 0)
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
    c.client->connect(server.url());
    go = true;
    for (auto &s : senders)
        s.join();
    ASSERT_TRUE(c.rec.waitFor("socket open /", waitMs));
    // All senders are joined by now, so this request is queued behind their last event and its
    // answer covers every one of them.
    const message::list recorded = ackOf(c.client->socket(), "report", message::list());
    ASSERT_EQ(recorded.size(), 1u);
    const auto &values = recorded[0]->get_vector();
    ASSERT_EQ(values.size(), static_cast<size_t>(threads * perThread));
    // Starts at -1 so that the first value expected from each thread is 0.
    std::vector<int64_t> last(threads, -1);
    for (const message::ptr &v : values) {
        const int64_t value = v->get_int(-1);
        const int t = static_cast<int>(value / 1000);
        // Guards the index into last. A value of -1 passes, since -1 / 1000 is 0, but fails the
        // next check, where -1 % 1000 is -1.
        ASSERT_TRUE(t >= 0 && t < threads);
        // A gap, a repeat or a swap all break this: after 2017 the next value from thread 2 must
        // be 2018.
        EXPECT_EQ(value % 1000, last[t] + 1) << "thread " << t;
        last[t] = value % 1000;
    }
}

} // namespace
