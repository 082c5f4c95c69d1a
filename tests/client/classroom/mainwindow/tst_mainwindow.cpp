// The classroom window: what its constructor creates and connects for each role, the built-in
// test mode, the event chain (its quitting gate, the generic error, the after-class ranking for
// each role, every payload freed by its own type), the courseware tabs' relay to the palette, and
// leaving through the close confirmation.
#include "CClassroomServices.h"
#include "CCourseWareItemRadioGroup.h"
#include "CCoursewareWidget.h"
#include "CYqYavWebView.h"
#include "CDovivavMainWindow.h"
#include "CObsServerWorker.h"
#include "CStudentListWidget.h"
#include "HttpClient.h"
#include "TrackerWire.h"
#include "YqTrackAgent.h"
#include "ClassroomPayloadSupport.h"
#include "ClassroomPlayerOpens.h"
#include "ClassroomTestSupport.h"
#include "CMemoryCredentialStore.h"
#include "CMessageTip.h"
#include "CNetworkDetection.h"
#include "CObsPushControl.h"
#include "CPaletteWidget.h"
#include "CProhibitChatData.h"
#include "CScreenShotManager.h"
#include "CSocketControl.h"
#include "CTableMicController.h"
#include "CTeamRankManager.h"
#include "CToastMessage.h"
#include "CUploaderManager.h"
#include "CWonderfulMoment.h"
#include "CYqCrashReports.h"
#include "CYqLog.h"
#include "CYqAgoraControl.h"
#include "CYqMessageBox.h"
#include "CYqNetworkRequest.h"
#include "CYqYavCore.h"
#include "SocketEventRecords.h"
#include "SocketPayloadTable.h"
#include "SystemMonitorWaper.h"
#include "Uifeatures.h"
#include "YavClientHooks.h"
#include "YqMacBridget.h"
#include "httpserver/YqTestHttpServer.h"
#include "logcapture/YqLogCapture.h"
#include "sio_peer.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include "WebEngineTestSupport.h"

#include <QScopeGuard>
#include <QtTest>

#include <functional>
#include <thread>

using classroomtest::FreshRecord;
using classroomtest::QuietDetection;
using classroomtest::quitBoxes;
using classroomtest::shoot;

namespace {

// Only the student gets STUDENT in loginInfo.role; a tutor signs in as TEACHER there and as TUTOR
// in selfInfo.role. signInAs("TUTOR") thus leaves loginInfo.role "TEACHER", selfInfo.role "TUTOR",
// the id "u-tutor" and the name "name of tutor". Call it before make(), because the constructor
// already copies the own record into the lesson.
void signInAs(const QString& role)
{
    CYqYavCore* core = CYqYavCore::instance();
    core->loginInfo.role = role == QLatin1String("STUDENT") ? QStringLiteral("STUDENT") : QStringLiteral("TEACHER");
    core->loginInfo.selfInfo.role = role;
    core->loginInfo.selfInfo.userId = QStringLiteral("u-") + role.toLower();
    core->loginInfo.selfInfo.name = QStringLiteral("name of ") + role.toLower();
}

// The search goes through the whole child tree and ignores visibility, so an empty list means that
// no toast was created under the window, not merely that none is on screen.
QList<CToastMessage*> toasts(QWidget* window)
{
    return window->findChildren<CToastMessage*>();
}


// Has the 8-4-4-4-12 hexadecimal form that test mode accepts; testModeTakesOnlyAWellFormedToken
// uses a text without that form for the opposite case.
const char kTestToken[] = "0f8fad5b-d9cb-469f-a165-70867728950e";

} // namespace

// Qt Test runs the private slots in the order declared here, calls initTestCase() once, and puts
// init() and cleanup() around every test and every row of a _data() table. The tests share
// process-wide singletons, so whatever one of them changes in the core must be put back by init(),
// by signInAs() or by the test itself.
class CDovivavMainWindowTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void constructionPerRole_data();
    void constructionPerRole();
    void connectionsPerRole_data();
    void connectionsPerRole();
    void offlineAtConstructionStartsNothing();
    void pushRequestHearsTheWindowGo();
    void testModeWritesTheFixtureAndConnectsNothing();
    void testModeTakesOnlyAWellFormedToken();
    void coursewareTabsRelayToThePalette_data();
    void coursewareTabsRelayToThePalette();
    void genericErrorShowsItsTextOnly_data();
    void genericErrorShowsItsTextOnly();
    void quittingDropsEveryEvent();
    void afterClassRankPerRole_data();
    void afterClassRankPerRole();
    void everyPayloadIsFreedByItsType();
    void closeAsksOnceAndConfirmationQuitsOnce();
    void destructionLetsGo();
    void crashNoticeFromAnotherThreadIsReportedAndSent();
    void crashOfTheLastRunIsReportedOnce();
    void coursewarePlayerOnTheShownPage_data();
    void coursewarePlayerOnTheShownPage();

private:
    CDovivavMainWindow* make();
    QString url(const QString& path) const { return m_http.url(path); }

    // This store and the detection below are handed out by address, so they are members and live
    // as long as the test object, longer than any single window.
    CMemoryCredentialStore m_credentials;
    YqTestHttpServer m_http;
    QuietDetection m_detection;
    // The pointer turns null by itself when a test deletes the window, which is why cleanup() can
    // delete it again without harm.
    QPointer<CDovivavMainWindow> m_window;
};

void CDovivavMainWindowTest::initTestCase()
{
    // The windows' room clients log from their network threads.
    sio_peers::logOtherThreadsToStandardError();
    CYqYavCore::instance()->initAppTheme();
    // The crash-restore snapshot keeps the token in a store of the test.
    YqMacBridget::setCredentialStore(&m_credentials);
    // A failure here makes Qt Test skip all the tests, so none of them runs without the server it
    // counts requests on.
    QVERIFY(m_http.start());
    // Owned by the test object, so it outlives the windows that connect to its signals.
    new CYqNetworkRequest(this);
    // Paths without a reply of their own get this answer, so the requests a window sends during
    // construction are answered without each test naming them.
    m_http.setDefaultReply(YqTestHttpServer::Reply::envelope("0", "", "null"));
    // The detection is set on the class, not on one window: every window made later reads the same
    // object, and a test steers it with goOnline() and goOffline() before calling make().
    CDovivavMainWindow::setNetworkDetection(&m_detection);
    CYqYavCore* core = CYqYavCore::instance();
    core->appConfig.networkUrl.yav_api_url = m_http.url(QStringLiteral("/yav-api"));
    // A loopback address keeps the room connection that a window starts at construction on this
    // machine.
    core->appConfig.networkUrl.socketio_url = QStringLiteral("https://127.0.0.1:9");
}

