/*
 * Lets a student see, choose and confirm a group in a team class and reports the server's group
 * changes to the client. The three requests leave through emitSocket, and each answer handler ends
 * in one result, on failure too. Events come in through the eventBindings table; choosing,
 * cancelling and joining arrive singly or as a chunk, and both forms use the same reader, so their
 * records are filled alike. Group records hold pointers to student objects, so the functions at
 * the top free those together with the record.
 */
#include "CTeamClassSocket.h"

#include "CSocketControlImpl.h"
#include "ChannelFrame.h"
#include "SocketAck.h"
#include "SocketRecords.h"

#include <QDebug>

// Frees the students of all groups in the record but not the record itself. Clearing the selected
// group's list matters because qDeleteAll leaves the pointers in place: a second call would delete
// the same students again.
void deleteTeamClassGroups(GroupAllocateStatusInfo& info)
{
    deleteStudentGroups(info.allocatedStudentGroups);
    qDeleteAll(info.selectedStudentGroup.students);
    info.selectedStudentGroup.students.clear();
}

// Replaces a plain delete, which would free the lists but not the student objects their pointers
// lead to. The students have to go first, while the record can still be read.
void SocketPayloadTraits<GroupAllocateStatusInfo>::destroy(GroupAllocateStatusInfo* info)
{
    if (!info)
        return;
    deleteTeamClassGroups(*info);
    delete info;
}

// The same rule for a single group. The list needs no clearing here, since the group that holds it
// is deleted right after.
void SocketPayloadTraits<StudentGroup>::destroy(StudentGroup* group)
{
    if (!group)
        return;
    qDeleteAll(group->students);
    delete group;
}

namespace {

// A chunk event: one record per object element, read like the single event; nothing for a
// message that is not an array.
template <typename Record, typename Read>
void reportChunk(const sio::message::ptr& data, SignalEventType code, Read read)
{
    if (!sioread::isArray(data))
        return;
    auto list = std::make_unique<QList<Record>>();
    // Elements that are not objects are left out without ending the loop: an object, a number and
    // another object give two records. An empty array is still reported, as an empty list.
    for (const sio::message::ptr& element : data->get_vector()) {
        if (!sioread::isObject(element))
            continue;
        // Has to be a new record in each round: praiseChooseAllocatedGroupInfo leaves members
        // without a key untouched, so a reused one would carry a value over from the previous
        // element.
        Record record;
        read(element, record);
        list->append(record);
    }
    CSocketControlImpl::respond(code, std::move(list));
}

// The user's and the group's values lie side by side in one object, so it is read twice.
// praiseJoinAllocatedGroupInfo alone leaves userInfo unfilled; both join events therefore go
// through here.
void readJoin(const sio::message::ptr& object, JoinAllocatedGroupInfo& info)
{
    CSocketControlImpl::parseUserInfo(object, info.userInfo);
    CTeamClassSocket::praiseJoinAllocatedGroupInfo(object, info);
}

} // namespace

CTeamClassSocket::CTeamClassSocket(CSocketControlImpl* impl)
    : m_impl(impl)
{
}

CTeamClassSocket::~CTeamClassSocket() = default;

// A single event and its chunk form have separate rows because their payloads differ: an object in
// one, an array in the other. The static table is built once and the reference to it stays valid.
const std::vector<channelframe::Binding<CTeamClassSocket>>& CTeamClassSocket::eventBindings()
{
    static const std::vector<channelframe::Binding<CTeamClassSocket>> table = {
        {"add_allocated_group", &CTeamClassSocket::on_add_allocated_group_event},
        {"choose_allocated_group", &CTeamClassSocket::on_choose_allocated_group_event},
        {"choose_allocated_group_chunk", &CTeamClassSocket::on_choose_allocated_group_chunk_event},
        {"cancel_allocated_group", &CTeamClassSocket::on_cancel_allocated_group_event},
        {"cancel_allocated_group_chunk", &CTeamClassSocket::on_cancel_allocated_group_chunk_event},
        {"join_user_group", &CTeamClassSocket::on_join_user_group_event},
        {"join_user_group_chunk", &CTeamClassSocket::on_join_user_group_chunk_event},
        {"update_group_config", &CTeamClassSocket::on_update_group_config_event},
        {"close_manual_choose_group", &CTeamClassSocket::on_close_manual_choose_group_event},
    };
    return table;
}

