/*
 * Turns player commands into audio-mixing actions for the shared engine control, and turns the
 * engine's state reports back into player signals. A command returns true once it is handed over;
 * the play status is signalled later, from onAudioMixingStateChanged(). The first playing report
 * after an open also applies volume and mute and announces the open. While a file plays, a sent
 * seek blocks the next one until another playing report arrives, and the newest request waits in
 * m_savedSeekPosition meanwhile.
 */
#include "CMediaPlayerRtc.h"

#include "CYqAgoraControl.h"

#include <limits>

namespace {

enum Action { StartMixing = 0, PauseMixing = 1, ResumeMixing = 2, StopMixing = 3, SetMixingPosition = 4, MixingVolume = 5 };

CYqAgoraControl* facade()
{
    return CYqAgoraControl::instance();
}

// Limits a 64-bit position to the int range, where a bare cast could change its value: 3000000000
// becomes 2147483647.
int cut32(qint64 value)
{
    return static_cast<int>(qBound<qint64>(std::numeric_limits<int>::min(), value, std::numeric_limits<int>::max()));
}

} // namespace

// The timer is made a child of this object, so moving the object to another thread takes the timer
// along.
CMediaPlayerRtc::CMediaPlayerRtc(QObject* parent)
    : CBaseMediaPlayer(parent)
    , m_positionTimer(this)
{
    m_positionTimer.setTimerType(Qt::PreciseTimer);
    m_positionTimer.setInterval(1000);
    connect(&m_positionTimer, &QTimer::timeout, this, &CMediaPlayerRtc::onMediaPosChange);
    if (CYqAgoraControl* control = facade()) {
        connect(control, &CYqAgoraControl::sigAudioMixingStateChanged, this, &CMediaPlayerRtc::onAudioMixingStateChanged);
        connect(control, &CYqAgoraControl::sigJoinChannelToMediaPlayer, this,
                &CMediaPlayerRtc::onJoinChannelToMediaPlayer);
    }
}

// Uses facade() without a test, so a caller must have checked it for null first.
void CMediaPlayerRtc::control(int action, const QString& path, int value)
{
    facade()->onMediaControl(static_cast<YqGlobal::MediaAction>(action), path, value);
}

bool CMediaPlayerRtc::open(const QString& path, qint64 startPos)
{
    if (!facade())
        return false;
    // Cleared before the start command goes out, so that the playing report it leads to counts as
    // the first of this file.
    m_started = false;
    control(StartMixing, path, cut32(startPos));
    m_playing = true;
    return true;
}

bool CMediaPlayerRtc::play()
{
    if (!facade())
        return false;
    control(ResumeMixing, QString(), 0);
    m_playing = true;
    return true;
}

bool CMediaPlayerRtc::pause()
{
    if (!facade())
        return false;
    control(PauseMixing, QString(), 0);
    m_playing = false;
    return true;
}

bool CMediaPlayerRtc::stop()
{
    if (!facade())
        return false;
    control(StopMixing, QString(), 0);
    m_playing = false;
    return true;
}

bool CMediaPlayerRtc::seek(qint64 pos)
{
    if (!facade())
        return false;
    // Until a playing report lifts the block, the position is kept and replaces an older held one.
    // The answer is false, although sendSavedSeek() may still send it.
    if (!m_seekAllowed) {
        m_savedSeekPosition = pos;
        return false;
    }
    control(SetMixingPosition, QString(), cut32(pos));
    // In pause the flag stays set, so several seeks can follow one another without a playing
    // report in between.
    if (m_playing)
        m_seekAllowed = false;
    return true;
}

bool CMediaPlayerRtc::mute(bool muted)
{
    if (!facade())
        return false;
    m_muted = muted;
    // Mute is volume 0 at the engine, while m_volume keeps the level: with 80 set, muting sends 0
    // and unmuting sends 80 again.
    control(MixingVolume, QString(), muted ? 0 : m_volume.load());
    return true;
}

bool CMediaPlayerRtc::getMute(bool& muted)
{
    if (!facade())
        return false;
    const int volume = facade()->getDeviceVolume(YqGlobal::MediaTrack);
    if (volume >= 0)
        m_muted = volume == 0;
    muted = m_muted;
    return true;
}

bool CMediaPlayerRtc::adjustPlayoutVolume(int volume)
{
    if (!facade())
        return false;
    control(MixingVolume, QString(), volume);
    m_volume = volume;
    return true;
}

