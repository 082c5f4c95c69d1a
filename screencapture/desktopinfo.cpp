#include "desktopinfo.h"

#include <QProcessEnvironment>

DesktopInfo::DesktopInfo()
{
    const QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    XDG_CURRENT_DESKTOP = env.value(QStringLiteral("XDG_CURRENT_DESKTOP"));
    XDG_SESSION_TYPE = env.value(QStringLiteral("XDG_SESSION_TYPE"));
    WAYLAND_DISPLAY = env.value(QStringLiteral("WAYLAND_DISPLAY"));
    KDE_FULL_SESSION = env.value(QStringLiteral("KDE_FULL_SESSION"));
    GNOME_DESKTOP_SESSION_ID = env.value(QStringLiteral("GNOME_DESKTOP_SESSION_ID"));
    DESKTOP_SESSION = env.value(QStringLiteral("DESKTOP_SESSION"));
}

bool DesktopInfo::waylandDectected()
{
    return XDG_SESSION_TYPE == QLatin1String("wayland")
        || WAYLAND_DISPLAY.contains(QLatin1String("wayland"), Qt::CaseInsensitive);
}

DesktopInfo::DesktopKind DesktopInfo::windowManager()
{
    if (XDG_CURRENT_DESKTOP.contains(QLatin1String("GNOME"), Qt::CaseInsensitive) || !GNOME_DESKTOP_SESSION_ID.isEmpty())
        return DESKTOP_GNOME;
    if (!KDE_FULL_SESSION.isEmpty() || DESKTOP_SESSION == QLatin1String("kde-plasma"))
        return DESKTOP_KDE;
    return DESKTOP_OTHER;
}
