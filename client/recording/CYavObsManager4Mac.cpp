/*
 * Records the room's window into an MP4 through a push server that a worker runs on its own
 * thread. A start gathers its settings into an ObsStartRequest on the caller's side, and signals
 * carry starts, pauses and stops to the worker's slots, where runOrDefer decides when each one
 * runs. The worker's stop report travels back to onObsPushStoped, which updates the thread host
 * and then tells listeners. A start depends on its order: wire the worker, start the thread, emit
 * the request.
 */
#include "CYavObsManager4Mac.h"

#include "AudioMixDelegate.h"
#include "CYqYavCore.h"
#include "ObsServerProcesses.h"
#include "YqMacBridget.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QThread>

CYavObsThread4Mac::CYavObsThread4Mac(QObject* parent) : CObsServerWorker(kPictureHeight, false, parent) {}

void CYavObsThread4Mac::onStartObsRecord(const ObsStartRequest& request)
{
    runOrDefer([this, request] {
        // A refused start returns here, before the push address or other servers are touched.
        if (!enterStart(request, request.recordPath))
            return;
        m_strPushUrl.clear();
        // A server this client left behind would keep capturing and hold the window's name.
        closeOtherObsByTime();
        launchServer();
    });
}

QString CYavObsThread4Mac::newSegmentPath()
{
    const QString folder = QFileInfo(m_request.recordPath).absolutePath();
    QDateTime when = QDateTime::currentDateTime();
    const auto at = [&folder](const QDateTime& time) {
        return QDir::toNativeSeparators(folder + QLatin1Char('/') + time.toString(QStringLiteral("yyyy-MM-dd_hh-mm-ss"))
                                        + QStringLiteral(".mp4"));
    };
    QString path = at(when);
    // The name has whole seconds, so two segments can collide. If 10-00-59 is taken, 10-01-00 is
    // tried next. The caller's own file is compared by name as well, which covers it while it is
    // not yet on disk.
    while (QFileInfo::exists(path) || path == QDir::toNativeSeparators(m_request.recordPath)) {
        when = when.addSecs(1);
        path = at(when);
    }
    return path;
}

void CYavObsThread4Mac::onStopObsRecord()
{
    runOrDefer([this] { stopRun(); });
}

void CYavObsThread4Mac::onGetObsStatus()
{
    runOrDefer([this] { queryStatus(); });
}

void CYavObsThread4Mac::onPauseObsRecord(bool pause)
{
    runOrDefer([this, pause] { pauseRecording(pause); });
}

CYavObsManager4Mac* CYavObsManager4Mac::instance()
{
    static CYavObsManager4Mac manager;
    return &manager;
}

CYavObsManager4Mac::CYavObsManager4Mac()
{
    if (QCoreApplication::instance())
        connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, &CYavObsManager4Mac::shutdown);
}

CYavObsManager4Mac::~CYavObsManager4Mac()
{
    shutdown();
}

void CYavObsManager4Mac::shutdown()
{
    // Runs at aboutToQuit and again from the destructor; the host returns at once when its thread
    // no longer runs.
    m_host.shutdown([this] { emit sigStopObsRecord(); });
}

bool CYavObsManager4Mac::startObsRecord(const QString& path)
{
    qInfo() << "into CYavObsManager4Mac::startObsRecord" << !m_host.hasThread() << path;
    // The lambda runs while there is no worker yet, so later starts reuse the same connections and
    // no slot fires twice.
    m_host.ensure([this] {
        m_pObsPushThread = new CYavObsThread4Mac();
        // The connection type is settled at each emit, so wiring before the host moves the worker
        // to its thread still gives queued calls.
        connect(this, &CYavObsManager4Mac::sigstartObsRecord, m_pObsPushThread, &CYavObsThread4Mac::onStartObsRecord);
        connect(this, &CYavObsManager4Mac::sigStopObsRecord, m_pObsPushThread, &CYavObsThread4Mac::onStopObsRecord);
        connect(this, &CYavObsManager4Mac::sigPauseObsRecord, m_pObsPushThread, &CYavObsThread4Mac::onPauseObsRecord);
        connect(m_pObsPushThread, &CObsServerWorker::sigObsPushResult, this, &CYavObsManager4Mac::sigObsPushResult);
        connect(m_pObsPushThread, &CObsServerWorker::sigObsRunNotice, this, &CYavObsManager4Mac::sigObsRunNotice);
        connect(m_pObsPushThread, &CObsServerWorker::sigObsPushStoped, this, &CYavObsManager4Mac::onObsPushStoped);
        connect(this, &CYavObsManager4Mac::sigGetObsStatus, m_pObsPushThread, &CYavObsThread4Mac::onGetObsStatus);
        return m_pObsPushThread;
    });
    CYqYavCore* core = CYqYavCore::instance();
    YqMacBridget::getWidInfo();
    ObsStartRequest request;
    request.windowNumber = core->appConfig.ownWindowNumber;
    request.setWindow(core->classroomWindow.data());
    request.microphone = core->currentMicrophone;
    request.recordPath = path;
    request.recordPlayout = core->appConfig.recordPlayout;
    request.serverFolder = core->getDataPath();
    // Ties the run to the device manager in force now, so that its clean-up can leave a newer
    // manager alone.
    request.audioManager = YqAudioMixBridget::currentManager();
    qInfo() << "in CYavObsManager4Mac::startObsRecord,obs run thread request start";
    m_host.startThread();
    emit sigstartObsRecord(request);
    return true;
}

void CYavObsManager4Mac::pauseObsRecord(bool pause)
{
    if (m_host.hasWorker())
        emit sigPauseObsRecord(pause);
}

void CYavObsManager4Mac::stopObsRecord()
{
    if (!m_host.hasWorker()) {
        // Queued, so the caller has returned from stopObsRecord before it hears the answer, as
        // with a real stop.
        QMetaObject::invokeMethod(this, [this] { emit sigObsRecordStopped(); }, Qt::QueuedConnection);
        return;
    }
    // Counted before the emit, so the worker's report finds a pending stop to take off.
    m_host.stopQueued();
    emit sigStopObsRecord();
}

void CYavObsManager4Mac::onObsPushStoped()
{
    // With the host told first, a listener that starts again at once waits for the ending loop and
    // restarts the thread.
    m_host.stopped();
    emit sigObsRecordStopped();
}
