/*
 * Finds recorded lessons on disk, uploads the files of a lesson in parallel and reports one result
 * for the lesson. uploadLesson() checks the scanned lists, startUpload() resets the per-lesson
 * state and collects the files, and onNewOssThread() gives each file its own thread and CUploader.
 * Progress and results come back to the manager's thread, where the slowest file sets the lesson's
 * progress and the last result closes the lesson. Pause, cancel and continue are passed to the
 * jobs by direct calls, and a lesson requested during a pause is held until the uploads continue.
 * The manager also answers which lessons have local recordings, from lists that searchLocal()
 * rebuilds.
 */
#include "CUploaderManager.h"

#include "CUploader.h"
#include "CYqNetworkRequest.h"
#include "CYqYavCore.h"
#include "UploadPopup.h"
#include "YqUploadSeams.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QDebug>
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QVariant>

#include <algorithm>
#include <atomic>
#include <cmath>

extern "C" {
#include <libavformat/avformat.h>
}

namespace {

// Reads "The video file does not exist and may have been deleted". Used both in the popup and as
// the message of the failed result.
const QString kNoFilesText = QStringLiteral("视频文件不存在，可能已被删除");

// Maps the type names used by callers to the folder names on disk, which must match those
// searchLocal() scans. An unknown type gives an empty string, which getLessonPath() takes as
// nothing to find.
QString kindFolder(const QString& type)
{
    if (type == QLatin1String("replay"))
        return QStringLiteral("window_record");
    if (type == QLatin1String("ai"))
        return QStringLiteral("ai_record");
    if (type == QLatin1String("studyRoom"))
        return QStringLiteral("studyroom_record");
    return QString();
}

// onFileUploadFinished() works out the same codes for the closing event, so the two must be
// changed together. Replay and unknown types share 0.
int contentTypeCode(const QString& type)
{
    if (type == QLatin1String("ai"))
        return 1;
    if (type == QLatin1String("studyRoom"))
        return 2;
    return 0;
}

// Milliseconds in steps of 1000, so times measured with it are whole seconds: a report within the
// starting second sees an elapsed time of 0.
qint64 nowWholeSecondsMs()
{
    return QDateTime::currentSecsSinceEpoch() * 1000;
}

} // namespace

// Earlier recordings come first. The comparison is strict, as std::sort requires, so equal times
// are false both ways round.
bool compare(const _fileStruct& a, const _fileStruct& b)
{
    return a.time < b.time;
}

namespace {
// Lets existing() answer without creating the manager, which a call to instance() would do.
std::atomic<CUploaderManager*> madeManager{nullptr};
// What the destructor at exit still waits for, when the quit sequence could not join a job.
constexpr int kExitWaitMs = 2000;
} // namespace

CUploaderManager* CUploaderManager::instance()
{
    static CUploaderManager manager;
    return &manager;
}

CUploaderManager* CUploaderManager::existing()
{
    return madeManager.load();
}

CUploaderManager::CUploaderManager()
{
    // Without a network client the manager still scans the disk; it just gets no backend signals
    // and sends no file lists.
    if (CYqNetworkRequest* network = CYqNetworkRequest::instance()) {
        connect(network, SIGNAL(sigIsRemoteRecordNormal(QString,bool)), this, SLOT(onIsRecordNormalHandle(QString,bool)));
        connect(network, SIGNAL(sigThisTeacherLessonState(QVariantList)), this, SLOT(onThisTeacherLessonState(QVariantList)));
        connect(network, SIGNAL(sigSendFinished(QString, QString)), this, SLOT(onIfUploadSucess(QString, QString)));
        connect(this, SIGNAL(sigSendFileList(QList<QString>,QString)), network, SLOT(onSendFileList(QList<QString>,QString)));
    } else {
        qWarning() << "CUploaderManager: no network client, backend reports are not connected";
    }
    m_recordDir = YqUploadSeams::localRecordDir();
    // Fills the lesson lists at once, since checkLessonIdExist() reads them and not the disk.
    searchLocal(m_recordDir);
    // Set last, so existing() does not hand out a manager whose constructor is still running.
    madeManager = this;
}

