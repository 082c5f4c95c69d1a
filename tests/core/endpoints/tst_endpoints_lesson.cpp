#include "EndpointCases.h"

#include <QTemporaryDir>

using namespace EndpointFixture;
using Reply = YqTestHttpServer::Reply;

namespace {

QStringList logLines;

void collectLog(QtMsgType, const QMessageLogContext &, const QString &message)
{
    logLines.append(message);
}

// A server that takes the request and says nothing.
Reply neverAnswered()
{
    Reply reply = Reply::json(R"({"code":"0","data":1})");
    reply.mode = YqTestHttpServer::Mode::NeverAnswer;
    return reply;
}

QList<SentCase> sentCases()
{
    const QString lesson = QString::number(kLessonId);
    return {
        {"queryCommonTeacherProperties", [](CYqNetworkRequest &c, Receiver &) { c.queryCommonTeacherProperties(); }, "POST",
         "/yv-lec/teacherProperties/queryCommonTeacherProperties", true, {}, true},
        {"setCommonTeacherProperties",
         [](CYqNetworkRequest &c, Receiver &r) { c.setCommonTeacherProperties("defaultMirrorEnabled", 1, &r, doneSlot()); },
         "POST", "/yv-lec/teacherProperties/setCommonTeacherProperties", true,
         QJsonObject{{"propertiesKey", QJsonArray{"defaultMirrorEnabled"}}, {"value", QJsonArray{1}}}},
        {"queryCommonGoodSpuProperties", [](CYqNetworkRequest &c, Receiver &) { c.queryCommonGoodSpuProperties(); }, "GET",
         "/yav-merisk/outer/goods/window/config", true},
        {"getQuestionnaireTrigger", [](CYqNetworkRequest &c, Receiver &) { c.getQuestionnaireTrigger(); }, "POST",
         "/yav-vomble/questionnaire/getQuestionnaireTrigger", true, QJsonObject{{"yavSource", "1040"}}},
        {"saveExamPaperSnapshot", [](CYqNetworkRequest &c, Receiver &r) { c.saveExamPaperSnapshot(41, "final", &r, doneSlot()); },
         "POST", "/yv-lec/yavExamPaper/saveExamPaperSnapshot", true,
         QJsonObject{{"ctlVersion", "3.2.1"}, {"id", 41}, {"paperType", "final"}, {"pid", "11783"}, {"platform", "QT"},
                     {"timestamp", "$seconds"}, {"yavSource", "1040"}}},
        {"getExamSettingInfo", [](CYqNetworkRequest &c, Receiver &r) { c.getExamSettingInfo(&r, doneSlot()); }, "GET",
         "/yv-lec/yavExamPaper/boundExamPapers4QT/" + lesson, true},
        {"submitFeedback",
         [](CYqNetworkRequest &c, Receiver &) { c.submitFeedback({{"teacher", 5}, {"platform", 3}}, "more games"); }, "POST",
         "/yav-vomble/questionnaire/postResult", true,
         QJsonObject{{"lessonId", lesson}, {"platform", 3}, {"yavSource", "1040"}, {"suggestions", "more games"},
                     {"cltVersion", "3.2.1"}, {"teacher", 5}}},
        {"requestLogout", [](CYqNetworkRequest &c, Receiver &) { c.requestLogout(); }, "POST", "/oauth/v2/logout", false,
         QJsonObject{{"access_token", kToken}, {"accountNumber", "acc-1"}, {"cltVersion", "3.2.1"}, {"demandVersion", "77"},
                     {"pid", "11783"}, {"platform", "Windows_NT"}, {"timestamp", "$millis"}, {"yavSource", "1040"},
                     {"versionCode", 1}}},
        {"onRequestIsRecordNormal", [](CYqNetworkRequest &c, Receiver &) { QMetaObject::invokeMethod(&c, "onRequestIsRecordNormal"); },
         "POST", "/big-live/lesson/live/" + lesson + "/checkLiveRecordNormal", false, QJsonObject{{"", ""}}},
        {"onRequestIsAiNormal", [](CYqNetworkRequest &c, Receiver &) { QMetaObject::invokeMethod(&c, "onRequestIsAiNormal"); },
         "POST", "/yv-lec/courseLesson/v2/selectUploadFailedVodLesson", true, QJsonObject{{"yavSource", "1039"}}},
    };
}

} // namespace

