// The live push and local recording controls against a scripted stand-in of the push server.
#include "AudioMixDelegate.h"
#include "CObsPushControl.h"
#include "CYavObsManager4Mac.h"
#include "CYqYavCore.h"
#include "CYqYavOBSControl.h"
#include "ObsServerProcesses.h"
#include "YqUploadSeams.h"
#include "loopback/YqLoopbackMachine.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFile>
#include <QMutex>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QWidget>
#include <QtTest>

#include <csignal>
#include <cstdlib>
#include <memory>

#include <unistd.h>

namespace {

constexpr int kWait = 60000;
// The stand-in answers at once, but a loaded machine may hold it for seconds: a call counts as
// unanswered only after this. The rows whose stand-in never answers set kNoReplyMs before the
// start (the server's connection takes it then).
constexpr int kReplyMs = 20000;
constexpr int kNoReplyMs = 3000;
// The program's own wait between the server's start and the connect: a stand-in started on a
// loaded machine has taken more than 300 ms to listen.
constexpr int kLaunchMs = 1000;

struct Event
{
    QString id;
    QVariantMap params;
};

QMutex eventMutex;
QList<Event> events;

// The pids of the stand-in servers started with `windowNumber`.
QList<qint64> stubsOf(int windowNumber)
{
    QList<qint64> pids;
    const QByteArray wanted = QFileInfo(qEnvironmentVariable("YQ_OBS_STUB_PROGRAM")).fileName().toUtf8() + '\0'
        + QByteArray::number(windowNumber) + '\0';
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(entry));
        if (entry.toLongLong() > 0 && cmdline.open(QIODevice::ReadOnly) && cmdline.readAll().contains(wanted))
            pids << entry.toLongLong();
    }
    return pids;
}

QList<Event> eventsNamed(const QString& id)
{
    QMutexLocker locker(&eventMutex);
    QList<Event> found;
    for (const Event& event : events)
        if (event.id == id)
            found.append(event);
    return found;
}

} // namespace

class TestPushStub : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void stopBeforeAnyStart();
    void pushOutcomes_data();
    void pushOutcomes();
    void freeSpaceGate_data();
    void freeSpaceGate();
    void startFailuresLeaveTheWorkerReady_data();
    void startFailuresLeaveTheWorkerReady();
    void serverThatIsNotOursIsRefused();
    void statusLines_data();
    void statusLines();
    void twoStartsRunOnce();
    void recordOnlyPauseResume();
    void recordCheckAfterAnEarlyStop_data();
    void recordCheckAfterAnEarlyStop();
    void startsEndLeftoverServers_data();
    void startsEndLeftoverServers();
    void inProcessStartReportsFreeSpace_data();
    void inProcessStartReportsFreeSpace();
    void stopThenStartKeepsTheNewLoopback();
    void stopInsideTheLaunchDelay_data();
    void stopInsideTheLaunchDelay();
    void quitDuringAStopTheServerHoldsUp();

private:
    QString stubLog() const;
    bool logHas(const QString& part) const { return stubLog().contains(part); }
    void startAndWait(const char* pushed);
    void stopAndWait();

    QTemporaryDir m_dir;
    std::unique_ptr<QWidget> m_window;
    QString m_log;
    int m_run = 0;
};

void TestPushStub::initTestCase()
{
    QVERIFY(m_dir.isValid());
    ObsWorkerSettings& settings = ObsWorkerSettings::instance();
    settings.program = qEnvironmentVariable("YQ_OBS_STUB_PROGRAM");
    QVERIFY(QFile::exists(settings.program));
    settings.launchDelayMs = kLaunchMs;
    settings.recordCheckMs = 500;
    settings.replyTimeoutMs = kReplyMs;
    YqUploadSeams::setEventSink([](const QString& id, const QVariantMap& params, const QString&) {
        QMutexLocker locker(&eventMutex);
        events.append({id, params});
    });
    m_window = std::make_unique<QWidget>();
    m_window->setGeometry(0, 0, 1280, 800);
    m_window->show();
    CYqYavCore* core = CYqYavCore::instance();
    core->appConfig.recordPlayout = false;
    core->courseInfo.lessonId = 7301;
}

