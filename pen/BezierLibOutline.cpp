// Batch operations of the engine: curve fit, thinning, stroke outline.
#include "BezierLib.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

constexpr int R = BezierLib::kRecord;
constexpr double kDegreesPerRadian = 180.0 / M_PI;

// Both public batch entries check their input with this first, since one NaN or infinity would
// spread through the fit or the side points into the whole result. An empty range passes, so
// callers test the count themselves.
bool allFinite(const float *values, int count)
{
    for (int i = 0; i < count; ++i) {
        if (!std::isfinite(values[i]))
            return false;
    }
    return true;
}

// Rounding can push a ratio that should be 1 slightly above it, and acos would then return NaN.
double clampUnit(double value)
{
    return std::min(1.0, std::max(-1.0, value));
}

// Appends triples to an outline of fixed capacity.
struct PathWriter
{
    BezierLib &engine;
    // Not owned by the writer: to_path returns this array to its caller, who releases it with
    // freeMemory.
    float *values;
    int capacity;
    int count = 0;

    void add(float x, float y, float kind) { engine.append_point(values, count, capacity, x, y, kind); }
    void add(const drawPoint &p, float kind) { add(p.x, p.y, kind); }

    // A sharp turn between the side points a (of the neighbour) and b (of this triple).
    void addCorner(const drawPoint &a, const drawPoint &b)
    {
        // The crossing test needs an earlier outline segment, which takes two stored points.
        if (count < 6) {
            add(b, 0.0f);
            return;
        }
        float *last = values + count - 3;
        // Copies, because the slot that holds l is overwritten below before l is appended again.
        const drawPoint l{last[0], last[1], last[2]};
        const drawPoint m{last[-3], last[-2], last[-1]};
        // If the step a to b crosses the last outline segment, the edge folds over itself on the
        // inside of the turn. The last point then becomes a and the old one follows it, both as
        // control points, so the curve bends through the fold to b. Otherwise the turn opens a
        // gap, which is bridged by one control point before a and b. Either way at most three
        // points are added, which the capacity in to_path relies on.
        if (BezierLib::linesIntersect(a.x, a.y, b.x, b.y, l.x, l.y, m.x, m.y)) {
            last[0] = a.x;
            last[1] = a.y;
            last[2] = 1.0f;
            add(l, 1.0f);
            add(b, 0.0f);
        } else {
            add(engine.get_control_point(&m, &l, &a, &b), 1.0f);
            add(a, 0.0f);
            add(b, 0.0f);
        }
    }
};

} // namespace

// Takes x, y pairs and returns the Bezier control points of a spline fitted over them, or null on
// bad input or a failed fit. outCount is written only on success, so callers must test the
// pointer. An odd trailing float is ignored.
float *BezierLib::to_spline(float *points, int count, int *outCount, unsigned long degree)
{
    // Fewer than two points have no direction to extend into phantoms.
    if (!points || count < 4)
        return nullptr;
    const int pairs = count / 2;
    if (!allFinite(points, 2 * pairs))
        return nullptr;
    const int n = pairs + 2;
    std::vector<float> controls(static_cast<std::size_t>(2 * n));
    // Each phantom mirrors the second point through the end point: for a start of (0, 0), (10, 0)
    // it is (-10, 0). The spline then has a control point beyond both ends of the real input.
    controls[0] = 2.0f * points[0] - points[2];
    controls[1] = 2.0f * points[1] - points[3];
    std::copy(points, points + 2 * pairs, controls.begin() + 2);
    const float *last = points + 2 * (pairs - 1);
    controls[static_cast<std::size_t>(2 * n - 2)] = 2.0f * last[0] - last[-2];
    controls[static_cast<std::size_t>(2 * n - 1)] = 2.0f * last[1] - last[-1];
    if (degree == 0)
        degree = auto_degree(n);

    float *bezier = nullptr;
    int bezierPoints = 0;
    if (!draw_spline_setup(controls.data(), n, degree, &bezier, &bezierPoints) || bezierPoints < 3) {
        draw_spline_free(bezier);
        return nullptr;
    }
    // The first and last Bezier points belong to the phantoms and are left out. The check for at
    // least three points above keeps this at 1 or more.
    const int inner = bezierPoints - 2;
    float *out = allocate(2 * inner);
    int written = 0;
    for (int b = 1; b <= inner; ++b) {
        const float *c = bezier + 2 * b;
        // Of a run of identical neighbours only the final one is kept, as a repeated point has no
        // direction. The last inner point is written in any case, so the result is never empty.
        if (b < inner && c[0] == c[2] && c[1] == c[3])
            continue;
        out[written++] = c[0];
        out[written++] = c[1];
    }
    draw_spline_free(bezier);
    if (outCount)
        *outCount = written;
    return out;
}