class TestLessonEndpoints : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void requestSent_data();
    void requestSent();
    void networkStateQuery();
    void tagForm_data();
    void tagForm();
    void tagOfMissingFileSendsNothing();
    void tagReplies_data();
    void tagReplies();
    void recordCheckReplies_data();
    void recordCheckReplies();
    void failedUploadReplies_data();
    void failedUploadReplies();
    void teacherPropertyReplies_data();
    void teacherPropertyReplies();
    void goodsWindowReplies_data();
    void goodsWindowReplies();
    void questionnaireReplies_data();
    void questionnaireReplies();
    void logoutReplies_data();
    void logoutReplies();

private:
    Harness m_h;
    QTemporaryDir m_dir;
};

void TestLessonEndpoints::initTestCase()
{
    QVERIFY(m_h.server.start());
}

void TestLessonEndpoints::init()
{
    m_h.reset();
    // The never-answered rows give up after this; the others answer at once.
    m_h.client->setDirectStallTimeoutMs(1000);
}

void TestLessonEndpoints::cleanup()
{
    m_h.client.reset();
}

void TestLessonEndpoints::requestSent_data()
{
    addSentRows(sentCases());
}

void TestLessonEndpoints::requestSent()
{
    QFETCH(int, index);
    verifySent(m_h.server, *m_h.client, sentCases().at(index));
}

void TestLessonEndpoints::networkStateQuery()
{
    Receiver receiver;
    m_h.client->getNetworkState(&receiver, doneSlot());
    QTRY_COMPARE(receiver.responses.size(), 1);
    const YqTestHttpServer::RecordedRequest request = m_h.server.lastRequest();
    QCOMPARE(request.method, QByteArray("GET"));
    QCOMPARE(request.path, QStringLiteral("/oauth/test"));
    const QStringList keys{"cltVersion", "pid", "platform", "timestamp", "yavSource"};
    QStringList order;
    for (const auto &item : QUrlQuery(request.query).queryItems())
        order << item.first;
    QCOMPARE(order, keys);
    QCOMPARE(request.queryItem("cltVersion"), QStringLiteral("3.2.1"));
    QCOMPARE(request.queryItem("pid"), QStringLiteral("11783"));
    QCOMPARE(request.queryItem("platform"), QStringLiteral("QT"));
    QCOMPARE(request.queryItem("yavSource"), QStringLiteral("1040"));
    QVERIFY(qAbs(request.queryItem("timestamp").toLongLong() - QDateTime::currentSecsSinceEpoch()) < 60);
}

void TestLessonEndpoints::tagForm_data()
{
    QTest::addColumn<int>("progress");
    QTest::addColumn<QStringList>("names");
    const QStringList six{"userId", "lessonId", "classId", "prodId", "ts", "file"};
    QTest::newRow("no progress") << -1 << six;
    QTest::newRow("progress 0") << 0 << QStringList{"userId", "lessonId", "classId", "prodId", "ts", "progress", "file"};
}

