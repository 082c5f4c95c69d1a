/*
 * Runs CYqNetworkRequest against a local HTTP server and checks which client is the current
 * instance, how file and API addresses are built, what a JSON request looks like on arrival, and
 * what text is made for the log. Answers come back either as a raw QNetworkReply or through a slot
 * on Receiver, so the tests wait in the event loop for them. init() points the API address at the
 * server and sets a known token, which the address and log tests then look for.
 */
#include "CYqNetworkRequest.h"
#include "CYqYavCore.h"

#include "httpserver/YqTestHttpServer.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QTest>

using namespace YqYavCore;
using Reply = YqTestHttpServer::Reply;

namespace {

// Collects answers in order of arrival. The SLOT() texts in the tests are matched against onDone
// at run time, so a change to its parameters must be repeated there; the compiler does not notice
// a mismatch.
class Receiver : public QObject
{
    Q_OBJECT
public:
    QList<Response> responses;
public slots:
    void onDone(const Request&, const Response& response) { responses.append(response); }
};

} // namespace

class TestNetworkRequest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    void instanceFollowsTheClient();
    void fileSchemes_data();
    void fileSchemes();
    void httpsStaysHttps();
    void networkFileThroughTransport();
    void apiUrl_data();
    void apiUrl();
    void jsonRequestReachesServer();
    void yavSource_data();
    void yavSource();
    void timestamp();
    void failureTextCarriesNoToken();
    void bodyForLog_data();
    void bodyForLog();

private:
    YqTestHttpServer server;
};

void TestNetworkRequest::initTestCase()
{
    // The server must be running before init() asks it for its address.
    QVERIFY(server.start());
}

void TestNetworkRequest::init()
{
    server.clearRequests();
    CYqYavCore* core = CYqYavCore::instance();
    core->appConfig.networkUrl.yav_api_url = server.url(QString());
    core->loginInfo.accessToken = QStringLiteral("TOKEN-XYZ");
}

void TestNetworkRequest::instanceFollowsTheClient()
{
    // Holds only while no client exists. The other tests keep their clients on the stack, so none
    // survives into this one.
    QCOMPARE(CYqNetworkRequest::instance(), nullptr);
    auto* first = new CYqNetworkRequest(nullptr);
    QCOMPARE(CYqNetworkRequest::instance(), first);
    {
        // The newest client becomes the current instance, and the block ends its life so that the
        // last check sees the pointer cleared.
        CYqNetworkRequest second(nullptr);
        QCOMPARE(CYqNetworkRequest::instance(), &second);
        delete first;   // an older client going away leaves the newest in place
        QCOMPARE(CYqNetworkRequest::instance(), &second);
    }
    // Previously the pointer dangled after the client was destroyed.
    QCOMPARE(CYqNetworkRequest::instance(), nullptr);
}

// The rows cover prefixes other than https, and each must end up as a plain http request to the
// same host and path. The upper-case row differs from the one before in letter case alone.
void TestNetworkRequest::fileSchemes_data()
{
    QTest::addColumn<QString>("prefix");
    QTest::newRow("http") << "http://";
    QTest::newRow("other scheme") << "ftp://";
    QTest::newRow("upper-case other") << "FTP://";
    QTest::newRow("no scheme") << "";
}

void TestNetworkRequest::fileSchemes()
{
    QFETCH(QString, prefix);
    server.setReply("/file.bin", Reply::text("file-bytes"));
    CYqNetworkRequest client(nullptr);
    const QString url = prefix + QStringLiteral("127.0.0.1:%1/file.bin").arg(server.port());
    QNetworkReply* reply = client.requestNetworkGetFile(url);
    QVERIFY(reply);
    QCOMPARE(reply->url().scheme(), QStringLiteral("http"));
    // The body is read after the reply has finished, since readAll() before that could return just
    // a part of it.
    QTRY_VERIFY_WITH_TIMEOUT(reply->isFinished(), 5000);
    QCOMPARE(reply->error(), QNetworkReply::NoError);
    QCOMPARE(reply->readAll(), QByteArray("file-bytes"));
    QCOMPARE(server.lastRequest().method, QByteArray("GET"));
    // The test disposes of the returned reply itself, while the client still exists.
    delete reply;
}

