// The classroom window's media side against the stand-in engine, the scripted socket.io 2.5.1
// room server and the local HTTP test server: frames and volumes to the seats and the PK view,
// the online state, the engine's states and statistics to the tracker and the device report,
// the step-up requests and the placement of seats on the table and the wall, the stage, voice
// and media-control events, the class holder's stream, the lecturers' presence tips, the
// hand-over to the tutors and the live push with its warnings.
#include "CBriefCoveredMsgWidget.h"
#include "CCameraHoverToolArrowWidget.h"
#include "CCameraDisplayWidget.h"
#include "CCoursewareWidget.h"
#include "CDovivavMainWindow.h"
#include "CFormSwitchToTutor.h"
#include "CGroupRoomManager.h"
#include "CHandsupToolWidget.h"
#include "CMemoryCredentialStore.h"
#include "CMessageTip.h"
#include "CNetworkDetection.h"
#include "CObsPushControl.h"
#include "CObsServerWorker.h"
#include "CPingManage.h"
#include "CRealTimeVoiceWidget.h"
#include "CSelfStudyRoomSocket.h"
#include "CSocketControl.h"
#include "CStudentListWidget.h"
#include "CStudyRoomManager.h"
#include "CTeacherLeaveTipsWidget.h"
#include "CTimerManager.h"
#include "CToastMessage.h"
#include "CVideoPKManager.h"
#include "CYqAgoraControl.h"
#include "CYqMessageBox.h"
#include "CYqNetworkRequest.h"
#include "CYqYavCore.h"
#include "FormHandsUpList.h"
#include "ClassroomMediaSeams.h"
#include "AudioMixDelegate.h"
#include "loopback/YqLoopbackMachine.h"
#include "ClassroomRoomScript.h"
#include "ClassroomTestSupport.h"
#include "PingUtility.h"
#include "RoomRequestRecords.h"
#include "RtcStandIn.h"
#include "SocketEventRecords.h"
#include "SocketPayloadTable.h"
#include "SocketRecords.h"
#include "StudentStageActions.h"
#include "TrackerWire.h"
#include "YqMacBridget.h"
#include "Uifeatures.h"
#include "YqTrackAgent.h"
#include "httpserver/YqTestHttpServer.h"
#include "logcapture/YqLogCapture.h"
#include "sio_peer.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScopeGuard>
#include <QUuid>
#include <QScreen>
#include <QScrollArea>
#include <QSignalSpy>
#include <QtTest>

#include <atomic>
#include <chrono>
#include <limits>
#include <thread>
#include <unistd.h>

using classroomtest::QuietDetection;
using classroomtest::shootScreen;

namespace {

const char kAppId[] = "0123456789abcdef0123456789abcdef";
const char kTeacher[] = "7001";
const char kDevicePath[] = "/yav-api/yav-device/device/pushDeviceInfo";

// Builds the student record that placement lists are made of. The kind decides the derived flag:
// "table" and "wall" set onTableOrWall, while the empty kind rosterOf passes leaves it false, so
// such a record starts off the stage. x and y are pixels in the window; the four ratios are
// fractions of the courseware area, and left at zero they mean that no box is given. The online
// flag is not set here, so a case that needs an online student sets it on the record itself.
YqUserInfo staged(const QString& id, const QString& kind, int x = 0, int y = 0, float left = 0, float top = 0,
                  float width = 0, float height = 0)
{
    YqUserInfo user;
    user.userId = id;
    user.name = QStringLiteral("学生") + id;
    user.role = QStringLiteral("STUDENT");
    user.positionKind = kind;
    user.onTableOrWall = kind == QLatin1String("table") || kind == QLatin1String("wall");
    user.positionX = x;
    user.positionY = y;
    user.scaleLeft = left;
    user.scaleTop = top;
    user.scaleWidth = width;
    user.scaleHeight = height;
    return user;
}

// Keeps the order of the ids, and the cases rely on that: the seats are later compared, as a list,
// with the same ids.
QList<YqUserInfo> tableOf(const QStringList& ids)
{
    QList<YqUserInfo> users;
    for (const QString& id : ids)
        users << staged(id, QStringLiteral("table"));
    return users;
}

// Writes the login and lesson state that the window is then made with. loginInfo.role knows just
// two values, so a tutor is stored there as TEACHER and is told apart by selfInfo.role alone. The
// own id follows the role: 7001 for the teacher, 7100 for a tutor, 123 for a student. 123 is also
// the uid that ensureInChannel joins with, which makes frames of uid 123 the student's own
// preview.
void setLesson(const QString& role, const QString& progress, const QString& stage)
{
    CYqYavCore* core = CYqYavCore::instance();
    core->loginInfo.role = role == QLatin1String("STUDENT") ? QStringLiteral("STUDENT") : QStringLiteral("TEACHER");
    core->loginInfo.selfInfo.role = role;
    core->loginInfo.selfInfo.userId = role == QLatin1String("TEACHER") ? QString::fromLatin1(kTeacher)
                                      : role == QLatin1String("TUTOR") ? QStringLiteral("7100")
                                                                       : QStringLiteral("123");
    core->loginInfo.selfInfo.name = role.toLower();
    core->courseInfo.progress = progress;
    core->courseInfo.realmStage = stage;
}

// Gives the seats' user ids in seat order, so that one comparison checks both who is seated and in
// what order.
QStringList idsOf(const QList<CCameraDisplayWidget*>& seats)
{
    QStringList ids;
    for (CCameraDisplayWidget* seat : seats)
        ids << seat->userId();
    return ids;
}

// Makes a roster with one group of online, unplaced students. The widget is a child of the window
// and goes with it. The caller still has to store it in m_studentListWidget, because nothing here
// connects it to the window's own pointer.
CStudentListWidget* rosterOf(CDovivavMainWindow* w, const QStringList& ids)
{
    auto* roster = new CStudentListWidget(300, 400, w);
    StudentGroup group;
    for (const QString& id : ids) {
        group.students << new YqUserInfo(staged(id, QString()));
        group.students.last()->online = true;
    }
    roster->addAllStudentGroup(QList<StudentGroup>{group}); // the roster owns the records now
    return roster;
}


} // namespace

// Each case makes one window through make(), feeds it room events, engine signals or direct calls,
// and then reads the seats, the requests that reached the room server, the tracker batches or the
// log. The socket, the engine and the HTTP server live for the whole run, and so do the
// singletons, so init() puts their state back and moves the marks that separate a case's traffic
// from what came before. Data-driven cases keep their rows in the method with the _data ending,
// which QtTest runs first.
class CDovivavMediaTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void framesGoToTheirSeatsAndThePkView_data();
    void framesGoToTheirSeatsAndThePkView();
    void aStalledWindowShowsOnlyTheNewestFrame_data();
    void aStalledWindowShowsOnlyTheNewestFrame();
    void volumesGoToTheirSeats_data();
    void volumesGoToTheirSeats();
    void previewThrottleIsReset();
    void pingReportsInAChannelChangeNothing();
    void engineStatisticsReachTheTracker_data();
    void engineStatisticsReachTheTracker();
    void engineStatesBecomeEventsAndDeviceStates_data();
    void engineStatesBecomeEventsAndDeviceStates();
    void networkLevelsTellTheLecturer_data();
    void networkLevelsTellTheLecturer();

    void stepUpRequests_data();
    void stepUpRequests();
    void seventhSingleStepUpFirstStepsDownTheHead();
    void wallStepUpNeedsACoursewareArea();
    void placementMediaRequests_data();
    void placementMediaRequests();
    void aLargeClassIsSeatedInSlices_data();
    void aLargeClassIsSeatedInSlices();
    void aStageEventDuringAPlacementKeepsTheOthers_data();
    void aStageEventDuringAPlacementKeepsTheOthers();
    void wallSeatsTakeTheirPlace_data();
    void wallSeatsTakeTheirPlace();
    void tableRowIsCentred_data();
    void tableRowIsCentred();
    void aLargeGroupUpFillsTheRow_data();
    void aLargeGroupUpFillsTheRow();
    void seatingRepaintsOnlyWhatChanged_data();
    void seatingRepaintsOnlyWhatChanged();
    void seatStatusFollowsItsPlace();
    void bulkActionsOfTheHolder();

    void stageAnswersAskForTheWall_data();
    void stageAnswersAskForTheWall();
    void wallUsersAnswerRebuildsTheSeats_data();
    void wallUsersAnswerRebuildsTheSeats();
    void stepDownsAndMovesApplyToTheSeats();
    void mediaControlReachesTheSeats_data();
    void mediaControlReachesTheSeats();
    void voiceEventsOpenAndCloseTheVoicePanel();
    void pkSeatsFollowTheMembers_data();
    void pkSeatsFollowTheMembers();
    void deviceStatesReachRosterAndSeat();
    void mediaEventsGoToThePlayers();
    void chatFailuresAreTold();

    void holderStream_data();
    void holderStream();
    void holderReopensItsMedia_data();
    void holderReopensItsMedia();
    void lecturersAreRecordedOnce();
    void presenceTips_data();
    void presenceTips();
    void handOverToTheTutors_data();
    void handOverToTheTutors();

    void pushStartsOnlyWhenAllowed_data();
    void pushStartsOnlyWhenAllowed();
    void pingsChooseThePushHost_data();
    void pingsChooseThePushHost();
    void repeatedPushFailuresShowOneWarning();
    void microphoneChangeRestartsThePush();
    void theLessonsEndGivesTheOutputBack_data();
    void theLessonsEndGivesTheOutputBack();

    void screenshots();

private:
    // A shown teacher's window with the courseware at the board's place, or null.
    CDovivavMainWindow* shownTeacherWithBoard();
    // Makes the window for the role, shows it and puts courseware at the board's place. Returns
    // null when the window is not exposed in time, so a caller checks the result before using it.
    CDovivavMainWindow* shownWithBoard(const QString& role);
    // The holder steps group `group` up; the room answers with `ids` on the table.
    bool groupUp(CDovivavMainWindow* w, const QStringList& ids, int group);
    // The defaults describe a lesson that is going on, the state most cases start from; a case
    // about the phases before or after it passes its own progress and stage.
    CDovivavMainWindow* make(const QString& role, const QString& progress = QStringLiteral("IN_LESSON"),
                             const QString& stage = QStringLiteral("LESSON_STARTED"));
    // The default rectangle is chosen for easy ratios: with left 100, top 200, width 800 and
    // height 450, a seat at x 300 lies at 200 / 800 = 0.25 of the width.
    void giveCourseware(CDovivavMainWindow* w, const QRect& geometry = QRect(100, 200, 800, 450));
    void giveLecturerSeat(CDovivavMainWindow* w);
    void ensureInChannel();
    bool script(const QString& line);
    // The room requests sent since the test began, up to a fence request sent now.
    QList<QJsonObject> requestsSoFar(const QString& name = QString());
    // Looks once at what has arrived and sends nothing itself, unlike requestsSoFar, so it can be
    // polled while the window is still waiting for an answer.
    bool reportedSince(const QString& name);
    // The students' media requests sent so far, as "name:id,id".
    QStringList mediaRequestsSoFar();
    // Takes the events out: a second call returns just those tracked after the first. A case
    // therefore calls it once before its action to throw away what the window's start has sent.
    QList<TrackerWire::Event> trackedSoFar();
    // Requests carry their payload as the first element of "args". With no such element, or one
    // that is not an object, the result is an empty object, so a comparison fails instead of the
    // program.
    QJsonObject firstArg(const QJsonObject& request) const { return request.value(QStringLiteral("args")).toArray().at(0).toObject(); }

    sio_peers::NodePeer m_server;
    CMemoryCredentialStore m_credentials;
    YqTestHttpServer m_http;
    QuietDetection m_detection;
    // A guarded pointer, because a case may delete its window early to make a second one. It then
    // reads null and cleanup() deletes nothing twice.
    QPointer<CDovivavMainWindow> m_window;
    // The courseware made by giveCourseware, owned by the window through its parent. It is a plain
    // pointer, so cleanup() clears it once the window is gone.
    CCoursewareWidget* m_courseware = nullptr;
    // Index into the server's reports where the current case begins. It moves just where a case or
    // init() sets it; reading requests leaves it alone, so two reads in a row return the earlier
    // requests again.
    size_t m_mark = 0;
    // Counts up over the whole run and is not reset per case, so each fence id is new and a wait
    // cannot be met by the fence of an earlier call.
    int m_fences = 0;
    // Number of tracker requests already read, an index into the HTTP server's list for that path.
    // Whoever clears that list has to set this back to 0 as well, as init() does.
    int m_trackerBatches = 0;
};

// Brings up the servers first, then the configuration that points at them, and the socket and
// engine last. The connection reads the addresses set here, so connectServer() comes after them. A
// failed check ends the set-up and QtTest then skips the cases.
void CDovivavMediaTest::initTestCase()
{
    sio_peers::logOtherThreadsToStandardError();
    QString why;
    QVERIFY2(sio_peers::harnessReady(&why), qPrintable(why));
    QVERIFY(m_server.start(QStringLiteral(YQ_SCRIPTED_ROOM_SERVER), {}));
    YqMacBridget::setCredentialStore(&m_credentials);
    QVERIFY(m_http.start());
    // Any path without a reply of its own gets a plain success envelope. The tracker path is set
    // separately because it answers with an empty JSON object.
    m_http.setDefaultReply(YqTestHttpServer::Reply::envelope("0", "", "null"));
    m_http.setReply(QStringLiteral("/tracker/recordBatch"), YqTestHttpServer::Reply::json("{}"));
    // Parented to the test object, so it lives until the test object is destroyed at the end of
    // main().
    new CYqNetworkRequest(this);
    CYqYavCore* core = CYqYavCore::instance();
    core->initAppTheme();
    // Fixes the layout to a 1366 x 768 screen at scale 1.0. The expected places in the cases
    // depend on it: the wall's lower edge, for instance, is worked out from the height 768.
    core->initUIMess(QRect(0, 0, 1366, 768), 768, 1.0);
    core->appConfig.networkUrl.socketio_url = QString::fromStdString(m_server.url());
    core->appConfig.networkUrl.yav_api_url = m_http.url(QStringLiteral("/yav-api"));
    core->courseInfo.lessonId = 7;
    core->loginInfo.accessToken = QStringLiteral("room-token");
    core->loginInfo.deviceId = QStringLiteral("dev");
    setLesson(QStringLiteral("TEACHER"), QStringLiteral("IN_LESSON"), QStringLiteral("LESSON_STARTED"));
    // The tracker sends to the local server.
    TrackerWire::startAgent(m_http.url(QStringLiteral("/tracker/recordBatch")));
    // Set before the first window is made, so that the cases decide when a window is told that the
    // network went on or off, through goOnline() and goOffline().
    CDovivavMainWindow::setNetworkDetection(&m_detection);
    CSocketControl::instance()->connectServer();
    // The cases send requests at once, beginning with the fence in init(), so the run does not go
    // on until the socket is open.
    QTRY_VERIFY_WITH_TIMEOUT(CSocketControl::instance()->isSocketOpened(), 15000);
    QVERIFY(CYqAgoraControl::instance()->initAgoraSDK(QLatin1String(kAppId), true));
}

// The clients go before the server: the channel is left, the socket quit and the tracker stopped
// while their other ends still answer, and the room server is stopped last.
void CDovivavMediaTest::cleanupTestCase()
{
    CYqAgoraControl::instance()->leaveChannel();
    CSocketControl::instance()->quit(11);
    YqTrackAgent::instance()->stop();
    m_server.stop();
}

// Puts back the state that outlives a window: the lesson record, the switches of the app
// configuration, the PK and group-room managers and the media seams. Several seams are set to
// lambdas that refer to a case's local variables, so the fresh ClassroomMediaSeams here also ends
// their use before the next window exists.
void CDovivavMediaTest::init()
{
    CYqYavCore* core = CYqYavCore::instance();
    core->courseInfo.teacherInfo = YqUserInfo();
    core->courseInfo.tutorInfo = YqUserInfo();
    core->courseInfo.playType = 0;
    core->courseInfo.flexibleRoom = false;
    core->courseInfo.selfDeviceState = DeviceState();
    core->courseInfo.onWallStudentIds.clear();
    core->courseInfo.tableStudentIds.clear();
    core->courseInfo.aiLessonNeedUpload = false;
    core->courseInfo.lessonId = 7;
    core->appConfig.recordPlayout = true;
    core->appConfig.serverAppConfig.openAiPlayerMacV2 = true;
    CVideoPKManager::instance()->clear();
    CGroupRoomManager::instance()->clearDrillRoomData();
    ClassroomMediaSeams::instance() = ClassroomMediaSeams();
    m_mark = m_server.reports().size();
    // The window counts as online without reaching for the room itself.
    m_detection.goOffline();
    // Called for its fence, not for its result. Once the fence has arrived, whatever an earlier
    // case sent before it has arrived too, so the mark set below lies behind all of it.
    requestsSoFar();
    // Drains the tracker in the same way. The clearing of the HTTP requests and the reset of
    // m_trackerBatches must follow together: with an old count and an emptied list, the first
    // batches of the new case would be passed over.
    trackedSoFar();
    m_http.clearRequests();
    m_trackerBatches = 0;
    // Set a second time because the fence just sent is itself a report, as are the late requests
    // it waited for.
    m_mark = m_server.reports().size();
}

// Deleting the window first takes its seats and the courseware with it. The socket and the server
// go on, so the room is entered afresh and the two answers most cases change are put back; an old
// wall_users list would otherwise seat students in the next case's window.
void CDovivavMediaTest::cleanup()
{
    delete m_window.data();
    m_courseware = nullptr;
    QVERIFY(classroomtest::reenterRoom(50));
    // Message boxes are looked for among the top-level widgets, because a box that is a window of
    // its own can be open here, and one left over would be counted or found by the next case.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (qobject_cast<CYqMessageBox*>(widget))
            delete widget;
    }
    // Scripted answers stay until changed: back to the server's plain success.
    for (const char* name : {"on_table", "wall_users#1.15.0"})
        QVERIFY(script(QStringLiteral("answer %1 [{\"success\":true,\"data\":{}}]").arg(QLatin1String(name))));
    // Gives the event loop a short turn, so that work queued by the deletions and the new room
    // entry runs here and not in the next case.
    QTest::qWait(20);
}

// The lesson state goes in before the constructor runs, so the window starts in the role and phase
// the case asks for. m_networkOnline is then set by hand, since init() has put the detection
// offline. The window is not shown; a case that needs visibility or real geometry shows it itself.
CDovivavMainWindow* CDovivavMediaTest::make(const QString& role, const QString& progress, const QString& stage)
{
    setLesson(role, progress, stage);
    m_window = new CDovivavMainWindow();
    m_window->m_networkOnline = true;
    return m_window;
}

// Replaces the window's courseware pointer with a plain widget of a known size, from which ratios
// and seat places can be worked out by hand. A courseware widget the window had before is not
// deleted, just no longer pointed to.
void CDovivavMediaTest::giveCourseware(CDovivavMainWindow* w, const QRect& geometry)
{
    m_courseware = new CCoursewareWidget(geometry.width(), geometry.height(), false, w);
    m_courseware->move(geometry.topLeft());
    m_courseware->show();
    w->m_coursewareWidget = m_courseware;
}

// Writes the teacher's record into courseInfo first, because the seat is built from that same
// record. The seat is set at the top of the side panel, away from the table row and the wall.
void CDovivavMediaTest::giveLecturerSeat(CDovivavMainWindow* w)
{
    CYqYavCore* core = CYqYavCore::instance();
    core->courseInfo.teacherInfo.userId = QLatin1String(kTeacher);
    core->courseInfo.teacherInfo.name = QStringLiteral("老师");
    core->courseInfo.teacherInfo.role = QStringLiteral("TEACHER");
    w->m_teacherCameraWidget = new CCameraDisplayWidget(CCameraDisplayWidget::RoleLecturer, CCameraDisplayWidget::StatusTable,
                                                        core->courseInfo.teacherInfo, w, w);
    const UiMetrics& ui = core->uiMetrics;
    w->m_teacherCameraWidget->move(ui.screenWidth - ui.sidePanelWidth - 4, 48);
    w->m_teacherCameraWidget->show();
}

// The channel stays joined from case to case, so a second call returns at once;
// pingReportsInAChannelChangeNothing leaves it and the next caller joins again. A failed wait
// inside this helper returns from the helper alone: the case is marked as failed but its code runs
// on.
void CDovivavMediaTest::ensureInChannel()
{
    CYqAgoraControl* engine = CYqAgoraControl::instance();
    if (engine->isInChannel())
        return;
    RtcRoomInfo room;
    room.roomId = 3;
    room.uid = 123;
    room.appId = QLatin1String(kAppId);
    room.token = QStringLiteral("token");
    engine->joinChannel(room);
    QTRY_VERIFY_WITH_TIMEOUT(engine->isInChannel(), 10000);
}

bool CDovivavMediaTest::script(const QString& line)
{
    return classroomtest::scriptRoom(m_server, line);
}

// Returns the requests since m_mark, filtered by name if one is given, after sending a fence and
// waiting for it. This makes an empty result mean something: the request was not sent, rather than
// not yet arrived. It covers what was sent before the call; a request that the window sends later,
// after an answer from the room, needs a wait of its own.
QList<QJsonObject> CDovivavMediaTest::requestsSoFar(const QString& name)
{
    // Requests travel in order on the one socket: once the fence has come, everything before it has.
    const QString fence = QStringLiteral("fence-%1").arg(++m_fences);
    // A default state is enough, as just the user id is read back. The fence borrows the
    // device-state request because that carries a free text, the id, to the server.
    DeviceState state;
    CSocketControl::instance()->deviceStateChange(fence, state);
    const bool fenced = m_server.waitFor(QStringLiteral("request"), 10000, nullptr, [&fence](const QJsonObject& r) {
        return r.value(QStringLiteral("args")).toArray().at(0).toObject().value(QStringLiteral("data")).toObject()
                   .value(QStringLiteral("userId")).toString() == fence;
    });
    // A missing fence is logged and the requests found so far are still returned, so the case
    // fails in its own comparison, with this warning beside it.
    if (!fenced)
        qWarning() << "the fence request" << fence << "did not come";
    QList<QJsonObject> found;
    const std::vector<QJsonObject> reports = m_server.reports();
    for (size_t i = m_mark; i < reports.size(); ++i) {
        const QJsonObject& report = reports[i];
        if (report.value(QStringLiteral("event")).toString() != QLatin1String("request"))
            continue;
        // Leaves out this fence and those of earlier calls since the mark. Real device-state
        // requests pass, because their user ids do not begin with "fence-".
        const QString userId = firstArg(report).value(QStringLiteral("data")).toObject().value(QStringLiteral("userId")).toString();
        if (userId.startsWith(QLatin1String("fence-")))
            continue;
        if (name.isEmpty() || report.value(QStringLiteral("name")).toString() == name)
            found << report;
    }
    return found;
}

