/*
 * Drives CYqNetworkRequest against a local HTTP server and checks the support, device report and
 * purchase calls in both directions. One half compares what is sent (method, path and JSON body)
 * with a table of expected requests. The other half sets a canned reply for a path, makes the
 * call, and then looks at the emitted signals, the captured log lines or the state left in the
 * CYqYavCore singleton. That singleton is shared by the client and the tests, so a test seeds it
 * before the call and reads it only after the reply has been dealt with.
 */
#include "EndpointCases.h"

#include <QApplication>
#include <QWidget>

using namespace EndpointFixture;
using Reply = YqTestHttpServer::Reply;


namespace {

// Lives at namespace scope because a Qt message handler is a plain function and cannot carry a
// pointer to the test object. init() empties it, so a row sees only its own lines.
QStringList logLines;

// While this is installed it takes the place of Qt's default handler, so messages are stored here
// and not printed.
void collectLog(QtMsgType, const QMessageLogContext &, const QString &message)
{
    logLines.append(message);
}

// The current name is looked up from the id, so an id missing from the map gives an empty name.
// The map also fixes the device order: QMap iterates by key, so "m1" comes before "m2" however the
// caller lists them.
DeviceInfo device(const QString &current, const QMap<QString, QString> &all)
{
    DeviceInfo info;
    info.currentId = current;
    info.currentName = all.value(current);
    info.devices = all;
    return info;
}

// Table of expected requests, one row per call: row name, the call itself, HTTP method, path, a
// flag and the JSON body. Key spelling matters: submitQuestionDesc expects "cltVersion" where
// other rows expect "ctlVersion". requestSent() picks rows by position, so the list must come out
// in the same order each time it is built.
QList<SentCase> sentCases()
{
    // Ids are turned into text here because a JSON string and a JSON number never compare equal.
    // buyCourse is the exception in this table: its userId is expected as the number 1001, without
    // quotes.
    const QString lesson = QString::number(kLessonId);
    const QString user = QString::fromLatin1(kUserId);
    return {
        {"buyCourse", [](CYqNetworkRequest &c, Receiver &) { c.buyCourse(); }, "POST", "/buy/course", false,
         QJsonObject{{"mobile", "13800000000"}, {"prodId", "P-9"}, {"userId", 1001}}},
        {"getWorkOrderEnvRequire", [](CYqNetworkRequest &c, Receiver &) { c.getWorkOrderEnvRequire(); }, "POST",
         "/yav-device/workOrder/graySwitch", true,
         QJsonObject{{"ctlVersion", "3.2.1"}, {"currUserId", user}, {"lessonId", lesson}, {"role", "STUDENT"}, {"source", 4}}},
        {"getTicketDetail", [](CYqNetworkRequest &c, Receiver &) { c.getTicketDetail(); }, "POST",
         "/yav-device/workOrder/getTicketDetail", true,
         QJsonObject{{"classType", 3}, {"lessonUid", lesson}, {"userId", user}, {"platform", "QT"}, {"yavSource", "1040"}}},
        {"uploadScreenShot", [](CYqNetworkRequest &c, Receiver &r) { c.uploadScreenShot("data:image/png;base64,AAA", &r, doneSlot()); },
         "POST", "/yv-lec/lessonHelp/uploadScreenShot", true,
         QJsonObject{{"bu", "5"}, {"classId", QString::number(kClassId)}, {"file", "data:image/png;base64,AAA"}, {"lessonId", lesson},
                     {"pid", "11783"}, {"timestamp", "$seconds"}, {"platform", "QT"}, {"yavSource", "1040"}}},
        {"saveScreenShot", [](CYqNetworkRequest &c, Receiver &) { c.saveScreenShot("http://img/1.png"); }, "POST",
         "/yav-device/workOrder/saveScreenShot", true,
         QJsonObject{{"lessonUid", lesson}, {"pid", "11783"}, {"platform", "QT"}, {"type", 4}, {"url", "http://img/1.png"},
                     {"userId", user}, {"timestamp", "$seconds"}}},
        {"getConfirmCategory", [](CYqNetworkRequest &c, Receiver &) { c.getConfirmCategory(); }, "POST",
         "/yav-device/workOrder/getConfirmCategory", true,
         QJsonObject{{"ctlVersion", "3.2.1"}, {"pid", "11783"}, {"platform", "QT"}, {"timestamp", "$seconds"}, {"yavSource", "1040"}}},
        {"getUnconfirmTicket", [](CYqNetworkRequest &c, Receiver &) { c.getUnconfirmTicket(); }, "POST",
         "/yav-device/workOrder/getUnconfirmTicket", true,
         QJsonObject{{"ctlVersion", "3.2.1"}, {"lessonUid", lesson}, {"pid", "11783"}, {"platform", "QT"}, {"timestamp", "$seconds"},
                     {"userId", user}, {"yavSource", "1040"}}},
        {"confirmTicket", [](CYqNetworkRequest &c, Receiver &r) { c.confirmTicket(2, 5, 77, &r, doneSlot()); }, "POST",
         "/yav-device/workOrder/confirmTicket", true,
         QJsonObject{{"answerId", 2}, {"pid", "11783"}, {"platform", "QT"}, {"role", "STUDENT"}, {"score", 5}, {"ticketId", 77},
                     {"timestamp", "$seconds"}, {"userId", user}, {"yavSource", "1040"}}},
        {"submitQuestionDesc", [](CYqNetworkRequest &c, Receiver &r) { c.submitQuestionDesc(9, "no sound", &r, doneSlot()); },
         "POST", "/yav-device/workOrder/applyAssist", true,
         QJsonObject{{"abnormalUsers", QJsonArray{user}}, {"channel", "Agora"}, {"channelType", "Agora SDK"}, {"classType", 3},
                     {"cltVersion", "3.2.1"}, {"demandVersion", "77"}, {"imageURL", ""}, {"lessonUid", lesson}, {"question", 9},
                     {"questionDesc", "no sound"}, {"userId", user}, {"yavSource", "1040"}}},
        {"queryAllIndexQuestion", [](CYqNetworkRequest &c, Receiver &) { c.queryAllIndexQuestion(); }, "POST",
         "/yv-lec/lessonHelp/queryAllIndexQuestion", true,
         QJsonObject{{"ctlVersion", "3.2.1"}, {"pid", "11783"}, {"platform", "QT"}, {"lessonUid", lesson}, {"userId", user},
                     {"yavSource", "1040"}}},
        {"lessonHelpFeedback", [](CYqNetworkRequest &c, Receiver &) { c.lessonHelpFeedback(12, true); }, "POST",
         "/yv-lec/lessonHelp/feedback", true,
         QJsonObject{{"classId", QString::number(kClassId)}, {"ctlVersion", "3.2.1"}, {"demandVersion", "77"}, {"lessonId", lesson},
                     {"lessonName", "Fractions"}, {"pid", "11783"}, {"platform", "QT"}, {"questionId", 12}, {"resolved", true},
                     {"studentName", "Ann"}, {"timestamp", "$seconds"}, {"yavSource", "1040"}}},
    };
}

} // namespace

