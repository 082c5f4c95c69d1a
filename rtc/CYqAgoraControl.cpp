/*
 * Gives the client one QObject through which it drives the real-time engine, while the work itself
 * is done in the object that CAgoraMediaManager::instance() returns. The facade holds no state: a
 * call looks the manager up, passes its arguments on and hands back the manager's result
 * unchanged. Joining a channel and starting the study-room video go one step further and emit a
 * notice once the manager's call has returned. Arguments are not checked or clamped on the way, so
 * range rules are the manager's business.
 */
#include "CYqAgoraControl.h"

#include "CAgoraMediaManager.h"

CYqAgoraControl* CYqAgoraControl::instance()
{
    // Built on the first call and destroyed during static destruction, after main has returned.
    // Callers get a plain pointer but never own it; the private destructor stops them from
    // deleting it.
    static CYqAgoraControl control;
    return &control;
}

CYqAgoraControl::CYqAgoraControl() = default;
CYqAgoraControl::~CYqAgoraControl() = default;

namespace {
// Looked up anew on each call, so no pointer is cached here that could go stale. The forwarders
// dereference the result directly, so it has to be non-null.
CAgoraMediaManager* manager()
{
    return CAgoraMediaManager::instance();
}
} // namespace

bool CYqAgoraControl::initAgoraSDK(const QString& appId, bool force) { return manager()->initAgoraSDK(appId, force); }
bool CYqAgoraControl::isInitialized() { return manager()->isInitialized(); }
// Asks the manager's class, not its instance, so this can be called without going through
// manager().
bool CYqAgoraControl::hasDefaultAppId() { return !CAgoraMediaManager::defaultApplicationId().isEmpty(); }

void CYqAgoraControl::joinChannel(RtcRoomInfo info)
{
    manager()->joinChannel(info);
    // Emitted after the manager's call returns, whatever came of it: it tells that a join was
    // requested, not that the channel was entered. Directly connected receivers run before this
    // method returns.
    emit sigJoinChannelToMediaPlayer();
}

void CYqAgoraControl::leaveChannel() { manager()->leaveChannel(); }
bool CYqAgoraControl::isInChannel() { return manager()->isInChannel(); }

void CYqAgoraControl::startStudyRoomLocalVideo(quint32 uid)
{
    manager()->startStudyRoomLocalVideo(uid);
    // The same notice as in joinChannel; it carries no arguments, so a receiver cannot tell from
    // it which of the two paths ran.
    emit sigJoinChannelToMediaPlayer();
}

// The manager's flag is fixed to false here, so users of the facade cannot choose the other value.
void CYqAgoraControl::quit() { manager()->quit(false); }
QString CYqAgoraControl::getLogFileName() { return manager()->getLogFileName(); }
bool CYqAgoraControl::isBroadCastRole() const { return manager()->isBroadCastRole(); }
void CYqAgoraControl::tempSwitchBroadcaster() { manager()->tempSwitchBroadcaster(); }
void CYqAgoraControl::recoveryBeforeRole() { manager()->recoveryBeforeRole(); }
void CYqAgoraControl::startNetworkTest() { manager()->startNetworkTest(); }
void CYqAgoraControl::stopNetworkTest() { manager()->stopNetworkTest(); }
void CYqAgoraControl::startNetworkDetect() { manager()->startNetworkDetect(); }
void CYqAgoraControl::stopNetworkDetect() { manager()->stopNetworkDetect(); }

bool CYqAgoraControl::startVideoEchoTest(const QString& token, const QString& channelId)
{
    return manager()->startVideoEchoTest(token, channelId);
}

void CYqAgoraControl::stopVideoEchoTest() { manager()->stopVideoEchoTest(); }
void CYqAgoraControl::setDeviceMute(YqGlobal::MediaType kind, bool mute) { manager()->setDeviceMute(kind, mute); }
bool CYqAgoraControl::isDeviceMute(YqGlobal::MediaType kind) { return manager()->isDeviceMute(kind); }
void CYqAgoraControl::setDeviceVolume(YqGlobal::MediaType kind, int volume) { manager()->setDeviceVolume(kind, volume); }
int CYqAgoraControl::getDeviceVolume(YqGlobal::MediaType kind) { return manager()->getDeviceVolume(kind); }
QStringList CYqAgoraControl::getDeviceList(YqGlobal::MediaType kind) { return manager()->getDeviceList(kind); }

void CYqAgoraControl::setCurDevice(const YqGlobal::MediaType& kind, const QString& name)
{
    manager()->setCurDevice(kind, name);
}

// Name and id are both QString, so the compiler won't catch an id given to setCurDevice or a name
// given here.
void CYqAgoraControl::setCurDeviceWithId(const YqGlobal::MediaType& kind, const QString& id)
{
    manager()->setCurDeviceWithId(kind, id);
}

