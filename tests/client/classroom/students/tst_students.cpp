// The classroom window's student, chat-ban and answer events, praise and its key-moment picture,
// and the title-bar operations (courseware notes, the in-class update, the problem report and the
// work-order chat), against the scripted socket.io 2.5.1 room server and the local HTTP test
// server.
#include "CAliOSSUploadManager.h"
#include "CAnswerMachineManager.h"
#include "FormExamCorrecting.h"
#include "CExamDataInfo.h"
#include "CClassroomExamManager.h"
#include "CBriefCoveredMsgWidget.h"
#include "CCameraDisplayWidget.h"
#include "CClientUpdate.h"
#include "CCommonTipDialog.h"
#include "CCoursewareWidget.h"
#include "CChatWidget.h"
#include "CClassSortListWidget.h"
#include "CDovivavMainWindow.h"
#include "CFeedbackWidget.h"
#include "CGroupRoomManager.h"
#include "CMemoryCredentialStore.h"
#include "CMessageTip.h"
#include "CPraiseMessageTip.h"
#include "CProhibitChatData.h"
#include "CSettingWidget.h"
#include "CSwitchButton.h"
#include "CSocketControl.h"
#include "CStudentListWidget.h"
#include "CStudentToolsWidget.h"
#include "CToastMessage.h"
#include "CVideoPKManager.h"
#include "CWonderfulMoment.h"
#include "CYqAgoraControl.h"
#include "CYqMessageBox.h"
#include "CYqNetworkRequest.h"
#include "CYqYavCore.h"
#include "ClassroomRoomScript.h"
#include "ClassroomTestSupport.h"
#include "FormAnswerResult.h"
#include "FormHelpCenter.h"
#include "FormWorkOrderChat.h"
#include "RedPacketsRecords.h"
#include "RtcStandIn.h"
#include "SocketEventRecords.h"
#include "SocketPayloadTable.h"
#include "SocketRecords.h"
#include "WebEngineTestSupport.h"
#include "YqMacBridget.h"
#include "httpserver/YqTestHttpServer.h"
#include "sio_peer.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QFutureWatcher>
#include <QLabel>
#include <QListWidget>
#include <QPropertyAnimation>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using classroomtest::QuietDetection;
using classroomtest::shootScreen;

namespace {

// Paths on the local HTTP server. initTestCase() sets the API base to its "/api", so a full path
// starts with that. The same constant scripts the reply and looks up the recorded requests, which
// keeps the two in step.
const char kReportPath[] = "/api/yv-bc/courseReport/newReport/saveReportScreenShot";
// Asked by each student window that makeTicketWindow() builds. init() answers it with "null" data,
// so no ticket chat opens unless a test puts another reply in before it makes its window.
const char kTicketPath[] = "/api/yav-device/workOrder/getTicketDetail";

// Writes role and lesson progress into the shared core, where a window built afterwards finds
// them. The login role knows two values here, while selfInfo.role keeps the exact one: "TUTOR"
// gives login role TEACHER, own role TUTOR, id "t-tutor" and name "tutor".
void setLesson(const QString& role, const QString& progress = QStringLiteral("IN_LESSON"))
{
    CYqYavCore* core = CYqYavCore::instance();
    core->loginInfo.role = role == QLatin1String("STUDENT") ? QStringLiteral("STUDENT") : QStringLiteral("TEACHER");
    core->loginInfo.selfInfo.role = role;
    // The student's id is fixed to s1, and praise rows that address s1 therefore mean the person
    // sitting at this window. Lecturer ids carry the role, so a teacher and a tutor don't share
    // one.
    core->loginInfo.selfInfo.userId = role == QLatin1String("STUDENT") ? QStringLiteral("s1") : QStringLiteral("t-") + role.toLower();
    core->loginInfo.selfInfo.name = role.toLower();
    core->courseInfo.progress = progress;
    core->courseInfo.realmStage = QStringLiteral("LESSON_STARTED");
}

// Kinds of the praise, sign-in and answer overlays that exist anywhere below the window, hidden
// ones included, because findChildren() is recursive and doesn't look at visibility. Comparing the
// whole list proves two things at once: the expected overlay is there, and there is no second one.
QList<int> overlayKinds(QWidget* window)
{
    QList<int> kinds;
    for (CBriefCoveredMsgWidget* overlay : window->findChildren<CBriefCoveredMsgWidget*>())
        kinds << int(overlay->widgetType());
    return kinds;
}

// First overlay of that kind, or null when there is none. Callers check the result, or compare
// overlayKinds() first, before they use the pointer.
CBriefCoveredMsgWidget* overlayOf(QWidget* window, CBriefCoveredMsgWidget::WidgetType kind)
{
    for (CBriefCoveredMsgWidget* overlay : window->findChildren<CBriefCoveredMsgWidget*>())
        if (overlay->widgetType() == kind)
            return overlay;
    return nullptr;
}

// Texts of the toasts that still exist below the window, shown or not. Toasts pile up here until
// they are deleted, so a test that triggers three offline clicks sees three equal entries, and
// coursewareNotes() clears the old ones before its second half.
QStringList toastTexts(QWidget* window)
{
    QStringList texts;
    for (CToastMessage* toast : window->findChildren<CToastMessage*>()) {
        // The text label is found by its object name. A toast without such a label adds no entry,
        // so renaming the label would make the "no toast" checks pass for the wrong reason.
        if (auto* label = toast->findChild<QLabel*>(QStringLiteral("tip_text")))
            texts << label->text();
    }
    return texts;
}

// Copies a record to the heap as the untyped payload of send(). No test frees it: the record is
// handed over with the event. The void pointer drops the type, so T has to be exactly what the
// handler of that code casts to, such as int for SE_END_QUESTION_EVENT or QVariantList for
// SE_SIGN_ON_ACK. Watch what template deduction picks when passing a literal.
template <typename T>
void* fresh(const T& value)
{
    return new T(value);
}

// A student with a praise count. The stage and voice flags keep their defaults, so a test that
// needs a student on the stage or on the voice link sets onTableOrWall or lianMai on the copy it
// gets.
YqUserInfo student(const QString& id, int praise = 0)
{
    YqUserInfo user;
    user.userId = id;
    user.name = QStringLiteral("学生") + id;
    user.role = QStringLiteral("STUDENT");
    user.thumbUpCount = praise;
    return user;
}

// One chat-ban change. With all set, role tells whose class-wide ban it is and source is the
// tutor's name, which is matched against the tutor list. With all unset, userId names the single
// student and the tests leave the other two empty.
ProhibitChatInfo ban(bool all, const QString& role, const QString& source, const QString& userId)
{
    ProhibitChatInfo info;
    info.isAll = all;
    info.offChatRoleType = role;
    info.sourceUserName = source;
    info.userId = userId;
    return info;
}

// One question's result. The saved option is A and the right one is B, so a test can tell which
// list was copied where. submittedOptions stays empty, as for an answer that was not sent.
AnswerProofResult proof(int index, bool correct = false, int coins = 0)
{
    AnswerProofResult entry;
    entry.index = index;
    entry.correct = correct;
    entry.awardCoin = coins;
    entry.savedOptions = QStringList{QStringLiteral("A")};
    entry.normOptions = QStringList{QStringLiteral("B")};
    return entry;
}

} // namespace

// QTest::addColumn and QFETCH carry these types through QVariant, which needs them declared as
// metatypes. The declaration has to stand at global scope and before the first column that uses
// it; QList<ProhibitChatInfo> then works without one of its own.
Q_DECLARE_METATYPE(ProhibitChatInfo)
Q_DECLARE_METATYPE(YqTestHttpServer::Reply)

class CDovivavStudentsTest : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs the private slots in the order they are declared and calls a slot with the
    // suffix _data for the rows of its namesake. initTestCase() runs once before them all.
    void initTestCase();
    void cleanupTestCase();
    // init() and cleanup() surround each data row, not just each test function, so two rows of one
    // test get separate windows and a freshly reset core.
    void init();
    void cleanup();

    void handsAcknowledgements_data();
    void handsAcknowledgements();
    void signInPromptOncePerLesson();
    void signInResults_data();
    void signInResults();
    void lecturerStatusStartsTheClock_data();
    void lecturerStatusStartsTheClock();
    void redPacketKeepsItsWholeSequence();
    void versionNoticeMakesOneChecker();
    void rankingResultReachesTheList();
    void studentEventsWithoutTheirRecords();

    void chatBans_data();
    void chatBans();
    void refusedBanIsTold_data();
    void refusedBanIsTold();
    void studentHasNoBanState();

    void currentQuestion_data();
    void currentQuestion();
    void submitResults_data();
    void submitResults();
    void failedSubmissionIsTold();
    void endOfQuestion_data();
    void endOfQuestion();
    void unsentAnswerGoesAtTheEnd_data();
    void unsentAnswerGoesAtTheEnd();
    void failedEndCanBeRetried_data();
    void failedEndCanBeRetried();
    void correctingUpdateAsksForTheShownPage_data();
    void correctingUpdateAsksForTheShownPage();
    void correctingPageMovesWithTheReply();

    void praiseRequests();
    void chatPraiseOnlyFromLecturers_data();
    void chatPraiseOnlyFromLecturers();
    void tutorPraiseIgnoredByTeacher();
    void stagePraiseFliesAndTakesOnePicture();
    void countsApplyOnceAndNeverLower();
    void praiseSoundFollowsTheSettingsSwitch_data();
    void praiseSoundFollowsTheSettingsSwitch();
    void praiseOfNobodyCoversNothing_data();
    void praiseOfNobodyCoversNothing();
    void praiseFlightsCoverTheirWindowWhereverItIs_data();
    void praiseFlightsCoverTheirWindowWhereverItIs();
    void onlyThePraisedStudentSeesTheTip_data();
    void onlyThePraisedStudentSeesTheTip();
    void uploadLimit_data();
    void uploadLimit();
    void countsRiseOnlyAfterTheReport_data();
    void countsRiseOnlyAfterTheReport();
    void firstAppearancesWaitForEverySeat();
    void answerScreenshotsAreRelayed_data();
    void answerScreenshotsAreRelayed();
    void windowPictures_data();
    void windowPictures();

    void coursewareNotes();
    void updateInClass();
    void updateCheckFromTheChat_data();
    void updateCheckFromTheChat();
    void problemReportReplies_data();
    void problemReportReplies();
    void workOrderChatKeepsItsTicket();
    void openTicketFromTheBackend_data();
    void openTicketFromTheBackend();
    void offlineTitleButtons();
    void feedbackFormOrTheEnd();

private:
    // Sets the lesson up, then builds the window and keeps it in m_window. It comes back hidden:
    // tests that look at visibility, exposure or pictures show it themselves.
    CDovivavMainWindow* make(const QString& role, const QString& progress = QStringLiteral("IN_LESSON"));
    // Gives the window a courseware area of fixed size and place, for the tests whose praise
    // flights, answer panel or notes work with it.
    void giveCourseware(CDovivavMainWindow* w);
    // Adds one student tile to the window's seats, on the table by default and on the wall when
    // wall is not 0.
    CCameraDisplayWidget* seat(CDovivavMainWindow* w, const YqUserInfo& user, int wall = 0);
    // Hands an event straight to the window without the socket, so its effect can be checked on
    // the next line. make() must have run first, and the payload is given away with the call.
    void send(SignalEventType code, void* payload = nullptr, int status = 0, const QString& text = QString());
    // The requests of that name the room server got since the test began.
    QList<QJsonObject> roomRequests(const QString& name);
    // Their whole argument lists.
    QList<QJsonArray> roomRequestArgs(const QString& name);
    // Scripts the room server; undone at the end of the test by @p undo.
    void scriptUntilCleanup(const QString& line, const QString& undo);
    // A teacher's window, shown, in a room that answers the correcting table's page requests as
    // @p pages scripts them (until cleanup); null when it is not shown.
    CDovivavMainWindow* correctingTeacher(const QString& pages);
    // A student's window of a lesson of its own, whose open-ticket requests ticketRequests() counts.
    CDovivavMainWindow* makeTicketWindow();
    // A window of an earlier case may still have its request queued: only this lesson's count.
    int ticketRequests() const;
    // Script lines that bring the room server back to its normal answers. The server lives as long
    // as the test class, so a scripted refusal would otherwise reach the following tests.
    QStringList m_undoScripts;
    // Goes up by one with each ticket window and is not reset between tests, which is what keeps
    // the lesson ids apart.
    int m_ticketLessons = 0;

    // The room server, a process of its own: started once, scripted by the tests through text
    // lines, and asked afterwards what it received.
    sio_peers::NodePeer m_server;
    CMemoryCredentialStore m_credentials;
    YqTestHttpServer m_http;
    QuietDetection m_detection;
    QTemporaryDir m_home;
    // A guarded pointer: it turns null if the window is deleted on the way, and cleanup() can then
    // still call delete on it.
    QPointer<CDovivavMainWindow> m_window;
    // Number of server reports that existed when the current test began. The server's list keeps
    // growing, and entries below this index belong to earlier tests.
    size_t m_mark = 0;
};

// Sets up what the whole class shares. The order matters: environment first, then the two servers,
// then the core's addresses, which are known once the servers run, and at the end the socket
// connection that uses them.
void CDovivavStudentsTest::initTestCase()
{
    // The desktop of the courseware notes: a home of the test's own.
    QVERIFY(m_home.isValid());
    // Set before any window or path lookup, since the courseware notes are written to the desktop
    // below HOME. coursewareNotes() even deletes that Desktop folder, so it must never be the real
    // one.
    qputenv("HOME", m_home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (m_home.path() + QStringLiteral("/config")).toUtf8());
    sio_peers::logOtherThreadsToStandardError();
    QString why;
    QVERIFY2(sio_peers::harnessReady(&why), qPrintable(why));
    // Without a running room server the socket tests could only time out, so a failed start ends
    // the run here.
    QVERIFY(m_server.start(QStringLiteral(YQ_SCRIPTED_ROOM_SERVER), {}));
    YqMacBridget::setCredentialStore(&m_credentials);
    QVERIFY(m_http.start());
    // The answer to requests no test has scripted: success without data. A test that wants
    // something else sets a reply for its own path.
    m_http.setDefaultReply(YqTestHttpServer::Reply::envelope("0", "", "null"));
    new CYqNetworkRequest(this);
    CYqYavCore* core = CYqYavCore::instance();
    core->initAppTheme();
    core->initUIMess(QRect(0, 0, 1366, 768), 768, 1.0);
    // Both addresses come from the running servers and can't be written earlier. The socket
    // connects to the first below; the HTTP requests are built on the second.
    core->appConfig.networkUrl.socketio_url = QString::fromStdString(m_server.url());
    core->appConfig.networkUrl.yav_api_url = m_http.url(QStringLiteral("/api"));
    core->loginInfo.accessToken = QStringLiteral("students-token");
    core->loginInfo.deviceId = QStringLiteral("dev");
    // The lesson and the user have to be in the core before the socket connects. make() overwrites
    // them later for each window.
    setLesson(QStringLiteral("TEACHER"));
    CDovivavMainWindow::setNetworkDetection(&m_detection);
    // A key-moment picture stays pending while a test looks at it: no upload gives up meanwhile.
    CAliOSSUploadManager::setRetryPolicy({60000, 60000, 100, 60000});
    // The windows here are given their events by the tests: the road stops at its first request.
    QVERIFY(classroomtest::scriptRoom(m_server, QStringLiteral("never group_allocate_status")));
    // Connected once and shared by the tests. Connecting is asynchronous, so the next line waits
    // until the socket is open; scripted events and roomRequests() depend on that.
    CSocketControl::instance()->connectServer();
    QTRY_VERIFY_WITH_TIMEOUT(CSocketControl::instance()->isSocketOpened(), 15000);
}

void CDovivavStudentsTest::cleanupTestCase()
{
    // The client leaves before the server stops, so the shutdown isn't seen as a lost connection
    // that wants a reconnect.
    CSocketControl::instance()->quit(11);
    m_server.stop();
}

