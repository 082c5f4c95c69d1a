// What floats over the classroom window: the rectangles handed to the tool windows' managers (in
// screen coordinates, also after the window moved; the connect tip's on both axes), the answer
// result's discard state, the courseware-anchored openers without a courseware area, the
// covering overlay's closing of the teacher's tools and its ranking guard, the shared red-packet
// overlay and the result that frees its packet, the one centre tip, the emoticon panel and the
// chat-ban acknowledgements, the group-room prompts, a chat picture that does not load.
#include "CAnswerMachineManager.h"
#include "CChatEmotionPanel.h"
#include "CChatWidget.h"
#include "CClassroomExamManager.h"
#include "CCompetitiveAnswerManager.h"
#include "CCoursewareWidget.h"
#include "CDovivavMainWindow.h"
#include "CGlobalMessageTipManage.h"
#include "CGroupRoomManager.h"
#include "CMessageTip.h"
#include "CMusterRosterManager.h"
#include "CPaletteWidget.h"
#include "CProhibitChatData.h"
#include "CRandomSelectionManager.h"
#include "CScreenShotManager.h"
#include "CStudyRoomManager.h"
#include "CTeamRankManager.h"
#include "CYqYavCore.h"
#include "ClassroomTestSupport.h"
#include "ImageTool.h"
#include "SocketEventRecords.h"
#include "logcapture/YqLogCapture.h"

#include "WebEngineTestSupport.h"
#include "sio_peer.h"

#include <QLabel>
#include <QSignalSpy>
#include <QtTest>

using classroomtest::QuietDetection;
using classroomtest::quitBoxes;
using classroomtest::shoot;
using classroomtest::shown;
using classroomtest::signInAs;
using classroomtest::useScreen;

// Drives a real classroom window through its openers, slots and signals, then reads the outcome
// back from the tool managers, which are shared instances that outlive the window. QtTest runs
// init() and cleanup() around each test and each data row, so a window lasts for one row, while
// manager and core state carries over unless it is reset. A test gets its window from make(), and
// a slot ending in _data supplies the rows that the slot of the same name fetches. Checks use
// QTRY_ where the result arrives through the event loop and plain compares where it must be there
// on return.
class CDovivavMainWindowTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void rectanglesAreGlobalAndFollowTheWindow_data();
    void rectanglesAreGlobalAndFollowTheWindow();
    void openersHandTheirRectangle();
    void answerResultDiscardsOnlyForState8_data();
    void answerResultDiscardsOnlyForState8();
    void coursewareAnchoredOpenersNeedTheCourseware();
    void publishPanelCloseClosesThree();
    void coveringClosesTheTeachersTools_data();
    void coveringClosesTheTeachersTools();
    void afterClassRankingLetsOnlyTheEndAnimationCover();
    void redPacketsShareOneOverlay();
    void grabResultFreesItsPacketWhenItGoes();
    void signInPromptsAreOneEachAndComeUpOnRequest();
    void oneCentreTipPerWindow();
    void emoticonPanelBesideTheChat();
    void chatToggleRefusedShowsTheReason();
    void chatBanAcknowledgements_data();
    void chatBanAcknowledgements();
    void groupRoomPrompts();
    void failedPicturePreviewLeavesNoLayer();

private:
    CDovivavMainWindow* make();

    // Handed to the window class by address, so it has to live longer than the windows; as a
    // member of the test object it does.
    QuietDetection m_detection;
    // Turns null when a test deletes its window itself, so the delete in cleanup() cannot hit the
    // same window twice.
    QPointer<CDovivavMainWindow> m_window;
};

// Runs once, before the first window is built. The theme, the detection and the socket address are
// process-wide settings, so they have to be in place before make() constructs a window.
void CDovivavMainWindowTest::initTestCase()
{
    // The windows' room clients log from their network threads.
    sio_peers::logOtherThreadsToStandardError();
    CYqYavCore* core = CYqYavCore::instance();
    core->initAppTheme();
    CDovivavMainWindow::setNetworkDetection(&m_detection);
    // An address on the local machine keeps the windows' room connections from reaching out to a
    // real server.
    core->appConfig.networkUrl.socketio_url = QStringLiteral("https://127.0.0.1:9");
}

// Puts the shared core back to a known start before each row. groupRoomPrompts() leaves playType
// at 1, for example, and without the reset here the next test would run with it. The teacher is
// the default role; tests for another role sign in again before they call make().
void CDovivavMainWindowTest::init()
{
    CYqYavCore* core = CYqYavCore::instance();
    core->courseInfo.playType = 0;
    core->courseInfo.lessonId = 321;
    core->loginInfo.selfInfo.tutorId.clear();
    // The pixel checks rely on this size: 767 is the window's last row and 768 / 2 its middle.
    useScreen(QSize(1366, 768));
    signInAs(QStringLiteral("TEACHER"));
}

