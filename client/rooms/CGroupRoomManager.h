#pragma once
// The group (drill) rooms of a lesson: the current room, its seats and applicants, the join
// requests and the teacher's room windows. Least form: the room's state as the room server
// reports it, with the lists kept in step; the windows come with the rooms' own work, so the
// operations on them only keep their flags.
#include "CDrillRoomSocket.h"
#include "SocketEventRecords.h"
#include "YqUserInfo.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QRect>
#include <QSet>
#include <QString>
#include <QStringList>

class CDovivavMainWindow;
class QWidget;

class CGroupRoomManager : public QObject
{
    Q_OBJECT
public:
    static CGroupRoomManager* instance();

    void setRoomRealmId(const QString& realmId) { m_realmId = realmId; }
    QString getRoomRealmId() const { return m_realmId; }
    // Also sets the core's in-drill-room flag.
    void setInDrillRoom(bool in);
    bool inDrillRoom() const { return m_inRoom; }
    void setHasDrillRoom(bool has) { m_hasRoom = has; }
    bool hasDrillRoom() const { return m_hasRoom; }
    void setRoomCapacity(int capacity) { m_capacity = capacity; }
    int roomCapacity() const { return m_capacity; }
    // Elapsed seconds: 0 below -999 ms, else ms / 1000.
    void setProgressTime(qint64 elapsedMs);
    qint64 progressSeconds() const { return m_progressSeconds; }
    // Empties the realm id, the flags (also the core's), the applicants and the seats.
    void clearDrillRoomData();

    // Applicants: one entry per user id.
    void addApplyDrillRoom(const StudentNameItemInfo& applicant);
    void removeApplyDrillRoomList(const QStringList& userIds);
    void setApplyDrillRoomList(QList<StudentNameItemInfo> applicants);
    const QList<StudentNameItemInfo>& applyDrillRoomList() const { return m_applicants; }
    // Seats.
    void setDrillRoomSeatInfoList(QList<DrillRoomSeatInfo> seats);
    void updateDrillRoomSeatInfoList(QList<DrillRoomSeatInfo> seats);
    void detachDrillRoomSeatInfoList(const QStringList& userIds);
    const QList<DrillRoomSeatInfo>& drillRoomSeatInfoList() const { return m_seats; }
    // The user holds one of the room's seats.
    bool isInSeat(const QString& userId) const;
    void updateDrillRoomUserInfoList(const QList<YqUserInfo>& users);
    void updateDrillRoomUserPraiseInfoList(const QList<YqUserInfo>& users);
    void updateDrillRoomUserHandsUpInfoList(const HandsCountInfo& hands, bool up);
    void updateDrillRoomUserOnChatInfoList() {}
    void updateDrillRoomUserOnTabelInfo(const QString& userId, bool onTable);

    // The student's join request and the teacher's windows.
    void showConnectTipPanel(const QRect& area, CDovivavMainWindow* window);
    void closeConnectTipPanel();
    bool isConnectTipPanelShown() const { return m_connectTipShown; }
    void setConnectTipPanelPending(bool pending) { m_connectTipPending = pending; }
    bool isConnectTipPanelPending() const { return m_connectTipPending; }
    void closeApplyConfirmMessage() {}
    void closeConnectCreatorWidget() {}
    void showManagerStudentWidget(const QRect& windowRect, QWidget* parent);
    QMap<QString, QString> selectedUidNameList() const { return m_selected; }

    // Students in a study task.
    void resetStudyRoomInTaskList();
    void updateExamCommittedList(const QMap<QString, bool>& committed);
    void ClassroomExamStatusChanged() {}

signals:
    void sigOpenGroupRoom(const QStringList& userIds);
    void sigApplyConfirmed(bool confirmed);
    void sigStudentStatusChanged();

private:
    CGroupRoomManager() = default;

    QString m_realmId;
    bool m_inRoom = false;
    bool m_hasRoom = false;
    int m_capacity = 0;
    qint64 m_progressSeconds = 0;
    QList<StudentNameItemInfo> m_applicants;
    QList<DrillRoomSeatInfo> m_seats;
    bool m_connectTipShown = false;
    bool m_connectTipPending = false;
    QMap<QString, QString> m_selected;
    QSet<QString> m_studyTaskStudents;
    QMap<QString, bool> m_examCommitted;
};
