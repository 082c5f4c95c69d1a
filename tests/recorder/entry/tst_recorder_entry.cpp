// The recorder's entry end to end on a real engine (under Xvfb): the level word, the start-up's
// outcome as seen at the client's end of the channel, engine user-interface tasks, a short
// recording, and later entries (after a quit, and while the first object is still held).
#include "CYqYavOBSManager.h"
#include "OBSApp.h"
#include "ObsLog.h"
#include "OBSBasic.h"

#include <obs.hpp>
#include <util/config-file.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <QtTest>

#include <dlfcn.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

struct Args {
    explicit Args(QList<QByteArray> words) : storage(std::move(words))
    {
        for (QByteArray &word : storage)
            pointers.push_back(word.data());
        pointers.push_back(nullptr);
    }
    int argc() const { return int(storage.size()); }
    char **argv() { return pointers.data(); }
    QList<QByteArray> storage;
    std::vector<char *> pointers;
};

int startRecorder(const QByteArray &levelWord)
{
    Args args({levelWord});
    return StartRecordProgram(args.argc(), args.argv());
}

struct StopWaiter {
    std::mutex mutex;
    std::condition_variable stopped;
    bool done = false;
    long long code = -100;

    static void onStop(void *param, calldata_t *data)
    {
        auto *self = static_cast<StopWaiter *>(param);
        std::lock_guard<std::mutex> lock(self->mutex);
        self->code = calldata_int(data, "code");
        self->done = true;
        self->stopped.notify_all();
    }
};

} // namespace

class TestRecorderEntry : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void levelWord_data();
    void levelWord();
    void missingLocaleFails();
    void engineStartFailure();
    void startSucceeds();
    void waitTaskRunsOnGuiThread();
    void shortRecordingIsValidMp4();
    void mainObjectStartFailureReported();
    void secondEntryAfterQuit();
    void secondEntryWhileHeld();
    void quitFromClient();

private:
    QList<YqYavOBSMessage> takeMessages(YqYavOBSMessType type);
    bool waitForMessage(YqYavOBSMessType type, QString *text);
    QStringList logFiles() const;
    QByteArray logText() const;
    bool installLocale();
    bool writeServiceFile(const QByteArray &json);

    QString m_root;
    QString m_appDir;
    QString m_dataDir;
    QString m_configDir;
    QString m_logDir;
    std::unique_ptr<CYqYavOBSManager> m_client;
    QList<YqYavOBSMessage> m_messages;
};

void TestRecorderEntry::initTestCase()
{
    m_appDir = QCoreApplication::applicationDirPath();
    m_root = QDir::cleanPath(m_appDir + "/..");
    // Data beside the program; settings and logs in the user's data folder.
    m_dataDir = m_root + "/share/YqYavClient/obs-studio";
    m_configDir = qEnvironmentVariable("XDG_DATA_HOME") + "/YqYavClient/config";
    m_logDir = qEnvironmentVariable("XDG_DATA_HOME") + "/YqYavClient/logs";
    QVERIFY2(m_appDir.endsWith("/root/bin"), qPrintable(m_appDir));
    QVERIFY(QDir(m_configDir).removeRecursively());
    QVERIFY(QDir(m_logDir).removeRecursively());
    QVERIFY(QDir(m_dataDir).removeRecursively());
    // What earlier runs left beside the program: the recording, and the folders of the layout
    // before settings and logs moved to the user's data folder.
    QFile::remove(m_root + "/short.mp4");
    QDir(m_root + "/config").removeRecursively();
    QDir(m_appDir + "/logs").removeRecursively();
    QVERIFY2(qEnvironmentVariableIsSet("DISPLAY"), "no X display: the engine needs one (run under xvfb-run)");
    // Mesa's software driver is unloaded at every engine stop and loses a few blocks each time;
    // kept loaded, the leak checker of the sanitizer runs can still tell whose they are.
    for (const char *driver : {"/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"}) {
        if (QFile::exists(driver))
            dlopen(driver, RTLD_NOW | RTLD_NODELETE);
    }

    // The client's end of the channel, as the client runs it; its recorder entry is not set.
    m_client = std::make_unique<CYqYavOBSManager>(RecordChannelEnd::Client,
                                                  QCoreApplication::applicationPid());
    connect(m_client.get(), &CYqYavOBSManager::sigChannelMessage, this,
            [this](YqYavOBSMessage message) { m_messages << message; });
    m_client->startOBS();
}

