// The tracker's synchronous exchange, run as the sender runs it: on a plain thread without an
// event loop of its own, against the local test server.
#include "HttpClient.h"
#include "httpserver/YqTestHttpServer.h"

#include <QElapsedTimer>
#include <QNetworkProxy>
#include <QTcpServer>
#include <QtTest>

#include <thread>

using Reply = YqTestHttpServer::Reply;

namespace {

// The time covers the single call to sendTrackRequest(), taken on the sending thread, so starting
// and joining the thread do not count.
struct Outcome {
    HttpRequestResult result;
    qint64 elapsedMs = 0;
};

// Sends like the sender thread does, and frees that thread's objects before it ends.
QList<Outcome> sendOnPlainThread(const QString& url, const QList<QByteArray>& bodies,
                                 const std::list<int>& ids = {1, 2, 3})
{
    // Filled by the sender thread without a lock. That works because this thread touches the list
    // again only after join().
    QList<Outcome> outcomes;
    std::thread sender([&] {
        // The bodies go out one after another on the same thread, so whatever HttpClient keeps per
        // thread is carried from one request to the next. The release comes once, after the last
        // body, and has to run inside the lambda to reach this thread's objects.
        for (const QByteArray& body : bodies) {
            QElapsedTimer timer;
            timer.start();
            Outcome outcome;
            outcome.result = HttpClient::sendTrackRequest(url, QStringLiteral("post"), body, ids);
            outcome.elapsedMs = timer.elapsed();
            outcomes.append(outcome);
        }
        HttpClient::releaseThreadObjects();
    });
    sender.join();
    return outcomes;
}

// Each call gets a new thread, so two sendOne() calls share no per-thread state. Use
// sendOnPlainThread() with several bodies to test reuse.
Outcome sendOne(const QString& url, const QByteArray& body = QByteArray("[{}]"))
{
    return sendOnPlainThread(url, {body}).value(0);
}

} // namespace

class TestTransport : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();

    void statusDecidesTheVerdict_data();
    void statusDecidesTheVerdict();
    void postCarriesTheBodyAsJson();
    void emptyBodyHasNoContentType();
    void silentServerIsGivenUpAtTheThirdCheck();
    void everyRequestGetsItsOwnThreeChecks();
    void lateReplyWithinTheChecksSucceeds();
    void unreachableHostFailsAtOnce();
    void proxiesAreNeverUsed();
    void abortFromAnotherThreadSettlesNothing();
    void silentServerTakesTwelveSecondsByDefault();

private:
    // One server for the whole run; each test sets the replies it relies on.
    YqTestHttpServer m_server;
};

void TestTransport::initTestCase()
{
    QVERIFY2(m_server.start(), "the local test HTTP server did not start");
}

// Runs after failed tests too. The check interval and the application proxy are process-wide, so a
// test that changes them would otherwise influence the ones after it. Clearing the requests lets
// tests compare exact request counts on a path that several of them share.
void TestTransport::cleanup()
{
    HttpClient::setStallCheckIntervalMs(4000);
    QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::NoProxy));
    m_server.clearRequests();
}

// "code" is what the result reports, which can differ from what the server sent: 204 and 302 come
// through unchanged, while 404 and 500 both turn into 400.
void TestTransport::statusDecidesTheVerdict_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("success");
    QTest::addColumn<int>("code");
    QTest::newRow("200 accepted") << 200 << true << 200;
    QTest::newRow("204 is a failure") << 204 << false << 204;
    QTest::newRow("302 is a failure and not followed") << 302 << false << 302;
    QTest::newRow("404 is a transport failure") << 404 << false << 400;
    QTest::newRow("500 is a transport failure") << 500 << false << 400;
}

