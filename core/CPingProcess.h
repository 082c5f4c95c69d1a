#pragma once

#include "PingResultData.h"
#include "yqyavcore_global.h"

#include <QObject>

class CPing;
class QThread;

// Runs one CPing on a thread of its own; lives in the caller's thread.
class YQYAVCORE_EXPORT CPingProcess : public QObject
{
    Q_OBJECT

public:
    explicit CPingProcess(QObject *parent = nullptr);
    ~CPingProcess() override;

    void start(const QString &host);
    void stop();

signals:
    void sigPingFinished(PingResultData resData);

protected slots:
    void onPingFinished(PingResultData resData);

private:
    void quitThread();

    QThread *m_thread = nullptr;
    CPing *m_ping = nullptr;
    QString m_host;
};
