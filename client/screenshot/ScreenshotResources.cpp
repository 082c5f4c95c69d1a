/*
 * Registers the compiled-in images once, guarded by a function-local static initialised on the
 * first call.
 */
#include "ScreenshotResources.h"

#include <QtGlobal>

static void registerScreenshotResources()
{
    Q_INIT_RESOURCE(screenshot_res);
}

void initScreenshotResources()
{
    static const bool registered = (registerScreenshotResources(), true);
    Q_UNUSED(registered)
}
