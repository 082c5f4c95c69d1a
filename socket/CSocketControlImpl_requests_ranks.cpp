// Roll call, ranking lists, the group view and the after-class team ranking.
#include "CSocketControlImpl.h"

#include "CSocketControl.h"
#include "CYqYavCore.h"
#include "RoomAckReading.h"
#include "RoomRequestRecords.h"

#include <QDebug>

using namespace roomack;
using namespace sioread;

namespace {

// An empty filter is sent as an explicit null, so the key is still present in the request and an
// empty string never goes out.
sio::message::ptr stringOrNull(const QString& value)
{
    return value.isEmpty() ? sio::null_message::create() : str(value);
}

// Takes the entry by reference to RankUserInfo, which lets on_rank_show_ack use it both for list
// rows and for the user's own figures, written straight into the RankInfo record.
void readRankEntry(const sio::message::ptr& object, RankUserInfo& entry)
{
    entry.userId = string(object, "userId");
    entry.userName = string(object, "userName");
    entry.userAvatar = string(object, "userAvatar");
    entry.coinCount = int32(object, "coinCount");
    entry.praisedCount = int32(object, "praisedCount");
    entry.rankNo = int32(object, "rankNo");
    entry.number = int32(object, "number");
}

// Fits a group into the record made for users: the group number becomes the userId text, so
// groupSeq 12 gives "12", and the group name becomes the userName. The avatar is not filled in.
void readGroupRankEntry(const sio::message::ptr& object, RankUserInfo& entry)
{
    entry.userId = QString::number(int64(object, "groupSeq"));
    entry.userName = string(object, "groupName");
    entry.coinCount = int32(object, "coinCount");
    entry.praisedCount = int32(object, "praisedCount");
    entry.rankNo = int32(object, "rankNo");
    entry.number = int32(object, "number");
}

} // namespace

// Asks for one page of the roster, real or imitation, with the filters given. Both kinds are
// answered in on_get_muter_roster_ack, which does not learn which of them was asked for.
void CSocketControlImpl::getMusterRoster(bool imitation, int pageNum, const QString& searchTutorId,
                                         const QString& searchUA, const QString& searchOnline,
                                         const QString& searchSignOnState, const QString& sortType)
{
    qDebug().noquote() << "getMusterRoster" << (imitation ? "true" : "false") << pageNum << searchTutorId << searchUA
                       << searchOnline << searchSignOnState << sortType;
    // Pages count from 1; 0 or a negative number sends nothing, so no answer will follow either.
    if (pageNum < 1)
        return;
    sio::message::ptr object = sio::object_message::create();
    // The imitation list gets no "searchTutorId" key at all, which differs from the null that an
    // empty filter produces for the real list.
    if (!imitation)
        set(object, "searchTutorId", stringOrNull(searchTutorId));
    set(object, "searchUA", stringOrNull(searchUA));
    // Three outcomes from one text: empty gives null, meaning no filter; "false" in any letter
    // case or "0" gives false; any other text, such as "true" or "1", gives true.
    if (searchOnline.isEmpty()) {
        set(object, "searchOnline", sio::null_message::create());
    } else {
        const bool offline = searchOnline.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0
                             || searchOnline == QLatin1String("0");
        set(object, "searchOnline", sio::bool_message::create(!offline));
    }
    set(object, "searchSignOnState", stringOrNull(searchSignOnState));
    set(object, "sortType", stringOrNull(sortType));
    set(object, "pageNum", sio::int_message::create(pageNum));
    sendRequest(imitation ? "imitation_muster_roster_list" : "muster_roster_list", object, &CSocketControlImpl::on_get_muter_roster_ack);
}

