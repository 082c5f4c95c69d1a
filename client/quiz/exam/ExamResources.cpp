/*
 * Registers exam_res on the first call; the function-local static skips later ones.
 */
#include "ExamResources.h"

#include <QtGlobal>

static void registerExamResources()
{
    Q_INIT_RESOURCE(exam_res);
}

void initExamResources()
{
    static const bool registered = (registerExamResources(), true);
    Q_UNUSED(registered)
}
