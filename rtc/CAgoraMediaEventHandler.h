#pragma once
// Receives the engine's events on the engine's callback thread. The join, rejoin and leave
// notices are handed on here: the in-channel flag is written directly (atomic), the media
// manager's follow-ups are queued to its (GUI) thread, and the facade's signals are emitted
// on the callback thread. The remaining events keep the engine's empty defaults for now.
#include "IAgoraRtcEngine.h"

#include <QObject>

#include <atomic>

class CAgoraMediaManager;

class CAgoraMediaEventHandler : public QObject, public agora::rtc::IRtcEngineEventHandler
{
    Q_OBJECT
public:
    explicit CAgoraMediaEventHandler(QObject* parent = nullptr);

    void setMediaManager(CAgoraMediaManager* manager) { m_manager.store(manager); }
    void setUid(quint32 uid) { m_uid.store(uid); }
    quint32 uid() const { return m_uid.load(); }

    void onJoinChannelSuccess(const char* channel, agora::rtc::uid_t uid, int elapsed) override;
    void onRejoinChannelSuccess(const char* channel, agora::rtc::uid_t uid, int elapsed) override;
    void onLeaveChannel(const agora::rtc::RtcStats& stats) override;

signals:
    void sigJoinChannelAgain();
    void sigLeaveChannel();

private:
    void joined(agora::rtc::uid_t uid, int elapsed);

    std::atomic<CAgoraMediaManager*> m_manager{nullptr};
    std::atomic<quint32> m_uid{0};
};
