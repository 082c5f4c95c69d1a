// The client's facade of the recorder channel, its process utilities, and two processes
// talking over real segments (this program run a second time as the recorder's end).
#include "CRecordIPCReadThread.h"
#include "CYqYavOBSControl.h"
#include "CYqYavOBSManager.h"
#include "RecordChannelSegment.h"
#include "RecordProcessUtils.h"
#include "otheruser/YqOtherUser.h"

#include <QProcess>
#include <QSharedMemory>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

#include <cstdio>
#include <cstring>
#include <sys/shm.h>

namespace {
// The recorder's side as a test double: answers every command, quits on Type_QuitOBS.
int runRecorderPeer(int argc, char** argv, qint64 clientPid)
{
    QCoreApplication app(argc, argv);
    // Built as the Recorder end with the client's pid as owner, so this end's write key is the
    // client's read key and the other way round.
    CYqYavOBSControl recorder(RecordChannelEnd::Recorder, clientPid);
    QObject::connect(&recorder, &CYqYavOBSControl::sigMessage, &app, [&](const YqYavOBSMessage& m) {
        // The zero timer lets this handler return to the event loop before the exit takes effect.
        // Exit code 0 marks a quit that was asked for, the one ending the parent test accepts.
        if (m.nType == Type_QuitOBS) {
            recorder.quitOBS();
            QTimer::singleShot(0, &app, [&app] { app.exit(0); });
            return;
        }
        // A channel failure ends the double with its own code, 3, so the parent sees a failed
        // exchange at once and does not wait for an answer that will not come.
        if (m.nType == Type_ReadTimeout || m.nType == Type_ShareMemoryError) {
            app.exit(3);
            return;
        }
        YqYavOBSMessage reply;
        reply.nType = Type_Response;
        reply.flag = true;
        // `spare` carries the type of the command being answered. All replies have the type
        // Type_Response, so this is what lets the client tell the answer to Type_InitOBS from the
        // one to Type_StartPreview.
        reply.spare = m.nType;
        reply.value1 = m.value1;
        reply.value2 = m.value2;
        reply.value3 = m.value3;
        reply.text1 = m.text1;
        reply.text2 = m.text2;
        recorder.sendMessage(reply);
    });
    recorder.startOBS();
    // Sent without being asked for: the client's test waits for this message before it gives its
    // first command.
    recorder.sendMessage(Type_InitOBSSuccess, QStringLiteral("OBSInit Success!"));
    // If the quit command does not arrive, the process ends itself after 20 s with code 2, so a
    // failed test leaves no process behind for long.
    QTimer::singleShot(20000, &app, [&app] { app.exit(2); });
    return app.exec();
}

// A writer that dies half-way through a message, holding the segment's lock.
int runVanishingWriter(const QString& key)
{
    // Attaches only, so the test must have created the segment under this key first. Without it,
    // or without the lock, the process ends with 4 and prints nothing.
    QSharedMemory memory(key);
    if (!memory.attach() || !memory.lock())
        return 4;
    char* data = static_cast<char*>(memory.data());
    // Fills the segment with a non-zero pattern, so the part of the message that is not written
    // below holds junk and not zeros that could pass for empty fields.
    std::memset(data, 0xA5, size_t(memory.size()));
    YqYavOBSMessage m;
    m.nType = Type_StartRecord;
    const QByteArray bytes = m.toBytes();
    // Only the first 10 bytes of the message follow the length field, yet the length set next is
    // that of the whole message. A reader finds a plausible length with a broken body behind it.
    std::memcpy(data + RecordChannelSegment::kLengthFieldSize, bytes.constData(), 10);
    RecordChannelSegment::setLengthLocked(memory, bytes.size());
    // This line tells the parent that the lock is taken. Standard output to a pipe is buffered, so
    // without the flush the word would stay in this process during the sleep and be lost with the
    // kill.
    std::fputs("held\n", stdout);
    std::fflush(stdout);
    QThread::sleep(30); // killed here
    return 5;
}

// The part of the push address that the test looks for in the segment's raw bytes.
const char kStreamKey[] = "SECRETKEY-4c1d";

// The client's end of a channel that someone else may have got at first: sends a push address,
// reports on standard output every message its listeners get ("message <type> <text1>"), then
// quits. Ends by itself; a channel that can't quit keeps it running.
int runChannelUnderAttack(int argc, char** argv, qint64 owner)
{
    QCoreApplication app(argc, argv);
    // The entry does nothing and reports success, so no recorder answers and only the client's end
    // of the channel runs here.
    CYqYavOBSManager::setRecorderEntry([](int, char**) { return 0; });
    // Made with `new` so that it can be deleted after the event loop and before "ended" is
    // printed. That word then proves that the destructor came back.
    auto* control = new CYqYavOBSControl(RecordChannelEnd::Client, owner);
    QObject::connect(control, &CYqYavOBSControl::sigMessage, &app, [](const YqYavOBSMessage& m) {
        std::printf("message %d %s\n", m.nType, m.text1.toLocal8Bit().constData());
        std::fflush(stdout);
    });
    control->startOBS();
    control->startStreaming(QStringLiteral("rtmp://push.example/live/") + QLatin1String(kStreamKey),
                            QStringLiteral("/r/b.mp4"));
    // The start and its notices get 3 s before the quit. The exit comes 500 ms after the quit
    // delay has run out, because the delayed stop needs the event loop to be still running.
    QTimer::singleShot(3000, &app, [&app, control] {
        control->quitOBS();
        QTimer::singleShot(CYqYavOBSControl::kQuitDelayMs + 500, &app, [&app] { app.exit(0); });
    });
    const int code = app.exec();
    delete control; // waits for the channel's threads
    std::printf("ended\n");
    std::fflush(stdout);
    return code;
}

// Runs the channel of `owner` in a process of its own; its output, and whether it ended.
QByteArray runChannel(qint64 owner, bool* ended)
{
    QProcess channel;
    // Only standard error is passed on to the test's own output. Standard output stays with this
    // object, to be read and returned.
    channel.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    channel.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--channel-under-attack"), QString::number(owner)});
    *ended = channel.waitForFinished(20000);
    // Read before a possible kill, so a channel that hangs still shows the messages it had printed
    // by then.
    const QByteArray output = channel.readAllStandardOutput();
    if (!*ended) {
        channel.kill();
        channel.waitForFinished(5000);
    }
    return output;
}

// A raw segment image: the length field, then the message.
QByteArray segmentImage(const YqYavOBSMessage& m)
{
    // The length is copied in the machine's own byte order, as both processes run on the same
    // machine. A message of 40 bytes gives an image of kLengthFieldSize + 40 bytes.
    const QByteArray bytes = m.toBytes();
    QByteArray image(RecordChannelSegment::kLengthFieldSize, '\0');
    const qint32 length = bytes.size();
    std::memcpy(image.data(), &length, sizeof length);
    return image + bytes;
}

// Runs the operation numbered `op` on the facade.
void runOperation(CYqYavOBSControl& control, int op)
{
    // The numbers are those of the `op` column in commandsBecomeMessages_data(), so the two lists
    // must change together. A number without a case sends nothing, and the test then fails on its
    // count of one message.
    switch (op) {
    case 0: control.initOBS(0x81234567u, QStringLiteral("1280-720")); break;
    case 1: control.startPreview(640, 360, Q_UINT64_C(0x123456789)); break;
    case 2: control.endPreview(); break;
    case 3: control.startMicMeter(); break;
    case 4: control.stopMicMeter(); break;
    case 5: control.startRecord(QStringLiteral("/r/a.mp4")); break;
    case 6: control.stopRecord(); break;
    case 7: control.pauseRecording(); break;
    case 8: control.unpauseRecording(); break;
    case 9: control.startStreaming(QStringLiteral("rtmp://h/app"), QStringLiteral("/r/b.mp4")); break;
    case 10: control.stopStreaming(); break;
    case 11: control.setMicrophone(QStringLiteral("USB Mic")); break;
    case 12: control.setLoudspeaker(QStringLiteral("Speakers")); break;
    case 13: control.sendMessage(Type_SetMicrophone, QString()); break;
    }
}

struct EntryProbe {
    int calls = 0;
    int argc = 0;
    QByteArray word;
};
EntryProbe s_probe;

int probeEntry(int argc, char** argv)
{
    ++s_probe.calls;
    s_probe.argc = argc;
    // Copies the word, since the argument array belongs to the caller and the test reads the probe
    // after the call. With no argument the word is a null array.
    s_probe.word = argc > 0 && argv[0] ? QByteArray(argv[0]) : QByteArray();
    return 0;
}

// Owner ids no real process of this test uses, so these channels never meet the peer test's.
qint64 fakeOwner()
{
    static qint64 n = 0;
    // The counter gives each call in this process a new id: with pid 1234 the first two calls
    // return 900012341 and 900012342. Segments left by one case are therefore not met by the next.
    return 900000000 + QCoreApplication::applicationPid() * 10 + (++n);
}

// The messages of a signal emitted on the channel's threads, taken on the test's own thread.
class QueuedMessages : public QObject {
public:
    // A template, so that it takes the facade as well as a bare reader thread, as long as the
    // signal carries a YqYavOBSMessage.
    template <typename Sender, typename Signal>
    QueuedMessages(const Sender* sender, Signal signal)
    {
        // With `this` as context and a queued connection, the list is only touched on the thread
        // this object lives in and needs no lock. In return, nothing arrives until that thread
        // runs its event loop.
        connect(sender, signal, this, [this](const YqYavOBSMessage& m) { m_messages << m; }, Qt::QueuedConnection);
    }
    int count() const { return m_messages.size(); }
    bool isEmpty() const { return m_messages.isEmpty(); }
    // The reference points into the list, so it must not be kept over a wait, during which new
    // messages may be appended.
    const YqYavOBSMessage& at(int i) const { return m_messages.at(i); }

private:
    QList<YqYavOBSMessage> m_messages;
};

// Looks for a message of this type, and of this `spare` unless it is negative. Each call starts
// again at the first message received, so an answer that came during an earlier wait is still
// found. `out` may be null; it is left as it was on a time-out.
bool waitFor(QueuedMessages& messages, int type, int spare, YqYavOBSMessage* out, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    int seen = 0;
    while (timer.elapsed() < timeoutMs) {
        // `seen` keeps its place between the polls, so each message is compared once per call.
        for (; seen < messages.count(); ++seen) {
            const YqYavOBSMessage& m = messages.at(seen);
            if (m.nType == type && (spare < 0 || m.spare == spare)) {
                if (out)
                    *out = m;
                return true;
            }
        }
        // Runs the event loop, which is what delivers the queued messages. A plain sleep here
        // would leave the list unchanged until the time-out.
        QTest::qWait(20);
    }
    return false;
}
} // namespace

