/*
 * Sends the drill room requests and turns their answers and the server's room events into reports
 * through CSocketControlImpl::respond. Requests pack the room realm and user ids into one object
 * and leave through emitSocket; answers and events then share the praise... readers, which build
 * the seat and name lists. The one changing state is a short, mutex-guarded memory of closed
 * realms. The close event fills it, and the open, apply, join, detach and close events consult it
 * so that late messages for a closed room are dropped.
 */
#include "CDrillRoomSocket.h"

#include "CSocketControlImpl.h"
#include "SocketAck.h"

#include <QDebug>

#include <algorithm>

namespace {

// Upper limit of the closed-room memory. When a 17th realm is added the oldest is forgotten, and
// events for that one would be reported again.
constexpr size_t closedRoomsKept = 16;

// An empty list gives an empty array, so the key it is stored under is still sent.
sio::message::ptr stringArray(const QStringList& items)
{
    const sio::message::ptr array = sio::array_message::create();
    for (const QString& item : items)
        array->get_vector().push_back(sioread::str(item));
    return array;
}

// The returned pointer is shared and its map stays writable, which lets callers add "userIds" or
// "disabled" to the same object before sending it.
sio::message::ptr realmObject(const QString& roomRealm)
{
    const sio::message::ptr object = sio::object_message::create();
    object->get_map()["roomRealm"] = sioread::str(roomRealm);
    return object;
}

} // namespace

CDrillRoomSocket::CDrillRoomSocket(CSocketControlImpl* impl)
    : m_impl(impl)
{
}

CDrillRoomSocket::~CDrillRoomSocket() = default;

const std::vector<channelframe::Binding<CDrillRoomSocket>>& CDrillRoomSocket::eventBindings()
{
    // All of these names except join_drill_room_user are also names of requests sent below. The
    // answer to a request comes back through the callback given to emitSocket; a message the
    // server sends by itself comes through this table.
    static const std::vector<channelframe::Binding<CDrillRoomSocket>> table = {
        {"open_drill_room", &CDrillRoomSocket::on_open_drill_room_event},
        {"apply_join_drill_room", &CDrillRoomSocket::on_apply_join_drill_room_event},
        {"join_drill_room_user", &CDrillRoomSocket::on_join_drill_room_user_event},
        {"detach_drill_room_user", &CDrillRoomSocket::on_detach_drill_room_user_event},
        {"close_drill_room", &CDrillRoomSocket::on_close_drill_room_event},
        {"drill_room_setup_video", &CDrillRoomSocket::on_drill_room_setup_video_event},
        {"drill_room_setup_mic", &CDrillRoomSocket::on_drill_room_setup_mic_event},
    };
    return table;
}

void CDrillRoomSocket::bind_event(std::shared_ptr<sio::socket> socket)
{
    if (socket)
        channelframe::bindAll(m_impl, *socket, this);
}

void CDrillRoomSocket::emitSocket(const std::string& event, const sio::message::list& args,
                                  const std::function<void(const sio::message::list&)>& ack,
                                  channelframe::FailureReport failure)
{
    // The two device switches pass no failure report and so use the default from the declaration;
    // every other request names its own.
    channelframe::ChannelAckDeadlines::instance().send(m_impl, event, args, ack, std::move(failure));
}

// ---- requests ------------------------------------------------------------------------------

void CDrillRoomSocket::drillRoomState()
{
    qDebug() << "drillRoomState";
    // The acknowledgement reports SE_DRILL_ROOM_STATE_ACK only for a usable answer, so the failure
    // is not tied to that code either.
    emitSocket("drill_room_state", sio::message::list(), [this](const sio::message::list& ack) { on_drill_room_state_ack(ack); },
               channelframe::genericFailure());
}

void CDrillRoomSocket::openDrillRoom(const QStringList& userIds)
{
    qDebug() << "openDrillRoom";
    const sio::message::ptr object = sio::object_message::create();
    object->get_map()["userIds"] = stringArray(userIds);
    // The object converts implicitly to an argument list with that single element.
    emitSocket("open_drill_room", object, [this](const sio::message::list& ack) { on_open_drill_room_ack(ack); },
               channelframe::genericFailure());
}

