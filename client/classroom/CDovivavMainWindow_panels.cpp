// What floats over the classroom: the teacher's and students' tool windows (each placed by its
// manager within a screen rectangle computed at the call), the little blackboard, the three
// message overlays and the centre tip, the chat extras (unread badge, emoticon panel, chat bans)
// and the group-room prompts.
#include "CDovivavMainWindow.h"

#include "CAnswerMachineManager.h"
#include "CBlackBoardManager.h"
#include "CChatEmotionPanel.h"
#include "CChatWidget.h"
#include "CClassroomExamManager.h"
#include "CCompetitiveAnswerManager.h"
#include "CCoursewareWidget.h"
#include "CGlobalMessageTipManage.h"
#include "CGroupRoomManager.h"
#include "CMessageTip.h"
#include "CMusterRosterManager.h"
#include "CPaletteWidget.h"
#include "CProhibitChatData.h"
#include "CRandomSelectionManager.h"
#include "CSocketControl.h"
#include "CStudentListWidget.h"
#include "CStudyRoomManager.h"
#include "CTeamRankManager.h"
#include "CYqYavCore.h"
#include "YqTrackAgent.h"

#include <QDebug>
#include <QLabel>
#include <QPushButton>

namespace {

// The window's failure tips sit this far below its top (the place its constructor gives the tip).
constexpr int kFailureTipOffset = 15;

// Turns a widget's place into global screen coordinates. The widget's own origin is mapped,
// because a child's position is relative to its parent and would be wrong for a separate tool
// window.
QRect globalRect(const QWidget* widget)
{
    return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
}

} // namespace

// ---- rectangles handed to the managers -------------------------------------------------------

QRect CDovivavMainWindow::windowGlobalRect() const
{
    return globalRect(this);
}

// Without a courseware widget the result is a null rectangle, whose left is 0 and right is -1. A
// column built from it has no width, so the show methods below that need this area test
// m_coursewareWidget before they ask for a rectangle.
QRect CDovivavMainWindow::coursewareGlobalRect() const
{
    return m_coursewareWidget ? globalRect(m_coursewareWidget) : QRect();
}

// The courseware area's left and right edges, the window's top and bottom.
QRect CDovivavMainWindow::answerColumnRect() const
{
    // QRect counts its right and bottom edges as inside, so corners taken from right() and
    // bottom() keep the exact size. A courseware area that starts at 100 and is 800 wide has
    // right() 899, and the column built here is 800 wide again.
    const QRect w = windowGlobalRect();
    const QRect c = coursewareGlobalRect();
    return QRect(QPoint(c.left(), w.top()), QPoint(c.right(), w.bottom()));
}

// A band 70 pixels high above the window's bottom, as wide as the courseware area.
QRect CDovivavMainWindow::panelBarRect() const
{
    // Both ends are inside the rectangle. With the window's bottom at 899 the band runs from 820
    // to 889, which is 70 rows, and 10 rows stay free beneath it.
    const QRect w = windowGlobalRect();
    const QRect c = coursewareGlobalRect();
    return QRect(QPoint(c.left(), w.bottom() - 79), QPoint(c.right(), w.bottom() - 10));
}

// Global on both axes: the courseware's column, from below the lecturer's seat to above the
// tool bar (and, for a teacher or tutor, above the palette band).
QRect CDovivavMainWindow::connectTipRect() const
{
    CYqYavCore* core = CYqYavCore::instance();
    const UiMetrics& ui = core->uiMetrics;
    const QRect w = windowGlobalRect();
    const QRect c = coursewareGlobalRect();
    // The top is reckoned from the layout metrics and not from the camera widget's real place, so
    // a change to the seat's layout must reach these metrics too.
    const int top = w.top() + ui.rightColumnTop + ui.sidePanelVideoHeight + ui.margin - 5;
    // w.top() + height() - 1 is the window's last row. With the window at 0, a height of 900 and a
    // bottom margin of 10, a student gets 874 and the other roles 804, because the 70 for the
    // palette band is taken off for them.
    const int bottom = w.top() + (height() - 1) - (core->isSelfStudent() ? 0 : 70) - ui.bottomMargin - 15;
    return QRect(QPoint(c.left(), top), QPoint(c.right(), bottom));
}

// ---- teacher and student tool windows --------------------------------------------------------

