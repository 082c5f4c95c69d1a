#pragma once
// Lets the user drag any widget type T by a strip along its top edge, keeping its frame inside a
// limit rectangle in global coordinates (a null rectangle means no limit). GUI thread only.
#include "YavClientGlobal.h"

#include <QCursor>
#include <QMouseEvent>
#include <QMoveEvent>
#include <QRect>
#include <QWidget>

namespace limitmove {

// The centred 16:9 region of a courseware area. Landscape areas (wider than high) keep their
// height and get the 16:9 width: cut at the sides when wider than 16:9, but for ratios between
// 1 and 16:9 the region is wider than the area and reaches beyond both sides by the same amount.
// Square and portrait areas keep their width and are cut at the top and bottom.
inline QRect sixteenByNine(const QRect& area)
{
    const double W = area.width();
    const double H = area.height();
    if (H <= 0 || W <= 0)
        return area;
    if (W / H > 1.0) {
        const int e = static_cast<int>(W + (-16.0 * H) / 9.0);
        return QRect(area.left() + e / 2, area.top(), static_cast<int>(W) - e, area.height());
    }
    const int e = static_cast<int>(W * (-9.0) * 0.0625 + H);
    return QRect(area.left(), area.top() + e / 2, area.width(), static_cast<int>(H) - e);
}

} // namespace limitmove

template <class T>
class CLimitMovePosWidget : public T
{
public:
    explicit CLimitMovePosWidget(QWidget* parent)
        : T(parent)
    {
    }

    void setMoveAreaHeight(int height) { m_moveAreaHeight = height; }
    int moveAreaHeight() const { return m_moveAreaHeight; }
    void setLimitRect(const QRect& rect) { m_limitRect = rect; }
    QRect limitRect() const { return m_limitRect; }
    bool isDragging() const { return m_pressed; }

    // Replaces the limit; the widget keeps its offset from the limit's top-left corner and is
    // then clamped into it. The first limit counts the initial null one as (0, 0).
    void resetLimitRect(const QRect& rect)
    {
        const QPoint old = m_limitRect.topLeft();
        m_limitRect = rect;
        moveToLimitPos(globalPos() + rect.topLeft() - old);
    }

    void updateLimitRect(const QRect& area) { resetLimitRect(limitmove::sixteenByNine(area)); }

    // Moves the top-left corner as close to globalTopLeft as the limit allows.
    void moveToLimitPos(const QPoint& globalTopLeft)
    {
        QPoint p = globalTopLeft;
        if (!m_limitRect.isNull())
            p = YavClientGlobal::getLimitMovePos(QRect(p, T::size()), m_limitRect);
        if (childMode())
            p = T::parentWidget()->mapFromGlobal(p);
        m_lastPos = T::pos();
        T::move(p);
    }

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton) {
            const QPoint local = T::mapFromGlobal(QCursor::pos());
            if (inStrip(local)) {
                T::setCursor(Qt::OpenHandCursor);
                m_pressed = true;
                m_pressPos = T::mapFromGlobal(QCursor::pos());
            }
        }
        T::mousePressEvent(event);
    }

    void mouseMoveEvent(QMouseEvent* event) override
    {
        if (m_pressed && inStrip(m_pressPos)) {
            T::setCursor(Qt::ClosedHandCursor);
            const QPoint c = T::mapFromGlobal(QCursor::pos());
            moveToLimitPos(c + globalPos() - m_pressPos);
        }
        T::mouseMoveEvent(event);
    }

    void mouseReleaseEvent(QMouseEvent* event) override
    {
        T::setCursor(Qt::ArrowCursor);
        m_pressed = false;
        m_pressPos = QPoint(0, 0);
        T::mouseReleaseEvent(event);
    }

    void moveEvent(QMoveEvent* event) override
    {
        T::moveEvent(event);
        if (childMode())
            T::parentWidget()->update(QRect(m_lastPos.x(), m_lastPos.y() + T::height() - 1, T::width(), 2));
    }

private:
    // A child widget of its parent, not a top-level window: positions go through the parent.
    bool childMode() const { return !(T::windowFlags() & Qt::Tool) && T::parentWidget(); }
    QPoint globalPos() const { return childMode() ? T::parentWidget()->mapToGlobal(T::pos()) : T::pos(); }
    bool inStrip(const QPoint& p) const
    {
        return p.x() >= 0 && p.x() < T::width() && p.y() >= 0 && p.y() < m_moveAreaHeight;
    }

    int m_moveAreaHeight = 30;
    bool m_pressed = false;
    QPoint m_pressPos;
    QRect m_limitRect;
    QPoint m_lastPos;
};
