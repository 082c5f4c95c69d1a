// Hands-up, device-state, sign-on and real-time voice events of the room.
#include "CSocketControlImpl.h"
#include "CYqYavCore.h"
#include "SocketAck.h"
#include "SocketEventRecords.h"
#include "YqSocketRecords.h"
#include "YqUserInfo.h"

#include <QDebug>

#include <memory>

namespace {

std::unique_ptr<HandsCountInfo> handsOf(const sio::message::ptr& event)
{
    auto hands = std::make_unique<HandsCountInfo>();
    hands->handsSum = sioread::int32(event, "handsSum");
    hands->handsUpCount = sioread::int32(event, "handsUpCount");
    hands->userIds.append(sioread::string(event, "userId"));
    return hands;
}

// A batch of single hand events: every user is listed, the counts of the newest event win.
std::unique_ptr<HandsCountInfo> handsOfChunk(const sio::message::ptr& events)
{
    auto hands = std::make_unique<HandsCountInfo>();
    qint64 newest = 0;
    for (const sio::message::ptr& event : events->get_vector()) {
        if (!sioread::isObject(event))
            continue;
        const qint64 ts = sioread::int64(event, "ts");
        if (ts > newest) {
            hands->handsSum = sioread::int32(event, "handsSum");
            hands->handsUpCount = sioread::int32(event, "handsUpCount");
            newest = ts;
        }
        hands->userIds.append(sioread::string(event, "userId"));
    }
    return hands;
}

std::unique_ptr<DeviceState> deviceStateOf(const sio::message::ptr& object)
{
    auto state = std::make_unique<DeviceState>();
    state->audio = sioread::boolean(object, "audio");
    state->video = sioread::boolean(object, "video");
    state->network = sioread::boolean(object, "network");
    return state;
}

} // namespace

void CSocketControlImpl::on_hands_up_event(const std::string&, const sio::message::ptr& data, bool, sio::message::list&)
{
    qDebug() << "socket event: on_hands_up_event";
    if (sioread::isObject(data))
        respond(SE_HANDS_UP_EVENT, handsOf(data));
}

void CSocketControlImpl::on_hands_up_chunk_event(const std::string&, const sio::message::ptr& data, bool, sio::message::list&)
{
    qDebug() << "socket event: on_hands_up_chunk_event";
    if (sioread::isArray(data))
        respond(SE_HANDS_UP_EVENT, handsOfChunk(data));
}

void CSocketControlImpl::on_hands_down_event(const std::string&, const sio::message::ptr& data, bool, sio::message::list&)
{
    qDebug() << "socket event: on_hands_down_event";
    if (sioread::isObject(data))
        respond(SE_HANDS_DOWN_EVENT, handsOf(data));
}

void CSocketControlImpl::on_hands_down_chunk_event(const std::string&, const sio::message::ptr& data, bool, sio::message::list&)
{
    qDebug() << "socket event: on_hands_down_chunk_event";
    if (sioread::isArray(data))
        respond(SE_HANDS_DOWN_EVENT, handsOfChunk(data));
}

void CSocketControlImpl::on_device_state_change_event(const std::string&, const sio::message::ptr& data, bool, sio::message::list&)
{
    qDebug() << "socket event: on_device_state_change_event";
    if (!sioread::isObject(data))
        return;
    const QString userId = sioread::string(data, "userId");
    respond(SE_DEVICE_STATE_EVENT, deviceStateOf(data), userId);
}

void CSocketControlImpl::on_emit_to_role_event(const std::string&, const sio::message::ptr& data, bool, sio::message::list&)
{
    qDebug() << "socket event: on_emit_to_role_event";
    if (!sioread::isObject(data) || sioread::string(data, "eventName") != QLatin1String("device_state_change"))
        return;
    const sio::message::ptr relayed = sioread::object(data, "data");
    if (!relayed)
        return;
    // Our own clients send the id as text; the server may also hand it on as a number.
    const sio::message::ptr id = sioread::value(relayed, "userId");
    QString userId;
    if (sioread::isString(id))
        userId = sioread::toString(id);
    else if (id && id->get_kind() == sio::message::kind_integer)
        userId = QString::number(id->get_int(0));
    respond(SE_DEVICE_STATE_EVENT, deviceStateOf(relayed), userId);
}

void CSocketControlImpl::on_sign_on_event(const std::string&, const sio::message::ptr& data, bool, sio::message::list&)
{
    qDebug() << "socket event: on_sign_on_event";
    if (!sioread::has(data, "signOnCount"))
        return;
    const int count = sioread::int32(data, "signOnCount");
    CYqYavCore::instance()->postToCore([count](CYqYavCore& core) { core.courseInfo.signOnCount = count; });
}

namespace {

enum class Voice { Open, Close };

std::unique_ptr<QList<YqSimpleUserInfo>> voiceUsersOf(const sio::message::ptr& data, Voice voice)
{
    const sio::message::ptr users = sioread::array(data, voice == Voice::Open ? "openRTVoiceUserInfos" : "closeRTVoiceUserInfos");
    if (!users || users->get_vector().empty())
        return nullptr;
    auto list = std::make_unique<QList<YqSimpleUserInfo>>();
    for (const sio::message::ptr& element : users->get_vector()) {
        YqSimpleUserInfo user;
        CSocketControlImpl::parseSimpleUserInfo(element, user);
        user.lianMai = voice == Voice::Open;
        list->append(user);
    }
    return list;
}

} // namespace

void CSocketControlImpl::on_open_rt_voice_event(const std::string&, const sio::message::ptr& data, bool, sio::message::list&)
{
    qDebug() << "socket event: on_open_rt_voice_event";
    respond(SE_OPEN_RT_VOICE_EVENT, voiceUsersOf(data, Voice::Open));
}

void CSocketControlImpl::on_close_rt_voice_event(const std::string&, const sio::message::ptr& data, bool, sio::message::list&)
{
    qDebug() << "socket event: on_close_rt_voice_event";
    respond(SE_CLOSE_RT_VOICE_EVENT, voiceUsersOf(data, Voice::Close));
}
