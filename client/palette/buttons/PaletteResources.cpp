/*
 * Runs the resource initialiser once, through the first initialisation of a function-local static.
 */
#include "PaletteResources.h"

#include <QtGlobal>

static void registerPaletteResources()
{
    Q_INIT_RESOURCE(palettebuttons_res);
}

void initPaletteResources()
{
    static const bool registered = (registerPaletteResources(), true);
    Q_UNUSED(registered)
}
