// The video probe on clips that ffmpeg makes for the test.
#include "CYqYavCore.h"
#include "YqVideoInfo.h"
#include "httpserver/YqTestHttpServer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QScopeGuard>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <thread>

namespace {

// Holds what one ExtractVideoInfo call gave back. duration starts at -7, a value no clip can have,
// so a test can tell a duration that was never written from a written 0, which the clip without a
// video stream gives.
struct Probe
{
    int result = 0;
    int duration = -7;
    QString cover;
};

// A plain thread: a future waited for at once may run its task on the waiting thread.
Probe probeOffGuiThread(const QString& path)
{
    Probe probe;
    // probe is captured by reference, which holds only because join() runs before the function
    // returns it; path is copied in. The worker thread is needed because ExtractVideoInfo returns
    // -1 on the GUI thread, where the test slots run.
    std::thread worker([&probe, path] {
        // Zero-filled, so a call that writes no cover leaves an empty string, which the tests read
        // as "no cover".
        char cover[1024] = {0};
        probe.result = YqVideoInfo::instance()->ExtractVideoInfo(path.toUtf8().constData(), 165, 93, probe.duration, cover);
        probe.cover = QString::fromUtf8(cover);
    });
    worker.join();
    return probe;
}

} // namespace

// Qt Test runs initTestCase first, then each slot once per row of the _data slot with the same
// base name. The clips share m_dir, which is removed with the object.
class TestVideoInfo : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Path of the ffmpeg program; initTestCase sets it before any makeClip call.
    QString m_ffmpeg;

    // Returns the clip's path, or an empty string on failure, so callers must check it before
    // probing. ffmpeg picks the container from the extension of name. With -y a later row may
    // reuse a name, as matchedFormat does with match.mp4, without ffmpeg stopping to ask.
    QString makeClip(const QString& name, const QStringList& args)
    {
        const QString path = m_dir.filePath(name);
        QProcess ffmpeg;
        ffmpeg.start(m_ffmpeg, QStringList{"-hide_banner", "-loglevel", "error", "-y"} + args + QStringList{path});
        // waitForFinished is also false when the program could not be started, so that case ends
        // here as well as a run of over 60 s.
        if (!ffmpeg.waitForFinished(60000) || ffmpeg.exitCode() != 0) {
            qWarning() << "ffmpeg failed:" << ffmpeg.readAllStandardError();
            return QString();
        }
        return path;
    }

    // Arguments for a 160x90 test pattern at 25 frames a second. -g 25 allows at most 25 frames
    // from one key frame to the next, so a 10 s clip of 250 frames has a key frame at least every
    // second.
    static QStringList video(int seconds, const QString& codec, const QString& pixelFormat)
    {
        return {"-f", "lavfi", "-i", QStringLiteral("testsrc=size=160x90:rate=25:duration=%1").arg(seconds),
                "-c:v", codec, "-g", "25", "-pix_fmt", pixelFormat};
    }