// Qt Test runs the private slots as tests, feeds each one from the slot with the same name plus
// "_data", and calls init() and cleanup() around each data row, not just once per function.
class TestSupportEndpoints : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void requestSent_data();
    void requestSent();
    void teacherSendsTeacherSource();
    void deviceReport_data();
    void deviceReport();
    void deviceReportReplies_data();
    void deviceReportReplies();
    void purchaseReplies_data();
    void purchaseReplies();
    void workOrderEnvReplies_data();
    void workOrderEnvReplies();
    void ticketReplies_data();
    void ticketReplies();
    void savedScreenshotAsksForCategories_data();
    void savedScreenshotAsksForCategories();
    void confirmCategoryReplies_data();
    void confirmCategoryReplies();
    void unconfirmedTicketReplies_data();
    void unconfirmedTicketReplies();
    void indexQuestionReplies_data();
    void indexQuestionReplies();
    void purchaseKeepsAWholeUserId();
    void callerSlotGetsTheReply();

private:
    // One server serves the whole run, while the client is dropped after each row and has to be
    // there again once init() has run.
    Harness m_h;
};

// A failed check here makes Qt Test skip the remaining tests, so none of them runs without a
// listening server.
void TestSupportEndpoints::initTestCase()
{
    QVERIFY(m_h.server.start());
}

