// The classroom window's video PK and AI-player events against the scripted socket.io 2.5.1 room
// server: a current PK asks for its basic information, another PK's payloads are dropped, the
// preparation clears the table, the wall and the voice link, the help button follows membership,
// and the room's AI videos reach the seat tiles.
#include "CAnswerRankManager.h"
#include "CAnswerRankPanel.h"
#include "CBlackBoardManager.h"
#include "CBriefCoveredMsgWidget.h"
#include "CCameraDisplayWidget.h"
#include "CCourseWareItemRadioGroup.h"
#include "CCoursePanel.h"
#include "CCoursewareBtn.h"
#include "CRoundButton.h"
#include "CPaletteWidget.h"
#include "CCoursewareWidget.h"
#include "CCoveredMsgWidget.h"
#include "CDovivavMainWindow.h"
#include "CGroupRoomManager.h"
#include "CMemoryCredentialStore.h"
#include "CRealTimeVoiceWidget.h"
#include "CSocketControl.h"
#include "CSpecifyStyleButton.h"
#include "CSpuManager.h"
#include "CStudentListWidget.h"
#include "CPkResultWidget.h"
#include "CTransitionPageWidget.h"
#include "CVSDispatcher.h"
#include "CVideoPKManager.h"
#include "CYqYavAiBackupPlayer.h"
#include "CYqNetworkRequest.h"
#include "CYqYavCore.h"
#include "CYqYavPlayer.h"
#include "ClassroomRoomFixture.h"
#include "ClassroomRoomScript.h"
#include "ClassroomTestSupport.h"
#include "SocketEventRecords.h"
#include "TrackerWire.h"
#include "YqTrackAgent.h"
#include "SocketRecords.h"
#include "VideoPKRecords.h"
#include "WebEngineTestSupport.h"
#include "YqMacBridget.h"
#include "httpserver/YqTestHttpServer.h"
#include "sio_peer.h"

#include <QJsonArray>
#include <QtTest>

using classroomtest::QuietDetection;

namespace {

// The role goes into the login info and into the user's own record. Everything is written to the
// core singleton, so it stays until the next call. make() calls this before it builds the window,
// which thus starts in a running lesson.
void setLesson(const QString& role, const QString& selfId)
{
    CYqYavCore* core = CYqYavCore::instance();
    core->loginInfo.role = role;
    core->loginInfo.selfInfo.role = role;
    core->loginInfo.selfInfo.userId = selfId;
    core->courseInfo.progress = QStringLiteral("IN_LESSON");
    core->courseInfo.realmStage = QStringLiteral("LESSON_STARTED");
}

// The id doubles as the name.
PKUserExtraInfo member(const QString& id)
{
    PKUserExtraInfo m;
    m.userId = id;
    m.name = id;
    m.online = true;
    return m;
}

// Returns a heap object that the caller must pass on. It goes either to send(), where the window
// takes it, or into a unique_ptr when just a copy of its contents is needed. An empty list gives a
// side without members.
PKUsersInfo* sides(int pkId, const QStringList& left, const QStringList& right, const QString& failTips = QString())
{
    auto* users = new PKUsersInfo;
    users->pkId = pkId;
    for (const QString& id : left)
        users->leftUsers << member(id);
    for (const QString& id : right)
        users->rightUsers << member(id);
    users->failTips = failTips;
    return users;
}

// Heap object with the same ownership as in sides(). Its users stay empty unless the test fills
// them in, which matters for results: an answer without members opens no page.
PKBasicInfo* basic(int pkId, const QString& state, const QString& uiState = QString(), int vsCount = 1)
{
    auto* info = new PKBasicInfo;
    info->pkId = pkId;
    info->state = state;
    info->uiState = uiState;
    info->vsCount = vsCount;
    info->leftGroupName = QStringLiteral("Red");
    info->rightGroupName = QStringLiteral("Blue");
    return info;
}

LiveMediaInfo video(const QString& id, const QString& role, const QString& url, int position)
{
    LiveMediaInfo v;
    v.userId = id;
    v.role = role;
    v.liveVideoUrl = url;
    v.liveProgress = position;
    return v;
}

} // namespace

// The room fixture lives for the whole run, while the window is made anew by make() in each test
// and deleted in cleanup(). Events are fed straight into the window's slot through send(), and the
// requests it makes are read back from the server's reports. The PK, ranking and core singletons
// outlive the window, so init() and the tests reset what they touch.
class CDovivavMainWindowTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void currentPkAsksForItsBasicInfo();
    void otherPksPayloadsAreDropped_data();
    void otherPksPayloadsAreDropped();
    void noCurrentPk();
    void helpFollowsMembership_data();
    void helpFollowsMembership();
    void resultPageClose_data();
    void resultPageClose();
    void resultInfoWithoutAPage_data();
    void resultInfoWithoutAPage();
    void transitionAfterTheClear();
    void failedReadyResets();
    void prepareClearsSeatsAndVoice();
    void coinsAndUnknownCodes();
    void aiVideosReachTheTiles();
    void parseAiVideoInfoSplitsRoles();
    void rawRecordBeforeTheStart();
    void rawRecordCoversTheWindow();
    void aiVideosPlayOnlyFromTheWeb_data();
    void aiVideosPlayOnlyFromTheWeb();
    void intactRecordLecturer_data();
    void intactRecordLecturer();
    void groupAnswerRankReplacesTheOld();
    void questionRanks_data();
    void questionRanks();
    void answerRankLeavesTheCoursewareClickable();
    void shopAndBlackboard();
    void virtualCommodities_data();
    void virtualCommodities();
    void coursewareTabsFollowThePk();

private:
    CDovivavMainWindow* make(const QString& role, const QString& selfId = QStringLiteral("t1"));
    CCameraDisplayWidget* seat(const QString& id, int wall);
    void send(SignalEventType code, void* payload = nullptr, int status = 0, const QString& text = QString());
    QList<QJsonObject> roomRequests(const QString& name);
    bool waitForRequests(const QString& name, int count);
    // A PK of that id, ready with the given members.
    void readyPk(int pkId, const QStringList& left, const QStringList& right);
    // Event ids that reached the tracker since the last call, without the marker event used to
    // find the end. A first call whose result is dropped therefore clears what came earlier.
    QStringList trackedSoFar();
    // A picture of the window without the entering cover, when pictures are asked for.
    void shoot(const char* name);
    void aiLesson(const QString& degree, const QString& progress);

    classroomtest::RoomFixture m_room;
    QPointer<CDovivavMainWindow> m_window;
    // Number of server reports when the test began. roomRequests() looks at reports from here on,
    // so requests of earlier tests do not count. A test may move it forward to leave out its own
    // preparation.
    size_t m_mark = 0;
    // Number of tracker batches already read. It is not reset between tests, because the HTTP
    // server's list of requests goes on growing.
    int m_trackerBatches = 0;
};

// The fixture's steps return an error text, and an empty one means success. The tracker's reply is
// set before the agent starts, so its first batch already finds an answer.
void CDovivavMainWindowTest::initTestCase()
{
    const QString failed = m_room.start(this);
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
    m_room.http.setReply(QStringLiteral("/tracker/recordBatch"), YqTestHttpServer::Reply::json("{}"));
    TrackerWire::startAgent(m_room.http.url(QStringLiteral("/tracker/recordBatch")));
    setLesson(QStringLiteral("TEACHER"), QStringLiteral("t1"));
    // The windows here get their events from the tests.
    const QString notEntered = m_room.enterRoom();
    QVERIFY2(notEntered.isEmpty(), qPrintable(notEntered));
}

void CDovivavMainWindowTest::cleanupTestCase()
{
    CSocketControl::instance()->quit(11);
    YqTrackAgent::instance()->stop();
    m_room.server.stop();
}

// Runs before each test and each data row. A failed check or a QSKIP leaves a test before its own
// reset lines, so the PK and the play type are put back here too.
void CDovivavMainWindowTest::init()
{
    CVideoPKManager::instance()->clear();
    CYqYavCore::instance()->courseInfo.playType = 0;
    m_mark = m_room.server.reports().size();
}

