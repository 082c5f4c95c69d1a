/*
 * Takes one recording from a stored video id to a finished storage upload and reports the outcome
 * by signal. upload() looks in the checkpoint folder for an id saved by an earlier run, a relay on
 * the GUI thread asks for credentials, and the reply comes back to the job's thread. There
 * onReceiveOssInfo() checks it and calls straight through to the blocking transfer, which ends in
 * ossSuccess() or fail(). Pause, cancel and continue arrive from another thread as two control
 * values, which ProgressCallback() acts on from inside the transfer. The mutex and the wait
 * condition are shared by all jobs.
 */
#include "CUploader.h"

#include "CYqNetworkRequest.h"
#include "CYqYavCore.h"
#include "YqOssClient.h"
#include "YqUploadSeams.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QJsonObject>
#include <QPointer>
#include <QSettings>
#include <QThread>

// One lock and one condition serve all jobs, so a wake meant for one job reaches the paused
// transfers of the others too. That is why a waiter tests its own job's state again after waking.
QMutex CUploader::g_mutex;
QWaitCondition CUploader::g_uploadCondition;

namespace {

// The core's HTTP client lives on the GUI thread and delivers replies there; this relay asks
// on the job's behalf and hands the reply to the job's thread (one crossing point each way).
class CredentialRelay : public QObject
{
    Q_OBJECT
public:
    explicit CredentialRelay(CUploader* job) : m_job(job) {}

    // A saved video id selects the refresh call, which names that video to the backend; without
    // one, as on a first upload of a file, new credentials are asked for by lesson alone.
    void ask(const QString& lessonId, const QString& videoId)
    {
        CYqNetworkRequest* network = CYqNetworkRequest::instance();
        if (!network) {
            // The locally built reply takes the same route as a real one: code -1 is not 0, so the
            // job ends in fail() with this message, and the relay still deletes itself.
            YqYavCore::Response response;
            response.code = -1;
            response.message = QStringLiteral("no network client");
            onReply(YqYavCore::Request(), response);
            return;
        }
        if (videoId.isEmpty())
            network->getOssInfo(lessonId, this, SLOT(onReply(const Request&, const Response&)));
        else
            network->refreshOssInfo(lessonId, videoId, this, SLOT(onReply(const Request&, const Response&)));
    }

public slots:
    void onReply(const YqYavCore::Request& request, const YqYavCore::Response& response)
    {
        QPointer<CUploader> job = m_job;
        if (job) {
            // With the job as context the lambda runs in the event loop of the job's thread, so
            // the long transfer that follows blocks that thread and not the GUI. The pointer is
            // tested again there because the job may go away while the call is queued.
            QMetaObject::invokeMethod(job, [job, request, response] {
                if (job)
                    job->onReceiveOssInfo(request, response);
            }, Qt::QueuedConnection);
        }
        // A relay serves one question. Deletion is deferred because this slot is still running on
        // the object.
        deleteLater();
    }

private:
    QPointer<CUploader> m_job;
};

QString credentialErrorText(const YqYavCore::Response& response)
{
    return response.message.isEmpty() ? QStringLiteral("credential request failed") : response.message;
}

} // namespace

CUploader::CUploader()
{
    // Qt needs these types registered by name before it can carry them through a queued signal;
    // without that it drops the call with a warning.
    qRegisterMetaType<OssInfo>("OssInfo");
    qRegisterMetaType<uploadScene>("uploadScene");
}

CUploader::~CUploader()
{
    {
        // onCancelUpload() uses m_client from the manager's thread under this same lock, so the
        // pointer must not change outside it.
        QMutexLocker lock(&g_mutex);
        m_client.reset();
    }
    // Still set when the job goes away between InitializeSdk() and its result. ossSuccess() and
    // fail() clear the flag after their own shutdown, so the SDK is not shut down twice for one
    // start.
    if (m_sdkInitialised)
        YqOss::ShutdownSdk();
}

// Runs when the job's thread starts and returns at once. The rest of the work begins with the
// queued reply, so the thread's event loop has to be running.
void CUploader::upload()
{
    QString videoId;
    getSetVideoId(true, videoId);
    m_ossInfo.videoId = videoId;
    // Copied, together with videoId, so that the lambda on the GUI thread reads no member of the
    // job.
    const QString lessonId = m_lessonId;
    // The job may be gone before the reply; the relay holds it by a guarded pointer.
    auto* relay = new CredentialRelay(this);
    // The move must be made here, on the thread that created the relay. From then on it is reached
    // by a queued call, so ask() runs on the GUI thread.
    relay->moveToThread(QCoreApplication::instance()->thread());
    QMetaObject::invokeMethod(relay, [relay, lessonId, videoId] { relay->ask(lessonId, videoId); },
                              Qt::QueuedConnection);
}