// QTest runs init() and cleanup() around each function and each data row. The cases use either the
// probe entry in this process, with made-up owners, or real child processes of this same program,
// whose roles main() picks by argument.
class TestControl : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void commandsBecomeMessages_data();
    void commandsBecomeMessages();
    void levelWord_data();
    void levelWord();
    void startTwiceStartsOnceAndLogLevelFollowsTheSetting();
    void quitGoesFirstAndStopsTheChannelLater();
    void startDuringTheQuitDelayRestartsAfterTheStop();
    void lastRequestWithinTheQuitDelayWins_data();
    void lastRequestWithinTheQuitDelayWins();
    void commandsWhileStoppedAreDropped();
    void sendNoticesReachTheFacadesListenersQueued();
    void segmentNamesCarryTheOwner();
    void processLookupReadsProc();
    void purgeRemovesOnlyTheNamedSegments();
    void twoProcessesTalkOverRealSegments();
    void writerVanishingMidMessageLeavesTheReaderGoing();
    void segmentsOfAnotherUserAreRefused_data();
    void segmentsOfAnotherUserAreRefused();
    void quitEndsWhileTheLockIsHeld_data();
    void quitEndsWhileTheLockIsHeld();
};

void TestControl::init()
{
    s_probe = EntryProbe();
    // The entry and the log query are static settings shared by all managers, so they are set anew
    // for each case.
    CYqYavOBSManager::setRecorderEntry(probeEntry);
    CYqYavOBSManager::setRecorderLogOpenQuery({});
}

