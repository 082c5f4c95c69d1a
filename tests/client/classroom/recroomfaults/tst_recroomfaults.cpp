// The recording room's full-window recording through the real push server, with its faults made
// for real: the server killed while it records or while the recording is paused, killed every
// time it comes up, killed while its muxer hangs, and the disk filling up. What the room shows,
// what goes on again, and what ffprobe reads of every file written. The in-process recorder,
// which the window starts in both modes, is a fake.
#include "CDovivavStudyRoomWindow.h"

#include "CObsServerWorker.h"
#include "CRECModelButton.h"
#include "CRECModelWidget.h"
#include "CRECOperatorWidget.h"
#include "CStudyRoomRecorder.h"
#include "CYavObsManager4Mac.h"
#include "CYqMessageBox.h"
#include "CYqNetworkRequest.h"
#include "CYqYavCore.h"
#include "ClassroomRecordingClock.h"
#include "ClassroomServerDiskFull.h"
#include "ClassroomTestSupport.h"
#include "StudyRoomInProcessFake.h"
#include "WebEngineTestSupport.h"
#include "YavClientGlobal.h"
#include "httpserver/YqTestHttpServer.h"
#include "obsserverprocess/YqTestMuxers.h"
#include "obsserverprocess/YqTestOwnObsServers.h"
#include "rtmppeer/YqTestMediaProbe.h"
#include "sio_peer.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

#include <sys/prctl.h>
#include <unistd.h>

namespace {

constexpr int kWait = 120000;
const QString kRestarting = QStringLiteral("录制推流服务异常退出，正在重新启动…");
const QString kGivenUp = QStringLiteral("录制推流服务多次异常退出，推流和录制已停止");

} // namespace

class CDovivavStudyRoomWindowTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void serverEndsByItself_data();
    void serverEndsByItself();
    void fullDiskStopsTheRecording();

private:
    CDovivavStudyRoomWindow* startFullWindow();
    // The room's finish, confirmed: true once it quit with the lesson's upload.
    bool finish(CDovivavStudyRoomWindow* w);
    // The operator bar's alert: its text, empty when hidden.
    QString alert() const;
    // A record file not in `before`, once it shows up.
    bool waitForNewRecording(const QStringList& before, QString* file);
    double clockIn(const QString& file, double seconds) const
    {
        const int lines = CYavObsThread4Mac::kPictureHeight;
        return m_clock.readIn(file, seconds, m_window->size(),
                              QSize(CObsServerWorker::pictureWidth(m_window->size(), lines), lines));
    }

    YqTestHttpServer m_http;
    QTemporaryDir m_home;
    classroomtest::StudyRoomInProcessFake* m_recorder = nullptr;
    QPointer<CDovivavStudyRoomWindow> m_window;
    classroomtest::RecordingClock m_clock;
    int m_run = 0;
};

void CDovivavStudyRoomWindowTest::initTestCase()
{
    // The worker's thread logs while the run ends, which Qt Test's logger is not safe against.
    sio_peers::logOtherThreadsToStandardError();
    QVERIFY(m_home.isValid());
    QVERIFY(QDir::setCurrent(m_home.path()));
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(classroomtest::serveStudyRoom(m_http, this));
    ObsWorkerSettings::instance().program = qEnvironmentVariable("YQ_OBS_SERVER");
    QVERIFY(QFile::exists(ObsWorkerSettings::instance().program));
    // As the program does at start-up.
    CDovivavStudyRoomWindow::installAsRecordingRoomWindow();
}

void CDovivavStudyRoomWindowTest::init()
{
    classroomtest::recordLesson(7500 + ++m_run);
    m_recorder = new classroomtest::StudyRoomInProcessFake();
    CStudyRoomRecorder::setInstance(m_recorder);
    // The cases read every record file there is: none of an earlier run counts.
    QDir(YavClientGlobal::getLocalRecordDir()).removeRecursively();
}

void CDovivavStudyRoomWindowTest::cleanup()
{
    CYavObsManager4Mac::instance()->stopObsRecord();
    QTRY_VERIFY_WITH_TIMEOUT(yqOwnObsServers().isEmpty(), kWait);
    m_clock.stop();
    delete m_window.data();
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (qobject_cast<CYqMessageBox*>(widget))
            delete widget;
    QCoreApplication::processEvents();
    CStudyRoomRecorder::setInstance(nullptr);
    delete m_recorder;
    m_recorder = nullptr;
    QDir(YavClientGlobal::getLocalRecordDir()).removeRecursively();
}

CDovivavStudyRoomWindow* CDovivavStudyRoomWindowTest::startFullWindow()
{
    m_window = new CDovivavStudyRoomWindow();
    CDovivavStudyRoomWindow* w = m_window;
    w->show();
    if (!QTest::qWaitForWindowExposed(w))
        return nullptr;
    m_clock.start(w);
    classroomtest::chooseFullWindow(w);
    return w;
}