// Besides loading or saving the id, this sets m_checkpointDir, which the upload request and the
// clean-up after success rely on; upload() therefore calls it first. Lesson 42 and a recording
// with base name a give <data path>/upload/CheckpointDir/42/a.
void CUploader::getSetVideoId(bool read, QString& videoId)
{
    m_checkpointDir = QStringLiteral("%1/%2/%3")
                          .arg(CYqYavCore::instance()->getDataPath() + QStringLiteral("/upload/CheckpointDir"), m_lessonId,
                               YqUploadSeams::baseNameOf(m_filename));
    QDir dir(m_checkpointDir);
    if (!dir.exists())
        dir.mkpath(m_checkpointDir);
    if (read) {
        const QFileInfoList entries = dir.entryInfoList(QDir::NoDotAndDotDot | QDir::AllEntries, QDir::Name | QDir::IgnoreCase);
        for (const QFileInfo& entry : entries) {
            if (entry.isDir() || !entry.isFile())
                continue;
            if (!entry.fileName().endsWith(QLatin1String(".ini"), Qt::CaseInsensitive))
                continue;
            qDebug() << "break file :" << entry.fileName();
            QSettings settings(entry.absoluteFilePath(), QSettings::IniFormat);
            if (settings.contains(QStringLiteral("videoId")))
                videoId = settings.value(QStringLiteral("videoId")).toString();
            else
                qWarning() << "== breakpoint upload videoId not exist";
            // The search ends at the first .ini in name order, with or without the key. If no id
            // is found, videoId keeps the caller's value, which is empty in upload().
            break;
        }
    } else {
        // Saved before the blocking transfer begins, so a run after a restart finds the id and
        // asks for the same video again.
        QSettings settings(m_checkpointDir + QStringLiteral("/videoId.ini"), QSettings::IniFormat);
        settings.setValue(QStringLiteral("videoId"), videoId);
        settings.sync();
    }
}

// A non-zero code, data that is not an object, or a missing required field ends the job through
// fail() before any storage client exists.
void CUploader::onReceiveOssInfo(const YqYavCore::Request& request, const YqYavCore::Response& response)
{
    if (response.code != 0) {
        qWarning().noquote() << "onReceiveOssInfo" << CYqNetworkRequest::replyFailureText(QString(), request, response);
        fail(QStringLiteral("credential"), credentialErrorText(response), QString());
        return;
    }
    if (!response.data.isObject()) {
        fail(QStringLiteral("credential"), QStringLiteral("credential reply without data"), QString());
        return;
    }
    const QJsonObject data = response.data.toObject();
    // Going through QVariant accepts numbers as well as strings: a videoId of 123 becomes "123",
    // where QJsonValue::toString() would give an empty string. A missing key also ends up empty.
    auto text = [&](const char* key) { return data.value(QLatin1String(key)).toVariant().toString(); };
    m_ossInfo.accessKeyId = text("accessKeyId");
    m_ossInfo.accessKeySecret = text("accessKeySecret");
    m_ossInfo.bucket = text("bucket");
    m_ossInfo.securityToken = text("securityToken");
    m_ossInfo.videoId = text("videoId");
    m_ossInfo.endpoint = text("endpoint");
    m_ossInfo.fileName = text("fileName");
    if (m_ossInfo.accessKeyId.isEmpty() || m_ossInfo.bucket.isEmpty() || m_ossInfo.endpoint.isEmpty()
        || m_ossInfo.fileName.isEmpty()) {
        fail(QStringLiteral("credential"), QStringLiteral("credential reply incomplete"), QString());
        return;
    }
    QString videoId = m_ossInfo.videoId;
    getSetVideoId(false, videoId);
    // A direct call: this slot does not return until the transfer has succeeded or failed.
    onBreakpointUploadObject();
}