void CDovivavStudentsTest::init()
{
    // The core and the managers are singletons and outlive the windows, so what one test left
    // there is put back here: lesson, tutors, current question, answer flags and play type. A test
    // that changes another field restores it itself.
    CYqYavCore* core = CYqYavCore::instance();
    core->courseInfo.lessonId = 9;
    core->courseInfo.teacherInfo = YqUserInfo();
    core->courseInfo.tutorInfo = YqUserInfo();
    core->courseInfo.tutorList.clear();
    core->courseInfo.courseMark = 0;
    // A default record has seq -1, which stands for "no question", as the currentQuestion() rows
    // and studentEventsWithoutTheirRecords() rely on.
    core->currentQuestion = CurrentQuestionInfo();
    core->questionAnswered = false;
    core->autoSubmittedAtEnd = false;
    // Play type 0 is the ordinary lesson. answerScreenshotsAreRelayed() sets 1 for the AI lesson,
    // which has no key-moment capture, and that must not leak into the praise tests.
    core->courseInfo.playType = 0;
    CVideoPKManager::instance()->clear();
    m_detection.goOffline();
    // Every window asks for an open ticket when it is made: none is open unless a test says so.
    m_http.setReply(QLatin1String(kTicketPath), YqTestHttpServer::Reply::envelope("0", "", "null"));
    // Requests recorded so far belong to earlier tests. From here on the counts on a path start at
    // zero, apart from a late request of an earlier window, which ticketRequests() filters out by
    // lesson.
    m_http.clearRequests();
    // Taken last, so that the room requests counted by a test are those that came after its start.
    m_mark = m_server.reports().size();
}

void CDovivavStudentsTest::cleanup()
{
    // Undoes the scripts first, while the room is still in use by nobody else. A script line the
    // server doesn't confirm fails the test and names the line.
    for (const QString& undo : qAsConst(m_undoScripts))
        QVERIFY2(classroomtest::scriptRoom(m_server, undo), qPrintable(undo));
    m_undoScripts.clear();
    // Takes the seats, overlays, toasts and other child widgets along. Those that are windows of
    // their own need the loop below.
    delete m_window.data();
    // Message boxes may be top-level windows that outlive the classroom window, and a box left
    // open would turn up in the next test.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (qobject_cast<YqBaseMsgBox*>(widget))
            delete widget;
    }
    QVERIFY(classroomtest::reenterRoom());
}

// The role has to be in the core before the constructor runs, because the window decides there
// what it gets: a student's has no chat-ban data, and a teacher's has a key-moment capture unless
// it is an AI lesson.
CDovivavMainWindow* CDovivavStudentsTest::make(const QString& role, const QString& progress)
{
    setLesson(role, progress);
    m_window = new CDovivavMainWindow();
    // The title-bar buttons only tell "network unavailable" while this is false, as
    // offlineTitleButtons() shows. It is set after construction, so a test can turn it off again
    // on the finished window.
    m_window->m_networkOnline = true;
    m_window->resize(1366, 768);
    return m_window;
}

// Lesson ids count 901, 902 and so on, well away from the 9 that init() sets. The id is raised
// before the window is made, since the window asks for its ticket with the id it finds in the
// core.
CDovivavMainWindow* CDovivavStudentsTest::makeTicketWindow()
{
    CYqYavCore::instance()->courseInfo.lessonId = 900 + ++m_ticketLessons;
    return make(QStringLiteral("STUDENT"));
}

// Counts ticket requests whose body names the lesson now in the core. A late request of lesson 901
// therefore doesn't count for a test that runs with 902.
int CDovivavStudentsTest::ticketRequests() const
{
    const QString lesson = QString::number(CYqYavCore::instance()->courseInfo.lessonId);
    int count = 0;
    // The lesson is compared as a string, because toString() on a JSON number gives an empty
    // string and would match nothing.
    for (const YqTestHttpServer::RecordedRequest& request : m_http.requests(QLatin1String(kTicketPath)))
        if (QJsonDocument::fromJson(request.body).object().value(QStringLiteral("lessonUid")).toString() == lesson)
            ++count;
    return count;
}

void CDovivavStudentsTest::giveCourseware(CDovivavMainWindow* w)
{
    // A child of the window, so it goes with it. It is placed and shown before the window learns
    // of it, so the first event that uses it finds its final geometry.
    auto* courseware = new CCoursewareWidget(800, 450, false, w);
    courseware->move(4, 152);
    courseware->show();
    w->m_coursewareWidget = courseware;
}

CCameraDisplayWidget* CDovivavStudentsTest::seat(CDovivavMainWindow* w, const YqUserInfo& user, int wall)
{
    // The status given to the constructor is the place the tile was made for, and onWallState is
    // the place it has now. The tests set the second one alone to move a student afterwards, and
    // expect the code to go by it.
    auto* tile = new CCameraDisplayWidget(CCameraDisplayWidget::RoleStudent,
                                          wall ? CCameraDisplayWidget::StatusWall : CCameraDisplayWidget::StatusTable, user, w, w);
    tile->onWallState = wall;
    // The position uses the number of seats before this one joins: the first tile stands at x =
    // 100, the second at 260 and the third at 420. Tiles at different places let a praise flight
    // be matched to its seat.
    tile->move(100 + 160 * w->m_studentCameraWidgets.size(), 48);
    tile->show();
    w->m_studentCameraWidgets << tile;
    return tile;
}

void CDovivavStudentsTest::send(SignalEventType code, void* payload, int status, const QString& text)
{
    // The window takes its arguments in another order than send() does: text second, payload last.
    // Tests name the payload more often than the text, hence the order here.
    m_window->onSignalResponse(code, text, status, payload);
}

// The first argument of each matching request, read as an object. For a request whose first
// argument is a plain number, such as end_question with 32, this would give an empty object;
// roomRequestArgs() is the one to use there.
QList<QJsonObject> CDovivavStudentsTest::roomRequests(const QString& name)
{
    QList<QJsonObject> found;
    for (const QJsonArray& args : roomRequestArgs(name))
        found << args.at(0).toObject();
    return found;
}

// Takes a snapshot of what the server has reported so far and keeps this test's requests of that
// name in the order they arrived. Requests are sent asynchronously, so callers poll this with QTRY
// macros instead of calling it once.
QList<QJsonArray> CDovivavStudentsTest::roomRequestArgs(const QString& name)
{
    QList<QJsonArray> found;
    const std::vector<QJsonObject> reports = m_server.reports();
    // Starts at the mark of init(), so an equal request from an earlier test isn't counted.
    for (size_t i = m_mark; i < reports.size(); ++i) {
        if (reports[i].value(QStringLiteral("event")).toString() == QLatin1String("request")
            && reports[i].value(QStringLiteral("name")).toString() == name)
            found << reports[i].value(QStringLiteral("args")).toArray();
    }
    return found;
}

// The undo line is noted before the script is sent. If the server takes the script but the
// confirmation fails, cleanup() still puts the normal answer back.
void CDovivavStudentsTest::scriptUntilCleanup(const QString& line, const QString& undo)
{
    m_undoScripts << undo;
    QVERIFY2(classroomtest::scriptRoom(m_server, line), qPrintable(line));
}

CDovivavMainWindow* CDovivavStudentsTest::correctingTeacher(const QString& pages)
{
    // The undo line goes in first here too. The function returns a pointer, and QVERIFY can't be
    // used in a function that returns a value, so failures come back as null and the caller
    // checks.
    m_undoScripts << QStringLiteral(R"(answer yql_fbquestion_answer_detail [{"success":true,"data":{}}])");
    if (!classroomtest::scriptRoom(m_server, pages))
        return nullptr;
    CDovivavMainWindow* w = make(QStringLiteral("TEACHER"));
    w->show();
    return QTest::qWaitForWindowExposed(w) ? w : nullptr;
}

// ---- student events --------------------------------------------------------------------------

void CDovivavStudentsTest::handsAcknowledgements_data()
{
    // The event code travels as int, because the table needs a type QVariant knows, and is cast
    // back in the test. An empty toast means that no toast at all may appear.
    QTest::addColumn<QString>("role");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("toast");
    QTest::addColumn<bool>("handsUp");
    QTest::newRow("up failed, no text") << "STUDENT" << int(SE_HANDS_UP_ACK) << -1 << "" << "举手失败" << false;
    // A text from the server replaces the built-in one for a failed raise, whereas the failed
    // lowering two rows on ignores the "x" it is sent.
    QTest::newRow("up failed, server text") << "STUDENT" << int(SE_HANDS_UP_ACK) << -1 << "太多了" << "太多了" << false;
    QTest::newRow("up") << "STUDENT" << int(SE_HANDS_UP_ACK) << 0 << "" << "" << true;
    QTest::newRow("down failed keeps its own text") << "STUDENT" << int(SE_HANDS_DOWN_ACK) << -1 << "x" << "取消举手失败" << false;
    QTest::newRow("down") << "STUDENT" << int(SE_HANDS_DOWN_ACK) << 0 << "" << "你已取消举手" << false;
    // The same failure that tells a student something stays silent for a teacher, who has no hand
    // to raise.
    QTest::newRow("a teacher is told nothing") << "TEACHER" << int(SE_HANDS_UP_ACK) << -1 << "" << "" << false;
}

void CDovivavStudentsTest::handsAcknowledgements()
{
    QFETCH(QString, role);
    QFETCH(int, code);
    QFETCH(int, status);
    QFETCH(QString, text);
    QFETCH(QString, toast);
    QFETCH(bool, handsUp);
    CDovivavMainWindow* w = make(role);
    // The last check reads the hand's state from this widget in every row, the teacher's too, so
    // it is made when the window has none.
    if (!w->m_studentToolsWidget)
        w->m_studentToolsWidget = new CStudentToolsWidget(w);
    send(SignalEventType(code), nullptr, status, text);
    // Comparing the whole list in the other branch also catches a second toast beside the expected
    // one.
    if (toast.isEmpty())
        QVERIFY(toastTexts(w).isEmpty());
    else
        QCOMPARE(toastTexts(w), QStringList{toast});
    QCOMPARE(w->m_studentToolsWidget->isHandsUp(), handsUp);
}

void CDovivavStudentsTest::signInPromptOncePerLesson()
{
    // Before the lesson the event is dropped and, more important, not remembered. If it set
    // m_signInPromptShown, the real prompt after the start would be swallowed.
    CDovivavMainWindow* w = make(QStringLiteral("STUDENT"), QStringLiteral("PRE_LESSON"));
    send(SE_CURRENT_SIGN_ON);
    QVERIFY(overlayKinds(w).isEmpty());
    QVERIFY(!w->m_signInPromptShown);
    // The progress is changed under the living window. Of the two events that follow, the first
    // shows the prompt and the second must not add another, hence a list with exactly one entry.
    CYqYavCore::instance()->courseInfo.progress = QStringLiteral("IN_LESSON");
    send(SE_CURRENT_SIGN_ON);
    send(SE_CURRENT_SIGN_ON);
    QCOMPARE(overlayKinds(w), QList<int>{CBriefCoveredMsgWidget::SignInPrompt});
    QVERIFY(w->m_signInPromptShown);
}

void CDovivavStudentsTest::signInResults_data()
{
    // values is the acknowledgement's raw argument list. The second value tells on time from late,
    // and a list of two instead of three values is too short to show anything, even though its
    // late flag is set.
    QTest::addColumn<int>("status");
    QTest::addColumn<QVariantList>("values");
    QTest::addColumn<QList<int>>("kinds");
    QTest::addColumn<QString>("tip");
    QTest::newRow("on time") << 0 << QVariantList{3, false, 3} << QList<int>{CBriefCoveredMsgWidget::SignedInOnTime} << "";
    QTest::newRow("late") << 0 << QVariantList{1, true, 3} << QList<int>{CBriefCoveredMsgWidget::SignedInLate} << "";
    QTest::newRow("two values") << 0 << QVariantList{1, true} << QList<int>{} << "";
    QTest::newRow("failed") << -1 << QVariantList{} << QList<int>{} << "签到失败(已结束)";
}

void CDovivavStudentsTest::signInResults()
{
    QFETCH(int, status);
    QFETCH(QVariantList, values);
    QFETCH(QList<int>, kinds);
    QFETCH(QString, tip);
    CDovivavMainWindow* w = make(QStringLiteral("STUDENT"));
    // The server's text is passed for the failed row and comes back in brackets behind the fixed
    // message: "签到失败" and "已结束" give "签到失败(已结束)".
    send(SE_SIGN_ON_ACK, fresh(values), status, status ? QStringLiteral("已结束") : QString());
    QCOMPARE(overlayKinds(w), kinds);
    // The centre tip is looked at only where one is expected; the rows without a tip are judged by
    // their overlays.
    if (!tip.isEmpty()) {
        QVERIFY(w->m_centerMessageTip);
        QCOMPARE(w->m_centerMessageTip->shownText(), tip);
    }
}

void CDovivavStudentsTest::lecturerStatusStartsTheClock_data()
{
    // Start times are given as milliseconds before the server's "now" and become whole seconds:
    // 3600500 gives 3600 and 43199999 gives 43199. At exactly 43200000, which is 12 hours, the
    // start is no longer believed and the clock keeps its 17.
    QTest::addColumn<qint64>("startAgoMs");
    QTest::addColumn<bool>("useZero");
    QTest::addColumn<int>("seconds");
    QTest::addColumn<bool>("clock");
    QTest::addColumn<int>("capacity");
    QTest::newRow("an hour ago") << qint64(3600500) << false << 3600 << true << 4;
    QTest::newRow("just under 12 h") << qint64(43199999) << false << 43199 << true << 4;
    QTest::newRow("12 h ago keeps the seconds") << qint64(43200000) << false << 17 << true << 4;
    // A negative age puts the start 5 s in the future. The seconds stay at 17, yet the clock runs,
    // unlike in the row without a start time.
    QTest::newRow("in the future keeps the seconds") << qint64(-5000) << false << 17 << true << 4;
    QTest::newRow("no start time") << qint64(0) << true << 17 << false << 0;
}

void CDovivavStudentsTest::lecturerStatusStartsTheClock()
{
    QFETCH(qint64, startAgoMs);
    QFETCH(bool, useZero);
    QFETCH(int, seconds);
    QFETCH(bool, clock);
    QFETCH(int, capacity);
    CYqYavCore* core = CYqYavCore::instance();
    core->groupStudentCapacity = 6;
    CDovivavMainWindow* w = make(QStringLiteral("STUDENT"));
    // The clock is stopped and set to 17 first. Whatever isActive() tells afterwards is then the
    // event's doing, and a result of 17 means that the seconds were left alone.
    w->m_courseTimer.stop();
    w->m_lessonSeconds = 17;
    const qint64 now = 1'900'000'000'000;
    // The age is measured against the server's time, not the computer's clock, so a fixed "now"
    // makes the rows independent of the day the test runs.
    CSocketControl::instance()->updateServerTime(quint64(now));
    LecturerStatusInfo info;
    info.teacherOnline = true;
    info.lecturerStartTime = useZero ? 0 : now - startAgoMs;
    info.groupStudentCapacity = capacity;
    send(SE_LECTURER_STATUS_ACK, fresh(info));
    QCOMPARE(w->m_lessonSeconds, seconds);
    // Read right after the event, which send() delivers directly. The wait comes further down, for
    // the rows where the clock runs.
    QCOMPARE(w->m_courseTimer.isActive(), clock);
    // A capacity of 0 leaves the core's.
    QCOMPARE(core->groupStudentCapacity, capacity > 0 ? capacity : 6);
    if (clock) {
        // The clock counts on from the value given, not from where it stood.
        QTRY_VERIFY_WITH_TIMEOUT(w->m_lessonSeconds > seconds, 10000);
        // The upper bound shows that the clock goes on in seconds from the new value. 30 leaves
        // room for a slow machine within the 10 s wait.
        QVERIFY(w->m_lessonSeconds < seconds + 30);
    }
}

