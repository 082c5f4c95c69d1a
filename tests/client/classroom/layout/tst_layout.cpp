// The classroom window's layout at the three screen sizes for each role, the switch bar per role,
// lesson kind and group room, the work-order chat's offset, the close request that never closes,
// the arrow and F5 keys with and without palette or switch, the title-bar drag, the drop layer,
// the rectangles the seats ask for, and the handlers initUI connects.
// YQ_CLASSROOM_SHOTS=<folder> saves a picture of each layout.
#include "CAnswerMachineManager.h"
#include "CBlackBoardManager.h"
#include "CCameraDisplayWidget.h"
#include "CChatWidget.h"
#include "CClassSortListWidget.h"
#include "CCoursewareWidget.h"
#include "CDovivavMainWindow.h"
#include "CDragDropWidget.h"
#include "CGroupRoomManager.h"
#include "CHandsupToolWidget.h"
#include "CPUUsageLabel.h"
#include "CPaletteWidget.h"
#include "CSpecifyStyleButton.h"
#include "CStudentGroupRoomWidget.h"
#include "CStudentListWidget.h"
#include "CStudentToolsWidget.h"
#include "CTimerManager.h"
#include "CTutorInLessonToolPanel.h"
#include "CYqYavCore.h"
#include "ClassroomTestSupport.h"
#include "httpserver/YqTestHttpServer.h"
#include "logcapture/YqLogCapture.h"
#include "sio_peer.h"

#include "WebEngineTestSupport.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

using classroomtest::QuietDetection;
using classroomtest::quitBoxes;
using classroomtest::shoot;
using classroomtest::shown;
using classroomtest::signInAs;
using classroomtest::useScreen;

// Each test works on a window of its own: init() puts the shared state back, the test changes what
// it needs, make() builds the window and cleanup() deletes it. Role, screen size and lesson
// settings are set before make(), because the layout is worked out from them.
class CDovivavMainWindowTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void layoutPerRoleAndSize_data();
    void layoutPerRoleAndSize();
    void switchBar_data();
    void switchBar();
    void tutorInAGroupRoomKeepsTheButtons();
    void workOrderChatMovesBarAndPanels();
    void panelSwitchingShowsOneAndCountsUnread();
    void closeRequestNeverCloses();
    void arrowKeys_data();
    void arrowKeys();
    void f5ReloadsBothPagesOnlyWithTheSwitch_data();
    void f5ReloadsBothPagesOnlyWithTheSwitch();
    void titleBarDrag_data();
    void titleBarDrag();
    void dropLayerDuringAListDrag();
    void seatRectanglesAreGlobal();
    void tokenExpiredCoversAndLeaves();
    void userLookUpAnswersEvenWhenUnknown();
    void examStartQuietsTheLesson();
    void selfStudyRoomQuietsTheLesson();

private:
    CDovivavMainWindow* make(bool show = true);

    // Serves the chat and courseware pages and keeps the requests, which is how the F5 test counts
    // page loads.
    YqTestHttpServer m_http;
    QuietDetection m_detection;
    // Turns null when the window is deleted, so cleanup() also works after a test that failed
    // before it made one.
    QPointer<CDovivavMainWindow> m_window;
};

void CDovivavMainWindowTest::initTestCase()
{
    // The windows' room clients log from their network threads.
    sio_peers::logOtherThreadsToStandardError();
    CYqYavCore* core = CYqYavCore::instance();
    core->initAppTheme();
    QVERIFY(m_http.start());
    m_http.setReply(QStringLiteral("/chat.html"), YqTestHttpServer::Reply::typed("text/html", "<html><body>chat</body></html>"));
    m_http.setReply(QStringLiteral("/courseware.html"),
                    YqTestHttpServer::Reply::typed("text/html", "<html><body>courseware</body></html>"));
    // The windows are given the address of a member, which stays valid for every test in the
    // class.
    CDovivavMainWindow::setNetworkDetection(&m_detection);
    // A loopback address, so the windows' room clients don't look for a server outside this
    // machine.
    core->appConfig.networkUrl.socketio_url = QStringLiteral("https://127.0.0.1:9");
}

// The core and the group room manager are single objects that outlive each test. Every setting a
// test may have changed is set again here, or the result of one test would depend on those run
// before it.
void CDovivavMainWindowTest::init()
{
    CYqYavCore* core = CYqYavCore::instance();
    core->courseInfo.playType = 0;
    core->courseInfo.courseMark = 0;
    core->courseInfo.lessonName = QStringLiteral("三年级 数学 第5课");
    // The phase the window opens in (it draws the phase's controls at the end of its layout).
    core->courseInfo.progress = QStringLiteral("PRE_LESSON");
    core->courseInfo.realmStage = QStringLiteral("LESSON_NOT_START");
    core->appConfig.windowMovable = false;
    // On by default, so that only the F5 rows with the switch off have to change it.
    core->appConfig.serverAppConfig.openWebOptimize = true;
    core->examState = ClassroomExamState();
    core->currentQuestion = CurrentQuestionInfo();
    // The switch-bar tests enter a group room and don't leave it again.
    CGroupRoomManager::instance()->setInDrillRoom(false);
    useScreen(QSize(1600, 900));
    // The default role. A test for another role signs in again before it calls make().
    signInAs(QStringLiteral("TEACHER"));
}

