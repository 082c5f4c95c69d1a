// The send and read rules of the channel threads, driven on the test's thread with a clock
// that advances on every sleep (no real waiting).
#include "CRecordIPCReadThread.h"
#include "CRecordIPCSendThread.h"
#include "RecordChannelClock.h"
#include "RecordChannelLog.h"
#include "RecordChannelSegment.h"

#include <QSharedMemory>
#include <QSignalSpy>
#include <QtTest>

#include <atomic>
#include <mutex>

namespace {
// Time moves only through sleepMs, so a test can work out exactly how long the code under test
// paused. The counter is atomic because the trace test runs the reader on its own thread with the
// same clock.
class FakeClock final : public IRecordChannelClock {
public:
    static constexpr qint64 kStart = 1700000000;
    // Integer division, so only whole seconds show: after 8999 ms this still reads kStart + 8.
    // Give-up ages are therefore counted in full seconds.
    qint64 nowSeconds() const override { return kStart + m_ms / 1000; }
    void sleepMs(int ms) override { m_ms += ms; }
    qint64 elapsedMs() const { return m_ms; }

private:
    std::atomic<qint64> m_ms{0};
};

// The level picks the send queue: 0 for the quit message, 1 for other commands. The default time
// is the clock's start, so a message's age equals the fake time elapsed since then; pass an
// earlier time to make it old from the outset.
YqYavOBSMessage command(qint32 type, qint32 value1 = 0, qint64 time = FakeClock::kStart)
{
    YqYavOBSMessage m;
    m.nType = type;
    m.level = type == Type_QuitOBS ? 0 : 1;
    m.value1 = value1;
    m.time = time;
    return m;
}

// Builds a level 2 message, the queue that is served after quit and commands.
YqYavOBSMessage low(qint32 type)
{
    YqYavOBSMessage m;
    m.nType = type;
    m.level = 2;
    m.time = FakeClock::kStart;
    return m;
}

// The peer's side of one segment.
class Peer {
public:
    // Does not attach yet. Call attach() first, once the segment exists, because the calls below
    // lock and read the memory directly.
    explicit Peer(const QString& key) : m_memory(key) {}
    bool attach() { return m_memory.isAttached() || m_memory.attach(); }
    qint32 length()
    {
        m_memory.lock();
        const qint32 n = RecordChannelSegment::lengthLocked(m_memory);
        m_memory.unlock();
        return n;
    }
    // True only if a whole, valid message was read. Reading also empties the slot, which is what
    // lets a waiting sender write its next message, so taking one is how a test acknowledges it.
    bool take(YqYavOBSMessage& out)
    {
        m_memory.lock();
        const auto result = RecordChannelSegment::readLocked(m_memory, out);
        m_memory.unlock();
        return result == RecordChannelSegment::ReadResult::Message;
    }
    QSharedMemory& memory() { return m_memory; }

private:
    QSharedMemory m_memory;
};

// The process id keeps parallel runs apart and the counter keeps tests in one run apart, so no
// test meets a segment another one made. The tag is there for readable keys.
QString uniqueKey(const char* tag)
{
    static int n = 0;
    return QStringLiteral("yq-test-threads-%1-%2-%3").arg(QLatin1String(tag)).arg(QCoreApplication::applicationPid()).arg(++n);
}

// The recorder's engine log while it exists.
class EngineLog {
public:
    // The callback captures this, so the destructor has to unset it before the members go; a line
    // traced later would otherwise reach a dead object.
    EngineLog()
    {
        RecordChannelTrace::setEngineLog([this](const QByteArray& line) {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_lines << QString::fromUtf8(line);
        });
    }
    ~EngineLog() { RecordChannelTrace::setEngineLog(nullptr); }
    // Returns a copy taken under the lock, since the reader thread can append while the test
    // compares.
    QStringList lines()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_lines;
    }

private:
    std::mutex m_mutex;
    QStringList m_lines;
};

