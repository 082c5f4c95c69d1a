/*
 * Owns the engine and what is tied to it: set-up, channel join and leave, tests, roles and the
 * system volumes changed on the way. initAgoraSDK creates the engine, registers the event handler
 * and frame observers and binds the device, mixing and effect managers to it; quit restores the
 * volumes, deletes those managers and releases the engine. Joining is asynchronous: joinChannel
 * sends the request and queued calls from the event handler bring the outcome. A change of room
 * goes through a leave, with m_stRoomInfo and m_bRejoinPending carrying the request until
 * onLeaveChannel joins again.
 */
#include "CAgoraMediaManager.h"

#include "CAgoraAudioManager.h"
#include "CAgoraCameraManager.h"
#include "CAgoraEffectManager.h"
#include "CAgoraMixingManager.h"
#include "CYqAgoraControl.h"
#include "CYqYavCore.h"
#include "IYqBeautyFilter.h"
#include "RtcParameters.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSettings>
#include <QTimer>

using namespace agora::rtc;

// Defaults for the encoder size, replaced in the constructor by the user's settings where those
// have the key. setEncoderConfiguration picks the pair by role.
int CAgoraMediaManager::s_nTeacherCaptureWidth = 320;
int CAgoraMediaManager::s_nTeacherCaptureHeight = 240;
int CAgoraMediaManager::s_nStudentCaptureWidth = 176;
int CAgoraMediaManager::s_nStudentCaptureHeight = 132;

namespace {

const char* tf(bool v)
{
    return v ? "true" : "false";
}

} // namespace

// The key "rtc/default_app_id" of the local settings file, else of the built-in settings. Only a
// 32-character lowercase hex text counts.
QString CAgoraMediaManager::defaultApplicationId()
{
    static const QRegularExpression valid(QStringLiteral("^[0-9a-f]{32}$"));
    const QStringList files{CYqYavCore::instance()->getLocalSettingsFilePath(), QStringLiteral(":/core_res/setting_core.ini")};
    for (const QString& file : files) {
        if (!QFile::exists(file))
            continue;
        const QString id = QSettings(file, QSettings::IniFormat).value(QStringLiteral("rtc/default_app_id")).toString().trimmed();
        // An empty or malformed id does not end the search: the loop goes on to the built-in
        // settings.
        if (id.isEmpty())
            continue;
        if (valid.match(id).hasMatch())
            return id;
        qWarning().noquote() << "rtc/default_app_id in" << file << "is not a 32-character lowercase hex id; ignored";
    }
    return QString();
}

// Created by the first call, whose thread becomes the manager's thread: the queued slots and the
// timer run there, so that thread needs an event loop.
CAgoraMediaManager* CAgoraMediaManager::instance()
{
    static CAgoraMediaManager manager;
    return &manager;
}

CAgoraMediaManager::CAgoraMediaManager()
{
    // The facade is made first so that it outlives the manager at exit: the manager's
    // destructor ends a still running engine, whose threads emit the facade's signals.
    CYqAgoraControl::instance();
    m_eventHandler.setMediaManager(this);
    // Both signals are emitted on the engine's callback thread. Queuing moves the work to the
    // manager's thread, so a rejoin never calls the engine from inside its own callback.
    connect(&m_eventHandler, &CAgoraMediaEventHandler::sigJoinChannelAgain, this, &CAgoraMediaManager::onJoinChannelAgain,
            Qt::QueuedConnection);
    connect(&m_eventHandler, &CAgoraMediaEventHandler::sigLeaveChannel, this, &CAgoraMediaManager::onLeaveChannel,
            Qt::QueuedConnection);
    QSettings settings(CYqYavCore::instance()->getUserInfoFilePath(), QSettings::IniFormat);
    s_nTeacherCaptureWidth = settings.value(QStringLiteral("device/teachercapturecamerawidth"), s_nTeacherCaptureWidth).toInt();
    s_nTeacherCaptureHeight = settings.value(QStringLiteral("device/teachercapturecameraheight"), s_nTeacherCaptureHeight).toInt();
    s_nStudentCaptureWidth = settings.value(QStringLiteral("device/studentcapturecamerawidth"), s_nStudentCaptureWidth).toInt();
    s_nStudentCaptureHeight = settings.value(QStringLiteral("device/studentcapturecameraheight"), s_nStudentCaptureHeight).toInt();
}

