// After-upload reports of the recorded-lesson upload manager: AI video records, replay file
// ids, study-room dot information, cover picture, duration and upload status.
#include "CUploaderManager.h"

#include "CAliOSSUploadManager.h"
#include "CYqNetworkRequest.h"
#include "CYqYavCore.h"
#include "UrlUtility.h"
#include "YqUploadSeams.h"
#include "YqVideoInfo.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkReply>
#include <QtConcurrent>

#include <algorithm>

// Collects one finished file as an entry of m_recordVideos. The entries gather there until
// onLessonUploadFinishedHandle sends them all in one report for a successful "ai" lesson.
void CUploaderManager::addAiRecordVideo(const QString& url, const QString& filename, const QString& videoId)
{
    // The folder is the text before the last slash: "/rec/5/a.mp4" gives "/rec/5".
    const QString folder = filename.left(filename.lastIndexOf(QLatin1Char('/')));
    QString ini;
    // The loop has no break and runs in name order, so with a.ini and b.ini the later b.ini is
    // used. Without an .ini file the path stays empty.
    for (const QFileInfo& entry : QDir(folder).entryInfoList(QDir::Files, QDir::Name)) {
        if (entry.fileName().endsWith(QLatin1String(".ini"), Qt::CaseInsensitive))
            ini = entry.absoluteFilePath();
    }
    qint64 start = 0;
    qint64 end = 0;
    // Both times begin at 0, so the entry below holds numbers even if this call sets neither.
    YqUploadSeams::aiRecordFileTime(filename, ini, start, end);
    m_recordVideos.append(QJsonObject{{QStringLiteral("videoId"), videoId},
                                      {QStringLiteral("videoUrl"), url},
                                      {QStringLiteral("startTS"), start},
                                      {QStringLiteral("endTS"), end}});
}

// ProgressBoard calls this once a lesson has ended. A failure is relayed at once, and so is a
// "studyRoom" success. For "ai" and "replay" a success here only sends the follow-up data;
// sigIfUploadSuccess with true is emitted by onIfUploadSucess. Another type with success does
// nothing.
void CUploaderManager::onLessonUploadFinishedHandle(QString lesson, QString type, bool isSuccess)
{
    if (!isSuccess) {
        emit sigIfUploadSuccess(lesson, type, false);
        return;
    }
    if (type == QLatin1String("ai")) {
        const QJsonObject body{{QStringLiteral("lessonId"), m_lessonId}, {QStringLiteral("recordVideos"), m_recordVideos}};
        if (CYqNetworkRequest* network = CYqNetworkRequest::instance())
            network->onSendAiLessonInfo(QString::fromUtf8(QJsonDocument(body).toJson(QJsonDocument::Compact)), m_lessonId);
        // Emptied so that the next AI lesson's report does not repeat these entries.
        m_recordVideos = QJsonArray();
    } else if (type == QLatin1String("replay")) {
        qDebug() << "==orderFileList" << lesson;
        orderFileList(lesson);
    } else if (type == QLatin1String("studyRoom")) {
        emit sigIfUploadSuccess(lesson, type, true);
    }
}

void CUploaderManager::onIfUploadSucess(QString lesson, QString type)
{
    emit sigIfUploadSuccess(lesson, type, true);
}

// Sorts a copy, so m_files keeps its own order. The sort is stable: files that compare as equal
// stay in the order in which they were listed.
void CUploaderManager::orderFileList(QString lesson)
{
    QList<_fileStruct> files = m_files;
    std::stable_sort(files.begin(), files.end(), compare);
    QList<QString> ids;
    for (const _fileStruct& file : qAsConst(files))
        ids.append(file.videoId);
    emit sigSendFileList(ids, lesson);
}

