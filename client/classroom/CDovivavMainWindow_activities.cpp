// Video PK and ranking, classroom exam and blank correcting, activity, AI lesson and AI player
// events; the self-test. They come with the activities' work.
#include "CDovivavMainWindow.h"

#include "CAnswerRankManager.h"
#include "CBlackBoardManager.h"
#include "CBriefCoveredMsgWidget.h"
#include "CCameraDisplayWidget.h"
#include "CClassSortListWidget.h"
#include "CCoursewareWidget.h"
#include "CGroupRoomManager.h"
#include "CMainProcessTest.h"
#include "CPaletteWidget.h"
#include "CRealTimeVoiceWidget.h"
#include "CSocketControl.h"
#include "CSpecifyStyleButton.h"
#include "CSpuManager.h"
#include "CStudentToolsWidget.h"
#include "CStudentListWidget.h"
#include "CTableMicController.h"
#include "CObsPushControl.h"
#include "CTimerManager.h"
#include "CToastMessage.h"
#include "CYqYavAiBackupPlayer.h"
#include "YqTrackAgent.h"
#include "CVideoPKManager.h"
#include "CYqYavCore.h"
#include "SocketEventRecords.h"
#include "VideoPKRecords.h"
#include "YqSocketRecords.h"
#include "YqLessonWords.h"
#include "UrlUtility.h"

#include <QDebug>
#include <QTimer>

// The test mode's made-up class: twenty groups, six students in each of the first seven, five in
// the rest. The counters go on across windows.
void CDovivavMainWindow::test()
{
    // Static, so a second call does not repeat numbers. One call makes 20 groups and 7 * 6 + 13 *
    // 5 = 107 users, so the first run covers groups 0 to 19 and users 1 to 107, and the next
    // begins with group 20 and user 108.
    static int groupCounter = 0;
    static int userCounter = 1;
    static bool online = false;
    QList<StudentGroup> groups;
    for (int g = 0; g < 20; ++g, ++groupCounter) {
        StudentGroup group;
        group.seq = groupCounter;
        group.name = QStringLiteral("第%1组").arg(groupCounter);
        for (int i = 0, members = g < 7 ? 6 : 5; i < members; ++i, ++userCounter) {
            auto* user = new YqUserInfo;
            user->avatar = CMainProcessTest::avatarUrl(g < 7 ? 0 : 1);
            // Flipped before it is used, so the first user made is online, the second offline and
            // so on, across group borders too.
            online = !online;
            user->online = online;
            user->userId = QString::number(userCounter);
            user->name = QStringLiteral("我们") + user->userId;
            // Members of one group share the same count: 90 in group 0, 109 in group 19.
            user->thumbUpCount = group.seq + 90;
            user->tutorRealmGroupSeq = group.seq;
            user->tutorRealmGroupName = group.name;
            group.students << user;
        }
        groups << group;
    }
    // The user records are raw pointers. With a student list they are handed over and must not be
    // freed here; without one nobody takes them, so the loop at the end deletes them.
    if (m_studentListWidget) {
        m_studentListWidget->addAllStudentGroup(groups);
        return;
    }
    for (const StudentGroup& group : std::as_const(groups))
        qDeleteAll(group.students);
}

void CDovivavMainWindow::runSelfTestStep(int step)
{
    // Made on first use and kept as a child of the window, so later steps run on the same test
    // object.
    if (!m_mainProcessTest)
        m_mainProcessTest = new CMainProcessTest(this);
    m_mainProcessTest->test(step);
}

// ---- video PK and ranking --------------------------------------------------------------------

namespace {

QPoint pkOrigin(bool atPk)
{
    // Both places share the x and differ only in y. The PK code moves the courseware with true
    // when the PK panels come up and with false when it goes back.
    const UiMetrics& ui = CYqYavCore::instance()->uiMetrics;
    return QPoint(ui.boardX, atPk ? ui.boardYAtPk : ui.boardYWithSeats);
}

} // namespace

void CDovivavMainWindow::processRankShow(const RankInfo& info, int sortType)
{
    // The view switches to the list only when setRankInfo accepts the record; a refused one leaves
    // the widget in the view it had.
    if (m_classSortListWidget && m_classSortListWidget->setRankInfo(info, YqGlobal::SortListType(sortType)))
        m_classSortListWidget->changeUiType(CClassSortListWidget::UiList);
}

void CDovivavMainWindow::processAnswerRankShow(const AnswerRankInfo& info)
{
    // The rectangle is the courseware's area in global screen coordinates, because the ranker is
    // placed by screen position. Without courseware there is no area to cover and no ranker is
    // shown.
    if (m_coursewareWidget)
        CAnswerRankManager::instance()->showPkRanker(
            info, QRect(m_coursewareWidget->mapToGlobal(QPoint(0, 0)), m_coursewareWidget->size()), this);
}

