// The audio layer over a private PulseAudio: devices, defaults, a tone played into the virtual
// sink reaching the real sink's monitor through the play-through, the server going away.
#include "CAHALAudioSystemObject.h"
#include "YLPPlayThrough.h"
#include "YLPYavLoopDevice.h"
#include "YqAudioHal.h"
#include "hallog/YqTestHalLog.h"
#include "pulseaudio/YqTestPulseAudio.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

namespace {
const char* kSinkOptions = " rate=48000 channels=2 format=float32le";

bool waitFor(const std::function<bool()>& condition, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QThread::msleep(10);
    }
    return true;
}
} // namespace

class TestPulseAudioHal : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void devices();
    void defaultsSetAndGivenBack();
    void toneReachesTheRealSink();
    void cyclesCarryEveryFrame_data();
    void cyclesCarryEveryFrame();
    void stopInsideAndOutsideACycle_data();
    void stopInsideAndOutsideACycle();
    void controlsAndTheirListeners();
    void serverGoneStopsPlayThrough();
    void cleanupTestCase();

private:
    QString defaultSink();
    YqTestPulseAudio m_pulse{{QString("module-null-sink sink_name=YLPDevice") + kSinkOptions,
                              QString("module-null-sink sink_name=YLPDevice_UISounds") + kSinkOptions,
                              QString("module-null-sink sink_name=yq_speakers") + kSinkOptions}};
    QTemporaryDir m_dir;
    YqTestHalLog m_log;
};

void TestPulseAudioHal::initTestCase()
{
    QVERIFY2(m_pulse.start(), qPrintable(m_pulse.errorText()));
    m_pulse.applyToThisProcess();
    QVERIFY(m_pulse.run("pactl", {"set-default-sink", "yq_speakers"}));
}

void TestPulseAudioHal::cleanupTestCase()
{
    YqAudioHal::setBackend(nullptr);
    m_pulse.stop();
}

QString TestPulseAudioHal::defaultSink()
{
    QByteArray name;
    m_pulse.run("pactl", {"get-default-sink"}, &name);
    return QString::fromUtf8(name).trimmed();
}

void TestPulseAudioHal::devices()
{
    CAHALAudioSystemObject system;
    const std::vector<AudioObjectID> devices = system.GetAudioDevices();
    QCOMPARE(int(devices.size()), 3);
    QStringList uids;
    for (AudioObjectID id : devices) {
        QVERIFY(id != 0);
        uids << QString::fromStdString(YLPAudioDevice(id).CopyDeviceUID());
    }
    uids.sort();
    QCOMPARE(uids, QStringList({"YLPDevice", "YLPDevice_UISounds", "yq_speakers"}));
    const YLPAudioDevice speakers{std::string("yq_speakers")};
    QVERIFY(speakers.CanBeOutputDeviceInYLPApp());
    QCOMPARE(speakers.GetTotalNumberChannels(false), 2u);
    QCOMPARE(speakers.GetTotalNumberChannels(true), 0u);
    YLPYavLoopDevice loop;
    QVERIFY(loop.mCreateStatus);
    QCOMPARE(loop.GetTotalNumberChannels(true), 2u);
    QVERIFY(!loop.CanBeOutputDeviceInYLPApp());
    QCOMPARE(system.GetDefaultAudioDevice(false, false), speakers.GetObjectID());
    QCOMPARE(system.GetDefaultAudioDevice(false, true), speakers.GetObjectID());
    QCOMPARE(system.GetAudioPlugInForBundleID("any driver"), 0u);
    QVERIFY(speakers.HasSettableMasterVolume(kAudioObjectPropertyScopeOutput));
}

void TestPulseAudioHal::defaultsSetAndGivenBack()
{
    const YLPAudioDevice speakers{std::string("yq_speakers")};
    YLPYavLoopDevice loop;
    loop.SetAsOSDefault();
    QCOMPARE(defaultSink(), QStringLiteral("YLPDevice"));
    CAHALAudioSystemObject system;
    QVERIFY(waitFor([&] { return system.GetDefaultAudioDevice(false, false) == loop.GetObjectID(); }, 5000));
    loop.UnsetAsOSDefault(speakers.GetObjectID());
    QCOMPARE(defaultSink(), QStringLiteral("yq_speakers"));
}

