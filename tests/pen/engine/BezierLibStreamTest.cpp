/*
 * Drives the BezierLib stroke engine through its public calls and checks the numbers it gives
 * back. A stroke opens with draw_init_points, takes samples through draw_lines or the draw_to_
 * calls that also return a curve, and closes with draw_get_lines. Data travels as flat float
 * arrays with five floats per record: x, y, pressure or width, speed or speed ratio, direction
 * code. Counts, corners and offsets are therefore mostly in floats, so 15 means record 3. The
 * engine keeps a sliding window of up to six sample records, and most tests fill it before they
 * look at a result. Arrays returned as curves go back through freeMemory, while the window from
 * draw_get_origins is only read.
 */
#include "BezierLib.h"
#include "PenTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

// Starts a stroke at (0, 0) and accepts samples 10 apart along x.
void fillWindow(BezierLib &engine, int samples, float pressure = 0.5f)
{
    engine.draw_init_points(0.0f, 0.0f, 2.4f, pressure);
    // The initial point counts as the first sample, so 6 gives records at x = 0 to 50 and fills
    // the window without sliding it, while 9 slides it three times.
    for (int i = 1; i < samples; ++i) {
        int corner = -1;
        // A failed ASSERT returns from this helper only; the calling test carries on with a window
        // that is not full. It also forces the helper to return void.
        ASSERT_TRUE(engine.draw_lines(10.0f * i, 0.0f, pressure, corner)) << i;
    }
}

// Points at one record inside the engine's window. The index is not checked against the count, so
// callers must keep it below used_count() / 5. The result is for immediate reading, since a later
// sample can move the records.
const float *record(BezierLib &engine, int index)
{
    int count = 0;
    return engine.draw_get_origins(&count) + 5 * index;
}

} // namespace

// One move as an offset from (50, 50), with the code expected for it.
struct DirectionCase
{
    float dx;
    float dy;
    // One of 16 codes running clockwise from 0 for straight up. Negative dy is up, so right is 4,
    // down is 8 and left is 12.
    int code;
};

class DirectionCodes : public ::testing::TestWithParam<DirectionCase>
{
};

TEST_P(DirectionCodes, MoveGivesCompassCode)
{
    const DirectionCase c = GetParam();
    BezierLib engine;
    // The move goes from point 2 to point 1.
    EXPECT_EQ(engine.get_point_direction(50.0f + c.dx, 50.0f + c.dy, 50.0f, 50.0f), c.code)
        << c.dx << "," << c.dy;
}

// Axis directions own only a narrow band: a slope of 0.05 still counts as 4, while 0.2 is already
// 5. The switch from 5 to the diagonal 6 lies between slopes 0.8 and 0.9. A move of length zero
// and a NaN offset both have to give 9, the same code as a real move of (-1, 5).
INSTANTIATE_TEST_SUITE_P(
    Table, DirectionCodes,
    ::testing::Values(DirectionCase{0, -10, 0}, DirectionCase{10, 0, 4}, DirectionCase{0, 10, 8},
                      DirectionCase{-10, 0, 12}, DirectionCase{1, 1, 6}, DirectionCase{0, 0, 9},
                      DirectionCase{1, -1, 2}, DirectionCase{-1, -1, 14}, DirectionCase{-1, 1, 10},
                      DirectionCase{1, 5, 7}, DirectionCase{5, 1, 5}, DirectionCase{1, -5, 1},
                      DirectionCase{5, -1, 3}, DirectionCase{-1, -5, 15}, DirectionCase{-5, -1, 13},
                      DirectionCase{-5, 1, 11}, DirectionCase{-1, 5, 9}, DirectionCase{10, 0.5f, 4},
                      DirectionCase{0.5f, 10, 8}, DirectionCase{-10, 0.5f, 12},
                      DirectionCase{-0.5f, -10, 0}, DirectionCase{10, -0.5f, 4},
                      DirectionCase{10, 9, 6}, DirectionCase{10, 12, 6}, DirectionCase{10, 8, 5}, DirectionCase{NAN, 1, 9}));

TEST(BezierLibTurns, SharpTurnsAndReversals)
{
    struct Turn { int a, b; bool sharp; };
    // The expectations fit a distance taken around the circle of 16 codes, sharp from 4 upwards: 0
    // and 12 are 4 apart, 0 and 13 only 3, and 15 and 0 are neighbours. The code -1 takes part as
    // a plain number, so -1 and 3 are 4 apart.
    const Turn turns[] = {{0, 4, true}, {0, 3, false}, {0, 12, true}, {0, 13, false},
                          {15, 0, false}, {8, 4, true}, {2, 14, true}, {-1, 3, true}, {6, 6, false}};
    for (const Turn &t : turns)
        EXPECT_EQ(BezierLib::isSharpTurn(t.a, t.b), t.sharp) << t.a << "/" << t.b;

    BezierLib engine;
    // The six arguments are three points in stroke order. Reversal is stricter than a sharp turn:
    // a code distance of 4, as in the last case, is not enough, while 7 is.
    EXPECT_TRUE(engine.draw_is_back(0, 0, 10, 0, 0, 0));     // right then left: 4 vs 12
    EXPECT_FALSE(engine.draw_is_back(0, 0, 10, 0, 20, 0));   // straight on
    EXPECT_TRUE(engine.draw_is_back(0, 0, 0, 10, 5, 0));     // down then up-right: 8 vs 1
    EXPECT_FALSE(engine.draw_is_back(0, 0, 10, 0, 10, 10));  // right then down: 4 vs 8
}

