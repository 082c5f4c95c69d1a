/*
 * Plays short sound effects by sending parameters to the engine, with m_playing mapping each
 * started sound id to its file so that a caller can stop an effect by its file alone.
 */
#include "CAgoraEffectManager.h"

#include "RtcParameters.h"

CAgoraEffectManager::CAgoraEffectManager(QObject* parent) : QObject(parent) {}

CAgoraEffectManager::~CAgoraEffectManager() = default;

bool CAgoraEffectManager::Create(agora::rtc::IRtcEngine* engine)
{
    if (m_lpEngine)
        RtcParameters::setBool(m_lpEngine, "che.audio.game_stop_all_effects", true);
    m_lpEngine = engine;
    return true;
}

void CAgoraEffectManager::Close()
{
    if (m_lpEngine)
        RtcParameters::setBool(m_lpEngine, "che.audio.game_stop_all_effects", true);
    m_lpEngine = nullptr;
}

bool CAgoraEffectManager::Play(const QString& file, int loopCount, bool publish)
{
    if (!m_lpEngine)
        return false;
    // A file has at most one entry: playing it twice takes ids 1 and 2, and only 2 remains in
    // m_playing.
    Stop(file);
    const int soundId = ++m_nLastSoundId;
    const QByteArray json = RtcParameters::playEffectText(soundId, file, loopCount, publish);
    const int code = RtcParameters::setObject(m_lpEngine, "che.audio.game_play_effect", json);
    if (code == 0 && !m_playing.contains(soundId))
        m_playing.insert(soundId, file);
    return code == 0;
}

bool CAgoraEffectManager::Stop(const QString& file)
{
    if (!m_lpEngine)
        return false;
    for (auto it = m_playing.begin(); it != m_playing.end(); ++it) {
        if (it.value() == file) {
            const int code = RtcParameters::setInt(m_lpEngine, "che.audio.game_stop_effect", it.key());
            // The entry goes whatever the engine answered; erasing invalidates the iterator, so
            // the method returns right after it.
            m_playing.erase(it);
            return code == 0;
        }
    }
    return false;
}

void CAgoraEffectManager::StopAll()
{
    if (m_lpEngine)
        RtcParameters::setBool(m_lpEngine, "che.audio.game_stop_all_effects", true);
}
