/*
 * Lets the base wheel finish its release handling first, so the reported colour is the final one.
 */
#include "editorcolorwheel.h"

#include <QMouseEvent>

EditorColorWheel::EditorColorWheel(QWidget *parent)
    : color_widgets::ColorWheel(parent)
{
}

void EditorColorWheel::mouseReleaseEvent(QMouseEvent *event)
{
    color_widgets::ColorWheel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton)
        emit mouseReleaseOnColor(color());
}
