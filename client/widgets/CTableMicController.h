#pragma once
// The seat controller as the widgets and web panels see it: requests to put a user on the stage
// (a seat on the table or a place on the wall) or to take one off it, announced to whoever carries
// them out (the classroom window), and the end of a user's real-time voice. GUI thread only.
#include "YavClientGlobal.h"

#include <QObject>
#include <QRect>
#include <QString>

class CTableMicController : public QObject
{
    Q_OBJECT
public:
    static CTableMicController* instance();

    // groupSeq -1 names no group; rect is where a drop onto the wall landed (global).
    void onTable(YavClientGlobal::StepUpType type, const QString& userId, int groupSeq, const QRect& rect);
    void offTable(const QString& userId);
    // Ends the user's real-time voice through the room socket.
    void closeRTVoice(const QString& userId);

signals:
    void sigUserStepUp(YavClientGlobal::StepUpType type, QString userId, int groupSeq, QRect rect);
    void sigUserStepDown(QString uid);

private:
    CTableMicController() = default;
};
