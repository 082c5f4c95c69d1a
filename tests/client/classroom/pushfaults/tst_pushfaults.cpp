// The teacher's live push and recording, started by the classroom window, through the real push
// server to a local nginx-rtmp, with the faults of a lesson made for real: the server killed, the
// disk filling up, the RTMP server going away, too little space at the start, a restart during a
// stop. What the window shows, what goes on again, and what ffprobe reads of every file written.
#include "CDovivavMainWindow.h"
#include "CMessageTip.h"
#include "CObsPushControl.h"
#include "CObsPushThread.h"
#include "CToastMessage.h"
#include "CYqMessageBox.h"
#include "CYqYavCore.h"
#include "ClassroomRecordingClock.h"
#include "ClassroomServerDiskFull.h"
#include "ClassroomTestSupport.h"
#include "YavClientGlobal.h"
#include "logcapture/YqLogCapture.h"
#include "obsserverprocess/YqTestOwnObsServers.h"
#include "rtmppeer/YqTestMediaProbe.h"
#include "rtmppeer/YqTestRtmpPeer.h"
#include "sio_peer.h"
#include "webengine/WebEngineTestSupport.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <memory>

#include <unistd.h>

namespace {

constexpr int kWait = 120000;
const QString kKey = QStringLiteral("lesson81key");

QList<qint64> ownServers()
{
    return yqOwnObsServers();
}

QString recordRoot()
{
    return YavClientGlobal::getLocalRecordDir();
}

// The lesson's record files, oldest first.
QStringList recordings()
{
    return classroomtest::recordedFiles();
}

qint64 sizeOf(const QString& file)
{
    return QFileInfo(file).size();
}

// The size of the newest record file; -1 when there is none.
qint64 newestRecordingSize()
{
    const QStringList files = recordings();
    return files.isEmpty() ? -1 : sizeOf(files.last());
}

} // namespace

class TestPushFaults : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void killedServerIsStartedAgain();
    void serverThatKeepsEndingIsGivenUp();
    void serverThatDoesNotComeBack();
    void fullDiskStopsTheRecordingNotThePush_data();
    void fullDiskStopsTheRecordingNotThePush();
    void rtmpServerGoneAndBack();
    void rtmpServerNeverAnswers();
    void spaceAtTheStart_data();
    void spaceAtTheStart();
    void restartDuringAStopKeepsThePoll();

private:
    // Starts the lesson's push as the window does and waits until it records (when it may).
    void startPush(bool records = true);
    void stopPush();
    // The tip that stays while the push or the recording is down: its text, empty when hidden.
    QString stateTip() const;
    QStringList toasts() const { return classroomtest::toastTexts(m_window); }
    // A message box over the window with this text in it.
    CYqMessageBox* boxWith(const QString& text) const;
    // A record file not in `before`, once it shows up.
    bool waitForNewRecording(const QStringList& before, QString* file);
    // The window's clock now, and in the frame of `file` at `seconds` (negative: from its end).
    double clock() const { return m_clock.now(); }
    double clockIn(const QString& file, double seconds) const
    {
        const int lines = CObsPushThread::kPictureHeight;
        return m_clock.readIn(file, seconds, m_window->size(),
                              QSize(CObsServerWorker::pictureWidth(m_window->size(), lines), lines));
    }
    void shoot(const char* name);

    classroomtest::QuietDetection m_detection;
    YqTestRtmpPeer m_peer;
    QTemporaryDir m_programFolder;
    // Lines the program logged that start so.
    int logged(const QString& start) const;

    std::unique_ptr<YqLogCapture> m_log;
    QPointer<CDovivavMainWindow> m_window;
    classroomtest::RecordingClock m_clock;
};