// Turns the requests into short texts such as "off_user_mic:a,b", in the order sent, so that a
// whole exchange compares as one list. The underscore after "user" matters in the filter:
// "on_user_video" matches, while "wall_users#1.15.0" and "on_teacher_mic" do not.
QStringList CDovivavMediaTest::mediaRequestsSoFar()
{
    QStringList sent;
    for (const QJsonObject& r : requestsSoFar()) {
        const QString name = r.value(QStringLiteral("name")).toString();
        if (!name.contains(QLatin1String("_user_")))
            continue;
        QStringList ids;
        for (const QJsonValue& id : firstArg(r).value(QStringLiteral("userIds")).toArray())
            ids << id.toString();
        sent << name + QLatin1Char(':') + ids.join(QLatin1Char(','));
    }
    return sent;
}

// Reads the reports from the mark on and stops at the first request of that name, without waiting.
bool CDovivavMediaTest::reportedSince(const QString& name)
{
    const std::vector<QJsonObject> reports = m_server.reports();
    for (size_t i = m_mark; i < reports.size(); ++i) {
        if (reports[i].value(QStringLiteral("event")).toString() == QLatin1String("request")
            && reports[i].value(QStringLiteral("name")).toString() == name)
            return true;
    }
    return false;
}

// Tracks an event of its own as a fence, flushes, and reads the batches received since the last
// call until the fence is among them. Events tracked earlier have then arrived as well. After ten
// seconds without the fence it returns what came.
QList<TrackerWire::Event> CDovivavMediaTest::trackedSoFar()
{
    YqTrackAgent* agent = YqTrackAgent::instance();
    agent->onEventTriger4NormalType(QStringLiteral("media_test_fence"), QStringLiteral("0090"));
    // A flush sends everything and stops the sender; it starts again for the next events.
    agent->flush();
    agent->start();
    QList<TrackerWire::Event> events;
    QElapsedTimer clock;
    clock.start();
    int count = m_trackerBatches;
    while (clock.elapsed() < 10000) {
        // The list is built anew on each turn, since all batches from m_trackerBatches on are read
        // again; adding to it would count the earlier ones twice. The fence may come in a later
        // batch than the events before it.
        events.clear();
        count = m_http.requests(QStringLiteral("/tracker/recordBatch")).size();
        for (int i = m_trackerBatches; i < count; ++i)
            events += TrackerWire::batch(m_http, i);
        if (TrackerWire::eids(events).contains(QStringLiteral("media_test_fence")))
            break;
        QTest::qWait(20);
    }
    // Moves the mark behind the batches just read, which is what makes the next call start fresh.
    m_trackerBatches = count;
    QList<TrackerWire::Event> found;
    for (const TrackerWire::Event& event : events) {
        if (event.eid() != QLatin1String("media_test_fence"))
            found << event;
    }
    return found;
}

// ---- frames, volumes and the online state ----------------------------------------------------

void CDovivavMediaTest::framesGoToTheirSeatsAndThePkView_data()
{
    // The stage decides whether a PK member's tile gets frames: ready and running do, while
    // preparing and the result page are like no PK at all.
    QTest::addColumn<int>("stage");
    QTest::addColumn<bool>("pkGetsTheStudent");
    QTest::newRow("no PK") << int(CVideoPKManager::PkNone) << false;
    QTest::newRow("preparing") << int(CVideoPKManager::PkPreparing) << false;
    QTest::newRow("ready") << int(CVideoPKManager::PkReady) << true;
    QTest::newRow("running") << int(CVideoPKManager::PkRunning) << true;
    QTest::newRow("result page") << int(CVideoPKManager::PkResult) << false;
}

