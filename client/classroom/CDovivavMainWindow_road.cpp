// The lesson flow: connecting the room socket, init-connect and what its answer starts, the
// controls that follow the lesson's phase, the teacher's and tutor's lesson buttons, the lesson
// clock, stopping the class and leaving the classroom.
#include "CDovivavMainWindow.h"

#include "CAnimationButton.h"
#include "CAnswerMachineManager.h"
#include "CBlackBoardManager.h"
#include "CCameraDisplayWidget.h"
#include "CChatEmotionPanel.h"
#include "CChatWidget.h"
#include "CClassroomExamManager.h"
#include "CClassroomWebPanel.h"
#include "CCompetitiveAnswerManager.h"
#include "CCoursewareWidget.h"
#include "CGroupRoomManager.h"
#include "CHandsupToolWidget.h"
#include "CLastmileDelayWidget.h"
#include "CMediaPlayerManager.h"
#include "CMusterRosterManager.h"
#include "CNetworkDetection.h"
#include "CObsPushControl.h"
#include "CPaletteWidget.h"
#include "CPostureRemindWidget.h"
#include "CPostureWidget.h"
#include "CPrepareClassArrowWidget.h"
#include "CPrepareClassMsgBox.h"
#include "CRandomSelectionManager.h"
#include "CRealTimeVoiceWidget.h"
#include "CSocketControl.h"
#include "CSpecifyStyleButton.h"
#include "CSpuManager.h"
#include "CStudentListWidget.h"
#include "CStudentToolsWidget.h"
#include "CStudyRoomManager.h"
#include "CTimerManager.h"
#include "CToastMessage.h"
#include "CTutorInLessonToolPanel.h"
#include "CVideoPKManager.h"
#include "CWonderfulMoment.h"
#include "CYqAgoraControl.h"
#include "CYqMessageBox.h"
#include "OpenBox.h"
#include "CYqNetworkRequest.h"
#include "CYqYavCore.h"
#include "Utility.h"
#include "YavClientGlobal.h"
#include "ClassroomLessonWords.h"
#include "YqTrackAgent.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QStorageInfo>

// The classroom's pictures live in this static library: registered on first use.
static void registerClassroomResources()
{
    // Kept outside the unnamed namespace below, because Q_INIT_RESOURCE cannot be used inside a
    // namespace.
    Q_INIT_RESOURCE(classroom_res);
}

using namespace classroomroad;

namespace {

// Set on the request timer by requestInitConnect and read by onSocketRequestTimeout, so the
// timeout knows whether a first request or a repeated one went unanswered.
const char kReRequestProperty[] = "bDovivavgRequest";
// Set when the own start request is sent; the guide shows when the room reports the start.
const char kGuidePending[] = "yqGuidePending";

// A box that asks, with its two buttons; the caller connects the right one.
CYqMessageBox* askingBox(QWidget* window, const char* name, const QString& text, const QString& left, const QString& right)
{
    // The box is returned unshown, so the caller can connect it first. Its object name is what
    // OpenBox::bringForwardNamed looks for, and the name here must match the one used there or a
    // second box would open.
    auto* box = new CYqMessageBox(window, true, 0);
    box->setObjectName(QLatin1String(name));
    box->setMsgText(text);
    box->setLeftBtText(left);
    box->setRightBtText(right);
    return box;
}

// Milliseconds since the epoch as text. It goes into the page addresses as the argument t, which
// makes them differ from one entry to the next.
QString nowMs()
{
    return QString::number(QDateTime::currentMSecsSinceEpoch());
}

// The volume a folder lives on, also before the folder itself exists.
CDovivavMainWindow::RecordVolume storageOf(const QString& folder)
{
    CDovivavMainWindow::RecordVolume volume;
    if (folder.isEmpty())
        return volume;
    // The volume cannot be asked through a folder that does not exist, so the path is shortened
    // until something real is found. For /data/rec/new with only /data present, two steps lead to
    // /data.
    QFileInfo existing(folder);
    // The last comparison stops the loop at a path that is its own parent, where shortening would
    // go on for ever.
    while (!existing.exists() && !existing.isRoot() && existing.absoluteFilePath() != existing.absolutePath())
        existing = QFileInfo(existing.absolutePath());
    const QStorageInfo storage(existing.absoluteFilePath());
    // Both tests are needed: a volume can be known to the system and still not be ready for use.
    // The caller looks at the free bytes only when this is true.
    volume.valid = storage.isValid() && storage.isReady();
    volume.bytesAvailable = storage.bytesAvailable();
    volume.name = storage.displayName();
    return volume;
}

CDovivavMainWindow::RecordVolumeProbe& volumeProbe()
{
    // One probe shared by all windows and empty until it is set. While it is empty,
    // onBtPrepareClassClicked measures the disk with storageOf.
    static CDovivavMainWindow::RecordVolumeProbe probe;
    return probe;
}

} // namespace

CDovivavMainWindow::RoadWaits& CDovivavMainWindow::roadWaits()
{
    // Returned by reference and shared by the whole process, so a changed wait holds for every
    // window. It takes effect the next time it is read, and a timer already running keeps its
    // interval.
    static RoadWaits waits;
    return waits;
}

void CDovivavMainWindow::setRecordVolumeProbe(RecordVolumeProbe probe)
{
    volumeProbe() = std::move(probe);
}

// ---- connecting ------------------------------------------------------------------------------

