/*
 * Gives exported symbols default visibility while YQRTCENGINE_LIBRARY is defined, otherwise
 * nothing.
 */
#pragma once

#if defined(YQRTCENGINE_LIBRARY)
#define YQRTCENGINE_EXPORT __attribute__((visibility("default")))
#else
#define YQRTCENGINE_EXPORT
#endif
