// The bridge as its callers use it, on the fake audio layer with the stand-in engine's speaker: the
// lobby's presence check and clean-up, the classroom's set-up through to another application's
// sound on the real device and the defaults given back, the failures, the user defaults.
#include "../../../rtc/RtcTestSupport.h"

#include "AudioMixDelegate.h"
#include "CYqAgoraControl.h"
#include "YLPUserDefaults.h"
#include "YqPlatformPaths.h"
#include "logcapture/YqLogCapture.h"
#include "loopback/YqLoopbackMachine.h"

#include <QDir>
#include <QFile>
#include <QtTest>

#include <atomic>
#include <cmath>
#include <thread>

namespace {
const char kAppId[] = "0123456789abcdef0123456789abcdef";
const char kNoPersistentData[] = "--no-persistent-data";

// The process's arguments as the application object reads them; one spare place for the
// "--no-persistent-data" a case switches on.
int g_argc = 0;
char* g_argv[8] = {};
void setNoPersistentData(bool on, int baseCount)
{
    g_argc = baseCount + (on ? 1 : 0);
}

float sine(int64_t frame, UInt32)
{
    return float(0.8 * std::sin(2.0 * M_PI * 440.0 * double(frame) / 48000.0));
}

float loudest(const std::vector<YqFakeAudioHal::Cycle>& cycles)
{
    float peak = 0;
    for (const YqFakeAudioHal::Cycle& cycle : cycles)
        for (float sample : cycle.samples)
            peak = std::max(peak, std::fabs(sample));
    return peak;
}
} // namespace

class TestAudioMixBridge : public QObject
{
    Q_OBJECT
public:
    explicit TestAudioMixBridge(int baseArgc) : m_baseArgc(baseArgc) {}

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void lobbySequenceChangesNoDevice();
    void presence_data();
    void presence();
    void classroomSequenceEndToEnd();
    void setupFailsWithoutAUsableDevice();
    void setupFailsWhenTheSwitchFails_data();
    void setupFailsWhenTheSwitchFails();
    void storedPreferenceUnlessNoPersistentData_data();
    void storedPreferenceUnlessNoPersistentData();
    void callsFromSeveralThreadsAreSerialised();

private:
    AudioObjectID idOf(const char* uid) { return m_machine->hal->deviceForUID(uid); }
    void setEngineSpeaker(AudioObjectID device)
    {
        RtcStandIn::setCurrentDevice(RtcStandIn::DeviceKind::Playback, device ? QString::number(device) : QString());
    }

    int m_baseArgc;
    std::unique_ptr<YqLoopbackMachine> m_machine;
    AudioObjectID m_speakers = 0;
    AudioObjectID m_headphones = 0;
};

void TestAudioMixBridge::initTestCase()
{
    RtcTest::reset();
    QVERIFY(CYqAgoraControl::instance()->initAgoraSDK(QLatin1String(kAppId), true));
}

void TestAudioMixBridge::cleanupTestCase()
{
    CAgoraMediaManager::instance()->quit(true);
}

void TestAudioMixBridge::init()
{
    m_machine = std::make_unique<YqLoopbackMachine>();
    m_speakers = m_machine->addSpeakers("speakers", [](YqFakeAudioHal::DeviceSpec& spec) {
        spec.volume = 0.6f;
        spec.latency = 100;
    });
    m_headphones = m_machine->addSpeakers("headphones", [](YqFakeAudioHal::DeviceSpec& spec) { spec.latency = 20; });
    m_machine->setDefaults(m_speakers);
    setEngineSpeaker(m_speakers);
    m_machine->hal->clearCalls();
    QFile::remove(YqPlatformPaths::appDataDir() + QStringLiteral("/userdefaults.ini"));
}

void TestAudioMixBridge::cleanup()
{
    YqAudioMixBridget::setupTerminationCleanUp();
    setNoPersistentData(false, m_baseArgc);
    qunsetenv("YQ_VIRTUAL_AUDIO_DEVICE");
    m_machine.reset();
}

void TestAudioMixBridge::lobbySequenceChangesNoDevice()
{
    YqLogCapture log;
    QVERIFY(YqAudioMixBridget::initAudioDeviceManager());
    QVERIFY(log.anyContains(QStringLiteral("in initAudioDeviceManager, create manager success")));
    YqAudioMixBridget::setupTerminationCleanUp();
    QVERIFY(log.anyContains(QStringLiteral("device manager released, no output device was set, error code 1")));
    // The second clean-up has nothing left to do.
    const int lines = log.lines().size();
    YqAudioMixBridget::setupTerminationCleanUp();
    QCOMPARE(log.lines().size(), lines);
    QCOMPARE(m_machine->hal->calls(), std::vector<std::string>());
    QCOMPARE(m_machine->defaultOutput(), m_speakers);
}

