#include "CSocketControl.h"

#include "CSocketControlImpl.h"

#include "CCompetitiveAnswerSocket.h"
#include "CRandomSelectionSocket.h"
#include "CTeamClassSocket.h"
// Drill room, self-study room and micro lessons.
#include "CDrillRoomSocket.h"
#include "CSelfStudyRoomSocket.h"
// Classroom exam, fill-in correcting and video PK channels.
#include "CClassroomExamSocket.h"
#include "CVideoPKSocket.h"
// Answer machine and red packets channels.
#include "CAnswerQuestionSocket.h"
#include "CRedPacketsSocket.h"

#include <QDateTime>
#include <QDebug>

CSocketControl* CSocketControl::instance()
{
    static CSocketControl facade;
    return &facade;
}

CSocketControl::CSocketControl()
    : QObject(nullptr)
{
    // Before anything can raise a result: codes cross to the GUI thread queued.
    qRegisterMetaType<SignalEventType>("SignalEventType");
    m_impl = new CSocketControlImpl();
    m_serverTimeMs = QDateTime::currentMSecsSinceEpoch();
    // One tick a second, re-armed against a monotonic clock: a late timer or a sleeping machine
    // is caught up at the next tick instead of leaving the clock behind for good.
    m_clockTimer.setSingleShot(true);
    m_clockTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_clockTimer, &QTimer::timeout, this, [this] {
        const qint64 now = ServerClockTicks::monotonicMs();
        for (int due = m_clockTicks.takeDue(now); due > 0; --due)
            onSyncTimeout();
        m_clockTimer.start(m_clockTicks.nextDelayMs(now));
    });
    m_clockTimer.start(m_clockTicks.nextDelayMs(ServerClockTicks::monotonicMs()));
}

CSocketControl::~CSocketControl()
{
    m_clockTimer.stop();
    // The implementation stays, but no network thread may call into this object any more.
    m_impl->shutdown();
}

qint64 CSocketControl::getServerTime() const
{
    return m_serverTimeMs;
}

void CSocketControl::updateServerTime(unsigned long long serverTimeMs)
{
    if (serverTimeMs != 0)
        m_serverTimeMs = static_cast<qint64>(serverTimeMs);
}

void CSocketControl::onSyncTimeout()
{
    m_serverTimeMs += 1000;
}

void CSocketControl::connectServer()
{
    m_impl->connectServer();
}

bool CSocketControl::isSocketOpened() const
{
    return m_impl->isSocketOpened();
}

QString CSocketControl::quitReasonText(int reason)
{
    switch (reason) {
    case 1: return QStringLiteral("MANUAL");
    case 2: return QStringLiteral("NETWORK_OFFLINE");
    case 3: return QStringLiteral("KICKOUT");
    case 4: return QStringLiteral("TOKEN_ERROR");
    case 5: return QStringLiteral("LESSON_COMPLETED");
    case 6: return QStringLiteral("CONNECT_PARAM_ERROR");
    case 7: return QStringLiteral("LESSON_UNOPENED");
    case 8: return QStringLiteral("SYSTEM_SLEEP");
    case 9: return QStringLiteral("CONNECT_TIMEOUT");
    case 10: return QStringLiteral("QUIT_CLASSROOM");
    case 11: return QStringLiteral("QUIT_NetRecover");
    default: return QString();
    }
}

void CSocketControl::quit(int reason)
{
    const QString text = quitReasonText(reason);
    qDebug().noquote() << "int CSocketControl::quit, strQuitType" << text << reason;
    // The goodbye only makes sense on an open room; the connection ends in every state, so a
    // quit while connecting or retrying does not leave the engine trying on its own.
    if (m_impl->isSocketOpened() && reason != 2 && reason != 11)
        m_impl->normalDisconnect(text);
    m_impl->quit(reason);
}

void CSocketControl::whiteboardDataNoCallback(const QString& event, const QString& jsonArray, const QString& msgId)
{
    m_impl->whiteboardDataNoCallback(event, jsonArray, msgId);
}