CAgoraMediaManager::~CAgoraMediaManager()
{
    stopFrameTap();
    // An engine still running at exit would call into members being destroyed: end it first.
    if (m_lpAgoraEngine) {
        m_lpAgoraEngine->release(true);
        m_lpAgoraEngine = nullptr;
    }
    delete m_lpCameraManager;
    delete m_lpSpeakerManager;
    delete m_lpMicManager;
    delete m_lpMixingManager;
    delete m_lpEffectManager;
}

// Without force a running engine is kept whatever id is passed; with force it is kept only for the
// same id. Running with id A, a call with B and no force returns true and stays on A, while B with
// force quits and starts again. Returns true when an engine is ready for use.
bool CAgoraMediaManager::initAgoraSDK(const QString& appId, bool force)
{
    qInfo().noquote() << "******CAgoraMediaManager::InitAgoraSDK():" << appId << tf(force);
    if (m_lpAgoraEngine) {
        if (!force || appId == m_strAppId)
            return true;
        // Synchronous, so the old engine is gone before a new one is created below.
        quit(true);
    }
    initBeauty();

    m_strAppId = appId;
    if (m_strAppId.isEmpty()) {
        // The configured default id is a fallback for unforced calls only; a forced call with an
        // empty id fails. joinChannel forces, so a room without an id is not joined under the
        // default one.
        if (force)
            return false;
        m_strAppId = defaultApplicationId();
        if (m_strAppId.isEmpty()) {
            qWarning().noquote() << "init sdk: no application id given and none configured (rtc/default_app_id)";
            return false;
        }
        qInfo().noquote() << "init sdk use fixed id";
    }

    m_lpAgoraEngine = createAgoraRtcEngine();
    if (!m_lpAgoraEngine)
        return false;
    // Named so that the bytes behind context.appId live until initialize has returned.
    const QByteArray appIdUtf8 = m_strAppId.toUtf8();
    RtcEngineContext context;
    context.eventHandler = &m_eventHandler;
    context.appId = appIdUtf8.constData();
    context.context = nullptr;
    const int code = m_lpAgoraEngine->initialize(context);
    if (code != 0) {
        // A failed initialize leaves no engine and no id behind, so the next call starts from the
        // beginning.
        m_lpAgoraEngine->release(false);
        m_lpAgoraEngine = nullptr;
        m_strAppId.clear();
        qWarning().noquote() << "Agora:Initialization agora engine failed,error code:" << code;
        return false;
    }

    setEncoderConfiguration(0);
    CameraCapturerConfiguration capturer;
    capturer.preference = 1;
    m_lpAgoraEngine->setCameraCapturerConfiguration(capturer);

    m_eventHandler.setMediaManager(this);
    // The handler keeps its own copy because its callbacks run on another thread. joinChannel
    // refreshes it, as the server setting may have changed since.
    m_eventHandler.setNetJudgeUseRtcStatsV2(CYqYavCore::instance()->appConfig.serverAppConfig.netJudgeUseRtcStatsV2);
    m_videoObserver.setMediaManager(this);
    m_audioObserver.setMediaManager(this);

    m_lpAgoraEngine->setChannelProfile(CHANNEL_PROFILE_LIVE_BROADCASTING);
    if (CYqYavCore::instance()->isSelfTeacher()) {
        m_lpAgoraEngine->setClientRole(CLIENT_ROLE_BROADCASTER);
        setBroadCastRole(true);
    } else {
        m_lpAgoraEngine->setClientRole(CLIENT_ROLE_AUDIENCE);
        setBroadCastRole(false);
    }
    m_lpAgoraEngine->enableVideo();

    CYqYavCore* core = CYqYavCore::instance();
    m_strLogFileName = QStringLiteral("agora_") + core->appConfig.startTime + core->getClientLoginShortType() + QStringLiteral(".log");
    const QString logPath = core->getDataPath() + QStringLiteral("/logs") + QLatin1Char('/') + m_strLogFileName;
    RtcParameters::setString(m_lpAgoraEngine, "rtc.log_file", QDir::toNativeSeparators(logPath).toUtf8());
    RtcParameters::setString(m_lpAgoraEngine, "che.video.localViewMirrorSetting", "disableMirror");
    RtcParameters::setParameters(m_lpAgoraEngine, RtcJsonText().add("che.audio.enable.agc", false).text());

    agora::media::IMediaEngine* mediaEngine = nullptr;
    if (m_lpAgoraEngine->queryInterface(AGORA_IID_MEDIA_ENGINE, reinterpret_cast<void**>(&mediaEngine)) == 0 && mediaEngine) {
        if (const int video = mediaEngine->registerVideoFrameObserver(&m_videoObserver))
            qWarning().noquote() << "********Agora:Register video frame observer failed,error code:" << video;
        if (const int audio = mediaEngine->registerAudioFrameObserver(&m_audioObserver))
            qWarning().noquote() << "********Agora:Register audio frame observer failed,error code:" << audio;
        // Only the interface is given back; the observers stay registered. They are members of
        // this object, and the destructor ends the engine before they are destroyed.
        mediaEngine->release();
    }

    if (!m_lpCameraManager)
        m_lpCameraManager = new CAgoraCameraManager;
    // The flag chooses the direction: false is the playback device, true the recording device.
    if (!m_lpSpeakerManager)
        m_lpSpeakerManager = new CAgoraAudioManager(false);
    if (!m_lpMicManager)
        m_lpMicManager = new CAgoraAudioManager(true);
    if (!m_lpMixingManager)
        m_lpMixingManager = new CAgoraMixingManager;
    if (!m_lpEffectManager)
        m_lpEffectManager = new CAgoraEffectManager;
    m_lpCameraManager->Create(m_lpAgoraEngine);
    m_lpSpeakerManager->Create(m_lpAgoraEngine);
    m_lpMicManager->Create(m_lpAgoraEngine);
    m_lpMixingManager->Create(m_lpAgoraEngine);
    m_lpEffectManager->Create(m_lpAgoraEngine);

    m_lpSpeakerManager->SetSystemMute(false);
    const int playoutVolume = m_lpSpeakerManager->GetSystemVolume();
    if (playoutVolume < 10) {
        // -1 means nothing is stored, so the first value found is kept and not replaced by one
        // this program set. It is stored at the engine's scale because a trip through 0..100 would
        // round it.
        if (m_nSysPlayoutVolumeFound < 0)
            m_nSysPlayoutVolumeFound = m_lpSpeakerManager->GetEngineVolume();
        m_lpSpeakerManager->SetSystemVolume(25);
    }
    m_lpSpeakerManager->SetMute(false);
    m_lpSpeakerManager->SetVolume(100);
    qInfo().noquote() << "init device: InitMicMute:" << tf(false) << " InitMicVolume:" << 100
                      << " SysPlayoutVolume:" << playoutVolume;

    // The unmute below sets the system input volume; keep what was found for quit.
    if (m_nSysMicVolumeFound < 0)
        m_nSysMicVolumeFound = m_lpMicManager->GetEngineVolume();
    setDeviceMute(YqGlobal::MediaMicrophone, false);
    // Read after the unmute, so this checks the resulting level: 19 is raised to 85, 20 is left
    // alone.
    if (m_lpMicManager->GetSystemVolume() < 20)
        m_lpMicManager->SetSystemVolume(85);

    setAudioVolumeIndication(true);
    m_lpAgoraEngine->setMixedAudioFrameParameters(44100, 1024);

    int build = 0;
    const char* version = m_lpAgoraEngine->getVersion(&build);
    qInfo().noquote() << "********InitAgoraSDK Success,sdk version:" << (version ? version : "") << build;
    return true;
}

