// The roster's data: loading, merging, per-user updates, queries, counters, orders, filters and
// the tutor map.
#include "CStudentListWidget.h"

#include "CStudentGroupWidget.h"
#include "CStudentPersonalInfoPanel.h"
#include "CTeamClassSocket.h"
#include "CTutorListItem.h"
#include "CYqYavCore.h"
#include "FormHandsUpList.h"
#include "RoomRequestRecords.h"
#include "SocketRecords.h"
#include "Uifeatures.h"
#include "search/CStudentSearchListWidget.h"

#include <QCheckBox>
#include <QDebug>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>

#include <algorithm>
#include <utility>

namespace {

// Robots are left out of the online counts; a null entry counts as offline.
bool countsOnline(const YqUserInfo* user)
{
    return user && user->online && !user->robot;
}

CYqYavCore* core()
{
    return CYqYavCore::instance();
}

} // namespace

// ---- loading and merging ---------------------------------------------------------------------

void CStudentListWidget::addAllStudentGroup(const QList<StudentGroup>& groups)
{
    // Frees the records of the previous roster, so the incoming groups must not share any record
    // with it. From here on the roster owns the incoming ones.
    clearAllGroupData();
    CYqYavCore* c = core();
    bool selfSeen = false;
    int online = 0;
    for (const StudentGroup& group : groups) {
        for (YqUserInfo* user : group.students) {
            if (!user)
                continue;
            if (!selfSeen && c->isSelf(user->userId)) {
                selfSeen = true;
                if (m_personalPanel)
                    m_personalPanel->updateInfo(*user);
                // Kept in the login info because filterClassmates compares against it.
                c->loginInfo.selfInfo.tutorId = user->tutorId;
            }
            if (countsOnline(user))
                ++online;
        }
    }
    m_groups = groups;
    for (const StudentGroup& group : qAsConst(m_groups)) {
        for (YqUserInfo* user : group.students) {
            // A user listed in several groups is indexed under the first record found, and the
            // per-user updates below work on that one.
            if (user && !m_index.contains(user->userId))
                m_index.insert(user->userId, user);
        }
    }
    // The count has to be set before updateOnlineStudentCount, which derives the second figure and
    // the label from it.
    c->courseInfo.listedStudentCount = online;
    deletePlaceholderIfFilled();
    updateOnlineStudentCount();
    // A fresh load starts at the top of the list; the merging calls pass the current scroll
    // position instead.
    refreshGroupUI(0);
    refreshSearchUI();
    judgeAutoOnTable();
    logRoster();
}

// A null page leaves the roster alone. A page already handed over has an empty group list, so
// passing it again would clear the roster.
void CStudentListWidget::addAllStudentGroup(StudentPage* page)
{
    if (!page)
        return;
    // The page gives its records up: its owner frees only the emptied containers.
    QList<StudentGroup> groups;
    groups.swap(page->studentGroups);
    addAllStudentGroup(groups);
}

// Merges groups into the roster by their seq and takes over the records: afterwards the student
// slots of the incoming groups are null and the caller keeps only the containers.
void CStudentListWidget::updateStudentGroup(QList<StudentGroup>& incoming)
{
    if (incoming.isEmpty())
        return;
    for (StudentGroup& group : incoming) {
        bool listed = false;
        // The search goes on after a match, so every listed group with this seq gets the alias
        // name. The first one takes the records; later ones find empty slots.
        for (StudentGroup& known : m_groups) {
            if (known.seq != group.seq)
                continue;
            listed = true;
            // An empty alias means none was sent, and the known one stays.
            if (!group.aliasName.isEmpty())
                known.aliasName = group.aliasName;
            updateStudentInfo(known, group);
        }
        if (listed)
            continue;
        // A new group: its records are adopted (repeated users merged once).
        StudentGroup adopted = group;
        // The copy must start without students. If it kept them, updateStudentInfo would find each
        // record as its own known entry and delete it while it is still listed. Starting empty
        // also sends new records through the same counting and indexing as merged ones.
        adopted.students.clear();
        m_groups.append(adopted);
        updateStudentInfo(m_groups.last(), group);
    }
    deletePlaceholderIfFilled();
    // New groups were appended at the end, so the order is restored before the rows are bound
    // again.
    std::sort(m_groups.begin(), m_groups.end(), &CStudentListWidget::sortGroupStudentList);
    refreshGroupUI(m_scrollArea ? m_scrollArea->verticalScrollBar()->value() : 0);
    judgeAutoOnTable();
    updateOnlineStudentCount();
    logRoster();
}

