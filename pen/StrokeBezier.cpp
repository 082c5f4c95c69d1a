/*
 * Exposes the pen code as plain C functions: a handle from getBezier forwards each call to a
 * CBezierWrapper, which gets its own engine from GetBezierInstance. A caller may also create an
 * engine directly, and each kind of object goes back through its own destroy function. The casts
 * there rest on that pairing, since a static_cast checks nothing at run time.
 */
#include "StrokeBezier.h"

#include "BezierLib.h"
#include "BezierWrapper.h"

#include <cstdarg>
#include <cstdio>

extern "C" {

BezierLibController *GetBezierInstance()
{
    return new BezierLib();
}

void DestroyBezierInstance(BezierLibController *engine)
{
    delete static_cast<BezierLib *>(engine);
}

BezierController *getBezier()
{
    return new CBezierWrapper();
}

void destroyBezier(BezierController *handle)
{
    // Deletes through the concrete type, so ~CBezierWrapper runs and takes the engine with it; a
    // null handle is a no-op.
    delete static_cast<CBezierWrapper *>(handle);
}

void initialize(BezierController *handle, BezierCallback callback, void *user)
{
    if (handle)
        handle->initialize(callback, user);
}

void inPoint(BezierController *handle, float x, float y, float pressure, short state)
{
    if (handle)
        handle->inPoint(x, y, pressure, state);
}

float *toSpline(BezierController *handle, float *points, int count, int *outCount, int degree)
{
    // With a null handle outCount is not written, so look at the returned pointer before the
    // count.
    return handle ? handle->toSpline(points, count, outCount, degree) : nullptr;
}

float *toPath(BezierController *handle, float *points, int count, int *outCount)
{
    return handle ? handle->toPath(points, count, outCount) : nullptr;
}

float *toTrailsPath(BezierController *handle, float *points, int count, int *outCount)
{
    return handle ? handle->toTrailsPath(points, count, outCount) : nullptr;
}

void setPressStatus(BezierController *handle, bool pressStatus)
{
    if (handle)
        handle->setPressStatus(pressStatus);
}

void setIsSpline(BezierController *handle, bool isSpline)
{
    if (handle)
        handle->setIsSpline(isSpline);
}

void setPointRate(BezierController *handle, int rate)
{
    if (handle)
        handle->setPointRate(rate);
}

void setPointGapTime(BezierController *handle, int gapTime)
{
    if (handle)
        handle->setPointGapTime(gapTime);
}

void setPenWidth(BezierController *handle, float width)
{
    if (handle)
        handle->setPenWidth(width);
}

void setPointDelay(BezierController *handle, float delay)
{
    if (handle)
        handle->setPointDelay(delay);
}

void setPointDamping(BezierController *handle, float damping)
{
    if (handle)
        handle->setPointDamping(damping);
}

void setPointSpeedLimit(BezierController *handle, float limit)
{
    if (handle)
        handle->setPointSpeedLimit(limit);
}

void setBaseWidth(BezierController *handle, float width)
{
    if (handle)
        handle->setBaseWidth(width);
}

void setEndWidth(BezierController *handle, float width)
{
    if (handle)
        handle->setEndWidth(width);
}

void setWidthDecrease(BezierController *handle, float decrease)
{
    if (handle)
        handle->setWidthDecrease(decrease);
}

void freeMemory(BezierController *handle, void *memory)
{
    // Needs a live handle: arrays from toSpline, toPath or toTrailsPath have to be released before
    // destroyBezier.
    if (handle)
        handle->freeMemory(memory);
}

void TraceMsgA(const char *format, ...)
{
    // A null format prints nothing at all, not even the newline.
    if (!format)
        return;
    va_list args;
    va_start(args, format);
    std::vfprintf(stdout, format, args);
    va_end(args);
    std::fputc('\n', stdout);
    // Flushed at once so that the line shows up even when stdout is fully buffered, as with a pipe
    // or file.
    std::fflush(stdout);
}

} // extern "C"
