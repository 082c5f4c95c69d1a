// Media control: students' and the teacher's microphones and cameras, real-time voice, the
// device-state and resolution relays.
#include "CSocketControlImpl.h"

#include "CSocketControl.h"
#include "CYqYavCore.h"
#include "RoomAckReading.h"
#include "RoomRequestRecords.h"

#include <QDebug>

#include <memory>

using namespace roomack;
using namespace sioread;

namespace {

const char* boolWord(bool value) { return value ? "true" : "false"; }

} // namespace

// A userId wins over groupSeq: with "u7" and 3 only the user is named, with an empty userId and 3
// only the group, and with an empty userId and -1 the method returns before anything is sent or
// changed.
void CSocketControlImpl::openRTVoice(const QString& userId, int groupSeq)
{
    qDebug().noquote() << "socket request: openRTVoice-" << userId << groupSeq;
    sio::message::ptr object = sio::object_message::create();
    if (!userId.isEmpty())
        set(object, "userId", str(userId));
    else if (groupSeq >= 0)
        set(object, "groupSeq", sio::int_message::create(groupSeq));
    else
        return;
    // The answer handler needs to know what was asked for, so both arguments travel with it as
    // copies; userId lets it undo the list entry made below.
    sendRequest("open_rt_voice", object, [this, groupSeq, userId](const sio::message::list& ack) {
        on_open_rt_voice_ack(ack, groupSeq, userId);
    });
    // A group request leaves the seat list alone here, as no single id is known to add.
    if (userId.isEmpty())
        return;
    // The user is listed without waiting for the answer, through postToCore like the other changes
    // to this list. The contains check keeps a repeated request from listing the same id twice.
    CYqYavCore::instance()->postToCore([userId](CYqYavCore& core) {
        if (!core.courseInfo.tableStudentIds.contains(userId))
            core.courseInfo.tableStudentIds.append(userId);
    });
}

// The user leaves tableStudentIds as soon as the request is sent, and on_close_rt_voice_ack does
// not touch the list, whatever the answer. An id that is not listed is no problem, since removeAll
// then does nothing.
void CSocketControlImpl::closeRTVoice(const QString& userId)
{
    qDebug().noquote() << "socket request: closeRTVoice-" << userId;
    sio::message::ptr object = sio::object_message::create();
    set(object, "userId", str(userId));
    sendRequest("close_rt_voice", object, &CSocketControlImpl::on_close_rt_voice_ack);
    CYqYavCore::instance()->postToCore([userId](CYqYavCore& core) { core.courseInfo.tableStudentIds.removeAll(userId); });
}

// Settles the seat list that openRTVoice changed ahead of the answer, then reports. Ids in
// appletUserIds come off the list on success, the requested user on refusal, and the result is
// emitted in both cases.
void CSocketControlImpl::on_open_rt_voice_ack(const sio::message::list& ack, int groupSeq, const QString& userId) const
{
    auto* info = new OpenRTVoiceInfo;
    info->groupSeq = groupSeq;
    bool success = false;
    QString error;
    const sio::message::ptr data = parseCommonAck(QStringLiteral("on_open_rt_voice_ack"), ack, success, error);
    const sio::message::ptr applet = value(data, "appletUserIds");
    if (success && isArray(applet)) {
        // A null element is kept as an empty id instead of being skipped.
        for (const auto& element : applet->get_vector())
            info->appletUserIds << QString::fromUtf8(element ? element->get_string().c_str() : "");
    }
    // The request put the user in the list before the answer; a refusal takes them out again.
    QStringList leaving = info->appletUserIds;
    // If "u7" was refused, leaving is just "u7". On success with appletUserIds of "u7" and "u9",
    // both leave the list, including the one the request had added. A refused group request has no
    // id to take back.
    if (!success && !userId.isEmpty())
        leaving << userId;
    // The seat list is written first, on the core's thread; the results announce it from there.
    auto owner = std::make_shared<SocketPayload>(std::unique_ptr<OpenRTVoiceInfo>(info));
    const int status = success ? 0 : -1;
    // The lambda shares the payload through a shared pointer, so copying the lambda does not copy
    // the record. Moving out of *owner gives the record away, so the body is good for one run
    // only.
    CYqYavCore::instance()->postToCore([leaving, error, status, owner](CYqYavCore& core) {
        for (const QString& id : leaving)
            core.courseInfo.tableStudentIds.removeAll(id);
        // Raised after the removals, so that a listener which looks at tableStudentIds in response
        // finds the settled list.
        raise([](CSocketControl& facade) { Q_EMIT facade.sigUserCurrentStatusChanged(false, QString()); });
        emitOwnedResponse(SE_OPEN_RT_VOICE_ACK, error, status, std::move(*owner));
    });
}

