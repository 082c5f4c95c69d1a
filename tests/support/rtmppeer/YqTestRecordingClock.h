#pragma once
// A clock drawn into a recorded window: a square whose colour tells, in each recorded frame, when
// it was captured; read back from the file with ffmpeg.
#include "rtmppeer/YqTestMediaProbe.h"

#include <QColor>
#include <QElapsedTimer>
#include <QPalette>
#include <QPointer>
#include <QSize>
#include <QTimer>
#include <QWidget>

#include <cmath>

// A square at the window's (200, 200) to (296, 296) whose colour tells the tenths of a second
// since the clock started, four bits a channel (blue one up, so that a black frame reads as no
// time).
class YqTestRecordingClock
{
public:
    YqTestRecordingClock()
    {
        QObject::connect(&m_ticks, &QTimer::timeout, [this] {
            if (!m_square)
                return;
            QPalette palette = m_square->palette();
            palette.setColor(QPalette::Window, colour(m_time.elapsed() / 100));
            m_square->setPalette(palette);
        });
    }

    // Shows the clock in `window` and starts it.
    void start(QWidget* window)
    {
        m_square = new QWidget(window);
        m_square->setAutoFillBackground(true);
        m_square->setGeometry(200, 200, 96, 96);
        m_square->show();
        m_square->raise();
        m_time.start();
        m_ticks.start(20);
    }
    void stop() { m_ticks.stop(); }

    // Seconds since the start.
    double now() const { return m_time.elapsed() / 1000.0; }

    // The clock in the frame of `file` at `seconds` (negative: from its end), in a picture of
    // size `picture` of a window of size `window`; negative when it can't be read.
    double readIn(const QString& file, double seconds, const QSize& window, const QSize& picture) const
    {
        const bool fromEnd = seconds < 0;
        if (fromEnd)
            seconds += yqProbeMedia(file).durationSeconds;
        const int x = int(248.0 * picture.width() / window.width());
        const int y = int(248.0 * picture.height() / window.height());
        // A file whose writes failed may end in a fragment cut short: its last whole frame then
        // comes a little earlier; a file's first frames may come before the window's picture.
        for (int step = 0; step < 10; ++step) {
            const double at = qMax(0.0, fromEnd ? seconds - 0.2 * step : seconds + 0.2 * step);
            const double shown = secondsOf(yqFramePixel(file, at, x, y));
            if (shown >= 0)
                return shown;
        }
        return -1;
    }

private:
    static QColor colour(qint64 tenths)
    {
        const auto level = [](qint64 nibble) { return int(nibble % 16) * 16 + 8; };
        return QColor(level(tenths), level(tenths / 16), level(tenths / 256 + 1));
    }
    static double secondsOf(const QColor& colour)
    {
        if (!colour.isValid())
            return -1;
        const auto nibble = [](int level) { return qBound(0, int(std::lround((level - 8) / 16.0)), 15); };
        if (nibble(colour.blue()) == 0)
            return -1;
        return (nibble(colour.red()) + 16 * nibble(colour.green()) + 256 * (nibble(colour.blue()) - 1)) / 10.0;
    }

    QPointer<QWidget> m_square;
    QElapsedTimer m_time;
    QTimer m_ticks;
};