bool CUploaderManager::studyRoomReportDotInfo(const StudyRoomVideoInfo& info)
{
    const QString folder = QFileInfo(info.filePath).absolutePath();
    QFile file(folder + QStringLiteral("/dotinfo.json"));
    // This test has to come before open(): opening with ReadWrite would create a missing file, and
    // the case would then look like an empty one.
    if (!file.exists()) {
        qWarning() << "dotinfo.json not exists";
        return false;
    }
    if (!file.open(QIODevice::ReadWrite)) {
        qWarning() << "open dotinfo.json failed(modify)";
        return false;
    }
    const QByteArray content = file.readAll();
    file.close();
    if (content.isEmpty()) {
        qWarning() << "dotinfo.json is empty(modify)";
        return false;
    }
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(content, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        qWarning() << "dotinfo.json analysis failed";
        return false;
    }
    QJsonObject object = document.object();
    // An existing videoPath is replaced by the play URL of the uploaded file. The key is not added
    // where the document lacks it.
    if (object.contains(QStringLiteral("videoPath")))
        object.insert(QStringLiteral("videoPath"), info.playUrl);
    const QByteArray json = UrlUtility::wholeNumberJson(object);
    qDebug().noquote() << "dotinfo.json report: " << QString::fromUtf8(json);
    CYqNetworkRequest* network = CYqNetworkRequest::instance();
    if (!network)
        return false;
    // The file path goes along because the slot looks for the waiting record by comparing filePath
    // with the reply's reportKey.
    network->postDotInfoTo1V1(json, info.filePath, this, SLOT(onPostDotInfoTo1V1Finished()), m_reportTimeoutMs);
    // Keeps a copy of the sent text next to the source file. Failing to write it does not change
    // the result, as the request is already on its way.
    QFile report(folder + QStringLiteral("/dotinfo_report.json"));
    if (report.open(QIODevice::WriteOnly | QIODevice::Truncate))
        report.write(json);
    return true;
}

// Ends a study-room lesson either way through sigLessonUploadFinished. It depends on sender(), so
// it has to be reached through the reply's signal; a direct call finds no reply and takes the
// failure path.
void CUploaderManager::onPostDotInfoTo1V1Finished()
{
    auto* reply = qobject_cast<QNetworkReply*>(sender());
    bool ok = false;
    QString key;
    if (reply) {
        const QByteArray body = reply->readAll();
        key = reply->property("reportKey").toString();
        qDebug().noquote() << "onPostDotInfoTo1V1Finished key:" << key << " data:" << QString::fromUtf8(body);
        if (reply->error() == QNetworkReply::NoError) {
            const QJsonDocument document = QJsonDocument::fromJson(body);
            // Going through QVariant accepts the code as the number 0 or as the text "0". A
            // missing code becomes an empty string and counts as failure.
            ok = document.isObject() && document.object().value(QStringLiteral("code")).toVariant().toString() == QLatin1String("0");
        }
        reply->deleteLater();
    }
    if (!ok) {
        YqUploadSeams::trackEvent(QStringLiteral("lz_upload_dot_failed"));
        emit sigLessonUploadFinished(false, QStringLiteral("上报打点信息失败"));
        // Set back so that a failed file of this lesson does not count against the next one.
        m_allOk = true;
        return;
    }
    YqUploadSeams::trackEvent(QStringLiteral("lz_upload_dot_success"));
    for (int i = 0; i < m_pendingStudyRoom.size(); ++i) {
        if (m_pendingStudyRoom.at(i).filePath != key)
            continue;
        qDebug() << "start report UploadType_StudyRoomFirstFrame";
        // Mark the record as being probed so that a second reply does not probe it again.
        m_pendingStudyRoom[i].filePath = QString();
        // The record is passed by value, so it can be removed right afterwards. The probe's result
        // comes back through the event loop and cannot append to the list during this loop.
        probeAndQueueCover(m_pendingStudyRoom.at(i));
        // The step back keeps the next record from being skipped: after removing index 1, the old
        // index 2 stands at 1, and the loop's increment returns to 1.
        m_pendingStudyRoom.removeAt(i--);
    }
    m_allOk = true;
    // Success is reported while the cover probe may still be running; the cover and the status
    // report do not hold up the lesson queue.
    emit sigLessonUploadFinished(true, QString());
}