bool CDovivavStudyRoomWindowTest::finish(CDovivavStudyRoomWindow* w)
{
    QSignalSpy quit(w, &CDovivavBaseWindow::sigQuitClassroom);
    QSignalSpy upload(w, &CDovivavStudyRoomWindow::sigUploadREC);
    if (!classroomtest::confirmFinish(w))
        return false;
    return QTest::qWaitFor([&] { return quit.count() == 1; }, kWait) && upload.count() == 1;
}

QString CDovivavStudyRoomWindowTest::alert() const
{
    QLabel* label = m_window->operatorBar()->alertLabel();
    return label->isVisible() ? label->text() : QString();
}

bool CDovivavStudyRoomWindowTest::waitForNewRecording(const QStringList& before, QString* file)
{
    return QTest::qWaitFor(
        [&] {
            for (const QString& path : classroomtest::recordedFiles()) {
                if (!before.contains(path)) {
                    *file = path;
                    return true;
                }
            }
            return false;
        },
        kWait);
}

void CDovivavStudyRoomWindowTest::serverEndsByItself_data()
{
    QTest::addColumn<bool>("paused");
    QTest::addColumn<int>("kills");
    QTest::addColumn<bool>("muxerHangs");
    const int bound = ObsWorkerSettings::instance().maxRestarts;
    // Previously the room's server was not started again and the room was told nothing: the rest
    // of the lesson was lost without a word.
    QTest::newRow("killed while it records") << false << 1 << false;
    QTest::newRow("killed while the recording is paused") << true << 1 << false;
    QTest::newRow("killed every time it comes up") << false << bound + 1 << false;
    // Previously the killed server's muxer, hung, ran on for good, holding the file.
    QTest::newRow("killed while its muxer hangs") << false << 1 << true;
}

