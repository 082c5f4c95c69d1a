// The detection engine: its limits, the two modes chosen by the backend's credentials reply,
// the performance verdict at its limits, the request-based network measurement on an injected
// clock, the echo test's last-mile delay, the offline state and the summary map.
#include "CNetworkDelayProbe.h"
#include "CNetworkDetection.h"
#include "CProClassDetection.h"
#include "CYqAgoraControl.h"
#include "CYqNetworkRequest.h"
#include "CYqYavCore.h"
#include "MemoryInfo.h"
#include "RtcStandIn.h"
#include "YqLessonWords.h"
#include "httpserver/YqTestHttpServer.h"
#include "logcapture/YqLogCapture.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <deque>
#include <memory>

Q_DECLARE_METATYPE(DetectionLimits)

namespace {

const char kCredentialsPath[] = "/big-live/agora/rtc/obtainAgoraTokenInfo";
const char kNetworkPath[] = "/oauth/test";
// Must equal the token inside kGoodCredentials. If the two differ, the log check in credentials()
// searches for text that is never sent and can no longer fail.
const char kToken[] = "echo-secret-token";
const char kGoodCredentials[] = R"({"code":"0","data":{"appId":"echo-app","channel":"echo-1","token":"echo-secret-token"}})";

// Upper bound in milliseconds for one wait. A wait returns as soon as its signal arrives, so a
// large value costs time only on failure; it has to stay above the 4500 ms reply delay used in
// credentials_data().
constexpr int kWait = 20000;

// Writes to the process-wide core object, so the role outlives the test function that set it until
// init() sets the teacher again.
void setRole(const QString& role)
{
    CYqYavCore::instance()->loginInfo.selfInfo.role = role;
}

} // namespace

// Qt Test runs the private slots in declaration order and pairs a slot with the one of the same
// name ending in _data, which supplies its rows. init() and cleanup() surround each row, not just
// each function.
class TestEngine : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void limits_data();
    void limits();
    void limitsFromConfiguration();
    void credentials_data();
    void credentials();
    void startBeforeInitChangesNothing();
    void performanceAtLimits_data();
    void performanceAtLimits();
    void networkSamples_data();
    void networkSamples();
    void networkOffline();
    void echoKeepsLargestDelay();
    void resultMap();

private:
    // The echo argument only asks for the echo mode; the engine can still end up in fixed mode, so
    // callers check isEchoTest() where the mode matters. Returns null if initialisation does not
    // finish within kWait.
    std::unique_ptr<CProClassDetection> ready(bool echo, bool inClass = false);
    void writeFreeMemory(const QString& gigabytes);
    // The online detection as its prober would move it: one success, or four failures in a row.
    void setOnline(bool online);

    YqTestHttpServer m_http;
    QTemporaryDir m_dir;
    // Owned by this object through the QObject parent. The engine class holds it through a static
    // setter, so it has to be detached there before it goes away.
    CNetworkDetection* m_online = nullptr;
};

void TestEngine::initTestCase()
{
    // The signal spies record these enums as variants and the tests read them back with value<>(),
    // which needs both types registered before the first spy is created.
    qRegisterMetaType<DetectionType>("DetectionType");
    qRegisterMetaType<DetectionResult>("DetectionResult");
    QVERIFY(m_http.start());
    QVERIFY(m_dir.isValid());
    CYqYavCore* core = CYqYavCore::instance();
    core->appConfig.networkUrl.yav_api_url = m_http.url(QString());
    core->loginInfo.accessToken = QStringLiteral("access");
    // The pointer is not kept because the test object owns the request object as its parent. It is
    // created once here, after the API address and access token are in place.
    new CYqNetworkRequest(this);
    RtcStandIn::reset();
    CNetworkDetection::Setup setup;
    // The prober stays off so that setOnline() decides the online state. A running prober could
    // change it in the middle of a case.
    setup.startProber = false;
    setup.lookUpHosts = false;
    setup.checkUrl = QUrl(m_http.url(QStringLiteral("/check")));
    m_http.setReply(QStringLiteral("/check"), YqTestHttpServer::Reply::text("down", 503));
    m_online = new CNetworkDetection(setup, this);
    CProClassDetection::setNetworkDetection(m_online);
}

