// The play-through from a virtual instance to the real output device, on the fake audio layer.
#include "CAException.h"
#include "YLPPlayThrough.h"
#include "YqDispatch.h"
#include "YqFakeAudioHal.h"
#include "hallog/YqTestHalLog.h"
#include "loopback/YqLoopbackMachine.h"

#include <QElapsedTimer>
#include <QtTest>

#include <cmath>

namespace {
// A pure function of the frame number, so checkSine() can work out each sample again and compare
// it exactly. The channels are one radian apart, which makes swapped channels show: frame 0 is 0
// on channel 0 and about 0.841 on channel 1.
float sine(int64_t frame, UInt32 channel)
{
    return float(std::sin(2.0 * M_PI * 440.0 * double(frame) / 48000.0 + double(channel)));
}

AudioObjectPropertyAddress global(AudioObjectPropertySelector selector)
{
    return {selector, kAudioObjectPropertyScopeGlobal, kAudioObjectPropertyElementMaster};
}

// The time that 81920 frames take at the given rate, cut to whole nanoseconds: 1706666666 at 48
// kHz, about 1.858 s at 44.1 kHz.
int64_t idleDelayNs(double rate)
{
    return int64_t(81920.0 / rate * 1e9);
}
} // namespace

class TestPlayThrough : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void ringGeometry_data();
    void ringGeometry();
    void sineArrivesSampleExact();
    void offsetWaitsForInput();
    void resyncWhenOutputRestarts();
    void resyncWithoutNewInput();
    void sixChannelOutput();
    void stopLetsIOProcsStopThemselves();
    void stopGivesUpAfter600Cycles();
    void idleDelay_data();
    void idleDelay();
    void onlyLatestIdleTokenStops();
    void runningForItsOwnAppStartsNothing();
    void otherApplicationStartsAndIdleStops();
    void setDevicesWhilePlaying();
    void startAndStopEdges();
    void unusableDevices_data();
    void unusableDevices();
    void deadDevicesRefused();
    void deviceVanishesWhilePlaying();
    void noSampleRate();
    void queuedWorkOutlivesNothing();
    void overloadIsLogged();

private:
    AudioObjectID addSpeakers(const char* uid, UInt32 bufferFrames = 512, UInt32 channels = 2, double rate = 48000);
    /// The device manager's sequence for one play-through: set, activate, start.
    void wire(AudioObjectID input, AudioObjectID output);
    /// Output cycles checked against the sine at @p offset; the number of frames checked.
    int checkSine(AudioObjectID output, double offset, UInt32 channels = 2);

    // Declared before m_play, so that even without cleanup() the play-through is destroyed first.
    std::shared_ptr<YqFakeAudioHal> m_hal;
    std::unique_ptr<YqTestHalLog> m_log;
    std::unique_ptr<YLPPlayThrough> m_play;
    // These ids belong to the audio layer installed by init() and are looked up afresh for each
    // test.
    AudioObjectID m_main = 0;
    AudioObjectID m_ui = 0;
    AudioObjectID m_speakers = 0;
};

// The log is in place before the audio layer and the play-through are made, so messages from their
// set-up are captured too. Every test and every data row gets a new set of all three.
void TestPlayThrough::init()
{
    m_log = std::make_unique<YqTestHalLog>();
    m_hal = YqFakeAudioHal::install();
    m_hal->addYavLoopDriver();
    m_main = m_hal->deviceForUID("YLPDevice");
    m_ui = m_hal->deviceForUID("YLPDevice_UISounds");
    m_speakers = addSpeakers("speakers");
    m_play = std::make_unique<YLPPlayThrough>();
}

