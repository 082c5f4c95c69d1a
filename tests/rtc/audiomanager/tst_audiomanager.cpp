// The audio device managers (microphone and speaker) on the stand-in's virtual devices.
#include "../RtcTestSupport.h"

#include "CAgoraAudioManager.h"
#include "CAgoraMixingManager.h"
#include "logcapture/YqLogCapture.h"

#include <QtTest>

using Kind = RtcStandIn::DeviceKind;
using Device = RtcStandIn::Device;

namespace {
// Asked for afresh on each use, so the tests keep no pointer across the quit() in each reset().
CAgoraMediaManager* manager()
{
    return CAgoraMediaManager::instance();
}
CAgoraAudioManager* mic()
{
    return manager()->microphoneManager();
}
CAgoraAudioManager* speaker()
{
    return manager()->speakerManager();
}
} // namespace

class TestAudioManager : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        RtcTest::reset();
        // The loopback device sits in the middle and the current one last, so tests can see both
        // filtering and reordering.
        RtcStandIn::setDevices(Kind::Recording, {{"Built-in Microphone", "mic-a"},
                                                 {"YavLoop", "loop"},
                                                 {"USB Headset Microphone", "mic-b"}});
        RtcStandIn::setCurrentDevice(Kind::Recording, "mic-b");
        QVERIFY(manager()->initAgoraSDK(QStringLiteral("0123456789abcdef0123456789abcdef"), true));
        RtcStandIn::clearLog();
    }
    void cleanupTestCase() { manager()->quit(true); }

    void currentDeviceIsListedFirst();
    void deviceListIgnoresEmptyDuplicateAndUnreadableEntries();
    void devicesMapLeavesOutTheLoopbackDevice_data();
    void devicesMapLeavesOutTheLoopbackDevice();
    void selectByNamePrefixKeepsVolumeAndSavesNothing_data();
    void selectByNamePrefixKeepsVolumeAndSavesNothing();
    void selectByIdSavesTheId_data();
    void selectByIdSavesTheId();
    void volumeMapping_data();
    void volumeMapping();
    void speakerVolumeIsThePlaybackSignal();
    void defaultDeviceAndIdByName();
    void micTestTwiceIsRefused();
    void speakerTestStopsAndRestartsTheMicTest_data();
    void speakerTestStopsAndRestartsTheMicTest();
    void speakerTestInAChannelIsALoopingEffect();
    void withoutDeviceManager();
};

void TestAudioManager::currentDeviceIsListedFirst()
{
    // mic-b moves from third place to the front and the others keep the engine's order. The
    // loopback device stays in this list, unlike in the devices map.
    QCOMPARE(mic()->GetDeviceList(),
             (QStringList{"USB Headset Microphone", "Built-in Microphone", "YavLoop"}));
    QCOMPARE(mic()->GetCurDevice(), QStringLiteral("USB Headset Microphone"));
    QCOMPARE(mic()->GetCurDeviceID(), QStringLiteral("mic-b"));
}

void TestAudioManager::deviceListIgnoresEmptyDuplicateAndUnreadableEntries()
{
    // Index 0 has no name, 1 and 2 share one, 3 is made unreadable below and 4 is in use: five
    // entries leave Headphones, then Speakers.
    RtcStandIn::setDevices(Kind::Playback, {{"", "nameless"}, {"Speakers", "s1"}, {"Speakers", "s2"}, {"Broken", "x"},
                                            {"Headphones", "h"}});
    RtcStandIn::setFailingDeviceIndex(Kind::Playback, 3);
    RtcStandIn::setCurrentDevice(Kind::Playback, "h");
    // Must exist before the list is built, as the note about the double name is logged during that
    // call.
    YqLogCapture log;
    QCOMPARE(speaker()->GetDeviceList(), (QStringList{"Headphones", "Speakers"}));
    QVERIFY(log.anyContains(QStringLiteral("listed twice")));
    QCOMPARE(speaker()->getDevicesMap().value("h"), QStringLiteral("Headphones"));
    QVERIFY(!speaker()->getDevicesMap().contains("nameless"));
    QVERIFY(!speaker()->getDevicesMap().contains("x"));
    // An empty collection lists nothing and selects nothing.
    RtcStandIn::setDevices(Kind::Playback, {});
    QVERIFY(speaker()->GetDeviceList().isEmpty());
    QVERIFY(!speaker()->SetCurDevice(QStringLiteral("Headphones")));
}

