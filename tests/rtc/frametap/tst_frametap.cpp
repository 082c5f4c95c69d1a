// Recording through the frame tap: the stand-in's captured video and mixed audio go through the
// frame recorder plug-in into a file that ffprobe reads back.
#include "../RtcTestSupport.h"
#include "CFrameTap.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <cstring>

namespace {

const QString kAppId = QStringLiteral("0123456789abcdef0123456789abcdef");
const QString kOtherAppId = QStringLiteral("fedcba9876543210fedcba9876543210");

CAgoraMediaManager* manager()
{
    return CAgoraMediaManager::instance();
}

// ffprobe's "flat" answer for a file, keys without their "streams.stream." or "format." part.
QMap<QString, QString> probe(const QString& file)
{
    QMap<QString, QString> values;
    QProcess ffprobe;
    ffprobe.start(QStringLiteral("ffprobe"),
                  {"-v", "error", "-count_frames", "-show_entries",
                   "format=duration:stream=codec_type,codec_name,width,height,nb_read_frames,sample_rate", "-of",
                   "flat", file});
    if (!ffprobe.waitForFinished(20000) || ffprobe.exitCode() != 0)
        return values;
    for (const QString& line : QString::fromUtf8(ffprobe.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts)) {
        const int equals = line.indexOf('=');
        QString key = line.left(equals);
        QString value = line.mid(equals + 1);
        value.remove('"');
        key.remove(QStringLiteral("streams.stream.")).remove(QStringLiteral("format."));
        values.insert(key, value);
    }
    return values;
}

QString streamOf(const QMap<QString, QString>& values, const QString& type)
{
    for (int i = 0; i < 4; ++i)
        if (values.value(QStringLiteral("%1.codec_type").arg(i)) == type)
            return QString::number(i);
    return QString();
}

} // namespace

class TestFrameTap : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("ffprobe")).isEmpty(),
                 "ffprobe (package ffmpeg) is needed to read the recordings back");
        QVERIFY(m_dir.isValid());
    }
    void init()
    {
        RtcTest::reset();
        RtcStandIn::setCaptureFormat(320, 240, 15);
        QVERIFY(manager()->initAgoraSDK(kAppId, true));
    }
    void cleanup() { manager()->stopFrameTap(); }
    void cleanupTestCase() { manager()->quit(true); }

    void recordsCaptureAndMixedAudio();
    void secondStartKeepsTheFirstFile();
    void stopWithoutTapDoesNothing();
    void startAgainWritesTheNewFileWithANewPlugin();
    void bridgeWithoutStartPassesNothing();
    void deadMuxerNeverHoldsTheEngineThreads();
    void recordingOutlivesANewEngine();
    void recordingStillRunningAtExitEndsWhole();

private:
    QString file(const QString& name) const { return m_dir.filePath(name); }
    QTemporaryDir m_dir;
};

void TestFrameTap::recordsCaptureAndMixedAudio()
{
    const QString path = file(QStringLiteral("lesson.flv"));
    QElapsedTimer clock;
    const long framesBefore = RtcStandIn::capturedFrames();
    clock.start();
    manager()->startFrameTap(path);
    QVERIFY(manager()->hasFrameTap());
    QTest::qWait(2500);
    const long framesAtStop = RtcStandIn::capturedFrames();
    manager()->stopFrameTap();
    const double seconds = clock.elapsed() / 1000.0;
    QVERIFY(!manager()->hasFrameTap());
    const long captured = framesAtStop - framesBefore;

    const QMap<QString, QString> values = probe(path);
    QVERIFY2(!values.isEmpty(), qPrintable(QStringLiteral("ffprobe can't read ") + path));
    const QString video = streamOf(values, QStringLiteral("video"));
    const QString audio = streamOf(values, QStringLiteral("audio"));
    QVERIFY2(!video.isEmpty() && !audio.isEmpty(), qPrintable(QStringList(values.keys()).join(' ')));
    QCOMPARE(values.value(video + ".codec_name"), QStringLiteral("h264"));
    QCOMPARE(values.value(audio + ".codec_name"), QStringLiteral("aac"));
    const double duration = values.value(QStringLiteral("duration")).toDouble();
    QVERIFY2(qAbs(duration - seconds) <= 0.1 * seconds,
             qPrintable(QStringLiteral("duration %1 s for %2 s recorded").arg(duration).arg(seconds)));
    const long frames = values.value(video + ".nb_read_frames").toLong();
    qInfo("%ld frames captured in %.2f s; the file holds %ld frames, %.2f s", captured, seconds, frames, duration);
    QVERIFY2(qAbs(frames - captured) <= qMax(2L, captured / 10),
             qPrintable(QStringLiteral("%1 frames in the file, %2 captured").arg(frames).arg(captured)));
    QCOMPARE(manager()->frameTapDrops(), 0L);
}

