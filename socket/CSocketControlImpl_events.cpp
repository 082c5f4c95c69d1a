// Result delivery of the server-event handlers.
#include "CSocketControl.h"
#include "CSocketControlImpl.h"
#include "SocketRecords.h"
#include "sio_json.h"

#include <memory>

void SocketPayloadTraits<StudentPage>::destroy(StudentPage* page)
{
    if (!page)
        return;
    deleteStudentGroups(page->studentGroups);
    delete page;
}

void CSocketControlImpl::raise(std::function<void(CSocketControl&)> emission)
{
    // A result arriving on the network thread of a client given up meanwhile is not reported:
    // that connection is no longer the room's. What it holds goes with it.
    if (t_networkRoom && !t_networkRoom->live) {
        qDebug() << "a result of a given-up connection dropped";
        return;
    }
    CSocketControl* facade = CSocketControl::instance();
    facade->raiseOnOwnThread([facade, emission = std::move(emission)] { emission(*facade); });
}

void CSocketControlImpl::respond(SignalEventType code, const QString& text, int status)
{
    respondWith(code, text, status, SocketPayload());
}

void CSocketControlImpl::respondWith(SignalEventType code, const QString& text, int status, SocketPayload payload)
{
    // std::function needs a copyable callable; the one owner rides in a shared holder.
    auto owner = std::make_shared<SocketPayload>(std::move(payload));
    raise([code, text, status, owner](CSocketControl& facade) {
        facade.deliverResponse(code, text, status, std::move(*owner));
    });
}

namespace {

// Pages get the whole value the server sent (scalars and empty keys too), escaped for scripts;
// an event without argument relays an empty text.
QString jsonOf(const sio::message::ptr& data)
{
    QString json;
    get_json_str(json, data);
    return json;
}

} // namespace

void CSocketControlImpl::relayToChat(const std::string& name, const sio::message::ptr& data)
{
    const QString event = QString::fromUtf8(name.data(), static_cast<int>(name.size()));
    const QString json = jsonOf(data);
    raise([event, json](CSocketControl& facade) { Q_EMIT facade.sigChatMessageEvent(event, json); });
}

void CSocketControlImpl::relayToWhiteboard(const std::string& name, const sio::message::ptr& data)
{
    const QString event = QString::fromUtf8(name.data(), static_cast<int>(name.size()));
    const QString json = jsonOf(data);
    raise([event, json](CSocketControl& facade) { Q_EMIT facade.sigWhiteboardDataEvent(event, json); });
}