// Puts back the shared core values that the tests or the window change. The role and name are left
// to signInAs(), and the courseware state to the tests that fill it.
void CDovivavMainWindowTest::init()
{
    CYqYavCore* core = CYqYavCore::instance();
    // Two tests switch this on; left on, the next window would take the made-up lesson instead of
    // connecting.
    core->loginInfo.useConfigLoginForTest = false;
    core->courseInfo.playType = 0;
    // Any number other than 0 will do: closeAsksOnceAndConfirmationQuitsOnce expects leaving to
    // reset it to 0, and test mode replaces it with its own number.
    core->courseInfo.lessonId = 4711;
    core->courseInfo.teacherInfo = YqUserInfo();
    core->courseInfo.tutorInfo = YqUserInfo();
    // Deliberately not the 6 that the constructor writes, so that the comparison in
    // constructionPerRole proves the write took place.
    core->groupStudentCapacity = 9;
    m_detection.goOnline();
    m_http.clearRequests();
}

// Runs after a failed test too, where a QVERIFY has returned early, so the window, the quit boxes
// and the ranking are cleared here and not at the end of each test.
void CDovivavMainWindowTest::cleanup()
{
    delete m_window.data();
    // The window connects the room at construction: its connection ends with the test.
    CSocketControl::instance()->quit(11);
    qDeleteAll(quitBoxes());
    CTeamRankManager::instance()->closeRankWidget();
    // Lets events that the teardown has queued run now, before the next test sets up its state.
    QCoreApplication::processEvents();
}

// The window has no parent, so the test owns it through m_window. The pointer holds only one: a
// test that needs a second window deletes the first before calling this again, or cleanup() would
// no longer know of it.
CDovivavMainWindow* CDovivavMainWindowTest::make()
{
    m_window = new CDovivavMainWindow();
    return m_window;
}

// chatBans and keyMoments say whether the window holds the helper object for it. A teacher has
// both, but play type 1 takes the key moments away; a tutor has only the chat bans and a student
// neither.
void CDovivavMainWindowTest::constructionPerRole_data()
{
    QTest::addColumn<QString>("role");
    QTest::addColumn<int>("playType");
    QTest::addColumn<bool>("chatBans");
    QTest::addColumn<bool>("keyMoments");
    QTest::newRow("teacher") << "TEACHER" << 0 << true << true;
    QTest::newRow("teacher of an AI lesson") << "TEACHER" << 1 << true << false;
    QTest::newRow("tutor") << "TUTOR" << 0 << true << false;
    QTest::newRow("student") << "STUDENT" << 0 << false << false;
}

void CDovivavMainWindowTest::constructionPerRole()
{
    QFETCH(QString, role);
    QFETCH(int, playType);
    QFETCH(bool, chatBans);
    QFETCH(bool, keyMoments);
    signInAs(role);
    CYqYavCore* core = CYqYavCore::instance();
    // Set after init() has put it to 0 and before make(), since the constructor decides by it
    // whether to create m_wonderfulMoment.
    core->courseInfo.playType = playType;
    CDovivavMainWindow* w = make();
    QCOMPARE(core->classroomWindow.data(), w);
    QCOMPARE(core->groupStudentCapacity, 6);
    QCOMPARE(w->focusPolicy(), Qt::StrongFocus);
    // 1 is the state after an online construction; offlineAtConstructionStartsNothing expects 0.
    QCOMPARE(w->m_socketState, 1);
    QVERIFY(w->m_networkOnline);
    QCOMPARE(bool(w->getProhibitChatData()), chatBans);
    QCOMPARE(bool(w->m_wonderfulMoment), keyMoments);
    // The own record becomes the lesson's teacher or tutor record.
    QCOMPARE(core->courseInfo.teacherInfo.userId, role == QLatin1String("TEACHER") ? core->loginInfo.selfInfo.userId : QString());
    // init() emptied both records, so this pair shows that only the matching one is filled: for a
    // tutor the tutor id is "u-tutor" and the teacher id stays empty; for a student both stay
    // empty.
    QCOMPARE(core->courseInfo.tutorInfo.userId, role == QLatin1String("TUTOR") ? core->loginInfo.selfInfo.userId : QString());
    // The courseware tabs exist for every role, without a palette for a student.
    QVERIFY(w->m_courseWareItemRadioGroup);
    QCOMPARE(w->m_courseWareItemRadioGroup->parent(), w);
    QVERIFY(w->m_centerMessageTip);
    QVERIFY(!w->m_centerMessageTip->isVisible());
    QVERIFY(!w->m_centerMessageTip->isAutoClose());
    QCOMPARE(w->m_centerMessageTip->iconType(), CMessageTip::Wrong);
    // The timer is fully set up, at one precise tick per second, but construction must not start
    // it.
    QVERIFY(!w->m_courseTimer.isActive());
    QCOMPARE(w->m_courseTimer.interval(), 1000);
    QCOMPARE(w->m_courseTimer.timerType(), Qt::PreciseTimer);
    // connectionsPerRole picks the monitor with findChild(), which is unambiguous only while there
    // is exactly one.
    QCOMPARE(w->findChildren<SystemMonitorWaper*>().size(), 1);
    // What the controller and the hub call by name.
    for (const char* method : {"screenAvailableGeometryChanged()", "processWidgetLevel()", "getRECNativeWidget()",
                               "onConfirmQuitClassroom()"})
        QVERIFY2(w->metaObject()->indexOfMethod(method) >= 0, method);
    // Calls by name are resolved at run time. Renaming one of these methods, or dropping its slot
    // or invokable mark, still compiles and only makes the call fail, so the names are checked
    // here and one is called for real.
    QWidget* native = nullptr;
    QVERIFY(QMetaObject::invokeMethod(w, "getRECNativeWidget", Qt::DirectConnection, Q_RETURN_ARG(QWidget*, native)));
    QCOMPARE(native, w);
    // The backend is asked for the work-order switch and the ticket; a student also for the help index.
    QTRY_COMPARE(m_http.requests(QStringLiteral("/yav-api/yav-device/workOrder/graySwitch")).size(), 1);
    QTRY_COMPARE(m_http.requests(QStringLiteral("/yav-api/yav-device/workOrder/getTicketDetail")).size(), 1);
    const bool student = role == QLatin1String("STUDENT");
    if (student)
        QTRY_COMPARE(m_http.requests(QStringLiteral("/yav-api/yv-lec/lessonHelp/queryAllIndexQuestion")).size(), 1);
    // The macro above waits for a first request; this pause gives an unwanted one time to arrive,
    // so the exact count can catch a second request by a student or any request by a teacher or
    // tutor.
    QTest::qWait(100);
    QCOMPARE(m_http.requests(QStringLiteral("/yav-api/yv-lec/lessonHelp/queryAllIndexQuestion")).size(), student ? 1 : 0);
}

