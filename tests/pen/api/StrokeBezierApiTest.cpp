/*
 * Feeds pen events to the stroke engine through its C-style functions and checks the points that
 * come back. A test sends events with inPoint; the engine answers through the registered callback,
 * which fills a recorder, and the assertions read the recorder's list. Clearing that list between
 * events separates what the next event delivers from what came before. Strokes are drawn with
 * pressure and brought to their end by an event with zero pressure, whose flushed points and
 * closing point are then examined. The tests at the end call the batch functions, null handles,
 * the engine interface and the trace output directly.
 */
#include "PenTestSupport.h"
#include "StrokeBezier.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// gtest builds a new object for each test, so handle and recorder start fresh and no open stroke
// carries over from one test to the next.
class Pen : public ::testing::Test
{
protected:
    void SetUp() override
    {
        handle = getBezier();
        // A failure here skips the test body but still runs TearDown, which then passes a null
        // handle to destroyBezier; NullHandlesDoNothing requires that call to be harmless.
        ASSERT_NE(handle, nullptr);
        // The engine receives the recorder's address, so the recorder must outlive the handle. As
        // a member it is destroyed after TearDown has released the handle.
        initialize(handle, &PenRecorder::callback, &recorder);
        setPenWidth(handle, 2.4f);
    }
    void TearDown() override { destroyBezier(handle); }

    // Touching samples i = from .. to - 1 of the test path, with 10-bit pressure.
    void draw(int from, int to, short state = 0x11, float step = 8.0f)
    {
        for (int i = from; i < to; ++i) {
            float x, y, p;
            strokeSample(i, step, x, y, p);
            // The pressure is scaled by 1023 and cut to a whole number, as a digitizer would
            // report it: 0.5 becomes 511.
            inPoint(handle, x, y, std::floor(p * 1023.0f), state);
        }
    }

    // Distance from (x, y) to the polyline through samples from .. to - 1.
    static float distanceToPath(float x, float y, int from, int to, float step = 8.0f)
    {
        // This start value is returned unchanged when the range holds a single sample, since there
        // is no segment to measure; callers need at least two samples.
        float best = 1e9f;
        float px = 0, py = 0, pp = 0;
        strokeSample(from, step, px, py, pp);
        for (int i = from + 1; i < to; ++i) {
            float qx, qy, qp;
            strokeSample(i, step, qx, qy, qp);
            const float vx = qx - px, vy = qy - py;
            const float len2 = vx * vx + vy * vy;
            // t is the foot of the perpendicular as a fraction of the segment. A zero-length
            // segment gets 0, which avoids dividing by zero and measures to its start. Clamping
            // keeps the foot on the segment: for (0,0)-(10,0) and the point (15,0), t = 1.5
            // becomes 1 and the distance is 5.
            float t = len2 > 0 ? ((x - px) * vx + (y - py) * vy) / len2 : 0.0f;
            t = std::min(1.0f, std::max(0.0f, t));
            best = std::min(best, std::hypot(x - (px + t * vx), y - (py + t * vy)));
            px = qx;
            py = qy;
        }
        return best;
    }

    BezierController *handle = nullptr;
    PenRecorder recorder;
};

} // namespace

TEST_F(Pen, HoverWithoutStrokeIsPassedOn)
{
    // With no stroke open, a zero-pressure event comes straight back as one point with its own
    // position and state, and with width 0.
    inPoint(handle, 5.0f, 6.0f, 0.0f, 0x10);
    ASSERT_EQ(recorder.points.size(), 1u);
    const PenPoint &p = recorder.points[0];
    EXPECT_EQ(p.x, 5.0f);
    EXPECT_EQ(p.y, 6.0f);
    EXPECT_EQ(p.width, 0.0f);
    EXPECT_EQ(p.speedRatio, 0.0f);
    EXPECT_EQ(p.state, 0x10);
}

