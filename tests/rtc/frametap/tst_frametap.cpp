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

namespace {

const QString kAppId = QStringLiteral("0123456789abcdef0123456789abcdef");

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

QTEST_GUILESS_MAIN(TestFrameTap)
#include "tst_frametap.moc"
