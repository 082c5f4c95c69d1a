/*
 * Holds the group room's state in one object and mirrors it into the panels that are open. Seat
 * and applicant changes go into the stored lists first and then to the management panel, with seat
 * changes also going to the classroom's seat strip; where applicants arrive or seats are given up,
 * auto-agree runs last, on the updated lists. Panels are built on first show and reused while
 * their guarded pointer holds. The management and tip panels are filled from stored state, so
 * changes made while they were closed still appear.
 */
#include "CGroupRoomManager.h"

#include "ApplyConfirmMessage.h"
#include "CGroupRoomCreatorWidget.h"
#include "CLimitMovePosWidget.h"
#include "CManagerStudentWidget.h"
#include "CSocketControl.h"
#include "CStudentGroupRoomWidget.h"
#include "CToolControlWidget.h"
#include "CYqYavCore.h"
#include "ConnectTipPanel.h"

#include <QDebug>

#include <algorithm>

CGroupRoomManager* CGroupRoomManager::instance()
{
    static CGroupRoomManager manager;
    return &manager;
}

CGroupRoomManager::CGroupRoomManager()
{
    // One tick stands for one second of m_progressTime, so the interval and the increment in
    // onProgressTimeTimeout() belong together. The clock stays idle until setProgressTime() starts
    // it.
    m_progressClock.setInterval(1000);
    connect(&m_progressClock, &QTimer::timeout, this, &CGroupRoomManager::onProgressTimeTimeout);
}

CGroupRoomManager::~CGroupRoomManager()
{
    // The seats hold their user records through guarded pointers, which don't own them, so the
    // records have to be deleted explicitly.
    clearDrillRoomSeatList();
}

// ---- panels ------------------------------------------------------------------------------------

namespace {

// The pointer is cleared even if the widget outlives close(), so the next show builds a new panel.
// The null test covers a widget that was already destroyed elsewhere.
template <class T>
void closeAndForget(QPointer<T>& widget)
{
    if (widget)
        widget->close();
    widget.clear();
}

} // namespace

void CGroupRoomManager::showConnectTipPanel(const QRect& area, QWidget* window)
{
    if (!m_connectTip) {
        m_connectTip = new TipPanel(window);
        m_connectTip->setMoveAreaHeight(m_connectTip->height());
        const int w = m_connectTip->width();
        const int h = m_connectTip->height();
        // QRect::right() and bottom() are the last pixels inside, hence the "- 1". With an area
        // 1000 wide starting at 0 and a panel 200 wide, x is 999 - 10 - 199 = 790, and the panel
        // covers 790 to 989, leaving a gap of 10.
        m_connectTip->moveToLimitPos(QPoint(area.right() - 10 - (w - 1), area.bottom() - 10 - (h - 1)));
    }
    const int w = m_connectTip->width();
    // Exactly as wide as the panel: it can be dragged up and down only.
    const QRect limit(QPoint(area.right() - 10 - (w - 1), area.top() - 10), QPoint(area.right() - 10, area.bottom() - 10));
    // The limit is set on every call, not just for a new panel, so that a changed area takes
    // effect.
    m_connectTip->resetLimitRect(limit);
    m_connectTip->show();
    m_connectTip->setJoinStates(m_connectTipPending);
}

void CGroupRoomManager::closeConnectTipPanel()
{
    closeAndForget(m_connectTip);
}

bool CGroupRoomManager::isConnectTipPanelShown() const
{
    return m_connectTip && m_connectTip->isShownOnRequest();
}

ConnectTipPanel* CGroupRoomManager::connectTipPanel() const
{
    return m_connectTip.data();
}

void CGroupRoomManager::setConnectTipPanelPending(bool pending)
{
    // Stored even when no panel is open; showConnectTipPanel() passes it to the panel it shows.
    m_connectTipPending = pending;
    if (m_connectTip)
        m_connectTip->setJoinStates(pending);
}

void CGroupRoomManager::showApplyConfirmMessage(QWidget* window)
{
    if (!m_applyConfirm) {
        m_applyConfirm = new ApplyConfirmMessage(window);
        // Connected only when the box is created, so showing it again doesn't deliver the answer
        // twice. The slot is looked up by name at run time, so the window's class needn't be known
        // here, but its slot must keep exactly this signature. A box that is still there stays
        // tied to the window it was created for.
        if (window)
            connect(m_applyConfirm, SIGNAL(sigApplyConfirmed(bool)), window, SLOT(onApplyRoomConfirmed(bool)));
        // Centres on the top-level window that contains the widget, title bar included. Without a
        // window the box is left where it is.
        if (QWidget* reference = window ? window->window() : nullptr) {
            const QRect frame = reference->frameGeometry();
            m_applyConfirm->move(frame.center() - QPoint(m_applyConfirm->width() / 2, m_applyConfirm->height() / 2));
        }
    }
    m_applyConfirm->show();
}

