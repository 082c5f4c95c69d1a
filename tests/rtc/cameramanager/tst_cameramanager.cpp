// The camera manager on the stand-in's virtual cameras.
#include "../RtcTestSupport.h"

#include "CAgoraCameraManager.h"

#include <QtTest>

using Kind = RtcStandIn::DeviceKind;

namespace {
// Looks the object up through the media manager on each call and keeps no pointer of its own, so
// every test works on the camera manager that belongs to the current SDK state.
CAgoraCameraManager* camera()
{
    return CAgoraMediaManager::instance()->cameraManager();
}
bool start()
{
    return CAgoraMediaManager::instance()->initAgoraSDK(QStringLiteral("0123456789abcdef0123456789abcdef"), true);
}
} // namespace

class TestCameraManager : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        RtcTest::reset();
        // Three cameras, but the third has no name. listAndMap() expects two entries from these
        // three, and selectByIdSavesTheName() expects cam-c to be refused.
        RtcStandIn::setDevices(Kind::Camera, {{"FaceTime HD Camera", "cam-a"}, {"USB Camera", "cam-b"}, {"", "cam-c"}});
        // The engine starts on cam-b, so a test that selects cam-a can tell a real switch from a
        // selection that was left alone.
        RtcStandIn::setCurrentDevice(Kind::Camera, "cam-b");
    }
    void cleanupTestCase() { CAgoraMediaManager::instance()->quit(true); }

    void savedCameraIsSelectedAtCreate_data();
    void savedCameraIsSelectedAtCreate();
    void listAndMap();
    void selectByExactName_data();
    void selectByExactName();
    void selectByIdSavesTheName();
    void muteSwitchesTheLocalStream_data();
    void muteSwitchesTheLocalStream();
    void cameraTest();
};

void TestCameraManager::savedCameraIsSelectedAtCreate_data()
{
    QTest::addColumn<QString>("saved");
    QTest::addColumn<QString>("current");
    QTest::newRow("none saved: the engine's default stays") << "" << "cam-b";
    QTest::newRow("saved camera") << "FaceTime HD Camera" << "cam-a";
    // A saved name that matches no device must lead to no setDevice call at all, not to a failed
    // one.
    QTest::newRow("saved camera gone") << "Old Camera" << "cam-b";
}

void TestCameraManager::savedCameraIsSelectedAtCreate()
{
    QFETCH(QString, saved);
    QFETCH(QString, current);
    // The first row leaves the setting unwritten instead of writing an empty name.
    if (!saved.isEmpty())
        RtcTest::setUserSetting("device/curCameraName", saved);
    QVERIFY(start());
    // The count tells an untouched default from one that was set again: both would leave cam-b
    // current, so the next comparison alone could not show the difference.
    QCOMPARE(RtcStandIn::countCalls("setDevice("), saved == "FaceTime HD Camera" ? 1 : 0);
    QCOMPARE(RtcStandIn::currentDevice(Kind::Camera), current);
}

void TestCameraManager::listAndMap()
{
    QVERIFY(start());
    // The current camera, USB Camera, is expected first although setDevices() gave it second. The
    // nameless cam-c is left out.
    QCOMPARE(camera()->GetDeviceList(), (QStringList{"USB Camera", "FaceTime HD Camera"}));
    // The map runs from device id to name, the reverse of what selecting by name needs.
    const QMap<QString, QString> map = camera()->getDevicesMap();
    QCOMPARE(map.size(), 2);
    QCOMPARE(map.value("cam-a"), QStringLiteral("FaceTime HD Camera"));
    QCOMPARE(camera()->GetCurDeviceID(), QStringLiteral("cam-b"));
}

void TestCameraManager::selectByExactName_data()
{
    QTest::addColumn<QString>("wanted");
    QTest::addColumn<bool>("selected");
    QTest::newRow("exact") << "FaceTime HD Camera" << true;
    QTest::newRow("letter case differs") << "facetime hd camera" << false;
    QTest::newRow("prefix only") << "FaceTime" << false;
}

