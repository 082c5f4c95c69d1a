// Student, chat-ban and answer events; praise; the title-bar buttons, the in-class update, help
// and work orders.
#include "CDovivavMainWindow.h"

#include "CAnswerMachineManager.h"
#include "CAnswerRankManager.h"
#include "CBriefCoveredMsgWidget.h"
#include "CCameraDisplayWidget.h"
#include "CChatEmotionPanel.h"
#include "CChatWidget.h"
#include "CClassSortListWidget.h"
#include "CClientUpdate.h"
#include "CCommonTipDialog.h"
#include "CCoursewareWidget.h"
#include "CFeedbackWidget.h"
#include "CGroupRoomManager.h"
#include "CHandsupToolWidget.h"
#include "CMessageTip.h"
#include "CPaletteWidget.h"
#include "CPraiseMessageTip.h"
#include "CProhibitChatData.h"
#include "CRealTimeVoiceWidget.h"
#include "CSettingWidget.h"
#include "CSocketControl.h"
#include "CStudentHeadItem.h"
#include "CStudentListWidget.h"
#include "CStudentToolsWidget.h"
#include "CSystemTeamClassWidget.h"
#include "CTeamClassWidget.h"
#include "CToastMessage.h"
#include "CTutorInLessonToolPanel.h"
#include "CVideoPKManager.h"
#include "CWonderfulMoment.h"
#include "CYqAgoraControl.h"
#include "CYqMessageBox.h"
#include "CYqNetworkRequest.h"
#include "CYqYavCore.h"
#include "ClassroomFailureText.h"
#include "ClassroomResources.h"
#include "ClassroomLessonWords.h"
#include "FormHelpCenter.h"
#include "FormWorkOrderChat.h"
#include "OpenBox.h"
#include "RedPacketsRecords.h"
#include "SocketEventRecords.h"
#include "SocketPayloadTable.h"
#include "SocketRecords.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QStandardPaths>
#include <QVariantList>

using namespace classroomroad;

namespace {

// Shorthand for the plain toasts of this part, with the window as parent and the same duration as
// the direct calls.
void toast(QWidget* window, const QString& text, CToastMessage::TipType type)
{
    CToastMessage::showMessage(text, type, window, 3000, QString());
}

using classroomtext::withServerText;

const QString kOffline = QStringLiteral("当前网络不可用，请检查网络设置");

// An unknown kind gives an empty path, which processUserPraise takes as nothing to play. A new
// kind of praise needs an entry here and in praiseTip.
QString praiseSound(const QString& kind)
{
    if (kind == QLatin1String("FLOWER"))
        return QStringLiteral("/audio/flower.mp3");
    if (kind == QLatin1String("THUMB_UP"))
        return QStringLiteral("/audio/thumbs_up.mp3");
    if (kind == QLatin1String("CROWN"))
        return QStringLiteral("/audio/crown.mp3");
    if (kind == QLatin1String("CANDY"))
        return QStringLiteral("/audio/candy.mp3");
    return QString();
}

// The text a praised student reads about their own praise; an unknown kind gives an empty string.
QString praiseTip(const QString& kind)
{
    if (kind == QLatin1String("FLOWER"))
        return QStringLiteral("你获得了一朵小红花");
    if (kind == QLatin1String("THUMB_UP"))
        return QStringLiteral("你获得了一个大拇指");
    if (kind == QLatin1String("CROWN"))
        return QStringLiteral("你获得了一个小皇冠");
    if (kind == QLatin1String("CANDY"))
        return QStringLiteral("你获得了一个棒棒糖");
    return QString();
}

// Praise icons fly between global positions, so widget centres are converted here before they are
// handed to the overlay. The widget must not be null.
QPoint globalCentre(const QWidget* widget)
{
    return widget->mapToGlobal(widget->rect().center());
}

// Where an icon lands when its user is not in view: the middle of the roster's left edge.
QPoint rosterEdge(const CStudentListWidget* roster)
{
    if (!roster)
        return QPoint(0, 0);
    return roster->mapToGlobal(QPoint(0, roster->height() / 2));
}

} // namespace

void CDovivavMainWindow::onConfirmQuitClassroom()
{
    quitClassroom(true, false);
}

// ---- handlers --------------------------------------------------------------------------------

