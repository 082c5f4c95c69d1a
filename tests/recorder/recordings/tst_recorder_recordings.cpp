// The in-process recorder, started and commanded as the client does through the recorder
// channel, records a window of this process: the window's own picture while another X client's
// window lies on top of it, after it moved and after it got wider; and a file still readable
// after the disk stopped taking its writes, in both output modes; a stop keeps its last seconds,
// and ends when the muxer hangs.
#include "YqTestRecorderEngine.h"
#include "OBSApp.h"
#include "OBSBasic.h"
#include "BasicOutputHandler.h"
#include "obsserverprocess/YqTestMuxers.h"
#include "pulseaudio/YqTestPulseAudio.h"
#include "rtmppeer/YqTestMediaProbe.h"
#include "rtmppeer/YqTestRecordingClock.h"
#include "rtmppeer/YqTestRtmpPeer.h"
#include "xclient/YqTestWindowChange.h"
#include "xclient/YqXClient.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

#include <unistd.h>

namespace {

// How long each step is recorded.
constexpr int stepMs = 3000;
// The recorder's canvas (Video/OutputCX, OutputCY).
const QSize canvas(1920, 1080);

} // namespace

class TestRecorderRecordings : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void windowRecordedWhole_data();
    void windowRecordedWhole();
    void stopKeepsTheLastSeconds();
    void stopEndsAHungMuxer();
    void readableAfterTheDiskFilled_data();
    void readableAfterTheDiskFilled();

private:
    bool reply(YqYavOBSMessType type, bool expected, int timeoutMs = 20000);
    // The recorder captures `window` (its number, as the recording room's init does).
    bool capture(QWidget &window);
    bool recordingStopped();

    YqTestRecorderEngine m_engine;
    YqTestRtmpPeer m_rtmp;
    YqTestPulseAudio m_pulse{{"module-null-sink sink_name=yq_sink", "module-null-source source_name=yq_mic"}};
};

void TestRecorderRecordings::initTestCase()
{
    QVERIFY2(!QStandardPaths::findExecutable("ffprobe").isEmpty(), "ffprobe missing (Debian package ffmpeg)");
    QVERIFY2(m_pulse.start(), qPrintable(m_pulse.errorText()));
    m_pulse.applyToThisProcess();
    QVERIFY2(m_rtmp.start(), qPrintable(m_rtmp.errorText()));
    QVERIFY2(m_engine.start(), qPrintable(m_engine.errorText()));
    QVERIFY(QDir().mkpath(m_engine.root() + "/rec"));
}

void TestRecorderRecordings::cleanupTestCase()
{
    m_rtmp.stop();
    m_pulse.stop();
}

void TestRecorderRecordings::init()
{
    m_engine.received().clear();
}

bool TestRecorderRecordings::reply(YqYavOBSMessType type, bool expected, int timeoutMs)
{
    YqYavOBSMessage got;
    if (!m_engine.waitFor([type](const YqYavOBSMessage &m) { return m.nType == Type_Response && m.spare == type; },
                          timeoutMs, &got)) {
        qWarning("no reply to command %d", int(type));
        return false;
    }
    return got.flag == expected;
}

bool TestRecorderRecordings::capture(QWidget &window)
{
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return false;
    m_engine.client()->initOBS(unsigned(window.winId()), QString());
    return reply(Type_InitOBS, true);
}

bool TestRecorderRecordings::recordingStopped()
{
    // The engine clears its active flag just after its stop signal.
    return QTest::qWaitFor([this] { return !m_engine.main()->OutputHandler()->RecordingActive(); }, 30000);
}

void TestRecorderRecordings::windowRecordedWhole_data()
{
    QTest::addColumn<QString>("change");
    // Previously the recorder captured the screen's area under the window as it was at the
    // start: another program's window on top was recorded in its place, and after a move or a
    // resize whatever lay in that area.
    QTest::newRow("another program's window on top") << "covered";
    QTest::newRow("moved partly off the screen") << "moved";
    QTest::newRow("made wider") << "wider";
}

