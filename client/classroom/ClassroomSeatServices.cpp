/*
 * Gives the seats access to the classroom window through plain QWidget pointers, so their code
 * needs no knowledge of its class. Each function that takes a widget casts it back and accepts
 * that it may be something else.
 */
#include "ClassroomSeatServices.h"

#include "CDovivavMainWindow.h"
#include "SeatServices.h"

void ClassroomSeatServices::install()
{
    SeatServices& s = SeatServices::instance();
    s.windowWidget = [](CDovivavMainWindow* window) -> QWidget* { return window; };
    s.windowArea = [](QWidget* widget, SeatServices::WindowArea area) {
        auto* window = qobject_cast<CDovivavMainWindow*>(widget);
        // Null or another kind of widget yields an empty rectangle, which callers must expect.
        if (!window)
            return QRect();
        switch (area) {
        case SeatServices::WindowArea::CameraMove:
            return window->getCameraMoveRect();
        case SeatServices::WindowArea::TopCamera:
            return window->getTopCameraRect();
        case SeatServices::WindowArea::WebView:
            return window->getWebViewRect();
        case SeatServices::WindowArea::RightList:
            return window->getRightListRect();
        }
        return QRect();
    };
    s.showCenterMessageTip = [](QWidget* widget, const QString& text) {
        if (auto* window = qobject_cast<CDovivavMainWindow*>(widget))
            window->showCenterMessageTip(text);
    };
}
