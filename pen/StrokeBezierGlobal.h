#pragma once

// The library's exported surface: the C functions of StrokeBezier.h, nothing else.
#define STROKEBEZIER_EXPORT __attribute__((visibility("default")))