void CDovivavStudentsTest::redPacketKeepsItsWholeSequence()
{
    // The sequence number is larger than 32 bits on purpose. Cut to 32 bits, (1 << 40) + 7 would
    // become 7, which is also the group's number, so a narrowed or mixed-up field can't pass the
    // check on the id.
    CDovivavMainWindow* w = make(QStringLiteral("STUDENT"));
    auto* offer = new RedPacketOffer;
    offer->name = QStringLiteral("王");
    offer->role = QStringLiteral("TUTOR");
    offer->groupName = QStringLiteral("拼手气");
    offer->redPacketSeq = (qint64(1) << 40) + 7;
    offer->groupSeq = 7;
    // The offer is given away here, so the checks below compare with literals and don't read from
    // it again.
    send(SE_GIVE_RED_PACKET_EVENT, offer);
    CBriefCoveredMsgWidget* overlay = overlayOf(w, CBriefCoveredMsgWidget::RedPacketsArrived);
    QVERIFY(overlay);
    QCOMPARE(overlay->pendingRedPackets().size(), 1);
    QCOMPARE(overlay->pendingRedPackets().first().id, (qint64(1) << 40) + 7);
    // The tutor's role adds its title to the name: "王" is shown as "王班主任".
    QCOMPARE(overlay->pendingRedPackets().first().sender, QStringLiteral("王班主任"));
    QCOMPARE(overlay->pendingRedPackets().first().type, QStringLiteral("拼手气"));
}

void CDovivavStudentsTest::versionNoticeMakesOneChecker()
{
    // A notice without a text starts nothing. The first one with a text makes the checker, and a
    // later one replaces the message but keeps the running checker, which is compared by its
    // address.
    CDovivavMainWindow* w = make(QStringLiteral("STUDENT"));
    send(SE_VERSION_OBSOLETE_EVENT, nullptr, 0, QString());
    QVERIFY(!w->m_clientUpdate);
    send(SE_VERSION_OBSOLETE_EVENT, nullptr, 0, QStringLiteral("请升级到 3.0"));
    CClientUpdate* first = w->m_clientUpdate;
    QVERIFY(first);
    send(SE_VERSION_OBSOLETE_EVENT, nullptr, 0, QStringLiteral("请升级到 3.1"));
    QCOMPARE(w->m_clientUpdate, first);
    QCOMPARE(w->m_updateMessage, QStringLiteral("请升级到 3.1"));
    QCOMPARE(w->findChildren<CClientUpdate*>().size(), 1);
    // The chat page's request is ignored while a check runs.
    w->onReceivedCheckUpdateMessage();
    QCOMPARE(w->findChildren<CClientUpdate*>().size(), 1);
}

void CDovivavStudentsTest::rankingResultReachesTheList()
{
    // The list waits for the ranking of all classes, and a reply counts only when its status says
    // 2 and it brings a record. Status 1 with a record and status 2 without one both leave it
    // loading.
    CDovivavMainWindow* w = make(QStringLiteral("TEACHER"));
    CYqYavCore* core = CYqYavCore::instance();
    core->courseInfo.progress = QStringLiteral("IN_LESSON");
    core->courseInfo.classType = 2;
    // Whether the window already has the list depends on how it was set up, so it is made here
    // when it is missing.
    if (!w->m_classSortListWidget)
        w->m_classSortListWidget = new CClassSortListWidget(w);
    CClassSortListWidget* list = w->m_classSortListWidget;
    list->refreshRankInfo();
    QCOMPARE(list->sortType(), YqGlobal::SortListAllClazz);
    // Makes a new record per call, because each send() gives its payload away. Sending the same
    // pointer twice would hand over one object two times.
    auto ranking = [] {
        auto* info = new RankInfo;
        info->rankUsers << RankUserInfo{QStringLiteral("u1"), QStringLiteral("Ann"), QString(), 3, 1, 1, 1, true};
        return info;
    };
    // The status names the ranking: an own-class result is refused while all classes are shown.
    send(SE_RANK_SHOW_ACK, ranking(), 1, QString());
    QCOMPARE(list->uiType(), CClassSortListWidget::UiLoading);
    send(SE_RANK_SHOW_ACK, nullptr, 2, QString());
    QCOMPARE(list->uiType(), CClassSortListWidget::UiLoading);
    send(SE_RANK_SHOW_ACK, ranking(), 2, QString());
    QCOMPARE(list->uiType(), CClassSortListWidget::UiList);
    // One user proves that the accepted record reached the list, not just that the page changed
    // from loading to the list.
    QCOMPARE(list->rankInfo().rankUsers.size(), 1);
}

void CDovivavStudentsTest::studentEventsWithoutTheirRecords()
{
    // Every code is taken, also without its record, and nothing is shown.
    CDovivavMainWindow* w = make(QStringLiteral("TEACHER"));
    // The hand, reputation and ban events refer to the roster, so the window gets one. What is
    // tested is the missing record, not a missing roster.
    w->m_studentListWidget = new CStudentListWidget(300, 400, w);
    // Sends each code with a null payload. A handler that reads its record without checking the
    // pointer would crash here, which is why a new event with a record belongs in this list.
    for (SignalEventType code : {SE_HANDS_UP_EVENT, SE_HANDS_DOWN_EVENT, SE_HANDS_UP_LIST_ACK, SE_LECTURER_STATUS_ACK,
                                 SE_REPUTATIONS, SE_GIVE_RED_PACKET_EVENT, SE_SIGN_ON_ACK, SE_OFF_CHAT_LIST_ACK,
                                 SE_OFF_CHAT_EVENT, SE_ON_CHAT_EVENT, SE_CURRENT_QUESTION, SE_START_QUESTION_EVENT,
                                 SE_END_QUESTION_EVENT, SE_PUBLISH_QUESTION_ANSWER_EVENT})
        send(code);
    QVERIFY(overlayKinds(w).isEmpty());
    // Still "no question": a start event without its record must not leave a half-filled question
    // behind.
    QCOMPARE(CYqYavCore::instance()->currentQuestion.seq, -1);
    QVERIFY(w->m_prohibitChatData->isOnChat());
}

// ---- chat bans -------------------------------------------------------------------------------

void CDovivavStudentsTest::chatBans_data()
{
    // codes and changes run in step: the change at index i is the record of the event at index i,
    // so both lists need the same length. onChat is the class-wide state, and the last two columns
    // are who is banned by whom at the end.
    QTest::addColumn<QList<int>>("codes");
    QTest::addColumn<QList<ProhibitChatInfo>>("changes");
    QTest::addColumn<bool>("onChat");
    QTest::addColumn<QStringList>("classBans");
    QTest::addColumn<QStringList>("singleBans");
    using Codes = QList<int>;
    using Changes = QList<ProhibitChatInfo>;
    const QString T = QStringLiteral("TEACHER"), U = QStringLiteral("TUTOR");
    // The teacher's ban closes the chat as a whole and leaves no entry in either list. A tutor's
    // ban does the reverse: the chat stays open and the tutor is listed.
    QTest::newRow("teacher bans all") << Codes{SE_OFF_CHAT_EVENT} << Changes{ban(true, T, "", "")} << false
                                      << QStringList{} << QStringList{};
    // Three bans of different kinds stand when the teacher lifts hers: her own, the tutor's and
    // the one of s2. All three are gone afterwards.
    QTest::newRow("teacher lifts all: every ban goes")
        << Codes{SE_OFF_CHAT_EVENT, SE_OFF_CHAT_EVENT, SE_OFF_CHAT_EVENT, SE_ON_CHAT_EVENT}
        << Changes{ban(true, T, "", ""), ban(true, U, "李老师", ""), ban(false, "", "", "s2"), ban(true, T, "", "")}
        << true << QStringList{} << QStringList{};
    QTest::newRow("tutor bans the class") << Codes{SE_OFF_CHAT_EVENT} << Changes{ban(true, U, "李老师", "")} << true
                                          << QStringList{"tu1"} << QStringList{};
    // The name "无名" is not in the tutor list, so there is no id to enter and the ban has no
    // effect.
    QTest::newRow("a tutor nobody knows bans nobody") << Codes{SE_OFF_CHAT_EVENT} << Changes{ban(true, U, "无名", "")}
                                                      << true << QStringList{} << QStringList{};
    QTest::newRow("tutor lifts the class") << Codes{SE_OFF_CHAT_EVENT, SE_ON_CHAT_EVENT}
                                           << Changes{ban(true, U, "李老师", ""), ban(true, U, "李老师", "")} << true
                                           << QStringList{} << QStringList{};
    QTest::newRow("another role changes nothing") << Codes{SE_OFF_CHAT_EVENT} << Changes{ban(true, "STUDENT", "", "")}
                                                  << true << QStringList{} << QStringList{};
    // Acknowledgements and events change the same list. s2 is banned, then s3, then s2 is freed,
    // and s3 remains.
    QTest::newRow("single ban and lifting") << Codes{SE_OFF_CHAT_ACK, SE_OFF_CHAT_EVENT, SE_ON_CHAT_ACK}
                                            << Changes{ban(false, "", "", "s2"), ban(false, "", "", "s3"), ban(false, "", "", "s2")}
                                            << true << QStringList{} << QStringList{"s3"};
}

void CDovivavStudentsTest::chatBans()
{
    QFETCH(QList<int>, codes);
    QFETCH(QList<ProhibitChatInfo>, changes);
    QFETCH(bool, onChat);
    QFETCH(QStringList, classBans);
    QFETCH(QStringList, singleBans);
    // The ban names the tutor and the result lists an id, so the link between the two, "李老师" and
    // tu1, has to be in the course before the events arrive.
    YqUserInfo tutor;
    tutor.userId = QStringLiteral("tu1");
    tutor.name = QStringLiteral("李老师");
    tutor.role = QStringLiteral("TUTOR");
    CYqYavCore::instance()->courseInfo.tutorList = QList<YqUserInfo>{tutor};
    CDovivavMainWindow* w = make(QStringLiteral("TEACHER"));
    CProhibitChatData* bans = w->getProhibitChatData();
    QVERIFY(bans);
    // The events are sent in order, each with a record of its own, and the state is compared once
    // after the last one.
    for (int i = 0; i < codes.size(); ++i)
        send(SignalEventType(codes[i]), fresh(changes[i]));
    QCOMPARE(bans->isOnChat(), onChat);
    QCOMPARE(QStringList(bans->offChatTutorList()), classBans);
    QStringList singles;
    for (const StudentProhibitChatInfo& entry : bans->offChatList())
        singles << entry.userId;
    QCOMPARE(singles, singleBans);
}

void CDovivavStudentsTest::refusedBanIsTold_data()
{
    // The answer's text may come as desc or as msg, and either is put in brackets behind the fixed
    // message. Without a text the brackets are left out.
    QTest::addColumn<bool>("mayChat"); // the student's permission when the teacher clicks
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("tip");
    QTest::addColumn<bool>("bannedAfter");
    QTest::newRow("a ban refused with the room's text")
        << true << R"([{"success":false,"desc":"student left"}])" << "禁言失败(student left)" << false;
    QTest::newRow("a ban refused without a text") << true << R"([{"success":false}])" << "禁言失败" << false;
    QTest::newRow("a lifting refused") << false << R"([{"success":false,"msg":"busy"}])" << "解除禁言失败(busy)" << true;
    QTest::newRow("a ban done") << true << R"([{"success":true,"data":{}}])" << "" << true;
}

// Previously the room's refusal of the teacher's ban or unban of one student showed nothing:
// the teacher clicked and nothing happened. The centre tip tells it, with the room's text.
void CDovivavStudentsTest::refusedBanIsTold()
{
    QFETCH(bool, mayChat);
    QFETCH(QString, answer);
    QFETCH(QString, tip);
    QFETCH(bool, bannedAfter);
    // The button acts on the present state: a student who may chat gets banned with off_chat, a
    // banned one is freed with on_chat.
    const QString event = mayChat ? QStringLiteral("off_chat") : QStringLiteral("on_chat");
    scriptUntilCleanup(QStringLiteral("answer %1 %2").arg(event, answer),
                       QStringLiteral(R"(answer %1 [{"success":true,"data":{}}])").arg(event));
    CDovivavMainWindow* w = make(QStringLiteral("TEACHER"));
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    CProhibitChatData* bans = w->getProhibitChatData();
    QVERIFY(bans && w->m_studentListWidget);
    // For the lifting row the ban has to exist beforehand, or there would be nothing the room
    // could refuse to lift.
    if (!mayChat)
        bans->addOffChatList(QStringLiteral("s7"), QString());
    // The roster's chat button of student s7.
    emit w->m_studentListWidget->sigOnChat(QStringLiteral("s7"), QString(), mayChat);
    // Waits until the request is at the server, so that the checks below look at the answer's
    // effect and not at a click that did nothing.
    QTRY_VERIFY_WITH_TIMEOUT(roomRequests(event).size() == 1, 10000);
    if (tip.isEmpty()) {
        // For the accepted ban the state itself is the signal to wait for. Once it is there, the
        // answer has been handled, and a tip would have been shown by then.
        QTRY_VERIFY_WITH_TIMEOUT(bans->isOffChatSingleUser(QStringLiteral("s7")), 10000);
        QVERIFY(!w->m_centerMessageTip->isVisible());
        return;
    }
    // Gives an empty string while the tip is hidden, so the wait goes on until the tip is visible
    // and has the right text.
    QTRY_COMPARE_WITH_TIMEOUT(w->m_centerMessageTip->isVisible() ? w->m_centerMessageTip->shownText() : QString(), tip, 10000);
    // A refusal changes nothing: a refused ban leaves the student free, and a refused lifting
    // leaves him banned.
    QCOMPARE(bans->isOffChatSingleUser(QStringLiteral("s7")), bannedAfter);
    if (mayChat && answer.contains(QLatin1String("student left")))
        shootScreen(w, "chat-ban-refused");
}

void CDovivavStudentsTest::studentHasNoBanState()
{
    // A student's window keeps no ban data, so getProhibitChatData() is null. The three events
    // must be taken without it, the two with records included.
    CDovivavMainWindow* w = make(QStringLiteral("STUDENT"));
    QVERIFY(!w->getProhibitChatData());
    send(SE_OFF_CHAT_EVENT, fresh(ban(true, QStringLiteral("TEACHER"), QString(), QString())));
    send(SE_OFF_CHAT_LIST_ACK, fresh(QList<StudentProhibitChatInfo>{{QStringLiteral("t"), QStringLiteral("u")}}));
    send(SE_AUTO_FORBID_CHAT_EVENT);
    QVERIFY(!w->getProhibitChatData());
}

// ---- answer machine --------------------------------------------------------------------------

void CDovivavStudentsTest::currentQuestion_data()
{
    // state is the answer state the window announces to a lecturer's side, with -1 for no
    // announcement, and panel tells whether the student's answer panel opens.
    QTest::addColumn<QString>("role");
    QTest::addColumn<int>("seq");
    QTest::addColumn<bool>("ended");
    QTest::addColumn<bool>("published");
    QTest::addColumn<int>("state");   // -1: none emitted
    QTest::addColumn<int>("answers"); // saved answers restored for the student
    QTest::addColumn<bool>("panel");
    QTest::newRow("no question") << "STUDENT" << -1 << false << false << -1 << 0 << false;
    QTest::newRow("student, running") << "STUDENT" << 4 << false << false << -1 << 2 << true;
    // A student who comes in after the end still gets the saved answers back but no panel to
    // change them.
    QTest::newRow("student, ended") << "STUDENT" << 4 << true << false << -1 << 2 << false;
    QTest::newRow("teacher, running") << "TEACHER" << 4 << false << false << int(YqGlobal::AnswerAnswering) << 0 << false;
    QTest::newRow("teacher, ended") << "TEACHER" << 4 << true << false << int(YqGlobal::AnswerEnded) << 0 << false;
    // Both flags are set and published wins: the state is AnswerPublished, not AnswerEnded.
    QTest::newRow("teacher, published and ended") << "TEACHER" << 4 << true << true << int(YqGlobal::AnswerPublished) << 0 << false;
}