void CStudentListWidget::logRoster() const
{
    const CourseInfo& course = core()->courseInfo;
    // The student figure is the number of distinct user ids, because it is taken from the index.
    qInfo().noquote() << QStringLiteral("roster: %1 groups, %2 students, %3/%4 online")
                             .arg(m_groups.size())
                             .arg(m_index.size())
                             .arg(course.listedStudentCount)
                             .arg(course.onlineStudentCount);
}

// Merges one incoming group into a listed one and consumes its records: a known user's data moves
// into the existing record, an unknown user's record is adopted. A user sent twice is adopted the
// first time and merged the second, so that user is listed once.
void CStudentListWidget::updateStudentInfo(StudentGroup& listed, StudentGroup& incoming)
{
    CYqYavCore* c = core();
    for (YqUserInfo*& user : incoming.students) {
        // A slot emptied by an earlier listed group of the same seq, or sent empty.
        if (!user)
            continue;
        auto known = std::find_if(listed.students.begin(), listed.students.end(),
                                  [user](const YqUserInfo* l) { return l && l->userId == user->userId; });
        if (known != listed.students.end()) {
            YqUserInfo* l = *known;
            if (!user->robot) {
                // Compared before the listed record is overwritten, since the old state is gone
                // afterwards. Offline to online gives 1, online to offline gives -1, and no change
                // gives 0, which leaves the counters alone. Robots are never counted.
                const int delta = l->online == user->online ? 0 : (user->online ? 1 : -1);
                if (delta) {
                    c->courseInfo.listedStudentCount += delta;
                    callTutorOnlineStudentCount(user->tutorId, delta);
                }
            }
            // The room's record replaces the listed one whole, its client kind too.
            *l = std::move(*user);
            delete user;
        } else {
            if (countsOnline(user)) {
                ++c->courseInfo.listedStudentCount;
                callTutorOnlineStudentCount(user->tutorId, 1);
            }
            listed.students.append(user);
            // The user may already be indexed through another group; that earlier entry is kept.
            if (!m_index.contains(user->userId))
                m_index.insert(user->userId, user);
        }
        // Clears the caller's slot, as the record now belongs to the roster or has been freed.
        user = nullptr;
    }
}

// Empties the roster and frees its records. Raw pointers obtained earlier from getUserInfoById or
// getUserInfoList are dangling afterwards, while the guarded pointers in tiles and rows turn null.
void CStudentListWidget::clearAllGroupData()
{
    QList<StudentGroup> old;
    // The groups and the index are emptied before the first record is freed, so a lookup made
    // during the deletion cannot return a dead record.
    old.swap(m_groups);
    m_index.clear();
    // A record listed twice is still freed once.
    QSet<YqUserInfo*> records;
    for (const StudentGroup& group : old) {
        for (YqUserInfo* user : group.students)
            records.insert(user);
    }
    records.remove(nullptr);
    qDeleteAll(records);
    core()->courseInfo.listedStudentCount = 0;
}

// The placeholder goes once, with the first group that arrives. Clearing the pointer makes later
// calls do nothing.
void CStudentListWidget::deletePlaceholderIfFilled()
{
    if (!m_groups.isEmpty() && m_emptyWidget) {
        delete m_emptyWidget;
        m_emptyWidget = nullptr;
    }
}

