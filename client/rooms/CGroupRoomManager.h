#pragma once
// The lesson's group (drill) room: its realm, the seats with their students' records, the
// applicants, auto-agree, the running clock and the students' busy states the creator shows. It
// opens, feeds and closes the group-room panels and pushes every seat change into the teacher's
// management panel and the classroom window's seat strip. GUI thread only.
#include "CDrillRoomSocket.h"
#include "CSelfStudyRoomSocket.h"
#include "SocketEventRecords.h"
#include "YqUserInfo.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSet>
#include <QSharedPointer>
#include <QString>
#include <QStringList>
#include <QTimer>

template <class T>
class CToolControlWidget;
template <class T>
class CLimitMovePosWidget;
class ApplyConfirmMessage;
class CGroupRoomCreatorWidget;
class CManagerStudentWidget;
class CStudentGroupRoomWidget;
class ConnectTipPanel;
class QWidget;

// One roster entry of the group-room creator.
struct GRCStuInfo {
    QString userId;
    QString userName;
    // Why the student cannot be chosen; empty when he can.
    QString statusText;
    bool online = false;
    bool picked = false;
    bool selectable = true;
    bool unsupported = false;
    bool applet = false;
};

// One seat of the group room. The user record belongs to the manager, also for a free seat (the
// last sitter or an empty record); views keep the guarded pointer and expect it to turn null.
struct CGroupRoomStudentItemInfo {
    QString seatName;
    bool occupied = false;
    QPointer<YqUserInfo> user;
};

class CGroupRoomManager : public QObject
{
    Q_OBJECT
public:
    using TipPanel = CToolControlWidget<CLimitMovePosWidget<ConnectTipPanel>>;
    using ManagerPanel = CToolControlWidget<CLimitMovePosWidget<CManagerStudentWidget>>;
    using CreatorPanel = CToolControlWidget<CLimitMovePosWidget<CGroupRoomCreatorWidget>>;

    static CGroupRoomManager* instance();
    ~CGroupRoomManager() override;

    // ---- panels ------------------------------------------------------------------------------
    // The student's tip at the bottom right of the area (global coordinates), dragged only up
    // and down inside it.
    void showConnectTipPanel(const QRect& area, QWidget* window);
    void closeConnectTipPanel();
    bool isConnectTipPanelShown() const;
    void setConnectTipPanelPending(bool pending);
    bool isConnectTipPanelPending() const { return m_connectTipPending; }
    // The confirm box over the window; its answer goes to the window's onApplyRoomConfirmed(bool).
    void showApplyConfirmMessage(QWidget* window);
    void closeApplyConfirmMessage();
    // The teacher's management panel, centred in the rectangle (global coordinates).
    void showManagerStudentWidget(const QRect& rect, QWidget* parent);
    void closeManagerStudentWidget();
    // The teacher's creator with the room's capacity and the roster to choose from.
    void showConnectCreatorWidget(QWidget* window, int capacity, const QList<QSharedPointer<GRCStuInfo>>& students);
    void closeConnectCreatorWidget();
    bool isConnectCreatorShown() const { return !m_creator.isNull(); }
    // The seat strip of the current classroom window, or null.
    CStudentGroupRoomWidget* getStudentGroupRoomWidget() const;
    ConnectTipPanel* connectTipPanel() const;
    ApplyConfirmMessage* applyConfirmMessage() const;
    CManagerStudentWidget* managerStudentWidget() const;
    CGroupRoomCreatorWidget* connectCreatorWidget() const;

    // ---- applicants --------------------------------------------------------------------------
    void setApplyDrillRoomList(QList<StudentNameItemInfo> applicants);
    void setApplyUserList(const QList<StudentNameItemInfo>& applicants);
    void addApplyDrillRoom(const StudentNameItemInfo& applicant);
    void addApplyUser(const StudentNameItemInfo& applicant);
    void addApplyDrillRoomList(QList<StudentNameItemInfo> applicants);
    void removeApplyDrillRoomList(const QStringList& userIds);
    void removeApplyUser(const QString& userId);
    bool findApplyUser(const QString& userId) const;
    const QList<StudentNameItemInfo>& applyDrillRoomList() const { return m_applicants; }
    // Runs no auto-agree itself; the panel's switch calls autoAgreeJoinDrillRoomList() after.
    void setAutoAgreeJoin(bool on) { m_autoAgree = on; }
    bool isAutoAgreeJoin() const { return m_autoAgree; }
    // While auto-agree is on: one agree for the first applicants that fit the free seats.
    void autoAgreeJoinDrillRoomList();

