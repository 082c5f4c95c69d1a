/*
 * Turns requests to seat or unseat a user into signals and passes the end of a voice straight to
 * the socket.
 */
#include "CTableMicController.h"

#include "CSocketControl.h"

CTableMicController* CTableMicController::instance()
{
    // The step-up kind travels in queued connections.
    static const int registered = qRegisterMetaType<YavClientGlobal::StepUpType>("YavClientGlobal::StepUpType");
    Q_UNUSED(registered)
    static CTableMicController controller;
    // The controller is a function static, so callers must not delete it; its type registration
    // precedes any signal it sends.
    return &controller;
}

void CTableMicController::onTable(YavClientGlobal::StepUpType type, const QString& userId, int groupSeq,
                                  const QRect& rect)
{
    emit sigUserStepUp(type, userId, groupSeq, rect);
}

void CTableMicController::offTable(const QString& userId)
{
    emit sigUserStepDown(userId);
}

void CTableMicController::closeRTVoice(const QString& userId)
{
    CSocketControl::instance()->closeRTVoice(userId);
}