bool CMediaPlayerRtc::getPlayoutVolume(int& volume)
{
    if (!facade())
        return false;
    const int value = facade()->getDeviceVolume(YqGlobal::MediaTrack);
    // Zero is not taken over, because mute() sets the volume to 0: storing it would lose the level
    // to return to.
    if (value > 0)
        m_volume = value;
    volume = m_volume;
    return true;
}

bool CMediaPlayerRtc::getPlayPosition(qint64& position)
{
    if (!facade())
        return false;
    const int value = facade()->getCurrentPosition(YqGlobal::MediaTrack);
    if (value < 0) {
        position = m_lastPosition;
        return false;
    }
    position = value;
    return true;
}

bool CMediaPlayerRtc::getDuration(qint64& duration)
{
    if (!facade())
        return false;
    const int value = facade()->getDuration(YqGlobal::MediaTrack);
    if (value > 0)
        m_duration = value;
    duration = m_duration;
    return true;
}

int CMediaPlayerRtc::getDuration(const QString& path, qint64& duration)
{
    if (!facade())
        return false;
    const int value = facade()->getDuration(YqGlobal::MediaTrack, path);
    if (value > 0)
        m_duration = value;
    duration = m_duration;
    return true;
}

bool CMediaPlayerRtc::isPlay()
{
    return m_playing;
}

bool CMediaPlayerRtc::isPlayCompleted()
{
    qint64 position = 0;
    qint64 duration = 0;
    // An unknown duration stays 0, so without the test for duration > 0 position 0 would count as
    // the end.
    return getPlayPosition(position) && getDuration(duration) && duration > 0 && position >= duration;
}

void CMediaPlayerRtc::onOpenMediaPlayer(const QString& path, int64_t startPos)
{
    open(path, startPos);
}

void CMediaPlayerRtc::onPlayMediaPlayer()
{
    play();
}

void CMediaPlayerRtc::onStopMediaPlayer()
{
    stop();
}

void CMediaPlayerRtc::onPauseMediaPlayer()
{
    pause();
}

void CMediaPlayerRtc::onSeekMediaPlayer(int64_t pos)
{
    seek(pos);
    // Shows the requested position at once, also when seek() has held the request back.
    emit sigUpdatePlayPosition(pos);
}

void CMediaPlayerRtc::onGetDuration(const QString& path)
{
    qint64 duration = 0;
    getDuration(path, duration);
    emit sigDuration(duration);
}

void CMediaPlayerRtc::onMediaPosChange()
{
    qint64 position = 0;
    // Silent while a seek is outstanding, so that a position from before the seek does not pull
    // the display back.
    if (!getPlayPosition(position) || !m_seekAllowed || position == 0)
        return;
    m_lastPosition = position;
    emit sigUpdatePlayPosition(position);
}

void CMediaPlayerRtc::sendSavedSeek()
{
    // Takes the position and leaves -1, the mark for none, in one atomic step, so a held seek is
    // sent once.
    const qint64 saved = m_savedSeekPosition.exchange(-1);
    if (saved != -1)
        seek(saved);
}

void CMediaPlayerRtc::onAudioMixingStateChanged(int state)
{
    switch (state) {
    case MixingPlaying:
        if (m_started) {
            emit sigUpdatePlayStatus(false);
        } else {
            // Volume first, then mute: the later command decides, so a muted player ends at 0 and
            // an unmuted one at m_volume.
            adjustPlayoutVolume(m_volume);
            mute(m_muted);
            qint64 duration = 0;
            getDuration(duration);
            emit sigOpenCompleted();
            // The file plays from its first report on.
            emit sigUpdatePlayStatus(false);
            m_started = true;
        }
        m_seekAllowed = true;
        // Comes before the position report: a held seek sent during play blocks seeks again, which
        // keeps onMediaPosChange() from reporting the position being left.
        sendSavedSeek();
        onMediaPosChange();
        m_positionTimer.start();
        break;
    case MixingPaused:
    case MixingFailed:
        emit sigUpdatePlayStatus(true);
        m_positionTimer.stop();
        onMediaPosChange();
        break;
    case MixingStopped:
        // With a duration of 60000, a last position of 59998 counts as the end and the full
        // duration is reported; 59000 does not.
        if (m_duration - m_lastPosition <= 2) {
            m_lastPosition = 0;
            emit sigUpdatePlayPosition(m_duration);
        }
        emit sigUpdatePlayStatus(true);
        m_positionTimer.stop();
        break;
    default:
        break;
    }
}

void CMediaPlayerRtc::onJoinChannelToMediaPlayer()
{
    emit sigReplayMediaPlayer();
}
