// The lesson road of the classroom window against the scripted socket.io 2.5.1 room server and the
// stand-in real-time engine: the order of the road per role (the group allocation 500 ms after
// the socket opens, init-connect and its time-outs, the pages, the join, the follow-up requests),
// a re-request, the ways in that end with a box, a refused entry's cover and its refresh, leaving
// once, the disk warning, the connection refusals, the push addresses, the phases, a small-lesson
// student's end, the group room's seat events, the leave-the-class boxes, the team windows and the
// lesson clock.
#include "CChatWidget.h"
#include "CCoveredMsgWidget.h"
#include "CCoursewareWidget.h"
#include "CDovivavMainWindow.h"
#include "CGuidePageWidget.h"
#include "CGroupRoomManager.h"
#include "CMemoryCredentialStore.h"
#include "ClassroomRoomFixture.h"
#include "CMessageTip.h"
#include "CNetworkDetection.h"
#include "CPaletteWidget.h"
#include "CYqYavWebView.h"
#include "Uifeatures.h"
#include "CPingManage.h"
#include "CAnimationButton.h"
#include "CPostureRemindWidget.h"
#include "CPrepareClassMsgBox.h"
#include "CSocketControl.h"
#include "CTeamClassListWidget.h"
#include "CTeamClassWidget.h"
#include "CTeacherLeaveTipsWidget.h"
#include "CTimerManager.h"
#include "CTipsButton.h"
#include "CToolPanel.h"
#include "CStudySettingMenu.h"
#include "CStudyTaskSetting.h"
#include "CStudyRoomManager.h"
#include "CToastMessage.h"
#include "CTutorInLessonToolPanel.h"
#include "CYqAgoraControl.h"
#include "CYqMessageBox.h"
#include "CYqNetworkRequest.h"
#include "CYqYavCore.h"
#include "YavClientGlobal.h"
#include "YavClientPageTips.h"
#include "ClassroomPayloadSupport.h"
#include "ClassroomRoomScript.h"
#include "ClassroomPlayerOpens.h"
#include "ClassroomTestSupport.h"
#include "RtcStandIn.h"
#include "WebEngineTestSupport.h"
#include "YqMacBridget.h"
#include "PingUtility.h"
#include "httpserver/YqTestHttpServer.h"
#include "sio_peer.h"

#include <QApplication>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QThread>
#include <QUrlQuery>
#include <QtTest>

using classroomtest::FreshRecord;
using classroomtest::QuietDetection;
using classroomtest::shoot;

namespace {

// The application id that initAnswer puts in the room's answer unless a caller gives another one.
// roadInOrder reads it back from courseInfo.rtcRoomInfo after the join, which shows that the value
// travelled from the answer into the core.
const char kAppId[] = "0123456789abcdef0123456789abcdef";
// Has to differ from kAppId: aiRecordingOutlivesANewEngine sends it in a second init answer and
// then looks for "initialize(<this id>)" among the engine's calls. With equal ids that check could
// no longer tell a new engine from the first one.
const char kOtherAppId[] = "fedcba9876543210fedcba9876543210";

// Builds the argument list of one successful init_connect answer as compact JSON, ready to be
// appended to "answer init_connect ". The result has the form
// [{"success":true,"data":{"progress":...,"realmStage":...,"rtcRoom":{...}}}]. An empty appId is
// passed on as an empty string, which is how the "no app id" row gets its answer.
QString initAnswer(const QString& progress, const QString& stage, const QString& appId = QLatin1String(kAppId),
                   const QJsonObject& flags = QJsonObject())
{
    // Tests depend on these values: roadInOrder expects room 31 in the core, and
    // reRequestJoinsButReloadsAndSendsNothing replaces the text "token":"rtc" in the finished
    // string. The uid is the number of the user that signInAs signs in.
    QJsonObject data{{QStringLiteral("progress"), progress},
                     {QStringLiteral("realmStage"), stage},
                     {QStringLiteral("rtcRoom"),
                      QJsonObject{{QStringLiteral("roomId"), 31}, {QStringLiteral("uid"), 1001},
                                  {QStringLiteral("appId"), appId}, {QStringLiteral("token"), QStringLiteral("rtc")}}}};
    // The flags go in last and at the top level of "data", beside progress and realmStage.
    // QJsonObject::insert replaces an existing key, so a flag named "progress" would win over the
    // parameter.
    for (auto it = flags.begin(); it != flags.end(); ++it)
        data.insert(it.key(), it.value());
    // The outer array is the list of arguments of the acknowledgement, not part of the record.
    // Compact output has no line breaks, so the answer stays on the one script line it is appended
    // to.
    const QJsonArray args{QJsonObject{{QStringLiteral("success"), true}, {QStringLiteral("data"), data}}};
    return QString::fromUtf8(QJsonDocument(args).toJson(QJsonDocument::Compact));
}

// Finds message boxes by object name among the widgets of the whole application, so it does not
// matter whether a box is a top-level window or a child of the classroom window. Hidden boxes are
// left out: a box that was closed but still exists does not count, and the size of the list is the
// number of boxes the user sees.
QList<CYqMessageBox*> boxes(const QString& name)
{
    QList<CYqMessageBox*> found;
    for (QWidget* widget : QApplication::allWidgets()) {
        auto* box = qobject_cast<CYqMessageBox*>(widget);
        if (box && box->isVisible() && box->objectName() == name)
            found << box;
    }
    return found;
}

// Joins the texts of the labels that are visible in the box with '|'. A label that exists but is
// hidden adds nothing, so a text check on the result covers what is on the screen. The order is
// that of findChildren, so callers search with contains() and do not compare the whole string.
QString boxText(CYqMessageBox* box)
{
    QStringList texts;
    for (QLabel* label : box->findChildren<QLabel*>())
        if (label->isVisible())
            texts << label->text();
    return texts.join(QLatin1Char('|'));
}

} // namespace

// The cases share one pattern: script the room's answers, let enter() or make() open the window,
// call mark(), set something off, then read what the room server and the HTTP server recorded. The
// window, the socket control, the engine control and the core live in this process, so a case may
// also read and write their state directly. Most of those objects are process-wide instances,
// which is why init() and cleanup() have to bring them back between data rows.
class CDovivavMainWindowRoadTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    // Qt Test pairs a slot with the "_data" slot of the same name and runs it once per row, with
    // init() before and cleanup() after each row. A row therefore starts with a new window and the
    // default waits.
    void roadInOrder_data();
    void roadInOrder();
    void reRequestJoinsButReloadsAndSendsNothing();
    void waysInThatEndWithABox_data();
    void waysInThatEndWithABox();
    void initTimeouts_data();
    void initTimeouts();
    void refusedEntryOffersARefresh();
    void quitTearsDownOnce_data();
    void quitTearsDownOnce();
    void diskWarning_data();
    void diskWarning();
    void connectErrorText_data();
    void connectErrorText();
    void pushAddressesPinged_data();
    void pushAddressesPinged();
    void phaseEvents_data();
    void phaseEvents();
    void smallLessonStudentStopsOnce_data();
    void smallLessonStudentStopsOnce();
    void joinDrillRoomUser_data();
    void joinDrillRoomUser();
    void currentGroupRoomRestores_data();
    void currentGroupRoomRestores();
    void closeDrillRoomNamesItsRoom_data();
    void closeDrillRoomNamesItsRoom();
    void currentStudyRoomAsTheServerHasIt_data();
    void currentStudyRoomAsTheServerHasIt();
    void failedSelfStudyPaperPreparesAgain_data();
    void failedSelfStudyPaperPreparesAgain();
    void detachOnlyOnSuccess_data();
    void detachOnlyOnSuccess();
    void leaveBoxesAreKeptOnce_data();
    void leaveBoxesAreKeptOnce();
    void teamWindowsHoldTheRoad_data();
    void teamWindowsHoldTheRoad();
    void teamRoundThroughTheRoom();
    void timerRoundThroughTheRoom();
    void lessonClockCountsWhatPassed();
    void lecturerAwayTipFromTheRoom_data();
    void lecturerAwayTipFromTheRoom();
    void aiRecordingEndsWithTheLesson_data();
    void aiRecordingEndsWithTheLesson();
    void aiRecordingOutlivesANewEngine();
    void badInputIsTaken_data();
    void badInputIsTaken();
    void controlsFollowThePhase_data();
    void controlsFollowThePhase();
    void headerFollowsTheRoomsPhaseBackwardsToo();
    void guideAtTheLessonStart_data();
    void guideAtTheLessonStart();
    void studentPlayerOnTheRoomsPage_data();
    void studentPlayerOnTheRoomsPage();

private:
    void signInAs(const QString& role);
    // A window of the role, in a room whose init-connect answers as given, with web panels;
    // returns when its road has joined the channel.
    CDovivavMainWindow* enter(const QString& role, const QString& init, bool waitForJoin = true);
    CDovivavMainWindow* make();
    bool script(const QString& line);
    // The names of the requests reported since mark(), in order.
    void mark() { m_mark = m_room.server.reports().size(); }
    QStringList requestsSinceMark();
    QList<QJsonObject> requestsNamed(const QString& name);
    bool waitForRequest(const QString& name, int timeoutMs = 10000);
    QStringList quitReasons();

    // Holds the socket room server, the HTTP server and the network detection. It is started once
    // in initTestCase() and used by all cases, so its scripted answers and recorded requests
    // outlive a single case unless init() resets them.
    classroomtest::RoomFixture m_room;
    // A guarded pointer, because a window can be gone before cleanup() runs: it then reads as
    // null, and deleting null does nothing.
    QPointer<CDovivavMainWindow> m_window;
    // An index into the server's list of reports, not a count of requests: the list also holds
    // reports of other events, which the readers filter out after skipping the first m_mark
    // entries.
    size_t m_mark = 0;
};

// Starts the servers and points the core at them before the first window exists. start() returns
// an empty string on success and otherwise the reason. When this slot fails, Qt Test runs none of
// the cases.
void CDovivavMainWindowRoadTest::initTestCase()
{
    const QString failed = m_room.start(this);
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
    CYqYavCore* core = CYqYavCore::instance();
    core->initAppTheme();
    // These addresses are set once for the whole run. The room and chat page addresses are set in
    // init() instead, since roadInOrder gives the room page an address of its own per row.
    core->appConfig.networkUrl.socketio_url = QString::fromStdString(m_room.server.url());
    core->appConfig.networkUrl.yav_api_url = m_room.http.url(QStringLiteral("/yav-api"));
    core->loginInfo.accessToken = QStringLiteral("road-token");
    core->loginInfo.deviceId = QStringLiteral("dev");
}

// Runs before each data row and puts the process-wide state back to a known start. The cases
// change this state freely and often return early from a failed check, so the reset happens here
// and does not depend on the previous case having reached its end.
void CDovivavMainWindowRoadTest::init()
{
    CYqYavCore* core = CYqYavCore::instance();
    // A new record drops what an earlier case left, such as courseMark, the AI upload flag or the
    // lessonId of 0 that quitting leaves behind. The id 77 set next shows up later as the folder
    // name in "/ai_record/77/".
    core->courseInfo = CourseInfo();
    core->courseInfo.lessonId = 77;
    core->appConfig.networkUrl.room_url = m_room.http.url(QStringLiteral("/room-server/"));
    core->appConfig.networkUrl.chat_url = m_room.http.url(QStringLiteral("/room-server/chat"));
    // roadWaits() hands out a reference to the shared waits, so assigning a default-built value
    // takes back the short time-outs that cases such as initTimeouts set. Without it, a later
    // window could time out after 300 ms on its normal way in.
    CDovivavMainWindow::roadWaits() = CDovivavMainWindow::RoadWaits();
    // The probe set by diskWarning captures that function's local variables by reference. It must
    // be dropped before another window asks for the volume, because those variables are gone once
    // the test function has returned.
    CDovivavMainWindow::setRecordVolumeProbe(nullptr);
    // roadInOrder compares the number of joinChannel calls with 0 and then 1, and
    // waysInThatEndWithABox forces a failing result for "initialize". Both need the engine's call
    // list and results to start over for each row.
    RtcStandIn::reset();
    m_room.detection.goOnline();
    // Page loads are checked by the number of recorded requests, for example exactly one for the
    // room page, so requests of an earlier window must not be counted.
    m_room.http.clearRequests();
    // Every test scripts what it needs; what earlier tests scripted answers normally again.
    for (const char* name : {"init_connect", "group_allocate_status", "push_addr", "rank_group_show",
                             "detach_drill_room_user", "lecturer_status", "current_activity", "microlesson_ready",
                             "studyexam_std_ready"})
        QVERIFY(script(QStringLiteral("answer %1 [{\"success\":true,\"data\":{}}]").arg(QLatin1String(name))));
}

// The order matters: the window goes first, so nothing of it reacts while the shared managers, the
// engine and the socket are shut down behind it. It also runs after a failed check, when a case
// stopped halfway with boxes open and the channel joined.
void CDovivavMainWindowRoadTest::cleanup()
{
    delete m_window.data();
    // Message boxes can be top-level windows of their own, which deleting the classroom window
    // need not remove. A box left here would be found by boxes() in the next case.
    // topLevelWidgets() returns its list by value, so deleting inside the loop does not disturb
    // the iteration.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (qobject_cast<YqBaseMsgBox*>(widget))
            delete widget;
    }
    CGroupRoomManager::instance()->clearDrillRoomData();
    // The engine control and the socket control are single instances that outlive the window.
    // enter() takes isInChannel() as the sign that the road is done, so a channel still joined
    // from this case would end the next wait at once.
    CYqAgoraControl::instance()->leaveChannel();
    CSocketControl::instance()->quit(11);
    // The next window has to open a connection of its own. Waiting for the close here keeps
    // isSocketOpened() from still reporting this case's socket; the short wait after it lets
    // events that are already queued run out.
    QTRY_VERIFY_WITH_TIMEOUT(!CSocketControl::instance()->isSocketOpened(), 5000);
    QTest::qWait(50);
}

void CDovivavMainWindowRoadTest::cleanupTestCase()
{
    m_room.server.stop();
}

// Fills the two places that hold a role. loginInfo.role is either STUDENT or TEACHER, while
// selfInfo.role keeps the exact one: signInAs("TUTOR") gives a login role of TEACHER and a self
// role of TUTOR. Must run before make(), because the window starts its road while it is being
// made.
void CDovivavMainWindowRoadTest::signInAs(const QString& role)
{
    CYqYavCore* core = CYqYavCore::instance();
    core->loginInfo.role = role == QLatin1String("STUDENT") ? QStringLiteral("STUDENT") : QStringLiteral("TEACHER");
    core->loginInfo.selfInfo = YqUserInfo();
    core->loginInfo.selfInfo.role = role;
    // The rows know the own user by this id: the seat event that seats "1001", the user_kicked
    // event and the student named "Me" in the team round all mean the user signed in here.
    core->loginInfo.selfInfo.userId = QStringLiteral("1001");
    core->loginInfo.selfInfo.name = QStringLiteral("Road ") + role.toLower();
}

// Creates and shows the window for the user that signInAs() set. The road is already under way on
// return: roadInOrder finds m_socketState at 1 right after the call. The role, the course flags
// and the scripted answers therefore have to be in place before it. The window is kept in
// m_window, so cleanup() deletes it even if the test ends early.
CDovivavMainWindow* CDovivavMainWindowRoadTest::make()
{
    m_window = new CDovivavMainWindow();
    // The web panels, when the window's layout has not made them.
    if (!m_window->m_coursewareWidget)
        m_window->m_coursewareWidget = new CCoursewareWidget(800, 450, true, m_window);
    if (!m_window->m_chatWidget)
        m_window->m_chatWidget = new CChatWidget(320, 450, true, m_window);
    m_window->show();
    return m_window;
}

