#pragma once
// The live-lesson window: one per entered lesson, created by the application controller and
// deleted after the user leaves. It connects the room socket, follows the lesson from connect to
// quit, lays out the courseware, the right-hand panels and the video seats, and hands every result
// and event of the room socket to a fixed chain of handlers (onSignalResponse).
//
// Where the code lives:
//   CDovivavMainWindow.cpp             construction, members, wiring, test mode, destruction
//   CDovivavMainWindow_dispatch.cpp    the event chain, the generic error and the after-class rank
//   CDovivavMainWindow_layout.cpp      layout, window events, panel switching, theme, stacking
//   CDovivavMainWindow_panels.cpp      tool windows, blackboard, overlays, centre tip, chat extras,
//                                      group-room prompts
//   CDovivavMainWindow_road.cpp        lesson flow: connecting, init-connect, phases, the lesson clock, leaving
//   CDovivavMainWindow_roadevents.cpp  connection, initialisation, update and lesson events
//   CDovivavMainWindow_rooms.cpp       group-room, self-study-room and team-allocation events
//   CDovivavMainWindow_media.cpp       media engine, seats, lecturer presence, stage events, live push
//   CDovivavMainWindow_students.cpp    student, chat-ban and answer events; praise; key moments; title bar
//   CDovivavMainWindow_activities.cpp  PK, exam, activity and AI events; the self-test
// A handler takes (code, text, status, payload) and returns true when the code is its family's; it
// borrows the payload, which onSignalResponse owns and frees, or releases it to a manager that keeps
// it. GUI thread only.
#include "CDovivavBaseWindow.h"
#include "CToolControlWidget.h"
#include "PingResultData.h"
#include "Request.h"
#include "Response.h"
#include "SignalEventType.h"
#include "SocketPayload.h"
#include "Uifeatures.h"
#include "YavClientGlobal.h"
#include "YqGlobal.h"
#include "YqUserInfo.h"

#include "CBriefCoveredMsgWidget.h"
#include "CCoveredMsgWidget.h"
#include "CSlideMsgWidget.h"
#include "ClassroomNewestFrames.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QHash>
#include <QSet>
#include <QImage>
#include <QList>
#include <QMap>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>

class CAnimationButton;
class CCameraDisplayWidget;
class CChatEmotionPanel;
class CChatWidget;
class CClassSortListWidget;
class CClientUpdate;
class CCourseWareItemRadioGroup;
class CCoursewareWidget;
class CDragDropWidget;
class CFormAgreeSwitchToTutor;
class CFormSwitchToTutor;
class CHandsupToolWidget;
class CLastmileDelayWidget;
class CMainProcessTest;
class CNetworkDetection;
class CYqNetworkRequest;
class CMessageTip;
class CPaletteWidget;
class CPostureRemindWidget;
class CPostureWidget;
class CPrepareClassArrowWidget;
class CProhibitChatData;
class CPUUsageLabel;
class CRealTimeVoiceWidget;
class CSpecifyStyleButton;
class CStudentGroupRoomWidget;
class CStudentListWidget;
class CStudentToolsWidget;
class CSystemTeamClassWidget;
class CTeacherLeaveTipsWidget;
class CTeamClassWidget;
class CTutorInLessonToolPanel;
class CWonderfulMoment;
class CYqMessageBox;
class CYqYavAiBackupPlayer;
class FormHelpCenter;
class FormWorkOrderChat;
class QLabel;
class QPushButton;

class ExamSettingInfo;
struct AnswerRankInfo;
struct CurrentQuestionInfo;
struct BlankAnswerInfo;
struct CompetitiveAnswerInfo;
struct PKUserExtraInfo;
struct PraiseInfo;
struct RandomSelectionInfo;
struct RankInfo;
struct TutorSwitchInfos;
struct UserAnswerInfo;
struct UserOnWallPos;
struct TableWallInfo;
struct MediaControlInfo;
struct GroupAllocateStatusInfo;
struct LiveMediaInfo;
using UserVedioInfo = LiveMediaInfo;
enum class ObsRunNotice; // CObsServerWorker.h