void CDovivavMainWindow::onConnectSocketServer()
{
    CYqYavCore* core = CYqYavCore::instance();
    if (core->loginInfo.useConfigLoginForTest) {
        // The test lesson; its access token is the configured one the test fixture wrote.
        core->courseInfo.lessonId = 63051;
        core->loginInfo.selfInfo.role = QStringLiteral("TEACHER");
    }
    CSocketControl* socket = CSocketControl::instance();
    // The old connection must be gone before a new one is made. While it is still open, a
    // repeating timer checks on it, and onSocketConnectTimeout does the connecting.
    if (socket->isSocketOpened()) {
        // Created once and reused, so its timeout is connected a single time and one tick counts
        // as one.
        if (!m_socketConnectTimer) {
            m_socketConnectTimer = new QTimer(this);
            m_socketConnectTimer->setSingleShot(false);
            connect(m_socketConnectTimer, &QTimer::timeout, this, &CDovivavMainWindow::onSocketConnectTimeout);
        }
        m_socketConnectTimer->setInterval(roadWaits().socketCloseTickMs);
        // Every wait starts from zero. Ticks left from an earlier attempt would shorten the time
        // the old socket gets to close.
        m_connectTicks = 0;
        m_socketConnectTimer->start();
    } else {
        socket->connectServer();
        core->connectStartTime = QDateTime::currentMSecsSinceEpoch();
    }
    // The emoticon lists do not depend on the room socket, so they are requested at once, even
    // while the connection still waits.
    if (CYqNetworkRequest* request = CYqNetworkRequest::instance()) {
        request->getAllEmotion(nullptr, nullptr);
        request->getMineEmotion(nullptr, nullptr);
    }
}

// Connects as soon as the old socket is closed, or when the ticks are used up. With a limit of 3,
// ticks 1 and 2 return while it is open, and tick 3 connects although it still is.
void CDovivavMainWindow::onSocketConnectTimeout()
{
    ++m_connectTicks;
    CSocketControl* socket = CSocketControl::instance();
    if (socket->isSocketOpened() && m_connectTicks < roadWaits().socketCloseTicks)
        return;
    qInfo() << "connect socket server :connect count:" << m_connectTicks;
    if (m_socketConnectTimer)
        m_socketConnectTimer->stop();
    // Cleared together with stopping the timer, so that the next wait starts with its full number
    // of ticks.
    m_connectTicks = 0;
    socket->connectServer();
    CYqYavCore::instance()->connectStartTime = QDateTime::currentMSecsSinceEpoch();
}

void CDovivavMainWindow::onRefreshClass(bool autoConnect)
{
    // Deleted at once and not later, which is why showSlideMsgWidget queues its connection to this
    // method.
    delete m_slideMsgWidget;
    m_slideMsgWidget = nullptr;
    stopClass(11);
    // Has to follow stopClass, which sets the state to 0 and would wipe out the 3.
    m_socketState = 3;
    showCoveredMsgWidget(CCoveredMsgWidget::Reconnecting, QStringLiteral("正在连接中..."));
    // The delay gives the old socket time to close. If it is still open afterwards,
    // onConnectSocketServer goes on waiting for it. Without autoConnect the overlay is shown and
    // no connection is started here.
    if (autoConnect)
        QTimer::singleShot(roadWaits().reconnectDelayMs, this, &CDovivavMainWindow::onConnectSocketServer);
}

// ---- init-connect ----------------------------------------------------------------------------

void CDovivavMainWindow::requestInitConnect(bool reRequest)
{
    // Sends the request and starts a single-shot timer for its answer. A second call restarts the
    // same timer, so the wait counts from the latest request.
    CSocketControl* socket = CSocketControl::instance();
    socket->initConnect(reRequest);
    socket->lecturerStatus();
    if (!m_socketRequestTimer) {
        m_socketRequestTimer = new QTimer(this);
        m_socketRequestTimer->setSingleShot(true);
        connect(m_socketRequestTimer, &QTimer::timeout, this, &CDovivavMainWindow::onSocketRequestTimeout);
    }
    m_socketRequestTimer->setInterval(reRequest ? roadWaits().reRequestTimeoutMs : roadWaits().initTimeoutMs);
    // Written at each request, since the one timer serves both kinds and would otherwise keep the
    // mark of the previous request.
    m_socketRequestTimer->setProperty(kReRequestProperty, reRequest);
    m_socketRequestTimer->start();
}

void CDovivavMainWindow::onSocketRequestTimeout()
{
    if (!m_socketRequestTimer)
        return;
    m_socketRequestTimer->stop();
    // When a repeated request gets no answer, the class goes on with what is already known and the
    // controls are just brought up to date. A first request without an answer ends the attempt
    // below.
    if (m_socketRequestTimer->property(kReRequestProperty).toBool()) {
        lessonStateChange(false);
        return;
    }
    showCoveredMsgWidget(CCoveredMsgWidget::LoadFailed, QString());
    // Leaves the audio and video channel and quits the socket, so nothing goes on behind the
    // failure overlay.
    stopClass(9);
    track(QStringLiteral("socket_disconnect"), QStringLiteral("reason"), QStringLiteral("requestTimeout"));
}

void CDovivavMainWindow::onEnterClassRoom()
{
    if (m_btHelp)
        m_btHelp->setDisabled(false);
    CSocketControl::instance()->confirmAllocatedGroup();
    showCoveredMsgWidget(CCoveredMsgWidget::Hide, QString());
    // Passing false marks this as the first request of the entry: the pages are then loaded when
    // the answer comes, and a timeout shows the load failure.
    requestInitConnect(false);
}

