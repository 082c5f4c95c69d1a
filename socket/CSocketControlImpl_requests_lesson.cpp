// Lesson control, sign-on and hands: taking, starting and ending the lesson, the tutor hand-over,
// sign-on, hands up and down, the hands-up list, reputations and the live record.
#include "CSocketControlImpl.h"

#include "SocketAck.h"

#include <QDebug>
#include <QVariantList>

using namespace sioread;

namespace {

sio::message::list oneEmptyObject()
{
    return sio::message::list(sio::object_message::create());
}

} // namespace

void CSocketControlImpl::obtainMastery()
{
    qDebug().noquote() << "socket request: obtainMastery";
    sendConfirmedRequest("obtain_mastery", oneEmptyObject(), &CSocketControlImpl::on_obtain_mastery_ack);
}

void CSocketControlImpl::startLesson()
{
    qDebug().noquote() << "socket request: startLesson";
    sendConfirmedRequest("start_lesson", oneEmptyObject(), &CSocketControlImpl::on_start_lesson_ack);
}

void CSocketControlImpl::endLesson()
{
    qDebug().noquote() << "socket request: endLesson";
    sendConfirmedRequest("end_lesson", oneEmptyObject(), &CSocketControlImpl::on_end_lesson_ack);
}

void CSocketControlImpl::switchToTutor()
{
    qDebug().noquote() << "socket request: switchToTutor";
    sendConfirmedRequest("switch_to_tutor", oneEmptyObject(), &CSocketControlImpl::on_switch_to_tutor_ack);
}

void CSocketControlImpl::agreeSwitchToTutor()
{
    qDebug().noquote() << "socket request: agreeSwitchToTutor";
    sendConfirmedRequest("agree_switch_to_tutor", oneEmptyObject(), &CSocketControlImpl::on_agree_switch_to_tutor_ack);
}

void CSocketControlImpl::handsUp()
{
    qDebug().noquote() << "socket request: handsUp";
    sendRequest("hands_up", sio::message::list(), &CSocketControlImpl::on_hands_up_ack);
}

void CSocketControlImpl::handsDown()
{
    qDebug().noquote() << "socket request: handsDown";
    sendRequest("hands_down", sio::message::list(), &CSocketControlImpl::on_hands_down_ack);
}

void CSocketControlImpl::signOn()
{
    qDebug().noquote() << "socket request: sign_on";
    sendRequest("sign_on", sio::message::list(), &CSocketControlImpl::on_sign_on_ack);
}

void CSocketControlImpl::getReputations()
{
    qDebug().noquote() << "socket request: getReputations";
    sendRequest("get_reputations", sio::message::list(), &CSocketControlImpl::on_get_reputations_ack);
}

void CSocketControlImpl::resumeLiveRecord()
{
    qDebug().noquote() << "socket request: resumeLiveRecord";
    sendRequest("resume_live_record", sio::message::list(), &CSocketControlImpl::on_resume_live_record_ack);
}

void CSocketControlImpl::suspendLiveRecord()
{
    qDebug().noquote() << "socket request: suspendLiveRecord";
    sendRequest("suspend_live_record", sio::message::list(), &CSocketControlImpl::on_suspend_live_record_ack);
}

void CSocketControlImpl::handsUpList(bool readOnly)
{
    qDebug().noquote() << "socket request: handsUpList";
    sio::message::ptr args = sio::object_message::create();
    args->get_map()["readOnly"] = sio::bool_message::create(readOnly);
    sendRequest("hands_up_list", sio::message::list(args),
                [this](const sio::message::list& ack) { on_hands_up_list_ack(ack); });
}

void CSocketControlImpl::on_obtain_mastery_ack(const sio::message::list& ack) const
{
    reportCommonAck("on_obtain_mastery_ack", ack, SE_OBTAIN_MASTERY_ACK);
}

void CSocketControlImpl::on_start_lesson_ack(const sio::message::list& ack) const
{
    reportCommonAck("on_start_lesson_ack", ack, SE_START_LESSON_ACK);
}

void CSocketControlImpl::on_end_lesson_ack(const sio::message::list& ack) const
{
    reportCommonAck("on_end_lesson_ack", ack, SE_END_LESSON_ACK);
}

