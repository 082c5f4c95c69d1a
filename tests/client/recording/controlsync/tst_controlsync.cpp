// The controls sync and its controls list on the fake audio layer: the virtual instance takes the
// real device's volume and mute and passes its own changes on, offers only the real device's
// controls, and makes the system notice a changed offer through the null-device toggle.
#include "YLPDeviceControlSync.h"
#include "YLPDeviceControlsList.h"
#include "hallog/YqTestHalLog.h"
#include "loopback/YqLoopbackMachine.h"

#include <QElapsedTimer>
#include <QtTest>

#include <atomic>
#include <syslog.h>
#include <thread>

using ToggleState = YLPDeviceControlsList::ToggleState;
// QTest needs a metatype for a column's type; controlsMatch_data() carries the offered and
// expected controls as vectors of bool.
Q_DECLARE_METATYPE(std::vector<bool>)

class TestControlSync : public QObject
{
    Q_OBJECT
private slots:
    // QTest calls init() before a test function and again before the next data row, so rows don't
    // see each other's devices, volumes or log messages.
    void init();
    void cleanup();

    void activateCopiesTheRealDeviceAndMirrorsChanges();
    void setDevicesMovesListenersAndMatchesTheNewDevice();
    void controlsMatch_data();
    void controlsMatch();
    void noToggleWhenNotTheDefaultOutput();
    void toggleStepsAt50And500And500Ms();
    void deviceListChangesWithin50MsGiveOneToggle();
    void destructionDuringTheToggleWaitsForNothing_data();
    void destructionDuringTheToggleWaitsForNothing();
    void destructionWaitsForThePendingDisableStep();
    void destructionGivesUpOnTheDisableStepAfterFiveSeconds();
    void nullDeviceMissingKeepsTheToggleWaiting();
    void plugInMissingStillSyncs();
    void listenerCallsRaceDestruction();
    void toggleStepsRaceDestruction();

private:
    /// A sync on the main instance and a real device without a mute control, activated while the
    /// instance is the default output: the toggle is in phase 1.
    std::unique_ptr<YLPDeviceControlSync> startToggle();
    // Reads the phase through the sync's own controls list, so it can be called only while the
    // sync exists.
    ToggleState state(const YLPDeviceControlSync& sync) { return sync.ControlsList().DeviceToggleState(); }

    std::unique_ptr<YqTestHalLog> m_log;
    std::unique_ptr<YqLoopbackMachine> m_machine;
    // Belongs to the machine that init() built. A test that replaces m_machine must not use it
    // afterwards.
    AudioObjectID m_speakers = 0;
};

void TestControlSync::init()
{
    // The log is created before the machine and dropped after it in cleanup(), so it is there for
    // the machine's whole life.
    m_log = std::make_unique<YqTestHalLog>();
    m_machine = std::make_unique<YqLoopbackMachine>();
    m_speakers = m_machine->addSpeakers("speakers");
    m_machine->setDefaults(m_speakers);
    // Forgets the calls made during set-up, so that countCalls() in a test starts from zero.
    m_machine->hal->clearCalls();
}

void TestControlSync::cleanup()
{
    m_machine.reset();
    m_log.reset();
}

std::unique_ptr<YLPDeviceControlSync> TestControlSync::startToggle()
{
    // Must come before Activate(), which starts the toggle: from here on the delayed steps fall
    // due only when a test advances the clock.
    YqDispatch::setManualClock(true);
    // The instance offers volume and mute at first, so a real device without mute forces a rewrite
    // of the offer, {true, true} to {true, false}. That change is what starts the toggle.
    const AudioObjectID headphones =
        m_machine->addSpeakers("headphones", [](YqFakeAudioHal::DeviceSpec& spec) { spec.masterMute = false; });
    // The toggle starts only if the instance is the default output at activation;
    // noToggleWhenNotTheDefaultOutput() shows the other case.
    m_machine->setDefaults(m_machine->main);
    auto sync = std::make_unique<YLPDeviceControlSync>(m_machine->main, headphones);
    sync->Activate();
    m_machine->settle();
    // Drops the default output write made above, so that tests counting "set 1 dOut" see the
    // toggle's own writes alone.
    m_machine->hal->clearCalls();
    return sync;
}