// Carries out what the room's answer allows. Three checks can refuse the entry; after them the
// pages, the channel, the first requests, the header buttons and finally the students are set up.
// With reRequest the pages and first requests are skipped, since they are already there.
void CDovivavMainWindow::processSocketInitConnect(bool reRequest)
{
    qInfo() << "processSocketInitConnect :" << reRequest;
    CYqYavCore* core = CYqYavCore::instance();
    CourseInfo& course = core->courseInfo;
    CSocketControl* socket = CSocketControl::instance();
    // Each refusal follows the same steps: state to 0, quit the socket, show a box whose one
    // button leads out. None of them has touched the pages or the channel yet.
    if (course.progress == kCloseLesson) {
        m_socketState = 0;
        socket->quit(5);
        quitClassroomMsg(QStringLiteral("该课程已结束！"));
        track(QStringLiteral("endqui"));
        return;
    }
    if (course.rtcRoomInfo.appId.isEmpty()) {
        m_socketState = 0;
        socket->quit(6);
        quitClassroomMsg(QStringLiteral("获取参数错误，请重新进入课堂！"));
        return;
    }
    CYqAgoraControl* engine = CYqAgoraControl::instance();
    // The engine has to be ready before joinChannel further down, so a failure here ends the
    // entry.
    if (!engine->initAgoraSDK(course.rtcRoomInfo.appId, true)) {
        m_socketState = 0;
        socket->quit(6);
        quitClassroomMsg(QStringLiteral("初始化音视频失败，请重新进入课堂！"));
        return;
    }
    // After a reconnection the pages keep what they show. Loading them again would throw away the
    // state the user is working in.
    if (!reRequest) {
        // Taken once, so both pages of this entry carry the same value.
        const QString stamp = nowMs();
        const NetworkUrl& urls = core->appConfig.networkUrl;
        if (m_coursewareWidget)
            m_coursewareWidget->navigateToUrl(CClassroomWebPanel::pageAddress(urls.room_url, {{QStringLiteral("t"), stamp}}));
        if (m_chatWidget) {
            m_chatWidget->navigateToUrl(CClassroomWebPanel::pageAddress(
                urls.chat_url, {{QStringLiteral("t"), stamp}, {QStringLiteral("os"), QStringLiteral("mac")}}));
            m_chatWidget->showWebView(true);
        }
    }
    if (core->isAiLesson() && course.flexibleRoom) {
        if (m_lastmileDelayWidget)
            m_lastmileDelayWidget->hide();
        // For the user id 42 the text is 42|0. It is built now and captured by value, so the
        // delayed call does not depend on what the login data holds by then.
        const QString text = core->loginInfo.selfInfo.userId + QStringLiteral("|0");
        QTimer::singleShot(roadWaits().aiTrackDelayMs, this, [this, text] { onAgoraTrackStatic(0, text); });
    }
    // Outside the test for reRequest on purpose: the channel is joined on a repeated answer too.
    engine->joinChannel(course.rtcRoomInfo);
    if (m_studentListWidget)
        m_studentListWidget->updateOnlineStudentCount();

    // These requests fetch the starting state of the lesson and go out once per entry. Put outside
    // this block they would be sent again with every repeated answer.
    if (!reRequest) {
        if (CYqNetworkRequest* request = CYqNetworkRequest::instance())
            request->queryCourseResourceInfo();
        if (core->isSelfTeacher()) {
            socket->teacherResolution();
            socket->pushAddr();
        }
        socket->currentActivity();
        socket->getCurrentUserConnect(core->isSelfTeacher());
        socket->lecturerStatus();
        if (core->isSelfStudent()) {
            socket->getReputations();
            socket->virtualCommodityList();
        }
        if (core->isAiLesson() && course.progress == kInLesson)
            socket->imitationLiveMeta();
    }

    // The header follows the phase the room reports, also back to an earlier one (a room server
    // that restarted mid-lesson reports the lesson before class again).
    const bool teacher = core->isSelfTeacher();
    if ((teacher || core->isSelfTutor()) && course.showStartBtn)
        onShowStartLessonWidget();
    // Given a definite value for every role and phase, so a button shown earlier is hidden again
    // when the phase moves back.
    if (m_btEndClass)
        m_btEndClass->setVisible((teacher || core->isSelfTutor()) && course.showFinishBtn);
    if (m_btSwitchToTutor)
        m_btSwitchToTutor->setVisible(teacher && course.showSwitchTutorBtn && !course.isGrindingScenario
                                      && !CGroupRoomManager::instance()->inDrillRoom());
    // For anyone but a teacher before class, the preparing button and its arrow are both taken
    // away, including those left from an earlier phase.
    if (!(teacher && course.progress == kPreLesson)) {
        if (m_btPrepareClass)
            m_btPrepareClass->hide();
        if (m_prepareClassArrowWidget)
            m_prepareClassArrowWidget->hide();
    }
    if (teacher && course.progress == kPreLesson) {
        // The button and, once per lesson, the arrow pointing at it.
        if (m_btPrepareClass) {
            // Comes after the possible call of onShowStartLessonWidget above, which hides this
            // button.
            m_btPrepareClass->show();
            QSettings userInfo(core->getUserInfoFilePath(), QSettings::IniFormat);
            // The default 0 stands for a settings file with no lesson stored yet, so the arrow
            // appears for the first lesson with another id.
            const uint shownFor = userInfo.value(QStringLiteral("config/curr_lesson_id"), 0u).toUInt();
            const uint lesson = static_cast<uint>(course.lessonId);
            if (shownFor != lesson) {
                // One id is stored, the latest. A second entry into lesson 7 brings no arrow, but
                // after a visit to lesson 8 it appears for lesson 7 again.
                userInfo.setValue(QStringLiteral("config/curr_lesson_id"), lesson);
                if (!m_prepareClassArrowWidget)
                    m_prepareClassArrowWidget = new CPrepareClassArrowWidget(this);
                m_prepareClassArrowWidget->setRelationWidget(m_btPrepareClass);
                m_prepareClassArrowWidget->showPrepareClassArrowWidget();
            }
        }
    } else if (teacher && course.progress == kInLesson && course.realmStage == kNotStarted) {
        onShowStartLessonWidget();
    }

    // Called after the header is set and before the students are placed. The flag false lets it
    // bring up the tutor's start button.
    lessonStateChange(false);

    // A copy is worked on, so the two calls below keep a steady list even if the shared one
    // changes meanwhile.
    const QList<YqUserInfo> present = course.initWallStudents;
    // The users are made known first and then placed, as the second step deals with the same list.
    addUserGroup(present);
    manageUserOnTabelAndWall(present, false, true);
    // Emptied once the students are placed, so that these entries are not used a second time with
    // a later answer.
    course.initWallStudents.clear();
    socket->offChatList();
}

// ---- the lesson's phase ----------------------------------------------------------------------

