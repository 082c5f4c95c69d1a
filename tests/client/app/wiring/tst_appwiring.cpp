// The real program, wired as it starts for a user: the client against the local backend of
// `scripts/run.sh --local`, with no test hook installed. One run signs in, records its first
// window through the recorder, uploads that recording from the lobby and enters a lesson; then a
// table of checks reads what it logged, what the local backend recorded and what it left behind.
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <csignal>
#include <sys/time.h>
#include <unistd.h>
#include <utime.h>

namespace {

// The lesson the local backend lists first, whose recording the run makes and uploads.
const char kLesson[] = "2001";

// What a failed study-room upload reports, from the manager's start to the board's failure.
const char* const kUploadEvents[] = {"videoLocalUploadStart", "lotclst", "startAiVideoUpload", "aiUploadError",
                                     "lz_upload_video_failed", "videoLocalUploadSuccess", "lotsuc", "lotfai"};

// Names (as the system shows them, 15 characters) of the threads of the uploads and of the
// recorder: its engine's and its channel's.
const char* const kWorkerThreads[] = {"YqLessonUpload", "YqUploadService", "CRecordIPC", "libobs", "video-io",
                                      "audio-io"};

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool makeFile(const QString& path, const QDateTime& stamp)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write("log line\n") < 0)
        return false;
    file.close();
    const timeval times[2] = {{stamp.toSecsSinceEpoch(), 0}, {stamp.toSecsSinceEpoch(), 0}};
    return ::utimes(QFile::encodeName(path).constData(), times) == 0;
}

