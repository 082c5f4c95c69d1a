// The little blackboard with a real page and the room server: the manager's open, show, switch,
// close and delete, the page arrows and counter, the relay of blackboard traffic, the recording
// room's local mode, and the panel kept inside its area while dragged.
#include "CBlackBoardManager.h"
#include "CBlackBoardWidget.h"
#include "CSocketControl.h"
#include "CYqYavCore.h"
#include "LobbyPanelTest.h"
#include "YqTrackAgent.h"
#include "paintedtexts/YqPaintedTexts.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

using namespace LobbyTest;

namespace {
// The channel name the tests pass when the page addresses the room; messages for the client itself
// go under "sendMessageToQt" instead.
const QString kSocket = QStringLiteral("dovivav_socket");
} // namespace

// The tests share one manager, one core and one window, so state left by one test can reach the
// next. init() restores the role, the course and exam state, and cleanup() removes the board. The
// blackboard record in the core is not restored there, so a test that depends on it calls
// setRecord() first.
class LobbyBlackBoardTest : public QObject
{
    Q_OBJECT

private:
    WebEngineTest::PageServer m_pages;
    Room m_room;
    RecordingServices m_services;
    QWidget m_window;
    QWidget m_recordingWidget;

    CBlackBoardManager* manager() const { return CBlackBoardManager::instance(); }
    // Asks the manager afresh on each call and is null while there is no board. Tests that outlive
    // a board keep a QPointer to it instead.
    CBlackBoardPanel* board() const { return manager()->blackBoard(); }

    // Writes the core's record directly, without telling the manager, so it only takes effect on
    // the manager's next call. Pages count from 0, and -1 for sequence and page stands for no
    // record.
    void setRecord(int seq, int page, bool opened)
    {
        CYqYavCore* core = CYqYavCore::instance();
        core->blackboardSeq = seq;
        core->blackboardPage = page;
        core->blackboardOpened = opened;
    }

    // Shows the board and waits until its page is up, then forgets what it was sent so far.
    bool showLoaded(int seq, int page, QWidget* parent)
    {
        manager()->showBlackBoard(seq, page, parent);
        // The null check must come first, because the page can only be loaded into the web view of
        // an existing board.
        if (!board() || !loadPanelPage(board()->webView(), m_pages, QStringLiteral("/room-server/board.html"), false))
            return false;
        // With the log emptied here, the counts given to waitForPageLog() cover only what the test
        // itself causes.
        clearPageLog(board()->webView());
        return true;
    }

    void click(const char* name)
    {
        // QVERIFY returns from this helper only. If the button is missing the test is marked
        // failed, but the caller carries on with its next line.
        QPushButton* button = board()->findChild<QPushButton*>(QLatin1String(name));
        QVERIFY(button);
        button->click();
    }

private slots:
    // The servers start before their addresses go into the core, and the tracker address is set
    // before the agent is configured. A failure in this function makes Qt Test skip all the tests.
    void initTestCase()
    {
        prepareCore(QStringLiteral("TEACHER"));
        QString why;
        QVERIFY2(m_room.start(&why), qPrintable(why));
        QVERIFY2(WebEngineTest::startBackend(m_pages), "the page server did not start");
        m_pages.setPage(QStringLiteral("/room-server/board.html"), panelPage());
        CYqYavCore::instance()->appConfig.networkUrl.littleBlackBoardUrl = m_pages.url(QStringLiteral("/room-server/board.html"));
        CClassroomServices::install(&m_services);
        CYqYavCore::instance()->classroomWindow = &m_window;
        // Later checks calculate with this size: the centred position of the board and the limits
        // of a drag both come from 1280 by 720.
        m_window.resize(1280, 720);
        m_window.move(0, 0);
        m_window.setObjectName(QStringLiteral("classroom"));
        m_window.setStyleSheet(QStringLiteral("QWidget#classroom{background:#dfe3ea}"));
        m_window.show();
        // Analytics go to the page server, so that the test can count them.
        m_pages.server.setReply(QStringLiteral("/tracker/recordBatch"), YqTestHttpServer::Reply::json("{}"));
        CYqYavCore::instance()->appConfig.networkUrl.tracker_url = m_pages.url(QStringLiteral("/tracker/recordBatch"));
        // Fixed answers in place of the machine's own identity, so the events do not depend on
        // where the test runs.
        YqTrackIdentitySource identity;
        identity.serialNumber = [] { return QStringLiteral("C02XK0ABJGH5"); };
        identity.macAddress = [] { return QStringLiteral("00:11:22:33:44:55"); };
        identity.model = [] { return QStringLiteral("TestModel"); };
        identity.osName = [] { return QStringLiteral("TestOS"); };
        YqTrackAgent::instance()->setIdentitySource(identity);
        YqTrackAgent::instance()->initConfig(QStringLiteral("11783"), QString());
        // recordingRoomWorksLocally() expects the board to be a child of this widget, not of the
        // classroom window.
        m_services.recWidget = &m_recordingWidget;
        m_recordingWidget.resize(1000, 600);
        QVERIFY(QTest::qWaitForWindowExposed(&m_window));
    }