// ---- per-user updates --------------------------------------------------------------------------

void CStudentListWidget::feedHandsUpList(YqUserInfo* user)
{
    if (m_handsUpList && user)
        m_handsUpList->updateUserInfo(*user);
}

// Changes the record first, because the tiles read the state from it. The online counters are not
// touched here; callOnlineStudentCount and updateOnlineNum handle them separately.
void CStudentListWidget::updateOnlineStatus(const QString& userId, bool online)
{
    YqUserInfo* user = getUserInfoById(userId);
    if (!user)
        return;
    user->online = online;
    // A row answers false when none of its tiles shows the user, so the loop ends at the first row
    // that does. If no row shows the user, the record is still updated and the signal still sent.
    for (CStudentGroupWidget* row : qAsConst(m_groupRows)) {
        if (row->updateOnlineStatus(userId, online))
            break;
    }
    emit Uifeatures::instance()->sigUpdateUserInfo(*user);
}

// Sets the same flag as updateOnlineStatus, but passes the record to the hands-up list instead of
// the group rows.
void CStudentListWidget::updateHandsUpOnlineStatus(const QString& userId, bool online)
{
    YqUserInfo* user = getUserInfoById(userId);
    if (!user)
        return;
    user->online = online;
    feedHandsUpList(user);
    emit Uifeatures::instance()->sigUpdateUserInfo(*user);
}

void CStudentListWidget::handsEvent(const QString& userId, bool up)
{
    YqUserInfo* user = getUserInfoById(userId);
    if (!user)
        return;
    // Written before the tile is called, since the tile takes the flag from the record when it
    // picks its glyph.
    user->handsUp = up;
    if (CStudentHeadItem* item = getStudentHeadItemByUserId(userId))
        item->handsEvent();
    feedHandsUpList(user);
    if (m_searchList)
        m_searchList->updateUserInfo(userId);
}

void CStudentListWidget::updateUserStepUpStatus(QString userId, bool onStage)
{
    YqUserInfo* user = getUserInfoById(userId);
    if (!user)
        return;
    // The flag also decides whether the student's tile can be dragged: a tile whose user is on
    // stage refuses.
    user->onTableOrWall = onStage;
    for (CStudentGroupWidget* row : qAsConst(m_groupRows)) {
        if (row->updateUserStepUpStatus(userId, onStage))
            break;
    }
    feedHandsUpList(user);
    // The call takes both states, so the unchanged mic-link flag is sent along from the record.
    Uifeatures::instance()->updateUserOnTableAndLianmai(userId, user->onTableOrWall, user->lianMai);
    emit Uifeatures::instance()->sigUpdateUserInfo(*user);
}

void CStudentListWidget::updateUserLianMaiStatus(QString userId, bool onVoice)
{
    YqUserInfo* user = getUserInfoById(userId);
    if (!user)
        return;
    user->lianMai = onVoice;
    for (CStudentGroupWidget* row : qAsConst(m_groupRows)) {
        if (row->updateUserLianMaiStatus(userId, onVoice))
            break;
    }
    feedHandsUpList(user);
    // The counterpart of the step-up call: here the stage flag is the unchanged one.
    Uifeatures::instance()->updateUserOnTableAndLianmai(userId, user->onTableOrWall, user->lianMai);
    emit Uifeatures::instance()->sigUpdateUserInfo(*user);
}

void CStudentListWidget::updateCoin(const YqUserInfo& user)
{
    YqUserInfo* known = getUserInfoById(user.userId);
    if (!known)
        return;
    // The coin count is taken as reported and may fall, unlike the praise count below.
    known->coinCount = user.coinCount;
    if (core()->isSelf(user.userId) && m_personalPanel)
        m_personalPanel->setCoin(known->coinCount);
}