bool CDovivavMainWindow::handleStudentResponse(SignalEventType type, const QString& text, int status, SocketPayload& payload)
{
    // The two role flags gate most cases below. A message of a known type that does not concern
    // the own role is still consumed with true, so that the caller does not offer it elsewhere.
    CYqYavCore* core = CYqYavCore::instance();
    const bool student = core->isSelfStudent();
    const bool lecturer = core->isSelfTeacher() || core->isSelfTutor();
    switch (type) {
    case SE_HANDS_UP_ACK:
        if (student && m_studentToolsWidget) {
            // The hand is shown as raised only after the room has accepted it. A refusal leaves
            // the tools as they were and shows the received text, or a fallback when there is
            // none.
            if (status != 0)
                toast(this, text.isEmpty() ? QStringLiteral("举手失败") : text, CToastMessage::TipError);
            else
                m_studentToolsWidget->startHands();
        }
        return true;
    case SE_HANDS_DOWN_ACK:
        if (student && m_studentToolsWidget) {
            if (status != 0) {
                toast(this, QStringLiteral("取消举手失败"), CToastMessage::TipError);
            } else {
                m_studentToolsWidget->stopHands();
                toast(this, QStringLiteral("你已取消举手"), CToastMessage::TipInfo);
                track(QStringLiteral("hand_up_again"));
            }
        }
        return true;
    case SE_HANDS_UP_EVENT:
    case SE_HANDS_DOWN_EVENT: {
        const bool up = type == SE_HANDS_UP_EVENT;
        // For a student a hand-down event only stops the own raised hand; the payload is not read,
        // so this also works when the event carries no data.
        if (!up && student) {
            if (m_studentToolsWidget)
                m_studentToolsWidget->stopHands();
            return true;
        }
        const HandsCountInfo* hands = payload.as<HandsCountInfo>();
        // Raised hands are shown to a teacher or tutor only. Lowered hands pass this check for
        // every role still here, as students have already returned above.
        if (!hands || (up && !lecturer))
            return true;
        for (const QString& userId : hands->userIds) {
            if (m_studentListWidget)
                m_studentListWidget->handsEvent(userId, up);
            // The flag is stored before the refresh, since the seat has to redraw from the new
            // value. A user without a seat is skipped, and the roster has been updated separately.
            if (CCameraDisplayWidget* seat = getCameraDisplayWidget(userId)) {
                seat->handsUp = up;
                seat->updateHandsUpStatus();
            }
        }
        // The event carries the totals, so the counter is set from them rather than counted up or
        // down per user; a repeated event therefore cannot make it drift.
        if (m_handsupToolWidget)
            m_handsupToolWidget->updateHandsUpCount(hands->handsUpCount, hands->handsSum);
        CGroupRoomManager::instance()->updateDrillRoomUserHandsUpInfoList(*hands, up);
        return true;
    }
    case SE_HANDS_UP_LIST_ACK:
        if (const HandsUpListInfo* list = payload.as<HandsUpListInfo>(); list && lecturer && status == 0) {
            if (m_studentListWidget)
                m_studentListWidget->updateHandsUpList(list->studentStatus);
            if (m_handsupToolWidget)
                m_handsupToolWidget->updateHandsUpCount(list->handsUpCount, list->handsSum);
        }
        return true;
    case SE_GIVE_RED_PACKET_EVENT:
        if (const RedPacketOffer* offer = payload.as<RedPacketOffer>(); offer && student) {
            track(QStringLiteral("redreceived"));
            // The role is appended to the name without a space, and any role other than TEACHER or
            // TUTOR leaves the name bare.
            QString title = offer->name;
            if (offer->role == QLatin1String("TEACHER"))
                title += QStringLiteral("老师");
            else if (offer->role == QLatin1String("TUTOR"))
                title += QStringLiteral("班主任");
            // The whole sequence number: the 32-bit copy in groupSeq may be cut.
            showBriefCoveredMsgWidget(CBriefCoveredMsgWidget::RedPacketsArrived, offer->redPacketSeq, title,
                                      offer->groupName);
        }
        return true;
    case SE_GRAB_RED_PACKET_ACK:
        // The status is an amount here, not an error code: with 5 the message is RedPacketGrabbed
        // and gets the 5, while 0 or a negative value gives RedPacketMissed.
        if (student)
            showBriefCoveredMsgWidget(status >= 1 ? CBriefCoveredMsgWidget::RedPacketGrabbed
                                                  : CBriefCoveredMsgWidget::RedPacketMissed,
                                      status, QString(), QString());
        return true;
    case SE_CURRENT_SIGN_ON:
        // The prompt is shown once as long as the flag stays set, and only while the lesson is
        // running. The flag is set before the window is restored, so a further message cannot open
        // a second prompt.
        if (student && core->courseInfo.progress == kInLesson && !m_signInPromptShown) {
            m_signInPromptShown = true;
            if (isMinimized()) {
                showNormal();
                activateWindow();
            }
            showBriefCoveredMsgWidget(CBriefCoveredMsgWidget::SignInPrompt, status, QString(), QString());
        }
        return true;
    case SE_SIGN_ON_ACK:
        if (!student)
            return true;
        // Any non-zero status is a refusal, told in the centre with the received text as the
        // detail.
        if (status != 0) {
            if (m_centerMessageTip)
                m_centerMessageTip->showText(QStringLiteral("签到失败"), this, true, CMessageTip::Wrong, text);
        } else if (const QVariantList* values = payload.as<QVariantList>(); values && values->size() >= 3) {
            // The size check above keeps the positional reads in range. Position 0 holds the coins
            // and position 1 tells whether the sign-in was late; a shorter list shows nothing.
            const int coins = values->at(0).toInt();
            showBriefCoveredMsgWidget(values->at(1).toBool() ? CBriefCoveredMsgWidget::SignedInLate
                                                             : CBriefCoveredMsgWidget::SignedInOnTime,
                                      coins, QString(), QString());
            // The ranking is refreshed only after an accepted sign-in, as the coins just awarded
            // may change it.
            if (m_classSortListWidget)
                m_classSortListWidget->refreshRankInfo();
        }
        return true;
    case SE_LECTURER_STATUS_ACK:
        if (const LecturerStatusInfo* info = payload.as<LecturerStatusInfo>(); info && status == 0) {
            processTeacherOnline(info->teacherOnline);
            processTutorOnline(info->tutorOnline);
            // A start time of 0 means that the lesson has none, so neither the clock nor the timer
            // is touched.
            if (info->lecturerStartTime != 0) {
                const qint64 elapsed = CSocketControl::instance()->getServerTime() - info->lecturerStartTime;
                // Accepts a span from 0 up to one millisecond short of twelve hours (12 * 3600 *
                // 1000 = 43200000). A start in the future or a very old one leaves the shown
                // seconds alone, though the timer starts all the same. An elapsed 90500 becomes 90
                // seconds, as the division drops the rest.
                if (elapsed >= 0 && elapsed <= 43199999) {
                    m_lessonSeconds = static_cast<int>(elapsed / 1000);
                    // The clock counts on from this value at its next tick.
                    m_lessonClock.invalidate();
                }
                m_courseTimer.start();
            }
            // The capacity is handed on before the tutors, whose call builds the roster view.
            updateGroupStudentCapacity(info->groupStudentCapacity);
            if (m_studentListWidget)
                m_studentListWidget->setTutorMapAndCreateView(info->tutors);
        }
        return true;
    case SE_REPUTATIONS:
        if (const QStringList* ids = payload.as<QStringList>(); ids && student && status == 0 && m_studentListWidget)
            m_studentListWidget->updateReputations(*ids);
        return true;
    case SE_RANK_SHOW_ACK:
        // The status tells which ranking the result belongs to.
        if (const RankInfo* info = payload.as<RankInfo>())
            processRankShow(*info, status);
        return true;
    case SE_EXAM_RESULT_TRUE_EVENT:
        showBriefCoveredMsgWidget(CBriefCoveredMsgWidget::YqlAnswerRight, status, QString(), QString());
        return true;
    case SE_EXAM_RESULT_FALSE_EVENT:
        showBriefCoveredMsgWidget(CBriefCoveredMsgWidget::YqlAnswerWrong, status, QString(), QString());
        return true;
    case SE_STUDENT_YQL_QUESTION_DONE:
        showBriefCoveredMsgWidget(CBriefCoveredMsgWidget::YqlAnswerHandedIn, 0, QString(), QString());
        return true;
    case SE_VERSION_OBSOLETE_EVENT:
        // The text is kept even when a check is already going on, so a repeated event replaces the
        // message but starts no second check. onCheckUpdateResult reads the text once the check
        // has answered.
        if (status == 0 && !text.isEmpty()) {
            m_updateMessage = text;
            if (!m_clientUpdate) {
                m_clientUpdate = new CClientUpdate(this);
                connect(m_clientUpdate, &CClientUpdate::sigCheckUpdateResult, this, &CDovivavMainWindow::onCheckUpdateResult);
                // Queued, so that onUpdateFinished runs from the event loop after the updater has
                // finished emitting; that slot drops the updater and may quit the classroom.
                connect(m_clientUpdate, &CClientUpdate::sigUpdateFinished, this, &CDovivavMainWindow::onUpdateFinished,
                        Qt::QueuedConnection);
                m_clientUpdate->checkUpdate(false);
            }
        }
        return true;
    default:
        return false;
    }
}

void CDovivavMainWindow::updateGroupStudentCapacity(int capacity)
{
    // Zero or less does not overwrite the capacity stored in the core, which other code reads. The
    // views get the value as it came.
    if (capacity > 0)
        CYqYavCore::instance()->groupStudentCapacity = capacity;
    // Only one of the two team views is updated, and the plain one wins if both exist. The roster
    // is independent of that choice.
    if (m_teamClassWidget)
        m_teamClassWidget->updateGroupStudentCapacity(capacity);
    else if (m_systemTeamClassWidget)
        m_systemTeamClassWidget->updateGroupStudentCapacity(capacity);
    if (m_studentListWidget)
        m_studentListWidget->updateGroupStudentCapacity(capacity);
}

