#pragma once

#include "RoomRequestRecords.h"
#include "ServerClockTicks.h"
#include "SignalEventType.h"
#include "SocketPayload.h"
#include "YqGlobal.h"
#include "YqSocketRecords.h"
#include "sio_export.h"
// Answer machine and red packets channels.
#include "AnswerQuestionRecords.h"

#include <QList>
#include <QObject>
#include <QPoint>
#include <QString>
#include <QTimer>

#include <atomic>
#include <functional>

class CSocketControlImpl;
// The roll-call page record; it travels by value in sigGetMusterRosterDetail and its receiver
// registers it as a meta type.
struct MusterRosterInfo;
struct MediaInfo;
// The self-study room's task (CSelfStudyRoomSocket.h).
struct StartStudyRoomInfo;

/*!
 * The room socket as the rest of the system sees it: one process-wide object whose methods send
 * requests to the room server and whose signals carry every result back.
 *
 * Threads: request methods run on the caller's thread. Every signal of this class, the results
 * of server events and of requests alike, is raised on this object's thread (the thread of the
 * first instance() call, the GUI thread in the program), in the order the results came, never
 * on the network thread. A result that announces a change of the core is raised after that
 * change is written on the core's thread, so a receiver always reads the new values. A payload
 * pointer passed with sigSignalResponse belongs to the one receiver that handles its code, which
 * deletes it; with no receiver connected it is freed unsent. One passed with
 * sigRedPacketsResponse stays the facade's (see deliverRedPacketsResponse).
 */
class YQYAVSOCKET_EXPORT CSocketControl : public QObject
{
    Q_OBJECT
public:
    /// The process-wide facade, made on the first call; its clock ticks on that caller's thread.
    static CSocketControl* instance();

    /// Milliseconds since 1970 on the room server's clock, as last synchronised.
    qint64 getServerTime() const;
    /// Takes the server's time; 0 keeps the running clock.
    void updateServerTime(unsigned long long serverTimeMs);

    /// Opens, or opens again, the room connection with the lesson's query.
    void connectServer();
    /// True while the room namespace is connected.
    bool isSocketOpened() const;
    /*!
     * Leaves the room: while the namespace is open it first sends "normal_disconnect" with the
     * reason's word (not for 2 and 11); in every state it then ends the connection, so a
     * connection that is still being made or retried stops too.
     */
    void quit(int reason);
    /// The word sent with "normal_disconnect" for a quit reason; empty for unknown reasons.
    static QString quitReasonText(int reason);

    /// Sends @p event with the elements of the JSON array @p jsonArray as its arguments, without
    /// acknowledgement; @p msgId is only logged. Also called by the forward emitter's thread.
    void whiteboardDataNoCallback(const QString& event, const QString& jsonArray, const QString& msgId);


    // ---- Room requests: each forwards to the implementation's method of the same name. ----
    void lecturerStatus();
    /// @p dovivavgRequest: asked again during a running class; selects the text of code 15.
    void initConnect(bool dovivavgRequest);
    void singleRequestInitConnect();
    /// Realm "TEACHER" for true, "TUTOR" for false.
    void getCurrentUserConnect(bool teacherRealm);
    void refreshCurrentUserConnect(bool teacherRealm);
    void getRtcRoomParam();
    void pushAddr();
    void closeRoom();
    void test();

    void obtainMastery();
    void startLesson();
    void endLesson();
    void switchToTutor();
    void agreeSwitchToTutor();
    void handsUp();
    void handsDown();
    void signOn();
    void getReputations();
    void resumeLiveRecord();
    void suspendLiveRecord();
    void handsUpList(bool readOnly);

