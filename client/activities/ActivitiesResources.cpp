/*
 * Registers the resource collection once, through a function-local static; later calls do nothing.
 */
#include "ActivitiesResources.h"

#include <QtGlobal>

static void registerActivitiesResources()
{
    Q_INIT_RESOURCE(activities_res);
}

void initActivitiesResources()
{
    static const bool registered = (registerActivitiesResources(), true);
    Q_UNUSED(registered)
}
