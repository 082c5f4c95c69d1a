// The classroom's request buttons pressed twice within 50 ms at one spot, in a real window against
// the scripted socket.io 2.5.1 room server, which counts the requests it gets: a teacher's,
// a tutor's and a student's panels. Each double press sends exactly one request, the second press
// landing on whatever the first left under the pointer (the timer's next page, Hide in place of
// Publish, the next table row); a press after the answer sends again. The holds last as long as
// their request: through the window's queued roads, a placement going on, the backend's time and
// the self-study start's chain; a request never answered gives its button back with its failure
// told once. Also: a correcting panel that a late answer reuses shows that student alone and
// corrects that student.
#include "CAnswerMachineManager.h"
#include "CBriefCoveredMsgWidget.h"
#include "CCameraDisplayWidget.h"
#include "CCameraHoverToolArrowWidget.h"
#include "CChatEmotionPanel.h"
#include "CEmotionItem.h"
#include "CGroupRoomManager.h"
#include "CHandsupToolWidget.h"
#include "CIconButton.h"
#include "CManagerStudentWidget.h"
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
#include "CRequestGuard.h"
#include "CSettingWidget.h"
#include "CSlideMsgWidget.h"
#include "CSocketControl.h"
#include "CSortIndicatorLabel.h"
#include "CSpuManager.h"
#include "CStudentGroupWidget.h"
#include "CStudentListWidget.h"
#include "CStudentSearchItem.h"
#include "CStudentSearchListWidget.h"
#include "CStudentSearchWidget.h"
#include "CStudentToolsWidget.h"
#include "CStudyRoomManager.h"
#include "CStudyTaskSetting.h"
#include "CSwitchButton.h"
#include "CTimerManager.h"
#include "CTipsButton.h"
#include "CToastMessage.h"
#include "CToolPanel.h"
#include "CYqYavCore.h"
#include "ClassroomProgramHooks.h"
#include "ClassroomRoomFixture.h"
#include "ClassroomRoomScript.h"
#include "ClassroomRosterSupport.h"
#include "ClassroomTestSupport.h"
#include "FormExamSetting.h"
#include "FormHandsUpList.h"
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
#include <QCheckBox>
#include <QTextEdit>
#include <QPushButton>
#include <QWindow>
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
    core->courseInfo.listedStudentCount = 3;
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

// A double click as a mouse gives it, through the window system: the second press, 50 ms after
// the first at the same spot, is a double click's and goes to whatever is there by then (after
// @p between, if given).
void mouseDoubleClickAt(const QPoint& global, const std::function<void()>& between = {})
{
    static int stamp = 100000000;
    stamp += 100000;
    const auto send = [](const QPoint& at, QEvent::Type type, int time) {
        QWidget* there = QApplication::widgetAt(at);
        QWindow* window = there ? there->window()->windowHandle() : nullptr;
        if (!window)
            return;
        const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
        qt_handleMouseEvent(window, window->mapFromGlobal(at), at, held, Qt::LeftButton, type, Qt::NoModifier, time);
    };
    send(global, QEvent::MouseButtonPress, stamp);
    send(global, QEvent::MouseButtonRelease, stamp + 20);
    QTest::qWait(50);
    if (between)
        between();
    send(global, QEvent::MouseButtonPress, stamp + 70);
    send(global, QEvent::MouseButtonRelease, stamp + 90);
}

class CDovivavMainWindowTest;
using OpenPanel = std::function<PressTarget(CDovivavMainWindowTest*)>;
Q_DECLARE_METATYPE(OpenPanel)
// What must hold once a row's presses are over.
using Check = std::function<bool(CDovivavMainWindowTest*)>;
Q_DECLARE_METATYPE(Check)

class CDovivavMainWindowTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void doublePressSendsOnce_data();
    void doublePressSendsOnce();
    void unansweredPressComesBackWithItsFailure_data();
    void unansweredPressComesBackWithItsFailure();
    void slowAnswerHoldsPastTheRoomsTime_data();
    void slowAnswerHoldsPastTheRoomsTime();
    void pressDuringAPlacementIsHeld_data();
    void pressDuringAPlacementIsHeld();
    void doubleClickOnBackStartsNoSelfStudy();
    void reusedCorrectingPanelShowsOneStudent();

public:
    CDovivavMainWindow* window() const { return m_window; }
    void send(SignalEventType code, void* payload = nullptr, int status = 0)
    {
        m_window->onSignalResponse(code, QString(), status, payload);
    }
    // The room's requests of these names since the row began.
    int requests(const QStringList& names);
    // The names of all of them, for a failure's message.
    QString requestsSinceMark();
    bool script(const QString& line, const QString& undo);
    // The correcting window with the given students on page 1 of @p pages.
    CExamDataInfo* correctingTable(const QList<ExamCorrectingData>& rows, int pages);
    // The teacher's timer, started when @p running (its start answered).
    QWidget* timerPanel(bool running);
    QPushButton* timerButton(const char* name) const;
    // A student's seat on the table.
    CCameraDisplayWidget* seatStudent(const QString& userId);
    // A student of the roster seated on the table by the window's own placement.
    CCameraDisplayWidget* placedSeat(const QString& userId);
    // The roster with its two groups (s1 and s2 in group 0, s3 in group 1).
    CStudentListWidget* roster();
    // The roster's search finished on @p text, and its row of @p userId.
    CStudentSearchItem* searchRow(const QString& text, const QString& userId);
    // The hands-up list with @p userId's hand up, and its row's button @p name.
    QPushButton* handsUpButton(const QString& userId, const char* name);
    // The settings panel, opened by its button.
    CSettingWidget* settingPanel();
    // A seat's tools, opened by a click on it.
    CCameraHoverToolArrowWidget* seatTools(CCameraDisplayWidget* seat);
    // The self-study task setting, with @p micro chosen (its lectures) or not.
    CStudyTaskSetting* studyTaskSetting(bool micro);
    // The tool bar's button of @p type, on screen.
    PressTarget toolBarButton(int type);
    // The button @p open shows, and where to press it (global), once the room is quiet; the
    // row's requests are counted from then.
    PressTarget openQuietly(const OpenPanel& open);
    // Every toast shown from now on, once each, and the texts of those shown since.
    void watchToasts();
    QStringList toasts() const { return m_toasts; }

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
    QTimer m_toastScan;
    QSet<QObject*> m_toastsAlive;
    QStringList m_toasts;
};