// Both steps are needed for independent rows: the harness is reset because cleanup() has dropped
// the client, and the log is emptied because several tests search all of it.
void TestSupportEndpoints::init()
{
    m_h.reset();
    logLines.clear();
}

// A failing QVERIFY returns from the test at once, so the default message handler is restored
// here, where it happens even if the test never reached its end. Passing nullptr is Qt's way to
// ask for the default.
void TestSupportEndpoints::cleanup()
{
    qInstallMessageHandler(nullptr);
    m_h.client.reset();
}

void TestSupportEndpoints::requestSent_data()
{
    addSentRows(sentCases());
}

// The data row carries just an index, and the table is built again to find the matching case. A
// row's position in sentCases() is therefore its identity.
void TestSupportEndpoints::requestSent()
{
    QFETCH(int, index);
    verifySent(m_h.server, *m_h.client, sentCases().at(index));
}

// The same call expects yavSource "1040" in the table above. Here the core is filled again with
// the teacher role before the call, and the value has to become "1039".
void TestSupportEndpoints::teacherSendsTeacherSource()
{
    fillCore(m_h.server.url(QString()), QStringLiteral("TEACHER"));
    m_h.client->getTicketDetail();
    QVERIFY(m_h.server.waitForRequests(1, 5000));
    QCOMPARE(bodyOf(m_h.server.lastRequest()).value("yavSource").toString(), QStringLiteral("1039"));
}

// Two inputs vary on their own: an open classroom window turns the event from OPEN_APP into
// IN_LESSON, and playType 1 adds the aiLesson field.
void TestSupportEndpoints::deviceReport_data()
{
    QTest::addColumn<bool>("classroomOpen");
    QTest::addColumn<int>("playType");
    QTest::addColumn<QString>("event");
    QTest::addColumn<bool>("aiLesson");
    QTest::newRow("lobby") << false << 0 << "OPEN_APP" << false;
    QTest::newRow("classroom open") << true << 0 << "IN_LESSON" << false;
    QTest::newRow("AI lesson") << true << 1 << "IN_LESSON" << true;
}

