/*
 * Checks the crash catching that CYqLog starts: the application settings, the start in production
 * only, and the single notice after a crash. The program has two roles: normally main() runs the
 * tests, but with "--production-run" it is the child process that crashes or exits as told. The
 * tests share the CYqYavCore singleton and the crash folder on disk, so their order counts. Qt
 * Test runs them as declared, beginning with the removal of the folder.
 */
#include "CYqCrashReports.h"
#include "CYqLog.h"
#include "CYqYavCore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>

#include <cstring>

class TestCrashReports : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void prepareSettingsNamesTheApplication();
    void startsOnlyInProduction_data();
    void startsOnlyInProduction();
    void nextStartAfterACrashNotifiesOnce_data();
    void nextStartAfterACrashNotifiesOnce();
};

void TestCrashReports::initTestCase()
{
    // The test home outlives a run; start without the folder of an earlier one.
    QDir(CYqCrashReports::crashDatabasePath()).removeRecursively();
}

void TestCrashReports::prepareSettingsNamesTheApplication()
{
    CYqCrashReports::PrepareSettings();
    const QFileInfo self(QCoreApplication::applicationFilePath());
    // absolutePath() has no slash at its end, while gExeDir must carry one.
    QCOMPARE(gExeDir, self.absolutePath() + QLatin1Char('/'));
    QCOMPARE(gExeName, self.fileName());
    QCOMPARE(CurrentExecutablePath(), self.absoluteFilePath());
}

void TestCrashReports::startsOnlyInProduction_data()
{
    QTest::addColumn<QString>("environment");
    QTest::addColumn<bool>("started");
    // Rows in this order: once started, the folder stays.
    QTest::newRow("test") << "test" << false;
    // The environment is compared exactly, so "PRO" does not count as production.
    QTest::newRow("PRO in capitals") << "PRO" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("pro") << "pro" << true;
}

void TestCrashReports::startsOnlyInProduction()
{
    QFETCH(QString, environment);
    QFETCH(bool, started);
    const QString database = CYqYavCore::instance()->getDataPath() + QStringLiteral("/logs/crashes");
    QCOMPARE(CYqCrashReports::crashDatabasePath(), database);
    // A folder that already exists would make the last check fail for a reason unrelated to this
    // row.
    if (!started)
        QVERIFY(!QFileInfo::exists(database));
    // Has to be set before the handler is initialized, since the environment decides whether crash
    // catching starts.
    CYqYavCore::instance()->appConfig.environment = environment;
    CYqLog::instance()->initializeExceptionHandler();
    QCOMPARE(QFileInfo(database).isDir(), started);
}

void TestCrashReports::nextStartAfterACrashNotifiesOnce_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("notices");
    QTest::newRow("the last run crashed") << "crash" << 1;
    QTest::newRow("the last run ended cleanly") << "exit" << 0;
}

// A run of this program in production ends as asked; the next start's crash catching finds its
// report, keeps it aside, and the core's notice comes once.
void TestCrashReports::nextStartAfterACrashNotifiesOnce()
{
    QFETCH(QString, how);
    QFETCH(int, notices);
    const QDir database(CYqCrashReports::crashDatabasePath());
    // The folder of kept reports is compared as a whole below, so reports from an earlier row or
    // run must be gone.
    QDir(database.filePath(QStringLiteral("bak"))).removeRecursively();
    QProcess run;
    run.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    run.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--production-run"), how});
    QVERIFY(run.waitForFinished(20000));
    QCOMPARE(run.exitStatus(), how == QLatin1String("crash") ? QProcess::CrashExit : QProcess::NormalExit);
    // Taken before the handler starts here, because that start moves the reports into "bak".
    const QStringList left = database.entryList({QStringLiteral("crash-*.txt")}, QDir::Files);
    QCOMPARE(left.size(), notices);

    QSignalSpy notified(CYqYavCore::instance(), &CYqYavCore::sigCrashNotify);
    CYqYavCore::instance()->appConfig.environment = QStringLiteral("pro");
    CYqLog::instance()->initializeExceptionHandler();
    QVERIFY(database.entryList({QStringLiteral("crash-*.txt")}, QDir::Files).isEmpty());
    QCOMPARE(QDir(database.filePath(QStringLiteral("bak"))).entryList({QStringLiteral("crash-*.txt")}, QDir::Files), left);
    // The first call uses up the notice, so the second returns false even after a crash, and the
    // signal count stays at 1.
    QCOMPARE(CYqCrashReports::notifyCrashOfLastRun(), notices == 1);
    QCOMPARE(CYqCrashReports::notifyCrashOfLastRun(), false);
    QCOMPARE(notified.count(), notices);
    // Another start of the same data finds nothing new.
    CYqLog::instance()->initializeExceptionHandler();
    QCOMPARE(CYqCrashReports::notifyCrashOfLastRun(), false);
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Checked before QTest sees the arguments, which it would not know. The child then does its
    // work without running any test.
    if (argc == 3 && !std::strcmp(argv[1], "--production-run")) {
        // A production run: the log starts crash catching, then the run ends as asked.
        CYqYavCore::instance()->appConfig.environment = QStringLiteral("pro");
        CYqLog::instance()->initializeExceptionHandler();
        // std::abort() ends the process by a signal, which the parent sees as CrashExit; returning
        // 0 gives NormalExit.
        if (!std::strcmp(argv[2], "crash"))
            std::abort();
        return 0;
    }
    TestCrashReports test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_crashreports.moc"
