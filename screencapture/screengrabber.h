#pragma once

#include "desktopinfo.h"
#include "yqscreenshot_global.h"

#include <QObject>
#include <QPixmap>
#include <QRect>

#include <functional>

/// Takes one picture of the bounding rectangle of all screens. GUI thread only.
class YQSCREENSHOT_EXPORT ScreenGrabber : public QObject
{
    Q_OBJECT
public:
    explicit ScreenGrabber(QObject *parent = nullptr);

    /// The desktop image; `ok` is false when the platform delivered no picture (Wayland).
    /// `scale` has no influence.
    QPixmap grabEntireDesktop(double scale, bool &ok);

    /// The union of the application's screen geometries, in the order they are listed.
    static QRect desktopGeometry();

    /// Replaces the platform grab over a rectangle; an empty function restores it. Tests and
    /// benchmarks use it for desktops that the display cannot have.
    using GrabFunction = std::function<QPixmap(const QRect &geometry)>;
    static void setGrabFunction(GrabFunction grab);

private:
    DesktopInfo m_info;
};
