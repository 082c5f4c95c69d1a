// Praise and lesson-flow events of the room: praise and praise counts, start, end and closing of
// the lesson, the hand-over between teacher and tutor, the near-end warning, the live lecturer
// and revoked rights.
#include "CSocketControl.h"
#include "CSocketControlImpl.h"
#include "SocketEventReaders.h"
#include "SocketAck.h"
#include "SocketEventRecords.h"
#include "YqUserInfo.h"

#include <QDebug>
#include <QJsonDocument>
#include <QJsonObject>

#include <memory>

namespace {

// The praise as the chat page shows it.
QString chatSummaryOf(const PraiseInfo& praise)
{
    QJsonObject summary;
    if (!praise.praiseInfos.isEmpty()) {
        const PraiseUserInfo& first = praise.praiseInfos.first();
        summary.insert(QStringLiteral("avatar"), first.avatar);
        summary.insert(QStringLiteral("firstUserId"), first.userId);
        summary.insert(QStringLiteral("userId"), first.userId);
        summary.insert(QStringLiteral("username"), first.name);
        QString firstUsername = first.name;
        if (praise.moveType == QLatin1String("2")) {
            QStringList names;
            for (const PraiseUserInfo& user : praise.praiseInfos)
                names.append(user.name);
            firstUsername = names.join(QChar(0x3001));
        }
        summary.insert(QStringLiteral("firstUsername"), firstUsername);
    }
    summary.insert(QStringLiteral("groupPraise"), praise.groupPraise);
    summary.insert(QStringLiteral("praiseType"), praise.praiseType);
    summary.insert(QStringLiteral("supplyRole"), praise.supplyRole);
    summary.insert(QStringLiteral("supplyRoleName"), praise.supplyRoleName);
    summary.insert(QStringLiteral("ts"), praise.ts);
    summary.insert(QStringLiteral("seq"), praise.seq);
    return QString::fromUtf8(QJsonDocument(summary).toJson(QJsonDocument::Indented));
}

} // namespace

void CSocketControlImpl::on_praise_event(const std::string&, const sio::message::ptr& data, bool, sio::message::list&)
{
    qDebug() << "socket event: on_praise_event";
    if (!sioread::isObject(data))
        return;
    auto praise = std::make_unique<PraiseInfo>();
    if (const sio::message::ptr users = sioread::array(data, "praiseInfos")) {
        for (const sio::message::ptr& element : users->get_vector()) {
            if (!sioread::isObject(element))
                continue;
            PraiseUserInfo user;
            user.userId = sioread::string(element, "userId");
            user.name = sioread::string(element, "name");
            user.avatar = sioread::string(element, "avatar");
            user.clazz = sioread::string(element, "clazz");
            user.groupSeq = sioread::int32(element, "groupSeq");
            user.groupPraise = sioread::boolean(element, "groupPraise");
            praise->praiseInfos.append(user);
        }
    }
    praise->type = sioread::string(data, "type");
    praise->praiseType = sioread::string(data, "praiseType");
    praise->supplyRole = sioread::string(data, "supplyRole");
    praise->supplyRoleName = sioread::string(data, "supplyRoleName");
    praise->ts = sioread::int64(data, "ts");
    praise->seq = sioread::int32(data, "seq");
    praise->posX = sioread::real(data, "posX");
    praise->posY = sioread::real(data, "posY");
    praise->groupPraise = sioread::boolean(data, "groupPraise");
    praise->moveType = sioread::string(data, "moveType");

    const QString summary = chatSummaryOf(*praise);
    raise([summary](CSocketControl& facade) { Q_EMIT facade.sigChatMessageEvent(QStringLiteral("praise"), summary); });
    respond(SE_PRAISE_EVENT, std::move(praise));
}

void CSocketControlImpl::on_update_praise_count_event(const std::string&, const sio::message::ptr& data, bool, sio::message::list&)
{
    qDebug() << "socket event: on_update_praise_count_event";
    if (!sioread::isArray(data))
        return;
    respond(SE_UPDATE_PRAISE_COUNT_EVENT, userCountsOf(data, "count", &YqUserInfo::thumbUpCount));
}

void CSocketControlImpl::on_start_lesson_event(const std::string&, const sio::message::ptr&, bool, sio::message::list&)
{
    respond(SE_START_LESSON_EVENT);
}

void CSocketControlImpl::on_end_lesson_event(const std::string&, const sio::message::ptr&, bool, sio::message::list&)
{
    respond(SE_END_LESSON_EVENT);
}

void CSocketControlImpl::on_close_room_event(const std::string&, const sio::message::ptr&, bool, sio::message::list&)
{
    respond(SE_CLOSE_ROOM_EVENT);
}

void CSocketControlImpl::on_switch_to_teacher_event(const std::string&, const sio::message::ptr&, bool, sio::message::list&)
{
    qDebug() << "received on_switch_to_teacher_event";
    respond(SE_SWITCH_TO_TEACHER_EVENT);
}

void CSocketControlImpl::on_switch_to_tutor_event(const std::string&, const sio::message::ptr&, bool, sio::message::list&)
{
    qDebug() << "received on_switch_to_tutor_event";
    respond(SE_SWITCH_TO_TUTOR_EVENT);
}

void CSocketControlImpl::on_propose_switch_to_tutor_event(const std::string&, const sio::message::ptr&, bool, sio::message::list&)
{
    qDebug() << "received on_propose_switch_to_tutor_event";
    respond(SE_PROPOSE_SWITCH_TO_TUTOR_EVENT);
}

void CSocketControlImpl::on_agree_switch_to_tutor_event(const std::string&, const sio::message::ptr& data, bool, sio::message::list&)
{
    qDebug() << "received on_agree_switch_to_tutor_event";
    respond(SE_AGREE_SWITCH_TO_TUTOR_EVENT, sioread::toString(data));
}

void CSocketControlImpl::on_near_finish_event(const std::string&, const sio::message::ptr&, bool, sio::message::list&)
{
    qDebug() << "received on_near_finish_event";
    respond(SE_NEAR_FINISH_EVENT);
}

void CSocketControlImpl::on_switch_live_lecturer_event(const std::string&, const sio::message::ptr& data, bool, sio::message::list&)
{
    qDebug() << "received on_switch_live_lecturer_event";
    if (!sioread::isObject(data))
        return;
    auto lecturer = std::make_unique<YqUserInfo>();
    parseUserInfo(data, *lecturer);
    respond(SE_SWITCH_LIVE_LECTURER_EVENT, std::move(lecturer));
}

void CSocketControlImpl::on_authority_revoked_event(const std::string&, const sio::message::ptr&, bool, sio::message::list&)
{
    qDebug() << "received on_authority_revoked_event";
    respond(SE_AUTHORITY_REVOKED_EVENT);
}
