#pragma once
// The process-wide owner of the real-time engine and everything around it: the event handler,
// the two frame observers, the device, mixing and effect managers.
//
// Threads: every operation runs on the GUI thread. The engine's callback thread reaches the
// manager only through the event handler, which writes the in-channel flag (atomic) and queues
// its follow-ups. The observers read the own uid and their switches (atomic) on the engine's
// frame threads, and feed the frame tap under m_frameTapLock (shared by the frame threads,
// exclusive only while the GUI thread takes the tap away; a frame thread never waits for it).
#include "CAgoraMediaEventHandler.h"
#include "CAudioFrameObserver.h"
#include "CVideoFrameObserver.h"
#include "IAgoraRtcEngine.h"
#include "RtcRoomInfo.h"
#include "YqGlobal.h"
#include "YqUserInfo.h"
#include "yqyavagora_global.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>

#include <atomic>
#include <mutex>
#include <shared_mutex>

class CAgoraAudioManager;
class CFrameTap;
class CAgoraCameraManager;
class CAgoraEffectManager;
class CAgoraMixingManager;

class YQYAVAGORA_EXPORT CAgoraMediaManager : public QObject
{
    Q_OBJECT
public:
    static CAgoraMediaManager* instance();

    // Engine and channel.
    bool initAgoraSDK(const QString& appId, bool force);
    bool isInitialized() const { return m_lpAgoraEngine != nullptr; }
    // The application id of set-ups that bring none ("rtc/default_app_id"); empty when none is set.
    static QString defaultApplicationId();
    void initBeauty();
    void setBroadCastRole(bool broadcaster);
    bool isBroadCastRole() const { return m_bIsBroadCastRole; }
    bool setAudioVolumeIndication(bool on);
    void joinChannel(RtcRoomInfo info);
    void leaveChannel();
    bool isInChannel() const { return m_bInChannel.load(); }
    void setInChannel(bool in) { m_bInChannel.store(in); } // any thread
    void startStudyRoomLocalVideo(quint32 uid);
    bool startVideoEchoTest(const QString& token, const QString& channelId);
    void stopVideoEchoTest();
    void startNetworkTest();
    void stopNetworkTest();
    void startNetworkDetect();
    void stopNetworkDetect();
    void tempSwitchBroadcaster();
    void recoveryBeforeRole();
    QString getLogFileName() const { return m_strLogFileName; }
    void quit(bool sync);

    // Device front.
    void setDeviceMute(YqGlobal::MediaType kind, bool mute);
    bool isDeviceMute(YqGlobal::MediaType kind) const;
    void setDeviceVolume(YqGlobal::MediaType kind, int volume);
    int getDeviceVolume(YqGlobal::MediaType kind);
    QStringList getDeviceList(YqGlobal::MediaType kind);
    void setCurDevice(const YqGlobal::MediaType& kind, const QString& name);
    void setCurDeviceWithId(const YqGlobal::MediaType& kind, const QString& id);
    QString getCurDeviceID(const YqGlobal::MediaType& kind);
    QMap<QString, QString> getDevicesMap(const YqGlobal::MediaType& kind);
    QString getCurMicName();
    QString getCurSpeakerName();
    QString getCurCameraName();
    void setSystemVolume(int volume);
    int getSystemVolume();
    void adjustPlaybackSignalVolume(int volume);
    void startMicrophoneDetect();
    void stopMicrophoneDetect();
    void startSpeakerDetect(const QString& file);
    void stopSpeakerDetect();
    void startCameraDetect(void* view);
    void stopCameraDetect();
    void enableLocalVideo(bool on);
    void setVideoMirror(bool mirror);
    void setPreviewSelf(bool preview);
    bool isPreviewSelf() const { return m_videoObserver.m_bPreviewSelf.load(); }
    void setLocalVideoView(void* view);
    void setRemoteVideoView(quint32 uid, void* view);
    void openScreenCapture(int x, int y, int width, int height);
    void HandleFaceTransForm();
    void resetRenderDataCache();
    void setAgoraMirror(bool mirror);
    void mediaControl(int action, const QString& strValue, int nValue);

    // Subscriptions (kinds: 1 video, 2 audio, 3 both and the complete list, 4 the holder).
    void subscribeControl(int kind, QList<YqUserInfo> users);
    YqUserInfo holder() const { return m_holder; }
    QList<YqUserInfo> subscribedUsers() const { return m_subscribedUsers; }

    // System-audio loopback through the virtual output device "Soundflower (2ch)".
    void setLoopbackEnable(bool enable);
    bool isLoopbackEnable() const { return m_bLoopbackRequested; }
    bool isLoopbackActive() const { return m_bLoopbackActive; }