// The PK is cleared while the window still exists. Deleting is fine when a test made no window,
// since the pointer is then null. The room is entered again after the window has gone, so that the
// next test has a connection for its requests.
void CDovivavMainWindowTest::cleanup()
{
    CVideoPKManager::instance()->clear();
    delete m_window.data();
    QVERIFY(classroomtest::reenterRoom());
}

// Builds the window for one test, with the role and user id set first because the constructor may
// already read them. The window is returned and also kept in m_window, which the helpers use, so a
// test has to call this before seat(), send() or readyPk().
CDovivavMainWindow* CDovivavMainWindowTest::make(const QString& role, const QString& selfId)
{
    setLesson(role, selfId);
    m_window = new CDovivavMainWindow();
    m_window->m_networkOnline = true;
    m_window->resize(1366, 768);
    // Several tests check where the courseware stands, so there has to be one. It is added by hand
    // if the window has none yet; its first position is arbitrary, as the window moves it later.
    if (!m_window->m_coursewareWidget) {
        auto* courseware = new CCoursewareWidget(800, 450, false, m_window);
        courseware->move(4, 152);
        m_window->m_coursewareWidget = courseware;
    }
    return m_window;
}

// Adds a student tile to the window's list by hand, without an event from the room. A wall value
// of 0 counts as on the table and 1 as on the wall: prepareClearsSeatsAndVoice expects off_table
// for the first and off_wall for the second. The window is the parent, so the tile goes with it.
CCameraDisplayWidget* CDovivavMainWindowTest::seat(const QString& id, int wall)
{
    YqUserInfo user;
    user.userId = id;
    user.name = id;
    // Made on the table; where it is now is what counts.
    auto* tile = new CCameraDisplayWidget(CCameraDisplayWidget::RoleStudent, CCameraDisplayWidget::StatusTable, user,
                                          m_window, m_window);
    tile->onWallState = wall;
    m_window->m_studentCameraWidgets << tile;
    return tile;
}

// Calls the window's slot directly, in the slot's own argument order: text before status, and the
// payload last. The payload is an untyped pointer that the window takes over and frees, so it must
// be a heap object of exactly the type that belongs to the code, and the test must not use it
// afterwards.
void CDovivavMainWindowTest::send(SignalEventType code, void* payload, int status, const QString& text)
{
    m_window->onSignalResponse(code, text, status, payload);
}

QList<QJsonObject> CDovivavMainWindowTest::roomRequests(const QString& name)
{
    return classroomtest::roomRequestsSince(m_room.server, m_mark, name);
}

// True as soon as at least that many requests have come, so a test that needs an exact number also
// checks the size. It looks every 20 ms for up to 15 seconds, and qWait keeps the event loop
// running meanwhile, so that reports can arrive.
bool CDovivavMainWindowTest::waitForRequests(const QString& name, int count)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 15000) {
        if (roomRequests(name).size() >= count)
            return true;
        QTest::qWait(20);
    }
    return false;
}

// The order matters: the ready event makes pkId the current PK, and a list of users for a PK that
// is not current would be dropped. The number of pairs is the size of the larger side, so two on
// the left and one on the right give 2.
void CDovivavMainWindowTest::readyPk(int pkId, const QStringList& left, const QStringList& right)
{
    send(SE_PK_READY_EVENT, basic(pkId, QStringLiteral("READY"), QString(), qMax(left.size(), right.size())));
    send(SE_PK_USERS_INFO_ACK, sides(pkId, left, right));
}

// The cover is hidden first and the window gets 100 ms to repaint, or the cover could still be in
// the picture.
void CDovivavMainWindowTest::shoot(const char* name)
{
    m_window->showCoveredMsgWidget(CCoveredMsgWidget::Hide, QString());
    QTest::qWait(100);
    classroomtest::shootScreen(m_window, name);
}

// ---- PK ----------------------------------------------------------------------------------------

void CDovivavMainWindowTest::currentPkAsksForItsBasicInfo()
{
    make(QStringLiteral("TEACHER"));
    // This event has no payload: the PK's id comes in the status and its state in the text.
    send(SE_CURRENT_PK, nullptr, 57, QStringLiteral("BEGIN"));
    QCOMPARE(CVideoPKManager::instance()->getPkId(), 57);
    QVERIFY(waitForRequests(QStringLiteral("pk_basic_info"), 1));
    QCOMPARE(roomRequests(QStringLiteral("pk_basic_info")).first().value(QStringLiteral("pkId")).toInt(), 57);
    // Its answer, still running: the panels come, the courseware moves up to the PK place, the
    // members are asked for.
    send(SE_PK_BASIC_INFO_ACK, basic(57, QStringLiteral("BEGIN"), QString(), 2));
    CVideoPKManager* pk = CVideoPKManager::instance();
    QCOMPARE(pk->pkStage(), CVideoPKManager::PkRunning);
    QCOMPARE(pk->getPvPCount(), 2);
    QCOMPARE(pk->leftGroupName(), QStringLiteral("Red"));
    // The expected place is read from the same metrics the layout uses, so the test does not
    // depend on fixed pixel values.
    QCOMPARE(m_window->m_coursewareWidget->pos(), QPoint(CYqYavCore::instance()->uiMetrics.boardX,
                                                         CYqYavCore::instance()->uiMetrics.boardYAtPk));
    QVERIFY(waitForRequests(QStringLiteral("pk_users_info"), 1));
    // The PK is still running, so there is no result to ask for yet. The check follows the wait
    // for pk_users_info, which gives a wrong request time to show up.
    QVERIFY(roomRequests(QStringLiteral("pk_result_info")).isEmpty());
    send(SE_PK_USERS_INFO_ACK, sides(57, {QStringLiteral("a"), QStringLiteral("b")}, {QStringLiteral("c"), QStringLiteral("d")}));
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    shoot("pk-running");
}

void CDovivavMainWindowTest::otherPksPayloadsAreDropped_data()
{
    // Each row sends one code with a payload for PK 58 while PK 57 is current.
    QTest::addColumn<int>("code");
    QTest::newRow("basic info") << int(SE_PK_BASIC_INFO_ACK);
    QTest::newRow("start") << int(SE_PK_START_EVENT);
    QTest::newRow("end") << int(SE_PK_END_EVENT);
    QTest::newRow("result") << int(SE_PK_RESULT_INFO_ACK);
    QTest::newRow("users") << int(SE_PK_ADD_USER_EVENT);
    QTest::newRow("refresh users") << int(SE_PK_REFRESH_USERS_INFO_ACK);
}

void CDovivavMainWindowTest::otherPksPayloadsAreDropped()
{
    QFETCH(int, code);
    make(QStringLiteral("TEACHER"));
    readyPk(57, {QStringLiteral("a")}, {QStringLiteral("b")});
    CVideoPKManager* pk = CVideoPKManager::instance();
    QCOMPARE(pk->pkStage(), CVideoPKManager::PkReady);
    QStringList before;
    pk->getPKMemberUid(before);
    void* payload = nullptr;
    // The two user codes carry a PKUsersInfo and the other four a PKBasicInfo. The window casts by
    // code, so a payload of the wrong type would be read as garbage.
    if (code == SE_PK_ADD_USER_EVENT || code == SE_PK_REFRESH_USERS_INFO_ACK)
        payload = sides(58, {QStringLiteral("x")}, {QStringLiteral("y")});
    else {
        // A closed PK with an open result page makes the mistake visible: taken for the current
        // PK, it would move the stage away from PkReady.
        PKBasicInfo* other = basic(58, QStringLiteral("CLOSE"), QStringLiteral("UI_OPEN"));
        // The users are copied into the record. The unique_ptr frees the heap object at the end of
        // the statement.
        other->users = *std::unique_ptr<PKUsersInfo>(sides(58, {QStringLiteral("x")}, {}));
        payload = other;
    }
    // Taken and freed (the sanitizer build sees a leak or a double free), nothing changed.
    send(SignalEventType(code), payload);
    QCOMPARE(pk->getPkId(), 57);
    QCOMPARE(pk->pkStage(), CVideoPKManager::PkReady);
    QStringList after;
    pk->getPKMemberUid(after);
    QCOMPARE(after, before);
    // Requests that must not come can be ruled out just by waiting. The mark dates from the start
    // of the test, so this also shows that making the PK ready asked for neither of the two.
    QTest::qWait(200);
    QVERIFY(roomRequests(QStringLiteral("pk_result_info")).isEmpty());
    QVERIFY(roomRequests(QStringLiteral("pk_users_info")).isEmpty());
}