void CDrillRoomSocket::applyJoinDrillRoom(const QString& roomRealm)
{
    qDebug() << "applyJoinDrillRoom";
    // A failure carries -1, the same status on_apply_join_drill_room_ack gives a refusal. This
    // request counts 0 as success, unlike detach and close, where 0 is the failure.
    emitSocket("apply_join_drill_room", realmObject(roomRealm),
               [this](const sio::message::list& ack) { on_apply_join_drill_room_ack(ack); },
               channelframe::failureAs(SE_APPLY_JOIN_DRILL_ROOM_ACK, -1));
}

void CDrillRoomSocket::agreeJoinDrillRoom(const QString& roomRealm, const QStringList& userIds)
{
    qDebug() << "agreeJoinDrillRoom";
    const sio::message::ptr object = realmObject(roomRealm);
    object->get_map()["userIds"] = stringArray(userIds);
    emitSocket("agree_join_drill_room", object, [this](const sio::message::list& ack) { on_agree_join_drill_room_ack(ack); },
               channelframe::genericFailure());
}

void CDrillRoomSocket::detachDrillRoomUser(const QString& roomRealm, QStringList userIds)
{
    qDebug() << "detachDrillRoomUser";
    const sio::message::ptr object = realmObject(roomRealm);
    object->get_map()["userIds"] = stringArray(userIds);
    // Both callbacks keep their own copy of the ids, because the report has to name the users the
    // request was about and the answer's data is not read for them.
    emitSocket("detach_drill_room_user", object,
               [this, userIds](const sio::message::list& ack) { on_detach_drill_room_user_ack(ack, userIds); },
               [userIds](const QString& text) {
                   // Status 0 means not detached, as for a refused answer. The list is copied into
                   // the record because a capture is const inside a lambda that is not mutable.
                   CSocketControlImpl::respond(SE_DETACH_DRILL_ROOM_USER_ACK, std::make_unique<QStringList>(userIds), text, 0);
               });
}

void CDrillRoomSocket::closeDrillRoom(const QString& roomRealm)
{
    qDebug() << "closeDrillRoom";
    // Status 0 matches what on_close_drill_room_ack reports for a refusal; 1 is a room that was
    // closed.
    emitSocket("close_drill_room", realmObject(roomRealm), [this](const sio::message::list& ack) { on_close_drill_room_ack(ack); },
               channelframe::failureAs(SE_CLOSE_DRILL_ROOM_ACK, 0));
}

void CDrillRoomSocket::drillRoomSeatInfo(const QString& roomRealm)
{
    qDebug() << "drillRoomSeatInfo";
    emitSocket("drill_room_seat_info", realmObject(roomRealm),
               [this](const sio::message::list& ack) { on_drill_room_seat_info_ack(ack); }, channelframe::genericFailure());
}

void CDrillRoomSocket::drillRoomApplyUserInfo(const QString& roomRealm)
{
    qDebug() << "drillRoomApplyUserInfo";
    emitSocket("drill_room_apply_user_info", realmObject(roomRealm),
               [this](const sio::message::list& ack) { on_drill_room_apply_user_info_ack(ack); }, channelframe::genericFailure());
}

// The switches' answers are only logged: nobody waits for them.
void CDrillRoomSocket::drillRoomSetupVideo(const QString& roomRealm, bool disabled)
{
    qDebug() << "drillRoomSetupVideo";
    const sio::message::ptr object = realmObject(roomRealm);
    // The same key comes back in the server's setup event, where reportMediaSetup reads it as
    // MediaControlInfo::off: true switches the device off.
    object->get_map()["disabled"] = sio::bool_message::create(disabled);
    emitSocket("drill_room_setup_video", object, [this](const sio::message::list& ack) { on_drill_room_setup_video_ack(ack); });
}

void CDrillRoomSocket::drillRoomSetupMic(const QString& roomRealm, bool disabled)
{
    qDebug() << "drillRoomSetupMic";
    const sio::message::ptr object = realmObject(roomRealm);
    object->get_map()["disabled"] = sio::bool_message::create(disabled);
    emitSocket("drill_room_setup_mic", object, [this](const sio::message::list& ack) { on_drill_room_setup_mic_ack(ack); });
}

