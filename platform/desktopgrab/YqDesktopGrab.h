#pragma once
// One picture of the whole desktop: the bounding rectangle of all screens. GUI thread only.
#include <QPixmap>
#include <QRect>

#include <functional>

namespace YqDesktopGrab {

/// The union of the application's screen geometries (logical), in the order they are listed.
QRect desktopGeometry();

/// Grabs @p geometry (logical) of the desktop; a null picture when there is nothing to grab or the
/// platform refused (Wayland). The picture's pixels are device pixels.
QPixmap grab(const QRect& geometry);

/// Replaces the platform grab; an empty function restores it. For desktops a display cannot have.
using GrabFunction = std::function<QPixmap(const QRect& geometry)>;
void setGrabFunction(GrabFunction grab);

} // namespace YqDesktopGrab