// The boxes are listed after the window has gone, so one deleted along with it isn't deleted
// twice. Objects waiting on deleteLater() are then deleted by force, since they would otherwise
// live on into the next test.
void CDovivavMainWindowTest::cleanup()
{
    delete m_window.data();
    qDeleteAll(quitBoxes());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Puts the window at the screen's origin and waits until it is exposed. With show set to false it
// stays hidden, which is enough for tests that only exercise the signal handlers. A window that
// isn't exposed gives a warning and not a failure, because QVERIFY can't be used in a function
// that returns a value.
CDovivavMainWindow* CDovivavMainWindowTest::make(bool show)
{
    m_window = new CDovivavMainWindow();
    if (show) {
        m_window->move(0, 0);
        m_window->show();
        if (!QTest::qWaitForWindowExposed(m_window))
            qWarning() << "window not exposed";
    }
    return m_window;
}

// The bar's top is the lecturer's seat top at 48, the seat height at 4:3 and a gap of 8. A column
// of 320 has a seat 240 high and the bar at 296; a column of 340 has 255 and 311. The two larger
// screens share the wider column, and the three sizes for three roles make nine rows.
void CDovivavMainWindowTest::layoutPerRoleAndSize_data()
{
    QTest::addColumn<QString>("role");
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<int>("column"); // right-hand column width
    QTest::addColumn<int>("barTop");
    for (const char* role : {"TEACHER", "TUTOR", "STUDENT"}) {
        QTest::addRow("%s 1366x768", role) << role << QSize(1366, 768) << 320 << 48 + 240 + 8;
        QTest::addRow("%s 1600x900", role) << role << QSize(1600, 900) << 340 << 48 + 255 + 8;
        QTest::addRow("%s 1920x1080", role) << role << QSize(1920, 1080) << 340 << 48 + 255 + 8;
    }
}

void CDovivavMainWindowTest::layoutPerRoleAndSize()
{
    QFETCH(QString, role);
    QFETCH(QSize, screen);
    QFETCH(int, column);
    QFETCH(int, barTop);
    signInAs(role);
    useScreen(screen);
    const UiMetrics& ui = CYqYavCore::instance()->uiMetrics;
    const bool student = role == QLatin1String("STUDENT");
    const bool tutor = role == QLatin1String("TUTOR");
    CDovivavMainWindow* w = make();
    const int W = screen.width();
    const int H = screen.height();
    // The width left of the column, less a gap of 8: 1366 - 320 - 8 = 1038, 1600 - 340 - 8 = 1252
    // and 1920 - 340 - 8 = 1572.
    const int L = W - column - 8;
    QCOMPARE(w->size(), screen);
    QCOMPARE(w->titleBarWidget()->height(), 40);
    QCOMPARE(int(ui.contentWidth), L);

    // The courseware: 16:9 in the left area, below the seat row; hidden for a student until the lesson.
    QCOMPARE(w->m_coursewareWidget->parentWidget(), w->backgroundWidget());
    QCOMPARE(w->m_coursewareWidget->geometry(), QRect(ui.boardX, ui.boardYWithSeats, ui.boardWidth, ui.boardHeight));
    QVERIFY(ui.boardX >= 40);
    QCOMPARE(w->m_coursewareWidget->isVisible(), !student);

    // The right-hand column: the lecturer's seat, the switch bar, the four panels.
    QCOMPARE(w->m_teacherCameraWidget->geometry(), QRect(L, 48, column, column * 3 / 4));
    QCOMPARE(w->m_switchBtWidget->geometry(), QRect(L, barTop, column, 36));
    // The panels fill the column from below the 36 high bar to the window's bottom edge. At
    // 1366x768 they start at 296 + 36 = 332 and are 436 high. All four share this rectangle, so at
    // most one may be visible.
    const QRect panel(L, barTop + 36, column, H - barTop - 36);
    for (QWidget* p : {static_cast<QWidget*>(w->m_chatWidget), static_cast<QWidget*>(w->m_studentListWidget),
                       static_cast<QWidget*>(w->m_classSortListWidget), static_cast<QWidget*>(w->m_studentGroupRoomWidget)})
        QCOMPARE(p->geometry(), panel);
    // Panel 0 is the chat, 1 the student list, 2 the class sort and 3 the group room. A student
    // starts in the chat, a lecturer in the student list.
    QCOMPARE(w->m_rightPanelType, student ? 0 : 1);
    QCOMPARE(w->m_chatWidget->isVisible(), student);
    QCOMPARE(w->m_studentListWidget->isVisible(), !student);
    QVERIFY(!w->m_classSortListWidget->isVisible() && !w->m_studentGroupRoomWidget->isVisible());
    // -1 means the chat is on show and nothing is counted. From 0 upwards it is the number of
    // unread messages.
    QCOMPARE(w->m_unreadChatCount, student ? -1 : 0);
    QVERIFY(!w->m_unreadChatCountLabel->isVisible());
    QPushButton* selected = student ? w->m_btSwitchToChat : w->m_btSwitchToStudentInfo;
    QCOMPARE(w->m_switchBtIndicator->size(), QSize(14, 2));
    // The mark is centred under the selected button and sits on the bar's bottom edge, 36 - 2 =
    // 34. For the teacher at 1600x900 the button is 170 wide at x 0, so the mark is at (170 - 14)
    // / 2 = 78.
    QCOMPARE(w->m_switchBtIndicator->pos(), QPoint(selected->x() + (selected->width() - 14) / 2, 34));

    // Role-specific members.
    QCOMPARE(bool(w->m_paletteWidget), !student);
    QCOMPARE(bool(w->m_allStudentsToolWidget), !student);
    QCOMPARE(bool(w->m_dragDropWidget), !student);
    QCOMPARE(bool(w->m_handsupToolWidget), !student);
    QCOMPARE(bool(w->m_btSetting), !student);
    QCOMPARE(bool(w->m_cpuUsageLabel), !student);
    QCOMPARE(bool(w->m_studentToolsWidget), student);
    QCOMPARE(bool(w->m_tutorInLessonToolPanel), tutor);
    // A student has no settings button, so the box that holds the title-bar buttons is reached
    // through the help button instead.
    QCOMPARE(w->m_btSetting ? w->m_btSetting->parentWidget()->width() : w->m_btHelp->parentWidget()->width(),
             student ? 63 : 101);
    QCOMPARE(w->findChild<QWidget*>(QStringLiteral("titleStatusBox"))->size(), QSize(student ? 200 : 300, 40));
    QCOMPARE(w->m_lessonNameLabel->text(), QStringLiteral("三年级 数学 第5课"));
    QCOMPARE(w->m_lessonTimeLabel->text(), QStringLiteral("00:00:00"));
    QVERIFY(!w->m_btPrepareClass->isVisible() && !w->m_btEndClass->isVisible() && !w->m_btSwitchToTutor->isVisible());
    if (student) {
        QCOMPARE(w->m_studentToolsWidget->geometry(), QRect(ui.boardX, H - 50, ui.boardWidth, 50));
    } else {
        QCOMPARE(w->m_paletteWidget->geometry(), QRect(0, H - 50, L, 50));
        // The phase drawn at the end of the layout: before the lesson both lecturers have the palette,
        // the tutor's in-lesson panel stays hidden.
        QVERIFY(w->m_paletteWidget->isVisible());
        if (tutor) {
            QCOMPARE(w->m_tutorInLessonToolPanel->geometry(), w->m_paletteWidget->geometry());
            QVERIFY(!w->m_tutorInLessonToolPanel->isVisible());
        }
        QCOMPARE(w->m_allStudentsToolWidget->geometry(), QRect(0, 48, 24, ui.seatHeight));
        // What three buttons of 22 leave of the seat height is divided into four gaps, with the
        // remainder dropped. The tops are r + 20 apart: a height of 106 would give r = 10 and tops
        // at 10, 40 and 70.
        const int r = (ui.seatHeight - 66) / 4;
        const QList<QPushButton*> strip = w->m_allStudentsToolWidget->findChildren<QPushButton*>();
        // The count is checked before at() is used, and the buttons are expected in their order
        // from top to bottom.
        QCOMPARE(strip.size(), 3);
        QCOMPARE(strip.at(0)->geometry(), QRect(1, r, 22, 22));
        QCOMPARE(strip.at(1)->geometry(), QRect(1, 2 * r + 20, 22, 22));
        QCOMPARE(strip.at(2)->geometry(), QRect(1, 3 * r + 40, 22, 22));
        QVERIFY(w->m_btMuteAllMic->isCheckable());
        // The drop layer covers the left area without the title bar of 40 and the bottom strip of
        // 50: 1038 by 678 at 1366x768.
        QCOMPARE(w->m_dragDropWidget->size(), QSize(L, H - 40 - 50));
        QVERIFY(!w->m_dragDropWidget->isVisible());
        QVERIFY(w->m_handsupToolWidget->isVisible());
    }
    shoot(w, qPrintable(QStringLiteral("layout-%1-%2x%3").arg(role.toLower()).arg(W).arg(H)));
}

void CDovivavMainWindowTest::switchBar_data()
{
    QTest::addColumn<QString>("role");
    QTest::addColumn<int>("courseMark");
    QTest::addColumn<int>("playType");
    QTest::addColumn<bool>("drillRoom");
    // Visible buttons with (x, width), in the order chat, class information, class sort, group room.
    QTest::addColumn<QList<QPoint>>("buttons");
    // A negative x marks a button that must not be visible; its geometry isn't compared. The last
    // of three buttons takes what the other two leave: 340 - 2 * 114 = 112.
    const QPoint hidden(-1, -1);
    // The column is 340 wide: a third is ceil(340 / 3) = 114, a half 170.
    QTest::newRow("student, big lesson") << "STUDENT" << 0 << 0 << false
                                         << QList<QPoint>{{0, 114}, {114, 114}, {228, 112}, hidden};
    // The chat button keeps half the bar even though it is the only one. The teacher's single
    // button in a group room takes all 340.
    QTest::newRow("student, AI lesson") << "STUDENT" << 0 << 1 << false << QList<QPoint>{{0, 170}, hidden, hidden, hidden};
    QTest::newRow("student, group room") << "STUDENT" << 0 << 0 << true
                                         << QList<QPoint>{{0, 170}, hidden, hidden, {170, 170}};
    QTest::newRow("teacher, small lesson") << "TEACHER" << 2 << 0 << false
                                           << QList<QPoint>{{114, 114}, {0, 114}, {228, 112}, hidden};
    QTest::newRow("teacher, big lesson") << "TEACHER" << 0 << 0 << false << QList<QPoint>{{170, 170}, {0, 170}, hidden, hidden};
    QTest::newRow("teacher, AI lesson") << "TEACHER" << 0 << 1 << false << QList<QPoint>{{170, 170}, {0, 170}, hidden, hidden};
    QTest::newRow("teacher, group room") << "TEACHER" << 0 << 0 << true << QList<QPoint>{{0, 340}, hidden, hidden, hidden};
    QTest::newRow("tutor, small lesson") << "TUTOR" << 2 << 0 << false
                                         << QList<QPoint>{{114, 114}, {0, 114}, {228, 112}, hidden};
}

void CDovivavMainWindowTest::switchBar()
{
    QFETCH(QString, role);
    QFETCH(int, courseMark);
    QFETCH(int, playType);
    QFETCH(bool, drillRoom);
    QFETCH(QList<QPoint>, buttons);
    signInAs(role);
    CYqYavCore* core = CYqYavCore::instance();
    core->courseInfo.courseMark = courseMark;
    core->courseInfo.playType = playType;
    CDovivavMainWindow* w = make();
    // The room state changes after the window is built, so the bar has to be laid out again by
    // hand. The lesson kind was set before make() and is already in the first layout.
    CGroupRoomManager::instance()->setInDrillRoom(drillRoom);
    w->layoutSwitchBtWidget();
    // Must stay in the order of the data column, since the two lists are matched by index.
    const QList<QPushButton*> all = {w->m_btSwitchToChat, w->m_btSwitchToStudentInfo, w->m_btSwitchToClassSort,
                                     w->m_btSwitchToGroupRoom};
    for (int i = 0; i < all.size(); ++i) {
        const QPoint expected = buttons.at(i);
        QCOMPARE(all.at(i)->isVisible(), expected.x() >= 0);
        if (expected.x() >= 0)
            QCOMPARE(all.at(i)->geometry(), QRect(expected.x(), 0, expected.y(), 36));
    }
    // The badge sits on the chat button.
    QCOMPARE(w->m_unreadChatCountLabel->pos(), QPoint(w->m_btSwitchToChat->width() / 2 + 15, 5));
    shoot(w->m_switchBtWidget, qPrintable(QStringLiteral("switchbar-%1").arg(QString::fromLatin1(QTest::currentDataTag()))));
}

// The positions are noted before the tutor enters the group room and must be the same after the
// new layout. For a teacher the same change leaves only the chat button.
void CDovivavMainWindowTest::tutorInAGroupRoomKeepsTheButtons()
{
    signInAs(QStringLiteral("TUTOR"));
    CYqYavCore::instance()->courseInfo.courseMark = 2;
    CDovivavMainWindow* w = make();
    const QRect chat = w->m_btSwitchToChat->geometry();
    const QRect info = w->m_btSwitchToStudentInfo->geometry();
    const QRect sort = w->m_btSwitchToClassSort->geometry();
    CGroupRoomManager::instance()->setInDrillRoom(true);
    w->layoutSwitchBtWidget();
    QCOMPARE(w->m_btSwitchToChat->geometry(), chat);
    QCOMPARE(w->m_btSwitchToStudentInfo->geometry(), info);
    QCOMPARE(w->m_btSwitchToClassSort->geometry(), sort);
    QVERIFY(w->m_btSwitchToChat->isVisible() && w->m_btSwitchToStudentInfo->isVisible() && w->m_btSwitchToClassSort->isVisible());
    QVERIFY(!w->m_btSwitchToGroupRoom->isVisible());
}

void CDovivavMainWindowTest::workOrderChatMovesBarAndPanels()
{
    signInAs(QStringLiteral("STUDENT"));
    CDovivavMainWindow* w = make();
    // Chooses a panel other than the student's first one, so that a new layout which fell back to
    // the default would be noticed below.
    w->onBtSwitchToClassSortClicked();
    const QRect bar = w->m_switchBtWidget->geometry();
    const QRect chat = w->m_chatWidget->geometry();
    w->m_workOrderChatOffset = 30;
    w->layoutChatAndStudentInfoWidget();
    QCOMPARE(w->m_switchBtWidget->geometry(), bar.translated(0, 30));
    // The panels move down by the offset and lose as much height, so their bottom edge stays where
    // it was. At 1600x900 a panel at 347 with a height of 553 goes to 377 and 523.
    for (QWidget* p : {static_cast<QWidget*>(w->m_chatWidget), static_cast<QWidget*>(w->m_studentListWidget),
                       static_cast<QWidget*>(w->m_classSortListWidget), static_cast<QWidget*>(w->m_studentGroupRoomWidget)})
        QCOMPARE(p->geometry(), QRect(chat.x(), chat.y() + 30, chat.width(), chat.height() - 30));
    // The panel shown stays the one chosen.
    QCOMPARE(w->m_rightPanelType, 2);
    QVERIFY(w->m_classSortListWidget->isVisible());
    // Going back to 0 has to restore the first rectangles exactly, which shows that the offset is
    // applied to the base position and doesn't add up from one layout to the next.
    w->m_workOrderChatOffset = 0;
    w->layoutChatAndStudentInfoWidget();
    QCOMPARE(w->m_switchBtWidget->geometry(), bar);
    QCOMPARE(w->m_chatWidget->geometry(), chat);
}

void CDovivavMainWindowTest::panelSwitchingShowsOneAndCountsUnread()
{
    signInAs(QStringLiteral("STUDENT"));
    CDovivavMainWindow* w = make();
    // While the chat shows, messages change nothing.
    w->onReceivedChatMessage();
    QCOMPARE(w->m_unreadChatCount, -1);
    QVERIFY(!w->m_unreadChatCountLabel->isVisible());
    w->onBtSwitchToStudentInfoClicked();
    QCOMPARE(w->m_unreadChatCount, 0);
    // 99 is the last number shown as it is. One more message makes the label 99+, while the
    // counter itself goes on to 100.
    for (int i = 0; i < 99; ++i)
        w->onReceivedChatMessage();
    QCOMPARE(w->m_unreadChatCountLabel->text(), QStringLiteral("99"));
    QVERIFY(w->m_unreadChatCountLabel->isVisible());
    w->onReceivedChatMessage();
    QCOMPARE(w->m_unreadChatCountLabel->text(), QStringLiteral("99+"));
    QCOMPARE(w->m_unreadChatCount, 100);
    shoot(w->m_switchBtWidget, "switchbar-unread");
    // Choosing another panel also clears the count and hides the badge, even though the chat still
    // hasn't been opened.
    w->onBtSwitchToGroupRoomClicked();
    QCOMPARE(w->m_rightPanelType, 3);
    QVERIFY(w->m_studentGroupRoomWidget->isVisible());
    QVERIFY(!w->m_studentListWidget->isVisible() && !w->m_chatWidget->isVisible());
    QVERIFY(!w->m_unreadChatCountLabel->isVisible());
    QCOMPARE(w->m_unreadChatCount, 0);
    const AppTheme& theme = CYqYavCore::instance()->appConfig.appTheme;
    // The selected button's style sheet carries the theme's first text colour, the others' the
    // second.
    QVERIFY(w->m_btSwitchToGroupRoom->styleSheet().contains(theme.textColor1));
    QVERIFY(w->m_btSwitchToChat->styleSheet().contains(theme.textColor2));
    w->onBtSwitchToChatClicked();
    QCOMPARE(w->m_unreadChatCount, -1);
}

void CDovivavMainWindowTest::closeRequestNeverCloses()
{
    CDovivavMainWindow* w = make();
    // Minimized first, because the close request must also bring the window back so that the
    // question can be seen.
    w->showMinimized();
    // close() returns false when the window ignores the close event. The request asks through a
    // box instead, and a second request must not open a second box.
    QVERIFY(!w->close());
    QVERIFY(w->isVisible());
    QVERIFY(!w->isMinimized());
    QCOMPARE(quitBoxes().size(), 1);
    QVERIFY(!w->close());
    QCOMPARE(quitBoxes().size(), 1);
    QVERIFY(!w->m_isQuitting);
}

void CDovivavMainWindowTest::arrowKeys_data()
{
    QTest::addColumn<QString>("role");
    QTest::addColumn<bool>("paletteShown");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("toPalette");
    QTest::newRow("left, palette shown") << "TEACHER" << true << int(Qt::Key_Left) << true;
    QTest::newRow("right, palette shown") << "TUTOR" << true << int(Qt::Key_Right) << true;
    QTest::newRow("left, palette hidden") << "TEACHER" << false << int(Qt::Key_Left) << false;
    QTest::newRow("right, no palette") << "STUDENT" << false << int(Qt::Key_Right) << false;
    QTest::newRow("up is no page key") << "TEACHER" << true << int(Qt::Key_Up) << false;
}

void CDovivavMainWindowTest::arrowKeys()
{
    QFETCH(QString, role);
    QFETCH(bool, paletteShown);
    QFETCH(int, key);
    QFETCH(bool, toPalette);
    signInAs(role);
    CDovivavMainWindow* w = make();
    CPaletteWidget* palette = w->m_paletteWidget;
    // The draft board on page 50: a key the palette takes turns one page.
    if (palette) {
        palette->setVisible(paletteShown);
        CYqYavCore::instance()->coursewareState.coursewareKind = 2;
        palette->onCoursePageChanged(50);
    }
    auto page = [palette] { return palette ? palette->draftPageNum() : 50; };
    // Any key other than left counts as +1 here, the up key included. For that row the key itself
    // turns nothing and the page stays at 50; the list's signal afterwards turns it to 51.
    const int step = key == Qt::Key_Left ? -1 : 1;
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    // Sent straight to the window and handled before the call returns, so neither keyboard focus
    // nor the event loop plays a part.
    QCoreApplication::sendEvent(w, &press);
    QCOMPARE(page(), 50 + (toPalette ? step : 0));
    // The list passes the page keys it gets to the palette as well (not for a student: no palette);
    // a hidden palette turns no page.
    if (palette)
        QTRY_VERIFY_WITH_TIMEOUT(!palette->isTurnLimited(), 10000);
    // The list sends 0 for left, 1 for right and 2 for F5. With the palette shown, left goes from
    // 50 to 49 by the key and to 48 by the list.
    emit w->m_studentListWidget->sigkeyPress(key == Qt::Key_Left ? 0 : 1);
    QCOMPARE(page(), 50 + (toPalette ? step : 0) + (palette && paletteShown ? step : 0));
}

void CDovivavMainWindowTest::f5ReloadsBothPagesOnlyWithTheSwitch_data()
{
    QTest::addColumn<bool>("switchOn");
    QTest::addColumn<bool>("fromTheList");
    QTest::newRow("switch on") << true << false;
    QTest::newRow("switch on, through the list") << true << true;
    QTest::newRow("switch off") << false << false;
    QTest::newRow("switch off, through the list") << false << true;
}

void CDovivavMainWindowTest::f5ReloadsBothPagesOnlyWithTheSwitch()
{
    QFETCH(bool, switchOn);
    QFETCH(bool, fromTheList);
    // Overrides the value from init() and is set before the window is made, so the window sees the
    // same value from the start.
    CYqYavCore::instance()->appConfig.serverAppConfig.openWebOptimize = switchOn;
    CDovivavMainWindow* w = make();
    m_http.clearRequests();
    w->m_chatWidget->navigateToUrl(m_http.url(QStringLiteral("/chat.html")));
    w->m_coursewareWidget->navigateToUrl(m_http.url(QStringLiteral("/courseware.html")));
    // Both first loads must have reached the server before the key is sent. Otherwise a reload
    // couldn't be told from a late first load.
    QTRY_COMPARE_WITH_TIMEOUT(m_http.requests(QStringLiteral("/chat.html")).size(), 1, 15000);
    QTRY_COMPARE_WITH_TIMEOUT(m_http.requests(QStringLiteral("/courseware.html")).size(), 1, 15000);
    if (fromTheList) {
        emit w->m_studentListWidget->sigkeyPress(2);
    } else {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier);
        QCoreApplication::sendEvent(w, &press);
    }
    // With the switch on, each page is asked for twice: the first load and the reload. With it
    // off, the first load stays the only one.
    const int expected = switchOn ? 2 : 1;
    if (switchOn) {
        QTRY_COMPARE_WITH_TIMEOUT(m_http.requests(QStringLiteral("/chat.html")).size(), expected, 15000);
        QTRY_COMPARE_WITH_TIMEOUT(m_http.requests(QStringLiteral("/courseware.html")).size(), expected, 15000);
    } else {
        // There is no event to wait for when nothing should happen, so a wrong reload gets a
        // second to show up.
        QTest::qWait(1000);
    }
    // Counted again after the waits, so that a page which reloaded more than once by then fails as
    // well.
    QCOMPARE(m_http.requests(QStringLiteral("/chat.html")).size(), expected);
    QCOMPARE(m_http.requests(QStringLiteral("/courseware.html")).size(), expected);
}

