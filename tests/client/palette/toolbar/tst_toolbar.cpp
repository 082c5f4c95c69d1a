// The classroom tool bar without a room server: which buttons exist, show and are enabled for each
// role, lesson kind, lesson state and activity state, how the grid closes its gaps, the status
// texts, the red dots, the exclusion between tools, the toasts and menus of refused or accepted
// clicks and their analytics events.
#include "CClassroomExamManager.h"
#include "CExamSettingMenu.h"
#include "CGroupRoomManager.h"
#include "CSpuManager.h"
#include "CStudyRoomManager.h"
#include "CTipsButton.h"
#include "CToastMessage.h"
#include "CToolPanel.h"
#include "CVideoPKManager.h"
#include "CYqYavCore.h"
#include "PaletteTestKit.h"

#include <QGridLayout>
#include <QLabel>
#include <QMetaEnum>
#include <QSignalSpy>
#include <QtTest>

using namespace palettetest;

namespace {
CYqYavCore* core() { return CYqYavCore::instance(); }

// valueToKey() gives null for a number outside the enum, which becomes an empty string here. A
// grid cell that matches no known button therefore shows as a bare "+" or "-", and the comparison
// with the expected grid fails.
QString typeName(int type)
{
    return QString::fromLatin1(QMetaEnum::fromType<CToolPanel::ControlType>().valueToKey(type));
}

// The grid as "Name+" (enabled) or "Name-" (disabled) per cell, rows split by " | ".
QString gridText(CToolPanel& bar)
{
    // The grid holds widgets, not types, so a cell is traced back by comparing its widget with
    // bar.button(t) over the enum range. Cells are keyed by row and column, which makes the text
    // independent of the order in which the layout lists its items. Columns past the fifth are not
    // read, so a row that is too long loses a name and no longer equals the expected text.
    QGridLayout* grid = bar.grid();
    QMap<QPair<int, int>, QString> cells;
    int rows = 0;
    for (int i = 0; i < grid->count(); ++i) {
        int row, column, rowSpan, columnSpan;
        grid->getItemPosition(i, &row, &column, &rowSpan, &columnSpan);
        auto* button = qobject_cast<CTipsButton*>(grid->itemAt(i)->widget());
        int type = -1;
        for (int t = CToolPanel::MusterRoster; t <= CToolPanel::VideoPK; ++t)
            if (bar.button(CToolPanel::ControlType(t)) == button)
                type = t;
        cells.insert({row, column}, typeName(type) + (button->disabledFlag() ? QLatin1Char('-') : QLatin1Char('+')));
        // Highest row index plus one: eleven buttons in rows of five end in row 2, so rows becomes
        // 3. An empty grid leaves 0 and yields an empty string.
        rows = qMax(rows, row + 1);
    }
    QStringList lines;
    for (int row = 0; row < rows; ++row) {
        QStringList line;
        for (int column = 0; column < 5; ++column)
            if (cells.contains({row, column}))
                line << cells.value({row, column});
        lines << line.join(QLatin1Char(' '));
    }
    return lines.join(QStringLiteral(" | "));
}

// Every created button is in the grid exactly when it is not hidden.
QString gridMismatch(CToolPanel& bar)
{
    for (int t = CToolPanel::MusterRoster; t <= CToolPanel::VideoPK; ++t) {
        CTipsButton* button = bar.button(CToolPanel::ControlType(t));
        if (!button)
            continue;
        // Equal values are the mismatch, in either direction: in the grid though hidden, or shown
        // but left out of it. isHidden() is the button's own state; isVisible() would be false for
        // every button while the bar itself is not on screen.
        const bool inGrid = bar.grid()->indexOf(button) >= 0;
        if (inGrid == button->isHidden())
            return typeName(t);
    }
    return QString();
}

// Reads the toasts and takes them off the window, so a second call reports just the newer ones;
// init() uses that to throw leftovers away. Labels with no text or a single character are skipped
// and do not count as a message.
QStringList toastsOn(QWidget* window)
{
    QStringList texts;
    for (CToastMessage* toast : window->findChildren<CToastMessage*>()) {
        for (QLabel* label : toast->findChildren<QLabel*>())
            if (!label->text().isEmpty() && label->text().size() > 1)
                texts << label->text();
        toast->setObjectName(QStringLiteral("seen"));
        // Detached at once because deleteLater() waits for the event loop; until then
        // findChildren() would still find the toast and report its text again.
        toast->setParent(nullptr);
        toast->deleteLater();
    }
    return texts;
}

// Empties the queue as it reads, so the ids are those recorded since the previous call, in order.
// Tests compare the whole list, which also catches an event sent twice or one that was not
// expected.
QStringList eventIds()
{
    QStringList ids;
    for (const TrackedEvent& event : takeTrackedEvents())
        ids << event.id;
    return ids;
}
} // namespace

// The tool bar reads its state from singletons (core() and the managers), so tests prepare those
// first, then create a bar and call onUpdateBtStatus(). QtTest runs init() before each test
// function and each data row, and that is what keeps one row's state out of the next. A new switch
// used by a test needs its reset in init().
class TestToolBar : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void buttons_data();
    void buttons();
    void randomSelectionTip();
    void goodsSwitchClosesTheGap();
    void recordingRoomMarker();
    void statusTexts();
    void answerMachineButton_data();
    void answerMachineButton();
    void redDots();
    void examClicks_data();
    void examClicks();
    void exclusion();
    void studyRoomClicks_data();
    void studyRoomClicks();
    void otherClicks();
    void anyMixOfSwitches();
    void endKeepsQtsOwnConnections();

private:
    void setLesson(const QString& role, int courseMark, int grinding, const QString& progress, const QString& realm);
    void applyActivity(const QString& activity);

    // Stands in as the classroom window: toasts are looked up among its children and the
    // red-packets dialog has it as parent. It is made once and shared by the tests; init() hands
    // it to core() and cleanup() takes it away again.
    QWidget* m_window = nullptr;
};

void TestToolBar::initTestCase()
{
    WIDGETTEST_FIXED_FONT();
    startTracker();
    m_window = new QWidget;
    m_window->resize(1280, 720);
    m_window->show();
    // When a check fails in initTestCase(), QtTest skips the test functions, so none of them runs
    // against a window that was not exposed.
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
}

