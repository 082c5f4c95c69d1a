/*
 * Tests the BezierLib engine class directly, from single geometry helpers up to whole outlines and
 * fitted curves. Strokes and outlines are flat float arrays of triples, curve points are pairs,
 * and the counts passed in and returned are numbers of floats, not of points. In a stroke the
 * third float is a width or a pressure; in an outline it tells on-curve points (0) from control
 * points (1). Returned arrays belong to the caller and go back through freeMemory of the engine.
 * The last tests check that a batch outline leaves a stroke streamed into the same engine
 * untouched.
 */
#include "BezierLib.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Tally of an outline's records by kind. A record whose third float is neither 0 nor 1 is counted
// in neither field, so a broken kind shows up as a total that is too small.
struct PathCounts
{
    int onCurve = 0;
    int control = 0;
};

PathCounts countKinds(const float *path, int count)
{
    PathCounts c;
    // count is in floats, so each step of three moves on by one record.
    for (int i = 0; i < count; i += 3) {
        if (path[i + 2] == 0.0f)
            ++c.onCurve;
        else if (path[i + 2] == 1.0f)
            ++c.control;
    }
    return c;
}

// Evenly spaced samples on the horizontal line y = 20, starting at x = 10: a step of 60 gives x =
// 10, 70, 130. The vector holds three floats per sample, so its size is 3 * count.
std::vector<float> lineSamples(int count, float step, float pressure)
{
    std::vector<float> v;
    for (int i = 0; i < count; ++i) {
        v.push_back(10.0f + step * i);
        v.push_back(20.0f);
        v.push_back(pressure);
    }
    return v;
}

} // namespace

// The move from one stroke point to the next. It must not be (0, 0), because the test divides by
// its length.
struct SidePointCase
{
    float dx;
    float dy;
};

class SidePoints : public ::testing::TestWithParam<SidePointCase>
{
};

TEST_P(SidePoints, StepHalfTheWidthAcrossTheMove)
{
    const SidePointCase c = GetParam();
    BezierLib engine;
    const float ax = 50.0f;
    const float ay = 40.0f;
    const float width = 4.0f;
    // The expected side point is found from the unit vector along the move, turned by a right
    // angle and scaled to half the width. For (3, 3) both parts are 0.707, so the point beside
    // (50, 40) is (51.41, 38.59), and the mirrored one is (48.59, 41.41).
    const float d = std::hypot(c.dx, c.dy);
    const float ux = c.dx / d;
    const float uy = c.dy / d;
    const drawPoint p = engine.get_to_point(ax, ay, width, ax + c.dx, ay + c.dy, false);
    EXPECT_NEAR(p.x, ax + 2.0f * uy, 1e-3f) << c.dx << "," << c.dy;
    EXPECT_NEAR(p.y, ay - 2.0f * ux, 1e-3f) << c.dx << "," << c.dy;
    const drawPoint m = engine.get_to_point(ax, ay, width, ax + c.dx, ay + c.dy, true);
    EXPECT_NEAR(m.x, ax - 2.0f * uy, 1e-3f) << c.dx << "," << c.dy;
    EXPECT_NEAR(m.y, ay + 2.0f * ux, 1e-3f) << c.dx << "," << c.dy;
}

// Covers all four quadrants with flat, steep and diagonal moves, so a wrong sign in one direction
// cannot hide. The offset must not depend on the length of the move: (-2, 2) is shorter than the
// width of 4, (40, -25) far longer.
INSTANTIATE_TEST_SUITE_P(
    Table, SidePoints,
    ::testing::Values(SidePointCase{3, 3}, SidePointCase{3, -3}, SidePointCase{-3, 3},
                      SidePointCase{-3, -3}, SidePointCase{7, 2}, SidePointCase{2, 7},
                      SidePointCase{-7, 2}, SidePointCase{-2, 7}, SidePointCase{7, -2},
                      SidePointCase{2, -7}, SidePointCase{-7, -2}, SidePointCase{-2, -7},
                      SidePointCase{20, 3}, SidePointCase{-20, -3}, SidePointCase{3, 20},
                      SidePointCase{-3, -20}, SidePointCase{40, -25}, SidePointCase{-2, 2}));

