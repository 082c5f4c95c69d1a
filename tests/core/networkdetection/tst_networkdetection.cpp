/*
 * Drives CNetworkDetection in two ways: with its prober running a fake ping program, and by
 * calling its slots directly with made-up probe and lookup results. A local HTTP server plays the
 * check address, so a test can make the check succeed, fail or hang. The target hosts, ping
 * time-out, probe interval and environment variables are shared by the whole process. init()
 * resets these except the interval, which the tests that start the prober set themselves; tests
 * whose result depends on the check's answer also set that reply.
 */
#include "CNetworkDetection.h"
#include "CNetworkPing.h"
#include "CPing.h"
#include "CYqYavCore.h"
#include "PingUtility.h"
#include "httpserver/YqTestHttpServer.h"

#include <QFile>
#include <QHostAddress>
#include <QHostInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using YqPlatform::PingUtility;

namespace {

// Reaches the detection's slots so that probe and check results can be fed in by hand.
class DetectionUnderTest : public CNetworkDetection
{
public:
    using CNetworkDetection::CNetworkDetection;
    using CNetworkDetection::lookedUpHostInfo;
    using CNetworkDetection::onPingFinished;
};

// The prober is off here, so the detection sees just the results a test feeds it. Tests that need
// real probes set startProber back to true.
CNetworkDetection::Setup quietSetup(const QUrl &checkUrl)
{
    CNetworkDetection::Setup setup;
    setup.startProber = false;
    setup.checkUrl = checkUrl;
    return setup;
}

} // namespace

class TestNetworkDetection : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void proberAlternatesTargetsStartingWithReference();
    void probeSequences_data();
    void probeSequences();
    void answeredProbeWhileOnlineEmitsNothing();
    void lookupResultsSetTargets_data();
    void lookupResultsSetTargets();
    void lookupAnswerReachesTheProber();
    void pauseLetsTheClientSetTheFlag();
    void hangingProbeIsKilledAndCountsAsFailed();
    void isNetworkOnlineAlwaysAnswersTrue();

private:
    YqTestHttpServer m_server;
};

void TestNetworkDetection::initTestCase()
{
    QVERIFY(m_server.start());
    // Has to happen before a detection starts its prober, or the first probes would not use the
    // fake program.
    PingUtility::setProgram(qEnvironmentVariable("FAKEPING"));
}

void TestNetworkDetection::init()
{
    // Environment variables outlive a test, so without this the next one would inherit the
    // previous ping mode and log path.
    qunsetenv("FAKEPING_MODE");
    qunsetenv("FAKEPING_LOG");
    m_server.clearRequests();
    // Undoes the 150 ms limit of the hanging-probe test, under which a slow but answered probe
    // could be counted as failed.
    CPing::setTimeoutMs(10000);
    // Lookup results overwrite these two, so they are set back to known, different addresses; the
    // expected values in the tests build on them.
    CYqYavCore::instance()->detectHostA = QStringLiteral("127.0.0.2");
    CYqYavCore::instance()->detectHostB = QStringLiteral("127.0.0.3");
}

void TestNetworkDetection::proberAlternatesTargetsStartingWithReference()
{
    QTemporaryDir dir;
    const QString log = dir.filePath(QStringLiteral("hosts.log"));
    qputenv("FAKEPING_LOG", log.toLocal8Bit());
    qputenv("FAKEPING_MODE", "ok");
    CNetworkPing::setIntervalMs(50);
    CNetworkDetection::Setup setup = quietSetup(QUrl(m_server.url(QStringLiteral("/check"))));
    setup.startProber = true;
    CNetworkDetection detection(setup);
    QSignalSpy changes(&detection, &CNetworkDetection::sigNetworkStatusChanged);
    QStringList hosts;
    // The log is read again on each poll, and a file that does not exist yet counts as an empty
    // list. On time-out the macro leaves the test, so the three at() calls below have entries to
    // read.
    QTRY_VERIFY_WITH_TIMEOUT((
        [&] {
            QFile file(log);
            hosts = file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()).split('\n', Qt::SkipEmptyParts)
                                                   : QStringList();
            return hosts.size() >= 3;
        }()), 5000);
    detection.stopDetection();
    // Host B, the reference, is probed first, then host A, then B again.
    QCOMPARE(hosts.at(0), QStringLiteral("127.0.0.3"));
    QCOMPARE(hosts.at(1), QStringLiteral("127.0.0.2"));
    QCOMPARE(hosts.at(2), QStringLiteral("127.0.0.3"));
    // The detection starts out online, so answered probes must neither emit a signal nor move the
    // flag.
    QCOMPARE(changes.count(), 0);
    QVERIFY(detection.getCurNetworkStatus());
}

