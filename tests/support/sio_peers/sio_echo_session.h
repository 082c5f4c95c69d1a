#pragma once
// A socket.io client connected to a node peer server started for it (the socket.io 2.5.1 server
// by default), which emits "echo" and reports when each acknowledgement comes back: the shared
// part of the benchmarks that time acknowledged emits.
#include "sio_client.h"
#include "sio_peer.h"

#include <QString>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <vector>

namespace sio_peers {

// The value at that fraction (0 to 1) of sorted, non-empty values.
inline double percentile(const std::vector<double> &sorted, double fraction)
{
    const size_t last = sorted.size() - 1;
    const auto index = static_cast<size_t>(fraction * static_cast<double>(last));
    return sorted[index < last ? index : last];
}

class EchoSession
{
public:
    using Clock = std::chrono::steady_clock;

    // Starts the server and connects; an empty string when connected, otherwise why not.
    QString open(const QString &serverScript = QStringLiteral("sio2-server.js"));
    // Emits "echo" with the arguments; acknowledged runs on the client's thread, under the
    // session's lock, with the time the acknowledgement arrived; waiters are woken after it.
    void emitEcho(const sio::message::list &arguments, const std::function<void(Clock::time_point)> &acknowledged);
    // Waits until the condition, checked under the session's lock, holds; false after the timeout.
    bool waitFor(std::chrono::milliseconds timeout, const std::function<bool()> &condition);
    // Runs work under the session's lock.
    void locked(const std::function<void()> &work);
    sio::client &client() { return m_client; }

private:
    NodePeer m_server;
    // Declared after the server, so the client closes first.
    sio::client m_client;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_open = false;  // under m_mutex
};

} // namespace sio_peers
