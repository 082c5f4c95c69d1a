// The recorder driven as the client drives it: commands through the channel, the replies and
// notices that come back, the captured window, preview and meter, recording and streaming to a
// local RTMP server; files and stream checked with ffprobe.
#include "YqTestRecorderEngine.h"
#include "OBSApp.h"
#include "ObsLog.h"
#include "PlatformPaths.h"
#include "pulseaudio/YqTestPulseAudio.h"
#include "rtmppeer/YqTestMediaProbe.h"
#include "rtmppeer/YqTestRtmpPeer.h"
#include "OBSBasic.h"
#include "RecorderChannel.h"

#include <obs.hpp>
#include <util/config-file.h>

#include <QElapsedTimer>
#include <QImage>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QtTest>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <unistd.h>

namespace {

// Fills the type and the two texts alone; the numeric fields keep the message's defaults unless
// the caller sets them afterwards, as badTextsFail and windowFoundBySize do.
YqYavOBSMessage command(YqYavOBSMessType type, const QString &text1 = QString(),
                        const QString &text2 = QString())
{
    YqYavOBSMessage message;
    message.nType = type;
    message.text1 = text1;
    message.text2 = text2;
    return message;
}

bool isType(const YqYavOBSMessage &m, YqYavOBSMessType type)
{
    return m.nType == type;
}

// Walks the engine's public sources and counts those with this exact name. The capture tests use
// it to show that a new capture takes the place of the old one instead of piling up beside it.
int countSources(const char *name)
{
    struct Count {
        const char *name;
        int n = 0;
    } count{name};
    obs_enum_sources(
        [](void *data, obs_source_t *source) {
            auto *c = static_cast<Count *>(data);
            // A source marked removed stays in existence while somebody holds a reference, as
            // windowFoundBySize does with its first capture, so such sources must not count.
            if (!obs_source_removed(source) && strcmp(obs_source_get_name(source), c->name) == 0)
                ++c->n;
            // Returning true keeps the enumeration going; false would end it at the first source
            // and hide duplicates.
            return true;
        },
        &count);
    return count.n;
}

QString channelDevice(uint32_t channel)
{
    OBSSourceAutoRelease source = obs_get_output_source(channel);
    if (!source)
        return QStringLiteral("<none>");
    OBSDataAutoRelease settings = obs_source_get_settings(source);
    return QString::fromUtf8(obs_data_get_string(settings, "device_id"));
}

} // namespace

// Qt Test runs the slots in the order declared here, on one shared engine, and several lean on
// what earlier ones left behind. firstRunAudioSources needs untouched devices, preview draws the
// window that windowFoundBySize captured last, and quit takes the engine down, so it has to stay
// last. A new test belongs before quit and should leave no recording running and no unread
// messages.
class TestRecorderDispatch : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void firstRunAudioSources();
    void audioDevices_data();
    void audioDevices();
    void nonCommandsIgnored();
    void badTextsFail_data();
    void badTextsFail();
    void windowFoundBySize();
    void preview();
    void micMeter();
    void recordOnly();
    void streamAndRecord();
    void fullDiskStopIsAnswered();
    void unwritablePathFailsTheStart_data();
    void unwritablePathFailsTheStart();
    void recordingStopCodes_data();
    void recordingStopCodes();
    void streamingStopCodes_data();
    void streamingStopCodes();
    void quit();

private:
    Window makeWindow(int x, int y, int width, int height);
    bool reply(YqYavOBSMessType type, bool expected, int timeoutMs = 10000);

    YqTestRecorderEngine m_engine;
    YqTestRtmpPeer m_rtmp;
    // One virtual sink and one virtual source, so that the tests know the device names on any
    // machine. PulseAudio gives the sink a monitor source, yq_sink.monitor, which the loudspeaker
    // rows select.
    YqTestPulseAudio m_pulse{{"module-null-sink sink_name=yq_sink", "module-null-source source_name=yq_mic"}};
    Display *m_display = nullptr;
    // Windows made by makeWindow stay mapped until cleanupTestCase, so later tests still find them
    // on the screen.
    QList<Window> m_windows;
    // Level and message number of the last reply taken, kept for the warning that reply() prints
    // on a mismatch.
    int m_lastLevel = 0;
    int m_lastId = 0;
};

// The private PulseAudio is started and applied to this process before the engine starts, because
// firstRunAudioSources expects the engine to find its devices during start-up. The recording
// folder comes last, as its place depends on the engine's root.
void TestRecorderDispatch::initTestCase()
{
    QVERIFY2(!QStandardPaths::findExecutable("ffprobe").isEmpty(), "ffprobe missing (Debian package ffmpeg)");
    QVERIFY2(m_pulse.start(), qPrintable(m_pulse.errorText()));
    m_pulse.applyToThisProcess();
    QVERIFY2(m_rtmp.start(), qPrintable(m_rtmp.errorText()));
    m_display = XOpenDisplay(nullptr);
    QVERIFY2(m_display, "no X display (run under xvfb-run)");
    QVERIFY2(m_engine.start(), qPrintable(m_engine.errorText()));
    QVERIFY(QDir().mkpath(m_engine.root() + "/rec"));
}

