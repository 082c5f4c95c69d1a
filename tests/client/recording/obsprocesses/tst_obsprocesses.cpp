/*
 * Ends real processes and checks which of them the client's clean-up picks. Copies of /bin/sleep
 * under the server's name are started as children, and a replaced uptime source makes them look
 * old, so no row has to wait for an age limit. One table puts made-up process records straight to
 * the rule; the tests after it send live processes through listing, keeping, releasing and
 * closing. The last test covers what a finished server leaves in its process group.
 */
#include "ObsServerProcesses.h"
#include "obsserverprocess/YqTestMuxers.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include <unistd.h>

namespace {

// A process in a group of its own, as the client starts the server.
class GroupLeader : public QProcess
{
protected:
    // Runs in the child before the program is executed. The group's id is then the child's own
    // pid, which is why processId() can later be used as the group id.
    void setupChildProcess() override { ::setpgid(0, 0); }
};

// Seconds since boot, the first number in /proc/uptime: "5000.25 9000.10" gives 5000.25. An
// unreadable file gives 0.
double realUptime()
{
    QFile file(QStringLiteral("/proc/uptime"));
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    return file.readLine().split(' ').value(0).toDouble();
}
} // namespace

class TestObsProcesses : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void leftoverRule_data();
    void leftoverRule();
    void ownServersByAge_data();
    void ownServersByAge();
    void keptServerStays();
    void endedServersGroupIsEndedAfterItsGrace();

private:
    std::unique_ptr<QProcess> startServer();
    QTemporaryDir m_dir;
    QString m_program;
};

void TestObsProcesses::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // A program that just waits, under the server's name.
    m_program = m_dir.filePath(QString::fromLatin1(ObsServerProcesses::kProgramName));
    QVERIFY(QFile::copy(QStringLiteral("/bin/sleep"), m_program));
    // Without the execute bit startServer() could not run the copy.
    QVERIFY(QFile::setPermissions(m_program, QFile::ReadOwner | QFile::ExeOwner));
}

void TestObsProcesses::cleanup()
{
    // Runs after each row, a failed one too, so that a clock set for one row's age doesn't carry
    // over to the next.
    ObsServerProcesses::setUptimeSource({});
}

// Returns null if the program doesn't start. The caller owns the process, and QProcess kills a
// running one when destroyed, so a failed check leaves none behind. The 600 s of sleep outlast the
// 30 s waits, so an end seen by a test comes from a kill.
std::unique_ptr<QProcess> TestObsProcesses::startServer()
{
    auto process = std::make_unique<QProcess>();
    process->start(m_program, {QStringLiteral("600")});
    if (!process->waitForStarted(30000))
        return nullptr;
    return process;
}

void TestObsProcesses::leftoverRule_data()
{
    QTest::addColumn<qint64>("parent");
    QTest::addColumn<bool>("sameUser");
    QTest::addColumn<double>("age");
    QTest::addColumn<bool>("leftover");
    const qint64 own = qint64(::getpid());
    QTest::newRow("ours, 5 s") << own << true << 5.0 << false;
    // 10 s itself is still young, 11 s is too old.
    QTest::newRow("ours, 10 s") << own << true << 10.0 << false;
    QTest::newRow("ours, 11 s") << own << true << 11.0 << true;
    QTest::newRow("ours, 1 min") << own << true << 60.0 << true;
    QTest::newRow("ours, 2 h") << own << true << 7200.0 << true;
    // Parent 1 is what a process gets when its own parent has died.
    QTest::newRow("orphan, 1 min") << qint64(1) << true << 60.0 << true;
    QTest::newRow("another client's, 1 min") << own + 1 << true << 60.0 << false;
    // The age is far over the limit, so only the user can spare this one.
    QTest::newRow("another user's orphan") << qint64(1) << false << 7200.0 << false;
}

void TestObsProcesses::leftoverRule()
{
    QFETCH(qint64, parent);
    QFETCH(bool, sameUser);
    QFETCH(double, age);
    QFETCH(bool, leftover);
    ObsServerProcess process;
    process.pid = 99999;
    process.parentPid = parent;
    process.uid = sameUser ? uint(::geteuid()) : uint(::geteuid()) + 1;
    process.ageSeconds = age;
    QCOMPARE(ObsServerProcesses::isLeftover(process, qint64(::getpid()), uint(::geteuid())), leftover);
}