QStringList threadNames(qint64 pid)
{
    QStringList names;
    const QString tasks = QStringLiteral("/proc/%1/task").arg(pid);
    for (const QString& task : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        names << QString::fromUtf8(readFile(tasks + QLatin1Char('/') + task + QStringLiteral("/comm"))).trimmed();
    return names;
}

QStringList workerThreads(const QStringList& names)
{
    QStringList found;
    for (const QString& name : names)
        for (const char* prefix : kWorkerThreads)
            if (name.startsWith(QLatin1String(prefix)))
                found << name;
    return found;
}

// The entries of a folder, with their change times, to see what a run adds or rewrites.
QMap<QString, qint64> folderState(const QString& path)
{
    QMap<QString, qint64> state;
    for (const QFileInfo& entry : QDir(path).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
        state.insert(entry.fileName(), entry.metadataChangeTime().toMSecsSinceEpoch());
    return state;
}

// Every file and folder below `path`, relative to it.
QStringList filesBelow(const QString& path)
{
    QStringList files;
    QDirIterator it(path, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(path).relativeFilePath(it.next());
    files.sort();
    return files;
}

} // namespace

class TestAppWiring : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void run_data();
    void run();
    void cleanupTestCase();

private:
    void start();
    bool waitForOutput(const QString& text, int timeoutMs);
    bool waitForBackend(const QString& text, int timeoutMs);
    QStringList trackedIds() const;
    qint64 clientPid() const;

    QString m_source;
    QString m_program;
    QTemporaryDir m_runDir;
    QString m_dataDir;
    QString m_recordDir;
    QProcess m_run;
    QString m_output;
    QMap<QString, qint64> m_programFolderBefore;
    QStringList m_homeBefore;
    QStringList m_threadsWhileRecording;
    QStringList m_lastThreads;
    QString m_recording;
    bool m_ran = false;
};

void TestAppWiring::initTestCase()
{
    m_source = qEnvironmentVariable("YQ_SOURCE_DIR");
    m_program = qEnvironmentVariable("YQ_CLIENT_PROGRAM");
    QVERIFY2(!m_source.isEmpty() && QFileInfo(m_program).isExecutable(), "YQ_SOURCE_DIR / YQ_CLIENT_PROGRAM not set");
    QVERIFY2(!qEnvironmentVariableIsEmpty("DISPLAY"), "no X display: run under xvfb-run");
    for (const char* tool : {"python3", "node", "openssl", "bash", "ffprobe", "dbus-daemon"})
        QVERIFY2(!QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty(),
                 qPrintable(QStringLiteral("%1 is missing (scripts/setup.sh)").arg(QLatin1String(tool))));
    // The local run's Secret Service runs on Debian's python with python3-dbus and python3-gi.
    QCOMPARE(QProcess::execute(QStringLiteral("/usr/bin/python3"), {"-c", "import dbus, gi"}), 0);
    QVERIFY2(QDir(m_source + QStringLiteral("/tests/peers/node_modules/socket.io")).exists(),
             "tests/peers not installed: (cd tests/peers && npm ci --no-audit --no-fund)");
    QVERIFY(m_runDir.isValid());
    m_dataDir = m_runDir.path() + QStringLiteral("/data/YqYavClient");
    // The run keeps the lesson recordings in its own folder, as everything else it writes.
    m_recordDir = m_runDir.path() + QStringLiteral("/documents/yavel_record_files");
    start();
}

void TestAppWiring::cleanupTestCase()
{
    if (m_run.state() != QProcess::NotRunning) {
        ::kill(static_cast<pid_t>(m_run.processId()), SIGTERM);
        m_run.waitForFinished(15000);
    }
}

// An old and a new file in each folder where the client, the recorder and the push-and-record
// server write their logs; the purge at start takes the old ones.
static const char* const kLogFolders[] = {"logs", "logs/bak", "logs/crashes", "logs/crashes/bak", "log"};

void TestAppWiring::start()
{
    const QDateTime now = QDateTime::currentDateTime();
    for (const char* folder : kLogFolders) {
        const QString base = m_dataDir + QLatin1Char('/') + QLatin1String(folder);
        QVERIFY(makeFile(base + QStringLiteral("/old-20-days.log"), now.addDays(-20)));
        QVERIFY(makeFile(base + QStringLiteral("/new-today.log"), now));
    }
    m_programFolderBefore = folderState(QFileInfo(m_program).absolutePath());
    m_homeBefore = filesBelow(QDir::homePath());

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("YQ_LOCAL_AUTO"), QStringLiteral("1"));
    env.insert(QStringLiteral("YQ_LOCAL_UPLOAD"), QStringLiteral("1"));
    env.insert(QStringLiteral("YQ_CLIENT_RECORD_CHECK"), QLatin1String(kLesson));
    env.insert(QStringLiteral("YQ_LOCAL_DIR"), m_runDir.path());
    env.insert(QStringLiteral("YQ_CLIENT"), m_program);
    env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    if (::geteuid() == 0)
        env.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
    m_run.setProcessEnvironment(env);
    m_run.setProcessChannelMode(QProcess::MergedChannels);
    connect(&m_run, &QProcess::readyRead, this, [this] { m_output += QString::fromUtf8(m_run.readAll()); });
    m_run.start(QStringLiteral("bash"), {m_source + QStringLiteral("/scripts/run-local.sh")});
    QVERIFY2(m_run.waitForStarted(5000), qPrintable(m_run.errorString()));

    // The recording: while it runs, the recorder's threads are there.
    // The run's start (servers, clips, the client and its recorder) takes minutes on a loaded machine.
    QVERIFY2(waitForOutput(QStringLiteral("record check: recording /"), 180000), qPrintable(m_output.right(4000)));
    if (const qint64 pid = clientPid())
        m_threadsWhileRecording = threadNames(pid);
    QVERIFY2(waitForOutput(QStringLiteral("record check: done"), 60000), qPrintable(m_output.right(4000)));
    const QRegularExpressionMatch wrote =
        QRegularExpression(QStringLiteral("record check: wrote (\\S+\\.mp4) ")).match(m_output);
    if (wrote.hasMatch())
        m_recording = wrote.captured(1);

    // The lobby uploads it, the upload fails against a storage that is not there, the page
    // enters the lesson; the tracker's batches reach the backend.
    QVERIFY2(waitForBackend(QStringLiteral("upload %1 studyRoom failed").arg(QLatin1String(kLesson)), 90000),
             qPrintable(m_output.right(4000)));
    QVERIFY2(waitForOutput(QStringLiteral("classroom window: lesson %1 as").arg(QLatin1String(kLesson)), 30000),
             qPrintable(m_output.right(4000)));
    QElapsedTimer tracked;
    tracked.start();
    while (tracked.elapsed() < 20000) {
        const QStringList ids = trackedIds();
        if (std::all_of(std::begin(kUploadEvents), std::end(kUploadEvents),
                        [&ids](const char* id) { return ids.contains(QLatin1String(id)); }))
            break;
        QTest::qWait(200);
    }

    // Quit as a user's desktop asks it to; the threads are looked at until the process is gone.
    const qint64 pid = clientPid();
    QVERIFY2(pid > 0, "the client's process was not found");
    QVERIFY(::kill(static_cast<pid_t>(pid), SIGTERM) == 0);
    QElapsedTimer clock;
    clock.start();
    while (QFileInfo::exists(QStringLiteral("/proc/%1/task").arg(pid)) && clock.elapsed() < 20000) {
        const QStringList names = threadNames(pid);
        if (!names.isEmpty())
            m_lastThreads = names;
        QTest::qWait(5);
    }
    QVERIFY2(m_run.waitForFinished(20000), "the local run did not end after the client");
    m_output += QString::fromUtf8(m_run.readAll());
    m_ran = true;
}