// Signs in, scripts the init-connect answer, sets the mark and opens the window, in that order, so
// the requests of the first entry are counted since the mark. Returns null when the script was
// refused or no channel was joined in 15 s; each caller checks for null first. Pass waitForJoin as
// false where the entry is meant to end before a join, as with a closed lesson, a refused answer
// or a team window.
CDovivavMainWindow* CDovivavMainWindowRoadTest::enter(const QString& role, const QString& init, bool waitForJoin)
{
    signInAs(role);
    if (!script(QStringLiteral("answer init_connect ") + init))
        return nullptr;
    mark();
    CDovivavMainWindow* w = make();
    if (waitForJoin) {
        // A hand-written wait, because QTRY_VERIFY contains a plain "return;" and cannot be used
        // in a function that returns a value. QTest::qWait keeps the event loop running, without
        // which the socket and the window's timers would stand still.
        QElapsedTimer clock;
        clock.start();
        while (!CYqAgoraControl::instance()->isInChannel() && clock.elapsed() < 15000)
            QTest::qWait(20);
        // The loop ends either way, by the join or by the time limit, so the state is asked once
        // more. After a time-out the window still exists and is left to cleanup().
        if (!CYqAgoraControl::instance()->isInChannel())
            return nullptr;
    }
    return w;
}

// Sends one command line to the room server and reports whether it was taken. The cases use
// "answer <request> <json>", "never <request>" for no answer, "late <request> <ms> <json>" for a
// delayed one, "emit <event> <json>", and "down" and "up" for the server itself. The last line for
// a request holds for later ones too; init() puts back the names in its list, and another name
// keeps its script until it is scripted again.
bool CDovivavMainWindowRoadTest::script(const QString& line)
{
    return classroomtest::scriptRoom(m_room.server, line);
}

// Reads the names of the requests that reached the server since mark(), in the order the server
// reported them. Repeated requests appear repeatedly, which lets callers count them or compare the
// exact list. An empty list means that nothing has arrived yet, so a check that something was not
// sent needs a wait before it.
QStringList CDovivavMainWindowRoadTest::requestsSinceMark()
{
    QStringList names;
    const std::vector<QJsonObject> reports = m_room.server.reports();
    for (size_t i = m_mark; i < reports.size(); ++i) {
        if (reports[i].value(QStringLiteral("event")).toString() == QLatin1String("request"))
            names << reports[i].value(QStringLiteral("name")).toString();
    }
    return names;
}

// Like requestsSinceMark(), but returns the whole reports, so a caller can look into "args". The
// list is empty when nothing matched; callers wait for the request with waitForRequest() before
// they take first() of it.
QList<QJsonObject> CDovivavMainWindowRoadTest::requestsNamed(const QString& name)
{
    QList<QJsonObject> found;
    const std::vector<QJsonObject> reports = m_room.server.reports();
    for (size_t i = m_mark; i < reports.size(); ++i) {
        if (reports[i].value(QStringLiteral("event")).toString() == QLatin1String("request")
            && reports[i].value(QStringLiteral("name")).toString() == name)
            found << reports[i];
    }
    return found;
}

// Polls until the named request is among those since mark(). One that arrived before the call
// counts as well and makes it return true at once. To wait for a second request of the same name,
// call mark() in between, as failedSelfStudyPaperPreparesAgain does before it presses start again.
bool CDovivavMainWindowRoadTest::waitForRequest(const QString& name, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < timeoutMs) {
        if (requestsSinceMark().contains(name))
            return true;
        QTest::qWait(5);
    }
    return false;
}

// Gives one entry per normal_disconnect since mark(), holding its first argument. Comparing the
// result with a list of one reason therefore checks two things: why the class was left, and that
// it was left once. A disconnect without arguments would show up as an empty string, not vanish.
QStringList CDovivavMainWindowRoadTest::quitReasons()
{
    QStringList reasons;
    for (const QJsonObject& request : requestsNamed(QStringLiteral("normal_disconnect")))
        reasons << request.value(QStringLiteral("args")).toArray().at(0).toString();
    return reasons;
}

// ---- the road --------------------------------------------------------------------------------

void CDovivavMainWindowRoadTest::roadInOrder_data()
{
    QTest::addColumn<QString>("role");
    QTest::addColumn<QString>("roomUrl");
    QTest::addColumn<QStringList>("followUps");
    // The order inside these lists is part of the expectation: roadInOrder looks for each name
    // behind the place where it found the one before.
    const QStringList everyone{"current_activity", "current_user_connect", "lecturer_status"};
    QTest::newRow("student") << "STUDENT" << "/room-server/"
                             << (everyone + QStringList{"get_reputations", "virtual_commodity_list", "off_chat_list"});
    // The room page's address already has a query here. The window adds its own parameters to it,
    // and the test checks that both "from" and "t" arrive.
    QTest::newRow("teacher, a page address with a query")
        << "TEACHER" << "/room-server/?from=local"
        << (QStringList{"emit_to_room_without_self", "push_addr"} + everyone + QStringList{"off_chat_list"});
    QTest::newRow("tutor") << "TUTOR" << "/room-server/" << (everyone + QStringList{"off_chat_list"});
}