void CDovivavMainWindow::showQuestionSetting(bool visible, const QuestionCategory& category)
{
    CAnswerMachineManager* answers = CAnswerMachineManager::instance();
    // The category matters for showing only. Hiding ignores it, so a caller that hides can pass
    // any value.
    if (visible)
        answers->showQuestionSetting(windowGlobalRect(), category, this);
    else
        answers->closeQuestionSetting();
}

// Ends the present result window first, whatever is asked, and then opens one if visible is set. A
// call with visible set therefore also serves to refresh a window that is already open with a new
// state.
void CDovivavMainWindow::showAnswerResult(bool visible, const YqGlobal::AnswerState& state)
{
    CAnswerMachineManager* answers = CAnswerMachineManager::instance();
    // State 8 discards the result window, so that the next show builds a new one.
    if (state == YqGlobal::AnswerDiscard)
        answers->clearAnswerResult();
    else
        answers->closeAnswerResult();
    // Comes after the close or clear above. In the other order the window just shown would be
    // closed again.
    if (visible)
        answers->showAnswerResult(windowGlobalRect(), state, this);
}

// The info pointer is handed on when showing and not touched when hiding, so a call that hides
// needs no exam data. The two correcting methods below treat their pointers the same way.
void CDovivavMainWindow::showClassroomExamSetting(bool visible, ExamSettingInfo* info)
{
    CClassroomExamManager* exams = CClassroomExamManager::instance();
    if (visible)
        exams->showClassroomExam(info, windowGlobalRect(), this);
    else
        exams->closeClassroomExam();
}

void CDovivavMainWindow::showExamCorrecting(bool visible, BlankAnswerInfo* info)
{
    CClassroomExamManager* exams = CClassroomExamManager::instance();
    if (visible)
        exams->showExamCorrecting(info, windowGlobalRect(), this);
    else
        exams->closeExamCorrecting();
}

void CDovivavMainWindow::showCorrectingPanel(bool visible, UserAnswerInfo* info)
{
    CClassroomExamManager* exams = CClassroomExamManager::instance();
    if (visible)
        exams->showCorrectingPanel(info, windowGlobalRect(), this);
    else
        exams->closeCorrectingPanel();
}

void CDovivavMainWindow::showStudyTaskSetting(bool visible)
{
    CStudyRoomManager* studyRoom = CStudyRoomManager::instance();
    if (visible)
        studyRoom->showStudyTaskSetting(windowGlobalRect(), this);
    else
        studyRoom->closeStudyTaskSetting();
}

void CDovivavMainWindow::showMicroLectureSetting(bool visible)
{
    CStudyRoomManager* studyRoom = CStudyRoomManager::instance();
    // Closed in both cases, so a show while the window is open starts it again instead of adding
    // to what is there.
    studyRoom->closeMicroLectureSetting();
    if (visible)
        studyRoom->showMicroLectureSetting(windowGlobalRect(), this);
}

void CDovivavMainWindow::showMusterRoster(bool visible)
{
    CMusterRosterManager* roster = CMusterRosterManager::instance();
    if (visible)
        roster->showMusterRoster(windowGlobalRect(), this);
    else
        roster->closeMusterRoster();
}

// Closing works at any time, but showing needs the courseware area to place the window in. Without
// that widget the request is dropped silently and is not repeated later.
void CDovivavMainWindow::showCompetitiveAnswer(bool visible, const CompeteStatus& status, CompetitiveAnswerInfo* info)
{
    CCompetitiveAnswerManager* compete = CCompetitiveAnswerManager::instance();
    if (!visible)
        compete->closeCompetitiveAnswer();
    else if (m_coursewareWidget)
        compete->showCompetitiveAnswer(status, info, coursewareGlobalRect(), this);
}

// Follows the same rule as showCompetitiveAnswer: status and info count only when showing, and a
// show without the courseware widget does nothing.
void CDovivavMainWindow::showRandomSelector(bool visible, SelectStatus status, RandomSelectionInfo* info)
{
    CRandomSelectionManager* selector = CRandomSelectionManager::instance();
    if (!visible)
        selector->closeRandomSelection();
    else if (m_coursewareWidget)
        selector->showRandomSelection(status, info, coursewareGlobalRect(), this);
}

void CDovivavMainWindow::showPanelBar(bool visible, const PanelType& type, const QString& text)
{
    CAnswerMachineManager* answers = CAnswerMachineManager::instance();
    // The close is tested first so that it still goes through after quitClassroom has cleared the
    // courseware pointer.
    if (!visible)
        answers->closePanelBar();
    else if (m_coursewareWidget)
        answers->showPanelBar(panelBarRect(), type, text, this);
}