void CDovivavMainWindow::lessonStateChange(bool flag)
{
    // Brings the controls into line with the lesson's progress and the room's stage, which are
    // separate values: a lesson can be in progress while its room has not started. It works from
    // the current state and may be called at any time, also when nothing has changed.
    CYqYavCore* core = CYqYavCore::instance();
    // These are references into the shared course data and not copies. A call below that altered
    // the course would alter the tests that follow it.
    const QString& progress = core->courseInfo.progress;
    const QString& stage = core->courseInfo.realmStage;
    qInfo() << "lessonStateChange -> " << flag << progress << stage;
    const bool student = core->isSelfStudent();
    const bool teacher = core->isSelfTeacher();
    const bool tutor = core->isSelfTutor();

    if (m_coursewareWidget && m_chatWidget) {
        m_coursewareWidget->lessonStateChange();
        m_chatWidget->lessonStateChange();
    }
    if (m_studentToolsWidget)
        m_studentToolsWidget->lessonStateChange();

    // The courseware is kept from a student whenever the room has not started, and from a tutor
    // only if the lesson is also in progress. A teacher meets neither condition and sees it in
    // every state.
    const bool coursewareVisible = !(student && stage == kNotStarted) && !(tutor && progress == kInLesson && stage == kNotStarted);
    if (coursewareVisible) {
        if (m_studentLessonNotStartWidget)
            m_studentLessonNotStartWidget->hide();
        if (m_coursewareWidget) {
            m_coursewareWidget->showWebView(true);
            m_coursewareWidget->show();
        }
    } else {
        // The page and the widget around it are switched off together, and the branch above
        // switches both on again.
        if (m_coursewareWidget) {
            m_coursewareWidget->showWebView(false);
            m_coursewareWidget->hide();
        }
        showStudentLessonNotStartWidget(true);
    }

    if (m_paletteWidget) {
        m_paletteWidget->OnholderChanged();
        // A teacher has the palette in every phase, a tutor before and after the lesson, a student
        // not at all. During the lesson the tutor gets the tool panel below in its place.
        m_paletteWidget->setVisible(teacher || (tutor && (progress == kPreLesson || progress == kAfterLesson)));
        emit m_paletteWidget->sigUpdateBtStatus();
    }
    if (m_tutorInLessonToolPanel)
        m_tutorInLessonToolPanel->setVisible(tutor && progress == kInLesson);
    if (property(kGuidePending).toBool() && stage == kStarted) {
        // Cleared before the guide is shown, so one start brings it up at most once. If the guide
        // is switched off, the mark is used up all the same.
        setProperty(kGuidePending, false);
        if (core->isShowGuidePage() && m_paletteWidget)
            m_paletteWidget->showGuidePage();
    }
    // The clock needs a started room. For a teacher that is not enough: before and after the
    // lesson it stays hidden although the room has started.
    if (m_lessonTimeWidget) {
        bool shown = stage == kStarted;
        if (shown && teacher && (progress == kPreLesson || progress == kAfterLesson))
            shown = false;
        m_lessonTimeWidget->setVisible(shown);
    }
    // Applies to tutors only. For the other roles this method leaves the hands-up tool as it is.
    if (tutor && m_handsupToolWidget)
        m_handsupToolWidget->setVisible(progress != kInLesson);

    if (m_studentListWidget)
        m_studentListWidget->lessonStateChange();
    if (m_teacherCameraWidget)
        m_teacherCameraWidget->lessonStateChange(flag);
    if (m_realTimeVoiceWidget)
        m_realTimeVoiceWidget->lessonStateChange();

    if (teacher) {
        // Decided afresh at each change, so the recording stops as soon as the teacher no longer
        // holds the class or the class is no longer running.
        if (core->isSelfClassHolder() && core->isClassStarted())
            startAiRecord();
        else
            stopAiRecord();
        if (progress == kInLesson && stage == kNotStarted) {
            // A teacher whose lesson is in progress but whose room has not started gets the start
            // button and the two posture windows. Any other state removes all three in the branch
            // below.
            onShowStartLessonWidget();
            if (!m_postureRemindWidget) {
                m_postureRemindWidget = new CPostureRemindWidget(this);
                connect(this, &CDovivavMainWindow::sigMainWindowPosChange, m_postureRemindWidget,
                        &CPostureRemindWidget::onMainWindowPosChange);
                // The reminder sends this signal itself, so it is released with deleteLater after
                // its handler has returned. The pointer is cleared at once, and a further call in
                // the same state builds a new reminder.
                connect(m_postureRemindWidget, &CPostureRemindWidget::sigIknowClicked, this, [this] {
                    if (m_postureRemindWidget)
                        m_postureRemindWidget->deleteLater();
                    m_postureRemindWidget = nullptr;
                });
            }
            if (!m_postureWidget) {
                m_postureWidget = new CPostureWidget(this);
                connect(this, &CDovivavMainWindow::sigMainWindowPosChange, m_postureWidget,
                        &CPostureWidget::onMainWindowPosChange);
            }
            // The two windows follow the signal that the main window has moved, and a new one has
            // not received any yet. Both are therefore given the current corner by hand below.
            const QPoint corner = mapToGlobal(QPoint(0, 0));
            m_postureRemindWidget->show();
            m_postureWidget->show();
            m_postureRemindWidget->onMainWindowPosChange(corner.x(), corner.y());
            m_postureWidget->onMainWindowPosChange(corner.x(), corner.y());
        } else {
            // Deleting a null pointer has no effect, so this branch can run again and again. The
            // pointers must be cleared, because the tests above use them to decide whether to
            // build.
            delete m_postureRemindWidget;
            m_postureRemindWidget = nullptr;
            delete m_postureWidget;
            m_postureWidget = nullptr;
            delete m_startLessonButton;
            m_startLessonButton = nullptr;
        }
    } else if (tutor) {
        if (progress == kPreLesson && stage == kNotStarted) {
            // With the flag set, no start button is brought up, but one that is already there
            // stays. Once the state is left, the branch below deletes it.
            if (!flag)
                onShowStartLessonWidget();
        } else {
            delete m_startLessonButton;
            m_startLessonButton = nullptr;
        }
    }

    subscribeHolder();
    if (core->isAiLesson() && progress == kInLesson) {
        qInfo() << "get video url";
        CSocketControl::instance()->imitationLiveMeta();
    }
    if (core->isAiLesson() && progress == kAfterLesson) {
        // The setting from the server decides which player shows the AI lesson, so it also decides
        // here which one has to be stopped.
        if (core->appConfig.serverAppConfig.openAiPlayerMacV2) {
            if (m_teacherCameraWidget)
                m_teacherCameraWidget->handleAiVideoManualStop();
        } else {
            CMediaPlayerManager::instance()->closeAiPlayer();
        }
    }
}