// One group ranking overlay at a time: a new one replaces the old.
void CDovivavMainWindow::processGroupAnswerRankShow(const AnswerRankInfo& info)
{
    // Both the manager's ranking and the previous overlay are closed before the new overlay is
    // made, since processAnswerRankShow below opens the manager's ranking again.
    CAnswerRankManager::instance()->closeAnswerRank();
    if (m_groupAnswerRankWidget)
        m_groupAnswerRankWidget->removePkRankResultWidget();
    auto* overlay = new CBriefCoveredMsgWidget(CBriefCoveredMsgWidget::PkRankResult, this);
    // Stored before the ranking is shown, because the check after processAnswerRankShow compares
    // against this member.
    m_groupAnswerRankWidget = overlay;
    overlay->createPkRankResultWidget(info);
    connect(this, &CDovivavMainWindow::sigMainWindowPosChange, overlay, &CBriefCoveredMsgWidget::onMainWindowPosChange);
    // The overlay may go with the window's children: only the slot is touched then.
    CBriefCoveredMsgWidget** slot = &m_groupAnswerRankWidget;
    // The comparison matters when an old overlay is destroyed late: by then the member may already
    // point to its successor, which must not be cleared.
    connect(overlay, &QObject::destroyed, this, [slot, overlay] {
        if (*slot == overlay)
            *slot = nullptr;
    });
    processAnswerRankShow(info);
    // If the overlay was destroyed or replaced while the ranker was being shown, the member no
    // longer equals the local pointer, and the local pointer must not be used.
    if (m_groupAnswerRankWidget == overlay) {
        // The window is restored first, since an overlay belonging to a minimised window would not
        // be seen.
        if (isMinimized()) {
            showNormal();
            activateWindow();
        }
        overlay->showPkRankResultWidget();
    }
}

// A student's question ranking (212 from the answer machine, 213 from a courseware question):
// the own group marked; the group overlay when the student answered that question, else the
// panel. Nothing while a PK runs.
bool CDovivavMainWindow::handleQuestionRankResponse(SignalEventType type, const QString&, int, SocketPayload& payload)
{
    if (type != SE_TOOL_QUESTION_RANK_EVENT && type != SE_YQL_QUESTION_RANK_EVENT)
        return false;
    // An event of these two types counts as handled even when its payload is missing or a PK hides
    // it, so the caller does not offer it further.
    AnswerRankInfo* info = payload.as<AnswerRankInfo>();
    if (!info || CVideoPKManager::instance()->isPkingStage())
        return true;
    CYqYavCore* core = CYqYavCore::instance();
    if (m_studentListWidget) {
        // The mark is set in the payload record itself, so both ways of showing it below see it.
        // If the user is not in the student list, or their group is not ranked, no group is marked
        // here.
        if (const YqUserInfo* self = m_studentListWidget->getUserInfoById(core->loginInfo.selfInfo.userId)) {
            auto own = std::find_if(info->rankGroups.begin(), info->rankGroups.end(),
                                    [self](const GroupAnswerRankInfo& g) { return g.groupSeq == self->groupSeq; });
            if (own != info->rankGroups.end())
                own->isMyGroup = true;
        }
    }
    // An answer machine ranking gets the overlay only if that question was answered and no
    // courseware question is being answered. A courseware ranking needs the answering flag and the
    // same question id: while question 5 is being answered, a ranking for question 4 goes to the
    // plain panel.
    const YqlBlankQuestion& courseware = core->yqlBlankQuestion;
    const bool group = type == SE_TOOL_QUESTION_RANK_EVENT
                           ? !courseware.answering && core->questionAnswered
                           : courseware.answering && info->questionId == courseware.questionId;
    if (group)
        processGroupAnswerRankShow(*info);
    else
        processAnswerRankShow(*info);
    return true;
}

void CDovivavMainWindow::refreshToolPanelAtPK()
{
    // The button depends on the manager's stage, so callers set or clear the stage first and call
    // this afterwards.
    if (m_paletteWidget)
        m_paletteWidget->updateVideoPKBtnStatus(CVideoPKManager::instance()->isPkStartOrPkResultStage());
}

// The teacher picked the team size: everyone leaves the table, the wall and the voice link, so
// the PK seats start empty.
void CDovivavMainWindow::onPKPrepare(int pvpCount)
{
    CVideoPKManager* pk = CVideoPKManager::instance();
    // Stage and team size are set at once, while the stepping down goes through afterPlacement and
    // may have to wait for a placement to finish.
    pk->setPkStage(CVideoPKManager::PkPreparing);
    pk->setPvPCount(pvpCount);
    // Also the seats a placement going on has not made yet.
    afterPlacement([this] { stepDownForPk(); }, false);
}

