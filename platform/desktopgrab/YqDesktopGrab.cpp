#include "YqDesktopGrab.h"

#include <QGuiApplication>
#include <QScreen>

namespace {

YqDesktopGrab::GrabFunction& grabOverride()
{
    static YqDesktopGrab::GrabFunction grab;
    return grab;
}

} // namespace

QRect YqDesktopGrab::desktopGeometry()
{
    QRect geometry;
    for (QScreen* screen : QGuiApplication::screens())
        geometry = geometry.united(screen->geometry());
    return geometry;
}

QPixmap YqDesktopGrab::grab(const QRect& geometry)
{
    if (geometry.isEmpty())
        return QPixmap();
    if (grabOverride())
        return grabOverride()(geometry);
    QScreen* primary = QGuiApplication::primaryScreen();
    if (!primary)
        return QPixmap();
    // Window 0 is the root window: the rectangle may span every screen.
    return primary->grabWindow(0, geometry.x(), geometry.y(), geometry.width(), geometry.height());
}

void YqDesktopGrab::setGrabFunction(GrabFunction grab)
{
    grabOverride() = std::move(grab);
}