void TestEngine::cleanupTestCase()
{
    // The static pointer is cleared first, since the test object deletes m_online as its child
    // later on. The server is stopped last, once the RTC control has quit.
    CProClassDetection::setNetworkDetection(nullptr);
    CNetworkDelayProbe::setClock({});
    MemoryInfo::setMeminfoPath(QString());
    CYqAgoraControl::instance()->quit();
    m_http.stop();
}

void TestEngine::init()
{
    setRole(YqLessonWords::teacher());
    // Without server text the built-in limits apply, which for this teacher before class are 65 %
    // CPU, 900 MB and 100 ms. Other cases count on these numbers, so text left by
    // limitsFromConfiguration() must not survive.
    CYqYavCore::instance()->appConfig.serverAppConfig.deviceDetectionLimit.clear();
    m_http.setDefaultReply(YqTestHttpServer::Reply::envelope("0", "ok", "{}"));
    m_http.setReply(QLatin1String(kCredentialsPath), YqTestHttpServer::Reply::json(kGoodCredentials));
    setOnline(true);
    // Plenty of free memory unless a case says otherwise.
    writeFreeMemory(QStringLiteral("8.00"));
    // Comes last so that the call counts in a case, such as startEchoTest, start from zero for
    // each row.
    RtcStandIn::clearLog();
}

void TestEngine::cleanup()
{
    // Drops the scripted clock of networkSamples() together with the state its lambda shares. Left
    // in place, it would hand stale times to the next measurement.
    CNetworkDelayProbe::setClock({});
    m_http.setReply(QLatin1String(kNetworkPath), YqTestHttpServer::Reply::envelope("0", "ok", "{}"));
    m_http.clearRequests();
}

void TestEngine::setOnline(bool online)
{
    // The slot is looked up by its name at run time, so renaming it still compiles. Caller and
    // receiver live in the same thread, so each call runs at once and the state can be compared
    // directly afterwards.
    for (int i = 0; i < (online ? 1 : 4); ++i)
        QMetaObject::invokeMethod(m_online, "onPingFinished", Q_ARG(bool, online));
    QCOMPARE(m_online->getCurNetworkStatus(), online);
}

void TestEngine::writeFreeMemory(const QString& gigabytes)
{
    const quint64 totalKib = 16ull * 1024 * 1024;
    // Adding 0.5 makes the cast round to the nearest KiB. For "0.90" the product is 943718.4,
    // which gives 943718 KiB free and an active amount of 16777216 - 943718 = 15833498 KiB.
    const quint64 freeKib = static_cast<quint64>(gigabytes.toDouble() * 1024 * 1024 + 0.5);
    QFile file(m_dir.filePath(QStringLiteral("meminfo")));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Free memory is expressed indirectly: active is the total less the wanted free amount and
    // inactive is zero, so total minus both gives the free amount back.
    file.write(QStringLiteral("MemTotal: %1 kB\nActive: %2 kB\nInactive: 0 kB\n").arg(totalKib).arg(totalKib - freeKib).toLatin1());
    file.close();
    MemoryInfo::setMeminfoPath(file.fileName());
}

std::unique_ptr<CProClassDetection> TestEngine::ready(bool echo, bool inClass)
{
    auto engine = std::make_unique<CProClassDetection>(echo, inClass, nullptr);
    QSignalSpy inited(engine.get(), &CProClassDetection::sigInitFinished);
    // The isInited() check covers an engine that was ready before the spy was attached. QVERIFY
    // cannot be used in a function that returns a value, so a timeout is reported as null and the
    // caller verifies it.
    if (!engine->isInited() && !inited.wait(kWait))
        return nullptr;
    return engine;
}

