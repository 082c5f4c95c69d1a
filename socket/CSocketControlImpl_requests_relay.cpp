// Relays of page messages: whiteboard data and chat messages with their answers, chat
// screenshots, and the little blackboard's messages.
#include "CSocketControlImpl.h"

#include "CSocketControl.h"
#include "CYqYavCore.h"
#include "RoomAckReading.h"
#include "SocketJson.h"
#include "sio_json.h"

#include <QDebug>
#include <QJsonDocument>
#include <QJsonObject>

using namespace roomack;
using namespace sioread;

// Each of the four senders in this group asks this before it parses or emits anything. After a
// refusal there is only the warning in the log: nothing is sent, so no answer signal comes for
// that uuid.
bool CSocketControlImpl::relayEventAllowed(const char* operation, const QString& event, const QString& uuid)
{
    if (!isReservedEventName(event))
        return true;
    qWarning().noquote() << operation << ": refused the reserved event name" << event << uuid;
    return false;
}

// Only the first element of the answer is turned into text; further elements are ignored, and an
// empty answer gives a null string.
QString CSocketControlImpl::ackJsonText(const sio::message::list& ack)
{
    return ack.empty() ? QString() : compactJson(ack[0]);
}

// Sends the page's JSON under the event name the page chose and remembers event and uuid, so that
// the answer can be handed back with the request it belongs to.
void CSocketControlImpl::whiteboardDataWhithCallback(const QString& event, const QString& data, const QString& uuid)
{
    // Plain "whiteboard_data" messages are left out of the log; other event names are logged with
    // their full text.
    if (event != QLatin1String("whiteboard_data"))
        qDebug().noquote() << "socket request: whiteboardDataWhithCallback -" << event << data << uuid;
    if (!relayEventAllowed("whiteboardDataWhithCallback", event, uuid))
        return;
    const sio::message::list args = argumentsFromJson(data);
    const std::string name = event.toUtf8().toStdString();
    // The outer lambda borrows name and args by reference, so it has to run before this method
    // returns. The inner one waits for the answer and therefore keeps its own copies of event and
    // uuid.
    withRoomSocket([&](sio::socket& s) {
        s.emitWithId(name, args, [this, event, uuid](const sio::message::list& ack, int) {
            on_whiteboard_data_ack_callback(ack, event, uuid);
        });
    });
}

// Passes the answer on unjudged: a refusal reaches the page as JSON just like a success, and only
// an answer with no elements raises nothing.
void CSocketControlImpl::on_whiteboard_data_ack_callback(const sio::message::list& ack, const QString& event,
                                                         const QString& uuid) const
{
    if (ack.empty())
        return;
    const QString json = ackJsonText(ack);
    raise([event, json, uuid](CSocketControl& facade) { Q_EMIT facade.sigWhiteboardDataAck(event, json, uuid); });
}

void CSocketControlImpl::chatMessageWhithCallback(const QString& event, const QString& data, const QString& uuid)
{
    if (!relayEventAllowed("chatMessageWhithCallback", event, uuid))
        return;
    const sio::message::list args = argumentsFromJson(data);
    const std::string name = event.toUtf8().toStdString();
    withRoomSocket([&](sio::socket& s) {
        s.emitWithId(name, args, [this, event, uuid](const sio::message::list& ack, int) {
            on_chat_message_ack_callback(ack, event, uuid);
        });
    });
}

// An answer can have two effects: its JSON always goes to the page, and a refusal is reported a
// second time as SE_CHAT_MESSAGE_FAILED with the text under "desc".
void CSocketControlImpl::on_chat_message_ack_callback(const sio::message::list& ack, const QString& event,
                                                      const QString& uuid) const
{
    if (ack.empty())
        return;
    const QString json = ackJsonText(ack);
    raise([event, json, uuid](CSocketControl& facade) { Q_EMIT facade.sigChatMessageAck(event, json, uuid); });
    const sio::message::ptr envelope = firstObject(ack);
    // An answer whose first element is no object has been passed on above but cannot be judged, so
    // it does not count as a failure here.
    if (!envelope || boolean(envelope, "success"))
        return;
    const QString error = string(envelope, "desc");
    qDebug().noquote() << "ChatMessage Ack-" "error:" << error;
    emitResponse(SE_CHAT_MESSAGE_FAILED, error, -1);
}