void TestPushStub::init()
{
    {
        QMutexLocker locker(&eventMutex);
        events.clear();
    }
    // A socket name of its own per case: a stopped stand-in may still hold the last one.
    CYqYavCore* core = CYqYavCore::instance();
    core->appConfig.ownWindowNumber = 7300000 + int(QCoreApplication::applicationPid() % 1000) * 100 + ++m_run;
    core->classroomWindow = m_window.get();
    core->courseInfo.livepushUrl = QStringLiteral("rtmp://127.0.0.1:1/live/secretkey");
    core->courseInfo.bestLivePushUrl.clear();
    core->currentMicrophone.clear();
    m_log = m_dir.filePath(QStringLiteral("stub-%1.log").arg(m_run));
    qputenv("YQ_OBS_STUB_LOG", m_log.toUtf8());
    qputenv("YQ_OBS_STUB", QByteArray());
    ObsWorkerSettings::instance().program = qEnvironmentVariable("YQ_OBS_STUB_PROGRAM");
    ObsWorkerSettings::instance().freeBytes = nullptr;
    ObsWorkerSettings::instance().replyTimeoutMs = kReplyMs;
}

void TestPushStub::cleanup()
{
    CObsPushControl::instance()->stopObsPush();
    CYavObsManager4Mac::instance()->stopObsRecord();
}

QString TestPushStub::stubLog() const
{
    QFile file(m_log);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

void TestPushStub::stopBeforeAnyStart()
{
    // Neither control has a worker yet: nothing is queued, nothing reported.
    QSignalSpy pushResults(CObsPushControl::instance(), &CObsPushControl::sigObsPushResult);
    CObsPushControl::instance()->stopObsPush();
    CYavObsManager4Mac::instance()->stopObsRecord();
    CYavObsManager4Mac::instance()->pauseObsRecord(true);
    QTest::qWait(200);
    QCOMPARE(pushResults.count(), 0);
    QVERIFY(eventsNamed(QStringLiteral("obsStFai")).isEmpty());
    QVERIFY(!QFile::exists(m_log));
}

void TestPushStub::pushOutcomes_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("microphone");
    QTest::addColumn<bool>("pushed");
    QTest::addColumn<bool>("recordingAsked");
    QTest::newRow("pushed") << "" << "" << true << true;
    QTest::newRow("own microphone") << "" << QStringLiteral("USB 麦克风") << true << true;
    QTest::newRow("not rtmp (2)") << "yqStartPush=2" << "" << false << true;
    QTest::newRow("general failure (8)") << "yqStartPush=8" << "" << false << true;
    QTest::newRow("push status 8") << "yqGetObsPushStatus=8" << "" << false << true;
    QTest::newRow("recording refused") << "yqStartRecording=-1" << "" << true << true;
    QTest::newRow("answered after 5 s") << "yqStartPush=late" << "" << true << true;
    QTest::newRow("no reply") << "yqStartPush=hang" << "" << false << false;
    QTest::newRow("crash") << "yqStartPush=crash" << "" << false << false;
}

void TestPushStub::pushOutcomes()
{
    QFETCH(QString, script);
    QFETCH(QString, microphone);
    QFETCH(bool, pushed);
    QFETCH(bool, recordingAsked);
    qputenv("YQ_OBS_STUB", script.toUtf8());
    if (script.endsWith(QLatin1String("hang")))
        ObsWorkerSettings::instance().replyTimeoutMs = kNoReplyMs;
    CYqYavCore::instance()->currentMicrophone = microphone;
    const int number = CYqYavCore::instance()->appConfig.ownWindowNumber;
    QSignalSpy results(CObsPushControl::instance(), &CObsPushControl::sigObsPushResult);
    QVERIFY(CObsPushControl::instance()->startObsPush());
    // 1280 x 800 scaled to 720 lines.
    const QString expectedMic = microphone.isEmpty() ? QStringLiteral("MacBook Pro麦克风") : microphone;
    QTRY_VERIFY_WITH_TIMEOUT(logHas(QStringLiteral("yqStartPush 1152 720 1000 %1 YavLoop %2 rtmp://127.0.0.1:1/live/secretkey")
                                        .arg(expectedMic)
                                        .arg(number)),
                             kWait);
    if (pushed) {
        QTRY_VERIFY_WITH_TIMEOUT(!eventsNamed(QStringLiteral("lorest")).isEmpty(), kWait);
        QCOMPARE(eventsNamed(QStringLiteral("clrest")).size(), 1);
    } else {
        QTRY_COMPARE_WITH_TIMEOUT(results.count(), 1, kWait);
        QCOMPARE(results.at(0).at(0).toBool(), false);
        QCOMPARE(eventsNamed(QStringLiteral("obsStFai")).size(), 1);
        QVERIFY(eventsNamed(QStringLiteral("clrest")).isEmpty());
    }
    if (recordingAsked)
        QTRY_VERIFY_WITH_TIMEOUT(logHas(QStringLiteral("yqStartRecording ")), kWait);
    // The record check finds no file: the stand-in writes none.
    QTRY_VERIFY_WITH_TIMEOUT(!eventsNamed(QStringLiteral("videoLocalFailedMessage")).isEmpty(), kWait);
    const Event failed = eventsNamed(QStringLiteral("videoLocalFailedMessage")).first();
    QCOMPARE(failed.params.value(QStringLiteral("errorMessage")).toString(), QString());
    QCOMPARE(failed.params.value(QStringLiteral("videoContentType")).toString(), QStringLiteral("json_int|0"));
    CObsPushControl::instance()->stopObsPush();
    if (script.endsWith(QLatin1String("crash"))) {
        // The server is gone: the stop calls nothing, and the next start runs in full.
        qputenv("YQ_OBS_STUB", QByteArray());
        CObsPushControl::instance()->startObsPush();
        QTRY_VERIFY_WITH_TIMEOUT(!eventsNamed(QStringLiteral("lorest")).isEmpty(), kWait);
        QVERIFY(!stubLog().contains(QLatin1String("yqStopPush")));
        CObsPushControl::instance()->stopObsPush();
    }
    if (script.endsWith(QLatin1String("hang")))
        return; // the stop waits out its calls and ends the stand-in
    QTRY_VERIFY_WITH_TIMEOUT(logHas(QStringLiteral("yqObsExit")), kWait);
    QVERIFY(stubLog().contains(QLatin1String("yqStopPush\nyqStopRecording\nyqObsExit\n")));
}