void CDovivavMainWindow::showAnswerPanel(bool visible, int questionIndex)
{
    CAnswerMachineManager* answers = CAnswerMachineManager::instance();
    // Closes this panel alone. The bar and the publish panel stay, unlike in showPublishPanel,
    // which takes all three away.
    if (!visible)
        answers->closeAnswerPanel();
    else if (m_coursewareWidget)
        answers->showAnswerPanel(answerColumnRect(), questionIndex, this);
}

void CDovivavMainWindow::showPublishPanel(bool visible, int questionIndex)
{
    CAnswerMachineManager* answers = CAnswerMachineManager::instance();
    // Hiding ends the whole answering display: the answer panel and the bar go together with the
    // publish panel. Showing opens the publish panel alone and leaves the other two as they are.
    if (!visible) {
        answers->closeAnswerPanel();
        answers->closePanelBar();
        answers->closePublishPanel();
    } else if (m_coursewareWidget) {
        answers->showPublishPanel(answerColumnRect(), questionIndex, this);
    }
}

// ---- little blackboard -----------------------------------------------------------------------

void CDovivavMainWindow::showLittleBlackBoard(int seq, int page)
{
    CBlackBoardManager::instance()->showBlackBoard(seq, page, this);
}

// The two numbers are accepted but unused, since the manager's close call takes no board or page.
void CDovivavMainWindow::closeLittleBlackBoard(int, int)
{
    CBlackBoardManager::instance()->closeBlackBoard();
}

void CDovivavMainWindow::switchLittleBlackBoard(int seq, int page)
{
    CBlackBoardManager::instance()->switchLittleBlackBoard(seq, page, this);
}

// ---- overlays and the centre tip -------------------------------------------------------------

void CDovivavMainWindow::showCoveredMsgWidget(CCoveredMsgWidget::WidgetType kind, const QString& text)
{
    // Only the end-of-lesson animation may cover the after-class ranking.
    if (kind != CCoveredMsgWidget::LessonEndAnimation && CTeamRankManager::instance()->isShowAfterClassRankWidget()) {
        // The request is dropped and not kept for later, so its text is lost if the ranking closes
        // afterwards. The Hide kind ends here as well while the ranking is shown.
        qInfo().noquote() << "showCoveredMsgWidget-ShowAfterClassRankWidget-" + QString::number(kind);
        return;
    }
    // Built at the first message and then reused with a new kind and text. The connections belong
    // inside this block, because making them at each call would run the slots several times for
    // one click.
    if (!m_coveredMsgWidget) {
        m_coveredMsgWidget = new CToolControlWidget<CCoveredMsgWidget>(this);
        // Queued, so that the overlay's click handling has finished before onRefreshClass runs:
        // that method stops the class and calls back into this one to change the same overlay.
        connect(m_coveredMsgWidget, &CCoveredMsgWidget::sigRefreshClass, this, [this] { onRefreshClass(); },
                Qt::QueuedConnection);
        connect(m_coveredMsgWidget, &CCoveredMsgWidget::sigQuitClass, this, &CDovivavMainWindow::onBackToClassOut);
        connect(m_coveredMsgWidget, &CCoveredMsgWidget::sigReLogin, this, &CDovivavMainWindow::sigReLogin);
        connect(m_coveredMsgWidget, &CCoveredMsgWidget::sigBack, this, &CDovivavMainWindow::onBackToClassOut);
    }
    // The steps below run for every kind that gets this far, Hide included. Entering the room
    // through onEnterClassRoom therefore also closes the tool windows of a teacher or tutor.
    m_coveredMsgWidget->showWidget(kind, text);
    if (m_chatWidget && m_chatEmotionPanel)
        m_chatEmotionPanel->hide();
    // The windows closed from here on are those of the other roles. quitClassroom divides them
    // between the roles in the same way.
    if (CYqYavCore::instance()->isSelfStudent())
        return;
    CAnswerMachineManager::instance()->closeQuestionSetting();
    CClassroomExamManager* exams = CClassroomExamManager::instance();
    exams->closeClassroomExam();
    exams->closeExamCorrecting();
    exams->closeCorrectingPanel();
    CAnswerMachineManager::instance()->closeAnswerResult();
    CStudyRoomManager::instance()->closeStudyTaskSetting();
    CStudyRoomManager::instance()->closeMicroLectureSetting();
    CMusterRosterManager::instance()->closeMusterRoster();
}

