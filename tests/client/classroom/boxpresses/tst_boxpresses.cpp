// The buttons that open a box, pressed twice within 50 ms in the program's own windows (the
// classroom window and the lobby window as the program makes them, with what main() installs)
// against the scripted socket.io 2.5.1 room server, then once more while the box is open: one
// box, one request from its opening, and the third press brings that same box forward.
// Previously a double press opened two boxes (each with its own cover), the roll call was built
// again on every press with a request each time, and an open box stayed behind on a press.
#include "CAnswerMachineManager.h"
#include "CChatWidget.h"
#include "CDovivavMainWindow.h"
#include "CHandsupToolWidget.h"
#include "CMusterRosterManager.h"
#include "CPaletteWidget.h"
#include "CPrepareClassMsgBox.h"
#include "CRedPacketsDialog.h"
#include "CSettingWidget.h"
#include "CSocketControl.h"
#include "CSpecifyStyleButton.h"
#include "CSpecificRedPackets.h"
#include "CTimerManager.h"
#include "CTipsButton.h"
#include "CToolPanel.h"
#include "CTutorInLessonToolPanel.h"
#include "CYavWindow.h"
#include "CYqMessageBox.h"
#include "CYqYavCore.h"
#include "ClassroomProgramHooks.h"
#include "ClassroomRoomFixture.h"
#include "ClassroomTestSupport.h"
#include "FormAnswerResult.h"
#include "FormHandsUpList.h"
#include "FormHelpCenter.h"
#include "FormMusterRoster.h"
#include "Uifeatures.h"
#include "WebEngineTestSupport.h"
#include "YavClientHooks.h"

#include <QApplication>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QtTest>

#include <functional>
#include <memory>

class CDovivavMainWindowTest;
// Sets the row up (false: it could not); one press; the row's boxes open now.
using Step = std::function<bool(CDovivavMainWindowTest*)>;
using Press = std::function<void(CDovivavMainWindowTest*)>;
using Boxes = std::function<QList<QWidget*>(CDovivavMainWindowTest*)>;
// QTest keeps table cells as QVariants, and a std::function can be stored there only once its type
// is declared. The declarations have to stand outside any namespace.
Q_DECLARE_METATYPE(Step)
Q_DECLARE_METATYPE(Press)
Q_DECLARE_METATYPE(Boxes)

namespace {

// The lobby rows and the chat row both send their page messages under this name.
const QString kToQt = QStringLiteral("sendMessageToQt");
const QString kQuitText = QStringLiteral("确定要退出Halbrook Yavel吗？");

// The visible widgets of type T anywhere in the program.
template <class T>
QList<QWidget*> openOf()
{
    // Goes through all widgets, not just the top-level ones, because some boxes are panels inside
    // a window. Hidden widgets are skipped, so a box that is kept for reuse after closing does not
    // count as open.
    QList<QWidget*> open;
    for (QWidget* widget : QApplication::allWidgets())
        if (qobject_cast<T*>(widget) && widget->isVisible())
            open << widget;
    return open;
}

// The visible question boxes that say @p text.
QList<QWidget*> boxesSaying(const QString& text)
{
    // openOf() has already filtered by type, so the static_cast holds. The text must match
    // exactly, which keeps other question boxes out of a row's count.
    QList<QWidget*> open;
    for (QWidget* widget : openOf<CYqMessageBox>())
        if (static_cast<CYqMessageBox*>(widget)->msgLine()->text() == text)
            open << widget;
    return open;
}

// Nothing else is over the middle of @p box.
bool onTop(const QWidget* box)
{
    // Looks at one point, the centre of the box in screen coordinates. The widget found there is
    // often a label or button inside the box, so descendants count as well. Where none of the
    // program's widgets is found, the answer is false.
    QWidget* there = QApplication::widgetAt(box->mapToGlobal(box->rect().center()));
    return there && (there == box || box->isAncestorOf(there));
}

QString json(const QJsonObject& object)
{
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

} // namespace

// One test function runs over a table whose cells are functions: a row brings its own set-up,
// press and way of finding its boxes. A row makes either a classroom window or a lobby window, and
// cleanup() destroys it again, while the room server and its web pages serve the whole run.
class CDovivavMainWindowTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void pressOpensOneBox_data();
    void pressOpensOneBox();

public:
    CDovivavMainWindow* window() const { return m_window; }
    CYavWindow* lobby() const { return m_lobby; }
    // The window the row is about: the lobby if there is one, otherwise the classroom window. The
    // cast gives both branches of the conditional the same type.
    QWidget* front() const { return m_lobby ? static_cast<QWidget*>(m_lobby) : m_window.data(); }
    bool makeWindow(const QString& role);
    bool makeLobby();
    // The tool bar's tool of that type, its bar open.
    CTipsButton* tool(CToolPanel::ControlType type);
    // Counts the requests of those names that the server has reported since m_mark.
    int requests(const QStringList& names);
    // The lobby page's message, as its bridge hands it to the window.
    void pageSays(const QString& action, const QString& data)
    {
        // Emitting the web view's own signal sends the message through the window's normal
        // handling without needing a page to run the script.
        emit m_lobby->webView()->sigReceivedWebViewMessage(kToQt, action, data);
    }

private:
    classroomtest::RoomFixture m_room;
    // Guarded pointers, because a window can be destroyed by the program itself during a row. They
    // then read null, and the deletes in cleanup() do nothing.
    QPointer<CDovivavMainWindow> m_window;
    QPointer<CYavWindow> m_lobby;
    // Index into the server's reports at which the current row starts counting. Reports before it
    // belong to the set-up or to earlier rows.
    size_t m_mark = 0;
};