void TestControl::cleanup()
{
    // Drops the entry after each case. twoProcessesTalkOverRealSegments() installs one that refers
    // to a local QProcess, which is gone once that function has returned.
    CYqYavOBSManager::setRecorderEntry({});
    CYqYavOBSManager::setRecorderLogOpenQuery({});
}

void TestControl::commandsBecomeMessages_data()
{
    QTest::addColumn<int>("op");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("value1");
    QTest::addColumn<int>("value2");
    QTest::addColumn<int>("value3");
    QTest::addColumn<QString>("text1");
    QTest::addColumn<QString>("text2");
    // Empty but not null, unlike QString(). The test checks the difference, so the two must not be
    // swapped in the rows below.
    const QString empty = QStringLiteral("");
    // The value has its top bit set and comes out as a negative int: 0x81234567 is 2166572391
    // unsigned and -2128394905 in `value1`.
    QTest::newRow("initOBS") << 0 << int(Type_InitOBS) << int(0x81234567u) << 0 << 0 << QStringLiteral("1280-720") << QString();
    // 0x123456789 does not fit in 32 bits. `value1` holds the low half, 0x23456789, and `text1`
    // the whole id in decimal, 4886718345; the size goes into `value2` and `value3`.
    QTest::newRow("startPreview, 64-bit view id") << 1 << int(Type_StartPreview) << 0x23456789 << 640 << 360
                                                  << QStringLiteral("4886718345") << QString();
    QTest::newRow("endPreview") << 2 << int(Type_EndPreview) << 0 << 0 << 0 << empty << QString();
    QTest::newRow("startMicMeter") << 3 << int(Type_StartMicMeter) << 0 << 0 << 0 << empty << QString();
    QTest::newRow("stopMicMeter") << 4 << int(Type_StopMicMeter) << 0 << 0 << 0 << empty << QString();
    QTest::newRow("startRecord") << 5 << int(Type_StartRecord) << 0 << 0 << 0 << QStringLiteral("/r/a.mp4") << QString();
    QTest::newRow("stopRecord") << 6 << int(Type_StopRecord) << 0 << 0 << 0 << empty << QString();
    QTest::newRow("pauseRecording") << 7 << int(Type_PauseRecording) << 0 << 0 << 0 << empty << QString();
    QTest::newRow("unpauseRecording") << 8 << int(Type_UnpauseRecording) << 0 << 0 << 0 << empty << QString();
    QTest::newRow("startStreaming") << 9 << int(Type_StartStreaming) << 0 << 0 << 0 << QStringLiteral("rtmp://h/app")
                                    << QStringLiteral("/r/b.mp4");
    QTest::newRow("stopStreaming") << 10 << int(Type_StopStreaming) << 0 << 0 << 0 << empty << QString();
    QTest::newRow("setMicrophone") << 11 << int(Type_SetMicrophone) << 0 << 0 << 0 << QStringLiteral("USB Mic") << QString();
    QTest::newRow("setLoudspeaker") << 12 << int(Type_SetLoudspeaker) << 0 << 0 << 0 << QStringLiteral("Speakers") << QString();
    // A null text given to sendMessage() stays null, while commands that have no text of their own
    // send an empty one.
    QTest::newRow("sendMessage with a null text") << 13 << int(Type_SetMicrophone) << 0 << 0 << 0 << QString() << QString();
}

