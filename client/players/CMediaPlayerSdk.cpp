/*
 * Drives one media-player kit object and translates its reports into the signals of the base
 * class. An open is usable in two stages: the kit reports it completed, then onOpenCompleted()
 * waits settleMs() before it sets m_opened and carries out a play or seek asked for meanwhile. One
 * seek is outstanding at a time; a later one is held until seekEnded(). Calls into the kit take
 * m_kitMutex, and the seek fields take m_seekMutex. Where both are held, m_kitMutex is taken
 * first, and this order must stay to rule out a deadlock.
 */
#include "CMediaPlayerSdk.h"

#include <QDebug>
#include <QTimer>

using namespace agora::rtc;

namespace {
bool kitIsPlaying(IMediaPlayer* kit)
{
    return kit->getState() == PLAYER_STATE_PLAYING;
}
} // namespace

// The signal is emitted from a kit report, on a kit thread. The queued connection brings
// onOpenCompleted() to this object's thread, where its single-shot timer has an event loop to run
// in.
CMediaPlayerSdk::CMediaPlayerSdk(QObject* parent)
    : CBaseMediaPlayer(parent)
{
    initMediaPlayer();
    connect(this, &CMediaPlayerSdk::sigOpenCompleted, this, &CMediaPlayerSdk::onOpenCompleted, Qt::QueuedConnection);
}

CMediaPlayerSdk::~CMediaPlayerSdk()
{
    releaseKit();
}

// m_player is set last, so the other methods find either no kit or one that is initialized and
// observed. If creation fails it stays null, and the methods test for that.
void CMediaPlayerSdk::initMediaPlayer()
{
    if (m_player)
        return;
    IMediaPlayer* kit = createAgoraMediaPlayer();
    if (!kit) {
        qWarning() << "CMediaPlayerSdk: the media-player kit made no player";
        return;
    }
    MediaPlayerContext context;
    kit->initialize(context);
    kit->registerPlayerObserver(this);
    m_player = kit;
}

// Reached from the destructor and from onReleaseMediaPlayer(). m_releaseOnce lets one caller
// through at a time, and a second one finds m_player null and leaves.
void CMediaPlayerSdk::releaseKit()
{
    std::lock_guard<std::mutex> once(m_releaseOnce);
    IMediaPlayer* kit = m_player;
    if (!kit)
        return;
    kit->stop();
    m_playing = false;
    // The exchange empties the field while reading it, so the remembered frame observer is
    // unregistered here once.
    if (agora::media::base::IVideoFrameObserver* observer = m_frameObserver.exchange(nullptr))
        kit->unregisterVideoFrameObserver(observer);
    // No report comes after this; a report in progress has ended.
    kit->unregisterPlayerObserver(this);
    {
        // Locked after the observer is gone, not before: a report in progress may itself be
        // waiting for m_kitMutex, for instance in getDuration(), and unregisterPlayerObserver()
        // waits for that report.
        std::lock_guard<std::mutex> lock(m_kitMutex);
        m_player = nullptr;
    }
    kit->release(true);
}

bool CMediaPlayerSdk::open(const QString& path, qint64 startPos)
{
    std::lock_guard<std::mutex> lock(m_kitMutex);
    IMediaPlayer* kit = m_player;
    if (!kit)
        return false;
    kit->setPlayerOption("enable_av_read_timeout", 1);
    // The UTF-8 buffer is a temporary that lives until this call returns. On failure the fields of
    // the previous file stay as they are, and m_playing is taken from the kit's own state.
    if (kit->open(path.toUtf8().constData(), startPos) != 0) {
        m_playing = kitIsPlaying(kit);
        return false;
    }
    m_playing = false;
    m_opened = false;
    // Counted while m_kitMutex is held: the open-completed report passes through the same mutex
    // before it reads the number, so it sees the new one.
    ++m_openNumber;
    {
        std::lock_guard<std::mutex> seekLock(m_seekMutex);
        m_seekAllowed = false;
        // A seek held for the previous file must not be applied to the new one.
        m_savedSeekPosition = -1;
    }
    // -1 means no wish, 0 pause and 1 play. Before the open settles, play() and pause() store
    // their wish here, and the later one wins.
    m_pendingPlayStatus = -1;
    return true;
}

