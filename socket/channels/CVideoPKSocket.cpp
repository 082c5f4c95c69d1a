/*
 * Turns PK requests into socket messages, and turns the answers and server events back into typed
 * records. A request builds an object message and passes through emitSocket, which pairs its
 * acknowledgement handler with a report for the case of failure. Acknowledgement handlers let
 * parseCommonAck unwrap the answer, while event handlers get their message directly; both then use
 * the same parsers, and only the SignalEventType tells the receiver which of the two it was. Each
 * record is built fresh, and its ownership moves into CSocketControlImpl::respond. The object
 * keeps no PK state between calls, so the pkId in a record is what ties it to a match.
 */
#include "CVideoPKSocket.h"

#include "CSocketControlImpl.h"
#include "PresentReading.h"
#include "SocketAck.h"

#include <QDebug>

namespace {

// The member scores that are checked for a wrong kind before being read. praisePkUserExtraInfo
// reads the same six keys by name further down, so a new score has to be added in both places or
// it is read without a warning.
const char* const kScoreKeys[] = {"thumbUp", "coinCount", "incPrismCoin", "incThumbUp", "initCoinCount", "initThumbUpCount"};

// The side arrays of a PK message into @p users, created by the first array found.
void readSides(const sio::message::ptr& message, std::optional<PKUsersInfo>& users)
{
    // Pairs each message key with the list it fills, so that both sides go through the same steps.
    const std::pair<const char*, QList<PKUserExtraInfo> PKUsersInfo::*> sides[] = {
        {"leftUsers", &PKUsersInfo::leftUsers}, {"rightUsers", &PKUsersInfo::rightUsers}};
    for (const auto& side : sides) {
        const sio::message::ptr array = sioread::array(message, side.first);
        if (!array)
            continue;
        // The record comes into being only when a side array is found, so the receiver can tell
        // "no member lists sent" from "lists sent but empty". With only "rightUsers": [] in the
        // message, users is set and both lists are empty; with neither key it stays unset. The
        // second array found must reuse the record, or the first side would be lost.
        if (!users)
            users.emplace();
        CVideoPKSocket::praisePkUserInfo(array, (*users).*side.second);
    }
}

// For a record that already exists; the argument type selects between the two overloads. A side
// missing from the message leaves its list as it was.
void readSides(const sio::message::ptr& message, PKUsersInfo& users)
{
    if (const sio::message::ptr left = sioread::array(message, "leftUsers"))
        CVideoPKSocket::praisePkUserInfo(left, users.leftUsers);
    if (const sio::message::ptr right = sioread::array(message, "rightUsers"))
        CVideoPKSocket::praisePkUserInfo(right, users.rightUsers);
}

// Adds one user's total to the map. Since QMap::insert replaces the value of an existing key, the
// last entry for a user wins.
void insertCoins(const sio::message::ptr& object, QMap<QString, int>& coins)
{
    // A wrong kind is only logged; the entry is still inserted with whatever int32 yields.
    if (present::notInteger(object, "totalCoinCount"))
        qWarning() << "PK coin refresh: totalCoinCount of the wrong kind";
    coins.insert(sioread::string(object, "userId"), sioread::int32(object, "totalCoinCount"));
}

} // namespace

// The pointer is only stored here. Binding, sending and acknowledgement parsing all pass through
// it, so it must be valid before the first of these.
CVideoPKSocket::CVideoPKSocket(CSocketControlImpl* impl)
    : m_impl(impl)
{
}

CVideoPKSocket::~CVideoPKSocket() = default;

// The event names must match the server's spelling exactly. Several of them are also request
// names: "pk_start" is sent by pkStart and also arrives as an event, and the two take separate
// handlers and codes.
const std::vector<channelframe::Binding<CVideoPKSocket>>& CVideoPKSocket::eventBindings()
{
    using C = CVideoPKSocket;
    // Built once on the first call and shared by all instances; the rows hold member pointers, so
    // the object is supplied at the time of the call.
    static const std::vector<channelframe::Binding<C>> table = {
        {"pk_ready", &C::on_pk_ready_event},
        {"pk_add_user", &C::on_pk_add_user_event},
        {"pk_remove_user", &C::on_pk_remove_user_event},
        {"pk_start", &C::on_pk_start_event},
        {"pk_end", &C::on_pk_end_event},
        {"pk_result_page_close", &C::on_pk_result_page_close_event},
        {"refresh_user_coin", &C::on_pk_refresh_user_coin_event},
        {"refresh_user_coin_chunk", &C::on_pk_refresh_user_coin_chunk_event},
    };
    return table;
}