void TestAudioMixBridge::presence_data()
{
    QTest::addColumn<bool>("driver");
    QTest::addColumn<bool>("uiSounds");
    QTest::addColumn<bool>("forcedAbsent");
    QTest::addColumn<bool>("present");
    QTest::newRow("driver installed") << true << true << false << true;
    QTest::newRow("no driver") << false << false << false << false;
    QTest::newRow("the UI-sounds instance missing") << true << false << false << false;
    QTest::newRow("YQ_VIRTUAL_AUDIO_DEVICE=absent") << true << true << true << false;
}

void TestAudioMixBridge::presence()
{
    QFETCH(bool, driver);
    QFETCH(bool, uiSounds);
    QFETCH(bool, forcedAbsent);
    QFETCH(bool, present);
    YqLoopbackMachine::Options options;
    options.driver = driver;
    options.uiSounds = uiSounds;
    m_machine.reset();
    m_machine = std::make_unique<YqLoopbackMachine>(options);
    if (forcedAbsent)
        qputenv("YQ_VIRTUAL_AUDIO_DEVICE", "absent");
    YqLogCapture log;
    QCOMPARE(YqAudioMixBridget::initAudioDeviceManager(), present);
    QCOMPARE(log.anyContains(QStringLiteral(
                 "in initAudioDeviceManager, create manager error, cannot find virtual device driver")),
             !present);
    // Without a manager the classroom's next steps change nothing.
    if (!present) {
        QVERIFY(!YqAudioMixBridget::setupInitialOutputDevice());
        YqAudioMixBridget::setYLPDeviceAsDefault();
        QCOMPARE(m_machine->countCalls("set 1 "), 0);
    }
}

void TestAudioMixBridge::classroomSequenceEndToEnd()
{
    YqLoopbackMachine& m = *m_machine;
    QVERIFY(YqAudioMixBridget::initAudioDeviceManager());
    QVERIFY(YqAudioMixBridget::setupInitialOutputDevice());
    // Chosen: the engine's speaker; the instance shows its volume.
    QCOMPARE(m.hal->ioProcCount(m_speakers), 2);
    QCOMPARE(m.hal->ioProcCount(m_headphones), 0);
    QCOMPARE(m.volume(m.main), 0.6f);
    QCOMPARE(m.defaultOutput(), m_speakers);

    YqAudioMixBridget::setYLPDeviceAsDefault();
    // Switched before the call returned.
    QCOMPARE(m.defaultOutput(), m.main);
    QCOMPARE(m.alertOutput(), m.ui);

    // Another application plays into the default output: the teacher hears it on the speakers.
    m.hal->startOtherClient(m.main, sine);
    QVERIFY(m.waitFor([&] { return loudest(m.hal->output(m_speakers)) > 0.5f; }, 10000));
    // The system's volume acts on the instance and reaches the speakers.
    m.setVolume(m.main, 0.3f);
    QVERIFY(m.waitFor([&] { return m.volume(m_speakers) == 0.3f; }));
    m.setMuted(m.main, true);
    QVERIFY(m.waitFor([&] { return m.muted(m_speakers) == 1; }));
    m.hal->stopOtherClient(m.main);

    YqAudioMixBridget::setupTerminationCleanUp();
    QCOMPARE(m.defaultOutput(), m_speakers);
    QCOMPARE(m.alertOutput(), m_speakers);
    for (AudioObjectID device : {m.main, m.ui, m_speakers}) {
        QCOMPARE(m.hal->listenerCount(device), 0);
        QCOMPARE(m.hal->ioProcCount(device), 0);
    }
    // After the clean-up the instance's changes reach nobody.
    m.setVolume(m.main, 0.9f);
    QVERIFY(m.settle());
    QCOMPARE(m.volume(m_speakers), 0.3f);
}

void TestAudioMixBridge::setupFailsWithoutAUsableDevice()
{
    YqLoopbackMachine& m = *m_machine;
    m.hal->removeDevice(m_speakers);
    m.hal->removeDevice(m_headphones);
    m.setDefaults(m.main, m.ui);
    YqLogCapture log;
    QVERIFY(YqAudioMixBridget::initAudioDeviceManager());
    QVERIFY(!YqAudioMixBridget::setupInitialOutputDevice());
    QVERIFY(log.anyContains(QStringLiteral("audioManager setOutputDeviceWithID:preferredDevice can not find audio device "
                                           "to use")));
    QCOMPARE(m.countCalls(""), 0);
}

void TestAudioMixBridge::setupFailsWhenTheSwitchFails_data()
{
    QTest::addColumn<QString>("step");
    QTest::newRow("while rewiring") << "sync";
    QTest::newRow("while starting") << "start";
}