void TestPlayThrough::cleanup()
{
    // IO at its own cadence again, so that the IOProcs stop themselves when the play-through goes.
    m_hal->setManualIO(false);
    // A test may have left devices stalled. Their IOProcs would get no more cycles in which to
    // stop themselves, and ending the play-through would have to wait for its time-out.
    for (AudioObjectID device : {m_main, m_ui, m_speakers})
        m_hal->stallIO(device, false);
    // The play-through goes while its devices still exist, then the queued work runs out, and only
    // then is the backend taken away. Removing the backend earlier would leave the tear-down
    // without the devices whose IOProcs and listeners it has to remove.
    m_play.reset();
    YqDispatch::setManualClock(false);
    QVERIFY(YqDispatch::waitIdle(10000));
    // A listener still registered here would point to a play-through that is gone.
    QCOMPARE(m_hal->listenerCount(m_main), 0);
    YqAudioHal::setBackend(nullptr);
    m_hal.reset();
    m_log.reset();
}

AudioObjectID TestPlayThrough::addSpeakers(const char* uid, UInt32 bufferFrames, UInt32 channels, double rate)
{
    YqFakeAudioHal::DeviceSpec spec;
    spec.uid = uid;
    spec.bufferFrames = bufferFrames;
    spec.outputChannels = channels;
    spec.sampleRate = rate;
    return m_hal->addDevice(spec);
}

// The order matters: Activate() needs the devices, and Start() the IOProcs that activation
// creates. The two device objects are locals and end with this function.
void TestPlayThrough::wire(AudioObjectID input, AudioObjectID output)
{
    const YLPAudioDevice in(input);
    const YLPAudioDevice out(output);
    m_play->SetDevices(&in, &out);
    m_play->Activate();
    m_play->Start();
}

// The count goes up for each sample, not each frame: 20 cycles of 512 stereo frames give 20480. A
// mismatch gives a negative number that tells where it was, so -3 means that two samples matched
// before it. No recorded cycle gives 0, so callers compare with the full count.
int TestPlayThrough::checkSine(AudioObjectID output, double offset, UInt32 channels)
{
    int checked = 0;
    for (const YqFakeAudioHal::Cycle& cycle : m_hal->output(output)) {
        const UInt32 frames = UInt32(cycle.samples.size() / channels);
        for (UInt32 frame = 0; frame < frames; ++frame)
            for (UInt32 channel = 0; channel < channels; ++channel) {
                // The offset is output time minus input time: a cycle at 5000 with offset 4000
                // must hold the sine from frame 1000. The input has two channels, so further
                // output channels must be silent.
                const float expected = channel < 2 ? sine(int64_t(cycle.sampleTime - offset) + frame, channel) : 0.0f;
                if (cycle.samples[size_t(frame) * channels + channel] != expected)
                    return -1 - checked;
                ++checked;
            }
    }
    return checked;
}

// The capacity counts frames, so six channels give the same as two. 480 doesn't divide 16384
// (about 34.1 buffers), so the capacity is not simply a multiple of the buffer size, while 512 and
// 1024 both come to 32 buffers.
void TestPlayThrough::ringGeometry_data()
{
    QTest::addColumn<int>("bufferFrames");
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("capacity");
    QTest::newRow("512 frames give 16384") << 512 << 2 << 16384;
    QTest::newRow("480 frames give 16384") << 480 << 2 << 16384;
    QTest::newRow("1024 frames give 32768") << 1024 << 2 << 32768;
    QTest::newRow("6 channels, 512 frames") << 512 << 6 << 16384;
}

void TestPlayThrough::ringGeometry()
{
    QFETCH(int, bufferFrames);
    QFETCH(int, channels);
    QFETCH(int, capacity);
    const AudioObjectID output = addSpeakers("output", UInt32(bufferFrames), UInt32(channels));
    const YLPAudioDevice in(m_main);
    const YLPAudioDevice out(output);
    // Setting the devices is enough to size the ring; nothing is activated or started here.
    m_play->SetDevices(&in, &out);
    QCOMPARE(int(m_play->RingBufferCapacityFrames()), capacity);
    QVERIFY(!m_play->IsActive());
}

