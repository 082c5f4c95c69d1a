/*
 * Polls a shared memory segment on its own thread and emits what arrives as sigMessage, reading at
 * most one message per poll. run() alternates pollOnce() with a sleep; a poll that attaches the
 * segment leaves the reading to the next one. m_silence counts the polls that brought nothing,
 * whatever the cause, and endPoll() turns a long stretch of them into a Type_ReadTimeout message.
 */
#include "CRecordIPCReadThread.h"

#include "RecordChannelClock.h"
#include "RecordChannelLog.h"
#include "RecordChannelSegment.h"
#include "YqPrivateSharedMemory.h"


CRecordIPCReadThread::CRecordIPCReadThread(const QString& readKey, QObject* parent)
    : QThread(parent)
    , m_clock(systemRecordChannelClock())
    , m_sharedMemory(std::make_unique<YqPrivateSharedMemory>(readKey))
{
}

CRecordIPCReadThread::~CRecordIPCReadThread() = default;

void CRecordIPCReadThread::setClock(IRecordChannelClock* clock)
{
    // Null restores the system clock. The clock is only borrowed, so it has to outlive run().
    m_clock = clock ? clock : systemRecordChannelClock();
}

void CRecordIPCReadThread::setStop(bool stop)
{
    // run() returns at once while this is set, so it has to be cleared before the thread is
    // started again.
    m_stop = stop;
    m_silence = 0;
}

void CRecordIPCReadThread::pollOnce()
{
    ++m_silence;
    if (m_sharedMemory->isAttached()) {
        YqYavOBSMessage message;
        qint32 length = 0;
        if (!m_sharedMemory->lock()) {
            // Skipped this poll; said once per stretch.
            if (!m_lockFailureReported)
                qCWarning(lcRecordChannel) << "RecordIPCReadThread" << m_sharedMemory->errorString();
            m_lockFailureReported = true;
            return endPoll();
        }
        m_lockFailureReported = false;
        const auto result = RecordChannelSegment::readLocked(*m_sharedMemory, message, &length);
        // Released before any signal goes out, so a directly connected slot cannot keep the other
        // side waiting for the segment.
        m_sharedMemory->unlock();
        switch (result) {
        case RecordChannelSegment::ReadResult::Empty:
            break;
        // m_silence is not reset, so a length that stays bad ends in a read timeout. A good
        // message clears m_lastBadLength, after which the same bad length is logged again.
        case RecordChannelSegment::ReadResult::OutOfRange:
            // Left as it is; said once per bad value rather than at every poll.
            if (length != m_lastBadLength) {
                qCWarning(lcRecordChannel) << "RecordIPCReadThread length field out of range, left unread:" << length;
                m_lastBadLength = length;
            }
            break;
        case RecordChannelSegment::ReadResult::Garbage:
            m_silence = 0;
            qCWarning(lcRecordChannel) << "RecordIPCReadThread dropped a message that could not be read, length" << length;
            break;
        case RecordChannelSegment::ReadResult::Message:
            // A heartbeat ends the silence too, but is not passed on to listeners.
            m_silence = 0;
            m_lastBadLength = 0;
            if (message.nType == Type_Heartbeat)
                break;
            if (m_traced && message.nType != Type_MicLevel) {
                RecordChannelTrace::engine("CRecordIPCReadThread::run mess.nType: %d, *pDataSize: %d", message.nType,
                                           length);
                qCInfo(lcRecordChannel) << "yqyavrecord CRecordIPCReadThread::run mess.nType: " << message.nType;
            }
            emit sigMessage(message);
            break;
        }
    } else if (m_sharedMemory->attach()) {
        // Lets a later refusal be reported anew.
        m_refusalReported = false;
    } else if (m_sharedMemory->error() == YqPrivateSharedMemory::NotOurs) {
        // Another user made the segment first: never read it, and say so once.
        if (!m_refusalReported) {
            qCWarning(lcRecordChannel) << "RecordIPCReadThread attach failed:" << m_sharedMemory->error()
                                       << m_sharedMemory->errorString();
            YqYavOBSMessage refused;
            refused.nType = Type_ShareMemoryError;
            refused.level = 1;
            refused.text1 = m_sharedMemory->errorString();
            emit sigMessage(refused);
        }
        m_refusalReported = true;
    } else if (m_sharedMemory->error() != YqPrivateSharedMemory::NotFound) {
        // NotFound is left out of the log: the segment may not have been created yet, and the next
        // poll tries again.
        qCWarning(lcRecordChannel) << "RecordIPCReadThread attach failed:" << m_sharedMemory->error()
                                   << m_sharedMemory->errorString();
    }
    endPoll();
}

void CRecordIPCReadThread::endPoll()
{
    // Equality rather than "at least" gives one timeout per silent stretch, however long it lasts;
    // a message or setStop starts a new count.
    if (m_silence == kSilenceLimit) {
        YqYavOBSMessage timeout;
        timeout.nType = Type_ReadTimeout;
        timeout.level = 1;
        emit sigMessage(timeout);
    }
}

void CRecordIPCReadThread::run()
{
    if (m_stop)
        return;
    do {
        pollOnce();
        // m_stop is looked at after the sleep, so a stop can take about kPollMs to be noticed.
        m_clock->sleepMs(kPollMs);
    } while (!m_stop);
    if (m_traced)
        RECORD_CHANNEL_EXIT_TRACE();
}
