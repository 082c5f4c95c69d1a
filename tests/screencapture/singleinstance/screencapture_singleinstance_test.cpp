/*
 * Starts copies of the helper program as separate processes and checks what they print, how they
 * exit and what they leave in shared memory. A case usually starts a primary and reads its lines
 * up to "ready", which the helper prints once its signal handlers are connected. It then adds
 * further starts, raw socket bytes or a signal, and reads the primary's reaction. Both sides must
 * derive the same server name from program name, version and options. The program names are
 * collected during the run, and the last step removes the blocks belonging to them.
 */
#include "YqLocalIpc.h"
#include "YqPrivateSharedMemory.h"
#include "singleapplication_p.h"
#include "otheruser/YqOtherUser.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QSharedMemory>
#include <QtTest>

#include <memory>
#include <signal.h>
#include <sys/ipc.h>
#include <sys/sem.h>
#include <unistd.h>

// The guard with real processes: a primary, extra starts, secondaries, raw greetings and signals.
class SingleInstanceTest : public QObject
{
    Q_OBJECT

    using Process = std::unique_ptr<QProcess, void (*)(QProcess*)>;

    // Deleter of Process, so it also runs when a failed check leaves a case early. It asks with
    // SIGTERM first, because the helper clears its block on that signal, and kills only after 3
    // seconds without an exit. unique_ptr never calls it with null.
    static void stop(QProcess* p)
    {
        if (p->state() != QProcess::NotRunning) {
            p->terminate();
            if (!p->waitForFinished(3000)) {
                p->kill();
                p->waitForFinished(3000);
            }
        }
        delete p;
    }

    // A unique program name per case, so that runs never meet each other's blocks.
    QString appName(const char* tag)
    {
        // For process 4242 and the tag "two" this gives "guardtest-4242-two". The same tag gives
        // the same name again within a run, which the "raw" case needs to agree with its data
        // function.
        const QString name = QStringLiteral("guardtest-%1-%2").arg(QCoreApplication::applicationPid()).arg(tag);
        if (!m_apps.contains(name))
            m_apps << name;
        return name;
    }

    // Names handed out by appName(), each held once; cleanupTestCase() goes through them.
    QStringList m_apps;

    // The arguments follow the helper's order: name, 0 or 1, options, message. An empty message is
    // left out altogether, so the helper sees four arguments including its own path and a
    // secondary sends nothing.
    Process start(const QString& app, bool allowSecondary, int options, const QString& message = QString())
    {
        Process p(new QProcess, stop);
        QStringList args{app, allowSecondary ? "1" : "0", QString::number(options)};
        if (!message.isEmpty())
            args << message;
        // Errors go to the test's own error output, so standard output holds just the lines that
        // nextLine() and expectQuiet() compare.
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p->start(qEnvironmentVariable("SINGLE_HELPER"), args);
        return p;
    }

    // An instance run as the other user.
    Process startAsOther(const QString& app, bool allowSecondary, int options, const QString& message = QString())
    {
        Process p(new QProcess, stop);
        QStringList args{app, allowSecondary ? "1" : "0", QString::number(options)};
        if (!message.isEmpty())
            args << message;
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // Same arguments as in start(); only the launch differs and is left to YqOtherUser.
        YqOtherUser::startProgram(*p, qEnvironmentVariable("SINGLE_HELPER"), args);
        return p;
    }

    // Where a user's primary may listen: a folder of that user's, else (as before) the temp folder.
    static QString primarySocket(const QString& name, uint uid)
    {
        // For user 1001 the first choice is yq-1001/<first 22 characters of the name>-1001 below
        // the temp folder. The choice depends on what exists at the time of the call, so the
        // primary must have reported "ready" before.
        const QString own = QDir::tempPath() + QStringLiteral("/yq-%1/%2-%1").arg(uid).arg(name.left(22));
        return QFileInfo::exists(own) ? own : QDir::tempPath() + QLatin1Char('/') + name;
    }