// ---- Room requests -----------------------------------------------------------------------------

void CSocketControl::lecturerStatus() { m_impl->lecturerStatus(); }
void CSocketControl::initConnect(bool dovivavgRequest) { m_impl->initConnect(dovivavgRequest); }
void CSocketControl::singleRequestInitConnect() { m_impl->singleRequestInitConnect(); }
void CSocketControl::getCurrentUserConnect(bool teacherRealm)
{
    m_impl->getCurrentUserConnect(teacherRealm ? QStringLiteral("TEACHER") : QStringLiteral("TUTOR"));
}
void CSocketControl::refreshCurrentUserConnect(bool teacherRealm)
{
    m_impl->refreshCurrentUserConnect(teacherRealm ? QStringLiteral("TEACHER") : QStringLiteral("TUTOR"));
}
void CSocketControl::getRtcRoomParam() { m_impl->getRtcRoomParam(); }
void CSocketControl::pushAddr() { m_impl->pushAddr(); }
void CSocketControl::closeRoom() { m_impl->closeRoom(); }
void CSocketControl::test() { m_impl->test(); }

void CSocketControl::obtainMastery() { m_impl->obtainMastery(); }
void CSocketControl::startLesson() { m_impl->startLesson(); }
void CSocketControl::endLesson() { m_impl->endLesson(); }
void CSocketControl::switchToTutor() { m_impl->switchToTutor(); }
void CSocketControl::agreeSwitchToTutor() { m_impl->agreeSwitchToTutor(); }
void CSocketControl::handsUp() { m_impl->handsUp(); }
void CSocketControl::handsDown() { m_impl->handsDown(); }
void CSocketControl::signOn() { m_impl->signOn(); }
void CSocketControl::getReputations() { m_impl->getReputations(); }
void CSocketControl::resumeLiveRecord() { m_impl->resumeLiveRecord(); }
void CSocketControl::suspendLiveRecord() { m_impl->suspendLiveRecord(); }
void CSocketControl::handsUpList(bool readOnly) { m_impl->handsUpList(readOnly); }

void CSocketControl::openMedia(const MediaInfo& info) { m_impl->openMedia(info); }
void CSocketControl::refreshMediaProgress(const QString& mediaId, int mediaProgress, int mediaProgressMillis,
                                          bool broadcast, bool forceExec)
{
    m_impl->refreshMediaProgress(mediaId, mediaProgress, mediaProgressMillis, broadcast, forceExec);
}
void CSocketControl::adjustMediaPosition(const MediaInfo& info) { m_impl->adjustMediaPosition(info); }
void CSocketControl::resumeMedia(const QString& mediaId, int mediaProgress, int mediaProgressMillis)
{
    m_impl->resumeMedia(mediaId, mediaProgress, mediaProgressMillis);
}
void CSocketControl::pauseMedia(const QString& mediaId, int mediaProgress, int mediaProgressMillis, bool broadcast)
{
    m_impl->pauseMedia(mediaId, mediaProgress, mediaProgressMillis, broadcast);
}
void CSocketControl::closeMedia(const QString& mediaId) { m_impl->closeMedia(mediaId); }
void CSocketControl::timerBegin(int remainTime) { m_impl->timerBegin(remainTime); }
void CSocketControl::timerPause(int remainTime) { m_impl->timerPause(remainTime); }
void CSocketControl::timerContinue(int remainTime) { m_impl->timerContinue(remainTime); }
void CSocketControl::timerClose() { m_impl->timerClose(); }

void CSocketControl::currentActivity() { m_impl->currentActivity(); }