// Students get neither beauty nor a virtual background. For others the server switch must be on
// and, for beauty, the user's setting too; a background counts as on when one is named. The
// results go to the video observer and the core, and the filter is created only for beauty.
void CAgoraMediaManager::initBeauty()
{
    CYqYavCore* core = CYqYavCore::instance();
    IYqBeautyFilter* filter = YqBeautyFilter::get();
    bool beauty = false;
    bool virtualBackground = false;
    if (!core->isSelfStudent()) {
        const ServerAppConfig& server = core->appConfig.serverAppConfig;
        beauty = server.openBeautyMac ? core->appConfig.isBeautyOpen : false;
        if (server.openBackgroudMac)
            virtualBackground = !filter->currentBackgroundName().isEmpty();
    }
    m_videoObserver.m_bBeauty = beauty;
    core->virtualBackgroundOn = virtualBackground;
    core->appConfig.beautyActive = beauty;
    if (beauty)
        filter->Create();
}

// Records the lasting role without telling the engine; the caller sets the client role itself.
// tempSwitchBroadcaster and recoveryBeforeRole depend on this flag.
void CAgoraMediaManager::setBroadCastRole(bool broadcaster)
{
    qInfo().noquote() << "setBroadCastRole -> " << tf(broadcaster);
    m_bIsBroadCastRole = broadcaster;
}