// Qt log lines of the channel while it exists.
class ChannelLog {
public:
    // The lines are cleared before the handler goes in, so output of an earlier test can't satisfy
    // a later one.
    ChannelLog() { s_lines.clear(); m_previous = qInstallMessageHandler(handle); }
    ~ChannelLog() { qInstallMessageHandler(m_previous); }
    QStringList lines() { std::lock_guard<std::mutex> lock(s_mutex); return s_lines; }

private:
    static void handle(QtMsgType, const QMessageLogContext&, const QString& message)
    {
        std::lock_guard<std::mutex> lock(s_mutex);
        s_lines << message;
    }
    static std::mutex s_mutex;
    static QStringList s_lines;
    QtMessageHandler m_previous;
};
std::mutex ChannelLog::s_mutex;
QStringList ChannelLog::s_lines;

// Both texts carry words that the trace test searches for afterwards, to prove that message
// content stays out of the logs. Change them here and that search must change too.
YqYavOBSMessage streaming()
{
    YqYavOBSMessage m = command(Type_StartStreaming);
    m.text1 = QStringLiteral("rtmp://127.0.0.1/live/secret-key");
    m.text2 = QStringLiteral("/tmp/lesson.mp4");
    return m;
}

// The sender resumes from the event loop, so retries and follow-up writes advance by rounds, not
// by real time. processEvents returns when nothing is pending, so spare rounds cost little.
void drainEvents(int rounds = 200)
{
    for (int i = 0; i < rounds; ++i)
        QCoreApplication::processEvents();
}
} // namespace

// Each test builds its own clock, key and threads and shares nothing with the others. Apart from
// the end of the trace test, no thread is started: slots and pollOnce() are called directly, which
// makes every step deterministic.
class TestThreads : public QObject {
    Q_OBJECT
private slots:
    void quitOvertakesCommandsAndCommandsOvertakeLowLevel();
    void unreadCommandGivesExactlyOneLocalResponse();
    void commandOlderThanGiveUpIsDroppedAtFirstRetry();
    void unreadHeartbeatIsOverwrittenAtOnce();
    void fiftyFirstMessageDropsTheOldestOfItsQueue();
    void heartbeatOnlyWhenAllQueuesAreEmpty();
    void tooLargeMessageComesBackLocally();
    void segmentLeftFromEarlierRunIsZeroed();
    void stoppedWriterWritesNothing();
    void segmentThatCantBeMadeGivesOneNoticeAndOnlyQueues();
    void oneTimeoutPerSilence();
    void heartbeatIsConsumedButNotPassedOn();
    void readerSurvivesBadSegmentContent();
    void recorderEndTracesTypeSizeAndStop();
    void clientEndDoesNotTrace();
};

void TestThreads::quitOvertakesCommandsAndCommandsOvertakeLowLevel()
{
    FakeClock clock;
    const QString key = uniqueKey("order");
    CRecordIPCSendThread sender(key);
    sender.setClock(&clock);
    // Queued before the segment exists, as commands issued right after the start are.
    sender.onReceiveSendMessage(low(Type_MicLevel));
    sender.onReceiveSendMessage(command(Type_StartRecord, 1));
    sender.onReceiveSendMessage(command(Type_StopRecord, 2));
    sender.onReceiveSendMessage(command(Type_QuitOBS));
    sender.onStart();
    QVERIFY(sender.hasSegment());
    Peer peer(key);
    QVERIFY(peer.attach());
    QList<qint32> order;
    // The bound of 20 makes a stuck sender fail the comparison below instead of hanging. Taking
    // before each event round means the sender finds the slot empty when it looks again.
    for (int i = 0; i < 20 && order.size() < 4; ++i) {
        YqYavOBSMessage m;
        if (peer.take(m))
            order << m.nType;
        drainEvents(1);
    }
    QCOMPARE(order, (QList<qint32>{Type_QuitOBS, Type_StartRecord, Type_StopRecord, Type_MicLevel}));
    // Each write is followed by a 200 ms pause.
    QCOMPARE(clock.elapsedMs(), qint64(4 * CRecordIPCSendThread::kPacingMs));
}

