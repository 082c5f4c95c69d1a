/*
 * Keeps one current socket.io client for a lesson room, reports its connection changes as response
 * codes, and disposes of clients that are given up. connectServer starts the current client or a
 * fresh one; when the namespace opens, on_socket_open attaches the event table and then the
 * feature channels. Listeners run on the client's network thread under that client's mutex and do
 * nothing once its live flag is down. Requests go the other way through withRoomSocket, under
 * clientMutex. A client given up is silenced, closed and parked until its thread has ended or its
 * grace time is over.
 */
#include "CSocketControlImpl.h"

#include "CAnswerQuestionSocket.h"
#include "CClassroomExamSocket.h"
#include "CCompetitiveAnswerSocket.h"
#include "CDrillRoomSocket.h"
#include "CRandomSelectionSocket.h"
#include "CRedPacketsSocket.h"
#include "CSelfStudyRoomSocket.h"
#include "CTeamClassSocket.h"
#include "CVideoPKSocket.h"

#include "CSocketControl.h"
#include "CYqYavCore.h"
#include "sio_json.h"

#include <QDebug>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <type_traits>

// The room client whose network thread this is; set by its listeners and handlers, which run
// before any acknowledgement can arrive on that thread. Null on every other thread.
thread_local const CSocketControlImpl::RoomClient* CSocketControlImpl::t_networkRoom = nullptr;

namespace {

// A given-up client whose network thread has not ended by then is stopped by force.
constexpr std::chrono::milliseconds retiredClientGraceMs(3000);
// Sets how late a forced stop can come: the grace test is a strict "greater than", so a client
// polled at exactly 3000 ms still waits and is handed to a stopper at the next tick, about 3200 ms
// after it was retired.
constexpr int reapIntervalMs = 200;

} // namespace

