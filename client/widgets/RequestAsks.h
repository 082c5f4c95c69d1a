#pragma once
// What the students' buttons ask the room for, as CRequestGuard::setAsk keys: the buttons of one
// student's seat, voice, praise or chat ban share their hold wherever they are (the roster, the
// search, the hands-up list, the activities' panels, the seat itself). An empty id asks nothing.
#include <QString>

namespace requestask {

inline QString keyed(const char* what, const QString& id)
{
    return id.isEmpty() ? QString() : QLatin1String(what) + QLatin1Char(':') + id;
}
// On or off the stage (the table or the wall).
inline QString stage(const QString& userId) { return keyed("stage", userId); }
inline QString voice(const QString& userId) { return keyed("voice", userId); }
inline QString praise(const QString& userId) { return keyed("praise", userId); }
inline QString chat(const QString& userId) { return keyed("chat", userId); }
// A whole group on or off the stage.
inline QString groupStage(int groupSeq) { return keyed("group-stage", QString::number(groupSeq)); }

} // namespace requestask
