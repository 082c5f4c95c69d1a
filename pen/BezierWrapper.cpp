/*
 * Feeds raw pen events into the engine and passes the points it computes to the callback. inPoint
 * drops unusable events and picks OptimizationEx in pressure mode or Optimization otherwise.
 * Either one opens the engine's stroke on the first touch, asks for a buffer of records on later
 * events, delivers the final part of it and hands the buffer back to the engine. m_inStroke,
 * m_emitted and m_endReached carry the stroke from one event to the next and are shared by both
 * modes.
 */
#include "BezierWrapper.h"

#include "StrokeBezier.h"

#include <cmath>

namespace {

// Floats per record: x, y, width and speed ratio are read here, the fifth is only stepped over.
// Counts and offsets such as m_emitted are in floats, so 15 means three records.
constexpr int R = 5;
constexpr float kFullPressure = 1023.0f;

// Pen pressure arrives as a float and is used as an int; keep the conversion defined.
int truncatePressure(float pressure)
{
    if (!(pressure > -2147483520.0f))
        return pressure > 0.0f ? 2147483520 : -2147483520;
    // This is the largest float that fits an int; the next one up is 2147483648, and casting that
    // would be undefined.
    if (pressure > 2147483520.0f)
        return 2147483520;
    return static_cast<int>(pressure);
}

} // namespace

CBezierWrapper::CBezierWrapper()
    : m_engine(GetBezierInstance())
{
}

CBezierWrapper::~CBezierWrapper()
{
    DestroyBezierInstance(m_engine);
    m_engine = nullptr;
}

bool CBezierWrapper::isTouching(int state)
{
    return state == 0x11 || state == 0x21 || state == 0x31;
}

void CBezierWrapper::initialize(BezierCallback callback, void *user)
{
    m_callback = callback;
    m_user = user;
}

void CBezierWrapper::inPoint(float x, float y, float pressure, short state)
{
    // An event without a usable position says nothing about the stroke.
    if (!std::isfinite(x) || !std::isfinite(y) || std::isnan(pressure))
        return;
    const int raw = truncatePressure(pressure);
    if (m_pressStatus)
        OptimizationEx(x, y, raw, state);
    else
        Optimization(x, y, raw, state);
}

float *CBezierWrapper::toSpline(float *points, int count, int *outCount, int degree)
{
    return m_engine->to_spline(points, count, outCount, static_cast<unsigned long>(degree));
}

float *CBezierWrapper::toPath(float *points, int count, int *outCount)
{
    return m_engine->to_path(points, count, outCount);
}

float *CBezierWrapper::toTrailsPath(float *points, int count, int *outCount)
{
    return m_engine->to_trails_path(points, count, outCount);
}

void CBezierWrapper::setIsSpline(bool isSpline)
{
    m_engine->set_is_spline(isSpline);
}

void CBezierWrapper::setPointRate(int rate)
{
    m_engine->set_point_rate(rate);
}

void CBezierWrapper::setPointGapTime(int gapTime)
{
    m_engine->set_point_gap_time(gapTime);
}

void CBezierWrapper::setPenWidth(float width)
{
    m_penWidth = width;
    m_engine->set_base_width(width);
}

void CBezierWrapper::setPointDelay(float delay)
{
    m_engine->set_point_delay(delay);
}

void CBezierWrapper::setPointDamping(float damping)
{
    m_engine->set_point_damping(damping);
}

void CBezierWrapper::setPointSpeedLimit(float limit)
{
    m_engine->set_point_speed_limit(limit);
}

void CBezierWrapper::setBaseWidth(float width)
{
    m_engine->set_base_width(width);
}

void CBezierWrapper::setEndWidth(float width)
{
    m_engine->set_end_width(width);
}

void CBezierWrapper::setWidthDecrease(float decrease)
{
    m_engine->set_width_decrease(decrease);
}

void CBezierWrapper::freeMemory(void *memory)
{
    m_engine->freeMemory(memory);
}

// Runs the callback synchronously, often while an engine buffer is still being read.
void CBezierWrapper::emitPoint(float x, float y, float width, float speedRatio, int state) const
{
    if (m_callback)
        m_callback(x, y, width, speedRatio, state, m_user);
}

void CBezierWrapper::emitRecord(const float *record, int state) const
{
    emitPoint(record[0], record[1], record[2], record[3], state);
}