bool TestAppWiring::waitForOutput(const QString& text, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!m_output.contains(text)) {
        if (clock.elapsed() > timeoutMs || m_run.state() == QProcess::NotRunning)
            return false;
        QTest::qWait(100);
    }
    return true;
}

bool TestAppWiring::waitForBackend(const QString& text, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    const QString path = m_runDir.path() + QStringLiteral("/http.log");
    while (!QString::fromUtf8(readFile(path)).contains(text)) {
        if (clock.elapsed() > timeoutMs || m_run.state() == QProcess::NotRunning)
            return false;
        QTest::qWait(200);
    }
    return true;
}

QStringList TestAppWiring::trackedIds() const
{
    QStringList ids;
    for (const QByteArray& line : readFile(m_runDir.path() + QStringLiteral("/http.log")).split('\n')) {
        const QJsonObject entry = QJsonDocument::fromJson(line).object();
        if (entry.value(QStringLiteral("event")).toString() == QLatin1String("track"))
            for (const QJsonValue& id : entry.value(QStringLiteral("ids")).toArray())
                ids << id.toString();
    }
    return ids;
}

// The client: the child of the local run's script that runs the program.
qint64 TestAppWiring::clientPid() const
{
    const QString program = QFileInfo(m_program).canonicalFilePath();
    const QByteArray parent = QByteArray::number(m_run.processId());
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool numeric = false;
        const qint64 pid = entry.toLongLong(&numeric);
        if (!numeric || QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).canonicalFilePath() != program)
            continue;
        const QByteArray stat = readFile(QStringLiteral("/proc/%1/stat").arg(pid));
        const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 1 && fields.at(1) == parent)
            return pid;
    }
    return 0;
}

void TestAppWiring::run_data()
{
    QTest::addColumn<QString>("check");
    for (const char* check : {"unset hooks", "upload analytics", "recording", "program folder", "nothing outside the run",
                              "log purge", "credential store", "quit"})
        QTest::newRow(check) << QString::fromLatin1(check);
}

