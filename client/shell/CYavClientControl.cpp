/*
 * Runs the client from start-up to exit: it sets up the shared services, creates the lobby and
 * classroom windows and switches between them, and drives the update check and the shutdown.
 * Windows come from the factories in YavClientHooks and are reached by signal and slot name, so
 * one that lacks a member still works with less function. Leaving a classroom brings the lobby
 * back, while each way of quitting ends in onQuitApp(), whose timer polls until the web view has
 * shut down. The handlers read the window pointers and that timer as the current state, so the
 * pointers have to be cleared as soon as a window is given up.
 */
#include "CYavClientControl.h"

#include "CAliOSSUploadManager.h"
#include "CClientUpdate.h"
#include "CLobbyPlaceholderWindow.h"
#include "CNetworkDetection.h"
#include "CUploaderManager.h"
#include "CYqAgoraControl.h"
#include "CYqLog.h"
#include "CYqMessageBox.h"
#include "CYqNetworkRequest.h"
#include "CYqYavCore.h"
#include "FaceUnity.h"
#include "OpenBox.h"
#include "YavClientCore.h"
#include "YavClientGlobal.h"
#include "YavClientHooks.h"
#include "YavClientWiring.h"
#include "YqTrackAgent.h"
#include "YqYavWebViewSetup.h"

#include <QApplication>
#include <QDebug>
#include <QDesktopWidget>
#include <QGuiApplication>
#include <QMap>
#include <QMetaMethod>
#include <QScreen>
#include <QSettings>
#include <QSysInfo>

namespace {

// The controller only reads and clears this flag, at start-up. The exception flag below is also
// set here, and cleared when the client quits.
const char kIsDump[] = "dump_record/is_dump";
// How long the quit waits for the lesson uploads' threads, all together.
constexpr int kQuitUploadWaitMs = 5000;
const char kIsException[] = "dump_record/is_exception";

// The contract of the later windows is by name: a missing member is one log line, no crash.
bool callIfPresent(QObject* object, const char* member)
{
    if (!object)
        return false;
    // "()" is appended before the lookup, so only members without arguments can be found. The
    // direct call has finished when this returns, and callers rely on its effects right away.
    if (object->metaObject()->indexOfMethod(QMetaObject::normalizedSignature(
            (QByteArray(member) + "()").constData())) < 0) {
        qWarning() << "controller:" << object->metaObject()->className() << "has no" << member;
        return false;
    }
    return QMetaObject::invokeMethod(object, member, Qt::DirectConnection);
}

// The SIGNAL() macro puts a code character before the signature; signal + 1 skips it for the
// lookup, while connect() needs the string whole. `sender` must not be null. A missing slot is not
// tested here: connect() warns of it and returns false.
bool connectIfPresent(QObject* sender, const char* signal, QObject* receiver, const char* slot,
                      Qt::ConnectionType type = Qt::AutoConnection)
{
    const QByteArray signature = QMetaObject::normalizedSignature(signal + 1);
    if (sender->metaObject()->indexOfSignal(signature.constData()) < 0) {
        qWarning() << "controller:" << sender->metaObject()->className() << "has no signal" << signature;
        return false;
    }
    return QObject::connect(sender, signal, receiver, slot, type);
}

QString systemName()
{
    return QSysInfo::productType() + QSysInfo::productVersion();
}

void trackEvent(const QString& id, const QMap<QString, QString>& params)
{
    YqTrackAgent::instance()->onEventTriger4NormalType(id, params, QStringLiteral("0090"));
}

// The lobby pauses the uploads for a lesson; with the lobby back they go on, also the lessons
// queued meanwhile.
void continueUploads()
{
    if (CUploaderManager* uploads = CUploaderManager::existing())
        uploads->onUploadBoardContinueUpload();
}

void writeExceptionFlag(bool value)
{
    // The value is written to the file when this local object is destroyed on return.
    QSettings settings(CYqYavCore::instance()->getLocalSettingsFilePath(), QSettings::IniFormat);
    settings.setValue(QLatin1String(kIsException), value);
}

} // namespace

// Created empty on first use. The controller's constructor already reads hooks, so they have to be
// filled in before it runs; an unset one means the feature is skipped.
YavClientHooks& YavClientHooks::instance()
{
    static YavClientHooks hooks;
    return hooks;
}

