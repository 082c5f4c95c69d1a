// Roster events of the room: users connecting, leaving, kicked, edited, refreshed, their coins,
// new groups of the lecturer's realm and the online student count.
#include "CSocketControl.h"
#include "CSocketControlImpl.h"
#include "SocketEventReaders.h"
#include "CYqYavCore.h"
#include "SocketAck.h"
#include "SocketRecords.h"
#include "sio_json.h"

#include <QDebug>

#include <memory>

namespace {

// Converts with an explicit length, so the bytes need not end in a zero. Used here to compare the
// std::string session id with ids held as QString.
QString utf8(const std::string& bytes)
{
    return QString::fromUtf8(bytes.data(), static_cast<int>(bytes.size()));
}

} // namespace

// Tells a kick of one of the user's own older sessions from a real one. With current session "c"
// and recent sessions "a", "b", "c", a kick of "b" gives true; kicks of "c" or of an unknown "x"
// give false.
bool CSocketControlImpl::isKickOfEarlierSession(const QString& kickedSessionId, const QString& currentSessionId,
                                                const QStringList& recentSessionIds)
{
    // The current session is ruled out before the list is searched, because it may be in the
    // recent list too and its kick must still count. An empty id on either side gives false, so
    // the kick is reported.
    if (currentSessionId.isEmpty() || kickedSessionId.isEmpty() || kickedSessionId == currentSessionId)
        return false;
    return recentSessionIds.contains(kickedSessionId);
}

// Wraps the one new group in a page record, so listeners receive it in the form used for pages of
// groups. The lecturer's realm goes along as the string argument.
void CSocketControlImpl::on_add_realm_group_event(const std::string&, const sio::message::ptr& data, bool, sio::message::list&)
{
    qDebug() << "socket event: on_add_realm_group_event";
    if (!sioread::isObject(data))
        return;
    StudentGroup group;
    parseGroupInfo(data, group);
    auto page = std::make_unique<StudentPage>();
    // The page number is not read from the event; the single group is presented as page 1.
    page->currPageNum = 1;
    page->studentGroups.append(group);
    respond(SE_ADD_REALM_GROUP_EVENT, std::move(page), sioread::string(data, "lecturerRealm"));
}

void CSocketControlImpl::on_user_kicked_event(const std::string&, const sio::message::ptr& data, bool, sio::message::list&)
{
    qDebug() << "socket event: on_user_kicked_event";
    if (!sioread::isObject(data))
        return;
    YqUserInfo kicked;
    parseUserInfo(data, kicked);
    // When the user reconnects, the server may end the older session under the same user id.
    // Reporting that kick would look like the removal of the user who is still connected, so it
    // stops here.
    if (isKickOfEarlierSession(kicked.sessionId, utf8(sessionId()), recentSessionIds())) {
        qDebug() << "unexpected,user kicked by self";
        return;
    }
    // Only the user id is announced; the other fields parsed above serve the session test alone.
    respond(SE_USER_KICKED_EVENT, kicked.userId);
}

namespace {

// The user as code 20 or 21, then the raw object to the whiteboard and the connect-status pages.
void userPresenceEvent(const sio::message::ptr& data, SignalEventType code, const QString& event)
{
    if (!sioread::isObject(data))
        return;
    auto user = std::make_unique<YqUserInfo>();
    CSocketControlImpl::parseUserInfo(data, *user);
    // The record is given away here, so nothing below may use it. The JSON is made from the raw
    // data and therefore also carries fields that parseUserInfo does not read.
    CSocketControlImpl::respond(code, std::move(user));
    QString json;
    get_json_str(json, data);
    // Both signals are emitted in one function with the same text, the whiteboard's first.
    CSocketControlImpl::raise([event, json](CSocketControl& facade) {
        Q_EMIT facade.sigWhiteboardDataEvent(event, json);
        Q_EMIT facade.sigUserConnectStatusEvent(event, json);
    });
}

} // namespace

// The name passed to the pages is a fixed text, not the one received with the event; the
// disconnect handler does the same.
void CSocketControlImpl::on_user_connect_event(const std::string&, const sio::message::ptr& data, bool, sio::message::list&)
{
    qDebug() << "socket event: on_user_connect_event";
    userPresenceEvent(data, SE_USER_CONNECT_EVENT, QStringLiteral("user_connect"));
}