void CDovivavMainWindow::stepDownForPk()
{
    CVideoPKManager* pk = CVideoPKManager::instance();
    // A copy of the voice link's users is taken up front, so the closing loop at the end does not
    // walk the voice widget's own list.
    QList<YqUserInfo> voiceUsers;
    if (m_realTimeVoiceWidget)
        m_realTimeVoiceWidget->getLianMaiUserInfos(voiceUsers);
    // Each flag starts out true only when there is nobody to remove. With two seats and an empty
    // voice link the manager gets false for the seats and true for the microphones. Both are set
    // before the first request goes out.
    pk->setAllStepDown(m_studentCameraWidgets.isEmpty());
    pk->setAllMicDown(voiceUsers.isEmpty());
    CSocketControl* socket = CSocketControl::instance();
    // Where the seat is now, not where it was made.
    for (CCameraDisplayWidget* seat : std::as_const(m_studentCameraWidgets)) {
        // State 0 is a seat at the table and another value a seat on the wall; the two are
        // released by different requests. The seats themselves are not removed in this loop.
        if (seat->onWallState == 0)
            socket->offTable(seat->userId(), -1);
        else
            socket->offWall(seat->userId());
    }
    for (const YqUserInfo& user : std::as_const(voiceUsers))
        CTableMicController::instance()->closeRTVoice(user.userId);
}

namespace {

void stepDownMembers(CDovivavMainWindow* w)
{
    // The ids are copied into a local list first, so the loop does not depend on the manager's
    // members while users step down. Because they come from the manager, callers must run this
    // before pk->clear(), which they do.
    QStringList ids;
    CVideoPKManager::instance()->getPKMemberUid(ids);
    for (const QString& id : std::as_const(ids))
        w->processUserStepDown(id);
}

} // namespace

