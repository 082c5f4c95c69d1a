#pragma once
// The kit's player: the kit interface on the playback core, with the kit's states and events.
// States change on the core's control thread and are reported from there; commands are checked
// against the state they find and queued to the core.
#include "IAgoraMediaPlayer.h"
#include "YqPlaybackCore.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

class YqKitMediaPlayer : public agora::rtc::IMediaPlayer, public YqPlaybackCore::Listener
{
public:
    YqKitMediaPlayer();

    int initialize(const agora::rtc::MediaPlayerContext& context) override;
    int setPlayerOption(const char* key, int value) override;
    int open(const char* url, int64_t startPosMs) override;
    int play() override;
    int pause() override;
    int stop() override;
    int seek(int64_t positionMs) override;
    int mute(bool muted) override;
    int getMute(bool& muted) override;
    int adjustPlayoutVolume(int volume) override;
    int getPlayoutVolume(int& volume) override;
    int getPlayPosition(int64_t& positionMs) override;
    int getDuration(int64_t& durationMs) override;
    agora::rtc::MEDIA_PLAYER_STATE getState() override;
    int setView(agora::media::base::view_t view) override;
    int setRenderMode(agora::media::base::RENDER_MODE_TYPE mode) override;
    int registerPlayerObserver(agora::rtc::IMediaPlayerObserver* observer) override;
    int unregisterPlayerObserver(agora::rtc::IMediaPlayerObserver* observer) override;
    int registerVideoFrameObserver(agora::media::base::IVideoFrameObserver* observer) override;
    int unregisterVideoFrameObserver(agora::media::base::IVideoFrameObserver* observer) override;
    void release(bool sync) override;

private:
    ~YqKitMediaPlayer() override;

    void coreOpening() override;
    void coreOpened(int64_t durationMs) override;
    void coreFailed(YqPlaybackCore::Failure failure) override;
    void coreRunning(bool playing) override;
    void coreSeekStarted() override;
    void coreSeekFinished(bool ok) override;
    void corePosition(int64_t positionMs) override;
    void coreEnded() override;
    void coreStopped() override;
    void corePicture(const YqVideoPicture& picture) override;

    void report(agora::rtc::MEDIA_PLAYER_STATE state, agora::rtc::MEDIA_PLAYER_ERROR error);
    bool opened() const;

    std::unique_ptr<YqPlaybackCore> m_core;
    std::atomic<int> m_state{agora::rtc::PLAYER_STATE_IDLE};
    std::atomic<bool> m_initialized{false};
    std::atomic<bool> m_readTimeout{false};
    std::atomic<bool> m_muted{false};
    std::atomic<int> m_volume{100};
    std::atomic<int64_t> m_duration{0};
    std::atomic<int> m_renderMode{agora::media::base::RENDER_MODE_HIDDEN};
    std::atomic<bool> m_released{false}; // released while its core still ran: reports go nowhere

    // Held while observers are called, so that an unregister waits for a call in progress.
    std::mutex m_playerObserversMutex;
    std::vector<agora::rtc::IMediaPlayerObserver*> m_playerObservers;
    std::mutex m_frameObserversMutex;
    std::vector<agora::media::base::IVideoFrameObserver*> m_frameObservers;
};