void CSocketControl::beginSelector() { m_impl->randomSelectionSocket()->beginSelector(); }
void CSocketControl::selectStudent() { m_impl->randomSelectionSocket()->selectStudent(); }
void CSocketControl::closeSelector() { m_impl->randomSelectionSocket()->closeSelector(); }
void CSocketControl::beginCompetitiveAnswer() { m_impl->competitiveAnswerSocket()->beginCompetitiveAnswer(); }
void CSocketControl::closeCompetitiveAnswer() { m_impl->competitiveAnswerSocket()->closeCompetitiveAnswer(); }
void CSocketControl::tryCompete(const QString& version) { m_impl->competitiveAnswerSocket()->tryCompete(version); }
void CSocketControl::groupAllocateStatus() { m_impl->teamClassSocket()->groupAllocateStatus(); }
void CSocketControl::chooseAllocatedGroup(int allocatedGroupSeq) { m_impl->teamClassSocket()->chooseAllocatedGroup(allocatedGroupSeq); }
void CSocketControl::confirmAllocatedGroup() { m_impl->teamClassSocket()->confirmAllocatedGroup(); }
// Drill room, self-study room and micro lessons.
void CSocketControl::drillRoomState() { m_impl->drillRoomSocket()->drillRoomState(); }
void CSocketControl::openDrillRoom(const QStringList& userIds) { m_impl->drillRoomSocket()->openDrillRoom(userIds); }
void CSocketControl::applyJoinDrillRoom(const QString& roomRealm) { m_impl->drillRoomSocket()->applyJoinDrillRoom(roomRealm); }
void CSocketControl::agreeJoinDrillRoom(const QString& roomRealm, const QStringList& userIds)
{
    m_impl->drillRoomSocket()->agreeJoinDrillRoom(roomRealm, userIds);
}
void CSocketControl::detachDrillRoomUser(const QString& roomRealm, QStringList userIds)
{
    m_impl->drillRoomSocket()->detachDrillRoomUser(roomRealm, userIds);
}
void CSocketControl::closeDrillRoom(const QString& roomRealm) { m_impl->drillRoomSocket()->closeDrillRoom(roomRealm); }
void CSocketControl::drillRoomSeatInfo(const QString& roomRealm) { m_impl->drillRoomSocket()->drillRoomSeatInfo(roomRealm); }
void CSocketControl::drillRoomApplyUserInfo(const QString& roomRealm) { m_impl->drillRoomSocket()->drillRoomApplyUserInfo(roomRealm); }
void CSocketControl::startStudyRoom(const StartStudyRoomInfo& info) { m_impl->selfStudyRoomSocket()->startStudyRoom(info); }
void CSocketControl::getStudyRoomStatusList(int studyRoomId) { m_impl->selfStudyRoomSocket()->getStudyRoomStatusList(studyRoomId); }
void CSocketControl::studyroomGetBasicInfo(int studyRoomId) { m_impl->selfStudyRoomSocket()->studyroomGetBasicInfo(studyRoomId); }
void CSocketControl::reopenStudyRoom(int studyRoomId) { m_impl->selfStudyRoomSocket()->reopenStudyRoom(studyRoomId); }
void CSocketControl::microLessonReady() { m_impl->selfStudyRoomSocket()->microLessonReady(); }
void CSocketControl::microlessonGetBasicInfo(int microLessonId) { m_impl->selfStudyRoomSocket()->microlessonGetBasicInfo(microLessonId); }
void CSocketControl::microlessonViewAcc(int microLessonId, int videoId, int curTime, int curDuration, bool inProgress)
{
    m_impl->selfStudyRoomSocket()->microlessonViewAcc(microLessonId, videoId, curTime, curDuration, inProgress);
}
// Classroom exam, fill-in correcting and video PK channels.
void CSocketControl::getExamSettingInfo() { m_impl->classroomExamSocket()->getExamSettingInfo(); }
void CSocketControl::getExamRecordInfo() { m_impl->classroomExamSocket()->getExamRecordInfo(); }
void CSocketControl::lssueExamPaper(int examTemplateId, const QString& examTypeId, int durationTime) { m_impl->classroomExamSocket()->lssueExamPaper(examTemplateId, examTypeId, durationTime); }
void CSocketControl::getExamCommittedList(int examId) { m_impl->classroomExamSocket()->getExamCommittedList(examId); }
void CSocketControl::getBlankAnswerInfo(const QString& questionId) { m_impl->classroomExamSocket()->getBlankAnswerInfo(questionId); }
void CSocketControl::getBlankAnswerCorrectInfo(const QString& questionId, const QString& userId, int pageSize, int pageNo) { m_impl->classroomExamSocket()->getBlankAnswerCorrectInfo(questionId, userId, pageSize, pageNo); }
void CSocketControl::getUserCorrectInfo(const QString& questionId, const QString& userId) { m_impl->classroomExamSocket()->getUserCorrectInfo(questionId, userId); }
void CSocketControl::correctAnswer(const QString& questionId, const QString& sid, QList<QString> correctionResult) { m_impl->classroomExamSocket()->correctAnswer(questionId, sid, std::move(correctionResult)); }
void CSocketControl::pkReady(int vsCount) { m_impl->videoPKSocket()->pkReady(vsCount); }
void CSocketControl::pkAddUser(int pkId, const QString& userId, bool opsLeft, int seat, int groupId) { m_impl->videoPKSocket()->pkAddUser(pkId, userId, opsLeft, seat, groupId); }
void CSocketControl::pkRemoveUser(int pkId, const QString& userId) { m_impl->videoPKSocket()->pkRemoveUser(pkId, userId); }
void CSocketControl::pkBasicInfo(int pkId) { m_impl->videoPKSocket()->pkBasicInfo(pkId); }
void CSocketControl::pkUsersInfo(int pkId) { m_impl->videoPKSocket()->pkUsersInfo(pkId, false); }
void CSocketControl::pkRefreshUsersInfo(int pkId) { m_impl->videoPKSocket()->pkUsersInfo(pkId, true); }
void CSocketControl::pkStart(int pkId) { m_impl->videoPKSocket()->pkStart(pkId); }
void CSocketControl::pkEnd(int pkId) { m_impl->videoPKSocket()->pkEnd(pkId); }
void CSocketControl::pkResultInfo(int pkId) { m_impl->videoPKSocket()->pkResultInfo(pkId); }
void CSocketControl::pkResultPageClose(int pkId, bool uiForceClose) { m_impl->videoPKSocket()->pkResultPageClose(pkId, uiForceClose); }
// Answer machine and red packets channels.
void CSocketControl::startQuestion(const QuestionInfo& info) { m_impl->answerQuestionSocket()->startQuestion(info); }
void CSocketControl::saveQuestion(const AnswerInfo& info) { m_impl->answerQuestionSocket()->saveQuestion(info); }
void CSocketControl::submitQuestion(const AnswerInfo& info) { m_impl->answerQuestionSocket()->submitQuestion(info); }
void CSocketControl::endQuestion(int seq) { m_impl->answerQuestionSocket()->endQuestion(seq); }
void CSocketControl::publishQuestionAnswer(int seq) { m_impl->answerQuestionSocket()->publishQuestionAnswer(seq); }
void CSocketControl::hideQuestionAnswer(int seq) { m_impl->answerQuestionSocket()->hideQuestionAnswer(seq); }
void CSocketControl::clearQuestion(int seq) { m_impl->answerQuestionSocket()->clearQuestion(seq); }
void CSocketControl::getQuestionStatistics(int seq, int questionIndex, bool aiLesson) { m_impl->answerQuestionSocket()->getQuestionStatistics(seq, questionIndex, aiLesson); }
void CSocketControl::getQuestionResultPage(int seq, int questionIndex, const QString& sortType, int pageNum, bool aiLesson) { m_impl->answerQuestionSocket()->getQuestionResultPage(seq, questionIndex, sortType, pageNum, aiLesson); }
void CSocketControl::wholeInteractSubjectTargetUser() { m_impl->redPacketsSocket()->wholeInteractSubjectTargetUser(); }
void CSocketControl::interact_subject_target_user(const QString& subject) { m_impl->redPacketsSocket()->interact_subject_target_user(subject); }
void CSocketControl::red_packet_state() { m_impl->redPacketsSocket()->red_packet_state(); }
void CSocketControl::award_red_packet(const QString& subject, const QString& redPacketType, int coinAmount) { m_impl->redPacketsSocket()->award_red_packet(subject, redPacketType, coinAmount); }
void CSocketControl::specific_red_packet_state() { m_impl->redPacketsSocket()->specific_red_packet_state(); }
void CSocketControl::award_specific_red_packet(const QString& userId, int coinAmount) { m_impl->redPacketsSocket()->award_specific_red_packet(userId, coinAmount); }
void CSocketControl::red_packet_list() { m_impl->redPacketsSocket()->red_packet_list(); }
void CSocketControl::red_packet_info(qint64 seq, int pageNum) { m_impl->redPacketsSocket()->red_packet_info(seq, pageNum); }
void CSocketControl::grab_red_packet(const qint64& seq) { m_impl->redPacketsSocket()->grab_red_packet(seq); }