// Reads the envelope itself, with the error text under "msg", instead of going through
// parseCommonAck as the ranking handlers do. An answer without an envelope object is dropped with
// no signal.
void CSocketControlImpl::on_get_muter_roster_ack(const sio::message::list& ack) const
{
    qDebug().noquote() << "on_get_muter_roster_ack";
    const sio::message::ptr envelope = firstObject(ack);
    if (!envelope)
        return;
    if (!boolean(envelope, "success")) {
        const QString error = string(envelope, "msg");
        qDebug().noquote() << "on_get_muter_roster_ack error:" << error;
        // A refusal is reported as a generic error carrying the server's text, and
        // sigGetMusterRosterDetail is not raised for it.
        emitResponse(SE_GENERIC_ERROR, error, 0);
        return;
    }
    MusterRosterInfo info;
    const sio::message::ptr data = value(envelope, "data");
    // If data is not an object, the signal below is still raised with the record as it was
    // constructed, so a successful answer always reaches the listener.
    if (isObject(data)) {
        info.stuCount = int32(data, "stuCount");
        info.onlineStuCount = int32(data, "onlineStuCount");
        info.signOnCount = int32(data, "signOnCount");
        info.examCount = int32(data, "examCount");
        info.totalPage = int32(data, "totalPage");
        const sio::message::ptr students = value(data, "studentStatises");
        if (isArray(students)) {
            for (const auto& element : students->get_vector()) {
                // Elements that are not objects are skipped, so studentStatises can be shorter
                // than the array received. The counts above are taken from the answer and not from
                // the rows.
                if (!isObject(element))
                    continue;
                StudentStatise row;
                row.name = string(element, "name");
                row.online = boolean(element, "online");
                row.signOnState = string(element, "signOnState");
                row.praiseCount = int32(element, "praiseCount");
                row.coinCount = int32(element, "coinCount");
                row.examSubmitCount = int32(element, "examSubmitCount");
                row.examCorrectCount = int32(element, "examCorrectCount");
                row.version = string(element, "version");
                row.shouldUpgradeVersion = boolean(element, "shouldUpgradeVersion");
                row.ua = string(element, "ua");
                info.studentStatises.append(row);
            }
        }
        const sio::message::ptr tutors = value(data, "tutors");
        if (isArray(tutors)) {
            for (const auto& element : tutors->get_vector()) {
                // The braces fill the tutor record by position, so the order user id, name, avatar
                // has to follow the order of its fields.
                if (isObject(element))
                    info.tutors.append({string(element, "userId"), string(element, "name"), string(element, "avatar")});
            }
        }
    }
    // The record is a local value, so the lambda takes a copy of it and does not depend on this
    // handler still running.
    raise([info](CSocketControl& facade) { Q_EMIT facade.sigGetMusterRosterDetail(info); });
}

void CSocketControlImpl::rankShow(bool selfClazz)
{
    qDebug().noquote() << "socket request: rankShow";
    sio::message::ptr object = sio::object_message::create();
    set(object, "selfClazz", sio::bool_message::create(selfClazz));
    // selfClazz is captured because the handler turns it into the status of the response; it is
    // not read back from the answer.
    sendRequest("rank_show", object, [this, selfClazz](const sio::message::list& ack) { on_rank_show_ack(ack, selfClazz); });
}

// Builds a heap record from two parts of the answer, the list in "rankUsers" and the user's own
// place in "myRankInfo". Either may be missing; only a data member that is not an object stops the
// response.
void CSocketControlImpl::on_rank_show_ack(const sio::message::list& ack, bool selfClazz) const
{
    bool success = false;
    QString error;
    const sio::message::ptr data = parseCommonAck(QStringLiteral("on_rank_show_ack"), ack, success, error);
    if (!isObject(data))
        return;
    auto* info = new RankInfo;
    info->rankUsersCount = int32(data, "rankUsersCount");
    const sio::message::ptr users = value(data, "rankUsers");
    if (isArray(users)) {
        for (const auto& element : users->get_vector()) {
            if (!isObject(element))
                continue;
            RankUserInfo entry;
            readRankEntry(element, entry);
            info->rankUsers.append(entry);
        }
    }
    const sio::message::ptr mine = value(data, "myRankInfo");
    // Without this object, onRank and the user's own figures keep the values RankInfo was
    // constructed with, while the list is still delivered.
    if (isObject(mine)) {
        info->onRank = boolean(mine, "onRank");
        readRankEntry(mine, *info);
    }
    // The status tells the lists apart here and is no error code: 1 when selfClazz was true, 2
    // when it was false, and 0 for the group list that on_rank_group_show_ack sends under the same
    // event.
    emitResponse(SE_RANK_SHOW_ACK, QString(), selfClazz ? 1 : 2, info);
}

