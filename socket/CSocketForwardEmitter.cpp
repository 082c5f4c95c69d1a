/*
 * Passes whiteboard messages and deferred sends to a single worker thread, which takes the queue
 * in batches and handles them in the order they were added. Messages added while it is stopped
 * wait for the next start, whereas a send is then run at once by its caller. m_mutex guards the
 * queue, the flags and the forwarder; m_stateMutex keeps starting and stopping apart and is taken
 * first where both are held.
 */
#include "CSocketForwardEmitter.h"

#include "CSocketControl.h"
#include "CSocketRequestAnswers.h"

#include <QDebug>

#include <utility>

CSocketForwardEmitter* CSocketForwardEmitter::instance()
{
    static CSocketForwardEmitter emitter;
    return &emitter;
}

CSocketForwardEmitter::CSocketForwardEmitter() = default;

CSocketForwardEmitter::~CSocketForwardEmitter()
{
    // Nothing is forwarded from here on: at process exit the room socket may be gone already.
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_discarding = true;
        m_running = false;
        m_whiteBoardMsgList.clear();
    }
    m_wake.notify_all();
    std::lock_guard<std::mutex> state(m_stateMutex);
    if (m_worker.joinable()) {
        qWarning() << "CSocketForwardEmitter: still running at exit; its queue is dropped";
        m_worker.join();
    }
}

void CSocketForwardEmitter::setForwarder(Forwarder forwarder)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_forwarder = std::move(forwarder);
}

void CSocketForwardEmitter::start()
{
    // Held until m_worker is assigned, so a stop from another thread cannot find m_running set
    // while the thread object is still empty.
    std::lock_guard<std::mutex> state(m_stateMutex);
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_running || m_discarding)
            return;
        m_running = true;
    }
    m_worker = std::thread([this] { run(); });
}

// Waits for the batch in hand to be finished, since run looks at m_running only between batches.
// Messages queued after that batch was taken stay for the next start.
void CSocketForwardEmitter::stop()
{
    std::lock_guard<std::mutex> state(m_stateMutex);
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_running)
            return;
        m_running = false;
    }
    m_wake.notify_all();
    if (m_worker.joinable()) {
        // A thread cannot join itself, so here the worker is detached and ends once its batch is
        // done.
        if (m_worker.get_id() == std::this_thread::get_id()) {
            qWarning() << "CSocketForwardEmitter: stop called from its own worker";
            m_worker.detach();
        } else {
            m_worker.join();
        }
    }
}

bool CSocketForwardEmitter::is_running() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_running;
}

int CSocketForwardEmitter::queuedCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return static_cast<int>(m_whiteBoardMsgList.size());
}

int CSocketForwardEmitter::discardQueued()
{
    // Swapped out so that the dropped entries, with whatever their sends captured, are destroyed
    // after the lock is released. A batch the worker has already taken is not affected or counted.
    std::deque<WhiteboardMessage> dropped;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        dropped.swap(m_whiteBoardMsgList);
    }
    return static_cast<int>(dropped.size());
}

void CSocketForwardEmitter::add(const QString& event, const QString& data, const QString& uuid)
{
    bool wake;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_discarding)
            return;
        m_whiteBoardMsgList.push_back({event, data, uuid, {}});
        wake = m_running;
    }
    if (wake)
        m_wake.notify_one();
}

void CSocketForwardEmitter::addSend(std::function<void()> send)
{
    if (!send)
        return;
    // Its request belongs to the press that asked for it, whichever thread sends it.
    send = CSocketRequestAnswers::carry(std::move(send));
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_discarding)
            return;
        if (m_running) {
            m_whiteBoardMsgList.push_back({QString(), QString(), QString(), std::move(send)});
            // A moved-from function has an unspecified state, so it is cleared explicitly: below,
            // an empty send means that it was queued.
            send = nullptr;
        }
    }
    // Runs outside the lock, because a send that queued something itself would otherwise block on
    // m_mutex.
    if (send)
        send();
    else
        m_wake.notify_one();
}

void CSocketForwardEmitter::run()
{
    std::deque<WhiteboardMessage> batch;
    for (;;) {
        Forwarder forwarder;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_wake.wait(lock, [this] { return !m_running || !m_whiteBoardMsgList.empty(); });
            if (!m_running)
                return; // what is still queued waits for the next start
            batch.swap(m_whiteBoardMsgList);
            // Copied once per batch, so a new forwarder takes effect from the next batch.
            forwarder = m_forwarder;
        }
        for (const WhiteboardMessage& message : batch) {
            {
                // Checked before each message so that destruction can cut a batch short, which
                // stop does not do.
                std::lock_guard<std::mutex> lock(m_mutex);
                if (m_discarding)
                    return;
            }
            if (message.send)
                message.send();
            else if (forwarder)
                forwarder(message.event, message.data, message.uuid);
            else
                CSocketControl::instance()->whiteboardDataNoCallback(message.event, message.data, message.uuid);
        }
        batch.clear();
    }
}