// ---- acknowledgements ----------------------------------------------------------------------

void CDrillRoomSocket::on_drill_room_state_ack(const sio::message::list& ack)
{
    bool success = false;
    QString text;
    const sio::message::ptr data = m_impl->parseCommonAck(QStringLiteral("drill_room_state"), ack, success, text);
    // A refusal or an answer without data ends here, so SE_DRILL_ROOM_STATE_ACK always stands for
    // a state that was read.
    if (!success || !data)
        return;
    // A server that does not name a capacity is taken to allow 12 students.
    const int capacity = sioread::has(data, "studentCapacity") ? sioread::int32(data, "studentCapacity") : 12;
    auto ids = std::make_unique<QStringList>();
    if (const sio::message::ptr unsupported = sioread::array(data, "unsupportedUserIds")) {
        for (const sio::message::ptr& element : unsupported->get_vector())
            ids->append(sioread::toString(element));
    }
    // The status argument carries the capacity, not a result. With "studentCapacity" 6 and one
    // unsupported id the listener gets status 6 and a list of one; with neither key it gets 12 and
    // an empty list.
    CSocketControlImpl::respond(SE_DRILL_ROOM_STATE_ACK, std::move(ids), QString(), capacity);
}

void CDrillRoomSocket::on_open_drill_room_ack(const sio::message::list& ack)
{
    bool success = false;
    QString text;
    const sio::message::ptr data = m_impl->parseCommonAck(QStringLiteral("open_drill_room"), ack, success, text);
    // Shares its reader with the open event, but the answer to our own request is not checked
    // against the closed rooms.
    if (success && data)
        praiseOpenDrillRoom(data, SE_OPEN_DRILL_ROOM_ACK);
}

void CDrillRoomSocket::on_apply_join_drill_room_ack(const sio::message::list& ack)
{
    qDebug() << "on_apply_join_drill_room_ack";
    bool success = false;
    QString text;
    m_impl->parseCommonAck(QStringLiteral("on_apply_join_drill_room_ack"), ack, success, text);
    // Reported for success and refusal alike, so the applicant always learns the outcome; the text
    // is the one parseCommonAck filled in.
    CSocketControlImpl::respond(SE_APPLY_JOIN_DRILL_ROOM_ACK, text, success ? 0 : -1);
}

void CDrillRoomSocket::on_agree_join_drill_room_ack(const sio::message::list& ack)
{
    qDebug() << "on_agree_join_drill_room_ack";
    bool success = false;
    QString text;
    const sio::message::ptr data = m_impl->parseCommonAck(QStringLiteral("on_agree_join_drill_room_ack"), ack, success, text);
    if (!success || !data)
        return;
    auto seats = std::make_unique<QList<DrillRoomSeatInfo>>();
    // If the value is not an array the list stays empty and is still reported, with status 1.
    praiseSeatInfoList(seats.get(), sioread::value(data, "joinUserSeatInfos"));
    CSocketControlImpl::respond(SE_AGREE_JOIN_DRILL_ROOM_ACK, std::move(seats), QString(), 1);
}

void CDrillRoomSocket::on_detach_drill_room_user_ack(const sio::message::list& ack, QStringList userIds)
{
    qDebug() << "on_detach_drill_room_user_ack";
    bool success = false;
    QString text;
    m_impl->parseCommonAck(QStringLiteral("on_detach_drill_room_user_ack"), ack, success, text);
    // The ids are those of the request, handed over by the lambda. They go out on refusal too, so
    // the listener can tell which users stayed.
    CSocketControlImpl::respond(SE_DETACH_DRILL_ROOM_USER_ACK, std::make_unique<QStringList>(std::move(userIds)), text,
                                success ? 1 : 0);
}

void CDrillRoomSocket::on_close_drill_room_ack(const sio::message::list& ack)
{
    qDebug() << "on_close_drill_room_ack";
    bool success = false;
    QString text;
    m_impl->parseCommonAck(QStringLiteral("on_close_drill_room_ack"), ack, success, text);
    CSocketControlImpl::respond(SE_CLOSE_DRILL_ROOM_ACK, text, success ? 1 : 0);
}