void TestRecorderDispatch::cleanupTestCase()
{
    // If initTestCase stopped before the display was opened, the list is empty and the loop makes
    // no Xlib call with a null display.
    for (Window window : m_windows)
        XDestroyWindow(m_display, window);
    if (m_display)
        XCloseDisplay(m_display);
    m_rtmp.stop();
    m_pulse.stop();
}

// Makes a plain X window that looks like one of the client's own: it carries this process's id and
// sits exactly where asked. Windows made later lie above earlier ones, which windowFoundBySize
// relies on.
Window TestRecorderDispatch::makeWindow(int x, int y, int width, int height)
{
    XSetWindowAttributes attributes;
    // Override-redirect keeps a window manager from moving, resizing or decorating the window, so
    // position and size stay the numbers the tests search for.
    attributes.override_redirect = True;
    // As red, green, blue this is 0x20, 0x60, 0xA0. Blue exceeds red by 128, well over the 60 that
    // preview() asks for at the corner.
    attributes.background_pixel = 0x2060A0;
    const Window window = XCreateWindow(m_display, DefaultRootWindow(m_display), x, y, unsigned(width),
                                        unsigned(height), 0, CopyFromParent, InputOutput, CopyFromParent,
                                        CWOverrideRedirect | CWBackPixel, &attributes);
    // Xlib takes 32-bit property data as an array of long, even where long has 64 bits; passing
    // the address of an int would make it read past the value.
    const long pid = long(getpid());
    // Xlib doesn't set this property by itself, and getWidInfoByWidget is asked for windows of a
    // given process.
    XChangeProperty(m_display, window, XInternAtom(m_display, "_NET_WM_PID", False), XA_CARDINAL, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char *>(&pid), 1);
    XMapRaised(m_display, window);
    // Waits until the X server has handled the requests, so that a lookup over another connection
    // already sees the window mapped.
    XSync(m_display, False);
    m_windows << window;
    return window;
}

// Waits for the response whose spare field names the command and compares its flag. Silence fails
// the check even when false is expected, so an expected false means a refusal that was really
// sent. Tests that ask twice for the same command depend on a matched message being taken out of
// the received list.
bool TestRecorderDispatch::reply(YqYavOBSMessType type, bool expected, int timeoutMs)
{
    bool flag = !expected;
    YqYavOBSMessage got;
    if (m_engine.waitFor([type](const YqYavOBSMessage &m) { return m.nType == Type_Response && m.spare == type; },
                         timeoutMs, &got)) {
        flag = got.flag;
        m_lastLevel = got.level;
        m_lastId = got.msgId;
    } else {
        qWarning("no reply to command %d", int(type));
        return false;
    }
    if (flag != expected) {
        qWarning("reply to command %d was %d (level %d msgId %d)", int(type), int(flag), m_lastLevel, m_lastId);
        // Lists what else has arrived, since a notice beside a refused command often tells why it
        // was refused.
        for (const YqYavOBSMessage &m : m_engine.received())
            qWarning("  then: type %d spare %d flag %d level %d", m.nType, m.spare, int(m.flag), m.level);
    }
    return flag == expected;
}

// Looks at channels 1 (desktop sound) and 3 (microphone) before any command has picked a device,
// so both must still be on "default".
void TestRecorderDispatch::firstRunAudioSources()
{
    OBSSourceAutoRelease desktop = obs_get_output_source(1);
    OBSSourceAutoRelease mic = obs_get_output_source(3);
    QVERIFY2(desktop && mic, "the private PulseAudio gave no devices");
    QCOMPARE(QString(obs_source_get_id(desktop)), QString("pulse_output_capture"));
    QCOMPARE(QString(obs_source_get_name(desktop)), QString("Desktop Audio"));
    QCOMPARE(QString(obs_source_get_id(mic)), QString("pulse_input_capture"));
    QCOMPARE(QString(obs_source_get_name(mic)), QString("Mic/Aux"));
    QCOMPARE(channelDevice(1), QString("default"));
    QCOMPARE(channelDevice(3), QString("default"));
}

