/*
 * Drives a video PK by its stage, which decides what a button press, a user update or a disconnect
 * does. Presses in the VS layout and on the result page only send requests to the room; the stage
 * moves later, through setPkStage, the result page methods or clear(). Names, team size and times
 * are kept here, so that windows created later can be filled from them. The windows are held in
 * QPointers and may be gone at any moment, so the routing methods check for a layout first.
 */
#include "CVideoPKManager.h"

#include "CBlackBoardManager.h"
#include "CCompetitiveAnswerManager.h"
#include "CLimitMovePosWidget.h"
#include "CPkResultWidget.h"
#include "CRandomSelectionManager.h"
#include "CSocketControl.h"
#include "CTimerManager.h"
#include "CToolControlWidget.h"
#include "CTransitionPageWidget.h"
#include "CYqMessageBox.h"
#include "CYqYavCore.h"
#include "OpenBox.h"
#include "PkWindowSeams.h"
#include "SeatServices.h"
#include "YqTrackAgent.h"

#include <QDebug>

namespace {

// Null when no classroom window is set or the object is not a widget; callers then pass a null
// parent or return early.
QWidget* classroom()
{
    return qobject_cast<QWidget*>(CYqYavCore::instance()->classroomWindow.data());
}

void teacherTip(const QString& text)
{
    if (!text.isEmpty() && CYqYavCore::instance()->isSelfTeacher())
        SeatServices::centerTip(text);
}

void track(const QString& id)
{
    YqTrackAgent::instance()->onEventTriger4NormalType(id, QStringLiteral("0090"));
}

// "tea_zbj_gjl_sppk_2v2_ks" for a team size of 1 to 3; empty otherwise.
QString sizedEvent(int count, const char* suffix)
{
    if (count < 1 || count > 3)
        return QString();
    // arg() replaces every occurrence of the lowest-numbered marker, so one call fills both %1
    // places and the next fills %2.
    return QStringLiteral("tea_zbj_gjl_sppk_%1v%1_%2").arg(count).arg(QLatin1String(suffix));
}

} // namespace

CVideoPKManager* CVideoPKManager::instance()
{
    static CVideoPKManager manager;
    return &manager;
}

void CVideoPKManager::setPkStage(const PK_Stage& stage)
{
    m_stage = stage;
}

// PkPreparing has no word here; it can be set only through the enum overload.
void CVideoPKManager::setPkStage(const QString& state, const QString& uiState)
{
    // Set first, so that an unknown word leaves no PK instead of the previous stage.
    m_stage = PkNone;
    if (state == QLatin1String("READY"))
        m_stage = PkReady;
    else if (state == QLatin1String("BEGIN"))
        m_stage = PkRunning;
    else if (state == QLatin1String("CLOSE"))
        m_stage = uiState == QLatin1String("UI_OPEN") ? PkResult : PkNone;
    else
        qWarning() << "pk: unknown state" << state << "taken as no PK";
}

// A size outside 1 to 3 is logged but still stored; sizedEvent then returns an empty id and the
// start and end events are not tracked.
void CVideoPKManager::setPvPCount(int count)
{
    if (count < 1 || count > 3)
        qWarning() << "pk: a team size of" << count;
    m_pvpCount = count;
}

bool CVideoPKManager::isPkStartStage() const
{
    return m_stage == PkReady || m_stage == PkRunning;
}

bool CVideoPKManager::isPkStartOrPkResultStage() const
{
    return isPkStartStage() || m_stage == PkResult;
}

// Membership is read from the seats of the VS layout, so without a layout nobody is a member,
// whatever the stage.
bool CVideoPKManager::isPKMember(const QString& userId) const
{
    if (!m_dispatcher || userId.isEmpty())
        return false;
    QStringList ids;
    m_dispatcher->getMemberUidList(ids);
    return ids.contains(userId);
}

bool CVideoPKManager::isSelfInPk() const
{
    CYqYavCore* core = CYqYavCore::instance();
    return core->isSelfStudent() && isPKMember(core->loginInfo.selfInfo.userId);
}

void CVideoPKManager::setAllStepDown(bool down)
{
    // A repeated value returns here, so that a second "true" does not send another request. With
    // both flags set, turning one off and on again does send one. The flags stay set until they
    // are changed in this stage or clear() resets them.
    if (m_stage != PkPreparing || down == m_allStepDown)
        return;
    m_allStepDown = down;
    sendReadyWhenEmpty();
}

void CVideoPKManager::setAllMicDown(bool down)
{
    if (m_stage != PkPreparing || down == m_allMicDown)
        return;
    m_allMicDown = down;
    sendReadyWhenEmpty();
}