CUploaderManager::~CUploaderManager()
{
    // Cleared before the wait below, so that existing() already gives null while the manager is
    // shutting down.
    madeManager = nullptr;
    // After main: the quit sequence joined the jobs already, or gave up on them.
    shutdown(kExitWaitMs);
}

// Cancels the jobs, then joins their threads. Jobs that do not stop in time stay in m_jobs, so a
// second call, such as the one from the destructor, waits for them again.
void CUploaderManager::shutdown(int waitMs)
{
    // The job connections are direct, so the cancel is set in the jobs when emit returns. It has
    // to precede the joins: a thread inside a transfer cannot act on quit() until the transfer
    // returns.
    emit sigCancelUpload();
    CUploader::wakePausedUploads();
    // One deadline covers all threads together: with 2000 ms and three jobs the total wait is
    // about 2 seconds, not 6. A negative value waits without limit.
    const QDeadlineTimer deadline = waitMs < 0 ? QDeadlineTimer(QDeadlineTimer::Forever) : QDeadlineTimer(waitMs);
    QList<_uploaderStruct> running;
    for (_uploaderStruct& job : m_jobs) {
        // Null once onFileUploadFinished() has joined the thread; such entries are dropped from
        // the list.
        if (!job.thread)
            continue;
        // A job still running is alive until its thread ends; its late result is not wanted.
        disconnect(job.job, nullptr, this, nullptr);
        job.thread->quit();
        if (!job.thread->wait(deadline)) {
            // Deleting a running thread would end the process; it ends with the process instead.
            qWarning() << "CUploaderManager: the upload of" << job.path << "did not stop in time";
            running.append(job);
            continue;
        }
        // Only the thread is deleted here; the job is deleted through the deleteLater tied to the
        // thread's finished signal.
        delete job.thread;
        job.thread = nullptr;
    }
    m_jobs = running;
    m_runningCount = quint32(running.size());
}

void CUploaderManager::searchLocal(const QString& root)
{
    // The lists are emptied first because initDirList() appends to them; without this a rescan
    // would keep lessons that are gone from the disk.
    m_replayLessons.clear();
    m_aiLessons.clear();
    m_studyRoomLessons.clear();
    initDirList(root, QStringLiteral("window_record"));
    initDirList(root, QStringLiteral("ai_record"));
    initDirList(root, QStringLiteral("studyroom_record"));
}

// Expects the layout root/day/kind/lesson. A lesson counts when its folder directly holds at least
// one file. One recorded on two days is listed twice, which does not matter to contains().
void CUploaderManager::initDirList(QString root, QString kind)
{
    if (root.isEmpty() || kind.isEmpty())
        return;
    QStringList* list = kind == QLatin1String("window_record") ? &m_replayLessons
                      : kind == QLatin1String("ai_record")     ? &m_aiLessons
                                                               : &m_studyRoomLessons;
    const QDir rootDir(root);
    for (const QString& day : rootDir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        const QDir kindDir(rootDir.filePath(day + QLatin1Char('/') + kind));
        for (const QString& lesson : kindDir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
            if (!QDir(kindDir.filePath(lesson)).entryList(QDir::Files).isEmpty())
                list->append(lesson);
        }
    }
}

// Answers from the last scan. A folder removed since then still counts as present, and
// startUpload() handles that case when it finds no files.
bool CUploaderManager::checkLessonIdExist(QString lessonId, QString type)
{
    if (type == QLatin1String("replay"))
        return m_replayLessons.contains(lessonId);
    if (type == QLatin1String("ai"))
        return m_aiLessons.contains(lessonId);
    if (type == QLatin1String("studyRoom"))
        return m_studyRoomLessons.contains(lessonId);
    return false;
}

// Reads the disk afresh. The loop does not stop at a match, so the last day in name order wins:
// with the lesson under both 0501 and 0502, the folder under 0502 is returned.
QString CUploaderManager::getLessonPath(QString lessonId, QString type)
{
    const QString kind = kindFolder(type);
    QString result;
    if (kind.isEmpty())
        return result;
    const QDir rootDir(m_recordDir);
    for (const QString& day : rootDir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        const QDir kindDir(rootDir.filePath(day + QLatin1Char('/') + kind));
        for (const QString& lesson : kindDir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
            if (lesson == lessonId)
                result = kindDir.filePath(lesson);
        }
    }
    return result;
}