void CDovivavMainWindowTest::initTestCase()
{
    // The fixture's steps return an error text, and an empty one means success. The text becomes
    // the failure message.
    const QString failed = m_room.start(this);
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
    classroomtest::installWhatMainInstalls();
    CYavWindow::setNetworkDetection(&m_room.detection);
    // Room enough on the recording volume: the prepare button opens its box, not the disk warning.
    CDovivavMainWindow::setRecordVolumeProbe([](const QString&) {
        CDovivavMainWindow::RecordVolume volume;
        volume.valid = true;
        // The conversion to qint64 comes before the shift, since 100 << 30 (107374182400 bytes,
        // 100 GiB) does not fit in a 32-bit int.
        volume.bytesAvailable = qint64(100) << 30;
        volume.name = QStringLiteral("/");
        return volume;
    });
    // Points the sign-in and home pages at the fixture's own HTTP server, so the lobby has local
    // pages to load. Set before any row creates a lobby window.
    NetworkUrl& urls = CYqYavCore::instance()->appConfig.networkUrl;
    urls.login_url = m_room.http.url(QStringLiteral("/login.html"));
    urls.home_url = m_room.http.url(QStringLiteral("/home.html"));
    const QString notEntered = m_room.enterRoomForTheTestsLesson();
    QVERIFY2(notEntered.isEmpty(), qPrintable(notEntered));
}

void CDovivavMainWindowTest::cleanupTestCase()
{
    // Replaces the probe installed in initTestCase() with an empty one. The socket control then
    // quits before the server it talks to is stopped.
    CDovivavMainWindow::setRecordVolumeProbe(CDovivavMainWindow::RecordVolumeProbe());
    CSocketControl::instance()->quit(11);
    m_room.server.stop();
}

void CDovivavMainWindowTest::cleanup()
{
    // Closes whatever the row left open, the two main windows excepted. Cleanup also runs after a
    // failed row, so boxes of a half-finished check are covered too.
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible() && top != m_window.data() && top != m_lobby.data())
            top->close();
    ServerAppConfig& server = CYqYavCore::instance()->appConfig.serverAppConfig;
    // Undoes the setting of the lobby row that offers the device check, which would otherwise
    // carry over into the rows after it.
    server.useNewDeviceDetection = false;
    // These panels belong to singletons that outlive the windows, so deleting the window is not
    // relied on to remove them. They are closed while the window still exists.
    CMusterRosterManager::instance()->closeMusterRoster();
    CTimerManager::instance()->timerClose();
    CAnswerMachineManager::instance()->clearAnswerResult();
    Uifeatures::instance()->closeDeviceDetectDlg();
    // A row makes one of the two windows, so the other pointer is null here, and deleting null
    // does nothing.
    delete m_window.data();
    delete m_lobby.data();
    // Destroys at once the objects that were scheduled with deleteLater(). Without it they could
    // still be around when the next row checks that none of its boxes is open.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The next row expects to start in the room again, whatever this one did to the connection.
    QVERIFY(classroomtest::reenterRoom());
}

