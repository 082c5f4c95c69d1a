#include "StudentStageActions.h"

#include "CSocketControl.h"
#include "CTableMicController.h"

StudentStageActions StudentStageActions::defaults()
{
    StudentStageActions actions;
    actions.onTable = [](YavClientGlobal::StepUpType type, const QString& userId, int groupSeq, const QRect& rect) {
        CTableMicController::instance()->onTable(type, userId, groupSeq, rect);
    };
    actions.offTable = [](const QString& userId) { CTableMicController::instance()->offTable(userId); };
    // The seat gate has no voice opener yet: the request goes to the room as the gate sends it
    // outside a video PK.
    actions.openRTVoice = [](const QString& userId, int groupSeq) { CSocketControl::instance()->openRTVoice(userId, groupSeq); };
    actions.closeRTVoice = [](const QString& userId) { CTableMicController::instance()->closeRTVoice(userId); };
    return actions;
}

StudentStageActions& StudentStageActions::instance()
{
    static StudentStageActions actions = defaults();
    return actions;
}
