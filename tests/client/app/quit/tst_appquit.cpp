// The program's quit on SIGTERM, in copies of this test set up as the program starts (the
// controller, the recording control's installs, the quit on termination signals): a teacher's
// loopback through the virtual device while another program keeps the device list changing, and
// a lesson upload that the storage server holds up. Each copy must end by itself, soon, with code
// 0 and no sanitizer report, and give the system's output back.
#include "AudioMixDelegate.h"
#include "CAHALAudioSystemObject.h"
#include "CUploaderManager.h"
#include "CYavClientControl.h"
#include "CYqYavCore.h"
#include "RecordingSetup.h"
#include "YavClientHooks.h"
#include "YavClientStartup.h"
#include "YqAudioHal.h"
#include "YqTestStorageServer.h"
#include "YqUploadSeams.h"
#include "httpserver/YqTestHttpServer.h"
#include "pulseaudio/YqTestPulseAudio.h"

#include <pulse/simple.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <atomic>
#include <cstdio>
#include <csignal>
#include <thread>

namespace {

const char kChildSwitch[] = "--quit-child";
const char kSinkOptions[] = " rate=48000 channels=2 format=float32le";
const QString kBucket = QStringLiteral("yq-quit-bucket");
const QString kLesson = QStringLiteral("501");

// Reports of a sanitizer or of glibc's allocator checks in a copy's output.
const char* const kFaultReports[] = {"ERROR: AddressSanitizer", "runtime error:", "double free", "free(): ",
                                     "corrupted", "Destroyed while thread"};

// ---- the copy ---------------------------------------------------------------------------------

std::atomic<int> runningChanges{0};

OSStatus countChange(AudioObjectID, UInt32 count, const AudioObjectPropertyAddress*, void*)
{
    runningChanges += int(count);
    return 0;
}

// Another program opening and closing streams on the virtual instances, as fast as it can: every
// stream changes whether the instance runs for someone else, and the audio layer tells its
// listeners each time.
void flood()
{
    const pa_sample_spec spec{PA_SAMPLE_FLOAT32LE, 48000, 2};
    static float silence[2 * 480] = {};
    for (unsigned n = 0;; ++n) {
        const char* sink = n % 2 ? "YLPDevice_UISounds" : "YLPDevice";
        int error = 0;
        pa_simple* stream = pa_simple_new(nullptr, "yq quit flood", PA_STREAM_PLAYBACK, sink, "flood", &spec, nullptr,
                                          nullptr, &error);
        if (!stream) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            continue;
        }
        pa_simple_write(stream, silence, sizeof silence, &error);
        pa_simple_free(stream);
    }
}

int runChild(int argc, char** argv)
{
    const QString mode = QString::fromLatin1(argv[2]);
    YavClientStartup::prepareEnvironment();
    QApplication app(argc, argv);

    YqTestHttpServer backend;
    if (!backend.start())
        return 3;
    backend.setDefaultReply(YqTestHttpServer::Reply::json("{}"));
    CYqYavCore* core = CYqYavCore::instance();
    NetworkUrl& url = core->appConfig.networkUrl;
    url.tracker_url = backend.url(QStringLiteral("/tracker"));
    url.get_app_config_url = backend.url(QStringLiteral("/appconfig.json"));
    url.yav_api_url = backend.url(QString());
    url.check_update_url = backend.url(QStringLiteral("/check.json"));
    core->appConfig.recordPlayout = true;
    core->loginInfo.accessToken = QStringLiteral("tok");

    RecordingSetup::install();
    YavClientHooks::instance().networkDetection = false;
    CYavClientControl control(false);
    QPointer<CYavClientControl> guarded(&control);
    YavClientStartup::quitOnTerminationSignals([guarded] {
        if (guarded)
            guarded->onQuitApp();
    });

    QTemporaryDir records;
    // Checkpoints of an earlier run would turn the upload into a resumption.
    QDir(core->getDataPath() + QStringLiteral("/upload/CheckpointDir/") + kLesson).removeRecursively();
    if (mode == QLatin1String("loopback")) {
        // The classroom's sequence before a live push.
        if (!YqAudioMixBridget::initAudioDeviceManager() || !YqAudioMixBridget::setupInitialOutputDevice())
            return 4;
        YqAudioMixBridget::setYLPDeviceAsDefault();
        const AudioObjectPropertyAddress running{YqFourCC("runo"), kAudioObjectPropertyScopeGlobal, 0};
        CAHALAudioSystemObject system;
        AudioObjectAddPropertyListener(system.GetAudioDeviceForUID("YLPDevice"), &running, &countChange, nullptr);
        std::thread(flood).detach();
        auto* watch = new QTimer(&app);
        QObject::connect(watch, &QTimer::timeout, watch, [watch] {
            if (runningChanges.load() < 20)
                return;
            watch->stop();
            std::printf("child: changes are being delivered\n");
            std::fflush(stdout);
        });
        watch->start(20);
    } else {
        const QString file = records.filePath(QStringLiteral("2024-03-03/window_record/%1/2024-03-03_10-00-00.mp4").arg(kLesson));
        QDir().mkpath(QFileInfo(file).absolutePath());
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly))
            return 5;
        QByteArray block(1024 * 1024, 'y');
        for (int i = 0; i < 12; ++i)
            out.write(block);
        out.close();
        backend.setHandler(QStringLiteral("/big-live/aliyun/vod/%1/createOSSUploadVideo").arg(kLesson),
                           [](const YqTestHttpServer::RecordedRequest&) {
                               const QJsonObject data{{QStringLiteral("accessKeyId"), QStringLiteral("KEY1")},
                                                      {QStringLiteral("accessKeySecret"), QStringLiteral("SECRET1")},
                                                      {QStringLiteral("securityToken"), QStringLiteral("TOKEN1")},
                                                      {QStringLiteral("bucket"), kBucket},
                                                      {QStringLiteral("endpoint"), qEnvironmentVariable("YQ_QUIT_STORAGE")},
                                                      {QStringLiteral("fileName"), QStringLiteral("v/quit.mp4")},
                                                      {QStringLiteral("videoId"), QStringLiteral("vid-quit")}};
                               return YqTestHttpServer::Reply::envelope("0", "", QJsonDocument(data).toJson(QJsonDocument::Compact));
                           });
        YqOss::ClientConfiguration conf;
        conf.caFile = qEnvironmentVariable("YQ_QUIT_STORAGE_CA").toStdString();
        YqUploadSeams::setStorageConfiguration(conf);
        YqUploadSeams::setLocalRecordDir(records.path());
        CUploaderManager* manager = CUploaderManager::instance();
        manager->searchLocal(records.path());
        manager->uploadLesson(kLesson, QStringLiteral("replay"));
        std::printf("child: uploading\n");
        std::fflush(stdout);
    }
    return QApplication::exec();
}

} // namespace

