#pragma once
// Host time in nanoseconds of the monotonic clock, strictly increasing between calls, so that two
// stamps taken one after the other never compare equal.
#include <cstdint>

uint64_t mach_absolute_time();