void CDovivavMainWindowTest::noCurrentPk()
{
    make(QStringLiteral("TEACHER"));
    CVideoPKManager* pk = CVideoPKManager::instance();
    // Idle: nothing happens, the help button stays as it is.
    m_window->m_btHelp->setEnabled(false);
    send(SE_NO_CURRENT_PK);
    // The button was switched off by hand above. Still being off shows that the event did not run
    // the path that ends a PK, which switches it on.
    QVERIFY(!m_window->m_btHelp->isEnabled());
    QCOMPARE(pk->pkStage(), CVideoPKManager::PkNone);
    // During a PK: the PK is gone, help is back.
    readyPk(57, {QStringLiteral("a")}, {QStringLiteral("b")});
    QStringList members;
    pk->getPKMemberUid(members);
    QCOMPARE(members.size(), 2);
    send(SE_NO_CURRENT_PK);
    // The id -1 stands for "no PK".
    QCOMPARE(pk->getPkId(), -1);
    QCOMPARE(pk->pkStage(), CVideoPKManager::PkNone);
    // Emptied first, so that whatever the list holds below comes from the second call.
    members.clear();
    pk->getPKMemberUid(members);
    QVERIFY(members.isEmpty());
    QVERIFY(m_window->m_btHelp->isEnabled());
}

// The members are s1 and s2 in each row. The users answer switches help off for s1 and leaves it
// on for s9, while the refreshed list leaves it on even for s1.
void CDovivavMainWindowTest::helpFollowsMembership_data()
{
    QTest::addColumn<QString>("selfId");
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("helpEnabled");
    QTest::newRow("223, member") << "s1" << int(SE_PK_USERS_INFO_ACK) << false;
    QTest::newRow("223, not a member") << "s9" << int(SE_PK_USERS_INFO_ACK) << true;
    QTest::newRow("224, member") << "s1" << int(SE_PK_REFRESH_USERS_INFO_ACK) << true;
}

void CDovivavMainWindowTest::helpFollowsMembership()
{
    QFETCH(QString, selfId);
    QFETCH(int, code);
    QFETCH(bool, helpEnabled);
    make(QStringLiteral("STUDENT"), selfId);
    CVideoPKManager* pk = CVideoPKManager::instance();
    // The id is set by hand in place of the event that announces a current PK. Without it the
    // basic information for 57 would be dropped.
    pk->setPKId(57);
    send(SE_PK_BASIC_INFO_ACK, basic(57, QStringLiteral("BEGIN")));
    QCOMPARE(pk->pkStage(), CVideoPKManager::PkRunning);
    // Switched on just before the event, so a disabled button afterwards can come from nothing but
    // the list of users.
    m_window->m_btHelp->setEnabled(true);
    send(SignalEventType(code), sides(57, {QStringLiteral("s1")}, {QStringLiteral("s2")}));
    QCOMPARE(m_window->m_btHelp->isEnabled(), helpEnabled);
    QVERIFY(pk->isPKMember(QStringLiteral("s1")));
}

// Unforced closing leaves the courseware where it is, and forced closing puts it back. The seat
// row checks the second height it may go back to.
void CDovivavMainWindowTest::resultPageClose_data()
{
    QTest::addColumn<bool>("forceClose");
    QTest::addColumn<bool>("tableSeat"); // a student on the table as the PK ends
    QTest::newRow("closed by the teacher") << false << false;
    QTest::newRow("forced") << true << false;
    QTest::newRow("forced, a seat on the table") << true << true;
}

void CDovivavMainWindowTest::resultPageClose()
{
    QFETCH(bool, forceClose);
    QFETCH(bool, tableSeat);
    make(QStringLiteral("TEACHER"));
    CVideoPKManager* pk = CVideoPKManager::instance();
    readyPk(57, {QStringLiteral("a")}, {QStringLiteral("b")});
    // Taken after the ready event, so this is the courseware's place during a PK. The seat below
    // is added later and has no part in it.
    const QPoint pkPlace = m_window->m_coursewareWidget->pos();
    if (tableSeat)
        seat(QStringLiteral("s9"), 0);
    // The PK ends: the courseware goes back where the seat row puts it (previously always to the
    // top with seats, an empty band above it when nobody was on the table), the result page is
    // asked for, then shown.
    send(SE_PK_END_EVENT, basic(57, QStringLiteral("CLOSE")));
    QCOMPARE(pk->pkStage(), CVideoPKManager::PkResult);
    const UiMetrics& ui = CYqYavCore::instance()->uiMetrics;
    // The place after a PK: the same x in both cases, and a y that leaves room for the seat row
    // when s9 sits on the table.
    const QPoint home(ui.boardX, tableSeat ? ui.boardYWithSeats : ui.boardY);
    QCOMPARE(m_window->m_coursewareWidget->pos(), home);
    QVERIFY(waitForRequests(QStringLiteral("pk_result_info"), 1));
    // A result page needs both the open state and members, so this answer has both. The rows of
    // resultInfoWithoutAPage each take one of them away.
    PKBasicInfo* result = basic(57, QStringLiteral("CLOSE"), QStringLiteral("UI_OPEN"));
    result->users = *std::unique_ptr<PKUsersInfo>(sides(57, {QStringLiteral("a")}, {QStringLiteral("b")}));
    send(SE_PK_RESULT_INFO_ACK, result);
    QCOMPARE(pk->pkStage(), CVideoPKManager::PkResult);
    if (!forceClose) {
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
        shoot("pk-result");
    }
    // Where the courseware was put while the result page shows.
    m_window->m_coursewareWidget->move(pkPlace);
    // The end of the PK had already put the courseware back, so it was moved to the PK place by
    // hand. Otherwise both kinds of closing would leave it at the same point and the last check
    // could not tell them apart. The flag travels as a heap bool that the window takes over.
    send(SE_PK_RESULT_PAGE_CLOSE_EVENT, new bool(forceClose));
    QCOMPARE(pk->pkStage(), CVideoPKManager::PkNone);
    QCOMPARE(pk->getPkId(), -1);
    QVERIFY(m_window->m_btHelp->isEnabled());
    QCOMPARE(m_window->m_coursewareWidget->pos(), forceClose ? home : pkPlace);
}

// A result answer that says the page is closed, or names no members, opens no page; the PK
// stage is the server's.
void CDovivavMainWindowTest::resultInfoWithoutAPage_data()
{
    QTest::addColumn<QString>("uiState");
    QTest::addColumn<bool>("withUsers");
    QTest::addColumn<int>("stage");
    // The closed page ends the PK although members are named. In the next row the page is open but
    // empty, so the PK stays in its result stage.
    QTest::newRow("page closed") << "UI_CLOSE" << true << int(CVideoPKManager::PkNone);
    QTest::newRow("no members") << "UI_OPEN" << false << int(CVideoPKManager::PkResult);
}