void CDovivavMainWindowTest::titleBarDrag_data()
{
    // The title bar is 40 high: a press at 20 is inside it and one at 45 is below. The last row
    // presses in the right place but with the switch off.
    QTest::addColumn<bool>("movable");
    QTest::addColumn<int>("pressY");
    QTest::addColumn<bool>("moves");
    QTest::newRow("in the title bar") << true << 20 << true;
    QTest::newRow("below the title bar") << true << 45 << false;
    QTest::newRow("move switch off") << false << 20 << false;
}

void CDovivavMainWindowTest::titleBarDrag()
{
    QFETCH(bool, movable);
    QFETCH(int, pressY);
    QFETCH(bool, moves);
    useScreen(QSize(1366, 768));
    // The metrics clear the switch; it is set after them.
    CYqYavCore::instance()->appConfig.windowMovable = movable;
    CDovivavMainWindow* w = make();
    w->move(100, 60);
    // The window system applies a move in its own time, so the start position is awaited before
    // the drag begins.
    QTRY_COMPARE(w->pos(), QPoint(100, 60));
    // Puts a cover over the window, so that the test can check further down that it moves along.
    w->showCoveredMsgWidget(CCoveredMsgWidget::NoNetwork, QString());
    QSignalSpy moved(w, &CDovivavMainWindow::sigMainWindowPosChange);
    const QPoint start(300, pressY);
    QMouseEvent press(QEvent::MouseButtonPress, start, w->mapToGlobal(start), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &press);
    // Worked out once, before the move. After the window has moved, mapToGlobal would give another
    // point, and the release must come where the move ended.
    const QPoint to = w->mapToGlobal(start) + QPoint(50, 30);
    QMouseEvent move(QEvent::MouseMove, start + QPoint(50, 30), to, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &move);
    QMouseEvent release(QEvent::MouseButtonRelease, start + QPoint(50, 30), to, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &release);
    QVERIFY(!w->m_isDraggingWindow);
    if (!moves) {
        QCOMPARE(moved.count(), 0);
        QCOMPARE(w->pos(), QPoint(100, 60));
        return;
    }
    // The window moves by as much as the mouse: 100 + 50 and 60 + 30. The signal comes once and
    // carries this new position.
    QTRY_COMPARE(w->pos(), QPoint(150, 90));
    QCOMPARE(moved.count(), 1);
    QCOMPARE(moved.first(), (QList<QVariant>{150, 90}));
    // The overlays and the drop layer went along.
    QCOMPARE(w->m_coveredMsgWidget->pos(), QPoint(150, 90 + 40));
    QCOMPARE(w->m_dragDropWidget->pos(), QPoint(150, 90 + 40));
}

