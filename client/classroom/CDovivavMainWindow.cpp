// Construction, the wiring of the window to the room socket, the media engine, the hub and the
// other services, the built-in test mode, and destruction.
#include "CDovivavMainWindow.h"

#include "CAliOSSUploadManager.h"
#include "CClassroomWindowServices.h"
#include "CCourseWareItemRadioGroup.h"
#include "CCoursewareWidget.h"
#include "CGlobalMessageTipManage.h"
#include "CLastmileDelayWidget.h"
#include "CMessageTip.h"
#include "CNetworkDetection.h"
#include "CObsPushControl.h"
#include "CPaletteWidget.h"
#include "CProhibitChatData.h"
#include "CRequestGuard.h"
#include "CScreenShotManager.h"
#include "CSocketControl.h"
#include "CTableMicController.h"
#include "CUploaderManager.h"
#include "CWonderfulMoment.h"
#include "CYqCrashReports.h"
#include "CYqAgoraControl.h"
#include "CYqNetworkRequest.h"
#include "CYqYavCore.h"
#include "ClassroomExamRecords.h"
#include "ClassroomMediaSeams.h"
#include "FeatureRecords.h"
#include "OwnSignals.h"
#include "SystemMonitorWaper.h"
#include "Uifeatures.h"
#include "YavClientHooks.h"
#include "YqApiRecords.h"
#include "YqMacBridget.h"
#include "YqTrackAgent.h"

#include <QDateTime>
#include <QDebug>
#include <QRegularExpression>
#include <QSettings>

namespace {

const QString kRoleCode = QStringLiteral("0090");

void track(const QString& event)
{
    YqTrackAgent::instance()->onEventTriger4NormalType(event, kRoleCode);
}

void track(const QString& event, const QMap<QString, QString>& params)
{
    YqTrackAgent::instance()->onEventTriger4NormalType(event, params, kRoleCode);
}

// The access token of the test lesson: the setting "login/test_access_token" of the local
// settings file, taken only in its UUID form. Never built in, never logged.
QString configuredTestToken()
{
    QSettings settings(CYqYavCore::instance()->getLocalSettingsFilePath(), QSettings::IniFormat);
    const QString token = settings.value(QStringLiteral("login/test_access_token")).toString().trimmed();
    static const QRegularExpression uuid(
        QStringLiteral("^[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}$"));
    // The value is trimmed first, and the anchors then refuse a token with anything before or
    // after it. A missing setting reads as an empty string and fails the match too, so the caller
    // gets an empty token and the log names the setting, not its value.
    if (uuid.match(token).hasMatch())
        return token;
    qWarning() << "classroom test mode: no test access token in the local settings (login/test_access_token)";
    return QString();
}

// A QPointer turns null when the detection object is destroyed, so networkDetection() then falls
// back to its other source instead of returning a dead pointer.
QPointer<CNetworkDetection> chosenDetection;

bool isTeacherOrTutor(const CYqYavCore* core)
{
    return core->isSelfTeacher() || core->isSelfTutor();
}

} // namespace

void CDovivavMainWindow::installAsClassroomWindow()
{
    // The window is built when the hook is called, not here. By then the core must hold the login
    // and the course, because the constructor reads the role and the test flag from it.
    YavClientHooks::instance().createClassroomWindow = [] { return new CDovivavMainWindow(); };
    // The courseware players' page rule reads the core's course record, which the room's answer
    // fills for every role and a lecturer's palette keeps as it turns pages.
    UifeaturesHooks::instance().currentCoursewarePage = [] {
        const CoursewareState& state = CYqYavCore::instance()->coursewareState;
        if (state.coursewareKind != 0)
            return 0;
        // The current id is text and the list's ids are numbers, so they are compared as text: 42
        // matches "42" but not "042". With no match, or with a courseware kind other than 0, the
        // page is 0.
        for (const CourseWareYql& yql : state.yqlCoursewares) {
            if (QString::number(yql.stuCoursewareId) == state.currentCoursewareId)
                return int(yql.currentPage);
        }
        return 0;
    };
    CClassroomWindowServices::install();
    ClassroomMediaSeams::declareHooks();
}

// Call this before the window is built: the constructor connects to the detection once, and a
// later choice does not move that connection. Passing null returns to the default source.
void CDovivavMainWindow::setNetworkDetection(CNetworkDetection* detection)
{
    chosenDetection = detection;
}

