/*
 * Runs CPingManage over batches of hosts and checks the results, the best host and the single
 * signal that ends a batch. Except for the loopback test and the missing-utility row, pings go to
 * a substitute program whose path comes from the FAKEPING environment variable. Its host names
 * script the answer: d12s0 is expected to report a delay of 12. A BatchRecorder is connected
 * before startPing() and counts the finished batches, and the tests spin the event loop until that
 * count reaches 1.
 */
#include "CPingManage.h"
#include "CPing.h"
#include "PingUtility.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <signal.h>

using YqPlatform::PingUtility;

// This macro specialises a Qt template and has to stand outside any namespace, so it comes before
// the anonymous one.
Q_DECLARE_METATYPE(QList<PingResultData>)

namespace {

// Collects a batch's results and the best one, asked from inside the signal as callers must.
struct BatchRecorder
{
    explicit BatchRecorder(CPingManage &manage)
    {
        // The context object is manage, so the connection lasts as long as manage does. The lambda
        // keeps a raw pointer to this recorder, which must therefore stay where it is while a
        // batch runs.
        QObject::connect(&manage, &CPingManage::sigAllPingFinished, &manage,
                         [this, &manage](QList<PingResultData> all) {
                             results = all;
                             best = manage.getBestData();
                             ++count;
                         });
    }
    QList<PingResultData> results;
    PingResultData best;
    // Counts the signals rather than setting a flag, so that a batch reported twice is noticed.
    int count = 0;
};

} // namespace

class TestPingManage : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void emptyBatchFinishesAtOnce_data();
    void emptyBatchFinishesAtOnce();
    void realPingOfLoopback();
    void resultKinds_data();
    void resultKinds();
    void bestHost_data();
    void bestHost();
    void secondStartDuringBatchIsIgnored();
    void timedOutPingIsKilled();
};

void TestPingManage::init()
{
    PingUtility::setProgram(qEnvironmentVariable("FAKEPING"));
    // The limit is static and outlives a test, so the 300 ms set by timedOutPingIsKilled has to be
    // undone here. Ten seconds is above the 5000 ms the tests wait, so the limit plays no part in
    // them.
    CPing::setTimeoutMs(10000);
    qunsetenv("FAKEPING_MODE");
}

void TestPingManage::cleanup()
{
    // The program is static too. Qt Test calls cleanup() even after a failed test, so the
    // substitute never stays behind.
    PingUtility::setProgram(QString());
}

void TestPingManage::emptyBatchFinishesAtOnce_data()
{
    QTest::addColumn<QStringList>("hosts");
    QTest::newRow("no hosts") << QStringList();
    // Empty names are dropped before the batch is formed: two of them give no results, not two
    // failed ones.
    QTest::newRow("only empty hosts") << QStringList{QString(), QString()};
}

void TestPingManage::emptyBatchFinishesAtOnce()
{
    QFETCH(QStringList, hosts);
    CPingManage manage(nullptr);
    BatchRecorder recorder(manage);
    manage.startPing(hosts);
    // There is no wait here: the signal must have been emitted by the time startPing() returns.
    QCOMPARE(recorder.count, 1);
    QVERIFY(recorder.results.isEmpty());
    // Status 0, delay -1 and an empty host are what getBestData() gives when it has nothing to
    // choose from.
    QCOMPARE(recorder.best.status, 0);
    QCOMPARE(recorder.best.delay, -1);
    QVERIFY(recorder.best.host.isEmpty());
}

void TestPingManage::realPingOfLoopback()
{
    PingUtility::setProgram(QString());
    CPingManage manage(nullptr);
    BatchRecorder recorder(manage);
    manage.startPing({QStringLiteral("127.0.0.1")});
    QTRY_COMPARE_WITH_TIMEOUT(recorder.count, 1, 5000);
    QCOMPARE(recorder.results.size(), 1);
    QCOMPARE(recorder.results.first().status, 2);
    QVERIFY(recorder.results.first().delay >= 0);
    QCOMPARE(recorder.best.host, QStringLiteral("127.0.0.1"));
}

void TestPingManage::resultKinds_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("host");
    // 2 is a ping that ran to its end, with or without an answer, and 0 one that never ran;
    // timedOutPingIsKilled covers 1. A delay of -1 means that no time was measured.
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("delay");
    const QString fake = qEnvironmentVariable("FAKEPING");
    QTest::newRow("answered") << fake << "d12s0" << 2 << 12;
    QTest::newRow("no reply within the deadline") << fake << "noreply.example" << 2 << -1;
    QTest::newRow("host does not resolve") << fake << "unresolved.example" << 2 << -1;
    QTest::newRow("utility missing") << "/nonexistent/ping" << "127.0.0.1" << 0 << -1;
    // A leading dash would make ping take the host for an option. A refused host still produces
    // one result, otherwise the batch would not finish.
    QTest::newRow("option as host is refused") << fake << "-f" << 0 << -1;
    QTest::newRow("shell text as host is refused") << fake << "a;touch x" << 0 << -1;
}

