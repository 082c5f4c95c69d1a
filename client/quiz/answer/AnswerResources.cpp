/*
 * Registers the library's pictures once, however often it is called.
 */
#include "AnswerResources.h"

#include <QtGlobal>

// A function outside any namespace, as Q_INIT_RESOURCE requires.
static void registerAnswerResources()
{
    Q_INIT_RESOURCE(answer_res);
}

void initAnswerResources()
{
    static const bool registered = (registerAnswerResources(), true);
    Q_UNUSED(registered)
}
