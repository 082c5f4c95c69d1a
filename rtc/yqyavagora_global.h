/*
 * Marks classes for export inside the library build and import elsewhere.
 */
#pragma once

#include <QtCore/qglobal.h>

#if defined(YQYAVAGORA_LIBRARY)
#define YQYAVAGORA_EXPORT Q_DECL_EXPORT
#else
#define YQYAVAGORA_EXPORT Q_DECL_IMPORT
#endif