// Walks one entry step by step. The init-connect answer is held back at first, so the state
// between the group allocation and the join can be inspected; then the answer is given and the
// join, the page loads and the follow-up requests are checked.
void CDovivavMainWindowRoadTest::roadInOrder()
{
    QFETCH(QString, role);
    QFETCH(QString, roomUrl);
    QFETCH(QStringList, followUps);
    CYqYavCore* core = CYqYavCore::instance();
    core->appConfig.networkUrl.room_url = m_room.http.url(roomUrl);
    signInAs(role);
    QVERIFY(script(QStringLiteral("answer init_connect ") + initAnswer(QStringLiteral("IN_LESSON"), QStringLiteral("LESSON_STARTED"))));
    // Replaces the answer scripted just before. Without an answer the road stops after sending
    // init-connect, which leaves time to see the time-out timer running and no join made.
    QVERIFY(script(QStringLiteral("never init_connect")));
    mark();
    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    CDovivavMainWindow* w = make();
    // m_socketState is 1 while the connection is being opened. The checks further on see 2 once
    // the socket is open and the group allocation was asked for, and other cases see 0 after the
    // class has stopped.
    QCOMPARE(w->m_socketState, 1);
    QVERIFY(core->connectStartTime >= before);

    // The socket opens; 500 ms later the group allocation is asked for, and only then.
    QElapsedTimer clock;
    QTRY_VERIFY_WITH_TIMEOUT(CSocketControl::instance()->isSocketOpened(), 15000);
    // The clock starts when the test notices the open socket, which can be a little after the
    // window did. The measured time can thus be shorter than the real 500 ms, and the lower bound
    // of 450 allows for that.
    clock.start();
    QVERIFY(waitForRequest(QStringLiteral("group_allocate_status")));
    const qint64 waited = clock.elapsed();
    // Not before the 500 ms; the room server's report of it can come seconds late on a loaded
    // machine.
    QVERIFY2(waited >= 450 && waited < 15000, qPrintable(QString::number(waited)));
    QCOMPARE(w->m_socketState, 2);
    // Its answer starts init-connect and lecturer status under the 15000 ms time-out.
    QVERIFY(waitForRequest(QStringLiteral("init_connect")));
    QVERIFY(waitForRequest(QStringLiteral("lecturer_status")));
    QVERIFY(w->m_socketRequestTimer);
    QCOMPARE(w->m_socketRequestTimer->interval(), 15000);
    // The property tells a first request from a re-request when the time-out strikes. False goes
    // with the 15000 ms wait and an unanswered request that ends the class; initTimeouts shows
    // both outcomes.
    QCOMPARE(w->m_socketRequestTimer->property("bDovivavgRequest").toBool(), false);
    QVERIFY(w->m_socketRequestTimer->isActive());
    QVERIFY(RtcStandIn::countCalls(QStringLiteral("joinChannel")) == 0);

    // The answer: the timer stops, the engine joins the room the answer named, the pages load.
    mark();
    QVERIFY(script(QStringLiteral("answer init_connect ") + initAnswer(QStringLiteral("IN_LESSON"), QStringLiteral("LESSON_STARTED"))));
    // The request sent earlier stays unanswered, so a new one is sent by hand now that an answer
    // is scripted. The argument false makes it count as a first entry; with true the window would
    // join but load no pages and send no follow-ups of the entry.
    w->requestInitConnect(false);
    QTRY_VERIFY_WITH_TIMEOUT(CYqAgoraControl::instance()->isInChannel(), 10000);
    QVERIFY(!w->m_socketRequestTimer->isActive());
    QCOMPARE(core->courseInfo.rtcRoomInfo.roomId, 31);
    QCOMPARE(core->courseInfo.rtcRoomInfo.appId, QLatin1String(kAppId));
    QCOMPARE(RtcStandIn::countCalls(QStringLiteral("joinChannel")), 1);
    QTRY_VERIFY_WITH_TIMEOUT(!m_room.http.requests(QStringLiteral("/room-server/")).isEmpty(), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(!m_room.http.requests(QStringLiteral("/room-server/chat")).isEmpty(), 10000);
    const YqTestHttpServer::RecordedRequest courseware = m_room.http.requests(QStringLiteral("/room-server/")).first();
    // "t" is a time in milliseconds since 1970, which has 13 digits for present-day dates; a value
    // in seconds would have 10 and fail here.
    QVERIFY2(QRegularExpression(QStringLiteral("^\\d{13}$")).match(courseware.queryItem(QStringLiteral("t"))).hasMatch(),
             qPrintable(courseware.query));
    if (roomUrl.contains(QLatin1Char('?')))
        QCOMPARE(courseware.queryItem(QStringLiteral("from")), QStringLiteral("local"));
    const YqTestHttpServer::RecordedRequest chat = m_room.http.requests(QStringLiteral("/room-server/chat")).first();
    QCOMPARE(chat.queryItem(QStringLiteral("os")), QStringLiteral("mac"));
    // Both pages must carry the same value, so the time is taken once for the two addresses and
    // not once per page.
    QCOMPARE(chat.queryItem(QStringLiteral("t")), courseware.queryItem(QStringLiteral("t")));

    // The follow-ups of the role, in order.
    for (const QString& name : followUps)
        QVERIFY2(waitForRequest(name), qPrintable(name));
    // Taken after each follow-up has been waited for. The waits prove only that the names arrived;
    // the loop below proves their order. lecturer_status also goes out beside init_connect, but
    // searching from the place behind current_user_connect finds the later one that belongs to the
    // follow-ups.
    QStringList seen = requestsSinceMark();
    int at = seen.indexOf(QStringLiteral("init_connect"));
    for (const QString& name : followUps) {
        const int next = seen.indexOf(name, at + 1);
        QVERIFY2(next > at, qPrintable(name + QStringLiteral(" after ") + seen.join(',')));
        at = next;
    }
    // The request names a lecturer's realm, not the user's own role: a teacher sends TEACHER,
    // while a student and a tutor both send TUTOR.
    const QJsonObject realm = requestsNamed(QStringLiteral("current_user_connect")).first();
    QCOMPARE(realm.value(QStringLiteral("args")).toArray().at(0).toObject().value(QStringLiteral("realm")).toString(),
             role == QLatin1String("TEACHER") ? QStringLiteral("TEACHER") : QStringLiteral("TUTOR"));
    // Checks in both directions. A student asks for the reputations but never for a push address,
    // a teacher the other way round, and a tutor for none of the three.
    for (const char* name : {"get_reputations", "emit_to_room_without_self", "push_addr"}) {
        const bool expected = followUps.contains(QLatin1String(name));
        QCOMPARE(seen.contains(QLatin1String(name)), expected);
    }
    shoot(w, qPrintable(QStringLiteral("road-") + role.toLower()));
}

// The counterpart of roadInOrder for requestInitConnect(true). The test takes the number of joins
// and page loads after a finished entry as its base and then checks what a re-request adds: one
// join, no page load and exactly three requests.
void CDovivavMainWindowRoadTest::reRequestJoinsButReloadsAndSendsNothing()
{
    CDovivavMainWindow* w = enter(QStringLiteral("STUDENT"), initAnswer(QStringLiteral("IN_LESSON"), QStringLiteral("LESSON_STARTED")));
    QVERIFY(w);
    QVERIFY(waitForRequest(QStringLiteral("off_chat_list")));
    QTRY_COMPARE_WITH_TIMEOUT(m_room.http.requests(QStringLiteral("/room-server/")).size(), 1, 10000);
    QTest::qWait(300);
    // Base values, read after the first entry has settled. The pause before them gives late page
    // requests time to arrive, since one that came after this point would look like a reload.
    const int joins = RtcStandIn::countCalls(QStringLiteral("joinChannel"));
    const int pages = m_room.http.requests(QStringLiteral("/room-server/")).size() + m_room.http.requests(QStringLiteral("/room-server/chat")).size();
    // The answer names the room with a fresh token: the engine joins it again.
    QString again = initAnswer(QStringLiteral("IN_LESSON"), QStringLiteral("LESSON_STARTED"));
    // Works on the text that initAnswer made and relies on its compact form, without a space after
    // the colon. The room and application id stay the same; only the token changes.
    again.replace(QStringLiteral("\"token\":\"rtc\""), QStringLiteral("\"token\":\"rtc-again\""));
    QVERIFY(script(QStringLiteral("answer init_connect ") + again));
    mark();
    w->requestInitConnect(true);
    // A re-request waits 5000 ms for its answer, a first entry 15000 ms. The property set beside
    // it makes the expiry leave the running class alone.
    QCOMPARE(w->m_socketRequestTimer->interval(), 5000);
    QCOMPARE(w->m_socketRequestTimer->property("bDovivavgRequest").toBool(), true);
    QTRY_COMPARE_WITH_TIMEOUT(RtcStandIn::countCalls(QStringLiteral("joinChannel")), joins + 1, 10000);
    QVERIFY(!w->m_socketRequestTimer->isActive());
    QTest::qWait(1000);
    // Init-connect and lecturer status went out, and the chat-ban list after the answer; nothing
    // of the first entry's follow-ups, no page again.
    QStringList sent = requestsSinceMark();
    // This request is left out of the comparison, so the test makes no claim about whether or when
    // it is sent. The remaining names must match exactly, in order and number.
    sent.removeAll(QStringLiteral("current_whiteboard_data"));
    QCOMPARE(sent, (QStringList{"init_connect", "lecturer_status", "off_chat_list"}));
    QCOMPARE(m_room.http.requests(QStringLiteral("/room-server/")).size() + m_room.http.requests(QStringLiteral("/room-server/chat")).size(),
             pages);
}

void CDovivavMainWindowRoadTest::waysInThatEndWithABox_data()
{
    // "reason" is the text the room server must receive in normal_disconnect. Two of the rows
    // share a reason and differ in what the user reads in the box.
    QTest::addColumn<QString>("progress");
    QTest::addColumn<QString>("appId");
    QTest::addColumn<bool>("engineFails");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("reason");
    QTest::newRow("closed lesson") << "CLOSE_LESSON" << kAppId << false << "该课程已结束！" << "LESSON_COMPLETED";
    QTest::newRow("no app id") << "IN_LESSON" << "" << false << "获取参数错误，请重新进入课堂！" << "CONNECT_PARAM_ERROR";
    QTest::newRow("engine fails") << "IN_LESSON" << "fedcba9876543210fedcba9876543210" << true << "初始化音视频失败，请重新进入课堂！" << "CONNECT_PARAM_ERROR";
}

// Each row stops the entry at another point after the init answer: at the progress, at the
// application id, or when the engine is started. The outcome must have the same shape: the class
// is stopped and one box is shown whose single button leaves.
void CDovivavMainWindowRoadTest::waysInThatEndWithABox()
{
    QFETCH(QString, progress);
    QFETCH(QString, appId);
    QFETCH(bool, engineFails);
    QFETCH(QString, text);
    QFETCH(QString, reason);
    if (engineFails)
        RtcStandIn::setResult(QStringLiteral("initialize"), -1);
    CYqYavCore::instance()->courseInfo.rtcRoomInfo.appId.clear();
    // Does not wait for a join, as none of the rows gets that far; enter() would run into its time
    // limit and return null.
    CDovivavMainWindow* w = enter(QStringLiteral("STUDENT"), initAnswer(progress, QStringLiteral("LESSON_STARTED"), appId), false);
    QVERIFY(w);
    QTRY_COMPARE_WITH_TIMEOUT(boxes(QStringLiteral("leaveClassMsgBox")).size(), 1, 15000);
    CYqMessageBox* box = boxes(QStringLiteral("leaveClassMsgBox")).first();
    QVERIFY2(boxText(box).contains(text), qPrintable(boxText(box)));
    // The box offers no way to stay: with the left and the close button hidden, the right one is
    // the only button left.
    QVERIFY(!box->leftBt()->isVisible());
    QVERIFY(!box->closeBt()->isVisible());
    QCOMPARE(box->rightBt()->text(), QStringLiteral("退出课堂"));
    // The class is already stopped while the box is still open. The button only closes the
    // classroom; the disconnect does not wait for it.
    QCOMPARE(w->m_socketState, 0);
    QVERIFY(waitForRequest(QStringLiteral("normal_disconnect")));
    QCOMPARE(quitReasons(), QStringList{reason});
    QVERIFY(!CYqAgoraControl::instance()->isInChannel());
    QVERIFY(!requestsSinceMark().contains(QStringLiteral("current_activity")));
    shoot(box, qPrintable(QStringLiteral("box-") + QString(QTest::currentDataTag()).replace(' ', '-')));
    // Its one button leaves the classroom.
    QSignalSpy quits(w, &CDovivavBaseWindow::sigQuitClassroom);
    box->rightBt()->click();
    QCOMPARE(quits.size(), 1);
    // The signal's first argument says whether the whole application quits. False leads back to
    // the lobby.
    QCOMPARE(quits.first().at(0).toBool(), false);
}

void CDovivavMainWindowRoadTest::initTimeouts_data()
{
    QTest::addColumn<bool>("reRequest");
    QTest::newRow("first request") << false;
    QTest::newRow("re-request") << true;
}

// Enters normally first and only then shortens the waits and silences the room, so the request
// under test is the one made by hand. With 300 ms for a first request and 200 ms for a re-request,
// the 800 ms pause covers either expiry. The first kind must end with state 0 and CONNECT_TIMEOUT,
// the second must keep state 2 and send no disconnect.
void CDovivavMainWindowRoadTest::initTimeouts()
{
    QFETCH(bool, reRequest);
    CDovivavMainWindow* w = enter(QStringLiteral("TUTOR"), initAnswer(QStringLiteral("PRE_LESSON"), QStringLiteral("LESSON_NOT_START")));
    QVERIFY(w);
    QVERIFY(script(QStringLiteral("never init_connect")));
    // Set after enter() on purpose: a 300 ms limit during the real entry could expire on a slow
    // machine and end the class before the test begins.
    CDovivavMainWindow::roadWaits().initTimeoutMs = 300;
    CDovivavMainWindow::roadWaits().reRequestTimeoutMs = 200;
    mark();
    w->requestInitConnect(reRequest);
    QVERIFY(waitForRequest(QStringLiteral("init_connect")));
    QTest::qWait(800);
    QVERIFY(!w->m_socketRequestTimer->isActive());
    // A re-request that gets no answer leaves the class going; the first one ends it.
    QCOMPARE(w->m_socketState, reRequest ? 2 : 0);
    if (!reRequest)
        QVERIFY(waitForRequest(QStringLiteral("normal_disconnect")));
    // Also covers the negative case: for a re-request the list has to be empty, and the pause
    // above gave a disconnect time to arrive.
    QCOMPARE(quitReasons(), reRequest ? QStringList() : QStringList{"CONNECT_TIMEOUT"});
}

// A refused first init-connect leaves nothing of the lesson: the load-failed cover, whose
// refresh enters the room again, and whose other button leaves.
void CDovivavMainWindowRoadTest::refusedEntryOffersARefresh()
{
    // The room answers, but with a failure, which is a different path from no answer at all. No
    // channel is ever joined, so enter() must not wait for one.
    CDovivavMainWindow* w = enter(QStringLiteral("STUDENT"), QStringLiteral(R"([{"success":false,"desc":"busy"}])"), false);
    QVERIFY(w);
    QVERIFY(waitForRequest(QStringLiteral("init_connect")));
    // Existence and visibility are not enough, since the same cover widget is used for other
    // messages as well, such as the end of the lesson. The type tells which one is up.
    QTRY_VERIFY_WITH_TIMEOUT(w->m_coveredMsgWidget && w->m_coveredMsgWidget->isVisible()
                                 && w->m_coveredMsgWidget->currentType() == CCoveredMsgWidget::LoadFailed,
                             15000);
    QVERIFY(classroomtest::toastTexts(w).contains(QStringLiteral("初始化信令错误")));
    QVERIFY(waitForRequest(QStringLiteral("normal_disconnect")));
    QCOMPARE(quitReasons(), QStringList{"CONNECT_PARAM_ERROR"});
    QCOMPARE(w->m_socketState, 0);
    QVERIFY(!CYqAgoraControl::instance()->isInChannel());
    QPushButton* refresh = nullptr;
    QPushButton* leave = nullptr;
    // The cover holds buttons for its different types. Hidden ones are skipped, and the visible
    // ones are told apart by their text.
    for (QPushButton* button : w->m_coveredMsgWidget->findChildren<QPushButton*>()) {
        if (!button->isVisible())
            continue;
        if (button->text() == QStringLiteral("刷新课堂"))
            refresh = button;
        else if (button->text() == QStringLiteral("退出课堂"))
            leave = button;
    }
    QVERIFY(refresh);
    QVERIFY(leave);
    QTest::qWait(300);
    classroomtest::shootScreen(w, "road-entry-refused");
    // The refresh goes the road again; this time the room lets the class in.
    CDovivavMainWindow::roadWaits().reconnectDelayMs = 100;
    // The new answer and the mark both come before the click. The init_connect found afterwards
    // can then only be the one the refresh caused, and it is answered with success.
    QVERIFY(script(QStringLiteral("answer init_connect ")
                   + initAnswer(QStringLiteral("IN_LESSON"), QStringLiteral("LESSON_STARTED"))));
    mark();
    QTest::mouseClick(refresh, Qt::LeftButton);
    QVERIFY(waitForRequest(QStringLiteral("init_connect"), 20000));
    QTRY_VERIFY_WITH_TIMEOUT(CYqAgoraControl::instance()->isInChannel(), 20000);
    QTRY_VERIFY_WITH_TIMEOUT(!w->m_coveredMsgWidget->isVisible(), 10000);
    // Back at 2, the same state as after a normal entry, in the same window object: the refresh
    // does not need a new window.
    QCOMPARE(w->m_socketState, 2);
}

void CDovivavMainWindowRoadTest::quitTearsDownOnce_data()
{
    QTest::addColumn<bool>("quitApp");
    QTest::addColumn<QString>("reason");
    QTest::newRow("quitting the application") << true << "QUIT_CLASSROOM";
    QTest::newRow("back to the lobby") << false << "MANUAL";
}

// Leaving is requested three times in a row, with changed arguments and by a second route. Only
// the first call may take effect: one signal with its values, one disconnect with its reason. For
// the "quitting the application" row that is true and QUIT_CLASSROOM, although the second call
// asks for the opposite.
void CDovivavMainWindowRoadTest::quitTearsDownOnce()
{
    QFETCH(bool, quitApp);
    QFETCH(QString, reason);
    CDovivavMainWindow* w = enter(QStringLiteral("TEACHER"), initAnswer(QStringLiteral("IN_LESSON"), QStringLiteral("LESSON_STARTED")));
    QVERIFY(w);
    QVERIFY(waitForRequest(QStringLiteral("off_chat_list")));
    mark();
    QSignalSpy quits(w, &CDovivavBaseWindow::sigQuitClassroom);
    w->quitClassroom(quitApp, false);
    w->quitClassroom(!quitApp, true);
    w->onBackToClassOut();
    QCOMPARE(quits.size(), 1);
    QCOMPARE(quits.first().at(0).toBool(), quitApp);
    // The second call passed true for its last argument. False here shows that it neither sent a
    // signal nor changed the values of the first.
    QCOMPARE(quits.first().at(2).toBool(), false);
    QVERIFY(waitForRequest(QStringLiteral("normal_disconnect")));
    // Time for a second normal_disconnect to arrive; without the pause the comparison could pass
    // before it came.
    QTest::qWait(300);
    QCOMPARE(quitReasons(), QStringList{reason});
    QVERIFY(!CYqAgoraControl::instance()->isInChannel());
    QVERIFY(!CYqYavCore::instance()->classroomWindow);
    // init() had set the lesson id to 77, so 0 proves that quitting reset the course record.
    QCOMPARE(CYqYavCore::instance()->courseInfo.lessonId, 0);
    // Nothing the window arms afterwards stops the class again.
    QVERIFY(!w->m_socketRequestTimer || !w->m_socketRequestTimer->isActive());
}

void CDovivavMainWindowRoadTest::diskWarning_data()
{
    QTest::addColumn<QString>("role");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<qint64>("free");
    QTest::addColumn<bool>("warned");
    // The recording's threshold: below 2 GiB nothing is recorded (previously the box came only below 1 GiB).
    QTest::newRow("teacher, 2 GiB free") << "TEACHER" << true << qint64(2147483648) << false;
    // The limit is exact: 2147483648 bytes are 2 GiB and pass, one byte less brings the box.
    QTest::newRow("teacher, a byte less") << "TEACHER" << true << qint64(2147483647) << true;
    QTest::newRow("teacher, 1.5 GiB") << "TEACHER" << true << qint64(1610612736) << true;
    // A volume that is not valid gives no warning even though its free space reads 0, so validity
    // is looked at before the number.
    QTest::newRow("teacher, no volume") << "TEACHER" << false << qint64(0) << false;
    // Less than 2 GiB, but no box: the warning is for the teacher's role.
    QTest::newRow("tutor, a byte less") << "TUTOR" << true << qint64(2147483647) << false;
}

// Replaces the question for the free disk space with fixed values and presses the prepare button.
// Exactly one of two things must follow at once: the disk box, or the prepare box. Where the disk
// box came, its right button must lead on to the prepare box.
void CDovivavMainWindowRoadTest::diskWarning()
{
    QFETCH(QString, role);
    QFETCH(bool, valid);
    QFETCH(qint64, free);
    QFETCH(bool, warned);
    QString asked;
    // Set before the window exists, and written by reference into "asked", so the test can check
    // which folder the window wanted to know about. The name returned here reappears in the text
    // of the box.
    CDovivavMainWindow::setRecordVolumeProbe([&](const QString& folder) {
        asked = folder;
        CDovivavMainWindow::RecordVolume volume;
        volume.valid = valid;
        volume.bytesAvailable = free;
        volume.name = QStringLiteral("/srv/records");
        return volume;
    });
    signInAs(role);
    CDovivavMainWindow* w = make();
    w->onBtPrepareClassClicked();
    QCOMPARE(boxes(QStringLiteral("diskSpaceMsgBox")).size(), warned ? 1 : 0);
    // Counts the visible prepare boxes. Each comparison yields a bool that is added as 0 or 1.
    const auto prepared = [] {
        int count = 0;
        for (QWidget* widget : QApplication::allWidgets())
            count += qobject_cast<CPrepareClassMsgBox*>(widget) && widget->isVisible();
        return count;
    };
    QCOMPARE(prepared(), warned ? 0 : 1);
    if (!warned)
        return;
    QVERIFY(asked.endsWith(QStringLiteral("yavel_record_files")));
    CYqMessageBox* box = boxes(QStringLiteral("diskSpaceMsgBox")).first();
    QVERIFY2(boxText(box).contains(QStringLiteral("您/srv/records盘空间不足，严重影响录制回放，请删除部分无用文件")),
             qPrintable(boxText(box)));
    QCOMPARE(box->leftBt()->text(), QStringLiteral("知道了"));
    QCOMPARE(box->rightBt()->text(), QStringLiteral("继续上课"));
    shoot(box, "box-disk-space");
    // The warning does not block the lesson: this button goes on to the same prepare box that
    // opens directly when there is enough space.
    box->rightBt()->click();
    QCOMPARE(prepared(), 1);
}

// ---- connection events -----------------------------------------------------------------------

void CDovivavMainWindowRoadTest::connectErrorText_data()
{
    QTest::addColumn<QString>("args");
    QTest::addColumn<QString>("centre"); // "", "gone", "showing" or "page": a centre message before
    QTest::addColumn<QString>("tip");
    QTest::newRow("with a reason") << R"(["token expired"])" << "" << "连接出错:token expired";
    QTest::newRow("without") << "[]" << "" << "连接出错";
    // Previously the shared tip kept the centre message's mid-window place.
    QTest::newRow("after a centre message") << "[]" << "gone" << "连接出错";
    QTest::newRow("over a centre message") << R"(["token expired"])" << "showing" << "连接出错:token expired";
    QTest::newRow("over a page's centre tip") << "[]" << "page" << "连接出错";
}

// The error tip and the messages in the middle of the window share one tip widget. The rows put
// that widget into different states first, then let the room report a connection error, and check
// that text and position are set anew each time and that the class stops.
void CDovivavMainWindowRoadTest::connectErrorText()
{
    QFETCH(QString, args);
    QFETCH(QString, centre);
    QFETCH(QString, tip);
    CDovivavMainWindow* w = enter(QStringLiteral("STUDENT"), initAnswer(QStringLiteral("IN_LESSON"), QStringLiteral("LESSON_STARTED")));
    QVERIFY(w);
    // Remembered to show later that the error reuses this widget and does not create a second one
    // beside it.
    CMessageTip* shared = w->m_centerMessageTip;
    QVERIFY(shared);
    // The tip's position is in screen coordinates, so the window's top edge has to be mapped to
    // the screen before the two can be compared.
    const int top = w->mapToGlobal(QPoint(0, 0)).y();
    if (centre == QLatin1String("page")) {
        // A web page's tip in the middle, through the program's page-tip shower.
        YavClientPageTips::install();
        YavClientGlobal::toastMsgWebToQt(QStringLiteral(R"({"msgType":"Info","msgText":"课件加载中","msgPos":"Center"})"));
        QCOMPARE(shared->shownText(), QStringLiteral("课件加载中"));
        // The middle place: half the window's height less 15. In a window 900 high the tip starts
        // 435 below the top edge, clearly apart from the 15 that an error tip must have.
        QCOMPARE(shared->pos().y(), top + w->height() / 2 - 15);
    } else if (!centre.isEmpty()) {
        w->showCenterMessageTip(QStringLiteral("当前正在PK模式"));
        QCOMPARE(shared->pos().y(), top + w->height() / 2 - 15);
        if (centre == QLatin1String("gone"))
            QTRY_VERIFY_WITH_TIMEOUT(!shared->isVisible(), 10000);
    }
    mark();
    QVERIFY(script(QStringLiteral("emit connect_error ") + args));
    QTRY_COMPARE_WITH_TIMEOUT(w->m_socketState, 0, 10000);
    QCOMPARE(w->m_centerMessageTip.data(), shared);
    QCOMPARE(shared->shownText(), tip);
    QVERIFY(shared->isVisible());
    // The failure tips' place: 15 px below the window's top, centred.
    QCOMPARE(shared->pos().y(), top + 15);
    // Compares the centres, not the left edges, as the width of the tip depends on its text. Both
    // halves are integer divisions: a tip 301 wide counts 150 from its left edge.
    QCOMPARE(shared->pos().x() + shared->width() / 2, w->mapToGlobal(QPoint(0, 0)).x() + w->width() / 2);
    if (centre == QLatin1String("gone"))
        classroomtest::shootScreen(w, "road-connect-error-tip");
    QVERIFY(waitForRequest(QStringLiteral("normal_disconnect")));
    QCOMPARE(quitReasons(), QStringList{"CONNECT_PARAM_ERROR"});
}

void CDovivavMainWindowRoadTest::pushAddressesPinged_data()
{
    QTest::addColumn<QString>("answer");
    // The number of pings started, which is not the number of addresses: five addresses still give
    // three.
    QTest::addColumn<int>("pinged");
    QTest::addColumn<bool>("tip");
    const QString five = R"([{"success":true,"data":{"livepushUrl":"rtmp://push/live","resolveIPS":["127.0.0.1","127.0.0.2","127.0.0.3","127.0.0.4","127.0.0.5"]}}])";
    const QString three = R"([{"success":true,"data":{"livepushUrl":"rtmp://push/live","resolveIPS":["127.0.0.1","127.0.0.2","127.0.0.3"]}}])";
    QTest::newRow("five addresses") << five << 3 << false;
    QTest::newRow("three addresses") << three << 3 << false;
    QTest::newRow("none") << R"([{"success":true,"data":{"livepushUrl":"rtmp://push/live","resolveIPS":[]}}])" << 0 << false;
    QTest::newRow("a failure") << R"([{"success":false,"desc":"no push"}])" << 0 << true;
}

// Replaces the ping program by one that writes each host it is called with to a file, then enters
// as a teacher, the role that asks for the push address. The file shows which addresses were
// pinged, and the manager object named "pushAddressPings" shows whether pinging is still going on.
void CDovivavMainWindowRoadTest::pushAddressesPinged()
{
    QFETCH(QString, answer);
    QFETCH(int, pinged);
    QFETCH(bool, tip);
    // Each ping the window starts writes its host to the log.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString pingLog = dir.filePath(QStringLiteral("pinged.txt"));
    // Child processes inherit the environment, which is how the replaced ping program learns where
    // to write. It has to be set before the window starts one.
    qputenv("FAKEPING_LOG", pingLog.toLocal8Bit());
    YqPlatform::PingUtility::setProgram(qEnvironmentVariable("FAKEPING"));
    // A file that does not exist yet yields an empty list, the same as no ping at all, so it can
    // be polled from the start.
    const auto pingedHosts = [&pingLog] {
        QFile file(pingLog);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts)
                                              : QStringList();
    };
    // A failed check returns from the function at once. The guard still runs then, and the
    // following cases do not inherit the replaced program or the log variable.
    const auto restore = qScopeGuard([] {
        YqPlatform::PingUtility::setProgram(QString());
        qunsetenv("FAKEPING_LOG");
    });
    // Scripted before the entry, because push_addr is one of the requests a teacher's window sends
    // by itself right after init-connect.
    QVERIFY(script(QStringLiteral("answer push_addr ") + answer));
    CDovivavMainWindow* w = enter(QStringLiteral("TEACHER"), initAnswer(QStringLiteral("IN_LESSON"), QStringLiteral("LESSON_STARTED")));
    QVERIFY(w);
    QVERIFY(waitForRequest(QStringLiteral("push_addr")));
    // With nothing to ping there is no manager to wait for, so the test waits a fixed time and
    // checks that none exists. An empty address list is silent; only the failed answer shows the
    // tip.
    if (pinged == 0) {
        QTest::qWait(500);
        QVERIFY(!w->findChild<CPingManage*>(QStringLiteral("pushAddressPings")));
        QCOMPARE(pingedHosts(), QStringList());
        QCOMPARE(w->m_centerMessageTip->isVisible(), tip);
        if (tip)
            QVERIFY(w->m_centerMessageTip->shownText().startsWith(QStringLiteral("获取推流地址失败,影响录制功能，请重新进入课堂")));
        return;
    }
    // The pings may be over before a poll could see them run: their manager goes once it has
    // reported them all.
    QTRY_VERIFY_WITH_TIMEOUT(pingedHosts().size() == pinged
                                 && !w->findChild<CPingManage*>(QStringLiteral("pushAddressPings")),
                             20000);
    // The pings do not have to write in the order of the addresses, so the lines are sorted first.
    // The result must be the first three addresses of the answer.
    QStringList first = pingedHosts();
    first.sort();
    QCOMPARE(first, (QStringList{"127.0.0.1", "127.0.0.2", "127.0.0.3"}));
}

