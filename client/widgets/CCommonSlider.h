#pragma once
// Thin blue horizontal slider; a left click beside the handle jumps to the clicked place.
#include <QSlider>

class CCommonSlider : public QSlider
{
    Q_OBJECT
public:
    explicit CCommonSlider(QWidget* parent = nullptr);

    QRect sliderRect() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