void TestFrameTap::secondStartKeepsTheFirstFile()
{
    const QString first = file(QStringLiteral("first.flv"));
    const QString second = file(QStringLiteral("second.flv"));
    manager()->startFrameTap(first);
    manager()->startFrameTap(second);
    QTest::qWait(600);
    manager()->stopFrameTap();
    QVERIFY(QFileInfo(first).size() > 0);
    QVERIFY(!QFileInfo::exists(second));
}

void TestFrameTap::stopWithoutTapDoesNothing()
{
    QVERIFY(!manager()->hasFrameTap());
    manager()->stopFrameTap();
    QVERIFY(!manager()->hasFrameTap());
}

void TestFrameTap::startAgainWritesTheNewFileWithANewPlugin()
{
    const QString first = file(QStringLiteral("again1.flv"));
    const QString second = file(QStringLiteral("again2.flv"));
    manager()->startFrameTap(first);
    QTest::qWait(600);
    manager()->stopFrameTap();
    const qint64 firstSize = QFileInfo(first).size();
    QVERIFY(firstSize > 0);
    manager()->startFrameTap(second);
    QTest::qWait(600);
    manager()->stopFrameTap();
    // Frames after the first stop didn't reach the first file.
    QCOMPARE(QFileInfo(first).size(), firstSize);
    const QMap<QString, QString> values = probe(second);
    const QString video = streamOf(values, QStringLiteral("video"));
    QVERIFY(!video.isEmpty());
    QVERIFY(values.value(video + ".nb_read_frames").toInt() >= 5);
}

void TestFrameTap::bridgeWithoutStartPassesNothing()
{
    const QString path = file(QStringLiteral("never.flv"));
    CFrameTap tap;
    QVERIFY(tap.hasPlugin());
    tap.setFile(path);
    // Not started: a filled record is not passed on.
    std::vector<unsigned char> planes(320 * 240 * 3 / 2, 100);
    VideoPluginFrame* record = tap.videoFrame();
    record->width = 320;
    record->height = 240;
    record->yStride = 320;
    record->uStride = record->vStride = 160;
    record->yBuffer = planes.data();
    record->uBuffer = planes.data() + 320 * 240;
    record->vBuffer = planes.data() + 320 * 240 * 5 / 4;
    tap.updateVideoData();
    QVERIFY(!tap.isRunning());
    tap.quit();
    QVERIFY(!tap.hasPlugin());
    QVERIFY(!tap.videoFrame() && !tap.audioFrame());
    tap.updateVideoData(); // nothing left to pass to
    QVERIFY(!QFileInfo::exists(path));
}

void TestFrameTap::deadMuxerNeverHoldsTheEngineThreads()
{
    // The file can't be opened: the muxer writes nothing and its queues fill up.
    const QString path = file(QStringLiteral("missing/folder/x.flv"));
    manager()->startFrameTap(path);
    QTest::qWait(200);
    const long framesBefore = RtcStandIn::capturedFrames();
    const long blocksBefore = RtcStandIn::audioBlocks();
    QTest::qWait(1500);
    // 15 frames and about 43 audio blocks a second keep coming.
    QVERIFY2(RtcStandIn::capturedFrames() - framesBefore >= 15, "the capture thread was held up");
    QVERIFY2(RtcStandIn::audioBlocks() - blocksBefore >= 40, "the audio thread was held up");
    QElapsedTimer clock;
    clock.start();
    manager()->stopFrameTap();
    QVERIFY2(clock.elapsed() < 2000, qPrintable(QStringLiteral("stop took %1 ms").arg(clock.elapsed())));
    QVERIFY(!QFileInfo::exists(path));
}

