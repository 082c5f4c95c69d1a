/*
 * Exports the library's symbols while building it, imports them otherwise.
 */
#pragma once

#include <QtCore/qglobal.h>

#if defined(YQYAVFACEUNITY_LIBRARY)
#define YQYAVFACEUNITY_EXPORT Q_DECL_EXPORT
#else
#define YQYAVFACEUNITY_EXPORT Q_DECL_IMPORT
#endif