bool CDovivavMainWindow::handleVideoPKResponse(SignalEventType type, const QString& text, int status, SocketPayload& payload)
{
    // The range test relies on the PK codes standing together in the enum, with these two as its
    // ends. A code placed between them is claimed by this handler, and one placed outside never
    // reaches the switch.
    if (type < SE_CURRENT_PK || type > SE_PK_REFRESH_USER_COIN_CHUNK_EVENT)
        return false;
    CVideoPKManager* pk = CVideoPKManager::instance();
    CYqYavCore* core = CYqYavCore::instance();
    CSocketControl* socket = CSocketControl::instance();
    const bool teacher = core->isSelfTeacher();
    auto updateListButtons = [this, teacher] {
        if (teacher && m_studentListWidget)
            m_studentListWidget->updateBtStatus();
    };
    // Used when a PK is ready and when its basic info shows it in the start stage. The stage must
    // be set before, because refreshToolPanelAtPK reads it.
    auto showPanels = [this, pk] {
        if (m_coursewareWidget)
            m_coursewareWidget->move(pkOrigin(true));
        refreshToolPanelAtPK();
        pk->showPkMemberWidget();
    };
    auto teacherTip = [this, teacher](const QString& tip) {
        if (teacher && !tip.isEmpty())
            showCenterMessageTip(tip);
    };
    auto setHelp = [this](bool enabled) {
        if (m_btHelp)
            m_btHelp->setEnabled(enabled);
    };
    // The courseware back in the central widget at its place without a PK (a member's running
    // view lifts it into the window).
    auto putCoursewareBack = [this] {
        if (!m_coursewareWidget)
            return;
        // In Qt, setParent hides the widget, so it has to be shown again, and its place in the
        // stacking order has to be restored after the move to the other parent.
        if (m_coursewareWidget->parentWidget() != m_backgroundWidget) {
            m_coursewareWidget->setParent(m_backgroundWidget);
            m_coursewareWidget->show();
            processWidgetLevel();
        }
        m_coursewareWidget->move(pkOrigin(false));
        // Then where the seat row puts it: up to the top without seats when none is on the table.
        onLayoutTopStudentCamera();
    };
    // The two ready messages are exempt from the id check below because they bring the id that is
    // about to be taken over. With PK 7 held, a ready message for PK 8 passes, while a start
    // message for PK 8 is dropped.
    PKBasicInfo* basic = payload.as<PKBasicInfo>();
    PKUsersInfo* users = payload.as<PKUsersInfo>();
    // Replies and events of another PK are dropped (the payload goes with the owner).
    if ((basic && basic->pkId != pk->getPkId() && type != SE_PK_READY_ACK && type != SE_PK_READY_EVENT)
        || (users && users->pkId != pk->getPkId()))
        return true;
    switch (type) {
    // The status carries the PK's id here. It is stored before the request, since the reply with
    // the basic info is dropped unless its id matches the stored one.
    case SE_CURRENT_PK:
        pk->setPKId(status);
        socket->pkBasicInfo(status);
        return true;
    case SE_NO_CURRENT_PK:
        // With the id still -1 and a stage below PkReady no PK has been set up in this window, so
        // there is nothing to take down and the layout stays as it is.
        if (pk->getPkId() == -1 && pk->pkStage() < CVideoPKManager::PkReady)
            return true;
        putCoursewareBack();
        // The members step down while the manager still knows them; after clear() their ids could
        // not be asked for. The tool panel comes last, so that it shows the cleared stage.
        stepDownMembers(this);
        pk->clear();
        setHelp(true);
        updateListButtons();
        refreshToolPanelAtPK();
        return true;
    case SE_PK_READY_ACK:
    case SE_PK_READY_EVENT:
        // A zero status without a record counts as a failure too, because id and team size come
        // from the record.
        if (status == 0 && basic) {
            pk->setPkStage(CVideoPKManager::PkReady);
            pk->setPKId(basic->pkId);
            pk->setPvPCount(basic->vsCount);
            showPanels();
            updateListButtons();
        } else {
            // A failed preparation drops the stage set in onPKPrepare, so the teacher can begin
            // again. The server's text is shown to the teacher alone.
            pk->setPkStage(CVideoPKManager::PkNone);
            pk->clear();
            teacherTip(text);
        }
        return true;
    case SE_PK_ADD_USER_ACK:
    case SE_PK_ADD_USER_EVENT:
    case SE_PK_REMOVE_USER_ACK:
    case SE_PK_REMOVE_USER_EVENT:
    case SE_PK_USERS_INFO_ACK:
    case SE_PK_REFRESH_USERS_INFO_ACK: {
        if (!users)
            return true;
        // The member ids held so far are read before updatePKUserInfo takes the new lists.
        // Afterwards it could no longer be told who joined and who left.
        QStringList old;
        pk->getPKMemberUid(old);
        manageUserVedioAndMicAtVideoPK(users->leftUsers + users->rightUsers, old, false);
        // Outside the start stage the member panel is not updated, though the seats and
        // microphones above are handled and the failure tip below is still shown.
        if (pk->isPkStartStage()) {
            pk->updatePKUserInfo(users->leftUsers, users->rightUsers);
            // The full member list arriving during a running PK is what a client gets after asking
            // for the basic info, for example when it enters late. It then catches up: a student
            // who takes part loses the help button and the data is refreshed. Membership is tested
            // after the new lists were handed over.
            if (type == SE_PK_USERS_INFO_ACK && pk->isPkingStage()) {
                if (core->isSelfStudent() && pk->isSelfInPk())
                    setHelp(false);
                pk->refreshData();
            }
        }
        teacherTip(users->failTips);
        return true;
    }
    case SE_PK_BASIC_INFO_ACK:
        if (!basic)
            return true;
        // State and UI state are set first, since the panel choice, the list buttons and the next
        // request all depend on the stage.
        pk->setPkStage(basic->state, basic->uiState);
        pk->setPvPCount(basic->vsCount);
        if (pk->isPkStartStage())
            showPanels();
        updateListButtons();
        pk->setGroupName(basic->leftGroupName, basic->rightGroupName);
        // The server's clock is passed between begin and end, so the running time does not depend
        // on how the local clock is set.
        pk->setPkTime(basic->beginTime, socket->getServerTime(), basic->endTime);
        // The last step of the entry sequence: current id, basic info, then either the result or
        // the member lists. Exactly one of the two is requested.
        if (pk->isPkResultWidget())
            socket->pkResultInfo(basic->pkId);
        else
            socket->pkUsersInfo(basic->pkId);
        return true;
    case SE_PK_START_ACK:
    case SE_PK_START_EVENT:
        // A refused start leaves the stage as it was; only the teacher is told why.
        if (status != 0) {
            teacherTip(text);
            return true;
        }
        if (!basic)
            return true;
        pk->setPkStage(basic->state, QString());
        pk->setGroupName(basic->leftGroupName, basic->rightGroupName);
        // The start message may bring the member lists along. They are released once the manager
        // has read them, so basic->users must not be used below this point.
        if (basic->users) {
            pk->updatePKUserInfo(basic->users->leftUsers, basic->users->rightUsers);
            basic->users.reset();
        }
        if (pk->isPkingStage()) {
            pk->showPkStartWidget(basic->beginTime);
            refreshToolPanelAtPK();
        }
        return true;
    case SE_PK_END_ACK:
    case SE_PK_END_EVENT:
        if (!basic)
            return true;
        // The end message is taken with the result page open, without a UI state from the record.
        // If the manager still counts this as the start stage, the PK is not over and the layout
        // is left alone.
        pk->setPkStage(basic->state, QStringLiteral("UI_OPEN"));
        if (pk->isPkStartStage())
            return true;
        // The layout is restored and the members leave their seats before the member panel closes.
        // The result is requested last and opens its page when SE_PK_RESULT_INFO_ACK arrives.
        putCoursewareBack();
        stepDownMembers(this);
        pk->closePkMemberWidget();
        socket->pkResultInfo(basic->pkId);
        return true;
    case SE_PK_RESULT_INFO_ACK: {
        if (status != 0 || !basic)
            return true;
        pk->setPkStage(basic->state, basic->uiState);
        pk->setPvPCount(basic->vsCount);
        pk->setGroupName(basic->leftGroupName, basic->rightGroupName);
        pk->setPkTime(basic->beginTime, socket->getServerTime(), basic->endTime);
        // The page opens only for a shown result that names its members.
        const bool openPage = pk->isPkResultWidget() && basic->users;
        // A student who took part in the PK has no help button while the result page is open;
        // closing the page gives it back. Both sides are searched, and a student who only watched
        // keeps the button.
        if (openPage && core->isSelfStudent()) {
            const QString self = core->loginInfo.selfInfo.userId;
            for (const QList<PKUserExtraInfo>* side : {&basic->users->leftUsers, &basic->users->rightUsers})
                for (const PKUserExtraInfo& member : *side)
                    if (member.userId == self)
                        setHelp(false);
        }
        refreshToolPanelAtPK();
        if (openPage)
            pk->showPkEndWidget(basic->users->leftUsers, basic->users->rightUsers);
        return true;
    }
    case SE_PK_RESULT_PAGE_CLOSE_ACK:
    case SE_PK_RESULT_PAGE_CLOSE_EVENT: {
        // The payload is a pointer to a bool: a null pointer means no usable message, while a
        // pointer to false is a valid close without force.
        const bool* forceClose = payload.as<bool>();
        if (status != 0 || !forceClose)
            return true;
        // Only a forced close also moves the courseware and takes the members off their seats.
        // Otherwise the page closes and the PK is cleared, with the seats left to their own
        // events.
        if (*forceClose) {
            if (m_coursewareWidget) {
                m_coursewareWidget->move(pkOrigin(false));
                onLayoutTopStudentCamera();
            }
            // Must come before pk->clear() below, which ends the manager's hold on the members.
            stepDownMembers(this);
        }
        pk->closePkResultWidget();
        pk->clear();
        setHelp(true);
        updateListButtons();
        refreshToolPanelAtPK();
        return true;
    }
    case SE_PK_REFRESH_USER_COIN_EVENT:
    case SE_PK_REFRESH_USER_COIN_CHUNK_EVENT:
        // The single and the chunked coin event carry the same kind of map, so one branch serves
        // both.
        if (const auto* coins = payload.as<QMap<QString, int>>())
            pk->refreshCoin(*coins);
        return true;
    // Other codes inside the range are taken without action, so the handlers behind this one do
    // not see them.
    default:
        return true;
    }
}

