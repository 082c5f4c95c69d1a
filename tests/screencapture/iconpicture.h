#pragma once
// What an icon shows: how much of it is drawn, and how light the drawing is.
#include <QColor>
#include <QIcon>
#include <QImage>

struct IconInk
{
    int drawnPercent = 0;   // share of the pixels that are mostly opaque
    int lightness = 0;      // mean lightness (0..255) of those pixels
};

inline IconInk iconInk(const QIcon &icon, int side = 24)
{
    IconInk ink;
    const QImage image = icon.pixmap(side, side).toImage().convertToFormat(QImage::Format_ARGB32);
    if (image.isNull())
        return ink;
    long long drawn = 0;
    long long lightness = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.alpha() >= 128) {
                ++drawn;
                lightness += c.lightness();
            }
        }
    }
    ink.drawnPercent = int(100 * drawn / (image.width() * image.height()));
    ink.lightness = drawn ? int(lightness / drawn) : 0;
    return ink;
}

// A picture is there, in the ink that stands out from the background it is made for: white on a
// dark one, black on a light one.
inline bool showsIconFor(const QIcon &icon, const QColor &background, int side = 24)
{
    const IconInk ink = iconInk(icon, side);
    if (ink.drawnPercent < 3)
        return false;
    const bool dark = 0.3 * background.redF() + 0.59 * background.greenF() + 0.11 * background.blueF() <= 0.6;
    return dark ? ink.lightness >= 200 : ink.lightness <= 55;
}