// Thins (x, y, width) triples whose discs overlap. Each input triple adds at most one output
// triple, so count floats are enough. Output widths of -1 mark triples that to_path must skip;
// they stay in the array so that indices remain regular.
float *BezierLib::get_filter_points(const float *points, int count, int *outCount)
{
    if (outCount)
        *outCount = 0;
    if (!points || count <= 0 || count % 3 != 0)
        return nullptr;
    float *out = allocate(count);
    int written = 0;
    float rx = 0.0f;
    float ry = 0.0f;
    float rw = 0.0f;
    for (int j = 0; j < count; j += 3) {
        const float *t = points + j;
        // Kept when the distance exceeds the mean of the two widths. With widths 4 and 4, a triple
        // 5 units away is kept and one 3 units away goes on to the checks below.
        if (j == 0 || get_point_gap(rx, ry, t[0], t[1]) > (rw + t[2]) / 2.0f) {
            std::copy(t, t + 3, out + written);
            written += 3;
            rx = t[0];
            ry = t[1];
            rw = t[2];
            continue;
        }
        // Two kinds of close triple must not vanish: the last one, which fixes where the stroke
        // ends, and one at a sharp turn, which would otherwise be cut off. They replace the latest
        // kept triple instead of being added.
        const bool isLast = j + 3 >= count;
        bool turns = false;
        if (!isLast) {
            const float *before = t - 3;
            const float *after = t + 3;
            turns = isSharpTurn(get_point_direction(t[0], t[1], before[0], before[1]),
                                get_point_direction(after[0], after[1], t[0], t[1]));
        }
        if (!isLast && !turns)
            continue;
        float *overwritten = out + written - 3;
        std::copy(t, t + 3, overwritten);
        // The replacement may lie close to triples kept earlier too, so up to four before it are
        // checked and marked as skipped if they overlap it.
        for (int back = 1; back <= 4; ++back) {
            float *o = overwritten - 3 * back;
            if (o < out)
                break;
            if (get_point_gap(o[0], o[1], t[0], t[1]) <= (o[2] + t[2]) / 2.0f)
                o[2] = -1.0f;
        }
    }
    if (outCount)
        *outCount = written;
    return out;
}

