#include "BezierLib.h"

#include <ClampedBSpline.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr int R = BezierLib::kRecord;
constexpr float kFarAway = 100000.0f;

} // namespace

int get_index_last(const float *values, int i)
{
    for (int k = i; k >= 0; k -= R) {
        if (values[k + 2] > 0.0f)
            return k;
    }
    return 0;
}

int get_index_end(const float *values, int i, int count)
{
    for (int k = i; k + 2 < count; k += R) {
        if (values[k + 2] == 0.0f)
            return k + R;
    }
    return 0;
}

BezierLib::BezierLib()
{
    clean_points();
}

void BezierLib::clean_points()
{
    std::memset(m_points, 0, sizeof(m_points));
    m_used = 0;
    m_shortMoves = 0;
    m_drawnFrom = 0;
    m_savedDirection = -1;
    m_lastWidth = 0.0f;
    m_lastPositiveWidth = 0.0f;
    m_lastTrailX = 0.0f;
    m_lastTrailY = 0.0f;
    m_maxSpeed = 0.0f;
    m_bufferFull = false;
}

void BezierLib::dispose()
{
    clean_points();
}

void BezierLib::set_base_width(float width)
{
    m_baseWidth = width;
    m_endWidth = 0.1f * width;
    m_widthDecrease = 0.8f * width;
}

void BezierLib::freeMemory(void *memory)
{
    // The window handed out by draw_get_origins belongs to the engine.
    if (memory == static_cast<void *>(m_points))
        return;
    std::free(memory);
}

float BezierLib::get_point_gap(float x1, float y1, float x2, float y2)
{
    const float dx = x1 - x2;
    const float dy = y1 - y2;
    return std::sqrt(dx * dx + dy * dy);
}

float *BezierLib::allocate(int floats)
{
    // Released by the caller through freeMemory; never zero bytes, so null means no memory.
    return static_cast<float *>(std::malloc(sizeof(float) * static_cast<std::size_t>(floats > 0 ? floats : 1)));
}

float BezierLib::get_gap_speed(float dist)
{
    float speed = dist * speedFactor();
    if (m_pointGapTime != 0) {
        speed = speed * 10.0f / static_cast<float>(m_pointGapTime);
        m_pointGapTime = 0;
    }
    return speed;
}

float BezierLib::get_point_speed(float x1, float y1, float x2, float y2)
{
    return get_gap_speed(get_point_gap(x1, y1, x2, y2));
}

void BezierLib::append_point(float *values, int &count, int capacity, float x, float y, float z)
{
    if (count < capacity - 3) {
        values[count] = x;
        values[count + 1] = y;
        values[count + 2] = z;
        count += 3;
    }
}

float BezierLib::to_degrees(float radians)
{
    return radians * 180.0f / static_cast<float>(M_PI);
}

float BezierLib::to_radians(float degrees)
{
    return degrees * static_cast<float>(M_PI) / 180.0f;
}

int BezierLib::directionOf(float code) const
{
    // Codes are small integers stored as floats; anything else reads as "no direction".
    if (!(code >= -1.0f && code <= 15.0f))
        return -1;
    return static_cast<int>(code);
}

bool BezierLib::isSharpTurn(int a, int b)
{
    const int d = std::abs(a - b);
    return d >= 4 && d <= 12;
}

unsigned long BezierLib::auto_degree(int n)
{
    if (n < 4)
        return 2;
    if (n <= 9)
        return static_cast<unsigned long>(n - 2);
    if (n <= 100)
        return 6;
    return 3;
}

