// Every tool of the classroom tool bar, pressed with the mouse in the tool bar that the palette of
// a teacher's classroom window opens (the window in the scripted room server's room): the tool bar
// closes as its tool opens, so that nothing it opens lies under it. The goods panel opens above the
// goods button, its bottom edge 3 pixels over the button's top. Previously the tool bar stayed open
// over every window its tools opened, and over most of the goods panel.
#include "CCompetitiveAnswerManager.h"
#include "CDovivavMainWindow.h"
#include "CMusterRosterManager.h"
#include "CImageButton.h"
#include "CPaletteWidget.h"
#include "CRedPacketsDialog.h"
#include "CSocketControl.h"
#include "CSpuManager.h"
#include "CSpuShopWindowWidget.h"
#include "CStudyRoomManager.h"
#include "CTimerManager.h"
#include "CTipsButton.h"
#include "CToolPanel.h"
#include "CVideoPKManager.h"
#include "CYqYavCore.h"
#include "ClassroomRoomFixture.h"
#include "ClassroomRoomScript.h"
#include "ClassroomTestSupport.h"
#include "FormQuestionSetting.h"
#include "WebEngineTestSupport.h"

#include <QApplication>
#include <QtTest>

#include <functional>

// Named ahead of its definition because Tool::opened takes a pointer to this class, while the
// class itself uses Tool in makeWindow.
class CDovivavMainWindowTest;

namespace {

// Looks for a Window among the application's top-level widgets, either as the widget itself or
// anywhere below it, since findChild searches the whole tree. Visibility is asked of the top-level
// widget only: a child found in a visible one counts without being asked itself.
template <class Window>
bool windowShown()
{
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible() && (qobject_cast<Window*>(top) || top->findChild<Window*>()))
            return true;
    return false;
}

} // namespace

// One tool: the lesson it needs, and how its opening shows.
struct Tool {
    int type = 0;
    int courseMark = 0;       // 2 a small lesson (video PK), 4 with scenario 5 a self-study room
    bool goodsChosen = false; // the goods list holds goods: the goods button opens its panel
    // Polled until it returns true, so it must only look and never change anything. It gets the
    // test object so that a row can ask requested() about the server's reports.
    std::function<bool(CDovivavMainWindowTest*)> opened;
};
// addColumn and QFETCH carry a Tool through the meta-type system, which needs this declaration.
Q_DECLARE_METATYPE(Tool)

class CDovivavMainWindowTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void cleanupTestCase();

    void toolBarClosesAsItsToolOpens_data();
    void toolBarClosesAsItsToolOpens();

public:
    // The room got a request of that name since the tool was pressed.
    bool requested(const QString& name)
    {
        return !classroomtest::roomRequestsSince(m_room.server, m_mark, name).isEmpty();
    }

private:
    void makeWindow(const Tool& tool);

    // Started once for the whole run and shared by the rows; cleanup re-enters the room between
    // them.
    classroomtest::RoomFixture m_room;
    // The pointer turns null when the window is destroyed, so the delete in cleanup does no harm
    // if a row ended before it made a window.
    QPointer<CDovivavMainWindow> m_window;
    // Number of server reports just before the tool was pressed. Requests reported earlier, while
    // the window was opening, thus don't count as the tool's.
    size_t m_mark = 0;
};

// Runs once before the rows. The fixture's calls answer with an error text, so an empty string
// means success, and a failure here keeps the rows from running.
void CDovivavMainWindowTest::initTestCase()
{
    const QString failed = m_room.start(this);
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
    classroomtest::signInAs(QStringLiteral("TEACHER"));
    const QString notEntered = m_room.enterRoomForTheTestsLesson();
    QVERIFY2(notEntered.isEmpty(), qPrintable(notEntered));
}