bool CDovivavMainWindow::handleProhibitChatResponse(SignalEventType type, const QString& text, int status, SocketPayload& payload)
{
    // This relies on the chat-ban types lying next to each other in the enum. A type added between
    // the two bounds falls into the ban code below unless it gets its own case.
    if (type < SE_OFF_CHAT_LIST_ACK || type > SE_AUTO_CANCEL_FORBID_CHAT_EVENT)
        return false;
    CProhibitChatData* bans = m_prohibitChatData;
    // Call this after the ban data has changed, never before: the roster and the drill rooms are
    // told to update, but are handed no new state, so they must find it already stored.
    auto refresh = [this] {
        if (m_studentListWidget)
            m_studentListWidget->updateStudentListOnChatStatus();
        CGroupRoomManager::instance()->updateDrillRoomUserOnChatInfoList();
    };
    switch (type) {
    case SE_OFF_CHAT_LIST_ACK:
        // The received list replaces nothing unless the data holder exists, but the views are
        // refreshed either way.
        if (const auto* list = payload.as<QList<StudentProhibitChatInfo>>()) {
            if (bans)
                bans->setOffChatList(*list);
            refresh();
        }
        return true;
    case SE_OFF_CHAT_TUTOR_IDS:
        if (const QStringList* ids = payload.as<QStringList>()) {
            if (bans)
                bans->setOffChatTutorList(*ids);
            refresh();
        }
        return true;
    case SE_AUTO_FORBID_CHAT_EVENT:
    case SE_AUTO_CANCEL_FORBID_CHAT_EVENT:
        // Both events share one setter: the forbid event passes true, the cancel event false.
        if (bans)
            bans->setAutoForbidChat(type == SE_AUTO_FORBID_CHAT_EVENT);
        refresh();
        return true;
    default:
        break;
    }
    // 174 to 177: a ban or its lifting, of all members or of one user.
    const bool lifting = type == SE_ON_CHAT_ACK || type == SE_ON_CHAT_EVENT;
    // An acknowledgement answers this client's own request, while an event reports a change in the
    // room. Only the first leads to a failure tip or a confirming toast, so that users are not
    // told about actions they did not take.
    const bool ownRequest = type == SE_OFF_CHAT_ACK || type == SE_ON_CHAT_ACK;
    if (ownRequest && status != 0) {
        // The room refused the own ban or its lifting: nothing changed, and the teacher is told.
        showCenterMessageTip(classroomtext::withServerText(lifting ? QStringLiteral("解除禁言失败") : QStringLiteral("禁言失败"), text));
        return true;
    }
    const ProhibitChatInfo* change = payload.as<ProhibitChatInfo>();
    if (!change || !bans)
        return true;
    if (change->isAll) {
        if (change->offChatRoleType == QLatin1String("TEACHER")) {
            // The teacher's ban on everyone is a single switch. Lifting it also empties the tutor
            // and single-user lists, so nobody stays banned by an older entry; setting it leaves
            // those lists as they are.
            bans->setOnChat(lifting);
            if (lifting) {
                bans->clearOffChatTutorList();
                bans->clearOffChatList();
            }
        } else if (change->offChatRoleType == QLatin1String("TUTOR")) {
            // A tutor nobody knows by that name bans nobody: an empty id would match every
            // student without a tutor.
            const QString tutorId = CYqYavCore::instance()->getTutorIdByName(change->sourceUserName);
            if (!tutorId.isEmpty()) {
                if (lifting)
                    bans->removeOffChatTutorList(tutorId);
                else
                    bans->addOffChatTutorList(tutorId);
            }
        }
    } else if (lifting) {
        // A single lifting removes just this user's entry. A ban on everyone, or on the user's
        // tutor, is kept elsewhere and is not touched here.
        bans->removeOffChatList(change->userId);
        if (ownRequest && m_studentListWidget)
            m_studentListWidget->showChatAckToastTipWidget(change->userId, QStringLiteral("已解除禁言~"));
    } else {
        // The ban is stored with the user's tutor, taken from the roster. If the roster is absent
        // or does not know the user, the id stays empty and the ban is stored for the user alone.
        QString tutorId;
        if (m_studentListWidget) {
            if (const YqUserInfo* user = m_studentListWidget->getUserInfoById(change->userId))
                tutorId = user->tutorId;
        }
        bans->addOffChatList(change->userId, tutorId);
        if (ownRequest && m_studentListWidget)
            m_studentListWidget->showChatAckToastTipWidget(change->userId, QStringLiteral("已禁言哦~"));
    }
    // Every accepted change with data ends here, also one from an unknown tutor, for which the
    // refresh merely repeats the present state.
    refresh();
    return true;
}

