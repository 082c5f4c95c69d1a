#pragma once
// The window that shows the team the system assigned. Least form: the capacity the room reports and
// the enter signal.
#include "CTeamClassSocket.h"

#include <QWidget>

class CSystemTeamClassWidget : public QWidget
{
    Q_OBJECT
public:
    explicit CSystemTeamClassWidget(QWidget* parent);

    void updateGroupAllocateStatusInfo(const GroupAllocateStatusInfo& info);
    void cancelAllocatedGroup(const CancelAllocatedGroupInfo& info);
    void userConfirmAllocatedGroup(const JoinAllocatedGroupInfo& info);
    void updateGroupStudentCapacity(int capacity);
    int groupStudentCapacity() const { return m_capacity; }
    void appThemeColorChanged() {}

signals:
    void sigEnterClassRoom();

private:
    int m_capacity = 6;
};
