/*
 * Connects a client to a server script and lets a test wait for what the client's callbacks
 * report. One mutex guards the shared state, and callbacks notify after each change so that
 * waitFor() checks again.
 */
#include "sio_echo_session.h"

namespace sio_peers {

QString EchoSession::open(const QString &serverScript)
{
    QString why;
    if (!harnessReady(&why))
        return why;
    if (!m_server.start(serverScript, {}))
        return QStringLiteral("the server %1 did not start").arg(serverScript);
    // Set before connect(), so the opening can't be missed.
    m_client.set_socket_open_listener([this](const std::string &) {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_open = true;
        }
        m_changed.notify_all();
    });
    m_client.connect(m_server.url());
    if (!waitFor(std::chrono::seconds(10), [this] { return m_open; }))
        return QStringLiteral("no connection to %1").arg(serverScript);
    return QString();
}

void EchoSession::emitEcho(const sio::message::list &arguments, const std::function<void(Clock::time_point)> &acknowledged)
{
    m_client.socket()->emit("echo", arguments, [this, acknowledged](const sio::message::list &) {
        // Taken before the lock, so waiting for the mutex doesn't add to the measured time.
        const Clock::time_point now = Clock::now();
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            // Runs with the mutex held: calling locked() or waitFor() from it would deadlock.
            acknowledged(now);
        }
        m_changed.notify_all();
    });
}

bool EchoSession::waitFor(std::chrono::milliseconds timeout, const std::function<bool()> &condition)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // The condition is also evaluated under the mutex; on timeout its last value is returned.
    return m_changed.wait_for(lock, timeout, condition);
}

void EchoSession::locked(const std::function<void()> &work)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    work();
}

} // namespace sio_peers
