#pragma once

#include "OssInfo.h"
#include "Request.h"
#include "Response.h"

#include <QMutex>
#include <QObject>
#include <QWaitCondition>

#include <atomic>
#include <cstdint>
#include <memory>

namespace YqOss {
class OssClient;
class UploadObjectRequest;
}

/// Carries one local recording of a lesson to object storage: credentials from the backend,
/// a resumable multipart upload with a checkpoint folder that survives restarts, throttled
/// progress, pause / cancel / continue, one retry, one result.
///
/// Threads: lives on its own thread (upload, credential reply, blocking upload, result).
/// m_progress and m_lastReportedBytes are touched only inside ProgressCallback, which the
/// storage client serialises. m_requestState and m_pauseMode are written by the manager's
/// thread and read by the transfer threads (atomics); a pause waits on the process-wide
/// g_uploadCondition under g_mutex. m_client is set and released under g_mutex, where a cancel
/// on the manager's thread disables its requests.
class CUploader : public QObject
{
    Q_OBJECT
public:
    enum RequestState { normal = 0, disable = 1, enable = 2 };
    enum PauseMode { pauseNormal = 0, resume = 1 };

    CUploader();
    ~CUploader() override;

    void upload();
    void setFilename(const QString& filename) { m_filename = filename; }
    void setLessonId(const QString& lessonId) { m_lessonId = lessonId; }
    void setScene(uploadScene scene) { m_scene = scene; }
    QString filename() const { return m_filename; }
    void getSetVideoId(bool read, QString& videoId);
    QString checkpointDir() const { return m_checkpointDir; }

    /// Transfer controls (manager's thread). A cancel stops a request in flight at once.
    void onResumeUpload();
    void onCancelUpload();
    void onContinueUpload();
    /// Wakes every paused transfer of every job so it re-reads its controls.
    static void wakePausedUploads();

    static void initOssLog();
    static void ProgressCallback(size_t increment, int64_t transferred, int64_t total, void* userData);

    /// Files above this size use 2 MiB parts on 5 threads.
    static constexpr qint64 kLargeFileBytes = 209715200;

signals:
    void sigRequestOss(QString filename, uploadScene scene);
    void sigProgress(QString file, float progress);
    void sigUploadFinished(QString url, QString filename, QString videoId, bool isOk);
    void sigUploadImageFinished(QString urlStr);

public slots:
    void onUploadObject(OssInfo info);
    void onBreakpointUploadObject();
    void onStartUpload();
    void onReceiveOssInfo(const YqYavCore::Request& request, const YqYavCore::Response& response);

private:
    void ossSuccess();
    void fail(const QString& code, const QString& message, const QString& requestId);

    OssInfo m_ossInfo;
    std::unique_ptr<YqOss::OssClient> m_client;
    std::unique_ptr<YqOss::UploadObjectRequest> m_uploadRequest;
    QString m_checkpointDir;
    QString m_filename;
    QString m_lessonId;
    float m_progress = 0;
    qint64 m_lastReportedBytes = 0;
    uploadScene m_scene = uploadScene_Video;
    std::atomic<int> m_requestState{normal};
    std::atomic<int> m_pauseMode{pauseNormal};
    bool m_sdkInitialised = false;

    static QMutex g_mutex;
    static QWaitCondition g_uploadCondition;
};
