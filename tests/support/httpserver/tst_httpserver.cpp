/*
 * Runs the test HTTP server on its own thread and checks it from the test thread, over real
 * connections to 127.0.0.1. A test scripts a path on the shared server, sends a request through
 * the shared QNetworkAccessManager or a raw QTcpSocket, then compares both the reply received and
 * the request the server recorded. Raw sockets serve where the exact bytes matter, such as chunked
 * framing or a reply ended by closing. The multipart parser is also called directly, without the
 * network. Recorded requests are cleared before each test, while each test function uses paths of
 * its own.
 */
#include "httpserver/YqTestHttpServer.h"

#include <QEventLoop>
#include <QHttpMultiPart>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QHostAddress>
#include <QTcpSocket>
#include <QTest>

using Reply = YqTestHttpServer::Reply;

// QtTest calls initTestCase() once, then init() before each test function and each data row. A
// slot ending in _data only fills the table for the function whose name it extends.
class TestHttpServer : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void recordsRequest();
    void multipartParts();
    void multipartParser_data();
    void multipartParser();
    void scriptedSequenceAndHandler();
    void chunkedBody();
    void unscriptedPathIs404();
    void byteRanges_data();
    void byteRanges();
    void lengthAnnouncedOrLeftOut();

private:
    // Returns the same pointer it is given, so the caller still has to delete the reply.
    QNetworkReply* finished(QNetworkReply* reply);
    QNetworkAccessManager manager;
    YqTestHttpServer server;
};

void TestHttpServer::initTestCase()
{
    // Without this a proxy configured on the machine could receive the requests meant for
    // 127.0.0.1.
    manager.setProxy(QNetworkProxy(QNetworkProxy::NoProxy));
    // The port is known only once the server has started, and url() builds on it. A failure here
    // makes QtTest skip the test functions.
    QVERIFY(server.start());
}

void TestHttpServer::init()
{
    // Tests count requests from zero and read them by index, so leftovers from an earlier test or
    // row would break requestCount() and requests().at(0).
    server.clearRequests();
}

QNetworkReply* TestHttpServer::finished(QNetworkReply* reply)
{
    // A reply that has already finished does not emit the signal again, so entering the loop then
    // would never end.
    if (!reply->isFinished()) {
        QEventLoop loop;
        connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        // This loop has no time limit of its own. Do not pass a reply the server leaves open, as
        // with Mode::Stall.
        loop.exec();
    }
    return reply;
}

void TestHttpServer::byteRanges_data()
{
    QTest::addColumn<QByteArray>("range");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArray>("contentRange");
    // The file has 10 bytes at offsets 0 to 9, and both ends of a range are inclusive. An empty
    // range means that no Range header is sent.
    QTest::newRow("whole") << QByteArray() << 200 << QByteArray("0123456789") << QByteArray();
    QTest::newRow("open end") << QByteArray("bytes=7-") << 206 << QByteArray("789") << QByteArray("bytes 7-9/10");
    QTest::newRow("closed") << QByteArray("bytes=2-4") << 206 << QByteArray("234") << QByteArray("bytes 2-4/10");
    // The end is cut to the last offset: 8-99 becomes 8-9, two bytes.
    QTest::newRow("end past the file") << QByteArray("bytes=8-99") << 206 << QByteArray("89") << QByteArray("bytes 8-9/10");
    // Offset 10 is the first one past the file, so nothing can be served and Content-Range gives
    // just the size.
    QTest::newRow("start past the file") << QByteArray("bytes=10-") << 416 << QByteArray() << QByteArray("bytes */10");
}

void TestHttpServer::byteRanges()
{
    QFETCH(QByteArray, range);
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, contentRange);
    server.setHandler("/file.bin", YqTestHttpServer::byteRangeHandler("0123456789", "application/octet-stream"));
    QNetworkRequest request(QUrl(server.url("/file.bin")));
    if (!range.isEmpty())
        request.setRawHeader("Range", range);
    QNetworkReply* reply = finished(manager.get(request));
    QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), status);
    QCOMPARE(reply->readAll(), body);
    // rawHeader() gives an empty array for a header that is absent, which is what the "whole" row
    // expects.
    QCOMPARE(reply->rawHeader("Content-Range"), contentRange);
    // Expected in every row, with 200 and 416 as well as 206.
    QCOMPARE(reply->rawHeader("Accept-Ranges"), QByteArray("bytes"));
    reply->deleteLater();
}

