// The top-level controller with windows of its own making in place of the later libraries':
// the abnormal-exit report, the first window, the window swap, the quit sequence, the
// resolution prompt and the about dialog (a stand-in, and the program's own).
#include "CAliOSSUploadManager.h"
#include "CClientUpdate.h"
#include "CLobbyPlaceholderWindow.h"
#include "CUploaderManager.h"
#include "CYavClientControl.h"
#include "CYqMessageBox.h"
#include "CYqYavCore.h"
#include "CoreStateFixture.h"
#include "DeviceCheckSetup.h"
#include "FormAbout.h"
#include "YavClientGlobal.h"
#include "YavClientHooks.h"
#include "YavClientStartup.h"
#include "Uifeatures.h"
#include "YavClientWiring.h"
#include "httpserver/YqTestHttpServer.h"
#include "logcapture/YqLogCapture.h"
#include "paintedtexts/YqPaintedTexts.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QPointer>
#include <QSettings>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTranslator>
#include <QtTest>

#include <unistd.h>

// Lets a Reply travel through QVariant, which addColumn<Reply>() and QFETCH() need in the about
// dialog cases.
Q_DECLARE_METATYPE(YqTestHttpServer::Reply)

class FakeLobby : public QWidget
{
    Q_OBJECT
public:
    // The invokable methods below raise these counters, and the cases read them to see what the
    // controller asked of the lobby. The controller gets the window as a plain QWidget*, so it can
    // reach these members only by name through the meta-object: renaming one here breaks the link
    // without a compile error.
    int refreshed = 0;
    int loggedOut = 0;
    int relaidOut = 0;
    bool uploading = false;
    Q_INVOKABLE void refreshWebView() { ++refreshed; }
    Q_INVOKABLE void logout() { ++loggedOut; }
    Q_INVOKABLE bool isUploading() const { return uploading; }
    Q_INVOKABLE void screenAvailableGeometryChanged()
    {
        ++relaidOut;
        // A visible move of known size, (40, 20), which promptFollowsTheLobby() expects to find
        // again in the prompt's position.
        move(pos() + QPoint(40, 20));
    }
public slots:
    // Answers at once as if the user had agreed to leave, so a case needs no second dialog to get
    // to the quit signal.
    void onConfirmQuitClassroom() { emit sigQuitApp(); }
    void onAddUploadItem(const QString&, const QString&, const QString&) {}
signals:
    void sigQuitApp();
    void sigEnterDovivav();
    void sigOpenAboutDialog();
};

class FakeClassroom : public QWidget
{
    Q_OBJECT
public:
    Q_INVOKABLE void screenAvailableGeometryChanged() {}
public slots:
    // The first flag asks for the program to quit; the lobby refresh and the logout stay off.
    void onConfirmQuitClassroom() { emit sigQuitClassroom(true, false, false); }
signals:
    void sigQuitClassroom(bool quitApp, bool refreshLobby, bool logout);
    void sigReLogin();
    void sigUploadREC(const QString&, const QString&, const QString&);
};

class FakeAbout : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;
    // Keeps each result in order rather than the last one only, so a case can tell one answer from
    // several.
    QList<bool> results;
    int failures = 0;
    Q_INVOKABLE void checkUpdateResult(bool update) { results << update; }
    Q_INVOKABLE void checkUpdateFailed() { ++failures; }
signals:
    void sigCloseAboutDialog();
    void sigStartUpdateFromAboutDialog();
};

// Counts the events it receives of one custom type.
class EventCounter : public QObject
{
public:
    int count = 0;
    // Returning true marks the counted event as handled. All others go on to QObject::event(),
    // which timers and deferred deletion depend on.
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::User + 7) {
            ++count;
            return true;
        }
        return QObject::event(event);
    }
};

