#pragma once

#include "yqyavcore_global.h"

#include <QElapsedTimer>
#include <QObject>
#include <QProcess>

class QTimer;

// Periodic prober of the online detection: pings the two detection targets of the core in
// turn. Lives on the detection's worker thread, with its process and timer.
class YQYAVCORE_EXPORT CNetworkPing : public QObject
{
    Q_OBJECT

public:
    explicit CNetworkPing(QObject *parent = nullptr);
    ~CNetworkPing() override;

    // The two targets (image host, reference host); call on the prober's thread, or before
    // it moves there. The prober never reads the core from its thread.
    void setTargets(const QString &hostA, const QString &hostB);

    // Tick period; set before the prober starts.
    static int intervalMs();
    static void setIntervalMs(int intervalMs);

signals:
    void sigPingFinished(bool bOnline);
    void sigPauseDetect(bool bPause);

protected slots:
    void onStart();
    void onStop();
    void onProcessFinished(int exitCode, QProcess::ExitStatus exitStatus);
    void onErrorOccurred(QProcess::ProcessError error);
    void onPingTimeout();
    void onPauseDetect(bool bPause);

private:
    friend class CNetworkDetection; // starts and stops it on its thread


    bool m_finished = true;
    QString m_hostA;
    QString m_hostB;
    QProcess *m_process = nullptr;
    QTimer *m_timer = nullptr;
    QElapsedTimer m_probeClock;
};
