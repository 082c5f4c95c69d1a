#pragma once
// The courseware audio player: a small floating bar with the media name and a close button over
// play/pause, progress, time and mute (hovering the mute button opens the volume pop-up). It
// drives one back end on its own CMediaThread: the media-player kit, or the real-time engine's
// audio mixing, which would play into the room as soon as it opens a file, so a paused open on
// it only prepares the bar and the file opens when play is pressed. Closing deletes the bar,
// which releases the back end and tells the courseware page. GUI thread only.
#include <QPointer>
#include <QString>
#include <QWidget>

#include <cstdint>

#include "CAudioVolumeTool.h"
class CBaseMediaPlayer;
class CElidedLabel;
class CMediaSlider;
class CMediaThread;
class CMuteButton;
class QLabel;
class QPushButton;

class CAudioPlayerWidget : public QWidget
{
    Q_OBJECT
public:
    explicit CAudioPlayerWidget(QWidget* parent = nullptr);
    ~CAudioPlayerWidget() override;

    void createMediaPlayerSdk();
    void createMediaPlayerRtc();
    // Puts `player` (owned from now on; tests give a fake one) on a media thread and wires it;
    // `rtc` says whether it plays into the room.
    void attachMediaPlayer(CBaseMediaPlayer* player, bool rtc);

    void setMediaId(const QString& mediaId) { m_mediaId = mediaId; }
    QString mediaId() const { return m_mediaId; }
    void openAudioFile(const QString& path, qint64 positionMs, bool paused);
    void setVideoName(const QString& name);
    bool isMediaPlayerRtc() const { return m_playerKind == 1; }

    CBaseMediaPlayer* mediaPlayer() const { return m_mediaPlayer; }
    CAudioVolumeTool* volumeTool() const { return m_volumeTool; }
    // The waiting state: an audio-mixing open that waits for the play button.
    bool isWaitingForPlay() const { return isMediaPlayerRtc() && !m_opened; }
    qint64 startPosition() const { return m_startPosition; }

signals:
    void sigOpenMediaPlayer(const QString& path, int64_t positionMs);
    void sigPlayMediaPlayer();
    void sigPauseMediaPlayer();
    void sigStopMediaPlayer();
    void sigSeekMediaPlayer(int64_t positionMs);
    void sigReleaseMediaPlayer();
    void sigGetDuration(const QString& path);

public slots:
    void onBtCloseClicked();
    void onBtPlayClicked();
    void onBtMuteClicked();
    void onBtMuteMouseEnter();
    void onBtMuteMouseLeave();
    void onChangeAudioProgess(int value);
    void onUpdateAudioProgessPress();
    void onUpdateAudioProgessRelease();
    void onAudioVolumeChange(int volume);
    void onOpenCompleted();
    void onPlayFailed();
    // The back ends report true while nothing plays: the button then offers play.
    void onUpdatePlayStatus(bool notPlaying);
    void onUpdatePlayPosition(int64_t positionMs);
    void onReplayMediaPlayer();
    void onDuration(int64_t durationMs);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildUi();
    void initSigSlots();
    void updateTimeLabel(qint64 positionMs);
    void refreshFromSlider();
    void setSliderMaximum();
    void moveSlider(qint64 positionMs);
    void onUpdateAudioProgess(bool pressed);
    void updateVolumeTool();
    void showAudioVolumeTool();
    void closeAudioVolumeTool();
    void sendCloseYqlMediaToJs(const QString& mediaId);

    CElidedLabel* m_nameLabel = nullptr;
    QPushButton* m_closeButton = nullptr;
    QPushButton* m_playButton = nullptr;
    CMediaSlider* m_slider = nullptr;
    QLabel* m_timeLabel = nullptr;
    CMuteButton* m_muteButton = nullptr;

    QString m_filePath;
    QString m_mediaId;
    qint64 m_startPosition = 0;
    qint64 m_duration = 0;
    int m_sliderValue = 0;
    bool m_openPaused = true;
    bool m_opened = false;
    int m_playerKind = 0;
    CMediaThread* m_mediaThread = nullptr;
    CBaseMediaPlayer* m_mediaPlayer = nullptr;
    QPointer<CAudioVolumeTool> m_volumeTool;
};
