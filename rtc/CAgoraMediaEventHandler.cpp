/*
 * Translates engine callbacks into facade signals, numbered states and tracking texts, and thins
 * out the frequent ones. Join and leave set the manager's in-channel flag directly, while the work
 * that follows them is queued to the manager's thread. Volume, delay, receive rate and CPU usage
 * keep counters or last values between callbacks, so a signal is raised on a change or after
 * several reports. Network availability is judged by the network type alone or, with the server
 * switch on, also by the receive rate.
 */
#include "CAgoraMediaEventHandler.h"

#include "CAgoraMediaManager.h"
#include "CYqAgoraControl.h"
#include "CYqYavCore.h"

#include <QDebug>
#include <QSettings>

using namespace agora::rtc;

namespace {

CYqAgoraControl* facade()
{
    return CYqAgoraControl::instance();
}

// Joins two numbers into the text form of the tracking signal: parts(3, 12) gives "3|12".
QString parts(long long a, long long b)
{
    return QString::number(a) + QLatin1Char('|') + QString::number(b);
}

void raiseState(int state, const QString& text = QString())
{
    emit facade()->sigAgoraStateChanged(state, text);
}

void track(int code, const QString& text)
{
    emit facade()->sigAgoraTrackStatic(code, text);
}

const int kHighDelayMs = 60;
const int kVolumeReportEvery = 4; // one report per side out of four
// The single-precision 0.9 widened, as the dead band of the CPU usage report.
const double kCpuDeadBand = static_cast<double>(0.9f);

} // namespace

CAgoraMediaEventHandler::CAgoraMediaEventHandler(QObject* parent) : QObject(parent) {}

// 8 counts as great although it is the highest number; 0, 7 and values out of range give
// NetworkNone.
YqGlobal::NetworkState CAgoraMediaEventHandler::getNetworkQuality(int quality)
{
    switch (quality) {
    case 1:
    case 2:
    case 3:
    case 8:
        return YqGlobal::NetworkGreat;
    case 4:
        return YqGlobal::NetworkFine;
    case 5:
    case 6:
        return YqGlobal::NetworkBad;
    default:
        return YqGlobal::NetworkNone;
    }
}

// Works with the saved ids, not names. An empty setting leaves the engine's current device for
// that side untouched.
void CAgoraMediaEventHandler::AudioDevRecoeryAftAgoraJoin(CAgoraMediaManager* manager)
{
    if (!manager)
        return;
    QSettings settings(CYqYavCore::instance()->getUserInfoFilePath(), QSettings::IniFormat);
    const QString microphone = settings.value(QStringLiteral("device/audioindevice")).toString();
    const QString speaker = settings.value(QStringLiteral("device/audiooutdevice")).toString();
    qInfo().noquote() << "in AudioDevRecoeryAftAgoraJoin, get device info:" << microphone << speaker;
    if (!microphone.isEmpty())
        manager->setCurDeviceWithId(YqGlobal::MediaMicrophone, microphone);
    if (!speaker.isEmpty())
        manager->setCurDeviceWithId(YqGlobal::MediaSpeaker, speaker);
}

void CAgoraMediaEventHandler::onJoinChannelSuccess(const char* channel, uid_t uid, int elapsed)
{
    qInfo().noquote() << "********Agora:onJoinChannelSuccess:" << (channel ? channel : "") << ":" << uid;
    track(0, parts(uid, elapsed));
    // Loaded once into a local, so the check and the uses below see the same pointer even if the
    // GUI thread changes it meanwhile.
    CAgoraMediaManager* manager = m_lpMediaManager.load();
    if (manager) {
        manager->setInChannel(true);
        // The uid travels as int and is cast back by the receiver: 3000000000 arrives as
        // -1294967296 and becomes 3000000000 again in the comparison with the own uid.
        QMetaObject::invokeMethod(manager, "onJoinChannelSuccess", Qt::QueuedConnection,
                                  Q_ARG(int, static_cast<int>(uid)), Q_ARG(int, elapsed));
        if (uid == m_uSelfUid.load()) {
            // The device managers belong to the manager's thread: the recovery runs there,
            // before the current devices are read back.
            QMetaObject::invokeMethod(
                manager, [manager]() { AudioDevRecoeryAftAgoraJoin(manager); }, Qt::QueuedConnection);
            QMetaObject::invokeMethod(manager, "onGetCurDevice", Qt::QueuedConnection);
        }
    }
    emit facade()->sigAgoraJoinChannel();
}