// Uses the same "rank_group_show" event as afterClassPKRank, but always asks for the own group,
// gives no "scene", and has its answer read by a different handler into a different record.
void CSocketControlImpl::rankGroupShow()
{
    qDebug().noquote() << "socket request: rankGroupShow";
    sio::message::ptr object = sio::object_message::create();
    set(object, "appendSelfGroupRank", sio::bool_message::create(true));
    sendRequest("rank_group_show", object, &CSocketControlImpl::on_rank_group_show_ack);
}

// The group counterpart of on_rank_show_ack. It fills the same RankInfo type, with groups in the
// place of users, so that one response event can serve both lists.
void CSocketControlImpl::on_rank_group_show_ack(const sio::message::list& ack) const
{
    bool success = false;
    QString error;
    const sio::message::ptr data = parseCommonAck(QStringLiteral("on_rank_group_show_ack"), ack, success, error);
    if (!isObject(data))
        return;
    auto* info = new RankInfo;
    // The count is overwritten only when the answer has the key; otherwise it keeps its initial
    // value, even if groups are listed below.
    if (has(data, "rankGroupsCount"))
        info->rankUsersCount = int32(data, "rankGroupsCount");
    const sio::message::ptr groups = value(data, "rankGroups");
    if (isArray(groups)) {
        for (const auto& element : groups->get_vector()) {
            if (!isObject(element))
                continue;
            RankUserInfo entry;
            readGroupRankEntry(element, entry);
            info->rankUsers.append(entry);
        }
    }
    const sio::message::ptr mine = value(data, "myGroupRankInfo");
    if (isObject(mine)) {
        info->onRank = boolean(mine, "onRank");
        // The own group goes into the RankInfo record itself, so its userId there is the group
        // number as text and not a user's id.
        readGroupRankEntry(mine, *info);
    }
    emitResponse(SE_RANK_SHOW_ACK, QString(), 0, info);
}

// The flag is sent as one of two view names, "TUTOR_VIEW" for true and "TEACHER_VIEW" for false.
void CSocketControlImpl::switchUserGroupView(bool tutorView)
{
    qDebug().noquote() << "socket request: switch_user_group_view";
    sio::message::ptr object = sio::object_message::create();
    set(object, "viewType", sio::string_message::create(tutorView ? "TUTOR_VIEW" : "TEACHER_VIEW"));
    sendRequest("switch_user_group_view", object, &CSocketControlImpl::on_switch_user_group_view_ack);
}

void CSocketControlImpl::on_switch_user_group_view_ack(const sio::message::list& ack) const
{
    bool success = false;
    QString error;
    const sio::message::ptr data = parseCommonAck(QStringLiteral("switch_user_group_view"), ack, success, error);
    const sio::message::ptr lecturers = value(data, "lecturerInfos");
    // A refusal or a missing array emits nothing, whereas an array with no usable elements still
    // emits an empty list.
    if (!success || !isArray(lecturers))
        return;
    // The list and each lecturer in it are separate allocations. A QList of pointers does not
    // delete what it points to, so whoever releases the list has to release the lecturers as well.
    auto* list = new QList<LecturerInfo*>;
    for (const auto& element : lecturers->get_vector()) {
        if (!isObject(element))
            continue;
        auto* lecturer = new LecturerInfo;
        lecturer->userId = string(element, "userId");
        lecturer->username = string(element, "username");
        lecturer->role = string(element, "role");
        lecturer->onlineStuCount = int32(element, "onlineStuCount");
        lecturer->stuCount = int32(element, "stuCount");
        list->append(lecturer);
    }
    emitResponse(SE_SWITCH_USER_GROUP_VIEW_ACK, QString(), 0, list);
}

// The "scene" of "after_lesson" marks this use of the shared event. Its answer is read by
// on_pkgroup_rank_ack, which also expects the members of the own group.
void CSocketControlImpl::afterClassPKRank(bool appendSelfGroupRank)
{
    qDebug().noquote() << "socket request: afterClassPKRank";
    sio::message::ptr object = sio::object_message::create();
    set(object, "appendSelfGroupRank", sio::bool_message::create(appendSelfGroupRank));
    set(object, "scene", sio::string_message::create("after_lesson"));
    sendRequest("rank_group_show", object, &CSocketControlImpl::on_pkgroup_rank_ack);
}