void CDovivavMainWindowTest::initTestCase()
{
    const QString failed = m_room.start(this);
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
    setLesson(QStringLiteral("TEACHER"));
    classroomtest::installClassroomHooks();
    // The room stays the one the fixture entered: a window's road waits for it to close as long
    // as a row lasts, and does not connect again meanwhile (which would drop what is in flight).
    CDovivavMainWindow::roadWaits().socketCloseTicks = 3600;
    m_toastScan.setInterval(20);
    connect(&m_toastScan, &QTimer::timeout, this, [this] {
        for (QWidget* widget : QApplication::allWidgets()) {
            auto* toast = qobject_cast<CToastMessage*>(widget);
            if (!toast || m_toastsAlive.contains(toast))
                continue;
            m_toastsAlive.insert(toast);
            connect(toast, &QObject::destroyed, this, [this, toast] { m_toastsAlive.remove(toast); });
            QStringList texts;
            for (QLabel* label : toast->findChildren<QLabel*>())
                if (!label->text().isEmpty())
                    texts << label->text();
            m_toasts << texts.join(QLatin1Char(' '));
        }
    });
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
    m_toastScan.stop();
    m_toasts.clear();
    m_room.http.setDefaultReply(YqTestHttpServer::Reply::envelope("0", "", "null"));
    for (const char* path : {"/api/yv-lec/teacherProperties/setCommonTeacherProperties",
                             "/api/yv-lec/selfStudyRoom/micro/snapshot/add"})
        m_room.http.setReply(QLatin1String(path), YqTestHttpServer::Reply::envelope("0", "", "null"));
    CStudyRoomManager* study = CStudyRoomManager::instance();
    study->stopSelfStudyRoomPrepared(true);
    study->microLectureChosen = false;
    study->examTaskChosen = false;
    study->setInSelfStudyRoomExam(false);
    CYqYavCore::instance()->microLectures.clear();
    CGroupRoomManager* rooms = CGroupRoomManager::instance();
    rooms->closeManagerStudentWidget();
    rooms->setAutoAgreeJoin(false);
    rooms->setDrillRoomSeatInfoList({});
    rooms->setApplyDrillRoomList({});
    CYqYavCore::instance()->allEmotions.clear();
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

QString CDovivavMainWindowTest::requestsSinceMark()
{
    QStringList names;
    const std::vector<QJsonObject> reports = m_room.server.reports();
    for (size_t i = m_mark; i < reports.size(); ++i)
        if (reports[i].value(QStringLiteral("event")).toString() == QLatin1String("request"))
            names << reports[i].value(QStringLiteral("name")).toString();
    for (const auto& request : m_room.http.requests())
        names << request.path;
    return QStringLiteral("requests since the row began: ") + names.join(QStringLiteral(", "));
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

CCameraDisplayWidget* CDovivavMainWindowTest::placedSeat(const QString& userId)
{
    CStudentListWidget* list = roster();
    const YqUserInfo* listed = list ? list->getUserInfoById(userId) : nullptr;
    if (!listed)
        return nullptr;
    YqUserInfo user = *listed;
    user.positionKind = QStringLiteral("table");
    user.onTableOrWall = true;
    user.onMic = true;
    user.onVideo = true;
    m_window->manageUserOnTabelAndWall({user}, false, true);
    CCameraDisplayWidget* seat = nullptr;
    if (!QTest::qWaitFor([&] { return !m_window->placementPending() && (seat = m_window->getCameraDisplayWidget(userId)); }, 15000))
        return nullptr;
    return seat->isVisible() && QTest::qWaitForWindowExposed(seat->window()) ? seat : nullptr;
}

CStudentListWidget* CDovivavMainWindowTest::roster()
{
    CStudentListWidget* list = m_window->m_studentListWidget;
    if (!list)
        return nullptr;
    if (list->groupRows().size() != 2)
        send(SE_CURRENT_USER_CONNECT_ACK, classroomtest::twoGroups());
    return list->groupRows().size() == 2 ? list : nullptr;
}

CStudentSearchItem* CDovivavMainWindowTest::searchRow(const QString& text, const QString& userId)
{
    CStudentListWidget* list = roster();
    if (!list)
        return nullptr;
    CStudentSearchWidget* box = list->searchBox();
    emit box->startSearch();
    box->setSearchText(text);
    emit box->finishSearch(text, true);
    CStudentSearchItem* row = nullptr;
    (void)QTest::qWaitFor([&] {
        row = nullptr;
        if (CStudentSearchListWidget* found = list->searchList())
            for (CStudentSearchItem* item : found->items())
                if (item->isVisible() && item->userId() == userId)
                    row = item;
        return row && row->searchFinished();
    }, 10000);
    return row && row->searchFinished() ? row : nullptr;
}

QPushButton* CDovivavMainWindowTest::handsUpButton(const QString& userId, const char* name)
{
    CStudentListWidget* list = roster();
    if (!list || !m_window->m_handsupToolWidget)
        return nullptr;
    send(SE_HANDS_UP_EVENT, new HandsCountInfo{3, 1, {userId}});
    m_window->m_handsupToolWidget->pushButton()->click();
    const auto find = [&]() -> QPushButton* {
        if (!list->handsUpList())
            return nullptr;
        for (HandsUpListItem* row : list->handsUpList()->findChildren<HandsUpListItem*>())
            if (row->getUserId() == userId)
                return row->findChild<QPushButton*>(QLatin1String(name));
        return nullptr;
    };
    // The list opened after the hand went up: the room's hands-up list reply brings the row.
    if (!find() && list->getUserInfoById(userId))
        send(SE_HANDS_UP_LIST_ACK, classroomtest::oneRaisedHand(*list->getUserInfoById(userId)));
    return find();
}

CSettingWidget* CDovivavMainWindowTest::settingPanel()
{
    QAbstractButton* setting = m_window->m_btSetting;
    if (!ready(setting).widget)
        return nullptr;
    QTest::mouseClick(setting, Qt::LeftButton);
    CSettingWidget* panel = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* found = qobject_cast<CSettingWidget*>(top))
            panel = found;
    return panel;
}

CCameraHoverToolArrowWidget* CDovivavMainWindowTest::seatTools(CCameraDisplayWidget* seat)
{
    if (!seat)
        return nullptr;
    QTest::mouseClick(seat, Qt::LeftButton, Qt::NoModifier, seat->rect().center());
    CCameraHoverToolArrowWidget* tools = seat->hoverTool();
    return tools && QTest::qWaitFor([tools] { return tools->isVisible(); }, 5000)
                   && QTest::qWaitForWindowExposed(tools->window())
               ? tools
               : nullptr;
}

CStudyTaskSetting* CDovivavMainWindowTest::studyTaskSetting(bool micro)
{
    CYqYavCore* core = CYqYavCore::instance();
    core->microLectures.clear();
    if (micro) {
        MicroLecture lecture;
        lecture.joinCourseId = 5;
        lecture.joinVideoDuration = 60;
        core->microLectures = {lecture};
    }
    CStudyRoomManager* study = CStudyRoomManager::instance();
    study->microLectureChosen = micro;
    study->examTaskChosen = false;
    m_window->showStudyTaskSetting(true);
    return study->studyTaskSetting();
}

void CDovivavMainWindowTest::watchToasts()
{
    m_toasts.clear();
    m_toastsAlive.clear();
    m_toastScan.start();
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
                                              // loop between them (input queued behind a busy GUI);
                                              // -2: that, and the second press goes where the first
                                              // went (queued for its window before it went away)
    QTest::addColumn<QString>("secondOn");    // the button the first press leaves at the spot
    QTest::addColumn<OpenPanel>("beforeAgain"); // sets up the press after the answer, if it needs to
    QTest::addColumn<OpenPanel>("between");     // what the room does between the two presses, if anything
    QTest::addColumn<Check>("settled");         // what holds once the double press is answered

    const auto row = [](const char* name, const char* role, OpenPanel open, const QStringList& scripts,
                        const QStringList& watched, const char* sent, const char* again, int gapMs,
                        const char* secondOn = "", OpenPanel beforeAgain = OpenPanel(), OpenPanel between = OpenPanel(),
                        Check settled = Check()) {
        QTest::newRow(name) << QString::fromLatin1(role) << open << scripts << watched << QString::fromLatin1(sent)
                            << QString::fromLatin1(again) << gapMs << QString::fromLatin1(secondOn) << beforeAgain
                            << between << settled;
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
    const auto tool = [](int type) { return OpenPanel([type](CDovivavMainWindowTest* t) { return t->toolBarButton(type); }); };
    const auto refuse = [](const char* event) {
        return QStringLiteral("answer %1 [{\"success\":false,\"desc\":\"no\"}]|answer %1 [{\"success\":true,\"data\":{}}]")
            .arg(QLatin1String(event));
    };
    // The tool bar closes as its tool opens: it is opened again for the press after the answer,
    // once the button's hold is over (the closed tool bar hid the busy cursor the row waits on).
    const auto reopen = [tool](int type) {
        return OpenPanel([tool, type](CDovivavMainWindowTest* t) {
            const PressTarget target = tool(type)(t);
            QWidget* button = target.widget;
            if (button && !QTest::qWaitFor([button] { return button->cursor().shape() != Qt::BusyCursor; }, 20000))
                return PressTarget{};
            return target;
        });
    };
    row("teacher: tool bar random selection", "TEACHER", tool(CToolPanel::RandomSelection), QStringList{refuse("selector_begin")},
        QStringList{"selector_begin"}, "selector_begin", "selector_begin", 30, "", reopen(CToolPanel::RandomSelection));
    row("teacher: tool bar group room", "TEACHER", tool(CToolPanel::GroupRoom), QStringList{refuse("drill_room_state")},
        QStringList{"drill_room_state"}, "drill_room_state", "drill_room_state", 30, "", reopen(CToolPanel::GroupRoom));
    row("teacher: tool bar exam", "TEACHER", tool(CToolPanel::ClassroomExam), QStringList{refuse("doorexam_list")},
        QStringList{"doorexam_list"}, "doorexam_list", "doorexam_list", 30, "", reopen(CToolPanel::ClassroomExam));
    row("teacher: tool bar little blackboard", "TEACHER", tool(CToolPanel::LittleBlackBoard),
        QStringList{refuse("open_flexible_blackboard")}, QStringList{"open_flexible_blackboard"},
        "open_flexible_blackboard", "open_flexible_blackboard", 30, "", reopen(CToolPanel::LittleBlackBoard));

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

    // Teacher: every step-up, step-down, praise and ban of the roster, the lists and the seats.
    // Each reaches the room through the window's queued roads, after the click has returned.
    const QStringList stage{"on_table", "off_table"};
    // Answered after the double click: the seats' relayout it brings moves the activity panels.
    const QString lateStepUp = QStringLiteral("late on_table 1500 [{\"success\":true,\"data\":{}}]|"
                                              "answer on_table [{\"success\":true,\"data\":{}}]");
    row("teacher: the roster group's step-up", "TEACHER", [](CDovivavMainWindowTest* t) {
        CStudentListWidget* list = t->roster();
        return ready(list ? list->groupRows().at(1)->stepUpButton() : nullptr);
    }, QStringList{}, stage, "on_table", "on_table", 30);
    row("teacher: a search row's step-up", "TEACHER", [](CDovivavMainWindowTest* t) {
        CStudentSearchItem* row = t->searchRow(QStringLiteral("王五"), QStringLiteral("s3"));
        return ready(row ? row->stepUpButton() : nullptr);
    }, QStringList{}, stage, "on_table", "on_table", 30);
    row("teacher: a search row's praise", "TEACHER", [](CDovivavMainWindowTest* t) {
        CStudentSearchItem* row = t->searchRow(QStringLiteral("王五"), QStringLiteral("s3"));
        return ready(row ? row->praiseButton() : nullptr);
    }, QStringList{}, QStringList{"praise"}, "praise", "praise", 30);
    row("teacher: a search row's chat ban", "TEACHER", [](CDovivavMainWindowTest* t) {
        CStudentSearchItem* row = t->searchRow(QStringLiteral("王五"), QStringLiteral("s3"));
        return ready(row ? row->onChatButton() : nullptr);
    }, QStringList{}, QStringList{"off_chat", "on_chat"}, "off_chat", "on_chat", 30);
    row("teacher: the hands-up list's step-up", "TEACHER", [](CDovivavMainWindowTest* t) {
        return ready(t->handsUpButton(QStringLiteral("s2"), "stepup_button"));
    }, QStringList{}, stage, "on_table", "on_table", 30);
    row("teacher: the random selection's step-up", "TEACHER", [](CDovivavMainWindowTest* t) {
        if (!t->roster())
            return PressTarget{};
        RandomSelectionInfo info;
        info.selectorOpen = true;
        info.userInfo.userId = QStringLiteral("s1");
        info.userInfo.name = QStringLiteral("张三");
        info.userInfo.online = true;
        t->window()->showRandomSelector(true, 0, &info);
        CRandomSelectionPanel* panel = CRandomSelectionManager::instance()->panel();
        return ready(panel ? panel->findChild<CIconButton*>(QStringLiteral("stepup_button")) : nullptr);
    }, QStringList{lateStepUp}, stage, "on_table", "on_table", 30, "", [](CDovivavMainWindowTest*) {
        // The courseware laid out again with the answer's seats: the panel where it is now.
        CRandomSelectionPanel* panel = CRandomSelectionManager::instance()->panel();
        return ready(panel ? panel->findChild<CIconButton*>(QStringLiteral("stepup_button")) : nullptr);
    });
    row("teacher: the race winner's step-up", "TEACHER", [](CDovivavMainWindowTest* t) {
        if (!t->roster())
            return PressTarget{};
        CompetitiveAnswerInfo info;
        info.userId = QStringLiteral("s1");
        info.name = QStringLiteral("张三");
        info.competeSuccess = true;
        t->window()->showCompetitiveAnswer(true, 3, &info);
        CCompetitiveAnswerPanel* panel = CCompetitiveAnswerManager::instance()->panel();
        return ready(panel ? panel->findChild<QAbstractButton*>(QStringLiteral("stepup_button")) : nullptr);
    }, QStringList{lateStepUp}, stage, "on_table", "on_table", 30, "", [](CDovivavMainWindowTest*) {
        // The courseware laid out again with the answer's seats: the panel where it is now.
        CCompetitiveAnswerPanel* panel = CCompetitiveAnswerManager::instance()->panel();
        return ready(panel ? panel->findChild<QAbstractButton*>(QStringLiteral("stepup_button")) : nullptr);
    });
    // A seat's tools, which go with the first press: the second, queued for their window before
    // they went, reaches the same button. A step-down's answer leaves the seat (the room's event
    // takes it off).
    row("teacher: a seat's step-down", "TEACHER", [](CDovivavMainWindowTest* t) {
        CCameraHoverToolArrowWidget* tools = t->seatTools(t->placedSeat(QStringLiteral("s1")));
        return ready(tools ? tools->stepDownButton() : nullptr);
    }, QStringList{}, stage, "off_table", "off_table", -2, "", [](CDovivavMainWindowTest* t) {
        CCameraHoverToolArrowWidget* tools = t->seatTools(t->window()->getCameraDisplayWidget(QStringLiteral("s1")));
        return PressTarget{tools ? tools->stepDownButton() : nullptr, QPoint()};
    });
    row("teacher: a seat's praise", "TEACHER", [](CDovivavMainWindowTest* t) {
        CCameraHoverToolArrowWidget* tools = t->seatTools(t->placedSeat(QStringLiteral("s1")));
        return ready(tools ? tools->praiseButton() : nullptr);
    }, QStringList{}, QStringList{"praise"}, "praise", "praise", -2, "", [](CDovivavMainWindowTest* t) {
        CCameraHoverToolArrowWidget* tools = t->seatTools(t->window()->getCameraDisplayWidget(QStringLiteral("s1")));
        return PressTarget{tools ? tools->praiseButton() : nullptr, QPoint()};
    });

    // Teacher: the group room's auto-admit, which admits the waiting student at once: a double
    // click leaves it on, with one admission.
    row("teacher: the group room's auto-admit", "TEACHER", [](CDovivavMainWindowTest* t) {
        CGroupRoomManager* rooms = CGroupRoomManager::instance();
        DrillRoomSeatInfo free;
        free.seatName = QStringLiteral("A");
        rooms->setDrillRoomSeatInfoList({free});
        rooms->setApplyDrillRoomList({{QStringLiteral("name-a1"), QStringLiteral("a1")}});
        rooms->showManagerStudentWidget(t->window()->geometry(), t->window());
        CManagerStudentWidget* panel = rooms->managerStudentWidget();
        return ready(panel ? panel->autoJoinBox() : nullptr, QPoint(8, 8));
    }, QStringList{}, QStringList{"agree_join_drill_room"}, "agree_join_drill_room", "agree_join_drill_room", 30, "",
        [](CDovivavMainWindowTest*) {
            // Off again, another student waiting: the next press admits them.
            CGroupRoomManager* rooms = CGroupRoomManager::instance();
            CManagerStudentWidget* panel = rooms->managerStudentWidget();
            if (!panel)
                return PressTarget{};
            panel->autoJoinBox()->setChecked(false);
            rooms->setAutoAgreeJoin(false);
            rooms->setApplyDrillRoomList({{QStringLiteral("name-a2"), QStringLiteral("a2")}});
            return PressTarget{panel->autoJoinBox(), QPoint()};
        }, OpenPanel(), [](CDovivavMainWindowTest*) {
            CGroupRoomManager* rooms = CGroupRoomManager::instance();
            return rooms->isAutoAgreeJoin() && rooms->managerStudentWidget()->autoJoinBox()->isChecked();
        });

    // Tutor: the roll call's sort arrow; two lists asked for could come back in either order.
    row("tutor: the roll call's sort arrow", "TUTOR", [](CDovivavMainWindowTest* t) {
        t->window()->showMusterRoster(true);
        FormMusterRoster* roster = CMusterRosterManager::instance()->musterRoster();
        if (!roster || !ready(roster->findChild<QPushButton*>(QStringLiteral("next_page_button")), QPoint(), 15000).widget)
            return PressTarget{};
        auto* coins = roster->findChild<CSortIndicatorLabel*>(QStringLiteral("prism_coin"));
        return ready(coins ? coins->findChild<QPushButton*>(QStringLiteral("ascend_order_button")) : nullptr);
    }, QStringList{QStringLiteral("answer muster_roster_list [{\"success\":true,\"data\":{\"stuCount\":30,\"onlineStuCount\":2,"
                                  "\"totalPage\":3,\"studentStatises\":[]}}]|answer muster_roster_list [{\"success\":true,\"data\":{}}]")},
        QStringList{"muster_roster_list"}, "muster_roster_list", "muster_roster_list", 30);

    // The settings' automatic chat ban while the answer machine runs (a backend request), which
    // flips when the server confirms: a double click leaves it flipped once, with one toast.
    const auto answerBanSwitch = [](CDovivavMainWindowTest* t) {
        CYqYavCore::instance()->appConfig.silentInQuestionHandle = false;
        CSettingWidget* panel = t->settingPanel();
        t->watchToasts();
        return ready(panel ? panel->answerSwitch() : nullptr);
    };
    const auto answerBanFlippedOnce = [](CDovivavMainWindowTest* t) {
        QTest::qWait(500);
        return CYqYavCore::instance()->appConfig.silentInQuestionHandle && t->toasts().size() == 1;
    };
    const char* properties = "/api/yv-lec/teacherProperties/setCommonTeacherProperties";
    row("teacher: the settings' automatic chat ban", "TEACHER", answerBanSwitch, QStringList{}, QStringList{properties},
        properties, properties, 30, "", OpenPanel(), OpenPanel(), answerBanFlippedOnce);
    row("tutor: the settings' automatic chat ban", "TUTOR", answerBanSwitch, QStringList{}, QStringList{properties},
        properties, properties, 30, "", OpenPanel(), OpenPanel(), answerBanFlippedOnce);
    row("teacher: the settings' automatic chat ban of the courseware's questions", "TEACHER",
        [](CDovivavMainWindowTest* t) {
            CYqYavCore::instance()->appConfig.silentInYql = false;
            CSettingWidget* panel = t->settingPanel();
            t->watchToasts();
            return ready(panel ? panel->yqlSwitch() : nullptr);
        }, QStringList{}, QStringList{properties}, properties, properties, 30, "", OpenPanel(), OpenPanel(),
        [](CDovivavMainWindowTest* t) {
            QTest::qWait(500);
            return CYqYavCore::instance()->appConfig.silentInYql && t->toasts().size() == 1;
        });

    // Teacher: the correcting panel's back, its request sent behind the pages' whiteboard
    // messages (on their thread) and answered late; another request's generic failure comes in
    // between, which is not this press's answer.
    row("teacher: the correcting panel's back, answered after 2.5 s", "TEACHER", [](CDovivavMainWindowTest* t) {
        ExamCorrectingState& state = CYqYavCore::instance()->correctingState;
        state.questionId = QStringLiteral("fill-1");
        state.studentId = QStringLiteral("s1");
        state.studentName = QStringLiteral("张三");
        t->send(SE_FB_USER_ANSWER_ACK, answersOf(2, QStringLiteral("apple ")));
        FormCorrectingPanel* panel = CClassroomExamManager::instance()->correctingPanel();
        return ready(panel ? panel->backArrow() : nullptr);
    }, QStringList{QStringLiteral("late whiteboard_data 2500 [{\"success\":true,\"data\":{}}]|"
                                  "answer whiteboard_data [{\"success\":true,\"data\":{}}]")},
        QStringList{"whiteboard_data"}, "whiteboard_data", "whiteboard_data", 1200, "", OpenPanel(),
        [](CDovivavMainWindowTest* t) {
            emit CSocketControl::instance()->sigSignalResponse(SE_GENERIC_ERROR, QStringLiteral("another"), -1, nullptr);
            return PressTarget{t->window(), QPoint()};
        });

    // Student: an emoticon, whose panel goes with the first press: the second, queued for the
    // panel's window before it went, reaches the emoticon.
    const OpenPanel emoticons = [](CDovivavMainWindowTest* t) {
        ChatEmotion smile;
        smile.emoticonId = 11;
        smile.seriesId = 7;
        smile.content = QStringLiteral("https://127.0.0.1/pic/11.png");
        smile.imageUrl = smile.content;
        CYqYavCore::instance()->allEmotions = {smile};
        CYqYavCore::instance()->emotionTab = 0;
        t->window()->showChatEmotionPanel(true);
        CChatEmotionPanel* panel = t->window()->m_chatEmotionPanel;
        if (!panel || !QTest::qWaitFor([panel] { return !panel->items().isEmpty() && panel->items().first()->isVisible(); }, 10000))
            return PressTarget{};
        return ready(panel->items().first());
    };
    row("student: an emoticon, both presses before its panel goes", "STUDENT", emoticons, QStringList{},
        QStringList{"chat_message"}, "chat_message", "chat_message", -2, "", emoticons);

    // Student: a red packet's grab, both presses queued before the overlay went.
    row("student: grab a red packet, both presses before the overlay goes", "STUDENT",
        [giveRedPacket, redPacketButton](CDovivavMainWindowTest* t) {
            return giveRedPacket(t, 7101) ? redPacketButton(t, 7101, 1) : PressTarget{};
        }, QStringList{QStringLiteral("answer grab_red_packet [{\"success\":true,\"data\":5}]|"
                                      "answer grab_red_packet [{\"success\":true,\"data\":{}}]")},
        QStringList{"grab_red_packet"}, "grab_red_packet", "grab_red_packet", -2, "",
        [giveRedPacket, redPacketButton](CDovivavMainWindowTest* t) {
            return giveRedPacket(t, 7102) ? redPacketButton(t, 7102, 1) : PressTarget{};
        }, OpenPanel(), [](CDovivavMainWindowTest* t) {
            // One result overlay, for the one grab.
            QTest::qWait(300);
            int results = 0;
            for (QWidget* widget : QApplication::allWidgets())
                results += widget->objectName() == QLatin1String("redPacketGrabbedView") && widget->isVisible();
            return results <= 1 && t->window();
        });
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
    QFETCH(Check, settled);
    makeWindow(role);
    for (const QString& line : qAsConst(scripts)) {
        const QStringList parts = line.split(QLatin1Char('|'));
        QVERIFY2(script(parts.value(0), parts.value(1)), qPrintable(line));
    }
    m_mark = m_room.server.reports().size();
    const PressTarget target = open(this);
    QVERIFY2(target.widget && target.widget->isVisible(), "the button is not on screen");
    const QPoint global = target.widget->mapToGlobal(target.at.isNull() ? target.widget->rect().center() : target.at);
    QPointer<QWidget> pressed = target.widget;
    waitForQuiet();
    QVERIFY2(pressed && pressed->isVisible(), "the button went while the room settled");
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
    if (gapMs == -2)
        QTest::mouseClick(target.widget, Qt::LeftButton, Qt::NoModifier, target.widget->mapFromGlobal(global));
    else
        pressAt(global, target.widget);
    QTRY_VERIFY_WITH_TIMEOUT(requests({sent}) >= 1, 15000);
    // The answer in, the hold over; a second request would have come by now.
    QTRY_VERIFY_WITH_TIMEOUT(!busyAt(global), 20000);
    QTest::qWait(300);
    QCOMPARE(requests({sent}), 1);
    QCOMPARE(requests(watched), 1);
    if (settled)
        QVERIFY2(settled(this), "not as one press leaves it");
    shoot(qPrintable(QStringLiteral("presses-") + QString::fromLatin1(QTest::currentDataTag())
                                                     .replace(QRegularExpression(QStringLiteral("[^a-z0-9]+")), QStringLiteral("-"))));

    QPoint againAt = global;
    if (beforeAgain) {
        const PressTarget next = beforeAgain(this);
        QVERIFY(next.widget);
        // A button shown again (a panel that went with the answer) is pressed where it is now,
        // once its hold is over.
        if (qobject_cast<QAbstractButton*>(next.widget)) {
            againAt = next.widget->mapToGlobal(next.at.isNull() ? next.widget->rect().center() : next.at);
            QTRY_VERIFY_WITH_TIMEOUT(!busyAt(againAt), 20000);
        }
    }
    const int before = requests({again});
    pressAt(againAt, target.widget);
    QTRY_VERIFY2_WITH_TIMEOUT(requests({again}) > before, qPrintable(requestsSinceMark()), 15000);
    // Its answer in too, so that it does not reach the next row's window.
    QTRY_VERIFY_WITH_TIMEOUT(!busyAt(againAt), 20000);
}


// ---- holds as long as their request -------------------------------------------------------------

namespace {

const char kTeacherProperties[] = "/api/yv-lec/teacherProperties/setCommonTeacherProperties";
const char kMicroSnapshot[] = "/api/yv-lec/selfStudyRoom/micro/snapshot/add";

} // namespace

PressTarget CDovivavMainWindowTest::openQuietly(const OpenPanel& open)
{
    const PressTarget target = open(this);
    if (!target.widget || !target.widget->isVisible())
        return PressTarget{};
    const QPoint global = target.widget->mapToGlobal(target.widget->rect().center());
    waitForQuiet();
    m_mark = m_room.server.reports().size();
    m_room.http.clearRequests();
    return PressTarget{target.widget, global};
}

PressTarget CDovivavMainWindowTest::toolBarButton(int type)
{
    CPaletteWidget* palette = m_window->m_paletteWidget;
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
}

namespace {

PressTarget praiseSoundSwitch(CDovivavMainWindowTest* t)
{
    CSettingWidget* panel = t->settingPanel();
    return ready(panel ? panel->praiseSwitch() : nullptr);
}

PressTarget groupStepUp(CDovivavMainWindowTest* t)
{
    CStudentListWidget* list = t->roster();
    return ready(list ? list->groupRows().at(1)->stepUpButton() : nullptr);
}

} // namespace

void CDovivavMainWindowTest::unansweredPressComesBackWithItsFailure_data()
{
    QTest::addColumn<OpenPanel>("open");
    QTest::addColumn<QString>("script");  // "command|undo" for the room
    QTest::addColumn<QString>("silent");  // a backend path that never answers
    QTest::addColumn<QString>("sent");
    QTest::addColumn<QString>("failure"); // the text it ends with, shown once
    QTest::addColumn<int>("withinMs");    // by when the button is back

    // The room's requests have no deadline of their own: the hold's is the room's, and says so.
    QTest::newRow("a step-up the room never answers")
        << OpenPanel(groupStepUp)
        << QStringLiteral("never on_table|answer on_table [{\"success\":true,\"data\":{}}]") << QString()
        << QStringLiteral("on_table") << CRequestGuard::timeoutText() << CRequestGuard::defaultTimeoutMs + 5000;
    // A channel's request has one: its own failure is told, and nothing more.
    QTest::newRow("a random selection the room never answers")
        << OpenPanel([](CDovivavMainWindowTest* t) { return t->toolBarButton(CToolPanel::RandomSelection); })
        << QStringLiteral("never selector_begin|answer selector_begin [{\"success\":true,\"data\":{}}]") << QString()
        << QStringLiteral("selector_begin") << QObject::tr("the room server did not answer in time")
        << CRequestGuard::defaultTimeoutMs + 5000;
    // The backend's transport gives up after its own 20 s.
    QTest::newRow("a praise sound switch the backend never answers")
        << OpenPanel(praiseSoundSwitch) << QString() << QString::fromLatin1(kTeacherProperties)
        << QString::fromLatin1(kTeacherProperties) << CRequestGuard::timeoutText() << CRequestGuard::backendTimeoutMs + 5000;
}

// A request whose answer never comes: its button takes no press while it waits, comes back by
// the request's own time, and the user is told once.
void CDovivavMainWindowTest::unansweredPressComesBackWithItsFailure()
{
    QFETCH(OpenPanel, open);
    QFETCH(QString, script);
    QFETCH(QString, silent);
    QFETCH(QString, sent);
    QFETCH(QString, failure);
    QFETCH(int, withinMs);
    makeWindow(QStringLiteral("TEACHER"));
    if (!script.isEmpty())
        QVERIFY(this->script(script.section(QLatin1Char('|'), 0, 0), script.section(QLatin1Char('|'), 1)));
    YqTestHttpServer::Reply never;
    never.mode = YqTestHttpServer::Mode::NeverAnswer;
    if (!silent.isEmpty())
        m_room.http.setReply(silent, never);
    const PressTarget target = openQuietly(open);
    QVERIFY2(target.widget, "the button is not on screen");
    QPoint global = target.at;
    // A tool bar closes as its tool is asked for: it is opened again to press the button.
    const auto shownAgain = [&] {
        if (target.widget->isVisible())
            return true;
        const PressTarget again = open(this);
        if (again.widget != target.widget || !target.widget->isVisible())
            return false;
        global = target.widget->mapToGlobal(target.widget->rect().center());
        return true;
    };
    watchToasts();
    QElapsedTimer clock;
    clock.start();
    pressAt(global, target.widget);
    QTRY_COMPARE_WITH_TIMEOUT(requests({sent}), 1, 15000);
    QTest::qWait(1000);
    QVERIFY(shownAgain());
    QVERIFY(busyAt(global));
    pressAt(global, target.widget);
    QTest::qWait(300);
    QCOMPARE(requests({sent}), 1);

    QTRY_VERIFY_WITH_TIMEOUT(!busyAt(global), withinMs);
    QVERIFY2(clock.elapsed() >= CSocketRequestAnswers::answerTimeoutMs - 500, qPrintable(QString::number(clock.elapsed())));
    QTRY_VERIFY_WITH_TIMEOUT(m_toasts.filter(failure).size() == 1, 10000);
    QTest::qWait(1500);
    QVERIFY2(m_toasts.filter(failure).size() == 1, qPrintable(m_toasts.join(QStringLiteral(" / "))));
    if (failure != CRequestGuard::timeoutText())
        QVERIFY2(m_toasts.filter(CRequestGuard::timeoutText()).isEmpty(), qPrintable(m_toasts.join(QStringLiteral(" / "))));
    shoot(qPrintable(QStringLiteral("presses-unanswered-") + QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('-'))));
    QVERIFY(shownAgain());
    pressAt(global, target.widget);
    QTRY_COMPARE_WITH_TIMEOUT(requests({sent}), 2, 15000);
}

void CDovivavMainWindowTest::slowAnswerHoldsPastTheRoomsTime_data()
{
    QTest::addColumn<OpenPanel>("open");
    QTest::addColumn<QStringList>("scripts"); // "command|undo" for the room
    QTest::addColumn<QString>("slow");        // the backend path answered late
    QTest::addColumn<int>("lateMs");
    QTest::addColumn<QString>("sent");        // what a second preparation or press would send again
    QTest::addColumn<QString>("answered");    // what the hold waits for last

    QTest::newRow("the praise sound switch, answered after 18 s")
        << OpenPanel(praiseSoundSwitch) << QStringList{} << QString::fromLatin1(kTeacherProperties) << 18000
        << QString::fromLatin1(kTeacherProperties) << QString::fromLatin1(kTeacherProperties);
    QTest::newRow("the own seat's mirror, answered after 18 s")
        << OpenPanel([](CDovivavMainWindowTest* t) {
               CCameraDisplayWidget* seat = t->window()->m_teacherCameraWidget;
               return ready(seat ? seat->mirrorButton() : nullptr);
           })
        << QStringList{} << QString::fromLatin1(kTeacherProperties) << 18000 << QString::fromLatin1(kTeacherProperties)
        << QString::fromLatin1(kTeacherProperties);
    // A chain: the lectures' snapshot (9 s), the room's readiness (9 s), then the start.
    QTest::newRow("the self-study start, its chain 18 s long")
        << OpenPanel([](CDovivavMainWindowTest* t) {
               CStudyTaskSetting* setting = t->studyTaskSetting(true);
               return ready(setting ? setting->startButton() : nullptr);
           })
        << QStringList{QStringLiteral("late microlesson_ready 9000 [{\"success\":true,\"data\":31}]|"
                                      "answer microlesson_ready [{\"success\":true,\"data\":{}}]")}
        << QString::fromLatin1(kMicroSnapshot) << 9000 << QString::fromLatin1(kMicroSnapshot)
        << QStringLiteral("microlesson_ready");
}

// A request whose answer takes longer than the room's 15 s (the backend's 20 s, a chain of
// steps): its button holds until that answer, and a press meanwhile sends nothing.
void CDovivavMainWindowTest::slowAnswerHoldsPastTheRoomsTime()
{
    QFETCH(OpenPanel, open);
    QFETCH(QStringList, scripts);
    QFETCH(QString, slow);
    QFETCH(int, lateMs);
    QFETCH(QString, sent);
    QFETCH(QString, answered);
    makeWindow(QStringLiteral("TEACHER"));
    for (const QString& line : qAsConst(scripts))
        QVERIFY(script(line.section(QLatin1Char('|'), 0, 0), line.section(QLatin1Char('|'), 1)));
    m_room.http.setReply(slow, YqTestHttpServer::Reply::envelope("0", "", "null").delayed(lateMs));
    const PressTarget target = openQuietly(open);
    QVERIFY2(target.widget, "the button is not on screen");
    const QPoint global = target.at;
    QElapsedTimer clock;
    clock.start();
    pressAt(global, target.widget);
    QTRY_COMPARE_WITH_TIMEOUT(requests({sent}), 1, 15000);
    // Past the room's time, before the answer.
    const qint64 late = CSocketRequestAnswers::answerTimeoutMs + 500;
    QTest::qWait(int(qMax<qint64>(0, late - clock.elapsed())));
    QVERIFY(busyAt(global));
    pressAt(global, target.widget);
    QTest::qWait(300);
    QCOMPARE(requests({sent}), 1);
    QTRY_VERIFY_WITH_TIMEOUT(requests({answered}) >= 1, 20000);
    QTRY_VERIFY_WITH_TIMEOUT(!busyAt(global), 20000);
    QTest::qWait(300);
    QCOMPARE(requests({sent}), 1);
    pressAt(global, target.widget);
    QTRY_COMPARE_WITH_TIMEOUT(requests({sent}), 2, 30000);
}

void CDovivavMainWindowTest::pressDuringAPlacementIsHeld_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QStringList>("watched");
    QTest::addColumn<QString>("sent");
    QTest::newRow("mute every seat, unmute in its place") << "btMuteAllMic" << QStringList{"off_user_mic", "on_user_mic"}
                                                          << "off_user_mic";
    QTest::newRow("step every seat down") << "btStepDownAll" << QStringList{"off_table"} << "off_table";
    QTest::newRow("praise every seat") << "btPraiseAll" << QStringList{"praise"} << "praise";
}