CNetworkDetection* CDovivavMainWindow::networkDetection()
{
    if (chosenDetection)
        return chosenDetection.data();
    // The shared instance is used only when its hook is set. A null result is allowed, and the
    // constructor then takes the network as online.
    return YavClientHooks::instance().networkDetection ? CNetworkDetection::instance() : nullptr;
}

// The order of the steps matters. The test data comes before initData, which copies from it;
// initUI comes before the tabs, which need its widgets; and connectEverybodyRows comes before
// onConnectSocketServer, so that the answers find their slots connected.
CDovivavMainWindow::CDovivavMainWindow(QWidget* parent)
    : CDovivavBaseWindow(parent)
{
    setObjectName(QStringLiteral("CDovivavMainWindow"));
    CYqYavCore* core = CYqYavCore::instance();
    core->classroomWindow = this;
    core->groupStudentCapacity = 6;
    setFocusPolicy(Qt::StrongFocus);

    const bool testMode = core->loginInfo.useConfigLoginForTest;
    if (testMode)
        writeTestLessonFixture();
    qInfo() << "classroom window: lesson" << core->courseInfo.lessonId << "as" << core->loginInfo.selfInfo.role
            << (testMode ? "(test mode)" : "");

    // Both calls are virtual but made from a constructor, so they run this class's versions even
    // if a further class derives from it.
    initData();
    initUI();

    m_courseWareItemRadioGroup = new CCourseWareItemRadioGroup(m_backgroundWidget, this);
    // The tabs follow every move of the courseware (the seat strip, the video PK).
    m_courseWareItemRadioGroup->followPanel(m_coursewareWidget);
    connectCoursewareTabs();

    // One centre tip per window: the keeper's, which showCenterMessageTip uses too.
    m_centerMessageTip = CGlobalMessageTipManage::instance()->getCenterMessageTip(this, CMessageTip::Wrong);
    m_centerMessageTip->setAutoClose(false);
    m_centerMessageTip->setYOffset(15);
    YqMacBridget::userInfoSnapshot();
    m_centerMessageTip->hide();

    // This block only sets the timer up and does not start it. The precise type keeps each tick
    // near the full second, where Qt's default coarse type may be off by about 5 percent, or 50
    // ms.
    m_courseTimer.setInterval(1000);
    m_courseTimer.setSingleShot(false);
    m_courseTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_courseTimer, &QTimer::timeout, this, &CDovivavMainWindow::onCourseTimerTimeout);

    connectEverybodyRows();

    if (core->isSelfTeacher()) {
        connect(CObsPushControl::instance(), &CObsPushControl::sigObsPushResult, this, &CDovivavMainWindow::onObsPushResult);
        connect(CObsPushControl::instance(), &CObsPushControl::sigObsRunNotice, this,
                [this](ObsRunNotice notice) { onObsRunNotice(notice); });
        // In an AI lesson the teacher gets no capture object, so the relay below is connected for
        // that teacher as well. Only one of the two may pass the screenshots on, or the room would
        // get them twice.
        if (!core->isAiLesson() && !m_wonderfulMoment)
            m_wonderfulMoment = new CWonderfulMoment(this);
    }
    // The answer screenshots this client's tools upload reach the room whoever took them; the
    // key-moment capture relays them where it exists.
    if (!m_wonderfulMoment)
        connect(CAliOSSUploadManager::instance(), &CAliOSSUploadManager::sigUploadFinished, this,
                [](OSSUploadInfo uploadInfo) { CWonderfulMoment::relayAnswerScreenshot(uploadInfo); });
    if (isTeacherOrTutor(core) && !m_prohibitChatData)
        m_prohibitChatData = new CProhibitChatData();
    // Every role's pages hand their no-callback whiteboard data to the emitter while the switch is on.
    startWhiteboardForwarding("classroom window:");
    // The direct connection runs onLectureResult inside the emit, in the emitting thread and
    // before the request object goes on.
    if (core->isSelfTutor() && CYqNetworkRequest::instance())
        connect(CYqNetworkRequest::instance(), &CYqNetworkRequest::sigLectureResult, this,
                &CDovivavMainWindow::onLectureResult, Qt::DirectConnection);

    CNetworkDetection* detection = networkDetection();
    // Without a detection object the window counts as online and goes on to connect.
    m_networkOnline = !detection || detection->getCurNetworkStatus();
    if (m_networkOnline) {
        m_socketState = 1;
        // Test mode shows no entering overlay and opens no room socket here; test() takes over
        // further down.
        if (!testMode) {
            showCoveredMsgWidget(CCoveredMsgWidget::EnteringClassroom, QString());
            onConnectSocketServer();
        }
    } else {
        if (m_lastmileDelayWidget)
            m_lastmileDelayWidget->setNetworkOnline(false);
        // No connection is tried while offline. This overlay is kind 6 and so not final, which
        // lets a later state replace it once onNetworkStatusChanged hears that the network is
        // back.
        showCoveredMsgWidget(CCoveredMsgWidget::NoNetwork, QString());
    }

    if (!core->isSelfStudent()) {
        qRegisterMetaType<QuestionCategory>("QuestionCategory");
        // Registered under the bare name, without the namespace, because Qt finds an argument type
        // by the exact spelling it is asked for. These registrations come before the connections
        // that carry the types.
        qRegisterMetaType<YqGlobal::AnswerState>("AnswerState");
        qRegisterMetaType<ExamSettingInfo*>("ExamSettingInfo*");
        connectTeacherAndTutorRows();
    }
    qRegisterMetaType<CompeteStatus>("CompeteStatus");
    qRegisterMetaType<CompetitiveAnswerInfo*>("CompetitiveAnswerInfo*");
    // The work-order connection below is queued, so Qt copies this argument into an event and
    // needs its type registered to do so.
    qRegisterMetaType<WorkOrderChatInfo>("WorkOrderChatInfo");
    Uifeatures* hub = Uifeatures::instance();
    connect(hub, &Uifeatures::sigShowCompetitiveAnswer, this, &CDovivavMainWindow::showCompetitiveAnswer);
    connect(hub, &Uifeatures::sigSetWorkOrderChatVisible, this, &CDovivavMainWindow::onSetWorkOrderChatVisible,
            Qt::QueuedConnection);

    track(QStringLiteral("lstart"));
    // The backend client may be null, so each use of it in this constructor is guarded and the
    // window still opens without it.
    CYqNetworkRequest* request = CYqNetworkRequest::instance();
    if (request) {
        request->getWorkOrderEnvRequire();
        request->getTicketDetail();
    }
    if (core->isSelfStudent()) {
        if (request)
            request->queryAllIndexQuestion();
        qRegisterMetaType<PanelType>("PanelType");
        connectStudentRows();
    }
    track(QStringLiteral("screnres"));
    // Runs after the hub's rows and the role's own rows are connected, so whatever it sets off
    // through them reaches this window.
    if (testMode)
        test();

    connectClosingRows();
    connectSleepAndWake();
}

