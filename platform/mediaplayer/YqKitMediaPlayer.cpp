/*
 * Turns the kit's calls into commands for YqPlaybackCore, and the core's callbacks into kit states
 * and observer calls. Commands are checked against m_initialized and, where an open item is
 * needed, m_state, then passed on; 0 means accepted, and the outcome comes later through a
 * callback. Those callbacks store state and duration first, then call observers under one mutex
 * per observer kind. initialize() must come before the playback commands, and release() ends the
 * object. The call log and the count of live players are process-wide and are read through
 * YqMediaKit.
 */
#include "YqKitMediaPlayer.h"

#include "YqMediaKit.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

using namespace agora::rtc;
using agora::media::base::IVideoFrameObserver;
using agora::media::base::VideoFrame;

namespace {

constexpr int kReleaseWaitMs = 500;

// Function-local statics are built on first use, so a call logged during another file's static
// construction still finds them.
std::mutex& logMutex()
{
    static std::mutex mutex;
    return mutex;
}
std::vector<std::string>& callLog()
{
    static std::vector<std::string> log;
    return log;
}
std::atomic<int> live{0};

void logCall(std::string call)
{
    std::lock_guard<std::mutex> lock(logMutex());
    callLog().push_back(std::move(call));
}

template <typename T>
std::string number(T value)
{
    return std::to_string(value);
}

} // namespace

namespace YqMediaKit {

std::vector<std::string> calls()
{
    std::lock_guard<std::mutex> lock(logMutex());
    return callLog();
}

void clearCalls()
{
    std::lock_guard<std::mutex> lock(logMutex());
    callLog().clear();
}

// Matches the start of each entry: "mute(" counts both "mute(1)" and "mute(0)", "mute(1)" just the
// first, and an empty prefix counts the whole log.
int countCalls(const std::string& prefix)
{
    std::lock_guard<std::mutex> lock(logMutex());
    return static_cast<int>(std::count_if(callLog().begin(), callLog().end(), [&prefix](const std::string& call) {
        return call.compare(0, prefix.size(), prefix) == 0;
    }));
}

// A player that release() left to the background still counts until it is deleted there.
int livePlayers()
{
    return live;
}

} // namespace YqMediaKit

extern "C" IMediaPlayer* createAgoraMediaPlayer()
{
    logCall("createAgoraMediaPlayer");
    return new YqKitMediaPlayer;
}

YqKitMediaPlayer::YqKitMediaPlayer()
{
    ++live;
}

YqKitMediaPlayer::~YqKitMediaPlayer()
{
    --live;
}

// A repeated call keeps the core already made. The flag is set last, so a thread that sees it true
// also finds m_core filled.
int YqKitMediaPlayer::initialize(const MediaPlayerContext&)
{
    logCall("initialize");
    if (!m_core)
        m_core = std::make_unique<YqPlaybackCore>(this);
    m_initialized = true;
    return PLAYER_ERROR_NONE;
}

int YqKitMediaPlayer::setPlayerOption(const char* key, int value)
{
    logCall(std::string("setPlayerOption(") + (key ? key : "") + "," + number(value) + ")");
    if (!key)
        return PLAYER_ERROR_INVALID_ARGUMENTS;
    if (std::strcmp(key, "enable_av_read_timeout") == 0) {
        // Only stored here; the core receives it with the next open().
        m_readTimeout = value != 0;
        return PLAYER_ERROR_NONE;
    }
    return PLAYER_ERROR_NOT_SUPPORTED;
}

// Allowed in every state once initialized. 0 says just that the request was passed on; success or
// failure arrives later as a state report.
int YqKitMediaPlayer::open(const char* url, int64_t startPosMs)
{
    logCall(std::string("open(") + (url ? url : "") + "," + number(startPosMs) + ")");
    if (!m_initialized)
        return PLAYER_ERROR_NOT_INITIALIZED;
    // An empty or refused address is reported as state 100 by the core.
    m_core->open(url ? url : "", startPosMs, m_readTimeout);
    return PLAYER_ERROR_NONE;
}

bool YqKitMediaPlayer::opened() const
{
    // Read once, because the core's thread may change the state between the four comparisons.
    const int state = m_state;
    return state == PLAYER_STATE_OPEN_COMPLETED || state == PLAYER_STATE_PLAYING || state == PLAYER_STATE_PAUSED
           || state == PLAYER_STATE_PLAYBACK_COMPLETED;
}