// Puts the singletons into the base state: a teacher in a started small lesson with the tool
// switches on and no activity running. Data rows then describe just their difference from it.
// anyMixOfSwitches() also calls this by hand, so it must work repeatedly within one test.
void TestToolBar::init()
{
    setLesson(QStringLiteral("TEACHER"), 2, 0, QStringLiteral("IN_LESSON"), QStringLiteral("LESSON_STARTED"));
    core()->classroomWindow = m_window;
    core()->appConfig.serverAppConfig.openVideoPK = true;
    core()->appConfig.serverAppConfig.openBlackBoard = true;
    core()->appConfig.goodSpuEnabled = true;
    // Three students online in the roster, of a class of thirty.
    core()->courseInfo.listedStudentCount = 3;
    // Stays at 30 when applyActivity() lowers the listed count to 1. The "one student" row still
    // expects RandomSelection to be disabled, which shows that the button follows the listed count
    // and not this one.
    core()->courseInfo.onlineStudentCount = 30;
    core()->courseInfo.playType = 0;
    // A fresh object resets status, onReOpen and examId together; examClicks() changes all three.
    core()->examState = ClassroomExamState();
    core()->setInSelfStudyRoom(false);
    core()->setSelfStudyRoomUIOpen(false);
    core()->setShowSelfStudyTip(false);
    core()->setShowToolPKTip(false);
    CGroupRoomManager::instance()->setInDrillRoom(false);
    CVideoPKManager::instance()->setPkStage(CVideoPKManager::PkNone);
    CStudyRoomManager::instance()->setCurrentStudyRoomInfo(CurrentStudyRoomInfo());
    // Opening with a null rectangle resets the remembered anchor. studyRoomClicks() takes a
    // non-null anchor as the sign that a click opened the menu.
    CStudyRoomManager::instance()->openStudySettingMenu(QRect());
    CStudyRoomManager::instance()->closeStudyTaskSetting();
    CClassroomExamManager::instance()->closeExamSettingMenu();
    CSpuManager::instance()->closeShopwindowWebView();
    CSpuManager::instance()->closeSpuSettingWidget();
    // One chosen item makes a click on GoodsWindow open the setting panel that otherClicks() looks
    // for; with an empty list it would take the shop window's path.
    CSpuManager::instance()->updateSpuList({QStringLiteral("1")});
    // Drained last, so that toasts and events caused by the resets above are dropped as well and a
    // test starts counting from zero.
    toastsOn(m_window);
    takeTrackedEvents();
}

void TestToolBar::cleanup()
{
    core()->classroomWindow = nullptr;
}

// Sets two roles. loginInfo.role knows just STUDENT and TEACHER, while selfInfo.role keeps the
// exact one: "TUTOR" gives "TEACHER" in the first and "TUTOR" in the second. Call it before
// creating the bar, because the lesson kind decides which buttons are made.
void TestToolBar::setLesson(const QString& role, int courseMark, int grinding, const QString& progress, const QString& realm)
{
    core()->loginInfo.role = role == QLatin1String("STUDENT") ? QStringLiteral("STUDENT") : QStringLiteral("TEACHER");
    core()->loginInfo.selfInfo.role = role;
    core()->courseInfo.courseMark = courseMark;
    core()->courseInfo.grindingScenario = grinding;
    core()->courseInfo.progress = progress;
    core()->courseInfo.realmStage = realm;
}

// Turns a comma-separated list into singleton state; an empty string changes nothing. "group room,
// pk running" sets the drill room flag and the PK stage. The exam words share one status and the
// pk words one stage, so with two of a kind the later one wins. The bar does not learn of it until
// onUpdateBtStatus() runs.
void TestToolBar::applyActivity(const QString& activity)
{
    // Splitting leaves the blank after a comma in the part, hence the trimming before the
    // comparison.
    for (const QString& part : activity.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString a = part.trimmed();
        if (a == QLatin1String("exam started"))
            core()->examState.status = 1;
        else if (a == QLatin1String("exam committed"))
            core()->examState.status = 2;
        else if (a == QLatin1String("exam closed"))
            core()->examState.status = 4;
        else if (a == QLatin1String("group room"))
            CGroupRoomManager::instance()->setInDrillRoom(true);
        else if (a == QLatin1String("self study"))
            core()->setInSelfStudyRoom(true);
        else if (a == QLatin1String("self study page"))
            core()->setSelfStudyRoomUIOpen(true);
        else if (a == QLatin1String("pk ready"))
            CVideoPKManager::instance()->setPkStage(CVideoPKManager::PkReady);
        else if (a == QLatin1String("pk running"))
            CVideoPKManager::instance()->setPkStage(CVideoPKManager::PkRunning);
        else if (a == QLatin1String("pk result"))
            CVideoPKManager::instance()->setPkStage(CVideoPKManager::PkResult);
        else if (a == QLatin1String("one student"))
            core()->courseInfo.listedStudentCount = 1;
        else if (a == QLatin1String("goods off"))
            core()->appConfig.goodSpuEnabled = false;
        else if (a == QLatin1String("no blackboard"))
            core()->appConfig.serverAppConfig.openBlackBoard = false;
        else if (a == QLatin1String("no pk switch"))
            core()->appConfig.serverAppConfig.openVideoPK = false;
        else
            QFAIL(qPrintable(QStringLiteral("unknown activity %1").arg(a)));
    }
}

