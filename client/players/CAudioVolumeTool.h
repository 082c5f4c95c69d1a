#pragma once
// The volume pop-up of the audio player: one vertical slider 0..100 in a small frameless tool
// window that closes itself when it loses focus or the mouse leaves it. GUI thread only.
#include <QWidget>

class CVolumeSlider;

class CAudioVolumeTool : public QWidget
{
    Q_OBJECT
public:
    explicit CAudioVolumeTool(QWidget* parent = nullptr);

    CVolumeSlider* slider() const { return m_slider; }
    // Shows `volume` without reporting it back.
    void setVolume(int volume);

signals:
    void sigAudioVolumeChange(int volume);

protected:
    void paintEvent(QPaintEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool event(QEvent* event) override;

private:
    CVolumeSlider* m_slider = nullptr;
};