void CDovivavStudentsTest::currentQuestion()
{
    QFETCH(QString, role);
    QFETCH(int, seq);
    QFETCH(bool, ended);
    QFETCH(bool, published);
    QFETCH(int, state);
    QFETCH(int, answers);
    QFETCH(bool, panel);
    giveCourseware(make(role));
    // The spy is made before the event is sent, since send() delivers directly and the signal
    // would otherwise be missed.
    QSignalSpy states(Uifeatures::instance(), &Uifeatures::sigUpdateAnswerState);
    CurrentQuestionInfo info;
    info.seq = seq;
    info.category = QStringLiteral("SINGLE");
    info.questionEnded = ended;
    info.questionPublished = published;
    // Of the indexes 1, 0 and 2 the entry with 0 belongs to no question, so a student gets two
    // answers back from three results. A teacher gets none.
    info.answerProofResults = {proof(1), proof(0), proof(2)};
    send(SE_CURRENT_QUESTION, fresh(info));
    const CYqYavCore* core = CYqYavCore::instance();
    QCOMPARE(core->currentQuestion.seq, seq);
    if (seq != -1)
        QCOMPARE(core->questionNormOptions, QStringList{QStringLiteral("B")});
    QCOMPARE(core->currentQuestion.answers.size(), answers);
    QCOMPARE(states.size(), state == -1 ? 0 : 1);
    if (state != -1)
        QCOMPARE(int(states.first().first().value<YqGlobal::AnswerState>()), state);
    QCOMPARE(bool(CAnswerMachineManager::instance()->answerPanel()), panel);
    // The panel belongs to the manager, a singleton, and not to this test. Left open, it would be
    // found by the next row that expects none.
    CAnswerMachineManager::instance()->closeAnswerPanel();
}

void CDovivavStudentsTest::submitResults_data()
{
    // atEnd tells that the answer was sent automatically when the question ended, not by the
    // student's press.
    QTest::addColumn<QString>("category");
    QTest::addColumn<bool>("ended");
    QTest::addColumn<bool>("smallLesson");
    QTest::addColumn<bool>("atEnd");
    QTest::addColumn<QList<int>>("kinds");
    using Kinds = QList<int>;
    QTest::newRow("single right") << "SINGLE" << false << false << false << Kinds{CBriefCoveredMsgWidget::AnswerRight};
    // Of the three rows with a right single answer this is the silent one: the question has ended,
    // the lesson is small and the answer went out by itself. In a big lesson the same case still
    // shows the result.
    QTest::newRow("single right at the end of a small lesson") << "SINGLE" << true << true << true << Kinds{};
    QTest::newRow("single right at the end of a big lesson") << "SINGLE" << true << false << true
                                                             << Kinds{CBriefCoveredMsgWidget::AnswerRight};
    QTest::newRow("paper before the end") << "COMPOUND" << false << false << false << Kinds{CBriefCoveredMsgWidget::AnswerHandedIn};
    QTest::newRow("paper after the end") << "COMPOUND" << true << false << false << Kinds{CBriefCoveredMsgWidget::AnswerAfterEnd};
    // After the end of a paper the small lesson shows no overlay either, whereas a big one tells
    // that the answers came too late.
    QTest::newRow("paper after the end, small lesson") << "COMPOUND" << true << true << false << Kinds{};
}

void CDovivavStudentsTest::submitResults()
{
    QFETCH(QString, category);
    QFETCH(bool, ended);
    QFETCH(bool, smallLesson);
    QFETCH(bool, atEnd);
    QFETCH(QList<int>, kinds);
    CYqYavCore* core = CYqYavCore::instance();
    // The core derives the kind of lesson from this mark. The next line checks that 2 really makes
    // it a small one, so a change of that rule fails here and not in a puzzling overlay check.
    core->courseInfo.courseMark = smallLesson ? 2 : 0;
    QCOMPARE(core->isSmallLesson(), smallLesson);
    CDovivavMainWindow* w = make(QStringLiteral("STUDENT"));
    giveCourseware(w);
    core->currentQuestion.seq = 8;
    core->currentQuestion.category = category;
    core->currentQuestion.questionEnded = ended;
    core->currentQuestion.answerProofResults = {proof(1), proof(2)};
    core->autoSubmittedAtEnd = atEnd;
    // The panel is opened first, so that its disappearance at the end of the test means something.
    w->showAnswerPanel(true, 1);
    QVERIFY(CAnswerMachineManager::instance()->answerPanel());
    // One result per question: a single question has one, and the paper gets a second, wrong one
    // without coins to match its two entries.
    QList<AnswerProofResult> results{proof(1, true, 5)};
    if (category != QLatin1String("SINGLE"))
        results << proof(2, false, 0);
    send(SE_SUBMIT_QUESTION_ACK, fresh(results));
    QCOMPARE(overlayKinds(w), kinds);
    // Where the "right" overlay is shown, its coin label has to carry the 5 coins of the first
    // result.
    if (kinds == QList<int>{CBriefCoveredMsgWidget::AnswerRight}) {
        auto* coins = overlayOf(w, CBriefCoveredMsgWidget::AnswerRight)->findChild<QLabel*>(QStringLiteral("answerCoinCount"));
        QVERIFY(coins);
        QVERIFY2(coins->text().contains(QLatin1Char('5')), qPrintable(coins->text()));
    }
    // Holds in each row, the silent ones too: leaving out the overlay must not leave out the
    // bookkeeping.
    QVERIFY(core->currentQuestion.questionSubmitted);
    QCOMPARE(core->currentQuestion.answerProofResults.first().awardCoin, 5);
    QVERIFY(core->currentQuestion.answerProofResults.first().correct);
    // The flag describes one submission, so it is used up by the reply. It is checked for the
    // single question, the category where the overlay depends on it.
    if (category == QLatin1String("SINGLE"))
        QVERIFY(!core->autoSubmittedAtEnd);
    QVERIFY(!CAnswerMachineManager::instance()->answerPanel());
}

void CDovivavStudentsTest::failedSubmissionIsTold()
{
    // A failed submit has to take back what was noted as submitted. The options are empty again
    // and the question doesn't count as handed in, so the answer is still open for another
    // attempt.
    CDovivavMainWindow* w = make(QStringLiteral("STUDENT"));
    CYqYavCore* core = CYqYavCore::instance();
    core->currentQuestion.seq = 8;
    AnswerProofResult entry = proof(1);
    entry.submittedOptions = QStringList{QStringLiteral("C")};
    core->currentQuestion.answerProofResults = {entry};
    send(SE_SUBMIT_QUESTION_ACK, nullptr, -1, QStringLiteral("超时"));
    QCOMPARE(toastTexts(w), QStringList{QStringLiteral("failed to submit answer(超时)")});
    QVERIFY(core->currentQuestion.answerProofResults.first().submittedOptions.isEmpty());
    QVERIFY(!core->currentQuestion.questionSubmitted);
}

void CDovivavStudentsTest::endOfQuestion_data()
{
    // The flag for the automatic submission is set to true before the event, so both outcomes can
    // be seen: it is cleared when there was no answer and left alone when there was one.
    QTest::addColumn<bool>("answered");
    QTest::addColumn<QList<int>>("kinds");
    QTest::addColumn<bool>("atEndAfter");
    QTest::newRow("not answered") << false << QList<int>{CBriefCoveredMsgWidget::AnswerNotAnswered} << false;
    QTest::newRow("answered") << true << QList<int>{} << true;
}

void CDovivavStudentsTest::endOfQuestion()
{
    QFETCH(bool, answered);
    QFETCH(QList<int>, kinds);
    QFETCH(bool, atEndAfter);
    CDovivavMainWindow* w = make(QStringLiteral("STUDENT"));
    CYqYavCore* core = CYqYavCore::instance();
    core->currentQuestion.seq = 8;
    core->questionAnswered = answered;
    core->autoSubmittedAtEnd = true;
    // The spy stands on the shared signal before the event goes out. The question's number has to
    // come through unchanged for the parts that listen there.
    QSignalSpy ends(Uifeatures::instance(), &Uifeatures::sigEndQuestion);
    // The record is a plain int and matches the current question's seq, so the event ends the
    // question the student is in.
    send(SE_END_QUESTION_EVENT, fresh(8));
    QCOMPARE(ends.size(), 1);
    QCOMPARE(ends.first().first().toInt(), 8);
    QVERIFY(core->currentQuestion.questionEnded);
    QCOMPARE(overlayKinds(w), kinds);
    QCOMPARE(core->autoSubmittedAtEnd, atEndAfter);
}

// The room refuses the student's submit, or never answers it: the end of the question sends the
// answers once more, and only once. When the submit is still waiting at the end, its late failure
// sends them once more; its late acceptance sends nothing.
void CDovivavStudentsTest::unsentAnswerGoesAtTheEnd_data()
{
    // firstReply scripts what the room does with the first submit. endsWhileWaiting picks the
    // order: the question ends before the reply is in, or after the failure was told. failed says
    // whether the first submit fails in the end.
    QTest::addColumn<QString>("firstReply");
    QTest::addColumn<int>("seq"); // each row its own set: the room socket remembers accepted answers
    QTest::addColumn<bool>("endsWhileWaiting");
    QTest::addColumn<bool>("failed");
    QTest::newRow("refused") << R"(answer submit_question [{"success":false,"desc":"busy"}])" << 31 << false << true;
    QTest::newRow("unanswered") << "never submit_question" << 33 << false << true;
    QTest::newRow("refused after the end")
        << R"(late submit_question 4000 [{"success":false,"desc":"busy"}])" << 35 << true << true;
    QTest::newRow("unanswered past the end") << "never submit_question" << 37 << true << true;
    QTest::newRow("accepted after the end") << R"(late submit_question 4000 [{"success":true,"data":{}}])" << 39
                                            << true << false;
}

void CDovivavStudentsTest::unsentAnswerGoesAtTheEnd()
{
    QFETCH(QString, firstReply);
    QFETCH(int, seq);
    QFETCH(bool, endsWhileWaiting);
    QFETCH(bool, failed);
    CDovivavMainWindow* w = make(QStringLiteral("STUDENT"));
    giveCourseware(w);
    const QString accepted = QStringLiteral(R"(answer submit_question [{"success":true,"data":{}}])");
    // The scripted behaviour is sent before the question starts, so it already applies when the
    // student presses submit.
    scriptUntilCleanup(firstReply, accepted);
    // The question comes from the server through the socket and not through send(), because the
    // repeated sending depends on the request and reply path as a whole.
    QVERIFY(classroomtest::scriptRoom(
        m_server, QStringLiteral(R"(emit start_question [{"seq":%1,"category":"SINGLE","questionCount":1,"questionInfos":)"
                                 R"([{"index":1,"type":"SINGLE_CHOICE_QUESTION","options":["A","B","C"],"normOptions":["B"]}]}])")
                      .arg(seq)));
    CAnswerMachineManager* machine = CAnswerMachineManager::instance();
    // Waits for the three option buttons and not just for the panel, as the next lines click into
    // them.
    QTRY_VERIFY_WITH_TIMEOUT(machine->answerPanel() && machine->answerPanel()->optionButtons().size() == 3, 10000);
    CAnswerPanel* panel = machine->answerPanel();
    // Index 1 is option B, which is also the right one. The last check looks for exactly this
    // answer in the repeated request.
    panel->optionButtons().at(1)->click();
    panel->submitButton()->click();
    const auto failureTold = [w] { return !toastTexts(w).filter(QStringLiteral("failed to submit answer")).isEmpty(); };
    if (endsWhileWaiting) {
        // The first submit has to be at the server before the script changes to "accepted".
        // Changed too early, the first submit would be accepted and the case never happen.
        QTRY_COMPARE_WITH_TIMEOUT(roomRequestArgs(QStringLiteral("submit_question")).size(), 1, 10000);
        QVERIFY(classroomtest::scriptRoom(m_server, accepted));
        QVERIFY(classroomtest::scriptRoom(m_server, QStringLiteral("emit end_question [%1]").arg(seq)));
        // The panel closes with the end of the question even though the reply is still out, so the
        // answer must be kept somewhere other than in the panel.
        QTRY_VERIFY_WITH_TIMEOUT(!machine->answerPanel(), 10000);
        QCOMPARE(roomRequestArgs(QStringLiteral("submit_question")).size(), 1);
        if (!failed) {
            QTRY_VERIFY_WITH_TIMEOUT(CYqYavCore::instance()->currentQuestion.questionSubmitted, 10000);
            // The absence of a second request can't be waited for, so the test gives it 800 ms to
            // appear and then counts again.
            QTest::qWait(800);
            QCOMPARE(roomRequestArgs(QStringLiteral("submit_question")).size(), 1);
            QVERIFY(!failureTold());
            return;
        }
        // An unanswered submit fails when its answer is overdue (15 s).
        QTRY_VERIFY_WITH_TIMEOUT(failureTold(), 30000);
    } else {
        QTRY_VERIFY_WITH_TIMEOUT(failureTold(), 30000);
        QCOMPARE(roomRequestArgs(QStringLiteral("submit_question")).size(), 1);
        // After a failure during the running question the panel stays, and the student may try
        // again before the end comes.
        QVERIFY(machine->answerPanel());
        QVERIFY(classroomtest::scriptRoom(m_server, accepted));
        QVERIFY(classroomtest::scriptRoom(m_server, QStringLiteral("emit end_question [%1]").arg(seq)));
    }
    // Waits for the repeated submit, then allows 800 ms for a third. Two is the number in each
    // failed row: the first attempt and one repetition.
    QTRY_COMPARE_WITH_TIMEOUT(roomRequestArgs(QStringLiteral("submit_question")).size(), 2, 10000);
    QTest::qWait(800);
    const QList<QJsonArray> submits = roomRequestArgs(QStringLiteral("submit_question"));
    QCOMPARE(submits.size(), 2);
    QTRY_VERIFY_WITH_TIMEOUT(CYqYavCore::instance()->currentQuestion.questionSubmitted, 10000);
    // The request has two arguments: the results first, the question's number second. The
    // repetition must carry the number of the question that was answered.
    QCOMPARE(submits.last().at(1).toInt(), seq);
    const QJsonArray results = submits.last().at(0).toObject().value(QStringLiteral("submitResults")).toArray();
    QCOMPARE(results.size(), 1);
    QCOMPARE(results.at(0).toObject().value(QStringLiteral("resultOptions")).toArray(), QJsonArray{QStringLiteral("B")});
    QVERIFY(!machine->answerPanel());
}

// The room refuses the teacher's end, or never answers it (the end fails when its answer is 15 s
// overdue): End can be pressed again, and the second end ends it.
void CDovivavStudentsTest::failedEndCanBeRetried_data()
{
    // waitMs depends on how the failure comes about: a refusal arrives at once, while a missing
    // answer is noticed after 15 s, so that row waits up to 30 s.
    QTest::addColumn<QString>("firstReply");
    QTest::addColumn<QString>("failure");
    QTest::addColumn<int>("waitMs");
    QTest::newRow("refused") << R"(answer end_question [{"success":false,"desc":"busy"}])" << "failed to end question(busy)" << 10000;
    QTest::newRow("unanswered") << "never end_question" << "failed to end question(the room server did not answer in time)" << 30000;
}