void TestPlayThrough::sineArrivesSampleExact()
{
    // With manual IO a cycle runs only when stepIO() asks for it, which makes the sample times
    // below predictable. It is set before wire(), or cycles could run on their own first.
    m_hal->setManualIO(true);
    // The two clocks start apart, so an offset that was never worked out (0) can't pass for the
    // right one, 5000 - 1000 = 4000.
    m_hal->setNextSampleTime(m_main, 1000);
    m_hal->setNextSampleTime(m_speakers, 5000);
    m_hal->startOtherClient(m_main, sine);
    wire(m_main, m_speakers);
    // Input first, so that each output cycle finds its 512 frames already in the ring.
    for (int i = 0; i < 20; ++i) {
        m_hal->stepIO(m_main);
        m_hal->stepIO(m_speakers);
    }
    QCOMPARE(m_play->InToOutSampleOffset(), 4000.0);
    QCOMPARE(checkSine(m_speakers, 4000), 20 * 512 * 2);
    QCOMPARE(m_play->InputIOProcState(), YLPPlayThrough::IOStateRunning);
    QCOMPARE(m_play->OutputIOProcState(), YLPPlayThrough::IOStateRunning);
}

void TestPlayThrough::offsetWaitsForInput()
{
    m_hal->setManualIO(true);
    m_hal->setNextSampleTime(m_main, 1000);
    m_hal->setNextSampleTime(m_speakers, 5000);
    m_hal->startOtherClient(m_main, sine);
    wire(m_main, m_speakers);
    // Output cycles before any input leave the output as handed over and fix no offset.
    m_hal->stepIO(m_speakers, 2);
    QCOMPARE(m_play->InToOutSampleOffset(), 0.0);
    for (const YqFakeAudioHal::Cycle& cycle : m_hal->output(m_speakers))
        QVERIFY(std::all_of(cycle.samples.begin(), cycle.samples.end(), [](float s) { return s == 0.0f; }));
    // The two silent cycles would not match the sine in checkSine().
    m_hal->clearOutput(m_speakers);
    m_hal->stepIO(m_main);
    m_hal->stepIO(m_speakers);
    // Two output cycles of 512 frames have passed, so the first one to find input starts at 5000 +
    // 1024 = 6024, and the input at 1000.
    QCOMPARE(m_play->InToOutSampleOffset(), 6024.0 - 1000.0);
    QCOMPARE(checkSine(m_speakers, 5024), 512 * 2);
}

void TestPlayThrough::resyncWhenOutputRestarts()
{
    m_hal->setManualIO(true);
    m_hal->setNextSampleTime(m_main, 1000);
    m_hal->setNextSampleTime(m_speakers, 5000);
    m_hal->startOtherClient(m_main, sine);
    wire(m_main, m_speakers);
    // Stores input frames 1000 to 2535, with the offset fixed at 4000.
    for (int i = 0; i < 3; ++i) {
        m_hal->stepIO(m_main);
        m_hal->stepIO(m_speakers);
    }
    // A device change restarts the output's sample time: the read head falls before the ring.
    m_hal->setNextSampleTime(m_speakers, 0);
    m_hal->stepIO(m_main); // stores 2536..3047
    m_hal->clearOutput(m_speakers);
    m_hal->stepIO(m_speakers);
    // With the old offset, output time 0 would read from frame -4000, which the ring doesn't hold.
    // The read head is put on the start of the latest input instead: 0 - 2536.
    QCOMPARE(m_play->InToOutSampleOffset(), -2536.0);
    m_hal->stepIO(m_main);
    m_hal->stepIO(m_speakers);
    // The second cycle, at output time 512, goes on from input frame 3048 without a gap, so both
    // cycles match under the one new offset.
    QCOMPARE(checkSine(m_speakers, -2536), 2 * 512 * 2);
}