// Checked by hand and not through the table because parts of this body, such as the uuid, cannot
// be written down in advance.
void TestSupportEndpoints::deviceReport()
{
    QFETCH(bool, classroomOpen);
    QFETCH(int, playType);
    QFETCH(QString, event);
    QFETCH(bool, aiLesson);
    QWidget classroom;
    if (classroomOpen)
        CYqYavCore::instance()->classroomWindow = &classroom;
    CYqYavCore::instance()->courseInfo.playType = playType;
    // Installed before the call so that what the client logs while building and sending the report
    // is caught too.
    qInstallMessageHandler(collectLog);
    // The arguments are microphone, speaker and camera, and they come back below as voiceInfo,
    // speakerInfo and videoInfo. The empty speaker covers the case of no device.
    m_h.client->pushDeviceInfo(device("m2", {{"m2", "Mic 2"}, {"m1", "Mic 1"}}), DeviceInfo(), device("c1", {{"c1", "Cam"}}));
    QVERIFY(m_h.server.waitForRequests(1, 5000));
    const YqTestHttpServer::RecordedRequest request = m_h.server.lastRequest();
    QCOMPARE(request.path, QStringLiteral("/yav-device/device/pushDeviceInfo"));
    QCOMPARE(request.queryItem("access_token"), QString::fromLatin1(kToken));
    const QJsonObject body = bodyOf(request);
    const QJsonObject data = body.value("data").toObject();
    // Picks six top-level fields out of the body so that they can be compared in one go and the
    // nested data object is left for the checks below. A field that is missing or has another type
    // shows up as a difference.
    const QString top = bodyDifference(
        QJsonObject{{"cltVersion", body.value("cltVersion")}, {"demandVersion", body.value("demandVersion")},
                    {"event", body.value("event")}, {"pid", body.value("pid")}, {"platform", body.value("platform")},
                    {"yavSource", body.value("yavSource")}},
        QJsonObject{{"cltVersion", "3.2.1"}, {"demandVersion", "77"}, {"event", event}, {"pid", "11783"}, {"platform", "Mac"},
                    {"yavSource", "1040"}});
    QVERIFY2(top.isEmpty(), qPrintable(top));
    // Eight keys are the six compared above, data, and one more whose value is not checked. Adding
    // or removing a top-level field breaks this count on purpose-built equality, so update it
    // together with the list above.
    QCOMPARE(body.keys().size(), 8);
    QCOMPARE(data.value("access_token").toString(), QString::fromLatin1(kToken));
    QCOMPARE(data.value("bu").toString(), QStringLiteral("5"));
    QCOMPARE(data.value("classType").toInt(-1), 3);
    QCOMPARE(data.value("lessonId").toString(), QString::number(kLessonId));
    QCOMPARE(data.value("operateSys").toString(), QStringLiteral("macOS"));
    QCOMPARE(data.value("pingtime").toString(), QStringLiteral("12"));
    // The uuid has no fixed expected value, so it only has to be a non-empty string.
    QVERIFY(!data.value("uuid").toString().isEmpty());
    // Outside an AI lesson the key has to be absent; sending it as false would fail here.
    QCOMPARE(data.contains("aiLesson"), aiLesson);
    if (aiLesson)
        QCOMPARE(data.value("aiLesson"), QJsonValue(true));
    const QJsonObject voice = data.value("voiceInfo").toObject();
    QCOMPARE(voice.value("currentid").toString(), QStringLiteral("m2"));
    // "m2" is the current device and was listed first, yet "m1" leads the array because the
    // devices come from a QMap sorted by id.
    QCOMPARE(voice.value("devices").toArray().at(0).toObject().value("id").toString(), QStringLiteral("m1"));
    // With no speaker the field must still be an empty array. A null or a missing key would not
    // equal it.
    QCOMPARE(data.value("speakerInfo").toObject().value("devices"), QJsonValue(QJsonArray()));
    QCOMPARE(data.value("videoInfo").toObject().value("currentname").toString(), QStringLiteral("Cam"));
    // The token is part of both the URL and the data object, so a log line that prints either one
    // unmasked would fail here.
    for (const QString &line : qAsConst(logLines))
        QVERIFY2(!line.contains(QLatin1String(kToken)), qPrintable(line));
    // Without this check the loop above would also pass on an empty log and prove nothing.
    QVERIFY(!logLines.filter("pushDeviceInfo").isEmpty());
    // classroom is destroyed when this function ends, while the core lives on and must not keep
    // its address.
    CYqYavCore::instance()->classroomWindow = nullptr;
}

// Code and data are raw JSON text, so "\"0\"" is the string "0" with its quotes. Four outcomes are
// told apart: true logs success, false logs nothing, a value that is not a boolean logs a failure,
// and an error code logs a failure with different wording even if data is true.
void TestSupportEndpoints::deviceReportReplies_data()
{
    QTest::addColumn<QByteArray>("code");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("logged"); // empty: no report line at all
    QTest::newRow("data true") << QByteArray("\"0\"") << QByteArray("true") << "push device info success. ";
    QTest::newRow("data false logs nothing") << QByteArray("\"0\"") << QByteArray("false") << "";
    QTest::newRow("data not a boolean") << QByteArray("\"0\"") << QByteArray("{}") << "push device info failed. ";
    QTest::newRow("backend error") << QByteArray("\"3\"") << QByteArray("true") << "push device info failed :";
}