// Maps event names to member handlers; built once, on the first call, and shared from then on.
// Some names share a handler, such as end_lesson and compel_end_lesson. An entry fills either the
// single-message handler or, like exam_result, puts nullptr there and gives a list handler third.
// bind_event tests the list handler first, so the entries that leave it out count on it being
// null.
const std::vector<CSocketControlImpl::EventBinding>& CSocketControlImpl::eventBindings()
{
    static const std::vector<EventBinding> table = {
        {"token_error", &CSocketControlImpl::on_token_error_event},
        {"lesson_completed", &CSocketControlImpl::on_lesson_completed_event},
        {"connect_error", &CSocketControlImpl::on_connect_error_event},
        {"lesson_unopened", &CSocketControlImpl::on_lesson_unopened_event},
        {"add_realm_group", &CSocketControlImpl::on_add_realm_group_event},
        {"user_kicked", &CSocketControlImpl::on_user_kicked_event},
        {"user_connect", &CSocketControlImpl::on_user_connect_event},
        {"update_coin", &CSocketControlImpl::on_update_coin_event},
        {"user_disconnect", &CSocketControlImpl::on_user_disconnect_event},
        {"update_stu_count", &CSocketControlImpl::on_update_stu_count_event},
        {"refresh_user_stats", &CSocketControlImpl::on_refresh_user_stats_event},
        {"user_connect_chunk", &CSocketControlImpl::on_user_connect_chunk_event},
        {"user_disconnect_chunk", &CSocketControlImpl::on_user_disconnect_chunk_event},
        {"edit_user_info", &CSocketControlImpl::on_edit_user_info_event},
        {"refresh_user_info", &CSocketControlImpl::on_refresh_user_info_event},
        {"refresh_user_info_chunk", &CSocketControlImpl::on_refresh_user_info_chunk_event},
        {"on_table", &CSocketControlImpl::on_on_table_event},
        {"off_table", &CSocketControlImpl::on_off_table_event},
        {"on_wall", &CSocketControlImpl::on_on_wall_event},
        {"off_wall", &CSocketControlImpl::on_off_wall_event},
        {"move_position", &CSocketControlImpl::on_move_position_event},
        {"praise", &CSocketControlImpl::on_praise_event},
        {"update_praise_count", &CSocketControlImpl::on_update_praise_count_event},
        {"start_lesson", &CSocketControlImpl::on_start_lesson_event},
        {"end_lesson", &CSocketControlImpl::on_end_lesson_event},
        {"compel_end_lesson", &CSocketControlImpl::on_end_lesson_event},
        {"close_room", &CSocketControlImpl::on_close_room_event},
        {"compel_close_room", &CSocketControlImpl::on_close_room_event},
        {"switch_to_teacher", &CSocketControlImpl::on_switch_to_teacher_event},
        {"switch_to_tutor", &CSocketControlImpl::on_switch_to_tutor_event},
        {"propose_switch_to_tutor", &CSocketControlImpl::on_propose_switch_to_tutor_event},
        {"agree_switch_to_tutor", &CSocketControlImpl::on_agree_switch_to_tutor_event},
        {"compel_switch_to_tutor", &CSocketControlImpl::on_switch_to_tutor_event},
        {"near_finish", &CSocketControlImpl::on_near_finish_event},
        {"switch_live_lecturer", &CSocketControlImpl::on_switch_live_lecturer_event},
        {"authority_revoked", &CSocketControlImpl::on_authority_revoked_event},
        {"off_user_mic", &CSocketControlImpl::on_off_user_mic_event},
        {"on_user_mic", &CSocketControlImpl::on_on_user_mic_event},
        {"off_user_mic#2.3.0", &CSocketControlImpl::on_off_user_mic_event},
        {"on_user_mic#2.3.0", &CSocketControlImpl::on_on_user_mic_event},
        {"off_user_video", &CSocketControlImpl::on_off_user_video_event},
        {"on_user_video", &CSocketControlImpl::on_on_user_video_event},
        {"off_teacher_mic", &CSocketControlImpl::on_off_teacher_mic_event},
        {"on_teacher_mic", &CSocketControlImpl::on_on_teacher_mic_event},
        {"off_teacher_video", &CSocketControlImpl::on_off_teacher_video_event},
        {"on_teacher_video", &CSocketControlImpl::on_on_teacher_video_event},
        {"whiteboard_data", &CSocketControlImpl::on_whiteboard_data_event},
        {"media_status_updated", &CSocketControlImpl::on_media_status_updated_event},
        {"chat_message", &CSocketControlImpl::on_chat_message_event},
        {"on_chat", &CSocketControlImpl::on_on_chat_event},
        {"off_chat", &CSocketControlImpl::on_off_chat_event},
        {"remove_chat_message", &CSocketControlImpl::on_chat_message_event},
        {"auto_forbid_chat", &CSocketControlImpl::on_auto_forbid_chat_event},
        {"auto_cancel_forbid_chat", &CSocketControlImpl::on_auto_cancel_forbid_chat_event},
        {"update_reputation", &CSocketControlImpl::on_update_reputation_event},
        {"stu_pic_chat_switch", &CSocketControlImpl::on_stu_pic_chat_switch_event},
        {"hands_up", &CSocketControlImpl::on_hands_up_event},
        {"hands_up_chunk", &CSocketControlImpl::on_hands_up_chunk_event},
        {"hands_down", &CSocketControlImpl::on_hands_down_event},
        {"hands_down_chunk", &CSocketControlImpl::on_hands_down_chunk_event},
        {"emit_to_role", &CSocketControlImpl::on_emit_to_role_event},
        {"device_state_change", &CSocketControlImpl::on_device_state_change_event},
        {"sign_on", &CSocketControlImpl::on_sign_on_event},
        {"open_rt_voice", &CSocketControlImpl::on_open_rt_voice_event},
        {"close_rt_voice", &CSocketControlImpl::on_close_rt_voice_event},
        {"open_media", &CSocketControlImpl::on_open_media_event},
        {"refresh_media_progress", &CSocketControlImpl::on_refresh_media_progress_event},
        {"pause_media", &CSocketControlImpl::on_pause_media_event},
        {"resume_media", &CSocketControlImpl::on_resume_media_event},
        {"adjust_media_position", &CSocketControlImpl::on_adjust_media_position_event},
        {"close_media", &CSocketControlImpl::on_close_media_event},
        {"timer_begin", &CSocketControlImpl::on_timer_begin_event},
        {"timer_pause", &CSocketControlImpl::on_timer_pause_event},
        {"timer_continue", &CSocketControlImpl::on_timer_continue_event},
        {"timer_complete", &CSocketControlImpl::on_timer_complete_event},
        {"timer_close", &CSocketControlImpl::on_timer_close_event},
        {"exam_result", nullptr, &CSocketControlImpl::on_exam_result_event},
        {"imitation_refresh_rtc_info", &CSocketControlImpl::on_imitation_refresh_rtc_info_event},
        {"imitation_refresh_live_progress", &CSocketControlImpl::on_imitation_refresh_live_progress_event},
        {"imitation_refresh_live_media_progress", &CSocketControlImpl::on_imitation_refresh_live_media_progress_event},
        {"imitation_switch_live_media", &CSocketControlImpl::on_imitation_switch_live_media_event},
        {"set_spu_list", &CSocketControlImpl::on_set_spu_list_event},
        {"spu_window_switch", &CSocketControlImpl::on_spu_window_switch_event},
        {"version_obsolete", &CSocketControlImpl::on_version_obsolete_event},
        {"open_flexible_blackboard", &CSocketControlImpl::on_open_flexible_blackboard_event},
        {"close_flexible_blackboard", &CSocketControlImpl::on_close_flexible_blackboard_event},
        {"switch_flexible_blackboard_page", &CSocketControlImpl::on_switch_flexible_blackboard_page_event},
        {"flexible_blackboard_data", &CSocketControlImpl::on_flexible_blackboard_data_event},
        {"flexible_blackboard_page", &CSocketControlImpl::on_flexible_blackboard_page_event},
        {"teacher_sync_yql", &CSocketControlImpl::on_teacher_sync_yql_event},
        {"refresh_virtual_commodity", &CSocketControlImpl::on_refresh_virtual_commodity_event},
        {"yql_question_rank", &CSocketControlImpl::on_yql_question_rank_event},
        {"tool_question_rank", &CSocketControlImpl::on_tool_question_rank_event},
    };
    return table;
}

