#pragma once
// The worker thread of a push control (GUI thread). The thread runs from a start until the
// worker reports a stop; its loop is ended only after the stop's remote calls have returned
// (the worker reports then), and not at all when a start was queued after that stop: the start
// waits behind the stop in the worker's queue and runs when the stop is done.
#include <QObject>

#include <functional>

class QThread;
class CObsServerWorker;

class ObsWorkerHost
{
public:
    ObsWorkerHost() = default;
    ~ObsWorkerHost();
    ObsWorkerHost(const ObsWorkerHost&) = delete;
    ObsWorkerHost& operator=(const ObsWorkerHost&) = delete;

    bool hasThread() const { return m_thread != nullptr; }
    bool hasWorker() const { return m_worker != nullptr; }
    QThread* thread() const { return m_thread; }
    // Makes the thread on first use; `made` wires a new worker and is called once.
    void ensure(const std::function<CObsServerWorker*()>& make);
    // Before a start is queued: (re)starts the thread.
    void startThread();
    // A stop has been queued.
    void stopQueued() { ++m_pendingStops; m_startSinceStop = false; }
    // The worker reports a stop done.
    void stopped();
    // Process exit: `queueStop` queues the stop, then the loop ends after it (bounded wait);
    // past the bound the server is ended, so that the stop's remaining calls fail at once.
    void shutdown(const std::function<void()>& queueStop);

private:
    QThread* m_thread = nullptr;
    CObsServerWorker* m_worker = nullptr;
    int m_pendingStops = 0;
    bool m_startSinceStop = false;
    bool m_quitting = false;
};