    void openMedia(const MediaInfo& info);
    void refreshMediaProgress(const QString& mediaId, int mediaProgress, int mediaProgressMillis, bool broadcast,
                              bool forceExec);
    void adjustMediaPosition(const MediaInfo& info);
    void resumeMedia(const QString& mediaId, int mediaProgress, int mediaProgressMillis);
    void pauseMedia(const QString& mediaId, int mediaProgress, int mediaProgressMillis, bool broadcast);
    void closeMedia(const QString& mediaId);
    void timerBegin(int remainTime);
    void timerPause(int remainTime);
    void timerContinue(int remainTime);
    void timerClose();

    void currentActivity();

    void imitationUserConnectPage(const QString& groupType, int pageNum);
    void imitationLiveMeta();
    void imitationLiveMediaProgress(const QList<QString>& userIds, const QString& role);

    void resetSpuList();
    void setSpuList(const QStringList& spuIds);
    void spuWindowSwitch(bool switchOn);
    /// Relays a shop page message: @p data is a JSON array of the event's arguments; the answer
    /// comes back as sigSetSpuListAck with @p event and @p uuid.
    void setSpuListCallback(const QString& event, const QString& data, const QString& uuid);
    void virtualCommodityList();
    // ---- End of room requests. ----
    // ---- seats, media, chat control, ranks, relays, blackboard and whiteboard state -----------
    // Each forwards to the implementation's request of the same name; results come back through
    // the signals below.
    void onTable(QString userId, int groupSeq);
    void offTable(QString userId, int groupSeq);
    void onWall(QString userId, const UserOnWallPos& pos);
    void offWall(QString userId);
    void movePosition(QString userId, bool toTable, const UserOnWallPos& pos);
    void wallUsers(const int& groupSeq);
    void praise(const QList<QString>& userIds, int groupSeq, QString moveType, QPoint point, QString praiseType,
                const QString& scene);
    void openRTVoice(const QString& userId, int groupSeq);
    void closeRTVoice(const QString& userId);
    void mediaControlStudent(YqGlobal::MediaType media, bool off, QList<QString> userIds, int groupSeq);
    void mediaControlTeacher(YqGlobal::MediaType media, bool off);
    void deviceStateChange(const QString& userId, const DeviceState& state);
    void teacherResolution();
    void onChat(QString userId, bool wholeRoom);
    void offChat(QString userId, bool wholeRoom);
    void offChatList();
    void sendEmotion(const ChatEmotion& emotion, bool operation);
    void sendScreenImage(QString screenshotUrl, QString activityId, QString sceneType);
    void rankShow(bool selfClazz);
    void rankGroupShow();
    void switchUserGroupView(bool tutorView);
    void afterClassPKRank(bool appendSelfGroupRank);
    void whiteboardDataWhithCallback(const QString& event, const QString& data, const QString& uuid);
    void chatMessageWhithCallback(const QString& event, const QString& data, const QString& uuid);
    void chatScreenshotWhithCallback(const QString& event, const QString& data, const QString& uuid);
    void littleBlackBoardDataWhithCallback(const QString& event, const QString& data, const QString& uuid);
    void openFlexibleBlackboard(int seq);
    void closeFlexibleBlackboard(int seq);
    void switchFlexibleBlackboardPage(int seq, int pageNum);
    void flexibleBlackboardPage(int seq, int pageNum);
    void flexibleBlackboardData();
    void currWhiteboardData();
    void whiteboardData(int courseType);
    void whiteboardPageSwith(int courseType);
    void sendYqlDoAnswer(const QString& msg);
    void teacherSyncYql();
    /// The teacher's camera or microphone in a drill room: "drill_room_setup_video" or
    /// "drill_room_setup_mic" with the room's realm.
    void drillRoomSetupVideo(const QString& roomRealm, bool disabled);
    void drillRoomSetupMic(const QString& roomRealm, bool disabled);
    // ---- end of seats ... whiteboard state ---------------------------------------------------