// Hands over the channel pointers by reference, because the constructor assigns new objects
// through them. Their types differ, so f must be a generic callable. The order of the calls is
// both the creation order and the order in which bind_event attaches the channels.
template <typename F>
void CSocketControlImpl::forEachChannel(F&& f)
{
    f(m_redPacketsSocket);
    f(m_randomSelectionSocket);
    f(m_competitiveAnswerSocket);
    f(m_answerQuestionSocket);
    f(m_classroomExamSocket);
    f(m_drillRoomSocket);
    f(m_selfStudyRoomSocket);
    f(m_videoPKSocket);
    f(m_teamClassSocket);
}

CSocketControlImpl::CSocketControlImpl()
{
    // Nothing connects yet: the client waits for connectServer, so the channels created below
    // exist before on_socket_open can walk them. The policy is read without its lock because no
    // other thread can know this object during construction.
    client = makeClient(policy.firstClientDelayMs);
    // They live as long as the process.
    forEachChannel([this](auto*& channel) { channel = new std::remove_reference_t<decltype(*channel)>(this); });
}

// Emits a channel's request and returns what identifies it: the emit id, a serial filled in
// through reportingAnswer's pointer, and the socket used. Without a current client nothing is sent
// and the result keeps its initial values.
CSocketControlImpl::SentEmit CSocketControlImpl::sendChannelRequest(const char* event, const sio::message::list& args,
                                                                    std::function<void(const sio::message::list&)> ack)
{
    SentEmit sent;
    const std::string name(event);
    withRoomSocket([&](sio::socket& s) {
        // The outer lambda may capture by reference because withRoomSocket runs it before
        // returning. The acknowledgement callback outlives this call, so it holds its wrapped
        // function by value.
        sent.id = s.emitWithId(name, args, [ack = reportingAnswer(name, std::move(ack), &sent.serial)](const sio::message::list& answer, int) {
            ack(answer);
        });
        // A negative id counts as not sent and leaves the socket unset. The reference is weak, so
        // a caller that keeps the result does not keep the socket alive.
        if (sent.id >= 0)
            sent.socket = s.weak_from_this();
    });
    return sent;
}

// Wraps a channel's handler so that it obeys the same mutex and live flag as the handlers in the
// table. The room is not a parameter: it is taken from t_networkRoom, which bind_event sets around
// the channels' own bind_event calls. Called on a thread that has no room, it returns the handler
// as given, without the mutex or the live check.
sio::socket::adapt_func CSocketControlImpl::guardedChannelHandler(
    std::function<void(const std::string&, const sio::message::ptr&, bool, sio::message::list&)> handler)
{
    // The thread-local pointer is to const, but the wrapper has to lock the room's mutex.
    RoomClient* r = const_cast<RoomClient*>(t_networkRoom);
    if (!r)
        return handler;
    return [r, handler = std::move(handler)](const std::string& name, const sio::message::ptr& data, bool needAck,
                                             sio::message::list& ack) {
        std::lock_guard<std::mutex> lock(r->mutex);
        t_networkRoom = r;
        if (r->live)
            handler(name, data, needAck, ack);
    };
}

CSocketControlImpl::~CSocketControlImpl()
{
    // After an explicit shutdown this finds no client and two empty lists, so running it twice is
    // harmless.
    shutdown();
}

// Gives up the current client and then waits for the retired ones and for the stopper threads, so
// it can block for as long as their connections take to end. The current client goes through
// retire first, which puts it in the same list as the others; passing false keeps retire from
// starting a reap timer.
void CSocketControlImpl::shutdown()
{
    if (RoomClientPtr current = takeClient()) {
        current->leaving->store(true);
        retire(std::move(current), false);
    }
    std::vector<RoomClientPtr> left;
    std::vector<Stopper> stopping;
    {
        std::lock_guard<std::mutex> lock(retiredMutex);
        for (const RoomClientPtr& retired : retiredClients)
            retired->leaving->store(true);
        // The lists are emptied under the lock but destroyed and joined outside it, so a long join
        // does not hold up retiredClientCount or another user of retiredMutex.
        left.swap(retiredClients);
        stopping.swap(stoppers);
    }
    // Each client joins its network thread as it goes.
    left.clear();
    for (Stopper& stopper : stopping)
        stopper.thread.join();
    bSocketOpened = false;
}

// Turns a member function into a listener for one room. Holding the room's mutex during the call
// makes that room's handlers run one at a time and lets silence() wait for a running one. The
// mutex is not recursive, so a handler must not reach silence() for its own room on the same
// thread, for example by a direct call to quit() that retires the client.
template <typename... Args>
std::function<void(Args...)> CSocketControlImpl::guarded(RoomClient* room,
                                                         void (CSocketControlImpl::*method)(RoomClient&, Args...))
{
    return [this, room, method](Args... args) {
        std::lock_guard<std::mutex> lock(room->mutex);
        t_networkRoom = room;
        if (room->live)
            (this->*method)(*room, args...);
    };
}

