#pragma once
// The live push worker: pushes the classroom window to the lesson's RTMP address and records it
// to <record folder>/<date>/window_record/<lesson id>/<time>.mp4 through the push server.
#include "CObsServerWorker.h"

class CObsPushThread : public CObsServerWorker
{
    Q_OBJECT
public:
    static constexpr int kPictureHeight = 720;
    explicit CObsPushThread(QObject* parent = nullptr);

    // The record file of a push started at `when` (native separators).
    static QString recordPath(const QString& recordRoot, int lessonId, const QDateTime& when);

public slots:
    void onStartObsPush(const ObsStartRequest& request);
    void onStopObsPush();
    void onGetObsStatus();
    // The start through the in-process recorder.
    void onObsStartSuccess(const ObsStartRequest& request);

protected:
    QString newSegmentPath() override;
};