void CDovivavMainWindowTest::connectionsPerRole_data()
{
    QTest::addColumn<QString>("role");
    QTest::newRow("teacher") << "TEACHER";
    QTest::newRow("tutor") << "TUTOR";
    QTest::newRow("student") << "STUDENT";
}

// Checks the wiring by taking it apart: QObject::disconnect() returns true only if it found
// something to cut, so its result tells whether the constructor had made the connection. The
// window is left unwired afterwards, so checks of its behaviour belong in other tests.
void CDovivavMainWindowTest::connectionsPerRole()
{
    QFETCH(QString, role);
    signInAs(role);
    CDovivavMainWindow* w = make();
    // The roles come from the test row and not from the core, so the expectation does not depend
    // on what the window did to the login record.
    const bool teacher = role == QLatin1String("TEACHER");
    const bool tutor = role == QLatin1String("TUTOR");
    const bool student = !teacher && !tutor;
    CYqNetworkRequest* request = CYqNetworkRequest::instance();
    CYqAgoraControl* engine = CYqAgoraControl::instance();
    Uifeatures* hub = Uifeatures::instance();
    CScreenShotManager* shots = CScreenShotManager::instance();
    SystemMonitorWaper* monitor = w->findChild<SystemMonitorWaper*>();
    QVERIFY(monitor);
    // One expected connection. The cut functions capture the local variables of this test by
    // reference, so the rows must not outlive it.
    struct Row {
        const char* name;
        bool made;
        std::function<bool()> cut; // disconnects the row; true when it was there
    };
    // The second column is the expectation for the current role. Row 22 belongs to the teacher
    // alone, 23 to the tutor alone, 24 to 26 and 39 to 40 to both of them, 29 to 31 and 37 to the
    // student; the others hold for every role. A null slot matches whatever slot is connected, so
    // the table need not name it. A new connection in the constructor needs a row here.
    const QList<Row> rows = {
        {"1", true, [&] { return QObject::disconnect(w, &CDovivavMainWindow::sigRequestIsRecordNormal, request, nullptr); }},
        {"2", true, [&] { return QObject::disconnect(w, &CDovivavMainWindow::sigRequestIsAiNormal, request, nullptr); }},
        {"3", true, [&] { return QObject::disconnect(&m_detection, &CNetworkDetection::sigNetworkStatusChanged, w, nullptr); }},
        {"4", true, [&] { return QObject::disconnect(request, &CYqNetworkRequest::sigShowWorkChat, w, nullptr); }},
        {"5", true, [&] { return QObject::disconnect(request, &CYqNetworkRequest::sigCourseRequestFinished, w, nullptr); }},
        {"6", true, [&] { return QObject::disconnect(request, &CYqNetworkRequest::sigCourseRequestError, w, nullptr); }},
        {"7", true, [&] { return QObject::disconnect(request, &CYqNetworkRequest::sigCourseRequestSyncYqlFinished, w, nullptr); }},
        {"8", true, [&] { return QObject::disconnect(CSocketControl::instance(), &CSocketControl::sigSignalResponse, w, nullptr); }},
        {"9", true, [&] { return QObject::disconnect(engine, &CYqAgoraControl::sigCheckMainThreadRun, w, nullptr); }},
        // Frames reach the window through its newest-frame route, connected with the engine as context.
        {"10", true, [&] { return QObject::disconnect(engine, &CYqAgoraControl::sigAgoraImageRender, engine, nullptr); }},
        {"11", true, [&] { return QObject::disconnect(engine, &CYqAgoraControl::sigAudioVolumeIndication, w, nullptr); }},
        {"12", true, [&] { return QObject::disconnect(engine, &CYqAgoraControl::sigAgoraStateChanged, w, nullptr); }},
        {"13", true, [&] { return QObject::disconnect(engine, &CYqAgoraControl::sigAgoraTrackStatic, w, nullptr); }},
        {"14", true, [&] { return QObject::disconnect(engine, &CYqAgoraControl::sigNetworkState, w, nullptr); }},
        {"15", true, [&] { return QObject::disconnect(engine, &CYqAgoraControl::sigAgoraNetworkTypeChanged, w, nullptr); }},
        {"16", true, [&] { return QObject::disconnect(engine, &CYqAgoraControl::sigAgoraEventNotify, w, nullptr); }},
        {"17", true, [&] { return QObject::disconnect(CYqYavCore::instance(), &CYqYavCore::sigCrashNotify, w, nullptr); }},
        {"18", true, [&] { return QObject::disconnect(engine, &CYqAgoraControl::sigAgoraStreamEvent, w, nullptr); }},
        {"19", true, [&] { return QObject::disconnect(engine, &CYqAgoraControl::sigAgoraSubscribeEvent, w, nullptr); }},
        {"20", true, [&] { return QObject::disconnect(engine, &CYqAgoraControl::sigAgoraLeaveChannel, w, nullptr); }},
        {"21", true, [&] { return QObject::disconnect(engine, &CYqAgoraControl::sigAgoraJoinChannel, w, nullptr); }},
        {"22", teacher, [&] { return QObject::disconnect(CObsPushControl::instance(), &CObsPushControl::sigObsPushResult, w, nullptr); }},
        {"23", tutor, [&] { return QObject::disconnect(request, &CYqNetworkRequest::sigLectureResult, w, nullptr); }},
        {"24", !student, [&] { return QObject::disconnect(hub, &Uifeatures::sigShowQuestionSetting, w, nullptr); }},
        {"25", !student, [&] { return QObject::disconnect(hub, &Uifeatures::sigShowAnswerResult, w, nullptr); }},
        {"26", !student, [&] { return QObject::disconnect(hub, &Uifeatures::sigShowClassroomExamSetting, w, nullptr); }},
        {"27", true, [&] { return QObject::disconnect(hub, &Uifeatures::sigShowCompetitiveAnswer, w, nullptr); }},
        {"28", true, [&] { return QObject::disconnect(hub, &Uifeatures::sigSetWorkOrderChatVisible, w, nullptr); }},
        {"29", student, [&] { return QObject::disconnect(hub, &Uifeatures::sigShowPanelBar, w, nullptr); }},
        {"30", student, [&] { return QObject::disconnect(hub, &Uifeatures::sigShowAnswerPanel, w, nullptr); }},
        {"31", student, [&] { return QObject::disconnect(hub, &Uifeatures::sigShowPublishPanel, w, nullptr); }},
        {"32", true, [&] { return QObject::disconnect(shots, &CScreenShotManager::sigScreenshotMin, w, nullptr); }},
        {"33", true, [&] { return QObject::disconnect(shots, &CScreenShotManager::sigScreenshotMax, w, nullptr); }},
        {"34", true, [&] { return QObject::disconnect(w, &CDovivavMainWindow::sigwindowMin, shots, nullptr); }},
        {"35", true, [&] { return QObject::disconnect(w, &CDovivavMainWindow::sigWindowMax, shots, nullptr); }},
        {"36", true, [&] { return QObject::disconnect(CUploaderManager::instance(), &CUploaderManager::sigRecordNormalQuitClassroom, w, nullptr); }},
        {"37", student, [&] { return QObject::disconnect(request, &CYqNetworkRequest::sigNeedSubmitFeedback, w, nullptr); }},
        {"38", true, [&] { return QObject::disconnect(hub, &Uifeatures::sigCurMicDeviceIdChanged, w, nullptr); }},
        {"39", !student, [&] { return QObject::disconnect(CTableMicController::instance(), &CTableMicController::sigUserStepUp, w, nullptr); }},
        {"40", !student, [&] { return QObject::disconnect(CTableMicController::instance(), &CTableMicController::sigUserStepDown, w, nullptr); }},
        {"41", true, [&] { return QObject::disconnect(monitor, &SystemMonitorWaper::sigSystemWillSleep, w, nullptr); }},
        {"42", true, [&] { return QObject::disconnect(monitor, &SystemMonitorWaper::sigSystemWakeUp, w, nullptr); }},
    };
    // Absence is tested as strictly as presence: for a student, row 22 has made == false, so cut()
    // must return false as well, and a connection made for the wrong role fails by its row number.
    for (const Row& row : rows)
        QVERIFY2(row.cut() == row.made, qPrintable(QStringLiteral("row %1").arg(QLatin1String(row.name))));
    // Each row was made once: nothing is left to cut.
    for (const Row& row : rows)
        QVERIFY2(!row.cut(), qPrintable(QStringLiteral("row %1 twice").arg(QLatin1String(row.name))));
}