// The window is recorded for some seconds as it is shown, then as it is after the change.
void TestRecorderRecordings::windowRecordedWhole()
{
    QFETCH(QString, change);
    YqTestHalvesWindow window;
    window.setGeometry(100, 100, 320, 240);
    QVERIFY(capture(window));
    const QString path = m_engine.root() + "/rec/window-" + change + ".mp4";
    QFile::remove(path);
    m_engine.client()->startRecord(path);
    QVERIFY(reply(Type_StartRecord, true));
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(path).size() > 0, 30000);
    QTest::qWait(stepMs);

    YqXClient other;
    const QString changed = window.change(change, other);
    QVERIFY2(changed.isEmpty(), qPrintable(changed));
    QTest::qWait(stepMs);

    m_engine.client()->stopRecord();
    QVERIFY(reply(Type_StopRecord, true));
    QVERIFY(recordingStopped());
    const YqTestMediaInfo info = yqProbeMedia(path);
    QVERIFY2(info.ok, qPrintable(info.error));
    QCOMPARE(QSize(info.width, info.height), canvas);
    const QList<QImage> frames = yqSampleFrames(path, 4, QSize(32, 24));
    QVERIFY2(frames.size() >= 4 * (2 * stepMs / 1000 - 1), qPrintable(QString::number(frames.size())));
    const QString shown = YqTestHalvesWindow::check(frames, 4);
    QVERIFY2(shown.isEmpty(), qPrintable(shown));
}

// The client's stop ends the file at the moment it was asked for. Previously the stop was forced:
// whatever the encoders still held was dropped, on a loaded machine the last two or three seconds.
void TestRecorderRecordings::stopKeepsTheLastSeconds()
{
    QWidget window;
    window.setGeometry(50, 50, 640, 360);
    YqTestRecordingClock clock;
    clock.start(&window);
    QVERIFY(capture(window));
    const QString path = m_engine.root() + "/rec/stopped.mp4";
    QFile::remove(path);
    m_engine.client()->startRecord(path);
    QVERIFY(reply(Type_StartRecord, true));
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(path).size() > 200 * 1024, 60000);
    QTest::qWait(stepMs);

    const double asked = clock.now();
    m_engine.client()->stopRecord();
    QVERIFY(reply(Type_StopRecord, true));
    QVERIFY(recordingStopped());
    const YqTestMediaInfo info = yqProbeMedia(path);
    QVERIFY2(info.ok, qPrintable(info.error));
    const double end = clock.readIn(path, -0.1, window.size(), canvas);
    qInfo("stop asked at %.1f s; the file ends at %.1f s (%.2f s lost)", asked, end, asked - end);
    QVERIFY2(end > asked - 1.0, qPrintable(QString::number(end)));
}

// Previously a stop whose muxer hung (it now and then does at the end of its input) never ended,
// forced or not: the engine waits for the muxer process.
void TestRecorderRecordings::stopEndsAHungMuxer()
{
    QWidget window;
    window.setGeometry(50, 50, 320, 240);
    QVERIFY(capture(window));
    const QString path = m_engine.root() + "/rec/hung.mp4";
    QFile::remove(path);
    m_engine.client()->startRecord(path);
    QVERIFY(reply(Type_StartRecord, true));
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(path).size() > 0, 30000);
    QTest::qWait(stepMs);
    const QList<pid_t> muxers = yqMuxersUnder(::getpid());
    QCOMPARE(muxers.size(), 1);
    QCOMPARE(::kill(muxers.first(), SIGSTOP), 0);

    m_engine.client()->stopRecord();
    // The stop is answered and the engine stops.
    bool flag = false;
    QVERIFY(m_engine.waitForReply(Type_StopRecord, &flag, 60000));
    QVERIFY(recordingStopped());
    QVERIFY(!yqProcessRuns(muxers.first()));
    // What the muxer wrote before it hung is read.
    const YqTestMediaInfo info = yqProbeMedia(path);
    QVERIFY2(info.ok, qPrintable(info.error));
}

void TestRecorderRecordings::readableAfterTheDiskFilled_data()
{
    QTest::addColumn<bool>("streams");
    QTest::addColumn<qint64>("room");       // what the disk still takes when it is nearly full
    QTest::addColumn<double>("lostAtMost"); // seconds before the fault missing from the file
    QTest::addColumn<bool>("muxerHangs");   // at the stop the full disk makes
    // Previously the MP4's index came only with the end of the file, which a full disk never
    // lets come: the whole recording read as "moov atom not found"; and the recorder went on as
    // if it recorded, telling nobody.
    // The recorder sees the space go and stops while the disk still takes the file's end.
    QTest::newRow("the disk fills up, record only (advanced mode)") << false << qint64(8 << 20) << 1.0 << false;
    QTest::newRow("the disk fills up, with a stream (simple mode)") << true << qint64(8 << 20) << 1.0 << false;
    // Every write fails at once: the frames still in the encoder and the fragment being made
    // (a second or two; more on a loaded machine) are lost, everything written stays readable.
    QTest::newRow("every write fails at once") << false << qint64(0) << 5.0 << false;
    // Previously a muxer that hung at this stop left it for ever: nobody was told, and the
    // recorder took no other start. What the muxer held is lost.
    QTest::newRow("the disk fills up and the muxer hangs") << false << qint64(8 << 20) << 10.0 << true;
}

