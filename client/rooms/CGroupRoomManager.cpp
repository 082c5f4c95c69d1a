#include "CGroupRoomManager.h"

#include "CYqYavCore.h"

CGroupRoomManager* CGroupRoomManager::instance()
{
    static CGroupRoomManager manager;
    return &manager;
}

void CGroupRoomManager::setInDrillRoom(bool in)
{
    m_inRoom = in;
    CYqYavCore::instance()->setInDrillRoom(in);
}

void CGroupRoomManager::setProgressTime(qint64 elapsedMs)
{
    m_progressSeconds = elapsedMs < -999 ? 0 : elapsedMs / 1000;
}

void CGroupRoomManager::clearDrillRoomData()
{
    m_realmId.clear();
    setInDrillRoom(false);
    m_hasRoom = false;
    m_applicants.clear();
    m_seats.clear();
    m_progressSeconds = 0;
}

void CGroupRoomManager::addApplyDrillRoom(const StudentNameItemInfo& applicant)
{
    for (const StudentNameItemInfo& known : m_applicants) {
        if (known.userId == applicant.userId)
            return;
    }
    m_applicants.append(applicant);
}

void CGroupRoomManager::removeApplyDrillRoomList(const QStringList& userIds)
{
    for (int i = m_applicants.size() - 1; i >= 0; --i) {
        if (userIds.contains(m_applicants.at(i).userId))
            m_applicants.removeAt(i);
    }
}

void CGroupRoomManager::setApplyDrillRoomList(QList<StudentNameItemInfo> applicants)
{
    m_applicants.clear();
    for (const StudentNameItemInfo& applicant : applicants)
        addApplyDrillRoom(applicant);
}

void CGroupRoomManager::setDrillRoomSeatInfoList(QList<DrillRoomSeatInfo> seats)
{
    m_seats = seats;
}

void CGroupRoomManager::updateDrillRoomSeatInfoList(QList<DrillRoomSeatInfo> seats)
{
    for (const DrillRoomSeatInfo& seat : seats) {
        bool placed = false;
        for (DrillRoomSeatInfo& known : m_seats) {
            if (known.seatName == seat.seatName) {
                known = seat;
                placed = true;
                break;
            }
        }
        if (!placed)
            m_seats.append(seat);
    }
}

void CGroupRoomManager::detachDrillRoomSeatInfoList(const QStringList& userIds)
{
    for (DrillRoomSeatInfo& seat : m_seats) {
        if (seat.occupied && userIds.contains(seat.userId)) {
            seat.occupied = false;
            seat.userId.clear();
            seat.userInfo = YqUserInfo();
        }
    }
}

void CGroupRoomManager::updateDrillRoomUserInfoList(const QList<YqUserInfo>& users)
{
    for (const YqUserInfo& user : users) {
        for (DrillRoomSeatInfo& seat : m_seats) {
            if (seat.occupied && seat.userId == user.userId)
                seat.userInfo = user;
        }
    }
}

void CGroupRoomManager::updateDrillRoomUserPraiseInfoList(const QList<YqUserInfo>& users)
{
    for (const YqUserInfo& user : users) {
        for (DrillRoomSeatInfo& seat : m_seats) {
            if (seat.occupied && seat.userId == user.userId)
                seat.userInfo.thumbUpCount = user.thumbUpCount;
        }
    }
}

void CGroupRoomManager::updateDrillRoomUserHandsUpInfoList(const HandsCountInfo& hands, bool up)
{
    for (DrillRoomSeatInfo& seat : m_seats) {
        if (seat.occupied && hands.userIds.contains(seat.userId))
            seat.userInfo.handsUp = up;
    }
}

void CGroupRoomManager::updateDrillRoomUserOnTabelInfo(const QString& userId, bool onTable)
{
    for (DrillRoomSeatInfo& seat : m_seats) {
        if (seat.occupied && seat.userId == userId)
            seat.userInfo.onTableOrWall = onTable;
    }
}

void CGroupRoomManager::showConnectTipPanel(const QRect&, CDovivavMainWindow*)
{
    m_connectTipShown = true;
}

void CGroupRoomManager::closeConnectTipPanel()
{
    m_connectTipShown = false;
}

void CGroupRoomManager::showConnectCreatorWidget(CDovivavMainWindow*, int capacity,
                                                 const QList<QSharedPointer<GRCStuInfo>>& students)
{
    m_creatorCapacity = capacity;
    m_creatorStudents = students;
    m_creatorShown = true;
}

void CGroupRoomManager::showManagerStudentWidget(const QRect&, QWidget*) {}

void CGroupRoomManager::updateStudyRoomStatusList(const QList<StudyRoomModuleStatusInfo>* states)
{
    if (!states)
        return;
    for (const StudyRoomModuleStatusInfo& state : *states)
        m_studyRoomStatus.insert(state.userId, state);
    emit sigStudentStatusChanged();
}

void CGroupRoomManager::resetStudyRoomInTaskList()
{
    m_studyTaskStudents.clear();
    m_studyRoomStatus.clear();
    emit sigStudentStatusChanged();
}

void CGroupRoomManager::updateExamCommittedList(const QMap<QString, bool>& committed)
{
    m_examCommitted = committed;
}

bool CGroupRoomManager::isInSeat(const QString& userId) const
{
    if (userId.isEmpty())
        return false;
    for (const DrillRoomSeatInfo& seat : m_seats) {
        if (seat.occupied && seat.userId == userId)
            return true;
    }
    return false;
}