void TestHttpServer::recordsRequest()
{
    server.setReply("/a/b", Reply::json(R"({"ok":1})", 201));
    // %E8%AF%BE is the UTF-8 encoding of 课. The recorded query stays raw, and queryItem() decodes
    // it.
    QNetworkRequest request(QUrl(server.url("/a/b?x=1&name=%E8%AF%BE")));
    request.setRawHeader("X-Test", "yes");
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
    QScopedPointer<QNetworkReply> reply(finished(manager.put(request, QByteArray("{\"v\":2}"))));
    QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 201);
    QCOMPARE(reply->readAll(), QByteArray(R"({"ok":1})"));
    const auto recorded = server.lastRequest();
    QCOMPARE(recorded.method, QByteArray("PUT"));
    QCOMPARE(recorded.path, QStringLiteral("/a/b"));
    QCOMPARE(recorded.queryItem("x"), QStringLiteral("1"));
    QCOMPARE(recorded.queryItem("name"), QString::fromUtf8("课"));
    // Names are stored in lower case and header() lowers its argument, so X-TEST finds what was
    // sent as X-Test.
    QCOMPARE(recorded.header("X-TEST"), QByteArray("yes"));
    QCOMPARE(recorded.body, QByteArray("{\"v\":2}"));
    QCOMPARE(server.requests("/a/b").size(), 1);
}

void TestHttpServer::multipartParts()
{
    auto* multi = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    QHttpPart field;
    field.setHeader(QNetworkRequest::ContentDispositionHeader, "form-data; name=\"lessonId\"");
    field.setBody("42");
    QHttpPart file;
    file.setHeader(QNetworkRequest::ContentDispositionHeader, "form-data; name=\"file\"; filename=\"shot.png\"");
    file.setHeader(QNetworkRequest::ContentTypeHeader, "image/png");
    // The content holds CRLF followed by "--" twice, so a parser that splits there without
    // comparing the boundary would cut the file short. The explicit length, 20, counts every byte.
    const QByteArray bytes("\x89PNG\r\n\x1a\n--binary\r\n--", 20);
    file.setBody(bytes);
    multi->append(field);
    multi->append(file);
    // No script is set for /upload, so the default reply answers; only the recorded request
    // matters here.
    QScopedPointer<QNetworkReply> reply(finished(manager.post(QNetworkRequest(QUrl(server.url("/upload"))), multi)));
    // The multipart object must outlive the transfer, so it is deleted only after finished() has
    // returned.
    delete multi;
    const auto recorded = server.lastRequest();
    QCOMPARE(recorded.parts.size(), 2);
    QCOMPARE(recorded.part("lessonId")->body, QByteArray("42"));
    QCOMPARE(recorded.part("file")->fileName, QByteArray("shot.png"));
    QCOMPARE(recorded.part("file")->contentType, QByteArray("image/png"));
    QCOMPARE(recorded.part("file")->body, bytes);
    // part() returns null for an unknown name, so a caller must know the part exists before
    // dereferencing.
    QVERIFY(!recorded.part("nothing"));
}

void TestHttpServer::multipartParser_data()
{
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("parts");
    QTest::addColumn<QByteArray>("lastBody");
    QTest::newRow("quoted boundary") << QByteArray("multipart/form-data; boundary=\"b1\"")
                                     << QByteArray("--b1\r\nContent-Disposition: form-data; name=\"a\"\r\n\r\nx\r\n--b1--\r\n")
                                     << 1 << QByteArray("x");
    // The first part has no content: the CRLF after its blank line already belongs to the next
    // delimiter. It still counts, giving 2 parts.
    QTest::newRow("empty part") << QByteArray("multipart/form-data; boundary=b2")
                                << QByteArray("--b2\r\nContent-Disposition: form-data; name=\"a\"\r\n\r\n\r\n--b2\r\n"
                                              "Content-Disposition: form-data; name=\"b\"\r\n\r\nyy\r\n--b2--")
                                << 2 << QByteArray("yy");
    QTest::newRow("no boundary") << QByteArray("multipart/form-data") << QByteArray("--x\r\n\r\n") << 0 << QByteArray();
    // A part without a closing delimiter is dropped rather than returned with the bytes so far.
    QTest::newRow("unterminated") << QByteArray("multipart/form-data; boundary=b3")
                                  << QByteArray("--b3\r\nContent-Disposition: form-data; name=\"a\"\r\n\r\nxyz") << 0
                                  << QByteArray();
}

void TestHttpServer::multipartParser()
{
    QFETCH(QByteArray, contentType);
    QFETCH(QByteArray, body);
    QFETCH(int, parts);
    QFETCH(QByteArray, lastBody);
    const auto parsed = YqTestHttpServer::parseMultipart(contentType, body);
    QCOMPARE(parsed.size(), parts);
    // last() must not be called on an empty list, so rows expecting 0 parts check the count alone.
    if (parts > 0)
        QCOMPARE(parsed.last().body, lastBody);
}

