/*
 * Checks the upload, recording and report screenshot calls of CYqNetworkRequest against a local
 * HTTP server. A table of expected requests covers what is sent, and the other tests set a reply
 * for a path and count the signals that follow. The server must be started before the table is
 * used, since one row needs its address, which is passed on through an environment variable. The
 * client is dropped after each row, so replies and signals do not carry over.
 */
#include "EndpointCases.h"

using namespace EndpointFixture;
using Reply = YqTestHttpServer::Reply;

namespace {

QList<SentCase> sentCases()
{
    const QString lesson = QString::number(kLessonId);
    return {
        {"requestScreenshotImageWithUrl",
         [](CYqNetworkRequest &c, Receiver &r) {
             // This call takes a complete URL, and the server's address is known only at run time.
             // initTestCase() stores it in SHOT_URL, which is read when the call is made.
             c.requestScreenshotImageWithUrl(QString::fromLatin1(qgetenv("SHOT_URL")), &r, doneSlot());
         },
         "GET", "/shots/a.png", false},
        {"getOssInfo", [](CYqNetworkRequest &c, Receiver &r) { c.getOssInfo("studyRoom", &r, doneSlot()); }, "POST",
         "/big-live/aliyun/vod/studyRoom/createOSSUploadVideo", false, QJsonObject{{"", ""}}},
        {"refreshOssInfo", [](CYqNetworkRequest &c, Receiver &r) { c.refreshOssInfo("replay", "vid-8", &r, doneSlot()); },
         "POST", "/big-live/aliyun/vod/replay/refreshOSSUploadVideo", false, QJsonObject{{"fileId", "vid-8"}}},
        {"onSendFileList",
         [](CYqNetworkRequest &c, Receiver &) {
             // The slot is called by name, so renaming it still compiles and fails only at run
             // time. The extra parentheses around the list are needed because Q_ARG is a macro and
             // would take the comma between "f1" and "f2" as an argument separator.
             QMetaObject::invokeMethod(&c, "onSendFileList", Q_ARG(QList<QString>, (QList<QString>{"f1", "f2"})), Q_ARG(QString, "88"));
         },
         "POST", "/big-live/lesson/live/88/uploadLessonLiveRecord", true, QJsonObject{{"fileIds", QJsonArray{"f1", "f2"}}}},
        {"onSendFileList empty",
         [](CYqNetworkRequest &c, Receiver &) {
             // An empty file list is still sent, as an empty array, unlike the report screenshot
             // without students below.
             QMetaObject::invokeMethod(&c, "onSendFileList", Q_ARG(QList<QString>, QList<QString>()), Q_ARG(QString, "88"));
         },
         "POST", "/big-live/lesson/live/88/uploadLessonLiveRecord", true, QJsonObject{{"fileIds", QJsonArray()}}},
        {"onSendAiLessonInfo",
         [](CYqNetworkRequest &c, Receiver &) { c.onSendAiLessonInfo(R"({"lessonId":"88","recordVideos":["v"]})", "88"); },
         "POST", "/yv-lec/lesson/live_record/saveLiveRecordVideo", true,
         QJsonObject{{"lessonId", "88"}, {"recordVideos", QJsonArray{"v"}}}},
        {"requestSaveReportScreenShot",
         [](CYqNetworkRequest &c, Receiver &) { c.requestSaveReportScreenShot("praise", "http://s/1.png", {"s1", "s2"}, {}); },
         "POST", "/yv-bc/courseReport/newReport/saveReportScreenShot", true,
         QJsonObject{{"lessonId", lesson}, {"shotType", "praise"}, {"shotUrl", "http://s/1.png"}, {"stuIds", QJsonArray{"s1", "s2"}},
                     {"stuName", QJsonArray()}}},
    };
}

} // namespace

class TestUploadEndpoints : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void requestSent_data();
    void requestSent();
    void imageScanHandsBackSequence();
    void reportScreenshotWithoutStudentsSendsNothing();
    void recordReports_data();
    void recordReports();
    void reportScreenshotReplies_data();
    void reportScreenshotReplies();

private:
    Harness m_h;
};

// The order matters: the URL can be built only once the server is listening.
void TestUploadEndpoints::initTestCase()
{
    QVERIFY(m_h.server.start());
    qputenv("SHOT_URL", m_h.server.url(QStringLiteral("/shots/a.png")).toUtf8());
}

void TestUploadEndpoints::init()
{
    m_h.reset();
}

// Ends the client with its row, so init() has to provide a new one before the next test uses it.
void TestUploadEndpoints::cleanup()
{
    m_h.client.reset();
}

void TestUploadEndpoints::requestSent_data()
{
    addSentRows(sentCases());
}

// The index points into a freshly built table, so its order must not change between the two calls
// of sentCases().
void TestUploadEndpoints::requestSent()
{
    QFETCH(int, index);
    verifySent(m_h.server, *m_h.client, sentCases().at(index));
}

