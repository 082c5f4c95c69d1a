#pragma once
// The recording room's full-window recording: the push server run record-only into the
// caller's MP4 file, with pause and resume. The control (GUI thread) queues to its worker
// CYavObsThread4Mac on a thread of its own, as the live push does.
#include "CObsServerWorker.h"
#include "ObsWorkerHost.h"

#include <QObject>
#include <QString>

class CYavObsThread4Mac : public CObsServerWorker
{
    Q_OBJECT
public:
    static constexpr int kPictureHeight = 1080;
    explicit CYavObsThread4Mac(QObject* parent = nullptr);

public slots:
    void onStartObsRecord(const ObsStartRequest& request);
    void onStopObsRecord();
    void onGetObsStatus();
    void onPauseObsRecord(bool pause = true);

protected:
    // Beside the caller's file, named as the room names its files.
    QString newSegmentPath() override;
};

class CYavObsManager4Mac : public QObject
{
    Q_OBJECT
public:
    static CYavObsManager4Mac* instance();
    ~CYavObsManager4Mac() override;

    // Queues a record-only run into `path` (its folder must exist); true always. A start while
    // one runs does nothing.
    bool startObsRecord(const QString& path);
    // True pauses the file, false resumes it.
    void pauseObsRecord(bool pause);
    void stopObsRecord();

signals:
    void sigstartObsRecord(const ObsStartRequest& request);
    void sigStopObsRecord();
    void sigPauseObsRecord(bool pause = true);
    void sigGetObsStatus();
    void sigObsPushResult(bool started);
    // Faults of the running recording and their recovery (worker's, relayed).
    void sigObsRunNotice(ObsRunNotice notice);
    // A stop is done: the server has closed the file and ended (or nothing ran).
    void sigObsRecordStopped();

private slots:
    void onObsPushStoped();

private:
    CYavObsManager4Mac();
    void shutdown();

    ObsWorkerHost m_host;
    CYavObsThread4Mac* m_pObsPushThread = nullptr;
};
