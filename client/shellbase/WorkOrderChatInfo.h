#pragma once
// The work order a support chat belongs to, filled from the work-order service's keys
// "ticketId", "groupId" and "state"; -1 stands for none.
#include <QMetaType>
#include <QString>

struct WorkOrderChatInfo {
    int ticketId = -1;
    QString groupId;
    int state = -1;
};
Q_DECLARE_METATYPE(WorkOrderChatInfo)