    // ---- seats -------------------------------------------------------------------------------
    void setDrillRoomSeatInfoList(QList<DrillRoomSeatInfo> seats);
    void updateDrillRoomSeatInfoList(QList<DrillRoomSeatInfo> seats);
    void detachDrillRoomSeatInfoList(const QStringList& userIds);
    void updateDrillRoomUserInfoList(const QList<YqUserInfo>& users);
    void updateDrillRoomUserPraiseInfoList(const QList<YqUserInfo>& users);
    void updateDrillRoomUserOnTabelInfo(const QString& userId, bool onTable);
    void updateDrillRoomUserHandsUpInfoList(const HandsCountInfo& hands, bool handsUp);
    void updateDrillRoomUserOnChatInfoList();
    void clearDrillRoomSeatList();
    int hasEmptyDrillRoomSeatNum() const;
    bool isInSeat(const QString& userId) const;
    const QList<CGroupRoomStudentItemInfo>& drillRoomSeatList() const { return m_seats; }

    // ---- state -------------------------------------------------------------------------------
    void setRoomRealmId(const QString& realmId);
    QString getRoomRealmId() const { return m_realmId; }
    // Also sets the core's in-drill-room flag.
    void setInDrillRoom(bool in);
    bool inDrillRoom() const { return m_inRoom; }
    void setHasDrillRoom(bool has) { m_hasRoom = has; }
    bool hasDrillRoom() const { return m_hasRoom; }
    // Elapsed seconds from milliseconds (0 below -999 ms); starts the clock.
    void setProgressTime(qint64 elapsedMs);
    qint64 progressTime() const { return m_progressTime; }
    void setRoomCapacity(int capacity);
    int roomCapacity() const { return m_capacity; }
    void setInExaming(bool examining) { m_examining = examining; }
    bool isInExaming() const { return m_examining; }
    QMap<QString, QString> selectedUidNameList() const { return m_selected; }
    void ClassroomExamStatusChanged();
    void updateExamCommittedList(const QMap<QString, bool>& committed);
    const QSet<QString>& examCommittedUidList() const { return m_examCommitted; }
    const QSet<QString>& studyroomInTaskUidList() const { return m_inTask; }
    // Each item's student is busy or free by its mode and status; the list stays the caller's.
    void updateStudyRoomStatusList(const QList<StudyRoomModuleStatusInfo>* states);
    void resetStudyRoomInTaskList();
    // Back to no room; keeps auto-agree, capacity, pending, examining, the selection and the sets.
    void clearDrillRoomData();

signals:
    void sigStudentStatusChanged();

public slots:
    void onProgressTimeTimeout();

private:
    CGroupRoomManager();
    void setDrillRoomSeatList(const QList<DrillRoomSeatInfo>& seats);
    void refreshSeatViews(bool replace);

    QPointer<TipPanel> m_connectTip;
    QPointer<ManagerPanel> m_managerPanel;
    QPointer<CreatorPanel> m_creator;
    QPointer<ApplyConfirmMessage> m_applyConfirm;
    QString m_realmId;
    bool m_inRoom = false;
    bool m_hasRoom = false;
    bool m_autoAgree = false;
    qint64 m_progressTime = 0;
    QList<StudentNameItemInfo> m_applicants;
    QList<CGroupRoomStudentItemInfo> m_seats;
    QMap<QString, QString> m_selected;
    bool m_connectTipPending = false;
    QTimer m_progressClock;
    bool m_examining = false;
    int m_capacity = 0;
    QSet<QString> m_examCommitted;
    QSet<QString> m_inTask;
};