void TestPushStub::freeSpaceGate_data()
{
    QTest::addColumn<qint64>("freeBytes");
    QTest::addColumn<bool>("records");
    QTest::newRow("exactly 2 GiB") << qint64(2147483648LL) << true;
    QTest::newRow("a byte less") << qint64(2147483647LL) << false;
    QTest::newRow("unknown") << qint64(-1) << true;
    QTest::newRow("plenty") << qint64(500) * 1024 * 1024 * 1024 << true;
}

void TestPushStub::freeSpaceGate()
{
    QFETCH(qint64, freeBytes);
    QFETCH(bool, records);
    ObsWorkerSettings::instance().freeBytes = [freeBytes](const QString&) { return freeBytes; };
    CObsPushControl::instance()->startObsPush();
    // The recording is asked for (or refused) after the push's events.
    if (records)
        QTRY_VERIFY_WITH_TIMEOUT(logHas(QStringLiteral("yqStartRecording ")), kWait);
    else
        QTRY_VERIFY_WITH_TIMEOUT(!eventsNamed(QStringLiteral("aiRecrodCommonInfo")).isEmpty(), kWait);
    QVERIFY(!eventsNamed(QStringLiteral("lorest")).isEmpty());
    QCOMPARE(logHas(QStringLiteral("yqStartRecording ")), records);
    const QList<Event> space = eventsNamed(QStringLiteral("aiRecrodCommonInfo"));
    QCOMPARE(space.size(), records ? 0 : 1);
    if (!records)
        QCOMPARE(space.first().params.value(QStringLiteral("disk_available_GB")).toString(),
                 QStringLiteral("==the disk now is:==1GB"));
    if (records) {
        const QString path = stubLog().section(QStringLiteral("yqStartRecording "), 1).section(QLatin1Char('\n'), 0, 0);
        QVERIFY2(QRegularExpression(QStringLiteral("/Documents/yavel_record_files/\\d{4}-\\d\\d-\\d\\d/window_record/7301/"
                                                   "\\d{4}-\\d\\d-\\d\\d_\\d\\d-\\d\\d-\\d\\d\\.mp4$"))
                     .match(path)
                     .hasMatch(),
                 qPrintable(path));
        QVERIFY(QFileInfo(path).absoluteDir().exists());
    }
    CObsPushControl::instance()->stopObsPush();
    QTRY_VERIFY_WITH_TIMEOUT(logHas(QStringLiteral("yqObsExit")), kWait);
}

void TestPushStub::startFailuresLeaveTheWorkerReady_data()
{
    QTest::addColumn<QString>("failure");
    QTest::newRow("no program") << "program";
    QTest::newRow("no window") << "window";
    QTest::newRow("window of height 0") << "height";
    QTest::newRow("no push address") << "address";
}