void CUploader::onBreakpointUploadObject()
{
    if (!m_sdkInitialised) {
        YqOss::InitializeSdk();
        m_sdkInitialised = true;
    }
    auto client = std::make_unique<YqOss::OssClient>(m_ossInfo.endpoint.toStdString(), m_ossInfo.accessKeyId.toStdString(),
                                                     m_ossInfo.accessKeySecret.toStdString(),
                                                     m_ossInfo.securityToken.toStdString(),
                                                     YqUploadSeams::storageConfiguration());
    {
        // onCancelUpload() takes the same lock, so a cancel either finds the client and disables
        // it, or came earlier and shows in the control values tested below. An early pause has
        // pause mode resume, so it is not treated as a cancel here; ProgressCallback() picks it
        // up.
        QMutexLocker lock(&g_mutex);
        m_client = std::move(client);
        // Cancelled before the client was there: the upload stops at its first request.
        if (m_requestState == disable && m_pauseMode == pauseNormal)
            m_client->DisableRequest();
    }
    m_uploadRequest = std::make_unique<YqOss::UploadObjectRequest>(
        m_ossInfo.bucket.toStdString(), m_ossInfo.fileName.toStdString(), m_filename.toStdString(),
        m_checkpointDir.toStdString());
    // The limit is 200 MiB and the test is strict, so a file of exactly that size keeps the
    // default settings. A 300 MiB file is cut into 150 parts of 2 MiB.
    const qint64 size = QFileInfo(m_filename).size();
    if (size > kLargeFileBytes) {
        qDebug() << "file size is :" << size / (1024 * 1024) << "MB";
        m_uploadRequest->setPartSize(2097152);
        m_uploadRequest->setThreadNum(5);
    }
    // The callback is static and gets the job back through this pointer. The job must outlive the
    // transfer, which it does because onStartUpload() blocks the job's own thread.
    m_uploadRequest->setTransferProgress({&CUploader::ProgressCallback, this});
    YqUploadSeams::trackEvent(
        QStringLiteral("startAiVideoUpload"),
        QVariantMap{{QStringLiteral("file_upload_started"),
                     QStringLiteral("Endpoint:%1,BucketName:%2,ObjectName:%3")
                         .arg(m_ossInfo.endpoint, m_ossInfo.bucket, m_ossInfo.fileName)},
                    {QStringLiteral("filename"), m_filename}});
    onStartUpload();
}

void CUploader::onStartUpload()
{
    YqOss::Outcome outcome = m_client->ResumableUploadObject(*m_uploadRequest);
    if (outcome.isSuccess()) {
        ossSuccess();
        return;
    }
    qWarning().noquote() << "== oss fail:" << ",code:" << QString::fromStdString(outcome.error.code) << ",message:"
                         << QString::fromStdString(outcome.error.message) << ",requestId:"
                         << QString::fromStdString(outcome.error.requestId);
    // The storage log is opened after the first failure, so that the second attempt is recorded.
    // The same request is used again, with its checkpoint folder.
    initOssLog();
    outcome = m_client->ResumableUploadObject(*m_uploadRequest);
    if (outcome.isSuccess()) {
        ossSuccess();
        return;
    }
    fail(QString::fromStdString(outcome.error.code), QString::fromStdString(outcome.error.message),
         QString::fromStdString(outcome.error.requestId));
}

// Leaves the checkpoint folder in place, unlike ossSuccess(), so a later upload of the same file
// can pick up its id and checkpoint. The SDK flag is tested because credential failures get here
// before the SDK was started.
void CUploader::fail(const QString& code, const QString& message, const QString& requestId)
{
    if (m_sdkInitialised) {
        YqOss::ShutdownSdk();
        m_sdkInitialised = false;
    }
    emit sigUploadFinished(QString(), m_filename, m_ossInfo.videoId, false);
    YqUploadSeams::trackEvent(QStringLiteral("aiUploadError"),
                              QVariantMap{{QStringLiteral("file_upload_failed"),
                                           QStringLiteral("code:%1,message:%2,requestId:%3").arg(code, message, requestId)},
                                          {QStringLiteral("filename"), m_filename}});
}

void CUploader::ossSuccess()
{
    if (m_sdkInitialised) {
        YqOss::ShutdownSdk();
        m_sdkInitialised = false;
    }
    const QString url = YqUploadSeams::publicUrl(m_ossInfo.bucket, m_ossInfo.endpoint, m_ossInfo.fileName);
    qDebug().noquote() << "== oss addr :" << url;
    emit sigUploadFinished(url, m_filename, m_ossInfo.videoId, true);
    // Comes after the signal, yet the manager sees it done: it joins this thread before it looks
    // at the lesson's checkpoint folder.
    QDir(m_checkpointDir).removeRecursively();
    YqUploadSeams::trackEvent(QStringLiteral("finishAiVideoUpload"),
                              QVariantMap{{QStringLiteral("file_upload_success"), QStringLiteral("success = yes")},
                                          {QStringLiteral("filename"), m_filename},
                                          {QStringLiteral("url"), url}});
}

