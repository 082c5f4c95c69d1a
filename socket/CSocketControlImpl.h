#pragma once
// The room connection behind CSocketControl: the socket.io client of the room, its connection
// listeners, the server-event bindings and the memory of recent session ids.
//
// Threads: connectServer, quit and the request methods run on the caller's thread (the GUI
// thread, the forward emitter's worker for whiteboard data). Listeners and event handlers run on
// the client's network thread, one at a time. Each client is wrapped in a RoomClient whose
// listeners and handlers run under its mutex and only while it is live: once a client is given
// up, nothing it reports reaches this object any more.

#include "FeatureRecords.h"
#include "SignalEventType.h"
#include "SocketPayload.h"
#include "SocketRecords.h"
#include "RoomRequestRecords.h"
#include "YqGlobal.h"
#include "YqSocketRecords.h"
#include "sio_client.h"
#include "sio_export.h"

#include <QPoint>
#include <QString>
#include <QStringList>

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class CSocketControl;
class CYqYavCore;
// The feature channels.
class CAnswerQuestionSocket;
class CClassroomExamSocket;
class CCompetitiveAnswerSocket;
class CDrillRoomSocket;
class CRandomSelectionSocket;
class CRedPacketsSocket;
class CSelfStudyRoomSocket;
class CTeamClassSocket;
class CVideoPKSocket;

class CSocketControlImpl
{
public:
    // Reconnect settings of the room clients.
    struct ReconnectPolicy {
        int attempts = 5;
        unsigned firstClientDelayMs = 5000;  // the client made with this object
        unsigned replacementDelayMs = 2500;  // a client made by connectServer, until it has opened
        unsigned openedDelayMs = 5000;       // any client once its connection has opened
    };

    // The room's event names, bound in this order on every namespace open. Names whose
    // handler is not built yet are listed with a null handler and left unbound.
    using EventHandler = void (CSocketControlImpl::*)(const std::string& name, const sio::message::ptr& data,
                                                      bool needAck, sio::message::list& ackMessage);
    // Handlers that take every argument of their event rather than the first.
    using ListEventHandler = void (CSocketControlImpl::*)(const std::string& name, const sio::message::list& args,
                                                          bool needAck, sio::message::list& ackMessage);
    struct EventBinding {
        const char* name;
        EventHandler handler;
        ListEventHandler listHandler = nullptr;
    };
    static const std::vector<EventBinding>& eventBindings();

    CSocketControlImpl();
    ~CSocketControlImpl();
    CSocketControlImpl(const CSocketControlImpl&) = delete;
    CSocketControlImpl& operator=(const CSocketControlImpl&) = delete;

    void connectServer();
    void quit(int reason);
    bool isSocketOpened() const { return bSocketOpened; }

    void normalDisconnect(const QString& reason);
    void whiteboardDataNoCallback(const QString& event, const QString& jsonArray, const QString& msgId);

    // The query items of the room connection, read from the core.
    static std::map<std::string, std::string> roomQuery();
    // Event names a relayed page message may not use: empty, or kept by socket.io itself.
    static bool isReservedEventName(const QString& event);
    // Elements of a JSON array text as event arguments; anything else gives none.
    static sio::message::list argumentsFromJson(const QString& jsonArray);

    // Appends a handshake's session id, keeping the last three, oldest first; repeats stay.
    static void rememberSessionId(QStringList& ids, const QString& id);

    // Silences and frees every client; afterwards nothing reaches the facade from the network.
    void shutdown();

    // Test seams; the policy also for the client program's tests, which reach this through the
    // shared library.
    YQYAVSOCKET_EXPORT void setReconnectPolicy(const ReconnectPolicy& policy);
    QStringList recentSessionIds() const;
    std::string sessionId() const;
    bool hasClient() const;
    // Clients given up and not yet freed.
    int retiredClientCount();
    // Frees given-up clients whose network thread has ended; true when none is left.
    bool reapRetiredClients();
    std::string currentNamespace() const;