ApplyConfirmMessage* CGroupRoomManager::applyConfirmMessage() const
{
    return m_applyConfirm.data();
}

void CGroupRoomManager::closeApplyConfirmMessage()
{
    closeAndForget(m_applyConfirm);
}

void CGroupRoomManager::showManagerStudentWidget(const QRect& rect, QWidget* parent)
{
    if (!m_managerPanel) {
        m_managerPanel = new ManagerPanel(parent);
        m_managerPanel->setMoveAreaHeight(m_managerPanel->height());
        m_managerPanel->show();
        // Only a new panel is centred; one that is already open keeps the place it was dragged to.
        // For a rectangle with left 100 and width 800 and a panel 300 wide, x is 100 + 500 / 2 =
        // 350.
        m_managerPanel->moveToLimitPos(QPoint(rect.left() + (rect.width() - m_managerPanel->width()) / 2,
                                              rect.top() + (rect.height() - m_managerPanel->height()) / 2));
    }
    // The whole state is passed on each call, because the update methods skip the panel while it
    // doesn't exist.
    m_managerPanel->updateProgressTime(int(m_progressTime));
    m_managerPanel->setStudentHeadItemInfoList(m_seats);
    m_managerPanel->setStudentNameItemInfoList(m_applicants);
    m_managerPanel->setAutoAgreeJoin(m_autoAgree);
    m_managerPanel->show();
}

void CGroupRoomManager::closeManagerStudentWidget()
{
    closeAndForget(m_managerPanel);
}

CManagerStudentWidget* CGroupRoomManager::managerStudentWidget() const
{
    return m_managerPanel.data();
}

void CGroupRoomManager::showConnectCreatorWidget(QWidget* window, int capacity, const QList<QSharedPointer<GRCStuInfo>>& students)
{
    if (!m_creator) {
        m_creator = new CreatorPanel(window);
        m_creator->setMoveAreaHeight(60);
        // Opens over the middle of the window, not at the screen's corner.
        if (QWidget* reference = window ? window->window() : nullptr) {
            const QRect frame = reference->frameGeometry();
            m_creator->moveToLimitPos(frame.center() - QPoint(m_creator->width() / 2, m_creator->height() / 2));
        }
        // These connections are made once per panel. Repeating them on each show would call every
        // slot several times for one signal.
        connect(this, SIGNAL(sigStudentStatusChanged()), m_creator, SLOT(onStudentStatusChanged()));
        if (window)
            connect(m_creator, SIGNAL(sigOpenGroupRoom(const QStringList&)), window, SLOT(onOpenGroupRoom(const QStringList &)));
        // The choice is copied into the manager, so selectedUidNameList() still returns it after
        // the panel has closed.
        connect(m_creator.data(), &CGroupRoomCreatorWidget::sigSelectedUidList, this,
                [this](const QMap<QString, QString>& selected) { m_selected = selected; });
    }
    m_creator->setRoomCapacity(capacity);
    m_creator->setStudentList(students);
    m_creator->show();
}

void CGroupRoomManager::closeConnectCreatorWidget()
{
    closeAndForget(m_creator);
}

CGroupRoomCreatorWidget* CGroupRoomManager::connectCreatorWidget() const
{
    return m_creator.data();
}

CStudentGroupRoomWidget* CGroupRoomManager::getStudentGroupRoomWidget() const
{
    // Searched afresh on each call rather than cached, so a replaced classroom window or strip is
    // picked up. Callers must expect null.
    QWidget* window = CYqYavCore::instance()->classroomWindow;
    return window ? window->findChild<CStudentGroupRoomWidget*>() : nullptr;
}

// ---- applicants --------------------------------------------------------------------------------

void CGroupRoomManager::setApplyDrillRoomList(QList<StudentNameItemInfo> applicants)
{
    // The list was taken by value, so a caller may pass applyDrillRoomList() itself even though
    // the stored list is cleared first.
    setApplyUserList(applicants);
    if (m_managerPanel)
        m_managerPanel->setStudentNameItemInfoList(m_applicants);
    autoAgreeJoinDrillRoomList();
}