TEST_F(Pen, NothingComesBackUntilTheWindowIsFull)
{
    // Five samples are one short of the six-sample window, so nothing may be delivered yet. The
    // next seven go past it and points must appear while the pen is still down.
    draw(0, 5);
    EXPECT_TRUE(recorder.points.empty());
    draw(5, 12);
    EXPECT_FALSE(recorder.points.empty());
    for (const PenPoint &p : recorder.points)
        EXPECT_EQ(p.state, 0x11);
}

// One stroke and the state its closing point must carry. In the table upState is openState with
// the lowest bit cleared, such as 0x21 and 0x20.
struct StrokeCase
{
    short openState;
    int upState;
    int samples;
};

// Pen already derives from ::testing::Test, so the parameter comes in through WithParamInterface;
// TestWithParam would bring in a second Test base.
class PenStrokes : public Pen, public ::testing::WithParamInterface<StrokeCase>
{
};

TEST_P(PenStrokes, PenUpDeliversTheRestAndClosesWithTheUpCode)
{
    const StrokeCase c = GetParam();
    draw(0, c.samples, c.openState);
    // Remembers how much arrived while drawing, so that the pen-up can be shown to add points of
    // its own.
    const std::size_t during = recorder.points.size();
    float lastX, lastY, lastP;
    strokeSample(c.samples - 1, 8.0f, lastX, lastY, lastP);
    // The pen-up event itself carries state 0. The closing point's code therefore has to come from
    // the stroke's own state, not from this event.
    inPoint(handle, lastX, lastY, 0.0f, 0);
    ASSERT_GT(recorder.points.size(), during);
    const PenPoint &close = recorder.points.back();
    EXPECT_EQ(close.width, 0.0f);
    EXPECT_EQ(close.speedRatio, 0.0f);
    EXPECT_EQ(close.state, c.upState);
    EXPECT_TRUE(recorder.allFinite());
    // The bound leaves out the last point, which closes the stroke with width 0 and the up code;
    // the points before it must be visible and still carry the touching state. Widths may swell to
    // less than 1.5 times the pen width, 3.6 here, and smoothing may move a point by up to 4
    // units, half a sample step.
    for (std::size_t i = 0; i + 1 < recorder.points.size(); ++i) {
        const PenPoint &p = recorder.points[i];
        EXPECT_EQ(p.state, c.openState) << i;
        EXPECT_GT(p.width, 0.0f) << i;
        EXPECT_LT(p.width, 2.4f * 1.5f) << i;
        EXPECT_GE(p.speedRatio, 0.0f) << i;
        EXPECT_LE(distanceToPath(p.x, p.y, 0, c.samples), 4.0f) << i;
    }
    // The smoothed points walk along the stroke from its start to its end.
    EXPECT_LT(recorder.points.front().x, 100.0f + 8.0f * 2);
    // size() - 2 is the last drawn point, since the closing point takes the last place. It may lag
    // behind the final sample by two steps, 16 units.
    EXPECT_GT(recorder.points[recorder.points.size() - 2].x, lastX - 8.0f * 2);

    // The next hover is no longer part of the stroke.
    recorder.points.clear();
    // A state other than the stroke's shows that the point comes from this event and not from
    // something left over.
    inPoint(handle, 1.0f, 2.0f, 0.0f, 0x20);
    ASSERT_EQ(recorder.points.size(), 1u);
    EXPECT_EQ(recorder.points[0].state, 0x20);
}

// Eight samples barely exceed the window, while 40 and 200 keep it sliding for longer; each row
// also uses another touching state.
INSTANTIATE_TEST_SUITE_P(Table, PenStrokes,
                         ::testing::Values(StrokeCase{0x11, 0x10, 8}, StrokeCase{0x21, 0x20, 40},
                                           StrokeCase{0x31, 0x30, 200}));