void TestEngine::limits_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<bool>("teacher");
    QTest::addColumn<bool>("inClass");
    QTest::addColumn<DetectionLimits>("expected");

    // All twelve numbers except the repeated role of the keys are chosen to differ, so reading the
    // wrong role or the wrong block shows up in the comparison. The rows below tie "dovivavg" to
    // in class and "proClass" to before class.
    const QString full = QStringLiteral(
        R"({"teacherLimit":{"dovivavg":{"cpu":91,"ram":610,"delay":120},"proClass":{"cpu":66,"ram":910,"delay":130}},)"
        R"("studentLimit":{"dovivavg":{"cpu":92,"ram":410,"delay":140},"proClass":{"cpu":71,"ram":710,"delay":150}}})");
    QTest::newRow("empty, teacher before class") << QString() << true << false << DetectionLimits{65, 900, 100};
    QTest::newRow("empty, teacher in class") << QString() << true << true << DetectionLimits{89, 600, 100};
    QTest::newRow("empty, student before class") << QString() << false << false << DetectionLimits{70, 700, 100};
    QTest::newRow("empty, student in class") << QString() << false << true << DetectionLimits{89, 400, 100};
    // A student must get the student defaults here and not borrow the teacher's values of 10.
    QTest::newRow("teacher only, for a student")
        << QStringLiteral(R"({"teacherLimit":{"proClass":{"cpu":10,"ram":10,"delay":10}}})") << false << false
        << DetectionLimits{70, 700, 100};
    QTest::newRow("full, teacher in class") << full << true << true << DetectionLimits{91, 610, 120};
    QTest::newRow("full, teacher before class") << full << true << false << DetectionLimits{66, 910, 130};
    QTest::newRow("full, student in class") << full << false << true << DetectionLimits{92, 410, 140};
    QTest::newRow("full, student before class") << full << false << false << DetectionLimits{71, 710, 150};
    QTest::newRow("not JSON") << QStringLiteral("{cpu:") << true << false << DetectionLimits{65, 900, 100};
    QTest::newRow("an array") << QStringLiteral("[1,2]") << true << false << DetectionLimits{65, 900, 100};
    // Each key falls back by itself: the text "80" is not converted, -5 is refused and the missing
    // delay keeps its default, which leaves 70, 700 and 100.
    QTest::newRow("text, negative and missing keys")
        << QStringLiteral(R"({"studentLimit":{"proClass":{"cpu":"80","ram":-5}}})") << false << false
        << DetectionLimits{70, 700, 100};
    // Zero is a valid limit and must not be taken for a missing key. Only the delay changes, from
    // 100 to 0.
    QTest::newRow("one key set") << QStringLiteral(R"({"studentLimit":{"proClass":{"delay":0}}})") << false << false
                                 << DetectionLimits{70, 700, 0};
}

void TestEngine::limits()
{
    QFETCH(QString, json);
    QFETCH(bool, teacher);
    QFETCH(bool, inClass);
    QFETCH(DetectionLimits, expected);
    const DetectionLimits limits = DetectionLimits::parse(json, teacher, inClass);
    QCOMPARE(limits.cpu, expected.cpu);
    QCOMPARE(limits.ram, expected.ram);
    QCOMPARE(limits.delay, expected.delay);
}

void TestEngine::limitsFromConfiguration()
{
    // The engine reads the server's text with the own role: a tutor uses the student values.
    CYqYavCore::instance()->appConfig.serverAppConfig.deviceDetectionLimit =
        QStringLiteral(R"({"studentLimit":{"dovivavg":{"cpu":50,"ram":300,"delay":80}}})");
    // Role and server text are both set before the engine is built, because limits() is read
    // straight after construction with no wait for initialisation.
    setRole(YqLessonWords::tutor());
    CProClassDetection engine(false, true, nullptr);
    QCOMPARE(engine.limits().cpu, 50);
    QCOMPARE(engine.limits().ram, 300);
    QCOMPARE(engine.limits().delay, 80);
}

void TestEngine::credentials_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("delayMs");
    QTest::addColumn<bool>("echo");

    QTest::newRow("good") << QByteArray(kGoodCredentials) << 0 << true;
    QTest::newRow("not JSON") << QByteArray("<html>") << 0 << false;
    // The data is complete, so only the envelope's code can cause the fallback to fixed mode.
    QTest::newRow("code 1") << QByteArray(R"({"code":"1","data":{"appId":"a","channel":"c","token":"t"}})") << 0 << false;
    QTest::newRow("no data") << QByteArray(R"({"code":"0"})") << 0 << false;
    // Values of the wrong JSON type count as absent and are not turned into strings.
    QTest::newRow("wrong types") << QByteArray(R"({"code":"0","data":{"appId":1,"channel":["c"],"token":true}})") << 0 << false;
    QTest::newRow("missing token") << QByteArray(R"({"code":"0","data":{"appId":"a","channel":"c"}})") << 0 << false;
    // The body is good but arrives after 4500 ms, past the 3000 ms limit, so the engine must
    // already have settled on fixed mode.
    QTest::newRow("after 3000 ms") << QByteArray(kGoodCredentials) << 4500 << false;
}