void CSocketControl::deliverRedPacketsResponse(SignalEventType code, const QString& text, int status, SocketPayload payload)
{
    // The one owner rides along until the receivers queued by this emission have run.
    auto owner = std::make_shared<SocketPayload>(std::move(payload));
    Q_EMIT sigRedPacketsResponse(code, text, status, owner->get());
    if (*owner)
        QMetaObject::invokeMethod(this, [owner] {}, Qt::QueuedConnection);
}

void CSocketControl::imitationUserConnectPage(const QString& groupType, int pageNum)
{
    m_impl->imitationUserConnectPage(groupType, pageNum);
}
void CSocketControl::imitationLiveMeta() { m_impl->imitationLiveMeta(); }
void CSocketControl::imitationLiveMediaProgress(const QList<QString>& userIds, const QString& role)
{
    m_impl->imitationLiveMediaProgress(userIds, role);
}

void CSocketControl::resetSpuList() { m_impl->resetSpuList(); }
void CSocketControl::setSpuList(const QStringList& spuIds) { m_impl->setSpuList(spuIds); }
void CSocketControl::spuWindowSwitch(bool switchOn) { m_impl->spuWindowSwitch(switchOn); }
void CSocketControl::setSpuListCallback(const QString& event, const QString& data, const QString& uuid)
{
    m_impl->setSpuListCallback(event, data, uuid);
}
void CSocketControl::virtualCommodityList() { m_impl->virtualCommodityList(); }
// ---- seats, media, chat control, ranks, relays, blackboard and whiteboard state ----------------
void CSocketControl::onTable(QString userId, int groupSeq)
{
    m_impl->onTable(userId, groupSeq);
}

