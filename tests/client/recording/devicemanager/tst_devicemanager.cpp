// The loopback's device manager on the fake audio layer: it needs both virtual instances, rewires
// the controls sync and both play-throughs on a switch (nothing for the same device), reports a
// failed step with its code, and gives back only the defaults still on a virtual instance.
#include "YLPAudioDeviceManager.h"
#include "logcapture/YqLogCapture.h"
#include "loopback/YqLoopbackMachine.h"

#include <QtTest>

// Qt Test runs init and cleanup around each test function and each data row, so a test starts on a
// machine of its own with the speakers as default. The manager's setters return an error result
// that is empty on success, which is why success reads as QVERIFY(!...).
class TestDeviceManager : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void creationNeedsBothInstances_data();
    void creationNeedsBothInstances();
    void switchRewiresSyncAndPlayThroughs();
    void sameDeviceRewiresNothing();
    void failureWhileRewiringKeepsNoDevice();
    void failureWhileStartingKeepsTheNewDevice();
    void unsetGivesBackWhatIsStillVirtual_data();
    void unsetGivesBackWhatIsStillVirtual();
    void unsetWithoutAnOutputDeviceChangesNothing();
    void destructionRemovesEverythingButTheDefaults();

private:
    // Held by pointer because creationNeedsBothInstances replaces the machine and cleanup destroys
    // it.
    std::unique_ptr<YqLoopbackMachine> m_machine;
    AudioObjectID m_speakers = 0;
    AudioObjectID m_headphones = 0;
};

void TestDeviceManager::init()
{
    m_machine = std::make_unique<YqLoopbackMachine>();
    // The speakers start at 0.5 while the headphones keep the fake's own volume, which the switch
    // test sees as 1.0. The two must differ, or a volume taken over from the wrong device would go
    // unnoticed.
    m_speakers = m_machine->addSpeakers("speakers", [](YqFakeAudioHal::DeviceSpec& spec) { spec.volume = 0.5f; });
    m_headphones = m_machine->addSpeakers("headphones");
    m_machine->setDefaults(m_speakers);
}

void TestDeviceManager::cleanup()
{
    // The managers are locals of the test functions, so they are gone before the machine they work
    // on is destroyed here.
    m_machine.reset();
}

void TestDeviceManager::creationNeedsBothInstances_data()
{
    QTest::addColumn<bool>("driver");
    QTest::addColumn<bool>("uiSounds");
    QTest::addColumn<bool>("created");
    QTest::newRow("both instances") << true << true << true;
    // One instance alone is not enough: with the main instance there and the UI-sounds one
    // missing, create() must return null.
    QTest::newRow("the UI-sounds instance missing") << true << false << false;
    QTest::newRow("no driver") << false << false << false;
}

void TestDeviceManager::creationNeedsBothInstances()
{
    QFETCH(bool, driver);
    QFETCH(bool, uiSounds);
    QFETCH(bool, created);
    YqLoopbackMachine::Options options;
    options.driver = driver;
    options.uiSounds = uiSounds;
    // Destroys init's machine first. A plain assignment would build the new machine while the old
    // one is still alive.
    m_machine.reset();
    m_machine = std::make_unique<YqLoopbackMachine>(options);
    YqLogCapture log;
    QCOMPARE(YLPAudioDeviceManager::create() != nullptr, created);
    QVERIFY(log.anyContains(QStringLiteral("YLPAudioDeviceManager init success, and ylpDevice create status: %1")
                                .arg(created ? "true" : "false")));
    // Creation alone changes nothing on the machine.
    QCOMPARE(m_machine->countCalls(""), 0);
}

void TestDeviceManager::switchRewiresSyncAndPlayThroughs()
{
    YqLoopbackMachine& m = *m_machine;
    const std::shared_ptr<YLPAudioDeviceManager> manager = YLPAudioDeviceManager::create();
    // A new manager has no real device. It gets one only through setOutputDeviceWithID.
    QCOMPARE(manager->outputDevice().GetObjectID(), kAudioObjectUnknown);
    QVERIFY(!manager->setOutputDeviceWithID(m_speakers, false));
    QCOMPARE(manager->outputDevice().GetObjectID(), m_speakers);
    QVERIFY(manager->deviceControlSync().IsActive());
    // The sync has copied the speakers' 0.5 to the main instance, so the volume shown to the user
    // does not jump when the virtual device takes over.
    QCOMPARE(m.volume(m.main), 0.5f);
    QVERIFY(manager->playThrough().IsActive());
    QVERIFY(manager->playThroughUISounds().IsActive());
    // One IOProc per play-through on the real device, one on each instance.
    QCOMPARE(m.hal->ioProcCount(m_speakers), 2);
    // Each play-through reads from its own instance and writes to the shared real device, which
    // gives one IOProc here, one on the UI instance and two on the speakers.
    QCOMPARE(m.hal->ioProcCount(m.main), 1);
    QCOMPARE(m.hal->ioProcCount(m.ui), 1);
    // Started, then stopped again: nobody plays into the instances.
    QVERIFY(m.countCalls("start ") >= 4);
    // The play-through stops by itself some time after the switch, so this has to wait rather than
    // compare at once.
    QVERIFY(m.waitFor([&] { return !manager->playThrough().IsPlayingThrough(); }, 10000));

    // Another device: everything moves to it.
    QVERIFY(!manager->setOutputDeviceWithID(m_headphones, false));
    QCOMPARE(manager->outputDevice().GetObjectID(), m_headphones);
    // The old device must lose both IOProcs. One left behind would keep the speakers in use after
    // the switch.
    QCOMPARE(m.hal->ioProcCount(m_speakers), 0);
    QCOMPARE(m.hal->ioProcCount(m_headphones), 2);
    QCOMPARE(m.volume(m.main), 1.0f);
    // The sync also works from the instance to the real device, but not within this call, hence
    // the wait on the next line.
    m.setVolume(m.main, 0.25f);
    QVERIFY(m.waitFor([&] { return m.volume(m_headphones) == 0.25f; }));
    // The speakers keep their 0.5, which shows that the sync let go of the old device and did not
    // just add the new one.
    QCOMPARE(m.volume(m_speakers), 0.5f);
}