void TestControl::commandsBecomeMessages()
{
    QFETCH(int, op);
    QFETCH(int, type);
    QFETCH(int, value1);
    QFETCH(int, value2);
    QFETCH(int, value3);
    QFETCH(QString, text1);
    QFETCH(QString, text2);
    CYqYavOBSControl control(RecordChannelEnd::Client, fakeOwner());
    // The start has to come first, as a stopped channel drops commands. The spy is made after it
    // and so counts only what the operation sends.
    control.startOBS();
    QSignalSpy sent(control.manager(), &CYqYavOBSManager::sigSendMessageToThread);
    runOperation(control, op);
    QCOMPARE(sent.count(), 1);
    const auto m = sent.at(0).at(0).value<YqYavOBSMessage>();
    QCOMPARE(m.nType, type);
    // Ordinary commands carry level 1; the quit message is the one expected with level 0.
    QCOMPARE(m.level, 1);
    QCOMPARE(m.flag, false);
    QCOMPARE(m.spare, 0);
    QCOMPARE(m.value1, value1);
    QCOMPARE(m.value2, value2);
    QCOMPARE(m.value3, value3);
    QCOMPARE(m.text1, text1);
    // Comparing a null with an empty QString gives equal, so the null state needs a check of its
    // own.
    QCOMPARE(m.text1.isNull(), text1.isNull());
    QCOMPARE(m.text2.isNull(), text2.isNull());
    QCOMPARE(m.text2, text2);
    QVERIFY(control.exeIsRunning(QStringLiteral("anything")));
}

void TestControl::levelWord_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<QByteArray>("word");
    QTest::newRow("100") << 100 << QByteArray("error");
    QTest::newRow("200") << 200 << QByteArray("warn");
    QTest::newRow("300") << 300 << QByteArray("info");
    QTest::newRow("400") << 400 << QByteArray("debug");
    // A level outside the four known ones falls back to "info".
    QTest::newRow("other") << 7 << QByteArray("info");
}

void TestControl::levelWord()
{
    QFETCH(int, level);
    QFETCH(QByteArray, word);
    CYqYavOBSManager manager(RecordChannelEnd::Client, fakeOwner());
    // The probe is read straight after this call, so the entry must have run before it returns.
    // The level word is the only argument and stands at index 0, where a program name would
    // usually be.
    manager.StartRecordProgramThread(level);
    QCOMPARE(s_probe.calls, 1);
    QCOMPARE(s_probe.argc, 1);
    QCOMPARE(s_probe.word, word);
}

void TestControl::startTwiceStartsOnceAndLogLevelFollowsTheSetting()
{
    // Set before the start, which is when the level is chosen: true gives the word "info", false
    // gives "error".
    CYqYavOBSManager::setRecorderLogOpenQuery([] { return true; });
    CYqYavOBSControl control(RecordChannelEnd::Client, fakeOwner());
    control.startOBS();
    control.startOBS();
    QCOMPARE(s_probe.calls, 1);
    QCOMPARE(s_probe.word, QByteArray("info"));
    QVERIFY(control.manager()->isStarted());
    // Quitting on the manager stops the channel at once, without the facade's delay, so the start
    // that follows is a real second start.
    control.manager()->quitOBS();
    CYqYavOBSManager::setRecorderLogOpenQuery([] { return false; });
    control.startOBS();
    QCOMPARE(s_probe.calls, 2);
    QCOMPARE(s_probe.word, QByteArray("error"));
}

void TestControl::quitGoesFirstAndStopsTheChannelLater()
{
    CYqYavOBSControl control(RecordChannelEnd::Client, fakeOwner());
    control.startOBS();
    // Made after the start and before the quit, so the quit message is the first entry recorded.
    QSignalSpy sent(control.manager(), &CYqYavOBSManager::sigSendMessageToThread);
    control.quitOBS();
    QCOMPARE(sent.count(), 1);
    const auto quit = sent.at(0).at(0).value<YqYavOBSMessage>();
    QCOMPARE(quit.nType, qint32(Type_QuitOBS));
    QCOMPARE(quit.level, 0);
    // Commands within the delay still go to the channel.
    control.stopRecord();
    QCOMPARE(sent.count(), 2);
    // The quit has only been announced so far; the channel stays up during the delay so that the
    // message can still go out.
    QVERIFY(control.manager()->isStarted());
    // The stop comes from the event loop, which this macro keeps running while it waits.
    QTRY_VERIFY_WITH_TIMEOUT(!control.manager()->isStarted(), 3000);
    // A later start brings the recorder library up again with fresh threads.
    control.startOBS();
    QCOMPARE(s_probe.calls, 2);
    QVERIFY(control.manager()->isStarted());
}

