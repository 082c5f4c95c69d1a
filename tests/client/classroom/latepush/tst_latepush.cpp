// The teacher starts the lesson before the room has answered the push-address request: the
// class-start answer starts the push without an address, and the address comes later, through
// the room, while the push server is still starting or while it already records. The real push
// server pushes to a local nginx-rtmp and records; what the window shows, what reaches the RTMP
// server and what ffprobe reads of every file written.
#include "CDovivavMainWindow.h"
#include "CMessageTip.h"
#include "CObsPushControl.h"
#include "CObsPushThread.h"
#include "CToastMessage.h"
#include "CSocketControl.h"
#include "CYqAgoraControl.h"
#include "CYqMessageBox.h"
#include "CYqYavCore.h"
#include "ClassroomRecordingClock.h"
#include "ClassroomRoomFixture.h"
#include "ClassroomRoomScript.h"
#include "ClassroomTestSupport.h"
#include "RtcStandIn.h"
#include "YavClientGlobal.h"
#include "logcapture/YqLogCapture.h"
#include "obsserverprocess/YqTestOwnObsServers.h"
#include "rtmppeer/YqTestMediaProbe.h"
#include "rtmppeer/YqTestRtmpPeer.h"
#include "WebEngineTestSupport.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

constexpr int kWait = 120000;
const QString kFailed = QStringLiteral("推流失败,会导致回放异常，请重新进入课堂！");

qint64 sizeOf(const QString& file)
{
    return QFileInfo(file).size();
}

QString json(const QJsonValue& value)
{
    return QString::fromUtf8(QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact));
}

// The room's answer to init-connect for a lesson in that phase.
QString initAnswer(const QString& progress, const QString& stage)
{
    const QJsonObject rtc{{QStringLiteral("roomId"), 82},
                          {QStringLiteral("uid"), 1001},
                          {QStringLiteral("appId"), QStringLiteral("0123456789abcdef0123456789abcdef")},
                          {QStringLiteral("token"), QStringLiteral("rtc")}};
    return json(QJsonObject{
        {QStringLiteral("success"), true},
        {QStringLiteral("data"),
         QJsonObject{{QStringLiteral("progress"), progress}, {QStringLiteral("realmStage"), stage}, {QStringLiteral("rtcRoom"), rtc}}}});
}

CYqMessageBox* boxWith(const QString& text)
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* box = qobject_cast<CYqMessageBox*>(widget);
        if (box && box->isVisible() && box->msgLine()->text().contains(text))
            return box;
    }
    return nullptr;
}

} // namespace

class TestLatePush : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void addressAfterTheStart_data();
    void addressAfterTheStart();

private:
    bool script(const QString& line) { return classroomtest::scriptRoom(m_room.server, line); }
    bool waitForRequest(const QString& name);
    int logged(const QString& start) const;
    // The push-failure tip over the window: its text, empty when hidden.
    QString failureTip() const;
    // The window's clock in the frame of `file` at `seconds` (negative: from its end).
    double clockIn(const QString& file, double seconds) const
    {
        const int lines = CObsPushThread::kPictureHeight;
        return m_clock.readIn(file, seconds, m_window->size(),
                              QSize(CObsServerWorker::pictureWidth(m_window->size(), lines), lines));
    }

    classroomtest::RoomFixture m_room;
    YqTestRtmpPeer m_peer;
    QTemporaryDir m_programFolder;
    std::unique_ptr<YqLogCapture> m_log;
    QPointer<CDovivavMainWindow> m_window;
    classroomtest::RecordingClock m_clock;
    int m_launchDelayMs = 0;
    size_t m_mark = 0;
};

void TestLatePush::initTestCase()
{
    const QString failed = m_room.start(this);
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
    m_log = std::make_unique<YqLogCapture>();
    QVERIFY(m_programFolder.isValid());
    QVERIFY(QDir::setCurrent(m_programFolder.path()));
    QVERIFY2(m_peer.start(), qPrintable(m_peer.errorText()));
    ObsWorkerSettings::instance().program = qEnvironmentVariable("YQ_OBS_SERVER");
    m_launchDelayMs = ObsWorkerSettings::instance().launchDelayMs;
    CYqYavCore* core = CYqYavCore::instance();
    core->initAppTheme();
    core->initUIMess(QRect(0, 0, 1366, 768), 768, 1.0);
    core->appConfig.networkUrl.socketio_url = QString::fromStdString(m_room.server.url());
    core->appConfig.networkUrl.yav_api_url = m_room.http.url(QStringLiteral("/yav-api"));
    core->loginInfo.accessToken = QStringLiteral("late-push-token");
    core->loginInfo.deviceId = QStringLiteral("dev");
    core->appConfig.recordPlayout = false;
}