void CAgoraMediaEventHandler::onError(int err, const char* msg)
{
    const QString message = msg ? QString::fromLatin1(msg) : QString();
    qInfo().noquote() << "********Agora:onError:" << err << ":" << message;
    // Only the listed codes change the state shown to the user; every error, listed or not, is
    // tracked below.
    switch (err) {
    case 3:
    case 21:
    case 101:
    case 102:
    case 119:
        raiseState(0);
        break;
    case 1008:
    case 1011:
    case 1601:
        raiseState(3);
        break;
    default:
        break;
    }
    track(8, QString::number(err) + QLatin1Char('|') + message);
}

void CAgoraMediaEventHandler::onLeaveChannel(const RtcStats&)
{
    qInfo().noquote() << "********Agora:onLeaveChannel:";
    // Cleared here at once, so the manager does not count as in a channel while the queued
    // sigLeaveChannel is still waiting. That signal may start a pending rejoin.
    if (CAgoraMediaManager* manager = m_lpMediaManager.load())
        manager->setInChannel(false);
    emit sigLeaveChannel(); // queued to the media manager
    emit facade()->sigAgoraLeaveChannel();
}

void CAgoraMediaEventHandler::onConnectionStateChanged(int state, int reason)
{
    qInfo().noquote() << "********Agora:onConnectionStateChanged state:" << state << " reason:" << reason;
    // This pair alone leads to a new join with the stored room data, and returns without raising a
    // state.
    if (state == 5 && reason == 4) {
        emit sigJoinChannelAgain(); // the manager rejoins
        return;
    }
    if (reason == 8 || reason == 9)
        raiseState(2);
}

void CAgoraMediaEventHandler::onRejoinChannelSuccess(const char* channel, uid_t uid, int)
{
    qInfo().noquote() << "********Agora:onRejoinChannelSuccess:" << (channel ? channel : "") << ":" << uid;
    CAgoraMediaManager* manager = m_lpMediaManager.load();
    if (!manager)
        return;
    // A reconnect by the engine itself does not pass through onJoinChannelSuccess, so the flag is
    // set again here; device recovery is not repeated.
    if (!manager->isInChannel())
        manager->setInChannel(true);
    emit facade()->sigAgoraJoinChannel();
}

void CAgoraMediaEventHandler::onLocalAudioStateChanged(int state, int error)
{
    qInfo().noquote() << "Agora onLocalAudioStateChanged:" << state << error;
    // 3 is reported as a failure with its error code, 1 and 2 as working again. Other values, such
    // as 0, are only logged.
    if (state == 3) {
        raiseState(4, QString::number(error));
        track(3, parts(3, error));
    } else if (state == 1 || state == 2) {
        raiseState(5);
    }
}

void CAgoraMediaEventHandler::onLocalVideoStateChanged(int state, int error)
{
    qInfo().noquote() << "Agora onLocalVideoStateChanged:" << state << error;
    if (state == 3) {
        raiseState(6, QString::number(error));
        track(2, parts(3, error));
    } else if (state == 1 || state == 2) {
        raiseState(7);
    }
}

// Shared by the audio and video callbacks, which differ only in the numbers sent: 3 for video and
// 2 for audio in the event signal, the same as for the first local frames, and 4 or 5 when
// tracking a failure.
void CAgoraMediaEventHandler::remoteStateChanged(bool video, uid_t uid, int state, int reason)
{
    if (state == 1) {
        raiseState(14);
        emit facade()->sigAgoraEventNotify(static_cast<int>(uid), video ? 3 : 2);
    } else if (state == 4) {
        raiseState(13, QStringLiteral("uid:") + QString::number(uid) + QStringLiteral(",agora reason:")
                           + QString::number(reason));
        track(video ? 4 : 5, parts(4, reason));
    }
}

void CAgoraMediaEventHandler::onRemoteAudioStateChanged(uid_t uid, int state, int reason, int)
{
    remoteStateChanged(false, uid, state, reason);
}

void CAgoraMediaEventHandler::onRemoteVideoStateChanged(uid_t uid, int state, int reason, int)
{
    remoteStateChanged(true, uid, state, reason);
}

