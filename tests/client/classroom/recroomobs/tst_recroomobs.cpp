// The recording room's full-window mode through the program's own recorder commands: the window
// asks the push server's local recording control, which runs a scripted stand-in of the server.
// The in-process recorder, which the window starts in both modes, is a fake.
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
#include "ClassroomTestSupport.h"
#include "StudyRoomInProcessFake.h"
#include "WebEngineTestSupport.h"
#include "YavClientGlobal.h"
#include "httpserver/YqTestHttpServer.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

constexpr int kWait = 60000;

using InProcessFake = classroomtest::StudyRoomInProcessFake;
using classroomtest::boxTitled;

} // namespace

class CDovivavStudyRoomWindowTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void recordsPausesResumesAndFinishes();
    void serverFailures_data();
    void serverFailures();

private:
    CDovivavStudyRoomWindow* startFullWindow();
    void finish(CDovivavStudyRoomWindow* w);
    QString stubLog() const;
    bool logHas(const QString& part) const { return stubLog().contains(part); }

    YqTestHttpServer m_http;
    QTemporaryDir m_home;
    InProcessFake* m_recorder = nullptr;
    QPointer<CDovivavStudyRoomWindow> m_window;
    QString m_log;
    int m_run = 0;
};

void CDovivavStudyRoomWindowTest::initTestCase()
{
    QVERIFY(m_home.isValid());
    qputenv("HOME", m_home.path().toUtf8());
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(classroomtest::serveStudyRoom(m_http, this));
    ObsWorkerSettings& settings = ObsWorkerSettings::instance();
    settings.program = qEnvironmentVariable("YQ_OBS_STUB_PROGRAM");
    QVERIFY(QFile::exists(settings.program));
    settings.launchDelayMs = 300;
    settings.replyTimeoutMs = 5000;
    settings.freeBytes = [](const QString&) { return qint64(1) << 40; };
    // As the program does at start-up.
    CDovivavStudyRoomWindow::installAsRecordingRoomWindow();
    QVERIFY(StudyRoomWholeWindowRecorder::instance().startObsRecord);
}

void CDovivavStudyRoomWindowTest::init()
{
    classroomtest::recordLesson(7400 + ++m_run);
    CYqYavCore* core = CYqYavCore::instance();
    // A socket name of its own per case: a stopped stand-in may still hold the last one.
    core->appConfig.ownWindowNumber = 7400000 + int(QCoreApplication::applicationPid() % 1000) * 100 + m_run;
    m_log = m_home.filePath(QStringLiteral("stub-%1.log").arg(m_run));
    qputenv("YQ_OBS_STUB_LOG", m_log.toUtf8());
    qputenv("YQ_OBS_STUB", "yqStartRecording=file");
    m_recorder = new InProcessFake();
    CStudyRoomRecorder::setInstance(m_recorder);
}

void CDovivavStudyRoomWindowTest::cleanup()
{
    delete m_window.data();
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (qobject_cast<CYqMessageBox*>(widget))
            delete widget;
    CYavObsManager4Mac::instance()->stopObsRecord();
    QCoreApplication::processEvents();
    CStudyRoomRecorder::setInstance(nullptr);
    delete m_recorder;
    m_recorder = nullptr;
    QDir(YavClientGlobal::getLocalRecordDir()).removeRecursively();
}

QString CDovivavStudyRoomWindowTest::stubLog() const
{
    QFile file(m_log);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

CDovivavStudyRoomWindow* CDovivavStudyRoomWindowTest::startFullWindow()
{
    m_window = new CDovivavStudyRoomWindow();
    CDovivavStudyRoomWindow* w = m_window;
    w->show();
    classroomtest::chooseFullWindow(w);
    return w;
}

void CDovivavStudyRoomWindowTest::finish(CDovivavStudyRoomWindow* w)
{
    QVERIFY(classroomtest::confirmFinish(w));
}

void CDovivavStudyRoomWindowTest::recordsPausesResumesAndFinishes()
{
    CDovivavStudyRoomWindow* w = startFullWindow();
    QCOMPARE(w->recordState(), int(CDovivavStudyRoomWindow::Recording));
    QVERIFY(!boxTitled(QStringLiteral("开启录制失败")));
    QCOMPARE(m_recorder->commands, QStringList{QStringLiteral("startOBS")});
    // The server records the window, 1080 lines high, into this attempt's file of the lesson's folder.
    const QString file = w->m_recordFile;
    QCOMPARE(QFileInfo(file).absolutePath(), w->recordFolder());
    QVERIFY(w->recordFolder().endsWith(QStringLiteral("/studyroom_record/%1").arg(7400 + m_run)));
    const int width = CObsServerWorker::pictureWidth(w->size(), 1080);
    QTRY_VERIFY_WITH_TIMEOUT(logHas(QStringLiteral("yqStartPush %1 1080 1000 ").arg(width)), kWait);
    QTRY_VERIFY_WITH_TIMEOUT(logHas(QStringLiteral("yqStartRecording ") + file + QLatin1Char('\n')), kWait);
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(file), kWait);
    // Pause and resume take effect in the window at once and reach the server in order.
    w->onPauseRequested();
    QCOMPARE(w->recordState(), int(CDovivavStudyRoomWindow::Paused));
    CYqMessageBox* paused = boxTitled(QStringLiteral("录制暂停中"));
    QVERIFY(paused);
    QTest::mouseClick(paused->rightBt(), Qt::LeftButton);
    QCOMPARE(w->recordState(), int(CDovivavStudyRoomWindow::Recording));
    QVERIFY(w->clockTimer()->isActive());
    QTRY_VERIFY_WITH_TIMEOUT(logHas(QStringLiteral("yqPauseRecording\nyqResumeRecording\n")), kWait);
    // The file is there, so the two-minute check stays quiet.
    w->onFileCheck();
    QVERIFY(!w->operatorBar()->alertLabel()->isVisible());
    // The finish stops the server and uploads the lesson with the file left in its folder.
    QSignalSpy quit(w, &CDovivavBaseWindow::sigQuitClassroom);
    QSignalSpy upload(w, &CDovivavStudyRoomWindow::sigUploadREC);
    // The upload is handed over only once the server has closed the file.
    QString callsAtUpload;
    connect(w, &CDovivavStudyRoomWindow::sigUploadREC, this, [&] { callsAtUpload = stubLog(); });
    finish(w);
    QTRY_COMPARE_WITH_TIMEOUT(quit.count(), 1, kWait);
    QCOMPARE(quit.first(), (QList<QVariant>{false, true, false}));
    QCOMPARE(upload.count(), 1);
    QVERIFY2(callsAtUpload.contains(QLatin1String("yqStopRecording\nyqObsExit")), qPrintable(callsAtUpload));
    const QString calls = stubLog();
    QVERIFY2(calls.indexOf(QLatin1String("yqStopRecording")) > calls.indexOf(QLatin1String("yqResumeRecording")),
             qPrintable(calls));
    QCOMPARE(calls.count(QStringLiteral("yqStartPush ")), 1);
    QVERIFY(QFileInfo::exists(file));
    QVERIFY(!m_recorder->commands.contains(QStringLiteral("stopRecord")));
}