// ---- lesson events ---------------------------------------------------------------------------

void CDovivavMainWindowRoadTest::phaseEvents_data()
{
    QTest::addColumn<QString>("role");
    QTest::addColumn<QString>("action");
    // The phase expected after the event. Each row starts from PRE_LESSON and LESSON_NOT_START, so
    // a column that repeats the start value means this field must be left alone.
    QTest::addColumn<QString>("progress");
    QTest::addColumn<QString>("stage");
    QTest::newRow("30 obtain mastery") << "TEACHER" << "mastery" << "IN_LESSON" << "LESSON_NOT_START";
    QTest::newRow("31 start, teacher") << "TEACHER" << "start" << "IN_LESSON" << "LESSON_STARTED";
    // A tutor's start changes the stage but not the progress: it stays PRE_LESSON, while the
    // teacher's start in the row above moves it to IN_LESSON.
    QTest::newRow("31 start, tutor") << "TUTOR" << "start" << "PRE_LESSON" << "LESSON_STARTED";
    QTest::newRow("32 started") << "STUDENT" << "emit start_lesson [{}]" << "PRE_LESSON" << "LESSON_STARTED";
    QTest::newRow("36 tutor took the class") << "TUTOR" << "agree" << "AFTER_LESSON" << "LESSON_STARTED";
    QTest::newRow("37 back to the teacher") << "STUDENT" << "emit switch_to_teacher [{}]" << "IN_LESSON" << "LESSON_NOT_START";
    QTest::newRow("38 over to the tutor") << "STUDENT" << "emit switch_to_tutor [{}]" << "AFTER_LESSON" << "LESSON_NOT_START";
}

// An event of the phase does two things: it writes the new phase into the course record and sends
// a re-request to the room. The room is silenced for that request, because its answer would
// overwrite the record and hide what the event wrote.
void CDovivavMainWindowRoadTest::phaseEvents()
{
    QFETCH(QString, role);
    QFETCH(QString, action);
    QFETCH(QString, progress);
    QFETCH(QString, stage);
    CDovivavMainWindow* w = enter(role, initAnswer(QStringLiteral("PRE_LESSON"), QStringLiteral("LESSON_NOT_START")));
    QVERIFY(w);
    QVERIFY(waitForRequest(QStringLiteral("off_chat_list")));
    // The re-request stays unanswered: what the event wrote is what the core holds.
    QVERIFY(script(QStringLiteral("never init_connect")));
    mark();
    // Three of the actions are calls into the window or the socket control, as a click would make
    // them. Anything else is a complete script line that makes the room send the event.
    if (action == QLatin1String("mastery"))
        w->onObtainMastery();
    else if (action == QLatin1String("start"))
        w->onStartLessonClicked();
    else if (action == QLatin1String("agree"))
        CSocketControl::instance()->agreeSwitchToTutor();
    else
        QVERIFY(script(action));
    QVERIFY(waitForRequest(QStringLiteral("init_connect")));
    // Read after the re-request has reached the server, at which point the event must already have
    // written the phase.
    const CourseInfo& course = CYqYavCore::instance()->courseInfo;
    QCOMPARE(course.progress, progress);
    QCOMPARE(course.realmStage, stage);
    QCOMPARE(w->m_socketRequestTimer->property("bDovivavgRequest").toBool(), true);
    QCOMPARE(w->m_socketRequestTimer->interval(), 5000);
}

void CDovivavMainWindowRoadTest::smallLessonStudentStopsOnce_data()
{
    QTest::addColumn<bool>("rankAnswers");
    QTest::addColumn<bool>("questionnaireAnswers");
    QTest::newRow("the rank answers first") << true << true;
    QTest::newRow("no rank, the wait ends it") << false << true;
    // Previously the class stood stopped without its end cover when this answer never came.
    QTest::newRow("the questionnaire never answers") << true << false;
}

// When the room closes, a student of a small lesson is first asked about the group ranking, and
// the class stops on whichever comes first: that answer or a timer. The test checks that either
// way leads through the questionnaire to the end cover, and that the loser of the race stops
// nothing a second time.
void CDovivavMainWindowRoadTest::smallLessonStudentStopsOnce()
{
    QFETCH(bool, rankAnswers);
    QFETCH(bool, questionnaireAnswers);
    const QString questionnaire = QStringLiteral("/yav-api/yav-vomble/questionnaire/getQuestionnaireTrigger");
    // The HTTP replies and the stall time-out belong to objects that live on after this row and
    // that init() does not reset, so the guard puts them back even after a failed check.
    const auto restore = qScopeGuard([this, questionnaire] {
        CYqNetworkRequest::instance()->setDirectStallTimeoutMs(CYqNetworkRequest::kDirectStallTimeoutMs);
        m_room.http.setReply(questionnaire, YqTestHttpServer::Reply::envelope("0", "", "null"));
    });
    // The request is accepted but never answered. The stall limit is cut to 800 ms, so the request
    // fails within the test's own waits and the end cover can follow.
    if (!questionnaireAnswers) {
        YqTestHttpServer::Reply silence = YqTestHttpServer::Reply::envelope("0", "", "1");
        silence.mode = YqTestHttpServer::Mode::NeverAnswer;
        m_room.http.setReply(questionnaire, silence);
        CYqNetworkRequest::instance()->setDirectStallTimeoutMs(800);
    }
    // The rank answer is delayed by 1500 ms to leave a gap in which the test can see the class
    // still running and the timer active. An immediate answer could have ended it before the
    // checks below.
    QVERIFY(script(rankAnswers ? QStringLiteral(R"(late rank_group_show 1500 [{"success":true,"data":{"showGroupRankPanel":false}}])")
                               : QStringLiteral("never rank_group_show")));
    CYqYavCore::instance()->courseInfo.courseMark = 2;
    CDovivavMainWindow* w = enter(QStringLiteral("STUDENT"), initAnswer(QStringLiteral("IN_LESSON"), QStringLiteral("LESSON_STARTED")));
    QVERIFY(w);
    // Written before the entry and once more after it, so the value is in place when the room
    // closes, whatever the entry did to the course record.
    CYqYavCore::instance()->courseInfo.courseMark = 2;
    QVERIFY(waitForRequest(QStringLiteral("off_chat_list")));
    if (!rankAnswers)
        CDovivavMainWindow::roadWaits().afterClassRankMs = 400;
    mark();
    QVERIFY(script(QStringLiteral("emit close_room [{}]")));
    QVERIFY(waitForRequest(QStringLiteral("rank_group_show")));
    const QJsonObject rank = requestsNamed(QStringLiteral("rank_group_show")).first().value(QStringLiteral("args")).toArray().at(0).toObject();
    QCOMPARE(rank.value(QStringLiteral("scene")).toString(), QStringLiteral("after_lesson"));
    // The class goes on until the rank or the wait ends it.
    QCOMPARE(w->m_socketState, 2);
    QVERIFY(w->m_afterClassRankTimer && w->m_afterClassRankTimer->isActive());
    // 120000 ms is the normal wait and 400 ms the one shortened above for the row without an
    // answer. In the other rows the long wait cannot be what ends the class within the test.
    QCOMPARE(w->m_afterClassRankTimer->interval(), rankAnswers ? 120000 : 400);
    QVERIFY(waitForRequest(QStringLiteral("normal_disconnect"), 10000));
    QCOMPARE(w->m_socketState, 0);
    // Either way the class ends as a lesson does: the questionnaire is asked for and, with none
    // due (or no answer in time), the end cover comes; the lobby is refreshed on the way out.
    QTRY_COMPARE_WITH_TIMEOUT(m_room.http.requests(questionnaire).size(), 1, 10000);
    QTRY_VERIFY_WITH_TIMEOUT(w->m_coveredMsgWidget && w->m_coveredMsgWidget->isVisible()
                                 && w->m_coveredMsgWidget->currentType() == CCoveredMsgWidget::LessonEndAnimation,
                             10000);
    QVERIFY(w->m_refreshLobbyOnQuit);
    if (!rankAnswers || !questionnaireAnswers) {
        QTest::qWait(300);
        classroomtest::shootScreen(w, rankAnswers ? "road-small-lesson-no-questionnaire" : "road-small-lesson-no-rank");
    }
    // Starts the timer again with 10 ms to play the late expiry without waiting two minutes. The
    // checks after the pause must still find one disconnect and one questionnaire request.
    if (rankAnswers) {
        // The wait, when it comes afterwards, stops nothing more.
        w->m_afterClassRankTimer->setInterval(10);
        w->m_afterClassRankTimer->start();
    }
    QTest::qWait(600);
    QCOMPARE(quitReasons(), QStringList{"MANUAL"});
    QCOMPARE(m_room.http.requests(questionnaire).size(), 1);
}

// ---- the group room --------------------------------------------------------------------------

void CDovivavMainWindowRoadTest::joinDrillRoomUser_data()
{
    QTest::addColumn<QString>("userId");
    QTest::addColumn<bool>("self");
    QTest::newRow("seats the own user") << "1001" << true;
    QTest::newRow("seats a classmate") << "2002" << false;
}