// ---- AI player -------------------------------------------------------------------------------

void CDovivavMainWindow::parseAiVideoInfo(const QList<UserVedioInfo>* videos, QList<YqUserInfo>& students, YqUserInfo& teacher)
{
    // Without a list the outputs stay untouched: callers pass an empty student list and a blank
    // teacher record and get them back that way.
    if (!videos)
        return;
    for (const UserVedioInfo& video : *videos) {
        YqUserInfo record;
        record.userId = video.userId;
        record.roleName = video.role;
        record.aiVideoUrl = video.liveVideoUrl;
        record.aiVideoTime = video.liveProgress;
        // Students are collected in the order received. With several teacher entries the last one
        // wins, and entries with another role are left out.
        if (video.role == QLatin1String("STUDENT"))
            students << record;
        else if (video.role == QLatin1String("TEACHER"))
            teacher = record;
    }
}

// ---- handlers --------------------------------------------------------------------------------

// The teacher's timer panel follows the room's state, pause and continue answers and completion;
// the room's other timer events are the student tool bar's.
bool CDovivavMainWindow::handlTimerResponse(SignalEventType type, const QString&, int status, SocketPayload& payload)
{
    CTimerManager* timer = CTimerManager::instance();
    // The student's tool bar mirrors the teacher's countdown; the events carry the remaining
    // seconds in their status.
    CStudentToolsWidget* bar = m_studentToolsWidget;
    switch (type) {
    case SE_TIMER_STATE: {
        CYqYavCore* core = CYqYavCore::instance();
        TimerInfo* info = payload.as<TimerInfo>();
        if (status != 0 || !info)
            return true;
        // Students follow the timer at all times, a tutor only while the course is in lesson.
        // Everybody else gets the timer panel over the courseware instead.
        const bool follows = core->isSelfStudent()
            || (core->isSelfTutor() && core->courseInfo.progress == YqLessonWords::inLesson());
        if (follows) {
            if (!bar)
                return true;
            // A state "pause" with 90 seconds left shows a halted 90, "on" with 90 runs on from
            // 90, and another state closes the bar's timer.
            if (info->status == QLatin1String("pause"))
                bar->timerPause(info->remainSeconds);
            else if (info->status == QLatin1String("on"))
                bar->timerContinue(info->remainSeconds);
            else
                bar->timerClose();
        } else if (m_coursewareWidget) {
            // The record belongs to the payload, which is freed when the event has been
            // dispatched, so the pointer is good for the length of this call.
            timer->initTimer(info, QRect(m_coursewareWidget->mapToGlobal(QPoint(0, 0)), m_coursewareWidget->size()), this);
        }
        return true;
    }
    case SE_TIMER_BEGIN_EVENT:
        if (bar) {
            CToastMessage::showMessage(tr("The teacher turned on the timer. Please pay attention to the time~~"),
                                       CToastMessage::TipInfo, this, 3000, QString());
            // A new countdown and a resumed one are the same to the bar: it runs from the seconds
            // given, so a status of 300 starts at 300.
            bar->timerContinue(status);
        }
        return true;
    case SE_TIMER_PAUSE_EVENT:
        if (bar)
            bar->timerPause(status);
        return true;
    case SE_TIMER_CONTINUE_EVENT:
        if (bar)
            bar->timerContinue(status);
        return true;
    case SE_TIMER_COMPLETE_EVENT:
        // Completion is the one event that goes both to the timer panel and to the student's bar.
        timer->timerComplete();
        if (bar)
            bar->timerComplete();
        return true;
    case SE_TIMER_CLOSE_EVENT:
        if (bar)
            bar->timerClose();
        return true;
    // The answers to pause and continue go to the timer panel; the student bar gets its pause and
    // continue through the events above.
    case SE_TIMER_PAUSE_ACK:
        timer->timerPause(status);
        return true;
    case SE_TIMER_CONTINUE_ACK:
        timer->timerContinue(status);
        return true;
    default:
        return false;
    }
}