    // Waits for the next line of the process, bounded.
    static QByteArray nextLine(QProcess* p, int timeoutMs = 5000)
    {
        // Waits in slices of 50 ms until a whole line is there, the time is up or the process has
        // ended. The result is empty when no whole line came, and the line break is trimmed off,
        // so callers compare bare text.
        QElapsedTimer timer;
        timer.start();
        while (!p->canReadLine() && timer.elapsed() < timeoutMs) {
            // A slice without data is no reason to stop while the process runs. Once it has ended
            // nothing more can come, so the rest of the timeout is saved.
            if (!p->waitForReadyRead(50) && p->state() == QProcess::NotRunning)
                break;
        }
        // Lines buffered before the exit can still be read here, which is how the output of a
        // finished helper is checked.
        return p->canReadLine() ? p->readLine().trimmed() : QByteArray();
    }

    // Passes when nothing arrives within the given time. The output is consumed, and a failed
    // comparison marks the test as failed but returns from this function only.
    static void expectQuiet(QProcess* p, int ms = 300)
    {
        QTest::qWait(ms);
        QCOMPARE(p->readAll(), QByteArray());
    }

    // The server name of a helper started with the executable path left out.
    static QString serverName(const QString& app, int options)
    {
        // The name depends on the application name and version, so this process takes on the
        // helper's for a moment and then gets its own back. The version must stay equal to the
        // "1.0" set in the helper, or the two sides would compute different names.
        const QString oldName = QCoreApplication::applicationName();
        const QString oldVersion = QCoreApplication::applicationVersion();
        QCoreApplication::setApplicationName(app);
        QCoreApplication::setApplicationVersion(QStringLiteral("1.0"));
        SingleApplicationPrivate d(nullptr);
        d.options = SingleApplication::Options(options);
        d.genBlockServerName(1000);
        QCoreApplication::setApplicationName(oldName);
        QCoreApplication::setApplicationVersion(oldVersion);
        return d.blockServerName;
    }

private slots:
    void initTestCase()
    {
        // QtTest skips all cases when initTestCase() fails, so one clear message replaces a row of
        // timeouts.
        QVERIFY2(QFile::exists(qEnvironmentVariable("SINGLE_HELPER")), "the helper program is missing");
    }

    // Removes a block that helpers ended by a signal left behind, with its lock and key files.
    static void removeBlock(const QString& key)
    {
        // QtTest runs only slots without parameters, so this one is not taken for a case.
        YqPrivateSharedMemory own(key);
        if (own.attach()) {
            own.detach(); // the last one out removes everything
            return;
        }
        // The other user's: its segment goes with the last detach, its lock by hand.
        QSharedMemory foreign(key);
        if (foreign.attach())
            foreign.detach();
        // ftok() needs the key file to exist, so the lock is looked up and removed before the file
        // is unlinked. With flags 0 semget() finds an existing semaphore but never creates one.
        const QByteArray lockFile = QFile::encodeName(YqLocalIpc::semaphoreKeyFile(key));
        const key_t lockKey = ::ftok(lockFile.constData(), 'Q');
        const int lock = lockKey == key_t(-1) ? -1 : ::semget(lockKey, 1, 0);
        if (lock >= 0)
            ::semctl(lock, 0, IPC_RMID);
        ::unlink(lockFile.constData());
    }