class CDovivavMainWindow : public CDovivavBaseWindow
{
    Q_OBJECT
public:
    explicit CDovivavMainWindow(QWidget* parent = nullptr);
    ~CDovivavMainWindow() override;

    // Installs the factory through which the application controller creates this window, and
    // the classroom's services for the web panels; main() calls it once before the controller.
    static void installAsClassroomWindow();

    // The online detector the window follows: the one set here (tests), else the program's,
    // else none when the program runs without probes of outside hosts (then it counts as online).
    static void setNetworkDetection(CNetworkDetection* detection);
    static CNetworkDetection* networkDetection();

    // The chat-ban state; null for a student.
    CProhibitChatData* getProhibitChatData() const { return m_prohibitChatData; }

    // ---- the event chain (dispatch) ------------------------------------------------------------
public slots:
    void onSignalResponse(SignalEventType eventType, QString strValue = QString(), int nValue = 0, void* pData = nullptr);

public:
    // ---- base-window operations (layout) -------------------------------------------------------
    void screenAvailableGeometryChanged() override;
    void processWidgetLevel() override;
    QWidget* getRECNativeWidget() const override;

    // Rectangles the seat tiles ask for while dragged (layout).
    QRect getCameraMoveRect() const;
    QRect getTopCameraRect() const;
    QRect getWebViewRect() const;
    QRect getRightListRect() const;
    // The group-room panel the group-room manager reads (layout).
    CStudentGroupRoomWidget* getStudentGroupRoomWidget() const { return m_studentGroupRoomWidget; }

    // Right-hand panel switching and the switch bar (layout).
    void layoutSwitchBtWidget();
    void layoutChatAndStudentInfoWidget();
    void switchToSwitchBtWidgetType(QPushButton* button);
    void changeToClassSortUi();

    // ---- panels, overlays and chat in class (panels) --------------------------------------------
    void showQuestionSetting(bool visible, const QuestionCategory& category);
    void showAnswerResult(bool visible, const YqGlobal::AnswerState& state);
    void showClassroomExamSetting(bool visible, ExamSettingInfo* info);
    void showExamCorrecting(bool visible, BlankAnswerInfo* info);
    void showCorrectingPanel(bool visible, UserAnswerInfo* info);
    void showStudyTaskSetting(bool visible);
    void showMicroLectureSetting(bool visible);
    void showMusterRoster(bool visible);
    void showCompetitiveAnswer(bool visible, const CompeteStatus& status, CompetitiveAnswerInfo* info);
    void showRandomSelector(bool visible, SelectStatus status, RandomSelectionInfo* info);
    void showPanelBar(bool visible, const PanelType& type, const QString& text);
    void showAnswerPanel(bool visible, int questionIndex);
    void showPublishPanel(bool visible, int questionIndex);
    void showLittleBlackBoard(int seq, int page);
    void closeLittleBlackBoard(int seq, int page);
    void switchLittleBlackBoard(int seq, int page);
    void showCoveredMsgWidget(CCoveredMsgWidget::WidgetType kind, const QString& text);
    void showSlideMsgWidget(CSlideMsgWidget::WidgetType kind);
    // count: the coins, or a red packet's id (64-bit) for kind 8.
    void showBriefCoveredMsgWidget(CBriefCoveredMsgWidget::WidgetType kind, qint64 count, QString text, QString text2);
    void showCenterMessageTip(QString text);
    void showChatEmotionPanel(bool show);
    void updateOnChatStatus();
    void updateStudentListOnChatStatus();
    void showConnectTipPanel(bool show);
    void updateGroupRoomBtnStatus(bool entering);

    // ---- lesson flow (road) --------------------------------------------------------------------
    void stopClass(int reason);
    void requestInitConnect(bool reRequest);
    void processSocketInitConnect(bool reRequest);
    void lessonStateChange(bool flag);
    void showStudentLessonNotStartWidget(bool show);
    void quitClassroomMsg(const QString& text);
    void quitClassroom(bool quitApp, bool logout);
    void teacherReadyQuitClassroom();
    void processAiLessonQuitClassroom();
    void closeAiLesson();
    void clearBeforeSwitchUI();
    void refreshLessonWidget(bool inDrillRoom, bool entering);
    void closeAllOpenPanel();
    void clearHandsUpStatus();
    void adjustWidgetCoursewareWidget(bool pkLayout);
    void exitGroupRoomAndRestoreLesson();
    void showTeamClassWidget(const GroupAllocateStatusInfo& info);
    void showSystemTeamClassWidget(const GroupAllocateStatusInfo& info);

