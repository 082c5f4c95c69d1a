#pragma once
// Requests of the feature channels whose answer a window waits for: each ends in exactly one
// result. The answer goes to its handler; when none comes within the time-out, or the request
// cannot be sent, the request's failure report runs instead with a text of its own. A request
// that timed out while still queued (the room was disconnected) is withdrawn then, so it never
// reaches the server after its window was told it failed; one already written stays. Either way
// its request number is announced as over (CSocketRequestAnswers) after the failure report. At most
// maxWaiting requests wait at a time, those queued while the room is disconnected included; a
// request beyond that is refused at once through its failure report and not sent.
//
// Threads: send() runs on the caller's thread; answers arrive on the network thread; time-outs
// run on the facade's thread. The table of waiting requests is guarded by a mutex, and every
// handler and report runs after it is unlocked.
#include "CSocketRequestAnswers.h"
#include "sio_message.h"
#include "sio_socket.h"

#include <QString>

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

class CSocketControlImpl;
class QTimer;

namespace channelframe {

// Reports a request that got no answer; @p text says why. An empty report means nobody waits:
// the request still counts towards the bound until answered or timed out.
using FailureReport = std::function<void(const QString& text)>;

// The usual report of a request whose own code has no failure form: code 1 (the generic error,
// whose text the classroom shows) with the text and status -1.
FailureReport genericFailure();
// The report as the request's own result: @p code with the text and @p status, no payload.
FailureReport failureAs(int code, int status);

class ChannelAckDeadlines
{
public:
    static constexpr int defaultTimeoutMs = CSocketRequestAnswers::answerTimeoutMs;
    static constexpr int maxWaiting = 64;

    static ChannelAckDeadlines& instance();

    // Sends @p event with @p args through the room. Exactly one of @p ack (the answer, on the
    // network thread) and @p failure (no answer in time, not sent) runs, once.
    void send(CSocketControlImpl* impl, const std::string& event, const sio::message::list& args,
              std::function<void(const sio::message::list&)> ack, FailureReport failure);

    // Test seams.
    void setTimeoutMs(int timeoutMs);
    int timeoutMs() const;
    int waitingCount() const;

    // The texts of the failure reports, translated.
    static QString timeoutText();
    static QString tooManyWaitingText();
    static QString notConnectedText();

private:
    ChannelAckDeadlines() = default;
    struct Waiting {
        std::chrono::steady_clock::time_point deadline;
        std::string event;
        FailureReport failure;
        std::weak_ptr<sio::socket> socket; // where it was emitted, and its handle there
        int emitId = -1;
        quint64 serial = 0; // its request number, announced as over when it times out
    };
    // True when the request @p id was still waiting; it waits no more.
    bool settle(uint64_t id);
    void armTimer();
    void expire();

    mutable std::mutex m_mutex;
    std::map<uint64_t, Waiting> m_waiting; // under m_mutex
    uint64_t m_nextId = 1;                 // under m_mutex
    int m_timeoutMs = defaultTimeoutMs;    // under m_mutex
    QTimer* m_timer = nullptr;             // made and used on the facade's thread only
};

} // namespace channelframe
