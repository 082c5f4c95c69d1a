/*
 * Gives exported symbols default visibility while YQROBOTUSB_LIBRARY is defined, otherwise
 * nothing.
 */
#pragma once

#if defined(YQROBOTUSB_LIBRARY)
#define YQROBOTUSB_EXPORT __attribute__((visibility("default")))
#else
#define YQROBOTUSB_EXPORT
#endif
