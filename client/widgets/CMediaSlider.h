#pragma once
// Progress slider of the courseware players: the value is a position in milliseconds.
#include "CTipSlider.h"

class CMediaSlider : public CTipSlider
{
    Q_OBJECT
public:
    explicit CMediaSlider(QWidget* parent = nullptr);

    // Factor between a media duration and the slider's maximum.
    int sliderRangExpandValue() const { return 1; }

signals:
    void sigMousePressed();
    void sigMouseReleased();

protected:
    QString tipText() const override;
    void notifyPressed() override { emit sigMousePressed(); }
    void notifyReleased() override { emit sigMouseReleased(); }
};

// Volume slider of the players: the tip shows the number.
class CVolumeSlider : public CTipSlider
{
    Q_OBJECT
public:
    explicit CVolumeSlider(QWidget* parent = nullptr);

protected:
    QString tipText() const override;
};
