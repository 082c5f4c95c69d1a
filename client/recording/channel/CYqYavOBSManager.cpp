/*
 * Builds the two channel threads of one end, connects them to the manager's signals and takes them
 * down again. Outgoing messages go through sigSendMessageToThread to the send worker; incoming
 * ones are queued from the read thread to the manager and leave by sigChannelMessage. quitOBS only
 * asks the threads to stop and remembers them in m_stopping, and the destructor is the one place
 * that waits. The recorder entry and the log query are shared by all managers of the process and
 * have to be set before startOBS uses them.
 */
#include "CYqYavOBSManager.h"

#include "CRecordIPCReadThread.h"
#include "CRecordIPCSendThread.h"
#include "RecordChannelLog.h"
#include "RecordChannelSegment.h"

#include <QThread>

#include <cstring>
#include <memory>

namespace {
// A function-local static is built on first use, so the entry can be installed even during static
// initialisation.
CYqYavOBSManager::RecorderEntry& recorderEntry()
{
    static CYqYavOBSManager::RecorderEntry entry;
    return entry;
}

CYqYavOBSManager::LogOpenQuery& logOpenQuery()
{
    static CYqYavOBSManager::LogOpenQuery query;
    return query;
}
} // namespace

void CYqYavOBSManager::setRecorderEntry(RecorderEntry entry)
{
    recorderEntry() = std::move(entry);
}

void CYqYavOBSManager::setRecorderLogOpenQuery(LogOpenQuery query)
{
    logOpenQuery() = std::move(query);
}

// The ends use the same two keys crosswise, so both must be given the same pid. With 1234 the
// client writes YqYavRecordIPCClient-1234 and reads YqYavRecordIPCOBS-1234; the recorder does the
// reverse.
CYqYavOBSManager::CYqYavOBSManager(RecordChannelEnd end, qint64 channelOwnerPid, QObject* parent)
    : QObject(parent)
    , m_end(end)
    , m_writeKey(RecordChannelSegment::key(end == RecordChannelEnd::Client ? RecordChannelSegment::kClientWriteBase
                                                                           : RecordChannelSegment::kRecorderWriteBase,
                                           channelOwnerPid))
    , m_readKey(RecordChannelSegment::key(end == RecordChannelEnd::Client ? RecordChannelSegment::kRecorderWriteBase
                                                                          : RecordChannelSegment::kClientWriteBase,
                                          channelOwnerPid))
{
}

CYqYavOBSManager::~CYqYavOBSManager()
{
    // Moves threads still in use to m_stopping, so the loop below covers them too.
    quitOBS();
    for (const QPointer<QThread>& thread : qAsConst(m_stopping)) {
        if (!thread)
            continue;
        thread->quit();
        // Every wait of the threads is bounded; one that still runs is left, not destroyed running.
        if (!thread->wait(kStopWaitMs)) {
            qCWarning(lcRecordChannel) << "a recorder channel thread did not end within" << kStopWaitMs << "ms";
            continue;
        }
        // The deleteLater tied to finished needs an event loop to run, so the thread is deleted
        // here; Qt discards the pending event along with the object.
        delete thread.data();
    }
}

void CYqYavOBSManager::setClock(IRecordChannelClock* clock)
{
    m_clock = clock;
}

QByteArray CYqYavOBSManager::logLevelWord(int logLevel)
{
    switch (logLevel) {
    case 100: return QByteArrayLiteral("error");
    case 200: return QByteArrayLiteral("warn");
    case 400: return QByteArrayLiteral("debug");
    // Unlisted levels end here, among them the 300 that startOBS passes.
    default: return QByteArrayLiteral("info");
    }
}

void CYqYavOBSManager::StartRecordProgramThread(int logLevel)
{
    // The entry takes a writable C string, hence the copy. The zeroed bytes terminate even the
    // longest word, five letters long. The buffer is freed on return, so argv is valid only during
    // the entry's call.
    auto buffer = std::make_unique<char[]>(32);
    std::memset(buffer.get(), 0, 32);
    const QByteArray word = logLevelWord(logLevel);
    std::memcpy(buffer.get(), word.constData(), size_t(word.size()));
    char* argv[] = {buffer.get(), nullptr};
    qCInfo(lcRecordChannel) << "StartRecordProgramThread, argc: " << 1 << "argv[0]: " << argv[0]
                            << "logLevel: " << logLevel;
    const RecorderEntry entry = recorderEntry();
    // The entry runs on the calling thread: startOBS sets up the channel threads only after it
    // returns.
    if (entry)
        entry(1, argv);
    else
        qCWarning(lcRecordChannel) << "StartRecordProgramThread: no recorder library is linked";
    qCInfo(lcRecordChannel) << "StartRecordProgramThread, exit()";
}