void CVideoPKManager::sendReadyWhenEmpty()
{
    if (m_allStepDown && m_allMicDown)
        CSocketControl::instance()->pkReady(m_pvpCount);
}

// The names are stored even without a layout, because showPkMemberWidget and the start and result
// pages read them later.
void CVideoPKManager::setGroupName(const QString& left, const QString& right)
{
    m_strLeftGroupName = left;
    m_strRightGroupName = right;
    if (m_dispatcher)
        m_dispatcher->setGroupName(left, right);
}

// Odd times are logged but kept. An end of 0 stands for a PK with no end yet, and a serverNow of 0
// skips the comparison with the begin. The layout gets only the begin and the server's present
// time.
void CVideoPKManager::setPkTime(quint64 begin, quint64 serverNow, quint64 end)
{
    if (end != 0 && end < begin)
        qWarning() << "pk: the PK ends" << end << "before it begins" << begin;
    if (begin > serverNow && serverNow != 0)
        qWarning() << "pk: the PK begins" << begin << "after now" << serverNow;
    m_beginTime = begin;
    m_endTime = end;
    if (m_dispatcher)
        m_dispatcher->setPkTime(begin, serverNow);
}

void CVideoPKManager::showPkModelSelection()
{
    QWidget* window = classroom();
    if (!window)
        return;
    // The chooser opens only when there is no PK. Ready, running and preparing give the teacher a
    // tip; the result page stage returns without one.
    if (m_stage != PkNone) {
        if (m_stage == PkReady || m_stage == PkRunning)
            teacherTip(QStringLiteral("当前正在PK模式"));
        else if (m_stage == PkPreparing)
            teacherTip(QStringLiteral("等待服务器响应或请检查网络"));
        return;
    }
    PkWindowSeams::call(PkWindowSeams::instance().forceCloseRedPacketDlg);
    CBlackBoardManager::instance()->closeBlackBoard();
    // A chooser still held is reused and keeps its position; connecting only at creation prevents
    // one choice from calling the slot twice.
    if (!m_selection) {
        m_selection = new SelectionWidget(window);
        m_selection->setMoveAreaHeight(60);
        // The classroom window is above this library: its slot is reached by name.
        if (QWidget* classroomWindow = SeatServices::classroomWindow())
            connect(m_selection.data(), SIGNAL(sigReadyPk(int)), classroomWindow, SLOT(onPKPrepare(int)));
        // The window's centre less half the chooser's size: a centre of (960, 540) and a chooser
        // of 400 by 300 give (760, 390).
        m_selection->move(window->mapToGlobal(window->rect().center())
                          - QPoint(m_selection->width() / 2, m_selection->height() / 2));
    }
    m_selection->show();
    OpenBox::bringForward(m_selection);
    track(QStringLiteral("tea_zbj_gjl_sppk"));
}

void CVideoPKManager::closePkModelSelection()
{
    if (m_selection)
        m_selection->close();
    // Cleared at once, so that isPkModelSelectionShown turns false without waiting for the widget
    // to be destroyed.
    m_selection.clear();
}

// Only the ready and running stages have an arrangement, told apart by the flag: true for ready,
// false for running. In other stages the layout stays as it was.
void CVideoPKManager::layoutForStage()
{
    if (m_dispatcher && (m_stage == PkReady || m_stage == PkRunning))
        m_dispatcher->adjustWidget(m_stage == PkReady);
}

// The team size is fixed when the layout is created, so setPvPCount must come first; a later call
// returns while a layout exists. It has no parent, and closePkMemberWidget or clear() deletes it.
void CVideoPKManager::showPkMemberWidget()
{
    if (m_dispatcher)
        return;
    m_dispatcher = new CVSDispatcher(m_pvpCount, nullptr);
    m_dispatcher->setGroupName(m_strLeftGroupName, m_strRightGroupName);
    connect(m_dispatcher.data(), &CVSDispatcher::sigBtCloseClick, this, &CVideoPKManager::onCloseClicked);
    connect(m_dispatcher.data(), &CVSDispatcher::sigBtCommandClick, this, &CVideoPKManager::onCommandClicked);
    layoutForStage();
}

void CVideoPKManager::showPkStageWidget()
{
    layoutForStage();
}

void CVideoPKManager::closePkMemberWidget()
{
    // Deleted immediately, not through the event loop. The QPointer then turns null by itself, and
    // deleting a null pointer does nothing, so repeated calls are harmless.
    delete m_dispatcher.data();
}

