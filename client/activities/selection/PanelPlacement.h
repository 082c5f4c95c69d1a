#pragma once
// Moves a floating activity panel to a global top-left, unclamped: a tool window directly, a
// child widget through its parent's coordinates.
#include <QPoint>
#include <QWidget>

namespace panelplacement {

inline void moveGlobal(QWidget* panel, const QPoint& globalTopLeft)
{
    QWidget* parent = panel->parentWidget();
    if (panel->isWindow() || !parent)
        panel->move(globalTopLeft);
    else
        panel->move(parent->mapFromGlobal(globalTopLeft));
}

inline QPoint globalTopLeft(const QWidget* panel)
{
    const QWidget* parent = panel->parentWidget();
    if (panel->isWindow() || !parent)
        return panel->pos();
    return parent->mapToGlobal(panel->pos());
}

} // namespace panelplacement