    // The road's waits, in milliseconds; tests shorten them.
    struct RoadWaits {
        int allocationDelayMs = 500;     // socket open to the group-allocation status
        int initTimeoutMs = 15000;       // init-connect
        int reRequestTimeoutMs = 5000;   // init-connect asked again in class
        int socketCloseTickMs = 1000;    // one tick of the wait for an earlier socket to close
        int socketCloseTicks = 10;
        int reconnectDelayMs = 1500;
        int aiTrackDelayMs = 1000;
        int afterClassRankMs = 120000;   // a small-lesson student's wait for the after-class rank
    };
    static RoadWaits& roadWaits();
    // The volume of the local record folder, read before a teacher prepares the class.
    struct RecordVolume {
        bool valid = false;
        qint64 bytesAvailable = 0;
        QString name;
    };
    using RecordVolumeProbe = std::function<RecordVolume(const QString& folder)>;
    // Replaces how the volume is read (tests); an empty probe restores QStorageInfo.
    static void setRecordVolumeProbe(RecordVolumeProbe probe);

    // ---- seats, lecturer presence, media (media) -----------------------------------------------
    void manageUserOnTabelAndWall(const QList<YqUserInfo>& users, bool keepMicOff, bool restoring);
    UserOnWallPos getUserOnWallPos(const QRect& rect);
    QRect calOnWallStudentCameraPos(UserOnWallPos pos, bool screenCoordinates);
    void updateStudentCameraPos(const QString& userId, const QString& kind, const UserOnWallPos& pos);
    void updateStudentCameraPos(YqUserInfo& user, const QString& kind, const UserOnWallPos& pos);
    void processUserStepUp(QString userId);
    void processUserStepDown(QString userId);
    void createRealTimeVoiceWidget();
    void closeAllRTVoice();
    void offTableUserWhenNetworkDisconnected();
    void manageUserVedioAndMicAtVideoPK(const QList<PKUserExtraInfo>& pkUsers, const QStringList& previousIds, bool starting);
    void subscribeHolder();
    void userConnect(YqUserInfo& user);
    void switchLiveLecturerConnect(YqUserInfo& user);
    void resetHolderInfo();
    void processTeacherOnline(bool online);
    void processTutorOnline(bool online);
    void showTeacherLeaveWidget(bool create);
    void showTeacherEnterWidget();
    void processSwitchToTutor(TutorSwitchInfos* infos);
    void teacherSwitchedToAllTutor();
    void addUserGroup(const QList<YqUserInfo>& users);
    CCameraDisplayWidget* getCameraDisplayWidget(const QString& userId) const;
    void deviceOnlineStateChanged(bool online);
    void startYqPush();
    void startAiRecord();
    void stopAiRecord();
    void obsRecordErrorWarn(const QString& text);

    // ---- praise, answers, title bar (students) -------------------------------------------------
    void processUserPraise(PraiseInfo* info);
    void updatePraiseUserList(const QList<YqUserInfo>& users);
    void showOnlineHelpSubmitTip(const QString& text);
    // A new group capacity for the core (when positive), the open team window and the roster.
    void updateGroupStudentCapacity(int capacity);
    // A student's answers and answer panels restored from the question running on entry.
    void handleStudentCurrentQuestion(CurrentQuestionInfo* info);
    // The students' seats on the table and the wall, in seat order (the key-moment pictures).
    const QList<CCameraDisplayWidget*>& studentSeats() const { return m_studentCameraWidgets; }
    // A placement that creates many seats goes on in slices between event-loop passes; true
    // until its last slice has run (a newer placement replaces it).
    bool placementPending() const { return m_placement != nullptr; }
    // Frames of the engine replaced by a newer one of the same user before they were shown.
    quint64 staleFramesDropped() const { return m_frameRoute.dropped(); }
    // Where the students' courseware notes of that day are saved (on the desktop).
    static QString coursewareNoteFolder(const QDateTime& when);