namespace {
// What a listener of the virtual device reads when it is told the device runs: a client plays
// into it, in the same snapshot (play-through starts on this notice only).
std::atomic<int> runningNotices{0};
std::atomic<int> runningWithoutClient{0};
OSStatus checkRunningNotice(AudioObjectID device, UInt32 count, const AudioObjectPropertyAddress* addresses, void*)
{
    for (UInt32 i = 0; i < count; ++i) {
        if (addresses[i].mSelector != kAudioDevicePropertyDeviceIsRunning)
            continue;
        const YLPAudioDevice loop(device);
        if (loop.GetPropertyData_UInt32(YqGlobalAddress(kAudioDevicePropertyDeviceIsRunning)) == 0)
            continue;
        ++runningNotices;
        if (loop.GetPropertyData_UInt32(YqGlobalAddress(YqFourCC("runo"))) == 0)
            ++runningWithoutClient;
    }
    return 0;
}
} // namespace

void TestPulseAudioHal::toneReachesTheRealSink()
{
    const QString tone = m_dir.filePath("tone.wav");
    QVERIFY(YqTestPulseAudio::writeTone(tone, 1000, 2.0));
    YLPPlayThrough play;
    YLPAudioDevice in{std::string("YLPDevice")};
    const YLPAudioDevice out{std::string("yq_speakers")};
    runningNotices = 0;
    runningWithoutClient = 0;
    in.AddPropertyListener(YqGlobalAddress(kAudioDevicePropertyDeviceIsRunning), &checkRunningNotice, nullptr);
    play.SetDevices(&in, &out);
    play.Activate();

    bool playing = false;
    const QByteArray raw = m_pulse.recordWhilePlaying("yq_speakers.monitor", {"--device=YLPDevice", tone},
                                                      [&] { playing = play.IsPlayingThrough(); });
    QVERIFY2(!raw.isEmpty(), qPrintable(m_pulse.errorText()));
    QVERIFY(playing);
    QVERIFY2(raw.size() / 4 > 48000, qPrintable(QString::number(raw.size() / 4)));
    const YqTestPulseAudio::Tone heard = YqTestPulseAudio::findTone(raw);
    QVERIFY2(heard.seconds > 1.5 && heard.seconds < 2.5, qPrintable(QString::number(heard.seconds)));
    QVERIFY2(heard.frequency > 950 && heard.frequency < 1050, qPrintable(QString::number(heard.frequency)));
    QVERIFY(heard.level > 0.2);
    in.RemovePropertyListener(YqGlobalAddress(kAudioDevicePropertyDeviceIsRunning), &checkRunningNotice, nullptr);
    QVERIFY(runningNotices > 0);
    QCOMPARE(int(runningWithoutClient), 0);
}