// Deletes the window first, then closes the ranking, which belongs to a shared manager and would
// otherwise still be up in the next test, where it holds back covering overlays.
void CDovivavMainWindowTest::cleanup()
{
    delete m_window.data();
    CTeamRankManager::instance()->closeRankWidget();
    // Objects released with deleteLater() normally wait for the event loop. Delivering those
    // events here finishes them off before the next row starts.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Builds the window for the role signed in at that moment, so signInAs() has to come first.
// m_window remembers only the latest window: a test that wants a second one deletes the first
// before calling this again, or cleanup() would miss it. A window that is not exposed in time
// gives a warning and the test goes on.
CDovivavMainWindow* CDovivavMainWindowTest::make()
{
    m_window = new CDovivavMainWindow();
    // At the origin, window and screen coordinates coincide; tests about positions move the window
    // away from here first.
    m_window->move(0, 0);
    m_window->show();
    if (!QTest::qWaitForWindowExposed(m_window))
        qWarning() << "window not exposed";
    return m_window;
}

void CDovivavMainWindowTest::rectanglesAreGlobalAndFollowTheWindow_data()
{
    QTest::addColumn<QString>("role");
    // The expected gap is 70 px for the teacher and none for the student, so the tip's bottom edge
    // lies 632 px below the window's top for the teacher (767 - 70 - 50 - 15) and 702 px for the
    // student.
    QTest::addColumn<int>("paletteBand"); // what the connect tip leaves above the tool bar
    QTest::newRow("teacher") << "TEACHER" << 70;
    QTest::newRow("student") << "STUDENT" << 0;
}

// Compares each rectangle with one worked out from the window's origin and the shared UI metrics.
// Two origins that differ on both axes are needed: a rectangle kept from the first position, or
// one in window coordinates, fails at the second.
void CDovivavMainWindowTest::rectanglesAreGlobalAndFollowTheWindow()
{
    QFETCH(QString, role);
    QFETCH(int, paletteBand);
    signInAs(role);
    const UiMetrics& ui = CYqYavCore::instance()->uiMetrics;
    CDovivavMainWindow* w = make();
    for (const QPoint origin : {QPoint(37, 21), QPoint(210, 95)}) {
        w->move(origin);
        // The window system may apply a move later, so the rectangles are read only once the new
        // origin is in effect.
        QTRY_COMPARE(w->mapToGlobal(QPoint(0, 0)), origin);
        const int x = origin.x();
        const int y = origin.y();
        const int left = x + ui.boardX;
        // QRect built from two points includes both corners, hence the - 1 here and 767 rather
        // than 768 below.
        const int right = left + ui.boardWidth - 1;
        QCOMPARE(w->windowGlobalRect(), QRect(x, y, 1366, 768));
        QCOMPARE(w->coursewareGlobalRect(), QRect(left, y + ui.boardYWithSeats, ui.boardWidth, ui.boardHeight));
        QCOMPARE(w->answerColumnRect(), QRect(QPoint(left, y), QPoint(right, y + 767)));
        // Rows 688 to 757 of the window, both included, which makes the 70 px checked next and
        // leaves 10 rows free at the bottom.
        QCOMPARE(w->panelBarRect(), QRect(QPoint(left, y + 767 - 79), QPoint(right, y + 767 - 10)));
        QCOMPARE(w->panelBarRect().height(), 70);
        // Global on both axes: below the lecturer's seat, above the tool bar (and the palette).
        QCOMPARE(w->connectTipRect(),
                 QRect(QPoint(left, y + 48 + 240 + 8 - 5), QPoint(right, y + 767 - paletteBand - 50 - 15)));
    }
}

// Opens and closes four tools through the window and asks their managers for the state. The roster
// also reports the area it was given, which has to be the whole window in screen coordinates; the
// window is moved off the origin so that a window-relative rectangle would show up as (0, 0).
void CDovivavMainWindowTest::openersHandTheirRectangle()
{
    CDovivavMainWindow* w = make();
    w->move(44, 33);
    QTRY_COMPARE(w->mapToGlobal(QPoint(0, 0)), QPoint(44, 33));
    CMusterRosterManager* roster = CMusterRosterManager::instance();
    w->showMusterRoster(true);
    QVERIFY(roster->isMusterRosterShown());
    QCOMPARE(roster->area(), QRect(44, 33, 1366, 768));
    w->showMusterRoster(false);
    QVERIFY(!roster->isMusterRosterShown());
    CStudyRoomManager* study = CStudyRoomManager::instance();
    w->showMicroLectureSetting(true);
    QVERIFY(study->isMicroLectureSettingShown());
    w->showMicroLectureSetting(false);
    QVERIFY(!study->isMicroLectureSettingShown());
    w->showStudyTaskSetting(true);
    QVERIFY(study->isStudyTaskSettingShown());
    w->showStudyTaskSetting(false);
    QVERIFY(!study->isStudyTaskSettingShown());
    CClassroomExamManager* exams = CClassroomExamManager::instance();
    ExamSettingInfo setting;
    w->showClassroomExamSetting(true, &setting);
    QVERIFY(exams->isClassroomExamShown());
    // Closing needs no settings, so a null pointer has to be accepted here.
    w->showClassroomExamSetting(false, nullptr);
    QVERIFY(!exams->isClassroomExamShown());
}

// The kept column says whether the manager still holds the result window after it was hidden with
// that state.
void CDovivavMainWindowTest::answerResultDiscardsOnlyForState8_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<bool>("kept");
    QTest::newRow("8 discards") << 8 << false;
    QTest::newRow("3 keeps") << 3 << true;
    QTest::newRow("5 keeps") << 5 << true;
    QTest::newRow("0 keeps") << 0 << true;
}

