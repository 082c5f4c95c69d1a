// The media manager's device front: mute, volume and device selection per media kind, the
// device tests, local and remote video, and the mixing and effect actions.
#include "CAgoraAudioManager.h"
#include "CAgoraCameraManager.h"
#include "CAgoraEffectManager.h"
#include "CAgoraMediaManager.h"
#include "CAgoraMixingManager.h"
#include "CYqYavCore.h"
#include "RtcParameters.h"

#include <QDebug>

using namespace agora::rtc;

// Needs the engine: without it the request is logged and dropped, not remembered for later. Each
// kind also has a side effect beyond its mute flag: the camera may change device and ends a screen
// capture, and the microphone moves its system volume.
void CAgoraMediaManager::setDeviceMute(YqGlobal::MediaType kind, bool mute)
{
    if (!hasEngine("setDeviceMute"))
        return;
    switch (kind) {
    case YqGlobal::MediaCamera:
        if (m_lpCameraManager) {
            // Unmuting moves the selection to the first camera of the list, whichever was current
            // before. With an empty list the selection stays and only the mute state changes. The
            // device is selected before the mute is lifted.
            if (!mute) {
                const QStringList cameras = m_lpCameraManager->GetDeviceList();
                if (!cameras.isEmpty())
                    m_lpCameraManager->SetCurDevice(cameras.first());
            }
            m_lpCameraManager->SetMute(mute);
        }
        // Muting also ends a capture begun by openScreenCapture, even when there is no camera
        // manager. Unmuting does not start it again.
        if (mute)
            m_lpAgoraEngine->stopScreenCapture();
        break;
    case YqGlobal::MediaSpeaker:
        if (m_lpSpeakerManager)
            m_lpSpeakerManager->SetMute(mute);
        break;
    case YqGlobal::MediaMicrophone:
        if (!m_lpMicManager)
            break;
        // The level has to be read before the mute below sets it to 0, as it is the value the next
        // unmute puts back.
        if (mute && !m_lpMicManager->IsMute()) // a second mute would remember the 0 it set
            m_nMicVolumeAtMute = m_lpMicManager->GetSystemVolume();
        m_lpMicManager->SetMute(mute);
        if (mute) {
            m_lpMicManager->SetSystemVolume(0);
        } else {
            // A remembered level of 4 or less would leave the microphone practically silent after
            // unmuting, so 85 replaces it. Muted at 40 it comes back at 40, muted at 3 it comes
            // back at 85.
            if (m_nMicVolumeAtMute <= 4)
                m_nMicVolumeAtMute = 85;
            m_lpMicManager->SetSystemVolume(m_nMicVolumeAtMute);
        }
        break;
    default:
        break;
    }
}

// A missing manager and a kind without a mute state both read as muted, so a caller never takes an
// absent device for a live one.
bool CAgoraMediaManager::isDeviceMute(YqGlobal::MediaType kind) const
{
    switch (kind) {
    case YqGlobal::MediaCamera:
        return m_lpCameraManager ? m_lpCameraManager->IsMute() : true;
    case YqGlobal::MediaSpeaker:
        return m_lpSpeakerManager ? m_lpSpeakerManager->IsMute() : true;
    case YqGlobal::MediaMicrophone:
        return m_lpMicManager ? m_lpMicManager->IsMute() : true;
    default:
        return true;
    }
}

// Covers the speaker and the microphone only. Other kinds are ignored, including MediaTrack, which
// getDeviceVolume can read; the mixing volume is set through mediaControl action 5.
void CAgoraMediaManager::setDeviceVolume(YqGlobal::MediaType kind, int volume)
{
    if (kind == YqGlobal::MediaSpeaker && m_lpSpeakerManager)
        m_lpSpeakerManager->SetVolume(volume);
    else if (kind == YqGlobal::MediaMicrophone && m_lpMicManager) {
        m_lpMicManager->SetVolume(volume);
        m_nSysMicVolumeFound = -1; // the user's choice stays after quit
    }
}