// Logging, tracking and the web view are set up before the first window is created. A restored run
// or a test login goes straight to the classroom and falls back to the lobby if no classroom
// window can be made.
CYavClientControl::CYavClientControl(bool restored)
    : m_restored(restored)
{
    qRegisterMetaType<YavClientGlobal::StepUpType>("YavClientGlobal::StepUpType");
    YavClientGlobal::initIconFont();
    CYqLog::instance()->initLog();
    YqTrackAgent::instance()->initConfig(QStringLiteral("11783"), QString());

    CYqYavCore* core = CYqYavCore::instance();
    core->setUseCefSelfRendering(YqYavWebView::getRendererEngine() != 0);
    YqYavWebView::initializeWebView(YqYavWebView::RendererQtWebEngine);
    YqYavWebView::setWebViewIconFont(QFont(YavClientGlobal::getIconFont(14)));

    YavClientWiring::logUnsetHooks();
    const YavClientHooks& hooks = YavClientHooks::instance();
    // onQuitApp() tests the same hook before it stops the detection, so a build without it does
    // not touch the detector there either.
    if (hooks.networkDetection)
        CNetworkDetection::instance();

    if (core->isTeacherClient()) {
        if (hooks.openPenTablet)
            hooks.openPenTablet();
        else
            qInfo() << "controller: no pen tablet support in this build";
    }

    qDebug().noquote() << "client version:" << core->appConfig.version << systemName() << " Qt:" << qVersion();

    auto* request = new CYqNetworkRequest(this);
    connect(request, &CYqNetworkRequest::sigWin7Remind, this, &CYavClientControl::onWin7Remind);
    request->getAppConfig();

    YavClientGlobal::clearDirectory(YavClientGlobal::getGrabWindowImageDir());

    const QList<QScreen*> screens = QGuiApplication::screens();
    if (!screens.isEmpty())
        connect(screens.first(), &QScreen::availableGeometryChanged, this, &CYavClientControl::onAvailableGeometryChanged);
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    connect(QApplication::desktop(), &QDesktopWidget::resized, this, &CYavClientControl::onDesktopResize);
    QT_WARNING_POP

    reportAbnormalExit(core->getLocalSettingsFilePath());

    if (m_restored || core->loginInfo.useConfigLoginForTest) {
        createDovivavMainWindow();
        if (m_classroomWindow) {
            m_classroomWindow->show();
            m_classroomWindow->showNormal();
            m_classroomWindow->activateWindow();
            QPointer<QWidget> window = m_classroomWindow;
            // Activates the window a second time after one second. The guarded pointer covers a
            // window closed in the meantime, and `this` as context drops the call if the
            // controller is gone.
            QTimer::singleShot(1000, this, [window] {
                if (window)
                    window->activateWindow();
            });
        } else {
            showLobbyWindow();
        }
    } else {
        showLobbyWindow();
    }

    // Repeats because the web view may need several tries to shut down. onQuitApp() starts it, and
    // a running timer means that the client is quitting.
    m_quitTimer.setSingleShot(false);
    connect(&m_quitTimer, &QTimer::timeout, this, &CYavClientControl::onQuitTimeout);

    // createYavWindow() clears m_restored, so a restored run that fell back to the lobby is
    // checked too; one that is back in its classroom is not.
    if (!m_restored)
        checkClientUpdate(true);

    trackEvent(QStringLiteral("open_app"),
               {{QStringLiteral("client_type"), QStringLiteral("mac") + core->getClientLoginShortType()},
                {QStringLiteral("opengl_ver"), YavClientGlobal::getOpenglVersion()}});
}

CYavClientControl::~CYavClientControl()
{
    // The checker is created without a parent, so the controller has to delete it.
    delete m_updateChecker.data();
    YqTrackAgent::instance()->stop();
    if (YavClientHooks::instance().closePenTablet)
        YavClientHooks::instance().closePenTablet();
    // Windows still here when the loop ended another way go with the controller.
    delete m_lobbyWindow.data();
    delete m_classroomWindow.data();
}

QWidget* CYavClientControl::resolutionPrompt() const
{
    return m_resolutionPrompt.data();
}