void TestEngine::credentials()
{
    QFETCH(QByteArray, body);
    QFETCH(int, delayMs);
    QFETCH(bool, echo);
    m_http.setReply(QLatin1String(kCredentialsPath), YqTestHttpServer::Reply::json(body).delayed(delayMs));
    YqLogCapture log;
    auto engine = ready(true);
    QVERIFY(engine);
    QCOMPARE(engine->isEchoTest(), echo);
    QCOMPARE(RtcStandIn::countCalls(QStringLiteral("startEchoTest")), echo ? 1 : 0);
    // The token travels in the reply but must not reach the log, whichever mode was chosen.
    QVERIFY(!log.anyContains(QLatin1String(kToken)));
    QMap<QString, QString> map;
    engine->getDetectionResultMap(map);
    QCOMPARE(map.value(QStringLiteral("detection_type")), echo ? QStringLiteral("echo") : QStringLiteral("fixed"));
    // Destroyed explicitly, since the stop call is counted while the function is still running.
    engine.reset();
    // Leaving restores the engine: the echo test stops.
    QCOMPARE(RtcStandIn::countCalls(QStringLiteral("stopEchoTest")), echo ? 1 : 0);
    // Confirms that the request really reached the server, so the fixed mode in this row comes
    // from the late reply and not from a request that was never sent.
    if (delayMs > 0)
        QTRY_VERIFY_WITH_TIMEOUT(m_http.requests(QLatin1String(kCredentialsPath)).size() >= 1, kWait);
}

void TestEngine::startBeforeInitChangesNothing()
{
    CProClassDetection engine(false, false, nullptr);
    QVERIFY(!engine.isInited());
    // A start before initialisation is ignored, not queued: the result stays ResultNone instead of
    // changing to ResultDetecting.
    engine.startDetection(DetectionNetwork);
    QCOMPARE(engine.getDetectionResult(DetectionNetwork), ResultNone);
    QSignalSpy inited(&engine, &CProClassDetection::sigInitFinished);
    QVERIFY(inited.wait(kWait));
    // Handwriting stays in the detecting state until a verdict is handed in through
    // setDetectionResult().
    engine.startDetection(DetectionHandwriting);
    QCOMPARE(engine.getDetectionResult(DetectionHandwriting), ResultDetecting);
    engine.setDetectionResult(DetectionHandwriting, ResultWell);
    QCOMPARE(engine.getDetectionResult(DetectionHandwriting), ResultWell);
    // A value outside the stored types is dropped on writing and reads back as ResultNone, so
    // neither call may index with it unchecked.
    engine.setDetectionResult(DetectionType(6), ResultWell);
    QCOMPARE(engine.getDetectionResult(DetectionType(6)), ResultNone);
}

void TestEngine::performanceAtLimits_data()
{
    QTest::addColumn<double>("cpu");
    QTest::addColumn<QString>("freeGigabytes");
    QTest::addColumn<DetectionResult>("expected");

    // A teacher before class: 65 % and 900 MB.
    QTest::newRow("both exactly at the limits") << 65.0 << QStringLiteral("0.90") << ResultWell;
    // The half percent matters: cut to a whole number, 65.5 would equal the limit of 65 and pass.
    QTest::newRow("cpu above") << 65.5 << QStringLiteral("0.90") << ResultCpuHigh;
    QTest::newRow("memory below") << 65.0 << QStringLiteral("0.89") << ResultRamLow;
    QTest::newRow("both") << 70.0 << QStringLiteral("0.50") << ResultProblemCpuRam;
}

