/*
 * Binds the four row actions to the table and microphone controller. The controller is looked up
 * when an action runs, not when the set is built, so creating the actions does not touch it.
 */
#include "AnswerStageActions.h"

#include "CTableMicController.h"

#include <QRect>

AnswerStageActions AnswerStageActions::defaults()
{
    AnswerStageActions actions;
    // A seat of the seat row, no group, no target rectangle.
    actions.onTable = [](const QString& userId) {
        CTableMicController::instance()->onTable(YavClientGlobal::StepUpSingleToTable, userId, -1, QRect());
    };
    actions.offTable = [](const QString& userId) { CTableMicController::instance()->offTable(userId); };
    actions.openRTVoice = [](const QString& userId) { CTableMicController::instance()->openRTVoice(userId, -1); };
    actions.closeRTVoice = [](const QString& userId) { CTableMicController::instance()->closeRTVoice(userId); };
    return actions;
}

// Returns the one shared, changeable set: a replaced member stays replaced until it is assigned
// again, for instance from defaults().
AnswerStageActions& AnswerStageActions::instance()
{
    static AnswerStageActions actions = defaults();
    return actions;
}