// The probe reads the uploaded recording over the network: it runs on a worker thread, and
// its result comes back to the GUI thread, where the record waits under its cover path.
void CUploaderManager::probeAndQueueCover(StudyRoomVideoInfo record)
{
    struct Probe
    {
        int durationSeconds = 0;
        QString coverPath;
    };
    // Only this string goes into the worker, which therefore touches neither the record nor a
    // member of the manager.
    const QString url = record.playUrl;
    auto* watcher = new QFutureWatcher<Probe>(this);
    // Connected before setFuture so that a probe that ends quickly is not missed. The lambda is
    // mutable because it fills in its own copy of the record.
    connect(watcher, &QFutureWatcher<Probe>::finished, this, [this, watcher, record]() mutable {
        const Probe probe = watcher->result();
        watcher->deleteLater();
        record.durationSeconds = probe.durationSeconds;
        if (probe.coverPath.isEmpty()) {
            // No cover could be taken: report the recording without a thumbnail.
            if (CYqNetworkRequest* network = CYqNetworkRequest::instance())
                network->sendStudyRoomUploadStatus(record, this,
                                                   SLOT(onStudyRoomUploadStatus(YqYavCore::Request, YqYavCore::Response)));
            return;
        }
        // From here on the cover path is the record's key, by which studyRoomUploadReport finds
        // it. The record is queued before addUpload so that it is already there when the upload
        // ends.
        record.filePath = probe.coverPath;
        m_pendingStudyRoom.append(record);
        OSSUploadInfo job;
        job.type = UploadType_StudyRoomFirstFrame;
        job.filePath = probe.coverPath;
        CAliOSSUploadManager* service = CAliOSSUploadManager::instance();
        // This runs for every cover, and without UniqueConnection each further one would add a
        // connection and make the slot run several times per finished upload.
        connect(service, SIGNAL(sigUploadFinished(OSSUploadInfo)), this, SLOT(studyRoomUploadReport(OSSUploadInfo)),
                Qt::UniqueConnection);
        service->addUpload(job);
    });
    watcher->setFuture(QtConcurrent::run([url]() {
        Probe probe;
        // Zero-filled, so if no path is written the cover path is empty and the recording is
        // reported without a thumbnail.
        char cover[1024] = {0};
        YqVideoInfo::instance()->ExtractVideoInfo(url.toUtf8().constData(), 165, 93, probe.durationSeconds, cover);
        probe.coverPath = QString::fromUtf8(cover);
        return probe;
    }));
}

// The upload service is shared, so jobs of other types are passed over here. The first record with
// the same cover path gets the uploaded picture's URL, is sent as the final status and leaves the
// list.
void CUploaderManager::studyRoomUploadReport(OSSUploadInfo info)
{
    if (info.type != UploadType_StudyRoomFirstFrame)
        return;
    qDebug() << "UploadReport StudyRoomFirstFrame:" << info.filePath;
    for (int i = 0; i < m_pendingStudyRoom.size(); ++i) {
        if (m_pendingStudyRoom.at(i).filePath != info.filePath)
            continue;
        StudyRoomVideoInfo copy = m_pendingStudyRoom.at(i);
        copy.thumbnailImage = info.url;
        if (CYqNetworkRequest* network = CYqNetworkRequest::instance())
            network->sendStudyRoomUploadStatus(copy, this,
                                               SLOT(onStudyRoomUploadStatus(YqYavCore::Request, YqYavCore::Response)));
        m_pendingStudyRoom.removeAt(i);
        return;
    }
}

// The event is tracked for every response, whatever its code; the code only decides whether the
// log line is written.
void CUploaderManager::onStudyRoomUploadStatus(YqYavCore::Request, YqYavCore::Response response)
{
    YqUploadSeams::trackEvent(QStringLiteral("lz_finished"));
    if (response.code == 0)
        qDebug() << "==studyRoom upload finished";
}

// Sends a record with just the current course's lesson id and the status set, the other fields
// keeping their defaults. It does not touch m_pendingStudyRoom.
void CUploaderManager::markStudyRoomAbnormal()
{
    StudyRoomVideoInfo record;
    record.lessonId = QString::number(CYqYavCore::instance()->courseInfo.lessonId);
    record.uploadStatus = 3;
    if (CYqNetworkRequest* network = CYqNetworkRequest::instance())
        network->sendStudyRoomUploadStatus(record, this,
                                           SLOT(onStudyRoomUploadStatus(YqYavCore::Request, YqYavCore::Response)));
}