void TestAudioMixBridge::setupFailsWhenTheSwitchFails()
{
    QFETCH(QString, step);
    YqLoopbackMachine& m = *m_machine;
    // The speakers die once the controls sync is wired to them, or once all is wired.
    const std::string trigger = step == QLatin1String("sync") ? "addListener " + std::to_string(m.main) + " volm"
                                                              : "addListener " + std::to_string(m.ui) + " runo";
    m.hal->setCallHook([hal = m.hal.get(), speakers = m_speakers, trigger](const std::string& call) {
        if (call == trigger)
            hal->failProperty(speakers, YqGlobalAddress(kAudioDevicePropertyDeviceIsAlive), kAudioHardwareBadDeviceError);
    });
    YqLogCapture log;
    QVERIFY(YqAudioMixBridget::initAudioDeviceManager());
    QVERIFY(!YqAudioMixBridget::setupInitialOutputDevice());
    QVERIFY(log.anyContains(QStringLiteral("error when prefereddev is not unknow audio object")));
    // The classroom goes no further; the clean-up leaves the user's defaults as they are.
    YqAudioMixBridget::setupTerminationCleanUp();
    QCOMPARE(m.countCalls("set 1 "), 0);
    QCOMPARE(m.defaultOutput(), m_speakers);
    QCOMPARE(m.hal->listenerCount(m.main), 0);
}

void TestAudioMixBridge::storedPreferenceUnlessNoPersistentData_data()
{
    QTest::addColumn<bool>("noPersistentData");
    QTest::addColumn<QString>("chosen");
    QTest::newRow("the stored preference") << false << "usb";
    QTest::newRow("--no-persistent-data: the lowest latency") << true << "headphones";
}

void TestAudioMixBridge::storedPreferenceUnlessNoPersistentData()
{
    QFETCH(bool, noPersistentData);
    QFETCH(QString, chosen);
    YqLoopbackMachine& m = *m_machine;
    m.addSpeakers("usb", [](YqFakeAudioHal::DeviceSpec& spec) { spec.latency = 300; });
    {
        QDir().mkpath(YqPlatformPaths::appDataDir());
        QSettings defaults(YqPlatformPaths::appDataDir() + QStringLiteral("/userdefaults.ini"), QSettings::IniFormat);
        defaults.setValue(QLatin1String(YLPUserDefaults::kPreferredDeviceUIDsKey), QStringList{"usb", "speakers"});
    }
    // Defaults left on the instance by an earlier run, the engine not running: the stored list
    // takes the instance's place.
    m.setDefaults(m.main, m.ui);
    setEngineSpeaker(kAudioObjectUnknown);
    setNoPersistentData(noPersistentData, m_baseArgc);
    QCOMPARE(QCoreApplication::arguments().contains(QLatin1String(kNoPersistentData)), noPersistentData);
    QVERIFY(YqAudioMixBridget::initAudioDeviceManager());
    QVERIFY(YqAudioMixBridget::setupInitialOutputDevice());
    QCOMPARE(m.hal->ioProcCount(idOf(qPrintable(chosen))), 2);
}

void TestAudioMixBridge::callsFromSeveralThreadsAreSerialised()
{
    YqLoopbackMachine& m = *m_machine;
    std::atomic<bool> stop{false};
    // A push worker's stop handler cleans up while the classroom sets up.
    std::thread worker([&] {
        while (!stop.load())
            YqAudioMixBridget::setupTerminationCleanUp();
    });
    for (int round = 0; round < 20; ++round) {
        if (YqAudioMixBridget::initAudioDeviceManager() && YqAudioMixBridget::setupInitialOutputDevice())
            YqAudioMixBridget::setYLPDeviceAsDefault();
    }
    stop = true;
    worker.join();
    YqAudioMixBridget::setupTerminationCleanUp();
    QCOMPARE(m.defaultOutput(), m_speakers);
    QCOMPARE(m.alertOutput(), m_speakers);
    QCOMPARE(m.hal->listenerCount(m.main), 0);
    QCOMPARE(m.hal->ioProcCount(m_speakers), 0);
}

int main(int argc, char** argv)
{
    // The application object reads its arguments from g_argc and g_argv, which a case changes;
    // QTest gets its own copy without the spare place.
    const int base = std::min(argc, 6);
    for (int i = 0; i < base; ++i)
        g_argv[i] = argv[i];
    g_argv[base] = const_cast<char*>(kNoPersistentData);
    g_argc = base;
    QCoreApplication app(g_argc, g_argv);
    TestAudioMixBridge test(base);
    return QTest::qExec(&test, argc, argv);
}

#include "tst_audiomixbridge.moc"
