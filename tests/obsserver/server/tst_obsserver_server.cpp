// The server program driven through its remote API from this process, as the client does:
// a window of this process is captured, pushed to a local nginx-rtmp and recorded.
#include "obsserverprocess/YqTestObsServerProcess.h"
#include "rtmppeer/YqTestMediaProbe.h"
#include "rtmppeer/YqTestRtmpPeer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace {

constexpr int canvasWidth = 320;
constexpr int canvasHeight = 240;
constexpr int fps = 15;
// The recording's state rides along ("record:0": none).
const QString initialLine = QStringLiteral(
    "totalBytes:0M; totalFrames:0; droppedFrames:0; ByteRate:0K; CPU:0%; FPS:0fps; disconnected:1; congestion:0; record:0");

void spin(int ms)
{
    yqSpinEvents(ms);
}

} // namespace

class TestObsServer : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void callsBeforeStart();
    void startResults_data();
    void startResults();
    void recordingRefusals();
    void streamAndRecord();
    void pauseResumeAtOnce();
    void startWithoutPlugins_data();
    void startWithoutPlugins();
    void statusAfterPeerKilled();
    void secondStartReplacesRun();
    void exitEndsProcess();

private:
    int startPush(const QString &url, int bitrate = 300);
    int callInt(const char *method, QGenericArgument argument = QGenericArgument());
    QString status();
    QString waitForStatus(const QString &part, int timeoutMs);

    std::unique_ptr<QLabel> m_window;
    QTimer m_animation;
    int m_tick = 0;
    YqTestRtmpPeer m_peer;
    YqTestObsServerProcess m_server;
};

void TestObsServer::initTestCase()
{
    QVERIFY2(m_peer.start(), qPrintable(m_peer.errorText()));
    m_window = std::make_unique<QLabel>(QStringLiteral("GUI label"));
    m_window->setWindowTitle(QStringLiteral("Halbrook Yavel"));
    m_window->setAlignment(Qt::AlignCenter);
    m_window->setAutoFillBackground(true);
    m_window->resize(canvasWidth, canvasHeight);
    m_window->move(0, 0);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    // Moving content, so that the encoder has something to do.
    connect(&m_animation, &QTimer::timeout, this, [this] {
        ++m_tick;
        QPalette palette = m_window->palette();
        palette.setColor(QPalette::Window, QColor::fromHsv((m_tick * 7) % 360, 200, 220));
        m_window->setPalette(palette);
        m_window->setText(QStringLiteral("GUI label %1").arg(m_tick));
    });
    m_animation.start(1000 / fps);
    QVERIFY2(m_server.start(int(m_window->winId())), qPrintable(m_server.errorText()));
}

void TestObsServer::cleanupTestCase()
{
    m_peer.stop();
}

int TestObsServer::callInt(const char *method, QGenericArgument argument)
{
    return m_server.callInt(method, argument);
}

QString TestObsServer::status()
{
    return m_server.status();
}

QString TestObsServer::waitForStatus(const QString &part, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    QString line;
    while (timer.elapsed() < timeoutMs) {
        line = status();
        if (line.contains(part))
            return line;
        spin(250);
    }
    return line;
}

int TestObsServer::startPush(const QString &url, int bitrate)
{
    return m_server.startPush(canvasWidth, canvasHeight, bitrate, QString(), int(m_window->winId()), url);
}

void TestObsServer::callsBeforeStart()
{
    QCOMPARE(callInt("yqStartRecording", Q_ARG(QString, m_server.filePath(QStringLiteral("early.mp4")))), -1);
    QCOMPARE(callInt("yqGetObsPushStatus"), 8);
    QCOMPARE(status(), QString());
    QCOMPARE(callInt("yqPauseRecording"), 8);
    QCOMPARE(callInt("yqResumeRecording"), 8);
    QCOMPARE(callInt("yqStopRecording"), 0);
    QCOMPARE(callInt("yqStopPush"), 0);
    QVERIFY(!QFile::exists(m_server.filePath(QStringLiteral("early.mp4"))));
}