// One button serves two stages: in ready it starts the PK, in running it asks whether to end it.
// Neither branch changes the stage, which waits for the room.
void CVideoPKManager::onCommandClicked()
{
    CSocketControl* room = CSocketControl::instance();
    if (m_stage == PkReady) {
        if (!m_dispatcher || !m_dispatcher->isFullMember()) {
            SeatServices::centerTip(QStringLiteral("请选择对战成员"));
            return;
        }
        // Tools that are still running are closed before the start, each both locally and through
        // the room. The timer below is closed without asking whether it runs.
        if (CRandomSelectionManager::instance()->isRandomSelectionRunning()) {
            CRandomSelectionManager::instance()->closeRandomSelection();
            room->closeSelector();
        }
        CTimerManager::instance()->timerClose();
        room->timerClose();
        if (CCompetitiveAnswerManager::instance()->isCompetitiveAnswerRunning()) {
            CCompetitiveAnswerManager::instance()->closeCompetitiveAnswer();
            room->closeCompetitiveAnswer();
        }
        const QString event = sizedEvent(m_pvpCount, "ks");
        if (!event.isEmpty())
            track(event);
        room->pkStart(m_pkId);
        return;
    }
    // The lookup uses the object name given to the box below, so the two strings must stay equal;
    // otherwise each press would open another box.
    if (m_stage != PkRunning || OpenBox::bringForwardNamed(classroom(), QStringLiteral("endPkMsgBox")))
        return;
    auto* box = new CYqMessageBox(classroom(), true, 0);
    box->setObjectName(QStringLiteral("endPkMsgBox"));
    box->setMsgText(QStringLiteral("确定要结束PK吗？"));
    // Runs only on confirmation and reads m_pkId and the team size at that moment, not when the
    // box was opened.
    connect(box, &YqBaseMsgBox::sigBtRightClicked, this, [this] {
        const QString event = sizedEvent(m_pvpCount, "js");
        if (!event.isEmpty())
            track(event);
        CSocketControl::instance()->pkEnd(m_pkId);
        closeMembersMic();
    });
    box->show();
}

void CVideoPKManager::onCloseClicked()
{
    if (OpenBox::bringForwardNamed(classroom(), QStringLiteral("closePkMsgBox")))
        return;
    auto* box = new CYqMessageBox(classroom(), true, 0);
    box->setObjectName(QStringLiteral("closePkMsgBox"));
    box->setMsgText(QStringLiteral("PK还未开始，确定要关闭PK吗？"));
    connect(box, &YqBaseMsgBox::sigBtRightClicked, this, [this] {
        track(QStringLiteral("tea_zbj_gjl_sppk_gb"));
        // The true passed here marks closing before the start; the result page sends the same
        // request with false.
        CSocketControl::instance()->pkResultPageClose(m_pkId, true);
        closeMembersMic();
    });
    box->show();
}

// Only the teacher sends this. The ids come from the seats, so it has to run while the layout
// still exists; without one the list is empty.
void CVideoPKManager::closeMembersMic()
{
    if (!CYqYavCore::instance()->isSelfTeacher())
        return;
    QStringList ids;
    getPKMemberUid(ids);
    CSocketControl::instance()->mediaControlStudent(YqGlobal::MediaType(2), true, ids, -1);
}

void CVideoPKManager::showPkStartWidget(quint64 begin)
{
    PkResultInfo info;
    info.isTeamPk = m_pvpCount > 1;
    info.leftGroupName = m_strLeftGroupName;
    info.rightGroupName = m_strRightGroupName;
    if (m_dispatcher)
        m_dispatcher->getGroupMemberInfo(info, true);
    auto* page = new CTransitionPageWidget(info, classroom());
    page->show();
    page->raise();
    m_beginTime = begin;
    // pass holds m_clearCount as it was when the page opened. If that was 3 and clear() has since
    // made it 4, the late time-out must not touch the next PK.
    connect(page, &CTransitionPageWidget::sigMovieTimeout, this, [this, pass = m_clearCount] {
        if (pass != m_clearCount)
            return; // the PK was cleared while the page played
        // From now on updatePKUserInfo fills the seats without laying them out again.
        m_startPageShown = true;
        layoutForStage();
        // m_beginTime is read now, so a begin time set while the page played is used. The 0 also
        // resets the stored end.
        setPkTime(m_beginTime, quint64(CSocketControl::instance()->getServerTime()), 0);
    });
}

