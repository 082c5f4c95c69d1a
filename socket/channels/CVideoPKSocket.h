#pragma once
// The classroom's video PK: the teacher prepares a PK, seats members on its two sides, starts
// and ends it, fetches and closes its result page; the room server broadcasts the same steps and
// the members' coin refreshes. Every outcome is one sigSignalResponse with a code from 216 to
// 233 and a record of VideoPKRecords.h.
//
// Threads: requests run on the caller's thread (the GUI thread through the facade); handlers and
// parsers run on the network thread. The channel keeps no state: the refresh flag of
// pkUsersInfo travels to its acknowledgement as a copy inside the bound callback.
#include "ChannelAckDeadlines.h"
#include "ChannelFrame.h"
#include "SignalEventType.h"
#include "VideoPKRecords.h"
#include "sio_socket.h"

#include <QList>
#include <QMap>
#include <QString>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CSocketControlImpl;

class CVideoPKSocket
{
public:
    explicit CVideoPKSocket(CSocketControlImpl* impl);
    virtual ~CVideoPKSocket();

    void bind_event(std::shared_ptr<sio::socket> socket);
    // The server events of this channel and their handlers, in binding order.
    static const std::vector<channelframe::Binding<CVideoPKSocket>>& eventBindings();

    // Requests; each logs first. pkAddUser sends nothing without a user id and a group id below
    // 0, pkRemoveUser nothing without a user id; neither reports the refusal.
    void pkReady(int vsCount);
    void pkAddUser(int pkId, const QString& userId, bool opsLeft, int seat, int groupId);
    void pkRemoveUser(int pkId, const QString& userId);
    void pkBasicInfo(int pkId);
    void pkUsersInfo(int pkId, bool refresh);
    void pkStart(int pkId);
    void pkEnd(int pkId);
    void pkResultInfo(int pkId);
    void pkResultPageClose(int pkId, bool uiForceClose);

    // Acknowledgements (network thread).
    void on_pk_ready_ack(const sio::message::list& ack);
    void on_pk_add_user_ack(const sio::message::list& ack);
    void on_pk_remove_user_ack(const sio::message::list& ack);
    void on_pk_basic_info_ack(const sio::message::list& ack);
    void on_pk_users_info_ack(const sio::message::list& ack, bool refresh);
    void on_pk_start_ack(const sio::message::list& ack);
    void on_pk_end_ack(const sio::message::list& ack);
    void on_pk_result_info_ack(const sio::message::list& ack);
    void on_pk_result_page_close_ack(const sio::message::list& ack);

    // Server events (network thread).
    void on_pk_ready_event(const std::string& name, const sio::message::ptr& data, bool needAck, sio::message::list& ack);
    void on_pk_add_user_event(const std::string& name, const sio::message::ptr& data, bool needAck, sio::message::list& ack);
    void on_pk_remove_user_event(const std::string& name, const sio::message::ptr& data, bool needAck, sio::message::list& ack);
    void on_pk_start_event(const std::string& name, const sio::message::ptr& data, bool needAck, sio::message::list& ack);
    void on_pk_end_event(const std::string& name, const sio::message::ptr& data, bool needAck, sio::message::list& ack);
    void on_pk_result_page_close_event(const std::string& name, const sio::message::ptr& data, bool needAck,
                                       sio::message::list& ack);
    void on_pk_refresh_user_coin_event(const std::string& name, const sio::message::ptr& data, bool needAck,
                                       sio::message::list& ack);
    void on_pk_refresh_user_coin_chunk_event(const std::string& name, const sio::message::ptr& data, bool needAck,
                                             sio::message::list& ack);

    // Parse and report with @p code: nothing for a message that is not an object, except
    // praisePkStart, which always reports (a null payload without an object or without success).
    static void praisePkReady(const sio::message::ptr& message, SignalEventType code);
    static void praisePkUser(const sio::message::ptr& message, SignalEventType code);
    static void praisePkStart(const sio::message::ptr& message, bool success, const QString& text, SignalEventType code);
    static void praisePkEnd(const sio::message::ptr& message, SignalEventType code);
    static void praisePkResultClose(const sio::message::ptr& message, SignalEventType code);
    // Fill only: every member of the basic record, the user arrays included.
    static void praisePkBasicInfo(const sio::message::ptr& message, PKBasicInfo* info);
    // Appends one member per array element (defaults for an element that is not an object).
    static void praisePkUserInfo(const sio::message::ptr& message, QList<PKUserExtraInfo>& list);
    // Reads all fourteen keys of an object; anything else leaves the record as it is.
    static void praisePkUserExtraInfo(const sio::message::ptr& message, PKUserExtraInfo& info);

    // The records of the basic-info and users-info replies (no user arrays, no "failTips").
    static std::unique_ptr<PKBasicInfo> basicInfoReply(const sio::message::ptr& data);
    static std::unique_ptr<PKUsersInfo> usersInfoReply(const sio::message::ptr& data);
    // Coin maps: one entry of an object, or the entries of an array's objects (last one of a user
    // wins); null for a message of the wrong kind.
    static std::unique_ptr<QMap<QString, int>> coinRefresh(const sio::message::ptr& message);
    static std::unique_ptr<QMap<QString, int>> coinRefreshChunk(const sio::message::ptr& message);

private:
    // Sends while the back pointer exists; no answer in time, or no room client, runs @p failure.
    void emitSocket(const std::string& name, const sio::message::list& arguments,
                    const std::function<void(const sio::message::list&)>& ack, channelframe::FailureReport failure);
    void sendPkId(const char* event, const char* logText, int pkId, void (CVideoPKSocket::*handler)(const sio::message::list&),
                  channelframe::FailureReport failure);

    CSocketControlImpl* m_impl; // not owned; set once
};