void CDovivavMainWindowTest::offlineAtConstructionStartsNothing()
{
    signInAs(QStringLiteral("TEACHER"));
    // Must come before make(), because the constructor reads the network status once to decide
    // whether to open the room.
    m_detection.goOffline();
    // Checks the test's own detection first, so a failure further down can be blamed on the
    // window.
    QVERIFY(!m_detection.getCurNetworkStatus());
    CDovivavMainWindow* w = make();
    QVERIFY(!w->m_networkOnline);
    QCOMPARE(w->m_socketState, 0);
    QVERIFY(!CSocketControl::instance()->isSocketOpened());
}

// The live push's request watches the window it captures; previously the window cut every
// connection at its end, and a push asked for later still took the window for alive.
void CDovivavMainWindowTest::pushRequestHearsTheWindowGo()
{
    signInAs(QStringLiteral("TEACHER"));
    CDovivavMainWindow* w = make();
    // The request keeps a pointer to a flag that is stored apart from the window, so the flag can
    // still be read once the window is gone.
    ObsStartRequest request;
    request.setWindow(w);
    QVERIFY(request.windowAlive && *request.windowAlive);
    // Deleting the window must turn the flag to false. From here on only the flag may be read, not
    // the window.
    delete w;
    QVERIFY(!*request.windowAlive);
}

// Follows the built-in test mode from the settings file to the made-up lesson: the token is
// written first, the mode is switched on, and the constructor then fills the core without opening
// the room.
void CDovivavMainWindowTest::testModeWritesTheFixtureAndConnectsNothing()
{
    CYqYavCore* core = CYqYavCore::instance();
    const QString settingsPath = core->getLocalSettingsFilePath();
    QDir().mkpath(QFileInfo(settingsPath).absolutePath());
    {
        // The inner block matters: QSettings writes its values out when it is destroyed, so the
        // file is complete before the window reads it.
        QSettings settings(settingsPath, QSettings::IniFormat);
        settings.setValue(QStringLiteral("login/test_access_token"), QLatin1String(kTestToken));
    }
    signInAs(QStringLiteral("TEACHER"));
    // signInAs() has just set TEACHER; clearing it makes the later check on selfInfo.role prove
    // that the fixture filled it in.
    core->loginInfo.selfInfo.role.clear();
    core->loginInfo.useConfigLoginForTest = true;
    // Capturing starts before the window exists, so that lines logged by its constructor are
    // covered by the token check at the end.
    YqLogCapture log;
    CDovivavMainWindow* w = make();
    // The state is 1 although no socket is open, so in test mode m_socketState alone does not tell
    // that there is a connection.
    QCOMPARE(w->m_socketState, 1);
    QVERIFY(!CSocketControl::instance()->isSocketOpened());
    const CourseInfo& course = core->courseInfo;
    QCOMPARE(course.classId, 11171u);
    // init() had put 4711 here, so the fixture overwrites a lesson that is already set.
    QCOMPARE(course.lessonId, 63054);
    QCOMPARE(course.prodId, QStringLiteral("20200704101449795271"));
    QCOMPARE(core->loginInfo.selfInfo.userId, QStringLiteral("1"));
    QCOMPARE(core->loginInfo.selfInfo.name, QStringLiteral("Yavel老师7433"));
    QCOMPARE(core->loginInfo.selfInfo.role, QStringLiteral("TEACHER"));
    QCOMPARE(core->loginInfo.accessToken, QLatin1String(kTestToken));
    QCOMPARE(course.progress, QStringLiteral("IN_LESSON"));
    QCOMPARE(course.realmStage, QStringLiteral("LESSON_STARTED"));
    // The teacher record is the own one (initData runs after the fixture).
    QCOMPARE(course.teacherInfo.userId, QStringLiteral("1"));
    QCOMPARE(course.tutorInfo.userId, QStringLiteral("456"));
    QCOMPARE(course.tutorInfo.name, QStringLiteral("Yavel班主任"));
    // The fixture's 10 online, raised to the made-up roster's online students.
    QList<YqUserInfo*> listed;
    w->m_studentListWidget->getUserInfoList(listed);
    const int online = int(std::count_if(listed.cbegin(), listed.cend(), [](const YqUserInfo* u) { return u->online; }));
    QCOMPARE(listed.size(), 107);
    // The larger of the two numbers wins: with 40 roster students online the count would be 40,
    // with 4 it would stay at 10.
    QCOMPARE(course.onlineStudentCount, qMax(10, online));
    QCOMPARE(course.courseMark, 2);
    // The token may go into the login record but must not show up in any captured log line.
    QVERIFY(!log.anyContains(QLatin1String(kTestToken)));
    // The file sits at the core's regular settings path, so it is removed to keep the token from
    // later readers of that path.
    QFile::remove(settingsPath);
}