// The grid column uses the notation of gridText(): a missing name means the button is not in the
// grid, a minus means it is there but disabled. Most rows change one input against the first, so
// comparing a row with that one shows the effect of that input.
void TestToolBar::buttons_data()
{
    QTest::addColumn<QString>("role");
    QTest::addColumn<int>("courseMark");
    QTest::addColumn<int>("grinding");
    QTest::addColumn<QString>("progress");
    QTest::addColumn<QString>("realm");
    QTest::addColumn<QString>("activity");
    QTest::addColumn<QString>("grid");
    const QString started = QStringLiteral("LESSON_STARTED");
    const QString in = QStringLiteral("IN_LESSON");
    const QString all = QStringLiteral("MusterRoster+ Timer+ RandomSelection+ CompetitiveAnswer+ RedPackets+ | AnswerTool+ "
                                       "ClassroomExam+ LittleBlackBoard+ GroupRoom+ GoodsWindow+ | VideoPK+");
    QTest::newRow("teacher, small lesson, every switch on") << "TEACHER" << 2 << 0 << in << started << "" << all;
    QTest::newRow("teacher, exam closed after a rejoin") << "TEACHER" << 2 << 0 << in << started << "exam closed" << all;
    // The stage disables the tools without removing them: all eleven keep their cells and just the
    // roll call stays usable.
    QTest::newRow("teacher, not started")
        << "TEACHER" << 2 << 0 << in << "LESSON_NOT_START" << ""
        << "MusterRoster+ Timer- RandomSelection- CompetitiveAnswer- RedPackets- | AnswerTool- ClassroomExam- "
           "LittleBlackBoard- GroupRoom- GoodsWindow- | VideoPK-";
    // Here the progress value is what differs, not the stage. It disables the same tools as the
    // row above but also takes VideoPK out of the grid, which leaves ten buttons in two full rows.
    QTest::newRow("teacher, before the lesson: no video PK")
        << "TEACHER" << 2 << 0 << "PRE_LESSON" << started << ""
        << "MusterRoster+ Timer- RandomSelection- CompetitiveAnswer- RedPackets- | AnswerTool- ClassroomExam- "
           "LittleBlackBoard- GroupRoom- GoodsWindow-";
    QTest::newRow("teacher, big lesson: no video PK")
        << "TEACHER" << 1 << 0 << in << started << ""
        << "MusterRoster+ Timer+ RandomSelection+ CompetitiveAnswer+ RedPackets+ | AnswerTool+ ClassroomExam+ "
           "LittleBlackBoard+ GroupRoom+ GoodsWindow+";
    QTest::newRow("teacher, PK switch off") << "TEACHER" << 2 << 0 << in << started << "no pk switch"
                                            << "MusterRoster+ Timer+ RandomSelection+ CompetitiveAnswer+ RedPackets+ | "
                                               "AnswerTool+ ClassroomExam+ LittleBlackBoard+ GroupRoom+ GoodsWindow+";
    // The gap closes: GroupRoom, GoodsWindow and VideoPK each move one cell forward, and the third
    // row disappears.
    QTest::newRow("teacher, blackboard off") << "TEACHER" << 2 << 0 << in << started << "no blackboard"
                                             << "MusterRoster+ Timer+ RandomSelection+ CompetitiveAnswer+ RedPackets+ | "
                                                "AnswerTool+ ClassroomExam+ GroupRoom+ GoodsWindow+ VideoPK+";
    // Exam states differ in reach. Started leaves the roll call, the timer, the exam button and
    // the group room; committed, in the next row, blocks VideoPK alone; closed, further up, blocks
    // nothing.
    QTest::newRow("teacher, exam started")
        << "TEACHER" << 2 << 0 << in << started << "exam started"
        << "MusterRoster+ Timer+ RandomSelection- CompetitiveAnswer- RedPackets- | AnswerTool- ClassroomExam+ "
           "LittleBlackBoard- GroupRoom+ GoodsWindow- | VideoPK-";
    QTest::newRow("teacher, exam committed") << "TEACHER" << 2 << 0 << in << started << "exam committed"
                                             << "MusterRoster+ Timer+ RandomSelection+ CompetitiveAnswer+ RedPackets+ | "
                                                "AnswerTool+ ClassroomExam+ LittleBlackBoard+ GroupRoom+ GoodsWindow+ | VideoPK-";
    QTest::newRow("teacher, group room")
        << "TEACHER" << 2 << 0 << in << started << "group room"
        << "MusterRoster+ Timer- RandomSelection- CompetitiveAnswer- RedPackets- | AnswerTool- ClassroomExam- "
           "LittleBlackBoard+ GroupRoom+ GoodsWindow- | VideoPK-";
    // Differs from the group room row in one cell: the blackboard stays usable in a group room but
    // not in self study. GroupRoom is enabled in both.
    QTest::newRow("teacher, in self study")
        << "TEACHER" << 2 << 0 << in << started << "self study"
        << "MusterRoster+ Timer- RandomSelection- CompetitiveAnswer- RedPackets- | AnswerTool- ClassroomExam- "
           "LittleBlackBoard- GroupRoom+ GoodsWindow- | VideoPK-";
    // An open page without being in self study blocks ClassroomExam and nothing else.
    QTest::newRow("teacher, self-study page open")
        << "TEACHER" << 2 << 0 << in << started << "self study page"
        << "MusterRoster+ Timer+ RandomSelection+ CompetitiveAnswer+ RedPackets+ | AnswerTool+ ClassroomExam- "
           "LittleBlackBoard+ GroupRoom+ GoodsWindow+ | VideoPK+";
    // A PK that is ready still allows the timer, the random selection and the competitive answer.
    // Once it runs, and on its result page, those three are disabled too, while AnswerTool and
    // VideoPK stay enabled in all three stages.
    QTest::newRow("teacher, PK ready")
        << "TEACHER" << 2 << 0 << in << started << "pk ready"
        << "MusterRoster+ Timer+ RandomSelection+ CompetitiveAnswer+ RedPackets- | AnswerTool+ ClassroomExam- "
           "LittleBlackBoard- GroupRoom- GoodsWindow- | VideoPK+";
    QTest::newRow("teacher, PK running")
        << "TEACHER" << 2 << 0 << in << started << "pk running"
        << "MusterRoster+ Timer- RandomSelection- CompetitiveAnswer- RedPackets- | AnswerTool+ ClassroomExam- "
           "LittleBlackBoard- GroupRoom- GoodsWindow- | VideoPK+";
    QTest::newRow("teacher, PK result page")
        << "TEACHER" << 2 << 0 << in << started << "pk result"
        << "MusterRoster+ Timer- RandomSelection- CompetitiveAnswer- RedPackets- | AnswerTool+ ClassroomExam- "
           "LittleBlackBoard- GroupRoom- GoodsWindow- | VideoPK+";
    QTest::newRow("teacher, one student online") << "TEACHER" << 2 << 0 << in << started << "one student"
                                                 << "MusterRoster+ Timer+ RandomSelection- CompetitiveAnswer+ RedPackets+ | "
                                                    "AnswerTool+ ClassroomExam+ LittleBlackBoard+ GroupRoom+ GoodsWindow+ | VideoPK+";
    // Course mark 4 with grinding 5 brings StudyRoom in the last cell instead of VideoPK. The two
    // rows after this one show that a committed exam disables it and a closed one does not, just
    // as for VideoPK in the small lesson.
    QTest::newRow("teacher, self-study room lesson")
        << "TEACHER" << 4 << 5 << in << started << ""
        << "MusterRoster+ Timer+ RandomSelection+ CompetitiveAnswer+ RedPackets+ | AnswerTool+ ClassroomExam+ "
           "LittleBlackBoard+ GroupRoom+ GoodsWindow+ | StudyRoom+";
    QTest::newRow("teacher, self-study room, exam committed")
        << "TEACHER" << 4 << 5 << in << started << "exam committed"
        << "MusterRoster+ Timer+ RandomSelection+ CompetitiveAnswer+ RedPackets+ | AnswerTool+ ClassroomExam+ "
           "LittleBlackBoard+ GroupRoom+ GoodsWindow+ | StudyRoom-";
    QTest::newRow("teacher, self-study room, exam closed after a rejoin")
        << "TEACHER" << 4 << 5 << in << started << "exam closed"
        << "MusterRoster+ Timer+ RandomSelection+ CompetitiveAnswer+ RedPackets+ | AnswerTool+ ClassroomExam+ "
           "LittleBlackBoard+ GroupRoom+ GoodsWindow+ | StudyRoom+";
    // A tutor's bar has seven buttons, without RedPackets, ClassroomExam, GroupRoom and VideoPK,
    // so AnswerTool moves up into the first row. The progress decides whether they are enabled: in
    // the lesson just the roll call is, after the lesson all seven are.
    QTest::newRow("tutor in the lesson: not the holder")
        << "TUTOR" << 2 << 0 << in << started << ""
        << "MusterRoster+ Timer- RandomSelection- CompetitiveAnswer- AnswerTool- | LittleBlackBoard- GoodsWindow-";
    QTest::newRow("tutor after the lesson: the holder")
        << "TUTOR" << 2 << 0 << "AFTER_LESSON" << started << ""
        << "MusterRoster+ Timer+ RandomSelection+ CompetitiveAnswer+ AnswerTool+ | LittleBlackBoard+ GoodsWindow+";
    QTest::newRow("student: roll call only") << "STUDENT" << 2 << 0 << in << started << "" << "MusterRoster+";
    // Course mark 4 with grinding 4 gives a layout of its own that starts with MarkKeyPoint
    // instead of the roll call. Before the start all four buttons are disabled, as there is no
    // roll call here to stay usable.
    QTest::newRow("recording room") << "TEACHER" << 4 << 4 << in << started << ""
                                    << "MarkKeyPoint+ Timer+ AnswerTool+ LittleBlackBoard+";
    QTest::newRow("recording room, not started") << "TEACHER" << 4 << 4 << in << "LESSON_NOT_START" << ""
                                                 << "MarkKeyPoint- Timer- AnswerTool- LittleBlackBoard-";
}