bool CDovivavMainWindow::handleAnswerResponse(SignalEventType type, const QString& text, int status, SocketPayload& payload)
{
    // The question types must stay contiguous in the enum, as this range decides what the handler
    // consumes. Inside it every type returns true, including one without a case of its own.
    if (type < SE_CURRENT_QUESTION || type > SE_QUESTION_PROMPT_EVENT)
        return false;
    CYqYavCore* core = CYqYavCore::instance();
    // A reference to the question held by the core, so every change below is at once visible to
    // the other code that reads it. Copying it by value would lose the submitted and ended marks.
    CurrentQuestionInfo& current = core->currentQuestion;
    CAnswerMachineManager* machine = CAnswerMachineManager::instance();
    Uifeatures* hub = Uifeatures::instance();
    const bool student = core->isSelfStudent();
    const bool aiTutor = core->isAILessonTutor();
    // Brings the AI tutor's tool panel and the result view to the same state. The panel may be
    // absent; the result view is opened regardless.
    auto tutorState = [this](YqGlobal::AnswerState state) {
        if (m_tutorInLessonToolPanel)
            m_tutorInLessonToolPanel->updateAnswerState(state);
        showAnswerResult(true, state);
    };
    switch (type) {
    case SE_CURRENT_QUESTION: {
        CurrentQuestionInfo* info = payload.as<CurrentQuestionInfo>();
        // A sequence number of -1 means that there is no current question. Leaving here keeps the
        // stored one unchanged.
        if (status != 0 || !info || info->seq == -1)
            return true;
        // The whole record is stored first, because handleStudentCurrentQuestion then rebuilds the
        // saved choices inside this stored copy.
        current = *info;
        // Only a single question has one set of options to remember; it is taken from the first
        // entry, hence the check for an empty list.
        if (info->category == QLatin1String("SINGLE") && !info->answerProofResults.isEmpty())
            core->questionNormOptions = info->answerProofResults.first().normOptions;
        if (student) {
            handleStudentCurrentQuestion(info);
            track(QStringLiteral("pptastart"));
        } else {
            // Published is tested before ended, so a question that is both counts as published. An
            // ended one is AnswerEndedRestored when it brings its question infos, and AnswerEnded
            // when that list is empty. With neither mark it is still being answered.
            YqGlobal::AnswerState state = YqGlobal::AnswerAnswering;
            if (info->questionPublished)
                state = YqGlobal::AnswerPublished;
            else if (info->questionEnded)
                state = info->questionInfos.isEmpty() ? YqGlobal::AnswerEnded : YqGlobal::AnswerEndedRestored;
            emit hub->sigUpdateAnswerState(state);
            if (aiTutor)
                tutorState(state);
        }
        return true;
    }
    case SE_START_QUESTION_EVENT: {
        const QuestionInfo* info = payload.as<QuestionInfo>();
        if (status != 0 || !info)
            return true;
        // In a small lesson the ranking of the previous question is closed before the new one
        // appears.
        if (student && core->isSmallLesson())
            CAnswerRankManager::instance()->closeAnswerRank();
        // Starting from a fresh record keeps the answers and marks of the previous question out of
        // this one. Only the sequence number, category and question infos come from the event.
        current = CurrentQuestionInfo();
        current.seq = info->seq;
        current.category = info->category;
        current.questionInfos = info->questionInfos;
        if (student) {
            showAnswerPanel(true, 1);
            track(QStringLiteral("pptastart"));
        } else if (aiTutor) {
            // The old result has to go before the state changes, since tutorState opens the result
            // view.
            machine->clearAnswerResult();
            tutorState(YqGlobal::AnswerAnswering);
        }
        return true;
    }
    case SE_SUBMIT_QUESTION_ACK: {
        const QList<AnswerProofResult>* results = payload.as<QList<AnswerProofResult>>();
        if (status != 0 || !results) {
            // The choices were not accepted, so they are no longer recorded as submitted. The
            // return below skips the closing of the panel, which leaves it open for another try.
            for (AnswerProofResult& entry : current.answerProofResults)
                entry.submittedOptions.clear();
            toast(this, withServerText(tr("failed to submit answer"), text), CToastMessage::TipError);
            return true;
        }
        current.questionSubmitted = true;
        // Results are matched to the stored entries by index, not by position, so their order does
        // not matter. A result whose index is not stored changes nothing.
        for (const AnswerProofResult& result : *results) {
            for (AnswerProofResult& entry : current.answerProofResults) {
                if (entry.index == result.index) {
                    entry.correct = result.correct;
                    entry.awardCoin = result.awardCoin;
                }
            }
        }
        // Without a category the number of results decides: one result counts as a single
        // question, three do not. With a category other than SINGLE even one result takes the path
        // for several.
        const bool single = current.category == QLatin1String("SINGLE")
                            || (current.category.isEmpty() && results->size() == 1);
        if (single) {
            if (!results->isEmpty()) {
                const AnswerProofResult& first = results->first();
                // In a small lesson an answer sent automatically at the end shows no
                // right-or-wrong message. Elsewhere, or when the student submitted by hand, it is
                // shown with the coins of the first result.
                if (!(core->autoSubmittedAtEnd && core->isSmallLesson()))
                    showBriefCoveredMsgWidget(first.correct ? CBriefCoveredMsgWidget::AnswerRight
                                                            : CBriefCoveredMsgWidget::AnswerWrong,
                                              first.awardCoin, QString(), QString());
                // The mark stands for one submission only. Left set, it would also silence the
                // message for the next answer in a small lesson.
                core->autoSubmittedAtEnd = false;
            }
        } else if (current.questionEnded) {
            // Several answers taken after the end do not reveal right or wrong; a small lesson
            // shows no message at all. While the question still runs, the branch below confirms
            // that they were handed in.
            if (m_chatEmotionPanel)
                m_chatEmotionPanel->hide();
            if (!core->isSmallLesson())
                showBriefCoveredMsgWidget(CBriefCoveredMsgWidget::AnswerAfterEnd, 0, QString(), QString());
        } else {
            showBriefCoveredMsgWidget(CBriefCoveredMsgWidget::AnswerHandedIn, 0, QString(), QString());
        }
        // Reached only when the submission was accepted, whichever message was shown, so the panel
        // and its bar always go together.
        machine->closeAnswerPanel();
        machine->closePanelBar();
        return true;
    }
    case SE_SUBMIT_QUESTION_EVENT:
    case SE_QUESTION_STAT_ACK:
        if (const QuestionStatistics* statistics = payload.as<QuestionStatistics>(); statistics && status == 0)
            emit hub->sigUpdateAnswerStatistics(*statistics);
        return true;
    case SE_SUBMIT_QUESTION_CHUNK_EVENT:
        if (const QuestionStatisticsList* list = payload.as<QuestionStatisticsList>(); list && status == 0)
            emit hub->sigUpdateAnswerStatisticsList(*list);
        return true;
    case SE_QUESTION_RESULT_PAGE_ACK:
        if (const QuestionResultPage* page = payload.as<QuestionResultPage>(); page && status == 0)
            emit hub->sigUpdateAnswerResultPage(*page);
        return true;
    case SE_END_QUESTION_ACK:
        // The state is announced at once, but the manager ends the answer one second later. The
        // window is the timer's context object, so the call is dropped if the window is destroyed
        // in the meantime.
        if (status == 0) {
            emit hub->sigUpdateAnswerState(YqGlobal::AnswerEnded);
            QTimer::singleShot(1000, this, [] { CAnswerMachineManager::instance()->endAnswer(); });
        } else {
            toast(this, withServerText(tr("failed to end question"), text), CToastMessage::TipError);
            // The manager has to hear of the refusal too, as the question is still running and no
            // delayed endAnswer will follow.
            machine->endAnswerFailed();
        }
        return true;
    case SE_END_QUESTION_EVENT: {
        const int* seq = payload.as<int>();
        if (status != 0 || !seq)
            return true;
        if (student) {
            // The mark is set before the signal, because slots connected directly run inside the
            // emit and should find the question ended. The answered flag is read only afterwards,
            // so it includes what those slots did.
            current.questionEnded = true;
            emit hub->sigEndQuestion(*seq);
            if (!core->questionAnswered) {
                showBriefCoveredMsgWidget(CBriefCoveredMsgWidget::AnswerNotAnswered, 0, QString(), QString());
                // With no answer given there is no automatic submission whose message should be
                // silenced, so the mark must not survive into the next question.
                core->autoSubmittedAtEnd = false;
            }
        } else if (aiTutor) {
            tutorState(YqGlobal::AnswerEnded);
        }
        return true;
    }
    case SE_SAVE_QUESTION_ACK:
        if (status == 0) {
            for (AnswerProofResult& entry : current.answerProofResults)
                entry.savedOptions.clear();
        }
        return true;
    case SE_PUBLISH_QUESTION_ANSWER_EVENT:
        // The payload only has to be present and of the right type; its content is not used, as
        // the publish panel is opened from what is already stored.
        if (payload.as<QuestionInfo>() && status == 0 && student) {
            toast(this, tr("Teacher has publish answers"), CToastMessage::TipInfo);
            showPublishPanel(true, 1);
        }
        return true;
    case SE_HIDE_QUESTION_ANSWER_EVENT:
        if (payload.as<int>() && status == 0 && student) {
            CToastMessage::showMessage(tr("Teacher has hide answers"), CToastMessage::TipInfo,
                                       core->classroomWindow.data(), 3000, QString());
            // All three views can show the answers, so hiding them means closing each one. The
            // clear event below does the same without a toast.
            machine->closeAnswerPanel();
            machine->closePanelBar();
            machine->closePublishPanel();
        }
        return true;
    case SE_CLEAR_QUESTION_EVENT:
        if (status == 0 && student) {
            machine->closeAnswerPanel();
            machine->closePanelBar();
            machine->closePublishPanel();
        }
        return true;
    case SE_QUESTION_PROMPT_EVENT:
        // The text is a code here, compared exactly and not shown to the user. Other prompts are
        // consumed silently.
        if (status == 0 && text == QLatin1String("QUESTION_DURATION_EXCESS"))
            showSlideMsgWidget(CSlideMsgWidget::AnswerTimeExceeded);
        return true;
    default:
        return true;
    }
}