// Shows the result, hides it with the row's state and shows it again. With 8 the manager holds no
// window after hiding and the second show gives a different one; with 3, 5 or 0 it gives the same
// pointer as before.
void CDovivavMainWindowTest::answerResultDiscardsOnlyForState8()
{
    QFETCH(int, state);
    QFETCH(bool, kept);
    CDovivavMainWindow* w = make();
    CAnswerMachineManager* answers = CAnswerMachineManager::instance();
    w->showAnswerResult(true, YqGlobal::AnswerEnded);
    QVERIFY(answers->isShowAnswerResult());
    // Kept for its address alone: in the discard row it is compared later but not used as a
    // widget.
    QWidget* first = answers->answerResult();
    w->showAnswerResult(false, YqGlobal::AnswerState(state));
    QVERIFY(!answers->isShowAnswerResult());
    QCOMPARE(answers->answerResult() != nullptr, kept);
    // Shown again: the kept window comes back, a discarded one is built anew.
    w->showAnswerResult(true, YqGlobal::AnswerPublished);
    QVERIFY(answers->isShowAnswerResult());
    QCOMPARE(answers->answerResult() == first, kept);
    // The manager is shared with the other tests, so the result is put away before this one ends.
    w->showAnswerResult(false, YqGlobal::AnswerDiscard);
}

// Takes the courseware pointer out of the window, calls the openers that take their place from it,
// and checks that they neither open nor mark anything as pending. The second half puts the pointer
// back and opens two of them with the same arguments, which shows that the missing area was what
// stopped them.
void CDovivavMainWindowTest::coursewareAnchoredOpenersNeedTheCourseware()
{
    signInAs(QStringLiteral("STUDENT"));
    CDovivavMainWindow* w = make();
    CCoursewareWidget* courseware = w->m_coursewareWidget;
    w->m_coursewareWidget = nullptr;
    CompetitiveAnswerInfo compete;
    RandomSelectionInfo selection;
    w->showCompetitiveAnswer(true, 1, &compete);
    w->showRandomSelector(true, 1, &selection);
    w->showPanelBar(true, PanelAnswer, QStringLiteral("x"));
    w->showAnswerPanel(true, 1);
    w->showPublishPanel(true, 1);
    QVERIFY(!CCompetitiveAnswerManager::instance()->isCompetitiveAnswerRunning());
    QVERIFY(!CRandomSelectionManager::instance()->isRandomSelectionRunning());
    CAnswerMachineManager* answers = CAnswerMachineManager::instance();
    QVERIFY(!shown(answers->panelBar()) && !shown(answers->answerPanel()) && !shown(answers->publishPanel()));
    // A confirmed application normally marks the connect tip as pending, as groupRoomPrompts()
    // shows. Without the courseware area the mark has to stay off.
    w->onApplyRoomConfirmed(true);
    QVERIFY(!CGroupRoomManager::instance()->isConnectTipPanelPending());
    w->showConnectTipPanel(true);
    QVERIFY(!CGroupRoomManager::instance()->isConnectTipPanelShown());
    // With the area they open.
    w->m_coursewareWidget = courseware;
    w->showCompetitiveAnswer(true, 1, &compete);
    w->showAnswerPanel(true, 1);
    QVERIFY(CCompetitiveAnswerManager::instance()->isCompetitiveAnswerRunning());
    QVERIFY(shown(answers->answerPanel()));
    w->showCompetitiveAnswer(false, 0, nullptr);
    QVERIFY(!CCompetitiveAnswerManager::instance()->isCompetitiveAnswerRunning());
}