// The seat row's tools pressed twice while a large class is being placed: the press waits for
// the placement and holds until what it then sends is answered, so the second press sends
// nothing (it would undo the first, or send it twice).
void CDovivavMainWindowTest::pressDuringAPlacementIsHeld()
{
    QFETCH(QString, button);
    QFETCH(QStringList, watched);
    QFETCH(QString, sent);
    makeWindow(QStringLiteral("TEACHER"));
    CCameraDisplayWidget* seat = placedSeat(QStringLiteral("s1"));
    QVERIFY(seat);
    QWidget* tools = m_window->m_allStudentsToolWidget;
    QVERIFY(tools);
    tools->show();
    tools->raise();
    auto* press = tools->findChild<QPushButton*>(button);
    QVERIFY(press && press->isVisible() && press->isEnabled());
    waitForQuiet();
    m_mark = m_room.server.reports().size();

    // The class on the stage: s1 on the table, three hundred on the wall.
    QList<YqUserInfo> users;
    YqUserInfo first = seat->userInfo();
    first.positionKind = QStringLiteral("table");
    first.onTableOrWall = true;
    users << first;
    for (int i = 0; i < 300; ++i) {
        YqUserInfo user;
        user.userId = QString::number(30000 + i);
        user.name = QStringLiteral("学生") + user.userId;
        user.role = QStringLiteral("STUDENT");
        user.positionKind = QStringLiteral("wall");
        user.onTableOrWall = true;
        user.scaleLeft = 0.1f;
        user.scaleTop = 0.1f;
        user.scaleWidth = 0.1f;
        user.scaleHeight = 0.1f;
        users << user;
    }
    m_window->manageUserOnTabelAndWall(users, false, true);
    QVERIFY(m_window->placementPending());
    QTest::mouseClick(press, Qt::LeftButton);
    QTest::qWait(30);
    QTest::mouseClick(press, Qt::LeftButton);
    QVERIFY2(m_window->placementPending(), "the placement ended before the presses");
    QTRY_VERIFY_WITH_TIMEOUT(!m_window->placementPending(), 60000);
    QTRY_VERIFY_WITH_TIMEOUT(requests({sent}) >= 1, 15000);
    QTRY_VERIFY_WITH_TIMEOUT(press->cursor().shape() != Qt::BusyCursor, 20000);
    QTest::qWait(300);
    QCOMPARE(requests({sent}), 1);
    QCOMPARE(requests(watched), 1);
}

