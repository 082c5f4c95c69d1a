#pragma once
// Team classes: the allocation status of the class's groups, a student's choice and confirmation
// of a group, and the server's group events.
#include "SocketPayload.h"
#include "YqSocketRecords.h"
#include "YqUserInfo.h"
#include "ChannelAckDeadlines.h"
#include "ChannelFrame.h"
#include "sio_socket.h"

#include <QList>
#include <QString>

#include <memory>
#include <string>

class CSocketControlImpl;

// Payload of code 235. The user records inside the groups belong to the record's owner
// (deleteTeamClassGroups).
struct GroupAllocateStatusInfo {
    bool showGroupPanel = false;
    bool openManualChooseGroup = false;
    QList<StudentGroup> allocatedStudentGroups;
    StudentGroup selectedStudentGroup;
    int groupStudentCapacity = 6;
    qint64 standardStartTime = 0;
    qint64 time = 0;
};

// Payload of codes 237 and 238; entries of 239.
struct ChooseAllocatedGroupInfo {
    QString userId;
    QString name;
    QString avatar;
    int leaveGroupSeq = -1;
    int allocatedGroupSeq = -1;
    int allocatedGroupSeatIndex = -1;
};

// Payload of code 240; entries of 241.
struct CancelAllocatedGroupInfo {
    QString userId;
    int cancelAllocatedGroupSeq = -1;
};

// Payload of code 243; entries of 244.
struct JoinAllocatedGroupInfo {
    QString groupAliasName;
    QString confirmAllocatedGroupAheadUserId;
    int allocatedGroupSeatIndex = -1;
    YqUserInfo userInfo;
};

// Frees the user records held by the groups of a status record.
void deleteTeamClassGroups(GroupAllocateStatusInfo& info);

template <>
struct YQYAVSOCKET_EXPORT SocketPayloadTraits<GroupAllocateStatusInfo> {
    static void destroy(GroupAllocateStatusInfo* info);
};
// A group payload (code 236) owns its students.
template <>
struct YQYAVSOCKET_EXPORT SocketPayloadTraits<StudentGroup> {
    static void destroy(StudentGroup* group);
};

class CTeamClassSocket
{
public:
    explicit CTeamClassSocket(CSocketControlImpl* impl);
    virtual ~CTeamClassSocket();

    void bind_event(std::shared_ptr<sio::socket> socket);
    // The server events of this channel and their handlers, in binding order.
    static const std::vector<channelframe::Binding<CTeamClassSocket>>& eventBindings();

    // Each ends in its result: the answer, or a failure when none comes (ChannelAckDeadlines).
    void groupAllocateStatus();
    void chooseAllocatedGroup(int allocatedGroupSeq);
    void confirmAllocatedGroup();

    // Acknowledgements (network thread): codes 235, 237 and 242.
    void on_group_allocate_status_ack(const sio::message::list& ack);
    void on_choose_allocated_group_ack(const sio::message::list& ack, int allocatedGroupSeq);
    void on_confirm_allocated_group_ack(const sio::message::list& ack);

    // Server events (network thread): codes 236 to 246.
    void on_add_allocated_group_event(const std::string& name, const sio::message::ptr& data, bool needAck, sio::message::list& ack);
    void on_choose_allocated_group_event(const std::string& name, const sio::message::ptr& data, bool needAck, sio::message::list& ack);
    void on_choose_allocated_group_chunk_event(const std::string& name, const sio::message::ptr& data, bool needAck, sio::message::list& ack);
    void on_cancel_allocated_group_event(const std::string& name, const sio::message::ptr& data, bool needAck, sio::message::list& ack);
    void on_cancel_allocated_group_chunk_event(const std::string& name, const sio::message::ptr& data, bool needAck, sio::message::list& ack);
    void on_join_user_group_event(const std::string& name, const sio::message::ptr& data, bool needAck, sio::message::list& ack);
    void on_join_user_group_chunk_event(const std::string& name, const sio::message::ptr& data, bool needAck, sio::message::list& ack);
    void on_update_group_config_event(const std::string& name, const sio::message::ptr& data, bool needAck, sio::message::list& ack);
    void on_close_manual_choose_group_event(const std::string& name, const sio::message::ptr& data, bool needAck, sio::message::list& ack);

    // Appends a group per object element of an array; anything else adds nothing.
    static void praiseStudentGroupList(QList<StudentGroup>* groups, const sio::message::ptr& array);
    // Each reads an object message; the record keeps its defaults for anything else.
    static void praiseChooseAllocatedGroupInfo(const sio::message::ptr& object, ChooseAllocatedGroupInfo& info);
    static void praiseCancelAllocatedGroupInfo(const sio::message::ptr& object, CancelAllocatedGroupInfo& info);
    static void praiseJoinAllocatedGroupInfo(const sio::message::ptr& object, JoinAllocatedGroupInfo& info);

private:
    void emitSocket(const char* event, const sio::message::list& args, std::function<void(const sio::message::list&)> ack,
                    channelframe::FailureReport failure);

    CSocketControlImpl* m_impl; // not owned; set once
};
