#include "screengrabber.h"

#include <QApplication>
#include <QDebug>
#include <QDesktopWidget>
#include <QScreen>

namespace {

ScreenGrabber::GrabFunction &grabOverride()
{
    static ScreenGrabber::GrabFunction grab;
    return grab;
}

} // namespace

ScreenGrabber::ScreenGrabber(QObject *parent)
    : QObject(parent)
{
}

void ScreenGrabber::setGrabFunction(GrabFunction grab)
{
    grabOverride() = std::move(grab);
}

QRect ScreenGrabber::desktopGeometry()
{
    QRect geometry;
    for (QScreen *screen : QGuiApplication::screens())
        geometry = geometry.united(screen->geometry());
    return geometry;
}

QPixmap ScreenGrabber::grabEntireDesktop(double scale, bool &ok)
{
    Q_UNUSED(scale);
    const QRect geometry = desktopGeometry();
    qDebug() << "ScreenGrabber, geometry:" << geometry;
    QPixmap picture;
    if (geometry.isEmpty()) {
        // No screen, or screens of size zero: nothing to grab.
    } else if (grabOverride()) {
        picture = grabOverride()(geometry);
    } else if (QScreen *primary = QGuiApplication::primaryScreen()) {
        picture = primary->grabWindow(QApplication::desktop()->winId(), geometry.x(), geometry.y(),
                                      geometry.width(), geometry.height());
    }
    // A platform that refuses the grab (Wayland) hands back an empty picture: that is a failure.
    ok = !picture.isNull();
    picture.setDevicePixelRatio(static_cast<int>(QApplication::desktop()->devicePixelRatio()));
    return picture;
}
