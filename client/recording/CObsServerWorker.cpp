/*
 * Runs the push and record server as a child process and steers it by blocking IPC calls. A start
 * goes from enterStart through launchServer to onMacObsLaunched after a delay, then startOnServer,
 * and setObsPushResult starts the recording. m_nPushStatus is 0 when idle, 1 while starting or
 * without a push, and 2 when running; m_generation marks each launch so that late callbacks of an
 * older one drop out. Steps arriving during an IPC call wait in m_deferred until runDeferred. A
 * server that ends by itself is replaced a limited number of times, and stopRun closes its files
 * before releasing everything.
 */
#include "CObsServerWorker.h"

#include "CuteIPCInterface.h"
#include "ObsServerProcesses.h"
#include "AudioMixDelegate.h"
#include "YqLocalIpc.h"
#include "YqLogMask.h"
#include "YqUploadSeams.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStorageInfo>
#include <QTimer>
#include <QWidget>

#include <csignal>
#include <utility>
#include <unistd.h>

namespace {
constexpr int kBitrate = 1000;
const char* const kDefaultMicrophone = "MacBook Pro麦克风";
const char* const kLoopDevice = "YavLoop";
// Queued signals between threads can carry these types only once they are registered; as namespace
// constants they are registered at load, before a worker exists.
const int kRequestType = qRegisterMetaType<ObsStartRequest>("ObsStartRequest");
const int kNoticeType = qRegisterMetaType<ObsRunNotice>("ObsRunNotice");

// The server's run events (yqRunEvent), as it numbers them.
enum ServerRunEvent { ServerPushDown = 1, ServerPushBack = 2, ServerPushLost = 3, ServerRecordEnded = 4 };
// The engine's code of a recording that stopped because its disk is full.
constexpr int kNoSpaceCode = -7;

// The server's pid, kept on its process: QProcess forgets it once the process has finished.
constexpr const char* kServerPidProperty = "yqServerPid";

// The server runs in a process group of its own: a signal to the client's group (Ctrl-C in a
// terminal, a session's end) must not kill it before it has closed its files; it ends when
// asked, or when it sees its client gone.
class ServerProcess : public QProcess
{
public:
    using QProcess::QProcess;

protected:
    // Runs in the child before the program is loaded. The child's pid becomes its group's id too,
    // which is why the same number is later given to endGroupLater.
    void setupChildProcess() override { ::setpgid(0, 0); }
};
} // namespace

// Reads the window's geometry, so call it on the window's thread. With a null window the flag
// exists but is false. Copies of the request share the flag, which lets the worker see that the
// window has gone without touching the widget.
void ObsStartRequest::setWindow(QWidget* window)
{
    windowAlive = std::make_shared<std::atomic<bool>>(window != nullptr);
    if (!window)
        return;
    windowSize = window->geometry().size();
    // The connection lives as long as the window; a weak pointer keeps it from holding the flags
    // of old requests.
    std::weak_ptr<std::atomic<bool>> alive = windowAlive;
    QObject::connect(window, &QObject::destroyed, [alive] {
        if (auto flag = alive.lock())
            *flag = false;
    });
}

ObsWorkerSettings& ObsWorkerSettings::instance()
{
    static ObsWorkerSettings settings;
    return settings;
}

// Judges only whether the file exists at the moment of the check, not whether it has content.
void ObsRecordCheck::run(const QString& path, int contentType, const Texts& texts)
{
    const QVariantMap type{{QStringLiteral("videoContentType"), QStringLiteral("json_int|%1").arg(contentType)}};
    qInfo() << texts.start << path;
    YqUploadSeams::trackEvent(QStringLiteral("videoRecordStart"), type);
    if (QFileInfo::exists(path)) {
        qInfo() << texts.success << path;
        YqUploadSeams::trackEvent(QStringLiteral("videoRecordSuccess"), type);
    } else {
        qInfo() << texts.failed;
        QVariantMap failed = type;
        failed.insert(QStringLiteral("errorMessage"), QString());
        YqUploadSeams::trackEvent(QStringLiteral("videoLocalFailedMessage"), failed);
    }
}

