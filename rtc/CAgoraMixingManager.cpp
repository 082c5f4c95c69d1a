#include "CAgoraMixingManager.h"

#include "CYqYavCore.h"
#include "RtcParameters.h"

#include <QDebug>
#include <QSettings>

#include <algorithm>

namespace {
const char kVolumeKey[] = "device/agorasoundvolume";
const char kMuteKey[] = "device/agorasoundmute";
} // namespace

CAgoraMixingManager::CAgoraMixingManager(QObject* parent) : QObject(parent)
{
    QSettings settings(CYqYavCore::instance()->getUserInfoFilePath(), QSettings::IniFormat);
    m_nPlaybackSignalVolume = settings.value(QLatin1String(kVolumeKey), 204).toInt();
    m_bMuteAllRemoteAudio = settings.value(QLatin1String(kMuteKey), false).toBool();
}

CAgoraMixingManager::~CAgoraMixingManager()
{
    QSettings settings(CYqYavCore::instance()->getUserInfoFilePath(), QSettings::IniFormat);
    settings.setValue(QLatin1String(kVolumeKey), m_nPlaybackSignalVolume);
    settings.setValue(QLatin1String(kMuteKey), m_bMuteAllRemoteAudio);
    m_lpEngine = nullptr;
}

bool CAgoraMixingManager::Create(agora::rtc::IRtcEngine* engine)
{
    m_lpEngine = engine;
    SetPlaybackSignalVolume(m_nPlaybackSignalVolume);
    SetMuteAllRemoteAudioStreams(m_bMuteAllRemoteAudio);
    return true;
}

void CAgoraMixingManager::Close()
{
    m_lpEngine = nullptr;
}

bool CAgoraMixingManager::StartAudioMixing(const QString& file, int startPosMs, int cycle)
{
    if (!m_lpEngine)
        return false;
    const QByteArray json = RtcJsonText()
                                .add("filePath", file)
                                .add("loopback", false)
                                .add("replace", false)
                                .add("cycle", cycle)
                                .add("startPos", startPosMs)
                                .text();
    return RtcParameters::setObject(m_lpEngine, "che.audio.start_file_as_playout", json) == 0;
}

void CAgoraMixingManager::StopAudioMixing()
{
    if (m_lpEngine)
        RtcParameters::setBool(m_lpEngine, "che.audio.stop_file_as_playout", true);
}

void CAgoraMixingManager::PauseAudioMixing()
{
    if (m_lpEngine)
        RtcParameters::setBool(m_lpEngine, "che.audio.pause_file_as_playout", true);
}

void CAgoraMixingManager::ResumeAudioMixing()
{
    if (m_lpEngine)
        RtcParameters::setBool(m_lpEngine, "che.audio.pause_file_as_playout", false);
}

void CAgoraMixingManager::AdjustAudioMixingVolume(int volume)
{
    if (!m_lpEngine)
        return;
    if (RtcParameters::setInt(m_lpEngine, "che.audio.set_file_as_playout_volume", volume) == 0)
        RtcParameters::setInt(m_lpEngine, "che.audio.set_file_as_playout_publish_volume", volume);
}

bool CAgoraMixingManager::SetAudioMixingPosition(int ms)
{
    if (!m_lpEngine)
        return false;
    return RtcParameters::setInt(m_lpEngine, "che.audio.mixing.file.position", ms) == 0;
}

int CAgoraMixingManager::readInt(const char* key)
{
    if (!m_lpEngine)
        return 0;
    return RtcParameters::getInt(m_lpEngine, key);
}

int CAgoraMixingManager::getAudioMixingPlayoutVolume()
{
    return readInt("che.audio.get_file_as_playout_volume");
}

int CAgoraMixingManager::GetAudioMixingDuration()
{
    return readInt("che.audio.get_mixing_file_length_ms");
}

int CAgoraMixingManager::GetAudioMixingDuration(const QString& file)
{
    if (file.isEmpty())
        return GetAudioMixingDuration();
    if (!m_lpEngine)
        return 0;
    return m_lpEngine->getAudioMixingDuration(file.toUtf8().constData());
}

int CAgoraMixingManager::GetAudioMixingCurrentPosition()
{
    return readInt("che.audio.get_mixing_file_played_ms");
}

void CAgoraMixingManager::SetPlaybackSignalVolume(int volume)
{
    if (!m_lpEngine)
        return;
    m_nPlaybackSignalVolume = volume;
    RtcParameters::setInt(m_lpEngine, "che.audio.playout.signal.volume", std::clamp(volume, 0, 400));
}

int CAgoraMixingManager::GetPlaybackSignalVolume() const
{
    return m_nPlaybackSignalVolume;
}

void CAgoraMixingManager::SetMuteAllRemoteAudioStreams(bool mute)
{
    if (!m_lpEngine)
        return;
    m_bMuteAllRemoteAudio = mute;
    RtcParameters::setBool(m_lpEngine, "rtc.audio.mute_peers", mute);
}

bool CAgoraMixingManager::IsMuteAllRemoteAudioStreams() const
{
    return m_bMuteAllRemoteAudio;
}

void CAgoraMixingManager::SetMicrophoneMuteOnStreaming(bool mute)
{
    qInfo().noquote() << "***CAgoraMixingManager::SetMicrophoneMuteOnStreaming:mute:" << (mute ? "true" : "false");
    if (m_lpEngine)
        RtcParameters::setInt(m_lpEngine, "che.audio.record.signal.volume", mute ? 0 : 100);
}

int CAgoraMixingManager::PlayAudioEffect(const QString& file)
{
    qInfo().noquote() << "******PlayAudioEffect:" << file;
    if (!m_lpEngine)
        return 1;
    const QByteArray json = RtcParameters::playEffectText(0, file, 0, false);
    return RtcParameters::setObject(m_lpEngine, "che.audio.game_play_effect", json);
}

int CAgoraMixingManager::StopAllAudioEffect()
{
    qInfo().noquote() << "******StopAllAudioEffect:";
    if (!m_lpEngine)
        return 1;
    return RtcParameters::setBool(m_lpEngine, "che.audio.game_stop_all_effects", true);
}
