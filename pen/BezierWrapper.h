#pragma once

#include "BezierController.h"

class BezierLibController;

// Drives one engine from raw pen events and calls back every smoothed point. Pressure mode
// (default) takes widths from the engine's width step; no-pressure mode draws with the pen width.
// One thread at a time; the callback runs inside inPoint.
class CBezierWrapper final : public BezierController
{
public:
    CBezierWrapper();
    ~CBezierWrapper();
    CBezierWrapper(const CBezierWrapper &) = delete;
    CBezierWrapper &operator=(const CBezierWrapper &) = delete;

    // BezierController
    void initialize(BezierCallback callback, void *user) override;
    void inPoint(float x, float y, float pressure, short state) override;
    float *toSpline(float *points, int count, int *outCount, int degree) override;
    float *toPath(float *points, int count, int *outCount) override;
    float *toTrailsPath(float *points, int count, int *outCount) override;
    void setPressStatus(bool pressStatus) override { m_pressStatus = pressStatus; }
    void setIsSpline(bool isSpline) override;
    void setPointRate(int rate) override;
    void setPointGapTime(int gapTime) override;
    void setPenWidth(float width) override;
    void setPointDelay(float delay) override;
    void setPointDamping(float damping) override;
    void setPointSpeedLimit(float limit) override;
    void setBaseWidth(float width) override;
    void setEndWidth(float width) override;
    void setWidthDecrease(float decrease) override;
    void freeMemory(void *memory) override;

    void OptimizationEx(float x, float y, int pressure, int state);
    void Optimization(float x, float y, int pressure, int state);
    bool OnTrack(float x, float y, int pressure, int state, bool zeroPressure);
    void TrackBegin(float x, float y, float width, int pressure, int state);
    void TrackEnd(float x, float y, int pressure, int state);

    // Pen state codes 0x11, 0x21 and 0x31 mean the pen touches.
    static bool isTouching(int state);

    BezierLibController *engine() const { return m_engine; }
    bool inStroke() const { return m_inStroke != 0; }

private:
    void emitPoint(float x, float y, float width, float speedRatio, int state) const;
    void emitRecord(const float *record, int state) const;
    void closeStroke(float x, float y);
    int upCode() const { return m_strokeState == 0 ? 0 : m_strokeState - 1; }
    // Delivers records [from, to) of a no-pressure buffer; false when a zero width ended it.
    bool walkTrack(const float *records, int from, int to, int state);

    int m_inStroke = 0;
    bool m_firstPending = false;
    bool m_endReached = false;
    bool m_pressStatus = true;
    float m_penWidth = 0.0f;
    unsigned int m_emitted = 0;
    int m_strokeState = 0;
    int m_lastPressure = 0;
    BezierLibController *m_engine = nullptr;
    BezierCallback m_callback = nullptr;
    void *m_user = nullptr;
};