void TestToolBar::buttons()
{
    QFETCH(QString, role);
    QFETCH(int, courseMark);
    QFETCH(int, grinding);
    QFETCH(QString, progress);
    QFETCH(QString, realm);
    QFETCH(QString, activity);
    // State first, bar second: the constructor picks the buttons from the lesson kind, and the
    // update then places and enables them.
    setLesson(role, courseMark, grinding, progress, realm);
    applyActivity(activity);
    CToolPanel bar(nullptr);
    bar.onUpdateBtStatus();
    QTEST(gridText(bar), "grid");
    QCOMPARE(gridMismatch(bar), QString());
    // The width depends on the lesson kind and not on the number of buttons: the student's bar
    // with its single button is also 304 wide, and just the recording room gets 292.
    QCOMPARE(bar.width(), courseMark == 4 && grinding == 4 ? 292 : 304);
    widgettest::saveShot(&bar, QStringLiteral("toolbar-%1").arg(QTest::currentDataTag()));
    for (int t = CToolPanel::MusterRoster; t <= CToolPanel::VideoPK; ++t) {
        // Null for a tool this layout did not create; such types are skipped.
        CTipsButton* button = bar.button(CToolPanel::ControlType(t));
        if (button)
            QCOMPARE(button->size(), QSize(52, 52));
    }
}

// Previously the tool bar cut every connection at its end, Qt's own clean-up on destroyed() too.
void TestToolBar::endKeepsQtsOwnConnections()
{
    auto* bar = new CToolPanel(nullptr);
    bool heard = false;
    // destroyed() is emitted by the QObject base destructor, after the tool bar's own destructor
    // has run. A destructor that disconnected everything would therefore silence this lambda and
    // leave heard false.
    connect(bar, &QObject::destroyed, this, [&heard] { heard = true; });
    delete bar;
    QVERIFY(heard);
}

// The tip explains one reason for being disabled, too few students. With one student listed it is
// set; once the lesson counts as not started, that is the reason instead and the tip has to go,
// even though the student count is still 1. The timer's tip stays empty throughout.
void TestToolBar::randomSelectionTip()
{
    core()->courseInfo.listedStudentCount = 1;
    CToolPanel bar(nullptr);
    bar.onUpdateBtStatus();
    CTipsButton* choose = bar.button(CToolPanel::RandomSelection);
    QVERIFY(choose->disabledFlag());
    QCOMPARE(choose->tipMessage(), QStringLiteral("Only possible when more than 2 people are online"));
    QCOMPARE(bar.button(CToolPanel::Timer)->tipMessage(), QString());

    core()->courseInfo.realmStage = QStringLiteral("LESSON_NOT_START");
    // Called on its own, without onUpdateBtStatus(), to show that this single update clears an old
    // tip itself.
    bar.updateRandomSelectionBtnStatus();
    QCOMPARE(choose->tipMessage(), QString());
}

