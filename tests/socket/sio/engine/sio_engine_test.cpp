// Engine and socket behaviour that needs no server: connection URL, query encoding, reconnect
// delays and settings, namespace names, event ids and the handle's life-time queries.
// Qt's headers first, as in Qt code: the client's headers must still compile after them.
#include <QObject>

#include "internal/sio_client_impl.h"
#include "sio_client.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <thread>

// Calls below name the member; Qt code does the same with QT_NO_EMIT.
#undef emit

using sio::client_impl;
using sio::message;

namespace {

// One address with its query and the full URL that must come out. An unusable address is reported
// by an empty string, not by an exception.
struct UrlCase
{
    const char *name;
    const char *base;
    const char *query;
    const char *expected;  // empty: unusable
};

void PrintTo(const UrlCase &c, std::ostream *os) { *os << c.name; }

class ConnectionUrl : public ::testing::TestWithParam<UrlCase>
{
};

TEST_P(ConnectionUrl, IsBuilt)
{
    // The time is passed in as a fixed number, which makes the t item of the URL predictable.
    EXPECT_EQ(client_impl::connection_url(GetParam().base, GetParam().query, 1700000000), GetParam().expected);
}

// Whatever scheme is accepted, the result is wss. The default port still follows the scheme given:
// 443 for wss, but 80 for ws and http. A path in the address is dropped in favour of /socket.io/,
// and the query is appended unchanged, so it must already be encoded and start with an ampersand.
// The port 99999 is refused because it does not fit in 16 bits.
INSTANTIATE_TEST_SUITE_P(
    Bases, ConnectionUrl,
    ::testing::Values(
        UrlCase{"wssDefaultPort", "wss://room.example", "&a=x%20y&b=1",
                "wss://room.example:443/socket.io/?EIO=4&transport=websocket&t=1700000000&a=x%20y&b=1"},
        UrlCase{"httpsPathIgnored", "https://h:8443/some/path", "", "wss://h:8443/socket.io/?EIO=4&transport=websocket&t=1700000000"},
        UrlCase{"wsAlwaysSecure", "ws://h", "", "wss://h:80/socket.io/?EIO=4&transport=websocket&t=1700000000"},
        UrlCase{"httpDefault", "http://h/", "", "wss://h:80/socket.io/?EIO=4&transport=websocket&t=1700000000"},
        UrlCase{"ipv6", "wss://[::1]", "", "wss://[::1]:443/socket.io/?EIO=4&transport=websocket&t=1700000000"},
        UrlCase{"ipv6Port", "https://[::1]:9000", "", "wss://[::1]:9000/socket.io/?EIO=4&transport=websocket&t=1700000000"},
        UrlCase{"noScheme", "room.example", "", ""},
        UrlCase{"otherScheme", "ftp://h", "", ""},
        UrlCase{"badPort", "wss://h:99999", "", ""},
        UrlCase{"textPort", "wss://h:ab", "", ""},
        UrlCase{"noHost", "wss://", "", ""},
        UrlCase{"junkAfterHost", "wss://h@evil", "", ""}),
    [](const ::testing::TestParamInfo<UrlCase> &info) { return info.param.name; });

// Encoding works byte by byte, so one accented letter in UTF-8 gives two escapes. Each has two
// upper-case digits, with a leading zero for a tab. Even the characters - . _ ~ are escaped, which
// is stricter than URLs require.
TEST(QueryEncoding, EncodesEverythingButLettersAndDigits)
{
    EXPECT_EQ(client_impl::encode_query_string("a b"), "a%20b");
    EXPECT_EQ(client_impl::encode_query_string("\t"), "%09");
    EXPECT_EQ(client_impl::encode_query_string("\xc3\xa9"), "%C3%A9");
    EXPECT_EQ(client_impl::encode_query_string("-._~&=?"), "%2D%2E%5F%7E%26%3D%3F");
    EXPECT_EQ(client_impl::encode_query_string("Az09"), "Az09");
}

struct DelayCase
{
    unsigned delay;
    unsigned attempts;
    unsigned expected;
};

class ReconnectDelay : public ::testing::TestWithParam<DelayCase>
{
};

// Fractions are cut only in the result, not carried from step to step: 2500 grows to 8437.5 after
// three attempts, returned as 8437, and to 12656.25 after four, returned as 12656. Starting again
// from 8437 and cutting would give 12655. For 5000 the fourth step would be 25312, so the maximum
// of 25000 applies.
TEST_P(ReconnectDelay, GrowsByHalfUpToTheMaximum)
{
    client_impl engine;
    engine.set_reconnect_delay(GetParam().delay);
    engine.set_attempts_made(GetParam().attempts);
    EXPECT_EQ(engine.next_delay(), GetParam().expected);
}

// The last row asks for 1000 attempts, where the grown value is far beyond an unsigned; the
// maximum has to hold there as well.
INSTANTIATE_TEST_SUITE_P(Table, ReconnectDelay,
                         ::testing::Values(DelayCase{2500, 0, 2500}, DelayCase{2500, 1, 3750}, DelayCase{2500, 2, 5625},
                                           DelayCase{2500, 3, 8437}, DelayCase{2500, 4, 12656}, DelayCase{5000, 0, 5000},
                                           DelayCase{5000, 1, 7500}, DelayCase{5000, 2, 11250}, DelayCase{5000, 3, 16875},
                                           DelayCase{5000, 4, 25000}, DelayCase{5000, 1000, 25000}));

// The setter called last wins and moves the other value so that the delay never exceeds the
// maximum. Raising the delay to 30000 lifts the maximum with it, and lowering the maximum to 2000
// pulls the delay of 5000 down.
TEST(ReconnectSettings, DelayAndMaximumPushEachOther)
{
    client_impl engine;
    EXPECT_EQ(engine.reconnect_delay(), 5000u);
    EXPECT_EQ(engine.reconnect_delay_max(), 25000u);
    engine.set_reconnect_delay(30000);
    EXPECT_EQ(engine.reconnect_delay_max(), 30000u);
    engine.set_reconnect_delay(5000);
    engine.set_reconnect_delay_max(2000);
    EXPECT_EQ(engine.reconnect_delay(), 2000u);
}

// Pointers are compared, not just names: the spellings with and without the leading slash must
// lead to one and the same socket, or listeners would be split between two objects.
TEST(ClientHandle, SocketNamesAreNormalised)
{
    sio::client c;
    const auto &root = c.socket("");
    EXPECT_EQ(root.get(), c.socket("/").get());
    EXPECT_EQ(root->get_namespace(), "/");
    EXPECT_EQ(c.socket("chat").get(), c.socket("/chat").get());
    EXPECT_EQ(c.socket("chat")->get_namespace(), "/chat");
}

TEST(ClientHandle, FreshClientIsIdle)
{
    sio::client c;
    EXPECT_TRUE(c.canIDeleteIt());
    EXPECT_FALSE(c.opened());
    EXPECT_TRUE(c.get_sessionid().empty());
    EXPECT_FALSE(c.socket()->isConnected());
}

TEST(ClientHandle, CloseOfAnIdleClientLeavesNothingBehind)
{
    sio::client c;
    // The counters are atomic because listeners run on the network thread while the test thread
    // polls them.
    std::atomic<int> closes{0};
    std::atomic<int> fails{0};
    c.set_close_listener([&closes](sio::client::close_reason) { ++closes; });
    c.set_fail_listener([&fails] { ++fails; });
    // Closing twice, first without waiting and then synchronously, must neither call the close
    // listener nor leave a pending close that would stop the connect below.
    c.close();
    c.sync_close();
    EXPECT_TRUE(c.canIDeleteIt());
    // A later attempt is not disturbed by the earlier closes.
    c.connect("not a url");
    // Polls for at most 200 times 10 milliseconds, about two seconds, and leaves as soon as the
    // listener has been called.
    for (int i = 0; i < 200 && fails == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(fails, 1);
    EXPECT_EQ(closes, 0);
}

TEST(ClientHandle, UnusableAddressCallsFailWithoutRetry)
{
    sio::client c;
    std::atomic<int> fails{0};
    std::atomic<int> reconnects{0};
    c.set_fail_listener([&fails] { ++fails; });
    c.set_reconnect_listener([&reconnects](unsigned, unsigned) { ++reconnects; });
    c.connect("not a url");
    // Waits for both conditions, since the fail listener can run shortly before the loop has
    // finished and the client counts as idle.
    for (int i = 0; i < 200 && (fails == 0 || !c.canIDeleteIt()); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(fails, 1);
    EXPECT_EQ(reconnects, 0);
    EXPECT_TRUE(c.canIDeleteIt());
}

TEST(ClientHandle, RefusedConnectionRetriesThenFails)
{
    // A port that nothing listens on: take one and let it go.
    boost::asio::io_context io;
    // Port 0 lets the system choose a free port, which is read back before the acceptor is closed.
    boost::asio::ip::tcp::acceptor acceptor(io, boost::asio::ip::tcp::endpoint(boost::asio::ip::make_address("127.0.0.1"), 0));
    const unsigned short port = acceptor.local_endpoint().port();
    acceptor.close();

    sio::client c;
    std::mutex mutex;
    std::vector<std::pair<unsigned, unsigned>> delays;
    std::atomic<int> fails{0};
    // Three attempts with a first delay of 20 milliseconds keep the test short: the waits are 20,
    // 30 and 45.
    c.set_reconnect_attempts(3);
    c.set_reconnect_delay(20);
    std::atomic<bool> loopBusyWhileWaiting{false};
    c.set_reconnect_listener([&](unsigned attempt, unsigned delay) {
        // The vector is filled on the network thread and read by the test at the end, so both take
        // the mutex.
        std::lock_guard<std::mutex> lock(mutex);
        delays.emplace_back(attempt, delay);
    });
    // Sampled from inside the reconnect phase: a client between two attempts must not report that
    // it can be deleted.
    c.set_reconnecting_listener([&] { loopBusyWhileWaiting = !c.canIDeleteIt(); });
    c.set_fail_listener([&fails] { ++fails; });
    c.connect("https://127.0.0.1:" + std::to_string(port));
    for (int i = 0; i < 500 && fails == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(fails, 1);
    EXPECT_TRUE(loopBusyWhileWaiting);
    for (int i = 0; i < 200 && !c.canIDeleteIt(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(c.canIDeleteIt());
    std::lock_guard<std::mutex> lock(mutex);
    // Attempts are counted from 0 and each delay is half as long again as the one before. The fail
    // listener is called once, after the third retry, and not for each refused connection.
    EXPECT_EQ(delays, (std::vector<std::pair<unsigned, unsigned>>{{0, 20}, {1, 30}, {2, 45}}));
}

// The second connect is issued from within a listener, so it must not wait for the running loop to
// end: that loop cannot end before the listener returns. Just the first failure reconnects, which
// keeps the test from going round for ever.
TEST(ClientHandle, ConnectFromItsOwnListenerRunsOnTheSameLoop)
{
    sio::client c;
    std::atomic<int> fails{0};
    c.set_fail_listener([&c, &fails] {
        if (++fails == 1)
            c.connect("still not a url");
    });
    c.connect("not a url");
    for (int i = 0; i < 200 && (fails < 2 || !c.canIDeleteIt()); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(fails, 2);
    EXPECT_TRUE(c.canIDeleteIt());
}

// The items come out sorted by key whatever order they were given in. Each one starts with an
// ampersand, so the result can be put straight behind the fixed part of the URL, and an empty map
// adds nothing.
TEST(QueryEncoding, ItemsGoInKeyOrderWithKeysAsGiven)
{
    EXPECT_EQ(client_impl::build_query_string({{"b", "1"}, {"a", "x y"}}), "&a=x%20y&b=1");
    EXPECT_EQ(client_impl::build_query_string({}), "");
}

TEST(ClientHandle, DestroyedFromItsOwnListener)
{
    // The listener shares ownership of the holder, which in turn owns the client. Resetting the
    // inner pointer from the listener destroys the client and breaks this cycle.
    auto holder = std::make_shared<std::unique_ptr<sio::client>>(std::make_unique<sio::client>());
    std::atomic<bool> destroyed{false};
    (*holder)->set_fail_listener([holder, &destroyed] {
        holder->reset();
        // Runs after the client is gone, through a captured reference, so the listener object
        // itself has to stay alive until it returns.
        destroyed = true;
    });
    (*holder)->connect("not a url");
    for (int i = 0; i < 200 && !destroyed; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(destroyed);
    EXPECT_FALSE(*holder);
    // The engine is freed by a helper thread once the network thread is out.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
}

// The id counter belongs to the client, not to a socket. A null callback returns -1 and uses up no
// id, while the emit that returns nothing still takes one: if first is 1, the emit of y takes 2
// and z on the other socket gets 3.
TEST(SocketIds, EmitsWithCallbackTakeConsecutiveIdsAcrossSockets)
{
    sio::client c;
    const auto &a = c.socket("/a");
    const auto &b = c.socket("/b");
    const int first = a->emitWithId("x", message::list(), [](const message::list &, int) {});
    EXPECT_EQ(a->emitWithId("x", message::list(), nullptr), -1);
    a->emit("y", message::list(), [](const message::list &) {});
    const int third = b->emitWithId("z", message::list(), [](const message::list &, int) {});
    EXPECT_GT(first, 0);
    EXPECT_EQ(third, first + 2);
}

// Every emit but "whiteboard_data" leaves one warning line with its event and id, at the log's
// default level (previously none: the log showed nothing that went to the room).
QStringList g_requestLines;
// Kept at file scope, like the lines, because a Qt message handler is a plain function pointer and
// cannot capture local variables.
QList<QtMsgType> g_requestTypes;

void captureRequestLines(QtMsgType type, const QMessageLogContext &, const QString &text)
{
    // Other messages that Qt or the client may log meanwhile are ignored, so they cannot upset the
    // exact list compared below.
    if (text.startsWith(QLatin1String("socket request:"))) {
        g_requestLines << text;
        g_requestTypes << type;
    }
}

TEST(SocketIds, EachEmitButWhiteboardDataIsLogged)
{
    g_requestLines.clear();
    g_requestTypes.clear();
    const QtMessageHandler previous = qInstallMessageHandler(captureRequestLines);
    int withAck = -1;
    int withId = -1;
    {
        // The inner scope destroys the client while the capturing handler is still installed,
        // before the previous one is put back.
        sio::client c;
        const auto &s = c.socket();
        withAck = s->emitWithId("chat_message", message::list(), [](const message::list &, int) {});
        s->emit("user_connect");
        s->emit("whiteboard_data", message::list(), [](const message::list &) {});
        // The name merely begins with "whiteboard_data". It has to be logged, so the exception
        // must compare the whole name and not a prefix.
        withId = s->emitWithId("whiteboard_data_page", message::list(), [](const message::list &, int) {});
    }
    qInstallMessageHandler(previous);
    // An emit without a callback appears with -1 in place of an id.
    EXPECT_EQ(g_requestLines, QStringList({QStringLiteral("socket request: chat_message %1").arg(withAck),
                                           QStringLiteral("socket request: user_connect -1"),
                                           QStringLiteral("socket request: whiteboard_data_page %1").arg(withId)}));
    for (QtMsgType type : g_requestTypes)
        EXPECT_EQ(type, QtWarningMsg);
}

// A caller may keep the shared pointer longer than the client. From then on each call must notice
// that the engine is gone: an emit with a callback returns -1 as if nothing had been sent, and the
// others simply return.
TEST(SocketIds, SocketOutlivingItsEngineDoesNothing)
{
    std::shared_ptr<sio::socket> kept;
    {
        sio::client c;
        kept = c.socket("/late");
    }
    EXPECT_EQ(kept->emitWithId("x", message::list(), [](const message::list &, int) {}), -1);
    kept->close();
    kept->on("e", sio::socket::event_listener([](sio::event &) {}));
    kept->off_all();
    EXPECT_FALSE(kept->isConnected());
}

// Whether an answer is wanted is fixed when the event is built. Without that request
// put_ack_message drops the list, so a listener may call it either way.
TEST(Event, AckMessageOnlyWhenAsked)
{
    sio::event asked("/", "e", message::list(sio::int_message::create(1)), true);
    sio::event notAsked("/", "e", message::list(), false);
    asked.put_ack_message(message::list(sio::string_message::create("r")));
    notAsked.put_ack_message(message::list(sio::string_message::create("r")));
    EXPECT_EQ(asked.get_ack_message().size(), 1u);
    EXPECT_EQ(notAsked.get_ack_message().size(), 0u);
    // A list with one item yields that item itself rather than an array around it, and an empty
    // list yields no message.
    EXPECT_EQ(asked.get_message()->get_int(0), 1);
    EXPECT_FALSE(notAsked.get_message());
}

} // namespace

// A ping or pong time-out whose handler was queued before the timer was cancelled (the connection
// dropped) or re-armed (a message came) must not act: a late pong time-out closed the client while
// it waited to reconnect, and it never came back.
TEST(PingTimers, OnlyALiveTimerThatRanOutCounts)
{
    // The context is never run, so no handler takes part: the answer depends on the timer alone. A
    // missing timer and one whose expiry lies ahead, as after re-arming, both count as not run
    // out.
    boost::asio::io_context io;
    std::unique_ptr<boost::asio::steady_timer> none;
    EXPECT_FALSE(client_impl::timer_ran_out(none));

    auto rearmed = std::make_unique<boost::asio::steady_timer>(io);
    rearmed->expires_after(std::chrono::seconds(30));
    EXPECT_FALSE(client_impl::timer_ran_out(rearmed));

    auto expired = std::make_unique<boost::asio::steady_timer>(io);
    // An expiry of zero milliseconds from now has been reached by the time the next line looks at
    // it, so the timer counts as run out without any waiting.
    expired->expires_after(std::chrono::milliseconds(0));
    EXPECT_TRUE(client_impl::timer_ran_out(expired));
}