// Runs after each row, also after a failed one. It therefore closes whatever any of the tools may
// have opened, without asking which row has just ended.
void CDovivavMainWindowTest::cleanup()
{
    CMusterRosterManager::instance()->closeMusterRoster();
    CTimerManager::instance()->timerClose();
    CCompetitiveAnswerManager::instance()->closeCompetitiveAnswer();
    CStudyRoomManager::instance()->closeStudyTaskSetting();
    CVideoPKManager::instance()->closePkModelSelection();
    CSpuManager* spu = CSpuManager::instance();
    spu->closeSpuSettingWidget();
    spu->closeShopwindowWebView();
    spu->updateSpuList(QStringList());
    // Sweeps up visible windows that the managers above didn't close. The classroom window is left
    // out because it is deleted right below.
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top != m_window.data() && top->isVisible())
            top->close();
    delete m_window.data();
    // Objects released with deleteLater would otherwise wait for an event loop to take them.
    // Flushing them here destroys them before the next row makes its window.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    CYqYavCore* core = CYqYavCore::instance();
    // The lesson kind goes back to the ordinary one before the room is entered again, so a video
    // PK or study room row leaves nothing to the next.
    core->courseInfo.courseMark = 0;
    core->courseInfo.grindingScenario = 0;
    QVERIFY(classroomtest::reenterRoom());
}

void CDovivavMainWindowTest::cleanupTestCase()
{
    // The client's socket control quits before the server it talks to is stopped.
    CSocketControl::instance()->quit(11);
    m_room.server.stop();
}

// Puts the shared core into the state of a started lesson, then makes and shows the window. The
// rows differ only in the lesson mark, the scenario that follows from it and the goods list; the
// other settings are the same for all.
void CDovivavMainWindowTest::makeWindow(const Tool& tool)
{
    CYqYavCore* core = CYqYavCore::instance();
    classroomtest::signInAs(QStringLiteral("TEACHER"));
    core->courseInfo.progress = QStringLiteral("IN_LESSON");
    core->courseInfo.realmStage = QStringLiteral("LESSON_STARTED");
    core->courseInfo.listedStudentCount = 3;
    core->courseInfo.courseMark = tool.courseMark;
    // The scenario follows from the mark: the study room row has mark 4 and gets 5, while the
    // video PK row has mark 2 and gets 0, as do the rows with mark 0.
    core->courseInfo.grindingScenario = tool.courseMark == 4 ? 5 : 0;
    core->appConfig.serverAppConfig.openBlackBoard = true;
    core->appConfig.serverAppConfig.openVideoPK = true;
    core->appConfig.goodSpuEnabled = true;
    // One entry is enough to make the list count as chosen goods. The list is set in both cases,
    // so a row never depends on what an earlier one left.
    CSpuManager::instance()->updateSpuList(tool.goodsChosen ? QStringList{QStringLiteral("7")} : QStringList());
    m_window = new CDovivavMainWindow();
    m_window->m_networkOnline = true;
    m_window->show();
    // The rows press real widgets with the mouse, so the window has to be on the screen and active
    // before a row goes on.
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window));
    m_window->showCoveredMsgWidget(CCoveredMsgWidget::Hide, QString());
}

void CDovivavMainWindowTest::toolBarClosesAsItsToolOpens_data()
{
    QTest::addColumn<Tool>("tool");
    using T = CToolPanel;
    // Makes the check for tools whose opening shows as a request to the room server and not as a
    // window. The lambda keeps only the pointer, which stays valid after this function returns
    // because the names passed are string literals.
    const auto request = [](const char* name) {
        return [name](CDovivavMainWindowTest* t) { return t->requested(QLatin1String(name)); };
    };
    QTest::newRow("roll call") << Tool{T::MusterRoster, 0, false, [](CDovivavMainWindowTest*) {
        return CMusterRosterManager::instance()->isMusterRosterShown();
    }};
    QTest::newRow("timer") << Tool{T::Timer, 0, false, [](CDovivavMainWindowTest*) { return CTimerManager::instance()->isTimerShown(); }};
    QTest::newRow("random selection") << Tool{T::RandomSelection, 0, false, request("selector_begin")};
    // The panel may not exist yet while the check is being polled, hence the null test before
    // isVisible.
    QTest::newRow("competitive answer") << Tool{T::CompetitiveAnswer, 0, false, [](CDovivavMainWindowTest*) {
        QWidget* panel = CCompetitiveAnswerManager::instance()->panel();
        return panel && panel->isVisible();
    }};
    QTest::newRow("red packets") << Tool{T::RedPackets, 0, false, [](CDovivavMainWindowTest*) { return windowShown<CRedPacketsDialog>(); }};
    QTest::newRow("answer tool") << Tool{T::AnswerTool, 0, false, [](CDovivavMainWindowTest*) { return windowShown<FormQuestionSetting>(); }};
    QTest::newRow("classroom exam") << Tool{T::ClassroomExam, 0, false, request("doorexam_list")};
    QTest::newRow("little blackboard") << Tool{T::LittleBlackBoard, 0, false, request("open_flexible_blackboard")};
    // The same button serves this row and the next. With an empty goods list the shop window must
    // open, with goods in the list the setting panel.
    QTest::newRow("goods window, no goods chosen") << Tool{T::GoodsWindow, 0, false, [](CDovivavMainWindowTest*) {
        QWidget* shop = CSpuManager::instance()->shopWindowWidget();
        return shop && shop->isVisible();
    }};
    QTest::newRow("goods window, goods chosen") << Tool{T::GoodsWindow, 0, true, [](CDovivavMainWindowTest*) {
        QWidget* panel = CSpuManager::instance()->spuSettingWidget();
        return panel && panel->isVisible();
    }};
    QTest::newRow("group room") << Tool{T::GroupRoom, 0, false, request("drill_room_state")};
    QTest::newRow("video PK") << Tool{T::VideoPK, 2, false, [](CDovivavMainWindowTest*) {
        return CVideoPKManager::instance()->isPkModelSelectionShown();
    }};
    QTest::newRow("study room") << Tool{T::StudyRoom, 4, false, [](CDovivavMainWindowTest*) {
        return CStudyRoomManager::instance()->isStudyTaskSettingShown();
    }};
}

