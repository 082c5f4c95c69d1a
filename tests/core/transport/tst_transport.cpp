/*
 * Exercises RequestTransport against a test HTTP server that is started once for the whole run. A
 * typical test gives the server a reply for one path, builds a Request with makeRequest(), sends
 * it with a Receiver and a slot name, and waits in the event loop until the Receiver has recorded
 * the Response. Tests that send make their own transport, but the server and the sequence counter
 * are shared, so init() clears the recorded requests each time. Tests about cancelling, time-outs
 * and lost receivers also wait on after the result, to show that nothing more is delivered.
 */
#include "NetworkCookieJar.h"
#include "RequestQueue.h"
#include "RequestTransport.h"
#include "Response.h"

#include "httpserver/YqTestHttpServer.h"
#include "logcapture/YqLogCapture.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkCookieJar>
#include <QPointer>
#include <QTest>
#include <QThread>

using namespace YqYavCore;
using Reply = YqTestHttpServer::Reply;
using Mode = YqTestHttpServer::Mode;

namespace {

// Records what the transport delivers. Both lists grow together in onDone(), so the same index in
// requests and responses belongs to one delivery.
class Receiver : public QObject
{
    Q_OBJECT
public:
    QList<Request> requests;
    QList<Response> responses;

public slots:
    void onDone(const Request& request, const Response& response)
    {
        requests.append(request);
        responses.append(response);
    }
    // The same as onDone(), but declared with the namespace in its parameter types. moc keeps the
    // types as they are written, so the signature text of this slot differs from that of onDone().
    void onQualified(const YqYavCore::Request& request, const YqYavCore::Response& response)
    {
        onDone(request, response);
    }
    // Adds value + 1 so that a call with 0 shows as well: onOther(0) moves the count from 0 to 1.
    void onOther(int value) { otherCalls += value + 1; }

public:
    int otherCalls = 0;
};

// SLOT() turns the signature into text with the digit 1 in front. The names written by hand in
// unusableSlotsGetNothing_data() follow the same form.
const char* const kDone = SLOT(onDone(const Request&, const Response&));

} // namespace

// A slot ending in _data fills the table for the slot of the same name without that ending, which
// Qt Test then runs once per row.
class TestTransport : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    // Must run before any slot that calls getNextSeq(). The counter is never reset and Qt Test
    // keeps the declaration order, so a number drawn earlier would break the expected 1.
    void firstSequenceIsOne();
    void queueSplit_data();
    void queueSplit();

    void envelope_data();
    void envelope();
    void httpErrors_data();
    void httpErrors();
    void localResponses();
    void retriesNeverResend();

    void methods_data();
    void methods();
    void headersAndCookies();
    void encodedBody();
    void largeBody();
    void boundedBody_data();
    void boundedBody();
    void setCookieReplacesJar();

    void timeoutDeliversOnce_data();
    void timeoutDeliversOnce();
    void concurrencyLimit();
    void cancelRunningAndWaiting();
    void cancelAllOfOneQueue();
    void receiverDestroyedGetsNothing();
    void unusableSlotsGetNothing_data();
    void unusableSlotsGetNothing();
    void qualifiedSlotSignature();
    void receiverInAnotherThreadGetsNothing();
    void transportDestroyedWhileRunning();
    void logLinesCarryNoToken();

private:
    Request makeRequest(const QString& path, int method = Request::Post, const QString& body = QString());
    YqTestHttpServer server;
};

void TestTransport::initTestCase()
{
    QVERIFY(server.start());
    QVERIFY(server.port() != 0);
}

void TestTransport::cleanupTestCase()
{
    server.stop();
}

// Qt Test calls this before each test function and each data row, so request counts and
// lastRequest() speak of the current row. Paths without a setReply() of their own, such as /verb
// or /x, get this success envelope.
void TestTransport::init()
{
    server.clearRequests();
    server.setDefaultReply(Reply::envelope("\"0\"", "", "null"));
}

// Leaves seq at its default. Tests that cancel by number or compare the number assign one from
// getNextSeq() before sending.
Request TestTransport::makeRequest(const QString& path, int method, const QString& body)
{
    Request request;
    request.method = method;
    request.url = server.url(path);
    request.body = body;
    request.contentType = QStringLiteral("application/json");
    return request;
}

void TestTransport::firstSequenceIsOne()
{
    RequestTransport transport(2, nullptr);
    QCOMPARE(transport.getNextSeq(), 1);
    QCOMPARE(transport.getNextSeq(), 2);
    RequestTransport other(2, nullptr);
    QCOMPARE(other.getNextSeq(), 3);   // one counter for the process
}