// The status change is raised for a refusal as well; only the status of SE_CLOSE_RT_VOICE_ACK, 0
// or -1, and its error text tell the two apart.
void CSocketControlImpl::on_close_rt_voice_ack(const sio::message::list& ack) const
{
    bool success = false;
    QString error;
    parseCommonAck(QStringLiteral("on_close_rt_voice_ack"), ack, success, error);
    raise([](CSocketControl& facade) { Q_EMIT facade.sigUserCurrentStatusChanged(false, QString()); });
    emitResponse(SE_CLOSE_RT_VOICE_ACK, error, success ? 0 : -1);
}

// Works in two choices: media and off pick the event name, then userIds or groupSeq pick the
// target. An unknown media value, or no target at all, ends the method with nothing sent.
void CSocketControlImpl::mediaControlStudent(YqGlobal::MediaType media, bool off, QList<QString> userIds, int groupSeq)
{
    qDebug().noquote() << "socket request: mediaControlStudent-" << int(media) << boolWord(off)
                       << QStringList(userIds).join(QLatin1Char(',')) << groupSeq;
    const char* event = nullptr;
    bool microphone = false;
    // Values 2 and 3 are both microphone requests with different event names, and they share their
    // answer handlers. For example, 3 with off false sends "on_user_mic#2.3.0" and is answered in
    // on_on_user_mic_ack.
    switch (int(media)) {
    case 1: event = off ? "off_user_video" : "on_user_video"; break;
    case 2: event = off ? "off_user_mic" : "on_user_mic"; microphone = true; break;
    case 3: event = off ? "off_user_mic#2.3.0" : "on_user_mic#2.3.0"; microphone = true; break;
    default: return;
    }
    sio::message::ptr object = sio::object_message::create();
    // Named users take precedence, and groupSeq is then left out of the message. Only -1 stands
    // for "no group" here, whereas openRTVoice turns down every negative number.
    if (!userIds.isEmpty()) {
        sio::message::ptr ids = sio::array_message::create();
        for (const QString& id : userIds)
            ids->get_vector().push_back(str(id));
        set(object, "userIds", ids);
    } else if (groupSeq != -1) {
        set(object, "groupSeq", sio::int_message::create(groupSeq));
    } else {
        return;
    }
    // The two flags select one of four handlers. The choice has to match the event picked above,
    // because the handler decides which member of the answer is read and what is reported.
    const AckHandler handler = microphone ? (off ? &CSocketControlImpl::on_off_user_mic_ack : &CSocketControlImpl::on_on_user_mic_ack)
                                          : (off ? &CSocketControlImpl::on_off_user_video_ack : &CSocketControlImpl::on_on_user_video_ack);
    sendRequest(event, object, handler);
}

// Common end of the four student handlers: turns a successful answer into one SE_MEDIA_CONTROL
// record. A refusal, or an answer whose data is not an object, emits no response here.
void CSocketControlImpl::reportStudentMedia(const char* name, const sio::message::list& ack, bool microphone, bool off) const
{
    bool success = false;
    QString error;
    const sio::message::ptr data = parseCommonAck(QString::fromLatin1(name), ack, success, error);
    if (!success || !isObject(data))
        return;
    auto* info = new MediaControlInfo;
    info->off = off;
    // Both fields get the same number, 2 for a microphone and 1 for a camera, so a request made
    // with media value 3 is reported as 2.
    info->mediaKind = microphone ? 2 : 1;
    info->mediaType = microphone ? 2 : 1;
    // The record names the affected users one by one, so the group stays at -1 even if the request
    // was made for a group.
    info->groupSeq = -1;
    info->role = QStringLiteral("STUDENT");
    // The list is named after the direction: "offUsers" when switching off, "onUsers" when
    // switching on. Reading the other name would miss the users concerned.
    info->userIds = stringList(value(data, off ? "offUsers" : "onUsers"));
    emitResponse(SE_MEDIA_CONTROL, QString(), 0, info);
}