void TestPushStub::startFailuresLeaveTheWorkerReady()
{
    QFETCH(QString, failure);
    CYqYavCore* core = CYqYavCore::instance();
    std::unique_ptr<QWidget> flat;
    if (failure == QLatin1String("program"))
        ObsWorkerSettings::instance().program = m_dir.filePath(QStringLiteral("missing/yqMacObsClient"));
    if (failure == QLatin1String("window"))
        core->classroomWindow = nullptr;
    if (failure == QLatin1String("height")) {
        flat = std::make_unique<QWidget>();
        flat->setGeometry(0, 0, 1280, 0);
        core->classroomWindow = flat.get();
    }
    if (failure == QLatin1String("address"))
        core->courseInfo.livepushUrl.clear();
    QSignalSpy results(CObsPushControl::instance(), &CObsPushControl::sigObsPushResult);
    CObsPushControl::instance()->startObsPush();
    QTRY_COMPARE_WITH_TIMEOUT(results.count(), 1, kWait);
    QCOMPARE(results.at(0).at(0).toBool(), false);
    QCOMPARE(eventsNamed(QStringLiteral("obsStFai")).size(), 1);
    if (failure == QLatin1String("address")) {
        // Recorded all the same, with no address for the server to push to.
        QTRY_VERIFY_WITH_TIMEOUT(logHas(QStringLiteral("yqStartRecording ")), kWait);
        QVERIFY(stubLog().contains(QRegularExpression(QStringLiteral("yqStartPush 1152 720 1000 \\S+ \\S+ YavLoop \\d+ \n"))));
        CObsPushControl::instance()->stopObsPush();
        QTRY_VERIFY_WITH_TIMEOUT(logHas(QStringLiteral("yqObsExit")), kWait);
    } else {
        QVERIFY(!QFile::exists(m_log));
    }
    // The next start runs in full.
    init();
    CObsPushControl::instance()->startObsPush();
    QTRY_VERIFY_WITH_TIMEOUT(!eventsNamed(QStringLiteral("lorest")).isEmpty(), kWait);
    CObsPushControl::instance()->stopObsPush();
    QTRY_VERIFY_WITH_TIMEOUT(logHas(QStringLiteral("yqObsExit")), kWait);
}

void TestPushStub::serverThatIsNotOursIsRefused()
{
    // Another process listens on the window's name; the program started is not a server.
    const int number = CYqYavCore::instance()->appConfig.ownWindowNumber;
    QProcess impostor;
    impostor.start(qEnvironmentVariable("YQ_OBS_STUB_PROGRAM"), {QString::number(number)});
    QVERIFY(impostor.waitForStarted(kWait));
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(CObsServerWorker::serverName(number)), kWait);
    ObsWorkerSettings::instance().program = QStringLiteral("sleep");
    QSignalSpy results(CObsPushControl::instance(), &CObsPushControl::sigObsPushResult);
    CObsPushControl::instance()->startObsPush();
    QTRY_COMPARE_WITH_TIMEOUT(results.count(), 1, kWait);
    QCOMPARE(results.at(0).at(0).toBool(), false);
    QVERIFY(!logHas(QStringLiteral("yqStartPush")));
    CObsPushControl::instance()->stopObsPush();
    impostor.kill();
    impostor.waitForFinished(kWait);
}

void TestPushStub::statusLines_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<int>("events");
    QTest::addColumn<int>("length");
    QTest::newRow("a line") << "" << 1 << 46;
    QTest::newRow("empty") << "yqGetStatus=empty" << 0 << 0;
    QTest::newRow("huge") << "yqGetStatus=huge" << 1 << 4096;
    QTest::newRow("garbage") << "yqGetStatus=garbage" << 1 << 8;
    QTest::newRow("no reply") << "yqGetStatus=hang" << 0 << 0;
}

void TestPushStub::statusLines()
{
    QFETCH(QString, script);
    QFETCH(int, events);
    QFETCH(int, length);
    qputenv("YQ_OBS_STUB", script.toUtf8());
    const bool hangs = script.endsWith(QLatin1String("hang"));
    if (hangs)
        ObsWorkerSettings::instance().replyTimeoutMs = kNoReplyMs;
    CObsPushControl* control = CObsPushControl::instance();
    control->startObsPush();
    QTRY_VERIFY_WITH_TIMEOUT(!eventsNamed(QStringLiteral("lorest")).isEmpty(), kWait);
    const int queries = hangs ? 1 : 2;
    for (int query = 1; query <= queries; ++query) {
        emit control->sigGetObsStatus();
        QTRY_COMPARE_WITH_TIMEOUT(stubLog().count(QStringLiteral("yqGetStatus")), query, kWait);
    }
    // The stop runs after the queries have returned.
    control->stopObsPush();
    if (hangs) {
        // The query timed out, the stop waited out its calls: a new run starts after them.
        init();
        control->startObsPush();
        QTRY_VERIFY_WITH_TIMEOUT(!eventsNamed(QStringLiteral("lorest")).isEmpty(), 3 * kWait);
        QVERIFY(eventsNamed(QStringLiteral("obsstus")).isEmpty());
        control->stopObsPush();
        QTRY_VERIFY_WITH_TIMEOUT(logHas(QStringLiteral("yqObsExit")), kWait);
    } else
        QTRY_VERIFY_WITH_TIMEOUT(logHas(QStringLiteral("yqObsExit")), kWait);
    const QList<Event> status = eventsNamed(QStringLiteral("obsstus"));
    QCOMPARE(status.size(), hangs ? 0 : events * queries);
    for (const Event& event : status)
        QCOMPARE(event.params.value(QStringLiteral("obsStatus")).toString().size(), length);
}

