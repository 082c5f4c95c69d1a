// The chain's connection, initialisation, update and lesson handlers (places 2 to 5): the life
// of the room connection, the init-connect answer and the roster, user records, the lesson's
// phases; and the operations that switch the classroom in and out of a group room.
#include "CDovivavMainWindow.h"

#include "CAnimationButton.h"
#include "CBlackBoardManager.h"
#include "CCameraDisplayWidget.h"
#include "CChatWidget.h"
#include "CClassroomExamManager.h"
#include "CCompetitiveAnswerManager.h"
#include "CCourseWareItemRadioGroup.h"
#include "CCoursewareWidget.h"
#include "CFormAgreeSwitchToTutor.h"
#include "CFormSwitchToTutor.h"
#include "CGroupRoomManager.h"
#include "CHandsupToolWidget.h"
#include "CMediaPlayerManager.h"
#include "CMessageTip.h"
#include "CMusterRosterManager.h"
#include "CObsPushControl.h"
#include "CPaletteWidget.h"
#include "CPingManage.h"
#include "CRandomSelectionManager.h"
#include "CSocketControl.h"
#include "CSpuManager.h"
#include "CStudentListWidget.h"
#include "CStudentToolsWidget.h"
#include "CTimerManager.h"
#include "CToastMessage.h"
#include "CVideoPKManager.h"
#include "CAnswerMachineManager.h"
#include "CYqAgoraControl.h"
#include "CYqMessageBox.h"
#include "CYqNetworkRequest.h"
#include "CYqYavCore.h"
#include "SocketRecords.h"
#include "ClassroomLessonWords.h"
#include "ClassroomStageIds.h"
#include "YqTrackAgent.h"

#include <QDateTime>
#include <QDebug>
#include <QPushButton>
#include <QSettings>

using namespace classroomroad;

namespace {

// An init-connect answer whose text equals this is treated as the answer to a repeated request:
// when it fails, handleInitResponse shows no toast and no cover and leaves the class running.
const QString kReRequestText = QStringLiteral("DovivavgRequest");

void toast(QWidget* window, const QString& text, CToastMessage::TipType type)
{
    CToastMessage::showMessage(text, type, window, 3000, QString());
}

bool isTeacherOrTutor(const CYqYavCore* core)
{
    return core->isSelfTeacher() || core->isSelfTutor();
}

} // namespace

// ---- connection ------------------------------------------------------------------------------