    // Emptying the room's log lets a test compare the complete list of events. The other lines
    // undo what the student, exam and recording tests change.
    void init()
    {
        m_room.clear();
        CYqYavCore* core = CYqYavCore::instance();
        core->loginInfo.selfInfo.role = QStringLiteral("TEACHER");
        core->courseInfo.courseMark = 0;
        core->courseInfo.grindingScenario = 0;
        core->courseInfo.progress.clear();
        core->examState = ClassroomExamState();
    }

    // Runs after a failed test too, so a board never leaks into the next one. The short wait runs
    // the event loop, so late messages can arrive before init() clears the log.
    void cleanup()
    {
        manager()->deleteLittleBlackBoard();
        QTest::qWait(50);
    }

    void cleanupTestCase()
    {
        YqTrackAgent::instance()->stop();
        // The installed services are a member of this object, so the pointer is taken back before
        // the object goes.
        CClassroomServices::install(nullptr);
        m_room.stop();
    }

    void teacherOpenAsksTheRoom()
    {
        // Without a record, opening sends a request to the room and creates no board by itself.
        setRecord(-1, -1, false);
        manager()->openLittleBlackBoard(true);
        QVERIFY(m_room.waitForEvents(1));
        const QStringList expected{R"({"args":[{}],"name":"open_flexible_blackboard"})"};
        QCOMPARE(m_room.events(), expected);
        QVERIFY(!board());

        // An open board and a known record: nothing more.
        QTest::qWait(300); // the room's acknowledgement fills the record
        QVERIFY(showLoaded(3, 2, &m_window));
        // Set again after the wait, since the acknowledgement and the show may both have altered
        // the record.
        setRecord(3, 2, true);
        m_room.clear();
        manager()->openLittleBlackBoard(true);
        // That nothing was sent can only be checked after giving an unwanted event time to arrive.
        // The other waits before an empty event list serve the same purpose.
        QTest::qWait(300);
        QCOMPARE(m_room.events(), QStringList());
    }

    // A record with a sequence but page -1, and not opened, counts as empty: restoring it removes
    // the board and sets the whole record back to -1, -1 and false.
    void restoreDeletesAnEmptyRecord()
    {
        QVERIFY(showLoaded(1, 0, &m_window));
        setRecord(1, -1, false);
        QPointer<CBlackBoardWidget> panel = board();
        manager()->openLittleBlackBoard(false);
        QTRY_VERIFY(!panel);
        CYqYavCore* core = CYqYavCore::instance();
        QCOMPARE(core->blackboardSeq, -1);
        QCOMPARE(core->blackboardPage, -1);
        QCOMPARE(core->blackboardOpened, false);
        QTest::qWait(200);
        QCOMPARE(m_room.events(), QStringList()); // the room is not told
    }

