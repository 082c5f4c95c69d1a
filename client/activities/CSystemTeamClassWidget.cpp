/*
 * Holds the group capacity, which a full status record and a single capacity update both
 * overwrite, so the later one wins.
 */
#include "CSystemTeamClassWidget.h"

CSystemTeamClassWidget::CSystemTeamClassWidget(QWidget* parent)
    : QWidget(parent)
{
}

void CSystemTeamClassWidget::updateGroupAllocateStatusInfo(const GroupAllocateStatusInfo& info)
{
    m_capacity = info.groupStudentCapacity;
}

// Cancelling or confirming a group leaves the capacity as it is.
void CSystemTeamClassWidget::cancelAllocatedGroup(const CancelAllocatedGroupInfo&) {}
void CSystemTeamClassWidget::userConfirmAllocatedGroup(const JoinAllocatedGroupInfo&) {}

void CSystemTeamClassWidget::updateGroupStudentCapacity(int capacity)
{
    m_capacity = capacity;
}