int BezierLib::get_point_direction(float x1, float y1, float x2, float y2)
{
    const float dx = x1 - x2;
    const float dy = y1 - y2;
    const float ax = std::fabs(dx);
    const float ay = std::fabs(dy);
    if (dx > 0.0f && dy > 0.0f) {
        if (dy / dx < 0.1f)
            return 4;
        if (dx / dy < 0.1f)
            return 8;
        const float q = dx / dy;
        if (q >= 0.8f && q <= 1.2f)
            return 6;
        return dx <= dy ? 7 : 5;
    }
    if (dx > 0.0f && dy <= 0.0f) {
        if (ay / dx < 0.1f)
            return 4;
        if (dx / ay < 0.1f)
            return 0;
        const float q = dx / ay;
        if (q >= 0.8f && q <= 1.2f)
            return 2;
        return dx > ay ? 3 : 1;
    }
    if (dx < 0.0f && dy <= 0.0f) {
        if (ay / ax < 0.1f)
            return 12;
        if (ax / ay < 0.1f)
            return 0;
        const float q = ax / ay;
        if (q >= 0.8f && q <= 1.2f)
            return 14;
        return ax <= ay ? 15 : 13;
    }
    if (dx <= 0.0f && dy > 0.0f) {
        if (dy / ax < 0.1f)
            return 12;
        if (ax / dy < 0.1f)
            return 8;
        const float q = ax / dy;
        if (q >= 0.8f && q <= 1.2f)
            return 10;
        return ax > dy ? 11 : 9;
    }
    if (dx == 0.0f && dy < 0.0f)
        return 0;
    // No move (and moves that are not numbers).
    return 9;
}

bool BezierLib::draw_is_back(float x0, float y0, float x1, float y1, float x2, float y2)
{
    const int a = get_point_direction(x1, y1, x0, y0);
    const int b = get_point_direction(x2, y2, x1, y1);
    const int d = std::abs(a - b);
    return d >= 7 && d <= 9;
}

void BezierLib::draw_init_points(float x, float y, float width, float pressure)
{
    clean_points();
    m_points[0] = x;
    m_points[1] = y;
    m_points[2] = pressure;
    m_points[3] = 0.0f;
    m_points[4] = 0.0f;
    m_used = R;
    m_pointWidth = width;
}

float *BezierLib::draw_get_origins(int *outCount)
{
    if (outCount)
        *outCount = m_used;
    return m_points;
}

bool BezierLib::draw_lines(float x, float y, float pressure, int &cornerOut)
{
    // Positions that are not numbers would poison the window for the rest of the stroke.
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(pressure))
        return false;

    float speed = 0.0f;
    float direction = -1.0f;
    if (m_used > 0) {
        const float *newest = m_points + m_used - R;
        const float d = get_point_gap(newest[0], newest[1], x, y);
        const float w = m_lastWidth > 0.0f ? m_lastWidth : m_pointWidth;
        if (d <= 0.5f * w && m_shortMoves <= 9) {
            if (pressure == 0.0f)
                ++m_shortMoves;
            return false;
        }
        speed = get_gap_speed(d);
        direction = static_cast<float>(get_point_direction(x, y, newest[0], newest[1]));
        if (m_used >= kWindowFloats) {
            // Drop the oldest record; a lone fast record between two close ones is a spike.
            const int records = m_used / R;
            float shifted[kWindowFloats];
            int placed = 0;
            for (int k = 1; k < records; ++k) {
                const float *rec = m_points + k * R;
                bool spike = false;
                if (placed >= 1 && k + 2 < records) {
                    const float *next = rec + R;
                    const float *before = shifted + (placed - 1) * R;
                    spike = rec[3] > m_pointSpeedLimit && next[3] > m_pointSpeedLimit
                            && get_point_gap(before[0], before[1], next[0], next[1]) * speedFactor()
                                   < m_pointSpeedLimit;
                }
                if (spike)
                    continue;
                std::memcpy(shifted + placed * R, rec, sizeof(float) * R);
                ++placed;
            }
            std::memset(m_points, 0, sizeof(m_points));
            std::memcpy(m_points, shifted, sizeof(float) * static_cast<std::size_t>(placed * R));
            m_used = placed * R;
            m_bufferFull = true;
        }
    }

    if (pressure > 0.0f && speed > m_maxSpeed)
        m_maxSpeed = speed;
    float *rec = m_points + m_used;
    rec[0] = x;
    rec[1] = y;
    rec[2] = pressure;
    rec[3] = speed;
    rec[4] = direction;
    m_drawnFrom = 0;

    if (pressure > 0.0f && m_bufferFull) {
        const int m = m_used / R;
        const float p0 = m_points[2];
        float delta = pressure - p0;
        if (std::fabs(delta) < 0.02f) {
            for (int k = 0; k < m; ++k)
                m_points[k * R + 2] = pressure;
        } else if (m >= 2) {
            float previous = p0;
            for (int k = 1; k < m; ++k) {
                float &pk = m_points[k * R + 2];
                if (std::fabs(pk - previous) >= 0.4f)
                    delta = pressure - pk;
                pk = p0 + delta * static_cast<float>(k) / static_cast<float>(m);
                previous = pk;
            }
        }
    }

    m_used += R;
    if (!m_bufferFull)
        return true;
    int running = 0;
    for (int k = R; k < m_used - 2 * R && cornerOut == -1; k += R)
        draw_is_angle(k, running, cornerOut);
    return true;
}

