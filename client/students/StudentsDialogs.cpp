/*
 * Gives plain widgets the window flags and the background painting of a floating dialog.
 */
#include "StudentsDialogs.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QWidget>

namespace StudentsDialogs {

void makeFloatingToolWindow(QWidget* widget)
{
    widget->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    widget->setAttribute(Qt::WA_MacAlwaysShowToolWindow);
    widget->setAttribute(Qt::WA_TranslucentBackground);
    // Closing deletes the widget, so it must come from new.
    widget->setAttribute(Qt::WA_DeleteOnClose);
}

void paintStyledBackground(QWidget* widget)
{
    // Call it from the widget's own paintEvent, where a QPainter may be opened on it.
    QStyleOption option;
    option.initFrom(widget);
    QPainter painter(widget);
    widget->style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, widget);
}

} // namespace StudentsDialogs
