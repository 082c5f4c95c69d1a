#include "CYqCrashReports.h"
#include "CYqLog.h"
#include "CYqYavCore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTest>

class TestCrashReports : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void prepareSettingsNamesTheApplication();
    void startsOnlyInProduction_data();
    void startsOnlyInProduction();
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
    if (!started)
        QVERIFY(!QFileInfo::exists(database));
    CYqYavCore::instance()->appConfig.environment = environment;
    CYqLog::instance()->initializeExceptionHandler();
    QCOMPARE(QFileInfo(database).isDir(), started);
}

QTEST_GUILESS_MAIN(TestCrashReports)
#include "tst_crashreports.moc"