void CDovivavStudyRoomWindowTest::serverFailures_data()
{
    QTest::addColumn<QByteArray>("script");
    QTest::addColumn<bool>("fileMade");
    QTest::newRow("start refused") << QByteArray("yqStartPush=8,yqStartRecording=-1") << false;
    QTest::newRow("server dies at the pause") << QByteArray("yqStartRecording=file,yqPauseRecording=crash") << true;
}

void CDovivavStudyRoomWindowTest::serverFailures()
{
    QFETCH(QByteArray, script);
    QFETCH(bool, fileMade);
    qputenv("YQ_OBS_STUB", script);
    CDovivavStudyRoomWindow* w = startFullWindow();
    // The server answers the window nothing: the lesson runs on.
    QCOMPARE(w->recordState(), int(CDovivavStudyRoomWindow::Recording));
    const QString file = w->m_recordFile;
    QTRY_VERIFY_WITH_TIMEOUT(logHas(QStringLiteral("yqStartRecording ") + file), kWait);
    w->onPauseRequested();
    CYqMessageBox* paused = boxTitled(QStringLiteral("录制暂停中"));
    QVERIFY(paused);
    if (fileMade)
        QTRY_VERIFY_WITH_TIMEOUT(logHas(QStringLiteral("yqPauseRecording")), kWait);
    QTest::mouseClick(paused->rightBt(), Qt::LeftButton);
    QCOMPARE(w->recordState(), int(CDovivavStudyRoomWindow::Recording));
    // A missing file shows at the two-minute check; a made one stays quiet.
    QCOMPARE(QFileInfo::exists(file), fileMade);
    w->onFileCheck();
    CRECOperatorWidget* bar = w->operatorBar();
    QCOMPARE(bar->alertLabel()->isVisible(), !fileMade);
    if (!fileMade)
        QCOMPARE(bar->alertLabel()->text(), QStringLiteral("检测到您录制视频并未生成，请重新开始录制或者联系技术支持老师"));
    // The finish still ends the lesson, with its upload.
    QSignalSpy quit(w, &CDovivavBaseWindow::sigQuitClassroom);
    QSignalSpy upload(w, &CDovivavStudyRoomWindow::sigUploadREC);
    finish(w);
    QTRY_COMPARE_WITH_TIMEOUT(quit.count(), 1, kWait);
    QCOMPARE(quit.first(), (QList<QVariant>{false, true, false}));
    QCOMPARE(upload.count(), 1);
    // The control is ready for the next lesson's start.
    const QString next = m_home.filePath(QStringLiteral("next-%1.mp4").arg(m_run));
    qputenv("YQ_OBS_STUB", "yqStartRecording=file");
    CYqYavCore::instance()->appConfig.ownWindowNumber += 50;
    QWidget other;
    other.resize(640, 480);
    other.show();
    CYqYavCore::instance()->classroomWindow = &other;
    // The stop of the finish has ended its server (or found it gone) before a new one starts:
    // every server that was started and did not crash was told to exit. The one started again
    // after a crash may or may not have come up by the finish.
    const int crashed = script.contains("=crash") ? 1 : 0;
    QTRY_COMPARE_WITH_TIMEOUT(stubLog().count(QStringLiteral("yqObsExit")),
                              stubLog().count(QStringLiteral("yqStartPush ")) - crashed, kWait);
    const int exits = stubLog().count(QStringLiteral("yqObsExit"));
    QVERIFY(exits <= 1);
    CYavObsManager4Mac::instance()->startObsRecord(next);
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(next), kWait);
    CYavObsManager4Mac::instance()->stopObsRecord();
    QTRY_COMPARE_WITH_TIMEOUT(stubLog().count(QStringLiteral("yqObsExit")), exits + 1, kWait);
    CYqYavCore::instance()->classroomWindow = nullptr;
}

YQ_WEBENGINE_TEST_MAIN(CDovivavStudyRoomWindowTest)
#include "tst_recroomobs.moc"