// The rows build on each other: the last two columns give the state after all rows so far. "mic
// unknown keeps it" expects yq_mic because the row before it selected that; run alone, it would
// find "default" and fail.
void TestRecorderDispatch::audioDevices_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("device");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QString>("micAfter");
    QTest::addColumn<QString>("speakerAfter");
    QTest::newRow("mic by id") << int(Type_SetMicrophone) << "yq_mic" << true << "yq_mic" << "default";
    QTest::newRow("mic unknown keeps it") << int(Type_SetMicrophone) << "nope" << false << "yq_mic" << "default";
    QTest::newRow("mic empty") << int(Type_SetMicrophone) << "" << false << "yq_mic" << "default";
    QTest::newRow("mic same again") << int(Type_SetMicrophone) << "yq_mic" << true << "yq_mic" << "default";
    QTest::newRow("mic default") << int(Type_SetMicrophone) << "default" << true << "default" << "default";
    QTest::newRow("speaker monitor") << int(Type_SetLoudspeaker) << "yq_sink.monitor" << true << "default"
                                     << "yq_sink.monitor";
    QTest::newRow("speaker unknown") << int(Type_SetLoudspeaker) << "yq_mic.nope" << false << "default"
                                     << "yq_sink.monitor";
    // Puts the loudspeaker back on "default", as "mic default" did for the microphone, so later
    // tests start from the first-run devices.
    QTest::newRow("speaker default") << int(Type_SetLoudspeaker) << "default" << true << "default" << "default";
}

// Both channels are compared in every row, so a command that changed the wrong one, or changed
// anything after a refusal, is caught.
void TestRecorderDispatch::audioDevices()
{
    QFETCH(int, type);
    QFETCH(QString, device);
    QFETCH(bool, found);
    QFETCH(QString, micAfter);
    QFETCH(QString, speakerAfter);
    m_engine.send(command(YqYavOBSMessType(type), device));
    QVERIFY(reply(YqYavOBSMessType(type), found));
    QCOMPARE(channelDevice(3), micAfter);
    QCOMPARE(channelDevice(1), speakerAfter);
}

// Messages that are not commands get no answer and change nothing; the next command works.
void TestRecorderDispatch::nonCommandsIgnored()
{
    // Messages left from earlier tests would spoil the check for an empty list below.
    m_engine.received().clear();
    for (YqYavOBSMessType type : {Type_Heartbeat, Type_Response, Type_ShareMemoryError, Type_InitOBSFailed,
                                  Type_InitOBSSuccess, Type_MicLevel, Type_StreamingError,
                                  Type_RecordingError, Type_OpenCompatibility})
        m_engine.send(command(type, "rtmp://127.0.0.1/live/secret"));
    // The client runs (it is this process): no quit.
    m_engine.send(command(Type_ReadTimeout));
    // These two real commands follow the ignored messages and show that the recorder still
    // listens. Nothing is being recorded or streamed at this point, yet stopping is answered with
    // success.
    m_engine.send(command(Type_StopRecord));
    QVERIFY(reply(Type_StopRecord, true));
    m_engine.send(command(Type_StopStreaming));
    QVERIFY(reply(Type_StopStreaming, true));
    // reply() has taken out both stop replies, so whatever is left would be an answer to one of
    // the ignored messages.
    QVERIFY2(m_engine.received().isEmpty(), "a message that is not a command was answered");
    QVERIFY(!m_engine.main()->Quitting());
    QVERIFY(obs_initialized());
}

// In the window rows value1 is 0, which leaves the size text to find the window by. The text has
// to be exactly two numbers, so "320-200-3" fails although it begins like a usable size.
void TestRecorderDispatch::badTextsFail_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("value1");
    QTest::addColumn<QString>("text1");
    QTest::newRow("preview handle not a number") << int(Type_StartPreview) << 0 << "12abc";
    QTest::newRow("preview handle empty") << int(Type_StartPreview) << 0 << "";
    QTest::newRow("preview handle negative") << int(Type_StartPreview) << 0 << "-5";
    QTest::newRow("window three numbers") << int(Type_InitOBS) << 0 << "320-200-3";
    QTest::newRow("window no numbers") << int(Type_InitOBS) << 0 << "a-b";
    QTest::newRow("window empty") << int(Type_InitOBS) << 0 << "";
    // Well formed, but no window of this size exists; the row fails on the search and not on the
    // parsing.
    QTest::newRow("window size nobody has") << int(Type_InitOBS) << 0 << "321-201";
}

void TestRecorderDispatch::badTextsFail()
{
    QFETCH(int, type);
    QFETCH(int, value1);
    QFETCH(QString, text1);
    YqYavOBSMessage message = command(YqYavOBSMessType(type), text1);
    message.value1 = value1;
    // The same numbers as the size preview() later starts with, which leaves the handle text as
    // the thing wrong in the preview rows.
    message.value2 = 320;
    message.value3 = 180;
    m_engine.send(message);
    QVERIFY(reply(YqYavOBSMessType(type), false));
    QVERIFY(!m_engine.main()->PreviewDisplay());
}