int CObsServerWorker::pictureWidth(const QSize& size, int height)
{
    if (size.height() <= 0 || size.width() <= 0)
        return 0;
    // Keeps the aspect ratio and rounds down: 1440x900 at height 720 gives 1440 * 720 / 900 =
    // 1152. The 64-bit product cannot overflow. A very narrow window may also give 0, which
    // enterStart refuses.
    return int(qint64(size.width()) * height / size.height());
}

QString CObsServerWorker::maskedUrl(const QString& url)
{
    // The address is made known to the mask first, so the next line already has it when it cleans
    // the text for the log.
    YqLogMask::setPushAddress(url.toStdString());
    return QString::fromStdString(YqLogMask::maskSecrets(url.toStdString()));
}

CObsServerWorker::CObsServerWorker(int pictureHeight, bool pushing, QObject* parent)
    : QObject(parent), m_pictureHeight(pictureHeight), m_pushing(pushing)
{
    Q_UNUSED(kRequestType);
    Q_UNUSED(kNoticeType);
}

CObsServerWorker::~CObsServerWorker()
{
    // The process object itself is a child of this one and goes with it; the IPC interface has no
    // parent and is deleted here.
    if (m_pObsProcess)
        ObsServerProcesses::release(m_pObsProcess->processId());
    delete m_pCuteIpc;
}

void CObsServerWorker::runOrDefer(std::function<void()> step)
{
    // A slot can arrive while an IPC call is still on the stack. Run at once, a stop would release
    // m_pCuteIpc under the call that is using it; appended, it runs when the outer step reaches
    // runDeferred.
    if (m_callDepth > 0) {
        m_deferred.append(std::move(step));
        return;
    }
    step();
}

void CObsServerWorker::endServerNow()
{
    // Taking the pid out in one exchange means a server is signalled once at most. Zero and
    // negative values must not reach kill(): there they address whole groups of processes, the
    // client's own included.
    const qint64 pid = m_serverPid.exchange(0);
    if (pid <= 0)
        return;
    qWarning() << "==ending the push server" << pid << "that holds up the stop";
    ::kill(pid_t(pid), SIGKILL);
}

void CObsServerWorker::runDeferred()
{
    // The step is removed before it runs, since many steps call runDeferred themselves and would
    // otherwise run it again. The depth is checked each round because a step may be inside a call
    // of its own.
    while (m_callDepth == 0 && !m_deferred.isEmpty())
        m_deferred.takeFirst()();
}

// Returns true only when the caller should go on to launch. False means either a run already
// active, with the status left at 1 or 2, or a failed start, which failStart has put back to 0 and
// reported.
bool CObsServerWorker::enterStart(const ObsStartRequest& request, const QString& recordPath)
{
    qInfo() << "==onStartObsPush :" << m_nPushStatus << recordPath;
    // The classroom set the loopback up again for this start (its manager replaced the run's,
    // whose defaults it gave back): whether the start runs or is dropped, the stop releases it.
    if (request.recordPlayout && request.audioManager > m_audioManager)
        m_audioManager = request.audioManager;
    if (m_nPushStatus == 1 || m_nPushStatus == 2)
        return false;
    m_nPushStatus = 1;
    m_request = request;
    m_strRecordPath = recordPath;
    // A fresh run begins with the full number of restarts and an unpaused recording; restartRun
    // does not pass here, so both survive a server's replacement.
    m_restarts = 0;
    m_restarting = false;
    m_recordPaused = false;
    if (!request.windowAlive || !*request.windowAlive || pictureWidth(request.windowSize, m_pictureHeight) <= 0) {
        failStart(QStringLiteral("no main window to capture"));
        return false;
    }
    qInfo() << "==init push success";
    armRecordCheck();
    return true;
}