bool CMediaPlayerSdk::play()
{
    std::lock_guard<std::mutex> lock(m_kitMutex);
    IMediaPlayer* kit = m_player;
    if (!kit)
        return false;
    // Too early for the kit: the wish is noted and false returned, and the settle step in
    // onOpenCompleted() calls play() again.
    if (!m_opened) {
        m_pendingPlayStatus = 1;
        return false;
    }
    if (kit->play() != 0) {
        qDebug() << "==========CMediaPlayerSdk::play() fail";
        m_playing = kitIsPlaying(kit);
        return false;
    }
    qDebug() << "==========CMediaPlayerSdk::play() success";
    // m_kitMutex is not recursive and is still held during this emit, so a directly connected slot
    // must not call a method here that locks it.
    emit sigUpdatePlayStatus(false);
    m_playing = true;
    return true;
}

bool CMediaPlayerSdk::pause()
{
    std::lock_guard<std::mutex> lock(m_kitMutex);
    IMediaPlayer* kit = m_player;
    if (!kit)
        return false;
    if (!m_opened) {
        m_pendingPlayStatus = 0;
        return false;
    }
    if (kit->pause() != 0) {
        qDebug() << "==========CMediaPlayerSdk::pause() fail";
        m_playing = kitIsPlaying(kit);
        return false;
    }
    qDebug() << "==========CMediaPlayerSdk::pause() success";
    emit sigUpdatePlayStatus(true);
    m_playing = false;
    return true;
}

bool CMediaPlayerSdk::stop()
{
    std::lock_guard<std::mutex> lock(m_kitMutex);
    IMediaPlayer* kit = m_player;
    if (!kit)
        return false;
    if (kit->stop() != 0) {
        qDebug() << "==========CMediaPlayerSdk::stop() fail";
        m_playing = kitIsPlaying(kit);
        return false;
    }
    qDebug() << "==========CMediaPlayerSdk::stop() success";
    m_playing = false;
    return true;
}

bool CMediaPlayerSdk::seek(qint64 pos)
{
    if (!m_player)
        return false;
    // Negative positions become 0, which also keeps them apart from -1, the mark for no held seek.
    if (pos < 0)
        pos = 0;
    {
        std::lock_guard<std::mutex> seekLock(m_seekMutex);
        if (!m_seekAllowed) {
            m_savedSeekPosition = pos;
            return false;
        }
        // Cleared under the same lock as the test above, so two callers cannot both send a seek.
        m_seekAllowed = false;
    }
    return seekNow(pos);
}

// Expects m_seekAllowed to be false already, set so by the caller. A refused seek brings no report
// that would end it, so the flag is set again here; otherwise later seeks would stay held and
// positions would stay dropped.
bool CMediaPlayerSdk::seekNow(qint64 pos)
{
    int result = -1;
    {
        std::lock_guard<std::mutex> lock(m_kitMutex);
        if (IMediaPlayer* kit = m_player)
            result = kit->seek(pos);
    }
    if (result == 0) {
        qDebug() << "\n=====CMediaPlayerSdk::seek::success" << pos;
        return true;
    }
    qDebug() << "\n=====CMediaPlayerSdk::seek::fail" << pos;
    std::lock_guard<std::mutex> seekLock(m_seekMutex);
    m_seekAllowed = true;
    return false;
}

// While a seek to 5000 is outstanding, requests for 8000 and then 12000 leave 12000 in the field,
// and that one alone is sent here. The lock is released before seekNow(), which takes both mutexes
// itself.
void CMediaPlayerSdk::seekEnded()
{
    qint64 saved = -1;
    {
        std::lock_guard<std::mutex> seekLock(m_seekMutex);
        saved = m_savedSeekPosition;
        m_savedSeekPosition = -1;
        // A held seek goes out at once and stays the one outstanding.
        m_seekAllowed = saved < 0;
    }
    if (saved >= 0)
        seekNow(saved);
}

// The setting is remembered as well as sent, because the open-completed report applies it again to
// the next file.
bool CMediaPlayerSdk::mute(bool muted)
{
    std::lock_guard<std::mutex> lock(m_kitMutex);
    if (IMediaPlayer* kit = m_player) {
        m_muted = muted;
        kit->mute(muted);
    }
    return true;
}