void TestPlayThrough::resyncWithoutNewInput()
{
    m_hal->setManualIO(true);
    m_hal->setNextSampleTime(m_main, 1000);
    m_hal->setNextSampleTime(m_speakers, 5000);
    m_hal->startOtherClient(m_main, sine);
    wire(m_main, m_speakers);
    m_hal->stepIO(m_main);
    m_hal->stepIO(m_speakers);
    m_hal->clearOutput(m_speakers);
    // No input since the last output cycle: the read head passes the last input and is put back on it.
    m_hal->stepIO(m_speakers);
    // The second output cycle starts at 5512 and with offset 4000 would read from 1512, one past
    // the last stored frame, 1511. Going back to 1000 gives 4512, and the same 512 frames are
    // played again.
    QCOMPARE(m_play->InToOutSampleOffset(), 5512.0 - 1000.0);
    QCOMPARE(checkSine(m_speakers, 4512), 512 * 2);
}

void TestPlayThrough::sixChannelOutput()
{
    // Frames per cycle come from each side's frame size: 6 × 4 bytes here, not 8.
    const AudioObjectID surround = addSpeakers("surround", 512, 6);
    m_hal->setManualIO(true);
    m_hal->startOtherClient(m_main, sine);
    wire(m_main, surround);
    for (int i = 0; i < 4; ++i) {
        m_hal->stepIO(m_main);
        m_hal->stepIO(surround);
    }
    // The start times are not set here, so the offset is taken from the play-through itself. Of
    // the 12288 samples a third carry the sine; the other four channels must be zero.
    QCOMPARE(checkSine(surround, m_play->InToOutSampleOffset(), 6), 4 * 512 * 6);
}

void TestPlayThrough::stopLetsIOProcsStopThemselves()
{
    m_hal->startOtherClient(m_main, sine);
    wire(m_main, m_speakers);
    // Both IOProcs must have had a cycle of their own before Stop(), otherwise the test would not
    // cover the case in which they end themselves.
    QVERIFY(YqLoopbackMachine::waitFor([&] { return m_play->OutputIOProcState() == YLPPlayThrough::IOStateRunning
                                 && m_play->InputIOProcState() == YLPPlayThrough::IOStateRunning; }));
    // A running notice of the other client still on its way would start it again after the stop.
    QVERIFY(m_hal->waitForNotifications());
    // Comes after the wait for notices, because handling a notice can queue more work.
    QVERIFY(YqDispatch::waitIdle());
    m_hal->clearCalls();
    QElapsedTimer timer;
    timer.start();
    m_play->Stop();
    // Far below the 6.4 s after which Stop() gives up on buffers of this size, so passing means it
    // didn't run into that limit.
    QVERIFY2(timer.elapsed() < 2000, qPrintable(QString::number(timer.elapsed())));
    QVERIFY(!m_play->IsPlayingThrough());
    QCOMPARE(m_play->InputIOProcState(), YLPPlayThrough::IOStateStopped);
    QCOMPARE(m_play->OutputIOProcState(), YLPPlayThrough::IOStateStopped);
    const std::vector<std::string> calls = m_hal->calls();
    // Exactly one stop per device, made from inside the IOProc. The calls were cleared just before
    // Stop(), so earlier ones don't count. The "l" matches the type std::count returns, which
    // QCOMPARE needs.
    QCOMPARE(std::count(calls.begin(), calls.end(), "stopInside " + std::to_string(m_main)), 1l);
    QCOMPARE(std::count(calls.begin(), calls.end(), "stopInside " + std::to_string(m_speakers)), 1l);
    // This part of the text is common to the input's and the output's message, so one count covers
    // both.
    QCOMPARE(YqTestHalLog::count(LOG_ERR, "didn't stop itself in time"), 0);
}