QString CYavClientControl::reportAbnormalExit(const QString& settingsPath)
{
    QSettings settings(settingsPath, QSettings::IniFormat);
    const bool wasDump = settings.value(QLatin1String(kIsDump), false).toBool();
    const bool wasException = settings.value(QLatin1String(kIsException), false).toBool();
    // The exception flag stays set for the whole run; only the quit sequence clears it.
    settings.setValue(QLatin1String(kIsDump), false);
    // Example: a run that is killed never reaches the quit sequence, so the next start reads true
    // here and reports "exception_mac"; with the dump flag set as well it is "dump_exception_mac".
    // After a normal quit, or on the very first start, both read false and the result is empty.
    // sync() puts the new values on disk before anything is reported.
    settings.setValue(QLatin1String(kIsException), true);
    settings.sync();
    if (!wasDump && !wasException)
        return QString();
    const QString type = wasDump && wasException ? QStringLiteral("dump_exception_mac")
        : wasException                          ? QStringLiteral("exception_mac")
                                                : QStringLiteral("dump_mac");
    qWarning().noquote() << "controller: the last run ended abnormally:" << type;
    trackEvent(QStringLiteral("app_exception"), {{QStringLiteral("type"), type}});
    return type;
}

void CYavClientControl::showLobbyWindow()
{
    createYavWindow();
    if (m_lobbyWindow)
        m_lobbyWindow->show();
}

// Does nothing while a lobby exists, so callers may ask for it at any time. The placeholder fills
// in for a missing factory or a null result, so a lobby is there afterwards.
void CYavClientControl::createYavWindow()
{
    if (m_lobbyWindow)
        return;
    m_restored = false;
    const YavClientHooks& hooks = YavClientHooks::instance();
    QWidget* window = hooks.createLobbyWindow ? hooks.createLobbyWindow() : nullptr;
    if (!window) {
        qInfo() << "controller: the sign-in and lobby window is not in this build; showing the placeholder";
        window = new CLobbyPlaceholderWindow;
    }
    m_lobbyWindow = window;
    CYqYavCore::instance()->lobbyWindow = window;
    // Queued because onQuitApp() deletes the lobby outright, which must not happen while the
    // window is still emitting.
    connectIfPresent(window, SIGNAL(sigQuitApp()), this, SLOT(onQuitApp()), Qt::QueuedConnection);
    connectIfPresent(window, SIGNAL(sigEnterDovivav()), this, SLOT(onEnterDovivav()));
    connectIfPresent(window, SIGNAL(sigOpenAboutDialog()), this, SLOT(onOpenAboutDialog()));
}

// Called before a classroom window is built and again when the screen's available area changes, so
// the layout measures in the core match the current screen.
void CYavClientControl::updateInterfaceMetrics()
{
    int availableWidth = 0;
    int availableHeight = 0;
    int screenHeight = 0;
    YavClientGlobal::getScreenResolution(availableWidth, availableHeight, screenHeight);
    CYqYavCore::instance()->initUIMess(YavClientGlobal::getScreenAvailableGeometry(), screenHeight,
                                       YavClientGlobal::getScreenDpiFactor());
}

// Metrics and theme are set before the factory runs, so the new window can read them. If there is
// no factory or it returns null, m_classroomWindow stays null, and callers have to test for that.
void CYavClientControl::createDovivavMainWindow()
{
    if (m_classroomWindow)
        return;
    updateInterfaceMetrics();
    CYqYavCore* core = CYqYavCore::instance();
    core->initAppTheme();
    const YavClientHooks& hooks = YavClientHooks::instance();
    const bool recordingRoom = core->isRECRoom();
    const auto& factory = recordingRoom ? hooks.createRecordingRoomWindow : hooks.createClassroomWindow;
    QWidget* window = factory ? factory() : nullptr;
    if (!window) {
        qInfo() << "controller: the" << (recordingRoom ? "recording-room" : "classroom")
                << "window is not in this build";
        return;
    }
    m_classroomWindow = window;
    // Remembered from creation for onQuitClassroom(), which needs the kind of room that was open.
    m_classroomIsRecordingRoom = recordingRoom;
    if (recordingRoom) {
        if (m_lobbyWindow)
            connectIfPresent(window, SIGNAL(sigUploadREC(QString, QString, QString)), m_lobbyWindow,
                             SLOT(onAddUploadItem(QString, QString, QString)), Qt::QueuedConnection);
    } else {
        connectIfPresent(window, SIGNAL(sigReLogin()), this, SLOT(onReLogin()), Qt::QueuedConnection);
    }
    // Queued, so the window has finished emitting before onQuitClassroom() gives it up.
    connectIfPresent(window, SIGNAL(sigQuitClassroom(bool, bool, bool)), this,
                     SLOT(onQuitClassroom(bool, bool, bool)), Qt::QueuedConnection);
    if (core->isAiLesson() && core->appConfig.serverAppConfig.openAiPlayerMacV2)
        YavClientGlobal::initQtAvPlayerLog();
}

