// The media actions that reach the device managers, local video through the private switch, and
// the system-audio loopback.
#include "../RtcTestSupport.h"

#include <QtTest>

namespace {

const QString kAppId = QStringLiteral("0123456789abcdef0123456789abcdef");

CAgoraMediaManager* manager()
{
    return CAgoraMediaManager::instance();
}

// The engine calls since `first` that begin like one of the expected calls, in call order.
QStringList callsLike(int first, const QStringList& expected)
{
    // Returns the matching prefixes and not the full calls, so the result compares directly with
    // the expected list. Calls that match nothing are dropped, while order and repeats stay: an
    // off, setDevice(cam-usb, off sequence gives three entries.
    QStringList out;
    for (const QString& call : RtcTest::callsSince(first)) {
        for (const QString& wanted : expected) {
            if (call.startsWith(wanted)) {
                out << wanted;
                break;
            }
        }
    }
    return out;
}

// Compared as plain text, so the order of the keys and the spacing count, not just the JSON
// values.
const QByteArray kLocalVideoOff =
    "setParameters {\"rtc.video.capture\":false,\"che.video.local.capture\":false,\"che.video.local.render\":false,\"che.video.local.send\":false}";
const QByteArray kLocalVideoOn =
    "setParameters {\"rtc.video.capture\":true,\"che.video.local.capture\":true,\"che.video.local.render\":true,\"che.video.local.send\":true}";

} // namespace

// Qt Test runs init() before every data row as well, so a row never depends on the calls or the
// engine of the row before it.
class TestMediaControl : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        RtcTest::reset();
        QVERIFY(manager()->initAgoraSDK(kAppId, true));
    }
    void cleanupTestCase() { manager()->quit(true); }

    void actions_data();
    void actions();
    void withoutEngineNoActionRuns();
    void enableLocalVideo_data();
    void enableLocalVideo();
    void loopbackRecordsFromTheVirtualDevice();
    void loopbackWithoutTheVirtualDevice();
    void loopbackDisabledTwiceStopsOnce();
    void loopbackWithoutEngineKeepsTheFlag();
    void quitSwitchesLoopbackOff();
};

void TestMediaControl::actions_data()
{
    QTest::addColumn<int>("action");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("expected");
    // The expected text stops after the device id, without a closing parenthesis, so whatever
    // follows the id in the logged call is not checked.
    QTest::newRow("6 microphone") << 6 << "USB Headset Microphone" << QStringList{"setRecordingDevice(mic-usb"};
    QTest::newRow("7 speaker") << 7 << "USB Headset" << QStringList{"setPlaybackDevice(spk-usb"};
    QTest::newRow("8 camera: capture off, switch, on")
        << 8 << "USB Camera" << QStringList{QString(kLocalVideoOff), "setDevice(cam-usb", QString(kLocalVideoOn)};
    QTest::newRow("9 speaker test") << 9 << "/tmp/ring.wav" << QStringList{"startPlaybackDeviceTest(/tmp/ring.wav)"};
    QTest::newRow("10 speaker test stop") << 10 << "" << QStringList{"stopPlaybackDeviceTest("};
    // The volume indication has to be set before the test starts, with the same interval of 50 in
    // both calls; the stop row expects it back at 0 before the test ends.
    QTest::newRow("11 microphone test")
        << 11 << ""
        << QStringList{"setObject che.audio.volume_indication={\"interval\":50", "startRecordingDeviceTest(50)"};
    QTest::newRow("12 microphone test stop")
        << 12 << "" << QStringList{"setObject che.audio.volume_indication={\"interval\":0", "stopRecordingDeviceTest("};
    QTest::newRow("13 camera on") << 13 << "" << QStringList{QString(kLocalVideoOn)};
    QTest::newRow("14 camera on") << 14 << "" << QStringList{QString(kLocalVideoOn)};
    for (int action = 15; action <= 18; ++action)
        QTest::newRow(qPrintable(QStringLiteral("%1 nothing").arg(action))) << action << "x" << QStringList();
}