void CDovivavMainWindow::showStudentLessonNotStartWidget(bool show)
{
    if (!show) {
        if (m_studentLessonNotStartWidget)
            m_studentLessonNotStartWidget->hide();
        return;
    }
    if (!m_studentLessonNotStartWidget) {
        // The static variable makes the registration run once in the process, however many windows
        // build this picture. It must happen before the style sheet asks for the image.
        static const bool registered = (registerClassroomResources(), true);
        Q_UNUSED(registered)
        const UiMetrics& metrics = CYqYavCore::instance()->uiMetrics;
        const int w = metrics.boardWidth;
        m_studentLessonNotStartWidget = new QWidget(this);
        m_studentLessonNotStartWidget->setObjectName(QStringLiteral("studentLessonNotStartWidget"));
        m_studentLessonNotStartWidget->setAttribute(Qt::WA_StyledBackground);
        m_studentLessonNotStartWidget->setStyleSheet(
            QStringLiteral("QWidget{border-image:url(:res/images/message/weishangke.png);}"));
        // The picture keeps the ratio 1748 to 985, and 985 / 3496 of the width is half its height.
        // With a width of 1748, a window height of 1100 and a top bar of 100, the top is 500 - 492
        // = 8 and the height 985. Multiplying before dividing keeps the whole-number result exact
        // enough.
        const int top = (height() - metrics.topBarHeight) / 2 - w * 985 / 3496;
        m_studentLessonNotStartWidget->setGeometry(metrics.boardX, top, w, w * 985 / 1748);
    }
    // The place is worked out when the widget is built, so later calls show it where it was first
    // put.
    m_studentLessonNotStartWidget->show();
    m_studentLessonNotStartWidget->raise();
}

void CDovivavMainWindow::onShowStartLessonWidget()
{
    // The start button takes over from the preparing button, so the two are not offered together.
    if (m_btPrepareClass)
        m_btPrepareClass->hide();
    if (!m_startLessonButton) {
        const UiMetrics& metrics = CYqYavCore::instance()->uiMetrics;
        // Half the button's width of 180 is taken off to centre it on the board. With the board at
        // 100 and 1000 wide, it runs from 510 to 690 around the middle at 600.
        const int x = metrics.boardX + metrics.boardWidth / 2 - 90;
        const QRect rest(x, height() - 130, 180, 44);
        // The larger of the two animation sizes: 9 wider on each side and 2 higher above and
        // below, so the button swells around a fixed centre.
        const QRect wide(x - 9, height() - 132, 198, 48);
        m_startLessonButton = new CAnimationButton(this);
        m_startLessonButton->setObjectName(QStringLiteral("startLessonButton"));
        m_startLessonButton->setGeometry(rest);
        m_startLessonButton->createContent(rest.size(), QColor(QStringLiteral("#EF4C4F")), 22, QStringLiteral("开始上课"), 16,
                                           Qt::white);
        m_startLessonButton->setFocusPolicy(Qt::NoFocus);
        m_startLessonButton->setCursor(Qt::PointingHandCursor);
        m_startLessonButton->setToolTipText(QStringLiteral("已做好上课准备，\n\r请点击\"开始上课\"后进行正式上课"));
        m_startLessonButton->startAnimation(rest, wide, 16, 18);
        connect(m_startLessonButton, &CAnimationButton::clicked, this, &CDovivavMainWindow::onStartLessonClicked);
    }
    // Needed for a button that already exists too, since onStartLessonClicked hides it without
    // deleting it.
    m_startLessonButton->show();
    m_startLessonButton->raise();
}

// ---- the teacher's and tutor's lesson buttons ------------------------------------------------

void CDovivavMainWindow::onBtPrepareClassClicked()
{
    // Either of the two boxes belongs to a preparation already begun. It is brought forward, and a
    // second one is not opened over it.
    if (OpenBox::bringForwardNamed(this, QStringLiteral("diskSpaceMsgBox"))
        || OpenBox::bringForwardNamed(this, QStringLiteral("prepareClassMsgBox")))
        return;
    if (CYqYavCore::instance()->isSelfTeacher()) {
        const QString folder = YavClientGlobal::getLocalRecordDir();
        // If the volume cannot be judged, because the folder is empty or the volume is not valid,
        // no warning appears and the preparation simply goes on.
        const RecordVolume volume = volumeProbe() ? volumeProbe()(folder) : storageOf(folder);
        // The recording's own threshold: below it nothing is recorded.
        if (!folder.isEmpty() && volume.valid && volume.bytesAvailable < CObsServerWorker::kMinRecordBytes) {
            CYqMessageBox* box = askingBox(this, "diskSpaceMsgBox",
                                           QStringLiteral("您%1盘空间不足，严重影响录制回放，请删除部分无用文件").arg(volume.name),
                                           QStringLiteral("知道了"), QStringLiteral("继续上课"));
            // The preparation now depends on this button. The method returns below without calling
            // onPrepareClass, which would otherwise open its box over the warning.
            connect(box, &YqBaseMsgBox::sigBtRightClicked, this, [this] {
                // The lesson goes on unrecorded: the teacher keeps seeing so.
                onObsRunNotice(ObsRunNotice::NoRecordSpace);
                onPrepareClass();
            });
            box->show();
            return;
        }
    }
    onPrepareClass();
}

