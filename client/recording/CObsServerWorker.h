#pragma once
// What the live push worker and the local recording worker share: starting the push server
// program, the remote calls of a run (start, recording, status, pause, stop) and the tracking
// of their outcome. A worker lives on a thread of its own and touches neither the core nor a
// widget: what a start needs comes with it (ObsStartRequest, read on the GUI thread).
#include <QElapsedTimer>
#include <QMetaType>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>

class CuteIPCInterface;
class QProcess;
class QWidget;

struct ObsStartRequest
{
    // The window the server captures; its number names the server's socket.
    int windowNumber = 0;
    QSize windowSize;
    // Cleared on the GUI thread when the window goes.
    std::shared_ptr<std::atomic<bool>> windowAlive;
    QString pushUrl; // empty: record only
    QString microphone;
    QString microphoneId; // the real-time engine's current microphone (in-process recorder)
    QString recordPath; // the caller's file (local recording)
    QString recordRoot; // the local record folder (live push)
    // The server's working folder, the user's data folder: its ./log lands there, never
    // beside the program. Empty: the client's own.
    QString serverFolder;
    int lessonId = 0;
    bool recordPlayout = false;
    // The loopback's device manager in force at the start: the worker's next stop cleans up the
    // newest it was given (also by a start it dropped, or one that failed), and no other.
    unsigned long long audioManager = 0;

    // Fills the window part from `window` (null: none); GUI thread.
    void setWindow(QWidget* window);
};
Q_DECLARE_METATYPE(ObsStartRequest)

// What the teacher is told of a run, besides a failed start (sigObsPushResult).
enum class ObsRunNotice : int {
    Running,       // a start (or a new server after one ended) reached its result and pushes
    ServerDied,    // the server ended by itself: a new one is starting
    ServerGaveUp,  // it kept ending: no new one is started
    PushDown,      // the live push's connection dropped; the engine reconnects
    PushBack,      // it is up again
    PushLost,      // the engine gave it up
    Recording,     // a recording started
    RecordNoSpace, // the disk filled up: the recording stopped, the push goes on
    RecordStopped, // the recording stopped by itself for another reason
    NoRecordSpace, // too little free space at the start: nothing is recorded
    NoRecording,   // the server refused to record
    Stopped,       // the run was stopped as asked: nothing of it is down any more
};
Q_DECLARE_METATYPE(ObsRunNotice)

// Replaced by tests; the program keeps these values.
struct ObsWorkerSettings
{
    QString program = QStringLiteral("yqMacObsClient");
    int launchDelayMs = 1000;
    int recordCheckMs = 30000;
    int replyTimeoutMs = 30000;
    // How long the exit waits for a stop before it ends the server that holds it up.
    int shutdownWaitMs = 20000;
    // The live push's status query.
    int statusIntervalMs = 60000;
    // A server that ends by itself is started again this often in a row; one that ran this
    // long since its start counts as a new row.
    int maxRestarts = 3;
    int restartCountResetMs = 300000;
    // Bytes free for the user at a folder; null: the volume's. Negative: unknown.
    std::function<qint64(const QString&)> freeBytes;
    static ObsWorkerSettings& instance();
};

namespace ObsRecordCheck {
struct Texts
{
    const char* start;
    const char* success;
    const char* failed;
};
// Tracks whether `path` exists: "videoRecordStart", then "videoRecordSuccess" or
// "videoLocalFailedMessage", typed with `contentType`.
void run(const QString& path, int contentType, const Texts& texts);
} // namespace ObsRecordCheck

class CObsServerWorker : public QObject
{
    Q_OBJECT
public:
    // Free space a recording needs: below it the classroom warns and nothing is recorded.
    static constexpr qint64 kMinRecordBytes = 2147483648LL;
    // The picture width for a window of `size` scaled to `height` lines; 0 for an empty window.
    static int pictureWidth(const QSize& size, int height);
    // The path of the socket of the server this client starts for `windowNumber`: in the
    // user's own folder, named after the window and this process.
    static QString serverName(int windowNumber);
    // The key of an address masked, as the server logs it.
    static QString maskedUrl(const QString& url);
    ~CObsServerWorker() override;