void TestMediaControl::actions()
{
    QFETCH(int, action);
    QFETCH(QString, text);
    QFETCH(QStringList, expected);
    // Stopping needs a running test, switching the camera on a muted one.
    if (action == 10)
        manager()->mediaControl(9, QStringLiteral("/tmp/ring.wav"), 0);
    if (action == 12)
        manager()->mediaControl(11, QString(), 0);
    if (action == 13 || action == 14)
        manager()->setDeviceMute(YqGlobal::MediaCamera, true);
    // Taken after the preparation above: for action 12 the calls of action 11 lie before this
    // index and can't satisfy or spoil the comparison.
    const int first = RtcStandIn::calls().size();
    manager()->mediaControl(action, text, 0);
    // With an empty expected list callsLike() matches nothing and the comparison below would pass
    // whatever was called, so these rows compare the raw calls.
    if (expected.isEmpty())
        QCOMPARE(RtcTest::callsSince(first), QStringList());
    QCOMPARE(callsLike(first, expected), expected);
}

void TestMediaControl::withoutEngineNoActionRuns()
{
    manager()->quit(true);
    const int first = RtcStandIn::calls().size();
    // Runs from 0 to 19, so numbers on both sides of the tabled 6 to 18 are tried too.
    for (int action = 0; action <= 19; ++action)
        manager()->mediaControl(action, QStringLiteral("USB Camera"), 1);
    QVERIFY(RtcTest::callsSince(first).isEmpty());
}

void TestMediaControl::enableLocalVideo_data()
{
    QTest::addColumn<bool>("cameraMuted");
    QTest::addColumn<bool>("on");
    QTest::addColumn<QStringList>("expected");
    // Capture goes off, the same camera is selected again, then the wanted state.
    QTest::newRow("on") << false << true << QStringList{QString(kLocalVideoOff), "setDevice(cam-usb", QString(kLocalVideoOn)};
    QTest::newRow("off") << false << false << QStringList{QString(kLocalVideoOff), "setDevice(cam-usb", QString(kLocalVideoOff)};
    // A muted camera keeps its state: only the selection.
    QTest::newRow("muted camera") << true << true << QStringList{"setDevice(cam-usb"};
}

void TestMediaControl::enableLocalVideo()
{
    QFETCH(bool, cameraMuted);
    QFETCH(bool, on);
    QFETCH(QStringList, expected);
    // Selecting the camera comes before the index is taken, so the single setDevice( counted below
    // is the one made by enableLocalVideo().
    manager()->setCurDevice(YqGlobal::MediaCamera, QStringLiteral("USB Camera"));
    if (cameraMuted)
        manager()->setDeviceMute(YqGlobal::MediaCamera, true);
    const int first = RtcStandIn::calls().size();
    manager()->enableLocalVideo(on);
    const QStringList calls = RtcTest::callsSince(first);
    // Searches for both states and the public call, not just for the row's own list. A muted
    // camera that got an on or off text would therefore add an entry and fail.
    QCOMPARE(callsLike(first, {QString(kLocalVideoOff), QString(kLocalVideoOn), "setDevice(cam-usb", "enableLocalVideo("}), expected);
    QCOMPARE(calls.filter(QStringLiteral("setDevice(")).size(), 1);
    QCOMPARE(calls.filter(QStringLiteral("enableLocalVideo(")), QStringList());
    // The engine took the text: its capture follows.
    const long before = RtcStandIn::capturedFrames();
    QTest::qWait(300);
    // Frames may arrive only in the "on" row; with "off" or a muted camera the count has to stand
    // still for the 300 ms.
    QCOMPARE(RtcStandIn::capturedFrames() > before, on && !cameraMuted);
}