// Closes only the publish panel and expects the answer panel and the panel bar to go with it. The
// check that the three are visible beforehand keeps the last one from passing on panels that had
// not opened.
void CDovivavMainWindowTest::publishPanelCloseClosesThree()
{
    signInAs(QStringLiteral("STUDENT"));
    CDovivavMainWindow* w = make();
    CAnswerMachineManager* answers = CAnswerMachineManager::instance();
    w->showAnswerPanel(true, 1);
    w->showPanelBar(true, PanelAnswer, QString());
    w->showPublishPanel(true, 1);
    QVERIFY(shown(answers->answerPanel()) && shown(answers->panelBar()) && shown(answers->publishPanel()));
    w->showPublishPanel(false, 1);
    QVERIFY(!shown(answers->answerPanel()) && !shown(answers->panelBar()) && !shown(answers->publishPanel()));
}

void CDovivavMainWindowTest::coveringClosesTheTeachersTools_data()
{
    QTest::addColumn<QString>("role");
    QTest::addColumn<bool>("closes");
    QTest::newRow("teacher") << "TEACHER" << true;
    QTest::newRow("tutor") << "TUTOR" << true;
    // The control row: for a student the same overlay has to leave the tools open.
    QTest::newRow("student") << "STUDENT" << false;
}

// Opens eight tools straight through their managers, so that the three roles start from the same
// state, then covers the window and looks at which tools are left. The small area is enough
// because only visibility is checked.
void CDovivavMainWindowTest::coveringClosesTheTeachersTools()
{
    QFETCH(QString, role);
    QFETCH(bool, closes);
    signInAs(role);
    CDovivavMainWindow* w = make();
    CAnswerMachineManager* answers = CAnswerMachineManager::instance();
    CClassroomExamManager* exams = CClassroomExamManager::instance();
    CStudyRoomManager* study = CStudyRoomManager::instance();
    ExamSettingInfo setting;
    BlankAnswerInfo blank;
    UserAnswerInfo answer;
    const QRect area(0, 0, 10, 10);
    answers->showQuestionSetting(area, QuestionCategorySingle, w);
    answers->showAnswerResult(area, YqGlobal::AnswerEnded, w);
    exams->showClassroomExam(&setting, area, w);
    exams->showExamCorrecting(&blank, area, w);
    exams->showCorrectingPanel(&answer, area, w);
    study->showStudyTaskSetting(area, w);
    study->showMicroLectureSetting(area, w);
    CMusterRosterManager::instance()->showMusterRoster(area, w);
    w->showCoveredMsgWidget(CCoveredMsgWidget::Reconnecting, QStringLiteral("正在连接中..."));
    const QList<bool> open = {shown(answers->questionSetting()), answers->isShowAnswerResult(), exams->isClassroomExamShown(),
                              exams->isExamCorrectingShown(), exams->isCorrectingPanelShown(), study->isStudyTaskSettingShown(),
                              study->isMicroLectureSettingShown(), CMusterRosterManager::instance()->isMusterRosterShown()};
    // Expects eight times false for teacher and tutor, eight times true for the student. Comparing
    // lists reports the index of the first tool that differs. A tool added to the list above needs
    // the 8 raised as well.
    QCOMPARE(open, QVector<bool>(8, !closes).toList());
    QVERIFY(w->m_coveredMsgWidget->isVisible());
    QCOMPARE(w->m_coveredMsgWidget->currentType(), CCoveredMsgWidget::Reconnecting);
    // The overlay's quit goes to the window's leaving.
    w->showCoveredMsgWidget(CCoveredMsgWidget::Hide, QString());
    QVERIFY(!w->m_coveredMsgWidget->isVisible());
    // In the student row these two are still open at this point, and their manager outlives the
    // window.
    answers->closeAnswerResult();
    answers->closeQuestionSetting();
}

// While the after-class ranking is up, a request for the lesson-ended overlay is turned down, but
// the end animation still gets through.
void CDovivavMainWindowTest::afterClassRankingLetsOnlyTheEndAnimationCover()
{
    CDovivavMainWindow* w = make();
    // Starts from a hidden overlay, so that the visibility checks below speak only of the two
    // requests made here.
    w->showCoveredMsgWidget(CCoveredMsgWidget::Hide, QString());
    auto* rank = new rankData;
    rank->groupList = new QList<pkGroupInfo>({pkGroupInfo()});
    CTeamRankManager::instance()->creatRankWidget(rank);
    QVERIFY(CTeamRankManager::instance()->isShowAfterClassRankWidget());
    // Set up right before the request it has to catch. The log line proves that the ranking guard
    // turned the overlay down, which an invisible overlay alone would not.
    YqLogCapture log;
    w->showCoveredMsgWidget(CCoveredMsgWidget::LessonEnded, QString());
    QVERIFY(log.anyContains(QStringLiteral("showCoveredMsgWidget-ShowAfterClassRankWidget-4")));
    QVERIFY(!w->m_coveredMsgWidget->isVisible());
    w->showCoveredMsgWidget(CCoveredMsgWidget::LessonEndAnimation, QString());
    QVERIFY(w->m_coveredMsgWidget->isVisible());
    QCOMPARE(w->m_coveredMsgWidget->currentType(), CCoveredMsgWidget::LessonEndAnimation);
}

