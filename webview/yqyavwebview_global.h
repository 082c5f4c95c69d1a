/*
 * Exports the marked symbols when YQYAVWEBVIEW_LIBRARY is defined and imports them otherwise.
 */
#pragma once

#include <QtCore/qglobal.h>

#if defined(YQYAVWEBVIEW_LIBRARY)
#define YQYAVWEBVIEW_EXPORT Q_DECL_EXPORT
#else
#define YQYAVWEBVIEW_EXPORT Q_DECL_IMPORT
#endif
