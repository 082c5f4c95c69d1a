/*
 * Turns the room's student groups into seat lists and edits those lists as members leave, are
 * confirmed or the capacity grows. teamOf and growTo take their seat count through
 * boundedCapacity, while leaveSeat and confirmSeat keep the number of seats as it is.
 */
#include "CTeamClassListItemInfo.h"

#include "YqUserInfo.h"

#include <QDebug>

namespace teamclass {

const char kConfirmAssigned[] = "CONFIRM_ASSIGNED";

int boundedCapacity(int capacity)
{
    // A capacity of 150 gives 100 and -3 gives 0, so the loops that append seats have a fixed
    // upper limit.
    const int bounded = qBound(0, capacity, kMaxTeamCapacity);
    if (bounded != capacity)
        qWarning() << "team class: capacity" << capacity << "taken as" << bounded;
    return bounded;
}

CTeamClassListItemInfo teamOf(const StudentGroup& group, int capacity, bool withOccupyStatus)
{
    CTeamClassListItemInfo team;
    team.groupSeq = group.seq;
    team.groupName = group.name;
    const int seats = boundedCapacity(capacity);
    for (int k = 0; k < seats; ++k) {
        CTeamClassStudentItemInfo seat;
        // Places past the end of the student list, and null entries in it, become free seats: 2
        // students in a team of 4 leave seats 3 and 4 free. Students beyond the capacity get no
        // seat.
        const YqUserInfo* student = k < group.students.size() ? group.students.at(k) : nullptr;
        if (student) {
            seat.userId = student->userId;
            seat.name = student->name;
            seat.avatar = student->avatar;
            if (withOccupyStatus)
                seat.occupyStatus = student->occupyStatus;
        }
        team.students.append(seat);
    }
    return team;
}

bool leaveSeat(CTeamClassListItemInfo& team, const QString& userId)
{
    if (userId.isEmpty())
        return false;
    for (int i = 0; i < team.students.size(); ++i) {
        if (team.students.at(i).userId == userId) {
            // The members behind the leaver move one seat forward: A, B, C, free becomes A, C,
            // free, free when B leaves.
            team.students.removeAt(i);
            team.students.append(CTeamClassStudentItemInfo());
            return true;
        }
    }
    return false;
}

void growTo(CTeamClassListItemInfo& team, int capacity)
{
    const int seats = boundedCapacity(capacity);
    while (team.students.size() < seats)
        team.students.append(CTeamClassStudentItemInfo());
}

void confirmSeat(CTeamClassListItemInfo& team, const JoinAllocatedGroupInfo& info)
{
    const YqUserInfo& user = info.userInfo;
    if (team.groupSeq != user.groupSeq)
        return;
    // The seat the member already holds wins over the seat number in the message, so a seated
    // member is not entered a second time.
    for (CTeamClassStudentItemInfo& seat : team.students) {
        if (!seat.isFree() && seat.userId == user.userId) {
            seat.occupyStatus = QLatin1String(kConfirmAssigned);
            return;
        }
    }
    const int index = info.allocatedGroupSeatIndex;
    // Seat numbers start at 1, so seat 3 is index 2; 0 or a number past the last seat leaves the
    // team unchanged.
    if (index < 1 || index > team.students.size())
        return;
    CTeamClassStudentItemInfo& seat = team.students[index - 1];
    seat.userId = user.userId;
    seat.name = user.name;
    seat.avatar = user.avatar;
    seat.occupyStatus = QLatin1String(kConfirmAssigned);
}

} // namespace teamclass