// The seat tile that plays a student's AI video: the seat, else the PK seat, else a hidden tile
// of a user on the voice link (made once, started with a play). Null when the user has none.
CCameraDisplayWidget* CDovivavMainWindow::aiVideoTileFor(YqUserInfo& record, bool& created)
{
    // Tells the caller that the tile was made in this call and is already playing, so that it does
    // not start, switch or sync it a second time.
    created = false;
    for (CCameraDisplayWidget* seat : std::as_const(m_studentCameraWidgets))
        if (seat->userId() == record.userId)
            return seat;
    // The PK list can hold empty places, hence the null test that the other two loops do without.
    for (CCameraDisplayWidget* seat : CVideoPKManager::instance()->getPKMemberCameraWidget())
        if (seat && seat->userId() == record.userId)
            return seat;
    if (!m_realTimeVoiceWidget)
        return nullptr;
    QList<YqUserInfo> voiceUsers;
    m_realTimeVoiceWidget->getLianMaiUserInfos(voiceUsers);
    const bool onVoice = std::any_of(voiceUsers.cbegin(), voiceUsers.cend(),
                                     [&](const YqUserInfo& u) { return u.userId == record.userId; });
    // A hidden tile is made only for somebody on the voice link, as it is there to play a student
    // who has no visible seat.
    if (!onVoice)
        return nullptr;
    // Looked up after the voice check, so a tile kept from earlier is not returned once its user
    // has left the link.
    for (CCameraDisplayWidget* tile : std::as_const(m_aiVideoCameraWidgets))
        if (tile->userId() == record.userId)
            return tile;
    auto* tile = new CCameraDisplayWidget(CCameraDisplayWidget::RoleStudent, CCameraDisplayWidget::StatusWall, record,
                                          this, this);
    tile->hide();
    // Started here with the record at hand; setting created below keeps the caller from repeating
    // it.
    tile->handleAiVideoPlay(record);
    m_aiVideoCameraWidgets << tile;
    created = true;
    return tile;
}

bool CDovivavMainWindow::handleAiPlayerResponse(SignalEventType type, const QString&, int, SocketPayload& payload)
{
    if (type != SE_IMITATION_LIVE_MEDIA_PROGRESS_ACK && type != SE_IMITATION_REFRESH_LIVE_MEDIA_PROGRESS_EVENT
        && type != SE_IMITATION_SWITCH_LIVE_MEDIA_EVENT)
        return false;
    // The raw recording covers the lesson: the seats' videos are no longer driven.
    if (m_aiBackupPlayer)
        return true;
    if (type == SE_IMITATION_SWITCH_LIVE_MEDIA_EVENT) {
        const UserVedioInfo* video = payload.as<UserVedioInfo>();
        if (!video)
            return true;
        // The single record is wrapped in a list so that parseAiVideoInfo can convert it. With the
        // role STUDENT the result holds exactly one student, which is why first() can be used
        // below.
        const QList<UserVedioInfo> one{*video};
        QList<YqUserInfo> students;
        YqUserInfo teacher;
        parseAiVideoInfo(&one, students, teacher);
        if (video->role == QLatin1String("STUDENT")) {
            bool created = false;
            if (CCameraDisplayWidget* tile = aiVideoTileFor(students.first(), created); tile && !created)
                tile->handleAiVideoSwitch(students.first());
        } else if (video->role == QLatin1String("TEACHER") && m_teacherCameraWidget) {
            m_teacherCameraWidget->handleAiVideoSwitch(teacher);
        }
        return true;
    }
    QList<YqUserInfo> students;
    YqUserInfo teacher;
    // A missing payload gives no students and a blank teacher record.
    parseAiVideoInfo(payload.as<QList<UserVedioInfo>>(), students, teacher);
    CGroupRoomManager* rooms = CGroupRoomManager::instance();
    // If the class has a drill room and this user is not in it, the event is taken but no video is
    // started or moved.
    if (rooms->hasDrillRoom() && !rooms->inDrillRoom())
        return true;
    // The answer to the own request starts the videos; the refresh event only brings videos that
    // already play to the given position.
    const bool play = type == SE_IMITATION_LIVE_MEDIA_PROGRESS_ACK;
    if (m_teacherCameraWidget) {
        // A play is passed on even when the teacher has no video address, while a sync needs one,
        // since a blank record has no position worth following.
        if (play)
            m_teacherCameraWidget->handleAiVideoPlay(teacher);
        else if (!teacher.aiVideoUrl.isEmpty())
            m_teacherCameraWidget->handleAiVideoSync(teacher);
    }
    for (YqUserInfo& record : students) {
        bool created = false;
        CCameraDisplayWidget* tile = aiVideoTileFor(record, created);
        // No tile means the student is neither seated, in the PK nor on the voice link. A tile
        // just made has already been started with this record.
        if (!tile || created)
            continue;
        if (play)
            tile->handleAiVideoPlay(record);
        else
            tile->handleAiVideoSync(record);
    }
    return true;
}

