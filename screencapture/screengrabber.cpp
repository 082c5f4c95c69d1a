#include "screengrabber.h"

#include <QApplication>
#include <QDebug>
#include <QDesktopWidget>
#include <QScreen>

#include "YqDesktopGrab.h"

ScreenGrabber::ScreenGrabber(QObject *parent)
    : QObject(parent)
{
}

void ScreenGrabber::setGrabFunction(GrabFunction grab)
{
    YqDesktopGrab::setGrabFunction(std::move(grab));
}

QRect ScreenGrabber::desktopGeometry()
{
    return YqDesktopGrab::desktopGeometry();
}

QPixmap ScreenGrabber::grabEntireDesktop(double scale, bool &ok)
{
    Q_UNUSED(scale);
    const QRect geometry = desktopGeometry();
    qDebug() << "ScreenGrabber, geometry:" << geometry;
    // No screen, or screens of size zero, give nothing to grab.
    QPixmap picture = YqDesktopGrab::grab(geometry);
    // A platform that refuses the grab (Wayland) hands back an empty picture: that is a failure.
    ok = !picture.isNull();
    picture.setDevicePixelRatio(static_cast<int>(QApplication::desktop()->devicePixelRatio()));
    return picture;
}