void TestLessonEndpoints::tagForm()
{
    QFETCH(int, progress);
    QFETCH(QStringList, names);
    const QString path = m_dir.filePath(QStringLiteral("mark.png"));
    QFile png(path);
    QVERIFY(png.open(QIODevice::WriteOnly));
    png.write("\x89PNG fake picture");
    png.close();
    CourseInfo info;
    info.lessonId = -5; // written as unsigned text
    info.classId = 4000000000u;
    info.prodId = QStringLiteral("prod-4");
    QVERIFY(m_h.client->addTag(path, info, progress));
    QVERIFY(m_h.server.waitForRequests(1, 5000));
    const YqTestHttpServer::RecordedRequest request = m_h.server.lastRequest();
    QCOMPARE(request.path, QStringLiteral("/yv-lec/preClass/tag/add"));
    QCOMPARE(request.queryItem("access_token"), QString::fromLatin1(kToken));
    QVERIFY2(request.header("content-type").startsWith("multipart/form-data; boundary=--------"),
             request.header("content-type").constData());
    QStringList got;
    for (const YqTestHttpServer::Part &part : request.parts)
        got << QString::fromLatin1(part.name);
    QCOMPARE(got, names);
    QCOMPARE(request.part("userId")->body, QByteArray(kUserId));
    QCOMPARE(request.part("lessonId")->body, QByteArray::number(quint32(-5)));
    QCOMPARE(request.part("classId")->body, QByteArray("4000000000"));
    QCOMPARE(request.part("prodId")->body, QByteArray("prod-4"));
    QVERIFY(qAbs(request.part("ts")->body.toLongLong() - QDateTime::currentMSecsSinceEpoch()) < 60000);
    const YqTestHttpServer::Part *file = request.part("file");
    QCOMPARE(file->fileName, QByteArray("image.png"));
    QCOMPARE(file->contentType, QByteArray("image/png"));
    QCOMPARE(file->body, QByteArray("\x89PNG fake picture"));
}

void TestLessonEndpoints::tagOfMissingFileSendsNothing()
{
    QSignalSpy spy(m_h.client.get(), &CYqNetworkRequest::sigAddTagFinished);
    QVERIFY(!m_h.client->addTag(m_dir.filePath(QStringLiteral("none.png")), CourseInfo(), 1));
    settle(m_h.server, *m_h.client);
    QCOMPARE(m_h.server.requests("/yv-lec/preClass/tag/add").size(), 0);
    QCOMPARE(spy.size(), 0);
}

void TestLessonEndpoints::tagReplies_data()
{
    QTest::addColumn<Reply>("reply");
    QTest::addColumn<bool>("success");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("withPath");
    QTest::newRow("code string 0") << Reply::json(R"({"code":"0","message":"saved"})") << true << "saved" << true;
    QTest::newRow("code number 0") << Reply::json(R"({"code":0,"message":"saved"})") << false << "saved" << true;
    QTest::newRow("server error page") << Reply::text("<h1>HTTP Status 500</h1>") << false << "Server Error" << true;
    QTest::newRow("other text") << Reply::text("gateway") << false << "" << true;
    // The file goes with a failed transfer too, so that the sender can remove it.
    QTest::newRow("network error") << Reply::text("down", 503) << false << "" << true;
    // Previously an answer that never came left the mark unanswered for good.
    QTest::newRow("never answered") << neverAnswered() << false << "" << true;
}

void TestLessonEndpoints::tagReplies()
{
    QFETCH(Reply, reply);
    QFETCH(bool, success);
    QFETCH(QString, message);
    QFETCH(bool, withPath);
    m_h.server.setReply("/yv-lec/preClass/tag/add", reply);
    const QString path = m_dir.filePath(QStringLiteral("tag.png"));
    QFile png(path);
    QVERIFY(png.open(QIODevice::WriteOnly));
    png.write("png");
    png.close();
    QSignalSpy spy(m_h.client.get(), &CYqNetworkRequest::sigAddTagFinished);
    QVERIFY(m_h.client->addTag(path, CourseInfo(), -1));
    QTRY_COMPARE_WITH_TIMEOUT(spy.size(), 1, 5000);
    QCOMPARE(spy.first().at(0).toBool(), success);
    QCOMPARE(spy.first().at(1).toString(), message);
    QCOMPARE(spy.first().at(2).toString(), withPath ? path : QString());
}

void TestLessonEndpoints::recordCheckReplies_data()
{
    QTest::addColumn<Reply>("reply");
    QTest::addColumn<bool>("normal");
    QTest::newRow("normal") << Reply::json(R"({"code":"0","data":{"liveRecordNormal":true}})") << true;
    QTest::newRow("not normal") << Reply::json(R"({"data":{"liveRecordNormal":false}})") << false;
    QTest::newRow("member missing") << Reply::json(R"({"data":{}})") << false;
    QTest::newRow("not json") << Reply::text("busy") << true;
    QTest::newRow("network error") << Reply::text("down", 500) << true;
    QTest::newRow("never answered") << neverAnswered() << true;
}

