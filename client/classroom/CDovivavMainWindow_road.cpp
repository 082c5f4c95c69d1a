// The lesson flow: connecting, init-connect, the lesson's phases, stopping the class and leaving;
// the connection, initialisation, lesson, group-room, self-study-room and allocation events.
// Leaving (quitClassroom, stopClass) is built; the rest of the flow comes with the lesson road.
#include "CDovivavMainWindow.h"

#include "CAnswerMachineManager.h"
#include "CChatEmotionPanel.h"
#include "CChatWidget.h"
#include "CClassroomExamManager.h"
#include "CCoursewareWidget.h"
#include "CGroupRoomManager.h"
#include "CMusterRosterManager.h"
#include "CNetworkDetection.h"
#include "CObsPushControl.h"
#include "CSocketControl.h"
#include "CSocketForwardEmitter.h"
#include "CStudyRoomManager.h"
#include "CVideoPKManager.h"
#include "CWonderfulMoment.h"
#include "CYqAgoraControl.h"
#include "CYqYavCore.h"
#include "ClassroomPending.h"
#include "YqTrackAgent.h"

#include <QDebug>

using classroompending::later;

// ---- leaving ---------------------------------------------------------------------------------

void CDovivavMainWindow::stopClass(int reason)
{
    qInfo() << "stopClass:" << reason;
    m_socketState = 0;
    CYqAgoraControl::instance()->leaveChannel();
    if (reason != 2)
        CSocketControl::instance()->quit(reason);
    offTableUserWhenNetworkDisconnected();
}

void CDovivavMainWindow::quitClassroom(bool quitApp, bool logout)
{
    qInfo() << "quitClassroom:" << quitApp << logout << m_isQuitting;
    if (m_isQuitting)
        return;
    CYqYavCore* core = CYqYavCore::instance();
    if (core->classroomWindow == this)
        core->classroomWindow = nullptr;
    m_isQuitting = true;

    delete m_wonderfulMoment;
    m_wonderfulMoment = nullptr;
    CYqAgoraControl::instance()->setLoopbackEnable(false);
    if (quitApp)
        core->setEyeProtectionMode(false);

    const QString roleCode = QStringLiteral("0090");
    if (core->isSelfTeacher()) {
        if (core->courseInfo.aiLessonNeedUpload)
            stopAiRecord();
        CObsPushControl::instance()->stopObsPush();
        YqTrackAgent::instance()->onEventTriger4NormalType(QStringLiteral("loreend"), roleCode);
    }
    CAnswerMachineManager* answers = CAnswerMachineManager::instance();
    if (core->isSelfStudent()) {
        answers->closeAnswerPanel();
        answers->closePanelBar();
        answers->closePublishPanel();
        answers->saveQuestion();
    } else {
        answers->closeQuestionSetting();
        if (core->appConfig.serverAppConfig.whiteboardMsgOptimize)
            CSocketForwardEmitter::instance()->stop();
        CClassroomExamManager* exams = CClassroomExamManager::instance();
        exams->closeClassroomExam();
        exams->closeExamCorrecting();
        exams->closeCorrectingPanel();
        answers->closeAnswerResult();
        CStudyRoomManager* studyRoom = CStudyRoomManager::instance();
        studyRoom->closeStudyTaskSetting();
        studyRoom->closeMicroLectureSetting();
        studyRoom->clear();
        CMusterRosterManager::instance()->closeMusterRoster();
    }
    CVideoPKManager::instance()->clear();

    if (m_chatWidget)
        m_chatWidget->releaseWebView();
    if (m_coursewareWidget) {
        m_coursewareWidget->releaseWebView();
        m_coursewareWidget = nullptr;
    }

    stopClass(quitApp ? 10 : 1);
    emit sigQuitClassroom(quitApp, m_refreshLobbyOnQuit, logout);

    core->currentQuestion = CurrentQuestionInfo();
    core->examState = ClassroomExamState();
    core->courseInfo.classId = 0;
    core->courseInfo.lessonId = 0;
    core->coursewareState = CoursewareState();
    core->microLectures.clear();
    core->setInSelfStudyRoom(false);
    CGroupRoomManager::instance()->clearDrillRoomData();

    for (const char* event : {"tetcs", "cswt"})
        YqTrackAgent::instance()->onEventTriger4NormalType(
            QLatin1String(event), {{QStringLiteral("progress"), QStringLiteral("IN_LESSON")}}, roleCode);
    CNetworkDetection* detection = networkDetection();
    if (!quitApp && detection)
        detection->pauseDetection(false);
    if (m_chatEmotionPanel) {
        m_chatEmotionPanel->deleteLater();
        m_chatEmotionPanel = nullptr;
    }
}

