#pragma once
// The back end on the media-player kit: audio and video files and http/https addresses. Frames
// go to the frame observer the widget registers. The kit reports from its own threads; those
// reports and the widget's commands (on the GUI thread) share the fields below, which are atomic
// or, for the seek bookkeeping, under one lock.
#include "CBaseMediaPlayer.h"
#include "IAgoraMediaPlayer.h"
#include "PlayerInterfaces.h"

#include <atomic>
#include <mutex>

class CMediaPlayerSdk : public CBaseMediaPlayer, public agora::rtc::IMediaPlayerObserver
{
    Q_OBJECT
    Q_INTERFACES(agora::rtc::IMediaPlayerObserver)
public:
    explicit CMediaPlayerSdk(QObject* parent = nullptr);
    ~CMediaPlayerSdk() override;

    bool open(const QString& path, qint64 startPos) override;
    bool play() override;
    bool pause() override;
    bool stop() override;
    bool seek(qint64 pos) override;
    bool mute(bool muted) override;
    bool getMute(bool& muted) override;
    bool adjustPlayoutVolume(int volume) override;
    bool getPlayoutVolume(int& volume) override;
    bool getPlayPosition(qint64& position) override;
    bool getDuration(qint64& duration) override;
    bool isPlay() override;
    bool isPlayCompleted() override;
    bool setView(void* view) override;
    bool setRenderMode(agora::media::base::RENDER_MODE_TYPE mode) override;
    int registerVideoFrameObserver(agora::media::base::IVideoFrameObserver* observer) override;
    int unregisterVideoFrameObserver(agora::media::base::IVideoFrameObserver* observer) override;
    int getSdkPlayerState() override;

    void onPlayerStateChanged(agora::rtc::MEDIA_PLAYER_STATE state, agora::rtc::MEDIA_PLAYER_ERROR error) override;
    void onPositionChanged(int64_t position) override;
    void onPlayerEvent(agora::rtc::MEDIA_PLAYER_EVENT event) override;
    void onMetadata(const uint8_t*, uint32_t) override {}
    void onPreloadEvent(const char*, int) override {}
    void onPlayBufferUpdated(int64_t) override {}
    void onCompleted() override {}

    // How long after the kit's open-completed the back end waits before it plays or seeks.
    static constexpr int settleMs() { return 100; }

public slots:
    void onReleaseMediaPlayer() override;
    void onOpenMediaPlayer(const QString& path, int64_t startPos) override;
    void onPlayMediaPlayer() override;
    void onStopMediaPlayer() override;
    void onPauseMediaPlayer() override;
    void onSeekMediaPlayer(int64_t pos) override;
    void onOpenCompleted();

private:
    void initMediaPlayer();
    void releaseKit();
    // The seek has ended at the kit: allow the next one and send a held one.
    void seekEnded();
    bool seekNow(qint64 pos);

    std::atomic<agora::rtc::IMediaPlayer*> m_player{nullptr};
    std::atomic<bool> m_playing{false};
    std::atomic<qint64> m_duration{0};
    std::atomic<qint64> m_lastPosition{0};
    std::atomic<bool> m_muted{false};
    std::atomic<int> m_volume{100};
    std::mutex m_seekMutex;          // m_seekAllowed and m_savedSeekPosition together
    bool m_seekAllowed = false;
    qint64 m_savedSeekPosition = -1;
    std::atomic<bool> m_opened{false};
    std::atomic<int> m_pendingPlayStatus{-1};
    // Counts the opens the kit took; a settle step acts only for the open it was started for.
    std::atomic<quint64> m_openNumber{0};
    // The open the kit's last open-completed report belongs to.
    std::atomic<quint64> m_completedOpen{0};
    std::atomic<agora::media::base::IVideoFrameObserver*> m_frameObserver{nullptr};
    // Held by every call into the kit; the release clears m_player under it, once no kit report
    // can come any more, so that no call reaches a released kit.
    std::mutex m_kitMutex;
    std::mutex m_releaseOnce;
};
