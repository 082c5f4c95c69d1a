/*
 * Exports marked declarations while the library itself is built, imports them elsewhere.
 */
#pragma once

#include <QtCore/qglobal.h>

#if defined(YQYAVOBS_LIBRARY)
#define YQYAVOBS_EXPORT Q_DECL_EXPORT
#else
#define YQYAVOBS_EXPORT Q_DECL_IMPORT
#endif
