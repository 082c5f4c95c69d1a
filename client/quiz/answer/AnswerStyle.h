#pragma once
// Small style helpers of the answer machine's widgets.
#include <QStyle>
#include <QWidget>

namespace answerstyle {

// Applies the style sheet again after a dynamic property changed.
inline void repolish(QWidget* widget)
{
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
    widget->update();
}

} // namespace answerstyle