bool CDovivavMainWindow::handleConnectResponse(SignalEventType type, const QString& text, int status, SocketPayload&)
{
    // The return value says whether the event type belongs to this handler: true ends its handling
    // here, even when nothing had to be done, and false leaves it to others. Of the m_socketState
    // values set below, 2 is an open connection, 3 a reconnect under way and 0 a connection that
    // is gone or given up.
    CYqYavCore* core = CYqYavCore::instance();
    CSocketControl* socket = CSocketControl::instance();
    switch (type) {
    case SE_SOCKET_OPEN: {
        if (m_centerMessageTip)
            m_centerMessageTip->hide();
        // Set before the timer is armed, because the delayed call below goes out only if the state
        // is still 2 when it fires. Having the window as the timer's context also drops the call
        // if the window is destroyed first.
        m_socketState = 2;
        QTimer::singleShot(roadWaits().allocationDelayMs, this, [this] {
            // A socket that went away in the meantime is asked again once it is back.
            if (m_socketState == 2 && !m_isQuitting)
                CSocketControl::instance()->groupAllocateStatus();
        });
        track(QStringLiteral("lscsuccess"));
        core->connectTime = QDateTime::currentMSecsSinceEpoch();
        // The interval is in milliseconds, from connectStartTime to this moment; connectTime has
        // to be stored first because the subtraction reads it back.
        track(QStringLiteral("socket_connect"), QStringLiteral("interval"),
              QString::number(core->connectTime - core->connectStartTime));
        return true;
    }
    case SE_CONNECTION_CLOSED:
    case SE_CONNECTION_FAILED:
    case SE_SOCKET_ERROR:
        // One lost connection can be reported as closed, failed and error in turn. The first
        // report sets the state to 0, so those after it find 0 and do not leave the channel,
        // change the cover or track again. While m_networkOnline is false the report is swallowed
        // without touching the state.
        if (m_networkOnline && m_socketState != 0) {
            CYqAgoraControl::instance()->leaveChannel();
            m_socketState = 0;
            // A lesson already marked closed gets the end cover and keeps its seats as they are; a
            // connection lost at another phase gets the failure cover and has the users taken off
            // the seats.
            if (core->courseInfo.progress == kCloseLesson) {
                showCoveredMsgWidget(CCoveredMsgWidget::ChosenLessonEnded, QString());
            } else {
                showCoveredMsgWidget(CCoveredMsgWidget::LoadFailed, QString());
                offTableUserWhenNetworkDisconnected();
            }
            // A failure told just before (a request the connection took with it) stays in sight.
            if (m_centerMessageTip && m_centerMessageTip->isVisible())
                m_centerMessageTip->raise();
            track(QStringLiteral("socket_disconnect"), QStringLiteral("reason"),
                  QStringLiteral("eventType:") + QString::number(int(type)));
        }
        return true;
    case SE_RECONNECTING:
        // Accepted from 0 or 2 only, so repeated reconnect events during one attempt (state 3)
        // count once. The next attempt is counted after the state has gone back to 0 or 2.
        if (m_networkOnline && (m_socketState == 0 || m_socketState == 2)) {
            m_socketState = 3;
            showCoveredMsgWidget(CCoveredMsgWidget::Reconnecting, QString());
            offTableUserWhenNetworkDisconnected();
            ++core->connectCount;
            // The count is raised just before this test, so the extra tracking goes out at 5, 10,
            // 15 and so on; a count of 4 or 6 sends only the alert below.
            if (core->connectCount > 0 && core->connectCount % 5 == 0) {
                track(QStringLiteral("csa"));
                track(QStringLiteral("socket_disconnect"), QStringLiteral("reason"), QStringLiteral("server reconnect"));
            }
            track(QStringLiteral("socket_connectAlert"));
        }
        return true;
    case SE_TOKEN_ERROR_EVENT:
        // The state goes to 0 before quit() here and in the three cases that follow. A close event
        // arriving as a result then fails the state check above and cannot replace this specific
        // cover with the general failure one. Each case passes quit() a number of its own.
        m_socketState = 0;
        showCoveredMsgWidget(CCoveredMsgWidget::LoginExpired, QString());
        socket->quit(4);
        return true;
    case SE_LESSON_COMPLETED_EVENT:
        m_socketState = 0;
        // Only the completed lesson asks for the lobby to be reloaded; the expired login, the
        // unopened lesson and the connect error leave the flag alone.
        m_refreshLobbyOnQuit = true;
        showCoveredMsgWidget(CCoveredMsgWidget::ChosenLessonEnded, QString());
        socket->quit(5);
        return true;
    case SE_LESSON_UNOPENED_EVENT:
        m_socketState = 0;
        showCoveredMsgWidget(CCoveredMsgWidget::TooEarly, QString());
        socket->quit(7);
        return true;
    case SE_CONNECT_ERROR_EVENT: {
        m_socketState = 0;
        showCoveredMsgWidget(CCoveredMsgWidget::LoadFailed, QString());
        socket->quit(6);
        offTableUserWhenNetworkDisconnected();
        QString tip = QStringLiteral("连接出错");
        // With a text such as "timeout" the tip reads "连接出错:timeout"; without one it stays "连接出错",
        // with no dangling colon. The same string is sent as the tracked reason.
        if (!text.isEmpty())
            tip += QStringLiteral(":") + text;
        if (m_centerMessageTip)
            m_centerMessageTip->showText(tip, this, false, CMessageTip::Wrong, QString());
        track(QStringLiteral("socket_disconnect"), QStringLiteral("reason"), tip);
        return true;
    }
    case SE_PUSH_ADDR_ACK: {
        // A failed answer only warns. The handler goes on to the hosts below, so the pings or the
        // push still start after the tip.
        if (status != 0 && m_centerMessageTip)
            m_centerMessageTip->showText(QStringLiteral("获取推流地址失败,影响录制功能，请重新进入课堂"), this, true,
                                         CMessageTip::Wrong, text);
        const QStringList hosts = core->courseInfo.resolveIPs;
        // Without hosts there is nothing to compare, so the push starts at once; otherwise
        // onAllPingPushIpFinished is called when the pings are done.
        if (hosts.isEmpty()) {
            startYqPush();
            return true;
        }
        // Deleted when its pings have been reported, or with the window.
        auto* pings = new CPingManage(this);
        pings->setObjectName(QStringLiteral("pushAddressPings"));
        // The window's slot is connected before deleteLater, and Qt calls slots in the order of
        // connection. The ping object is therefore still alive while its results are handled, and
        // its deletion waits for the event loop.
        connect(pings, &CPingManage::sigAllPingFinished, this, &CDovivavMainWindow::onAllPingPushIpFinished);
        connect(pings, &CPingManage::sigAllPingFinished, pings, &QObject::deleteLater);
        // At most three hosts are pinged: a list of 3 is passed whole, while one of 4 or 10 is cut
        // to its first three.
        pings->startPing(hosts.size() < 4 ? hosts : QStringList(hosts.mid(0, 3)));
        return true;
    }
    default:
        return false;
    }
}

// ---- init-connect and the roster -------------------------------------------------------------

