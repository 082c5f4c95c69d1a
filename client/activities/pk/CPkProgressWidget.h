#pragma once
// The running PK's bar: the left (blue) and right (red) shares split at a lightning mark, and
// below its middle a clock counting from the PK's start. GUI thread only.
#include "PkResultInfo.h"

#include <QLabel>
#include <QPixmap>
#include <QTimer>
#include <QWidget>

class CPkProgressLabel : public QLabel
{
    Q_OBJECT
public:
    CPkProgressLabel(int width, int height, QWidget* parent);

    // The left share; the split keeps 5 px of each colour.
    void updateProgress(double ratio);
    int getBgTopHeight() const { return m_bgTopHeight; }
    int split() const { return m_split; }
    int barWidth() const { return m_barWidth; }
    int barHeight() const { return m_barHeight; }
    double ratio() const { return m_ratio; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap m_blue;
    QPixmap m_red;
    QPixmap m_lightning;
    int m_bgTopHeight = 0;
    int m_alpha = 80;
    int m_margin = 10;
    int m_barWidth = 0;
    int m_barHeight = 0;
    double m_ratio = 0.5;
    int m_split = 0;
};

class CPkProgressWidget : public QWidget
{
    Q_OBJECT
public:
    CPkProgressWidget(int width, int height, QWidget* parent);

    void updateProgress(const PkResultInfo& info);
    void updateProgress(double ratio);
    // Both in ms of the room server's clock; shows the elapsed time at once and ticks each second.
    void updateTimer(quint64 start, quint64 now);

    CPkProgressLabel* progressLabel() const { return m_progress; }
    QLabel* clockLabel() const { return m_clock; }
    bool isClockRunning() const { return m_timer.isActive(); }

public slots:
    void onTimerTimeout();

private:
    int m_hours = 0;
    int m_minutes = 0;
    int m_seconds = 0;
    CPkProgressLabel* m_progress = nullptr;
    QLabel* m_clock = nullptr;
    QTimer m_timer;
};
