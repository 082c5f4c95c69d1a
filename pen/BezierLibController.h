#pragma once

// Engine interface of libStrokeBezier. Objects come from GetBezierInstance and go back through
// DestroyBezierInstance; the interface has no virtual destructor on purpose (the slot order is
// the binary interface). Counts are counts of floats. Returned arrays come from malloc and are
// released with freeMemory, except draw_get_origins, which returns the engine's own window.
class BezierLibController
{
public:
    virtual void draw_init_points(float x, float y, float width, float pressure) = 0;
    virtual float *to_spline(float *points, int count, int *outCount, unsigned long degree) = 0;
    virtual float *to_path(const float *points, int count, int *outCount) = 0;
    virtual float *to_trails_path(const float *points, int count, int *outCount) = 0;
    virtual float *draw_get_origins(int *outCount) = 0;
    virtual float *draw_get_lines(int *outCount) = 0;
    virtual float *draw_to_lines(float x, float y, float pressure, int *outCount) = 0;
    virtual float *draw_to_trails(float x, float y, float pressure, int *outCount) = 0;
    virtual void draw_get_trails_predict(const float *trails, int count, bool zeroPressure,
                                         int *outCount) = 0;
    virtual float get_last_width() = 0;
    virtual void set_is_spline(bool isSpline) = 0;
    virtual void set_point_rate(int rate) = 0;
    virtual void set_point_gap_time(int gapTime) = 0;
    virtual void set_point_delay(float delay) = 0;
    virtual void set_point_damping(float damping) = 0;
    virtual void set_point_speed_limit(float limit) = 0;
    virtual void set_point_width(float width) = 0;
    virtual void set_base_width(float width) = 0;
    virtual void set_end_width(float width) = 0;
    virtual void set_width_decrease(float decrease) = 0;
    virtual void freeMemory(void *memory) = 0;
};
