/*
 * Takes the capacity and the manual-choice flag from a status record; a later capacity update
 * replaces the capacity alone.
 */
#include "CTeamClassWidget.h"

CTeamClassWidget::CTeamClassWidget(QWidget* parent)
    : QWidget(parent)
{
}

void CTeamClassWidget::updateGroupAllocateStatusInfo(const GroupAllocateStatusInfo& info)
{
    m_capacity = info.groupStudentCapacity;
    m_manualChoose = info.openManualChooseGroup;
}

// The five group events change no state here, so after them the capacity and the flag still read
// as last reported.
void CTeamClassWidget::addAllocatedGroup(const StudentGroup&) {}
void CTeamClassWidget::selfChooseAllocatedGroup(const ChooseAllocatedGroupInfo&) {}
void CTeamClassWidget::chooseAllocatedGroup(const ChooseAllocatedGroupInfo&) {}
void CTeamClassWidget::cancelAllocatedGroup(const CancelAllocatedGroupInfo&) {}
void CTeamClassWidget::userConfirmAllocatedGroup(const JoinAllocatedGroupInfo&) {}

void CTeamClassWidget::updateGroupStudentCapacity(int capacity)
{
    m_capacity = capacity;
}
