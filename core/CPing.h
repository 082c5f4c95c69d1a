#pragma once

#include "PingResultData.h"
#include "yqyavcore_global.h"

#include <QObject>
#include <QProcess>

class QTimer;

// One run of the system ping for one host. Lives on a worker thread; every run reports
// exactly once, whichever of end, error and time-out comes first.
class YQYAVCORE_EXPORT CPing : public QObject
{
    Q_OBJECT

public:
    explicit CPing(QObject *parent = nullptr);
    ~CPing() override;

    void setPingHost(const QString &host);

    // Time after which a run that has not ended is reported (status 1) and killed.
    static int timeoutMs();
    static void setTimeoutMs(int timeoutMs);

    PingResultData result;
    bool finished = true;

signals:
    void sigPingFinished(PingResultData resData);

protected slots:
    void onStart();
    void onStop();
    void onProcessFinished(int exitCode, QProcess::ExitStatus exitStatus);
    void onErrorOccurred(QProcess::ProcessError error);
    void onPingTimeout();

private:
    friend class CPingProcess; // starts and stops it on its thread

    void report(int status, int delay);

    QProcess *m_process = nullptr;
    QTimer *m_timer = nullptr;
};