// State is reset before the callback, so code in it that asks inStroke() sees the stroke closed.
// The up point has width 0 and the starting code less one: 0x11 gives 0x10.
void CBezierWrapper::closeStroke(float x, float y)
{
    m_inStroke = 0;
    m_emitted = 0;
    m_lastPressure = 0;
    m_endReached = false;
    emitPoint(x, y, 0.0f, 0.0f, upCode());
}

void CBezierWrapper::OptimizationEx(float x, float y, int pressure, int state)
{
    const float p = static_cast<float>(pressure) / kFullPressure;
    float *buffer = nullptr;
    int count = 0;
    int finalCount = 0;

    if (isTouching(state)) {
        // A touch continues the stroke only if the event before it had pressure. Touches with
        // pressures 0 and then 300 therefore open two strokes, the second after flushing the
        // first.
        if (m_inStroke && m_lastPressure != 0) {
            buffer = m_engine->draw_to_trails(x, y, p, &count);
            if (buffer)
                m_engine->draw_get_trails_predict(buffer, count, pressure == 0, &finalCount);
        } else {
            if (m_inStroke) {
                // The pen reported no pressure last time: flush the open stroke first.
                int lineCount = 0;
                float *lines = m_engine->draw_get_lines(&lineCount);
                if (lines && lineCount > 0) {
                    const float *lastRead = nullptr;
                    // Resumes after what was already delivered: with m_emitted 10 and lineCount
                    // 20, the records at 10 and 15 are read. An incomplete record at the end is
                    // left out.
                    for (int i = static_cast<int>(m_emitted); i + R <= lineCount; i += R) {
                        const float *rec = lines + i;
                        lastRead = rec;
                        if (m_firstPending) {
                            m_firstPending = false;
                            emitRecord(rec, m_strokeState);
                            continue;
                        }
                        if (rec[2] < 0.0f)
                            continue;
                        if (rec[2] == 0.0f)
                            break;
                        emitRecord(rec, m_strokeState);
                    }
                    m_emitted = static_cast<unsigned int>(lineCount);
                    if (lastRead && (lastRead[0] > 0.0f || lastRead[1] > 0.0f))
                        closeStroke(lastRead[0], lastRead[1]);
                }
                m_engine->freeMemory(lines);
                m_inStroke = 0;
            }
            m_firstPending = true;
            m_endReached = false;
            m_inStroke = 1;
            // Set only after the flush above, whose records still need the old code. Later records
            // of this stroke carry it even if their events have another touching code.
            m_strokeState = state;
            m_engine->draw_init_points(x, y, m_penWidth, p);
        }
    } else {
        if (!m_inStroke) {
            m_lastPressure = pressure;
            emitPoint(x, y, 0.0f, 0.0f, state);
            return;
        }
        // State 0 ends the stroke with what draw_get_lines returns; another non-touching code,
        // such as 0x10, leaves the end to be found as a zero-width record in the trails.
        if (state == 0) {
            m_endReached = true;
            buffer = m_engine->draw_get_lines(&count);
            finalCount = count;
        } else {
            m_endReached = false;
            buffer = m_engine->draw_to_trails(x, y, 0.0f, &count);
            if (buffer)
                m_engine->draw_get_trails_predict(buffer, count, pressure == 0, &finalCount);
        }
    }

    // Delivery of the final part of the engine's output.
    m_lastPressure = pressure;
    if (!buffer || finalCount <= 0) {
        m_engine->freeMemory(buffer);
        return;
    }
    if (finalCount > count)
        finalCount = count;
    m_emitted = static_cast<unsigned int>(finalCount);
    const float *lastRead = nullptr;
    bool onlyRecord = false;
    int i = 0;
    // The first record goes out whatever its width. If it is the only one, a count of 5, the loop
    // has nothing to do and closeStroke still sends the up point at the same spot.
    if (m_firstPending) {
        emitRecord(buffer, m_strokeState);
        m_firstPending = false;
        onlyRecord = count == R;
        lastRead = buffer;
        i = R;
    }
    bool delivered = false;
    for (; i + R <= finalCount; i += R) {
        const float *rec = buffer + i;
        lastRead = rec;
        if (rec[2] < 0.0f) {
            // Negative widths are skipped unless the stroke would end with nothing sent from this
            // loop: with finalCount 10, both widths -1 and m_endReached set, the record at 5 is
            // sent and the one at 0 is not.
            if (i + R >= finalCount && !delivered && m_endReached)
                emitRecord(rec, m_strokeState);
            continue;
        }
        // Zero width marks the end and is not delivered as a record; its position goes out with
        // the up point.
        if (rec[2] == 0.0f) {
            m_emitted = static_cast<unsigned int>(i + R);
            m_endReached = true;
            break;
        }
        emitRecord(rec, m_strokeState);
        delivered = true;
    }
    // lastRead points into buffer, so this has to come before freeMemory.
    if ((m_endReached || onlyRecord) && lastRead)
        closeStroke(lastRead[0], lastRead[1]);
    m_engine->freeMemory(buffer);
}

