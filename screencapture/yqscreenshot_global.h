/*
 * Exports the library's symbols while it is built and imports them elsewhere.
 */
#pragma once

#include <QtCore/qglobal.h>

#if defined(YQSCREENSHOT_LIBRARY)
#define YQSCREENSHOT_EXPORT Q_DECL_EXPORT
#else
#define YQSCREENSHOT_EXPORT Q_DECL_IMPORT
#endif