// The list's signals stand in for a real drag. The layer has to be placed when the drag begins, at
// the window's current position plus the title bar: 10 + 40 = 50.
void CDovivavMainWindowTest::dropLayerDuringAListDrag()
{
    CDovivavMainWindow* w = make();
    w->move(20, 10);
    QTRY_COMPARE(w->pos(), QPoint(20, 10));
    emit w->m_studentListWidget->sigDragBegin();
    QVERIFY(w->m_dragDropWidget->isVisible());
    QCOMPARE(w->m_dragDropWidget->pos(), QPoint(20, 50));
    emit w->m_studentListWidget->sigDragEnd();
    QVERIFY(!w->m_dragDropWidget->isVisible());
}

// The window is moved off the origin so that local and global coordinates differ. QRect takes both
// corners as inside the rectangle, hence each - 1: the move area runs from 37 to 37 + 1366 - 1 =
// 1402 across and from 61 to 21 + 768 - 1 - 50 = 738 down.
void CDovivavMainWindowTest::seatRectanglesAreGlobal()
{
    useScreen(QSize(1366, 768));
    const UiMetrics& ui = CYqYavCore::instance()->uiMetrics;
    CDovivavMainWindow* w = make();
    w->move(37, 21);
    QTRY_COMPARE(w->mapToGlobal(QPoint(0, 0)), QPoint(37, 21));
    const int L = 1038;
    QCOMPARE(w->getCameraMoveRect(), QRect(QPoint(37, 61), QPoint(37 + 1366 - 1, 21 + 768 - 1 - 50)));
    QCOMPARE(w->getTopCameraRect(), QRect(QPoint(37, 61), QPoint(37 + L - 1, 61 + ui.seatHeight + 16 - 1)));
    // The web view's right edge stays 8 short of the left area's, while the row of seats above
    // uses the full width.
    QCOMPARE(w->getWebViewRect(), QRect(QPoint(37, 21 + ui.boardYWithSeats), QPoint(37 + L - 8 - 1, 21 + 768 - 1 - 50)));
    QCOMPARE(w->getRightListRect(), QRect(QPoint(37 + L, 61), QPoint(37 + 1366 - 1, 21 + 768 - 1 - 50)));
}

