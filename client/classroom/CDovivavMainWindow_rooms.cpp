// The chain's group-room, self-study-room and team-allocation handlers (places 22, 23 and 26),
// leaving a group room, and the team windows of a team class. Entering or leaving a group room
// never switches the channel in place: the lesson is torn down and init-connect runs again.
#include "CDovivavMainWindow.h"

#include "CCameraDisplayWidget.h"
#include "CCoursewareWidget.h"
#include "CGroupRoomManager.h"
#include "CHandsupToolWidget.h"
#include "CMediaPlayerManager.h"
#include "CPaletteWidget.h"
#include "CSocketControl.h"
#include "CSpecifyStyleButton.h"
#include "CStudentListWidget.h"
#include "CStudentToolsWidget.h"
#include "CStudyRoomManager.h"
#include "CSystemTeamClassWidget.h"
#include "CTeamClassSocket.h"
#include "CTeamClassWidget.h"
#include "CToastMessage.h"
#include "CYqYavCore.h"
#include "SocketRecords.h"

#include <QDebug>

namespace {

void toast(QWidget* window, const QString& text, CToastMessage::TipType type)
{
    CToastMessage::showMessage(text, type, window, 3000, QString());
}

// A translated failure with the server's text in parentheses when there is one.
QString failureText(const QString& translated, const QString& serverText)
{
    return serverText.isEmpty() ? translated : translated + QStringLiteral("(") + serverText + QStringLiteral(")");
}

bool seatsHold(const QList<DrillRoomSeatInfo>& seats, const QString& userId)
{
    for (const DrillRoomSeatInfo& seat : seats) {
        if (seat.userId == userId)
            return true;
    }
    return false;
}

// Applies to the one record of an event, or to each of its chunk's list.
template <typename T, typename Apply>
void eachRecord(SocketPayload& payload, Apply apply)
{
    if (const T* one = payload.as<T>()) {
        apply(*one);
    } else if (const QList<T>* many = payload.as<QList<T>>()) {
        for (const T& item : *many)
            apply(item);
    }
}

bool anyIdAtLeastZero(const StartStudyRoomAck& ack)
{
    return ack.studyRoomId >= 0 || ack.microLessonId >= 0 || ack.studyExamId >= 0;
}

} // namespace

// ---- the group room --------------------------------------------------------------------------