void TestObsProcesses::ownServersByAge_data()
{
    QTest::addColumn<double>("age");
    QTest::addColumn<bool>("killed");
    QTest::newRow("5 s") << 5.0 << false;
    QTest::newRow("11 s") << 11.0 << true;
    QTest::newRow("1 min") << 60.0 << true;
    QTest::newRow("2 h") << 7200.0 << true;
}

void TestObsProcesses::ownServersByAge()
{
    QFETCH(double, age);
    QFETCH(bool, killed);
    std::unique_ptr<QProcess> server = startServer();
    QVERIFY(server);
    // The clock jumps ahead by `age` (the process is less than a second old by the real one,
    // well under the 4 s between the rows' ages and the limit).
    const double now = realUptime();
    // Both values are captured, so this clock stands still: a server started at 999.9, with now at
    // 1000 and an age of 11, counts as 11.1 s old.
    ObsServerProcesses::setUptimeSource([now, age] { return now + age; });
    bool listed = false;
    // Without this check the row that expects no kill would also pass for a server that was not
    // seen at all.
    for (const ObsServerProcess& process : ObsServerProcesses::list())
        listed = listed || (process.pid == server->processId() && process.parentPid == qint64(::getpid()));
    QVERIFY(listed);
    QVERIFY(obsProcessExit());
    closeOtherObsByTime();
    if (killed) {
        QVERIFY(server->waitForFinished(30000));
        // A signal gives CrashExit; a sleep that ran out would give NormalExit.
        QCOMPARE(server->exitStatus(), QProcess::CrashExit);
    } else {
        // The half second gives an unwanted kill time to show.
        QVERIFY(!server->waitForFinished(500));
        server->kill();
        server->waitForFinished(30000);
    }
}

void TestObsProcesses::keptServerStays()
{
    std::unique_ptr<QProcess> server = startServer();
    QVERIFY(server);
    const double now = realUptime();
    // An hour is far over the limit, so only keep() can spare the server in the first pass; the
    // second pass, after release(), shows that it was keep().
    ObsServerProcesses::setUptimeSource([now] { return now + 3600; });
    ObsServerProcesses::keep(server->processId());
    closeOtherObsByTime();
    QVERIFY(!server->waitForFinished(500));
    ObsServerProcesses::release(server->processId());
    closeOtherObsByTime();
    QVERIFY(server->waitForFinished(30000));
}

// What a server that has ended left in its group (a muxer, hung) is ended once its grace is
// over, and only that.
void TestObsProcesses::endedServersGroupIsEndedAfterItsGrace()
{
    // The "server" starts a child that ignores hang-ups, as a hung muxer would not end, and ends.
    GroupLeader server;
    server.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("trap '' HUP; sleep 600 & echo $!")});
    QVERIFY(server.waitForStarted(30000));
    // Read while the shell counts as running: QProcess gives 0 once it has finished.
    const qint64 group = server.processId();
    QVERIFY(server.waitForFinished(30000));
    // The pid that "echo $!" printed; text that is no number gives 0, caught by the next check.
    const qint64 left = server.readAllStandardOutput().trimmed().toLongLong();
    QVERIFY(left > 0);
    QVERIFY(yqProcessRuns(pid_t(left)));
    // A process of this test's own group stays.
    std::unique_ptr<QProcess> other = startServer();
    QVERIFY(other);

    ObsServerProcesses::endGroupLater(group, 1000);
    // The test and `other` are in this group, so carrying this out would end them both.
    ObsServerProcesses::endGroupLater(qint64(::getpgrp()), 0);
    // Keeps the event loop going, and stays well inside the 1000 ms of grace.
    QTest::qWait(300);
    QVERIFY(yqProcessRuns(pid_t(left)));
    QTRY_VERIFY_WITH_TIMEOUT(!yqProcessRuns(pid_t(left)), 10000);
    QVERIFY(yqProcessRuns(pid_t(other->processId())));
    other->kill();
    other->waitForFinished(30000);
}

QTEST_GUILESS_MAIN(TestObsProcesses)
#include "tst_obsprocesses.moc"
