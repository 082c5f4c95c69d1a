// Courseware media and the countdown timer: the teacher's player and timer actions sent to the
// room; only the timer's pause and continue report the server's remaining time back.
#include "CSocketControlImpl.h"

#include "SocketAck.h"

#include <QDebug>

using namespace sioread;

namespace {

// Geometry travels as text in the general format with six significant digits.
sio::message::ptr geometry(double percent)
{
    return str(QString::number(percent, 'g', 6));
}

sio::message::ptr progressArgument(const QString& mediaId, int mediaProgress, int mediaProgressMillis)
{
    sio::message::ptr args = sio::object_message::create();
    auto& map = args->get_map();
    map["mediaId"] = str(mediaId);
    map["mediaProgress"] = sio::int_message::create(mediaProgress);
    map["mediaProgressMillis"] = sio::int_message::create(mediaProgressMillis);
    return args;
}

sio::message::list remainTimeArgument(int remainTime)
{
    sio::message::ptr args = sio::object_message::create();
    args->get_map()["remainTime"] = sio::int_message::create(remainTime);
    return sio::message::list(args);
}

const char* boolText(bool value)
{
    return value ? "true" : "false";
}

} // namespace

void CSocketControlImpl::openMedia(const MediaInfo& info)
{
    qDebug().noquote() << "socket request: openMedia";
    sio::message::ptr args = sio::object_message::create();
    auto& map = args->get_map();
    map["mediaId"] = str(info.mediaId);
    map["mediaUrl"] = str(info.mediaUrl);
    map["mediaName"] = str(info.mediaName);
    map["left"] = geometry(info.left);
    map["top"] = geometry(info.top);
    map["width"] = geometry(info.width);
    map["height"] = geometry(info.height);
    map["fullScreen"] = sio::bool_message::create(info.fullScreen);
    map["paused"] = sio::bool_message::create(info.paused);
    map["mediaProgress"] = sio::int_message::create(info.mediaProgress);
    map["mediaProgressMillis"] = sio::int_message::create(info.mediaProgressMillis);
    sendRequest("open_media", sio::message::list(args), &CSocketControlImpl::on_common_ack);
}

void CSocketControlImpl::refreshMediaProgress(const QString& mediaId, int mediaProgress, int mediaProgressMillis,
                                              bool broadcast, bool forceExec)
{
    qDebug().noquote() << "socket request: refreshMediaProgress" << boolText(broadcast) << boolText(forceExec);
    sio::message::ptr args = progressArgument(mediaId, mediaProgress, mediaProgressMillis);
    args->get_map()["broadcast"] = sio::bool_message::create(broadcast);
    args->get_map()["forceExec"] = sio::bool_message::create(forceExec);
    sendRequest("refresh_media_progress", sio::message::list(args), &CSocketControlImpl::on_common_ack);
}

void CSocketControlImpl::adjustMediaPosition(const MediaInfo& info)
{
    qDebug().noquote() << "socket request: adjustMediaPosition";
    sio::message::ptr args = sio::object_message::create();
    auto& map = args->get_map();
    map["mediaId"] = str(info.mediaId);
    map["left"] = geometry(info.left);
    map["top"] = geometry(info.top);
    map["width"] = geometry(info.width);
    map["height"] = geometry(info.height);
    map["fullScreen"] = sio::int_message::create(info.fullScreen ? 1 : 0);
    sendRequest("adjust_media_position", sio::message::list(args), &CSocketControlImpl::on_common_ack);
}

void CSocketControlImpl::resumeMedia(const QString& mediaId, int mediaProgress, int mediaProgressMillis)
{
    qDebug().noquote() << "socket request: resumeMedia";
    sendRequest("resume_media", sio::message::list(progressArgument(mediaId, mediaProgress, mediaProgressMillis)),
                &CSocketControlImpl::on_common_ack);
}

void CSocketControlImpl::pauseMedia(const QString& mediaId, int mediaProgress, int mediaProgressMillis, bool broadcast)
{
    qDebug().noquote() << "socket request: pauseMedia";
    sio::message::ptr args = progressArgument(mediaId, mediaProgress, mediaProgressMillis);
    args->get_map()["broadcast"] = sio::bool_message::create(broadcast);
    sendRequest("pause_media", sio::message::list(args), &CSocketControlImpl::on_common_ack);
}

void CSocketControlImpl::closeMedia(const QString& mediaId)
{
    qDebug().noquote() << "socket request: closeMedia";
    sendRequest("close_media", sio::message::list(str(mediaId)), &CSocketControlImpl::on_common_ack);
}

void CSocketControlImpl::timerBegin(int remainTime)
{
    qDebug().noquote() << "socket request: timerBegin";
    sendRequest("timer_begin", remainTimeArgument(remainTime), &CSocketControlImpl::on_common_ack);
}

void CSocketControlImpl::timerPause(int remainTime)
{
    qDebug().noquote() << "socket request: timerPause";
    sendRequest("timer_pause", remainTimeArgument(remainTime), &CSocketControlImpl::on_timer_pause_ack);
}

void CSocketControlImpl::timerContinue(int remainTime)
{
    qDebug().noquote() << "socket request: timerContinue";
    sendRequest("timer_continue", remainTimeArgument(remainTime), &CSocketControlImpl::on_timer_continue_ack);
}

void CSocketControlImpl::timerClose()
{
    qDebug().noquote() << "socket request: timerClose";
    sendRequest("timer_close", sio::message::list(sio::object_message::create()), &CSocketControlImpl::on_common_ack);
}

void CSocketControlImpl::onTimerAck(const char* name, const sio::message::list& ack, SignalEventType code) const
{
    bool success = false;
    QString error;
    const sio::message::ptr data = parseCommonAck(QString::fromLatin1(name), ack, success, error);
    if (data)
        emitResponse(code, QString(), int32(data, "remainTime"));
}

void CSocketControlImpl::on_timer_pause_ack(const sio::message::list& ack) const
{
    onTimerAck("on_timer_pause_ack", ack, SE_TIMER_PAUSE_ACK);
}

void CSocketControlImpl::on_timer_continue_ack(const sio::message::list& ack) const
{
    onTimerAck("on_timer_continue_ack", ack, SE_TIMER_CONTINUE_ACK);
}
