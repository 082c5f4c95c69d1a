#include "EndpointCases.h"

using namespace EndpointFixture;
using Reply = YqTestHttpServer::Reply;

namespace {

MicroLecture lecture(int id)
{
    MicroLecture micro;
    micro.joinCourseId = id;
    micro.joinCourseTitle = QStringLiteral("t");
    return micro;
}

StudyRoomVideoInfo video(const QString &lessonId)
{
    StudyRoomVideoInfo info;
    info.lessonId = lessonId;
    info.playUrl = QStringLiteral("http://v/p.m3u8");
    info.thumbnailImage = QStringLiteral("http://v/t.jpg");
    info.filePath = QStringLiteral("/tmp/rec.mp4");
    info.uploadStatus = 3;
    info.durationSeconds = 61;
    return info;
}

QList<SentCase> sentCases()
{
    const QString user = QString::fromLatin1(kUserId);
    return {
        {"getAllEmotion", [](CYqNetworkRequest &c, Receiver &) { c.getAllEmotion(nullptr, nullptr); }, "POST",
         "/yv-lec/chat/findAllEmoticonList", true,
         QJsonObject{{"ctlVersion", "3.2.1"}, {"pid", "11783"}, {"platform", "Mac"}, {"timestamp", "$seconds"}, {"yavSource", "1040"}}},
        {"getMineEmotion", [](CYqNetworkRequest &c, Receiver &) { c.getMineEmotion(nullptr, nullptr); }, "POST",
         "/yv-lec/chat/findOperationEmoticonList", true,
         QJsonObject{{"userId", user}, {"lessonId", kLessonId}, {"yavSource", "1040"}}},
        {"setStudyRoomStatus", [](CYqNetworkRequest &c, Receiver &r) { c.setStudyRoomStatus(2, &r, doneSlot()); }, "POST",
         "/yv-lec/selfStudyRoom/update/roomStatus", true, QJsonObject{{"id", kLessonId}, {"status", 2}, {"yavSource", "1040"}}},
        {"sendStudyRoomUploadStatus", [](CYqNetworkRequest &c, Receiver &r) { c.sendStudyRoomUploadStatus(video("4321"), &r, doneSlot()); },
         "POST", "/yv-lec/selfStudyRoom/update/recordUploadStatus", true,
         QJsonObject{{"id", 4321}, {"liveRecordUploadStatus", 3}, {"playUrl", "http://v/p.m3u8"}, {"thumbnailImage", "http://v/t.jpg"},
                     {"durationSeconds", 61}, {"yavSource", "1039"}}},
        {"sendStudyRoomUploadStatus, id not a number",
         [](CYqNetworkRequest &c, Receiver &r) { c.sendStudyRoomUploadStatus(video("abc"), &r, doneSlot()); }, "POST",
         "/yv-lec/selfStudyRoom/update/recordUploadStatus", true,
         QJsonObject{{"id", 0}, {"liveRecordUploadStatus", 3}, {"playUrl", "http://v/p.m3u8"}, {"thumbnailImage", "http://v/t.jpg"},
                     {"durationSeconds", 61}, {"yavSource", "1039"}}},
        {"getMicroLectureList", [](CYqNetworkRequest &c, Receiver &r) { c.getMicroLectureList(&r, doneSlot()); }, "GET",
         "/yv-lec/selfStudyRoom/micro/lesson/list", true, {}, false, QStringLiteral("lessonId=%1").arg(kLessonId)},
        {"saveMicroLectureSnapshot",
         [](CYqNetworkRequest &c, Receiver &r) { c.saveMicroLectureSnapshot(77, {lecture(5), lecture(6)}, &r, doneSlot()); }, "POST",
         "/yv-lec/selfStudyRoom/micro/snapshot/add", true,
         QJsonObject{{"ctlVersion", "3.2.1"}, {"lessonId", 77}, {"pid", "11783"}, {"platform", "QT"}, {"timestamp", "$seconds"},
                     {"yavSource", "1039"},
                     {"lessonItemSnapshotDtos", QJsonArray{QJsonObject{{"joinLessonId", 5}}, QJsonObject{{"joinLessonId", 6}}}}}},
        {"saveMicroLectureSnapshot, empty",
         [](CYqNetworkRequest &c, Receiver &r) { c.saveMicroLectureSnapshot(77, {}, &r, doneSlot()); }, "POST",
         "/yv-lec/selfStudyRoom/micro/snapshot/add", true,
         QJsonObject{{"ctlVersion", "3.2.1"}, {"lessonId", 77}, {"pid", "11783"}, {"platform", "QT"}, {"timestamp", "$seconds"},
                     {"yavSource", "1039"}, {"lessonItemSnapshotDtos", QJsonArray()}}},
        {"getSkinInfo", [](CYqNetworkRequest &c, Receiver &r) { c.getSkinInfo(&r, doneSlot()); }, "POST",
         "/yv-lec/mgmt/virtual_commodity/queryUserUsingSkin", true,
         QJsonObject{{"userId", user}, {"deviceType", 1}, {"yavSource", "1040"}}},
        {"getAgoraPreClassDetectionAppid", [](CYqNetworkRequest &c, Receiver &r) { c.getAgoraPreClassDetectionAppid(&r, replySlot()); },
         "POST", "/big-live/agora/rtc/obtainAgoraTokenInfo", false,
         QJsonObject{{"bizType", "inspection"}, {"channel", "$millisText"}, {"uid", "0"}}},
    };
}

} // namespace

