#pragma once
// The client side of the lesson's live push and local recording through the push and record
// server (the worker CObsPushThread on a thread of its own), the push-address choice, and the
// AI-lesson recording with its record.ini. GUI thread only, but for getUrlHost and
// getAiRecordFileTime.
#include "CObsServerWorker.h"
#include "ObsWorkerHost.h"
#include "PingResultData.h"

#include <QObject>
#include <QString>

class CObsPushThread;
class QTimer;

class CObsPushControl : public QObject
{
    Q_OBJECT
public:
    static CObsPushControl* instance();
    ~CObsPushControl() override;

    // Queues a push of the classroom window to the lesson's address and its recording; true
    // always. A start while one runs does nothing; a failed push emits sigObsPushResult(false).
    bool startObsPush();
    // Queues the stop; harmless when nothing runs.
    void stopObsPush();
    // The in-process recorder reports that it started.
    void obsStartSuccess();
    // The text between the first "://" and the next "/"; empty when either is missing.
    static QString getUrlHost(const QString& url);
    // Writes the core's best push address: the push address sent straight to the ping result's
    // host, in the form the live supplier expects. Unchanged unless the result answered (status 2)
    // with a non-negative delay and a host.
    void parseBestLivePushUrl(const PingResultData& best);
    // The address a start pushes to: the best one while the push address is the one it was made
    // from, else the push address, else the setting app_config/test_push_url (empty by default).
    QString pushAddress() const;
    void checkAiStartTime(qint64 serverMs);
    void checkAiStopTime(qint64 serverMs);
    // The recording's start and end on the server's clock; false (outputs unchanged) when the
    // file does not exist. Any thread.
    static bool getAiRecordFileTime(const QString& file, const QString& iniFile, qint64& start, qint64& end);
    void startAiLessonRecord();
    void stopAiLessonRecord();

signals:
    void sigStartObsPush(const ObsStartRequest& request);
    void sigStopObsPush();
    void sigGetObsStatus();
    void sigObsPushResult(bool started);
    // Faults of a running push and its recording, and their recovery (worker's, relayed).
    void sigObsRunNotice(ObsRunNotice notice);
    void sigObsStartSuccess(const ObsStartRequest& request);

private slots:
    void onObsPushStoped();

private:
    CObsPushControl();
    void writeAiOffset(const char* key, qint64 serverMs);
    ObsStartRequest startRequest() const;
    void shutdown();

    ObsWorkerHost m_host;
    CObsPushThread* m_pObsPushThread = nullptr;
    QTimer* m_pStatusTimer = nullptr; // lives on the worker thread
    // The push address the best push address was made from.
    QString m_bestFrom;
    // The current AI-lesson recording; empty until a start sets them.
    QString m_strAiRecordDir;
    QString m_strAiRecordFileName;
    QString m_strAiRecordFilePath;
};
