#pragma once
// What the widget tests share: one fixed font loaded by path, so that text widths are the same
// on every machine, and screenshots for a person to look at.
#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QColor>
#include <QImage>
#include <QRect>
#include <QString>
#include <QWidget>

#include <cstdlib>

namespace widgettest {

constexpr const char* kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Loads DejaVu Sans from its Debian path and makes it the application font (12 px).
// Returns an empty string on success, otherwise the reason.
inline QString useFixedFont()
{
    if (!QFile::exists(QString::fromLatin1(kFontPath)))
        return QStringLiteral("test font missing: %1 (Debian package fonts-dejavu-core)").arg(QString::fromLatin1(kFontPath));
    const int id = QFontDatabase::addApplicationFont(QString::fromLatin1(kFontPath));
    if (id < 0)
        return QStringLiteral("test font could not be loaded: %1").arg(QString::fromLatin1(kFontPath));
    QFont font(QFontDatabase::applicationFontFamilies(id).value(0));
    font.setPixelSize(12);
    font.setHintingPreference(QFont::PreferNoHinting);
    QApplication::setFont(font);
    return QString();
}

// A PNG file of one colour, as a server would send a picture.
inline QByteArray pngOf(const QSize& size, const QColor& colour)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// With YQ_WIDGET_SHOTS set to a folder, saves a picture of the widget there.
inline void saveShot(QWidget* widget, const QString& name)
{
    const QString dir = qEnvironmentVariable("YQ_WIDGET_SHOTS");
    if (dir.isEmpty() || !widget)
        return;
    QDir().mkpath(dir);
    widget->grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// The widget as it paints itself, one pixel per logical pixel.
inline QImage painted(QWidget* widget)
{
    return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// How many pixels of `area` lie within `tolerance` of `colour` in each channel.
inline int pixelsNear(const QImage& image, const QRect& area, const QColor& colour, int tolerance = 24)
{
    int count = 0;
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (std::abs(qRed(p) - colour.red()) <= tolerance && std::abs(qGreen(p) - colour.green()) <= tolerance
                && std::abs(qBlue(p) - colour.blue()) <= tolerance)
                ++count;
        }
    }
    return count;
}

// How many pixels of `area` differ from `background` by more than `tolerance` in a channel: what
// was painted over it, text included.
inline int inkPixels(const QImage& image, const QRect& area, const QColor& background, int tolerance = 48)
{
    const QRect inside = area.intersected(image.rect());
    return inside.width() * inside.height() - pixelsNear(image, inside, background, tolerance);
}

} // namespace widgettest

#define WIDGETTEST_FIXED_FONT()                                       \
    do {                                                              \
        const QString fontProblem = widgettest::useFixedFont();       \
        QVERIFY2(fontProblem.isEmpty(), qPrintable(fontProblem));     \
    } while (0)