bool CDovivavMainWindow::handleGroupRoomResponse(SignalEventType type, const QString& text, int status, SocketPayload& payload)
{
    if (type < SE_DRILL_ROOM_STATE_ACK || type > SE_DRILL_ROOM_APPLY_USER_INFO_ACK)
        return false;
    CYqYavCore* core = CYqYavCore::instance();
    CGroupRoomManager* rooms = CGroupRoomManager::instance();
    CSocketControl* socket = CSocketControl::instance();
    const QString selfId = core->loginInfo.selfInfo.userId;
    const QString goingText = QStringLiteral("正在前往小组教室...");
    switch (type) {
    case SE_DRILL_ROOM_STATE_ACK: {
        QList<QSharedPointer<GRCStuInfo>> students;
        if (const QStringList* unsupported = payload.as<QStringList>()) {
            if (m_studentListWidget) {
                QList<YqUserInfo*> roster;
                m_studentListWidget->getUserInfoList(roster);
                for (const YqUserInfo* user : qAsConst(roster)) {
                    auto row = QSharedPointer<GRCStuInfo>::create();
                    row->userId = user->userId;
                    row->userName = user->name;
                    row->online = user->online;
                    row->unsupported = unsupported->contains(user->userId);
                    row->applet = user->ua == QLatin1String("APPLET");
                    students << row;
                }
            }
        }
        CStudyRoomManager* study = CStudyRoomManager::instance();
        if (core->isSelfStudyRoom()) {
            if (study->getSelfStudyRoomId() > 0)
                socket->getStudyRoomStatusList(study->getSelfStudyRoomId());
        } else if (core->examState.examId != -1 && (core->examState.status == 1 || core->examState.status == 2)) {
            socket->getExamCommittedList(core->examState.examId);
        }
        rooms->showConnectCreatorWidget(this, status, students);
        return true;
    }
    case SE_OPEN_DRILL_ROOM_ACK:
    case SE_OPEN_DRILL_ROOM_EVENT: {
        rooms->setRoomRealmId(text);
        if (const QList<DrillRoomSeatInfo>* seats = payload.as<QList<DrillRoomSeatInfo>>()) {
            if (core->isSelfTeacher()) {
                QString missing;
                const QMap<QString, QString> selected = rooms->selectedUidNameList();
                for (auto it = selected.cbegin(); it != selected.cend(); ++it) {
                    bool joined = false;
                    for (const DrillRoomSeatInfo& seat : *seats)
                        joined |= seat.occupied && seat.userId == it.key();
                    if (!joined)
                        missing += it.value() + QStringLiteral("、");
                }
                if (!missing.isEmpty()) {
                    missing.chop(1);
                    toast(this, missing + QStringLiteral("当前在任务进行中或已离线，加入小组教室失败"), CToastMessage::TipError);
                }
                showCoveredMsgWidget(CCoveredMsgWidget::GoingToGroupRoom, goingText);
            } else if (core->isSelfStudent()) {
                rooms->setRoomCapacity(seats->size());
                if (seatsHold(*seats, selfId)) {
                    toast(this, tr("The teacher has added you to the group room, please speak actively"), CToastMessage::TipSuccess);
                    showCoveredMsgWidget(CCoveredMsgWidget::GoingToGroupRoom, goingText);
                }
            }
        }
        closeAllOpenPanel();
        clearHandsUpStatus();
        requestInitConnect(false);
        return true;
    }
    case SE_APPLY_JOIN_DRILL_ROOM_ACK:
        if (status != 0) {
            rooms->setConnectTipPanelPending(false);
            toast(this, failureText(tr("failed to apply join drill room"), text), CToastMessage::TipError);
        } else {
            toast(this, tr("Success to apply, waiting for the teacher's approval."), CToastMessage::TipSuccess);
        }
        return true;
    case SE_APPLY_JOIN_DRILL_ROOM_EVENT:
        if (const StudentNameItemInfo* applicant = payload.as<StudentNameItemInfo>())
            rooms->addApplyDrillRoom(*applicant);
        return true;
    case SE_AGREE_JOIN_DRILL_ROOM_ACK:
        if (const QList<DrillRoomSeatInfo>* seats = payload.as<QList<DrillRoomSeatInfo>>()) {
            QStringList ids;
            for (const DrillRoomSeatInfo& seat : *seats)
                ids << seat.userId;
            rooms->removeApplyDrillRoomList(ids);
            rooms->updateDrillRoomSeatInfoList(*seats);
        }
        return true;
    case SE_JOIN_DRILL_ROOM_USER_EVENT: {
        const QList<DrillRoomSeatInfo>* seats = payload.as<QList<DrillRoomSeatInfo>>();
        if (!seats)
            return true;
        if (seatsHold(*seats, selfId)) {
            toast(this, tr("The teacher has added you to the group room, please speak actively"), CToastMessage::TipSuccess);
            showCoveredMsgWidget(CCoveredMsgWidget::GoingToGroupRoom, goingText);
            requestInitConnect(false);
            return true;
        }
        rooms->updateDrillRoomSeatInfoList(*seats);
        emit sigDrillRoomSeatInfoChanged(text);
        return true;
    }
    case SE_DETACH_DRILL_ROOM_USER_ACK: {
        const QStringList* ids = payload.as<QStringList>();
        // A failed detach (status 0, also the request's time-out) leaves the seats as they are.
        if (!ids || status != 1)
            return true;
        rooms->detachDrillRoomSeatInfoList(*ids);
        for (const QString& id : *ids) {
            YqUserInfo* user = m_studentListWidget ? m_studentListWidget->getUserInfoById(id) : nullptr;
            if (!user || !user->handsUp)
                continue;
            user->handsUp = false;
            if (m_handsupToolWidget)
                m_handsupToolWidget->updateHandsUpCount(m_handsupToolWidget->handsUpCount() - 1, 0);
        }
        return true;
    }
    case SE_DETACH_DRILL_ROOM_USER_EVENT: {
        if (const QList<StudentNameItemInfo>* detached = payload.as<QList<StudentNameItemInfo>>()) {
            bool self = false;
            QStringList ids;
            for (const StudentNameItemInfo& entry : *detached) {
                if (entry.userId == selfId) {
                    toast(this,
                          tr("The teacher has finished the targeted guidance for you, please continue to study carefully"),
                          CToastMessage::TipSuccess);
                    exitGroupRoomAndRestoreLesson();
                    self = true;
                    break;
                }
                ids << entry.userId;
            }
            if (!self)
                rooms->detachDrillRoomSeatInfoList(ids);
        }
        emit sigDrillRoomSeatInfoChanged(text);
        return true;
    }
    case SE_CLOSE_DRILL_ROOM_ACK:
        if (status != 0)
            exitGroupRoomAndRestoreLesson();
        return true;
    case SE_CLOSE_DRILL_ROOM_EVENT:
        // Only a named room: a client in no group room has an empty realm id too.
        if (!text.isEmpty() && text == rooms->getRoomRealmId()) {
            if (core->isSelfStudent()) {
                rooms->closeApplyConfirmMessage();
                toast(this, tr("The teacher has closed the group room"), CToastMessage::TipSuccess);
            }
            exitGroupRoomAndRestoreLesson();
        }
        emit sigDrillRoomSeatInfoChanged(text);
        return true;
    case SE_CURRENT_DRILL_ROOM: {
        const CurrentDrillRoomInfo* room = payload.as<CurrentDrillRoomInfo>();
        if (!room)
            return true;
        rooms->setRoomRealmId(room->roomRealm);
        rooms->setInDrillRoom(room->inDrillRoom);
        rooms->setProgressTime(socket->getServerTime() - room->ts);
        rooms->setHasDrillRoom(true);
        rooms->setConnectTipPanelPending(room->hasAppliedToJoin);
        rooms->setRoomCapacity(room->studentCapacity);
        refreshLessonWidget(room->inDrillRoom, true);
        showCoveredMsgWidget(CCoveredMsgWidget::Hide, QString());
        socket->drillRoomSeatInfo(rooms->getRoomRealmId());
        if (core->isSelfTeacher())
            socket->drillRoomApplyUserInfo(rooms->getRoomRealmId());
        if (rooms->hasDrillRoom()) {
            if (rooms->inDrillRoom()) {
                core->drillRoomState.onTeacherMic = room->onTeacherMic;
                core->drillRoomState.onTeacherVideo = room->onTeacherVideo;
            }
            subscribeHolder();
        }
        if (core->isSelfTeacher() && rooms->inDrillRoom() && m_btSwitchToTutor)
            m_btSwitchToTutor->hide();
        if (rooms->hasDrillRoom() && !rooms->inDrillRoom() && core->isAiLesson()
            && core->appConfig.serverAppConfig.openAiPlayerMacV2 && m_teacherCameraWidget) {
            qInfo() << "== now stop qtavPlayer";
            m_teacherCameraWidget->handleAiVideoManualStop();
        }
        return true;
    }
    case SE_NO_CURRENT_DRILL_ROOM: {
        const bool wasIn = rooms->inDrillRoom();
        rooms->clearDrillRoomData();
        refreshLessonWidget(wasIn, false);
        showCoveredMsgWidget(CCoveredMsgWidget::Hide, QString());
        if (core->isAiLesson() && core->appConfig.serverAppConfig.openAiPlayerMacV2 && m_teacherCameraWidget)
            m_teacherCameraWidget->aiManualStopped = false;
        return true;
    }
    case SE_DRILL_ROOM_SEAT_INFO_ACK:
        if (const QList<DrillRoomSeatInfo>* seats = payload.as<QList<DrillRoomSeatInfo>>()) {
            rooms->setDrillRoomSeatInfoList(*seats);
            emit sigDrillRoomSeatInfoChanged(rooms->getRoomRealmId());
        }
        if (core->isSelfTeacher())
            rooms->showManagerStudentWidget(QRect(mapToGlobal(QPoint(0, 0)), size()), this);
        return true;
    case SE_DRILL_ROOM_APPLY_USER_INFO_ACK:
        if (const QList<StudentNameItemInfo>* applicants = payload.as<QList<StudentNameItemInfo>>())
            rooms->setApplyDrillRoomList(*applicants);
        return true;
    default:
        return true;
    }
}

