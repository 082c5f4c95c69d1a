// The push URL split, the checks of a recording path and when a resume may follow its pause,
// without the engine; the bit-rate bounds and a recording start the engine refuses, on the
// server's engine.
#include "ObsCapture.h"
#include "ObsLog.h"
#include "ObsOutput.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <obs.hpp>

class TestObsOutput : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void splitUrl_data();
    void splitUrl();
    void pathReasons_data();
    void pathReasons();
    void freeSpaceFolder_data();
    void freeSpaceFolder();
    void bitRates_data();
    void bitRates();
    void resumeAfterItsPause_data();
    void resumeAfterItsPause();
    void refusedRecordingStartIsLogged();
    void serviceOfThePushUrl();
    void cleanupTestCase();

private:
    bool startEngine();
    QByteArray logText() const;

    QTemporaryDir m_dir;
    bool m_engine = false;
};

constexpr const char *kEngineMissing = "the engine did not start (it needs an X display and package obs-studio)";

bool TestObsOutput::startEngine()
{
    if (m_engine)
        return true;
    base_set_log_handler(ObsLog::engineLog, nullptr);
    // The server's own engine start: its modules, audio and a small canvas.
    m_engine = ObsCapture::CreateOBS(320, 240) == 0;
    return m_engine;
}

QByteArray TestObsOutput::logText() const
{
    QFile file(QString::fromLatin1(ObsLog::logFile));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void TestObsOutput::cleanupTestCase()
{
    if (m_engine)
        obs_shutdown();
    base_set_log_handler(nullptr, nullptr);
}

void TestObsOutput::initTestCase()
{
    QVERIFY(QDir::setCurrent(m_dir.path()));
    ObsLog::initLog();
}

void TestObsOutput::cleanup()
{
    setFreeSpaceSource({});
}

void TestObsOutput::splitUrl_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("server");
    QTest::addColumn<QString>("key");
    QTest::newRow("stream name as key") << "rtmp://h:1935/live/room1?t=9" << true << "rtmp://h:1935/live/" << "room1?t=9";
    QTest::newRow("no slash: first byte is the server") << "abcd" << true << "a" << "bcd";
    QTest::newRow("trailing slash: empty key") << "rtmp://h/live/" << true << "rtmp://h/live/" << "";
    QTest::newRow("empty") << "" << false << "" << "";
    QTest::newRow("key of 2047 bytes fits") << "rtmp://h/live/" + QString(2047, 'k') << true << "rtmp://h/live/"
                                            << QString(2047, 'k');
    QTest::newRow("key of 2048 bytes does not") << "rtmp://h/live/" + QString(2048, 'k') << false << "" << "";
    QTest::newRow("server of 2048 bytes does not") << "rtmp://" + QString(2040, 'h') + "/k" << false << "" << "";
}

void TestObsOutput::splitUrl()
{
    QFETCH(QString, url);
    QFETCH(bool, ok);
    QFETCH(QString, server);
    QFETCH(QString, key);
    ObsUrlParts parts;
    QCOMPARE(splitPushUrl(url.toStdString(), &parts), ok);
    QCOMPARE(QString::fromStdString(parts.server), server);
    QCOMPARE(QString::fromStdString(parts.key), key);
}

void TestObsOutput::pathReasons_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<quint64>("freeBytes");
    QTest::addColumn<int>("reason");
    const QString dir = m_dir.path();
    QTest::newRow("no path") << QString() << quint64(1) << int(PathMissing);
    QTest::newRow("existing file") << dir + "/exists.mp4" << quint64(1ull << 40) << int(PathExists);
    QTest::newRow("missing folder") << dir + "/none/x.mp4" << quint64(1ull << 40) << int(PathNotWritable);
    // The client's threshold: it records with 2 GiB free, and warns and refuses below.
    QTest::newRow("a byte less than 2 GiB free") << dir + "/a.mp4" << quint64(2147483647ull) << int(PathNoSpace);
    QTest::newRow("exactly 2 GiB free") << dir + "/a.mp4" << quint64(2147483648ull) << int(PathUsable);
    // Folders keep each name within the file system's limit.
    QString longPath = dir + '/';
    while (512 - longPath.size() > 250)
        longPath += QString(200, 'd') + '/';
    QDir().mkpath(longPath);
    const QString tooLong = longPath + QString(512 - longPath.size() - 4, 'f') + ".mp4";
    QTest::newRow("512 bytes") << tooLong << quint64(1ull << 40) << int(PathTooLong);
    QString fits = tooLong;
    fits.remove(fits.size() - 5, 1);
    QTest::newRow("511 bytes") << fits << quint64(1ull << 40) << int(PathUsable);
}