class TestRoomEndpoints : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void requestSent_data();
    void requestSent();
    void uploadStatusKeepsAWholeLessonId();
    void studentAndTeacherSources();
    void dotInfoGoesToCallerWithItsKey();
    void customConfig_data();
    void customConfig();
    void emotionReplies_data();
    void emotionReplies();
    void emotionsToCallerLeaveTheCore();

private:
    Harness m_h;
};

void TestRoomEndpoints::initTestCase()
{
    QVERIFY(m_h.server.start());
}

void TestRoomEndpoints::init()
{
    m_h.reset();
    CYqYavCore::instance()->appConfig.serverAppConfig.userCustomConfigUrl = m_h.server.url(QStringLiteral("/userconfig"));
}

void TestRoomEndpoints::cleanup()
{
    m_h.client.reset();
}

void TestRoomEndpoints::requestSent_data()
{
    addSentRows(sentCases());
}

void TestRoomEndpoints::requestSent()
{
    QFETCH(int, index);
    const SentCase sent = sentCases().at(index);
    verifySent(m_h.server, *m_h.client, sent);
}

// Qt's JSON writer prints every number through a double: an id above 2^53 lost its last digits.
void TestRoomEndpoints::uploadStatusKeepsAWholeLessonId()
{
    Receiver receiver;
    m_h.client->sendStudyRoomUploadStatus(video("9007199254740993"), &receiver, doneSlot());
    QTRY_COMPARE(receiver.responses.size(), 1);
    const QByteArray body = m_h.server.requests("/yv-lec/selfStudyRoom/update/recordUploadStatus").first().body;
    QVERIFY2(body.contains("\"id\":9007199254740993,"), body.constData());
    QCOMPARE(bodyOf(m_h.server.requests("/yv-lec/selfStudyRoom/update/recordUploadStatus").first()).value("id").toVariant().toLongLong(),
             9007199254740993LL);
}

void TestRoomEndpoints::studentAndTeacherSources()
{
    fillCore(m_h.server.url(QString()), QStringLiteral("STUDENT"));
    Receiver receiver;
    m_h.client->setStudyRoomStatus(1, &receiver, doneSlot());
    m_h.client->sendStudyRoomUploadStatus(video("1"), &receiver, doneSlot());
    QTRY_COMPARE(receiver.responses.size(), 2);
    QCOMPARE(bodyOf(m_h.server.requests("/yv-lec/selfStudyRoom/update/roomStatus").first()).value("yavSource").toString(),
             QStringLiteral("1040"));
    QCOMPARE(bodyOf(m_h.server.requests("/yv-lec/selfStudyRoom/update/recordUploadStatus").first()).value("yavSource").toString(),
             QStringLiteral("1039"));
}

void TestRoomEndpoints::dotInfoGoesToCallerWithItsKey()
{
    m_h.server.setReply("/yv-lec/halbrook-client-tr/api/aiVideo/uploadAiVideo", Reply::json(R"({"code":"0","data":"done"})"));
    Receiver receiver;
    const QByteArray body = R"({"dots":[1,2]})";
    m_h.client->postDotInfoTo1V1(body, "key-3", &receiver, replySlot());
    QTRY_COMPARE(receiver.replyBodies.size(), 1);
    QCOMPARE(receiver.replyBodies.first(), QByteArray(R"({"code":"0","data":"done"})"));
    QCOMPARE(receiver.replyProperties.first().toString(), QStringLiteral("key-3"));
    const YqTestHttpServer::RecordedRequest request = m_h.server.lastRequest();
    QCOMPARE(request.body, body);
    QCOMPARE(request.queryItem("access_token"), QString::fromLatin1(kToken));
    QCOMPARE(request.header("content-type"), QByteArray("application/json"));
}

void TestRoomEndpoints::customConfig_data()
{
    QTest::addColumn<QString>("userId");
    QTest::addColumn<bool>("withBase");
    QTest::addColumn<QString>("path"); // empty: nothing sent
    QTest::newRow("user file") << "1001" << true << "/userconfig/1001/custom_config.json";
    QTest::newRow("no user") << "" << true << "";
    QTest::newRow("no storage address") << "1001" << false << "";
    QTest::newRow("slash stays in the segment") << "a/../b" << true << "/userconfig/a%2F..%2Fb/custom_config.json";
    QTest::newRow("dot-dot refused") << ".." << true << "";
}