// ---- goods shop, little blackboard, virtual commodities ---------------------------------------

bool CDovivavMainWindow::handleSpuResponse(SignalEventType type, const QString&, int status, SocketPayload& payload)
{
    CSpuManager* spu = CSpuManager::instance();
    switch (type) {
    case SE_SPU_LIST:
        if (const QStringList* ids = payload.as<QStringList>())
            spu->updateSpuList(*ids);
        return true;
    case SE_SPU_WINDOW_SWITCH:
        // Status 1 shows the tool and another value hides it. It is placed over the courseware in
        // screen coordinates, or gets an empty rectangle when there is no courseware.
        spu->showSpuToolWidget(status == 1, m_coursewareWidget ? QRect(m_coursewareWidget->mapToGlobal(QPoint(0, 0)),
                                                                        m_coursewareWidget->size())
                                                               : QRect());
        spu->closeSpuSettingWidget();
        return true;
    case SE_SPU_WINDOW_OPEN:
        spu->openGoodsboxWebView();
        return true;
    default:
        return false;
    }
}

bool CDovivavMainWindow::handleLittleBlackBoardResponse(SignalEventType type, const QString&, int status, SocketPayload& payload)
{
    CYqYavCore* core = CYqYavCore::instance();
    CBlackBoardManager* board = CBlackBoardManager::instance();
    // The open, close and switch events act for students and tutors. The one who opened the board
    // gets the acknowledgement instead, whose page comes from the core and not from the payload.
    const bool viewer = core->isSelfStudent() || core->isSelfTutor();
    const FlexibleBlackboardPage* page = payload.as<FlexibleBlackboardPage>();
    switch (type) {
    case SE_OPEN_FLEXIBLE_BLACKBOARD_ACK:
        if (status == 0)
            board->showBlackBoard(core->blackboardSeq, core->blackboardPage, this);
        return true;
    case SE_OPEN_FLEXIBLE_BLACKBOARD_EVENT:
        // The page is needed for its numbers here; the close event below uses it only as proof
        // that the payload arrived.
        if (page && viewer)
            board->showBlackBoard(page->seq, page->pageNum, this);
        return true;
    case SE_CLOSE_FLEXIBLE_BLACKBOARD_EVENT:
        if (page && viewer) {
            qDebug() << "==now close blackboard";
            board->closeBlackBoard();
        }
        return true;
    case SE_SWITCH_FLEXIBLE_BLACKBOARD_PAGE_EVENT:
        if (page && viewer) {
            qDebug() << "==now switch blackboard";
            board->switchLittleBlackBoard(page->seq, page->pageNum, this);
        }
        return true;
    case SE_CURRENT_FLEXIBLE_BLACKBOARD:
        board->openLittleBlackBoard(false);
        return true;
    default:
        return false;
    }
}

bool CDovivavMainWindow::handleVirtualCommodityResponse(SignalEventType type, const QString&, int, SocketPayload& payload)
{
    if (type != SE_VIRTUAL_COMMODITY_LIST_ACK && type != SE_REFRESH_VIRTUAL_COMMODITY_EVENT)
        return false;
    const QList<VirtualCommodityInfo>* records = payload.as<QList<VirtualCommodityInfo>>();
    if (!records)
        return true;
    // A reference to the core's list, so the changes below are seen wherever the core's list is
    // read.
    QList<VirtualCommodityInfo>& kept = CYqYavCore::instance()->headWears;
    if (type == SE_VIRTUAL_COMMODITY_LIST_ACK) {
        // The full list replaces what was kept, so users missing from it lose their entry. The
        // refresh event further down merges instead.
        kept = *records;
        return true;
    }
    for (const VirtualCommodityInfo& change : *records) {
        auto found = std::find_if(kept.begin(), kept.end(),
                                  [&](const VirtualCommodityInfo& r) { return r.userId == change.userId; });
        // The search runs anew for each change, so the append does not leave a stale iterator
        // behind. Two changes for the same new user end in one entry: the first is appended whole,
        // the second is merged into it.
        if (found == kept.end()) {
            kept << change;
            continue;
        }
        // Both kinds apply when both changed.
        if (change.commodityTypes.contains(QStringLiteral("PORTRAIT_WIDGET")))
            found->portraitWidgetImg = change.portraitWidgetImg;
        // A separate test, not an else: a change listing both PORTRAIT_WIDGET and MEDAL updates
        // the image and the medal, and a kind that is not listed keeps its old values.
        if (change.commodityTypes.contains(QStringLiteral("MEDAL"))) {
            found->medalName = change.medalName;
            found->medalImg = change.medalImg;
        }
    }
    return true;
}