// Returns the point half a width from (x0, y0), at a right angle to the line towards (x1, y1).
// Seen towards (x1, y1) with y down it lies on the left, and mirror gives the opposite point. From
// (0, 0) with width 10 towards (30, 40) the result is (4, -3), mirrored (-4, 3).
drawPoint BezierLib::get_to_point(float x0f, float y0f, float width, float x1f, float y1f, bool mirror)
{
    const double x0 = x0f;
    const double y0 = y0f;
    const double x1 = x1f;
    const double y1 = y1f;
    const double d = std::hypot(x0 - x1, y0 - y1);
    // Without a move there is no side to step to.
    if (!(d > 0.0))
        return drawPoint{x0f, y0f, 0.0f};
    const double half = width * 0.5;
    // The two points and the side point form a right triangle with legs half and d, so h is the
    // distance from (x1, y1) to the side point. alpha is the angle at (x1, y1) between the line
    // back to (x0, y0) and the one to the side point; beta is the angle between the move and its
    // dominant axis.
    const double h = std::sqrt(half * half + d * d);
    const double alpha = std::acos(clampUnit(d / h)) * kDegreesPerRadian;
    const double beta = std::acos(clampUnit(std::max(std::fabs(x0 - x1), std::fabs(y0 - y1)) / d))
                        * kDegreesPerRadian;
    const bool nearX = (x0 >= x1 && x1 > x0 - half) || (x1 >= x0 && x1 < x0 + half);
    const bool nearY = (y0 >= y1 && y1 > y0 - half) || (y1 >= y0 && y1 < y0 + half);
    const bool steep = std::fabs(x0 - x1) <= std::fabs(y0 - y1);
    const bool up = y0 <= y1 || nearY;
    const bool right = x1 >= x0 + half;

    // The line to the side point leaves the dominant axis by beta plus or minus alpha, depending
    // on the quadrant and on which axis dominates. The branches here and those that set px and py
    // belong together: changing a case in one needs the matching case in the other.
    const double sum = alpha + beta;
    const double diff = beta - alpha;
    double r;
    if (!right && !up)
        r = !steep || (nearX && x1 > x0) ? sum : diff;
    else if (!right && !nearY)
        r = steep && (!nearX || x0 > x1) ? sum : diff;
    else if (!right)
        r = y0 > y1 ? sum : diff;
    else if (!up)
        r = steep && !nearX ? sum : diff;
    else
        r = !steep && y0 <= y1 ? sum : diff;

    // t is the offset from (x1, y1) along the dominant axis and v the one across it. In the
    // example with (30, 40), h is about 50.25 and diff about 31.2 degrees, giving t = 43 and v =
    // 26, so the point is (30 - 26, 40 - 43).
    const double t = h * std::cos(std::fabs(r) / kDegreesPerRadian);
    const double v = std::sqrt(std::max(0.0, h * h - t * t));
    double px;
    double py;
    if (!right && up) {
        if (steep) {
            px = x1 + v;
            py = y1 - t;
        } else {
            px = x1 + t;
            py = nearY ? y1 + v : y1 - v;
        }
    } else if (!right) {
        if (!steep) {
            px = x1 + t;
            py = y1 + v;
        } else {
            px = nearX ? x1 - v : x1 + v;
            py = y1 + t;
        }
    } else if (up) {
        if (!steep) {
            px = x1 - t;
            py = y1 - v;
        } else {
            px = x1 - v;
            py = y1 - t;
        }
    } else if (steep && !nearX) {
        px = x1 - v;
        py = y1 + t;
    } else {
        px = x1 - t;
        py = y1 + v;
    }
    // Reflects through (x0, y0), which gives the other edge of the stroke at the same place.
    if (mirror) {
        px = 2.0 * x0 - px;
        py = 2.0 * y0 - py;
    }
    return drawPoint{static_cast<float>(px), static_cast<float>(py), 0.0f};
}

// Averages the two extended ends to get a control point outside the turn. For (0, 0), (10, 0),
// (20, 10), (20, 20) d is about 14.14, the ends are (24.14, 0) and (20, -4.14), and the result is
// about (22.07, -2.07).
drawPoint BezierLib::get_control_point(const drawPoint *p0, const drawPoint *p1, const drawPoint *p2,
                                       const drawPoint *p3)
{
    const float d = get_point_gap(p1->x, p1->y, p2->x, p2->y);
    // Extends p0->p1 beyond p1 and p3->p2 beyond p2 by d; a zero-length leg stays at its end.
    const float l1 = get_point_gap(p1->x, p1->y, p0->x, p0->y);
    const float l2 = get_point_gap(p2->x, p2->y, p3->x, p3->y);
    const float f1 = l1 > 0.0f ? d / l1 : 0.0f;
    const float f2 = l2 > 0.0f ? d / l2 : 0.0f;
    const float q1x = p1->x + f1 * (p1->x - p0->x);
    const float q1y = p1->y + f1 * (p1->y - p0->y);
    const float q2x = p2->x + f2 * (p2->x - p3->x);
    const float q2y = p2->y + f2 * (p2->y - p3->y);
    return drawPoint{(q1x + q2x) / 2.0f, (q1y + q2y) / 2.0f, 1.0f};
}

// Tells on which side of the segment a point lies, as -1 or 1. For a point on the segment's line
// the result is 0 within the segment, ends included, -1 before its start and 1 past its end: for
// (0, 0) to (10, 0), x = 5 gives 0, x = -1 gives -1 and x = 12 gives 1.
int BezierLib::relativeCCW(double x1, double y1, double x2, double y2, double px, double py)
{
    x2 -= x1;
    y2 -= y1;
    px -= x1;
    py -= y1;
    double c = px * y2 - py * x2;
    if (c == 0.0) {
        c = px * x2 + py * y2;
        if (c > 0.0) {
            px -= x2;
            py -= y2;
            c = px * x2 + py * y2;
            if (c < 0.0)
                c = 0.0;
        }
    }
    return c < 0.0 ? -1 : (c > 0.0 ? 1 : 0);
}