    // For a student the board is built straight from the record, without asking the room. Page 6
    // of the record shows as "7", because the label counts from 1.
    void studentsFollowWithoutControls()
    {
        CYqYavCore* core = CYqYavCore::instance();
        core->loginInfo.selfInfo.role = QStringLiteral("STUDENT");
        setRecord(4, 6, true);
        manager()->openLittleBlackBoard(false);
        QVERIFY(board());
        QCOMPARE(board()->seq(), 4);
        QCOMPARE(board()->pageLabel()->text(), QStringLiteral("7"));
        // Its labels in the client's font; previously "Microsoft YaHei", which Debian lacks.
        for (QLabel* label : board()->findChildren<QLabel*>())
            QVERIFY2(YqPaintedTexts::inMissingFamilies(label).isEmpty(), qPrintable(YqPaintedTexts::inMissingFamilies(label).join(", ")));
        for (const char* name : {"left", "right", "close"})
            QVERIFY(!board()->findChild<QPushButton*>(QLatin1String(name))->isVisible());
        QVERIFY(!board()->pageLabel()->isVisible());
        QTest::qWait(200);
        QCOMPARE(m_room.events(), QStringList());
    }

    // Showing a board that already exists reuses it: the page changes from 0 to 3, but the
    // sequence stays 5 although 9 was passed.
    void reShowKeepsTheBoardsSequence()
    {
        QVERIFY(showLoaded(5, 0, &m_window));
        manager()->showBlackBoard(9, 3, &m_window);
        QVERIFY(waitForPageLog(board()->webView(), 1));
        QCOMPARE(board()->seq(), 5);
        QCOMPARE(board()->pageNum(), 3);
        // The board measures 670 by 427, so in the 1280 by 720 window it sits at (305, 146), the
        // half pixel being cut off.
        QCOMPARE(board()->pos(), QPoint((1280 - 670) / 2, (720 - 427) / 2));
        manager()->switchLittleBlackBoard(5, 8, nullptr);
        QVERIFY(waitForPageLog(board()->webView(), 2));
        QCOMPARE(board()->pageNum(), 3); // a switch tells the page only
        QString why;
        QVERIFY2(matchesGolden(QStringLiteral("show-and-switch"), pageLog(board()->webView()), &why), qPrintable(why));
    }

