#pragma once
// A speaker icon, a 0 to 100 slider and the number beside it.
#include <QWidget>

class CCommonSlider;
class QLabel;

class CSpeakerSlider : public QWidget
{
    Q_OBJECT
public:
    explicit CSpeakerSlider(QWidget* parent = nullptr);

    void updateVolume(int volume);
    void hideIcon();
    void setSliderMinWidth(int width);
    CCommonSlider* slider() const { return m_slider; }
    QString volumeText() const;

signals:
    void volumeChanged(int volume);

private:
    QLabel* m_iconLabel = nullptr;
    CCommonSlider* m_slider = nullptr;
    QLabel* m_volumeLabel = nullptr;
};
