#pragma once

#include "CuteIPCService.h"

#include <QByteArray>
#include <QString>

#include <sys/types.h>

class QTimer;
struct winInfo;

// The events of a run that reach the client as yqRunEvent(event, code).
enum ObsRunEvent {
    RunPushDown = 1,    // the stream has been down for a while; the engine reconnects
    RunPushBack = 2,    // the stream is up again
    RunPushLost = 3,    // the stream output gave up (code: the engine's)
    RunRecordEnded = 4, // the recording stopped by itself (code: -7 the disk is full, else the engine's)
};

// The remote API of the push-and-record server. Every remote call runs on the main thread, one
// at a time; the run's state is module-level in ObsServer.cpp (see the comments there), but for
// the timer of a resume that waits.
class ObsServer : public CuteIPCService
{
    Q_OBJECT
public:
    explicit ObsServer(QObject *parent = nullptr);
    ~ObsServer() override;

    Q_INVOKABLE void yqObsExit();
    Q_INVOKABLE int yqStartPush(int width, int height, int bitrate, QString microDev, QString speakerDev, int winid,
                                QString pushUrl = QString());
    Q_INVOKABLE int yqStartRecording(QString path);
    Q_INVOKABLE int yqGetObsPushStatus();
    Q_INVOKABLE QString yqGetStatus();
    Q_INVOKABLE void yqObsMsgHandler(QByteArray msg);
    Q_INVOKABLE int yqStopRecording();
    Q_INVOKABLE int yqPauseRecording();
    Q_INVOKABLE int yqResumeRecording();
    Q_INVOKABLE int yqStopPush();

    int yqObsInit(int vCaptureType, const winInfo *info, int width, int height, const char *microDev,
                  const char *speakerDev);
    static const char *yqGetVersion();

    // Only this process may call (besides the same-user check of the socket): the client that
    // started the server. 0 lifts the restriction.
    void restrictToPeerPid(pid_t pid);
    // The socket name for the first program argument and the client's process: "YavClient",
    // the argument's leading digits, "-", the client's pid. Two clients (on two displays) may
    // have windows of one number; each has its own server name. It lies in the user's own
    // folder (YqLocalIpc::privateSocketPath).
    static QString socketName(int argc, char **argv, pid_t client);
    static int windowNumber(int argc, char **argv);

signals:
    void yqRunEvent(int event, int code);

private:
    // Compares the run's state with what the client was told; main thread.
    void watchRun();

    // Carries out a resume that waits for the engine's next frame.
    QTimer *m_resumeTimer;
    QTimer *m_watchTimer;
};