void CVideoPKSocket::bind_event(std::shared_ptr<sio::socket> socket)
{
    // An empty pointer binds nothing; the check has to come before the dereference.
    if (socket)
        channelframe::bindAll(m_impl, *socket, this);
}

// The one way out for requests. Going through ChannelAckDeadlines is what gives a request its
// failure report, so a request sent around it would lose that.
void CVideoPKSocket::emitSocket(const std::string& name, const sio::message::list& arguments,
                                const std::function<void(const sio::message::list&)>& ack, channelframe::FailureReport failure)
{
    channelframe::ChannelAckDeadlines::instance().send(m_impl, name, arguments, ack, std::move(failure));
}

// ---- requests --------------------------------------------------------------------------------

void CVideoPKSocket::sendPkId(const char* event, const char* logText, int pkId,
                              void (CVideoPKSocket::*handler)(const sio::message::list&), channelframe::FailureReport failure)
{
    qDebug().noquote() << logText << pkId;
    const sio::message::ptr object = sio::object_message::create();
    object->get_map()["pkId"] = sio::int_message::create(pkId);
    // The handler is a member pointer, which lets requests that differ only in name and handler
    // share this code. The callback holds the bare this pointer, so the object must stay alive for
    // as long as the callback can still run.
    emitSocket(event, sio::message::list(object), [this, handler](const sio::message::list& ack) { (this->*handler)(ack); },
               std::move(failure));
}

// A failure is reported under SE_PK_READY_ACK with -1, the same code and status on_pk_ready_ack
// uses for a refusal, so the receiver handles both in one place.
void CVideoPKSocket::pkReady(int vsCount)
{
    qDebug().noquote() << "pkReady" << vsCount;
    const sio::message::ptr object = sio::object_message::create();
    object->get_map()["vsCount"] = sio::int_message::create(vsCount);
    emitSocket("pk_ready", sio::message::list(object), [this](const sio::message::list& ack) { on_pk_ready_ack(ack); },
               channelframe::failureAs(SE_PK_READY_ACK, -1));
}

// Adds a single user, a group, or both. A negative groupId means no group, while 0 is a real one.
// For example, pkId 7 with an empty userId, opsLeft true, seat 0 and groupId 3 sends everything
// but "userId".
void CVideoPKSocket::pkAddUser(int pkId, const QString& userId, bool opsLeft, int seat, int groupId)
{
    qDebug().noquote() << "pkAddUser" << pkId << userId << (opsLeft ? "true" : "false") << seat << groupId;
    // With neither a user nor a group there is nothing to add: no message goes out, and the caller
    // gets no result code either.
    if (groupId < 0 && userId.isEmpty())
        return;
    const sio::message::ptr object = sio::object_message::create();
    auto& map = object->get_map();
    map["pkId"] = sio::int_message::create(pkId);
    // Left out rather than sent empty, so the server sees the key only when a user is meant.
    if (!userId.isEmpty())
        map["userId"] = sioread::str(userId);
    map["opsLeft"] = sio::bool_message::create(opsLeft);
    map["seat"] = sio::int_message::create(seat);
    if (groupId >= 0)
        map["groupId"] = sio::int_message::create(groupId);
    emitSocket("pk_add_user", sio::message::list(object), [this](const sio::message::list& ack) { on_pk_add_user_ack(ack); },
               channelframe::genericFailure());
}

void CVideoPKSocket::pkRemoveUser(int pkId, const QString& userId)
{
    qDebug().noquote() << "pkRemoveUser" << pkId << userId;
    // An empty id ends the call silently, with neither a request nor a result.
    if (userId.isEmpty())
        return;
    const sio::message::ptr object = sio::object_message::create();
    object->get_map()["pkId"] = sio::int_message::create(pkId);
    object->get_map()["userId"] = sioread::str(userId);
    emitSocket("pk_remove_user", sio::message::list(object), [this](const sio::message::list& ack) { on_pk_remove_user_ack(ack); },
               channelframe::genericFailure());
}