    // ---- PK, exam, AI lesson, self-test (activities) -------------------------------------------
    void processGroupAnswerRankShow(const AnswerRankInfo& info);
    void processAnswerRankShow(const AnswerRankInfo& info);
    void processRankShow(const RankInfo& info, int sortType);
    void refreshToolPanelAtPK();
    void startPlayBackupAiLesson(QString url, qint64 positionMs);
    void parseAiVideoInfo(const QList<UserVedioInfo>* videos, QList<YqUserInfo>& students, YqUserInfo& teacher);
    void test();
    // The self-test's step (test mode): the driver is made on first use and kept.
    void runSelfTestStep(int step);

signals:
    void sigReLogin();
    void sigMainWindowPosChange(int mainGlobalPosX, int mainGlobalPosY);
    void sigRequestIsRecordNormal();
    void sigRequestIsAiNormal();
    void sigImageToolHide();
    void sigwindowMin();
    void sigWindowMax();
    void sigTokenExpired();
    void sigHideBeautyPanel();
    void sigUpSingInWidget();
    void sigDrillRoomSeatInfoChanged(QString strRoomRealm);

public slots:
    // ---- layout --------------------------------------------------------------------------------
    void onDragBegin();
    void onDragEnd();
    void onUserTimer();
    void onBtSwitchToStudentInfoClicked();
    void onBtSwitchToChatClicked();
    void onBtSwitchToClassSortClicked();
    void onBtSwitchToGroupRoomClicked();
    void onOnChat(QString userId, QString tutorId, bool onChat);
    void onReceivedChatMessage();
    void onReceivedProhibitChatAckMessage(bool wholeRoom, QString uid, bool onChat);
    void onOpenGroupRoom(QStringList uidList);
    void onApplyRoomConfirmed(bool confirmed);

    // ---- lesson flow (road) --------------------------------------------------------------------
    void onBtPrepareClassClicked();
    void onPrepareClass();
    void onBtEndClassClicked();
    void onBackToClassOut();
    void onCourseTimerTimeout();
    void onObtainMastery();
    void onShowStartLessonWidget();
    void onStartLessonClicked();
    void onRefreshClass(bool autoConnect = true);
    void onEndYQLQuestion();
    void onCourseRequestFinished();
    void onDetermineEndLesson();
    void onYqlEmptyNotify();
    void onSocketConnectTimeout();
    void onLogoutApp();
    void onConnectSocketServer();
    void onEnterClassRoom();
    void onSocketRequestTimeout();

    // ---- seats, lecturer presence, media, live push (media) ------------------------------------
    void onMoveToStudentCameraListEnd(QString userId);
    void onLayoutTopStudentCamera();
    void onUserStepUp(YavClientGlobal::StepUpType type, QString userId, int groupSeq, QRect rect);
    void onUserStepDown(QString uid);
    void onBtMuteAllMicClicked();
    void onBtStepDownAllClicked();
    void onOpenUserMic(QString uid);
    void onTableCameraMicStateChange();
    void forceStepdownUserOnWall();
    void onSwitchToTutorClicked();
    void onSwitchToTutor();
    void onLectureResult(bool prePdfEmpty, bool aftPdfEmpty);
    void onAgoraCheckMainThreadRun();
    void onAgoraImageRender(uint uid, QImage image);
    void onAudioVolumeIndication(uint userId, int volume, bool bSelf);
    void onAgoraStateChanged(int state, QString msg);
    void onAgoraTrackStatic(int state, QString msg);
    void onAgoraNetworkState(YqGlobal::NetworkState state);
    void onNetworkStatusChanged(bool isOnline);
    void onAgoraNetworkTypeChanged(bool isOnline);
    void onCurMicDeviceIdChanged();
    void onAgoraLeaveChannel();
    void onAgoraJoinChannel();
    void onObsPushResult(bool bRes);
    void onAllPingPushIpFinished(QList<PingResultData> pingResDataList);
    void onStartOrStopAiRecord(bool bStart);