void TestNetworkRequest::httpsStaysHttps()
{
    CYqNetworkRequest client(nullptr);
    // Nothing listens there for TLS; only the scheme of the request is looked at.
    QNetworkReply* reply = client.requestNetworkGetFile(QStringLiteral("https://127.0.0.1:%1/x").arg(server.port()));
    QCOMPARE(reply->url().scheme(), QStringLiteral("https"));
    // Aborted without waiting, so the outcome of the connection plays no part in the test.
    reply->abort();
    delete reply;
}

void TestNetworkRequest::networkFileThroughTransport()
{
    server.setReply("/doc.txt", Reply::text("plain text file"));
    CYqNetworkRequest client(nullptr);
    Receiver receiver;
    client.getNetworkFile(server.url("/doc.txt"), &receiver, SLOT(onDone(const Request&, const Response&)));
    QTRY_COMPARE_WITH_TIMEOUT(receiver.responses.size(), 1, 5000);
    // The body is plain text and no JSON envelope, yet the download counts as a success with code
    // 0 and its bytes arrive unchanged in raw.
    QCOMPARE(receiver.responses.first().code, 0);
    QCOMPARE(receiver.responses.first().raw, QByteArray("plain text file"));
    QCOMPARE(server.lastRequest().method, QByteArray("GET"));
}

void TestNetworkRequest::apiUrl_data()
{
    QTest::addColumn<bool>("withToken");
    QTest::addColumn<QString>("suffix");
    // The token is added as a query item behind the path; without it the address ends with the
    // path and has no question mark.
    QTest::newRow("with token") << true << "/yav-config/config/whole/sync?access_token=TOKEN-XYZ";
    QTest::newRow("without token") << false << "/yav-config/config/whole/sync";
}

void TestNetworkRequest::apiUrl()
{
    QFETCH(bool, withToken);
    QFETCH(QString, suffix);
    QCOMPARE(CYqNetworkRequest::apiUrl(QStringLiteral("/yav-config/config/whole/sync"), withToken),
             server.url(QString()) + suffix);
}

void TestNetworkRequest::jsonRequestReachesServer()
{
    // The code is given with quotes, as the JSON string "0", and must still come out as the number
    // 0 in the response.
    server.setReply("/yv-lec/x/y", Reply::envelope("\"0\"", "", R"({"id":1})"));
    CYqNetworkRequest client(nullptr);
    Receiver receiver;
    QJsonObject body{{"pid", CYqNetworkRequest::productIdText()}, {"lessonId", 12}, {"name", QString::fromUtf8("课")}};
    const Request first = client.makeJsonRequest(CYqNetworkRequest::apiUrl("/yv-lec/x/y"), body);
    // Built but never sent: it shows that the sequence number goes up by one when a request is
    // made, not when it is sent.
    const Request second = client.makeJsonRequest(CYqNetworkRequest::apiUrl("/yv-lec/x/y"), body, Request::Put);
    QCOMPARE(second.seq, first.seq + 1);
    QCOMPARE(first.method, int(Request::Post));
    QCOMPARE(first.contentType, QStringLiteral("application/json"));
    QVERIFY(!first.encodeBody && !first.sendCookies && first.headers.isEmpty());
    // Sending returns the request's own sequence number, which lets a caller match an answer to
    // its request.
    QCOMPARE(client.sendApiRequest(first, &receiver, SLOT(onDone(const Request&, const Response&))), first.seq);
    QTRY_COMPARE_WITH_TIMEOUT(receiver.responses.size(), 1, 5000);
    QCOMPARE(receiver.responses.first().code, 0);
    const auto recorded = server.lastRequest();
    QCOMPARE(recorded.method, QByteArray("POST"));
    QCOMPARE(recorded.queryItem("access_token"), QStringLiteral("TOKEN-XYZ"));
    // QJsonObject keeps its members sorted by key, so pid comes last although it was inserted
    // first. It is sent as text, while lessonId stays a number.
    QCOMPARE(recorded.body, QString::fromUtf8(R"({"lessonId":12,"name":"课","pid":"11783"})").toUtf8());
    QCOMPARE(recorded.header("content-type"), QByteArray("application/json"));
}