void CDovivavStudentsTest::failedEndCanBeRetried()
{
    QFETCH(QString, firstReply);
    QFETCH(QString, failure);
    QFETCH(int, waitMs);
    CDovivavMainWindow* w = make(QStringLiteral("TEACHER"));
    CYqYavCore* core = CYqYavCore::instance();
    // The question is written into the core directly. The result window needs a running question
    // to show, and how it was started doesn't matter here.
    core->currentQuestion.seq = 32;
    core->currentQuestion.category = QStringLiteral("SINGLE");
    YqQuestion question;
    question.index = 1;
    question.type = QStringLiteral("SINGLE_CHOICE_QUESTION");
    question.options = QStringList{QStringLiteral("A"), QStringLiteral("B")};
    question.normOptions = QStringList{QStringLiteral("A")};
    core->currentQuestion.questionInfos = {question};
    // Failure first, success as the undo line. The test itself also switches to success halfway,
    // for the second press.
    scriptUntilCleanup(firstReply, QStringLiteral(R"(answer end_question [{"success":true,"data":{}}])"));
    w->showAnswerResult(true, YqGlobal::AnswerAnswering);
    FormAnswerResult* result = CAnswerMachineManager::instance()->answerResult();
    QVERIFY(result);
    auto* end = result->findChild<QPushButton*>(QStringLiteral("end_answer"));
    auto* another = result->findChild<QPushButton*>(QStringLiteral("another_question"));
    QVERIFY(end && another);
    // The full way of ending a question: End opens a confirmation, and its right button sends the
    // request. End is disabled while the request is out, which keeps a second press from sending
    // it twice.
    auto pressEnd = [&] {
        end->click();
        QVERIFY(result->confirmBox());
        result->confirmBox()->rightBt()->click();
        QVERIFY(!end->isEnabled());
    };
    pressEnd();
    QTRY_VERIFY_WITH_TIMEOUT(toastTexts(w).contains(failure), waitMs);
    QCOMPARE(roomRequestArgs(QStringLiteral("end_question")).size(), 1);
    // After the failure the window is as it was before the press: End is enabled and visible,
    // "another question" is hidden, and the answer clock still runs.
    QVERIFY(end->isEnabled());
    QVERIFY(!end->isHidden());
    QVERIFY(another->isHidden());
    QVERIFY(result->isClockRunning());

    QVERIFY(classroomtest::scriptRoom(m_server, QStringLiteral(R"(answer end_question [{"success":true,"data":{}}])")));
    pressEnd();
    QTRY_COMPARE_WITH_TIMEOUT(roomRequestArgs(QStringLiteral("end_question")).size(), 2, 10000);
    // The request's only argument is the question's number as a plain JSON number, which is why
    // the whole argument list is compared.
    QCOMPARE(roomRequestArgs(QStringLiteral("end_question")).last(), QJsonArray{32});
    // The buttons change places once the room has accepted the end, not when it was pressed.
    QTRY_VERIFY_WITH_TIMEOUT(!another->isHidden(), 10000);
    QVERIFY(end->isHidden());
    // The result window is held by the manager singleton, so it is cleared here and doesn't wait
    // for the next test.
    CAnswerMachineManager::instance()->clearAnswerResult();
}

// ---- praise and key moments ------------------------------------------------------------------

void CDovivavStudentsTest::correctingUpdateAsksForTheShownPage_data()
{
    // asked is the list of page numbers the server should have been sent, in order, with the
    // update's request at the end.
    QTest::addColumn<bool>("answersAtFirst"); // the first page had rows
    QTest::addColumn<int>("pagesTurned");
    QTest::addColumn<QList<int>>("asked");
    // Previously an update sent no request at all: a window opened before anyone answered stayed
    // on "no answers" while its header counted the submissions. (Before that the update asked for
    // page 1 while the window stayed on its own page.)
    QTest::newRow("opened before anyone answered") << false << 0 << QList<int>{1, 1};
    // Opening asks for page 1, turning twice asks for 2 and 3, and the update asks for 3 again
    // because that page is on screen.
    QTest::newRow("on page 3") << true << 2 << QList<int>{1, 2, 3, 3};
}

// An update of the fill-in question's counts refreshes the header and asks for the page on screen.
void CDovivavStudentsTest::correctingUpdateAsksForTheShownPage()
{
    QFETCH(bool, answersAtFirst);
    QFETCH(int, pagesTurned);
    QFETCH(QList<int>, asked);
    // total is the number of pages, not of rows: 5 here goes with two rows on the page and gives
    // the label "1/5Page".
    const QString withRows = QStringLiteral(R"(answer yql_fbquestion_answer_detail [{"success":true,"data":{"questionId":"fill-1","total":5,)"
                                            R"("pageData":[{"userId":"u1","userName":"Ann"},{"userId":"u2","userName":"Bo"}]}}])");
    const QString noRows = QStringLiteral(R"(answer yql_fbquestion_answer_detail [{"success":true,"data":{"questionId":"fill-1",)"
                                          R"("total":1,"pageData":[]}}])");
    QVERIFY(correctingTeacher(answersAtFirst ? withRows : noRows));
    CClassroomExamManager* exams = CClassroomExamManager::instance();
    // Both windows belong to a singleton. The guard closes them on each way out, including the
    // early return of a failed check.
    const auto closeWindows = qScopeGuard([exams] {
        exams->closeExamCorrecting();
        exams->closeCorrectingPanel();
    });
    QVERIFY(classroomtest::scriptRoom(m_server, QStringLiteral(R"(emit yql_fbquestion_answer_basic [{"questionId":"fill-1","title":"Fruit",)"
                                                               R"("submitCount":0,"reviewedCount":0,"allUserCount":30}])")));
    QTRY_VERIFY_WITH_TIMEOUT(exams->correctingWindow(), 10000);
    FormExamCorrecting* window = exams->correctingWindow();
    CExamDataInfo* pages = window->dataInfo();
    // One request for the first page has to be out before the reply is looked at. The number also
    // fixes the start of the sequence compared below.
    QTRY_COMPARE_WITH_TIMEOUT(roomRequests(QStringLiteral("yql_fbquestion_answer_detail")).size(), 1, 10000);
    if (answersAtFirst)
        QTRY_COMPARE_WITH_TIMEOUT(pages->totalPageNum(), 5, 10000);
    else
        QTRY_VERIFY_WITH_TIMEOUT(window->isEmptyTipShown(), 10000);
    // With two pages to turn this runs for page 2 and 3. The button is ready again when the reply
    // is in, so each round waits for it before the click and for the new page after it.
    for (int page = 2; page <= 1 + pagesTurned; ++page) {
        QTRY_VERIFY_WITH_TIMEOUT(pages->nextButton()->isEnabled(), 10000);
        pages->nextButton()->click();
        QTRY_COMPARE_WITH_TIMEOUT(pages->curPageIndex(), page, 10000);
    }
    // Kept before the update, to show later that the update didn't move the table.
    const int shownPage = pages->curPageIndex();
    // Answers came in meanwhile.
    QVERIFY(classroomtest::scriptRoom(m_server, withRows));
    QVERIFY(classroomtest::scriptRoom(m_server, QStringLiteral(R"(emit yql_fbquestion_answer_basic_update [{"questionId":"fill-1",)"
                                                               R"("title":"Fruit","submitCount":3,"reviewedCount":1,"allUserCount":30}])")));
    // The header's counts come with the update event itself; the rows need a request and come
    // later.
    QTRY_COMPARE_WITH_TIMEOUT(window->submittedLabel()->text(), QStringLiteral("3"), 10000);
    QCOMPARE(window->correctedLabel()->text(), QStringLiteral("1"));
    QTRY_COMPARE_WITH_TIMEOUT(roomRequests(QStringLiteral("yql_fbquestion_answer_detail")).size(), asked.size(), 10000);
    QList<int> pagesAsked;
    for (const QJsonObject& request : roomRequests(QStringLiteral("yql_fbquestion_answer_detail")))
        pagesAsked << request.value(QStringLiteral("pageNo")).toInt();
    QCOMPARE(pagesAsked, asked);
    // The table that opened empty now shows rows, so the "no answers" tip has to go. In the other
    // row it wasn't there to begin with.
    QTRY_VERIFY_WITH_TIMEOUT(!window->isEmptyTipShown(), 10000);
    QTRY_COMPARE_WITH_TIMEOUT(pages->list()->count(), 2, 10000);
    QCOMPARE(pages->curPageIndex(), shownPage);
    QCOMPARE(pages->pageLabel()->text(), QStringLiteral("%1/5Page").arg(shownPage));
    classroomtest::shoot(exams->correctingWindow(),
                         answersAtFirst ? "correcting-update-page-3" : "correcting-update-first-answers");
}

// The page number moves with the reply that brings the page's rows. Previously it moved with the
// press: a failed request left it one ahead, and a reused window showed page 1's rows under the
// page it had been on (and "next" jumped from there).
void CDovivavStudentsTest::correctingPageMovesWithTheReply()
{
    const QString rows = QStringLiteral(R"(answer yql_fbquestion_answer_detail [{"success":true,"data":{"questionId":"fill-1","total":5,)"
                                        R"("pageData":[{"userId":"u1","userName":"Ann"}]}}])");
    CDovivavMainWindow* w = correctingTeacher(rows);
    QVERIFY(w);
    CClassroomExamManager* exams = CClassroomExamManager::instance();
    const auto closeWindows = qScopeGuard([exams] {
        exams->closeExamCorrecting();
        exams->closeCorrectingPanel();
    });
    const QString basic = QStringLiteral(R"(emit yql_fbquestion_answer_basic [{"questionId":"fill-1","title":"Fruit",)"
                                         R"("submitCount":2,"reviewedCount":0,"allUserCount":30}])");
    QVERIFY(classroomtest::scriptRoom(m_server, basic));
    QTRY_VERIFY_WITH_TIMEOUT(exams->correctingWindow(), 10000);
    // Guarded, because the manager could replace the window. The comparison further down wants to
    // see the same window used again.
    QPointer<FormExamCorrecting> window = exams->correctingWindow();
    CExamDataInfo* pages = window->dataInfo();
    // Page numbers asked for so far, read anew at each call so that it can be polled.
    const auto asked = [this] {
        QList<int> numbers;
        for (const QJsonObject& request : roomRequests(QStringLiteral("yql_fbquestion_answer_detail")))
            numbers << request.value(QStringLiteral("pageNo")).toInt();
        return numbers;
    };
    // Presses "next" and waits until the request is at the server, not until the reply is in. What
    // the page shows then is checked by the caller, since it differs between a good reply and a
    // failed one.
    const auto next = [&](int expectedAsks) {
        QTRY_VERIFY_WITH_TIMEOUT(pages->nextButton()->isEnabled(), 10000);
        pages->nextButton()->click();
        QTRY_COMPARE_WITH_TIMEOUT(asked().size(), expectedAsks, 10000);
    };
    QTRY_COMPARE_WITH_TIMEOUT(pages->pageLabel()->text(), QStringLiteral("1/5Page"), 10000);
    next(2);
    QTRY_COMPARE_WITH_TIMEOUT(pages->pageLabel()->text(), QStringLiteral("2/5Page"), 10000);

    // A failed request: told, and the table stays on its page.
    QVERIFY(classroomtest::scriptRoom(m_server, QStringLiteral(R"(answer yql_fbquestion_answer_detail [{"success":false,"message":"busy"}])")));
    next(3);
    QTRY_VERIFY_WITH_TIMEOUT(!toastTexts(w).filter(QStringLiteral("failed to get answer detail info")).isEmpty(), 10000);
    // Page 3 was asked for and refused, so page 2 stays. The next press therefore asks for 3 once
    // more, which gives the sequence 1, 2, 3, 3.
    QCOMPARE(pages->curPageIndex(), 2);
    QCOMPARE(pages->pageLabel()->text(), QStringLiteral("2/5Page"));
    QVERIFY(classroomtest::scriptRoom(m_server, rows));
    next(4);
    QTRY_COMPARE_WITH_TIMEOUT(pages->pageLabel()->text(), QStringLiteral("3/5Page"), 10000);
    QCOMPARE(asked(), (QList<int>{1, 2, 3, 3}));

    // The question's basic information again, the window still open: page 1, labelled so.
    QVERIFY(classroomtest::scriptRoom(m_server, basic));
    // The fifth request is for page 1 and not for the page shown, because the basic information
    // starts the table over.
    QTRY_COMPARE_WITH_TIMEOUT(asked().size(), 5, 10000);
    QCOMPARE(window.data(), exams->correctingWindow());
    QTRY_COMPARE_WITH_TIMEOUT(pages->pageLabel()->text(), QStringLiteral("1/5Page"), 10000);
    next(6);
    QTRY_COMPARE_WITH_TIMEOUT(pages->pageLabel()->text(), QStringLiteral("2/5Page"), 10000);
    // After the restart "next" leads to 2. Had the old position been kept, a 4 would stand here.
    QCOMPARE(asked(), (QList<int>{1, 2, 3, 3, 1, 2}));
}

void CDovivavStudentsTest::praiseRequests()
{
    // Three students: a on the table, b made for the table but moved to the wall, and c on the
    // wall. Praising the table must reach a alone.
    CDovivavMainWindow* w = make(QStringLiteral("TEACHER"));
    seat(w, student(QStringLiteral("a")));
    CCameraDisplayWidget* moved = seat(w, student(QStringLiteral("b")));
    seat(w, student(QStringLiteral("c")), 1);
    // Made on the table, now on the wall: its place now counts.
    moved->onWallState = 1;
    w->onBtPraiseAllClicked();
    // A praise of one student. It is sent after the batch, so the two requests can be told apart
    // by their order at the server.
    w->onUserPraise(QStringLiteral("c"), -1, QStringLiteral("2"), QPoint(3, 4), QStringLiteral("CANDY"));
    QTRY_COMPARE_WITH_TIMEOUT(roomRequests(QStringLiteral("praise")).size(), 2, 10000);
    const QList<QJsonObject> praises = roomRequests(QStringLiteral("praise"));
    QCOMPARE(praises[0].value(QStringLiteral("praiseUserIds")).toArray(), QJsonArray{QStringLiteral("a")});
    QCOMPARE(praises[0].value(QStringLiteral("scene")).toString(), QStringLiteral("table_batch"));
    QCOMPARE(praises[0].value(QStringLiteral("praiseType")).toString(), QStringLiteral("THUMB_UP"));
    QCOMPARE(praises[1].value(QStringLiteral("praiseUserIds")).toArray(), QJsonArray{QStringLiteral("c")});
    QCOMPARE(praises[1].value(QStringLiteral("praiseType")).toString(), QStringLiteral("CANDY"));
    // The scene marks the batch; a single praise is sent without it.
    QVERIFY(!praises[1].contains(QStringLiteral("scene")));
}

void CDovivavStudentsTest::chatPraiseOnlyFromLecturers_data()
{
    // The way the praise moves follows from where the student is: "2" on the stage, "4" on the
    // voice link and "1" otherwise, which also covers an id the roster doesn't know.
    QTest::addColumn<QString>("role");
    QTest::addColumn<QString>("praised");
    QTest::addColumn<QString>("moveType"); // empty: nothing sent
    QTest::newRow("teacher, a student on the stage") << "TEACHER" << "a" << "2";
    QTest::newRow("teacher, a student on the voice link") << "TEACHER" << "v" << "4";
    QTest::newRow("tutor, a student in the roster only") << "TUTOR" << "r" << "1";
    QTest::newRow("teacher, nobody the roster knows") << "TEACHER" << "x" << "1";
    QTest::newRow("a student praises nobody") << "STUDENT" << "a" << "";
}

void CDovivavStudentsTest::chatPraiseOnlyFromLecturers()
{
    QFETCH(QString, role);
    QFETCH(QString, praised);
    QFETCH(QString, moveType);
    CDovivavMainWindow* w = make(role);
    w->m_studentListWidget = new CStudentListWidget(300, 400, w);
    StudentGroup group;
    // The roster decides by these flags where a student is, not by the window's seats, so no seat
    // is made here.
    YqUserInfo onStage = student(QStringLiteral("a"));
    onStage.onTableOrWall = true;
    YqUserInfo onVoice = student(QStringLiteral("v"));
    onVoice.lianMai = true;
    group.students << new YqUserInfo(onStage) << new YqUserInfo(onVoice) << new YqUserInfo(student(QStringLiteral("r")));
    w->m_studentListWidget->addAllStudentGroup(QList<StudentGroup>{group}); // the roster owns them now
    w->onReceivedUserPraiseMessage(praised);
    // A praise of our own behind it: whatever the first one did has reached the server by then.
    w->onUserPraise(QStringLiteral("fence"), -1, QStringLiteral("0"), QPoint(0, 0), QStringLiteral("CROWN"));
    // Waits until the crown is the last praise at the server. Requests arrive in order, so a
    // praise sent before it would be there too, and the student's row can be counted without a
    // blind wait.
    QTRY_VERIFY_WITH_TIMEOUT(!roomRequests(QStringLiteral("praise")).isEmpty()
                                 && roomRequests(QStringLiteral("praise")).last().value(QStringLiteral("praiseType")) == QStringLiteral("CROWN"),
                             10000);
    QList<QJsonObject> praises = roomRequests(QStringLiteral("praise"));
    // Takes the test's own crown off the list; what is left came from the chat message.
    praises.removeLast();
    QCOMPARE(praises.size(), moveType.isEmpty() ? 0 : 1);
    if (!moveType.isEmpty()) {
        QCOMPARE(praises.first().value(QStringLiteral("praiseUserIds")).toArray(), QJsonArray{praised});
        QCOMPARE(praises.first().value(QStringLiteral("moveType")).toString(), moveType);
        QCOMPARE(praises.first().value(QStringLiteral("praiseType")).toString(), QStringLiteral("THUMB_UP"));
    }
}

