/*
 * Lets QPushButton handle enter and leave events first, then emits the matching signal.
 */
#include "CMuteButton.h"

CMuteButton::CMuteButton(QWidget* parent)
    : QPushButton(parent)
{
}

void CMuteButton::enterEvent(QEvent* event)
{
    QPushButton::enterEvent(event);
    emit sigMouseEnter();
}

void CMuteButton::leaveEvent(QEvent* event)
{
    QPushButton::leaveEvent(event);
    emit sigMouseLeave();
}