// This handler and the next three exist to give sendRequest a member function that takes just the
// answer; each fixes the microphone and off flags for reportStudentMedia.
void CSocketControlImpl::on_off_user_mic_ack(const sio::message::list& ack) const
{
    reportStudentMedia("on_off_user_mic_ack", ack, true, true);
}

void CSocketControlImpl::on_on_user_mic_ack(const sio::message::list& ack) const
{
    reportStudentMedia("on_on_user_mic_ack", ack, true, false);
}

void CSocketControlImpl::on_off_user_video_ack(const sio::message::list& ack) const
{
    reportStudentMedia("on_off_user_video_ack", ack, false, true);
}

void CSocketControlImpl::on_on_user_video_ack(const sio::message::list& ack) const
{
    reportStudentMedia("on_on_user_video_ack", ack, false, false);
}

// Two routes: a teacher inside a drill room goes through the facade's drill room calls, everyone
// else sends a plain room event. Both know only the values 1 for video and 2 for microphone.
void CSocketControlImpl::mediaControlTeacher(YqGlobal::MediaType media, bool off)
{
    qDebug().noquote() << "socket request: mediaControlTeacher-" << int(media) << boolWord(off);
    CYqYavCore* core = CYqYavCore::instance();
    if ((media == 1 || media == 2) && core->isSelfTeacher() && core->inDrillRoom()) {
        qDebug().noquote() << "socket request: DrillRoom::mediaControlTeacher-" << int(media) << boolWord(off);
        const QString realm = core->drillRoomState.roomRealm;
        // The condition above lets only 1 and 2 in, so the else branch can only be the microphone.
        if (media == 1)
            CSocketControl::instance()->drillRoomSetupVideo(realm, off);
        else
            CSocketControl::instance()->drillRoomSetupMic(realm, off);
        // Without this return the same switch would also go out as an on_teacher or off_teacher
        // event to the ordinary room.
        return;
    }
    const char* event = nullptr;
    // Value 3, which mediaControlStudent accepts, has no teacher event and falls into the default,
    // which sends nothing.
    switch (int(media)) {
    case 1: event = off ? "off_teacher_video" : "on_teacher_video"; break;
    case 2: event = off ? "off_teacher_mic" : "on_teacher_mic"; break;
    default: return;
    }
    // The teacher's own switches need no answer.
    sendRequest(event, sio::object_message::create(), [](const sio::message::list&) {});
}

// Builds a message within a message: the inner object holds the user and the three device flags,
// the outer one says under which event name and to which role it is to be relayed.
void CSocketControlImpl::deviceStateChange(const QString& userId, const DeviceState& state)
{
    qDebug().noquote() << "socket request: deviceStateChange";
    sio::message::ptr data = sio::object_message::create();
    set(data, "userId", str(userId));
    set(data, "audio", sio::bool_message::create(state.audio));
    set(data, "video", sio::bool_message::create(state.video));
    set(data, "network", sio::bool_message::create(state.network));
    // Only this outer object is the argument of "emit_to_role"; the device flags have to sit under
    // its "data" member and not beside "eventName".
    sio::message::ptr object = sio::object_message::create();
    set(object, "eventName", sio::string_message::create("device_state_change"));
    set(object, "data", data);
    set(object, "role", sio::string_message::create("LECTURER"));
    sendRequest("emit_to_role", object, &CSocketControlImpl::on_common_ack);
}

// Relayed like deviceStateChange but addressed to the room without the sender, and with no "data"
// member, as the event name and the client kind are all it carries.
void CSocketControlImpl::teacherResolution()
{
    qDebug().noquote() << "socket request: teacherResolution";
    sio::message::ptr object = sio::object_message::create();
    set(object, "eventName", sio::string_message::create("teacher_resolution"));
    set(object, "client", sio::string_message::create("QT"));
    sendRequest("emit_to_room_without_self", object, &CSocketControlImpl::on_common_ack);
}