// Prepares the core's question for a student who enters while one exists, then opens the view that
// fits its stage. The core must already hold the same question, since only the saved choices are
// filled in here.
void CDovivavMainWindow::handleStudentCurrentQuestion(CurrentQuestionInfo* info)
{
    if (!info)
        return;
    CYqYavCore* core = CYqYavCore::instance();
    CurrentQuestionInfo& current = core->currentQuestion;
    // The saved choices the answer panel opens with; the answered entries are the copied ones.
    current.answers.clear();
    for (const AnswerProofResult& entry : info->answerProofResults) {
        // Indexes start at 1, so 0 or less marks no real answer. Such an entry would give the
        // panel a choice that belongs to nothing.
        if (entry.index <= 0)
            continue;
        AnswerResult saved;
        saved.index = entry.index;
        saved.resultOptions = entry.savedOptions;
        current.answers << saved;
    }
    if (info->seq == -1 || info->answerProofResults.isEmpty())
        return;
    // An ended question opens the publish panel only once its answers are published, and otherwise
    // nothing. A running one opens the answer panel unless it was already submitted, so entering
    // again does not invite a second submission.
    if (info->questionEnded) {
        if (info->questionPublished)
            showPublishPanel(true, 1);
    } else if (!info->questionSubmitted) {
        showAnswerPanel(true, 1);
    }
}

// ---- praise ----------------------------------------------------------------------------------

void CDovivavMainWindow::onUserPraise(QString userId, int groupSeq, QString moveType, QPoint pos, QString type)
{
    // An empty user id is sent as an empty list, not as a list holding one empty id.
    QList<QString> ids;
    if (!userId.isEmpty())
        ids << userId;
    CSocketControl::instance()->praise(ids, groupSeq, moveType, pos, type, QString());
}

void CDovivavMainWindow::onReceivedUserPraiseMessage(QString uid)
{
    // Only a lecturer praises; the chat page offers the praise to anyone.
    CYqYavCore* core = CYqYavCore::instance();
    if (!m_studentListWidget || !(core->isSelfTeacher() || core->isSelfTutor()))
        return;
    // The code says where the praised user is: "2" at the table or on the wall, "4" in a voice
    // connection, "1" for the rest and for a user the roster does not know. The table wins when
    // both apply. processUserPraise picks the landing place from the same codes.
    QString moveType = QStringLiteral("1");
    if (const YqUserInfo* user = m_studentListWidget->getUserInfoById(uid)) {
        if (user->onTableOrWall)
            moveType = QStringLiteral("2");
        else if (user->lianMai)
            moveType = QStringLiteral("4");
    }
    onUserPraise(uid, -1, moveType, QPoint(0, 0), QStringLiteral("THUMB_UP"));
}

void CDovivavMainWindow::onBtPraiseAllClicked()
{
    // Also the seats a placement going on has not made yet.
    afterPlacement([this] { praiseTableSeats(); }, false);
}

void CDovivavMainWindow::praiseTableSeats()
{
    QList<QString> ids;
    // Only seats that are at the table right now are collected; null entries and seats with any
    // other status are passed over.
    for (CCameraDisplayWidget* seat : qAsConst(m_studentCameraWidgets)) {
        // The seat's place now, not the one it was made with.
        if (seat && seat->status() == CCameraDisplayWidget::StatusTable)
            ids << seat->userId();
    }
    CSocketControl::instance()->praise(ids, -1, QStringLiteral("2"), QPoint(0, 0), QStringLiteral("THUMB_UP"),
                                       QStringLiteral("table_batch"));
    track(QStringLiteral("group_thumbs_up"));
}

void CDovivavMainWindow::updatePraiseUserList(const QList<YqUserInfo>& users)
{
    // Collects the new counts until onUpdateUserPraise applies and empties them. Appending keeps
    // counts that arrive while an earlier animation is still flying.
    m_praiseUserList.append(users);
}