void TestPushStub::twoStartsRunOnce()
{
    // A record check outlives its run: the last case's may still be due. Let it land, then count.
    QTest::qWait(ObsWorkerSettings::instance().recordCheckMs + 500);
    {
        QMutexLocker locker(&eventMutex);
        events.clear();
    }
    CObsPushControl::instance()->startObsPush();
    CObsPushControl::instance()->startObsPush();
    QTRY_VERIFY_WITH_TIMEOUT(!eventsNamed(QStringLiteral("lorest")).isEmpty(), kWait);
    QTRY_VERIFY_WITH_TIMEOUT(!eventsNamed(QStringLiteral("videoRecordStart")).isEmpty(), kWait);
    CObsPushControl::instance()->stopObsPush();
    QTRY_VERIFY_WITH_TIMEOUT(logHas(QStringLiteral("yqObsExit")), kWait);
    QCOMPARE(stubLog().count(QStringLiteral("yqStartPush ")), 1);
    QCOMPARE(eventsNamed(QStringLiteral("clrest")).size(), 1);
    QCOMPARE(eventsNamed(QStringLiteral("videoRecordStart")).size(), 1);
}

void TestPushStub::recordOnlyPauseResume()
{
    CYavObsManager4Mac* manager = CYavObsManager4Mac::instance();
    const QString first = m_dir.filePath(QStringLiteral("room/2026-12-27_18-00-00.mp4"));
    const QString second = m_dir.filePath(QStringLiteral("room/second.mp4"));
    const int number = CYqYavCore::instance()->appConfig.ownWindowNumber;
    QVERIFY(manager->startObsRecord(first));
    QVERIFY(manager->startObsRecord(second));
    QTRY_VERIFY_WITH_TIMEOUT(!eventsNamed(QStringLiteral("lorest")).isEmpty(), kWait);
    // 1280 x 800 scaled to 1080 lines, no address.
    QVERIFY(logHas(QStringLiteral("yqStartPush 1728 1080 1000 MacBook Pro麦克风 YavLoop %1 \n").arg(number)));
    QTRY_VERIFY_WITH_TIMEOUT(logHas(QStringLiteral("yqStartRecording ") + first + QLatin1Char('\n')), kWait);
    QVERIFY(!logHas(second));
    manager->pauseObsRecord(true);
    manager->pauseObsRecord(false);
    QTRY_VERIFY_WITH_TIMEOUT(logHas(QStringLiteral("yqPauseRecording\nyqResumeRecording\n")), kWait);
    manager->stopObsRecord();
    QTRY_VERIFY_WITH_TIMEOUT(logHas(QStringLiteral("yqObsExit")), kWait);
    // After the stop there is nothing to pause.
    manager->pauseObsRecord(true);
    manager->stopObsRecord();
    QTest::qWait(300);
    QCOMPARE(stubLog().count(QStringLiteral("yqPauseRecording")), 1);
}

void TestPushStub::recordCheckAfterAnEarlyStop_data()
{
    QTest::addColumn<bool>("recordOnly");
    QTest::addColumn<bool>("fileMade");
    QTest::addColumn<QString>("outcome");
    QTest::newRow("push, recorded") << false << true << "videoRecordSuccess";
    QTest::newRow("push, no file") << false << false << "videoLocalFailedMessage";
    QTest::newRow("record only, recorded") << true << true << "videoRecordSuccess";
}

void TestPushStub::recordCheckAfterAnEarlyStop()
{
    // The check comes 10 s after the start (30 s in the program); the run stops within a
    // second or two. Previously the stop ended the worker's thread and the check with it.
    QFETCH(bool, recordOnly);
    QFETCH(bool, fileMade);
    QFETCH(QString, outcome);
    ObsWorkerSettings& settings = ObsWorkerSettings::instance();
    const int checkMs = settings.recordCheckMs;
    settings.recordCheckMs = 10000;
    const auto restore = qScopeGuard([&settings, checkMs] { settings.recordCheckMs = checkMs; });
    qputenv("YQ_OBS_STUB", fileMade ? "yqStartRecording=file" : "");
    QVERIFY(QDir().mkpath(m_dir.filePath(QStringLiteral("room"))));
    if (recordOnly)
        CYavObsManager4Mac::instance()->startObsRecord(m_dir.filePath(QStringLiteral("room/early-%1.mp4").arg(m_run)));
    else
        CObsPushControl::instance()->startObsPush();
    QTRY_VERIFY_WITH_TIMEOUT(logHas(QStringLiteral("yqStartRecording ")), kWait);
    if (recordOnly)
        CYavObsManager4Mac::instance()->stopObsRecord();
    else
        CObsPushControl::instance()->stopObsPush();
    QTRY_VERIFY_WITH_TIMEOUT(logHas(QStringLiteral("yqObsExit")), kWait);
    QVERIFY2(eventsNamed(QStringLiteral("videoRecordStart")).isEmpty(), "the stop came after the check");
    QTRY_VERIFY_WITH_TIMEOUT(!eventsNamed(outcome).isEmpty(), kWait);
    QCOMPARE(eventsNamed(QStringLiteral("videoRecordStart")).size(), 1);
    QCOMPARE(eventsNamed(QStringLiteral("videoRecordSuccess")).size(), fileMade ? 1 : 0);
    QCOMPARE(eventsNamed(QStringLiteral("videoLocalFailedMessage")).size(), fileMade ? 0 : 1);
    QCOMPARE(eventsNamed(outcome).first().params.value(QStringLiteral("videoContentType")).toString(),
             QStringLiteral("json_int|0"));
}

