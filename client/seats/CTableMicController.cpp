/*
 * Decides whether a request to move a student on or off the seats, or into voice, may go ahead in
 * the current PK stage. Outside a PK, seat moves pass through unchanged as signals. During one,
 * onTable and offTable refuse with a tip or turn the move into its PK form: a seat in a PK group
 * or a removal request over the socket. Dropped heads come in through the hook that installHooks
 * sets, and the surroundings are asked through SeatServices.
 */
#include "CTableMicController.h"

#include "CDragDropWidget.h"
#include "CSocketControl.h"
#include "SeatServices.h"

namespace {

// PK stages of the video PK: 2 ready, 3 running, 4 result page.
constexpr int kPkReady = 2;
constexpr int kPkRunning = 3;
constexpr int kPkResult = 4;

bool inPkMode(int stage)
{
    return stage == kPkReady || stage == kPkRunning || stage == kPkResult;
}

// Moving a group down counts as well, so a PK blocks whole groups in both directions.
bool isWholeGroup(YavClientGlobal::StepUpType type)
{
    return type == YavClientGlobal::StepUpGroupByHand || type == YavClientGlobal::StepUpGroupRotation
           || type == YavClientGlobal::StepDownGroup || type == YavClientGlobal::StepUpGroupAutoRotation;
}

bool isWallMove(YavClientGlobal::StepUpType type)
{
    return type == YavClientGlobal::StepUpMoveOnWall || type == YavClientGlobal::StepUpWallToTable;
}

// A valid rect (left <= right, top <= bottom) whose centre lies outside every PK group area.
bool outsidePkGroups(const QRect& rect)
{
    // An empty rect, such as a default QRect with right at -1, counts as not outside, so it is not
    // refused for its position.
    if (rect.left() > rect.right() || rect.top() > rect.bottom())
        return false;
    const QPoint centre((rect.left() + rect.right()) / 2, (rect.top() + rect.bottom()) / 2);
    const SeatServices& s = SeatServices::instance();
    // Without the isInPkGroup hook every valid rect counts as outside.
    return !(s.isInPkGroup && s.isInPkGroup(centre));
}

} // namespace

CTableMicController* CTableMicController::instance()
{
    // The step-up kind travels in queued connections.
    static const int registered = qRegisterMetaType<YavClientGlobal::StepUpType>("YavClientGlobal::StepUpType");
    Q_UNUSED(registered)
    static CTableMicController controller;
    return &controller;
}

// Must run before heads are dropped, or their moves do not reach this controller.
void CTableMicController::installHooks()
{
    HeadDropHooks::instance().onTable = [](YavClientGlobal::StepUpType type, const QString& userId, int groupSeq,
                                           const QRect& rect) { instance()->onTable(type, userId, groupSeq, rect); };
    SeatServices::declareHooks();
}

QString CTableMicController::wholeGroupTip()
{
    return QStringLiteral("PK模式，暂不支持整组上下台哦");
}

QString CTableMicController::wallOrVoiceTip()
{
    return QStringLiteral("PK模式，暂不支持上墙、连麦互动哦");
}

QString CTableMicController::pkRunningTip()
{
    return QStringLiteral("正在PK中，暂不支持上台上墙、连麦互动哦");
}

QString CTableMicController::alreadyMemberTip()
{
    return QStringLiteral("该学员已经在PK小组中");
}

QString CTableMicController::stepDownRunningTip()
{
    return QStringLiteral("正在PK中，暂不支持下台");
}

// In a PK only a single student's move to table or wall gets past the type checks. Kinds not named
// here are dropped without a tip.
void CTableMicController::onTable(YavClientGlobal::StepUpType type, const QString& userId, int groupSeq,
                                  const QRect& rect)
{
    const int stage = SeatServices::currentPkStage();
    if (!inPkMode(stage)) {
        emit sigUserStepUp(type, userId, groupSeq, rect);
        return;
    }
    if (isWholeGroup(type)) {
        SeatServices::centerTip(wholeGroupTip());
        return;
    }
    if (isWallMove(type)) {
        SeatServices::centerTip(wallOrVoiceTip());
        return;
    }
    if (type != YavClientGlobal::StepUpSingleToTable && type != YavClientGlobal::StepUpSingleToWall)
        return;
    // Each refusal needs the window for its tip; without one the check is passed over.
    if (SeatServices::classroomWindow()) {
        // A running PK is checked before the position, so its own tip wins wherever the head was
        // dropped.
        if (stage == kPkRunning) {
            SeatServices::centerTip(pkRunningTip());
            return;
        }
        if (outsidePkGroups(rect)) {
            SeatServices::centerTip(wallOrVoiceTip());
            return;
        }
        if (stage == kPkResult) {
            SeatServices::centerTip(wallOrVoiceTip());
            return;
        }
        if (SeatServices::pkMember(userId)) {
            SeatServices::centerTip(alreadyMemberTip());
            return;
        }
    }
    // Only the ready stage goes on, with or without a window. The seat rect is stored before the
    // signal, so directly connected receivers find it set, and both single kinds leave as
    // StepUpToPkSeat.
    if (stage == kPkReady) {
        const SeatServices& s = SeatServices::instance();
        if (s.setPkSeatInfo)
            s.setPkSeatInfo(rect);
        emit sigUserStepUp(YavClientGlobal::StepUpToPkSeat, userId, groupSeq, rect);
    }
}

// Before the start and on the result page the student is removed from the PK by request, without
// sigUserStepDown. The PK id is -1 when no hook provides one.
void CTableMicController::offTable(const QString& userId)
{
    const int stage = SeatServices::currentPkStage();
    if (!inPkMode(stage)) {
        emit sigUserStepDown(userId);
        return;
    }
    if (stage == kPkRunning) {
        SeatServices::centerTip(stepDownRunningTip());
        return;
    }
    const SeatServices& s = SeatServices::instance();
    CSocketControl::instance()->pkRemoveUser(s.pkId ? s.pkId() : -1, userId);
}

// Refuses only if the tip could be shown: when centerTip returns false, the request goes out even
// in a PK. The result tells the caller whether it was sent.
bool CTableMicController::openRTVoice(const QString& userId, int groupSeq)
{
    if (inPkMode(SeatServices::currentPkStage()) && SeatServices::centerTip(wallOrVoiceTip()))
        return false;
    CSocketControl::instance()->openRTVoice(userId, groupSeq);
    return true;
}

// Has no PK check, so a voice link opened earlier can still be closed during a PK.
void CTableMicController::closeRTVoice(const QString& userId)
{
    CSocketControl::instance()->closeRTVoice(userId);
}
