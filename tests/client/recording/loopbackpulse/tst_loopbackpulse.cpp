// The classroom's loopback sequence through the bridge on a private PulseAudio: the real sink is
// chosen, the virtual sink becomes the default, what another program plays reaches the real
// sink, a volume change on the virtual sink is mirrored, and the clean-up gives the default back.
#include "AudioMixDelegate.h"
#include "YqAudioHal.h"
#include "logcapture/YqLogCapture.h"
#include "pulseaudio/YqTestPulseAudio.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QtTest>

namespace {
const char* kSinkOptions = " rate=48000 channels=2 format=float32le";
} // namespace

class TestLoopbackPulse : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void classroomSequence();
    void lobbySequenceWithoutTheVirtualSinks();

private:
    QString pactl(const QStringList& arguments);
    bool waitForPactl(const QStringList& arguments, const QString& wanted, int timeoutMs = 5000);

    YqTestPulseAudio m_pulse{{QString("module-null-sink sink_name=YLPDevice") + kSinkOptions,
                              QString("module-null-sink sink_name=YLPDevice_UISounds") + kSinkOptions,
                              QString("module-null-sink sink_name=yq_speakers") + kSinkOptions}};
    QTemporaryDir m_dir;
};

void TestLoopbackPulse::initTestCase()
{
    QVERIFY2(m_pulse.start(), qPrintable(m_pulse.errorText()));
    m_pulse.applyToThisProcess();
    QVERIFY(m_pulse.run("pactl", {"set-default-sink", "yq_speakers"}));
    QVERIFY(m_pulse.run("pactl", {"set-sink-volume", "yq_speakers", "80%"}));
}

void TestLoopbackPulse::cleanupTestCase()
{
    YqAudioMixBridget::setupTerminationCleanUp();
    YqAudioHal::setBackend(nullptr);
    m_pulse.stop();
}

QString TestLoopbackPulse::pactl(const QStringList& arguments)
{
    QByteArray output;
    m_pulse.run("pactl", arguments, &output);
    return QString::fromUtf8(output).trimmed();
}

bool TestLoopbackPulse::waitForPactl(const QStringList& arguments, const QString& wanted, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!pactl(arguments).contains(wanted)) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QThread::msleep(20);
    }
    return true;
}

void TestLoopbackPulse::classroomSequence()
{
    QVERIFY(YqAudioMixBridget::initAudioDeviceManager());
    QVERIFY(YqAudioMixBridget::setupInitialOutputDevice());
    // The virtual sink shows the real sink's volume.
    QVERIFY(waitForPactl({"get-sink-volume", "YLPDevice"}, "80%"));
    QCOMPARE(pactl({"get-default-sink"}), QStringLiteral("yq_speakers"));
    YqAudioMixBridget::setYLPDeviceAsDefault();
    QCOMPARE(pactl({"get-default-sink"}), QStringLiteral("YLPDevice"));

    // Another program plays to the default sink; the real sink's monitor hears it.
    const QString tone = m_dir.filePath("tone.wav");
    QVERIFY(YqTestPulseAudio::writeTone(tone, 1000, 2.0));
    const QByteArray raw = m_pulse.recordWhilePlaying("yq_speakers.monitor", {tone});
    QVERIFY2(!raw.isEmpty(), qPrintable(m_pulse.errorText()));
    const YqTestPulseAudio::Tone heard = YqTestPulseAudio::findTone(raw);
    QVERIFY2(heard.seconds > 1.5 && heard.seconds < 2.5, qPrintable(QString::number(heard.seconds)));
    QVERIFY2(heard.frequency > 950 && heard.frequency < 1050, qPrintable(QString::number(heard.frequency)));

    // The system's volume control acts on the default (virtual) sink and reaches the real one.
    QVERIFY(m_pulse.run("pactl", {"set-sink-volume", "YLPDevice", "40%"}));
    QVERIFY(waitForPactl({"get-sink-volume", "yq_speakers"}, "40%"));
    QVERIFY(m_pulse.run("pactl", {"set-sink-mute", "YLPDevice", "1"}));
    QVERIFY(waitForPactl({"get-sink-mute", "yq_speakers"}, "yes"));

    YqAudioMixBridget::setupTerminationCleanUp();
    QCOMPARE(pactl({"get-default-sink"}), QStringLiteral("yq_speakers"));
    // After the clean-up the virtual sink's volume stays its own.
    QVERIFY(m_pulse.run("pactl", {"set-sink-volume", "YLPDevice", "70%"}));
    QThread::msleep(300);
    QVERIFY(pactl({"get-sink-volume", "yq_speakers"}).contains("40%"));
}

void TestLoopbackPulse::lobbySequenceWithoutTheVirtualSinks()
{
    // The driver taken away: the lobby learns that it is missing.
    QByteArray modules;
    QVERIFY(m_pulse.run("pactl", {"list", "short", "modules"}, &modules));
    for (const QByteArray& line : modules.split('\n'))
        if (line.contains("sink_name=YLPDevice_UISounds"))
            QVERIFY(m_pulse.run("pactl", {"unload-module", QString::fromLatin1(line.split('\t').value(0))}));
    QElapsedTimer timer;
    timer.start();
    bool present = true;
    while (present && timer.elapsed() < 5000) {
        present = YqAudioMixBridget::initAudioDeviceManager();
        YqAudioMixBridget::setupTerminationCleanUp();
        if (present)
            QThread::msleep(50);
    }
    QVERIFY(!present);
    QCOMPARE(pactl({"get-default-sink"}), QStringLiteral("yq_speakers"));
}

QTEST_GUILESS_MAIN(TestLoopbackPulse)
#include "tst_loopbackpulse.moc"
