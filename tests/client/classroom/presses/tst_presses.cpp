// The classroom's request buttons pressed twice within 50 ms at one spot, in a real window against
// the scripted socket.io 2.5.1 room server, which counts the requests it gets: a teacher's,
// a tutor's and a student's panels. Each double press sends exactly one request, the second press
// landing on whatever the first left under the pointer (the timer's next page, Hide in place of
// Publish, the next table row); a press after the answer sends again. Also: a correcting panel
// that a late answer reuses shows that student alone and corrects that student.
#include "CAnswerMachineManager.h"
#include "CBriefCoveredMsgWidget.h"
#include "CCameraDisplayWidget.h"
#include "CClassroomExamManager.h"
#include "CCoveredMsgWidget.h"
#include "CCompetitiveAnswerManager.h"
#include "CCorrectingDataListItem.h"
#include "CDovivavMainWindow.h"
#include "CExamDataInfo.h"
#include "CExamDataListItem.h"
#include "CMusterRosterManager.h"
#include "CPaletteWidget.h"
#include "CRedPacketAnimationButton.h"
#include "CRandomSelectionManager.h"
#include "CSettingWidget.h"
#include "CSlideMsgWidget.h"
#include "CSocketControl.h"
#include "CSpuManager.h"
#include "CStudentToolsWidget.h"
#include "CStudyRoomManager.h"
#include "CStudyTaskSetting.h"
#include "CSwitchButton.h"
#include "CTimerManager.h"
#include "CTipsButton.h"
#include "CToolPanel.h"
#include "CYqYavCore.h"
#include "ClassroomRoomFixture.h"
#include "ClassroomRoomScript.h"
#include "ClassroomTestSupport.h"
#include "FormCompetitiveAnswer.h"
#include "FormCorrectingPanel.h"
#include "FormExamCorrecting.h"
#include "FormMusterRoster.h"
#include "FormQuestionSetting.h"
#include "FormSingleQuestion.h"
#include "WebEngineTestSupport.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QListWidget>
#include <QTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QtTest>

#include <functional>

namespace {

void setLesson(const QString& role)
{
    CYqYavCore* core = CYqYavCore::instance();
    classroomtest::signInAs(role);
    core->courseInfo.progress = QStringLiteral("IN_LESSON");
    core->courseInfo.realmStage = QStringLiteral("LESSON_STARTED");
    core->courseInfo.onlineStudentCount = 3;
    core->currentQuestion = CurrentQuestionInfo();
    core->correctingState = ExamCorrectingState();
}

YqQuestion choiceQuestion(int index)
{
    YqQuestion question;
    question.index = index;
    question.type = QStringLiteral("SINGLE_CHOICE_QUESTION");
    question.options = QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")};
    question.normOptions = QStringList{QStringLiteral("A")};
    return question;
}

ExamCorrectingData student(const QString& id, const QString& name)
{
    ExamCorrectingData row;
    row.userId = id;
    row.userName = name;
    row.timeCost = 61;
    return row;
}

UserAnswerInfo* answersOf(int count, const QString& text)
{
    auto* info = new UserAnswerInfo;
    for (int i = 0; i < count; ++i)
        info->answers << ExamAnswerInfo{text + QString::number(i + 1), QStringLiteral("key"), QString()};
    return info;
}

} // namespace

// What a row presses: a widget and the point of it, in its own coordinates.
struct PressTarget {
    QWidget* widget = nullptr;
    QPoint at;
};
// @p button as a row's target once it is on screen and takes presses; none otherwise.
PressTarget ready(QWidget* button, const QPoint& at = QPoint(), int timeoutMs = 5000)
{
    if (!button || !QTest::qWaitFor([button] { return button->isVisible() && button->isEnabled(); }, timeoutMs)
        || !QTest::qWaitForWindowExposed(button->window()))
        return PressTarget{};
    return PressTarget{button, at};
}

// The race's compete button, the race shown in @p status.
PressTarget competeButton(QWidget* window, int status, CompetitiveAnswerInfo info)
{
    static_cast<CDovivavMainWindow*>(window)->showCompetitiveAnswer(true, status, &info);
    CCompetitiveAnswerPanel* panel = CCompetitiveAnswerManager::instance()->panel();
    return ready(panel ? panel->competeButton() : nullptr);
}

class CDovivavMainWindowTest;
using OpenPanel = std::function<PressTarget(CDovivavMainWindowTest*)>;
Q_DECLARE_METATYPE(OpenPanel)

class CDovivavMainWindowTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void doublePressSendsOnce_data();
    void doublePressSendsOnce();
    void reusedCorrectingPanelShowsOneStudent();

public:
    CDovivavMainWindow* window() const { return m_window; }
    void send(SignalEventType code, void* payload = nullptr, int status = 0)
    {
        m_window->onSignalResponse(code, QString(), status, payload);
    }
    // The room's requests of these names since the row began.
    int requests(const QStringList& names);
    bool script(const QString& line, const QString& undo);
    // The correcting window with the given students on page 1 of @p pages.
    CExamDataInfo* correctingTable(const QList<ExamCorrectingData>& rows, int pages);
    // The teacher's timer, started when @p running (its start answered).
    QWidget* timerPanel(bool running);
    QPushButton* timerButton(const char* name) const;
    // A student's seat on the table.
    CCameraDisplayWidget* seatStudent(const QString& userId);

