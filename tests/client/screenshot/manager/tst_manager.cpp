#include "CScreenShotManager.h"
#include "CSocketControl.h"
#include "CToastMessage.h"
#include "CYqNetworkRequest.h"
#include "CYqYavCore.h"
#include "OssInfo.h"
#include "ScreenshotTestKit.h"
#include "WidgetTestKit.h"
#include "httpserver/YqTestHttpServer.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QSettings>
#include <QSignalSpy>
#include <QtTest>

namespace {

const QString kScanPath = QStringLiteral("/yv-lec/chat/aliyunGreen/image/scan");
const QString kToken = QStringLiteral("secret-token");

// The role sits in the shared login info, so a change applies to whatever the manager does next.
// Some cases switch it halfway for that reason.
void setRole(const QString& role)
{
    CYqYavCore::instance()->loginInfo.selfInfo.role = role;
}

} // namespace

// Lets a Reply sit in a QVariant, which addColumn and QFETCH need. The macro has to stand outside
// any namespace and before the first use of the type as a column.
Q_DECLARE_METATYPE(YqTestHttpServer::Reply)

class TestManager : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs initTestCase() once, but init() and cleanup() around every test and every data
    // row.
    void initTestCase();
    void init();
    void cleanup();
    void messageBytes();
    void teacherSendsWithoutCheck();
    void otherKindIgnored();
    void complianceCodes_data();
    void complianceCodes();
    void failureSwitchNotice();
    void resend_data();
    void resend();
    void switchAcksInReverse();
    void switchMalformed_data();
    void switchMalformed();
    void switchFollowsRoomForStudentsOnly();
    void folderSetting();

private:
    void uploaded(const QString& path, const QString& url);
    ChatScreenshotInfo& addRecord(const QString& id, const QString& path, const QString& url = QString());

    YqTestHttpServer m_http;
    QWidget m_window;
    // Borrowed from instance(); the test must not delete it.
    CScreenShotManager* m_manager = nullptr;
};

void TestManager::initTestCase()
{
    // Queued calls can carry this type only once it is registered under its name.
    qRegisterMetaType<OSSUploadInfo>("OSSUploadInfo");
    QVERIFY(m_http.start());
    m_http.setDefaultReply(YqTestHttpServer::Reply::envelope("0", "ok", "{}"));
    CYqYavCore* core = CYqYavCore::instance();
    // The API base address points at the local server, so the scan request lands there. It is read
    // after start() has succeeded.
    core->appConfig.networkUrl.yav_api_url = m_http.url(QString());
    core->loginInfo.accessToken = kToken;
    // The id, name and tutor id reappear in the JSON text that failureSwitchNotice() compares, so
    // changing them here breaks that case.
    core->loginInfo.selfInfo.userId = QStringLiteral("u7");
    core->loginInfo.selfInfo.name = QStringLiteral("Ann");
    core->loginInfo.selfInfo.tutorId = QStringLiteral("t3");
    new CYqNetworkRequest(this);
    m_window.resize(800, 600);
    m_window.show();
    core->classroomWindow = &m_window;
    m_manager = CScreenShotManager::instance();
}

void TestManager::init()
{
    // With an empty queue, the record a case adds is the one it later reads with at(0).
    CYqYavCore::instance()->screenshotQueue.clear();
    CYqYavCore::instance()->appConfig.testVerifyImageFailure = false;
    m_manager->saveParam(QStringLiteral("ALL"), true);
    // Entering a lesson turns student pictures on again, which undoes a switch-off left by an
    // earlier case.
    m_manager->onLessonEntered();
    m_http.clearRequests();
    // Student is the default role because it takes the longer path through the check; cases about
    // teachers override it.
    setRole(QStringLiteral("STUDENT"));
}

void TestManager::cleanup()
{
    // The toasts are deleted at once and not with deleteLater(), so the next case starts with none
    // under the window.
    qDeleteAll(m_window.findChildren<CToastMessage*>());
}

// The returned reference points into the shared list and is good only until the next append. The
// upload is matched to the record by its path, a resend by its id. The verified flag is not given
// here; complianceCodes() expects it to be false until a check passes.
ChatScreenshotInfo& TestManager::addRecord(const QString& id, const QString& path, const QString& url)
{
    QList<ChatScreenshotInfo>& records = CYqYavCore::instance()->screenshotQueue;
    records.append(ChatScreenshotInfo{id, path, url, 640, 480});
    return records.last();
}