namespace {
// A ramp of exact float steps: frame n of a stereo stream holds (n % kRampPeriod + 1) / 2^17 on both
// channels, so a lost, repeated or reordered frame shows as a wrong step.
constexpr UInt32 kFramesPerCycle = 512;
constexpr int kRampPeriod = 100000;
float rampValue(long frame) { return float(frame % kRampPeriod + 1) / 131072.0f; }
long rampFrame(float value) { return std::lround(value * 131072.0f) - 1; }

// What one device's cycles saw: the layout of each cycle's buffers and, for a capture, the
// samples (a mono copy of the left channel, as long as there is room).
struct CycleLog
{
    AudioObjectID device = 0;
    AudioDeviceIOProcID id = nullptr;
    bool capture = false;
    std::atomic<int> cycles{0};
    std::atomic<int> badLayouts{0};
    std::atomic<int> badTimes{0};
    Float64 lastSampleTime = -1;
    long framesWritten = 0;
    std::vector<float> captured = std::vector<float>(48000 * 6);
    size_t capturedFrames = 0;
    int stopOnCycle = -1;
};

OSStatus logCycle(AudioObjectID device, const AudioTimeStamp*, const AudioBufferList* input, const AudioTimeStamp* inputTime,
                  AudioBufferList* output, const AudioTimeStamp* outputTime, void* data)
{
    auto* log = static_cast<CycleLog*>(data);
    const AudioBufferList* list = log->capture ? input : output;
    const AudioBufferList* other = log->capture ? output : input;
    const AudioTimeStamp* time = log->capture ? inputTime : outputTime;
    if (device != log->device || !list || list->mNumberBuffers != 1 || !list->mBuffers[0].mData
        || list->mBuffers[0].mDataByteSize != kFramesPerCycle * 8 || list->mBuffers[0].mNumberChannels != 2 || !other
        || other->mNumberBuffers != 0)
        ++log->badLayouts;
    if (log->lastSampleTime >= 0 && time->mSampleTime != log->lastSampleTime + kFramesPerCycle)
        ++log->badTimes;
    log->lastSampleTime = time->mSampleTime;
    auto* samples = static_cast<float*>(list->mBuffers[0].mData);
    for (UInt32 i = 0; i < kFramesPerCycle && samples; ++i) {
        if (log->capture) {
            if (log->capturedFrames < log->captured.size())
                log->captured[log->capturedFrames++] = samples[2 * i];
        } else {
            samples[2 * i] = samples[2 * i + 1] = rampValue(log->framesWritten++);
        }
    }
    if (++log->cycles == log->stopOnCycle)
        AudioDeviceStop(device, log->id);
    return 0;
}

// The two kinds of device stream: a capture from the virtual sink, a playback on the real one.
void addDeviceRows()
{
    QTest::addColumn<QString>("device");
    QTest::addColumn<bool>("capture");
    QTest::newRow("capture from the virtual sink") << "YLPDevice" << true;
    QTest::newRow("playback on the real sink") << "yq_speakers" << false;
}

// The ramp frames in @p samples, in order; silence (an underrun) is skipped.
std::vector<long> rampFrames(const float* samples, size_t count)
{
    std::vector<long> frames;
    for (size_t i = 0; i < count; ++i)
        if (samples[i] != 0.0f)
            frames.push_back(rampFrame(samples[i]));
    return frames;
}

// Where @p frames repeats or steps back; empty when each frame comes after the previous one.
// Frames skipped forward (the sink ran dry, as on a loaded machine) are added to @p skipped.
QString firstBreak(const std::vector<long>& frames, long* skipped)
{
    for (size_t i = 1; i < frames.size(); ++i) {
        const long step = (frames[i] - frames[i - 1] + kRampPeriod) % kRampPeriod;
        if (step == 1)
            continue;
        if (step == 0 || step > kRampPeriod / 2)
            return QStringLiteral("frame %1 follows %2 at %3").arg(frames[i]).arg(frames[i - 1]).arg(i);
        *skipped += step - 1;
    }
    return QString();
}
} // namespace

// The server hands a record stream what its sink renders, in pieces much shorter than a cycle
// (the player asks for a 5 ms latency), and asks a playback stream for what it has room for: each
// cycle still gets one whole buffer of 512 frames at the next sample time, and no frame is lost
// or repeated across pieces or cycles.
void TestPulseAudioHal::cyclesCarryEveryFrame_data()
{
    addDeviceRows();
}