bool CAgoraMediaManager::setAudioVolumeIndication(bool on)
{
    // An interval of 0 turns the reports off. At 50 ms the event handler, passing on one report in
    // four per side, signals about every 200 ms.
    const QByteArray json = RtcJsonText().add("interval", on ? 50 : 0).add("smooth", 5).add("vad", 0).text();
    return RtcParameters::setObject(m_lpAgoraEngine, "che.audio.volume_indication", json) == 0;
}

// Chooses the size by role, where everyone who is not a student gets the teacher's size, and
// stores it in members so that the frame thread can send it again without asking the core.
void CAgoraMediaManager::setEncoderConfiguration(int mirrorMode)
{
    if (!m_lpAgoraEngine)
        return;
    const bool student = CYqYavCore::instance()->isSelfStudent();
    m_nEncoderWidth = student ? s_nStudentCaptureWidth : s_nTeacherCaptureWidth;
    m_nEncoderHeight = student ? s_nStudentCaptureHeight : s_nTeacherCaptureHeight;
    setEncoderMirrorFromFrameThread(mirrorMode);
}

void CAgoraMediaManager::setEncoderMirrorFromFrameThread(int mirrorMode)
{
    // The engine exists while its frame threads run (they end inside its release). The size
    // is the one the GUI thread configured last.
    if (!m_lpAgoraEngine)
        return;
    // The engine takes the configuration as a whole, so a change of mirroring alone has to repeat
    // the size and every other value.
    VideoEncoderConfiguration config;
    config.dimensions.width = m_nEncoderWidth;
    config.dimensions.height = m_nEncoderHeight;
    config.frameRate = 7;
    config.minFrameRate = -1;
    config.bitrate = 0;
    config.minBitrate = -1;
    config.orientationMode = 0;
    config.degradationPreference = 0;
    config.mirrorMode = mirrorMode;
    m_lpAgoraEngine->setVideoEncoderConfiguration(config);
}

// The uid is held in three places that must agree: the event handler compares it on join, the
// video observer has its own copy, and onJoinChannelSuccess checks m_uOwnUid. Change it only
// through this method.
void CAgoraMediaManager::setOwnUid(quint32 uid)
{
    m_uOwnUid = uid;
    m_eventHandler.setSelfUid(uid);
    m_videoObserver.setSelfUid(uid);
}