bool CDovivavMainWindow::handleInitResponse(SignalEventType type, const QString& text, int status, SocketPayload& payload)
{
    // Here too true means that the type is handled, not that the answer was good: a failed status
    // or a payload that is not of the expected type usually just ends the case with true.
    CYqYavCore* core = CYqYavCore::instance();
    switch (type) {
    case SE_RTC_ROOM_PARAM_ACK:
        if (status != 0)
            toast(this, QStringLiteral("获取房间参数错误"), CToastMessage::TipError);
        return true;
    case SE_INIT_CONNECT_ACK: {
        // Stopped for a failed answer as well as a good one, since either means the request has
        // been answered.
        if (m_socketRequestTimer)
            m_socketRequestTimer->stop();
        const bool reRequest = text == kReRequestText;
        if (status == 0) {
            processSocketInitConnect(reRequest);
        } else if (!reRequest) {
            toast(this, QStringLiteral("初始化信令错误"), CToastMessage::TipError);
            // Nothing of the lesson came: the cover's refresh enters again, its other button leaves.
            showCoveredMsgWidget(CCoveredMsgWidget::LoadFailed, QString());
            stopClass(6);
        }
        // These queries do not depend on the status of the answer: they go out after a failed
        // init-connect too. The teacher properties are asked for by a teacher or tutor only.
        if (CYqNetworkRequest* request = CYqNetworkRequest::instance()) {
            if (isTeacherOrTutor(core))
                request->queryCommonTeacherProperties();
            request->queryCommonGoodSpuProperties();
        }
        return true;
    }
    case SE_CURRENT_USER_CONNECT_ACK: {
        CGroupRoomManager* rooms = CGroupRoomManager::instance();
        // Inside a drill room the teacher's mic and video flags come from the room's own state.
        // They are copied into courseInfo before resetHolderInfo and subscribeHolder run, so that
        // both work after the copy and not on the main class's flags.
        if (rooms->hasDrillRoom() && rooms->inDrillRoom()) {
            core->courseInfo.teacherInfo.onMic = core->drillRoomState.onTeacherMic;
            core->courseInfo.teacherInfo.onVideo = core->drillRoomState.onTeacherVideo;
        }
        resetHolderInfo();
        if (m_teacherCameraWidget)
            m_teacherCameraWidget->lessonStateChange(false);
        subscribeHolder();
        StudentPage* page = payload.as<StudentPage>();
        // The check stands after the holder has been reset and subscribed on purpose of order: a
        // failed answer or one without a page still renews the holder and only leaves the student
        // list as it was.
        if (status != 0 || !page)
            return true;
        if (m_studentListWidget) {
            // The reset has to come before the page is added, and the online count after it, so
            // that the count is taken from the new entries.
            m_studentListWidget->resetAllStudentWhenAiLesson();
            m_studentListWidget->addAllStudentGroup(page);
            m_studentListWidget->updateOnlineStudentCount();
        }
        if (m_paletteWidget)
            m_paletteWidget->updateRandomSelectionBtnStatus();
        return true;
    }
    case SE_REFRESH_USER_CONNECT_ACK:
    case SE_IMITATION_USER_CONNECT_PAGE_ACK: {
        StudentPage* page = payload.as<StudentPage>();
        if (status != 0 || !page || !m_studentListWidget)
            return true;
        // A refreshed page starts from a reset list and is counted again afterwards. An imitation
        // page is only added to what the list already holds, without a reset or a recount.
        if (type == SE_REFRESH_USER_CONNECT_ACK)
            m_studentListWidget->resetAllStudentWhenAiLesson();
        m_studentListWidget->addAllStudentGroup(page);
        if (type == SE_REFRESH_USER_CONNECT_ACK)
            m_studentListWidget->updateOnlineStudentCount();
        return true;
    }
    case SE_ADD_REALM_GROUP_EVENT: {
        StudentPage* groups = payload.as<StudentPage>();
        if (status != 0 || !groups || !m_studentListWidget)
            return true;
        const YqUserInfo& self = core->loginInfo.selfInfo;
        // The text says whose groups these are: "TEACHER" for the teacher, otherwise a tutor's id,
        // which matches that tutor and the students whose tutorId is the same. The isEmpty test
        // keeps an empty text from matching a student who has no tutor.
        const bool mine = (text == QLatin1String("TEACHER") && core->isSelfTeacher())
                          || (text == self.userId && core->isSelfTutor())
                          || (!self.tutorId.isEmpty() && text == self.tutorId && core->isSelfStudent());
        if (mine)
            m_studentListWidget->updateStudentGroup(groups->studentGroups);
        return true;
    }
    case SE_USER_KICKED_EVENT: {
        // Ignored for other users, and also while a message box is already up, so a second kick
        // does not stop the class again or open a second box.
        if (!core->isSelf(text) || m_messageBox)
            return true;
        const CourseInfo& course = core->courseInfo;
        // The push is stopped only for a teacher whose lesson is both in progress and started;
        // other roles and phases skip it. It comes before stopClass and the box.
        if (core->isSelfTeacher() && course.progress == kInLesson && course.realmStage == kStarted)
            CObsPushControl::instance()->stopObsPush();
        CMediaPlayerManager::instance()->closeVideoMediaInClassRoom();
        CMediaPlayerManager::instance()->closeMicroVideoInClassRoom();
        stopClass(3);
        CYqMessageBox* box =
            showLeaveClassBox(QStringLiteral("你的账户已在别处登录，如非本人操作，请尽快修改密码"), QStringLiteral("退出"));
        connect(box, &YqBaseMsgBox::sigBtRightClicked, this, &CDovivavMainWindow::onLogoutApp);
        // A minimised window would keep the box out of sight, so the window is restored and
        // brought forward before the box is shown.
        showNormal();
        activateWindow();
        box->show();
        return true;
    }
    case SE_USER_CONNECT_EVENT:
    case SE_USER_DISCONNECT_EVENT: {
        YqUserInfo* user = payload.as<YqUserInfo>();
        if (status != 0 || !user)
            return true;
        const bool connected = type == SE_USER_CONNECT_EVENT;
        const QString id = user->userId;
        // Called for a disconnect as well as a connect; the event's direction is used only by the
        // steps after it.
        userConnect(*user);
        if (!connected && isTeacherOrTutor(core)) {
            if (m_studentListWidget)
                m_studentListWidget->updateOnlineStatus(id, false);
            // A seat the placement going on has not made yet is asked down once it is there.
            if (core->isSelfClassHolder())
                onUserStepDown(id);
        }
        if (CVideoPKManager::instance()->isPkStartStage())
            CVideoPKManager::instance()->userConnectOrDisconnect(connected, *user);
        // The teacher is tested first, so a record matching both ids is handled as the teacher.
        // Ordinary students match neither and need nothing here.
        if (core->isTeacher(id))
            processTeacherOnline(connected);
        else if (core->isTutor(id))
            processTutorOnline(connected);
        if (m_studentListWidget) {
            if (isTeacherOrTutor(core))
                m_studentListWidget->updateOnlineNum();
            // Runs for every role, whereas the online number above is refreshed for teacher and
            // tutor only and the tutor status below for the teacher only.
            m_studentListWidget->updateHandsUpOnlineStatus(id, connected);
            if (core->isSelfTeacher())
                m_studentListWidget->updateTutorOnlineStatus(*user, connected);
            if (m_paletteWidget)
                m_paletteWidget->updateRandomSelectionBtnStatus();
        }
        if (isTeacherOrTutor(core)) {
            classroomstage::applyIdRule(*user);
            if (m_chatWidget)
                m_chatWidget->updateCurrentStatistics(false, QString());
        }
        // The room's updater takes a list, so the single record is wrapped in one; the chunk
        // events hand the same updater their whole list.
        CGroupRoomManager::instance()->updateDrillRoomUserInfoList({*user});
        return true;
    }
    case SE_USER_CONNECT_CHUNK_EVENT:
    case SE_USER_DISCONNECT_CHUNK_EVENT: {
        QList<YqUserInfo>* users = payload.as<QList<YqUserInfo>>();
        if (status != 0 || !users)
            return true;
        const bool connected = type == SE_USER_CONNECT_CHUNK_EVENT;
        // Uses the full payload list, before the copy below is made and filtered.
        if (core->isSelfTeacher() && m_studentListWidget)
            m_studentListWidget->updateTutorOnlineStatus(*users, connected);
        // A list of its own, each record with the client kind the room reported.
        QList<YqUserInfo> classmates;
        for (const YqUserInfo& user : qAsConst(*users)) {
            classmates.append(user);
            classmates.last().takeClientKind(user);
        }
        if (m_studentListWidget) {
            // Both filters are given the copy. The payload's list stays complete for the PK, the
            // id rule and the drill room further down, which read it and not the filtered
            // classmates.
            m_studentListWidget->filterClassmates(classmates);
            m_studentListWidget->filterRobotAtOnlyCurrentStudent(classmates);
        }
        addUserGroup(classmates);
        if (m_paletteWidget)
            m_paletteWidget->updateRandomSelectionBtnStatus();
        if (isTeacherOrTutor(core) && m_studentListWidget)
            m_studentListWidget->updateOnlineNum();
        if (CVideoPKManager::instance()->isPkStartStage())
            CVideoPKManager::instance()->userConnectOrDisconnect(connected, *users);
        if (isTeacherOrTutor(core)) {
            // A chunk names some users only: the others keep their places in the lists.
            for (const YqUserInfo& user : *users)
                classroomstage::applyIdRule(user);
            if (m_chatWidget)
                m_chatWidget->updateCurrentStatistics(false, QString());
        }
        CGroupRoomManager::instance()->updateDrillRoomUserInfoList(*users);
        return true;
    }
    case SE_SWITCH_USER_GROUP_VIEW_ACK:
        if (QList<LecturerInfo*>* lecturers = payload.as<QList<LecturerInfo*>>()) {
            if (m_studentListWidget)
                m_studentListWidget->updateGroupView(lecturers);
        }
        return true;
    case SE_REFRESH_USER_INFO_EVENT:
    case SE_REFRESH_USER_INFO_CHUNK_EVENT: {
        if (status != 0 || !m_studentListWidget)
            return true;
        // The payload's own records: a copy would leave their `ua` behind.
        QList<const YqUserInfo*> records;
        // A single record and a chunk are brought to the same form here. The pointers lead into
        // the payload, so they are valid only during this call and must not be kept.
        if (const YqUserInfo* one = payload.as<YqUserInfo>())
            records << one;
        else if (const QList<YqUserInfo>* many = payload.as<QList<YqUserInfo>>())
            for (const YqUserInfo& fresh : *many)
                records << &fresh;
        for (const YqUserInfo* fresh : qAsConst(records)) {
            // Users the list does not know are skipped. For a known one only `ua` is taken over,
            // written straight into the list's own record; name, coins and the rest stay, and the
            // signal then carries the updated record.
            if (YqUserInfo* known = m_studentListWidget->getUserInfoById(fresh->userId)) {
                known->ua = fresh->ua;
                emit Uifeatures::instance()->sigUpdateUserInfo(*known);
            }
        }
        return true;
    }
    default:
        return false;
    }
}