void TestLessonEndpoints::recordCheckReplies()
{
    QFETCH(Reply, reply);
    QFETCH(bool, normal);
    reply.delayMs = 100;
    m_h.server.setReply(QStringLiteral("/big-live/lesson/live/%1/checkLiveRecordNormal").arg(kLessonId), reply);
    QSignalSpy spy(m_h.client.get(), &CYqNetworkRequest::sigIsRemoteRecordNormal);
    QMetaObject::invokeMethod(m_h.client.get(), "onRequestIsRecordNormal");
    CYqYavCore::instance()->courseInfo.lessonId = 555; // the lesson current when the reply arrives
    QTRY_COMPARE_WITH_TIMEOUT(spy.size(), 1, 5000);
    QCOMPARE(spy.first().at(0).toString(), QStringLiteral("555"));
    QCOMPARE(spy.first().at(1).toBool(), normal);
}

void TestLessonEndpoints::failedUploadReplies_data()
{
    QTest::addColumn<Reply>("reply");
    QTest::addColumn<int>("lessons"); // -1: nothing announced
    QTest::newRow("numeric code 0") << Reply::json(R"({"code":0,"data":[{"id":1},{"id":2}]})") << 2;
    QTest::newRow("string code 0") << Reply::json(R"({"code":"0","data":[]})") << 0;
    QTest::newRow("code 1") << Reply::json(R"({"code":"1","data":[1]})") << -1;
    QTest::newRow("not json") << Reply::text("x") << -1;
    QTest::newRow("network error") << Reply::json(R"({"code":"0","data":[1]})", 500) << -1;
}

void TestLessonEndpoints::failedUploadReplies()
{
    QFETCH(Reply, reply);
    QFETCH(int, lessons);
    m_h.server.setReply("/yv-lec/courseLesson/v2/selectUploadFailedVodLesson", reply);
    QSignalSpy spy(m_h.client.get(), &CYqNetworkRequest::sigThisTeacherLessonState);
    QMetaObject::invokeMethod(m_h.client.get(), "onRequestIsAiNormal");
    QVERIFY(m_h.handled());
    QCOMPARE(spy.size(), lessons < 0 ? 0 : 1);
    if (lessons >= 0)
        QCOMPARE(spy.first().first().toList().size(), lessons);
}

void TestLessonEndpoints::teacherPropertyReplies_data()
{
    QTest::addColumn<Reply>("reply");
    QTest::addColumn<QList<bool>>("flags"); // likeBeep, mirror, silentInYql, silentInQuestionHandle
    QTest::newRow("only mirror") << Reply::envelope("\"0\"", "", R"({"defaultMirrorEnabled":1})")
                                 << QList<bool>{false, true, true, true};
    QTest::newRow("all off") << Reply::envelope("\"0\"", "", R"({"defaultLikeBeepEnabled":0,"defaultMirrorEnabled":0,
        "defaultSilentInYql":0,"defaultSilentInQuestionHandle":0})") << QList<bool>{false, false, false, false};
    QTest::newRow("null data gives defaults") << Reply::envelope("\"0\"", "", "null") << QList<bool>{false, false, true, true};
    QTest::newRow("failure keeps") << Reply::envelope("\"3\"", "", R"({"defaultMirrorEnabled":0})")
                                   << QList<bool>{true, true, false, false};
}

void TestLessonEndpoints::teacherPropertyReplies()
{
    QFETCH(Reply, reply);
    QFETCH(QList<bool>, flags);
    AppConfig &config = CYqYavCore::instance()->appConfig;
    config.likeBeepEnabled = true;
    config.mirrorEnabled = true;
    config.silentInYql = false;
    config.silentInQuestionHandle = false;
    m_h.server.setReply("/yv-lec/teacherProperties/queryCommonTeacherProperties", reply);
    m_h.client->queryCommonTeacherProperties();
    QVERIFY(m_h.handled());
    QCOMPARE((QList<bool>{config.likeBeepEnabled, config.mirrorEnabled, config.silentInYql, config.silentInQuestionHandle}), flags);
}