void TestObsOutput::pathReasons()
{
    QFETCH(QString, path);
    QFETCH(quint64, freeBytes);
    QFETCH(int, reason);
    QFile existing(m_dir.filePath(QStringLiteral("exists.mp4")));
    QVERIFY(existing.open(QIODevice::WriteOnly));
    existing.close();
    setFreeSpaceSource([freeBytes](const char *) { return uint64_t(freeBytes); });
    const QByteArray bytes = path.toUtf8();
    QCOMPARE(isPathAvailable(path.isNull() ? nullptr : bytes.constData()), reason);
    // The write probe leaves nothing behind; an existing file stays as it was.
    if (reason != PathExists && !path.isEmpty())
        QVERIFY(!QFile::exists(path));
    QCOMPARE(QFileInfo(existing).size(), qint64(0));
}

void TestObsOutput::freeSpaceFolder_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("folder");
    QTest::newRow("in a folder") << m_dir.filePath(QStringLiteral("x.mp4")) << m_dir.path();
    QTest::newRow("without a slash: the whole path") << QStringLiteral("rel.mp4") << QStringLiteral("rel.mp4");
}

void TestObsOutput::freeSpaceFolder()
{
    QFETCH(QString, path);
    QFETCH(QString, folder);
    QString asked;
    setFreeSpaceSource([&asked](const char *dir) {
        asked = QString::fromUtf8(dir);
        return uint64_t(1) << 40;
    });
    QCOMPARE(isPathAvailable(path.toUtf8().constData()), int(PathUsable));
    QCOMPARE(asked, folder);
}

void TestObsOutput::bitRates_data()
{
    QTest::addColumn<int>("video");
    QTest::addColumn<int>("audio");
    QTest::addColumn<int>("videoKbps");
    QTest::addColumn<int>("audioKbps");
    QTest::addColumn<QByteArray>("error");
    const QByteArray small = "vBitrate: %1 or aBitrate: %2 is too small";
    QTest::newRow("1000 and 200") << 1000 << 200 << 1000 << 200 << QByteArray();
    QTest::newRow("both at the bound") << 50 << 50 << 50 << 50 << QByteArray();
    QTest::newRow("video below the bound") << 40 << 200 << 1200 << 200 << QByteArray("vBitrate: 40 or aBitrate: 200 is too small");
    QTest::newRow("video one below") << 49 << 200 << 1200 << 200 << QByteArray("vBitrate: 49 or aBitrate: 200 is too small");
    QTest::newRow("audio one below") << 1000 << 49 << 1200 << 200 << QByteArray("vBitrate: 1000 or aBitrate: 49 is too small");
    QTest::newRow("negative") << -1 << -1 << 1200 << 200 << QByteArray("vBitrate: -1 or aBitrate: -1 is too small");
    QTest::newRow("beyond what x264 is given") << 100001 << 200 << 1200 << 200
                                               << QByteArray("vBitrate: 100001 or aBitrate: 200 is too large");
}

// A bit rate past the bound leaves both at what they were, with the error lines, and the
// encoders get what was kept.
void TestObsOutput::resumeAfterItsPause_data()
{
    // The engine's frame time and the clock at the pause and at the resume, in ms; 15 fps.
    QTest::addColumn<int>("pausedFrame");
    QTest::addColumn<int>("paused");
    QTest::addColumn<int>("frame");
    QTest::addColumn<int>("now");
    QTest::addColumn<bool>("waits");
    QTest::newRow("at once: no frame since") << 1000 << 1010 << 1000 << 1012 << true;
    QTest::newRow("a frame and its time later") << 1000 << 1010 << 1067 << 1080 << false;
    QTest::newRow("long after") << 1000 << 1010 << 3000 << 3010 << false;
    // Previously taken as ready: an engine drawing 200 ms behind the clock has drawn its next
    // frame, but the clock is still in the pause's frame slot, a pause of no length.
    QTest::newRow("lagging engine, its next frame drawn at once") << 1000 << 1200 << 1067 << 1230 << true;
    QTest::newRow("lagging engine, a frame's time on") << 1000 << 1200 << 1067 << 1270 << false;
    QTest::newRow("the clock on, the engine stalled") << 1000 << 1010 << 1000 << 1200 << true;
}