void TestControl::startDuringTheQuitDelayRestartsAfterTheStop()
{
    CYqYavOBSControl control(RecordChannelEnd::Client, fakeOwner());
    control.startOBS();
    control.quitOBS();
    control.startOBS();
    // The start asked for within the delay is held back: the entry has still been called only
    // once.
    QCOMPARE(s_probe.calls, 1);
    // Made after the quit message went out, so that message is not counted. The manager is the
    // same object before and after the restart, which keeps the spy connected.
    QSignalSpy restarted(control.manager(), &CYqYavOBSManager::sigSendMessageToThread);
    QTRY_COMPARE_WITH_TIMEOUT(s_probe.calls, 2, 3000);
    QVERIFY(control.manager()->isStarted());
    // The restarted channel takes commands.
    control.stopRecord();
    // Exactly one: the restart itself sends no command, and the one given after it is not lost.
    QCOMPARE(restarted.count(), 1);
}

void TestControl::lastRequestWithinTheQuitDelayWins_data()
{
    // What follows a start and a quit within one quit delay, and whether the recorder runs after it.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<bool>("running");
    // Previously the second quit left the restart asked for by the start, and the recorder came
    // back up after the user had quit it.
    QTest::newRow("start, quit") << QStringList{"start", "quit"} << false;
    QTest::newRow("start, quit, start") << QStringList{"start", "quit", "start"} << true;
    // Two starts count as one request, so a single quit cancels both.
    QTest::newRow("start, start, quit") << QStringList{"start", "start", "quit"} << false;
}

void TestControl::lastRequestWithinTheQuitDelayWins()
{
    QFETCH(QStringList, steps);
    QFETCH(bool, running);
    CYqYavOBSControl control(RecordChannelEnd::Client, fakeOwner());
    control.startOBS();
    control.quitOBS();
    for (const QString& step : steps) {
        if (step == QLatin1String("start"))
            control.startOBS();
        else
            control.quitOBS();
    }
    // Whatever the steps were, nothing restarts before the delay is over.
    QCOMPARE(s_probe.calls, 1);
    // Both conditions are needed. When a restart is expected, isStarted() is already true during
    // the delay, and only the second call of the entry shows that the stop and the restart have
    // happened.
    QTRY_VERIFY_WITH_TIMEOUT(control.manager()->isStarted() == running && s_probe.calls == (running ? 2 : 1), 3000);
    // Past another delay nothing changes.
    QTest::qWait(CYqYavOBSControl::kQuitDelayMs + 300);
    // A request left over from an earlier step would act by now and change the state or the count.
    QCOMPARE(control.manager()->isStarted(), running);
    QCOMPARE(s_probe.calls, running ? 2 : 1);
}

void TestControl::sendNoticesReachTheFacadesListenersQueued()
{
    CYqYavOBSControl control(RecordChannelEnd::Client, fakeOwner());
    QList<YqYavOBSMessage> got;
    QList<bool> onGuiThread;
    // Declared after the two lists, so it is destroyed before them and takes the connection with
    // it. The handler can then no longer write to lists that are gone.
    QObject receiver;
    connect(&control, &CYqYavOBSControl::sigMessage, &receiver, [&](const YqYavOBSMessage& m) {
        got << m;
        onGuiThread << (QThread::currentThread() == receiver.thread());
    });
    control.startOBS();
    // Texts of 600 and 400 characters are refused, whereas the 500 and 499 sent in
    // twoProcessesTalkOverRealSegments() arrive whole.
    control.startStreaming(QString(600, QLatin1Char('u')), QString(400, QLatin1Char('p')));
    QTRY_COMPARE_WITH_TIMEOUT(got.size(), 1, 5000);
    QCOMPARE(got.at(0).nType, qint32(Type_Response));
    // The failure has the form of a recorder's answer: `spare` names the refused command and
    // `flag` is false.
    QCOMPARE(got.at(0).spare, qint32(Type_StartStreaming));
    QCOMPARE(got.at(0).flag, false);
    QVERIFY(onGuiThread.at(0));
}

void TestControl::commandsWhileStoppedAreDropped()
{
    CYqYavOBSControl control(RecordChannelEnd::Client, fakeOwner());
    QSignalSpy sent(control.manager(), &CYqYavOBSManager::sigSendMessageToThread);
    control.startRecord(QStringLiteral("/r/x.mp4"));
    // Without a start the command is neither sent nor kept for later, and it does not bring the
    // recorder up.
    QCOMPARE(sent.count(), 0);
    QCOMPARE(s_probe.calls, 0);
}

void TestControl::segmentNamesCarryTheOwner()
{
    CYqYavOBSManager client(RecordChannelEnd::Client, 4242);
    CYqYavOBSManager recorder(RecordChannelEnd::Recorder, 4242);
    QCOMPARE(client.writeKey(), QStringLiteral("YqYavRecordIPCClient-4242"));
    QCOMPARE(client.readKey(), QStringLiteral("YqYavRecordIPCOBS-4242"));
    // The ends are crossed: what the client writes, the recorder reads. Both must be given the
    // same owner, here 4242, or they would use different segments.
    QCOMPARE(recorder.writeKey(), client.readKey());
    QCOMPARE(recorder.readKey(), client.writeKey());
    CYqYavOBSManager other(RecordChannelEnd::Client, 4243);
    QVERIFY(other.writeKey() != client.writeKey());
}