// Needs an existing engine, which both callers make sure of. Run before joining, so that remote
// users' streams start muted and are not received until they are asked for.
void CAgoraMediaManager::applyLocalVideoSetup()
{
    RtcParameters::setParameters(m_lpAgoraEngine, RtcParameters::localVideoText(true));
    m_lpAgoraEngine->setDefaultMuteAllRemoteAudioStreams(true);
    m_lpAgoraEngine->setDefaultMuteAllRemoteVideoStreams(true);
    const bool mirror = CYqYavCore::instance()->appConfig.mirrorEnabled;
    m_videoObserver.m_bMirror = mirror;
    m_videoObserver.m_bEncoderMirror = mirror;
    // 1 turns mirroring on and 2 turns it off explicitly; the 0 sent at set-up leaves the choice
    // to the engine.
    setEncoderConfiguration(mirror ? 1 : 2);
}

void CAgoraMediaManager::joinChannel(RtcRoomInfo info)
{
    CYqYavCore* core = CYqYavCore::instance();
    if (core->isAiLesson() && core->courseInfo.flexibleRoom) {
        qInfo().noquote() << "CAgoraMediaManager::joinChannel-flexibleRoom";
        return;
    }
    if (info.roomId == 0 && info.uid == 0) {
        qInfo().noquote() << "CAgoraMediaManager::joinChannel-Invalid parameter:" << info.roomId << info.uid;
        return;
    }
    if (m_bInChannel) {
        // The same token, room and uid need nothing. Any difference, even a renewed token alone,
        // stores the new data first, because the rejoin reads it from m_stRoomInfo once the old
        // channel is left.
        if (m_stRoomInfo.token == info.token && m_stRoomInfo.roomId == info.roomId && m_stRoomInfo.uid == info.uid)
            return;
        m_stRoomInfo = info;
        onJoinChannelAgain();
        return;
    }
    m_bRejoinPending = false;
    if (!m_lpAgoraEngine) {
        initAgoraSDK(core->courseInfo.rtcRoomInfo.appId, true);
        if (!m_lpAgoraEngine)
            return;
    }
    // The unmute comes before the reading, so the volume remembered for onJoinChannelSuccess is
    // that of an open microphone.
    setDeviceMute(YqGlobal::MediaMicrophone, false);
    if (m_lpMicManager)
        m_nMicVolumeAtJoin = m_lpMicManager->GetSystemVolume();

    m_stRoomInfo = info;
    // Set before the engine's joinChannel, since the success callback can come on another thread
    // at any time after it and compares its uid with this one.
    setOwnUid(static_cast<quint32>(info.uid));
    m_eventHandler.setNetJudgeUseRtcStatsV2(core->appConfig.serverAppConfig.netJudgeUseRtcStatsV2);
    applyLocalVideoSetup();

    const QByteArray token = info.token.toUtf8();
    const QByteArray channel = QByteArray::number(info.roomId);
    const int code = m_lpAgoraEngine->joinChannel(token.constData(), channel.constData(), "", static_cast<uid_t>(info.uid));
    qInfo().noquote() << "********Agora:joinChannel result:" << channel << ":" << static_cast<quint32>(info.uid) << ":" << code;
    CYqAgoraControl* control = CYqAgoraControl::instance();
    // A nonzero code means the request itself was refused. Zero only means it was accepted;
    // success is announced later by the event handler. The attempt is tracked below in both cases.
    if (code != 0) {
        emit control->sigAgoraStateChanged(1, QString());
        emit control->sigAgoraTrackStatic(9, QString::number(code));
    }
    emit control->sigAgoraTrackStatic(1, QString::number(info.roomId) + QLatin1Char('|') + QString::number(static_cast<quint32>(info.uid)));
}