    // Hiding the window hides the board as its child, and showing the window brings it back,
    // unless the board was hidden explicitly in between.
    void followsItsWindow()
    {
        QVERIFY(showLoaded(3, 0, &m_window));
        m_window.hide();
        QVERIFY(!board()->isVisible());
        m_window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&m_window));
        QVERIFY(board()->isVisible());
        board()->hide();
        m_window.hide();
        m_window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&m_window));
        QVERIFY(!board()->isVisible()); // hidden by its owner, it stays hidden
    }

    void arrowsStopAtTheEndsAndStillReport()
    {
        QVERIFY(showLoaded(2, 0, &m_window));
        // Already on page 0, so the number stays. The next click on the right arrow leads to page
        // 1, shown as "2".
        click("left");
        QCOMPARE(board()->pageNum(), 0);
        click("right");
        QCOMPARE(board()->pageLabel()->text(), QStringLiteral("2"));
        // 49 is the last page, shown as "50", and the right arrow must not go beyond it.
        board()->setPageNum(49);
        click("right");
        QCOMPARE(board()->pageNum(), 49);
        QCOMPARE(board()->pageLabel()->text(), QStringLiteral("50"));
        // As many entries as there were clicks, although two of the three left the page number
        // unchanged.
        QVERIFY(waitForPageLog(board()->webView(), 3));
        QString why;
        QVERIFY2(matchesGolden(QStringLiteral("arrows"), pageLog(board()->webView()), &why), qPrintable(why));
        QTest::qWait(200);
        QCOMPARE(m_room.events(), QStringList()); // the arrows send nothing to the room
        // Optional picture for viewing by eye. It comes after the last check, so it cannot
        // influence the result.
        if (!qEnvironmentVariableIsEmpty("YQ_PANEL_SCREENSHOT")) {
            board()->setPageNum(4);
            pageSends(board()->webView(), QStringLiteral("sendMessageToQt"), QStringLiteral("onLoadSuccess"), QString());
            QTest::qWait(1500);
            m_window.grab().save(QStringLiteral("/tmp/lobby-blackboard.png"));
        }
    }

    // Sends a mix of events with and without callbacks, then lets the room answer. Waiting for
    // each log count before the next step fixes the order of the entries, which the golden
    // comparison relies on.
    void pageTrafficReachesTheRoomAndBack()
    {
        QVERIFY(showLoaded(6, 1, &m_window));
        CYqYavWebView* view = board()->webView();
        pageSendsWithCallback(view, kSocket, QStringLiteral("getSmallBlackboardState"), QString(), QStringLiteral("uuid-state"));
        pageSendsWithCallback(view, kSocket, QStringLiteral("flexible_blackboard_data"),
                              QStringLiteral(R"([{"seq":6,"stroke":[1]}])"), QStringLiteral("uuid-data"));
        pageSendsWithCallback(view, kSocket, QStringLiteral("erase_everything"), QStringLiteral("[]"), QStringLiteral("uuid-x"));
        pageSends(view, kSocket, QStringLiteral("flexible_blackboard_data"), QStringLiteral("[]"));
        pageSends(view, QStringLiteral("sendMessageToQt"), QStringLiteral("track"), QStringLiteral("{}"));
        QVERIFY(m_room.waitForEvents(1));
        QVERIFY(waitForPageLog(view, 2, 10000));
        m_room.emitToClient(QStringLiteral("flexible_blackboard_data"), QStringLiteral(R"([{"seq":6,"stroke":[2]}])"));
        QVERIFY(waitForPageLog(view, 3, 10000));
        // An acknowledgement of an event the page never sent with a callback.
        emit CSocketControl::instance()->sigLittleBlackBoardAck(QStringLiteral("switch_flexible_blackboard_page"),
                                                                QStringLiteral("{}"), QStringLiteral("id-9"));
        // The acknowledgement still adds an entry to the page's log, even with no callback waiting
        // for it.
        QVERIFY(waitForPageLog(view, 4, 10000));
        // "erase_everything" also came with a callback but is missing here, as are the events sent
        // without one.
        QCOMPARE(board()->callbackEvents(),
                 (QStringList{"getSmallBlackboardState", "flexible_blackboard_data"}));
        QString why;
        // The room's events come first and the page's log after them, so the order between the two
        // sides is not checked.
        QVERIFY2(matchesGolden(QStringLiteral("relay"), m_room.events() + pageLog(view), &why), qPrintable(why));
    }

    // Data other than an array still goes to the room, without arguments, and its answer comes
    // back to the page. (Previously the board dropped it and the page waited for ever.)
    void dataOtherThanAnArrayGoesOutBare()
    {
        QVERIFY(showLoaded(6, 1, &m_window));
        CYqYavWebView* view = board()->webView();
        pageSendsWithCallback(view, kSocket, QStringLiteral("flexible_blackboard_data"), QStringLiteral(R"({"seq":6})"),
                              QStringLiteral("uuid-bare"));
        QVERIFY(m_room.waitForEvents(1));
        QCOMPARE(m_room.events(), QStringList{R"({"args":[],"name":"flexible_blackboard_data"})"});
        QTRY_VERIFY_WITH_TIMEOUT(pageAnsweredWithCallback(view, QStringLiteral("uuid-bare")), 10000);
    }

    void paletteToolsReachTheBoard()
    {
        QVERIFY(showLoaded(7, 0, &m_window));
        // The tool's name and its JSON pass through the manager to the page, where exactly one
        // entry of that name must arrive.
        manager()->SwitchBlackBoardTool(QStringLiteral("PALETTE_EVENT"), QStringLiteral(R"({"tool":"eraser"})"));
        QVERIFY(waitForPageLog(board()->webView(), 1));
        QCOMPARE(pageLogNamed(board()->webView(), QStringLiteral("PALETTE_EVENT")).size(), 1);
    }

    void closeTellsTheRoom()
    {
        QVERIFY(showLoaded(8, 0, &m_window));
        // Taken before the click, because the board is deleted by it and board() could no longer
        // tell.
        QPointer<CBlackBoardWidget> panel = board();
        click("close");
        QTRY_VERIFY(!panel);
        QVERIFY(!manager()->isOpen());
        QVERIFY(m_room.waitForEvents(1));
        // The record is not set in this test, so the 8 shows that the message carries the board's
        // own sequence.
        const QStringList expected{R"({"args":[{"seq":8}],"name":"close_flexible_blackboard"})"};
        QCOMPARE(m_room.events(), expected);
    }

    void anExamClosesTheBoard()
    {
        QVERIFY(showLoaded(8, 0, &m_window));
        // The exam state is still the default one from init(), so this notice must leave the board
        // open. Only after the status becomes 1 does the same call close it.
        manager()->ClassroomExamStatusChanged();
        QVERIFY(board());
        CYqYavCore::instance()->examState.status = 1;
        QPointer<CBlackBoardWidget> panel = board();
        manager()->ClassroomExamStatusChanged();
        QTRY_VERIFY(!panel);
    }

    // With both course values at 4 the manager works without the room: opening turns sequence -1
    // into 0 at once, and the final check expects no event at all.
    void recordingRoomWorksLocally()
    {
        CYqYavCore* core = CYqYavCore::instance();
        core->courseInfo.courseMark = 4;
        core->courseInfo.grindingScenario = 4;
        setRecord(-1, -1, false);
        m_recordingWidget.show();
        manager()->openLocalLittleBlackBoard(true);
        QVERIFY(board());
        QCOMPARE(board()->parentWidget(), &m_recordingWidget);
        QCOMPARE(core->blackboardSeq, 0);
        QCOMPARE(core->blackboardOpened, true);
        QVERIFY(loadPanelPage(board()->webView(), m_pages, QStringLiteral("/room-server/board.html"), false));
        pageSendsWithCallback(board()->webView(), kSocket, QStringLiteral("flexible_blackboard_data"), QStringLiteral("[]"),
                              QStringLiteral("uuid-local"));
        click("right");
        click("right");
        QCOMPARE(core->blackboardPage, 2); // the record follows the page for a later reopen
        QPointer<CBlackBoardWidget> panel = board();
        // Here closing only hides the board. The same object comes back on reopening, still on
        // page 2.
        manager()->closeBlackBoard();
        QVERIFY(panel);
        QVERIFY(!panel->isVisible());
        manager()->openLocalLittleBlackBoard(true);
        QCOMPARE(board(), panel.data());
        QCOMPARE(board()->pageNum(), 2);
        QTest::qWait(300);
        QCOMPARE(m_room.events(), QStringList());
        // The widget is shared by all tests, so it must not stay visible after this one.
        m_recordingWidget.hide();
    }

    // Sends the queued analytics and counts the events named @p eid posted so far.
    int trackedEvents(const QString& eid)
    {
        YqTrackAgent::instance()->flush(); // sends and stops the sender
        YqTrackAgent::instance()->start();
        int count = 0;
        for (const YqTestHttpServer::RecordedRequest& request : m_pages.server.requests(QStringLiteral("/tracker/recordBatch")))
            for (const QJsonValue& event : QJsonDocument::fromJson(request.body).array())
                count += event.toObject().value(QStringLiteral("eid")).toString() == eid;
        return count;
    }

    // The drag follows the cursor: each event is delivered with the cursor put where it says.
    static void moveTo(QWidget* panel, const QPoint& local, const QPoint& global)
    {
        QCursor::setPos(global);
        QMouseEvent move(QEvent::MouseMove, local, global, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(panel, &move);
    }

    void drag(CBlackBoardWidget* panel, const QPoint& grab, int steps)
    {
        // Taken once, before the panel moves, so the targets stay absolute. With 25 steps the
        // cursor ends 75 pixels left of and 50 above the grab point.
        const QPoint globalGrab = panel->mapToGlobal(grab);
        QCursor::setPos(globalGrab);
        QTest::mousePress(panel, Qt::LeftButton, Qt::NoModifier, grab);
        for (int step = 1; step <= steps; ++step) {
            const QPoint offset(-step * 3, -step * 2);
            moveTo(panel, grab + offset, globalGrab + offset);
        }
        // The release goes where the cursor really is, converted to the panel's new position.
        QTest::mouseRelease(panel, Qt::LeftButton, Qt::NoModifier, panel->mapFromGlobal(QCursor::pos()));
    }

    // Previously every mouse move of a drag sent one position event.
    void oneAnalyticsEventPerDragAndPerArrow()
    {
        QVERIFY(showLoaded(1, 3, &m_window));
        // Both counts are taken before the first drag, since earlier tests may have posted the
        // same events.
        const int positionsBefore = trackedEvents(QStringLiteral("room_blackboard_position"));
        const int pagesBefore = trackedEvents(QStringLiteral("room_blackboard_page"));
        const QPoint start = board()->pos();
        drag(board(), QPoint(200, 20), 25);
        QVERIFY(board()->pos() != start);
        const QPoint afterFirst = board()->pos();
        drag(board(), QPoint(200, 20), 5);
        QVERIFY(board()->pos() != afterFirst);
        const QPoint afterSecond = board()->pos();
        drag(board(), QPoint(200, 200), 5); // below the title bar: no drag
        QCOMPARE(board()->pos(), afterSecond);
        // From page 3 to 2 and back to 3: two clicks, two page events.
        click("left");
        click("right");
        // Every retry calls trackedEvents() again, which flushes the queue anew. The 30 moves of
        // the two real drags must add up to 2 events, and the third drag adds none.
        QTRY_COMPARE_WITH_TIMEOUT(trackedEvents(QStringLiteral("room_blackboard_position")) - positionsBefore, 2, 10000);
        QCOMPARE(trackedEvents(QStringLiteral("room_blackboard_page")) - pagesBefore, 2);
    }

    void dragKeepsInsideTheArea()
    {
        QVERIFY(showLoaded(1, 0, &m_window));
        CBlackBoardPanel* panel = board();
        const QRect limit = panel->limitRect();
        // The board may leave the window by its size less 100 pixels: 670 - 100 = 570 to the left
        // and right, 427 - 100 = 327 at the bottom, nothing at the top. 1279 and 719 are the
        // window's last pixels, as QRect's corners are inclusive.
        const QRect area(QPoint(-570, 0), QPoint(1279 + 570, 719 + 327));
        QCOMPARE(limit, limitmove::sixteenByNine(area));
        // Whole pixels rarely give an exact 16:9. One pixel of height changes the difference by
        // 16, so the rounding error must stay below that.
        QVERIFY(qAbs(limit.width() * 9 - limit.height() * 16) < 16);
        const QPoint grab(300, 20); // in the title bar
        QCursor::setPos(panel->mapToGlobal(grab));
        QTest::mousePress(panel, Qt::LeftButton, Qt::NoModifier, grab);
        // Towards the screen's bottom right corner, where the cursor stops.
        for (int step = 1; step <= 10; ++step)
            moveTo(panel, grab + QPoint(step * 500, step * 300), panel->mapToGlobal(grab) + QPoint(step * 500, step * 300));
        QTest::mouseRelease(panel, Qt::LeftButton, Qt::NoModifier, panel->mapFromGlobal(QCursor::pos()));
        const QRect placed(panel->mapToGlobal(QPoint(0, 0)), panel->size());
        QVERIFY2(limit.contains(placed), qPrintable(QStringLiteral("%1,%2").arg(placed.right()).arg(placed.bottom())));
        // Being inside the limit would also hold for a board that hardly moved. Equal corners show
        // that it was pushed all the way and stopped at the edge.
        QCOMPARE(placed.bottomRight(), limit.bottomRight());
    }
};

// The Q_OBJECT class is defined in a .cpp file, so the moc file has to be included after it.
YQ_WEBENGINE_TEST_MAIN(LobbyBlackBoardTest)
#include "lobby_blackboard_test.moc"