TEST(BezierLibSamples, ShortMovesAreRejectedUntilTheCounterPassesNine)
{
    BezierLib engine;
    // Width 2.4 sets the rejection distance of 1.2, and zero pressure is what lets the counter
    // advance.
    engine.draw_init_points(0.0f, 0.0f, 2.4f, 0.0f);
    // Closer than half the width (1.2) to the newest sample.
    for (int i = 1; i <= 10; ++i) {
        int corner = -1;
        // A rejected sample is not stored, so the newest one stays at x = 0 and every attempt is
        // measured as 1.0 again. The tenth attempt still sees a counter of 9 and fails.
        EXPECT_FALSE(engine.draw_lines(1.0f, 0.0f, 0.0f, corner)) << i;
        EXPECT_EQ(engine.short_move_count(), static_cast<unsigned>(i));
    }
    int corner = -1;
    // The counter stands at 10 now, so the very move that was refused ten times goes through.
    EXPECT_TRUE(engine.draw_lines(1.0f, 0.0f, 0.0f, corner));
    // Ten floats are two records: the start and the sample just accepted.
    EXPECT_EQ(engine.used_count(), 10);

    // With pressure the counter does not move, so the rejection never ends.
    engine.draw_init_points(0.0f, 0.0f, 2.4f, 0.5f);
    for (int i = 0; i < 20; ++i) {
        // Exactly half the width is still rejected; the distance has to exceed 1.2, as the 1.3
        // below does.
        EXPECT_FALSE(engine.draw_lines(1.2f, 0.0f, 0.5f, corner));
    }
    EXPECT_EQ(engine.short_move_count(), 0u);
    EXPECT_TRUE(engine.draw_lines(1.3f, 0.0f, 0.5f, corner));
}

// Two equal steps of 10 along x, with the speeds expected for the first and the second.
struct SpeedCase
{
    int rate;
    int gap;
    float first;
    float second;
};

class SampleSpeeds : public ::testing::TestWithParam<SpeedCase>
{
};

TEST_P(SampleSpeeds, RateScalesAndGapIsUsedOnce)
{
    const SpeedCase c = GetParam();
    BezierLib engine;
    engine.set_point_rate(c.rate);
    engine.draw_init_points(0.0f, 0.0f, 2.4f, 0.5f);
    // Set after the stroke has begun, so that it applies to the next accepted sample.
    engine.set_point_gap_time(c.gap);
    int corner = -1;
    ASSERT_TRUE(engine.draw_lines(10.0f, 0.0f, 0.5f, corner));
    // The accepted sample uses up the gap time. If it stayed set, the second speed would be
    // reduced as well.
    EXPECT_EQ(engine.point_gap_time(), 0);
    ASSERT_TRUE(engine.draw_lines(20.0f, 0.0f, 0.5f, corner));
    EXPECT_FLOAT_EQ(record(engine, 1)[3], c.first);
    EXPECT_FLOAT_EQ(record(engine, 2)[3], c.second);
    EXPECT_FLOAT_EQ(engine.max_speed(), std::max(c.first, c.second));
    EXPECT_FLOAT_EQ(record(engine, 1)[4], 4.0f);
}

// The expected speeds fit distance * rate / 200, divided by gap / 10 when a gap is set. Rate 100
// with gap 40 gives 10 * 100 / 200 = 5, then 5 / 4 = 1.25 for the first step, and 5 for the second
// once the gap is gone.
INSTANTIATE_TEST_SUITE_P(Table, SampleSpeeds,
                         ::testing::Values(SpeedCase{200, 0, 10, 10}, SpeedCase{200, 20, 5, 10},
                                           SpeedCase{400, 0, 20, 20}, SpeedCase{100, 40, 1.25f, 5}));

TEST(BezierLibWindow, SixthSampleGivesTheFirstSplineAndSeventhSlides)
{
    BezierLib engine;
    engine.draw_init_points(0.0f, 0.0f, 2.4f, 0.5f);
    // A value the engine would not produce, which shows that calls returning null leave the count
    // untouched.
    int count = -7;
    for (int i = 1; i <= 4; ++i) {
        // The y values alternate between 3 and 0, so the samples do not lie on a line and the
        // spline has something to smooth.
        EXPECT_EQ(engine.draw_to_lines(10.0f * i, 3.0f * (i % 2), 0.5f, &count), nullptr) << i;
        EXPECT_EQ(count, -7);
    }
    float *spline = engine.draw_to_lines(50.0f, 3.0f, 0.5f, &count);
    ASSERT_NE(spline, nullptr);
    // Eight control points of degree 6: two segments, 14 Bezier points, 12 inner, one joint.
    EXPECT_EQ(count, 55);
    // Six records fill the window, yet the flag is set only once a further sample has pushed the
    // oldest one out.
    EXPECT_FALSE(engine.buffer_full());
    // The first spline record has no move leading to it, so its direction code is -1.
    EXPECT_FLOAT_EQ(spline[4], -1.0f);
    for (int i = 0; i < count; i += 5)
        EXPECT_FLOAT_EQ(spline[i + 2], 2.4f);
    engine.freeMemory(spline);
    // Pulling may have moved the second record towards the curve; it becomes the first.
    const float second = record(engine, 1)[0];
    EXPECT_NEAR(second, 10.0f, 5.0f);

    spline = engine.draw_to_lines(60.0f, 0.0f, 0.5f, &count);
    ASSERT_NE(spline, nullptr);
    EXPECT_TRUE(engine.buffer_full());
    EXPECT_EQ(engine.used_count(), 30);
    // Sliding moves the record down without changing it again, so the position read before the
    // call must come back exactly.
    EXPECT_FLOAT_EQ(record(engine, 0)[0], second);
    EXPECT_FLOAT_EQ(record(engine, 5)[0], 60.0f);
    engine.freeMemory(spline);
}

