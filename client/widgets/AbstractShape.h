#pragma once
// A shape of the drawing board: data that the board paints, never shown itself.
#include <QPainter>
#include <QPoint>
#include <QVector>
#include <QWidget>

class AbstractShape : public QWidget
{
    Q_OBJECT
public:
    explicit AbstractShape(QWidget* parent = nullptr);

    virtual void setBeginPoint(const QPoint& point) = 0;
    virtual void setEndPoint(const QPoint& point) = 0;
    virtual void addPoint(const QPoint& point) = 0;
    virtual void draw(QPainter& painter) = 0;
};

// A freehand stroke: its points in input order.
class Curve : public AbstractShape
{
public:
    explicit Curve(QWidget* parent = nullptr);

    void setBeginPoint(const QPoint& point) override { addPoint(point); }
    void setEndPoint(const QPoint& point) override { addPoint(point); }
    void addPoint(const QPoint& point) override { m_points.append(point); }
    void draw(QPainter& painter) override;
    QPoint getBeginPoint() const { return m_points.isEmpty() ? QPoint(0, 0) : m_points.first(); }
    QPoint getEndPoint() const { return m_points.isEmpty() ? QPoint(0, 0) : m_points.last(); }
    const QVector<QPoint>& points() const { return m_points; }

private:
    QVector<QPoint> m_points;
};