// The state is checked as it stands now and isn't changed here; PLAYER_STATE_PLAYING appears when
// the core calls coreRunning(true).
int YqKitMediaPlayer::play()
{
    logCall("play");
    if (!m_initialized)
        return PLAYER_ERROR_NOT_INITIALIZED;
    if (!opened())
        return PLAYER_ERROR_INVALID_STATE;
    m_core->play();
    return PLAYER_ERROR_NONE;
}

int YqKitMediaPlayer::pause()
{
    logCall("pause");
    if (!m_initialized)
        return PLAYER_ERROR_NOT_INITIALIZED;
    if (!opened())
        return PLAYER_ERROR_INVALID_STATE;
    m_core->pause();
    return PLAYER_ERROR_NONE;
}

int YqKitMediaPlayer::stop()
{
    logCall("stop");
    if (!m_initialized)
        return PLAYER_ERROR_NOT_INITIALIZED;
    m_core->stop();
    return PLAYER_ERROR_NONE;
}

int YqKitMediaPlayer::seek(int64_t positionMs)
{
    logCall("seek(" + number(positionMs) + ")");
    if (!m_initialized)
        return PLAYER_ERROR_NOT_INITIALIZED;
    if (!opened())
        return PLAYER_ERROR_INVALID_STATE;
    // Negative targets go to the start: seek(-500) is logged as -500 but sent as 0. The upper end
    // isn't limited here.
    m_core->seek(std::max<int64_t>(positionMs, 0));
    return PLAYER_ERROR_NONE;
}

int YqKitMediaPlayer::mute(bool muted)
{
    logCall(std::string("mute(") + (muted ? "1" : "0") + ")");
    if (!m_initialized)
        return PLAYER_ERROR_NOT_INITIALIZED;
    // Mute and volume are kept apart: unmuting leaves m_volume as it was, and both getters answer
    // from these copies without asking the core.
    m_muted = muted;
    m_core->setMuted(muted);
    return PLAYER_ERROR_NONE;
}

int YqKitMediaPlayer::getMute(bool& muted)
{
    if (!m_initialized)
        return PLAYER_ERROR_NOT_INITIALIZED;
    muted = m_muted;
    return PLAYER_ERROR_NONE;
}

int YqKitMediaPlayer::adjustPlayoutVolume(int volume)
{
    logCall("adjustPlayoutVolume(" + number(volume) + ")");
    if (!m_initialized)
        return PLAYER_ERROR_NOT_INITIALIZED;
    if (volume < 0 || volume > 100)
        return PLAYER_ERROR_INVALID_ARGUMENTS;
    m_volume = volume;
    m_core->setVolume(volume);
    return PLAYER_ERROR_NONE;
}

int YqKitMediaPlayer::getPlayoutVolume(int& volume)
{
    if (!m_initialized)
        return PLAYER_ERROR_NOT_INITIALIZED;
    volume = m_volume;
    return PLAYER_ERROR_NONE;
}

int YqKitMediaPlayer::getPlayPosition(int64_t& positionMs)
{
    if (!m_initialized)
        return PLAYER_ERROR_NOT_INITIALIZED;
    // On an error the out parameter is left untouched, so callers must check the result before
    // using it.
    if (!opened())
        return PLAYER_ERROR_INVALID_STATE;
    positionMs = m_core->position();
    return PLAYER_ERROR_NONE;
}

int YqKitMediaPlayer::getDuration(int64_t& durationMs)
{
    if (!m_initialized)
        return PLAYER_ERROR_NOT_INITIALIZED;
    if (!opened())
        return PLAYER_ERROR_INVALID_STATE;
    durationMs = m_duration;
    return PLAYER_ERROR_NONE;
}

MEDIA_PLAYER_STATE YqKitMediaPlayer::getState()
{
    return static_cast<MEDIA_PLAYER_STATE>(m_state.load());
}

int YqKitMediaPlayer::setView(agora::media::base::view_t view)
{
    logCall("setView");
    return view ? PLAYER_ERROR_NOT_SUPPORTED : PLAYER_ERROR_NONE;
}

int YqKitMediaPlayer::setRenderMode(agora::media::base::RENDER_MODE_TYPE mode)
{
    logCall("setRenderMode(" + number(static_cast<int>(mode)) + ")");
    if (mode != agora::media::base::RENDER_MODE_HIDDEN && mode != agora::media::base::RENDER_MODE_FIT)
        return PLAYER_ERROR_INVALID_ARGUMENTS;
    m_renderMode = mode;
    return PLAYER_ERROR_NONE;
}