// Takes the gains from the given lists as they are, and the times from the last values stored.
// Unlike the overload without arguments, it leaves the VS layout in place.
void CVideoPKManager::showPkEndWidget(const QList<PKUserExtraInfo>& left, const QList<PKUserExtraInfo>& right)
{
    PkResultInfo info;
    info.isTeamPk = m_pvpCount > 1;
    info.leftGroupName = m_strLeftGroupName;
    info.rightGroupName = m_strRightGroupName;
    info.startTime = m_beginTime;
    info.endTime = m_endTime;
    const auto fill = [](const QList<PKUserExtraInfo>& users, QList<PkPeopleInfo>& out) {
        for (const PKUserExtraInfo& user : users) {
            PkPeopleInfo people;
            people.coin = user.incPrismCoin;
            people.praise = user.incThumbUp;
            people.name = user.name;
            people.headUrl = user.avatar;
            out.append(people);
        }
    };
    fill(left, info.leftMembers);
    fill(right, info.rightMembers);
    createPkEndWidget(info);
}

// Builds the result from the local seats and takes the server's present time as the end.
void CVideoPKManager::showPkEndWidget()
{
    m_endTime = quint64(CSocketControl::instance()->getServerTime());
    PkResultInfo info;
    info.isTeamPk = m_pvpCount > 1;
    info.leftGroupName = m_strLeftGroupName;
    info.rightGroupName = m_strRightGroupName;
    info.startTime = m_beginTime;
    info.endTime = m_endTime;
    // The members must be read before the layout is closed, because the seats are destroyed with
    // it.
    if (m_dispatcher)
        m_dispatcher->getGroupMemberInfo(info, false);
    closePkMemberWidget();
    createPkEndWidget(info);
}

void CVideoPKManager::createPkEndWidget(const PkResultInfo& info)
{
    if (m_resultWidget)
        m_resultWidget->deleteLater();
    // Puts the manager in the result stage whichever overload led here, so the stage and the page
    // go together.
    setPkStage(QStringLiteral("CLOSE"), QStringLiteral("UI_OPEN"));
    QWidget* window = classroom();
    QRect area;
    if (QWidget* courseware = PkWindowSeams::courseware()) {
        // mapTo needs an ancestor of the courseware, hence its own top-level window if there is no
        // classroom. The result page then covers exactly the courseware area; without courseware
        // the board's metrics are used.
        area = QRect(courseware->mapTo(window ? window : courseware->window(), QPoint(0, 0)), courseware->size());
    } else {
        const UiMetrics& ui = CYqYavCore::instance()->uiMetrics;
        area = QRect(ui.boardX, ui.boardYWithSeats, ui.boardWidth, ui.boardHeight);
    }
    m_resultWidget = new CPkResultWidget(area.width(), area.height(), CYqYavCore::instance()->isSelfTeacher(), info,
                                         window);
    m_resultWidget->move(area.topLeft());
    // Closing the page only informs the room; closePkResultWidget is what removes it and ends the
    // stage.
    connect(m_resultWidget.data(), &CPkResultWidget::sigWidgetClosedClicked, this,
            [this] { CSocketControl::instance()->pkResultPageClose(m_pkId, false); });
    m_resultWidget->show();
    m_resultWidget->raise();
}

void CVideoPKManager::closePkResultWidget()
{
    if (m_resultWidget)
        m_resultWidget->deleteLater();
    // deleteLater leaves the page alive until the event loop runs, so the pointer is dropped here
    // to make resultWidget() null at once.
    m_resultWidget.clear();
    setPkStage(QStringLiteral("CLOSE"), QStringLiteral("UI_CLOSE"));
}

void CVideoPKManager::clear()
{
    m_stage = PkNone;
    // Counts on and is never reset here, since a return to an old value would let a stale start
    // page pass its check.
    ++m_clearCount;
    delete m_dispatcher.data();
    if (m_resultWidget)
        m_resultWidget->deleteLater();
    m_resultWidget.clear();
    m_pkId = -1;
    m_pvpCount = 0;
    m_allStepDown = false;
    m_allMicDown = false;
    m_startPageShown = false;
    m_dropSeat = 0;
    m_dropOnLeft = true;
    // These defaults repeat the initial values in the header and have to be changed together with
    // them.
    m_strLeftGroupName = QStringLiteral("A组");
    m_strRightGroupName = QStringLiteral("B组");
}

void CVideoPKManager::updatePKUserInfo(const QList<PKUserExtraInfo>& left, const QList<PKUserExtraInfo>& right)
{
    if (!m_dispatcher)
        return;
    m_dispatcher->updateUserInfo(left, right);
    // Until the start page has finished, each member update also redoes the layout; afterwards
    // only the seat contents change.
    if (!m_startPageShown)
        layoutForStage();
}