void TestObsServer::startResults_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("pushStatus");
    QTest::addColumn<QString>("statusLine");
    QTest::newRow("record only") << QString() << 0 << 0 << initialLine;
    QTest::newRow("other scheme") << QStringLiteral("http://x") << 2 << 8 << QString();
    QTest::newRow("three bytes") << QStringLiteral("abc") << 8 << 8 << QString();
    QTest::newRow("rtmp without host") << QStringLiteral("rtmp:") << 8 << 8 << QString();
    QTest::newRow("rtmp with a space") << QStringLiteral("rtmp://127.0.0.1/li ve/k") << 8 << 8 << QString();
    QTest::newRow("rtmp key too long") << QStringLiteral("rtmp://127.0.0.1/live/") + QString(2048, QLatin1Char('k'))
                                       << 8 << 8 << QString();
    QTest::newRow("rtmp unreachable") << QStringLiteral("rtmp://127.0.0.1:1/live/key") << 0 << 0 << initialLine;
}

void TestObsServer::startResults()
{
    QFETCH(QString, url);
    QFETCH(int, code);
    QFETCH(int, pushStatus);
    QFETCH(QString, statusLine);
    QCOMPARE(startPush(url), code);
    QCOMPARE(callInt("yqGetObsPushStatus"), pushStatus);
    QCOMPARE(status(), statusLine);
    QCOMPARE(callInt("yqStopPush"), 0);
    QCOMPARE(callInt("yqGetObsPushStatus"), 8);
}

void TestObsServer::recordingRefusals()
{
    // Bit rates out of range keep the 1200 kbit/s default.
    QCOMPARE(startPush(QString(), 40), 0);
    const QString folder = m_server.filePath(QStringLiteral("rec"));
    QVERIFY(QDir().mkpath(folder));
    QFile existing(folder + QStringLiteral("/exists.mp4"));
    QVERIFY(existing.open(QIODevice::WriteOnly));
    existing.close();
    QCOMPARE(callInt("yqStartRecording", Q_ARG(QString, existing.fileName())), -1);
    QCOMPARE(callInt("yqStartRecording", Q_ARG(QString, folder + QStringLiteral("/../up.mp4"))), -1);
    QCOMPARE(callInt("yqStartRecording", Q_ARG(QString, folder + QStringLiteral("/a\nb.mp4"))), -1);
    QCOMPARE(callInt("yqStartRecording", Q_ARG(QString, QString())), -1);
    QCOMPARE(callInt("yqStartRecording", Q_ARG(QString, m_server.filePath(QStringLiteral("nofolder/x.mp4")))), -1);
    // 512 bytes are refused, 511 pass (folders keep each name within the file system's limit).
    QString tooLong = folder + QLatin1Char('/');
    while (512 - tooLong.size() > 250) {
        tooLong += QString(200, QLatin1Char('a')) + QLatin1Char('/');
        QVERIFY(QDir().mkpath(tooLong));
    }
    tooLong += QString(512 - tooLong.size() - 4, QLatin1Char('b')) + QStringLiteral(".mp4");
    QCOMPARE(tooLong.toUtf8().size(), 512);
    QCOMPARE(callInt("yqStartRecording", Q_ARG(QString, tooLong)), -1);
    QString fits = tooLong;
    fits.remove(fits.size() - 5, 1);
    QCOMPARE(fits.toUtf8().size(), 511);
    QCOMPARE(callInt("yqStartRecording", Q_ARG(QString, fits)), 0);
    QVERIFY(!QFile::exists(tooLong));
    // A second start is refused, also after the push stopped.
    const QString second = folder + QStringLiteral("/second.mp4");
    QCOMPARE(callInt("yqStartRecording", Q_ARG(QString, second)), -1);
    spin(2500);
    // A second apart, as a user pauses and resumes.
    QCOMPARE(callInt("yqPauseRecording"), 0);
    spin(1000);
    QCOMPARE(callInt("yqResumeRecording"), 0);
    spin(1000);
    QCOMPARE(callInt("yqStopPush"), 0);
    QCOMPARE(startPush(QString()), 0);
    QCOMPARE(callInt("yqStartRecording", Q_ARG(QString, second)), -1);
    QCOMPARE(callInt("yqStopRecording"), 0);
    QCOMPARE(callInt("yqStopPush"), 0);
    QVERIFY(!QFile::exists(second));
    const YqTestMediaInfo file = yqProbeMedia(fits);
    QVERIFY2(file.ok, qPrintable(file.error));
    QCOMPARE(file.videoCodec, QStringLiteral("h264"));
    QCOMPARE(file.audioCodec, QStringLiteral("aac"));
    QVERIFY2(qAbs(file.videoKbps - 1200) < 120, qPrintable(QString::number(file.videoKbps)));
}