TEST(BezierLibOutline, SidePointsOfAxisMoves)
{
    BezierLib engine;
    struct Case { float x1, y1; bool mirror; float px, py; };
    // Moves along an axis have no slope in one direction, which is where a quotient such as dy /
    // dx would break down. Moving right by 10 gives (0, -2), mirrored (0, 2).
    const Case cases[] = {{10, 0, false, 0, -2}, {10, 0, true, 0, 2}, {0, 10, false, 2, 0},
                          {0, 10, true, -2, 0}};
    for (const Case &c : cases) {
        const drawPoint p = engine.get_to_point(0, 0, 4, c.x1, c.y1, c.mirror);
        EXPECT_NEAR(p.x, c.px, 1e-4f) << c.x1 << "," << c.y1 << " mirror " << c.mirror;
        EXPECT_NEAR(p.y, c.py, 1e-4f) << c.x1 << "," << c.y1 << " mirror " << c.mirror;
        EXPECT_EQ(p.z, 0.0f);
    }
    // No move, no side: the point itself rather than NaN.
    const drawPoint same = engine.get_to_point(5, 6, 4, 5, 6, true);
    // The two points coincide, so there is no direction to turn; a division by the length would
    // give NaN.
    EXPECT_FLOAT_EQ(same.x, 5.0f);
    EXPECT_FLOAT_EQ(same.y, 6.0f);
}

TEST(BezierLibOutline, ControlPointExtendsBothLegs)
{
    BezierLib engine;
    // The two legs are p0 to p1 and p3 to p2. Each is carried on past its inner end by d, the
    // distance from p1 to p2, and the control point is the middle of the two ends. Here d = 14.14,
    // the ends are (24.14, 0) and (20, -4.14), and the middle is (22.07, -2.07).
    const drawPoint p0{0, 0, 0}, p1{10, 0, 0}, p2{20, 10, 0}, p3{20, 20, 0};
    const drawPoint c = engine.get_control_point(&p0, &p1, &p2, &p3);
    const float d = std::sqrt(200.0f);
    EXPECT_NEAR(c.x, (10.0f + d + 20.0f) / 2.0f, 1e-4f);
    EXPECT_NEAR(c.y, (10.0f - d) / 2.0f, 1e-4f);
    // Kind 1 marks a control point; the side points above carry 0.
    EXPECT_EQ(c.z, 1.0f);
}

TEST(BezierLibOutline, SegmentOrientationAndCrossing)
{
    struct Ccw { double px, py; int expected; };
    // Positions relative to the segment from (0, 0) to (10, 0). Points beside it give -1 or 1
    // depending on the side. On the same line the result is 0 within the segment and at its ends,
    // 1 beyond the end and -1 before the start.
    const Ccw ccw[] = {{5, 5, -1}, {5, -5, 1}, {5, 0, 0}, {15, 0, 1}, {-5, 0, -1}, {0, 0, 0}, {10, 0, 0}};
    for (const Ccw &c : ccw)
        EXPECT_EQ(BezierLib::relativeCCW(0, 0, 10, 0, c.px, c.py), c.expected) << c.px << "," << c.py;

    struct Cross { double x1, y1, x2, y2, x3, y3, x4, y4; bool expected; };
    // Segments that share just one point count as crossing, and so do overlapping ones. On a
    // common line, a gap between them, such as the one from 10 to 11, is enough for false.
    const Cross cross[] = {
        {0, 0, 10, 10, 0, 10, 10, 0, true},    // an X
        {0, 0, 10, 0, 0, 5, 10, 5, false},     // parallel
        {0, 0, 10, 0, 10, 0, 10, 10, true},    // touching at an end
        {0, 0, 10, 0, 5, 0, 15, 0, true},      // overlapping on one line
        {0, 0, 10, 0, 11, 0, 15, 0, false},    // one line, apart
        {0, 0, 10, 0, 5, -5, 5, 0, true},      // T
        {0, 0, 10, 0, 5, 1, 5, 8, false},      // above
    };
    for (const Cross &c : cross)
        EXPECT_EQ(BezierLib::linesIntersect(c.x1, c.y1, c.x2, c.y2, c.x3, c.y3, c.x4, c.y4), c.expected)
            << c.x3 << "," << c.y3 << "-" << c.x4 << "," << c.y4;
}

