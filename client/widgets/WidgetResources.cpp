/*
 * Registers the widget library's resources at the first call; later calls do nothing.
 */
#include "WidgetResources.h"

#include <QtGlobal>

// Q_INIT_RESOURCE cannot be used inside a namespace, so this stays a static function at file
// level.
static void registerWidgetResources()
{
    Q_INIT_RESOURCE(widgets_res);
}

void initWidgetResources()
{
    // The static's initialiser runs once, even when first calls come from several threads.
    static const bool registered = (registerWidgetResources(), true);
    Q_UNUSED(registered)
}