// Plays one praise message: the sound for a lecturer, the tip for a praised student, and the icons
// flying to their targets. The counts are applied through onUpdateUserPraise, directly when
// nothing flies and otherwise when the overlay reports the end.
void CDovivavMainWindow::processUserPraise(PraiseInfo* info)
{
    CYqYavCore* core = CYqYavCore::instance();
    if (!info || !m_coursewareWidget)
        return;
    // The praise of a seat the placement going on has not made yet flies once it is there.
    if (m_placement) {
        // The record is captured by value, because the pointer belongs to the caller and may not
        // outlive this call. The lambda is mutable as the method takes a non-const pointer. The
        // praise then runs through this method from the top.
        afterPlacement([this, praise = *info]() mutable { processUserPraise(&praise); }, false);
        return;
    }
    // A teacher's window ignores praise that was given by a tutor; tutors and students go on.
    if (info->supplyRole == QLatin1String("TUTOR") && core->isSelfTeacher())
        return;
    const QString kind = info->praiseType;
    // The settings pop-up's praise-effect switch.
    if (core->appConfig.likeBeepEnabled
        && (core->isSelfTeacher() || (core->isSelfTutor() && core->courseInfo.progress != kInLesson))) {
        const QString sound = praiseSound(kind);
        // The file name is resolved to an absolute path, so playback does not depend on the
        // working directory of the process.
        if (!sound.isEmpty())
            CYqAgoraControl::instance()->onMediaControl(static_cast<YqGlobal::MediaAction>(19),
                                                        QFileInfo(classroomresources::dataFile(sound)).absoluteFilePath(), 0);
    }
    const QString selfId = core->loginInfo.selfInfo.userId;
    if (core->isSelfStudent()) {
        // The tip concerns only the own praise and is shown once, even if the own id is listed
        // twice.
        for (const PraiseUserInfo& user : info->praiseInfos) {
            if (user.userId == selfId) {
                CPraiseMessageTip::showText(praiseTip(kind), this, Qt::AlignLeft | Qt::AlignBottom, QPoint(77, 85));
                break;
            }
        }
    }

    // Nobody to fly to: no cover over the window, the counts apply now.
    if (info->praiseInfos.isEmpty()) {
        onUpdateUserPraise(false);
        return;
    }
    auto* overlay = new CBriefCoveredMsgWidget(CBriefCoveredMsgWidget::PraiseAnimation, this);
    // Without self rendering the overlay becomes part of this window: Qt::Tool contains the window
    // bit, so clearing it turns the overlay into a child widget. Mouse events pass through it,
    // which keeps the classroom usable during the flight.
    if (!core->isUseCefSelfRendering()) {
        overlay->setWindowFlag(Qt::Tool, false);
        overlay->setWindowFlag(Qt::FramelessWindowHint, false);
        overlay->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    const QPoint start = mapToGlobal(rect().center());
    const QString firstId = info->praiseInfos.isEmpty() ? QString() : info->praiseInfos.first().userId;
    // The string form of connect is used because some targets are known only as QWidget, such as a
    // seat from the PK manager, so their slot can be given by name alone.
    auto land = [overlay](QObject* target, const char* slot) {
        connect(overlay, SIGNAL(sigEndPraiseAnimation()), target, slot);
    };
    // Call this after the icons have been started. It puts the overlay on top and ties the end of
    // the animation to the counts; the bool of the signal becomes the argument of
    // onUpdateUserPraise.
    auto finishWithCounts = [this, overlay] {
        overlay->raise();
        connect(overlay, QOverload<bool>::of(&CBriefCoveredMsgWidget::sigEndPraiseAnimation), this,
                &CDovivavMainWindow::onUpdateUserPraise);
    };
    // The head item of a user in the roster when it is in view, else null.
    auto rosterHead = [this](const QString& userId) -> CStudentHeadItem* {
        if (!m_studentListWidget)
            return nullptr;
        CStudentHeadItem* item = m_studentListWidget->getStudentHeadItemByUserId(userId);
        return item && m_studentListWidget->isItemPosInList(item) ? item : nullptr;
    };
    // Besides giving the landing point, this connects the head item so that it reacts when the
    // icon lands. It must therefore be called once per icon, as a second call would connect the
    // item twice.
    auto rosterTarget = [&](const QString& userId) {
        if (CStudentHeadItem* item = rosterHead(userId)) {
            land(item, SLOT(onHeadIconAnimation()));
            return globalCentre(item);
        }
        return rosterEdge(m_studentListWidget);
    };

    CVideoPKManager* pk = CVideoPKManager::instance();
    // A PK the user takes part in comes before the move type: icons fly to PK seats only, and
    // praised users without one are skipped.
    if (pk->isPkingStage() && pk->isSelfInPk()) {
        bool found = false;
        for (const PraiseUserInfo& user : info->praiseInfos) {
            QRect area;
            QWidget* seat = nullptr;
            if (!pk->getPKMemberPosition(user.userId, area, seat) || !seat)
                continue;
            found = true;
            land(seat, SLOT(onPraiseIconAnimation()));
            overlay->showWidget(CBriefCoveredMsgWidget::PraiseAnimation, start, area.center(), kind, user.userId);
        }
        if (found) {
            finishWithCounts();
        } else {
            // None of the praised users has a PK seat, so no animation will ever report its end.
            // The overlay is removed here and the counts are applied directly.
            overlay->close();
            overlay->deleteLater();
            onUpdateUserPraise(false);
        }
        return;
    }

    // Move type "0" sends one icon to each user's place in the roster, or to its edge when the
    // user is out of view.
    if (info->moveType == QLatin1String("0")) {
        for (const PraiseUserInfo& user : info->praiseInfos)
            overlay->showWidget(CBriefCoveredMsgWidget::PraiseAnimation, start, rosterTarget(user.userId), kind,
                                user.userId);
        finishWithCounts();
    } else if (info->moveType == QLatin1String("2")) {
        // Only the teacher's client asks for a recording of this praise. The mark is set before
        // the first icon starts.
        if (core->isSelfTeacher())
            overlay->m_bRecordWonderfulMoment = true;
        for (const PraiseUserInfo& user : info->praiseInfos) {
            QPoint target;
            CCameraDisplayWidget* seat = nullptr;
            for (CCameraDisplayWidget* candidate : qAsConst(m_studentCameraWidgets)) {
                if (candidate && candidate->userId() == user.userId) {
                    seat = candidate;
                    break;
                }
            }
            QRect area;
            QWidget* pkSeat = nullptr;
            // The target is sought in order: the user's camera seat, then a PK seat while a PK is
            // starting, then the roster. A user who is praised as seated but has left the seat
            // still gets an icon.
            if (seat) {
                land(seat, SLOT(onPraiseIconAnimation()));
                target = globalCentre(seat);
            } else if (pk->isPkStartStage() && pk->getPKMemberPosition(user.userId, area, pkSeat) && pkSeat) {
                land(pkSeat, SLOT(onPraiseIconAnimation()));
                target = area.center();
            } else {
                target = rosterTarget(user.userId);
            }
            overlay->showWidget(CBriefCoveredMsgWidget::PraiseAnimation, start, target, kind, user.userId);
        }
        finishWithCounts();
    } else {
        QPoint target;
        // This branch, which also serves "1", flies a single icon, to the first user in the list.
        // For "4" the target is the head in the open voice list, or the middle of its retracted
        // area when the list is folded or the head is not found.
        if (info->moveType == QLatin1String("4")) {
            QWidget* item = m_realTimeVoiceWidget ? m_realTimeVoiceWidget->getStudentHeadItemByUserId(firstId) : nullptr;
            if (item && m_realTimeVoiceWidget->isExpandView()) {
                land(item, SLOT(onHeadIconAnimation()));
                target = globalCentre(item);
            } else if (m_realTimeVoiceWidget) {
                target = m_realTimeVoiceWidget->getRetractGlobalRect().center();
            }
        } else {
            target = rosterTarget(firstId);
        }
        overlay->showWidget(CBriefCoveredMsgWidget::PraiseAnimation, start, target, kind, QString());
        overlay->raise();
        connect(overlay, SIGNAL(sigEndPraiseAnimation()), this, SLOT(onUpdateUserPraise()));
    }
}

void CDovivavMainWindow::onUpdateUserPraise(bool bRecordWonderfulMoment)
{
    // sender() is only meaningful when this runs as a slot of the overlay's signal, which is why
    // the direct calls in processUserPraise pass false and never reach this part.
    if (bRecordWonderfulMoment) {
        if (auto* overlay = qobject_cast<CBriefCoveredMsgWidget*>(sender())) {
            if (m_wonderfulMoment) {
                CWonderfulMoment::ShotInfo shot;
                shot.kind = QStringLiteral("PRAISE");
                shot.studentIds = overlay->m_praisedUserNames;
                m_wonderfulMoment->triggerWonderfulMoment({shot});
            }
            // Deleted later rather than at once, because the overlay is still in the middle of
            // emitting the signal that led here.
            overlay->deleteLater();
        }
    }
    CVideoPKManager* pk = CVideoPKManager::instance();
    for (const YqUserInfo& user : qAsConst(m_praiseUserList)) {
        if (m_studentListWidget)
            m_studentListWidget->updatePraise(user);
        for (CCameraDisplayWidget* seat : qAsConst(m_studentCameraWidgets)) {
            // A seat count only grows: with 5 shown, a record of 4 or 5 changes nothing and a
            // record of 6 is drawn. This keeps a late, older record from turning the count back.
            if (seat && seat->userId() == user.userId) {
                // A count that already shows more stays.
                if (seat->userInfo().thumbUpCount < user.thumbUpCount) {
                    seat->userInfo().thumbUpCount = user.thumbUpCount;
                    seat->updateUI();
                }
                break;
            }
        }
        pk->refreshThumb(user.userId, user.thumbUpCount);
    }
    CGroupRoomManager::instance()->updateDrillRoomUserPraiseInfoList(m_praiseUserList);
    // Emptied only after the roster, seats, PK view and drill rooms have all been given the
    // records. Kept, they would be applied again with the next praise.
    m_praiseUserList.clear();
}

// ---- title bar -------------------------------------------------------------------------------

void CDovivavMainWindow::onBtDeviceClicked()
{
    // With the test login this button starts the self-test instead of the device test, and does so
    // before the network check, so it also works offline.
    if (CYqYavCore::instance()->loginInfo.useConfigLoginForTest) {
        runSelfTestStep(1);
        return;
    }
    if (!m_networkOnline) {
        toast(this, kOffline, CToastMessage::TipError);
        return;
    }
    track(QStringLiteral("rdts"));
    Uifeatures::instance()->onHandleSysMenu(QStringLiteral("deviceTest"), true);
}

void CDovivavMainWindow::onBtSettingClicked()
{
    if (!m_networkOnline) {
        toast(this, kOffline, CToastMessage::TipError);
        return;
    }
    if (!m_titleSpacer || !m_btSetting)
        return;
    // A settings window that is already open is brought to the front instead of being created a
    // second time.
    if (OpenBox::bringForwardNamed(this, QStringLiteral("CSettingWidget")))
        return;
    auto* settings = new CSettingWidget(this);
    // While a question is being answered the settings window is told to keep its toast hidden.
    // Without the palette widget its own default stays.
    if (m_paletteWidget)
        settings->setToastVisible(m_paletteWidget->formAnswerStatus() != YqGlobal::AnswerAnswering);
    settings->show();
    // The window is placed by the button's right edge, 151 pixels to its left and 3 below the
    // title bar. With that edge at 900 and the bar's bottom at 47, the position is (749, 50)
    // inside this window, then converted to global.
    const int right = m_btSetting->mapTo(this, QPoint(m_btSetting->width(), 0)).x();
    placeTopLevel(settings, mapToGlobal(QPoint(right - 151, m_titleSpacer->geometry().bottom() + 3)));
}

void CDovivavMainWindow::onBtHelpClicked()
{
    if (!m_networkOnline) {
        toast(this, kOffline, CToastMessage::TipError);
        return;
    }
    if (!m_formHelpCenter) {
        m_formHelpCenter = new FormHelpCenter(this);
        // The form is deleted later because it is itself sending the close signal. Clearing the
        // pointer makes the next click build a new form.
        connect(m_formHelpCenter, &FormHelpCenter::sigClose, this, [this] {
            if (m_formHelpCenter) {
                m_formHelpCenter->deleteLater();
                m_formHelpCenter = nullptr;
            }
        });
    }
    m_formHelpCenter->show();
    OpenBox::bringForward(m_formHelpCenter);
}

void CDovivavMainWindow::onScreenshotMin()
{
    showMinimized();
}

void CDovivavMainWindow::onScreenshotMax()
{
    showMaximized();
}

// One folder per day below the desktop, named after the moment passed in, so the caller decides
// which day it belongs to.
QString CDovivavMainWindow::coursewareNoteFolder(const QDateTime& when)
{
    return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation) + QStringLiteral("/Halbrook Yavel课堂笔记截图/")
           + when.toString(QStringLiteral("yyyy-MM-dd"));
}