void BezierLib::draw_is_angle(int k, int &running, int &cornerOut)
{
    const int cur = directionOf(m_points[k + 4]);
    if (k > 9 && k < m_used - R) {
        const float *a = m_points + k - R;
        const float *after = m_points + k + R;
        const int d1 = get_point_direction(after[0], after[1], a[0], a[1]);
        if (isSharpTurn(cur, running) || isSharpTurn(d1, running)) {
            bool failed = false;
            int corner = k;
            for (int j = k + R; j < m_used; j += R) {
                const float *rj = m_points + j;
                const int dj = j == k + R ? d1 : get_point_direction(rj[0], rj[1], a[0], a[1]);
                if (!isSharpTurn(dj, running)) {
                    failed = true;
                    break;
                }
                if (m_points[k + 2] != 0.0f && rj[2] == 0.0f) {
                    corner = j - R;
                    break;
                }
            }
            if (!failed)
                cornerOut = corner;
        }
    }
    running = cur;
}

float *BezierLib::get_orline(int *outCount, int corner)
{
    if (m_used != kWindowFloats)
        return nullptr;
    float *out = allocate(m_used);
    const float newestPressure = m_points[m_used - R + 2];
    for (int i = 0; i < m_used; i += R) {
        float width = m_pointWidth;
        if (corner >= 1 && i == corner && (m_points[i + 2] == 0.0f || newestPressure == 0.0f))
            width = 0.0f;
        out[i] = m_points[i];
        out[i + 1] = m_points[i + 1];
        out[i + 2] = width;
        out[i + 3] = 0.0f;
        out[i + 4] = m_points[i + 4];
    }
    if (outCount)
        *outCount = m_used;
    return out;
}

bool BezierLib::draw_spline_setup(const float *controls, int pointCount, unsigned long degree,
                                  float **bezier, int *bezierPoints)
{
    *bezier = nullptr;
    *bezierPoints = 0;
    if (!controls || pointCount <= 0)
        return false;
    yqspline::ClampedBSpline spline(degree, 2, static_cast<std::size_t>(pointCount));
    if (!spline.isValid())
        return false;
    std::vector<double> values(controls, controls + 2 * pointCount);
    spline.setControlPoints(values.data(), values.size());
    const std::vector<double> beziers = spline.toBeziers();
    const int points = static_cast<int>(beziers.size() / 2);
    float *out = allocate(2 * points);
    for (std::size_t i = 0; i < beziers.size(); ++i)
        out[i] = static_cast<float>(beziers[i]);
    *bezier = out;
    *bezierPoints = points;
    return true;
}

void BezierLib::draw_spline_free(float *bezier)
{
    std::free(bezier);
}

