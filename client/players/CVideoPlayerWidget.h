#pragma once
// The courseware video player: a floating window with a title bar (name, maximise/restore,
// close), the picture, a control bar (play/pause, progress, time, mute, volume) and an error
// page with a replay button. It owns one back end on its own CMediaThread, sends it the six
// commands through signals connected directly, and follows its state through its queued
// signals. A teacher's classroom player also carries a CSyncVideoPlayerControl that tells the
// room. Closing deletes the window, which releases the back end and tells the courseware page.
// GUI thread only.
#include "AgoraMediaBase.h"

#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>

#include <cstdint>

class CBaseMediaPlayer;
class CElidedLabel;
class CMediaSlider;
class CMediaThread;
class CSyncVideoPlayerControl;
class CVolumeSlider;
class QHBoxLayout;
class QLabel;
class CRequestGuard;
class QPushButton;
class QStackedWidget;

class CVideoPlayerWidget : public QWidget
{
    Q_OBJECT
public:
    explicit CVideoPlayerWidget(QWidget* parent = nullptr);
    ~CVideoPlayerWidget() override;

    // A CMediaPlayerSdk on a media thread of its own.
    void createMediaPlayerSdk();
    // Puts `player` (owned from now on; tests give a fake one) on a media thread and wires it.
    void attachMediaPlayer(CBaseMediaPlayer* player);

    void openVideoFile(const QString& path, qint64 startPos, bool pause);
    void setVideoName(const QString& name);
    void setMediaId(const QString& mediaId) { m_mediaId = mediaId; }
    QString mediaId() const { return m_mediaId; }
    void setMaxRect(const QRect& rect) { m_maxRect = rect; }
    QRect maxRect() const { return m_maxRect; }
    void updateNormalPos(const QPoint& pos);
    void updateNormalSize(const QSize& size);
    QPoint normalPos() const { return m_normalPos; }
    QSize normalSize() const { return m_normalSize; }
    bool isMax() const { return m_isMax; }
    void moveAdjustMediaPosition(const QPoint& pos, bool max);
    // Geometry in percent of the maximise rectangle, as the room sends it.
    void adjustMediaPosition(double left, double top, double width, double height, bool fullScreen);
    void hideAllControl();
    void setVisableReplayerView(bool visible) { m_replayPageEnabled = visible; }
    void enableRoundRect(bool enable);
    void setSyncVideoPlayerControl(CSyncVideoPlayerControl* control);
    CSyncVideoPlayerControl* syncVideoPlayerControl() const { return m_syncControl; }
    void setMute(bool muted);

    bool getPlayPosition(qint64& position);
    bool getPlayDuration(qint64& duration);
    bool isPlay();
    int getSdkPlayerState();
    qint64 videoSliderPos() const;

    void syncOpenMedia(bool pause);
    void syncOpenMedia(qint64 pos, bool pause);
    void syncRefreshMediaProgress(int pos, bool broadcast, bool forceExec);
    void syncMoveAdjustMediaPosition();
    void syncCloseMedia();

    CBaseMediaPlayer* mediaPlayer() const { return m_mediaPlayer; }
    QWidget* videoView() const { return m_view; }
    bool isLoadingShown() const;
    // 0 the player, 1 the error page.
    int currentPage() const;

public slots:
    virtual void openVideoFileNoSync(const QString& path, qint64 startPos, bool pause);
    virtual void closeMedia();

signals:
    void sigReleaseMediaPlayer();
    void sigOpenMediaPlayer(const QString& path, int64_t startPos);
    void sigPlayMediaPlayer();
    void sigStopMediaPlayer();
    void sigPauseMediaPlayer();
    void sigSeekMediaPlayer(int64_t pos);

public slots:
    virtual void onBtCloseClicked();
    void onBtMaxClicked();
    void onBtPlayClicked();
    void onBtMuteClicked();
    void onUpdateAudioProgessPress();
    void onUpdateAudioProgessRelease();
    void onUpdateVideoProgess(bool isPressed);
    void onChangeVideoProgess(int value);
    void onChangeVolume(int volume);
    void onBtReplayVideo();
    void onOpenCompleted();
    void onPlayFailed();
    virtual void onPlayCompleted();
    virtual void onUpdatePlayStatus(bool bPlay = true);
    void onUpdatePlayPosition(int64_t position);
    void onHasUpdateFrameImage();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The movable-window template ends its drags through this.
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildUi();
    void updateTimeLabel(qint64 pos);
    void updateVolumeTool();
    void updateMaxRestoreStatus();
    void updateMask();
    void sendCloseYqlMediaToJs(const QString& mediaId);
    agora::media::base::IVideoFrameObserver* viewObserver() const;
    void setViewLoading(bool loading);
    // Geometry percentages of the normal geometry in the maximise rectangle (false: no rectangle).
    bool geometryPercent(double& left, double& top, double& width, double& height) const;

    QWidget* m_view = nullptr;
    QHBoxLayout* m_titleLayout = nullptr;
    QHBoxLayout* m_controlLayout = nullptr;
    QStackedWidget* m_pages = nullptr;
    CElidedLabel* m_nameLabel = nullptr;
    QPushButton* m_maxButton = nullptr;
    QPushButton* m_closeButton = nullptr;
    QPushButton* m_playButton = nullptr;
    CRequestGuard* m_playGuard = nullptr;
    CMediaSlider* m_slider = nullptr;
    QLabel* m_timeLabel = nullptr;
    QPushButton* m_muteButton = nullptr;
    CVolumeSlider* m_volumeSlider = nullptr;
    QPushButton* m_replayButton = nullptr;
    bool m_isMax = false;
    QPoint m_normalPos;
    bool m_moved = false;
    QSize m_normalSize{640, 448};
    QRect m_maxRect;
    QString m_filePath;
    QString m_mediaId;
    CSyncVideoPlayerControl* m_syncControl = nullptr;
    CMediaThread* m_mediaThread = nullptr;
    CBaseMediaPlayer* m_mediaPlayer = nullptr;
    int m_sliderValue = 0;
    bool m_roundRect = true;
    QWidget* m_loadingPage = nullptr;
    bool m_replayPageEnabled = true;
};
