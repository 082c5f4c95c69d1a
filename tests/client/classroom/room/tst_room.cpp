// The classroom window in a room: a result of the scripted socket.io 2.5.1 room server and frames
// of the stand-in engine's remote user reach the window on the GUI thread, and the computer going
// to sleep sends the room "normal_disconnect" with "SYSTEM_SLEEP".
#include "CCameraDisplayWidget.h"
#include "CDovivavMainWindow.h"
#include "ClassroomRoomScript.h"
#include "ClassroomTestSupport.h"
#include "CMemoryCredentialStore.h"
#include "CNetworkDetection.h"
#include "CSocketControl.h"
#include "CToastMessage.h"
#include "CYqAgoraControl.h"
#include "CYqNetworkRequest.h"
#include "CYqYavCore.h"
#include "RtcStandIn.h"
#include "SystemMonitorWaper.h"
#include "YqMacBridget.h"
#include "httpserver/YqTestHttpServer.h"
#include "sio_peer.h"

#include <QJsonArray>
#include <QLabel>
#include <QThread>
#include "WebEngineTestSupport.h"

#include <QtTest>

class TestRoom : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void roomResultReachesTheWindowOnTheGuiThread();
    void engineFramesReachTheWindowOnTheGuiThread();
    void sleepSaysSystemSleepToTheRoom();

private:
    bool script(const QString& line);
    bool waitForRequest(const QString& name, QJsonObject* found, int timeoutMs = 10000);

    sio_peers::NodePeer m_server;
    CMemoryCredentialStore m_credentials;
    YqTestHttpServer m_http;
    classroomtest::QuietDetection m_detection;
    CDovivavMainWindow* m_window = nullptr;
};

void TestRoom::initTestCase()
{
    sio_peers::logOtherThreadsToStandardError();
    QString why;
    QVERIFY2(sio_peers::harnessReady(&why), qPrintable(why));
    QVERIFY(m_server.start(QStringLiteral(YQ_SCRIPTED_ROOM_SERVER), {}));
    // The crash-restore snapshot keeps the token in a store of the test.
    YqMacBridget::setCredentialStore(&m_credentials);
    QVERIFY(m_http.start());
    new CYqNetworkRequest(this);
    CYqYavCore* core = CYqYavCore::instance();
    core->appConfig.networkUrl.socketio_url = QString::fromStdString(m_server.url());
    core->appConfig.networkUrl.yav_api_url = m_http.url(QStringLiteral("/yav-api"));
    core->courseInfo.lessonId = 7;
    core->loginInfo.role = QStringLiteral("TEACHER");
    core->loginInfo.selfInfo.role = QStringLiteral("TEACHER");
    core->loginInfo.selfInfo.userId = QStringLiteral("1001");
    core->loginInfo.accessToken = QStringLiteral("room-token");
    core->loginInfo.deviceId = QStringLiteral("dev");
    CDovivavMainWindow::setNetworkDetection(&m_detection);
    // The room's lesson: in class, with a media room to join.
    QVERIFY(script(QStringLiteral(R"(answer init_connect [{"success":true,"data":{"progress":"IN_LESSON","realmStage":"LESSON_STARTED","rtcRoom":{"roomId":3,"uid":1001,"appId":"0123456789abcdef0123456789abcdef","token":"token"}}}])")));
    // The window enters the room by itself.
    m_window = new CDovivavMainWindow();
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    QTRY_VERIFY_WITH_TIMEOUT(CSocketControl::instance()->isSocketOpened(), 15000);
    QVERIFY(waitForRequest(QStringLiteral("init_connect"), nullptr));
    QTRY_VERIFY_WITH_TIMEOUT(CYqAgoraControl::instance()->isInChannel(), 15000);
}

void TestRoom::cleanupTestCase()
{
    CYqAgoraControl::instance()->leaveChannel();
    CSocketControl::instance()->quit(11);
    delete m_window;
    m_server.stop();
}

bool TestRoom::script(const QString& line)
{
    return classroomtest::scriptRoom(m_server, line);
}