CDovivavMainWindow::~CDovivavMainWindow()
{
    // Frames arrive through their own route, not through a plain connection to the engine, so that
    // route is cut separately and first.
    m_frameRoute.disconnect();
    // The members are destroyed right after this body, while QObject drops its connections only in
    // its own destructor, later. A signal arriving in between would run a slot on members that are
    // already gone.
    OwnSignals::disconnectAll(this, QMainWindow::staticMetaObject);
    // Created without a parent, so no object tree deletes it.
    delete m_prohibitChatData;
    m_prohibitChatData = nullptr;
}

// Puts the user's own record in the course's teacher or tutor entry; for a student nothing
// changes. In test mode it overwrites part of the fixture: with a teacher logged in, the teacher's
// user id goes from 123 to 1.
void CDovivavMainWindow::initData()
{
    CYqYavCore* core = CYqYavCore::instance();
    if (core->isSelfTeacher())
        core->courseInfo.teacherInfo = core->loginInfo.selfInfo;
    else if (core->isSelfTutor())
        core->courseInfo.tutorInfo = core->loginInfo.selfInfo;
}

void CDovivavMainWindow::writeTestLessonFixture()
{
    CYqYavCore* core = CYqYavCore::instance();
    CourseInfo& course = core->courseInfo;
    course.classId = 11171;
    course.lessonId = 63054;
    course.prodId = QStringLiteral("20200704101449795271");
    core->loginInfo.selfInfo.userId = QStringLiteral("1");
    // May be empty when the local settings hold no valid token; the rest of the fixture is written
    // all the same.
    core->loginInfo.accessToken = configuredTestToken();
    core->loginInfo.selfInfo.name = QStringLiteral("Yavel老师7433");
    // The role comes from the login and is not fixed here, so the same test lesson can be opened
    // in different roles.
    core->loginInfo.selfInfo.role = core->loginInfo.role;
    course.progress = QStringLiteral("IN_LESSON");
    course.realmStage = QStringLiteral("LESSON_STARTED");
    course.teacherInfo.userId = QStringLiteral("123");
    course.teacherInfo.name = QStringLiteral("Yavel老师");
    course.tutorInfo.userId = QStringLiteral("456");
    course.tutorInfo.name = QStringLiteral("Yavel班主任");
    course.onlineStudentCount = 10;
    course.courseMark = 2;
}