TEST_F(Pen, TapsAndShortStrokesAreDeliveredRaw)
{
    // All counts stay below the six-sample window. The cases share one handle, so a short stroke
    // that left samples behind would spoil the next case.
    struct Case { int samples; };
    const Case cases[] = {{1}, {3}, {5}};
    for (const Case &c : cases) {
        recorder.points.clear();
        for (int i = 0; i < c.samples; ++i)
            inPoint(handle, 50.0f + 10.0f * i, 60.0f, 600.0f, 0x21);
        EXPECT_TRUE(recorder.points.empty()) << c.samples;
        // The pen-up lies far from the stroke, and its position must not show up. For three
        // samples the points are x = 50, 60, 70 and then a closing point at 70, not at 99.
        inPoint(handle, 99.0f, 99.0f, 0.0f, 0);
        // Every sample as it came, with the pen width, then the closing point on the last one.
        ASSERT_EQ(recorder.points.size(), static_cast<std::size_t>(c.samples + 1)) << c.samples;
        for (int i = 0; i < c.samples; ++i) {
            EXPECT_EQ(recorder.points[i].x, 50.0f + 10.0f * i);
            // The width is the one set in SetUp, whatever the pressure of 600 would otherwise
            // give.
            EXPECT_EQ(recorder.points[i].width, 2.4f);
            EXPECT_EQ(recorder.points[i].state, 0x21);
        }
        const PenPoint &close = recorder.points.back();
        EXPECT_EQ(close.x, 50.0f + 10.0f * (c.samples - 1));
        EXPECT_EQ(close.width, 0.0f);
        EXPECT_EQ(close.state, 0x20);
    }
}

TEST_F(Pen, TouchAfterAZeroPressureEventStartsANewStroke)
{
    draw(0, 20);
    float x, y, p;
    strokeSample(20, 8.0f, x, y, p);
    // This event leaves the stroke open. Clearing the recorder afterwards makes sure that the
    // points checked next were caused by the following touch alone.
    inPoint(handle, x, y, 0.0f, 0x11);  // touching, but without pressure
    recorder.points.clear();
    inPoint(handle, 900.0f, 700.0f, 512.0f, 0x11);
    // The open stroke is flushed and closed.
    ASSERT_FALSE(recorder.points.empty());
    EXPECT_EQ(recorder.points.back().width, 0.0f);
    EXPECT_EQ(recorder.points.back().state, 0x10);
    // The new touch is at x = 900, so a flushed point beyond 500 would mean that the old stroke
    // had been drawn towards the new one.
    for (const PenPoint &pt : recorder.points)
        EXPECT_LT(pt.x, 500.0f);

    // The new stroke starts at the new position.
    recorder.points.clear();
    // Counting starts at 1 because the touch at x = 900 was already sent above and is the new
    // stroke's first sample; the last one is at 980.
    for (int i = 1; i <= 10; ++i)
        inPoint(handle, 900.0f + 8.0f * i, 700.0f, 512.0f, 0x11);
    inPoint(handle, 980.0f, 700.0f, 0.0f, 0);
    ASSERT_FALSE(recorder.points.empty());
    for (const PenPoint &pt : recorder.points) {
        // Allows 10 units to the left of the start. A line joining the old stroke to the new one
        // would fall below this bound or leave y = 700.
        EXPECT_GE(pt.x, 890.0f);
        EXPECT_NEAR(pt.y, 700.0f, 1e-3f);
    }
    EXPECT_EQ(recorder.points.back().state, 0x10);
}