    // ---- Feature channels (socket/channels/): made with this object, never freed. ----
    CRedPacketsSocket* redPacketsSocket() const { return m_redPacketsSocket; }
    CRandomSelectionSocket* randomSelectionSocket() const { return m_randomSelectionSocket; }
    CCompetitiveAnswerSocket* competitiveAnswerSocket() const { return m_competitiveAnswerSocket; }
    CAnswerQuestionSocket* answerQuestionSocket() const { return m_answerQuestionSocket; }
    CClassroomExamSocket* classroomExamSocket() const { return m_classroomExamSocket; }
    CDrillRoomSocket* drillRoomSocket() const { return m_drillRoomSocket; }
    CSelfStudyRoomSocket* selfStudyRoomSocket() const { return m_selfStudyRoomSocket; }
    CVideoPKSocket* videoPKSocket() const { return m_videoPKSocket; }
    CTeamClassSocket* teamClassSocket() const { return m_teamClassSocket; }
    // A channel's request on the room namespace with its acknowledgement; nothing without a client.
    // Returns the emit's handle, by which it can be withdrawn while it waits to be written
    // (sio::socket::withdraw); an empty handle when nothing was sent.
    struct SentEmit {
        std::weak_ptr<sio::socket> socket;
        int id = -1;
        quint64 serial = 0; // its request number
    };
    SentEmit sendChannelRequest(const char* event, const sio::message::list& args,
                                std::function<void(const sio::message::list&)> ack);
    // A channel's event handler wrapped like the room's own: called under the lock of the client
    // being bound (the one whose namespace is opening) and dropped once that client is given up.
    sio::socket::adapt_func guardedChannelHandler(
        std::function<void(const std::string&, const sio::message::ptr&, bool, sio::message::list&)> handler);

private:
    // Calls @p f with each channel member, in the order the channels are made and bound.
    template <typename F>
    void forEachChannel(F&& f);

    CRedPacketsSocket* m_redPacketsSocket = nullptr;
    CRandomSelectionSocket* m_randomSelectionSocket = nullptr;
    CCompetitiveAnswerSocket* m_competitiveAnswerSocket = nullptr;
    CAnswerQuestionSocket* m_answerQuestionSocket = nullptr;
    CClassroomExamSocket* m_classroomExamSocket = nullptr;
    CDrillRoomSocket* m_drillRoomSocket = nullptr;
    CSelfStudyRoomSocket* m_selfStudyRoomSocket = nullptr;
    CVideoPKSocket* m_videoPKSocket = nullptr;
    CTeamClassSocket* m_teamClassSocket = nullptr;

    struct RoomClient {
        std::mutex mutex;  // held while a listener or handler of this client runs
        std::atomic<bool> live{true}; // false once the client is given up (set under mutex)
        // Not connecting, connected or retrying: never connected, closed, failed for good, or
        // closing on request.
        std::atomic<bool> ended{true};
        bool started = false;       // connect was called (GUI thread only)
        bool quitRequested = false; // quit is closing it (GUI thread only)
        std::chrono::steady_clock::time_point retiredAt;
        // Set when the room is left for good or the process ends: the confirmed requests it
        // never answered go unreported then (shared with their acknowledgements).
        std::shared_ptr<std::atomic<bool>> leaving = std::make_shared<std::atomic<bool>>(false);
        std::unique_ptr<sio::client> client;
    };
    using RoomClientPtr = std::unique_ptr<RoomClient>;
    static thread_local const RoomClient* t_networkRoom;

    RoomClientPtr makeClient(unsigned delayMs);
    void silence(RoomClient& room);
    void retire(RoomClientPtr room, bool freeLater = true);
    void scheduleReap();
    RoomClientPtr takeClient();
    // Runs @p send on the room socket of the current client under clientMutex; false without one.
    bool withRoomSocket(const std::function<void(sio::socket&)>& send);

    template <typename... Args>
    std::function<void(Args...)> guarded(RoomClient* room, void (CSocketControlImpl::*method)(RoomClient&, Args...));

    // Connection listeners (network thread).
    void on_socket_open(RoomClient& room, const std::string& nsp);
    void on_socket_closed(RoomClient& room, const std::string& nsp);
    void on_open(RoomClient& room);
    void on_closed(RoomClient& room, sio::client::close_reason reason);
    void on_failed(RoomClient& room);
    void on_reconnect(RoomClient& room, unsigned attempts, unsigned delayMs);
    void on_new_sid(RoomClient& room);
    void on_closed_no_notify(RoomClient& room, sio::client::close_reason reason);
    void on_error(RoomClient& room, const sio::message::ptr& message);
    void bind_event(RoomClient& room);
    void on_common_ack(const sio::message::list& ack) const;