void TestMediaControl::loopbackRecordsFromTheVirtualDevice()
{
    // Two virtual devices are offered and the 2ch one must be taken. The quotes in its name test
    // the escaping.
    RtcStandIn::setDevices(RtcStandIn::DeviceKind::Playback, {{"Built-in Output", "spk-builtin"},
                                                              {"Soundflower (2ch) \"virtual\"", "sf-2ch"},
                                                              {"Soundflower (64ch)", "sf-64"}});
    manager()->setCurDevice(YqGlobal::MediaSpeaker, QStringLiteral("Built-in Output"));
    RtcStandIn::clearLog();
    manager()->setLoopbackEnable(true);
    QVERIFY(manager()->isLoopbackEnable());
    QVERIFY(manager()->isLoopbackActive());
    const QStringList parameters = RtcStandIn::parameters().filter(QStringLiteral("setParameters"));
    // The device name is written as a JSON string: its quote can't end the text early.
    QCOMPARE(parameters,
             (QStringList{"setParameters {\"che.audio.loopback.captureDeviceName\":\"Soundflower (2ch) \\\"virtual\\\"\"}",
                          "setParameters {\"che.audio.loopback.deviceName\":\"Soundflower (2ch) \\\"virtual\\\"\",\"che.audio.loopback.recording\":true}",
                          "setParameters {\"che.audio.set_default_playback_device\":\"sf-2ch\"}"}));
    // The default playback device is now sf-2ch, yet the manager still reports the speaker the
    // user chose. Switching off below relies on that choice to send spk-builtin again.
    QCOMPARE(manager()->getCurSpeakerName(), QStringLiteral("Built-in Output"));

    RtcStandIn::clearLog();
    manager()->setLoopbackEnable(false);
    QCOMPARE(RtcStandIn::parameters().filter(QStringLiteral("setParameters")),
             (QStringList{"setParameters {\"che.audio.loopback.recording\":false}",
                          "setParameters {\"che.audio.set_default_playback_device\":\"spk-builtin\"}"}));
    QVERIFY(!manager()->isLoopbackEnable());
    QCOMPARE(manager()->getCurSpeakerName(), QStringLiteral("Built-in Output"));
}

void TestMediaControl::loopbackWithoutTheVirtualDevice()
{
    RtcStandIn::clearLog();
    manager()->setLoopbackEnable(true);
    QVERIFY(RtcStandIn::parameters().filter(QStringLiteral("loopback")).isEmpty());
    // The enable flag records the request, the active state whether loopback really runs; without
    // a virtual device the two differ.
    QVERIFY(manager()->isLoopbackEnable());
    QVERIFY(!manager()->isLoopbackActive());
}

void TestMediaControl::loopbackDisabledTwiceStopsOnce()
{
    RtcStandIn::setDevices(RtcStandIn::DeviceKind::Playback,
                           {{"Built-in Output", "spk-builtin"}, {"Soundflower (2ch)", "sf-2ch"}});
    manager()->setLoopbackEnable(true);
    RtcStandIn::clearLog();
    manager()->setLoopbackEnable(false);
    manager()->setLoopbackEnable(false);
    // The enabling text also contains this key, which is why the log is cleared after switching
    // on.
    QCOMPARE(RtcStandIn::parameters().filter(QStringLiteral("che.audio.loopback.recording")).size(), 1);
}

void TestMediaControl::loopbackWithoutEngineKeepsTheFlag()
{
    manager()->quit(true);
    QVERIFY(!manager()->isLoopbackEnable());
    manager()->setLoopbackEnable(true);
    // Unlike a missing virtual device, a missing engine makes the request itself get dropped, so
    // the flag stays false.
    QVERIFY(!manager()->isLoopbackEnable());
}

void TestMediaControl::quitSwitchesLoopbackOff()
{
    RtcStandIn::setDevices(RtcStandIn::DeviceKind::Playback,
                           {{"Built-in Output", "spk-builtin"}, {"Soundflower (2ch)", "sf-2ch"}});
    manager()->setLoopbackEnable(true);
    QVERIFY(manager()->isLoopbackActive());
    RtcStandIn::clearLog();
    manager()->quit(true);
    QVERIFY(!manager()->isLoopbackActive());
    // The text is read after quit, and exactly one entry may match: the recording is stopped once
    // as the engine goes down.
    QCOMPARE(RtcStandIn::parameters().filter(QStringLiteral("che.audio.loopback.recording")),
             QStringList{"setParameters {\"che.audio.loopback.recording\":false}"});
}

// Runs on a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestMediaControl)
#include "tst_mediacontrol.moc"
