#pragma once
// The playback back end behind a courseware player widget. A widget owns one, moves it to its
// own CMediaThread, drives it through the command slots (connected directly, so they run on the
// widget's thread) and the query operations, and learns of its state through the signals
// (connected queued). Positions and durations are milliseconds.
#include "AgoraMediaBase.h"

#include <QObject>
#include <QString>

#include <cstdint>

class CBaseMediaPlayer : public QObject
{
    Q_OBJECT
public:
    explicit CBaseMediaPlayer(QObject* parent = nullptr)
        : QObject(parent)
    {
    }

signals:
    void sigOpenCompleted();
    void sigPlayFailed();
    // True while not playing, false when playing starts.
    void sigUpdatePlayStatus(bool bPlay);
    void sigUpdatePlayPosition(int64_t position);
    void sigReplayMediaPlayer();
    void sigDuration(int64_t duration);
    void sigPlayCompleted();

public slots:
    virtual bool open(const QString& path, qint64 startPos) = 0;
    virtual bool play() = 0;
    virtual bool pause() = 0;
    virtual bool stop() = 0;
    virtual bool seek(qint64 pos) = 0;
    virtual bool mute(bool muted) = 0;
    virtual bool getMute(bool& muted) = 0;
    virtual bool adjustPlayoutVolume(int volume) = 0;
    virtual bool getPlayoutVolume(int& volume) = 0;
    virtual bool getPlayPosition(qint64& position) = 0;
    virtual bool getDuration(qint64& duration) = 0;
    virtual bool isPlay() = 0;
    virtual bool isPlayCompleted() = 0;
    virtual bool setView(void* view) = 0;
    virtual bool setRenderMode(agora::media::base::RENDER_MODE_TYPE mode) = 0;
    virtual int registerVideoFrameObserver(agora::media::base::IVideoFrameObserver*) { return 0; }
    virtual int unregisterVideoFrameObserver(agora::media::base::IVideoFrameObserver*) { return 0; }
    virtual int getDuration(const QString&, qint64&) { return 0; }
    virtual int getSdkPlayerState() { return 0; }

    virtual void onReleaseMediaPlayer() = 0;
    virtual void onOpenMediaPlayer(const QString& path, int64_t startPos) = 0;
    virtual void onPlayMediaPlayer() = 0;
    virtual void onStopMediaPlayer() = 0;
    virtual void onPauseMediaPlayer() = 0;
    virtual void onSeekMediaPlayer(int64_t pos) = 0;
    virtual void onGetDuration(const QString&) {}
};
