// The controls with the real push server, as the classroom and the recording room use them.
#include "CObsPushControl.h"
#include "CYavObsManager4Mac.h"
#include "CYqYavCore.h"
#include "ObsServerProcesses.h"
#include "YqUploadSeams.h"
#include "rtmppeer/YqTestMediaProbe.h"
#include "rtmppeer/YqTestRtmpPeer.h"
#include "obsserverprocess/YqTestOwnObsServers.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QLabel>
#include <QMutex>
#include <QProcess>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>

#include <csignal>

#include <unistd.h>

namespace {

constexpr int kWait = 120000;
const QString kKey = QStringLiteral("lesson73key");

QMutex mutex;
QStringList events;
QStringList logLines;
QtMessageHandler previousHandler = nullptr;

void keepLog(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    {
        QMutexLocker locker(&mutex);
        logLines.append(text);
    }
    previousHandler(type, context, text);
}

int countOf(const QStringList& list, const QString& what)
{
    QMutexLocker locker(&mutex);
    return int(std::count_if(list.begin(), list.end(), [&](const QString& line) { return line.startsWith(what); }));
}

QList<qint64> ownServers()
{
    return yqOwnObsServers();
}

QString newestRecording(const QString& root)
{
    QString newest;
    QDirIterator it(root, {QStringLiteral("*.mp4")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (newest.isEmpty() || QFileInfo(path).fileName() > QFileInfo(newest).fileName())
            newest = path;
    }
    return newest;
}

} // namespace

class TestPushLive : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void pushWidths_data();
    void pushWidths();
    void pushFetchStatusStop();
    void stopThenStartASecondLater();
    void aSecondClientWithTheSameWindowNumber();
    void recordOnlyPausedAndResumed();
    void recordOnlyResumedAtOnce();
    void pushWithoutPluginsFails();

private:
    void waitForMedia(const QString& file);

    std::unique_ptr<QLabel> m_window;
    QTimer m_animation;
    int m_tick = 0;
    YqTestRtmpPeer m_peer;
    QTemporaryDir m_dir;
    QTemporaryDir m_programFolder;
};

void TestPushLive::initTestCase()
{
    previousHandler = qInstallMessageHandler(keepLog);
    QVERIFY(m_dir.isValid());
    // The program sets its folder as the working folder; the server must write nothing there.
    QVERIFY(m_programFolder.isValid());
    QVERIFY(QDir::setCurrent(m_programFolder.path()));
    QFile::remove(CYqYavCore::instance()->getDataPath() + QStringLiteral("/log/obs_log.log"));
    QVERIFY2(m_peer.start(), qPrintable(m_peer.errorText()));
    ObsWorkerSettings::instance().program = qEnvironmentVariable("YQ_OBS_SERVER");
    YqUploadSeams::setEventSink([](const QString& id, const QVariantMap&, const QString&) {
        QMutexLocker locker(&mutex);
        events.append(id);
    });
    m_window = std::make_unique<QLabel>(QStringLiteral("classroom"));
    m_window->setAlignment(Qt::AlignCenter);
    m_window->setAutoFillBackground(true);
    m_window->setGeometry(0, 0, 320, 240);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    connect(&m_animation, &QTimer::timeout, this, [this] {
        ++m_tick;
        QPalette palette = m_window->palette();
        palette.setColor(QPalette::Window, QColor::fromHsv((m_tick * 7) % 360, 200, 220));
        m_window->setPalette(palette);
        m_window->setText(QStringLiteral("classroom %1").arg(m_tick));
    });
    m_animation.start(66);
    CYqYavCore* core = CYqYavCore::instance();
    core->classroomWindow = m_window.get();
    core->appConfig.ownWindowNumber = int(m_window->winId());
    core->appConfig.recordPlayout = false;
    core->courseInfo.lessonId = 7302;
    core->courseInfo.livepushUrl = m_peer.url(kKey);
}

void TestPushLive::cleanupTestCase()
{
    CObsPushControl::instance()->stopObsPush();
    CYavObsManager4Mac::instance()->stopObsRecord();
    QTRY_VERIFY_WITH_TIMEOUT(ownServers().isEmpty(), kWait);
    m_peer.stop();
}

