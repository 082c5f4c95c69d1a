/*
 * Uploads queued files one at a time on the worker thread, blocking it during each transfer. A job
 * stays at the head of the queue until it is uploaded, its file is found missing or it is given
 * up; finishHead then reports it and queues the next round. After a failed upload
 * waitingForCredentials holds the queue until onStartUpload brings new credentials or
 * onGiveUpHeadJob drops the head.
 */
#include "CUploadThread.h"

#include "CYqYavCore.h"
#include "YqOssClient.h"
#include "YqUploadSeams.h"

#include <QDebug>
#include <QFile>
#include <QUuid>

CUploadThread::CUploadThread() = default;

CUploadThread::~CUploadThread()
{
    stop();
}

void CUploadThread::setOssInfo(const OssInfo& info)
{
    // Only stores the values: existing clients keep the old credentials until onStartUpload
    // rebuilds them.
    m_ossInfo = info;
}

void CUploadThread::onStartUpload()
{
    qDebug() << "==CUploadThread::onStartUpload";
    stopped = false;
    waitingForCredentials = false;
    mainClient.reset();
    accelerateClient.reset();
    if (!sdkInitialised) {
        YqOss::InitializeSdk();
        sdkInitialised = true;
    }
    // Created after InitializeSdk. The accelerate client is left null and built only when an
    // upload first needs it.
    mainClient = std::make_unique<YqOss::OssClient>(
        m_ossInfo.endpoint.toStdString(), m_ossInfo.accessKeyId.toStdString(), m_ossInfo.accessKeySecret.toStdString(),
        m_ossInfo.securityToken.toStdString(), YqUploadSeams::storageConfiguration());
    onManageUpload();
}

void CUploadThread::onStopUpload()
{
    stop();
}

void CUploadThread::stop()
{
    stopped = true;
    // The clients go before the SDK is shut down. The flags make a second call harmless, as when
    // the destructor follows onStopUpload. Queued jobs are kept.
    mainClient.reset();
    accelerateClient.reset();
    if (sdkInitialised) {
        YqOss::ShutdownSdk();
        sdkInitialised = false;
    }
    if (ossLogStarted) {
        YqUploadSeams::closeStorageLog();
        ossLogStarted = false;
    }
}

void CUploadThread::onManageUpload()
{
    // Jobs added before the first credentials arrive, or while new ones are awaited, simply stay
    // queued.
    if (!stopped && !waitingForCredentials && !jobs.isEmpty() && mainClient)
        ossUploadFile();
}

void CUploadThread::onAddUploadFile(OSSUploadInfo job)
{
    jobs.append(job);
    onManageUpload();
}

void CUploadThread::finishHead(const QString& url)
{
    OSSUploadInfo job = jobs.takeFirst();
    // A null url leaves job.url as the caller set it; any other value, even an empty one, replaces
    // it.
    if (!url.isNull())
        job.url = url;
    emit sigUploadFinished(job);
    // Queued instead of called directly, so that a stop or a new job gets its turn between uploads
    // and a long queue does not nest calls.
    QMetaObject::invokeMethod(this, &CUploadThread::onManageUpload, Qt::QueuedConnection);
}

void CUploadThread::onGiveUpHeadJob()
{
    waitingForCredentials = false;
    if (jobs.isEmpty())
        return;
    finishHead(QStringLiteral(""));
}

void CUploadThread::ossUploadFile()
{
    qDebug() << "==enter CUploadThread::ossUploadFile";
    if (!mainClient || jobs.isEmpty())
        return;
    // Refers into the queue, so it must not be used after finishHead has taken the job out.
    const OSSUploadInfo& head = jobs.first();
    if (!QFile::exists(head.filePath)) {
        qDebug() << "==CUploadThread::ossUploadFile file do not exist";
        finishHead(QString());
        return;
    }
    // Each attempt gets a new name, shared by the main and the accelerate try: lesson 42 gives
    // "42/<uuid>.png".
    const QString key = QStringLiteral("%1/%2.png")
                            .arg(CYqYavCore::instance()->courseInfo.lessonId)
                            .arg(QUuid::createUuid().toString(QUuid::WithoutBraces));
    const std::string bucket = m_ossInfo.bucket.toStdString();
    const std::string file = head.filePath.toStdString();
    YqOss::Outcome outcome = mainClient->PutObject(bucket, key.toStdString(), file);
    if (outcome.isSuccess()) {
        qDebug() << "==UploadThread PutObject success";
        finishHead(QStringLiteral("https://%1.%2/%3").arg(m_ossInfo.bucket, QString::fromStdString(mainClient->endpointHost()), key));
        return;
    }
    qWarning().noquote() << "UploadThread PutObject fail" << ",code:" << QString::fromStdString(outcome.error.code)
                         << ",message:" << QString::fromStdString(outcome.error.message) << ",requestId:"
                         << QString::fromStdString(outcome.error.requestId);
    // The accelerate client would use the same rejected key, so the second try is skipped and new
    // credentials are requested.
    if (outcome.error.code == "InvalidAccessKeyId") {
        waitingForCredentials = true;
        emit sigUploadFailed();
        return;
    }
    // The storage log is opened at the first such failure and stays open until stop().
    if (!ossLogStarted) {
        YqUploadSeams::openStorageLog(QStringLiteral("oss_"));
        ossLogStarted = true;
    }
    if (!accelerateClient) {
        accelerateClient = std::make_unique<YqOss::OssClient>(
            m_ossInfo.accelerateEndpoint.toStdString(), m_ossInfo.accessKeyId.toStdString(),
            m_ossInfo.accessKeySecret.toStdString(), m_ossInfo.securityToken.toStdString(),
            YqUploadSeams::storageConfiguration());
    }
    outcome = accelerateClient->PutObject(bucket, key.toStdString(), file);
    if (outcome.isSuccess()) {
        qDebug() << "==UploadThread PutObject success(accelerate)";
        finishHead(QStringLiteral("https://%1.%2/%3")
                       .arg(m_ossInfo.bucket, QString::fromStdString(accelerateClient->endpointHost()), key));
        return;
    }
    qWarning().noquote() << "UploadThread PutObject fail(accelerate)" << ",code:" << QString::fromStdString(outcome.error.code)
                         << ",message:" << QString::fromStdString(outcome.error.message) << ",requestId:"
                         << QString::fromStdString(outcome.error.requestId);
    // The job stays at the head, and the flag keeps onAddUploadFile from retrying it before the
    // delay is over.
    waitingForCredentials = true;
    emit sigUploadFailed();
}