void CDovivavMainWindow::onPrepareClass()
{
    if (!m_networkOnline) {
        CToastMessage::showMessage(QStringLiteral("当前网络不可用，请检查网络设置"), CToastMessage::TipError, this, 3000, QString());
        return;
    }
    // The arrow points at the button that has just been used, so it is removed for good and its
    // pointer cleared.
    delete m_prepareClassArrowWidget;
    m_prepareClassArrowWidget = nullptr;
    auto* box = new CPrepareClassMsgBox(this);
    box->setObjectName(QStringLiteral("prepareClassMsgBox"));
    // Nothing is sent to the room yet. The request goes out in onObtainMastery once the box is
    // confirmed.
    connect(box, &YqBaseMsgBox::sigBtRightClicked, this, &CDovivavMainWindow::onObtainMastery);
    box->show();
    track(QStringLiteral("rtpic"));
}

void CDovivavMainWindow::onObtainMastery()
{
    // The notice does not hold the request back: it is sent below whatever the state of the
    // connection is.
    tellWaitingForRoom(m_centerMessageTip, this, m_socketState, QStringLiteral("网络异常，重连后将准备上课..."));
    CSocketControl::instance()->obtainMastery();
}

void CDovivavMainWindow::onStartLessonClicked()
{
    // Hidden at once against a second click. lessonStateChange deletes the button or brings it
    // back, depending on what the room reports.
    if (m_startLessonButton)
        m_startLessonButton->hide();
    CYqYavCore* core = CYqYavCore::instance();
    CSocketControl* socket = CSocketControl::instance();
    if (core->isSelfTeacher() || core->isSelfTutor()) {
        tellWaitingForRoom(m_centerMessageTip, this, m_socketState, QStringLiteral("网络异常，重连后将开始上课..."));
        socket->startLesson();
        // The guide shows once the room reports the lesson started (lessonStateChange).
        setProperty(kGuidePending, true);
        // If the guide can be shown right away, the mark is taken back first, so that
        // lessonStateChange does not show it a second time when the room reports the start.
        if (core->isShowGuidePage() && m_paletteWidget) {
            setProperty(kGuidePending, false);
            m_paletteWidget->showGuidePage();
        }
    }
    if (core->isSelfTutor()) {
        // For a tutor the whiteboard is set along with the start: first the data of the current
        // page is sent, then the switch to it.
        const int page = core->coursewareState.coursewareKind;
        socket->whiteboardData(page);
        socket->whiteboardPageSwith(page);
    }
    track(QStringLiteral("swtotea"));
}

void CDovivavMainWindow::onBtEndClassClicked()
{
    // Tested before the box is opened, so that nobody confirms an end that cannot be sent.
    if (!m_networkOnline) {
        CToastMessage::showMessage(QStringLiteral("当前网络不可用，请检查网络设置"), CToastMessage::TipError, this, 3000, QString());
        return;
    }
    if (OpenBox::bringForwardNamed(this, QStringLiteral("endLessonMsgBox")))
        return;
    CYqMessageBox* box = askingBox(this, "endLessonMsgBox", QStringLiteral("结束后，本节课结束且无法再次进入课堂！"),
                                   QStringLiteral("取消"), QStringLiteral("确定"));
    box->setTitleText(QStringLiteral("确定要结束当前课程？"));
    box->setMsgTextAlign(Qt::AlignLeft | Qt::AlignVCenter);
    // The lesson is ended by the right button alone. Opening this box changes nothing yet.
    connect(box, &YqBaseMsgBox::sigBtRightClicked, this, &CDovivavMainWindow::onDetermineEndLesson);
    box->show();
}

void CDovivavMainWindow::onDetermineEndLesson()
{
    CYqYavCore* core = CYqYavCore::instance();
    CSocketControl* socket = CSocketControl::instance();
    if (core->isSelfTeacher() || core->isSelfTutor())
        tellWaitingForRoom(m_centerMessageTip, this, m_socketState, QStringLiteral("网络异常，重连后将结束课程..."));
    // The teacher is tested first. A teacher ends the lesson, while a tutor closes the room and
    // then sends the whiteboard's page again, in the same order as at the start.
    if (core->isSelfTeacher()) {
        socket->endLesson();
        track(QStringLiteral("recs"));
    } else if (core->isSelfTutor()) {
        socket->closeRoom();
        track(QStringLiteral("rocloro"));
        const int page = core->coursewareState.coursewareKind;
        socket->whiteboardData(page);
        socket->whiteboardPageSwith(page);
    }
}

// ---- the lesson clock and the courseware -----------------------------------------------------

// Counts from a monotonic start: a tick that comes late (the GUI thread was busy) shows the time
// that really passed. A new start value written into m_lessonSeconds starts the count again.
void CDovivavMainWindow::onCourseTimerTimeout()
{
    // Taken on the first tick and whenever m_lessonSeconds was changed from outside. One interval
    // has passed by then, so a start value of 600 shows as 601 and the count goes on from there.
    if (!m_lessonClock.isValid() || m_lessonSeconds != m_lessonClockShown) {
        m_lessonClockBase = m_lessonSeconds + 1;
        m_lessonClock.start();
        m_lessonSeconds = m_lessonClockBase;
    } else {
        // An interval of 0 would lead to a division by zero below, so at least 1 is used.
        const qint64 interval = qMax(1, m_courseTimer.interval());
        // Half an interval is added to round to the nearest tick. With a base of 601 and an
        // interval of 1000, a tick at 995 ms gives 602 and not 601 again, and one delayed until
        // 3200 ms gives 604.
        m_lessonSeconds = m_lessonClockBase + static_cast<int>((m_lessonClock.elapsed() + interval / 2) / interval);
    }
    // Remembers the value set here, so the next tick can tell a value written from outside.
    // Writing the very number already shown goes unnoticed, and the count runs on.
    m_lessonClockShown = m_lessonSeconds;
    if (m_lessonTimeLabel)
        m_lessonTimeLabel->setText(Utility::secConvertToTime(m_lessonSeconds));
}