bool CDovivavMainWindowTest::makeWindow(const QString& role)
{
    // The role and the lesson's state go into the shared core first, so that the window finds them
    // there when it is created. False means that no window of the expected type was made, or that
    // it never became active.
    CYqYavCore* core = CYqYavCore::instance();
    classroomtest::signInAs(role);
    core->courseInfo.progress = QStringLiteral("IN_LESSON");
    core->courseInfo.realmStage = QStringLiteral("LESSON_STARTED");
    core->courseInfo.listedStudentCount = 3;
    // As the controller does on entering a lesson.
    m_window = qobject_cast<CDovivavMainWindow*>(YavClientHooks::instance().createClassroomWindow());
    if (!m_window)
        return false;
    // Marks the network as online by hand instead of waiting for a detection result.
    m_window->m_networkOnline = true;
    // A fixed place and size keep the boxes and the screenshots comparable between rows.
    m_window->move(0, 0);
    m_window->resize(1366, 768);
    m_window->show();
    m_window->activateWindow();
    // The test later checks activation and stacking, so a window that never becomes active would
    // make those checks meaningless.
    if (!QTest::qWaitForWindowActive(m_window))
        return false;
    // In the room: the entry's cover is gone.
    m_window->showCoveredMsgWidget(CCoveredMsgWidget::Hide, QString());
    return true;
}

bool CDovivavMainWindowTest::makeLobby()
{
    // Creates the lobby through the program's hook, then plays the sign-in page's success message
    // to it. It is ready once it has left the sign-in page, for which it gets up to 20 seconds.
    classroomtest::signInAs(QStringLiteral("TEACHER"));
    m_lobby = qobject_cast<CYavWindow*>(YavClientHooks::instance().createLobbyWindow());
    if (!m_lobby)
        return false;
    m_lobby->show();
    m_lobby->activateWindow();
    if (!QTest::qWaitForWindowActive(m_lobby))
        return false;
    // Signed in, the window moves on to the lobby page.
    const QJsonObject user{{QStringLiteral("uid"), QStringLiteral("u-teacher")},
                           {QStringLiteral("nickname"), QStringLiteral("王")},
                           {QStringLiteral("userType"), QStringLiteral("TEACHER")}};
    pageSays(QStringLiteral("loginSuccess"),
             json({{QStringLiteral("accessToken"), QStringLiteral("tok")}, {QStringLiteral("data"), user}}));
    // The pointer is tested on every poll, because the window could disappear while the event loop
    // runs.
    return QTest::qWaitFor([this] { return m_lobby && !m_lobby->onSignInPage(); }, 20000);
}

CTipsButton* CDovivavMainWindowTest::tool(CToolPanel::ControlType type)
{
    // Walks from the window to its palette and tool bar, and gives null if any link is missing.
    // The caller's check then reports the failure.
    CPaletteWidget* palette = m_window ? m_window->m_paletteWidget : nullptr;
    CToolPanel* bar = palette ? palette->toolPanel() : nullptr;
    if (!bar)
        return nullptr;
    // The tool bar is opened just when it is closed. As the button is looked up anew for each
    // press, a bar that closed after one press is open again for the next.
    if (!bar->isVisible())
        palette->showToolPanel();
    // Refreshes the buttons' state before waiting for the wanted one to be visible and enabled. A
    // press on a disabled button would do nothing and look like a missing box.
    bar->onUpdateBtStatus();
    CTipsButton* button = bar->button(type);
    if (!button || !QTest::qWaitFor([button] { return button->isVisible() && button->isEnabled(); }, 5000))
        return nullptr;
    return button;
}

int CDovivavMainWindowTest::requests(const QStringList& names)
{
    // Starts at m_mark, so with 40 reports and a mark of 38 just the reports at index 38 and 39
    // are looked at. Each comparison adds 1 when both the event and the name match, and 0
    // otherwise.
    int count = 0;
    const std::vector<QJsonObject> reports = m_room.server.reports();
    for (size_t i = m_mark; i < reports.size(); ++i)
        count += reports[i].value(QStringLiteral("event")).toString() == QLatin1String("request")
                 && names.contains(reports[i].value(QStringLiteral("name")).toString());
    return count;
}

// ---- the table ---------------------------------------------------------------------------------