// Builds a client with its listeners in place but not connected, so no early event is missed. The
// caller chooses the delay, since the first client and a replacement use different policy values;
// the attempts come from a copy of the policy taken under its lock. The listeners keep a raw
// pointer to the RoomClient, which is why its address must stay fixed while ownership moves
// between lists.
CSocketControlImpl::RoomClientPtr CSocketControlImpl::makeClient(unsigned delayMs)
{
    ReconnectPolicy current;
    {
        std::lock_guard<std::mutex> lock(policyMutex);
        current = policy;
    }
    auto room = std::make_unique<RoomClient>();
    room->client = std::make_unique<sio::client>();
    sio::client& c = *room->client;
    c.set_reconnect_attempts(current.attempts);
    c.set_reconnect_delay(delayMs);
    RoomClient* r = room.get();
    c.set_socket_open_listener(guarded<const std::string&>(r, &CSocketControlImpl::on_socket_open));
    c.set_socket_close_listener(guarded<const std::string&>(r, &CSocketControlImpl::on_socket_closed));
    c.set_open_listener(guarded<>(r, &CSocketControlImpl::on_open));
    c.set_close_listener(guarded<sio::client::close_reason>(r, &CSocketControlImpl::on_closed));
    c.set_fail_listener(guarded<>(r, &CSocketControlImpl::on_failed));
    c.set_reconnect_listener(guarded<unsigned, unsigned>(r, &CSocketControlImpl::on_reconnect));
    c.set_new_sid_listener(guarded<>(r, &CSocketControlImpl::on_new_sid));
    return room;
}

// After this nothing of the client reaches this object: listeners cleared, handlers removed, and
// a listener that was already running has finished (it holds the client's mutex).
void CSocketControlImpl::silence(RoomClient& room)
{
    {
        // The flag goes down before anything is cleared: an event that slips in during the
        // clearing below then finds live false and returns. Taking the mutex here also waits for a
        // handler that is in the middle of its work.
        std::lock_guard<std::mutex> lock(room.mutex);
        room.live = false;
    }
    room.client->clear_con_listeners();
    room.client->clear_socket_listeners();
    sio::socket_ptr s = room.client->socket(currentNamespace());
    s->off_all();
    s->off_error();
}

// Takes ownership of a client that must not be null. It is silenced before it is closed, so the
// close does not reach on_closed and raises no SE_CONNECTION_CLOSED; quit reports the end itself
// where one is due. The grace time starts after sync_close has returned, so time spent in that
// call does not count against it.
void CSocketControlImpl::retire(RoomClientPtr room, bool freeLater)
{
    silence(*room);
    room->client->sync_close();
    room->retiredAt = std::chrono::steady_clock::now();
    {
        std::lock_guard<std::mutex> lock(retiredMutex);
        retiredClients.push_back(std::move(room));
    }
    // One reap is tried at once; the timer is needed only if something is still left after it.
    if (freeLater && !reapRetiredClients())
        scheduleReap();
}

// Frees the given-up clients from the GUI thread's event loop once their network threads are done.
void CSocketControlImpl::scheduleReap()
{
    // One pending timer serves however many clients are retired meanwhile, since a reap looks at
    // the whole list.
    if (reapScheduled)
        return;
    reapScheduled = true;
    QTimer::singleShot(reapIntervalMs, CSocketControl::instance(), [this] {
        // Cleared before the reap, otherwise the scheduleReap call below would return at once and
        // the polling would stop with clients still waiting.
        reapScheduled = false;
        if (!reapRetiredClients())
            scheduleReap();
    });
}

// Sorts the retired clients three ways and returns true when none is left and no stopper remains.
// Take A with its thread ended, B retired 1 s ago and C retired 4 s ago, both still running: A is
// freed in this call, B stays in the list, and C moves to a stopper thread. The result is false,
// and a later reap collects C's thread once its flag is set.
bool CSocketControlImpl::reapRetiredClients()
{
    std::vector<RoomClientPtr> done;
    std::vector<std::thread> finished;
    bool empty = false;
    {
        std::lock_guard<std::mutex> lock(retiredMutex);
        const auto now = std::chrono::steady_clock::now();
        // There is no increment in the loop header because erase already returns the next element;
        // stepping again would skip one.
        for (auto it = retiredClients.begin(); it != retiredClients.end();) {
            if ((*it)->client->canIDeleteIt()) {
                done.push_back(std::move(*it));
                it = retiredClients.erase(it);
            } else if (now - (*it)->retiredAt > retiredClientGraceMs) {
                // Stopping it may take a while (a closing connection is given its time first).
                auto flag = std::make_shared<std::atomic<bool>>(false);
                // The client is destroyed before the flag is set, so a set flag means that the
                // slow part is over. The other way round, a reap could join this thread while it
                // was still closing the connection and block its caller.
                std::thread thread([room = std::shared_ptr<RoomClient>(std::move(*it)), flag]() mutable {
                    room.reset();
                    *flag = true;
                });
                // The client leaves one list and its stopper enters the other under the same lock,
                // so retiredClientCount cannot miss it in between.
                stoppers.push_back({std::move(thread), std::move(flag)});
                it = retiredClients.erase(it);
            } else {
                ++it;
            }
        }
        for (auto it = stoppers.begin(); it != stoppers.end();) {
            if (*it->done) {
                finished.push_back(std::move(it->thread));
                it = stoppers.erase(it);
            } else {
                ++it;
            }
        }
        // Taken under the lock, after the finished entries were removed, so clients and threads
        // about to be joined below no longer count as remaining.
        empty = retiredClients.empty() && stoppers.empty();
    }
    done.clear(); // joins outside the lock, at once: their loops have ended
    for (std::thread& thread : finished)
        thread.join();
    return empty;
}

