#pragma once
// The rectangle chosen in the capture overlay and every geometric question about it: corners and
// compass points, hit tests with a 3-pixel grab band, grips, moves kept on the screen, the device
// rectangle in the captured picture and where the magnifier, size box and bar go. Logical
// coordinates are the overlay's; device pixels are the captured picture's (logical × ratio).
#include <QPoint>
#include <QRect>
#include <QSize>

class ScreenJudge
{
public:
    // Grip codes of getdragJudge(); 8 and 9 are the overlay's own drag modes (move, idle).
    enum Grip { East = 0, West = 1, South = 2, North = 3, EastSouth = 4, EastNorth = 5, WestSouth = 6, WestNorth = 7,
                NoGrip = 10 };

    ScreenJudge(int screenLimitX, int screenLimitY, const QPoint& cursor, const QSize& pictureSize, double ratio);

    void setstartPoint(const QPoint& point);
    void setendPoint(const QPoint& point);
    // Shifts the selection by @p offset, as far as the screen allows; its size never changes.
    void Move(QPoint offset);

    void setMousePoint(const QPoint& logical);
    const QPoint& getMousePoint() const { return m_mousePoint; }

    QRect* getdrawRect() { return &m_drawRect; }
    // The selection in device pixels: every device pixel that a selected logical pixel covers.
    QRect getRect() const;
    int getdrawWidth() const { return m_drawWidth; }
    int getdrawHeight() const { return m_drawHeight; }

    QPoint getWestNorthPoint() const { return m_westNorth; }
    QPoint getNorthPoint() const { return m_north; }
    QPoint getEastNorthPoint() const { return m_eastNorth; }
    QPoint getWestPoint() const { return m_west; }
    QPoint getEastPoint() const { return m_east; }
    QPoint getWestSouthPoint() const { return m_westSouth; }
    QPoint getSouthPoint() const { return m_south; }
    QPoint getEastSouthPoint() const { return m_eastSouth; }

    bool isIndrawArea(const QPoint& point) const;
    bool isIndragLine(const QPoint& point) const;
    int getdragJudge(const QPoint& point) const;

    // 0 right and below the cursor, 1 right and above, 2 left and below, 3 left and above.
    int getzoomJudge() const;
    // 1 above the selection, 0 inside it.
    int getinfoJudge() const;
    // 2 under the selection, 3 above it, 8 inside it at its top.
    int getbuttonJudge() const;

private:
    void recompute();
    bool inGrownRect(const QPoint& point) const;
    bool inInnerArea(const QPoint& point) const;

    QPoint m_startPoint;
    QPoint m_endPoint;
    QPoint m_mousePoint;
    QRect m_drawRect;
    QPoint m_westNorth, m_north, m_eastNorth, m_west, m_east, m_westSouth, m_south, m_eastSouth;
    int m_screenLimitX = 0;
    int m_screenLimitY = 0;
    int m_drawWidth = 0;
    int m_drawHeight = 0;
    int m_pictureLimitX = 0;
    int m_pictureLimitY = 0;
    double m_ratio = 1.0;
};