void TestTransport::statusDecidesTheVerdict()
{
    QFETCH(int, status);
    QFETCH(bool, success);
    QFETCH(int, code);
    Reply reply = Reply::text(status == 204 ? QByteArray() : QByteArray("ok"), status);
    // The target exists and would answer 200, so a followed redirect would show up twice: as a
    // request on /elsewhere and as a success.
    if (status == 302)
        reply.headers.append({"Location", m_server.url("/elsewhere").toLatin1()});
    m_server.setReply("/tracker/recordBatch", reply);
    m_server.setReply("/elsewhere", Reply::text("moved here"));
    const Outcome outcome = sendOne(m_server.url("/tracker/recordBatch"));
    QCOMPARE(outcome.result.is_success(), success);
    QCOMPARE(outcome.result.get_http_response_code(), code);
    // The row ids come back with failures as well as with success, so the caller can tell which
    // rows the verdict is about.
    QCOMPARE(outcome.result.get_row_ids(), std::list<int>({1, 2, 3}));
    QCOMPARE(m_server.requests("/elsewhere").size(), 0);
    QCOMPARE(m_server.requests("/tracker/recordBatch").size(), 1);
}

void TestTransport::postCarriesTheBodyAsJson()
{
    m_server.setReply("/tracker/recordBatch", Reply::json("{}"));
    const QByteArray body = R"([{"aid":"11783","eid":"lgi"}])";
    QVERIFY(sendOne(m_server.url("/tracker/recordBatch"), body).result.is_success());
    const auto request = m_server.lastRequest();
    QCOMPARE(request.method, QByteArray("POST"));
    QCOMPARE(request.body, body);
    QCOMPARE(request.header("content-type"), QByteArray("application/json"));
}

void TestTransport::emptyBodyHasNoContentType()
{
    m_server.setReply("/tracker/recordBatch", Reply::json("{}"));
    // An empty body is still sent as a POST and can succeed; it just carries no content type.
    QVERIFY(sendOne(m_server.url("/tracker/recordBatch"), QByteArray()).result.is_success());
    const auto request = m_server.lastRequest();
    QCOMPARE(request.method, QByteArray("POST"));
    QVERIFY(request.body.isEmpty());
    QVERIFY(!request.headers.contains("content-type"));
}

void TestTransport::silentServerIsGivenUpAtTheThirdCheck()
{
    HttpClient::setStallCheckIntervalMs(150);
    Reply silent;
    silent.mode = YqTestHttpServer::Mode::NeverAnswer;
    m_server.setReply("/silent", silent);
    const Outcome outcome = sendOne(m_server.url("/silent"));
    QVERIFY(!outcome.result.is_success());
    QCOMPARE(outcome.result.get_http_response_code(), 400);
    QCOMPARE(outcome.result.get_row_ids(), std::list<int>({1, 2, 3}));
    // Three checks of 150 ms make 450 ms. The lower bound leaves 30 ms for timer inaccuracy and
    // still rules out giving up at the second check, at 300 ms. The upper bound is far below the
    // 12 s of the default interval.
    QVERIFY2(outcome.elapsedMs >= 420 && outcome.elapsedMs < 3000, qPrintable(QString::number(outcome.elapsedMs)));
}

void TestTransport::everyRequestGetsItsOwnThreeChecks()
{
    // Previously the reused loop kept the last request's counters, so a second silent request
    // on the same thread was given up after one or two checks.
    HttpClient::setStallCheckIntervalMs(150);
    Reply silent;
    silent.mode = YqTestHttpServer::Mode::NeverAnswer;
    m_server.setReply("/silent", silent);
    // The three bodies must share one thread, since the case is about what a request leaves behind
    // for its successor.
    const QList<Outcome> outcomes = sendOnPlainThread(m_server.url("/silent"), {"[1]", "[2]", "[3]"});
    QCOMPARE(outcomes.size(), 3);
    for (const Outcome& outcome : outcomes) {
        QCOMPARE(outcome.result.get_http_response_code(), 400);
        QVERIFY2(outcome.elapsedMs >= 420, qPrintable(QString::number(outcome.elapsedMs)));
    }
}