void CTeamClassSocket::bind_event(std::shared_ptr<sio::socket> socket)
{
    if (socket)
        channelframe::bindAll(m_impl, *socket, this);
}

// Passes the request to the shared sender that also watches for a missing answer. The ack lambdas
// capture this, so the object has to outlive the requests that are still open.
void CTeamClassSocket::emitSocket(const char* event, const sio::message::list& args,
                                  std::function<void(const sio::message::list&)> ack, channelframe::FailureReport failure)
{
    channelframe::ChannelAckDeadlines::instance().send(m_impl, event, args, std::move(ack), std::move(failure));
}

void CTeamClassSocket::groupAllocateStatus()
{
    qDebug() << "groupAllocateStatus";
    // Status 1 is also what the ack handler reports for a refused answer, so the listener needs
    // only one failure case for this code.
    emitSocket("group_allocate_status", {}, [this](const sio::message::list& ack) { on_group_allocate_status_ack(ack); },
               channelframe::failureAs(SE_GROUP_ALLOCATE_STATUS_ACK, 1));
}

void CTeamClassSocket::chooseAllocatedGroup(int allocatedGroupSeq)
{
    qDebug() << "chooseAllocatedGroup";
    const sio::message::ptr object = sio::object_message::create();
    object->get_map()["allocatedGroupSeq"] = sio::int_message::create(allocatedGroupSeq);
    // The handler takes the group number from the request and not from the reply. Capturing it by
    // value keeps it with its own request, so two choices in flight cannot mix up their numbers.
    emitSocket("choose_allocated_group", sio::message::list(object), [this, allocatedGroupSeq](const sio::message::list& ack) {
        on_choose_allocated_group_ack(ack, allocatedGroupSeq);
    }, channelframe::failureAs(SE_CHOOSE_ALLOCATED_GROUP_ACK, 1));
}

void CTeamClassSocket::confirmAllocatedGroup()
{
    qDebug() << "confirmAllocatedGroup";
    // The failure status is 0 here, not 1 as in the other two requests: under this code 1 means
    // confirmed and 0 means not confirmed.
    emitSocket("confirm_allocated_group", {}, [this](const sio::message::list& ack) { on_confirm_allocated_group_ack(ack); },
               channelframe::failureAs(SE_CONFIRM_ALLOCATED_GROUP_ACK, 0));
}

void CTeamClassSocket::on_group_allocate_status_ack(const sio::message::list& ack)
{
    bool success = false;
    QString text;
    const sio::message::ptr data = m_impl->parseCommonAck(QStringLiteral("group_allocate_status"), ack, success, text);
    // A success without data counts as a failure, since there would be no state to show. The error
    // text is dropped here, while on_choose_allocated_group_ack passes it on.
    if (!success || !data) {
        CSocketControlImpl::respond(SE_GROUP_ALLOCATE_STATUS_ACK, QString(), 1);
        return;
    }
    auto info = std::make_unique<GroupAllocateStatusInfo>();
    info->showGroupPanel = sioread::boolean(data, "showGroupPanel");
    info->openManualChooseGroup = sioread::boolean(data, "openManualChooseGroup");
    info->groupStudentCapacity = sioread::int32(data, "groupStudentCapacity");
    info->standardStartTime = sioread::int64(data, "standardStartTime");
    info->time = sioread::int64(data, "time");
    // Both group parts are optional: without the array the list stays empty, and without the
    // selected object that group keeps its defaults. The rest of the record is reported either
    // way.
    praiseStudentGroupList(&info->allocatedStudentGroups, sioread::array(data, "allocatedStudentGroups"));
    if (const sio::message::ptr selected = sioread::object(data, "selectedStudentGroup"))
        CSocketControlImpl::parseGroupInfo(selected, info->selectedStudentGroup);
    CSocketControlImpl::respond(SE_GROUP_ALLOCATE_STATUS_ACK, std::move(info));
}