// Three remote users send video: the lecturer, a seated student and one without a seat. The case
// then reads the last image of each seat and each PK tile to see where the frames went.
void CDovivavMediaTest::framesGoToTheirSeatsAndThePkView()
{
    QFETCH(int, stage);
    QFETCH(bool, pkGetsTheStudent);
    CDovivavMainWindow* w = make(QStringLiteral("STUDENT"));
    giveLecturerSeat(w);
    w->manageUserOnTabelAndWall(tableOf({QStringLiteral("7002"), QStringLiteral("7003")}), false, false);
    // The lecturer is made a PK member too, so that a frame routed to the PK view would show.
    PKUserExtraInfo lecturer, student;
    lecturer.userId = QLatin1String(kTeacher);
    student.userId = QStringLiteral("7002");
    lecturer.online = student.online = true;
    CVideoPKManager* pk = CVideoPKManager::instance();
    pk->setPvPCount(2);
    pk->showPkMemberWidget();
    pk->updatePKUserInfo({lecturer, student}, {});
    pk->setPkStage(CVideoPKManager::PK_Stage(stage));
    // Gives the last image of the member's PK tile. A null image stands both for a tile without a
    // frame and for no tile, which is enough here, as the check asks just whether a frame arrived.
    const auto pkImage = [pk](const QString& id) {
        for (CCameraDisplayWidget* tile : pk->getPKMemberCameraWidget())
            if (tile->userId() == id)
                return tile->lastImage();
        return QImage();
    };
    ensureInChannel();
    RtcStandIn::addRemoteUser(7001, 320, 180);
    RtcStandIn::addRemoteUser(7002, 320, 180);
    RtcStandIn::addRemoteUser(7999, 320, 180); // nobody's seat
    QTRY_VERIFY_WITH_TIMEOUT(!w->m_teacherCameraWidget->lastImage().isNull(), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(!w->getCameraDisplayWidget(QStringLiteral("7002"))->lastImage().isNull(), 10000);
    // Five frames of the user without a seat show that the engine did deliver them, so the window
    // has had to deal with frames that belong nowhere.
    QTRY_VERIFY_WITH_TIMEOUT(RtcStandIn::renderedFrames(7999) >= 5, 10000);
    // Lets queued frames reach the seats and tiles, since the checks below include some for images
    // that must still be missing.
    QTest::qWait(150);
    QCOMPARE(w->m_teacherCameraWidget->lastImage().size(), QSize(320, 180));
    // 7003 has a seat but sends nothing, so an image here would be another user's frame in the
    // wrong seat.
    QVERIFY(w->getCameraDisplayWidget(QStringLiteral("7003"))->lastImage().isNull());
    // Holds in each stage, ready and running included: the lecturer's frames go to the lecturer's
    // seat, even though the lecturer is a PK member here.
    QVERIFY(pkImage(QLatin1String(kTeacher)).isNull());
    QCOMPARE(!pkImage(QStringLiteral("7002")).isNull(), pkGetsTheStudent);
    // The channel stays joined after this case, so users left in it would go on sending frames
    // into the windows of later cases.
    for (unsigned uid : {7001u, 7002u, 7999u})
        RtcStandIn::removeRemoteUser(uid);
}

void CDovivavMediaTest::aStalledWindowShowsOnlyTheNewestFrame_data()
{
    // Two rows, because the lecturer's seat is a separate widget from the students' seats and its
    // frames must be thinned out in the same way.
    QTest::addColumn<uint>("uid");
    QTest::newRow("a student's seat") << 7002u;
    QTest::newRow("the lecturer's seat") << 7001u;
}

// While the GUI thread is busy the engine's render thread delivers ten frames of one user; the
// seat then shows the tenth only, the nine before it are dropped and counted, and the next frame
// is shown as it comes.
void CDovivavMediaTest::aStalledWindowShowsOnlyTheNewestFrame()
{
    // The order of connections carries this case. The window connects to the engine's signal in
    // its constructor and the observer after it, so for each frame the observer's queued call runs
    // behind the window's own and sees what the window made of that frame.
    QFETCH(uint, uid);
    CDovivavMainWindow* w = make(QStringLiteral("STUDENT"));
    giveLecturerSeat(w);
    w->manageUserOnTabelAndWall(tableOf({QStringLiteral("7002")}), false, false);
    const QString id = QString::number(uid);
    CCameraDisplayWidget* seat = uid == 7001u ? w->m_teacherCameraWidget : w->getCameraDisplayWidget(id);
    QVERIFY(seat);
    // Eleven frames of different reds, 0 to 200 in steps of 20: the first ten make the burst and
    // the last one comes alone. Each is an image of its own, so the cache keys differ.
    QVector<QImage> frames;
    for (int i = 0; i < 11; ++i) {
        QImage frame(64, 36, QImage::Format_RGB32);
        frame.fill(QColor(i * 20, 0, 0));
        frames << frame;
    }
    // Queued behind the window's own handling of each frame: what the seat shows by then.
    QList<bool> shownAsItCame;
    // A local receiver, so the connection ends with the case. It is declared after the list and
    // the seat that its lambda uses, and so goes before them.
    QObject observer;
    connect(CYqAgoraControl::instance(), &CYqAgoraControl::sigAgoraImageRender, &observer,
            [&](quint32 from, QImage image) {
                // Equal cache keys mean the seat holds the very image that was sent, not just one
                // that looks like it.
                if (from == uid)
                    shownAsItCame << (seat->lastImage().cacheKey() == image.cacheKey());
            },
            Qt::QueuedConnection);
    // Read before the burst and subtracted afterwards, so the check does not depend on what the
    // counter held at the start.
    const quint64 droppedBefore = w->staleFramesDropped();
    // Emitting from another thread makes Qt queue the calls to the GUI thread, as the receivers
    // live there. An emit from this thread would reach the window directly, one frame after the
    // other, and nothing would pile up.
    std::thread engine([&frames, uid] {
        for (int i = 0; i < 10; ++i)
            emit CYqAgoraControl::instance()->sigAgoraImageRender(uid, frames.at(i));
    });
    engine.join(); // the GUI thread took none of them meanwhile
    QTRY_COMPARE(shownAsItCame.size(), 10);
    QCOMPARE(seat->lastImage().cacheKey(), frames.at(9).cacheKey());
    // The burst gives nine times false and then true: at the moments of frames 0 to 8 the seat
    // does not show that frame, and at frame 9 it does. Ten frames less the one shown make the
    // nine dropped.
    QCOMPARE(shownAsItCame.count(true), 1);
    QVERIFY(shownAsItCame.last());
    QCOMPARE(w->staleFramesDropped() - droppedBefore, quint64(9));
    std::thread next([&frames, uid] { emit CYqAgoraControl::instance()->sigAgoraImageRender(uid, frames.at(10)); });
    next.join();
    QTRY_COMPARE(shownAsItCame.size(), 11);
    QVERIFY(shownAsItCame.last());
    // Still nine: the single frame found no newer one behind it, so it was shown and not counted.
    QCOMPARE(w->staleFramesDropped() - droppedBefore, quint64(9));
}

void CDovivavMediaTest::volumesGoToTheirSeats_data()
{
    QTest::addColumn<uint>("uid");
    QTest::addColumn<int>("volume");
    QTest::addColumn<int>("lecturer");
    QTest::addColumn<int>("student");
    QTest::addColumn<int>("pk");
    // Volumes are limited to 0 to 255: 400 arrives as 255 and -7 as 0. The PK tile gets the same
    // value as the student's seat, and the lecturer's volume does not touch either of them.
    QTest::newRow("the lecturer only") << 7001u << 200 << 200 << 0 << 0;
    QTest::newRow("a student, and the running PK") << 7002u << 128 << 0 << 128 << 128;
    QTest::newRow("above 255 is 255") << 7002u << 400 << 0 << 255 << 255;
    QTest::newRow("below 0 is 0") << 7002u << -7 << 0 << 0 << 0;
    QTest::newRow("an unknown uid reaches nobody") << 4242u << 99 << 0 << 0 << 0;
}

// Sets up the lecturer's seat, a student's seat and a running PK with the same student, sends one
// volume report and reads all three places. The PK has to be running for its tile to take part.
void CDovivavMediaTest::volumesGoToTheirSeats()
{
    QFETCH(uint, uid);
    QFETCH(int, volume);
    QFETCH(int, lecturer);
    QFETCH(int, student);
    QFETCH(int, pk);
    CDovivavMainWindow* w = make(QStringLiteral("STUDENT"));
    giveLecturerSeat(w);
    w->manageUserOnTabelAndWall(tableOf({QStringLiteral("7002")}), false, false);
    PKUserExtraInfo member;
    member.userId = QStringLiteral("7002");
    member.online = true;
    CVideoPKManager::instance()->setPvPCount(1);
    CVideoPKManager::instance()->showPkMemberWidget();
    CVideoPKManager::instance()->updatePKUserInfo({member}, {});
    CVideoPKManager::instance()->setPkStage(CVideoPKManager::PkRunning);
    // From another thread, as the engine reports them.
    std::thread engine([uid, volume] { emit CYqAgoraControl::instance()->sigAudioVolumeIndication(uid, volume, false); });
    engine.join();
    // Several rows expect 0, which is also the value before the report, so this wait may pass
    // before the report is handled. The 50 ms and the second comparison below make sure it was.
    QTRY_COMPARE(w->m_teacherCameraWidget->volume(), lecturer);
    QTest::qWait(50);
    QCOMPARE(w->m_teacherCameraWidget->volume(), lecturer);
    QCOMPARE(w->getCameraDisplayWidget(QStringLiteral("7002"))->volume(), student);
    const QList<CCameraDisplayWidget*> pkTiles = CVideoPKManager::instance()->getPKMemberCameraWidget();
    QCOMPARE(pkTiles.size(), 1);
    QCOMPARE(pkTiles.at(0)->volume(), pk);
}

void CDovivavMediaTest::previewThrottleIsReset()
{
    // The own preview stops after 75 captured frames unless the GUI thread answers the engine's
    // call every 45th frame: with the window it keeps coming, without its answer it stops.
    RtcStandIn::setCaptureFormat(160, 120, 60);
    // As a student the window's own id is 123, the uid of the channel, so the captured frames
    // belong to the seat placed below.
    CDovivavMainWindow* w = make(QStringLiteral("STUDENT"));
    ensureInChannel();
    CYqAgoraControl::instance()->setPreviewSelf(false);
    // The own seat on the table: the own video is on.
    w->manageUserOnTabelAndWall(tableOf({QStringLiteral("123")}), false, false);
    // Counted on the thread that emits the signal, through the direct connection, and read here;
    // hence the atomic. A queued counter would wait for the GUI thread and not show when the
    // frames really came.
    std::atomic<int> previews{0};
    QObject counter;
    connect(CYqAgoraControl::instance(), &CYqAgoraControl::sigAgoraImageRender, &counter,
            [&previews](quint32 uid, QImage) { previews += uid == 123 ? 1 : 0; }, Qt::DirectConnection);
    // Past the 75 frames a preview without answers stops at (frames come slower on a loaded
    // machine: waited for, not counted over a fixed time).
    QTRY_VERIFY2_WITH_TIMEOUT(previews > 110, qPrintable(QString::number(int(previews))), 20000);
    // Takes away the window's answer while everything else stays, so a preview that stops now does
    // so for want of that answer.
    disconnect(CYqAgoraControl::instance(), &CYqAgoraControl::sigCheckMainThreadRun, w, nullptr);
    // At 60 frames a second the 75 frames allowed without an answer last 1.25 s, so two seconds
    // see them out. The count is then taken and must stand still for another second.
    QTest::qWait(2000);
    const int stopped = previews;
    QTest::qWait(1000);
    QCOMPARE(int(previews), stopped);
    RtcStandIn::setCaptureFormat(0, 0, 0);
    // Restored for the window's later answers.
    connect(CYqAgoraControl::instance(), &CYqAgoraControl::sigCheckMainThreadRun, w, &CDovivavMainWindow::onAgoraCheckMainThreadRun);
    // Answers once by hand, so that the engine's preview is not left stopped for the next case.
    w->onAgoraCheckMainThreadRun();
}

// The engine's channel outranks the ping reports: while it is joined, an offline report leaves the
// state, the tools and the channel alone. Outside the channel the same report takes the window
// offline, hides the tools and removes the seats.
void CDovivavMediaTest::pingReportsInAChannelChangeNothing()
{
    CDovivavMainWindow* w = make(QStringLiteral("STUDENT"));
    ensureInChannel();
    // Attached before the first report, so the counts below cover the whole case: 0 in the
    // channel, 1 after the offline report, 2 after the engine's own.
    QSignalSpy hideTool(w, &CDovivavMainWindow::sigImageToolHide);
    QSignalSpy hideBeauty(w, &CDovivavMainWindow::sigHideBeautyPanel);
    m_detection.goOnline();
    m_detection.goOffline();
    QVERIFY(w->m_networkOnline);
    QVERIFY(CYqAgoraControl::instance()->isInChannel());
    QCOMPARE(hideTool.count(), 0);
    // Out of the channel the ping decides: offline ends the media part once.
    CYqAgoraControl::instance()->leaveChannel();
    // The leave is completed in the event loop, and the next report is judged by whether the
    // channel is still joined, so the case waits for it.
    QTRY_VERIFY(!CYqAgoraControl::instance()->isInChannel());
    // Placed as restored, so that there is a seat to remove without asking the room for any media.
    w->manageUserOnTabelAndWall(tableOf({QStringLiteral("7002")}), false, true);
    m_detection.goOnline();
    m_detection.goOffline();
    QVERIFY(!w->m_networkOnline);
    QCOMPARE(hideTool.count(), 1);
    QCOMPARE(hideBeauty.count(), 1);
    QVERIFY(w->m_studentCameraWidgets.isEmpty());
    // A further offline change (here the engine's) connects the image tool's hiding once, not
    // once more; the same value twice does nothing.
    w->m_networkOnline = true;
    // The first call turns the state from online to offline and hides the tool again; the second
    // finds it offline already and emits nothing, which gives 2 and not 3.
    w->onAgoraNetworkTypeChanged(false);
    w->onAgoraNetworkTypeChanged(false);
    QVERIFY(!w->m_networkOnline);
    QCOMPARE(hideTool.count(), 2);
    // Were the image tool connected anew each time the window goes offline, the number here would
    // grow with each change.
    QCOMPARE(w->receivers(SIGNAL(sigImageToolHide())), 2); // the spy and the image tool
}

void CDovivavMediaTest::engineStatisticsReachTheTracker_data()
{
    // The text is a list of parts separated by "|", and each kind asks for a fixed number of them:
    // "123|456" is a join of user 123 after 456, while one part, three parts or a word for the
    // time send no event. The user id stays a text and the time becomes a number. The device
    // report follows just for the own uid, 123.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("event");   // empty: nothing sent
    QTest::addColumn<QVariantMap>("params");
    QTest::addColumn<bool>("deviceReport");
    QTest::newRow("own join: user id, time, device report")
        << 0 << "123|456" << "joincsuccess" << QVariantMap{{"user_id", "123"}, {"time", 456}} << true;
    QTest::newRow("another uid's join: no device report")
        << 0 << "999|456" << "joincsuccess" << QVariantMap{{"user_id", "999"}, {"time", 456}} << false;
    QTest::newRow("join with one part") << 0 << "123" << "" << QVariantMap() << false;
    QTest::newRow("join with three parts") << 0 << "123|4|5" << "" << QVariantMap() << false;
    QTest::newRow("join time not a number") << 0 << "123|soon" << "" << QVariantMap() << false;
    QTest::newRow("join requested") << 1 << "3|123" << "joinc" << QVariantMap{{"info", "3|123"}} << false;
    QTest::newRow("local video failed") << 2 << "3|1008" << "local_videoStats"
                                        << QVariantMap{{"state", false}, {"error", "3|1008"}} << false;
    QTest::newRow("remote audio failed") << 5 << "4|7" << "remote_audioStats"
                                         << QVariantMap{{"state", false}, {"error", "4|7"}} << false;
    QTest::newRow("quality") << 6 << "1|2" << "net_quality" << QVariantMap{{"txQuality", 1}, {"rxQuality", 2}} << false;
    QTest::newRow("quality with three parts") << 6 << "1|2|3" << "" << QVariantMap() << false;
    QTest::newRow("last-mile test") << 7 << "20|8" << "net_test" << QVariantMap{{"lastmileDelay", 20}, {"gatewayRtt", 8}} << false;
    QTest::newRow("engine error") << 8 << "17|boom" << "agora_error"
                                  << QVariantMap{{"error", 17}, {"result", "boom"}, {"api", ""}} << false;
    QTest::newRow("engine error without a code") << 8 << "|boom" << "" << QVariantMap() << false;
    QTest::newRow("join failed") << 9 << "-17" << "channel_joinError" << QVariantMap{{"code", "-17"}} << false;
    QTest::newRow("network type") << 10 << "1|wifi" << "net_stats" << QVariantMap{{"code", 1}, {"type", "wifi"}} << false;
    QTest::newRow("network type, one part") << 10 << "1" << "" << QVariantMap() << false;
    QTest::newRow("unknown kind") << 11 << "1|2" << "" << QVariantMap() << false;
    QTest::newRow("negative kind") << -1 << "1|2" << "" << QVariantMap() << false;
}

// Emits the statistic from another thread, as a queued call to the window, and then compares all
// that was tracked since the drain. An event too many fails the row just as a missing one does.
void CDovivavMediaTest::engineStatisticsReachTheTracker()
{
    QFETCH(int, kind);
    QFETCH(QString, text);
    QFETCH(QString, event);
    QFETCH(QVariantMap, params);
    QFETCH(bool, deviceReport);
    make(QStringLiteral("STUDENT"));
    trackedSoFar(); // what the window's start reports
    std::thread engine([kind, text] { emit CYqAgoraControl::instance()->sigAgoraTrackStatic(kind, text); });
    engine.join();
    QTest::qWait(50);
    const QList<TrackerWire::Event> events = trackedSoFar();
    const QStringList ids = TrackerWire::eids(events);
    QCOMPARE(ids, event.isEmpty() ? QStringList() : QStringList{event});
    if (!event.isEmpty()) {
        const QJsonObject sent = events.first().params;
        // Both key lists come sorted, one from the JSON object and one from the map, so they
        // compare directly. This catches a parameter too many, which the loop below over the
        // expected ones would miss.
        QCOMPARE(sent.keys(), QStringList(params.keys()));
        for (auto it = params.cbegin(); it != params.cend(); ++it)
            QCOMPARE(sent.value(it.key()).toVariant(), it.value());
        QCOMPARE(events.first().inner.value(QStringLiteral("event_large_type")).toString(), QStringLiteral("0090"));
    }
    if (deviceReport) {
        // The report is an HTTP request of its own, apart from the tracker, so it is waited for
        // separately.
        QTRY_COMPARE(m_http.requests(QLatin1String(kDevicePath)).size(), 1);
        const QJsonObject body = QJsonDocument::fromJson(m_http.requests(QLatin1String(kDevicePath)).first().body).object();
        const QJsonObject data = body.value(QStringLiteral("data")).toObject();
        QCOMPARE(data.value(QStringLiteral("voiceInfo")).toObject().value(QStringLiteral("currentname")).toString(),
                 CYqAgoraControl::instance()->getCurMicName());
    } else {
        // A request that should not be there can be ruled out just after some time has passed, so
        // the check waits first.
        QTest::qWait(100);
        QCOMPARE(m_http.requests(QLatin1String(kDevicePath)).size(), 0);
    }
}

void CDovivavMediaTest::engineStatesBecomeEventsAndDeviceStates_data()
{
    QTest::addColumn<QString>("role");
    QTest::addColumn<bool>("flexibleAi");
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<QVariantMap>("params"); // of the last event
    // The text holds audio, video and network as 0 or 1. "010-" for a failed microphone means
    // audio off, video on and network off; the network is off because the case sets it so
    // beforehand. State 8 is the one row that turns it on, "111-".
    QTest::addColumn<QString>("device");     // the state sent to the lecturer, "" none
    QTest::newRow("local audio failed") << "STUDENT" << false << 4 << "1008" << QStringList{"rpfailure", "revpublish"}
                                        << QVariantMap{{"action", "localAudio"}, {"agoraErrno", "1008"}} << "010-";
    QTest::newRow("local audio started") << "STUDENT" << false << 5 << "" << QStringList{"rpsuccess", "revpublish"}
                                         << QVariantMap{{"action", "localAudio"}} << "110-";
    QTest::newRow("local video failed") << "STUDENT" << false << 6 << "2" << QStringList{"rpfailure", "revpublish"}
                                        << QVariantMap{{"action", "localVideo"}, {"agoraErrno", "2"}} << "100-";
    QTest::newRow("a teacher tells nobody") << "TEACHER" << false << 6 << "2" << QStringList{"rpfailure", "revpublish"}
                                            << QVariantMap{{"action", "localVideo"}, {"agoraErrno", "2"}} << "";
    QTest::newRow("delay too long: network still usable") << "STUDENT" << false << 8 << "" << QStringList() << QVariantMap() << "111-";
    QTest::newRow("first frame sent") << "STUDENT" << false << 10 << "" << QStringList() << QVariantMap() << "110-";
    QTest::newRow("remote audio failed") << "STUDENT" << false << 11 << "uid:5" << QStringList{"rsfailure", "revsubscribe"}
                                         << QVariantMap{{"action", "remoteAudio"}, {"err", "uid:5"}} << "";
    QTest::newRow("remote stream started") << "STUDENT" << false << 14 << "" << QStringList{"rssuccess", "revsubscribe"}
                                           << QVariantMap() << "";
    QTest::newRow("state 15 only logs") << "STUDENT" << false << 15 << "" << QStringList() << QVariantMap() << "";
    QTest::newRow("a negative state only logs") << "STUDENT" << false << -3 << "" << QStringList() << QVariantMap() << "";
    QTest::newRow("an AI lesson without channel only logs") << "STUDENT" << true << 4 << "1" << QStringList() << QVariantMap() << "";
}

// One engine state can have two effects: tracker events, and a device state sent to the lecturer.
// The rows fix both, including the states that merely log, where both must stay empty.
void CDovivavMediaTest::engineStatesBecomeEventsAndDeviceStates()
{
    QFETCH(QString, role);
    QFETCH(bool, flexibleAi);
    QFETCH(int, state);
    QFETCH(QString, text);
    QFETCH(QStringList, events);
    QFETCH(QVariantMap, params);
    QFETCH(QString, device);
    CYqYavCore* core = CYqYavCore::instance();
    core->courseInfo.playType = flexibleAi ? 1 : 0;
    core->courseInfo.flexibleRoom = flexibleAi;
    // Starts with the network marked as down, so the row in which the state brings it back differs
    // from those that leave it alone.
    core->courseInfo.selfDeviceState.network = false;
    make(role);
    trackedSoFar();
    std::thread engine([state, text] { emit CYqAgoraControl::instance()->sigAgoraStateChanged(state, text); });
    engine.join();
    QTest::qWait(50);
    const QList<TrackerWire::Event> tracked = trackedSoFar();
    QCOMPARE(TrackerWire::eids(tracked), events);
    // A failure tracks two events, and the parameters belong to the second; an empty map therefore
    // also checks that it carries none.
    if (!events.isEmpty())
        QCOMPARE(tracked.last().params.toVariantMap(), params);
    // The lecturer is reached through the emit_to_role request. A teacher's window must send none,
    // and a student's at most one for a state.
    const QList<QJsonObject> sent = requestsSoFar(QStringLiteral("emit_to_role"));
    QCOMPARE(sent.size(), device.isEmpty() ? 0 : 1);
    if (!device.isEmpty()) {
        const QJsonObject data = firstArg(sent.first()).value(QStringLiteral("data")).toObject();
        QCOMPARE(data.value(QStringLiteral("userId")).toString(), core->loginInfo.selfInfo.userId);
        const QString flags = QStringLiteral("%1%2%3-").arg(int(data.value(QStringLiteral("audio")).toBool()))
                                  .arg(int(data.value(QStringLiteral("video")).toBool()))
                                  .arg(int(data.value(QStringLiteral("network")).toBool()));
        QCOMPARE(flags, device);
    }
}

void CDovivavMediaTest::networkLevelsTellTheLecturer_data()
{
    // Traced for {2, 1}: 2 is sent as a usable network and 1 as an unusable one, which gives
    // {true, false}. For {1, 1, 1} the first call changes the state and the other two find it
    // unchanged, so a single false is sent.
    QTest::addColumn<QString>("role");
    QTest::addColumn<QList<int>>("levels");
    QTest::addColumn<QList<bool>>("sentNetwork");
    QTest::newRow("a first good level changes nothing") << "STUDENT" << QList<int>{3} << QList<bool>{};
    QTest::newRow("good to fair, then poor") << "STUDENT" << QList<int>{2, 1} << QList<bool>{true, false};
    QTest::newRow("a repeated level is sent once") << "STUDENT" << QList<int>{1, 1, 1} << QList<bool>{false};
    QTest::newRow("unknown levels are left out") << "STUDENT" << QList<int>{9, -1} << QList<bool>{};
    QTest::newRow("a teacher tells nobody") << "TEACHER" << QList<int>{1} << QList<bool>{};
}

// Calls the window's slot directly, one level after the other. The comparison of lists checks the
// order and the number of messages as well as their values.
void CDovivavMediaTest::networkLevelsTellTheLecturer()
{
    QFETCH(QString, role);
    QFETCH(QList<int>, levels);
    QFETCH(QList<bool>, sentNetwork);
    CDovivavMainWindow* w = make(role);
    for (int level : levels)
        w->onAgoraNetworkState(YqGlobal::NetworkState(level));
    const QList<QJsonObject> sent = requestsSoFar(QStringLiteral("emit_to_role"));
    QList<bool> network;
    for (const QJsonObject& request : sent)
        network << firstArg(request).value(QStringLiteral("data")).toObject().value(QStringLiteral("network")).toBool();
    QCOMPARE(network, sentNetwork);
}

// ---- step-ups and seats ----------------------------------------------------------------------

void CDovivavMediaTest::stepUpRequests_data()
{
    // A group of -1 means that the step-up names one student, so the request carries userId;
    // otherwise it carries groupSeq alone. The last column separates the two manual step-ups,
    // which switch the automatic rotation off, from the rotation's own, from a step-down and from
    // a move, which leave it running.
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("group");
    QTest::addColumn<QString>("request");
    QTest::addColumn<QJsonObject>("argument");
    QTest::addColumn<bool>("rotationOff");
    QTest::newRow("one onto the table") << 0 << -1 << "on_table" << QJsonObject{{"userId", "u1"}} << true;
    QTest::newRow("a group by hand") << 2 << 3 << "on_table" << QJsonObject{{"groupSeq", 3}} << true;
    QTest::newRow("a group by rotation") << 3 << 4 << "on_table" << QJsonObject{{"groupSeq", 4}} << false;
    QTest::newRow("a group by the automatic rotation") << 7 << 5 << "on_table" << QJsonObject{{"groupSeq", 5}} << false;
    QTest::newRow("a group down") << 5 << 6 << "off_table" << QJsonObject{{"groupSeq", 6}} << false;
    QTest::newRow("back to the table")
        << 6 << -1 << "move_position"
        << QJsonObject{{"userId", "u1"},
                       {"position", QJsonObject{{"position", "table"}, {"x", 0}, {"y", 0}, {"scaleLeft", 0}, {"scaleTop", 0},
                                                {"scaleWidth", 0}, {"scaleHeight", 0}}}}
        << false;
    QTest::newRow("kind 9 sends nothing") << 9 << -1 << "" << QJsonObject() << false;
}

// Switches the roster's automatic on-table mode on, sends one step-up of the row's kind and checks
// the single request and whether the mode is still on.
void CDovivavMediaTest::stepUpRequests()
{
    QFETCH(int, kind);
    QFETCH(int, group);
    QFETCH(QString, request);
    QFETCH(QJsonObject, argument);
    QFETCH(bool, rotationOff);
    CDovivavMainWindow* w = make(QStringLiteral("TEACHER"));
    // Automatic on-table opens only with an online student; its own first go-up is not asked here.
    CStudentListWidget* roster = rosterOf(w, {"u1", "u2"});
    w->m_studentListWidget = roster;
    // While this empty action is set, opening the automatic mode can run its first step-up without
    // a request. The defaults go back right after, before the step-up under test.
    StudentStageActions::instance().onTable = [](YavClientGlobal::StepUpType, const QString&, int, const QRect&) {};
    roster->onSetAutoOnTableOpen(true);
    StudentStageActions::instance() = StudentStageActions::defaults();
    QVERIFY(roster->isAutoOnTableOpen());
    w->onUserStepUp(YavClientGlobal::StepUpType(kind), QStringLiteral("u1"), group, QRect());
    QList<QJsonObject> sent;
    // An accepted on_table makes the window ask for the wall users, and that query may or may not
    // have gone out by now. It is left out so that the count does not depend on timing.
    for (const QJsonObject& r : requestsSoFar()) {
        if (r.value(QStringLiteral("name")).toString() != QLatin1String("wall_users#1.15.0"))
            sent << r;
    }
    QCOMPARE(sent.size(), request.isEmpty() ? 0 : 1);
    if (!request.isEmpty()) {
        QCOMPARE(sent.first().value(QStringLiteral("name")).toString(), request);
        QCOMPARE(firstArg(sent.first()), argument);
    }
    QCOMPARE(roster->isAutoOnTableOpen(), !rotationOff);
}

// The table row is full at six for single step-ups. The new student's request is preceded by one
// that takes the first seat down, so the room sees s1 leave before s7 comes; a student who has a
// seat already pushes nobody out.
void CDovivavMediaTest::seventhSingleStepUpFirstStepsDownTheHead()
{
    CDovivavMainWindow* w = make(QStringLiteral("TEACHER"));
    const QStringList six{"s1", "s2", "s3", "s4", "s5", "s6"};
    // Seated as restored, which sends no media requests, so the traffic of the set-up stays small.
    w->manageUserOnTabelAndWall(tableOf(six), false, true);
    QCOMPARE(idsOf(w->m_studentCameraWidgets), six);
    requestsSoFar();
    // Moved past the set-up so that just the requests of the two step-ups are read. Both calls run
    // before the event loop gets a turn, so the second still finds the six seats.
    m_mark = m_server.reports().size();
    // A seventh student: the head seat goes first.
    w->onUserStepUp(YavClientGlobal::StepUpSingleToTable, QStringLiteral("s7"), -1, QRect());
    // One already seated: only the step-up.
    w->onUserStepUp(YavClientGlobal::StepUpSingleToTable, QStringLiteral("s3"), -1, QRect());
    QStringList sent;
    for (const QJsonObject& r : requestsSoFar()) {
        const QString name = r.value(QStringLiteral("name")).toString();
        if (name == QLatin1String("on_table") || name == QLatin1String("off_table"))
            sent << name + QLatin1Char(':') + firstArg(r).value(QStringLiteral("userId")).toString();
    }
    QCOMPARE(sent, (QStringList{"off_table:s1", "on_table:s7", "on_table:s3"}));
}

// A place on the wall is sent both in window pixels and as ratios of the courseware area, so
// without courseware there is nothing to divide by and no request may go out.
void CDovivavMediaTest::wallStepUpNeedsACoursewareArea()
{
    CDovivavMainWindow* w = make(QStringLiteral("TEACHER"));
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    const QPoint origin = w->mapToGlobal(QPoint(0, 0));
    // A drop arrives in screen coordinates, hence the window's origin added to it; the move below
    // is given in window coordinates.
    const QRect drop(origin + QPoint(300, 400), QSize(200, 150));
    // Without courseware (the laid-out window's own set aside) neither a drop on the wall nor a
    // move is sent.
    w->m_coursewareWidget = nullptr;
    w->onUserStepUp(YavClientGlobal::StepUpSingleToWall, QStringLiteral("u1"), -1, drop);
    w->onUserStepUp(YavClientGlobal::StepUpMoveOnWall, QStringLiteral("u1"), -1, QRect(300, 400, 200, 150));
    QVERIFY(requestsSoFar(QStringLiteral("on_wall")).isEmpty());
    QVERIFY(requestsSoFar(QStringLiteral("move_position")).isEmpty());
    // With courseware the ratios are those of the courseware area.
    giveCourseware(w);
    w->onUserStepUp(YavClientGlobal::StepUpSingleToWall, QStringLiteral("u1"), -1, drop);
    const QList<QJsonObject> onWall = requestsSoFar(QStringLiteral("on_wall"));
    QCOMPARE(onWall.size(), 1);
    const QJsonObject pos = firstArg(onWall.first()).value(QStringLiteral("position")).toObject();
    QCOMPARE(pos.value(QStringLiteral("x")).toInt(), 300);
    QCOMPARE(pos.value(QStringLiteral("y")).toInt(), 400);
    // Worked out from the courseware at (100, 200) with 800 x 450: (300 - 100) / 800 = 0.25, (400
    // - 200) / 450 = 0.444, 200 / 800 = 0.25 and 150 / 450 = 0.333. The long decimals are what the
    // single-precision ratios look like once they are sent as doubles.
    QCOMPARE(pos.value(QStringLiteral("scaleLeft")).toDouble(), 0.25);
    QCOMPARE(pos.value(QStringLiteral("scaleTop")).toDouble(), 0.4444444477558136);
    QCOMPARE(pos.value(QStringLiteral("scaleWidth")).toDouble(), 0.25);
    QCOMPARE(pos.value(QStringLiteral("scaleHeight")).toDouble(), 0.3333333432674408);
    // A drop beyond the wall lands inside it.
    w->onUserStepUp(YavClientGlobal::StepUpSingleToWall, QStringLiteral("u2"), -1, QRect(origin + QPoint(5000, -300), QSize(200, 150)));
    // The mark has not moved since the first drop, so both on_wall requests are in the list and
    // the last one is meant.
    const QJsonObject clamped = firstArg(requestsSoFar(QStringLiteral("on_wall")).last()).value(QStringLiteral("position")).toObject();
    const UiMetrics& ui = CYqYavCore::instance()->uiMetrics;
    // The right edge is kept inside contentWidth - 9, so a seat 200 wide begins at that edge - 200
    // + 1; the 1 comes from QRect counting its right pixel as part of itself. A top above the wall
    // is lifted to where the wall begins while seats are on the table.
    QCOMPARE(clamped.value(QStringLiteral("x")).toInt(), ui.contentWidth - 9 - 200 + 1);
    QCOMPARE(clamped.value(QStringLiteral("y")).toInt(), int(ui.boardYWithSeats));
}

void CDovivavMediaTest::placementMediaRequests_data()
{
    QTest::addColumn<QString>("role");
    QTest::addColumn<bool>("keepMicOff");
    QTest::addColumn<bool>("restoring");
    QTest::addColumn<QStringList>("expected");
    // For each seat the camera is asked for first and then the microphone, seat by seat. With a
    // group the cameras are still opened one at a time, but the microphones are closed together,
    // in one request after the last camera.
    const QStringList both{"on_user_video:a", "on_user_mic:a", "on_user_video:b", "on_user_mic:b"};
    QTest::newRow("the holder opens each new seat") << "TEACHER" << false << false << both;
    QTest::newRow("the holder with a group keeps microphones off")
        << "TEACHER" << true << false << QStringList{"on_user_video:a", "on_user_video:b", "off_user_mic:a,b"};
    QTest::newRow("restoring sends nothing") << "TEACHER" << false << true << QStringList();
    QTest::newRow("restoring with a group sends nothing") << "TEACHER" << true << true << QStringList();
    QTest::newRow("a student sends nothing") << "STUDENT" << true << false << QStringList();
    QTest::newRow("a tutor outside the tutor's phases sends nothing") << "TUTOR" << false << false << QStringList();
}

// Places two table seats and a wall seat, and reads what the window asked the room for. Only the
// role that holds the class may ask, and a restored placement asks for nothing, since it puts back
// seats and does not step anybody up.
void CDovivavMediaTest::placementMediaRequests()
{
    QFETCH(QString, role);
    QFETCH(bool, keepMicOff);
    QFETCH(bool, restoring);
    QFETCH(QStringList, expected);
    CDovivavMainWindow* w = make(role);
    QList<YqUserInfo> users = tableOf({QStringLiteral("a"), QStringLiteral("b")});
    users << staged(QStringLiteral("c"), QStringLiteral("wall"), 300, 400);
    w->manageUserOnTabelAndWall(users, keepMicOff, restoring);
    QCOMPARE(idsOf(w->m_studentCameraWidgets), (QStringList{"a", "b", "c"}));
    // Each seat carries the mark of the placement that made it.
    for (CCameraDisplayWidget* seat : w->m_studentCameraWidgets)
        QCOMPARE(seat->restored, restoring);
    // The wall seat gets camera and microphone like any new seat.
    QStringList sent = mediaRequestsSoFar();
    // The rows describe the table seats alone, so the requests for the wall seat are taken out
    // before the comparison.
    sent.removeAll(QStringLiteral("on_user_video:c"));
    sent.removeAll(QStringLiteral("on_user_mic:c"));
    QCOMPARE(sent, expected);
}

void CDovivavMediaTest::aLargeClassIsSeatedInSlices_data()
{
    QTest::addColumn<bool>("replaced");
    QTest::newRow("a group of 120 up at once") << false;
    QTest::newRow("a newer list while it goes on") << true;
}

// A group step-up of many students is placed in slices between event-loop passes; once done the
// seats, their requests and the subscription are those of one placement of the whole list. A
// newer list replaces a placement still going on: what it did not reach is placed from the newer
// list or not at all, and nothing of it runs later.
void CDovivavMediaTest::aLargeClassIsSeatedInSlices()
{
    // Runs one placement of 120, or starts a second of three while the first is under way, and
    // then checks seats, subscription and requests as if the final list had been placed in one go.
    QFETCH(bool, replaced);
    CDovivavMainWindow* w = make(QStringLiteral("TEACHER"));
    QStringList ids;
    for (int i = 0; i < 120; ++i)
        ids << QString::number(8000 + i);
    YqLogCapture log;
    w->manageUserOnTabelAndWall(tableOf(ids), true, false);
    QStringList expected = ids;
    if (replaced) {
        // Picks the second student of the old list, the last one, and one the old list does not
        // have, so the newer list holds students from both ends of the replaced placement and a
        // new one.
        expected = QStringList{ids.at(1), ids.at(119), QStringLiteral("9000")};
        w->manageUserOnTabelAndWall(tableOf(expected), true, false);
    }
    QTRY_VERIFY_WITH_TIMEOUT(!w->placementPending(), 60000);
    QTest::qWait(100); // a slice of the replaced placement would run now
    // Exact order, not just the same set: the seats must follow the final list even though it was
    // worked through in parts.
    QCOMPARE(idsOf(w->m_studentCameraWidgets), expected);
    for (const QString& id : expected)
        QCOMPARE(w->getCameraDisplayWidget(id)->userId(), id);

    // The number after the "3" in this log line is how many users are subscribed, so the last line
    // must end in 120, or in 3 after the replacement.
    const QString line = QStringLiteral("agora subscribeControl: 3 ");
    const QStringList subscriptions = log.lines().filter(line);
    QVERIFY(!subscriptions.isEmpty());
    QVERIFY2(subscriptions.last().endsWith(line + QString::number(expected.size())), qPrintable(subscriptions.last()));
    // The placement ends once; a replaced one at most once before the newer began.
    QVERIFY2(subscriptions.size() <= (replaced ? 2 : 1), qPrintable(subscriptions.join(QLatin1Char('|'))));

    const QStringList sent = mediaRequestsSoFar();
    // Reduced to bare ids so that they can be counted and compared with the list. A set as large
    // as the list shows that no camera was asked for twice.
    QStringList cameras = sent.filter(QStringLiteral("on_user_video:"));
    for (QString& camera : cameras)
        camera.remove(QStringLiteral("on_user_video:"));
    // Every new seat asked for its camera once (a group answer keeps the microphones off).
    QCOMPARE(QSet<QString>(cameras.cbegin(), cameras.cend()).size(), cameras.size());
    // The replaced placement may already have asked for cameras of students who are not in the
    // newer list, so this row checks that the three are among the requests and does not demand an
    // exact list.
    if (replaced) {
        for (const QString& id : expected)
            QVERIFY2(cameras.contains(id), qPrintable(id));
    } else {
        QCOMPARE(cameras, ids);
    }
    QVERIFY(sent.filter(QStringLiteral("on_user_mic:")).isEmpty());
    // The microphones are closed in a single request at the end of the placement. It names the
    // final list, so a replaced placement leaves no names of its own in it.
    QCOMPARE(sent.last(), QStringLiteral("off_user_mic:") + expected.join(QLatin1Char(',')));
}

void CDovivavMediaTest::aStageEventDuringAPlacementKeepsTheOthers_data()
{
    QTest::addColumn<QString>("role"); // who watches the class being seated
    // What the room sends while the class is being seated, one command a line ("%1": a student
    // far down the list); with `request`, the room's scripted answer to that request, sent after
    // the query. "press NAME": the holder presses the button of that object name instead ("press
    // the seat's step-down": the step-down tool of a seat the list puts on the wall).
    QTest::addColumn<QString>("event");
    QTest::addColumn<QString>("request");
    // -1 marks the rows in which the holder presses a button: no event comes through the socket
    // then, and the case takes its snapshot at the press.
    QTest::addColumn<int>("code"); // the code the event reaches the window with
    QTest::addColumn<QString>("outcome");
    QTest::newRow("a step-down") << "TEACHER" << R"(emit off_table [{"offUsers":["%1"]}])" << "" << int(SE_OFF_TABLE_EVENT)
                                 << "stepped down";
    QTest::newRow("a move onto the wall")
        << "TEACHER" << R"(emit move_position [{"userId":"%1","position":{"position":"wall","x":300,"y":400}}])" << ""
        << int(SE_MOVE_POSITION_EVENT) << "on the wall";
    QTest::newRow("an empty step-down, then a move")
        << "TEACHER"
        << "emit off_wall [{\"offUsers\":[]}]\n"
           R"(emit move_position [{"userId":"%1","position":{"position":"wall","x":300,"y":400}}])"
        << "" << int(SE_MOVE_POSITION_EVENT) << "on the wall";
    QTest::newRow("a student's microphone switched off")
        << "STUDENT" << R"(emit off_user_mic [{"offUsers":["%1"]}])" << "" << int(SE_MEDIA_CONTROL) << "microphone off";
    QTest::newRow("a student's camera switched off")
        << "STUDENT" << R"(emit off_user_video [{"offUsers":["%1"]}])" << "" << int(SE_MEDIA_CONTROL) << "camera off";
    QTest::newRow("the student leaves the class")
        << "TEACHER" << R"(emit user_disconnect [{"userId":"%1","role":"STUDENT","name":"学生"}])" << ""
        << int(SE_USER_DISCONNECT_EVENT) << "asked down";
    QTest::newRow("the student's microphone breaks")
        << "TEACHER" << R"(emit device_state_change [{"userId":"%1","audio":false,"video":true,"network":true}])" << ""
        << int(SE_DEVICE_STATE_EVENT) << "device state";
    QTest::newRow("the student is renamed")
        << "STUDENT" << R"(emit edit_user_info [{"userId":"%1","name":"新名字"}])" << "" << int(SE_EDIT_USER_INFO_EVENT)
        << "renamed";
    QTest::newRow("the student gets coins")
        << "STUDENT" << R"(emit update_coin [[{"userId":"%1","coinCount":42}]])" << "" << int(SE_UPDATE_COIN_EVENT) << "coins";
    QTest::newRow("the student is praised")
        << "TEACHER"
        << R"(emit praise [{"praiseType":"FLOWER","supplyRole":"TEACHER","moveType":"2","praiseInfos":[{"userId":"%1"}]}])"
        << "" << int(SE_PRAISE_EVENT) << "praise lands";
    QTest::newRow("the student's voice link ends")
        << "TEACHER" << R"(emit close_rt_voice [{"closeRTVoiceUserInfos":[{"userId":"%1"}]}])" << ""
        << int(SE_CLOSE_RT_VOICE_EVENT) << "voice ends";
    QTest::newRow("a self-study room starts")
        << "TEACHER" << R"(answer studyroom_start [{"success":true,"data":{"studyRoomId":5,"microLessonId":7,"studyExamId":-1}}])"
        << "studyroom_start" << int(SE_START_STUDY_ROOM_ACK) << "all muted";
    QTest::newRow("mute all pressed") << "TEACHER" << "press btMuteAllMic" << "" << -1 << "all muted";
    QTest::newRow("step down all pressed") << "TEACHER" << "press btStepDownAll" << "" << -1 << "all asked down";
    QTest::newRow("praise all pressed") << "TEACHER" << "press btPraiseAll" << "" << -1 << "all praised";
    QTest::newRow("a PK of two pressed") << "TEACHER" << "press pkStart" << "" << -1 << "all asked down for the PK";
    QTest::newRow("a student with a hand up stepped up")
        << "TEACHER" << "press stepup_button" << "" << -1 << "stepped up alone";
    QTest::newRow("a seat the list puts on the wall stepped down")
        << "TEACHER" << "press the seat's step-down" << "" << -1 << "asked off the wall";
}

// Previously an event of the room that came while a large class was still being seated acted on
// the seats made so far: a step-down or move rebuilt the seats from them (the rest got no seat and
// no camera or microphone; a move after a step-down that named nobody waited for the next
// placement); a microphone or camera switched off, a broken device, a new name or
// coins were not shown on the seats made later; a student who left kept the seat; a praise flew
// to the roster; the end of a voice link closed the microphone of a student being seated; a
// self-study room left the later seats' microphones open. The room's answer and its event come
// in one go, so the event is handled between the slices. The holder's own presses between the
// slices acted on the seats made so far too: mute all left the later seats open, step down all
// and the PK's start left them on the stage, praise all passed them over, the step-up of a
// student of the list still to be seated first stepped another one down, and a seat's step-down
// asked it off the table that the list had just moved it from.
void CDovivavMediaTest::aStageEventDuringAPlacementKeepsTheOthers()
{
    // Four steps: prepare the window for the outcome, script the room's list, make the event or
    // the press fall between two slices, and compare the finished seats with the full list. The
    // flags taken at that moment prove that the timing was met; without them a fast machine could
    // pass the case after seating everyone first.
    QFETCH(QString, role);
    QFETCH(QString, event);
    QFETCH(QString, request);
    QFETCH(int, code);
    QFETCH(QString, outcome);
    // Enough students for a placement of many slices, so that one can be caught half-way.
    constexpr int kStudents = 300;
    QStringList ids;
    QStringList entries;
    for (int i = 0; i < kStudents; ++i) {
        ids << QString::number(30000 + i);
        entries << QStringLiteral(R"({"userId":"%1","onMic":true,"onVideo":true,"position":{"position":"table"}})")
                       .arg(ids.last());
    }
    // Index 280 of 300, id 30280: its seat is made late, so an event that names it comes before
    // the seat exists.
    const QString changed = ids.at(kStudents - 20); // far from the first slice
    const bool press = event.startsWith(QLatin1String("press "));
    if (outcome == QLatin1String("asked off the wall"))
        entries[kStudents - 20] = QStringLiteral(R"({"userId":"%1","onMic":true,"onVideo":true,"position":{"position":"wall","x":300,"y":400}})")
                                      .arg(changed);
    // Null until the window has been set up, so events that arrive during the set-up are not taken
    // for the one under test.
    QPointer<CDovivavMainWindow> seen;
    bool pendingWhenItCame = false;
    bool seatedWhenItCame = true;
    int seatsWhenItCame = -1;
    // Connected before the window's own: runs just before the window takes the event.
    connect(CSocketControl::instance(), &CSocketControl::sigSignalResponse, this,
            [&](SignalEventType arrived, QString, int, void*) {
                // The numeric code selects the event, and the state is noted as it was just before
                // the window acts on it. If the code comes again, the later values stand.
                if (seen && int(arrived) == code) {
                    pendingWhenItCame = seen->placementPending();
                    seatedWhenItCame = seen->getCameraDisplayWidget(changed) != nullptr;
                    seatsWhenItCame = seen->m_studentCameraWidgets.size();
                }
            });
    // The probe is connected to the test object, which outlives this case, and it refers to local
    // variables. Without this disconnect the next event would write into a stack frame that is
    // gone.
    const auto disconnectProbe = qScopeGuard([this] { CSocketControl::instance()->disconnect(this); });
    // The study room is kept by a singleton, so a room started here is cleared on each way out, a
    // failed check included.
    const auto noStudyRoom = qScopeGuard([] { CStudyRoomManager::instance()->clear(); });
    CDovivavMainWindow* w = shownWithBoard(role);
    QVERIFY(w);
    if (!request.isEmpty()) {
        // The window's own board, which takes the self-study room's start.
        for (CCoursewareWidget* board : w->findChildren<CCoursewareWidget*>())
            if (board != m_courseware)
                w->m_coursewareWidget = board;
    }
    seen = w;
    if (outcome == QLatin1String("voice ends")) {
        YqSimpleUserInfo voice;
        voice.userId = changed;
        // The voice link has to be open before the list arrives, so that the event which ends it
        // meets a student who is still waiting for a seat.
        w->onSignalResponse(SE_OPEN_RT_VOICE_EVENT, QString(), 0, new QList<YqSimpleUserInfo>{voice});
        QVERIFY(w->m_realTimeVoiceWidget);
    }
    // Seated before the class: the holder's strip is shown, and the seat with its tools.
    QStringList seatedBefore;
    if (press) {
        // The strip with the holder's buttons appears with a table seat, so one is placed
        // beforehand. For the wall outcome the student is seated at the table as well; the list
        // then moves that seat to the wall, and the press comes in between.
        QList<YqUserInfo> before{staged(ids.first(), QStringLiteral("table"))};
        if (outcome == QLatin1String("asked off the wall"))
            before << staged(changed, QStringLiteral("table"));
        for (YqUserInfo& user : before)
            user.online = true;
        w->manageUserOnTabelAndWall(before, false, true);
        // These seats exist before the list and are placed as restored, so the check of camera and
        // microphone requests at the end passes them over.
        seatedBefore = idsOf(w->m_studentCameraWidgets);
        QVERIFY(w->m_allStudentsToolWidget && w->m_allStudentsToolWidget->isVisible());
        w->showCoveredMsgWidget(CCoveredMsgWidget::Hide, QString()); // the room's cover of this test
    }
    if (outcome == QLatin1String("stepped up alone")) {
        // The roster knows the class; the hands-up list shows the student's hand.
        StudentGroup group;
        // The roster gets the same 300 students, online, so that the raised hand belongs to
        // somebody it knows and the list shows a step-up button for it.
        for (const QString& id : ids) {
            group.students << new YqUserInfo(staged(id, QString()));
            group.students.last()->online = true;
        }
        w->m_studentListWidget->addAllStudentGroup(QList<StudentGroup>{group});
        w->m_studentListWidget->onBtHandsUpListClicked();
        w->m_studentListWidget->handsEvent(changed, true);
    }
    if (outcome == QLatin1String("all asked down for the PK")) {
        CVideoPKManager::instance()->showPkModelSelection();
        QVERIFY(CVideoPKManager::instance()->modelSelection());
    }
    QVERIFY(script(QStringLiteral(R"(answer wall_users#1.15.0 [{"success":true,"data":{"wallUsers":[%1]}}])")
                       .arg(entries.join(QLatin1Char(',')))));
    if (!request.isEmpty())
        QVERIFY(script(event));
    // The GUI thread waits here, without its event loop, until the room has answered and sent
    // its event: both reach the window in one go, the event between the placement's slices.
    // (The peer's waits scan every report; each counts past those seen before.)
    const auto countOf = [this](const QString& event, const QString& name) {
        // Counts over the whole run, so it is used for a difference: the number before the action
        // is the base that waitPast has to exceed.
        int n = 0;
        for (const QJsonObject& r : m_server.reports())
            n += r.value(QStringLiteral("event")).toString() == event
                 && (name.isEmpty() || r.value(QStringLiteral("name")).toString() == name);
        return n;
    };
    const auto waitPast = [this](const QString& event, const QString& name, int seen) {
        // The predicate counts the matching reports as the wait goes over them and is satisfied by
        // the first one past the base; the older ones are thus stepped over, not mistaken for the
        // new one.
        int n = 0;
        return m_server.waitFor(event, 15000, nullptr, [&n, seen, &name](const QJsonObject& r) {
            return (name.isEmpty() || r.value(QStringLiteral("name")).toString() == name) && ++n > seen;
        });
    };
    const QString query = QStringLiteral("wall_users#1.15.0");
    const int queries = countOf(QStringLiteral("request"), query);
    const int emitted = countOf(QStringLiteral("emitted"), QString());
    const int asked = request.isEmpty() ? 0 : countOf(QStringLiteral("request"), request);
    // Asks for the list directly. Its answer starts the placement whose slices the event or the
    // press has to hit.
    CSocketControl::instance()->wallUsers(-1);
    if (request == QLatin1String("studyroom_start"))
        CSocketControl::instance()->startStudyRoom(StartStudyRoomInfo());
    if (press) {
        // The holder presses between the slices, with the mouse on the real button.
        QTRY_VERIFY_WITH_TIMEOUT(w->placementPending(), 15000);
        pendingWhenItCame = true;
        seatsWhenItCame = w->m_studentCameraWidgets.size();
        // For most presses there must be no seat yet. For the wall outcome the seat exists, and
        // what must still be to come is its move, hence the check of onWallState there.
        CCameraDisplayWidget* listed = w->getCameraDisplayWidget(changed);
        seatedWhenItCame = outcome == QLatin1String("asked off the wall") ? listed->onWallState == 1 : listed != nullptr;
        const QString name = event.mid(int(qstrlen("press ")));
        QPushButton* button = nullptr;
        if (name == QLatin1String("pkStart")) {
            button = CVideoPKManager::instance()->modelSelection()->findChild<QPushButton*>(name);
        } else if (name == QLatin1String("stepup_button")) {
            // Each raised hand has a button of the same object name, so the item is found by its
            // user first.
            for (HandsUpListItem* item : w->m_studentListWidget->handsUpList()->findChildren<HandsUpListItem*>())
                if (item->getUserId() == changed)
                    button = item->findChild<QPushButton*>(name);
        } else if (name == QLatin1String("the seat's step-down")) {
            // A click on the seat opens its tools.
            QTest::mouseClick(listed, Qt::LeftButton, Qt::NoModifier, listed->rect().center());
            QVERIFY(listed->hoverTool()->isVisible());
            // The seat's tools are told apart by the character on the button, which is its text.
            for (QPushButton* tool : listed->hoverTool()->findChildren<QPushButton*>())
                if (tool->text() == QString(QChar(0xE65F)))
                    button = tool;
        } else {
            button = w->m_allStudentsToolWidget->findChild<QPushButton*>(name);
        }
        // A hidden or disabled button would swallow the click, and the case would then fail much
        // later with a misleading message, so this is checked before the press.
        QVERIFY2(button && button->isVisible() && button->isEnabled(), qPrintable(name));
        QTest::mouseClick(button, Qt::LeftButton);
        // Still pending after the click: the handler ran between slices, and it did not end the
        // placement itself.
        QVERIFY(w->placementPending());
    } else {
        QVERIFY(waitPast(QStringLiteral("request"), query, queries));
        if (request.isEmpty()) {
            const QStringList commands = event.split(QLatin1Char('\n'));
            // The id is put in only where the command has a place for it, because QString::arg
            // complains about a text without one, such as the empty step-down.
            for (const QString& command : commands)
                m_server.command(command.contains(QLatin1String("%1")) ? command.arg(changed) : command);
            // One report is expected per command. The wait needs more than its base, so for two
            // commands the base is raised by one and the second report ends it.
            QVERIFY(waitPast(QStringLiteral("emitted"), QString(), emitted + commands.size() - 1));
        } else {
            QVERIFY(waitPast(QStringLiteral("request"), request, asked));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1000)); // the socket's thread takes both
    }

    // Both conditions are needed: placementPending() is also false before the answer has been
    // handled, and a seat count of 0 or more shows that the event has come.
    QTRY_VERIFY_WITH_TIMEOUT(seatsWhenItCame >= 0 && !w->placementPending(), 60000);
    QVERIFY2(pendingWhenItCame && !seatedWhenItCame, qPrintable(QString::number(seatsWhenItCame)));
    // The students expected are all of the list, less the one who was stepped down. They are
    // compared sorted, because a seat that changes between table and wall changes its place in the
    // order too; the size is checked first so that a shortfall shows as a number.
    QStringList expected = ids;
    if (outcome == QLatin1String("stepped down"))
        expected.removeOne(changed);
    QStringList seated = idsOf(w->m_studentCameraWidgets);
    QCOMPARE(seated.size(), expected.size());
    seated.sort();
    expected.sort();
    QCOMPARE(seated, expected);
    CCameraDisplayWidget* seat = w->getCameraDisplayWidget(changed);
    // The last word of the engine on the student's sound or picture.
    const auto lastCall = [&changed](const QString& name) {
        const QStringList calls = RtcStandIn::calls().filter(name + QLatin1Char('(') + changed + QLatin1Char(','));
        return calls.isEmpty() ? QString() : calls.last();
    };
    if (outcome == QLatin1String("on the wall")) {
        QCOMPARE(seat->onWallState, 1);
    } else if (outcome == QLatin1String("microphone off")) {
        // The other device is checked to be still on: the event names one of the two, and a record
        // overwritten as a whole would lose the other.
        QVERIFY(!seat->userInfo().onMic);
        QVERIFY(seat->userInfo().onVideo);
        QCOMPARE(lastCall(QStringLiteral("muteRemoteAudioStream")), QStringLiteral("muteRemoteAudioStream(%1,true)").arg(changed));
    } else if (outcome == QLatin1String("camera off")) {
        QVERIFY(!seat->userInfo().onVideo);
        QVERIFY(seat->userInfo().onMic);
        QCOMPARE(lastCall(QStringLiteral("muteRemoteVideoStream")), QStringLiteral("muteRemoteVideoStream(%1,true)").arg(changed));
    } else if (outcome == QLatin1String("asked down")) {
        // A student who left is asked down by the holder's window, once, even though the seat was
        // made after the student had gone.
        QList<QJsonObject> downs = requestsSoFar(QStringLiteral("off_table"));
        QCOMPARE(downs.size(), 1);
        QCOMPARE(firstArg(downs.first()).value(QStringLiteral("userId")).toString(), changed);
    } else if (outcome == QLatin1String("device state")) {
        QVERIFY(!seat->userInfo().audioDeviceOk);
        QVERIFY(seat->userInfo().videoDeviceOk);
    } else if (outcome == QLatin1String("renamed")) {
        QCOMPARE(seat->userInfo().name, QStringLiteral("新名字"));
    } else if (outcome == QLatin1String("coins")) {
        QCOMPARE(seat->userInfo().coinCount, 42);
        // Another student of the list must not have the number, which shows that the coins went to
        // the named one alone.
        QVERIFY(w->getCameraDisplayWidget(ids.last())->userInfo().coinCount != 42);
    } else if (outcome == QLatin1String("praise lands")) {
        // The icon flies to the student's seat where the row has put it.
        QPropertyAnimation* path = nullptr;
        QLabel* flight = nullptr;
        for (CBriefCoveredMsgWidget* overlay : w->findChildren<CBriefCoveredMsgWidget*>()) {
            // Several overlays may exist, so the right one is known by its flying label and by the
            // animation whose target is that label.
            flight = overlay->findChild<QLabel*>(QStringLiteral("praiseFlight"));
            for (QPropertyAnimation* animation : overlay->findChildren<QPropertyAnimation*>())
                if (flight && animation->targetObject() == flight)
                    path = animation;
            if (path)
                break;
        }
        QVERIFY(path);
        // The animation's end rectangle is in the coordinates of the label's parent and is mapped
        // into the window, where the seat's own place is given. Two pixels are allowed for halves
        // lost when the centres are taken.
        const QPoint centre = flight->parentWidget()->mapTo(w, path->endValue().toRect().center());
        QVERIFY2((centre - seat->geometry().center()).manhattanLength() <= 2,
                 qPrintable(QStringLiteral("%1,%2").arg(centre.x()).arg(centre.y())));
    } else if (outcome == QLatin1String("voice ends")) {
        QList<YqUserInfo> voice;
        w->m_realTimeVoiceWidget->getLianMaiUserInfos(voice);
        QVERIFY(voice.isEmpty());
    }
    // After the step-down there is no seat, so the pointer is null and there is nothing to take a
    // picture of.
    if (seat) {
        // For looking at it only: the student's seat as the event left it, and the window.
        QString name = QStringLiteral("placement-") + outcome;
        classroomtest::shoot(seat, qPrintable(name.replace(QLatin1Char(' '), QLatin1Char('-'))));
        if (outcome == QLatin1String("device state") && !qEnvironmentVariableIsEmpty("YQ_CLASSROOM_SHOTS")) {
            w->showCoveredMsgWidget(CCoveredMsgWidget::Hide, QString()); // the room's cover of this test
            QTest::qWait(200);
            shootScreen(w, "placement-window");
        }
    }
    const QStringList sent = mediaRequestsSoFar();
    if (outcome == QLatin1String("voice ends")) {
        // The seat's microphone stays open: no request names the student to close it.
        for (const QString& request : sent.filter(QStringLiteral("off_user_mic:")))
            QVERIFY2(!request.split(QLatin1Char(':')).last().split(QLatin1Char(',')).contains(changed), qPrintable(request));
    }
    // The last closing request must name all the table seats, those already seated at the press
    // and those that followed. The strip's button has to agree with it, both in its checked state
    // and in its text.
    if (outcome == QLatin1String("all muted")) {
        // Every table seat's microphone is closed, those seated after the start too.
        const QStringList closed = sent.filter(QStringLiteral("off_user_mic:"));
        QVERIFY(!closed.isEmpty());
        QStringList named = closed.last().mid(int(qstrlen("off_user_mic:"))).split(QLatin1Char(','));
        named.sort();
        QCOMPARE(named, seated);
        for (CCameraDisplayWidget* shown : qAsConst(w->m_studentCameraWidgets))
            QVERIFY2(!shown->userInfo().onMic, qPrintable(shown->userId()));
        QVERIFY(w->m_btMuteAllMic->isChecked());
        QCOMPARE(w->m_btMuteAllMic->text(), QString(QChar(0xE6B0)));
    }
    // The users a stage request names, in the order sent.
    const auto named = [this](const QString& request) {
        QStringList users;
        // Fenced by requestsSoFar, so an empty list means that no such request was sent, which the
        // two step-up outcomes rely on.
        for (const QJsonObject& r : requestsSoFar(request))
            users << firstArg(r).value(QStringLiteral("userId")).toString();
        return users;
    };
    if (outcome.startsWith(QLatin1String("all asked down"))) {
        // One step-down for every seat, in seat order, those seated after the press too.
        QCOMPARE(named(QStringLiteral("off_table")), idsOf(w->m_studentCameraWidgets));
        if (outcome.endsWith(QLatin1String("for the PK")))
            QCOMPARE(CVideoPKManager::instance()->pkStage(), CVideoPKManager::PkPreparing);
    } else if (outcome == QLatin1String("all praised")) {
        // One request carries all the names; several partial ones would fail here.
        const QList<QJsonObject> praises = requestsSoFar(QStringLiteral("praise"));
        QCOMPARE(praises.size(), 1);
        QStringList praised;
        for (const QJsonValue& id : firstArg(praises.first()).value(QStringLiteral("praiseUserIds")).toArray())
            praised << id.toString();
        QCOMPARE(praised, idsOf(w->m_studentCameraWidgets));
    } else if (outcome == QLatin1String("stepped up alone")) {
        // The student has a seat of the list: no other one makes room for it.
        QCOMPARE(named(QStringLiteral("on_table")), QStringList{changed});
        QCOMPARE(named(QStringLiteral("off_table")), QStringList());
    } else if (outcome == QLatin1String("asked off the wall")) {
        QCOMPARE(named(QStringLiteral("off_wall")), QStringList{changed});
        QCOMPARE(named(QStringLiteral("off_table")), QStringList());
    }
    // Only the holder's window asks for media, so for a student the case ends here.
    if (role != QLatin1String("TEACHER"))
        return;
    // The holder asked for every new seat's camera and microphone, the stepped-down one's too.
    for (const QString& id : ids) {
        if (seatedBefore.contains(id))
            continue;
        QVERIFY2(sent.contains(QStringLiteral("on_user_video:") + id), qPrintable(id));
        QVERIFY2(sent.contains(QStringLiteral("on_user_mic:") + id), qPrintable(id));
    }
}