bool CMediaPlayerSdk::getMute(bool& muted)
{
    std::lock_guard<std::mutex> lock(m_kitMutex);
    IMediaPlayer* kit = m_player;
    if (!kit)
        return true;
    // Asked into a local variable, so that a failed query leaves the remembered value to be
    // returned.
    bool value = false;
    if (kit->getMute(value) == 0)
        m_muted = value;
    muted = m_muted;
    return true;
}

bool CMediaPlayerSdk::adjustPlayoutVolume(int volume)
{
    std::lock_guard<std::mutex> lock(m_kitMutex);
    if (IMediaPlayer* kit = m_player) {
        m_volume = volume;
        kit->adjustPlayoutVolume(volume);
    }
    return true;
}

bool CMediaPlayerSdk::getPlayoutVolume(int& volume)
{
    std::lock_guard<std::mutex> lock(m_kitMutex);
    IMediaPlayer* kit = m_player;
    if (!kit)
        return true;
    int value = 0;
    if (kit->getPlayoutVolume(value) == 0)
        m_volume = value;
    volume = m_volume;
    return true;
}

// Unlike getDuration(), it has no remembered value to fall back on: if the kit fails, the answer
// is false and position is untouched.
bool CMediaPlayerSdk::getPlayPosition(qint64& position)
{
    std::lock_guard<std::mutex> lock(m_kitMutex);
    IMediaPlayer* kit = m_player;
    if (!kit)
        return false;
    int64_t value = 0;
    if (kit->getPlayPosition(value) != 0)
        return false;
    position = value;
    return true;
}

bool CMediaPlayerSdk::getDuration(qint64& duration)
{
    std::lock_guard<std::mutex> lock(m_kitMutex);
    IMediaPlayer* kit = m_player;
    if (!kit)
        return true;
    int64_t value = 0;
    if (kit->getDuration(value) == 0)
        m_duration = value;
    duration = m_duration;
    return true;
}

bool CMediaPlayerSdk::isPlay()
{
    return m_playing;
}

bool CMediaPlayerSdk::isPlayCompleted()
{
    {
        // The lock ends with this block, because getPlayPosition() and getDuration() below take
        // the same non-recursive mutex.
        std::lock_guard<std::mutex> lock(m_kitMutex);
        IMediaPlayer* kit = m_player;
        if (!kit)
            return false;
        if (kit->getState() == PLAYER_STATE_PLAYBACK_COMPLETED)
            return true;
    }
    qint64 position = 0;
    qint64 duration = 0;
    // An unknown (zero) duration is no end.
    return getPlayPosition(position) && getDuration(duration) && duration > 0 && position >= duration;
}

bool CMediaPlayerSdk::setView(void* view)
{
    std::lock_guard<std::mutex> lock(m_kitMutex);
    IMediaPlayer* kit = m_player;
    return kit && kit->setView(view) == 0;
}

bool CMediaPlayerSdk::setRenderMode(agora::media::base::RENDER_MODE_TYPE mode)
{
    std::lock_guard<std::mutex> lock(m_kitMutex);
    IMediaPlayer* kit = m_player;
    return kit && kit->setRenderMode(mode) == 0;
}

// Answers 1 for success and 0 for failure, the reverse of the kit's 0 for success. The observer is
// remembered so that releaseKit() can unregister it.
int CMediaPlayerSdk::registerVideoFrameObserver(agora::media::base::IVideoFrameObserver* observer)
{
    std::lock_guard<std::mutex> lock(m_kitMutex);
    IMediaPlayer* kit = m_player;
    if (!kit || kit->registerVideoFrameObserver(observer) != 0)
        return 0;
    m_frameObserver = observer;
    return 1;
}

int CMediaPlayerSdk::unregisterVideoFrameObserver(agora::media::base::IVideoFrameObserver* observer)
{
    std::lock_guard<std::mutex> lock(m_kitMutex);
    IMediaPlayer* kit = m_player;
    if (!kit || kit->unregisterVideoFrameObserver(observer) != 0)
        return 0;
    // Clears the field if it still names this observer; one registered later stays remembered.
    m_frameObserver.compare_exchange_strong(observer, nullptr);
    return 1;
}

int CMediaPlayerSdk::getSdkPlayerState()
{
    std::lock_guard<std::mutex> lock(m_kitMutex);
    IMediaPlayer* kit = m_player;
    return kit ? kit->getState() : 0;
}