void TestThreads::unreadCommandGivesExactlyOneLocalResponse()
{
    FakeClock clock;
    const QString key = uniqueKey("unread");
    CRecordIPCSendThread sender(key);
    sender.setClock(&clock);
    QSignalSpy notices(&sender, &CRecordIPCSendThread::sigLocalMessage);
    sender.onStart();
    YqYavOBSMessage start = command(Type_StartPreview, 77);
    start.text1 = QStringLiteral("4294967297");
    sender.onReceiveSendMessage(start);
    // Stays queued behind the unread StartPreview, so that giving up has a next command to write.
    sender.onReceiveSendMessage(command(Type_EndPreview));
    Peer peer(key);
    QVERIFY(peer.attach());
    QVERIFY(peer.length() > 0);
    // Nobody takes the message during these rounds, so the clock moves solely by the sender's own
    // pauses until StartPreview, stamped kStart, is 9 s old.
    drainEvents(100);
    // Given up once 9 whole seconds passed, never before.
    QCOMPARE(notices.count(), 1);
    const auto notice = notices.at(0).at(0).value<YqYavOBSMessage>();
    QCOMPARE(notice.nType, qint32(Type_Response));
    // The local response names the failed command in spare and hands back its value1 and text1, so
    // the receiver can match it to the request. flag false marks the failure.
    QCOMPARE(notice.spare, qint32(Type_StartPreview));
    QCOMPARE(notice.flag, false);
    QCOMPARE(notice.level, 2);
    QCOMPARE(notice.value1, 77);
    QCOMPARE(notice.text1, QStringLiteral("4294967297"));
    QVERIFY(clock.elapsedMs() >= 9000);
    // The next command overwrote it and is waited for in its turn.
    YqYavOBSMessage m;
    QVERIFY(peer.take(m));
    QCOMPARE(m.nType, qint32(Type_EndPreview));
    // Further rounds with the slot already emptied: a command that was read must not raise a
    // notice later.
    drainEvents(200);
    QCOMPARE(notices.count(), 1);
}

void TestThreads::commandOlderThanGiveUpIsDroppedAtFirstRetry()
{
    FakeClock clock;
    const QString key = uniqueKey("old");
    CRecordIPCSendThread sender(key);
    sender.setClock(&clock);
    QSignalSpy notices(&sender, &CRecordIPCSendThread::sigLocalMessage);
    sender.onStart();
    // Stamped 9 s before the clock's start. It is still written, as age is looked at only on
    // retry; by then the clock has moved 200 ms, which reads as kStart, so the age is exactly 9
    // and the limit is reached.
    sender.onReceiveSendMessage(command(Type_StartRecord, 0, FakeClock::kStart - 9));
    sender.onReceiveSendMessage(command(Type_StopRecord));
    drainEvents(2);
    QCOMPARE(notices.count(), 1);
    QCOMPARE(notices.at(0).at(0).value<YqYavOBSMessage>().spare, qint32(Type_StartRecord));
    // Two writes and their pauses, no retry pause between them.
    QCOMPARE(clock.elapsedMs(), qint64(2 * CRecordIPCSendThread::kPacingMs));
}

void TestThreads::unreadHeartbeatIsOverwrittenAtOnce()
{
    FakeClock clock;
    const QString key = uniqueKey("beat");
    CRecordIPCSendThread sender(key);
    sender.setClock(&clock);
    QSignalSpy notices(&sender, &CRecordIPCSendThread::sigLocalMessage);
    sender.onStart();
    sender.onSendTimerTimeout();
    Peer peer(key);
    QVERIFY(peer.attach());
    QVERIFY(peer.length() > 0);
    // The heartbeat stays unread through these rounds; the sender must not treat it as a command
    // to be waited for.
    drainEvents(5);
    sender.onReceiveSendMessage(command(Type_StopRecord));
    YqYavOBSMessage m;
    QVERIFY(peer.take(m));
    QCOMPARE(m.nType, qint32(Type_StopRecord));
    // An overwritten heartbeat is lost without a local response, unlike a command that is given
    // up.
    QCOMPARE(notices.count(), 0);
}