    // ---- Feature channels: each forwards to its channel's request of the same name. ----
    /// The random selection: codes 117 to 122.
    void beginSelector();
    void selectStudent();
    void closeSelector();
    /// The competitive answer: codes 125 to 130; an empty version is refused with code 1.
    void beginCompetitiveAnswer();
    void closeCompetitiveAnswer();
    void tryCompete(const QString& version);
    /// Team classes: codes 235 to 246.
    void groupAllocateStatus();
    void chooseAllocatedGroup(int allocatedGroupSeq);
    void confirmAllocatedGroup();
    /// Drill room (group room): codes 183 to 193, 196 and 197; the teacher's switches above
    /// report code 55 through the room's events.
    void drillRoomState();
    void openDrillRoom(const QStringList& userIds);
    void applyJoinDrillRoom(const QString& roomRealm);
    void agreeJoinDrillRoom(const QString& roomRealm, const QStringList& userIds);
    void detachDrillRoomUser(const QString& roomRealm, QStringList userIds);
    void closeDrillRoom(const QString& roomRealm);
    void drillRoomSeatInfo(const QString& roomRealm);
    void drillRoomApplyUserInfo(const QString& roomRealm);
    /// Self-study room and micro lessons: codes 200 to 209; refused arguments report code 1.
    void startStudyRoom(const StartStudyRoomInfo& info);
    void getStudyRoomStatusList(int studyRoomId);
    void studyroomGetBasicInfo(int studyRoomId);
    void reopenStudyRoom(int studyRoomId);
    void microLessonReady();
    void microlessonGetBasicInfo(int microLessonId);
    void microlessonViewAcc(int microLessonId, int videoId, int curTime, int curDuration, bool inProgress);
    // Classroom exam, fill-in correcting and video PK channels.
    /// The classroom exam: codes 142 to 146 and 152 to 155; refused arguments give code 1.
    void getExamSettingInfo();
    void getExamRecordInfo();
    void lssueExamPaper(int examTemplateId, const QString& examTypeId, int durationTime);
    void getExamCommittedList(int examId);
    /// Fill-in question correcting: codes 147 to 151; empty arguments send nothing.
    void getBlankAnswerInfo(const QString& questionId);
    void getBlankAnswerCorrectInfo(const QString& questionId, const QString& userId, int pageSize, int pageNo);
    void getUserCorrectInfo(const QString& questionId, const QString& userId);
    void correctAnswer(const QString& questionId, const QString& sid, QList<QString> correctionResult);
    /// The video PK: codes 216 to 233.
    void pkReady(int vsCount);
    void pkAddUser(int pkId, const QString& userId, bool opsLeft, int seat, int groupId);
    void pkRemoveUser(int pkId, const QString& userId);
    void pkBasicInfo(int pkId);
    void pkUsersInfo(int pkId);        // code 223
    void pkRefreshUsersInfo(int pkId); // code 224
    void pkStart(int pkId);
    void pkEnd(int pkId);
    void pkResultInfo(int pkId);
    void pkResultPageClose(int pkId, bool uiForceClose);
    /// The answer machine: codes 66 to 78 and 1, sigGetQuestionSeq. Answers naming an option the
    /// set does not offer, or a set already answered, are refused (codes 74 and 67, status -1).
    void startQuestion(const QuestionInfo& info);
    void saveQuestion(const AnswerInfo& info);
    void submitQuestion(const AnswerInfo& info);
    void endQuestion(int seq);
    void publishQuestionAnswer(int seq);
    void hideQuestionAnswer(int seq);
    void clearQuestion(int seq);
    /// @p aiLesson: CYqYavCore::isAiLesson(); selects the "imitation_" requests.
    void getQuestionStatistics(int seq, int questionIndex, bool aiLesson);
    void getQuestionResultPage(int seq, int questionIndex, const QString& sortType, int pageNum, bool aiLesson);
    /// Red packets: codes 79 to 85 and 88 on sigRedPacketsResponse, 86 and 87 on
    /// sigSignalResponse, the award announcement on sigChatMessageEvent ("RED_PACKET").
    /// A coin amount below 1 is refused (code 85 or 88, status -1) and not sent.
    void wholeInteractSubjectTargetUser();
    void interact_subject_target_user(const QString& subject);
    void red_packet_state();
    void award_red_packet(const QString& subject, const QString& redPacketType, int coinAmount);
    void specific_red_packet_state();
    void award_specific_red_packet(const QString& userId, int coinAmount);
    void red_packet_list();
    void red_packet_info(qint64 seq, int pageNum);
    void grab_red_packet(const qint64& seq);
    /*!
     * Raises sigRedPacketsResponse on this object's thread. Several windows listen for red-packet
     * results, so the payload has one owner, the facade: receivers read it and never delete it.
     * It stays valid until every receiver on this object's thread, direct or queued, has run,
     * and is freed after them (also when nobody listens).
     */
    void deliverRedPacketsResponse(SignalEventType code, const QString& text, int status, SocketPayload payload);
    // ---- end of the feature channels ----