// A result of 0 can be a real level, a missing manager or a kind without volume; callers cannot
// tell these apart.
int CAgoraMediaManager::getDeviceVolume(YqGlobal::MediaType kind)
{
    if (kind == YqGlobal::MediaTrack)
        return m_lpMixingManager ? m_lpMixingManager->getAudioMixingPlayoutVolume() : 0;
    if (kind == YqGlobal::MediaSpeaker)
        return m_lpSpeakerManager ? m_lpSpeakerManager->GetVolume() : 0;
    if (kind == YqGlobal::MediaMicrophone)
        return m_lpMicManager ? m_lpMicManager->GetVolume() : 0;
    return 0;
}

// The operation text is only a label for the log, written when the engine is missing.
// setCurDevice, setCurDeviceWithId and onGetCurDevice share one label, so that line stands for any
// of the three.
bool CAgoraMediaManager::hasEngine(const char* operation) const
{
    if (!m_lpAgoraEngine)
        qInfo().noquote() << "Agora" << operation << "m_lpAgoraEngine is null";
    return m_lpAgoraEngine != nullptr;
}

// Null means either a kind that is not audio or a manager that does not exist yet, so callers need
// a single null check for both.
CAgoraAudioManager* CAgoraMediaManager::audioManager(YqGlobal::MediaType kind) const
{
    if (kind == YqGlobal::MediaSpeaker)
        return m_lpSpeakerManager;
    if (kind == YqGlobal::MediaMicrophone)
        return m_lpMicManager;
    return nullptr;
}

// Asks the managers directly without hasEngine, so a call before initialisation gives an empty
// list and leaves no log line.
QStringList CAgoraMediaManager::getDeviceList(YqGlobal::MediaType kind)
{
    if (kind == YqGlobal::MediaCamera)
        return m_lpCameraManager ? m_lpCameraManager->GetDeviceList() : QStringList();
    CAgoraAudioManager* audio = audioManager(kind);
    return audio ? audio->GetDeviceList() : QStringList();
}

void CAgoraMediaManager::setCurDevice(const YqGlobal::MediaType& kind, const QString& name)
{
    if (!hasEngine("setCurDevice"))
        return;
    // A camera request without camera manager falls through to the else branch, where audioManager
    // returns null for the camera kind, so nothing happens.
    if (kind == YqGlobal::MediaCamera && m_lpCameraManager)
        m_lpCameraManager->SetCurDevice(name);
    else if (CAgoraAudioManager* audio = audioManager(kind))
        audio->SetCurDevice(name);
}

void CAgoraMediaManager::setCurDeviceWithId(const YqGlobal::MediaType& kind, const QString& id)
{
    if (!hasEngine("setCurDevice"))
        return;
    if (kind == YqGlobal::MediaCamera && m_lpCameraManager)
        m_lpCameraManager->SetCurDeviceWithId(id);
    else if (CAgoraAudioManager* audio = audioManager(kind))
        audio->SetCurDeviceWithId(id);
}

// An empty string stands for no engine, no manager or a kind that has no device.
QString CAgoraMediaManager::getCurDeviceID(const YqGlobal::MediaType& kind)
{
    if (!hasEngine("getCurDevice"))
        return QString();
    if (kind == YqGlobal::MediaCamera)
        return m_lpCameraManager ? m_lpCameraManager->GetCurDeviceID() : QString();
    CAgoraAudioManager* audio = audioManager(kind);
    return audio ? audio->GetCurDeviceID() : QString();
}

QMap<QString, QString> CAgoraMediaManager::getDevicesMap(const YqGlobal::MediaType& kind)
{
    if (!hasEngine("getDevicesMap"))
        return {};
    if (kind == YqGlobal::MediaCamera)
        return m_lpCameraManager ? m_lpCameraManager->getDevicesMap() : QMap<QString, QString>();
    CAgoraAudioManager* audio = audioManager(kind);
    return audio ? audio->getDevicesMap() : QMap<QString, QString>();
}

QString CAgoraMediaManager::getCurMicName()
{
    if (!hasEngine("getCurMicName"))
        return QString();
    return m_lpMicManager ? m_lpMicManager->GetCurDevice() : QString();
}