private slots:
    // A failed check here makes Qt Test skip all the other slots, so without YQ_FFMPEG pointing to
    // an executable nothing else runs.
    void initTestCase()
    {
        m_ffmpeg = qEnvironmentVariable("YQ_FFMPEG");
        QVERIFY2(!m_ffmpeg.isEmpty() && QFileInfo(m_ffmpeg).isExecutable(),
                 "ffmpeg is needed to make the test clips (Debian package ffmpeg)");
        // clips() expects this number at the front of the cover's file name; change both together.
        CYqYavCore::instance()->courseInfo.lessonId = 5150;
    }

    void clips_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("duration");
        QTest::addColumn<bool>("cover");
        QTest::newRow("10 s video") << "ten.mp4" << video(10, "mpeg4", "yuv420p") << 10 << true;
        QTest::newRow("2 s video, too short") << "two.mp4" << video(2, "mpeg4", "yuv420p") << 2 << false;
        QTest::newRow("no video stream") << "audio.m4a"
                                         << QStringList{"-f", "lavfi", "-i", "sine=duration=4", "-c:a", "aac"} << 0 << false;
        // Previously the scaler took every picture for 8-bit 4:2:0.
        QTest::newRow("yuv422p") << "yuv422.mkv" << video(5, "ffv1", "yuv422p") << 5 << true;
        // yuv420p10le keeps each sample in two bytes, so this row varies the sample depth where
        // the row above varies the chroma layout.
        QTest::newRow("10-bit") << "tenbit.mkv" << video(5, "ffv1", "yuv420p10le") << 5 << true;
    }
    void clips()
    {
        // A clip without a cover still counts as a success: the sound-only row runs for 4 s yet
        // expects result 0, duration 0 and an empty cover path.
        QFETCH(QString, name);
        QFETCH(QStringList, args);
        QFETCH(int, duration);
        QFETCH(bool, cover);
        const QString path = makeClip(name, args);
        QVERIFY2(!path.isEmpty(), "ffmpeg could not make the clip");
        const Probe probe = probeOffGuiThread(path);
        QCOMPARE(probe.result, 0);
        QCOMPARE(probe.duration, duration);
        QCOMPARE(!probe.cover.isEmpty(), cover);
        if (!cover)
            return;
        const QFileInfo info(probe.cover);
        QCOMPARE(info.absolutePath(), QFileInfo(CYqYavCore::instance()->getDataPath() + "/resources/frame").absoluteFilePath());
        // The name is the lesson id, a group of four digits, five groups of two and one of three,
        // joined by hyphens.
        QVERIFY2(QRegularExpression(QStringLiteral("^5150-\\d{4}-\\d\\d-\\d\\d-\\d\\d-\\d\\d-\\d\\d-\\d{3}\\.jpg$"))
                     .match(info.fileName()).hasMatch(),
                 qPrintable(info.fileName()));
        const QImage image(probe.cover, "JPG");
        // The 160x90 picture is scaled to the 165x93 that probeOffGuiThread asks for.
        QCOMPARE(image.size(), QSize(165, 93));
        // The test pattern has colour bars: a cover read in the wrong pixel format is a smear.
        QSet<QRgb> colours;
        // Takes 21 samples along row 20, x = 0, 8 up to 160. The mask keeps the upper four bits of
        // each channel, so small JPEG differences don't count as new colours: 0xF3 and 0xFE both
        // become 0xF0.
        for (int x = 0; x < image.width(); x += 8)
            colours.insert(image.pixel(x, 20) & 0xF0F0F0);
        QVERIFY2(colours.size() >= 5, "the cover shows the pattern");
        // The cover lies under the data path, outside m_dir, so the temporary directory does not
        // take it along.
        QFile::remove(probe.cover);
    }

    void missingFileLeavesDurationAlone()
    {
        const Probe probe = probeOffGuiThread(m_dir.filePath(QStringLiteral("nothing.mp4")));
        QVERIFY(probe.result < 0);
        QCOMPARE(probe.duration, -7);
        QVERIFY(probe.cover.isEmpty());
    }

    // Page addresses reach FFmpeg only over http or https.
    void unsafeInputsAreRefused_data()
    {
        QTest::addColumn<QString>("input");
        QTest::newRow("concat") << "concat:/etc/hostname|/etc/hostname";
        QTest::newRow("file url") << "file:///etc/hostname";
        QTest::newRow("ftp") << "ftp://127.0.0.1/x.mp4";
        QTest::newRow("subfile") << "subfile,,start,0,end,10,,:/etc/hostname";
    }
    void unsafeInputsAreRefused()
    {
        QFETCH(QString, input);
        const Probe probe = probeOffGuiThread(input);
        QVERIFY(probe.result < 0);
        // Both entry points have to refuse the input, not just the cover probe.
        QCOMPARE(YqVideoInfo::instance()->MatchedFormat(input.toUtf8().constData(), "[\"mp4\"]") < 0, true);
    }

    void probeRefusesTheGuiThread()
    {
        int duration = -7;
        char cover[1024] = {0};
        QCOMPARE(YqVideoInfo::instance()->ExtractVideoInfo("/nonexistent.mp4", 165, 93, duration, cover), -1);
        QCOMPARE(duration, -7);
    }

    // The clip is a valid mp4 in each row, so the result depends on the list alone: 1 when the
    // format is in it, 0 when it is not, -1 when the list cannot be parsed.
    void matchedFormat_data()
    {
        QTest::addColumn<QString>("formats");
        QTest::addColumn<int>("expected");
        QTest::newRow("mp4 listed") << "[\"avi\",\"mp4\"]" << 1;
        QTest::newRow("only avi") << "[\"avi\"]" << 0;
        QTest::newRow("malformed") << "[\"mp4\"" << -1;
    }
    void matchedFormat()
    {
        QFETCH(QString, formats);
        QFETCH(int, expected);
        const QString path = makeClip(QStringLiteral("match.mp4"), video(1, "mpeg4", "yuv420p"));
        QVERIFY(!path.isEmpty());
        // Unlike ExtractVideoInfo, MatchedFormat does answer on the GUI thread.
        QCOMPARE(YqVideoInfo::instance()->MatchedFormat(path.toUtf8().constData(), formats.toUtf8().constData()), expected);
    }

    // Previously a server that accepted and then said nothing held the probe for good; the
    // lobby's format check ran it on its GUI thread, which froze.
    void aStallingServerEndsTheProbe_data()
    {
        QTest::addColumn<QString>("call");
        QTest::addColumn<int>("mode");
        QTest::newRow("format check, no answer") << "MatchedFormat" << int(YqTestHttpServer::Mode::NeverAnswer);
        QTest::newRow("cover probe, no answer") << "ExtractVideoInfo" << int(YqTestHttpServer::Mode::NeverAnswer);
        QTest::newRow("cover probe, body stops halfway") << "ExtractVideoInfo" << int(YqTestHttpServer::Mode::Stall);
    }
    void aStallingServerEndsTheProbe()
    {
        QFETCH(QString, call);
        QFETCH(int, mode);
        const QString clip = makeClip(QStringLiteral("stalled.mp4"), video(10, "mpeg4", "yuv420p"));
        QVERIFY(!clip.isEmpty());
        QFile file(clip);
        QVERIFY(file.open(QIODevice::ReadOnly));
        YqTestHttpServer server;
        QVERIFY(server.start());
        YqTestHttpServer::Reply reply = YqTestHttpServer::Reply::typed("video/mp4", file.readAll());
        reply.mode = YqTestHttpServer::Mode(mode);
        server.setReply(QStringLiteral("/v.mp4"), reply);
        YqVideoInfo::setNetworkTimeoutMs(1000);
        // The timeout is a static setting that would carry over into later tests. The guard puts
        // 10000 back on each way out, including the return taken by a failed QVERIFY.
        const auto restore = qScopeGuard([] { YqVideoInfo::setNetworkTimeoutMs(10000); });
        // Kept in a named variable because the worker uses its constData() while this function
        // goes on.
        const QByteArray address = server.url(QStringLiteral("/v.mp4")).toUtf8();
        std::atomic<bool> done{false};
        int result = 0;
        // The worker refers to locals of this function, and destroying a thread that has not been
        // joined ends the program. No check that can return early may therefore stand between here
        // and join().
        std::thread worker([&] {
            if (call == QLatin1String("MatchedFormat")) {
                result = YqVideoInfo::instance()->MatchedFormat(address.constData(), "[\"mp4\"]");
            } else {
                int duration = 0;
                char cover[1024] = {0};
                result = YqVideoInfo::instance()->ExtractVideoInfo(address.constData(), 165, 93, duration, cover);
            }
            done = true;
        });
        QElapsedTimer clock;
        clock.start();
        // qWaitFor keeps handling events while it waits and returns as soon as done is set. The
        // 6000 ms limit leaves ample room over the 1000 ms network timeout.
        const bool inTime = QTest::qWaitFor([&done] { return done.load(); }, 6000);
        const qint64 took = clock.elapsed();
        server.stop();   // a probe still waiting ends with the connection
        worker.join();
        QVERIFY2(inTime, qPrintable(QStringLiteral("still waiting after %1 ms").arg(took)));
        // Shows that the probe did reach the server, so a negative result was not an early refusal
        // of the address.
        QVERIFY(server.requestCount() >= 1);
        // When the body stops halfway the result is left open; only the ending in time counts.
        if (mode == int(YqTestHttpServer::Mode::NeverAnswer))
            QVERIFY(result < 0);
    }

    void matchedFormatOfAMissingFile()
    {
        QVERIFY(YqVideoInfo::instance()->MatchedFormat(m_dir.filePath("none.mp4").toUtf8().constData(), "[\"mp4\"]") < 0);
    }
};

QTEST_MAIN(TestVideoInfo)
#include "tst_videoinfo.moc"