void CStudentListWidget::updatePraise(const YqUserInfo& user)
{
    YqUserInfo* known = getUserInfoById(user.userId);
    if (!known)
        return;
    // Praise only rises: with 12 known, a late report of 9 leaves 12, and a report of 15 sets 15.
    known->thumbUpCount = std::max(known->thumbUpCount, user.thumbUpCount);
    if (core()->isSelf(user.userId) && m_personalPanel)
        m_personalPanel->setPraise(known->thumbUpCount);
    if (CStudentHeadItem* item = getStudentHeadItemByUserId(user.userId))
        item->updatePraise();
    if (m_searchList)
        m_searchList->updateUserInfo(user.userId);
}

void CStudentListWidget::editUserInfo(const YqUserInfo& user)
{
    YqUserInfo* known = getUserInfoById(user.userId);
    if (!known)
        return;
    // Only the name is taken over from the passed record. The tile may go on showing the anonymous
    // name, because updateName decides that anew.
    known->name = user.name;
    if (core()->isSelf(user.userId) && m_personalPanel)
        m_personalPanel->setName(user.name);
    if (CStudentHeadItem* item = getStudentHeadItemByUserId(user.userId))
        item->updateName();
}

// The states are stored for offline students too, although their tile does not show them. A null
// state changes nothing.
void CStudentListWidget::deviceStateChange(const QString& userId, DeviceState* state)
{
    YqUserInfo* user = getUserInfoById(userId);
    if (!user || !state)
        return;
    user->audioDeviceOk = state->audio;
    user->videoDeviceOk = state->video;
    user->networkOk = state->network;
    if (CStudentHeadItem* item = getStudentHeadItemByUserId(userId))
        item->deviceStateChange();
}

// Takes over only the raised-hand flag, and only while the hands-up list exists. Students who are
// not in the roster are skipped.
void CStudentListWidget::updateHandsUpList(const QList<YqUserInfo>& students)
{
    if (!m_handsUpList)
        return;
    for (const YqUserInfo& student : students) {
        if (YqUserInfo* user = getUserInfoById(student.userId)) {
            user->handsUp = student.handsUp;
            feedHandsUpList(user);
        }
    }
}

void CStudentListWidget::updateMyInfo(const YqUserInfo& user)
{
    if (m_personalPanel)
        m_personalPanel->updateInfo(user);
    // Has to follow the own record, because a student's tutor id decides which classmates
    // filterClassmates keeps.
    core()->loginInfo.selfInfo.tutorId = user.tutorId;
}

void CStudentListWidget::updateReputations(const QList<QString>& codes)
{
    if (!m_personalPanel)
        return;
    // All stars are hidden first, so one missing from the new codes disappears. In an AI lesson
    // the method ends here and none is shown.
    m_personalPanel->hideLessonStar();
    if (core()->isAiLesson())
        return;
    for (const QString& code : codes) {
        if (code == QLatin1String("SIGN_ON_STAR"))
            m_personalPanel->showSignOnStar();
        else if (code == QLatin1String("PRAISE_STAR"))
            m_personalPanel->showPraiseStar();
        else if (code == QLatin1String("COIN_STAR"))
            m_personalPanel->showCoinStar();
    }
}

// ---- queries -----------------------------------------------------------------------------------

YqUserInfo* CStudentListWidget::getUserInfoById(const QString& userId)
{
    return m_index.value(userId, nullptr);
}

// Appends to the caller's list without clearing it. Null entries are passed on, so callers have to
// test for them, and the records still belong to the roster.
void CStudentListWidget::getUserInfoList(QList<YqUserInfo*>& out)
{
    for (const StudentGroup& group : qAsConst(m_groups))
        out.append(group.students);
}

// Despite the name, the group is looked up by its seq and not by its position in the list. Without
// an output pointer this just tells whether the group exists. The copy shares the roster's record
// pointers, and on a miss the output is left as it was.
bool CStudentListWidget::getGroupInfoByIndex(int seq, StudentGroup* out) const
{
    for (const StudentGroup& group : m_groups) {
        if (group.seq == seq) {
            if (out)
                *out = group;
            return true;
        }
    }
    return false;
}