void CMediaPlayerSdk::onPlayerStateChanged(MEDIA_PLAYER_STATE state, MEDIA_PLAYER_ERROR)
{
    switch (state) {
    case PLAYER_STATE_OPENING:
        emit sigUpdatePlayStatus(true);
        break;
    case PLAYER_STATE_OPEN_COMPLETED: {
        qint64 duration = 0;
        // Called for its side effect: it fills m_duration, which the playback-completed case reads
        // without asking the kit.
        getDuration(duration);
        adjustPlayoutVolume(m_volume);
        mute(m_muted);
        // After the kit calls above, which wait for an open under way to return.
        m_completedOpen = m_openNumber.load();
        emit sigOpenCompleted();
        emit sigUpdatePlayStatus(true);
        break;
    }
    case PLAYER_STATE_PLAYING:
    case PLAYER_STATE_PAUSED:
        // Both states count as the end of a seek. This is also how a seek held back for a pending
        // play gets sent: the playing report arrives here.
        seekEnded();
        break;
    case PLAYER_STATE_PLAYBACK_COMPLETED: {
        const qint64 duration = m_duration;
        // With a duration of 60000, a last position of 59998 or more moves the display to the full
        // 60000; after 59000 it is left alone.
        if (duration - m_lastPosition <= 2) {
            m_lastPosition = 0;
            emit sigUpdatePlayPosition(duration);
        }
        emit sigUpdatePlayStatus(true);
        emit sigPlayCompleted();
        break;
    }
    case PLAYER_STATE_FAILED:
        emit sigUpdatePlayStatus(true);
        emit sigPlayFailed();
        break;
    default:
        break;
    }
}

void CMediaPlayerSdk::onPositionChanged(int64_t position)
{
    {
        // Positions reported while a seek is outstanding are dropped.
        std::lock_guard<std::mutex> seekLock(m_seekMutex);
        // m_lastPosition keeps its value too, so the end check for a completed playback does not
        // work with a position from before the seek.
        if (!m_seekAllowed)
            return;
    }
    m_lastPosition = position;
    emit sigUpdatePlayPosition(position);
}

void CMediaPlayerSdk::onPlayerEvent(MEDIA_PLAYER_EVENT event)
{
    if (event == PLAYER_EVENT_SEEK_ERROR)
        qDebug() << "\n=====CMediaPlayerSdk::seek::PLAYER_EVENT_SEEK_ERROR";
    // A failed seek ends the wait just as a completed one does; otherwise m_seekAllowed would stay
    // false.
    if (event == PLAYER_EVENT_SEEK_COMPLETE || event == PLAYER_EVENT_SEEK_ERROR)
        seekEnded();
}

void CMediaPlayerSdk::onOpenCompleted()
{
    // Remembers which open this wait belongs to. If open 3 completes and a reopen raises
    // m_openNumber to 4 within the 100 ms, the step for 3 does nothing.
    const quint64 open = m_completedOpen;
    QTimer::singleShot(settleMs(), this, [this, open] {
        // A reopen since: the newer open settles after its own report.
        if (open != m_openNumber)
            return;
        // Must be set before the play() below, which would otherwise note its wish again instead
        // of starting the kit.
        m_opened = true;
        qint64 saved = -1;
        const bool playPending = m_pendingPlayStatus == 1;
        {
            std::lock_guard<std::mutex> seekLock(m_seekMutex);
            m_seekAllowed = true;
            if (!playPending) {
                saved = m_savedSeekPosition;
                m_savedSeekPosition = -1;
                m_seekAllowed = saved < 0;
            }
        }
        // A held seek waits for the playing report after this play.
        if (playPending)
            play();
        else if (saved >= 0)
            seekNow(saved);
    });
}

void CMediaPlayerSdk::onReleaseMediaPlayer()
{
    releaseKit();
}

void CMediaPlayerSdk::onOpenMediaPlayer(const QString& path, int64_t startPos)
{
    open(path, startPos);
}

void CMediaPlayerSdk::onPlayMediaPlayer()
{
    play();
}

void CMediaPlayerSdk::onStopMediaPlayer()
{
    stop();
}

void CMediaPlayerSdk::onPauseMediaPlayer()
{
    pause();
}

void CMediaPlayerSdk::onSeekMediaPlayer(int64_t pos)
{
    seek(pos);
}