// Counts the clients not freed yet, whether waiting or being stopped. With two retired clients and
// three stoppers, one of them done, the answer is 4.
int CSocketControlImpl::retiredClientCount()
{
    std::lock_guard<std::mutex> lock(retiredMutex);
    // A stopper that is done has freed its client; its thread is joined by the next reap.
    const auto stopping = std::count_if(stoppers.begin(), stoppers.end(), [](const Stopper& s) { return !*s.done; });
    return static_cast<int>(retiredClients.size()) + static_cast<int>(stopping);
}

// Collects the query parameters of the connection request. connectServer calls it for each
// connect, so a changed token, role or lesson takes effect then and not on a connection already
// open. The cast to quint32 wraps: a lessonId of -1 would go out as 4294967295. An empty device id
// leaves the key out instead of sending it without a value.
std::map<std::string, std::string> CSocketControlImpl::roomQuery()
{
    CYqYavCore* core = CYqYavCore::instance();
    std::map<std::string, std::string> query;
    query["lessonUID"] = QString::number(static_cast<quint32>(core->courseInfo.lessonId)).toStdString();
    query["role"] = core->loginInfo.selfInfo.role.toUtf8().toStdString();
    query["token"] = core->loginInfo.accessToken.toUtf8().toStdString();
    query["version"] = core->appConfig.demandVersion.toUtf8().toStdString();
    query["ua"] = "QT_MAC";
    query["bu"] = "YAV";
    if (!core->loginInfo.deviceId.isEmpty())
        query["deviceId"] = core->loginInfo.deviceId.toUtf8().toStdString();
    return query;
}

// Starts a connection with the current client if it never had a session, and otherwise with a new
// one. This function and quit read client without clientMutex, so they must run on the same
// thread; the lock protects the other readers, such as withRoomSocket.
void CSocketControlImpl::connectServer()
{
    // A client that had a session is given up, and so is one still closing on request (a peer
    // that does not answer the close holds it for seconds): a new client connects at once.
    if (client
        && (!client->client->get_sessionid().empty() || (client->quitRequested && !client->client->canIDeleteIt())))
        retire(takeClient());
    if (!client) {
        unsigned delay;
        {
            std::lock_guard<std::mutex> lock(policyMutex);
            delay = policy.replacementDelayMs;
        }
        // Built before clientMutex is taken, so that only the pointer's hand-over happens under
        // the lock.
        RoomClientPtr fresh = makeClient(delay);
        std::lock_guard<std::mutex> lock(clientMutex);
        client = std::move(fresh);
    }
    bSocketOpened = false;
    CYqYavCore* core = CYqYavCore::instance();
    const QString url = core->appConfig.networkUrl.socketio_url;
    qDebug() << "SocketIO connectServer:" << url << static_cast<quint32>(core->courseInfo.lessonId)
             << core->loginInfo.selfInfo.role;
    // Reset before connect, because the listeners can set ended on the network thread as soon as
    // the connection attempt begins.
    client->ended = false;
    client->started = true;
    client->quitRequested = false;
    client->client->connect(url.toUtf8().toStdString(), roomQuery());
}

// Ends the connection in a way that depends on the reason. With 11 nothing is reported and leaving
// stays untouched; with 10 the client is asked to close(); other values use sync_close(). For
// these last two, on_closed raises SE_CONNECTION_CLOSED. A second call returns at once, because
// quitRequested is set or the client has been taken.
void CSocketControlImpl::quit(int reason)
{
    // Nothing to end: never connected, or its close is already on its way.
    if (!client || !client->started || client->quitRequested)
        return;
    // Left for good: what the room did not answer has no window waiting for it any more.
    if (reason != 11)
        client->leaving->store(true);
    if (!client->client->opened()) {
        // Connecting, waiting for a reconnect try, or over: the engine cannot close a connection
        // that is not open yet, so the client is given up and freed with its thread, and an end
        // not reported yet is reported here.
        const bool report = reason != 11 && !client->ended;
        // The report flag is worked out before this line because takeClient leaves client null.
        // quit(10) during a first connect retires the client and raises one SE_CONNECTION_CLOSED;
        // after on_failed, ended is already true and nothing more is raised.
        retire(takeClient());
        bSocketOpened = false;
        if (report)
            emitResponse(SE_CONNECTION_CLOSED);
        return;
    }
    // Also read by connectServer: if this close is still under way at the next connect, the client
    // is replaced instead of reused.
    client->quitRequested = true;
    client->ended = true;
    // Left on request: no request goes out on this connection any more.
    bSocketOpened = false;
    if (reason == 10) {
        client->client->close();
    } else if (reason == 11) {
        // The room handlers come off and the close listener is swapped before the close starts, so
        // the end arrives at on_closed_no_notify, which records it without raising a response.
        sio::socket_ptr s = client->client->socket(currentNamespace());
        s->off_all();
        s->off_error();
        client->client->set_close_listener(guarded<sio::client::close_reason>(client.get(), &CSocketControlImpl::on_closed_no_notify));
        client->client->sync_close();
    } else {
        client->client->sync_close();
    }
}