// Previously the engine's end stopped the recording: an init-connect naming another application
// id, which starts a new engine, cut an AI lesson's recording short, and its owner's stop found
// nothing to stop (so the room was never asked for the recording's offset).
void TestFrameTap::recordingOutlivesANewEngine()
{
    const QString path = file(QStringLiteral("restart.flv"));
    manager()->startFrameTap(path);
    long mark = RtcStandIn::capturedFrames();
    QTRY_VERIFY_WITH_TIMEOUT(RtcStandIn::capturedFrames() - mark >= 10, 10000);
    const long framesBefore = RtcStandIn::capturedFrames();
    QVERIFY(manager()->initAgoraSDK(kOtherAppId, true));
    QVERIFY(RtcStandIn::calls().contains(QStringLiteral("initialize(%1)").arg(kOtherAppId)));
    QVERIFY(manager()->hasFrameTap());
    // The new engine's frames reach the same file.
    mark = RtcStandIn::capturedFrames();
    QTRY_VERIFY_WITH_TIMEOUT(RtcStandIn::capturedFrames() - mark >= 15, 10000);
    // The facade's quit (the application's end) leaves it to its owner as well.
    manager()->quit(false);
    QVERIFY(manager()->hasFrameTap());
    QVERIFY(manager()->initAgoraSDK(kAppId, true));
    const long framesAtStop = RtcStandIn::capturedFrames();
    manager()->stopFrameTap();
    QVERIFY(!manager()->hasFrameTap());
    const QMap<QString, QString> values = probe(path);
    const QString video = streamOf(values, QStringLiteral("video"));
    QVERIFY2(!video.isEmpty(), qPrintable(QStringLiteral("ffprobe can't read ") + path));
    const long frames = values.value(video + ".nb_read_frames").toLong();
    const long afterRestart = framesAtStop - framesBefore;
    QVERIFY2(frames >= afterRestart, qPrintable(QStringLiteral("%1 frames in the file, %2 captured by the new engine")
                                                     .arg(frames)
                                                     .arg(afterRestart)));
}

// Previously the plug-in's log kept its text converter in the main thread's own storage, which
// the C library frees before the static destructors run: the manager's, which stops a recording
// still running, then logged through the freed converter and the program died at exit.
void TestFrameTap::recordingStillRunningAtExitEndsWhole()
{
    // A name the log converts, as the muxer's own lines are.
    const QString path = file(QStringLiteral("课堂-exit.flv"));
    QTemporaryDir data;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_DATA_HOME"), data.path());
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--record-then-return"), path});
    QVERIFY(child.waitForStarted(5000));
    QVERIFY2(child.waitForFinished(40000), "the child still runs");
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QCOMPARE(child.exitCode(), 0);
    const QMap<QString, QString> values = probe(path);
    const QString video = streamOf(values, QStringLiteral("video"));
    QVERIFY2(!video.isEmpty(), qPrintable(QStringLiteral("ffprobe can't read ") + path));
    const double duration = values.value(QStringLiteral("duration")).toDouble();
    QVERIFY2(duration >= 1.0, qPrintable(QStringLiteral("%1 s in the file").arg(duration)));
    QVERIFY(values.value(video + ".nb_read_frames").toInt() >= 15);
    // The stop at exit wrote its lines through the converter ("写第" in GBK).
    QFile log(data.filePath(QStringLiteral("YqYavClient/log/zuDaru.log")));
    QVERIFY(log.open(QIODevice::ReadOnly));
    QVERIFY(log.readAll().contains("\xd0\xb4\xb5\xda"));
}

namespace {

// The program's part: a recording starts and main returns while it runs.
int recordThenReturn(int argc, char** argv, const QString& path)
{
    QCoreApplication app(argc, argv);
    RtcTest::reset();
    RtcStandIn::setCaptureFormat(320, 240, 15);
    if (!CAgoraMediaManager::instance()->initAgoraSDK(kAppId, true))
        return 3;
    CAgoraMediaManager::instance()->startFrameTap(path);
    if (!CAgoraMediaManager::instance()->hasFrameTap())
        return 4;
    QTest::qWait(2000);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--record-then-return") == 0)
            return recordThenReturn(argc, argv, QString::fromLocal8Bit(argv[i + 1]));
    }
    QCoreApplication app(argc, argv);
    TestFrameTap test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_frametap.moc"