void CDovivavMainWindow::exitGroupRoomAndRestoreLesson()
{
    if (!CYqYavCore::instance()->isSelfTutor())
        showCoveredMsgWidget(CCoveredMsgWidget::GoingToGroupRoom, QStringLiteral("正在退出小组教室..."));
    CGroupRoomManager* rooms = CGroupRoomManager::instance();
    const bool wasIn = rooms->inDrillRoom();
    rooms->clearDrillRoomData();
    refreshLessonWidget(wasIn, false);
    closeAllOpenPanel();
    clearHandsUpStatus();
    requestInitConnect(false);
}

// ---- the self-study room ---------------------------------------------------------------------

bool CDovivavMainWindow::handleSelfStudyRoomResponse(SignalEventType type, const QString& text, int status, SocketPayload& payload)
{
    if (type < SE_CURRENT_STUDY_ROOM || type > SE_STUDY_ROOM_BASIC_INFO_ACK)
        return false;
    CYqYavCore* core = CYqYavCore::instance();
    CStudyRoomManager* study = CStudyRoomManager::instance();
    CSocketControl* socket = CSocketControl::instance();
    const auto statusSignal = [this, study] {
        if (m_coursewareWidget)
            emit m_coursewareWidget->sigSelfStudyRoomStatusChanged(study->isSelfStudyRoomStart());
    };
    switch (type) {
    case SE_CURRENT_STUDY_ROOM:
    case SE_NO_CURRENT_STUDY_ROOM:
        study->clear();
        CGroupRoomManager::instance()->resetStudyRoomInTaskList();
        if (CurrentStudyRoomInfo* room = payload.as<CurrentStudyRoomInfo>()) {
            // The room as the server has it, closed or running, UI open or not.
            study->startSelfStudyRoom(room);
            statusSignal();
            socket->getStudyRoomStatusList(room->id);
            socket->studyroomGetBasicInfo(room->id);
        }
        statusSignal();
        return true;
    case SE_START_STUDY_ROOM_ACK: {
        StartStudyRoomAck* ack = payload.as<StartStudyRoomAck>();
        if (status != 0 || !ack) {
            toast(this, failureText(tr("failed to start self study"), text), CToastMessage::TipError);
            return true;
        }
        if (!anyIdAtLeastZero(*ack)) {
            qWarning() << "start self study error : " << ack->studyRoomId << ack->microLessonId << ack->studyExamId;
            toast(this, tr("Start self study error"), CToastMessage::TipError);
            study->startSelfStudyRoom(ack);
            return true;
        }
        study->startSelfStudyRoom(ack);
        study->setStudyExamId(ack->studyExamId);
        study->closeStudyTaskSetting();
        toast(this, QStringLiteral("开始任务"), CToastMessage::TipInfo);
        if (m_coursewareWidget) {
            if (core->isSelfTeacher())
                m_coursewareWidget->startSelfStudyRoom(ack->studyRoomId, ack->microLessonId, ack->studyExamId);
            emit m_coursewareWidget->sigSelfStudyRoomStatusChanged(true);
        }
        return true;
    }
    case SE_STUDY_ROOM_START_EVENT:
        if (StartStudyRoomAck* ack = payload.as<StartStudyRoomAck>()) {
            study->startSelfStudyRoom(ack);
            study->setStudyExamId(ack->studyExamId);
            socket->studyroomGetBasicInfo(ack->studyRoomId);
        }
        return true;
    case SE_MICRO_LESSON_READY_ACK: {
        const int* id = payload.as<int>();
        if (status != 0 || !id) {
            toast(this, failureText(tr("Failed to ready micro lesson"), text), CToastMessage::TipError);
        } else if (*id > 0 && core->isSelfStudyRoom()) {
            study->checkMicroLectureReady(true, *id);
            return true;
        } else {
            qWarning() << "micro lesson ready error : " << *id;
            toast(this, tr("Micro lesson ready error"), CToastMessage::TipError);
        }
        if (core->isSelfStudyRoom())
            study->stopSelfStudyRoomPrepared(false);
        return true;
    }
    case SE_REOPEN_STUDY_ROOM_ACK: {
        const StartStudyRoomAck* ack = payload.as<StartStudyRoomAck>();
        if (status != 0 || !ack) {
            toast(this, failureText(tr("failed to reopen self study"), text), CToastMessage::TipError);
            return true;
        }
        if (!anyIdAtLeastZero(*ack)) {
            qWarning() << "reopen self study error : " << ack->studyRoomId << ack->microLessonId << ack->studyExamId;
            toast(this, tr("Reopen self study error"), CToastMessage::TipError);
            return true;
        }
        if (m_coursewareWidget)
            m_coursewareWidget->startSelfStudyRoom(ack->studyRoomId, ack->microLessonId, ack->studyExamId);
        study->openSelfStudyRoomUI(ack->studyRoomId);
        if (m_paletteWidget)
            emit m_paletteWidget->sigUpdateBtStatus();
        return true;
    }
    case SE_STUDY_ROOM_STATUS_LIST_ACK:
    case SE_STUDY_ROOM_STATUS_CHANGE_EVENT:
    case SE_STUDY_ROOM_STATUS_CHANGE_CHUNK_EVENT:
        if (QList<StudyRoomModuleStatusInfo>* states = payload.as<QList<StudyRoomModuleStatusInfo>>())
            CGroupRoomManager::instance()->updateStudyRoomStatusList(states);
        return true;
    case SE_MICRO_LESSON_BASIC_INFO_ACK:
        if (const QList<StartStudyMicroUserVideo>* videos = payload.as<QList<StartStudyMicroUserVideo>>())
            CMediaPlayerManager::instance()->setMicroUserVideoList(*videos);
        return true;
    case SE_MICRO_LESSON_VIEW_ACC_ACK:
        CMediaPlayerManager::instance()->microlessonViewAccAck(status == 1);
        return true;
    case SE_STUDY_ROOM_BASIC_INFO_ACK:
        study->setStudyExamTitle(text);
        return true;
    default:
        return true;
    }
}