void TestPlayThrough::stopGivesUpAfter600Cycles()
{
    // 512 frames at 48 kHz: 600 cycles of 10.67 ms, 6.4 s.
    wire(m_main, m_speakers);
    QVERIFY(YqLoopbackMachine::waitFor([&] { return m_play->OutputIOProcState() == YLPPlayThrough::IOStateRunning
                                 && m_play->InputIOProcState() == YLPPlayThrough::IOStateRunning; }));
    // Stalled only after both are running: the IOProcs then get no further cycle in which they
    // could see the request to stop.
    m_hal->stallIO(m_main, true);
    m_hal->stallIO(m_speakers, true);
    QElapsedTimer timer;
    timer.start();
    m_play->Stop();
    const qint64 elapsed = timer.elapsed();
    // 600 × 512 / 48000 is 6400 ms; the lower bound leaves one millisecond for rounding. The upper
    // one is wide, for slow machines.
    QVERIFY2(elapsed >= 6399 && elapsed < 30000, qPrintable(QString::number(elapsed)));
    QCOMPARE(YqTestHalLog::count(LOG_ERR, "YLPPlayThrough::Stop: The input IOProc didn't stop itself in time. Stopping "
                                          "it from outside of the IO thread."),
             1);
    QCOMPARE(YqTestHalLog::count(LOG_ERR, "YLPPlayThrough::Stop: The output IOProc didn't stop itself in time. Stopping "
                                          "it from outside of the IO thread."),
             1);
    // Giving up must still leave both devices stopped, although they are stalled until cleanup().
    QCOMPARE(m_hal->startedIOProcs(m_main), 0);
    QCOMPARE(m_hal->startedIOProcs(m_speakers), 0);
    QCOMPARE(m_play->InputIOProcState(), YLPPlayThrough::IOStateStopped);
}

void TestPlayThrough::idleDelay_data()
{
    QTest::addColumn<double>("rate");
    QTest::newRow("48 kHz: 1.707 s") << 48000.0;
    QTest::newRow("44.1 kHz: 1.858 s") << 44100.0;
}

void TestPlayThrough::idleDelay()
{
    QFETCH(double, rate);
    // The virtual instance takes the output's rate when the play-through activates.
    const AudioObjectID output = addSpeakers("output", 512, 2, rate);
    // Delayed work now falls due only through advance(), so the delay can be checked to the
    // millisecond without waiting for it. Set before wire(), so that nothing is timed by the real
    // clock.
    YqDispatch::setManualClock(true);
    wire(m_main, output);
    QCOMPARE(YLPAudioDevice(m_main).GetNominalSampleRate(), rate);
    m_play->StopIfIdle();
    QCOMPARE(YqDispatch::pendingDelayed(), 1);
    // One millisecond short of the delay, then two more: at 48 kHz about 1705.7 ms, still playing,
    // and 1707.7 ms, stopped.
    YqDispatch::advance(idleDelayNs(rate) - 1000000);
    // Lets a block that came due too early run before the check; otherwise its effect could be
    // missed.
    QVERIFY(YqDispatch::waitIdle());
    QVERIFY(m_play->IsPlayingThrough());
    YqDispatch::advance(2000000);
    QVERIFY(YqDispatch::waitIdle());
    QVERIFY(!m_play->IsPlayingThrough());
    // Going idle ends only the playing. The play-through stays active, so a later start needs no
    // new set-up.
    QVERIFY(m_play->IsActive());
}

// Two checks are queued one second apart, due at about 1.707 s and 2.707 s. The first comes due
// but must do nothing, since a later request has replaced it; only the second may stop the
// play-through.
void TestPlayThrough::onlyLatestIdleTokenStops()
{
    YqDispatch::setManualClock(true);
    wire(m_main, m_speakers);
    m_play->StopIfIdle();
    YqDispatch::advance(NSEC_PER_SEC);
    m_play->StopIfIdle();
    // Brings the clock to 1 ms after the first check's time, counted from the first request.
    YqDispatch::advance(idleDelayNs(48000) - NSEC_PER_SEC + NSEC_PER_MSEC);
    QVERIFY(YqDispatch::waitIdle());
    // The first check has run and gone, the second still waits.
    QCOMPARE(YqDispatch::pendingDelayed(), 1);
    QVERIFY(m_play->IsPlayingThrough());
    YqDispatch::advance(NSEC_PER_SEC);
    QVERIFY(YqDispatch::waitIdle());
    QVERIFY(!m_play->IsPlayingThrough());
}

