/*
 * Checks what pen settings and pen events do to the engine behind a CBezierWrapper. The tests
 * drive the wrapper, then read the result back from its engine, through width getters or the
 * window of recent points, or from its stroke state. Each case builds its own wrapper, so no
 * stroke carries over.
 */
#include "BezierLib.h"
#include "BezierWrapper.h"
#include "PenTestSupport.h"

#include <gtest/gtest.h>

TEST(BezierWrapper, PenWidthAlsoSetsTheEngineBaseWidth)
{
    CBezierWrapper wrapper;
    wrapper.setPenWidth(3.0f);
    auto *engine = static_cast<BezierLib *>(wrapper.engine());
    EXPECT_FLOAT_EQ(engine->end_width(), 0.3f);
    EXPECT_FLOAT_EQ(engine->width_decrease(), 2.4f);
}

TEST(BezierWrapper, StrokeStartHandsThePenWidthToTheEngine)
{
    CBezierWrapper wrapper;
    wrapper.setPenWidth(5.0f);
    wrapper.inPoint(10.0f, 10.0f, 512.0f, 0x11);
    auto *engine = static_cast<BezierLib *>(wrapper.engine());
    EXPECT_TRUE(wrapper.inStroke());
    EXPECT_FLOAT_EQ(engine->point_width(), 5.0f);
    int count = 0;
    const float *window = engine->draw_get_origins(&count);
    ASSERT_EQ(count, 5);
    // The third value of the window is the first point's pressure, scaled by 1023: 512 becomes
    // about 0.5005.
    EXPECT_NEAR(window[2], 512.0f / 1023.0f, 1e-6f);
}

TEST(BezierWrapper, TouchCodes)
{
    const int touching[] = {0x11, 0x21, 0x31};
    const int lifted[] = {0, 0x10, 0x20, 0x30, 0x12, 0x01, 0x41, -1};
    for (int s : touching)
        EXPECT_TRUE(CBezierWrapper::isTouching(s)) << s;
    for (int s : lifted)
        EXPECT_FALSE(CBezierWrapper::isTouching(s)) << s;
}

TEST(BezierWrapper, NoPressureStartUsesTheMarkerPressure)
{
    struct Case { bool pressStatus; float pressure; };
    const Case cases[] = {{true, -1.0f / 1023.0f}, {false, -1.0f}};
    for (const Case &c : cases) {
        CBezierWrapper wrapper;
        wrapper.setPenWidth(2.4f);
        wrapper.setPressStatus(c.pressStatus);
        wrapper.Optimization(10.0f, 10.0f, 300, 0x11);
        int count = 0;
        const float *window = wrapper.engine()->draw_get_origins(&count);
        ASSERT_EQ(count, 5);
        // The 300 passed in must not show up at the start of a stroke. The marker is -1, and with
        // pressure on it goes through the same division by 1023.
        EXPECT_FLOAT_EQ(window[2], c.pressure);
    }
}

TEST(BezierWrapper, EventsThatAreNotNumbersAreIgnored)
{
    PenRecorder recorder;
    CBezierWrapper wrapper;
    wrapper.initialize(&PenRecorder::callback, &recorder);
    wrapper.inPoint(NAN, 1.0f, 0.0f, 0x10);
    wrapper.inPoint(1.0f, INFINITY, 0.0f, 0x11);
    wrapper.inPoint(1.0f, 1.0f, NAN, 0x11);
    EXPECT_TRUE(recorder.points.empty());
    EXPECT_FALSE(wrapper.inStroke());
    // Pressure beyond the int range saturates instead of overflowing.
    wrapper.inPoint(1.0f, 1.0f, 1e30f, 0x11);
    // Only an accepted event opens a stroke, so this shows the huge pressure was not dropped like
    // the three events above.
    EXPECT_TRUE(wrapper.inStroke());
}