void TestRecorderEntry::cleanupTestCase()
{
    if (App()->EngineStarted())
        App()->Quit();
    QVERIFY(!obs_initialized());
    m_client.reset();
    // Threads and objects let go by the quits are deleted from the event loop.
    QTest::qWait(300);
}

bool TestRecorderEntry::installLocale()
{
    const QString source = qEnvironmentVariable("YQ_SOURCE_DIR") + "/recorder/data/locale/en-US.ini";
    return QDir().mkpath(m_dataDir + "/locale")
        && QFile::copy(source, m_dataDir + "/locale/en-US.ini");
}

bool TestRecorderEntry::writeServiceFile(const QByteArray &json)
{
    const QString folder = m_configDir + "/obs-studio/basic/profiles/Untitled";
    QFile file(folder + "/service.json");
    if (json.isNull())
        return !file.exists() || file.remove();
    return QDir().mkpath(folder) && file.open(QIODevice::WriteOnly) && file.write(json) == json.size();
}

QStringList TestRecorderEntry::logFiles() const
{
    return QDir(m_logDir).entryList({"obs_*.txt"}, QDir::Files);
}

QByteArray TestRecorderEntry::logText() const
{
    QFile file(m_logDir + "/obs_" + QString::fromStdString(CurrentLogFile()));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool TestRecorderEntry::waitForMessage(YqYavOBSMessType type, QString *text)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 5000) {
        for (int i = 0; i < m_messages.size(); ++i) {
            if (m_messages[i].nType == type) {
                *text = m_messages[i].text1;
                m_messages.clear();
                return true;
            }
        }
        QTest::qWait(20);
    }
    return false;
}

void TestRecorderEntry::levelWord_data()
{
    QTest::addColumn<QList<QByteArray>>("words");
    QTest::addColumn<int>("argc");
    QTest::addColumn<int>("level");
    using Words = QList<QByteArray>;
    QTest::newRow("debug") << Words{"debug"} << 1 << 400;
    QTest::newRow("info") << Words{"info"} << 1 << 300;
    QTest::newRow("warn") << Words{"warn"} << 1 << 200;
    QTest::newRow("error") << Words{"error"} << 1 << 100;
    QTest::newRow("capitals") << Words{"Debug"} << 1 << 300;
    QTest::newRow("other word") << Words{"verbose"} << 1 << 300;
    QTest::newRow("empty word") << Words{""} << 1 << 300;
    QTest::newRow("later words ignored") << Words{"warn", "debug"} << 2 << 200;
    QTest::newRow("no arguments") << Words{"debug"} << 0 << 300;
    QTest::newRow("negative count") << Words{"debug"} << -1 << 300;
}

void TestRecorderEntry::levelWord()
{
    QFETCH(QList<QByteArray>, words);
    QFETCH(int, argc);
    QFETCH(int, level);
    Args args(words);
    QCOMPARE(RecorderLogLevelFromArgs(argc, args.argv()), level);
    QCOMPARE(RecorderLogLevelFromArgs(argc, nullptr), 300);
}

void TestRecorderEntry::missingLocaleFails()
{
    QElapsedTimer timer;
    timer.start();
    // The client's log names the path that was looked at.
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression("^recorder: no readable translation table at " + QRegularExpression::escape(m_dataDir)
                                            + "/locale/en-US.ini"));
    QCOMPARE(startRecorder("info"), 0);
    // The failure is sent, then the entry pauses a second before returning.
    QVERIFY(timer.elapsed() >= 1000);
    QString text;
    QVERIFY(waitForMessage(Type_InitOBSFailed, &text));
    QCOMPARE(text, QString("Failed to load locale"));
    QVERIFY(!obs_initialized());
    QVERIFY(!App()->GetMainWindow());
    // The log file opens only after the settings and translations are in place.
    QVERIFY(logFiles().isEmpty());
    QCOMPARE(QDir::currentPath(), m_appDir);

    // No arguments at all: the same failure, no crash.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^recorder: no readable translation table at "));
    QCOMPARE(StartRecordProgram(0, nullptr), 0);
    QVERIFY(waitForMessage(Type_InitOBSFailed, &text));
    QCOMPARE(text, QString("Failed to load locale"));
}