void CDovivavMainWindowTest::resultInfoWithoutAPage()
{
    QFETCH(QString, uiState);
    QFETCH(bool, withUsers);
    QFETCH(int, stage);
    make(QStringLiteral("TEACHER"));
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    CVideoPKManager* pk = CVideoPKManager::instance();
    readyPk(57, {QStringLiteral("a")}, {QStringLiteral("b")});
    send(SE_PK_END_EVENT, basic(57, QStringLiteral("CLOSE")));
    PKBasicInfo* result = basic(57, QStringLiteral("CLOSE"), uiState);
    if (withUsers)
        result->users = *std::unique_ptr<PKUsersInfo>(sides(57, {QStringLiteral("a")}, {QStringLiteral("b")}));
    send(SE_PK_RESULT_INFO_ACK, result);
    // Looked for in two places: the manager must hold no result page, and the window must have no
    // such child.
    QVERIFY(!pk->resultWidget());
    QVERIFY(!m_window->findChild<CPkResultWidget*>());
    QCOMPARE(int(pk->pkStage()), stage);
    if (stage == CVideoPKManager::PkNone) {
        // The teacher's PK button opens the chooser again.
        pk->showPkModelSelection();
        QVERIFY(pk->isPkModelSelectionShown());
        pk->closePkModelSelection();
    }
}

// A transition page that ends after its PK was cleared leaves the next PK's layout alone.
void CDovivavMainWindowTest::transitionAfterTheClear()
{
    // This student is in neither PK, so the window shows the view of someone watching.
    make(QStringLiteral("STUDENT"), QStringLiteral("s9"));
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    CVideoPKManager* pk = CVideoPKManager::instance();
    readyPk(57, {QStringLiteral("a")}, {QStringLiteral("b")});
    send(SE_PK_START_EVENT, basic(57, QStringLiteral("BEGIN")));
    QCOMPARE(pk->pkStage(), CVideoPKManager::PkRunning);
    // Held in a QPointer because the page may be destroyed when its movie ends.
    QPointer<CTransitionPageWidget> page = m_window->findChild<CTransitionPageWidget*>();
    QVERIFY(page);
    // The spy is attached before the PK is cleared, so the end of the movie cannot slip by between
    // the two steps.
    QSignalSpy ended(page.data(), &CTransitionPageWidget::sigMovieTimeout);
    send(SE_NO_CURRENT_PK);
    QCOMPARE(pk->pkStage(), CVideoPKManager::PkNone);
    // The page plays to its end although its PK is gone, and that late end is what the test needs.
    // The next PK starts after it.
    QVERIFY(ended.wait(10000));
    QVERIFY(!pk->isStartPageShown());
    // The next PK of the lesson: once every seat is filled, the students are told so.
    send(SE_PK_READY_EVENT, basic(58, QStringLiteral("READY")));
    CVSDispatcher* vs = pk->dispatcher();
    QVERIFY(vs);
    QCOMPARE(vs->tipLabel()->text(), QStringLiteral("开启PK模式，等待老师挑选对战成员"));
    send(SE_PK_USERS_INFO_ACK, sides(58, {QStringLiteral("c")}, {QStringLiteral("d")}));
    QCOMPARE(vs->tipLabel()->text(), QStringLiteral("等待老师开启对战"));
}

// A status of -1 marks a failed request. What follows depends on the stage: a failed preparation
// drops back to no PK, while a failed start leaves PK 57 ready for another try.
void CDovivavMainWindowTest::failedReadyResets()
{
    make(QStringLiteral("TEACHER"));
    CVideoPKManager* pk = CVideoPKManager::instance();
    // Set by hand, as if the teacher had just asked for a PK.
    pk->setPkStage(CVideoPKManager::PkPreparing);
    send(SE_PK_READY_ACK, nullptr, -1, QStringLiteral("no room for a PK"));
    QCOMPARE(pk->pkStage(), CVideoPKManager::PkNone);
    QCOMPARE(pk->getPkId(), -1);
    // A failed start keeps the PK as it was.
    readyPk(57, {QStringLiteral("a")}, {QStringLiteral("b")});
    send(SE_PK_START_ACK, nullptr, -1, QStringLiteral("cannot start"));
    QCOMPARE(pk->pkStage(), CVideoPKManager::PkReady);
    // A start with its users: running, the members kept.
    PKBasicInfo* start = basic(57, QStringLiteral("BEGIN"));
    // The start names c where the ready list had b. Finding c among the members shows that the
    // list in the start event is used, not just the earlier one.
    start->users = *std::unique_ptr<PKUsersInfo>(sides(57, {QStringLiteral("a")}, {QStringLiteral("c")}));
    send(SE_PK_START_EVENT, start);
    QCOMPARE(pk->pkStage(), CVideoPKManager::PkRunning);
    QVERIFY(pk->isPKMember(QStringLiteral("c")));
}

// Two students on the table, one on the wall and one on the voice link, so that each of the three
// kinds of request has something to clear.
void CDovivavMainWindowTest::prepareClearsSeatsAndVoice()
{
    make(QStringLiteral("TEACHER"));
    seat(QStringLiteral("s1"), 0);
    seat(QStringLiteral("s2"), 0);
    seat(QStringLiteral("s3"), 1);
    // The voice widget has to exist before the event, since the test reads the user on the link
    // from it.
    m_window->createRealTimeVoiceWidget();
    YqSimpleUserInfo voice;
    voice.userId = QStringLiteral("v1");
    send(SE_OPEN_RT_VOICE_EVENT, new QList<YqSimpleUserInfo>{voice});
    QList<YqUserInfo> onVoice;
    m_window->m_realTimeVoiceWidget->getLianMaiUserInfos(onVoice);
    QCOMPARE(onVoice.size(), 1);
    // Moved forward so that the counts below cover just what onPKPrepare sends.
    m_mark = m_room.server.reports().size();

    m_window->onPKPrepare(2);
    CVideoPKManager* pk = CVideoPKManager::instance();
    QCOMPARE(pk->pkStage(), CVideoPKManager::PkPreparing);
    QCOMPARE(pk->getPvPCount(), 2);
    // Read straight after the call: the requests to leave have gone out, but the seats and the
    // voice link are not cleared yet, so both flags must still be false.
    QVERIFY(!pk->isAllStepDown());
    QVERIFY(!pk->isAllMicDown());
    QVERIFY(waitForRequests(QStringLiteral("off_table"), 2));
    QVERIFY(waitForRequests(QStringLiteral("off_wall"), 1));
    QVERIFY(waitForRequests(QStringLiteral("close_rt_voice"), 1));
    QStringList offTable;
    for (const QJsonObject& r : roomRequests(QStringLiteral("off_table")))
        offTable << r.value(QStringLiteral("userId")).toString();
    // The order is that of the seat list, in which s1 was added before s2.
    QCOMPARE(offTable, (QStringList{QStringLiteral("s1"), QStringLiteral("s2")}));
    QCOMPARE(roomRequests(QStringLiteral("off_wall")).first().value(QStringLiteral("userId")).toString(), QStringLiteral("s3"));
    // The wait above is also content with more than one request, so the exact number is checked
    // here.
    QCOMPARE(roomRequests(QStringLiteral("off_wall")).size(), 1);
}

// Odd input must leave the current PK alone. The id is what these checks look at; nothing is
// claimed about the stage after the unknown state.
void CDovivavMainWindowTest::coinsAndUnknownCodes()
{
    make(QStringLiteral("TEACHER"));
    readyPk(57, {QStringLiteral("a")}, {QStringLiteral("b")});
    // A coin map naming strangers: taken, no crash.
    send(SE_PK_REFRESH_USER_COIN_EVENT, new QMap<QString, int>{{QStringLiteral("a"), 5}, {QStringLiteral("zz"), 9}});
    // This code comes without a payload, so the window must cope with a null pointer.
    send(SE_PK_REFRESH_USER_COIN_CHUNK_EVENT, nullptr);
    QCOMPARE(CVideoPKManager::instance()->getPkId(), 57);
    // An unknown state keeps the PK where it is no worse than "none".
    send(SE_PK_BASIC_INFO_ACK, basic(57, QStringLiteral("WHATEVER"), QStringLiteral("ODD")));
    QCOMPARE(CVideoPKManager::instance()->getPkId(), 57);
}

// ---- AI player ---------------------------------------------------------------------------------