TEST_F(Pen, NoPressureModeEndsWithTrackEnd)
{
    // Without pressure mode the width stays at the set value, even though draw still sends
    // changing pressures.
    setPressStatus(handle, false);
    draw(0, 30);
    const std::size_t during = recorder.points.size();
    ASSERT_GT(during, 0u);
    for (const PenPoint &p : recorder.points) {
        EXPECT_EQ(p.state, 0x11);
        EXPECT_FLOAT_EQ(p.width, 2.4f);
    }
    inPoint(handle, 333.0f, 444.0f, 0.0f, 0x10);
    // At least two points must follow: one or more from the rest of the stroke, with state 0, and
    // the final one. Unlike the closing point in pressure mode, the final one takes the position
    // and state of the end event.
    ASSERT_GT(recorder.points.size(), during + 1);
    for (std::size_t i = during; i + 1 < recorder.points.size(); ++i)
        EXPECT_EQ(recorder.points[i].state, 0) << i;
    const PenPoint &last = recorder.points.back();
    EXPECT_EQ(last.x, 333.0f);
    EXPECT_EQ(last.y, 444.0f);
    EXPECT_EQ(last.width, 0.0f);
    EXPECT_EQ(last.state, 0x10);

    // Hovering afterwards passes the events on without repeating the stroke.
    recorder.points.clear();
    inPoint(handle, 1.0f, 1.0f, 0.0f, 0x10);
    inPoint(handle, 2.0f, 1.0f, 0.0f, 0x10);
    // Two events in, two points out: a repeated flush of the finished stroke would raise the
    // count.
    ASSERT_EQ(recorder.points.size(), 2u);
    EXPECT_EQ(recorder.points[1].x, 2.0f);
    EXPECT_EQ(recorder.points[1].width, 0.0f);
}

TEST_F(Pen, ZeroPointRateKeepsRatiosFinite)
{
    // A rate of zero would give infinity or NaN if it were used as a divisor. The check comes
    // after the pen-up, so the flushed points are covered as well.
    setPointRate(handle, 0);
    draw(0, 40);
    inPoint(handle, 0.0f, 0.0f, 0.0f, 0);
    ASSERT_FALSE(recorder.points.empty());
    EXPECT_TRUE(recorder.allFinite());
}

TEST_F(Pen, RepeatedAndOutOfOrderSamplesNeverBreakTheStroke)
{
    // The pen stops, jumps back and repeats itself, with a few samples that are not numbers.
    const float path[][3] = {{10, 10, 500}, {10, 10, 500}, {10, 10, 500}, {40, 10, 500}, {20, 10, 500},
                             {60, 10, 500}, {60, 10, 0},   {30, 40, 500}, {NAN, 5, 500}, {80, 12, 500},
                             {10, 10, 500}, {90, 10, 500}, {90, 10, 500}, {0, INFINITY, 3}, {95, 60, 800},
                             {96, 61, 800}, {20, 20, 100}, {120, 20, 100}, {-50, -50, 1023}, {130, 20, 20}};
    // Each row is x, y and pressure, and all are sent as touching. The row {60, 10, 0} is
    // therefore a touch without pressure in mid-stroke, followed by a sample that has pressure
    // again.
    for (const auto &s : path)
        inPoint(handle, s[0], s[1], s[2], 0x11);
    inPoint(handle, 130.0f, 20.0f, 0.0f, 0);
    EXPECT_TRUE(recorder.allFinite());
    ASSERT_FALSE(recorder.points.empty());
    EXPECT_EQ(recorder.points.back().width, 0.0f);
}

TEST_F(Pen, EventsBeforeInitializeAreProcessedSilently)
{
    // A second handle is needed because SetUp has already initialized the fixture's own. Its first
    // twenty samples find no callback; the stroke must still be tracked, so that the recorder
    // attached later receives the closing point at pen-up.
    BezierController *other = getBezier();
    setPenWidth(other, 2.4f);
    for (int i = 0; i < 20; ++i)
        inPoint(other, 10.0f * i, 0.0f, 500.0f, 0x11);
    PenRecorder late;
    initialize(other, &PenRecorder::callback, &late);
    inPoint(other, 200.0f, 0.0f, 0.0f, 0);
    ASSERT_FALSE(late.points.empty());
    EXPECT_EQ(late.points.back().state, 0x10);
    destroyBezier(other);
}