// A plain single put with its own client, apart from the resumable path and its checkpoint.
// Requests naming another local file are ignored, and a url is announced just for the image scene.
void CUploader::onUploadObject(OssInfo info)
{
    if (info.localFile != m_filename)
        return;
    YqOss::InitializeSdk();
    YqOss::OssClient client(info.endpoint.toStdString(), info.accessKeyId.toStdString(),
                            info.accessKeySecret.toStdString(), info.securityToken.toStdString(),
                            YqUploadSeams::storageConfiguration());
    const YqOss::Outcome outcome =
        client.PutObject(info.bucket.toStdString(), info.fileName.toStdString(), m_filename.toStdString());
    YqOss::ShutdownSdk();
    if (outcome.isSuccess() && m_scene == uploadScene_Image)
        emit sigUploadImageFinished(YqUploadSeams::publicUrl(info.bucket, info.endpoint, info.fileName));
}

void CUploader::initOssLog()
{
    YqUploadSeams::openStorageLog(QStringLiteral("oss_video_"));
}

void CUploader::ProgressCallback(size_t, int64_t transferred, int64_t total, void* userData)
{
    auto* job = static_cast<CUploader*>(userData);
    // A total of zero counts as complete, which avoids a division by zero. The next step cuts the
    // value to two decimals by way of text: 1 of 3 bytes gives 33.33.
    const double percent = total > 0 ? double(transferred) / double(total) * 100.0 : 100.0;
    job->m_progress = QString::number(percent, 'f', 2).toFloat();
    // Reports are at least 1 MiB apart, and the control checks below share that step, so a pause
    // takes effect at the next report. The absolute difference also lets through a count that has
    // dropped, as a second attempt may bring.
    if (qAbs(transferred - job->m_lastReportedBytes) < 1048576)
        return;
    job->m_lastReportedBytes = transferred;
    emit job->sigProgress(job->m_filename, job->m_progress);

    if (job->m_requestState == disable) {
        job->m_client->DisableRequest();
        qDebug() << "==in DisableRequest";
        if (job->m_pauseMode == resume) {
            // The setters change the state under this lock, so a continue cannot slip in between
            // the test and the wait. While waiting the lock is free, and the transfer thread stays
            // inside the callback.
            QMutexLocker lock(&g_mutex);
            // A cancel clears the pause mode and wakes us; a continue sets the state.
            while (job->m_requestState == disable && job->m_pauseMode == resume)
                g_uploadCondition.wait(&g_mutex);
        }
    }
    // Also reached straight after a pause ends. A continue leaves state enable with mode resume;
    // both go back to normal here, so the next report passes untouched. After a cancel the state
    // is still disable and the client stays disabled.
    if (job->m_requestState == enable) {
        qDebug() << "==in EnableRequest";
        job->m_client->EnableRequest();
        job->m_requestState = normal;
        job->m_pauseMode = pauseNormal;
    }
}

// Pauses the transfer, despite the name. No wake is needed, since nothing waits for a pause to
// begin.
void CUploader::onResumeUpload()
{
    QMutexLocker lock(&g_mutex);
    m_requestState = disable;
    m_pauseMode = resume;
}

void CUploader::onCancelUpload()
{
    QMutexLocker lock(&g_mutex);
    m_requestState = disable;
    m_pauseMode = pauseNormal;
    // A request in flight stops now, not at its next progress report: a stalled part reports
    // none until the stall time-out.
    if (m_client)
        m_client->DisableRequest();
    g_uploadCondition.wakeAll();
}

// Sets the request only. The transfer thread re-enables the client and resets both controls in
// ProgressCallback().
void CUploader::onContinueUpload()
{
    QMutexLocker lock(&g_mutex);
    m_requestState = enable;
    g_uploadCondition.wakeAll();
}

// Changes no control, so a job whose pause still stands goes back to waiting.
void CUploader::wakePausedUploads()
{
    QMutexLocker lock(&g_mutex);
    g_uploadCondition.wakeAll();
}

#include "CUploader.moc"