void CVideoPKSocket::pkBasicInfo(int pkId)
{
    sendPkId("pk_basic_info", "pkBasicInfo", pkId, &CVideoPKSocket::on_pk_basic_info_ack, channelframe::genericFailure());
}

// The refresh flag is not sent to the server. It travels in the callback and only selects the code
// of the reply, so overlapping calls each keep their own flag. That extra argument is why sendPkId
// can't be used here.
void CVideoPKSocket::pkUsersInfo(int pkId, bool refresh)
{
    qDebug().noquote() << "pkUsersInfo" << pkId;
    const sio::message::ptr object = sio::object_message::create();
    object->get_map()["pkId"] = sio::int_message::create(pkId);
    emitSocket("pk_users_info", sio::message::list(object),
               [this, refresh](const sio::message::list& ack) { on_pk_users_info_ack(ack, refresh); },
               channelframe::genericFailure());
}

void CVideoPKSocket::pkStart(int pkId)
{
    // Names its own code for failures because on_pk_start_ack also answers under that code in
    // every case.
    sendPkId("pk_start", "pkStart", pkId, &CVideoPKSocket::on_pk_start_ack, channelframe::failureAs(SE_PK_START_ACK, -1));
}

void CVideoPKSocket::pkEnd(int pkId)
{
    sendPkId("pk_end", "pkEnd", pkId, &CVideoPKSocket::on_pk_end_ack, channelframe::genericFailure());
}

void CVideoPKSocket::pkResultInfo(int pkId)
{
    sendPkId("pk_result_info", "pkResultInfo", pkId, &CVideoPKSocket::on_pk_result_info_ack,
             channelframe::failureAs(SE_PK_RESULT_INFO_ACK, -1));
}

void CVideoPKSocket::pkResultPageClose(int pkId, bool uiForceClose)
{
    qDebug().noquote() << "pkResultPageClose" << pkId;
    const sio::message::ptr object = sio::object_message::create();
    object->get_map()["pkId"] = sio::int_message::create(pkId);
    object->get_map()["uiForceClose"] = sio::bool_message::create(uiForceClose);
    emitSocket("pk_result_page_close", sio::message::list(object),
               [this](const sio::message::list& ack) { on_pk_result_page_close_ack(ack); },
               channelframe::failureAs(SE_PK_RESULT_PAGE_CLOSE_ACK, -1));
}

// ---- acknowledgements ------------------------------------------------------------------------

void CVideoPKSocket::on_pk_ready_ack(const sio::message::list& ack)
{
    bool success = false;
    QString text;
    // With data the parser posts the record; without it the text goes out alone, with 0 for a
    // success that carried no data and -1 for a refusal.
    if (const sio::message::ptr data = m_impl->parseCommonAck(QStringLiteral("pk_ready"), ack, success, text))
        praisePkReady(data, SE_PK_READY_ACK);
    else
        CSocketControlImpl::respond(SE_PK_READY_ACK, text, success ? 0 : -1);
}

void CVideoPKSocket::on_pk_add_user_ack(const sio::message::list& ack)
{
    bool success = false;
    QString text;
    // Without data this handler posts nothing under its own code, which fits the generic failure
    // report chosen in pkAddUser. The remove, basic info, users info and end handlers follow the
    // same pattern.
    if (const sio::message::ptr data = m_impl->parseCommonAck(QStringLiteral("pk_add_user"), ack, success, text))
        praisePkUser(data, SE_PK_ADD_USER_ACK);
}

void CVideoPKSocket::on_pk_remove_user_ack(const sio::message::list& ack)
{
    bool success = false;
    QString text;
    if (const sio::message::ptr data = m_impl->parseCommonAck(QStringLiteral("pk_remove_user"), ack, success, text))
        praisePkUser(data, SE_PK_REMOVE_USER_ACK);
}

void CVideoPKSocket::on_pk_basic_info_ack(const sio::message::list& ack)
{
    bool success = false;
    QString text;
    // Uses basicInfoReply, which leaves out the member lists; those are requested separately
    // through pkUsersInfo.
    if (const sio::message::ptr data = m_impl->parseCommonAck(QStringLiteral("pk_basic_info"), ack, success, text))
        CSocketControlImpl::respond(SE_PK_BASIC_INFO_ACK, basicInfoReply(data));
}