// A malformed token is refused as a whole: the token in the core ends up empty, the log says that
// there is none, and the refused text itself is not logged.
void CDovivavMainWindowTest::testModeTakesOnlyAWellFormedToken()
{
    CYqYavCore* core = CYqYavCore::instance();
    const QString settingsPath = core->getLocalSettingsFilePath();
    QDir().mkpath(QFileInfo(settingsPath).absolutePath());
    {
        QSettings settings(settingsPath, QSettings::IniFormat);
        settings.setValue(QStringLiteral("login/test_access_token"), QStringLiteral("not-a-token' OR 1=1"));
    }
    signInAs(QStringLiteral("TEACHER"));
    // Starting from a value that is not empty shows that the refusal clears an older token and
    // does not just leave it in place.
    core->loginInfo.accessToken = QStringLiteral("earlier");
    core->loginInfo.useConfigLoginForTest = true;
    YqLogCapture log;
    make();
    QCOMPARE(core->loginInfo.accessToken, QString());
    QVERIFY(log.anyContains(QStringLiteral("no test access token")));
    QVERIFY(!log.anyContains(QStringLiteral("OR 1=1")));
    QFile::remove(settingsPath);
}

// An empty shownId stands for "nothing is relayed". Types 0 and 1 look the document up by its
// hash, and the number 12 must match the hash "12". Type 4 finds the item whose stuCoursewareId is
// 5, given as the text "5", but shows its other id, 55.
void CDovivavMainWindowTest::coursewareTabsRelayToThePalette_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("shownId");
    QTest::newRow("document") << 0 << QVariant(QStringLiteral("doc-7")) << QStringLiteral("doc-7");
    QTest::newRow("blackboard document") << 1 << QVariant(12) << QStringLiteral("12");
    QTest::newRow("YQL id as a number") << 4 << QVariant(QStringLiteral("5")) << QStringLiteral("55");
    QTest::newRow("type 2 changes nothing") << 2 << QVariant(1) << QString();
    QTest::newRow("type 3 changes nothing") << 3 << QVariant(1) << QString();
    QTest::newRow("type 5 changes nothing") << 5 << QVariant(1) << QString();
}

void CDovivavMainWindowTest::coursewareTabsRelayToThePalette()
{
    QFETCH(int, type);
    QFETCH(QVariant, value);
    QFETCH(QString, shownId);
    signInAs(QStringLiteral("TEACHER"));
    // A reference into the shared core, not a copy: the items appended here would stay for later
    // tests, so the last line puts an empty state back.
    CoursewareState& state = CYqYavCore::instance()->coursewareState;
    for (const QString& hash : {QStringLiteral("doc-7"), QStringLiteral("12")}) {
        CourseWareForTeacher doc;
        doc.lesHash = hash;
        doc.name = hash + QStringLiteral(".pdf");
        doc.docType = 1;
        state.documentCoursewares.append(doc);
    }
    CourseWareYql yql;
    // The two ids differ on purpose, so the check can tell which one reached the palette.
    yql.stuCoursewareId = 5;
    yql.coursewareHfiveId = 55;
    yql.jsonText = QStringLiteral("{}");
    state.yqlCoursewares.append(yql);
    CDovivavMainWindow* w = make();
    // The layout made the palette before the constructor wired the tabs to it.
    QVERIFY(w->m_paletteWidget);
    // The spy is attached after construction, so it counts only what the emitted tab signal
    // causes.
    QSignalSpy shown(w->m_paletteWidget, &CPaletteWidget::sendYqlMessage);
    // Status 0 opens the item.
    emit w->m_courseWareItemRadioGroup->sigSetCoursewareStatus(type, 0, value);
    QCOMPARE(shown.count(), shownId.isEmpty() ? 0 : 1);
    // The second argument of the palette's message is JSON text; its "id" names the item that was
    // opened.
    if (!shownId.isEmpty())
        QCOMPARE(QJsonDocument::fromJson(shown.last().at(1).toString().toUtf8()).object().value("id").toString(), shownId);
    // Without a palette nothing is relayed.
    delete w->m_paletteWidget;
    // Cleared by hand so that the window sees no palette and not the address of a deleted one. The
    // emit that follows has no count to check, since the watched palette is gone; the point is
    // that it returns without touching it.
    w->m_paletteWidget = nullptr;
    emit w->m_courseWareItemRadioGroup->sigSetCoursewareStatus(type, 0, value);
    state = CoursewareState();
}

// A toast needs both code 1 and a text. The long row has 5000 characters and must appear uncut, as
// the test compares the label with the whole text.
void CDovivavMainWindowTest::genericErrorShowsItsTextOnly_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("toasts");
    QTest::newRow("code 1 with a text") << 1 << QStringLiteral("请求失败了") << 1;
    QTest::newRow("code 1 without a text: taken silently") << 1 << QString() << 0;
    QTest::newRow("another code with a text") << 2 << QStringLiteral("请求失败了") << 0;
    QTest::newRow("no code at all") << 0 << QStringLiteral("x") << 0;
    QTest::newRow("a long text") << 1 << QString(5000, QChar(0x4E2D)) << 1;
}