void TestPlayThrough::runningForItsOwnAppStartsNothing()
{
    const YLPAudioDevice in(m_main);
    const YLPAudioDevice out(m_speakers);
    m_play->SetDevices(&in, &out);
    m_play->Activate();
    // The instance runs, but only for the driver's own application: 'runo' stays false.
    m_hal->defineProperty(m_main, global(kAudioDevicePropertyDeviceIsRunning), UInt32(1), false);
    // The notice must have been delivered and handled before the checks below, or they would pass
    // merely because nothing had happened yet.
    QVERIFY(m_hal->waitForNotifications());
    QVERIFY(YqDispatch::waitIdle());
    QVERIFY(!m_play->IsPlayingThrough());
    QCOMPARE(m_hal->startedIOProcs(m_speakers), 0);
}

void TestPlayThrough::otherApplicationStartsAndIdleStops()
{
    // Holds back delayed work only; the audio cycles go on at their own pace, which the waits
    // below rely on.
    YqDispatch::setManualClock(true);
    const YLPAudioDevice in(m_main);
    const YLPAudioDevice out(m_speakers);
    m_play->SetDevices(&in, &out);
    m_play->Activate();
    // Start() is not called in this test: the notice that another client runs on the instance has
    // to start the play-through.
    m_hal->startOtherClient(m_main, sine);
    QVERIFY(YqLoopbackMachine::waitFor([&] { return m_play->IsPlayingThrough(); }));
    // The sound reaches the speakers.
    QVERIFY(YqLoopbackMachine::waitFor([&] {
        // Silence alone would not do, as the speakers also get silent cycles before the first
        // input arrives.
        for (const YqFakeAudioHal::Cycle& cycle : m_hal->output(m_speakers))
            if (std::any_of(cycle.samples.begin(), cycle.samples.end(), [](float s) { return s != 0.0f; }))
                return true;
        return false;
    }));
    m_hal->stopOtherClient(m_main);
    QVERIFY(m_hal->waitForNotifications());
    // Polled, because the idle check is queued by the handler of the notice and not by the call
    // above.
    QVERIFY(YqLoopbackMachine::waitFor([] { return YqDispatch::pendingDelayed() == 1; }));
    // The client's end doesn't cut the sound off: playing goes on until the idle delay is over.
    QVERIFY(m_play->IsPlayingThrough());
    YqDispatch::advance(idleDelayNs(48000) + NSEC_PER_MSEC);
    QVERIFY(YqDispatch::waitIdle());
    QVERIFY(!m_play->IsPlayingThrough());
}

void TestPlayThrough::setDevicesWhilePlaying()
{
    const AudioObjectID headphones = addSpeakers("headphones", 1024);
    wire(m_main, m_speakers);
    QCOMPARE(m_hal->startedIOProcs(m_speakers), 1);
    const YLPAudioDevice out(headphones);
    // A null device leaves that side as it is, so only the output changes here. The caller doesn't
    // stop or start anything; the play-through must come back active and playing by itself.
    m_play->SetDevices(nullptr, &out);
    QVERIFY(m_play->IsActive());
    QVERIFY(m_play->IsPlayingThrough());
    // The ring is made anew for the larger buffer: 1024 frames give 32768, where the old output
    // had 16384.
    QCOMPARE(int(m_play->RingBufferCapacityFrames()), 32768);
    // The old output's IOProc has to be removed, not just stopped.
    QCOMPARE(m_hal->ioProcCount(m_speakers), 0);
    QCOMPARE(m_hal->startedIOProcs(headphones), 1);
    QCOMPARE(m_hal->startedIOProcs(m_main), 1);
    // One started and one registered: the switch left no second IOProc on the input.
    QCOMPARE(m_hal->ioProcCount(m_main), 1);
    // The input takes over the buffer size of the new output.
    QCOMPARE(YLPAudioDevice(m_main).GetIOBufferSize(), 1024u);
}

