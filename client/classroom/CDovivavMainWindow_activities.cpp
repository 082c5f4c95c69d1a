// Video PK and ranking, classroom exam and blank correcting, activity, AI lesson and AI player
// events; the self-test. They come with the activities' work.
#include "CDovivavMainWindow.h"

#include "CCoursewareWidget.h"
#include "CTimerManager.h"
#include "CYqYavCore.h"
#include "ClassroomPending.h"
#include "YqLessonWords.h"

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

// The teacher's timer panel follows the room's state, pause and continue answers and completion;
// the room's other timer events are the student tool bar's.
bool CDovivavMainWindow::handlTimerResponse(SignalEventType type, const QString&, int status, SocketPayload& payload)
{
    CTimerManager* timer = CTimerManager::instance();
    switch (type) {
    case SE_TIMER_STATE: {
        CYqYavCore* core = CYqYavCore::instance();
        const bool holder = core->isSelfTeacher() || (core->isSelfTutor() && core->courseInfo.progress != YqLessonWords::inLesson());
        if (TimerInfo* info = payload.as<TimerInfo>(); info && holder && m_coursewareWidget)
            timer->initTimer(info, QRect(m_coursewareWidget->mapToGlobal(QPoint(0, 0)), m_coursewareWidget->size()), this);
        return true;
    }
    case SE_TIMER_COMPLETE_EVENT:
        timer->timerComplete();
        return true;
    case SE_TIMER_PAUSE_ACK:
        timer->timerPause(status);
        return true;
    case SE_TIMER_CONTINUE_ACK:
        timer->timerContinue(status);
        return true;
    default:
        return false;
    }
}
bool CDovivavMainWindow::handleAiLessonResponse(SignalEventType, const QString&, int, SocketPayload&) { return false; }
bool CDovivavMainWindow::handleSpuResponse(SignalEventType, const QString&, int, SocketPayload&) { return false; }
bool CDovivavMainWindow::handleLittleBlackBoardResponse(SignalEventType, const QString&, int, SocketPayload&) { return false; }
bool CDovivavMainWindow::handleAiPlayerResponse(SignalEventType, const QString&, int, SocketPayload&) { return false; }
bool CDovivavMainWindow::handleVirtualCommodityResponse(SignalEventType, const QString&, int, SocketPayload&) { return false; }
bool CDovivavMainWindow::handleVideoPKResponse(SignalEventType, const QString&, int, SocketPayload&) { return false; }