// The sequence number returned through the last argument is the caller's only link between a call
// and its reply, so the two calls must get different numbers and the replies must bring back the
// same ones.
void TestUploadEndpoints::imageScanHandsBackSequence()
{
    Receiver receiver;
    // Starting at -1 makes a number that was never filled in fail the "greater than 0" check.
    int first = -1;
    int second = -1;
    m_h.client->verifyImageCompliance("http://img/a.png", &receiver, doneSlot(), first);
    m_h.client->verifyImageCompliance("http://img/b.png", &receiver, doneSlot(), second);
    QTRY_COMPARE(receiver.requests.size(), 2);
    QVERIFY(first > 0 && second > 0 && first != second);
    QList<int> seqs{receiver.requests.at(0).seq, receiver.requests.at(1).seq};
    // The two replies may arrive in either order, so both sides are sorted first. With numbers 4
    // and 5, replies arriving as 5, 4 still compare as 4, 5.
    std::sort(seqs.begin(), seqs.end());
    QCOMPARE(seqs, (QList<int>{qMin(first, second), qMax(first, second)}));
    const YqTestHttpServer::RecordedRequest request = m_h.server.requests("/yv-lec/chat/aliyunGreen/image/scan").first();
    QCOMPARE(request.queryItem("access_token"), QString::fromLatin1(kToken));
    // imageUrl is copied from the request itself, so its value is not compared; the check is about
    // yavSource and about finding no unexpected fields.
    const QString difference = bodyDifference(bodyOf(request), QJsonObject{{"imageUrl", bodyOf(request).value("imageUrl")},
                                                                             {"yavSource", "1040"}});
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

// Student names alone are not enough: with an empty id list the call must neither send a request
// nor emit the signal.
void TestUploadEndpoints::reportScreenshotWithoutStudentsSendsNothing()
{
    QSignalSpy spy(m_h.client.get(), &CYqNetworkRequest::sigSaveReportScreenShotFinished);
    m_h.client->requestSaveReportScreenShot("praise", "http://s/1.png", {}, {"Ann"});
    // The counts below are expected to be zero, which would also be true right after the call, so
    // pending work has to get its chance first.
    settle(m_h.server, *m_h.client);
    QCOMPARE(m_h.server.requests("/yv-bc/courseReport/newReport/saveReportScreenShot").size(), 0);
    QCOMPARE(spy.size(), 0);
}

// The code must be the string "0": the number 0 is not taken as success. An HTTP 500 is not
// reported either, even though its body says "0".
void TestUploadEndpoints::recordReports_data()
{
    QTest::addColumn<bool>("ai");
    QTest::addColumn<Reply>("reply");
    QTest::addColumn<bool>("reported");
    QTest::newRow("replay, code string 0") << false << Reply::json(R"({"code":"0"})") << true;
    QTest::newRow("replay, code number 0") << false << Reply::json(R"({"code":0})") << false;
    QTest::newRow("replay, network error") << false << Reply::json(R"({"code":"0"})", 500) << false;
    QTest::newRow("ai, code string 0") << true << Reply::json(R"({"code":"0"})") << true;
    QTest::newRow("ai, not json") << true << Reply::text("ok") << false;
}

void TestUploadEndpoints::recordReports()
{
    QFETCH(bool, ai);
    QFETCH(Reply, reply);
    QFETCH(bool, reported);
    // Both paths get the same reply, so the ai flag alone decides which one the row exercises.
    m_h.server.setReply("/big-live/lesson/live/88/uploadLessonLiveRecord", reply);
    m_h.server.setReply("/yv-lec/lesson/live_record/saveLiveRecordVideo", reply);
    QSignalSpy spy(m_h.client.get(), &CYqNetworkRequest::sigSendFinished);
    if (ai)
        m_h.client->onSendAiLessonInfo("{}", "88");
    else
        QMetaObject::invokeMethod(m_h.client.get(), "onSendFileList", Q_ARG(QList<QString>, {"f"}), Q_ARG(QString, "88"));
    QVERIFY(m_h.handled());
    QCOMPARE(spy.size(), reported ? 1 : 0);
    // Both calls share one signal, and its second argument tells them apart: "ai" or "replay",
    // after the lesson id.
    if (reported)
        QCOMPARE(spy.first(), (QList<QVariant>{"88", ai ? "ai" : "replay"}));
}

void TestUploadEndpoints::reportScreenshotReplies_data()
{
    QTest::addColumn<Reply>("reply");
    QTest::addColumn<bool>("reported");
    QTest::newRow("saved") << Reply::json(R"({"code":"0"})") << true;
    QTest::newRow("refused") << Reply::json(R"({"code":"4"})") << false;
    QTest::newRow("network error") << Reply::text("", 502) << false;
}

// Only a saved screenshot is reported. The signal hands back the shot type and the student ids in
// the order they were passed in, so the caller can tell which shot it belongs to.
void TestUploadEndpoints::reportScreenshotReplies()
{
    QFETCH(Reply, reply);
    QFETCH(bool, reported);
    m_h.server.setReply("/yv-bc/courseReport/newReport/saveReportScreenShot", reply);
    QSignalSpy spy(m_h.client.get(), &CYqNetworkRequest::sigSaveReportScreenShotFinished);
    m_h.client->requestSaveReportScreenShot("praise", "http://s/1.png", {"s1", "s2"}, {"A", "B"});
    QVERIFY(m_h.handled());
    QCOMPARE(spy.size(), reported ? 1 : 0);
    if (reported) {
        QCOMPARE(spy.first().at(0).toString(), QStringLiteral("praise"));
        QCOMPARE(spy.first().at(1).toStringList(), (QStringList{"s1", "s2"}));
    }
}

QTEST_MAIN(TestUploadEndpoints)
#include "tst_endpoints_upload.moc"