// Refilling through addApplyUser() drops empty and repeated ids while keeping the order. The
// argument must not refer to m_applicants, since that list is emptied before the loop.
void CGroupRoomManager::setApplyUserList(const QList<StudentNameItemInfo>& applicants)
{
    m_applicants.clear();
    for (const StudentNameItemInfo& applicant : applicants)
        addApplyUser(applicant);
}

void CGroupRoomManager::addApplyDrillRoom(const StudentNameItemInfo& applicant)
{
    addApplyUser(applicant);
    if (m_managerPanel)
        m_managerPanel->addStudentNameItemInfo(applicant);
    autoAgreeJoinDrillRoomList();
}

void CGroupRoomManager::addApplyUser(const StudentNameItemInfo& applicant)
{
    // An applicant without an id can be neither agreed nor removed.
    if (applicant.userId.isEmpty() || findApplyUser(applicant.userId))
        return;
    m_applicants.append(applicant);
}

void CGroupRoomManager::addApplyDrillRoomList(QList<StudentNameItemInfo> applicants)
{
    for (const StudentNameItemInfo& applicant : qAsConst(applicants))
        addApplyUser(applicant);
    // The stored list is extended one by one, while the panel gets the new applicants in a single
    // call.
    if (m_managerPanel)
        m_managerPanel->addStudentNameItemInfoList(applicants);
    autoAgreeJoinDrillRoomList();
}

void CGroupRoomManager::removeApplyDrillRoomList(const QStringList& userIds)
{
    for (const QString& userId : userIds)
        removeApplyUser(userId);
    if (m_managerPanel)
        m_managerPanel->removeStudentNameItemInfoList(userIds);
}

void CGroupRoomManager::removeApplyUser(const QString& userId)
{
    for (int i = 0; i < m_applicants.size(); ++i) {
        // Stopping at the first hit is enough, because addApplyUser() lets each id in only once.
        // It also means the index shift after removeAt() doesn't matter.
        if (m_applicants.at(i).userId == userId) {
            m_applicants.removeAt(i);
            return;
        }
    }
}

bool CGroupRoomManager::findApplyUser(const QString& userId) const
{
    return std::any_of(m_applicants.cbegin(), m_applicants.cend(),
                       [&](const StudentNameItemInfo& applicant) { return applicant.userId == userId; });
}

// Needs the switch on, a free seat and an applicant; otherwise nothing is sent. With 3 free seats
// and 5 applicants, the first 3 ids go out in one request. Neither list changes here: applicants
// leave through the remove methods or a new list, and seats fill through the seat updates.
void CGroupRoomManager::autoAgreeJoinDrillRoomList()
{
    if (!m_autoAgree || m_seats.isEmpty())
        return;
    const int free = hasEmptyDrillRoomSeatNum();
    if (free == 0 || m_applicants.isEmpty())
        return;
    QStringList userIds;
    for (int i = 0; i < std::min(free, int(m_applicants.size())); ++i)
        userIds << m_applicants.at(i).userId;
    CSocketControl::instance()->agreeJoinDrillRoom(m_realmId, userIds);
}

// ---- seats -------------------------------------------------------------------------------------

void CGroupRoomManager::refreshSeatViews(bool replace)
{
    // `replace` is for a rebuilt seat list, whose old user records are gone. Otherwise the records
    // were changed in place and the views only need to update the seats they know.
    if (m_managerPanel) {
        if (replace)
            m_managerPanel->setStudentHeadItemInfoList(m_seats);
        else
            m_managerPanel->updateStudentHeadItemInfoList(m_seats);
    }
    if (CStudentGroupRoomWidget* strip = getStudentGroupRoomWidget()) {
        if (replace)
            strip->setStudentSeatItemInfoList(m_seats);
        else
            strip->updateStudentSeatItemInfoList(m_seats);
    }
}

void CGroupRoomManager::setDrillRoomSeatList(const QList<DrillRoomSeatInfo>& seats)
{
    // Deletes the old user records, so guarded pointers kept by the views are null until
    // refreshSeatViews(true) supplies the new ones.
    clearDrillRoomSeatList();
    for (const DrillRoomSeatInfo& seat : seats) {
        CGroupRoomStudentItemInfo info;
        info.seatName = seat.seatName;
        info.occupied = seat.occupied;
        // Free seats get an empty record too, so a later update can fill it in place.
        info.user = new YqUserInfo;
        if (seat.occupied) {
            *info.user = seat.userInfo;
            // A user record may come without an id; the seat's own id then stands in, because the
            // other seat methods find the sitter by user id.
            if (info.user->userId.isEmpty())
                info.user->userId = seat.userId;
        }
        m_seats.append(info);
    }
}