void CDovivavMediaTest::wallSeatsTakeTheirPlace_data()
{
    // The expected places come from the same metrics the window lays itself out with, so the rows
    // hold for the set screen size without fixed pixel numbers.
    const UiMetrics& ui = CYqYavCore::instance()->uiMetrics;
    const QSize seat(ui.zoomSeatWidth, ui.zoomSeatHeight);
    QTest::addColumn<YqUserInfo>("entry");
    // The box row, worked out: left 100 + 0.1 x 800 = 180, top 0.2 x 450 = 90 under the board's,
    // width 0.25 x 800 = 200, height 0.25 x 450 = 112.5, cut to 112. With a ratio of 0.01 the
    // width is 8, under 11, so the box is ignored and x, y and the default size count. Places
    // outside are pushed back until the seat lies wholly on the wall.
    QTest::addColumn<QRect>("place"); // window coordinates
    // The courseware is at (100, its top without seats), 800 x 450.
    QTest::newRow("a scale box") << staged("w", "wall", 7, 9, 0.1f, 0.2f, 0.25f, 0.25f) << QRect(180, ui.boardY + 90, 200, 112);
    QTest::newRow("a box under 11 px: the default size at (x, y)")
        << staged("w", "wall", 320, 260, 0.1f, 0.2f, 0.01f, 0.5f) << QRect(QPoint(320, 260), seat);
    QTest::newRow("no box: the default size at (x, y)") << staged("w", "wall", 320, 260) << QRect(QPoint(320, 260), seat);
    QTest::newRow("far beyond the wall: inside it")
        << staged("w", "wall", 900000, -900000) << QRect(QPoint(ui.contentWidth - 9 - seat.width() + 1, ui.boardYWithSeats), seat);
    QTest::newRow("a huge negative place: inside the wall")
        << staged("w", "wall", std::numeric_limits<int>::min(), std::numeric_limits<int>::max())
        << QRect(QPoint(0, 768 - 51 - seat.height() + 1), seat);
    QTest::newRow("a ratio that is not a number: the default size")
        << staged("w", "wall", 320, 260, 0.1f, 0.2f, std::numeric_limits<float>::quiet_NaN(), 0.5f) << QRect(QPoint(320, 260), seat);
    QTest::newRow("a huge box: no larger than the wall")
        << staged("w", "wall", 0, 0, 0.0f, 0.0f, 1e30f, 1e30f)
        << QRect(QPoint(0, ui.boardYWithSeats), QSize(ui.contentWidth - 9 + 1, 768 - 51 - ui.boardYWithSeats + 1));
}

