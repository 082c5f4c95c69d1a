// Start-up purge of old record folders and log files by keep-days.
#include "CRecordFileHandle.h"
#include "CYqYavCore.h"
#include "RecordingSetup.h"
#include "YavClientGlobal.h"

#include <QCoreApplication>

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

namespace {
bool makeFile(const QString& path, const QDateTime& modified)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write("x");
    f.flush();
    return f.setFileTime(modified, QFileDevice::FileModificationTime);
}
} // namespace

class TestPurge : public QObject {
    Q_OBJECT
private slots:
    void keepDaysSetting_data();
    void keepDaysSetting();
    void logFiles_data();
    void logFiles();
    void recordFolders_data();
    void recordFolders();
    void zeroKeepsOnlyToday_data();
    void zeroKeepsOnlyToday();
    void missingFoldersAreSkipped();
    void installedCleanerRunsOnTheShellsThread();
};

void TestPurge::keepDaysSetting_data()
{
    QTest::addColumn<bool>("present");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("days");
    QTest::addColumn<QString>("afterwards");
    QTest::newRow("missing: 15 used and written") << false << QString() << 15 << QStringLiteral("15");
    QTest::newRow("7") << true << QStringLiteral("7") << 7 << QStringLiteral("7");
    QTest::newRow("30 with spaces") << true << QStringLiteral(" 30 ") << 30 << QStringLiteral(" 30 ");
    QTest::newRow("not a number means 15") << true << QStringLiteral("abc") << 15 << QStringLiteral("abc");
    QTest::newRow("empty means 15") << true << QStringLiteral("") << 15 << QStringLiteral("");
    // Previously 0 read as 15.
    QTest::newRow("zero keeps today only") << true << QStringLiteral("0") << 0 << QStringLiteral("0");
    QTest::newRow("negative means 15") << true << QStringLiteral("-3") << 15 << QStringLiteral("-3");
    QTest::newRow("fraction means 15") << true << QStringLiteral("1.5") << 15 << QStringLiteral("1.5");
}

void TestPurge::keepDaysSetting()
{
    QFETCH(bool, present);
    QFETCH(QString, stored);
    QFETCH(int, days);
    QFETCH(QString, afterwards);
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("userinfo.ini"));
    if (present) {
        QSettings s(ini, QSettings::IniFormat);
        s.setValue(QStringLiteral("user_data/deleteLogDays"), stored);
    }
    CRecordFileHandle handle(ini, nullptr);
    QCOMPARE(handle.keepDays(), days);
    QSettings s(ini, QSettings::IniFormat);
    QVERIFY(s.contains(QStringLiteral("user_data/deleteLogDays")));
    QCOMPARE(s.value(QStringLiteral("user_data/deleteLogDays")).toString(), afterwards);
}

void TestPurge::logFiles_data()
{
    QTest::addColumn<QString>("relative");
    QTest::addColumn<int>("daysAgo");
    QTest::addColumn<bool>("removed");
    // Below the user's data folder.
    QTest::newRow("logs, 16 days goes") << "logs/a.log" << 16 << true;
    QTest::newRow("logs, 15 days stays") << "logs/b.log" << 15 << false;
    QTest::newRow("logs, today stays") << "logs/c.log" << 0 << false;
    QTest::newRow("logs, hidden stays") << "logs/.hidden.log" << 40 << false;
    QTest::newRow("recorder log, 16 days goes") << "logs/obs_2026-01-01 10-00-00.txt" << 16 << true;
    QTest::newRow("logs/bak, 20 days goes") << "logs/bak/d.log" << 20 << true;
    QTest::newRow("crashes, 16 days goes") << "logs/crashes/e.txt" << 16 << true;
    QTest::newRow("crashes/bak, 16 days goes") << "logs/crashes/bak/f.txt" << 16 << true;
    QTest::newRow("below crashes, kept") << "logs/crashes/deeper/g.txt" << 40 << false;
    QTest::newRow("subfolder of logs, kept") << "logs/other/h.log" << 40 << false;
    QTest::newRow("log, 16 days goes") << "log/obs_log.log" << 16 << true;
    QTest::newRow("log, 15 days stays") << "log/zuDaru.log" << 15 << false;
    QTest::newRow("config, never") << "config/setting_core.ini" << 40 << false;
}

void TestPurge::logFiles()
{
    QFETCH(QString, relative);
    QFETCH(int, daysAgo);
    QFETCH(bool, removed);
    QTemporaryDir dir;
    const QDateTime now = QDateTime::currentDateTime();
    const QString path = dir.filePath(QStringLiteral("data/") + relative);
    QVERIFY(makeFile(path, now.addDays(-daysAgo)));
    // A neighbour that must stay whatever happens to the file under test.
    const QString fresh = dir.filePath(QStringLiteral("data/logs/fresh.log"));
    QVERIFY(makeFile(fresh, now));
    CRecordFileHandle handle(dir.filePath(QStringLiteral("userinfo.ini")), nullptr);
    QCOMPARE(handle.keepDays(), 15);
    handle.setFolders(dir.filePath(QStringLiteral("data")), dir.filePath(QStringLiteral("records")));
    handle.setNow(now);
    handle.handle();
    QCOMPARE(!QFile::exists(path), removed);
    QVERIFY(QFile::exists(fresh));
}