// Leaves client null, so requests made from now on find no client. The caller becomes the owner
// and has to retire what it receives.
CSocketControlImpl::RoomClientPtr CSocketControlImpl::takeClient()
{
    std::lock_guard<std::mutex> lock(clientMutex);
    return std::move(client);
}

// Runs send on the room's socket while clientMutex is held, so the client cannot be taken away in
// the middle of an emit. For the same reason send must not call sessionId, hasClient, takeClient
// or this function again: the mutex is not recursive. True means that a client existed, not that
// its connection was open.
bool CSocketControlImpl::withRoomSocket(const std::function<void(sio::socket&)>& send)
{
    std::lock_guard<std::mutex> lock(clientMutex);
    if (!client)
        return false;
    const sio::socket_ptr s = client->client->socket(currentNamespace());
    send(*s);
    return true;
}

std::string CSocketControlImpl::currentNamespace() const
{
    // Returns a copy, since on_socket_open replaces the name from a network thread. The name
    // outlives its client: a new client starts with the last one opened.
    std::lock_guard<std::mutex> lock(nspMutex);
    return nsp;
}

// Tells the room why the user leaves, but does not close the connection; that is left to quit.
void CSocketControlImpl::normalDisconnect(const QString& reason)
{
    qDebug().noquote() << "socket request: normalDisconnect-" << reason;
    const sio::message::list args(sio::string_message::create(reason.toUtf8().toStdString()));
    withRoomSocket([this, &args](sio::socket& s) {
        s.emit("normal_disconnect", args, [this](const sio::message::list& ack) { on_common_ack(ack); });
    });
}

void CSocketControlImpl::on_common_ack(const sio::message::list& ack) const
{
    // Both results are locals that end with this call, so the answer changes no state here.
    bool success = false;
    QString error;
    parseCommonAck(QStringLiteral("on_common_ack"), ack, success, error);
}

// Spreads a JSON array into separate event arguments: [1,"a"] gives two, while [[1,2]] gives one
// that is itself an array. Empty text, text that yields no message and a top level that is not an
// array all give an empty list, and the caller still emits its event, without arguments.
sio::message::list CSocketControlImpl::argumentsFromJson(const QString& jsonArray)
{
    sio::message::list args;
    if (jsonArray.isEmpty())
        return args;
    const QByteArray utf8 = jsonArray.toUtf8();
    // A page's numbers reach the room exactly as written.
    const sio::message::ptr parsed = sio::read_json(utf8.constData(), static_cast<size_t>(utf8.size()));
    if (!parsed || parsed->get_kind() != sio::message::kind_array)
        return args;
    for (const sio::message::ptr& element : parsed->get_vector())
        args.push(element);
    return args;
}

bool CSocketControlImpl::isReservedEventName(const QString& event)
{
    // Names the socket.io peers keep for their own life cycle; a page must not raise them.
    static const QStringList reserved = {"connect", "connect_error", "disconnect", "disconnecting",
                                         "error", "newListener", "removeListener"};
    // The comparison is case-sensitive and an empty name is refused as well. connect_error is
    // refused here although eventBindings listens for it: the restriction applies to sending.
    return event.isEmpty() || reserved.contains(event);
}

// Sends any event name that is not reserved, not just whiteboard_data, and asks for no
// acknowledgement. msgId appears in the log lines but is not sent. The result of withRoomSocket is
// dropped, so without a client the event is lost and the caller is not told.
void CSocketControlImpl::whiteboardDataNoCallback(const QString& event, const QString& jsonArray, const QString& msgId)
{
    if (isReservedEventName(event)) {
        qWarning().noquote() << "whiteboardDataNoCallback: refused the reserved event name" << event << msgId;
        return;
    }
    // whiteboard_data itself is left out of the log.
    if (event != QLatin1String("whiteboard_data"))
        qDebug().noquote() << "socket request: whiteboardDataNoCallback -" << event << jsonArray << msgId;
    const sio::message::list args = argumentsFromJson(jsonArray);
    const std::string name = event.toUtf8().toStdString();
    withRoomSocket([&](sio::socket& s) { s.emit(name, args); });
}

