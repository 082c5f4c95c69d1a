// Readers of the user, group and hand-over records the room server sends in acknowledgements and
// events. They touch only their arguments, except parseReputations, which compares with the own
// user on the core's thread.
#include "CSocketControlImpl.h"

#include "CYqYavCore.h"
#include "SocketAck.h"

using namespace sioread;

// Changes nothing when the message is not an object, so a new record stays as constructed. Fields
// not read here, such as lianMai, keep their value when an existing record is passed in.
void CSocketControlImpl::parseUserInfo(const sio::message::ptr& message, YqUserInfo& user)
{
    if (!isObject(message))
        return;
    user.userId = string(message, "userId");
    user.name = string(message, "name");
    user.avatar = string(message, "avatar");
    user.role = string(message, "role");
    user.roleName = string(message, "roleName");
    user.groupName = string(message, "groupName");
    user.tutorId = string(message, "tutorId");
    user.sessionId = string(message, "sessionId");
    user.teacherRealmGroupName = string(message, "teacherRealmGroupName");
    user.tutorRealmGroupName = string(message, "tutorRealmGroupName");
    user.ua = string(message, "ua");
    user.occupyStatus = string(message, "occupyStatus");
    user.groupSeq = int32(message, "groupSeq");
    user.coinCount = int32(message, "coinCount");
    user.teacherRealmGroupSeq = int32(message, "teacherRealmGroupSeq");
    user.tutorRealmGroupSeq = int32(message, "tutorRealmGroupSeq");
    user.online = boolean(message, "online");
    user.onMic = boolean(message, "onMic");
    user.onVideo = boolean(message, "onVideo");
    user.onChat = boolean(message, "onChat");
    user.robot = boolean(message, "robot");

    if (const sio::message::ptr position = object(message, "position")) {
        user.positionKind = string(position, "position");
        // A seat once taken is only left through the seat events, never by a later record.
        if (user.positionKind == QLatin1String("table") || user.positionKind == QLatin1String("wall"))
            user.onTableOrWall = true;
        user.positionX = int32(position, "x");
        user.positionY = int32(position, "y");
        // The presence of "scaleLeft" decides for all four scales. Without it the scales already
        // in the record stay, while x and y above have been replaced.
        if (has(position, "scaleLeft")) {
            user.scaleLeft = static_cast<float>(real(position, "scaleLeft"));
            user.scaleTop = static_cast<float>(real(position, "scaleTop"));
            user.scaleWidth = static_cast<float>(real(position, "scaleWidth"));
            user.scaleHeight = static_cast<float>(real(position, "scaleHeight"));
        }
    }
    // Without the map the earlier thumbUpCount is kept and not reset.
    if (const sio::message::ptr praise = object(message, "praiseCountMap"))
        user.thumbUpCount = int32(praise, "thumbUp");
}

void CSocketControlImpl::parseSimpleUserInfo(const sio::message::ptr& message, YqSimpleUserInfo& user)
{
    if (!isObject(message))
        return;
    user.userId = string(message, "userId");
    user.name = string(message, "name");
    user.avatar = string(message, "avatar");
}

// Students are added to the list without clearing it first, so a group that was already filled
// would hold them twice; the callers here pass a new one.
void CSocketControlImpl::parseGroupInfo(const sio::message::ptr& object, StudentGroup& group)
{
    if (!isObject(object))
        return;
    group.seq = int32(object, "seq");
    group.name = string(object, "name");
    group.aliasName = string(object, "aliasName");
    group.onMic = boolean(object, "onMic");
    group.onVideo = boolean(object, "onVideo");
    group.onChat = boolean(object, "onChat");
    if (const sio::message::ptr students = array(object, "students")) {
        for (const sio::message::ptr& element : students->get_vector()) {
            // Each student is allocated separately and the group keeps the raw pointer. An element
            // that is not an object still adds a record, left as constructed, so the count equals
            // the length of the array.
            auto* user = new YqUserInfo();
            parseUserInfo(element, *user);
            group.students.append(user);
        }
    }
}

// Reads the overall state and then one row per tutor. Rows are appended, so a record used again
// would keep its earlier rows.
void CSocketControlImpl::parseTutorSwitchInfos(const sio::message::ptr& object, TutorSwitchInfos& infos)
{
    if (!isObject(object))
        return;
    infos.singleTutor = boolean(object, "singleTutor");
    infos.status = string(object, "status");
    if (const sio::message::ptr rows = array(object, "tutorSwitchInfos")) {
        for (const sio::message::ptr& element : rows->get_vector()) {
            if (!isObject(element))
                continue;
            // The values are matched to the fields by position, so their order must follow the
            // declaration of the row type: id, name, status.
            infos.tutorSwitchInfos.append(
                {string(element, "tutorId"), string(element, "tutorName"), string(element, "tutorStatus")});
        }
    }
}