void CObsServerWorker::armRecordCheck()
{
    // Path and delay are copied, as the worker may be gone or on another file when the check runs.
    const QString path = m_strRecordPath;
    const int delayMs = ObsWorkerSettings::instance().recordCheckMs;
    // The check outlives its run: a stop ends this thread's loop (and the timers on it), so
    // the check waits on the application's thread.
    QObject* application = QCoreApplication::instance();
    QMetaObject::invokeMethod(
        application,
        [application, path, delayMs] {
            QTimer::singleShot(delayMs, application, [path] {
                ObsRecordCheck::run(path, 0,
                                    {"==replay tracker start = path is :", "==replay tracker success :obsRecordFilePath",
                                     "==replay tracker failed"});
            });
        },
        Qt::QueuedConnection);
}

void CObsServerWorker::launchServer()
{
    const ObsWorkerSettings& settings = ObsWorkerSettings::instance();
    // Must come before the lines below: it clears m_launchPending and both process and IPC
    // pointers.
    releaseServer();
    // The callbacks below capture this number. After a stop or a newer launch it no longer
    // matches, and they leave the current run alone.
    const quint64 generation = ++m_generation;
    m_launchPending = true;
    m_pObsProcess = new ServerProcess(this);
    m_pObsProcess->setProcessChannelMode(QProcess::ForwardedChannels);
    m_pCuteIpc = new CuteIPCInterface();
    m_pCuteIpc->setReplyTimeout(settings.replyTimeoutMs);
    QProcess* process = m_pObsProcess;
    connect(process, &QProcess::started, this, [this, process, generation] {
        process->setProperty(kServerPidProperty, process->processId());
        ObsServerProcesses::keep(process->processId());
        m_keptPid = process->processId();
        m_serverPid = process->processId();
        // Set as soon as the pid is known, well before onMacObsLaunched connects.
        if (m_pCuteIpc && generation == m_generation)
            m_pCuteIpc->setRequiredPeerPid(process->processId());
        // There is one connection attempt per launch, made launchDelayMs after the process has
        // started; the server has to be listening by then.
        QTimer::singleShot(ObsWorkerSettings::instance().launchDelayMs, this, [this, generation] {
            qInfo() << "in onStartObsPush, process start successed";
            runOrDefer([this, generation] { onMacObsLaunched(generation); });
        });
    });
    connect(process, &QProcess::errorOccurred, this, [this, process, generation](QProcess::ProcessError error) {
        qInfo() << "in onStartObsPush, process eror occured, and error:" << error;
        // Only a failed start is handled here: a crash also emits finished and is dealt with
        // there. The condition is tested again inside the step, because a deferred step may run
        // after a stop.
        if (error == QProcess::FailedToStart && generation == m_generation && m_nPushStatus == 1)
            runOrDefer([this, generation] {
                if (generation == m_generation && m_nPushStatus == 1)
                    failStart(QStringLiteral("the server program did not start"));
            });
    });
    connect(process, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), this,
            [this, process, generation](int exitCode, QProcess::ExitStatus exitStatus) {
                // The stored pid is needed because processId() is already 0 here. The group is
                // ended as well, so that helpers of the server do not outlive it.
                ObsServerProcesses::endGroupLater(process->property(kServerPidProperty).toLongLong());
                m_serverPid = 0;
                ObsServerProcesses::release(m_keptPid);
                m_keptPid = 0;
                // stopRun raises the generation before it waits for the exit, so an exit that was
                // asked for ends here, after the pids are cleared. Only an unexpected end goes on
                // to onServerEnded.
                if (generation != m_generation)
                    return;
                // Not asked to: the run's stop and every release of a server disconnect first.
                qWarning() << "==the push server ended by itself:" << exitCode << exitStatus;
                runOrDefer([this, generation] { onServerEnded(generation); });
            });
    // The server gets the same window number that serverName builds the socket name from; the two
    // must agree or the connection finds nothing.
    const QStringList arguments{QString::number(m_request.windowNumber)};
    // The server lies beside the program, in the working folder (QProcess looks a bare name up
    // in PATH only).
    QString program = settings.program;
    const QFileInfo beside(QDir::current(), program);
    if (!program.contains(QLatin1Char('/')) && beside.isFile() && beside.isExecutable())
        program = beside.absoluteFilePath();
    if (!m_request.serverFolder.isEmpty()) {
        if (QDir().mkpath(m_request.serverFolder))
            process->setWorkingDirectory(m_request.serverFolder);
        else
            qWarning() << "==cannot make the push server's folder" << m_request.serverFolder;
    }
    process->start(program, arguments, QIODevice::ReadWrite);
    qInfo() << "in onStartObsPush, obs process called,clientLauncher:" << program << ",args:" << arguments;
}