TEST(BezierLibWindow, SplineFollowsTheSamples)
{
    BezierLib engine;
    engine.draw_init_points(0.0f, 0.0f, 2.4f, 0.5f);
    float *spline = nullptr;
    int count = 0;
    for (int i = 1; i <= 5; ++i) {
        // Each call that returns a curve hands over a new array, so the earlier one is released
        // first. On the first pass the pointer is null, which freeMemory has to accept.
        engine.freeMemory(spline);
        spline = engine.draw_to_lines(10.0f * i, 0.0f, 0.5f, &count);
    }
    ASSERT_NE(spline, nullptr);
    // Samples on a line give a spline on that line, walking from the first towards the last.
    // The phantom ends lie at -10 and 60.
    float previous = -10.0f;
    for (int i = 0; i < count; i += 5) {
        EXPECT_NEAR(spline[i + 1], 0.0f, 1e-4f);
        // Strictly greater: two spline records at the same x would fail, so this also catches a
        // joint that is written twice.
        EXPECT_GT(spline[i], previous);
        EXPECT_LT(spline[i], 60.0f);
        previous = spline[i];
        // The first record is left out because its direction code is -1; every later one heads
        // right.
        if (i > 0)
            EXPECT_FLOAT_EQ(spline[i + 4], 4.0f);
    }
    engine.freeMemory(spline);
}

TEST(BezierLibWindow, RawLinesWithoutSpline)
{
    BezierLib engine;
    // Without the spline the sixth sample yields the six window records themselves, 30 floats,
    // with the stroke width in place of the pressure and 0 in place of the speed.
    engine.set_is_spline(false);
    engine.draw_init_points(0.0f, 0.0f, 2.4f, 0.5f);
    int count = 0;
    float *lines = nullptr;
    for (int i = 1; i <= 5; ++i) {
        engine.freeMemory(lines);
        lines = engine.draw_to_lines(10.0f * i, 0.0f, 0.5f, &count);
    }
    ASSERT_NE(lines, nullptr);
    ASSERT_EQ(count, 30);
    for (int i = 0; i < 6; ++i) {
        EXPECT_FLOAT_EQ(lines[5 * i], 10.0f * i);
        EXPECT_FLOAT_EQ(lines[5 * i + 2], 2.4f);
        EXPECT_FLOAT_EQ(lines[5 * i + 3], 0.0f);
    }
    engine.freeMemory(lines);
}

// A stroke of seven samples and the window it should leave behind.
struct SpikeCase
{
    const char *name;
    float xs[7];        // samples along y = 0; the seventh slides the window
    // Floats in use afterwards: 25 means that one record was dropped besides the oldest. Entries
    // of the window array beyond used / 5 are not compared.
    int used;
    float window[6];
};

class Spikes : public ::testing::TestWithParam<SpikeCase>
{
};

TEST_P(Spikes, LoneFastSampleIsDropped)
{
    const SpikeCase c = GetParam();
    BezierLib engine;
    engine.draw_init_points(c.xs[0], 0.0f, 2.4f, 0.5f);
    int corner = -1;
    // Even the spike has to be accepted here. It is removed only when the seventh sample slides
    // the window.
    for (int i = 1; i < 7; ++i)
        ASSERT_TRUE(engine.draw_lines(c.xs[i], 0.0f, 0.5f, corner)) << c.name << " " << i;
    // Checked with ASSERT because the loop below uses this count to index both the window and the
    // expected values.
    ASSERT_EQ(engine.used_count(), c.used) << c.name;
    for (int i = 0; i < c.used / 5; ++i)
        EXPECT_FLOAT_EQ(record(engine, i)[0], c.window[i]) << c.name << " record " << i;
}

INSTANTIATE_TEST_SUITE_P(
    Table, Spikes,
    ::testing::Values(
        // The oldest leaves, the spike at 2000 goes with it; the fast return to 20 stays.
        SpikeCase{"spike", {0, 10, 2000, 20, 30, 40, 50}, 25, {10, 20, 30, 40, 50}},
        // A fast first record has nothing placed before it to compare with.
        SpikeCase{"fast first record stays", {0, 2000, 10, 20, 30, 40, 50}, 30, {2000, 10, 20, 30, 40, 50}},
        // Too near the newest samples: not followed by two more records.
        SpikeCase{"late jump stays", {0, 10, 20, 30, 2000, 40, 50}, 30, {10, 20, 30, 2000, 40, 50}},
        SpikeCase{"slow stroke", {0, 10, 20, 30, 40, 50, 60}, 30, {10, 20, 30, 40, 50, 60}}));

// Six window records and one call of draw_is_angle on them.
struct CornerCase
{
    const char *name;
    float points[6][3];  // x, y, pressure of the six window records
    // Float offset of the record examined, so 15 is the record at index 3.
    int k;
    // Direction code that the stroke is taken to have before record k. The call replaces it with
    // the code stored in that record.
    int running;
    // Float offset of the corner found, or -1 for none.
    int corner;
};