QString CYqAgoraControl::getCurDeviceID(const YqGlobal::MediaType& kind) { return manager()->getCurDeviceID(kind); }

QMap<QString, QString> CYqAgoraControl::getDevicesMap(const YqGlobal::MediaType& kind)
{
    return manager()->getDevicesMap(kind);
}

QString CYqAgoraControl::getCurMicName() { return manager()->getCurMicName(); }
QString CYqAgoraControl::getCurSpeakerName() { return manager()->getCurSpeakerName(); }
QString CYqAgoraControl::getCurCameraName() { return manager()->getCurCameraName(); }
void CYqAgoraControl::setSystemVolume(int volume) { manager()->setSystemVolume(volume); }
int CYqAgoraControl::getSystemVolume() { return manager()->getSystemVolume(); }
void CYqAgoraControl::adjustPlaybackSignalVolume(int volume) { manager()->adjustPlaybackSignalVolume(volume); }
void CYqAgoraControl::startMicrophoneDetect() { manager()->startMicrophoneDetect(); }
void CYqAgoraControl::stopMicroPhoneDetect() { manager()->stopMicrophoneDetect(); }
void CYqAgoraControl::startSpeakerDetect(const QString& file) { manager()->startSpeakerDetect(file); }
void CYqAgoraControl::stopSpeakerDetect() { manager()->stopSpeakerDetect(); }
void CYqAgoraControl::startCameraDetect(void* view) { manager()->startCameraDetect(view); }
void CYqAgoraControl::stopCameraDetect() { manager()->stopCameraDetect(); }
void CYqAgoraControl::enableLocalVideo(bool enable) { manager()->enableLocalVideo(enable); }
void CYqAgoraControl::setVideoMirror(bool mirror) { manager()->setVideoMirror(mirror); }
void CYqAgoraControl::setPreviewSelf(bool preview) { manager()->setPreviewSelf(preview); }
bool CYqAgoraControl::isPreviewSelf() { return manager()->isPreviewSelf(); }
void CYqAgoraControl::resetRenderDataCache() { manager()->resetRenderDataCache(); }
void CYqAgoraControl::subscribeControl(YqGlobal::SubscribeType type, QList<YqUserInfo> users)
{
    // The manager takes a plain int, so the enumerators' numeric values are part of the contract:
    // renumbering SubscribeType changes what arrives there.
    manager()->subscribeControl(static_cast<int>(type), users);
}

void CYqAgoraControl::setLoopbackEnable(bool enable) { manager()->setLoopbackEnable(enable); }
bool CYqAgoraControl::isLoopbackEnable() { return manager()->isLoopbackEnable(); }
void CYqAgoraControl::startFrameTap(const QString& file) { manager()->startFrameTap(file); }
void CYqAgoraControl::stopFrameTap() { manager()->stopFrameTap(); }
bool CYqAgoraControl::hasFrameTap() { return manager()->hasFrameTap(); }
void CYqAgoraControl::startAudioMixing(const QString& file, int loopCount) { manager()->startAudioMixing(file, loopCount); }
int CYqAgoraControl::getDuration(YqGlobal::MediaType kind) { return manager()->getDuration(kind); }
int CYqAgoraControl::getDuration(YqGlobal::MediaType kind, const QString& file) { return manager()->getDuration(kind, file); }
int CYqAgoraControl::getCurrentPosition(YqGlobal::MediaType kind) { return manager()->getCurrentPosition(kind); }

// The slots' method order comes from their declarations in the header, so moving these definitions
// does not alter it. The view pointers pass through untyped, and the facade neither keeps nor
// frees them.
void CYqAgoraControl::setLocalVideoView(void* pView) { manager()->setLocalVideoView(pView); }
void CYqAgoraControl::setRemoteVideoView(quint32 uid, void* pView) { manager()->setRemoteVideoView(uid, pView); }

void CYqAgoraControl::onMediaControl(YqGlobal::MediaAction action, QString strValue, int nValue)
{
    // As with subscriptions, the action crosses as its number, so MediaAction's values must stay
    // in step with what the manager expects.
    manager()->mediaControl(static_cast<int>(action), strValue, nValue);
}

void CYqAgoraControl::onOpenScreenCapture(int x, int y, int width, int height)
{
    // Position first, then size: 100, 50, 640, 480 is a 640 by 480 area starting at 100, 50. All
    // four are int, so a swapped pair still compiles.
    manager()->openScreenCapture(x, y, width, height);
}

void CYqAgoraControl::onHandleTransForm() { manager()->HandleFaceTransForm(); }