void TestAudioManager::devicesMapLeavesOutTheLoopbackDevice_data()
{
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("currentName");
    QTest::newRow("another device is current") << "mic-b" << "USB Headset Microphone";
    // The expected name is empty because the loopback device, when current, keeps its entry but
    // loses its name.
    QTest::newRow("the loopback device is current") << "loop" << "";
}

void TestAudioManager::devicesMapLeavesOutTheLoopbackDevice()
{
    QFETCH(QString, current);
    QFETCH(QString, currentName);
    // Lower case and with a suffix, this name is still recognised as the loopback device.
    RtcStandIn::setDevices(Kind::Recording, {{"Built-in Microphone", "mic-a"},
                                             {"yavloop (2ch)", "loop"},
                                             {"USB Headset Microphone", "mic-b"}});
    RtcStandIn::setCurrentDevice(Kind::Recording, current);
    const QMap<QString, QString> map = mic()->getDevicesMap();
    QCOMPARE(map.value("mic-a"), QStringLiteral("Built-in Microphone"));
    // contains() is needed because value() gives an empty text both for the blank entry and for a
    // missing one.
    QCOMPARE(map.contains("loop"), current == "loop");
    QCOMPARE(map.value(current), currentName);
    // Of three devices all stay when loop is current; otherwise loop drops out and 2 remain.
    QCOMPARE(map.size(), current == "loop" ? 3 : 2);
}

void TestAudioManager::selectByNamePrefixKeepsVolumeAndSavesNothing_data()
{
    QTest::addColumn<QString>("wanted");
    QTest::addColumn<QString>("selected"); // empty: refused
    QTest::newRow("first three letters") << "USB" << "mic-b";
    QTest::newRow("device name continued") << "Built-in Microphone (2)" << "mic-a";
    QTest::newRow("letter case differs") << "usb" << "";
    QTest::newRow("no such device") << "Webcam" << "";
    QTest::newRow("empty") << "" << "";
}

void TestAudioManager::selectByNamePrefixKeepsVolumeAndSavesNothing()
{
    QFETCH(QString, wanted);
    QFETCH(QString, selected);
    // A mark set beforehand, so that a different volume written during the change of device would
    // show.
    RtcStandIn::setDeviceVolume(Kind::Recording, 77);
    QCOMPARE(mic()->SetCurDevice(wanted), !selected.isEmpty());
    // mic-b was current from init(), so a refused name must leave it there; the Built-in row is
    // the one that really moves the selection.
    QCOMPARE(RtcStandIn::currentDevice(Kind::Recording), selected.isEmpty() ? QStringLiteral("mic-b") : selected);
    QCOMPARE(RtcStandIn::deviceVolume(Kind::Recording), 77);
    QVERIFY(RtcTest::userSetting("device/audioindevice").isEmpty());
}

void TestAudioManager::selectByIdSavesTheId_data()
{
    QTest::addColumn<bool>("microphone");
    QTest::addColumn<QString>("id");
    QTest::addColumn<bool>("selected");
    QTest::newRow("microphone") << true << "mic-a" << true;
    // loop is a listed device, so it is refused for being the loopback and not for being unknown.
    QTest::newRow("the loopback device is never chosen") << true << "loop" << false;
    QTest::newRow("unknown id") << true << "nope" << false;
    QTest::newRow("empty id") << true << "" << false;
    QTest::newRow("speaker") << false << "spk-usb" << true;
}

void TestAudioManager::selectByIdSavesTheId()
{
    QFETCH(bool, microphone);
    QFETCH(QString, id);
    QFETCH(bool, selected);
    CAgoraAudioManager* device = microphone ? mic() : speaker();
    const QString key = microphone ? QStringLiteral("device/audioindevice") : QStringLiteral("device/audiooutdevice");
    const Kind kind = microphone ? Kind::Recording : Kind::Playback;
    const QString before = RtcStandIn::currentDevice(kind);
    QCOMPARE(device->SetCurDeviceWithId(id), selected);
    QCOMPARE(RtcTest::userSetting(key), selected ? id : QString());
    QCOMPARE(RtcStandIn::currentDevice(kind), selected ? id : before);
    // An engine refusal saves nothing.
    if (selected) {
        // The first selection wrote this file; without removing it the old id would hide whether
        // the refused call saved anything.
        QFile::remove(CYqYavCore::instance()->getUserInfoFilePath());
        RtcStandIn::setResult(microphone ? "setRecordingDevice" : "setPlaybackDevice", -2);
        QVERIFY(!device->SetCurDeviceWithId(id));
        QVERIFY(RtcTest::userSetting(key).isEmpty());
    }
}