private:
    void makeWindow(const QString& role);
    // A press at @p global on whatever is there now, as the pointer would.
    void pressAt(const QPoint& global, QWidget* fallback);
    static bool busyAt(const QPoint& global);
    // A picture of the screen over the window (YQ_CLASSROOM_SHOTS), once it is painted.
    void shoot(const char* name);
    // Until the room server has had nothing new for a while: what the setting up sent is in.
    void waitForQuiet();

    classroomtest::RoomFixture m_room;
    QPointer<CDovivavMainWindow> m_window;
    QStringList m_undo;
    size_t m_mark = 0;
};

void CDovivavMainWindowTest::initTestCase()
{
    const QString failed = m_room.start(this);
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
    setLesson(QStringLiteral("TEACHER"));
    const QString notEntered = m_room.enterRoomForTheTestsLesson();
    QVERIFY2(notEntered.isEmpty(), qPrintable(notEntered));
}

void CDovivavMainWindowTest::cleanupTestCase()
{
    CSocketControl::instance()->quit(11);
    m_room.server.stop();
}

void CDovivavMainWindowTest::cleanup()
{
    for (const QString& undo : qAsConst(m_undo))
        QVERIFY2(classroomtest::scriptRoom(m_room.server, undo), qPrintable(undo));
    m_undo.clear();
    CTimerManager::instance()->timerClose();
    CAnswerMachineManager::instance()->clearAnswerResult();
    CAnswerMachineManager::instance()->closeAnswerPanel();
    CAnswerMachineManager::instance()->closeQuestionSetting();
    CClassroomExamManager* exams = CClassroomExamManager::instance();
    exams->closeExamCorrecting();
    exams->closeCorrectingPanel();
    CStudyRoomManager::instance()->closeStudyTaskSetting();
    CRandomSelectionManager::instance()->closeRandomSelection();
    CCompetitiveAnswerManager::instance()->closeCompetitiveAnswer();
    CMusterRosterManager::instance()->closeMusterRoster();
    CSpuManager* spu = CSpuManager::instance();
    spu->closeSpuSettingWidget();
    spu->showSpuToolWidget(false);
    spu->updateSpuList(QStringList());
    spu->closeGoodsboxWebView();
    CYqYavCore::instance()->appConfig.goodSpuEnabled = false;
    delete m_window.data();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(classroomtest::reenterRoom());
}

void CDovivavMainWindowTest::makeWindow(const QString& role)
{
    setLesson(role);
    m_window = new CDovivavMainWindow();
    m_window->m_networkOnline = true;
    m_window->move(0, 0);
    m_window->resize(1366, 768);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    // Active, as a user's: the tool bar's panel hides while the application is not.
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window));
    QVERIFY(m_window->m_coursewareWidget);
    // In the room: the entry's cover is gone.
    m_window->showCoveredMsgWidget(CCoveredMsgWidget::Hide, QString());
}

int CDovivavMainWindowTest::requests(const QStringList& names)
{
    int count = 0;
    // A path: backend requests at the HTTP test server.
    for (const QString& name : names)
        if (name.startsWith(QLatin1Char('/')))
            count += m_room.http.requests(name).size();
    const std::vector<QJsonObject> reports = m_room.server.reports();
    for (size_t i = m_mark; i < reports.size(); ++i)
        count += reports[i].value(QStringLiteral("event")).toString() == QLatin1String("request")
                 && names.contains(reports[i].value(QStringLiteral("name")).toString());
    return count;
}

bool CDovivavMainWindowTest::script(const QString& line, const QString& undo)
{
    if (!undo.isEmpty())
        m_undo << undo;
    return classroomtest::scriptRoom(m_room.server, line);
}

void CDovivavMainWindowTest::pressAt(const QPoint& global, QWidget* fallback)
{
    QWidget* there = QApplication::widgetAt(global);
    if (!there)
        there = fallback;
    QTest::mouseClick(there, Qt::LeftButton, Qt::NoModifier, there->mapFromGlobal(global));
}

void CDovivavMainWindowTest::shoot(const char* name)
{
    if (qEnvironmentVariableIsEmpty("YQ_CLASSROOM_SHOTS"))
        return;
    QTest::qWait(300);
    classroomtest::shootScreen(m_window, name);
}

void CDovivavMainWindowTest::waitForQuiet()
{
    QElapsedTimer clock;
    clock.start();
    size_t seen = m_room.server.reports().size();
    QElapsedTimer quiet;
    quiet.start();
    while (quiet.elapsed() < 300 && clock.elapsed() < 5000) {
        QTest::qWait(20);
        const size_t now = m_room.server.reports().size();
        if (now != seen) {
            seen = now;
            quiet.restart();
        }
    }
}

bool CDovivavMainWindowTest::busyAt(const QPoint& global)
{
    QWidget* there = QApplication::widgetAt(global);
    return there && there->cursor().shape() == Qt::BusyCursor;
}

CExamDataInfo* CDovivavMainWindowTest::correctingTable(const QList<ExamCorrectingData>& rows, int pages)
{
    auto* blank = new BlankAnswerInfo;
    blank->questionId = QStringLiteral("fill-1");
    blank->title = QStringLiteral("Fruit");
    blank->submitCount = rows.size();
    blank->allUserCount = rows.size();
    send(SE_FB_ANSWER_BASIC_EVENT, blank);
    FormExamCorrecting* correcting = CClassroomExamManager::instance()->correctingWindow();
    if (!correcting)
        return nullptr;
    auto* page = new ExamCorrectInfo;
    page->questionId = QStringLiteral("fill-1");
    page->total = pages;
    page->pageData = rows;
    send(SE_FB_ANSWER_DETAIL_ACK, page);
    QTest::qWait(50);
    return correcting->dataInfo();
}