void TestDeviceManager::sameDeviceRewiresNothing()
{
    YqLoopbackMachine& m = *m_machine;
    const std::shared_ptr<YLPAudioDeviceManager> manager = YLPAudioDeviceManager::create();
    QVERIFY(!manager->setOutputDeviceWithID(m_speakers, false));
    // Waits for late work of the first switch, so that none of it lands in the call list after it
    // is cleared. The second settle gives late work of the repeated call the same chance to show
    // up.
    QVERIFY(m.settle());
    m.hal->clearCalls();
    QVERIFY(!manager->setOutputDeviceWithID(m_speakers, false));
    QVERIFY(m.settle());
    QCOMPARE(m.hal->calls(), std::vector<std::string>());
}

void TestDeviceManager::failureWhileRewiringKeepsNoDevice()
{
    YqLoopbackMachine& m = *m_machine;
    // A device with no output channels exists and has a valid ID, yet cannot be played to. The
    // switch therefore gets past its first steps and fails on the way.
    const AudioObjectID microphone = m.addSpeakers("microphone", [](YqFakeAudioHal::DeviceSpec& spec) {
        spec.outputChannels = 0;
        spec.inputChannels = 1;
    });
    const std::shared_ptr<YLPAudioDeviceManager> manager = YLPAudioDeviceManager::create();
    // The capture starts after create(), so it holds the lines of the switch and not those of the
    // creation.
    YqLogCapture log;
    const YLPErrorResult error = manager->setOutputDeviceWithID(microphone, false);
    QVERIFY(error);
    QCOMPARE(error->domain, std::string(kYLPErrorDomain));
    QCOMPARE(error->code, kAudioHardwareIllegalOperationError);
    // This was the first switch, so there is no earlier device to return to and the manager ends
    // with none.
    QCOMPARE(manager->outputDevice().GetObjectID(), kAudioObjectUnknown);
    QVERIFY(log.anyContains(QStringLiteral("YLPAudioDeviceManager::failedToSetOutputDevice: Couldn't set device with ID "
                                           "%1 as output device. Error: %2. ")
                                .arg(microphone)
                                .arg(int(kAudioHardwareIllegalOperationError))));
    QVERIFY(log.anyContains(
        QStringLiteral("YLPAudioDeviceManager::failedToSetOutputDevice: Failed to revert to the previous device.")));
    // The steps before the failing one stay as they are; nothing was started.
    QVERIFY(manager->deviceControlSync().IsActive());
    // Starting comes after the rewiring, so a failed rewiring must not leave a start call behind.
    QCOMPARE(m.countCalls("start "), 0);
    // A good device afterwards is taken.
    QVERIFY(!manager->setOutputDeviceWithID(m_speakers, false));
    QCOMPARE(manager->outputDevice().GetObjectID(), m_speakers);
}

void TestDeviceManager::failureWhileStartingKeepsTheNewDevice()
{
    YqLoopbackMachine& m = *m_machine;
    const std::shared_ptr<YLPAudioDeviceManager> manager = YLPAudioDeviceManager::create();
    // The speakers die right after the last rewiring step (the UI-sounds play-through's listener).
    const std::string lastRewiringStep = "addListener " + std::to_string(m.ui) + " runo";
    // The hook stays installed in the fake after this function returns, until cleanup destroys the
    // machine. It therefore captures copies and not references to locals. The text is compared as
    // a whole, so the property starts to fail at exactly this one call.
    m.hal->setCallHook([hal = m.hal.get(), speakers = m_speakers, lastRewiringStep](const std::string& call) {
        if (call == lastRewiringStep)
            hal->failProperty(speakers, YqGlobalAddress(kAudioDevicePropertyDeviceIsAlive), kAudioHardwareBadDeviceError);
    });
    const YLPErrorResult error = manager->setOutputDeviceWithID(m_speakers, false);
    QVERIFY(error);
    QCOMPARE(error->code, kAudioHardwareBadDeviceError);
    // Unlike a failure during the rewiring, the connections are complete here, so the manager
    // keeps the speakers although it reports the error.
    QCOMPARE(manager->outputDevice().GetObjectID(), m_speakers);
    QCOMPARE(m.countCalls("start "), 0);
}