void CDovivavMediaTest::wallSeatsTakeTheirPlace()
{
    // Places one wall seat in a shown window and checks its geometry, then asks the window's own
    // calculation for the same place.
    QFETCH(YqUserInfo, entry);
    QFETCH(QRect, place);
    CDovivavMainWindow* w = make(QStringLiteral("STUDENT"));
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    // The rows take the wall's lower edge from a window 768 high, so a window that the screen had
    // cut down would make them meaningless.
    QCOMPARE(w->height(), 768);
    // Where the courseware stays while no seat is on the table.
    giveCourseware(w, QRect(100, CYqYavCore::instance()->uiMetrics.boardY, 800, 450));
    w->manageUserOnTabelAndWall({entry}, false, false);
    CCameraDisplayWidget* seat = w->getCameraDisplayWidget(QStringLiteral("w"));
    QVERIFY(seat);
    QCOMPARE(seat->onWallState, 1);
    QCOMPARE(seat->geometry(), place);
    QVERIFY(seat->isVisible());
    // With true as its last argument the calculation answers in screen coordinates, so the
    // expected place is moved by the window's origin before it is compared.
    QCOMPARE(w->calOnWallStudentCameraPos(UserOnWallPos{entry.positionX, entry.positionY, entry.scaleLeft, entry.scaleTop,
                                                        entry.scaleWidth, entry.scaleHeight}, true),
             place.translated(w->mapToGlobal(QPoint(0, 0))));
}

void CDovivavMediaTest::tableRowIsCentred_data()
{
    QTest::addColumn<int>("seats");
    QTest::addColumn<bool>("holder");
    QTest::newRow("one seat") << 1 << true;
    QTest::newRow("three seats") << 3 << true;
    QTest::newRow("six seats, not the holder") << 6 << false;
    QTest::newRow("no seat") << 0 << true;
}

void CDovivavMediaTest::tableRowIsCentred()
{
    // The row is centred, and it moves the courseware: with a table seat the board stands lower
    // and the wall seats go down with it, and without one both rise again. The strip of bulk
    // buttons shows for the holder alone, and just while somebody is at the table.
    QFETCH(int, seats);
    QFETCH(bool, holder);
    CDovivavMainWindow* w = make(holder ? QStringLiteral("TEACHER") : QStringLiteral("STUDENT"));
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    const UiMetrics& ui = CYqYavCore::instance()->uiMetrics;
    giveCourseware(w, QRect(ui.boardX, ui.boardY, ui.boardWidth, ui.boardHeight));
    // Strip and button are made by hand here, as children of the window, which deletes them;
    // isVisibleTo below then tells whether the window meant them to be shown.
    w->m_allStudentsToolWidget = new QWidget(w);
    w->m_btMuteAllMic = new QPushButton(w->m_allStudentsToolWidget);
    w->m_btMuteAllMic->setCheckable(true);
    // A wall seat rides along with the courseware.
    w->manageUserOnTabelAndWall({staged(QStringLiteral("w"), QStringLiteral("wall"), 400, 500)}, false, false);
    const QPoint wallBefore = w->getCameraDisplayWidget(QStringLiteral("w"))->pos();
    QList<YqUserInfo> users;
    for (int i = 0; i < seats; ++i)
        users << staged(QString::number(i), QStringLiteral("table"));
    users << staged(QStringLiteral("w"), QStringLiteral("wall"), 400, 500);
    w->manageUserOnTabelAndWall(users, false, true);
    const int gap = ui.cameraSpacing;
    // The start is 24 plus half of the space that is left. For three seats that space is
    // contentWidth - 24 less two gaps and three seat widths; each following seat stands one width
    // and one gap further on.
    int x = 24 + (ui.contentWidth - 24 - (seats - 1) * gap - seats * ui.seatWidth) / 2;
    for (int i = 0; i < seats; ++i) {
        CCameraDisplayWidget* seat = w->getCameraDisplayWidget(QString::number(i));
        QCOMPARE(seat->geometry(), QRect(x, ui.seatRowTop, ui.seatWidth, ui.seatHeight));
        x += ui.seatWidth + gap;
    }
    QCOMPARE(m_courseware->y(), seats ? int(ui.boardYWithSeats) : int(ui.boardY));
    const int shift = m_courseware->y() - ui.boardY;
    // The distance is measured at the courseware and expected at the wall seat, so the seat keeps
    // its place relative to the board.
    QCOMPARE(w->getCameraDisplayWidget(QStringLiteral("w"))->pos(), wallBefore + QPoint(0, shift));
    QCOMPARE(w->m_allStudentsToolWidget->isVisibleTo(w), seats > 0 && holder);
    // Back to no table seat: the courseware rises again and the strip hides.
    w->manageUserOnTabelAndWall({}, false, true);
    // The empty list removes the wall seat too, so nothing is left that could hold the board down.
    QCOMPARE(m_courseware->y(), int(ui.boardY));
    QVERIFY(!w->m_allStudentsToolWidget->isVisibleTo(w));
}

CDovivavMainWindow* CDovivavMediaTest::shownTeacherWithBoard()
{
    return shownWithBoard(QStringLiteral("TEACHER"));
}

CDovivavMainWindow* CDovivavMediaTest::shownWithBoard(const QString& role)
{
    CDovivavMainWindow* w = make(role);
    w->show();
    if (!QTest::qWaitForWindowExposed(w))
        return nullptr;
    const UiMetrics& ui = CYqYavCore::instance()->uiMetrics;
    giveCourseware(w, QRect(ui.boardX, ui.boardY, ui.boardWidth, ui.boardHeight));
    return w;
}

// Prepares both answers before the step-up: the one to on_table brings the group number, with
// which the window then asks for the wall users, and the one to that query brings the whole list.
// If either cannot be scripted, no step-up is sent and the result is false. Seating goes on in the
// event loop afterwards, so the caller waits for it.
bool CDovivavMediaTest::groupUp(CDovivavMainWindow* w, const QStringList& ids, int group)
{
    QStringList entries;
    for (const QString& id : ids)
        entries << QStringLiteral(R"({"userId":"%1","position":{"position":"table"}})").arg(id);
    const bool scripted =
        script(QStringLiteral(R"(answer on_table [{"success":true,"data":{"groupSeq":%1}}])").arg(group))
        && script(QStringLiteral(R"(answer wall_users#1.15.0 [{"success":true,"data":{"groupSeq":%1,"wallUsers":[%2]}}])")
                      .arg(group)
                      .arg(entries.join(QLatin1Char(','))));
    if (scripted)
        w->onUserStepUp(YavClientGlobal::StepUpGroupByHand, QString(), group, QRect());
    return scripted;
}

void CDovivavMediaTest::aLargeGroupUpFillsTheRow_data()
{
    // The small group is placed quickly; the large one shows that the row's rules hold when it is
    // far wider than the window.
    QTest::addColumn<int>("students");
    QTest::newRow("a group of 10") << 10;
    QTest::newRow("a group of 1,000") << 1000;
}

// The holder steps a group up; the room answers the stage request with a group number and the
// wall-users query with the whole class on the table. Once seated, every seat of the row is in
// list order at the place the row's rules give, from the row's start to its end, and shown.
void CDovivavMediaTest::aLargeGroupUpFillsTheRow()
{
    QFETCH(int, students);
    CDovivavMainWindow* w = shownTeacherWithBoard();
    QVERIFY(w);
    const UiMetrics& ui = CYqYavCore::instance()->uiMetrics;
    QStringList ids;
    QStringList entries;
    for (int i = 0; i < students; ++i) {
        ids << QString::number(20000 + i);
        entries << QStringLiteral(R"({"userId":"%1","position":{"position":"table"}})").arg(ids.last());
    }
    QVERIFY(groupUp(w, ids, 3));
    // The size is asked for together with placementPending(), because nothing is pending before
    // the answer has come either.
    QTRY_VERIFY_WITH_TIMEOUT(w->m_studentCameraWidgets.size() == students && !w->placementPending(), 120000);
    QCOMPARE(idsOf(w->m_studentCameraWidgets), ids);
    QCOMPARE(m_courseware->y(), int(ui.boardYWithSeats));
    // The first seat where the row centres them all, each next one a seat and a gap further.
    const auto rowMisplaced = [w, &ui]() -> QString {
        // Walks the seats in list order and returns the id of the first that stands wrong, or an
        // empty text. For a large n the start becomes negative, so the row reaches past both sides
        // of the window; the rule for the places stays the same.
        const QList<CCameraDisplayWidget*>& seats = w->m_studentCameraWidgets;
        const int n = seats.size();
        int x = 24 + (ui.contentWidth - 24 - (n - 1) * ui.cameraSpacing - n * ui.seatWidth) / 2;
        for (CCameraDisplayWidget* seat : seats) {
            if (seat->onWallState != 0 || !seat->isVisible()
                || seat->geometry() != QRect(x, ui.seatRowTop, ui.seatWidth, ui.seatHeight))
                return seat->userId();
            x += ui.seatWidth + ui.cameraSpacing;
        }
        return QString();
    };
    QCOMPARE(rowMisplaced(), QString());
    // A newer answer keeps the back half and adds as many new students: the kept seats keep
    // their order, the new ones follow, and the row is laid out again for its new length.
    QStringList next = ids.mid(students / 2);
    QStringList nextEntries = entries.mid(students / 2);
    for (int i = 0; i < students / 2; ++i) {
        next << QString::number(40000 + i);
        nextEntries << QStringLiteral(R"({"userId":"%1","position":{"position":"table"}})").arg(next.last());
    }
    QVERIFY(script(QStringLiteral(R"(answer wall_users#1.15.0 [{"success":true,"data":{"wallUsers":[%1]}}])")
                       .arg(nextEntries.join(QLatin1Char(',')))));
    CSocketControl::instance()->wallUsers(3);
    // Compared as a list this time, because the number of seats is the same before and after and
    // would prove nothing.
    QTRY_VERIFY_WITH_TIMEOUT(idsOf(w->m_studentCameraWidgets) == next && !w->placementPending(), 120000);
    QCOMPARE(rowMisplaced(), QString());
}

// Paint events a widget receives.
class PaintCounter : public QObject
{
public:
    // Watches the widget from outside through an event filter. The widget does not own the
    // counter; Qt drops the filter when the counter is destroyed first.
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    // Counts since the counter was made, so it is made after the window's first paints are done.
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        paints += event->type() == QEvent::Paint ? 1 : 0;
        // False passes the event on, so the widget paints as usual and is not changed by being
        // watched.
        return false;
    }
};

void CDovivavMediaTest::seatingRepaintsOnlyWhatChanged_data()
{
    QTest::addColumn<int>("students");
    QTest::addColumn<bool>("timer");
    QTest::newRow("a group of 3") << 3 << false;
    QTest::newRow("a group of 120") << 120 << false;
    QTest::newRow("a group of 3, the timer open") << 3 << true;
}

// The holder steps a group up and the room seats it. The seats hold no pop-up windows until one
// is asked for, the roster beside the courseware is not painted again, and the stacking ends with
// the background lowest, then the hands-up button; an open timer panel stays over the courseware,
// in sight.
void CDovivavMediaTest::seatingRepaintsOnlyWhatChanged()
{
    // Covers three costs of seating at once: windows made per seat, paints of a list that did not
    // change, and the stacking order of the window's children.
    QFETCH(int, students);
    QFETCH(bool, timer);
    CDovivavMainWindow* w = shownTeacherWithBoard();
    QVERIFY(w);
    w->showCoveredMsgWidget(CCoveredMsgWidget::Hide, QString());
    // The timer belongs to a singleton, so it is closed on each way out of the case, also when a
    // check fails half-way.
    const auto closeTimer = qScopeGuard([] { CTimerManager::instance()->timerClose(); });
    if (timer) {
        CTimerManager::instance()->openTimerNoSync(w->coursewareArea(), w);
        QVERIFY(CTimerManager::instance()->timerWidget());
        // Must be a direct child of the window, since the stacking below is read among the
        // window's own children.
        QCOMPARE(CTimerManager::instance()->timerWidget()->parentWidget(), static_cast<QWidget*>(w));
    }
    // The roster's list, beside the courseware and away from the row (its go-up button changes
    // its own text for the next group).
    QVERIFY(w->m_studentListWidget);
    QScrollArea* list = nullptr;
    for (QScrollArea* area : w->m_studentListWidget->findChildren<QScrollArea*>()) {
        if (area->isVisible())
            list = area;
    }
    QVERIFY(list);
    // Lets the paints of the first showing pass, so that the counter starts from a window at rest.
    QTest::qWait(200);
    PaintCounter roster(list->viewport());
    QStringList ids;
    for (int i = 0; i < students; ++i)
        ids << QString::number(30000 + i);
    QVERIFY(groupUp(w, ids, 2));
    QTRY_VERIFY_WITH_TIMEOUT(w->m_studentCameraWidgets.size() == students && !w->placementPending(), 60000);
    // Paint events are posted and come after the placement is reported as done; without the wait
    // the count could be read too early.
    QTest::qWait(200);
    shootScreen(w, qPrintable(QStringLiteral("classroom-seated-%1%2").arg(students).arg(timer ? "-timer" : "")));
    // An open timer panel is lowered under the background each time, which then goes down again.
    if (!timer)
        QCOMPARE(roster.paints, 0);
    for (CCameraDisplayWidget* seat : qAsConst(w->m_studentCameraWidgets)) {
        // A pop-up made together with the seat would show up here as a descendant that is a
        // window, and there would be one for each seat of a large group.
        for (QWidget* child : seat->findChildren<QWidget*>()) {
            QVERIFY2(!child->isWindow(), qPrintable(seat->userId() + QLatin1Char(' ') + child->metaObject()->className()));
        }
    }
    // Asked for after that check, since asking is what creates it.
    QVERIFY(w->m_studentCameraWidgets.first()->hoverTool());
    QList<QWidget*> stack;
    // Qt keeps the child widgets of a parent in stacking order, the lowest first, and raise and
    // lower move them in this list. So an index here is a height.
    for (QObject* child : w->children()) {
        if (child->isWidgetType())
            stack << static_cast<QWidget*>(child);
    }
    QVERIFY(w->m_handsupToolWidget);
    QCOMPARE(stack.mid(0, 2), (QList<QWidget*>{w->backgroundWidget(), w->m_handsupToolWidget}));
    if (timer) {
        QWidget* panel = CTimerManager::instance()->timerWidget();
        QVERIFY(w->m_coursewareWidget);
        QVERIFY(stack.indexOf(panel) > stack.indexOf(w->m_coursewareWidget));
        // Being above the board is not enough: the visible region also takes off whatever else
        // covers the panel.
        QVERIFY(panel->visibleRegion().contains(panel->rect().center()));
    }
}

void CDovivavMediaTest::seatStatusFollowsItsPlace()
{
    // The pointer "a" is taken once and used after each later answer, so the case also needs the
    // widget to be kept when its place changes, not replaced by a new one.
    CDovivavMainWindow* w = make(QStringLiteral("TEACHER"));
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    giveCourseware(w);
    w->manageUserOnTabelAndWall(tableOf({QStringLiteral("a"), QStringLiteral("b")}), false, true);
    CCameraDisplayWidget* a = w->getCameraDisplayWidget(QStringLiteral("a"));
    QCOMPARE(a->status(), CCameraDisplayWidget::StatusTable);
    // Onto the wall and back: one field tells where the seat is, and the record follows.
    w->manageUserOnTabelAndWall({staged("a", "wall", 200, 300, 0.1f, 0.1f, 0.3f, 0.3f), staged("b", "table")}, false, true);
    QCOMPARE(a->status(), CCameraDisplayWidget::StatusWall);
    QCOMPARE(a->userInfo().positionKind, QStringLiteral("wall"));
    QCOMPARE(a->userInfo().scaleWidth, 0.3f);
    // A later answer with another place keeps the record current too.
    w->manageUserOnTabelAndWall({staged("a", "wall", 250, 310, 0.2f, 0.2f, 0.3f, 0.3f), staged("b", "table")}, false, true);
    // The seat was on the wall already, and just its numbers changed; the record must follow even
    // when the kind stays the same.
    QCOMPARE(a->userInfo().scaleLeft, 0.2f);
    w->manageUserOnTabelAndWall({staged("a", "table"), staged("b", "table")}, false, true);
    QCOMPARE(a->status(), CCameraDisplayWidget::StatusTable);
    QCOMPARE(a->userInfo().positionKind, QStringLiteral("table"));
    // A return to the table clears the old wall place from the record, so it cannot be taken for a
    // place that still counts.
    QCOMPARE(a->userInfo().positionX, 0);
    // Back on the table it goes to the end of the row.
    QCOMPARE(idsOf(w->m_studentCameraWidgets), (QStringList{"b", "a"}));
    QCOMPARE(a->size(), QSize(CYqYavCore::instance()->uiMetrics.seatWidth, CYqYavCore::instance()->uiMetrics.seatHeight));
}

void CDovivavMediaTest::bulkActionsOfTheHolder()
{
    // Mute all and step down all deal with the table seats, and the forced step-down with the wall
    // seats. The wall seat "w" is there throughout to show that the first two leave it alone.
    CDovivavMainWindow* w = make(QStringLiteral("TEACHER"));
    w->m_btMuteAllMic = new QPushButton(w);
    w->m_btMuteAllMic->setCheckable(true);
    // Only wall seats: the glyph turns, nothing is sent.
    w->manageUserOnTabelAndWall({staged(QStringLiteral("w"), QStringLiteral("wall"), 300, 400)}, false, true);
    requestsSoFar();
    m_mark = m_server.reports().size();
    // setChecked does not emit clicked, so the slot is called by hand after it, as a real click
    // would first turn the button and then call it.
    w->m_btMuteAllMic->setChecked(true);
    w->onBtMuteAllMicClicked();
    QCOMPARE(w->m_btMuteAllMic->text(), QString(QChar(0xE6B0)));
    QVERIFY(requestsSoFar(QStringLiteral("off_user_mic")).isEmpty());
    // Two table seats and the wall seat.
    QList<YqUserInfo> users = tableOf({QStringLiteral("a"), QStringLiteral("b")});
    users << staged(QStringLiteral("w"), QStringLiteral("wall"), 300, 400);
    w->manageUserOnTabelAndWall(users, false, true);
    // The new placement has brought table seats with open microphones, so the button checked
    // before must have been released.
    QVERIFY(!w->m_btMuteAllMic->isChecked()); // the table seats' microphones are on
    w->m_btMuteAllMic->setChecked(true);
    w->onBtMuteAllMicClicked();
    const QList<QJsonObject> muted = requestsSoFar(QStringLiteral("off_user_mic"));
    QCOMPARE(muted.size(), 1);
    // A single request names the seats, and the seats' own records change without waiting for the
    // room's event.
    QCOMPARE(firstArg(muted.first()).value(QStringLiteral("userIds")).toArray(), (QJsonArray{"a", "b"}));
    QVERIFY(!w->getCameraDisplayWidget(QStringLiteral("a"))->userInfo().onMic);
    QVERIFY(w->getCameraDisplayWidget(QStringLiteral("w"))->userInfo().onMic);
    // Works the button's state out again from the seats. It stays checked, as both table
    // microphones are off and the wall seat's open one does not count.
    w->onTableCameraMicStateChange();
    QVERIFY(w->m_btMuteAllMic->isChecked());
    // Step down all takes the table, the forced step-down the wall.
    w->onBtStepDownAllClicked();
    w->forceStepdownUserOnWall();
    QStringList sent;
    for (const QJsonObject& r : requestsSoFar()) {
        const QString name = r.value(QStringLiteral("name")).toString();
        if (name == QLatin1String("off_table") || name == QLatin1String("off_wall"))
            sent << name + QLatin1Char(':') + firstArg(r).value(QStringLiteral("userId")).toString();
    }
    QCOMPARE(sent, (QStringList{"off_table:a", "off_table:b", "off_wall:w"}));
}

// ---- stage and media events ------------------------------------------------------------------

