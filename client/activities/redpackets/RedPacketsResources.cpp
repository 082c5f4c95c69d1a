#include "RedPacketsResources.h"

#include "WidgetResources.h"

#include <QtGlobal>

static void registerRedPacketsResources()
{
    Q_INIT_RESOURCE(redpackets_res);
}

void initRedPacketsResources()
{
    // The empty-state picture is the widgets' own.
    static const bool registered = (registerRedPacketsResources(), initWidgetResources(), true);
    Q_UNUSED(registered)
}
