#pragma once
// Where a video frame is drawn inside a view: the largest rectangle of the frame's aspect ratio,
// centred, with bars on two sides. A view without area gets an empty rectangle; a frame without
// a size fills the view.
#include <QRect>
#include <QSize>

namespace videofit {

inline QRect fittedRect(const QSize& view, const QSize& frame)
{
    const int W = view.width();
    const int H = view.height();
    if (W <= 0 || H <= 0)
        return QRect();
    if (frame.width() <= 0 || frame.height() <= 0)
        return QRect(0, 0, W, H);
    const double w = frame.width();
    const double h = frame.height();
    if (double(W) / H > w / h) {
        const int gap = static_cast<int>(W - w * H / h);
        return QRect(gap / 2, 0, static_cast<int>(W - gap), H);
    }
    const int gap = static_cast<int>(H - h * W / w);
    return QRect(0, gap / 2, W, static_cast<int>(H - gap));
}

} // namespace videofit