// 返回 of the self-study's exam choice gives the task setting back, whose 开始自习 then sits
// under the pointer: the second press of a double click on 返回 starts nothing.
void CDovivavMainWindowTest::doubleClickOnBackStartsNoSelfStudy()
{
    makeWindow(QStringLiteral("TEACHER"));
    CStudyTaskSetting* setting = studyTaskSetting(false);
    QVERIFY(setting && QTest::qWaitForWindowExposed(setting->window()));
    // The exam part chosen from the task setting: the setting goes, the exam window comes.
    CStudyRoomManager* study = CStudyRoomManager::instance();
    study->setInSelfStudyRoomExam(true);
    study->closeStudyTaskSetting();
    ExamSettingInfo noPapers;
    m_window->showClassroomExamSetting(true, &noPapers);
    auto* exam = CClassroomExamManager::instance()->examWindow();
    QVERIFY(exam);
    QPushButton* back = exam->findChild<QPushButton*>(QStringLiteral("back_button"));
    QVERIFY(ready(back).widget);
    const QPoint global = back->mapToGlobal(back->rect().center());
    waitForQuiet();
    m_mark = m_room.server.reports().size();

    CStudyTaskSetting* again = nullptr;
    mouseDoubleClickAt(global, [&] {
        again = study->studyTaskSetting();
        if (!again || !again->isVisible())
            return;
        // Its start where the local run's screens have it: under the pointer.
        QWidget* panel = again->window();
        QPushButton* start = again->startButton();
        panel->move(panel->pos() + global - start->mapToGlobal(start->rect().center()));
        QTest::qWait(20);
    });
    QVERIFY(again && again->isVisible());
    // Where the second press went.
    QCOMPARE(QApplication::widgetAt(global), again->startButton());
    QTest::qWait(1000);
    QCOMPARE(requests({QStringLiteral("studyroom_start")}), 0);
    QVERIFY(!study->isPreparing());
    shoot("presses-back-double-click");
    // A press of its own starts it.
    QTest::qWait(QApplication::doubleClickInterval());
    pressAt(global, again->startButton());
    QTRY_COMPARE_WITH_TIMEOUT(requests({QStringLiteral("studyroom_start")}), 1, 15000);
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