void CVideoPKSocket::on_pk_users_info_ack(const sio::message::list& ack, bool refresh)
{
    bool success = false;
    QString text;
    if (const sio::message::ptr data = m_impl->parseCommonAck(QStringLiteral("pk_users_info"), ack, success, text))
        CSocketControlImpl::respond(refresh ? SE_PK_REFRESH_USERS_INFO_ACK : SE_PK_USERS_INFO_ACK, usersInfoReply(data));
}

void CVideoPKSocket::on_pk_start_ack(const sio::message::list& ack)
{
    bool success = false;
    QString text;
    // No check on data here: praisePkStart takes the outcome and the text as well, and posts a
    // result with or without a record.
    const sio::message::ptr data = m_impl->parseCommonAck(QStringLiteral("pk_start"), ack, success, text);
    praisePkStart(data, success, text, SE_PK_START_ACK);
}

void CVideoPKSocket::on_pk_end_ack(const sio::message::list& ack)
{
    bool success = false;
    QString text;
    if (const sio::message::ptr data = m_impl->parseCommonAck(QStringLiteral("pk_end"), ack, success, text))
        praisePkEnd(data, SE_PK_END_ACK);
}

void CVideoPKSocket::on_pk_result_info_ack(const sio::message::list& ack)
{
    bool success = false;
    QString text;
    // Unlike the basic info answer, the result is read with praisePkBasicInfo and therefore
    // includes the member lists of both sides.
    if (const sio::message::ptr data = m_impl->parseCommonAck(QStringLiteral("pk_result_info"), ack, success, text)) {
        auto info = std::make_unique<PKBasicInfo>();
        praisePkBasicInfo(data, info.get());
        CSocketControlImpl::respond(SE_PK_RESULT_INFO_ACK, std::move(info));
        // Needed so that one answer doesn't post a second, record-less result below.
        return;
    }
    CSocketControlImpl::respond(SE_PK_RESULT_INFO_ACK, text, success ? 0 : -1);
}

void CVideoPKSocket::on_pk_result_page_close_ack(const sio::message::list& ack)
{
    bool success = false;
    QString text;
    if (const sio::message::ptr data = m_impl->parseCommonAck(QStringLiteral("pk_result_page_close"), ack, success, text))
        praisePkResultClose(data, SE_PK_RESULT_PAGE_CLOSE_ACK);
    else
        CSocketControlImpl::respond(SE_PK_RESULT_PAGE_CLOSE_ACK, text, success ? 0 : -1);
}

// ---- events ----------------------------------------------------------------------------------

void CVideoPKSocket::on_pk_ready_event(const std::string&, const sio::message::ptr& data, bool, sio::message::list&)
{
    // As in the other event handlers here, the name, the acknowledgement flag and the
    // acknowledgement list are unnamed parameters, so nothing is written back to the server from
    // this code.
    qDebug() << "socket event: on_pk_ready_event";
    praisePkReady(data, SE_PK_READY_EVENT);
}

void CVideoPKSocket::on_pk_add_user_event(const std::string&, const sio::message::ptr& data, bool, sio::message::list&)
{
    qDebug() << "socket event: on_pk_add_user_event";
    praisePkUser(data, SE_PK_ADD_USER_EVENT);
}

void CVideoPKSocket::on_pk_remove_user_event(const std::string&, const sio::message::ptr& data, bool, sio::message::list&)
{
    qDebug() << "socket event: on_pk_remove_user_event";
    praisePkUser(data, SE_PK_REMOVE_USER_EVENT);
}

void CVideoPKSocket::on_pk_start_event(const std::string&, const sio::message::ptr& data, bool, sio::message::list&)
{
    qDebug() << "socket event: on_pk_start_event";
    // An event has no outcome of its own, so it counts as a success with an empty text.
    praisePkStart(data, true, QString(), SE_PK_START_EVENT);
}

void CVideoPKSocket::on_pk_end_event(const std::string&, const sio::message::ptr& data, bool, sio::message::list&)
{
    qDebug() << "socket event: on_pk_end_event";
    praisePkEnd(data, SE_PK_END_EVENT);
}