    // Refusal events of the room.
    void on_token_error_event(const std::string& name, const sio::message::ptr& data, bool needAck, sio::message::list& ack);
    void on_lesson_completed_event(const std::string& name, const sio::message::ptr& data, bool needAck, sio::message::list& ack);
    void on_connect_error_event(const std::string& name, const sio::message::ptr& data, bool needAck, sio::message::list& ack);
    void on_lesson_unopened_event(const std::string& name, const sio::message::ptr& data, bool needAck, sio::message::list& ack);
    void on_refresh_user_stats_event(const std::string& name, const sio::message::ptr& data, bool needAck, sio::message::list& ack);

public:
    // Raises a result the way respond() does (see CSocketControl.h for the thread rule). A typed
    // payload is owned until the signal hands it to the one receiver; a result that is dropped,
    // or that no receiver is connected for, frees it with its own type.
    static void emitResponse(SignalEventType code, const QString& text = QString(), int status = 0);
    template <typename T>
    static void emitResponse(SignalEventType code, const QString& text, int status, T* payload)
    {
        emitOwnedResponse(code, text, status, SocketPayload(std::unique_ptr<T>(payload)));
    }
    static void emitOwnedResponse(SignalEventType code, const QString& text, int status, SocketPayload payload);
private:


    // ---- Room requests: acknowledgement framework, wire readers and request families. ----
    // Requests run on the caller's thread; acknowledgement handlers on the network thread. A
    // handler that touches the core hands its reads, writes and result signals together to
    // CYqYavCore::postToCore, so the core is only touched on its thread and every write comes
    // before the result that announces it.
public:
    using AckHandler = void (CSocketControlImpl::*)(const sio::message::list& ack) const;

    // Envelope readers: "data" as an object (parseCommonAck) or array (parseCommonListAck), or
    // null. success is true only for a JSON true; error is "desc", else "msg", on failure.
    sio::message::ptr parseCommonAck(const QString& name, const sio::message::list& ack, bool& success,
                                     QString& error) const;
    sio::message::ptr parseCommonListAck(const QString& name, const sio::message::list& ack, bool& success,
                                         QString& error) const;
    // A request refused before sending: code 1 with the translated @p text, status 0, no payload.
    static void reportArgumentError(const char* text);

    // Readers of user and group records; a message of the wrong kind leaves the target as it was.
    static void parseUserInfo(const sio::message::ptr& message, YqUserInfo& user);
    static void parseSimpleUserInfo(const sio::message::ptr& message, YqSimpleUserInfo& user);
    // Appends a new YqUserInfo per element of "students"; they belong to the group's owner.
    static void parseGroupInfo(const sio::message::ptr& object, StudentGroup& group);
    static void parseTutorSwitchInfos(const sio::message::ptr& object, TutorSwitchInfos& infos);
    // Appends the string elements of an array.
    static void parseArrayString(const sio::message::ptr& message, QList<QString>& list);
    // Appends the elements of "spuIds"; an element that is not a string gives an empty id.
    static void parseSpuIds(const sio::message::ptr& object, QStringList& list);
    // Reports the own user's entry of a reputations array as code 123 (on the core's thread).
    void parseReputations(const sio::message::ptr& message) const;
    // Adds or removes the user's id by its seat and voice flags; callers run on the core's thread.
    static void syncSeatIds(QStringList& seatIds, QStringList& rtVoiceIds, const YqUserInfo& user);
    static void syncSeatIdsFromGroups(QStringList& seatIds, QStringList& rtVoiceIds,
                                      const QList<StudentGroup>& groups);
    // A new page with "currPageNum" and a group per object element of "studentGroups".
    static StudentPage* readStudentPage(const sio::message::ptr& data);

    // Room entry.
    void lecturerStatus();
    void initConnect(bool dovivavgRequest);
    void singleRequestInitConnect();
    void getCurrentUserConnect(const QString& realm);
    void refreshCurrentUserConnect(const QString& realm);
    void getRtcRoomParam();
    void pushAddr();
    void closeRoom();
    void test();
    void on_lecturer_status_ack(const sio::message::list& ack) const;
    void on_init_connect_ack(const sio::message::list& ack) const;
    void on_single_request_init_connect_ack(const sio::message::list& ack) const;
    void on_current_user_connect_ack(const sio::message::list& ack) const;
    void on_refresh_current_user_connect_ack(const sio::message::list& ack) const;
    void on_rtc_room_param_ack(const sio::message::list& ack) const;
    void on_push_addr_ack(const sio::message::list& ack) const;
    void on_close_room_ack(const sio::message::list& ack) const;

    // Lesson control, sign-on and hands.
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
    void on_obtain_mastery_ack(const sio::message::list& ack) const;
    void on_start_lesson_ack(const sio::message::list& ack) const;
    void on_end_lesson_ack(const sio::message::list& ack) const;
    void on_switch_to_tutor_ack(const sio::message::list& ack) const;
    void on_agree_switch_to_tutor_ack(const sio::message::list& ack) const;
    void on_hands_up_ack(const sio::message::list& ack) const;
    void on_hands_down_ack(const sio::message::list& ack) const;
    void on_sign_on_ack(const sio::message::list& ack) const;
    void on_get_reputations_ack(const sio::message::list& ack) const;
    void on_resume_live_record_ack(const sio::message::list& ack) const;
    void on_suspend_live_record_ack(const sio::message::list& ack) const;
    void on_hands_up_list_ack(const sio::message::list& ack);
    void onScreenshotAck(const sio::message::list& ack) const;