// The same event leads to two different results. A classmate is written into the seat list and
// announced with a signal; the own user is not seated from the event, the window enters the room
// anew instead.
void CDovivavMainWindowRoadTest::joinDrillRoomUser()
{
    QFETCH(QString, userId);
    QFETCH(bool, self);
    CDovivavMainWindow* w = enter(QStringLiteral("STUDENT"), initAnswer(QStringLiteral("IN_LESSON"), QStringLiteral("LESSON_STARTED")));
    QVERIFY(w);
    QVERIFY(waitForRequest(QStringLiteral("off_chat_list")));
    // After entering, the answer about the current activity names no group room and clears the
    // seats. The pause lets that happen before the test puts in its own seat.
    QTest::qWait(500);
    CGroupRoomManager* rooms = CGroupRoomManager::instance();
    // The room's seat "1", still free.
    DrillRoomSeatInfo free;
    free.seatName = QStringLiteral("1");
    rooms->setDrillRoomSeatInfoList({free});
    QSignalSpy changed(w, &CDovivavMainWindow::sigDrillRoomSeatInfoChanged);
    mark();
    QVERIFY(script(QStringLiteral(R"(emit join_drill_room_user [{"roomRealm":"r-1","joinUserSeatInfos":[{"seatName":"1","occupied":true,"userId":"%1"}]}])")
                       .arg(userId)));
    if (self) {
        QVERIFY(waitForRequest(QStringLiteral("init_connect")));
        QCOMPARE(changed.size(), 0);
        // The own user is never seated here; the init answer, when it is already in, may have
        // cleared the room's seats.
        const auto seats = rooms->drillRoomSeatList();
        QVERIFY(seats.size() <= 1);
        QVERIFY(seats.isEmpty() || !seats.first().occupied);
        // False marks a first entry, not a re-request: moving into the group room goes through the
        // whole road with pages and follow-ups.
        QCOMPARE(w->m_socketRequestTimer->property("bDovivavgRequest").toBool(), false);
    } else {
        QTRY_COMPARE_WITH_TIMEOUT(changed.size(), 1, 10000);
        QCOMPARE(changed.first().at(0).toString(), QStringLiteral("r-1"));
        QCOMPARE(rooms->drillRoomSeatList().size(), 1);
        QCOMPARE(rooms->drillRoomSeatList().first().user->userId, userId);
        // Leaves time for an init_connect that should not come, since a classmate's move must not
        // make this window enter again.
        QTest::qWait(300);
        QVERIFY(!requestsSinceMark().contains(QStringLiteral("init_connect")));
    }
}

void CDovivavMainWindowRoadTest::currentGroupRoomRestores_data()
{
    QTest::addColumn<qint64>("startedAgoMs");
    QTest::addColumn<qint64>("seconds");
    QTest::newRow("opened 5 s ago") << qint64(5000) << qint64(5);
    // A negative age puts the start 60 s into the future of the server's time. The running time
    // must then read 0 and not -60.
    QTest::newRow("a start ahead of the server's clock") << qint64(-60000) << qint64(0);
}

// A student who enters while a group room is open must find it restored: its realm, capacity,
// membership and running time. The time comes from two answers, the server's clock in
// lecturer_status and the start in current_activity.
void CDovivavMainWindowRoadTest::currentGroupRoomRestores()
{
    QFETCH(qint64, startedAgoMs);
    QFETCH(qint64, seconds);
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // Gives the server's clock as "now", and the next answer gives the start as now less the age.
    // With an age of 5000 ms the difference is 5 s, whatever the test machine's own clock says.
    QVERIFY(script(QStringLiteral(R"(answer lecturer_status [{"success":true,"data":{"time":%1}}])").arg(now)));
    QVERIFY(script(QStringLiteral(R"(answer current_activity [{"success":true,"data":{"currDrillRoom":{"roomRealm":"g-1","inDrillRoom":true,"hasAppliedToJoin":false,"ts":%1,"studentCapacity":4}}}])")
                       .arg(now - startedAgoMs)));
    CDovivavMainWindow* w = enter(QStringLiteral("STUDENT"), initAnswer(QStringLiteral("IN_LESSON"), QStringLiteral("LESSON_STARTED")));
    QVERIFY(w);
    CGroupRoomManager* rooms = CGroupRoomManager::instance();
    QTRY_VERIFY_WITH_TIMEOUT(rooms->hasDrillRoom(), 10000);
    QCOMPARE(rooms->getRoomRealmId(), QStringLiteral("g-1"));
    QVERIFY(rooms->inDrillRoom());
    QVERIFY(CYqYavCore::instance()->inDrillRoom());
    QCOMPARE(rooms->roomCapacity(), 4);
    // One second of tolerance, because the time goes on counting between the answer and this
    // check.
    QVERIFY2(qAbs(rooms->progressTime() - seconds) <= 1, qPrintable(QString::number(rooms->progressTime())));
    QVERIFY(waitForRequest(QStringLiteral("drill_room_seat_info")));
    QCOMPARE(requestsNamed(QStringLiteral("drill_room_seat_info")).first().value(QStringLiteral("args")).toArray().at(0).toObject()
                 .value(QStringLiteral("roomRealm")).toString(),
             QStringLiteral("g-1"));
    // No group room any more: the next answer clears it.
    QVERIFY(script(QStringLiteral(R"(answer current_activity [{"success":true,"data":{}}])")));
    // Asks again by hand, as the entry requests the activity once. An answer without
    // "currDrillRoom" has to take the whole room away: the membership, the realm and the room
    // itself.
    CSocketControl::instance()->currentActivity();
    QTRY_VERIFY_WITH_TIMEOUT(!rooms->hasDrillRoom(), 10000);
    QVERIFY(!rooms->inDrillRoom());
    QVERIFY(rooms->getRoomRealmId().isEmpty());
    QVERIFY(script(QStringLiteral(R"(answer lecturer_status [{"success":true,"data":{}}])")));
}

void CDovivavMainWindowRoadTest::closeDrillRoomNamesItsRoom_data()
{
    QTest::addColumn<QString>("ownRoom"); // the group room the student is in; empty: none
    QTest::addColumn<QString>("event");
    QTest::addColumn<bool>("leaves");
    QTest::newRow("no realm, no room") << "" << R"([{}])" << false;
    QTest::newRow("an empty realm, no room") << "" << R"([{"roomRealm":""}])" << false;
    QTest::newRow("another room") << "g-1" << R"([{"roomRealm":"g-9"}])" << false;
    QTest::newRow("the own room") << "g-1" << R"([{"roomRealm":"g-1"}])" << true;
}

// Previously a "close_drill_room" without a room realm matched the empty realm of a student in
// no group room: "the teacher has closed the group room" and the lesson loaded again.
void CDovivavMainWindowRoadTest::closeDrillRoomNamesItsRoom()
{
    QFETCH(QString, ownRoom);
    QFETCH(QString, event);
    QFETCH(bool, leaves);
    CDovivavMainWindow* w = enter(QStringLiteral("STUDENT"), initAnswer(QStringLiteral("IN_LESSON"), QStringLiteral("LESSON_STARTED")));
    QVERIFY(w);
    QVERIFY(waitForRequest(QStringLiteral("off_chat_list")));
    QTest::qWait(300);
    CGroupRoomManager* rooms = CGroupRoomManager::instance();
    // Puts the student into a group room directly through the manager, without the events that
    // would normally lead there. For the rows with an empty ownRoom the manager stays as the entry
    // left it.
    if (!ownRoom.isEmpty()) {
        rooms->setRoomRealmId(ownRoom);
        rooms->setHasDrillRoom(true);
        rooms->setInDrillRoom(true);
    }
    // Remembers the toasts shown so far, so newToastTexts() reports only those that the event
    // brings.
    classroomtest::markToasts(w);
    QSignalSpy changed(w, &CDovivavMainWindow::sigDrillRoomSeatInfoChanged);
    mark();
    QVERIFY(script(QStringLiteral("emit close_drill_room ") + event));
    // The signal comes in each row, whether or not the room is the own one. It proves that the
    // event was handled, so the checks that nothing else happened are not simply made too early.
    QTRY_COMPARE_WITH_TIMEOUT(changed.size(), 1, 10000);
    if (leaves) {
        QVERIFY(waitForRequest(QStringLiteral("init_connect")));
        QVERIFY(classroomtest::newToastTexts(w).contains(QStringLiteral("The teacher has closed the group room")));
        QVERIFY(!rooms->hasDrillRoom());
        return;
    }
    QTest::qWait(300);
    QVERIFY2(!requestsSinceMark().contains(QStringLiteral("init_connect")), qPrintable(requestsSinceMark().join(',')));
    QVERIFY2(!classroomtest::newToastTexts(w).contains(QStringLiteral("The teacher has closed the group room")),
             qPrintable(classroomtest::newToastTexts(w).join('|')));
    // A close for another room must leave the own membership untouched: after "g-9" was closed,
    // the realm is still "g-1".
    QCOMPARE(rooms->getRoomRealmId(), ownRoom);
}

void CDovivavMainWindowRoadTest::currentStudyRoomAsTheServerHasIt_data()
{
    QTest::addColumn<QString>("room"); // "currStudyRoom" of the current-activity answer
    QTest::addColumn<bool>("running");
    QTest::addColumn<QString>("click"); // what the teacher's study-room button does then
    QTest::newRow("a closed room")
        << R"({"id":5,"status":"CLOSE","uiStatus":"UI_END","selfStudy":{"exist":true}})" << false << "setting";
    QTest::newRow("a closed room with an exam")
        << R"({"id":5,"status":"CLOSE","uiStatus":"UI_END","selfStudy":{"exist":true},"studyRoomExam":{"id":8,"exist":true}})"
        << false << "menu";
    QTest::newRow("a running room") << R"({"id":5,"status":"START","uiStatus":"UI_OPEN","selfStudy":{"exist":true}})" << true
                                    << "toast:Currently in self study room";
}

// Previously the study room named by the current-activity answer after every init-connect was
// taken as started and shown, closed or not: the teacher's study-room button only said "in a
// study room", and no task could be set in that lesson.
void CDovivavMainWindowRoadTest::currentStudyRoomAsTheServerHasIt()
{
    QFETCH(QString, room);
    QFETCH(bool, running);
    QFETCH(QString, click);
    CYqYavCore* core = CYqYavCore::instance();
    core->courseInfo.courseMark = 4; // a self-study lesson
    core->courseInfo.grindingScenario = 5;
    QVERIFY(script(QStringLiteral(R"(answer current_activity [{"success":true,"data":{"currStudyRoom":%1}}])").arg(room)));
    CDovivavMainWindow* w = enter(QStringLiteral("TEACHER"), initAnswer(QStringLiteral("IN_LESSON"), QStringLiteral("LESSON_STARTED")));
    QVERIFY(w);
    CStudyRoomManager* study = CStudyRoomManager::instance();
    // The study-room manager is shared by the whole process. Left filled, it would show this room
    // to the next case.
    const auto clearRoom = qScopeGuard([study] {
        study->closeStudyTaskSetting();
        study->clear();
    });
    QVERIFY(waitForRequest(QStringLiteral("studyroom_get_basic_info")));
    QTRY_COMPARE_WITH_TIMEOUT(study->getSelfStudyRoomId(), 5, 10000);
    QCOMPARE(study->isSelfStudyRoomStart(), running);
    QCOMPARE(study->isSelfStudyRoomClose(), !running);
    // The core's view and the manager's must agree, as both are asked about the study room.
    QCOMPARE(core->isInSelfStudyRoom(), running);
    QVERIFY(w->m_paletteWidget && w->m_paletteWidget->toolPanel());
    CToolPanel* tools = w->m_paletteWidget->toolPanel();
    // Brings the buttons up to date now and does not wait for the panel to do it, so the click
    // meets the state the answer led to.
    tools->onUpdateBtStatus();
    CTipsButton* button = tools->button(CToolPanel::StudyRoom);
    QVERIFY(button && button->isEnabled());
    classroomtest::markToasts(w);
    button->click();
    // Exactly one outcome is recorded. A toast is looked at last and replaces the others, so an
    // unexpected message beside an opened menu makes the comparison fail.
    QString got;
    if (study->isStudyTaskSettingShown())
        got = QStringLiteral("setting");
    else if (!study->studyMenuAnchor().isNull())
        got = QStringLiteral("menu");
    QStringList toasts = classroomtest::newToastTexts(w);
    toasts.removeAll(QStringLiteral("YQL课件为空")); // the lesson's empty courseware, told on its own time
    if (!toasts.isEmpty())
        got = QStringLiteral("toast:") + toasts.join(QLatin1Char(';'));
    QCOMPARE(got, click);
    if (study->studySettingMenu())
        study->studySettingMenu()->close();
}

void CDovivavMainWindowRoadTest::failedSelfStudyPaperPreparesAgain_data()
{
    QTest::addColumn<QString>("answer"); // the room's answer to the self-study paper
    QTest::addColumn<QString>("toast");
    QTest::newRow("refused") << R"([{"success":false,"desc":"no paper"}])" << "failed to lssue exam paper(no paper)";
    QTest::newRow("an invalid exam id") << R"([{"success":true,"data":{"examId":-1}}])" << "exam id is invalid";
}

// Previously a self-study paper that failed left the micro lecture counted as ready: the next
// start skipped it and began the room with the failed attempt's micro lesson. The next start
// prepares the micro lecture again.
void CDovivavMainWindowRoadTest::failedSelfStudyPaperPreparesAgain()
{
    QFETCH(QString, answer);
    QFETCH(QString, toast);
    CYqYavCore* core = CYqYavCore::instance();
    core->courseInfo.courseMark = 4; // a self-study lesson
    core->courseInfo.grindingScenario = 5;
    // The first step succeeds, so any repetition of it after the failure comes from the second
    // press and not from an error of its own.
    QVERIFY(script(QStringLiteral(R"(answer microlesson_ready [{"success":true,"data":{"microLessonId":31}}])")));
    QVERIFY(script(QStringLiteral("answer studyexam_std_ready ") + answer));
    CDovivavMainWindow* w = enter(QStringLiteral("TEACHER"), initAnswer(QStringLiteral("IN_LESSON"), QStringLiteral("LESSON_STARTED")));
    QVERIFY(w);
    QVERIFY(waitForRequest(QStringLiteral("off_chat_list")));
    // The class holder settled (its reset closes the teacher's panels) before the panel opens.
    QVERIFY(waitForRequest(QStringLiteral("current_whiteboard_data")));
    CStudyRoomManager* study = CStudyRoomManager::instance();
    // Takes back each choice made below in the shared manager, also when a check fails halfway.
    const auto clearRoom = qScopeGuard([study] {
        study->closeStudyTaskSetting();
        study->clear();
        study->microLectureChosen = false;
        study->examTaskChosen = false;
        study->updateStudyRoomExamPaperInfo(QString(), QString(), 0, -1);
    });
    // The teacher chose a micro lecture and a paper for the task, and presses start.
    MicroLecture lecture;
    lecture.joinCourseId = 5;
    lecture.joinCourseTitle = QStringLiteral("lecture 5");
    lecture.joinVideoUrl = QStringLiteral("v.mp4");
    lecture.joinVideoDuration = 60;
    lecture.joinDelete = true; // not deleted
    lecture.joinStatus = true;
    core->microLectures = {lecture};
    study->microLectureChosen = true;
    study->examTaskChosen = true;
    study->updateStudyRoomExamPaperInfo(QStringLiteral("Unit"), QStringLiteral("t-1"), 90, 12);
    study->setInSelfStudyRoomExam(true);
    // The panel gets the window's rectangle in screen coordinates, with the window as its owner.
    study->showStudyTaskSetting(QRect(w->mapToGlobal(QPoint(0, 0)), w->size()), w);
    CStudyTaskSetting* panel = study->studyTaskSetting();
    QVERIFY(panel);
    classroomtest::markToasts(w);
    mark();
    QTRY_VERIFY_WITH_TIMEOUT(panel->startButton()->isVisible() && panel->startButton()->isEnabled(), 10000);
    panel->startButton()->click();
    QVERIFY(waitForRequest(QStringLiteral("studyexam_std_ready"), 20000));
    // The courseware's own notices may come meanwhile.
    QTRY_VERIFY_WITH_TIMEOUT(classroomtest::newToastTexts(w).contains(toast), 10000);
    // One press prepares the micro lecture once. Together with the empty list after the next
    // mark() this makes the second request clearly the result of the second press.
    QCOMPARE(requestsSinceMark().count(QStringLiteral("microlesson_ready")), 1);
    // Pressed again: the micro lecture first, as the first time.
    mark();
    // The failed attempt has to release the button first. A click on a disabled button does
    // nothing, and the wait for the requests would then run out.
    QTRY_VERIFY_WITH_TIMEOUT(panel->startButton()->isEnabled(), 10000);
    panel->startButton()->click();
    QVERIFY(waitForRequest(QStringLiteral("studyexam_std_ready"), 20000));
    const QStringList sent = requestsSinceMark();
    QVERIFY2(sent.indexOf(QStringLiteral("microlesson_ready")) >= 0
                 && sent.indexOf(QStringLiteral("microlesson_ready")) < sent.indexOf(QStringLiteral("studyexam_std_ready")),
             qPrintable(sent.join(',')));
    // The paper failed again, so the room must not be started.
    QVERIFY(!sent.contains(QStringLiteral("studyroom_start")));
}