void TestRoomEndpoints::customConfig()
{
    QFETCH(QString, userId);
    QFETCH(bool, withBase);
    QFETCH(QString, path);
    CYqYavCore *core = CYqYavCore::instance();
    core->loginInfo.selfInfo.userId = userId;
    if (!withBase)
        core->appConfig.serverAppConfig.userCustomConfigUrl.clear();
    m_h.server.setHandler(QStringLiteral("/userconfig"), [](const YqTestHttpServer::RecordedRequest &) {
        return Reply::json(R"({"theme":1})");
    });
    m_h.server.setDefaultReply(Reply::json(R"({"theme":1})"));
    Receiver receiver;
    m_h.client->getOSSUserCustomConfig(&receiver, replySlot());
    if (path.isEmpty()) {
        settle(m_h.server, *m_h.client);
        QCOMPARE(m_h.server.requestCount(), 1); // only the settling request
        QCOMPARE(receiver.replyBodies.size(), 0);
        return;
    }
    QTRY_COMPARE(receiver.replyBodies.size(), 1);
    const YqTestHttpServer::RecordedRequest request = m_h.server.lastRequest();
    QCOMPARE(request.method, QByteArray("GET"));
    QCOMPARE(QString::fromLatin1(QUrl(request.path).toEncoded()), path);
    QCOMPARE(request.header("content-type"), QByteArray("application/json"));
    QVERIFY(request.query.isEmpty());
}

void TestRoomEndpoints::emotionReplies_data()
{
    QTest::addColumn<bool>("mine");
    QTest::addColumn<Reply>("reply");
    QTest::addColumn<QStringList>("images"); // image URL per stored emoticon
    const QByteArray two = R"({"emoticons":[{"id":1,"seriesId":2,"content":"[a]","alt":"a","previewContent":"a.png"},5]})";
    QTest::newRow("all: no image, non-object kept") << false << Reply::envelope("\"0\"", "", two) << QStringList{"", ""};
    QTest::newRow("mine: image from previewContent") << true << Reply::envelope("\"0\"", "", two) << QStringList{"a.png", ""};
    QTest::newRow("all: no emoticons member empties") << false << Reply::envelope("\"0\"", "", "{}") << QStringList();
    QTest::newRow("mine: null data empties") << true << Reply::envelope("\"0\"", "", "null") << QStringList();
    QTest::newRow("all: failure keeps") << false << Reply::envelope("\"1\"", "", two) << QStringList{"kept"};
    QTest::newRow("mine: failure keeps") << true << Reply::text("", 500) << QStringList{"kept"};
}

void TestRoomEndpoints::emotionReplies()
{
    QFETCH(bool, mine);
    QFETCH(Reply, reply);
    QFETCH(QStringList, images);
    CYqYavCore *core = CYqYavCore::instance();
    ChatEmotion kept;
    kept.imageUrl = QStringLiteral("kept");
    core->allEmotions = {kept};
    core->mineEmotions = {kept};
    m_h.server.setReply("/yv-lec/chat/findAllEmoticonList", reply);
    m_h.server.setReply("/yv-lec/chat/findOperationEmoticonList", reply);
    if (mine)
        m_h.client->getMineEmotion(nullptr, nullptr);
    else
        m_h.client->getAllEmotion(nullptr, nullptr);
    QVERIFY(m_h.handled());
    QStringList got;
    if (mine) {
        for (const ChatEmotion &emotion : core->mineEmotions)
            got << emotion.imageUrl;
        QCOMPARE(core->allEmotions.size(), 1);
    } else {
        for (const ChatEmotion &emotion : core->allEmotions)
            got << emotion.imageUrl;
        QCOMPARE(core->mineEmotions.size(), 1);
    }
    QCOMPARE(got, images);
    if (images.size() == 2) {
        const ChatEmotion &first = mine ? core->mineEmotions.first() : core->allEmotions.first();
        QCOMPARE(first.emoticonId, 1);
        QCOMPARE(first.seriesId, 2);
        QCOMPARE(first.alt, QStringLiteral("a"));
    }
}

void TestRoomEndpoints::emotionsToCallerLeaveTheCore()
{
    m_h.server.setReply("/yv-lec/chat/findAllEmoticonList", Reply::envelope("\"0\"", "", R"({"emoticons":[]})"));
    ChatEmotion kept;
    CYqYavCore::instance()->allEmotions = {kept};
    Receiver receiver;
    m_h.client->getAllEmotion(&receiver, doneSlot());
    QTRY_COMPARE(receiver.responses.size(), 1);
    QCOMPARE(CYqYavCore::instance()->allEmotions.size(), 1);
    // A receiver without a slot counts as none: the core's list is replaced.
    m_h.client->getAllEmotion(&receiver, nullptr);
    QVERIFY(m_h.server.waitForRequests(2, 5000));
    settle(m_h.server, *m_h.client);
    QCOMPARE(CYqYavCore::instance()->allEmotions.size(), 0);
}

QTEST_MAIN(TestRoomEndpoints)
#include "tst_endpoints_room.moc"