QString CAgoraMediaManager::getCurSpeakerName()
{
    if (!hasEngine("getCurSpeakerName"))
        return QString();
    return m_lpSpeakerManager ? m_lpSpeakerManager->GetCurDevice() : QString();
}

QString CAgoraMediaManager::getCurCameraName()
{
    if (!hasEngine("getCurCameraName"))
        return QString();
    return m_lpCameraManager ? m_lpCameraManager->GetCurDeviceName() : QString();
}

// Copies the current audio device names into the shared core object. Where a manager is missing,
// the name stored earlier stays; the camera is not part of this.
void CAgoraMediaManager::onGetCurDevice()
{
    if (!hasEngine("setCurDevice"))
        return;
    CYqYavCore* core = CYqYavCore::instance();
    if (m_lpMicManager)
        core->currentMicrophone = m_lpMicManager->GetCurDevice();
    if (m_lpSpeakerManager)
        core->currentSpeaker = m_lpSpeakerManager->GetCurDevice();
}

// Acts on the speaker's system level. The microphone's system level is moved by setDeviceMute
// instead.
void CAgoraMediaManager::setSystemVolume(int volume)
{
    if (m_lpSpeakerManager)
        m_lpSpeakerManager->SetSystemVolume(volume);
}

int CAgoraMediaManager::getSystemVolume()
{
    return m_lpSpeakerManager ? m_lpSpeakerManager->GetSystemVolume() : 0;
}

// Goes to the engine itself, not to the speaker manager, so neither the device volume nor the
// system volume is addressed here.
void CAgoraMediaManager::adjustPlaybackSignalVolume(int volume)
{
    if (m_lpAgoraEngine)
        m_lpAgoraEngine->adjustPlaybackSignalVolume(volume);
}

// Outside a channel this runs the local microphone test. Inside one, an audience member is made
// broadcaster for the time of the test, unless useNewDeviceDetection is set; a broadcaster needs
// no change.
void CAgoraMediaManager::startMicrophoneDetect()
{
    if (!m_lpAgoraEngine)
        return;
    if (!m_bInChannel) {
        if (m_lpMicManager)
            m_lpMicManager->StartMicTest();
    } else if (!CYqYavCore::instance()->appConfig.serverAppConfig.useNewDeviceDetection && !m_bIsBroadCastRole) {
        // m_bIsBroadCastRole is left false on purpose of the pairing: stopMicrophoneDetect reads
        // it to know that the role must go back to audience. Updating it here would leave the user
        // a broadcaster after the test.
        m_lpAgoraEngine->setClientRole(CLIENT_ROLE_BROADCASTER);
    }
}

void CAgoraMediaManager::stopMicrophoneDetect()
{
    if (!m_lpAgoraEngine)
        return;
    // Same condition as in startMicrophoneDetect, so a real broadcaster is never demoted by ending
    // a test.
    if (m_bInChannel && !CYqYavCore::instance()->appConfig.serverAppConfig.useNewDeviceDetection && !m_bIsBroadCastRole)
        m_lpAgoraEngine->setClientRole(CLIENT_ROLE_AUDIENCE);
    // Runs in or out of a channel, which also covers a test that was started before the channel
    // was joined.
    if (m_lpMicManager)
        m_lpMicManager->StopMicTest();
}

void CAgoraMediaManager::startSpeakerDetect(const QString& file)
{
    if (m_lpAgoraEngine && m_lpSpeakerManager)
        m_lpSpeakerManager->StartAudioTest(file);
}

void CAgoraMediaManager::stopSpeakerDetect()
{
    if (m_lpAgoraEngine && m_lpSpeakerManager)
        m_lpSpeakerManager->StopAudioTest(true);
}

void CAgoraMediaManager::startCameraDetect(void* view)
{
    if (m_lpAgoraEngine && m_lpCameraManager)
        m_lpCameraManager->StartCameraTest(view);
}

void CAgoraMediaManager::stopCameraDetect()
{
    if (m_lpAgoraEngine && m_lpCameraManager)
        m_lpCameraManager->StopCameraTest();
}

