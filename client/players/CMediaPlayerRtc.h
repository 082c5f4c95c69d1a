#pragma once
// The back end that plays an audio file through the real-time engine's audio mixing, so that the
// file is part of the teacher's published sound. No video. The engine's mixing states arrive
// from its event thread, queued to this object's thread; a one-second poll reports positions.
// The engine answers failed queries with negative codes: those leave the cached position,
// volume and duration as they were.
#include "CBaseMediaPlayer.h"

#include <QTimer>

#include <atomic>

class CMediaPlayerRtc : public CBaseMediaPlayer
{
    Q_OBJECT
public:
    explicit CMediaPlayerRtc(QObject* parent = nullptr);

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
    bool setView(void*) override { return true; }
    bool setRenderMode(agora::media::base::RENDER_MODE_TYPE) override { return true; }
    int getDuration(const QString& path, qint64& duration) override;

    // The mixing-state codes of the engine.
    enum MixingState { MixingPlaying = 710, MixingPaused = 711, MixingRestart = 712, MixingStopped = 713, MixingFailed = 714 };

public slots:
    void onReleaseMediaPlayer() override {}
    void onOpenMediaPlayer(const QString& path, int64_t startPos) override;
    void onPlayMediaPlayer() override;
    void onStopMediaPlayer() override;
    void onPauseMediaPlayer() override;
    void onSeekMediaPlayer(int64_t pos) override;
    void onGetDuration(const QString& path) override;
    void onAudioMixingStateChanged(int state);
    void onJoinChannelToMediaPlayer();
    void onMediaPosChange();

private:
    void control(int action, const QString& path, int value);
    void sendSavedSeek();

    std::atomic<bool> m_started{false};
    std::atomic<bool> m_playing{false};
    std::atomic<bool> m_muted{false};
    std::atomic<bool> m_seekAllowed{false};
    std::atomic<int> m_volume{100};
    std::atomic<qint64> m_savedSeekPosition{-1};
    std::atomic<qint64> m_duration{0};
    std::atomic<qint64> m_lastPosition{0};
    QTimer m_positionTimer;
};
