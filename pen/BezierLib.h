#pragma once

#include "BezierLibController.h"

// Point with a third value; in outlines z is the point kind (0 on the curve, 1 control point).
struct drawPoint
{
    float x;
    float y;
    float z;
};

// Walking down from float index i in steps of 5: the first record with width > 0, else 0.
int get_index_last(const float *values, int i);
// Walking up from i in steps of 5 while below count: the index just past the first record with
// width exactly 0, else 0.
int get_index_end(const float *values, int i, int count);

// The stroke smoothing engine. Sample records are (x, y, pressure, speed, direction) and trail
// records (x, y, width, speed ratio, direction), five floats each. Not thread-safe: one thread
// at a time per object.
class BezierLib final : public BezierLibController
{
public:
    static constexpr int kRecord = 5;
    static constexpr int kWindowFloats = 6 * kRecord;

    BezierLib();

    // BezierLibController
    void draw_init_points(float x, float y, float width, float pressure) override;
    float *to_spline(float *points, int count, int *outCount, unsigned long degree) override;
    float *to_path(const float *points, int count, int *outCount) override;
    float *to_trails_path(const float *points, int count, int *outCount) override;
    float *draw_get_origins(int *outCount) override;
    float *draw_get_lines(int *outCount) override;
    float *draw_to_lines(float x, float y, float pressure, int *outCount) override;
    float *draw_to_trails(float x, float y, float pressure, int *outCount) override;
    void draw_get_trails_predict(const float *trails, int count, bool zeroPressure,
                                 int *outCount) override;
    float get_last_width() override { return m_lastWidth; }
    void set_is_spline(bool isSpline) override { m_isSpline = isSpline; }
    void set_point_rate(int rate) override { m_pointRate = rate; }
    void set_point_gap_time(int gapTime) override { m_pointGapTime = gapTime; }
    void set_point_delay(float delay) override { m_pointDelay = delay; }
    void set_point_damping(float damping) override { m_pointDamping = damping; }
    void set_point_speed_limit(float limit) override { m_pointSpeedLimit = limit; }
    void set_point_width(float width) override { m_pointWidth = width; }
    void set_base_width(float width) override;
    void set_end_width(float width) override { m_endWidth = width; }
    void set_width_decrease(float decrease) override { m_widthDecrease = decrease; }
    void freeMemory(void *memory) override;

    // Streaming steps.
    bool draw_lines(float x, float y, float pressure, int &cornerOut);
    float *get_orline(int *outCount, int corner);
    float *get_spline(int *outCount, int corner);
    void to_trails(float *trails, int count, float *source, bool end);
    bool optimize_trails_end(float *trails, int i, bool isLast);
    void draw_is_angle(int k, int &running, int &cornerOut);
    bool draw_is_back(float x0, float y0, float x1, float y1, float x2, float y2);
    // Compass code 0..15 of the move from (x2, y2) to (x1, y1), clockwise from 0 = up (y down).
    int get_point_direction(float x1, float y1, float x2, float y2);
    // Bezier control points (x, y pairs) of a clamped spline over controls; empty on failure.
    bool draw_spline_setup(const float *controls, int pointCount, unsigned long degree,
                           float **bezier, int *bezierPoints);
    void draw_spline_free(float *bezier);

    void clean_points();
    void dispose();
    float get_point_speed(float x1, float y1, float x2, float y2);
    float get_gap_speed(float distance);
    static float get_point_gap(float x1, float y1, float x2, float y2);
    void append_point(float *values, int &count, int capacity, float x, float y, float z);
    static float to_degrees(float radians);
    static float to_radians(float degrees);

    // Batch steps.
    float *get_filter_points(const float *points, int count, int *outCount);
    drawPoint get_to_point(float x0, float y0, float width, float x1, float y1, bool mirror);
    drawPoint get_control_point(const drawPoint *p0, const drawPoint *p1, const drawPoint *p2,
                                const drawPoint *p3);
    static int relativeCCW(double x1, double y1, double x2, double y2, double px, double py);
    static bool linesIntersect(double x1, double y1, double x2, double y2, double x3, double y3,
                               double x4, double y4);

    // Two direction codes turn sharply (90 degrees or more, compared without wrap-around).
    static bool isSharpTurn(int a, int b);
    // Degree that an automatic fit uses over n control points.
    static unsigned long auto_degree(int controlPoints);

    // Read-only views for callers that inspect the stroke state.
    int used_count() const { return m_used; }
    unsigned int short_move_count() const { return m_shortMoves; }
    int drawn_from() const { return m_drawnFrom; }
    float max_speed() const { return m_maxSpeed; }
    float last_positive_width() const { return m_lastPositiveWidth; }
    bool buffer_full() const { return m_bufferFull; }
    int point_gap_time() const { return m_pointGapTime; }
    float point_width() const { return m_pointWidth; }
    float end_width() const { return m_endWidth; }
    float width_decrease() const { return m_widthDecrease; }

private:
    // to_trails_path on this object's own stroke state, which it replaces.
    float *trailsPathOnce(const float *samples, int count, int *outCount);
    static float *allocate(int floats);
    float speedFactor() const { return static_cast<float>(m_pointRate) / 200.0f; }
    int directionOf(float code) const;

    // Settings.
    int m_pointRate = 200;
    int m_pointGapTime = 0;
    float m_pointDelay = 0.4f;
    float m_pointDamping = 0.2f;
    float m_pointSpeedLimit = 1000.0f;
    float m_pointWidth = 2.4f;
    float m_baseWidth = 2.4f;
    float m_endWidth = 1.0f;
    float m_widthDecrease = 2.0f;
    bool m_isSpline = true;

    // Stroke state.
    float m_points[kWindowFloats];
    int m_used = 0;
    unsigned int m_shortMoves = 0;
    int m_drawnFrom = 0;
    int m_savedDirection = -1;
    float m_lastWidth = 0.0f;
    float m_lastPositiveWidth = 0.0f;
    float m_lastTrailX = 0.0f;
    float m_lastTrailY = 0.0f;
    float m_maxSpeed = 0.0f;
    bool m_bufferFull = false;
};