void CVideoPKManager::updatePKUserMedia(const QString& userId, int mediaType, bool off)
{
    if (m_dispatcher)
        m_dispatcher->updatePKUserMedia(userId, YqGlobal::MediaType(mediaType), off);
}

void CVideoPKManager::userConnectOrDisconnect(bool connected, const YqUserInfo& user)
{
    userConnectOrDisconnect(connected, QList<YqUserInfo>{user});
}

// In the ready stage a connect is ignored, while a member's disconnect asks the room for a fresh
// member list. In the running stage the member keeps the seat and is only marked online or
// offline, as clear is false.
void CVideoPKManager::userConnectOrDisconnect(bool connected, const QList<YqUserInfo>& users)
{
    if (!m_dispatcher)
        return;
    if (m_stage == PkReady) {
        if (connected)
            return;
        for (const YqUserInfo& user : users) {
            if (isPKMember(user.userId)) {
                CSocketControl::instance()->pkRefreshUsersInfo(m_pkId);
                // One request refreshes the whole list, so if two members drop together, the first
                // found is enough.
                return;
            }
        }
    } else if (m_stage == PkRunning) {
        for (const YqUserInfo& user : users)
            m_dispatcher->updateUserStatus(user.userId, connected, false);
    }
}

void CVideoPKManager::setMemberCameraImage(const QString& userId, const QImage& frame)
{
    if (m_dispatcher)
        m_dispatcher->setMemberCameraImage(userId, frame);
}

void CVideoPKManager::setMemberAudioVolumeIndication(const QString& userId, int volume)
{
    if (m_dispatcher)
        m_dispatcher->setMemberAudioVolumeIndication(userId, volume);
}

// Every count is handed to the seats before the totals are refreshed once; a negative count is
// logged and still passed on. Outside the running stage the seats are updated but refreshData is
// not called.
void CVideoPKManager::refreshCoin(const QMap<QString, int>& coins)
{
    if (!m_dispatcher)
        return;
    for (auto it = coins.cbegin(); it != coins.cend(); ++it) {
        if (it.value() < 0)
            qWarning() << "pk: negative coins" << it.value() << "for" << it.key();
        m_dispatcher->refreshCoin(it.key(), it.value());
    }
    if (m_stage == PkRunning)
        m_dispatcher->refreshData();
}

void CVideoPKManager::refreshThumb(const QString& userId, int thumbs)
{
    if (!m_dispatcher)
        return;
    m_dispatcher->refreshThumb(userId, thumbs);
    if (m_stage == PkRunning)
        m_dispatcher->refreshData();
}

void CVideoPKManager::refreshData()
{
    if (m_dispatcher && m_stage == PkRunning)
        m_dispatcher->refreshData();
}

void CVideoPKManager::appThemeColorChanged()
{
    if (m_dispatcher)
        m_dispatcher->appThemeColorChanged();
}

// Stores the side and seat found for a drop, for getSeatInfo to read later. Without a layout the
// previous values stay; after clear() they are left and 0.
void CVideoPKManager::setSeatInfo(const QRect& globalDropRect)
{
    if (m_dispatcher)
        m_dispatcher->getGroupSeat(globalDropRect, m_dropOnLeft, m_dropSeat);
}

void CVideoPKManager::getSeatInfo(bool& isLeft, int& seat) const
{
    isLeft = m_dropOnLeft;
    seat = m_dropSeat;
}

bool CVideoPKManager::isInGroup(const QPoint& globalPos) const
{
    return m_dispatcher && m_dispatcher->isInGroup(globalPos);
}

// Without a layout the list is left exactly as the caller passed it.
void CVideoPKManager::getPKMemberUid(QStringList& ids) const
{
    if (m_dispatcher)
        m_dispatcher->getMemberUidList(ids);
}

// When false is returned for want of a layout, both output arguments are untouched, so check the
// result before using them.
bool CVideoPKManager::getPKMemberPosition(const QString& userId, QRect& globalRect, QWidget*& cameraTile) const
{
    return m_dispatcher && m_dispatcher->getMemberPosition(userId, globalRect, cameraTile);
}

QList<CCameraDisplayWidget*> CVideoPKManager::getPKMemberCameraWidget() const
{
    QList<CCameraDisplayWidget*> tiles;
    if (m_dispatcher)
        m_dispatcher->getMemberCameraWidget(tiles);
    return tiles;
}