// Does nothing unless YQ_SCREENSHOT_DIR is set, so cases can call it without a condition of their
// own. The wait for exposure keeps a window that never came up from being saved.
void saveShot(QWidget* widget, const QString& name)
{
    const QByteArray dir = qgetenv("YQ_SCREENSHOT_DIR");
    if (!dir.isEmpty() && QTest::qWaitForWindowExposed(widget))
        widget->grab().save(QString::fromLocal8Bit(dir) + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// The window factories are installed once and record each fake window they make. A case then
// builds a controller on the stack, finds the fakes in m_lobbies and m_classrooms, and emits their
// signals as the real windows would. The constructor's argument picks the start: false shows the
// lobby and checks for updates, true opens the classroom directly without that check.
class TestControl : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void abnormalExitReport_data();
    void abnormalExitReport();
    void startShowsTheLobbyAndChecksForUpdates();
    void withoutALobbyThePlaceholderShows();
    void restoredStartOpensTheClassroom();
    void quitSequenceEndsTheLoopOnce();
    void quitWithoutClassroomKeepsOtherPostedEvents();
    void leavingTheClassroom_data();
    void leavingTheClassroom();
    void reLoginLogsTheLobbyOut();
    void noClassroomBringsTheLobbyBackWithItsUploads();
    void oneResolutionPromptAtATime();
    void promptFollowsTheLobby();
    void offeredUpdateHidesTheLobbyUntilCancelled();
    void aboutDialogTakesTheResultAndDiesWithTheLobby();
    void installedAboutDialogShowsTheAnswer_data();
    void installedAboutDialogShowsTheAnswer();
    void wiringNamesTheUnsetHooks();

private:
    QString settingsPath() const { return CYqYavCore::instance()->getLocalSettingsFilePath(); }
    void writeFlags(bool dump, bool exception);

    YqTestHttpServer m_server;
    // QPointer entries turn null when the controller deletes a window, so a case can watch for the
    // deletion through its own copy. init() empties both lists, and the first entry is then the
    // current case's window.
    QList<QPointer<FakeLobby>> m_lobbies;
    QList<QPointer<FakeClassroom>> m_classrooms;
    bool m_recordingRoom = false;
};

void TestControl::initTestCase()
{
    QVERIFY2(m_server.start(), "the local services did not start");
    m_server.setDefaultReply(YqTestHttpServer::Reply::json("{}"));
    // Installed once for the whole run, so a case that changes a hook has to put it back.
    // wiringNamesTheUnsetHooks(), for one, counts on createAboutDialog being unset again.
    YavClientHooks& hooks = YavClientHooks::instance();
    hooks.networkDetection = false;
    hooks.createLobbyWindow = [this]() -> QWidget* {
        auto* lobby = new FakeLobby;
        m_lobbies << lobby;
        return lobby;
    };
    hooks.createClassroomWindow = [this]() -> QWidget* {
        auto* room = new FakeClassroom;
        m_classrooms << room;
        return room;
    };
    // Both kinds of room come from one factory and land in m_classrooms, so cases find the open
    // room in the same place whichever kind the controller chose.
    hooks.createRecordingRoomWindow = hooks.createClassroomWindow;
}

// Each case starts from a new settings file and from addresses that lead to the local server.
// Replies installed in m_server are not reset here; a case that changes one has to restore it.
void TestControl::init()
{
    CoreStateFixture::removeUserFiles();
    CoreStateFixture::writeFile(settingsPath(), "[app_config]\nversion=1.0.28\n");
    CYqYavCore* core = CYqYavCore::instance();
    core->appConfig.environment = QStringLiteral("test");
    core->appConfig.version = QStringLiteral("1.0.28");
    // A reference, so the assignments below change the shared configuration itself. They have to
    // happen before a case builds its controller, which sends requests as it starts.
    NetworkUrl& url = core->appConfig.networkUrl;
    url.tracker_url = m_server.url(QStringLiteral("/tracker"));
    url.get_app_config_url = m_server.url(QStringLiteral("/appconfig.json"));
    url.yav_api_url = m_server.url(QStringLiteral("/api"));
    url.check_update_url = m_server.url(QStringLiteral("/check.json"));
    core->loginInfo.useConfigLoginForTest = false;
    core->courseInfo.isGrindingScenario = false;
    core->appConfig.serverAppConfig.uploadStudentLogs = false;
    core->appConfig.serverAppConfig.uploadTeacherLogs = false;
    // Forgets requests already received, since several cases count what arrives at one address.
    m_server.clearRequests();
    m_lobbies.clear();
    m_classrooms.clear();
}

void TestControl::cleanup()
{
    // Deferred deletions normally wait for the event loop. Sending them here destroys windows that
    // were given to deleteLater() before the next case starts.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TestControl::writeFlags(bool dump, bool exception)
{
    // QSettings writes its changes when it is destroyed, so the file is up to date by the time
    // this function returns and the controller reads it.
    QSettings settings(settingsPath(), QSettings::IniFormat);
    settings.setValue(QStringLiteral("dump_record/is_dump"), dump);
    settings.setValue(QStringLiteral("dump_record/is_exception"), exception);
}

// The two flags give four combinations, and the report type names those that were set: none gives
// an empty type, both give dump_exception_mac.
void TestControl::abnormalExitReport_data()
{
    QTest::addColumn<bool>("dump");
    QTest::addColumn<bool>("exception");
    QTest::addColumn<QString>("type");
    QTest::newRow("clean last run") << false << false << QString();
    QTest::newRow("ended without the quit sequence") << false << true << QStringLiteral("exception_mac");
    QTest::newRow("dump left by another program") << true << false << QStringLiteral("dump_mac");
    QTest::newRow("both") << true << true << QStringLiteral("dump_exception_mac");
}

// Reporting also prepares the file for the current run: the dump flag is cleared and the exception
// flag is set, whatever they were before. A second call therefore reports exception_mac, even for
// the row whose first call found nothing.
void TestControl::abnormalExitReport()
{
    QFETCH(bool, dump);
    QFETCH(bool, exception);
    QFETCH(QString, type);
    writeFlags(dump, exception);
    QCOMPARE(CYavClientControl::reportAbnormalExit(settingsPath()), type);
    QSettings settings(settingsPath(), QSettings::IniFormat);
    QCOMPARE(settings.value(QStringLiteral("dump_record/is_dump")).toBool(), false);
    QCOMPARE(settings.value(QStringLiteral("dump_record/is_exception")).toBool(), true);
    // The next start finds this run's flag: an exception unless the quit sequence cleared it.
    QCOMPARE(CYavClientControl::reportAbnormalExit(settingsPath()), QStringLiteral("exception_mac"));
}

void TestControl::startShowsTheLobbyAndChecksForUpdates()
{
    writeFlags(false, false);
    CYavClientControl control(false);
    // Classroom signals carrying a step-up kind can be queued: the controller registered it by name.
    const int stepUp = QMetaType::type("YavClientGlobal::StepUpType");
    QVERIFY(stepUp != QMetaType::UnknownType);
    QCOMPARE(stepUp, qMetaTypeId<YavClientGlobal::StepUpType>());
    QCOMPARE(m_lobbies.size(), 1);
    QVERIFY(m_lobbies.first()->isVisible());
    QVERIFY(!control.classroomWindow());
    QCOMPARE(CYqYavCore::instance()->lobbyWindow.data(), control.lobbyWindow());
    QVERIFY(control.updateChecker());
    // The server configuration and the automatic check's grayscale step share one address.
    QTRY_COMPARE(m_server.requests(QStringLiteral("/api/yav-config/config/whole/sync")).size(), 2);
    // The flag stays true while the program runs, and only the quit sequence takes it away.
    QSettings settings(settingsPath(), QSettings::IniFormat);
    QCOMPARE(settings.value(QStringLiteral("dump_record/is_exception")).toBool(), true);
}

void TestControl::withoutALobbyThePlaceholderShows()
{
    YavClientHooks& hooks = YavClientHooks::instance();
    // A copy of the factory, put back after the block so that later cases get a FakeLobby again.
    auto factory = hooks.createLobbyWindow;
    hooks.createLobbyWindow = nullptr;
    {
        // The inner block destroys the controller and its placeholder before the factory returns.
        CYavClientControl control(false);
        auto* placeholder = qobject_cast<CLobbyPlaceholderWindow*>(control.lobbyWindow());
        QVERIFY(placeholder);
        QVERIFY(placeholder->isVisible());
        // Its texts in the client's font; previously "Microsoft YaHei", which Debian lacks.
        QVERIFY2(YqPaintedTexts::inMissingFamilies(placeholder).isEmpty(), qPrintable(YqPaintedTexts::inMissingFamilies(placeholder).join(", ")));
        QVERIFY(!YqPaintedTexts::of(placeholder).isEmpty());
        saveShot(placeholder, QStringLiteral("lobby-placeholder"));
    }
    hooks.createLobbyWindow = factory;
}

void TestControl::restoredStartOpensTheClassroom()
{
    QTest::qWait(200); // requests of earlier cases still on their way
    m_server.clearRequests();
    // A restored start makes neither a lobby nor an update checker. The configuration address
    // therefore gets one request, against two in startShowsTheLobbyAndChecksForUpdates().
    CYavClientControl control(true);
    QCOMPARE(m_classrooms.size(), 1);
    QVERIFY(m_classrooms.first()->isVisible());
    QVERIFY(m_lobbies.isEmpty());
    QVERIFY(!control.updateChecker());
    // Only the server configuration is asked for.
    QTest::qWait(300);
    QCOMPARE(m_server.requests(QStringLiteral("/api/yav-config/config/whole/sync")).size(), 1);
}

// The quit is asked for through the lobby's signal and handled inside a local event loop. That
// lets the case see the state before the sequence starts, the time it takes and the code the loop
// ends with.
void TestControl::quitSequenceEndsTheLoopOnce()
{
    CYavClientControl control(false);
    QPointer<FakeLobby> lobby = m_lobbies.first();
    QEventLoop loop;
    QTimer guard;
    guard.setSingleShot(true);
    // If the sequence never ends the loop, the guard does after 5 seconds with 99, so the case
    // fails on the code instead of hanging.
    connect(&guard, &QTimer::timeout, &loop, [&loop] { loop.exit(99); });
    guard.start(5000);
    QVERIFY(CAliOSSUploadManager::instance()->hasUploadThread());
    YqLogCapture log;
    emit lobby->sigQuitApp(); // queued: handled once the loop runs
    // A second request while the first is still pending. The engine's quit line must nevertheless
    // appear just once in the log below.
    emit lobby->sigQuitApp();
    QVERIFY(lobby); // not yet
    // The lower limit used below is 450 ms for a 500 ms poll, because a coarse Qt timer may fire
    // somewhat early.
    QElapsedTimer clock;
    clock.start();
    // 0 means the quit sequence ended the loop, 99 that the guard had to.
    QCOMPARE(loop.exec(), 0);
    // One poll of the web view library's shutdown, 500 ms after the quit.
    QVERIFY2(clock.elapsed() >= 450, qPrintable(QString::number(clock.elapsed())));
    QVERIFY(!lobby);
    QVERIFY(!control.isQuitting());
    // The real-time engine quit once, the shared upload service's thread stopped.
    QCOMPARE(log.lines().filter(QStringLiteral("CAgoraMediaManager::quit()")).size(), 1);
    QVERIFY(!CAliOSSUploadManager::instance()->hasUploadThread());
    QSettings settings(settingsPath(), QSettings::IniFormat);
    // The cleared flag is what makes the next start count this run as a normal exit.
    QCOMPARE(settings.value(QStringLiteral("dump_record/is_exception")).toBool(), false);
}

// The event is posted before the quit and sent after it. A count of 1 shows that the quit neither
// threw away events meant for other objects nor delivered them twice.
void TestControl::quitWithoutClassroomKeepsOtherPostedEvents()
{
    CYavClientControl control(false);
    EventCounter other;
    QCoreApplication::postEvent(&other, new QEvent(QEvent::Type(QEvent::User + 7)));
    control.onQuitApp();
    QCoreApplication::sendPostedEvents(&other);
    QCOMPARE(other.count, 1);
}

// The notice needs both conditions: a recording room that was left and a lobby that is still
// uploading. One of them alone brings no box.
void TestControl::leavingTheClassroom_data()
{
    QTest::addColumn<bool>("recordingRoom");
    QTest::addColumn<bool>("uploading");
    QTest::addColumn<bool>("notice");
    QTest::newRow("recording room while uploading") << true << true << true;
    QTest::newRow("classroom while uploading") << false << true << false;
    QTest::newRow("recording room, nothing to upload") << true << false << false;
}

void TestControl::leavingTheClassroom()
{
    QFETCH(bool, recordingRoom);
    QFETCH(bool, uploading);
    QFETCH(bool, notice);
    CYqYavCore* core = CYqYavCore::instance();
    // The controller starts with a teacher here; after the classroom is left, the end of the case
    // expects the role TUTOR.
    core->courseInfo.isGrindingScenario = true;
    core->loginInfo.selfInfo.role = QStringLiteral("TEACHER");
    CYavClientControl control(false);
    // The fake lobby returns this value from isUploading(), which decides whether the notice
    // appears.
    m_lobbies.first()->uploading = uploading;
    // With 4 in both fields isRECRoom() is true, with 0 it is false. They are set before the
    // lobby's signal because entering is when the room is opened.
    core->courseInfo.courseMark = recordingRoom ? 4 : 0;
    core->courseInfo.grindingScenario = recordingRoom ? 4 : 0;
    QCOMPARE(core->isRECRoom(), recordingRoom);
    emit m_lobbies.first()->sigEnterDovivav();
    QCOMPARE(m_classrooms.size(), 1);
    QPointer<FakeClassroom> room = m_classrooms.first();
    QVERIFY(room->isVisible());
    QVERIFY(!m_lobbies.first()->isVisible());

    EventCounter other;
    // One event for the room that is about to go and one for an unrelated object. The room may
    // take its own event with it, but the other must still arrive, exactly once.
    QCoreApplication::postEvent(room, new QEvent(QEvent::Type(QEvent::User + 7)));
    QCoreApplication::postEvent(&other, new QEvent(QEvent::Type(QEvent::User + 7)));
    QSignalSpy continued(CUploaderManager::instance(), &CUploaderManager::sigContinueUpload);
    // The flags ask to go back to the lobby and refresh it, with neither quit nor logout: hence
    // refreshed is 1 and loggedOut stays 0 below.
    emit room->sigQuitClassroom(false, true, false);
    QTRY_VERIFY(!room);
    QCOMPARE(other.count, 1);
    QVERIFY(m_lobbies.first()->isVisible());
    QCOMPARE(m_lobbies.first()->refreshed, 1);
    QCOMPARE(m_lobbies.first()->loggedOut, 0);
    // The uploads paused for the lesson go on whatever the board holds: a lesson queued during
    // the class waits for this (previously only a board with rows was continued).
    QCOMPARE(continued.size(), 1);
    auto* box = m_lobbies.first()->findChild<CYqMessageBox*>(QStringLiteral("RecordingUploadNotice"));
    QCOMPARE(bool(box), notice);
    if (box) {
        QVERIFY(box->hasMask());
        QVERIFY(!box->leftBt()->isVisible());
        QCOMPARE(box->rightBt()->text(), QStringLiteral("我知道了"));
        QCOMPARE(box->msgLine()->text(), QStringLiteral("我们已为您录制本堂课视频，正在上传中...请勿退出客户端"));
        saveShot(box, QStringLiteral("recording-upload-notice"));
    }
    QCOMPARE(core->loginInfo.selfInfo.role, QStringLiteral("TUTOR"));
    // init() does not touch these two fields, so they are put back here. Otherwise later cases
    // would still be in a recording room.
    core->courseInfo.courseMark = 0;
    core->courseInfo.grindingScenario = 0;
}

void TestControl::reLoginLogsTheLobbyOut()
{
    CYavClientControl control(false);
    emit m_lobbies.first()->sigEnterDovivav();
    QPointer<FakeClassroom> room = m_classrooms.first();
    QSignalSpy continued(CUploaderManager::instance(), &CUploaderManager::sigContinueUpload);
    emit room->sigReLogin();
    QTRY_VERIFY(!room);
    // One entry means that the lobby from the start is shown again and logged out, and no second
    // lobby is made.
    QCOMPARE(m_lobbies.size(), 1);
    QCOMPARE(m_lobbies.first()->loggedOut, 1);
    QVERIFY(m_lobbies.first()->isVisible());
    QCOMPARE(continued.size(), 1);   // nothing stays held after the classroom
}

// The lobby pauses the uploads as the lesson is entered: with no classroom to open they go on.
void TestControl::noClassroomBringsTheLobbyBackWithItsUploads()
{
    YavClientHooks& hooks = YavClientHooks::instance();
    const auto classroom = hooks.createClassroomWindow;
    const auto recordingRoom = hooks.createRecordingRoomWindow;
    hooks.createClassroomWindow = nullptr;
    hooks.createRecordingRoomWindow = nullptr;
    // Runs on each way out of the function, including the early return of a failed check, so the
    // later cases have their room factories again.
    const auto restore = qScopeGuard([&hooks, classroom, recordingRoom] {
        hooks.createClassroomWindow = classroom;
        hooks.createRecordingRoomWindow = recordingRoom;
    });
    CYavClientControl control(false);
    QSignalSpy continued(CUploaderManager::instance(), &CUploaderManager::sigContinueUpload);
    // The room factories are empty at this point, so the controller has to undo the step: the
    // lobby stays visible and the uploads are told to go on.
    emit m_lobbies.first()->sigEnterDovivav();
    QVERIFY(m_classrooms.isEmpty());
    QVERIFY(m_lobbies.first()->isVisible());
    QCOMPARE(continued.size(), 1);
}

void TestControl::oneResolutionPromptAtATime()
{
    CYavClientControl control(false);
    QVERIFY(QTest::qWaitForWindowExposed(m_lobbies.first()));
    // The first call opens the prompt as a child of the lobby. A further change of size while it
    // is open must keep that prompt and not stack a second one on top.
    control.onDesktopResize();
    QPointer<QWidget> prompt = control.resolutionPrompt();
    QVERIFY(prompt && prompt->isVisible());
    saveShot(prompt, QStringLiteral("resolution-prompt"));
    control.onDesktopResize();
    QCOMPARE(control.resolutionPrompt(), prompt.data());
    QCOMPARE(m_lobbies.first()->findChildren<CYqMessageBox*>().size(), 1);
    auto* box = qobject_cast<CYqMessageBox*>(prompt.data());
    QVERIFY(box && box->hasMask());
    QCOMPARE(box->leftBt()->text(), QStringLiteral("继续上课"));
    QCOMPARE(box->rightBt()->text(), QStringLiteral("退出"));
    QCOMPARE(box->msgLine()->text(), QStringLiteral("当前设备分辨率发生变化，为了更好的上课体验，建议注销后重新登录客户端"));
    // Its right button closes it and quits through the target window.
    QSignalSpy quit(m_lobbies.first().data(), &FakeLobby::sigQuitApp);
    // The fake lobby's onConfirmQuitClassroom() emits sigQuitApp, so one signal in the spy shows
    // that the click reached the lobby. The controller handles that signal queued, so the lobby is
    // still there when the count is read.
    box->rightBt()->click();
    QCOMPARE(quit.size(), 1);
    QTRY_VERIFY(!prompt);
}

void TestControl::promptFollowsTheLobby()
{
    CYavClientControl control(false);
    QVERIFY(QTest::qWaitForWindowExposed(m_lobbies.first()));
    control.onDesktopResize();
    QWidget* prompt = control.resolutionPrompt();
    QVERIFY(QTest::qWaitForWindowExposed(prompt));
    const QPoint before = prompt->pos();
    // The fake lobby moves itself by (40, 20) when it is told of the change. The prompt must end
    // up shifted by the same amount, which keeps its place relative to the lobby.
    control.onAvailableGeometryChanged(QRect());
    QCOMPARE(m_lobbies.first()->relaidOut, 1);
    QCOMPARE(prompt->pos(), before + QPoint(40, 20));
}

void TestControl::offeredUpdateHidesTheLobbyUntilCancelled()
{
    const QByteArray packet = m_server.url(QStringLiteral("/packet.json")).toUtf8();
    // The check takes two steps: this reply only names the address of the packet, and the packet
    // says what to do. REMIND under mac, student, default opens the update window.
    m_server.setReply(QStringLiteral("/check.json"),
                      YqTestHttpServer::Reply::json("{\"code\":0,\"data\":{\"deployment\":{\"packetUrl\":\"" + packet + "\"}}}"));
    m_server.setReply(QStringLiteral("/packet.json"),
                      YqTestHttpServer::Reply::json("{\"mac\":{\"student\":{\"default\":{\"updateType\":\"REMIND\","
                                                    "\"updateContent\":\"x\",\"macDownloadUrl\":\"https://d.example.test/\"}}}}"));
    // Selects the student entry of the packet.
    CYqYavCore::instance()->loginInfo.configRole = QStringLiteral("STUDENT");
    CYavClientControl control(false);
    QPointer<FakeLobby> lobby = m_lobbies.first();
    QTRY_VERIFY(control.updateChecker() && control.updateChecker()->updateWindow());
    CUpdateWindow* window = control.updateChecker()->updateWindow();
    QVERIFY(window->isVisible());
    QCOMPARE(window->windowModality(), Qt::ApplicationModal);
    QVERIFY(!lobby->isVisible());
    // Cancelling ends the check and brings the lobby back without starting the quit sequence.
    window->findChild<QPushButton*>(QStringLiteral("UpdateCancel"))->click();
    QTRY_VERIFY(!control.updateChecker());
    QVERIFY(lobby->isVisible());
    QVERIFY(!control.isQuitting());
    // Back to the neutral answer, since the automatic check of a later case would otherwise be
    // offered this update.
    m_server.setReply(QStringLiteral("/check.json"), YqTestHttpServer::Reply::json("{}"));
}

void TestControl::aboutDialogTakesTheResultAndDiesWithTheLobby()
{
    QPointer<FakeAbout> about;
    // The hook hands out a dialog parented to the lobby, and that parent link is what lets it
    // disappear together with the lobby. about follows it and turns null then.
    YavClientHooks::instance().createAboutDialog = [&about](QWidget* lobby) -> QWidget* {
        about = new FakeAbout(lobby);
        return about;
    };
    // Nothing deployed for this client: an answer, "no update".
    m_server.setReply(QStringLiteral("/check.json"), YqTestHttpServer::Reply::json("{\"code\":0,\"data\":{}}"));
    CYavClientControl control(true); // no automatic check
    QVERIFY(!control.lobbyWindow());
    // Leaving the classroom of a restored start creates the lobby that the dialog needs as its
    // parent.
    emit m_classrooms.first()->sigQuitClassroom(false, false, false);
    QTRY_VERIFY(control.lobbyWindow());
    control.onOpenAboutDialog();
    QVERIFY(about);
    QVERIFY(control.updateChecker());
    // Exactly one entry, false: an answer without a deployment counts as a finished check that
    // found nothing, not as a failure.
    QTRY_COMPARE(about->results, QList<bool>{false});
    // The lobby goes at once in the quit sequence and takes the dialog with it.
    control.onQuitApp();
    QVERIFY(!about);
    QVERIFY(!control.aboutDialog());
    // The dialog no longer exists here, so the controller has to take a result with nobody to pass
    // it to.
    control.onCheckUpdateResult(true, true);
    // The lambda refers to the local about, so it must not stay installed after this function.
    YavClientHooks::instance().createAboutDialog = nullptr;
}

// Each row gives the replies of the two steps, the text the dialog must show, and whether the
// update button appears. Failures share one text whichever step failed, while no update and
// nothing deployed both read as the latest version.
void TestControl::installedAboutDialogShowsTheAnswer_data()
{
    using Reply = YqTestHttpServer::Reply;
    QTest::addColumn<Reply>("check");
    QTest::addColumn<Reply>("packet");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("button");
    QTest::addColumn<int>("timeoutMs"); // 0: the checker's own 5 s, not reached
    // In the late-answer row the time-out comes at 300 ms, the answer at about 1500 ms, and the
    // watch lasts until about 2300 ms, so the answer falls inside the watch.
    QTest::addColumn<int>("watchMs");   // how long no second result may come
    const QString failed = QStringLiteral("检查更新失败，请稍后重试");
    const QByteArray remind = "{\"mac\":{\"student\":{\"default\":{\"updateType\":\"REMIND\",\"updateContent\":\"x\","
                              "\"macDownloadUrl\":\"https://d.example.test/\"}}}}";
    const QByteArray noUpdate = "{\"mac\":{\"student\":{\"default\":{\"updateType\":\"NOUPDATE\"}}}}";
    // @packet holds the place of the packet's address; the case fills it in before it installs the
    // reply.
    const Reply deployed = Reply::json("{\"code\":0,\"data\":{\"deployment\":{\"packetUrl\":\"@packet\"}}}");
    Reply silent = Reply::json("{}");
    // The server takes the request and stays silent, so nothing but the checker's time-out can end
    // this check.
    silent.mode = YqTestHttpServer::Mode::NeverAnswer;
    // Previously every failure read "当前已是最新版本", and then "正在检查更新..." for good: an error
    // is not "latest", and the check is over.
    QTest::newRow("the service's error code") << Reply::json("{\"code\":1}") << Reply() << failed << false << 0 << 0;
    QTest::newRow("an HTTP error") << Reply::text("busy", 503) << Reply() << failed << false << 0 << 0;
    QTest::newRow("a garbled answer") << Reply::text("<html>") << Reply() << failed << false << 0 << 0;
    QTest::newRow("the packet fails") << deployed << Reply::text("gone", 404) << failed << false << 0 << 0;
    QTest::newRow("no answer in time") << silent << Reply() << failed << false << 300 << 500;
    // The time-out ends the check: the answer that comes after it changes nothing.
    QTest::newRow("an answer after the time-out") << deployed.delayed(1500) << Reply::json(noUpdate) << failed << false
                                                  << 300 << 2000;
    QTest::newRow("no update") << deployed << Reply::json(noUpdate) << QStringLiteral("当前已是最新版本") << false << 0 << 0;
    QTest::newRow("nothing deployed") << Reply::json("{\"code\":0,\"data\":{}}") << Reply()
                                      << QStringLiteral("当前已是最新版本") << false << 0 << 0;
    QTest::newRow("an update") << deployed << Reply::json(remind) << QStringLiteral("检测到有新的版本需要更新") << true
                               << 0 << 0;
}

void TestControl::installedAboutDialogShowsTheAnswer()
{
    using Reply = YqTestHttpServer::Reply;
    QFETCH(Reply, check);
    QFETCH(Reply, packet);
    QFETCH(QString, text);
    QFETCH(bool, button);
    QFETCH(int, timeoutMs);
    QFETCH(int, watchMs);
    // QFETCH made a copy, so the replacement changes this run's reply and not the stored row. In
    // rows without @packet it has no effect.
    check.body.replace("@packet", m_server.url(QStringLiteral("/packet.json")).toUtf8());
    m_server.setReply(QStringLiteral("/check.json"), check);
    m_server.setReply(QStringLiteral("/packet.json"), packet);
    CYqYavCore::instance()->loginInfo.configRole = QStringLiteral("STUDENT");
    // In the program's language, as the start-up installs it.
    QTranslator chinese;
    YavClientStartup::installTranslator(chinese);
    // Declared after the translator, the guard runs before it is destroyed, also when a check
    // returns early. Later cases then see the untranslated texts again.
    const auto removeChinese = qScopeGuard([&chinese] { QCoreApplication::removeTranslator(&chinese); });
    // The program's about dialog, opened and answered by the controller.
    const YavClientHooks savedClient = YavClientHooks::instance();
    const UifeaturesHooks savedHub = UifeaturesHooks::instance();
    const auto restore = qScopeGuard([this, savedClient, savedHub] {
        YavClientHooks::instance() = savedClient;
        UifeaturesHooks::instance() = savedHub;
        m_server.setReply(QStringLiteral("/check.json"), YqTestHttpServer::Reply::json("{}"));
    });
    DeviceCheckSetup::install();
    {
        CYavClientControl control(true); // no automatic check
        emit m_classrooms.first()->sigQuitClassroom(false, false, false);
        QTRY_VERIFY(control.lobbyWindow());
        emit qobject_cast<FakeLobby*>(control.lobbyWindow())->sigOpenAboutDialog();
        QPointer<FormAbout> about = qobject_cast<FormAbout*>(control.aboutDialog());
        QVERIFY(about);
        QVERIFY(about->isVisible());
        QPointer<CClientUpdate> checker = control.updateChecker();
        QVERIFY(checker);
        // Connected right after the dialog opened and before the event loop runs again, so the
        // first result is counted.
        QSignalSpy results(checker, &CClientUpdate::sigCheckUpdateResult);
        if (timeoutMs)
            checker->setRequestTimeoutMs(timeoutMs); // restarts the running request's timer
        QTRY_COMPARE_WITH_TIMEOUT(results.size(), 1, 10000);
        if (watchMs)
            QTest::qWait(watchMs); // a late answer would land here
        // Checked again after the watch: a second result from a late answer would make this 2.
        QCOMPARE(results.size(), 1);
        // checkFailed() must be true in just the rows that show the failure text, so the flag and
        // the dialog cannot disagree.
        QCOMPARE(checker->checkFailed(), text == QStringLiteral("检查更新失败，请稍后重试"));
        QCOMPARE(about->updateText(), text);
        QCOMPARE(about->updateButton()->isVisible(), button);
        // The row name becomes the file name with dashes for spaces, so the row "no update" is
        // saved as about-no-update.png.
        saveShot(about, QStringLiteral("about-") + QString::fromLatin1(QTest::currentDataTag()).replace(' ', '-'));
        // One click removes the dialog and the checker at once, without a turn of the event loop,
        // hence the checks below do not wait.
        about->findChild<QPushButton*>(QStringLiteral("close_button"))->click();
        QVERIFY(!about);
        QVERIFY(!control.aboutDialog());
        QVERIFY(!control.updateChecker());
        control.onQuitApp();
    }
}

// unsetHooks() lists each hook without a value as "name (library)". The case goes through hooks
// that are set, hooks that are unset, a hook it declares itself, and the log line made from the
// same list.
void TestControl::wiringNamesTheUnsetHooks()
{
    YavClientHooks& hooks = YavClientHooks::instance();
    QStringList unset = YavClientWiring::unsetHooks();
    // This test installs the lobby and both classroom windows, nothing else.
    QVERIFY(!unset.contains(QStringLiteral("YavClientHooks::createLobbyWindow (lobby)")));
    QVERIFY(!unset.contains(QStringLiteral("YavClientHooks::createClassroomWindow (classroom)")));
    QVERIFY(unset.contains(QStringLiteral("YavClientHooks::createAboutDialog (devicecheck)")));
    QVERIFY(unset.contains(QStringLiteral("YavClientGlobal::setUploadQueue (upload)")));
    // Any callable counts as set, even one that returns no dialog, because the list looks at the
    // hook and does not call it.
    hooks.createAboutDialog = [](QWidget*) -> QWidget* { return nullptr; };
    QVERIFY(!YavClientWiring::unsetHooks().contains(QStringLiteral("YavClientHooks::createAboutDialog (devicecheck)")));
    hooks.createAboutDialog = nullptr;

    // A hook declared by a library above the shell comes last, as long as it is unset.
    static bool installed = false; // the list keeps the test for the life of the process
    YavClientWiring::declare(QStringLiteral("Above::hook"), QStringLiteral("above"), [] { return installed; });
    // A second declaration under a known name changes nothing: the hook is listed once, with
    // "above" from the first declaration.
    YavClientWiring::declare(QStringLiteral("Above::hook"), QStringLiteral("twice"), [] { return false; });
    unset = YavClientWiring::unsetHooks();
    QCOMPARE(unset.last(), QStringLiteral("Above::hook (above)"));
    QCOMPARE(unset.filter(QStringLiteral("Above::hook")).size(), 1);
    // The declared check is asked anew on each call, so the entry disappears without another
    // declare().
    installed = true;
    QVERIFY(YavClientWiring::unsetHooks().filter(QStringLiteral("Above::hook")).isEmpty());

    // The capture has to exist before logUnsetHooks() runs, or its line would be missing from
    // lines().
    YqLogCapture log;
    YavClientWiring::logUnsetHooks();
    const QStringList lines = log.lines().filter(QStringLiteral("wiring: unset hooks: "));
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines.first().endsWith(QStringLiteral("wiring: unset hooks: ") + YavClientWiring::unsetHooks().join(QStringLiteral(", "))),
             qPrintable(lines.first()));
    installed = false;
}

// Written out instead of QTEST_MAIN because the steps below have to come before the QApplication
// is built.
int main(int argc, char** argv)
{
    // The web engine's Chromium sandbox refuses to run as root, so it is switched off for that
    // user only.
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // Qt requires this attribute to be set before the application object exists; set later, it has
    // no effect.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    TestControl test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_control.moc"