// ---- user records ----------------------------------------------------------------------------

bool CDovivavMainWindow::handleUpdateResponse(SignalEventType type, const QString&, int status, SocketPayload& payload)
{
    CYqYavCore* core = CYqYavCore::instance();
    switch (type) {
    case SE_EDIT_USER_INFO_EVENT: {
        const YqUserInfo* user = payload.as<YqUserInfo>();
        if (status != 0 || !user)
            return true;
        // Separate from the teacher and tutor tests below, because the user may be this client and
        // the teacher or tutor at once: a teacher renamed on their own client needs both copies
        // changed.
        if (core->isSelf(user->userId))
            core->loginInfo.selfInfo.name = user->name;
        if (core->isTeacher(user->userId))
            core->courseInfo.teacherInfo.name = user->name;
        else if (core->isTutor(user->userId))
            core->courseInfo.tutorInfo.name = user->name;
        // The user shown in the teacher's camera is updated there and not in the student list; the
        // list is edited only for somebody else.
        if (m_teacherCameraWidget && m_teacherCameraWidget->userId() == user->userId) {
            m_teacherCameraWidget->userInfo().name = user->name;
            m_teacherCameraWidget->updateUI();
        } else if (m_studentListWidget) {
            m_studentListWidget->editUserInfo(*user);
        }
        // Also the seat of a user the placement going on has not reached yet.
        afterPlacement([this, id = user->userId, name = user->name] {
            for (CCameraDisplayWidget* seat : qAsConst(m_studentCameraWidgets)) {
                if (seat && seat->userId() == id) {
                    seat->userInfo().name = name;
                    seat->updateUI();
                    // A user has one seat at most as far as this search goes: the first match is
                    // updated and the loop ends. Empty places in the list are null, hence the test
                    // on seat.
                    break;
                }
            }
        }, false);
        CGroupRoomManager::instance()->updateDrillRoomUserInfoList({*user});
        return true;
    }
    case SE_UPDATE_COIN_EVENT: {
        const QList<YqUserInfo>* users = payload.as<QList<YqUserInfo>>();
        if (status != 0 || !users)
            return true;
        // Plain id and count pairs are kept for the seats, so that a placement finishing later
        // does not need the payload's records.
        QList<QPair<QString, int>> coins;
        for (const YqUserInfo& user : *users) {
            if (m_studentListWidget)
                m_studentListWidget->updateCoin(user);
            coins.append({user.userId, user.coinCount});
        }
        // Also the seats of users the placement going on has not reached yet.
        afterPlacement([this, coins] {
            for (const QPair<QString, int>& coin : coins) {
                for (CCameraDisplayWidget* seat : qAsConst(m_studentCameraWidgets)) {
                    if (seat && seat->userId() == coin.first) {
                        // The record carries the total, not a gain: a seat showing 3 coins that
                        // receives 5 shows 5, so the same event arriving twice does no harm.
                        seat->userInfo().coinCount = coin.second;
                        seat->updateUI();
                        break;
                    }
                }
            }
        }, false);
        return true;
    }
    case SE_UPDATE_STU_COUNT_EVENT:
        if (m_studentListWidget)
            m_studentListWidget->updateOnlineStudentCount();
        return true;
    case SE_UPDATE_PRAISE_COUNT_EVENT:
        if (const QList<YqUserInfo>* users = payload.as<QList<YqUserInfo>>()) {
            // The records are added to those already collected, and only from a good answer.
            if (status == 0)
                m_praiseUserList.append(*users);
        }
        return true;
    default:
        return false;
    }
}