void TestHttpServer::scriptedSequenceAndHandler()
{
    server.setReplies("/seq", {Reply::text("one"), Reply::text("two")});
    QStringList bodies;
    for (int i = 0; i < 3; ++i) {
        QScopedPointer<QNetworkReply> reply(finished(manager.get(QNetworkRequest(QUrl(server.url("/seq"))))));
        bodies << QString::fromUtf8(reply->readAll());
    }
    // Two replies for three requests: the third gets "two" again because the last one repeats.
    QCOMPARE(bodies, (QStringList{"one", "two", "two"}));
    // The handler runs on the server's thread; it uses only its argument, so it needs no locking.
    server.setHandler("/echo", [](const YqTestHttpServer::RecordedRequest& request) {
        return Reply::text(request.method + " " + request.query.toUtf8());
    });
    QScopedPointer<QNetworkReply> reply(finished(manager.get(QNetworkRequest(QUrl(server.url("/echo?k=v"))))));
    QCOMPARE(reply->readAll(), QByteArray("GET k=v"));
}

void TestHttpServer::chunkedBody()
{
    // Two requests on one connection, the first with a chunked body.
    server.setReply("/chunked", Reply::text("ok"));
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, server.port());
    QVERIFY(socket.waitForConnected(3000));
    // The chunks are 5 bytes, "chunk", and 6 bytes, "ed-bod", joined to "chunked-bod". The
    // extension after "6;" must not reach the body, and the parser must stop exactly after the
    // zero chunk for the GET behind it to be read.
    socket.write("POST /chunked?a=1 HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n"
                 "5\r\nchunk\r\n6;ext=1\r\ned-bod\r\n0\r\n\r\n"
                 "GET /second HTTP/1.1\r\nHost: x\r\nContent-Length: 0\r\n\r\n");
    QVERIFY(server.waitForRequests(2, 3000));
    const auto requests = server.requests();
    QCOMPARE(requests.at(0).body, QByteArray("chunked-bod"));
    QCOMPARE(requests.at(0).query, QStringLiteral("a=1"));
    QCOMPARE(requests.at(1).path, QStringLiteral("/second"));
}

void TestHttpServer::unscriptedPathIs404()
{
    QScopedPointer<QNetworkReply> reply(finished(manager.get(QNetworkRequest(QUrl(server.url("/nowhere"))))));
    QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 404);
    // A request without a script is recorded too.
    QCOMPARE(server.requestCount(), 1);
}

// A reply without Content-Length ends with the connection; a scripted Content-Length is sent in
// place of the body's own.
void TestHttpServer::lengthAnnouncedOrLeftOut()
{
    Reply unsized = Reply::text("the whole body");
    unsized.mode = YqTestHttpServer::Mode::NoLength;
    server.setReply("/unsized", unsized);
    Reply announced = Reply::text("0123456789");
    announced.headers.append(qMakePair(QByteArray("Content-Length"), QByteArray("1000000")));
    announced.mode = YqTestHttpServer::Mode::Stall;
    server.setReply("/announced", announced);

    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, server.port());
    QVERIFY(socket.waitForConnected(3000));
    socket.write("GET /unsized HTTP/1.1\r\nHost: x\r\n\r\n");
    QByteArray answer;
    // The loop ends when the server closes the connection or nothing arrives for 3 seconds; the
    // read after it collects bytes left in the buffer.
    while (socket.state() == QAbstractSocket::ConnectedState && socket.waitForReadyRead(3000))
        answer += socket.readAll();
    answer += socket.readAll();
    // The body directly follows the blank line, which also rules out chunk sizes around it.
    QVERIFY2(answer.endsWith("\r\n\r\nthe whole body"), answer.constData());
    QVERIFY(!answer.toLower().contains("content-length"));
    QVERIFY(answer.contains("Connection: close"));

    // Not passed to finished(), since a stalled reply would keep that loop waiting.
    QScopedPointer<QNetworkReply> reply(manager.get(QNetworkRequest(QUrl(server.url("/announced")))));
    QTRY_VERIFY_WITH_TIMEOUT(reply->header(QNetworkRequest::ContentLengthHeader).isValid(), 5000);
    QCOMPARE(reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(), 1000000);
    // Half of the real 10-byte body arrives, 5 bytes, whatever length the header announces.
    QTRY_COMPARE_WITH_TIMEOUT(reply->bytesAvailable(), qint64(5), 5000);
    reply->abort();
}

// QNetworkAccessManager needs an application object and its event loop, but no GUI.
QTEST_GUILESS_MAIN(TestHttpServer)
#include "tst_httpserver.moc"