void TestPushLive::pushWidths_data()
{
    QTest::addColumn<QSize>("window");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("width");
    QTest::newRow("1280x800 at 720") << QSize(1280, 800) << 720 << 1152;
    QTest::newRow("1366x768 at 720") << QSize(1366, 768) << 720 << 1280;
    QTest::newRow("1440x900 at 1080") << QSize(1440, 900) << 1080 << 1728;
    QTest::newRow("1920x1080 at 1080") << QSize(1920, 1080) << 1080 << 1920;
    QTest::newRow("no height") << QSize(1280, 0) << 720 << 0;
    QTest::newRow("no window") << QSize() << 720 << 0;
}

void TestPushLive::pushWidths()
{
    QFETCH(QSize, window);
    QFETCH(int, height);
    QFETCH(int, width);
    QCOMPARE(CObsServerWorker::pictureWidth(window, height), width);
}

void TestPushLive::waitForMedia(const QString& file)
{
    // Some seconds of picture have reached the file.
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(file).size() > 100 * 1024, kWait);
}

void TestPushLive::pushFetchStatusStop()
{
    CObsPushControl* control = CObsPushControl::instance();
    QVERIFY(control->startObsPush());
    QTRY_COMPARE_WITH_TIMEOUT(countOf(events, QStringLiteral("lorest")), 1, kWait);
    QCOMPARE(ownServers().size(), 1);
    waitForMedia(m_peer.recordedFile(kKey));
    const QString recording = newestRecording(QDir::homePath() + QStringLiteral("/Documents/yavel_record_files"));
    QVERIFY(recording.contains(QStringLiteral("/window_record/7302/")));
    waitForMedia(recording);
    emit control->sigGetObsStatus();
    QTRY_COMPARE_WITH_TIMEOUT(countOf(events, QStringLiteral("obsstus")), 1, kWait);
    control->stopObsPush();
    QTRY_VERIFY_WITH_TIMEOUT(ownServers().isEmpty(), kWait);
    const YqTestMediaInfo info = yqProbeMedia(recording);
    QVERIFY2(info.ok, qPrintable(info.error));
    QCOMPARE(info.videoCodec, QStringLiteral("h264"));
    QCOMPARE(info.width, 960); // 320 x 240 at 720 lines
    QCOMPARE(info.height, 720);
    QVERIFY(info.videoFrames > 10);
    const YqTestMediaInfo pushed = yqProbeMedia(m_peer.recordedFile(kKey));
    QVERIFY2(pushed.ok, qPrintable(pushed.error));
    QVERIFY(pushed.videoFrames > 10);
    QCOMPARE(countOf(events, QStringLiteral("obsStFai")), 0);
    // The server logged into the user's data folder, owner-only, and left the program's
    // folder alone (previously its ./log grew there).
    const QFileInfo serverLog(CYqYavCore::instance()->getDataPath() + QStringLiteral("/log/obs_log.log"));
    QVERIFY2(serverLog.size() > 0, qPrintable(serverLog.filePath()));
    QCOMPARE(serverLog.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
             QFile::Permissions());
    QFile logFile(serverLog.filePath());
    QVERIFY(logFile.open(QIODevice::ReadOnly));
    QVERIFY(logFile.readAll().contains("yqStartPush"));
    QCOMPARE(QDir(m_programFolder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
    // The stream key is not in the client's log.
    QMutexLocker locker(&mutex);
    QVERIFY(logLines.filter(QStringLiteral("push url:")).size() >= 1);
    QVERIFY(logLines.filter(kKey).isEmpty());
}

void TestPushLive::stopThenStartASecondLater()
{
    // As the classroom does after a microphone change.
    CObsPushControl* control = CObsPushControl::instance();
    const int before = countOf(events, QStringLiteral("lorest"));
    control->startObsPush();
    QTRY_COMPARE_WITH_TIMEOUT(countOf(events, QStringLiteral("lorest")), before + 1, kWait);
    const QList<qint64> first = ownServers();
    QCOMPARE(first.size(), 1);
    control->stopObsPush();
    QTimer::singleShot(1000, control, [control] { control->startObsPush(); });
    QTRY_COMPARE_WITH_TIMEOUT(countOf(events, QStringLiteral("lorest")), before + 2, kWait);
    const QList<qint64> second = ownServers();
    QCOMPARE(second.size(), 1);
    QVERIFY(second.first() != first.first());
    control->stopObsPush();
    QTRY_VERIFY_WITH_TIMEOUT(ownServers().isEmpty(), kWait);
}

// Two clients of one user on two displays: each X server gives its classroom window the same
// number. Previously the second client's server took the first one's socket name: the first
// client's status queries failed for the rest of its lesson and its stop waited 15 s for a server
// that was never told to exit.
void TestPushLive::aSecondClientWithTheSameWindowNumber()
{
    CObsPushControl* control = CObsPushControl::instance();
    const int pushed = countOf(events, QStringLiteral("lorest"));
    const int statuses = countOf(events, QStringLiteral("obsstus"));
    control->startObsPush();
    QTRY_COMPARE_WITH_TIMEOUT(countOf(events, QStringLiteral("lorest")), pushed + 1, kWait);
    // The other client's server: started by another process (a shell) with the same number. The
    // shell ends it when this test is gone, however it ends.
    QTemporaryDir otherFolder;
    QProcess otherClient;
    otherClient.setWorkingDirectory(otherFolder.path());
    const QString shell = QStringLiteral("\"$0\" \"$1\" >/dev/null 2>&1 & s=$!; echo $s; "
                                         "while kill -0 $PPID 2>/dev/null && kill -0 $s 2>/dev/null; do sleep 1; done; "
                                         "kill -9 $s 2>/dev/null");
    otherClient.start(QStringLiteral("sh"), {QStringLiteral("-c"), shell,
                                             ObsWorkerSettings::instance().program,
                                             QString::number(CYqYavCore::instance()->appConfig.ownWindowNumber)});
    QVERIFY(otherClient.waitForStarted(kWait));
    QVERIFY(otherClient.waitForReadyRead(kWait));
    const qint64 otherServer = otherClient.readLine().trimmed().toLongLong();
    QVERIFY(otherServer > 0);
    const auto endOther = qScopeGuard([&otherClient, otherServer] {
        ::kill(pid_t(otherServer), SIGKILL);
        otherClient.waitForFinished(kWait);
    });
    // Its engine is not started: it is up and listening within a few seconds.
    QTest::qWait(4000);
    QCOMPARE(otherClient.state(), QProcess::Running);
    QCOMPARE(::kill(pid_t(otherServer), 0), 0);
    // The first client keeps its status line (a QTRY that fails waits three times as long: within
    // the function's time)...
    emit control->sigGetObsStatus();
    QTRY_COMPARE_WITH_TIMEOUT(countOf(events, QStringLiteral("obsstus")), statuses + 1, 60000);
    // ...and its stop reaches its own server, which exits when asked.
    QElapsedTimer clock;
    clock.start();
    control->stopObsPush();
    QTRY_VERIFY_WITH_TIMEOUT(ownServers().isEmpty(), kWait);
    QVERIFY2(clock.elapsed() < 10000, qPrintable(QStringLiteral("the stop took %1 ms").arg(clock.elapsed())));
    QVERIFY(countOf(logLines, QStringLiteral("==the push server did not exit")) == 0);
    // The other server still runs, untouched.
    QCOMPARE(::kill(pid_t(otherServer), 0), 0);
}

void TestPushLive::recordOnlyPausedAndResumed()
{
    CYavObsManager4Mac* manager = CYavObsManager4Mac::instance();
    QVERIFY(QDir().mkpath(m_dir.filePath(QStringLiteral("录制 room"))));
    const QString path = m_dir.filePath(QStringLiteral("录制 room/2026-12-27_18-00-00.mp4"));
    const int before = countOf(events, QStringLiteral("lorest"));
    QVERIFY(manager->startObsRecord(path));
    QTRY_COMPARE_WITH_TIMEOUT(countOf(events, QStringLiteral("lorest")), before + 1, kWait);
    waitForMedia(path);
    manager->pauseObsRecord(true);
    QTRY_COMPARE_WITH_TIMEOUT(countOf(logLines, QStringLiteral("cuteIPC onPauseObsRecord result: true 0 true")), 1, kWait);
    manager->pauseObsRecord(false);
    QTRY_COMPARE_WITH_TIMEOUT(countOf(logLines, QStringLiteral("cuteIPC onPauseObsRecord result: true 0 false")), 1, kWait);
    const qint64 resumedAt = QFileInfo(path).size();
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(path).size() > resumedAt + 50 * 1024, kWait);
    manager->stopObsRecord();
    QTRY_VERIFY_WITH_TIMEOUT(ownServers().isEmpty(), kWait);
    const YqTestMediaInfo info = yqProbeMedia(path);
    QVERIFY2(info.ok, qPrintable(info.error));
    QCOMPARE(info.width, 1440); // 320 x 240 at 1080 lines
    QCOMPARE(info.height, 1080);
    QVERIFY(info.videoFrames > 10);
    QCOMPARE(QDir(m_programFolder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
}

// Previously a resume right after its pause left the file without anything more: the stop never
// ended and the server answered no more.
void TestPushLive::recordOnlyResumedAtOnce()
{
    CYavObsManager4Mac* manager = CYavObsManager4Mac::instance();
    const QString path = m_dir.filePath(QStringLiteral("2026-12-27_19-00-00.mp4"));
    const int before = countOf(events, QStringLiteral("lorest"));
    const int resumes = countOf(logLines, QStringLiteral("cuteIPC onPauseObsRecord result: true 0 false"));
    QVERIFY(manager->startObsRecord(path));
    QTRY_COMPARE_WITH_TIMEOUT(countOf(events, QStringLiteral("lorest")), before + 1, kWait);
    QElapsedTimer recorded;
    recorded.start();
    waitForMedia(path);
    // As a user's double click does: both reach the server one right after the other.
    const double beforePause = recorded.elapsed() / 1000.0;
    manager->pauseObsRecord(true);
    manager->pauseObsRecord(false);
    QTRY_COMPARE_WITH_TIMEOUT(countOf(logLines, QStringLiteral("cuteIPC onPauseObsRecord result: true 0 false")),
                              resumes + 1, kWait);
    // Some seconds recorded after the resume.
    QTest::qWait(4000);
    const double seconds = recorded.elapsed() / 1000.0;
    const int stopsAnswered = countOf(logLines, QStringLiteral("----- cuteIPC yqStopRecording result: true 0"));
    QSignalSpy stopped(manager, &CYavObsManager4Mac::sigObsRecordStopped);
    manager->stopObsRecord();
    QVERIFY(stopped.wait(kWait));
    QTRY_VERIFY_WITH_TIMEOUT(ownServers().isEmpty(), kWait);
    // The server answered the stop (it used to be ended after the calls timed out).
    QCOMPARE(countOf(logLines, QStringLiteral("----- cuteIPC yqStopRecording result: true 0")), stopsAnswered + 1);
    const YqTestMediaInfo info = yqProbeMedia(path);
    QVERIFY2(info.ok, qPrintable(info.error));
    QCOMPARE(info.height, 1080);
    QVERIFY2(info.durationSeconds > beforePause + 3.0 && info.durationSeconds < seconds + 1.0,
             qPrintable(QStringLiteral("%1 s of %2 s recorded, paused at %3 s")
                            .arg(info.durationSeconds)
                            .arg(seconds)
                            .arg(beforePause)));
}

// Previously the server found no plug-ins outside x86_64 and still reported a started push.
void TestPushLive::pushWithoutPluginsFails()
{
    QTemporaryDir noPlugins;
    QVERIFY(noPlugins.isValid());
    CObsPushControl* control = CObsPushControl::instance();
    QSignalSpy result(control, &CObsPushControl::sigObsPushResult);
    const int pushed = countOf(events, QStringLiteral("lorest"));
    const int failed = countOf(events, QStringLiteral("obsStFai"));
    // The server takes its plug-ins from there (it inherits the client's environment).
    qputenv("YQ_OBS_PLUGIN_PATH", noPlugins.path().toLocal8Bit());
    control->startObsPush();
    const bool answered = result.wait(kWait);
    qunsetenv("YQ_OBS_PLUGIN_PATH");
    QVERIFY(answered);
    QCOMPARE(result.size(), 1);
    QCOMPARE(result.first().first().toBool(), false);
    QCOMPARE(countOf(events, QStringLiteral("obsStFai")), failed + 1);
    QCOMPARE(countOf(events, QStringLiteral("lorest")), pushed);
    control->stopObsPush();
    QTRY_VERIFY_WITH_TIMEOUT(ownServers().isEmpty(), kWait);
}

QTEST_MAIN(TestPushLive)
#include "tst_pushlive.moc"