void TestLessonEndpoints::goodsWindowReplies_data()
{
    QTest::addColumn<Reply>("reply");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<int>("emits");
    QTest::newRow("open") << Reply::envelope("\"0\"", "", R"({"open":true})") << true << 1;
    QTest::newRow("open as number") << Reply::envelope("\"0\"", "", R"({"open":1})") << false << 1;
    QTest::newRow("data null") << Reply::envelope("\"0\"", "", "null") << false << 1;
    QTest::newRow("failure keeps") << Reply::envelope("\"2\"", "", R"({"open":false})") << true << 0;
}

void TestLessonEndpoints::goodsWindowReplies()
{
    QFETCH(Reply, reply);
    QFETCH(bool, enabled);
    QFETCH(int, emits);
    CYqYavCore::instance()->appConfig.goodSpuEnabled = true;
    m_h.server.setReply("/yav-merisk/outer/goods/window/config", reply);
    QSignalSpy spy(m_h.client.get(), &CYqNetworkRequest::sigQueryCommonGoodSpuPropertiesFinished);
    m_h.client->queryCommonGoodSpuProperties();
    QVERIFY(m_h.handled());
    QCOMPARE(spy.size(), emits);
    QCOMPARE(CYqYavCore::instance()->appConfig.goodSpuEnabled, enabled);
}

void TestLessonEndpoints::questionnaireReplies_data()
{
    QTest::addColumn<Reply>("reply");
    QTest::addColumn<bool>("need");
    QTest::newRow("data 1") << Reply::json(R"({"code":"0","data":1})") << true;
    QTest::newRow("data 2") << Reply::json(R"({"code":"0","data":2})") << false;
    QTest::newRow("code 1") << Reply::json(R"({"code":"1","data":1})") << false;
    QTest::newRow("not json") << Reply::text("?") << false;
    QTest::newRow("network error") << Reply::json(R"({"code":"0","data":1})", 500) << false;
    // Previously the student's lesson ended without its end cover when this answer never came.
    QTest::newRow("never answered") << neverAnswered() << false;
}

void TestLessonEndpoints::questionnaireReplies()
{
    QFETCH(Reply, reply);
    QFETCH(bool, need);
    m_h.server.setReply("/yav-vomble/questionnaire/getQuestionnaireTrigger", reply);
    QSignalSpy spy(m_h.client.get(), &CYqNetworkRequest::sigNeedSubmitFeedback);
    m_h.client->getQuestionnaireTrigger();
    QTRY_COMPARE_WITH_TIMEOUT(spy.size(), 1, 5000);
    QCOMPARE(spy.first().first().toBool(), need);
}

void TestLessonEndpoints::logoutReplies_data()
{
    QTest::addColumn<Reply>("reply");
    QTest::addColumn<QStringList>("logged"); // starts of the logout lines
    QTest::newRow("signed out") << Reply::json(R"({"code":"0"})") << QStringList{"onRequestLogoutFinished data:"};
    QTest::newRow("refused") << Reply::json(R"({"code":"5","access_token":"tok-5e3"})")
                             << QStringList{"onRequestLogoutFinished data:", "onRequestLogoutFinished error:"};
    QTest::newRow("network error") << Reply::json(R"({"code":"0"})", 500) << QStringList();
}

void TestLessonEndpoints::logoutReplies()
{
    QFETCH(Reply, reply);
    QFETCH(QStringList, logged);
    m_h.server.setReply("/oauth/v2/logout", reply);
    logLines.clear();
    qInstallMessageHandler(collectLog);
    m_h.client->requestLogout();
    const bool handled = m_h.handled();
    qInstallMessageHandler(nullptr);
    QVERIFY(handled);
    QStringList got;
    for (const QString &line : qAsConst(logLines)) {
        QVERIFY2(!line.contains(QLatin1String(kToken)), qPrintable(line));
        if (line.startsWith(QLatin1String("onRequestLogoutFinished")))
            got << line.left(line.indexOf(QLatin1Char(':')) + 1);
    }
    QCOMPARE(got, logged);
    QCOMPARE(CYqYavCore::instance()->loginInfo.accessToken, QString::fromLatin1(kToken));
}

QTEST_MAIN(TestLessonEndpoints)
#include "tst_endpoints_lesson.moc"