void TestToolBar::goodsSwitchClosesTheGap()
{
    CToolPanel bar(nullptr);
    bar.onUpdateBtStatus();
    QVERIFY(gridText(bar).contains(QLatin1String("GoodsWindow+")));
    // Changing the switch alone does not touch the bar; the call in the next line is what makes it
    // look again. Ten buttons remain, so VideoPK moves from the third row into the last cell of
    // the second.
    core()->appConfig.goodSpuEnabled = false;
    bar.onQueryCommonGoodSpuPropertiesFinished();
    QCOMPARE(gridText(bar), QStringLiteral("MusterRoster+ Timer+ RandomSelection+ CompetitiveAnswer+ RedPackets+ | "
                                           "AnswerTool+ ClassroomExam+ LittleBlackBoard+ GroupRoom+ VideoPK+"));
    QVERIFY(!bar.isEntryVisible(CToolPanel::GoodsWindow));
    QCOMPARE(gridMismatch(bar), QString());
    // A full re-evaluation keeps it out while the switch stays off, and brings it back after.
    bar.onUpdateBtStatus();
    QVERIFY(!gridText(bar).contains(QLatin1String("GoodsWindow")));
    core()->appConfig.goodSpuEnabled = true;
    bar.onUpdateBtStatus();
    // The button returns to its old place in front of VideoPK and is not appended at the end,
    // which pushes VideoPK back to the third row.
    QVERIFY(gridText(bar).contains(QLatin1String("GroupRoom+ GoodsWindow+ | VideoPK+")));
}

void TestToolBar::recordingRoomMarker()
{
    setLesson(QStringLiteral("TEACHER"), 4, 4, QStringLiteral("IN_LESSON"), QStringLiteral("LESSON_STARTED"));
    CToolPanel bar(nullptr);
    // Checked before any update: the roll call was not created at all, rather than created and
    // hidden.
    QVERIFY(!bar.button(CToolPanel::MusterRoster));
    QSignalSpy marks(&bar, &CToolPanel::sigMarkKeyPoint);
    // While an answer round runs, no key point can be marked, though the other three tools stay
    // enabled. The full update that follows must not undo this, so the bar has to remember the
    // answer state; ending the round frees the button again.
    bar.updateAnswerMachineBtnStatus(YqGlobal::AnswerAnswering, true);
    bar.onUpdateBtStatus();
    QCOMPARE(gridText(bar), QStringLiteral("MarkKeyPoint- Timer+ AnswerTool+ LittleBlackBoard+"));
    bar.updateAnswerMachineBtnStatus(YqGlobal::AnswerEnded, true);
    bar.onUpdateBtStatus();
    QCOMPARE(gridText(bar), QStringLiteral("MarkKeyPoint+ Timer+ AnswerTool+ LittleBlackBoard+"));
    bar.button(CToolPanel::MarkKeyPoint)->click();
    QCOMPARE(marks.size(), 1);
    bar.updateMarkBtnStaus(false);
    QVERIFY(bar.button(CToolPanel::MarkKeyPoint)->disabledFlag());
    // Operations on tools the layout did not create do nothing.
    bar.updateClassroomExamBtnStatus(true);
    bar.updateGroupRoomBtnStatus(true);
    bar.updateRandomSelectionBtnStatus();
    // The calls above must neither crash on the missing buttons nor create them later.
    QVERIFY(!bar.button(CToolPanel::ClassroomExam));
}

// Checks the texts in both directions, since the off text has to come back after the on text. Two
// bars are needed because StudyRoom and VideoPK belong to different lesson kinds and do not share
// a layout.
void TestToolBar::statusTexts()
{
    setLesson(QStringLiteral("TEACHER"), 4, 5, QStringLiteral("IN_LESSON"), QStringLiteral("LESSON_STARTED"));
    CToolPanel bar(nullptr);
    struct Row {
        CToolPanel::ControlType type;
        std::function<void(bool)> set;
        QString on, off;
    };
    const QList<Row> rows{
        {CToolPanel::ClassroomExam, [&](bool b) { bar.updateClassroomExamBtnStatus(b); }, "In Exam", "Classroom Exam"},
        {CToolPanel::GroupRoom, [&](bool b) { bar.updateGroupRoomBtnStatus(b); }, "Connecting", "Group Room"},
        {CToolPanel::StudyRoom, [&](bool b) { bar.updateSelfStudyRoomBtnStatus(b); }, "SelfStudying", "Study Room"},
    };
    for (const Row& row : rows) {
        QLabel* text = bar.button(row.type)->textLabel();
        row.set(true);
        QCOMPARE(text->text(), row.on);
        // The label also carries a "state" property, "1" while the activity runs and "0"
        // otherwise; it has to change together with the text.
        QCOMPARE(text->property("state").toString(), QStringLiteral("1"));
        row.set(false);
        QCOMPARE(text->text(), row.off);
        QCOMPARE(text->property("state").toString(), QStringLiteral("0"));
    }
    // The new lesson applies to the bar created next; the first one keeps the buttons it was built
    // with.
    setLesson(QStringLiteral("TEACHER"), 2, 0, QStringLiteral("IN_LESSON"), QStringLiteral("LESSON_STARTED"));
    CToolPanel small(nullptr);
    small.updateVideoPKBtnStatus(true);
    QCOMPARE(small.button(CToolPanel::VideoPK)->textLabel()->text(), QStringLiteral("PK中"));
    small.updateVideoPKBtnStatus(false);
    QCOMPARE(small.button(CToolPanel::VideoPK)->textLabel()->text(), QStringLiteral("视频PK"));
}

// The test first brings the button to "Answer Data", so that text in a row means either that the
// state sets it (ended, restored) or that it was kept (no state, disabled). Two rows use state 2
// again to show what outranks it: a started exam gives "Answer Tool", and a disabling call leaves
// the old text.
void TestToolBar::answerMachineButton_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<bool>("enable");
    QTest::addColumn<bool>("examStarted");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("style");
    QTest::addColumn<bool>("disabled");
    QTest::newRow("no state keeps the text") << 0 << true << false << "Answer Data" << "0" << false;
    QTest::newRow("answering") << 2 << true << false << "Answering" << "1" << false;
    QTest::newRow("idle") << 1 << true << false << "Answer Tool" << "0" << false;
    QTest::newRow("ended") << 3 << true << false << "Answer Data" << "0" << false;
    QTest::newRow("restored") << 5 << true << false << "Answer Data" << "0" << false;
    QTest::newRow("exam started wins") << 2 << true << true << "Answer Tool" << "0" << false;
    QTest::newRow("disabled keeps the text") << 2 << false << false << "Answer Data" << "0" << true;
}

