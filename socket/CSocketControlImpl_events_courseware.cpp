// Courseware media, countdown timer and exam result events of the room.
#include "CSocketControlImpl.h"
#include "CYqYavCore.h"
#include "SocketAck.h"
#include "SocketEventRecords.h"

#include <QDebug>

#include <memory>

namespace {

// The members a media event carries.
enum MediaField : unsigned {
    Source = 1,   // mediaId, mediaUrl, mediaName
    Geometry = 2, // left, top, width, height, fullScreen
    Paused = 4,
    Progress = 8, // mediaProgress, mediaProgressMillis
};

std::unique_ptr<MediaInfo> mediaOf(const sio::message::ptr& data, unsigned fields)
{
    auto media = std::make_unique<MediaInfo>();
    media->mediaId = sioread::string(data, "mediaId");
    if (fields & Source) {
        media->mediaUrl = sioread::string(data, "mediaUrl");
        media->mediaName = sioread::string(data, "mediaName");
    }
    if (fields & Geometry) {
        media->left = sioread::real(data, "left");
        media->top = sioread::real(data, "top");
        media->width = sioread::real(data, "width");
        media->height = sioread::real(data, "height");
        media->fullScreen = sioread::boolean(data, "fullScreen");
    }
    if (fields & Paused)
        media->paused = sioread::boolean(data, "paused");
    if (fields & Progress) {
        media->mediaProgress = sioread::int64(data, "mediaProgress");
        media->mediaProgressMillis = sioread::int64(data, "mediaProgressMillis");
    }
    return media;
}

void mediaEvent(const sio::message::ptr& data, SignalEventType code, unsigned fields)
{
    if (sioread::isObject(data))
        CSocketControlImpl::respond(code, mediaOf(data, fields));
}

void timerEvent(const sio::message::ptr& data, SignalEventType code)
{
    if (sioread::isObject(data))
        CSocketControlImpl::respond(code, QString(), sioread::int32(data, "remainTime"));
}

} // namespace

void CSocketControlImpl::on_open_media_event(const std::string&, const sio::message::ptr& data, bool, sio::message::list&)
{
    qDebug() << "socket event: on_open_media_event";
    mediaEvent(data, SE_OPEN_MEDIA_EVENT, Source | Geometry | Paused | Progress);
}

void CSocketControlImpl::on_refresh_media_progress_event(const std::string&, const sio::message::ptr& data, bool, sio::message::list&)
{
    qDebug() << "socket event: on_refresh_media_progress_event";
    mediaEvent(data, SE_REFRESH_MEDIA_PROGRESS_EVENT, Progress);
}

void CSocketControlImpl::on_pause_media_event(const std::string&, const sio::message::ptr& data, bool, sio::message::list&)
{
    qDebug() << "socket event: on_pause_media_event";
    mediaEvent(data, SE_PAUSE_MEDIA_EVENT, Progress);
}

void CSocketControlImpl::on_resume_media_event(const std::string&, const sio::message::ptr& data, bool, sio::message::list&)
{
    qDebug() << "socket event: on_resume_media_event";
    mediaEvent(data, SE_RESUME_MEDIA_EVENT, Progress);
}

void CSocketControlImpl::on_adjust_media_position_event(const std::string&, const sio::message::ptr& data, bool, sio::message::list&)
{
    qDebug() << "socket event: on_adjust_media_position_event";
    mediaEvent(data, SE_ADJUST_MEDIA_POSITION_EVENT, Geometry);
}

void CSocketControlImpl::on_close_media_event(const std::string&, const sio::message::ptr& data, bool, sio::message::list&)
{
    qDebug() << "socket event: on_close_media_event";
    mediaEvent(data, SE_CLOSE_MEDIA_EVENT, 0);
}

void CSocketControlImpl::on_timer_begin_event(const std::string&, const sio::message::ptr& data, bool, sio::message::list&)
{
    qDebug() << "socket event: on_timer_begin_event";
    timerEvent(data, SE_TIMER_BEGIN_EVENT);
}

void CSocketControlImpl::on_timer_pause_event(const std::string&, const sio::message::ptr& data, bool, sio::message::list&)
{
    qDebug() << "socket event: on_timer_pause_event";
    timerEvent(data, SE_TIMER_PAUSE_EVENT);
}

void CSocketControlImpl::on_timer_continue_event(const std::string&, const sio::message::ptr& data, bool, sio::message::list&)
{
    qDebug() << "socket event: on_timer_continue_event";
    timerEvent(data, SE_TIMER_CONTINUE_EVENT);
}

void CSocketControlImpl::on_timer_complete_event(const std::string&, const sio::message::ptr&, bool, sio::message::list&)
{
    qDebug() << "socket event: on_timer_complete_event";
    respond(SE_TIMER_COMPLETE_EVENT);
}

void CSocketControlImpl::on_timer_close_event(const std::string&, const sio::message::ptr&, bool, sio::message::list&)
{
    qDebug() << "socket event: on_timer_close_event";
    respond(SE_TIMER_CLOSE_EVENT);
}

void CSocketControlImpl::on_exam_result_event(const std::string&, const sio::message::list& args, bool, sio::message::list&)
{
    if (args.size() < 2)
        return;
    if (args[0]->get_kind() != sio::message::kind_integer || args[1]->get_kind() != sio::message::kind_boolean)
        return;
    const int score = static_cast<int>(args[0]->get_int(0));
    const bool flag = args[1]->get_bool(false);
    if (score < 0)
        return;
    // The question type is the core's, read on its thread.
    CYqYavCore::instance()->postToCore([score, flag](CYqYavCore& core) {
        if (core.yqlBlankQuestion.questionTypeId > 2)
            return;
        respond(flag ? SE_EXAM_RESULT_TRUE_EVENT : SE_EXAM_RESULT_FALSE_EVENT, QString(), score);
    });
}