// Input and expected output as x, y, width triples. The size of expected is checked too, so it
// also states how many points survive.
struct ThinCase
{
    const char *name;
    std::vector<float> input;
    std::vector<float> expected;
};

class Thinning : public ::testing::TestWithParam<ThinCase>
{
};

TEST_P(Thinning, KeepsPointsApartAndTurns)
{
    const ThinCase c = GetParam();
    BezierLib engine;
    // Starts at a value that no result can have, so a count that was not written is noticed.
    int count = -1;
    float *out = engine.get_filter_points(c.input.data(), static_cast<int>(c.input.size()), &count);
    ASSERT_NE(out, nullptr) << c.name;
    ASSERT_EQ(count, static_cast<int>(c.expected.size())) << c.name;
    for (int i = 0; i < count; ++i)
        EXPECT_FLOAT_EQ(out[i], c.expected[static_cast<std::size_t>(i)]) << c.name << " float " << i;
    engine.freeMemory(out);
}

// In the turn case (12, 0) lies 2 from (10, 0), within the width of 4, and takes its place; (12,
// 31) replaces (12, 30) in the same way. In the last case (6, 0) with width 10 reaches over the
// first point, which stays in the array but has its width set to -1. Code that reads the thinned
// points has to expect that mark.
INSTANTIATE_TEST_SUITE_P(
    Table, Thinning,
    ::testing::Values(
        ThinCase{"far apart", {0, 0, 4, 10, 0, 4, 20, 0, 4}, {0, 0, 4, 10, 0, 4, 20, 0, 4}},
        ThinCase{"close middle point dropped", {0, 0, 4, 10, 0, 4, 11, 0, 4, 20, 0, 4},
                 {0, 0, 4, 10, 0, 4, 20, 0, 4}},
        ThinCase{"all close: the last overwrites the first", {0, 0, 4, 1, 0, 4, 2, 0, 4, 3, 0, 4},
                 {3, 0, 4}},
        ThinCase{"close point at a turn replaces", {0, 0, 4, 10, 0, 4, 12, 0, 4, 12, 30, 4, 12, 31, 4},
                 {0, 0, 4, 12, 0, 4, 12, 31, 4}},
        ThinCase{"overlapped neighbour is marked", {0, 0, 2, 5, 0, 2, 6, 0, 10}, {0, 0, -1, 6, 0, 10}}));

TEST(BezierLibOutline, FilterRefusesBadCounts)
{
    BezierLib engine;
    const float v[] = {0, 0, 4, 10, 0};
    int count = -1;
    EXPECT_EQ(engine.get_filter_points(v, 5, &count), nullptr);
    // A refused call writes 0 to count here, while to_path below leaves count as it was when it is
    // given a null pointer.
    EXPECT_EQ(count, 0);
    EXPECT_EQ(engine.get_filter_points(nullptr, 6, &count), nullptr);
}

TEST(BezierLibOutline, TwoPointsGiveAClosedBox)
{
    BezierLib engine;
    const float stroke[] = {0, 0, 4, 10, 0, 4};
    int count = -1;
    float *path = engine.to_path(stroke, 6, &count);
    ASSERT_NE(path, nullptr);
    // The outline runs along one side from (0, 2) to (10, 2), crosses to (10, -2), returns along
    // the other side to (0, -2) and repeats the first point. That makes five records of three
    // floats, 15 in all.
    const float expected[] = {0, 2, 0, 10, 2, 0, 10, -2, 0, 0, -2, 0, 0, 2, 0};
    ASSERT_EQ(count, 15);
    for (int i = 0; i < 15; ++i)
        EXPECT_NEAR(path[i], expected[i], 1e-4f) << i;
    engine.freeMemory(path);
}