// Appends the string elements in their order, duplicates included. Earlier entries stay, and a
// message that is not an array leaves the list as it was.
void CSocketControlImpl::parseArrayString(const sio::message::ptr& message, QList<QString>& list)
{
    if (!isArray(message))
        return;
    for (const sio::message::ptr& element : message->get_vector()) {
        if (isString(element))
            list.append(toString(element));
    }
}

// Unlike parseArrayString it does not filter by type: every element is converted and appended, so
// three elements give three entries.
void CSocketControlImpl::parseSpuIds(const sio::message::ptr& object, QStringList& list)
{
    if (const sio::message::ptr ids = array(object, "spuIds")) {
        for (const sio::message::ptr& element : ids->get_vector())
            list.append(toString(element));
    }
}

// Works in two stages: all users' entries are collected first, then the core's thread picks the
// one of the own user. If no entry matches, nothing is announced.
void CSocketControlImpl::parseReputations(const sio::message::ptr& message) const
{
    if (!isArray(message))
        return;
    // Read on this thread; the own id is compared on the core's.
    QList<QPair<QString, QStringList>> entries;
    for (const sio::message::ptr& element : message->get_vector()) {
        if (!isObject(element))
            continue;
        QStringList reputations;
        parseArrayString(value(element, "reputations"), reputations);
        entries.append({string(element, "userId"), reputations});
    }
    // With nothing collected there can be no match, so the core is not troubled.
    if (entries.isEmpty())
        return;
    CYqYavCore::instance()->postToCore([entries](CYqYavCore& core) {
        for (const auto& entry : entries) {
            if (entry.first == core.loginInfo.selfInfo.userId) {
                // The list is copied to the heap, so the pointer handed out does not depend on the
                // captured entries, which end with the function.
                emitResponse(SE_REPUTATIONS, QString(), 0, new QStringList(entry.second));
                // Stops at the first match: if the own id occurs twice, the later entry is ignored
                // and the code is raised once.
                return;
            }
        }
    });
}

// Makes both id lists agree with the flags of one user. For "u1", seated but without lianMai,
// seatIds "u2" becomes "u2", "u1", and "u1" is taken out of rtVoiceIds. Calling it again with the
// same user changes nothing.
void CSocketControlImpl::syncSeatIds(QStringList& seatIds, QStringList& rtVoiceIds, const YqUserInfo& user)
{
    // A record that was never filled has no id; without this test an empty entry could get into
    // the lists.
    if (user.userId.isEmpty())
        return;
    auto follow = [&user](QStringList& ids, bool listed) {
        // Removal takes out every occurrence, while adding happens only if the id is absent, so
        // this function itself creates no duplicates and leaves the order of the other ids alone.
        if (!listed)
            ids.removeAll(user.userId);
        else if (!ids.contains(user.userId))
            ids.append(user.userId);
    };
    follow(seatIds, user.onTableOrWall);
    follow(rtVoiceIds, user.lianMai);
}

// Applies the rule to each student in the groups. Ids of users who are in none of these groups
// stay in the lists, so this updates them and does not rebuild them.
void CSocketControlImpl::syncSeatIdsFromGroups(QStringList& seatIds, QStringList& rtVoiceIds,
                                               const QList<StudentGroup>& groups)
{
    for (const StudentGroup& group : groups) {
        for (const YqUserInfo* student : group.students) {
            // The groups hold raw pointers, so a null entry is passed over before it is
            // dereferenced.
            if (student)
                syncSeatIds(seatIds, rtVoiceIds, *student);
        }
    }
}

// Returns a newly allocated page that the caller has to take over. Without groups the page is
// still returned, with an empty list, so an empty result is not shown by null.
StudentPage* CSocketControlImpl::readStudentPage(const sio::message::ptr& data)
{
    auto* page = new StudentPage();
    page->currPageNum = int32(data, "currPageNum");
    if (const sio::message::ptr groups = array(data, "studentGroups")) {
        for (const sio::message::ptr& element : groups->get_vector()) {
            // Elements that are not objects are skipped here, whereas parseGroupInfo keeps a
            // record for such an element among the students.
            if (!isObject(element))
                continue;
            StudentGroup group;
            parseGroupInfo(element, group);
            page->studentGroups.append(group);
        }
    }
    return page;
}