class Corners : public ::testing::TestWithParam<CornerCase>
{
};

TEST_P(Corners, SharpTurnMarksACorner)
{
    const CornerCase c = GetParam();
    BezierLib engine;
    engine.draw_init_points(c.points[0][0], c.points[0][1], 2.4f, c.points[0][2]);
    int unused = -1;
    for (int i = 1; i < 6; ++i)
        ASSERT_TRUE(engine.draw_lines(c.points[i][0], c.points[i][1], c.points[i][2], unused));
    int running = c.running;
    int corner = -1;
    engine.draw_is_angle(c.k, running, corner);
    EXPECT_EQ(corner, c.corner) << c.name;
    EXPECT_EQ(running, static_cast<int>(record(engine, c.k / 5)[4])) << c.name;
}

// In the first case record 3 heads 4 and the next move, (-10, 10), heads 10, which is a sharp turn
// and gives corner 15. A final move of (20, -10) points nearly along the old direction again, so
// that detour is no corner. A zero pressure in the last record shifts the corner to 20, unless the
// corner record has no pressure itself. With a running code of 0 against a stored 4, a corner
// appears at 10 even on a straight line, but not at 5.
INSTANTIATE_TEST_SUITE_P(
    Table, Corners,
    ::testing::Values(
        CornerCase{"turn down and stay", {{0, 0, .5f}, {10, 0, .5f}, {20, 0, .5f}, {30, 0, .5f}, {20, 10, .5f}, {20, 20, .5f}}, 15, 4, 15},
        CornerCase{"straight before the turn", {{0, 0, .5f}, {10, 0, .5f}, {20, 0, .5f}, {30, 0, .5f}, {20, 10, .5f}, {20, 20, .5f}}, 10, 4, -1},
        CornerCase{"too early in the window", {{0, 0, .5f}, {10, 0, .5f}, {20, 0, .5f}, {30, 0, .5f}, {40, 0, .5f}, {50, 0, .5f}}, 5, 0, -1},
        CornerCase{"turn against the running code", {{0, 0, .5f}, {10, 0, .5f}, {20, 0, .5f}, {30, 0, .5f}, {40, 0, .5f}, {50, 0, .5f}}, 10, 0, 10},
        CornerCase{"turn back straight again", {{0, 0, .5f}, {10, 0, .5f}, {20, 0, .5f}, {30, 0, .5f}, {20, 10, .5f}, {40, 0, .5f}}, 15, 4, -1},
        CornerCase{"moves to the pen lift", {{0, 0, .5f}, {10, 0, .5f}, {20, 0, .5f}, {30, 0, .5f}, {20, 10, .5f}, {20, 20, 0}}, 15, 4, 20},
        CornerCase{"no move without ink at the corner", {{0, 0, .5f}, {10, 0, .5f}, {20, 0, .5f}, {30, 0, 0}, {20, 10, .5f}, {20, 20, 0}}, 15, 4, 15}));

TEST(BezierLibWindow, CornerWithoutInkBreaksTheLine)
{
    BezierLib engine;
    engine.set_is_spline(false);
    // The pen is up only at record 3, which is also where the line turns.
    const float points[6][3] = {{0, 0, .5f}, {10, 0, .5f}, {20, 0, .5f}, {30, 0, 0}, {20, 10, .5f}, {20, 20, .5f}};
    engine.draw_init_points(points[0][0], points[0][1], 2.4f, points[0][2]);
    int corner = -1;
    for (int i = 1; i < 6; ++i)
        ASSERT_TRUE(engine.draw_lines(points[i][0], points[i][1], points[i][2], corner));
    int count = 0;
    // The second argument is the float offset of the corner. Corner 15 names record 3, and only
    // that record gets width 0, which interrupts the line there.
    float *lines = engine.get_orline(&count, 15);
    ASSERT_NE(lines, nullptr);
    ASSERT_EQ(count, 30);
    for (int i = 0; i < 6; ++i)
        EXPECT_FLOAT_EQ(lines[5 * i + 2], i == 3 ? 0.0f : 2.4f) << i;
    engine.freeMemory(lines);
    // With ink at the corner and at the newest record the line goes on.
    lines = engine.get_orline(&count, 10);
    ASSERT_NE(lines, nullptr);
    // Index 12 is the width of record 2, the corner at offset 10.
    EXPECT_FLOAT_EQ(lines[12], 2.4f);
    engine.freeMemory(lines);
}

// Pressures of seven samples and of the window after the last one. Sample 0 has left by then, so
// expected[0] belongs to sample 1.
struct PressureCase
{
    const char *name;
    float pressures[7];   // samples 0..6; sample 6 shifts the window
    float expected[6];    // window pressures afterwards
};

class PressureSmoothing : public ::testing::TestWithParam<PressureCase>
{
};

TEST_P(PressureSmoothing, WindowPressuresAfterSliding)
{
    const PressureCase c = GetParam();
    BezierLib engine;
    engine.draw_init_points(0.0f, 0.0f, 2.4f, c.pressures[0]);
    int corner = -1;
    for (int i = 1; i < 7; ++i)
        ASSERT_TRUE(engine.draw_lines(10.0f * i, 0.0f, c.pressures[i], corner));
    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR(record(engine, i)[2], c.expected[i], 1e-6f) << c.name << " record " << i;
}