    void cleanupTestCase()
    {
        for (const QString& app : qAsConst(m_apps)) {
            // The option sets the cases above and below start their helpers with. Options are part
            // of what the name is made from, so a case with a new combination needs it added here,
            // or its block stays behind.
            for (int options : {int(SingleApplication::User), int(SingleApplication::User | SingleApplication::ExcludeAppPath),
                                int(SingleApplication::ExcludeAppPath),
                                int(SingleApplication::User | SingleApplication::SecondaryNotification)}) {
                // The helper's own name for it: its path counts unless left out.
                QProcess naming;
                naming.start(qEnvironmentVariable("SINGLE_HELPER"), {"--name", app, QString::number(options)});
                naming.waitForFinished(5000);
                const QString name = QString::fromLatin1(naming.readAllStandardOutput().trimmed());
                // No answer from the helper means no name, and so nothing to look for.
                if (name.isEmpty())
                    continue;
                removeBlock(SingleApplicationPrivate::blockKeyFor(name));
                // The second key is the one anotherUsersBlockIsReportedNotTakenAsRunning() builds
                // from the plain name and the other user's id.
                removeBlock(name + QStringLiteral("-%1").arg(YqOtherUser::uid()));
            }
        }
    }

    void secondStartExits()
    {
        const QString app = appName("two");
        Process first = start(app, false, SingleApplication::User);
        QCOMPARE(nextLine(first.get()), QByteArray("instance 1 0 " + QByteArray::number(first->processId())));
        QCOMPARE(nextLine(first.get()), QByteArray("ready"));

        Process second = start(app, false, SingleApplication::User);
        QVERIFY(second->waitForFinished(5000));
        QCOMPARE(second->exitStatus(), QProcess::NormalExit);
        QCOMPARE(second->exitCode(), 0);
        // The helper prints its "instance" line directly after constructing the application.
        // Silence therefore shows that the second start ended inside the constructor.
        QCOMPARE(second->readAll(), QByteArray());
        QCOMPARE(nextLine(first.get()), QByteArray("started"));
        expectQuiet(first.get());
    }

    void secondaryNumbers_data()
    {
        // "announced" tells whether the primary also prints "started" for a secondary, or just its
        // message.
        QTest::addColumn<int>("options");
        QTest::addColumn<bool>("announced");
        QTest::newRow("announced") << int(SingleApplication::User | SingleApplication::SecondaryNotification) << true;
        QTest::newRow("silent") << int(SingleApplication::User) << false;
    }

    void secondaryNumbers()
    {
        QFETCH(int, options);
        QFETCH(bool, announced);
        const QString app = appName(announced ? "sec-a" : "sec-s");
        Process first = start(app, true, options);
        QVERIFY(nextLine(first.get()).startsWith("instance 1 0 "));
        QCOMPARE(nextLine(first.get()), QByteArray("ready"));
        const QByteArray pid = QByteArray::number(first->processId());

        // The first secondary has exited before the second starts, yet the second gets number 2:
        // numbers are not handed out again. The last field is the primary's process id, not the
        // secondary's own.
        for (int id = 1; id <= 2; ++id) {
            Process other = start(app, true, options, QStringLiteral("hello%1").arg(id));
            QCOMPARE(nextLine(other.get()), "instance 0 " + QByteArray::number(id) + " " + pid);
            QCOMPARE(nextLine(other.get()), QByteArray("sent"));
            QVERIFY(other->waitForFinished(5000));
            QCOMPARE(other->exitCode(), 0);
            if (announced)
                QCOMPARE(nextLine(first.get()), QByteArray("started"));
            // In the silent row this must be the very next line, so an unwanted "started" would
            // fail the comparison. For id 2 the primary prints "message 2 hello2".
            QCOMPARE(nextLine(first.get()), "message " + QByteArray::number(id) + " hello" + QByteArray::number(id));
        }
        expectQuiet(first.get());
    }