void CYavClientControl::onEnterDovivav()
{
    if (m_lobbyWindow)
        m_lobbyWindow->hide();
    createDovivavMainWindow();
    if (!m_classroomWindow) {
        // Nothing to enter: the lobby comes back.
        showLobbyWindow();
        // The lobby paused the uploads for a lesson that did not open, so they are resumed here as
        // well.
        continueUploads();
        return;
    }
    m_classroomWindow->show();
    m_classroomWindow->showNormal();
    m_classroomWindow->activateWindow();
}

void CYavClientControl::releaseClassroomWindow()
{
    CYqYavCore::instance()->loginInfo.useConfigLoginForTest = false;
    if (!m_classroomWindow)
        return;
    // Has to come before deleteLater(), which is itself a posted event: the other way round the
    // deletion would be removed too. Clearing the pointer at once lets a new classroom window be
    // created while the old one waits to be deleted.
    QCoreApplication::removePostedEvents(m_classroomWindow);
    m_classroomWindow->deleteLater();
    m_classroomWindow = nullptr;
}

// `quitApp` wins over the other two flags. With no classroom window left, as when a second queued
// signal arrives, the lobby part is skipped; the dump clean-up and the role change at the end run
// in each case.
void CYavClientControl::onQuitClassroom(bool quitApp, bool refreshLobby, bool logout)
{
    YavClientGlobal::removeDumpInfo();
    CYqYavCore* core = CYqYavCore::instance();
    if (quitApp) {
        onQuitApp();
    } else if (m_classroomWindow) {
        const bool leftRecordingRoom = refreshLobby && m_classroomIsRecordingRoom;
        releaseClassroomWindow();
        showLobbyWindow();
        if (refreshLobby)
            callIfPresent(m_lobbyWindow, "refreshWebView");
        if (logout)
            callIfPresent(m_lobbyWindow, "logout");
        // Stays false when the lobby has no isUploading(). The direct call is needed to get the
        // return value, and the answer is taken before continueUploads() resumes anything.
        bool uploading = false;
        if (m_lobbyWindow && m_lobbyWindow->metaObject()->indexOfMethod("isUploading()") >= 0)
            QMetaObject::invokeMethod(m_lobbyWindow, "isUploading", Qt::DirectConnection, Q_RETURN_ARG(bool, uploading));
        continueUploads();
        if (uploading) {
            // The notice needs all three: a recording room was left, a lobby refresh was asked
            // for, and the lobby reports an upload in progress.
            if (leftRecordingRoom) {
                auto* box = new CYqMessageBox(m_lobbyWindow, true, 0);
                box->setObjectName(QStringLiteral("RecordingUploadNotice"));
                box->hideLeftBt();
                box->setRightBtText(QStringLiteral("我知道了"));
                box->setMsgText(QStringLiteral("我们已为您录制本堂课视频，正在上传中...请勿退出客户端"));
                box->show();
            }
        }
    }
    if (core->courseInfo.isGrindingScenario)
        core->loginInfo.selfInfo.role = QStringLiteral("TUTOR");
}

void CYavClientControl::onReLogin()
{
    releaseClassroomWindow();
    // Only a lobby that already exists is told to log out; one created by the next call gets no
    // such request.
    if (m_lobbyWindow)
        callIfPresent(m_lobbyWindow, "logout");
    showLobbyWindow();
    continueUploads();
}