void TestToolBar::answerMachineButton()
{
    QFETCH(int, state);
    QFETCH(bool, enable);
    QFETCH(bool, examStarted);
    CToolPanel bar(nullptr);
    CTipsButton* answer = bar.button(CToolPanel::AnswerTool);
    // The known starting text; without it, the rows that keep the text would have nothing to keep.
    bar.updateAnswerMachineBtnStatus(YqGlobal::AnswerEnded, true);
    QCOMPARE(answer->textLabel()->text(), QStringLiteral("Answer Data"));
    // Set after the first update on purpose: a started exam overrides the text, so setting it
    // earlier would spoil the starting value checked above.
    if (examStarted)
        core()->examState.status = 1;
    bar.updateAnswerMachineBtnStatus(YqGlobal::AnswerState(state), enable);
    QTEST(answer->textLabel()->text(), "text");
    QTEST(answer->textLabel()->property("state").toString(), "style");
    QTEST(answer->disabledFlag(), "disabled");
    // The state is stored even where the text does not follow it: the disabled row keeps "Answer
    // Data" but still reports 2.
    QCOMPARE(bar.answerState(), state);
}

// A dot needs both its tip setting and an enabled button. The first bar covers StudyRoom, going
// from disabled to enabled to clicked; the second does the same for VideoPK, whose setting was
// switched on at the top and has not been used up by then.
void TestToolBar::redDots()
{
    setLesson(QStringLiteral("TEACHER"), 4, 5, QStringLiteral("IN_LESSON"), QStringLiteral("LESSON_STARTED"));
    core()->setShowSelfStudyTip(true);
    core()->setShowToolPKTip(true);
    core()->examState.status = 2; // study room disabled
    CToolPanel bar(nullptr);
    bar.onUpdateBtStatus();
    CTipsButton* study = bar.button(CToolPanel::StudyRoom);
    QVERIFY(study->disabledFlag());
    QVERIFY(study->dotLabel()->isHidden());
    // Dots only on enabled buttons; clicking clears the setting and the dot for good.
    core()->examState.status = -1;
    bar.onUpdateBtStatus();
    QVERIFY(!study->dotLabel()->isHidden());
    study->click();
    QVERIFY(study->dotLabel()->isHidden());
    QVERIFY(!core()->isShowSelfStudyTip());
    // A full update after the click must not bring the dot back, as it now finds the setting off.
    bar.onUpdateBtStatus();
    QVERIFY(study->dotLabel()->isHidden());
    // The buttons without a dot setting never get one.
    for (int t = CToolPanel::MusterRoster; t <= CToolPanel::GoodsWindow; ++t)
        if (CTipsButton* b = bar.button(CToolPanel::ControlType(t)))
            QVERIFY2(b->dotLabel()->isHidden(), qPrintable(typeName(t)));

    // VideoPK needs a small lesson, so a second bar is made after the switch.
    setLesson(QStringLiteral("TEACHER"), 2, 0, QStringLiteral("IN_LESSON"), QStringLiteral("LESSON_STARTED"));
    CToolPanel small(nullptr);
    small.onUpdateBtStatus();
    CTipsButton* pk = small.button(CToolPanel::VideoPK);
    QVERIFY(!pk->dotLabel()->isHidden());
    pk->click();
    QVERIFY(pk->dotLabel()->isHidden());
    QVERIFY(!core()->isShowToolPKTip());
    QVERIFY(CVideoPKManager::instance()->isPkModelSelectionShown());
    small.onUpdateBtStatus();
    QVERIFY(pk->dotLabel()->isHidden());
}

// The outcome follows from three inputs. Status 0 and 1 give the "in the examination" toast and 2
// the "not closed" one. For 3 and 4 the data view decides: open gives the "not closed" toast, shut
// gives the menu. With status -1 the id decides: -1 asks for a new setting, 12 does nothing. Where
// both toast and menu are empty, the test expects neither to appear.
void TestToolBar::examClicks_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("reopen");
    QTest::addColumn<int>("examId");
    QTest::addColumn<QString>("toast");
    QTest::addColumn<bool>("menu");
    const QString notClosed = QStringLiteral("The current exam is not closed, Please close it before starting a new exam.");
    const QString running = QStringLiteral("Currently in the examination");
    // The new-setting request itself is checked on the room server (palette_toolbarrequests_test).
    QTest::newRow("no exam yet: new setting") << -1 << false << -1 << "" << false;
    QTest::newRow("ready") << 0 << false << 12 << running << false;
    QTest::newRow("started") << 1 << false << 12 << running << false;
    QTest::newRow("committed") << 2 << false << 12 << notClosed << false;
    QTest::newRow("data view open") << 3 << true << 12 << notClosed << false;
    QTest::newRow("ended: menu") << 3 << false << 12 << "" << true;
    QTest::newRow("closed after a rejoin: menu") << 4 << false << 12 << "" << true;
    QTest::newRow("closed after a rejoin, data view open") << 4 << true << 12 << notClosed << false;
    QTest::newRow("none with an id: nothing") << -1 << false << 12 << "" << false;
}

// Clicks the exam button in the row's state and checks toast, menu and event. The event is
// expected once per click whatever the outcome, even when the click is refused or does nothing.
void TestToolBar::examClicks()
{
    QFETCH(int, status);
    QFETCH(bool, reopen);
    QFETCH(int, examId);
    QFETCH(QString, toast);
    QFETCH(bool, menu);
    core()->examState.status = status;
    core()->examState.onReOpen = reopen;
    core()->examState.examId = examId;
    // Switched on beforehand so that the later check proves the click cleared it; left at false,
    // that check would pass without the click doing anything.
    core()->setInSelfStudyRoomExam(true);
    CToolPanel bar(nullptr);
    bar.onUpdateBtStatus();
    CTipsButton* exam = bar.button(CToolPanel::ClassroomExam);
    // Moved away from the screen corner so that a menu placed above the button has room and its
    // position can be compared exactly.
    bar.move(200, 300);
    exam->click();
    QCOMPARE(toastsOn(m_window), toast.isEmpty() ? QStringList() : QStringList{toast});
    CClassroomExamManager* manager = CClassroomExamManager::instance();
    QCOMPARE(manager->isShowExamSettingMenu(), menu);
    if (menu) {
        // The menu stands on the button.
        const QRect button(exam->mapToGlobal(QPoint(0, 0)), exam->size());
        CExamSettingMenu* shown = manager->examSettingMenu();
        // The menu overlaps the button by 3 pixels: with the button's top at 400 and a menu 100
        // high, y is 303 and the menu ends at 403.
        QCOMPARE(shown->pos().y(), button.top() - shown->height() + 3);
        manager->closeExamSettingMenu();
    }
    QVERIFY(!core()->isInSelfStudyRoomExam());
    QCOMPARE(eventIds(), QStringList{QStringLiteral("exam_tool")});

    // Without a classroom window: no toast, the event all the same.
    core()->classroomWindow = nullptr;
    // The queue was emptied by the check above, so the single id expected next belongs to this
    // second click.
    exam->click();
    QCOMPARE(eventIds(), QStringList{QStringLiteral("exam_tool")});
}

