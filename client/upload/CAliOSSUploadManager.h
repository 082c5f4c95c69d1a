#pragma once

#include "OssInfo.h"

#include <QObject>

class CAliOSSUploadThread;

/// Shared upload service for small files (screenshots, grabs, cover pictures). Jobs go in with
/// addUpload; every job that leaves the queue comes back once through sigUploadFinished, with
/// `url` set when it was uploaded and empty when its file was missing or it could not be
/// uploaded after the retries. GUI thread.
class CAliOSSUploadManager : public QObject
{
    Q_OBJECT
public:
    static CAliOSSUploadManager* instance();
    ~CAliOSSUploadManager() override;

    void addUpload(const OSSUploadInfo& job);
    void clearThread();
    /// Whether the upload thread runs (until clearThread).
    bool hasUploadThread() const { return m_thread != nullptr; }

    /// Makes this service the shell's upload queue of window grabs; the program calls it at
    /// start-up.
    static void installAsGrabUploadQueue();

    /// Domain of the storage service: endpoints are "https://<region>.<domain>". Default
    /// "aliyuncs.com", or the local settings' `network_url/oss_domain`.
    static QString storageDomain();
    static void setStorageDomain(const QString& domain);

    /// Retry policy (tests shorten it): the n-th consecutive failure of the head job waits
    /// min(first * 2^(n-1), max) before new credentials are asked; after `attempts` failures
    /// the job is reported with an empty url. Credential replies that cannot be used are
    /// asked again after `credentialRetryMs`.
    struct RetryPolicy
    {
        int firstDelayMs = 1000;
        int maxDelayMs = 30000;
        int attempts = 5;
        int credentialRetryMs = 5000;
        // A credential request without an answer by then counts as failed (and is asked again).
        int credentialTimeoutMs = 20000;
    };
    static RetryPolicy retryPolicy();
    static void setRetryPolicy(const RetryPolicy& policy);

signals:
    void sigUploadFinished(OSSUploadInfo job);

private:
    CAliOSSUploadManager();
    CAliOSSUploadThread* m_thread = nullptr;
};