    /// The implementation behind the facade; for the library and its tests.
    CSocketControlImpl* implementation() const { return m_impl; }

    // ---- Result delivery (CSocketControl_events.cpp) ----
    /// Runs @p emission on this object's thread after everything raised before it: at once when
    /// called there, else queued. A queued emission that never runs is dropped with what it holds.
    void raiseOnOwnThread(std::function<void()> emission);
    /*!
     * Raises sigSignalResponse on this object's thread. The payload passes to the receiver of the
     * code; when no receiver is connected it is freed here, so it is never leaked.
     */
    void deliverResponse(SignalEventType code, const QString& text, int status, SocketPayload payload);

signals:
    void sigSignalResponse(SignalEventType eventType, QString strValue = QString(), int nValue = 0,
                           void* pData = nullptr);
    void sigChatMessageAck(QString eventName, QString strJsonData, QString msgId);
    void sigChatMessageEvent(QString eventName, QString strJsonData);
    void sigWhiteboardDataAck(QString eventName, QString strJsonData, QString msgId);
    void sigLittleBlackBoardAck(QString eventName, QString strJsonData, QString msgId);
    void sigLittleBlackBoardEvent(QString eventName, QString strJsonData);
    void sigFlexible_blackboard_page_ack(QString eventName, QString strJsonData, QString msgId);
    void sigWhiteboardDataEvent(QString eventName, QString strJsonData);
    void sigSetSpuListAck(QString eventName, QString strJsonData, QString msgId);
    void sigRedPacketsResponse(SignalEventType eventType, QString strValue = QString(), int nValue = 0,
                               void* pData = nullptr);
    void sigGetQuestionSeq(int seq);
    void sigGetMusterRosterDetail(const MusterRosterInfo& info);
    void sigGetSliderPangeNum(int type, int pageNum);
    void slgUpdateDraftPageNum(int, int);
    void sigCourseVideoStatusChanged();
    void sigSendYqlMessage(QString, QString);
    void sigScreenshot(const QString& eventName, const QString& strJson);
    void sigSaveCurrentParams();
    void sigClassroomExamStatusChanged();
    void sigUserConnectStatusEvent(QString, QString);
    void sigUserCurrentStatusChanged(bool, const QString&);
    void sigStuPicChatSwitch(bool);

public slots:
    void onSyncTimeout();
    // Connected to the roll-call window's page requests.
    void getMusterRoster(bool imitation, int pageNum, const QString& searchTutorId, const QString& searchUA,
                         const QString& searchOnline, const QString& searchSignOnState, const QString& sortType);

private:
    CSocketControl();
    ~CSocketControl() override;
    Q_DISABLE_COPY(CSocketControl)

    CSocketControlImpl* m_impl = nullptr; // made here, released only at process exit
    QTimer m_clockTimer;                  // 1000 ms, on the thread of the first instance() call
    ServerClockTicks m_clockTicks;        // when the timer is due next; touched on the timer's thread only
    std::atomic<qint64> m_serverTimeMs{0}; // ticked on the timer's thread, set on the network thread
};