    // ---- praise, title bar, update, help and work orders (students) ----------------------------
    void onUserPraise(QString userId, int groupSeq, QString moveType, QPoint pos, QString type = QStringLiteral("THUMB_UP"));
    void onBtPraiseAllClicked();
    void onReceivedUserPraiseMessage(QString uid);
    void onUpdateUserPraise(bool bRecordWonderfulMoment = false);
    void onBtDeviceClicked();
    void onBtSettingClicked();
    void onBtHelpClicked();
    void onReceivedCheckUpdateMessage();
    void onSetWorkOrderChatVisible(bool visible, WorkOrderChatInfo info);
    void onScreenshotMin();
    void onScreenshotMax();
    void onCheckUpdateResult(bool bUpdate, bool bEnterClass);
    void onCheckUpdateResultForChatMess(bool bUpdate, bool bEnterClass);
    void onStartUpdate();
    void onCancelUpdate();
    void onUpdateFinished(bool bQuit);
    void onGrabCourseware();
    void onNeedSubmitFeedback(bool isNeed);
    void onSubmitQuestionInfoFinished(const YqYavCore::Request& request, const YqYavCore::Response& response);

    // ---- PK (activities) -----------------------------------------------------------------------
    void onPKPrepare(int pvpCount);

protected:
    // ---- base-window operations and window events (layout) -------------------------------------
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    // Whatever moves the window (its title bar, the window system), what floats over it follows.
    void moveEvent(QMoveEvent* event) override;
    void followWindowMove(const QPoint& shift);
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void initUI() override;
    void initData() override;
    void appThemeColorChanged() override;
    // Shows the right-hand panel of @p type (0 chat, 1 roster, 2 ranking, 3 group room) alone.
    void showRightPanel(int type, QPushButton* button, QWidget* panel);

protected slots:
    void onBtBackClicked() override;         // road
    void onConfirmQuitClassroom() override;  // students

private:
    // Steps of initUI and the window's own events (layout).
    void createTitleBar();
    void createAllStudentsToolWidget();
    void connectPaletteRows();
    void connectEverybodyInitUIRows();
    void showPermissionToast();
    void refreshWebPages();
    void placeTopLevel(QWidget* widget, const QPoint& global) const;
    void keepAboveCourseware(const QList<QWidget*>& panels);

    // The screen rectangles handed to the tool windows' managers, at the moment of the call (panels).
    QRect windowGlobalRect() const;
    QRect coursewareGlobalRect() const;
    QRect answerColumnRect() const;
    QRect panelBarRect() const;
    QRect connectTipRect() const;

    // Construction steps (CDovivavMainWindow.cpp).
    void writeTestLessonFixture();
    void connectCoursewareTabs();
    void connectEverybodyRows();
    void connectRequestRows(CYqNetworkRequest* request);
    void connectEngineRows();
    void connectTeacherAndTutorRows();
    void connectStudentRows();
    void connectClosingRows();
    void connectSleepAndWake();
    void onSystemWillSleep();
    void reportEngineEvent(const QString& event, const QMap<QString, QString>& params);

