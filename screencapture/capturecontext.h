#pragma once

#include "yqscreenshot_global.h"

#include <QColor>
#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QString>

/// The record of one capture that the capture screen hands to every tool. GUI thread only.
struct YQSCREENSHOT_EXPORT CaptureContext
{
    QPixmap screenshot;          ///< working image, modifications painted in
    QPixmap grabbedScreenshot;   ///< the image as grabbed, never painted on
    QRect selection;             ///< in capture-screen coordinates; null until placed
    QRect widgetRect;
    QColor color;
    QString savePath;
    QPoint screenOrigin;
    QPoint cursorPos;
    int thickness = 0;
    int captureType = 0;
    bool fullScreen = false;
    bool isCourseReport = false;
    double scaleRatio = 1.0;
    QString remark;

    /// The selected part of `screenshot` at the selection's size in screen points, or the
    /// whole image when nothing is selected.
    QPixmap selectedScreenshotArea() const;
    /// The same for a given desktop pixel ratio.
    QPixmap selectedScreenshotArea(double ratio) const;
};