void CGroupRoomManager::setDrillRoomSeatInfoList(QList<DrillRoomSeatInfo> seats)
{
    setDrillRoomSeatList(seats);
    refreshSeatViews(true);
}

void CGroupRoomManager::updateDrillRoomSeatInfoList(QList<DrillRoomSeatInfo> seats)
{
    for (const DrillRoomSeatInfo& seat : qAsConst(seats)) {
        // Seats are matched by name and the first match wins. A name not in the stored list is
        // ignored, so this never adds a seat.
        for (CGroupRoomStudentItemInfo& known : m_seats) {
            if (known.seatName != seat.seatName)
                continue;
            known.occupied = seat.occupied;
            // A seat becoming free keeps its last sitter's record, so readers must check
            // `occupied` before using `user`. A new sitter is written into the same object, which
            // keeps the views' pointers valid.
            if (seat.occupied && known.user) {
                *known.user = seat.userInfo;
                if (known.user->userId.isEmpty())
                    known.user->userId = seat.userId;
            }
            break;
        }
    }
    refreshSeatViews(false);
}

void CGroupRoomManager::detachDrillRoomSeatInfoList(const QStringList& userIds)
{
    for (CGroupRoomStudentItemInfo& seat : m_seats) {
        // Clearing the flag is enough to free the seat; the record stays allocated for the next
        // sitter.
        if (seat.occupied && seat.user && userIds.contains(seat.user->userId))
            seat.occupied = false;
    }
    refreshSeatViews(false);
    // The seats just given up may let waiting applicants in, so this must follow the loop that
    // frees them.
    autoAgreeJoinDrillRoomList();
}

void CGroupRoomManager::updateDrillRoomUserInfoList(const QList<YqUserInfo>& users)
{
    for (CGroupRoomStudentItemInfo& seat : m_seats) {
        if (!seat.occupied || !seat.user)
            continue;
        for (const YqUserInfo& user : users) {
            // Matched by user id, on occupied seats only, so the record left on a free seat isn't
            // refreshed. Users without a seat are ignored.
            if (user.userId == seat.user->userId) {
                *seat.user = user;
                break;
            }
        }
    }
    refreshSeatViews(false);
}

void CGroupRoomManager::updateDrillRoomUserPraiseInfoList(const QList<YqUserInfo>& users)
{
    for (CGroupRoomStudentItemInfo& seat : m_seats) {
        if (!seat.occupied || !seat.user)
            continue;
        for (const YqUserInfo& user : users) {
            if (user.userId == seat.user->userId) {
                // The count can only rise, so a late, smaller value does no harm: with 5 stored,
                // an incoming 3 leaves 5 and an incoming 7 gives 7.
                seat.user->thumbUpCount = std::max(seat.user->thumbUpCount, user.thumbUpCount);
                break;
            }
        }
    }
    refreshSeatViews(false);
}

void CGroupRoomManager::updateDrillRoomUserOnTabelInfo(const QString& userId, bool onTable)
{
    for (CGroupRoomStudentItemInfo& seat : m_seats) {
        if (seat.occupied && seat.user && seat.user->userId == userId) {
            seat.user->onTableOrWall = onTable;
            break;
        }
    }
    refreshSeatViews(false);
}

void CGroupRoomManager::updateDrillRoomUserHandsUpInfoList(const HandsCountInfo& hands, bool handsUp)
{
    for (CGroupRoomStudentItemInfo& seat : m_seats) {
        // Only the listed students change. Everyone else keeps the present state, so lowering a
        // hand takes a call with that id and `handsUp` false.
        if (seat.occupied && seat.user && hands.userIds.contains(seat.user->userId))
            seat.user->handsUp = handsUp;
    }
    refreshSeatViews(false);
}

void CGroupRoomManager::updateDrillRoomUserOnChatInfoList()
{
    // No seat data changes here; the views are just given the same list again.
    refreshSeatViews(false);
}

void CGroupRoomManager::clearDrillRoomSeatList()
{
    // Deleting must come before clearing the list, which holds the manager's pointers to these
    // records. Copies held elsewhere turn null, and deleting a null pointer does nothing.
    for (CGroupRoomStudentItemInfo& seat : m_seats)
        delete seat.user.data();
    m_seats.clear();
}