// ---- the test ---------------------------------------------------------------------------------

class TestAppQuit : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void quitWhileDeviceChangesAreDelivered();
    void quitDuringAStalledUploadEndsSoon();

private:
    struct Copy
    {
        int exitCode = -1;
        bool crashed = false;
        qint64 quitMs = -1; // from SIGTERM to the end
        QString output;
    };
    // Starts a copy in @p mode, waits for @p ready in its output (or @p readyCheck), sends
    // SIGTERM after @p delayMs and waits for its end.
    Copy runCopy(const QString& mode, const QString& ready, int delayMs, const std::function<bool()>& readyCheck = {});
    QString defaultSink();
    static QString keep(const Copy& copy, const QString& name);
    // The threads' stacks of a copy that hangs (by gdb, when there is one).
    static QString stacks(qint64 pid);

    YqTestPulseAudio m_pulse{{QString("module-null-sink sink_name=YLPDevice") + kSinkOptions,
                              QString("module-null-sink sink_name=YLPDevice_UISounds") + kSinkOptions,
                              QString("module-null-sink sink_name=yq_speakers") + kSinkOptions}};
    YqTestStorageServer m_storage;
};

void TestAppQuit::initTestCase()
{
    QVERIFY2(m_pulse.start(), qPrintable(m_pulse.errorText()));
    QVERIFY(m_pulse.run("pactl", {"set-default-sink", "yq_speakers"}));
    QVERIFY2(m_storage.start({kBucket}), qPrintable(m_storage.errorString()));
    m_storage.addCredential(QStringLiteral("KEY1"), QStringLiteral("SECRET1"), QStringLiteral("TOKEN1"));
}

void TestAppQuit::cleanupTestCase()
{
    m_storage.stop();
    m_pulse.stop();
}

QString TestAppQuit::defaultSink()
{
    QByteArray output;
    m_pulse.run("pactl", {"get-default-sink"}, &output);
    return QString::fromUtf8(output).trimmed();
}