void CDovivavMainWindowTest::pressOpensOneBox_data()
{
    // The first three columns hold functions because no window exists while the table is being
    // built. The last two hold what the test expects of the box.
    QTest::addColumn<Step>("setUp");
    QTest::addColumn<Press>("press");
    QTest::addColumn<Boxes>("boxes");
    QTest::addColumn<QStringList>("opening"); // the requests the box's opening sends, once each
    QTest::addColumn<bool>("popup");          // closes when it loses activation

    const auto role = [](const char* name, std::function<bool(CDovivavMainWindowTest*)> more = {}) {
        // The extra step runs only if the window was made. Everything is captured by value,
        // because the row runs after this function has returned; the name points to a string
        // literal and so stays valid.
        return Step([name, more](CDovivavMainWindowTest* t) { return t->makeWindow(QLatin1String(name)) && (!more || more(t)); });
    };
    const auto click = [](std::function<QAbstractButton*(CDovivavMainWindowTest*)> button) {
        return Press([button](CDovivavMainWindowTest* t) {
            // The button is looked up at the moment of the press, so a window that rebuilt its
            // buttons between presses still works.
            QAbstractButton* target = button(t);
            // Inside the lambda this check records the failure and leaves the press, not the whole
            // test function.
            QVERIFY(target);
            QTest::mouseClick(target, Qt::LeftButton);
        });
    };
    // Takes a pointer to the member instead of the button itself, since the window it belongs to
    // is created later, by the row's set-up.
    const auto titleButton = [](QPushButton* CDovivavMainWindow::*member) {
        return [member](CDovivavMainWindowTest* t) -> QAbstractButton* { return t->window()->*member; };
    };
    const auto showTitleButton = [](QPushButton* CDovivavMainWindow::*member) {
        return [member](CDovivavMainWindowTest* t) {
            // Shown as the room's init-connect shows it for this lesson.
            QPushButton* button = t->window()->*member;
            // The same member pointer serves the set-up and the press, so a row shows exactly the
            // button that it then clicks.
            button->show();
            return QTest::qWaitFor([button] { return button->isVisible(); }, 5000);
        };
    };
    const auto toolButton = [](CToolPanel::ControlType type) {
        return [type](CDovivavMainWindowTest* t) -> QAbstractButton* { return t->tool(type); };
    };
    // For rows whose box is a plain question box: the question's text, not its type, tells it from
    // the others.
    const auto saying = [](const QString& text) { return Boxes([text](CDovivavMainWindowTest*) { return boxesSaying(text); }); };

    QTest::newRow("teacher: 准备上课") << role("TEACHER", showTitleButton(&CDovivavMainWindow::m_btPrepareClass))
                                       << click(titleButton(&CDovivavMainWindow::m_btPrepareClass))
                                       << Boxes([](CDovivavMainWindowTest*) { return openOf<CPrepareClassMsgBox>(); })
                                       << QStringList() << false;
    QTest::newRow("teacher: 结束课程") << role("TEACHER", showTitleButton(&CDovivavMainWindow::m_btEndClass))
                                       << click(titleButton(&CDovivavMainWindow::m_btEndClass))
                                       << saying(QStringLiteral("结束后，本节课结束且无法再次进入课堂！")) << QStringList() << false;
    QTest::newRow("teacher: 切换到班主任") << role("TEACHER", showTitleButton(&CDovivavMainWindow::m_btSwitchToTutor))
                                           << click(titleButton(&CDovivavMainWindow::m_btSwitchToTutor))
                                           << saying(QStringLiteral("是否切换至班主任？\n\r切换后将无法再切换回来"))
                                           << QStringList() << false;
    // The settings box is a pop-up that closes when it loses activation, so the test skips putting
    // something in front of it.
    QTest::newRow("teacher: the title bar's settings") << role("TEACHER") << click(titleButton(&CDovivavMainWindow::m_btSetting))
                                                       << Boxes([](CDovivavMainWindowTest*) { return openOf<CSettingWidget>(); })
                                                       << QStringList() << true;
    QTest::newRow("teacher: the title bar's help centre")
        << role("TEACHER") << click([](CDovivavMainWindowTest* t) -> QAbstractButton* {
               return static_cast<QPushButton*>(t->window()->m_btHelp);
           })
        << Boxes([](CDovivavMainWindowTest*) { return openOf<FormHelpCenter>(); }) << QStringList() << false;
    QTest::newRow("teacher: the title bar's device check")
        << role("TEACHER") << click(titleButton(&CDovivavMainWindow::m_btDevice))
        << Boxes([](CDovivavMainWindowTest*) {
               // The device check can appear as either of two dialogs. Both are looked at, so if
               // the presses opened one of each, the list would hold two and the row would fail.
               QList<QWidget*> open;
               for (QWidget* check : {Uifeatures::instance()->deviceDetection(), Uifeatures::instance()->classicDeviceTest()})
                   if (check && check->isVisible())
                       open << check;
               return open;
           })
        << QStringList() << false;
    // Asks the same question as the lobby page's close row further down, from a button in the
    // classroom window.
    QTest::newRow("student: the window's close") << role("STUDENT") << click([](CDovivavMainWindowTest* t) -> QAbstractButton* {
        return t->window()->m_btClose;
    }) << saying(kQuitText) << QStringList() << false;
    // Opening the roll call fetches its list. Two quick presses must lead to one such request, and
    // the third press must add none.
    QTest::newRow("teacher: the tool bar's roll call")
        << role("TEACHER") << click(toolButton(CToolPanel::MusterRoster))
        << Boxes([](CDovivavMainWindowTest*) { return openOf<FormMusterRoster>(); })
        << QStringList{QStringLiteral("muster_roster_list")} << false;
    QTest::newRow("tutor: the tutor bar's roll call")
        << role("TUTOR", [](CDovivavMainWindowTest* t) {
               // The panel is shown by hand and waited for, because a tutor's window made this way
               // is not relied on to show it already.
               t->window()->m_tutorInLessonToolPanel->show();
               return QTest::qWaitFor([t] { return t->window()->m_tutorInLessonToolPanel->isVisible(); }, 5000);
           })
        << click([](CDovivavMainWindowTest* t) -> QAbstractButton* {
               return t->window()->m_tutorInLessonToolPanel->findChild<QPushButton*>(QStringLiteral("tutor_muster_roster_button"));
           })
        << Boxes([](CDovivavMainWindowTest*) { return openOf<FormMusterRoster>(); })
        << QStringList{QStringLiteral("muster_roster_list")} << false;
    QTest::newRow("teacher: the hands-up list") << role("TEACHER") << click([](CDovivavMainWindowTest* t) -> QAbstractButton* {
        // Two hands up, as the room reports them (the scripted list's answer has none): the
        // button takes presses.
        t->window()->m_handsupToolWidget->updateHandsUpCount(2, 30);
        // The count is set again at every press, since the list's empty answer to an earlier one
        // could have disabled the button in the meantime.
        return t->window()->m_handsupToolWidget->pushButton();
    }) << Boxes([](CDovivavMainWindowTest*) { return openOf<FormHandsUpList>(); })
                                               << QStringList{QStringLiteral("hands_up_list")} << false;
    QTest::newRow("teacher: end the answer")
        << role("TEACHER", [](CDovivavMainWindowTest* t) {
               CurrentQuestionInfo& question = CYqYavCore::instance()->currentQuestion;
               // Cleared first, so nothing an earlier row or the room left in the shared question
               // gets mixed with this one.
               question = CurrentQuestionInfo();
               question.seq = 41;
               question.category = QStringLiteral("SINGLE");
               YqQuestion choice;
               choice.index = 1;
               choice.type = QStringLiteral("SINGLE_CHOICE_QUESTION");
               choice.options = QStringList{QStringLiteral("A"), QStringLiteral("B")};
               question.questionInfos = {choice};
               // Opens the result panel in its answering state, where its end button can be
               // pressed. The panel is part of the set-up; the box under test is the question that
               // the button asks.
               t->window()->showAnswerResult(true, YqGlobal::AnswerAnswering);
               FormAnswerResult* result = CAnswerMachineManager::instance()->answerResult();
               QPushButton* end = result ? result->findChild<QPushButton*>(QStringLiteral("end_answer")) : nullptr;
               return end && QTest::qWaitFor([end] { return end->isVisible() && end->isEnabled(); }, 5000);
           })
        << click([](CDovivavMainWindowTest*) -> QAbstractButton* {
               // Fetched from the manager at every press instead of kept from the set-up, so a
               // closed panel gives null and a reported failure, not a stale pointer.
               FormAnswerResult* result = CAnswerMachineManager::instance()->answerResult();
               return result ? result->findChild<QPushButton*>(QStringLiteral("end_answer")) : nullptr;
           })
        << saying(QStringLiteral("Are you sure end answer?")) << QStringList() << false;
    QTest::newRow("teacher: the tool bar's timer") << role("TEACHER") << click(toolButton(CToolPanel::Timer))
                                                   << Boxes([](CDovivavMainWindowTest*) {
                                                          QWidget* timer = CTimerManager::instance()->timerWidget();
                                                          // The timer's widget comes from its manager, so the
                                                          // row's list is either that widget, when visible, or
                                                          // empty.
                                                          return timer && timer->isVisible() ? QList<QWidget*>{timer} : QList<QWidget*>();
                                                      })
                                                   << QStringList() << false;
    QTest::newRow("teacher: the tool bar's red packets") << role("TEACHER") << click(toolButton(CToolPanel::RedPackets))
                                                         << Boxes([](CDovivavMainWindowTest*) { return openOf<CRedPacketsDialog>(); })
                                                         << QStringList() << false;
    // The chat page's message for a press on a student's name.
    QTest::newRow("teacher: a student's name in the chat")
        << role("TEACHER") << Press([](CDovivavMainWindowTest* t) {
               // The student and the position of the press, as the page would report them. Opening
               // the box asks the server for its state once, which is the request this row counts.
               const QJsonObject data{{QStringLiteral("id"), QStringLiteral("s1")},
                                      {QStringLiteral("userName"), QStringLiteral("张三")},
                                      {QStringLiteral("posX"), 40},
                                      {QStringLiteral("posY"), 200}};
               // As the chat page's bridge hands it on.
               emit t->window()->m_chatWidget->webView()->sigReceivedWebViewMessage(kToQt, QStringLiteral("userSendRedPacket"),
                                                                                    json(data));
           })
        << Boxes([](CDovivavMainWindowTest*) { return openOf<CSpecificRedPackets>(); })
        << QStringList{QStringLiteral("specific_red_packet_state")} << true;

    // The lobby page's presses: its close button, the lesson's entry offering the device check,
    // and a confirmation the page asks for.
    const auto lobby = [](std::function<void()> more = {}) {
        // The extra step runs before the lobby is made, the reverse of the classroom rows, so its
        // settings are in place from the window's creation on.
        return Step([more](CDovivavMainWindowTest* t) {
            if (more)
                more();
            return t->makeLobby();
        });
    };
    // The press here is a message from the page, not a mouse click, so no button is looked up.
    const auto page = [](const char* action, QJsonObject data) {
        return Press([action, data](CDovivavMainWindowTest* t) {
            t->pageSays(QLatin1String(action), json(data));
        });
    };
    QTest::newRow("lobby: the page's close") << lobby() << page("close", QJsonObject()) << saying(kQuitText) << QStringList() << false;
    QTest::newRow("lobby: entering a lesson, the device check offered")
        << lobby([] {
               // Changes the shared server settings so that entering a lesson offers the check.
               // The flag is switched off again in cleanup().
               ServerAppConfig& server = CYqYavCore::instance()->appConfig.serverAppConfig;
               server.useNewDeviceDetection = true;
               server.autoDeviceDetectionLimit = 1 << 30;
               server.selectDeviceDetectionLimit = -1;
           })
        << page("enterDovivav", {{QStringLiteral("classId"), 7}, {QStringLiteral("lessonId"), 2001}})
        << saying(QStringLiteral("为保证您的上课质量\r\n建议先进行设备检测再上课")) << QStringList() << false;
    QTest::newRow("lobby: a confirmation the page asks for")
        << lobby() << Press([](CDovivavMainWindowTest* t) {
               // Every press carries a new uuid (1, then 2, then 3), as separate requests from the
               // page would. Keeping to one box therefore cannot rest on recognising a repeated
               // uuid.
               static int asked = 0;
               t->pageSays(QStringLiteral("confirm"), json({{QStringLiteral("content"), QStringLiteral("确定删除该课件吗？")},
                                                             {QStringLiteral("uuid"), QString::number(++asked)}}));
           })
        << saying(QStringLiteral("确定删除该课件吗？")) << QStringList() << false;
}