void TestPulseAudioHal::cyclesCarryEveryFrame()
{
    QFETCH(QString, device);
    QFETCH(bool, capture);
    QVERIFY(m_pulse.run("pactl", {"set-sink-mute", "yq_speakers", "0"}));
    QVERIFY(m_pulse.run("pactl", {"set-sink-volume", "yq_speakers", "100%"}));
    const long rampLength = 72000;
    const QString ramp = m_dir.filePath("ramp.raw");
    {
        QFile file(ramp);
        QVERIFY(file.open(QIODevice::WriteOnly));
        std::vector<float> samples(size_t(capture ? rampLength : 2 * 48000) * 2, 0.0f);
        if (capture)
            for (long n = 0; n < rampLength; ++n)
                samples[2 * n] = samples[2 * n + 1] = rampValue(n);
        file.write(reinterpret_cast<const char*>(samples.data()), qint64(samples.size() * sizeof(float)));
    }
    CycleLog log;
    log.capture = capture;
    log.device = YLPAudioDevice(device.toStdString()).GetObjectID();
    QVERIFY(log.device != 0);
    QCOMPARE(AudioDeviceCreateIOProcID(log.device, &logCycle, &log, &log.id), OSStatus(0));
    QCOMPARE(AudioDeviceStart(log.device, log.id), OSStatus(0));
    // A capture plays the ramp into the virtual sink; a playback plays the ramp itself while the
    // real sink's monitor is recorded (the file played then is silence, elsewhere).
    const QByteArray raw = m_pulse.recordWhilePlaying(
        capture ? "YLPDevice.monitor" : "yq_speakers.monitor",
        {"--latency-msec=5", "--raw", "--format=float32le", "--channels=2", "--rate=48000",
         capture ? "--device=YLPDevice" : "--device=YLPDevice_UISounds", ramp});
    QCOMPARE(AudioDeviceStop(log.device, log.id), OSStatus(0));
    QCOMPARE(AudioDeviceDestroyIOProcID(log.device, log.id), OSStatus(0));
    QVERIFY2(!raw.isEmpty(), qPrintable(m_pulse.errorText()));
    QVERIFY2(log.cycles > 100, qPrintable(QString::number(log.cycles)));
    QCOMPARE(int(log.badLayouts), 0);
    QCOMPARE(int(log.badTimes), 0);
    const std::vector<long> monitor = rampFrames(reinterpret_cast<const float*>(raw.constData()), size_t(raw.size()) / 4);
    if (capture) {
        // The cycles carry what the sink's monitor carried (a feeder's underrun there aside): each
        // frame once, in order, none of the monitor's left out, up to its last.
        const std::vector<long> cycles = rampFrames(log.captured.data(), log.capturedFrames);
        QVERIFY2(monitor.size() > size_t(rampLength) / 2, qPrintable(QString::number(monitor.size())));
        QVERIFY2(cycles.size() > monitor.size() * 99 / 100, qPrintable(QStringLiteral("%1 of %2").arg(cycles.size()).arg(monitor.size())));
        QVERIFY(std::is_sorted(cycles.begin(), cycles.end()));
        QVERIFY(std::adjacent_find(cycles.begin(), cycles.end()) == cycles.end());
        for (long frame : monitor)
            if (frame >= cycles.front())
                QVERIFY2(std::binary_search(cycles.begin(), cycles.end(), frame), qPrintable(QString::number(frame)));
        QCOMPARE(cycles.back(), monitor.back());
    } else {
        // What the cycles wrote is what the sink played, frame after frame: never repeated or out
        // of order; a late cycle on a loaded machine may let the sink skip a few.
        QVERIFY2(monitor.size() > 48000, qPrintable(QString::number(monitor.size())));
        long skipped = 0;
        const QString fault = firstBreak(monitor, &skipped);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        QVERIFY2(skipped < long(monitor.size()) / 50, qPrintable(QStringLiteral("%1 skipped").arg(skipped)));
    }
}

// An IOProc stopped from inside its own cycle (as the play-through's IOProcs stop themselves)
// runs no further cycle and starts again; one stopped from outside is not in a cycle once the
// stop returns, and is not called again.
void TestPulseAudioHal::stopInsideAndOutsideACycle_data()
{
    addDeviceRows();
}

void TestPulseAudioHal::stopInsideAndOutsideACycle()
{
    QFETCH(QString, device);
    QFETCH(bool, capture);
    CycleLog log;
    log.capture = capture;
    log.stopOnCycle = 5;
    log.device = YLPAudioDevice(device.toStdString()).GetObjectID();
    QCOMPARE(AudioDeviceCreateIOProcID(log.device, &logCycle, &log, &log.id), OSStatus(0));
    QCOMPARE(AudioDeviceStart(log.device, log.id), OSStatus(0));
    QVERIFY(waitFor([&] { return log.cycles >= 5; }, 5000));
    QThread::msleep(200);
    QCOMPARE(int(log.cycles), 5);

    log.stopOnCycle = -1;
    log.lastSampleTime = -1;
    QCOMPARE(AudioDeviceStart(log.device, log.id), OSStatus(0));
    QVERIFY(waitFor([&] { return log.cycles >= 15; }, 5000));
    QCOMPARE(AudioDeviceStop(log.device, log.id), OSStatus(0));
    const int stoppedAt = log.cycles;
    QThread::msleep(200);
    QCOMPARE(int(log.cycles), stoppedAt);
    QCOMPARE(AudioDeviceDestroyIOProcID(log.device, log.id), OSStatus(0));
    QCOMPARE(int(log.badLayouts), 0);
    QCOMPARE(int(log.badTimes), 0);
}