// Expected split: values below 1 give one queue with one place, 2 and 5 stay in one queue, and
// from 6 on there are two. The first gets the half rounded down and neither gets more than 5, so 7
// becomes 3 and 4, while 64 becomes 5 and 5.
void TestTransport::queueSplit_data()
{
    QTest::addColumn<int>("concurrency");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("second");   // 0: no second queue
    QTest::newRow("-4") << -4 << 1 << 0;
    QTest::newRow("0") << 0 << 1 << 0;
    QTest::newRow("2") << 2 << 2 << 0;
    QTest::newRow("5") << 5 << 5 << 0;
    QTest::newRow("6") << 6 << 3 << 3;
    QTest::newRow("7") << 7 << 3 << 4;
    QTest::newRow("10") << 10 << 5 << 5;
    QTest::newRow("64") << 64 << 5 << 5;
}

void TestTransport::queueSplit()
{
    QFETCH(int, concurrency);
    QFETCH(int, first);
    QFETCH(int, second);
    RequestTransport transport(concurrency, nullptr);
    QCOMPARE(transport.firstQueue()->maxRunningTasks(), first);
    if (second == 0) {
        QVERIFY(!transport.secondQueue());
    } else {
        QVERIFY(transport.secondQueue());
        QCOMPARE(transport.secondQueue()->maxRunningTasks(), second);
        // QNetworkAccessManager runs a limited number of requests in parallel per host, so two
        // queues on one manager would compete for the same connections.
        QVERIFY(transport.firstQueue()->networkAccessManager() != transport.secondQueue()->networkAccessManager());
    }
}

// Expected codes: a whole number or numeric text is taken as it stands, a fractional number and
// text containing err in any letter case become 10000, and other text, another JSON kind or a
// missing code give 0.
void TestTransport::envelope_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("data");   // compact JSON of data, "null" for null

    QTest::newRow("string code 0") << QByteArray(R"({"code":"0","message":"ok","status":3,"data":{"a":1}})")
                                   << 0 << 3 << "ok" << R"({"a":1})";
    QTest::newRow("number code 0") << QByteArray(R"({"code":0,"data":[1]})") << 0 << 0 << "" << "[1]";
    QTest::newRow("number code 200 is a failure") << QByteArray(R"({"code":200})") << 200 << 0 << "" << "null";
    QTest::newRow("number code -1") << QByteArray(R"({"code":-1})") << -1 << 0 << "" << "null";
    QTest::newRow("fractional code") << QByteArray(R"({"code":0.5})") << 10000 << 0 << "" << "null";
    QTest::newRow("string code 200") << QByteArray(R"({"code":"200"})") << 200 << 0 << "" << "null";
    QTest::newRow("err in any case") << QByteArray(R"({"code":"SYS_ErR_1","message":"m","data":5})")
                                     << 10000 << 0 << "m" << "5";
    QTest::newRow("code text not a number") << QByteArray(R"({"code":"abc"})") << 0 << 0 << "" << "null";
    QTest::newRow("code of another kind") << QByteArray(R"({"code":true,"data":"x"})") << 0 << 0 << "" << R"("x")";
    QTest::newRow("no code") << QByteArray(R"({"data":null})") << 0 << 0 << "" << "null";
    // A message that contains timeout, or the text about disabled network access, is replaced by a
    // fixed text for the user whatever its letter case. The code, here 7, is not touched.
    QTest::newRow("timeout message") << QByteArray(R"({"code":"7","message":"Read TIMEOUT"})") << 7 << 0
                                     << QString::fromUtf8("当前网络状态不稳定，请检查您的网络连接状态") << "null";
    QTest::newRow("disabled message") << QByteArray(R"({"code":"7","message":"NETWORK ACCESS IS DISABLED."})") << 7 << 0
                                      << QString::fromUtf8("当前服务异常，请退出客户端重新登录") << "null";
    QTest::newRow("status not a number") << QByteArray(R"({"code":"0","status":"x"})") << 0 << 0 << "" << "null";
    // An array at the top level has no envelope around it, so the whole array becomes data. A bare
    // string, three rows below, is not taken over this way and leaves data null.
    QTest::newRow("array body") << QByteArray(R"([1,"two"])") << 0 << 0 << "" << R"([1,"two"])";
    QTest::newRow("empty object") << QByteArray("{}") << 0 << 0 << "" << "null";
    // With HTTP 200, a body that does not parse keeps the starting code 0 and null data; raw still
    // holds the bytes as they came.
    QTest::newRow("not JSON") << QByteArray("<html>busy</html>") << 0 << 0 << "" << "null";
    QTest::newRow("JSON of another kind") << QByteArray(R"("text")") << 0 << 0 << "" << "null";
    QTest::newRow("truncated JSON") << QByteArray(R"({"code":"0","data":{)") << 0 << 0 << "" << "null";
    QTest::newRow("empty body") << QByteArray() << 0 << 0 << "" << "null";
}

