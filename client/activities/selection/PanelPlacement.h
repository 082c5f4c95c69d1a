#pragma once
// The floating activity panels' window form and placement: a frameless tool window when the
// web views render themselves, a child widget of the classroom otherwise; moves to a global
// top-left, unclamped: a tool window directly, a child widget through its parent's coordinates.
#include "CYqYavCore.h"

#include <QColor>
#include <QGraphicsDropShadowEffect>
#include <QPoint>
#include <QWidget>

namespace panelplacement {

// Window flags, attributes and the drop shadow every such panel shares; deleted on close.
inline void setUpFloatingPanel(QWidget* panel)
{
    if (CYqYavCore::instance()->isUseCefSelfRendering()) {
        panel->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
        panel->setAttribute(Qt::WA_MacAlwaysShowToolWindow);
    }
    panel->setAttribute(Qt::WA_TranslucentBackground);
    panel->setAttribute(Qt::WA_DeleteOnClose);
    auto* shadow = new QGraphicsDropShadowEffect(panel);
    shadow->setBlurRadius(10);
    shadow->setColor(QColor(QStringLiteral("#323232")));
    shadow->setOffset(0, 0);
    panel->setGraphicsEffect(shadow);
}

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
