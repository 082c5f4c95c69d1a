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
