#pragma once
#include "RtcRoomInfo.h"
#include "YqGlobal.h"
#include "YqUserInfo.h"
#include "yqyavagora_global.h"

#include <QImage>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>

/*!
 * The real-time library's facade: every method forwards to CAgoraMediaManager; the signals
 * carry the engine's events, statistics, converted frames and subscription notices.
 *
 * Methods are called on the GUI thread. Signals are emitted on the thread of their source
 * (the engine's callback and frame threads for engine events and frames, the calling thread
 * for the join notices), so receivers on the GUI thread get them queued.
 *
 * The order of the signals and of the five slots is the meta-object's method order, which the
 * client relies on; add new members only after them.
 */
class YQYAVAGORA_EXPORT CYqAgoraControl : public QObject
{
    Q_OBJECT
public:
    static CYqAgoraControl* instance();

    // Engine and channel.
    bool initAgoraSDK(const QString& appId, bool force);
    bool isInitialized();
    // Whether set-ups that bring no application id have one ("rtc/default_app_id"): without it the
    // device check and the study-room preview get no engine.
    static bool hasDefaultAppId();
    void joinChannel(RtcRoomInfo info);
    void leaveChannel();
    bool isInChannel();
    void startStudyRoomLocalVideo(quint32 uid);
    void quit();
    QString getLogFileName();
    bool isBroadCastRole() const;
    void tempSwitchBroadcaster();
    void recoveryBeforeRole();
    void startNetworkTest();
    void stopNetworkTest();
    void startNetworkDetect();
    void stopNetworkDetect();
    bool startVideoEchoTest(const QString& token, const QString& channelId);
    void stopVideoEchoTest();

    // Media control and devices.
    void setDeviceMute(YqGlobal::MediaType kind, bool mute);
    bool isDeviceMute(YqGlobal::MediaType kind);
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
    void stopMicroPhoneDetect();
    void startSpeakerDetect(const QString& file);
    void stopSpeakerDetect();
    void startCameraDetect(void* view);
    void stopCameraDetect();
    void enableLocalVideo(bool enable);
    void setVideoMirror(bool mirror);
    void setPreviewSelf(bool preview);
    // Whether the own captured frames are delivered through sigAgoraImageRender.
    bool isPreviewSelf();
    void resetRenderDataCache();

    // Subscriptions, loopback and the raw-frame recording.
    void subscribeControl(YqGlobal::SubscribeType type, QList<YqUserInfo> users);
    void setLoopbackEnable(bool enable);
    bool isLoopbackEnable();
    void startFrameTap(const QString& file);
    void stopFrameTap();
    bool hasFrameTap();

    // Audio mixing.
    void startAudioMixing(const QString& file, int loopCount);
    int getDuration(YqGlobal::MediaType kind);
    int getDuration(YqGlobal::MediaType kind, const QString& file);
    int getCurrentPosition(YqGlobal::MediaType kind);

signals:
    void sigAgoraStateChanged(int type, QString msg);
    void sigAgoraTrackStatic(int uid, QString msg);
    void sigUserJoined(quint32 uid);
    void sigVideoDisplay(quint32 uid, bool bDisplay);
    void sigAgoraLeaveChannel();
    void sigAgoraJoinChannel();
    void sigUserOffline(quint32 uid);
    void sigAudioVolumeIndication(quint32 userId, int nVolume, bool bSelf);
    void sigNetworkState(YqGlobal::NetworkState);
    void sigNetworkBitRate(int, int);
    void sigTestLastmileQualityFinished(YqGlobal::NetworkState);
    void sigAgoraImageRender(quint32 uid, QImage image);
    void sigCheckMainThreadRun();
    void sigLeaveChannelToMediaPlayer();
    void sigJoinChannelToMediaPlayer();
    void sigDetectNetworkFinished(quint32 uDelay, quint32 uPacketLoss);
    void sigDeviceStateChanged(YqGlobal::MediaType type);
    void sigLastmileDelay(int lastmileDelay);
    void sigMediaPosChange(int pos, int nDur);
    void sigAudioMixingStateChanged(int state);
    void sigAgoraNetworkTypeChanged(bool bOnline);
    void sigAgoraCPUTotalUsage(double cpuTotalUsage);
    void sigAgoraEventNotify(int, int);
    void sigAgoraStreamEvent(const QString& type, const QString& uid);
    void sigAgoraSubscribeEvent(const QString& type, const QString& from_user_id, const QString& from_user_role);

public slots:
    void setLocalVideoView(void* pView);
    void setRemoteVideoView(quint32 uid, void* pView);
    void onMediaControl(YqGlobal::MediaAction action, QString strValue, int nValue);
    void onOpenScreenCapture(int x, int y, int width, int height);
    void onHandleTransForm();

private:
    CYqAgoraControl();
    ~CYqAgoraControl() override;
    Q_DISABLE_COPY(CYqAgoraControl)
};
