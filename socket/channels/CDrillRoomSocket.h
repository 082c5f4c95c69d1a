#pragma once
// The drill room (the group room): the teacher opens a room for chosen students, reads its
// state, seats and applications, agrees to applications, detaches students, switches the own
// camera and microphone inside it and closes it; a student applies to join. Every room is named
// by the realm the server gives it, which comes back as the text of the room's results.
#include "ChannelAckDeadlines.h"
#include "ChannelFrame.h"
#include "SignalEventType.h"
#include "SocketEventRecords.h"
#include "YqUserInfo.h"
#include "sio_socket.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <deque>
#include <memory>
#include <mutex>
#include <string>

class CSocketControlImpl;

// One seat of a drill room: items of the seat lists of codes 184, 185, 188, 189 and 196.
struct DrillRoomSeatInfo {
    QString seatName;
    bool occupied = false;
    QString userId;
    YqUserInfo userInfo;
};

// One student by name: the applicant of code 187, items of the lists of codes 191 and 197.
struct StudentNameItemInfo {
    QString username;
    QString userId;
};

class CDrillRoomSocket
{
public:
    explicit CDrillRoomSocket(CSocketControlImpl* impl);
    virtual ~CDrillRoomSocket();

    void bind_event(std::shared_ptr<sio::socket> socket);
    // The server events of this channel and their handlers, in binding order.
    static const std::vector<channelframe::Binding<CDrillRoomSocket>>& eventBindings();

    // Requests (caller's thread). Each is sent unchecked; a request whose answer a window waits
    // for ends in a result also when no answer comes (ChannelAckDeadlines).
    void drillRoomState();
    void openDrillRoom(const QStringList& userIds);
    void applyJoinDrillRoom(const QString& roomRealm);
    void agreeJoinDrillRoom(const QString& roomRealm, const QStringList& userIds);
    void detachDrillRoomUser(const QString& roomRealm, QStringList userIds);
    void closeDrillRoom(const QString& roomRealm);
    void drillRoomSeatInfo(const QString& roomRealm);
    void drillRoomApplyUserInfo(const QString& roomRealm);
    void drillRoomSetupVideo(const QString& roomRealm, bool disabled);
    void drillRoomSetupMic(const QString& roomRealm, bool disabled);

    // Acknowledgements (network thread): codes 183 to 192, 196 and 197.
    void on_drill_room_state_ack(const sio::message::list& ack);
    void on_open_drill_room_ack(const sio::message::list& ack);
    void on_apply_join_drill_room_ack(const sio::message::list& ack);
    void on_agree_join_drill_room_ack(const sio::message::list& ack);
    void on_detach_drill_room_user_ack(const sio::message::list& ack, QStringList userIds);
    void on_close_drill_room_ack(const sio::message::list& ack);
    void on_drill_room_seat_info_ack(const sio::message::list& ack);
    void on_drill_room_apply_user_info_ack(const sio::message::list& ack);
    void on_drill_room_setup_video_ack(const sio::message::list& ack);
    void on_drill_room_setup_mic_ack(const sio::message::list& ack);

    // Server events (network thread): codes 55, 185, 187, 189, 191 and 193. Events of a room
    // that was closed are ignored.
    void on_open_drill_room_event(const std::string& name, const sio::message::ptr& data, bool needAck, sio::message::list& ack);
    void on_apply_join_drill_room_event(const std::string& name, const sio::message::ptr& data, bool needAck, sio::message::list& ack);
    void on_join_drill_room_user_event(const std::string& name, const sio::message::ptr& data, bool needAck, sio::message::list& ack);
    void on_detach_drill_room_user_event(const std::string& name, const sio::message::ptr& data, bool needAck, sio::message::list& ack);
    void on_close_drill_room_event(const std::string& name, const sio::message::ptr& data, bool needAck, sio::message::list& ack);
    void on_drill_room_setup_video_event(const std::string& name, const sio::message::ptr& data, bool needAck, sio::message::list& ack);
    void on_drill_room_setup_mic_event(const std::string& name, const sio::message::ptr& data, bool needAck, sio::message::list& ack);

    // True once the server announced that @p roomRealm closed.
    bool isClosedRoom(const QString& roomRealm) const;

private:
    void emitSocket(const std::string& event, const sio::message::list& args,
                    const std::function<void(const sio::message::list&)>& ack,
                    channelframe::FailureReport failure = channelframe::FailureReport());

    // Reports an opened room as @p code; nothing without a realm.
    void praiseOpenDrillRoom(const sio::message::ptr& msg, SignalEventType code);
    static void praiseSeatInfoList(QList<DrillRoomSeatInfo>* list, const sio::message::ptr& arr);
    static void praiseSeatInfo(const sio::message::ptr& msg, DrillRoomSeatInfo& seat);
    static void praiseStudentNameItemInfoList(QList<StudentNameItemInfo>* list, const sio::message::ptr& arr);
    static void reportMediaSetup(const sio::message::ptr& data, int media);
    void rememberClosedRoom(const QString& roomRealm);
    // True, with a log line, for an event of a closed room.
    bool ignoredAsClosed(const char* handler, const QString& roomRealm) const;

    CSocketControlImpl* m_impl; // not owned; set once
    // Realms of rooms closed lately, oldest first; written and read on the network thread and by
    // tests, so guarded.
    mutable std::mutex m_closedMutex;
    std::deque<QString> m_closedRooms;
};