// Gives the compact JSON text of any value for comparison. In Qt 5 a QJsonDocument holds only an
// array or an object, so the value is wrapped in an array and the outer brackets are cut off
// again: 5 becomes [5] and then 5. Undefined and null both give null, so the tests do not tell
// them apart.
static QString compact(const QJsonValue& value)
{
    if (value.isNull() || value.isUndefined())
        return QStringLiteral("null");
    QJsonArray wrap{value};
    const QByteArray text = QJsonDocument(wrap).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(text.mid(1, text.size() - 2));
}

void TestTransport::envelope()
{
    QFETCH(QByteArray, body);
    QFETCH(int, code);
    QFETCH(int, status);
    QFETCH(QString, message);
    QFETCH(QString, data);
    server.setReply("/envelope", Reply::json(body));
    RequestTransport transport(2, nullptr);
    Receiver receiver;
    Request request = makeRequest("/envelope");
    request.seq = transport.getNextSeq();
    transport.sendRequest(request, 5000, &receiver, kDone, 1);
    QTRY_COMPARE_WITH_TIMEOUT(receiver.responses.size(), 1, 5000);
    const Response& response = receiver.responses.first();
    QCOMPARE(response.code, code);
    QCOMPARE(response.status, status);
    QCOMPARE(response.message, message);
    QCOMPARE(compact(response.data), data);
    QCOMPARE(response.raw, body);
    // A successful answer comes with its reply object, while httpErrors() expects a null pointer
    // for failed ones.
    QVERIFY(response.reply != nullptr);
    QCOMPARE(response.httpStatus, 200);
    QCOMPARE(receiver.requests.first().seq, request.seq);
    // QTRY_COMPARE stops as soon as the count is 1 and would miss a second delivery. The wait
    // gives one time to arrive before the count is checked again.
    QTest::qWait(50);
    QCOMPARE(receiver.responses.size(), 1);
}

// A failed reply starts from code 10002. A non-zero code in its envelope replaces that, as 5001
// and 9 do, while code 0 leaves 10002 in place, so a failed HTTP status cannot turn into a
// success. Data is still read from an object, but not from a top-level array as it would be with
// HTTP 200.
void TestTransport::httpErrors_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message");   // empty: the reply's own error text
    QTest::addColumn<QString>("data");
    QTest::addColumn<int>("answered"); // the HTTP status the response keeps; 0: no whole answer came

    const int normal = int(Mode::Normal);
    QTest::newRow("500 envelope says 0") << 500 << QByteArray(R"({"code":"0","data":{"x":1}})") << normal
                                         << 10002 << "" << R"({"x":1})" << 500;
    QTest::newRow("500 envelope number 0") << 500 << QByteArray(R"({"code":0})") << normal << 10002 << "" << "null" << 500;
    QTest::newRow("500 envelope own code") << 500 << QByteArray(R"({"code":"5001","message":"server down"})")
                                           << normal << 5001 << "server down" << "null" << 500;
    QTest::newRow("500 empty object") << 500 << QByteArray("{}") << normal << 10002 << "" << "null" << 500;
    QTest::newRow("500 not JSON") << 500 << QByteArray("Internal error") << normal << 10002 << "" << "null" << 500;
    QTest::newRow("500 array") << 500 << QByteArray("[1,2]") << normal << 10002 << "" << "null" << 500;
    QTest::newRow("404 empty") << 404 << QByteArray() << normal << 10002 << "" << "null" << 404;
    QTest::newRow("503 timeout text") << 503 << QByteArray(R"({"code":"9","message":"gateway timeout"})") << normal
                                      << 9 << QString::fromUtf8("当前网络状态不稳定，请检查您的网络连接状态") << "null" << 503;
    QTest::newRow("302 not followed") << 302 << QByteArray(R"({"code":"0"})") << normal << 10002 << "" << "null" << 302;
    QTest::newRow("closed without reply") << 200 << QByteArray() << int(Mode::CloseWithoutReply) << 10002 << ""
                                          << "null" << 0;
    // The status line says 200, but the body ends early, so the response must report 0 as its HTTP
    // status and the failure code 10002.
    QTest::newRow("truncated body") << 200 << QByteArray(R"({"code":"0","data":"0123456789abcdef"})")
                                    << int(Mode::Truncate) << 10002 << "" << "null" << 0;
}

void TestTransport::httpErrors()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(int, mode);
    QFETCH(int, code);
    QFETCH(QString, message);
    QFETCH(QString, data);
    QFETCH(int, answered);
    Reply reply = Reply::json(body, status);
    reply.mode = Mode(mode);
    // A client needs the Location header to follow a redirect. With it present, getting status 302
    // back shows that the transport did not go on to the other path.
    if (status == 302)
        reply.headers.append(qMakePair(QByteArray("Location"), QByteArray("/elsewhere")));
    server.setReply("/error", reply);
    RequestTransport transport(2, nullptr);
    Receiver receiver;
    transport.sendRequest(makeRequest("/error"), 5000, &receiver, kDone, 1);
    QTRY_COMPARE_WITH_TIMEOUT(receiver.responses.size(), 1, 5000);
    const Response& response = receiver.responses.first();
    QCOMPARE(response.code, code);
    if (message.isEmpty())
        QVERIFY2(!response.message.isEmpty(), "the reply's error text is kept");
    else
        QCOMPARE(response.message, message);
    QCOMPARE(compact(response.data), data);
    QCOMPARE(response.reply, nullptr);
    QCOMPARE(response.httpStatus, answered);
    QTest::qWait(50);
    QCOMPARE(receiver.responses.size(), 1);
}

