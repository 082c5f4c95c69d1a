/*
 * Loads the application's icon font at most once and keeps it in one shared object, which callers
 * receive by reference; until a load succeeds, that object is a default font.
 */
#include "YavClientGlobal.h"

#include <QFontDatabase>
#include <QStringList>

namespace {
QFont& sharedIconFont()
{
    static QFont font;
    return font;
}
bool g_iconFontTried = false;
} // namespace

void YavClientGlobal::initIconFont()
{
    if (g_iconFontTried)
        return;
    g_iconFontTried = true;
    const int id = QFontDatabase::addApplicationFont(QStringLiteral(":res/font/iconfont.ttf"));
    if (id < 0)
        return; // a missing icon font is not reported: glyphs show as missing characters
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    if (!families.isEmpty())
        sharedIconFont() = QFont(families.first());
}

QFont& YavClientGlobal::getIconFont(int pixelSize)
{
    QFont& font = sharedIconFont();
    // Resizes the shared object itself; zero or less keeps the last size.
    if (pixelSize > 0)
        font.setPixelSize(pixelSize);
    return font;
}
