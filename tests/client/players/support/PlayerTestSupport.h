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
