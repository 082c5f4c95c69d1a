/*
 * Exports core symbols while the library is built, imports them elsewhere.
 */
#pragma once

#include <QtCore/qglobal.h>

#if defined(YQYAVCORE_LIBRARY)
#define YQYAVCORE_EXPORT Q_DECL_EXPORT
#else
#define YQYAVCORE_EXPORT Q_DECL_IMPORT
#endif