void TestAppWiring::run()
{
    QVERIFY2(m_ran, "the run did not complete");
    QFETCH(QString, check);
    if (check == QLatin1String("unset hooks")) {
        // One start-up line names the unset hooks: the program installs every one.
        const QStringList lines = m_output.split(QLatin1Char('\n')).filter(QStringLiteral("wiring: unset hooks: "));
        QCOMPARE(lines.size(), 1);
        const QString listed = lines.first().section(QStringLiteral("wiring: unset hooks: "), 1).trimmed();
        QCOMPARE(listed, QStringLiteral("none"));
    } else if (check == QLatin1String("upload analytics")) {
        // The upload's events went through the program's tracker to the backend.
        const QStringList ids = trackedIds();
        for (const char* id : kUploadEvents)
            QVERIFY2(ids.contains(QLatin1String(id)), qPrintable(QStringLiteral("%1 not in %2").arg(QLatin1String(id), ids.join(QLatin1Char(',')))));
        QVERIFY(ids.contains(QStringLiteral("open_app")));
    } else if (check == QLatin1String("recording")) {
        // Two seconds of the window in the user's record folder, readable by ffprobe.
        QVERIFY2(!m_recording.isEmpty(), qPrintable(m_output.split(QLatin1Char('\n')).filter(QStringLiteral("record check")).join('\n')));
        const QString folder = m_recordDir + QLatin1Char('/') + QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"))
            + QStringLiteral("/studyroom_record/") + QLatin1String(kLesson);
        QCOMPARE(QFileInfo(m_recording).absolutePath(), folder);
        QProcess probe;
        probe.start(QStringLiteral("ffprobe"), {"-v", "error", "-show_entries", "format=duration:stream=codec_type,codec_name",
                                                "-of", "json", m_recording});
        QVERIFY(probe.waitForFinished(20000));
        QCOMPARE(probe.exitCode(), 0);
        const QJsonObject info = QJsonDocument::fromJson(probe.readAllStandardOutput()).object();
        const double duration = info.value(QStringLiteral("format")).toObject().value(QStringLiteral("duration")).toString().toDouble();
        QVERIFY2(duration >= 1.5 && duration < 30, qPrintable(QString::number(duration)));
        bool video = false;
        for (const QJsonValue& stream : info.value(QStringLiteral("streams")).toArray())
            video |= stream.toObject().value(QStringLiteral("codec_name")).toString() == QLatin1String("h264");
        QVERIFY(video);
        // The recorder's own log is in the user's data folder.
        QVERIFY(!QDir(m_dataDir + QStringLiteral("/logs")).entryList({"obs_*.txt"}, QDir::Files).isEmpty());
        QVERIFY(QFile::exists(m_dataDir + QStringLiteral("/config/obs-studio/plugin_config/rtmp-services")));
        // While it ran, the recorder's threads were there (what "quit" looks for).
        QVERIFY2(!workerThreads(m_threadsWhileRecording).isEmpty(), qPrintable(m_threadsWhileRecording.join(',')));
    } else if (check == QLatin1String("program folder")) {
        // Nothing was added to or rewritten in the program's folder.
        QCOMPARE(folderState(QFileInfo(m_program).absolutePath()), m_programFolderBefore);
    } else if (check == QLatin1String("nothing outside the run")) {
        // The user's home (the test's) is as it was, but for the session's runtime folder:
        // settings, caches, user folders and recordings went to the run folder.
        const QString runtime = QDir::home().relativeFilePath(qEnvironmentVariable("XDG_RUNTIME_DIR")) + QLatin1Char('/');
        const auto outsideRuntime = [&](QStringList files) {
            files.erase(std::remove_if(files.begin(), files.end(), [&](const QString& file) { return file.startsWith(runtime); }),
                        files.end());
            return files;
        };
        QCOMPARE(outsideRuntime(filesBelow(QDir::homePath())), outsideRuntime(m_homeBefore));
    } else if (check == QLatin1String("log purge")) {
        for (const char* folder : kLogFolders) {
            const QString base = m_dataDir + QLatin1Char('/') + QLatin1String(folder);
            QVERIFY2(!QFile::exists(base + QStringLiteral("/old-20-days.log")), folder);
            QVERIFY2(QFile::exists(base + QStringLiteral("/new-today.log")), folder);
        }
    } else if (check == QLatin1String("credential store")) {
        // The local run's Secret Service kept the sign-in and the crash-restore secrets.
        QVERIFY2(!m_output.contains(QStringLiteral("credential store: cannot")),
                 qPrintable(m_output.split(QLatin1Char('\n')).filter(QStringLiteral("credential store")).join('\n')));
        QVERIFY(m_output.contains(QStringLiteral("receiveMessage: sendMessageToQt enterDovivav")));
    } else if (check == QLatin1String("quit")) {
        QVERIFY(m_output.contains(QStringLiteral("Normal Quit!")));
        // The last look before the process went: no upload or recorder thread left.
        QVERIFY(!m_lastThreads.isEmpty());
        QVERIFY2(workerThreads(m_lastThreads).isEmpty(), qPrintable(m_lastThreads.join(',')));
        QCOMPARE(m_run.exitStatus(), QProcess::NormalExit);
        QCOMPARE(m_run.exitCode(), 0); // the script ends with the client's status
        for (const char* report : {"runtime error:", "ERROR: AddressSanitizer", "Destroyed while thread"})
            QVERIFY2(!m_output.contains(QLatin1String(report)), report);
        QVERIFY2(!m_output.contains(QStringLiteral("local-token")), "the access token reached the log");
    }
}

QTEST_GUILESS_MAIN(TestAppWiring)
#include "tst_appwiring.moc"