// In a channel this only asks to leave, and onLeaveChannel joins once the engine confirms. Going
// from room 5 to 6 thus runs joinChannel(6), leave, onLeaveChannel, joinChannel(6). Outside a
// channel, as after a failed connection, it joins at once.
void CAgoraMediaManager::onJoinChannelAgain()
{
    qInfo().noquote() << "### onJoinChannelAgain " << tf(m_bInChannel);
    if (!m_lpAgoraEngine)
        return;
    if (m_bInChannel) {
        m_bRejoinPending = true;
        m_lpAgoraEngine->leaveChannel();
    } else {
        m_bRejoinPending = false;
        joinChannel(m_stRoomInfo);
    }
}

void CAgoraMediaManager::onLeaveChannel()
{
    // Must come before joinChannel: with the flag still set, that call would find its own stored
    // room data, take the join as already done and return.
    m_bInChannel = false;
    if (m_bRejoinPending) {
        m_bRejoinPending = false;
        joinChannel(m_stRoomInfo);
    }
}

void CAgoraMediaManager::onJoinChannelSuccess(int uid, int /*elapsedMs*/)
{
    if (!m_lpMicManager || static_cast<quint32>(uid) != m_uOwnUid)
        return;
    // Puts the microphone volume back to its level before the join, one second after it. The
    // managers are checked again because quit may have deleted them in the meantime.
    QTimer::singleShot(1000, this, [this]() {
        if (m_lpMicManager)
            m_lpMicManager->SetSystemVolume(m_nMicVolumeAtJoin);
    });
}

void CAgoraMediaManager::leaveChannel()
{
    if (!m_lpAgoraEngine)
        return;
    // Cancels a waiting rejoin, so that a leave the caller asked for is not followed by a join.
    // m_bInChannel is not touched here; it changes when the engine reports the leave.
    m_bRejoinPending = false;
    m_lpAgoraEngine->leaveChannel();
    m_holder = YqUserInfo();
    m_subscribedUsers.clear();
}

void CAgoraMediaManager::startStudyRoomLocalVideo(quint32 uid)
{
    CYqYavCore* core = CYqYavCore::instance();
    if (!m_lpAgoraEngine) {
        // Stored in the core as well, where joinChannel looks for the id if it has to create an
        // engine later. An engine already running keeps its own id.
        core->courseInfo.rtcRoomInfo.appId = defaultApplicationId();
        initAgoraSDK(core->courseInfo.rtcRoomInfo.appId, false);
        if (!m_lpAgoraEngine)
            return;
    }
    setOwnUid(uid);
    applyLocalVideoSetup();
    setDeviceMute(YqGlobal::MediaMicrophone, false);
    m_videoObserver.m_bPreviewSelf = true;
}

bool CAgoraMediaManager::startVideoEchoTest(const QString& token, const QString& channelId)
{
    if (!m_lpAgoraEngine)
        return false;
    RtcParameters::setObject(m_lpAgoraEngine, "che.audio.volume_indication",
                             RtcJsonText().add("interval", 50).add("smooth", 5).add("vad", 0).text());
    // These byte arrays must outlive startEchoTest, as the configuration holds only pointers into
    // them.
    const QByteArray tokenUtf8 = token.toUtf8();
    const QByteArray channelUtf8 = channelId.toUtf8();
    EchoTestConfiguration config;
    config.view = nullptr;
    config.enableVideo = true;
    config.token = tokenUtf8.constData();
    config.channelId = channelUtf8.constData();
    const int code = m_lpAgoraEngine->startEchoTest(config);
    qInfo().noquote() << "startVideoEchoTest " << code;
    return code == 0;
}

void CAgoraMediaManager::stopVideoEchoTest()
{
    if (m_lpAgoraEngine)
        m_lpAgoraEngine->stopEchoTest();
}

// The result comes through onLastmileQuality as a network state. startNetworkDetect is the
// separate probe that answers with round-trip time and packet loss.
void CAgoraMediaManager::startNetworkTest()
{
    if (m_lpAgoraEngine)
        m_lpAgoraEngine->enableLastmileTest();
}