// Builds Response objects directly, without a transport. The two-argument form is for results that
// have no server answer behind them; code 4 with the text Timeout is what timeoutDeliversOnce()
// receives.
void TestTransport::localResponses()
{
    const Response local(4, QStringLiteral("Timeout"));
    QCOMPARE(local.code, 4);
    QCOMPARE(local.status, 0);
    QVERIFY(local.raw.isEmpty());
    QVERIFY(local.data.isNull());
    QCOMPARE(local.reply, nullptr);
    // An envelope over a non-zero starting code keeps that code but takes message and data.
    const Response kept(R"({"code":"0","message":"m","data":2})", 10002, QStringLiteral("e"), nullptr);
    QCOMPARE(kept.code, 10002);
    QCOMPARE(kept.message, QStringLiteral("m"));
    QCOMPARE(kept.data.toInt(), 2);
    // The envelope's code 3 replaces the starting code 0, but its empty message does not overwrite
    // the text passed in.
    const Response emptyMessage(R"({"code":"3","message":""})", 0, QStringLiteral("given"), nullptr);
    QCOMPARE(emptyMessage.message, QStringLiteral("given"));
}

// The last argument of sendRequest() is 2 here, where most tests pass 1, and still a single
// request may reach the server. The 200 ms wait leaves time for a repeated one to show up before
// they are counted.
void TestTransport::retriesNeverResend()
{
    server.setReply("/once", Reply::text("down", 503));
    RequestTransport transport(2, nullptr);
    Receiver receiver;
    transport.sendRequest(makeRequest("/once"), 5000, &receiver, kDone, 2);
    QTRY_COMPARE_WITH_TIMEOUT(receiver.responses.size(), 1, 5000);
    QTest::qWait(200);
    QCOMPARE(server.requests("/once").size(), 1);
    QCOMPARE(receiver.responses.first().code, 10002);
}

// Numbers 1, 2 and 3 select GET, PUT and DELETE; 0 and numbers outside that range, such as 7 and
// -1, mean POST. GET and DELETE go out without a body although methods() gives each request one.
void TestTransport::methods_data()
{
    QTest::addColumn<int>("method");
    QTest::addColumn<QByteArray>("verb");
    QTest::addColumn<bool>("withBody");
    QTest::newRow("0 post") << 0 << QByteArray("POST") << true;
    QTest::newRow("1 get") << 1 << QByteArray("GET") << false;
    QTest::newRow("2 put") << 2 << QByteArray("PUT") << true;
    QTest::newRow("3 delete") << 3 << QByteArray("DELETE") << false;
    QTest::newRow("7 post") << 7 << QByteArray("POST") << true;
    QTest::newRow("-1 post") << -1 << QByteArray("POST") << true;
}

void TestTransport::methods()
{
    QFETCH(int, method);
    QFETCH(QByteArray, verb);
    QFETCH(bool, withBody);
    RequestTransport transport(2, nullptr);
    Receiver receiver;
    // The two Chinese characters take three bytes each in UTF-8, so this text has 19 characters
    // but 23 bytes. A content length counted in characters would cut the body short.
    const QString body = QString::fromUtf8(R"({"name":"张三","n":1})");
    transport.sendRequest(makeRequest("/verb", method, body), 5000, &receiver, kDone, 1);
    QTRY_COMPARE_WITH_TIMEOUT(receiver.responses.size(), 1, 5000);
    QCOMPARE(receiver.responses.first().code, 0);
    const auto recorded = server.lastRequest();
    QCOMPARE(recorded.method, verb);
    QCOMPARE(recorded.path, QStringLiteral("/verb"));
    QCOMPARE(recorded.body, withBody ? body.toUtf8() : QByteArray());
    if (withBody)
        QCOMPARE(recorded.header("content-length"), QByteArray::number(body.toUtf8().size()));
    // Checked for each verb, so the content type is sent with GET and DELETE too, where there is
    // no body.
    QCOMPARE(recorded.header("content-type"), QByteArray("application/json"));
}

