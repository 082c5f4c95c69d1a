#pragma once

#include "yqscreenshot_global.h"

#include <QString>

/// The desktop's environment variables, read once at construction.
class YQSCREENSHOT_EXPORT DesktopInfo
{
public:
    DesktopInfo();

    enum DesktopKind {
        DESKTOP_GNOME = 0,
        DESKTOP_KDE = 1,
        DESKTOP_OTHER = 2,
    };

    bool waylandDectected();
    DesktopKind windowManager();

private:
    QString XDG_CURRENT_DESKTOP;
    QString XDG_SESSION_TYPE;
    QString WAYLAND_DISPLAY;
    QString KDE_FULL_SESSION;
    QString GNOME_DESKTOP_SESSION_ID;
    QString GDMSESSION;   // left empty
    QString DESKTOP_SESSION;
};
