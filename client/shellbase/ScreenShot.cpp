/*
 * Thin static wrappers over QScreen::grabWindow and QWidget::grab that answer a missing screen or
 * widget with a null pixmap.
 */
#include "ScreenShot.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

ScreenShot::ScreenShot(QObject* parent)
    : QObject(parent)
{
}

QPixmap ScreenShot::screenShot()
{
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return QPixmap();
    // The available geometry leaves out space the window manager reserves, such as a task bar.
    return screenShot(screen->availableGeometry());
}

QPixmap ScreenShot::screenShot(const QRect& rect)
{
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return QPixmap();
    // The desktop window (id 0) from the rectangle's corner.
    return screen->grabWindow(0, rect.left(), rect.top(), rect.width(), rect.height());
}

QPixmap ScreenShot::screenShotPart(QWidget* widget)
{
    return widget ? widget->grab() : QPixmap();
}

QPixmap ScreenShot::screenShotPart(QWidget* widget, const QRect& rect)
{
    // The rectangle is in the widget's own coordinates, not the screen's.
    return widget ? widget->grab(rect) : QPixmap();
}