void CTeamClassSocket::on_choose_allocated_group_ack(const sio::message::list& ack, int allocatedGroupSeq)
{
    bool success = false;
    QString text;
    const sio::message::ptr data = m_impl->parseCommonAck(QStringLiteral("choose_allocated_group"), ack, success, text);
    if (!success || !data) {
        CSocketControlImpl::respond(SE_CHOOSE_ALLOCATED_GROUP_ACK, text, 1);
        return;
    }
    // Fills only the two numbers and leaves the user's members at their defaults, as the reply
    // concerns the caller's own choice. A request for group 3 answered with
    // allocatedGroupSeatIndex 2 gives group 3, seat 2.
    auto info = std::make_unique<ChooseAllocatedGroupInfo>();
    info->allocatedGroupSeq = allocatedGroupSeq;
    info->allocatedGroupSeatIndex = sioread::int32(data, "allocatedGroupSeatIndex");
    CSocketControlImpl::respond(SE_CHOOSE_ALLOCATED_GROUP_ACK, std::move(info));
}

void CTeamClassSocket::on_confirm_allocated_group_ack(const sio::message::list& ack)
{
    bool success = false;
    QString text;
    m_impl->parseCommonAck(QStringLiteral("confirm_allocated_group"), ack, success, text);
    // The reply's data and error text are not used; the status alone carries the outcome.
    CSocketControlImpl::respond(SE_CONFIRM_ALLOCATED_GROUP_ACK, QString(), success ? 1 : 0);
}

void CTeamClassSocket::praiseStudentGroupList(QList<StudentGroup>* groups, const sio::message::ptr& array)
{
    if (!groups || !sioread::isArray(array))
        return;
    for (const sio::message::ptr& element : array->get_vector()) {
        if (!sioread::isObject(element))
            continue;
        StudentGroup group;
        CSocketControlImpl::parseGroupInfo(element, group);
        // The list's copy takes over the student pointers, so the local group must not delete them
        // at the end of the round. For the status record they are freed later by
        // deleteTeamClassGroups.
        groups->append(group);
    }
}

void CTeamClassSocket::praiseChooseAllocatedGroupInfo(const sio::message::ptr& object, ChooseAllocatedGroupInfo& info)
{
    // Each key is tested, so a message with only userId and allocatedGroupSeq leaves the other
    // four members, leaveGroupSeq among them, at the values they had.
    if (sioread::has(object, "userId"))
        info.userId = sioread::string(object, "userId");
    if (sioread::has(object, "name"))
        info.name = sioread::string(object, "name");
    if (sioread::has(object, "avatar"))
        info.avatar = sioread::string(object, "avatar");
    if (sioread::has(object, "leaveGroupSeq"))
        info.leaveGroupSeq = sioread::int32(object, "leaveGroupSeq");
    if (sioread::has(object, "allocatedGroupSeq"))
        info.allocatedGroupSeq = sioread::int32(object, "allocatedGroupSeq");
    if (sioread::has(object, "allocatedGroupSeatIndex"))
        info.allocatedGroupSeatIndex = sioread::int32(object, "allocatedGroupSeatIndex");
}

void CTeamClassSocket::praiseCancelAllocatedGroupInfo(const sio::message::ptr& object, CancelAllocatedGroupInfo& info)
{
    if (!sioread::isObject(object))
        return;
    // In contrast to the choose reader, both members are assigned without a test for the key, so a
    // missing key also overwrites what the record held.
    info.userId = sioread::string(object, "userId");
    info.cancelAllocatedGroupSeq = sioread::int32(object, "cancelAllocatedGroupSeq");
}

void CTeamClassSocket::praiseJoinAllocatedGroupInfo(const sio::message::ptr& object, JoinAllocatedGroupInfo& info)
{
    if (!sioread::isObject(object))
        return;
    info.groupAliasName = sioread::string(object, "groupAliasName");
    info.confirmAllocatedGroupAheadUserId = sioread::string(object, "confirmAllocatedGroupAheadUserId");
    info.allocatedGroupSeatIndex = sioread::int32(object, "allocatedGroupSeatIndex");
}

