#pragma once
// The desktop's list of on-screen windows, behind an interface so that tests can feed their own.
#include <QList>
#include <QRect>
#include <QString>
#include <QtGlobal>

struct YqWindowInfo {
    quint32 number = 0;  // the window system's id of the window
    qint64 ownerPid = 0; // 0 when the window does not tell
    QRect geometry;      // in root (global) coordinates
    bool shareable = true;
    QString ownerName;
};

class IYqWindowSystem
{
public:
    virtual ~IYqWindowSystem() = default;
    // Mapped top-level windows, front to back.
    virtual QList<YqWindowInfo> onScreenWindows() = 0;
    // The window's geometry; false when no such window exists.
    virtual bool windowGeometry(quint32 number, QRect& geometry) = 0;
};

// The X11 window list (xcb), on the display named by $DISPLAY.
class CXcbWindowSystem : public IYqWindowSystem
{
public:
    QList<YqWindowInfo> onScreenWindows() override;
    bool windowGeometry(quint32 number, QRect& geometry) override;
};