void CDovivavMainWindowTest::aiVideosReachTheTiles()
{
    CYqYavCore* core = CYqYavCore::instance();
    // The play type and the switch for the seat players are set before the window and the tile are
    // made. If the tile still has no player, the test is skipped, because there would be no URL to
    // check.
    core->courseInfo.playType = 1;
    core->appConfig.serverAppConfig.openAiPlayerMacV2 = true;
    make(QStringLiteral("STUDENT"), QStringLiteral("me"));
    CCameraDisplayWidget* s1 = seat(QStringLiteral("s1"), 0);
    if (!s1->aiPlayer())
        QSKIP("the seats play no AI video in this configuration");
    m_window->createRealTimeVoiceWidget();
    YqSimpleUserInfo voice;
    voice.userId = QStringLiteral("v1");
    send(SE_OPEN_RT_VOICE_EVENT, new QList<YqSimpleUserInfo>{voice});

    // One entry for each case: s1 has a seat, v1 is on the voice link, x is in neither place, and
    // z has a role that is neither student nor teacher. The first goes to its tile, the second
    // gets a hidden tile, and the other two add none. Just the URLs are compared, so no clip has
    // to load.
    auto* list = new QList<LiveMediaInfo>{video(QStringLiteral("s1"), QStringLiteral("STUDENT"), QStringLiteral("http://127.0.0.1:9/s1.mp4"), 1000),
                                          video(QStringLiteral("v1"), QStringLiteral("STUDENT"), QStringLiteral("http://127.0.0.1:9/v1.mp4"), 0),
                                          video(QStringLiteral("x"), QStringLiteral("STUDENT"), QStringLiteral("http://127.0.0.1:9/x.mp4"), 0),
                                          video(QStringLiteral("z"), QStringLiteral("GUEST"), QStringLiteral("http://127.0.0.1:9/z.mp4"), 0)};
    send(SE_IMITATION_LIVE_MEDIA_PROGRESS_ACK, list);
    QCOMPARE(s1->aiPlayer()->url(), QStringLiteral("http://127.0.0.1:9/s1.mp4"));
    // One hidden tile for the user on the voice link, however many events name them.
    QCOMPARE(m_window->m_aiVideoCameraWidgets.size(), 1);
    QCOMPARE(m_window->m_aiVideoCameraWidgets.first()->userId(), QStringLiteral("v1"));
    QVERIFY(m_window->m_aiVideoCameraWidgets.first()->isHidden());
    // Names v1 again through two more codes, first with a new position and then with a new clip.
    // The existing hidden tile has to be used for both, so the count stays at 1 and its URL
    // becomes that of the second clip.
    send(SE_IMITATION_REFRESH_LIVE_MEDIA_PROGRESS_EVENT,
         new QList<LiveMediaInfo>{video(QStringLiteral("v1"), QStringLiteral("STUDENT"), QStringLiteral("http://127.0.0.1:9/v1.mp4"), 500)});
    send(SE_IMITATION_SWITCH_LIVE_MEDIA_EVENT, new LiveMediaInfo(video(QStringLiteral("v1"), QStringLiteral("STUDENT"), QStringLiteral("http://127.0.0.1:9/v2.mp4"), 0)));
    QCOMPARE(m_window->m_aiVideoCameraWidgets.size(), 1);
    if (CYqYavPlayer* hidden = m_window->m_aiVideoCameraWidgets.first()->aiPlayer())
        QCOMPARE(hidden->url(), QStringLiteral("http://127.0.0.1:9/v2.mp4"));
    // A switch of a seat's video plays the new one.
    send(SE_IMITATION_SWITCH_LIVE_MEDIA_EVENT, new LiveMediaInfo(video(QStringLiteral("s1"), QStringLiteral("STUDENT"), QStringLiteral("http://127.0.0.1:9/s1b.mp4"), 0)));
    QCOMPARE(s1->aiPlayer()->url(), QStringLiteral("http://127.0.0.1:9/s1b.mp4"));
    // Outside a group room that exists: taken, no tile changes.
    CGroupRoomManager* rooms = CGroupRoomManager::instance();
    // With the flag on, the list must be taken without reaching the tile, so s1 keeps the clip
    // from the switch above.
    rooms->setHasDrillRoom(true);
    send(SE_IMITATION_LIVE_MEDIA_PROGRESS_ACK,
         new QList<LiveMediaInfo>{video(QStringLiteral("s1"), QStringLiteral("STUDENT"), QStringLiteral("http://127.0.0.1:9/s1c.mp4"), 0)});
    // Taken back before the comparison, because a failed QCOMPARE returns at once and would leave
    // the flag on for later tests.
    rooms->setHasDrillRoom(false);
    QCOMPARE(s1->aiPlayer()->url(), QStringLiteral("http://127.0.0.1:9/s1b.mp4"));
    core->courseInfo.playType = 0;
    core->appConfig.serverAppConfig.openAiPlayerMacV2 = false;
}

void CDovivavMainWindowTest::parseAiVideoInfoSplitsRoles()
{
    make(QStringLiteral("STUDENT"), QStringLiteral("me"));
    // The role is compared exactly, so "student" in lower case counts as neither role. Of the four
    // entries, a becomes the one student, and t and t2 compete for the teacher.
    const QList<LiveMediaInfo> videos{video(QStringLiteral("t"), QStringLiteral("TEACHER"), QStringLiteral("u1"), 10),
                                      video(QStringLiteral("a"), QStringLiteral("STUDENT"), QStringLiteral("u2"), 20),
                                      video(QStringLiteral("b"), QStringLiteral("student"), QStringLiteral("u3"), 30),
                                      video(QStringLiteral("t2"), QStringLiteral("TEACHER"), QStringLiteral("u4"), 40)};
    QList<YqUserInfo> students;
    YqUserInfo teacher;
    m_window->parseAiVideoInfo(&videos, students, teacher);
    QCOMPARE(students.size(), 1);
    QCOMPARE(students.first().userId, QStringLiteral("a"));
    // The clip's URL and position move into the user record: entry a with "u2" and 20 gives
    // aiVideoUrl "u2" and aiVideoTime 20.
    QCOMPARE(students.first().aiVideoUrl, QStringLiteral("u2"));
    QCOMPARE(students.first().aiVideoTime, qint64(20));
    QCOMPARE(students.first().roleName, QStringLiteral("STUDENT"));
    // A later teacher entry wins.
    QCOMPARE(teacher.userId, QStringLiteral("t2"));
    // A null list is allowed and leaves the earlier results as they were, so the student is still
    // there.
    m_window->parseAiVideoInfo(nullptr, students, teacher);
    QCOMPARE(students.size(), 1);
}

// ---- AI lesson ---------------------------------------------------------------------------------

QStringList CDovivavMainWindowTest::trackedSoFar()
{
    YqTrackAgent* agent = YqTrackAgent::instance();
    // A marker sent after the events of interest. The loop below stops once it turns up in a
    // batch, so the test need not guess how long the tracker takes.
    agent->onEventTriger4NormalType(QStringLiteral("pk_test_fence"), QStringLiteral("0090"));
    agent->flush();
    agent->start();
    QStringList ids;
    QElapsedTimer clock;
    clock.start();
    int count = m_trackerBatches;
    while (clock.elapsed() < 15000) {
        // Rebuilt in each round from the first unread batch. With two batches read earlier and
        // four there now, the loop reads numbers 2 and 3, counted from 0. Batches seen in the last
        // round are read again but not counted twice.
        QList<TrackerWire::Event> events;
        count = m_room.http.requests(QStringLiteral("/tracker/recordBatch")).size();
        for (int i = m_trackerBatches; i < count; ++i)
            events += TrackerWire::batch(m_room.http, i);
        ids = TrackerWire::eids(events);
        if (ids.contains(QStringLiteral("pk_test_fence")))
            break;
        QTest::qWait(20);
    }
    // The next call starts after the batches seen here. If the marker does not come within 15
    // seconds, the ids found so far are returned.
    m_trackerBatches = count;
    ids.removeAll(QStringLiteral("pk_test_fence"));
    return ids;
}

