/*
 * Cuts the selected part out of the capture, converting between screen points and image pixels.
 */
#include "capturecontext.h"

#include <QApplication>
#include <QDebug>

QPixmap CaptureContext::selectedScreenshotArea() const
{
    const double ratio = static_cast<int>(qApp ? qApp->devicePixelRatio() : 1.0);
    return selectedScreenshotArea(ratio);
}

QPixmap CaptureContext::selectedScreenshotArea(double ratio) const
{
    if (selection.isNull())
        return screenshot.copy();
    qDebug() << "into selectedScreenshotArea,ratio is:" << ratio;
    // The selection is in points and the image in pixels: at ratio 2, a 100x50 selection at (10,
    // 20) reads 200x100 pixels from (20, 40), which are then scaled back to 100x50.
    const QRect source(static_cast<int>(selection.left() * ratio), static_cast<int>(selection.top() * ratio),
                       static_cast<int>(selection.width() * ratio), static_cast<int>(selection.height() * ratio));
    // An empty source would make copy() return the whole image.
    const QRect clipped = source.intersected(screenshot.rect());
    if (clipped.isEmpty())
        return QPixmap();
    return screenshot.copy(source).scaled(selection.size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
}