QList<QString> CStudentListWidget::getGroupUserIds(int seq) const
{
    QList<QString> ids;
    for (const StudentGroup& group : m_groups) {
        if (group.seq != seq)
            continue;
        // Null entries are skipped, so the list can be shorter than the group's student list. An
        // unknown seq gives an empty list.
        for (const YqUserInfo* user : group.students) {
            if (user)
                ids.append(user->userId);
        }
        break;
    }
    return ids;
}

// Finds a tile through the index and checks that it still shows the user, since tiles can lose
// their record or be bound to another. An id missing from the index gives null without a search,
// so rebuildHeadIndex has to run whenever rows are bound anew. The index holds raw tile pointers
// and must not outlive the tiles.
CStudentHeadItem* CStudentListWidget::getStudentHeadItemByUserId(const QString& userId) const
{
    auto bound = [&userId](const CStudentHeadItem* item) {
        return item && item->userInfo() && item->userInfo()->userId == userId;
    };
    CStudentHeadItem* item = m_headByUserId.value(userId, nullptr);
    if (bound(item))
        return item;
    if (!item)
        return nullptr;
    // The tile was unbound since the last rebind (its record went): another pooled tile may
    // still hold the user.
    rebuildHeadIndex();
    item = m_headByUserId.value(userId, nullptr);
    return bound(item) ? item : nullptr;
}

void CStudentListWidget::rebuildHeadIndex() const
{
    // Works from a const method because the index is only a cache of what the rows show. When a
    // user has several tiles, the first in row order is kept.
    m_headByUserId.clear();
    for (CStudentGroupWidget* row : qAsConst(m_groupRows)) {
        for (CStudentHeadItem* item : row->headItems()) {
            if (item->userInfo() && !m_headByUserId.contains(item->userInfo()->userId))
                m_headByUserId.insert(item->userInfo()->userId, item);
        }
    }
}

// Both rectangles are turned into global coordinates because the two widgets have different
// parents. A tile scrolled partly out of view still counts, as any overlap is enough.
bool CStudentListWidget::isItemPosInList(CStudentHeadItem* item) const
{
    if (!item || !m_scrollArea)
        return false;
    const QRect itemRect(item->mapToGlobal(QPoint(0, 0)), item->size());
    const QRect listRect(m_scrollArea->mapToGlobal(QPoint(0, 0)), m_scrollArea->size());
    return itemRect.intersects(listRect);
}

// ---- the classroom's user lists ---------------------------------------------------------------

void CStudentListWidget::filterClassmates(QList<YqUserInfo>& users)
{
    CYqYavCore* c = core();
    if (!c->isBigLesson())
        return;
    QString key;
    if (c->isSelfStudent())
        key = c->loginInfo.selfInfo.tutorId;
    else if (c->isSelfTutor() && !c->isSelfTeacher())
        key = c->loginInfo.selfInfo.userId;
    if (key.isEmpty())
        return;
    users.erase(std::remove_if(users.begin(), users.end(), [&key](const YqUserInfo& u) { return u.tutorId != key; }),
                users.end());
}

// Applies only in an AI lesson with the current-student box ticked. People always stay; a robot
// stays if it is among those at the head of the first group.
void CStudentListWidget::filterRobotAtOnlyCurrentStudent(QList<YqUserInfo>& users)
{
    if (!core()->isAiLesson() || !m_cbCurStudent || !m_cbCurStudent->isChecked())
        return;
    // The robots of the current lesson lead the first group.
    QStringList leadingRobots;
    if (!m_groups.isEmpty()) {
        for (const YqUserInfo* user : m_groups.first().students) {
            // The first person or null entry ends the run. For a first group R1, R2, A, R3 with A
            // a person, R1 and R2 are kept and R3 is filtered out.
            if (!user || !user->robot)
                break;
            leadingRobots << user->userId;
        }
    }
    users.erase(std::remove_if(users.begin(), users.end(),
                               [&leadingRobots](const YqUserInfo& u) { return u.robot && !leadingRobots.contains(u.userId); }),
                users.end());
}

