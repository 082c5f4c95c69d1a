#pragma once
// The core's two id lists that the chat page counts: the users on stage (at the table or on the
// wall, `onWallStudentIds`) and the users on real-time voice (`tableStudentIds`, the co-host
// list). One rule keeps both for every caller. GUI thread only.
#include "CYqYavCore.h"
#include "YqUserInfo.h"

#include <QList>

namespace classroomstage {

// A record with an empty id changes nothing; otherwise its id joins or leaves each list as its
// on-stage and co-host flags say.
inline void applyIdRule(const YqUserInfo& user)
{
    if (user.userId.isEmpty())
        return;
    CourseInfo& lesson = CYqYavCore::instance()->courseInfo;
    auto keep = [&user](QStringList& ids, bool in) {
        if (in && !ids.contains(user.userId))
            ids.append(user.userId);
        else if (!in)
            ids.removeAll(user.userId);
    };
    keep(lesson.onWallStudentIds, user.onTableOrWall);
    keep(lesson.tableStudentIds, user.lianMai);
}

// Both lists emptied and filled from the records.
inline void rebuildIdLists(const QList<YqUserInfo>& users)
{
    CourseInfo& lesson = CYqYavCore::instance()->courseInfo;
    lesson.onWallStudentIds.clear();
    lesson.tableStudentIds.clear();
    for (const YqUserInfo& user : users)
        applyIdRule(user);
}

} // namespace classroomstage
