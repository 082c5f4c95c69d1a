// Chat control: bans for one user or the room, the ban list, emoticons and scene screenshots.
#include "CSocketControlImpl.h"

#include "CSocketControl.h"
#include "CYqYavCore.h"
#include "RoomAckReading.h"
#include "RoomRequestRecords.h"
#include "SocketJson.h"

#include <QDebug>
#include <QJsonDocument>
#include <QJsonObject>

using namespace roomack;
using namespace sioread;

// Lifts a ban, while offChat sets one. With wholeRoom true the user id is not sent.
void CSocketControlImpl::onChat(QString userId, bool wholeRoom)
{
    qDebug().noquote() << "onChat" << userId << (wholeRoom ? "true" : "false");
    sendChatBan("on_chat", userId, wholeRoom);
}

void CSocketControlImpl::offChat(QString userId, bool wholeRoom)
{
    qDebug().noquote() << "offChat" << userId << (wholeRoom ? "true" : "false");
    sendChatBan("off_chat", userId, wholeRoom);
}

// The message names either the whole room or one user, never both. The answer handlers get the
// user and the scope from this call, not from the answer.
void CSocketControlImpl::sendChatBan(const char* event, const QString& userId, bool wholeRoom)
{
    sio::message::ptr object = sio::object_message::create();
    if (wholeRoom)
        set(object, "wholeRoom", sio::bool_message::create(true));
    else
        set(object, "userId", str(userId));
    // Compared as std::string so that the text counts and not the address of the literal. Every
    // event other than "on_chat" takes the off_chat path.
    const bool lifting = std::string(event) == "on_chat";
    const std::string user = userId.toUtf8().toStdString();
    // Captures copies only, since the answer comes after this call has returned; the char pointer
    // event is left out on purpose of the capture list's lifetime rules. The plain this pointer
    // means the object has to outlive the request.
    sendRequest(event, object, [this, lifting, user, wholeRoom](const sio::message::list& ack) {
        if (lifting)
            on_on_chat_ack(ack, user, wholeRoom);
        else
            on_off_chat_ack(ack, user, wholeRoom);
    });
}

void CSocketControlImpl::on_on_chat_ack(const sio::message::list& ack, const std::string& userId, bool wholeRoom) const
{
    qDebug().noquote() << "socket event: on_on_chat_ack";
    reportChatBan(ack, "on_chat", SE_ON_CHAT_ACK, userId, wholeRoom);
}

void CSocketControlImpl::on_off_chat_ack(const sio::message::list& ack, const std::string& userId, bool wholeRoom) const
{
    qDebug().noquote() << "socket event: on_off_chat_ack";
    reportChatBan(ack, "off_chat", SE_OFF_CHAT_ACK, userId, wholeRoom);
}

// A refused ban is reported as the failure it is, and the chat page hears only of bans that
// applied.
void CSocketControlImpl::reportChatBan(const sio::message::list& ack, const char* event, SignalEventType code,
                                       const std::string& userId, bool wholeRoom) const
{
    // An answer without arguments gives no report at all. One whose first argument is not an
    // object goes on and is reported as a failure with an empty error text.
    if (ack.empty())
        return;
    bool success = false;
    QString error;
    // The built name serves the log only: "on_chat" becomes "on_on_chat_ack".
    parseCommonAck(QStringLiteral("on_%1_ack").arg(QLatin1String(event)), ack, success, error);
    if (!success) {
        emitResponse(code, error, -1);
        return;
    }
    // Both texts are copied into QStrings because the closure may run after the caller's string is
    // gone. The user id went through UTF-8 in sendChatBan and is turned back the same way here.
    const QString user = QString::fromUtf8(userId.c_str());
    const QString eventName = QString::fromLatin1(event);
    // The own role and name belong to the core's thread; the report is made there.
    CYqYavCore::instance()->postToCore([code, user, wholeRoom, eventName](CYqYavCore& core) {
        // The same facts are written twice, as a record for the SE_ event and as JSON for the chat
        // page. The page uses the keys that parseProhibitChatInfo reads, so a renamed key has to
        // change in both places.
        auto* info = new ProhibitChatInfo;
        QJsonObject page;
        if (wholeRoom) {
            info->isAll = true;
            // Only two roles are told apart: whoever is not the teacher is reported as "TUTOR".
            info->offChatRoleType = core.isSelfTeacher() ? QStringLiteral("TEACHER") : QStringLiteral("TUTOR");
            info->sourceUserName = core.loginInfo.selfInfo.name;
            page.insert(QStringLiteral("offChatRoleType"), info->offChatRoleType);
            page.insert(QStringLiteral("sourceUserName"), info->sourceUserName);
            page.insert(QStringLiteral("type"), QStringLiteral("ALL"));
        } else {
            info->userId = user;
            page.insert(QStringLiteral("type"), QStringLiteral("USER"));
            page.insert(QStringLiteral("userId"), user);
        }
        // Set without a test, as this path only handles answers to bans requested by this client.
        page.insert(QStringLiteral("isSelf"), true);
        emitResponse(code, QString(), 0, info);
        const QString json = QString::fromUtf8(QJsonDocument(page).toJson(QJsonDocument::Compact));
        raise([eventName, json](CSocketControl& facade) { Q_EMIT facade.sigChatMessageEvent(eventName, json); });
    });
}