void TestObsServer::streamAndRecord()
{
    const int bitrate = 300;
    QCOMPARE(startPush(m_peer.url(QStringLiteral("k1")), bitrate), 0);
    QCOMPARE(callInt("yqGetObsPushStatus"), 0);
    // Recording starts once the stream is up, as the client does after its status check.
    const QString up = waitForStatus(QStringLiteral("disconnected:0"), 8000);
    QVERIFY2(up.contains(QStringLiteral("disconnected:0")), qPrintable(up));
    const QString path = m_server.filePath(QStringLiteral("stream.mp4"));
    QCOMPARE(callInt("yqStartRecording", Q_ARG(QString, path)), 0);
    spin(4000);
    QCOMPARE(callInt("yqStopPush"), 0);
    QCOMPARE(callInt("yqStopRecording"), 0);
    const QByteArray logText = m_server.logText();
    QVERIFY(logText.contains("rtmp://127.0.0.1"));
    QVERIFY2(!logText.contains("/live/k1"), "the stream key was logged");

    for (const QString &file : {path, m_peer.recordedFile(QStringLiteral("k1"))}) {
        const YqTestMediaInfo info = yqProbeMedia(file);
        QVERIFY2(info.ok, qPrintable(info.error));
        QCOMPARE(info.videoCodec, QStringLiteral("h264"));
        QCOMPARE(info.videoProfile, QStringLiteral("Constrained Baseline"));
        QCOMPARE(info.width, canvasWidth);
        QCOMPARE(info.height, canvasHeight);
        QCOMPARE(info.audioCodec, QStringLiteral("aac"));
        QVERIFY2(info.durationSeconds > 2.5, qPrintable(QString::number(info.durationSeconds)));
        QVERIFY2(info.videoFrames >= qint64(0.9 * info.durationSeconds * fps),
                 qPrintable(QStringLiteral("%1 frames in %2 s").arg(info.videoFrames).arg(info.durationSeconds)));
        QVERIFY2(qAbs(info.meanGopFrames - fps) <= 1.5, qPrintable(QString::number(info.meanGopFrames)));
        // The window's own picture: a saturated background, not a black or empty frame.
        const QColor pixel = yqFramePixel(file, 1.5, 4, 4);
        QVERIFY2(pixel.isValid() && pixel.hsvSaturation() > 120 && pixel.value() > 150,
                 qPrintable(pixel.name()));
        // The encoder's budget is per frame at the nominal rate; frames the engine skipped under
        // load carry none.
        const double kbps = info.videoBytes * 8.0 / 1000.0 / (double(info.videoFrames) / fps);
        QVERIFY2(qAbs(kbps - bitrate) <= bitrate * 0.1, qPrintable(QString::number(kbps)));
    }
}

