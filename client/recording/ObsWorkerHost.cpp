#include "ObsWorkerHost.h"

#include "CObsServerWorker.h"

#include <QDebug>
#include <QThread>

namespace {
// The stop of a recording closes its file first: allow for that, but not forever.
constexpr unsigned long kShutdownWaitMs = 20000;
// After the server is ended its calls fail at once.
constexpr unsigned long kEndedServerWaitMs = 10000;
} // namespace

ObsWorkerHost::~ObsWorkerHost()
{
    if (m_thread && m_thread->isRunning()) {
        m_thread->quit();
        m_thread->wait(kShutdownWaitMs);
    }
    if (m_thread && m_thread->isRunning())
        return; // never delete a worker still running; the process is ending anyway
    delete m_worker;
    delete m_thread;
}

void ObsWorkerHost::ensure(const std::function<CObsServerWorker*()>& make)
{
    if (!m_thread)
        m_thread = new QThread();
    if (!m_worker) {
        m_worker = make();
        m_worker->moveToThread(m_thread);
    }
}

void ObsWorkerHost::startThread()
{
    if (m_pendingStops > 0)
        m_startSinceStop = true;
    if (m_quitting) {
        // The loop is ending after a completed stop: nothing blocks it any more.
        m_thread->wait();
        m_quitting = false;
    }
    m_thread->start(QThread::InheritPriority);
}

void ObsWorkerHost::stopped()
{
    if (m_pendingStops > 0)
        --m_pendingStops;
    if (m_pendingStops > 0 || m_startSinceStop || !m_thread)
        return;
    m_thread->quit();
    m_quitting = true;
}

void ObsWorkerHost::shutdown(const std::function<void()>& queueStop)
{
    if (!m_thread || !m_worker || !m_thread->isRunning())
        return;
    queueStop();
    QThread* thread = m_thread;
    // Queued behind the stop: the loop ends once the stop's calls are done.
    CObsServerWorker* worker = m_worker;
    QMetaObject::invokeMethod(
        worker, [worker, thread] { worker->runOrDefer([thread] { thread->quit(); }); }, Qt::QueuedConnection);
    if (thread->wait(static_cast<unsigned long>(ObsWorkerSettings::instance().shutdownWaitMs)))
        return;
    // A server that does not answer holds the stop's calls for their whole reply time; the
    // worker must not still run them while the process ends.
    qWarning() << "obs push: the worker did not finish its stop in time";
    worker->endServerNow();
    if (!thread->wait(kEndedServerWaitMs))
        qWarning() << "obs push: the worker did not finish its stop after the server ended";
}