void TestPushStub::startsEndLeftoverServers_data()
{
    QTest::addColumn<bool>("recordOnly");
    QTest::newRow("push") << false;
    // Previously a record-only start left them running.
    QTest::newRow("record only") << true;
}

void TestPushStub::startsEndLeftoverServers()
{
    QFETCH(bool, recordOnly);
    // A server this client left behind: a program of the server's name, a minute old.
    const QString program = m_dir.filePath(QStringLiteral("leftover/") + QLatin1String(ObsServerProcesses::kProgramName));
    QVERIFY(QDir().mkpath(QFileInfo(program).absolutePath()));
    if (!QFile::exists(program)) {
        QVERIFY(QFile::copy(QStringLiteral("/bin/sleep"), program));
        QVERIFY(QFile::setPermissions(program, QFile::ReadOwner | QFile::ExeOwner));
    }
    QProcess leftover;
    leftover.start(program, {QStringLiteral("600")});
    QVERIFY(leftover.waitForStarted(kWait));
    QFile uptime(QStringLiteral("/proc/uptime"));
    QVERIFY(uptime.open(QIODevice::ReadOnly));
    const double now = uptime.readLine().split(' ').value(0).toDouble();
    QElapsedTimer clock;
    clock.start();
    ObsServerProcesses::setUptimeSource([now, clock] { return now + 60 + clock.elapsed() / 1000.0; });
    const auto restore = qScopeGuard([] { ObsServerProcesses::setUptimeSource({}); });
    if (recordOnly)
        CYavObsManager4Mac::instance()->startObsRecord(m_dir.filePath(QStringLiteral("leftover/room.mp4")));
    else
        CObsPushControl::instance()->startObsPush();
    QTRY_VERIFY_WITH_TIMEOUT(!eventsNamed(QStringLiteral("lorest")).isEmpty(), kWait);
    QTRY_COMPARE_WITH_TIMEOUT(leftover.state(), QProcess::NotRunning, kWait);
    QCOMPARE(leftover.exitStatus(), QProcess::CrashExit);
    if (recordOnly)
        CYavObsManager4Mac::instance()->stopObsRecord();
    else
        CObsPushControl::instance()->stopObsPush();
    QTRY_VERIFY_WITH_TIMEOUT(logHas(QStringLiteral("yqObsExit")), kWait);
}

void TestPushStub::inProcessStartReportsFreeSpace_data()
{
    QTest::addColumn<qint64>("freeBytes");
    QTest::addColumn<QString>("figure");
    QTest::addColumn<int>("reports");
    // Reported whatever the amount; the result step that follows reports a shortage again.
    QTest::newRow("plenty") << qint64(500) * 1024 * 1024 * 1024 << "==the disk now is:==500GB" << 1;
    QTest::newRow("little") << qint64(1536) * 1024 * 1024 << "==the disk now is:==1GB" << 2;
}