void CStudentListWidget::resetAllStudentWhenAiLesson()
{
    if (!core()->isAiLesson() || !m_cbCurStudent || !m_cbCurStudent->isChecked())
        return;
    // The box is unticked without its signals, so slots connected to it do not run. The earlier
    // blocking state is put back instead of simply being switched off.
    const bool blocked = m_cbCurStudent->blockSignals(true);
    m_cbCurStudent->setChecked(false);
    m_cbCurStudent->blockSignals(blocked);
}

// ---- order and membership ----------------------------------------------------------------------

bool CStudentListWidget::sortGroupStudentList(const StudentGroup& a, const StudentGroup& b)
{
    return a.seq < b.seq;
}

// Moves one student directly behind the one named by aheadUserId; "-1" means to the front. In A,
// B, C, D, moving D behind A takes D from index 3 and inserts it at 1: A, D, B, C. A user who is
// not in the list changes nothing.
void CStudentListWidget::sortStudentList(QList<YqUserInfo*>& students, const QString& userId, const QString& aheadUserId)
{
    const auto byId = [](const QString& id) { return [&id](const YqUserInfo* u) { return u && u->userId == id; }; };
    const auto moved = std::find_if(students.begin(), students.end(), byId(userId));
    if (moved == students.end())
        return;
    // The index is worked out before takeAt, which changes the list and makes the iterator
    // unusable.
    const int oldIndex = int(moved - students.begin());
    YqUserInfo* user = students.takeAt(oldIndex);
    if (aheadUserId == QLatin1String("-1")) {
        students.insert(0, user);
        return;
    }
    // Searched after the removal, so the position fits the shortened list. If the student ahead is
    // unknown, or is the moved student, the record returns to its old place and is not lost.
    const auto ahead = std::find_if(students.begin(), students.end(), byId(aheadUserId));
    if (ahead == students.end())
        students.insert(oldIndex, user);
    else
        students.insert(int(ahead - students.begin()) + 1, user);
}

void CStudentListWidget::userConfirmAllocatedGroup(const JoinAllocatedGroupInfo& info)
{
    const YqUserInfo& student = info.userInfo;
    // A student carries one group number for the teacher's view and one for the tutor's; whoever
    // is not a teacher uses the latter.
    const int seq = core()->isSelfTeacher() ? student.teacherRealmGroupSeq : student.tutorRealmGroupSeq;
    for (StudentGroup& group : m_groups) {
        if (group.seq != seq)
            continue;
        if (!info.groupAliasName.isEmpty())
            group.aliasName = info.groupAliasName;
        // Only reorders within the group: a student who is not listed there yet is not added by
        // this call.
        sortStudentList(group.students, student.userId, info.confirmAllocatedGroupAheadUserId);
        break;
    }
    refreshGroupUI(m_scrollArea ? m_scrollArea->verticalScrollBar()->value() : 0);
}

// The number passed in is not used; the rows work out their own places. Tiles are laid out before
// the free places are filled, because both share the row's slots.
void CStudentListWidget::updateGroupStudentCapacity(int)
{
    if (!core()->isSmallLesson())
        return;
    for (CStudentGroupWidget* row : qAsConst(m_groupRows)) {
        row->layoutStudentItem();
        row->fillStudentNullItem();
    }
}

// ---- tutors --------------------------------------------------------------------------------------