// First checks the lookup by itself, then the command built on it. The lookup takes size and
// process id and returns the topmost match that isn't off the screen's left edge, or 0.
void TestRecorderDispatch::windowFoundBySize()
{
    // Two windows of equal size make the stacking order decide: the second is mapped later and
    // lies on top, so it is found first. Once it is lowered, the same search gives the first.
    const Window first = makeWindow(10, 10, 320, 200);
    const Window second = makeWindow(400, 10, 320, 200);
    makeWindow(-100, 300, 320, 200); // partly left of the screen: never chosen
    // One pixel too tall and mapped last, so a lookup that ignored the height would pick this one.
    makeWindow(10, 300, 320, 201);
    QCOMPARE(getWidInfoByWidget(320, 200, int(getpid())), unsigned(second));
    // The size matches but the process doesn't.
    QCOMPARE(getWidInfoByWidget(320, 200, int(getpid()) + 1), 0u);
    QCOMPARE(getWidInfoByWidget(0, 200, int(getpid())), 0u);
    XLowerWindow(m_display, second);
    XSync(m_display, False);
    QCOMPARE(getWidInfoByWidget(320, 200, int(getpid())), unsigned(first));

    // With 0 as the window number the text decides. The second window has just been lowered, so
    // the first must be the one captured.
    m_engine.client()->initOBS(0, "320-200");
    QVERIFY(reply(Type_InitOBS, true));
    QCOMPARE(countSources("qt_windows_capture"), 1);
    OBSSourceAutoRelease capture = FindLiveSource("qt_windows_capture");
    QVERIFY(capture);
    // The window's own picture, not the screen under it.
    QCOMPARE(QString(obs_source_get_id(capture)), QString("yq_window_capture"));
    OBSDataAutoRelease settings = obs_source_get_settings(capture);
    QCOMPARE(int(obs_data_get_int(settings, "window")), int(first));

    // By number, again: still one capture source, now of the other window.
    m_engine.client()->initOBS(unsigned(second), QString());
    QVERIFY(reply(Type_InitOBS, true));
    // The variable capture still holds a reference to the source found earlier; countSources
    // leaves it out if it has been marked removed.
    QCOMPARE(countSources("qt_windows_capture"), 1);
    OBSSourceAutoRelease replaced = FindLiveSource("qt_windows_capture");
    OBSDataAutoRelease replacedSettings = obs_source_get_settings(replaced);
    QCOMPARE(int(obs_data_get_int(replacedSettings, "window")), int(second));

    // A number that is no window fails and keeps the capture there is.
    YqYavOBSMessage gone = command(Type_InitOBS);
    gone.value1 = 0x7ffffff0;
    m_engine.send(gone);
    QVERIFY(reply(Type_InitOBS, false));
    QCOMPARE(countSources("qt_windows_capture"), 1);
}

// Starts a preview in a window of this test and reads the pixels back through X, then checks that
// a bad start leaves it running and that ending it twice does no harm.
void TestRecorderDispatch::preview()
{
    // The place matters: XGetImage needs the window wholly on the screen, and parts covered by
    // another window would have undefined contents. None of the windows made earlier reaches this
    // area.
    const Window view = makeWindow(800, 400, 320, 180);
    m_engine.client()->startPreview(320, 180, quint64(view));
    QVERIFY(reply(Type_StartPreview, true));
    obs_display_t *display = m_engine.main()->PreviewDisplay();
    QVERIFY(display);

    // The engine draws into the view: its pixels leave the window's own background.
    QImage shot;
    QElapsedTimer timer;
    timer.start();
    bool drawn = false;
    while (!drawn && timer.elapsed() < 5000) {
        // Waiting through the event loop lets the recorder's work on this thread go on while the
        // engine draws its first frames.
        QTest::qWait(200);
        XImage *image = XGetImage(m_display, view, 0, 0, 320, 180, AllPlanes, ZPixmap);
        if (!image)
            continue;
        shot = QImage(320, 180, QImage::Format_RGB32);
        // X gives the pixel as 0xRRGGBB with the top byte unset; the alpha byte is filled in
        // before it goes into the image.
        for (int y = 0; y < 180; ++y)
            for (int x = 0; x < 320; ++x)
                shot.setPixel(x, y, uint(XGetPixel(image, x, y)) | 0xFF000000u);
        XDestroyImage(image);
        // The view's middle shows the display's grey; the captured window (blue, at its own
        // size in canvas units) lies at the top left.
        const QColor middle(shot.pixel(160, 90));
        const QColor corner(shot.pixel(8, 8));
        // 0x4C is 76, so red and blue may each lie from 69 to 83. The 1920 by 1080 canvas shrinks
        // six times into this view, which makes the 320 by 200 capture about 53 by 33 pixels: (8,
        // 8) falls inside it and (160, 90) far outside.
        drawn = qAbs(middle.red() - 0x4C) < 8 && qAbs(middle.blue() - 0x4C) < 8
            && corner.blue() > corner.red() + 60;
    }
    // Saved before the check, so a failed run leaves the picture to look at.
    shot.save(QDir::tempPath() + "/recorder-preview.png");
    QVERIFY2(drawn, "the preview shows neither its background nor the captured window");

    // Bad sizes keep the running preview.
    m_engine.client()->startPreview(0, 180, quint64(view));
    QVERIFY(reply(Type_StartPreview, false));
    // The same pointer as before shows that the refused start neither ended nor rebuilt the
    // display.
    QCOMPARE(m_engine.main()->PreviewDisplay(), display);

    m_engine.client()->endPreview();
    QVERIFY(reply(Type_EndPreview, true));
    QVERIFY(!m_engine.main()->PreviewDisplay());
    // Ending a preview that isn't there still counts as success, unlike a second start of the
    // meter in micMeter().
    m_engine.client()->endPreview();
    QVERIFY(reply(Type_EndPreview, true));
}

