#pragma once

// Shared by the capture-screen tests: mouse events with modifiers, drags as a user makes them,
// and the buttons of the toolbar.

#include "capturebutton.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QWidget>

inline void sendMouse(QWidget *w, QEvent::Type type, const QPoint &p, Qt::MouseButton button,
                      Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QMouseEvent event(type, p, w->mapToGlobal(p), button, buttons, modifiers);
    QApplication::sendEvent(w, &event);
}

// Hover to the start (the screen learns which handle area is under the pointer), press, move
// in two steps, release.
inline void drag(QWidget *w, const QPoint &from, const QPoint &to, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    sendMouse(w, QEvent::MouseMove, from, Qt::NoButton, Qt::NoButton, modifiers);
    sendMouse(w, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton, modifiers);
    sendMouse(w, QEvent::MouseMove, (from + to) / 2, Qt::NoButton, Qt::LeftButton, modifiers);
    sendMouse(w, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton, modifiers);
    sendMouse(w, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton, modifiers);
}

// The toolbar's button of a type, or null when the toolbar holds none.
inline CaptureButton *toolbarButton(QWidget *screen, CaptureButton::ButtonType type)
{
    auto *toolbar = screen->findChild<QLabel *>(QStringLiteral("captureToolbar"));
    if (!toolbar)
        return nullptr;
    for (CaptureButton *b : toolbar->findChildren<CaptureButton *>())
        if (b->buttonType() == type)
            return b;
    return nullptr;
}