void CStudentListWidget::setTutorMapAndCreateView(const QList<YqUserInfo>& tutors)
{
    // Cleared before the empty test, so an empty list forgets the known tutors but leaves the
    // existing view as it is.
    m_tutorMap.clear();
    if (tutors.isEmpty())
        return;
    for (const YqUserInfo& tutor : tutors)
        m_tutorMap.insert(tutor.userId, TutorEntry{tutor.name, tutor.online});
    createTutorWidgetOnNonBigLesson();
}

void CStudentListWidget::updateTutorOnlineStatus(const YqUserInfo& tutor, bool online)
{
    auto entry = m_tutorMap.find(tutor.userId);
    if (entry == m_tutorMap.end())
        return;
    // The map is updated even when no tutor view exists. Tutors who are not in the map are
    // ignored.
    entry->online = online;
    if (!m_classView || !m_tutorScroll)
        return;
    for (CTutorListItem* item : tutorItems()) {
        if (item->info() && item->info()->userId == tutor.userId) {
            item->setOnline(online);
            break;
        }
    }
}

void CStudentListWidget::updateTutorOnlineStatus(const QList<YqUserInfo>& tutors, bool online)
{
    for (const YqUserInfo& tutor : tutors)
        updateTutorOnlineStatus(tutor, online);
}

// Changes only the figure stored with the tutor's item; updateOnlineNum puts it on screen later.
// The result stops at 0, so a departure reported while the count is 0 does not make it negative.
void CStudentListWidget::callTutorOnlineStudentCount(const QString& tutorId, int delta)
{
    if (!m_tutorScroll)
        return;
    for (CTutorListItem* item : tutorItems()) {
        LecturerInfo* info = item->info();
        if (info && info->userId == tutorId)
            info->onlineStuCount = std::max(0, info->onlineStuCount + delta);
    }
}

// Refreshes the roster's own counter for everyone. The figures per tutor follow only for a teacher
// in a big lesson whose class view exists.
void CStudentListWidget::updateOnlineNum()
{
    updateOnlineStudentCount();
    CYqYavCore* c = core();
    if (!c->isSelfTeacher() || !c->isBigLesson() || !m_classView)
        return;
    for (CTutorListItem* item : tutorItems()) {
        if (LecturerInfo* info = item->info())
            item->setCount(info->onlineStuCount, info->stuCount);
    }
}

// ---- counters ------------------------------------------------------------------------------------

void CStudentListWidget::updateOnlineStudentCount()
{
    CourseInfo& course = core()->courseInfo;
    // Brings the two figures into a valid range after the increments made elsewhere. The second
    // never falls below the first and is not lowered here: 12 listed against 10 gives (12/12), and
    // when 3 students then leave, the label reads (9/12).
    course.listedStudentCount = std::max(0, course.listedStudentCount);
    course.onlineStudentCount = std::max(course.onlineStudentCount, course.listedStudentCount);
    if (m_countLabel)
        m_countLabel->setText(QStringLiteral("(%1/%2)").arg(course.listedStudentCount).arg(course.onlineStudentCount));
}

// Compares the states before and after a change, so it needs two separate records; given the same
// one twice it counts nothing. The label is not redrawn until updateOnlineStudentCount runs, which
// also corrects a negative total.
void CStudentListWidget::callOnlineStudentCount(YqUserInfo* before, YqUserInfo* after)
{
    if (!before || !after || after->robot || before->online == after->online)
        return;
    const int delta = after->online ? 1 : -1;
    core()->courseInfo.listedStudentCount += delta;
    callTutorOnlineStudentCount(after->tutorId, delta);
}

// Adds the online students of a whole group. It must not be used for groups that went through
// addAllStudentGroup or updateStudentGroup, as those have already counted their students.
void CStudentListWidget::callOnlineStudentCount(const StudentGroup& group)
{
    for (const YqUserInfo* user : group.students) {
        if (countsOnline(user)) {
            ++core()->courseInfo.listedStudentCount;
            callTutorOnlineStudentCount(user->tutorId, 1);
        }
    }
}