TEST(BezierLibOutline, RefusedInputs)
{
    BezierLib engine;
    struct Case { const char *name; std::vector<float> points; };
    // Two of these fail only after thinning, as the Thinning table shows: the points within the
    // width shrink to one, and the overlapped first point is marked with width -1, which leaves
    // nothing to start from.
    const Case cases[] = {
        {"one point", {0, 0, 4}},
        {"not triples", {0, 0, 4, 10, 0, 4, 1}},
        {"collinear within width", {0, 0, 4, 1, 0, 4, 2, 0, 4, 3, 0, 4}},
        {"first point dropped by thinning", {0, 0, 2, 5, 0, 2, 6, 0, 10}},
        {"not a number", {0, 0, 4, NAN, 0, 4, 20, 0, 4}},
        {"infinite width", {0, 0, 4, 10, 0, INFINITY}},
    };
    for (const Case &c : cases) {
        int count = -7;
        float *path = engine.to_path(c.points.data(), static_cast<int>(c.points.size()), &count);
        EXPECT_EQ(path, nullptr) << c.name;
        // path is expected to be null, so freeMemory must accept null. If the expectation fails,
        // the call still releases the array.
        engine.freeMemory(path);
    }
    int count = -7;
    EXPECT_EQ(engine.to_path(nullptr, 9, &count), nullptr);
    // The null call returns before touching count.
    EXPECT_EQ(count, -7);
}

struct OutlineCase
{
    const char *name;
    std::vector<float> points;  // (x, y) pairs; every point gets width 4
};

class Outlines : public ::testing::TestWithParam<OutlineCase>
{
};

TEST_P(Outlines, ClosedAndAlongTheStroke)
{
    const OutlineCase c = GetParam();
    std::vector<float> triples;
    // Turns the pairs into the triples that to_path takes, each with width 4.
    for (std::size_t i = 0; i < c.points.size(); i += 2) {
        triples.push_back(c.points[i]);
        triples.push_back(c.points[i + 1]);
        triples.push_back(4.0f);
    }
    BezierLib engine;
    int count = 0;
    float *path = engine.to_path(triples.data(), static_cast<int>(triples.size()), &count);
    ASSERT_NE(path, nullptr) << c.name;
    // Fifteen floats are the smallest closed outline, the box made from two points.
    ASSERT_GE(count, 15) << c.name;
    ASSERT_EQ(count % 3, 0);
    // Compared exactly, since the last record has to be the first one repeated; a rounding gap
    // would leave the outline open.
    EXPECT_EQ(path[count - 3], path[0]) << c.name;
    EXPECT_EQ(path[count - 2], path[1]) << c.name;
    EXPECT_EQ(path[count - 1], 0.0f);
    for (int i = 0; i < count; i += 3) {
        ASSERT_TRUE(std::isfinite(path[i]) && std::isfinite(path[i + 1])) << c.name << " " << i;
        ASSERT_TRUE(path[i + 2] == 0.0f || path[i + 2] == 1.0f) << c.name << " " << i;
        // Control points lie off the outline and can be much further from the stroke, so the
        // distance check applies to on-curve records alone.
        if (path[i + 2] != 0.0f)
            continue;
        // Every on-curve point sits half a width beside one of the stroke's points.
        float nearest = 1e9f;
        for (std::size_t k = 0; k < c.points.size(); k += 2)
            nearest = std::min(nearest, std::hypot(path[i] - c.points[k], path[i + 1] - c.points[k + 1]));
        // Half of the width 4. The test strokes have neighbouring points at least 10 apart unless
        // repeated, so the nearest one is the point that the side point belongs to.
        EXPECT_NEAR(nearest, 2.0f, 1e-3f) << c.name << " point " << i / 3;
    }
    engine.freeMemory(path);
}

