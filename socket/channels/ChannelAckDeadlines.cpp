/*
 * Keeps a table of sent requests and lets either the answer or the time-out finish each entry.
 * send() enters a request under a fresh id, arms the timer, emits, and then notes where the
 * request was emitted. The answer's callback and expire() both remove the entry under the mutex,
 * and whichever removes it first runs its handler or report. The timer lives on the facade's
 * thread and runs only while requests wait.
 */
#include "ChannelAckDeadlines.h"

#include "CSocketControl.h"
#include "CSocketControlImpl.h"

#include <QDebug>
#include <QObject>
#include <QTimer>

#include <algorithm>
#include <vector>

namespace channelframe {

FailureReport genericFailure()
{
    return failureAs(SE_GENERIC_ERROR, -1);
}

FailureReport failureAs(int code, int status)
{
    return [code, status](const QString& text) { CSocketControlImpl::respond(SignalEventType(code), text, status); };
}

ChannelAckDeadlines& ChannelAckDeadlines::instance()
{
    // Lives as long as the process, like the channels whose requests it watches.
    static ChannelAckDeadlines* deadlines = new ChannelAckDeadlines;
    return *deadlines;
}

QString ChannelAckDeadlines::timeoutText()
{
    return QObject::tr("the room server did not answer in time");
}

QString ChannelAckDeadlines::tooManyWaitingText()
{
    return QObject::tr("too many requests are waiting for the room server");
}

QString ChannelAckDeadlines::notConnectedText()
{
    return QObject::tr("not connected to the room server");
}

void ChannelAckDeadlines::setTimeoutMs(int timeoutMs)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Zero and negative values become 1 ms. Requests already waiting keep the deadline computed
    // when they were sent.
    m_timeoutMs = std::max(1, timeoutMs);
}

int ChannelAckDeadlines::timeoutMs() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_timeoutMs;
}

int ChannelAckDeadlines::waitingCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return static_cast<int>(m_waiting.size());
}

void ChannelAckDeadlines::send(CSocketControlImpl* impl, const std::string& event, const sio::message::list& args,
                               std::function<void(const sio::message::list&)> ack, FailureReport failure)
{
    if (!impl)
        return;
    if (!impl->hasClient()) {
        qWarning().noquote() << "socket request not sent, the room has no connection:" << QString::fromStdString(event);
        if (failure)
            failure(notConnectedText());
        return;
    }
    // Ids start at 1, so an id still 0 after the block means the table was full.
    uint64_t id = 0;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_waiting.size() < static_cast<size_t>(maxWaiting)) {
            id = m_nextId++;
            Waiting& waiting = m_waiting[id];
            waiting.deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(m_timeoutMs);
            waiting.event = event;
            waiting.failure = failure;
        }
    }
    if (id == 0) {
        qWarning().noquote() << "socket request refused," << maxWaiting << "requests wait already:"
                             << QString::fromStdString(event);
        if (failure)
            failure(tooManyWaitingText());
        return;
    }
    // The entry is in the table before the timer is armed: a running timer will see it, and one
    // that just stopped is started again.
    armTimer();
    const CSocketControlImpl::SentEmit sent =
        impl->sendChannelRequest(event.c_str(), args, [id, event, ack = std::move(ack)](const sio::message::list& answer) {
            // Erasing the entry decides the race with expire(): once the time-out has taken it,
            // settle() returns false and the answer is dropped.
            if (instance().settle(id))
                ack(answer);
            else
                qDebug().noquote() << "a late answer ignored:" << QString::fromStdString(event);
        });
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto waiting = m_waiting.find(id);
    // The answer may already have removed the entry on the network thread. Using find() instead of
    // operator[] keeps a finished request from being entered again.
    if (waiting != m_waiting.end()) {
        waiting->second.socket = sent.socket;
        waiting->second.emitId = sent.id;
        waiting->second.serial = sent.serial;
    }
}

bool ChannelAckDeadlines::settle(uint64_t id)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_waiting.erase(id) != 0;
}

void ChannelAckDeadlines::armTimer()
{
    CSocketControl* facade = CSocketControl::instance();
    QMetaObject::invokeMethod(facade, [this, facade] {
        if (!m_timer) {
            m_timer = new QTimer(facade);
            QObject::connect(m_timer, &QTimer::timeout, facade, [this] { expire(); });
        }
        // A running timer is not restarted, since frequent requests would keep postponing its
        // tick. The interval is a tenth of the time-out within 5 to 250 ms: 1000 gives 100, 20
        // gives 5, 10000 gives 250.
        if (!m_timer->isActive())
            m_timer->start(std::clamp(timeoutMs() / 10, 5, 250));
    });
}

void ChannelAckDeadlines::expire()
{
    std::vector<Waiting> due;
    bool idle = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto now = std::chrono::steady_clock::now();
        for (auto it = m_waiting.begin(); it != m_waiting.end();) {
            if (it->second.deadline > now) {
                ++it;
                continue;
            }
            due.push_back(std::move(it->second));
            it = m_waiting.erase(it);
        }
        idle = m_waiting.empty();
    }
    // Stopped before the reports run, because a report may send a new request that starts the
    // timer again.
    if (idle)
        m_timer->stop();
    // The mutex is not recursive, so a report that calls send() would deadlock if it were still
    // held here.
    for (const Waiting& request : due) {
        // Not written yet: it is taken back, so a retry cannot make it happen twice.
        const sio::socket_ptr socket = request.socket.lock();
        const bool withdrawn = socket && socket->withdraw(request.emitId);
        qWarning().noquote() << "socket request timed out:" << QString::fromStdString(request.event)
                             << (withdrawn ? "(withdrawn before it was sent)" : "");
        if (request.failure)
            request.failure(timeoutText());
        CSocketRequestAnswers::instance()->expired(QString::fromStdString(request.event), request.serial);
    }
}

} // namespace channelframe