void CYavClientControl::onQuitApp()
{
    // The running timer marks a quit in progress, so further requests from the lobby, the
    // classroom or the updater do not repeat the steps below.
    if (m_quitTimer.isActive())
        return;
    qInfo() << "Normal Quit!";
    if (YavClientHooks::instance().networkDetection)
        CNetworkDetection::instance()->stopDetection();
    CYqYavCore* core = CYqYavCore::instance();
    core->setEyeProtectionMode(false);
    CYqAgoraControl::instance()->quit();
    CAliOSSUploadManager::instance()->clearThread();
    // Only the classroom window's pending events go; with no classroom window nothing does.
    if (m_classroomWindow)
        QCoreApplication::removePostedEvents(m_classroomWindow);
    delete m_lobbyWindow.data();
    m_lobbyWindow = nullptr;
    if (m_classroomWindow)
        m_classroomWindow->deleteLater();
    m_classroomWindow = nullptr;
    // A stalled lesson upload must not hold the process after its windows close.
    if (CUploaderManager* uploads = CUploaderManager::existing())
        uploads->shutdown(kQuitUploadWaitMs);
    if (YavClientHooks::instance().stopSystemAudioLoopback)
        YavClientHooks::instance().stopSystemAudioLoopback();
    YavClientCore::quitCrashService();
    FaceUnity::Release();
    // The first try comes after 500 ms, which gives the event loop time to carry out the classroom
    // window's deferred deletion.
    m_quitTimer.start(500);
    const bool uploadLogs = core->isTeacherClient() ? core->appConfig.serverAppConfig.uploadTeacherLogs
                                                    : core->appConfig.serverAppConfig.uploadStudentLogs;
    if (uploadLogs)
        YavClientCore::startLogsReport();
    // Cleared as the last step, so a crash in one of the steps above still leaves it set and is
    // reported at the next start.
    writeExceptionFlag(false);
}

void CYavClientControl::onQuitTimeout()
{
    // False means not finished yet: the timer keeps running and asks again 500 ms later.
    if (!YqYavWebView::uninitializeWebView())
        return;
    m_quitTimer.stop();
    if (CYqNetworkRequest* request = CYqNetworkRequest::instance())
        request->quit();
    QCoreApplication::quit();
}

void CYavClientControl::checkClientUpdate(bool automatic)
{
    if (!m_updateChecker) {
        m_updateChecker = new CClientUpdate(nullptr);
        // This connection is direct, so onCheckUpdateResult() runs while the checker is still
        // emitting and has to use deleteLater() on it. The finish signal is queued instead.
        connect(m_updateChecker, &CClientUpdate::sigCheckUpdateResult, this,
                [this](bool bUpdate, bool bShowLobby) { onCheckUpdateResult(bUpdate, bShowLobby, false); });
        connect(m_updateChecker, &CClientUpdate::sigUpdateFinished, this, &CYavClientControl::onUpdateFinished,
                Qt::QueuedConnection);
    }
    m_updateChecker->checkUpdate(automatic);
}

void CYavClientControl::onCheckUpdateResult(bool bUpdate, bool bShowLobby, bool bForced)
{
    // An answer that arrives during a lesson or while quitting is dropped, so no update window
    // appears then.
    if (m_classroomWindow || m_quitTimer.isActive())
        return;
    if (m_aboutDialog) {
        // A check without an answer says nothing of the version: the dialog says it failed.
        if (!bUpdate && m_updateChecker && m_updateChecker->checkFailed()) {
            qInfo() << "controller: the update check got no answer";
            QMetaObject::invokeMethod(m_aboutDialog, "checkUpdateFailed", Qt::DirectConnection);
            return;
        }
        // With the about dialog open the result goes only to the dialog; the update window waits
        // until the user starts the update from there.
        QMetaObject::invokeMethod(m_aboutDialog, "checkUpdateResult", Qt::DirectConnection, Q_ARG(bool, bUpdate));
        return;
    }
    // Without the dialog a failed check ends like "no update": the checker is discarded and the
    // user sees nothing.
    if (!bUpdate) {
        if (m_updateChecker)
            m_updateChecker->deleteLater();
        m_updateChecker = nullptr;
        return;
    }
    if (m_lobbyWindow)
        m_lobbyWindow->setVisible(bShowLobby);
    if (m_updateChecker)
        m_updateChecker->showUpdate(bForced, true);
}

// Discards the checker whatever the outcome, so the next check starts with a new one. If the user
// does not quit, the lobby returns, since it may have been hidden for the update window.
void CYavClientControl::onUpdateFinished(bool bQuit)
{
    if (m_updateChecker)
        m_updateChecker->deleteLater();
    m_updateChecker = nullptr;
    if (bQuit)
        onQuitApp();
    else if (!m_classroomWindow && m_lobbyWindow)
        m_lobbyWindow->show();
}