    // The chain, in its order; dispatch owns what is not in a later file.
    bool handleErrorResponse(SignalEventType type, const QString& text, int status, SocketPayload& payload);
    bool handleConnectResponse(SignalEventType type, const QString& text, int status, SocketPayload& payload);     // road
    bool handleInitResponse(SignalEventType type, const QString& text, int status, SocketPayload& payload);        // road
    bool handleUpdateResponse(SignalEventType type, const QString& text, int status, SocketPayload& payload);      // road
    bool handleLessonResponse(SignalEventType type, const QString& text, int status, SocketPayload& payload);      // road
    bool handlOnTableResponse(SignalEventType type, const QString& text, int status, SocketPayload& payload);      // media
    bool handlDeviceResponse(SignalEventType type, const QString& text, int status, SocketPayload& payload);       // media
    bool handlInteractiveResponse(SignalEventType type, const QString& text, int status, SocketPayload& payload);  // media
    bool handleAnswerResponse(SignalEventType type, const QString& text, int status, SocketPayload& payload);      // students
    bool handleStudentResponse(SignalEventType type, const QString& text, int status, SocketPayload& payload);     // students
    bool handlMediaResponse(SignalEventType type, const QString& text, int status, SocketPayload& payload);        // media
    bool handlTimerResponse(SignalEventType type, const QString& text, int status, SocketPayload& payload);        // activities
    bool handleRandomSelectionResponse(SignalEventType type, const QString& text, int status, SocketPayload& payload);   // activities
    bool handleCompetitiveAnswerResponse(SignalEventType type, const QString& text, int status, SocketPayload& payload); // activities
    bool handleAiLessonResponse(SignalEventType type, const QString& text, int status, SocketPayload& payload);    // activities
    bool handleClassroomExamResponse(SignalEventType type, const QString& text, int status, SocketPayload& payload);     // activities
    bool handleSpuResponse(SignalEventType type, const QString& text, int status, SocketPayload& payload);         // activities
    bool handleLittleBlackBoardResponse(SignalEventType type, const QString& text, int status, SocketPayload& payload);  // activities
    bool handleBlankCorrectResponse(SignalEventType type, const QString& text, int status, SocketPayload& payload);      // activities
    bool handleQuestionRankResponse(SignalEventType type, const QString& text, int status, SocketPayload& payload);      // activities: 212, 213
    bool handleProhibitChatResponse(SignalEventType type, const QString& text, int status, SocketPayload& payload);      // students
    bool handleAiPlayerResponse(SignalEventType type, const QString& text, int status, SocketPayload& payload);    // activities
    bool handleGroupRoomResponse(SignalEventType type, const QString& text, int status, SocketPayload& payload);   // road
    bool handleSelfStudyRoomResponse(SignalEventType type, const QString& text, int status, SocketPayload& payload);     // road
    bool handleVirtualCommodityResponse(SignalEventType type, const QString& text, int status, SocketPayload& payload);  // activities
    bool handleVideoPKResponse(SignalEventType type, const QString& text, int status, SocketPayload& payload);     // activities
    bool handleGroupAllocateResponse(SignalEventType type, const QString& text, int status, SocketPayload& payload);     // road
    bool handlePKRankResponse(SignalEventType type, const QString& text, int status, SocketPayload& payload);

    // Media side (media): the courseware area in window coordinates (empty without courseware),
    // the wall in screen coordinates, seats and their places, the stage and voice events.
    QRect coursewareArea() const;
    QRect wallArea() const;
    UserOnWallPos wallPosOf(const QPoint& topLeft, const QSize& size) const;
    CCameraDisplayWidget* createStudentSeat(const YqUserInfo& user, bool restoring);
    // What a placement carries from one slice to the next.
    struct StagePlacement {
        QList<YqUserInfo> users;
        int next = 0;
        bool keepMicOff = false;
        bool restoring = false;
        bool commands = false;
        bool studyRoomRunning = false;
        QList<QString> micOff;
        // Seats that go to the end of the list (back on the table, or new) in the order of
        // `users`; the list is put in that order once, at the end.
        QList<CCameraDisplayWidget*> toEnd;
        QSet<CCameraDisplayWidget*> goingToEnd;
        // The ids of `users`: each has a seat once the placement is done.
        QSet<QString> listed;
    };
    // A change of the seats that waits for a placement going on.
    struct WaitingChange {
        std::function<void()> run;
        // A step-down or move: a newer staged list has it already, and drops it.
        bool stageChange = false;
    };
    // Places `users` as manageUserOnTabelAndWall does, keeping the changes still waiting.
    void startPlacement(const QList<YqUserInfo>& users, bool keepMicOff, bool restoring);
    // Runs `change` on the whole staged list: at once, or after a placement still going on.
    void afterPlacement(std::function<void()> change, bool stageChange);
    // The changes that waited, in their order, until one of them starts a placement again.
    void runWaitingChanges();
    // True when the user has a seat or gets one from the placement going on.
    bool seatedOrBeingSeated(const QString& userId) const;
    void placeStageEntry(StagePlacement& placement, const YqUserInfo& entry);
    void continuePlacement(int atLeast);
    void finishPlacement(StagePlacement& placement);
    void placeWallSeat(CCameraDisplayWidget* seat, const YqUserInfo& entry);
    void placeTeacherTip(QWidget* tip);
    void removeStageSeats(const TableWallInfo& change, bool ownRequest);
    void moveStageSeats(const TableWallInfo& moves, const QString& kind);
    // The holder's presses on every seat, run once a placement going on has placed everybody.
    void muteTableSeats(bool checked);
    void stepDownTableSeats();
    void praiseTableSeats();
    void stepDownForPk();
    // The mute-all button's check and glyph: checked when all table microphones are off.
    void showMuteAllState(bool allOff);
    void openRealTimeVoice(QList<YqSimpleUserInfo> users);
    void closeRealTimeVoice(const QList<YqSimpleUserInfo>& users);
    void applyMediaControl(const MediaControlInfo& control);
    void showPushFailureBox(const QString& text);
    // A fault of the running push or recording, or its end (teacher).
    void onObsRunNotice(ObsRunNotice notice);
    // The tip that stays while the push or the recording is down.
    void showRecordState();