void TestCameraManager::selectByExactName()
{
    QFETCH(QString, wanted);
    QFETCH(bool, selected);
    QVERIFY(start());
    QCOMPARE(camera()->SetCurDevice(wanted), selected);
    QCOMPARE(RtcStandIn::currentDevice(Kind::Camera), selected ? QStringLiteral("cam-a") : QStringLiteral("cam-b"));
    // GetCurDeviceName() tells the camera chosen through this class, not the one the engine uses:
    // after a refused name the engine is still on cam-b, yet the result is empty.
    QCOMPARE(camera()->GetCurDeviceName(), selected ? wanted : QString());
}

void TestCameraManager::selectByIdSavesTheName()
{
    QVERIFY(start());
    QVERIFY(camera()->SetCurDeviceWithId("cam-a"));
    QCOMPARE(camera()->GetCurDeviceName(), QStringLiteral("FaceTime HD Camera"));
    // A refused camera is saved all the same, so that the next start tries it again.
    RtcStandIn::setResult("setDevice", -4);
    QVERIFY(!camera()->SetCurDeviceWithId("cam-b"));
    QCOMPARE(camera()->GetCurDeviceName(), QStringLiteral("USB Camera"));
    QVERIFY(!camera()->SetCurDeviceWithId("cam-c")); // no name
}

void TestCameraManager::muteSwitchesTheLocalStream_data()
{
    QTest::addColumn<bool>("mute");
    QTest::addColumn<QString>("value");
    // The engine switches mean "on", so the value is the inverse of mute: muting sends false.
    QTest::newRow("mute") << true << "false";
    QTest::newRow("unmute") << false << "true";
}

void TestCameraManager::muteSwitchesTheLocalStream()
{
    QFETCH(bool, mute);
    QFETCH(QString, value);
    QVERIFY(start());
    RtcStandIn::clearLog();
    QVERIFY(camera()->SetMute(mute));
    QCOMPARE(camera()->IsMute(), mute);
    // One call carries all four switches. QString::arg() replaces every %1 at once, so for mute
    // each of the four keys gets false.
    QCOMPARE(RtcStandIn::parameters(),
             QStringList{QStringLiteral("setParameters {\"rtc.video.capture\":%1,\"che.video.local.capture\":%1,"
                                        "\"che.video.local.render\":%1,\"che.video.local.send\":%1}")
                             .arg(value)});
    // Without the engine's parameter interface the switches can't be sent, and SetMute() must
    // report that as false.
    RtcStandIn::setInterfaceAvailable(agora::rtc::AGORA_IID_RTC_ENGINE_PARAMETER, false);
    QVERIFY(!camera()->SetMute(mute));
}

void TestCameraManager::cameraTest()
{
    QVERIFY(start());
    int view = 0;
    RtcStandIn::clearLog();
    QCOMPARE(camera()->StopCameraTest(), 0); // none running
    QCOMPARE(camera()->StartCameraTest(&view), 0);
    QCOMPARE(camera()->StartCameraTest(&view), -1);
    // The exact list also proves what was not called: the idle stop before the start and the
    // refused second start left no trace in the engine.
    QCOMPARE(RtcStandIn::calls(), (QStringList{"setupLocalVideo(view,1,,0)", "enableLocalVideo(true)", "startDeviceTest(view)"}));
    QCOMPARE(camera()->StopCameraTest(), 0);
    QVERIFY(RtcStandIn::calls().contains("stopDeviceTest()"));
    // A camera manager made on its own, not taken from the media manager, must answer with
    // failures and an empty list.
    CAgoraCameraManager lonely;
    QCOMPARE(lonely.StartCameraTest(&view), -1);
    QVERIFY(lonely.GetDeviceList().isEmpty());
    QVERIFY(!lonely.SetCurDevice("USB Camera"));
}

QTEST_GUILESS_MAIN(TestCameraManager)
#include "tst_cameramanager.moc"