// The managers do not need to know each other: the click handlers of the bar close the competing
// windows. The test opens a window through its manager, clicks the other tool and asks the first
// manager whether its window is gone.
void TestToolBar::exclusion()
{
    CToolPanel bar(nullptr);
    bar.onUpdateBtStatus();
    CVideoPKManager* pk = CVideoPKManager::instance();
    CClassroomExamManager* exam = CClassroomExamManager::instance();
    CGroupRoomManager* group = CGroupRoomManager::instance();

    // Opening the exam or the group room closes the PK chooser.
    pk->showPkModelSelection();
    // With status 2 the click ends in a toast, so no new exam setting is requested here, and the
    // PK chooser has to close even though the exam click itself is refused.
    core()->examState.status = 2;
    bar.button(CToolPanel::ClassroomExam)->click();
    QVERIFY(!pk->isPkModelSelectionShown());
    pk->showPkModelSelection();
    bar.button(CToolPanel::GroupRoom)->click();
    QVERIFY(!pk->isPkModelSelectionShown());

    // Opening the PK closes the exam window and the group-room creator.
    ExamSettingInfo setting;
    exam->showClassroomExam(&setting, QRect(), nullptr);
    group->showConnectCreatorWidget(nullptr, 4, {});
    // Back to no exam, since a committed one disables VideoPK and the click would not count.
    core()->examState.status = -1;
    bar.button(CToolPanel::VideoPK)->click();
    QVERIFY(!exam->isClassroomExamShown());
    QVERIFY(!group->isConnectCreatorShown());
    QVERIFY(pk->isPkModelSelectionShown());

    // Only while the own user holds the class.
    exam->showClassroomExam(&setting, QRect(), nullptr);
    core()->courseInfo.progress = QStringLiteral("PRE_LESSON");
    // Calls the slot by name instead of clicking, so the handler's own check is tested whatever
    // the button's state. The exam window still being open shows that the handler stopped before
    // closing anything.
    QMetaObject::invokeMethod(&bar, "onBtPKClicked");
    QVERIFY(exam->isClassroomExamShown());
    // Closed by hand because init() closes the exam's setting menu but not this window.
    exam->closeClassroomExam();
}

// The outcome column is "setting", "menu", "toast:" with its text, or empty for no reaction. An
// open page gives a toast, worded by whether the room still runs. With the page closed, a running
// room gives nothing, and a closed room gives the task setting if it was plain self study,
// otherwise the menu.
void TestToolBar::studyRoomClicks_data()
{
    QTest::addColumn<int>("roomId");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("uiStatus");
    QTest::addColumn<bool>("selfStudyPart");
    QTest::addColumn<bool>("examPart");
    QTest::addColumn<QString>("outcome");
    QTest::newRow("no room: task setting") << -1 << "" << "" << false << false << "setting";
    QTest::newRow("closed plain self study: task setting") << 5 << "CLOSE" << "UI_END" << true << false << "setting";
    QTest::newRow("closed with an exam: menu") << 5 << "CLOSE" << "UI_END" << true << true << "menu";
    QTest::newRow("closed without a self-study part: menu") << 5 << "CLOSE" << "UI_END" << false << false << "menu";
    QTest::newRow("closed, page open") << 5 << "CLOSE" << "UI_OPEN" << true << false
                                       << "toast:The current self study is not closed, Please close it before starting another.";
    QTest::newRow("running, page open") << 5 << "START" << "UI_OPEN" << true << false << "toast:Currently in self study room";
    QTest::newRow("running, page closed: nothing") << 5 << "START" << "UI_END" << true << false << "";
}

void TestToolBar::studyRoomClicks()
{
    QFETCH(int, roomId);
    QFETCH(QString, status);
    QFETCH(QString, uiStatus);
    QFETCH(bool, selfStudyPart);
    QFETCH(bool, examPart);
    QFETCH(QString, outcome);
    setLesson(QStringLiteral("TEACHER"), 4, 5, QStringLiteral("IN_LESSON"), QStringLiteral("LESSON_STARTED"));
    CStudyRoomManager* study = CStudyRoomManager::instance();
    // A running room has to be started through the manager first; the room info set below then
    // supplies the status values of the row.
    if (status == QLatin1String("START")) {
        StartStudyRoomAck ack;
        ack.studyRoomId = roomId;
        study->startSelfStudyRoom(&ack);
        // Being in self study disables most tools, as the "in self study" row of buttons_data()
        // shows; the flag is put back so that the click can reach its handler.
        core()->setInSelfStudyRoom(false);
    }
    CurrentStudyRoomInfo room;
    room.id = roomId;
    room.status = status;
    room.uiStatus = uiStatus;
    room.selfStudy.exist = selfStudyPart;
    room.studyRoomExam.exist = examPart;
    study->setCurrentStudyRoomInfo(room);
    CToolPanel bar(nullptr);
    bar.onUpdateBtStatus();
    bar.button(CToolPanel::StudyRoom)->click();
    // Reduces what happened to one word in the notation of the table. A toast replaces the other
    // results, and several toasts are joined by ";", so an extra one makes the comparison fail.
    QString got;
    if (study->isStudyTaskSettingShown())
        got = QStringLiteral("setting");
    else if (!study->studyMenuAnchor().isNull())
        got = QStringLiteral("menu");
    const QStringList toasts = toastsOn(m_window);
    if (!toasts.isEmpty())
        got = QStringLiteral("toast:") + toasts.join(QLatin1Char(';'));
    QCOMPARE(got, outcome);
    // One event per click, also in the row where nothing visible happens.
    QCOMPARE(eventIds(), QStringList{QStringLiteral("zbj_gjl_zxms")});
    study->clear();
}

