#pragma once
// Shared set-up of the players' tests: a recorder of a back end's signals that is safe on any
// thread (with the time of each), a back end on its own media thread as the widgets place it,
// and ffmpeg-made clips served by the local HTTP fixture with byte ranges.
#include "CBaseMediaPlayer.h"
#include "CMediaThread.h"
#include "httpserver/YqTestHttpServer.h"
#include "mediafiles/YqTestMediaFiles.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMutex>
#include <QPointer>
#include <QThread>
#include <QVector>

#include <cstring>

#include <functional>

namespace PlayerTest {

struct Signal {
    QString name;
    qint64 value = 0;
    qint64 atMs = 0;
};

// Every signal of a back end, connected directly, with its value (position, duration, play
// status as 0/1) and the time since the recorder was made.
class SignalLog : public QObject
{
public:
    explicit SignalLog(CBaseMediaPlayer* player)
    {
        m_clock.start();
        auto add = [this](const char* name, qint64 value) {
            QMutexLocker lock(&m_mutex);
            m_signals.append({QString::fromLatin1(name), value, m_clock.elapsed()});
        };
        connect(player, &CBaseMediaPlayer::sigOpenCompleted, this, [add] { add("open", 0); }, Qt::DirectConnection);
        connect(player, &CBaseMediaPlayer::sigPlayFailed, this, [add] { add("failed", 0); }, Qt::DirectConnection);
        connect(player, &CBaseMediaPlayer::sigUpdatePlayStatus, this, [add](bool b) { add("status", b ? 1 : 0); },
                Qt::DirectConnection);
        connect(player, &CBaseMediaPlayer::sigUpdatePlayPosition, this, [add](int64_t p) { add("position", p); },
                Qt::DirectConnection);
        connect(player, &CBaseMediaPlayer::sigReplayMediaPlayer, this, [add] { add("replay", 0); },
                Qt::DirectConnection);
        connect(player, &CBaseMediaPlayer::sigDuration, this, [add](int64_t d) { add("duration", d); },
                Qt::DirectConnection);
        connect(player, &CBaseMediaPlayer::sigPlayCompleted, this, [add] { add("completed", 0); },
                Qt::DirectConnection);
    }

    QVector<Signal> all() const
    {
        QMutexLocker lock(&m_mutex);
        return m_signals;
    }
    QVector<Signal> named(const QString& name) const
    {
        QVector<Signal> out;
        for (const Signal& s : all())
            if (s.name == name)
                out.append(s);
        return out;
    }
    int count(const QString& name) const { return named(name).size(); }
    // "open status:1 position:1500 ..." for failure messages.
    QString text() const
    {
        QStringList parts;
        for (const Signal& s : all())
            parts << (s.name == QLatin1String("open") || s.name == QLatin1String("completed")
                              || s.name == QLatin1String("failed") || s.name == QLatin1String("replay")
                          ? s.name
                          : QStringLiteral("%1:%2").arg(s.name).arg(s.value));
        return parts.join(QLatin1Char(' '));
    }
    void clear()
    {
        QMutexLocker lock(&m_mutex);
        m_signals.clear();
    }
    qint64 now() const { return m_clock.elapsed(); }

private:
    mutable QMutex m_mutex;
    QVector<Signal> m_signals;
    QElapsedTimer m_clock;
};

// Runs the loop until `done()` holds; false when it did not within `timeoutMs`.
inline bool waitUntil(const std::function<bool()>& done, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QThread::msleep(2);
    }
    return true;
}

// A back end on a media thread of its own, as the player widgets place it; deleted on that
// thread at the end, after which the thread ends itself.
template <typename Backend>
struct ThreadedBackend {
    ThreadedBackend()
    {
        backend = new Backend;
        thread = new CMediaThread;
        backend->moveToThread(thread);
        QObject::connect(backend, SIGNAL(destroyed()), thread, SLOT(onThreadQuit()), Qt::QueuedConnection);
        thread->start();
        log = new SignalLog(backend);
    }
    ~ThreadedBackend()
    {
        delete log;
        QPointer<CMediaThread> guard(thread);
        QMetaObject::invokeMethod(backend, "deleteLater");
        waitUntil([&guard] { return guard.isNull(); }, 10000);
    }
    Backend* backend = nullptr;
    CMediaThread* thread = nullptr;
    SignalLog* log = nullptr;
};

} // namespace PlayerTest

#include "AgoraMediaBase.h"

#include <QColor>

namespace PlayerTest {

// A planar frame owned by the test: planes with `padding` extra bytes per row (filled with a
// pattern no picture has), built from tightly packed planes.
struct OwnedFrame {
    agora::media::base::VideoFrame frame;
    QByteArray planes[3];

    OwnedFrame(int format, int width, int height, const QByteArray& packed, int padding = 0)
    {
        const int chromaWidth = (width + 1) / 2;
        const int chromaHeight = format == 16 ? height : (height + 1) / 2;
        const int widths[3] = {width, chromaWidth, chromaWidth};
        const int rows[3] = {height, chromaHeight, chromaHeight};
        qsizetype at = 0;
        uint8_t* pointers[3] = {};
        for (int i = 0; i < 3; ++i) {
            const int stride = widths[i] + padding;
            planes[i] = QByteArray(stride * rows[i], char(0xA5));
            for (int r = 0; r < rows[i]; ++r) {
                std::memcpy(planes[i].data() + r * stride, packed.constData() + at, size_t(widths[i]));
                at += widths[i];
            }
            pointers[i] = reinterpret_cast<uint8_t*>(planes[i].data());
        }
        frame.type = static_cast<agora::media::base::VIDEO_PIXEL_FORMAT>(format);
        frame.width = width;
        frame.height = height;
        frame.yStride = width + padding;
        frame.uStride = frame.vStride = chromaWidth + padding;
        frame.yBuffer = pointers[0];
        frame.uBuffer = pointers[1];
        frame.vBuffer = pointers[2];
    }
};

// Tightly packed planes of one colour in the top half and another in the bottom half (Y, U, V
// each), for telling 4:2:2 chroma rows from 4:2:0 ones.
inline QByteArray halvesFrame(int format, int width, int height, const int top[3], const int bottom[3])
{
    const int chromaWidth = (width + 1) / 2;
    const int chromaHeight = format == 16 ? height : (height + 1) / 2;
    QByteArray packed;
    const int rows[3] = {height, chromaHeight, chromaHeight};
    const int widths[3] = {width, chromaWidth, chromaWidth};
    for (int i = 0; i < 3; ++i)
        for (int r = 0; r < rows[i]; ++r)
            packed.append(QByteArray(widths[i], char(r < rows[i] / 2 ? top[i] : bottom[i])));
    return packed;
}

// The colour the players' YUV shader gives for one sample (no range expansion).
inline QColor shaderColour(int y, int u, int v)
{
    const double Y = y / 255.0;
    const double U = u / 255.0 - 0.5;
    const double V = v / 255.0 - 0.5;
    auto channel = [](double c) { return qBound(0, int(c * 255.0 + 0.5), 255); };
    return QColor(channel(Y + 1.13983 * V), channel(Y - 0.39465 * U - 0.58060 * V), channel(Y + 2.03211 * U));
}

inline bool near(const QColor& a, const QColor& b, int tolerance)
{
    return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance
           && qAbs(a.blue() - b.blue()) <= tolerance;
}

inline QString colourText(const QColor& c)
{
    return QStringLiteral("(%1,%2,%3)").arg(c.red()).arg(c.green()).arg(c.blue());
}

} // namespace PlayerTest
