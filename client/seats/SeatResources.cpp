/*
 * Registers the compiled-in pictures once, through the initialiser of a function-local static.
 */
#include "SeatResources.h"

#include <QtGlobal>

static void registerSeatResources()
{
    Q_INIT_RESOURCE(seats_res);
}

void initSeatResources()
{
    static const bool registered = (registerSeatResources(), true);
    Q_UNUSED(registered)
}