void TestLatePush::cleanupTestCase()
{
    CObsPushControl::instance()->stopObsPush();
    QTRY_VERIFY_WITH_TIMEOUT(yqOwnObsServers().isEmpty(), kWait);
    m_peer.stop();
    m_room.server.stop();
    // Its handler goes back to the test logger's while that still runs.
    m_log.reset();
}

void TestLatePush::init()
{
    CYqYavCore* core = CYqYavCore::instance();
    core->courseInfo = CourseInfo();
    core->courseInfo.lessonId = 8201;
    core->appConfig.networkUrl.room_url = m_room.http.url(QStringLiteral("/room-server/"));
    core->appConfig.networkUrl.chat_url = m_room.http.url(QStringLiteral("/room-server/chat"));
    classroomtest::signInAs(QStringLiteral("TEACHER"));
    core->loginInfo.selfInfo.userId = QStringLiteral("1001");
    RtcStandIn::reset();
    m_room.detection.goOnline();
    QDir(YavClientGlobal::getLocalRecordDir()).removeRecursively();
    QVERIFY(m_peer.isRunning() || m_peer.start());
    m_mark = m_room.server.reports().size();
}

void TestLatePush::cleanup()
{
    ObsWorkerSettings::instance().launchDelayMs = m_launchDelayMs;
    const int stops = logged(QStringLiteral("end yqStopPush"));
    CObsPushControl::instance()->stopObsPush();
    QTRY_VERIFY_WITH_TIMEOUT(logged(QStringLiteral("end yqStopPush")) > stops || yqOwnObsServers().isEmpty(), kWait);
    QTRY_VERIFY_WITH_TIMEOUT(yqOwnObsServers().isEmpty(), kWait);
    m_clock.stop();
    delete m_window.data();
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (qobject_cast<YqBaseMsgBox*>(widget))
            delete widget;
    }
    CYqAgoraControl::instance()->leaveChannel();
    CSocketControl::instance()->quit(11);
    QTRY_VERIFY_WITH_TIMEOUT(!CSocketControl::instance()->isSocketOpened(), 5000);
}

bool TestLatePush::waitForRequest(const QString& name)
{
    return QTest::qWaitFor(
        [this, &name] { return !classroomtest::roomRequestsSince(m_room.server, m_mark, name).isEmpty(); }, 20000);
}

int TestLatePush::logged(const QString& start) const
{
    const QStringList lines = m_log->lines();
    return int(std::count_if(lines.cbegin(), lines.cend(), [&](const QString& line) { return line.startsWith(start); }));
}

QString TestLatePush::failureTip() const
{
    for (CMessageTip* tip : m_window->findChildren<CMessageTip*>()) {
        if (tip->isVisible() && tip->shownText() == kFailed)
            return tip->shownText();
    }
    return QString();
}

void TestLatePush::addressAfterTheStart_data()
{
    QTest::addColumn<bool>("recordingFirst");
    // Previously the start that carried the address found the push starting or running and did
    // nothing: the lesson was recorded but never pushed live.
    QTest::newRow("while the push server is starting") << false;
    QTest::newRow("while the lesson is only recorded") << true;
}