// A change of 0.01 overwrites the whole window with the new value. The ramp from 0.2 to 0.6 is
// spread over five steps of 0.08. In the jump case the steps are -0.08 and run below zero without
// being clamped; only the newest record keeps its own 0.5. A new pressure of 0 slides the window
// and changes nothing else.
INSTANTIATE_TEST_SUITE_P(
    Table, PressureSmoothing,
    ::testing::Values(
        PressureCase{"small change copies", {0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.51f},
                     {0.51f, 0.51f, 0.51f, 0.51f, 0.51f, 0.51f}},
        PressureCase{"ramp", {0.2f, 0.2f, 0.2f, 0.2f, 0.2f, 0.2f, 0.6f},
                     {0.2f, 0.28f, 0.36f, 0.44f, 0.52f, 0.6f}},
        PressureCase{"jump restarts the ramp", {0.1f, 0.1f, 0.9f, 0.1f, 0.1f, 0.1f, 0.5f},
                     {0.1f, 0.02f, -0.06f, -0.14f, -0.22f, 0.5f}},
        PressureCase{"zero pressure leaves all", {0.1f, 0.1f, 0.9f, 0.1f, 0.1f, 0.1f, 0.0f},
                     {0.1f, 0.9f, 0.1f, 0.1f, 0.1f, 0.0f}}));

struct FirstWidthCase
{
    float pressure;
    float width;
};

class FirstWidth : public ::testing::TestWithParam<FirstWidthCase>
{
};

TEST_P(FirstWidth, ComesFromPressureAndPointWidth)
{
    const FirstWidthCase c = GetParam();
    BezierLib engine;
    engine.draw_init_points(0.0f, 0.0f, 2.4f, c.pressure);
    int count = 0;
    float *trails = nullptr;
    for (int i = 1; i <= 5; ++i) {
        engine.freeMemory(trails);
        trails = engine.draw_to_trails(10.0f * i, 0.0f, c.pressure, &count);
    }
    ASSERT_NE(trails, nullptr);
    EXPECT_NEAR(trails[2], c.width, 1e-5f);
    for (int i = 0; i < count; ++i)
        EXPECT_TRUE(std::isfinite(trails[i])) << i;
    engine.freeMemory(trails);
}

// The first width fits 2.4 + 2 * (pressure - 0.5): pressure 1.0 gives 3.4 and pressure 0 gives
// 1.4, so a stroke that begins without pressure still has a positive first width.
INSTANTIATE_TEST_SUITE_P(Table, FirstWidth,
                         ::testing::Values(FirstWidthCase{0.5f, 2.4f}, FirstWidthCase{1.0f, 3.4f},
                                           FirstWidthCase{0.0f, 1.4f}));

// How a record without pressure gets its width from its speed and from the turn it makes.
struct WidthStepCase
{
    const char *name;
    float speed;      // speed of the zero-pressure record
    float direction;  // its direction code; the record before it heads 4
    float width;
    unsigned int shortMoves;
};

class ZeroPressureWidth : public ::testing::TestWithParam<WidthStepCase>
{
};

TEST_P(ZeroPressureWidth, NoInkPaths)
{
    const WidthStepCase c = GetParam();
    BezierLib engine;
    // Needed only for the maximum speed, by which to_trails divides every speed. The window
    // pressures play no part, because source is passed in separately.
    fillWindow(engine, 6);  // maximum speed 10
    ASSERT_FLOAT_EQ(engine.max_speed(), 10.0f);
    // With 30 source floats and 10 trail floats the two records read source records 2 and 5.
    float source[30] = {};
    // Written as record offset plus field: 10, 20 and 25 are source records 2, 4 and 5. Record 4
    // is filled because it comes before the one that is read.
    source[10 + 2] = 0.5f;
    source[10 + 3] = 10.0f;
    source[20 + 2] = 0.5f;
    source[20 + 3] = 10.0f;
    source[25 + 2] = 0.0f;
    source[25 + 3] = c.speed;
    float trails[10] = {0.0f, 0.0f, 2.4f, 0.0f, 4.0f, 100.0f, 0.0f, 2.4f, 0.0f, c.direction};
    engine.to_trails(trails, 10, source, false);
    EXPECT_NEAR(trails[2], 2.4f, 1e-5f) << c.name;
    EXPECT_NEAR(trails[7], c.width, 1e-5f) << c.name;
    EXPECT_NEAR(trails[8], c.speed / 10.0f, 1e-6f) << c.name;
    EXPECT_EQ(engine.short_move_count(), c.shortMoves) << c.name;
}

// Speed 2 is a ratio of 0.2 and drops the width to 0 at once. At ratio 0.8 a turn from 4 to 12
// also gives 0 and puts the short move counter at 10, the value at which a short move without
// pressure is accepted. Going straight at the same speed keeps nine tenths of the previous width:
// 2.4 * 0.9 = 2.16.
INSTANTIATE_TEST_SUITE_P(
    Table, ZeroPressureWidth,
    ::testing::Values(WidthStepCase{"slow: below the delay threshold", 2.0f, 12.0f, 0.0f, 0},
                      WidthStepCase{"fast and turning", 8.0f, 12.0f, 0.0f, 10},
                      WidthStepCase{"fast and straight thins", 8.0f, 4.0f, 2.16f, 0}));

