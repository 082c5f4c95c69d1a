// The media engine's bindings, the seats on the table and the wall, the lecturer's presence and
// the class holder, live push and AI recording; the stage, device, interaction and media events.
// They come with the media work.
#include "CDovivavMainWindow.h"

#include "ClassroomPending.h"
#include "SocketEventRecords.h"

using classroompending::later;

// ---- seats, lecturer presence, media ---------------------------------------------------------

void CDovivavMainWindow::manageUserOnTabelAndWall(const QList<YqUserInfo>&, bool, bool) { later("manageUserOnTabelAndWall"); }
UserOnWallPos CDovivavMainWindow::getUserOnWallPos(const QRect&)
{
    later("getUserOnWallPos");
    return UserOnWallPos();
}
UserOnWallPos CDovivavMainWindow::calOnWallStudentCameraPos(UserOnWallPos pos, bool)
{
    later("calOnWallStudentCameraPos");
    return pos;
}
void CDovivavMainWindow::updateStudentCameraPos(const QString&, const QString&, const UserOnWallPos&) { later("updateStudentCameraPos"); }
void CDovivavMainWindow::updateStudentCameraPos(YqUserInfo&, const QString&, const UserOnWallPos&) { later("updateStudentCameraPos"); }
void CDovivavMainWindow::processUserStepUp(QString) { later("processUserStepUp"); }
void CDovivavMainWindow::processUserStepDown(QString) { later("processUserStepDown"); }
void CDovivavMainWindow::createRealTimeVoiceWidget() { later("createRealTimeVoiceWidget"); }
void CDovivavMainWindow::closeAllRTVoice() { later("closeAllRTVoice"); }
void CDovivavMainWindow::offTableUserWhenNetworkDisconnected() { later("offTableUserWhenNetworkDisconnected"); }
void CDovivavMainWindow::manageUserVedioAndMicAtVideoPK(const QList<PKUserExtraInfo>&, const QStringList&, bool) { later("manageUserVedioAndMicAtVideoPK"); }
void CDovivavMainWindow::subscribeHolder() { later("subscribeHolder"); }
void CDovivavMainWindow::userConnect(YqUserInfo&) { later("userConnect"); }
void CDovivavMainWindow::switchLiveLecturerConnect(YqUserInfo&) { later("switchLiveLecturerConnect"); }
void CDovivavMainWindow::resetHolderInfo() { later("resetHolderInfo"); }
void CDovivavMainWindow::processTeacherOnline(bool) { later("processTeacherOnline"); }
void CDovivavMainWindow::processTutorOnline(bool) { later("processTutorOnline"); }
void CDovivavMainWindow::showTeacherLeaveWidget(bool) { later("showTeacherLeaveWidget"); }
void CDovivavMainWindow::showTeacherEnterWidget() { later("showTeacherEnterWidget"); }
void CDovivavMainWindow::processSwitchToTutor(TutorSwitchInfos*) { later("processSwitchToTutor"); }
void CDovivavMainWindow::teacherSwitchedToAllTutor() { later("teacherSwitchedToAllTutor"); }
void CDovivavMainWindow::addUserGroup(const QList<YqUserInfo>&) { later("addUserGroup"); }
CCameraDisplayWidget* CDovivavMainWindow::getCameraDisplayWidget(const QString&) const { return nullptr; }
void CDovivavMainWindow::deviceOnlineStateChanged(bool) { later("deviceOnlineStateChanged"); }
void CDovivavMainWindow::startYqPush() { later("startYqPush"); }
void CDovivavMainWindow::startAiRecord() { later("startAiRecord"); }
void CDovivavMainWindow::stopAiRecord() { later("stopAiRecord"); }
void CDovivavMainWindow::obsRecordErrorWarn(const QString&) { later("obsRecordErrorWarn"); }

void CDovivavMainWindow::onMoveToStudentCameraListEnd(QString) { later("onMoveToStudentCameraListEnd"); }
void CDovivavMainWindow::onLayoutTopStudentCamera() { later("onLayoutTopStudentCamera"); }
void CDovivavMainWindow::onUserStepUp(YavClientGlobal::StepUpType, QString, int, QRect) { later("onUserStepUp"); }
void CDovivavMainWindow::onUserStepDown(QString) { later("onUserStepDown"); }
void CDovivavMainWindow::onBtMuteAllMicClicked() { later("onBtMuteAllMicClicked"); }
void CDovivavMainWindow::onBtStepDownAllClicked() { later("onBtStepDownAllClicked"); }
void CDovivavMainWindow::onOpenUserMic(QString) { later("onOpenUserMic"); }
void CDovivavMainWindow::onTableCameraMicStateChange() { later("onTableCameraMicStateChange"); }
void CDovivavMainWindow::forceStepdownUserOnWall() { later("forceStepdownUserOnWall"); }
void CDovivavMainWindow::onSwitchToTutorClicked() { later("onSwitchToTutorClicked"); }
void CDovivavMainWindow::onSwitchToTutor() { later("onSwitchToTutor"); }
void CDovivavMainWindow::onLectureResult(bool, bool) { later("onLectureResult"); }
void CDovivavMainWindow::onAgoraCheckMainThreadRun() { later("onAgoraCheckMainThreadRun"); }
void CDovivavMainWindow::onAgoraImageRender(uint, QImage) { later("onAgoraImageRender"); }
void CDovivavMainWindow::onAudioVolumeIndication(uint, int, bool) { later("onAudioVolumeIndication"); }
void CDovivavMainWindow::onAgoraStateChanged(int, QString) { later("onAgoraStateChanged"); }
void CDovivavMainWindow::onAgoraTrackStatic(int, QString) { later("onAgoraTrackStatic"); }
void CDovivavMainWindow::onAgoraNetworkState(YqGlobal::NetworkState) { later("onAgoraNetworkState"); }
void CDovivavMainWindow::onNetworkStatusChanged(bool) { later("onNetworkStatusChanged"); }
void CDovivavMainWindow::onAgoraNetworkTypeChanged(bool) { later("onAgoraNetworkTypeChanged"); }
void CDovivavMainWindow::onCurMicDeviceIdChanged() { later("onCurMicDeviceIdChanged"); }
void CDovivavMainWindow::onAgoraLeaveChannel() { later("onAgoraLeaveChannel"); }
void CDovivavMainWindow::onAgoraJoinChannel() { later("onAgoraJoinChannel"); }
void CDovivavMainWindow::onObsPushResult(bool) { later("onObsPushResult"); }
void CDovivavMainWindow::onAllPingPushIpFinished(QList<PingResultData>) { later("onAllPingPushIpFinished"); }
void CDovivavMainWindow::onStartOrStopAiRecord(bool) { later("onStartOrStopAiRecord"); }

// ---- handlers --------------------------------------------------------------------------------

bool CDovivavMainWindow::handlOnTableResponse(SignalEventType, const QString&, int, SocketPayload&) { return false; }
bool CDovivavMainWindow::handlDeviceResponse(SignalEventType, const QString&, int, SocketPayload&) { return false; }
bool CDovivavMainWindow::handlInteractiveResponse(SignalEventType, const QString&, int, SocketPayload&) { return false; }
bool CDovivavMainWindow::handlMediaResponse(SignalEventType, const QString&, int, SocketPayload&) { return false; }