    // Courseware media and the countdown timer.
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
    void on_timer_pause_ack(const sio::message::list& ack) const;
    void on_timer_continue_ack(const sio::message::list& ack) const;

    // Current activity restore.
    void currentActivity();
    void on_current_activity_ack(const sio::message::list& ack) const;

    // Imitation live.
    void imitationUserConnectPage(const QString& groupType, int pageNum);
    void imitationLiveMeta();
    void imitationLiveMediaProgress(const QList<QString>& userIds, const QString& role);
    void on_imitation_user_connect_page_ack(const sio::message::list& ack) const;
    void on_imitation_live_meta_ack(const sio::message::list& ack) const;
    void on_imitation_live_media_progress_ack(const sio::message::list& ack) const;

    // Goods list and virtual commodities.
    void resetSpuList();
    void setSpuList(const QStringList& spuIds);
    void spuWindowSwitch(bool switchOn);
    void setSpuListCallback(const QString& event, const QString& data, const QString& uuid);
    void virtualCommodityList();
    void on_spulist_ack_callback(const sio::message::list& ack, const QString& event, const QString& uuid) const;
    void on_virtual_commodity_list_ack(const sio::message::list& ack) const;

private:
    // Emits @p event on the room namespace with an acknowledgement bound to @p handler.
    void sendRequest(const char* event, const sio::message::list& args, AckHandler handler);
    void sendRequest(const char* event, const sio::message::list& args,
                     std::function<void(const sio::message::list&)> ack);
    // As sendRequest, for a request the user confirmed: it is answered or reported. When its
    // acknowledgement can no longer come (no connection, one over for good, or one that ends
    // before the room answered, the frame still queued or not), @p handler gets a failure
    // answer whose text is "网络异常", so that the request's own failure result is raised.
    void sendConfirmedRequest(const char* event, const sio::message::list& args, AckHandler handler);
    // @p ack, and the failure answer when every copy of the result goes unanswered.
    static std::function<void(const sio::message::list&)> answeredOrReported(
        const std::string& event, std::function<void(const sio::message::list&)> ack,
        std::shared_ptr<std::atomic<bool>> leaving);
    static sio::message::list notDeliveredAnswer();
    // @p ack under the next request number (written to @p numbered), followed by
    // CSocketRequestAnswers::sigAnswered; an empty ack stays empty and takes no number.
    static std::function<void(const sio::message::list&)> reportingAnswer(const std::string& event,
                                                                         std::function<void(const sio::message::list&)> ack,
                                                                         quint64* numbered = nullptr);
    // Handlers of the common shape: code, error text, status 0/-1, no payload.
    void reportCommonAck(const char* name, const sio::message::list& ack, SignalEventType code) const;
    void onCurrentUserAck(const sio::message::list& ack, bool withLecturers) const;
    void onLiveRecordAck(const char* name, const sio::message::list& ack, SignalEventType code) const;
    void onTimerAck(const char* name, const sio::message::list& ack, SignalEventType code) const;
    // ---- End of room requests. ----
    // ---- seats, media, chat control, ranks, relays, blackboard and whiteboard state -----------
public:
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

    void getMusterRoster(bool imitation, int pageNum, const QString& searchTutorId, const QString& searchUA,
                         const QString& searchOnline, const QString& searchSignOnState, const QString& sortType);
    void rankShow(bool selfClazz);
    void rankGroupShow();
    void switchUserGroupView(bool tutorView);
    void afterClassPKRank(bool appendSelfGroupRank);

    // Page relays: @p data is a JSON array whose elements become the event's arguments; @p uuid
    // comes back with the answer. Names that socket.io reserves for itself are refused.
    void whiteboardDataWhithCallback(const QString& event, const QString& data, const QString& uuid);
    void chatMessageWhithCallback(const QString& event, const QString& data, const QString& uuid);
    void chatScreenshotWhithCallback(const QString& event, const QString& data, const QString& uuid);
    void littleBlackBoardDataWhithCallback(const QString& event, const QString& data, const QString& uuid);

