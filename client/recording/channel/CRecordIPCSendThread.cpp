/*
 * Queues outgoing messages by level and puts them one at a time into a shared memory segment.
 * onStart makes the segment and the heartbeat timer; after that, received messages, timer ticks
 * and rescheduled passes all lead to onSendMessage, which does the writing. m_lastSentMess carries
 * the state from one pass to the next: its level decides whether an unread message must be waited
 * for. A pass sleeps on the worker's own thread, so other events there wait until it returns.
 */
#include "CRecordIPCSendThread.h"

#include "RecordChannelClock.h"
#include "RecordChannelLog.h"
#include "RecordChannelSegment.h"
#include "YqPrivateSharedMemory.h"

#include <QTimer>

CRecordIPCSendThread::CRecordIPCSendThread(const QString& writeKey, QObject* parent)
    : QThread(parent)
    , m_key(writeKey)
    , m_clock(systemRecordChannelClock())
{
    // The first write never waits.
    m_lastSentMess.level = 2;
}

CRecordIPCSendThread::~CRecordIPCSendThread() = default;

void CRecordIPCSendThread::setClock(IRecordChannelClock* clock)
{
    // Null selects the system clock, so m_clock can be used without a check.
    m_clock = clock ? clock : systemRecordChannelClock();
}

void CRecordIPCSendThread::setStop(bool stop)
{
    m_stop = stop;
    if (stop) {
        // The timer lives on the worker's thread: stop it there.
        QMetaObject::invokeMethod(this, [this] {
            if (m_heartbeat)
                m_heartbeat->stop();
            // With the stop flag set this writes nothing; it only leaves the exit trace when
            // tracing is on.
            onSendMessage();
        }, Qt::QueuedConnection);
    }
}

int CRecordIPCSendThread::queuedCount(int queue) const
{
    return queue >= 0 && queue < 3 ? m_queues[queue].size() : 0;
}

bool CRecordIPCSendThread::hasSegment() const
{
    return m_sharedMemory != nullptr;
}

// Once the segment is reset, onSendMessage returns early, so later messages only collect in their
// queues until onStart succeeds.
void CRecordIPCSendThread::reportSegmentError(const QString& error)
{
    qCWarning(lcRecordChannel) << "RecordIPCSendThread create shared memory failed!" << error;
    m_sharedMemory.reset();
    YqYavOBSMessage notice;
    notice.nType = Type_ShareMemoryError;
    notice.level = 1;
    notice.text1 = error;
    emit sigLocalMessage(notice);
}

void CRecordIPCSendThread::onStart()
{
    if (!m_sharedMemory) {
        m_sharedMemory = std::make_unique<YqPrivateSharedMemory>(m_key);
        if (!m_sharedMemory->create(RecordChannelSegment::kSize)) {
            // A segment that already exists is detached and made anew or, when the detach fails,
            // attached to as it is. Whichever branch ran, the isAttached check below decides.
            if (m_sharedMemory->error() == YqPrivateSharedMemory::AlreadyExists) {
                if (m_sharedMemory->detach()) {
                    qCInfo(lcRecordChannel) << "CRecordIPCSendThread m_sharedMemory->detach() success."
                                            << m_sharedMemory->errorString();
                    if (!m_sharedMemory->create(RecordChannelSegment::kSize))
                        qCWarning(lcRecordChannel) << "CRecordIPCSendThread error 3:" << m_sharedMemory->error();
                } else if (!m_sharedMemory->attach()) {
                    // A segment of another user is refused here.
                    qCWarning(lcRecordChannel) << "CRecordIPCSendThread attach failed:" << m_sharedMemory->error()
                                               << m_sharedMemory->errorString();
                }
            }
        }
    }
    if (!m_sharedMemory->isAttached()) {
        reportSegmentError(m_sharedMemory->errorString());
        return;
    }
    // A message left by an earlier run is discarded, not delivered.
    if (!m_sharedMemory->lock()) {
        reportSegmentError(m_sharedMemory->errorString());
        return;
    }
    RecordChannelSegment::zeroLocked(*m_sharedMemory);
    m_sharedMemory->unlock();

    if (!m_heartbeat) {
        // Made here and not in the constructor, so the timer belongs to the worker's thread, where
        // it has to be started and stopped.
        m_heartbeat = new QTimer(this);
        m_heartbeat->setInterval(kHeartbeatMs);
        connect(m_heartbeat, &QTimer::timeout, this, &CRecordIPCSendThread::onSendTimerTimeout);
    }
    // A stop can arrive before the worker's thread gets here.
    if (!m_stop)
        m_heartbeat->start();
    onSendMessage();
}

void CRecordIPCSendThread::onReceiveSendMessage(YqYavOBSMessage message)
{
    const int queue = message.level == 0 ? 0 : (message.level == 1 ? 1 : 2);
    m_queues[queue].append(message);
    // The limit holds for each level separately and drops the oldest: the 51st waiting message
    // pushes out the 1st.
    if (m_queues[queue].size() > kQueueLimit)
        m_queues[queue].removeFirst();
    onSendMessage();
}

