/*
 * Registers four groups of resources on the first call; later calls find the static set and do
 * nothing.
 */
#include "GroupRoomResources.h"

#include "ExamResources.h"
#include "SeatResources.h"
#include "WidgetResources.h"

#include <QtGlobal>

// Kept outside any namespace, as Q_INIT_RESOURCE requires.
static void registerGroupRoomResources()
{
    Q_INIT_RESOURCE(rooms_res);
}

void initGroupRoomResources()
{
    static const bool registered = (registerGroupRoomResources(), initSeatResources(), initExamResources(), initWidgetResources(), true);
    Q_UNUSED(registered)
}