void CDovivavMainWindowTest::genericErrorShowsItsTextOnly()
{
    QFETCH(int, code);
    QFETCH(QString, text);
    QFETCH(int, toasts);
    signInAs(QStringLiteral("TEACHER"));
    CDovivavMainWindow* w = make();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    // The handler is called directly, as if the room had delivered the event, so no connection is
    // involved. The null payload is valid for an event that carries only text.
    w->onSignalResponse(SignalEventType(code), text, -1, nullptr);
    // The local number hides the helper of the same name, hence the leading colons.
    QCOMPARE(::toasts(w).size(), toasts);
    if (toasts) {
        // A toast may contain several labels; it is enough that one of them carries the exact
        // text.
        bool shown = false;
        for (QLabel* label : ::toasts(w).first()->findChildren<QLabel*>())
            shown |= label->text() == text;
        QVERIFY(shown);
    }
}

// Uses a student because for that role the ranking event has visible effects:
// afterClassRankPerRole shows it setting m_refreshLobbyOnQuit, putting the socket state to 0 and
// opening the ranking. With the quitting flag set, none of this may happen.
void CDovivavMainWindowTest::quittingDropsEveryEvent()
{
    signInAs(QStringLiteral("STUDENT"));
    CDovivavMainWindow* w = make();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    // The flag is set directly and not through quitClassroom(), so the rest of the window stays as
    // constructed and any change seen below must come from an event that got through.
    w->m_isQuitting = true;
    w->onSignalResponse(SE_GENERIC_ERROR, QStringLiteral("不该出现"), 0, nullptr);
    QVERIFY(toasts(w).isEmpty());
    w->onSignalResponse(SE_PKGROUP_RANK_ACK, QString(), 0, nullptr);
    auto* rank = new rankData;
    rank->groupList = new QList<pkGroupInfo>({pkGroupInfo()});
    // The record passes to the window with this call. It is freed there even though the event is
    // dropped, so the test does not delete it.
    w->onSignalResponse(SE_PKGROUP_RANK_ACK, QString(), 0, rank);
    QVERIFY(!w->m_refreshLobbyOnQuit);
    QCOMPARE(w->m_socketState, 1);
    QVERIFY(!CTeamRankManager::instance()->isShowAfterClassRankWidget());
}

// The column stops covers both m_refreshLobbyOnQuit and the fall of m_socketState from 1 to 0. A
// student stops with or without a payload; the payload decides whether the ranking is shown or the
// questionnaire is asked for instead. Teacher and tutor see no effect.
void CDovivavMainWindowTest::afterClassRankPerRole_data()
{
    QTest::addColumn<QString>("role");
    QTest::addColumn<bool>("withPayload");
    QTest::addColumn<bool>("stops");
    QTest::addColumn<bool>("rankShown");
    QTest::addColumn<bool>("questionnaire");
    QTest::newRow("teacher, no payload") << "TEACHER" << false << false << false << false;
    QTest::newRow("teacher, payload") << "TEACHER" << true << false << false << false;
    QTest::newRow("tutor, payload") << "TUTOR" << true << false << false << false;
    QTest::newRow("student, no payload") << "STUDENT" << false << true << false << true;
    QTest::newRow("student, payload") << "STUDENT" << true << true << true << false;
}

void CDovivavMainWindowTest::afterClassRankPerRole()
{
    QFETCH(QString, role);
    QFETCH(bool, withPayload);
    QFETCH(bool, stops);
    QFETCH(bool, rankShown);
    QFETCH(bool, questionnaire);
    signInAs(role);
    CDovivavMainWindow* w = make();
    // Lets the requests sent by the constructor arrive first, so that clearing the list leaves
    // only what the event causes.
    QTest::qWait(100);
    m_http.clearRequests();
    rankData* rank = nullptr;
    if (withPayload) {
        rank = new rankData;
        pkGroupInfo group;
        group.groupName = QStringLiteral("第1组");
        rank->groupList = new QList<pkGroupInfo>({group});
        userGroupInfo user;
        user.userName = QStringLiteral("小明");
        // The same user is entered twice, and the ranking is expected to list both entries: two
        // users, not one.
        rank->userList = new QList<userGroupInfo>({user, user});
    }
    // The window takes over the record here, so the checks below read the ranking from its manager
    // and do not use rank again.
    w->onSignalResponse(SE_PKGROUP_RANK_ACK, QString(), 0, rank);
    QCOMPARE(w->m_refreshLobbyOnQuit, stops);
    QCOMPARE(w->m_socketState, stops ? 0 : 1);
    CTeamRankManager* ranks = CTeamRankManager::instance();
    QCOMPARE(ranks->isShowAfterClassRankWidget(), rankShown);
    if (rankShown) {
        QCOMPARE(ranks->groups().size(), 1);
        QCOMPARE(ranks->groups().first().groupName, QStringLiteral("第1组"));
        QCOMPARE(ranks->users().size(), 2);
    }
    const QString path = QStringLiteral("/yav-api/yav-vomble/questionnaire/getQuestionnaireTrigger");
    if (questionnaire)
        QTRY_COMPARE(m_http.requests(path).size(), 1);
    // Time for an unwanted or second request to arrive before the exact count.
    QTest::qWait(200);
    QCOMPARE(m_http.requests(path).size(), questionnaire ? 1 : 0);
}

// Sends one record for each event code that has a record type through the event chain. There is no
// comparison for the freeing itself: a record freed twice or as the wrong type shows as a crash or
// in a memory checker.
void CDovivavMainWindowTest::everyPayloadIsFreedByItsType()
{
    signInAs(QStringLiteral("TEACHER"));
    CDovivavMainWindow* w = make();
    int sent = 0;
    for (int code = 0; code <= 300; ++code) {
        // Reset for each code: the factory sets it only when it really built a record, and codes
        // without one are skipped.
        bool made = false;
        void* record = socketpayload::forCode(code, FreshRecord{&made});
        if (!made)
            continue;
        ++sent;
        // No handler takes it yet (or a teacher's 247 is taken with no effect): the chain frees it.
        w->onSignalResponse(SignalEventType(code), QString(), 0, record);
    }
    // Guards against an empty run: if the table stopped producing records, the loop would skip
    // every code and the test would pass without testing anything.
    QVERIFY(sent > 100);
    // Null payloads where a record belongs are taken too.
    w->onSignalResponse(SE_ON_TABLE_EVENT, QString(), 0, nullptr);
    // 999 lies outside the range of the loop above, so this covers a code beyond those tried, with
    // no record to free.
    w->onSignalResponse(SignalEventType(999), QString(), 0, nullptr);
}

