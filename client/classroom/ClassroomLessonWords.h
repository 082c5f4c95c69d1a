#pragma once
// The lesson's phase words as the room server sends them, and the classroom's analytics page id,
// for the files of the lesson road.
#include "CMessageTip.h"
#include "YqTrackAgent.h"

#include <QMap>
#include <QString>

namespace classroomroad {

inline const QString kRoleCode = QStringLiteral("0090");
inline const QString kPreLesson = QStringLiteral("PRE_LESSON");
inline const QString kInLesson = QStringLiteral("IN_LESSON");
inline const QString kAfterLesson = QStringLiteral("AFTER_LESSON");
inline const QString kCloseLesson = QStringLiteral("CLOSE_LESSON");
inline const QString kNotStarted = QStringLiteral("LESSON_NOT_START");
inline const QString kStarted = QStringLiteral("LESSON_STARTED");

inline void track(const QString& event)
{
    YqTrackAgent::instance()->onEventTriger4NormalType(event, kRoleCode);
}

inline void track(const QString& event, const QString& key, const QString& value)
{
    YqTrackAgent::instance()->onEventTriger4NormalType(event, {{key, value}}, kRoleCode);
}

// A confirmed lesson request sent while the room is away (socket state not 2) waits in the room
// socket's queue for the connection: the centre tip says so, without counting down, until the room
// opens again (which hides the tip) or the request's failure takes its place. Shown before the
// request is sent, so that a failure reported at once replaces it.
inline void tellWaitingForRoom(CMessageTip* tip, QWidget* window, int socketState, const QString& text)
{
    if (tip && socketState != 2)
        tip->showText(text, window, false, CMessageTip::Info, QString());
}

} // namespace classroomroad