// Previously a resume within a frame of its pause left a pause of no length in the engine: the
// file got nothing more, the stop waited for a frame that never came and the server answered no
// more calls.
void TestObsServer::pauseResumeAtOnce()
{
    QCOMPARE(startPush(QString()), 0);
    const QString path = m_server.filePath(QStringLiteral("at-once.mp4"));
    QCOMPARE(callInt("yqStartRecording", Q_ARG(QString, path)), 0);
    QElapsedTimer recorded;
    recorded.start();
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(path).size() > 0, 30000);
    double lastResume = 0;
    for (int round = 0; round < 3; ++round) {
        QCOMPARE(callInt("yqPauseRecording"), 0);
        QCOMPARE(callInt("yqResumeRecording"), 0);
        lastResume = recorded.elapsed() / 1000.0;
        // The muxer writes in blocks of 64 KiB: the file grows by a block at least.
        const qint64 size = QFileInfo(path).size();
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(path).size() > size, 30000);
        QCOMPARE(callInt("yqGetObsPushStatus"), 0);
    }
    // Some seconds recorded after the last resume.
    spin(3000);
    const double seconds = recorded.elapsed() / 1000.0;
    QCOMPARE(callInt("yqStopPush"), 0);
    QCOMPARE(callInt("yqStopRecording"), 0);
    QCOMPARE(callInt("yqGetObsPushStatus"), 8);
    const YqTestMediaInfo info = yqProbeMedia(path);
    QVERIFY2(info.ok, qPrintable(info.error));
    QCOMPARE(info.videoCodec, QStringLiteral("h264"));
    // Each pause takes a frame or two out.
    QVERIFY2(info.durationSeconds > lastResume + 2.0 && info.durationSeconds > seconds - 2.0 &&
                 info.durationSeconds < seconds + 1.0,
             qPrintable(QStringLiteral("%1 s of %2 s recorded").arg(info.durationSeconds).arg(seconds)));
}

void TestObsServer::startWithoutPlugins_data()
{
    QTest::addColumn<QStringList>("plugins"); // the installed ones the folder holds
    QTest::addColumn<bool>("push");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("missing");
    // The window source is the server's own.
    const QStringList recording{QStringLiteral("obs-x264"), QStringLiteral("obs-ffmpeg")};
    QTest::newRow("none, record only") << QStringList() << false << 8 << QStringLiteral("obs_x264 (obs-x264)");
    QTest::newRow("none, push") << QStringList() << true << 8 << QStringLiteral("obs_x264 (obs-x264)");
    QTest::newRow("no stream output, push") << recording << true << 8 << QStringLiteral("rtmp_output (obs-outputs)");
    QTest::newRow("no stream output, record only") << recording << false << 0 << QString();
}

// Previously the plug-ins were looked for in a fixed folder of one architecture; without them
// the engine captured, encoded and wrote nothing, and the start reported success.
void TestObsServer::startWithoutPlugins()
{
    QFETCH(QStringList, plugins);
    QFETCH(bool, push);
    QFETCH(int, code);
    QFETCH(QString, missing);
    // The installed plug-ins, as the server running on the installed ones found them.
    if (!m_server.logText().contains("plug-in ")) {
        QCOMPARE(startPush(QString()), 0);
        QCOMPARE(callInt("yqStopPush"), 0);
    }
    const QString log = QString::fromUtf8(m_server.logText());
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QString dataFolder;
    for (const QString &plugin : plugins) {
        const QRegularExpressionMatch found =
            QRegularExpression(QStringLiteral("plug-in %1 from (\\S+), data (\\S+)\"").arg(plugin)).match(log);
        QVERIFY2(found.hasMatch(), qPrintable(plugin));
        QVERIFY(QFile::link(found.captured(1), folder.filePath(plugin + QStringLiteral(".so"))));
        dataFolder = QFileInfo(found.captured(2)).path();
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("YQ_OBS_PLUGIN_PATH"), folder.path());
    if (!dataFolder.isEmpty())
        environment.insert(QStringLiteral("YQ_OBS_PLUGIN_DATA_PATH"), dataFolder);
    // A socket name of its own beside the first server's; it captures the same window.
    const int window = int(m_window->winId());
    YqTestObsServerProcess server;
    QVERIFY2(server.start(window + 1, environment), qPrintable(server.errorText()));
    const QString url = push ? m_peer.url(QStringLiteral("noplugins")) : QString();
    QCOMPARE(server.startPush(canvasWidth, canvasHeight, 300, QString(), window, url), code);
    QCOMPARE(server.callInt("yqGetObsPushStatus"), code);
    const QString path = server.filePath(QStringLiteral("noplugins.mp4"));
    QCOMPARE(server.callInt("yqStartRecording", Q_ARG(QString, path)), code == 0 ? 0 : -1);
    if (code == 0)
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(path).size() > 0, 30000);
    QCOMPARE(server.callInt("yqStopPush"), 0);
    QCOMPARE(server.callInt("yqStopRecording"), 0);
    const QByteArray serverLog = server.logText();
    QVERIFY2(serverLog.contains(("plug-ins only from " + folder.path()).toUtf8()), serverLog.constData());
    if (code != 0) {
        QVERIFY2(serverLog.contains("the engine lacks ") && serverLog.contains(missing.toUtf8()),
                 serverLog.constData());
        QVERIFY(!QFile::exists(path));
    } else {
        // These three are all a recording needs.
        const YqTestMediaInfo info = yqProbeMedia(path);
        QVERIFY2(info.ok, qPrintable(info.error));
        QCOMPARE(info.videoCodec, QStringLiteral("h264"));
        QCOMPARE(info.audioCodec, QStringLiteral("aac"));
    }
    QVERIFY(!server.ipc().call(QStringLiteral("yqObsExit")));
    QVERIFY(server.process().state() == QProcess::NotRunning || server.process().waitForFinished(5000));
}

