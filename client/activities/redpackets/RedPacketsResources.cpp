#include "RedPacketsResources.h"

#include <QtGlobal>

static void registerRedPacketsResources()
{
    Q_INIT_RESOURCE(redpackets_res);
}

void initRedPacketsResources()
{
    static const bool registered = (registerRedPacketsResources(), true);
    Q_UNUSED(registered)
}