TEST(BezierLibWidths, ZeroMaximumSpeedGivesFiniteRatios)
{
    // Point rate 0 makes every speed 0, so the maximum speed stays 0.
    BezierLib engine;
    engine.set_point_rate(0);
    engine.draw_init_points(0.0f, 0.0f, 2.4f, 0.5f);
    for (int i = 1; i <= 12; ++i) {
        int count = 0;
        float *trails = engine.draw_to_trails(10.0f * i, 2.0f * (i % 3), 0.5f, &count);
        // The first four calls return null, since fewer than six samples are in the window.
        for (int k = 0; trails && k < count; k += 5) {
            EXPECT_TRUE(std::isfinite(trails[k + 2])) << i;
            // The ratio would be 0 / 0 here, so it has to come out as a plain 0 and not as NaN.
            EXPECT_FLOAT_EQ(trails[k + 3], 0.0f) << i;
        }
        engine.freeMemory(trails);
    }
    EXPECT_FLOAT_EQ(engine.max_speed(), 0.0f);
}

TEST(BezierLibWidths, TaperRunsDownToTheEndWidth)
{
    BezierLib engine;
    float trails[25];
    for (int i = 0; i < 5; ++i) {
        const float rec[5] = {10.0f * (i + 1), 0.0f, 3.0f, 0.0f, 4.0f};
        std::copy(rec, rec + 5, trails + 5 * i);
    }
    float unchanged[25];
    std::copy(trails, trails + 25, unchanged);
    EXPECT_FALSE(engine.optimize_trails_end(trails, 10, true));  // too early in the stroke
    EXPECT_FALSE(engine.optimize_trails_end(trails, 20, false)); // width not 0, not the end
    EXPECT_TRUE(std::equal(trails, trails + 25, unchanged));

    ASSERT_TRUE(engine.optimize_trails_end(trails, 20, true));
    // The offset 20 names the last record, not a float count. Width falls from 3.0 to the default
    // end width 1.0 over four equal steps of 0.5, so the record at that offset gets exactly the
    // end width.
    const float expected[] = {3.0f, 2.5f, 2.0f, 1.5f, 1.0f};
    for (int i = 0; i < 5; ++i)
        EXPECT_NEAR(trails[5 * i + 2], expected[i], 1e-6f) << i;

    // An end width at or above the reference leaves the stroke as it is.
    std::copy(unchanged, unchanged + 25, trails);
    // Equal to the reference width, the boundary case: no room is left for a taper.
    engine.set_end_width(3.0f);
    EXPECT_FALSE(engine.optimize_trails_end(trails, 20, true));
}

TEST(BezierLibSettings, BaseWidthSetsEndWidthAndDecrease)
{
    BezierLib engine;
    EXPECT_FLOAT_EQ(engine.end_width(), 1.0f);
    EXPECT_FLOAT_EQ(engine.width_decrease(), 2.0f);
    engine.set_base_width(3.0f);
    // One setter changes both values: base width 3.0 gives a tenth of itself as end width and
    // eight tenths as decrease.
    EXPECT_FLOAT_EQ(engine.end_width(), 0.3f);
    EXPECT_FLOAT_EQ(engine.width_decrease(), 2.4f);
}

TEST(BezierLibFinality, RecordsApproachingTheWindowAreNotFinal)
{
    BezierLib engine;
    fillWindow(engine, 6);  // second window record at (10, 0)
    // Four records whose distance to (10, 0) shrinks from 30 to 1. No record is farther away again
    // after the closest, so the nearest point is not yet settled and nothing may be final.
    float trails[20] = {40, 0, 2.4f, 0, 12, 30, 0, 2.4f, 0, 12, 20, 0, 2.4f, 0, 12, 11, 0, 2.4f, 0, 12};
    int out = -3;
    engine.draw_get_trails_predict(trails, 20, false, &out);
    EXPECT_EQ(out, 0);
    EXPECT_EQ(engine.drawn_from(), 0);

    // A null array or a count of 0 must leave the output alone, so the preset -3 survives both
    // calls.
    out = -3;
    engine.draw_get_trails_predict(nullptr, 20, false, &out);
    engine.draw_get_trails_predict(trails, 0, false, &out);
    EXPECT_EQ(out, -3);
}

// Widths of the nearest trail record and the one after it, with the final float offset they should
// lead to.
struct FinalityCase
{
    const char *name;
    // Passed on as the flag of draw_get_trails_predict; when set, the call also raises the short
    // move counter by one.
    bool zeroPressure;
    float widthAtNearest;
    float widthAfter;
    int expected;
};

class Finality : public ::testing::TestWithParam<FinalityCase>
{
};

TEST_P(Finality, FinalCountAroundTheNearestRecord)
{
    const FinalityCase c = GetParam();
    BezierLib engine;
    fillWindow(engine, 6);  // second window record at (10, 0)
    // Nearest to (10, 0) is record 2 (float 10); record 3 is further again.
    float trails[25] = {0, 0, 2.0f, 0, 4, 5, 0, 2.2f, 0, 4, 10, 1, c.widthAtNearest, 0, 4,
                        15, 0, c.widthAfter, 0, 4, 20, 0, 2.6f, 0, 4};
    int out = -1;
    const unsigned int before = engine.short_move_count();
    engine.draw_get_trails_predict(trails, 25, c.zeroPressure, &out);
    EXPECT_EQ(out, c.expected) << c.name;
    EXPECT_EQ(engine.short_move_count(), before + (c.zeroPressure ? 1u : 0u));
    if (out > 0) {
        // Offset 5 is the second window record, the one the nearest trail record was searched for.
        EXPECT_EQ(engine.drawn_from(), 5);
        if (trails[out + 2] > 0.0f) {
            // The width at the final offset is carried forward, for example 2.2 when the search
            // falls back to record 1.
            EXPECT_FLOAT_EQ(engine.get_last_width(), trails[out + 2]) << c.name;
            EXPECT_FLOAT_EQ(engine.last_positive_width(), trails[out + 2]) << c.name;
        }
    }
}