void CDovivavMainWindow::connectCoursewareTabs()
{
    // Both ends must exist. If one is missing, none of the connections is made and the tabs do not
    // drive the palette.
    if (!m_courseWareItemRadioGroup || !m_paletteWidget)
        return;
    connect(m_paletteWidget, &CPaletteWidget::YqlCourseTypeChanged, m_courseWareItemRadioGroup,
            &CCourseWareItemRadioGroup::onCourseTypeChanged);
    connect(m_paletteWidget, &CPaletteWidget::sigCoursewareInfoChanged, m_courseWareItemRadioGroup,
            &CCourseWareItemRadioGroup::onCoursewareInfoChanged);
    connect(m_courseWareItemRadioGroup, &CCourseWareItemRadioGroup::sigSetCoursewareStatus, this,
            [this](int type, int id, QVariant value) {
                // Tested again on each signal, since the check at set-up says nothing about the
                // moment a tab is clicked.
                if (!m_paletteWidget)
                    return;
                // The type decides how the value is read: types 0 and 1 take it as text, type 4 as
                // a number, and others are ignored. Type 4 with id 17 and value "3" calls
                // OnYqlChange(17, 3).
                if (type == 0 || type == 1)
                    m_paletteWidget->OnCourseWareChange(id, value.toString());
                else if (type == 4)
                    m_paletteWidget->OnYqlChange(id, value.toInt());
            });
}

void CDovivavMainWindow::reportEngineEvent(const QString& event, const QMap<QString, QString>& params)
{
    track(event, params);
}

// Rows 1 to 21.
void CDovivavMainWindow::connectEverybodyRows()
{
    if (CYqNetworkRequest* request = CYqNetworkRequest::instance())
        connectRequestRows(request);
    else
        qWarning() << "classroom window: no backend client; its requests and answers are left out";
    if (CNetworkDetection* detection = networkDetection())
        connect(detection, &CNetworkDetection::sigNetworkStatusChanged, this, &CDovivavMainWindow::onNetworkStatusChanged);
    // The unique flag makes a repeated connect fail instead of adding a second one, which would
    // handle every answer twice. Qt supports it for member functions but not for lambdas.
    connect(CSocketControl::instance(), &CSocketControl::sigSignalResponse, this, &CDovivavMainWindow::onSignalResponse,
            Qt::UniqueConnection);
    connectEngineRows();
}

// Rows 1, 2 and 4 to 7.
void CDovivavMainWindow::connectRequestRows(CYqNetworkRequest* request)
{
    // The request's slots are not public: connected by name.
    connect(this, SIGNAL(sigRequestIsRecordNormal()), request, SLOT(onRequestIsRecordNormal()));
    // With connections by name, a misspelt signal or slot still compiles and shows up only as a
    // warning at run time, so check the log after renaming either side.
    connect(this, SIGNAL(sigRequestIsAiNormal()), request, SLOT(onRequestIsAiNormal()));
    // Copies the ticket's three fields into the chat's record and calls the slot itself, without
    // the queued step that the hub's signal goes through.
    connect(request, &CYqNetworkRequest::sigShowWorkChat, this, [this](const GetTicketInfo& ticket) {
        WorkOrderChatInfo info;
        info.ticketId = ticket.ticketId;
        info.groupId = ticket.groupId;
        info.state = ticket.state;
        onSetWorkOrderChatVisible(true, info);
    });
    connect(request, &CYqNetworkRequest::sigCourseRequestFinished, this, [this] {
        // The window handles the finished request only in socket state 2, but the event below is
        // recorded in any state.
        if (m_socketState == 2)
            onCourseRequestFinished();
        CYqYavCore* core = CYqYavCore::instance();
        // The big lesson is tested first, then the small one: they give "0" and "2", and whatever
        // is neither gives "3".
        const QString type = core->isBigLesson() ? QStringLiteral("0")
                             : core->isSmallLesson() ? QStringLiteral("2")
                                                     : QStringLiteral("3");
        track(QStringLiteral("lcsfi"),
              {{QStringLiteral("type"), type},
               {QStringLiteral("courseProcess"), core->courseInfo.progress},
               {QStringLiteral("DocCnt"), QString::number(core->coursewareState.documentCoursewares.size())}});
    });
    // Each failure records two events, and only the second carries the code: 5 is sent as
    // "json_int|5". The window itself is not touched.
    connect(request, &CYqNetworkRequest::sigCourseRequestError, this, [](int code) {
        track(QStringLiteral("faillcsf"));
        track(QStringLiteral("class_joinFail"),
              {{QStringLiteral("code"), QStringLiteral("json_int|") + QString::number(code)},
               {QStringLiteral("msg"), QString()}});
    });
    // The socket's sync call waits for this signal, so it goes out only after the request has
    // finished.
    connect(request, &CYqNetworkRequest::sigCourseRequestSyncYqlFinished, this,
            [] { CSocketControl::instance()->teacherSyncYql(); });
}

