#include "CAgoraMediaEventHandler.h"

#include "CAgoraMediaManager.h"
#include "CYqAgoraControl.h"

#include <QDebug>

CAgoraMediaEventHandler::CAgoraMediaEventHandler(QObject* parent) : QObject(parent) {}

void CAgoraMediaEventHandler::joined(agora::rtc::uid_t uid, int elapsed)
{
    CAgoraMediaManager* manager = m_manager.load();
    if (!manager)
        return;
    manager->setInChannel(true);
    QMetaObject::invokeMethod(manager, "onJoinChannelSuccess", Qt::QueuedConnection, Q_ARG(int, static_cast<int>(uid)),
                              Q_ARG(int, elapsed));
    if (uid == m_uid.load())
        QMetaObject::invokeMethod(manager, "onGetCurDevice", Qt::QueuedConnection);
    emit CYqAgoraControl::instance()->sigAgoraJoinChannel();
}

void CAgoraMediaEventHandler::onJoinChannelSuccess(const char* channel, agora::rtc::uid_t uid, int elapsed)
{
    qInfo().noquote() << "********Agora:onJoinChannelSuccess channel:" << (channel ? channel : "") << "uid:" << uid
                      << "elapsed:" << elapsed;
    joined(uid, elapsed);
}

void CAgoraMediaEventHandler::onRejoinChannelSuccess(const char* channel, agora::rtc::uid_t uid, int elapsed)
{
    qInfo().noquote() << "********Agora:onRejoinChannelSuccess channel:" << (channel ? channel : "") << "uid:" << uid
                      << "elapsed:" << elapsed;
    joined(uid, elapsed);
}

void CAgoraMediaEventHandler::onLeaveChannel(const agora::rtc::RtcStats&)
{
    qInfo().noquote() << "********Agora:onLeaveChannel";
    emit sigLeaveChannel(); // queued to the media manager
    emit CYqAgoraControl::instance()->sigAgoraLeaveChannel();
}
