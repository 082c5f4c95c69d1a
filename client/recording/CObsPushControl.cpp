/*
 * Drives the lesson's push and recording from the GUI thread by handing value requests to a worker
 * on its own thread. startObsPush builds the worker and its connections through m_host, restarts
 * the status poll and emits a request. Results and run notices come back as relayed signals, and
 * the worker's stop report ends the cycle in onObsPushStoped. parseBestLivePushUrl and pushAddress
 * share the best address in the core, tied to its source by m_bestFrom. The AI-lesson recording is
 * separate: it taps frames and keeps clock offsets in record.ini under the recording's file name.
 */
#include "CObsPushControl.h"

#include "CObsPushThread.h"

#include "AudioMixDelegate.h"
#include "CSocketControl.h"
#include "CYqAgoraControl.h"
#include "CYqYavCore.h"
#include "YavClientGlobal.h"
#include "YqMacBridget.h"
#include "YqUploadSeams.h"

#include <QCoreApplication>

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QThread>
#include <QTimer>

CObsPushControl* CObsPushControl::instance()
{
    static CObsPushControl control;
    return &control;
}

CObsPushControl::CObsPushControl()
{
    // The worker's stop must run while the event machinery still exists.
    if (QCoreApplication::instance())
        connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, &CObsPushControl::shutdown);
}

CObsPushControl::~CObsPushControl()
{
    shutdown();
    // The timer belongs to the worker thread, so it is deleted here only when that thread is
    // absent or no longer running; its loop could otherwise still be firing it.
    if (!m_host.thread() || !m_host.thread()->isRunning())
        delete m_pStatusTimer;
}

void CObsPushControl::shutdown()
{
    m_host.shutdown([this] {
        // A QTimer may be stopped only from its own thread, hence the queued call instead of a
        // direct stop().
        if (m_pStatusTimer)
            QMetaObject::invokeMethod(m_pStatusTimer, "stop", Qt::QueuedConnection);
        emit sigStopObsPush();
    });
}

// Copies the core's state into a value on the calling thread, so the worker works from the request
// and not from the core. microphoneId is not set here; obsStartSuccess adds it.
ObsStartRequest CObsPushControl::startRequest() const
{
    CYqYavCore* core = CYqYavCore::instance();
    // The window number the server captures, looked up just before the start.
    YqMacBridget::getWidInfo();
    ObsStartRequest request;
    request.windowNumber = core->appConfig.ownWindowNumber;
    request.setWindow(core->classroomWindow.data());
    request.pushUrl = pushAddress();
    request.microphone = core->currentMicrophone;
    request.recordRoot = YavClientGlobal::getLocalRecordDir();
    request.lessonId = core->courseInfo.lessonId;
    request.recordPlayout = core->appConfig.recordPlayout;
    request.serverFolder = core->getDataPath();
    request.audioManager = YqAudioMixBridget::currentManager();
    return request;
}

QString CObsPushControl::pushAddress() const
{
    const CourseInfo& course = CYqYavCore::instance()->courseInfo;
    // The comparison keeps a stale best address from being used: if it was made from address A and
    // the lesson now has B, the push goes to B.
    if (!course.bestLivePushUrl.isEmpty() && !m_bestFrom.isEmpty() && course.livepushUrl == m_bestFrom)
        return course.bestLivePushUrl;
    if (!course.livepushUrl.isEmpty())
        return course.livepushUrl;
    const QString local = CYqYavCore::instance()->getLocalSettingsFilePath();
    if (!QFileInfo::exists(local))
        return QString();
    return QSettings(local, QSettings::IniFormat).value(QStringLiteral("app_config/test_push_url")).toString();
}