// Rows 9 to 21.
void CDovivavMainWindow::connectEngineRows()
{
    CYqAgoraControl* engine = CYqAgoraControl::instance();
    connect(engine, &CYqAgoraControl::sigCheckMainThreadRun, this, &CDovivavMainWindow::onAgoraCheckMainThreadRun);
    // Only each user's newest frame is shown: after a stall the seats show the present.
    m_frameRoute.connect(this, [this](quint32 uid, const QImage& image) { onAgoraImageRender(uid, image); });
    connect(engine, &CYqAgoraControl::sigAudioVolumeIndication, this, &CDovivavMainWindow::onAudioVolumeIndication);
    connect(engine, &CYqAgoraControl::sigAgoraStateChanged, this, &CDovivavMainWindow::onAgoraStateChanged);
    connect(engine, &CYqAgoraControl::sigAgoraTrackStatic, this, &CDovivavMainWindow::onAgoraTrackStatic);
    connect(engine, &CYqAgoraControl::sigNetworkState, this, &CDovivavMainWindow::onAgoraNetworkState);
    connect(engine, &CYqAgoraControl::sigAgoraNetworkTypeChanged, this, &CDovivavMainWindow::onAgoraNetworkTypeChanged);
    // The lambda does not use the window. Passing this as the context ends the connection when the
    // window is destroyed, so the next window does not add to it and double the events.
    connect(engine, &CYqAgoraControl::sigAgoraEventNotify, this,
            [](int uid, int kind) { YqTrackAgent::instance()->onAgoraEventNotify(uid, kind); });
    // May run in the thread that noticed the crash; the tracker's recording is thread-safe. The
    // report goes ahead of the queue's wait without stopping the sender or waiting for its post:
    // the run goes on and its own events are sent too.
    connect(CYqYavCore::instance(), &CYqYavCore::sigCrashNotify, this,
            [] {
                // This connection must be in place before notifyCrashOfLastRun is called below, or
                // its signal would find no listener. The lambda uses no window member, which
                // matters because it may run in another thread. The time is given in seconds, not
                // milliseconds.
                TrackEvent event;
                event.eid = QStringLiteral("appCrash");
                event.eventLargeType = kRoleCode;
                YqTrackAgent::instance()->onEventImm(
                    event, {{QStringLiteral("crashTime"),
                             QStringLiteral("json_int|") + QString::number(QDateTime::currentSecsSinceEpoch())},
                            {QStringLiteral("cause"), QStringLiteral("default")},
                            {QStringLiteral("type"), QStringLiteral("0")}});
            },
            Qt::DirectConnection);
    // A crash of the last run is reported by the first window that listens.
    CYqCrashReports::notifyCrashOfLastRun();
    connect(engine, &CYqAgoraControl::sigAgoraStreamEvent, this, [this](const QString& event, const QString& uid) {
        reportEngineEvent(event, {{QStringLiteral("uid"), uid}});
    });
    connect(engine, &CYqAgoraControl::sigAgoraSubscribeEvent, this,
            [this](const QString& event, const QString& fromUserId, const QString& fromUserRole) {
                reportEngineEvent(event, {{QStringLiteral("from_user_id"), fromUserId},
                                          {QStringLiteral("from_user_role"), fromUserRole}});
            });
    connect(engine, &CYqAgoraControl::sigAgoraLeaveChannel, this, &CDovivavMainWindow::onAgoraLeaveChannel);
    connect(engine, &CYqAgoraControl::sigAgoraJoinChannel, this, &CDovivavMainWindow::onAgoraJoinChannel);
}