void CSocketControlImpl::on_user_disconnect_event(const std::string&, const sio::message::ptr& data, bool, sio::message::list&)
{
    qDebug() << "socket event: on_user_disconnect_event";
    userPresenceEvent(data, SE_USER_DISCONNECT_EVENT, QStringLiteral("user_disconnect"));
}

// Fills only the id and the name. Listeners should change just the name, because every other field
// holds an initial value and not one from the server.
void CSocketControlImpl::on_edit_user_info_event(const std::string&, const sio::message::ptr& data, bool, sio::message::list&)
{
    qDebug() << "socket event: on_edit_user_info_event";
    if (!sioread::isObject(data))
        return;
    auto user = std::make_unique<YqUserInfo>();
    user->userId = sioread::string(data, "userId");
    user->name = sioread::string(data, "name");
    respond(SE_EDIT_USER_INFO_EVENT, std::move(user));
}

// The data is itself the array here, not an object holding one, so an object raises nothing.
void CSocketControlImpl::on_update_coin_event(const std::string&, const sio::message::ptr& data, bool, sio::message::list&)
{
    qDebug() << "socket event: on_update_coin_event";
    if (!sioread::isArray(data))
        return;
    // The key says what to read from each element, and the member pointer says which field of the
    // user record takes it.
    respond(SE_UPDATE_COIN_EVENT, userCountsOf(data, "coinCount", &YqUserInfo::coinCount));
}

void CSocketControlImpl::on_update_stu_count_event(const std::string&, const sio::message::ptr& data, bool, sio::message::list&)
{
    qDebug() << "socket event: on_update_stu_count_event";
    if (!sioread::isObject(data))
        return;
    // Read before posting, so that the function carries a plain number and does not need the
    // message any more.
    const int count = sioread::int32(data, "stuCount");
    // The count is stored before the code announces it.
    CYqYavCore::instance()->postToCore([count](CYqYavCore& core) {
        core.courseInfo.onlineStudentCount = count;
        // The code carries no number of its own; the value to read is the one just stored in the
        // lesson record.
        respond(SE_UPDATE_STU_COUNT_EVENT);
    });
}

namespace {

// One record per array element; an element that is not an object gives a new record. Each is
// filled in its place in the list: a copy would leave `ua` and `occupyStatus` behind.
std::unique_ptr<QList<YqUserInfo>> usersOf(const sio::message::ptr& array)
{
    // Makes no type test of its own, so callers must first check that the message is an array, as
    // the three chunk handlers do.
    auto users = std::make_unique<QList<YqUserInfo>>();
    for (const sio::message::ptr& element : array->get_vector()) {
        users->append(YqUserInfo());
        // The reference from last() is used up before the next append, which may move the elements
        // of the list.
        CSocketControlImpl::parseUserInfo(element, users->last());
    }
    return users;
}

} // namespace

// Reports many users in one code. Unlike the single connect event, it sends nothing to the
// whiteboard or the connect-status pages.
void CSocketControlImpl::on_user_connect_chunk_event(const std::string&, const sio::message::ptr& data, bool, sio::message::list&)
{
    qDebug() << "socket event: on_user_connect_chunk_event";
    if (!sioread::isArray(data))
        return;
    respond(SE_USER_CONNECT_CHUNK_EVENT, usersOf(data));
}

void CSocketControlImpl::on_user_disconnect_chunk_event(const std::string&, const sio::message::ptr& data, bool, sio::message::list&)
{
    qDebug() << "socket event: on_user_disconnect_chunk_event";
    if (!sioread::isArray(data))
        return;
    respond(SE_USER_DISCONNECT_CHUNK_EVENT, usersOf(data));
}

// Sends a full user record, where the edit event fills only the id and the name.
void CSocketControlImpl::on_refresh_user_info_event(const std::string&, const sio::message::ptr& data, bool, sio::message::list&)
{
    qDebug() << "socket event: on_refresh_user_info_event";
    if (!sioread::isObject(data))
        return;
    auto user = std::make_unique<YqUserInfo>();
    parseUserInfo(data, *user);
    respond(SE_REFRESH_USER_INFO_EVENT, std::move(user));
}

// The array form of the refresh event: one code with a list, however many users were sent.
void CSocketControlImpl::on_refresh_user_info_chunk_event(const std::string&, const sio::message::ptr& data, bool, sio::message::list&)
{
    qDebug() << "socket event: on_refresh_user_info_chunk_event";
    if (!sioread::isArray(data))
        return;
    respond(SE_REFRESH_USER_INFO_CHUNK_EVENT, usersOf(data));
}