void TestControlSync::activateCopiesTheRealDeviceAndMirrorsChanges()
{
    YqLoopbackMachine& m = *m_machine;
    // Values unlike the speakers' initial 1.0, so that the copy made by Activate() can be told
    // from a default.
    m.setVolume(m_speakers, 0.3f);
    m.setMuted(m_speakers, true);
    YLPDeviceControlSync sync(m.main, m_speakers);

    // Inactive: nothing passes.
    m.setVolume(m.main, 0.9f);
    // Lets outstanding notifications arrive before the check that nothing changed; without it the
    // check could pass merely by being early.
    QVERIFY(m.settle());
    QCOMPARE(m.volume(m_speakers), 0.3f);

    sync.Activate();
    QVERIFY(sync.IsActive());
    // Checked without waiting: Activate() copies volume and mute before it returns. Changes in the
    // other direction arrive through listeners, hence the waitFor() calls further down.
    QCOMPARE(m.volume(m.main), 0.3f);
    QCOMPARE(m.muted(m.main), 1);
    // A second Activate() on an active sync must not register again: both the number of calls and
    // the number of listeners stay at two.
    sync.Activate();
    QCOMPARE(m.countCalls("addListener " + std::to_string(m.main)), 2);
    QCOMPARE(m.hal->listenerCount(m.main), 2);

    m.setVolume(m.main, 0.8f);
    QVERIFY(m.waitFor([&] { return m.volume(m_speakers) == 0.8f; }));
    m.setMuted(m.main, false);
    QVERIFY(m.waitFor([&] { return m.muted(m_speakers) == 0; }));

    sync.Deactivate();
    QVERIFY(!sync.IsActive());
    QCOMPARE(m.hal->listenerCount(m.main), 0);
    // This 0.1 stays on the instance while the sync is inactive, and is overwritten with the
    // speakers' 0.8 by the next Activate().
    m.setVolume(m.main, 0.1f);
    QVERIFY(m.settle());
    QCOMPARE(m.volume(m_speakers), 0.8f);

    // Activated again, the instance takes the real device's values once more.
    sync.Activate();
    QCOMPARE(m.volume(m.main), 0.8f);
}

void TestControlSync::setDevicesMovesListenersAndMatchesTheNewDevice()
{
    YqLoopbackMachine& m = *m_machine;
    const AudioObjectID headphones = m.addSpeakers("headphones", [](YqFakeAudioHal::DeviceSpec& spec) {
        spec.masterMute = false;
        spec.volume = 0.6f;
    });
    YLPDeviceControlSync sync(m.main, m_speakers);
    sync.Activate();
    QCOMPARE(m.enabledControls(), (std::vector<bool>{true, true}));

    // On an active sync SetDevices() does the work of an activation for the new pair: it matches
    // the controls and copies the volume before returning.
    sync.SetDevices(m.main, headphones);
    QVERIFY(sync.IsActive());
    QCOMPARE(m.enabledControls(), (std::vector<bool>{true, false}));
    QCOMPARE(m.volume(m.main), 0.6f);
    m.setVolume(m.main, 0.2f);
    QVERIFY(m.waitFor([&] { return m.volume(headphones) == 0.2f; }));
    // The speakers keep their 1.0 although the instance went to 0.6 and then 0.2: the former real
    // device no longer receives anything.
    QCOMPARE(m.volume(m_speakers), 1.0f);

    // Another device as the instance: the listeners go with it; its controls are not matched.
    const AudioObjectID other = m.addSpeakers("other");
    sync.SetDevices(other, m_speakers);
    QCOMPARE(m.hal->listenerCount(m.main), 0);
    QCOMPARE(m.hal->listenerCount(other), 2);
    // The count covers the whole test, so the earlier calls with the main instance must not have
    // logged this warning.
    QCOMPARE(YqTestHalLog::count(LOG_WARNING, "YLPDeviceControlsList::MatchControlsListOf: YLPDevice ID not set"), 1);

    // An inactive sync stays inactive.
    sync.Deactivate();
    sync.SetDevices(m.main, headphones);
    QVERIFY(!sync.IsActive());
    QCOMPARE(m.hal->listenerCount(m.main), 0);
}