void TestManager::uploaded(const QString& path, const QString& url)
{
    OSSUploadInfo job;
    job.type = UploadType_ScreenShot;
    job.filePath = path;
    job.url = url;
    // Calls the slot by its name. Both objects live in the same thread, so it has run when
    // invokeMethod returns, and the teacher case can count signals right after. A wrong name or
    // argument type makes the call return false. The QVERIFY then leaves only this helper, not the
    // calling test.
    QVERIFY(QMetaObject::invokeMethod(m_manager, "onOSSImageUploadFinished", Q_ARG(OSSUploadInfo, job)));
}

void TestManager::messageBytes()
{
    QSignalSpy finished(m_manager, &CScreenShotManager::sigScreenshotFinished);
    m_manager->creatSendInfo(QStringLiteral("https://img/a.png"), QStringLiteral("id1"), 640, 480);
    QCOMPARE(finished.count(), 1);
    // The text is compared as a whole. The array holds the message object and then the target once
    // more, and the content is itself JSON packed into a string, hence the double escaping. Keys
    // stand in alphabetical order, as QJsonObject writes them. The target ALL comes from init().
    QCOMPARE(finished.at(0).at(0).toString(),
             QStringLiteral("[{\"content\":\"{\\\"img_size\\\":{\\\"height\\\":480,\\\"width\\\":640},\\\"img_url\\\":\\\"https://img/a.png\\\"}\","
                            "\"target\":\"ALL\",\"type\":\"CHAT_SCREENSHOT\"},\"ALL\"]"));
    QCOMPARE(finished.at(0).at(1).toString(), QStringLiteral("id1"));
    // Without a picture address no message may go out, so the count stays at 1.
    m_manager->creatSendInfo(QString(), QStringLiteral("id2"), 640, 480);
    QCOMPARE(finished.count(), 1);
}

void TestManager::teacherSendsWithoutCheck()
{
    setRole(QStringLiteral("TEACHER"));
    addRecord(QStringLiteral("t1"), QStringLiteral("/tmp/t1.png"));
    QSignalSpy finished(m_manager, &CScreenShotManager::sigScreenshotFinished);
    // The target is read when the message is built, after the upload.
    m_manager->saveParam(QStringLiteral("GROUP"), false);
    uploaded(QStringLiteral("/tmp/t1.png"), QStringLiteral("https://img/t1.png"));
    QCOMPARE(finished.count(), 1);
    QVERIFY(finished.at(0).at(0).toString().contains(QLatin1String("\"target\":\"GROUP\"")));
    QCOMPARE(CYqYavCore::instance()->screenshotQueue.at(0).imageUrl, QStringLiteral("https://img/t1.png"));
    // A request that must not happen cannot be waited for, so the case gives it 200 ms to show up.
    QTest::qWait(200);
    QCOMPARE(m_http.requests(kScanPath).size(), 0);
}

void TestManager::otherKindIgnored()
{
    setRole(QStringLiteral("TEACHER"));
    addRecord(QStringLiteral("k1"), QStringLiteral("/tmp/k1.png"));
    QSignalSpy finished(m_manager, &CScreenShotManager::sigScreenshotFinished);
    OSSUploadInfo job;
    // The path matches the queued record, so the kind alone keeps this job out. The teacher role
    // makes the zero count meaningful at once, since a teacher's screenshot would already have
    // been sent.
    job.type = OSSUploadType(1);
    job.filePath = QStringLiteral("/tmp/k1.png");
    job.url = QStringLiteral("https://img/k1.png");
    QVERIFY(QMetaObject::invokeMethod(m_manager, "onOSSImageUploadFinished", Q_ARG(OSSUploadInfo, job)));
    QCOMPARE(finished.count(), 0);
    QVERIFY(CYqYavCore::instance()->screenshotQueue.at(0).imageUrl.isEmpty());
}