void TestThreads::fiftyFirstMessageDropsTheOldestOfItsQueue()
{
    FakeClock clock;
    const QString key = uniqueKey("overflow");
    CRecordIPCSendThread sender(key);
    sender.setClock(&clock);
    // There is no segment before onStart, so nothing leaves the queue while it fills with value1 0
    // to 50.
    for (int i = 0; i < 51; ++i)
        sender.onReceiveSendMessage(command(Type_SetMicrophone, i));
    sender.onReceiveSendMessage(low(Type_MicLevel));
    // The limit of 50 holds per queue: the low-level message is kept beside a full command queue
    // and pushes nothing out.
    QCOMPARE(sender.queuedCount(1), 50);
    QCOMPARE(sender.queuedCount(2), 1);
    QCOMPARE(sender.queuedCount(0), 0);
    sender.onStart();
    Peer peer(key);
    QVERIFY(peer.attach());
    YqYavOBSMessage first;
    QVERIFY(peer.take(first));
    // The message with value1 0 was dropped, so the first to reach the peer carries 1.
    QCOMPARE(first.value1, 1);
}

void TestThreads::heartbeatOnlyWhenAllQueuesAreEmpty()
{
    FakeClock clock;
    const QString key = uniqueKey("idle");
    CRecordIPCSendThread sender(key);
    sender.setClock(&clock);
    sender.onStart();
    sender.onReceiveSendMessage(command(Type_StartRecord)); // written, left unread
    sender.onReceiveSendMessage(command(Type_StopRecord)); // waits in queue 1
    sender.onSendTimerTimeout();
    // The timer tick is skipped, not stored: a heartbeat kept in queue 2 would show up here as 1.
    QCOMPARE(sender.queuedCount(2), 0);
    QCOMPARE(sender.queuedCount(1), 1);

    Peer peer(key);
    QVERIFY(peer.attach());
    YqYavOBSMessage m;
    QVERIFY(peer.take(m));
    // Gives the sender rounds to see the empty slot and write StopRecord.
    drainEvents(3);
    QVERIFY(peer.take(m));
    QCOMPARE(m.nType, qint32(Type_StopRecord));
    // Lets the sender notice that StopRecord was read as well, so the next tick finds nothing
    // queued or outstanding.
    drainEvents(3);
    sender.onSendTimerTimeout();
    QVERIFY(peer.take(m));
    QCOMPARE(m.nType, qint32(Type_Heartbeat));
    QCOMPARE(m.level, 2);
}

void TestThreads::tooLargeMessageComesBackLocally()
{
    FakeClock clock;
    const QString key = uniqueKey("large");
    CRecordIPCSendThread sender(key);
    sender.setClock(&clock);
    QSignalSpy notices(&sender, &CRecordIPCSendThread::sigLocalMessage);
    sender.onStart();
    YqYavOBSMessage big = command(Type_StartStreaming);
    // 1000 characters make the message larger than the segment can take.
    big.text1 = QString(1000, QLatin1Char('u'));
    sender.onReceiveSendMessage(big);
    Peer peer(key);
    QVERIFY(peer.attach());
    // Nothing was written, not even a part, so the peer can't read a truncated message.
    QCOMPARE(peer.length(), 0);
    QCOMPARE(notices.count(), 1);
    const auto notice = notices.at(0).at(0).value<YqYavOBSMessage>();
    QCOMPARE(notice.nType, qint32(Type_Response));
    QCOMPARE(notice.spare, qint32(Type_StartStreaming));
    // Not waited for: the next command goes out at once.
    drainEvents(3);
    sender.onReceiveSendMessage(command(Type_StopStreaming));
    YqYavOBSMessage m;
    QVERIFY(peer.take(m));
    QCOMPARE(m.nType, qint32(Type_StopStreaming));
}

// A leftover command would look new to a peer that attaches, so the start has to clear it.
void TestThreads::segmentLeftFromEarlierRunIsZeroed()
{
    const QString key = uniqueKey("stale");
    // This handle stays attached for the whole test, which keeps the segment alive. The sender
    // therefore can't create it afresh and has to take over the existing one.
    QSharedMemory earlier(key);
    QVERIFY2(earlier.create(RecordChannelSegment::kSize), qPrintable(earlier.errorString()));
    earlier.lock();
    RecordChannelSegment::writeLocked(earlier, command(Type_StartRecord).toBytes());
    earlier.unlock();
    FakeClock clock;
    CRecordIPCSendThread sender(key);
    sender.setClock(&clock);
    sender.onStart();
    QVERIFY(sender.hasSegment());
    // Read through the older handle: both map the same memory, so the cleared length is visible
    // here.
    earlier.lock();
    const qint32 length = RecordChannelSegment::lengthLocked(earlier);
    earlier.unlock();
    QCOMPARE(length, 0);
}

