/*
 * Registers the pictures once, in a static's initialiser that later calls skip.
 */
#include "RecRoomResources.h"

#include "WidgetResources.h"

#include <QtGlobal>

static void registerRecRoomResources()
{
    Q_INIT_RESOURCE(recroom_res);
}

void initRecRoomResources()
{
    static const bool registered = (registerRecRoomResources(), initWidgetResources(), true);
    Q_UNUSED(registered)
}
