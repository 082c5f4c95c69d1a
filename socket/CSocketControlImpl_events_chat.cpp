// Whiteboard, chat and reputation events of the room. The pages understand the server's messages
// themselves, so most of these pass the payload on as JSON; the chat rules also reach the
// classroom as codes.
#include "CSocketControl.h"
#include "CSocketControlImpl.h"
#include "CYqYavCore.h"
#include "SocketAck.h"
#include "SocketEventRecords.h"

#include <QDebug>

#include <memory>
#include <utility>
#include <vector>

namespace {

// "on_chat" and "off_chat": the ban change for an object payload, then the chat page.
void chatSwitchEvent(const std::string& name, const sio::message::ptr& data, SignalEventType code)
{
    if (sioread::isObject(data)) {
        auto info = std::make_unique<ProhibitChatInfo>();
        CSocketControlImpl::parseProhibitChatInfo(data, *info);
        CSocketControlImpl::respond(code, std::move(info));
    }
    CSocketControlImpl::relayToChat(name, data);
}

} // namespace

void CSocketControlImpl::on_whiteboard_data_event(const std::string& name, const sio::message::ptr& data, bool, sio::message::list&)
{
    relayToWhiteboard(name, data);
}

void CSocketControlImpl::on_chat_message_event(const std::string& name, const sio::message::ptr& data, bool, sio::message::list&)
{
    qDebug() << "socket event: on_chat_message_event";
    relayToChat(name, data);
}

void CSocketControlImpl::on_on_chat_event(const std::string& name, const sio::message::ptr& data, bool, sio::message::list&)
{
    qDebug() << "socket event: on_on_chat_event";
    chatSwitchEvent(name, data, SE_ON_CHAT_EVENT);
}

void CSocketControlImpl::on_off_chat_event(const std::string& name, const sio::message::ptr& data, bool, sio::message::list&)
{
    qDebug() << "socket event: on_off_chat_event";
    chatSwitchEvent(name, data, SE_OFF_CHAT_EVENT);
}

void CSocketControlImpl::on_auto_forbid_chat_event(const std::string& name, const sio::message::ptr& data, bool, sio::message::list&)
{
    qDebug() << "socket event: on_auto_forbid_chat_event";
    respond(SE_AUTO_FORBID_CHAT_EVENT);
    relayToChat(name, data);
}

void CSocketControlImpl::on_auto_cancel_forbid_chat_event(const std::string& name, const sio::message::ptr& data, bool, sio::message::list&)
{
    qDebug() << "socket event: on_cancel_answer_auto_forbid_chat_event";
    relayToChat(name, data);
    respond(SE_AUTO_CANCEL_FORBID_CHAT_EVENT);
}

void CSocketControlImpl::on_update_reputation_event(const std::string& name, const sio::message::ptr& data, bool needAck,
                                                    sio::message::list& ack)
{
    qDebug() << "socket event: on_update_reputation_event";
    on_chat_message_event(name, data, needAck, ack);
    parseReputations(data);
}

void CSocketControlImpl::on_stu_pic_chat_switch_event(const std::string& name, const sio::message::ptr& data, bool needAck,
                                                      sio::message::list& ack)
{
    qDebug() << "socket event: on_stu_pic_chat_switch_event";
    if (sioread::has(data, "stuPicChatSwitchOn")) {
        const bool on = sioread::boolean(data, "stuPicChatSwitchOn");
        raise([on](CSocketControl& facade) { Q_EMIT facade.sigStuPicChatSwitch(on); });
    }
    on_chat_message_event(name, data, needAck, ack);
}

void CSocketControlImpl::on_media_status_updated_event(const std::string&, const sio::message::ptr& data, bool, sio::message::list&)
{
    qDebug() << "socket event: on_media_status_updated_event";
    if (!sioread::isArray(data) || data->get_vector().empty())
        return;
    std::vector<std::pair<int, int>> statuses; // file id, status
    for (const sio::message::ptr& element : data->get_vector()) {
        if (sioread::isObject(element))
            statuses.emplace_back(sioread::int32(element, "fileId"), sioread::int32(element, "status"));
    }
    CYqYavCore::instance()->postToCore([statuses](CYqYavCore& core) {
        for (const auto& status : statuses)
            core.updateVideoStatus(status.first, status.second);
        raise([](CSocketControl& facade) { Q_EMIT facade.sigCourseVideoStatusChanged(); });
    });
}