void TestControl::processLookupReadsProc()
{
    // The pid as the decimal part makes the command line this run's own: pid 1234 gives "sleep
    // 30.1234". A `sleep` started by something else is then not matched.
    const QString marker = QStringLiteral("%1.%2").arg(30).arg(QCoreApplication::applicationPid());
    QProcess sleeper;
    sleeper.start(QStringLiteral("sleep"), {marker});
    QVERIFY2(sleeper.waitForStarted(5000), "sleep could not be started");
    QList<quint64> pids;
    QVERIFY(checkProcessRunning(QStringLiteral("sleep ") + marker, pids));
    QCOMPARE(pids, QList<quint64>{quint64(sleeper.processId())});
    sleeper.kill();
    // Waiting also collects the ended child. Until then it would keep its entry in the process
    // table, and the lookup below could still meet it.
    sleeper.waitForFinished(5000);
    pids.clear();
    QVERIFY(!checkProcessRunning(QStringLiteral("sleep ") + marker, pids));
    // An empty name matches no process, rather than every one.
    QVERIFY(!checkProcessRunning(QString(), pids));
    QVERIFY(pids.isEmpty());
    QCOMPARE(currentProcessId(), QCoreApplication::applicationPid());
}

void TestControl::purgeRemovesOnlyTheNamedSegments()
{
    const qint64 owner = fakeOwner();
    const QString mine = RecordChannelSegment::key(RecordChannelSegment::kClientWriteBase, owner);
    const QString theirs = RecordChannelSegment::key(RecordChannelSegment::kClientWriteBase, owner + 1);
    QSharedMemory a(mine);
    QSharedMemory b(theirs);
    QVERIFY2(a.create(RecordChannelSegment::kSize), qPrintable(a.errorString()));
    QVERIFY2(b.create(RecordChannelSegment::kSize), qPrintable(b.errorString()));
    // The second key has no segment behind it, so the result is 1: segments removed are counted,
    // not keys given.
    QCOMPARE(killShareMemoryByKeys({mine, RecordChannelSegment::key(RecordChannelSegment::kRecorderWriteBase, owner)}), 1);
    QSharedMemory probeMine(mine);
    // Attaching by key fails although `a` is still attached, since the removed segment can no
    // longer be found under its key.
    QVERIFY(!probeMine.attach());
    QSharedMemory probeTheirs(theirs);
    QVERIFY2(probeTheirs.attach(), qPrintable(probeTheirs.errorString()));
    QCOMPARE(killShareMemoryByKeys({}), 0);
    QCOMPARE(killShareMemoryByKeys({QStringLiteral("yq-test-never-made")}), 0);
}

void TestControl::twoProcessesTalkOverRealSegments()
{
    QProcess peer;
    peer.setProcessChannelMode(QProcess::ForwardedChannels);
    const qint64 owner = QCoreApplication::applicationPid();
    // In place of loading a recorder, the entry starts this program again as the peer and returns
    // at once. `peer` is declared before `control` and so outlives it.
    CYqYavOBSManager::setRecorderEntry([&peer, owner](int, char**) {
        peer.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--recorder-peer"), QString::number(owner)});
        return 0;
    });
    killShareMemoryById();
    CYqYavOBSControl control(RecordChannelEnd::Client, owner);
    QueuedMessages received(&control, &CYqYavOBSControl::sigMessage);
    control.startOBS();
    QVERIFY2(peer.waitForStarted(5000), "the recorder double did not start");

    YqYavOBSMessage m;
    // The commands wait for this message, which shows that the recorder's end is up and that its
    // direction of the channel works.
    QVERIFY2(waitFor(received, Type_InitOBSSuccess, -1, &m, 10000), "no start result from the recorder double");
    QCOMPARE(m.text1, QStringLiteral("OBSInit Success!"));

    // The three commands go out back to back through one segment. Each has to get its own answer
    // below, so none may overwrite another that has not been read yet.
    control.initOBS(42, QStringLiteral("1280-720"));
    // 0x100000002 is 4294967298: the low 32 bits give 2 in `value1`, and the text brings back the
    // whole id.
    control.startPreview(640, 360, Q_UINT64_C(0x100000002));
    const QString url = QString(500, QLatin1Char('u'));
    // A character outside Latin-1 with two different non-zero bytes, so a lost or swapped byte
    // would show in the comparison.
    const QString path = QString(499, QChar(0x5f55));
    control.startStreaming(url, path);
    QVERIFY(waitFor(received, Type_Response, Type_InitOBS, &m, 10000));
    QVERIFY(m.flag);
    QCOMPARE(m.value1, 42);
    QCOMPARE(m.text1, QStringLiteral("1280-720"));
    QVERIFY(waitFor(received, Type_Response, Type_StartPreview, &m, 10000));
    QCOMPARE(m.value1, 2);
    QCOMPARE(m.value2, 640);
    QCOMPARE(m.text1, QStringLiteral("4294967298"));
    QVERIFY(waitFor(received, Type_Response, Type_StartStreaming, &m, 10000));
    QCOMPARE(m.text1, url);
    QCOMPARE(m.text2, path);
    QVERIFY(m.text2.size() == 499);

    control.quitOBS();
    // This wait does not run the test's event loop, so the quit message has to get through on the
    // channel's own threads. The delayed stop follows only in the next wait but one, which does
    // run the loop.
    QVERIFY2(peer.waitForFinished(10000), "the recorder double did not quit");
    QCOMPARE(peer.exitStatus(), QProcess::NormalExit);
    // Tells a requested quit from the double's own endings: 2 for its time limit, 3 for a channel
    // failure.
    QCOMPARE(peer.exitCode(), 0);
    QTRY_VERIFY_WITH_TIMEOUT(!control.manager()->isStarted(), 3000);
    // Goes through everything received, including what waitFor() passed over, so an error notice
    // between the expected answers fails the test too.
    for (int i = 0; i < received.count(); ++i) {
        const YqYavOBSMessage& r = received.at(i);
        QVERIFY2(r.nType != Type_ShareMemoryError && r.nType != Type_ReadTimeout && (r.nType != Type_Response || r.flag),
                 qPrintable(QStringLiteral("unexpected notice type %1 spare %2").arg(r.nType).arg(r.spare)));
    }
    killShareMemoryById();
}

