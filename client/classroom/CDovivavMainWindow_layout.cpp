// The window's layout and its own events; the right-hand panels, the overlays, the tool windows
// and the chat in class. Today the window shows the frame of the base window; the layout comes
// with its own work.
#include "CDovivavMainWindow.h"

#include "ClassroomPending.h"

#include <QEvent>

using classroompending::later;

// ---- base-window operations and window events ------------------------------------------------

void CDovivavMainWindow::initUI()
{
    CDovivavBaseWindow::initUI();
    onAppThemeColorChanged();
}

void CDovivavMainWindow::appThemeColorChanged() {}

void CDovivavMainWindow::screenAvailableGeometryChanged() {}

void CDovivavMainWindow::processWidgetLevel() { later("processWidgetLevel"); }

QWidget* CDovivavMainWindow::getRECNativeWidget() const
{
    return const_cast<CDovivavMainWindow*>(this);
}

bool CDovivavMainWindow::event(QEvent* event)
{
    return CDovivavBaseWindow::event(event);
}

void CDovivavMainWindow::mousePressEvent(QMouseEvent* event)
{
    CDovivavBaseWindow::mousePressEvent(event);
}

void CDovivavMainWindow::mouseReleaseEvent(QMouseEvent* event)
{
    CDovivavBaseWindow::mouseReleaseEvent(event);
}

void CDovivavMainWindow::mouseMoveEvent(QMouseEvent* event)
{
    CDovivavBaseWindow::mouseMoveEvent(event);
}

void CDovivavMainWindow::keyPressEvent(QKeyEvent* event)
{
    CDovivavBaseWindow::keyPressEvent(event);
}

void CDovivavMainWindow::showEvent(QShowEvent* event)
{
    CDovivavBaseWindow::showEvent(event);
}

void CDovivavMainWindow::changeEvent(QEvent* event)
{
    CDovivavBaseWindow::changeEvent(event);
}

QRect CDovivavMainWindow::getCameraMoveRect() const { return QRect(); }
QRect CDovivavMainWindow::getTopCameraRect() const { return QRect(); }
QRect CDovivavMainWindow::getWebViewRect() const { return QRect(); }
QRect CDovivavMainWindow::getRightListRect() const { return QRect(); }

// ---- panels, overlays and chat in class ------------------------------------------------------

void CDovivavMainWindow::showQuestionSetting(bool, const QuestionCategory&) { later("showQuestionSetting"); }
void CDovivavMainWindow::showAnswerResult(bool, const YqGlobal::AnswerState&) { later("showAnswerResult"); }
void CDovivavMainWindow::showClassroomExamSetting(bool, ExamSettingInfo*) { later("showClassroomExamSetting"); }
void CDovivavMainWindow::showExamCorrecting(bool, BlankAnswerInfo*) { later("showExamCorrecting"); }
void CDovivavMainWindow::showCorrectingPanel(bool, UserAnswerInfo*) { later("showCorrectingPanel"); }
void CDovivavMainWindow::showStudyTaskSetting(bool) { later("showStudyTaskSetting"); }
void CDovivavMainWindow::showMicroLectureSetting(bool) { later("showMicroLectureSetting"); }
void CDovivavMainWindow::showMusterRoster(bool) { later("showMusterRoster"); }
void CDovivavMainWindow::showCompetitiveAnswer(bool, const CompeteStatus&, CompetitiveAnswerInfo*) { later("showCompetitiveAnswer"); }
void CDovivavMainWindow::showRandomSelector(bool, SelectStatus, RandomSelectionInfo*) { later("showRandomSelector"); }
void CDovivavMainWindow::showPanelBar(bool, const PanelType&, const QString&) { later("showPanelBar"); }
void CDovivavMainWindow::showAnswerPanel(bool, int) { later("showAnswerPanel"); }
void CDovivavMainWindow::showPublishPanel(bool, int) { later("showPublishPanel"); }
void CDovivavMainWindow::showLittleBlackBoard(int, int) { later("showLittleBlackBoard"); }
void CDovivavMainWindow::closeLittleBlackBoard(int, int) { later("closeLittleBlackBoard"); }
void CDovivavMainWindow::switchLittleBlackBoard(int, int) { later("switchLittleBlackBoard"); }
void CDovivavMainWindow::showCoveredMsgWidget(CCoveredMsgWidget::WidgetType, const QString&) { later("showCoveredMsgWidget"); }
void CDovivavMainWindow::showSlideMsgWidget(CSlideMsgWidget::WidgetType) { later("showSlideMsgWidget"); }
void CDovivavMainWindow::showBriefCoveredMsgWidget(CBriefCoveredMsgWidget::WidgetType, int, QString, QString) { later("showBriefCoveredMsgWidget"); }
void CDovivavMainWindow::showCenterMessageTip(QString) { later("showCenterMessageTip"); }
void CDovivavMainWindow::showChatEmotionPanel(bool) { later("showChatEmotionPanel"); }
void CDovivavMainWindow::updateOnChatStatus() { later("updateOnChatStatus"); }
void CDovivavMainWindow::updateStudentListOnChatStatus() { later("updateStudentListOnChatStatus"); }
void CDovivavMainWindow::showConnectTipPanel(bool) { later("showConnectTipPanel"); }
void CDovivavMainWindow::updateGroupRoomBtnStatus(bool) { later("updateGroupRoomBtnStatus"); }

void CDovivavMainWindow::onDragBegin() { later("onDragBegin"); }
void CDovivavMainWindow::onDragEnd() { later("onDragEnd"); }
void CDovivavMainWindow::onUserTimer() { later("onUserTimer"); }
void CDovivavMainWindow::onBtSwitchToStudentInfoClicked() { later("onBtSwitchToStudentInfoClicked"); }
void CDovivavMainWindow::onBtSwitchToChatClicked() { later("onBtSwitchToChatClicked"); }
void CDovivavMainWindow::onBtSwitchToClassSortClicked() { later("onBtSwitchToClassSortClicked"); }
void CDovivavMainWindow::onBtSwitchToGroupRoomClicked() { later("onBtSwitchToGroupRoomClicked"); }
void CDovivavMainWindow::onOnChat(QString, QString, bool) { later("onOnChat"); }
void CDovivavMainWindow::onReceivedChatMessage() { later("onReceivedChatMessage"); }
void CDovivavMainWindow::onReceivedProhibitChatAckMessage(bool, QString, bool) { later("onReceivedProhibitChatAckMessage"); }
void CDovivavMainWindow::onOpenGroupRoom(QStringList) { later("onOpenGroupRoom"); }
void CDovivavMainWindow::onApplyRoomConfirmed(bool) { later("onApplyRoomConfirmed"); }