// ---- team allocation before class ------------------------------------------------------------

bool CDovivavMainWindow::handleGroupAllocateResponse(SignalEventType type, const QString& text, int status, SocketPayload& payload)
{
    if (type < SE_GROUP_ALLOCATE_STATUS_ACK || type > SE_CLOSE_MANUAL_CHOOSE_GROUP_EVENT)
        return false;
    // The choice window when it is alive, else the assigned one.
    const auto cancel = [this](const CancelAllocatedGroupInfo& info) {
        if (m_teamClassWidget)
            m_teamClassWidget->cancelAllocatedGroup(info);
        else if (m_systemTeamClassWidget)
            m_systemTeamClassWidget->cancelAllocatedGroup(info);
    };
    const auto confirm = [this](const JoinAllocatedGroupInfo& info) {
        if (m_teamClassWidget)
            m_teamClassWidget->userConfirmAllocatedGroup(info);
        else if (m_systemTeamClassWidget)
            m_systemTeamClassWidget->userConfirmAllocatedGroup(info);
        if (m_studentListWidget) {
            YqUserInfo user = info.userInfo;
            userConnect(user);
            m_studentListWidget->userConfirmAllocatedGroup(info);
        }
    };
    switch (type) {
    case SE_GROUP_ALLOCATE_STATUS_ACK: {
        const GroupAllocateStatusInfo* info = payload.as<GroupAllocateStatusInfo>();
        if (status == 1 || !info) {
            showCoveredMsgWidget(CCoveredMsgWidget::Hide, QString());
            requestInitConnect(false);
            return true;
        }
        CYqYavCore::instance()->groupStudentCapacity = info->groupStudentCapacity;
        if (info->showGroupPanel) {
            if (info->openManualChooseGroup)
                showTeamClassWidget(*info);
            else
                showSystemTeamClassWidget(*info);
            showCoveredMsgWidget(CCoveredMsgWidget::Hide, QString());
        } else {
            showCoveredMsgWidget(CCoveredMsgWidget::Hide, QString());
            requestInitConnect(false);
        }
        return true;
    }
    case SE_ADD_ALLOCATED_GROUP_EVENT:
        if (const StudentGroup* group = payload.as<StudentGroup>()) {
            if (m_teamClassWidget)
                m_teamClassWidget->addAllocatedGroup(*group);
        }
        return true;
    case SE_CHOOSE_ALLOCATED_GROUP_ACK:
        if (status == 1) {
            if (text == QLatin1String("manual_choose_group_closed"))
                toast(this, QStringLiteral("手动选择分组阶段已结束"), CToastMessage::TipInfo);
            else if (text == QLatin1String("choose_allocated_group_member_exceed"))
                toast(this, QStringLiteral("选择目标小组人数已满"), CToastMessage::TipInfo);
            else if (!text.isEmpty())
                toast(this, text, CToastMessage::TipInfo);
        } else if (const ChooseAllocatedGroupInfo* info = payload.as<ChooseAllocatedGroupInfo>()) {
            if (m_teamClassWidget)
                m_teamClassWidget->selfChooseAllocatedGroup(*info);
        }
        return true;
    case SE_CHOOSE_ALLOCATED_GROUP_EVENT:
    case SE_CHOOSE_ALLOCATED_GROUP_CHUNK_EVENT:
        eachRecord<ChooseAllocatedGroupInfo>(payload, [this](const ChooseAllocatedGroupInfo& info) {
            if (m_teamClassWidget)
                m_teamClassWidget->chooseAllocatedGroup(info);
        });
        return true;
    case SE_CANCEL_ALLOCATED_GROUP_EVENT:
    case SE_CANCEL_ALLOCATED_GROUP_CHUNK_EVENT:
        eachRecord<CancelAllocatedGroupInfo>(payload, cancel);
        return true;
    case SE_JOIN_USER_GROUP_EVENT:
    case SE_JOIN_USER_GROUP_CHUNK_EVENT:
        eachRecord<JoinAllocatedGroupInfo>(payload, confirm);
        return true;
    case SE_UPDATE_GROUP_CONFIG_EVENT:
        updateGroupStudentCapacity(status);
        return true;
    case SE_CLOSE_MANUAL_CHOOSE_GROUP_EVENT: {
        // The enter step runs once per entry: only for a student still in a team window, which
        // closes without entering a second time; one who has entered already stays as is.
        const bool choosing = m_teamClassWidget && m_teamClassWidget->isVisible();
        const bool assigned = m_systemTeamClassWidget && m_systemTeamClassWidget->isVisible();
        if (!choosing && !assigned)
            return true;
        if (m_teamClassWidget)
            m_teamClassWidget->close();
        if (m_systemTeamClassWidget)
            m_systemTeamClassWidget->close();
        onEnterClassRoom();
        return true;
    }
    default:
        return true;
    }
}

namespace {

// The team window covers the whole classroom below its title bar, which stays usable; the help
// button waits for the entry.
template <typename Window>
void coverWithTeamWindow(CDovivavMainWindow* classroom, QPointer<Window>& member, const GroupAllocateStatusInfo& info,
                         CSpecifyStyleButton* help, QWidget* titleBar)
{
    if (!member) {
        member = new Window(classroom);
        QObject::connect(member.data(), &Window::sigEnterClassRoom, classroom, &CDovivavMainWindow::onEnterClassRoom);
    }
    member->setGeometry(0, 0, classroom->width(), classroom->height());
    member->updateGroupAllocateStatusInfo(info);
    member->show();
    if (help)
        help->setDisabled(true);
    if (titleBar)
        titleBar->raise();
}

} // namespace

void CDovivavMainWindow::showTeamClassWidget(const GroupAllocateStatusInfo& info)
{
    coverWithTeamWindow(this, m_teamClassWidget, info, m_btHelp, m_titleBarWidget);
}

void CDovivavMainWindow::showSystemTeamClassWidget(const GroupAllocateStatusInfo& info)
{
    coverWithTeamWindow(this, m_systemTeamClassWidget, info, m_btHelp, m_titleBarWidget);
}