void TestTransport::headersAndCookies()
{
    RequestTransport transport(2, nullptr);
    // X-Both is set here and in the request, and the request's value must win. A default header
    // only fills a gap, as X-Default does.
    transport.setRequestHeaders({{"X-Default", "d"}, {"X-Both", "from-default"}});
    QCOMPARE(transport.headers().value("X-Default"), QStringLiteral("d"));
    Receiver receiver;
    Request request = makeRequest("/headers?access_token=abc&x=1");
    request.headers = {{"X-Both", "from-request"}, {"X-Own", "o"}};
    request.sendCookies = true;
    request.cookies = {QNetworkCookie("sid", "42"), QNetworkCookie("lang", "zh")};
    transport.sendRequest(request, 5000, &receiver, kDone, 1);
    QTRY_COMPARE_WITH_TIMEOUT(receiver.responses.size(), 1, 5000);
    const auto recorded = server.lastRequest();
    QCOMPARE(recorded.header("x-default"), QByteArray("d"));
    QCOMPARE(recorded.header("x-both"), QByteArray("from-request"));
    QCOMPARE(recorded.header("x-own"), QByteArray("o"));
    QVERIFY(recorded.header("cookie").contains("sid=42"));
    QVERIFY(recorded.header("cookie").contains("lang=zh"));
    QCOMPARE(recorded.queryItem("access_token"), QStringLiteral("abc"));
    QCOMPARE(recorded.queryItem("x"), QStringLiteral("1"));
    // The delivered request is the task's copy, default headers merged in.
    QCOMPARE(receiver.requests.first().headers.value("X-Default"), QStringLiteral("d"));

    // Without the switch no cookie goes out.
    request.sendCookies = false;
    // The same transport is used again, so a cookie left over from the first request would show up
    // here. The request's own cookie list is also still filled; only the switch has changed.
    transport.sendRequest(request, 5000, &receiver, kDone, 1);
    QTRY_COMPARE_WITH_TIMEOUT(receiver.responses.size(), 2, 5000);
    QVERIFY(!server.lastRequest().header("cookie").contains("sid=42"));
}

// encodeBody percent-encodes the text but leaves letters, digits and the equals sign: & becomes
// %26, the space %20, the slash %2F, and é its two UTF-8 bytes %C3%A9. The 11 characters grow to
// 22 bytes, and the content length has to count the encoded form.
void TestTransport::encodedBody()
{
    RequestTransport transport(2, nullptr);
    Receiver receiver;
    Request request = makeRequest("/encoded", Request::Post, QString::fromUtf8("a=1&b=x y/é"));
    request.encodeBody = true;
    transport.sendRequest(request, 5000, &receiver, kDone, 1);
    QTRY_COMPARE_WITH_TIMEOUT(receiver.responses.size(), 1, 5000);
    const auto recorded = server.lastRequest();
    QCOMPARE(recorded.body, QByteArray("a=1%26b=x%20y%2F%C3%A9"));
    QCOMPARE(recorded.header("content-length"), QByteArray::number(recorded.body.size()));
}

// No maxBodyBytes is set, so 8 MiB must come through whole. The envelope adds 22 characters, which
// makes raw 8388630 bytes long and the data string 8388608.
void TestTransport::largeBody()
{
    QByteArray data(8 * 1024 * 1024, 'x');
    const QByteArray body = "{\"code\":\"0\",\"data\":\"" + data + "\"}";
    server.setReply("/large", Reply::json(body));
    RequestTransport transport(2, nullptr);
    Receiver receiver;
    transport.sendRequest(makeRequest("/large", Request::Get), 20000, &receiver, kDone, 1);
    QTRY_COMPARE_WITH_TIMEOUT(receiver.responses.size(), 1, 20000);
    QCOMPARE(receiver.responses.first().code, 0);
    QCOMPARE(receiver.responses.first().raw.size(), body.size());
    QCOMPARE(receiver.responses.first().data.toString().size(), data.size());
}

// A request with a body bound: an answer past it, announced or not, is stopped where it passes and
// fails; one within it arrives whole.
void TestTransport::boundedBody_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("bodyBytes");
    QTest::addColumn<QByteArray>("announced"); // a Content-Length in place of the body's
    QTest::addColumn<bool>("delivered");
    const int bound = 1024 * 1024;
    // The bound itself is still allowed: 1048576 bytes are delivered, and the next row fails with
    // a single byte more.
    QTest::newRow("within the bound") << int(YqTestHttpServer::Mode::Normal) << bound << QByteArray() << true;
    QTest::newRow("past it") << int(YqTestHttpServer::Mode::Normal) << bound + 1 << QByteArray() << false;
    // Without an announced length the transport can notice the excess only by counting the bytes
    // as they arrive.
    QTest::newRow("past it without a length") << int(YqTestHttpServer::Mode::NoLength) << 4 * bound << QByteArray() << false;
    // Just 1024 bytes are sent, far below the bound, so counting them would never stop this
    // request. It ends before the 20 s time-out only if the announced 64 MiB is judged by itself.
    QTest::newRow("announced past it, stalled") << int(YqTestHttpServer::Mode::Stall) << 1024 << QByteArray::number(64 * bound) << false;
}

