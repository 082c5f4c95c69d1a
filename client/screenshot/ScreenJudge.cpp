/*
 * Keeps one selection rectangle, derived from two stored corner points, and answers from it where
 * a point lies and where the magnifier, size box and bar belong. setstartPoint only stores its
 * corner; setendPoint and Move go on to recompute, which refreshes the rectangle, the compass
 * points and the size together, so the queries agree with each other. The cursor kept for
 * getzoomJudge is in device pixels, while the hit tests take logical points.
 */
#include "ScreenJudge.h"

#include <QtGlobal>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kBand = 3;
constexpr int kZoomMargin = 150;
constexpr int kBarRoom = 60;
constexpr int kInfoRoom = 30;

// The shift along one axis that keeps [low, high] moved by @p delta inside [0, limit].
int clampedShift(int delta, int low, int high, int limit)
{
    // Moving by -low puts the near edge at 0, and moving by limit - high puts the far edge at the
    // limit. For [10, 50] in 100 the shift lies between -10 and 50, so a delta of 70 gives 50.
    const int least = -low;
    const int most = limit - high;
    // A span longer than the limit fits nowhere; its low edge then goes to 0, and std::clamp never
    // gets crossed bounds, which it does not allow.
    if (most < least)
        return least;
    return std::clamp(delta, least, most);
}

} // namespace

ScreenJudge::ScreenJudge(int screenLimitX, int screenLimitY, const QPoint& cursor, const QSize& pictureSize,
                         double ratio)
    : m_mousePoint(qRound(cursor.x() * ratio), qRound(cursor.y() * ratio))
    , m_screenLimitX(screenLimitX)
    , m_screenLimitY(screenLimitY)
    , m_pictureLimitX(pictureSize.width() - 1)
    , m_pictureLimitY(pictureSize.height() - 1)
    , m_ratio(ratio)
{
}

void ScreenJudge::setstartPoint(const QPoint& point)
{
    // The rectangle stays as it was until setendPoint recomputes it.
    m_startPoint = point;
}

void ScreenJudge::setendPoint(const QPoint& point)
{
    m_endPoint = point;
    recompute();
}

void ScreenJudge::recompute()
{
    const int left = std::min(m_startPoint.x(), m_endPoint.x());
    const int right = std::max(m_startPoint.x(), m_endPoint.x());
    const int top = std::min(m_startPoint.y(), m_endPoint.y());
    const int bottom = std::max(m_startPoint.y(), m_endPoint.y());
    const int midX = (left + right) / 2;
    const int midY = (top + bottom) / 2;
    m_westNorth = QPoint(left, top);
    m_north = QPoint(midX, top);
    m_eastNorth = QPoint(right, top);
    m_west = QPoint(left, midY);
    m_east = QPoint(right, midY);
    m_westSouth = QPoint(left, bottom);
    m_south = QPoint(midX, bottom);
    m_eastSouth = QPoint(right, bottom);
    // The rectangle includes both corners, so for left 10 and right 50 this is 40 while
    // m_drawRect.width() is 41.
    m_drawWidth = right - left;
    m_drawHeight = bottom - top;
    m_drawRect = QRect(QPoint(left, top), QPoint(right, bottom));
}

void ScreenJudge::Move(QPoint offset)
{
    const QRect& r = m_drawRect;
    const int dx = clampedShift(offset.x(), r.left(), r.right(), m_screenLimitX);
    const int dy = clampedShift(offset.y(), r.top(), r.bottom(), m_screenLimitY);
    m_startPoint = r.topLeft() + QPoint(dx, dy);
    m_endPoint = r.bottomRight() + QPoint(dx, dy);
    recompute();
}

void ScreenJudge::setMousePoint(const QPoint& logical)
{
    m_mousePoint = QPoint(std::min(qRound(logical.x() * m_ratio), m_pictureLimitX),
                          std::min(qRound(logical.y() * m_ratio), m_pictureLimitY));
}