void TestManager::complianceCodes_data()
{
    QTest::addColumn<YqTestHttpServer::Reply>("reply");
    QTest::addColumn<bool>("sent");
    QTest::addColumn<bool>("notice");
    QTest::addColumn<QString>("toast");
    using R = YqTestHttpServer::Reply;
    // Each row expects exactly one outcome: the message, the refusal notice or a toast.
    QTest::newRow("0 passes") << R::envelope("0", "ok", "{}") << true << false << QString();
    QTest::newRow("1 passes") << R::envelope("1", "ok", "{}") << true << false << QString();
    QTest::newRow("10001 refused") << R::envelope("10001", "bad", "{}") << false << true << QString();
    QTest::newRow("other code toasts its message") << R::envelope("500", "scan broke", "{}") << false << false
                                                   << QStringLiteral("scan broke");
    QTest::newRow("empty body, network error") << R::text("", 503) << false << false
                                               << QStringLiteral("发送失败，请检查网络");
    // Status 200 does not help here: a body that cannot be read as JSON counts as a network
    // failure.
    QTest::newRow("not JSON") << R::text("<html>oops</html>", 200) << false << false
                              << QStringLiteral("发送失败，请检查网络");
    // A missing code must not pass. QJsonValue::toInt() gives 0 for a missing value and for an
    // object, and 0 is a passing code, so this row and the next one guard against such a
    // conversion.
    QTest::newRow("no code") << R::json("{\"message\":\"odd\"}") << false << false << QStringLiteral("odd");
    QTest::newRow("code of a wrong type") << R::json("{\"code\":{\"x\":1},\"message\":\"odd\"}") << false << false
                                          << QStringLiteral("odd");
}

void TestManager::complianceCodes()
{
    QFETCH(YqTestHttpServer::Reply, reply);
    QFETCH(bool, sent);
    QFETCH(bool, notice);
    QFETCH(QString, toast);
    m_http.setReply(kScanPath, reply);
    addRecord(QStringLiteral("s1"), QStringLiteral("/tmp/s1.png"));
    QSignalSpy finished(m_manager, &CScreenShotManager::sigScreenshotFinished);
    QSignalSpy notices(CSocketControl::instance(), &CSocketControl::sigScreenshot);
    uploaded(QStringLiteral("/tmp/s1.png"), QStringLiteral("https://img/s1.png"));
    QVERIFY(m_http.waitForRequests(1, 20000));
    // value(0) gives an empty request when none was recorded on this path, so the comparison fails
    // instead of reading past the list.
    const YqTestHttpServer::RecordedRequest request = m_http.requests(kScanPath).value(0);
    // Compared as objects: the order of the keys is free, but an extra or missing field fails.
    QCOMPARE(QJsonDocument::fromJson(request.body).object(),
             QJsonObject({{"imageUrl", "https://img/s1.png"}, {"yavSource", "1040"}}));
    // Waits for the outcome the row expects. The 100 ms afterwards give a wrong second outcome
    // time to appear before all of them are counted.
    if (sent)
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 20000);
    else if (notice)
        QTRY_COMPARE_WITH_TIMEOUT(notices.count(), 1, 20000);
    else
        QTRY_COMPARE_WITH_TIMEOUT(toastTexts(&m_window), QStringList{toast}, 20000);
    QTest::qWait(100);
    QCOMPARE(finished.count(), sent ? 1 : 0);
    QCOMPARE(notices.count(), notice ? 1 : 0);
    // The flag is set only by a passing check; resend() shows that a set flag spares the next
    // check.
    QCOMPARE(CYqYavCore::instance()->screenshotQueue.at(0).verified, sent);
    if (toast.isEmpty())
        QVERIFY(toastTexts(&m_window).isEmpty());
}

void TestManager::failureSwitchNotice()
{
    CYqYavCore::instance()->appConfig.testVerifyImageFailure = true;
    // The server would let the picture pass, so the refusal can come only from the test switch.
    // The reply is set again because init() sets none and the last row of complianceCodes() leaves
    // a faulty one on this path.
    m_http.setReply(kScanPath, YqTestHttpServer::Reply::envelope("0", "ok", "{}"));
    addRecord(QStringLiteral("f1"), QStringLiteral("/tmp/f1.png"));
    QSignalSpy finished(m_manager, &CScreenShotManager::sigScreenshotFinished);
    QSignalSpy notices(CSocketControl::instance(), &CSocketControl::sigScreenshot);
    uploaded(QStringLiteral("/tmp/f1.png"), QStringLiteral("https://img/f1.png"));
    QTRY_COMPARE_WITH_TIMEOUT(notices.count(), 1, 20000);
    QCOMPARE(finished.count(), 0);
    QCOMPARE(notices.at(0).at(0).toString(), QStringLiteral("chatScreenShot_done"));
    // The whole notice, with specialContent as JSON inside a string. The size comes from
    // addRecord(), the user fields from initTestCase().
    QCOMPARE(notices.at(0).at(1).toString(),
             QStringLiteral("{\"data\":{\"height\":480,\"id\":\"f1\",\"imageUrl\":\"https://img/f1.png\",\"removed\":false,"
                            "\"role\":\"STUDENT\",\"roleName\":\"学生\",\"specialContent\":\"{\\\"imageUrl\\\":\\\"https://img/f1.png\\\","
                            "\\\"img_size\\\":{\\\"height\\\":480,\\\"width\\\":640}}\",\"success\":false,\"tutorId\":\"t3\","
                            "\"userId\":\"u7\",\"username\":\"Ann\",\"verify\":false,\"width\":640},\"name\":\"chatScreenShot_done\"}"));
}