void TestObsServer::statusAfterPeerKilled()
{
    QCOMPARE(startPush(m_peer.url(QStringLiteral("k2"))), 0);
    QCOMPARE(status(), initialLine);
    // The first samples come 0.75 s apart until the stream is up, then every 5 s.
    QString line = waitForStatus(QStringLiteral("disconnected:0"), 8000);
    QVERIFY2(line.contains(QStringLiteral("disconnected:0")), qPrintable(line));
    QElapsedTimer timer;
    timer.start();
    while (line.contains(QStringLiteral("ByteRate:0.00K")) && timer.elapsed() < 8000) {
        spin(250);
        line = status();
    }
    QVERIFY2(!line.contains(QStringLiteral("ByteRate:0.00K")) && line.contains(QStringLiteral("disconnected:0")),
             qPrintable(line));
    QVERIFY(line.size() <= 511);
    m_peer.stop();
    line = waitForStatus(QStringLiteral("disconnected:1"), 8000);
    QVERIFY2(line.contains(QStringLiteral("disconnected:1")), qPrintable(line));
    QVERIFY2(m_peer.start(), qPrintable(m_peer.errorText()));
    // The engine retries every 10 s.
    line = waitForStatus(QStringLiteral("disconnected:0"), 16000);
    QVERIFY2(line.contains(QStringLiteral("disconnected:0")), qPrintable(line));
    QCOMPARE(callInt("yqStopPush"), 0);
}

void TestObsServer::secondStartReplacesRun()
{
    QCOMPARE(startPush(m_peer.url(QStringLiteral("k3"))), 0);
    // A start while a run is up tears it down and builds a record-only run.
    QCOMPARE(startPush(QString()), 0);
    QCOMPARE(callInt("yqGetObsPushStatus"), 0);
    spin(1000);
    QCOMPARE(status(), initialLine);
    QCOMPARE(callInt("yqStopPush"), 0);
    // The engine started once in this process, although recordings stopped in between.
    QCOMPARE(m_server.logText().count("invoke obs_startup completed."), 1);
}

void TestObsServer::exitEndsProcess()
{
    QVERIFY(!m_server.ipc().call(QStringLiteral("yqObsExit")));
    // The process may have ended while the call waited.
    QVERIFY(m_server.process().state() == QProcess::NotRunning || m_server.process().waitForFinished(5000));
    QCOMPARE(m_server.process().exitStatus(), QProcess::NormalExit);
    QCOMPARE(m_server.process().exitCode(), 0);
}

QTEST_MAIN(TestObsServer)
#include "tst_obsserver_server.moc"
