// Video PK and ranking, classroom exam and blank correcting, activity, AI lesson and AI player
// events; the self-test. They come with the activities' work.
#include "CDovivavMainWindow.h"

#include "ClassroomPending.h"

using classroompending::later;

void CDovivavMainWindow::processGroupAnswerRankShow(const AnswerRankInfo&) { later("processGroupAnswerRankShow"); }
void CDovivavMainWindow::processAnswerRankShow(const AnswerRankInfo&) { later("processAnswerRankShow"); }
void CDovivavMainWindow::processRankShow(const RankInfo&, int) { later("processRankShow"); }
void CDovivavMainWindow::refreshToolPanelAtPK() { later("refreshToolPanelAtPK"); }
void CDovivavMainWindow::startPlayBackupAiLesson(QString, qint64) { later("startPlayBackupAiLesson"); }
void CDovivavMainWindow::parseAiVideoInfo(const QList<UserVedioInfo>*, QList<YqUserInfo>&, YqUserInfo&) { later("parseAiVideoInfo"); }
void CDovivavMainWindow::test() { later("test"); }
void CDovivavMainWindow::onPKPrepare(int) { later("onPKPrepare"); }

// ---- handlers --------------------------------------------------------------------------------

bool CDovivavMainWindow::handlTimerResponse(SignalEventType, const QString&, int, SocketPayload&) { return false; }
bool CDovivavMainWindow::handleRandomSelectionResponse(SignalEventType, const QString&, int, SocketPayload&) { return false; }
bool CDovivavMainWindow::handleCompetitiveAnswerResponse(SignalEventType, const QString&, int, SocketPayload&) { return false; }
bool CDovivavMainWindow::handleAiLessonResponse(SignalEventType, const QString&, int, SocketPayload&) { return false; }
bool CDovivavMainWindow::handleSpuResponse(SignalEventType, const QString&, int, SocketPayload&) { return false; }
bool CDovivavMainWindow::handleLittleBlackBoardResponse(SignalEventType, const QString&, int, SocketPayload&) { return false; }
bool CDovivavMainWindow::handleAiPlayerResponse(SignalEventType, const QString&, int, SocketPayload&) { return false; }
bool CDovivavMainWindow::handleVirtualCommodityResponse(SignalEventType, const QString&, int, SocketPayload&) { return false; }
bool CDovivavMainWindow::handleVideoPKResponse(SignalEventType, const QString&, int, SocketPayload&) { return false; }