float *BezierLib::get_spline(int *outCount, int corner)
{
    if (m_used < kWindowFloats)
        return nullptr;
    const int s = m_drawnFrom;
    const int m = (m_used - s) / R;
    if (m < 2)
        return nullptr;
    const int n = m + 2;
    std::vector<float> controls(static_cast<std::size_t>(2 * n));
    const float *first = m_points + s;
    const float *last = m_points + m_used - R;
    controls[0] = 2.0f * first[0] - first[R];
    controls[1] = 2.0f * first[1] - first[R + 1];
    for (int k = 0; k < m; ++k) {
        const float *rec = m_points + s + k * R;
        controls[static_cast<std::size_t>(2 * (k + 1))] = rec[0];
        controls[static_cast<std::size_t>(2 * (k + 1) + 1)] = rec[1];
        if (k >= 3 && R * k == corner) {
            const float *r2 = rec - 2 * R;
            const float *r1 = rec - R;
            if (draw_is_back(r2[0], r2[1], r1[0], r1[1], rec[0], rec[1])) {
                const float *r3 = rec - 3 * R;
                controls[static_cast<std::size_t>(2 * k)] = 2.0f * r1[0] - r3[0];
                controls[static_cast<std::size_t>(2 * k + 1)] = 2.0f * r1[1] - r3[1];
            }
        }
    }
    controls[static_cast<std::size_t>(2 * (n - 1))] = 2.0f * last[0] - last[-R];
    controls[static_cast<std::size_t>(2 * (n - 1) + 1)] = 2.0f * last[1] - last[-R + 1];

    float *bezier = nullptr;
    int bezierPoints = 0;
    if (!draw_spline_setup(controls.data(), n, auto_degree(n), &bezier, &bezierPoints)
        || bezierPoints < 3) {
        draw_spline_free(bezier);
        return nullptr;
    }

    float *out = allocate((bezierPoints - 2) * R);
    int records = 0;
    int pull = s + R;
    float minimum = kFarAway;
    const float newestPressure = last[2];
    for (int b = 1; b <= bezierPoints - 2; ++b) {
        const float cx = bezier[2 * b];
        const float cy = bezier[2 * b + 1];
        if (cx == bezier[2 * b + 2] && cy == bezier[2 * b + 3])
            continue;
        float *rec = out + records * R;
        float width = m_pointWidth;
        if (b >= 2 && pull < m_used - 2 * R) {
            if (corner >= 1 && pull == corner) {
                if (m_points[corner + R + 2] == 0.0f || newestPressure == 0.0f)
                    width = 0.0f;
                pull += R;
            } else {
                float *q = m_points + pull;
                const float d = get_point_gap(q[0], q[1], cx, cy);
                if (d < minimum) {
                    minimum = d;
                } else if (d > minimum) {
                    q[0] = (q[0] + cx) * 0.5f;
                    q[1] = (q[1] + cy) * 0.5f;
                    pull += R;
                }
            }
        }
        rec[0] = cx;
        rec[1] = cy;
        rec[2] = width;
        rec[3] = 0.0f;
        rec[4] = records == 0
                     ? -1.0f
                     : static_cast<float>(get_point_direction(cx, cy, rec[-R], rec[-R + 1]));
        ++records;
    }
    draw_spline_free(bezier);
    if (outCount)
        *outCount = records * R;
    return out;
}

float *BezierLib::draw_to_lines(float x, float y, float pressure, int *outCount)
{
    int corner = -1;
    if (!draw_lines(x, y, pressure, corner))
        return nullptr;
    return m_isSpline ? get_spline(outCount, corner) : get_orline(outCount, corner);
}

float *BezierLib::draw_to_trails(float x, float y, float pressure, int *outCount)
{
    int count = 0;
    float *trails = draw_to_lines(x, y, pressure, &count);
    if (trails && count > 0)
        to_trails(trails, count, m_points, false);
    if (trails && outCount)
        *outCount = count;
    return trails;
}