QString CObsServerWorker::serverName(int windowNumber)
{
    // As the server names itself: window numbers of clients on two displays may be equal.
    return YqLocalIpc::privateSocketPath(QStringLiteral("%1%2-%3")
                                             .arg(QStringLiteral("YavClient"))
                                             .arg(windowNumber)
                                             .arg(QCoreApplication::applicationPid()));
}

// Needs a live m_pCuteIpc. Callers preset the result to -100, so a value that was not written
// cannot pass for the 0 of success. Deferred steps are not run here; the outer step does that when
// its own work is complete.
bool CObsServerWorker::callInt(const char* method, int* result, QGenericArgument argument)
{
    ++m_callDepth;
    const bool done = m_pCuteIpc->call(QLatin1String(method), Q_RETURN_ARG(int, *result), argument);
    --m_callDepth;
    return done;
}

void CObsServerWorker::onMacObsLaunched(quint64 generation)
{
    if (generation != m_generation)
        return; // the launch of a run stopped meanwhile
    m_launchPending = false;
    if (m_nPushStatus == 0) {
        qInfo() << " in onMacObsLaunched pushStatus:" << m_nPushStatus;
        return;
    }
    if (!m_pCuteIpc)
        return;
    if (!m_request.windowAlive || !*m_request.windowAlive) {
        failStart(QStringLiteral("the main window has gone"));
        return;
    }
    const int number = m_request.windowNumber;
    ++m_callDepth;
    const bool connected = m_pCuteIpc->connectToServer(serverName(number));
    --m_callDepth;
    // Remembered for stopRun, which asks a connected server to close its files and simply kills
    // one that was not reached.
    m_serverConnected = connected;
    if (!connected) {
        qInfo() << " cuteIPC connectToServer error " << false << number << maskedUrl(m_strPushUrl);
        setObsPushResult(false);
        runDeferred();
        return;
    }
    qInfo() << " cuteIPC connectToServer success";
    // The run's faults come as events.
    ++m_callDepth;
    // Subscribed before the push starts, so its first events are not missed. A failure is not
    // fatal: the polled status line feeds the same takeRunEvent.
    const bool events = m_pCuteIpc->remoteConnect(SIGNAL(yqRunEvent(int, int)), this, SLOT(onServerRunEvent(int, int)));
    --m_callDepth;
    if (!events)
        qWarning() << "==the push server sends no run events:" << m_pCuteIpc->lastError();
    startOnServer();
    // A stop or another request that came in during the calls above runs only now, with the start
    // complete.
    runDeferred();
}

