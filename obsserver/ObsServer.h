#pragma once

#include "CuteIPCService.h"

#include <QByteArray>
#include <QString>

#include <sys/types.h>

class QTimer;
struct winInfo;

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
    // The socket name for the first program argument ("YavClient" + its leading digits).
    static QString socketName(int argc, char **argv);
    static int windowNumber(int argc, char **argv);

private:
    // Carries out a resume that waits for the engine's next frame.
    QTimer *m_resumeTimer;
};