void TestSupportEndpoints::deviceReportReplies()
{
    QFETCH(QByteArray, code);
    QFETCH(QByteArray, data);
    QFETCH(QString, logged);
    m_h.server.setReply("/yav-device/device/pushDeviceInfo", Reply::envelope(code, "bad", data));
    qInstallMessageHandler(collectLog);
    m_h.client->pushDeviceInfo(DeviceInfo(), DeviceInfo(), DeviceInfo());
    // The log can be judged only after the reply has been handled; checked earlier, the "logs
    // nothing" row would pass for the wrong reason.
    QVERIFY(m_h.handled());
    qInstallMessageHandler(nullptr);
    // The filter is case sensitive and contains spaces, so it picks the result line and skips
    // lines that merely mention pushDeviceInfo.
    const QStringList report = logLines.filter("push device info");
    if (logged.isEmpty()) {
        QVERIFY2(report.isEmpty(), qPrintable(report.join('\n')));
    } else {
        QCOMPARE(report.size(), 1);
        // Only the start is compared, which leaves room for details after the prefix, such as
        // those of a backend error.
        QVERIFY2(report.first().startsWith(logged), qPrintable(report.first()));
        QVERIFY(!report.first().contains(QLatin1String(kToken)));
    }
}

// Success replaces both ids, and an id missing from the reply becomes 0: {"classId":11} leaves
// lessonId 0 and classId 11, and null data leaves 0 and 0. A backend or HTTP error leaves the ids
// that were there before the call.
void TestSupportEndpoints::purchaseReplies_data()
{
    QTest::addColumn<Reply>("reply");
    QTest::addColumn<bool>("success");
    QTest::addColumn<int>("lessonId");
    QTest::addColumn<int>("classId");
    QTest::newRow("ok") << Reply::envelope("\"0\"", "", R"({"classId":11,"lessonId":22})") << true << 22 << 11;
    QTest::newRow("no lessonId still succeeds") << Reply::envelope("\"0\"", "", R"({"classId":11})") << true << 0 << 11;
    QTest::newRow("null data") << Reply::envelope("\"0\"", "", "null") << true << 0 << 0;
    QTest::newRow("backend error") << Reply::envelope("\"2\"", "sold out", "{}") << false << kLessonId << int(kClassId);
    QTest::newRow("HTTP error") << Reply::text("oops", 500) << false << kLessonId << int(kClassId);
}

// Qt's JSON writer prints every number through a double: an id above 2^53 lost its last digits.
void TestSupportEndpoints::purchaseKeepsAWholeUserId()
{
    // This is 2^53 + 1. A double cannot hold it and would round it to 9007199254740992, so the
    // last digit shows whether the id went through one.
    CYqYavCore::instance()->loginInfo.selfInfo.userId = QStringLiteral("9007199254740993");
    m_h.server.setReply("/buy/course", Reply::envelope("0", "", "null"));
    m_h.client->buyCourse();
    QVERIFY(m_h.server.waitForRequests(1, 5000));
    const QByteArray body = m_h.server.requests("/buy/course").first().body;
    // The raw bytes are searched, since parsing the body could round the number again. The closing
    // brace in the pattern proves that no further digit, fraction or quote follows the id.
    QVERIFY2(body.contains("\"userId\":9007199254740993}"), body.constData());
}