    // Recording of the own captured video and the mixed audio through the frame recorder plug-in.
    // Only stopFrameTap (and the exit) ends it: a recording outlives quit and a new engine.
    void startFrameTap(const QString& file);
    void stopFrameTap();
    bool hasFrameTap();
    // Frame threads: runs `feed` with the frame tap when one exists. While the GUI thread is
    // taking the tap away the frame is dropped and counted instead of waiting.
    template <typename Feed>
    void feedFrameTap(Feed feed)
    {
        std::shared_lock<std::shared_mutex> lock(m_frameTapLock, std::try_to_lock);
        if (!lock.owns_lock()) {
            ++m_nFrameTapDrops;
            return;
        }
        if (m_lpFrameTap)
            feed(*m_lpFrameTap);
    }
    long frameTapDrops() const { return m_nFrameTapDrops.load(); }
    // Frame threads: the encoder configuration with this mirror mode (1 on, 2 off).
    void setEncoderMirrorFromFrameThread(int mirrorMode);

    // Mixing.
    void startAudioMixing(const QString& file, int loopCount);
    int getDuration(YqGlobal::MediaType kind);
    int getDuration(YqGlobal::MediaType kind, const QString& file);
    int getCurrentPosition(YqGlobal::MediaType kind);

    // Owned parts, null without engine.
    CAgoraCameraManager* cameraManager() const { return m_lpCameraManager; }
    CAgoraAudioManager* speakerManager() const { return m_lpSpeakerManager; }
    CAgoraAudioManager* microphoneManager() const { return m_lpMicManager; }
    CAgoraMixingManager* mixingManager() const { return m_lpMixingManager; }
    CAgoraEffectManager* effectManager() const { return m_lpEffectManager; }
    CVideoFrameObserver& videoObserver() { return m_videoObserver; }
    CAgoraMediaEventHandler& eventHandler() { return m_eventHandler; }
    quint32 ownUid() const { return m_uOwnUid.load(); }
    RtcRoomInfo storedRoom() const { return m_stRoomInfo; }
    QString appId() const { return m_strAppId; }

    // Capture dimensions (the per-user settings replace them at construction).
    static int s_nTeacherCaptureWidth;
    static int s_nTeacherCaptureHeight;
    static int s_nStudentCaptureWidth;
    static int s_nStudentCaptureHeight;

public slots:
    void onJoinChannelAgain();
    void onLeaveChannel();
    void onJoinChannelSuccess(int uid, int elapsedMs);
    void onGetCurDevice();

private:
    CAgoraMediaManager();
    ~CAgoraMediaManager() override;
    Q_DISABLE_COPY(CAgoraMediaManager)

    // Logs "Agora <operation> m_lpAgoraEngine is null" without engine.
    bool hasEngine(const char* operation) const;
    CAgoraAudioManager* audioManager(YqGlobal::MediaType kind) const; // speaker, microphone or null
    void setEncoderConfiguration(int mirrorMode);
    void applyLocalVideoSetup(); // steps shared by the join and the study-room preview
    void setOwnUid(quint32 uid);
    void restoreSystemVolumes();
    void addSubscribe(int kind, QList<YqUserInfo>& users);
    void subscribe(int kind, YqUserInfo& user);
    void cancelSubscribe(int kind, YqUserInfo& user);
    void updateSubscribe(int kind, YqUserInfo& stored, YqUserInfo& update);
    void agoraSubscribeEventTriger(bool video, bool ended, YqUserInfo& user);
    void reportStreamStarted(quint32 uid, int medium);
    void becomeBroadcaster();

    std::atomic<bool> m_bInChannel{false};
    std::atomic<quint32> m_uOwnUid{0};
    bool m_bIsBroadCastRole = false;
    CAgoraCameraManager* m_lpCameraManager = nullptr;
    CAgoraAudioManager* m_lpSpeakerManager = nullptr;
    CAgoraAudioManager* m_lpMicManager = nullptr;
    CAgoraMixingManager* m_lpMixingManager = nullptr;
    CAgoraEffectManager* m_lpEffectManager = nullptr;
    agora::rtc::IRtcEngine* m_lpAgoraEngine = nullptr; // released through the engine, never deleted
    CAgoraMediaEventHandler m_eventHandler;
    CVideoFrameObserver m_videoObserver;
    CAudioFrameObserver m_audioObserver;
    bool m_bRejoinPending = false;
    QString m_strLogFileName;
    YqUserInfo m_holder;
    QList<YqUserInfo> m_subscribedUsers;
    QString m_strAppId;
    RtcRoomInfo m_stRoomInfo;
    int m_nMicVolumeAtJoin = 85;
    int m_nMicVolumeAtMute = 85;
    // System volumes (0..255) as found before this program changed them (-1: unchanged); put back at quit.
    int m_nSysPlayoutVolumeFound = -1;
    int m_nSysMicVolumeFound = -1;
    // Encoder size last configured, read by the frame threads.
    std::atomic<int> m_nEncoderWidth{320};
    std::atomic<int> m_nEncoderHeight{240};
    bool m_bLoopbackRequested = false;
    bool m_bLoopbackActive = false;
    QString m_strLoopbackSavedPlaybackId;
    std::shared_mutex m_frameTapLock; // see the threads note above
    CFrameTap* m_lpFrameTap = nullptr;
    std::atomic<long> m_nFrameTapDrops{0};
};