void TestControlSync::controlsMatch_data()
{
    QTest::addColumn<bool>("masterVolume");
    QTest::addColumn<bool>("volumeSettable");
    QTest::addColumn<bool>("channelVolumes");
    QTest::addColumn<bool>("virtualMasterVolume");
    QTest::addColumn<bool>("mute");
    // Both vectors are in the order volume, mute. "offered" is what the instance has before the
    // match, "expected" what it has after; "rewritten" is true in just those rows where the two
    // differ.
    QTest::addColumn<std::vector<bool>>("offered");
    QTest::addColumn<std::vector<bool>>("expected");
    QTest::addColumn<bool>("rewritten");
    using V = std::vector<bool>;
    QTest::newRow("volume and mute, offered already") << true << true << false << false << true << V{true, true}
                                                      << V{true, true} << false;
    // Volume controls on the channels alone are enough for the instance to offer volume, so the
    // first entry goes from false to true.
    QTest::newRow("per-channel volume only") << false << false << true << false << true << V{false, true}
                                             << V{true, true} << true;
    QTest::newRow("virtual master volume only") << false << false << false << true << false << V{true, true}
                                                << V{true, false} << true;
    // A volume that can be read but not set does not count as a control, so both entries are
    // switched off.
    QTest::newRow("volume not settable, no mute") << true << false << false << false << false << V{true, true}
                                                  << V{false, false} << true;
    QTest::newRow("no controls, none offered") << false << false << false << false << false << V{false, false}
                                               << V{false, false} << false;
    // Both entries flip at once, yet the test expects a single write of the list.
    QTest::newRow("mute only") << false << false << false << false << true << V{true, false} << V{false, true} << true;
}

void TestControlSync::controlsMatch()
{
    QFETCH(bool, masterVolume);
    QFETCH(bool, volumeSettable);
    QFETCH(bool, channelVolumes);
    QFETCH(bool, virtualMasterVolume);
    QFETCH(bool, mute);
    QFETCH(std::vector<bool>, offered);
    QFETCH(std::vector<bool>, expected);
    QFETCH(bool, rewritten);
    YqLoopbackMachine& m = *m_machine;
    const AudioObjectID real = m.addSpeakers("real", [&](YqFakeAudioHal::DeviceSpec& spec) {
        spec.masterVolume = masterVolume;
        spec.masterMute = mute;
    });
    // Defines the master volume again, this time as not settable. Rows without a master volume
    // skip this, so their volumeSettable value has no effect.
    if (masterVolume && !volumeSettable)
        m.hal->defineProperty(real, YqLoopbackMachine::output(kAudioDevicePropertyVolumeScalar), 1.0f, false);
    if (channelVolumes)
        for (UInt32 channel : {1u, 2u})
            m.hal->defineProperty(real, YqLoopbackMachine::output(kAudioDevicePropertyVolumeScalar, channel), 0.5f);
    if (virtualMasterVolume)
        m.hal->defineProperty(real, YqLoopbackMachine::output(kAudioHardwareServiceDeviceProperty_VirtualMasterVolume),
                              0.5f);
    // Done before clearCalls(), so the write count below covers MatchControlsListOf() alone.
    m.setEnabledControls(offered);
    m.hal->clearCalls();

    // The list is used directly, without a sync, so no volume or mute is copied and no listeners
    // of a sync play a part.
    YLPDeviceControlsList list(m.main);
    QCOMPARE(list.MatchControlsListOf(real), rewritten);
    QCOMPARE(m.enabledControls(), expected);
    // An offer that already fits must not be written again; the return value and the number of
    // writes have to agree.
    QCOMPARE(m.countCalls("set " + std::to_string(m.main) + " bgct"), rewritten ? 1 : 0);
    // The instance is not the default output: no toggle.
    list.PropagateControlListChange();
    QCOMPARE(list.DeviceToggleState(), YLPDeviceControlsList::ToggleIdle);
}

void TestControlSync::noToggleWhenNotTheDefaultOutput()
{
    YqLoopbackMachine& m = *m_machine;
    YqDispatch::setManualClock(true);
    const AudioObjectID headphones =
        m.addSpeakers("headphones", [](YqFakeAudioHal::DeviceSpec& spec) { spec.masterMute = false; });
    YLPDeviceControlSync sync(m.main, headphones);
    sync.Activate();
    QCOMPARE(m.enabledControls(), (std::vector<bool>{true, false}));
    // Longer than a complete toggle, which takes 50 + 500 + 500 = 1050 ms, so a step started by
    // mistake would have run by now.
    QVERIFY(m.advanceMs(2000));
    QCOMPARE(state(sync), YLPDeviceControlsList::ToggleIdle);
    QCOMPARE(m.nullDeviceOn(), 0);
    QCOMPARE(m.countCalls("set 1 dOut"), 0);
    QCOMPARE(m.defaultOutput(), m_speakers);
}

