#pragma once
// The before-class team-choice window of a team class. Least form: the capacity and the
// allocation as the room reports them; the enter signal.
#include "CTeamClassSocket.h"

#include <QWidget>

class CTeamClassWidget : public QWidget
{
    Q_OBJECT
public:
    explicit CTeamClassWidget(QWidget* parent);

    // Reads the flags and the capacity; the groups stay the record's.
    void updateGroupAllocateStatusInfo(const GroupAllocateStatusInfo& info);
    void addAllocatedGroup(const StudentGroup& group);
    void selfChooseAllocatedGroup(const ChooseAllocatedGroupInfo& info);
    void chooseAllocatedGroup(const ChooseAllocatedGroupInfo& info);
    void cancelAllocatedGroup(const CancelAllocatedGroupInfo& info);
    void userConfirmAllocatedGroup(const JoinAllocatedGroupInfo& info);
    void updateGroupStudentCapacity(int capacity);
    int groupStudentCapacity() const { return m_capacity; }
    bool isManualChoose() const { return m_manualChoose; }
    void appThemeColorChanged() {}

signals:
    void sigEnterClassRoom();

private:
    int m_capacity = 6;
    bool m_manualChoose = false;
};