void CDovivavMainWindowTest::closeAsksOnceAndConfirmationQuitsOnce()
{
    signInAs(QStringLiteral("TEACHER"));
    CYqYavCore* core = CYqYavCore::instance();
    CDovivavMainWindow* w = make();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QSignalSpy quit(w, &CDovivavBaseWindow::sigQuitClassroom);
    shoot(w, "classroom-window");
    auto* close = w->findChild<QPushButton*>(QStringLiteral("btClose"));
    QTest::mouseClick(close, Qt::LeftButton);
    // The second click reaches the window while the first box is still open, so the question does
    // not block the caller, and the window has to notice the open box itself.
    QTest::mouseClick(close, Qt::LeftButton);
    QCOMPARE(quitBoxes().size(), 1);
    auto* box = qobject_cast<CYqMessageBox*>(quitBoxes().first());
    shoot(box, "classroom-quit-box");
    // The right button is the one that confirms; the click runs the whole leaving before it
    // returns, so the checks can follow at once.
    QTest::mouseClick(box->rightBt(), Qt::LeftButton);
    QCOMPARE(quit.count(), 1);
    QCOMPARE(quit.first(), (QList<QVariant>{true, false, false}));
    QVERIFY(w->m_isQuitting);
    QCOMPARE(w->m_socketState, 0);
    // The core lets go of the window on leaving, while the window object itself still exists until
    // cleanup() deletes it.
    QVERIFY(!core->classroomWindow);
    // Drops from the 4711 set in init() to 0.
    QCOMPARE(core->courseInfo.lessonId, 0);
    QVERIFY(!w->m_wonderfulMoment);
    // Leaving runs once: a second request only logs.
    w->quitClassroom(false, false);
    // Still one signal, so whoever listens for the end of the lesson is not told twice.
    QCOMPARE(quit.count(), 1);
    // Events arriving now are dropped.
    w->onSignalResponse(SE_GENERIC_ERROR, QStringLiteral("太晚了"), 0, nullptr);
    // The same gate as in quittingDropsEveryEvent, but here m_isQuitting was set by a real leave.
    QVERIFY(toasts(w).isEmpty());
}

void CDovivavMainWindowTest::destructionLetsGo()
{
    signInAs(QStringLiteral("TUTOR"));
    CDovivavMainWindow* w = make();
    QVERIFY(w->getProhibitChatData());
    // A guarded pointer to a child of the window: it turns null only if the child really goes down
    // with its parent.
    QPointer<CCourseWareItemRadioGroup> tabs = w->m_courseWareItemRadioGroup;
    delete w;
    QVERIFY(!tabs);
    QVERIFY(!CYqYavCore::instance()->classroomWindow);
    // Nothing of the window is reached any more.
    emit Uifeatures::instance()->sigShowCompetitiveAnswer(true, 1, nullptr);
    // The hub and the controller outlive the window, so a connection that survived would call into
    // a deleted object here.
    emit CTableMicController::instance()->sigUserStepUp(YavClientGlobal::StepUpSingleToTable, QStringLiteral("u"), -1, QRect());
    // Also runs calls that were queued and not made directly, so a late delivery would show in
    // this test and not in the next.
    QCoreApplication::processEvents();
}

void CDovivavMainWindowTest::crashNoticeFromAnotherThreadIsReportedAndSent()
{
    CYqYavCore* core = CYqYavCore::instance();
    // The reply is in place before the agent starts, so its first post already gets a proper
    // answer.
    m_http.setReply(QStringLiteral("/tracker/recordBatch"), YqTestHttpServer::Reply::json("{}"));
    TrackerWire::startAgent(m_http.url(QStringLiteral("/tracker/recordBatch")));
    signInAs(QStringLiteral("STUDENT"));
    make();
    m_http.clearRequests();
    // The crash handler's thread raises the notice; the window's row runs right there.
    std::thread crash([core] { emit core->sigCrashNotify(); });
    // After the join, everything connected directly to the notice has finished. The post travels
    // on its own, which is why the next check waits for it.
    crash.join();
    // The event was recorded and sent at once.
    QTRY_VERIFY_WITH_TIMEOUT(m_http.requests(QStringLiteral("/tracker/recordBatch")).size() >= 1, 15000);
    QList<TrackerWire::Event> events;
    // The agent may spread its events over several posts, so all batches are joined before the
    // search.
    for (int i = 0; i < m_http.requests(QStringLiteral("/tracker/recordBatch")).size(); ++i)
        events += TrackerWire::batch(m_http, i);
    const QStringList ids = TrackerWire::eids(events);
    QVERIFY2(ids.contains(QStringLiteral("appCrash")), qPrintable(ids.join(' ')));
    // Ids and events have the same order, so the position of an id is that of its event; the check
    // above makes sure that it was found.
    const TrackerWire::Event crashEvent = events.at(ids.indexOf(QStringLiteral("appCrash")));
    QCOMPARE(crashEvent.params.value(QStringLiteral("cause")).toString(), QStringLiteral("default"));
    QCOMPARE(crashEvent.params.value(QStringLiteral("type")).toString(), QStringLiteral("0"));
    // The time is sent in seconds, and a minute of tolerance covers a slow run.
    QVERIFY(qAbs(crashEvent.params.value(QStringLiteral("crashTime")).toDouble()
                 - QDateTime::currentSecsSinceEpoch()) < 60);
    QCOMPARE(crashEvent.inner.value(QStringLiteral("event_large_type")).toString(), QStringLiteral("0090"));
    // Stopped so that the agent does not go on posting to the server while other tests count
    // requests.
    YqTrackAgent::instance()->stop();
}

