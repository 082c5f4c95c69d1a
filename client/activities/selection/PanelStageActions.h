#pragma once
// What the step-up and microphone buttons of the selection and competitive-answer panels do for
// the student they show: the opposite of the student's current state. Nothing for an empty id.
#include "CTableMicController.h"
#include "Uifeatures.h"
#include "YavClientGlobal.h"

#include <QRect>
#include <QString>

namespace studentstage {

inline void toggleStage(const QString& userId)
{
    if (userId.isEmpty())
        return;
    if (Uifeatures::isUserOnTable(userId))
        CTableMicController::instance()->offTable(userId);
    else
        CTableMicController::instance()->onTable(YavClientGlobal::StepUpSingleToTable, userId, -1, QRect());
}

inline void toggleVoice(const QString& userId)
{
    if (userId.isEmpty())
        return;
    if (Uifeatures::isUserOnLianmai(userId))
        CTableMicController::instance()->closeRTVoice(userId);
    else
        CTableMicController::instance()->openRTVoice(userId, -1);
}

} // namespace studentstage