void TestSupportEndpoints::purchaseReplies()
{
    QFETCH(Reply, reply);
    QFETCH(bool, success);
    QFETCH(int, lessonId);
    QFETCH(int, classId);
    m_h.server.setReply("/buy/course", reply);
    // The spy has to exist before the call, or a signal could be missed. The wait below keeps the
    // event loop running, which the client needs to receive its reply.
    QSignalSpy spy(m_h.client.get(), &CYqNetworkRequest::sigBuyCourseFinished);
    m_h.client->buyCourse();
    QTRY_COMPARE_WITH_TIMEOUT(spy.size(), 1, 5000);
    QCOMPARE(spy.first().first().toBool(), success);
    QCOMPARE(CYqYavCore::instance()->courseInfo.lessonId, lessonId);
    QCOMPARE(int(CYqYavCore::instance()->courseInfo.classId), classId);
}

// The first row shows that a usable reply replaces the map and is not merged into it: the seeded
// cpuUtility is gone and only netDelay is left. A reply with no known key, null data or an error
// code keeps the old map.
void TestSupportEndpoints::workOrderEnvReplies_data()
{
    QTest::addColumn<Reply>("reply");
    QTest::addColumn<QStringList>("items");
    const QStringList kept{"cpuUtility"};
    QTest::newRow("only netDelay replaces") << Reply::envelope("\"0\"", "", R"({"netDelay":{"threshold":"300","suggest":"x"}})")
                                            << QStringList{"netDelay"};
    QTest::newRow("none of the six keeps") << Reply::envelope("\"0\"", "", R"({"other":{}})") << kept;
    QTest::newRow("null data keeps") << Reply::envelope("\"0\"", "", "null") << kept;
    QTest::newRow("failure keeps") << Reply::envelope("\"9\"", "no", R"({"netDelay":{}})") << kept;
}

void TestSupportEndpoints::workOrderEnvReplies()
{
    QFETCH(Reply, reply);
    QFETCH(QStringList, items);
    // Seeds one entry that the replies never contain, so its presence afterwards tells "kept" from
    // "replaced".
    CYqYavCore::instance()->workOrderEnvRequireMap = {{"cpuUtility", {{"threshold", "90"}, {"suggest", "close apps"}}}};
    m_h.server.setReply("/yav-device/workOrder/graySwitch", reply);
    m_h.client->getWorkOrderEnvRequire();
    QVERIFY(m_h.handled());
    QCOMPARE(CYqYavCore::instance()->workOrderEnvRequireMap.keys(), items);
}

// A chat is shown for state 2 but not for state 0 or a missing state. The last row carries the
// same ticket as the first, so only its error code can be what holds the chat back.
void TestSupportEndpoints::ticketReplies_data()
{
    QTest::addColumn<Reply>("reply");
    QTest::addColumn<int>("shown"); // -1: no chat shown, else the ticket id
    QTest::newRow("open ticket") << Reply::envelope("\"0\"", "", R"({"ticketId":7,"state":2})") << 7;
    QTest::newRow("state 0") << Reply::envelope("\"0\"", "", R"({"ticketId":7,"state":0})") << -1;
    QTest::newRow("no state") << Reply::envelope("\"0\"", "", R"({"ticketId":7})") << -1;
    QTest::newRow("null data") << Reply::envelope("\"0\"", "", "null") << -1;
    QTest::newRow("backend error") << Reply::envelope("\"1\"", "x", R"({"ticketId":7,"state":2})") << -1;
}

void TestSupportEndpoints::ticketReplies()
{
    QFETCH(Reply, reply);
    QFETCH(int, shown);
    m_h.server.setReply("/yav-device/workOrder/getTicketDetail", reply);
    QSignalSpy spy(m_h.client.get(), &CYqNetworkRequest::sigShowWorkChat);
    m_h.client->getTicketDetail();
    QVERIFY(m_h.handled());
    QCOMPARE(spy.size(), shown < 0 ? 0 : 1);
    if (shown >= 0) {
        const GetTicketInfo info = spy.first().first().value<GetTicketInfo>();
        QCOMPARE(info.ticketId, shown);
        // The reply holds just ticketId and state, so these two checks pin the fields it leaves
        // out to 0.
        QCOMPARE(info.categoryId, 0);
        QCOMPARE(info.createdAt, qint64(0));
    }
}

