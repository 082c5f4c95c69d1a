#include "CArrowBubble.h"

#include <QBoxLayout>
#include <QPainterPath>

CArrowBubble::CArrowBubble(QWidget* parent, const Look& look, QPoint start, QSize triangle, int contentMargin, ArrowAlign side)
    : QWidget(parent)
    , m_look(look)
    , m_start(start)
    , m_triangle(triangle)
    , m_contentMargin(contentMargin)
    , m_side(side)
{
}

void CArrowBubble::setArrowLayout(ArrowAlign side)
{
    if (side < ArrowTop || side > ArrowBottom)
        return;
    m_side = side;
    const int m = m_contentMargin;
    QMargins margins(m, m, m, m);
    switch (side) {
    case ArrowTop:
        margins.setTop(m + m_look.marginTopBottom);
        break;
    case ArrowBottom:
        margins.setBottom(m + m_look.marginTopBottom);
        break;
    case ArrowLeft:
        margins.setLeft(m + m_look.marginLeftRight);
        break;
    case ArrowRight:
        margins.setRight(m + m_look.marginLeftRight);
        break;
    }
    if (m_look.resetStartOnSide) {
        if (side == ArrowTop || side == ArrowBottom)
            m_start.setY(0);
        else
            m_start.setX(0);
    }
    if (m_layout)
        m_layout->setContentsMargins(margins);
}

QPolygon CArrowBubble::trianglePoints() const
{
    const int W = width();
    const int H = height();
    const int i = m_look.inset;
    const int sx = m_start.x();
    const int sy = m_start.y();
    const int tw = m_triangle.width();
    const int th = m_triangle.height();
    QPolygon triangle;
    switch (m_side) {
    case ArrowTop:
        triangle << QPoint(sx, th + i) << QPoint(sx + tw / 2, i) << QPoint(sx + tw, th + i);
        break;
    case ArrowLeft:
        triangle << QPoint(i, sy + th / 2) << QPoint(tw + i, sy) << QPoint(tw + i, sy + th);
        break;
    case ArrowRight:
        triangle << QPoint(W - tw - i, sy) << QPoint(W - tw - i, sy + th) << QPoint(W - i, sy + th / 2);
        break;
    case ArrowBottom:
        triangle << QPoint(sx, H - th - i) << QPoint(sx + tw / 2, H - i) << QPoint(sx + tw, H - th - i);
        break;
    }
    return triangle;
}

QRect CArrowBubble::bodyRect() const
{
    const int W = width();
    const int H = height();
    const int i = m_look.inset;
    const int tw = m_triangle.width();
    const int th = m_triangle.height();
    switch (m_side) {
    case ArrowTop:
        return QRect(i, th + i, W - 2 * i, H - th - 2 * i);
    case ArrowLeft:
        return QRect(tw + i, i, W - tw - 2 * i, H - 2 * i);
    case ArrowRight:
        return QRect(i, i, W - tw - 2 * i, H - 2 * i);
    case ArrowBottom:
        return QRect(i, i, W - 2 * i, H - th - 2 * i);
    }
    return QRect();
}

void CArrowBubble::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    painter.setRenderHints(m_look.hints);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QBrush(m_look.fill, Qt::SolidPattern));
    QPainterPath path;
    path.addPolygon(QPolygonF(trianglePoints()));
    path.addRoundedRect(QRectF(bodyRect()), m_look.radius, m_look.radius);
    path.setFillRule(Qt::WindingFill);
    painter.drawPath(path);
}