// Rows 24 to 26.
void CDovivavMainWindow::connectTeacherAndTutorRows()
{
    // Called for everyone but students, after the constructor has registered the types these
    // signals carry.
    Uifeatures* hub = Uifeatures::instance();
    connect(hub, &Uifeatures::sigShowQuestionSetting, this, &CDovivavMainWindow::showQuestionSetting);
    connect(hub, &Uifeatures::sigShowAnswerResult, this, &CDovivavMainWindow::showAnswerResult);
    connect(hub, &Uifeatures::sigShowClassroomExamSetting, this, &CDovivavMainWindow::showClassroomExamSetting);
}

// Rows 29 to 31.
void CDovivavMainWindow::connectStudentRows()
{
    // Called for students only, right after the constructor has registered PanelType.
    Uifeatures* hub = Uifeatures::instance();
    connect(hub, &Uifeatures::sigShowPanelBar, this, &CDovivavMainWindow::showPanelBar);
    connect(hub, &Uifeatures::sigShowAnswerPanel, this, &CDovivavMainWindow::showAnswerPanel);
    connect(hub, &Uifeatures::sigShowPublishPanel, this, &CDovivavMainWindow::showPublishPanel);
}

// Rows 32 to 40.
void CDovivavMainWindow::connectClosingRows()
{
    CScreenShotManager* screenshots = CScreenShotManager::instance();
    // Called before the manager's signals are connected, so nothing it emits during this call
    // reaches the window.
    screenshots->onLessonEntered();
    connect(screenshots, &CScreenShotManager::sigScreenshotMin, this, &CDovivavMainWindow::onScreenshotMin);
    connect(screenshots, &CScreenShotManager::sigScreenshotMax, this, &CDovivavMainWindow::onScreenshotMax);
    // Queued, here and for the maximise signal, so the image tools are hidden or shown only after
    // the code that emitted the signal has returned to the event loop.
    connect(this, &CDovivavMainWindow::sigwindowMin, screenshots, &CScreenShotManager::onwindowMinToImageToolHide,
            Qt::QueuedConnection);
    connect(this, &CDovivavMainWindow::sigWindowMax, screenshots, &CScreenShotManager::onWindowMaxToImageToolShow,
            Qt::QueuedConnection);
    connect(CUploaderManager::instance(), &CUploaderManager::sigRecordNormalQuitClassroom, this,
            &CDovivavMainWindow::onBackToClassOut);
    CYqYavCore* core = CYqYavCore::instance();
    // Only a student's window listens for the feedback request, and only when there is a backend
    // client.
    if (core->isSelfStudent() && CYqNetworkRequest::instance())
        connect(CYqNetworkRequest::instance(), &CYqNetworkRequest::sigNeedSubmitFeedback, this,
                &CDovivavMainWindow::onNeedSubmitFeedback);
    connect(Uifeatures::instance(), &Uifeatures::sigCurMicDeviceIdChanged, this, &CDovivavMainWindow::onCurMicDeviceIdChanged);
    // Requests to step up or down are handled on the teacher's and the tutor's clients alone; a
    // student's window does not connect to them.
    if (isTeacherOrTutor(core)) {
        CTableMicController* seats = CTableMicController::instance();
        // Queued, and held as part of the press that asked.
        CRequestGuard::connectQueued(seats, &CTableMicController::sigUserStepUp, this, &CDovivavMainWindow::onUserStepUp);
        CRequestGuard::connectQueued(seats, &CTableMicController::sigUserStepDown, this, &CDovivavMainWindow::onUserStepDown);
    }
}

// Rows 41 and 42: the room socket leaves before the computer sleeps and comes back after it wakes.
void CDovivavMainWindow::connectSleepAndWake()
{
    // The window is the monitor's parent, so the monitor is deleted with it.
    auto* monitor = new SystemMonitorWaper(this);
    connect(monitor, &SystemMonitorWaper::sigSystemWillSleep, this, &CDovivavMainWindow::onSystemWillSleep,
            Qt::UniqueConnection);
    // Waking runs the same slot the constructor calls for the first connection, so
    // onConnectSocketServer has to cope with running several times in one window's life.
    connect(monitor, &SystemMonitorWaper::sigSystemWakeUp, this, &CDovivavMainWindow::onConnectSocketServer,
            Qt::UniqueConnection);
}

void CDovivavMainWindow::onSystemWillSleep()
{
    // Only the room socket is left here. The window stays open, so the slot for waking can connect
    // it again.
    CSocketControl::instance()->quit(8);
}