void CDovivavMainWindowTest::toolBarClosesAsItsToolOpens()
{
    QFETCH(Tool, tool);
    makeWindow(tool);
    CPaletteWidget* palette = m_window->m_paletteWidget;
    QVERIFY(palette);
    CToolPanel* bar = palette->toolPanel();
    QVERIFY(bar);
    // The tool bar button opens it.
    QTest::mouseClick(palette->toolbarButton(), Qt::LeftButton);
    QTRY_VERIFY(bar->isVisible());
    // Called directly so that the button's visibility and enabled state are brought up to date
    // before they are checked.
    bar->onUpdateBtStatus();
    CTipsButton* button = bar->button(CToolPanel::ControlType(tool.type));
    QVERIFY(button);
    QTRY_VERIFY(button->isVisible());
    QVERIFY2(!button->disabledFlag(), "the tool is enabled for the class holder of a started class");
    QVERIFY(QTest::qWaitForWindowExposed(bar));
    // Taken before the press, while the bar is still open: the placement check at the end needs
    // the button's place on the screen, and by then the bar is closed.
    const QRect buttonRect(button->mapToGlobal(QPoint(0, 0)), button->size());

    m_mark = m_room.server.reports().size();
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
    // Only the opening is waited for. The bar is then checked without waiting, so it must already
    // be hidden by the time the tool shows.
    QTRY_VERIFY2(tool.opened(this), "the tool opened");
    QVERIFY2(!bar->isVisible(), "the tool bar closed as its tool opened");
    // The pause is for runs that ask for screenshots; other runs don't spend the time.
    if (!qEnvironmentVariableIsEmpty("YQ_CLASSROOM_SHOTS"))
        QTest::qWait(300);
    classroomtest::shootScreen(m_window, qPrintable(QStringLiteral("toolbar-%1").arg(QString::fromLatin1(QTest::currentDataTag()))));

    if (tool.type == CToolPanel::GoodsWindow && tool.goodsChosen) {
        // Above the button, centred on it (the parent's right edge is far).
        QWidget* panel = CSpuManager::instance()->spuSettingWidget();
        const QRect placed(panel->mapToGlobal(QPoint(0, 0)), panel->size());
        // QRect::bottom() is the last row inside the rectangle, so top - 1 would be a panel that
        // just touches the button. With the button's top at 500 the panel must end at row 502,
        // sharing rows 500 to 502 with the button.
        QCOMPARE(placed.bottom(), buttonRect.top() - 1 + 3);
        // Half of the extra width goes to each side. A panel 300 wide over a button 60 wide at 400
        // starts at 400 - 120 = 280, and both have their middle at 430.
        QCOMPARE(placed.left(), buttonRect.left() - (panel->width() - buttonRect.width()) / 2);
    }
}

YQ_WEBENGINE_TEST_MAIN(CDovivavMainWindowTest)
#include "tst_toolbar.moc"