void CDovivavMainWindowTest::pressOpensOneBox()
{
    // Runs one row in three stages: two quick presses and a count of boxes and requests, then
    // something put in front of the box, then a third press that has to bring the same box back.
    QFETCH(Step, setUp);
    QFETCH(Press, press);
    QFETCH(Boxes, boxes);
    QFETCH(QStringList, opening);
    QFETCH(bool, popup);
    QVERIFY2(setUp(this), "the window is not set up");
    // The window's own start-up traffic has to be over before the mark is taken. Otherwise a
    // request from entering the room could be counted as one from the box's opening.
    classroomtest::waitForQuiet(m_room.server);
    m_mark = m_room.server.reports().size();
    // Starting from none is what lets the later count of one be credited to the presses.
    QVERIFY(boxes(this).isEmpty());

    // Twice within 50 ms: both presses reach the button before the box and its cover are up.
    press(this);
    // The event loop runs during the wait, so work the first press has queued can begin before the
    // second arrives.
    QTest::qWait(30);
    press(this);
    QTRY_VERIFY(!boxes(this).isEmpty());
    for (const QString& name : opening)
        QTRY_VERIFY_WITH_TIMEOUT(requests({name}) >= 1, 15000);
    // The checks above are met by the first box and the first request. This pause gives a late
    // second one time to show up before the exact counts are taken.
    QTest::qWait(300);
    const QList<QWidget*> open = boxes(this);
    QCOMPARE(open.size(), 1);
    for (const QString& name : opening)
        QCOMPARE(requests({name}), 1);
    // Guarded, so if the box is destroyed later on, the checks below see null instead of a
    // dangling pointer.
    const QPointer<QWidget> box = open.first();
    // Numbers the screenshots across all rows. Characters outside a-z and 0-9 become dashes in the
    // tag, so "teacher: 准备上课" shrinks to "teacher-", as other Chinese titles do, and the number
    // keeps the names apart.
    static int shot = 0;
    const QString tag = QString::fromUtf8(QTest::currentDataTag()).replace(QRegularExpression(QStringLiteral("[^a-z0-9]+")),
                                                                          QStringLiteral("-"));
    classroomtest::shootScreen(front(), qPrintable(QStringLiteral("boxpresses-%1%2").arg(++shot, 2, 10, QLatin1Char('0')).arg(tag)));

    // Again while it is open, something in front of it: the window over a box of its own (or,
    // for a tool window that keeps above its owner, another window over it), a panel's siblings
    // over a panel (a pop-up closes when it loses activation, so it stays).
    std::unique_ptr<QWidget> cover;
    if (!popup) {
        if (box->isWindow()) {
            // First the ordinary way for a window box: raise and activate the main window, as a
            // user clicking on it would.
            front()->raise();
            front()->activateWindow();
            QTRY_VERIFY(front()->isActiveWindow());
            // If the box is still on top after a second, the window manager keeps it above its
            // owner and a separate cover is needed. A box that has vanished gets no cover and
            // fails the check below.
            if (!QTest::qWaitFor([&box] { return !box || !onTop(box); }, 1000) && box) {
                // The cover has no parent, so it is not tied to the main window's stacking, and
                // its geometry matches the box with its frame. The unique_ptr removes it when the
                // function ends, including after a failed check.
                cover = std::make_unique<QWidget>(nullptr, Qt::Tool | Qt::FramelessWindowHint);
                cover->setGeometry(box->frameGeometry());
                cover->show();
                cover->raise();
            }
        } else {
            // A panel is stacked among its siblings inside the window, so lowering it puts them in
            // front without touching any other window.
            box->lower();
        }
        // Makes sure the next stage tests something: if nothing covered the box, being on top
        // after the third press would prove nothing.
        QTRY_VERIFY2(box && !onTop(box), "nothing is in front of the box");
    }
    // Past the buttons' own click limiters.
    QTest::qWait(1100);
    press(this);
    QTest::qWait(300);
    // Compares the widget itself, not just the count, so closing the box and opening a new one in
    // its place would fail.
    QCOMPARE(boxes(this), QList<QWidget*>{box.data()});
    QTRY_VERIFY2(box && onTop(box), "the open box was not brought forward");
    // Active too, unless the tool bar's pop-up holds the input.
    if (box->isWindow() && !QApplication::activePopupWidget())
        QTRY_VERIFY(box->isActiveWindow());
    // Bringing an open box forward must not fetch its data again, so the totals since the mark are
    // still one.
    for (const QString& name : opening)
        QCOMPARE(requests({name}), 1);
}

// The classroom and lobby windows both hold web views, so the test uses the web engine variant of
// the main macro.
YQ_WEBENGINE_TEST_MAIN(CDovivavMainWindowTest)
#include "tst_boxpresses.moc"