void CSocketControlImpl::on_agree_switch_to_tutor_ack(const sio::message::list& ack) const
{
    reportCommonAck("on_agree_switch_to_tutor_ack", ack, SE_AGREE_SWITCH_TO_TUTOR_ACK);
}

void CSocketControlImpl::on_hands_up_ack(const sio::message::list& ack) const
{
    reportCommonAck("on_hands_up_ack", ack, SE_HANDS_UP_ACK);
}

void CSocketControlImpl::on_hands_down_ack(const sio::message::list& ack) const
{
    reportCommonAck("on_hands_down_ack", ack, SE_HANDS_DOWN_ACK);
}

void CSocketControlImpl::on_switch_to_tutor_ack(const sio::message::list& ack) const
{
    bool success = false;
    QString error;
    const sio::message::ptr data = parseCommonAck(QStringLiteral("on_switch_to_tutor_ack"), ack, success, error);
    TutorSwitchInfos* infos = nullptr;
    if (data) {
        infos = new TutorSwitchInfos();
        parseTutorSwitchInfos(data, *infos);
    }
    emitResponse(SE_SWITCH_TO_TUTOR_ACK, error, (success ? 1 : 0) - 1, infos);
}

void CSocketControlImpl::on_sign_on_ack(const sio::message::list& ack) const
{
    bool success = false;
    QString error;
    const sio::message::ptr data = parseCommonAck(QStringLiteral("on_sign_on_ack"), ack, success, error);
    QVariantList* result = nullptr;
    if (data) {
        result = new QVariantList();
        result->append(static_cast<int>(int64(data, "awardCoin")));
        result->append(boolean(data, "late"));
        result->append(static_cast<int>(int64(data, "onTimeCoin")));
    }
    emitResponse(SE_SIGN_ON_ACK, error, (success ? 1 : 0) - 1, result);
}

void CSocketControlImpl::on_get_reputations_ack(const sio::message::list& ack) const
{
    bool success = false;
    QString error;
    parseCommonAck(QStringLiteral("on_get_reputations_ack"), ack, success, error);
    if (success)
        parseReputations(value(ack[0], "data"));
}

void CSocketControlImpl::onLiveRecordAck(const char* name, const sio::message::list& ack, SignalEventType code) const
{
    bool success = false;
    QString error;
    const sio::message::ptr data = parseCommonAck(QString::fromLatin1(name), ack, success, error);
    const int64_t ts = int64(data, "ts");
    if (data && ts > 0)
        emitResponse(code, QString::number(ts), 0);
}

void CSocketControlImpl::on_resume_live_record_ack(const sio::message::list& ack) const
{
    onLiveRecordAck("on_resume_live_record_ack", ack, SE_RESUME_LIVE_RECORD_ACK);
}

void CSocketControlImpl::on_suspend_live_record_ack(const sio::message::list& ack) const
{
    onLiveRecordAck("on_suspend_live_record_ack", ack, SE_SUSPEND_LIVE_RECORD_ACK);
}

void CSocketControlImpl::on_hands_up_list_ack(const sio::message::list& ack)
{
    qDebug().noquote() << "socket ack: on_hands_up_list_ack";
    if (ack.empty() || !isObject(ack[0]))
        return;
    const sio::message::ptr& first = ack[0];
    if (!boolean(first, "success")) {
        qDebug().noquote() << "on_hands_up_list_ack error:" << string(first, "desc");
        return;
    }
    const sio::message::ptr data = object(first, "data");
    if (!data)
        return;
    auto* info = new HandsUpListInfo();
    info->handsSum = int32(data, "handsSum");
    info->handsUpCount = int32(data, "handsUpCount");
    if (const sio::message::ptr students = array(data, "studentStatus")) {
        for (const sio::message::ptr& element : students->get_vector()) {
            if (!isObject(element))
                continue;
            YqUserInfo user;
            user.userId = string(element, "userId");
            user.handsUp = boolean(element, "onHand");
            info->studentStatus.append(user);
        }
    }
    emitResponse(SE_HANDS_UP_LIST_ACK, QString(), 0, info);
}

void CSocketControlImpl::onScreenshotAck(const sio::message::list&) const
{
}
