#pragma once
#include <QColor>
#include <QHash>
#include <QString>

class CMaterialThemePrivate
{
public:
    // Red, green and blue 0-255 and the opacity a (0-1); any channel outside 0-255 gives an
    // invalid colour.
    static QColor rgba(int r, int g, int b, qreal a);

    QHash<QString, QColor> colors;
};