    void openFlexibleBlackboard(int seq);
    void closeFlexibleBlackboard(int seq);
    void switchFlexibleBlackboardPage(int seq, int pageNum);
    void flexibleBlackboardPage(int seq, int pageNum);
    // Exported for the blackboard page; the room has no such request.
    void flexibleBlackboardData();

    void currWhiteboardData();
    void whiteboardData(int courseType);
    void whiteboardPageSwith(int courseType);
    void sendYqlDoAnswer(const QString& msg);
    void teacherSyncYql();

    // Acknowledgement handlers, run on the network thread (public for the tests that feed them).
    void on_on_table_ack(const sio::message::list& ack) const;
    void on_off_table_ack(const sio::message::list& ack) const;
    void on_on_wall_ack(const sio::message::list& ack) const;
    void on_off_wall_ack(const sio::message::list& ack) const;
    void on_move_position_ack(const sio::message::list& ack) const;
    void on_wall_users_ack(const sio::message::list& ack) const;
    void on_praise_ack(const sio::message::list& ack) const;

    // @p userId is the user the request added to the voice list, empty for a group.
    void on_open_rt_voice_ack(const sio::message::list& ack, int groupSeq, const QString& userId) const;
    void on_close_rt_voice_ack(const sio::message::list& ack) const;
    void on_off_user_mic_ack(const sio::message::list& ack) const;
    void on_on_user_mic_ack(const sio::message::list& ack) const;
    void on_off_user_video_ack(const sio::message::list& ack) const;
    void on_on_user_video_ack(const sio::message::list& ack) const;

    void on_on_chat_ack(const sio::message::list& ack, const std::string& userId, bool wholeRoom) const;
    void on_off_chat_ack(const sio::message::list& ack, const std::string& userId, bool wholeRoom) const;
    void on_off_chat_list_ack(const sio::message::list& ack) const;
    void on_send_emotion_ack(const sio::message::list& ack) const;
    void on_send_screen_image_ack(const sio::message::list& ack) const;

    void on_get_muter_roster_ack(const sio::message::list& ack) const;
    void on_rank_show_ack(const sio::message::list& ack, bool selfClazz) const;
    void on_rank_group_show_ack(const sio::message::list& ack) const;
    void on_switch_user_group_view_ack(const sio::message::list& ack) const;
    void on_pkgroup_rank_ack(const sio::message::list& ack) const;

    void on_whiteboard_data_ack_callback(const sio::message::list& ack, const QString& event, const QString& uuid) const;
    void on_chat_message_ack_callback(const sio::message::list& ack, const QString& event, const QString& uuid) const;
    void on_screenshot_ack_callback(const sio::message::list& ack, const QString& uuid) const;
    void on_little_blackboard_ack_callback(const sio::message::list& ack, const QString& event, const QString& uuid) const;

    void on_open_flexible_blackboard_ack(const sio::message::list& ack) const;
    void on_close_flexible_blackboard_ack(const sio::message::list& ack) const;
    void on_switch_flexible_blackboard_page_ack(const sio::message::list& ack) const;
    void on_flexible_blackboard_page_ack(const sio::message::list& ack) const;
    void on_flexible_blackboard_data_ack(const sio::message::list& ack) const;

    void on_currWhiteboardData_ack(const sio::message::list& ack) const;
    // Restores the course state from the server's answer and reports it; on the core's thread.
    static void restoreWhiteboardState(CYqYavCore& core, const std::string& currentLoad, const sio::message::ptr& slider);
    void on_whiteboard_page_switch_ack(const sio::message::list& ack) const;
    void on_whiteboard_data_ack(const sio::message::list& ack) const;

private:
    void reportStudentMedia(const char* name, const sio::message::list& ack, bool microphone, bool off) const;
    void sendChatBan(const char* event, const QString& userId, bool wholeRoom);
    void reportChatBan(const sio::message::list& ack, const char* event, SignalEventType code, const std::string& userId,
                       bool wholeRoom) const;
    // False, with a log line, for an event name a page may not raise.
    static bool relayEventAllowed(const char* operation, const QString& event, const QString& uuid);
    // Compact JSON of the first acknowledgement argument; empty unless an object or an array.
    static QString ackJsonText(const sio::message::list& ack);
    // ---- end of seats ... whiteboard state ---------------------------------------------------

