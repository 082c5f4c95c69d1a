// Student, chat-ban and answer events; praise; the title-bar buttons, the in-class update, help
// and work orders. The close confirmation leaves the classroom; the rest comes with their work.
#include "CDovivavMainWindow.h"

#include "CStudentListWidget.h"
#include "CSystemTeamClassWidget.h"
#include "CTeamClassWidget.h"
#include "CYqYavCore.h"
#include "ClassroomPending.h"

using classroompending::later;

void CDovivavMainWindow::onConfirmQuitClassroom()
{
    quitClassroom(true, false);
}

// ---- praise, answers, title bar --------------------------------------------------------------

void CDovivavMainWindow::processUserPraise(PraiseInfo*) { later("processUserPraise"); }
void CDovivavMainWindow::updatePraiseUserList(const QList<YqUserInfo>&) { later("updatePraiseUserList"); }
void CDovivavMainWindow::showOnlineHelpSubmitTip(const QString&) { later("showOnlineHelpSubmitTip"); }

void CDovivavMainWindow::updateGroupStudentCapacity(int capacity)
{
    if (capacity > 0)
        CYqYavCore::instance()->groupStudentCapacity = capacity;
    if (m_teamClassWidget)
        m_teamClassWidget->updateGroupStudentCapacity(capacity);
    else if (m_systemTeamClassWidget)
        m_systemTeamClassWidget->updateGroupStudentCapacity(capacity);
    if (m_studentListWidget)
        m_studentListWidget->updateGroupStudentCapacity(capacity);
}

void CDovivavMainWindow::onUserPraise(QString, int, QString, QPoint, QString) { later("onUserPraise"); }
void CDovivavMainWindow::onBtPraiseAllClicked() { later("onBtPraiseAllClicked"); }
void CDovivavMainWindow::onReceivedUserPraiseMessage(QString) { later("onReceivedUserPraiseMessage"); }
void CDovivavMainWindow::onUpdateUserPraise(bool) { later("onUpdateUserPraise"); }
void CDovivavMainWindow::onBtDeviceClicked() { later("onBtDeviceClicked"); }
void CDovivavMainWindow::onBtSettingClicked() { later("onBtSettingClicked"); }
void CDovivavMainWindow::onBtHelpClicked() { later("onBtHelpClicked"); }
void CDovivavMainWindow::onReceivedCheckUpdateMessage() { later("onReceivedCheckUpdateMessage"); }
void CDovivavMainWindow::onSetWorkOrderChatVisible(bool, WorkOrderChatInfo) { later("onSetWorkOrderChatVisible"); }
void CDovivavMainWindow::onScreenshotMin() { later("onScreenshotMin"); }
void CDovivavMainWindow::onScreenshotMax() { later("onScreenshotMax"); }
void CDovivavMainWindow::onCheckUpdateResult(bool, bool) { later("onCheckUpdateResult"); }
void CDovivavMainWindow::onCheckUpdateResultForChatMess(bool, bool) { later("onCheckUpdateResultForChatMess"); }
void CDovivavMainWindow::onStartUpdate() { later("onStartUpdate"); }
void CDovivavMainWindow::onCancelUpdate() { later("onCancelUpdate"); }
void CDovivavMainWindow::onUpdateFinished(bool) { later("onUpdateFinished"); }
void CDovivavMainWindow::onGrabCourseware() { later("onGrabCourseware"); }
void CDovivavMainWindow::onNeedSubmitFeedback(bool) { later("onNeedSubmitFeedback"); }
void CDovivavMainWindow::onSubmitQuestionInfoFinished(const YqYavCore::Request&, const YqYavCore::Response&)
{
    later("onSubmitQuestionInfoFinished");
}

// ---- handlers --------------------------------------------------------------------------------

bool CDovivavMainWindow::handleAnswerResponse(SignalEventType, const QString&, int, SocketPayload&) { return false; }
bool CDovivavMainWindow::handleStudentResponse(SignalEventType, const QString&, int, SocketPayload&) { return false; }
bool CDovivavMainWindow::handleProhibitChatResponse(SignalEventType, const QString&, int, SocketPayload&) { return false; }
