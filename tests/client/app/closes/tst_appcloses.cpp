// Every window, box and cover the program shows, closed as the window manager closes it (Alt+F4,
// the task bar's Close: WM_DELETE_WINDOW from another X client under Xvfb), opened through the
// program's own openers: the classroom window of each role against the scripted room server, the
// lobby, the controller's update and about windows, the device checks, the help centre, the
// uploads and the recording room. Each case checks that the close ended what the window stands
// for, as its own close (or cancel) button does: the signal, the request, the clean-up, the next
// window; a window without a close stays.
#include "ActivitiesSeatServices.h"
#include "CBriefCoveredMsgWidget.h"
#include "CClientUpdate.h"
#include "CCommonTipDialog.h"
#include "CCoveredMsgWidget.h"
#include "CDeviceDetectWidget.h"
#include "CDovivavMainWindow.h"
#include "CDovivavStudyRoomWindow.h"
#include "CFeedbackWidget.h"
#include "CFormAgreeSwitchToTutor.h"
#include "CFormSwitchToTutor.h"
#include "CMediaPlayerManager.h"
#include "CMessageTip.h"
#include "CMicroLectureSetting.h"
#include "CNoNetworkWidget.h"
#include "CPostureRemindWidget.h"
#include "CPostureWidget.h"
#include "CPrepareClassArrowWidget.h"
#include "CRECModelWidget.h"
#include "CRECOperatorWidget.h"
#include "CScreenShotManager.h"
#include "CSocketControl.h"
#include "CSpuManager.h"
#include "CStudyRoomManager.h"
#include "CStudyTaskSetting.h"
#include "CTableMicController.h"
#include "CTeamRankManager.h"
#include "CTeamRankWidget.h"
#include "CUpdateWindow.h"
#include "CUploaderManager.h"
#include "CYQScreenShot.h"
#include "CYavClientControl.h"
#include "CYavWindow.h"
#include "CYqMessageBox.h"
#include "CYqNetworkRequest.h"
#include "CYqYavCore.h"
#include "ClassroomExamServices.h"
#include "ClassroomPkSeams.h"
#include "ClassroomPlayerServices.h"
#include "ClassroomRoomFixture.h"
#include "ClassroomSeatServices.h"
#include "ClassroomStudentsHooks.h"
#include "ConnectTipPanel.h"
#include "DeviceCheckFrameView.h"
#include "DeviceCheckSetup.h"
#include "FormAnswerResult.h"
#include "FormClassroomExam.h"
#include "FormCorrectingPanel.h"
#include "FormDeviceDetect.h"
#include "FormHelpCenter.h"
#include "FormOnlineHelp.h"
#include "FormQuestionSetting.h"
#include "FormRandomSelection.h"
#include "FormWorkOrderChat.h"
#include "ImageTool.h"
#include "ProgressBoard.h"
#include "RoomsExamServices.h"
#include "RoomsSeatServices.h"
#include "StudentsSeatSeams.h"
#include "Uifeatures.h"
#include "UploadPopup.h"
#include "WebEngineTestSupport.h"
#include "YavClientGlobal.h"
#include "YavClientHooks.h"
#include "YavClientPageTips.h"
#include "xclient/YqXClient.h"

#include <QAbstractButton>
#include <QBuffer>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QtTest>

#include <functional>
#include <vector>

namespace {

// The classroom role a case plays in. None stands for a case that wants no classroom window at
// all.
enum class Role { None, Teacher, Student, Tutor };

// The spelling that signInAs() takes; in lower case it also ends the names of the test rows. None
// gives an empty string.
QString roleName(Role role)
{
    switch (role) {
    case Role::Teacher: return QStringLiteral("TEACHER");
    case Role::Student: return QStringLiteral("STUDENT");
    case Role::Tutor: return QStringLiteral("TUTOR");
    case Role::None: break;
    }
    return QString();
}

// The shown top-level widgets of that class (and, with a name, that object name).
template <typename W>
QList<W*> shownWindows(const QString& name = QString())
{
    // The cast also accepts subclasses of W. Hidden windows are passed over, so a window that was
    // closed but not yet deleted no longer counts here.
    QList<W*> found;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        auto* window = qobject_cast<W*>(top);
        if (window && window->isVisible() && (name.isEmpty() || window->objectName() == name))
            found << window;
    }
    return found;
}

// Null when nothing fits, which close() accepts and reports, so callers can pass the result
// straight on. Qt promises no order for its top-level widgets, so with several matches the one
// returned is not certain; an object name narrows it down.
template <typename W>
W* shownWindow(const QString& name = QString())
{
    const QList<W*> found = shownWindows<W>(name);
    return found.isEmpty() ? nullptr : found.last();
}

// Every object of that class, shown or not.
template <typename W>
int living()
{
    // Counts child widgets and hidden ones too, so 0 means deleted and not just out of sight. A
    // widget waiting for its deferred deletion still counts, which is why the cases poll for 0.
    int count = 0;
    for (QWidget* widget : QApplication::allWidgets())
        count += qobject_cast<W*>(widget) ? 1 : 0;
    return count;
}

// The shown message box whose message reads `text`.
CYqMessageBox* boxSaying(const QString& text)
{
    // The text has to match in full, and the line has to be visible, so a box that carries the
    // text without showing it is not taken.
    for (CYqMessageBox* box : shownWindows<CYqMessageBox>())
        if (box->msgLine()->isVisible() && box->msgLine()->text() == text)
            return box;
    return nullptr;
}

// The shown message box whose title reads `text`.
CYqMessageBox* boxTitled(const QString& text)
{
    // Some boxes show their text as a title and not as a message, so the two look-ups are not
    // interchangeable.
    for (CYqMessageBox* box : shownWindows<CYqMessageBox>())
        if (box->titleLine()->isVisible() && box->titleLine()->text() == text)
            return box;
    return nullptr;
}

// Counts the closes the window system delivers to one window.
class CloseWatch : public QObject
{
public:
    // The watch is a child of the window it watches and dies with it. Holders therefore need a
    // guarded pointer, and a pointer gone null is itself a sign that the window was deleted.
    explicit CloseWatch(QWidget* window)
        : QObject(window)
    {
        window->installEventFilter(this);
    }
    int closes = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // spontaneous() is true for events that come from the window system. A close() called by
        // the program itself does not count, so the tests cannot pass on a close they did not ask
        // for from outside.
        if (event->type() == QEvent::Close && event->spontaneous())
            ++closes;
        // The event is only counted and goes on to the window, whose own handling is what the case
        // is about.
        return false;
    }
};

// Runs the event loop while it waits, so timers, network replies and deferred deletions go on. It
// returns as soon as the condition holds; the limit matters only for a failure.
bool waitFor(const std::function<bool()>& condition, int timeoutMs = 20000)
{
    return QTest::qWaitFor(condition, timeoutMs);
}

} // namespace

// Driven by a table: cases() builds the list once, closedFromOutside_data() makes a row of each
// entry, and closedFromOutside() prepares the window, runs the entry and clears up. An entry
// reports by returning a text instead of using QVERIFY, which returns without a value and so does
// not fit a function that returns one.
class TestAppCloses : public QObject
{
    Q_OBJECT
public:
    // Opens one window, closes it from outside (close()), checks the outcome. Empty on success.
    using Run = std::function<QString(TestAppCloses*)>;
    // One entry of the table. The role decides what closedFromOutside() prepares before `run` is
    // called; the lambda does everything else, including putting back shared settings it changed.
    struct Case {
        QString name;
        Role role; // the classroom window it needs, None for none
        Run run;
    };

private slots:
    void initTestCase();
    void cleanupTestCase();
    void closedFromOutside_data();
    void closedFromOutside();

private:
    static const std::vector<Case>& cases();
    static std::vector<Case> shellCases();
    static std::vector<Case> lobbyCases();
    static std::vector<Case> classroomCases();
    static std::vector<Case> helpAndDeviceCases();
    static std::vector<Case> activityCases();
    static std::vector<Case> studentCases();
    static std::vector<Case> recordingRoomCases();