void TestThreads::stoppedWriterWritesNothing()
{
    FakeClock clock;
    const QString key = uniqueKey("stop");
    CRecordIPCSendThread sender(key);
    sender.setClock(&clock);
    sender.onStart();
    // Set after onStart, so the segment exists and an empty slot can't be blamed on a missing one.
    sender.setStop(true);
    drainEvents(3);
    sender.onReceiveSendMessage(command(Type_StartRecord));
    sender.onSendTimerTimeout();
    Peer peer(key);
    QVERIFY(peer.attach());
    QCOMPARE(peer.length(), 0);
}

void TestThreads::segmentThatCantBeMadeGivesOneNoticeAndOnlyQueues()
{
    FakeClock clock;
    CRecordIPCSendThread sender{QString()}; // no key: the segment can't be made
    sender.setClock(&clock);
    QSignalSpy notices(&sender, &CRecordIPCSendThread::sigLocalMessage);
    sender.onStart();
    QVERIFY(!sender.hasSegment());
    QCOMPARE(notices.count(), 1);
    const auto notice = notices.at(0).at(0).value<YqYavOBSMessage>();
    QCOMPARE(notice.nType, qint32(Type_ShareMemoryError));
    QCOMPARE(notice.level, 1);
    QVERIFY(!notice.text1.isEmpty());
    for (int i = 0; i < 60; ++i)
        sender.onReceiveSendMessage(command(Type_SetMicrophone, i));
    drainEvents(5);
    // 60 messages went in and the 10 oldest were dropped. The notice count below stays at 1, so
    // neither queueing nor dropping raises a notice of its own.
    QCOMPARE(sender.queuedCount(1), 50);
    QCOMPARE(notices.count(), 1);
    // No write and no retry took place, since either would have slept on the clock.
    QCOMPARE(clock.elapsedMs(), qint64(0));
}

void TestThreads::oneTimeoutPerSilence()
{
    FakeClock clock;
    const QString key = uniqueKey("silence");
    CRecordIPCReadThread reader(key);
    reader.setClock(&clock);
    QSignalSpy messages(&reader, &CRecordIPCReadThread::sigMessage);
    // The peer's segment doesn't exist yet: those polls count as silence too.
    for (int i = 0; i < 99; ++i)
        reader.pollOnce();
    QCOMPARE(messages.count(), 0);
    reader.pollOnce();
    QCOMPARE(messages.count(), 1);
    QCOMPARE(messages.at(0).at(0).value<YqYavOBSMessage>().nType, qint32(Type_ReadTimeout));
    // Another 250 silent polls add nothing: the timeout is reported once and is armed again by the
    // next message read.
    for (int i = 0; i < 250; ++i)
        reader.pollOnce();
    QCOMPARE(messages.count(), 1);

    QSharedMemory peer(key);
    QVERIFY2(peer.create(RecordChannelSegment::kSize), qPrintable(peer.errorString()));
    peer.lock();
    RecordChannelSegment::zeroLocked(peer);
    RecordChannelSegment::writeLocked(peer, command(Type_InitOBSSuccess).toBytes());
    peer.unlock();
    // The poll that attaches does not read, so a message already waiting needs a second one.
    reader.pollOnce(); // attaches
    reader.pollOnce(); // reads
    QCOMPARE(messages.count(), 2);
    QCOMPARE(messages.at(1).at(0).value<YqYavOBSMessage>().nType, qint32(Type_InitOBSSuccess));
    QCOMPARE(reader.silenceCount(), 0);
    // The message reset the count to 0, so a full 100 polls are needed before the third signal,
    // the second timeout.
    for (int i = 0; i < 100; ++i)
        reader.pollOnce();
    QCOMPARE(messages.count(), 3);
    QCOMPARE(messages.at(2).at(0).value<YqYavOBSMessage>().nType, qint32(Type_ReadTimeout));
}