void CSocketControlImpl::offChatList()
{
    qDebug().noquote() << "offChatList";
    sendRequest("off_chat_list", sio::object_message::create(), &CSocketControlImpl::on_off_chat_list_ack);
}

// A refused answer, or one whose data is not an array, ends without an event. An empty array does
// raise one, with an empty list, so "nobody is banned" can be told from a failure.
void CSocketControlImpl::on_off_chat_list_ack(const sio::message::list& ack) const
{
    bool success = false;
    QString error;
    const sio::message::ptr data = parseCommonListAck(QStringLiteral("on_off_chat_list_ack"), ack, success, error);
    if (!isArray(data))
        return;
    auto* list = new QList<StudentProhibitChatInfo>;
    for (const auto& element : data->get_vector()) {
        // Entries with onChat true may chat and do not belong in the list: of three entries with
        // true, false, false two are kept.
        if (!isObject(element) || boolean(element, "onChat"))
            continue;
        // Filled by position: tutorId first, userId second. Reordering the members of
        // StudentProhibitChatInfo would swap the ids without a compile error.
        list->append({string(element, "tutorId"), string(element, "userId")});
    }
    emitResponse(SE_OFF_CHAT_LIST_ACK, QString(), 0, list);
}

// Both numeric ids are sent as text, 12 as "12". The operation flag picks the message type and
// adds the image.
void CSocketControlImpl::sendEmotion(const ChatEmotion& emotion, bool operation)
{
    qDebug().noquote() << "sendEmotion" << emotion.emoticonId << emotion.seriesId << emotion.content << emotion.alt;
    sio::message::ptr object = sio::object_message::create();
    set(object, "emoticonId", str(QString::number(emotion.emoticonId)));
    set(object, "emoticonSeriesId", str(QString::number(emotion.seriesId)));
    set(object, "emoticonAlt", str(emotion.alt));
    set(object, "content", str(emotion.content));
    if (operation) {
        // The server gets specialContent as a string holding compact JSON, not as a nested object.
        const QJsonObject special{{QStringLiteral("img_url"), emotion.imageUrl}};
        set(object, "specialContent",
            sio::string_message::create(QJsonDocument(special).toJson(QJsonDocument::Compact).toStdString()));
    }
    set(object, "type", sio::string_message::create(operation ? "CHAT_OPERATION_EMOTICON" : "CHAT_EMOTICON"));
    sendRequest("chat_message", object, &CSocketControlImpl::on_send_emotion_ack);
}

// A success is passed to the chat page as a "chat_message" event with the answer's data as JSON. A
// failure raises SE_SEND_EMOTION_FAILED with -1 instead, so the two outcomes reach listeners by
// different signals.
void CSocketControlImpl::on_send_emotion_ack(const sio::message::list& ack) const
{
    const sio::message::ptr envelope = firstObject(ack);
    if (!envelope)
        return;
    if (!boolean(envelope, "success")) {
        emitResponse(SE_SEND_EMOTION_FAILED, errorText(envelope), -1);
        return;
    }
    const sio::message::ptr data = value(envelope, "data");
    if (!isObject(data))
        return;
    const QString json = compactJson(data);
    qDebug().noquote() << "on_send_emotion_ack" << json;
    raise([json](CSocketControl& facade) { Q_EMIT facade.sigChatMessageEvent(QStringLiteral("chat_message"), json); });
}

void CSocketControlImpl::sendScreenImage(QString screenshotUrl, QString activityId, QString sceneType)
{
    qDebug().noquote() << "==sendScreenImage=2:" << activityId << screenshotUrl << sceneType;
    sio::message::ptr object = sio::object_message::create();
    set(object, "screenshotUrl", str(screenshotUrl));
    set(object, "activityId", str(activityId));
    set(object, "sceneType", str(sceneType));
    sendRequest("interact_scene_screenshot", object, &CSocketControlImpl::on_send_screen_image_ack);
}

void CSocketControlImpl::on_send_screen_image_ack(const sio::message::list&) const
{
    qDebug().noquote() << "==send screenImage end";
}