void CDovivavMainWindow::onCourseRequestFinished()
{
    CYqYavCore* core = CYqYavCore::instance();
    const CoursewareState& state = core->coursewareState;
    const QString& progress = core->courseInfo.progress;
    // Stays false for a student, and for a tutor during the lesson, so the palette then gets the
    // signal to hide its button. Tutors are judged by the document for the phase they are in,
    // teachers by the courseware list.
    bool courseware = false;
    if (core->isSelfTutor() && progress == kPreLesson)
        courseware = !state.beforeLessonDocument.lesHash.isEmpty();
    else if (core->isSelfTutor() && progress == kAfterLesson)
        courseware = !state.afterLessonDocument.lesHash.isEmpty();
    else if (core->isSelfTeacher())
        courseware = !state.documentCoursewares.isEmpty();
    if (m_paletteWidget) {
        if (courseware)
            emit m_paletteWidget->sigShowPptBtn();
        else
            emit m_paletteWidget->sigHidePptBtn();
    }
    CMediaPlayerManager::instance()->updateMediaInClassRoomType();
    // Requested last, after the palette and the media player have taken in the new course data.
    CSocketControl::instance()->currWhiteboardData();
}

void CDovivavMainWindow::onYqlEmptyNotify()
{
    CToastMessage::showMessage(QStringLiteral("YQL课件为空"), CToastMessage::TipWarning, this, 3000, QString());
}

void CDovivavMainWindow::onEndYQLQuestion()
{
    // The pointer is cleared with the deletion, so showSlideMsgWidget builds a new overlay for the
    // next message.
    delete m_slideMsgWidget;
    m_slideMsgWidget = nullptr;
    if (m_coursewareWidget)
        m_coursewareWidget->endYqlQuestion();
}

// ---- stopping the class and leaving ----------------------------------------------------------

void CDovivavMainWindow::stopClass(int reason)
{
    qInfo() << "stopClass:" << reason;
    // Set before the channel and the socket are left. Callers that want another state, such as
    // onRefreshClass, set it after this method returns.
    m_socketState = 0;
    CYqAgoraControl::instance()->leaveChannel();
    // Reason 2 is the one case in which the socket is not told to quit. The channel is left and
    // the users are taken off the table for every reason.
    if (reason != 2)
        CSocketControl::instance()->quit(reason);
    offTableUserWhenNetworkDisconnected();
}

CYqMessageBox* CDovivavMainWindow::showLeaveClassBox(const QString& text, const QString& button)
{
    // One box at a time: while one is held, a later message is dropped and null is returned, so
    // callers must test the result.
    if (m_messageBox)
        return nullptr;
    auto* box = new CYqMessageBox(this, true, 0);
    box->setObjectName(QStringLiteral("leaveClassMsgBox"));
    box->setMsgText(text);
    // The left button and the close button are both taken away, which leaves the right one as the
    // box's only button.
    box->hideLeftBt();
    box->hideCloseBt();
    box->setRightBtText(button);
    // Kept before the caller shows the box, so that a message arriving in between already finds
    // it.
    m_messageBox = box;
    return box;
}

void CDovivavMainWindow::quitClassroomMsg(const QString& text)
{
    CYqMessageBox* box = showLeaveClassBox(text, QStringLiteral("退出课堂"));
    if (!box)
        return;
    connect(box, &YqBaseMsgBox::sigBtRightClicked, this, &CDovivavMainWindow::onBackToClassOut);
    box->show();
}

void CDovivavMainWindow::onBackToClassOut()
{
    qInfo() << "onBackToClassOut";
    // Comes before quitClassroom, because that quits the socket and the media has to be closed and
    // synchronised while the room can still be reached.
    CMediaPlayerManager::instance()->closeMediaAndSync();
    quitClassroom(false, false);
    track(QStringLiteral("rcrlt"));
}

void CDovivavMainWindow::onBtBackClicked()
{
    // A student in a group room is asked first, because the button leaves the classroom
    // altogether. Everyone else leaves at once.
    if (CYqYavCore::instance()->isSelfStudent() && CGroupRoomManager::instance()->inDrillRoom()) {
        if (OpenBox::bringForwardNamed(this, QStringLiteral("leaveGroupRoomMsgBox")))
            return;
        CYqMessageBox* box = askingBox(this, "leaveGroupRoomMsgBox", QStringLiteral("确定要退出小组教室吗？"),
                                       QStringLiteral("暂不退出"), QStringLiteral("确认退出"));
        connect(box, &YqBaseMsgBox::sigBtRightClicked, this, &CDovivavMainWindow::onBackToClassOut);
        box->show();
        return;
    }
    onBackToClassOut();
}

void CDovivavMainWindow::onLogoutApp()
{
    CMediaPlayerManager::instance()->closeMediaAndSync();
    // Differs from onBackToClassOut in the logout mark, which sigQuitClassroom passes on to its
    // receivers.
    quitClassroom(false, true);
}

void CDovivavMainWindow::teacherReadyQuitClassroom()
{
    // Both signals go out while the recordings still run, since quitClassroom stops them.
    emit sigRequestIsRecordNormal();
    emit sigRequestIsAiNormal();
    // Must be set before quitClassroom, which hands the value on in its signal.
    m_refreshLobbyOnQuit = true;
    quitClassroom(false, false);
}

void CDovivavMainWindow::processAiLessonQuitClassroom()
{
    onBackToClassOut();
}

void CDovivavMainWindow::closeAiLesson()
{
    CMediaPlayerManager::instance()->closeAiPlayer();
}