// ---- the lesson's phases ---------------------------------------------------------------------

bool CDovivavMainWindow::handleLessonResponse(SignalEventType type, const QString& text, int status, SocketPayload& payload)
{
    CYqYavCore* core = CYqYavCore::instance();
    CourseInfo& course = core->courseInfo;
    CSocketControl* socket = CSocketControl::instance();
    const bool teacher = core->isSelfTeacher();
    // While the room is away (a request its connection took with it) the failure stays until the
    // room is back, whose open hides the tip; otherwise it goes after 3 s.
    const auto failureTip = [this, &text](const QString& message) {
        if (m_centerMessageTip)
            m_centerMessageTip->showText(message, this, m_socketState == 2, CMessageTip::Wrong, text);
    };
    // Shared by the cases that end the lesson for this client; either button may be missing.
    const auto hideEndButtons = [this] {
        if (m_btEndClass)
            m_btEndClass->hide();
        if (m_btSwitchToTutor)
            m_btSwitchToTutor->hide();
    };
    // Read once on entry; the start of a lesson passes the same value to both whiteboard calls,
    // first for the data and then for the page switch.
    const int page = core->coursewareState.coursewareKind;
    switch (type) {
    case SE_CLOSE_ROOM_ACK:
    case SE_END_LESSON_ACK:
        if (status != 0) {
            failureTip(QStringLiteral("结束上课失败，请重试"));
            return true;
        }
        // The teacher's two status requests are emitted before quitClassroom, while the classroom
        // is still there to serve them.
        if (teacher) {
            emit sigRequestIsRecordNormal();
            emit sigRequestIsAiNormal();
        }
        m_refreshLobbyOnQuit = true;
        quitClassroom(false, false);
        return true;
    case SE_CLOSE_ROOM_EVENT: {
        if (status != 0)
            return true;
        // An id of 0 already counts as a running PK; a negative one means there is none. The
        // courseware goes back to its place below the seats before the PK data is cleared.
        if (CVideoPKManager::instance()->getPkId() >= 0) {
            adjustWidgetCoursewareWidget(false);
            CVideoPKManager::instance()->clear();
        }
        if (core->isSelfStudent()) {
            // There are three ways out. A student of a small lesson asks for the PK ranking first
            // and ends when it is answered or overdue; another student ends at once with the
            // questionnaire request; teacher and tutor get the end cover.
            if (core->isSmallLesson()) {
                socket->afterClassPKRank(true);
                // The timer and its connection are made once and reused, so a second close event
                // does not lead to two timeouts; start() on a running timer just begins the wait
                // again.
                if (!m_afterClassRankTimer) {
                    m_afterClassRankTimer = new QTimer(this);
                    m_afterClassRankTimer->setSingleShot(true);
                    m_afterClassRankTimer->setTimerType(Qt::CoarseTimer);
                    connect(m_afterClassRankTimer, &QTimer::timeout, this, [this] {
                        // With the connection gone the class is not ended from here: the
                        // disconnect handling has already put its own cover up.
                        if (m_socketState == 0)
                            return;
                        qInfo() << "request afterClassPKRank overtime,stopclass:" << m_socketState;
                        // As a rank answer without rankings: the class ends with its questionnaire
                        // or its end cover.
                        stopClass(1);
                        m_refreshLobbyOnQuit = true;
                        if (CYqNetworkRequest* request = CYqNetworkRequest::instance())
                            request->getQuestionnaireTrigger();
                    });
                }
                m_afterClassRankTimer->setInterval(roadWaits().afterClassRankMs);
                m_afterClassRankTimer->start();
            } else {
                stopClass(1);
                m_refreshLobbyOnQuit = true;
                if (CYqNetworkRequest* request = CYqNetworkRequest::instance())
                    request->getQuestionnaireTrigger();
            }
        } else {
            if (teacher) {
                stopAiRecord();
                CObsPushControl::instance()->stopObsPush();
            }
            showCoveredMsgWidget(CCoveredMsgWidget::LessonEnded, QString());
        }
        // From here on the steps are common to all roles, including the student still waiting for
        // the ranking.
        if (m_paletteWidget)
            m_paletteWidget->autoEndGuide();
        hideEndButtons();
        CSpuManager::instance()->showSpuToolWidget(false);
        CMediaPlayerManager::instance()->closeMediaAndSync();
        return true;
    }
    case SE_OBTAIN_MASTERY_ACK:
        if (status != 0) {
            toast(this, QStringLiteral("获取课堂失败"), CToastMessage::TipError);
            return true;
        }
        // The room is taken over but the lesson has not begun: progress is kInLesson while
        // realmStage stays at kNotStarted until a start answer or event sets kStarted. Both are
        // set before the new init-connect goes out.
        course.progress = kInLesson;
        course.realmStage = kNotStarted;
        requestInitConnect(true);
        if (teacher) {
            qInfo() << "handleLessonResponse, lesson start make new queryCourseResourceInfoSyncYql";
            if (CYqNetworkRequest* request = CYqNetworkRequest::instance())
                request->queryCourseResourceInfoSyncYql();
        }
        return true;
    case SE_START_LESSON_ACK:
        if (status != 0) {
            // Only a teacher or tutor is told of the failure and gets the start button back for
            // another try; for others the case ends silently.
            if (teacher || core->isSelfTutor()) {
                failureTip(QStringLiteral("开始上课失败,请重试"));
                if (m_startLessonButton)
                    m_startLessonButton->show();
                track(QStringLiteral("rtsic"), QStringLiteral("success"), QStringLiteral("json_int|%1").arg(0));
            }
            return true;
        }
        // The stage is set before the requests, and before isClassStarted() is asked further down,
        // so that those steps work with a lesson that has started.
        course.realmStage = kStarted;
        if (teacher) {
            course.progress = kInLesson;
            socket->whiteboardData(page);
            socket->whiteboardPageSwith(page);
            startYqPush();
        }
        requestInitConnect(true);
        socket->refreshCurrentUserConnect(teacher);
        if (core->isSelfClassHolder() && core->isClassStarted()) {
            socket->mediaControlTeacher(YqGlobal::MediaType(2), false);
            socket->mediaControlTeacher(YqGlobal::MediaType(1), false);
            track(QStringLiteral("rtonmi"));
            track(QStringLiteral("rtonv"));
        }
        CMediaPlayerManager::instance()->syncOpenMediaOnStartLesson();
        // The argument is put into the value's text: a good start is tracked as "json_int|1", the
        // failure above as "json_int|0".
        track(QStringLiteral("rtsic"), QStringLiteral("success"), QStringLiteral("json_int|%1").arg(1));
        return true;
    case SE_START_LESSON_EVENT:
        if (status != 0)
            return true;
        course.realmStage = kStarted;
        requestInitConnect(true);
        socket->refreshCurrentUserConnect(teacher);
        // Everyone but the teacher loads the course resources now. The default-loaded flag is set
        // before the query, so it already holds when the answer comes.
        if (!teacher) {
            core->coursewareState.defaultCourseLoaded = true;
            if (CYqNetworkRequest* request = CYqNetworkRequest::instance())
                request->queryCourseResourceInfo();
        }
        return true;
    case SE_END_LESSON_EVENT: {
        // Only a tutor in a non-AI lesson that is still kInLesson reacts. A tutor whose course has
        // already moved to kAfterLesson, for example, keeps the room open.
        if (!core->isSelfTutor() || core->isAiLesson() || course.progress != kInLesson)
            return true;
        stopClass(1);
        m_refreshLobbyOnQuit = true;
        hideEndButtons();
        CSpuManager::instance()->showSpuToolWidget(false);
        CMediaPlayerManager::instance()->closeMediaAndSync();
        CYqMessageBox* box = showLeaveClassBox(QStringLiteral("主讲老师已结束课程，教室已关闭"), QStringLiteral("知道了"));
        if (box) {
            connect(box, &YqBaseMsgBox::sigBtRightClicked, this, &CDovivavMainWindow::onBackToClassOut);
            box->show();
        }
        return true;
    }
    case SE_SWITCH_TO_TUTOR_ACK:
        if (status != 0) {
            failureTip(QStringLiteral("切换班主任上课失败，请重试"));
            // The press hid the button: it comes back for the retry the tip asks for.
            if (teacher && !course.isGrindingScenario && course.showSwitchTutorBtn
                && !CGroupRoomManager::instance()->inDrillRoom() && m_btSwitchToTutor)
                m_btSwitchToTutor->show();
            return true;
        }
        // A payload with tutor infos means that the switch still has steps to go, and
        // processSwitchToTutor takes over without a change of phase here. Without one the switch
        // is complete: the teacher prepares to leave, others move to kAfterLesson and ask for the
        // room's state again.
        if (TutorSwitchInfos* infos = payload.as<TutorSwitchInfos>()) {
            processSwitchToTutor(infos);
            return true;
        }
        CMediaPlayerManager::instance()->closeMediaAndSync();
        if (teacher) {
            teacherReadyQuitClassroom();
        } else {
            course.progress = kAfterLesson;
            requestInitConnect(true);
        }
        return true;
    case SE_AGREE_SWITCH_TO_TUTOR_ACK:
        if (status != 0) {
            failureTip(QStringLiteral("接受主讲老师课堂权限失败，请重试"));
            return true;
        }
        // The old phase's interface is cleared before the phase is changed and the new state
        // requested, so that nothing the answer brings is cleared with it.
        clearBeforeSwitchUI();
        course.progress = kAfterLesson;
        course.realmStage = kStarted;
        requestInitConnect(true);
        socket->refreshCurrentUserConnect(teacher);
        if (core->isSelfTutor())
            resetHolderInfo();
        return true;
    case SE_SWITCH_TO_TEACHER_EVENT:
        if (core->isSelfStudent() || core->isSelfTutor())
            CBlackBoardManager::instance()->deleteLittleBlackBoard();
        // For a student in an AI lesson, with the configuration switch on, an empty user list is
        // passed to end the holder subscription before the phase changes to the teacher's.
        if (core->isSelfStudent() && core->isAiLesson() && core->appConfig.serverAppConfig.openAiPlayerMacV2) {
            qInfo() << "cancel subscribe holder for ai lesson before dovivav";
            CYqAgoraControl::instance()->subscribeControl(YqGlobal::SubscribeType(4), QList<YqUserInfo>());
        }
        // The teacher's part begins as not started, even if the tutor's part was running; a start
        // event is needed to set kStarted.
        course.progress = kInLesson;
        course.realmStage = kNotStarted;
        clearBeforeSwitchUI();
        requestInitConnect(true);
        socket->currentActivity();
        return true;
    case SE_SWITCH_TO_TUTOR_EVENT:
        clearBeforeSwitchUI();
        // For the teacher the switch is the end of the class, so nothing is requested again. The
        // other roles stay in the room and continue with the tutor's phase below.
        if (teacher) {
            stopClass(1);
            m_refreshLobbyOnQuit = true;
            stopAiRecord();
            CObsPushControl::instance()->stopObsPush();
            showCoveredMsgWidget(CCoveredMsgWidget::LessonEnded, QString());
            hideEndButtons();
            return true;
        }
        toast(this, QStringLiteral("已切换到班主任上课"), CToastMessage::TipSuccess);
        // Set before onCourseRequestFinished and the init-connect request, so that both run in the
        // new phase. realmStage is left as it is.
        course.progress = kAfterLesson;
        onCourseRequestFinished();
        requestInitConnect(true);
        socket->currentActivity();
        if (core->isSelfTutor())
            resetHolderInfo();
        return true;
    case SE_PROPOSE_SWITCH_TO_TUTOR_EVENT:
        if (!core->isSelfTutor())
            return true;
        if (!m_formAgreeSwitchToTutor)
            m_formAgreeSwitchToTutor = new CFormAgreeSwitchToTutor(this);
        // The form's right edge is lined up with the button's, 18 pixels below it. With the
        // button's lower right corner at (1000, 40) and a form 300 wide, the form goes to (700,
        // 58).
        if (m_btMinimize) {
            const QPoint corner = m_btMinimize->mapToGlobal(QPoint(m_btMinimize->width(), m_btMinimize->height()));
            m_formAgreeSwitchToTutor->move(corner.x() - m_formAgreeSwitchToTutor->width(), corner.y() + 18);
        }
        m_formAgreeSwitchToTutor->show();
        return true;
    case SE_AGREE_SWITCH_TO_TUTOR_EVENT:
        if (teacher && m_formSwitchToTutor) {
            // The text names the tutor whose row is marked. With three tutors the first two
            // answers only mark their rows; the third makes isAllTutorSwitched true and completes
            // the switch.
            m_formSwitchToTutor->updateItem(text, QStringLiteral("SWITCHED"));
            if (m_formSwitchToTutor->isAllTutorSwitched())
                teacherSwitchedToAllTutor();
        }
        return true;
    case SE_NEAR_FINISH_EVENT:
        if (teacher) {
            if (m_btEndClass)
                m_btEndClass->show();
            socket->singleRequestInitConnect();
        }
        return true;
    case SE_SWITCH_LIVE_LECTURER_EVENT:
        if (YqUserInfo* lecturer = payload.as<YqUserInfo>()) {
            // The lecturer must fit the phase: a TEACHER counts only in kInLesson, a TUTOR only in
            // kPreLesson or kAfterLesson. A TUTOR record during kInLesson is ignored, so it cannot
            // displace the teacher.
            const bool teacherInClass = lecturer->role == QLatin1String("TEACHER") && course.progress == kInLesson;
            const bool tutorOutOfClass = lecturer->role == QLatin1String("TUTOR")
                                         && (course.progress == kPreLesson || course.progress == kAfterLesson);
            if (teacherInClass || tutorOutOfClass)
                switchLiveLecturerConnect(*lecturer);
        }
        return true;
    case SE_AUTHORITY_REVOKED_EVENT: {
        // Tested before anything is stopped: if a box is already up, from a kick for instance,
        // this event changes nothing.
        if (m_messageBox)
            return true;
        if (teacher && course.progress == kInLesson && course.realmStage == kStarted)
            CObsPushControl::instance()->stopObsPush();
        if (teacher)
            stopAiRecord();
        CMediaPlayerManager::instance()->closeVideoMediaInClassRoom();
        CMediaPlayerManager::instance()->closeMicroVideoInClassRoom();
        stopClass(3);
        CYqMessageBox* box = showLeaveClassBox(QStringLiteral("当前讲次已更换老师代课，请退出课堂"), QStringLiteral("确定"));
        // Leaves the whole way, with the lobby reloaded, and closes the box.
        connect(box, &YqBaseMsgBox::sigBtRightClicked, this, [this, box] {
            m_refreshLobbyOnQuit = true;
            box->close();
            quitClassroom(false, false);
        });
        box->show();
        return true;
    }
    case SE_SINGLE_INIT_CONNECT_ACK:
        // The same conditions as for the button's return after a failed switch: a teacher, not in
        // a grinding scenario, the course allowing the button, and no drill room. Keep the two in
        // step.
        if (teacher && !course.isGrindingScenario && course.showSwitchTutorBtn
            && !CGroupRoomManager::instance()->inDrillRoom() && m_btSwitchToTutor)
            m_btSwitchToTutor->show();
        // False although the button has been dealt with: the event is not claimed here, so it
        // remains open to other handlers.
        return false;
    default:
        return false;
    }
}