void CDrillRoomSocket::on_drill_room_seat_info_ack(const sio::message::list& ack)
{
    qDebug() << "on_drill_room_seat_info_ack";
    bool success = false;
    QString text;
    const sio::message::ptr data = m_impl->parseCommonAck(QStringLiteral("on_drill_room_seat_info_ack"), ack, success, text);
    // The presence of the key decides, not the success flag. Without "seatInfos" there is no
    // report; with an empty array an empty list is reported, which means a room with no seats
    // listed.
    if (!data || !sioread::has(data, "seatInfos"))
        return;
    auto seats = std::make_unique<QList<DrillRoomSeatInfo>>();
    praiseSeatInfoList(seats.get(), sioread::value(data, "seatInfos"));
    CSocketControlImpl::respond(SE_DRILL_ROOM_SEAT_INFO_ACK, std::move(seats));
}

void CDrillRoomSocket::on_drill_room_apply_user_info_ack(const sio::message::list& ack)
{
    qDebug() << "on_drill_room_apply_user_info_ack";
    bool success = false;
    QString text;
    const sio::message::ptr data = m_impl->parseCommonAck(QStringLiteral("on_drill_room_apply_user_info_ack"), ack, success, text);
    // Same rule as for the seats: no key, no report, while an empty array reports that nobody is
    // applying.
    if (!data || !sioread::has(data, "applyUserInfos"))
        return;
    auto names = std::make_unique<QList<StudentNameItemInfo>>();
    praiseStudentNameItemInfoList(names.get(), sioread::value(data, "applyUserInfos"));
    CSocketControlImpl::respond(SE_DRILL_ROOM_APPLY_USER_INFO_ACK, std::move(names));
}

void CDrillRoomSocket::on_drill_room_setup_video_ack(const sio::message::list& ack)
{
    qDebug() << "on_drill_room_setup_video_ack";
    bool success = false;
    QString text;
    m_impl->parseCommonAck(QStringLiteral("on_drill_room_setup_video_ack"), ack, success, text);
}

void CDrillRoomSocket::on_drill_room_setup_mic_ack(const sio::message::list& ack)
{
    qDebug() << "on_drill_room_setup_mic_ack";
    bool success = false;
    QString text;
    m_impl->parseCommonAck(QStringLiteral("on_drill_room_setup_mic_ack"), ack, success, text);
}

// ---- events --------------------------------------------------------------------------------

void CDrillRoomSocket::on_open_drill_room_event(const std::string&, const sio::message::ptr& data, bool, sio::message::list&)
{
    qDebug() << "socket event: on_open_drill_room_event";
    // An open event that arrives after its room was closed must not bring the room back. An empty
    // realm passes this check, but praiseOpenDrillRoom then drops it.
    if (!sioread::isObject(data) || ignoredAsClosed("on_open_drill_room_event", sioread::string(data, "roomRealm")))
        return;
    praiseOpenDrillRoom(data, SE_OPEN_DRILL_ROOM_EVENT);
}

void CDrillRoomSocket::on_apply_join_drill_room_event(const std::string&, const sio::message::ptr& data, bool, sio::message::list&)
{
    qDebug() << "on_apply_join_drill_room_event";
    // An applicant is useful only with the room, the id and the name, so a message lacking one of
    // them is dropped before anything is built.
    if (!sioread::has(data, "roomRealm") || !sioread::has(data, "userId") || !sioread::has(data, "username"))
        return;
    const QString realm = sioread::string(data, "roomRealm");
    if (ignoredAsClosed("on_apply_join_drill_room_event", realm))
        return;
    auto applicant = std::make_unique<StudentNameItemInfo>();
    applicant->userId = sioread::string(data, "userId");
    applicant->username = sioread::string(data, "username");
    // The realm travels in the text argument, as in the other room events, so the listener can
    // match the report to its room.
    CSocketControlImpl::respond(SE_APPLY_JOIN_DRILL_ROOM_EVENT, std::move(applicant), realm);
}