// The engine's range is 0 to 255: value * 255 / 100, rounded. 1 gives 2.55 and so 3; 33 gives
// 84.15 and so 84. Reading back rounds too: 84 * 100 / 255 is 32.9, hence 33, where cutting off
// would give 32.
void TestAudioManager::volumeMapping_data()
{
    QTest::addColumn<int>("set");
    QTest::addColumn<int>("engine");
    QTest::addColumn<int>("readBack");
    QTest::newRow("50 -> 128 (127.5 rounds up)") << 50 << 128 << 50;
    QTest::newRow("0") << 0 << 0 << 0;
    QTest::newRow("100") << 100 << 255 << 100;
    QTest::newRow("1 -> 3") << 1 << 3 << 1;
    QTest::newRow("33 -> 84") << 33 << 84 << 33;
    // Values outside 0 to 100 are clamped, so the read-back gives the limit and not the number
    // asked for.
    QTest::newRow("negative clamped") << -20 << 0 << 0;
    QTest::newRow("huge clamped") << 100000 << 255 << 100;
}

void TestAudioManager::volumeMapping()
{
    QFETCH(int, set);
    QFETCH(int, engine);
    QFETCH(int, readBack);
    QVERIFY(mic()->SetVolume(set));
    QCOMPARE(RtcStandIn::deviceVolume(Kind::Recording), engine);
    QCOMPARE(mic()->GetVolume(), readBack);
    QCOMPARE(mic()->GetSystemVolume(), readBack);
    // SetSystemVolume() here, because the speaker's SetVolume() outside a test leaves the device's
    // own volume alone.
    speaker()->SetSystemVolume(set);
    QCOMPARE(RtcStandIn::deviceVolume(Kind::Playback), engine);
    QCOMPARE(speaker()->GetSystemVolume(), readBack);
}

void TestAudioManager::speakerVolumeIsThePlaybackSignal()
{
    RtcStandIn::setDeviceVolume(Kind::Playback, 90);
    // Outside a test only the playback signal changes, and the call reports false.
    QVERIFY(!speaker()->SetVolume(50));
    // 50 is scaled as for devices, 127.5 rounding up to 128, and the device volume stays at the 90
    // set above.
    QCOMPARE(manager()->mixingManager()->GetPlaybackSignalVolume(), 128);
    QVERIFY(RtcStandIn::parameters().contains(QStringLiteral("setInt che.audio.playout.signal.volume=128")));
    QCOMPARE(RtcStandIn::deviceVolume(Kind::Playback), 90);
    QCOMPARE(speaker()->GetVolume(), 50);
    // Muting the speaker only remembers it; the microphone mutes its device.
    QVERIFY(speaker()->SetMute(true));
    QVERIFY(speaker()->IsMute());
    QVERIFY(!RtcStandIn::deviceMute(Kind::Playback));
    QVERIFY(mic()->SetMute(true));
    QVERIFY(RtcStandIn::deviceMute(Kind::Recording));
    QVERIFY(mic()->IsSystemMute());
}

void TestAudioManager::defaultDeviceAndIdByName()
{
    QCOMPARE(mic()->GetDefaultDeviceId(), QStringLiteral("mic-b")); // none named "default": the current
    RtcStandIn::setDevices(Kind::Recording, {{"Mic", "m"}, {"default (Mic)", "d"}, {"Default", "D"}});
    // The name need not be exactly default: the second entry wins, not Mic and not Default.
    QCOMPARE(mic()->GetDefaultDeviceId(), QStringLiteral("d"));
    QCOMPARE(mic()->GetDevIdByName("Mic"), QStringLiteral("m"));
    // An exact match, unlike SetCurDevice(), which takes a beginning of the name.
    QVERIFY(mic()->GetDevIdByName("Mi").isEmpty());
}