void CVideoPKSocket::on_pk_result_page_close_event(const std::string&, const sio::message::ptr& data, bool, sio::message::list&)
{
    qDebug() << "socket event: on_pk_result_page_close_event";
    praisePkResultClose(data, SE_PK_RESULT_PAGE_CLOSE_EVENT);
}

void CVideoPKSocket::on_pk_refresh_user_coin_event(const std::string&, const sio::message::ptr& data, bool, sio::message::list&)
{
    qDebug() << "socket event: on_pk_refresh_user_coin_event";
    // A null map means the message had the wrong shape, and then no event is posted.
    if (auto coins = coinRefresh(data))
        CSocketControlImpl::respond(SE_PK_REFRESH_USER_COIN_EVENT, std::move(coins));
}

void CVideoPKSocket::on_pk_refresh_user_coin_chunk_event(const std::string&, const sio::message::ptr& data, bool,
                                                         sio::message::list&)
{
    qDebug() << "socket event: on_pk_refresh_user_coin_chunk_event";
    if (auto coins = coinRefreshChunk(data))
        CSocketControlImpl::respond(SE_PK_REFRESH_USER_COIN_CHUNK_EVENT, std::move(coins));
}

// ---- parsers ---------------------------------------------------------------------------------

void CVideoPKSocket::praisePkReady(const sio::message::ptr& message, SignalEventType code)
{
    // Anything but an object is dropped without a result, for the acknowledgement and the event
    // alike.
    if (!sioread::isObject(message))
        return;
    auto info = std::make_unique<PKBasicInfo>();
    present::int32(message, "pkId", info->pkId);
    present::int32(message, "vsCount", info->vsCount);
    CSocketControlImpl::respond(code, std::move(info));
}

void CVideoPKSocket::praisePkEnd(const sio::message::ptr& message, SignalEventType code)
{
    if (!sioread::isObject(message))
        return;
    auto info = std::make_unique<PKBasicInfo>();
    present::int32(message, "pkId", info->pkId);
    present::text(message, "state", info->state);
    present::int64(message, "beginTime", info->beginTime);
    present::int64(message, "endTime", info->endTime);
    CSocketControlImpl::respond(code, std::move(info));
}

// Posts exactly one result per call. A success with an object gives a record and 0, a success
// without one gives a null record and 0, and a failure gives a null record, the text and -1.
// Receivers must therefore check the record even when the status is 0.
void CVideoPKSocket::praisePkStart(const sio::message::ptr& message, bool success, const QString& text, SignalEventType code)
{
    std::unique_ptr<PKBasicInfo> info;
    if (success && sioread::isObject(message)) {
        info = std::make_unique<PKBasicInfo>();
        present::int32(message, "pkId", info->pkId);
        present::text(message, "state", info->state);
        present::text(message, "leftGroupName", info->leftGroupName);
        present::text(message, "rightGroupName", info->rightGroupName);
        // Here users is optional, so a start message without side arrays leaves it unset.
        readSides(message, info->users);
        present::int64(message, "beginTime", info->beginTime);
    }
    CSocketControlImpl::respond(code, std::move(info), text, success ? 0 : -1);
}

void CVideoPKSocket::praisePkUser(const sio::message::ptr& message, SignalEventType code)
{
    if (!sioread::isObject(message))
        return;
    auto info = std::make_unique<PKUsersInfo>();
    present::int32(message, "pkId", info->pkId);
    // The record itself is passed, which selects the overload that fills its lists directly.
    readSides(message, *info);
    present::text(message, "failTips", info->failTips);
    CSocketControlImpl::respond(code, std::move(info));
}

void CVideoPKSocket::praisePkResultClose(const sio::message::ptr& message, SignalEventType code)
{
    if (!sioread::isObject(message))
        return;
    // Starts as false so that the posted value is defined even if the message doesn't supply the
    // flag.
    auto close = std::make_unique<bool>(false);
    present::flag(message, "uiForceClose", *close);
    CSocketControlImpl::respond(code, std::move(close));
}

// Fills a record owned by the caller. It should be a fresh one, because the member lists are
// appended to and a second pass over the same record would double them.
void CVideoPKSocket::praisePkBasicInfo(const sio::message::ptr& message, PKBasicInfo* info)
{
    if (!info || !sioread::isObject(message))
        return;
    present::int32(message, "pkId", info->pkId);
    present::int32(message, "vsCount", info->vsCount);
    present::text(message, "state", info->state);
    present::text(message, "uiState", info->uiState);
    present::int64(message, "beginTime", info->beginTime);
    present::int64(message, "endTime", info->endTime);
    present::text(message, "leftGroupName", info->leftGroupName);
    present::text(message, "rightGroupName", info->rightGroupName);
    readSides(message, info->users);
}

