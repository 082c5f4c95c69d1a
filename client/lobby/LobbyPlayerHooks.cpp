/*
 * Holds the one process-wide set of hooks, built on first use.
 */
#include "LobbyPlayerHooks.h"

LobbyPlayerHooks& LobbyPlayerHooks::instance()
{
    static LobbyPlayerHooks hooks;
    return hooks;
}