// Two arriving packets have to queue in one overlay, in order of arrival, instead of opening two.
// The overlay sits 40 px below the window's top, follows the window, and is built anew after it
// has been closed.
void CDovivavMainWindowTest::redPacketsShareOneOverlay()
{
    signInAs(QStringLiteral("STUDENT"));
    CDovivavMainWindow* w = make();
    // 4294967301 does not fit in 32 bits. An id cut to an int on its way would come back as 5 and
    // fail the comparison below.
    const qint64 big = (qint64(1) << 32) + 5;
    w->showBriefCoveredMsgWidget(CBriefCoveredMsgWidget::RedPacketsArrived, big, QStringLiteral("王老师"), QStringLiteral("FIXED"));
    QPointer<CBriefCoveredMsgWidget> shared = w->m_briefCoveredMsgWidget;
    QVERIFY(shared);
    w->showBriefCoveredMsgWidget(CBriefCoveredMsgWidget::RedPacketsArrived, 6, QStringLiteral("李助教"), QStringLiteral("RANDOM"));
    QCOMPARE(w->m_briefCoveredMsgWidget.data(), shared.data());
    QCOMPARE(shared->pendingRedPackets().size(), 2);
    QCOMPARE(shared->pendingRedPackets().first().id, big);
    QVERIFY(shared->isVisible());
    QCOMPARE(shared->pos(), w->mapToGlobal(QPoint(0, 40)));
    shoot(shared, "panels-red-packet");
    // It follows the window.
    w->move(30, 20);
    QTRY_COMPARE(w->mapToGlobal(QPoint(0, 0)), QPoint(30, 20));
    // Emitted by hand with the new position, because the overlay's place is compared straight
    // afterwards: 20 + 40 gives y = 60.
    emit w->sigMainWindowPosChange(30, 20);
    QCOMPARE(shared->pos(), QPoint(30, 60));
    // When it goes the window forgets it; the next packet brings a new one.
    shared->close();
    // The QPointer turns null only when the overlay is really destroyed; hiding it would not be
    // enough.
    QTRY_VERIFY(!shared);
    QVERIFY(!w->m_briefCoveredMsgWidget);
    w->showBriefCoveredMsgWidget(CBriefCoveredMsgWidget::RedPacketsArrived, 7, QStringLiteral("王老师"), QString());
    QVERIFY(w->m_briefCoveredMsgWidget);
}

// Follows packets 11 and 12 through a successful grab and a miss. Grabbing only hides the shared
// overlay; the packet stays queued until the separate result overlay closes. Closing the first
// result drops 11 and brings the shared overlay back with 12, closing the second drops 12 and
// destroys the shared overlay.
void CDovivavMainWindowTest::grabResultFreesItsPacketWhenItGoes()
{
    signInAs(QStringLiteral("STUDENT"));
    CDovivavMainWindow* w = make();
    w->showBriefCoveredMsgWidget(CBriefCoveredMsgWidget::RedPacketsArrived, 11, QStringLiteral("王老师"), QStringLiteral("FIXED"));
    w->showBriefCoveredMsgWidget(CBriefCoveredMsgWidget::RedPacketsArrived, 12, QStringLiteral("李助教"), QStringLiteral("RANDOM"));
    CBriefCoveredMsgWidget* shared = w->m_briefCoveredMsgWidget;
    shared->onBtGrabRedPacketsClicked();
    QVERIFY(!shared->isVisible());
    // The grab's answer shows the coins in an overlay of its own; when that goes, the grabbed
    // packet is dropped and the next one shown.
    w->showBriefCoveredMsgWidget(CBriefCoveredMsgWidget::RedPacketGrabbed, 20, QString(), QString());
    // The window keeps no pointer to a result overlay that the test could use, so it is found as
    // the child that is not the shared one.
    QList<CBriefCoveredMsgWidget*> results;
    for (CBriefCoveredMsgWidget* overlay : w->findChildren<CBriefCoveredMsgWidget*>()) {
        if (overlay != shared)
            results << overlay;
    }
    QCOMPARE(results.size(), 1);
    // Still two: the grabbed packet must not leave the queue while its result is on screen.
    QCOMPARE(shared->pendingRedPackets().size(), 2);
    // Calls the timer's handler directly instead of waiting for the overlay to time out.
    results.first()->onCloseTimerTimeout();
    QTRY_COMPARE(shared->pendingRedPackets().size(), 1);
    QCOMPARE(shared->pendingRedPackets().first().id, qint64(12));
    QVERIFY(shared->isVisible());
    // A miss drops the grabbed packet too; the last one gone closes the shared overlay.
    shared->onBtGrabRedPacketsClicked();
    w->showBriefCoveredMsgWidget(CBriefCoveredMsgWidget::RedPacketMissed, 0, QString(), QString());
    // The shared overlay is about to be destroyed. The guard notices that, while the raw pointer
    // must not be dereferenced after the loop.
    QPointer<CBriefCoveredMsgWidget> guard = shared;
    for (CBriefCoveredMsgWidget* overlay : w->findChildren<CBriefCoveredMsgWidget*>()) {
        if (overlay != shared)
            overlay->onCloseTimerTimeout();
    }
    QTRY_VERIFY(!guard);
    QVERIFY(!w->m_briefCoveredMsgWidget);
}