CCameraDisplayWidget* CDovivavMainWindowTest::seatStudent(const QString& userId)
{
    YqUserInfo user;
    user.userId = userId;
    user.name = QStringLiteral("学生") + userId;
    user.role = QStringLiteral("STUDENT");
    user.online = true;
    user.onMic = true;
    user.onVideo = true;
    auto* seat = new CCameraDisplayWidget(CCameraDisplayWidget::RoleStudent, CCameraDisplayWidget::StatusTable, user,
                                          m_window, m_window);
    seat->onWallState = 0;
    seat->move(300 + 170 * m_window->m_studentCameraWidgets.size(), 48);
    seat->show();
    seat->raise();
    m_window->m_studentCameraWidgets << seat;
    return QTest::qWaitForWindowExposed(seat->window()) ? seat : nullptr;
}

QPushButton* CDovivavMainWindowTest::timerButton(const char* name) const
{
    QWidget* panel = CTimerManager::instance()->timerWidget();
    return panel ? panel->findChild<QPushButton*>(QLatin1String(name)) : nullptr;
}

QWidget* CDovivavMainWindowTest::timerPanel(bool running)
{
    m_window->onUserTimer();
    QWidget* panel = CTimerManager::instance()->timerWidget();
    if (!panel || !QTest::qWaitForWindowExposed(panel->window()))
        return nullptr;
    if (running) {
        QPushButton* start = timerButton("start_button");
        const int before = requests({QStringLiteral("timer_begin")});
        QTest::mouseClick(start, Qt::LeftButton);
        if (!QTest::qWaitFor([&] { return requests({QStringLiteral("timer_begin")}) > before; }, 15000))
            return nullptr;
        // Its answer in and its double click over.
        if (!QTest::qWaitFor([start] { return start->cursor().shape() != Qt::BusyCursor; }, 20000))
            return nullptr;
    }
    return panel;
}

// ---- the table ---------------------------------------------------------------------------------