// The strokes range from no turn at all to a turn at every point. The last one repeats points, so
// some of its moves have no length and must still give finite numbers.
INSTANTIATE_TEST_SUITE_P(
    Table, Outlines,
    ::testing::Values(OutlineCase{"straight", {0, 0, 10, 0, 20, 0, 30, 0, 40, 0, 50, 0, 60, 0}},
                      OutlineCase{"diagonal", {0, 0, 10, 10, 20, 20, 30, 30, 40, 40, 50, 50}},
                      OutlineCase{"right angle", {0, 0, 10, 0, 20, 0, 30, 0, 30, 10, 30, 20, 30, 30}},
                      OutlineCase{"u-turn", {0, 0, 10, 0, 20, 0, 30, 0, 30, 10, 20, 10, 10, 10, 0, 10}},
                      OutlineCase{"zigzag", {0, 0, 10, 10, 20, 0, 30, 10, 40, 0, 50, 10, 60, 0}},
                      OutlineCase{"repeated points", {0, 0, 0, 0, 10, 0, 10, 0, 20, 0, 20, 0, 30, 0}}));

TEST(BezierLibCurve, AutomaticDegree)
{
    // The argument is the number of control points, which is two more than the number of points
    // given to to_spline. The rows sit at the limits: 9 gives 7 but 10 gives 6, and 100 gives 6
    // but 101 gives 3.
    const std::pair<int, unsigned long> table[] = {{3, 2}, {4, 2}, {5, 3}, {9, 7}, {10, 6}, {100, 6}, {101, 3}};
    for (const auto &row : table)
        EXPECT_EQ(BezierLib::auto_degree(row.first), row.second) << row.first;
}

TEST(BezierLibCurve, DegreeZeroOverEightPointsUsesSix)
{
    BezierLib engine;
    std::vector<float> points;
    for (int i = 0; i < 8; ++i) {
        points.push_back(10.0f * i);
        points.push_back(5.0f * std::sin(0.7f * i));
    }
    int autoCount = 0;
    int sixCount = 0;
    int threeCount = 0;
    float *automatic = engine.to_spline(points.data(), 16, &autoCount, 0);
    float *six = engine.to_spline(points.data(), 16, &sixCount, 6);
    float *three = engine.to_spline(points.data(), 16, &threeCount, 3);
    ASSERT_TRUE(automatic && six && three);
    // Ten control points: degree 6 has 4 segments (28 Bezier points, 26 inner, 3 joints).
    EXPECT_EQ(autoCount, 46);
    // The count follows from the numbers above: 26 inner points less 3 joints, each counted twice,
    // leaves 23 points of two floats, 46 in all. For degree 3 it is 26 - 6 = 20 points, 40 floats.
    EXPECT_EQ(sixCount, 46);
    EXPECT_EQ(threeCount, 40);  // 7 segments, 28 points, 26 inner, 6 joints
    // Equal counts could still hide different curves, so the values are compared as well, and
    // exactly.
    EXPECT_TRUE(std::equal(automatic, automatic + autoCount, six));
    engine.freeMemory(automatic);
    engine.freeMemory(six);
    engine.freeMemory(three);
}

TEST(BezierLibCurve, StraightPointsStayOnTheirLine)
{
    BezierLib engine;
    const float points[] = {0, 0, 10, 5, 20, 10, 30, 15, 40, 20};
    int count = 0;
    // points is const, so the cast holds only as long as to_spline does not write to its input.
    float *curve = engine.to_spline(const_cast<float *>(points), 10, &count, 3);
    ASSERT_NE(curve, nullptr);
    ASSERT_GT(count, 10);
    for (int i = 0; i < count; i += 2) {
        // The input lies on y = x / 2 and the curve must do the same. Growing x also rules out
        // points that are repeated or run backwards, for example at a joint between two segments.
        EXPECT_NEAR(curve[i + 1], curve[i] / 2.0f, 1e-4f) << i;
        if (i > 0)
            EXPECT_GT(curve[i], curve[i - 2]);
    }
    engine.freeMemory(curve);
}

