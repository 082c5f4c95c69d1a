/*
 * Checks the spline class against values worked out by hand and against two slow calculations that
 * follow the textbook definitions. Fixed cases cover knots, small curves, parameters outside the
 * domain and refused shapes. The parameterised cases then run each listed shape through
 * makeSpline() and compare evaluate() with the basis functions, and toBeziers() with Bernstein
 * polynomials. Points are stored one after another in flat arrays, with coordinate c of point i at
 * index i * dim + c.
 */
#include <ClampedBSpline.h>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using yqspline::ClampedBSpline;

namespace {

// Reference values computed without the class: Cox-de Boor basis functions and Bernstein
// polynomials, straight from their definitions.
double basis(const std::vector<double> &t, std::size_t i, std::size_t p, double u, bool atEnd)
{
    if (p == 0) {
        // Spans are normally closed on the left and open on the right, so none would contain u = 1
        // and the sum would be 0. With atEnd the closed side changes over: for knots 0 0 0 1/3 2/3
        // 1 1 1 the span from 2/3 to 1 then takes u = 1.
        if (atEnd)
            return (t[i] < u && u <= t[i + 1]) ? 1.0 : 0.0;
        return (t[i] <= u && u < t[i + 1]) ? 1.0 : 0.0;
    }
    double value = 0.0;
    const double left = t[i + p] - t[i];
    const double right = t[i + p + 1] - t[i + 1];
    // The repeated knots at the ends give spans of width 0. Their term counts as 0 by definition,
    // and skipping it avoids a division by zero.
    if (left > 0.0)
        value += (u - t[i]) / left * basis(t, i, p - 1, u, atEnd);
    if (right > 0.0)
        value += (t[i + p + 1] - u) / right * basis(t, i + 1, p - 1, u, atEnd);
    return value;
}

// Adds up all the control points, each weighted by its basis function, without using the fact that
// just degree + 1 of them matter at any u. That keeps it independent of how the class finds its
// span.
std::vector<double> referencePoint(const ClampedBSpline &s, double u)
{
    std::vector<double> out(s.dimension(), 0.0);
    const bool atEnd = u >= 1.0;
    for (std::size_t i = 0; i < s.controlPointCount(); ++i) {
        const double n = basis(s.knots(), i, s.degree(), u, atEnd);
        for (std::size_t c = 0; c < s.dimension(); ++c)
            out[c] += n * s.controlPoints()[i * s.dimension() + c];
    }
    return out;
}

// After step i the running value is itself a binomial coefficient, so each division comes out
// whole for the small numbers used here. For n = 4 and k = 2 it goes 1, 3, 6.
double binomial(std::size_t n, std::size_t k)
{
    double r = 1.0;
    for (std::size_t i = 1; i <= k; ++i)
        r = r * static_cast<double>(n - k + i) / static_cast<double>(i);
    return r;
}

// The order is the number of points, degree + 1, and must be at least 1 because order - 1 is
// unsigned. pow(0, 0) gives 1, so t = 0 yields exactly the first point and t = 1 the last.
std::vector<double> bernstein(const double *points, std::size_t order, std::size_t dim, double t)
{
    std::vector<double> out(dim, 0.0);
    const std::size_t n = order - 1;
    for (std::size_t i = 0; i <= n; ++i) {
        const double b = binomial(n, i) * std::pow(t, static_cast<double>(i))
                         * std::pow(1.0 - t, static_cast<double>(n - i));
        for (std::size_t c = 0; c < dim; ++c)
            out[c] += b * points[i * dim + c];
    }
    return out;
}

// A wiggly, non-uniform polyline so that no symmetry hides an index error.
std::vector<double> wiggle(std::size_t count, std::size_t dim)
{
    std::vector<double> v(count * dim);
    for (std::size_t i = 0; i < count; ++i) {
        // Each coordinate has its own slope, 1.5 per point for the first and 2.5 for the second,
        // so mixed-up coordinates show as well.
        for (std::size_t c = 0; c < dim; ++c)
            v[i * dim + c] = static_cast<double>(i) * (c + 1.5) + 7.0 * std::sin(1.3 * i + c) + c;
    }
    return v;
}

// Only for shapes the class accepts. The check is an EXPECT because the ASSERT macros return
// without a value and cannot be used in a function that returns one.
ClampedBSpline makeSpline(std::size_t degree, std::size_t dim, std::size_t count)
{
    ClampedBSpline s(degree, dim, count);
    const std::vector<double> v = wiggle(count, dim);
    EXPECT_TRUE(s.setControlPoints(v.data(), v.size()));
    return s;
}

} // namespace