// make() comes first because it sets the progress to IN_LESSON, and the wanted value is then
// written over that. The course values are therefore set after the window exists and are used when
// the test sends the meta event.
void CDovivavMainWindowTest::aiLesson(const QString& degree, const QString& progress)
{
    CYqYavCore* core = CYqYavCore::instance();
    make(QStringLiteral("STUDENT"), QStringLiteral("me"));
    core->courseInfo.playType = 1;
    core->courseInfo.progress = progress;
    core->courseInfo.recordDegree = degree;
    core->courseInfo.liveVideoUrl = QStringLiteral("http://127.0.0.1:9/lesson.mp4");
    core->courseInfo.liveProgress = 4000;
}

void CDovivavMainWindowTest::rawRecordBeforeTheStart()
{
    aiLesson(QStringLiteral("RAW_RECORD"), QStringLiteral("BEFORE_LESSON"));
    // Clears the ids tracked up to now, so the one found below must come from the meta event.
    trackedSoFar();
    send(SE_IMITATION_LIVE_META_ACK);
    // Before the lesson starts the plan is tracked, but no player is made.
    QVERIFY(!m_window->m_aiBackupPlayer);
    QVERIFY(trackedSoFar().contains(QStringLiteral("ai_plan_raw_record")));
}

void CDovivavMainWindowTest::rawRecordCoversTheWindow()
{
    aiLesson(QStringLiteral("RAW_RECORD"), QStringLiteral("IN_LESSON"));
    CCameraDisplayWidget* s1 = seat(QStringLiteral("s1"), 0);
    send(SE_IMITATION_LIVE_META_ACK);
    CYqYavAiBackupPlayer* backup = m_window->m_aiBackupPlayer;
    QVERIFY(backup);
    // With the window size set in make() this is 0, 0, 1366, 768.
    QCOMPARE(backup->geometry(), QRect(0, 0, m_window->width(), m_window->height()));
    QVERIFY(backup->player());
    QCOMPARE(backup->player()->url(), QStringLiteral("http://127.0.0.1:9/lesson.mp4"));
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    shoot("ai-backup-player");
    // A second meta keeps the one player and its video.
    CYqYavCore::instance()->courseInfo.liveVideoUrl = QStringLiteral("http://127.0.0.1:9/other.mp4");
    // The URL in the course data was just changed. Opening the video again would bring in the new
    // one, so the old URL shows that the second event left the player alone.
    send(SE_IMITATION_LIVE_META_ACK);
    QCOMPARE(m_window->m_aiBackupPlayer, backup);
    QCOMPARE(backup->player()->url(), QStringLiteral("http://127.0.0.1:9/lesson.mp4"));
    // From here the seat videos are no longer driven.
    const QString before = s1->aiPlayer() ? s1->aiPlayer()->url() : QString();
    // Both ways a seat can get a clip are tried, a list and a switch. The tile may have no player,
    // in which case an empty URL is compared with an empty URL.
    send(SE_IMITATION_LIVE_MEDIA_PROGRESS_ACK,
         new QList<LiveMediaInfo>{video(QStringLiteral("s1"), QStringLiteral("STUDENT"), QStringLiteral("http://127.0.0.1:9/s1.mp4"), 0)});
    send(SE_IMITATION_SWITCH_LIVE_MEDIA_EVENT, new LiveMediaInfo(video(QStringLiteral("s1"), QStringLiteral("STUDENT"), QStringLiteral("http://127.0.0.1:9/s2.mp4"), 0)));
    QCOMPARE(s1->aiPlayer() ? s1->aiPlayer()->url() : QString(), before);
    CYqYavCore::instance()->courseInfo.playType = 0;
}

// The first three rows are not web addresses, so they must leave the seat's player empty and make
// no backup player. The last row shows that the same two paths do work for a clip from the web.
void CDovivavMainWindowTest::aiVideosPlayOnlyFromTheWeb_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("played");
    QTest::newRow("a local file") << QStringLiteral("/etc/passwd") << false;
    QTest::newRow("a file URL") << QStringLiteral("file:///etc/passwd") << false;
    QTest::newRow("a relative path") << QStringLiteral("../lesson.mp4") << false;
    QTest::newRow("an http clip") << QStringLiteral("http://127.0.0.1:9/lesson.mp4") << true;
}

// The room's addresses of a seat's video and of the raw record: only web addresses are played.
void CDovivavMainWindowTest::aiVideosPlayOnlyFromTheWeb()
{
    QFETCH(QString, url);
    QFETCH(bool, played);
    aiLesson(QStringLiteral("RAW_RECORD"), QStringLiteral("IN_LESSON"));
    CYqYavCore* core = CYqYavCore::instance();
    core->appConfig.serverAppConfig.openAiPlayerMacV2 = true;
    // Replaces the address set by aiLesson(), so the seat and the raw record are both given the
    // address under test.
    core->courseInfo.liveVideoUrl = url;
    CCameraDisplayWidget* s1 = seat(QStringLiteral("s1"), 0);
    QVERIFY(s1->aiPlayer());
    send(SE_IMITATION_LIVE_MEDIA_PROGRESS_ACK, new QList<LiveMediaInfo>{video(QStringLiteral("s1"), QStringLiteral("STUDENT"), url, 1000)});
    // A refused address leaves the player's URL empty, as it was when the tile was made.
    QCOMPARE(s1->aiPlayer()->url(), played ? url : QString());
    send(SE_IMITATION_LIVE_META_ACK);
    QCOMPARE(bool(m_window->m_aiBackupPlayer), played);
    if (played)
        QCOMPARE(m_window->m_aiBackupPlayer->player()->url(), url);
    core->courseInfo.playType = 0;
}

// A lecturer uid other than 0 replaces the teacher's id, written as text: 777 becomes "777". With
// 0 the id from the course data stays.
void CDovivavMainWindowTest::intactRecordLecturer_data()
{
    QTest::addColumn<qint64>("uid");
    QTest::addColumn<QString>("teacherId");
    QTest::newRow("lecturer uid") << qint64(777) << "777";
    QTest::newRow("uid 0: the teacher kept") << qint64(0) << "t-real";
}

void CDovivavMainWindowTest::intactRecordLecturer()
{
    QFETCH(qint64, uid);
    QFETCH(QString, teacherId);
    aiLesson(QStringLiteral("INTACT_RECORD"), QStringLiteral("IN_LESSON"));
    CYqYavCore* core = CYqYavCore::instance();
    // Off for the first part, which looks at the teacher's id alone. It is switched on further
    // down, before the videos are expected to be asked for.
    core->appConfig.serverAppConfig.openAiPlayerMacV2 = false;
    core->courseInfo.teacherInfo.userId = QStringLiteral("t-real");
    core->courseInfo.rtcLecturerUid = uid;
    send(SE_IMITATION_LIVE_META_ACK);
    QCOMPARE(core->courseInfo.teacherInfo.userId, teacherId);
    QVERIFY(!m_window->m_aiBackupPlayer);
    // A new lecturer uid from the room; an empty one changes nothing.
    send(SE_IMITATION_REFRESH_RTC_INFO_EVENT, nullptr, 0, QStringLiteral("888"));
    QCOMPARE(core->courseInfo.teacherInfo.userId, QStringLiteral("888"));
    send(SE_IMITATION_REFRESH_RTC_INFO_EVENT, nullptr, 0, QString());
    QCOMPARE(core->courseInfo.teacherInfo.userId, QStringLiteral("888"));
    // With the seat players on, the videos are asked for.
    core->appConfig.serverAppConfig.openAiPlayerMacV2 = true;
    send(SE_IMITATION_LIVE_META_ACK);
    QVERIFY(waitForRequests(QStringLiteral("imitation_live_media_progress"), 1));
    core->courseInfo.playType = 0;
    // The teacher's record lives in the core singleton, so the made-up id is removed for the tests
    // that follow.
    core->courseInfo.teacherInfo = YqUserInfo();
}