// Unlike red packets, two sign-in prompts give two overlays, and the window's shared pointer stays
// null. Both are hidden by hand and have to come back on the window's signal.
void CDovivavMainWindowTest::signInPromptsAreOneEachAndComeUpOnRequest()
{
    signInAs(QStringLiteral("STUDENT"));
    CDovivavMainWindow* w = make();
    w->showBriefCoveredMsgWidget(CBriefCoveredMsgWidget::SignInPrompt, 0, QString(), QString());
    w->showBriefCoveredMsgWidget(CBriefCoveredMsgWidget::SignInPrompt, 0, QString(), QString());
    const QList<CBriefCoveredMsgWidget*> prompts = w->findChildren<CBriefCoveredMsgWidget*>();
    QCOMPARE(prompts.size(), 2);
    QVERIFY(!w->m_briefCoveredMsgWidget);
    for (CBriefCoveredMsgWidget* prompt : prompts)
        prompt->hide();
    emit w->sigUpSingInWidget();
    for (CBriefCoveredMsgWidget* prompt : prompts)
        QVERIFY(prompt->isVisible());
}

// The window and the global tip manager have to hold the same tip, and showing a message must
// reuse it rather than build another.
void CDovivavMainWindowTest::oneCentreTipPerWindow()
{
    CDovivavMainWindow* w = make();
    QCOMPARE(w->m_centerMessageTip.data(), CGlobalMessageTipManage::instance()->centerTip());
    CMessageTip* tip = w->m_centerMessageTip;
    w->showCenterMessageTip(QStringLiteral("班主任已开启该班学生全员禁言"));
    QCOMPARE(w->m_centerMessageTip.data(), tip);
    QVERIFY(tip->isVisible());
    QCOMPARE(tip->shownText(), QStringLiteral("班主任已开启该班学生全员禁言"));
    // Mid-window for this message; the tip's own place stays the failure tips' (15 px).
    QCOMPARE(tip->pos().y(), w->mapToGlobal(QPoint(0, 0)).y() + 768 / 2 - 15);
    QCOMPARE(tip->yOffset(), 15);
    QCOMPARE(tip->iconType(), CMessageTip::Info);
    QVERIFY(tip->isCounting());
    shoot(w, "panels-centre-tip");
}

// The panel is built on the first request from the chat and reused after that. Its right edge
// keeps 30 px from the chat's and its bottom edge 145 px: a chat that ends at x = 1366 gives a
// panel that ends at 1336.
void CDovivavMainWindowTest::emoticonPanelBesideTheChat()
{
    signInAs(QStringLiteral("STUDENT"));
    CDovivavMainWindow* w = make();
    QVERIFY(!w->m_chatEmotionPanel);
    emit w->m_chatWidget->sigReceivedShowEmojiPanel(true);
    CChatEmotionPanel* panel = w->m_chatEmotionPanel;
    QVERIFY(panel);
    QVERIFY(panel->isVisible());
    const QRect chat(w->m_chatWidget->mapToGlobal(QPoint(0, 0)), w->m_chatWidget->size());
    const QPoint at = panel->mapToGlobal(QPoint(0, 0));
    QCOMPARE(at, QPoint(chat.x() + chat.width() - panel->width() - 30, chat.y() + chat.height() - panel->height() - 145));
    w->showChatEmotionPanel(false);
    QVERIFY(!panel->isVisible());
    w->showChatEmotionPanel(true);
    // The same pointer after hiding and showing again means that hiding did not destroy the panel.
    QCOMPARE(w->m_chatEmotionPanel, panel);
    // An overlay hides it.
    w->showSlideMsgWidget(CSlideMsgWidget::NetworkPoor);
    QVERIFY(!panel->isVisible());
    // Other panels hide it too.
    w->showChatEmotionPanel(true);
    w->onBtSwitchToStudentInfoClicked();
    QVERIFY(!panel->isVisible());
}

