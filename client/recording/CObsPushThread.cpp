/*
 * Builds the lesson's push and record run on CObsServerWorker: it names the record files and turns
 * the queued slots into steps. The slots go through runOrDefer, so a step does not cut into a
 * server call in progress. A normal start passes enterStart and then launchServer;
 * onObsStartSuccess instead takes over a start still in status 1 with the in-process recorder.
 */
#include "CObsPushThread.h"

#include "CYqYavOBSControl.h"
#include "ObsServerProcesses.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFileInfo>

CObsPushThread::CObsPushThread(QObject* parent) : CObsServerWorker(kPictureHeight, true, parent) {}

QString CObsPushThread::recordPath(const QString& recordRoot, int lessonId, const QDateTime& when)
{
    // Folder and file name come from the same `when`. The id is written unsigned, so -1 would read
    // 4294967295.
    const QString folder = recordRoot + QLatin1Char('/') + when.toString(QStringLiteral("yyyy-MM-dd"))
        + QStringLiteral("/window_record/") + QString::number(quint32(lessonId));
    return QDir::toNativeSeparators(folder + QLatin1Char('/') + when.toString(QStringLiteral("yyyy-MM-dd_hh-mm-ss"))
                                    + QStringLiteral(".mp4"));
}

namespace {
// Tries up to three times and only logs a failure; the run goes on without the folder.
void makeRecordFolder(const QString& file)
{
    const QString folder = QFileInfo(file).absolutePath();
    for (int attempt = 0; attempt < 3 && !QDir().mkpath(folder); ++attempt)
        qInfo() << "==obs lesson mkpath failed" << folder;
}
} // namespace

void CObsPushThread::onStartObsPush(const ObsStartRequest& request)
{
    runOrDefer([this, request] {
        // enterStart refuses in two cases that the status tells apart: 0 after a start that
        // failed, 1 or 2 when a run is already active.
        if (!enterStart(request, recordPath(request.recordRoot, request.lessonId, QDateTime::currentDateTime()))) {
            // The address may have come after the lesson's start: the running push takes it.
            if (m_nPushStatus != 0)
                takeLatePushAddress(request.pushUrl);
            return;
        }
        makeRecordFolder(m_strRecordPath);
        m_strPushUrl = request.pushUrl;
        qInfo() << "push url:" << maskedUrl(m_strPushUrl) << ",record path:" << m_strRecordPath;
        if (m_strPushUrl.isEmpty())
            qWarning() << "==no push address: the lesson is only recorded";
        closeOtherObsByTime();
        launchServer();
    });
}

QString CObsPushThread::newSegmentPath()
{
    QDateTime when = QDateTime::currentDateTime();
    QString path = recordPath(m_request.recordRoot, m_request.lessonId, when);
    // Names have a resolution of one second. A new segment within the second of the last one would
    // reuse its file, so the time moves on until the name is free: 10-00-00 taken gives 10-00-01.
    while (QFileInfo::exists(path)) {
        when = when.addSecs(1);
        path = recordPath(m_request.recordRoot, m_request.lessonId, when);
    }
    makeRecordFolder(path);
    return path;
}

void CObsPushThread::onStopObsPush()
{
    runOrDefer([this] { stopRun(); });
}

void CObsPushThread::onGetObsStatus()
{
    runOrDefer([this] { queryStatus(); });
}

void CObsPushThread::onObsStartSuccess(const ObsStartRequest& request)
{
    runOrDefer([this, request] {
        // Only a start still waiting is taken over; a stopped run (0) or a running one (2) is left
        // alone.
        if (m_nPushStatus != 1)
            return;
        m_nPushStatus = 2;
        if (!request.windowAlive || !*request.windowAlive) {
            qInfo() << "error error error : main windows is null";
            return;
        }
        CYqYavOBSControl* recorder = CYqYavOBSControl::instance();
        recorder->initOBS(0, QString());
        qInfo() << "obsStartSuccess winId:" << 0;
        recorder->setMicrophone(request.microphoneId);
        m_strRecordPath = recordPath(request.recordRoot, request.lessonId, QDateTime::currentDateTime());
        makeRecordFolder(m_strRecordPath);
        m_strPushUrl = request.pushUrl;
        qInfo() << "push url:" << maskedUrl(m_strPushUrl) << ",record path:" << m_strRecordPath;
        // The in-process recorder records whatever the space: the figure is only reported.
        trackFreeSpace(readFreeSpace());
        recorder->startStreaming(m_strPushUrl, m_strRecordPath);
        // With no IPC interface this marks the run as running, sends the Running notice and
        // returns before any server recording.
        setObsPushResult(true);
    });
}