void CSocketControl::offTable(QString userId, int groupSeq)
{
    m_impl->offTable(userId, groupSeq);
}

void CSocketControl::onWall(QString userId, const UserOnWallPos& pos)
{
    m_impl->onWall(userId, pos);
}

void CSocketControl::offWall(QString userId)
{
    m_impl->offWall(userId);
}

void CSocketControl::movePosition(QString userId, bool toTable, const UserOnWallPos& pos)
{
    m_impl->movePosition(userId, toTable, pos);
}

void CSocketControl::wallUsers(const int& groupSeq)
{
    m_impl->wallUsers(groupSeq);
}

void CSocketControl::praise(const QList<QString>& userIds, int groupSeq, QString moveType, QPoint point, QString praiseType, const QString& scene)
{
    m_impl->praise(userIds, groupSeq, moveType, point, praiseType, scene);
}

void CSocketControl::openRTVoice(const QString& userId, int groupSeq)
{
    m_impl->openRTVoice(userId, groupSeq);
}

void CSocketControl::closeRTVoice(const QString& userId)
{
    m_impl->closeRTVoice(userId);
}

void CSocketControl::mediaControlStudent(YqGlobal::MediaType media, bool off, QList<QString> userIds, int groupSeq)
{
    m_impl->mediaControlStudent(media, off, userIds, groupSeq);
}

void CSocketControl::mediaControlTeacher(YqGlobal::MediaType media, bool off)
{
    m_impl->mediaControlTeacher(media, off);
}

void CSocketControl::deviceStateChange(const QString& userId, const DeviceState& state)
{
    m_impl->deviceStateChange(userId, state);
}