void TestPingManage::resultKinds()
{
    QFETCH(QString, program);
    QFETCH(QString, host);
    QFETCH(int, status);
    QFETCH(int, delay);
    PingUtility::setProgram(program);
    QTemporaryDir dir;
    const QString log = dir.filePath(QStringLiteral("hosts.log"));
    // The child process inherits the environment, so the variable is set before startPing() and
    // removed once the batch is over.
    qputenv("FAKEPING_LOG", log.toLocal8Bit());
    CPingManage manage(nullptr);
    BatchRecorder recorder(manage);
    manage.startPing({host});
    QTRY_COMPARE_WITH_TIMEOUT(recorder.count, 1, 5000);
    qunsetenv("FAKEPING_LOG");
    QCOMPARE(recorder.results.size(), 1);
    QCOMPARE(recorder.results.first().status, status);
    QCOMPARE(recorder.results.first().delay, delay);
    QCOMPARE(recorder.results.first().host, host);
    if (!PingUtility::isValidHost(host))
        QVERIFY2(!QFile::exists(log), "a refused host reached the ping utility");
}

void TestPingManage::bestHost_data()
{
    QTest::addColumn<QStringList>("hosts");
    QTest::addColumn<QString>("best");
    QTest::addColumn<int>("tie"); // a delay several hosts share: the first of them to answer wins
    // The fastest host stands in the middle, so picking the first or the last one listed would
    // fail.
    QTest::newRow("fastest wins") << QStringList{"d30s0", "d7s0", "d12s0"} << "d7s0" << -1;
    // The one listed first usually answers last.
    QTest::newRow("tie goes to the first to arrive") << QStringList{"d5s400", "d5s0"} << "" << 5;
    QTest::newRow("no delay is never best") << QStringList{"noreply.a", "d40s0"} << "d40s0" << -1;
    QTest::newRow("nothing answered") << QStringList{"noreply.a", "unresolved.b"} << "" << -1;
}

void TestPingManage::bestHost()
{
    QFETCH(QStringList, hosts);
    QFETCH(QString, best);
    QFETCH(int, tie);
    CPingManage manage(nullptr);
    BatchRecorder recorder(manage);
    manage.startPing(hosts);
    QTRY_COMPARE_WITH_TIMEOUT(recorder.count, 1, 5000);
    QCOMPARE(recorder.results.size(), hosts.size());
    // Under load the answers may come in either order: the results are in the order they came.
    for (const PingResultData& result : qAsConst(recorder.results)) {
        // If d5s0 answers before d5s400, it is the first result with a delay of 5 and becomes the
        // expected best host.
        if (tie >= 0 && result.delay == tie) {
            best = result.host;
            break;
        }
    }
    // Makes sure that a tie row found a result with the shared delay; an empty name would
    // otherwise be taken as the expectation.
    QVERIFY(tie < 0 || !best.isEmpty());
    QCOMPARE(recorder.best.host, best);
    // Hosts without a delay end with status 2 themselves, yet the best record stays at its default
    // status 0.
    QCOMPARE(recorder.best.status, best.isEmpty() ? 0 : 2);
    // The batch is over: its results are gone and a new batch may start.
    QCOMPARE(manage.getBestData().delay, -1);
}

void TestPingManage::secondStartDuringBatchIsIgnored()
{
    CPingManage manage(nullptr);
    BatchRecorder recorder(manage);
    manage.startPing({QStringLiteral("d3s300")});
    // The first ping is still running, as no events were processed since it started, so these two
    // hosts must be dropped, not queued.
    manage.startPing({QStringLiteral("d1s0"), QStringLiteral("d2s0")});
    QTRY_COMPARE_WITH_TIMEOUT(recorder.count, 1, 5000);
    // Gives a wrongly started second batch time to report before the count is checked again.
    QTest::qWait(400);
    QCOMPARE(recorder.count, 1);
    QCOMPARE(recorder.results.size(), 1);
    QCOMPARE(recorder.best.host, QStringLiteral("d3s300"));
}

void TestPingManage::timedOutPingIsKilled()
{
    QTemporaryDir dir;
    const QString pidFile = dir.filePath(QStringLiteral("pid"));
    qputenv("FAKEPING_PIDFILE", pidFile.toLocal8Bit());
    CPing::setTimeoutMs(300);
    CPingManage manage(nullptr);
    BatchRecorder recorder(manage);
    QElapsedTimer clock;
    clock.start();
    manage.startPing({QStringLiteral("hang.example")});
    QTRY_COMPARE_WITH_TIMEOUT(recorder.count, 1, 5000);
    qunsetenv("FAKEPING_PIDFILE");
    QVERIFY(clock.elapsed() < 3000);
    QCOMPARE(recorder.results.first().status, 1);
    QCOMPARE(recorder.results.first().delay, -1);
    QFile file(pidFile);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const pid_t pid = file.readAll().trimmed().toInt();
    // toInt() gives 0 for unreadable text, and kill(0, 0) would address the test's own process
    // group and succeed.
    QVERIFY(pid > 0);
    // Signal 0 sends nothing and only asks whether the process exists. A killed child that has not
    // been reaped still counts as existing, hence the retries.
    QTRY_VERIFY_WITH_TIMEOUT(::kill(pid, 0) != 0, 2000);
}

QTEST_GUILESS_MAIN(TestPingManage)
#include "tst_pingmanage.moc"
