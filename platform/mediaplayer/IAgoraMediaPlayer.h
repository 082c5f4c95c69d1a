#pragma once
// The media-player kit: one player per media item, driven from any thread, reporting through
// observers from threads of its own. Every call answers 0 on success and a negative code
// (MEDIA_PLAYER_ERROR) otherwise. Made by createAgoraMediaPlayer(); ended by release().
#include "AgoraMediaBase.h"

#include <cstdint>

namespace agora {
namespace rtc {

enum MEDIA_PLAYER_STATE {
    PLAYER_STATE_IDLE = 0,
    PLAYER_STATE_OPENING = 1,
    PLAYER_STATE_OPEN_COMPLETED = 2,
    PLAYER_STATE_PLAYING = 3,
    PLAYER_STATE_PAUSED = 4,
    PLAYER_STATE_PLAYBACK_COMPLETED = 5,
    PLAYER_STATE_STOPPED = 6,
    PLAYER_STATE_FAILED = 100,
};

enum MEDIA_PLAYER_ERROR {
    PLAYER_ERROR_NONE = 0,
    PLAYER_ERROR_INVALID_ARGUMENTS = -1,
    PLAYER_ERROR_INTERNAL = -2,
    PLAYER_ERROR_INVALID_STATE = -3,
    PLAYER_ERROR_NOT_SUPPORTED = -4,
    PLAYER_ERROR_URL_REFUSED = -5,     // a scheme or a playlist entry outside the address rule
    PLAYER_ERROR_OPEN_FAILED = -6,     // unreachable, not media, or no stream that can be decoded
    PLAYER_ERROR_READ_TIMEOUT = -7,    // the source stopped delivering
    PLAYER_ERROR_READ_FAILED = -8,
    PLAYER_ERROR_NOT_INITIALIZED = -9,
};

enum MEDIA_PLAYER_EVENT {
    PLAYER_EVENT_SEEK_BEGIN = 0,
    PLAYER_EVENT_SEEK_COMPLETE = 1,
    PLAYER_EVENT_SEEK_ERROR = 2,
};

class IMediaPlayerObserver
{
public:
    virtual ~IMediaPlayerObserver() = default;
    virtual void onPlayerStateChanged(MEDIA_PLAYER_STATE state, MEDIA_PLAYER_ERROR error) = 0;
    // While playing, about twice a second, and once with the duration at the end.
    virtual void onPositionChanged(int64_t positionMs) = 0;
    virtual void onPlayerEvent(MEDIA_PLAYER_EVENT event) = 0;
    virtual void onMetadata(const uint8_t* data, uint32_t length) = 0;
    virtual void onPreloadEvent(const char* source, int event) = 0;
    virtual void onPlayBufferUpdated(int64_t bufferedMs) = 0;
    virtual void onCompleted() = 0;
};

// Passed to initialize(); no member is needed yet.
struct MediaPlayerContext {
    void* reserved = nullptr;
};

class IMediaPlayer
{
public:
    virtual int initialize(const MediaPlayerContext& context) = 0;
    // Options: "enable_av_read_timeout" (1: a source that delivers nothing for 5 s fails).
    virtual int setPlayerOption(const char* key, int value) = 0;

    // Opens asynchronously: states 1, then 2 or 100. startPosMs > 0 opens there. An item still
    // open is stopped first.
    virtual int open(const char* url, int64_t startPosMs) = 0;
    virtual int play() = 0;
    virtual int pause() = 0;
    virtual int stop() = 0;
    // Ends with PLAYER_EVENT_SEEK_COMPLETE or PLAYER_EVENT_SEEK_ERROR.
    virtual int seek(int64_t positionMs) = 0;

    virtual int mute(bool muted) = 0;
    virtual int getMute(bool& muted) = 0;
    virtual int adjustPlayoutVolume(int volume) = 0; // 0 to 100
    virtual int getPlayoutVolume(int& volume) = 0;
    virtual int getPlayPosition(int64_t& positionMs) = 0;
    virtual int getDuration(int64_t& durationMs) = 0;
    virtual MEDIA_PLAYER_STATE getState() = 0;

    // This kit draws only through frame observers: a native view is refused.
    virtual int setView(media::base::view_t view) = 0;
    virtual int setRenderMode(media::base::RENDER_MODE_TYPE mode) = 0;

    virtual int registerPlayerObserver(IMediaPlayerObserver* observer) = 0;
    virtual int unregisterPlayerObserver(IMediaPlayerObserver* observer) = 0;
    // After an unregister call returns, the observer is not called again.
    virtual int registerVideoFrameObserver(media::base::IVideoFrameObserver* observer) = 0;
    virtual int unregisterVideoFrameObserver(media::base::IVideoFrameObserver* observer) = 0;

    // Stops, ends the kit's threads and frees the player; sync waits for them (the kit always
    // does). No observer is called after it returns.
    virtual void release(bool sync = true) = 0;

protected:
    virtual ~IMediaPlayer() = default;
};

} // namespace rtc
} // namespace agora

// Null when the kit cannot make a player.
extern "C" agora::rtc::IMediaPlayer* createAgoraMediaPlayer();