// Checks the commands with the real meter first, then stops it and feeds levels by hand, so that
// the number of readings depends on the calls made here alone.
void TestRecorderDispatch::micMeter()
{
    m_engine.client()->startMicMeter();
    QVERIFY(reply(Type_StartMicMeter, true));
    m_engine.client()->startMicMeter();
    QVERIFY(reply(Type_StartMicMeter, false));
    YqYavOBSMessage level;
    QVERIFY2(m_engine.waitFor([](const YqYavOBSMessage &m) { return isType(m, Type_MicLevel); }, 30000, &level),
             "no level reading from the meter");
    QCOMPARE(level.level, 2);
    QVERIFY(level.value1 >= 0 && level.value1 <= 255);
    m_engine.client()->stopMicMeter();
    QVERIFY(reply(Type_StopMicMeter, true));
    QVERIFY(!m_engine.main()->VolumeMeter());

    // One reading in 51 updates, whatever the count stood at. A reading goes out at the lowest
    // priority, where the channel's next heartbeat may take its place before it is read: the
    // readings are counted as the recorder hands them to its channel.
    QTest::qWait(200);
    // The recorder library holds its own copy of the channel's classes: the signal is found by name.
    QSignalSpy handed(RecorderChannel()->manager(), SIGNAL(sigSendMessageToThread(YqYavOBSMessage)));
    QVERIFY(handed.isValid());
    const auto readings = [&handed] {
        QList<YqYavOBSMessage> found;
        for (const QList<QVariant> &arguments : qAsConst(handed)) {
            const auto message = arguments.at(0).value<YqYavOBSMessage>();
            // Other messages go out through the same signal and must not be counted.
            if (message.nType == Type_MicLevel)
                found << message;
        }
        return found;
    };
    // Two channels at -30 dB; the remaining elements are 0. The reading expected for this is 128,
    // about the middle of the 0 to 255 range.
    const float peak[MAX_AUDIO_CHANNELS] = {-30.0f, -30.0f};
    for (int round = 0; round < 3; ++round) {
        // Any 51 updates in a row contain exactly one reading, wherever the count begins. With 50
        // there might be none, and with 52 there might be two. The three rounds show that the
        // spacing holds.
        for (int i = 0; i < 51; ++i)
            OBSBasic::OBSVolumeLevel(m_engine.main(), peak, peak, peak);
        QTRY_VERIFY_WITH_TIMEOUT(!readings().isEmpty(), 30000);
        // Time for a surplus reading to turn up before the count is compared.
        QTest::qWait(300);
        QCOMPARE(readings().size(), 1);
        QCOMPARE(readings().first().level, 2);
        QCOMPARE(readings().first().value1, 128);
        handed.clear();
    }
}

// A recording without a stream runs in the Advanced output mode, whereas streamAndRecord() gets
// the simple one. The test follows the file's growth across a pause and then probes the finished
// file.
void TestRecorderDispatch::recordOnly()
{
    const QString path = m_engine.root() + "/rec/record only.mp4";
    // A file left by an earlier run would satisfy the size check before this recording had written
    // anything.
    QFile::remove(path);
    m_engine.client()->startRecord(path);
    QVERIFY(reply(Type_StartRecord, true));
    QCOMPARE(QString(config_get_string(m_engine.main()->Config(), "Output", "Mode")), QString("Advanced"));
    QVERIFY(dynamic_cast<AdvancedOutput *>(m_engine.main()->OutputHandler()));

    // A second start during a recording is refused, and the check at the end makes sure that its
    // file was not created either.
    m_engine.client()->startRecord(m_engine.root() + "/rec/other.mp4");
    QVERIFY(reply(Type_StartRecord, false, 2000));
    // Media reaches the file before the pause, and again after it.
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(path).size() > 40000, 30000);
    m_engine.client()->pauseRecording();
    QVERIFY(reply(Type_PauseRecording, true));
    QTest::qWait(500);
    m_engine.client()->unpauseRecording();
    QVERIFY(reply(Type_UnpauseRecording, true));
    // Measured after the resume was answered, so the growth asked for next has to come from the
    // resumed recording.
    const qint64 resumedAt = QFileInfo(path).size();
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(path).size() > resumedAt + 40000, 30000);
    m_engine.client()->stopRecord();
    QVERIFY(reply(Type_StopRecord, true));
    // The engine clears its active flag just after its stop signal.
    QTRY_VERIFY_WITH_TIMEOUT(!m_engine.main()->OutputHandler()->RecordingActive(), 30000);

    const YqTestMediaInfo info = yqProbeMedia(path);
    QVERIFY2(info.ok, qPrintable(info.error));
    QCOMPARE(info.videoCodec, QString("h264"));
    QCOMPARE(info.audioCodec, QString("aac"));
    QCOMPARE(info.width, 1920);
    QCOMPARE(info.height, 1080);
    QVERIFY2(info.videoFrames > 0, qPrintable(QString::number(info.videoFrames)));
    QVERIFY(!QFile::exists(m_engine.root() + "/rec/other.mp4"));
}