void CDovivavMediaTest::stageAnswersAskForTheWall_data()
{
    QTest::addColumn<QString>("scriptLine"); // room-server command
    QTest::addColumn<int>("stepUp");         // kind sent by the window first, -1 none
    // Null and undefined are different here. Null means that the query is sent and its groupSeq is
    // null; undefined means that no query may be sent at all.
    QTest::addColumn<QJsonValue>("group");   // the wall_users request's groupSeq; undefined: none sent
    QTest::addColumn<bool>("toast");
    QTest::newRow("44 with a group") << R"(answer on_table [{"success":true,"data":{"groupSeq":3}}])" << 0 << QJsonValue(3) << false;
    QTest::newRow("44 without a group") << R"(answer on_table [{"success":true,"data":{}}])" << 0 << QJsonValue(QJsonValue::Null) << false;
    QTest::newRow("44 refused") << R"(answer on_table [{"success":false,"desc":"full"}])" << 0 << QJsonValue(QJsonValue::Undefined) << true;
    QTest::newRow("45 with a group") << R"(emit on_table [{"groupSeq":5}])" << -1 << QJsonValue(5) << false;
    // The event does carry the number 5, and the query must still go out with null.
    QTest::newRow("49 never a group")
        << R"(emit on_wall [{"onWallUser":"u1","offUser":"","groupSeq":5,"position":{"position":"wall","x":1,"y":2}}])" << -1
        << QJsonValue(QJsonValue::Null) << false;
}

void CDovivavMediaTest::stageAnswersAskForTheWall()
{
    // An "answer" line is kept by the server until the window's request comes; an "emit" line
    // takes effect at once, and for it no step-up is sent.
    QFETCH(QString, scriptLine);
    QFETCH(int, stepUp);
    QFETCH(QJsonValue, group);
    QFETCH(bool, toast);
    CDovivavMainWindow* w = make(QStringLiteral("TEACHER"));
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QVERIFY(script(scriptLine));
    if (stepUp >= 0)
        w->onUserStepUp(YavClientGlobal::StepUpType(stepUp), QStringLiteral("u1"), -1, QRect());
    if (group.isUndefined()) {
        // For a refusal, waiting for the message also makes sure that the answer has been handled,
        // so the missing query below is not just a late one.
        QTRY_VERIFY(!w->findChildren<CToastMessage*>().isEmpty() || !toast);
        QVERIFY(requestsSoFar(QStringLiteral("wall_users#1.15.0")).isEmpty());
    } else {
        // The answer comes back through the GUI thread's event loop before the query goes out.
        QElapsedTimer clock;
        clock.start();
        // Polls without a fence. The window sends the query after the answer has passed through
        // the event loop, and a fence sent now could overtake it and give an empty list.
        while (clock.elapsed() < 10000 && !reportedSince(QStringLiteral("wall_users#1.15.0")))
            QTest::qWait(20);
        const QList<QJsonObject> asked = requestsSoFar(QStringLiteral("wall_users#1.15.0"));
        QCOMPARE(asked.size(), 1);
        QCOMPARE(firstArg(asked.first()).value(QStringLiteral("groupSeq")), group);
    }
    QCOMPARE(!w->findChildren<CToastMessage*>().isEmpty(), toast);
}

void CDovivavMediaTest::wallUsersAnswerRebuildsTheSeats_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QStringList>("seats");
    QTest::addColumn<QStringList>("media"); // requests of the holder
    QTest::addColumn<QStringList>("onStage");
    QTest::addColumn<QStringList>("onVoice");
    // One user at the table with an open voice link and one on the wall: the stage list must get
    // both, and the voice list the first alone.
    const QString users = QStringLiteral(
        R"("wallUsers":[{"userId":"a","position":{"position":"table"},"onRTVoice":true},)"
        R"({"userId":"b","position":{"position":"wall","x":300,"y":400}}])");
    QTest::newRow("a group number keeps the microphones off")
        << QStringLiteral(R"([{"success":true,"data":{"groupSeq":2,%1}}])").arg(users) << QStringList{"a", "b"}
        << QStringList{"on_user_video:a", "on_user_video:b", "off_user_mic:a"} << QStringList{"a", "b"} << QStringList{"a"};
    QTest::newRow("no group number opens them")
        << QStringLiteral(R"([{"success":true,"data":{%1}}])").arg(users) << QStringList{"a", "b"}
        << QStringList{"on_user_video:a", "on_user_mic:a", "on_user_video:b", "on_user_mic:b"} << QStringList{"a", "b"}
        << QStringList{"a"};
    QTest::newRow("success without a list removes every seat")
        << QStringLiteral(R"([{"success":true,"data":{}}])") << QStringList() << QStringList() << QStringList() << QStringList();
    QTest::newRow("a failed answer changes nothing")
        << QStringLiteral(R"([{"success":false,"msg":"no"}])") << QStringList{"old"} << QStringList() << QStringList{"old"}
        << QStringList{"old"};
}

void CDovivavMediaTest::wallUsersAnswerRebuildsTheSeats()
{
    // Starts with the seat "old" and the same name in both lists, so the rows show what an answer
    // replaces and that a failed one leaves everything standing.
    QFETCH(QString, answer);
    QFETCH(QStringList, seats);
    QFETCH(QStringList, media);
    QFETCH(QStringList, onStage);
    QFETCH(QStringList, onVoice);
    CDovivavMainWindow* w = make(QStringLiteral("TEACHER"));
    w->manageUserOnTabelAndWall(tableOf({QStringLiteral("old")}), false, true);
    CourseInfo& lesson = CYqYavCore::instance()->courseInfo;
    lesson.onWallStudentIds = QStringList{"old"};
    lesson.tableStudentIds = QStringList{"old"};
    requestsSoFar();
    m_mark = m_server.reports().size();
    QVERIFY(script(QStringLiteral("answer wall_users#1.15.0 ") + answer));
    CSocketControl::instance()->wallUsers(2);
    QTRY_COMPARE(idsOf(w->m_studentCameraWidgets), seats);
    // In the failed row the seats match from the start, so the wait above passes at once. This
    // pause gives the answer time to arrive before the same check is made again.
    QTest::qWait(100);
    QCOMPARE(idsOf(w->m_studentCameraWidgets), seats);
    QCOMPARE(mediaRequestsSoFar(), media);
    QCOMPARE(lesson.onWallStudentIds, onStage);
    // In spite of its name this list holds the users whose entry has onRTVoice, which is why "b"
    // is missing from it.
    QCOMPARE(lesson.tableStudentIds, onVoice);
}

void CDovivavMediaTest::stepDownsAndMovesApplyToTheSeats()
{
    // Feeds the window a series of step-downs and moves through onSignalResponse, each built by
    // hand, so that incomplete ones can be included. The seats after each step are the start of
    // the next, so the order of the steps matters.
    CDovivavMainWindow* w = make(QStringLiteral("STUDENT"));
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    giveCourseware(w);
    w->manageUserOnTabelAndWall({staged("a", "table"), staged("b", "table"), staged("c", "wall", 300, 400)}, false, true);
    CYqYavCore::instance()->courseInfo.onWallStudentIds = QStringList{"a", "b", "c"};
    // The PK takes the emptiness reports while it prepares.
    CVideoPKManager::instance()->setPkStage(CVideoPKManager::PkPreparing);
    // The payloads are made with new and not deleted in this case after they have been handed
    // over.
    auto event = [w](SignalEventType code, const QString& text, int status, TableWallInfo* info) {
        w->onSignalResponse(code, text, status, info);
    };
    // Users without seats: the seats stay.
    auto* nobody = new TableWallInfo;
    nobody->offUsers << QStringLiteral("zz");
    event(SE_OFF_TABLE_EVENT, QString(), 0, nobody);
    QCOMPARE(idsOf(w->m_studentCameraWidgets), (QStringList{"a", "b", "c"}));
    // A move of an unknown user rebuilds the seats unchanged; a move to an unknown kind is left out.
    auto* unknown = new TableWallInfo;
    unknown->onUsers << QStringLiteral("zz");
    // A position is given here as well, so the unknown user is the reason that nothing changes and
    // not a missing place.
    unknown->positions << UserOnWallPos{10, 10, 0, 0, 0, 0};
    event(SE_MOVE_POSITION_EVENT, QStringLiteral("wall"), 0, unknown);
    auto* strange = new TableWallInfo;
    strange->onUsers << QStringLiteral("a");
    strange->positions << UserOnWallPos{10, 10, 0, 0, 0, 0};
    event(SE_MOVE_POSITION_EVENT, QStringLiteral("ceiling"), 0, strange);
    QCOMPARE(w->getCameraDisplayWidget(QStringLiteral("a"))->onWallState, 0);
    // A move without its position changes nothing.
    auto* unplaced = new TableWallInfo;
    unplaced->onUsers << QStringLiteral("a");
    event(SE_MOVE_POSITION_ACK, QStringLiteral("wall"), 0, unplaced);
    QCOMPARE(w->getCameraDisplayWidget(QStringLiteral("a"))->onWallState, 0);
    // "a" onto the wall.
    auto* move = new TableWallInfo;
    move->onUsers << QStringLiteral("a");
    move->positions << UserOnWallPos{150, 300, 0.1f, 0.2f, 0.3f, 0.3f};
    event(SE_MOVE_POSITION_EVENT, QStringLiteral("wall"), 0, move);
    CCameraDisplayWidget* a = w->getCameraDisplayWidget(QStringLiteral("a"));
    QCOMPARE(a->onWallState, 1);
    // The box is 0.1, 0.2, 0.3, 0.3 of an area 800 x 450 at (100, 200): 100 + 80 = 180, 200 + 90 =
    // 290, 240 wide and 135 high. The x and y of 150 and 300 do not count, because the box is
    // large enough.
    QCOMPARE(a->geometry(), QRect(180, 290, 240, 135));
    // The own step-down acknowledgement also keeps the stage list and the PK flag.
    auto* down = new TableWallInfo;
    down->offUsers << QStringLiteral("b");
    event(SE_OFF_TABLE_ACK, QString(), 0, down);
    QCOMPARE(idsOf(w->m_studentCameraWidgets), (QStringList{"a", "c"}));
    QCOMPARE(CYqYavCore::instance()->courseInfo.onWallStudentIds, (QStringList{"a", "c"}));
    // Two seats are left, so the PK must not be told yet. It is told after the last step-down,
    // which empties the stage.
    QVERIFY(!CVideoPKManager::instance()->isAllStepDown());
    auto* empty = new TableWallInfo;
    // An acknowledgement that names nobody is valid and leaves the seats as they are.
    event(SE_OFF_WALL_ACK, QString(), 0, empty);
    QCOMPARE(idsOf(w->m_studentCameraWidgets), (QStringList{"a", "c"}));
    auto* last = new TableWallInfo;
    last->offUsers << QStringLiteral("a") << QStringLiteral("c");
    event(SE_OFF_WALL_ACK, QString(), 0, last);
    QVERIFY(w->m_studentCameraWidgets.isEmpty());
    QVERIFY(CVideoPKManager::instance()->isAllStepDown());
    // Failures are told, and change nothing.
    w->onSignalResponse(SE_OFF_TABLE_ACK, QString(), -1, nullptr);
    w->onSignalResponse(SE_MOVE_POSITION_ACK, QString(), -1, new TableWallInfo);
    // One message for each refused request. The first carries no payload at all and the second an
    // empty one, and both must be handled.
    QCOMPARE(w->findChildren<CToastMessage*>().size(), 2);
}

void CDovivavMediaTest::mediaControlReachesTheSeats_data()
{
    QTest::addColumn<QString>("emitLine");
    QTest::addColumn<bool>("lecturerMicOn");
    QTest::addColumn<bool>("studentMicOn");
    QTest::addColumn<bool>("studentVideoOn");
    // The first number is the kind of subscription and the second the number of users in it. The
    // rows show kind 2 for a microphone and kind 1 for a camera, each with the one user concerned.
    QTest::addColumn<QString>("subscription"); // "kind count", "" none
    QTest::addColumn<bool>("drillRoomOutside");
    QTest::newRow("the lecturer's microphone off: only the lecturer seat")
        << R"(emit off_teacher_mic [{}])" << false << true << true << "2 1" << false;
    QTest::newRow("a student's microphone off")
        << R"(emit off_user_mic [{"offUsers":["7002"]}])" << true << false << true << "2 1" << false;
    QTest::newRow("a student's camera off")
        << R"(emit off_user_video [{"offUsers":["7002"]}])" << true << true << false << "1 1" << false;
    QTest::newRow("the lecturer outside the drill room: seat only, no subscription")
        << R"(emit off_teacher_mic [{}])" << false << true << true << "" << true;
    QTest::newRow("a student outside the drill room still subscribes")
        << R"(emit off_user_mic [{"offUsers":["7002"]}])" << true << false << true << "2 1" << true;
}

void CDovivavMediaTest::mediaControlReachesTheSeats()
{
    // An event of the room must change the seat's record and the engine's subscription together.
    // The exception is the lecturer for a student outside the drill room: the record changes there
    // and the subscription does not.
    QFETCH(QString, emitLine);
    QFETCH(bool, lecturerMicOn);
    QFETCH(bool, studentMicOn);
    QFETCH(bool, studentVideoOn);
    QFETCH(QString, subscription);
    QFETCH(bool, drillRoomOutside);
    if (drillRoomOutside) {
        // Set before the window is made and cleared again by init() for the next row.
        CGroupRoomManager::instance()->setHasDrillRoom(true);
        CGroupRoomManager::instance()->setInDrillRoom(false);
    }
    CDovivavMainWindow* w = make(QStringLiteral("STUDENT"));
    giveLecturerSeat(w);
    w->m_btMuteAllMic = new QPushButton(w);
    w->m_btMuteAllMic->setCheckable(true);
    w->manageUserOnTabelAndWall(tableOf({QStringLiteral("7002")}), false, false);
    // Begun after the placement, so the subscription the placement makes is not among the lines
    // that are counted.
    YqLogCapture log;
    QVERIFY(script(emitLine));
    const QString line = QStringLiteral("agora subscribeControl: ");
    QTRY_VERIFY(w->m_teacherCameraWidget->userInfo().onMic == lecturerMicOn
                && w->getCameraDisplayWidget(QStringLiteral("7002"))->userInfo().onMic == studentMicOn
                && w->getCameraDisplayWidget(QStringLiteral("7002"))->userInfo().onVideo == studentVideoOn);
    // A second, late subscription would come in this time and break the comparison of the whole
    // list below.
    QTest::qWait(100);
    QCOMPARE(w->m_teacherCameraWidget->userInfo().onMic, lecturerMicOn);
    CCameraDisplayWidget* student = w->getCameraDisplayWidget(QStringLiteral("7002"));
    QCOMPARE(student->userInfo().onMic, studentMicOn);
    QCOMPARE(student->userInfo().onVideo, studentVideoOn);
    // 7002 is the only student at the table, so a closed microphone there means that all are
    // closed, and the button shows it.
    QCOMPARE(w->m_btMuteAllMic->isChecked(), !studentMicOn);
    QStringList subscribed = log.lines().filter(line);
    // Cuts each line down to what follows the prefix, so that whatever the logger puts before the
    // text does not matter.
    for (QString& l : subscribed)
        l = l.mid(l.indexOf(line) + line.size());
    QCOMPARE(subscribed, subscription.isEmpty() ? QStringList() : QStringList{subscription});
    // A device this window does not know is left out.
    auto* odd = new MediaControlInfo;
    // Neither the type nor the kind is one that the other rows use. The event names a seated user,
    // so a seat is there that could have been changed by mistake.
    odd->mediaType = 9;
    odd->mediaKind = 9;
    odd->userIds << QStringLiteral("7002");
    w->onSignalResponse(SE_MEDIA_CONTROL, QString(), 0, odd);
    QCOMPARE(student->userInfo().onMic, studentMicOn);
}

void CDovivavMediaTest::voiceEventsOpenAndCloseTheVoicePanel()
{
    // Opens a voice link for two users and closes it in two steps, watching the panel, the hidden
    // tiles of an AI lesson and the report to the PK that no microphone is left open.
    CYqYavCore* core = CYqYavCore::instance();
    core->courseInfo.playType = 1; // an AI lesson with the AI player
    CDovivavMainWindow* w = make(QStringLiteral("TEACHER"), QStringLiteral("AFTER_LESSON"));
    CStudentListWidget* roster = rosterOf(w, {"v1"});
    w->m_studentListWidget = roster;
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    // The PK takes the emptiness reports while it prepares.
    CVideoPKManager::instance()->setPkStage(CVideoPKManager::PkPreparing);
    // Three tiles are placed in the window's list by hand; v3 is among them though it has no voice
    // link.
    for (const char* id : {"v1", "v2", "v3"})
        w->m_aiVideoCameraWidgets << new CCameraDisplayWidget(CCameraDisplayWidget::RoleStudent, CCameraDisplayWidget::StatusWall,
                                                              staged(QLatin1String(id), QString()), w, w);
    // The list is made with new for the window's handler, and the case does not delete it.
    auto users = [](const QStringList& ids) {
        auto* list = new QList<YqSimpleUserInfo>;
        for (const QString& id : ids) {
            YqSimpleUserInfo user;
            user.userId = id;
            list->append(user);
        }
        return list;
    };
    w->onSignalResponse(SE_OPEN_RT_VOICE_EVENT, QString(), 0, users({"v1", "v2"}));
    QVERIFY(w->m_realTimeVoiceWidget);
    QList<YqUserInfo> voice;
    w->m_realTimeVoiceWidget->getLianMaiUserInfos(voice);
    QCOMPARE(voice.size(), 2);
    // The hidden AI tiles of the listed users go, not those at the head of the list.
    w->onSignalResponse(SE_CLOSE_RT_VOICE_EVENT, QString(), 0, users({"v3", "v2"}));
    // Closing {v3, v2} must leave v1. Removing two from the head would have left v3, which is why
    // the list names the users in this order.
    QCOMPARE(idsOf(w->m_aiVideoCameraWidgets), QStringList{"v1"});
    voice.clear(); // the panel appends its users
    w->m_realTimeVoiceWidget->getLianMaiUserInfos(voice);
    // v1 is still on the link, so the PK must not hear yet that all microphones are down; that
    // comes with the close of v1.
    QCOMPARE(voice.size(), 1);
    QVERIFY(!CVideoPKManager::instance()->isAllMicDown());
    w->onSignalResponse(SE_CLOSE_RT_VOICE_EVENT, QString(), 0, users({"v1"}));
    QVERIFY(CVideoPKManager::instance()->isAllMicDown());
    // Empty lists and failures.
    w->onSignalResponse(SE_OPEN_RT_VOICE_EVENT, QString(), 0, users({}));
    w->onSignalResponse(SE_OPEN_RT_VOICE_ACK, QStringLiteral("busy"), -1, nullptr);
    QCOMPARE(w->m_centerMessageTip->shownText(), QStringLiteral("操作失败(busy)"));
    QVERIFY(w->m_centerMessageTip->isCounting());
}

void CDovivavMediaTest::pkSeatsFollowTheMembers_data()
{
    QTest::addColumn<int>("stage");
    QTest::addColumn<bool>("aiPlayer");
    // In the AI row the members are passed on by a request to the room, and in the ready and
    // running rows by an engine subscription. A row may show one of the two or neither, not both.
    QTest::addColumn<QString>("sent"); // "subscribe 3 n", "imitation" or ""
    QTest::newRow("ready: the members are the subscribed students") << int(CVideoPKManager::PkReady) << false << "subscribe";
    QTest::newRow("running") << int(CVideoPKManager::PkRunning) << false << "subscribe";
    QTest::newRow("preparing: the stage marks only") << int(CVideoPKManager::PkPreparing) << false << "";
    QTest::newRow("ready in an AI lesson with the AI player") << int(CVideoPKManager::PkReady) << true << "imitation";
}

void CDovivavMediaTest::pkSeatsFollowTheMembers()
{
    // The roster starts with a and b on the stage, and the PK's members are b and c. So a loses
    // the mark, b keeps it and c gains it, whatever the stage.
    QFETCH(int, stage);
    QFETCH(bool, aiPlayer);
    QFETCH(QString, sent);
    CYqYavCore::instance()->courseInfo.playType = aiPlayer ? 1 : 0;
    CDovivavMainWindow* w = make(QStringLiteral("TEACHER"));
    CStudentListWidget* roster = rosterOf(w, {"a", "b", "c"});
    w->m_studentListWidget = roster;
    roster->updateUserStepUpStatus(QStringLiteral("a"), true);
    roster->updateUserStepUpStatus(QStringLiteral("b"), true);
    CVideoPKManager::instance()->setPkStage(CVideoPKManager::PK_Stage(stage));
    PKUserExtraInfo b, c;
    b.userId = QStringLiteral("b");
    c.userId = QStringLiteral("c");
    c.online = c.onVideo = true;
    YqLogCapture log;
    w->manageUserVedioAndMicAtVideoPK({b, c}, {QStringLiteral("a"), QStringLiteral("b")}, true);
    QVERIFY(!roster->getUserInfoById(QStringLiteral("a"))->onTableOrWall);
    QVERIFY(roster->getUserInfoById(QStringLiteral("b"))->onTableOrWall);
    QVERIFY(roster->getUserInfoById(QStringLiteral("c"))->onTableOrWall);
    // Kind 3 with two users, which are the two PK members and not the two who were on the stage.
    QCOMPARE(log.anyContains(QStringLiteral("agora subscribeControl: 3 2")), sent == QLatin1String("subscribe"));
    QCOMPARE(requestsSoFar(QStringLiteral("imitation_live_media_progress")).size(), sent == QLatin1String("imitation") ? 1 : 0);
}