// Reads the groups and the members of the own group here, then finishes the record on the core's
// thread. It is emitted without a record after a refusal or when the panel is switched off.
void CSocketControlImpl::on_pkgroup_rank_ack(const sio::message::list& ack) const
{
    bool success = false;
    QString error;
    const sio::message::ptr data = parseCommonAck(QStringLiteral("on_pkgroup_rank_ack"), ack, success, error);
    if (!success) {
        // Status and text are the same as for a hidden panel below, so a receiver sees both simply
        // as a response with no record.
        emitResponse(SE_PKGROUP_RANK_ACK, QString(), 0);
        return;
    }
    if (!isObject(data))
        return;
    // The panel counts as shown unless the answer says otherwise: a missing key goes on to the
    // ranking, and only a value of false stops here.
    if (has(data, "showGroupRankPanel") && !boolean(data, "showGroupRankPanel", true)) {
        emitResponse(SE_PKGROUP_RANK_ACK, QString(), 0);
        return;
    }
    // The flag is needed because ownSeq starts at 0 and ownName empty; without it a listed group
    // with number 0 and no name would pass for the own one.
    bool ownTeamGiven = false;
    int ownSeq = 0;
    QString ownName;
    const sio::message::ptr mine = value(data, "myGroupRankInfo");
    if (isObject(mine)) {
        ownTeamGiven = true;
        ownSeq = int32(mine, "groupSeq");
        ownName = string(mine, "groupName");
    }
    // The user's rank within the group comes from data itself and not from "myGroupRankInfo",
    // which describes the group as a whole.
    const int ownRankNo = int32(data, "myUserGroupRankNo");
    // Allocated only after the last early return, so none of those exits leaves the list behind.
    // From here on the pointer has to reach the result record.
    auto* groups = new QList<pkGroupInfo>;
    const sio::message::ptr rankGroups = value(data, "rankGroups");
    if (isArray(rankGroups)) {
        for (const auto& element : rankGroups->get_vector()) {
            if (!isObject(element))
                continue;
            pkGroupInfo group;
            group.groupName = string(element, "groupName");
            group.groupSeq = int32(element, "groupSeq");
            group.coinCount = int32(element, "coinCount");
            group.praisedCount = int32(element, "praisedCount");
            group.rankNo = int32(element, "rankNo");
            group.number = int32(element, "number");
            // Number and name must both agree. With an own group of 3 "Red", an element 3 "Red" is
            // marked, while 3 "Blue" and 4 "Red" are not.
            group.isMine = ownTeamGiven && group.groupSeq == ownSeq && group.groupName == ownName;
            groups->append(group);
        }
    }
    QList<userGroupInfo> members;
    const sio::message::ptr ranks = value(data, "myUserGroupRanks");
    if (isArray(ranks)) {
        for (const auto& element : ranks->get_vector()) {
            if (!isObject(element))
                continue;
            userGroupInfo user;
            user.userId = string(element, "userId");
            user.userName = string(element, "userName");
            user.userAvatar = string(element, "userAvatar");
            user.coinCount = int32(element, "coinCount");
            user.praisedCount = int32(element, "praisedCount");
            members.append(user);
        }
    }
    // Who the own user is belongs to the core's thread; the record is finished and sent there.
    CYqYavCore::instance()->postToCore([groups, members, ownRankNo](CYqYavCore& core) mutable {
        const bool student = core.isSelfStudent();
        // With ownRankNo 4 and the own user "u1", a student gets 4 on the entry "u1" and 0 on the
        // others. For anyone who is not a student all entries get 0.
        for (userGroupInfo& user : members)
            user.selfRankNo = student && core.isSelf(user.userId) ? ownRankNo : 0;
        auto* result = new rankData;
        result->groupList = groups;
        // The record takes over the group list as it is, but the members live in the lambda and
        // need a heap copy that outlasts it.
        result->userList = new QList<userGroupInfo>(members);
        emitResponse(SE_PKGROUP_RANK_ACK, QString(), 0, result);
    });
}