void CDovivavMainWindowTest::tokenExpiredCoversAndLeaves()
{
    CDovivavMainWindow* w = make();
    QCOMPARE(w->m_socketState, 1);
    QCOMPARE(w->m_coveredMsgWidget->currentType(), CCoveredMsgWidget::EnteringClassroom);
    emit w->sigTokenExpired();
    // The expired token takes the state from 1 to 0 and replaces the entering cover with the one
    // that offers a new login. That cover's signal is then passed on as the window's own, once.
    QCOMPARE(w->m_socketState, 0);
    QCOMPARE(w->m_coveredMsgWidget->currentType(), CCoveredMsgWidget::LoginExpired);
    QVERIFY(w->m_coveredMsgWidget->isVisible());
    QSignalSpy relogin(w, &CDovivavMainWindow::sigReLogin);
    emit w->m_coveredMsgWidget->sigReLogin();
    QCOMPARE(relogin.count(), 1);
}

void CDovivavMainWindowTest::userLookUpAnswersEvenWhenUnknown()
{
    // The window has to exist because it answers the request, but it needn't be shown.
    make(false);
    QSignalSpy answer(Uifeatures::instance(), &Uifeatures::sigUpdateUserInfo);
    emit Uifeatures::instance()->sigGetUserInfoById(QStringLiteral("nobody"));
    QCOMPARE(answer.count(), 1);
    // An unknown id is answered with an empty user and not with silence, so the asker must look at
    // userId before using the rest.
    QVERIFY(answer.first().first().value<YqUserInfo>().userId.isEmpty());
}