// A stream with its recording: two replies; pausing the recording leaves the stream running;
// the recording outlives the stream until it is stopped itself.
void TestRecorderDispatch::streamAndRecord()
{
    // A distinctive text, because the end of this test searches the whole log for it.
    const QString key = "lesson-7f3a9c";
    const QString path = m_engine.root() + "/rec/with stream.mp4";
    QFile::remove(path);
    m_engine.client()->startStreaming(m_rtmp.url(key), path);
    QVERIFY(reply(Type_StartStreaming, true));
    QElapsedTimer streaming;
    // The clock runs from the start reply to the stop reply and bounds the stream's length from
    // above; the check allows one second more for what lies outside these two replies.
    streaming.start();
    QVERIFY(reply(Type_StartRecord, true));
    BasicOutputHandler *handler = m_engine.main()->OutputHandler();
    QVERIFY(dynamic_cast<SimpleOutput *>(handler));
    // Encoded frames counted by each output: a loaded machine takes seconds for the first ones.
    const auto streamed = [handler] { return obs_output_get_total_frames(handler->streamingOutput); };
    const auto recorded = [handler] { return obs_output_get_total_frames(handler->recordingOutput); };
    QTRY_VERIFY_WITH_TIMEOUT(streamed() > 0 && recorded() > 0, 30000);

    m_engine.client()->pauseRecording();
    QVERIFY(reply(Type_PauseRecording, true));
    QVERIFY(obs_output_paused(handler->recordingOutput));
    QVERIFY(!obs_output_paused(handler->streamingOutput));
    // A paused encoder would starve the stream too, so the pause has to act on the recording's
    // output and leave the stream's encoders running.
    QVERIFY(!obs_encoder_paused(obs_output_get_video_encoder(handler->streamingOutput)));
    QVERIFY(!obs_encoder_paused(obs_output_get_audio_encoder(handler->streamingOutput, 0)));
    // The stream goes on while the recording rests.
    const int streamedAtPause = streamed();
    // Fifteen more frames are about one second of stream at 15 frames a second, enough to show
    // that it didn't stop with the recording.
    QTRY_VERIFY_WITH_TIMEOUT(streamed() >= streamedAtPause + 15, 30000);
    m_engine.client()->unpauseRecording();
    QVERIFY(reply(Type_UnpauseRecording, true));
    const int recordedAtResume = recorded();
    QTRY_VERIFY_WITH_TIMEOUT(recorded() > recordedAtResume, 30000);

    m_engine.client()->startStreaming(m_rtmp.url(key), path);
    // Like a successful start with a path, a refused one is answered twice, once for the stream
    // and once for the recording.
    QVERIFY(reply(Type_StartStreaming, false, 2000));
    QVERIFY(reply(Type_StartRecord, false, 2000));

    m_engine.client()->stopStreaming();
    QVERIFY(reply(Type_StopStreaming, true));
    const double streamSeconds = streaming.elapsed() / 1000.0;
    QVERIFY(m_engine.main()->OutputHandler()->RecordingActive());
    QTest::qWait(500);
    m_engine.client()->stopRecord();
    QVERIFY(reply(Type_StopRecord, true));
    QTRY_VERIFY_WITH_TIMEOUT(!m_engine.main()->OutputHandler()->RecordingActive(), 30000);

    const YqTestMediaInfo stream = yqProbeMedia(m_rtmp.recordedFile(key));
    QVERIFY2(stream.ok, qPrintable(stream.error));
    QCOMPARE(stream.videoCodec, QString("h264"));
    QCOMPARE(stream.audioCodec, QString("aac"));
    QVERIFY2(stream.videoFrames > 0 && stream.durationSeconds > 0 && stream.durationSeconds <= streamSeconds + 1,
             qPrintable(QString("%1 frames, %2 s of stream in %3 s").arg(stream.videoFrames)
                            .arg(stream.durationSeconds).arg(streamSeconds)));
    const YqTestMediaInfo record = yqProbeMedia(path);
    QVERIFY2(record.ok, qPrintable(record.error));
    QCOMPARE(record.videoCodec, QString("h264"));
    QCOMPARE(record.audioCodec, QString("aac"));

    QFile log(YqTestRecorderEngine::logDir() + "/obs_" + QString::fromStdString(CurrentLogFile()));
    QVERIFY(log.open(QIODevice::ReadOnly));
    const QByteArray text = log.readAll();
    // Shows that this is the right log and that the stream's start was written to it; without
    // that, the missing key below would prove nothing.
    QVERIFY(text.contains("==== Streaming Start"));
    QVERIFY2(!text.contains(key.toUtf8()), "the stream key is in the log");
}