void CDovivavMainWindowTest::doublePressSendsOnce_data()
{
    QTest::addColumn<QString>("role");
    QTest::addColumn<OpenPanel>("open");
    QTest::addColumn<QStringList>("scripts");  // "command|undo"
    QTest::addColumn<QStringList>("watched"); // the requests a press there could send
    QTest::addColumn<QString>("sent");        // the one the double press sends
    QTest::addColumn<QString>("again");       // what a press there sends after the answer
    QTest::addColumn<int>("gapMs");           // between the two presses; -1: no pass of the event
                                              // loop between them (input queued behind a busy GUI)
    QTest::addColumn<QString>("secondOn");    // the button the first press leaves at the spot
    QTest::addColumn<OpenPanel>("beforeAgain"); // sets up the press after the answer, if it needs to
    QTest::addColumn<OpenPanel>("between");     // what the room does between the two presses, if anything

    const auto row = [](const char* name, const char* role, OpenPanel open, const QStringList& scripts,
                        const QStringList& watched, const char* sent, const char* again, int gapMs,
                        const char* secondOn = "", OpenPanel beforeAgain = OpenPanel(), OpenPanel between = OpenPanel()) {
        QTest::newRow(name) << QString::fromLatin1(role) << open << scripts << watched << QString::fromLatin1(sent)
                            << QString::fromLatin1(again) << gapMs << QString::fromLatin1(secondOn) << beforeAgain
                            << between;
    };
    const QString refusedAnswer = QStringLiteral("answer yql_fbquestion_user_answer [{\"success\":false,\"desc\":\"busy\"}]|"
                                                 "answer yql_fbquestion_user_answer [{\"success\":true,\"data\":{}}]");

    // Teacher: the fill-in correcting table.
    row("teacher: a correcting row's button", "TEACHER", [](CDovivavMainWindowTest* t) {
        CExamDataInfo* table = t->correctingTable({student("s1", "张三"), student("s2", "李四")}, 1);
        auto* first = table ? qobject_cast<CExamDataListItem*>(table->list()->itemWidget(table->list()->item(0))) : nullptr;
        return PressTarget{first ? first->operateButton() : nullptr, QPoint()};
    }, QStringList{refusedAnswer}, QStringList{"yql_fbquestion_user_answer"}, "yql_fbquestion_user_answer", "yql_fbquestion_user_answer", 30);
    row("teacher: the correcting table's next page", "TEACHER", [](CDovivavMainWindowTest* t) {
        CExamDataInfo* table = t->correctingTable({student("s1", "张三")}, 3);
        return PressTarget{table ? table->nextButton() : nullptr, QPoint()};
    }, QStringList{}, QStringList{"yql_fbquestion_answer_detail"}, "yql_fbquestion_answer_detail", "yql_fbquestion_answer_detail", 30);

    // Teacher: the answer-result window's Publish, which Hide takes the place of.
    row("teacher: publish answer, hide in its place", "TEACHER", [](CDovivavMainWindowTest* t) {
        CurrentQuestionInfo& question = CYqYavCore::instance()->currentQuestion;
        question.seq = 41;
        question.category = QStringLiteral("COMPOUND");
        question.questionEnded = true;
        question.questionInfos = {choiceQuestion(1), choiceQuestion(2)};
        t->window()->showAnswerResult(true, YqGlobal::AnswerState(3));
        auto* result = CAnswerMachineManager::instance()->answerResult();
        return ready(result ? result->findChild<QPushButton*>(QStringLiteral("publish_answer")) : nullptr);
    }, QStringList{}, QStringList{"publish_question_answer", "hide_question_answer"}, "publish_question_answer", "hide_question_answer", 30, "hide_answer");

    // Teacher: the countdown timer, whose pages swap under the pointer.
    row("teacher: timer start, pause in its place", "TEACHER", [](CDovivavMainWindowTest* t) {
        if (!t->timerPanel(false))
            return PressTarget{};
        // Right of Start's middle: where Pause comes (the pages centre their buttons 10 px apart).
        QPushButton* start = t->timerButton("start_button");
        return PressTarget{start, QPoint(start->width() / 2 + 30, start->height() / 2)};
    }, QStringList{}, QStringList{"timer_begin", "timer_pause", "timer_close"}, "timer_begin", "timer_pause", 30, "pause_button");
    row("teacher: timer pause, continue in its place", "TEACHER", [](CDovivavMainWindowTest* t) {
        return PressTarget{t->timerPanel(true) ? t->timerButton("pause_button") : nullptr, QPoint()};
    }, QStringList{}, QStringList{"timer_pause", "timer_continue"}, "timer_pause", "timer_continue", 30, "continue_button");
    row("teacher: timer cancel, start in its place", "TEACHER", [](CDovivavMainWindowTest* t) {
        if (!t->timerPanel(true))
            return PressTarget{};
        // Right in Cancel, left of the middle: where Start comes.
        QPushButton* cancel = t->timerButton("pause_cancel_button");
        return PressTarget{cancel, QPoint(cancel->width() - 25, cancel->height() / 2)};
    }, QStringList{}, QStringList{"timer_close", "timer_begin"}, "timer_close", "timer_begin", 30, "start_button");

    // Teacher: the self-study start, its answer slower than the click limiter's second.
    row("teacher: self-study start, answered after 2.5 s", "TEACHER", [](CDovivavMainWindowTest* t) {
        CYqYavCore::instance()->microLectures.clear();
        CStudyRoomManager* study = CStudyRoomManager::instance();
        study->microLectureChosen = false;
        study->examTaskChosen = false;
        t->window()->showStudyTaskSetting(true);
        CStudyTaskSetting* setting = study->studyTaskSetting();
        return ready(setting ? setting->startButton() : nullptr);
    }, QStringList{QStringLiteral("late studyroom_start 2500 [{\"success\":false,\"desc\":\"not now\"}]|"
                       "answer studyroom_start [{\"success\":true,\"data\":{}}]")},
        QStringList{"studyroom_start"}, "studyroom_start", "studyroom_start", 1200);

    // Teacher: the tool bar's tools that ask the room at once, the room refusing each.
    const auto tool = [](int type) {
        return OpenPanel([type](CDovivavMainWindowTest* t) {
            CPaletteWidget* palette = t->window()->m_paletteWidget;
            CToolPanel* bar = palette ? palette->toolPanel() : nullptr;
            if (!bar)
                return PressTarget{};
            palette->showToolPanel();
            bar->onUpdateBtStatus();
            CTipsButton* button = bar->button(CToolPanel::ControlType(type));
            if (!button || button->disabledFlag() || !QTest::qWaitFor([button] { return button->isVisible(); }, 5000)
                || !QTest::qWaitForWindowExposed(button->window()))
                return PressTarget{};
            return PressTarget{button, QPoint()};
        });
    };
    const auto refuse = [](const char* event) {
        return QStringLiteral("answer %1 [{\"success\":false,\"desc\":\"no\"}]|answer %1 [{\"success\":true,\"data\":{}}]")
            .arg(QLatin1String(event));
    };
    row("teacher: tool bar random selection", "TEACHER", tool(CToolPanel::RandomSelection), QStringList{refuse("selector_begin")},
        QStringList{"selector_begin"}, "selector_begin", "selector_begin", 30);
    row("teacher: tool bar group room", "TEACHER", tool(CToolPanel::GroupRoom), QStringList{refuse("drill_room_state")},
        QStringList{"drill_room_state"}, "drill_room_state", "drill_room_state", 30);
    row("teacher: tool bar exam", "TEACHER", tool(CToolPanel::ClassroomExam), QStringList{refuse("doorexam_list")},
        QStringList{"doorexam_list"}, "doorexam_list", "doorexam_list", 30);
    row("teacher: tool bar little blackboard", "TEACHER", tool(CToolPanel::LittleBlackBoard),
        QStringList{refuse("open_flexible_blackboard")}, QStringList{"open_flexible_blackboard"},
        "open_flexible_blackboard", "open_flexible_blackboard", 30);

    // Teacher: the settings panel's praise sound switch, a backend request (the switch flips at once).
    row("teacher: the praise sound switch", "TEACHER", [](CDovivavMainWindowTest* t) {
        QAbstractButton* setting = t->window()->m_btSetting;
        if (!ready(setting).widget)
            return PressTarget{};
        QTest::mouseClick(setting, Qt::LeftButton);
        CSettingWidget* panel = nullptr;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* found = qobject_cast<CSettingWidget*>(top))
                panel = found;
        return ready(panel ? panel->praiseSwitch() : nullptr);
    }, QStringList{}, QStringList{"/api/yv-lec/teacherProperties/setCommonTeacherProperties"},
        "/api/yv-lec/teacherProperties/setCommonTeacherProperties",
        "/api/yv-lec/teacherProperties/setCommonTeacherProperties", 30);

    // Teacher: the own seat's mirror, a backend request (the picture flips at once).
    row("teacher: the own seat's mirror", "TEACHER", [](CDovivavMainWindowTest* t) {
        CCameraDisplayWidget* seat = t->window()->m_teacherCameraWidget;
        return ready(seat ? seat->mirrorButton() : nullptr);
    }, QStringList{}, QStringList{"/api/yv-lec/teacherProperties/setCommonTeacherProperties"},
        "/api/yv-lec/teacherProperties/setCommonTeacherProperties",
        "/api/yv-lec/teacherProperties/setCommonTeacherProperties", 30);

    // Teacher: the goods switch in the tool bar's goods panel (with goods chosen), which flips at once.
    row("teacher: the goods window switch", "TEACHER", [tool](CDovivavMainWindowTest* t) {
        CSpuManager* spu = CSpuManager::instance();
        spu->updateSpuList({QStringLiteral("7")});
        CYqYavCore::instance()->appConfig.goodSpuEnabled = true;
        const PressTarget goods = tool(CToolPanel::GoodsWindow)(t);
        if (!goods.widget)
            return PressTarget{};
        QTest::mouseClick(goods.widget, Qt::LeftButton);
        CSpuSettingWidget* panel = spu->spuSettingWidget();
        return ready(panel ? panel->switchButton() : nullptr);
    }, QStringList{}, QStringList{"spu_window_switch"}, "spu_window_switch", "spu_window_switch", 30);

    // Teacher: the seat row's tools for the students on the table.
    const auto seatTool = [](const char* name) {
        return OpenPanel([name](CDovivavMainWindowTest* t) {
            t->seatStudent(QStringLiteral("s1"));
            QWidget* tools = t->window()->m_allStudentsToolWidget;
            if (!tools)
                return PressTarget{};
            tools->show();
            tools->raise();
            return PressTarget{tools->findChild<QPushButton*>(QLatin1String(name)), QPoint()};
        });
    };
    row("teacher: mute every seat, unmute in its place", "TEACHER", seatTool("btMuteAllMic"), QStringList{},
        QStringList{"off_user_mic", "on_user_mic"}, "off_user_mic", "on_user_mic", 30);
    // Its answer takes the seat off the table: another comes before the press after it.
    row("teacher: step every seat down", "TEACHER", seatTool("btStepDownAll"), QStringList{}, QStringList{"off_table"},
        "off_table", "off_table", 30, "", [](CDovivavMainWindowTest* t) {
            return PressTarget{t->seatStudent(QStringLiteral("s2")), QPoint()};
        });
    row("teacher: praise every seat, answered after 2.5 s", "TEACHER", seatTool("btPraiseAll"),
        QStringList{QStringLiteral("late praise 2500 [{\"success\":true,\"data\":{}}]|answer praise [{\"success\":true,\"data\":{}}]")},
        QStringList{"praise"}, "praise", "praise", 1200);

    // Teacher: the answer-time notice's End Now, and the question setting's start.
    row("teacher: end the question now", "TEACHER", [](CDovivavMainWindowTest* t) {
        CYqYavCore::instance()->currentQuestion.seq = 43;
        t->window()->showSlideMsgWidget(CSlideMsgWidget::AnswerTimeExceeded);
        QPushButton* endNow = nullptr;
        if (CSlideMsgWidget* notice = t->window()->m_slideMsgWidget)
            for (QPushButton* button : notice->findChildren<QPushButton*>())
                if (button->text() == QLatin1String("End Now"))
                    endNow = button;
        // The notice slides in: pressed where it comes to rest.
        QPoint last(-1, -1);
        if (endNow && !QTest::qWaitFor([endNow, &last] {
                const QPoint now = endNow->mapToGlobal(endNow->rect().center());
                const bool still = now == last;
                last = now;
                QTest::qWait(100);
                return still && QApplication::widgetAt(now) == endNow;
            }, 10000))
            endNow = nullptr;
        return PressTarget{endNow, QPoint()};
    }, QStringList{refuse("end_question")}, QStringList{"end_question"}, "end_question", "end_question", 30);
    row("teacher: start a question, answered after 2.5 s", "TEACHER", [](CDovivavMainWindowTest* t) {
        t->window()->showQuestionSetting(true, QuestionCategorySingle);
        auto* setting = CAnswerMachineManager::instance()->questionSetting();
        if (!setting || !QTest::qWaitForWindowExposed(setting->window()))
            return PressTarget{};
        setting->singleEditor()->items().at(1)->click();
        return PressTarget{setting->answerButton(), QPoint()};
    }, QStringList{QStringLiteral("late start_question 2500 [{\"success\":false,\"desc\":\"no\"}]|answer start_question [{\"success\":true,\"data\":{}}]")},
        QStringList{"start_question"}, "start_question", "start_question", 1200);

    // Teacher: the random selection's handle and the race's start.
    row("teacher: pull the selection's handle", "TEACHER", [](CDovivavMainWindowTest* t) {
        RandomSelectionInfo info;
        info.selectorOpen = true;
        t->window()->showRandomSelector(true, 0, &info);
        CRandomSelectionPanel* panel = CRandomSelectionManager::instance()->panel();
        return ready(panel ? panel->findChild<QPushButton*>(QStringLiteral("handle_bar")) : nullptr);
    }, QStringList{refuse("selector_student")}, QStringList{"selector_student"}, "selector_student", "selector_student", 30);
    const OpenPanel race = [](CDovivavMainWindowTest* t) { return competeButton(t->window(), 0, CompetitiveAnswerInfo()); };
    row("teacher: start the race, answered after 2.5 s", "TEACHER", race, QStringList{QStringLiteral("late competitive_answer_begin 2500 [{\"success\":false,\"desc\":\"no\"}]|"
                                  "answer competitive_answer_begin [{\"success\":true,\"data\":{}}]")},
        QStringList{"competitive_answer_begin"}, "competitive_answer_begin", "competitive_answer_begin", 1200, "", race);

    // Teacher: a student seat's microphone, and the exam window's record tab.
    row("teacher: a seat's microphone, on in its place", "TEACHER", [](CDovivavMainWindowTest* t) {
        CCameraDisplayWidget* seat = t->seatStudent(QStringLiteral("s1"));
        return PressTarget{seat ? seat->micButton() : nullptr, QPoint()};
    }, QStringList{}, QStringList{"off_user_mic", "on_user_mic"}, "off_user_mic", "on_user_mic", 30);
    row("teacher: the exam window's records", "TEACHER", [](CDovivavMainWindowTest* t) {
        ExamSettingInfo setting;
        t->window()->showClassroomExamSetting(true, &setting);
        auto* exam = CClassroomExamManager::instance()->examWindow();
        return ready(exam ? exam->recordTab() : nullptr);
    }, QStringList{}, QStringList{"doorexam_record"}, "doorexam_record", "doorexam_record", 30);

    // Tutor: the roll call's pages, and the timer.
    row("tutor: the roll call's next page", "TUTOR", [](CDovivavMainWindowTest* t) {
        t->window()->showMusterRoster(true);
        FormMusterRoster* roster = CMusterRosterManager::instance()->musterRoster();
        // Enabled once the first page's answer (three pages) is in.
        return ready(roster ? roster->findChild<QPushButton*>(QStringLiteral("next_page_button")) : nullptr, QPoint(), 15000);
    }, QStringList{QStringLiteral("answer muster_roster_list [{\"success\":true,\"data\":{\"stuCount\":30,\"onlineStuCount\":2,"
                                  "\"totalPage\":3,\"studentStatises\":[]}}]|answer muster_roster_list [{\"success\":true,\"data\":{}}]")},
        QStringList{"muster_roster_list"}, "muster_roster_list", "muster_roster_list", 30);
    row("tutor: timer start, pause in its place", "TUTOR", [](CDovivavMainWindowTest* t) {
        if (!t->timerPanel(false))
            return PressTarget{};
        QPushButton* start = t->timerButton("start_button");
        return PressTarget{start, QPoint(start->width() / 2 + 30, start->height() / 2)};
    }, QStringList{}, QStringList{"timer_begin", "timer_pause", "timer_close"}, "timer_begin", "timer_pause", 30, "pause_button");

    // Student: the single question's submit.
    row("student: submit a single question", "STUDENT", [](CDovivavMainWindowTest* t) {
        CurrentQuestionInfo& question = CYqYavCore::instance()->currentQuestion;
        question.seq = 42;
        question.category = QStringLiteral("SINGLE");
        question.questionInfos = {choiceQuestion(1)};
        t->window()->showAnswerPanel(true, 1);
        auto* panel = CAnswerMachineManager::instance()->answerPanel();
        if (!panel || !QTest::qWaitForWindowExposed(panel->window()))
            return PressTarget{};
        QList<QPushButton*> options;
        for (QPushButton* button : panel->findChildren<QPushButton*>(QStringLiteral("choice_button")))
            if (button->isVisible())
                options << button;
        if (options.isEmpty())
            return PressTarget{};
        QTest::mouseClick(options.first(), Qt::LeftButton);
        return PressTarget{panel->findChild<QPushButton*>(QStringLiteral("submit_question")), QPoint()};
    }, QStringList{QStringLiteral("answer submit_question [{\"success\":false,\"desc\":\"question_submitted\"}]|"
                       "answer submit_question [{\"success\":true,\"data\":{}}]")},
        QStringList{"submit_question"}, "submit_question", "submit_question", 30);

    // Student: the race's compete button, its answer slower than its click limiter's second.
    row("student: compete, answered after 2.5 s", "STUDENT", [](CDovivavMainWindowTest* t) {
        CompetitiveAnswerInfo info;
        info.status = QStringLiteral("on");
        info.version = QStringLiteral("v1");
        info.remainTime = 1000;
        info.totalTime = 10000;
        info.readyTime = 3000;
        return competeButton(t->window(), 1, info);
    }, QStringList{QStringLiteral("late competitive_answer_try_compete 2500 [{\"success\":false,\"desc\":\"late\"}]|"
                                  "answer competitive_answer_try_compete [{\"success\":true,\"data\":{}}]")},
        QStringList{"competitive_answer_try_compete"}, "competitive_answer_try_compete", "competitive_answer_try_compete", 1200);

    // Student: the tool bar's mark, a backend request (counted at the HTTP test server).
    row("student: mark the moment", "STUDENT", [](CDovivavMainWindowTest* t) {
        CStudentToolsWidget* bar = t->window()->m_studentToolsWidget;
        if (!bar)
            return PressTarget{};
        bar->lessonStateChange();
        QPushButton* mark = bar->markBt();
        return PressTarget{mark && mark->isVisible() && mark->isEnabled() ? mark : nullptr, QPoint()};
    }, QStringList{}, QStringList{"/api/yv-lec/preClass/tag/add"}, "/api/yv-lec/preClass/tag/add",
        "/api/yv-lec/preClass/tag/add", 30);

    // Student: the tool bar's raise-hand button; its answer puts the raised hand in its place.
    row("student: raise the hand", "STUDENT", [](CDovivavMainWindowTest* t) {
        CStudentToolsWidget* bar = t->window()->m_studentToolsWidget;
        if (!bar)
            return PressTarget{};
        bar->lessonStateChange();
        QPushButton* hands = bar->handsUpBt();
        return PressTarget{hands && hands->isVisible() && hands->isEnabled() ? hands : nullptr, QPoint()};
    }, QStringList{}, QStringList{"hands_up", "hands_down"}, "hands_up", "hands_down", 30);

    // Student: the sign-in prompt's button, both clicks taken before the prompt is gone (a busy
    // GUI thread hands queued input on in one pass); another prompt for the press after it.
    const OpenPanel signInPrompt = [](CDovivavMainWindowTest* t) {
        t->window()->showBriefCoveredMsgWidget(CBriefCoveredMsgWidget::SignInPrompt, 0, QString(), QString());
        return ready(t->window()->findChild<QPushButton*>(QStringLiteral("btSignIn")));
    };
    row("student: sign in", "STUDENT", [](CDovivavMainWindowTest* t) {
        // As the room's current activity reports a running sign-in.
        t->send(SE_CURRENT_SIGN_ON);
        return ready(t->window()->findChild<QPushButton*>(QStringLiteral("btSignIn")));
    }, QStringList{}, QStringList{"sign_on"}, "sign_on", "sign_on", -1, "", signInPrompt);

    // Student: a red packet grabbed, and another arriving from the room while the grab is out:
    // the overlay stays hidden until the grab's result has gone, then shows the next packet.
    const auto giveRedPacket = [](CDovivavMainWindowTest* t, int seq) {
        return t->script(QStringLiteral("emit give_red_packet [{\"supplyName\":\"王\",\"supplyRole\":\"TEACHER\","
                                        "\"redPacketType\":\"RANDOM\"},{},%1]").arg(seq), QString());
    };
    const auto redPacketButton = [](CDovivavMainWindowTest* t, qint64 first, int pending) {
        CBriefCoveredMsgWidget* overlay = nullptr;
        if (!QTest::qWaitFor([&] {
                overlay = t->window()->m_briefCoveredMsgWidget;
                return overlay && overlay->isVisible() && overlay->pendingRedPackets().size() == pending
                       && overlay->pendingRedPackets().first().id == first;
            }, 15000))
            return PressTarget{};
        return ready(overlay->findChild<CRedPacketAnimationButton*>());
    };
    row("student: grab a red packet, another arriving meanwhile", "STUDENT",
        [giveRedPacket, redPacketButton](CDovivavMainWindowTest* t) {
            return giveRedPacket(t, 7001) ? redPacketButton(t, 7001, 1) : PressTarget{};
        }, QStringList{QStringLiteral("late grab_red_packet 4000 [{\"success\":true,\"data\":5}]|"
                                      "answer grab_red_packet [{\"success\":true,\"data\":{}}]")},
        QStringList{"grab_red_packet"}, "grab_red_packet", "grab_red_packet", 30, "",
        // After the coins are shown and gone, the second packet in its place.
        [redPacketButton](CDovivavMainWindowTest* t) { return redPacketButton(t, 7002, 1); },
        [giveRedPacket](CDovivavMainWindowTest* t) {
            QPointer<CBriefCoveredMsgWidget> overlay = t->window()->m_briefCoveredMsgWidget.data();
            if (!overlay || !giveRedPacket(t, 7002)
                || !QTest::qWaitFor([overlay] { return !overlay || overlay->pendingRedPackets().size() == 2; }, 15000))
                return PressTarget{};
            // Not the packet being grabbed shown again.
            return overlay && !overlay->isVisible() ? PressTarget{t->window(), QPoint()} : PressTarget{};
        });

    // Tutor: a seat's microphone before the lesson, while the tutor holds the class (during the
    // lesson the teacher does, and the tutor's seat buttons are disabled).
    row("tutor: a seat's microphone before the lesson, on in its place", "TUTOR", [](CDovivavMainWindowTest* t) {
        CYqYavCore::instance()->courseInfo.progress = QStringLiteral("PRE_LESSON");
        CCameraDisplayWidget* seat = t->seatStudent(QStringLiteral("s1"));
        return ready(seat ? seat->micButton() : nullptr);
    }, QStringList{}, QStringList{"off_user_mic", "on_user_mic"}, "off_user_mic", "on_user_mic", 30);
}