void CDovivavMainWindow::onGrabCourseware()
{
    if (!m_coursewareWidget || !m_coursewareWidget->isVisible())
        return;
    // grab() renders the widget itself, so windows lying over the courseware do not appear in the
    // picture. It is taken before any toast is shown.
    const QPixmap picture = m_coursewareWidget->grab();
    // One reading of the clock serves both the folder and the file name, so they agree even at
    // midnight. The name goes down to the millisecond, which keeps quick successive pictures
    // apart.
    const QDateTime now = QDateTime::currentDateTime();
    const QString folder = coursewareNoteFolder(now);
    const QString name = QStringLiteral("yqyv-") + now.toString(QStringLiteral("yyyyMMddHHmmsszzz")) + QStringLiteral(".png");
    // mkpath also succeeds when the folder already exists, so a failure here means that it could
    // not be created.
    if (!QDir().mkpath(folder)) {
        toast(this, QStringLiteral("截图失败（创建目录失败）"), CToastMessage::TipError);
        return;
    }
    const QString path = QDir::toNativeSeparators(folder + QDir::separator() + name);
    // No format is given, so Qt takes it from the .png ending of the name.
    if (picture.save(path))
        toast(this, QStringLiteral("截图成功，已保存至桌面"), CToastMessage::TipSuccess);
    else
        toast(this, QStringLiteral("截图失败（保存图片失败）"), CToastMessage::TipError);
}

// ---- update in class -------------------------------------------------------------------------

void CDovivavMainWindow::dropClientUpdate()
{
    // This is called from slots of the updater's own signals, so the object must not be deleted on
    // the spot. The pointer is cleared at once, since both places that start a check do so only
    // when it is null.
    if (m_clientUpdate) {
        m_clientUpdate->deleteLater();
        m_clientUpdate = nullptr;
    }
}

void CDovivavMainWindow::onReceivedCheckUpdateMessage()
{
    // One check at a time: while an updater exists, a further request from the chat page does
    // nothing.
    if (m_clientUpdate)
        return;
    m_clientUpdate = new CClientUpdate(this);
    // The result goes to the slot that also reports that there is no new version, because the user
    // asked for this check. The check started by the room uses the silent slot instead.
    connect(m_clientUpdate, &CClientUpdate::sigCheckUpdateResult, this, &CDovivavMainWindow::onCheckUpdateResultForChatMess);
    connect(m_clientUpdate, &CClientUpdate::sigUpdateFinished, this, &CDovivavMainWindow::onUpdateFinished,
            Qt::QueuedConnection);
    m_clientUpdate->checkUpdate(false);
}

void CDovivavMainWindow::onCheckUpdateResult(bool bUpdate, bool)
{
    // Without a newer version, or without a text to show, the updater is of no more use and is
    // dropped so that a later check can start.
    if (!bUpdate || m_updateMessage.isEmpty()) {
        dropClientUpdate();
        return;
    }
    // The box is built and connected once, then reused with a new text. Connecting on every result
    // would run the slots several times for one click.
    if (!m_updateMsgBox) {
        m_updateMsgBox = new CYqMessageBox(this, true, 0);
        m_updateMsgBox->setTitleText(QStringLiteral("更新提醒"));
        m_updateMsgBox->setLeftBtText(QStringLiteral("稍后更新"));
        m_updateMsgBox->setRightBtText(QStringLiteral("去更新"));
        // Closing the box counts the same as choosing to update later: both drop the updater.
        connect(m_updateMsgBox.data(), &CYqMessageBox::sigCloseClicked, this, &CDovivavMainWindow::onCancelUpdate);
        connect(m_updateMsgBox.data(), &CYqMessageBox::sigBtLeftClicked, this, &CDovivavMainWindow::onCancelUpdate);
        connect(m_updateMsgBox.data(), &CYqMessageBox::sigBtRightClicked, this, &CDovivavMainWindow::onStartUpdate);
    }
    m_updateMsgBox->setTipText(m_updateMessage);
    // The window is brought back first, so that a minimized classroom does not hide the reminder.
    showNormal();
    activateWindow();
    m_updateMsgBox->show();
    // QJsonObject sorts its keys; the page reads "type" first, so the object is written by hand.
    const QString json = QStringLiteral("{\"type\":\"SHOW_UPDATE_MSG\",\"content\":")
                         + QString::fromUtf8(QJsonDocument(QJsonArray{m_updateMessage}).toJson(QJsonDocument::Compact)
                                                 .mid(1).chopped(1))
                         + QLatin1Char('}');
    emit CSocketControl::instance()->sigChatMessageEvent(QStringLiteral("chat_message"), json);
}

