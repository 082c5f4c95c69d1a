#pragma once

#include "yqscreenshot_global.h"

#include <QColor>
#include <QString>

/// Host callback for a finished send: (capture type, zero-terminated UTF-8 path).
using YqScreenShotCallback = void (*)(unsigned long, const void *);

// Module globals written by the exported entry points and read by the send tool.
// GUI thread only, unguarded.
YQSCREENSHOT_EXPORT extern YqScreenShotCallback pScreenShotCb;
YQSCREENSHOT_EXPORT extern QString ScreenshotPathStr;

namespace GlobalValues {
/// Base size in pixels of buttons, handles and placement steps.
YQSCREENSHOT_EXPORT int buttonBaseSize();
}

namespace ColorUtils {
YQSCREENSHOT_EXPORT bool colorIsDark(const QColor &c);
YQSCREENSHOT_EXPORT QColor contrastColor(const QColor &c);
}

namespace PathInfo {
YQSCREENSHOT_EXPORT QString whiteIconPath();
YQSCREENSHOT_EXPORT QString blackIconPath();
YQSCREENSHOT_EXPORT QString translationsPaths();
}
