#include "CRecordIPCReadThread.h"

#include "RecordChannelClock.h"
#include "RecordChannelLog.h"
#include "RecordChannelSegment.h"

#include <QSharedMemory>

CRecordIPCReadThread::CRecordIPCReadThread(const QString& readKey, QObject* parent)
    : QThread(parent)
    , m_clock(systemRecordChannelClock())
    , m_sharedMemory(new QSharedMemory(readKey, this))
{
}

CRecordIPCReadThread::~CRecordIPCReadThread() = default;

void CRecordIPCReadThread::setClock(IRecordChannelClock* clock)
{
    m_clock = clock ? clock : systemRecordChannelClock();
}

void CRecordIPCReadThread::setStop(bool stop)
{
    m_stop = stop;
    m_silence = 0;
}

void CRecordIPCReadThread::pollOnce()
{
    ++m_silence;
    if (m_sharedMemory->isAttached()) {
        YqYavOBSMessage message;
        qint32 length = 0;
        m_sharedMemory->lock();
        const auto result = RecordChannelSegment::readLocked(*m_sharedMemory, message, &length);
        m_sharedMemory->unlock();
        switch (result) {
        case RecordChannelSegment::ReadResult::Empty:
            break;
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
    } else if (!m_sharedMemory->attach(QSharedMemory::ReadWrite)) {
        if (m_sharedMemory->error() != QSharedMemory::NotFound)
            qCWarning(lcRecordChannel) << "RecordIPCReadThread attach failed:" << m_sharedMemory->error()
                                       << m_sharedMemory->errorString();
    }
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
        m_clock->sleepMs(kPollMs);
    } while (!m_stop);
    if (m_traced)
        RECORD_CHANNEL_EXIT_TRACE();
}