void TestLatePush::addressAfterTheStart()
{
    QFETCH(bool, recordingFirst);
    const QString key = QStringLiteral("late%1").arg(int(recordingFirst));
    if (!recordingFirst) {
        // A launch that waits long enough for the address to come during it, whatever the load.
        ObsWorkerSettings::instance().launchDelayMs = 8000;
    }
    QVERIFY(script(QStringLiteral("answer init_connect ")
                   + initAnswer(QStringLiteral("PRE_LESSON"), QStringLiteral("LESSON_NOT_START"))));
    QVERIFY(script(QStringLiteral("hold push_addr")));
    m_window = new CDovivavMainWindow();
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    m_clock.start(m_window);
    QVERIFY(waitForRequest(QStringLiteral("push_addr")));
    QVERIFY(CYqYavCore::instance()->courseInfo.livepushUrl.isEmpty());
    // Once started, the room reports the lesson started.
    QVERIFY(script(QStringLiteral("answer init_connect ")
                   + initAnswer(QStringLiteral("IN_LESSON"), QStringLiteral("LESSON_STARTED"))));

    // The teacher starts the lesson; the room answers at once: the push starts without an address.
    const int starts = logged(QStringLiteral("==onStartObsPush :"));
    const int recorded = logged(QStringLiteral("==mac start local record  success"));
    const int failures = logged(QStringLiteral("==push failed"));
    const int recordStops = logged(QStringLiteral("----- cuteIPC yqStopRecording result:"));
    m_window->onStartLessonClicked();
    QTRY_VERIFY_WITH_TIMEOUT(logged(QStringLiteral("==onStartObsPush :")) > starts, kWait);
    QString first;
    if (recordingFirst) {
        QTRY_VERIFY_WITH_TIMEOUT(logged(QStringLiteral("==mac start local record  success")) > recorded, kWait);
        QTRY_COMPARE_WITH_TIMEOUT(classroomtest::recordedFiles().size(), 1, kWait);
        first = classroomtest::recordedFiles().first();
        QTRY_VERIFY_WITH_TIMEOUT(sizeOf(first) > 100 * 1024, kWait);
        // Nothing is pushed: the teacher is told.
        QTRY_VERIFY_WITH_TIMEOUT(boxWith(kFailed), kWait);
        QCOMPARE(failureTip(), kFailed);
    } else {
        QCOMPARE(logged(QStringLiteral("in onStartObsPush, process start successed")), 0);
    }
    const double addressed = m_clock.now();

    // The room's answer comes: the lesson is pushed to it.
    const QJsonObject address{{QStringLiteral("success"), true},
                              {QStringLiteral("data"),
                               QJsonObject{{QStringLiteral("livepushUrl"), m_peer.url(key)},
                                           {QStringLiteral("liveSupplier"), QStringLiteral("TENCENT")},
                                           {QStringLiteral("resolveIPS"), QJsonArray()}}}};
    const int pushes = logged(QStringLiteral("==push success"));
    QVERIFY(script(QStringLiteral("release push_addr ") + json(address)));
    QTRY_VERIFY_WITH_TIMEOUT(logged(QStringLiteral("==push success")) > pushes, kWait);
    // The warning is over, and the teacher is told so.
    QTRY_VERIFY_WITH_TIMEOUT(!boxWith(kFailed), 5000);
    QCOMPARE(failureTip(), QString());
    QCOMPARE(classroomtest::toastTexts(m_window).contains(QStringLiteral("直播推流已恢复")), recordingFirst);
    if (!qEnvironmentVariableIsEmpty("YQ_CLASSROOM_SHOTS")) {
        QTest::qWait(800); // the toast slides in
        classroomtest::shootScreen(m_window, recordingFirst ? "latepush-recording" : "latepush-starting");
    }
    QTRY_VERIFY_WITH_TIMEOUT(sizeOf(m_peer.recordedFile(key)) > 100 * 1024, kWait);
    QCOMPARE(yqOwnObsServers().size(), 1);
    // The recording goes on: in the run's only file, or in a new one after the one recorded so far.
    const QStringList files = classroomtest::recordedFiles();
    QCOMPARE(files.size(), recordingFirst ? 2 : 1);
    const QString last = files.last();
    QTRY_VERIFY_WITH_TIMEOUT(sizeOf(last) > 100 * 1024, kWait);
    QTest::qWait(2000);
    const double stopped = m_clock.now();
    const int stops = logged(QStringLiteral("end yqStopPush"));
    CObsPushControl::instance()->stopObsPush();
    QTRY_VERIFY_WITH_TIMEOUT(logged(QStringLiteral("end yqStopPush")) > stops, kWait);

    for (const QString& file : files) {
        const YqTestMediaInfo info = yqProbeMedia(file);
        QVERIFY2(info.ok, qPrintable(file + QLatin1Char(' ') + info.error));
        QCOMPARE(info.height, 720);
    }
    const YqTestMediaInfo stream = yqProbeMedia(m_peer.recordedFile(key));
    QVERIFY2(stream.ok, qPrintable(stream.error));
    const double lastStart = clockIn(last, 0);
    const double lastEnd = clockIn(last, -0.1);
    QVERIFY2(lastEnd >= stopped - 0.5, qPrintable(QString::number(lastEnd)));
    if (recordingFirst) {
        const double firstEnd = clockIn(first, -0.1);
        qInfo("address at %.1f s: the first file ends at %.1f s, the second runs from %.1f s to %.1f s: %.1f s not "
              "recorded",
              addressed, firstEnd, lastStart, lastEnd, lastStart - firstEnd);
        // The file is closed when the address comes; the new one starts within seconds of it.
        QVERIFY2(firstEnd >= addressed - 0.5 && firstEnd < lastStart, qPrintable(QString::number(firstEnd)));
        QVERIFY2(lastStart - firstEnd < 5.0, qPrintable(QString::number(lastStart - firstEnd)));
    } else {
        qInfo("address at %.1f s: the file runs from %.1f s to %.1f s", addressed, lastStart, lastEnd);
        // Never a warning, and one run from the start to the stop.
        QCOMPARE(logged(QStringLiteral("==push failed")), failures);
        QCOMPARE(logged(QStringLiteral("----- cuteIPC yqStopRecording result:")), recordStops + 1);
    }
}

int main(int argc, char** argv)
{
    // The courseware panel is a web view: the engine's set-up comes before the application.
    WebEngineTest::prepareEnvironment();
    QApplication app(argc, argv);
    TestLatePush test;
    const int failed = QTest::qExec(&test, argc, argv);
    // What the program's objects log at their end goes past the test logger, which has ended.
    qInstallMessageHandler(nullptr);
    return failed;
}

#include "tst_latepush.moc"