void CDovivavStudentsTest::tutorPraiseIgnoredByTeacher()
{
    // The same praise is sent twice with a different giver. The first has to leave no trace: no
    // flight, and the waiting count for a is neither applied nor dropped.
    CDovivavMainWindow* w = make(QStringLiteral("TEACHER"));
    giveCourseware(w);
    seat(w, student(QStringLiteral("a")));
    PraiseInfo info;
    info.praiseType = QStringLiteral("FLOWER");
    info.supplyRole = QStringLiteral("TUTOR");
    info.moveType = QStringLiteral("2");
    info.praiseInfos << PraiseUserInfo{QStringLiteral("a"), {}, {}, {}, 0, false};
    w->m_praiseUserList << student(QStringLiteral("a"), 4);
    send(SE_PRAISE_EVENT, fresh(info));
    QVERIFY(overlayKinds(w).isEmpty());
    QCOMPARE(w->m_praiseUserList.size(), 1);
    // The same praise from the teacher flies.
    info.supplyRole = QStringLiteral("TEACHER");
    // A second copy of the changed record, since the first one was given away with its event.
    send(SE_PRAISE_EVENT, fresh(info));
    QCOMPARE(overlayKinds(w), QList<int>{CBriefCoveredMsgWidget::PraiseAnimation});
}