void TestPushFaults::initTestCase()
{
    // The workers' threads log while the run ends, which Qt Test's logger is not safe against.
    sio_peers::logOtherThreadsToStandardError();
    m_log = std::make_unique<YqLogCapture>();
    QVERIFY(m_programFolder.isValid());
    QVERIFY(QDir::setCurrent(m_programFolder.path()));
    QVERIFY2(m_peer.start(), qPrintable(m_peer.errorText()));
    ObsWorkerSettings::instance().program = qEnvironmentVariable("YQ_OBS_SERVER");
    CYqYavCore* core = CYqYavCore::instance();
    core->initAppTheme();
    core->initUIMess(QRect(0, 0, 1366, 768), 768, 1.0);
    core->loginInfo.role = QStringLiteral("TEACHER");
    core->loginInfo.selfInfo.role = QStringLiteral("TEACHER");
    core->loginInfo.selfInfo.userId = QStringLiteral("7001");
    core->loginInfo.selfInfo.name = QStringLiteral("teacher");
    core->courseInfo.progress = QStringLiteral("IN_LESSON");
    core->courseInfo.realmStage = QStringLiteral("LESSON_STARTED");
    core->courseInfo.lessonId = 8101;
    core->courseInfo.livepushUrl = m_peer.url(kKey);
    core->appConfig.recordPlayout = false;
    // The window counts as offline: it asks no room server for the lesson.
    m_detection.goOffline();
    CDovivavMainWindow::setNetworkDetection(&m_detection);
}

void TestPushFaults::cleanupTestCase()
{
    CObsPushControl::instance()->stopObsPush();
    QTRY_VERIFY_WITH_TIMEOUT(ownServers().isEmpty(), kWait);
    m_peer.stop();
}

void TestPushFaults::init()
{
    QVERIFY(m_peer.isRunning() || m_peer.start());
    QDir(recordRoot()).removeRecursively();
    m_window = new CDovivavMainWindow();
    m_window->showCoveredMsgWidget(CCoveredMsgWidget::Hide, QString());
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    m_clock.start(m_window);
}

void TestPushFaults::cleanup()
{
    stopPush();
    m_clock.stop();
    ObsWorkerSettings::instance().freeBytes = nullptr;
    CDovivavMainWindow::setRecordVolumeProbe(nullptr);
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (qobject_cast<CYqMessageBox*>(widget))
            delete widget;
    }
    delete m_window.data();
}

void TestPushFaults::startPush(bool records)
{
    const int pushed = logged(QStringLiteral("==push success"));
    m_window->startYqPush();
    QTRY_COMPARE_WITH_TIMEOUT(logged(QStringLiteral("==push success")), pushed + 1, kWait);
    // One listing per look: the server may take a file away between two.
    if (records)
        QTRY_VERIFY_WITH_TIMEOUT(newestRecordingSize() > 50 * 1024, kWait);
}

void TestPushFaults::stopPush()
{
    const QStringList lines = m_log->lines();
    const auto last = [&lines](const char* start) {
        for (int i = lines.size() - 1; i >= 0; --i)
            if (lines.at(i).startsWith(QLatin1String(start)))
                return i;
        return -1;
    };
    // Stopped already when the last start was followed by a stop (its thread may have ended).
    const bool started = last("into CObsPushControl::startObsPush") > last("==begin yqStopPush");
    const int begun = logged(QStringLiteral("==begin yqStopPush"));
    const int ended = logged(QStringLiteral("end yqStopPush"));
    CObsPushControl::instance()->stopObsPush();
    if (started) {
        QTRY_VERIFY_WITH_TIMEOUT(logged(QStringLiteral("==begin yqStopPush")) > begun, kWait);
        // A stop with nothing running ("==begin yqStopPush 0") ends there.
        if (!m_log->lines().filter(QStringLiteral("==begin yqStopPush")).last().endsWith(QLatin1String(" 0")))
            QTRY_VERIFY_WITH_TIMEOUT(logged(QStringLiteral("end yqStopPush")) > ended, kWait);
    }
    QTRY_VERIFY_WITH_TIMEOUT(ownServers().isEmpty(), kWait);
}

int TestPushFaults::logged(const QString& start) const
{
    const QStringList lines = m_log->lines();
    return int(std::count_if(lines.cbegin(), lines.cend(), [&](const QString& line) { return line.startsWith(start); }));
}

QString TestPushFaults::stateTip() const
{
    for (CMessageTip* tip : m_window->findChildren<CMessageTip*>(QStringLiteral("recordStateTip")))
        if (tip->isVisible())
            return tip->shownText();
    return QString();
}

CYqMessageBox* TestPushFaults::boxWith(const QString& text) const
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* box = qobject_cast<CYqMessageBox*>(widget);
        if (box && box->isVisible() && box->msgLine()->text().contains(text))
            return box;
    }
    return nullptr;
}

bool TestPushFaults::waitForNewRecording(const QStringList& before, QString* file)
{
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < kWait) {
        for (const QString& path : recordings()) {
            if (!before.contains(path)) {
                *file = path;
                return true;
            }
        }
        QTest::qWait(50);
    }
    return false;
}

