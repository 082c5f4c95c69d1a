#pragma once
// One team of the team-choice windows and one seat of it. Seat i of a team is seat number i + 1;
// seats are appended but never dropped: a leaving member's entry goes and a free seat is appended.
#include "CTeamClassSocket.h"

#include <QList>
#include <QString>

struct CTeamClassStudentItemInfo {
    QString userId; // empty: a free seat
    QString name;
    QString avatar;
    QString occupyStatus; // "CONFIRM_ASSIGNED" once the member's place is confirmed

    bool isFree() const { return userId.isEmpty(); }
};

struct CTeamClassListItemInfo {
    int groupSeq = -1;
    QString groupName;
    QList<CTeamClassStudentItemInfo> students;
};

namespace teamclass {

// The room's capacity decides the seats; a negative one is taken as 0 and a garbled one far
// above any team as kMaxTeamCapacity, with a warning line.
constexpr int kMaxTeamCapacity = 100;
int boundedCapacity(int capacity);

extern const char kConfirmAssigned[];

// A team of @p group with exactly @p capacity seats (bounded), filled from its students in order.
CTeamClassListItemInfo teamOf(const StudentGroup& group, int capacity, bool withOccupyStatus);
// Removes the first seat of @p userId and appends a free seat; false when none matched (always
// for an empty id, which names no member).
bool leaveSeat(CTeamClassListItemInfo& team, const QString& userId);
// Appends free seats up to @p capacity (bounded); larger teams keep their seats.
void growTo(CTeamClassListItemInfo& team, int capacity);
// The confirmation of a member: its seat, or the given seat number, becomes confirmed.
void confirmSeat(CTeamClassListItemInfo& team, const JoinAllocatedGroupInfo& info);

} // namespace teamclass
