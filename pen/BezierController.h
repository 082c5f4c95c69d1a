#pragma once

// Pen-event interface of libStrokeBezier. Objects come from getBezier and go back through
// destroyBezier; no virtual destructor on purpose (the slot order is the binary interface).

// One smoothed output point; the pointers and values are valid only during the call.
typedef void (*BezierCallback)(float x, float y, float width, float speedRatio, int state,
                               void *user);

class BezierController
{
public:
    virtual void initialize(BezierCallback callback, void *user) = 0;
    virtual void inPoint(float x, float y, float pressure, short state) = 0;
    virtual float *toSpline(float *points, int count, int *outCount, int degree) = 0;
    virtual float *toPath(float *points, int count, int *outCount) = 0;
    virtual float *toTrailsPath(float *points, int count, int *outCount) = 0;
    virtual void setPressStatus(bool pressStatus) = 0;
    virtual void setIsSpline(bool isSpline) = 0;
    virtual void setPointRate(int rate) = 0;
    virtual void setPointGapTime(int gapTime) = 0;
    virtual void setPenWidth(float width) = 0;
    virtual void setPointDelay(float delay) = 0;
    virtual void setPointDamping(float damping) = 0;
    virtual void setPointSpeedLimit(float limit) = 0;
    virtual void setBaseWidth(float width) = 0;
    virtual void setEndWidth(float width) = 0;
    virtual void setWidthDecrease(float decrease) = 0;
    virtual void freeMemory(void *memory) = 0;
};