// A start after a crash: the crash handler found the last run's report; the first window reports
// it, once, and the next window of the run does not again. Previously the report flushed the
// tracker in the window's constructor: the constructor waited for the post, and the sender was
// stopped for the rest of the run, so no later event was ever sent.
void CDovivavMainWindowTest::crashOfTheLastRunIsReportedOnce()
{
    CYqYavCore* core = CYqYavCore::instance();
    const QString database = CYqCrashReports::crashDatabasePath();
    QVERIFY(QDir().mkpath(database));
    const QString report = database + QStringLiteral("/crash-1700000000-4242.txt");
    {
        // The inner block closes the file, so the report is fully written before the handler looks
        // for it.
        QFile file(report);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("signal: 11 (SIGSEGV)\n");
    }
    // The first post is answered late, later than a window takes to build.
    constexpr int lateMs = 8000;
    // The replies are used in order: the first post is held back for 8 seconds, the next is
    // answered at once.
    m_http.setReplies(QStringLiteral("/tracker/recordBatch"),
                      {YqTestHttpServer::Reply::json("{}").delayed(lateMs), YqTestHttpServer::Reply::json("{}")});
    const int stallCheckMs = HttpClient::stallCheckIntervalMs();
    // 24 seconds, three times the delay, so the slow answer is not taken for a stalled transfer.
    HttpClient::setStallCheckIntervalMs(3 * lateMs);
    // A guard and not plain lines at the end, because a failing check returns early and the
    // changed interval and delayed reply would stay for later tests.
    const auto restore = qScopeGuard([this, stallCheckMs] {
        HttpClient::setStallCheckIntervalMs(stallCheckMs);
        m_http.setReply(QStringLiteral("/tracker/recordBatch"), YqTestHttpServer::Reply::json("{}"));
    });
    TrackerWire::startAgent(m_http.url(QStringLiteral("/tracker/recordBatch")));
    const QString environment = core->appConfig.environment;
    core->appConfig.environment = QStringLiteral("pro");
    CYqLog::instance()->initializeExceptionHandler(); // what the log does at start-up
    // The environment is changed only for the handler's start; the windows below are built under
    // the value that was there before.
    core->appConfig.environment = environment;
    // The report moves into the bak folder, so the next start does not take it for a new crash.
    QVERIFY(!QFileInfo::exists(report));
    QVERIFY(QFileInfo::exists(database + QStringLiteral("/bak/crash-1700000000-4242.txt")));
    // Attached before make(), because the notice is raised while the window is being built.
    QSignalSpy notices(core, &CYqYavCore::sigCrashNotify);
    signInAs(QStringLiteral("STUDENT"));
    m_http.clearRequests();
    QElapsedTimer building;
    building.start();
    make();
    // A constructor that waited for the post would need at least the 8000 ms of the delayed
    // answer, so a shorter time shows that it did not wait.
    QVERIFY2(building.elapsed() < lateMs, qPrintable(QString::number(building.elapsed())));
    QCOMPARE(notices.count(), 1);
    // Counts an event over all the posts received so far, so a repeat in a later batch is noticed
    // as well.
    const auto sent = [this](const QString& eid) {
        int n = 0;
        for (int i = 0; i < m_http.requests(QStringLiteral("/tracker/recordBatch")).size(); ++i)
            n += TrackerWire::eids(TrackerWire::batch(m_http, i)).count(eid);
        return n;
    };
    QTRY_COMPARE_WITH_TIMEOUT(sent(QStringLiteral("appCrash")), 1, 15000);
    // The first window is deleted explicitly because make() overwrites m_window.
    delete m_window.data();
    make();
    // Leaves a second report time to reach the server before the counts are compared again.
    QTest::qWait(500);
    QCOMPARE(notices.count(), 1);
    QCOMPARE(sent(QStringLiteral("appCrash")), 1);
    // The run's own events still leave.
    const QString later = QStringLiteral("after_the_crash_report");
    YqTrackAgent::instance()->onEventTriger4NormalType(later, QStringLiteral("0090"));
    // The limit of 24 seconds leaves room for the first post, which may still be waiting for its
    // late answer when this event is queued.
    QTRY_COMPARE_WITH_TIMEOUT(sent(later), 1, 3 * lateMs);
    YqTrackAgent::instance()->stop();
    QDir(database).removeRecursively();
}

// The messages count pages from 0 and the course record from 1. With page 3 shown, "pageNo":2
// names the shown page and opens the player, "pageNo":0 means page 1 and does not; a message
// without a page number opens it too.
void CDovivavMainWindowTest::coursewarePlayerOnTheShownPage_data()
{
    QTest::addColumn<QString>("role");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("opened");
    for (const char* role : {"TEACHER", "STUDENT"}) {
        const QString who = QString::fromLatin1(role).toLower();
        QTest::addRow("%s, no page named", qPrintable(who))
            << role << R"({"type":"video","mediaUrl":"https://v.example/1.mp4"})" << true;
        QTest::addRow("%s, the page shown", qPrintable(who))
            << role << R"({"type":"video","mediaUrl":"https://v.example/1.mp4","pageNo":2})" << true;
        QTest::addRow("%s, another page", qPrintable(who))
            << role << R"({"type":"video","mediaUrl":"https://v.example/1.mp4","pageNo":0})" << false;
    }
}

// The courseware page asks for its player in class; the program's own page hook says which page
// is shown, for a student (who has no palette) as for a teacher.
void CDovivavMainWindowTest::coursewarePlayerOnTheShownPage()
{
    QFETCH(QString, role);
    QFETCH(QString, message);
    QFETCH(bool, opened);
    // Installs the program's own page hook, which the test later asks through UifeaturesHooks, so
    // it has to come before that call.
    CDovivavMainWindow::installAsClassroomWindow();
    classroomtest::ForcedPlayerOpens opens;
    signInAs(role);
    // The course record as the room's current-whiteboard answer leaves it: page 3 of courseware 41.
    CoursewareState& state = CYqYavCore::instance()->coursewareState;
    // A full copy, put back by the guard even when a check fails and returns early.
    const CoursewareState before = state;
    const auto restore = qScopeGuard([&] { state = before; });
    CourseWareYql yql;
    yql.stuCoursewareId = 41;
    yql.currentPage = 3;
    yql.pageCount = 5;
    yql.content = QStringLiteral("yql-41");
    state.yqlCoursewares = {yql};
    // The current courseware is linked by text: "41" has to match the stuCoursewareId 41 of the
    // item above, or there would be no current page to report.
    state.currentCoursewareId = QStringLiteral("41");
    state.coursewareKind = 0;
    CDovivavMainWindow* w = make();
    QCOMPARE(bool(w->m_paletteWidget), role != QLatin1String("STUDENT"));
    // The hook must answer 3 for the student as well, who has no palette to ask, so the page has
    // to come from the course record.
    QCOMPARE(UifeaturesHooks::instance().currentCoursewarePage(), 3);
    // As the page's bridge delivers it.
    emit w->m_coursewareWidget->webView()->sigReceivedWebViewMessage(QStringLiteral("sendMessageToQt"),
                                                                      QStringLiteral("openPlayer"), message);
    // Compares the full list, so a player opened twice fails just like one opened for another
    // page.
    QCOMPARE(opens.urls(), opened ? QStringList{QStringLiteral("https://v.example/1.mp4")} : QStringList());
}

// The window holds web views: the engine is set up before the application.
YQ_WEBENGINE_TEST_MAIN(CDovivavMainWindowTest)
#include "tst_mainwindow.moc"

