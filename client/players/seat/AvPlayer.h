#pragma once
// The AI lessons' QtAV player window: a frameless child widget that plays one URL through the
// QtAV player face, shows it in a widget renderer and reports progress by signals and by three
// members its owner reads (position, duration, play state). The player is made on the first pass
// of the event loop; a play asked for before waits for it, and only the last such URL plays.
//
// Play states: 0 made, 1 a play was handed to the player, 2 started, 3 stopped (unloading), 4
// unloading done. mPlayState is atomic: the owner's back end reads it on any thread.
#include "QtAV_Global.h"

#include <QString>
#include <QWidget>

#include <atomic>

class QVBoxLayout;

namespace QtAV {
class AVPlayer;
class VideoRenderer;
} // namespace QtAV

class AvPlayer : public QWidget
{
    Q_OBJECT
public:
    AvPlayer(QWidget* parent, int mode);

    void play(const QString& name);
    bool isPlaying() const;
    void stopUnload();
    void OnPlay();
    void OnTimerRefresh();
    void seekValue(qint64 mtime);
    void setMute(bool value);

    // For tests and the owner's checks.
    QtAV::AVPlayer* player() const { return mpPlayer; }
    QtAV::VideoRenderer* renderer() const { return mpRenderer; }
    bool isReady() const { return mReady; }
    QString file() const { return mFile; }
    int lastSeekValue() const { return mLastSeekValue; }

    int mMode = 0;
    std::atomic<int> mDuration{0};
    std::atomic<qint64> mPosition{0};
    std::atomic<int> mPlayState{0};

signals:
    void ready();
    void sigAvPlayerShowFirstFrame();
    void sigAvPlayerError(QString error);
    void sigAvPlayerStarted();
    void sigAvPlayerStopEnterUnload();
    void sigAvPlayerStopExitUnload();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private slots:
    void setupUi();
    void initPlayer();
    void processPendingActions();
    bool setRenderer(QtAV::VideoRenderer* renderer);
    void onStartPlay();
    void onStopPlay();
    void onSeekFinished(qint64 pos);
    void onPositionChange(qint64 pos);
    void onMediaStatusChanged();
    void handleError(const QtAV::AVError& e);
    void setFrameRate();
    void onBufferValueChanged();

private:
    bool mReady = false;
    bool mPlayPending = false;
    int mLastSeekValue = 0;
    QVBoxLayout* mRendererLayout = nullptr;
    QtAV::AVPlayer* mpPlayer = nullptr;
    QtAV::VideoRenderer* mpRenderer = nullptr;
    QString mFile;
};
