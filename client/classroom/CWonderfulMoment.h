#pragma once
// Pictures of a lesson's key moments for the lesson report: students on the stage and on the wall
// first seen on camera, the teacher's praise landing. The classroom window is grabbed as a PNG,
// uploaded to object storage and its address reported with the moment and its students; each
// student is in at most five reported pictures of each kind. Also relays the answer screenshots
// other tools upload to the room. The teacher's window keeps one; GUI thread.
#include "OssInfo.h"
#include "YavClientGlobal.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class CDovivavMainWindow;
class QWidget;

class CWonderfulMoment : public QObject
{
    Q_OBJECT
public:
    struct ShotInfo {
        QString kind; // "ON_TABLE", "ON_WALL", "PRAISE"
        QStringList studentIds;
        QStringList studentNames;
    };

    explicit CWonderfulMoment(CDovivavMainWindow* window);

    CDovivavMainWindow* window() const { return m_window; }

    void triggerWonderfulMoment(const QList<ShotInfo>& shots);
    // Whether a picture of this kind may still be reported for these students.
    bool limitUploadCount(const QString& kind, const QStringList& ids) const;

    // The window's picture now as a PNG under the data folder's "userdata/grabwindow": the GUI
    // thread only grabs, a worker encodes and writes. done gets the file's path, or an empty text
    // when nothing could be grabbed or written, on context's thread; not at all once context is gone.
    static void grabWindowPng(QWidget* window, QObject* context, std::function<void(const QString&)> done);
    // Hands an uploaded answer screenshot (upload kinds 2 and 3) to the room; false for other kinds.
    static bool relayAnswerScreenshot(const OSSUploadInfo& uploadInfo);

    // Pictures waiting for their upload, by local file.
    const QMap<QString, QList<ShotInfo>>& pendingShots() const { return m_pending; }
    int reportCount(const QString& userId, const QString& kind) const { return m_counts.value(userId).value(kind); }

public slots:
    void onOSSImageUploadFinished(OSSUploadInfo uploadInfo);
    void onStudentFirstImageDisplay(YavClientGlobal::StepUpType stepUpType, QString uid);
    void onSaveReportScreenShotFinished(QString shotType, QStringList studentIds);

private:
    CDovivavMainWindow* m_window;
    QMap<QString, QList<ShotInfo>> m_pending;
    QHash<QString, QHash<QString, int>> m_counts;

    friend class CDovivavStudentsTest;
};
