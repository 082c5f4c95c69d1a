/*
 * Holds the module-wide callback and path variables, and helper functions for sizes, colours and
 * resource paths.
 */
#include "globalvalues.h"

#include <QApplication>
#include <QDir>
#include <QFontMetrics>

#include <algorithm>

YqScreenShotCallback pScreenShotCb = nullptr;
QString ScreenshotPathStr;

int GlobalValues::buttonBaseSize()
{
    // Scales with the application font and drops the fraction: a line spacing of 17 gives 37.4,
    // hence 37. Needs a QApplication.
    return static_cast<int>(QFontMetrics(QApplication::font()).lineSpacing() * 2.2);
}

bool ColorUtils::colorIsDark(const QColor &c)
{
    const double luma = 0.3 * c.redF() + 0.59 * c.greenF() + 0.11 * c.blueF();
    // The tolerance keeps a sum of exactly 0.6 dark despite floating-point rounding.
    return luma <= 0.6 + 1e-9;
}

QColor ColorUtils::contrastColor(const QColor &c)
{
    // Dark colours get lighter and light ones darker: black becomes (30, 30, 30). Yellow (255,
    // 255, 0) has luma 0.89 and becomes (210, 210, 0), its blue held at 0 by the clamp. Alpha is
    // not carried over.
    const int change = colorIsDark(c) ? 30 : -45;
    auto shift = [change](int v) { return std::clamp(v + change, 0, 255); };
    return QColor(shift(c.red()), shift(c.green()), shift(c.blue()));
}

QString PathInfo::whiteIconPath()
{
    return QStringLiteral(":/img/buttonIconsWhite/");
}

QString PathInfo::blackIconPath()
{
    return QStringLiteral(":/img/buttonIconsBlack/");
}

QString PathInfo::translationsPaths()
{
    return QDir::toNativeSeparators(QCoreApplication::applicationDirPath() + QStringLiteral("/translations"));
}