void TestPushStub::inProcessStartReportsFreeSpace()
{
    // Nothing in the program reports an in-process start yet: the control is called as the
    // in-process recorder's report would call it, while the push is starting.
    QFETCH(qint64, freeBytes);
    QFETCH(QString, figure);
    QFETCH(int, reports);
    ObsWorkerSettings& settings = ObsWorkerSettings::instance();
    const int launchMs = settings.launchDelayMs;
    settings.launchDelayMs = 600000; // the server's launch step stays out of the way
    const auto restore = qScopeGuard([&settings, launchMs] { settings.launchDelayMs = launchMs; });
    settings.freeBytes = [freeBytes](const QString&) { return freeBytes; };
    // The in-process recorder's control exists before the recorder can report a start.
    CYqYavOBSControl::instance();
    CObsPushControl* control = CObsPushControl::instance();
    control->startObsPush();
    control->obsStartSuccess();
    QTRY_COMPARE_WITH_TIMEOUT(eventsNamed(QStringLiteral("aiRecrodCommonInfo")).size(), reports, kWait);
    QTRY_VERIFY_WITH_TIMEOUT(!eventsNamed(QStringLiteral("lorest")).isEmpty(), kWait);
    for (const Event& event : eventsNamed(QStringLiteral("aiRecrodCommonInfo")))
        QCOMPARE(event.params.value(QStringLiteral("disk_available_GB")).toString(), figure);
    QCOMPARE(eventsNamed(QStringLiteral("clrest")).size(), 1);
    QVERIFY(eventsNamed(QStringLiteral("obsStFai")).isEmpty());
    control->stopObsPush();
    QTRY_VERIFY_WITH_TIMEOUT(eventsNamed(QStringLiteral("videoRecordStart")).size() == 1, kWait);
}

void TestPushStub::stopThenStartKeepsTheNewLoopback()
{
    // A microphone change in class: the push stops, and the classroom sets the loopback up
    // again and starts a new push while the old stop still waits for the server. Previously
    // the old stop's clean-up then released the new start's device manager and gave the
    // default output back to the speakers for the rest of the lesson.
    YqLoopbackMachine machine;
    const AudioObjectID speakers = machine.addSpeakers("speakers");
    machine.setDefaults(speakers);
    CYqYavCore* core = CYqYavCore::instance();
    core->appConfig.recordPlayout = true;
    const auto restore = qScopeGuard([core] {
        core->appConfig.recordPlayout = false;
        YqAudioMixBridget::setupTerminationCleanUp();
    });
    const auto classroomSetUp = [] {
        return YqAudioMixBridget::initAudioDeviceManager() && YqAudioMixBridget::setupInitialOutputDevice();
    };
    // The stop's remote calls take a while.
    qputenv("YQ_OBS_STUB", "yqStopRecording=slow");
    QVERIFY(classroomSetUp());
    YqAudioMixBridget::setYLPDeviceAsDefault();
    QCOMPARE(machine.defaultOutput(), machine.main);
    CObsPushControl* control = CObsPushControl::instance();
    control->startObsPush();
    QTRY_COMPARE_WITH_TIMEOUT(eventsNamed(QStringLiteral("lorest")).size(), 1, kWait);
    control->stopObsPush();
    QVERIFY(classroomSetUp());
    YqAudioMixBridget::setYLPDeviceAsDefault();
    control->startObsPush();
    // The second start runs once the first stop, clean-up included, is over.
    QTRY_COMPARE_WITH_TIMEOUT(eventsNamed(QStringLiteral("lorest")).size(), 2, kWait);
    QCOMPARE(stubLog().count(QStringLiteral("yqObsExit")), 1);
    QVERIFY(YqAudioMixBridget::currentManager() != 0);
    QCOMPARE(machine.defaultOutput(), machine.main);
    QCOMPARE(machine.alertOutput(), machine.ui);
    // The second run's stop gives the speakers back.
    control->stopObsPush();
    QTRY_COMPARE_WITH_TIMEOUT(machine.defaultOutput(), speakers, kWait);
    QCOMPARE(YqAudioMixBridget::currentManager(), 0ULL);
}

void TestPushStub::stopInsideTheLaunchDelay_data()
{
    QTest::addColumn<bool>("recordOnly");
    QTest::newRow("push") << false;
    QTest::newRow("record only") << true;
}