// Walks through a whole toggle. The null device is switched on, becomes the default output at 50
// ms, gives way to the instance at 550 ms and is switched off at 1050 ms.
void TestControlSync::toggleStepsAt50And500And500Ms()
{
    YqLoopbackMachine& m = *m_machine;
    std::unique_ptr<YLPDeviceControlSync> sync = startToggle();
    QCOMPARE(state(*sync), YLPDeviceControlsList::ToggleEnablingNullDevice);
    QCOMPARE(m.nullDeviceOn(), 1);
    QCOMPARE(m.hal->deviceForUID("YLPNullDevice"), m.nullDevice);
    QCOMPARE(m.defaultOutput(), m.main);

    struct Step
    {
        int ms;
        ToggleState state;
        AudioObjectID defaultOutput;
        int nullDeviceOn;
    };
    // The rows come in pairs: the last millisecond before a step is due, then the step itself. The
    // running total is 49, 50, 549, 550, 1049 and 1050 ms.
    const Step steps[] = {
        {49, YLPDeviceControlsList::ToggleEnablingNullDevice, m.main, 1},
        {1, YLPDeviceControlsList::ToggleOnNullDevice, m.nullDevice, 1},
        {499, YLPDeviceControlsList::ToggleOnNullDevice, m.nullDevice, 1},
        {1, YLPDeviceControlsList::ToggleBackOnYLPDevice, m.main, 1},
        {499, YLPDeviceControlsList::ToggleBackOnYLPDevice, m.main, 1},
        {1, YLPDeviceControlsList::ToggleIdle, m.main, 0},
    };
    int elapsed = 0;
    for (const Step& step : steps) {
        QVERIFY(m.advanceMs(step.ms));
        elapsed += step.ms;
        // Names the moment in the failure message, since the same three checks run for six rows.
        const QByteArray where = QByteArray::number(elapsed) + " ms";
        QVERIFY2(state(*sync) == step.state, where);
        QVERIFY2(m.defaultOutput() == step.defaultOutput, where);
        QVERIFY2(m.nullDeviceOn() == step.nullDeviceOn, where);
    }
    // One write to the null device at 50 ms and one back to the instance at 550 ms; the step at
    // 1050 ms leaves the default output alone.
    QCOMPARE(m.countCalls("set 1 dOut"), 2);
    QCOMPARE(m.hal->deviceForUID("YLPNullDevice"), kAudioObjectUnknown);
    // The null device going away changes the list again: no second toggle.
    QVERIFY(m.advanceMs(2000));
    QCOMPARE(m.countCalls("set 1 dOut"), 2);
}

void TestControlSync::deviceListChangesWithin50MsGiveOneToggle()
{
    YqLoopbackMachine& m = *m_machine;
    std::unique_ptr<YLPDeviceControlSync> sync = startToggle();
    QVERIFY(m.advanceMs(20));
    m.addSpeakers("usb 1");
    QVERIFY(m.advanceMs(20));
    m.addSpeakers("usb 2");
    // The second change must have restarted the wait before the clock moves on, otherwise the 49
    // ms below would be measured from the wrong change.
    QVERIFY(m.settle());
    // 50 ms after the last change, not after the first.
    QVERIFY(m.advanceMs(49));
    QCOMPARE(state(*sync), YLPDeviceControlsList::ToggleEnablingNullDevice);
    QCOMPARE(m.countCalls("set 1 dOut"), 0);
    // The switch comes at 20 + 20 + 50 = 90 ms after the start. Counted from the first added
    // device it would have come at 70 ms.
    QVERIFY(m.advanceMs(1));
    QCOMPARE(state(*sync), YLPDeviceControlsList::ToggleOnNullDevice);
    QCOMPARE(m.countCalls("set 1 dOut"), 1);
}

void TestControlSync::destructionDuringTheToggleWaitsForNothing_data()
{
    QTest::addColumn<int>("msBefore");
    // Kept as int, so the enum needs no metatype of its own.
    QTest::addColumn<int>("phase");
    QTest::newRow("phase 1") << 0 << int(YLPDeviceControlsList::ToggleEnablingNullDevice);
    QTest::newRow("phase 2") << 50 << int(YLPDeviceControlsList::ToggleOnNullDevice);
}