// The push counts as up only when yqStartPush and then yqGetObsPushStatus both answer 0. Every
// path ends in setObsPushResult, which tries to record even when the push failed.
void CObsServerWorker::startOnServer()
{
    const int number = m_request.windowNumber;
    const QString microphone =
        m_request.microphone.isEmpty() ? QString::fromUtf8(kDefaultMicrophone) : m_request.microphone;
    int code = -100;
    ++m_callDepth;
    const bool started = m_pCuteIpc->call(
        QStringLiteral("yqStartPush"), Q_RETURN_ARG(int, code),
        Q_ARG(int, pictureWidth(m_request.windowSize, m_pictureHeight)), Q_ARG(int, m_pictureHeight),
        Q_ARG(int, kBitrate), Q_ARG(QString, microphone), Q_ARG(QString, QString::fromLatin1(kLoopDevice)),
        Q_ARG(int, number), Q_ARG(QString, m_strPushUrl));
    --m_callDepth;
    if (!started || code != 0) {
        qInfo() << "cuteIPC yqStartPush result:" << code << started;
        setObsPushResult(false);
    } else {
        qInfo() << " cuteIPC yqStartPush success";
        int status = -100;
        if (!callInt("yqGetObsPushStatus", &status) || status != 0) {
            qInfo() << "cuteIPC yqGetObsPushStatus result:" << status;
            setObsPushResult(false);
        } else {
            qInfo() << " cuteIPC yqGetObsPushStatus success";
            // Without an address the server only records: that is no push.
            setObsPushResult(!m_pushing || !m_strPushUrl.isEmpty());
        }
    }
}

void CObsServerWorker::takeLatePushAddress(const QString& url)
{
    // Only the first address is taken. A lesson started with none has an empty m_strPushUrl, so a
    // repeated start with an address gets through; once one is set, later ones are ignored.
    if (!m_pushing || url.isEmpty() || !m_strPushUrl.isEmpty())
        return;
    qInfo() << "==a push address for the running lesson:" << maskedUrl(url);
    // Stored before the checks below, because a launch still pending reads it in startOnServer.
    m_strPushUrl = url;
    m_request.pushUrl = url;
    // A launch still to come (also of a new server after one ended) pushes to it; a run that
    // was given up has no server to push.
    if (m_launchPending || !m_serverConnected || !m_pCuteIpc || !m_pObsProcess
        || m_pObsProcess->state() != QProcess::Running)
        return;
    // The server only records: its file is closed, and the run starts again with the address.
    int code = -100;
    const bool stopped = callInt("yqStopRecording", &code);
    qInfo() << "----- cuteIPC yqStopRecording result:" << stopped << code;
    // The closed file is kept and the recording goes on in a new one, so its check is armed again
    // for the new path.
    m_strRecordPath = newSegmentPath();
    armRecordCheck();
    qInfo() << "push url:" << maskedUrl(m_strPushUrl) << ",record path:" << m_strRecordPath;
    startOnServer();
    runDeferred();
}

void CObsServerWorker::restartRun()
{
    // A new file: the one of the ended server is complete up to its end.
    m_strRecordPath = newSegmentPath();
    armRecordCheck();
    qInfo() << "push url:" << maskedUrl(m_strPushUrl) << ",record path:" << m_strRecordPath;
    closeOtherObsByTime();
    launchServer();
}

void CObsServerWorker::setObsPushResult(bool pushed)
{
    // Read and cleared in one step, so a later result of this run is not taken for that of a
    // restart.
    const bool restarting = std::exchange(m_restarting, false);
    // What was told about the last push and recording does not apply to the new one; without the
    // reset its first faults would be swallowed.
    m_pushSeenUp = false;
    m_pushDown = false;
    m_pushLost = false;
    m_recordEndTold = false;
    if (pushed) {
        qInfo() << "==push success";
        // After a failed push the status stays as it was, 1 for a fresh start: a stop still cleans
        // up fully, but queryStatus does not poll.
        m_nPushStatus = 2;
        m_runningSince.start();
        YqUploadSeams::trackEvent(QStringLiteral("clrest"));
        YqUploadSeams::trackEvent(QStringLiteral("lorest"));
        emit sigObsRunNotice(ObsRunNotice::Running);
    } else {
        qInfo() << "==push failed";
        YqUploadSeams::trackEvent(QStringLiteral("obsStFai"));
    }
    // The in-process recorder has no IPC interface and writes its own file, so its start ends
    // here.
    if (!m_pCuteIpc)
        return;
    const qint64 available = readFreeSpace();
    // An unknown figure (-1) does not prevent the recording; only a known shortage does.
    if (available >= 0 && available < kMinRecordBytes) {
        qInfo() << "==mac didn't have enough space";
        trackFreeSpace(available);
        emit sigObsRunNotice(ObsRunNotice::NoRecordSpace);
    } else {
        int code = -100;
        if (!callInt("yqStartRecording", &code, Q_ARG(QString, m_strRecordPath)) || code != 0) {
            qInfo() << "==mac start local record failed" << code;
            emit sigObsRunNotice(ObsRunNotice::NoRecording);
        } else {
            qInfo() << "==mac start local record  success, and path:" << m_strRecordPath;
            // A new server while the recording is paused: its file waits for the resume too.
            if (m_recordPaused) {
                const bool paused = callInt("yqPauseRecording", &code);
                qInfo() << "cuteIPC onPauseObsRecord result:" << paused << code << true;
            }
            emit sigObsRunNotice(ObsRunNotice::Recording);
        }
    }
    qInfo() << "push res:" << pushed;
    if (!pushed) {
        // A new server that did not come up: the push stays down.
        if (restarting)
            emit sigObsRunNotice(ObsRunNotice::PushLost);
        emit sigObsPushResult(false);
    }
}