int YqKitMediaPlayer::registerPlayerObserver(IMediaPlayerObserver* observer)
{
    logCall("registerPlayerObserver");
    if (!observer)
        return PLAYER_ERROR_INVALID_ARGUMENTS;
    std::lock_guard<std::mutex> lock(m_playerObserversMutex);
    // A second registration answers 0 but adds nothing, so each report arrives once and one
    // unregister is enough.
    if (std::find(m_playerObservers.begin(), m_playerObservers.end(), observer) == m_playerObservers.end())
        m_playerObservers.push_back(observer);
    return PLAYER_ERROR_NONE;
}

int YqKitMediaPlayer::unregisterPlayerObserver(IMediaPlayerObserver* observer)
{
    logCall("unregisterPlayerObserver");
    // The same mutex is held while observers run, so this waits for a call in progress. An
    // observer must not register or unregister player observers from inside its own callback: the
    // mutex isn't recursive and the thread would block on itself.
    std::lock_guard<std::mutex> lock(m_playerObserversMutex);
    auto it = std::find(m_playerObservers.begin(), m_playerObservers.end(), observer);
    if (it == m_playerObservers.end())
        return PLAYER_ERROR_INVALID_ARGUMENTS;
    m_playerObservers.erase(it);
    return PLAYER_ERROR_NONE;
}

int YqKitMediaPlayer::registerVideoFrameObserver(IVideoFrameObserver* observer)
{
    logCall("registerVideoFrameObserver");
    if (!observer)
        return PLAYER_ERROR_INVALID_ARGUMENTS;
    std::lock_guard<std::mutex> lock(m_frameObserversMutex);
    if (std::find(m_frameObservers.begin(), m_frameObservers.end(), observer) == m_frameObservers.end())
        m_frameObservers.push_back(observer);
    return PLAYER_ERROR_NONE;
}

int YqKitMediaPlayer::unregisterVideoFrameObserver(IVideoFrameObserver* observer)
{
    logCall("unregisterVideoFrameObserver");
    std::lock_guard<std::mutex> lock(m_frameObserversMutex);
    auto it = std::find(m_frameObservers.begin(), m_frameObservers.end(), observer);
    if (it == m_frameObservers.end())
        return PLAYER_ERROR_INVALID_ARGUMENTS;
    m_frameObservers.erase(it);
    return PLAYER_ERROR_NONE;
}

// Ends the object on both paths, so the caller's pointer is dead once this returns. A player that
// was never initialized has no core and is deleted at once.
void YqKitMediaPlayer::release(bool)
{
    logCall("release");
    // Nothing is reported after this. The core's end joins its threads; a control thread held
    // in a call that no interrupt reaches is waited for on a thread of its own, never on the
    // caller's (the GUI thread would freeze with it).
    if (m_core && !m_core->quit(kReleaseWaitMs)) {
        std::fprintf(stderr, "media player: the player's thread is still busy; it ends in the background\n");
        // Its observers may be gone once this returns: the reports still to come reach none.
        // (A report under way may be what holds the thread: no lock is waited for here.)
        m_released = true;
        // The thread takes over ownership: the object lives on until the core's destructor has
        // finished, and callers must no longer touch it.
        std::thread([this] {
            m_core.reset();
            delete this;
        }).detach();
        return;
    }
    // Reset before the delete: m_core is declared first and would be destroyed last, after the
    // mutexes and observer lists that the core's callbacks use.
    m_core.reset();
    delete this;
}

void YqKitMediaPlayer::report(MEDIA_PLAYER_STATE state, MEDIA_PLAYER_ERROR error)
{
    // Stored before the observers run, so getState(), play() or seek() called from a callback
    // finds the new state. It is updated even after release().
    m_state = state;
    if (m_released)
        return;
    std::lock_guard<std::mutex> lock(m_playerObserversMutex);
    for (IMediaPlayerObserver* observer : m_playerObservers)
        observer->onPlayerStateChanged(state, error);
}

void YqKitMediaPlayer::coreOpening()
{
    m_duration = 0;
    report(PLAYER_STATE_OPENING, PLAYER_ERROR_NONE);
}

void YqKitMediaPlayer::coreOpened(int64_t durationMs)
{
    // Set before the report, so an observer that calls getDuration() on
    // PLAYER_STATE_OPEN_COMPLETED gets the new length, not the 0 left by coreOpening().
    m_duration = durationMs;
    report(PLAYER_STATE_OPEN_COMPLETED, PLAYER_ERROR_NONE);
}