void TestTransport::boundedBody()
{
    QFETCH(int, mode);
    QFETCH(int, bodyBytes);
    QFETCH(QByteArray, announced);
    QFETCH(bool, delivered);
    Reply reply = Reply::typed("application/octet-stream", QByteArray(bodyBytes, 'b'));
    reply.mode = YqTestHttpServer::Mode(mode);
    if (!announced.isEmpty())
        reply.headers.append(qMakePair(QByteArray("Content-Length"), announced));
    server.setReply("/bounded", reply);
    RequestTransport transport(2, nullptr);
    Receiver receiver;
    Request request = makeRequest("/bounded", Request::Get);
    // Must stay equal to bound in boundedBody_data(), whose rows sit exactly at this limit and one
    // byte past it.
    request.maxBodyBytes = 1024 * 1024;
    QElapsedTimer clock;
    clock.start();
    transport.sendRequest(request, 20000, &receiver, kDone, 1);
    QTRY_COMPARE_WITH_TIMEOUT(receiver.responses.size(), 1, 20000);
    QVERIFY(clock.elapsed() < 10000); // the stalled answer is not waited out
    const Response& response = receiver.responses.first();
    if (delivered) {
        QCOMPARE(response.code, int(Response::Success));
        QCOMPARE(response.raw.size(), bodyBytes);
    } else {
        QCOMPARE(response.code, int(Response::NetworkError));
        // Bytes that came in before the stop are not handed over, so a receiver cannot mistake a
        // part for the whole answer.
        QVERIFY(response.raw.isEmpty());
        QVERIFY2(response.message.contains(QLatin1String("larger than")), qPrintable(response.message));
    }
    QTest::qWait(100);
    QCOMPARE(receiver.responses.size(), 1);
}

void TestTransport::setCookieReplacesJar()
{
    Reply reply = Reply::envelope("\"0\"", "", "null");
    reply.headers.append(qMakePair(QByteArray("Set-Cookie"), QByteArray("session=s1; Path=/")));
    server.setReply("/login", reply);
    RequestTransport transport(2, nullptr);
    Receiver receiver;
    transport.sendRequest(makeRequest("/login"), 5000, &receiver, kDone, 1);
    QTRY_COMPARE_WITH_TIMEOUT(receiver.responses.size(), 1, 5000);
    // With a concurrency of 2 there is no second queue, so the cookie can only be in the jar of
    // the first. The cast gives null if that jar is of another class.
    auto* jar = qobject_cast<NetworkCookieJar*>(transport.firstQueue()->cookieJar());
    QVERIFY(jar);
    QCOMPARE(jar->cookies().size(), 1);
    QCOMPARE(jar->cookies().first().name(), QByteArray("session"));
    // The cookie came with the answer to /login, but its Path=/ makes it valid for other paths on
    // the same server too.
    QCOMPARE(transport.firstQueue()->cookiesForUrl(QUrl(server.url("/x"))).size(), 1);
}

void TestTransport::timeoutDeliversOnce_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("delayMs");
    QTest::newRow("never answered") << int(Mode::NeverAnswer) << 0;
    // The answer comes about 400 ms after the 200 ms time-out, when the response has already been
    // delivered, and must not cause a second one.
    QTest::newRow("answered past the time-out") << int(Mode::Normal) << 600;
}

void TestTransport::timeoutDeliversOnce()
{
    QFETCH(int, mode);
    QFETCH(int, delayMs);
    Reply reply = Reply::envelope("\"0\"", "", "1");
    reply.mode = Mode(mode);
    reply.delayMs = delayMs;
    server.setReply("/slow", reply);
    RequestTransport transport(2, nullptr);
    Receiver receiver;
    transport.sendRequest(makeRequest("/slow"), 200, &receiver, kDone, 2);
    QTRY_COMPARE_WITH_TIMEOUT(receiver.responses.size(), 1, 3000);
    QCOMPARE(receiver.responses.first().code, 4);
    QCOMPARE(receiver.responses.first().message, QStringLiteral("Timeout"));
    // The wait starts at the time-out and has to outlast the late answer: 900 ms for the delayed
    // row, 300 ms for the one that is never answered.
    QTest::qWait(delayMs + 300);
    QCOMPARE(receiver.responses.size(), 1);
    // The queue has room again.
    QTRY_VERIFY(transport.firstQueue()->runningTaskList().isEmpty());
}