void TestDeviceManager::unsetGivesBackWhatIsStillVirtual_data()
{
    QTest::addColumn<bool>("alertApart");
    QTest::addColumn<bool>("userPicksHeadphones");
    // The expected devices are given as UID text because Qt Test calls the data function before
    // init, when the device IDs of the row's machine do not exist yet.
    QTest::addColumn<QString>("outputAfter");
    QTest::addColumn<QString>("alertAfter");
    QTest::newRow("both defaults on the instances") << false << false << "speakers" << "speakers";
    // The output has left the main instance, so it stays on the headphones. The alert default is
    // still on the UI instance and goes back to the speakers.
    QTest::newRow("the user picked another output meanwhile") << false << true << "headphones" << "speakers";
    QTest::newRow("the alert device was apart") << true << false << "speakers" << "headphones";
}

void TestDeviceManager::unsetGivesBackWhatIsStillVirtual()
{
    QFETCH(bool, alertApart);
    QFETCH(bool, userPicksHeadphones);
    QFETCH(QString, outputAfter);
    QFETCH(QString, alertAfter);
    YqLoopbackMachine& m = *m_machine;
    m.setDefaults(m_speakers, alertApart ? m_headphones : m_speakers);
    const std::shared_ptr<YLPAudioDeviceManager> manager = YLPAudioDeviceManager::create();
    QVERIFY(!manager->setOutputDeviceWithID(m_speakers, false));
    QVERIFY(!manager->setYLPDeviceAsOSDefault());
    QCOMPARE(m.defaultOutput(), m.main);
    // The alert default moves to the UI instance only if it was on the same device as the output.
    // One set apart stays where it was.
    QCOMPARE(m.alertOutput(), alertApart ? m_headphones : m.ui);
    if (userPicksHeadphones)
        m.setDefaults(m_headphones, m.ui);
    // Defaults still on an instance are given the manager's output device, the speakers. Others
    // are left alone.
    QVERIFY(!manager->unsetYLPDeviceAsOSDefault());
    auto uid = [](AudioObjectID id) { return QString::fromStdString(YLPAudioDevice(id).CopyDeviceUID()); };
    QCOMPARE(uid(m.defaultOutput()), outputAfter);
    QCOMPARE(uid(m.alertOutput()), alertAfter);
}

void TestDeviceManager::unsetWithoutAnOutputDeviceChangesNothing()
{
    YqLoopbackMachine& m = *m_machine;
    const std::shared_ptr<YLPAudioDeviceManager> manager = YLPAudioDeviceManager::create();
    // Defaults left on the instances (an earlier run that ended abruptly): without a real device
    // there is nothing to give them back to.
    m.setDefaults(m.main, m.ui);
    const YLPErrorResult error = manager->unsetYLPDeviceAsOSDefault();
    QVERIFY(error);
    QCOMPARE(error->code, 1);
    QCOMPARE(error->domain, std::string(kYLPErrorDomain));
    // The error must come before any write. A half-done unset would move one default and leave the
    // other.
    QCOMPARE(m.countCalls("set "), 0);
    QCOMPARE(m.defaultOutput(), m.main);
}

void TestDeviceManager::destructionRemovesEverythingButTheDefaults()
{
    YqLoopbackMachine& m = *m_machine;
    std::shared_ptr<YLPAudioDeviceManager> manager = YLPAudioDeviceManager::create();
    QVERIFY(!manager->setOutputDeviceWithID(m_speakers, false));
    manager->setYLPDeviceAsOSDefault();
    // Someone plays: the play-through runs while the manager goes.
    m.hal->startOtherClient(m.main, [](int64_t, UInt32) { return 0.5f; });
    // Waits until the play-through really runs, so that the destruction has to stop live audio and
    // not an idle connection.
    QVERIFY(m.waitFor([&] { return manager->playThrough().IsPlayingThrough(); }));
    // The test holds the only pointer it knows of, so this reset runs the destructor while the
    // other client is still playing.
    manager.reset();
    for (AudioObjectID device : {m.main, m.ui, m_speakers}) {
        QCOMPARE(m.hal->listenerCount(device), 0);
        QCOMPARE(m.hal->ioProcCount(device), 0);
    }
    // Destruction leaves the default on the instance. Giving it back is the task of
    // unsetYLPDeviceAsOSDefault, which has to be called before the manager goes.
    QCOMPARE(m.defaultOutput(), m.main);
    m.hal->stopOtherClient(m.main);
}

QTEST_GUILESS_MAIN(TestDeviceManager)
#include "tst_devicemanager.moc"