// The answer handler gets only the uuid: the result is always announced as "chatScreenShot_done",
// whatever event name was used to send.
void CSocketControlImpl::chatScreenshotWhithCallback(const QString& event, const QString& data, const QString& uuid)
{
    if (!relayEventAllowed("chatScreenshotWhithCallback", event, uuid))
        return;
    const sio::message::list args = argumentsFromJson(data);
    const std::string name = event.toUtf8().toStdString();
    withRoomSocket([&](sio::socket& s) {
        s.emit(name, args, [this, uuid](const sio::message::list& ack) { on_screenshot_ack_callback(ack, uuid); });
    });
}

// Joins the server's answer with the pending record of the same uuid and reports both to the page
// as one message, for failures too.
void CSocketControlImpl::on_screenshot_ack_callback(const sio::message::list& ack, const QString& uuid) const
{
    qDebug().noquote() << "==back from socket id is:" << uuid;
    if (ack.empty())
        return;
    // Straight from the message tree to Qt JSON: numbers keep their full precision.
    QJsonValue answer;
    convert_json(answer, ack[0]);
    qDebug().noquote() << "==back from socket" << answer;
    // An answer that is not an object ends here, with no signal, and its pending record stays in
    // the queue.
    if (!answer.isObject())
        return;
    const QJsonObject envelope = answer.toObject();
    // If "data" is missing, toObject gives an empty object, so the members added below still make
    // up a complete message.
    QJsonObject data = envelope.value(QStringLiteral("data")).toObject();
    const bool success = envelope.value(QStringLiteral("success")).toBool(false);
    // QJsonObject::insert replaces an existing value, so this uuid and the envelope's verdict win
    // over an "id" or "success" that came within data.
    data.insert(QStringLiteral("id"), uuid);
    data.insert(QStringLiteral("success"), success);
    // The pending records belong to the core's thread: look up, drop and report there.
    CYqYavCore::instance()->postToCore([uuid, success, data](CYqYavCore& core) mutable {
        QString imageUrl;
        int width = 0;
        int height = 0;
        // Taken by reference, since the removal below has to act on the core's own queue and not
        // on a copy.
        QList<ChatScreenshotInfo>& pending = core.screenshotQueue;
        // Without a matching record the report still goes out, with an empty imageUrl and a width
        // and height of 0.
        for (int i = 0; i < pending.size(); ++i) {
            if (pending.at(i).id != uuid)
                continue;
            imageUrl = pending.at(i).imageUrl;
            width = pending.at(i).width;
            height = pending.at(i).height;
            // Only a success removes the record; after a failure it stays and can be found again
            // under the same uuid. The fields are copied first because removal destroys the entry,
            // and the break ends the loop before the shifted indexes matter.
            if (success)
                pending.removeAt(i);
            break;
        }
        qDebug().noquote() << "==screenshot callback:width,height,url" << width << height << imageUrl;
        data.insert(QStringLiteral("imageUrl"), imageUrl);
        data.insert(QStringLiteral("width"), width);
        data.insert(QStringLiteral("height"), height);
        // The name says "done" for a failure as well, so the page has to look at the "success"
        // member within data.
        const QJsonObject message{{QStringLiteral("name"), QStringLiteral("chatScreenShot_done")},
                                  {QStringLiteral("data"), data}};
        const QString json = QString::fromUtf8(QJsonDocument(message).toJson(QJsonDocument::Compact));
        raise([json](CSocketControl& facade) { Q_EMIT facade.sigScreenshot(QStringLiteral("chatScreenShot_done"), json); });
    });
}

// Same path as whiteboardDataWhithCallback, except that every call is logged, refused ones
// included, and the answer goes out through a signal of its own.
void CSocketControlImpl::littleBlackBoardDataWhithCallback(const QString& event, const QString& data, const QString& uuid)
{
    qDebug().noquote() << "== littleBlackBoardDataWhithCallback :" << event << data << uuid;
    if (!relayEventAllowed("littleBlackBoardDataWhithCallback", event, uuid))
        return;
    const sio::message::list args = argumentsFromJson(data);
    const std::string name = event.toUtf8().toStdString();
    withRoomSocket([&](sio::socket& s) {
        s.emitWithId(name, args, [this, event, uuid](const sio::message::list& ack, int) {
            on_little_blackboard_ack_callback(ack, event, uuid);
        });
    });
}

// Like the whiteboard handler, it forwards refusals and successes alike and leaves the judgement
// to the page.
void CSocketControlImpl::on_little_blackboard_ack_callback(const sio::message::list& ack, const QString& event,
                                                           const QString& uuid) const
{
    if (ack.empty())
        return;
    const QString json = ackJsonText(ack);
    qDebug().noquote() << "== back from socket ===blackboard" << event << json << uuid;
    raise([event, json, uuid](CSocketControl& facade) { Q_EMIT facade.sigLittleBlackBoardAck(event, json, uuid); });
}