void CDovivavMainWindow::showSlideMsgWidget(CSlideMsgWidget::WidgetType kind)
{
    // This overlay does not last as long as the window: onRefreshClass and onEndYQLQuestion delete
    // it and clear the pointer. The next call builds it again together with its connections.
    if (!m_slideMsgWidget) {
        m_slideMsgWidget = new CToolControlWidget<CSlideMsgWidget>(this);
        // Must stay queued. onRefreshClass deletes this overlay, which is the sender, and a direct
        // call would destroy it in the middle of its own signal.
        connect(m_slideMsgWidget, &CSlideMsgWidget::sigRefreshClass, this, [this] { onRefreshClass(); },
                Qt::QueuedConnection);
        connect(m_slideMsgWidget, &CSlideMsgWidget::sigEndYQLQuestion, this, &CDovivavMainWindow::onEndYQLQuestion);
        // The link to the palette is made at creation or not at all. A palette that appears later
        // is connected only when the overlay is next rebuilt.
        if (m_paletteWidget)
            connect(m_slideMsgWidget, &CSlideMsgWidget::sigGotoViewYQLAnswer, m_paletteWidget,
                    &CPaletteWidget::gotoViewYQLAnswer);
    }
    m_slideMsgWidget->showWidget(kind);
    if (m_chatWidget && m_chatEmotionPanel)
        m_chatEmotionPanel->hide();
}

void CDovivavMainWindow::showBriefCoveredMsgWidget(CBriefCoveredMsgWidget::WidgetType kind, qint64 count, QString text,
                                                   QString text2)
{
    if (kind == CBriefCoveredMsgWidget::RedPacketsArrived) {
        // Every red packet goes to one overlay, which keeps the pending ones.
        if (!m_briefCoveredMsgWidget) {
            // Prepared once with createRedPacketsReceivedWidget before its first showWidget. Later
            // arrivals skip this block and go to the same overlay, so the packets already waiting
            // in it are kept.
            m_briefCoveredMsgWidget = new CBriefCoveredMsgWidget(CBriefCoveredMsgWidget::RedPacketsArrived, this);
            m_briefCoveredMsgWidget->createRedPacketsReceivedWidget();
            connect(this, &CDovivavMainWindow::sigMainWindowPosChange, m_briefCoveredMsgWidget.data(),
                    &CBriefCoveredMsgWidget::onMainWindowPosChange);
        }
        // A minimized window is brought back first, so that the packet appears over a visible
        // classroom.
        if (isMinimized()) {
            showNormal();
            activateWindow();
        }
        m_briefCoveredMsgWidget->showWidget(kind, count, text, text2);
    } else {
        // Every other kind gets an overlay of its own, so several can be open together. No member
        // points to it, which is why the signals that move it or bring it forward are connected
        // here one by one.
        auto* overlay = new CBriefCoveredMsgWidget(kind, this);
        // The overlay is also the context object of the connection. When it is destroyed Qt
        // removes the connection, and the lambda cannot run with a dangling pointer.
        connect(this, &CDovivavMainWindow::sigUpSingInWidget, overlay, [overlay] {
            overlay->show();
            overlay->activateWindow();
        });
        connect(this, &CDovivavMainWindow::sigMainWindowPosChange, overlay, &CBriefCoveredMsgWidget::onMainWindowPosChange);
        if (kind == CBriefCoveredMsgWidget::RedPacketGrabbed || kind == CBriefCoveredMsgWidget::RedPacketMissed) {
            // When the result goes, the grabbed packet is dropped and the next pending one shown.
            QPointer<CBriefCoveredMsgWidget> redPackets = m_briefCoveredMsgWidget;
            QPointer<CChatEmotionPanel> emotions = m_chatEmotionPanel;
            connect(overlay, &QObject::destroyed, [redPackets, emotions] {
                if (redPackets) {
                    // The order matters: the packet that was just settled must leave the list
                    // before the next one is shown, or the same packet would come up again.
                    redPackets->removeCurRedPacketsReceivedWidget();
                    redPackets->showRedPacketsReceivedWidget();
                }
                if (emotions)
                    emotions->hide();
            });
        }
        // The second text is passed on for arriving packets only. Other kinds get an empty one
        // here, whatever the caller gave.
        overlay->showWidget(kind, count, text, QString());
    }
    if (m_chatWidget && m_chatEmotionPanel)
        m_chatEmotionPanel->hide();
}