    void rawGreetings_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("accepted");
        const int options = SingleApplication::User | SingleApplication::ExcludeAppPath;
        const QString name = serverName(appName("raw"), options);
        const QByteArray good = SingleApplicationPrivate::greeting(name, SingleApplicationPrivate::NewInstance, 7);
        QByteArray badSum = good;
        // XOR with a non-zero value always changes a byte, so the last one is wrong whatever it
        // was.
        badSum[badSum.size() - 1] = char(badSum.at(badSum.size() - 1) ^ 0x5a);
        QTest::newRow("garbage") << QByteArray("\xff\xff\xff\xff garbage") << false;
        // The client never closes its end, so the primary has to give up on the absent three bytes
        // by itself, within the 2 seconds the case waits.
        QTest::newRow("short") << good.left(good.size() - 3) << false;
        QTest::newRow("bad checksum") << badSum << false;
        // Agrees with the right name in its first 43 characters, so comparing just the beginning
        // would let it through.
        QTest::newRow("other name")
            << SingleApplicationPrivate::greeting(name.left(43) + "x", SingleApplicationPrivate::NewInstance, 7) << false;
        QTest::newRow("invalid type")
            << SingleApplicationPrivate::greeting(name, SingleApplicationPrivate::InvalidConnection, 7) << false;
        // Read as a big-endian length, the first four bytes announce 2147483647 bytes, while only
        // 64 follow.
        QTest::newRow("huge name") << QByteArray("\x7f\xff\xff\xff") + QByteArray(64, 'a') << false;
        // The greeting carries the number 7 and the bytes behind it are the message, hence
        // "message 7 tail" in the primary's output.
        QTest::newRow("good + message") << good + "tail" << true;
    }

    void rawGreetings()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, accepted);
        // Must equal the options in the data function, as the greetings there contain the name
        // made from them.
        const int options = SingleApplication::User | SingleApplication::ExcludeAppPath;
        const QString app = appName("raw");
        // Each row has a primary of its own. The one before was ended by stop() when its row
        // finished, so this start becomes primary again under the same name.
        Process first = start(app, false, options);
        QVERIFY(nextLine(first.get()).startsWith("instance 1 0"));
        QCOMPARE(nextLine(first.get()), QByteArray("ready"));

        QLocalSocket raw;
        raw.connectToServer(SingleApplicationPrivate::socketPathFor(serverName(app, options)));
        QVERIFY(raw.waitForConnected(2000));
        raw.write(bytes);
        QVERIFY(raw.waitForBytesWritten(2000));
        if (accepted) {
            QCOMPARE(nextLine(first.get()), QByteArray("started"));
            QCOMPARE(nextLine(first.get()), QByteArray("message 7 tail"));
        } else {
            // A refused greeting closes the connection without a signal.
            QVERIFY(raw.state() == QLocalSocket::UnconnectedState || raw.waitForDisconnected(2000));
            expectQuiet(first.get());
        }
        // Whatever the bytes were, they must not bring the primary down.
        QVERIFY(first->state() == QProcess::Running);
    }

    void socketIsUserOnly()
    {
        const int options = SingleApplication::ExcludeAppPath; // per machine: still this user only
        const QString app = appName("perm");
        Process first = start(app, false, options);
        QVERIFY(nextLine(first.get()).startsWith("instance 1 0"));
        QCOMPARE(nextLine(first.get()), QByteArray("ready"));
        QLocalSocket probe;
        probe.connectToServer(SingleApplicationPrivate::socketPathFor(serverName(app, options)));
        QVERIFY(probe.waitForConnected(2000));
        // Taken while connected, because closing the socket clears the name. The file itself
        // stays, as the primary goes on listening.
        const QFileInfo info(probe.fullServerName());
        probe.abort();
        QVERIFY(info.exists());
        // Mode 0600 passes, while 0660 fails on the two group bits. Execute bits are not looked
        // at.
        QCOMPARE(info.permissions() & (QFile::ReadOther | QFile::WriteOther | QFile::ReadGroup | QFile::WriteGroup),
                 QFile::Permissions());
    }

    void terminateClearsBlock_data()
    {
        QTest::addColumn<int>("signal");
        QTest::addColumn<int>("exitCode");
        // By shell convention the code is 128 plus the signal number: 128 + 15 = 143 and, below,
        // 128 + 2 = 130.
        QTest::newRow("SIGTERM") << int(SIGTERM) << 143;
        QTest::newRow("SIGINT") << int(SIGINT) << 130;
    }

    void terminateClearsBlock()
    {
        QFETCH(int, signal);
        QFETCH(int, exitCode);
        const int options = SingleApplication::User | SingleApplication::ExcludeAppPath;
        const QString app = appName(signal == SIGTERM ? "term" : "int");
        Process first = start(app, false, options);
        QVERIFY(nextLine(first.get()).startsWith("instance 1 0"));
        QCOMPARE(nextLine(first.get()), QByteArray("ready"));
        QCOMPARE(::kill(pid_t(first->processId()), signal), 0);
        QVERIFY(first->waitForFinished(5000));
        // A process killed by the signal itself would count as CrashExit, so this shows that the
        // helper handled it and left with a code.
        QCOMPARE(first->exitStatus(), QProcess::NormalExit);
        QCOMPARE(first->exitCode(), exitCode);

        {
            // The block outlives the helper, so it can be inspected after the exit. The scope
            // detaches it again before the next start.
            QSharedMemory block(SingleApplicationPrivate::blockKeyFor(serverName(app, options)));
            QVERIFY2(block.attach(QSharedMemory::ReadOnly), qPrintable(block.errorString()));
            QVERIFY(block.lock());
            const auto* inst = static_cast<const InstancesInfo*>(block.constData());
            // The fields are copied under the lock and compared after unlock(), because a failing
            // QCOMPARE returns at once and would leave with the lock held.
            const bool primary = inst->primary;
            const qint64 pid = inst->primaryPid;
            block.unlock();
            QCOMPARE(primary, false);
            QCOMPARE(pid, qint64(-1));
        }

        // The next start becomes primary again.
        Process next = start(app, false, options);
        QVERIFY(nextLine(next.get()).startsWith("instance 1 0"));
        QCOMPARE(nextLine(next.get()), QByteArray("ready"));
    }

    // Previously another user's block, flagged "primary", made every start exit silently.
    void anotherUsersBlockIsReportedNotTakenAsRunning()
    {
        if (!YqOtherUser::unavailableReason().isEmpty())
            QSKIP(qPrintable(YqOtherUser::unavailableReason()));
        // The instances run as the other user; this process holds the blocks, flagged "primary"
        // (pid 1), under the plain name and under the name with that user's id.
        const int options = SingleApplication::ExcludeAppPath;
        const QString app = appName("foreign-block");
        const QString name = serverName(app, options);
        QSharedMemory plain(name);
        QSharedMemory withId(name + QStringLiteral("-%1").arg(YqOtherUser::uid()));
        // Both blocks exist before the first start and last until the end of the case, so both
        // starts meet them. Process 1 exists on a running system, so the entry doesn't look like
        // that of a dead primary.
        for (QSharedMemory* block : {&plain, &withId}) {
            QVERIFY2(block->create(sizeof(InstancesInfo)), qPrintable(block->errorString()));
            *static_cast<InstancesInfo*>(block->data()) = InstancesInfo{true, 0, 1};
        }

        // Not startAsOther(), which forwards the error output: here it must stay readable for the
        // check of the report.
        Process first(new QProcess, stop);
        YqOtherUser::startProgram(*first, qEnvironmentVariable("SINGLE_HELPER"), {app, "0", QString::number(options)});
        QCOMPARE(nextLine(first.get()), QByteArray("instance 1 0 " + QByteArray::number(first->processId())));
        QCOMPARE(nextLine(first.get()), QByteArray("ready"));
        QVERIFY(first->readAllStandardError().contains("instance block can't be used"));
        // It serves as the primary.
        Process second = startAsOther(app, false, options);
        QVERIFY(second->waitForFinished(5000));
        QCOMPARE(second->exitCode(), 0);
        QCOMPARE(nextLine(first.get()), QByteArray("started"));
    }

    // Previously a name another user bound first received the second start's message.
    void anotherUsersSocketNeverGetsTheMessage()
    {
        if (!YqOtherUser::unavailableReason().isEmpty())
            QSKIP(qPrintable(YqOtherUser::unavailableReason()));
        // The instances run as the other user; this process is the one who binds the name first.
        const int options = SingleApplication::ExcludeAppPath;
        const QString app = appName("squat");
        const QString name = serverName(app, options);
        QLocalServer squat;
        // Open to everyone on purpose. Otherwise file permissions alone could keep the other
        // user's process away, and the case would pass without showing that the instances avoid
        // this name.
        squat.setSocketOptions(QLocalServer::WorldAccessOption);
        // A plain name is placed in the temp folder, the same path that primarySocket() falls back
        // to.
        QVERIFY(squat.listen(name));
        Process first = startAsOther(app, true, options);
        QVERIFY(nextLine(first.get()).startsWith("instance 1 0"));
        QCOMPARE(nextLine(first.get()), QByteArray("ready"));
        Process other = startAsOther(app, true, options, QStringLiteral("hello"));
        QVERIFY(nextLine(other.get()).startsWith("instance 0 1"));
        QVERIFY(other->waitForFinished(5000));
        QCOMPARE(nextLine(first.get()), QByteArray("message 1 hello"));
        // Runs the event loop, so that a connection made to this server would be accepted and show
        // up as pending.
        QTest::qWait(200);
        QVERIFY2(!squat.hasPendingConnections(), "the name bound by someone else got the connection");
    }

    // Previously any user could greet the primary and be taken for an instance.
    void greetingOfAnotherUserIsRefused()
    {
        if (!YqOtherUser::unavailableReason().isEmpty())
            QSKIP(qPrintable(YqOtherUser::unavailableReason()));
        const int options = SingleApplication::ExcludeAppPath;
        const QString app = appName("greet");
        const QString name = serverName(app, options);
        Process first = startAsOther(app, false, options);
        QVERIFY(nextLine(first.get()).startsWith("instance 1 0"));
        QCOMPARE(nextLine(first.get()), QByteArray("ready"));
        QLocalSocket raw;
        // The path belongs to the other user's primary, so it is built with that user's id.
        raw.connectToServer(primarySocket(name, YqOtherUser::uid()));
        QVERIFY(raw.waitForConnected(2000));
        // The primary may drop the connection before the greeting is even written.
        raw.write(SingleApplicationPrivate::greeting(name, SingleApplicationPrivate::NewInstance, 7) + "tail");
        raw.waitForBytesWritten(2000);
        // The state is tested first because waitForDisconnected() returns false on a socket that
        // is already unconnected.
        QVERIFY(raw.state() == QLocalSocket::UnconnectedState || raw.waitForDisconnected(2000));
        expectQuiet(first.get());
    }

    void quitReleases()
    {
        const QString app = appName("quit");
        Process first = start(app, true, SingleApplication::User);
        QVERIFY(nextLine(first.get()).startsWith("instance 1 0"));
        QCOMPARE(nextLine(first.get()), QByteArray("ready"));
        // The helper's primary calls quit() on this message, so it leaves through its event loop
        // with code 0, unlike in the signal cases.
        Process other = start(app, true, SingleApplication::User, QStringLiteral("quit"));
        QVERIFY(nextLine(other.get()).startsWith("instance 0 1"));
        QVERIFY(first->waitForFinished(5000));
        QCOMPARE(first->exitCode(), 0);
        Process again = start(app, true, SingleApplication::User);
        // No primary is left, so the next start is primary again.
        QVERIFY(nextLine(again.get()).startsWith("instance 1 0"));
    }
};

// No display is needed: a QCoreApplication is enough for the processes, sockets and timers used
// here.
QTEST_GUILESS_MAIN(SingleInstanceTest)
#include "screencapture_singleinstance_test.moc"