// With the automatic ban on, a teacher's attempt to let a student chat has to end in a centre tip
// that gives the reason. The second half uses a student's window, where the ban data is null and
// both slots have to cope with that.
void CDovivavMainWindowTest::chatToggleRefusedShowsTheReason()
{
    CDovivavMainWindow* w = make();
    w->getProhibitChatData()->setAutoForbidChat(true);
    w->onOnChat(QStringLiteral("s1"), QStringLiteral("t1"), true);
    QCOMPARE(w->m_centerMessageTip->shownText(), QStringLiteral("系统自动禁言中"));
    QVERIFY(w->m_centerMessageTip->isVisible());
    // A student has no chat-ban state: nothing happens.
    delete w;
    signInAs(QStringLiteral("STUDENT"));
    w = make();
    QVERIFY(!w->getProhibitChatData());
    w->onOnChat(QStringLiteral("s1"), QStringLiteral("t1"), true);
    w->onReceivedProhibitChatAckMessage(true, QString(), false);
    QVERIFY(!w->m_centerMessageTip->isVisible());
}

// The expected room state and lists after one acknowledgement. A teacher's whole-room unban opens
// the room and empties both lists. The tutor's takes only u-tutor off the class list and leaves
// the room closed and the users banned. A single change touches the user list alone.
void CDovivavMainWindowTest::chatBanAcknowledgements_data()
{
    QTest::addColumn<QString>("role");
    QTest::addColumn<bool>("onChat");
    QTest::addColumn<bool>("wholeRoom");
    QTest::addColumn<bool>("roomOpen");
    QTest::addColumn<QStringList>("bannedUsers");
    QTest::addColumn<QStringList>("bannedClasses");
    // Before each row: the room is closed, s1 and s2 are banned, the class of u-tutor and t9 too.
    QTest::newRow("single unban") << "TEACHER" << true << false << false << QStringList{"s2"}
                                  << QStringList{"u-tutor", "t9"};
    QTest::newRow("whole-room unban, teacher") << "TEACHER" << true << true << true << QStringList() << QStringList();
    QTest::newRow("whole-room unban, tutor") << "TUTOR" << true << true << false << QStringList{"s1", "s2"}
                                             << QStringList{"t9"};
    QTest::newRow("whole-room ban, teacher") << "TEACHER" << false << true << false << QStringList{"s1", "s2"}
                                             << QStringList{"u-tutor", "t9"};
    QTest::newRow("single ban") << "TUTOR" << false << false << false
                                                       << QStringList{"s1", "s2", "s3"} << QStringList{"u-tutor", "t9"};
}

// Sets up the same bans for each row, sends one acknowledgement through the chat widget's signal
// and compares the three parts of the ban state. The lists are compared in order, so a newly
// banned user has to come last.
void CDovivavMainWindowTest::chatBanAcknowledgements()
{
    QFETCH(QString, role);
    QFETCH(bool, onChat);
    QFETCH(bool, wholeRoom);
    QFETCH(bool, roomOpen);
    QFETCH(QStringList, bannedUsers);
    QFETCH(QStringList, bannedClasses);
    signInAs(role);
    CDovivavMainWindow* w = make();
    CProhibitChatData* bans = w->getProhibitChatData();
    // Starting closed makes the teacher's whole-room unban visible as a change; in the other rows
    // the room has to stay closed.
    bans->setOnChat(false);
    bans->addOffChatList(QStringLiteral("s1"), QStringLiteral("u-tutor"));
    bans->addOffChatList(QStringLiteral("s2"), QStringLiteral("t9"));
    bans->setOffChatTutorList({QStringLiteral("u-tutor"), QStringLiteral("t9")});
    // A whole-room acknowledgement carries no user. A single unban names s1, who is on the list,
    // and a single ban names s3, who is not yet, so each has an effect to see.
    emit w->m_chatWidget->sigReceivedProhibitChatAck(wholeRoom, wholeRoom ? QString() : (onChat ? "s1" : "s3"), onChat);
    QCOMPARE(bans->isOnChat(), roomOpen);
    QStringList users;
    for (const StudentProhibitChatInfo& entry : bans->offChatList())
        users << entry.userId;
    QCOMPARE(users, bannedUsers);
    QCOMPARE(QStringList(bans->offChatTutorList()), bannedClasses);
}