void CObsServerWorker::onServerEnded(quint64 generation)
{
    if (generation != m_generation)
        return;
    // A start still waiting for its launch fails there; a run (or a new server for one) starts again.
    if (m_nPushStatus != 2 && !m_restarting)
        return;
    // The delayed launch step of the ended server may still be due; the new number makes it drop
    // out.
    ++m_generation;
    releaseServer();
    const ObsWorkerSettings& settings = ObsWorkerSettings::instance();
    // Only ends in quick succession add up. A server that ran for at least restartCountResetMs
    // clears the count before this end is judged.
    if (m_runningSince.isValid() && m_runningSince.elapsed() >= settings.restartCountResetMs)
        m_restarts = 0;
    // Without this, a replacement that never came up would be measured by its predecessor's time
    // and could clear the count.
    m_runningSince.invalidate();
    // With maxRestarts at 3, the first three quick ends each start a new server, and the fourth
    // finds m_restarts at 3 and gives up.
    if (m_restarts >= settings.maxRestarts) {
        qWarning() << "==the push server ended" << m_restarts + 1 << "times in a row: it is not started again";
        m_restarting = false;
        // Still counts as running: the stop releases what the start set up.
        m_nPushStatus = 2;
        emit sigObsRunNotice(ObsRunNotice::ServerGaveUp);
        return;
    }
    ++m_restarts;
    // Status 1 lets the launch's error handler report a failed start, while m_restarting lets an
    // end of the new server during its launch count as well.
    m_nPushStatus = 1;
    m_restarting = true;
    restartRun();
    qWarning() << "==the push server is started again:" << m_restarts << "of" << settings.maxRestarts;
    emit sigObsRunNotice(ObsRunNotice::ServerDied);
}

void CObsServerWorker::onServerRunEvent(int event, int code)
{
    // Taken on arrival, so an event deferred past a stop or a restart is not charged to the next
    // server.
    const quint64 generation = m_generation;
    runOrDefer([this, generation, event, code] {
        if (generation == m_generation)
            takeRunEvent(event, code);
    });
}

// Fed by the server's events and by the polled status line, so the same fault may arrive twice;
// the flags let each change be told once. PushLost is final until the next setObsPushResult: later
// down and back events stay silent.
void CObsServerWorker::takeRunEvent(int event, int code)
{
    qInfo() << "==push server event" << event << code;
    switch (event) {
    case ServerPushDown:
        if (!m_pushDown && !m_pushLost) {
            m_pushDown = true;
            emit sigObsRunNotice(ObsRunNotice::PushDown);
        }
        break;
    case ServerPushBack:
        m_pushSeenUp = true;
        if (m_pushDown && !m_pushLost) {
            m_pushDown = false;
            emit sigObsRunNotice(ObsRunNotice::PushBack);
        }
        break;
    case ServerPushLost:
        if (!m_pushLost) {
            m_pushLost = true;
            emit sigObsRunNotice(ObsRunNotice::PushLost);
        }
        break;
    case ServerRecordEnded:
        // An end with code 0 is a normal one and is not reported. Code -7 gives RecordNoSpace, any
        // other non-zero code RecordStopped.
        if (!m_recordEndTold && code != 0) {
            m_recordEndTold = true;
            emit sigObsRunNotice(code == kNoSpaceCode ? ObsRunNotice::RecordNoSpace : ObsRunNotice::RecordStopped);
        }
        break;
    default:
        break;
    }
}