void TestTransport::concurrencyLimit()
{
    Reply hold = Reply::envelope("\"0\"", "", "null");
    // Unanswered requests keep their places, so the third one can start only after a cancel frees
    // a place.
    hold.mode = Mode::NeverAnswer;
    server.setReply("/hold", hold);
    RequestTransport transport(2, nullptr);
    Receiver receiver;
    QList<int> seqs;
    for (int i = 0; i < 3; ++i) {
        Request request = makeRequest("/hold");
        request.seq = transport.getNextSeq();
        seqs.append(request.seq);
        transport.sendRequest(request, 10000, &receiver, kDone, 1);
    }
    QVERIFY(server.waitForRequests(2, 3000));
    QTest::qWait(200);
    QCOMPARE(server.requestCount(), 2);
    QCOMPARE(transport.firstQueue()->waitingTaskList().size(), 1);
    // The first request is one of the two running. Cancelling it must free its place and start the
    // waiting one, which raises the server's count from 2 to 3.
    QVERIFY(transport.cancelRequest(seqs.first()));
    QTRY_COMPARE_WITH_TIMEOUT(server.requestCount(), 3, 3000);
    transport.cancelRequests();
    QTest::qWait(50);
    // Cancelled requests end silently: the receiver gets no response for them, not even one with
    // an error code.
    QVERIFY(receiver.responses.isEmpty());
}

void TestTransport::cancelRunningAndWaiting()
{
    server.setReply("/slow", Reply::envelope("\"0\"", "", "null").delayed(300));
    // With one place, the second request has to wait for as long as the first is running.
    RequestTransport transport(1, nullptr);
    Receiver receiver;
    Request running = makeRequest("/slow");
    running.seq = transport.getNextSeq();
    Request waiting = makeRequest("/waiting");
    waiting.seq = transport.getNextSeq();
    transport.sendRequest(running, 5000, &receiver, kDone, 1);
    transport.sendRequest(waiting, 5000, &receiver, kDone, 1);
    QVERIFY(server.waitForRequests(1, 3000));
    QVERIFY(!transport.cancelRequest(-77));
    // The waiting request is cancelled first. In the other order the freed place would start it,
    // and /waiting could reach the server.
    QVERIFY(transport.cancelRequest(waiting.seq));
    QVERIFY(transport.cancelRequest(running.seq));
    // A cancelled number is no longer known, so a second cancel returns false just as the made-up
    // number -77 does.
    QVERIFY(!transport.cancelRequest(running.seq));
    QTest::qWait(500);
    QVERIFY(receiver.responses.isEmpty());
    QVERIFY(server.requests("/waiting").isEmpty());
}

void TestTransport::cancelAllOfOneQueue()
{
    server.setReply("/slow", Reply::envelope("\"0\"", "", "null").delayed(200));
    RequestTransport transport(6, nullptr);   // two queues of three
    Receiver receiver;
    // Eight requests meet six places, so three run and one waits in each queue. The event loop has
    // not run when the counts are read, so sendRequest() itself must put a task in a free place.
    for (int i = 0; i < 8; ++i)
        transport.sendRequest(makeRequest("/slow"), 5000, &receiver, kDone, 1);
    // New requests go to the queue with fewer waiting tasks.
    QCOMPARE(transport.firstQueue()->runningTaskList().size(), 3);
    QCOMPARE(transport.secondQueue()->runningTaskList().size(), 3);
    QCOMPARE(transport.firstQueue()->waitingTaskList().size() + transport.secondQueue()->waitingTaskList().size(), 2);
    transport.secondQueue()->cancelRequests();
    // Cancelling the second queue drops its three running tasks and the waiting one. The first
    // queue keeps 3 + 1 = 4, which must all still be delivered.
    QTRY_COMPARE_WITH_TIMEOUT(receiver.responses.size(), 4, 5000);
    QTest::qWait(300);
    QCOMPARE(receiver.responses.size(), 4);
}

void TestTransport::receiverDestroyedGetsNothing()
{
    server.setReply("/slow", Reply::envelope("\"0\"", "", "null").delayed(200));
    RequestTransport transport(2, nullptr);
    auto* receiver = new Receiver;
    transport.sendRequest(makeRequest("/slow"), 5000, receiver, kDone, 1);
    // Makes sure the request is under way before the receiver is deleted. The 200 ms delay holds
    // back the answer, so the delivery falls due after the receiver is gone.
    QVERIFY(server.waitForRequests(1, 3000));
    delete receiver;
    // The request runs to its end and the task goes away.
    QTRY_VERIFY_WITH_TIMEOUT(transport.firstQueue()->runningTaskList().isEmpty(), 3000);
}

void TestTransport::unusableSlotsGetNothing_data()
{
    QTest::addColumn<QByteArray>("slot");
    QTest::newRow("null") << QByteArray();
    QTest::newRow("unknown") << QByteArray("1onMissing(const Request&, const Response&)");
    // This slot exists, but its argument does not fit a delivery. Calling it anyway would read a
    // Request as an int; otherCalls would show that.
    QTest::newRow("other arguments") << QByteArray("1onOther(int)");
    QTest::newRow("only the digit") << QByteArray("1");
}