void TestThreads::heartbeatIsConsumedButNotPassedOn()
{
    const QString key = uniqueKey("hb");
    QSharedMemory peer(key);
    QVERIFY2(peer.create(RecordChannelSegment::kSize), qPrintable(peer.errorString()));
    CRecordIPCReadThread reader(key);
    QSignalSpy messages(&reader, &CRecordIPCReadThread::sigMessage);
    reader.pollOnce();
    // Builds up silence so that the 0 checked below proves a reset. 50 stays under the 100 that
    // would emit a timeout and spoil the message count.
    for (int i = 0; i < 50; ++i)
        reader.pollOnce();
    peer.lock();
    RecordChannelSegment::writeLocked(peer, low(Type_Heartbeat).toBytes());
    peer.unlock();
    reader.pollOnce();
    QCOMPARE(reader.silenceCount(), 0);
    QCOMPARE(messages.count(), 0);
    peer.lock();
    const qint32 length = RecordChannelSegment::lengthLocked(peer);
    peer.unlock();
    // The slot must be emptied even though no signal was sent, otherwise the peer would see its
    // heartbeat as unread.
    QCOMPARE(length, 0);
}

void TestThreads::readerSurvivesBadSegmentContent()
{
    const QString key = uniqueKey("bad");
    QSharedMemory peer(key);
    QVERIFY2(peer.create(RecordChannelSegment::kSize), qPrintable(peer.errorString()));
    CRecordIPCReadThread reader(key);
    QSignalSpy messages(&reader, &CRecordIPCReadThread::sigMessage);
    reader.pollOnce();
    // A length beyond the segment: left alone, nothing passed on.
    peer.lock();
    RecordChannelSegment::setLengthLocked(peer, 5000);
    peer.unlock();
    reader.pollOnce();
    // Polled twice, as the bad length is still there the second time and must be tolerated again.
    reader.pollOnce();
    QCOMPARE(messages.count(), 0);
    // Bytes that are no message (unknown type 99): consumed and dropped.
    YqYavOBSMessage unknown = command(Type_StartRecord);
    unknown.nType = 99;
    peer.lock();
    // The write replaces the bad length, so the segment is usable again without being recreated.
    RecordChannelSegment::writeLocked(peer, unknown.toBytes());
    peer.unlock();
    reader.pollOnce();
    QCOMPARE(messages.count(), 0);
    // The reader goes on.
    peer.lock();
    RecordChannelSegment::writeLocked(peer, command(Type_Response, 5).toBytes());
    peer.unlock();
    reader.pollOnce();
    QCOMPARE(messages.count(), 1);
    QCOMPARE(messages.at(0).at(0).value<YqYavOBSMessage>().value1, 5);
}