QRect ScreenJudge::getRect() const
{
    if (m_ratio == 1.0)
        return m_drawRect;
    // A logical pixel x covers the device pixels [x × ratio, (x + 1) × ratio).
    const auto first = [this](int logical) { return int(std::floor(logical * m_ratio)); };
    // At ratio 1.5 logical pixel 3 covers device pixels 4 to 5: floor(4.5) is 4 and ceil(6) - 1 is
    // 5.
    const auto last = [this](int logical) { return int(std::ceil((logical + 1) * m_ratio)) - 1; };
    const QPoint topLeft(first(m_westNorth.x()), first(m_westNorth.y()));
    const QPoint bottomRight(std::min(last(m_eastSouth.x()), m_pictureLimitX),
                             std::min(last(m_eastSouth.y()), m_pictureLimitY));
    return QRect(topLeft, bottomRight);
}

bool ScreenJudge::isIndrawArea(const QPoint& p) const
{
    const QRect& r = m_drawRect;
    return r.left() + kBand < p.x() && p.x() < r.right() - kBand && r.top() + kBand < p.y()
           && p.y() < r.bottom() - kBand;
}

bool ScreenJudge::inGrownRect(const QPoint& p) const
{
    const QRect& r = m_drawRect;
    return r.left() - kBand <= p.x() && p.x() <= r.right() + kBand && r.top() - kBand <= p.y()
           && p.y() <= r.bottom() + kBand;
}

bool ScreenJudge::inInnerArea(const QPoint& p) const
{
    const QRect& r = m_drawRect;
    return !(p.x() <= r.left() + kBand || p.x() >= r.right() - kBand || p.y() <= r.top() + kBand
             || p.y() >= r.bottom() - kBand);
}

bool ScreenJudge::isIndragLine(const QPoint& p) const
{
    return inGrownRect(p) && !inInnerArea(p);
}

int ScreenJudge::getdragJudge(const QPoint& p) const
{
    if (!isIndragLine(p))
        return NoGrip;
    const QRect& r = m_drawRect;
    // The corner range is one pixel shorter than the edge range on the far side: an edge at 100
    // gives 97 to 102 against 97 to 103. Corners are tested first because they lie within the edge
    // ranges too.
    const auto nearCorner = [](int v, int edge) { return edge - kBand <= v && v <= edge + kBand - 1; };
    const auto nearEdge = [](int v, int edge) { return edge - kBand <= v && v <= edge + kBand; };
    if (nearCorner(p.x(), r.right()) && nearCorner(p.y(), r.top()))
        return EastNorth;
    if (nearCorner(p.x(), r.right()) && nearCorner(p.y(), r.bottom()))
        return EastSouth;
    if (nearCorner(p.x(), r.left()) && nearCorner(p.y(), r.top()))
        return WestNorth;
    if (nearCorner(p.x(), r.left()) && nearCorner(p.y(), r.bottom()))
        return WestSouth;
    if (nearEdge(p.x(), r.left()))
        return West;
    if (nearEdge(p.y(), r.top()))
        return North;
    if (nearEdge(p.x(), r.right()))
        return East;
    if (nearEdge(p.y(), r.bottom()))
        return South;
    return NoGrip;
}

int ScreenJudge::getzoomJudge() const
{
    const int x = m_pictureLimitX - kZoomMargin;
    const int y = m_pictureLimitY - kZoomMargin;
    const int mx = m_mousePoint.x();
    const int my = m_mousePoint.y();
    if (mx < x)
        return my < y ? 0 : 1;
    if (mx == x || my <= y)
        return 2;
    return 3;
}

int ScreenJudge::getinfoJudge() const
{
    return m_drawRect.top() > kInfoRoom ? 1 : 0;
}

int ScreenJudge::getbuttonJudge() const
{
    // With a limit of 1079 the bar fits under a selection whose bottom is at 1019 but not at 1020;
    // then it goes above if the top leaves 60 pixels.
    if (m_drawRect.bottom() + kBarRoom <= m_screenLimitY)
        return 2;
    return m_drawRect.top() >= kBarRoom ? 3 : 8;
}
