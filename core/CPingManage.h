#pragma once

#include "PingResultData.h"
#include "yqyavcore_global.h"

#include <QList>
#include <QObject>

class CPingProcess;

// Pings a batch of hosts at once, one thread per host, and reports when every host has a
// result. Lives in the caller's thread.
class YQYAVCORE_EXPORT CPingManage : public QObject
{
    Q_OBJECT

public:
    explicit CPingManage(QObject *parent = nullptr);
    ~CPingManage() override;

    void startPing(QList<QString> hosts);
    void stopPing();
    void initData();
    // The fastest answered host of the present results; ask from a slot of sigAllPingFinished,
    // since the batch clears its results right after that signal.
    PingResultData getBestData();

signals:
    void sigAllPingFinished(QList<PingResultData> results);

protected slots:
    void onPingFinished(PingResultData resData);

private:
    bool m_running = false;
    QList<CPingProcess *> m_processes;
    QList<PingResultData> m_results;
};