// Switches capture off, selects the current camera again and then applies the wanted state. With
// true the sequence is off, select, on; with false it is off, select, off. A muted camera gets the
// selection alone.
void CAgoraMediaManager::enableLocalVideo(bool on)
{
    if (!m_lpCameraManager)
        return;
    // Through the private local-video switch; a muted camera keeps its state.
    const QString name = m_lpCameraManager->GetCurDeviceName();
    const bool muted = m_lpCameraManager->IsMute();
    if (!muted)
        RtcParameters::setParameters(m_lpAgoraEngine, RtcParameters::localVideoText(false));
    // An empty name means there is no current camera to select again.
    if (!name.isEmpty())
        m_lpCameraManager->SetCurDevice(name);
    if (!muted)
        RtcParameters::setParameters(m_lpAgoraEngine, RtcParameters::localVideoText(on));
}

// Mirrors both the observer's own handling and the encoder. The mirror mode follows the convention
// of setEncoderConfiguration: 1 for on, 2 for off.
void CAgoraMediaManager::setVideoMirror(bool mirror)
{
    if (!m_lpAgoraEngine)
        return;
    m_videoObserver.m_bMirror = mirror;
    m_videoObserver.m_bEncoderMirror = mirror;
    setEncoderConfiguration(mirror ? 1 : 2);
}

// Changes the encoder side only and leaves the observer's m_bMirror as it was, unlike
// setVideoMirror.
void CAgoraMediaManager::setAgoraMirror(bool mirror)
{
    if (!m_lpAgoraEngine)
        return;
    m_videoObserver.m_bEncoderMirror = mirror;
    setEncoderConfiguration(mirror ? 1 : 2);
}

// Needs no engine, because the observer is a member of the manager; the switch can be set before
// initialisation.
void CAgoraMediaManager::setPreviewSelf(bool preview)
{
    m_videoObserver.m_bPreviewSelf = preview;
}

void CAgoraMediaManager::setLocalVideoView(void* view)
{
    // Logged ahead of the engine check, so calls that have no effect can be traced too.
    qInfo().noquote() << "********agora setLocalVideoView ,is null:" << (view ? "false" : "true");
    if (!m_lpAgoraEngine)
        return;
    VideoCanvas canvas;
    canvas.view = view;
    canvas.renderMode = 2;
    // The own uid is read once at this moment; if it changes later, this canvas still carries the
    // earlier value.
    canvas.uid = m_uOwnUid;
    m_lpAgoraEngine->setupLocalVideo(canvas);
}

void CAgoraMediaManager::setRemoteVideoView(quint32 uid, void* view)
{
    if (!m_lpAgoraEngine)
        return;
    VideoCanvas canvas;
    canvas.view = view;
    canvas.renderMode = 2;
    canvas.uid = uid;
    m_lpAgoraEngine->setupRemoteVideo(canvas);
}

// Converts origin and size into the edges the engine expects: x 100, y 50, width 640, height 480
// become left 100, top 50, right 740, bottom 530. Muting the camera through setDeviceMute ends the
// capture.
void CAgoraMediaManager::openScreenCapture(int x, int y, int width, int height)
{
    if (!m_lpAgoraEngine)
        return;
    Rect region;
    region.top = y;
    region.left = x;
    region.bottom = y + height;
    region.right = x + width;
    m_lpAgoraEngine->startScreenCapture(0, 5, &region, 0);
}

// Does nothing but run initBeauty again.
void CAgoraMediaManager::HandleFaceTransForm()
{
    initBeauty();
}

// Sets the video observer's frame counter back to 0; no other observer state is touched here.
void CAgoraMediaManager::resetRenderDataCache()
{
    m_videoObserver.m_nFrameCount = 0;
}