void TestAudioManager::micTestTwiceIsRefused()
{
    QCOMPARE(mic()->StartMicTest(), 0);
    // -1 tells of the wrong state: a test already running here, none running in the second stop
    // below.
    QCOMPARE(mic()->StartMicTest(), -1);
    QVERIFY(RtcStandIn::calls().contains(QStringLiteral("startRecordingDeviceTest(50)")));
    QCOMPARE(mic()->StopMicTest(), 0);
    QCOMPARE(mic()->StopMicTest(), -1);
}

void TestAudioManager::speakerTestStopsAndRestartsTheMicTest_data()
{
    QTest::addColumn<bool>("restart");
    QTest::newRow("restart") << true;
    QTest::newRow("no restart") << false;
}

void TestAudioManager::speakerTestStopsAndRestartsTheMicTest()
{
    QFETCH(bool, restart);
    QCOMPARE(mic()->StartMicTest(), 0);
    RtcStandIn::setCurrentDevice(Kind::Playback, "spk-usb");
    // Starting the speaker test ends the microphone test, and the quotes in the path reach the
    // device test unchanged.
    QCOMPARE(speaker()->StartAudioTest(QStringLiteral("/sounds/ding \"1\".wav")), 0);
    QVERIFY(!mic()->isTesting());
    QVERIFY(RtcStandIn::calls().contains(QStringLiteral("startPlaybackDeviceTest(/sounds/ding \"1\".wav)")));
    // Changed while the test runs: the stop must keep 99, so the volume to restore cannot be one
    // saved at the start.
    RtcStandIn::setDeviceVolume(Kind::Playback, 99);
    QCOMPARE(speaker()->StopAudioTest(restart), 0);
    QCOMPARE(mic()->isTesting(), restart);
    // The devices and volumes around the stop are put back.
    QCOMPARE(RtcStandIn::currentDevice(Kind::Playback), QStringLiteral("spk-usb"));
    QCOMPARE(RtcStandIn::deviceVolume(Kind::Playback), 99);
    QCOMPARE(speaker()->StopAudioTest(restart), -1);
}

void TestAudioManager::speakerTestInAChannelIsALoopingEffect()
{
    // No channel is really joined; this flag is enough to send the sound through the effect
    // parameter instead of the device test.
    manager()->setInChannel(true);
    QCOMPARE(speaker()->StartAudioTest(QStringLiteral("C:\\a\\b.wav")), 0);
    // The path is put into JSON, so each backslash is doubled: C:\a\b.wav becomes C:\\a\\b.wav.
    // The soundId 0 is the one the stop below names.
    QCOMPARE(RtcStandIn::parameters(),
             QStringList{QStringLiteral("setObject che.audio.game_play_effect={\"soundId\":0,\"filePath\":\"C:\\\\a\\\\b.wav\","
                                        "\"loopCount\":-1,\"pitch\":1.000000,\"pan\":0.000000,\"gain\":100,\"send2far\":0,"
                                        "\"startPos\":0}")});
    QCOMPARE(RtcStandIn::countCalls(QStringLiteral("startPlaybackDeviceTest")), 0);
    QCOMPARE(speaker()->StopAudioTest(true), 0);
    QCOMPARE(RtcStandIn::parameters().last(), QStringLiteral("setInt che.audio.game_stop_effect=0"));
    // If a check above fails, this line is not reached and the reset() in init() clears the flag.
    manager()->setInChannel(false);
}

void TestAudioManager::withoutDeviceManager()
{
    RtcStandIn::setInterfaceAvailable(agora::rtc::AGORA_IID_AUDIO_DEVICE_MANAGER, false);
    // A separate object, since the manager's own microphone was set up in init() before the
    // interface was withdrawn.
    CAgoraAudioManager lonely(true);
    QVERIFY(!lonely.Create(nullptr));
    QVERIFY(lonely.GetDeviceList().isEmpty());
    QVERIFY(lonely.GetCurDeviceID().isEmpty());
    QVERIFY(!lonely.SetVolume(50));
    QCOMPARE(lonely.GetVolume(), 0);
    QCOMPARE(lonely.StartMicTest(), -1);
    QVERIFY(!lonely.SetCurDeviceWithId("mic-a"));
}

QTEST_GUILESS_MAIN(TestAudioManager)
#include "tst_audiomanager.moc"