void CDovivavMediaTest::deviceStatesReachRosterAndSeat()
{
    // A device state must reach two records of the same student, the roster's and the seat's.
    // Closing the voice links at the end is checked at the roster, the panel and the engine.
    CDovivavMainWindow* w = make(QStringLiteral("TEACHER"));
    CStudentListWidget* roster = rosterOf(w, {"a"});
    w->m_studentListWidget = roster;
    w->manageUserOnTabelAndWall(tableOf({QStringLiteral("a")}), false, true);
    auto stateOf = [](bool audio, bool video, bool network) {
        auto* state = new DeviceState;
        state->audio = audio;
        state->video = video;
        state->network = network;
        return state;
    };
    w->onSignalResponse(SE_DEVICE_STATE_EVENT, QStringLiteral("a"), 0, stateOf(false, true, false));
    // A reference and not a copy, so the checks further down read what the seat holds by then.
    const YqUserInfo& seat = w->getCameraDisplayWidget(QStringLiteral("a"))->userInfo();
    QVERIFY(!seat.audioDeviceOk);
    QVERIFY(seat.videoDeviceOk);
    QVERIFY(!seat.networkOk);
    QVERIFY(!roster->getUserInfoById(QStringLiteral("a"))->audioDeviceOk);
    // Without a user id, or for a user without seat, nothing breaks.
    w->onSignalResponse(SE_DEVICE_STATE_EVENT, QString(), 0, stateOf(true, true, true));
    w->onSignalResponse(SE_DEVICE_STATE_EVENT, QStringLiteral("zz"), 0, stateOf(true, true, true));
    w->onSignalResponse(SE_DEVICE_STATE_EVENT, QStringLiteral("a"), 0, nullptr);
    // The three events before this reported good devices, but none of them may reach this seat:
    // one has no id, one names a user without a seat and one has no payload.
    QVERIFY(!seat.audioDeviceOk);
    // Closing every voice link ends it for the roster too.
    YqSimpleUserInfo voice;
    voice.userId = QStringLiteral("a");
    w->onSignalResponse(SE_OPEN_RT_VOICE_EVENT, QString(), 0, new QList<YqSimpleUserInfo>{voice});
    QVERIFY(roster->getUserInfoById(QStringLiteral("a"))->lianMai);
    YqLogCapture log;
    w->closeAllRTVoice();
    QVERIFY(!roster->getUserInfoById(QStringLiteral("a"))->lianMai);
    QList<YqUserInfo> left;
    w->m_realTimeVoiceWidget->getLianMaiUserInfos(left);
    QVERIFY(left.isEmpty());
    // The log begins after the link was opened, so this subscription belongs to the closing. The
    // student is still in it, because the table seat goes on needing the sound.
    QVERIFY(log.anyContains(QStringLiteral("agora subscribeControl: 2 1")));
}

void CDovivavMediaTest::mediaEventsGoToThePlayers()
{
    // Replaces the player calls by recorders and reads the order in which the window makes them.
    // Opening calls two, the open and then a sync of the progress.
    CDovivavMainWindow* w = make(QStringLiteral("STUDENT"));
    QStringList calls;
    ClassroomMediaSeams& seams = ClassroomMediaSeams::instance();
    // The lambdas refer to this case's window and list, so they must not be called after it. The
    // next init() puts empty seams in their place.
    seams.openMediaInClassRoomRes = [&](MediaInfo* info, const QRect&, QWidget* parent, bool force) {
        calls << QStringLiteral("open %1 %2 %3").arg(info->mediaId).arg(parent == w).arg(force);
    };
    seams.syncRefreshMediaProgress = [&](MediaInfo* info, bool teacher) { calls << QStringLiteral("sync %1 %2").arg(info->mediaId).arg(teacher); };
    seams.pauseMedia = [&](MediaInfo* info) { calls << QStringLiteral("pause ") + info->mediaId; };
    seams.closeMedia = [&](MediaInfo* info) { calls << QStringLiteral("close ") + info->mediaId; };
    auto media = [](const char* id) {
        auto* info = new MediaInfo;
        info->mediaId = QLatin1String(id);
        return info;
    };
    w->onSignalResponse(SE_OPEN_MEDIA_EVENT, QString(), 0, media("m1"));
    w->onSignalResponse(SE_PAUSE_MEDIA_EVENT, QString(), 0, media("m1"));
    w->onSignalResponse(SE_PAUSE_MEDIA_EVENT, QString(), -1, media("m2"));
    w->onSignalResponse(SE_CLOSE_MEDIA_EVENT, QString(), 0, nullptr);
    w->onSignalResponse(SE_CLOSE_MEDIA_EVENT, QString(), 0, media("m1"));
    // Not connected: logged once, nothing else.
    YqLogCapture log;
    w->onSignalResponse(SE_RESUME_MEDIA_EVENT, QString(), 0, media("m1"));
    // The failed pause of m2 and the close without a payload have left no trace, and neither has
    // the resume, whose seam is not set.
    QCOMPARE(calls, (QStringList{"open m1 1 0", "sync m1 1", "pause m1", "close m1"}));
    QVERIFY(log.anyContains(QStringLiteral("resumeMedia is not available")));
}

void CDovivavMediaTest::chatFailuresAreTold()
{
    // Refusals of a message, of an emotion and of a praise must each be shown to the user. The
    // first goes to the tip in the middle and the others to toasts.
    CDovivavMainWindow* w = make(QStringLiteral("STUDENT"));
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    w->onSignalResponse(SE_CHAT_MESSAGE_FAILED, QStringLiteral("too fast"), -1, nullptr);
    QCOMPARE(w->m_centerMessageTip->shownText(), QStringLiteral("消息发送失败(too fast)"));
    // One text per outcome: an exact reason, a reason found inside a longer text, and an unknown
    // one that gets the general message.
    const QStringList texts{"chat_forbidden", "x chat_content_length_over_limit", "other"};
    for (const QString& text : texts)
        w->onSignalResponse(SE_SEND_EMOTION_FAILED, text, -1, nullptr);
    QStringList shown;
    for (CToastMessage* toast : w->findChildren<CToastMessage*>()) {
        for (QLabel* label : toast->findChildren<QLabel*>()) {
            // Labels with a single character are passed over, so that just the messages are
            // compared.
            if (!label->text().isEmpty() && label->text().size() > 1)
                shown << label->text();
        }
    }
    shown.sort();
    QCOMPARE(shown, (QStringList{"Chat message is over limit", "You have been forbid chat", "failed to send emotion"}));
    // A refused praise is told the same way.
    w->onSignalResponse(SE_PRAISE_ACK, QString(), -1, nullptr);
    // Three from the emotions and one from the praise; the chat message is not counted here, since
    // it used the tip.
    QCOMPARE(w->findChildren<CToastMessage*>().size(), 4);
}

// ---- the class holder and the lecturers ------------------------------------------------------

void CDovivavMediaTest::holderStream_data()
{
    QTest::addColumn<QString>("role");
    QTest::addColumn<QString>("progress");
    QTest::addColumn<QString>("stage");
    QTest::addColumn<int>("drillRoom"); // 0 none, 1 inside, 2 outside
    // The id of the one who holds the class for this role and phase. It is empty where nobody
    // does, and where the student or teacher is outside the drill room, so the stream must be
    // given up.
    QTest::addColumn<QString>("holder");
    QTest::newRow("a teacher: the teacher") << "TEACHER" << "PRE_LESSON" << "LESSON_NOT_START" << 0 << "7001";
    QTest::newRow("a student in class: the teacher") << "STUDENT" << "IN_LESSON" << "LESSON_STARTED" << 0 << "7001";
    QTest::newRow("a student before the start: nobody") << "STUDENT" << "IN_LESSON" << "LESSON_NOT_START" << 0 << "";
    QTest::newRow("a student after class: the tutor") << "STUDENT" << "AFTER_LESSON" << "LESSON_STARTED" << 0 << "7100";
    QTest::newRow("a tutor before class, not started: the tutor") << "TUTOR" << "PRE_LESSON" << "LESSON_NOT_START" << 0 << "7100";
    QTest::newRow("a student inside the drill room") << "STUDENT" << "IN_LESSON" << "LESSON_STARTED" << 1 << "7001";
    QTest::newRow("a student outside the drill room: cancelled") << "STUDENT" << "IN_LESSON" << "LESSON_STARTED" << 2 << "";
    QTest::newRow("a teacher outside the drill room: cancelled") << "TEACHER" << "IN_LESSON" << "LESSON_STARTED" << 2 << "";
}

void CDovivavMediaTest::holderStream()
{
    // Fills in both lecturers, so that the choice between them is the window's, and reads from the
    // log how many users the holder's subscription has.
    QFETCH(QString, role);
    QFETCH(QString, progress);
    QFETCH(QString, stage);
    QFETCH(int, drillRoom);
    QFETCH(QString, holder);
    CGroupRoomManager::instance()->setHasDrillRoom(drillRoom != 0);
    CGroupRoomManager::instance()->setInDrillRoom(drillRoom == 1);
    CDovivavMainWindow* w = make(role, progress, stage);
    CourseInfo& lesson = CYqYavCore::instance()->courseInfo;
    lesson.teacherInfo.userId = QLatin1String(kTeacher);
    lesson.tutorInfo.userId = QStringLiteral("7100");
    YqLogCapture log;
    w->subscribeHolder();
    const QStringList lines = log.lines().filter(QStringLiteral("agora subscribeControl: 4"));
    // One line even when there is no holder: the subscription is then made with 0 users, which
    // ends an earlier one instead of leaving it running.
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines.first().endsWith(QStringLiteral("agora subscribeControl: 4 %1").arg(holder.isEmpty() ? 0 : 1)), qPrintable(lines.first()));
    // The holder's record is what the engine keeps as the main stream.
    if (!holder.isEmpty())
        QVERIFY(log.anyContains(QStringLiteral("agora subscribe")));
}

void CDovivavMediaTest::holderReopensItsMedia_data()
{
    QTest::addColumn<QString>("role");
    QTest::addColumn<QString>("progress");
    QTest::addColumn<QString>("stage");
    QTest::addColumn<bool>("reopens");
    // A separate column from the reopening, because the tutor in class renews the subscription
    // without asking for any media.
    QTest::addColumn<int>("holderSubscriptions");
    QTest::newRow("the teacher holding a started class") << "TEACHER" << "IN_LESSON" << "LESSON_STARTED" << true << 1;
    QTest::newRow("the teacher before the start") << "TEACHER" << "IN_LESSON" << "LESSON_NOT_START" << false << 0;
    QTest::newRow("the teacher after class") << "TEACHER" << "AFTER_LESSON" << "LESSON_STARTED" << false << 0;
    QTest::newRow("the tutor holding after class") << "TUTOR" << "AFTER_LESSON" << "LESSON_STARTED" << true << 1;
    QTest::newRow("the tutor in class still refreshes the holder") << "TUTOR" << "IN_LESSON" << "LESSON_STARTED" << false << 1;
    QTest::newRow("a student") << "STUDENT" << "IN_LESSON" << "LESSON_STARTED" << false << 0;
}

void CDovivavMediaTest::holderReopensItsMedia()
{
    // Resetting the holder's record marks the own microphone as on again and, if the own role
    // holds a started class, asks the room for microphone and camera.
    QFETCH(QString, role);
    QFETCH(QString, progress);
    QFETCH(QString, stage);
    QFETCH(bool, reopens);
    QFETCH(int, holderSubscriptions);
    CDovivavMainWindow* w = make(role, progress, stage);
    CourseInfo& lesson = CYqYavCore::instance()->courseInfo;
    // Set to off first, so that the checks at the end can tell a reset from a record that was on
    // already. They hold in the rows without requests too.
    lesson.teacherInfo.onMic = lesson.tutorInfo.onMic = false;
    YqLogCapture log;
    w->resetHolderInfo();
    QStringList sent;
    for (const QJsonObject& r : requestsSoFar()) {
        const QString name = r.value(QStringLiteral("name")).toString();
        if (name.contains(QLatin1String("_teacher_")))
            sent << name;
    }
    // The order is part of the check: the microphone is asked for before the camera.
    QCOMPARE(sent, reopens ? (QStringList{"on_teacher_mic", "on_teacher_video"}) : QStringList());
    QCOMPARE(log.lines().filter(QStringLiteral("agora subscribeControl: 4")).size(), holderSubscriptions);
    if (role == QLatin1String("TEACHER"))
        QVERIFY(lesson.teacherInfo.onMic);
    if (role == QLatin1String("TUTOR"))
        QVERIFY(lesson.tutorInfo.onMic);
}

void CDovivavMediaTest::lecturersAreRecordedOnce()
{
    // A connecting lecturer is recorded only while there is none, so the second teacher does not
    // take the place of the first. A switch of the live lecturer is the one way here to replace
    // the record.
    CDovivavMainWindow* w = make(QStringLiteral("STUDENT"));
    giveLecturerSeat(w);
    CourseInfo& lesson = CYqYavCore::instance()->courseInfo;
    // giveLecturerSeat has just written a teacher into the record; it is emptied so that the first
    // connect finds the place free.
    lesson.teacherInfo = YqUserInfo();
    YqUserInfo first;
    first.userId = QStringLiteral("t1");
    first.role = QStringLiteral("TEACHER");
    first.name = QStringLiteral("First");
    YqUserInfo second = first;
    second.userId = QStringLiteral("t2");
    w->userConnect(first);
    w->userConnect(second);
    QCOMPARE(lesson.teacherInfo.userId, QStringLiteral("t1"));
    QCOMPARE(w->m_teacherCameraWidget->userId(), QStringLiteral("t1"));
    // A switch of the live lecturer replaces the record; the tutor becomes the own tutor too.
    w->switchLiveLecturerConnect(second);
    // The switch takes the same record that the plain connect had refused, so the difference lies
    // in the call and not in the user.
    QCOMPARE(lesson.teacherInfo.userId, QStringLiteral("t2"));
    YqUserInfo tutor;
    tutor.userId = QStringLiteral("tu");
    tutor.role = QStringLiteral("TUTOR");
    w->switchLiveLecturerConnect(tutor);
    QCOMPARE(CYqYavCore::instance()->loginInfo.selfInfo.tutorId, QStringLiteral("tu"));
    YqUserInfo other;
    other.userId = QStringLiteral("x");
    other.role = QStringLiteral("PARENT");
    w->switchLiveLecturerConnect(other);
    // A role that is neither teacher nor tutor changes nothing, even through the switch.
    QCOMPARE(lesson.teacherInfo.userId, QStringLiteral("t2"));
}

void CDovivavMediaTest::presenceTips_data()
{
    QTest::addColumn<QString>("role");
    QTest::addColumn<QString>("progress");
    QTest::addColumn<QString>("stage");
    // The tip concerns whoever holds the class: the teacher during the lesson and the tutor after
    // it. The one who leaves does not get a tip about themselves.
    QTest::addColumn<bool>("teacher"); // the teacher's presence, else the tutor's
    QTest::addColumn<bool>("leaveTip");
    QTest::newRow("a student, the teacher leaves in class") << "STUDENT" << "IN_LESSON" << "LESSON_STARTED" << true << true;
    QTest::newRow("a tutor, the teacher leaves in class") << "TUTOR" << "IN_LESSON" << "LESSON_STARTED" << true << true;
    QTest::newRow("the teacher himself") << "TEACHER" << "IN_LESSON" << "LESSON_STARTED" << true << false;
    QTest::newRow("not started: no tip") << "STUDENT" << "IN_LESSON" << "LESSON_NOT_START" << true << false;
    QTest::newRow("a student, the tutor leaves after class") << "STUDENT" << "AFTER_LESSON" << "LESSON_STARTED" << false << true;
    QTest::newRow("a tutor's own leaving tells no tutor") << "TUTOR" << "AFTER_LESSON" << "LESSON_STARTED" << false << false;
}

void CDovivavMediaTest::presenceTips()
{
    // Follows one lecturer through leaving, leaving again, coming back and reporting online once
    // more, and checks that there is at most one tip at each step.
    QFETCH(QString, role);
    QFETCH(QString, progress);
    QFETCH(QString, stage);
    QFETCH(bool, teacher);
    QFETCH(bool, leaveTip);
    CDovivavMainWindow* w = make(role, progress, stage);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    giveCourseware(w);
    giveLecturerSeat(w);
    // Gives the seat a volume so that it can be seen to fall to 0 when the lecturer leaves;
    // without it the meter would stay at the last value.
    w->m_teacherCameraWidget->setAudioVolumeIndication(200);
    auto presence = [w, teacher](bool online) { teacher ? w->processTeacherOnline(online) : w->processTutorOnline(online); };
    presence(false);
    QCOMPARE(bool(w->m_teacherLeaveWidget), leaveTip);
    if (!leaveTip)
        return;
    QCOMPARE(w->m_teacherLeaveWidget->text(), QStringLiteral("老师暂时离开了教室～"));
    QVERIFY(w->m_teacherLeaveWidget->isVisible());
    const QPoint top = m_courseware->mapToGlobal(QPoint(0, 0));
    // The tip's place is in screen coordinates: centred over the courseware and 10 pixels below
    // its top edge.
    QCOMPARE(w->m_teacherLeaveWidget->pos(),
             QPoint(top.x() + m_courseware->width() / 2 - w->m_teacherLeaveWidget->width() / 2, top.y() + 10));
    QTRY_COMPARE(w->m_teacherCameraWidget->volume(), 0);
    // A second leave keeps the one tip; coming back shows the enter tip, which goes after 3 s.
    presence(false);
    QCOMPARE(w->findChildren<CTeacherLeaveTipsWidget*>().size(), 1);
    presence(true);
    QVERIFY(!w->m_teacherLeaveWidget);
    const QList<CTeacherLeaveTipsWidget*> tips = w->findChildren<CTeacherLeaveTipsWidget*>();
    QCOMPARE(tips.size(), 1);
    QCOMPARE(tips.first()->text(), QStringLiteral("  老师来啦～  "));
    // The limit is above the three seconds the tip stays, to leave room for a slow machine.
    QTRY_VERIFY_WITH_TIMEOUT(w->findChildren<CTeacherLeaveTipsWidget*>().isEmpty(), 5000);
    // Online again without a leave tip: no enter tip.
    presence(true);
    QVERIFY(w->findChildren<CTeacherLeaveTipsWidget*>().isEmpty());
}

void CDovivavMediaTest::handOverToTheTutors_data()
{
    QTest::addColumn<QString>("role");
    QTest::addColumn<bool>("singleTutor");
    QTest::addColumn<QString>("status");
    QTest::addColumn<bool>("quits");
    // The progress after the call: just the tutor of a single-tutor class moves the lesson on to
    // AFTER_LESSON.
    QTest::addColumn<QString>("progress");
    QTest::newRow("single tutor, a teacher: quits and reloads the lobby") << "TEACHER" << true << "" << true << "IN_LESSON";
    QTest::newRow("single tutor, a tutor: after class") << "TUTOR" << true << "" << false << "AFTER_LESSON";
    QTest::newRow("all switched: the class ends with a box") << "TEACHER" << false << "SWITCHED" << false << "IN_LESSON";
    QTest::newRow("some still to switch: the panel") << "TEACHER" << false << "SWITCHING" << false << "IN_LESSON";
}

void CDovivavMediaTest::handOverToTheTutors()
{
    // Four outcomes of the same answer: leave the classroom, go on as the holder after class, end
    // with a message box, or wait with a panel that lists the tutors.
    QFETCH(QString, role);
    QFETCH(bool, singleTutor);
    QFETCH(QString, status);
    QFETCH(bool, quits);
    QFETCH(QString, progress);
    CDovivavMainWindow* w = make(role);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QSignalSpy quit(w, &CDovivavBaseWindow::sigQuitClassroom);
    QSignalSpy recordCheck(w, &CDovivavMainWindow::sigRequestIsRecordNormal);
    int closedPlayers = 0;
    // Counts in a local variable, which is alive for all the calls made in this case; the seam is
    // replaced by the next init().
    ClassroomMediaSeams::instance().closeMediaAndSync = [&closedPlayers] { ++closedPlayers; };
    auto* infos = new TutorSwitchInfos;
    infos->singleTutor = singleTutor;
    infos->status = status;
    // One tutor has switched and one is waiting, so the panel has something left to wait for.
    infos->tutorSwitchInfos << TutorSwitchInfo{QStringLiteral("tu1"), QStringLiteral("班主任一"), QStringLiteral("SWITCHED")}
                            << TutorSwitchInfo{QStringLiteral("tu2"), QStringLiteral("班主任二"), QStringLiteral("WAITING")};
    w->processSwitchToTutor(infos);
    // Deleted here right after the call, so the window must have copied what it needs for the
    // panel; the checks below read the panel after that.
    delete infos;
    QCOMPARE(quit.count(), quits ? 1 : 0);
    if (quits) {
        QCOMPARE(quit.first(), (QList<QVariant>{false, true, false}));
        QCOMPARE(recordCheck.count(), 1);
    }
    QCOMPARE(closedPlayers, singleTutor ? 1 : 0);
    QCOMPARE(CYqYavCore::instance()->courseInfo.progress, progress);
    // The box is a window of its own and is looked for among the top-level widgets; cleanup()
    // deletes it.
    if (status == QLatin1String("SWITCHED")) {
        CYqMessageBox* box = nullptr;
        for (QWidget* widget : QApplication::topLevelWidgets())
            box = box ? box : qobject_cast<CYqMessageBox*>(widget);
        QVERIFY(box);
        QCOMPARE(box->msgLine()->text(), QStringLiteral("您的课程已结束，教室已自动关闭"));
        QCOMPARE(w->m_socketState, 0);
    }
    if (status == QLatin1String("SWITCHING")) {
        QVERIFY(w->m_formSwitchToTutor);
        QCOMPARE(w->m_formSwitchToTutor->findItem(QStringLiteral("tu2"))->tutorStatus(), QStringLiteral("WAITING"));
        auto* later = new TutorSwitchInfos;
        later->tutorSwitchInfos << TutorSwitchInfo{QStringLiteral("tu2"), QStringLiteral("班主任二"), QStringLiteral("SWITCHED")};
        // The second answer names tu2 alone. Together with tu1, which had switched before, all are
        // done, so the panel must keep the entries an answer does not mention.
        w->processSwitchToTutor(later);
        delete later;
        QCOMPARE(w->m_formSwitchToTutor->findItem(QStringLiteral("tu2"))->tutorStatus(), QStringLiteral("SWITCHED"));
        QVERIFY(w->m_formSwitchToTutor->isAllTutorSwitched());
    }
}

// ---- live push -------------------------------------------------------------------------------

void CDovivavMediaTest::pushStartsOnlyWhenAllowed_data()
{
    QTest::addColumn<QString>("role");
    QTest::addColumn<QString>("progress");
    QTest::addColumn<QString>("stage");
    QTest::addColumn<bool>("playout");
    // What the screen-recording check returns: 1 lets the push go on and 3 stops it. Without
    // playout the row gives 3 and no audio device at all, and the push must start regardless.
    QTest::addColumn<int>("auth");
    QTest::addColumn<bool>("mixerUp");
    QTest::addColumn<bool>("outputUp");
    QTest::addColumn<bool>("pushed");
    QTest::addColumn<QString>("box"); // the failure box's text, "" none
    QTest::newRow("a tutor") << "TUTOR" << "PRE_LESSON" << "LESSON_STARTED" << false << 1 << true << true << false << "";
    QTest::newRow("a teacher not holding the class") << "TEACHER" << "AFTER_LESSON" << "LESSON_STARTED" << false << 1 << true << true << false << "";
    QTest::newRow("before the start") << "TEACHER" << "IN_LESSON" << "LESSON_NOT_START" << false << 1 << true << true << false << "";
    QTest::newRow("without playout: no checks") << "TEACHER" << "IN_LESSON" << "LESSON_STARTED" << false << 3 << false << false << true << "";
    QTest::newRow("no screen recording")
        << "TEACHER" << "IN_LESSON" << "LESSON_STARTED" << true << 3 << true << true << false
        << "应用未被授权屏幕录制的访问权限,请在系统偏好设置中授权访问权限。";
    QTest::newRow("no virtual speaker")
        << "TEACHER" << "IN_LESSON" << "LESSON_STARTED" << true << 1 << false << true << false
        << "初始化扬声器虚拟设备异常，请退出课堂重进(请勿课堂外切换音频设备以及使用airPods)";
    QTest::newRow("no output device")
        << "TEACHER" << "IN_LESSON" << "LESSON_STARTED" << true << 1 << true << false << false
        << "设置扬声器输出设备异常，请退出课堂重进(请勿课堂外切换音频设备以及使用airPods)";
    QTest::newRow("everything ready") << "TEACHER" << "IN_LESSON" << "LESSON_STARTED" << true << 1 << true << true << true << "";
}