    // Runs `step` now, or after the remote calls in progress when one is waiting for its reply
    // (their nested event loops deliver queued requests too). Worker thread.
    void runOrDefer(std::function<void()> step);
    // Any thread: kills the running server, so that the calls waiting on it return at once and
    // the stop in progress ends (at exit, when that stop did not end in time).
    void endServerNow();

signals:
    void sigObsPushResult(bool pushed);
    void sigObsPushStoped();
    void sigObsRunNotice(ObsRunNotice notice);

protected:
    CObsServerWorker(int pictureHeight, bool pushing, QObject* parent = nullptr);

    // False when the start ends here (one is starting or running, or there is no window);
    // else the run records to `recordPath`, checked 30 s later.
    bool enterStart(const ObsStartRequest& request, const QString& recordPath);
    // The program start and the launch that follows it.
    void launchServer();
    void stopRun();
    void queryStatus();
    void pauseRecording(bool pause);
    // The result step: tracking, the recording (space permitting) and the failure signal.
    void setObsPushResult(bool pushed);
    // Bytes free for the user on the record folder's volume (negative: unknown), logged.
    qint64 readFreeSpace() const;
    // "aiRecrodCommonInfo" with the free whole GiB.
    static void trackFreeSpace(qint64 bytes);
    // After the server ended by itself: the start path again (the program start and its
    // launch), into a new record file.
    void restartRun();
    // The file of a new segment of the running recording, named by the time now (its folder
    // made).
    virtual QString newSegmentPath() = 0;
    // A start that came while a push runs without an address (it only records): the run takes
    // the address it brings. A launch still to come pushes to it; a server that already records
    // is started again with it, into a new record file.
    void takeLatePushAddress(const QString& url);
    void armRecordCheck();

    QString m_strRecordPath;
    QString m_strPushUrl;
    int m_nPushStatus = 0;
    CuteIPCInterface* m_pCuteIpc = nullptr;
    QProcess* m_pObsProcess = nullptr;
    ObsStartRequest m_request;

private slots:
    // The server's yqRunEvent.
    void onServerRunEvent(int event, int code);

private:
    static qint64 wholeGiB(qint64 bytes);
    void onMacObsLaunched(quint64 generation);
    // The connected server's run: yqStartPush with the run's address, its status, the result step.
    void startOnServer();
    void onServerEnded(quint64 generation);
    void takeRunEvent(int event, int code);
    // The push and recording state a status line shows.
    void readStatusLine(const QString& line);
    void failStart(const QString& why);
    void releaseServer();
    // The system audio's clean-up of the newest loopback set up for a start of this worker.
    void releaseLoopback();
    bool callInt(const char* method, int* result, QGenericArgument argument = QGenericArgument());
    void runDeferred();

    const int m_pictureHeight;
    const bool m_pushing;
    quint64 m_generation = 0;
    int m_callDepth = 0;
    // The IPC client of the running server has connected to it.
    bool m_serverConnected = false;
    // A server has been started and its launch step has not run yet.
    bool m_launchPending = false;
    // The recording is paused as asked: a new server's recording is paused too.
    bool m_recordPaused = false;
    // The newest loopback device manager set up for a start, running or dropped, that no stop
    // has released yet; 0 when none.
    unsigned long long m_audioManager = 0;
    // The running server's pid, 0 when none: read by endServerNow() on another thread.
    std::atomic<qint64> m_serverPid{0};
    qint64 m_keptPid = 0;
    QList<std::function<void()>> m_deferred;
    // Servers started again since the last one that ran long enough.
    int m_restarts = 0;
    bool m_restarting = false;
    QElapsedTimer m_runningSince;
    // What the teacher has been told of this run.
    bool m_pushSeenUp = false;
    bool m_pushDown = false;
    bool m_pushLost = false;
    bool m_recordEndTold = false;
};
