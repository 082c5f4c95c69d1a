/*
 * Builds a clamped knot vector once, then evaluates the curve on it or splits the curve into
 * Bezier segments by inserting knots. The constructor fixes degree, dimension, count and knots;
 * afterwards only the control points change, through setControlPoints, and they start as zeros.
 * Evaluation and conversion read the same two arrays and leave them untouched. A spline found
 * invalid at construction stays invalid, and the public operations then do nothing or return an
 * empty result.
 */
#include "ClampedBSpline.h"

#include <algorithm>

namespace yqspline {

namespace {
// Degrees used by the callers stay small; larger ones fall back to the heap.
constexpr std::size_t kStackValues = 64;
}

ClampedBSpline::ClampedBSpline(std::size_t degree, std::size_t dimension, std::size_t count)
    : m_degree(degree)
    , m_dimension(dimension)
    , m_count(count)
{
    m_valid = count > 0 && dimension > 0 && degree < count;
    if (!m_valid)
        return;
    const std::size_t order = degree + 1;
    // The first degree + 1 knots stay 0 and the last degree + 1 become 1, which pins the curve's
    // ends. With degree 3 and count 5 the one interior knot is (4 - 3) / 2, giving 0 0 0 0 0.5 1 1
    // 1 1.
    m_knots.assign(count + order, 0.0);
    const std::size_t interiorSpans = count - degree;
    for (std::size_t i = order; i < count; ++i)
        m_knots[i] = static_cast<double>(i - degree) / static_cast<double>(interiorSpans);
    for (std::size_t i = count; i < count + order; ++i)
        m_knots[i] = 1.0;
    m_points.assign(count * dimension, 0.0);
}

bool ClampedBSpline::setControlPoints(const double *values, std::size_t valueCount)
{
    if (!m_valid || !values || valueCount != m_points.size())
        return false;
    std::copy(values, values + valueCount, m_points.begin());
    return true;
}

std::size_t ClampedBSpline::spanOf(double u) const
{
    // The span k with knots[k] <= u < knots[k + 1], degree <= k <= count - 1; u = 1 takes the last.
    const auto first = m_knots.begin() + static_cast<std::ptrdiff_t>(m_degree + 1);
    const auto last = m_knots.begin() + static_cast<std::ptrdiff_t>(m_count);
    // Only interior knots are searched, so u = 1 cannot land in an empty span among the repeated
    // end knots. With knots 0 0 0 0 0.5 1 1 1 1, u = 0.5 gives span 4.
    const auto it = std::upper_bound(first, last, u);
    return static_cast<std::size_t>(it - m_knots.begin()) - 1;
}

void ClampedBSpline::evaluate(double u, double *out) const
{
    if (!m_valid || !out)
        return;
    // Written as a negation because every ordered comparison with NaN is false.
    if (!(u >= 0.0))
        u = 0.0;
    if (u > 1.0)
        u = 1.0;
    // De Boor over the degree + 1 control points of u's knot span.
    const std::size_t p = m_degree;
    const std::size_t dim = m_dimension;
    const std::size_t values = (p + 1) * dim;
    double stack[kStackValues];
    std::vector<double> heap;
    double *d = stack;
    if (values > kStackValues) {
        heap.resize(values);
        d = heap.data();
    }
    const std::size_t span = spanOf(u);
    const std::size_t base = span - p;
    std::copy(m_points.begin() + static_cast<std::ptrdiff_t>(base * dim),
              m_points.begin() + static_cast<std::ptrdiff_t>((base + p + 1) * dim), d);
    for (std::size_t r = 1; r <= p; ++r) {
        // Runs downwards because round r needs d[j - 1] as round r - 1 left it. As r is at least
        // 1, the unsigned j cannot wrap.
        for (std::size_t j = p; j >= r; --j) {
            const double lo = m_knots[base + j];
            // lo is at most knots[span] and hi at least knots[span + 1], so the divisor below is
            // positive.
            const double hi = m_knots[j + 1 + span - r];
            const double alpha = (u - lo) / (hi - lo);
            double *dj = d + j * dim;
            const double *dprev = dj - dim;
            for (std::size_t c = 0; c < dim; ++c)
                dj[c] = (1.0 - alpha) * dprev[c] + alpha * dj[c];
        }
    }
    std::copy(d + p * dim, d + (p + 1) * dim, out);
}

std::vector<double> ClampedBSpline::toBeziers() const
{
    std::vector<double> result;
    if (!m_valid)
        return result;
    const std::size_t p = m_degree;
    const std::size_t dim = m_dimension;
    if (p == 0)
        return m_points;
    const std::size_t segments = segmentCount();
    const std::size_t stride = (p + 1) * dim;
    result.assign(segments * stride, 0.0);
    // Knot insertion segment by segment (each interior knot raised to full multiplicity), so
    // the whole conversion costs O(segments * degree^2).
    const std::vector<double> &U = m_knots;
    const std::size_t last = U.size() - 1;
    std::vector<double> alphas(p);
    auto point = [&](std::size_t segment, std::size_t k) { return result.data() + segment * stride + k * dim; };
    std::copy(m_points.begin(), m_points.begin() + static_cast<std::ptrdiff_t>(stride), result.begin());
    std::size_t a = p;
    std::size_t b = p + 1;
    std::size_t segment = 0;
    while (b < last) {
        const std::size_t first = b;
        // The closing run of ones has length degree + 1, so it skips the insertion and ends the
        // outer loop.
        while (b < last && U[b + 1] == U[b])
            ++b;
        const std::size_t mult = b - first + 1;
        if (mult < p) {
            const double numer = U[b] - U[a];
            // The ratios serve all insertions of this knot. For degree 3 and count 5, numer is 0.5
            // and both divisors are 1, so both alphas are 0.5.
            for (std::size_t j = p; j > mult; --j)
                alphas[j - mult - 1] = numer / (U[a + j] - U[a]);
            const std::size_t r = p - mult;
            for (std::size_t j = 1; j <= r; ++j) {
                // Each insertion completes one point of the next segment, from slot r - 1 down to
                // slot 0, the joint.
                const std::size_t save = r - j;
                const std::size_t s = mult + j;
                for (std::size_t k = p; k >= s; --k) {
                    const double alpha = alphas[k - s];
                    double *qk = point(segment, k);
                    const double *qprev = point(segment, k - 1);
                    for (std::size_t c = 0; c < dim; ++c)
                        qk[c] = alpha * qk[c] + (1.0 - alpha) * qprev[c];
                }
                if (segment + 1 < segments) {
                    // Copied, so consecutive segments share their joint bit for bit.
                    std::copy(point(segment, p), point(segment, p) + dim, point(segment + 1, save));
                }
            }
        }
        ++segment;
        if (segment < segments) {
            // The insertions filled the slots below degree - mult; the rest are unchanged control
            // points. For degree 3 and a single knot these are slots 2 and 3, taken from points b
            // - 1 and b.
            for (std::size_t i = p - mult; i <= p; ++i) {
                const double *src = m_points.data() + (b - p + i) * dim;
                std::copy(src, src + dim, point(segment, i));
            }
            a = b;
            ++b;
        }
    }
    return result;
}

} // namespace yqspline