void TestControl::writerVanishingMidMessageLeavesTheReaderGoing()
{
    const QString key = RecordChannelSegment::key(RecordChannelSegment::kRecorderWriteBase, fakeOwner());
    // Created here because the writer only attaches. This object also keeps the segment in being
    // after the writer's death.
    QSharedMemory segment(key);
    QVERIFY2(segment.create(RecordChannelSegment::kSize), qPrintable(segment.errorString()));
    QProcess writer;
    writer.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--vanishing-writer"), key});
    QVERIFY2(writer.waitForReadyRead(10000), "the writer double did not take the lock");
    QCOMPARE(writer.readLine().trimmed(), QByteArray("held"));
    // The kill leaves the writer no chance to unlock. The lock comes free only because the system
    // undoes a dead process's hold on the semaphore.
    writer.kill();
    QVERIFY(writer.waitForFinished(5000));

    // The reader polls on its own thread, so a lock left held would show as a time-out here
    // rather than hang the test.
    CRecordIPCReadThread reader(key);
    // Connected before the thread starts, so that no early message is missed.
    QueuedMessages messages(&reader, &CRecordIPCReadThread::sigMessage);
    reader.start();
    // Returns -1 when the lock can't be had, which the wait below does not take for 0, the value
    // of a segment whose message has been read.
    const auto lengthField = [&segment] {
        if (!segment.lock())
            return qint32(-1);
        const qint32 n = RecordChannelSegment::lengthLocked(segment);
        segment.unlock();
        return n;
    };
    // The dead writer's lock is released and its half message consumed without reaching anyone.
    QTRY_COMPARE_WITH_TIMEOUT(lengthField(), 0, 5000);
    QVERIFY(messages.isEmpty());
    YqYavOBSMessage next;
    next.nType = Type_InitOBSSuccess;
    segment.lock();
    // The lock must be held around this call. The test now acts as the next writer, to show that
    // the reader still delivers whole messages.
    RecordChannelSegment::writeLocked(segment, next.toBytes());
    segment.unlock();
    QTRY_COMPARE_WITH_TIMEOUT(messages.count(), 1, 5000);
    QCOMPARE(messages.at(0).nType, qint32(Type_InitOBSSuccess));
    // The thread has to be over before `reader` goes out of scope, as destroying a running QThread
    // aborts the program.
    reader.setStop(true);
    QVERIFY(reader.wait(5000));
}

void TestControl::segmentsOfAnotherUserAreRefused_data()
{
    QTest::addColumn<bool>("clientWrites"); // the segment taken is the one the client writes
    QTest::addColumn<int>("size");           // 0: only the lock is taken
    QTest::addColumn<int>("lockValue");
    QTest::addColumn<bool>("inject");
    QTest::addColumn<bool>("reported"); // the client's end reports a failed start
    QTest::newRow("client's segment: the push address would be read")
        << true << RecordChannelSegment::kSize << 1 << false << true;
    QTest::newRow("recorder's segment: a message would be injected")
        << false << RecordChannelSegment::kSize << 1 << true << true;
    QTest::newRow("client's lock made by another user: it would hold the channel") << true << 0 << 0 << false << true;
    // No segment to read yet: the reader keeps looking (the recorder's writer is the one refused).
    QTest::newRow("recorder's lock left at 0: the reader would hang") << false << 0 << 0 << false << false;
}