// Stores the policy for clients made later and for the delay that on_open applies; a client with a
// session keeps its attempts and its present delay until it opens again.
void CSocketControlImpl::setReconnectPolicy(const ReconnectPolicy& value)
{
    {
        std::lock_guard<std::mutex> lock(policyMutex);
        policy = value;
    }
    // The waiting first client takes it too; a used one keeps its own.
    if (client && client->client->get_sessionid().empty()) {
        client->client->set_reconnect_attempts(value.attempts);
        // The upper limit is set on this path only; makeClient leaves a new client with the
        // library's own.
        client->client->set_reconnect_delay_max(25000);
        client->client->set_reconnect_delay(value.firstClientDelayMs);
    }
}

// Returns a copy of at most three ids, oldest first, because on_new_sid changes the list from a
// network thread.
QStringList CSocketControlImpl::recentSessionIds() const
{
    std::lock_guard<std::mutex> lock(sessionMutex);
    return m_recentSessionIds;
}

std::string CSocketControlImpl::sessionId() const
{
    std::lock_guard<std::mutex> lock(clientMutex);
    // An empty result has two meanings: there is no client, or the client has no session yet.
    return client ? client->client->get_sessionid() : std::string();
}

bool CSocketControlImpl::hasClient() const
{
    // Turns false when quit gives up a client that was not open, and true again with the next
    // connectServer.
    std::lock_guard<std::mutex> lock(clientMutex);
    return client != nullptr;
}

void CSocketControlImpl::emitResponse(SignalEventType code, const QString& text, int status)
{
    emitOwnedResponse(code, text, status, SocketPayload());
}

void CSocketControlImpl::emitOwnedResponse(SignalEventType code, const QString& text, int status, SocketPayload payload)
{
    respondWith(code, text, status, std::move(payload));
}

// ---- connection listeners (network thread) -----------------------------------------------------

void CSocketControlImpl::on_socket_open(RoomClient& room, const std::string& name)
{
    // The namespace has to be stored before bind_event, which looks the socket up by that name;
    // with the old name the handlers would land on another socket. SE_SOCKET_OPEN comes last, so
    // whoever reacts to it finds the handlers attached.
    bSocketOpened = true;
    {
        std::lock_guard<std::mutex> lock(nspMutex);
        nsp = name;
    }
    bind_event(room);
    qDebug().noquote() << "Signal server connected,nsp:" << QString::fromStdString(name);
    emitResponse(SE_SOCKET_OPEN, QString::fromStdString(name));
}

void CSocketControlImpl::on_socket_closed(RoomClient&, const std::string& name)
{
    // Other namespaces are ignored: if the room's is "/room", the closing of "/" leaves the flag
    // as it was.
    if (name == currentNamespace())
        bSocketOpened = false;
}

void CSocketControlImpl::on_open(RoomClient& room)
{
    qDebug() << "Signal server opened";
    // Before the namespace opens: a server that refuses the room answers with an error packet,
    // which must be reported too.
    room.client->socket(currentNamespace())->on_error(guarded<const sio::message::ptr&>(&room, &CSocketControlImpl::on_error));
    emitResponse(SE_CONNECTION_OPEN);
    // From here on, reconnect tries start from openedDelayMs instead of the delay the client was
    // made with.
    unsigned delay;
    {
        std::lock_guard<std::mutex> lock(policyMutex);
        delay = policy.openedDelayMs;
    }
    room.client->set_reconnect_delay(delay);
}

void CSocketControlImpl::on_closed(RoomClient& room, sio::client::close_reason)
{
    qDebug() << "Signal server closed";
    // Tells a later quit that the end has been reported, so it does not raise a second
    // SE_CONNECTION_CLOSED.
    room.ended = true;
    emitResponse(SE_CONNECTION_CLOSED);
}

void CSocketControlImpl::on_failed(RoomClient& room)
{
    qDebug() << "Signal server failed";
    room.ended = true;
    emitResponse(SE_CONNECTION_FAILED);
}

void CSocketControlImpl::on_reconnect(RoomClient&, unsigned, unsigned)
{
    // ended stays false while the client is between tries, so a quit during the wait still reports
    // the end, unless its reason is 11.
    qDebug() << "Signal server reconnect";
    emitResponse(SE_RECONNECTING);
}

void CSocketControlImpl::on_error(RoomClient&, const sio::message::ptr&)
{
    qDebug() << "Signal server error";
    emitResponse(SE_SOCKET_ERROR);
}

void CSocketControlImpl::on_new_sid(RoomClient& room)
{
    // Asks this room's own client and not sessionId(), which answers for whichever client is
    // current.
    const std::string sid = room.client->get_sessionid();
    if (sid.empty())
        return;
    qDebug().noquote() << "new sid:" << QString::fromStdString(sid);
    std::lock_guard<std::mutex> lock(sessionMutex);
    rememberSessionId(m_recentSessionIds, QString::fromUtf8(sid.c_str()));
}

// Appends and then drops from the front until three are left: a, b, c plus d becomes b, c, d.
// Repeated ids are kept as separate entries. It takes no lock itself; on_new_sid holds
// sessionMutex around the call.
void CSocketControlImpl::rememberSessionId(QStringList& ids, const QString& id)
{
    if (id.isEmpty())
        return;
    ids.append(id);
    while (ids.size() > 3)
        ids.removeFirst();
}