void CDrillRoomSocket::on_join_drill_room_user_event(const std::string&, const sio::message::ptr& data, bool, sio::message::list&)
{
    qDebug() << "on_join_drill_room_user_event";
    if (!sioread::isObject(data))
        return;
    const QString realm = sioread::string(data, "roomRealm");
    // Only a remembered realm stops the event. A message without "roomRealm" counts as not closed
    // and is reported with an empty realm.
    if (ignoredAsClosed("on_join_drill_room_user_event", realm))
        return;
    auto seats = std::make_unique<QList<DrillRoomSeatInfo>>();
    praiseSeatInfoList(seats.get(), sioread::value(data, "joinUserSeatInfos"));
    CSocketControlImpl::respond(SE_JOIN_DRILL_ROOM_USER_EVENT, std::move(seats), realm);
}

void CDrillRoomSocket::on_detach_drill_room_user_event(const std::string&, const sio::message::ptr& data, bool, sio::message::list&)
{
    qDebug() << "on_detach_drill_room_user_event";
    if (!sioread::isObject(data))
        return;
    const QString realm = sioread::string(data, "roomRealm");
    if (ignoredAsClosed("on_detach_drill_room_user_event", realm))
        return;
    auto names = std::make_unique<QList<StudentNameItemInfo>>();
    // The detached users arrive as id and name pairs, unlike the detach acknowledgement, which
    // reports plain ids.
    praiseStudentNameItemInfoList(names.get(), sioread::value(data, "detachUserInfos"));
    CSocketControlImpl::respond(SE_DETACH_DRILL_ROOM_USER_EVENT, std::move(names), realm);
}

void CDrillRoomSocket::on_close_drill_room_event(const std::string&, const sio::message::ptr& data, bool, sio::message::list&)
{
    qDebug() << "on_close_drill_room_event";
    if (!sioread::isObject(data))
        return;
    const QString realm = sioread::string(data, "roomRealm");
    // Makes a repeated close harmless: the first one stores the realm, the second finds it and is
    // not reported again.
    if (ignoredAsClosed("on_close_drill_room_event", realm))
        return;
    // Stored before the report goes out, so whatever the report sets off already finds the room
    // closed. This is the only place that adds to the memory; the acknowledgement of
    // closeDrillRoom does not.
    rememberClosedRoom(realm);
    CSocketControlImpl::respond(SE_CLOSE_DRILL_ROOM_EVENT, realm);
}

void CDrillRoomSocket::on_drill_room_setup_video_event(const std::string&, const sio::message::ptr& data, bool, sio::message::list&)
{
    qDebug() << "on_drill_room_setup_video_event";
    // Media number 1 is the camera here and 2, in the next handler, the microphone; everything
    // else about the two events is the same.
    reportMediaSetup(data, 1);
}

void CDrillRoomSocket::on_drill_room_setup_mic_event(const std::string&, const sio::message::ptr& data, bool, sio::message::list&)
{
    qDebug() << "on_drill_room_setup_mic_event";
    reportMediaSetup(data, 2);
}

// ---- readers -------------------------------------------------------------------------------

void CDrillRoomSocket::reportMediaSetup(const sio::message::ptr& data, int media)
{
    if (!sioread::isObject(data))
        return;
    // The switch is reported as an ordinary media control, so listeners need no drill room case. A
    // microphone event with "disabled" true for user "7" becomes off = true, mediaKind and
    // mediaType 2, groupSeq 0 and userIds ["7"].
    auto info = std::make_unique<MediaControlInfo>();
    info->off = sioread::boolean(data, "disabled");
    info->mediaKind = media; // the subscription follows the device
    info->mediaType = media;
    info->groupSeq = 0;
    info->role = sioread::string(data, "role");
    // The braces make a list of exactly one entry, even when the id read is empty.
    info->userIds = QStringList{sioread::string(data, "userId")};
    CSocketControlImpl::respond(SE_MEDIA_CONTROL, std::move(info));
}