void CBezierWrapper::Optimization(float x, float y, int pressure, int state)
{
    if (isTouching(state)) {
        if (m_inStroke) {
            OnTrack(x, y, -1, state, false);
        } else {
            m_inStroke = 1;
            m_endReached = false;
            m_emitted = 0;
            // Through inPoint m_pressStatus is false here, so the engine gets -1.0 in place of a
            // pressure. The first touch delivers no point yet.
            m_engine->draw_init_points(x, y, m_penWidth, m_pressStatus ? -1.0f / kFullPressure : -1.0f);
        }
        return;
    }
    const bool wasInStroke = m_inStroke != 0;
    m_inStroke = 0;
    if (m_endReached) {
        emitPoint(x, y, m_penWidth, 0.0f, state);
        return;
    }
    m_endReached = false;
    if (wasInStroke) {
        TrackEnd(x, y, pressure, state);
    } else {
        // Hovering between strokes: the last stroke is already out, only the event goes on.
        emitPoint(x, y, 0.0f, 0.0f, state);
    }
}

bool CBezierWrapper::walkTrack(const float *records, int from, int to, int state)
{
    bool delivered = false;
    for (int i = from; i + R <= to; i += R) {
        const float *rec = records + i;
        float width = rec[2];
        if (width < 0.0f) {
            // A negative width is passed over while records follow or once one was delivered.
            // Otherwise the record goes out with a borrowed width: with from 10 and to 15, the
            // record at 10 takes records[7], the width of the record before it.
            if (i + R < to || delivered)
                continue;
            if (i >= R)
                width = records[i - R + 2];
            else
                width = m_engine->get_last_width() > 0.0f ? m_engine->get_last_width() : m_penWidth;
        } else if (width == 0.0f) {
            return false;
        }
        emitPoint(rec[0], rec[1], width, rec[3], state);
        delivered = true;
    }
    return true;
}

bool CBezierWrapper::OnTrack(float x, float y, int pressure, int state, bool zeroPressure)
{
    int count = 0;
    float *buffer = m_pressStatus
                        ? m_engine->draw_to_trails(x, y, static_cast<float>(pressure) / kFullPressure, &count)
                        : m_engine->draw_to_lines(x, y, -1.0f, &count);
    if (!buffer || count < R) {
        m_engine->freeMemory(buffer);
        return true;
    }
    int finalCount = 0;
    m_engine->draw_get_trails_predict(buffer, count, zeroPressure, &finalCount);
    if (finalCount < R) {
        m_engine->freeMemory(buffer);
        return true;
    }
    // Set to the whole finalCount before the walk, so TrackEnd resumes behind these records even
    // if a zero width cuts the walk short.
    m_emitted = static_cast<unsigned int>(finalCount);
    const bool result = walkTrack(buffer, 0, finalCount, state);
    m_engine->freeMemory(buffer);
    return result;
}

void CBezierWrapper::TrackEnd(float x, float y, int, int state)
{
    int count = 0;
    float *lines = m_engine->draw_get_lines(&count);
    // Delivers what is left behind m_emitted if at least one record is complete: with m_emitted 20
    // the count must reach 25. These go out with state 0, while the event itself follows with its
    // own state and width 0.
    if (lines && count >= static_cast<int>(m_emitted) + R)
        walkTrack(lines, static_cast<int>(m_emitted), count, 0);
    m_engine->freeMemory(lines);
    m_emitted = 0;
    emitPoint(x, y, 0.0f, 0.0f, state);
}

void CBezierWrapper::TrackBegin(float x, float y, float width, int pressure, int state)
{
    (void)state;
    m_emitted = 0;
    m_engine->draw_init_points(x, y, width,
                               m_pressStatus ? static_cast<float>(pressure) / kFullPressure : -1.0f);
}