void CDovivavMainWindow::showCenterMessageTip(QString text)
{
    // The keeper may hand back the tip used before or another one, or none. With none the message
    // is dropped without a trace on screen.
    CMessageTip* tip = CGlobalMessageTipManage::instance()->getCenterMessageTip(this, CMessageTip::Info);
    if (!tip)
        return;
    // Comparing the pointers limits the set-up to a tip this window has not prepared yet. One that
    // is already its own keeps its settings.
    if (tip != m_centerMessageTip) {
        // A fresh tip (another window had taken the keeper's): set up as the window's own.
        tip->setAutoClose(false);
        // The lasting offset is the one for failure tips. The message itself is shown with
        // height() / 2 - 15 passed along in the call, which is 435 in a window 900 high.
        tip->setYOffset(kFailureTipOffset);
        m_centerMessageTip = tip;
    }
    // Mid-window for this message only: the failure tips that share the tip stay at the top.
    tip->showTextAt(height() / 2 - 15, text, this, true, CMessageTip::Info, QString());
    tip->raise();
}

// ---- chat ------------------------------------------------------------------------------------

void CDovivavMainWindow::onReceivedChatMessage()
{
    // A negative count means that unread messages are not being counted, so neither the number nor
    // the badge changes.
    if (m_unreadChatCount < 0)
        return;
    // The count goes up even when the badge does not exist yet, so a badge made later can start
    // from the right number.
    const int previous = m_unreadChatCount++;
    if (!m_unreadChatCountLabel)
        return;
    // Tests the count before this message. With 98 before, the badge reads 99; with 99 before, it
    // reads 99+, although the real count goes on rising behind it.
    m_unreadChatCountLabel->setText(previous < 99 ? QString::number(m_unreadChatCount) : QStringLiteral("99+"));
    // The text may have grown by a digit or the plus sign, and the label would cut it off at its
    // old size.
    m_unreadChatCountLabel->adjustSize();
    m_unreadChatCountLabel->show();
}

void CDovivavMainWindow::showChatEmotionPanel(bool show)
{
    if (!show) {
        // Hiding does not create the panel. It is made at the first show and then reused until
        // quitClassroom drops it.
        if (m_chatEmotionPanel)
            m_chatEmotionPanel->hide();
        return;
    }
    if (!m_chatEmotionPanel)
        m_chatEmotionPanel = new CChatEmotionPanel(this);
    if (m_chatWidget) {
        // Places the panel by its lower right corner, 30 in from the chat's right edge and 145
        // above its bottom. For a chat at (1000, 100) of 300 by 700 and a panel of 280 by 200, its
        // corner is at (990, 455).
        const QRect chat = globalRect(m_chatWidget);
        placeTopLevel(m_chatEmotionPanel,
                      QPoint(chat.x() + chat.width() - m_chatEmotionPanel->width() - 30,
                             chat.y() + chat.height() - m_chatEmotionPanel->height() - 145));
        m_chatEmotionPanel->show();
        m_chatEmotionPanel->activateWindow();
    }
    // Runs at every show, after the panel is placed. Without a chat widget the panel is still
    // loaded but stays unshown, since there is nothing to place it by.
    m_chatEmotionPanel->initEmotion();
}

// Asks the server for a change and alters no list here. The local ban lists follow when the answer
// reaches onReceivedProhibitChatAckMessage, so the display does not run ahead of the room.
void CDovivavMainWindow::onOnChat(QString userId, QString tutorId, bool onChat)
{
    if (!m_prohibitChatData)
        return;
    QString refusal;
    // On a refusal the check leaves its reason in the string passed to it, and that reason is
    // shown to the user as it stands.
    if (!m_prohibitChatData->isCanOperateChat(userId, tutorId, refusal)) {
        showCenterMessageTip(refusal);
        return;
    }
    // The user may chat now: ban them; else let them chat again. Never the whole room here.
    if (onChat)
        CSocketControl::instance()->offChat(userId, false);
    else
        CSocketControl::instance()->onChat(userId, false);
}