void TestPlayThrough::startAndStopEdges()
{
    // Stop while inactive only resets the sample times.
    m_play->Stop();
    QVERIFY(!m_play->IsActive());
    wire(m_main, m_speakers);
    m_hal->clearCalls();
    // Starting while already playing must not reach the audio layer at all, so the list of calls
    // cleared just before stays empty.
    m_play->Start();
    QVERIFY(m_hal->calls().empty());
    // Called while still playing: it has to end the playing as well as remove the IOProcs and the
    // listener.
    m_play->Deactivate();
    QVERIFY(!m_play->IsActive());
    QCOMPARE(m_hal->ioProcCount(m_main), 0);
    QCOMPARE(m_hal->ioProcCount(m_speakers), 0);
    QCOMPARE(m_hal->listenerCount(m_main), 0);
}

void TestPlayThrough::unusableDevices_data()
{
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("bufferFrames");
    QTest::newRow("no output channels") << 0 << 512;
    QTest::newRow("IO buffer of 0 frames") << 2 << 0;
}

void TestPlayThrough::unusableDevices()
{
    QFETCH(int, channels);
    QFETCH(int, bufferFrames);
    const AudioObjectID bad = addSpeakers("bad", UInt32(bufferFrames), UInt32(channels));
    // A working pair is playing first, so the failure comes in the middle of a switch. What must
    // follow is a full tear-down, not a return to the old speakers.
    wire(m_main, m_speakers);
    const YLPAudioDevice out(bad);
    // Stays 0 if nothing is thrown, so a missing exception fails the comparison below.
    OSStatus error = 0;
    try {
        m_play->SetDevices(nullptr, &out);
    } catch (const CAException& exception) {
        error = exception.GetError();
    }
    QCOMPARE(error, kAudioHardwareIllegalOperationError);
    QCOMPARE(YqTestHalLog::count(LOG_ERR, "YLPPlayThrough::SetDevices: No usable stream."), 1);
    QVERIFY(!m_play->IsActive());
    QVERIFY(!m_play->IsPlayingThrough());
    // The ring goes too, and neither the old nor the refused output keeps an IOProc.
    QCOMPARE(m_play->RingBufferCapacityFrames(), 0u);
    QCOMPARE(m_hal->ioProcCount(m_speakers), 0);
    QCOMPARE(m_hal->ioProcCount(bad), 0);
}

void TestPlayThrough::deadDevicesRefused()
{
    const YLPAudioDevice in(m_main);
    const YLPAudioDevice out(m_speakers);
    m_play->SetDevices(&in, &out);
    // Removed after SetDevices(), so the play-through holds an id whose device no longer exists.
    m_hal->removeDevice(m_speakers);
    OSStatus error = 0;
    try {
        m_play->Start();
    } catch (const CAException& exception) {
        error = exception.GetError();
    }
    QCOMPARE(error, kAudioHardwareBadDeviceError);
    QCOMPARE(YqTestHalLog::count(LOG_ERR, "YLPPlayThrough::Start:  !mOutputDevice"), 1);
    // The error is not reset, but the two calls fail with different codes: if Activate() didn't
    // throw, the value left from Start() would not match.
    try {
        m_play->Activate();
    } catch (const CAException& exception) {
        error = exception.GetError();
    }
    QCOMPARE(error, kAudioHardwareIllegalOperationError);
    QCOMPARE(YqTestHalLog::count(LOG_WARNING, "YLPPlayThrough::CreateIOProcIDs: Failed to create IOProcs. Output device "
                                              "not alive."),
             1);
    QVERIFY(!m_play->IsActive());
}