void TestEngine::performanceAtLimits()
{
    QFETCH(double, cpu);
    QFETCH(QString, freeGigabytes);
    QFETCH(DetectionResult, expected);
    // Written before the engine exists, so the run cannot pick up the 8.00 from init().
    writeFreeMemory(freeGigabytes);
    auto engine = ready(true);
    QVERIFY(engine && engine->isEchoTest());
    QSignalSpy finished(engine.get(), &CProClassDetection::sigDetectionFinished);
    engine->startDetection(DetectionPerformance);
    QCOMPARE(engine->getDetectionResult(DetectionPerformance), ResultDetecting);
    // The reading of 0.0 must not end the detection. The first finished signal has to carry the
    // verdict for the second reading; judged on zero, the "cpu above" row would come out well.
    for (double usage : {0.0, cpu}) {
        RtcStandIn::post([usage](agora::rtc::IRtcEngineEventHandler& handler) {
            agora::rtc::RtcStats stats;
            stats.cpuTotalUsage = usage;
            handler.onRtcStats(stats);
        });
    }
    QVERIFY(RtcStandIn::flush());
    QVERIFY(finished.wait(kWait));
    QCOMPARE(finished.first().at(0).value<DetectionType>(), DetectionPerformance);
    QCOMPARE(finished.first().at(1).value<DetectionResult>(), expected);
    QCOMPARE(engine->getDetectionResult(DetectionPerformance), expected);
}

void TestEngine::networkSamples_data()
{
    QTest::addColumn<QList<int>>("delays"); // per reply, -1 a request whose answer the server cuts off
    QTest::addColumn<QList<int>>("errors"); // the replies answered with an error, still timed
    QTest::addColumn<QString>("errorKind"); // "code": the envelope's error code; "status": HTTP 503
    QTest::addColumn<bool>("silentAfter");  // the request after the listed ones is never answered
    QTest::addColumn<DetectionResult>("expected");
    QTest::addColumn<int>("networkDelay");

    // The first reply is left out of the average. Counted in, the first row would give (5 + 4000)
    // / 11 = 364 instead of 400.
    const int warm = 5;
    const QList<int> none;
    QTest::newRow("ten at 400") << QList<int>{warm, 400, 400, 400, 400, 400, 400, 400, 400, 400, 400} << none << ""
                                << false << ResultWell << 400;
    // The average is 4005 / 10 = 400.5. The verdict compares the unrounded value with 400 and is
    // bad, while the map shows the truncated 400.
    QTest::newRow("ten at 400.5") << QList<int>{warm, 400, 401, 400, 401, 400, 401, 400, 401, 400, 401} << none << ""
                                  << false << ResultBadNetwork << 400;
    // Lost requests leave the average: (300 + 7 * 400) / 8 = 387.5, shown as 387. Eight samples
    // are enough for a good verdict.
    QTest::newRow("eight within 400, two lost") << QList<int>{warm, 300, -1, 400, 400, -1, 400, 400, 400, 400, 400}
                                                << none << "" << false << ResultWell << 387;
    // Seven samples are too few, so the verdict is bad although their average is only 10.
    QTest::newRow("seven, three lost") << QList<int>{warm, 10, -1, 10, -1, 10, 10, -1, 10, 10, 10} << none << ""
                                       << false << ResultBadNetwork << 10;
    // Previously an answer with an error counted as lost: three of them made the network bad.
    QTest::newRow("three error codes are timed") << QList<int>{warm, 10, 20, 10, 20, 10, 10, 20, 10, 10, 10}
                                                 << QList<int>{2, 4, 7} << "code" << false << ResultWell << 13;
    // The error replies are the three of 20 ms, so the average is 130 / 10 = 13. Leaving them out
    // would show 10 and also drop the count to seven.
    QTest::newRow("three HTTP errors are timed") << QList<int>{warm, 10, 20, 10, 20, 10, 10, 20, 10, 10, 10}
                                                 << QList<int>{2, 4, 7} << "status" << false << ResultWell << 13;
    // The average is (3 * 1500 + 7 * 10) / 10 = 457, above 400, so error replies can also spoil
    // the verdict.
    QTest::newRow("slow error answers count as slow") << QList<int>{warm, 1500, 1500, 1500, 10, 10, 10, 10, 10, 10, 10}
                                                      << QList<int>{1, 2, 3} << "code" << false << ResultBadNetwork << 457;
    QTest::newRow("a first slow reply is not counted") << QList<int>{4000, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10}
                                                       << none << "" << false << ResultWell << 10;
    // The window ends before the eleventh reply: the samples at hand decide.
    QTest::newRow("four replies within the window") << QList<int>{warm, 10, 10, 10, 10} << none << "" << true
                                                    << ResultBadNetwork << 10;
    // Nine replies less the uncounted first leave eight samples, just enough for a good verdict
    // without the last two.
    QTest::newRow("nine replies within the window") << QList<int>{warm, 10, 10, 10, 10, 10, 10, 10, 10} << none << ""
                                                    << true << ResultWell << 10;
}