void CObsServerWorker::readStatusLine(const QString& line)
{
    // A field counts only at the start of the line or after "; ", so a longer name that merely
    // ends in the same word does not match.
    static const QRegularExpression disconnected(QStringLiteral("(?:^|; )disconnected:(\\d+)"));
    static const QRegularExpression record(QStringLiteral("(?:^|; )record:(-?\\d+)"));
    const QRegularExpressionMatch link = disconnected.match(line);
    if (link.hasMatch() && m_pushing && !m_strPushUrl.isEmpty()) {
        if (link.captured(1) == QLatin1String("0"))
            takeRunEvent(ServerPushBack, 0);
        else if (m_pushSeenUp)
            takeRunEvent(ServerPushDown, 0);
    }
    const QRegularExpressionMatch recording = record.match(line);
    // Only negative values are faults: "record:-7" is passed on as an ended recording with code
    // -7, while "record:0" does nothing.
    if (recording.hasMatch() && recording.captured(1).toInt() < 0)
        takeRunEvent(ServerRecordEnded, recording.captured(1).toInt());
}

qint64 CObsServerWorker::readFreeSpace() const
{
    const QString root = m_request.recordRoot.isEmpty() ? QFileInfo(m_strRecordPath).absolutePath() : m_request.recordRoot;
    const auto& freeBytes = ObsWorkerSettings::instance().freeBytes;
    // A set freeBytes function replaces the volume query altogether. -1 stands for a figure that
    // could not be read.
    qint64 available = freeBytes ? freeBytes(root) : -1;
    if (!freeBytes) {
        QStorageInfo volume(root);
        if (volume.isValid() && volume.isReady())
            available = volume.bytesAvailable();
    }
    qInfo() << "==the disk now is:" << wholeGiB(available) << "GB";
    return available;
}

qint64 CObsServerWorker::wholeGiB(qint64 bytes)
{
    // The unit is half of kMinRecordBytes, so changing that limit changes this figure too: exactly
    // the limit gives 2, one byte less gives 1.
    return bytes < 0 ? -1 : bytes / (kMinRecordBytes / 2);
}

void CObsServerWorker::trackFreeSpace(qint64 bytes)
{
    YqUploadSeams::trackEvent(QStringLiteral("aiRecrodCommonInfo"),
                              {{QStringLiteral("disk_available_GB"),
                                QStringLiteral("%1==%2GB").arg(QStringLiteral("==the disk now is:")).arg(wholeGiB(bytes))}});
}

// Goes further than setObsPushResult(false): the server is released and the status returns to 0,
// so the next start runs in full. The loopback stays until stopRun.
void CObsServerWorker::failStart(const QString& why)
{
    qInfo() << "==push failed:" << why;
    YqUploadSeams::trackEvent(QStringLiteral("obsStFai"));
    releaseServer();
    m_nPushStatus = 0;
    // A new server that did not come up: the push stays down.
    if (std::exchange(m_restarting, false))
        emit sigObsRunNotice(ObsRunNotice::PushLost);
    emit sigObsPushResult(false);
}