bool BezierLib::optimize_trails_end(float *trails, int i, bool isLast)
{
    if (!(trails[i + 2] == 0.0f || isLast) || i < 15)
        return false;
    const float reference = isLast ? trails[2] : m_lastPositiveWidth;
    const float span = reference - m_endWidth;
    if (!(span > 0.0f))
        return false;
    if (!(get_point_gap(m_lastTrailX, m_lastTrailY, trails[i], trails[i + 1])
          > m_lastPositiveWidth / m_widthDecrease))
        return false;
    const int e = isLast ? i : i - R;
    if (e <= 0)
        return true;
    for (int m = e; m >= 0; m -= R) {
        if (trails[m + 2] > 0.0f)
            trails[m + 2] = (1.0f - static_cast<float>(m) / static_cast<float>(e)) * span + m_endWidth;
    }
    return true;
}

void BezierLib::to_trails(float *trails, int count, float *source, bool end)
{
    const int n = m_used;
    if (!trails || count <= 0 || !source || n < R)
        return;
    float lastPositive = 0.0f;
    int prevDir = -1;
    int zeroRun = 0;
    int lastProcessed = -1;
    for (int i = 0; i + R <= count; i += R) {
        const bool endFlag = end && i + R >= count;
        if (optimize_trails_end(trails, i, endFlag))
            break;
        lastProcessed = i;

        int h = static_cast<int>(static_cast<long long>(i + R) * n / count);
        if (h > n - R)
            h = i < count - R ? n - R : n;
        else
            h = (h + R - 1) / R * R;
        // The source record stays inside the used window whatever the two lengths are.
        int j = h - R;
        if (j < 0)
            j = 0;
        if (j > n - R)
            j = n - R;
        const float pj = source[j + 2];
        const float sj = source[j + 3];
        float *rec = trails + i;
        float width = 0.0f;

        if (!(m_lastWidth > 0.0f)) {
            width = (pj + 0.5f) * m_pointWidth * 5.0f / 6.0f + m_pointWidth / 6.0f;
            rec[2] = width;
        } else {
            float ratio;
            if (2.5f * m_baseWidth >= m_maxSpeed && pj == 0.0f)
                ratio = 0.1f;
            else if (j >= R && pj == 0.0f && sj > 2.0f * source[j - R + 3])
                ratio = 0.0f;
            else
                ratio = m_maxSpeed > 0.0f ? sj / m_maxSpeed : 0.0f;
            if (!std::isfinite(ratio))
                ratio = 0.0f;
            rec[3] = ratio;

            const float k = m_baseWidth / m_pointWidth;
            if (pj <= 0.0f && ratio < ((1.0f - k) * 0.6f + m_pointDelay) * k) {
                width = 0.0f;
                rec[2] = width;
            } else {
                const int dir = directionOf(rec[4]);
                if (j > 0 && i > 0)
                    prevDir = directionOf(trails[i - R + 4]);
                else if (m_savedDirection >= 0)
                    prevDir = m_savedDirection;
                const int turn = std::abs(prevDir - dir);
                if (pj > 0.0f) {
                    width = ratio > 0.0f ? pj * m_pointWidth
                                         : pj * 0.74f * m_pointWidth + 0.36f * m_pointWidth;
                } else {
                    ++zeroRun;
                    if (m_shortMoves + static_cast<unsigned int>(zeroRun) > 9)
                        width = 0.0f;
                    else if (prevDir < 0 || dir < 0 || turn < 3 || turn > 13)
                        width = m_lastWidth - 0.1f * m_pointWidth;
                    else
                        width = 0.0f;
                }
                if (!(width > 0.0f)) {
                    width = 0.0f;
                    m_shortMoves = 10;
                } else if (prevDir >= 0 && dir >= 0 && (turn <= 4 || turn >= 12)) {
                    const float f = ratio > 0.6f ? 1.02f - ratio
                                                 : (ratio < 0.5f ? 0.5f - ratio + 1.6f : 1.0f);
                    const float last = m_lastWidth;
                    const float undamped = width;
                    float dmp;
                    float g;
                    if (width > last) {
                        dmp = f > 1.0f ? m_pointDamping * f : m_pointDamping;
                        g = 1.0f - last / width;
                    } else {
                        g = 1.0f - width / last;
                        // The first source record has none before it: no pressure change.
                        const float delta = j >= R ? std::fabs(pj - source[j - R + 2]) : 0.0f;
                        if (delta >= 0.2f) {
                            dmp = m_pointDamping * (delta + 2.0f);
                            g = g * (1.0f - delta);
                        } else if (ratio > 0.5f) {
                            dmp = m_pointDamping - 0.01f * ratio;
                        } else {
                            dmp = m_pointDamping;
                        }
                    }
                    if (g > dmp) {
                        width = undamped > last ? last * (1.0f + dmp) : last * (1.0f - dmp);
                        source[j + 2] = width / m_pointWidth;
                    }
                }
                prevDir = dir;
                rec[2] = width;
            }
        }

        if (optimize_trails_end(trails, i, endFlag))
            break;
        width = rec[2];
        if (i == 0 || width >= 0.0f) {
            m_lastTrailX = rec[0];
            m_lastTrailY = rec[1];
            m_lastWidth = width;
            if (width > 0.0f) {
                lastPositive = width;
                if (count > 30)
                    m_lastPositiveWidth = width;
            }
        }
    }
    if (lastPositive > 0.0f) {
        m_lastPositiveWidth = lastPositive;
        if (lastProcessed >= 0)
            m_savedDirection = directionOf(trails[lastProcessed + 4]);
    }
}