void TestEngine::networkSamples()
{
    QFETCH(QList<int>, delays);
    QFETCH(QList<int>, errors);
    QFETCH(QString, errorKind);
    QFETCH(bool, silentAfter);
    QFETCH(DetectionResult, expected);
    QFETCH(int, networkDelay);

    // The clock moves by the reply's round trip between a send and its answer.
    auto clock = std::make_shared<qint64>(1000000);
    // Clock state is shared by pointer because the installed lambda stays in use until cleanup()
    // removes it, after the locals of this function are gone.
    auto pending = std::make_shared<std::deque<int>>();
    auto sending = std::make_shared<bool>(true);
    for (int delay : delays)
        pending->push_back(delay);
    // Relies on one request at a time and two clock reads per answered request. With a delay of 5
    // the send reads 1000000 and the answer 1000010, a round trip of 10 that counts as 5. An
    // overlapping request would swap the roles of the reads.
    CNetworkDelayProbe::setClock([clock, pending, sending]() -> qint64 {
        if (*sending) {
            // A send; one whose answer is cut off reads the clock no second time.
            if (!pending->empty() && pending->front() < 0)
                pending->pop_front();
            else
                *sending = false;
            return *clock;
        }
        *sending = true;
        if (!pending->empty()) {
            *clock += 2 * pending->front();
            pending->pop_front();
        }
        return *clock;
    });
    auto served = std::make_shared<int>(0);
    m_http.setHandler(QLatin1String(kNetworkPath), [delays, errors, errorKind, silentAfter,
                                                     served](const YqTestHttpServer::RecordedRequest&) {
        // Counts requests in step with the delays list, so entry n describes request n both here
        // and in the clock. The first request is index 0, the uncounted one.
        const int index = (*served)++;
        YqTestHttpServer::Reply reply = YqTestHttpServer::Reply::envelope("0", "ok", "{}");
        if (index >= delays.size()) {
            if (silentAfter)
                reply.mode = YqTestHttpServer::Mode::NeverAnswer;
        } else if (delays.at(index) < 0) {
            reply.mode = YqTestHttpServer::Mode::Truncate;
        } else if (errors.contains(index)) {
            reply = errorKind == QLatin1String("code") ? YqTestHttpServer::Reply::envelope("1", "failed", "null")
                                                       : YqTestHttpServer::Reply::text("busy", 503);
        }
        return reply;
    });

    auto engine = ready(false);
    QVERIFY(engine && !engine->isEchoTest());
    QSignalSpy finished(engine.get(), &CProClassDetection::sigDetectionFinished);
    engine->startDetection(DetectionNetwork);
    QVERIFY(finished.wait(kWait));
    QCOMPARE(finished.first().at(1).value<DetectionResult>(), expected);
    QMap<QString, QString> map;
    engine->getDetectionResultMap(map);
    QCOMPARE(map.value(QStringLiteral("network_delay")), QString::number(networkDelay));
    // A full run is eleven requests, the uncounted first plus ten samples, lost ones included. In
    // a silent row the unanswered request is the last: five listed replies make six requests.
    QCOMPARE(*served, silentAfter ? delays.size() + 1 : 11);
    // The backend still sees its whole-second stamp.
    const auto requests = m_http.requests(QLatin1String(kNetworkPath));
    QVERIFY(!requests.isEmpty());
    // The injected clock starts at 1000000, so a stamp taken from it would stay far below this
    // bound.
    QVERIFY(requests.first().queryItem(QStringLiteral("timestamp")).toLongLong() > 1600000000);
}