    // ---- Server events: roster, seats, lesson flow, media control, chat, hands, courseware,
    // imitation live, goods, blackboard and ranks (CSocketControlImpl_events_*.cpp) ----
public:
    // Results of server events and requests alike. Every signal is raised on the facade's
    // thread, in the order the handlers raise them; a payload travels with its one owner until a
    // receiver takes it. Results of a given-up connection are dropped.
    static void raise(std::function<void(CSocketControl&)> emission);
    static quint64 lastRequestSerial();
    static void respond(SignalEventType code, const QString& text = QString(), int status = 0);
    template <typename T>
    static void respond(SignalEventType code, std::unique_ptr<T> payload, const QString& text = QString(), int status = 0)
    {
        respondWith(code, text, status, SocketPayload(std::move(payload)));
    }
    static void respondWith(SignalEventType code, const QString& text, int status, SocketPayload payload);
    // Fills a chat-ban change from its object: the whole room when "type" is "ALL" (in any case),
    // else one user.
    static void parseProhibitChatInfo(const sio::message::ptr& object, ProhibitChatInfo& info);
    // True when a kick names an earlier session of this client rather than the current one.
    static bool isKickOfEarlierSession(const QString& kickedSessionId, const QString& currentSessionId,
                                       const QStringList& recentSessionIds);

    // The whole payload as compact, escaped JSON (empty for an event without argument) to the chat
    // or whiteboard page.
    static void relayToChat(const std::string& name, const sio::message::ptr& data);
    static void relayToWhiteboard(const std::string& name, const sio::message::ptr& data);

private:
    // "set_spu_list" and "spu_window_switch": codes 157, 156 and, when switched on, 158.
    void goodsWindowEvent(const sio::message::ptr& data);

    void on_add_realm_group_event(const std::string& name, const sio::message::ptr& data, bool needAck, sio::message::list& ack);
    void on_user_kicked_event(const std::string& name, const sio::message::ptr& data, bool needAck, sio::message::list& ack);
    void on_user_connect_event(const std::string& name, const sio::message::ptr& data, bool needAck, sio::message::list& ack);
    void on_user_disconnect_event(const std::string& name, const sio::message::ptr& data, bool needAck, sio::message::list& ack);
    void on_edit_user_info_event(const std::string& name, const sio::message::ptr& data, bool needAck, sio::message::list& ack);
    void on_update_coin_event(const std::string& name, const sio::message::ptr& data, bool needAck, sio::message::list& ack);
    void on_update_stu_count_event(const std::string& name, const sio::message::ptr& data, bool needAck, sio::message::list& ack);
    void on_user_connect_chunk_event(const std::string& name, const sio::message::ptr& data, bool needAck, sio::message::list& ack);
    void on_user_disconnect_chunk_event(const std::string& name, const sio::message::ptr& data, bool needAck, sio::message::list& ack);
    void on_refresh_user_info_event(const std::string& name, const sio::message::ptr& data, bool needAck, sio::message::list& ack);
    void on_refresh_user_info_chunk_event(const std::string& name, const sio::message::ptr& data, bool needAck, sio::message::list& ack);

    void on_on_table_event(const std::string& name, const sio::message::ptr& data, bool needAck, sio::message::list& ack);
    void on_off_table_event(const std::string& name, const sio::message::ptr& data, bool needAck, sio::message::list& ack);
    void on_on_wall_event(const std::string& name, const sio::message::ptr& data, bool needAck, sio::message::list& ack);
    void on_off_wall_event(const std::string& name, const sio::message::ptr& data, bool needAck, sio::message::list& ack);
    void on_move_position_event(const std::string& name, const sio::message::ptr& data, bool needAck, sio::message::list& ack);

    void on_praise_event(const std::string& name, const sio::message::ptr& data, bool needAck, sio::message::list& ack);
    void on_update_praise_count_event(const std::string& name, const sio::message::ptr& data, bool needAck, sio::message::list& ack);
    void on_start_lesson_event(const std::string& name, const sio::message::ptr& data, bool needAck, sio::message::list& ack);
    void on_end_lesson_event(const std::string& name, const sio::message::ptr& data, bool needAck, sio::message::list& ack);
    void on_close_room_event(const std::string& name, const sio::message::ptr& data, bool needAck, sio::message::list& ack);
    void on_switch_to_teacher_event(const std::string& name, const sio::message::ptr& data, bool needAck, sio::message::list& ack);
    void on_switch_to_tutor_event(const std::string& name, const sio::message::ptr& data, bool needAck, sio::message::list& ack);
    void on_propose_switch_to_tutor_event(const std::string& name, const sio::message::ptr& data, bool needAck, sio::message::list& ack);
    void on_agree_switch_to_tutor_event(const std::string& name, const sio::message::ptr& data, bool needAck, sio::message::list& ack);
    void on_near_finish_event(const std::string& name, const sio::message::ptr& data, bool needAck, sio::message::list& ack);
    void on_switch_live_lecturer_event(const std::string& name, const sio::message::ptr& data, bool needAck, sio::message::list& ack);
    void on_authority_revoked_event(const std::string& name, const sio::message::ptr& data, bool needAck, sio::message::list& ack);