void TestPushFaults::shoot(const char* name)
{
    // Under Xvfb: the window with its tips, for a look.
    const QString folder = qEnvironmentVariable("YQ_PUSHFAULT_SHOTS");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    classroomtest::shootScreen(m_window, name);
    QScreen* screen = m_window->screen();
    screen->grabWindow(0).save(folder + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png"));
}

// Previously the client only logged the crash: no tip, no new server, nothing recorded after it.
void TestPushFaults::killedServerIsStartedAgain()
{
    QString first;
    m_window->startYqPush();
    QVERIFY(waitForNewRecording({}, &first));
    QTRY_VERIFY_WITH_TIMEOUT(sizeOf(first) > 100 * 1024, kWait);
    QTest::qWait(3000);
    const QList<qint64> servers = ownServers();
    QCOMPARE(servers.size(), 1);
    const int restarts = logged(QStringLiteral("==push success"));
    const double killed = clock();
    QCOMPARE(::kill(pid_t(servers.first()), SIGKILL), 0);
    // The teacher is told at once, and a new server pushes and records into a new file.
    QTRY_COMPARE_WITH_TIMEOUT(stateTip(), QStringLiteral("录制推流服务异常退出，正在重新启动…"), 5000);
    const double told = clock();
    shoot("pushfault-server-killed");
    QString second;
    QVERIFY(waitForNewRecording({first}, &second));
    QTRY_COMPARE_WITH_TIMEOUT(logged(QStringLiteral("==push success")), restarts + 1, kWait);
    QTRY_COMPARE_WITH_TIMEOUT(stateTip(), QString(), kWait);
    QVERIFY(toasts().contains(QStringLiteral("直播推流已恢复")));
    QCOMPARE(ownServers().size(), 1);
    QVERIFY(ownServers().first() != servers.first());
    QTRY_VERIFY_WITH_TIMEOUT(sizeOf(second) > 100 * 1024, kWait);
    const qint64 pushedBefore = sizeOf(m_peer.recordedFile(kKey));
    QTRY_VERIFY_WITH_TIMEOUT(sizeOf(m_peer.recordedFile(kKey)) > pushedBefore + 50 * 1024, kWait);
    QTest::qWait(2000);
    const double stopped = clock();
    stopPush();
    // Both files are readable; the first one up to within a second of the kill, the second one
    // from the new server's start to the stop.
    for (const QString& file : {first, second}) {
        const YqTestMediaInfo info = yqProbeMedia(file);
        QVERIFY2(info.ok, qPrintable(file + QLatin1Char(' ') + info.error));
        QCOMPARE(info.height, 720);
    }
    const double firstEnd = clockIn(first, -0.1);
    const double secondStart = clockIn(second, 0);
    const double secondEnd = clockIn(second, -0.1);
    qInfo("server killed at %.1f s: told after %.2f s; the first file ends at %.1f s, the second runs from %.1f s to "
          "%.1f s (stopped at %.1f s): %.1f s not recorded",
          killed, told - killed, firstEnd, secondStart, secondEnd, stopped, secondStart - firstEnd);
    // What the muxer had is in the file; the frames still in the killed server's encoder (its
    // look-ahead, about 2.5 s; more on a loaded machine) are not.
    QVERIFY2(firstEnd > killed - 5.0 && firstEnd <= killed + 0.2, qPrintable(QString::number(firstEnd)));
    QVERIFY2(secondStart > killed && secondEnd >= stopped - 0.5, qPrintable(QString::number(secondEnd)));
}

void TestPushFaults::serverThatKeepsEndingIsGivenUp()
{
    startPush();
    const int bound = ObsWorkerSettings::instance().maxRestarts;
    for (int kill = 0; kill <= bound; ++kill) {
        // Each server is killed while it records.
        QTRY_COMPARE_WITH_TIMEOUT(recordings().size(), kill + 1, kWait);
        QTRY_VERIFY_WITH_TIMEOUT(newestRecordingSize() > 50 * 1024, kWait);
        QCOMPARE(stateTip(), QString());
        QCOMPARE(ownServers().size(), 1);
        const int pushes = logged(QStringLiteral("==push success"));
        QCOMPARE(::kill(pid_t(ownServers().first()), SIGKILL), 0);
        if (kill < bound) {
            QTRY_COMPARE_WITH_TIMEOUT(stateTip(), QStringLiteral("录制推流服务异常退出，正在重新启动…"), 5000);
            QTRY_COMPARE_WITH_TIMEOUT(logged(QStringLiteral("==push success")), pushes + 1, kWait);
        }
    }
    // The last end is not answered by a new server: the teacher is told to enter again.
    QTRY_VERIFY_WITH_TIMEOUT(boxWith(QStringLiteral("录制推流服务多次异常退出，推流和录制已停止，请重新进入课堂！")), 5000);
    QCOMPARE(stateTip(), QStringLiteral("录制推流服务多次异常退出，推流和录制已停止"));
    shoot("pushfault-given-up");
    QTest::qWait(3000);
    QVERIFY(ownServers().isEmpty());
    // "继续上课": the box goes, the tip stays.
    CYqMessageBox* box = boxWith(QStringLiteral("录制推流服务多次异常退出"));
    QCOMPARE(box->leftBt()->text(), QStringLiteral("继续上课"));
    QTest::mouseClick(box->leftBt(), Qt::LeftButton);
    QTRY_VERIFY(!boxWith(QStringLiteral("录制推流服务多次异常退出")));
    QCOMPARE(stateTip(), QStringLiteral("录制推流服务多次异常退出，推流和录制已停止"));
    // Every file written is readable.
    const QStringList files = recordings();
    QCOMPARE(files.size(), bound + 1);
    for (const QString& file : files) {
        const YqTestMediaInfo info = yqProbeMedia(file);
        QVERIFY2(info.ok, qPrintable(file + QLatin1Char(' ') + info.error));
    }
}

void TestPushFaults::fullDiskStopsTheRecordingNotThePush_data()
{
    QTest::addColumn<qint64>("room");      // what the disk still takes when it is nearly full
    QTest::addColumn<double>("lostAtMost"); // seconds before the fault missing from the file
    // The server sees the space go and stops the recording while the disk still takes its end.
    QTest::newRow("the disk fills up") << qint64(8 << 20) << 1.0;
    // Every write fails at once: the frames still in the encoder (its look-ahead, about 2.5 s; more
    // on a loaded machine) and the fragment being made are lost, everything written stays readable.
    QTest::newRow("the disk is full at once") << qint64(0) << 5.0;
}

void TestPushFaults::serverThatDoesNotComeBack()
{
    startPush();
    ObsWorkerSettings& settings = ObsWorkerSettings::instance();
    const QString program = settings.program;
    const auto restore = qScopeGuard([&] { settings.program = program; });
    // The program is gone when the server ends.
    settings.program = m_programFolder.filePath(QStringLiteral("removed/yqMacObsClient"));
    QCOMPARE(ownServers().size(), 1);
    QCOMPARE(::kill(pid_t(ownServers().first()), SIGKILL), 0);
    QTRY_VERIFY_WITH_TIMEOUT(boxWith(QStringLiteral("推流失败,会导致回放异常，请重新进入课堂！")), kWait);
    QCOMPARE(stateTip(), QStringLiteral("直播推流已中断"));
    QVERIFY(ownServers().isEmpty());
    // Everything recorded before is readable.
    const YqTestMediaInfo info = yqProbeMedia(recordings().first());
    QVERIFY2(info.ok, qPrintable(info.error));
}

// Previously the muxer's index came only at the end: the file of a recording its disk had ended
// read as "moov atom not found", the client never learnt of the end and the stop answered 0.
void TestPushFaults::fullDiskStopsTheRecordingNotThePush()
{
    QFETCH(qint64, room);
    QFETCH(double, lostAtMost);
    // The server (and its muxer) start with the library: the record folder's disk fills up at
    // fill().
    classroomtest::ServerDiskFull disk(recordRoot());
    QVERIFY2(disk.error().isEmpty(), qPrintable(disk.error()));
    QString file;
    m_window->startYqPush();
    QVERIFY(waitForNewRecording({}, &file));
    QTRY_VERIFY_WITH_TIMEOUT(sizeOf(file) > 100 * 1024, kWait);
    QTest::qWait(3000);
    QVERIFY(disk.fill(room));
    const double filled = clock();
    QTRY_COMPARE_WITH_TIMEOUT(stateTip(), QStringLiteral("磁盘空间不足，录制已停止"), 15000);
    const double told = clock();
    shoot("pushfault-disk-full");
    // The push goes on.
    const qint64 pushed = sizeOf(m_peer.recordedFile(kKey));
    QTRY_VERIFY_WITH_TIMEOUT(sizeOf(m_peer.recordedFile(kKey)) > pushed + 50 * 1024, kWait);
    QCOMPARE(ownServers().size(), 1);
    // The status says so too.
    emit CObsPushControl::instance()->sigGetObsStatus();
    QTRY_VERIFY_WITH_TIMEOUT(logged(QStringLiteral("cuteIPC onGetObsStatus result: true")) > 0, kWait);
    const QStringList polls = m_log->lines().filter(QStringLiteral("cuteIPC onGetObsStatus result: true"));
    QVERIFY2(polls.last().endsWith(QStringLiteral("; record:-7\"")), qPrintable(polls.last()));
    const int stopsAnswered = logged(QStringLiteral("----- cuteIPC yqStopRecording result: true -7"));
    stopPush();
    // The stop says how the recording ended, and the tip goes with the run.
    QCOMPARE(logged(QStringLiteral("----- cuteIPC yqStopRecording result: true -7")), stopsAnswered + 1);
    QTRY_COMPARE(stateTip(), QString());
    disk.makeRoom();
    const YqTestMediaInfo info = yqProbeMedia(file);
    QVERIFY2(info.ok, qPrintable(info.error));
    QCOMPARE(info.height, 720);
    const double end = clockIn(file, -0.1);
    qInfo("disk full at %.1f s: told after %.2f s; the file ends at %.1f s (%.2f s lost)", filled, told - filled, end,
          filled - end);
    // It stopped soon after the fault (the server looks every second).
    QVERIFY2(end > filled - lostAtMost && end <= filled + 3.0, qPrintable(QString::number(end)));
    const YqTestMediaInfo stream = yqProbeMedia(m_peer.recordedFile(kKey));
    QVERIFY2(stream.ok, qPrintable(stream.error));
}

// Previously the status query logged "disconnected:1" and nothing was shown.
void TestPushFaults::rtmpServerGoneAndBack()
{
    QString file;
    m_window->startYqPush();
    QVERIFY(waitForNewRecording({}, &file));
    QTRY_VERIFY_WITH_TIMEOUT(sizeOf(m_peer.recordedFile(kKey)) > 100 * 1024, kWait);
    QCOMPARE(stateTip(), QString());
    m_peer.stop();
    const double gone = clock();
    QTRY_COMPARE_WITH_TIMEOUT(stateTip(), QStringLiteral("直播推流已中断，正在重新连接…"), 30000);
    const double toldDown = clock();
    shoot("pushfault-rtmp-down");
    QTest::qWait(5000);
    QVERIFY(m_peer.start());
    const double back = clock();
    QTRY_COMPARE_WITH_TIMEOUT(stateTip(), QString(), kWait);
    const double toldBack = clock();
    QVERIFY(toasts().contains(QStringLiteral("直播推流已恢复")));
    if (!qEnvironmentVariableIsEmpty("YQ_PUSHFAULT_SHOTS")) {
        QTest::qWait(800); // the toast slides in
        shoot("pushfault-rtmp-back");
    }
    QTRY_VERIFY_WITH_TIMEOUT(sizeOf(m_peer.recordedFile(kKey)) > 50 * 1024, kWait);
    QTest::qWait(2000);
    const double stopped = clock();
    stopPush();
    // The recording went on all the while: the file is whole.
    const YqTestMediaInfo info = yqProbeMedia(file);
    QVERIFY2(info.ok, qPrintable(info.error));
    const double start = clockIn(file, 0);
    const double end = clockIn(file, -0.1);
    qInfo("rtmp server gone at %.1f s: told after %.2f s; back at %.1f s: told after %.2f s; the file holds %.1f s "
          "from %.1f s to %.1f s (stopped at %.1f s)",
          gone, toldDown - gone, back, toldBack - back, info.durationSeconds, start, end, stopped);
    QVERIFY(end >= stopped - 0.5);
    QVERIFY2(info.durationSeconds > end - start - 1.0, qPrintable(QString::number(info.durationSeconds)));
    const YqTestMediaInfo stream = yqProbeMedia(m_peer.recordedFile(kKey));
    QVERIFY2(stream.ok, qPrintable(stream.error));
}

// Previously a push whose RTMP server never answered was reported started, and nothing was shown.
void TestPushFaults::rtmpServerNeverAnswers()
{
    YqTestRtmpPeer closed;
    QVERIFY(closed.start());
    const QString url = closed.url(kKey);
    closed.stop();
    CourseInfo& course = CYqYavCore::instance()->courseInfo;
    const QString address = course.livepushUrl;
    const auto restore = qScopeGuard([&] { course.livepushUrl = address; });
    course.livepushUrl = url;
    startPush();
    // The engine gives up a connection refused at once.
    QTRY_VERIFY_WITH_TIMEOUT(boxWith(QStringLiteral("推流失败,会导致回放异常，请重新进入课堂！")), 30000);
    QCOMPARE(stateTip(), QStringLiteral("直播推流已中断"));
    // The lesson is still recorded.
    const qint64 recorded = newestRecordingSize();
    QTRY_VERIFY_WITH_TIMEOUT(newestRecordingSize() > recorded + 50 * 1024, kWait);
}

void TestPushFaults::spaceAtTheStart_data()
{
    QTest::addColumn<qint64>("free");
    QTest::addColumn<bool>("recorded");
    // Previously the box came only below 1 GiB, while nothing was recorded below 2 GiB.
    QTest::newRow("1.5 GiB") << qint64(1610612736) << false;
    QTest::newRow("a byte less than 2 GiB") << qint64(2147483647) << false;
    QTest::newRow("2 GiB") << qint64(2147483648) << true;
}

void TestPushFaults::spaceAtTheStart()
{
    QFETCH(qint64, free);
    QFETCH(bool, recorded);
    CDovivavMainWindow::setRecordVolumeProbe([free](const QString&) {
        CDovivavMainWindow::RecordVolume volume;
        volume.valid = true;
        volume.bytesAvailable = free;
        volume.name = QStringLiteral("/srv");
        return volume;
    });
    ObsWorkerSettings::instance().freeBytes = [free](const QString&) { return free; };
    m_window->onBtPrepareClassClicked();
    const QString reminder = QStringLiteral("磁盘空间不足，本节课无法录制，请删除部分无用文件");
    CYqMessageBox* box = boxWith(QStringLiteral("盘空间不足，严重影响录制回放"));
    QCOMPARE(bool(box), !recorded);
    if (box) {
        QCOMPARE(box->rightBt()->text(), QStringLiteral("继续上课"));
        QTest::mouseClick(box->rightBt(), Qt::LeftButton);
        // The lesson goes on, and the teacher keeps seeing that it is not recorded.
        QCOMPARE(stateTip(), reminder);
    }
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (qobject_cast<YqBaseMsgBox*>(widget))
            widget->close();
    }
    startPush(recorded);
    QTest::qWait(3000);
    QCOMPARE(recordings().isEmpty(), !recorded);
    QCOMPARE(stateTip(), recorded ? QString() : reminder);
    if (!recorded)
        shoot("pushfault-no-space");
    // The push goes on either way.
    const qint64 pushed = sizeOf(m_peer.recordedFile(kKey));
    QTRY_VERIFY_WITH_TIMEOUT(sizeOf(m_peer.recordedFile(kKey)) > pushed + 20 * 1024, kWait);
}

