#pragma once

#include "OssInfo.h"

#include <QList>
#include <QObject>

#include <memory>

namespace YqOss {
class OssClient;
}

/// Worker half of the upload service, on its own thread: the queue and the puts.
class CUploadThread : public QObject
{
    Q_OBJECT
public:
    CUploadThread();
    ~CUploadThread() override;

    void ossUploadFile();
    void setOssInfo(const OssInfo& info);

signals:
    void sigUploadFinished(OSSUploadInfo job);
    void sigUploadFailed();

public slots:
    void onStartUpload();
    void onStopUpload();
    void onManageUpload();
    void onAddUploadFile(OSSUploadInfo job);
    /// Takes the head job off after too many failures; it is reported with an empty url.
    void onGiveUpHeadJob();

private:
    void stop();
    void finishHead(const QString& url);

    bool stopped = false;
    bool ossLogStarted = false;
    bool sdkInitialised = false;
    // After a failure the head job waits for new credentials; a job queued meanwhile does
    // not retry it early.
    bool waitingForCredentials = false;
    OssInfo m_ossInfo;
    std::unique_ptr<YqOss::OssClient> mainClient;
    std::unique_ptr<YqOss::OssClient> accelerateClient;
    QList<OSSUploadInfo> jobs;
};
