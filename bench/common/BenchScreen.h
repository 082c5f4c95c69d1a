#pragma once
// What the capture benchmarks share: a window whose whole picture changes every frame, an event
// loop that runs for a while, and the CPU time of a process with its living children.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFont>
#include <QLabel>
#include <QLinearGradient>
#include <QPalette>
#include <QTimer>

#include "rtmppeer/YqTestRtmpPeer.h"

#include <memory>

#include <unistd.h>

namespace benchscreen {

// Seconds each measurement lasts: YQ_BENCH_SECONDS, else 30.
inline int seconds()
{
    const int value = qEnvironmentVariableIntValue("YQ_BENCH_SECONDS");
    return value > 0 ? value : 30;
}

inline void spin(int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// CPU seconds used by a process and its living children.
inline double treeCpuSeconds(qint64 pid)
{
    const double tick = double(sysconf(_SC_CLK_TCK));
    double total = 0;
    for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool numeric = false;
        const qint64 candidate = entry.toLongLong(&numeric);
        if (!numeric)
            continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(entry));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray text = stat.readAll();
        const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
        if (fields.size() < 13)
            continue;
        const qint64 parent = fields.at(1).toLongLong();
        if (candidate != pid && parent != pid)
            continue;
        total += (fields.at(11).toDouble() + fields.at(12).toDouble()) / tick;
    }
    return total;
}

// A window at the screen's top left whose whole picture changes `fps` times a second.
class MovingWindow : public QLabel
{
public:
    MovingWindow(int width, int height, int fps)
    {
        setWindowTitle(QStringLiteral("Halbrook Yavel"));
        setAlignment(Qt::AlignCenter);
        setAutoFillBackground(true);
        QFont big = font();
        big.setPointSize(48);
        setFont(big);
        resize(width, height);
        move(0, 0);
        connect(&m_timer, &QTimer::timeout, this, [this, width, height] {
            ++m_tick;
            QLinearGradient gradient(0, 0, width, height);
            gradient.setColorAt(0, QColor::fromHsv((m_tick * 5) % 360, 200, 230));
            gradient.setColorAt(1, QColor::fromHsv((m_tick * 5 + 180) % 360, 200, 120));
            QPalette p = palette();
            p.setBrush(QPalette::Window, gradient);
            setPalette(p);
            setText(QStringLiteral("GUI label %1").arg(m_tick));
        });
        m_timer.start(1000 / fps);
    }

private:
    QTimer m_timer;
    int m_tick = 0;
};

// What a capture benchmark captures and where it streams to: a moving window on the X display and
// a local RTMP server, both made once for the run.
struct CaptureStage {
    std::unique_ptr<MovingWindow> window;
    YqTestRtmpPeer peer;

    // False with `error` when there is no display or the server can't start.
    bool setUp(int width, int height, int fps, QString* error)
    {
        if (qEnvironmentVariableIsEmpty("DISPLAY")) {
            *error = QStringLiteral("no X display: run under xvfb-run -s \"-screen 0 1920x1080x24\"");
            return false;
        }
        if (!peer.isRunning() && !peer.start()) {
            *error = peer.errorText();
            return false;
        }
        if (!window || window->size() != QSize(width, height)) {
            window.reset();
            window = std::make_unique<MovingWindow>(width, height, fps);
            window->show();
            spin(500);
        }
        return true;
    }
};

} // namespace benchscreen
