/*
 * Exports the ping class when its library is built, imports it elsewhere.
 */
#pragma once

#include <QtCore/qglobal.h>

#if defined(YQPLATFORMPING_LIBRARY)
#define YQPLATFORMPING_EXPORT Q_DECL_EXPORT
#else
#define YQPLATFORMPING_EXPORT Q_DECL_IMPORT
#endif