void CSocketControl::teacherResolution()
{
    m_impl->teacherResolution();
}

void CSocketControl::onChat(QString userId, bool wholeRoom)
{
    m_impl->onChat(userId, wholeRoom);
}

void CSocketControl::offChat(QString userId, bool wholeRoom)
{
    m_impl->offChat(userId, wholeRoom);
}

void CSocketControl::offChatList()
{
    m_impl->offChatList();
}

void CSocketControl::sendEmotion(const ChatEmotion& emotion, bool operation)
{
    m_impl->sendEmotion(emotion, operation);
}

void CSocketControl::sendScreenImage(QString screenshotUrl, QString activityId, QString sceneType)
{
    m_impl->sendScreenImage(screenshotUrl, activityId, sceneType);
}

void CSocketControl::rankShow(bool selfClazz)
{
    m_impl->rankShow(selfClazz);
}

void CSocketControl::rankGroupShow()
{
    m_impl->rankGroupShow();
}

void CSocketControl::switchUserGroupView(bool tutorView)
{
    m_impl->switchUserGroupView(tutorView);
}

void CSocketControl::afterClassPKRank(bool appendSelfGroupRank)
{
    m_impl->afterClassPKRank(appendSelfGroupRank);
}

void CSocketControl::whiteboardDataWhithCallback(const QString& event, const QString& data, const QString& uuid)
{
    m_impl->whiteboardDataWhithCallback(event, data, uuid);
}

void CSocketControl::chatMessageWhithCallback(const QString& event, const QString& data, const QString& uuid)
{
    m_impl->chatMessageWhithCallback(event, data, uuid);
}

void CSocketControl::chatScreenshotWhithCallback(const QString& event, const QString& data, const QString& uuid)
{
    m_impl->chatScreenshotWhithCallback(event, data, uuid);
}

void CSocketControl::littleBlackBoardDataWhithCallback(const QString& event, const QString& data, const QString& uuid)
{
    m_impl->littleBlackBoardDataWhithCallback(event, data, uuid);
}

void CSocketControl::openFlexibleBlackboard(int seq)
{
    m_impl->openFlexibleBlackboard(seq);
}

void CSocketControl::closeFlexibleBlackboard(int seq)
{
    m_impl->closeFlexibleBlackboard(seq);
}

void CSocketControl::switchFlexibleBlackboardPage(int seq, int pageNum)
{
    m_impl->switchFlexibleBlackboardPage(seq, pageNum);
}

void CSocketControl::flexibleBlackboardPage(int seq, int pageNum)
{
    m_impl->flexibleBlackboardPage(seq, pageNum);
}

void CSocketControl::flexibleBlackboardData()
{
    m_impl->flexibleBlackboardData();
}

void CSocketControl::currWhiteboardData()
{
    m_impl->currWhiteboardData();
}

void CSocketControl::whiteboardData(int courseType)
{
    m_impl->whiteboardData(courseType);
}

void CSocketControl::whiteboardPageSwith(int courseType)
{
    m_impl->whiteboardPageSwith(courseType);
}

void CSocketControl::sendYqlDoAnswer(const QString& msg)
{
    m_impl->sendYqlDoAnswer(msg);
}

void CSocketControl::teacherSyncYql()
{
    m_impl->teacherSyncYql();
}

void CSocketControl::drillRoomSetupVideo(const QString& roomRealm, bool disabled)
{
    m_impl->drillRoomSocket()->drillRoomSetupVideo(roomRealm, disabled);
}

void CSocketControl::drillRoomSetupMic(const QString& roomRealm, bool disabled)
{
    m_impl->drillRoomSocket()->drillRoomSetupMic(roomRealm, disabled);
}

void CSocketControl::getMusterRoster(bool imitation, int pageNum, const QString& searchTutorId, const QString& searchUA, const QString& searchOnline, const QString& searchSignOnState, const QString& sortType)
{
    m_impl->getMusterRoster(imitation, pageNum, searchTutorId, searchUA, searchOnline, searchSignOnState, sortType);
}