TestAppQuit::Copy TestAppQuit::runCopy(const QString& mode, const QString& ready, int delayMs,
                                       const std::function<bool()>& readyCheck)
{
    Copy copy;
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PULSE_SERVER"), m_pulse.serverAddress());
    // No session bus: without one libdbus would start its own for the display (autolaunch),
    // and a copy could wait on it for good.
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
               QStringLiteral("unix:path=") + QDir::temp().filePath(QStringLiteral("app_quit_test-no-bus")));
    env.insert(QStringLiteral("YQ_QUIT_STORAGE"), m_storage.endpoint());
    env.insert(QStringLiteral("YQ_QUIT_STORAGE_CA"), m_storage.caFile());
    if (::geteuid() == 0)
        env.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QCoreApplication::applicationFilePath(), {QLatin1String(kChildSwitch), mode});
    if (!process.waitForStarted(10000)) {
        copy.output = process.errorString();
        return copy;
    }
    QElapsedTimer clock;
    clock.start();
    while (!copy.output.contains(ready) || (readyCheck && !readyCheck())) {
        if (process.state() == QProcess::NotRunning || clock.elapsed() > 60000) {
            copy.output += QString::fromUtf8(process.readAll());
            copy.output += QStringLiteral("\n[the copy did not get ready]\n") + stacks(process.processId());
            process.kill();
            process.waitForFinished(5000);
            return copy;
        }
        process.waitForReadyRead(50);
        copy.output += QString::fromUtf8(process.readAll());
    }
    QTest::qWait(delayMs);
    ::kill(pid_t(process.processId()), SIGTERM);
    QElapsedTimer quitClock;
    quitClock.start();
    if (!process.waitForFinished(90000)) {
        copy.output += QString::fromUtf8(process.readAll()) + QStringLiteral("\n[the copy did not end]\n")
            + stacks(process.processId());
        process.kill();
        process.waitForFinished(5000);
        return copy;
    }
    copy.quitMs = quitClock.elapsed();
    copy.output += QString::fromUtf8(process.readAll());
    copy.crashed = process.exitStatus() == QProcess::CrashExit;
    copy.exitCode = process.exitCode();
    return copy;
}

QString TestAppQuit::stacks(qint64 pid)
{
    if (pid <= 0 || QStandardPaths::findExecutable(QStringLiteral("gdb")).isEmpty())
        return QString();
    QProcess gdb;
    gdb.setProcessChannelMode(QProcess::MergedChannels);
    gdb.start(QStringLiteral("gdb"), {"-p", QString::number(pid), "-batch", "-ex", "thread apply all bt 30"});
    gdb.waitForFinished(60000);
    return QString::fromUtf8(gdb.readAll());
}

QString TestAppQuit::keep(const Copy& copy, const QString& name)
{
    // The whole output goes to a file; the message shows its end, where a fault report stands.
    const QString path = QDir::temp().filePath(QStringLiteral("app_quit_test-%1-%2.log").arg(name).arg(QCoreApplication::applicationPid()));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(copy.output.toUtf8());
    return QStringLiteral("exit %1%2 after %3 ms; output in %4; its end:\n%5")
        .arg(copy.exitCode)
        .arg(copy.crashed ? QStringLiteral(" (crashed)") : QString())
        .arg(copy.quitMs)
        .arg(path, copy.output.right(700));
}

// Previously a device change delivered while exit() destroyed the dispatch layer's global queues
// released a queue twice (glibc: double free; ASan: use after free) and the client aborted.
void TestAppQuit::quitWhileDeviceChangesAreDelivered()
{
    for (int run = 0; run < 12; ++run) {
        QCOMPARE(defaultSink(), QStringLiteral("yq_speakers"));
        const Copy copy = runCopy(QStringLiteral("loopback"), QStringLiteral("child: changes are being delivered"),
                                  int(QRandomGenerator::global()->bounded(200)));
        const QString where = QStringLiteral("run %1: ").arg(run) + keep(copy, QStringLiteral("loopback"));
        QVERIFY2(!copy.crashed, qPrintable(where));
        QVERIFY2(copy.exitCode == 0, qPrintable(where));
        for (const char* report : kFaultReports)
            QVERIFY2(!copy.output.contains(QLatin1String(report)), qPrintable(where));
        // The quit gave the system's output back to the real device.
        QCOMPARE(defaultSink(), QStringLiteral("yq_speakers"));
    }
}

// Previously the lesson upload's threads were joined only after main returned, and a quit during
// a stalled part kept the process about 30 s after its windows had gone.
void TestAppQuit::quitDuringAStalledUploadEndsSoon()
{
    m_storage.clear();
    m_storage.inject(QStringLiteral("part"), QStringLiteral("stall"), 1);
    const Copy copy = runCopy(QStringLiteral("upload"), QStringLiteral("child: uploading"), 200, [this] {
        for (const QJsonValue& entry : m_storage.requestLog())
            if (entry.toObject().value(QStringLiteral("status")).toString() == QLatin1String("stall"))
                return true;
        return false;
    });
    const QString where = keep(copy, QStringLiteral("upload"));
    QVERIFY2(!copy.crashed && copy.exitCode == 0, qPrintable(where));
    QVERIFY2(copy.quitMs >= 0 && copy.quitMs < 10000, qPrintable(where));
    for (const char* report : kFaultReports)
        QVERIFY2(!copy.output.contains(QLatin1String(report)), qPrintable(where));
}

int main(int argc, char** argv)
{
    if (argc >= 3 && qstrcmp(argv[1], kChildSwitch) == 0)
        return runChild(argc, argv);
    QCoreApplication app(argc, argv);
    TestAppQuit test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_appquit.moc"
