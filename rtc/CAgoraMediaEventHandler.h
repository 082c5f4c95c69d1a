#pragma once
// Receives the engine's events on the engine's callback thread and turns them into the
// facade's signals (emitted on that thread, reaching GUI receivers queued), queued calls on
// the media manager and a few core flags (handed to the core with postToCore).
//
// Threads: the counters and flags below are touched only by the callbacks (one callback
// thread), so they take no lock. The back pointer, the own uid and the server switch are
// written on the GUI thread, hence atomic.
#include "IAgoraRtcEngine.h"
#include "YqGlobal.h"
#include "yqyavagora_global.h"

#include <QObject>

#include <atomic>

class CAgoraMediaManager;

class YQYAVAGORA_EXPORT CAgoraMediaEventHandler : public QObject, public agora::rtc::IRtcEngineEventHandler
{
    Q_OBJECT
public:
    explicit CAgoraMediaEventHandler(QObject* parent = nullptr);

    void setMediaManager(CAgoraMediaManager* manager) { m_lpMediaManager.store(manager); }
    void setSelfUid(unsigned int uid) { m_uSelfUid.store(uid); }
    unsigned int selfUid() const { return m_uSelfUid.load(); }
    // The server switch netJudgeUseRtcStatsV2, copied from the core by the manager.
    void setNetJudgeUseRtcStatsV2(bool on) { m_bNetJudgeV2.store(on); }

    // Engine quality 1..8 of the last-mile test as a network state.
    static YqGlobal::NetworkState getNetworkQuality(int quality);

    void onJoinChannelSuccess(const char* channel, agora::rtc::uid_t uid, int elapsed) override;
    void onError(int err, const char* msg) override;
    void onLeaveChannel(const agora::rtc::RtcStats& stats) override;
    void onConnectionStateChanged(int state, int reason) override;
    void onRejoinChannelSuccess(const char* channel, agora::rtc::uid_t uid, int elapsed) override;
    void onLocalAudioStateChanged(int state, int error) override;
    void onLocalVideoStateChanged(int state, int error) override;
    void onRemoteAudioStateChanged(agora::rtc::uid_t uid, int state, int reason, int elapsed) override;
    void onRemoteVideoStateChanged(agora::rtc::uid_t uid, int state, int reason, int elapsed) override;
    void onNetworkTypeChanged(int type) override;
    void onAudioVolumeIndication(const agora::rtc::AudioVolumeInfo* speakers, unsigned int speakerNumber,
                                 int totalVolume) override;
    void onLastmileQuality(int quality) override;
    void onAudioDeviceStateChanged(const char* deviceId, int deviceType, int deviceState) override;
    void onVideoDeviceStateChanged(const char* deviceId, int deviceType, int deviceState) override;
    void onUserMuteVideo(agora::rtc::uid_t uid, bool muted) override;
    void onFirstLocalAudioFrame(int elapsed) override;
    void onFirstLocalVideoFrame(int width, int height, int elapsed) override;
    void onNetworkQuality(agora::rtc::uid_t uid, int txQuality, int rxQuality) override;
    void onRtcStats(const agora::rtc::RtcStats& stats) override;
    void onLastmileProbeResult(const agora::rtc::LastmileProbeResult& result) override;
    void onAudioMixingStateChanged(int state, int errorCode) override;

    // Runs on the manager's thread: selects the saved microphone and speaker ids.
    static void AudioDevRecoeryAftAgoraJoin(CAgoraMediaManager* manager);

signals:
    void sigJoinChannelAgain();
    void sigLeaveChannel();

private:
    void remoteStateChanged(bool video, agora::rtc::uid_t uid, int state, int reason);
    void judgeReceiveRate(unsigned int rxKBitRate);
    void judgeDelay(int lastmileDelay);

    std::atomic<CAgoraMediaManager*> m_lpMediaManager{nullptr};
    int m_nMaxLocalVolume = 0;
    int m_nLocalVolumeCount = 0;
    int m_nRemoteVolumeCount = 0;
    int m_nLastmileDelay = 0;
    std::atomic<unsigned int> m_uSelfUid{0};
    int m_nHighDelayCount = 0;
    int m_nZeroRxCount = 0;
    int m_nRxOkCount = 0;
    bool m_bNetAvailable = true;
    bool m_bHighDelay = false;
    YqGlobal::NetworkState m_eNetworkState = YqGlobal::NetworkGreat;
    double m_dCpuTotalUsage = 0;
    std::atomic<bool> m_bNetJudgeV2{true};
};