void BezierLib::draw_get_trails_predict(const float *trails, int count, bool zeroPressure,
                                        int *outCount)
{
    if (!trails || count <= 0 || !outCount)
        return;
    if (zeroPressure)
        ++m_shortMoves;
    *outCount = 0;
    const float wx = m_points[R];
    const float wy = m_points[R + 1];
    float minimum = kFarAway;
    int nearest = -1;
    for (int i = 0; i + R <= count; i += R) {
        const float d = get_point_gap(trails[i], trails[i + 1], wx, wy);
        if (d > minimum) {
            nearest = i - R;
            break;
        }
        minimum = d;
    }
    if (nearest < 0)
        return;
    int result = zeroPressure ? get_index_end(trails, nearest, count) : 0;
    if (result == 0)
        result = get_index_last(trails, nearest);
    if (result > 0) {
        m_drawnFrom = R;
        if (result + R <= count && trails[result + 2] > 0.0f) {
            m_lastWidth = trails[result + 2];
            m_lastPositiveWidth = trails[result + 2];
        }
        if (result > count)
            result = count;
    }
    *outCount = result;
}

float *BezierLib::draw_get_lines(int *outCount)
{
    if (m_used <= 0)
        return nullptr;
    if (m_bufferFull) {
        int count = 0;
        float *lines = get_spline(&count, -1);
        if (lines && count > 0) {
            to_trails(lines, count, m_points, true);
            if (outCount)
                *outCount = count;
            return lines;
        }
        freeMemory(lines);
    }
    const int records = (m_used - m_drawnFrom) / R;
    float *out = allocate(records * R);
    const float width = m_lastWidth > 0.0f ? m_lastWidth : m_pointWidth;
    for (int k = 0; k < records; ++k) {
        const float *rec = m_points + m_drawnFrom + k * R;
        float *o = out + k * R;
        o[0] = rec[0];
        o[1] = rec[1];
        o[2] = width;
        o[3] = 0.0f;
        o[4] = rec[4];
    }
    if (outCount)
        *outCount = records * R;
    return out;
}
