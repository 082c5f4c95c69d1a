/*
 * Turns a widget's Enter and Leave events into starting and stopping a hover timer, with a
 * callback on leaving.
 */
#include "WidgetToolTip.h"

#include <QEvent>
#include <QTimer>

bool filterHoverEvent(QEvent* event, QTimer* hoverTimer, const std::function<void()>& onLeave)
{
    if (event->type() == QEvent::Enter) {
        hoverTimer->start();
        event->accept();
        return true;
    }
    if (event->type() == QEvent::Leave) {
        // Leaving before the interval is over cancels the pending timeout.
        hoverTimer->stop();
        onLeave();
        event->ignore();
        return true;
    }
    return false;
}