void CDovivavMainWindowTest::examStartQuietsTheLesson()
{
    CYqYavCore* core = CYqYavCore::instance();
    CDovivavMainWindow* w = make(false);
    CAnswerMachineManager* answers = CAnswerMachineManager::instance();
    // The spies are set up before the first signal, so the counts of 1 below cover just the step
    // without an exam.
    QSignalSpy paletteExam(w->m_paletteWidget, &CPaletteWidget::sigClassroomExamStatusChanged);
    QSignalSpy paletteButtons(w->m_paletteWidget, &CPaletteWidget::sigUpdateBtStatus);
    // No exam yet: only the palette hears of it.
    answers->showAnswerPanel(QRect(), 1, w);
    emit w->m_coursewareWidget->sigClassroomExamStatusChanged();
    QVERIFY(shown(answers->answerPanel()));
    QVERIFY(!w->m_btMuteAllMic->isChecked());
    QCOMPARE(paletteExam.count(), 1);
    QCOMPARE(paletteButtons.count(), 1);
    // The exam started with a question running: the answer panels close, everybody is muted.
    core->examState.status = 1;
    core->currentQuestion.seq = 5;
    answers->showQuestionSetting(QRect(), QuestionCategorySingle, w);
    emit w->m_coursewareWidget->sigClassroomExamStatusChanged();
    QVERIFY(!shown(answers->answerPanel()));
    QVERIFY(!shown(answers->questionSetting()));
    QVERIFY(w->m_btMuteAllMic->isChecked());
}

void CDovivavMainWindowTest::selfStudyRoomQuietsTheLesson()
{
    CDovivavMainWindow* w = make(false);
    CTimerManager::instance()->openTimer(QRect(), w);
    CAnswerMachineManager::instance()->showPanelBar(QRect(), PanelAnswer, QString(), w);
    // Entering has to close the timer and the answer bar, both opened just before, and mute
    // everybody.
    emit w->m_coursewareWidget->sigSelfStudyRoomStatusChanged(true);
    QVERIFY(!CTimerManager::instance()->isTimerShown());
    QVERIFY(!shown(CAnswerMachineManager::instance()->panelBar()));
    QVERIFY(w->m_btMuteAllMic->isChecked());
    // Created after the room was entered, so the one signal it counts belongs to leaving.
    QSignalSpy reset(CGroupRoomManager::instance(), &CGroupRoomManager::sigStudentStatusChanged);
    emit w->m_coursewareWidget->sigSelfStudyRoomStatusChanged(false);
    QCOMPARE(reset.count(), 1);
}

YQ_WEBENGINE_TEST_MAIN(CDovivavMainWindowTest)
#include "tst_layout.moc"