// Two stop results meet: the output's failure, reported by hand, and the real stop that was asked
// just before. The client must get the notice, a false reply, and then a true one when the real
// stop completes.
void TestRecorderDispatch::fullDiskStopIsAnswered()
{
    const QString path = m_engine.root() + "/rec/full.mp4";
    m_engine.send(command(Type_StartRecord, path));
    QVERIFY(reply(Type_StartRecord, true));
    OBSBasic *main = m_engine.main();
    // The stop is asked, and the output ends for lack of space before the stop completes.
    main->StopRecording();
    // Called right after StopRecording, with no return to the event loop in between, so the
    // failure is handled while the asked stop is still open.
    main->RecordingStop(OBS_OUTPUT_NO_SPACE, QString());
    YqYavOBSMessage notice;
    QVERIFY(m_engine.waitFor([](const YqYavOBSMessage &m) { return isType(m, Type_RecordingError); }, 5000,
                             &notice));
    QCOMPARE(notice.text1, QString(App()->GetString("Output.RecordNoSpace.Msg")));
    // Both sides of the comparison above would be equal if the lookup merely gave back its key, so
    // a real translation is asked for as well.
    QVERIFY(notice.text1 != "Output.RecordNoSpace.Msg");
    QVERIFY(reply(Type_StopRecord, false));
    // The engine's own stop follows.
    QVERIFY(reply(Type_StopRecord, true));
    QTRY_VERIFY_WITH_TIMEOUT(!m_engine.main()->OutputHandler()->RecordingActive(), 30000);
    // recordingStopCodes() and others check for an empty list, so nothing may be carried over.
    m_engine.received().clear();
}

// A file that can't be written is refused, answered once, before the engine is asked: a start
// the engine's muxer fails leaves the output broken (the next start crashes in it, a quit
// corrupts the heap).
void TestRecorderDispatch::unwritablePathFailsTheStart_data()
{
    QTest::addColumn<QString>("path");
    // No folder can be created under /proc, not even by root, so this row fails whatever rights
    // the test runs with.
    QTest::newRow("no such folder") << "/proc/no such folder/record.mp4";
    QTest::newRow("folder is a file") << m_engine.root() + "/rec/a file/record.mp4";
}

void TestRecorderDispatch::unwritablePathFailsTheStart()
{
    QFETCH(QString, path);
    // An ordinary file stands where the second row's path needs a folder. It is made again for
    // each row, which does no harm to the first.
    QFile plain(m_engine.root() + "/rec/a file");
    QVERIFY(plain.open(QIODevice::WriteOnly));
    plain.close();
    m_engine.received().clear();
    m_engine.client()->startRecord(path);
    QVERIFY(reply(Type_StartRecord, false));
    QTRY_VERIFY_WITH_TIMEOUT(!m_engine.main()->OutputHandler()->RecordingActive(), 30000);
    const char *engineError = obs_output_get_last_error(m_engine.main()->OutputHandler()->recordingOutput);
    // An error text on the output would mean that the engine had been asked to start after all;
    // null and empty both count as none.
    QVERIFY2(!engineError || !*engineError, engineError);
    // The first reply has been taken out already; a second one gets a second to arrive before the
    // list is searched.
    QTest::qWait(1000);
    for (const YqYavOBSMessage &m : m_engine.received())
        QVERIFY2(!(m.nType == Type_Response && m.spare == Type_StartRecord), "a second reply to the start");
    m_engine.received().clear();
}

// Notices beginning with "Output." are translation keys, which the test looks up; the others are
// compared as they stand. The output's own error text shows up for the general error alone: "mux
// died" follows the sentence after a blank line, while "disk" in the first row is dropped.
void TestRecorderDispatch::recordingStopCodes_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("lastError");
    QTest::addColumn<QString>("notice");
    const QString unspecified = "An unspecified error occurred while recording.";
    QTest::newRow("no space") << int(OBS_OUTPUT_NO_SPACE) << "disk" << "Output.RecordNoSpace.Msg";
    QTest::newRow("unsupported") << int(OBS_OUTPUT_UNSUPPORTED) << "" << "Output.RecordFail.Unsupported";
    QTest::newRow("encode error") << int(OBS_OUTPUT_ENCODE_ERROR) << "" << "Output.RecordError.EncodeErrorMsg";
    QTest::newRow("error with text") << int(OBS_OUTPUT_ERROR) << "mux died" << unspecified + "\n\nmux died";
    QTest::newRow("error without text") << int(OBS_OUTPUT_ERROR) << "" << unspecified;
    QTest::newRow("bad path") << int(OBS_OUTPUT_BAD_PATH) << "" << unspecified;
}

