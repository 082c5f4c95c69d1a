#pragma once
// The largest pixel size, at most `maximum`, at which a text fits a width in the widgets' font:
// the small discs are laid out for short translated texts and the English ones run longer.
#include "WidgetFont.h"

#include <QFont>
#include <QFontMetrics>
#include <QString>

namespace fittext {

inline int pixelSize(const QString& text, int maximum, int width, int weight = QFont::Normal)
{
    QFont font(QStringLiteral(YQ_UI_FONT_FAMILY));
    font.setWeight(weight);
    int size = maximum;
    for (; size > 8; --size) {
        font.setPixelSize(size);
        if (QFontMetrics(font).horizontalAdvance(text) <= width)
            break;
    }
    return size;
}

inline QFont font(const QString& text, int maximum, int width, int weight = QFont::Normal)
{
    QFont f(QStringLiteral(YQ_UI_FONT_FAMILY));
    f.setWeight(weight);
    f.setPixelSize(pixelSize(text, maximum, width, weight));
    return f;
}

} // namespace fittext
