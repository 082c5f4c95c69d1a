// The system's output after a crash during a push: a copy of this test makes the virtual sink
// the default as the classroom does before its push and is then killed, keeps running (its
// lesson goes on) or cleans up; then the program's start-up installs (RecordingSetup) run in
// this process, as at the next start, against the same private PulseAudio and data folder.
#include "AudioMixDelegate.h"
#include "RecordingSetup.h"
#include "YLPOutputRecord.h"
#include "YqAudioHal.h"
#include "logcapture/YqLogCapture.h"
#include "pulseaudio/YqTestPulseAudio.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QtTest>

#include <csignal>
#include <cstdio>

namespace {

const char kChildSwitch[] = "--switch-child";
const char kSinkOptions[] = " rate=48000 channels=2 format=float32le";

// The classroom's sequence before its push; then the copy waits to be killed, or (with
// "clean") gives the output back as the push's stop does and ends.
int runChild(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const bool clean = argc > 2 && qstrcmp(argv[2], "clean") == 0;
    if (!YqAudioMixBridget::initAudioDeviceManager() || !YqAudioMixBridget::setupInitialOutputDevice())
        return 3;
    YqAudioMixBridget::setYLPDeviceAsDefault();
    if (clean) {
        YqAudioMixBridget::setupTerminationCleanUp();
        return 0;
    }
    std::printf("child: switched\n");
    std::fflush(stdout);
    return QCoreApplication::exec();
}

} // namespace

class TestOutputRecord : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();
    void startAfterAnEarlierRun_data();
    void startAfterAnEarlierRun();

private:
    QString pactl(const QStringList& arguments);
    QStringList sinks();
    // Starts a copy; with @p clean it switches and gives back, else it switches and waits.
    bool startCopy(QProcess& copy, bool clean);
    void unloadSink(const QString& name);
    void loadSink(const QString& name);

    YqTestPulseAudio m_pulse{{QString("module-null-sink sink_name=YLPDevice") + kSinkOptions,
                              QString("module-null-sink sink_name=YLPDevice_UISounds") + kSinkOptions,
                              QString("module-null-sink sink_name=yq_speakers") + kSinkOptions,
                              QString("module-null-sink sink_name=yq_headset") + kSinkOptions}};
};

void TestOutputRecord::initTestCase()
{
    QVERIFY2(m_pulse.start(), qPrintable(m_pulse.errorText()));
    m_pulse.applyToThisProcess();
}

void TestOutputRecord::init()
{
    YLPOutputRecord::remove();
    for (const QString& sink : {QStringLiteral("yq_speakers"), QStringLiteral("yq_headset")})
        if (!sinks().contains(sink))
            loadSink(sink);
    QVERIFY(m_pulse.run("pactl", {"set-default-sink", "yq_speakers"}));
}

void TestOutputRecord::cleanup()
{
    // The next start is a new process: its audio layer starts afresh.
    YqAudioMixBridget::setupTerminationCleanUp();
    YqAudioHal::setBackend(nullptr);
}

void TestOutputRecord::cleanupTestCase()
{
    m_pulse.stop();
}

QString TestOutputRecord::pactl(const QStringList& arguments)
{
    QByteArray output;
    m_pulse.run("pactl", arguments, &output);
    return QString::fromUtf8(output).trimmed();
}

QStringList TestOutputRecord::sinks()
{
    QStringList names;
    for (const QString& line : pactl({"list", "short", "sinks"}).split(QLatin1Char('\n')))
        if (line.split(QLatin1Char('\t')).size() > 1)
            names << line.split(QLatin1Char('\t')).at(1);
    return names;
}

void TestOutputRecord::unloadSink(const QString& name)
{
    for (const QString& line : pactl({"list", "short", "modules"}).split(QLatin1Char('\n')))
        if (line.contains(QStringLiteral("sink_name=%1 ").arg(name)))
            m_pulse.run("pactl", {"unload-module", line.section(QLatin1Char('\t'), 0, 0)});
}

void TestOutputRecord::loadSink(const QString& name)
{
    m_pulse.run("pactl", QStringList{"load-module", "module-null-sink", QStringLiteral("sink_name=%1").arg(name)}
                             + QString::fromLatin1(kSinkOptions).trimmed().split(QLatin1Char(' ')));
}