// Replaces m_files with the recordings in the folder, leaving out .ini files. A file whose name
// holds no valid time is still kept, with its time left at the default.
void CUploaderManager::searchDir(QDir dir)
{
    m_files.clear();
    for (const QFileInfo& entry : dir.entryInfoList(QDir::Files | QDir::NoDotAndDotDot)) {
        if (!entry.isFile() || entry.fileName().endsWith(QLatin1String(".ini"), Qt::CaseInsensitive))
            continue;
        _fileStruct file;
        file.path = entry.absoluteFilePath();
        QDateTime time = QDateTime::fromString(YqUploadSeams::baseNameOf(file.path), QStringLiteral("yyyy-MM-dd_hh-mm-ss"));
        if (time.isValid()) {
            // Relabels the parsed digits as UTC without converting them, so a name gives the same
            // number in any time zone: 1970-01-01_00-01-40 gives 100.
            time.setTimeSpec(Qt::UTC);
            file.time = static_cast<quint32>(time.toSecsSinceEpoch());
        }
        m_files.append(file);
    }
}

void CUploaderManager::uploadLesson(const QString& lessonId, const QString& type)
{
    qDebug() << "== uploadLesson" << lessonId << type;
    // A job created now would start with its controls at normal and ignore the pause, so the
    // lesson is stored and started by onUploadBoardContinueUpload().
    if (m_paused) {
        qDebug() << "== uploadLesson held until the uploads continue";
        m_held = true;
        m_heldLessonId = lessonId;
        m_heldType = type;
        return;
    }
    if ((type == QLatin1String("ai") || type == QLatin1String("replay") || type == QLatin1String("studyRoom"))
        && checkLessonIdExist(lessonId, type)) {
        startUpload(lessonId, type);
        return;
    }
    // The board waits for a result of every lesson it starts.
    finishLessonLater(false, kNoFilesText);
}

// The result goes out from the event loop, after the caller has returned, so a receiver does not
// get it in the middle of its own request. m_allOk is reset for the next lesson once the signal
// has been delivered.
void CUploaderManager::finishLessonLater(bool ok, const QString& message)
{
    QTimer::singleShot(0, this, [this, ok, message] {
        emit sigLessonUploadFinished(ok, message);
        m_allOk = true;
    });
}

void CUploaderManager::startUpload(QString lessonId, QString type)
{
    qDebug() << "== startUpload";
    m_type = type;
    m_lessonId = lessonId;
    // The job list, progress map and video records describe a single lesson and start empty for
    // each one.
    m_jobs.clear();
    m_progressMap.clear();
    m_recordVideos = QJsonArray();
    const QString path = getLessonPath(lessonId, type);
    if (path.isEmpty())
        m_files.clear();
    else
        searchDir(QDir(path));
    if (m_files.isEmpty()) {
        // A popup that is still open is kept, so repeated attempts do not stack windows. The
        // failed result is sent in either case.
        if (!m_popup) {
            m_popup = new UploadPopup(380, 150, nullptr);
            m_popup->setLabel();
            m_popup->getLabel()->setText(kNoFilesText);
            m_popup->getLeftBt()->hide();
            m_popup->getRightBt()->setGeometry(130, 80, 120, 40);
            m_popup->getRightBt()->setText(QStringLiteral("知道了"));
            m_popup->centreOn(nullptr);
            connect(m_popup, &UploadPopup::sigRightBtClicked, this,
                    &CUploaderManager::onDovivAvEmptyLessonVedioRightBtClicked);
            m_popup->show();
        }
        finishLessonLater(false, kNoFilesText);
        return;
    }
    // Taken before the threads start, as the zero point for the remaining time in
    // onShowProgress().
    m_startMs = nowWholeSecondsMs();
    onNewOssThread();
    const int code = contentTypeCode(type);
    qDebug() << "== tracker upload start" << code;
    YqUploadSeams::trackEvent(QStringLiteral("videoLocalUploadStart"),
                              QVariantMap{{QStringLiteral("lessonId"), m_lessonId},
                                          {QStringLiteral("videoContentType"), QStringLiteral("json_int|%1").arg(code)}});
    YqUploadSeams::trackEvent(QStringLiteral("lotclst"));
}