void CSocketControlImpl::on_closed_no_notify(RoomClient& room, sio::client::close_reason)
{
    room.ended = true;
    qDebug() << "Signal server closed with no notify";
}

// Attaches the error handler, the table and the channels to the socket of the stored namespace.
// The error handler is set again although on_open did so, because on_open used the name known
// before this namespace opened.
void CSocketControlImpl::bind_event(RoomClient& room)
{
    const sio::socket_ptr s = room.client->socket(currentNamespace());
    RoomClient* r = &room;
    s->on_error(guarded<const sio::message::ptr&>(r, &CSocketControlImpl::on_error));
    for (const EventBinding& binding : eventBindings()) {
        // A list handler wins over a single-message one and receives all the event's arguments; an
        // entry with neither is skipped.
        if (binding.listHandler) {
            const ListEventHandler handler = binding.listHandler;
            s->on(binding.name, sio::socket::adapts_func([this, r, handler](const std::string& name, const sio::message::list& args,
                                                                             bool needAck, sio::message::list& ack) {
                      std::lock_guard<std::mutex> lock(r->mutex);
                      t_networkRoom = r;
                      if (r->live)
                          (this->*handler)(name, args, needAck, ack);
                  }));
            continue;
        }
        if (!binding.handler)
            continue;
        const EventHandler handler = binding.handler;
        s->on(binding.name, sio::socket::adapt_func([this, r, handler](const std::string& name, const sio::message::ptr& data,
                                                                        bool needAck, sio::message::list& ack) {
                  std::lock_guard<std::mutex> lock(r->mutex);
                  t_networkRoom = r;
                  if (r->live)
                      (this->*handler)(name, data, needAck, ack);
              }));
    }
    // The feature channels, in their creation order; t_networkRoom names this client meanwhile.
    const RoomClient* previous = t_networkRoom;
    // guardedChannelHandler and guardedChannelListHandler read this pointer to learn which room
    // they guard. If it were null here, the channels' handlers would be attached without the mutex
    // and the live check.
    t_networkRoom = r;
    forEachChannel([&s](auto* channel) { channel->bind_event(s); });
    t_networkRoom = previous;
}

// ---- refusal events ------------------------------------------------------------------------

void CSocketControlImpl::on_token_error_event(const std::string&, const sio::message::ptr&, bool, sio::message::list&)
{
    emitResponse(SE_TOKEN_ERROR_EVENT);
}

void CSocketControlImpl::on_lesson_completed_event(const std::string&, const sio::message::ptr&, bool, sio::message::list&)
{
    emitResponse(SE_LESSON_COMPLETED_EVENT);
}

void CSocketControlImpl::on_connect_error_event(const std::string&, const sio::message::ptr& data, bool, sio::message::list&)
{
    // Text is passed on only when the payload is a string; for any other payload, or none, the
    // event is still reported with empty text.
    QString text;
    if (data && data->get_kind() == sio::message::kind_string)
        text = QString::fromUtf8(data->get_string().c_str(), static_cast<int>(data->get_string().size()));
    emitResponse(SE_CONNECT_ERROR_EVENT, text);
}

void CSocketControlImpl::on_lesson_unopened_event(const std::string&, const sio::message::ptr&, bool, sio::message::list&)
{
    emitResponse(SE_LESSON_UNOPENED_EVENT);
}

void CSocketControlImpl::on_refresh_user_stats_event(const std::string&, const sio::message::ptr&, bool, sio::message::list&)
{
}

// ---- Answer machine and red packets channels ------------------------------------------------

sio::socket::adapts_func CSocketControlImpl::guardedChannelListHandler(
    std::function<void(const std::string&, const sio::message::list&, bool, sio::message::list&)> handler)
{
    // Same rule as in guardedChannelHandler, for handlers that take the whole argument list: the
    // room is fixed when the handler is wrapped, not when the event arrives.
    RoomClient* r = const_cast<RoomClient*>(t_networkRoom);
    if (!r)
        return handler;
    return [r, handler = std::move(handler)](const std::string& name, const sio::message::list& args, bool needAck,
                                             sio::message::list& ack) {
        std::lock_guard<std::mutex> lock(r->mutex);
        t_networkRoom = r;
        if (r->live)
            handler(name, args, needAck, ack);
    };
}

void CSocketControlImpl::respondRedPackets(SignalEventType code, const QString& text, int status)
{
    respondRedPacketsWith(code, text, status, SocketPayload());
}

void CSocketControlImpl::respondRedPacketsWith(SignalEventType code, const QString& text, int status, SocketPayload payload)
{
    // The payload sits behind a shared pointer, so copies of the closure share it instead of
    // duplicating it. The closure moves the payload out, so it may run once; a second run would
    // deliver what the move left behind.
    auto owner = std::make_shared<SocketPayload>(std::move(payload));
    raise([code, text, status, owner](CSocketControl& facade) {
        facade.deliverRedPacketsResponse(code, text, status, std::move(*owner));
    });
}
