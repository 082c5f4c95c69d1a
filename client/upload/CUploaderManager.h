#pragma once

#include "CYqNetworkRequest.h"
#include "CYqTime.h"
#include "OssInfo.h"
#include "Request.h"
#include "Response.h"
#include "YqApiRecords.h"

#include <QJsonArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariantList>

class CUploader;
class QDir;
class QThread;
class UploadPopup;

struct _fileStruct
{
    quint32 time = 4294967295u;
    QString path;
    QString videoId;
    bool started = false;
};

struct _uploaderStruct
{
    QString path;
    QThread* thread = nullptr;
    CUploader* job = nullptr;
};

bool compare(const _fileStruct& a, const _fileStruct& b);

/// Process-wide manager of recorded-lesson uploads: finds local recordings, uploads all files
/// of one lesson at a time (one job and thread per file), reports lesson progress with a
/// remaining-time estimate, relays pause / cancel / continue and reports the lesson's result
/// and the after-upload reports. Lives on the GUI thread; job signals arrive queued.
class CUploaderManager : public QObject
{
    Q_OBJECT
public:
    static CUploaderManager* instance();
    /// The manager when it was made, else null (the quit makes none).
    static CUploaderManager* existing();
    ~CUploaderManager() override;

    void searchLocal(const QString& root);
    bool checkLessonIdExist(QString lessonId, QString type);
    void uploadLesson(const QString& lessonId, const QString& type);
    void doCheckAbnormalLesson(const QString& json, const QString& uuid);
    void onUploadBoardCancelUpload();
    void onUploadBoardResumeUpload();
    void onLessonUploadFinishedHandle(QString lesson, QString type, bool isSuccess);
    void markStudyRoomAbnormal();
    int checkDirFileError(QString dir);
    /// Cancels every job (a request in flight stops at once), wakes paused ones and joins their
    /// threads, waiting at most @p waitMs in all (-1: without bound). A thread still running
    /// then is left to end with the process and is counted in runningCount().
    void shutdown(int waitMs = -1);

    QStringList replayLessons() const { return m_replayLessons; }
    QStringList aiLessons() const { return m_aiLessons; }
    QStringList studyRoomLessons() const { return m_studyRoomLessons; }
    int runningCount() const { return static_cast<int>(m_runningCount); }
    int pendingStudyRoomCount() const { return m_pendingStudyRoom.size(); }
    /// Between the pause for a class and the continue after it.
    bool isPaused() const { return m_paused; }
    /// The lesson that the pause keeps from starting, if any.
    QString heldLessonId() const { return m_held ? m_heldLessonId : QString(); }
    UploadPopup* popup() const;
    /// How long the after-upload reports wait for an answer (the backend requests' time-out).
    void setReportTimeoutMs(int ms) { m_reportTimeoutMs = ms; }
    /// The record root; normally YqUploadSeams::localRecordDir() at construction.
    void setRecordDir(const QString& dir) { m_recordDir = dir; }

signals:
    void sigSendFileList(QList<QString> fileIds, QString lesson);
    void sigAskIfAllowed();
    void sigReportAbnormalLesson(QString lesson, QString uuid);
    void sigUploadSuccess();
    void sigShowLessonProgress(float progress, CYqTime time);
    void sigLessonUploadFinished(bool isSuccess, QString errorMess);
    void sigRecordNormalQuitClassroom();
    void sigRecordNormalLesson(QString lessonId, QString type, QString lessonName);
    void sigIfUploadSuccess(QString lesson, QString type, bool isSuccess);
    void sigbreak();
    void sigNoLesson(QString lesson, QString type);
    void sigCancelUpload();
    void sigResumeUpload();
    void sigContinueUpload();
    void sigShowUploadBoard();

public slots:
    void onIsRecordNormalHandle(QString lessonId, bool isNormal);
    void onThisTeacherLessonState(QVariantList list);
    void onShowProgress(QString file, float progress);
    void onFileUploadFinished(QString url, QString filename, QString videoID, bool isOk);
    void onNewOssThread();
    void onUploadBoardContinueUpload();
    void onDovivAvEmptyLessonVedioRightBtClicked();
    void onIfUploadSucess(QString lesson, QString type);
    void onStudyRoomUploadStatus(YqYavCore::Request request, YqYavCore::Response response);
    void studyRoomUploadReport(OSSUploadInfo info);
    void onPostDotInfoTo1V1Finished();

private:
    CUploaderManager();
    void initDirList(QString root, QString kind);
    void searchDir(QDir dir);
    QString getLessonPath(QString lessonId, QString type);
    void startUpload(QString lessonId, QString type);
    void orderFileList(QString lesson);
    bool studyRoomReportDotInfo(const StudyRoomVideoInfo& info);
    void addAiRecordVideo(const QString& url, const QString& filename, const QString& videoId);
    void finishLessonLater(bool ok, const QString& message);
    void probeAndQueueCover(StudyRoomVideoInfo record);

    QStringList m_replayLessons;
    QStringList m_aiLessons;
    QStringList m_studyRoomLessons;
    QList<_fileStruct> m_files;
    QList<_uploaderStruct> m_jobs;
    QList<StudyRoomVideoInfo> m_pendingStudyRoom;
    QJsonArray m_recordVideos;
    quint32 m_runningCount = 0;
    QMap<QString, float> m_progressMap;
    QPointer<UploadPopup> m_popup;
    QString m_recordDir;
    QString m_type;
    QString m_lessonId;
    float m_minProgress = 0;
    qint64 m_startMs = 0;
    bool m_allOk = true;
    int m_reportTimeoutMs = CYqNetworkRequest::kDefaultTimeoutMs;
    // The pause for a class holds the queue too: a lesson the board starts meanwhile waits here
    // until the continue.
    bool m_paused = false;
    bool m_held = false;
    QString m_heldLessonId;
    QString m_heldType;
};