void TestTransport::unusableSlotsGetNothing()
{
    QFETCH(QByteArray, slot);
    RequestTransport transport(2, nullptr);
    Receiver receiver;
    // constData() of a null QByteArray points to an empty string, so the null row needs nullptr
    // passed explicitly.
    transport.sendRequest(makeRequest("/x"), 5000, &receiver, slot.isNull() ? nullptr : slot.constData(), 1);
    transport.sendRequest(makeRequest("/x"), 5000, nullptr, kDone, 1);
    // A missing slot or receiver prevents the delivery, not the request: both requests must reach
    // the server and then leave the queue.
    QVERIFY(server.waitForRequests(2, 3000));
    QTRY_VERIFY_WITH_TIMEOUT(transport.firstQueue()->runningTaskList().isEmpty(), 3000);
    QVERIFY(receiver.responses.isEmpty());
    QCOMPARE(receiver.otherCalls, 0);
}

// Both spellings must find the slot declared with the namespace. A plain comparison of signature
// texts would match the first and miss the second.
void TestTransport::qualifiedSlotSignature()
{
    RequestTransport transport(2, nullptr);
    Receiver receiver;
    transport.sendRequest(makeRequest("/x"), 5000, &receiver,
                          SLOT(onQualified(const YqYavCore::Request&, const YqYavCore::Response&)), 1);
    transport.sendRequest(makeRequest("/x"), 5000, &receiver, SLOT(onQualified(const Request&, const Response&)), 1);
    QTRY_COMPARE_WITH_TIMEOUT(receiver.responses.size(), 2, 5000);
}

void TestTransport::receiverInAnotherThreadGetsNothing()
{
    QThread thread;
    thread.start();
    Receiver receiver;
    // From here on the receiver belongs to a thread other than the transport's. The result must be
    // dropped, neither delivered directly nor queued to that thread.
    receiver.moveToThread(&thread);
    RequestTransport transport(2, nullptr);
    transport.sendRequest(makeRequest("/x"), 5000, &receiver, kDone, 1);
    QVERIFY(server.waitForRequests(1, 3000));
    QTRY_VERIFY_WITH_TIMEOUT(transport.firstQueue()->runningTaskList().isEmpty(), 3000);
    // The other thread's event loop is still running during this wait, so a call queued to it
    // would be carried out and recorded.
    QTest::qWait(50);
    // The thread has to end before responses is read, or both threads could use the list at once.
    // A QThread must also not be destroyed while it is still running.
    thread.quit();
    thread.wait();
    QVERIFY(receiver.responses.isEmpty());
}

void TestTransport::transportDestroyedWhileRunning()
{
    server.setReply("/slow", Reply::envelope("\"0\"", "", "null").delayed(200));
    Receiver receiver;
    auto* transport = new RequestTransport(2, nullptr);
    for (int i = 0; i < 4; ++i)
        transport->sendRequest(makeRequest("/slow"), 5000, &receiver, kDone, 1);
    QVERIFY(server.waitForRequests(2, 3000));
    // Two requests are running and two are waiting at this point. The 400 ms that follow outlast
    // the 200 ms reply delay, so a late delivery would be seen.
    delete transport;
    QTest::qWait(400);
    QVERIFY(receiver.responses.isEmpty());
}

void TestTransport::logLinesCarryNoToken()
{
    server.setReply("/fail", Reply::text("no", 500));
    RequestTransport transport(2, nullptr);
    Receiver receiver;
    QStringList lines;
    {
        YqLogCapture log;
        transport.sendRequest(makeRequest("/fail?x=1&access_token=SECRET-TOKEN-123&y=2"), 5000, &receiver, kDone, 1);
        QTRY_COMPARE_WITH_TIMEOUT(receiver.responses.size(), 1, 5000);
        // The lines are copied out while the capture still exists, because the checks come after
        // the block.
        lines = log.lines();
    }
    QCOMPARE(receiver.responses.first().code, 10002);
    // Qt's error text for a failed reply usually quotes the whole URL, and that text becomes the
    // message when the body has no envelope. The token therefore has to be removed here as well as
    // from the log.
    QVERIFY2(!receiver.responses.first().message.contains(QLatin1String("SECRET-TOKEN-123")),
             qPrintable(receiver.responses.first().message));
    QVERIFY2(!lines.isEmpty(), "a failure leaves a log line");
    bool mentionsPath = false;
    for (const QString& line : qAsConst(lines)) {
        QVERIFY2(!line.contains(QLatin1String("SECRET-TOKEN-123")), qPrintable(line));
        // The parameter name stays and only its value is emptied; x=1 and y=2 around it are kept,
        // so the line still shows which request failed.
        mentionsPath = mentionsPath || line.contains(QLatin1String("/fail?x=1&access_token=&y=2"));
    }
    QVERIFY(mentionsPath);
}

// A QCoreApplication is enough: its event loop drives the sockets, timers and QTRY waits, and no
// GUI type is used. The moc file is included below because the Q_OBJECT classes are defined in
// this source file, not in a header.
QTEST_GUILESS_MAIN(TestTransport)
#include "tst_transport.moc"