void CDovivavStudentsTest::stagePraiseFliesAndTakesOnePicture()
{
    CDovivavMainWindow* w = make(QStringLiteral("TEACHER"));
    giveCourseware(w);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    // A teacher's window in an ordinary lesson has the capture; the picture is what this test
    // waits for.
    QVERIFY(w->m_wonderfulMoment);
    // Marks both seats as already showing their picture. A seat still waiting for its first frame
    // holds pictures back, as firstAppearancesWaitForEverySeat() shows.
    for (const char* id : {"a", "b"})
        seat(w, student(QLatin1String(id)))->firstFramePending = false;
    // A count that arrived before the praise is shown. It has to wait for the end of the flights
    // and is seen on the seat only then.
    w->m_praiseUserList << student(QStringLiteral("a"), 2);
    PraiseInfo info;
    info.praiseType = QStringLiteral("CANDY");
    info.supplyRole = QStringLiteral("TEACHER");
    info.moveType = QStringLiteral("2");
    info.praiseInfos << PraiseUserInfo{QStringLiteral("a"), {}, {}, {}, 0, false}
                     << PraiseUserInfo{QStringLiteral("b"), {}, {}, {}, 0, false};
    send(SE_PRAISE_EVENT, fresh(info));
    CBriefCoveredMsgWidget* overlay = overlayOf(w, CBriefCoveredMsgWidget::PraiseAnimation);
    QVERIFY(overlay);
    QCOMPARE(overlay->m_praisedUserNames, (QList<QString>{QStringLiteral("a"), QStringLiteral("b")}));
    classroomtest::shoot(w, "praise-flights");
    // Runs when this variable is set, for a person looking at the pictures. The checks don't
    // depend on it.
    if (!qEnvironmentVariableIsEmpty("YQ_CLASSROOM_SHOTS")) {
        // Halfway, for looking at the flights only.
        QTest::qWait(750);
        classroomtest::shoot(w, "praise-flights-halfway");
    }
    // Once both have landed: one picture of both, and the counts applied.
    QTRY_COMPARE_WITH_TIMEOUT(w->m_wonderfulMoment->pendingShots().size(), 1, 15000);
    // The waiting pictures are kept by file path, each with the list of what it shows. Two
    // students praised together make one picture with one entry, not two uploads.
    const QList<CWonderfulMoment::ShotInfo> shots = w->m_wonderfulMoment->pendingShots().first();
    QCOMPARE(shots.size(), 1);
    QCOMPARE(shots.first().kind, QStringLiteral("PRAISE"));
    QCOMPARE(shots.first().studentIds, (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    QVERIFY(QFileInfo(w->m_wonderfulMoment->pendingShots().firstKey()).isFile());
    // An empty list and a count of 2 on the first seat belong together: the waiting counts were
    // applied, not just thrown away.
    QVERIFY(w->m_praiseUserList.isEmpty());
    QCOMPARE(w->studentSeats().first()->userInfo().thumbUpCount, 2);
}

void CDovivavStudentsTest::countsApplyOnceAndNeverLower()
{
    // Seat a already has 7 and is told 5, so it keeps 7. Seat b has 3, is told 5 and then 6, and
    // ends at 6. Replies that arrive late can't take praise away from a student.
    CDovivavMainWindow* w = make(QStringLiteral("TEACHER"));
    CCameraDisplayWidget* seven = seat(w, student(QStringLiteral("a"), 7));
    CCameraDisplayWidget* three = seat(w, student(QStringLiteral("b"), 3));
    w->updatePraiseUserList({student(QStringLiteral("a"), 5), student(QStringLiteral("b"), 5)});
    w->updatePraiseUserList({student(QStringLiteral("b"), 6)});
    w->onUpdateUserPraise(false);
    QCOMPARE(seven->userInfo().thumbUpCount, 7);
    QCOMPARE(three->userInfo().thumbUpCount, 6);
    // The waiting list is emptied by applying it, so a second call has nothing to apply again.
    QVERIFY(w->m_praiseUserList.isEmpty());
}

void CDovivavStudentsTest::praiseSoundFollowsTheSettingsSwitch_data()
{
    // The switch starts on, so an even number of clicks leaves the sound on and an odd one turns
    // it off.
    QTest::addColumn<int>("clicks");
    QTest::addColumn<int>("sounds");
    QTest::newRow("left on") << 0 << 1;
    QTest::newRow("switched off") << 1 << 0;
    QTest::newRow("off and on again") << 2 << 1;
}

// The teacher flips the pop-up's praise-effect switch; then the room relays a flower.
void CDovivavStudentsTest::praiseSoundFollowsTheSettingsSwitch()
{
    QFETCH(int, clicks);
    QFETCH(int, sounds);
    // init() doesn't reset this setting, and a row with one click leaves it off. Setting it here
    // makes the rows independent of each other.
    CYqYavCore::instance()->appConfig.likeBeepEnabled = true; // the teacher's stored choice
    CDovivavMainWindow* w = make(QStringLiteral("TEACHER"));
    giveCourseware(w);
    seat(w, student(QStringLiteral("a")));
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    // The sound is played through the voice engine, so the engine has to be set up before a play
    // command can show in its log.
    QVERIFY(CYqAgoraControl::instance()->initAgoraSDK(QStringLiteral("0123456789abcdef0123456789abcdef"), false));
    QVERIFY(w->m_btSetting);
    w->m_btSetting->click();
    CSettingWidget* settings = w->findChild<CSettingWidget*>();
    QVERIFY(settings);
    for (int i = 0; i < clicks; ++i) {
        // The switch takes one press until its reply, and the second press of a double click.
        QTRY_VERIFY_WITH_TIMEOUT(settings->praiseSwitch()->cursor().shape() != Qt::BusyCursor, 20000);
        if (i > 0)
            QTest::qWait(QApplication::doubleClickInterval() + 50);
        // Each press is checked by itself. If one of two presses were ignored, the end state would
        // be wrong for a reason that is hard to see from the sound alone.
        const bool before = CYqYavCore::instance()->appConfig.likeBeepEnabled;
        QTest::mouseClick(settings->praiseSwitch(), Qt::LeftButton);
        QCOMPARE(CYqYavCore::instance()->appConfig.likeBeepEnabled, !before);
    }
    settings->close();
    // Cleared after the settings are closed, so that the commands found below come from the
    // praise.
    RtcStandIn::clearLog();
    QVERIFY(classroomtest::scriptRoom(m_server, QStringLiteral(R"(emit praise [{"praiseType":"FLOWER","supplyRole":"TEACHER",)"
                                                               R"("moveType":"2","praiseInfos":[{"userId":"a"}]}])")));
    QTRY_COMPARE_WITH_TIMEOUT(overlayKinds(w), QList<int>{CBriefCoveredMsgWidget::PraiseAnimation}, 10000);
    const QStringList played = RtcStandIn::parameters().filter(QStringLiteral("game_play_effect"));
    // Both counts are compared: the first looks for the flower, the second shows that no other
    // effect was played with it.
    QCOMPARE(played.filter(QStringLiteral("/audio/flower.mp3")).size(), sounds);
    QCOMPARE(played.size(), sounds);
    // Previously the sound named was shipped nowhere: the engine had no file to play.
    static const QRegularExpression file(QStringLiteral("\"filePath\":\"([^\"]+)\""));
    for (const QString& effect : played) {
        // Takes the file name out of the logged command and checks that the file exists and isn't
        // empty. In the row without sound the loop has nothing to do.
        const QString path = file.match(effect).captured(1);
        QVERIFY2(QFileInfo(path).isFile() && QFileInfo(path).size() > 0, qPrintable(effect));
    }
}

// A praise the room relays without a praised user: no cover over the window, the counts that
// came meanwhile apply at once; the next praise flies as usual.
// A praise that names nobody, whatever its flight (to the roster, to the seats, or the single
// flight): no cover stays over the window, and the counts apply at once.
void CDovivavStudentsTest::praiseOfNobodyCoversNothing_data()
{
    QTest::addColumn<QString>("moveType");
    QTest::newRow("to the roster") << "0";
    QTest::newRow("single flight") << "1";
    QTest::newRow("to the seats") << "2";
}

void CDovivavStudentsTest::praiseOfNobodyCoversNothing()
{
    QFETCH(QString, moveType);
    CDovivavMainWindow* w = make(QStringLiteral("STUDENT"));
    giveCourseware(w);
    w->m_studentListWidget = new CStudentListWidget(300, 400, w);
    CCameraDisplayWidget* tile = seat(w, student(QStringLiteral("a"), 1));
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    // A waiting count of 4 for a seat that shows 1. With nobody to fly to there is no landing that
    // could apply it, so the event has to do it at once.
    w->m_praiseUserList << student(QStringLiteral("a"), 4);
    // groupPraise is set and the list of praised users is empty. The event takes the road through
    // the socket, so reading the empty list is part of the test.
    QVERIFY(classroomtest::scriptRoom(m_server, QStringLiteral(R"(emit praise [{"praiseType":"THUMB_UP","supplyRole":"TEACHER",)"
                                                               R"("moveType":"%1","groupPraise":true,"praiseInfos":[]}])")
                                                    .arg(moveType)));
    // The emptied list shows that the event has been handled, and only then does the missing
    // overlay mean anything.
    QTRY_VERIFY_WITH_TIMEOUT(w->m_praiseUserList.isEmpty(), 10000);
    QCOMPARE(tile->userInfo().thumbUpCount, 4);
    QVERIFY(overlayKinds(w).isEmpty());
    // An ordinary praise behind it: the empty one must not leave a state that blocks the next
    // flight.
    QVERIFY(classroomtest::scriptRoom(m_server, QStringLiteral(R"(emit praise [{"praiseType":"THUMB_UP","supplyRole":"TEACHER",)"
                                                               R"("moveType":"2","praiseInfos":[{"userId":"a"}]}])")));
    QTRY_COMPARE_WITH_TIMEOUT(overlayKinds(w), QList<int>{CBriefCoveredMsgWidget::PraiseAnimation}, 10000);
}

void CDovivavStudentsTest::praiseFlightsCoverTheirWindowWhereverItIs_data()
{
    // Global positions of the window. With a window of 1366 by 768, the last two rows put it fully
    // beside or below the first screen's area.
    QTest::addColumn<QPoint>("windowAt");
    QTest::newRow("at the screen's corner") << QPoint(0, 0);
    QTest::newRow("below a top panel") << QPoint(0, 27);
    QTest::newRow("on a screen right of the first") << QPoint(1366, 0);
    QTest::newRow("on a screen below the first") << QPoint(0, 768);
}

// Previously the praise cover, a child of the window, was moved to the window's place on the
// screen: below a top panel it sat that much low, and on a second screen outside its window, so
// no icon flew. It covers its window from the corner, and each icon lands on its seat.
void CDovivavStudentsTest::praiseFlightsCoverTheirWindowWhereverItIs()
{
    QFETCH(QPoint, windowAt);
    CDovivavMainWindow* w = make(QStringLiteral("TEACHER"));
    giveCourseware(w);
    CCameraDisplayWidget* tile = seat(w, student(QStringLiteral("a")));
    w->move(windowAt);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    // A window manager may place a window elsewhere. The case is worth something only if the
    // window really stands where the row says.
    QCOMPARE(w->mapToGlobal(QPoint(0, 0)), windowAt);
    QVERIFY(classroomtest::scriptRoom(m_server, QStringLiteral(R"(emit praise [{"praiseType":"FLOWER","supplyRole":"TEACHER",)"
                                                               R"("moveType":"2","praiseInfos":[{"userId":"a"}]}])")));
    QTRY_VERIFY_WITH_TIMEOUT(overlayOf(w, CBriefCoveredMsgWidget::PraiseAnimation), 10000);
    CBriefCoveredMsgWidget* overlay = overlayOf(w, CBriefCoveredMsgWidget::PraiseAnimation);
    QVERIFY(!overlay->isWindow());
    QVERIFY(overlay->isVisible());
    // A child's geometry counts from its parent's corner, so the cover starts at (0, 0) wherever
    // the window is on the desktop.
    QCOMPARE(overlay->geometry(), QRect(QPoint(0, 0), w->size()));
    QLabel* flight = overlay->findChild<QLabel*>(QStringLiteral("praiseFlight"));
    QVERIFY(flight);
    QPropertyAnimation* path = nullptr;
    // The cover may hold several animations; the one that moves this icon is found by its target.
    for (QPropertyAnimation* animation : overlay->findChildren<QPropertyAnimation*>())
        if (animation->targetObject() == flight)
            path = animation;
    QVERIFY(path);
    // The icon lands on the seat's middle, inside what the window shows of the cover.
    const QRect landing = path->endValue().toRect();
    // The end rectangle is in the coordinates of the icon's parent. It is mapped to the window
    // before it is compared with the seat, which is a direct child of the window.
    const QPoint centre = flight->parentWidget()->mapTo(w, landing.center());
    QVERIFY2(QRect(QPoint(0, 0), w->size()).contains(centre), qPrintable(QStringLiteral("%1,%2").arg(centre.x()).arg(centre.y())));
    // Up to 2 pixels in sum are allowed, since the centres of rectangles with integer sides are
    // rounded.
    QVERIFY2((centre - tile->geometry().center()).manhattanLength() <= 2,
             qPrintable(QStringLiteral("%1,%2").arg(centre.x()).arg(centre.y())));
    if (!qEnvironmentVariableIsEmpty("YQ_CLASSROOM_SHOTS") && windowAt == QPoint(0, 27)) {
        // For looking at it only: the flower on its way, without the offline cover of this test.
        if (w->m_coveredMsgWidget)
            w->m_coveredMsgWidget->hide();
        QTest::qWait(400);
        shootScreen(w, "praise-below-a-top-panel");
    }
}

void CDovivavStudentsTest::onlyThePraisedStudentSeesTheTip_data()
{
    // s1 is the student setLesson() signs in and s9 is somebody else. An empty tip means that no
    // tip widget may exist at all.
    QTest::addColumn<QString>("praised");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("tip");
    QTest::newRow("candy for the student") << "s1" << "CANDY" << "你获得了一个棒棒糖";
    QTest::newRow("crown for the student") << "s1" << "CROWN" << "你获得了一个小皇冠";
    QTest::newRow("candy for a classmate") << "s9" << "CANDY" << "";
}

void CDovivavStudentsTest::onlyThePraisedStudentSeesTheTip()
{
    QFETCH(QString, praised);
    QFETCH(QString, kind);
    QFETCH(QString, tip);
    CDovivavMainWindow* w = make(QStringLiteral("STUDENT"));
    giveCourseware(w);
    w->m_studentListWidget = new CStudentListWidget(300, 400, w);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    PraiseInfo info;
    info.praiseType = kind;
    info.supplyRole = QStringLiteral("TEACHER");
    // Move type 1 is the single flight to the roster, so the window needs the roster made above.
    info.moveType = QStringLiteral("1");
    info.praiseInfos << PraiseUserInfo{praised, {}, {}, {}, 0, false};
    send(SE_PRAISE_EVENT, fresh(info));
    QStringList tips;
    // Looks through the widgets of the whole application, because the tip needn't be a child of
    // the window and findChildren() could miss it.
    for (QWidget* widget : QApplication::allWidgets())
        if (auto* shown = qobject_cast<CPraiseMessageTip*>(widget))
            tips << shown->shownText();
    QCOMPARE(tips, tip.isEmpty() ? QStringList{} : QStringList{tip});
    // The flight goes to the roster either way; a student's client takes no picture.
    QCOMPARE(overlayKinds(w), QList<int>{CBriefCoveredMsgWidget::PraiseAnimation});
    QVERIFY(!w->m_wonderfulMoment);
    if (!tip.isEmpty() && !qEnvironmentVariableIsEmpty("YQ_CLASSROOM_SHOTS")) {
        QTest::qWait(300); // painted, for looking at it only
        shootScreen(w, "praise-tip");
    }
    // Tips that aren't children of the window would outlive it and be counted in the next row.
    for (QWidget* widget : QApplication::allWidgets())
        if (qobject_cast<CPraiseMessageTip*>(widget))
            widget->deleteLater();
}

void CDovivavStudentsTest::uploadLimit_data()
{
    // A picture may be uploaded when at least one student in it is below the limit of its kind. An
    // empty list has no such student and is refused.
    QTest::addColumn<QStringList>("ids");
    QTest::addColumn<bool>("allowed");
    QTest::newRow("nobody") << QStringList{} << false;
    QTest::newRow("full alone") << QStringList{"full"} << false;
    QTest::newRow("full and one below") << QStringList{"full", "four"} << true;
    QTest::newRow("one without counts") << QStringList{"new"} << true;
    QTest::newRow("full, and one with other kinds only") << QStringList{"full", "other"} << true;
    QTest::newRow("two full") << QStringList{"full", "full2"} << false;
}

void CDovivavStudentsTest::uploadLimit()
{
    QFETCH(QStringList, ids);
    QFETCH(bool, allowed);
    CDovivavMainWindow* w = make(QStringLiteral("TEACHER"));
    CWonderfulMoment* moments = w->m_wonderfulMoment;
    QVERIFY(moments);
    // Five reports bring full and full2 to the limit, and the four below leave one more for four.
    // "full and four" is therefore allowed, "full and full2" is not.
    for (int i = 0; i < 5; ++i)
        moments->onSaveReportScreenShotFinished(QStringLiteral("PRAISE"), {QStringLiteral("full"), QStringLiteral("full2")});
    for (int i = 0; i < 4; ++i)
        moments->onSaveReportScreenShotFinished(QStringLiteral("PRAISE"), {QStringLiteral("four")});
    // Reports are counted per kind: one for ON_TABLE leaves the student's PRAISE count at zero.
    moments->onSaveReportScreenShotFinished(QStringLiteral("ON_TABLE"), {QStringLiteral("other")});
    QCOMPARE(moments->limitUploadCount(QStringLiteral("PRAISE"), ids), allowed);
}

void CDovivavStudentsTest::countsRiseOnlyAfterTheReport_data()
{
    // The count goes up when the backend has accepted the report. A refusal or an unreadable reply
    // leaves it at 0, so the failed picture doesn't use up the student's limit.
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<int>("count");
    QTest::newRow("accepted") << QByteArray(R"({"code":"0","data":null})") << 1;
    QTest::newRow("refused") << QByteArray(R"({"code":"500","message":"no"})") << 0;
    QTest::newRow("not JSON") << QByteArray("<html>") << 0;
}

void CDovivavStudentsTest::countsRiseOnlyAfterTheReport()
{
    QFETCH(QByteArray, reply);
    QFETCH(int, count);
    // The reply is in place before the upload is announced, since that sends the report at once.
    m_http.setReply(QLatin1String(kReportPath), YqTestHttpServer::Reply::json(reply));
    CDovivavMainWindow* w = make(QStringLiteral("TEACHER"));
    CWonderfulMoment* moments = w->m_wonderfulMoment;
    QVERIFY(moments);
    QSignalSpy done(CYqNetworkRequest::instance(), &CYqNetworkRequest::sigSaveReportScreenShotFinished);
    // An upload that finished for a picture waiting for it is reported, once per shot.
    moments->m_pending.insert(QStringLiteral("/tmp/pic.png"),
                              {CWonderfulMoment::ShotInfo{QStringLiteral("PRAISE"), {QStringLiteral("a")}, {}}});
    // The upload's path has to equal the key of the waiting picture; that is how the finished
    // upload finds its entry.
    OSSUploadInfo upload;
    upload.type = UploadType_WonderfulMoment;
    upload.filePath = QStringLiteral("/tmp/pic.png");
    upload.url = QStringLiteral("https://oss.example/pic.png");
    moments->onOSSImageUploadFinished(upload);
    // The entry is taken out when the upload ends, before the report's reply is known, so a
    // repeated signal for the same file would find nothing to report.
    QVERIFY(moments->pendingShots().isEmpty());
    QTRY_COMPARE_WITH_TIMEOUT(m_http.requests(QLatin1String(kReportPath)).size(), 1, 10000);
    const QJsonObject body = QJsonDocument::fromJson(m_http.requests(QLatin1String(kReportPath)).first().body).object();
    QCOMPARE(body.value(QStringLiteral("shotType")).toString(), QStringLiteral("PRAISE"));
    QCOMPARE(body.value(QStringLiteral("shotUrl")).toString(), upload.url);
    // The lesson id goes out as a string; 9 is the one init() sets.
    QCOMPARE(body.value(QStringLiteral("lessonId")).toString(), QStringLiteral("9"));
    // An accepted report has a signal to wait for. For the other two rows there is none, so 200 ms
    // are given for a count that must not rise.
    if (count)
        QTRY_COMPARE_WITH_TIMEOUT(done.size(), 1, 10000);
    else
        QTest::qWait(200);
    QCOMPARE(moments->reportCount(QStringLiteral("a"), QStringLiteral("PRAISE")), count);
}

void CDovivavStudentsTest::firstAppearancesWaitForEverySeat()
{
    // One picture is taken when the last seat has its first frame, not one per student. Students
    // on the table and on the wall become two entries of the same picture.
    CDovivavMainWindow* w = make(QStringLiteral("TEACHER"));
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    CWonderfulMoment* moments = w->m_wonderfulMoment;
    CCameraDisplayWidget* a = seat(w, student(QStringLiteral("a")));
    CCameraDisplayWidget* b = seat(w, student(QStringLiteral("b")));
    CCameraDisplayWidget* c = seat(w, student(QStringLiteral("c")), 1);
    // Only a is ready here; b and c still wait, so the call for a must not start a grab.
    a->firstFramePending = false;
    moments->onStudentFirstImageDisplay(YavClientGlobal::StepUpType(0), QStringLiteral("a"));
    // No grab while a seat waits for its first frame.
    QVERIFY(moments->findChildren<QFutureWatcherBase*>().isEmpty());
    // The seat isn't marked either. If it were, a would be left out of the picture that follows.
    QVERIFY(!a->captured);
    // b moves to the wall before its picture: its place now counts.
    b->onWallState = 1;
    b->firstFramePending = false;
    c->firstFramePending = false;
    // The call names c, but the picture covers all seats not captured yet, so a and b are in it as
    // well.
    moments->onStudentFirstImageDisplay(YavClientGlobal::StepUpType(0), QStringLiteral("c"));
    QTRY_COMPARE_WITH_TIMEOUT(moments->pendingShots().size(), 1, 10000);
    const QList<CWonderfulMoment::ShotInfo> shots = moments->pendingShots().first();
    QCOMPARE(shots.size(), 2);
    QCOMPARE(shots[0].kind, QStringLiteral("ON_TABLE"));
    QCOMPARE(shots[0].studentIds, QStringList{QStringLiteral("a")});
    // b was made for the table and is listed on the wall, because the place at the time of the
    // picture decides.
    QCOMPARE(shots[1].kind, QStringLiteral("ON_WALL"));
    QCOMPARE(shots[1].studentIds, (QStringList{QStringLiteral("b"), QStringLiteral("c")}));
    // The marks keep these three from being counted as first appearances again.
    QVERIFY(a->captured && b->captured && c->captured);
}

void CDovivavStudentsTest::answerScreenshotsAreRelayed_data()
{
    // The first two rows differ in the role and the third in the play type, the two things that
    // decide whether a window has the capture.
    QTest::addColumn<QString>("role");
    QTest::addColumn<int>("playType"); // 1: an AI lesson
    QTest::newRow("a teacher") << "TEACHER" << 0;
    QTest::newRow("a tutor") << "TUTOR" << 0;
    QTest::newRow("a teacher of an AI lesson") << "TEACHER" << 1;
}

// Previously only the key-moment capture relayed them, which a tutor's and an AI lesson's window
// have not: their answer screenshots were uploaded and never reached the room.
void CDovivavStudentsTest::answerScreenshotsAreRelayed()
{
    QFETCH(QString, role);
    QFETCH(int, playType);
    CYqYavCore::instance()->courseInfo.playType = playType;
    CDovivavMainWindow* w = make(role);
    // Fixes the premise of the rows: just the teacher of the ordinary lesson has the capture, and
    // the relay has to work with and without it.
    QCOMPARE(w->m_wonderfulMoment != nullptr, role == QLatin1String("TEACHER") && playType == 0);
    // What the upload service tells once an answer screenshot is up.
    OSSUploadInfo upload;
    // Two uploads are announced, and one request is expected: the one with type AnswerYql and an
    // activity id. The plain answer upload isn't relayed as this event.
    upload.type = UploadType_Answer;
    upload.url = QStringLiteral("https://oss.example/answer.png");
    emit CAliOSSUploadManager::instance()->sigUploadFinished(upload);
    upload.type = UploadType_AnswerYql;
    upload.activityId = QStringLiteral("act-1");
    emit CAliOSSUploadManager::instance()->sigUploadFinished(upload);
    QTRY_COMPARE_WITH_TIMEOUT(roomRequests(QStringLiteral("interact_scene_screenshot")).size(), 1, 10000);
    // Gives a second request time to arrive. In the teacher's window two parts could answer the
    // same signal, and the screenshot must reach the room once.
    QTest::qWait(100);
    QCOMPARE(roomRequests(QStringLiteral("interact_scene_screenshot")).size(), 1);
    const QJsonObject relayed = roomRequests(QStringLiteral("interact_scene_screenshot")).first();
    QCOMPARE(relayed.value(QStringLiteral("activityId")).toString(), QStringLiteral("act-1"));
    QCOMPARE(relayed.value(QStringLiteral("sceneType")).toString(), QStringLiteral("YQL_EXAM"));
}

void CDovivavStudentsTest::windowPictures_data()
{
    // blocked puts a file where the folder should be, so the folder can't be made. written tells
    // whether a picture is expected.
    QTest::addColumn<bool>("window");
    QTest::addColumn<bool>("blocked");
    QTest::addColumn<bool>("written");
    QTest::newRow("the window") << true << false << true;
    QTest::newRow("no window") << false << false << false;
    QTest::newRow("a folder that cannot be made") << true << true << false;
}

void CDovivavStudentsTest::windowPictures()
{
    QFETCH(bool, window);
    QFETCH(bool, blocked);
    QFETCH(bool, written);
    CDovivavMainWindow* w = make(QStringLiteral("TEACHER"));
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    const QString folder = CYqYavCore::instance()->getDataPath() + QStringLiteral("/userdata/grabwindow");
    // Starts without the folder, so the good row also shows that it is created when needed.
    QDir(folder).removeRecursively();
    QFile blocker(folder);
    if (blocked) {
        // The parent has to exist for the blocking file to be written. Opening and closing it is
        // enough to occupy the name.
        QVERIFY(QDir().mkpath(QFileInfo(folder).path()));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
    }
    QStringList answers;
    // The answer comes through the callback: the path of the written file, or an empty string when
    // there is none. It is called once in each case, so a caller can rely on getting an answer.
    CWonderfulMoment::grabWindowPng(window ? w : nullptr, w, [&answers](const QString& path) { answers << path; });
    QTRY_COMPARE_WITH_TIMEOUT(answers.size(), 1, 10000);
    // Removed before the checks, because a failed check returns from the function and would leave
    // the file in the way of later pictures.
    if (blocked)
        QVERIFY(blocker.remove());
    QCOMPARE(!answers.first().isEmpty(), written);
    if (written) {
        QVERIFY(answers.first().startsWith(folder + QLatin1Char('/')));
        // Compares the length of the name, not the time in it: 13 digits and ".png", 17
        // characters.
        QCOMPARE(QFileInfo(answers.first()).fileName().size(), QStringLiteral("MMddhhmmsszzz.png").size());
        QCOMPARE(QImage(answers.first()).size(), w->size());
    }
}

// ---- title bar -------------------------------------------------------------------------------

void CDovivavStudentsTest::coursewareNotes()
{
    // First a note that is saved, then one that can't be. The courseware has to be on screen,
    // since its picture is what gets saved.
    CDovivavMainWindow* w = make(QStringLiteral("STUDENT"));
    giveCourseware(w);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    // Built from a date and time, and below the HOME that initTestCase() set. The first check
    // makes sure that no real desktop is written to.
    const QString folder = CDovivavMainWindow::coursewareNoteFolder(QDateTime::currentDateTime());
    QVERIFY2(folder.startsWith(m_home.path() + QStringLiteral("/Desktop/Halbrook Yavel课堂笔记截图/")), qPrintable(folder));
    QCOMPARE(QDir(folder).dirName(), QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
    w->onGrabCourseware();
    QCOMPARE(toastTexts(w), QStringList{QStringLiteral("截图成功，已保存至桌面")});
    const QStringList saved = QDir(folder).entryList({QStringLiteral("yqyv-*.png")}, QDir::Files);
    QCOMPARE(saved.size(), 1);
    // "yqyv-", 17 digits of date and time down to the millisecond and ".png" make 26 characters.
    // The milliseconds keep two quick notes from getting the same name.
    QCOMPARE(saved.first().size(), QStringLiteral("yqyv-yyyyMMddHHmmsszzz.png").size());
    QVERIFY(!QImage(folder + QLatin1Char('/') + saved.first()).isNull());
    // A desktop that cannot hold the folder.
    qDeleteAll(w->findChildren<CToastMessage*>());
    // Removes the folder and puts a file of the same name there, so making the folder has to fail.
    // The toast then names the reason instead of reporting success.
    QVERIFY(QDir(m_home.path() + QStringLiteral("/Desktop")).removeRecursively());
    QFile blocker(m_home.path() + QStringLiteral("/Desktop"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    w->onGrabCourseware();
    QCOMPARE(toastTexts(w), QStringList{QStringLiteral("截图失败（创建目录失败）")});
    QVERIFY(blocker.remove());
}

void CDovivavStudentsTest::updateInClass()
{
    CDovivavMainWindow* w = make(QStringLiteral("STUDENT"));
    // The update is also told to the chat page, by a signal that looks like a message from the
    // room. The spy counts these.
    QSignalSpy posted(CSocketControl::instance(), &CSocketControl::sigChatMessageEvent);
    // No text: the checker goes and nothing is shown.
    w->m_clientUpdate = new CClientUpdate(w);
    w->onCheckUpdateResult(true, false);
    QVERIFY(!w->m_clientUpdate);
    QVERIFY(!w->m_updateMsgBox);
    QCOMPARE(posted.size(), 0);

    // The quotes in the text are there on purpose: they have to be escaped in the JSON sent to the
    // chat page.
    w->m_updateMessage = QStringLiteral("新版本 \"3.0\" 已发布");
    w->m_clientUpdate = new CClientUpdate(w);
    w->onCheckUpdateResult(true, false);
    QVERIFY(w->m_updateMsgBox);
    QVERIFY(w->m_updateMsgBox->isVisible());
    classroomtest::shoot(w->m_updateMsgBox, "update-reminder");
    QCOMPARE(posted.size(), 1);
    QCOMPARE(posted.first().at(0).toString(), QStringLiteral("chat_message"));
    // Compares the raw text, so the order of the fields counts as well: type before content.
    // QJsonObject would sort its keys the other way round.
    QCOMPARE(posted.first().at(1).toString(),
             QStringLiteral("{\"type\":\"SHOW_UPDATE_MSG\",\"content\":\"新版本 \\\"3.0\\\" 已发布\"}"));
    // Reading the message back gives the original text, which shows that the escaping is right and
    // not only as expected.
    const QJsonObject notice = QJsonDocument::fromJson(posted.first().at(1).toString().toUtf8()).object();
    QCOMPARE(notice.value(QStringLiteral("content")).toString(), w->m_updateMessage);
    // Later: the checker goes, the classroom stays.
    emit w->m_updateMsgBox->sigBtLeftClicked();
    // Putting the update off deletes the checker, so that a later check can start;
    // onReceivedCheckUpdateMessage() below makes a new one.
    QVERIFY(!w->m_clientUpdate);
    w->onUpdateFinished(false);
    QVERIFY(!w->m_isQuitting);

    // From the chat page: no new version is told.
    w->onReceivedCheckUpdateMessage();
    QVERIFY(w->m_clientUpdate);
    // The chat page's check has its own result handler. It says "no new version" aloud, where the
    // automatic check stays silent.
    w->onCheckUpdateResultForChatMess(false, false);
    QVERIFY(!w->m_clientUpdate);
    QVERIFY(toastTexts(w).contains(QStringLiteral("未发现新版本")));
}

// The chat page's check tells what the update service said; a check without an answer is not
// "no new version".
void CDovivavStudentsTest::updateCheckFromTheChat_data()
{
    // Only a valid reply without a package address means "no new version". An HTTP error, a
    // refusal, an unreadable body and a closed connection all count as a failed check.
    QTest::addColumn<YqTestHttpServer::Reply>("reply");
    QTest::addColumn<QString>("toast");
    const QString current = QStringLiteral("未发现新版本");
    const QString failed = QStringLiteral("检查更新失败，请稍后重试");
    QTest::newRow("nothing deployed") << YqTestHttpServer::Reply::envelope("0", "", R"({"deployment":{"packetUrl":""}})")
                                      << current;
    QTest::newRow("server error") << YqTestHttpServer::Reply::text("oops", 500) << failed;
    QTest::newRow("refused") << YqTestHttpServer::Reply::envelope("1", "busy", "null") << failed;
    QTest::newRow("not json") << YqTestHttpServer::Reply::text("<html></html>") << failed;
    // A reply that is none: the mode closes the connection without sending anything.
    YqTestHttpServer::Reply closed;
    closed.mode = YqTestHttpServer::Mode::CloseWithoutReply;
    QTest::newRow("connection closed") << closed << failed;
}

void CDovivavStudentsTest::updateCheckFromTheChat()
{
    QFETCH(YqTestHttpServer::Reply, reply);
    QFETCH(QString, toast);
    CYqYavCore* core = CYqYavCore::instance();
    const QString before = core->appConfig.networkUrl.check_update_url;
    // init() doesn't reset this address. The guard restores it even when a check fails, so later
    // windows don't ask the scripted path.
    const auto restore = qScopeGuard([core, before] { core->appConfig.networkUrl.check_update_url = before; });
    core->appConfig.networkUrl.check_update_url = m_http.url(QStringLiteral("/update/check"));
    m_http.setReply(QStringLiteral("/update/check"), reply);
    m_http.clearRequests();

    CDovivavMainWindow* w = make(QStringLiteral("STUDENT"));
    QVERIFY(w->m_chatWidget);
    emit w->m_chatWidget->sigReceivedCheckUpdateMessage();
    QVERIFY(w->m_clientUpdate);
    // The checker deletes itself from the window when its result is in, whatever the result is.
    // The toast is compared after that.
    QTRY_VERIFY(!w->m_clientUpdate);
    QCOMPARE(toastTexts(w), QStringList{toast});
    classroomtest::shoot(w->findChild<CToastMessage*>(), QTest::currentDataTag());
    QVERIFY(!w->m_isQuitting);
}

void CDovivavStudentsTest::problemReportReplies_data()
{
    // data is the raw JSON of the reply's data field. chat tells that the work-order chat opens
    // from this reply, and ticketAsked that the window asks the backend for an open ticket
    // instead.
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("toast");
    QTest::addColumn<bool>("chat");
    QTest::addColumn<bool>("ticketAsked");
    const QString failed = QStringLiteral("Failed to create work order, please try again later.");
    // A chat needs all three: a ticket id, a group that isn't empty, and state 0. The rows below
    // take one away at a time.
    QTest::newRow("created") << 0 << "已提交" << QByteArray(R"({"ticketId":5,"groupId":"g1","state":0})") << "" << true << false;
    QTest::newRow("empty group") << 0 << "已提交" << QByteArray(R"({"ticketId":5,"groupId":"","state":0})") << failed << false << false;
    QTest::newRow("no ticket") << 0 << "已提交" << QByteArray(R"({"groupId":"g1","state":0})") << failed << false << false;
    QTest::newRow("state not 0") << 0 << "处理中" << QByteArray(R"({"ticketId":5,"groupId":"g1","state":2})") << "处理中" << false << false;
    QTest::newRow("no data object") << 0 << "怪" << QByteArray("[1,2]") << "怪" << false << false;
    QTest::newRow("refused") << 3 << "不行" << QByteArray("null") << "不行" << false << false;
    // Previously these two showed a red toast without a word.
    QTest::newRow("refused without a message") << -1 << "" << QByteArray("null") << failed << false << false;
    QTest::newRow("state not 0 without a message") << 0 << "" << QByteArray(R"({"ticketId":5,"groupId":"g1","state":2})")
                                                   << failed << false << false;
    // The code is the same 3 as in the "refused" row; the message makes the difference. No toast
    // is shown, as the ticket may exist in spite of the failed call.
    QTest::newRow("remote call failed asks for the ticket") << 3 << "远程调用失败" << QByteArray("null") << "" << false << true;
}

void CDovivavStudentsTest::problemReportReplies()
{
    QFETCH(int, code);
    QFETCH(QString, message);
    QFETCH(QByteArray, data);
    QFETCH(QString, toast);
    QFETCH(bool, chat);
    QFETCH(bool, ticketAsked);
    CDovivavMainWindow* w = makeTicketWindow();
    // The window asks for an open ticket once when it is made.
    QTRY_COMPARE_WITH_TIMEOUT(ticketRequests(), 1, 10000);
    // Changed only after the window's first request has been made. Set earlier, the open ticket 7
    // would bring up the chat before the reply under test arrives.
    m_http.setReply(QLatin1String(kTicketPath),
                    YqTestHttpServer::Reply::envelope("0", "", R"({"ticketId":7,"groupId":"g7","state":1})"));
    QSignalSpy opened(Uifeatures::instance(), &Uifeatures::sigSetWorkOrderChatVisible);
    YqYavCore::Response response(code, message);
    // The data is wrapped in an object because QJsonDocument reads only an object or an array at
    // the top level; "null" alone would not parse. The value is then taken out again as it stands.
    response.data = QJsonDocument::fromJson("{\"d\":" + data + "}").object().value(QStringLiteral("d"));
    w->onSubmitQuestionInfoFinished(YqYavCore::Request(), response);
    QCOMPARE(toastTexts(w), toast.isEmpty() ? QStringList{} : QStringList{toast});
    QCOMPARE(opened.size(), chat ? 1 : 0);
    if (chat) {
        // Ticket 5 comes from the reply to the report, not the 7 the backend would give.
        QCOMPARE(opened.first().at(1).value<WorkOrderChatInfo>().ticketId, 5);
        QVERIFY(!w->findChildren<CCommonTipDialog*>().isEmpty());
        classroomtest::shoot(w->findChild<CCommonTipDialog*>(), "problem-report-submitted");
        QTRY_VERIFY_WITH_TIMEOUT(w->m_formWorkOrderChat, 5000);
    }
    // In this row the ticket is the backend's 7, so the chat was opened by the second ticket
    // request.
    if (ticketAsked) {
        // The open ticket's chat comes from its reply.
        QTRY_COMPARE_WITH_TIMEOUT(ticketRequests(), 2, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(w->m_formWorkOrderChat, 10000);
        QCOMPARE(w->m_formWorkOrderChat->info().ticketId, 7);
    } else {
        // The other rows must not ask again: the one request is that of the window's construction.
        QCOMPARE(ticketRequests(), 1);
    }
}

void CDovivavStudentsTest::openTicketFromTheBackend_data()
{
    // The open ticket the window asks for when it is made.
    QTest::addColumn<QByteArray>("data");
    // A ticket counts as open when its id is valid and its state isn't 0. The last two rows each
    // break one of these conditions.
    QTest::addColumn<int>("chatTicket"); // 0: no chat frame
    QTest::newRow("open ticket") << QByteArray(R"({"ticketId":7,"groupId":"g7","state":1})") << 7;
    QTest::newRow("ticket id -1") << QByteArray(R"({"ticketId":-1,"groupId":"g7","state":1})") << 0;
    QTest::newRow("closed ticket") << QByteArray(R"({"ticketId":8,"groupId":"g8","state":0})") << 0;
}

void CDovivavStudentsTest::openTicketFromTheBackend()
{
    QFETCH(QByteArray, data);
    QFETCH(int, chatTicket);
    // Replaces the reply of init() before the window is made, because the window asks while it is
    // being built.
    m_http.setReply(QLatin1String(kTicketPath), YqTestHttpServer::Reply::envelope("0", "", data));
    CDovivavMainWindow* w = makeTicketWindow();
    QTRY_COMPARE_WITH_TIMEOUT(ticketRequests(), 1, 10000);
    if (chatTicket) {
        QTRY_VERIFY_WITH_TIMEOUT(w->m_formWorkOrderChat, 10000);
        QCOMPARE(w->m_formWorkOrderChat->info().ticketId, chatTicket);
        return;
    }
    // Time for the local server's reply to arrive and be handled (the open ticket row shows
    // the frame well within it).
    QTest::qWait(1000);
    // No frame, none hidden among the children, and no room set aside for one: the offset stays 0.
    QVERIFY(!w->m_formWorkOrderChat);
    QVERIFY(w->findChildren<FormWorkOrderChat*>().isEmpty());
    QCOMPARE(w->m_workOrderChatOffset, 0);
}

void CDovivavStudentsTest::workOrderChatKeepsItsTicket()
{
    // A default record has no ticket, and with it neither showing nor hiding has an effect.
    CDovivavMainWindow* w = make(QStringLiteral("STUDENT"));
    WorkOrderChatInfo none;
    w->onSetWorkOrderChatVisible(true, none);
    QVERIFY(!w->m_formWorkOrderChat);
    QCOMPARE(w->m_workOrderChatOffset, 0);
    WorkOrderChatInfo first{5, QStringLiteral("g1"), 0};
    WorkOrderChatInfo second{6, QStringLiteral("g2"), 0};
    w->onSetWorkOrderChatVisible(true, first);
    QVERIFY(w->m_formWorkOrderChat);
    // The offset makes room for the chat's frame while there is one, and goes back to 0 when the
    // chat closes.
    QCOMPARE(w->m_workOrderChatOffset, 30);
    w->onSetWorkOrderChatVisible(true, second);
    // A second request while a chat is open doesn't replace it: ticket 5 stays although 6 was
    // asked for.
    QCOMPARE(w->m_formWorkOrderChat->info().ticketId, 5);
    // Hiding with no ticket does nothing; with one it closes the chat.
    w->onSetWorkOrderChatVisible(false, none);
    QVERIFY(w->m_formWorkOrderChat);
    // Any valid ticket closes the chat, even 6 while 5 is shown. What matters is that there is a
    // ticket, not which one.
    w->onSetWorkOrderChatVisible(false, second);
    QVERIFY(!w->m_formWorkOrderChat);
    QCOMPARE(w->m_workOrderChatOffset, 0);
}

void CDovivavStudentsTest::offlineTitleButtons()
{
    CDovivavMainWindow* w = make(QStringLiteral("TEACHER"));
    // The handlers are called directly. Offline, each of the three buttons tells the same thing
    // and opens nothing, so the list has three equal entries.
    w->m_networkOnline = false;
    w->onBtDeviceClicked();
    w->onBtSettingClicked();
    w->onBtHelpClicked();
    const QString offline = QStringLiteral("当前网络不可用，请检查网络设置");
    QCOMPARE(toastTexts(w), (QStringList{offline, offline, offline}));
    QVERIFY(!w->m_formHelpCenter);
    w->m_networkOnline = true;
    w->onBtHelpClicked();
    QVERIFY(w->m_formHelpCenter);
    FormHelpCenter* help = w->m_formHelpCenter;
    // A second press uses the help window that is open. Comparing the address shows that it wasn't
    // replaced by a new one.
    w->onBtHelpClicked();
    QCOMPARE(w->m_formHelpCenter, help);
    // Closing clears the window's pointer at once, so the next press makes a new help window
    // instead of using a dying one.
    emit help->sigClose();
    QVERIFY(!w->m_formHelpCenter);
}

void CDovivavStudentsTest::feedbackFormOrTheEnd()
{
    CDovivavMainWindow* w = make(QStringLiteral("STUDENT"));
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    // With true the questionnaire comes before the end page, with false the end page comes at
    // once. Type 5 of the cover is that end page.
    w->onNeedSubmitFeedback(true);
    CFeedbackWidget* form = w->findChild<CFeedbackWidget*>();
    QVERIFY(form);
    QVERIFY(form->isVisible());
    // Centred on the window, whether it is a window of its own or a child.
    QCOMPARE(form->mapToGlobal(form->rect().center()), w->mapToGlobal(w->rect().center()));
    // While the form is open the end page must not be up yet; there may be no cover, or one of
    // another type.
    QVERIFY(!w->m_coveredMsgWidget || w->m_coveredMsgWidget->currentType() != CCoveredMsgWidget::WidgetType(5));
    form->closeFeedback();
    QVERIFY(w->m_coveredMsgWidget);
    QCOMPARE(int(w->m_coveredMsgWidget->currentType()), 5);
    // The form goes a little later than its closing, since it can't be deleted while its own
    // handler still runs.
    QTRY_VERIFY_WITH_TIMEOUT(!w->findChild<CFeedbackWidget*>(), 5000);
    // No questionnaire due: the lesson's end at once.
    w->m_coveredMsgWidget->showWidget(CCoveredMsgWidget::Hide, QString());
    w->onNeedSubmitFeedback(false);
    QCOMPARE(int(w->m_coveredMsgWidget->currentType()), 5);
    QVERIFY(!w->findChild<CFeedbackWidget*>());
}

// The class is declared in this .cpp file, so the code moc generates for Q_OBJECT has to be
// included after it, here below the main function.
YQ_WEBENGINE_TEST_MAIN(CDovivavStudentsTest)
#include "tst_students.moc"