void TestPlayThrough::deviceVanishesWhilePlaying()
{
    m_hal->startOtherClient(m_main, sine);
    wire(m_main, m_speakers);
    QVERIFY(YqLoopbackMachine::waitFor([&] { return m_play->OutputIOProcState() == YLPPlayThrough::IOStateRunning; }));
    // A removed device runs no more cycles, so its IOProc can't stop itself. Stop() has to notice
    // this instead of waiting for it.
    m_hal->removeDevice(m_speakers);
    QElapsedTimer timer;
    timer.start();
    m_play->Stop();
    QVERIFY2(timer.elapsed() < 2000, qPrintable(QString::number(timer.elapsed())));
    QCOMPARE(m_play->OutputIOProcState(), YLPPlayThrough::IOStateStopped);
    QVERIFY(!m_play->IsPlayingThrough());
    // The input is still there and must lose its IOProc in the normal way, even with the output
    // gone.
    m_play->Deactivate();
    QCOMPARE(m_hal->ioProcCount(m_main), 0);
    QCOMPARE(YqTestHalLog::count(LOG_ERR, "didn't stop itself in time"), 0);
}

void TestPlayThrough::noSampleRate()
{
    // A device that reports no rate: no division by zero, a logged error, play-through stopped.
    wire(m_main, m_speakers);
    // Set only after wire(), because activation gives the input the output's rate. The idle delay
    // is a number of frames divided by the rate, so 0 leaves no delay to work out.
    m_hal->defineProperty(m_main, global(kAudioDevicePropertyNominalSampleRate), Float64(0));
    m_hal->defineProperty(m_speakers, global(kAudioDevicePropertyNominalSampleRate), Float64(0));
    m_play->StopIfIdle();
    QCOMPARE(YqTestHalLog::count(LOG_ERR, "YLPPlayThrough::StopIfIdle: The input device has no sample rate."), 1);
    // Without a delay to wait for, playing stops within the call itself.
    QVERIFY(!m_play->IsPlayingThrough());
    QCOMPARE(m_hal->startedIOProcs(m_speakers), 0);
}

void TestPlayThrough::queuedWorkOutlivesNothing()
{
    // An idle check and a listener's handlers queued before the play-through goes find it gone.
    YqDispatch::setManualClock(true);
    wire(m_main, m_speakers);
    m_play->StopIfIdle();
    // Each of these two calls causes a notice, so handlers may still be waiting when the
    // play-through is destroyed on the next lines.
    m_hal->startOtherClient(m_main, sine);
    m_hal->stopOtherClient(m_main);
    m_play.reset();
    // Well past the idle delay of about 1.7 s, so the queued check does come due and has to cope
    // with its play-through being gone.
    YqDispatch::advance(10 * NSEC_PER_SEC);
    QVERIFY(YqDispatch::waitIdle());
    QVERIFY(m_hal->waitForNotifications());
    // Nothing that ran late may have put an IOProc or a listener back on the device.
    QCOMPARE(m_hal->ioProcCount(m_main), 0);
    QCOMPARE(m_hal->listenerCount(m_main), 0);
    m_play = std::make_unique<YLPPlayThrough>();
}

void TestPlayThrough::overloadIsLogged()
{
    const YLPAudioDevice in(m_main);
    const YLPAudioDevice out(m_speakers);
    m_play->SetDevices(&in, &out);
    m_play->Activate();
    // The play-through is active but not started: the listener set up by Activate() is enough for
    // the warning to be logged, once for one report.
    m_hal->reportOverload(m_main);
    QVERIFY(m_hal->waitForNotifications());
    QCOMPARE(YqTestHalLog::count(LOG_WARNING, "YavLoop: CPU overload reported\n"), 1);
}

QTEST_GUILESS_MAIN(TestPlayThrough)
#include "tst_playthrough.moc"
