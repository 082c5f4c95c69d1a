/*
 * Ties a back end to its media thread and its widget by string-named connections. Commands run at
 * once in the emitting thread; reports wait for the widget's event loop.
 */
#include "PlayerBackendWiring.h"

#include "CBaseMediaPlayer.h"
#include "CMediaThread.h"

#include <cstdint>

namespace playerwiring {

void placeOnMediaThread(QObject* widget, CBaseMediaPlayer* p, CMediaThread*& thread)
{
    // `thread` is a reference, so the caller gets a thread made here back and can pass it in
    // again.
    if (!thread)
        thread = new CMediaThread;
    p->moveToThread(thread);
    QObject::connect(p, SIGNAL(destroyed()), thread, SLOT(onThreadQuit()), Qt::QueuedConnection);
    thread->start(QThread::InheritPriority);

    // A queued int64_t argument is copied through the meta-type system, so the type must be
    // registered under this name before the position report is connected.
    qRegisterMetaType<int64_t>("int64_t");
    QObject::connect(p, SIGNAL(sigOpenCompleted()), widget, SLOT(onOpenCompleted()), Qt::QueuedConnection);
    QObject::connect(p, SIGNAL(sigPlayFailed()), widget, SLOT(onPlayFailed()), Qt::QueuedConnection);
    QObject::connect(p, SIGNAL(sigUpdatePlayStatus(bool)), widget, SLOT(onUpdatePlayStatus(bool)), Qt::QueuedConnection);
    QObject::connect(p, SIGNAL(sigUpdatePlayPosition(int64_t)), widget, SLOT(onUpdatePlayPosition(int64_t)),
                     Qt::QueuedConnection);
    // Direct although `p` lives on another thread: the slot runs in the emitter's thread and has
    // finished when the emit returns.
    QObject::connect(widget, SIGNAL(sigReleaseMediaPlayer()), p, SLOT(onReleaseMediaPlayer()), Qt::DirectConnection);
    QObject::connect(widget, SIGNAL(sigOpenMediaPlayer(QString, int64_t)), p, SLOT(onOpenMediaPlayer(QString, int64_t)),
                     Qt::DirectConnection);
    QObject::connect(widget, SIGNAL(sigPlayMediaPlayer()), p, SLOT(onPlayMediaPlayer()), Qt::DirectConnection);
    QObject::connect(widget, SIGNAL(sigStopMediaPlayer()), p, SLOT(onStopMediaPlayer()), Qt::DirectConnection);
    QObject::connect(widget, SIGNAL(sigPauseMediaPlayer()), p, SLOT(onPauseMediaPlayer()), Qt::DirectConnection);
    QObject::connect(widget, SIGNAL(sigSeekMediaPlayer(int64_t)), p, SLOT(onSeekMediaPlayer(int64_t)),
                     Qt::DirectConnection);
}

} // namespace playerwiring