void CAgoraMediaManager::stopNetworkTest()
{
    if (m_lpAgoraEngine)
        m_lpAgoraEngine->disableLastmileTest();
}

void CAgoraMediaManager::startNetworkDetect()
{
    if (!m_lpAgoraEngine)
        return;
    LastmileProbeConfig config;
    config.probeUplink = true;
    config.probeDownlink = false;
    config.expectedUplinkBitrate = 100000;
    config.expectedDownlinkBitrate = 100000;
    m_lpAgoraEngine->startLastmileProbeTest(config);
}

void CAgoraMediaManager::stopNetworkDetect()
{
    if (m_lpAgoraEngine)
        m_lpAgoraEngine->stopLastmileProbeTest();
}

// Lifts an audience member to broadcaster for a while. m_bIsBroadCastRole stays false, which is
// how recoveryBeforeRole knows to switch back; for a lasting broadcaster both do nothing.
void CAgoraMediaManager::tempSwitchBroadcaster()
{
    qInfo().noquote() << "agora tempSwitchBroadcaster m_bIsBroadCastRole:" << tf(m_bIsBroadCastRole);
    if (m_lpAgoraEngine && !m_bIsBroadCastRole)
        m_lpAgoraEngine->setClientRole(CLIENT_ROLE_BROADCASTER);
}

void CAgoraMediaManager::recoveryBeforeRole()
{
    qInfo().noquote() << "agora recoveryBeforeRole m_bIsBroadCastRole:" << tf(m_bIsBroadCastRole);
    if (m_lpAgoraEngine && !m_bIsBroadCastRole)
        m_lpAgoraEngine->setClientRole(CLIENT_ROLE_AUDIENCE);
}

void CAgoraMediaManager::restoreSystemVolumes()
{
    // Put back what this program changed on its own: the input volume found at set-up (the
    // set-up's unmute and a later mute change it), else the one saved by a mute, and the
    // playout volume raised at set-up. A volume the user chose is kept (setDeviceVolume).
    if (m_lpMicManager) {
        // 0 is a valid found volume, so the test is for -1. A playout volume found at 10 of 255,
        // about 4 of 100, is raised to 25 at set-up and put back here as exactly 10.
        if (m_nSysMicVolumeFound >= 0)
            m_lpMicManager->SetEngineVolume(m_nSysMicVolumeFound);
        else if (m_lpMicManager->IsMute())
            m_lpMicManager->SetSystemVolume(m_nMicVolumeAtMute);
    }
    if (m_lpSpeakerManager && m_nSysPlayoutVolumeFound >= 0)
        m_lpSpeakerManager->SetEngineVolume(m_nSysPlayoutVolumeFound);
    // Forgetting the values keeps a second call from undoing later changes and lets the next
    // set-up record afresh.
    m_nSysMicVolumeFound = -1;
    m_nSysPlayoutVolumeFound = -1;
}

// The order matters: volumes are restored through the device managers, so that comes before their
// deletion, and the managers go while the engine that gave them their interfaces still exists. The
// pointers are cleared because other methods and the delayed volume restore test them. Calling it
// without an engine is allowed; sync is handed to the engine's release.
void CAgoraMediaManager::quit(bool sync)
{
    qInfo().noquote() << "******CAgoraMediaManager::quit():" << tf(sync);
    setLoopbackEnable(false);
    // A running recording goes on with the next engine's frames: its owner stops it.
    restoreSystemVolumes();
    delete m_lpCameraManager;
    m_lpCameraManager = nullptr;
    delete m_lpSpeakerManager;
    m_lpSpeakerManager = nullptr;
    delete m_lpMicManager;
    m_lpMicManager = nullptr;
    delete m_lpMixingManager;
    m_lpMixingManager = nullptr;
    delete m_lpEffectManager;
    m_lpEffectManager = nullptr;
    if (m_lpAgoraEngine) {
        m_lpAgoraEngine->release(sync);
        m_lpAgoraEngine = nullptr;
    }
}