// Dispatches numbered actions, so the numbers are a contract with the callers and must keep their
// meaning. The two values change role with the action: strValue is a file or a device name, nValue
// for instance a position or a volume. All five managers must exist, even for an action that uses
// one of them.
void CAgoraMediaManager::mediaControl(int action, const QString& strValue, int nValue)
{
    if (!m_lpAgoraEngine || !m_lpCameraManager || !m_lpSpeakerManager || !m_lpMicManager || !m_lpMixingManager
        || !m_lpEffectManager)
        return;
    switch (action) {
    case 0:
        // The last argument is the loop count, fixed to 1 here, while startAudioMixing lets its
        // caller choose it.
        m_lpMixingManager->StartAudioMixing(strValue, nValue, 1);
        break;
    case 1:
        m_lpMixingManager->PauseAudioMixing();
        break;
    case 2:
        m_lpMixingManager->ResumeAudioMixing();
        break;
    case 3:
        m_lpMixingManager->StopAudioMixing();
        break;
    case 4:
        m_lpMixingManager->SetAudioMixingPosition(nValue);
        break;
    case 5:
        m_lpMixingManager->AdjustAudioMixingVolume(nValue);
        break;
    case 6:
        m_lpMicManager->SetCurDevice(strValue);
        break;
    case 7:
        m_lpSpeakerManager->SetCurDevice(strValue);
        break;
    case 8: {
        // Capture stops while the camera changes; a muted camera stays off.
        const bool muted = m_lpCameraManager->IsMute();
        if (!muted)
            RtcParameters::setParameters(m_lpAgoraEngine, RtcParameters::localVideoText(false));
        m_lpCameraManager->SetCurDevice(strValue);
        // The switch ends on for an unmuted camera, even if enableLocalVideo had turned it off
        // before.
        if (!muted)
            RtcParameters::setParameters(m_lpAgoraEngine, RtcParameters::localVideoText(true));
        break;
    }
    case 9:
        m_lpSpeakerManager->StartAudioTest(strValue);
        break;
    case 10:
        m_lpSpeakerManager->StopAudioTest(true);
        break;
    case 11:
        // Volume reports are switched on before the test begins, and action 12 switches them off
        // again. Unlike startMicrophoneDetect, this runs the test whether or not a channel is
        // joined and leaves the role alone.
        setAudioVolumeIndication(true);
        m_lpMicManager->StartMicTest();
        break;
    case 12:
        setAudioVolumeIndication(false);
        m_lpMicManager->StopMicTest();
        break;
    // Both actions unmute and neither mutes. They call the manager directly, so the selected
    // camera is kept, whereas setDeviceMute would move to the first one.
    case 13:
    case 14:
        m_lpCameraManager->SetMute(false);
        break;
    case 19:
        m_lpEffectManager->Play(strValue, nValue, true);
        break;
    default: // 15 to 18 and unknown actions
        break;
    }
}

void CAgoraMediaManager::startAudioMixing(const QString& file, int loopCount)
{
    if (m_lpAgoraEngine && m_lpMixingManager)
        m_lpMixingManager->StartAudioMixing(file, 0, loopCount);
}

// Only MediaTrack has a duration; another kind, a missing engine or a missing mixing manager gives
// 0.
int CAgoraMediaManager::getDuration(YqGlobal::MediaType kind)
{
    if (kind != YqGlobal::MediaTrack || !m_lpAgoraEngine || !m_lpMixingManager)
        return 0;
    return m_lpMixingManager->GetAudioMixingDuration();
}

// Asks about the given file instead of the current mixing, with the same 0 for whatever cannot be
// answered.
int CAgoraMediaManager::getDuration(YqGlobal::MediaType kind, const QString& file)
{
    if (kind != YqGlobal::MediaTrack || !m_lpAgoraEngine || !m_lpMixingManager)
        return 0;
    return m_lpMixingManager->GetAudioMixingDuration(file);
}

// A result of 0 can mean the very start of the track as well as a wrong kind or a missing manager.
int CAgoraMediaManager::getCurrentPosition(YqGlobal::MediaType kind)
{
    if (kind != YqGlobal::MediaTrack || !m_lpAgoraEngine || !m_lpMixingManager)
        return 0;
    return m_lpMixingManager->GetAudioMixingCurrentPosition();
}