// Previously the channel attached to whatever segment and lock another user had made first.
void TestControl::segmentsOfAnotherUserAreRefused()
{
    QFETCH(bool, clientWrites);
    QFETCH(int, size);
    QFETCH(int, lockValue);
    QFETCH(bool, inject);
    QFETCH(bool, reported);
    // The case needs a process that runs as a second user, so it is skipped with the reason where
    // that can't be had.
    if (!YqOtherUser::unavailableReason().isEmpty())
        QSKIP(qPrintable(YqOtherUser::unavailableReason()));
    const qint64 owner = fakeOwner();
    const QString key = RecordChannelSegment::key(
        clientWrites ? RecordChannelSegment::kClientWriteBase : RecordChannelSegment::kRecorderWriteBase, owner);
    YqYavOBSMessage injected;
    injected.nType = Type_StreamingError;
    injected.text1 = QStringLiteral("injected");
    YqOtherUser other;
    // The image goes over as hex because its zero bytes could not be passed in a program argument.
    // An empty text means that nothing is put into the segment.
    QVERIFY2(other.start({QStringLiteral("segment"), key, QString::number(size), QString::number(lockValue),
                          inject ? QString::fromLatin1(segmentImage(injected).toHex()) : QString()}),
             qPrintable(other.errorText()));
    // The second word of the helper's ready line is the segment's id. It allows a direct look at
    // the segment later, without going through its key.
    const int shmId = other.readyLine().split(' ').value(1).toInt();

    bool ended = false;
    const QByteArray output = runChannel(owner, &ended);
    // Both checks are needed: a crashed process has finished too, but only an orderly end prints
    // the word.
    QVERIFY2(ended && output.contains("ended\n"), "the channel did not quit");
    QVERIFY2(!output.contains("injected"), output.constData());
    if (reported) {
        // The space after the number closes it, so that type 5, say, would not be found in
        // "message 57".
        QVERIFY2(output.contains("message " + QByteArray::number(Type_ShareMemoryError) + " "), output.constData());
        QVERIFY2(output.contains("another user"), output.constData());
    }

    // Only these rows have a segment with nothing put into it by the helper; the recorder's holds
    // the injected message, and with size 0 there is none.
    if (size > 0 && clientWrites) {
        // The other user's segment never saw the push address.
        void* data = ::shmat(shmId, nullptr, SHM_RDONLY);
        // shmat() reports failure as -1 and not as null.
        QVERIFY(data != reinterpret_cast<void*>(-1));
        const QByteArray content(static_cast<const char*>(data), size);
        ::shmdt(data);
        QByteArray keyUtf16; // as the message's text is stored
        for (const QChar c : QString::fromLatin1(kStreamKey)) {
            // High byte first: 'S' becomes 00 53, so the 14 characters of the key are looked for
            // as 28 bytes. Searching for the plain text would find nothing even if the key were
            // there.
            keyUtf16.append(char(c.unicode() >> 8));
            keyUtf16.append(char(c.unicode() & 0xff));
        }
        QVERIFY(!content.contains(keyUtf16));
        // Stricter than the search above: every byte is still zero, so not even a length was
        // written.
        QCOMPARE(content, QByteArray(size, '\0'));
    }
}

void TestControl::quitEndsWhileTheLockIsHeld_data()
{
    QTest::addColumn<bool>("clientWrites");
    QTest::newRow("the reader's lock: the reader waited for ever, and the quit with it") << false;
    QTest::newRow("the writer's lock: the start took it from its holder") << true;
}

// A process of this user that holds a segment's lock (or died holding it without undo) makes the
// channel wait a bounded time only: the start gives up with a notice, the reader skips a poll,
// and the quit ends.
void TestControl::quitEndsWhileTheLockIsHeld()
{
    QFETCH(bool, clientWrites);
    const qint64 owner = fakeOwner();
    QSharedMemory held(RecordChannelSegment::key(
        clientWrites ? RecordChannelSegment::kClientWriteBase : RecordChannelSegment::kRecorderWriteBase, owner));
    QVERIFY2(held.create(RecordChannelSegment::kSize), qPrintable(held.errorString()));
    // Held by this process during the whole run of the channel, which is a different process of
    // the same user.
    QVERIFY(held.lock());
    bool ended = false;
    const QByteArray output = runChannel(owner, &ended);
    // Given back only when the channel has ended or been killed, so it can't owe its end to the
    // lock coming free.
    held.unlock();
    QVERIFY2(ended && output.contains("ended\n"), "the channel did not quit");
    // Only the client's start needs the writer's lock and reports its failure. When the reader's
    // lock is held, the test asks for no notice, just for the end.
    if (clientWrites)
        QVERIFY2(output.contains("message " + QByteArray::number(Type_ShareMemoryError) + " "), output.constData());
}

int main(int argc, char** argv)
{
    // The roles are looked for before QTest sees the arguments, as it would not know them. The
    // bound `i + 1 < argc` makes sure that each option has a value after it.
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--vanishing-writer") == 0)
            return runVanishingWriter(QString::fromLocal8Bit(argv[i + 1]));
        if (std::strcmp(argv[i], "--channel-under-attack") == 0)
            return runChannelUnderAttack(argc, argv, QByteArray(argv[i + 1]).toLongLong());
        if (std::strcmp(argv[i], "--recorder-peer") == 0)
            return runRecorderPeer(argc, argv, QByteArray(argv[i + 1]).toLongLong());
    }
    // Reached only when no role was asked for. The two channel roles make an application object of
    // their own, and a process may have just one at a time.
    QCoreApplication app(argc, argv);
    TestControl test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_control.moc"