    void on_off_user_mic_event(const std::string& name, const sio::message::ptr& data, bool needAck, sio::message::list& ack);
    void on_on_user_mic_event(const std::string& name, const sio::message::ptr& data, bool needAck, sio::message::list& ack);
    void on_off_user_video_event(const std::string& name, const sio::message::ptr& data, bool needAck, sio::message::list& ack);
    void on_on_user_video_event(const std::string& name, const sio::message::ptr& data, bool needAck, sio::message::list& ack);
    void on_off_teacher_mic_event(const std::string& name, const sio::message::ptr& data, bool needAck, sio::message::list& ack);
    void on_on_teacher_mic_event(const std::string& name, const sio::message::ptr& data, bool needAck, sio::message::list& ack);
    void on_off_teacher_video_event(const std::string& name, const sio::message::ptr& data, bool needAck, sio::message::list& ack);
    void on_on_teacher_video_event(const std::string& name, const sio::message::ptr& data, bool needAck, sio::message::list& ack);

    void on_whiteboard_data_event(const std::string& name, const sio::message::ptr& data, bool needAck, sio::message::list& ack);
    void on_media_status_updated_event(const std::string& name, const sio::message::ptr& data, bool needAck, sio::message::list& ack);
    void on_chat_message_event(const std::string& name, const sio::message::ptr& data, bool needAck, sio::message::list& ack);
    void on_on_chat_event(const std::string& name, const sio::message::ptr& data, bool needAck, sio::message::list& ack);
    void on_off_chat_event(const std::string& name, const sio::message::ptr& data, bool needAck, sio::message::list& ack);
    void on_auto_forbid_chat_event(const std::string& name, const sio::message::ptr& data, bool needAck, sio::message::list& ack);
    void on_auto_cancel_forbid_chat_event(const std::string& name, const sio::message::ptr& data, bool needAck, sio::message::list& ack);
    void on_update_reputation_event(const std::string& name, const sio::message::ptr& data, bool needAck, sio::message::list& ack);
    void on_stu_pic_chat_switch_event(const std::string& name, const sio::message::ptr& data, bool needAck, sio::message::list& ack);

    void on_hands_up_event(const std::string& name, const sio::message::ptr& data, bool needAck, sio::message::list& ack);
    void on_hands_up_chunk_event(const std::string& name, const sio::message::ptr& data, bool needAck, sio::message::list& ack);
    void on_hands_down_event(const std::string& name, const sio::message::ptr& data, bool needAck, sio::message::list& ack);
    void on_hands_down_chunk_event(const std::string& name, const sio::message::ptr& data, bool needAck, sio::message::list& ack);
    void on_emit_to_role_event(const std::string& name, const sio::message::ptr& data, bool needAck, sio::message::list& ack);
    void on_device_state_change_event(const std::string& name, const sio::message::ptr& data, bool needAck, sio::message::list& ack);
    void on_sign_on_event(const std::string& name, const sio::message::ptr& data, bool needAck, sio::message::list& ack);
    void on_open_rt_voice_event(const std::string& name, const sio::message::ptr& data, bool needAck, sio::message::list& ack);
    void on_close_rt_voice_event(const std::string& name, const sio::message::ptr& data, bool needAck, sio::message::list& ack);

    void on_open_media_event(const std::string& name, const sio::message::ptr& data, bool needAck, sio::message::list& ack);
    void on_refresh_media_progress_event(const std::string& name, const sio::message::ptr& data, bool needAck, sio::message::list& ack);
    void on_pause_media_event(const std::string& name, const sio::message::ptr& data, bool needAck, sio::message::list& ack);
    void on_resume_media_event(const std::string& name, const sio::message::ptr& data, bool needAck, sio::message::list& ack);
    void on_adjust_media_position_event(const std::string& name, const sio::message::ptr& data, bool needAck, sio::message::list& ack);
    void on_close_media_event(const std::string& name, const sio::message::ptr& data, bool needAck, sio::message::list& ack);
    void on_timer_begin_event(const std::string& name, const sio::message::ptr& data, bool needAck, sio::message::list& ack);
    void on_timer_pause_event(const std::string& name, const sio::message::ptr& data, bool needAck, sio::message::list& ack);
    void on_timer_continue_event(const std::string& name, const sio::message::ptr& data, bool needAck, sio::message::list& ack);
    void on_timer_complete_event(const std::string& name, const sio::message::ptr& data, bool needAck, sio::message::list& ack);
    void on_timer_close_event(const std::string& name, const sio::message::ptr& data, bool needAck, sio::message::list& ack);
    void on_exam_result_event(const std::string& name, const sio::message::list& args, bool needAck, sio::message::list& ack);