void CAgoraMediaEventHandler::onNetworkTypeChanged(int type)
{
    qInfo().noquote() << "Agora onNetworkTypeChanged:" << type;
    // With the switch on, a network type can only announce that the network is back; its loss is
    // decided by judgeReceiveRate. Types -1 and 0 are therefore ignored here, and a usable type
    // resets the count of empty reports.
    if (m_bNetJudgeV2) {
        if (type == -1 || type == 0)
            return;
        emit facade()->sigAgoraNetworkTypeChanged(true);
        track(10, parts(1, type));
        m_nZeroRxCount = 0;
        m_bNetAvailable = true;
        return;
    }
    if (type == 0) {
        emit facade()->sigAgoraNetworkTypeChanged(false);
        track(10, parts(0, 0));
    } else if (type == -1) {
        track(10, parts(1, -1));
    } else {
        emit facade()->sigAgoraNetworkTypeChanged(true);
        track(10, parts(1, type));
    }
}

void CAgoraMediaEventHandler::onAudioVolumeIndication(const AudioVolumeInfo* speakers, unsigned int speakerNumber,
                                                      int totalVolume)
{
    if (!speakers)
        return;
    const bool withManager = m_lpMediaManager.load() != nullptr;
    // A first speaker with a uid other than 0 marks a report about remote users; uid 0 or an empty
    // list is the local side. Each side has its own counter, so remote reports do not use up local
    // ones.
    if (speakerNumber > 0 && speakers[0].uid != 0) {
        if (++m_nRemoteVolumeCount < kVolumeReportEvery)
            return;
        m_nRemoteVolumeCount = 0;
        if (!withManager)
            return;
        for (unsigned int i = 0; i < speakerNumber; ++i)
            emit facade()->sigAudioVolumeIndication(speakers[i].uid, static_cast<int>(speakers[i].volume), false);
        return;
    }
    // The local side reports the peak of four callbacks, so a short loud moment is not lost:
    // totals of 10, 80, 30 and 20 give 80. Remote volumes are those of the fourth callback only.
    m_nMaxLocalVolume = std::max(m_nMaxLocalVolume, totalVolume);
    if (++m_nLocalVolumeCount < kVolumeReportEvery)
        return;
    const int peak = m_nMaxLocalVolume;
    m_nMaxLocalVolume = 0;
    m_nLocalVolumeCount = 0;
    if (withManager)
        emit facade()->sigAudioVolumeIndication(m_uSelfUid.load(), peak, true);
}

void CAgoraMediaEventHandler::onLastmileQuality(int quality)
{
    emit facade()->sigTestLastmileQualityFinished(getNetworkQuality(quality));
}

void CAgoraMediaEventHandler::onAudioDeviceStateChanged(const char* deviceId, int deviceType, int deviceState)
{
    qInfo().noquote() << "onAudioDeviceStateChanged:" << (deviceId ? deviceId : "") << deviceType << deviceState;
    // Device types other than 0 and 1 raise no signal.
    if (deviceType == 0)
        emit facade()->sigDeviceStateChanged(YqGlobal::MediaSpeaker);
    else if (deviceType == 1)
        emit facade()->sigDeviceStateChanged(YqGlobal::MediaMicrophone);
}

void CAgoraMediaEventHandler::onVideoDeviceStateChanged(const char* deviceId, int deviceType, int deviceState)
{
    qInfo().noquote() << "onVideoDeviceStateChanged:" << (deviceId ? deviceId : "") << deviceType << deviceState;
    emit facade()->sigDeviceStateChanged(YqGlobal::MediaCamera);
}

void CAgoraMediaEventHandler::onUserMuteVideo(uid_t uid, bool muted)
{
    qInfo().noquote() << "******CAgoraMediaEventHandler::onUserMuteVideo" << uid << (muted ? "true" : "false");
}

void CAgoraMediaEventHandler::onFirstLocalAudioFrame(int)
{
    // This runs on the callback thread, so the core's flag is changed by a task handed to the core
    // instead of directly.
    CYqYavCore::instance()->postToCore([](CYqYavCore& core) { core.courseInfo.selfDeviceState.audio = true; });
    raiseState(10);
    if (CAgoraMediaManager* manager = m_lpMediaManager.load())
        emit facade()->sigAgoraEventNotify(static_cast<int>(manager->ownUid()), 2);
}