void CDovivavMainWindowTest::doublePressSendsOnce()
{
    QFETCH(QString, role);
    QFETCH(OpenPanel, open);
    QFETCH(QStringList, scripts);
    QFETCH(QStringList, watched);
    QFETCH(QString, sent);
    QFETCH(QString, again);
    QFETCH(int, gapMs);
    QFETCH(QString, secondOn);
    QFETCH(OpenPanel, beforeAgain);
    QFETCH(OpenPanel, between);
    makeWindow(role);
    for (const QString& line : qAsConst(scripts)) {
        const QStringList parts = line.split(QLatin1Char('|'));
        QVERIFY2(script(parts.value(0), parts.value(1)), qPrintable(line));
    }
    m_mark = m_room.server.reports().size();
    const PressTarget target = open(this);
    QVERIFY2(target.widget && target.widget->isVisible(), "the button is not on screen");
    const QPoint global = target.widget->mapToGlobal(target.at.isNull() ? target.widget->rect().center() : target.at);
    waitForQuiet();
    m_mark = m_room.server.reports().size();
    m_room.http.clearRequests();
    QWidget* there = QApplication::widgetAt(global);
    QVERIFY2(there == target.widget || target.widget->isAncestorOf(there),
             qPrintable(QStringLiteral("covered by %1 %2").arg(there ? there->metaObject()->className() : "nothing",
                                                                 there ? there->objectName() : QString())));

    pressAt(global, target.widget);
    if (gapMs >= 0)
        QTest::qWait(gapMs);
    if (between)
        QVERIFY(between(this).widget);
    if (!secondOn.isEmpty()) {
        QWidget* next = QApplication::widgetAt(global);
        QVERIFY(next);
        QCOMPARE(next->objectName(), secondOn);
    }
    pressAt(global, target.widget);
    QTRY_VERIFY_WITH_TIMEOUT(requests({sent}) >= 1, 15000);
    // The answer in, the hold over; a second request would have come by now.
    QTRY_VERIFY_WITH_TIMEOUT(!busyAt(global), 20000);
    QTest::qWait(300);
    QCOMPARE(requests({sent}), 1);
    QCOMPARE(requests(watched), 1);
    shoot(qPrintable(QStringLiteral("presses-") + QString::fromLatin1(QTest::currentDataTag())
                                                     .replace(QRegularExpression(QStringLiteral("[^a-z0-9]+")), QStringLiteral("-"))));

    if (beforeAgain)
        QVERIFY(beforeAgain(this).widget);
    const int before = requests({again});
    pressAt(global, target.widget);
    QTRY_VERIFY_WITH_TIMEOUT(requests({again}) > before, 15000);
}

