/*
 * Declares the link between the upload manager and the worker: the sigAdd, sigStart, sigStop and
 * sigGiveUp signals go to the worker, and its results return to the slots.
 */
#pragma once

#include "OssInfo.h"

#include <QObject>

class CUploadThread;
class QNetworkAccessManager;
class QThread;

/// GUI-thread half of the upload service: credentials, the worker thread, results.
class CAliOSSUploadThread : public QObject
{
    Q_OBJECT
public:
    explicit CAliOSSUploadThread(QObject* parent);
    ~CAliOSSUploadThread() override;

    void requestAliOSSInfo();
    void start();
    void stopThread();
    void addUploadFile(const OSSUploadInfo& job);

    bool deleteAfterUpload = false;

signals:
    void sigAddUploadFile(OSSUploadInfo job);
    void sigStartUpload();
    void sigStopUpload();
    void sigUploadFinished(OSSUploadInfo job);
    void sigGiveUpHeadJob();

public slots:
    void onRequestAliOSSInfoFinished();
    void onUploadFinished(OSSUploadInfo job);
    void onUploadFailed();

private:
    QThread* m_thread = nullptr;
    // Lives on m_thread and is deleted when that thread finishes, so post to it instead of calling
    // it directly.
    CUploadThread* m_worker = nullptr;
    QNetworkAccessManager* m_network = nullptr;
    int m_failures = 0;   // consecutive failures of the head job
};