    // ---- data members, in declaration order ----------------------------------------------------
    bool m_isDraggingWindow = false;
    bool m_networkOnline = true;
    int m_rightPanelType = 1;
    bool m_refreshLobbyOnQuit = false;
    bool m_signInPromptShown = false;
    bool m_isQuitting = false;
    int m_socketState = 0;
    int m_agoraNetworkState = 3;
    int m_lessonSeconds = 0;
    int m_unreadChatCount = -1;
    int m_connectTicks = 0;
    QPoint m_dragPosition;
    CPUUsageLabel* m_cpuUsageLabel = nullptr;
    CLastmileDelayWidget* m_lastmileDelayWidget = nullptr;
    QPushButton* m_btDevice = nullptr;
    CSpecifyStyleButton* m_btHelp = nullptr;
    QPushButton* m_btSetting = nullptr;
    QLabel* m_lessonNameLabel = nullptr;
    QWidget* m_lessonTimeWidget = nullptr;
    QLabel* m_lessonTimeDot = nullptr;
    QLabel* m_lessonTimeLabel = nullptr;
    QPushButton* m_btPrepareClass = nullptr;
    QPushButton* m_btEndClass = nullptr;
    QPushButton* m_btSwitchToTutor = nullptr;
    QWidget* m_allStudentsToolWidget = nullptr;
    QPushButton* m_btMuteAllMic = nullptr;
    CCoursewareWidget* m_coursewareWidget = nullptr;
    CDragDropWidget* m_dragDropWidget = nullptr;
    CStudentListWidget* m_studentListWidget = nullptr;
    CClassSortListWidget* m_classSortListWidget = nullptr;
    CStudentGroupRoomWidget* m_studentGroupRoomWidget = nullptr;
    CHandsupToolWidget* m_handsupToolWidget = nullptr;
    QPointer<CFormAgreeSwitchToTutor> m_formAgreeSwitchToTutor;
    QPointer<CFormSwitchToTutor> m_formSwitchToTutor;
    CCameraDisplayWidget* m_teacherCameraWidget = nullptr;
    // The keeper's centre tip of this window (CGlobalMessageTipManage): one per window.
    QPointer<CMessageTip> m_centerMessageTip;
    CChatWidget* m_chatWidget = nullptr;
    CPrepareClassArrowWidget* m_prepareClassArrowWidget = nullptr;
    CAnimationButton* m_startLessonButton = nullptr;
    QWidget* m_switchBtWidget = nullptr;
    QPushButton* m_btSwitchToStudentInfo = nullptr;
    QPushButton* m_btSwitchToChat = nullptr;
    QPushButton* m_btSwitchToClassSort = nullptr;
    QPushButton* m_btSwitchToGroupRoom = nullptr;
    QLabel* m_unreadChatCountLabel = nullptr;
    QLabel* m_switchBtIndicator = nullptr;
    QTimer m_courseTimer;
    QList<CCameraDisplayWidget*> m_studentCameraWidgets;
    // The engine's frames reach onAgoraImageRender through it, newest per user.
    ClassroomNewestFrames::Route m_frameRoute;
    std::unique_ptr<StagePlacement> m_placement;
    int m_placementRun = 0;
    // Changes of the seats that the room asked for during a placement, in their order; each acts
    // on the seats once the placement before it has placed everybody.
    QList<WaitingChange> m_afterPlacement;
    bool m_runningWaitingChanges = false;
    // The same seats by user id; kept with the list where placement adds and removes seats.
    QHash<QString, CCameraDisplayWidget*> m_studentSeatById;
    QList<CCameraDisplayWidget*> m_aiVideoCameraWidgets;
    CToolControlWidget<CCoveredMsgWidget>* m_coveredMsgWidget = nullptr;
    CToolControlWidget<CSlideMsgWidget>* m_slideMsgWidget = nullptr;
    CStudentToolsWidget* m_studentToolsWidget = nullptr;
    CToolControlWidget<CTeacherLeaveTipsWidget>* m_teacherLeaveWidget = nullptr;
    QWidget* m_studentLessonNotStartWidget = nullptr;
    CRealTimeVoiceWidget* m_realTimeVoiceWidget = nullptr;
    CPostureRemindWidget* m_postureRemindWidget = nullptr;
    CPostureWidget* m_postureWidget = nullptr;
    QList<YqUserInfo> m_praiseUserList;
    FormWorkOrderChat* m_formWorkOrderChat = nullptr;
    int m_workOrderChatOffset = 0;
    QTimer* m_socketRequestTimer = nullptr;
    QTimer* m_socketConnectTimer = nullptr;
    CMainProcessTest* m_mainProcessTest = nullptr;
    CPaletteWidget* m_paletteWidget = nullptr;
    CTutorInLessonToolPanel* m_tutorInLessonToolPanel = nullptr;
    CCourseWareItemRadioGroup* m_courseWareItemRadioGroup = nullptr;
    QPointer<CBriefCoveredMsgWidget> m_briefCoveredMsgWidget; // the red packets' one overlay
    CBriefCoveredMsgWidget* m_groupAnswerRankWidget = nullptr;
    CWonderfulMoment* m_wonderfulMoment = nullptr;
    CClientUpdate* m_clientUpdate = nullptr;
    FormHelpCenter* m_formHelpCenter = nullptr;
    CChatEmotionPanel* m_chatEmotionPanel = nullptr;
    QString m_updateMessage;
    QPointer<CYqMessageBox> m_updateMsgBox;
    QPointer<CYqMessageBox> m_messageBox;
    CProhibitChatData* m_prohibitChatData = nullptr;
    QPointer<CTeamClassWidget> m_teamClassWidget;
    QPointer<CSystemTeamClassWidget> m_systemTeamClassWidget;
    CYqYavAiBackupPlayer* m_aiBackupPlayer = nullptr;
    // The tile that plays a student's AI video (activities).
    CCameraDisplayWidget* aiVideoTileFor(YqUserInfo& record, bool& created);