    void on_imitation_refresh_rtc_info_event(const std::string& name, const sio::message::ptr& data, bool needAck, sio::message::list& ack);
    void on_imitation_refresh_live_progress_event(const std::string& name, const sio::message::ptr& data, bool needAck, sio::message::list& ack);
    void on_imitation_refresh_live_media_progress_event(const std::string& name, const sio::message::ptr& data, bool needAck, sio::message::list& ack);
    void on_imitation_switch_live_media_event(const std::string& name, const sio::message::ptr& data, bool needAck, sio::message::list& ack);
    void on_set_spu_list_event(const std::string& name, const sio::message::ptr& data, bool needAck, sio::message::list& ack);
    void on_spu_window_switch_event(const std::string& name, const sio::message::ptr& data, bool needAck, sio::message::list& ack);
    void on_version_obsolete_event(const std::string& name, const sio::message::ptr& data, bool needAck, sio::message::list& ack);
    void on_open_flexible_blackboard_event(const std::string& name, const sio::message::ptr& data, bool needAck, sio::message::list& ack);
    void on_close_flexible_blackboard_event(const std::string& name, const sio::message::ptr& data, bool needAck, sio::message::list& ack);
    void on_switch_flexible_blackboard_page_event(const std::string& name, const sio::message::ptr& data, bool needAck, sio::message::list& ack);
    void on_flexible_blackboard_data_event(const std::string& name, const sio::message::ptr& data, bool needAck, sio::message::list& ack);
    void on_flexible_blackboard_page_event(const std::string& name, const sio::message::ptr& data, bool needAck, sio::message::list& ack);
    void on_teacher_sync_yql_event(const std::string& name, const sio::message::ptr& data, bool needAck, sio::message::list& ack);

    void on_refresh_virtual_commodity_event(const std::string& name, const sio::message::ptr& data, bool needAck, sio::message::list& ack);
    void on_yql_question_rank_event(const std::string& name, const sio::message::ptr& data, bool needAck, sio::message::list& ack);
    void on_tool_question_rank_event(const std::string& name, const sio::message::ptr& data, bool needAck, sio::message::list& ack);
    // ---- end of the server events ----

public:
    // Flag given to the last initConnect request.
    std::atomic<bool> bDovivavgRequest{false}; // written by the caller, read by the answer on the network thread

private:
    std::atomic<bool> bSocketOpened{false};
    // The current client. Replaced only on the GUI thread (connectServer, quit, shutdown), which
    // reads it without lock; writes and reads from other threads hold clientMutex. A client is
    // given up outside the lock, so no request thread ever waits on a closing client.
    mutable std::mutex clientMutex;
    RoomClientPtr client;
    mutable std::mutex nspMutex;
    std::string nsp = "/";
    mutable std::mutex sessionMutex;
    QStringList m_recentSessionIds; // oldest first, at most three
    std::mutex retiredMutex;
    std::vector<RoomClientPtr> retiredClients;
    // Given-up clients whose network thread outlived the grace time are stopped and freed on a
    // thread of their own, so the GUI thread never waits for them; joined once done, or at shutdown.
    struct Stopper {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> done;
    };
    std::vector<Stopper> stoppers; // under retiredMutex
    bool reapScheduled = false; // GUI thread only
    std::mutex policyMutex;
    ReconnectPolicy policy;

    // ---- Answer machine and red packets channels (socket/channels/). ----
public:
    // A channel's handler that takes every argument of its event, wrapped like
    // guardedChannelHandler.
    sio::socket::adapts_func guardedChannelListHandler(
        std::function<void(const std::string&, const sio::message::list&, bool, sio::message::list&)> handler);
    // Raises sigRedPacketsResponse the way respond() raises sigSignalResponse; see
    // CSocketControl::deliverRedPacketsResponse for who owns the payload.
    static void respondRedPackets(SignalEventType code, const QString& text = QString(), int status = 0);
    template <typename T>
    static void respondRedPackets(SignalEventType code, std::unique_ptr<T> payload, const QString& text, int status)
    {
        respondRedPacketsWith(code, text, status, SocketPayload(std::move(payload)));
    }
    static void respondRedPacketsWith(SignalEventType code, const QString& text, int status, SocketPayload payload);
    // ---- end of the answer machine and red packets channels ----
};