void CYqYavOBSManager::startOBS()
{
    if (m_end == RecordChannelEnd::Client)
        qCInfo(lcRecordChannel) << "start record exe;init:" << (m_started ? "true" : "false");
    if (m_started)
        return;
    if (m_end == RecordChannelEnd::Client) {
        const LogOpenQuery query = logOpenQuery();
        // With no query installed the level is 100, as when the query answers false.
        StartRecordProgramThread(query && query() ? 300 : 100);
    }

    // quitOBS clears these pointers, so a restart builds new threads even while the old ones are
    // still ending.
    if (!m_readThread) {
        m_readThread = new CRecordIPCReadThread(m_readKey);
        m_readThread->setClock(m_clock);
        m_readThread->setTraced(m_end == RecordChannelEnd::Recorder);
        // The signal is emitted on the read thread; queueing brings it over to the manager's
        // thread.
        connect(m_readThread, &CRecordIPCReadThread::sigMessage, this, &CYqYavOBSManager::onReceivedMessage,
                Qt::QueuedConnection);
        connect(m_readThread, &QThread::finished, m_readThread, &QObject::deleteLater);
    }
    m_readThread->setStop(false);
    m_readThread->start(QThread::InheritPriority);

    if (!m_workerThread)
        m_workerThread = new QThread;
    if (!m_sendWorker) {
        // Although a QThread by type, the worker is never started itself; it is an object living
        // on m_workerThread. It gets no parent because moveToThread refuses objects that have one.
        m_sendWorker = new CRecordIPCSendThread(m_writeKey);
        m_sendWorker->setClock(m_clock);
        m_sendWorker->setTraced(m_end == RecordChannelEnd::Recorder);
        connect(m_workerThread, &QThread::started, m_sendWorker, &CRecordIPCSendThread::onStart);
        // Qt carries out deferred deletions as a thread finishes, so the worker is destroyed on
        // its own thread, together with its timer.
        connect(m_workerThread, &QThread::finished, m_sendWorker, &QObject::deleteLater);
        connect(m_workerThread, &QThread::finished, m_workerThread, &QObject::deleteLater);
        connect(this, &CYqYavOBSManager::sigSendMessageToThread, m_sendWorker,
                &CRecordIPCSendThread::onReceiveSendMessage, Qt::QueuedConnection);
        // Local notices reach this end's listeners from the worker thread.
        connect(m_sendWorker, &CRecordIPCSendThread::sigLocalMessage, this, &CYqYavOBSManager::sigChannelMessage,
                Qt::DirectConnection);
        m_sendWorker->moveToThread(m_workerThread);
    }
    m_sendWorker->setStop(false);
    m_workerThread->start(QThread::InheritPriority);
    m_started = true;
}

// Calling this again is harmless: the pointers are null by then and only the list is tidied.
void CYqYavOBSManager::quitOBS()
{
    if (m_end == RecordChannelEnd::Client)
        qCInfo(lcRecordChannel) << "quit record exe;init:" << (m_started ? "true" : "false");
    if (m_readThread) {
        m_readThread->setStop(true);
        m_stopping.append(QPointer<QThread>(m_readThread.data()));
        m_readThread = nullptr;
    }
    if (m_sendWorker)
        m_sendWorker->setStop(true);
    if (m_workerThread) {
        // The worker takes its stop before its thread ends: the quit is queued behind it.
        QThread* thread = m_workerThread;
        if (m_sendWorker)
            QMetaObject::invokeMethod(m_sendWorker, [thread] { thread->quit(); }, Qt::QueuedConnection);
        else
            thread->quit();
        m_stopping.append(m_workerThread);
        m_workerThread = nullptr;
        m_sendWorker = nullptr;
    }
    // Forget threads that are already gone.
    m_stopping.removeAll(QPointer<QThread>());
    // The old threads may still be running; the flag just lets startOBS go ahead.
    m_started = false;
}

void CYqYavOBSManager::sendMessage(const YqYavOBSMessage& message)
{
    // Before startOBS and after quitOBS there is no worker, and the message is dropped without a
    // notice.
    if (m_sendWorker)
        emit sigSendMessageToThread(message);
}

void CYqYavOBSManager::onReceivedMessage(YqYavOBSMessage message)
{
    emit sigChannelMessage(message);
}