// The window holds one group ranking at a time, so a second result has to put a new overlay in the
// place of the first.
void CDovivavMainWindowTest::groupAnswerRankReplacesTheOld()
{
    make(QStringLiteral("STUDENT"), QStringLiteral("me"));
    AnswerRankInfo info;
    info.groupsCount = 2;
    m_window->processGroupAnswerRankShow(info);
    QPointer<CBriefCoveredMsgWidget> first = m_window->m_groupAnswerRankWidget;
    QVERIFY(first);
    QCOMPARE(int(first->widgetType()), int(CBriefCoveredMsgWidget::PkRankResult));
    m_window->processGroupAnswerRankShow(info);
    // Checked before the comparison below, which a null pointer in the window could also pass.
    // Together the two lines demand a new overlay, whether the old one is gone already or still
    // waiting to be deleted.
    QVERIFY(m_window->m_groupAnswerRankWidget);
    QVERIFY(m_window->m_groupAnswerRankWidget != first.data());
    // The overlay gone, the window forgets it.
    delete m_window->m_groupAnswerRankWidget;
    QVERIFY(!m_window->m_groupAnswerRankWidget);
}

// During a PK neither event shows anything. Otherwise 212 gives the group view if the machine
// question was answered and no courseware question is open, and 213 gives it if the id matches the
// courseware question "q7" exactly, including case. The remaining rows fall back to the panel.
void CDovivavMainWindowTest::questionRanks_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("pkRunning");
    QTest::addColumn<bool>("machineAnswered");
    QTest::addColumn<bool>("coursewareAnswered");
    QTest::addColumn<QString>("questionId");
    QTest::addColumn<QString>("shown"); // "none", "panel" or "group"
    QTest::newRow("212 during a PK") << int(SE_TOOL_QUESTION_RANK_EVENT) << true << true << false << "" << "none";
    QTest::newRow("212, answered in the machine") << int(SE_TOOL_QUESTION_RANK_EVENT) << false << true << false << "" << "group";
    QTest::newRow("212, not answered") << int(SE_TOOL_QUESTION_RANK_EVENT) << false << false << false << "" << "panel";
    QTest::newRow("212, answered in the courseware") << int(SE_TOOL_QUESTION_RANK_EVENT) << false << true << true << "" << "panel";
    QTest::newRow("213, that question") << int(SE_YQL_QUESTION_RANK_EVENT) << false << false << true << "q7" << "group";
    QTest::newRow("213, another question") << int(SE_YQL_QUESTION_RANK_EVENT) << false << false << true << "q8" << "panel";
    QTest::newRow("213, other case") << int(SE_YQL_QUESTION_RANK_EVENT) << false << false << true << "Q7" << "panel";
    QTest::newRow("213 during a PK") << int(SE_YQL_QUESTION_RANK_EVENT) << true << false << true << "q7" << "none";
}

void CDovivavMainWindowTest::questionRanks()
{
    QFETCH(int, code);
    QFETCH(bool, pkRunning);
    QFETCH(bool, machineAnswered);
    QFETCH(bool, coursewareAnswered);
    QFETCH(QString, questionId);
    QFETCH(QString, shown);
    make(QStringLiteral("STUDENT"), QStringLiteral("me"));
    CYqYavCore* core = CYqYavCore::instance();
    core->questionAnswered = machineAnswered;
    core->yqlBlankQuestion.answering = coursewareAnswered;
    core->yqlBlankQuestion.questionId = QStringLiteral("q7");
    // The own student is in group 3.
    QVERIFY(m_window->m_studentListWidget);
    StudentGroup group;
    group.seq = 3;
    // The window finds the own group through the student list, so the user's id must be the one
    // given to make(), here "me".
    auto* self = new YqUserInfo;
    self->userId = QStringLiteral("me");
    self->groupSeq = 3;
    group.students << self;
    m_window->m_studentListWidget->addAllStudentGroup({group});
    if (pkRunning) {
        // The id has to be set before the basic information, which would otherwise belong to
        // another PK and be dropped.
        CVideoPKManager::instance()->setPKId(57);
        send(SE_PK_BASIC_INFO_ACK, basic(57, QStringLiteral("BEGIN")));
        QVERIFY(CVideoPKManager::instance()->isPkingStage());
    }
    CAnswerRankManager* ranks = CAnswerRankManager::instance();
    // The manager outlives the window, so a ranking from an earlier row is closed first. Otherwise
    // the "none" rows could find it still showing.
    ranks->closeAnswerRank();
    auto* info = new AnswerRankInfo;
    info->questionId = questionId;
    info->groupsCount = 3;
    // The own group 3 comes twice, after group 5. The entry at index 1 must be marked, and the one
    // at index 2 must stay unmarked although its number matches too.
    for (int seq : {5, 3, 3}) {
        GroupAnswerRankInfo g;
        g.groupSeq = seq;
        g.groupName = QStringLiteral("G%1").arg(seq);
        info->rankGroups << g;
    }
    send(SignalEventType(code), info);
    // The manager counts the panel and the group view both as shown. The window's overlay pointer
    // on the next line tells the two apart.
    QCOMPARE(ranks->isAnswerRankShown(), shown != QLatin1String("none"));
    QCOMPARE(m_window->m_groupAnswerRankWidget != nullptr, shown == QLatin1String("group"));
    if (shown != QLatin1String("none")) {
        // Only the first entry of the own group is marked.
        const QList<GroupAnswerRankInfo>& groups = ranks->rankInfo().rankGroups;
        QCOMPARE(groups.size(), 3);
        QVERIFY(!groups.at(0).isMyGroup);
        QVERIFY(groups.at(1).isMyGroup);
        QVERIFY(!groups.at(2).isMyGroup);
    }
    // Without its record: taken, nothing shown.
    ranks->closeAnswerRank();
    send(SignalEventType(code), nullptr);
    QVERIFY(!ranks->isAnswerRankShown());
    // Both records belong to the core singleton and would change how later rankings are shown.
    core->questionAnswered = false;
    core->yqlBlankQuestion = YqlBlankQuestion();
}

// The ranking lies over the courseware's left edge. Previously its whole 290 x 480 box took the
// clicks, also where it draws nothing (above and below the list, and where the folded list was):
// the courseware there could not be used while the ranking showed.
void CDovivavMainWindowTest::answerRankLeavesTheCoursewareClickable()
{
    make(QStringLiteral("STUDENT"), QStringLiteral("me"));
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    CAnswerRankManager* ranks = CAnswerRankManager::instance();
    ranks->closeAnswerRank();
    auto* info = new AnswerRankInfo;
    for (int seq : {1, 2, 3}) {
        GroupAnswerRankInfo g;
        g.groupSeq = seq;
        g.rankNo = seq;
        g.groupName = QStringLiteral("G%1").arg(seq);
        info->rankGroups << g;
    }
    // No question is marked as answered here, so the ranking comes as the panel rather than the
    // group view.
    send(SE_TOOL_QUESTION_RANK_EVENT, info);
    QPointer<CAnswerRankPanel> panel = ranks->panel();
    QVERIFY(panel);
    QVERIFY(panel->isVisible());
    // Which widget of the window a click at the panel's point @p at reaches.
    auto takenByThePanel = [this, panel](const QPoint& at) {
        // childAt returns the deepest child at the point, which may be the panel itself or
        // something inside it, so both count as taken. A null result means the click reaches none
        // of the window's children.
        QWidget* hit = m_window->childAt(panel->mapTo(m_window, at));
        return hit && (hit == panel || panel->isAncestorOf(hit));
    };
    QWidget* detail = panel->detailWidget();
    QPushButton* fold = panel->foldButton();
    // Makes sure that the point at y = 10 used below lies above the list. Without this gap the
    // check for a free area would test the list itself.
    QVERIFY(detail->y() > 20);
    const QPoint inTheList = detail->geometry().center();
    const QPoint onTheTab = fold->geometry().center();
    QVERIFY(takenByThePanel(inTheList));
    QVERIFY(takenByThePanel(onTheTab));
    QVERIFY(!takenByThePanel(QPoint(100, 10)));
    QVERIFY(!takenByThePanel(QPoint(100, panel->height() - 10)));
    // Not being taken by the panel is not enough. The click has to land in the courseware, and not
    // in some other widget in between.
    QVERIFY(m_window->m_coursewareWidget->isAncestorOf(m_window->childAt(panel->mapTo(m_window, QPoint(100, 10)))));

    classroomtest::shoot(m_window, "pk-answer-rank");
    QTest::mouseClick(fold, Qt::LeftButton);
    QVERIFY(!detail->isVisible());
    classroomtest::shoot(m_window, "pk-answer-rank-folded");
    // The same point as before folding, where the list used to be.
    QVERIFY(!takenByThePanel(inTheList));
    // The button's position is read again, since folding may have moved it.
    QVERIFY(takenByThePanel(fold->geometry().center()));
    QTest::mouseClick(fold, Qt::LeftButton);
    QVERIFY(takenByThePanel(inTheList));
    ranks->closeAnswerRank();
}