// Without an X display the engine cannot start: the client hears so, after which the entry
// pauses a second; the log file is open by then.
void TestRecorderEntry::engineStartFailure()
{
    QVERIFY(installLocale());
    const QByteArray display = qgetenv("DISPLAY");
    qunsetenv("DISPLAY");
    QElapsedTimer timer;
    timer.start();
    const int result = startRecorder("info");
    qputenv("DISPLAY", display);
    QCOMPARE(result, 0);
    QVERIFY(timer.elapsed() >= 1000);
    QString text;
    QVERIFY(waitForMessage(Type_InitOBSFailed, &text));
    QCOMPARE(text, QString("OBSInit Failed!"));
    QVERIFY(!obs_initialized());
    QVERIFY(!App()->GetMainWindow());
    QCOMPARE(logFiles().size(), 1);
    QVERIFY(logText().contains("StartupOBS Failed!"));
}

void TestRecorderEntry::startSucceeds()
{
    QVERIFY(writeServiceFile("{\"type\": \"rtmp_custom\", \"settings\": {\"server\": \"rtmp://127.0.0.1/live\"}}"));
    QCOMPARE(startRecorder("debug"), -1);
    QString text;
    QVERIFY(waitForMessage(Type_InitOBSSuccess, &text));
    QCOMPARE(text, QString("OBSInit Success!"));

    QVERIFY(obs_initialized());
    QVERIFY(App()->EngineStarted());
    auto *main = qobject_cast<OBSBasic *>(App()->GetMainWindow());
    QVERIFY(main);
    obs_video_info ovi;
    QVERIFY(obs_get_video_info(&ovi));
    QCOMPARE(ovi.base_width, 1920u);
    QCOMPARE(ovi.base_height, 1080u);
    QCOMPARE(ovi.fps_num, 15u);
    QCOMPARE(ovi.fps_den, 1u);
    QCOMPARE(ovi.output_format, VIDEO_FORMAT_NV12);
    obs_audio_info aoi;
    QVERIFY(obs_get_audio_info(&aoi));
    QCOMPARE(aoi.samples_per_sec, 48000u);
    QCOMPARE(aoi.speakers, SPEAKERS_STEREO);

    // The scene is on channel 0, the service is there, and x264 is the simple mode's encoder.
    obs_source_t *channel0 = obs_get_output_source(0);
    QVERIFY(channel0);
    QCOMPARE(channel0, main->CurrentSceneSource());
    QCOMPARE(QString(obs_source_get_name(channel0)), QString(App()->GetString("Basic.Scene")));
    obs_source_release(channel0);
    // The service comes from service.json.
    QVERIFY(main->GetService());
    QCOMPARE(QString(obs_service_get_id(main->GetService())), QString("rtmp_custom"));
    QCOMPARE(QString(obs_service_get_name(main->GetService())), QString("default_service"));
    QCOMPARE(QString(config_get_string(main->Config(), "SimpleOutput", "StreamEncoder")), QString("x264"));

    QCOMPARE(logFiles().size(), 1);
    const QByteArray log = logText();
    QVERIFY(log.contains("==== Startup complete ======"));
    QVERIFY(log.contains("debug argc: 1, argv[0]: obs"));
    QVERIFY(log.contains("warn argc: 1, argv[0]: debug"));
    QVERIFY(log.contains("App Build@"));
    // The module-settings folder holds the file that keeps the service list offline.
    QFileInfo blocker(m_configDir + "/obs-studio/plugin_config/rtmp-services");
    QVERIFY(blocker.isFile());
    // Nothing was written beside the program.
    QCOMPARE(QDir(m_appDir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList{QFileInfo(QCoreApplication::applicationFilePath()).fileName()});
    QCOMPARE(QDir(m_root).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), (QStringList{"bin", "share"}));
}

void TestRecorderEntry::waitTaskRunsOnGuiThread()
{
    QVERIFY(obs_initialized());
    struct Task {
        std::atomic<int> sequence{0};
        std::atomic<int> ranAt{0};
        std::atomic<int> returnedAt{0};
        std::atomic<bool> onGuiThread{false};
        QThread *gui = nullptr;
    } task;
    task.gui = QThread::currentThread();
    const auto run = [](void *param) {
        auto *t = static_cast<Task *>(param);
        QThread::msleep(50);
        t->onGuiThread = QThread::currentThread() == t->gui;
        t->ranAt = ++t->sequence;
    };

    std::thread engineThread([&task, run] {
        obs_queue_task(OBS_TASK_UI, run, &task, true);
        task.returnedAt = ++task.sequence;
    });
    QTRY_VERIFY_WITH_TIMEOUT(task.returnedAt != 0, 5000);
    engineThread.join();
    QCOMPARE(task.ranAt.load(), 1);
    QCOMPARE(task.returnedAt.load(), 2);
    QVERIFY(task.onGuiThread);

    // Asked with wait on the GUI thread itself: it runs at once.
    task.sequence = 0;
    task.ranAt = 0;
    task.onGuiThread = false;
    obs_queue_task(OBS_TASK_UI, run, &task, true);
    QCOMPARE(task.ranAt.load(), 1);
    QVERIFY(task.onGuiThread);

    // Without wait from an engine thread it runs later, on the GUI thread.
    task.sequence = 0;
    task.ranAt = 0;
    task.onGuiThread = false;
    std::thread later([&task, run] { obs_queue_task(OBS_TASK_UI, run, &task, false); });
    later.join();
    QTRY_COMPARE_WITH_TIMEOUT(task.ranAt.load(), 1, 5000);
    QVERIFY(task.onGuiThread);
}