// ---- AI lesson -------------------------------------------------------------------------------

void CDovivavMainWindow::startPlayBackupAiLesson(QString url, qint64 positionMs)
{
    qInfo() << "startPlayBackupAiLesson:" << url << positionMs;
    // One player is kept and reused for later starts. While it exists, handleAiPlayerResponse
    // takes its events without driving the seats' videos.
    if (!m_aiBackupPlayer) {
        m_aiBackupPlayer = new CYqYavAiBackupPlayer(this);
        m_aiBackupPlayer->setGeometry(0, 0, width(), height());
    }
    m_aiBackupPlayer->startPlay(url, positionMs);
    m_aiBackupPlayer->show();
}

bool CDovivavMainWindow::handleAiLessonResponse(SignalEventType type, const QString& text, int status, SocketPayload&)
{
    CYqYavCore* core = CYqYavCore::instance();
    CourseInfo& course = core->courseInfo;
    // The imitated lecturer's stream is subscribed as the class holder's.
    auto takeLecturer = [this, &course](const QString& uid) {
        // The id is replaced before the teacher's tile is told of the change, and both callers go
        // on to subscribeHolder() afterwards.
        course.teacherInfo.userId = uid;
        if (m_teacherCameraWidget)
            m_teacherCameraWidget->lessonStateChange(false);
    };
    switch (type) {
    case SE_RESUME_LIVE_RECORD_ACK:
        // The text carries the time as a decimal number; toLongLong gives 0 when it cannot be read
        // as one.
        CObsPushControl::instance()->checkAiStartTime(text.toLongLong());
        return true;
    case SE_SUSPEND_LIVE_RECORD_ACK:
        CObsPushControl::instance()->checkAiStopTime(text.toLongLong());
        return true;
    case SE_IMITATION_LIVE_META_ACK:
        if (status != 0 || !core->isAiLesson())
            return true;
        // The record degree selects the way of playing: RAW_RECORD uses the backup player over the
        // whole window, INTACT_RECORD drives the single tiles, and another value starts nothing.
        if (course.recordDegree == QLatin1String("RAW_RECORD")) {
            // The raw recording starts only with an address that webMediaAddress accepts, in a
            // running lesson whose realm has started. The tracking call below is made in either
            // case.
            if (!course.liveVideoUrl.isEmpty() && course.progress == YqLessonWords::inLesson()
                && course.realmStage == QLatin1String("LESSON_STARTED") && core->isAiLesson()
                && !UrlUtility::webMediaAddress(course.liveVideoUrl).isEmpty()) {
                startPlayBackupAiLesson(course.liveVideoUrl, course.liveProgress);
                // The brief overlays come back above the backup player.
                QTimer::singleShot(1000, this, [this] { emit sigUpSingInWidget(); });
            }
            YqTrackAgent::instance()->onEventTriger4NormalType(QStringLiteral("ai_plan_raw_record"), QStringLiteral("0090"));
        } else if (course.recordDegree == QLatin1String("INTACT_RECORD")) {
            // With the switch off the lecturer's stream is subscribed, under the recorded uid if
            // it is above 0 and else under the id already held. With it on, the media progress is
            // requested, and handleAiPlayerResponse starts the tiles from the answer.
            if (!core->appConfig.serverAppConfig.openAiPlayerMacV2) {
                qInfo() << "==use agora player";
                if (course.rtcLecturerUid > 0)
                    takeLecturer(QString::number(course.rtcLecturerUid));
                subscribeHolder();
            } else {
                qInfo() << "==use qtav player";
                CSocketControl::instance()->imitationLiveMediaProgress({}, QString());
            }
        }
        return true;
    case SE_IMITATION_REFRESH_RTC_INFO_EVENT:
        // The text is the lecturer's new uid. An empty one is ignored, so the id in use is not
        // overwritten with nothing.
        if (status == 0 && !text.isEmpty() && core->isAiLesson()) {
            takeLecturer(text);
            subscribeHolder();
        }
        return true;
    // Taken without action, so it does not travel on through the rest of the chain.
    case SE_IMITATION_REFRESH_LIVE_PROGRESS_EVENT:
        return true;
    default:
        return false;
    }
}
