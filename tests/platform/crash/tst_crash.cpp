/*
 * Tests the crash catcher by letting this program start itself again as a child that crashes on
 * purpose. The parent passes a temporary folder and the way to end. The child starts catching in
 * that folder and then faults, aborts, raises a signal or exits. The parent then checks how the
 * child ended and which report lies in the folder. Crashing in a child keeps the test run itself
 * alive.
 */
#include "crash/YqCrashCatcher.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <cstdlib>
#include <cstring>

// The child modes of this program: start catching, then end the way the parent asked.
namespace {

// The pointer itself is volatile: no optimiser may know it is null and drop the write.
int* volatile g_nowhere = nullptr;

// Not checked by UBSan: the write is meant to fault.
__attribute__((noinline, no_sanitize("undefined"))) void crashByNullWrite()
{
    *g_nowhere = 42;
}

// Each call keeps at least 4096 bytes on the stack, so the stack runs out after a few thousand
// calls. The volatile array and the addition after the call stop the compiler from turning the
// recursion into a loop.
__attribute__((noinline)) int recurseForever(int depth)
{
    volatile char pad[4096];
    pad[0] = char(depth);
    return recurseForever(depth + 1) + pad[0];
}

int runChild(const char* dir, const char* how)
{
    // If catching cannot start, the child exits normally with 3, which fails the parent's check of
    // the exit status in either test.
    if (!YqCrashCatcher::start(QString::fromLocal8Bit(dir)))
        return 3;
    if (!std::strcmp(how, "segv"))
        crashByNullWrite();
    else if (!std::strcmp(how, "abort"))
        std::abort();
    else if (!std::strcmp(how, "fpe"))
        std::raise(SIGFPE);
    else if (!std::strcmp(how, "overflow"))
        return recurseForever(0);
    return 0;   // "exit": a clean end
}

} // namespace

class TestCrash : public QObject
{
    Q_OBJECT
private slots:
    void refusesUnusableFolder();
    void crashWritesReport_data();
    void crashWritesReport();
    void cleanExitWritesNothingAndIsQuick();
};

void TestCrash::refusesUnusableFolder()
{
    QVERIFY(!YqCrashCatcher::start(QString()));
    QVERIFY(!YqCrashCatcher::start(QStringLiteral("/nonexistent/crashes")));
    // Neither refused call may leave the catcher half started in the test process.
    QVERIFY(!YqCrashCatcher::isStarted());
}

void TestCrash::crashWritesReport_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("signal");
    QTest::addColumn<QString>("name");
    QTest::newRow("null write") << "segv" << int(SIGSEGV) << "SIGSEGV";
    QTest::newRow("abort") << "abort" << int(SIGABRT) << "SIGABRT";
    QTest::newRow("raised fpe") << "fpe" << int(SIGFPE) << "SIGFPE";
    // Running out of stack also arrives as SIGSEGV, but with no room left on the normal stack for
    // a handler, so this row covers more than the null write does.
    QTest::newRow("stack overflow") << "overflow" << int(SIGSEGV) << "SIGSEGV";
}

void TestCrash::crashWritesReport()
{
    QFETCH(QString, how);
    QFETCH(int, signal);
    QFETCH(QString, name);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--crash-child"), dir.path(), how});
    QVERIFY(child.waitForStarted(5000));
    // Taken while the child runs, because QProcess reports 0 once it has finished.
    const qint64 pid = child.processId();
    QVERIFY(child.waitForFinished(20000));
    QCOMPARE(child.exitStatus(), QProcess::CrashExit);   // it still dies of its signal
    const QStringList reports = QDir(dir.path()).entryList({YqCrashCatcher::reportFilePattern()}, QDir::Files);
    QCOMPARE(reports.size(), 1);
    // The mask keeps only the read bits for group and others, and both must be off: a report is
    // readable by its owner alone.
    QCOMPARE(QFileInfo(dir.filePath(reports.first())).permissions() & (QFile::ReadOther | QFile::ReadGroup),
             QFile::Permissions());
    QFile file(dir.filePath(reports.first()));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromLocal8Bit(file.readAll());
    // The report has to open with this line, for example "signal: 11 (SIGSEGV)" on Linux.
    QVERIFY2(text.startsWith(QStringLiteral("signal: %1 (%2)\n").arg(signal).arg(name)), qPrintable(text));
    QVERIFY2(text.contains(QRegularExpression(QStringLiteral("\ntime: \\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d UTC \\(\\d+\\)\n"))),
             qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("\npid: %1\n").arg(pid)));
    const int trace = text.indexOf(QLatin1String("backtrace:\n"));
    QVERIFY(trace > 0);
    const QStringList frames = text.mid(trace).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // The heading is one of these lines, so at least two more must follow it.
    QVERIFY2(frames.size() >= 3, qPrintable(text));
    QVERIFY2(text.contains(QLatin1String("platform_crash_test")), qPrintable(text));
}

void TestCrash::cleanExitWritesNothingAndIsQuick()
{
    QTemporaryDir dir;
    QProcess child;
    QElapsedTimer clock;
    clock.start();
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--crash-child"), dir.path(), QStringLiteral("exit")});
    QVERIFY(child.waitForFinished(5000));
    // Well below the 5 seconds allowed above, so a catcher that holds up a normal exit is noticed.
    QVERIFY(clock.elapsed() < 3000);
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QCOMPARE(child.exitCode(), 0);
    QVERIFY(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

int main(int argc, char** argv)
{
    // The child branch comes before any Qt application object or test is created. Four arguments
    // are the program, the flag, the folder and the way to end.
    if (argc == 4 && !std::strcmp(argv[1], "--crash-child"))
        return runChild(argv[2], argv[3]);
    QCoreApplication app(argc, argv);
    TestCrash test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_crash.moc"