// Takes the classroom down once, in a fixed order: timers and recordings, tool windows, pages,
// connection, the signal to the outside, and last the shared lesson data. The later steps rely on
// the earlier ones being over, so a new step has to be fitted in with care.
void CDovivavMainWindow::quitClassroom(bool quitApp, bool logout)
{
    qInfo() << "quitClassroom:" << quitApp << logout << m_isQuitting;
    // The steps below can lead back here, and so can a second click. The mark is not reset in this
    // method, so any further call returns at once.
    if (m_isQuitting)
        return;
    CYqYavCore* core = CYqYavCore::instance();
    // Cleared only if it still points here, so the entry of another classroom window is left
    // alone.
    if (core->classroomWindow == this)
        core->classroomWindow = nullptr;
    m_isQuitting = true;
    // A request timeout during or after leaving would otherwise put up the failure overlay and
    // stop the class a second time.
    if (m_socketRequestTimer)
        m_socketRequestTimer->stop();
    if (m_afterClassRankTimer)
        m_afterClassRankTimer->stop();

    delete m_wonderfulMoment;
    m_wonderfulMoment = nullptr;
    CYqAgoraControl::instance()->setLoopbackEnable(false);
    if (quitApp)
        core->setEyeProtectionMode(false);

    if (core->isSelfTeacher()) {
        if (core->courseInfo.aiLessonNeedUpload)
            stopAiRecord();
        CObsPushControl::instance()->stopObsPush();
        track(QStringLiteral("loreend"));
    }
    CAnswerMachineManager* answers = CAnswerMachineManager::instance();
    if (core->isSelfStudent()) {
        answers->closeAnswerPanel();
        answers->closePanelBar();
        answers->closePublishPanel();
        // Follows the closing of the panels, so the question is saved in the state in which they
        // leave it.
        answers->saveQuestion();
    } else {
        answers->closeQuestionSetting();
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

    // The chat pointer is kept after its page is released, while the courseware pointer is
    // cleared. Every method here that tests m_coursewareWidget therefore does nothing from now on.
    if (m_chatWidget)
        m_chatWidget->releaseWebView();
    if (m_coursewareWidget) {
        m_coursewareWidget->releaseWebView();
        m_coursewareWidget = nullptr;
    }
    // The pages are gone: the whiteboard data still queued was this room's and is dropped.
    endWhiteboardForwarding("quitClassroom:");

    // Reason 10 stands for closing the whole application and 1 for leaving the classroom. Neither
    // is the 2 that stopClass makes an exception for, so the socket is told to quit.
    stopClass(quitApp ? 10 : 1);
    // Sent before the course data is reset below, so a directly connected receiver can still read
    // the ids of the lesson being left.
    emit sigQuitClassroom(quitApp, m_refreshLobbyOnQuit, logout);

    // The core outlives this window. Whatever is not reset here would be found by the next
    // classroom as if it were its own.
    core->currentQuestion = CurrentQuestionInfo();
    core->examState = ClassroomExamState();
    core->courseInfo.classId = 0;
    core->courseInfo.lessonId = 0;
    resetCourseInfoState();
    core->microLectures.clear();
    core->setInSelfStudyRoom(false);
    CGroupRoomManager::instance()->clearDrillRoomData();
    // The exam and micro lesson the courseware page reported end with its lesson.
    CGroupRoomManager::instance()->setInExaming(false);
    CStudyRoomManager::instance()->setInSelfStudyRoomExaming(false);
    CStudyRoomManager::instance()->setInMicroLesson(false);

    // Both events carry the in-lesson value as their progress, whatever phase the lesson was in
    // when it was left.
    for (const char* event : {"tetcs", "cswt"})
        track(QLatin1String(event), QStringLiteral("progress"), kInLesson);
    CNetworkDetection* detection = networkDetection();
    // Left out when the application itself is closing, as the detection has no further use then.
    if (!quitApp && detection)
        detection->pauseDetection(false);
    if (m_chatEmotionPanel) {
        // Released with deleteLater, since quitting may have been set off while the panel still
        // handles an event. Clearing the pointer makes later calls see it as gone.
        m_chatEmotionPanel->deleteLater();
        m_chatEmotionPanel = nullptr;
    }
}

// Puts away what belongs to the present room before the display changes over. Unlike quitClassroom
// it leaves the connection, the pages and the course data alone, because the window lives on.
void CDovivavMainWindow::clearBeforeSwitchUI()
{
    CYqYavCore* core = CYqYavCore::instance();
    if (m_studentToolsWidget)
        m_studentToolsWidget->timerClose();
    CTimerManager::instance()->timerClose();
    CSpuManager* spu = CSpuManager::instance();
    spu->closeShopwindowWebView();
    spu->closeGoodsboxWebView();
    CMediaPlayerManager::instance()->closeMediaAndSync();
    // Closed only while a selection is running, and the same goes for the competitive answer
    // below. The other windows are closed without asking.
    if (CRandomSelectionManager::instance()->isRandomSelectionRunning())
        CRandomSelectionManager::instance()->closeRandomSelection();
    if (CCompetitiveAnswerManager::instance()->isCompetitiveAnswerRunning())
        CCompetitiveAnswerManager::instance()->closeCompetitiveAnswer();
    CAnswerMachineManager* answers = CAnswerMachineManager::instance();
    if (core->isSelfStudent()) {
        answers->closeAnswerPanel();
        answers->closePublishPanel();
        answers->closePanelBar();
    } else {
        answers->closeQuestionSetting();
        answers->closeAnswerResult();
        // The question is reset before the palette is told of the new state, so the palette finds
        // no old question when it reacts.
        core->currentQuestion = CurrentQuestionInfo();
        if (m_paletteWidget)
            m_paletteWidget->onFormAnswerStatusChanged(YqGlobal::AnswerState(1));
    }
    CBlackBoardManager::instance()->closeBlackBoard();
    // Voice, the connection window and the list of raised hands belong to the users of the room
    // being left, so they go for every role.
    closeAllRTVoice();
    CGroupRoomManager::instance()->closeConnectCreatorWidget();
    if (m_studentListWidget)
        m_studentListWidget->closeHandsUpList();
}
