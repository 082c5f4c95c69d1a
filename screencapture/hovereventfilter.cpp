/*
 * Turns Enter and Leave events into signals and returns false, so the watched object still
 * receives them.
 */
#include "hovereventfilter.h"

#include <QEvent>

HoverEventFilter::HoverEventFilter(QObject *parent)
    : QObject(parent)
{
}

bool HoverEventFilter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Enter)
        emit hoverIn(watched);
    else if (event->type() == QEvent::Leave)
        emit hoverOut(watched);
    return false;
}