// ---- the rest of the lesson flow -------------------------------------------------------------

void CDovivavMainWindow::requestInitConnect(bool) { later("requestInitConnect"); }
void CDovivavMainWindow::processSocketInitConnect(bool) { later("processSocketInitConnect"); }
void CDovivavMainWindow::lessonStateChange(bool) { later("lessonStateChange"); }
void CDovivavMainWindow::showStudentLessonNotStartWidget(bool) { later("showStudentLessonNotStartWidget"); }
void CDovivavMainWindow::quitClassroomMsg(const QString&) { later("quitClassroomMsg"); }
void CDovivavMainWindow::teacherReadyQuitClassroom() { later("teacherReadyQuitClassroom"); }
void CDovivavMainWindow::processAiLessonQuitClassroom() { later("processAiLessonQuitClassroom"); }
void CDovivavMainWindow::closeAiLesson() { later("closeAiLesson"); }
void CDovivavMainWindow::clearBeforeSwitchUI() { later("clearBeforeSwitchUI"); }
void CDovivavMainWindow::refreshLessonWidget(bool, bool) { later("refreshLessonWidget"); }
void CDovivavMainWindow::closeAllOpenPanel() { later("closeAllOpenPanel"); }
void CDovivavMainWindow::clearHandsUpStatus() { later("clearHandsUpStatus"); }
void CDovivavMainWindow::adjustWidgetCoursewareWidget(bool) { later("adjustWidgetCoursewareWidget"); }
void CDovivavMainWindow::exitGroupRoomAndRestoreLesson() { later("exitGroupRoomAndRestoreLesson"); }

void CDovivavMainWindow::onBtPrepareClassClicked() { later("onBtPrepareClassClicked"); }
void CDovivavMainWindow::onPrepareClass() { later("onPrepareClass"); }
void CDovivavMainWindow::onBtEndClassClicked() { later("onBtEndClassClicked"); }
void CDovivavMainWindow::onBackToClassOut() { later("onBackToClassOut"); }
void CDovivavMainWindow::onCourseTimerTimeout() { later("onCourseTimerTimeout"); }
void CDovivavMainWindow::onObtainMastery() { later("onObtainMastery"); }
void CDovivavMainWindow::onShowStartLessonWidget() { later("onShowStartLessonWidget"); }
void CDovivavMainWindow::onStartLessonClicked() { later("onStartLessonClicked"); }
void CDovivavMainWindow::onRefreshClass(bool) { later("onRefreshClass"); }
void CDovivavMainWindow::onEndYQLQuestion() { later("onEndYQLQuestion"); }
void CDovivavMainWindow::onCourseRequestFinished() { later("onCourseRequestFinished"); }
void CDovivavMainWindow::onDetermineEndLesson() { later("onDetermineEndLesson"); }
void CDovivavMainWindow::onYqlEmptyNotify() { later("onYqlEmptyNotify"); }
void CDovivavMainWindow::onSocketConnectTimeout() { later("onSocketConnectTimeout"); }
void CDovivavMainWindow::onLogoutApp() { later("onLogoutApp"); }
void CDovivavMainWindow::onConnectSocketServer() { later("onConnectSocketServer"); }
void CDovivavMainWindow::onEnterClassRoom() { later("onEnterClassRoom"); }
void CDovivavMainWindow::onSocketRequestTimeout() { later("onSocketRequestTimeout"); }
void CDovivavMainWindow::onBtBackClicked() { later("onBtBackClicked"); }

// ---- handlers --------------------------------------------------------------------------------

bool CDovivavMainWindow::handleConnectResponse(SignalEventType, const QString&, int, SocketPayload&) { return false; }
bool CDovivavMainWindow::handleInitResponse(SignalEventType, const QString&, int, SocketPayload&) { return false; }
bool CDovivavMainWindow::handleUpdateResponse(SignalEventType, const QString&, int, SocketPayload&) { return false; }
bool CDovivavMainWindow::handleLessonResponse(SignalEventType, const QString&, int, SocketPayload&) { return false; }
bool CDovivavMainWindow::handleGroupRoomResponse(SignalEventType, const QString&, int, SocketPayload&) { return false; }
bool CDovivavMainWindow::handleSelfStudyRoomResponse(SignalEventType, const QString&, int, SocketPayload&) { return false; }
bool CDovivavMainWindow::handleGroupAllocateResponse(SignalEventType, const QString&, int, SocketPayload&) { return false; }