void TestTransport::lateReplyWithinTheChecksSucceeds()
{
    // The reply comes between the second and the third check.
    HttpClient::setStallCheckIntervalMs(400);
    // With checks at about 400, 800 and 1200 ms, a reply at 950 ms has two checks behind it and
    // one to go. The lower bound below confirms that the request really waited.
    m_server.setReply("/late", Reply::json("{}").delayed(950));
    const Outcome outcome = sendOne(m_server.url("/late"));
    QVERIFY2(outcome.result.is_success(), qPrintable(QString::number(outcome.elapsedMs)));
    QVERIFY(outcome.elapsedMs >= 900);
}

void TestTransport::unreachableHostFailsAtOnce()
{
    // Listening without a port lets the system pick a free one. Once the probe is closed nothing
    // listens there, so the connection is refused.
    QTcpServer probe;
    QVERIFY(probe.listen(QHostAddress::LocalHost));
    const quint16 closedPort = probe.serverPort();
    probe.close();
    const Outcome outcome = sendOne(QString("http://127.0.0.1:%1/tracker/recordBatch").arg(closedPort));
    QCOMPARE(outcome.result.get_http_response_code(), 400);
    QVERIFY(!outcome.result.is_success());
    // The interval is at its default here, so the first stall check is due at 4 s. Ending within 2
    // s means the connection error itself ended the request.
    QVERIFY2(outcome.elapsedMs < 2000, qPrintable(QString::number(outcome.elapsedMs)));
}

void TestTransport::proxiesAreNeverUsed()
{
    // A request that honoured this setting would go to port 9 instead of the test server, and both
    // checks below would fail.
    QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::HttpProxy, "127.0.0.1", 9));
    m_server.setReply("/tracker/recordBatch", Reply::json("{}"));
    QVERIFY(sendOne(m_server.url("/tracker/recordBatch")).result.is_success());
    QCOMPARE(m_server.requests("/tracker/recordBatch").size(), 1);
}

void TestTransport::abortFromAnotherThreadSettlesNothing()
{
    Reply silent;
    silent.mode = YqTestHttpServer::Mode::NeverAnswer;
    m_server.setReply("/silent", silent);
    std::thread stopper([] {
        // Gives the request time to get under way, so that there is something pending to abort.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        HttpClient::abortPendingRequest();
    });
    const Outcome outcome = sendOne(m_server.url("/silent"));
    // Joined before the first check, because a failing QVERIFY2 returns from the function and
    // destroying a joinable std::thread ends the program.
    stopper.join();
    QVERIFY2(outcome.elapsedMs < 3000, qPrintable(QString::number(outcome.elapsedMs)));
    QVERIFY(!outcome.result.is_success());
    // This is what separates an abort from a failed send: a failure names its rows, an abort names
    // none, so the caller has nothing to settle.
    QVERIFY(outcome.result.get_row_ids().empty());
    // The next thread's requests are not affected.
    m_server.setReply("/tracker/recordBatch", Reply::json("{}"));
    QVERIFY(sendOne(m_server.url("/tracker/recordBatch")).result.is_success());
}

void TestTransport::silentServerTakesTwelveSecondsByDefault()
{
    Reply silent;
    silent.mode = YqTestHttpServer::Mode::NeverAnswer;
    m_server.setReply("/silent", silent);
    const Outcome outcome = sendOne(m_server.url("/silent"));
    QCOMPARE(outcome.result.get_http_response_code(), 400);
    // The interval is deliberately left alone: three checks of 4000 ms make 12 s. The lower bound
    // allows for 200 ms of timer inaccuracy, the upper one for a slow machine.
    QVERIFY2(outcome.elapsedMs >= 11800 && outcome.elapsedMs < 16000, qPrintable(QString::number(outcome.elapsedMs)));
}

QTEST_GUILESS_MAIN(TestTransport)
#include "tst_transport.moc"