void TestNetworkDetection::probeSequences_data()
{
    QTest::addColumn<QString>("probes");       // F failed, T answered
    QTest::addColumn<int>("checkStatus");      // HTTP status of the check, 0: never answers
    QTest::addColumn<int>("checks");           // HTTP checks expected
    QTest::addColumn<bool>("online");
    QTest::addColumn<QString>("changes");      // signals expected, 0/1 each

    QTest::newRow("one failure changes nothing") << "F" << 200 << 0 << true << "";
    QTest::newRow("second failure starts the check, check ok") << "FF" << 200 << 1 << true << "";
    QTest::newRow("failed check after two failures turns offline") << "FF" << 500 << 1 << false << "0";
    // Failures one and two start the first check, its success sets the count back, and failures
    // three and four start the second check.
    QTest::newRow("check ok restarts the count") << "FFFF" << 200 << 2 << true << "";
    // The check started by the second failure never answers. Counting goes on meanwhile, and the
    // fourth failure turns the state offline without a second check.
    QTest::newRow("fourth failure turns offline while the check hangs") << "FFFF" << 0 << 1 << false << "0";
    QTest::newRow("answer in between restarts the count") << "FTFT" << 0 << 0 << true << "";
    // The fourth failure emits 0 and the first answer emits 1; the second answer finds the state
    // already online and emits nothing.
    QTest::newRow("answer after going offline turns online once") << "FFFFTT" << 0 << 1 << true << "01";
}

void TestNetworkDetection::probeSequences()
{
    QFETCH(QString, probes);
    QFETCH(int, checkStatus);
    QFETCH(int, checks);
    QFETCH(bool, online);
    QFETCH(QString, changes);

    // A status of 0 is only a marker in the table: the reply is built with 200 and then switched
    // to never answering.
    YqTestHttpServer::Reply reply = YqTestHttpServer::Reply::text("ok", checkStatus ? checkStatus : 200);
    if (!checkStatus)
        reply.mode = YqTestHttpServer::Mode::NeverAnswer;
    m_server.setReply(QStringLiteral("/check"), reply);

    DetectionUnderTest detection(quietSetup(QUrl(m_server.url(QStringLiteral("/check")))));
    QSignalSpy spy(&detection, &CNetworkDetection::sigNetworkStatusChanged);
    for (const QChar probe : probes) {
        detection.onPingFinished(probe == QLatin1Char('T'));
        // The check's answer has to be handled before the next probe is fed. Otherwise the third
        // failure in "FFFF" with 200 would be counted while the first check is still open, giving
        // a different result.
        QTest::qWait(checkStatus ? 200 : 30); // a started check comes back, unless it hangs
    }
    // Leaves time for a request or signal that should not come, so that it would be seen by the
    // checks below.
    QTest::qWait(100);
    QCOMPARE(m_server.requestCount(), checks);
    QCOMPARE(detection.getCurNetworkStatus(), online);
    QString seen;
    // Joining the values into one string checks number and order together: offline followed by
    // online reads "01".
    for (const QList<QVariant> &signal : spy)
        seen += signal.first().toBool() ? QLatin1Char('1') : QLatin1Char('0');
    QCOMPARE(seen, changes);
}

void TestNetworkDetection::answeredProbeWhileOnlineEmitsNothing()
{
    DetectionUnderTest detection(quietSetup(QUrl(m_server.url(QStringLiteral("/check")))));
    QSignalSpy spy(&detection, &CNetworkDetection::sigNetworkStatusChanged);
    detection.onPingFinished(true);
    detection.onPingFinished(true);
    QCOMPARE(spy.count(), 0);
}

void TestNetworkDetection::lookupResultsSetTargets_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("failed");
    QTest::addColumn<QString>("hostA");
    QTest::addColumn<QString>("hostB");
    // The image host name sets host A and the reference name sets host B; the other host keeps its
    // value from init().
    QTest::newRow("image host") << "img.test" << "127.0.0.9" << false << "127.0.0.9" << "127.0.0.3";
    QTest::newRow("reference host") << "ref.test" << "127.0.0.8" << false << "127.0.0.2" << "127.0.0.8";
    // The answer carries both an address and an error, which shows that the error decides and the
    // address is ignored.
    QTest::newRow("lookup failed") << "ref.test" << "127.0.0.8" << true << "127.0.0.2" << "127.0.0.3";
    QTest::newRow("no address") << "img.test" << "" << false << "127.0.0.2" << "127.0.0.3";
    QTest::newRow("other name") << "other.test" << "127.0.0.7" << false << "127.0.0.2" << "127.0.0.3";
}

void TestNetworkDetection::lookupResultsSetTargets()
{
    QFETCH(QString, name);
    QFETCH(QString, address);
    QFETCH(bool, failed);
    QFETCH(QString, hostA);
    QFETCH(QString, hostB);
    CNetworkDetection::Setup setup = quietSetup(QUrl());
    setup.imageHostName = QStringLiteral("img.test");
    setup.referenceHostName = QStringLiteral("ref.test");
    setup.lookUpHosts = false; // the answers are fed by hand
    QHostInfo info;
    info.setHostName(name);
    // An empty text would put a null address into the list; leaving the list empty is what an
    // answer without addresses looks like.
    if (!address.isEmpty())
        info.setAddresses({QHostAddress(address)});
    if (failed) {
        info.setError(QHostInfo::HostNotFound);
        info.setErrorString(QStringLiteral("Host not found"));
    }
    DetectionUnderTest named(setup);
    named.lookedUpHostInfo(info);
    QCOMPARE(CYqYavCore::instance()->detectHostA, hostA);
    QCOMPARE(CYqYavCore::instance()->detectHostB, hostB);
}