// ---- the group-room switch -------------------------------------------------------------------

void CDovivavMainWindow::refreshLessonWidget(bool inDrillRoom, bool entering)
{
    // The flags combine as follows: inDrillRoom tells whether this client is concerned by the room
    // itself, entering whether the room begins or ends. Teacher, tutor and student each leave at a
    // different point below.
    CYqYavCore* core = CYqYavCore::instance();
    if (!core->isSelfTutor() && inDrillRoom) {
        // The room's tab comes and goes with the room.
        layoutSwitchBtWidget();
        onBtSwitchToChatClicked();
    }
    if (core->isSelfTeacher()) {
        if (m_paletteWidget)
            m_paletteWidget->updateGroupRoomBtnStatus(entering);
        if (m_courseWareItemRadioGroup)
            m_courseWareItemRadioGroup->clearItems();
        // The teacher is done here; the connect tip, the camera's room image and the theme are for
        // the other roles.
        return;
    }
    // True only for somebody left in the main class while a room begins: entering true with
    // inDrillRoom false. When the room ends it is false, and the same two calls take the tip and
    // the image away again.
    const bool outsideRoom = entering && !inDrillRoom;
    showConnectTipPanel(outsideRoom);
    if (m_teacherCameraWidget)
        m_teacherCameraWidget->showDrillRoomTipImage(outsideRoom);
    if (!core->isSelfStudent())
        return;
    if (m_studentToolsWidget)
        m_studentToolsWidget->lessonStateChange();
    if (!inDrillRoom)
        return;
    if (!entering) {
        // Leaving the room brings back the normal theme, which undoes the changeAppTheme call made
        // on entering.
        core->initAppTheme();
        return;
    }
    QSettings settings(core->getLocalSettingsFilePath(), QSettings::IniFormat);
    // Missing keys read as false, 0 and an empty string, so a client that never applied does not
    // pass the test below.
    const bool applied = settings.value(QStringLiteral("drillroom/stu_apply_in"), false).toBool();
    const int lesson = settings.value(QStringLiteral("drillroom/stu_apply_lid"), 0).toInt();
    const QString room = settings.value(QStringLiteral("drillroom/stu_apply_drid")).toString();
    // The stored application must be for this very lesson and room: one for lesson 12 is left
    // alone in lesson 13. After a match it is reset before the track is sent, so that entering the
    // room again does not count the same application twice.
    if (applied && lesson == core->courseInfo.lessonId && room == CGroupRoomManager::instance()->getRoomRealmId()) {
        core->saveStudentApplyStatus(false, 0, QString());
        YqTrackAgent::instance()->onEventTriger4NormalType(QStringLiteral("pc_stu_zbj_xzjs_sqcgjr"), QStringLiteral("0000"));
    }
    core->changeAppTheme(YqGlobal::ThemeColor(4), -1, false);
}