void TestManager::resend_data()
{
    QTest::addColumn<QString>("role");
    QTest::addColumn<bool>("verified");
    QTest::addColumn<bool>("allowed");
    QTest::addColumn<QString>("askedUrl");
    QTest::addColumn<int>("sent");
    QTest::addColumn<int>("checks");
    QTest::addColumn<QString>("toast");
    const QString url = QStringLiteral("https://img/r.png");
    // A plain literal streamed into a row is stored as a QString, so it fits the column. The
    // teacher's record is unchecked and still goes out without a request.
    QTest::newRow("teacher") << "TEACHER" << false << true << url << 1 << 0 << QString();
    QTest::newRow("student, checked") << "STUDENT" << true << true << url << 1 << 0 << QString();
    QTest::newRow("student, unchecked: checked again") << "STUDENT" << false << true << url << 1 << 1 << QString();
    QTest::newRow("student, pictures off") << "STUDENT" << true << false << url << 0 << 0
                                           << QStringLiteral("can't send pictures");
    // The id matches but the address does not: nothing is sent, and no toast explains it.
    QTest::newRow("other url") << "TEACHER" << true << true << QStringLiteral("https://img/x.png") << 0 << 0 << QString();
}

void TestManager::resend()
{
    QFETCH(QString, role);
    QFETCH(bool, verified);
    QFETCH(bool, allowed);
    QFETCH(QString, askedUrl);
    QFETCH(int, sent);
    QFETCH(int, checks);
    QFETCH(QString, toast);
    m_http.setReply(kScanPath, YqTestHttpServer::Reply::envelope("0", "ok", "{}"));
    ChatScreenshotInfo& record = addRecord(QStringLiteral("r1"), QStringLiteral("/tmp/r1.png"),
                                           QStringLiteral("https://img/r.png"));
    record.verified = verified;
    // The switch is obeyed only while the role is student, so it is set under that role and the
    // row's own role follows. In the other order a teacher row would ignore it.
    setRole(QStringLiteral("STUDENT"));
    QMetaObject::invokeMethod(m_manager, "onPicChatSwitch", Q_ARG(bool, allowed));
    setRole(role);
    QSignalSpy finished(m_manager, &CScreenShotManager::sigScreenshotFinished);
    m_manager->reSendImage(QStringLiteral("r1"), askedUrl);
    if (sent)
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), sent, 20000);
    QTest::qWait(100);
    QCOMPARE(finished.count(), sent);
    QCOMPARE(m_http.requests(kScanPath).size(), checks);
    QCOMPARE(toastTexts(&m_window), toast.isEmpty() ? QStringList() : QStringList{toast});
}

void TestManager::switchAcksInReverse()
{
    setRole(QStringLiteral("TEACHER"));
    // Each request waits under its id until its acknowledgement comes. Here b is newer and is
    // confirmed first, so the late answer for a is outdated and must not raise a second toast.
    m_manager->addStuPicChatRequest(QStringLiteral("[{\"stuPicChatSwitchOn\":true}]"), QStringLiteral("a"));
    m_manager->addStuPicChatRequest(QStringLiteral("[{\"stuPicChatSwitchOn\":false}]"), QStringLiteral("b"));
    m_manager->onStuPicChatAck(QStringLiteral("{\"success\":true}"), QStringLiteral("b"));
    m_manager->onStuPicChatAck(QStringLiteral("{\"success\":true}"), QStringLiteral("a"));
    QCOMPARE(toastTexts(&m_window), QStringList{QStringLiteral("Turning on students cannot send pictures")});
    QTest::qWait(400);
    widgettest::saveShot(&m_window, QStringLiteral("switch-toast"));
    // Acknowledged twice: the entry is gone.
    m_manager->onStuPicChatAck(QStringLiteral("{\"success\":true}"), QStringLiteral("b"));
    QCOMPARE(toastTexts(&m_window).size(), 1);
    // In order, also within one millisecond, the newer one is confirmed too.
    cleanup();
    m_manager->addStuPicChatRequest(QStringLiteral("[{\"stuPicChatSwitchOn\":true}]"), QStringLiteral("c"));
    m_manager->addStuPicChatRequest(QStringLiteral("[{\"stuPicChatSwitchOn\":false}]"), QStringLiteral("d"));
    m_manager->onStuPicChatAck(QStringLiteral("{\"success\":true}"), QStringLiteral("c"));
    m_manager->onStuPicChatAck(QStringLiteral("{\"success\":true}"), QStringLiteral("d"));
    QCOMPARE(toastTexts(&m_window).size(), 2);
}

