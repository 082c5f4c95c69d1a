/*
 * Fills the table of stage requests with lambdas that forward to CTableMicController, and keeps
 * one shared table for the program. The lambdas fetch the controller when they are called, so
 * building the table does not touch it.
 */
#include "StudentStageActions.h"

#include "CTableMicController.h"

StudentStageActions StudentStageActions::defaults()
{
    StudentStageActions actions;
    actions.onTable = [](YavClientGlobal::StepUpType type, const QString& userId, int groupSeq, const QRect& rect) {
        CTableMicController::instance()->onTable(type, userId, groupSeq, rect);
    };
    actions.offTable = [](const QString& userId) { CTableMicController::instance()->offTable(userId); };
    actions.openRTVoice = [](const QString& userId, int groupSeq) {
        return CTableMicController::instance()->openRTVoice(userId, groupSeq);
    };
    actions.closeRTVoice = [](const QString& userId) { CTableMicController::instance()->closeRTVoice(userId); };
    return actions;
}

StudentStageActions& StudentStageActions::instance()
{
    // Built at the first call; a member replaced later stays replaced for everyone.
    static StudentStageActions actions = defaults();
    return actions;
}