    // Sends WM_DELETE_WINDOW to `window` and waits until the window system delivered the close
    // and the event loop came round. Empty when it did, else why not.
    QString close(QWidget* window);
    // The same for a window that is to stay: empty when it is still there and shown.
    QString closeAndStay(QWidget* window);
    QString useWindow(Role role);
    void dropWindow();
    void closeLeftovers();
    CDovivavMainWindow* window() const { return m_window; }
    void send(SignalEventType code, void* payload = nullptr, int status = 0, const QString& text = QString());
    // The lobby as the controller makes it (the program's hook).
    CYavWindow* lobby();
    // A teacher's recording room as the controller makes it for a recording lesson, shown; null
    // when it was not exposed. closeRecordingRoom() deletes it and ends the recording lesson.
    CDovivavStudyRoomWindow* openRecordingRoom();
    void closeRecordingRoom(CDovivavStudyRoomWindow* room);
    // Requests of that name the room got since `mark` (a count of the server's reports).
    int roomRequests(size_t mark, const QString& name);
    // The same, of those whose arguments hold `text`.
    int roomRequestsSaying(size_t mark, const QString& name, const QString& text);
    size_t roomMark() { return m_room.server.reports().size(); }
    // Waits for a request of that name since `mark`; empty when it came.
    QString waitForRequest(size_t mark, const QString& name);

    // The scripted room server, the HTTP server and the network detection the cases use. It is
    // started once, so what the servers recorded carries over from case to case and has to be
    // compared with an earlier count or mark.
    classroomtest::RoomFixture m_room;
    // A second client of the X server. It asks windows to close the way a window manager would,
    // from outside the program's own connection.
    YqXClient m_x;
    // Guarded because the window may be deleted outside this class's control; useWindow() then
    // finds null and makes another.
    QPointer<CDovivavMainWindow> m_window;
    // Made on first use and shared by the lobby cases. The no-network case deletes it, after which
    // lobby() makes a new one.
    QPointer<CYavWindow> m_lobby;
    // The role m_window was built for. It stays None until the window has been on screen, so a
    // failed start is not reused.
    Role m_role = Role::None;
    bool m_windowLeft = false; // the case left the classroom: the next one makes a new window
};

// Connects to X, starts the servers, installs the program's hooks, points the addresses at the
// local server and enters the room last, when everything it may use is in place. All the cases
// share this one session.
void TestAppCloses::initTestCase()
{
    // Here and in the fixture calls below, an empty string means success and any other text is the
    // reason for the failure.
    const QString noX = m_x.open(QRect(0, 1000, 8, 8));
    QVERIFY2(noX.isEmpty(), qPrintable(noX));
    const QString failed = m_room.start(this);
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
    // What main() installs for the program's windows.
    CYavWindow::installAsLobbyWindow();
    // lobby() and openRecordingRoom() get their windows through YavClientHooks, so the window
    // classes have to be installed before any case runs.
    CDovivavMainWindow::installAsClassroomWindow();
    CDovivavStudyRoomWindow::installAsRecordingRoomWindow();
    ClassroomStudentsHooks::install();
    CMediaPlayerManager::installHooks();
    CTableMicController::installHooks();
    ActivitiesSeatServices::install();
    RoomsSeatServices::install();
    RoomsExamServices::install();
    ClassroomSeatServices::install();
    ClassroomPkSeams::install();
    ClassroomExamServices::install();
    ClassroomPlayerServices::install();
    DeviceCheckSetup::install();
    DeviceCheckFrameView::install();
    StudentsSeatSeams::install();
    YavClientPageTips::install();
    YavClientHooks::instance().networkDetection = false;
    CYavWindow::setNetworkDetection(&m_room.detection);
    YavClientGlobal::initIconFont();
    // A reference into the program's own settings: the assignments below change what the program
    // reads from then on.
    NetworkUrl& urls = CYqYavCore::instance()->appConfig.networkUrl;
    // The pages are answered by the local server, so the windows that show them load something
    // without any outside network.
    m_room.http.setReply(QStringLiteral("/login.html"), YqTestHttpServer::Reply::typed("text/html", "<html><body>login</body></html>"));
    m_room.http.setReply(QStringLiteral("/home.html"), YqTestHttpServer::Reply::typed("text/html", "<html><body>home</body></html>"));
    urls.login_url = m_room.http.url(QStringLiteral("/login.html"));
    urls.home_url = m_room.http.url(QStringLiteral("/home.html"));
    urls.check_update_url = m_room.http.url(QStringLiteral("/check.json"));
    urls.tracker_url = m_room.http.url(QStringLiteral("/tracker"));
    const QString notEntered = m_room.enterRoomForTheTestsLesson();
    QVERIFY2(notEntered.isEmpty(), qPrintable(notEntered));
}

// The windows go first, while the connection they may still use exists. Then the client leaves the
// room, and only then does the server stop.
void TestAppCloses::cleanupTestCase()
{
    dropWindow();
    // The pointer may be null, as the no-network case deletes the lobby itself; deleting null does
    // nothing.
    delete m_lobby.data();
    CSocketControl::instance()->quit(11);
    m_room.server.stop();
}

// Sends the request from the second X client and waits for its effect. Null is accepted and
// reported, so callers can pass the result of a look-up unchecked. An empty result says that the
// close arrived, not what the window made of it; that is for the caller to check.
QString TestAppCloses::close(QWidget* window)
{
    if (!window)
        return QStringLiteral("there was no window to close");
    // A window that is not on screen could not be closed by a user either. The early answer names
    // the class and saves the ten-second wait for an event that would not come.
    if (!window->isVisible() || !QTest::qWaitForWindowExposed(window))
        return QStringLiteral("%1 was not on screen").arg(QString::fromLatin1(window->metaObject()->className()));
    // Delivered, or gone: a window that deleted itself on the close took its watch along.
    const QPointer<CloseWatch> watching(new CloseWatch(window));
    // Under X11 the window id is the one the server knows, so the other client can address the
    // window by it.
    m_x.askToClose(quint32(window->winId()));
    if (!waitFor([&] { return !watching || watching->closes > 0; }, 10000))
        return QStringLiteral("the window system never delivered the close");
    // Gives queued slots and deferred deletions started by the close time to run, so the caller
    // sees the state after them.
    QTest::qWait(50);
    return QString();
}

// Builds on close(), which proves that the request was delivered. Without that proof a window
// would also "stay" if the request had got lost.
QString TestAppCloses::closeAndStay(QWidget* window)
{
    // Taken before the close, because the window may be deleted by it and the plain pointer could
    // then not be tested.
    const QPointer<QWidget> guarded(window);
    const QString failed = close(window);
    if (!failed.isEmpty())
        return failed;
    // A further wait on top of the one in close(), so that a window which hides or deletes itself
    // a little later is caught as well.
    QTest::qWait(200);
    if (!guarded)
        return QStringLiteral("the window was deleted");
    if (!guarded->isVisible())
        return QStringLiteral("the window was hidden");
    // YQ_CLASSROOM_SHOTS=<folder> keeps a picture of the screen where the window stayed.
    QString name = QString::fromUtf8(QTest::currentDataTag());
    // Runs of other characters become one dash, which makes the row's name fit for a file: "red
    // packet's cover, student" gives "red-packet-s-cover-student".
    name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), QStringLiteral("-"));
    classroomtest::shootScreen(guarded, qPrintable(QStringLiteral("closed-from-outside-") + name));
    return QString();
}