bool TestOutputRecord::startCopy(QProcess& copy, bool clean)
{
    copy.setProcessChannelMode(QProcess::MergedChannels);
    copy.start(QCoreApplication::applicationFilePath(),
               {QLatin1String(kChildSwitch), clean ? QStringLiteral("clean") : QStringLiteral("wait")});
    if (!copy.waitForStarted(10000))
        return false;
    if (clean)
        return copy.waitForFinished(60000) && copy.exitStatus() == QProcess::NormalExit && copy.exitCode() == 0;
    QByteArray output;
    QElapsedTimer clock;
    clock.start();
    while (!output.contains("child: switched")) {
        if (copy.state() == QProcess::NotRunning || clock.elapsed() > 60000) {
            qWarning().noquote() << "the copy did not switch:" << output << copy.readAll();
            return false;
        }
        copy.waitForReadyRead(100);
        output += copy.readAll();
    }
    return true;
}

void TestOutputRecord::startAfterAnEarlierRun_data()
{
    QTest::addColumn<QString>("earlier");  // how the earlier run ended
    QTest::addColumn<QString>("before");   // the default sink set by hand before the start
    QTest::addColumn<QString>("gone");     // a sink taken away before the start
    QTest::addColumn<QString>("expected"); // the default sink after the start
    QTest::newRow("crashed during the push") << "killed" << "" << "" << "yq_speakers";
    QTest::newRow("crashed; the replaced device unplugged") << "killed" << "" << "yq_speakers" << "yq_headset";
    QTest::newRow("crashed; the user chose another device since") << "killed" << "yq_headset" << "" << "yq_headset";
    QTest::newRow("still running its lesson") << "running" << "" << "" << "YLPDevice";
    QTest::newRow("cleaned up") << "clean" << "" << "" << "yq_speakers";
    QTest::newRow("no earlier switch, the virtual device chosen by hand") << "none" << "YLPDevice" << "" << "YLPDevice";
}

// Previously a crash during a push left the system's output on the silent virtual device at the
// next start, and no application could be heard.
void TestOutputRecord::startAfterAnEarlierRun()
{
    QFETCH(QString, earlier);
    QFETCH(QString, before);
    QFETCH(QString, gone);
    QFETCH(QString, expected);

    QProcess copy;
    bool recorded = false;
    QFile::Permissions recordedPermissions;
    auto stopCopy = qScopeGuard([&copy] {
        if (copy.state() != QProcess::NotRunning) {
            copy.kill();
            copy.waitForFinished(10000);
        }
    });
    if (earlier == QLatin1String("clean")) {
        QVERIFY(startCopy(copy, true));
    } else if (earlier != QLatin1String("none")) {
        QVERIFY(startCopy(copy, false));
        QCOMPARE(pactl({"get-default-sink"}), QStringLiteral("YLPDevice"));
        const QFileInfo record(YLPOutputRecord::path());
        recorded = record.exists();
        recordedPermissions = record.permissions();
        if (earlier == QLatin1String("killed")) {
            ::kill(pid_t(copy.processId()), SIGKILL);
            QVERIFY(copy.waitForFinished(10000));
        }
    }
    if (!before.isEmpty())
        QVERIFY(m_pulse.run("pactl", {"set-default-sink", before}));
    if (!gone.isEmpty())
        unloadSink(gone);

    YqLogCapture log;
    RecordingSetup::install();
    QCOMPARE(pactl({"get-default-sink"}), expected);
    if (earlier == QLatin1String("killed") || earlier == QLatin1String("running")) {
        // What the switch left on disk while it ran: the user's alone.
        QVERIFY(recorded);
        QCOMPARE(recordedPermissions & ~(QFile::ReadUser | QFile::WriteUser), QFile::ReadOwner | QFile::WriteOwner);
    }
    // The record stays only while the run that switched still runs.
    QCOMPARE(QFileInfo::exists(YLPOutputRecord::path()), earlier == QLatin1String("running"));
    if (earlier == QLatin1String("running"))
        QVERIFY(log.anyContains(QStringLiteral("still runs")));
}

int main(int argc, char** argv)
{
    if (argc >= 2 && qstrcmp(argv[1], kChildSwitch) == 0)
        return runChild(argc, argv);
    QCoreApplication app(argc, argv);
    TestOutputRecord test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_outputrecord.moc"