void CTeamClassSocket::on_add_allocated_group_event(const std::string&, const sio::message::ptr& data, bool, sio::message::list&)
{
    qDebug() << "on_add_allocated_group_event";
    // A message that is not an object is dropped without a result; the other single events that
    // carry data follow the same rule.
    if (!sioread::isObject(data))
        return;
    auto group = std::make_unique<StudentGroup>();
    CSocketControlImpl::parseGroupInfo(data, *group);
    CSocketControlImpl::respond(SE_ADD_ALLOCATED_GROUP_EVENT, std::move(group));
}

void CTeamClassSocket::on_choose_allocated_group_event(const std::string&, const sio::message::ptr& data, bool, sio::message::list&)
{
    qDebug() << "socket event: on_choose_allocated_group_event";
    if (!sioread::isObject(data))
        return;
    // Delivers one bare record, while the chunk event delivers a QList of them under its own code.
    // A listener must not read the payload of one code as that of the other.
    auto info = std::make_unique<ChooseAllocatedGroupInfo>();
    praiseChooseAllocatedGroupInfo(data, *info);
    CSocketControlImpl::respond(SE_CHOOSE_ALLOCATED_GROUP_EVENT, std::move(info));
}

void CTeamClassSocket::on_choose_allocated_group_chunk_event(const std::string&, const sio::message::ptr& data, bool,
                                                             sio::message::list&)
{
    qDebug() << "socket event: on_choose_allocated_group_chunk_event";
    reportChunk<ChooseAllocatedGroupInfo>(data, SE_CHOOSE_ALLOCATED_GROUP_CHUNK_EVENT, &praiseChooseAllocatedGroupInfo);
}

void CTeamClassSocket::on_cancel_allocated_group_event(const std::string&, const sio::message::ptr& data, bool, sio::message::list&)
{
    qDebug() << "socket event: on_cancel_allocated_group_event";
    if (!sioread::isObject(data))
        return;
    auto info = std::make_unique<CancelAllocatedGroupInfo>();
    praiseCancelAllocatedGroupInfo(data, *info);
    CSocketControlImpl::respond(SE_CANCEL_ALLOCATED_GROUP_EVENT, std::move(info));
}

void CTeamClassSocket::on_cancel_allocated_group_chunk_event(const std::string&, const sio::message::ptr& data, bool,
                                                             sio::message::list&)
{
    qDebug() << "socket event: on_cancel_allocated_group_chunk_event";
    reportChunk<CancelAllocatedGroupInfo>(data, SE_CANCEL_ALLOCATED_GROUP_CHUNK_EVENT, &praiseCancelAllocatedGroupInfo);
}

void CTeamClassSocket::on_join_user_group_event(const std::string&, const sio::message::ptr& data, bool, sio::message::list&)
{
    qDebug() << "socket event: on_join_user_group_event";
    if (!sioread::isObject(data))
        return;
    auto info = std::make_unique<JoinAllocatedGroupInfo>();
    readJoin(data, *info);
    CSocketControlImpl::respond(SE_JOIN_USER_GROUP_EVENT, std::move(info));
}

void CTeamClassSocket::on_join_user_group_chunk_event(const std::string&, const sio::message::ptr& data, bool, sio::message::list&)
{
    qDebug() << "socket event: on_join_user_group_chunk_event";
    reportChunk<JoinAllocatedGroupInfo>(data, SE_JOIN_USER_GROUP_CHUNK_EVENT, &readJoin);
}

void CTeamClassSocket::on_update_group_config_event(const std::string&, const sio::message::ptr& data, bool, sio::message::list&)
{
    qDebug() << "socket event: on_update_group_config_event";
    if (!sioread::isObject(data))
        return;
    // The new capacity travels as the status number, without a record: groupStudentCapacity 6
    // gives status 6. Under this code the status is therefore a count and no sign of success or
    // failure.
    CSocketControlImpl::respond(SE_UPDATE_GROUP_CONFIG_EVENT, QString(), sioread::int32(data, "groupStudentCapacity"));
}

void CTeamClassSocket::on_close_manual_choose_group_event(const std::string&, const sio::message::ptr&, bool, sio::message::list&)
{
    qDebug() << "socket event: on_close_manual_choose_group_event";
    // The event itself is the whole news: its message is not looked at, so the result is raised
    // even when the message is missing.
    CSocketControlImpl::respond(SE_CLOSE_MANUAL_CHOOSE_GROUP_EVENT);
}