int CGroupRoomManager::hasEmptyDrillRoomSeatNum() const
{
    return int(std::count_if(m_seats.cbegin(), m_seats.cend(), [](const CGroupRoomStudentItemInfo& seat) { return !seat.occupied; }));
}

bool CGroupRoomManager::isInSeat(const QString& userId) const
{
    // An occupied seat can hold a record without an id, which an empty `userId` would otherwise
    // match.
    if (userId.isEmpty())
        return false;
    return std::any_of(m_seats.cbegin(), m_seats.cend(), [&](const CGroupRoomStudentItemInfo& seat) {
        return seat.occupied && seat.user && seat.user->userId == userId;
    });
}

// ---- state -------------------------------------------------------------------------------------

void CGroupRoomManager::setRoomRealmId(const QString& realmId)
{
    if (m_realmId != realmId)
        m_realmId = realmId;
}

void CGroupRoomManager::setInDrillRoom(bool in)
{
    m_inRoom = in;
    // The core keeps its own copy of the flag, so changes should go through this method to keep
    // both equal.
    CYqYavCore::instance()->setInDrillRoom(in);
}

void CGroupRoomManager::setProgressTime(qint64 elapsedMs)
{
    // Division cuts towards zero: 61,500 ms gives 61 and -500 ms gives 0. From -1000 ms on it
    // would turn negative, which the first branch prevents.
    m_progressTime = elapsedMs < -999 ? 0 : elapsedMs / 1000;
    // Starting a running timer restarts its interval, so the next second is counted a full second
    // from now.
    m_progressClock.start();
}

void CGroupRoomManager::onProgressTimeTimeout()
{
    // Counts ticks, not measured time, so delayed ticks make it lag until setProgressTime() sets
    // it anew.
    ++m_progressTime;
    if (m_managerPanel)
        m_managerPanel->updateProgressTime(int(m_progressTime));
}

void CGroupRoomManager::setRoomCapacity(int capacity)
{
    if (m_capacity != capacity)
        m_capacity = capacity;
}

void CGroupRoomManager::ClassroomExamStatusChanged()
{
    CYqYavCore* core = CYqYavCore::instance();
    if (!core->isSelfTeacher() || core->examState.examId == -1)
        return;
    if (core->examState.status != 1 && core->examState.status != 2)
        return;
    // updateExamCommittedList() merges into this set, so without clearing it the ids of an earlier
    // exam would remain. The guards above leave the set as it is for anyone but the teacher,
    // without an exam, or in a status other than 1 or 2.
    m_examCommitted.clear();
    CSocketControl::instance()->getExamCommittedList(core->examState.examId);
}

void CGroupRoomManager::updateExamCommittedList(const QMap<QString, bool>& committed)
{
    // Merges rather than replaces: true adds the id, false removes it, and ids missing from the
    // map keep their state.
    for (auto it = committed.cbegin(); it != committed.cend(); ++it) {
        if (it.value())
            m_examCommitted.insert(it.key());
        else
            m_examCommitted.remove(it.key());
    }
    emit sigStudentStatusChanged();
}

void CGroupRoomManager::updateStudyRoomStatusList(const QList<StudyRoomModuleStatusInfo>* states)
{
    if (!states)
        return;
    for (const StudyRoomModuleStatusInfo& state : *states) {
        // Only these two modes can make a student busy; any other mode frees him whatever the
        // status. Within them "ON" marks him busy and "PAUSE" frees him, while another status
        // leaves him as he was.
        const bool taskMode = state.mode == QLatin1String("exam") || state.mode == QLatin1String("micro_lesson");
        if (!taskMode)
            m_inTask.remove(state.userId);
        else if (state.status == QLatin1String("ON"))
            m_inTask.insert(state.userId);
        else if (state.status == QLatin1String("PAUSE"))
            m_inTask.remove(state.userId);
    }
    // Sent once after the whole list, so an open creator panel refreshes once rather than per
    // student.
    emit sigStudentStatusChanged();
}

void CGroupRoomManager::resetStudyRoomInTaskList()
{
    m_inTask.clear();
    emit sigStudentStatusChanged();
}

void CGroupRoomManager::clearDrillRoomData()
{
    m_realmId.clear();
    // Goes through the setter so that the core's flag is reset too.
    setInDrillRoom(false);
    m_hasRoom = false;
    m_applicants.clear();
    clearDrillRoomSeatList();
    // Without this the timer would go on counting for a room that is gone. The last count stays in
    // m_progressTime until setProgressTime() is called again.
    m_progressClock.stop();
}