void CDovivavMediaTest::pushStartsOnlyWhenAllowed()
{
    // Runs the checks before a push in their order: role and phase, then the recording permission,
    // the virtual speaker and the output device. The first that fails decides the text in the box,
    // while role and phase fail silently.
    QFETCH(QString, role);
    QFETCH(QString, progress);
    QFETCH(QString, stage);
    QFETCH(bool, playout);
    QFETCH(int, auth);
    QFETCH(bool, mixerUp);
    QFETCH(bool, outputUp);
    QFETCH(bool, pushed);
    QFETCH(QString, box);
    CYqYavCore::instance()->appConfig.recordPlayout = playout;
    ClassroomMediaSeams& seams = ClassroomMediaSeams::instance();
    // Captured by value, so the seam holds the number itself and no reference to this case.
    seams.recordAuthCheck = [auth] { return auth; };
    // The teacher's machine on the fake audio layer: the virtual device's driver, a real output.
    YqLoopbackMachine::Options options;
    options.driver = mixerUp;
    YqLoopbackMachine machine(options);
    // Without this the machine has no output device, which is what the row "no output device"
    // needs.
    if (outputUp)
        machine.setDefaults(machine.addSpeakers("speakers"));
    CDovivavMainWindow* w = make(role, progress, stage);
    YqLogCapture log;
    w->startYqPush();
    QCOMPARE(log.anyContains(QStringLiteral("into CObsPushControl::startObsPush")), pushed);
    // The virtual speaker became the system's output only for a push that carries the playout.
    const bool virtualIsDefault = machine.main != kAudioObjectUnknown && machine.defaultOutput() == machine.main;
    YqAudioMixBridget::setupTerminationCleanUp();
    QCOMPARE(virtualIsDefault, pushed && playout);
    QCOMPARE(bool(w->m_pushWarnBox), !box.isEmpty());
    if (!box.isEmpty()) {
        QCOMPARE(w->m_pushWarnBox->msgLine()->text(), box);
        // No choice is offered here, unlike the box for a failed push: the only button leaves the
        // classroom.
        QVERIFY(!w->m_pushWarnBox->leftBt()->isVisible());
        QCOMPARE(w->m_pushWarnBox->rightBt()->text(), QStringLiteral("退出"));
        QVERIFY(log.anyContains(QStringLiteral("screen capture needs no permission")));
    }
}

void CDovivavMediaTest::pingsChooseThePushHost_data()
{
    QTest::addColumn<QStringList>("hosts");
    // Two of the hosts have the same delay of 40, so the winner depends on which answer comes
    // first. The row names the delay and not the host for that reason.
    QTest::addColumn<int>("fastest");       // the delay of the host to win, -1 none
    QTest::addColumn<int>("failedStatus");  // "pingPushFai" status, -1 none
    // Of the two 40 ms hosts the one listed last usually answers first.
    QTest::newRow("the fastest, the first of equal delays to answer")
        << QStringList{"d80s0", "d40s300", "d40s100"} << 40 << -1;
    QTest::newRow("every ping failing: the address stays, the push starts anyway")
        << QStringList{"noreply.a", "unresolved.b"} << -1 << 0;
}

void CDovivavMediaTest::pingsChooseThePushHost()
{
    // Lets the ping manager measure the hosts and checks that the window picks the best one for
    // bestLivePushUrl, starts the push in either case and leaves the configured address unchanged.
    QFETCH(QStringList, hosts);
    QFETCH(int, fastest);
    QFETCH(int, failedStatus);
    // Takes the ping program from the environment, so no real host is asked. It is put back to the
    // default further down, since the setting is static.
    YqPlatform::PingUtility::setProgram(qEnvironmentVariable("FAKEPING"));
    CYqYavCore::instance()->courseInfo.livepushUrl = QStringLiteral("rtmp://push.example.com/live/lesson7");
    CYqYavCore::instance()->courseInfo.liveSupplier = QStringLiteral("TENCENT");
    CYqYavCore::instance()->courseInfo.bestLivePushUrl.clear();
    // With playout off the push skips its permission and device checks, so nothing but the pings
    // can hold it up.
    CYqYavCore::instance()->appConfig.recordPlayout = false;
    CDovivavMainWindow* w = make(QStringLiteral("TEACHER"));
    trackedSoFar();
    {
    YqLogCapture log;
    auto* ping = new CPingManage();
    // The case does not delete the manager; this pointer lets it see later that the manager has
    // gone by itself once its result was handled.
    QPointer<CPingManage> guard(ping);
    connect(ping, &CPingManage::sigAllPingFinished, w, &CDovivavMainWindow::onAllPingPushIpFinished);
    // Connected after the window's slot, and it keeps the list of answers, from which the expected
    // host is worked out below.
    QSignalSpy finished(ping, &CPingManage::sigAllPingFinished);
    ping->startPing(hosts);
    QTRY_VERIFY_WITH_TIMEOUT(log.anyContains(QStringLiteral("into CObsPushControl::startObsPush")), 15000);
    QCOMPARE(finished.count(), 1);
    // Ties go to the answer that came first; under load the answers may come in either order.
    const QList<PingResultData> answers = finished.first().at(0).value<QList<PingResultData>>();
    QCOMPARE(answers.size(), hosts.size());
    QString host;
    for (const PingResultData& answer : answers) {
        // The answers are in the order they came, so the first with the best delay is the one a
        // tie must go to. Those without a result are passed over, which leaves the host empty when
        // all have failed.
        if (answer.status == 2 && answer.delay >= 0 && answer.delay == fastest) {
            host = answer.host;
            break;
        }
    }
    QCOMPARE(host.isEmpty(), fastest < 0);
    // The address has the winner as its host; with no winner it is still empty, and so is the host
    // read from it.
    QCOMPARE(QUrl(CYqYavCore::instance()->courseInfo.bestLivePushUrl).host(), host);
    QCOMPARE(CYqYavCore::instance()->courseInfo.livepushUrl, QStringLiteral("rtmp://push.example.com/live/lesson7"));
    QTRY_VERIFY(!guard);
    const QList<TrackerWire::Event> tracked = trackedSoFar();
    const QStringList ids = TrackerWire::eids(tracked);
    QCOMPARE(ids.contains(QStringLiteral("pingPushFai")), failedStatus >= 0);
    if (failedStatus >= 0)
        QCOMPARE(tracked.at(ids.indexOf(QStringLiteral("pingPushFai"))).params.value(QStringLiteral("status")).toInt(-1), failedStatus);
    YqPlatform::PingUtility::setProgram(QString());
    }
    // Without a ping manager behind it the push starts all the same.
    YqLogCapture direct;
    // The sender of the slot is null in a direct call, so this covers the way that has no manager
    // to clean up.
    w->onAllPingPushIpFinished({});
    QVERIFY(direct.anyContains(QStringLiteral("into CObsPushControl::startObsPush")));
}

void CDovivavMediaTest::repeatedPushFailuresShowOneWarning()
{
    // A push that keeps failing must not pile up boxes. Three failures in a row leave one box and
    // one tip, and after the box has been answered a new failure opens both again.
    CDovivavMainWindow* w = make(QStringLiteral("TEACHER"));
    // The case gives the window its results itself: a push an earlier case started may still
    // report its failure (slowly, under load), and would open the box first.
    disconnect(CObsPushControl::instance(), &CObsPushControl::sigObsPushResult, w, nullptr);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    w->onObsPushResult(true);
    QVERIFY(!w->m_pushWarnBox);
    for (int i = 0; i < 3; ++i)
        w->onObsPushResult(false);
    int boxes = 0;
    // Counts the visible boxes only, so one that is closed but not yet deleted does not disturb
    // the result.
    for (QWidget* widget : QApplication::topLevelWidgets())
        boxes += qobject_cast<CYqMessageBox*>(widget) && widget->isVisible() ? 1 : 0;
    QCOMPARE(boxes, 1);
    QVERIFY(w->m_pushWarnTip->isVisible());
    QCOMPARE(w->m_pushWarnTip->shownText(), QStringLiteral("推流失败,会导致回放异常，请重新进入课堂！"));
    QCOMPARE(w->m_pushWarnTip->yOffset(), 25);
    // The tip stays until the box is answered; a tip that closed by itself would leave the failure
    // without a sign behind the box.
    QVERIFY(!w->m_pushWarnTip->isAutoClose());
    QCOMPARE(w->m_pushWarnBox->msgLine()->text(),
             QStringLiteral("推流失败,会导致回放异常，请重新进入课堂！(如重新进入课堂后问题还存在，请重启电脑解决)"));
    classroomtest::shoot(w->m_pushWarnBox, "classroom-push-warning");
    // "继续上课": the warning goes; the next failure warns again.
    QTest::mouseClick(w->m_pushWarnBox->leftBt(), Qt::LeftButton);
    // The box goes through the event loop after the click, hence the wait; the window's pointer
    // being empty is what allows the next warning.
    QTRY_VERIFY(!w->m_pushWarnBox);
    QVERIFY(!w->m_pushWarnTip->isVisible());
    w->onObsPushResult(false);
    QVERIFY(w->m_pushWarnBox);
    QVERIFY(w->m_pushWarnTip->isVisible());
}

void CDovivavMediaTest::microphoneChangeRestartsThePush()
{
    // Keeps the permission and device checks out of the way, so the restart depends on role and
    // phase alone.
    CYqYavCore::instance()->appConfig.recordPlayout = false;
    CDovivavMainWindow* w = make(QStringLiteral("TEACHER"));
    {
        YqLogCapture log;
        emit Uifeatures::instance()->sigCurMicDeviceIdChanged();
        // Nothing at once: the restart is put off by about a second, so the change is not answered
        // inside the signal.
        QVERIFY(!log.anyContains(QStringLiteral("into CObsPushControl::startObsPush")));
        QTRY_VERIFY_WITH_TIMEOUT(log.anyContains(QStringLiteral("into CObsPushControl::startObsPush")), 3000);
    }
    // The guarded pointer of the test becomes null with this, so the next make() does not leave
    // two windows listening.
    delete w;
    // A tutor, or before the start: nothing.
    YqLogCapture later;
    make(QStringLiteral("TUTOR"), QStringLiteral("PRE_LESSON"));
    emit Uifeatures::instance()->sigCurMicDeviceIdChanged();
    delete m_window.data();
    make(QStringLiteral("TEACHER"), QStringLiteral("IN_LESSON"), QStringLiteral("LESSON_NOT_START"));
    emit Uifeatures::instance()->sigCurMicDeviceIdChanged();
    // Longer than the delay of the restart, so a push that should not come would have shown in the
    // log by now.
    QTest::qWait(1300);
    QVERIFY(!later.anyContains(QStringLiteral("into CObsPushControl::startObsPush")));
}

void CDovivavMediaTest::theLessonsEndGivesTheOutputBack_data()
{
    QTest::addColumn<QString>("redo"); // what sets the loopback up again while the push runs
    // How many server programs are told to exit by the end. Two microphone changes cause one
    // restart, which ends the first server, and the lesson's end stops the second.
    QTest::addColumn<int>("exits");    // the servers told to exit
    QTest::newRow("two microphone changes within a second") << "microphone" << 2;
    QTest::newRow("a push address after the class-start answer") << "address" << 1;
    // Previously a stop found nothing running and gave nothing back.
    QTest::newRow("nothing: the server did not start") << "" << 0;
}

// The class-start answer starts the push with the virtual speaker as the system's output; then
// the loopback is set up again while that push runs, and its start is dropped. Previously the
// lesson's end released only the first set-up (already replaced), so the system's output stayed
// on the virtual device after the lesson.
void CDovivavMediaTest::theLessonsEndGivesTheOutputBack()
{
    // The virtual speaker is taken as the system's output when the push starts and must be given
    // back once, at the end, however often the loopback was set up in between. The case watches
    // three things: the system's default output, the log of the push server and the window's own
    // start lines.
    QFETCH(QString, redo);
    QFETCH(int, exits);
    ObsWorkerSettings& settings = ObsWorkerSettings::instance();
    settings.program = qEnvironmentVariable("YQ_OBS_STUB_PROGRAM");
    QVERIFY2(QFile::exists(settings.program), "the push server stand-in is not built (YQ_OBS_STUB_PROGRAM)");
    // A name of its own for each run, so that counts cannot include the lines of another process
    // or an earlier row.
    const QString stubLog = QDir::temp().filePath(QStringLiteral("classroom-media-stub-%1.log").arg(QUuid::createUuid().toString(QUuid::Id128)));
    qputenv("YQ_OBS_STUB_LOG", stubLog.toUtf8());
    qputenv("YQ_OBS_STUB", QByteArray());
    // Counts how often a call stands in the server's log. A file that does not exist yet counts as
    // 0, so this can be polled before the server has started.
    const auto logged = [stubLog](const QString& call) {
        QFile file(stubLog);
        return file.open(QIODevice::ReadOnly) ? int(QString::fromUtf8(file.readAll()).count(call)) : 0;
    };
    // Puts the shared settings back even when a check ends the case early; a running push or a
    // changed program name would reach the next case.
    const auto restore = qScopeGuard([&settings, stubLog] {
        CObsPushControl::instance()->stopObsPush();
        settings.program = QStringLiteral("yqMacObsClient");
        YqAudioMixBridget::setupTerminationCleanUp();
        QFile::remove(stubLog);
    });
    ClassroomMediaSeams::instance().recordAuthCheck = [] { return 1; };
    YqLoopbackMachine machine;
    const AudioObjectID speakers = machine.addSpeakers("speakers");
    machine.setDefaults(speakers);
    CYqYavCore* core = CYqYavCore::instance();
    core->appConfig.recordPlayout = true;
    // Without an address the push records, so the start does not depend on a host. The address row
    // then brings one while the push is running.
    core->courseInfo.livepushUrl.clear();
    core->courseInfo.bestLivePushUrl.clear();
    core->courseInfo.resolveIPs.clear();
    CDovivavMainWindow* w = make(QStringLiteral("TEACHER"), QStringLiteral("IN_LESSON"), QStringLiteral("LESSON_NOT_START"));
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    YqLogCapture log;
    // Counts the window's starts, which are more than the recordings: a start that finds the push
    // running is logged and then dropped.
    const auto starts = [&log] { return log.lines().filter(QStringLiteral("==onStartObsPush :")).size(); };
    // The class starts: the push records (no address yet) with the virtual speaker as the output.
    // The room's init-connect that follows finds the lesson going on.
    const QJsonObject rtc{{QStringLiteral("roomId"), 31}, {QStringLiteral("uid"), 1001},
                          {QStringLiteral("appId"), QLatin1String(kAppId)}, {QStringLiteral("token"), QStringLiteral("rtc")}};
    // The lesson's start makes the window enter the room again, and the plain answer would not say
    // that the lesson is going on, so the state and the channel's data are scripted here.
    const QJsonObject lesson{{QStringLiteral("progress"), QStringLiteral("IN_LESSON")},
                             {QStringLiteral("realmStage"), QStringLiteral("LESSON_STARTED")}, {QStringLiteral("rtcRoom"), rtc}};
    QVERIFY(script(QStringLiteral("answer init_connect ")
                   + QString::fromUtf8(QJsonDocument(QJsonArray{QJsonObject{{QStringLiteral("success"), true},
                                                                            {QStringLiteral("data"), lesson}}})
                                           .toJson(QJsonDocument::Compact))));
    // cleanup() does not put this answer back, so the case does it itself.
    const auto plainInit = qScopeGuard([this] { script(QStringLiteral("answer init_connect [{\"success\":true,\"data\":{}}]")); });
    // Points to a program that does not exist, so the loopback is set up and the server fails
    // afterwards. The output must come back in this row too, though no server was ever told to
    // exit.
    if (exits == 0)
        settings.program = QDir::temp().filePath(QStringLiteral("missing/yqMacObsClient"));
    CSocketControl::instance()->startLesson();
    if (exits == 0)
        QTRY_VERIFY_WITH_TIMEOUT(log.anyContains(QStringLiteral("the server program did not start")), 30000);
    else
        QTRY_COMPARE_WITH_TIMEOUT(logged(QStringLiteral("yqStartRecording ")), 1, 30000);
    // The starting point for the rest: the output is on the virtual device, otherwise its return
    // would prove nothing.
    QCOMPARE(machine.defaultOutput(), machine.main);
    if (redo == QLatin1String("microphone")) {
        // The first change's restart is 1 s off when the second comes.
        emit Uifeatures::instance()->sigCurMicDeviceIdChanged();
        // 300 ms is well inside the one-second delay, so both restarts are pending at the same
        // time.
        QTest::qWait(300);
        emit Uifeatures::instance()->sigCurMicDeviceIdChanged();
        // One restart runs, the other start finds it running.
        QTRY_COMPARE_WITH_TIMEOUT(starts(), 3, 30000);
        // Three starts but two recordings: the one from the class start, and the one restart that
        // went through. The third start changed nothing at the server.
        QTRY_COMPARE_WITH_TIMEOUT(logged(QStringLiteral("yqStartRecording ")), 2, 30000);
    } else if (redo == QLatin1String("address")) {
        QVERIFY(script(QStringLiteral("answer push_addr [{\"success\":true,\"data\":{\"liveSupplier\":\"TENCENT\","
                                      "\"livepushUrl\":\"rtmp://127.0.0.1:1/live/lesson7\",\"resolveIPS\":[]}}]")));
        CSocketControl::instance()->pushAddr();
        QTRY_COMPARE_WITH_TIMEOUT(starts(), 2, 30000);
    }
    QCOMPARE(machine.defaultOutput(), machine.main);
    // A set-up of the loopback is still held here, which the 0 at the end is compared with.
    QVERIFY(YqAudioMixBridget::currentManager() != 0);
    // The lesson ends: the push stops and gives the speakers back.
    QVERIFY(script(QStringLiteral("emit close_room [{}]")));
    QTRY_COMPARE_WITH_TIMEOUT(logged(QStringLiteral("yqObsExit")), exits, 30000);
    // Waited for, because the stop runs on after the server was told to exit. The alert sounds and
    // the manager are read right after it, as they must have been given back by then.
    QTRY_COMPARE_WITH_TIMEOUT(machine.defaultOutput(), speakers, 30000);
    QCOMPARE(machine.alertOutput(), speakers);
    QCOMPARE(YqAudioMixBridget::currentManager(), 0ULL);
}

// ---- looking at it ---------------------------------------------------------------------------

void CDovivavMediaTest::screenshots()
{
    // Takes pictures of the usual states for a person to look at: the row, the wall, the lecturer
    // gone and back. Its waits are there so that the pictures have content; what the states must
    // be is checked by the other cases.
    CDovivavMainWindow* w = make(QStringLiteral("STUDENT"));
    // In the room: no cover over the classroom.
    w->showCoveredMsgWidget(CCoveredMsgWidget::Hide, QString());
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    const UiMetrics& ui = CYqYavCore::instance()->uiMetrics;
    giveCourseware(w, QRect(ui.boardX, ui.boardY, ui.boardWidth, ui.boardHeight));
    giveLecturerSeat(w);
    ensureInChannel();
    QList<YqUserInfo> users = tableOf({QStringLiteral("7002"), QStringLiteral("7003"), QStringLiteral("7004")});
    for (unsigned uid : {7001u, 7002u, 7003u, 7004u, 7005u})
        RtcStandIn::addRemoteUser(uid, 320, 180);
    w->manageUserOnTabelAndWall(users, false, false);
    w->onAudioVolumeIndication(7003, 180, false);
    // 7004 has the last seat of the row, and its first frame is taken as the sign that the row has
    // pictures.
    QTRY_VERIFY_WITH_TIMEOUT(!w->getCameraDisplayWidget(QStringLiteral("7004"))->lastImage().isNull(), 10000);
    QTest::qWait(300);
    shootScreen(w, "classroom-table-row");
    // One of them onto the wall, one more straight onto it, one muted.
    users[1] = staged(QStringLiteral("7003"), QStringLiteral("wall"), 0, 0, 0.55f, 0.35f, 0.3f, 0.3f);
    users << staged(QStringLiteral("7005"), QStringLiteral("wall"), 0, 0, 0.1f, 0.5f, 0.25f, 0.25f);
    w->manageUserOnTabelAndWall(users, false, false);
    auto* muted = new MediaControlInfo;
    muted->off = true;
    // Type and kind 2 with off set close the microphone, so the next picture shows one seat muted.
    muted->mediaType = muted->mediaKind = 2;
    muted->role = QStringLiteral("STUDENT");
    muted->userIds << QStringLiteral("7002");
    w->onSignalResponse(SE_MEDIA_CONTROL, QString(), 0, muted);
    QTRY_VERIFY_WITH_TIMEOUT(!w->getCameraDisplayWidget(QStringLiteral("7005"))->lastImage().isNull(), 10000);
    QTest::qWait(200);
    shootScreen(w, "classroom-wall");
    w->processTeacherOnline(false);
    QTest::qWait(200);
    shootScreen(w, "classroom-teacher-left");
    w->processTeacherOnline(true);
    QTest::qWait(200);
    shootScreen(w, "classroom-teacher-back");
    // Taken out again because the channel outlives the case.
    for (unsigned uid : {7001u, 7002u, 7003u, 7004u, 7005u})
        RtcStandIn::removeRemoteUser(uid);
}

int main(int argc, char** argv)
{
    // The courseware panel is a web view: the engine's set-up comes before the application.
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // Set just when the environment has no flags of its own, so a caller's choice is kept.
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_CHROMIUM_FLAGS"))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
    // Has to be set before the application object exists; Qt ignores or warns about it afterwards,
    // and the web view needs the shared contexts.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    // Registered so that the type can travel in queued signals and in the data rows.
    qRegisterMetaType<YqUserInfo>();
    // Declared after the application, so it is destroyed before it, together with the network
    // object that has it as parent.
    CDovivavMediaTest test;
    const int failed = QTest::qExec(&test, argc, argv);
    // What the program's objects log at their end goes past the test logger, which has ended.
    qInstallMessageHandler(nullptr);
    // The number of failed checks becomes the exit code, so 0 means that the run passed.
    return failed;
}

#include "tst_media.moc"