    // ---- media (live push warnings: one at a time) ---------------------------------------------
    CMessageTip* m_pushWarnTip = nullptr;
    QPointer<CYqMessageBox> m_pushWarnBox;
    // The box of the last push or record failure warning (obsRecordErrorWarn), while it is open.
    QPointer<CYqMessageBox> m_pushErrorBox;
    // What stays shown of the push and of the recording while they are down (empty: nothing).
    CMessageTip* m_recordStateTip = nullptr;
    QString m_pushNotice;
    QString m_recordNotice;


    // ---- praise, title bar, update (students) --------------------------------------------------
    void dropClientUpdate();

    // ---- lesson road (road) --------------------------------------------------------------------
    // The leave-the-class boxes: one at a time, kept in m_messageBox.
    CYqMessageBox* showLeaveClassBox(const QString& text, const QString& button);
    QTimer* m_afterClassRankTimer = nullptr;  // a small-lesson student's stop when no rank comes
    QElapsedTimer m_lessonClock;              // runs from the second m_lessonClockBase was shown
    int m_lessonClockBase = 0;
    int m_lessonClockShown = -1;              // the value the clock last wrote into m_lessonSeconds

    friend class CDovivavMainWindowTest;
    friend class CMainProcessTest;
    friend class CDovivavMediaTest;
    friend class CDovivavMainWindowRoadTest;
    friend class CDovivavStudentsTest;
};