// Without pressure in the nearest record the result steps back from 10 to 5. With the zero
// pressure flag, a zero width at offset 15 moves the end to the record behind it, 20; if there is
// no zero width, the nearest record at 10 stands.
INSTANTIATE_TEST_SUITE_P(
    Table, Finality,
    ::testing::Values(FinalityCase{"up to the nearest", false, 2.4f, 2.5f, 10},
                      FinalityCase{"nearest without ink falls back", false, 0.0f, 2.5f, 5},
                      FinalityCase{"zero pressure ends past the zero width", true, 2.4f, 0.0f, 20},
                      FinalityCase{"zero pressure without a zero width", true, 2.4f, 2.5f, 10}));

TEST(BezierLibEnd, ShortStrokeGivesRawRecords)
{
    BezierLib engine;
    engine.draw_init_points(0.0f, 0.0f, 2.4f, 0.5f);
    int corner = -1;
    ASSERT_TRUE(engine.draw_lines(10.0f, 0.0f, 0.5f, corner));
    ASSERT_TRUE(engine.draw_lines(20.0f, 0.0f, 0.5f, corner));
    int count = 0;
    float *lines = engine.draw_get_lines(&count);
    ASSERT_NE(lines, nullptr);
    // Three records are too few for a spline, so the window is returned as it is, with the stroke
    // width in place of pressure.
    ASSERT_EQ(count, 15);
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(lines[5 * i], 10.0f * i);
        EXPECT_FLOAT_EQ(lines[5 * i + 2], 2.4f);
    }
    engine.freeMemory(lines);

    // An engine without a stroke returns null and leaves the count untouched.
    BezierLib empty;
    count = -1;
    EXPECT_EQ(empty.draw_get_lines(&count), nullptr);
    EXPECT_EQ(count, -1);
}

TEST(BezierLibEnd, FullWindowEndsWithATaperedSpline)
{
    BezierLib engine;
    fillWindow(engine, 9);
    int count = 0;
    float *lines = engine.draw_get_lines(&count);
    ASSERT_NE(lines, nullptr);
    ASSERT_GE(count, 20);
    // The end taper runs down to the end width at the last record.
    EXPECT_NEAR(lines[count - 5 + 2], engine.end_width(), 1e-5f);
    // Width must not grow anywhere along the final piece; the small allowance covers rounding
    // only.
    for (int i = 5; i < count; i += 5)
        EXPECT_LE(lines[i + 2], lines[i - 5 + 2] + 1e-5f) << i;
    engine.freeMemory(lines);
}

TEST(BezierLibBadInput, NonFiniteSamplesAreRejected)
{
    BezierLib engine;
    fillWindow(engine, 6);
    // Covers NaN and both infinities, spread over x, y and pressure, since one bad value in any of
    // them has to reject the sample.
    const float bad[][3] = {{NAN, 0, 0.5f}, {0, INFINITY, 0.5f}, {70, 0, NAN}, {-INFINITY, 5, 0.5f}};
    for (const auto &b : bad) {
        int count = -1;
        EXPECT_EQ(engine.draw_to_trails(b[0], b[1], b[2], &count), nullptr);
        EXPECT_EQ(count, -1);
    }
    // Still six records, so no rejected sample pushed an older one out of the window.
    EXPECT_EQ(engine.used_count(), 30);
    int n = 0;
    const float *window = engine.draw_get_origins(&n);
    for (int i = 0; i < n; ++i)
        EXPECT_TRUE(std::isfinite(window[i]));
}

TEST(BezierLibBadInput, RepeatedAndBackwardSamplesStayFinite)
{
    BezierLib engine;
    engine.draw_init_points(0.0f, 0.0f, 2.4f, 0.5f);
    // Back and forth over the same few points, with pressure dropping out now and then.
    const float path[][3] = {{10, 0, 0.5f}, {0, 0, 0.5f}, {10, 0, 0.0f}, {0, 0, 0.5f}, {10, 0, 0.5f},
                             {10, 0, 0.5f}, {0, 0, 0.0f}, {10, 0, 0.5f}, {0, 0, 0.5f}, {10, 0, 0.5f},
                             {0, 0, 0.0f}, {0, 0, 0.0f}, {10, 0, 0.5f}, {0, 10, 0.5f}, {0, 0, 0.5f}};
    for (const auto &p : path) {
        int count = 0;
        float *trails = engine.draw_to_trails(p[0], p[1], p[2], &count);
        int finalCount = 0;
        // Early calls pass a null array with count 0 here, which must leave finalCount at its
        // initial 0.
        engine.draw_get_trails_predict(trails, count, p[2] == 0.0f, &finalCount);
        EXPECT_LE(finalCount, count);
        for (int k = 0; trails && k < count; ++k)
            EXPECT_TRUE(std::isfinite(trails[k])) << k;
        engine.freeMemory(trails);
    }
    int count = 0;
    float *lines = engine.draw_get_lines(&count);
    for (int k = 0; lines && k < count; ++k)
        EXPECT_TRUE(std::isfinite(lines[k])) << k;
    engine.freeMemory(lines);
}