void TestNetworkRequest::yavSource_data()
{
    QTest::addColumn<QString>("role");
    QTest::addColumn<QString>("source");
    QTest::newRow("student") << "STUDENT" << "1040";
    QTest::newRow("teacher") << "TEACHER" << "1039";
    QTest::newRow("tutor") << "TUTOR" << "1039";
}

void TestNetworkRequest::yavSource()
{
    QFETCH(QString, role);
    QFETCH(QString, source);
    CYqYavCore* core = CYqYavCore::instance();
    // Both role fields get the same value, so the expected source does not depend on which of them
    // is read.
    core->loginInfo.role = role;
    core->loginInfo.selfInfo.role = role;
    QCOMPARE(CYqNetworkRequest::yavSourceText(), source);
}

void TestNetworkRequest::timestamp()
{
    const qint64 before = QDateTime::currentSecsSinceEpoch();
    bool ok = false;
    const qint64 stamp = CYqNetworkRequest::timestampText().toLongLong(&ok);
    QVERIFY(ok);
    // The stamp is in whole seconds. The margin of two covers a second changing between the two
    // calls: with before at 100, stamps from 100 to 102 pass.
    QVERIFY(stamp >= before && stamp <= before + 2);
}

void TestNetworkRequest::failureTextCarriesNoToken()
{
    Request request;
    request.url = CYqNetworkRequest::apiUrl("/yav-device/workOrder/graySwitch");
    // The token occurs twice in the input, in the request's address and again inside the error
    // text that quotes it. Both places must lose it.
    const Response response(10002, QStringLiteral("Error transferring %1 - server replied").arg(request.url));
    const QString text = CYqNetworkRequest::replyFailureText(QStringLiteral("onRequestX"), request, response);
    QVERIFY2(!text.contains(QLatin1String("TOKEN-XYZ")), qPrintable(text));
    // Only the token's value is cut, so "access_token=" stays visible. By default " error : "
    // follows with a space in front; the last argument replaces that separator, as the check below
    // shows.
    QVERIFY(text.startsWith(QStringLiteral("onRequestX ") + server.url("/yav-device/workOrder/graySwitch?access_token= error : ")));
    const QString tight = CYqNetworkRequest::replyFailureText(QStringLiteral("f"), request, Response(4, "Timeout"),
                                                              QStringLiteral("error : "));
    QVERIFY(tight.endsWith(QLatin1String("access_token=error : Timeout")));
}

void TestNetworkRequest::bodyForLog_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("logged");
    // Three spellings of the token member are removed whole, name included, and the remaining
    // member is kept.
    QTest::newRow("token members out") << R"({"access_token":"a","accessToken":"b","Token":"c","lessonId":3})"
                                       << R"({"lessonId":3})";
    QTest::newRow("no token") << R"({"a":1})" << R"({"a":1})";
    // Text that does not parse as JSON has no members to remove, so the value after
    // "access_token=" is cut from the text instead.
    QTest::newRow("not JSON with a url") << "x?access_token=zz" << "x?access_token=";
}

void TestNetworkRequest::bodyForLog()
{
    QFETCH(QString, body);
    QFETCH(QString, logged);
    QCOMPARE(CYqNetworkRequest::bodyForLog(body), logged);
}

QTEST_MAIN(TestNetworkRequest)
#include "tst_networkrequest.moc"