// The acknowledgement depends on success, but the follow-up request for the categories does not:
// it is expected after a backend error and after HTTP 503 as well.
void TestSupportEndpoints::savedScreenshotAsksForCategories_data()
{
    QTest::addColumn<Reply>("reply");
    QTest::addColumn<int>("acks");
    QTest::newRow("saved") << Reply::envelope("\"0\"", "", R"("ok")") << 1;
    QTest::newRow("backend error") << Reply::envelope("\"5\"", "no", "null") << 0;
    QTest::newRow("server down") << Reply::text("", 503) << 0;
}

void TestSupportEndpoints::savedScreenshotAsksForCategories()
{
    QFETCH(Reply, reply);
    QFETCH(int, acks);
    m_h.server.setReply("/yav-device/workOrder/saveScreenShot", reply);
    QSignalSpy spy(m_h.client.get(), &CYqNetworkRequest::sigScreenShotAck);
    m_h.client->saveScreenShot("http://img/2.png");
    // Two requests are expected in each row, the saved screenshot and then the category query.
    QVERIFY(m_h.server.waitForRequests(2, 5000));
    QCOMPARE(spy.size(), acks);
    // The signal carries the whole reply body as text, not only its data part.
    if (acks)
        QCOMPARE(spy.first().first().toString(), QString::fromUtf8(reply.body));
    // Exactly one screenshot is filed; the categories come from their own path.
    QCOMPARE(m_h.server.requests("/yav-device/workOrder/saveScreenShot").size(), 1);
    QCOMPARE(m_h.server.requests("/yav-device/workOrder/getConfirmCategory").size(), 1);
}

// An entry that is not an object is skipped: ["x",{"id":1,"name":"slow"}] leaves one category.
// Null data clears the list, while an error code leaves it alone even though the reply carries a
// new category.
void TestSupportEndpoints::confirmCategoryReplies_data()
{
    QTest::addColumn<Reply>("reply");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("string and object") << Reply::envelope("\"0\"", "", R"(["x",{"id":1,"name":"slow"}])") << QStringList{"slow"};
    QTest::newRow("null empties") << Reply::envelope("\"0\"", "", "null") << QStringList();
    QTest::newRow("failure keeps") << Reply::envelope("\"1\"", "", R"([{"name":"new"}])") << QStringList{"kept"};
}

void TestSupportEndpoints::confirmCategoryReplies()
{
    QFETCH(Reply, reply);
    QFETCH(QStringList, names);
    // The seeded name "kept" makes a cleared list and an untouched list look different.
    ConfirmCategoryInfo kept;
    kept.name = QStringLiteral("kept");
    CYqYavCore::instance()->confirmCategories = {kept};
    m_h.server.setReply("/yav-device/workOrder/getConfirmCategory", reply);
    m_h.client->getConfirmCategory();
    QVERIFY(m_h.handled());
    QStringList got;
    for (const ConfirmCategoryInfo &category : CYqYavCore::instance()->confirmCategories)
        got << category.name;
    QCOMPARE(got, names);
}

// Success emits even when there is nothing to show: an object in place of an array gives one
// signal with an empty list. In the first row three entries become two tickets with ids 3 and 0.
// An error code emits no signal at all.
void TestSupportEndpoints::unconfirmedTicketReplies_data()
{
    QTest::addColumn<Reply>("reply");
    QTest::addColumn<int>("emits");
    QTest::addColumn<QList<int>>("ids");
    QTest::newRow("tickets") << Reply::envelope("\"0\"", "", R"([{"ticketId":3},5,{"lessonUid":"x"}])") << 1 << QList<int>{3, 0};
    QTest::newRow("object data gives empty list") << Reply::envelope("\"0\"", "", R"({"ticketId":3})") << 1 << QList<int>();
    QTest::newRow("empty list") << Reply::envelope("\"0\"", "", "[]") << 1 << QList<int>();
    QTest::newRow("failure emits nothing") << Reply::envelope("\"7\"", "", "[]") << 0 << QList<int>();
}