bool BezierLib::linesIntersect(double x1, double y1, double x2, double y2, double x3, double y3,
                               double x4, double y4)
{
    // Each segment's ends must not lie strictly on the same side of the other. A product of 0
    // counts, so segments that merely touch intersect.
    return relativeCCW(x1, y1, x2, y2, x3, y3) * relativeCCW(x1, y1, x2, y2, x4, y4) <= 0
           && relativeCCW(x3, y3, x4, y4, x1, y1) * relativeCCW(x3, y3, x4, y4, x2, y2) <= 0;
}

// Turns (x, y, width) triples into a closed outline of (x, y, kind) triples: along one edge, round
// the end and back along the other. Returns null if fewer than two triples survive the thinning.
float *BezierLib::to_path(const float *points, int count, int *outCount)
{
    if (!points || count < 6 || count % 3 != 0 || !allFinite(points, count))
        return nullptr;
    int n = 0;
    float *thin = get_filter_points(points, count, &n);
    if (!thin || n <= 5) {
        freeMemory(thin);
        return nullptr;
    }
    if (outCount)
        *outCount = 0;
    // The outline starts at the first kept triple and needs one after it for its direction.
    int start = 0;
    while (start < n && thin[start + 2] < 0.0f)
        start += 3;
    if (start + 3 >= n) {
        freeMemory(thin);
        return nullptr;
    }

    // Room for the worst case, a corner at every triple on both edges (three points each), the
    // two caps and the closing point, so that the outline always closes.
    const int capacity = 6 * n + 12;
    // n counts floats, so there are n / 3 triples; two edges with three points of three floats
    // each make 6 * n. For n = 18 that is 108, and the extra 12 floats hold four more points.
    PathWriter path{*this, allocate(capacity), capacity};
    float prevX = 0.0f;
    float prevY = 0.0f;
    float prevW = 0.0f;
    int lastDir = 0;
    auto remember = [&](const float *t) {
        prevX = t[0];
        prevY = t[1];
        prevW = t[2];
    };

    // One edge, first to last.
    for (int i = start; i < n; i += 3) {
        const float *t = thin + i;
        if (t[2] < 0.0f)
            continue;
        if (i == start) {
            // Mirrored because this call looks forward to the next triple, while later calls on
            // this edge look back to the previous one. Looking the opposite way swaps the sides,
            // and the mirror keeps both on one edge.
            path.add(get_to_point(t[0], t[1], t[2], t[3], t[4], true), 0.0f);
            remember(t);
            continue;
        }
        // Measured from the last triple used, not the last one stored, since skipped triples lie
        // between them. The final triple is exempt so that the edge reaches the end of the stroke.
        if (i < n - 3 && get_point_gap(prevX, prevY, t[0], t[1]) <= (prevW + t[2]) / 2.0f)
            continue;
        const int dir = get_point_direction(t[0], t[1], prevX, prevY);
        const drawPoint b = get_to_point(t[0], t[1], t[2], prevX, prevY, false);
        // Corners are built only for outlines of at least six triples; shorter ones get plain side
        // points.
        if (i >= 6 && n >= 18 && t[2] > 0.0f && isSharpTurn(dir, lastDir)) {
            const float *before = t - 3;
            path.addCorner(get_to_point(before[0], before[1], before[2], t[0], t[1], true), b);
        } else {
            path.add(b, 0.0f);
        }
        lastDir = dir;
        remember(t);
    }

    // The other edge, last to first.
    const int lastIndex = n - 3;
    for (int i = lastIndex; i >= 0; i -= 3) {
        const float *t = thin + i;
        if (t[2] < 0.0f)
            continue;
        if (i == lastIndex) {
            const float *before = t - 3;
            const drawPoint c = get_to_point(t[0], t[1], t[2], before[0], before[1], true);
            // A control point one step past the end rounds the cap: after (8, 0) and (10, 0) it is
            // (12, 0).
            if (n >= 18)
                path.add(2.0f * t[0] - before[0], 2.0f * t[1] - before[1], 1.0f);
            path.add(c, 0.0f);
            remember(t);
            continue;
        }
        if (i != 0 && get_point_gap(prevX, prevY, t[0], t[1]) <= (prevW + t[2]) / 2.0f)
            continue;
        const int dir = get_point_direction(t[0], t[1], prevX, prevY);
        const drawPoint b = get_to_point(t[0], t[1], t[2], prevX, prevY, false);
        // At i = n - 6 lastDir still holds a direction from the first edge, which runs the
        // opposite way and would look like a sharp turn. Corners are therefore tested only below
        // that index.
        if (n >= 18 && t[2] > 0.0f && i < n - 6 && isSharpTurn(dir, lastDir)) {
            const float *after = t + 3;
            path.addCorner(get_to_point(after[0], after[1], after[2], t[0], t[1], true), b);
        } else {
            path.add(b, 0.0f);
        }
        lastDir = dir;
        remember(t);
    }

    // The start cap reaches only half a step back: for (0, 0) and (2, 0) its control point is (-1,
    // 0).
    if (n > 17)
        path.add((3.0f * thin[0] - thin[3]) / 2.0f, (3.0f * thin[1] - thin[4]) / 2.0f, 1.0f);
    path.add(path.values[0], path.values[1], 0.0f);
    freeMemory(thin);
    if (outCount)
        *outCount = path.count;
    return path.values;
}

