#pragma once
// The micro-lecture player's requests to the room: the student's video list and the watch-time
// reports. Only a student in "IN_LESSON" sends; the reports also need the room's micro lesson.
#include <QObject>
#include <QString>

class CSyncMicroVideoPlayerControl : public QObject
{
    Q_OBJECT
public:
    CSyncMicroVideoPlayerControl() = default;

    // Asks for the micro lesson's video list; false when nothing was sent.
    bool syncGetBasicInfo();
    // Reports `curDuration` seconds watched of `videoId` at `curTimeMs`; false when not sent.
    bool syncVideoViewAcc(const QString& videoId, int curTimeMs, int curDuration, bool inProgress);

private:
    static bool maySend();
};