void TestRecorderEntry::shortRecordingIsValidMp4()
{
    QVERIFY(obs_initialized());
    const QString ffprobe = QStandardPaths::findExecutable("ffprobe");
    QVERIFY2(!ffprobe.isEmpty(), "ffprobe missing (Debian package ffmpeg)");
    const QString path = m_root + "/short.mp4";
    QFile::remove(path);

    OBSDataAutoRelease videoSettings = obs_data_create();
    obs_data_set_string(videoSettings, "rate_control", "CBR");
    obs_data_set_int(videoSettings, "bitrate", 600);
    obs_data_set_string(videoSettings, "preset", "ultrafast");
    OBSEncoderAutoRelease video = obs_video_encoder_create("obs_x264", "test_h264", videoSettings, nullptr);
    QVERIFY2(video, "obs_x264 missing: the recorder's modules did not load");
    obs_encoder_set_video(video, obs_get_video());
    OBSDataAutoRelease audioSettings = obs_data_create();
    obs_data_set_int(audioSettings, "bitrate", 128);
    OBSEncoderAutoRelease audio = obs_audio_encoder_create("ffmpeg_aac", "test_aac", audioSettings, 0, nullptr);
    QVERIFY(audio);
    obs_encoder_set_audio(audio, obs_get_audio());

    OBSDataAutoRelease outputSettings = obs_data_create();
    obs_data_set_string(outputSettings, "path", QFile::encodeName(path).constData());
    OBSOutputAutoRelease output = obs_output_create("ffmpeg_muxer", "test_file", outputSettings, nullptr);
    QVERIFY(output);
    obs_output_set_video_encoder(output, video);
    obs_output_set_audio_encoder(output, audio, 0);
    StopWaiter waiter;
    signal_handler_connect(obs_output_get_signal_handler(output), "stop", StopWaiter::onStop, &waiter);

    QVERIFY2(obs_output_start(output), obs_output_get_last_error(output));
    QTest::qWait(2000);
    obs_output_stop(output);
    QTRY_VERIFY_WITH_TIMEOUT(waiter.done, 10000);
    signal_handler_disconnect(obs_output_get_signal_handler(output), "stop", StopWaiter::onStop, &waiter);
    QCOMPARE(waiter.code, 0LL);

    QProcess probe;
    probe.start(ffprobe, {"-v", "error", "-count_frames", "-show_entries",
                          "stream=codec_type,codec_name,nb_read_frames", "-of", "csv=p=0", path});
    QVERIFY(probe.waitForFinished(20000));
    QCOMPARE(probe.exitCode(), 0);
    const QString streams = QString::fromUtf8(probe.readAllStandardOutput());
    int videoFrames = -1;
    bool haveAudio = false;
    for (const QString &line : streams.split('\n', Qt::SkipEmptyParts)) {
        const QStringList fields = line.trimmed().split(',');
        if (fields.size() >= 3 && fields[0] == "h264" && fields[1] == "video")
            videoFrames = fields[2].toInt();
        if (fields.size() >= 2 && fields[0] == "aac" && fields[1] == "audio")
            haveAudio = true;
    }
    QVERIFY2(videoFrames >= 15, qPrintable(streams));
    QVERIFY2(haveAudio, qPrintable(streams));
}

// The main object's start-up throws (here its output handler's maker): the client gets the text,
// the engine stays up with the failed main object until the application object goes.
void TestRecorderEntry::mainObjectStartFailureReported()
{
    SetOutputHandlerMakers([](OBSBasic *) -> BasicOutputHandler * { throw "Failed to create the handler"; },
                           nullptr);
    QCOMPARE(startRecorder("info"), 0);
    SetOutputHandlerMakers(nullptr, nullptr);
    QString text;
    QVERIFY(waitForMessage(Type_InitOBSFailed, &text));
    QCOMPARE(text, QString("Failed to create the handler"));
    QVERIFY(obs_initialized());
    QVERIFY(App()->GetMainWindow());
    QVERIFY(logText().contains("run_program catch Failed to create the handler"));
}