void TestManager::switchMalformed_data()
{
    QTest::addColumn<QString>("data");
    QTest::addColumn<QString>("ack");
    QTest::addColumn<QString>("retryAck");
    QTest::addColumn<int>("toasts");
    const QString ok = QStringLiteral("{\"success\":true}");
    // In the first four rows the request itself is unusable, so even a good acknowledgement has
    // nothing to confirm.
    QTest::newRow("request not JSON") << "[{" << ok << ok << 0;
    QTest::newRow("request an object") << "{\"stuPicChatSwitchOn\":true}" << ok << ok << 0;
    QTest::newRow("request empty array") << "[]" << ok << ok << 0;
    QTest::newRow("request without the key") << "[{\"on\":true}]" << ok << ok << 0;
    // A readable answer without success ends the request: the entry is dropped and the good retry
    // finds nothing. An answer that is no JSON object leaves the entry waiting, so the retry
    // raises the toast.
    QTest::newRow("ack failed") << "[{\"stuPicChatSwitchOn\":true}]" << "{\"success\":false}" << ok << 0;
    QTest::newRow("ack without success") << "[{\"stuPicChatSwitchOn\":true}]" << "{}" << ok << 0;
    QTest::newRow("ack an array keeps the entry") << "[{\"stuPicChatSwitchOn\":true}]" << "[true]" << ok << 1;
    QTest::newRow("ack not JSON keeps the entry") << "[{\"stuPicChatSwitchOn\":\"yes\"}]" << "nope" << ok << 1;
}

void TestManager::switchMalformed()
{
    QFETCH(QString, data);
    QFETCH(QString, ack);
    QFETCH(QString, retryAck);
    QFETCH(int, toasts);
    // All rows share the id m. That works because after the second acknowledgement no row leaves
    // an entry behind.
    m_manager->addStuPicChatRequest(data, QStringLiteral("m"));
    m_manager->onStuPicChatAck(ack, QStringLiteral("m"));
    QCOMPARE(toastTexts(&m_window).size(), 0);
    m_manager->onStuPicChatAck(retryAck, QStringLiteral("m"));
    QCOMPARE(toastTexts(&m_window).size(), toasts);
}

void TestManager::switchFollowsRoomForStudentsOnly()
{
    setRole(QStringLiteral("TEACHER"));
    emit CSocketControl::instance()->sigStuPicChatSwitch(false);
    // Checked right after the emit, so the handler has to run within it. The switch was on since
    // init(), and a teacher's client keeps it on.
    QVERIFY(m_manager->isPicChatAllowed());
    setRole(QStringLiteral("STUDENT"));
    emit CSocketControl::instance()->sigStuPicChatSwitch(false);
    QVERIFY(!m_manager->isPicChatAllowed());
    m_manager->onLessonEntered();
    QVERIFY(m_manager->isPicChatAllowed());
}

void TestManager::folderSetting()
{
    m_manager->setScreenshotPath(QStringLiteral("/tmp/pictures"));
    QCOMPARE(m_manager->screenshotPath(), QStringLiteral("/tmp/pictures"));
    // Reads the setting back through a separate object, which shows that it is stored under this
    // key in the user's ini file and not just kept in memory.
    QSettings settings(CYqYavCore::instance()->getUserInfoFilePath(), QSettings::IniFormat);
    QCOMPARE(settings.value(QStringLiteral("user_data/screen_shot_dir")).toString(), QStringLiteral("/tmp/pictures"));
}

// A full application is needed for the window, the toasts and the event loop that carries the HTTP
// replies.
QTEST_MAIN(TestManager)
#include "tst_manager.moc"
