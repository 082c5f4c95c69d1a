/*
 * Collects a stroke's points and paints them as one open line, joined in the order in which they
 * were added.
 */
#include "AbstractShape.h"

#include <QPolygonF>

AbstractShape::AbstractShape(QWidget* parent)
    : QWidget(parent)
{
    setBackgroundRole(QPalette::Base);
}

Curve::Curve(QWidget* parent)
    : AbstractShape(parent)
{
}

void Curve::draw(QPainter& painter)
{
    QPolygonF line;
    line.reserve(m_points.size());
    for (const QPoint& p : qAsConst(m_points))
        line << QPointF(p);
    painter.drawPolyline(line);
}
