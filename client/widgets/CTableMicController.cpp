#include "CTableMicController.h"

CTableMicController* CTableMicController::instance()
{
    static CTableMicController controller;
    return &controller;
}

void CTableMicController::onTable(StepUpType kind, const QString& userId, int group, const QRect& rect)
{
    emit sigUserStepUp(kind, userId, group, rect);
}