void CRecordIPCSendThread::onSendTimerTimeout()
{
    if (m_stop)
        return;
    // A heartbeat is made only when nothing waits, so it takes no place from real messages.
    for (const auto& queue : m_queues) {
        if (!queue.isEmpty())
            return;
    }
    YqYavOBSMessage heartbeat;
    heartbeat.nType = Type_Heartbeat;
    heartbeat.level = 2;
    onReceiveSendMessage(heartbeat);
}

void CRecordIPCSendThread::scheduleSend()
{
    if (m_sendScheduled)
        return;
    // One pending pass is enough. Queueing it, instead of looping, lets a stop, a timer tick or a
    // new message in between two passes.
    m_sendScheduled = true;
    QMetaObject::invokeMethod(this, [this] {
        m_sendScheduled = false;
        onSendMessage();
    }, Qt::QueuedConnection);
}

// Turns the remembered message into its own failure notice; the type must be saved in spare before
// nType is overwritten. Level 2 also ends the waiting, so the next write goes ahead.
void CRecordIPCSendThread::giveUpLastSent()
{
    m_lastSentMess.flag = false;
    m_lastSentMess.spare = m_lastSentMess.nType;
    m_lastSentMess.nType = Type_Response;
    m_lastSentMess.level = 2;
}

void CRecordIPCSendThread::onSendMessage()
{
    if (!m_sharedMemory || m_stop) {
        if (m_traced)
            RECORD_CHANNEL_EXIT_TRACE();
        return;
    }
    if (m_queues[0].isEmpty() && m_queues[1].isEmpty() && m_queues[2].isEmpty())
        return;

    if (!m_sharedMemory->lock()) {
        // Held too long: try again on the next pass rather than wait without end.
        qCWarning(lcRecordChannel) << "RecordIPCSendThread" << m_sharedMemory->errorString();
        m_clock->sleepMs(kPacingMs);
        scheduleSend();
        return;
    }
    const qint64 now = m_clock->nowSeconds();
    bool gaveUp = false;
    YqYavOBSMessage givenUp;
    // An unread message of level 0 or 1 holds the segment, while one of level 2 is simply
    // overwritten. The limit counts from the time stored in the message: with 100 there, passes up
    // to second 108 retry and one at 109 gives up.
    if (RecordChannelSegment::lengthLocked(*m_sharedMemory) > 0
        && (m_lastSentMess.level == 0 || m_lastSentMess.level == 1)) {
        if (now < m_lastSentMess.time + kGiveUpSeconds) {
            m_sharedMemory->unlock();
            m_clock->sleepMs(kPacingMs);
            scheduleSend();
            return;
        }
        giveUpLastSent();
        // Copied now because the write below replaces m_lastSentMess.
        givenUp = m_lastSentMess;
        gaveUp = true;
    }

    YqYavOBSMessage next;
    bool taken = false;
    // The scan starts at level 0, so lower levels overtake higher ones; within a level the order
    // of arrival is kept.
    for (auto& queue : m_queues) {
        if (!queue.isEmpty()) {
            next = queue.takeFirst();
            taken = true;
            break;
        }
    }
    bool tooLarge = false;
    int written = 0;
    if (taken) {
        m_lastSentMess = next;
        const QByteArray bytes = next.toBytes();
        if (RecordChannelSegment::writeLocked(*m_sharedMemory, bytes)) {
            written = bytes.size();
        } else {
            qCWarning(lcRecordChannel) << "RecordIPCSendThread send buffer size > SharedMemorySize:"
                                       << m_sharedMemory->size() << "message size" << bytes.size()
                                       << "type" << next.nType;
            // An oversized message is not tried again; it becomes a notice instead.
            giveUpLastSent();
            tooLarge = true;
        }
    }
    const YqYavOBSMessage dropped = m_lastSentMess;
    m_sharedMemory->unlock();

    // Traces and notices go out after the lock is released.
    if (written > 0 && m_traced && next.nType != Type_Heartbeat && next.nType != Type_MicLevel) {
        qCInfo(lcRecordChannel) << "yqyavrecord CRecordIPCSendThread send buffer.size():" << written;
        RecordChannelTrace::engine("yqyavrecord CRecordIPCSendThread send buffer.size(): %d, m_lastSentMess.nType: %d",
                                   written, next.nType);
    }
    // A directly connected listener runs inside this emit, so a lock still held would keep the
    // peer out for as long as the listener takes.
    if (gaveUp)
        emit sigLocalMessage(givenUp);
    if (tooLarge)
        emit sigLocalMessage(dropped);
    if (!taken)
        return;
    // The pause gives the polling reader a chance to take this message before the next pass, which
    // would overwrite one of level 2.
    m_clock->sleepMs(kPacingMs);
    scheduleSend();
}
