#pragma once
// The lesson's students as the room's roster reply carries them (code SE_CURRENT_USER_CONNECT_ACK).
#include "SocketRecords.h"
#include "YqUserInfo.h"

#include <QString>

namespace classroomtest {

inline YqUserInfo* pupil(const QString& id, const QString& name, int groupSeq)
{
    auto* user = new YqUserInfo;
    user->userId = id;
    user->name = name;
    user->role = QStringLiteral("STUDENT");
    user->online = true;
    user->groupSeq = groupSeq;
    return user;
}

// Two groups: 0 with s1 and s2, 1 with s3; everybody online. The receiver owns the page.
inline StudentPage* twoGroups()
{
    auto* page = new StudentPage;
    StudentGroup first;
    first.seq = 0;
    first.name = QStringLiteral("A");
    first.students << pupil(QStringLiteral("s1"), QStringLiteral("张三"), 0) << pupil(QStringLiteral("s2"), QStringLiteral("李四"), 0);
    StudentGroup second;
    second.seq = 1;
    second.name = QStringLiteral("B");
    second.students << pupil(QStringLiteral("s3"), QStringLiteral("王五"), 1);
    page->studentGroups << first << second;
    return page;
}

// The room's hands-up list reply with `user`'s hand up, of three students (SE_HANDS_UP_LIST_ACK).
inline HandsUpListInfo* oneRaisedHand(const YqUserInfo& user)
{
    auto* reply = new HandsUpListInfo;
    reply->handsSum = 3;
    reply->handsUpCount = 1;
    YqUserInfo raised = user;
    raised.handsUp = true;
    reply->studentStatus << raised;
    return reply;
}

} // namespace classroomtest