// Starts all files that have not been started, without a limit on parallel threads. Results are
// queued to this thread, so none is handled before the loop has counted every file, and the count
// cannot reach zero too early.
void CUploaderManager::onNewOssThread()
{
    // Taken by reference so that the started flag is stored in m_files; a copy would lose it and a
    // second call would start the file again.
    for (_fileStruct& file : m_files) {
        if (file.started)
            continue;
        ++m_runningCount;
        file.started = true;
        auto* thread = new QThread;
        thread->setObjectName(QStringLiteral("YqLessonUpload")); // the thread's name in the system
        auto* job = new CUploader;
        job->setFilename(file.path);
        job->setLessonId(m_lessonId);
        m_jobs.append(_uploaderStruct{file.path, thread, job});
        // Must come before the thread starts, so that upload() runs on the new thread. The job has
        // no parent, which moveToThread() requires.
        job->moveToThread(thread);
        connect(thread, &QThread::started, job, &CUploader::upload);
        connect(thread, &QThread::finished, job, &QObject::deleteLater);
        connect(job, &CUploader::sigProgress, this, &CUploaderManager::onShowProgress);
        connect(job, &CUploader::sigUploadFinished, this, &CUploaderManager::onFileUploadFinished);
        // Direct, because the job's thread is blocked inside the transfer and would not get to a
        // queued call until it ended. The three slots therefore run on the manager's thread and
        // use the lock and atomics of CUploader.
        connect(this, &CUploaderManager::sigCancelUpload, job, &CUploader::onCancelUpload, Qt::DirectConnection);
        connect(this, &CUploaderManager::sigResumeUpload, job, &CUploader::onResumeUpload, Qt::DirectConnection);
        connect(this, &CUploaderManager::sigContinueUpload, job, &CUploader::onContinueUpload, Qt::DirectConnection);
        thread->start(QThread::InheritPriority);
    }
}

// The lesson is as far as its slowest reporting file: with files at 80 and 35 it stands at 35. A
// file that has sent no progress yet is not in the map and does not count.
void CUploaderManager::onShowProgress(QString file, float progress)
{
    m_progressMap.insert(file, progress);
    float minimum = 100;
    for (float value : qAsConst(m_progressMap))
        minimum = std::min(minimum, value);
    m_minProgress = minimum;
    // No estimate while nothing has moved: the ratio has no finite value.
    if (minimum <= 0)
        return;
    // Assumes the pace so far continues: 30 seconds at 25 percent gives 30000 * (75 / 25) = 90000
    // ms left, and at 100 percent it gives 0.
    const float elapsed = static_cast<float>(nowWholeSecondsMs() - m_startMs);
    const qint64 remaining = static_cast<qint64>(std::llround(elapsed * ((100 - minimum) / minimum)));
    // Rounded for display after the estimate has used the exact value, so 99.6 is shown as 100.
    m_minProgress = std::round(m_minProgress);
    CYqTime time;
    time.creatTime(remaining);
    emit sigShowLessonProgress(m_minProgress, time);
}