void TestControlSync::destructionDuringTheToggleWaitsForNothing()
{
    QFETCH(int, msBefore);
    QFETCH(int, phase);
    YqLoopbackMachine& m = *m_machine;
    std::unique_ptr<YLPDeviceControlSync> sync = startToggle();
    QVERIFY(m.advanceMs(msBefore));
    QCOMPARE(int(state(*sync)), phase);
    // Taken before the sync goes, so the comparison at the end also catches a write made by the
    // destructor itself.
    const int setsBefore = m.countCalls("set ");
    QElapsedTimer timer;
    timer.start();
    sync.reset();
    // Real time, not the manual clock. The limit lies well below the five seconds the destructor
    // can spend waiting in the last phase.
    QVERIFY2(timer.elapsed() < 2000, QByteArray::number(timer.elapsed()));
    QCOMPARE(m.hal->listenerCount(kAudioObjectSystemObject), 0);
    QCOMPARE(m.hal->listenerCount(m.main), 0);
    // The cancelled steps never run.
    QVERIFY(m.advanceMs(2000));
    QCOMPARE(m.countCalls("set "), setsBefore);
    QCOMPARE(YqTestHalLog::count(LOG_WARNING, "Device toggle timed out"), 0);
}

void TestControlSync::destructionWaitsForThePendingDisableStep()
{
    YqLoopbackMachine& m = *m_machine;
    std::unique_ptr<YLPDeviceControlSync> sync = startToggle();
    QVERIFY(m.advanceMs(50));
    QVERIFY(m.advanceMs(500));
    // At 550 ms the instance is the default output again and only the step that switches the null
    // device off is left, due at 1050 ms. This is the phase in which destruction waits.
    QCOMPARE(state(*sync), YLPDeviceControlsList::ToggleBackOnYLPDevice);
    std::atomic<bool> destroyed{false};
    // The destructor blocks until the step has run, and the step runs only when this thread
    // advances the clock. On a single thread the wait could end only by timing out.
    std::thread destroyer([&] {
        sync.reset();
        destroyed = true;
    });
    // Real time for the other thread to get into the destructor; a sync that did not wait would be
    // gone by the end of it.
    QThread::msleep(200);
    // Only noted here and checked after join(): a failing QVERIFY returns at once, and destroying
    // a thread that is still joinable terminates the program.
    const bool destroyedEarly = destroyed.load();
    YqDispatch::advance(500 * NSEC_PER_MSEC);
    destroyer.join();
    QVERIFY(!destroyedEarly);
    QCOMPARE(m.nullDeviceOn(), 0);
    QCOMPARE(m.defaultOutput(), m.main);
    QCOMPARE(YqTestHalLog::count(LOG_WARNING, "Device toggle timed out"), 0);
}

void TestControlSync::destructionGivesUpOnTheDisableStepAfterFiveSeconds()
{
    YqLoopbackMachine& m = *m_machine;
    std::unique_ptr<YLPDeviceControlSync> sync = startToggle();
    QVERIFY(m.advanceMs(50));
    QVERIFY(m.advanceMs(500));
    QElapsedTimer timer;
    timer.start();
    // Nobody advances the manual clock, so the pending step cannot run and the destructor has to
    // use up its own limit in real time. The bounds below leave room for a slow machine.
    sync.reset();
    QVERIFY2(timer.elapsed() >= 4500 && timer.elapsed() < 9000, QByteArray::number(timer.elapsed()));
    QCOMPARE(YqTestHalLog::count(LOG_WARNING, "YLPDeviceControlsList::~YLPDeviceControlsList: Device toggle timed out"),
             1);
    // The step was cancelled: the null device stays on.
    QVERIFY(m.advanceMs(1000));
    QCOMPARE(m.nullDeviceOn(), 1);
}

void TestControlSync::nullDeviceMissingKeepsTheToggleWaiting()
{
    YqLoopbackMachine& m = *m_machine;
    // The plug-in still accepts the switch, so nullDeviceOn() reports 1, but no device ever
    // appears for the toggle to move to.
    m.hal->removeDevice(m.nullDevice);
    std::unique_ptr<YLPDeviceControlSync> sync = startToggle();
    QCOMPARE(state(*sync), YLPDeviceControlsList::ToggleEnablingNullDevice);
    // A new device restarts the 50 ms wait, after which the lookup fails, logs and leaves the
    // phase as it was. The second round shows that a later change tries again, bringing the total
    // to two warnings.
    for (int round = 1; round <= 2; ++round) {
        m.addSpeakers("usb " + std::to_string(round));
        QVERIFY(m.advanceMs(50));
        QCOMPARE(YqTestHalLog::count(LOG_WARNING, "YLPDeviceControlsList::ToggleDefaultDevice: Null Device not found"),
                 round);
        QCOMPARE(state(*sync), YLPDeviceControlsList::ToggleEnablingNullDevice);
        QCOMPARE(m.nullDeviceOn(), 1);
        QCOMPARE(m.defaultOutput(), m.main);
    }
}