void TestEngine::networkOffline()
{
    auto engine = ready(false);
    QVERIFY(engine);
    // Goes offline only after initialisation, so the engine has to consult the online state when
    // the detection starts or runs. init() brings it back online for the next case.
    setOnline(false);
    QSignalSpy finished(engine.get(), &CProClassDetection::sigDetectionFinished);
    engine->startDetection(DetectionNetwork);
    QVERIFY(finished.wait(kWait));
    QCOMPARE(finished.first().at(1).value<DetectionResult>(), ResultNoNetwork);
    QCOMPARE(engine->getDetectionResult(DetectionNetwork), ResultNoNetwork);
}

void TestEngine::echoKeepsLargestDelay()
{
    auto engine = ready(true);
    QVERIFY(engine && engine->isEchoTest());
    QSignalSpy finished(engine.get(), &CProClassDetection::sigDetectionFinished);
    const auto runWith = [&](int delay) {
        // Empties the spy so that first() belongs to this run and not to the one before.
        finished.clear();
        engine->startDetection(DetectionNetwork);
        RtcStandIn::post([delay](agora::rtc::IRtcEngineEventHandler& handler) {
            agora::rtc::RtcStats stats;
            stats.lastmileDelay = delay;
            handler.onRtcStats(stats);
        });
        QVERIFY(RtcStandIn::flush());
        QVERIFY(finished.wait(kWait));
    };
    runWith(150);
    QCOMPARE(finished.first().at(1).value<DetectionResult>(), ResultBadNetwork);
    // 40 alone lies within the limit of 100, but the 150 of the first run is kept across
    // startDetection(), so the verdict stays bad.
    runWith(40);
    QCOMPARE(finished.first().at(1).value<DetectionResult>(), ResultBadNetwork);
}

void TestEngine::resultMap()
{
    auto engine = ready(true);
    QVERIFY(engine);
    QMap<QString, QString> map;
    // The map is filled in without being cleared: a foreign key survives, while a key the engine
    // uses is replaced.
    map.insert(QStringLiteral("result"), QStringLiteral("kept"));
    map.insert(QStringLiteral("free_ram"), QStringLiteral("overwritten"));
    engine->getDetectionResultMap(map);
    QCOMPARE(map.value(QStringLiteral("result")), QStringLiteral("kept"));
    // No performance run has happened yet, so this is the starting value and not the 8.00 in the
    // memory file.
    QCOMPARE(map.value(QStringLiteral("free_ram")), QStringLiteral("2000"));
    QCOMPARE(map.value(QStringLiteral("max_mic_volume")), QStringLiteral("100"));
    QCOMPARE(map.value(QStringLiteral("is_dovivavg")), QStringLiteral("false"));
    QCOMPARE(map.value(QStringLiteral("result_camera")), QStringLiteral("default"));

    // Changed after the engine is ready but before the run, so the 1250 below shows that memory is
    // read during the detection. With 12.5 % CPU against 65 and 1250 MB against 900 the verdict is
    // well.
    writeFreeMemory(QStringLiteral("1.25"));
    QSignalSpy finished(engine.get(), &CProClassDetection::sigDetectionFinished);
    engine->startDetection(DetectionPerformance);
    RtcStandIn::post([](agora::rtc::IRtcEngineEventHandler& handler) {
        agora::rtc::RtcStats stats;
        stats.cpuTotalUsage = 12.5;
        handler.onRtcStats(stats);
    });
    QVERIFY(RtcStandIn::flush());
    QVERIFY(finished.wait(kWait));
    // A verdict set from outside appears in the map just like a measured one.
    engine->setDetectionResult(DetectionMic, ResultProblem);
    engine->getDetectionResultMap(map);
    QCOMPARE(map.value(QStringLiteral("max_cpu_ratio")), QStringLiteral("12.5"));
    QCOMPARE(map.value(QStringLiteral("free_ram")), QStringLiteral("1250"));
    QCOMPARE(map.value(QStringLiteral("result_performance")), QStringLiteral("well"));
    QCOMPARE(map.value(QStringLiteral("result_mic")), QStringLiteral("problem"));
    QCOMPARE(map.value(QStringLiteral("detection_type")), QStringLiteral("echo"));
}

// Supplies main() with an application object, whose event loop the waits and network replies need.
// The moc file is included below because the Q_OBJECT class is defined in this source file and not
// in a header.
QTEST_MAIN(TestEngine)
#include "tst_engine.moc"