void TestRecorderRecordings::readableAfterTheDiskFilled()
{
    QFETCH(bool, streams);
    QFETCH(qint64, room);
    QFETCH(double, lostAtMost);
    QFETCH(bool, muxerHangs);
    QVERIFY2(qgetenv("LD_PRELOAD").contains("diskfull"), "the test runs without the disk-full library");
    QWidget window;
    window.setGeometry(50, 50, 640, 360);
    YqTestRecordingClock clock;
    clock.start(&window);
    QVERIFY(capture(window));
    QTemporaryDir folder(m_engine.root() + "/rec/full-XXXXXX");
    QVERIFY(folder.isValid());
    const QString path = folder.filePath("recording.mp4");
    const QString flag = folder.path() + ".flag";
    // This process and the recorder's muxer take the library: the folder's disk fills up when
    // the flag appears.
    qputenv("YQ_TEST_DISK_FULL_DIR", QDir(folder.path()).canonicalPath().toLocal8Bit());
    qputenv("YQ_TEST_DISK_FULL_FLAG", flag.toLocal8Bit());
    const auto restore = qScopeGuard([flag] {
        qunsetenv("YQ_TEST_DISK_FULL_DIR");
        qunsetenv("YQ_TEST_DISK_FULL_FLAG");
        QFile::remove(flag);
    });
    const QString key = QStringLiteral("disk-full-%1").arg(QTest::currentDataTag()).replace(' ', '-');
    if (streams) {
        m_engine.client()->startStreaming(m_rtmp.url(key), path);
        QVERIFY(reply(Type_StartStreaming, true));
    } else {
        m_engine.client()->startRecord(path);
    }
    QVERIFY(reply(Type_StartRecord, true));
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(path).size() > 200 * 1024, 60000);
    QTest::qWait(2000);
    const QList<pid_t> muxers = yqMuxersUnder(::getpid());
    QCOMPARE(muxers.size(), 1);
    if (muxerHangs)
        QCOMPARE(::kill(muxers.first(), SIGSTOP), 0);

    // Whole at once: a process that reads the flag reads its room.
    QFile full(flag + ".part");
    QVERIFY(full.open(QIODevice::WriteOnly));
    full.write(QByteArray::number(room));
    full.close();
    QVERIFY(full.rename(flag));
    const double filled = clock.now();
    // The recorder stops and tells the client why.
    YqYavOBSMessage notice;
    // A hung muxer: the stop is forced after 10 s, and the muxer ended 5 s later.
    QVERIFY(m_engine.waitFor([](const YqYavOBSMessage &m) { return m.nType == Type_RecordingError; },
                             muxerHangs ? 40000 : 15000, &notice));
    const double told = clock.now();
    QCOMPARE(notice.text1, QString(App()->GetString("Output.RecordNoSpace.Msg")));
    QVERIFY(recordingStopped());
    QVERIFY(!yqProcessRuns(muxers.first()));
    if (streams) {
        // The stream goes on.
        QVERIFY(m_engine.main()->OutputHandler()->StreamingActive());
        m_engine.client()->stopStreaming();
        QVERIFY(reply(Type_StopStreaming, true));
    }

    const YqTestMediaInfo info = yqProbeMedia(path);
    QVERIFY2(info.ok, qPrintable(info.error));
    QCOMPARE(QSize(info.width, info.height), canvas);
    const double start = clock.readIn(path, 0, window.size(), canvas);
    const double end = clock.readIn(path, -0.1, window.size(), canvas);
    qInfo("disk full at %.1f s: told after %.2f s; the file holds %.1f s to %.1f s (%.2f s lost)", filled,
          told - filled, start, end, filled - end);
    QVERIFY2(start >= 0 && end > filled - lostAtMost && end <= filled + 3.0, qPrintable(QString::number(end)));
    m_engine.received().clear();
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    TestRecorderRecordings test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_recorder_recordings.moc"