TEST_F(Pen, BatchFunctionsGoThroughTheHandle)
{
    // Two points as x, y, width. The returned count is in floats: five outline records of three
    // floats make 15, and path[1] is 2 because the outline runs half the width of 4 beside the
    // line.
    float stroke[] = {0, 0, 4, 10, 0, 4};
    int count = 0;
    float *path = toPath(handle, stroke, 6, &count);
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(count, 15);
    EXPECT_NEAR(path[1], 2.0f, 1e-4f);
    freeMemory(handle, path);

    // Four x, y pairs without widths. More than 8 floats must come back, so the curve is denser
    // than its input; a single pair or a negative last argument gives null.
    float points[] = {0, 0, 10, 3, 20, 0, 30, 3};
    float *curve = toSpline(handle, points, 8, &count, 0);
    ASSERT_NE(curve, nullptr);
    EXPECT_GT(count, 8);
    freeMemory(handle, curve);
    EXPECT_EQ(toSpline(handle, points, 2, &count, 0), nullptr);
    EXPECT_EQ(toSpline(handle, points, 8, &count, -1), nullptr);

    // Three samples as x, y, pressure. The outline has both sides and the closing record, 2 * 3 +
    // 1 = 7 records of three floats.
    float samples[] = {0, 0, 0.5f, 60, 0, 0.5f, 120, 0, 0.5f};
    float *outline = toTrailsPath(handle, samples, 9, &count);
    ASSERT_NE(outline, nullptr);
    EXPECT_EQ(count, 3 * 7);
    freeMemory(handle, outline);
    freeMemory(handle, nullptr);
}

// Previously a batch outline made while a pressure-mode stroke hovered left the engine's window
// count at five floats per batch sample: the next pen event then wrote past the six-sample window
// and the stroke's remaining points came out as garbage.
TEST_F(Pen, BatchCallWhileAStrokeHoversLeavesTheStrokeAlone)
{
    struct Case
    {
        const char *name;
        int batchSamples;
    };
    // The sizes fall on both sides of the 100 samples up to which toTrailsPath fits a curve, so
    // both of its ways are taken.
    const Case cases[] = {{"few samples", 7}, {"many samples", 40}, {"beyond the curve fit", 120}};
    for (const Case &c : cases) {
        // The same pen events twice: once with a batch call in the hover gap, once without.
        auto play = [&](bool batch) {
            // Each run gets its own handle, so the two start from the same state and the batch
            // call is the one difference between them.
            BezierController *pen = getBezier();
            PenRecorder seen;
            initialize(pen, &PenRecorder::callback, &seen);
            setPenWidth(pen, 2.4f);
            float x = 0, y = 0, p = 0;
            for (int i = 0; i < 14; ++i) {
                strokeSample(i, 8.0f, x, y, p);
                inPoint(pen, x, y, std::floor(p * 1023.0f), 0x11);
            }
            // The pen lifts where it stands: the stroke stays open while it hovers.
            inPoint(pen, x + 0.5f, y, 0.0f, 0x10);
            if (batch) {
                std::vector<float> samples;
                for (int i = 0; i < c.batchSamples; ++i) {
                    samples.push_back(400.0f + 30.0f * static_cast<float>(i));
                    samples.push_back(300.0f + 5.0f * static_cast<float>(i % 3));
                    samples.push_back(0.6f);
                }
                int count = 0;
                float *outline = toTrailsPath(pen, samples.data(), static_cast<int>(samples.size()), &count);
                EXPECT_NE(outline, nullptr) << c.name;
                freeMemory(pen, outline);
            }
            // These events come after the batch call and still belong to the open stroke, so they
            // would expose a changed window. The last one, with state 0, flushes and closes it.
            inPoint(pen, x, y + 0.5f, 0.0f, 0x10);
            inPoint(pen, x + 9.0f, y + 2.0f, 0.0f, 0x10);
            inPoint(pen, x + 9.0f, y + 2.0f, 0.0f, 0);
            destroyBezier(pen);
            return seen.points;
        };
        const std::vector<PenPoint> without = play(false);
        const std::vector<PenPoint> with = play(true);
        // Equal sizes are asserted first because the loop below indexes both lists.
        ASSERT_EQ(with.size(), without.size()) << c.name;
        ASSERT_FALSE(with.empty()) << c.name;
        for (std::size_t i = 0; i < with.size(); ++i) {
            // Exact comparison is right here: both runs do the same arithmetic on the same input,
            // so even a tiny difference must come from the batch call.
            EXPECT_EQ(with[i].x, without[i].x) << c.name << " point " << i;
            EXPECT_EQ(with[i].y, without[i].y) << c.name << " point " << i;
            EXPECT_EQ(with[i].width, without[i].width) << c.name << " point " << i;
            EXPECT_EQ(with[i].state, without[i].state) << c.name << " point " << i;
        }
        EXPECT_EQ(with.back().width, 0.0f) << c.name;
        EXPECT_EQ(with.back().state, 0x10) << c.name;
    }
}