void TestRecorderEntry::secondEntryAfterQuit()
{
    QVERIFY(obs_initialized());
    const QStringList filesBefore = logFiles();
    const std::string logName = CurrentLogFile();
    QPointer<OBSMainWindow> oldMain = App()->GetMainWindow();
    QVERIFY(oldMain);

    App()->Quit();
    QVERIFY(!obs_initialized());
    // The main object was cut off before the engine stopped, and goes from the event loop.
    QVERIFY(!App()->GetMainWindow());
    QTRY_VERIFY(!oldMain);

    // A service file without a type gives the common RTMP service.
    QVERIFY(writeServiceFile("{\"settings\": {\"service\": \"Twitch\"}}"));
    QCOMPARE(startRecorder("info"), -1);
    QString text;
    QVERIFY(waitForMessage(Type_InitOBSSuccess, &text));
    QVERIFY(obs_initialized());
    auto *main = qobject_cast<OBSBasic *>(App()->GetMainWindow());
    QVERIFY(main);
    QCOMPARE(QString(obs_service_get_id(main->GetService())), QString("rtmp_common"));
    QCOMPARE(QString(obs_service_get_name(main->GetService())), QString("default_service"));
    QCOMPARE(logFiles(), filesBefore);
    QCOMPARE(CurrentLogFile(), logName);
    QCOMPARE(logText().count("==== Startup complete ===="), 3);
}

void TestRecorderEntry::secondEntryWhileHeld()
{
    QVERIFY(obs_initialized());
    QPointer<OBSMainWindow> oldMain = App()->GetMainWindow();
    QVERIFY(oldMain);
    // Without a service file (an unreadable one alike) the built-in service takes its place.
    QVERIFY(writeServiceFile("{ not json"));
    QCOMPARE(startRecorder("info"), -1);
    QString text;
    QVERIFY(waitForMessage(Type_InitOBSSuccess, &text));
    QTRY_VERIFY(!oldMain);
    auto *main = qobject_cast<OBSBasic *>(App()->GetMainWindow());
    QVERIFY(main);
    QCOMPARE(QString(obs_service_get_id(main->GetService())), QString("rtmp_common"));
    QCOMPARE(QString(obs_service_get_name(main->GetService())), QString("default_service"));
    QVERIFY(obs_initialized());
    QCOMPARE(logText().count("==== Startup complete ===="), 4);
}

// The client's quit command stops the recorder: its channel, the engine and the main object.
void TestRecorderEntry::quitFromClient()
{
    QVERIFY(obs_initialized());
    QPointer<OBSMainWindow> main = App()->GetMainWindow();
    QVERIFY(main);
    YqYavOBSMessage quit;
    quit.nType = Type_QuitOBS;
    quit.level = 0;
    m_client->sendMessage(quit);
    QTRY_VERIFY_WITH_TIMEOUT(!obs_initialized(), 5000);
    QTRY_VERIFY(!main);
    QVERIFY(!App()->EngineStarted());
    QVERIFY(logText().contains("All scene data cleared"));
    // The recorder's end traced the quit it read, the start-up message it wrote ("OBSInit
    // Success!": 45 bytes and 16 UTF-16 units) and the stop of both its threads; no raw bytes.
    QVERIFY(logText().contains("CRecordIPCReadThread::run mess.nType: 5, *pDataSize: 45"));
    QVERIFY(logText().contains("yqyavrecord CRecordIPCSendThread send buffer.size(): 77, m_lastSentMess.nType: 4"));
    QTRY_VERIFY(logText().contains("CRecordIPCReadThread.cpp") && logText().contains("CRecordIPCSendThread.cpp"));
    for (const QByteArray &line : logText().split('\n')) {
        if (line.contains("CRecordIPC") && line.contains(".cpp:"))
            QVERIFY2(line.endsWith(":  thread exit ....") || line.endsWith(":  thread exit ....\r"), line.constData());
    }
    QVERIFY(!logText().contains("pBufferData"));
    // No answer comes to a quit.
    QTest::qWait(600);
    for (const YqYavOBSMessage &message : qAsConst(m_messages))
        QVERIFY(message.nType != Type_Response);
}

QTEST_GUILESS_MAIN(TestRecorderEntry)
#include "tst_recorder_entry.moc"