bool CObsPushControl::startObsPush()
{
    qInfo() << "into CObsPushControl::startObsPush" << !m_host.hasThread() << !m_host.hasWorker();
    m_host.ensure([this] {
        m_pObsPushThread = new CObsPushThread();
        connect(this, &CObsPushControl::sigStartObsPush, m_pObsPushThread, &CObsPushThread::onStartObsPush);
        connect(this, &CObsPushControl::sigStopObsPush, m_pObsPushThread, &CObsPushThread::onStopObsPush);
        connect(this, &CObsPushControl::sigGetObsStatus, m_pObsPushThread, &CObsPushThread::onGetObsStatus);
        connect(this, &CObsPushControl::sigObsStartSuccess, m_pObsPushThread, &CObsPushThread::onObsStartSuccess);
        connect(m_pObsPushThread, &CObsServerWorker::sigObsPushResult, this, &CObsPushControl::sigObsPushResult);
        connect(m_pObsPushThread, &CObsServerWorker::sigObsRunNotice, this, &CObsPushControl::sigObsRunNotice);
        connect(m_pObsPushThread, &CObsServerWorker::sigObsPushStoped, this, &CObsPushControl::onObsPushStoped);
        // QThread emits started from the new thread, and the direct connection keeps the lambda
        // there, so the timer is created on the thread whose loop has to drive it.
        connect(
            m_host.thread(), &QThread::started, m_pObsPushThread,
            [this] {
                // One timer and one connection serve later starts too; connecting again would ask
                // for the status twice per tick.
                if (!m_pStatusTimer) {
                    m_pStatusTimer = new QTimer();
                    connect(m_pStatusTimer, &QTimer::timeout, m_pObsPushThread, &CObsPushThread::onGetObsStatus);
                }
                m_pStatusTimer->start(ObsWorkerSettings::instance().statusIntervalMs);
            },
            Qt::DirectConnection);
        return m_pObsPushThread;
    });
    qInfo() << "in CObsPushControl::startObsPush,obs run thread request start";
    m_host.startThread();
    // The poll runs again with every start: a thread still busy with an earlier stop is not
    // started again, so its `started` does not come.
    QMetaObject::invokeMethod(
        m_pObsPushThread,
        [this] {
            if (m_pStatusTimer)
                m_pStatusTimer->start(ObsWorkerSettings::instance().statusIntervalMs);
        },
        Qt::QueuedConnection);
    // Must follow the connections made above. The slot runs later on the worker's thread, so the
    // return value says only that the start was queued; the outcome comes with sigObsPushResult.
    emit sigStartObsPush(startRequest());
    return true;
}

void CObsPushControl::stopObsPush()
{
    if (!m_host.hasWorker())
        return;
    if (m_pStatusTimer)
        QMetaObject::invokeMethod(m_pStatusTimer, "stop", Qt::QueuedConnection);
    // The host hears of the stop before the signal goes out, and of its completion through
    // onObsPushStoped.
    m_host.stopQueued();
    emit sigStopObsPush();
}

// The worker's stopRun reports also when no run was active, so a superfluous stop is closed like a
// real one.
void CObsPushControl::onObsPushStoped()
{
    m_host.stopped();
}

void CObsPushControl::obsStartSuccess()
{
    if (!m_host.hasWorker())
        return;
    ObsStartRequest request = startRequest();
    request.microphoneId = CYqAgoraControl::instance()->getCurDeviceID(YqGlobal::MediaMicrophone);
    emit sigObsStartSuccess(request);
}

QString CObsPushControl::getUrlHost(const QString& url)
{
    const int scheme = url.indexOf(QLatin1String("://"));
    if (scheme < 0)
        return QString();
    const int from = scheme + 3;
    const int slash = url.indexOf(QLatin1Char('/'), from);
    if (slash < 0)
        return QString();
    return url.mid(from, slash - from);
}

void CObsPushControl::parseBestLivePushUrl(const PingResultData& best)
{
    if (best.host.isEmpty() || best.status != 2 || best.delay < 0)
        return;
    CourseInfo& course = CYqYavCore::instance()->courseInfo;
    const QString address = course.livepushUrl;
    const QString host = getUrlHost(address);
    // Nothing to rewrite when the address has no readable host or already points at the best one.
    if (host.isEmpty() || host == best.host)
        return;
    if (course.liveSupplier == QLatin1String("TENCENT")) {
        QString rewritten = address;
        rewritten.replace(host, best.host, Qt::CaseSensitive);
        course.bestLivePushUrl = rewritten + QStringLiteral("&txHost=") + host;
        m_bestFrom = address;
    } else if (course.liveSupplier == QLatin1String("ALIYUN")) {
        QString rewritten = address;
        rewritten.insert(address.indexOf(QLatin1String("://")) + 3, best.host + QLatin1Char('/'));
        course.bestLivePushUrl = rewritten;
        m_bestFrom = address;
    }
}