TEST(PenHandles, NullHandlesDoNothing)
{
    float v[] = {0, 0, 4, 10, 0, 4};
    // The value -1 shows whether a refused call writes to count; with a null handle it must stay
    // as it is.
    int count = -1;
    destroyBezier(nullptr);
    DestroyBezierInstance(nullptr);
    initialize(nullptr, &PenRecorder::callback, nullptr);
    inPoint(nullptr, 1, 2, 3, 0x11);
    EXPECT_EQ(toPath(nullptr, v, 6, &count), nullptr);
    EXPECT_EQ(toSpline(nullptr, v, 6, &count, 0), nullptr);
    EXPECT_EQ(toTrailsPath(nullptr, v, 6, &count), nullptr);
    EXPECT_EQ(count, -1);
    // The setters return nothing to check, so getting through these calls without a crash is the
    // test.
    setPressStatus(nullptr, false);
    setIsSpline(nullptr, false);
    setPointRate(nullptr, 1);
    setPointGapTime(nullptr, 1);
    setPenWidth(nullptr, 1);
    setPointDelay(nullptr, 1);
    setPointDamping(nullptr, 1);
    setPointSpeedLimit(nullptr, 1);
    setBaseWidth(nullptr, 1);
    setEndWidth(nullptr, 1);
    setWidthDecrease(nullptr, 1);
    freeMemory(nullptr, nullptr);
}

TEST(PenEngine, EngineInstanceThroughItsInterface)
{
    BezierLibController *engine = GetBezierInstance();
    ASSERT_NE(engine, nullptr);
    // Takes x, y, width and pressure. The window stores five floats for the sample, with the
    // pressure, not the width, at index 2.
    engine->draw_init_points(1.0f, 2.0f, 3.0f, 0.5f);
    int count = 0;
    const float *window = engine->draw_get_origins(&count);
    EXPECT_EQ(count, 5);
    EXPECT_EQ(window[0], 1.0f);
    EXPECT_EQ(window[1], 2.0f);
    EXPECT_EQ(window[2], 0.5f);
    // The window is the engine's own; handing it back releases nothing.
    engine->freeMemory(const_cast<float *>(window));
    // Reading the window again after handing it back proves that the engine still holds it.
    EXPECT_EQ(engine->draw_get_origins(&count)[0], 1.0f);
    float stroke[] = {0, 0, 4, 0, 10, 4};
    float *path = engine->to_path(stroke, 6, &count);
    ASSERT_NE(path, nullptr);
    EXPECT_NEAR(path[0], -2.0f, 1e-4f);  // mirrored side of a move down
    engine->freeMemory(path);
    DestroyBezierInstance(engine);
}

TEST(PenTrace, WritesTheLineToStandardOutput)
{
    ::testing::internal::CaptureStdout();
    // The arguments are formatted as in printf and a line end is added to each message, also when
    // there is nothing to format.
    TraceMsgA("%d-%s", 5, "pen");
    TraceMsgA("plain");
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "5-pen\nplain\n");
}