// Waits with the event loop running, so that the window's own timers go on meanwhile.
bool TestRoom::waitForRequest(const QString& name, QJsonObject* found, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    size_t checked = 0;
    while (clock.elapsed() < timeoutMs) {
        const std::vector<QJsonObject> reports = m_server.reports();
        for (; checked < reports.size(); ++checked) {
            const QJsonObject& r = reports[checked];
            if (r.value(QStringLiteral("event")).toString() == QLatin1String("request")
                && r.value(QStringLiteral("name")).toString() == name) {
                if (found)
                    *found = r;
                return true;
            }
        }
        QTest::qWait(10);
    }
    return false;
}

void TestRoom::roomResultReachesTheWindowOnTheGuiThread()
{
    QVERIFY(script(QStringLiteral(R"(answer muster_roster_list [{"success":false,"msg":"点名列表暂不可用"}])")));
    CSocketControl::instance()->getMusterRoster(false, 1, QString(), QString(), QString(), QString(), QString());
    QJsonObject request;
    QVERIFY(waitForRequest(QStringLiteral("muster_roster_list"), &request));
    // The failed acknowledgement comes back as the generic error: a toast of the window.
    QTRY_VERIFY_WITH_TIMEOUT(!m_window->findChildren<CToastMessage*>().isEmpty(), 10000);
    bool shown = false;
    for (QLabel* label : m_window->findChildren<CToastMessage*>().first()->findChildren<QLabel*>())
        shown |= label->text() == QStringLiteral("点名列表暂不可用");
    QVERIFY(shown);
    QCOMPARE(m_window->findChildren<CToastMessage*>().first()->thread(), QCoreApplication::instance()->thread());
}

void TestRoom::engineFramesReachTheWindowOnTheGuiThread()
{
    CYqAgoraControl* engine = CYqAgoraControl::instance();
    QVERIFY(engine->initAgoraSDK(QStringLiteral("0123456789abcdef0123456789abcdef"), true));
    RtcRoomInfo room;
    room.roomId = 3;
    room.uid = 1001;
    room.appId = QStringLiteral("0123456789abcdef0123456789abcdef");
    room.token = QStringLiteral("token");
    engine->joinChannel(room);
    QTRY_VERIFY_WITH_TIMEOUT(engine->isInChannel(), 10000);
    // User 7 on the table: the window's seat of that user shows its frames.
    YqUserInfo seated;
    seated.userId = QStringLiteral("7");
    seated.positionKind = QStringLiteral("table");
    m_window->manageUserOnTabelAndWall({seated}, false, true);
    CCameraDisplayWidget* seat = m_window->getCameraDisplayWidget(QStringLiteral("7"));
    QVERIFY(seat);
    QThread* firstImageThread = nullptr;
    connect(seat, &CCameraDisplayWidget::sigFirstImageDisplay, seat,
            [&firstImageThread] { firstImageThread = QThread::currentThread(); }, Qt::DirectConnection);
    seat->restored = false;
    RtcStandIn::addRemoteUser(7, 160, 120);
    QTRY_VERIFY_WITH_TIMEOUT(RtcStandIn::renderedFrames(7) >= 3, 10000);
    QTRY_COMPARE_WITH_TIMEOUT(seat->lastImage().size(), QSize(160, 120), 10000);
    // The frames are rendered on the engine's thread; the window's slot runs on the GUI thread,
    // where the seat's first-picture timer fires.
    QTRY_VERIFY_WITH_TIMEOUT(firstImageThread, 5000);
    QCOMPARE(firstImageThread, QCoreApplication::instance()->thread());
    QVERIFY(RtcStandIn::callbackThreadId() != std::this_thread::get_id());
    RtcStandIn::removeRemoteUser(7);
    m_window->manageUserOnTabelAndWall({}, false, true);
}

void TestRoom::sleepSaysSystemSleepToTheRoom()
{
    auto* monitor = m_window->findChild<SystemMonitorWaper*>();
    QVERIFY(monitor);
    emit monitor->sigSystemWillSleep();
    QJsonObject request;
    QVERIFY(waitForRequest(QStringLiteral("normal_disconnect"), &request));
    QCOMPARE(request.value(QStringLiteral("args")).toArray().at(0).toString(), QStringLiteral("SYSTEM_SLEEP"));
    QTRY_VERIFY_WITH_TIMEOUT(!CSocketControl::instance()->isSocketOpened(), 10000);
}

// The window holds web views: the engine is set up before the application.
YQ_WEBENGINE_TEST_MAIN(TestRoom)
#include "tst_room.moc"
