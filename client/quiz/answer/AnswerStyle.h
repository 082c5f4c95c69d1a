#pragma once
// Small style helpers of the answer machine's widgets.
#include "IconGlyph.h"
#include "YavClientGlobal.h"

#include <QPushButton>
#include <QStyle>
#include <QWidget>

class QVBoxLayout;

namespace answerstyle {

// Applies the style sheet again after a dynamic property changed.
inline void repolish(QWidget* widget)
{
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
    widget->update();
}

// A flat button showing one glyph of the icon font.
inline QPushButton* iconButton(QChar glyph, int pixelSize, const QSize& size, const char* name, QWidget* parent)
{
    YavClientGlobal::initIconFont();
    auto* button = new QPushButton(glyph, parent);
    button->setObjectName(QLatin1String(name));
    IconGlyph::apply(button, pixelSize);
    button->setFlat(true);
    button->setFixedSize(size);
    button->setCursor(Qt::PointingHandCursor);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

// Makes @p window a frameless, translucent tool window whose content is the dark body
// "main_widget" with a drop shadow, 10 px inside its edges; returns the body.
QWidget* toolWindowBody(QWidget* window);

// The student's panels and bar: frameless tool windows while the web view renders itself,
// children of the classroom window otherwise; translucent, deleted when closed.
void studentPanelWindow(QWidget* panel);

} // namespace answerstyle