void CDovivavMainWindowRoadTest::detachOnlyOnSuccess_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("detached");
    QTest::newRow("success") << R"([{"success":true,"data":{}}])" << true;
    QTest::newRow("failure") << R"([{"success":false,"desc":"busy"}])" << false;
}

// Detaching a student waits for the room's word: the seat is freed on a successful answer and
// stays taken on a failed one. In both cases the seat itself remains in the list.
void CDovivavMainWindowRoadTest::detachOnlyOnSuccess()
{
    QFETCH(QString, answer);
    QFETCH(bool, detached);
    CDovivavMainWindow* w = enter(QStringLiteral("TEACHER"), initAnswer(QStringLiteral("IN_LESSON"), QStringLiteral("LESSON_STARTED")));
    QVERIFY(w);
    QVERIFY(waitForRequest(QStringLiteral("off_chat_list")));
    // The current activity's answer (no group room) has cleared the room's data.
    QTest::qWait(500);
    CGroupRoomManager* rooms = CGroupRoomManager::instance();
    DrillRoomSeatInfo seat;
    seat.seatName = QStringLiteral("1");
    seat.occupied = true;
    seat.userId = QStringLiteral("2002");
    rooms->setDrillRoomSeatInfoList({seat});
    QVERIFY(script(QStringLiteral("answer detach_drill_room_user ") + answer));
    mark();
    CSocketControl::instance()->detachDrillRoomUser(QStringLiteral("r-1"), {QStringLiteral("2002")});
    QVERIFY(waitForRequest(QStringLiteral("detach_drill_room_user")));
    // The server reports the request when it arrives, which is before the window has handled the
    // answer. The pause covers the way back, and in the failure row it gives a wrong change time
    // to show.
    QTest::qWait(500);
    QCOMPARE(rooms->drillRoomSeatList().size(), 1);
    QCOMPARE(rooms->drillRoomSeatList().first().occupied, !detached);
}

// ---- leave-the-class boxes -------------------------------------------------------------------

void CDovivavMainWindowRoadTest::leaveBoxesAreKeptOnce_data()
{
    QTest::addColumn<QString>("event");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("refreshLobby");
    QTest::addColumn<bool>("logout");
    // The event names the own user id but a different session, which is what marks it as a login
    // elsewhere.
    QTest::newRow("19 logged in elsewhere") << R"(emit user_kicked [{"userId":"1001","sessionId":"another"}])" << "你的账户已在别处登录，如非本人操作，请尽快修改密码"
                                            << "退出" << false << true;
    QTest::newRow("43 another teacher") << "emit authority_revoked [{}]" << "当前讲次已更换老师代课，请退出课堂" << "确定" << true
                                        << false;
}

// The room throws the user out. The class stops at once, with the reason KICKOUT, while the box
// stays until its button is pressed; a repeat of the event in between must not open a second box
// or send a second disconnect. The button then passes the row's lobby and logout values on through
// the signal.
void CDovivavMainWindowRoadTest::leaveBoxesAreKeptOnce()
{
    QFETCH(QString, event);
    QFETCH(QString, text);
    QFETCH(QString, button);
    QFETCH(bool, refreshLobby);
    QFETCH(bool, logout);
    CDovivavMainWindow* w = enter(QStringLiteral("STUDENT"), initAnswer(QStringLiteral("IN_LESSON"), QStringLiteral("LESSON_STARTED")));
    QVERIFY(w);
    QVERIFY(waitForRequest(QStringLiteral("off_chat_list")));
    mark();
    QVERIFY(script(event));
    QTRY_COMPARE_WITH_TIMEOUT(boxes(QStringLiteral("leaveClassMsgBox")).size(), 1, 10000);
    QVERIFY(waitForRequest(QStringLiteral("normal_disconnect")));
    QCOMPARE(quitReasons(), QStringList{"KICKOUT"});
    // A repeat is taken without effect while the box is up.
    QVERIFY(script(event));
    QTest::qWait(500);
    QCOMPARE(boxes(QStringLiteral("leaveClassMsgBox")).size(), 1);
    CYqMessageBox* box = boxes(QStringLiteral("leaveClassMsgBox")).first();
    // The window keeps a pointer to the box, and it still means the first one after the repeat.
    QCOMPARE(w->m_messageBox.data(), box);
    QVERIFY2(boxText(box).contains(text), qPrintable(boxText(box)));
    QCOMPARE(box->rightBt()->text(), button);
    // The first two characters of the row's name, such as "19", keep the picture's file name
    // short.
    shoot(box, qPrintable(QStringLiteral("box-") + QString(QTest::currentDataTag()).left(2)));
    // Leaving goes the whole way: the classroom's records are reset, once.
    QSignalSpy quits(w, &CDovivavBaseWindow::sigQuitClassroom);
    box->rightBt()->click();
    QCOMPARE(quits.size(), 1);
    QCOMPARE(quits.first().at(0).toBool(), false);
    QCOMPARE(quits.first().at(1).toBool(), refreshLobby);
    QCOMPARE(quits.first().at(2).toBool(), logout);
    // Pressing the button runs the complete way out: the quitting mark is set and the course
    // record is reset, so the lesson id reads 0 and no longer 77.
    QVERIFY(w->m_isQuitting);
    QCOMPARE(CYqYavCore::instance()->courseInfo.lessonId, 0);
}

// ---- team allocation -------------------------------------------------------------------------

void CDovivavMainWindowRoadTest::teamWindowsHoldTheRoad_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("held");
    QTest::newRow("team choice") << R"([{"success":true,"data":{"showGroupPanel":true,"openManualChooseGroup":true,"groupStudentCapacity":4}}])"
                                 << true;
    QTest::newRow("no team panel") << R"([{"success":true,"data":{"showGroupPanel":false,"groupStudentCapacity":5}}])" << false;
    QTest::newRow("a failed answer") << R"([{"success":false,"desc":"no"}])" << false;
}

// The answer to the group allocation decides whether the road goes straight on. With a team panel
// to show, init-connect must wait until the student enters from the team window; with no panel, or
// a failed answer, the road goes on by itself.
void CDovivavMainWindowRoadTest::teamWindowsHoldTheRoad()
{
    QFETCH(QString, answer);
    QFETCH(bool, held);
    QVERIFY(script(QStringLiteral("answer group_allocate_status ") + answer));
    CDovivavMainWindow* w = enter(QStringLiteral("STUDENT"), initAnswer(QStringLiteral("IN_LESSON"), QStringLiteral("LESSON_STARTED")), false);
    QVERIFY(w);
    QVERIFY(waitForRequest(QStringLiteral("group_allocate_status"), 15000));
    if (!held) {
        QVERIFY(waitForRequest(QStringLiteral("init_connect")));
        QVERIFY(!w->m_teamClassWidget);
        return;
    }
    QTRY_VERIFY_WITH_TIMEOUT(w->m_teamClassWidget, 10000);
    // The team window covers the whole classroom window, so nothing underneath can be used while
    // the road is held.
    QCOMPARE(w->m_teamClassWidget->geometry(), w->rect());
    QVERIFY(w->m_teamClassWidget->isVisible());
    QCOMPARE(CYqYavCore::instance()->groupStudentCapacity, 4);
    QCOMPARE(w->m_teamClassWidget->groupStudentCapacity(), 4);
    // Longer than it takes the other rows to go on by themselves, so a road that was not held
    // would show its init_connect here.
    QTest::qWait(800);
    QVERIFY(!requestsSinceMark().contains(QStringLiteral("init_connect")));
    shoot(w, "team-choice");
    // Entering from the window confirms the team and goes on with init-connect.
    emit w->m_teamClassWidget->sigEnterClassRoom();
    QVERIFY(waitForRequest(QStringLiteral("confirm_allocated_group")));
    QVERIFY(waitForRequest(QStringLiteral("init_connect")));
}

// One team round against the room: the status opens the choice, a click asks for a team and its
// answer moves the student there, a classmate's move arrives as an event, an unanswered choice
// ends in a toast, and closing the choice enters once.
void CDovivavMainWindowRoadTest::teamRoundThroughTheRoom()
{
    // Three teams with the sequence numbers 1, 2 and 3, which the list widget holds at the indexes
    // 0, 1 and 2. The own user begins in team A with one classmate, team B is empty and team C has
    // one student.
    const QString status = QStringLiteral(
        R"([{"success":true,"data":{"showGroupPanel":true,"openManualChooseGroup":true,"groupStudentCapacity":4,)"
        R"("time":1000,"standardStartTime":301000,"allocatedStudentGroups":[)"
        R"({"seq":1,"name":"A","students":[{"userId":"1001","name":"Me"},{"userId":"2001","name":"Two"}]},)"
        R"({"seq":2,"name":"B","students":[]},{"seq":3,"name":"C","students":[{"userId":"3001","name":"Three"}]}]}}])");
    QVERIFY(script(QStringLiteral("answer group_allocate_status ") + status));
    // The seat index in the answer counts from 1: the 2 given here is checked below as seat(1, 1),
    // the second place of team B.
    QVERIFY(script(QStringLiteral(R"(answer choose_allocated_group [{"success":true,"data":{"allocatedGroupSeatIndex":2}}])")));
    CDovivavMainWindow* w = enter(QStringLiteral("STUDENT"), initAnswer(QStringLiteral("IN_LESSON"), QStringLiteral("LESSON_NOT_START")), false);
    QVERIFY(w);
    QTRY_VERIFY_WITH_TIMEOUT(w->m_teamClassWidget && w->m_teamClassWidget->isVisible(), 15000);
    // Guarded, so it reads as null once the window has been deleted; the end of the test waits for
    // exactly that.
    QPointer<CTeamClassWidget> team = w->m_teamClassWidget.data();
    CTeamClassListWidget* list = team->listWidget();
    // Both indexes count from 0, the team by its place in the list and not by its sequence number.
    // An empty result means a free seat.
    const auto seat = [list](int teamIndex, int seatIndex) { return list->records().at(teamIndex).students.at(seatIndex).userId; };
    // The list keeps its cards in a pool, where hidden ones may still carry an old number. Only a
    // visible card with the wanted sequence number is the one a user could click.
    const auto card = [list](int groupSeq) -> CTeamClassListItem* {
        for (CTeamClassListItem* item : list->pooledItems())
            if (item->isVisible() && item->groupSeq() == groupSeq)
                return item;
        return nullptr;
    };
    QTRY_VERIFY(card(2));
    QTest::mouseClick(card(2), Qt::LeftButton);
    QVERIFY(waitForRequest(QStringLiteral("choose_allocated_group")));
    const QJsonObject asked = requestsNamed(QStringLiteral("choose_allocated_group")).first().value(QStringLiteral("args")).toArray().at(0).toObject();
    QCOMPARE(asked.value(QStringLiteral("allocatedGroupSeq")).toInt(), 2);
    QTRY_COMPARE_WITH_TIMEOUT(seat(1, 1), QStringLiteral("1001"), 10000);
    // The classmate moves up to the first place when the own user leaves team A, while the last of
    // the four places stays in the record as an empty one.
    QCOMPARE(seat(0, 0), QStringLiteral("2001"));
    QVERIFY(seat(0, 3).isEmpty());
    // A classmate's move, from the room.
    QVERIFY(script(QStringLiteral(R"(emit choose_allocated_group [{"userId":"3001","name":"Three","leaveGroupSeq":3,"allocatedGroupSeq":2,"allocatedGroupSeatIndex":1}])")));
    QTRY_COMPARE_WITH_TIMEOUT(seat(1, 0), QStringLiteral("3001"), 10000);
    QVERIFY(seat(2, 0).isEmpty());
    // A choice the room never answers ends in the failure's toast; the cards stay.
    QVERIFY(script(QStringLiteral("never choose_allocated_group")));
    QTRY_VERIFY(card(3));
    QTest::mouseClick(card(3), Qt::LeftButton);
    // Any toast with some text will do; the wording is not checked. The long wait that follows
    // covers the time until the unanswered request is given up.
    const auto toastShown = [w] {
        for (CToastMessage* toast : w->findChildren<CToastMessage*>())
            for (QLabel* label : toast->findChildren<QLabel*>())
                if (!label->text().isEmpty())
                    return true;
        return false;
    };
    QTRY_VERIFY_WITH_TIMEOUT(toastShown(), 30000);
    // The failed choice must change nothing: the own user is still in team B and team C is still
    // empty.
    QCOMPARE(seat(1, 1), QStringLiteral("1001"));
    QVERIFY(seat(2, 0).isEmpty());
    QVERIFY(!requestsSinceMark().contains(QStringLiteral("init_connect")));
    // The room closes the choice: the window goes, the student enters once.
    QVERIFY(script(QStringLiteral("emit close_manual_choose_group [{}]")));
    QVERIFY(waitForRequest(QStringLiteral("init_connect"), 15000));
    QTRY_VERIFY(!team);
    QVERIFY(waitForRequest(QStringLiteral("confirm_allocated_group")));
    // The same event again, after the window is gone. The counts below must remain at one
    // confirmation and one entry since enter() set the mark.
    QVERIFY(script(QStringLiteral("emit close_manual_choose_group [{}]")));
    QTest::qWait(1000);
    QCOMPARE(requestsNamed(QStringLiteral("confirm_allocated_group")).size(), 1);
    QCOMPARE(requestsNamed(QStringLiteral("init_connect")).size(), 1);
}