// Brings the local ban lists into line with an answer from the room. A single user's ban is
// handled alike for all roles, while an answer for the whole room touches the room flag for a
// teacher and the tutor's own entry for a tutor.
void CDovivavMainWindow::onReceivedProhibitChatAckMessage(bool wholeRoom, QString uid, bool onChat)
{
    if (!m_prohibitChatData)
        return;
    CYqYavCore* core = CYqYavCore::instance();
    const bool teacher = core->isSelfTeacher();
    // Someone who counts as both is handled as the teacher, so the two branches below cannot both
    // apply.
    const bool tutor = !teacher && core->isSelfTutor();
    const QString self = core->loginInfo.selfInfo.userId;
    if (onChat && !wholeRoom) {
        m_prohibitChatData->removeOffChatList(uid);
    } else if (onChat && wholeRoom) {
        if (teacher) {
            // Opening the whole room also lifts the bans on single students and tutors. Closing
            // it, further down, sets the flag alone and leaves those lists untouched.
            m_prohibitChatData->setOnChat(true);
            m_prohibitChatData->clearOffChatTutorList();
            m_prohibitChatData->clearOffChatList();
        } else if (tutor) {
            // A tutor speaks for their own group, so the entry is made and removed under their own
            // id and the flag for the whole room stays as it is.
            m_prohibitChatData->removeOffChatTutorList(self);
        }
    } else if (wholeRoom) {
        if (teacher)
            m_prohibitChatData->setOnChat(false);
        else if (tutor)
            m_prohibitChatData->addOffChatTutorList(self);
    } else {
        // The tutor's id is looked up so that the ban can be filed with it. If the list is missing
        // or does not know the user, the ban is still recorded, with an empty tutor id.
        const YqUserInfo* user = m_studentListWidget ? m_studentListWidget->getUserInfoById(uid) : nullptr;
        m_prohibitChatData->addOffChatList(uid, user ? user->tutorId : QString());
    }
    // Reached after every branch, so both views are redrawn even when the answer changed no list,
    // as with a whole-room answer received by a student.
    updateOnChatStatus();
}

void CDovivavMainWindow::updateOnChatStatus()
{
    // The two views show the same bans and must be refreshed together, or a student would look
    // muted in one and free in the other.
    updateStudentListOnChatStatus();
    CGroupRoomManager::instance()->updateDrillRoomUserOnChatInfoList();
}

void CDovivavMainWindow::updateStudentListOnChatStatus()
{
    if (m_studentListWidget)
        m_studentListWidget->updateStudentListOnChatStatus();
}

// ---- group rooms -----------------------------------------------------------------------------

void CDovivavMainWindow::onOpenGroupRoom(QStringList uidList)
{
    // Switched off before the rooms are requested, so that the setting is already in place when
    // the server's answer arrives.
    if (m_studentListWidget)
        m_studentListWidget->onSetAutoOnTableOpen(false);
    CSocketControl::instance()->openDrillRoom(uidList);
    YqTrackAgent::instance()->onEventTriger4NormalType(QStringLiteral("zbj_xzjs_kslx"), QStringLiteral("0000"));
}

void CDovivavMainWindow::onApplyRoomConfirmed(bool confirmed)
{
    // quitClassroom clears this pointer, so a confirmation that comes after leaving sends no
    // request.
    if (!m_coursewareWidget)
        return;
    CGroupRoomManager* rooms = CGroupRoomManager::instance();
    if (confirmed) {
        // Marked as pending before the request goes out, so an answer cannot find the mark still
        // missing.
        rooms->setConnectTipPanelPending(true);
        // Read once and used twice, so the room asked for and the room saved with the application
        // are the same.
        const QString realm = rooms->getRoomRealmId();
        CSocketControl::instance()->applyJoinDrillRoom(realm);
        CYqYavCore* core = CYqYavCore::instance();
        core->saveStudentApplyStatus(true, static_cast<unsigned int>(core->courseInfo.lessonId), realm);
        YqTrackAgent::instance()->onEventTriger4NormalType(QStringLiteral("pc_stu_zbj_xzjs_sqjrqr"), QStringLiteral("0000"));
    }
    // Closes the question for both answers. A refusal does nothing more and sends nothing.
    rooms->closeApplyConfirmMessage();
}

void CDovivavMainWindow::showConnectTipPanel(bool show)
{
    CYqYavCore* core = CYqYavCore::instance();
    // In an AI lesson the call has no effect in either direction: the panel is neither opened nor
    // closed.
    if (core->isAiLesson())
        return;
    if (!show) {
        CGroupRoomManager::instance()->closeConnectTipPanel();
        return;
    }
    // The rectangle depends on the courseware's column, so without that widget nothing is shown.
    if (m_coursewareWidget)
        CGroupRoomManager::instance()->showConnectTipPanel(connectTipRect(), this);
}

void CDovivavMainWindow::updateGroupRoomBtnStatus(bool entering)
{
    if (m_paletteWidget)
        m_paletteWidget->updateGroupRoomBtnStatus(entering);
}