// The recorder's end: each message read and written (heartbeats and microphone levels aside)
// with its type and size, never its bytes; a line when each thread stops.
void TestThreads::recorderEndTracesTypeSizeAndStop()
{
    EngineLog engine;
    ChannelLog qt;
    FakeClock clock;
    const QString readKey = uniqueKey("trace-read");
    QSharedMemory peer(readKey);
    QVERIFY2(peer.create(RecordChannelSegment::kSize), qPrintable(peer.errorString()));
    CRecordIPCReadThread reader(readKey);
    reader.setClock(&clock);
    reader.setTraced(true);
    reader.pollOnce();
    const QByteArray bytes = streaming().toBytes();
    // Three messages go in and one line is expected: the exact list comparison shows that the
    // heartbeat and the microphone level left no trace.
    for (const QByteArray& message : {low(Type_Heartbeat).toBytes(), low(Type_MicLevel).toBytes(), bytes}) {
        peer.lock();
        RecordChannelSegment::writeLocked(peer, message);
        peer.unlock();
        reader.pollOnce();
    }
    QCOMPARE(engine.lines(), QStringList{QStringLiteral("CRecordIPCReadThread::run mess.nType: 13, *pDataSize: %1")
                                             .arg(bytes.size())});
    // The Qt line differs from the engine line: it has a prefix, two spaces before the number and
    // no size, so each is compared on its own.
    QVERIFY(qt.lines().contains(QStringLiteral("yqyavrecord CRecordIPCReadThread::run mess.nType:  13")));

    const QString writeKey = uniqueKey("trace-write");
    CRecordIPCSendThread sender(writeKey);
    sender.setClock(&clock);
    sender.setTraced(true);
    sender.onStart();
    sender.onSendTimerTimeout(); // a heartbeat
    Peer reading(writeKey);
    QVERIFY(reading.attach());
    YqYavOBSMessage taken;
    // Empties the slot before the command is sent, so the command is written straight away.
    QVERIFY(reading.take(taken));
    sender.onReceiveSendMessage(streaming());
    QVERIFY(reading.take(taken));
    QCOMPARE(taken.nType, qint32(Type_StartStreaming));
    const QString written = QStringLiteral("yqyavrecord CRecordIPCSendThread send buffer.size(): %1, m_lastSentMess.nType: 13")
                                .arg(bytes.size());
    // mid(1) skips the reader's line. The single line left belongs to the command, so the
    // heartbeat write was not traced.
    QCOMPARE(engine.lines().mid(1), QStringList{written});
    QVERIFY(qt.lines().contains(QStringLiteral("yqyavrecord CRecordIPCSendThread send buffer.size(): %1").arg(bytes.size())));

    // A stopped writer says so each time it is asked to write, its own stop included.
    sender.setStop(true);
    drainEvents(3);
    // The source line number is matched as any digits, so edits to the sender don't break the
    // test.
    const QRegularExpression writerExit(
        QStringLiteral("^onSendMessage:.*CRecordIPCSendThread\\.cpp:\\d+:  thread exit \\.\\.\\.\\.$"));
    // Without this the loop below would pass on an empty list.
    QVERIFY(engine.lines().size() > 2);
    for (const QString& line : engine.lines().mid(2))
        QVERIFY2(writerExit.match(line).hasMatch(), qPrintable(line));
    const int beforeReader = engine.lines().size();
    reader.setStop(true);
    reader.start();
    QVERIFY(reader.wait(5000));
    QCOMPARE(engine.lines().size(), beforeReader); // stopped before it ran: no loop to leave
    reader.setStop(false);
    reader.start();
    // Real time, unlike elsewhere: the thread has to enter its loop before it is stopped, or it
    // would leave no exit line, as in the run above.
    QTest::qWait(50);
    reader.setStop(true);
    QVERIFY(reader.wait(5000));
    // Exactly one line per stopped loop, however many polls it made.
    QCOMPARE(engine.lines().size(), beforeReader + 1);
    QVERIFY2(QRegularExpression(QStringLiteral("^run:.*CRecordIPCReadThread\\.cpp:\\d+:  thread exit \\.\\.\\.\\.$"))
                 .match(engine.lines().last()).hasMatch(),
             qPrintable(engine.lines().last()));
    // Checks both logs in full, the exit lines included, for any piece of the streaming message's
    // texts.
    for (const QString& line : engine.lines() + qt.lines())
        QVERIFY2(!line.contains(QLatin1String("secret-key")) && !line.contains(QLatin1String("lesson.mp4")), qPrintable(line));
}

// Neither thread gets setTraced(true), so this covers the default. The engine log is installed all
// the same, which shows that the silence comes from the threads and not from a missing listener.
void TestThreads::clientEndDoesNotTrace()
{
    EngineLog engine;
    ChannelLog qt;
    FakeClock clock;
    const QString key = uniqueKey("untraced");
    CRecordIPCSendThread sender(key);
    sender.setClock(&clock);
    sender.onStart();
    sender.onReceiveSendMessage(streaming());
    Peer reading(key);
    QVERIFY(reading.attach());
    YqYavOBSMessage taken;
    QVERIFY(reading.take(taken));
    sender.setStop(true);
    drainEvents(3);
    // Reads the sender's own segment, so one message passes through both untraced ends. The first
    // poll attaches and the second reads.
    CRecordIPCReadThread reader(key);
    reader.pollOnce();
    // Clearing the stop lets the same sender write again without another onStart.
    sender.setStop(false);
    sender.onReceiveSendMessage(streaming());
    reader.pollOnce();
    QVERIFY(engine.lines().isEmpty());
    // Other Qt output is allowed here; only lines with the trace prefix count as a failure.
    for (const QString& line : qt.lines())
        QVERIFY2(!line.startsWith(QLatin1String("yqyavrecord")), qPrintable(line));
}

// Provides a QCoreApplication without a GUI, which processEvents and the application's process id
// rely on.
QTEST_GUILESS_MAIN(TestThreads)
#include "tst_threads.moc"