void TestPurge::recordFolders_data()
{
    QTest::addColumn<int>("daysLater");
    QTest::addColumn<bool>("removed");
    QTest::newRow("16 days later, the date folder goes") << 16 << true;
    QTest::newRow("15 days later, it stays") << 15 << false;
    QTest::newRow("same day, it stays") << 0 << false;
}

void TestPurge::recordFolders()
{
    QFETCH(int, daysLater);
    QFETCH(bool, removed);
    QTemporaryDir dir;
    const QString records = dir.filePath(QStringLiteral("records"));
    const QDateTime now = QDateTime::currentDateTime();
    // A recording changed recently inside an old folder: the folder's own time decides.
    const QString recording = records + QStringLiteral("/2026-12-26/window_record/a.mp4");
    QVERIFY(makeFile(recording, now.addDays(daysLater)));
    const QString hidden = records + QStringLiteral("/.cache/b");
    QVERIFY(makeFile(hidden, now));
    const QString loose = records + QStringLiteral("/loose.mp4");
    QVERIFY(makeFile(loose, now));
    CRecordFileHandle handle(dir.filePath(QStringLiteral("userinfo.ini")), nullptr);
    handle.setFolders(dir.filePath(QStringLiteral("data")), records);
    handle.setNow(now.addDays(daysLater));
    handle.handle();
    QCOMPARE(!QDir(records + QStringLiteral("/2026-12-26")).exists(), removed);
    QVERIFY(QFile::exists(hidden));
    QVERIFY(QFile::exists(loose));
}

void TestPurge::zeroKeepsOnlyToday_data()
{
    QTest::addColumn<int>("daysAgo");
    QTest::addColumn<bool>("removed");
    QTest::newRow("today stays") << 0 << false;
    QTest::newRow("yesterday goes") << 1 << true;
    QTest::newRow("a month ago goes") << 30 << true;
}

void TestPurge::zeroKeepsOnlyToday()
{
    QFETCH(int, daysAgo);
    QFETCH(bool, removed);
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("userinfo.ini"));
    QSettings(ini, QSettings::IniFormat).setValue(QStringLiteral("user_data/deleteLogDays"), 0);
    const QDateTime now = QDateTime::currentDateTime();
    // Both are stamped now and seen `daysAgo` days later (a folder's birth cannot be set).
    const QString log = dir.filePath(QStringLiteral("data/logs/a.log"));
    QVERIFY(makeFile(log, now));
    const QString records = dir.filePath(QStringLiteral("records"));
    QVERIFY(makeFile(records + QStringLiteral("/2026-12-26/window_record/a.mp4"), now));
    CRecordFileHandle handle(ini, nullptr);
    QCOMPARE(handle.keepDays(), 0);
    handle.setFolders(dir.filePath(QStringLiteral("data")), records);
    handle.setNow(now.addDays(daysAgo));
    handle.handle();
    QCOMPARE(!QFile::exists(log), removed);
    QCOMPARE(!QDir(records + QStringLiteral("/2026-12-26")).exists(), removed);
}

void TestPurge::missingFoldersAreSkipped()
{
    QTemporaryDir dir;
    CRecordFileHandle handle(dir.filePath(QStringLiteral("userinfo.ini")), nullptr);
    handle.setFolders(dir.filePath(QStringLiteral("none/data")), dir.filePath(QStringLiteral("none/records")));
    handle.handle();
    QVERIFY(!QDir(dir.filePath(QStringLiteral("none"))).exists());
}

void TestPurge::installedCleanerRunsOnTheShellsThread()
{
    // The program's own folders: the log folder in the user's data folder, the record folder
    // under the test's HOME.
    const QString logs = CYqYavCore::instance()->getDataPath() + QStringLiteral("/logs");
    const QString old = logs + QStringLiteral("/recording_purge_test-old.log");
    const QString fresh = logs + QStringLiteral("/recording_purge_test-fresh.log");
    const QDateTime now = QDateTime::currentDateTime();
    QVERIFY(makeFile(old, now.addDays(-16)));
    QVERIFY(makeFile(fresh, now));
    const QString ini = CYqYavCore::instance()->getUserInfoFilePath();
    QFile::remove(ini);
    RecordingSetup::install();
    QSettings s(ini, QSettings::IniFormat);
    QCOMPARE(s.value(QStringLiteral("user_data/deleteLogDays")).toInt(), 15);
    YavClientGlobal::handleLocalRecordFiles();
    QTRY_VERIFY_WITH_TIMEOUT(!QFile::exists(old), 5000);
    QVERIFY(QFile::exists(fresh));
    QFile::remove(fresh);
    QDir().rmpath(logs); // only folders left empty
}

QTEST_GUILESS_MAIN(TestPurge)
#include "tst_purge.moc"