// One timer round against the room: the tool bar's timer opens the panel, its start, pause and
// continue reach the room by name with the seconds, the room's answers set the time and its
// "timer_complete" completes the panel.
void CDovivavMainWindowRoadTest::timerRoundThroughTheRoom()
{
    // The panel starts at 45 and is paused right away, so 40 can only come from the room. The 2 s
    // in the next answer let the countdown run out quickly.
    QVERIFY(script(QStringLiteral(R"(answer timer_pause [{"success":true,"data":{"remainTime":40}}])")));
    QVERIFY(script(QStringLiteral(R"(answer timer_continue [{"success":true,"data":{"remainTime":2}}])")));
    CDovivavMainWindow* w = enter(QStringLiteral("TEACHER"), initAnswer(QStringLiteral("IN_LESSON"), QStringLiteral("LESSON_STARTED")));
    QVERIFY(w);
    QVERIFY(w->m_paletteWidget);
    emit w->m_paletteWidget->sigUserTimer();
    QTRY_VERIFY(CTimerManager::instance()->timerWidget());
    CTimerWidget* timer = CTimerManager::instance()->timerWidget();
    QVERIFY(timer->isVisible());
    timer->setTime(45);
    // Finds the button by its object name and clicks it. The name has to exist, since the result
    // of findChild is used directly.
    const auto click = [timer](const char* name) { timer->findChild<QPushButton*>(QLatin1String(name))->click(); };
    // The seconds sent with the latest request of that name, or -1 when there was none or it
    // carried no such value, so a missing request cannot pass for a 0.
    const auto remainOf = [this](const QString& name) {
        const QList<QJsonObject> found = requestsNamed(name);
        return found.isEmpty() ? -1 : found.last().value(QStringLiteral("args")).toArray().at(0).toObject().value(QStringLiteral("remainTime")).toInt(-1);
    };
    click("start_button");
    QVERIFY(waitForRequest(QStringLiteral("timer_begin")));
    QCOMPARE(remainOf(QStringLiteral("timer_begin")), 45);
    click("pause_button");
    QVERIFY(waitForRequest(QStringLiteral("timer_pause")));
    QTRY_COMPARE_WITH_TIMEOUT(timer->time(), 40, 10000); // the room's remaining time
    QCOMPARE(timer->uiStyle(), int(CTimerWidget::Paused));
    click("continue_button");
    QVERIFY(waitForRequest(QStringLiteral("timer_continue")));
    QTRY_COMPARE_WITH_TIMEOUT(timer->time(), 0, 20000);
    // Reaching 0 does not finish the panel. It stays in its running style until the room sends
    // timer_complete.
    QCOMPARE(timer->uiStyle(), int(CTimerWidget::Running));
    QVERIFY(script(QStringLiteral("emit timer_complete [{}]")));
    QTRY_COMPARE_WITH_TIMEOUT(timer->uiStyle(), int(CTimerWidget::Completed), 10000);
    QCOMPARE(timer->soundsPlayed(), 1);
    shoot(w, "timer-completed");
    // The timer manager outlives the window, so the panel is closed here and not left to the next
    // case.
    CTimerManager::instance()->timerClose();
}

// ---- the lesson clock ------------------------------------------------------------------------

void CDovivavMainWindowRoadTest::lessonClockCountsWhatPassed()
{
    signInAs(QStringLiteral("STUDENT"));
    CDovivavMainWindow* w = make();
    w->m_lessonSeconds = 100;
    // Started by hand, since this test scripts no entry and only needs the clock.
    w->m_courseTimer.start();
    QTRY_COMPARE_WITH_TIMEOUT(w->m_lessonSeconds, 101, 3000);
    // The GUI thread is held for 3.5 s: the next tick shows the seconds that passed.
    QThread::msleep(3500);
    // At 101 the thread sleeps for 3.5 s, so the clock has to read at least 104 soon afterwards.
    // One step per tick would give 102 at first. The upper limit of 106 catches a gap that is
    // counted twice.
    QTRY_VERIFY_WITH_TIMEOUT(w->m_lessonSeconds >= 104, 3000);
    QVERIFY2(w->m_lessonSeconds <= 106, qPrintable(QString::number(w->m_lessonSeconds)));
    // A new start value counts on from itself.
    w->m_lessonSeconds = 10;
    // Overwriting the seconds must also move the base the clock counts from. If the old base were
    // kept, the next tick would jump back to a value above 100 and not go to 11.
    QTRY_COMPARE_WITH_TIMEOUT(w->m_lessonSeconds, 11, 3000);
    w->m_courseTimer.stop();
}

void CDovivavMainWindowRoadTest::lecturerAwayTipFromTheRoom_data()
{
    QTest::addColumn<QString>("role");
    QTest::addColumn<QString>("progress");
    QTest::addColumn<bool>("teacherOnline");
    QTest::addColumn<bool>("tutorOnline");
    QTest::addColumn<bool>("leaveTip");
    // In class the teacher's absence matters, also for a tutor, and the tutor's does not; before
    // class it is the tutor's that a student is told about. The teacher never gets the tip.
    QTest::newRow("a tutor in class, the teacher away") << "TUTOR" << "IN_LESSON" << false << true << true;
    QTest::newRow("a tutor in class, both away") << "TUTOR" << "IN_LESSON" << false << false << true;
    QTest::newRow("a student in class, the teacher away") << "STUDENT" << "IN_LESSON" << false << true << true;
    QTest::newRow("a student before class, the tutor away") << "STUDENT" << "PRE_LESSON" << true << false << true;
    QTest::newRow("a student in class, the teacher there") << "STUDENT" << "IN_LESSON" << true << false << false;
    QTest::newRow("the teacher himself") << "TEACHER" << "IN_LESSON" << false << false << false;
}

// Previously the tutor's presence, handled right after the teacher's in the lecturer status,
// removed the teacher-away tip of a tutor in class at once: the tutor never saw it.
void CDovivavMainWindowRoadTest::lecturerAwayTipFromTheRoom()
{
    QFETCH(QString, role);
    QFETCH(QString, progress);
    QFETCH(bool, teacherOnline);
    QFETCH(bool, tutorOnline);
    QFETCH(bool, leaveTip);
    // The two-argument form of arg() fills both places in one pass. The values go in as bare JSON
    // words, without quotes.
    QVERIFY(script(QStringLiteral(R"(answer lecturer_status [{"success":true,"data":{"teacherOnline":%1,"tutorOnline":%2}}])")
                       .arg(QLatin1String(teacherOnline ? "true" : "false"), QLatin1String(tutorOnline ? "true" : "false"))));
    CDovivavMainWindow* w = enter(role, initAnswer(progress, QStringLiteral("LESSON_STARTED")));
    QVERIFY(w);
    QVERIFY(waitForRequest(QStringLiteral("lecturer_status")));
    if (leaveTip) {
        QTRY_VERIFY_WITH_TIMEOUT(w->m_teacherLeaveWidget, 10000);
        QCOMPARE(w->m_teacherLeaveWidget->text(), QStringLiteral("老师暂时离开了教室～"));
        QTRY_VERIFY(w->m_teacherLeaveWidget->isVisible());
        classroomtest::shootScreen(w, qPrintable(QStringLiteral("lecturer-away-") + role.toLower() + QLatin1Char('-')
                                                 + progress.toLower()));
    } else {
        // The request has been seen, but its answer may still be on the way; the pause gives a tip
        // time to appear before its absence is checked.
        QTest::qWait(1000);
        QVERIFY(!w->m_teacherLeaveWidget);
    }
}

// ---- bad input -------------------------------------------------------------------------------

void CDovivavMainWindowRoadTest::badInputIsTaken_data()
{
    QTest::addColumn<QString>("role");
    QTest::newRow("student") << "STUDENT";
    QTest::newRow("teacher") << "TEACHER";
    QTest::newRow("tutor") << "TUTOR";
}

// Every code of the road's families, with failure and odd statuses, empty records, no records and
// texts that are no ids: each is taken, nothing crashes, nothing waits for ever; leaving comes last.
void CDovivavMainWindowRoadTest::badInputIsTaken()
{
    QFETCH(QString, role);
    signInAs(role);
    CDovivavMainWindow* w = make();
    QList<int> codes;
    for (int code = 2; code <= 43; ++code)
        codes << code;
    codes << 62 << 94 << 138;
    for (int code = 183; code <= 209; ++code)
        codes << code;
    for (int code = 235; code <= 246; ++code)
        codes << code;
    // These codes make the window leave. They are taken out of the ranges and put at the end,
    // because the other codes would otherwise reach a window that is already quitting and test
    // little.
    const QList<int> leaving{12, 33, 35};
    for (int code : leaving)
        codes.removeAll(code);
    codes << leaving;
    for (int code : qAsConst(codes)) {
        for (int status : {-1, 1, 0}) {
            for (const QString& text : {QString(), QStringLiteral("not-a-number"), QStringLiteral("1001")}) {
                // A record of the type that belongs to the code, newly made for each call, so one
                // call cannot pass on changes to the next. The second call covers an answer that
                // brings no record.
                w->onSignalResponse(SignalEventType(code), text, status, socketpayload::forCode(code, FreshRecord{}));
                w->onSignalResponse(SignalEventType(code), text, status, nullptr);
            }
        }
    }
    QTest::qWait(100);
    QVERIFY(w->m_isQuitting);
}

// ---- the controls of the lesson's phase ------------------------------------------------------

void CDovivavMainWindowRoadTest::controlsFollowThePhase_data()
{
    QTest::addColumn<QString>("role");
    QTest::addColumn<QString>("progress");
    QTest::addColumn<QString>("stage");
    // True when the courseware is shown; when false, the picture for a lesson that has not started
    // must be in its place. The other columns name the controls that the role gets in this phase.
    QTest::addColumn<bool>("courseware");
    QTest::addColumn<bool>("startButton");
    QTest::addColumn<bool>("posture");
    QTest::addColumn<bool>("palette");
    QTest::addColumn<bool>("tutorPanel");
    QTest::newRow("student before the start") << "STUDENT" << "IN_LESSON" << "LESSON_NOT_START" << false << false << false << false << false;
    QTest::newRow("student, any progress, before the start") << "STUDENT" << "AFTER_LESSON" << "LESSON_NOT_START" << false << false << false << false << false;
    QTest::newRow("student in class") << "STUDENT" << "IN_LESSON" << "LESSON_STARTED" << true << false << false << false << false;
    QTest::newRow("teacher holds the class, not started") << "TEACHER" << "IN_LESSON" << "LESSON_NOT_START" << true << true << true << true << false;
    QTest::newRow("teacher in class") << "TEACHER" << "IN_LESSON" << "LESSON_STARTED" << true << false << false << true << false;
    QTest::newRow("tutor before the lesson") << "TUTOR" << "PRE_LESSON" << "LESSON_NOT_START" << true << true << false << true << false;
    // The teacher has the class but has not started it: a tutor then waits like a student, without
    // courseware, and has the in-lesson panel at the bottom where the palette would be.
    QTest::newRow("tutor while the teacher has not started") << "TUTOR" << "IN_LESSON" << "LESSON_NOT_START" << false << false << false << false << true;
    QTest::newRow("tutor after the lesson") << "TUTOR" << "AFTER_LESSON" << "LESSON_STARTED" << true << false << false << true << false;
}

// Writes the phase straight into the course record and calls lessonStateChange(), which updates
// the controls before it returns. No room answer is needed, so the checks follow without waiting.
// Afterwards the phase moves to a started lesson and the controls that no longer fit must go.
void CDovivavMainWindowRoadTest::controlsFollowThePhase()
{
    QFETCH(QString, role);
    QFETCH(QString, progress);
    QFETCH(QString, stage);
    QFETCH(bool, courseware);
    QFETCH(bool, startButton);
    QFETCH(bool, posture);
    QFETCH(bool, palette);
    QFETCH(bool, tutorPanel);
    signInAs(role);
    CDovivavMainWindow* w = make();
    CourseInfo& course = CYqYavCore::instance()->courseInfo;
    course.progress = progress;
    course.realmStage = stage;
    w->lessonStateChange(false);
    QCOMPARE(w->m_coursewareWidget->isVisible(), courseware);
    // Exactly one of the two is visible in the board area. The pointer may be null where the
    // picture was never needed, which counts as not shown.
    QCOMPARE(bool(w->m_studentLessonNotStartWidget && w->m_studentLessonNotStartWidget->isVisible()), !courseware);
    QCOMPARE(bool(w->m_startLessonButton && w->m_startLessonButton->isVisible()), startButton);
    QCOMPARE(bool(w->m_postureRemindWidget && w->m_postureRemindWidget->isVisible()), posture);
    // The lecturers' bottom bar: the palette, or a tutor's in-lesson panel in its place.
    QCOMPARE(bool(w->m_paletteWidget && w->m_paletteWidget->isVisible()), palette);
    QCOMPARE(bool(w->m_tutorInLessonToolPanel && w->m_tutorInLessonToolPanel->isVisible()), tutorPanel);
    if (startButton) {
        const UiMetrics& metrics = CYqYavCore::instance()->uiMetrics;
        // Half of the button's 180 px is taken off the middle of the board. With a board at 200
        // that is 1000 wide, the button starts at 610. The centre is the board's, not the
        // window's.
        const int x = metrics.boardX + metrics.boardWidth / 2 - 90;
        QCOMPARE(w->m_startLessonButton->pos(), QPoint(x, w->height() - 130));
        QCOMPARE(w->m_startLessonButton->size(), QSize(180, 44));
    }
    if (!courseware) {
        // The picture keeps the proportions 1748 to 985 at the full width of the board, and 3496
        // is twice 1748, so the second term is half its height. For a board 1748 wide it is 985
        // high and begins 492 above the middle. The integer divisions must be done in this order
        // to match to the pixel.
        const UiMetrics& metrics = CYqYavCore::instance()->uiMetrics;
        const int width = metrics.boardWidth;
        QCOMPARE(w->m_studentLessonNotStartWidget->geometry(),
                 QRect(metrics.boardX, (w->height() - metrics.topBarHeight) / 2 - width * 985 / 3496, width, width * 985 / 1748));
    }
    // The phase moves on: what it no longer calls for goes.
    course.progress = QStringLiteral("IN_LESSON");
    course.realmStage = QStringLiteral("LESSON_STARTED");
    if (role != QLatin1String("STUDENT")) {
        shoot(w, qPrintable(QStringLiteral("phase-") + role.toLower() + QLatin1Char('-') + stage.toLower()));
        w->lessonStateChange(false);
        // The lecturers' controls are deleted or let go, so the pointers are null. The student's
        // picture further down is only hidden and its object stays.
        QVERIFY(!w->m_startLessonButton);
        QVERIFY(!w->m_postureRemindWidget);
    } else if (!courseware) {
        shoot(w, "phase-student-not-started");
        w->lessonStateChange(false);
        QVERIFY(!w->m_studentLessonNotStartWidget->isVisible());
        QVERIFY(w->m_coursewareWidget->isVisible());
    }
}