void TestNetworkDetection::lookupAnswerReachesTheProber()
{
    QTemporaryDir dir;
    const QString log = dir.filePath(QStringLiteral("hosts.log"));
    qputenv("FAKEPING_LOG", log.toLocal8Bit());
    qputenv("FAKEPING_MODE", "ok");
    CNetworkPing::setIntervalMs(50);
    CNetworkDetection::Setup setup = quietSetup(QUrl(m_server.url(QStringLiteral("/check"))));
    setup.startProber = true;
    setup.lookUpHosts = false;
    setup.referenceHostName = QStringLiteral("ref.test");
    DetectionUnderTest detection(setup);
    QHostInfo info;
    info.setHostName(QStringLiteral("ref.test"));
    info.setAddresses({QHostAddress(QStringLiteral("127.0.0.8"))});
    // Fed after the detection was built with its prober on, so the new address must reach a prober
    // that is already set up, not just the stored host.
    detection.lookedUpHostInfo(info);
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            QFile file(log);
            // Searching the whole log means that probes of the earlier addresses before this one
            // do not matter.
            return file.open(QIODevice::ReadOnly) && file.readAll().contains("127.0.0.8");
        }(), 5000);
    detection.stopDetection();
    QCOMPARE(CYqYavCore::instance()->detectHostB, QStringLiteral("127.0.0.8"));
}

void TestNetworkDetection::pauseLetsTheClientSetTheFlag()
{
    qputenv("FAKEPING_MODE", "ok");
    CNetworkPing::setIntervalMs(50);
    CNetworkDetection::Setup setup = quietSetup(QUrl(m_server.url(QStringLiteral("/check"))));
    setup.startProber = true;
    DetectionUnderTest detection(setup);
    QSignalSpy spy(&detection, &CNetworkDetection::sigNetworkStatusChanged);

    // The flag can be set from outside only during a pause; otherwise the call has no effect.
    detection.setCurNetworkStatus(false);
    QVERIFY2(detection.getCurNetworkStatus(), "not paused: the flag stays");

    detection.pauseDetection(true);
    detection.setCurNetworkStatus(false);
    QVERIFY(!detection.getCurNetworkStatus());
    detection.onPingFinished(true); // a probe that was under way when the pause came
    QVERIFY(!detection.getCurNetworkStatus());
    // 300 ms is six probe intervals of 50 ms, and the fake ping answers, so a prober still running
    // would have turned the flag back by now.
    QTest::qWait(300); // paused: no probe runs and turns it back
    QVERIFY(!detection.getCurNetworkStatus());
    QCOMPARE(spy.count(), 0);

    detection.pauseDetection(false);
    QTRY_VERIFY_WITH_TIMEOUT(detection.getCurNetworkStatus(), 3000);
    // Setting the flag by hand emitted nothing, so the one signal is the return to online after
    // the pause ended.
    QCOMPARE(spy.count(), 1);
    detection.stopDetection();
}

void TestNetworkDetection::hangingProbeIsKilledAndCountsAsFailed()
{
    // Every probe hangs; each is killed after the ping time-out and counts as failed, and the
    // HTTP check fails too, so the detection goes offline.
    m_server.setReply(QStringLiteral("/check"), YqTestHttpServer::Reply::text("down", 503));
    qputenv("FAKEPING_MODE", "hang");
    // With the 10000 ms from init() the first probe would be killed only after the 5000 ms wait
    // below had run out.
    CPing::setTimeoutMs(150);
    CNetworkPing::setIntervalMs(50);
    CNetworkDetection::Setup setup = quietSetup(QUrl(m_server.url(QStringLiteral("/check"))));
    setup.startProber = true;
    CNetworkDetection detection(setup);
    QSignalSpy spy(&detection, &CNetworkDetection::sigNetworkStatusChanged);
    QTRY_COMPARE_WITH_TIMEOUT(spy.count(), 1, 5000);
    QCOMPARE(spy.first().first().toBool(), false);
    detection.stopDetection();
}

void TestNetworkDetection::isNetworkOnlineAlwaysAnswersTrue()
{
    DetectionUnderTest detection(quietSetup(QUrl(m_server.url(QStringLiteral("/check")))));
    m_server.setReply(QStringLiteral("/check"), YqTestHttpServer::Reply::text("down", 503));
    // The four failures are fed without returning to the event loop, so no check answer can come
    // in between and restart the count.
    for (int i = 0; i < 4; ++i)
        detection.onPingFinished(false);
    QTRY_VERIFY(!detection.getCurNetworkStatus());
    // The flag is false at this point while isNetworkOnline() still says true, so callers that
    // want the detected state need getCurNetworkStatus().
    QVERIFY(detection.isNetworkOnline());
}

QTEST_MAIN(TestNetworkDetection)
#include "tst_networkdetection.moc"
