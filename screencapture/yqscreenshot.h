#pragma once

#include "yqscreenshot_global.h"

extern "C" {

/// Registers the callback that the send button calls with (capture type, UTF-8 file path).
/// A null callback clears it.
YQSCREENSHOT_EXPORT void yqOnScrrenShotCb(void (*callback)(unsigned long, const void *));

/// Opens the capture screen; `savePath` (UTF-8, may be null) is the folder under which the send
/// button saves into "chatImage". Returns 0; a second call while a screen is open only
/// replaces the save path. Call on the GUI thread of a running QApplication.
YQSCREENSHOT_EXPORT int yqScreenShotOpen(int type, const char *savePath);

/// Deletes the open capture screen, if any. Returns 0.
YQSCREENSHOT_EXPORT int yqScreenShotDestory();
}
