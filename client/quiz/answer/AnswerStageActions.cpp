#include "AnswerStageActions.h"

#include "CSocketControl.h"
#include "CTableMicController.h"

#include <QRect>

AnswerStageActions AnswerStageActions::defaults()
{
    AnswerStageActions actions;
    // A seat of the seat row, no group, no target rectangle.
    actions.onTable = [](const QString& userId) {
        CTableMicController::instance()->onTable(CTableMicController::StepUpSeat, userId, -1, QRect());
    };
    // The on-stage controller has no step-down and voice entries yet: these go to the room the
    // way the controller sends them outside a video PK.
    actions.offTable = [](const QString& userId) { CSocketControl::instance()->offTable(userId, -1); };
    actions.openRTVoice = [](const QString& userId) { CSocketControl::instance()->openRTVoice(userId, -1); };
    actions.closeRTVoice = [](const QString& userId) { CSocketControl::instance()->closeRTVoice(userId); };
    return actions;
}

AnswerStageActions& AnswerStageActions::instance()
{
    static AnswerStageActions actions = defaults();
    return actions;
}