// A refused application leaves the connect tip unannounced, a confirmed one marks it as pending,
// and the window can then show and hide it. In an AI lesson the same call must not show it. The
// last part checks the teacher's palette button, which follows the status in both directions.
void CDovivavMainWindowTest::groupRoomPrompts()
{
    signInAs(QStringLiteral("STUDENT"));
    CYqYavCore* core = CYqYavCore::instance();
    CGroupRoomManager* rooms = CGroupRoomManager::instance();
    CDovivavMainWindow* w = make();
    rooms->setRoomRealmId(QStringLiteral("realm-42"));
    w->onApplyRoomConfirmed(false);
    QVERIFY(!rooms->isConnectTipPanelPending());
    w->onApplyRoomConfirmed(true);
    QVERIFY(rooms->isConnectTipPanelPending());
    w->showConnectTipPanel(true);
    QVERIFY(rooms->isConnectTipPanelShown());
    w->showConnectTipPanel(false);
    QVERIFY(!rooms->isConnectTipPanelShown());
    // Not in an AI lesson.
    core->courseInfo.playType = 1;
    w->showConnectTipPanel(true);
    QVERIFY(!rooms->isConnectTipPanelShown());
    // The manager outlives this test, so the pending mark and the realm are taken back here;
    // playType is reset by init().
    rooms->setConnectTipPanelPending(false);
    rooms->setRoomRealmId(QString());
    delete w;
    signInAs(QStringLiteral("TEACHER"));
    w = make();
    w->updateGroupRoomBtnStatus(true);
    QVERIFY(w->m_paletteWidget->isGroupRoomBtnActive());
    w->updateGroupRoomBtnStatus(false);
    QVERIFY(!w->m_paletteWidget->isGroupRoomBtnActive());
}

// A chat picture that does not load: the user is told, and nothing of the viewer stays behind to
// come back as an empty dimmed layer over the screen when the classroom window returns.
void CDovivavMainWindowTest::failedPicturePreviewLeavesNoLayer()
{
    // The chat reaches the viewer through the services the program installs at start-up.
    CDovivavMainWindow::installAsClassroomWindow();
    signInAs(QStringLiteral("STUDENT"));
    CDovivavMainWindow* w = make();
    QVERIFY(w->m_chatWidget);
    // Counts the viewers visible on screen. The pointer test and isVisible() combine to a bool,
    // which adds 0 or 1, and widgets of other types count as 0.
    auto viewersOnShow = [] {
        int n = 0;
        for (QWidget* widget : QApplication::topLevelWidgets())
            n += qobject_cast<ImageTool*>(widget) && widget->isVisible();
        return n;
    };
    // The chat page's preview of a picture whose address the viewer does not take.
    const QString method = QStringLiteral("sendMessageToQt");
    const QString action = QStringLiteral("previewImage");
    const QString data = QStringLiteral("{\"imgUrl\":\"file:///etc/hostname\"}");
    // Called by name with string arguments, as a web page's message would deliver them.
    // invokeMethod() returns false when no slot matches the name and argument types, so a renamed
    // slot fails here at run time and not when compiling.
    QVERIFY(QMetaObject::invokeMethod(w->m_chatWidget, "onReceivedWebViewMessage", Q_ARG(QString, method),
                                      Q_ARG(QString, action), Q_ARG(QString, data)));
    QTRY_VERIFY_WITH_TIMEOUT(!classroomtest::toastTexts(w).isEmpty(), 10000);
    const QString told = classroomtest::toastTexts(w).join(QLatin1Char('|'));
    // Either wording is accepted, so the check does not depend on the language in use.
    QVERIFY2(told.contains(QStringLiteral("failed to load image.")) || told.contains(QStringLiteral("图片加载失败")), qPrintable(told));
    // The viewer has to be gone before the window is hidden; otherwise the return below would not
    // start from a closed preview.
    QTRY_VERIFY_WITH_TIMEOUT(!CScreenShotManager::instance()->imageTool(), 10000);
    // The window goes and comes back.
    w->hide();
    QTest::qWait(100);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    // The check that follows is for something that must not appear, so polling would pass at once.
    // A fixed wait gives a left-over layer time to come up.
    QTest::qWait(300);
    QCOMPARE(viewersOnShow(), 0);
    QVERIFY(!CScreenShotManager::instance()->imageTool());
    classroomtest::shootScreen(w, "panels-failed-picture-window-back");
}

// The Q_OBJECT class is declared in this source file, so its moc output has to be included below;
// without it the meta-object is undefined and linking fails.
YQ_WEBENGINE_TEST_MAIN(CDovivavMainWindowTest)
#include "tst_panels.moc"
