/*
 * Sends a student's two micro-lesson requests, the video list query and the watch-time report,
 * through the socket singleton. A true result means the request was handed to the socket, not that
 * the room has answered it.
 */
#include "CSyncMicroVideoPlayerControl.h"

#include "CSocketControl.h"
#include "CYqYavCore.h"
#include "PlayerStudyRoomSeams.h"

#include <QDebug>

bool CSyncMicroVideoPlayerControl::maySend()
{
    CYqYavCore* core = CYqYavCore::instance();
    return core->isSelfStudent() && core->courseInfo.progress == QLatin1String("IN_LESSON");
}

bool CSyncMicroVideoPlayerControl::syncGetBasicInfo()
{
    if (!maySend())
        return false;
    CSocketControl::instance()->microlessonGetBasicInfo(PlayerStudyRoomSeams::getMicroLessonId());
    return true;
}

bool CSyncMicroVideoPlayerControl::syncVideoViewAcc(const QString& videoId, int curTimeMs, int curDuration,
                                                    bool inProgress)
{
    const int microLessonId = PlayerStudyRoomSeams::getMicroLessonId();
    if (!maySend() || microLessonId == -1)
        return false;
    bool ok = false;
    // An empty, non-numeric or too large id fails here and is logged instead of sent: "12" goes
    // out as 12, "12a" not at all.
    const int id = videoId.toInt(&ok);
    if (!ok) {
        qWarning() << "micro lecture: no report for a video id that is not a number:" << videoId;
        return false;
    }
    CSocketControl::instance()->microlessonViewAcc(microLessonId, id, qMax(curTimeMs, 0), qMax(curDuration, 0),
                                                   inProgress);
    return true;
}
