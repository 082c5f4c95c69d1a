#pragma once
// The tool messages: one JSON object per drawing tool telling the courseware page which tool and
// which options are in force. Keys come out in ascending order ("color", "fill", "mark",
// "radius", "strokeWidth", "type").
#include <QString>
#include <QVariantMap>

namespace PaletteToolMessage {

enum class Layout {
    Compact,  // no white space (every panel but the eraser)
    Indented, // four blanks per level, a line break after the closing brace (eraser, palette)
};

QString serialise(const QVariantMap& message, Layout layout);
// The one debug line of a built message, always compact: "GenPaletteMessage {...}".
void log(const QVariantMap& message);

// Width and size tables; -1 where the key is left out.
int penStrokeWidth(int widthIndex);     // 0-4: 6, 4, 3, 2, 1
int polygonStrokeWidth(int widthIndex); // 0-3: 6, 4, 2, 1
int shapeStrokeWidth(int widthIndex);   // shape, line, coordinate: 1 gives 2, 2 gives 1, else 4
int textSize(int sizeIndex);            // 1 gives 28, 2 gives 21, 3 gives 14, else 38

// Kinds to "type"; empty where the key is left out.
QString shapeType(int eclipseType); // 1-5
QString lineType(int lineType);     // 1-3
QString clearType(int clearType);   // 1-3

QVariantMap brush(const QString& colour, int widthIndex);
QVariantMap eraser(int radius);
QVariantMap polygon(const QString& colour, int widthIndex, bool mark);
QVariantMap shape(int eclipseType, bool filled, const QString& colour, int widthIndex, bool mark);
QVariantMap line(int lineType, bool mark, const QString& colour, int widthIndex);
QVariantMap coordinate(const QString& colour, int widthIndex);
QVariantMap text(const QString& colour, int sizeIndex);
QVariantMap clear(int clearType);
// The palette's own message for palette types without a panel: 1 "point", 2 "select_shape",
// any other the empty object.
QVariantMap paletteOwn(int paletteType);

} // namespace PaletteToolMessage