// ---- goods shop, little blackboard, virtual commodities ---------------------------------------

void CDovivavMainWindowTest::shopAndBlackboard()
{
    make(QStringLiteral("STUDENT"), QStringLiteral("me"));
    CSpuManager* spu = CSpuManager::instance();
    // The status is the switch: 1 opens the shop window and 0 closes it. The goods arrive in a
    // separate event.
    send(SE_SPU_WINDOW_SWITCH, nullptr, 1);
    send(SE_SPU_LIST, new QStringList{QStringLiteral("g1"), QStringLiteral("g2")});
    QVERIFY(spu->isSpuToolShown());
    QCOMPARE(spu->spuList(), (QStringList{QStringLiteral("g1"), QStringLiteral("g2")}));
    send(SE_SPU_WINDOW_SWITCH, nullptr, 0);
    QVERIFY(!spu->isSpuToolShown());

    CBlackBoardManager* board = CBlackBoardManager::instance();
    send(SE_OPEN_FLEXIBLE_BLACKBOARD_EVENT, new FlexibleBlackboardPage{3, 2});
    QVERIFY(board->isOpen());
    send(SE_CLOSE_FLEXIBLE_BLACKBOARD_EVENT, new FlexibleBlackboardPage{3, 2});
    QVERIFY(!board->isOpen());
    // Without its record, an event changes nothing.
    send(SE_OPEN_FLEXIBLE_BLACKBOARD_EVENT, nullptr);
    // The board was closed just before, so it would be open now if the event had worked without
    // its record.
    QVERIFY(!board->isOpen());
}

// The user starts with p1 and m1, and the change offers p2 and m2. The listed kinds decide which
// of the two is taken over: "MEDAL" alone gives p1 with m2. Kinds are compared exactly, so "medal"
// changes nothing.
void CDovivavMainWindowTest::virtualCommodities_data()
{
    QTest::addColumn<QStringList>("kinds");
    QTest::addColumn<QString>("portrait");
    QTest::addColumn<QString>("medal");
    QTest::newRow("portrait") << QStringList{"PORTRAIT_WIDGET"} << "p2.png" << "m1.png";
    QTest::newRow("medal") << QStringList{"MEDAL"} << "p1.png" << "m2.png";
    QTest::newRow("both") << QStringList{"MEDAL", "PORTRAIT_WIDGET"} << "p2.png" << "m2.png";
    QTest::newRow("lower case") << QStringList{"medal"} << "p1.png" << "m1.png";
}

void CDovivavMainWindowTest::virtualCommodities()
{
    QFETCH(QStringList, kinds);
    QFETCH(QString, portrait);
    QFETCH(QString, medal);
    make(QStringLiteral("STUDENT"), QStringLiteral("me"));
    auto record = [](const QString& id, const QString& p, const QString& m) {
        VirtualCommodityInfo r;
        r.userId = id;
        r.portraitWidgetImg = p;
        r.medalImg = m;
        return r;
    };
    send(SE_VIRTUAL_COMMODITY_LIST_ACK, new QList<VirtualCommodityInfo>{record("a", "p1.png", "m1.png")});
    // Both images are new in each row, so an image that is taken over without its kind being
    // listed shows up in the comparison.
    VirtualCommodityInfo change = record("a", "p2.png", "m2.png");
    change.commodityTypes = kinds;
    // The second record belongs to a user who is not in the list yet. It names no kinds and is
    // still added, behind the existing entry, which gives the size of 2.
    send(SE_REFRESH_VIRTUAL_COMMODITY_EVENT, new QList<VirtualCommodityInfo>{change, record("new", "p3.png", "")});
    const QList<VirtualCommodityInfo>& kept = CYqYavCore::instance()->headWears;
    QCOMPARE(kept.size(), 2);
    QCOMPARE(kept.at(0).portraitWidgetImg, portrait);
    QCOMPARE(kept.at(0).medalImg, medal);
    QCOMPARE(kept.at(1).userId, QStringLiteral("new"));
}

// ---- the courseware tabs --------------------------------------------------------------------

void CDovivavMainWindowTest::coursewareTabsFollowThePk()
{
    // Previously the PK moved the courseware up and back without its tabs: the tab column stayed
    // where the courseware had been, beside the PK strip.
    make(QStringLiteral("TEACHER"));
    CoursewareState& state = CYqYavCore::instance()->coursewareState;
    // The state is changed through a reference into the core singleton, so a copy is kept and put
    // back at the end.
    const CoursewareState saved = state;
    state.documentCoursewares.clear();
    for (const char* hash : {"A", "B"}) {
        CourseWareForTeacher doc;
        doc.lesHash = QLatin1String(hash);
        doc.name = QStringLiteral("doc %1.pdf").arg(QLatin1String(hash));
        doc.pageCount = 3;
        // The same type number is passed as the first argument when the document is looked up and
        // its event is sent below.
        doc.docType = 1;
        state.documentCoursewares << doc;
    }
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    CCoursePanel* panel = m_window->m_paletteWidget->coursePanel();
    for (const char* hash : {"A", "B"}) {
        // Choosing a document and sending the panel's signal by hand stands in for a click in the
        // document list. Each round opens one tab, hence the two tabs expected below.
        panel->GetCourseWareItemById(1, QLatin1String(hash));
        emit panel->CourseEventChanged(1, QStringLiteral("{}"));
    }
    const QList<CCoursewareBtn*> tabs = m_window->m_courseWareItemRadioGroup->documentTabs();
    QCOMPARE(tabs.size(), 2);
    QWidget* courseware = m_window->m_coursewareWidget;
    // No seat on the stage: the courseware stands right below the title bar.
    m_window->onLayoutTopStudentCamera();
    auto besideTheCourseware = [&] {
        // The tabs and the courseware are compared in the coordinates of the tabs' parent, with a
        // detour through global ones, so they need not have the same parent.
        const QPoint anchor = tabs.first()->parentWidget()->mapFromGlobal(courseware->mapToGlobal(QPoint(0, 0)));
        // QRect::topRight is the last pixel inside the tab, so one more is the first pixel beside
        // it. A tab at x = 10 that is 30 wide has its right edge at 39, and the courseware must
        // start at 40. The tab's top lies 30 pixels below that of the courseware.
        return tabs.first()->geometry().topRight() + QPoint(1, 0) == anchor + QPoint(0, 30);
    };
    QVERIFY(besideTheCourseware());
    const QPoint before = courseware->pos();

    readyPk(57, {QStringLiteral("a")}, {QStringLiteral("b")});
    // Shows that the PK really moved the courseware. Otherwise the tabs would pass the next check
    // just by staying where they are.
    QVERIFY(courseware->pos() != before);
    QVERIFY(besideTheCourseware());
    shoot("pk-ready-courseware-tabs");

    // Without a seat after the PK the courseware goes up again, its tabs with it.
    send(SE_NO_CURRENT_PK);
    // Lays out the seat row again by hand. With no seat on the table the courseware must return to
    // exactly the point stored before the PK.
    m_window->onLayoutTopStudentCamera();
    QCOMPARE(courseware->pos(), before);
    QVERIFY(besideTheCourseware());
    state = saved;
}

YQ_WEBENGINE_TEST_MAIN(CDovivavMainWindowTest)
#include "tst_pk.moc"