// Reads an opened room for both the acknowledgement and the event; the code passed in tells the
// listener which of them it was. A room without a realm cannot be addressed by later requests, so
// it is not reported.
void CDrillRoomSocket::praiseOpenDrillRoom(const sio::message::ptr& msg, SignalEventType code)
{
    if (!sioread::isObject(msg))
        return;
    const QString realm = sioread::string(msg, "roomRealm");
    if (realm.isEmpty())
        return;
    // A missing "seatInfos" reports the realm alone, without a record, while an empty array
    // reports an empty list. Listeners can tell seats not sent from no seats.
    if (!sioread::has(msg, "seatInfos")) {
        CSocketControlImpl::respond(code, realm);
        return;
    }
    auto seats = std::make_unique<QList<DrillRoomSeatInfo>>();
    praiseSeatInfoList(seats.get(), sioread::value(msg, "seatInfos"));
    CSocketControlImpl::respond(code, std::move(seats), realm);
}

// Appends to what the list already holds and never clears it; the callers in this class pass a new
// list.
void CDrillRoomSocket::praiseSeatInfoList(QList<DrillRoomSeatInfo>* list, const sio::message::ptr& arr)
{
    if (!list || !sioread::isArray(arr))
        return;
    for (const sio::message::ptr& element : arr->get_vector()) {
        // Elements that are not objects are skipped, so a position in the result may differ from
        // the position in the server's array. Use seatName to identify a seat.
        if (!sioread::isObject(element))
            continue;
        DrillRoomSeatInfo seat;
        praiseSeatInfo(element, seat);
        list->append(seat);
    }
}

// Every key is optional and a missing one leaves the member as it was, so the caller passes a new
// seat for each element; reusing one would carry the previous occupant over.
void CDrillRoomSocket::praiseSeatInfo(const sio::message::ptr& msg, DrillRoomSeatInfo& seat)
{
    if (sioread::has(msg, "seatName"))
        seat.seatName = sioread::string(msg, "seatName");
    if (sioread::has(msg, "occupied"))
        seat.occupied = sioread::boolean(msg, "occupied");
    if (sioread::has(msg, "userId"))
        seat.userId = sioread::string(msg, "userId");
    if (sioread::has(msg, "userInfo"))
        CSocketControlImpl::parseUserInfo(sioread::value(msg, "userInfo"), seat.userInfo);
}

void CDrillRoomSocket::praiseStudentNameItemInfoList(QList<StudentNameItemInfo>* list, const sio::message::ptr& arr)
{
    if (!list || !sioread::isArray(arr))
        return;
    for (const sio::message::ptr& element : arr->get_vector()) {
        // An entry needs both keys; an incomplete one is left out and the rest of the list is
        // still read.
        if (!sioread::has(element, "userId") || !sioread::has(element, "username"))
            continue;
        // The values follow the member order of StudentNameItemInfo, name before id. Both are
        // strings, so swapping them would compile and go unnoticed.
        list->append({sioread::string(element, "username"), sioread::string(element, "userId")});
    }
}

// ---- rooms closed --------------------------------------------------------------------------

void CDrillRoomSocket::rememberClosedRoom(const QString& roomRealm)
{
    if (roomRealm.isEmpty())
        return;
    // One lock covers both the insertion and the trimming, so a reader never sees the list above
    // its limit.
    std::lock_guard<std::mutex> lock(m_closedMutex);
    m_closedRooms.push_back(roomRealm);
    // With 16 realms stored, a new one makes 17 and the oldest leaves from the front, so the list
    // cannot grow during a long session.
    if (m_closedRooms.size() > closedRoomsKept)
        m_closedRooms.pop_front();
}

bool CDrillRoomSocket::isClosedRoom(const QString& roomRealm) const
{
    // An empty realm is never stored, and it is never taken for a closed room.
    if (roomRealm.isEmpty())
        return false;
    std::lock_guard<std::mutex> lock(m_closedMutex);
    // A linear search is enough for at most 16 entries.
    return std::find(m_closedRooms.begin(), m_closedRooms.end(), roomRealm) != m_closedRooms.end();
}

// Returns true when the handler has to stop and report nothing; the drop is logged under the
// handler's name. The check relies on a closed realm not being used for a new room while it is
// still remembered, since that room's events would be dropped as well.
bool CDrillRoomSocket::ignoredAsClosed(const char* handler, const QString& roomRealm) const
{
    if (!isClosedRoom(roomRealm))
        return false;
    qDebug().noquote() << handler << "ignored: the room was closed" << roomRealm;
    return true;
}