TEST(BezierLibCurve, RefusedInputs)
{
    BezierLib engine;
    float one[] = {1, 2, 3};
    float bad[] = {0, 0, NAN, 1, 2, 2};
    float two[] = {0, 0, 10, 0};
    struct Case { const char *name; float *points; int count; unsigned long degree; };
    // Two points give four control points, so degree 4 would leave 4 - 4 = 0 segments and is
    // refused. Converting -1 gives the largest unsigned long, for which degree + 1 wraps round to
    // 0; a limit check written that way would let it pass.
    const Case cases[] = {{"null", nullptr, 4, 0},        {"one point", one, 2, 0},
                          {"three floats", one, 3, 0},    {"not a number", bad, 6, 0},
                          {"degree too high", two, 4, 4}, {"huge degree", two, 4, static_cast<unsigned long>(-1)}};
    for (const Case &c : cases) {
        int count = -5;
        EXPECT_EQ(engine.to_spline(c.points, c.count, &count, c.degree), nullptr) << c.name;
        EXPECT_EQ(count, -5) << c.name;
    }
    // The same two points work with degree 0, which shows that the refusals above come from the
    // degree and not from the points.
    int count = 0;
    float *curve = engine.to_spline(two, 4, &count, 0);
    ASSERT_NE(curve, nullptr);
    EXPECT_GT(count, 0);
    engine.freeMemory(curve);
}

// A sample count and whether the outline is expected to follow a fitted curve instead of the raw
// samples.
struct TrailsPathCase
{
    int samples;
    bool fitted;
};

class TrailsPath : public ::testing::TestWithParam<TrailsPathCase>
{
};

TEST_P(TrailsPath, FitsCurvesOnlyFromSixToAHundredSamples)
{
    const TrailsPathCase c = GetParam();
    BezierLib engine;
    // A step of 60 makes each move much longer than the width, so every sample is taken; slow
    // samples would be left out, as RefusedInputs below shows.
    const std::vector<float> samples = lineSamples(c.samples, 60.0f, 0.5f);
    int count = 0;
    float *path = engine.to_trails_path(samples.data(), static_cast<int>(samples.size()), &count);
    ASSERT_NE(path, nullptr);
    // The batch leaves the engine's stroke state as it found it: no streamed window here.
    EXPECT_EQ(engine.used_count(), 0);

    int records = c.samples;
    // Repeats the fit with degree 3 on the same positions to learn how many points the outline was
    // built from. Six samples give 5 segments of 4 points; without the two ends and the 4 doubled
    // joints, 14 points remain.
    if (c.fitted) {
        std::vector<float> pairs;
        for (int i = 0; i < c.samples; ++i) {
            pairs.push_back(samples[3 * i]);
            pairs.push_back(samples[3 * i + 1]);
        }
        int curveCount = 0;
        float *curve = engine.to_spline(pairs.data(), static_cast<int>(pairs.size()), &curveCount, 3);
        ASSERT_NE(curve, nullptr);
        engine.freeMemory(curve);
        records = curveCount / 2;
        // If both counts were equal, the checks below could not tell a fitted outline from a raw
        // one.
        ASSERT_NE(records, c.samples);
    }
    // A straight stroke: one side, the end, the other side, and the caps from six points on.
    const PathCounts kinds = countKinds(path, count);
    // Six samples, fitted to 14 points, give 29 on-curve records and 2 control points; five raw
    // samples give 11 and none.
    EXPECT_EQ(kinds.onCurve, 2 * records + 1);
    EXPECT_EQ(kinds.control, records >= 6 ? 2 : 0);
    for (int i = 0; i < count; ++i)
        ASSERT_TRUE(std::isfinite(path[i])) << i;
    engine.freeMemory(path);
}