void CObsServerWorker::releaseServer()
{
    m_serverPid = 0;
    m_keptPid = 0;
    m_serverConnected = false;
    m_launchPending = false;
    if (m_pObsProcess) {
        ObsServerProcesses::release(m_pObsProcess->processId());
        // Disconnected before the kill, so this end is not mistaken for a crash and answered with
        // a restart. The finished handler no longer runs, which is why the pid and the group are
        // taken care of here.
        m_pObsProcess->disconnect(this);
        if (m_pObsProcess->state() != QProcess::NotRunning) {
            // A server we no longer talk to: it would hold the window's socket name.
            const qint64 group = m_pObsProcess->processId();
            m_pObsProcess->kill();
            m_pObsProcess->waitForFinished(5000);
            ObsServerProcesses::endGroupLater(group);
        }
        // onServerEnded can reach this from the process's own finished signal, so the object may
        // not be deleted on the spot.
        m_pObsProcess->deleteLater();
        m_pObsProcess = nullptr;
    }
    if (m_pCuteIpc) {
        m_pCuteIpc->deleteLater();
        m_pCuteIpc = nullptr;
    }
}

void CObsServerWorker::stopRun()
{
    qInfo() << "==begin yqStopPush" << m_nPushStatus;
    // The report is sent here too, because the control's side waits for an answer to each stop it
    // queued.
    if (m_nPushStatus == 0) {
        // A start that failed had its loopback set up all the same.
        releaseLoopback();
        emit sigObsPushStoped();
        return;
    }
    m_nPushStatus = 0;
    ++m_generation; // a launch still to come belongs to this run
    // The status is already 0 and the generation raised, so events and the exit that arrive during
    // the calls below no longer affect a run.
    const bool serverRuns = m_pObsProcess && m_pObsProcess->state() == QProcess::Running;
    // A server not connected yet (a stop inside the launch delay) has been told nothing: it
    // would never exit by itself, so it is released at once below.
    if (serverRuns && m_pCuteIpc && m_serverConnected) {
        int code = -100;
        bool done = callInt("yqStopPush", &code);
        qInfo() << "---- cuteIPC yqStopPush result:" << done << code;
        done = callInt("yqStopRecording", &code);
        qInfo() << "----- cuteIPC yqStopRecording result:" << done << code;
        ++m_callDepth;
        m_pCuteIpc->call(QStringLiteral("yqObsExit"));
        --m_callDepth;
        // The server ends itself after its files are closed.
        if (m_pObsProcess && !m_pObsProcess->waitForFinished(15000))
            qWarning() << "==the push server did not exit";
    }
    releaseServer();
    releaseLoopback();
    qInfo() << "end yqStopPush";
    emit sigObsRunNotice(ObsRunNotice::Stopped);
    emit sigObsPushStoped();
    // Comes last, so a start that arrived during the stop finds the old server and loopback
    // released.
    runDeferred();
}

void CObsServerWorker::releaseLoopback()
{
    // 0 means no loopback is held; clearing it below makes a second stop harmless.
    if (m_audioManager == 0)
        return;
    YqAudioMixBridget::setupTerminationCleanUp(m_audioManager);
    m_audioManager = 0;
}

void CObsServerWorker::queryStatus()
{
    if (m_nPushStatus != 2 || !m_pCuteIpc)
        return;
    QString line;
    ++m_callDepth;
    const bool done = m_pCuteIpc->call(QStringLiteral("yqGetStatus"), Q_RETURN_ARG(QString, line));
    --m_callDepth;
    // The log gets 512 characters and the event 4096, but readStatusLine below sees the whole
    // line.
    qInfo() << "cuteIPC onGetObsStatus result:" << done << line.left(512);
    if (done && !line.isEmpty()) {
        YqUploadSeams::trackEvent(QStringLiteral("obsstus"), {{QStringLiteral("obsStatus"), line.left(4096)}});
        readStatusLine(line);
    }
    runDeferred();
}

void CObsServerWorker::pauseRecording(bool pause)
{
    if (!m_pCuteIpc)
        return;
    // Remembered beyond this call: when a new server starts a new file, setObsPushResult pauses
    // that one too.
    m_recordPaused = pause;
    int code = -100;
    const bool done = callInt(pause ? "yqPauseRecording" : "yqResumeRecording", &code);
    qInfo() << "cuteIPC onPauseObsRecord result:" << done << code << pause;
    runDeferred();
}