void TestObsOutput::resumeAfterItsPause()
{
    QFETCH(int, pausedFrame);
    QFETCH(int, paused);
    QFETCH(int, frame);
    QFETCH(int, now);
    QFETCH(bool, waits);
    const uint64_t ms = 1000000;
    QCOMPARE(MySimpleOutput::resumeMustWait(pausedFrame * ms, paused * ms, frame * ms, now * ms, 66666666), waits);
}

void TestObsOutput::bitRates()
{
    QFETCH(int, video);
    QFETCH(int, audio);
    QFETCH(int, videoKbps);
    QFETCH(int, audioKbps);
    QFETCH(QByteArray, error);
    QVERIFY2(startEngine(), kEngineMissing);
    QFile::remove(QString::fromLatin1(ObsLog::logFile));
    MySimpleOutput output;
    output.setAVBitrate(video, audio);
    QCOMPARE(output.videoKbps(), videoKbps);
    QCOMPARE(output.audioKbps(), audioKbps);
    output.Update();
    OBSEncoderAutoRelease h264 = obs_get_encoder_by_name("simple_h264_stream");
    OBSEncoderAutoRelease aac = obs_get_encoder_by_name("simple_aac");
    QVERIFY(h264 && aac);
    OBSDataAutoRelease videoSettings = obs_encoder_get_settings(h264);
    OBSDataAutoRelease audioSettings = obs_encoder_get_settings(aac);
    QCOMPARE(int(obs_data_get_int(videoSettings, "bitrate")), videoKbps);
    QCOMPARE(QString(obs_data_get_string(videoSettings, "rate_control")), QString("CBR"));
    QCOMPARE(QString(obs_data_get_string(videoSettings, "profile")), QString("baseline"));
    QCOMPARE(int(obs_data_get_int(videoSettings, "keyint_sec")), 1);
    QCOMPARE(int(obs_data_get_int(audioSettings, "bitrate")), audioKbps);
    const QByteArray log = logText();
    if (error.isEmpty()) {
        QVERIFY2(!log.contains("Bitrate"), log.constData());
    } else {
        QVERIFY2(log.contains(error), log.constData());
        if (error.endsWith("small"))
            QVERIFY2(log.contains("mini vBitrate is 50, aBitrate is 50"), log.constData());
    }
}

// A start the engine refuses (the file output is busy with another recording): false, and
// the error line with the engine's text; the running recording goes on.
void TestObsOutput::refusedRecordingStartIsLogged()
{
    QVERIFY2(startEngine(), kEngineMissing);
    MySimpleOutput output;
    const QByteArray first = QFile::encodeName(m_dir.filePath(QStringLiteral("first.mp4")));
    const QByteArray second = QFile::encodeName(m_dir.filePath(QStringLiteral("second.mp4")));
    QVERIFY(output.StartRecording(first.constData()));
    QTRY_VERIFY(output.RecordingActive());
    QFile::remove(QString::fromLatin1(ObsLog::logFile));
    QVERIFY(!output.StartRecording(second.constData()));
    QVERIFY(output.RecordingActive());
    const QByteArray log = logText();
    QVERIFY2(log.contains("开始出错了obs_output_start(): "), log.constData());
    output.StopRecording(false);
    output.waitForRecordingEnd();
    QVERIFY(!output.RecordingActive());
}

// The push goes through the engine's common RTMP service, as the recorder's does; with no
// provider named it streams to the URL's server part with its stream name as key.
void TestObsOutput::serviceOfThePushUrl()
{
    QVERIFY2(startEngine(), kEngineMissing);
    OBSService service;
    QVERIFY(myLoadService("rtmp://127.0.0.1:1935/live/room-7?t=9", &service));
    QCOMPARE(QString(obs_service_get_id(service)), QString("rtmp_common"));
    OBSDataAutoRelease settings = obs_service_get_settings(service);
    QCOMPARE(QString(obs_data_get_string(settings, "server")), QString("rtmp://127.0.0.1:1935/live/"));
    QCOMPARE(QString(obs_data_get_string(settings, "key")), QString("room-7?t=9"));
    QCOMPARE(QString(obs_service_get_url(service)),
             QString("rtmp://127.0.0.1:1935/live/"));
    QCOMPARE(QString(obs_service_get_key(service)), QString("room-7?t=9"));
}

QTEST_GUILESS_MAIN(TestObsOutput)
#include "tst_obsserver_output.moc"