void TestControlSync::plugInMissingStillSyncs()
{
    YqLoopbackMachine::Options options;
    options.plugIn = false;
    // Frees the old machine first; assigning straight away would build the new one while the old
    // one still exists.
    m_machine.reset();
    m_machine = std::make_unique<YqLoopbackMachine>(options);
    YqLoopbackMachine& m = *m_machine;
    const AudioObjectID headphones = m.addSpeakers("headphones", [](YqFakeAudioHal::DeviceSpec& spec) {
        spec.masterMute = false;
        spec.volume = 0.4f;
    });
    m.setDefaults(m.main);
    YLPDeviceControlSync sync(m.main, headphones);
    sync.Activate();
    QCOMPARE(YqTestHalLog::count(LOG_ERR, "YLPDeviceControlsList::SetNullDeviceEnabled: YLPDriver plug-in audio object "
                                          "not found"),
             1);
    QCOMPARE(YqTestHalLog::count(LOG_ERR, "YLPDeviceControlsList::PropagateControlListChange: Could not enable the Null "
                                          "Device"),
             1);
    // With no null device to switch on, the toggle is given up at once instead of waiting in phase
    // 1. Matching, copying and mirroring must work all the same, as the checks below show.
    QCOMPARE(state(sync), YLPDeviceControlsList::ToggleIdle);
    QVERIFY(sync.IsActive());
    QCOMPARE(m.enabledControls(), (std::vector<bool>{true, false}));
    QCOMPARE(m.volume(m.main), 0.4f);
    QCOMPARE(m.hal->listenerCount(m.main), 2);
    m.setVolume(m.main, 0.7f);
    QVERIFY(m.waitFor([&] { return m.volume(headphones) == 0.7f; }));
}

void TestControlSync::listenerCallsRaceDestruction()
{
    YqLoopbackMachine& m = *m_machine;
    for (int round = 0; round < 30; ++round) {
        auto sync = std::make_unique<YLPDeviceControlSync>(m.main, m_speakers);
        sync->Activate();
        std::atomic<bool> stop{false};
        std::thread user([&] {
            // Consecutive values differ, running from 0.00 to 0.99 and round again, so that the
            // writes are real changes.
            for (int i = 0; !stop.load(); ++i)
                m.setVolume(m.main, float(i % 100) / 100.0f);
        });
        // Shifts the moment of destruction from round to round, from 500 to 3400 microseconds
        // after the thread is started.
        QThread::usleep(500 + 100 * round);
        sync.reset();
        // Set only after the sync is gone, so the other thread can go on changing the volume
        // during the destruction and just after it.
        stop = true;
        user.join();
        QCOMPARE(m.hal->listenerCount(m.main), 0);
    }
    // After the last sync went, the instance's changes reach nobody.
    QVERIFY(m.settle());
    const float before = m.volume(m_speakers);
    // The race leaves the speakers at an unpredictable volume. Choosing a value that differs from
    // it makes sure that a change passed on by mistake would show.
    m.setVolume(m.main, before == 0.5f ? 0.25f : 0.5f);
    QVERIFY(m.settle());
    QCOMPARE(m.volume(m_speakers), before);
}

void TestControlSync::toggleStepsRaceDestruction()
{
    for (int round = 0; round < 20; ++round) {
        // A round can end with the toggle halfway, the null device being the default output, so
        // the next one needs a fresh machine. startToggle() then sets up the new one.
        m_machine.reset();
        m_machine = std::make_unique<YqLoopbackMachine>();
        YqLoopbackMachine& m = *m_machine;
        std::unique_ptr<YLPDeviceControlSync> sync = startToggle();
        // The toggle's step falls due while the list goes.
        std::thread clock([] { YqDispatch::advance(50 * NSEC_PER_MSEC); });
        // From 0 to 950 microseconds over the rounds, so that destruction can fall before, during
        // or after the step on the clock thread.
        QThread::usleep(50 * round);
        sync.reset();
        clock.join();
        QVERIFY(m.settle());
        QCOMPARE(m.hal->listenerCount(kAudioObjectSystemObject), 0);
        // One write if the step to the null device ran first, none if the destructor cancelled it.
        // The write back is due 500 ms later on a clock that has stopped, so there can be no
        // second one.
        QVERIFY(m.countCalls("set 1 dOut") <= 1);
    }
}

// Runs the tests under a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestControlSync)
#include "tst_controlsync.moc"