void TestToolBar::otherClicks()
{
    CToolPanel bar(nullptr);
    bar.onUpdateBtStatus();
    QSignalSpy timer(&bar, &CToolPanel::sigUserTimer);
    QSignalSpy compete(&bar, &CToolPanel::sigShowCompetitiveAnswer);
    QSignalSpy answer(&bar, &CToolPanel::sigShowFromAnswer);
    bar.button(CToolPanel::Timer)->click();
    bar.button(CToolPanel::CompetitiveAnswer)->click();
    bar.button(CToolPanel::AnswerTool)->click();
    QCOMPARE(timer.size(), 1);
    QCOMPARE(compete.size(), 1);
    QCOMPARE(answer.size(), 1);
    bar.button(CToolPanel::MusterRoster)->click();
    bar.button(CToolPanel::LittleBlackBoard)->click();
    // Five clicks but three ids, in click order: the other two clicks must not record anything.
    QCOMPARE(eventIds(), (QStringList{"wx_ls_jsq", "hmc", "room_tool_blackboard"}));

    // The red-packets dialog is made once and reused while it lives.
    bar.button(CToolPanel::RedPackets)->click();
    // A QPointer turns null when the dialog is destroyed, which lets the test below tell a real
    // deletion from a dialog that is merely hidden.
    QPointer<CRedPacketsDialog> dialog = bar.redPacketsDialog();
    QVERIFY(dialog);
    QCOMPARE(dialog->parentWidget(), m_window); // a tool window of the classroom, no mask
    widgettest::saveShot(dialog, QStringLiteral("red-packets-dialog"));
    bar.button(CToolPanel::RedPackets)->click();
    QCOMPARE(bar.redPacketsDialog(), dialog.data());
    bar.forceCloseRedPacketDlg();
    // The wait keeps the event loop running for up to 10 seconds, as the dialog need not be gone
    // when the call returns. After that the bar must not hand out the old pointer either.
    QTRY_VERIFY_WITH_TIMEOUT(!dialog, 10000);
    QVERIFY(!bar.redPacketsDialog());
    // Neither the two clicks nor the forced closing recorded an event.
    QVERIFY(eventIds().isEmpty());

    // Goods chosen: the setting panel just above the button (the shop window's path, with no
    // goods, is the goods test's).
    CTipsButton* goods = bar.button(CToolPanel::GoodsWindow);
    goods->click();
    QWidget* spuSetting = CSpuManager::instance()->spuSettingWidget();
    QVERIFY(spuSetting);
    // Same 3 pixel overlap as the exam menu: for a panel 200 high, its row 197 lies level with the
    // top of the button.
    QCOMPARE(spuSetting->mapToGlobal(QPoint(0, spuSetting->height() - 3)).y(), goods->mapToGlobal(QPoint(0, 0)).y());
    CSpuManager::instance()->closeSpuSettingWidget();

    // The answer tool asks only when the class holder is ready.
    core()->courseInfo.realmStage = QStringLiteral("LESSON_NOT_START");
    // Emits the signal directly, which works even on a disabled button and so reaches the
    // handler's own check. The count staying at 1 is the earlier click.
    QMetaObject::invokeMethod(bar.button(CToolPanel::AnswerTool), "clicked", Q_ARG(bool, false));
    QCOMPARE(answer.size(), 1);
}

// 3 roles, 4 lesson kinds and 13 activities make 156 bars. Instead of expected texts it checks
// rules that hold for any layout, so it also covers mixes that buttons_data() does not list, such
// as a student in a recording room.
void TestToolBar::anyMixOfSwitches()
{
    // Every combination of roles, lesson kinds and activity switches: the grid holds exactly the
    // shown buttons, in rows of at most five, in key order.
    const QStringList roles{"TEACHER", "TUTOR", "STUDENT"};
    // Course mark and grinding: small lesson, big lesson, recording room, self-study room.
    const QList<QPair<int, int>> kinds{{2, 0}, {1, 0}, {4, 4}, {4, 5}};
    const QStringList activities{"", "exam started", "exam committed", "exam closed", "group room", "self study",
                                 "pk ready", "pk running", "one student", "goods off", "no blackboard", "no pk switch",
                                 "group room, pk running, exam started, goods off"};
    for (const QString& role : roles) {
        for (const auto& kind : kinds) {
            for (const QString& activity : activities) {
                // QtTest calls init() once for the whole function, so each round resets by hand;
                // otherwise a switch such as "goods off" would carry over into the following
                // combinations.
                init();
                setLesson(role, kind.first, kind.second, QStringLiteral("IN_LESSON"), QStringLiteral("LESSON_STARTED"));
                applyActivity(activity);
                CToolPanel bar(nullptr);
                bar.onUpdateBtStatus();
                // Names the combination in the failure message, as there is no data row to tell
                // which one failed.
                const QString where = QStringLiteral("%1 %2/%3 %4").arg(role).arg(kind.first).arg(kind.second).arg(activity);
                QVERIFY2(gridMismatch(bar).isEmpty(), qPrintable(where));
                int previous = -1;
                for (int i = 0; i < bar.grid()->count(); ++i) {
                    int row, column, rs, cs;
                    bar.grid()->getItemPosition(i, &row, &column, &rs, &cs);
                    // Item i must sit at row i / 5, column i % 5, which rules out gaps: item 7
                    // belongs in row 1, column 2.
                    QVERIFY2(column < 5 && row * 5 + column == i, qPrintable(where));
                    int type = -1;
                    for (int t = 0; t <= CToolPanel::VideoPK; ++t)
                        if (bar.button(CToolPanel::ControlType(t)) == bar.grid()->itemAt(i)->widget())
                            type = t;
                    // Strictly rising types prove the key order and exclude duplicates. A widget
                    // that matches no button keeps type -1, which is not greater than the starting
                    // value -1, so it fails here too.
                    QVERIFY2(type > previous, qPrintable(where));
                    previous = type;
                }
            }
        }
    }
}

QTEST_MAIN(TestToolBar)
#include "tst_toolbar.moc"