void CUploaderManager::onFileUploadFinished(QString url, QString filename, QString videoID, bool isOk)
{
    // One failed file makes the whole lesson fail; later successes do not set the flag back.
    if (!isOk)
        m_allOk = false;
    if (m_type == QLatin1String("ai"))
        addAiRecordVideo(url, filename, videoID);
    for (_fileStruct& file : m_files) {
        if (file.path == filename) {
            file.videoId = videoID;
            break;
        }
    }
    for (_uploaderStruct& job : m_jobs) {
        if (job.path == filename && job.thread) {
            // The job sends its result before it has removed its checkpoint folder and sent its
            // event. The wait lets those steps finish, and quit() takes effect once the job's slot
            // returns.
            job.thread->quit();
            job.thread->wait();
            job.thread->deleteLater();
            // Marks the job as joined: shutdown() skips it, and a further result for the same path
            // would not lower the count again.
            job.thread = nullptr;
            --m_runningCount;
            qDebug() << "==now threadCount is " << m_runningCount;
            break;
        }
    }
    // Files are still running; the steps below belong to the lesson as a whole and run once, with
    // the last result.
    if (m_runningCount > 0)
        return;

    const QString lessonDir = CYqYavCore::instance()->getDataPath() + QStringLiteral("/upload/CheckpointDir/") + m_lessonId;
    // A file that failed keeps its subfolder here, and with it the lesson's folder, so that its
    // upload can be resumed later.
    if (QDir(lessonDir).entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty())
        QDir(lessonDir).removeRecursively();

    int code = 0;
    QString message;
    if (m_type == QLatin1String("ai")) {
        code = 1;
    } else if (m_type == QLatin1String("studyRoom")) {
        code = 2;
        qDebug() << "studyRoom upload finished,res:" << (m_allOk ? "true" : "false");
        if (m_allOk) {
            YqUploadSeams::trackEvent(QStringLiteral("lz_upload_video_success"));
            StudyRoomVideoInfo record;
            record.lessonId = m_lessonId;
            record.playUrl = url;
            record.filePath = filename;
            record.uploadStatus = 2;
            // When the report is accepted the lesson is not finished yet: it is put on the pending
            // list and no result is emitted here. If the report is refused, the lesson ends as
            // failed although its files were uploaded.
            if (studyRoomReportDotInfo(record)) {
                YqUploadSeams::trackEvent(QStringLiteral("lz_dot_success"));
                m_pendingStudyRoom.append(record);
                return;
            }
            YqUploadSeams::trackEvent(QStringLiteral("lz_dot_failed"));
            m_allOk = false;
            message = QStringLiteral("上报打点信息失败");
        } else {
            YqUploadSeams::trackEvent(QStringLiteral("lz_upload_video_failed"));
        }
    }
    emit sigLessonUploadFinished(m_allOk, message);
    qDebug() << "==tracker upload success" << code;
    // Sent for failed lessons too, despite its name; ifSuccess tells them apart with "1" or "0".
    YqUploadSeams::trackEvent(QStringLiteral("videoLocalUploadSuccess"),
                              QVariantMap{{QStringLiteral("lessonId"), m_lessonId},
                                          {QStringLiteral("ifSuccess"), m_allOk ? QStringLiteral("1") : QStringLiteral("0")},
                                          {QStringLiteral("videoContentType"), QStringLiteral("json_int|%1").arg(code)}});
    YqUploadSeams::trackEvent(QStringLiteral("lotsuc"));
    // Reset last, because the signal and the event above still read it.
    m_allOk = true;
}

void CUploaderManager::onUploadBoardCancelUpload()
{
    qDebug() << "==onUploadBoardCancelUpload";
    // Running jobs end through their own failure result, so their lesson is closed by
    // onFileUploadFinished(). A held lesson has no jobs and needs its answer from here.
    emit sigCancelUpload();
    if (m_held) {
        // The held lesson never started: it ends as a cancelled upload does.
        m_held = false;
        finishLessonLater(false, QString());
    }
}

// Pauses, despite the name. The flag also makes uploadLesson() hold any lesson requested from now
// on.
void CUploaderManager::onUploadBoardResumeUpload()
{
    qDebug() << "==onUploadBoardResumeUpload";
    m_paused = true;
    emit sigResumeUpload();
}

void CUploaderManager::onUploadBoardContinueUpload()
{
    // Cleared before uploadLesson() is called below, which would otherwise put the held lesson
    // straight back on hold.
    m_paused = false;
    emit sigContinueUpload();
    CUploader::wakePausedUploads();
    if (m_held) {
        m_held = false;
        uploadLesson(m_heldLessonId, m_heldType);
    }
    emit sigShowUploadBoard();
}

void CUploaderManager::onDovivAvEmptyLessonVedioRightBtClicked()
{
    delete m_popup.data();
    m_popup = nullptr;
}

