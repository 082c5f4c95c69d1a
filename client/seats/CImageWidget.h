#pragma once
// One video frame, scaled once to the widget's width (aspect kept) when it arrives and painted
// with rounded corners; a frame shorter than the widget repeats from its top. Its test timer
// alternates two pictures; the widget never starts it itself. GUI thread only.
#include <QImage>
#include <QTimer>
#include <QWidget>

class CImageWidget : public QWidget
{
    Q_OBJECT
public:
    explicit CImageWidget(QWidget* parent);

    // Null or empty frames are ignored and the last picture stays.
    void setImage(const QImage& frame);
    // Resizes, then scales the kept frame to the new width.
    void changeSize(int width, int height);

    const QImage& keptFrame() const { return m_frame; }
    QTimer& testTimer() { return m_testTimer; }

public slots:
    void onTestTimerTimeout();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_frame;
    QTimer m_testTimer;
    bool m_testToggle = false;
};
