// Imitation live: the student groups of an AI lesson, its live meta data and the position of
// its recorded streams.
#include "CSocketControlImpl.h"

#include "CYqYavCore.h"
#include "SocketAck.h"

#include <QDebug>

using namespace sioread;

void CSocketControlImpl::imitationUserConnectPage(const QString& groupType, int pageNum)
{
    qDebug().noquote() << "socket request: imitationUserConnectPage " << groupType << pageNum;
    sio::message::ptr args = sio::object_message::create();
    args->get_map()["pageNum"] = sio::int_message::create(pageNum);
    args->get_map()["groupType"] = str(groupType);
    sendRequest("imitation_user_connect_page", sio::message::list(args),
                &CSocketControlImpl::on_imitation_user_connect_page_ack);
}

void CSocketControlImpl::imitationLiveMeta()
{
    qDebug().noquote() << "socket request: imitationLiveMeta ";
    sendRequest("imitation_live_meta", sio::message::list(), &CSocketControlImpl::on_imitation_live_meta_ack);
}

void CSocketControlImpl::imitationLiveMediaProgress(const QList<QString>& userIds, const QString& role)
{
    qDebug().noquote() << "imitationLiveMediaProgress";
    sio::message::ptr ids = sio::array_message::create();
    for (const QString& id : userIds)
        ids->get_vector().push_back(str(id));
    sio::message::ptr args = sio::object_message::create();
    args->get_map()["userIds"] = ids;
    args->get_map()["role"] = str(role);
    sendRequest("imitation_live_media_progress", sio::message::list(args),
                &CSocketControlImpl::on_imitation_live_media_progress_ack);
}

void CSocketControlImpl::on_imitation_user_connect_page_ack(const sio::message::list& ack) const
{
    if (ack.empty() || !isObject(ack[0])) {
        emitResponse(SE_IMITATION_USER_CONNECT_PAGE_ACK, QString(), -1);
        return;
    }
    if (!boolean(ack[0], "success")) {
        qDebug().noquote() << "on_imitation_user_connect_page_ack error:" << string(ack[0], "desc");
        emitResponse(SE_IMITATION_USER_CONNECT_PAGE_ACK, QString(), -1);
        return;
    }
    const sio::message::ptr data = object(ack[0], "data");
    emitResponse(SE_IMITATION_USER_CONNECT_PAGE_ACK, QString(), 0, data ? readStudentPage(data) : nullptr);
}

void CSocketControlImpl::on_imitation_live_meta_ack(const sio::message::list& ack) const
{
    bool success = false;
    QString error;
    const sio::message::ptr data = parseCommonAck(QStringLiteral("on_imitation_live_meta_ack"), ack, success, error);
    if (!data)
        return;
    CYqYavCore::instance()->postToCore([data](CYqYavCore& core) {
        CourseInfo& course = core.courseInfo;
        course.rtcLecturerUid = int64(data, "rtcLecturerUid");
        course.recordDegree = string(data, "recordDegree");
        course.liveVideoUrl = string(data, "liveVideoUrl");
        course.liveProgress = int64(data, "liveProgress");
        core.imitationLiveVideoUrl = course.liveVideoUrl;
        core.liveVideoStart = 0;
        emitResponse(SE_IMITATION_LIVE_META_ACK);
    });
}

void CSocketControlImpl::on_imitation_live_media_progress_ack(const sio::message::list& ack) const
{
    qDebug().noquote() << "on_imitation_live_media_progress_ack";
    bool success = false;
    QString error;
    const sio::message::ptr data =
        parseCommonAck(QStringLiteral("on_imitation_live_media_progress_ack"), ack, success, error);
    const sio::message::ptr items = array(data, "liveMediaInfos");
    if (!items)
        return;
    auto* list = new QList<LiveMediaInfo>();
    for (const sio::message::ptr& element : items->get_vector()) {
        if (!isObject(element))
            continue;
        LiveMediaInfo info;
        info.userId = string(element, "userId");
        info.role = string(element, "role");
        info.liveVideoUrl = string(element, "liveVideoUrl");
        info.liveProgress = int32(element, "liveProgress");
        list->append(info);
    }
    emitResponse(SE_IMITATION_LIVE_MEDIA_PROGRESS_ACK, QString(), 0, list);
}