void YqKitMediaPlayer::coreFailed(YqPlaybackCore::Failure failure)
{
    MEDIA_PLAYER_ERROR error = PLAYER_ERROR_OPEN_FAILED;
    switch (failure) {
    case YqPlaybackCore::Failure::Refused:
        error = PLAYER_ERROR_URL_REFUSED;
        break;
    case YqPlaybackCore::Failure::OpenFailed:
        error = PLAYER_ERROR_OPEN_FAILED;
        break;
    case YqPlaybackCore::Failure::ReadTimeout:
        error = PLAYER_ERROR_READ_TIMEOUT;
        break;
    case YqPlaybackCore::Failure::ReadFailed:
        error = PLAYER_ERROR_READ_FAILED;
        break;
    }
    report(PLAYER_STATE_FAILED, error);
}

void YqKitMediaPlayer::coreRunning(bool playing)
{
    report(playing ? PLAYER_STATE_PLAYING : PLAYER_STATE_PAUSED, PLAYER_ERROR_NONE);
}

void YqKitMediaPlayer::coreSeekStarted()
{
    if (m_released)
        return;
    std::lock_guard<std::mutex> lock(m_playerObserversMutex);
    for (IMediaPlayerObserver* observer : m_playerObservers)
        observer->onPlayerEvent(PLAYER_EVENT_SEEK_BEGIN);
}

// The step from completed to paused is stored without onPlayerStateChanged(), so observers must
// learn it from PLAYER_EVENT_SEEK_COMPLETE or getState(). After a failed seek the state stays
// completed.
void YqKitMediaPlayer::coreSeekFinished(bool ok)
{
    // A seek after the end leaves the item paused there.
    if (ok && m_state == PLAYER_STATE_PLAYBACK_COMPLETED)
        m_state = PLAYER_STATE_PAUSED;
    if (m_released)
        return;
    std::lock_guard<std::mutex> lock(m_playerObserversMutex);
    for (IMediaPlayerObserver* observer : m_playerObservers)
        observer->onPlayerEvent(ok ? PLAYER_EVENT_SEEK_COMPLETE : PLAYER_EVENT_SEEK_ERROR);
}

void YqKitMediaPlayer::corePosition(int64_t positionMs)
{
    if (m_released)
        return;
    std::lock_guard<std::mutex> lock(m_playerObserversMutex);
    for (IMediaPlayerObserver* observer : m_playerObservers)
        observer->onPositionChanged(positionMs);
}

void YqKitMediaPlayer::coreEnded()
{
    report(PLAYER_STATE_PLAYBACK_COMPLETED, PLAYER_ERROR_NONE);
    // report() has let go of the lock by now: the state change went out before the first
    // onCompleted(), and an observer unregistered in between misses the second call.
    if (m_released)
        return;
    std::lock_guard<std::mutex> lock(m_playerObserversMutex);
    for (IMediaPlayerObserver* observer : m_playerObservers)
        observer->onCompleted();
}

void YqKitMediaPlayer::coreStopped()
{
    m_duration = 0;
    report(PLAYER_STATE_STOPPED, PLAYER_ERROR_NONE);
}

void YqKitMediaPlayer::corePicture(const YqVideoPicture& picture)
{
    // The frame is a local and its planes point into `picture` without a copy, so observers must
    // not keep the frame pointer after onFrame(). They share the same buffers in turn: a write by
    // one would change the picture for the next.
    VideoFrame frame;
    frame.type = picture.format == 16 ? agora::media::base::VIDEO_PIXEL_I422 : agora::media::base::VIDEO_PIXEL_I420;
    frame.width = picture.width;
    frame.height = picture.height;
    frame.yStride = picture.strides[0];
    frame.uStride = picture.strides[1];
    frame.vStride = picture.strides[2];
    frame.yBuffer = const_cast<uint8_t*>(picture.planes[0]);
    frame.uBuffer = const_cast<uint8_t*>(picture.planes[1]);
    frame.vBuffer = const_cast<uint8_t*>(picture.planes[2]);
    frame.renderTimeMs = picture.ptsMs;
    if (m_released)
        return;
    std::lock_guard<std::mutex> lock(m_frameObserversMutex);
    for (IVideoFrameObserver* observer : m_frameObservers)
        observer->onFrame(&frame);
}