void CAgoraMediaEventHandler::onFirstLocalVideoFrame(int, int, int)
{
    CYqYavCore::instance()->postToCore([](CYqYavCore& core) { core.courseInfo.selfDeviceState.video = true; });
    raiseState(10);
    if (CAgoraMediaManager* manager = m_lpMediaManager.load()) {
        const quint32 uid = manager->ownUid();
        emit facade()->sigVideoDisplay(uid, true);
        emit facade()->sigAgoraEventNotify(static_cast<int>(uid), 3);
    }
}

void CAgoraMediaEventHandler::onNetworkQuality(uid_t uid, int txQuality, int rxQuality)
{
    // uid 0 is the local user; remote users' quality is ignored. The remaining values are 1 to 6
    // and 8, so getNetworkQuality never gives NetworkNone here.
    if (uid != 0 || txQuality < 1 || txQuality > 8 || txQuality == 7)
        return;
    const YqGlobal::NetworkState state = getNetworkQuality(txQuality);
    // States are compared, not raw values: going from 1 to 3 stays great and is silent, 3 to 4 is
    // signalled. The stored state starts as great, so a good first report is silent too.
    if (state == m_eNetworkState)
        return;
    m_eNetworkState = state;
    emit facade()->sigNetworkState(state);
    track(6, parts(txQuality, rxQuality));
}

void CAgoraMediaEventHandler::judgeReceiveRate(unsigned int rxKBitRate)
{
    if (rxKBitRate > 0) {
        m_nZeroRxCount = 0;
        if (m_bNetAvailable)
            return;
        // After a loss, two reports with data are only counted and the third announces the
        // network. Empty reports in between do not reset this count.
        if (m_nRxOkCount++ < 2)
            return;
        m_bNetAvailable = true;
        emit facade()->sigAgoraNetworkTypeChanged(true);
        track(10, QStringLiteral("1"));
        return;
    }
    const int zeroBefore = m_nZeroRxCount++;
    // The fifth empty report in a row declares the loss, tracked as "0|5". One report with data
    // before that starts the count again.
    if (zeroBefore >= 4 && m_bNetAvailable) {
        m_nRxOkCount = 0;
        m_bNetAvailable = false;
        emit facade()->sigAgoraNetworkTypeChanged(false);
        track(10, parts(0, m_nZeroRxCount));
    }
}

void CAgoraMediaEventHandler::judgeDelay(int lastmileDelay)
{
    if (lastmileDelay > kHighDelayMs) {
        // Three reports above 60 ms are only counted and the fourth raises state 8, once until the
        // delay recovers. A single report of 60 or less clears the count and, after a high phase,
        // raises state 9.
        if (m_nHighDelayCount++ < 3)
            return;
        m_nHighDelayCount = 0;
        if (!m_bHighDelay)
            raiseState(8);
        m_bHighDelay = true;
        return;
    }
    m_nHighDelayCount = 0;
    if (m_bHighDelay) {
        raiseState(9);
        m_bHighDelay = false;
    }
}

void CAgoraMediaEventHandler::onRtcStats(const RtcStats& stats)
{
    const int delay = stats.lastmileDelay;
    if (delay != m_nLastmileDelay) {
        m_nLastmileDelay = delay;
        emit facade()->sigLastmileDelay(delay);
    }
    // Compared with the last value signalled, not the last one received, so a slow drift still
    // gets through: after 10.0, 10.5 is held back and 11.0 is sent.
    if (std::abs(stats.cpuTotalUsage - m_dCpuTotalUsage) > kCpuDeadBand) {
        m_dCpuTotalUsage = stats.cpuTotalUsage;
        emit facade()->sigAgoraCPUTotalUsage(stats.cpuTotalUsage);
    }
    if (m_bNetJudgeV2)
        judgeReceiveRate(stats.rxKBitRate);
    judgeDelay(delay);
}

void CAgoraMediaEventHandler::onLastmileProbeResult(const LastmileProbeResult& result)
{
    // Results with state 3 are dropped. Of the others only the uplink loss is passed on, matching
    // startNetworkDetect, which probes the uplink alone.
    if (result.state == 3)
        return;
    emit facade()->sigDetectNetworkFinished(result.rtt, result.uplinkReport.packetLossRate);
}

void CAgoraMediaEventHandler::onAudioMixingStateChanged(int state, int)
{
    emit facade()->sigAudioMixingStateChanged(state);
}