// Appends to the list without clearing it first.
void CVideoPKSocket::praisePkUserInfo(const sio::message::ptr& message, QList<PKUserExtraInfo>& list)
{
    if (!sioread::isArray(message))
        return;
    for (const sio::message::ptr& element : message->get_vector()) {
        PKUserExtraInfo member;
        // An element that isn't an object leaves member at its defaults, yet it is still appended,
        // so the entries keep the positions of the array: three elements with a bad second one
        // give three entries.
        praisePkUserExtraInfo(element, member);
        list.append(member);
    }
}

void CVideoPKSocket::praisePkUserExtraInfo(const sio::message::ptr& message, PKUserExtraInfo& info)
{
    if (!sioread::isObject(message))
        return;
    // The check only logs. The scores are read below regardless, so one bad score doesn't cost the
    // member its other fields.
    for (const char* key : kScoreKeys) {
        if (present::notInteger(message, key))
            qWarning() << "PK member: score" << key << "of the wrong kind";
    }
    info.userId = sioread::string(message, "userId");
    info.name = sioread::string(message, "name");
    info.avatar = sioread::string(message, "avatar");
    info.online = sioread::boolean(message, "online");
    info.onMic = sioread::boolean(message, "onMic");
    info.onVideo = sioread::boolean(message, "onVideo");
    info.seat = sioread::int32(message, "seat");
    info.joinTime = sioread::int64(message, "joinTime");
    info.thumbUp = sioread::int32(message, "thumbUp");
    info.coinCount = sioread::int32(message, "coinCount");
    info.incPrismCoin = sioread::int32(message, "incPrismCoin");
    info.incThumbUp = sioread::int32(message, "incThumbUp");
    info.initCoinCount = sioread::int32(message, "initCoinCount");
    info.initThumbUpCount = sioread::int32(message, "initThumbUpCount");
}

std::unique_ptr<PKBasicInfo> CVideoPKSocket::basicInfoReply(const sio::message::ptr& data)
{
    auto info = std::make_unique<PKBasicInfo>();
    present::int32(data, "pkId", info->pkId);
    present::int32(data, "vsCount", info->vsCount);
    present::int64(data, "beginTime", info->beginTime);
    present::int64(data, "endTime", info->endTime);
    present::text(data, "state", info->state);
    present::text(data, "uiState", info->uiState);
    present::text(data, "leftGroupName", info->leftGroupName);
    present::text(data, "rightGroupName", info->rightGroupName);
    return info;
}

// The two lists exist in the record from the start, so a side the server left out can't be told
// from an empty one here, unlike in the start and result records.
std::unique_ptr<PKUsersInfo> CVideoPKSocket::usersInfoReply(const sio::message::ptr& data)
{
    auto info = std::make_unique<PKUsersInfo>();
    present::int32(data, "pkId", info->pkId);
    readSides(data, *info);
    return info;
}

// Gives a map with a single entry, the same payload type as the chunk form, so receivers can treat
// both alike.
std::unique_ptr<QMap<QString, int>> CVideoPKSocket::coinRefresh(const sio::message::ptr& message)
{
    if (!sioread::isObject(message))
        return nullptr;
    auto coins = std::make_unique<QMap<QString, int>>();
    insertCoins(message, *coins);
    return coins;
}

// Merges a batch into one map. An empty array gives an empty map, not null, and is still posted.
// Totals of A 5, B 3 and A 9 end as A 9 and B 3.
std::unique_ptr<QMap<QString, int>> CVideoPKSocket::coinRefreshChunk(const sio::message::ptr& message)
{
    if (!sioread::isArray(message))
        return nullptr;
    auto coins = std::make_unique<QMap<QString, int>>();
    for (const sio::message::ptr& element : message->get_vector()) {
        // Elements that aren't objects are skipped, so one bad entry doesn't discard the rest of
        // the batch.
        if (sioread::isObject(element))
            insertCoins(element, *coins);
    }
    return coins;
}