// A microphone change at class start, or a start and stop within a second in the recording
// room: the stop comes while the server has started but the client has not connected to it yet.
// Previously the stop's calls failed at once and the stop then waited 15 s for an exit nobody
// had asked for; the next start waited behind it.
void TestPushStub::stopInsideTheLaunchDelay()
{
    QFETCH(bool, recordOnly);
    ObsWorkerSettings& settings = ObsWorkerSettings::instance();
    settings.launchDelayMs = 4000;
    const auto restore = qScopeGuard([&settings] { settings.launchDelayMs = kLaunchMs; });
    const int number = CYqYavCore::instance()->appConfig.ownWindowNumber;
    const QString path = m_dir.filePath(QStringLiteral("room/delay-%1.mp4").arg(m_run));
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    const auto start = [recordOnly, path] {
        if (recordOnly)
            CYavObsManager4Mac::instance()->startObsRecord(path);
        else
            CObsPushControl::instance()->startObsPush();
    };
    const auto stop = [recordOnly] {
        if (recordOnly)
            CYavObsManager4Mac::instance()->stopObsRecord();
        else
            CObsPushControl::instance()->stopObsPush();
    };
    start();
    QTRY_VERIFY_WITH_TIMEOUT(!stubsOf(number).isEmpty(), kWait);
    QElapsedTimer clock;
    clock.start();
    stop();
    QTRY_VERIFY_WITH_TIMEOUT(stubsOf(number).isEmpty(), kWait);
    QVERIFY2(clock.elapsed() < 5000, qPrintable(QStringLiteral("the server went %1 ms after the stop").arg(clock.elapsed())));
    QVERIFY(stubLog().isEmpty());
    // A start right after it pushes (records), without waiting behind the stop.
    settings.launchDelayMs = kLaunchMs;
    clock.restart();
    start();
    QTRY_VERIFY_WITH_TIMEOUT(!eventsNamed(QStringLiteral("lorest")).isEmpty(), kWait);
    QVERIFY2(clock.elapsed() < 10000, qPrintable(QStringLiteral("the start ran %1 ms after it was asked").arg(clock.elapsed())));
    QCOMPARE(stubLog().count(QStringLiteral("yqStartPush ")), 1);
    QTRY_VERIFY_WITH_TIMEOUT(logHas(QStringLiteral("yqStartRecording ")), kWait);
    stop();
    QTRY_VERIFY_WITH_TIMEOUT(logHas(QStringLiteral("yqObsExit")), kWait);
    QVERIFY(stubLog().contains(QLatin1String("yqStopPush\nyqStopRecording\nyqObsExit\n")));
}

// A user quits while the server does not answer the stop: the program ends by itself, after the
// stop has run to its end, and leaves no server behind.
void TestPushStub::quitDuringAStopTheServerHoldsUp()
{
    const int number = CYqYavCore::instance()->appConfig.ownWindowNumber + 50;
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("YQ_PUSHSTUB_QUIT_CHILD"), QString::number(number));
    env.insert(QStringLiteral("YQ_OBS_STUB"), QStringLiteral("yqStopPush=hang"));
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    QElapsedTimer timer;
    timer.start();
    child.start(QCoreApplication::applicationFilePath(), QStringList());
    QVERIFY(child.waitForStarted(10000));
    const auto endStubs = qScopeGuard([number] {
        for (const qint64 pid : stubsOf(number))
            ::kill(pid_t(pid), SIGKILL);
    });
    // The program's own reply time is 30 s a call; the exit must not wait for all of them.
    QVERIFY(child.waitForFinished(kWait));
    const QString output = QString::fromUtf8(child.readAll());
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QVERIFY2(child.exitCode() == 0, qPrintable(output.right(3000)));
    QVERIFY2(output.contains(QLatin1String("yqStopPush")) && output.contains(QLatin1String("end yqStopPush")),
             qPrintable(output.right(3000)));
    QVERIFY2(timer.elapsed() < 30000, qPrintable(QString::number(timer.elapsed())));
    QTRY_VERIFY2(stubsOf(number).isEmpty(), "the server outlived the program");
}

namespace {

// The quitting program of quitDuringAStopTheServerHoldsUp: a push runs, the lesson's stop is
// queued, and the user quits while the server holds the stop's first call.
int quitDuringAStop(int argc, char* argv[])
{
    QApplication app(argc, argv);
    ObsWorkerSettings& settings = ObsWorkerSettings::instance();
    settings.program = qEnvironmentVariable("YQ_OBS_STUB_PROGRAM");
    settings.launchDelayMs = kLaunchMs;
    settings.shutdownWaitMs = 1000;
    QTemporaryDir dir;
    qputenv("YQ_OBS_STUB_LOG", dir.filePath(QStringLiteral("stub.log")).toUtf8());
    QWidget window;
    window.setGeometry(0, 0, 1280, 800);
    window.show();
    CYqYavCore* core = CYqYavCore::instance();
    core->appConfig.recordPlayout = false;
    core->appConfig.ownWindowNumber = qEnvironmentVariableIntValue("YQ_PUSHSTUB_QUIT_CHILD");
    core->classroomWindow = &window;
    core->courseInfo.lessonId = 7301;
    core->courseInfo.livepushUrl = QStringLiteral("rtmp://127.0.0.1:1/live/secretkey");
    YqUploadSeams::setEventSink([](const QString& id, const QVariantMap&, const QString&) {
        if (id != QLatin1String("lorest"))
            return;
        QMetaObject::invokeMethod(qApp, [] {
            CObsPushControl::instance()->stopObsPush();
            QTimer::singleShot(500, qApp, &QCoreApplication::quit);
        }, Qt::QueuedConnection);
    });
    QTimer::singleShot(kWait, qApp, [] { std::_Exit(3); });
    CObsPushControl::instance()->startObsPush();
    return app.exec();
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsSet("YQ_PUSHSTUB_QUIT_CHILD"))
        return quitDuringAStop(argc, argv);
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    TestPushStub test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_pushstub.moc"