// The pairs 5 and 6, and 100 and 101, stand on either side of the two limits for fitting.
INSTANTIATE_TEST_SUITE_P(Table, TrailsPath,
                         ::testing::Values(TrailsPathCase{2, false}, TrailsPathCase{5, false},
                                           TrailsPathCase{6, true}, TrailsPathCase{40, true},
                                           TrailsPathCase{100, true}, TrailsPathCase{101, false}));

// Previously the batch left its own sample count (five floats per taken sample) as the count of the
// six-sample streaming window, so the next streamed sample wrote and read past the window.
TEST(BezierLibTrailsPath, LeavesTheStreamedStrokeAsItWas)
{
    // 7 and 40 samples go through the curve fit, while 150 are too many for it, so both ways
    // through the batch are tested.
    const int sampleCounts[] = {7, 40, 150};
    for (int samples : sampleCounts) {
        BezierLib engine;
        engine.draw_init_points(100.0f, 100.0f, 2.4f, 0.5f);
        // With the initial point this makes nine samples, more than the window's six, so it has
        // already begun to slide. Each returned piece is handed straight back, since only the
        // engine's state matters here.
        for (int i = 1; i < 9; ++i) {
            int count = 0;
            engine.freeMemory(engine.draw_to_trails(100.0f + 8.0f * i, 100.0f + 2.0f * (i % 3), 0.5f, &count));
        }
        int usedBefore = 0;
        const float *window = engine.draw_get_origins(&usedBefore);
        // A copy is needed because window points into the engine's own memory; comparing through
        // the pointer afterwards would compare the buffer with itself.
        const std::vector<float> windowBefore(window, window + usedBefore);
        const float lastWidth = engine.get_last_width();
        const float lastPositive = engine.last_positive_width();
        const float maxSpeed = engine.max_speed();
        const unsigned int shortMoves = engine.short_move_count();
        const int drawnFrom = engine.drawn_from();
        const bool full = engine.buffer_full();

        // Step and pressure differ from the streamed stroke's, so values left behind by the batch
        // would be noticed.
        const std::vector<float> batch = lineSamples(samples, 30.0f, 0.7f);
        int count = 0;
        float *path = engine.to_trails_path(batch.data(), static_cast<int>(batch.size()), &count);
        ASSERT_NE(path, nullptr) << samples;
        engine.freeMemory(path);

        int usedAfter = 0;
        window = engine.draw_get_origins(&usedAfter);
        // Asserted before the contents, because usedAfter sets how far the next line reads.
        ASSERT_EQ(usedAfter, usedBefore) << samples;
        EXPECT_EQ(std::vector<float>(window, window + usedAfter), windowBefore) << samples;
        EXPECT_EQ(engine.get_last_width(), lastWidth) << samples;
        EXPECT_EQ(engine.last_positive_width(), lastPositive) << samples;
        EXPECT_EQ(engine.max_speed(), maxSpeed) << samples;
        EXPECT_EQ(engine.short_move_count(), shortMoves) << samples;
        EXPECT_EQ(engine.drawn_from(), drawnFrom) << samples;
        EXPECT_EQ(engine.buffer_full(), full) << samples;
    }
}

TEST(BezierLibTrailsPath, RefusedInputs)
{
    BezierLib engine;
    // With moves of 0.5 just one of the four samples is taken, too few for an outline, although
    // the input itself is well formed.
    const std::vector<float> slow = lineSamples(4, 0.5f, 0.5f);  // never faster than the width
    const float bad[] = {0, 0, 0.5f, 10, INFINITY, 0.5f, 20, 0, 0.5f};
    struct Case { const char *name; const float *samples; int count; };
    const Case cases[] = {{"null", nullptr, 9},         {"one sample", slow.data(), 3},
                          {"not triples", slow.data(), 7}, {"one taken", slow.data(), 12},
                          {"not finite", bad, 9}};
    for (const Case &c : cases) {
        int count = -2;
        EXPECT_EQ(engine.to_trails_path(c.samples, c.count, &count), nullptr) << c.name;
        // A refused batch must not write to count, so the caller's value survives in each of these
        // cases.
        EXPECT_EQ(count, -2) << c.name;
    }
}
