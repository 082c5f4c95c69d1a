#pragma once
// The group (drill) rooms of a lesson: the current room, its seats and applicants, the join
// requests and the teacher's room windows. Least form: the room's state as the room server
// reports it, with the lists kept in step; the windows come with the rooms' own work, so the
// operations on them only keep their flags.
#include "CDrillRoomSocket.h"
#include "CSelfStudyRoomSocket.h"
#include "SocketEventRecords.h"
#include "YqUserInfo.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QRect>
#include <QSet>
#include <QSharedPointer>
#include <QString>
#include <QStringList>

class CDovivavMainWindow;
class QWidget;

// One student row of the group-room creator: enabled only with an empty status text while
// selectable, ticked when its ticked flag is set.
struct GRCStuInfo {
    QString userId;
    QString name;
    QString status;
    bool online = false;
    bool ticked = false;
    bool selectable = true;
    bool unsupported = false;
    bool appletClient = false;
};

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
    // The teacher's creator of a group room: the room's capacity and the roster to choose from.
    void showConnectCreatorWidget(CDovivavMainWindow* window, int capacity, const QList<QSharedPointer<GRCStuInfo>>& students);
    void closeConnectCreatorWidget() { m_creatorShown = false; }
    bool isConnectCreatorShown() const { return m_creatorShown; }
    int connectCreatorCapacity() const { return m_creatorCapacity; }
    const QList<QSharedPointer<GRCStuInfo>>& connectCreatorStudents() const { return m_creatorStudents; }
    void showManagerStudentWidget(const QRect& windowRect, QWidget* parent);
    QMap<QString, QString> selectedUidNameList() const { return m_selected; }

    // Students in a study task.
    void resetStudyRoomInTaskList();
    void updateExamCommittedList(const QMap<QString, bool>& committed);
    // Each listed student's state in a part of the study task; the list stays the caller's.
    void updateStudyRoomStatusList(const QList<StudyRoomModuleStatusInfo>* states);
    QMap<QString, StudyRoomModuleStatusInfo> studyRoomStatus() const { return m_studyRoomStatus; }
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
    bool m_creatorShown = false;
    int m_creatorCapacity = 0;
    QList<QSharedPointer<GRCStuInfo>> m_creatorStudents;
    bool m_connectTipPending = false;
    QMap<QString, QString> m_selected;
    QSet<QString> m_studyTaskStudents;
    QMap<QString, bool> m_examCommitted;
    QMap<QString, StudyRoomModuleStatusInfo> m_studyRoomStatus;
};