// Previously a restart while the stop still ran left the status query off for the lesson.
void TestPushFaults::restartDuringAStopKeepsThePoll()
{
    ObsWorkerSettings& settings = ObsWorkerSettings::instance();
    const int interval = settings.statusIntervalMs;
    settings.statusIntervalMs = 1000;
    const auto restore = qScopeGuard([&] { settings.statusIntervalMs = interval; });
    startPush();
    CObsPushControl* control = CObsPushControl::instance();
    const int pushes = logged(QStringLiteral("==push success"));
    // As a microphone change does, with a stop that is still at its remote calls.
    control->stopObsPush();
    control->startObsPush();
    QTRY_COMPARE_WITH_TIMEOUT(logged(QStringLiteral("==push success")), pushes + 1, kWait);
    const int polls = logged(QStringLiteral("cuteIPC onGetObsStatus result: true"));
    QTRY_VERIFY_WITH_TIMEOUT(logged(QStringLiteral("cuteIPC onGetObsStatus result: true")) >= polls + 2, 20000);
}

int main(int argc, char** argv)
{
    // The courseware panel is a web view: the engine's set-up comes before the application.
    WebEngineTest::prepareEnvironment();
    QApplication app(argc, argv);
    TestPushFaults test;
    const int failed = QTest::qExec(&test, argc, argv);
    // What the program's objects log at their end goes past the test logger, which has ended.
    qInstallMessageHandler(nullptr);
    return failed;
}

#include "tst_pushfaults.moc"