float *BezierLib::to_trails_path(const float *samples, int count, int *outCount)
{
    // The batch works on a copy of the engine (same settings, its own stroke state): a stroke
    // that is being streamed, for example one open while the pen hovers, keeps its window.
    BezierLib batch(*this);
    return batch.trailsPathOnce(samples, count, outCount);
}

float *BezierLib::trailsPathOnce(const float *samples, int count, int *outCount)
{
    if (!samples || count < 6 || count % 3 != 0 || !allFinite(samples, count))
        return nullptr;
    dispose();
    const int total = count / 3;
    float *list = allocate(total * R);
    int taken = 0;
    for (int s = 0; s < total; ++s) {
        const float *in = samples + 3 * s;
        float speed = 0.0f;
        float *rec = nullptr;
        if (s == 0) {
            rec = list + R * taken++;
        } else {
            const float *last = list + R * (taken - 1);
            // Distance scaled by the point rate, so at a rate of 200 it equals the distance. With
            // a point width of 2.4, a sample 2 units away is dropped there and one 3 units away is
            // kept.
            speed = get_point_gap(last[0], last[1], in[0], in[1]) * speedFactor();
            if (speed > m_pointWidth)
                rec = list + R * taken++;
            else if (s == total - 1)
                rec = list + R * (taken - 1);
        }
        if (!rec)
            continue;
        rec[0] = in[0];
        rec[1] = in[1];
        rec[2] = in[2];
        rec[3] = speed;
        rec[4] = 0.0f;
        if (in[2] > 0.0f && speed > m_maxSpeed)
            m_maxSpeed = speed;
    }
    m_used = taken * R;
    if (taken < 2) {
        freeMemory(list);
        return nullptr;
    }

    std::vector<float> pairs(static_cast<std::size_t>(2 * taken));
    for (int k = 0; k < taken; ++k) {
        pairs[static_cast<std::size_t>(2 * k)] = list[R * k];
        pairs[static_cast<std::size_t>(2 * k + 1)] = list[R * k + 1];
    }
    float *fitted = nullptr;
    int fittedCount = 0;
    // Outside 6 to 100 records, or when the fit fails, the records themselves serve as the curve.
    if (taken >= 6 && taken <= 100)
        fitted = to_spline(pairs.data(), 2 * taken, &fittedCount, 3);
    const float *curve = fitted && fittedCount >= 4 ? fitted : pairs.data();
    const int records = fitted && fittedCount >= 4 ? fittedCount / 2 : taken;

    float *trails = allocate(records * R);
    for (int k = 0; k < records; ++k) {
        float *t = trails + R * k;
        t[0] = curve[2 * k];
        t[1] = curve[2 * k + 1];
        // Starting values for to_trails, which works on the records in place and also reads the
        // samples in list, so list is freed only after it. The first record has no earlier point
        // and gets direction -1.
        t[2] = m_pointWidth;
        t[3] = 0.0f;
        t[4] = k == 0 ? -1.0f
                      : static_cast<float>(get_point_direction(t[0], t[1], t[-R], t[-R + 1]));
    }
    freeMemory(fitted);
    to_trails(trails, records * R, list, true);
    freeMemory(list);

    float *triples = allocate(records * 3);
    int tripleCount = 0;
    for (int k = 0; k < records; ++k) {
        const float *t = trails + R * k;
        // A width of exactly 0 ends the trail, whereas a negative one only drops its own record.
        if (t[2] == 0.0f)
            break;
        if (t[2] < 0.0f)
            continue;
        triples[tripleCount++] = t[0];
        triples[tripleCount++] = t[1];
        triples[tripleCount++] = t[2];
    }
    freeMemory(trails);
    float *result = to_path(triples, tripleCount, outCount);
    freeMemory(triples);
    return result;
}
