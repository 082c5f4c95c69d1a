#pragma once

// Exported C interface of libStrokeBezier. Every function taking a handle does nothing for a
// null handle (and returns null where it returns a pointer). Float arrays returned by the library
// belong to the caller, who releases them with freeMemory on the same handle or engine.

#include "BezierController.h"
#include "BezierLibController.h"
#include "StrokeBezierGlobal.h"

extern "C" {

STROKEBEZIER_EXPORT BezierLibController *GetBezierInstance();
STROKEBEZIER_EXPORT void DestroyBezierInstance(BezierLibController *engine);

STROKEBEZIER_EXPORT BezierController *getBezier();
STROKEBEZIER_EXPORT void destroyBezier(BezierController *handle);

STROKEBEZIER_EXPORT void initialize(BezierController *handle, BezierCallback callback, void *user);
STROKEBEZIER_EXPORT void inPoint(BezierController *handle, float x, float y, float pressure, short state);
STROKEBEZIER_EXPORT float *toSpline(BezierController *handle, float *points, int count, int *outCount, int degree);
STROKEBEZIER_EXPORT float *toPath(BezierController *handle, float *points, int count, int *outCount);
STROKEBEZIER_EXPORT float *toTrailsPath(BezierController *handle, float *points, int count, int *outCount);
STROKEBEZIER_EXPORT void setPressStatus(BezierController *handle, bool pressStatus);
STROKEBEZIER_EXPORT void setIsSpline(BezierController *handle, bool isSpline);
STROKEBEZIER_EXPORT void setPointRate(BezierController *handle, int rate);
STROKEBEZIER_EXPORT void setPointGapTime(BezierController *handle, int gapTime);
STROKEBEZIER_EXPORT void setPenWidth(BezierController *handle, float width);
STROKEBEZIER_EXPORT void setPointDelay(BezierController *handle, float delay);
STROKEBEZIER_EXPORT void setPointDamping(BezierController *handle, float damping);
STROKEBEZIER_EXPORT void setPointSpeedLimit(BezierController *handle, float limit);
STROKEBEZIER_EXPORT void setBaseWidth(BezierController *handle, float width);
STROKEBEZIER_EXPORT void setEndWidth(BezierController *handle, float width);
STROKEBEZIER_EXPORT void setWidthDecrease(BezierController *handle, float decrease);
STROKEBEZIER_EXPORT void freeMemory(BezierController *handle, void *memory);

// Writes the formatted text and a newline to standard output.
STROKEBEZIER_EXPORT void TraceMsgA(const char *format, ...) __attribute__((format(printf, 1, 2)));

} // extern "C"