TEST(ClampedBSpline, KnotsAreClampedAndUniform)
{
    // Five points of degree 2 need 5 + 2 + 1 = 8 knots: three at each end and two between, which
    // split the domain into 5 - 2 = 3 segments.
    const ClampedBSpline s(2, 2, 5);
    ASSERT_TRUE(s.isValid());
    const std::vector<double> expected{0, 0, 0, 1.0 / 3, 2.0 / 3, 1, 1, 1};
    ASSERT_EQ(s.knots().size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_DOUBLE_EQ(s.knots()[i], expected[i]) << i;
    EXPECT_EQ(s.segmentCount(), 3u);
}

TEST(ClampedBSpline, DeBoorMatchesHandComputedValues)
{
    // Quadratic over four points, knots 0 0 0 .5 1 1 1: at u = .25 the basis is .25, .625, .125.
    ClampedBSpline quad(2, 2, 4);
    const double q[] = {0, 0, 1, 2, 3, 2, 4, 0};
    ASSERT_TRUE(quad.setControlPoints(q, 8));
    double out[2];
    // x is .625 * 1 + .125 * 3 = 1 and y is .625 * 2 + .125 * 2 = 1.5.
    quad.evaluate(0.25, out);
    EXPECT_NEAR(out[0], 1.0, 1e-12);
    EXPECT_NEAR(out[1], 1.5, 1e-12);
    // By symmetry of the control polygon, u = .75 mirrors x around 2.
    quad.evaluate(0.75, out);
    EXPECT_NEAR(out[0], 3.0, 1e-12);
    EXPECT_NEAR(out[1], 1.5, 1e-12);

    // Degree 1 is the control polygon itself, knots 0 0 .5 1 1.
    ClampedBSpline line(1, 2, 3);
    const double l[] = {0, 0, 10, 0, 10, 10};
    ASSERT_TRUE(line.setControlPoints(l, 6));
    // u = .25 is halfway through the first span, so halfway from (0, 0) to (10, 0). u = .9 is four
    // fifths of the way through the second span, which gives (10, 8).
    line.evaluate(0.25, out);
    EXPECT_NEAR(out[0], 5.0, 1e-12);
    EXPECT_NEAR(out[1], 0.0, 1e-12);
    line.evaluate(0.9, out);
    EXPECT_NEAR(out[0], 10.0, 1e-12);
    EXPECT_NEAR(out[1], 8.0, 1e-12);

    // One quadratic segment is the Bezier curve of its three points.
    ClampedBSpline single(2, 2, 3);
    const double s[] = {0, 0, 2, 4, 4, 0};
    ASSERT_TRUE(single.setControlPoints(s, 6));
    // The weights at the middle are .25, .5 and .25, so x is .5 * 2 + .25 * 4 = 2 and y is .5 * 4
    // = 2.
    single.evaluate(0.5, out);
    EXPECT_NEAR(out[0], 2.0, 1e-12);
    EXPECT_NEAR(out[1], 2.0, 1e-12);
}

TEST(ClampedBSpline, OutsideDomainIsClamped)
{
    const ClampedBSpline s = makeSpline(3, 2, 6);
    const std::vector<double> &p = s.controlPoints();
    // Indexes 10 and 11 are the coordinates of the last of the six points. NaN is expected to give
    // the first point, like a value below 0.
    const double cases[][3] = {{-1.0, p[0], p[1]}, {NAN, p[0], p[1]}, {2.0, p[10], p[11]}, {INFINITY, p[10], p[11]}};
    for (const auto &c : cases) {
        double out[2];
        s.evaluate(c[0], out);
        EXPECT_DOUBLE_EQ(out[0], c[1]) << c[0];
        EXPECT_DOUBLE_EQ(out[1], c[2]) << c[0];
    }
}

TEST(ClampedBSpline, RejectsShapesItCannotHold)
{
    struct Case { std::size_t degree, dim, count; };
    // A spline needs at least degree + 1 points, which four of these lack. The shape {0, 0, 4} has
    // enough points but no dimension.
    const Case cases[] = {{3, 2, 3}, {2, 2, 2}, {1, 2, 0}, {0, 0, 4}, {5, 1, 5}};
    for (const Case &c : cases) {
        ClampedBSpline s(c.degree, c.dim, c.count);
        EXPECT_FALSE(s.isValid()) << c.degree << "/" << c.count;
        EXPECT_TRUE(s.toBeziers().empty());
        // For the shape with degree 1 and no points, a plain count minus degree would wrap round
        // to a huge unsigned number, so 0 has to be a case of its own.
        EXPECT_EQ(s.segmentCount(), 0u);
        const double v[8] = {};
        EXPECT_FALSE(s.setControlPoints(v, 8));
    }
    ClampedBSpline ok(2, 2, 3);
    const double v[6] = {1, 2, 3, 4, 5, 6};
    // Three points in two dimensions take exactly six values. A shorter array and a null pointer
    // are both refused, and the points keep their initial zeros, so a failed call writes nothing.
    EXPECT_FALSE(ok.setControlPoints(v, 4));
    EXPECT_FALSE(ok.setControlPoints(nullptr, 6));
    EXPECT_EQ(ok.controlPoints(), std::vector<double>(6, 0.0));
}

// The tests that use it need count > degree, because they work out the number of segments as an
// unsigned difference.
struct Shape
{
    std::size_t degree;
    std::size_t dim;
    std::size_t count;
};

class SplineShapes : public ::testing::TestWithParam<Shape>
{
};

TEST_P(SplineShapes, EvaluationMatchesBasisFunctions)
{
    const Shape shape = GetParam();
    const ClampedBSpline s = makeSpline(shape.degree, shape.dim, shape.count);
    for (int k = 0; k <= 64; ++k) {
        // Sixty-fourths are exact in binary, so some steps fall right on a knot: with four
        // segments k = 16 gives .25. The range includes both ends, where k = 64 takes the atEnd
        // path.
        const double u = k / 64.0;
        std::vector<double> out(shape.dim);
        s.evaluate(u, out.data());
        const std::vector<double> ref = referencePoint(s, u);
        for (std::size_t c = 0; c < shape.dim; ++c)
            EXPECT_NEAR(out[c], ref[c], 1e-9) << "u=" << u << " c=" << c;
    }
}

TEST_P(SplineShapes, ClampedEndsHitFirstAndLastControlPoint)
{
    const Shape shape = GetParam();
    const ClampedBSpline s = makeSpline(shape.degree, shape.dim, shape.count);
    const std::vector<double> &p = s.controlPoints();
    std::vector<double> out(shape.dim);
    s.evaluate(0.0, out.data());
    for (std::size_t c = 0; c < shape.dim; ++c)
        EXPECT_NEAR(out[c], p[c], 1e-12);
    s.evaluate(1.0, out.data());
    for (std::size_t c = 0; c < shape.dim; ++c)
        EXPECT_NEAR(out[c], p[(shape.count - 1) * shape.dim + c], 1e-12);
}

TEST_P(SplineShapes, BezierSegmentsReproduceTheSpline)
{
    const Shape shape = GetParam();
    const ClampedBSpline s = makeSpline(shape.degree, shape.dim, shape.count);
    const std::vector<double> bez = s.toBeziers();
    const std::size_t order = shape.degree + 1;
    const std::size_t segments = shape.count - shape.degree;
    ASSERT_EQ(bez.size(), segments * order * shape.dim);
    const std::vector<double> &knots = s.knots();
    for (std::size_t seg = 0; seg < segments; ++seg) {
        // The first degree + 1 knots are all 0, so segment 0 begins at index degree. For degree 2
        // and five points, segment 1 runs from 1/3 to 2/3, and t is stretched over that span
        // below.
        const double a = knots[shape.degree + seg];
        const double b = knots[shape.degree + seg + 1];
        const double *points = bez.data() + seg * order * shape.dim;
        // A degree-0 piece is constant on its half-open span only.
        const int lastStep = shape.degree == 0 ? 9 : 10;
        for (int k = 0; k <= lastStep; ++k) {
            const double t = k / 10.0;
            const std::vector<double> fromBezier = bernstein(points, order, shape.dim, t);
            std::vector<double> fromSpline(shape.dim);
            s.evaluate(a + t * (b - a), fromSpline.data());
            for (std::size_t c = 0; c < shape.dim; ++c)
                EXPECT_NEAR(fromBezier[c], fromSpline[c], 1e-9) << "segment " << seg << " t=" << t;
        }
    }
}

// The comparisons are exact on purpose: a joint is stored twice, as the end of one segment and the
// start of the next, and both copies must be the same number. For degree 2 in two dimensions the
// stride is 6, so joint 1 compares values 6 and 7 with 4 and 5.
TEST_P(SplineShapes, SegmentsShareExactJointsAndEnds)
{
    const Shape shape = GetParam();
    const ClampedBSpline s = makeSpline(shape.degree, shape.dim, shape.count);
    const std::vector<double> bez = s.toBeziers();
    const std::size_t stride = (shape.degree + 1) * shape.dim;
    const std::vector<double> &p = s.controlPoints();
    for (std::size_t c = 0; c < shape.dim; ++c) {
        EXPECT_EQ(bez[c], p[c]);
        EXPECT_EQ(bez[bez.size() - shape.dim + c], p[p.size() - shape.dim + c]);
    }
    // Pieces of degree 0 hold one constant point each and jump at the knots, so they share no
    // joints.
    if (shape.degree == 0)
        return;
    for (std::size_t seg = 1; seg < s.segmentCount(); ++seg) {
        for (std::size_t c = 0; c < shape.dim; ++c)
            EXPECT_EQ(bez[seg * stride + c], bez[seg * stride - shape.dim + c]) << "joint " << seg;
    }
}

// Covers the smallest shapes, with one segment, such as degree 3 with four points, up to 117
// segments for degree 3 with 120 points. Degrees run from 0 to 9 and dimensions from 1 to 3.
INSTANTIATE_TEST_SUITE_P(Shapes, SplineShapes,
                         ::testing::Values(Shape{0, 2, 4}, Shape{1, 2, 2}, Shape{1, 3, 5}, Shape{2, 2, 3},
                                           Shape{2, 2, 5}, Shape{3, 2, 4}, Shape{3, 2, 10},
                                           Shape{5, 2, 7}, Shape{6, 2, 8}, Shape{6, 2, 30},
                                           Shape{3, 2, 120}, Shape{9, 1, 12}));