// Takes a JSON array of lesson ids and tells for each which kinds of recording exist locally. If
// lesson 12 has just a replay, ["12"] gives
// [{"ai":false,"id":"12","replay":true,"studyRoom":false}]. Text that does not parse gets no
// answer, while valid JSON other than an array gets []. The uuid is handed back unchanged with the
// answer.
void CUploaderManager::doCheckAbnormalLesson(const QString& json, const QString& uuid)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(json.toLatin1(), &error);
    if (error.error != QJsonParseError::NoError)
        return;
    const QVariantList ids = document.isArray() ? document.array().toVariantList() : QVariantList();
    searchLocal(m_recordDir);
    auto listed = [](const QStringList& list, const QVariant& id) {
        for (const QString& entry : list) {
            if (QVariant(entry) == id)
                return true;
        }
        return false;
    };
    QJsonArray answer;
    for (const QVariant& id : ids) {
        answer.append(QJsonObject{{QStringLiteral("id"), id.toString()},
                                  {QStringLiteral("replay"), listed(m_replayLessons, id)},
                                  {QStringLiteral("ai"), listed(m_aiLessons, id)},
                                  {QStringLiteral("studyRoom"), listed(m_studyRoomLessons, id)}});
    }
    const QString text = QString::fromUtf8(QJsonDocument(answer).toJson(QJsonDocument::Compact));
    emit sigReportAbnormalLesson(text, uuid);
    qDebug().noquote() << "==doCheckAbnormalLesson" << text;
}

void CUploaderManager::onThisTeacherLessonState(QVariantList list)
{
    qDebug() << "==onThisTeacherLessonState";
    // Rescans first, so that a receiver of the signal who asks checkLessonIdExist() gets the
    // present state of the disk.
    searchLocal(m_recordDir);
    const CourseInfo& course = CYqYavCore::instance()->courseInfo;
    const QString current = QString::number(course.lessonId);
    for (int i = 0; i < list.size(); ++i) {
        const QVariantMap item = list.at(i).toMap();
        // The list may cover many lessons; just entries for the current course that are flagged
        // for upload are announced, as type ai.
        if (item.value(QStringLiteral("lessonId")).toString() == current
            && item.value(QStringLiteral("aiLessonNeedUpload")).toBool()) {
            qDebug() << "==aiLessonNeedUpload list:" << i;
            emit sigRecordNormalLesson(current, QStringLiteral("ai"), course.lessonName);
        }
    }
}

void CUploaderManager::onIsRecordNormalHandle(QString lessonId, bool isNormal)
{
    qDebug() << "==onIsRecordNormalHandle" << lessonId << (isNormal ? "true" : "false");
    searchLocal(m_recordDir);
    const CourseInfo& course = CYqYavCore::instance()->courseInfo;
    // Nothing is announced when the remote recording is normal, or when the course is flagged for
    // an ai upload. Otherwise the local replay is offered.
    if (course.aiLessonNeedUpload || isNormal)
        return;
    emit sigRecordNormalLesson(lessonId, QStringLiteral("replay"), course.lessonName);
}

// Probes the first file of the folder with FFmpeg. 0 means that it opened or that the folder has
// no files; a negative value is FFmpeg's error code. Invalid data is also logged, other errors are
// just returned.
int CUploaderManager::checkDirFileError(QString dir)
{
    const QFileInfoList files = QDir(dir).entryInfoList(QDir::Files);
    if (files.isEmpty())
        return 0;
    const QString path = files.first().absoluteFilePath();
    // Must start as null so that avformat_open_input() allocates the context. On failure FFmpeg
    // frees it and sets it back to null, hence the test before closing.
    AVFormatContext* context = nullptr;
    const int result = avformat_open_input(&context, path.toUtf8().constData(), nullptr, nullptr);
    if (result == AVERROR_INVALIDDATA) {
        char text[AV_ERROR_MAX_STRING_SIZE] = {0};
        av_strerror(result, text, sizeof text);
        qWarning() << "detect file error,error info :" << text << "file path:" << dir << files.first().fileName();
    }
    if (context)
        avformat_close_input(&context);
    return result;
}

UploadPopup* CUploaderManager::popup() const
{
    return m_popup.data();
}