// Previously the header's buttons were only ever shown: a room server that restarted mid-lesson
// came back with the lesson before class, and 结束课程 and 切换到班主任 stayed beside 准备上课, and
// after a new prepare beside the 开始上课 prompt.
void CDovivavMainWindowRoadTest::headerFollowsTheRoomsPhaseBackwardsToo()
{
    // Reports 100 GiB free, so the prepare button leads straight to the prepare box on any machine
    // and not to the warning about disk space.
    CDovivavMainWindow::setRecordVolumeProbe([](const QString&) {
        CDovivavMainWindow::RecordVolume volume;
        volume.valid = true;
        volume.bytesAvailable = qint64(100) << 30;
        return volume;
    });
    // The room decides by these flags in its answer whether the two in-class buttons are shown.
    // The answers for the phases before the start leave them out.
    const QJsonObject inClass{{QStringLiteral("showFinishBtn"), true}, {QStringLiteral("showSwitchTutorBtn"), true}};
    const QString started = QStringLiteral("LESSON_STARTED");
    const QString notStarted = QStringLiteral("LESSON_NOT_START");
    const QStringList inClassButtons{QStringLiteral("结束课程"), QStringLiteral("切换到班主任")};
    CDovivavMainWindow* w = enter(QStringLiteral("TEACHER"),
                                  initAnswer(QStringLiteral("IN_LESSON"), started, QLatin1String(kAppId), inClass));
    QVERIFY(w);
    // Lists the texts of what is visible, in a fixed order. The start prompt is drawn in the
    // window and not in the header, so it is added under a name of its own.
    const auto header = [w] {
        QStringList shown;
        for (QPushButton* button : {w->m_btPrepareClass, w->m_btEndClass, w->m_btSwitchToTutor})
            if (button && button->isVisible())
                shown << button->text();
        if (w->m_startLessonButton && w->m_startLessonButton->isVisible())
            shown << QStringLiteral("开始上课");
        return shown;
    };
    QTRY_COMPARE_WITH_TIMEOUT(header(), inClassButtons, 10000);

    // The room server restarts; the lesson it has now is before class.
    QVERIFY(script(QStringLiteral("answer init_connect ") + initAnswer(QStringLiteral("PRE_LESSON"), notStarted)));
    mark();
    QVERIFY(script(QStringLiteral("down")));
    QVERIFY(script(QStringLiteral("up")));
    QVERIFY(waitForRequest(QStringLiteral("init_connect"), 30000));
    QTRY_COMPARE_WITH_TIMEOUT(header(), QStringList{QStringLiteral("准备上课")}, 10000);
    shoot(w, "header-after-room-restart");

    // A new prepare: the teacher holds the class, not started yet.
    QVERIFY(script(QStringLiteral("answer init_connect ") + initAnswer(QStringLiteral("IN_LESSON"), notStarted)));
    mark();
    // The box is opened within the click, so it can be looked up right afterwards. Confirming it
    // asks the room for the class, and the re-request that follows brings the answer scripted
    // above.
    w->m_btPrepareClass->click();
    CPrepareClassMsgBox* prepare = nullptr;
    for (QWidget* widget : QApplication::allWidgets())
        if (auto* box = qobject_cast<CPrepareClassMsgBox*>(widget); box && box->isVisible())
            prepare = box;
    QVERIFY(prepare);
    prepare->rightBt()->click();
    QVERIFY(waitForRequest(QStringLiteral("obtain_mastery")));
    QVERIFY(waitForRequest(QStringLiteral("init_connect")));
    QTRY_COMPARE_WITH_TIMEOUT(header(), QStringList{QStringLiteral("开始上课")}, 10000);
    shoot(w, "header-after-new-prepare");

    // And forward again: the started class shows its buttons.
    QVERIFY(script(QStringLiteral("answer init_connect ")
                   + initAnswer(QStringLiteral("IN_LESSON"), started, QLatin1String(kAppId), inClass)));
    // The event makes the window ask the room again, and the flags of the new answer bring the two
    // buttons back.
    QVERIFY(script(QStringLiteral("emit start_lesson [{}]")));
    QTRY_COMPARE_WITH_TIMEOUT(header(), inClassButtons, 10000);
}

// ---- the AI lesson's recording ---------------------------------------------------------------

void CDovivavMainWindowRoadTest::aiRecordingEndsWithTheLesson_data()
{
    QTest::addColumn<QString>("end");   // the room's line that ends the teacher's lesson
    QTest::addColumn<QString>("stage"); // the init answer after it, "" unchanged
    QTest::newRow("the room is closed") << "emit close_room [{}]" << "";
    QTest::newRow("the class goes to the tutors") << "emit switch_to_tutor [{}]" << "";
    QTest::newRow("another teacher takes the lesson") << "emit authority_revoked [{}]" << "";
    QTest::newRow("the room's state leaves the started lesson") << "emit switch_to_teacher [{}]" << "LESSON_NOT_START";
}

// Previously only a class that still counted as started stopped its recording: the lesson's end
// left it running until the program's exit.
void CDovivavMainWindowRoadTest::aiRecordingEndsWithTheLesson()
{
    QFETCH(QString, end);
    QFETCH(QString, stage);
    // Has to be set after init() has replaced the course record and before the window enters,
    // because the recording starts on the way in.
    CYqYavCore::instance()->courseInfo.aiLessonNeedUpload = true;
    CDovivavMainWindow* w = enter(QStringLiteral("TEACHER"), initAnswer(QStringLiteral("IN_LESSON"), QStringLiteral("LESSON_STARTED")));
    QVERIFY(w);
    // The frame tap on the engine control stands for the running recording in these tests: present
    // while it records, gone once it has stopped.
    QVERIFY(CYqAgoraControl::instance()->hasFrameTap());
    // Lets some frames be recorded, so the size check at the end has something to find.
    QTest::qWait(800);
    if (!stage.isEmpty())
        QVERIFY(script(QStringLiteral("answer init_connect ") + initAnswer(QStringLiteral("IN_LESSON"), stage)));
    QVERIFY(script(end));
    QTRY_VERIFY_WITH_TIMEOUT(!CYqAgoraControl::instance()->hasFrameTap(), 10000);
    // The lesson's file under the AI recordings, closed with what was recorded.
    QDirIterator files(YavClientGlobal::getLocalRecordDir(), {QStringLiteral("*.flv")}, QDir::Files, QDirIterator::Subdirectories);
    // Each row removes its file at the end, so the one found here belongs to this row. The folder
    // carries the lesson id 77 that init() set.
    QVERIFY(files.hasNext());
    const QString file = files.next();
    QVERIFY2(file.contains(QStringLiteral("/ai_record/77/")), qPrintable(file));
    QVERIFY(QFileInfo(file).size() > 0);
    QVERIFY(QFile::remove(file));
}

// Previously the new engine that an init-connect naming another application id starts ended the
// AI lesson's recording with the old one: the lesson's end then found nothing to stop, and the
// room was never asked for the recording's offset.
void CDovivavMainWindowRoadTest::aiRecordingOutlivesANewEngine()
{
    auto recordings = [] {
        QStringList files;
        QDirIterator found(YavClientGlobal::getLocalRecordDir(), {QStringLiteral("*.flv")}, QDir::Files,
                           QDirIterator::Subdirectories);
        while (found.hasNext())
            files << found.next();
        return files;
    };
    // Files that were there before are remembered and taken out of the result, so the count of one
    // is about this lesson alone.
    const QStringList earlier = recordings();
    CYqYavCore::instance()->courseInfo.aiLessonNeedUpload = true;
    CDovivavMainWindow* w = enter(QStringLiteral("TEACHER"), initAnswer(QStringLiteral("IN_LESSON"), QStringLiteral("LESSON_STARTED")));
    QVERIFY(w);
    QVERIFY(CYqAgoraControl::instance()->hasFrameTap());
    // The entry sends this request once. It has to be seen before the next mark(), or it could be
    // mistaken for one caused by the new engine.
    QVERIFY(waitForRequest(QStringLiteral("resume_live_record")));
    QVERIFY(script(QStringLiteral("answer init_connect ")
                   + initAnswer(QStringLiteral("IN_LESSON"), QStringLiteral("LESSON_STARTED"), QLatin1String(kOtherAppId))));
    mark();
    w->requestInitConnect(true);
    QTRY_VERIFY_WITH_TIMEOUT(RtcStandIn::calls().contains(QStringLiteral("initialize(%1)").arg(QLatin1String(kOtherAppId))),
                             10000);
    QTRY_VERIFY_WITH_TIMEOUT(CYqAgoraControl::instance()->isInChannel(), 10000);
    QVERIFY(CYqAgoraControl::instance()->hasFrameTap());
    // The tap being set does not prove that pictures arrive. Ten more captured frames after the
    // change show that the new engine is delivering.
    const long frames = RtcStandIn::capturedFrames();
    QTRY_VERIFY_WITH_TIMEOUT(RtcStandIn::capturedFrames() - frames >= 10, 10000);
    // No new request since the mark means the recording was not ended and started again by the
    // change. The request appears only after the room has been closed.
    QCOMPARE(requestsNamed(QStringLiteral("resume_live_record")).size(), 0);
    QVERIFY(script(QStringLiteral("emit close_room [{}]")));
    QTRY_VERIFY_WITH_TIMEOUT(!CYqAgoraControl::instance()->hasFrameTap(), 10000);
    // The stop asks the room for the offset of the recording it ended.
    QVERIFY(waitForRequest(QStringLiteral("resume_live_record")));
    // One file for the lesson, before and after the new engine.
    QStringList files = recordings();
    for (const QString& file : earlier)
        files.removeAll(file);
    QCOMPARE(files.size(), 1);
    QVERIFY2(files.first().contains(QStringLiteral("/ai_record/77/")), qPrintable(files.first()));
    QVERIFY(QFileInfo(files.first()).size() > 0);
    QVERIFY(QFile::remove(files.first()));
}

// The teacher's start of the lesson opens the palette's first-use guide over the window when the
// room reports the lesson started: once, and only while the guide is still to be shown.
void CDovivavMainWindowRoadTest::guideAtTheLessonStart_data()
{
    QTest::addColumn<bool>("toShow");
    QTest::newRow("guide still to be shown") << true;
    QTest::newRow("guide seen before") << false;
}

// The guide depends on two things: the teacher's click on the start button, and the room's report
// that the lesson has started. The test performs them one by one and checks that the click alone
// opens nothing, that the report does, and that a repeated report adds no second guide.
void CDovivavMainWindowRoadTest::guideAtTheLessonStart()
{
    QFETCH(bool, toShow);
    signInAs(QStringLiteral("TEACHER"));
    CYqYavCore* core = CYqYavCore::instance();
    CDovivavMainWindow* w = make();
    CourseInfo& course = core->courseInfo;
    course.progress = QStringLiteral("IN_LESSON");
    course.realmStage = QStringLiteral("LESSON_NOT_START");
    w->lessonStateChange(false);
    QVERIFY(w->m_startLessonButton && w->m_startLessonButton->isVisible());
    QVERIFY(w->findChildren<CGuidePageWidget*>().isEmpty());
    // Set after the window was made and before the click, so the row's value is the one in force
    // when the lesson starts.
    core->setShowGuidePage(toShow);
    w->m_startLessonButton->click();
    QVERIFY(w->findChildren<CGuidePageWidget*>().isEmpty());
    course.realmStage = QStringLiteral("LESSON_STARTED");
    w->lessonStateChange(false);
    QCOMPARE(w->findChildren<CGuidePageWidget*>().size(), toShow ? 1 : 0);
    // A later report of the same stage opens no second one.
    w->lessonStateChange(false);
    const QList<CGuidePageWidget*> guides = w->findChildren<CGuidePageWidget*>();
    QCOMPARE(guides.size(), toShow ? 1 : 0);
    if (toShow) {
        QVERIFY(guides.first()->isVisible());
        QCOMPARE(guides.first()->currentStep(), 0);
        shoot(w, "lesson-start-guide");
    }
    // The setting belongs to the core and would otherwise let a guide cover the window in a later
    // case.
    core->setShowGuidePage(false);
}

// A student has no palette: the courseware page's player request naming a page opens only on the
// page the room's current-whiteboard answer says is shown.
void CDovivavMainWindowRoadTest::studentPlayerOnTheRoomsPage_data()
{
    QTest::addColumn<int>("pageNo");
    QTest::addColumn<bool>("opened");
    // The page in the player's request counts from 0, while the hook checked in the test counts
    // from 1: the room's page 1 is reported there as 2.
    QTest::newRow("the page shown") << 1 << true;
    QTest::newRow("another page") << 0 << false;
}

// Takes the courseware from the backend and the current page from the room, then sends the two
// messages the courseware page would send: first for its course, then for the player. A request
// for the shown page opens the player with its address; one for another page opens nothing.
void CDovivavMainWindowRoadTest::studentPlayerOnTheRoomsPage()
{
    QFETCH(int, pageNo);
    QFETCH(bool, opened);
    CDovivavMainWindow::installAsClassroomWindow();
    // Catches the players that would be opened and keeps their addresses, so the result can be
    // compared without playing anything.
    classroomtest::ForcedPlayerOpens opens;
    CoursewareState& state = CYqYavCore::instance()->coursewareState;
    // A copy of the shared state, put back by the guard below. The loaded courseware list would
    // otherwise still be there in the next case.
    const CoursewareState before = state;
    const QString courses = QStringLiteral("/yav-api/yv-lec/preClass/courseLesson/selectLessonBeforeLive");
    const auto restore = qScopeGuard([&] {
        state = before;
        m_room.http.setReply(courses, YqTestHttpServer::Reply::envelope("0", "", "null"));
        if (!script(QStringLiteral(R"(answer current_whiteboard_data [{"success":true,"data":{}}])")))
            qWarning() << "the room server took no script";
    });
    // The lesson's courseware from the backend, its page from the room.
    m_room.http.setReply(courses, YqTestHttpServer::Reply::envelope(
                                      "0", "", R"({"coursewareYqls":[{"stuCoursewareId":41,"name":"yql","content":"yql-41"}]})"));
    // Sets "41" as the loaded courseware, the id the backend's reply uses, and its page to 1. If
    // the two ids differed, the page would belong to a courseware the window does not have.
    QVERIFY(script(QStringLiteral(
        R"(answer current_whiteboard_data [{"success":true,"data":{"currentLoad":"41","sliderCurrentPage":{"41":1}}}])")));
    CDovivavMainWindow* w = enter(QStringLiteral("STUDENT"), initAnswer(QStringLiteral("IN_LESSON"), QStringLiteral("LESSON_STARTED")));
    QVERIFY(w);
    // Confirms the premise: without a palette the page number cannot come from there and has to
    // come from the room's answer.
    QVERIFY(!w->m_paletteWidget);
    QTRY_VERIFY_WITH_TIMEOUT(!m_room.http.requests(courses).isEmpty(), 10000);
    QTRY_COMPARE_WITH_TIMEOUT(state.yqlCoursewares.size(), 1, 10000);
    CYqYavWebView* page = w->m_coursewareWidget->webView();
    // The courseware page asks for its course, then for its player, as its bridge delivers them.
    emit page->sigReceivedWebViewMessage(QStringLiteral("sendMessageToQt"), QStringLiteral("getDefaultCourse"), QString());
    QVERIFY(waitForRequest(QStringLiteral("current_whiteboard_data")));
    // The answer must have been handled before the player is asked for, since the decision is made
    // at that moment against the page known then.
    QTRY_COMPARE_WITH_TIMEOUT(UifeaturesHooks::instance().currentCoursewarePage(), 2, 10000);
    const QJsonObject player{{QStringLiteral("type"), QStringLiteral("video")},
                             {QStringLiteral("mediaUrl"), QStringLiteral("https://v.example/1.mp4")},
                             {QStringLiteral("pageNo"), pageNo}};
    emit page->sigReceivedWebViewMessage(QStringLiteral("sendMessageToQt"), QStringLiteral("openPlayer"),
                                         QString::fromUtf8(QJsonDocument(player).toJson(QJsonDocument::Compact)));
    QCOMPARE(opens.urls(), opened ? QStringList{QStringLiteral("https://v.example/1.mp4")} : QStringList());
}

// The test class is declared in this source file, so the moc output for its Q_OBJECT has to be
// included at the end, after the class is complete.
YQ_WEBENGINE_TEST_MAIN(CDovivavMainWindowRoadTest)
#include "tst_road.moc"