void CDovivavStudyRoomWindowTest::serverEndsByItself()
{
    QFETCH(bool, paused);
    QFETCH(int, kills);
    QFETCH(bool, muxerHangs);
    const int bound = ObsWorkerSettings::instance().maxRestarts;
    CDovivavStudyRoomWindow* w = startFullWindow();
    QVERIFY(w);
    QCOMPARE(w->recordState(), int(CDovivavStudyRoomWindow::Recording));
    QString first;
    QVERIFY(waitForNewRecording({}, &first));
    QCOMPARE(first, QDir::toNativeSeparators(w->m_recordFile));
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(first).size() > 100 * 1024, kWait);
    QTest::qWait(2000);
    if (paused) {
        w->onPauseRequested();
        QVERIFY(classroomtest::boxTitled(QStringLiteral("录制暂停中")));
        QTest::qWait(1000);
    }
    QCOMPARE(alert(), QString());
    QStringList files{first};
    double killedAt = 0;
    QList<pid_t> hungMuxers;
    for (int kill = 0; kill < kills; ++kill) {
        QCOMPARE(yqOwnObsServers().size(), 1);
        const pid_t server = pid_t(yqOwnObsServers().first());
        if (muxerHangs) {
            // Stopped, it hangs for good: the killed server's shell comes back to this process
            // (a subreaper), so its group is not orphaned, and the kernel does not wake it.
            QCOMPARE(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
            hungMuxers = yqMuxersUnder(server);
            QCOMPARE(hungMuxers.size(), 1);
            QCOMPARE(::kill(hungMuxers.first(), SIGSTOP), 0);
        }
        killedAt = m_clock.now();
        QCOMPARE(::kill(server, SIGKILL), 0);
        if (kill == bound)
            break;
        // The room is told at once; a new server records into a new file beside the first.
        QTRY_COMPARE_WITH_TIMEOUT(alert(), kRestarting, 5000);
        if (kill == 0)
            classroomtest::shootScreen(w, "recroom-server-killed");
        QTRY_COMPARE_WITH_TIMEOUT(alert(), QString(), kWait);
        // A paused recording's file comes with its first frame, after the resume.
        if (paused)
            continue;
        QString next;
        QVERIFY(waitForNewRecording(files, &next));
        QCOMPARE(QFileInfo(next).absolutePath(), QFileInfo(first).absolutePath());
        files << next;
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(next).size() > 100 * 1024, kWait);
    }
    if (kills > bound) {
        // The last end is not answered by a new server: the room says so and keeps saying it.
        QTRY_COMPARE_WITH_TIMEOUT(alert(), kGivenUp, 5000);
        classroomtest::shootScreen(w, "recroom-given-up");
        QTest::qWait(3000);
        QVERIFY(yqOwnObsServers().isEmpty());
        QCOMPARE(alert(), kGivenUp);
        QCOMPARE(classroomtest::recordedFiles(), files);
    }
    double resumedAt = 0;
    if (paused) {
        // The new server's recording waits for the resume too: nothing new grows meanwhile.
        QTest::qWait(4000);
        for (const QString& file : classroomtest::recordedFiles())
            if (!files.contains(file))
                QVERIFY2(QFileInfo(file).size() < 8 * 1024, qPrintable(QStringLiteral("%1: %2").arg(file).arg(QFileInfo(file).size())));
        CYqMessageBox* box = classroomtest::boxTitled(QStringLiteral("录制暂停中"));
        QVERIFY(box);
        resumedAt = m_clock.now();
        QTest::mouseClick(box->rightBt(), Qt::LeftButton);
        QCOMPARE(w->recordState(), int(CDovivavStudyRoomWindow::Recording));
        QString second;
        QVERIFY(waitForNewRecording(files, &second));
        QCOMPARE(QFileInfo(second).absolutePath(), QFileInfo(first).absolutePath());
        files << second;
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(second).size() > 100 * 1024, kWait);
    }
    // What the killed server left is ended once it has had its time.
    for (pid_t muxer : qAsConst(hungMuxers)) {
        QTRY_VERIFY_WITH_TIMEOUT(!yqProcessRuns(muxer), ObsServerProcesses::kGroupGraceMs + 10000);
        QCOMPARE(::prctl(PR_SET_CHILD_SUBREAPER, 0), 0);
    }
    QTest::qWait(2000);
    const double stopped = m_clock.now();
    // The finish uploads the lesson with every file of it.
    QVERIFY(finish(w));
    QCOMPARE(classroomtest::recordedFiles(), files);
    for (const QString& file : files) {
        const YqTestMediaInfo info = yqProbeMedia(file);
        QVERIFY2(info.ok, qPrintable(file + QLatin1Char(' ') + info.error));
        QCOMPARE(info.height, CYavObsThread4Mac::kPictureHeight);
    }
    if (kills > bound)
        return;
    const double firstEnd = clockIn(first, -0.1);
    const double secondStart = clockIn(files.last(), 0);
    const double secondEnd = clockIn(files.last(), -0.1);
    qInfo("server killed at %.1f s: the first file ends at %.1f s, the second runs from %.1f s to %.1f s (stopped at "
          "%.1f s): %.1f s not recorded",
          killedAt, firstEnd, secondStart, secondEnd, stopped, paused ? 0.0 : secondStart - firstEnd);
    QVERIFY2(secondEnd >= stopped - 0.5, qPrintable(QString::number(secondEnd)));
    if (paused) {
        // Nothing of the pause: the second file holds the time from the resume on.
        const double duration = yqProbeMedia(files.last()).durationSeconds;
        QVERIFY2(duration < stopped - resumedAt + 1.5, qPrintable(QString::number(duration)));
        QVERIFY2(firstEnd < killedAt, qPrintable(QString::number(firstEnd)));
    } else {
        // What the muxer had is in the file; what was in the killed server's encoder is not. A
        // hung muxer's file keeps what it wrote before it hung.
        QVERIFY2(firstEnd > (muxerHangs ? 0.0 : killedAt - 5.0) && firstEnd <= killedAt + 0.2, qPrintable(QString::number(firstEnd)));
        QVERIFY2(secondStart > killedAt, qPrintable(QString::number(secondStart)));
    }
}

// Previously the room was told nothing of a recording its disk had ended.
void CDovivavStudyRoomWindowTest::fullDiskStopsTheRecording()
{
    // The server (and its muxer) start with the library: the record folder's disk fills up at
    // fill().
    classroomtest::ServerDiskFull disk(YavClientGlobal::getLocalRecordDir());
    QVERIFY2(disk.error().isEmpty(), qPrintable(disk.error()));
    CDovivavStudyRoomWindow* w = startFullWindow();
    QVERIFY(w);
    QString file;
    QVERIFY(waitForNewRecording({}, &file));
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(file).size() > 100 * 1024, kWait);
    QTest::qWait(2000);
    QVERIFY(disk.fill(8 << 20));
    const double filled = m_clock.now();
    QTRY_COMPARE_WITH_TIMEOUT(alert(), QStringLiteral("磁盘空间不足，录制已停止"), 15000);
    classroomtest::shootScreen(w, "recroom-disk-full");
    // The finish still uploads what was recorded, and the alert goes with the run.
    QVERIFY(finish(w));
    QCOMPARE(alert(), QString());
    disk.makeRoom();
    const YqTestMediaInfo info = yqProbeMedia(file);
    QVERIFY2(info.ok, qPrintable(info.error));
    const double end = clockIn(file, -0.1);
    qInfo("disk full at %.1f s: the file ends at %.1f s (%.2f s lost)", filled, end, filled - end);
    QVERIFY2(end > filled - 1.0 && end <= filled + 3.0, qPrintable(QString::number(end)));
}

YQ_WEBENGINE_TEST_MAIN(CDovivavStudyRoomWindowTest)
#include "tst_recroomfaults.moc"