namespace {
std::atomic<int> volumeChanges{0};
OSStatus countVolumeChanges(AudioObjectID, UInt32 count, const AudioObjectPropertyAddress* addresses, void*)
{
    for (UInt32 i = 0; i < count; ++i)
        if (addresses[i].mSelector == kAudioDevicePropertyVolumeScalar)
            ++volumeChanges;
    return 0;
}
} // namespace

void TestPulseAudioHal::controlsAndTheirListeners()
{
    YLPAudioDevice speakers{std::string("yq_speakers")};
    const AudioObjectPropertyAddress volume{kAudioDevicePropertyVolumeScalar, kAudioObjectPropertyScopeOutput, 0};
    speakers.AddPropertyListener(volume, &countVolumeChanges, nullptr);
    // A change made outside (the system's volume control) reaches the listener.
    QVERIFY(m_pulse.run("pactl", {"set-sink-volume", "yq_speakers", "50%"}));
    QVERIFY(waitFor([] { return volumeChanges.load() > 0; }, 5000));
    QVERIFY(std::fabs(speakers.GetVolumeControlScalarValue(kAudioObjectPropertyScopeOutput, 0) - 0.5f) < 0.01f);
    speakers.RemovePropertyListener(volume, &countVolumeChanges, nullptr);
    // And one made here reaches the server.
    speakers.SetMuteControlValue(kAudioObjectPropertyScopeOutput, 0, true);
    QByteArray mute;
    QVERIFY(m_pulse.run("pactl", {"get-sink-mute", "yq_speakers"}, &mute));
    QVERIFY2(mute.contains("yes"), mute.constData());
    speakers.SetVolumeControlScalarValue(kAudioObjectPropertyScopeOutput, 0, 1.0f);
    QByteArray level;
    QVERIFY(m_pulse.run("pactl", {"get-sink-volume", "yq_speakers"}, &level));
    QVERIFY2(level.contains("100%"), level.constData());
    // The driver's enabled-controls property is kept, without effect.
    YLPAudioDevice loop{std::string("YLPDevice")};
    const AudioObjectPropertyAddress controls{YqFourCC("bgct"), kAudioObjectPropertyScopeOutput, 0};
    loop.SetPropertyData_BoolArray(controls, {true, false});
    std::vector<bool> read;
    QVERIFY(loop.GetPropertyData_BoolArray(controls, read));
    QCOMPARE(read, std::vector<bool>({true, false}));
}

void TestPulseAudioHal::serverGoneStopsPlayThrough()
{
    YLPPlayThrough play;
    const YLPAudioDevice in{std::string("YLPDevice")};
    const YLPAudioDevice out{std::string("yq_speakers")};
    play.SetDevices(&in, &out);
    play.Activate();
    play.Start();
    QVERIFY(play.IsPlayingThrough());
    YqTestHalLog::clear();
    m_pulse.kill();
    QVERIFY(waitFor([] { return YqTestHalLog::count(LOG_ERR, "YqPulseAudioHal: the connection to PulseAudio was lost") == 1; },
                    5000));
    // The instance can no longer be running for anyone: the idle check stops the play-through.
    QVERIFY(waitFor([&] { return !play.IsPlayingThrough(); }, 6000));
    CAHALAudioSystemObject system;
    QCOMPARE(system.GetNumberAudioDevices(), 0u);
}

QTEST_GUILESS_MAIN(TestPulseAudioHal)
#include "tst_pulseaudiohal.moc"