// Inputs for the second of two trail records, whose width depends on the first record's width, on
// its own pressure and on its speed.
struct PressureWidthCase
{
    const char *name;
    float firstPressure;     // gives the first width, the reference for damping
    float previousPressure;  // source record before the one read
    float pressure;
    float speed;
    float direction;         // the record before heads 4
    float width;
    // Pressure that to_trails leaves in the source array, which it changes in place when it limits
    // the width.
    float rewrittenPressure;
};

class PressureWidth : public ::testing::TestWithParam<PressureWidthCase>
{
};

TEST_P(PressureWidth, WidthFollowsPressureAndIsDamped)
{
    const PressureWidthCase c = GetParam();
    BezierLib engine;
    fillWindow(engine, 6);  // maximum speed 10
    float source[30] = {};
    source[10 + 2] = c.firstPressure;
    source[10 + 3] = 10.0f;
    source[20 + 2] = c.previousPressure;
    source[20 + 3] = 10.0f;
    source[25 + 2] = c.pressure;
    source[25 + 3] = c.speed;
    float trails[10] = {0.0f, 0.0f, 2.4f, 0.0f, 4.0f, 100.0f, 0.0f, 2.4f, 0.0f, c.direction};
    engine.to_trails(trails, 10, source, false);
    // The first width from pressure 0.2: 2.4 + 2 * (0.2 - 0.5) = 1.8. Every case starts from this
    // value.
    EXPECT_NEAR(trails[2], 1.8f, 1e-5f) << c.name;
    EXPECT_NEAR(trails[7], c.width, 1e-4f) << c.name;
    EXPECT_NEAR(source[25 + 2], c.rewrittenPressure, 1e-4f) << c.name;
    EXPECT_NEAR(engine.get_last_width(), c.width, 1e-4f) << c.name;
}

// Undamped, the width is 2.4 * pressure, so pressure 1.0 asks for 2.4. At speed 5 going straight,
// growth from 1.8 stops at 1.8 * 1.2 = 2.16, and the pressure is rewritten to 2.16 / 2.4 = 0.9 to
// match. At speed 2, or in a turn, the full 2.4 is reached. The resting pen is the exception: its
// width stays near 1.8 while its pressure remains 0.5.
INSTANTIATE_TEST_SUITE_P(
    Table, PressureWidth,
    ::testing::Values(PressureWidthCase{"growth damped", 0.2f, 0.5f, 1.0f, 5.0f, 4.0f, 2.16f, 0.9f},
                      PressureWidthCase{"slow growth allowed", 0.2f, 0.5f, 1.0f, 2.0f, 4.0f, 2.4f, 1.0f},
                      PressureWidthCase{"turning is not damped", 0.2f, 0.5f, 1.0f, 5.0f, 12.0f, 2.4f, 1.0f},
                      PressureWidthCase{"pressure drop damped", 0.2f, 0.55f, 0.25f, 5.0f, 4.0f, 0.972f, 0.405f},
                      PressureWidthCase{"fast thinning damped", 0.2f, 0.3f, 0.3f, 8.0f, 4.0f, 1.4544f, 0.606f},
                      PressureWidthCase{"resting pen", 0.2f, 0.5f, 0.5f, 0.0f, 4.0f, 1.752f, 0.5f}));

struct MappingCase
{
    int count;                 // trail floats, against 30 source floats
    std::vector<int> records;  // source record read for each trail record
};

class SourceMapping : public ::testing::TestWithParam<MappingCase>
{
};

TEST_P(SourceMapping, TrailRecordsReadTheirShareOfTheWindow)
{
    const MappingCase c = GetParam();
    BezierLib engine;
    fillWindow(engine, 6);
    // Pressures this low give negative first widths, so every record takes the first-width
    // formula and its width tells which source record it read.
    float source[30] = {};
    // Each source record gets its own pressure, 0.01 apart, which puts the resulting widths 0.02
    // apart, far more than the tolerance of 1e-5.
    for (int k = 0; k < 6; ++k)
        source[5 * k + 2] = -0.8f - 0.01f * static_cast<float>(k);
    std::vector<float> trails(static_cast<std::size_t>(c.count), 0.0f);
    for (int i = 0; i < c.count; i += 5) {
        trails[static_cast<std::size_t>(i)] = 10.0f * static_cast<float>(i);
        trails[static_cast<std::size_t>(i + 2)] = 2.4f;
        trails[static_cast<std::size_t>(i + 4)] = 4.0f;
    }
    engine.to_trails(trails.data(), c.count, source, false);
    ASSERT_EQ(static_cast<std::size_t>(c.count / 5), c.records.size());
    for (std::size_t r = 0; r < c.records.size(); ++r) {
        // The first-width formula with these pressures: 2.4 + 2 * (-0.8 - 0.5) = -0.2 for source
        // record 0, and 0.02 less for each further one.
        const float expected = -0.2f - 0.02f * static_cast<float>(c.records[r]);
        EXPECT_NEAR(trails[5 * r + 2], expected, 1e-5f) << "count " << c.count << " record " << r;
    }
}

// The last trail record reads the newest source record in each case. With more trail records than
// source records some are read repeatedly, and not evenly: for 60 floats record 4 is read three
// times and record 5 once.
INSTANTIATE_TEST_SUITE_P(
    Table, SourceMapping,
    ::testing::Values(MappingCase{10, {2, 5}}, MappingCase{30, {0, 1, 2, 3, 4, 5}},
                      MappingCase{40, {0, 1, 2, 2, 3, 4, 4, 5}},
                      MappingCase{60, {0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 4, 5}}));