void CYavClientControl::onOpenAboutDialog()
{
    if (!m_lobbyWindow)
        return;
    // Open already: brought forward; its update check has been asked for.
    if (OpenBox::bringForward(m_aboutDialog))
        return;
    if (!m_aboutDialog) {
        const YavClientHooks& hooks = YavClientHooks::instance();
        QWidget* dialog = hooks.createAboutDialog ? hooks.createAboutDialog(m_lobbyWindow) : nullptr;
        if (!dialog) {
            qInfo() << "controller: the about dialog is not in this build";
            return;
        }
        m_aboutDialog = dialog;
        connectIfPresent(dialog, SIGNAL(sigCloseAboutDialog()), this, SLOT(onCloseAboutDialog()));
        connectIfPresent(dialog, SIGNAL(sigStartUpdateFromAboutDialog()), this, SLOT(onStartUpdateFromAboutDialog()));
    }
    // m_aboutDialog is set before the check starts, because that is how onCheckUpdateResult()
    // knows to send the answer to the dialog.
    m_aboutDialog->show();
    checkClientUpdate(false);
}

void CYavClientControl::onCloseAboutDialog()
{
    delete m_aboutDialog.data();
    m_aboutDialog = nullptr;
    // The checker goes with the dialog. Otherwise a late answer would find no dialog, be taken for
    // the automatic check and open the update window.
    delete m_updateChecker.data();
    m_updateChecker = nullptr;
}

void CYavClientControl::onStartUpdateFromAboutDialog()
{
    delete m_aboutDialog.data();
    m_aboutDialog = nullptr;
    // Unlike onCloseAboutDialog(), this keeps the checker, which holds the offer that showUpdate()
    // presents. The hidden lobby comes back through onUpdateFinished() if the user cancels.
    if (m_updateChecker && !m_classroomWindow) {
        if (m_lobbyWindow)
            m_lobbyWindow->hide();
        m_updateChecker->showUpdate(true, true);
    }
}

void CYavClientControl::onAvailableGeometryChanged(const QRect&)
{
    updateInterfaceMetrics();
    if (m_classroomWindow)
        callIfPresent(m_classroomWindow, "screenAvailableGeometryChanged");
    if (m_lobbyWindow && m_lobbyWindow->isVisible()) {
        // The prompt keeps its place relative to the lobby: if the lobby goes from (200, 100) to
        // (260, 120), a prompt at (400, 300) moves to (460, 320).
        const QPoint before = m_lobbyWindow->pos();
        callIfPresent(m_lobbyWindow, "screenAvailableGeometryChanged");
        if (m_resolutionPrompt)
            m_resolutionPrompt->move(m_resolutionPrompt->pos() + m_lobbyWindow->pos() - before);
    }
}

void CYavClientControl::onDesktopResize()
{
    // The classroom comes first, then a visible lobby. With neither on screen there is nothing to
    // attach the prompt to, and the change is ignored.
    QWidget* target = m_classroomWindow ? m_classroomWindow.data()
        : (m_lobbyWindow && m_lobbyWindow->isVisible()) ? m_lobbyWindow.data()
                                                         : nullptr;
    if (!target)
        return;
    // An existing prompt is shown again, so several resolution changes in a row do not stack up
    // boxes.
    if (!m_resolutionPrompt) {
        m_resolutionPrompt = new CYqMessageBox(target, true, 0);
        m_resolutionPrompt->setObjectName(QStringLiteral("ResolutionPrompt"));
        m_resolutionPrompt->setLeftBtText(QStringLiteral("继续上课"));
        m_resolutionPrompt->setRightBtText(QStringLiteral("退出"));
        m_resolutionPrompt->setMsgText(
            QStringLiteral("当前设备分辨率发生变化，为了更好的上课体验，建议注销后重新登录客户端"));
        // The slot is looked up by name on the target, so a classroom window needs
        // onConfirmQuitClassroom() just as the lobby does for the exit button to work.
        connectIfPresent(m_resolutionPrompt, SIGNAL(sigBtRightClicked()), target, SLOT(onConfirmQuitClassroom()));
    }
    target->showNormal();
    target->activateWindow();
    m_resolutionPrompt->show();
}

void CYavClientControl::onWin7Remind(const QByteArray&)
{
}