// A second student's answers that reach an open panel (a late reply) replace the first's, under
// that student's name, and "Corrected" corrects that student. Previously they were appended.
void CDovivavMainWindowTest::reusedCorrectingPanelShowsOneStudent()
{
    makeWindow(QStringLiteral("TEACHER"));
    CYqYavCore* core = CYqYavCore::instance();
    CClassroomExamManager* exams = CClassroomExamManager::instance();
    ExamCorrectingState& state = core->correctingState;
    state.questionId = QStringLiteral("fill-1");
    state.studentId = QStringLiteral("s1");
    state.studentName = QStringLiteral("张三");
    send(SE_FB_USER_ANSWER_ACK, answersOf(2, QStringLiteral("apple ")));
    QVERIFY(exams->isCorrectingPanelShown());
    state.studentId = QStringLiteral("s2");
    state.studentName = QStringLiteral("李四");
    state.rightCount = 1;
    send(SE_FB_USER_ANSWER_ACK, answersOf(3, QStringLiteral("pear ")));
    FormCorrectingPanel* panel = exams->correctingPanel();
    QVERIFY(panel);
    QTRY_COMPARE(panel->answerRows().size(), 3);
    QCOMPARE(panel->findChild<QLabel*>(QStringLiteral("stu_name"))->text(), QStringLiteral("李四"));
    QCOMPARE(panel->rightCountLabel()->text(), QStringLiteral("1"));
    shoot("presses-reused-correcting-panel");
    for (CCorrectingDataListItem* answer : panel->answerRows()) {
        QVERIFY(answer->findChild<QTextEdit*>()->toPlainText().startsWith(QStringLiteral("pear")));
        answer->findChildren<QPushButton*>().first()->click();
    }
    m_mark = m_room.server.reports().size();
    QTest::mouseClick(panel->correctedButton(), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(requests({QStringLiteral("whiteboard_data")}) >= 1, 15000);
    QStringList corrections;
    const std::vector<QJsonObject> reports = m_room.server.reports();
    for (size_t i = m_mark; i < reports.size(); ++i) {
        const QString args = QString::fromUtf8(QJsonDocument(reports[i].value(QStringLiteral("args")).toArray()).toJson(QJsonDocument::Compact));
        if (reports[i].value(QStringLiteral("name")).toString() == QLatin1String("whiteboard_data")
            && args.contains(QStringLiteral("teacherCorrection")))
            corrections << args;
    }
    QCOMPARE(corrections.size(), 1);
    const QString wire = corrections.first();
    QVERIFY2(wire.contains(QStringLiteral("\"sid\":\"s2\"")), qPrintable(wire));
    QVERIFY2(wire.count(QStringLiteral("\"right\"")) + wire.count(QStringLiteral("\"wrong\""))
                     + wire.count(QStringLiteral("\"partRight\"")) == 3,
             qPrintable(wire));
}

YQ_WEBENGINE_TEST_MAIN(CDovivavMainWindowTest)
#include "tst_presses.moc"