void CDovivavMainWindow::onCheckUpdateResultForChatMess(bool bUpdate, bool)
{
    if (bUpdate) {
        // The updater stays alive here, because it now shows the update; onUpdateFinished drops it
        // at the end.
        if (m_clientUpdate)
            m_clientUpdate->showUpdate(false, false);
        return;
    }
    // A check that got no answer says nothing of the version.
    if (m_clientUpdate && m_clientUpdate->checkFailed())
        toast(this, QStringLiteral("检查更新失败，请稍后重试"), CToastMessage::TipError);
    else
        toast(this, QStringLiteral("未发现新版本"), CToastMessage::TipInfo);
    // This must come after the test above, which still asks the updater whether its check failed;
    // afterwards the pointer is null.
    dropClientUpdate();
}

void CDovivavMainWindow::onStartUpdate()
{
    // The updater kept since the check does the work. If it has been dropped meanwhile, the click
    // has no effect.
    if (m_clientUpdate)
        m_clientUpdate->showUpdate(false, false);
}

void CDovivavMainWindow::onCancelUpdate()
{
    dropClientUpdate();
}

void CDovivavMainWindow::onUpdateFinished(bool bQuit)
{
    // The updater is released before the classroom is left, and also when the update ended without
    // a request to quit.
    dropClientUpdate();
    if (bQuit)
        onConfirmQuitClassroom();
}

// ---- feedback, problem reports and work orders -----------------------------------------------

void CDovivavMainWindow::onNeedSubmitFeedback(bool isNeed)
{
    // When no feedback is wanted, the user gets straight to the same covered message that
    // otherwise follows the closing of the form.
    if (!isNeed) {
        showCoveredMsgWidget(CCoveredMsgWidget::WidgetType(5), QString());
        return;
    }
    if (m_chatWidget && m_chatEmotionPanel)
        m_chatEmotionPanel->hide();
    QPointer<CFeedbackWidget> form = new CFeedbackWidget(this);
    connect(form.data(), &CFeedbackWidget::sigCloseFeedBack, this,
            [this] { showCoveredMsgWidget(CCoveredMsgWidget::WidgetType(5), QString()); });
    // A minimized window is restored before its position is read, as the form is centred on it.
    if (isMinimized()) {
        showNormal();
        activateWindow();
    }
    const QPoint origin = mapToGlobal(QPoint(0, 0));
    // Half of the spare width and height goes on each side: a form 400 wide in a window 1280 wide
    // starts 440 from the left edge. The sum is in global coordinates.
    placeTopLevel(form, QPoint(origin.x() + (width() - form->width()) / 2, origin.y() + (height() - form->height()) / 2));
    form->show();
}

void CDovivavMainWindow::onSubmitQuestionInfoFinished(const YqYavCore::Request&, const YqYavCore::Response& response)
{
    const QString failed = tr("Failed to create work order, please try again later.");
    // The server's own words, or ours when it sent none: never an empty toast.
    const QString told = response.message.isEmpty() ? failed : response.message;
    if (response.code != 0) {
        // This one failure is recognised by its exact wording and is answered by asking for the
        // ticket's details instead of a toast. Any other failure is shown to the user.
        if (response.message == QStringLiteral("远程调用失败")) {
            if (CYqNetworkRequest* request = CYqNetworkRequest::instance())
                request->getTicketDetail();
        } else {
            toast(this, told, CToastMessage::TipError);
        }
        return;
    }
    const QJsonObject data = response.data.toObject();
    WorkOrderChatInfo info;
    // A missing or non-numeric field becomes -1, a value the checks below treat as absent. An
    // answer without a state therefore counts as a failure, not as state 0.
    info.ticketId = data.value(QStringLiteral("ticketId")).toInt(-1);
    info.groupId = data.value(QStringLiteral("groupId")).toString();
    info.state = data.value(QStringLiteral("state")).toInt(-1);
    // A state other than 0 is reported in the server's words if there are any. State 0 still needs
    // a ticket id and a group id before the chat opens; lacking either, the general failure text
    // is shown.
    if (info.state != 0) {
        toast(this, told, CToastMessage::TipError);
    } else if (info.ticketId != -1 && !info.groupId.isEmpty()) {
        emit Uifeatures::instance()->sigSetWorkOrderChatVisible(true, info);
        showOnlineHelpSubmitTip(response.message);
    } else {
        toast(this, failed, CToastMessage::TipError);
    }
}

void CDovivavMainWindow::showOnlineHelpSubmitTip(const QString& text)
{
    // The dialog deletes itself on closing and the confirm button only closes it, so no pointer is
    // kept and each call makes a new one.
    auto* dialog = new CCommonTipDialog(this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setTipPixmap(QStringLiteral(":/res/images/help_center/submit_question.png"));
    dialog->setTipText(text);
    dialog->setCancelButtonVisible(false);
    dialog->setConfirmButtonText(tr("Known"));
    connect(dialog, &CCommonTipDialog::sigConfirm, dialog, &QWidget::close);
    // Centred over the classroom window, which its mask covers.
    dialog->move(mapToGlobal(rect().center()) - dialog->rect().center());
    dialog->show();
}

void CDovivavMainWindow::onSetWorkOrderChatVisible(bool visible, WorkOrderChatInfo info)
{
    // Without a ticket there is no chat to act on. This applies to hiding as well, so the caller
    // has to pass a valid ticket id in both cases.
    if (info.ticketId == -1)
        return;
    // The offset is changed before the layout call, so that the layout never runs with the value
    // of the previous state.
    m_workOrderChatOffset = visible ? 30 : 0;
    layoutChatAndStudentInfoWidget();
    if (!visible) {
        if (m_formWorkOrderChat) {
            // Closing hides the form now and the deletion follows from the event loop. With the
            // pointer cleared, the next opening builds a new form with its own ticket.
            m_formWorkOrderChat->close();
            m_formWorkOrderChat->deleteLater();
            m_formWorkOrderChat = nullptr;
        }
        return;
    }
    const UiMetrics& ui = CYqYavCore::instance()->uiMetrics;
    // The ticket data and the size are used only when the form is built; a form that is already
    // open is just placed and shown again.
    if (!m_formWorkOrderChat) {
        // The height is what remains under the side video. With a window height of 800, a column
        // top of 60, a video of 200 and a margin of 10, the form is 530 high and starts at 270, so
        // it ends exactly at the bottom edge. Keep this sum and the position below in step.
        const QSize size(ui.sidePanelWidth, height() - ui.rightColumnTop - ui.sidePanelVideoHeight - ui.margin);
        m_formWorkOrderChat = new FormWorkOrderChat(info, size, this);
    }
    placeTopLevel(m_formWorkOrderChat, mapToGlobal(QPoint(ui.contentWidth, ui.rightColumnTop + ui.sidePanelVideoHeight + ui.margin)));
    m_formWorkOrderChat->setVisible(true);
}