void TestRecorderDispatch::recordingStopCodes()
{
    QFETCH(int, code);
    QFETCH(QString, lastError);
    QFETCH(QString, notice);
    if (notice.startsWith("Output."))
        notice = QString::fromUtf8(App()->GetString(notice.toUtf8().constData()));
    m_engine.received().clear();
    // The handler is called directly while no recording runs, so a notice is due but no reply to a
    // stop command.
    m_engine.main()->RecordingStop(code, lastError);
    YqYavOBSMessage message;
    QVERIFY(m_engine.waitFor([](const YqYavOBSMessage &m) { return isType(m, Type_RecordingError); }, 5000,
                             &message));
    QCOMPARE(message.text1, notice);
    QTest::qWait(100);
    // No stop was asked: nothing else.
    QVERIFY(m_engine.received().isEmpty());
}

// Success is reported as a reply to the stop command, and every other code here as an error
// notice. The output's own error texts, such as "socket closed", must not appear in it. The encode
// error has no text, so its notice is expected with an empty one.
void TestRecorderDispatch::streamingStopCodes_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("lastError");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("text");
    QTest::newRow("done") << int(OBS_OUTPUT_SUCCESS) << "" << int(Type_Response) << "";
    QTest::newRow("disconnected") << int(OBS_OUTPUT_DISCONNECTED) << "socket closed" << int(Type_StreamingError)
                                  << "Output.ConnectFail.Disconnected";
    QTest::newRow("connect failed") << int(OBS_OUTPUT_CONNECT_FAILED) << "" << int(Type_StreamingError)
                                    << "Output.ConnectFail.ConnectFailed";
    QTest::newRow("bad path") << int(OBS_OUTPUT_BAD_PATH) << "x" << int(Type_StreamingError)
                              << "Output.ConnectFail.BadPath";
    QTest::newRow("invalid stream") << int(OBS_OUTPUT_INVALID_STREAM) << "" << int(Type_StreamingError)
                                    << "Output.ConnectFail.InvalidStream";
    QTest::newRow("other") << int(OBS_OUTPUT_ERROR) << "boom" << int(Type_StreamingError)
                           << "Output.ConnectFail.Error";
    QTest::newRow("encode error") << int(OBS_OUTPUT_ENCODE_ERROR) << "" << int(Type_StreamingError) << "";
}

void TestRecorderDispatch::streamingStopCodes()
{
    QFETCH(int, code);
    QFETCH(QString, lastError);
    QFETCH(int, type);
    QFETCH(QString, text);
    if (text.startsWith("Output."))
        text = QString::fromUtf8(App()->GetString(text.toUtf8().constData()));
    m_engine.received().clear();
    m_engine.main()->StreamingStop(code, lastError);
    YqYavOBSMessage message;
    // Takes the first message of whatever type, so that a wrong type fails the comparison below
    // instead of running into the time limit.
    QVERIFY(m_engine.waitFor([](const YqYavOBSMessage &) { return true; }, 5000, &message));
    QCOMPARE(int(message.nType), type);
    if (type == Type_Response) {
        QCOMPARE(message.spare, int(Type_StopStreaming));
        QVERIFY(message.flag);
    } else {
        QCOMPARE(message.text1, text);
    }
    QTest::qWait(100);
    // Exactly one message per stop: a notice and a reply together would fail here.
    QVERIFY(m_engine.received().isEmpty());
}

// Has to be the last test, since the engine is gone afterwards.
void TestRecorderDispatch::quit()
{
    OBSBasic *main = m_engine.main();
    // QPointer turns null when the object is deleted, which is how the later deletion is seen; the
    // plain pointer must not be used after that.
    QPointer<OBSBasic> guard(main);
    m_engine.received().clear();
    // Passed straight to the main object instead of through the channel, so that the state can be
    // checked the moment the call returns.
    main->onReceivedClientMessage(command(Type_QuitOBS));
    QVERIFY(main->Quitting());
    // The engine is down at once; the object goes later; until then commands are ignored and
    // a second quit does nothing.
    QVERIFY(!obs_initialized());
    QVERIFY(guard);
    main->onReceivedClientMessage(command(Type_StopRecord));
    main->onReceivedClientMessage(command(Type_QuitOBS));
    QTRY_VERIFY_WITH_TIMEOUT(!guard, 5000);
    QTest::qWait(200);
    QVERIFY(m_engine.received().isEmpty());
}

QTEST_GUILESS_MAIN(TestRecorderDispatch)
#include "tst_recorder_dispatch.moc"