// Takes down the classroom window and everything around it. The other windows are closed first,
// while the classroom window they may belong to is still there. m_windowLeft is left as it is,
// since useWindow() reads it afterwards.
void TestAppCloses::dropWindow()
{
    closeLeftovers();
    delete m_window.data();
    m_role = Role::None;
    // Carries out pending deleteLater() calls now, so the next case does not find widgets of the
    // old window among the living ones.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Closes whatever a case left on screen, so that shownWindow() in the next case does not pick up
// an old window. The shared classroom window and lobby are spared, and so is the box named
// quitAppMsgBox.
void TestAppCloses::closeLeftovers()
{
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible() && top != m_window.data() && top != m_lobby.data() && top->objectName() != QLatin1String("quitAppMsgBox"))
            top->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Gives the case a classroom window of its role. The present one is kept when the role is the same
// and the class was not left; otherwise it is dropped and built anew. Empty on success.
QString TestAppCloses::useWindow(Role role)
{
    if (m_window && m_role == role && !m_windowLeft)
        return QString();
    dropWindow();
    // Leaving the class also ended the room session, so it has to be entered again before a new
    // window can work. When the last case stayed in class, the second half of the condition is not
    // run.
    if (m_windowLeft && !classroomtest::reenterRoom())
        return QStringLiteral("the room did not open again after the last case left the class");
    m_windowLeft = false;
    CYqYavCore* core = CYqYavCore::instance();
    // Sign-in, course data and screen size are in place before the window is constructed, so it is
    // built for this role and a lesson under way.
    classroomtest::signInAs(roleName(role));
    core->courseInfo.classType = 2;
    core->courseInfo.lessonId = 9;
    core->courseInfo.progress = QStringLiteral("IN_LESSON");
    core->courseInfo.realmStage = QStringLiteral("LESSON_STARTED");
    classroomtest::useScreen(QSize(1366, 768));
    // The controller's start in the shell's cases reads the settings' addresses again.
    core->appConfig.networkUrl.yav_api_url = m_room.http.url(QStringLiteral("/api"));
    m_window = new CDovivavMainWindow();
    m_window->move(0, 0);
    m_window->show();
    if (!QTest::qWaitForWindowExposed(m_window))
        return QStringLiteral("the classroom window was not exposed");
    // Noted only now: had the window not been exposed, the role would still be None from
    // dropWindow() and the next case would build a new window.
    m_role = role;
    return QString();
}

// Hands an event straight to the classroom window's handler, as if it had come from the room. The
// handler takes its arguments in another order than this function. There has to be a classroom
// window, so cases with Role::None cannot use it.
void TestAppCloses::send(SignalEventType code, void* payload, int status, const QString& text)
{
    m_window->onSignalResponse(code, text, status, payload);
}

// Makes the lobby on first use and returns the same one until it is deleted. Null when the hook
// gave no window of the expected class, which the cases report. Whether it got on screen is not
// judged here; close() checks that for the window it is given.
CYavWindow* TestAppCloses::lobby()
{
    if (!m_lobby) {
        m_lobby = qobject_cast<CYavWindow*>(YavClientHooks::instance().createLobbyWindow());
        if (m_lobby) {
            m_lobby->show();
            QTest::qWaitForWindowExposed(m_lobby);
        }
    }
    return m_lobby;
}

// Signs in as a teacher and sets the two course values before the window is made through the hook.
// The values live in the shared core, so a caller that got a room has to end with
// closeRecordingRoom(), on its failing paths too.
CDovivavStudyRoomWindow* TestAppCloses::openRecordingRoom()
{
    classroomtest::signInAs(QStringLiteral("TEACHER"));
    CYqYavCore* core = CYqYavCore::instance();
    core->courseInfo.courseMark = 4;
    core->courseInfo.grindingScenario = 4;
    auto* room = qobject_cast<CDovivavStudyRoomWindow*>(YavClientHooks::instance().createRecordingRoomWindow());
    if (!room)
        return nullptr;
    room->show();
    if (!QTest::qWaitForWindowExposed(room)) {
        // The room is taken down here, so a caller that gets null has nothing to close.
        closeRecordingRoom(room);
        return nullptr;
    }
    return room;
}

// Deletes the window at once, not through the event loop, and then sets the course values back to
// 0 for the cases that follow.
void TestAppCloses::closeRecordingRoom(CDovivavStudyRoomWindow* room)
{
    delete room;
    CYqYavCore* core = CYqYavCore::instance();
    core->courseInfo.courseMark = 0;
    core->courseInfo.grindingScenario = 0;
}

int TestAppCloses::roomRequests(size_t mark, const QString& name)
{
    return classroomtest::roomRequestsSince(m_room.server, mark, name).size();
}

int TestAppCloses::roomRequestsSaying(size_t mark, const QString& name, const QString& text)
{
    int count = 0;
    // The list is fetched once, so its size and entries stay the same throughout the loop. Reports
    // before `mark` belong to earlier steps and are skipped.
    const std::vector<QJsonObject> reports = m_room.server.reports();
    for (size_t i = mark; i < reports.size(); ++i) {
        const QJsonObject& report = reports[i];
        // The text is looked for in the whole report written as compact JSON, so it is found
        // however deep it is nested. It should be a word that no other part of such a report
        // contains.
        if (report.value(QStringLiteral("event")).toString() == QLatin1String("request")
            && report.value(QStringLiteral("name")).toString() == name
            && QString::fromUtf8(QJsonDocument(report).toJson(QJsonDocument::Compact)).contains(text))
            ++count;
    }
    return count;
}

// The mark has to be taken before the step that causes the request. Taken afterwards, it could
// already include the request, and the wait would run out.
QString TestAppCloses::waitForRequest(size_t mark, const QString& name)
{
    if (waitFor([&] { return roomRequests(mark, name) > 0; }))
        return QString();
    return QStringLiteral("the room never got \"%1\"").arg(name);
}

// Built once and kept. The rows hold only an index into this list, so its order must not change
// between making the rows and running them.
const std::vector<TestAppCloses::Case>& TestAppCloses::cases()
{
    static const std::vector<Case> list = [] {
        std::vector<Case> all;
        // This is also the running order. Neighbouring cases of one role share a classroom window,
        // while a case with Role::None drops it and makes the next one build its own, so mixing
        // the groups would cost many more windows.
        for (const std::vector<Case>& part : {shellCases(), lobbyCases(), helpAndDeviceCases(), activityCases(), studentCases(),
                                              recordingRoomCases(), classroomCases()})
            all.insert(all.end(), part.begin(), part.end());
        return all;
    }();
    return list;
}

// ---- the controller's windows ------------------------------------------------------------------

std::vector<TestAppCloses::Case> TestAppCloses::shellCases()
{
    std::vector<Case> list;
    // An offered update hides the lobby; closing its window is its cancel: the lobby comes back.
    // A forced one asks first, and the lobby stays hidden.
    for (bool forced : {false, true}) {
        // The lambda runs long after the loop has ended, so it holds its own copy of the flag. The
        // same goes for the other cases made in pairs.
        list.push_back({forced ? QStringLiteral("forced update window") : QStringLiteral("update window"), Role::None,
                        [forced](TestAppCloses* t) -> QString {
            // The offer and the configured role are set before the controller is constructed.
            // After that the case just waits for the controller's own check to find the update.
            t->m_room.offerUpdate("student", forced);
            CYqYavCore::instance()->loginInfo.configRole = QStringLiteral("STUDENT");
            CYavClientControl control(false);
            // Guarded, because both outcomes ask later whether the lobby is there and visible, and
            // it may have been deleted by then.
            const QPointer<QWidget> lobby = control.lobbyWindow();
            if (!waitFor([&] { return control.updateChecker() && control.updateChecker()->updateWindow(); }))
                return QStringLiteral("no update was offered");
            const QString failed = t->close(control.updateChecker()->updateWindow());
            // Withdrawn before the first return that follows, so the controller of a later case is
            // not offered the update as well.
            t->m_room.offerNoUpdate();
            if (!failed.isEmpty())
                return failed;
            if (forced) {
                // The question is found by its object name, since a message box of another kind
                // would not prove that the update was asked about.
                if (!waitFor([] { return shownWindow<CYqMessageBox>(QStringLiteral("ForcedUpdateConfirm")); }))
                    return QStringLiteral("the forced update was not asked about");
                if (lobby && lobby->isVisible())
                    return QStringLiteral("the lobby came back past a forced update");
                // All three have to hold: the check still exists, still has its window, and shows
                // it. A user who closes the window must not get past the update by doing so.
                if (!control.updateChecker() || !control.updateChecker()->updateWindow()
                    || !control.updateChecker()->updateWindow()->isVisible())
                    return QStringLiteral("the forced update's window went");
                return QString();
            }
            // Both conditions count. A visible lobby with the check still alive would mean the
            // update was put aside and not cancelled.
            if (!waitFor([&] { return !control.updateChecker() && lobby && lobby->isVisible(); }))
                return QStringLiteral("the lobby never came back: the update was not cancelled");
            return QString();
        }});
    }
    list.push_back({QStringLiteral("about dialog"), Role::None, [](TestAppCloses* t) -> QString {
        CYavClientControl control(false);
        // The slot is called by its name at run time. If the name no longer matched, the call
        // would do nothing and the test for the dialog below would report it.
        QMetaObject::invokeMethod(&control, "onOpenAboutDialog");
        if (!control.aboutDialog())
            return QStringLiteral("no about dialog");
        const QString failed = t->close(control.aboutDialog());
        if (!failed.isEmpty())
            return failed;
        // Opening the dialog also gave the controller an update check, so both have to be gone. A
        // dialog that merely hid itself would leave the controller holding them.
        if (!waitFor([&] { return !control.aboutDialog() && !control.updateChecker(); }))
            return QStringLiteral("the controller still holds the about dialog and its update check");
        return QString();
    }});
    return list;
}

// ---- the lobby ---------------------------------------------------------------------------------

std::vector<TestAppCloses::Case> TestAppCloses::lobbyCases()
{
    std::vector<Case> list;
    // The lesson's entry paused the uploads; the suggestion box closed keeps the user in the
    // lobby, and they go on. Closed on its cover, the box decides the same.
    for (bool onCover : {false, true}) {
        list.push_back({onCover ? QStringLiteral("device-check suggestion, its cover") : QStringLiteral("device-check suggestion"),
                        Role::None, [onCover](TestAppCloses* t) -> QString {
            CYavWindow* lobby = t->lobby();
            if (!lobby)
                return QStringLiteral("no lobby");
            classroomtest::makeDeviceCheckSuggested();
            // Puts the uploads into the running state first, whatever the cases before left, so
            // the state checked at the end comes from this case.
            CUploaderManager::instance()->onUploadBoardResumeUpload();
            QSignalSpy entered(lobby, &CYavWindow::sigEnterDovivav);
            lobby->autoDeviceDetection();
            CYqMessageBox* box = shownWindow<CYqMessageBox>(QStringLiteral("DeviceCheckBox"));
            // Set back before the first return that follows, so no outcome leaves the new device
            // check switched on for the later cases.
            CYqYavCore::instance()->appConfig.serverAppConfig.useNewDeviceDetection = false;
            if (!box)
                return QStringLiteral("no suggestion box");
            // The box sits on its cover as a child, so the cover is its parent widget. Closing
            // either has to lead to the same decision.
            const QString failed = t->close(onCover ? box->parentWidget() : box);
            if (!failed.isEmpty())
                return failed;
            if (!waitFor([] { return !CUploaderManager::instance()->isPaused(); }))
                return QStringLiteral("the uploads stayed paused");
            // Going on with the uploads is half of it: the box also has to be gone, and the lesson
            // must not have been entered, which would be the other answer.
            if (shownWindow<CYqMessageBox>(QStringLiteral("DeviceCheckBox")) || entered.count() != 0)
                return QStringLiteral("the box stayed, or the lesson was entered");
            return QString();
        }});
    }
    // The automatic check before a lesson: closing it ends the check, and the lesson is entered.
    list.push_back({QStringLiteral("automatic device check"), Role::None, [](TestAppCloses* t) -> QString {
        CYavWindow* lobby = t->lobby();
        if (!lobby)
            return QStringLiteral("no lobby");
        // Listening starts before the check is created, so an entry that came too early would show
        // as a wrong count.
        QSignalSpy entered(lobby, &CYavWindow::sigEnterDovivav);
        lobby->createAutoDeviceDetectWidget();
        // If no check was created this is null, and close() says so.
        CDeviceDetectWidget* check = lobby->findChild<CDeviceDetectWidget*>();
        const QString failed = t->close(check);
        if (!failed.isEmpty())
            return failed;
        if (!waitFor([&] { return entered.count() == 1; }))
            return QStringLiteral("the lesson was never entered");
        // A separate wait, because the lesson may be entered before the check's deferred deletion
        // has run.
        if (!waitFor([] { return living<CDeviceDetectWidget>() == 0; }))
            return QStringLiteral("the check was left behind");
        return QString();
    }});
    // The upload board has no close: rows can still be cancelled. Its cancel question closed keeps
    // the upload, and the next cancel asks again.
    list.push_back({QStringLiteral("upload board and its cancel question"), Role::None, [](TestAppCloses* t) -> QString {
        CYavWindow* lobby = t->lobby();
        if (!lobby)
            return QStringLiteral("no lobby");
        lobby->createUploadBoard();
        ProgressBoard* board = lobby->uploadBoard();
        if (!board)
            return QStringLiteral("no upload board");
        board->show();
        // First half of the case: the board itself survives. The prefix added on failure tells
        // this half from the question's.
        QString failed = t->closeAndStay(board);
        if (!failed.isEmpty())
            return QStringLiteral("the board: ") + failed;
        // The ids are the same as in the second call further down, so both cancels concern the
        // same upload. That shows the first question left nothing decided about it.
        board->onUploadCanceled(QStringLiteral("77"), QStringLiteral("1"));
        failed = t->close(board->popup());
        if (!failed.isEmpty())
            return failed;
        // The board keeps its open question in popup(). As long as that is set a further cancel
        // would open nothing, so a question that was only hidden is not enough.
        if (!waitFor([board] { return !board->popup(); }))
            return QStringLiteral("the cancel question is still held: the next cancel would ask nothing");
        board->onUploadCanceled(QStringLiteral("77"), QStringLiteral("1"));
        // Looked at straight after the call, without a wait: the question appears within
        // onUploadCanceled().
        if (!board->popup() || !board->popup()->isVisible())
            return QStringLiteral("the next cancel did not ask");
        return QString();
    }});
    // The no-network cover's close button quits: so does its close from outside.
    list.push_back({QStringLiteral("no-network cover"), Role::None, [](TestAppCloses* t) -> QString {
        CYavWindow* lobby = t->lobby();
        if (!lobby)
            return QStringLiteral("no lobby");
        QSignalSpy quits(lobby, &CYavWindow::sigQuitApp);
        lobby->showNoNetworkWidget(false);
        const QString failed = t->close(lobby->noNetworkWidget());
        // Worked out before the lobby is deleted below, because the signal needs its sender alive.
        // When the close itself failed, the wait is skipped. The deletion turns m_lobby null, so
        // lobby() then makes a new one.
        const bool quit = failed.isEmpty() && waitFor([&] { return quits.count() == 1; });
        // The lobby has hidden itself for the quit: the next case makes a new one.
        delete lobby;
        if (!failed.isEmpty())
            return failed;
        if (!quit)
            return QStringLiteral("the client did not quit as the cover's close button makes it");
        return QString();
    }});
    return list;
}

// ---- device checks and help ----------------------------------------------------------------------

std::vector<TestAppCloses::Case> TestAppCloses::helpAndDeviceCases()
{
    std::vector<Case> list;
    // The hub is told when a device check closes: it removes it and reloads the tablet's settings.
    for (bool newCheck : {false, true}) {
        list.push_back({newCheck ? QStringLiteral("device check by hand") : QStringLiteral("device test dialog"), Role::Teacher,
                        [newCheck](TestAppCloses* t) -> QString {
            UifeaturesHooks& hooks = UifeaturesHooks::instance();
            // The hook belongs to the whole program. A copy is kept so that the counting version
            // can pass the call on and the original can be put back.
            const std::function<void()> reload = hooks.reloadTabletConfig;
            int reloads = 0;
            // The counter is a local variable held by reference, so this hook must not outlive the
            // case. The saved original is copied into the lambda.
            hooks.reloadTabletConfig = [&reloads, reload] {
                ++reloads;
                // The original may be unset, and calling an empty std::function throws.
                if (reload)
                    reload();
            };
            CYqYavCore::instance()->appConfig.serverAppConfig.useNewDeviceDetection = newCheck;
            t->window()->onBtDeviceClicked();
            // The two checks are unrelated classes, so both branches are cast to QWidget to give
            // the conditional one type. Null comes through unchanged and is reported by close().
            QWidget* check = newCheck ? static_cast<QWidget*>(shownWindow<CDeviceDetectWidget>())
                                      : static_cast<QWidget*>(shownWindow<FormDeviceDetect>());
            const QString failed = t->close(check);
            const bool told = failed.isEmpty() && waitFor([&] { return reloads == 1; });
            // Restored before any return, on failure too: afterwards the counter no longer exists.
            hooks.reloadTabletConfig = reload;
            CYqYavCore::instance()->appConfig.serverAppConfig.useNewDeviceDetection = false;
            if (!failed.isEmpty())
                return failed;
            if (!told)
                return QStringLiteral("the hub was not told the check closed");
            // Neither kind may be left, hidden or shown. One kept by the hub would stand in the
            // way of the next press of the button.
            if (!waitFor([] { return living<FormDeviceDetect>() + living<CDeviceDetectWidget>() == 0; }))
                return QStringLiteral("the check is still there for the next press");
            return QString();
        }});
    }
    // The help centre closes from any page; its submit confirmation closed is its cancel, which
    // closes the help centre too.
    for (bool confirmation : {false, true}) {
        list.push_back({confirmation ? QStringLiteral("help centre's confirmation") : QStringLiteral("help centre"), Role::Teacher,
                        [confirmation](TestAppCloses* t) -> QString {
            t->window()->onBtHelpClicked();
            FormHelpCenter* help = shownWindow<FormHelpCenter>();
            if (!help)
                return QStringLiteral("no help centre");
            // Both cases start from the help centre; with `confirmation` the window to be closed
            // becomes the dialog on top of it.
            QWidget* target = help;
            if (confirmation) {
                FormOnlineHelp* page = help->findChild<FormOnlineHelp*>();
                // The online help page is brought to the front first, since the confirmation
                // belongs to it.
                help->showOnlineHelp(true);
                page->showSubmitConfirmDlg();
                target = shownWindow<CCommonTipDialog>();
            }
            const QString failed = t->close(target);
            if (!failed.isEmpty())
                return failed;
            // The help centre has to be deleted, not just hidden, and the confirmation must be out
            // of sight. The same check serves both cases, because closing the confirmation ends
            // the help centre as well.
            if (!waitFor([] { return living<FormHelpCenter>() == 0 && !shownWindow<CCommonTipDialog>(); }))
                return QStringLiteral("the help centre stayed");
            return QString();
        }});
    }
    return list;
}

// ---- the teacher's tools -----------------------------------------------------------------------

std::vector<TestAppCloses::Case> TestAppCloses::activityCases()
{
    std::vector<Case> list;
    // The answer machine's and the exam's windows tell the hub they closed.
    list.push_back({QStringLiteral("question setting"), Role::Teacher, [](TestAppCloses* t) -> QString {
        // The hub's signal carries true or false as its first value and may already have been sent
        // for the opening. The check therefore looks at the latest signal and wants false there.
        QSignalSpy hub(Uifeatures::instance(), &Uifeatures::sigShowQuestionSetting);
        t->window()->showQuestionSetting(true, QuestionCategorySingle);
        const QString failed = t->close(shownWindow<FormQuestionSetting>());
        if (!failed.isEmpty())
            return failed;
        if (!waitFor([&] { return !hub.isEmpty() && !hub.last().at(0).toBool(); }))
            return QStringLiteral("the hub was not told");
        return QString();
    }});
    list.push_back({QStringLiteral("answer result"), Role::Teacher, [](TestAppCloses* t) -> QString {
        QSignalSpy hub(Uifeatures::instance(), &Uifeatures::sigShowAnswerResult);
        // The state passed here is that of a finished question, so the window has a result to show
        // and not a running count.
        t->window()->showAnswerResult(true, YqGlobal::AnswerEnded);
        const QString failed = t->close(shownWindow<FormAnswerResult>());
        if (!failed.isEmpty())
            return failed;
        if (!waitFor([&] { return !hub.isEmpty() && !hub.last().at(0).toBool(); }))
            return QStringLiteral("the hub was not told");
        return QString();
    }});
    list.push_back({QStringLiteral("classroom exam"), Role::Teacher, [](TestAppCloses* t) -> QString {
        QSignalSpy hub(Uifeatures::instance(), &Uifeatures::sigShowClassroomExamSetting);
        // Lives on the stack until the end of the lambda, which is past the close, so the window
        // can use the record as long as it is open.
        ExamSettingInfo setting;
        ExamTypeInfo type;
        type.id = QStringLiteral("t1");
        type.name = QStringLiteral("Quiz");
        setting.examTypes << type;
        t->window()->showClassroomExamSetting(true, &setting);
        const QString failed = t->close(shownWindow<FormClassroomExam>());
        if (!failed.isEmpty())
            return failed;
        if (!waitFor([&] { return !hub.isEmpty() && !hub.last().at(0).toBool(); }))
            return QStringLiteral("the hub was not told");
        return QString();
    }});
    // The random selection with every student offline: the box's only button closes the selector.
    list.push_back({QStringLiteral("random selection, all offline"), Role::Teacher, [](TestAppCloses* t) -> QString {
        RandomSelectionInfo info;
        info.selectorOpen = true;
        info.allUserNames = {QStringLiteral("Ada"), QStringLiteral("Ben")};
        t->window()->showRandomSelector(true, 0, &info);
        FormRandomSelection* panel = t->window()->findChild<FormRandomSelection*>();
        if (!panel)
            return QStringLiteral("no random selection");
        // No listed student is what makes everybody offline. It is set after the selector was
        // shown and before the start, which then has nobody to choose from and brings up the box.
        CYqYavCore::instance()->courseInfo.listedStudentCount = 0;
        QMetaObject::invokeMethod(panel, "onStartRandomSelection");
        // Taken after the start, so only requests from here on can count.
        const size_t mark = t->roomMark();
        const QString failed = t->close(shownWindow<CYqMessageBox>());
        // Puts the selector away before the outcome is judged, so a failed close does not leave it
        // over the classroom for the next case.
        t->window()->showRandomSelector(false, -1, nullptr);
        if (!failed.isEmpty())
            return failed;
        return t->waitForRequest(mark, QStringLiteral("selector_close"));
    }});
    // The own group's ranking after the class: its close leads to the questionnaire.
    list.push_back({QStringLiteral("team ranking"), Role::Teacher, [](TestAppCloses* t) -> QString {
        auto* rank = new rankData;
        userGroupInfo member;
        member.userName = QStringLiteral("Ada");
        rank->userList = new QList<userGroupInfo>({member});
        const QString path = QStringLiteral("/api/yav-vomble/questionnaire/getQuestionnaireTrigger");
        // The server keeps the requests of the whole run, so a new one shows as a count above this
        // and not as a count of one.
        const int before = t->m_room.http.requests(path).size();
        CTeamRankManager::instance()->creatRankWidget(rank);
        const QString failed = t->close(shownWindow<CTeamRankWidget>());
        if (!failed.isEmpty())
            return failed;
        if (!waitFor([&] { return t->m_room.http.requests(path).size() > before; }))
            return QStringLiteral("the questionnaire was never asked for");
        return QString();
    }});
    // The correcting panel has no close: its close from outside goes back to the answers' list.
    list.push_back({QStringLiteral("correcting panel"), Role::Teacher, [](TestAppCloses* t) -> QString {
        CYqYavCore::instance()->correctingState.questionId = QStringLiteral("q7");
        UserAnswerInfo answer;
        ExamAnswerInfo one;
        one.answer = QStringLiteral("blue");
        one.rightAnswer = QStringLiteral("blue");
        // One answer, with the given and the right text equal, is the whole content of the panel
        // here.
        answer.answers << one;
        t->window()->showCorrectingPanel(true, &answer);
        // Marked after the panel is shown, so a request sent on opening is not taken for the one
        // the close has to send.
        const size_t mark = t->roomMark();
        const QString failed = t->close(shownWindow<FormCorrectingPanel>());
        if (!failed.isEmpty())
            return failed;
        // Many kinds of message go out under the name "whiteboard_data", so the name alone proves
        // nothing; the text inside tells them apart.
        if (!waitFor([&] { return t->roomRequestsSaying(mark, QStringLiteral("whiteboard_data"), QStringLiteral("sendClickAnswerDetail")) > 0; }))
            return QStringLiteral("the answers' list was not asked for again");
        t->window()->showCorrectingPanel(false, nullptr);
        return QString();
    }});
    // The self-study set-up: closing it drops the choice, as its close button does; the
    // micro-lecture page goes back to it.
    list.push_back({QStringLiteral("self-study task setting"), Role::Teacher, [](TestAppCloses* t) -> QString {
        // One chosen lecture goes into the shared core, because the case is about its removal:
        // with an empty list to begin with, the final check would hold without any effect of the
        // close.
        MicroLecture lecture;
        lecture.joinCourseId = 5;
        CYqYavCore::instance()->microLectures = {lecture};
        t->window()->showStudyTaskSetting(true);
        const QString failed = t->close(CStudyRoomManager::instance()->studyTaskSetting());
        if (!failed.isEmpty())
            return failed;
        if (!waitFor([] { return CYqYavCore::instance()->microLectures.isEmpty(); }))
            return QStringLiteral("the chosen micro lecture stayed chosen");
        return QString();
    }});
    list.push_back({QStringLiteral("micro-lecture setting"), Role::Teacher, [](TestAppCloses* t) -> QString {
        t->window()->showMicroLectureSetting(true);
        const QString failed = t->close(CStudyRoomManager::instance()->microLectureSetting());
        if (!failed.isEmpty())
            return failed;
        // Both halves are needed. If just the micro-lecture page closed, the teacher would be left
        // without the set-up it was opened from.
        if (!waitFor([] {
                CStudyRoomManager* study = CStudyRoomManager::instance();
                return !study->isMicroLectureSettingShown() && study->isStudyTaskSettingShown();
            }))
            return QStringLiteral("the task setting did not come back");
        // The close has brought the task setting back on screen, so it is put away here.
        CStudyRoomManager::instance()->closeStudyTaskSetting();
        return QString();
    }});
    return list;
}

// ---- the student's panels ------------------------------------------------------------------------

std::vector<TestAppCloses::Case> TestAppCloses::studentCases()
{
    std::vector<Case> list;
    // A red packet's cover has no close: it stays until grabbed or run out.
    list.push_back({QStringLiteral("red packet's cover"), Role::Student, [](TestAppCloses* t) -> QString {
        t->window()->showBriefCoveredMsgWidget(CBriefCoveredMsgWidget::RedPacketsArrived, 41, QStringLiteral("王老师"), QStringLiteral("FIXED"));
        // Guarded because it is used again after the close, when a cover that wrongly gave way may
        // already be deleted.
        const QPointer<CBriefCoveredMsgWidget> cover = shownWindow<CBriefCoveredMsgWidget>();
        QString failed = t->closeAndStay(cover);
        // Being closed does nothing to this cover, so closeLeftovers() could not remove it either.
        // The case deletes it itself, whether or not it passed.
        if (cover)
            cover->deleteLater();
        return failed;
    }});
    // The group room's join tip has no close.
    list.push_back({QStringLiteral("group room's join tip"), Role::Student, [](TestAppCloses* t) -> QString {
        t->window()->showConnectTipPanel(true);
        ConnectTipPanel* tip = shownWindow<ConnectTipPanel>();
        QString failed = t->closeAndStay(tip);
        // The tip ignores a close, so it is hidden through the window that showed it, on failure
        // too.
        t->window()->showConnectTipPanel(false);
        return failed;
    }});
    // The sign-in prompt's only way out is signing in.
    list.push_back({QStringLiteral("sign-in prompt"), Role::Student, [](TestAppCloses* t) -> QString {
        t->window()->showBriefCoveredMsgWidget(CBriefCoveredMsgWidget::SignInPrompt, 0, QString(), QString());
        // Marked once the prompt is up, so the sign-in counted below can only come after it.
        const size_t mark = t->roomMark();
        const QString failed = t->close(shownWindow<CBriefCoveredMsgWidget>());
        if (!failed.isEmpty())
            return failed;
        // The close has to act as the sign-in button does, and the proof is the request that
        // reached the room, not the look of the prompt.
        return t->waitForRequest(mark, QStringLiteral("sign_on"));
    }});
    return list;
}

// ---- the recording room --------------------------------------------------------------------------

std::vector<TestAppCloses::Case> TestAppCloses::recordingRoomCases()
{
    std::vector<Case> list;
    // The mode has to be chosen: the chooser stays.
    list.push_back({QStringLiteral("recording mode chooser"), Role::None, [](TestAppCloses* t) -> QString {
        CDovivavStudyRoomWindow* room = t->openRecordingRoom();
        if (!room)
            return QStringLiteral("the recording room was not exposed");
        // Filled by the condition below: the chooser appears some time after the room, so the
        // lambda stores what it finds and the wait ends as soon as that is not null.
        CRECModelWidget* chooser = nullptr;
        const QString failed = waitFor([&] { return (chooser = shownWindow<CRECModelWidget>()); }) ? t->closeAndStay(chooser)
                                                                                                    : QStringLiteral("no mode chooser");
        // The room is closed before the result is returned, so the shared course values are set
        // back on failure as well.
        t->closeRecordingRoom(room);
        return failed;
    }});
    // The paused box's only button resumes the recording: it stays. The operator bar and its
    // preview have no close.
    list.push_back({QStringLiteral("recording room's paused box, operator bar and preview"), Role::None, [](TestAppCloses* t) -> QString {
        CDovivavStudyRoomWindow* room = t->openRecordingRoom();
        if (!room)
            return QStringLiteral("the recording room was not exposed");
        room->onPauseRECAlert();
        // Found by its title, since this box shows its text there. A missing box comes back as
        // null and is reported by close().
        QString failed = t->closeAndStay(boxTitled(QStringLiteral("录制暂停中")));
        if (!failed.isEmpty())
            failed = QStringLiteral("the paused box: ") + failed;
        CRECOperatorWidget* bar = room->findChild<CRECOperatorWidget*>();
        // The later steps run only while nothing has failed, so the first failure is the one
        // reported, with a prefix saying which part it belongs to.
        if (failed.isEmpty()) {
            if (bar)
                bar->show();
            failed = t->closeAndStay(bar);
            // The preview has no accessor here. It is recognised as the descendant of the bar that
            // is a window of its own, and it stays null, and so is reported, if there is none.
            QWidget* preview = nullptr;
            // Without a bar the loop runs over an empty list instead of a null pointer.
            for (QWidget* child : bar ? bar->findChildren<QWidget*>() : QList<QWidget*>())
                if (child->isWindow())
                    preview = child;
            if (failed.isEmpty())
                failed = t->closeAndStay(preview);
            if (!failed.isEmpty())
                failed = QStringLiteral("the operator bar: ") + failed;
        }
        t->closeRecordingRoom(room);
        return failed;
    }});
    // The end of a recording confirmed and on its way: the box waits for the answer, disabled,
    // and a close from outside leaves it so.
    list.push_back({QStringLiteral("recording room's end while it is asked for"), Role::None, [](TestAppCloses* t) -> QString {
        // useWindow() sets this address for the classroom cases, but a case with Role::None does
        // not pass through it, and a controller made earlier may have read another one.
        CYqYavCore::instance()->appConfig.networkUrl.yav_api_url = t->m_room.http.url(QStringLiteral("/api"));
        const QString path = QStringLiteral("/api/yv-lec/selfStudyRoom/update/roomStatus");
        // The answer is held back for four seconds. The close and the waits after it normally take
        // a fraction of that, so the box is still waiting while it is examined. The answer is a
        // refusal, so the recording does not end behind the case's back.
        t->m_room.http.setReply(path, YqTestHttpServer::Reply::envelope("500", "busy", "null").delayed(4000));
        CDovivavStudyRoomWindow* room = t->openRecordingRoom();
        if (!room)
            return QStringLiteral("the recording room was not exposed");
        room->onStopRECAlert();
        const QPointer<CYqMessageBox> box = boxTitled(QStringLiteral("确认要结束吗？"));
        QString failed;
        // Without the box there is nothing to press. The next condition uses the comma operator:
        // it clicks the right button first and then judges by isEnabled() alone, so a box still
        // enabled after the click has not begun to wait.
        if (!box)
            failed = QStringLiteral("no end question");
        else if (box->rightBt()->click(), box->isEnabled())
            failed = QStringLiteral("the box did not wait for the answer");
        else
            failed = t->closeAndStay(box);
        t->closeRecordingRoom(room);
        // The ordinary answer is put back only after the room is gone, so nothing of this case
        // meets it and later cases are not delayed.
        t->m_room.http.setReply(path, YqTestHttpServer::Reply::envelope("0", "", "null"));
        return failed;
    }});
    // A fatal error's only button leaves.
    list.push_back({QStringLiteral("recording room's fatal error"), Role::None, [](TestAppCloses* t) -> QString {
        CDovivavStudyRoomWindow* room = t->openRecordingRoom();
        if (!room)
            return QStringLiteral("the recording room was not exposed");
        // Leaving is announced by the room's own signal. The spy is created before the error, so
        // the signal cannot be missed.
        QSignalSpy quits(room, &CDovivavBaseWindow::sigQuitClassroom);
        room->onRECFatalErrorAlert(QStringLiteral("录制失败"));
        // The error text passed in above becomes the title of the box, which is how it is found.
        QString failed = t->close(boxTitled(QStringLiteral("录制失败")));
        if (failed.isEmpty() && !waitFor([&] { return quits.count() == 1; }))
            failed = QStringLiteral("the recording room was not left");
        t->closeRecordingRoom(room);
        return failed;
    }});
    return list;
}

// ---- the classroom's own boxes and covers ------------------------------------------------------

std::vector<TestAppCloses::Case> TestAppCloses::classroomCases()
{
    std::vector<Case> list;
    // A cover without its back button stays over the classroom.
    list.push_back({QStringLiteral("no-network cover of the classroom"), Role::Teacher, [](TestAppCloses* t) -> QString {
        t->window()->showCoveredMsgWidget(CCoveredMsgWidget::NoNetwork, QString());
        CCoveredMsgWidget* cover = shownWindow<CCoveredMsgWidget>();
        QString failed = t->closeAndStay(cover);
        // Closing has no effect on this cover, so it is taken away through the window, whatever
        // the result.
        t->window()->showCoveredMsgWidget(CCoveredMsgWidget::Hide, QString());
        return failed;
    }});
    // A tip without a close stays (the push warning's is held by a plain pointer); its box's
    // "继续上课" takes the tip away.
    list.push_back({QStringLiteral("push warning and its tip"), Role::Teacher, [](TestAppCloses* t) -> QString {
        // Brings up two windows at once, the tip and a box. The tip is tried first, because
        // closing the box is what removes it.
        t->window()->obsRecordErrorWarn(QStringLiteral("推流失败"));
        const QPointer<CMessageTip> tip = shownWindow<CMessageTip>();
        QString failed = t->closeAndStay(tip);
        if (!failed.isEmpty())
            return QStringLiteral("the tip: ") + failed;
        // The box shows the text passed in, followed by a fixed hint in brackets, and the search
        // compares the whole message.
        failed = t->close(boxSaying(QStringLiteral("推流失败(如重新进入课堂后问题还存在，请重启电脑解决)")));
        if (!failed.isEmpty())
            return failed;
        // The tip has to be hidden but still exist: a deleted one would leave the window holding a
        // dead pointer. That is why a null pointer does not satisfy the condition.
        if (!waitFor([tip] { return tip && !tip->isVisible(); }))
            return QStringLiteral("the warning tip stayed after its box");
        return QString();
    }});
    // The form's close leads to the lesson's end cover.
    list.push_back({QStringLiteral("lesson feedback"), Role::Teacher, [](TestAppCloses* t) -> QString {
        t->window()->onNeedSubmitFeedback(true);
        const QString failed = t->close(shownWindow<CFeedbackWidget>());
        if (!failed.isEmpty())
            return failed;
        // The feedback form may go at once, but the cover follows through the event loop, so it is
        // waited for.
        if (!waitFor([] { return shownWindow<CCoveredMsgWidget>(); }))
            return QStringLiteral("the lesson's end did not show");
        return QString();
    }});
    // The posture tip before the start goes for good by its "我知道了".
    list.push_back({QStringLiteral("posture tip"), Role::Teacher, [](TestAppCloses* t) -> QString {
        CYqYavCore* core = CYqYavCore::instance();
        // The tip belongs to the time before the lesson starts. The stage is changed just for the
        // call below and set back before anything can return, since the core and the window are
        // shared with the next cases.
        core->courseInfo.realmStage = QStringLiteral("LESSON_NOT_START");
        t->window()->lessonStateChange(true);
        core->courseInfo.realmStage = QStringLiteral("LESSON_STARTED");
        const QString failed = t->close(shownWindow<CPostureRemindWidget>());
        if (!failed.isEmpty())
            return failed;
        // Hidden is not enough here: a tip that still exists would be shown again at the next
        // change of phase.
        if (!waitFor([] { return living<CPostureRemindWidget>() == 0; }))
            return QStringLiteral("the tip is still kept, to come back at the next phase change");
        return QString();
    }});
    // Windows that the room's state, not the user, takes away.
    list.push_back({QStringLiteral("work-order chat"), Role::Teacher, [](TestAppCloses* t) -> QString {
        WorkOrderChatInfo info;
        info.ticketId = 12;
        info.groupId = QStringLiteral("g-12");
        info.state = 0;
        // Sent through the hub, the way the program asks for the chat, so the window reacts as it
        // does in use.
        emit Uifeatures::instance()->sigSetWorkOrderChatVisible(true, info);
        FormWorkOrderChat* chat = nullptr;
        // The chat may come up later than the signal, so the wait both finds it and stores the
        // pointer.
        if (!waitFor([&] { return (chat = shownWindow<FormWorkOrderChat>()); }))
            return QStringLiteral("no work-order chat");
        QString failed = t->closeAndStay(chat);
        // The room's state is what takes this window away, so the same signal with false ends the
        // case.
        emit Uifeatures::instance()->sigSetWorkOrderChatVisible(false, info);
        return failed;
    }});
    list.push_back({QStringLiteral("tutors' hand-over list"), Role::Teacher, [](TestAppCloses* t) -> QString {
        TutorSwitchInfos infos;
        infos.status = QStringLiteral("WAITING");
        // One tutor still waiting is enough for the list to be shown.
        infos.tutorSwitchInfos << TutorSwitchInfo{QStringLiteral("t-a"), QStringLiteral("Tutor A"), QStringLiteral("WAITING")};
        t->window()->processSwitchToTutor(&infos);
        CFormSwitchToTutor* list = shownWindow<CFormSwitchToTutor>();
        QString failed = t->closeAndStay(list);
        return failed;
    }});
    list.push_back({QStringLiteral("hand-over request"), Role::Tutor, [](TestAppCloses* t) -> QString {
        // The request comes as a room event without any payload. It goes to a tutor, which is why
        // this case needs its own window and cannot share the teacher's.
        t->send(SE_PROPOSE_SWITCH_TO_TUTOR_EVENT);
        CFormAgreeSwitchToTutor* ask = shownWindow<CFormAgreeSwitchToTutor>();
        QString failed = t->closeAndStay(ask);
        return failed;
    }});
    list.push_back({QStringLiteral("goods button"), Role::Teacher, [](TestAppCloses* t) -> QString {
        CSpuManager* spu = CSpuManager::instance();
        // The area is given in screen coordinates, worked out from the classroom window, so the
        // button lands over it wherever the window stands.
        spu->showSpuToolWidget(true, QRect(t->window()->mapToGlobal(QPoint(0, 60)), QSize(900, 500)));
        QWidget* button = spu->spuToolWidget();
        QString failed = t->closeAndStay(button);
        spu->showSpuToolWidget(false);
        return failed;
    }});
    // The screenshot closed is its Esc: nothing taken, and the next one is a new capture.
    list.push_back({QStringLiteral("screenshot"), Role::Teacher, [](TestAppCloses* t) -> QString {
        CScreenShotManager* shots = CScreenShotManager::instance();
        shots->OpenScreenShot(1);
        const QString failed = t->close(shots->screenShot());
        if (!failed.isEmpty())
            return failed;
        // The manager has to let go of the capture. If it kept a hidden one, the next screenshot
        // would find that instead of starting anew.
        if (!waitFor([shots] { return !shots->screenShot(); }))
            return QStringLiteral("the capture is still kept for the next screenshot");
        return QString();
    }});
    // The picture viewer and its tool bar (a window of its own) close as its close button does.
    for (bool bar : {false, true}) {
        list.push_back({bar ? QStringLiteral("picture viewer's tool bar") : QStringLiteral("picture viewer"), Role::Teacher,
                        [bar](TestAppCloses* t) -> QString {
            CScreenShotManager* shots = CScreenShotManager::instance();
            // The picture is made in memory and served by the local server, so the viewer loads it
            // by address as usual. The inner block ends the buffer's life before the bytes are
            // handed on.
            QByteArray png;
            {
                QBuffer buffer(&png);
                buffer.open(QIODevice::WriteOnly);
                QImage picture(64, 48, QImage::Format_RGB32);
                picture.fill(Qt::darkCyan);
                picture.save(&buffer, "PNG");
            }
            t->m_room.http.setReply(QStringLiteral("/shot.png"), YqTestHttpServer::Reply::typed("image/png", png));
            shots->showTool(t->m_room.http.url(QStringLiteral("/shot.png")));
            QPointer<ImageTool> viewer = shots->imageTool();
            // The picture arrives over HTTP, so the viewer shows itself later. The lambda copies
            // the guarded pointer, and the copy also turns null if the viewer is deleted during
            // the wait.
            if (!viewer || !waitFor([viewer] { return viewer && viewer->isVisible(); }))
                return QStringLiteral("no picture on show");
            QWidget* target = viewer;
            if (bar) {
                // Set to null first, so a missing tool bar is reported by close() instead of the
                // viewer being closed in its place.
                target = nullptr;
                // The bar is a descendant of the viewer and yet a window of its own, so both its
                // name and isWindow() are checked.
                for (QWidget* child : viewer->findChildren<QWidget*>())
                    if (child->isWindow() && child->objectName() == QLatin1String("toolItems"))
                        target = child;
                if (target)
                    target->show();
            }
            const QString failed = t->close(target);
            if (!failed.isEmpty())
                return failed;
            // Closing the bar has to end the viewer as well, so one check serves both cases. The
            // manager's pointer must be null, not merely point to a hidden viewer.
            if (!waitFor([shots] { return !shots->imageTool(); }))
                return QStringLiteral("the viewer is still kept, to come back with the classroom window");
            return QString();
        }});
    }
    // The arrow over 准备上课 (held by a plain pointer) stays until the button is pressed.
    list.push_back({QStringLiteral("prepare arrow"), Role::Teacher, [](TestAppCloses* t) -> QString {
        CYqYavCore* core = CYqYavCore::instance();
        // The arrow belongs to a lesson that has not begun, so progress and stage are changed
        // before the window is told that the room is connected.
        core->courseInfo.progress = QStringLiteral("PRE_LESSON");
        core->courseInfo.realmStage = QStringLiteral("LESSON_NOT_START");
        // Gives an id from 9000 to 9999, apart from the 9 used everywhere else: a clock value
        // ending in 123 gives 9123. Runs at different moments so mostly get different ids.
        core->courseInfo.lessonId = 9000 + int(QDateTime::currentSecsSinceEpoch() % 1000);
        core->courseInfo.rtcRoomInfo.appId = QStringLiteral("0123456789abcdef0123456789abcdef");
        core->courseInfo.rtcRoomInfo.roomId = 9;
        core->courseInfo.rtcRoomInfo.uid = 1002;
        core->courseInfo.rtcRoomInfo.token = QStringLiteral("rtc");
        t->window()->processSocketInitConnect(false);
        // Set before anything can fail. The window now stands for another lesson, so the next case
        // gets a fresh one whatever happens here.
        t->m_windowLeft = true;
        CPrepareClassArrowWidget* arrow = nullptr;
        QString failed;
        if (!waitFor([&] { return (arrow = shownWindow<CPrepareClassArrowWidget>()); }))
            failed = QStringLiteral("no arrow");
        if (failed.isEmpty())
            failed = t->closeAndStay(arrow);
        // The button is pressed, and the arrow so dismissed, only after the arrow has been seen to
        // stay.
        if (failed.isEmpty())
            t->window()->onBtPrepareClassClicked();
        // The shared core goes back to the running lesson on failure too, because this point is
        // reached on every path.
        core->courseInfo.progress = QStringLiteral("IN_LESSON");
        core->courseInfo.realmStage = QStringLiteral("LESSON_STARTED");
        core->courseInfo.lessonId = 9;
        return failed.isEmpty() ? QString() : QStringLiteral("the arrow: ") + failed;
    }});
    list.push_back({QStringLiteral("posture frame"), Role::Teacher, [](TestAppCloses* t) -> QString {
        CYqYavCore* core = CYqYavCore::instance();
        // As in the posture tip's case, the stage is changed for one call; this time the frame
        // shown with it is looked at.
        core->courseInfo.realmStage = QStringLiteral("LESSON_NOT_START");
        t->window()->lessonStateChange(true);
        core->courseInfo.realmStage = QStringLiteral("LESSON_STARTED");
        CPostureWidget* frame = shownWindow<CPostureWidget>();
        QString failed = t->closeAndStay(frame);
        // The stage says "started" again by now, so this second call tells the window that the
        // lesson is on, and the frame goes.
        t->window()->lessonStateChange(true);
        return failed;
    }});
    // The box of a lesson that the tutors took over: its only button leaves.
    list.push_back({QStringLiteral("lesson closed box"), Role::Teacher, [](TestAppCloses* t) -> QString {
        // The classroom window announces leaving by this signal, which the program answers by
        // taking the user out. Here the spy alone listens for it, and one signal is expected, not
        // several.
        QSignalSpy quits(t->window(), &CDovivavBaseWindow::sigQuitClassroom);
        t->window()->teacherSwitchedToAllTutor();
        // Marked before the close: the class counts as left even if the case fails half-way, and a
        // window in that state must not be reused.
        t->m_windowLeft = true;
        const QString failed = t->close(boxSaying(QStringLiteral("您的课程已结束，教室已自动关闭")));
        if (!failed.isEmpty())
            return failed;
        if (!waitFor([&] { return quits.count() == 1; }))
            return QStringLiteral("the class was not left");
        return QString();
    }});
    // The boxes that end the class: their only button leaves, and leaving is what the close does.
    list.push_back({QStringLiteral("forced exit box"), Role::Teacher, [](TestAppCloses* t) -> QString {
        QSignalSpy quits(t->window(), &CDovivavBaseWindow::sigQuitClassroom);
        // The text is passed in, so the box can be found again by exactly the same words.
        t->window()->quitClassroomMsg(QStringLiteral("课堂已关闭"));
        const QString failed = t->close(boxSaying(QStringLiteral("课堂已关闭")));
        t->m_windowLeft = true;
        if (!failed.isEmpty())
            return failed;
        if (!waitFor([&] { return quits.count() == 1; }))
            return QStringLiteral("the class was not left");
        return QString();
    }});
    list.push_back({QStringLiteral("signed in elsewhere"), Role::Teacher, [](TestAppCloses* t) -> QString {
        QSignalSpy quits(t->window(), &CDovivavBaseWindow::sigQuitClassroom);
        // The event carries the user's own id, which tells the window that it is this user who was
        // signed in elsewhere.
        t->send(SE_USER_KICKED_EVENT, nullptr, 0, CYqYavCore::instance()->loginInfo.selfInfo.userId);
        const QString failed = t->close(boxSaying(QStringLiteral("你的账户已在别处登录，如非本人操作，请尽快修改密码")));
        t->m_windowLeft = true;
        if (!failed.isEmpty())
            return failed;
        if (!waitFor([&] { return quits.count() == 1; }))
            return QStringLiteral("the class was not left");
        // The third value of the signal says whether to sign out too. That sets this case apart
        // from the other ways of leaving, which look only at the number of signals.
        if (!quits.first().at(2).toBool())
            return QStringLiteral("the user was not signed out");
        return QString();
    }});
    list.push_back({QStringLiteral("lesson ended cover"), Role::Teacher, [](TestAppCloses* t) -> QString {
        QSignalSpy quits(t->window(), &CDovivavBaseWindow::sigQuitClassroom);
        // The same cover class as in the no-network case, but in this state it offers a way out,
        // so the close has to leave the class and not be ignored.
        t->window()->showCoveredMsgWidget(CCoveredMsgWidget::LessonEnded, QString());
        const QString failed = t->close(shownWindow<CCoveredMsgWidget>());
        t->m_windowLeft = true;
        if (!failed.isEmpty())
            return failed;
        if (!waitFor([&] { return quits.count() == 1; }))
            return QStringLiteral("the class was not left");
        return QString();
    }});
    return list;
}

// Makes a row for each entry of cases(). A row carries the entry's index, since an int can go into
// a test column as it is, while the entry with its function could not without being registered as
// a type.
void TestAppCloses::closedFromOutside_data()
{
    QTest::addColumn<int>("index");
    const std::vector<Case>& list = cases();
    for (size_t i = 0; i < list.size(); ++i) {
        // The role is added to the name, as in "forced exit box, teacher". Cases without a role
        // keep their plain name.
        const QString role = list[i].role == Role::None ? QString() : QStringLiteral(", ") + roleName(list[i].role).toLower();
        QTest::newRow(qPrintable(list[i].name + role)) << int(i);
    }
}

void TestAppCloses::closedFromOutside()
{
    QFETCH(int, index);
    const Case& one = cases().at(size_t(index));
    // The controller of the shell's cases takes the backend client it made along when it goes.
    if (!CYqNetworkRequest::instance())
        new CYqNetworkRequest(this);
    // A case that names a role gets the classroom window of that role. One without drops it, so
    // that no classroom window stands behind the lobby, the controller or the recording room.
    if (one.role != Role::None) {
        const QString noWindow = useWindow(one.role);
        QVERIFY2(noWindow.isEmpty(), qPrintable(noWindow));
    } else {
        dropWindow();
    }
    const QString failed = one.run(this);
    // Comes before the check, because a failed QVERIFY2 returns at once and would leave this
    // case's windows on screen for the next one.
    closeLeftovers();
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
}

YQ_WEBENGINE_TEST_MAIN(TestAppCloses)
#include "tst_appcloses.moc"
