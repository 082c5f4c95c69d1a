#include "CWonderfulMoment.h"

#include "CAliOSSUploadManager.h"
#include "CCameraDisplayWidget.h"
#include "CDovivavMainWindow.h"
#include "CSocketControl.h"
#include "CYqNetworkRequest.h"
#include "CYqYavCore.h"
#include "YqTrackAgent.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFutureWatcher>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWidget>
#include <QtConcurrent>

namespace {

const int kMostPicturesPerKind = 5;

QString eventOf(const QString& kind)
{
    if (kind == QLatin1String("ON_TABLE"))
        return QStringLiteral("on_table_auto_screen");
    if (kind == QLatin1String("ON_WALL"))
        return QStringLiteral("on_wall_auto_screen");
    if (kind == QLatin1String("PRAISE"))
        return QStringLiteral("thumbs_up_auto_screen");
    return QString();
}

} // namespace

CWonderfulMoment::CWonderfulMoment(CDovivavMainWindow* window)
    : QObject(window)
    , m_window(window)
{
    connect(CAliOSSUploadManager::instance(), &CAliOSSUploadManager::sigUploadFinished, this,
            &CWonderfulMoment::onOSSImageUploadFinished);
    if (CYqNetworkRequest* request = CYqNetworkRequest::instance())
        connect(request, &CYqNetworkRequest::sigSaveReportScreenShotFinished, this,
                &CWonderfulMoment::onSaveReportScreenShotFinished);
}

bool CWonderfulMoment::limitUploadCount(const QString& kind, const QStringList& ids) const
{
    int full = 0;
    for (const QString& id : ids) {
        const auto counts = m_counts.constFind(id);
        if (counts == m_counts.constEnd() || !counts->contains(kind))
            continue;
        if (counts->value(kind) < kMostPicturesPerKind)
            return true;
        ++full;
    }
    return !ids.isEmpty() && full < ids.size();
}

void CWonderfulMoment::triggerWonderfulMoment(const QList<ShotInfo>& shots)
{
    if (shots.isEmpty())
        return;
    bool passed = false;
    for (const ShotInfo& shot : shots) {
        if (!passed)
            passed = limitUploadCount(shot.kind, shot.studentIds);
        const QString event = eventOf(shot.kind);
        if (!shot.studentIds.isEmpty() && !event.isEmpty())
            YqTrackAgent::instance()->onEventTriger4NormalType(event, QStringLiteral("0090"));
    }
    if (!passed || !m_window || !CYqYavCore::instance()->isSelfClassHolder()
        || !CYqYavCore::instance()->isSelfTeacher())
        return;
    const QList<CCameraDisplayWidget*>& seats = m_window->studentSeats();
    if (seats.isEmpty())
        return;
    for (const CCameraDisplayWidget* seat : seats) {
        if (seat->firstFramePending)
            return;
    }
    grabWindowPng(m_window, this, [this, shots](const QString& path) {
        qInfo() << "==grabWindowImage filePath" << path;
        if (path.isEmpty())
            return;
        m_pending.insert(path, shots);
        OSSUploadInfo job;
        job.type = UploadType_WonderfulMoment;
        job.filePath = path;
        CAliOSSUploadManager::instance()->addUpload(job);
    });
}

void CWonderfulMoment::grabWindowPng(QWidget* window, QObject* context, std::function<void(const QString&)> done)
{
    QImage image;
    if (window) {
        QPixmap picture = window->grab();
        QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
        if (picture.isNull() && screen) {
            const QPoint topLeft = window->mapToGlobal(QPoint(0, 0));
            picture = screen->grabWindow(0, topLeft.x(), topLeft.y(), window->width(), window->height());
        }
        image = picture.toImage();
    }
    const QString folder = CYqYavCore::instance()->getDataPath() + QStringLiteral("/userdata/grabwindow");
    const QString path = folder + QLatin1Char('/')
                         + QDateTime::currentDateTime().toString(QStringLiteral("MMddhhmmsszzz")) + QStringLiteral(".png");
    // The watcher belongs to the context: gone with it, and so is the answer.
    auto* watcher = new QFutureWatcher<QString>(context);
    QObject::connect(watcher, &QFutureWatcher<QString>::finished, context, [watcher, done] {
        done(watcher->result());
        watcher->deleteLater();
    });
    watcher->setFuture(QtConcurrent::run([image, folder, path]() -> QString {
        if (image.isNull()) {
            qWarning() << "grab window error: grab pixMap is null";
            return QString();
        }
        if (!QDir().mkpath(folder)) {
            qWarning() << "grab window error: make path failed";
            return QString();
        }
        if (!image.save(path, "PNG")) {
            qWarning() << "grab window error: pixMap save failed";
            return QString();
        }
        return path;
    }));
}

void CWonderfulMoment::onOSSImageUploadFinished(OSSUploadInfo uploadInfo)
{
    switch (uploadInfo.type) {
    case UploadType_WonderfulMoment: {
        const auto entry = m_pending.constFind(uploadInfo.filePath);
        if (entry == m_pending.constEnd())
            return;
        // A failed upload comes back without an address: nothing to report.
        if (!uploadInfo.url.isEmpty()) {
            if (CYqNetworkRequest* request = CYqNetworkRequest::instance()) {
                for (const ShotInfo& shot : *entry)
                    request->requestSaveReportScreenShot(shot.kind, uploadInfo.url, shot.studentIds, shot.studentNames);
            }
        }
        m_pending.remove(uploadInfo.filePath);
        return;
    }
    default:
        relayAnswerScreenshot(uploadInfo);
        return;
    }
}

bool CWonderfulMoment::relayAnswerScreenshot(const OSSUploadInfo& uploadInfo)
{
    if (uploadInfo.type != UploadType_Answer && uploadInfo.type != UploadType_AnswerYql)
        return false;
    const bool yql = uploadInfo.type == UploadType_AnswerYql;
    qInfo() << (yql ? "==screenImage UploadType_AnswerYql:" : "==screenImage UploadType_Answer:") << uploadInfo.url
            << uploadInfo.activityId;
    if (!uploadInfo.activityId.isEmpty() && !uploadInfo.url.isEmpty())
        CSocketControl::instance()->sendScreenImage(uploadInfo.url, uploadInfo.activityId,
                                                    yql ? QStringLiteral("YQL_EXAM") : QStringLiteral("QUESTION_MACHINE"));
    return true;
}

void CWonderfulMoment::onStudentFirstImageDisplay(YavClientGlobal::StepUpType, QString)
{
    if (!m_window)
        return;
    const QList<CCameraDisplayWidget*>& seats = m_window->studentSeats();
    if (seats.isEmpty())
        return;
    ShotInfo table{QStringLiteral("ON_TABLE"), {}, {}};
    ShotInfo wall{QStringLiteral("ON_WALL"), {}, {}};
    bool allShown = true;
    for (CCameraDisplayWidget* seat : seats) {
        allShown = allShown && !seat->firstFramePending;
        if (seat->captured)
            continue;
        // The seat's place now: a seat moved from the table to the wall counts as on the wall.
        ShotInfo& shot = seat->status() == CCameraDisplayWidget::StatusTable ? table : wall;
        shot.studentIds << seat->userId();
        shot.studentNames << seat->userInfo().name;
    }
    if (allShown) {
        for (CCameraDisplayWidget* seat : seats)
            seat->captured = true;
    }
    triggerWonderfulMoment({table, wall});
}

void CWonderfulMoment::onSaveReportScreenShotFinished(QString shotType, QStringList studentIds)
{
    for (const QString& id : studentIds)
        m_counts[id][shotType] += 1;
}