void CObsPushControl::writeAiOffset(const char* key, qint64 serverMs)
{
    if (m_strAiRecordDir.isEmpty() || m_strAiRecordFileName.isEmpty())
        return;
    QSettings ini(m_strAiRecordDir + QStringLiteral("/record.ini"), QSettings::IniFormat);
    ini.beginGroup(m_strAiRecordFileName);
    // Stores server clock minus local clock in milliseconds, positive when the server is ahead:
    // server 10500 against local 10000 gives 500, and a local time plus 500 is the server's time.
    ini.setValue(QLatin1String(key), serverMs - QDateTime::currentMSecsSinceEpoch());
    ini.endGroup();
}

void CObsPushControl::checkAiStartTime(qint64 serverMs)
{
    writeAiOffset("offset_start_time", serverMs);
}

void CObsPushControl::checkAiStopTime(qint64 serverMs)
{
    writeAiOffset("offset_end_time", serverMs);
}

bool CObsPushControl::getAiRecordFileTime(const QString& file, const QString& iniFile, qint64& start, qint64& end)
{
    return YqUploadSeams::aiRecordFileTime(file, iniFile, start, end);
}

void CObsPushControl::startAiLessonRecord()
{
    // One reading of the clock names both the day folder and the file, so a start at midnight
    // cannot put them on different days.
    const QDateTime now = QDateTime::currentDateTime();
    const QString dir = YavClientGlobal::getLocalRecordDir() + QLatin1Char('/') + now.toString(QStringLiteral("yyyy-MM-dd"))
        + QStringLiteral("/ai_record/") + QString::number(quint32(CYqYavCore::instance()->courseInfo.lessonId));
    bool made = false;
    for (int attempt = 0; attempt < 3 && !made; ++attempt)
        made = QDir().mkpath(dir);
    if (!made) {
        qWarning() << "==startAiLessonRecord: cannot create the folder" << dir;
        return;
    }
    qInfo() << "==mkpath sucess==" << dir;
    // Set only once the folder exists, and before the offsets below, because writeAiOffset does
    // nothing while these names are empty.
    m_strAiRecordDir = dir;
    m_strAiRecordFileName = now.toString(QStringLiteral("yyyy-MM-dd_hh-mm-ss")) + QStringLiteral(".flv");
    m_strAiRecordFilePath = QDir::toNativeSeparators(dir + QLatin1Char('/') + m_strAiRecordFileName);
    qInfo() << "==startAiLessonRecord file path" << m_strAiRecordFilePath;
    CYqAgoraControl::instance()->startFrameTap(m_strAiRecordFilePath);
    CSocketControl::instance()->resumeLiveRecord();
    // Before the room socket has the server's time there is nothing to correct by.
    const qint64 serverMs = CSocketControl::instance()->getServerTime();
    if (serverMs > 0) {
        checkAiStartTime(serverMs);
        // The end offset gets a first value already at the start; a later checkAiStopTime
        // overwrites the same key.
        checkAiStopTime(serverMs);
    }
    // Copied because another start may change the member before the delayed check runs.
    const QString path = m_strAiRecordFilePath;
    QTimer::singleShot(ObsWorkerSettings::instance().recordCheckMs, this, [path] {
        ObsRecordCheck::run(path, 1, {"==ai tracker start = and file path is:", "==ai tracker success :startAiLessonRecord file path",
                              "==ai tracker failed"});
    });
}

// The names of the recording are kept, so checkAiStopTime can still write its offset after the
// stop.
void CObsPushControl::stopAiLessonRecord()
{
    qInfo() << "==stopAiLessonRecord";
    CYqAgoraControl::instance()->stopFrameTap();
    // Asked also when nothing records (a failed start, a second stop): the room's live record
    // resumes either way.
    CSocketControl::instance()->resumeLiveRecord();
}
