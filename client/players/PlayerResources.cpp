/*
 * Registers the players_res resources once, by a function-local static, however often
 * initPlayerResources() is called.
 */
#include "PlayerResources.h"

#include <QtGlobal>

static void registerPlayerResources()
{
    Q_INIT_RESOURCE(players_res);
}

void initPlayerResources()
{
    static const bool registered = (registerPlayerResources(), true);
    Q_UNUSED(registered)
}