void CDovivavMainWindow::closeAllOpenPanel()
{
    // The managers are told to close without being asked whether their panel is open; only the
    // window's own widgets need a null test.
    CTimerManager::instance()->timerClose();
    if (m_paletteWidget)
        m_paletteWidget->forceCloseRedPacketDlg();
    CMusterRosterManager::instance()->closeMusterRoster();
    CClassroomExamManager::instance()->closeClassroomExam();
    CBlackBoardManager::instance()->closeBlackBoard();
    CCompetitiveAnswerManager::instance()->closeCompetitiveAnswer();
    CRandomSelectionManager::instance()->closeRandomSelection();
    CMediaPlayerManager::instance()->closeMediaAndSync();
    CVideoPKManager::instance()->closePkModelSelection();
    CAnswerMachineManager::instance()->closeQuestionSetting();
    closeAllRTVoice();
    if (m_studentListWidget)
        m_studentListWidget->closeHandsUpList();
}

void CDovivavMainWindow::clearHandsUpStatus()
{
    // Only a student has a raised hand of their own to take down; the counter is set to zero for
    // whoever has the tool, whatever the role.
    if (CYqYavCore::instance()->isSelfStudent() && m_studentToolsWidget)
        m_studentToolsWidget->stopHands();
    if (m_handsupToolWidget)
        m_handsupToolWidget->updateHandsUpCount(0, 0);
}

void CDovivavMainWindow::adjustWidgetCoursewareWidget(bool pkLayout)
{
    if (!m_coursewareWidget)
        return;
    // Only the vertical place depends on the layout: x is boardX in both. The lesson's close event
    // passes false, which puts the board at boardYWithSeats.
    const UiMetrics& metrics = CYqYavCore::instance()->uiMetrics;
    // The PK panels' own courseware top comes with the PK layout; until then the top without seats.
    m_coursewareWidget->move(metrics.boardX, pkLayout ? metrics.boardY : metrics.boardYWithSeats);
}