void TestSupportEndpoints::unconfirmedTicketReplies()
{
    QFETCH(Reply, reply);
    QFETCH(int, emits);
    QFETCH(QList<int>, ids);
    m_h.server.setReply("/yav-device/workOrder/getUnconfirmTicket", reply);
    QList<QList<UnconfirmTicketInfo>> seen;
    connect(m_h.client.get(), &CYqNetworkRequest::sigUnconfirmTickets, this,
            [&seen](const QList<UnconfirmTicketInfo> &list) { seen.append(list); });
    m_h.client->getUnconfirmTicket();
    QVERIFY(m_h.handled());
    QCOMPARE(seen.size(), emits);
    // Guarded because seen is empty in the failure row and first() needs at least one element.
    if (emits) {
        QList<int> got;
        for (const UnconfirmTicketInfo &ticket : seen.first())
            got << ticket.ticketId;
        QCOMPARE(got, ids);
    }
}

// Unlike the category list, a bare number is not skipped here: [{"id":4,...},6] gives two
// questions, the second with id 0. Null data clears the list and an error code keeps the seeded
// one.
void TestSupportEndpoints::indexQuestionReplies_data()
{
    QTest::addColumn<Reply>("reply");
    QTest::addColumn<QList<int>>("ids");
    QTest::newRow("questions and a number") << Reply::envelope("\"0\"", "", R"([{"id":4,"title":"t"},6])") << QList<int>{4, 0};
    QTest::newRow("null empties") << Reply::envelope("\"0\"", "", "null") << QList<int>();
    QTest::newRow("failure keeps") << Reply::envelope("\"1\"", "", "[]") << QList<int>{99};
}

void TestSupportEndpoints::indexQuestionReplies()
{
    QFETCH(Reply, reply);
    QFETCH(QList<int>, ids);
    IndexQuestionInfo kept;
    // The id 99 appears in none of the replies, so finding it afterwards means that the list was
    // not touched.
    kept.id = 99;
    CYqYavCore::instance()->indexQuestions = {kept};
    m_h.server.setReply("/yv-lec/lessonHelp/queryAllIndexQuestion", reply);
    m_h.client->queryAllIndexQuestion();
    QVERIFY(m_h.handled());
    QList<int> got;
    for (const IndexQuestionInfo &question : CYqYavCore::instance()->indexQuestions)
        got << question.id;
    QCOMPARE(got, ids);
}

// Covers the calls that take a receiver and a slot: the reply goes to the caller's object, already
// parsed. The code string "0" arrives as the integer 0, and the quoted data arrives as plain text.
void TestSupportEndpoints::callerSlotGetsTheReply()
{
    m_h.server.setReply("/yv-lec/lessonHelp/uploadScreenShot", Reply::envelope("\"0\"", "", R"("http://img/9.png")"));
    Receiver receiver;
    m_h.client->uploadScreenShot("data:image/png;base64,AAA", &receiver, doneSlot());
    QTRY_COMPARE(receiver.responses.size(), 1);
    QCOMPARE(receiver.responses.first().code, 0);
    QCOMPARE(receiver.responses.first().data.toString(), QStringLiteral("http://img/9.png"));
    // The request handed to the slot holds the full URL with the token. Only its end is compared
    // because the start depends on the server's address.
    QVERIFY(receiver.requests.first().url.endsWith(QLatin1String("/yv-lec/lessonHelp/uploadScreenShot?access_token=") + kToken));
}

// deviceReport() creates a QWidget, which needs a QApplication to exist first. The moc file is
// included below because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestSupportEndpoints)
#include "tst_endpoints_support.moc"
