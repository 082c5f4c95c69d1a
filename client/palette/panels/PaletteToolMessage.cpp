/*
 * Turns a tool's settings into a message map and the map into JSON text. The builders translate an
 * index or kind through a table and insert the result; an out-of-range value gives -1 or an empty
 * string, which insertIfPresent keeps out of the map. shapeStrokeWidth and textSize have a default
 * instead, so their results are inserted unchecked. No state is kept between calls.
 */
#include "PaletteToolMessage.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QtDebug>

namespace PaletteToolMessage {

namespace {

const QString kColor = QStringLiteral("color");
const QString kFill = QStringLiteral("fill");
const QString kMark = QStringLiteral("mark");
const QString kRadius = QStringLiteral("radius");
const QString kStrokeWidth = QStringLiteral("strokeWidth");
const QString kType = QStringLiteral("type");

// Index 2 of {6, 4, 3, 2, 1} gives 3; index 5 gives -1. A table must not hold negative numbers, as
// insertIfPresent would drop them.
int fromTable(std::initializer_list<int> table, int index)
{
    if (index < 0 || index >= int(table.size()))
        return -1;
    return *(table.begin() + index);
}

QString typeFromTable(std::initializer_list<const char*> table, int kind)
{
    // Kinds count from 1.
    if (kind < 1 || kind > int(table.size()))
        return QString();
    // Kind 4 of the shapes reads entry 3, "circle_edit".
    return QString::fromLatin1(*(table.begin() + kind - 1));
}

// Zero is a value and is kept; a negative number stands for a key to leave out.
void insertIfPresent(QVariantMap& message, const QString& key, int value)
{
    if (value >= 0)
        message.insert(key, value);
}

void insertIfPresent(QVariantMap& message, const QString& key, const QString& value)
{
    if (!value.isEmpty())
        message.insert(key, value);
}

QVariantMap coloured(const QString& colour)
{
    QVariantMap message;
    message.insert(kColor, colour);
    return message;
}

} // namespace

QString serialise(const QVariantMap& message, Layout layout)
{
    const QJsonDocument document(QJsonObject::fromVariantMap(message));
    // toJson() returns UTF-8 bytes, so they are decoded as such.
    return QString::fromUtf8(
        document.toJson(layout == Layout::Compact ? QJsonDocument::Compact : QJsonDocument::Indented));
}

void log(const QVariantMap& message)
{
    // noquote() keeps qDebug from wrapping the JSON in quotes and escaping its own.
    qDebug().noquote() << "GenPaletteMessage" << serialise(message, Layout::Compact);
}

int penStrokeWidth(int widthIndex)
{
    return fromTable({6, 4, 3, 2, 1}, widthIndex);
}

int polygonStrokeWidth(int widthIndex)
{
    return fromTable({6, 4, 2, 1}, widthIndex);
}

int shapeStrokeWidth(int widthIndex)
{
    switch (widthIndex) {
    case 1:
        return 2;
    case 2:
        return 1;
    // Index 0 lands here along with any index that is out of range.
    default:
        return 4;
    }
}

int textSize(int sizeIndex)
{
    switch (sizeIndex) {
    case 1:
        return 28;
    case 2:
        return 21;
    case 3:
        return 14;
    default:
        return 38;
    }
}

QString shapeType(int eclipseType)
{
    return typeFromTable({"ellipse", "rectangle", "triangle", "circle_edit", "ellipse_edit"}, eclipseType);
}

QString lineType(int lineType)
{
    return typeFromTable({"line_edit", "linearrow_edit", "linedash_edit"}, lineType);
}

QString clearType(int clearType)
{
    return typeFromTable({"eraserrectangle", "deleteSelectData", "deletePageData"}, clearType);
}

QVariantMap brush(const QString& colour, int widthIndex)
{
    QVariantMap message = coloured(colour);
    message.insert(kType, QStringLiteral("brush"));
    // Index 3 gives a width of 2; index 5 leaves the key out but keeps type and colour.
    insertIfPresent(message, kStrokeWidth, penStrokeWidth(widthIndex));
    return message;
}

QVariantMap eraser(int radius)
{
    QVariantMap message;
    message.insert(kType, QStringLiteral("eraser"));
    // The radius is inserted as given, unlike the widths, which are looked up.
    message.insert(kRadius, radius);
    return message;
}

QVariantMap polygon(const QString& colour, int widthIndex, bool mark)
{
    QVariantMap message = coloured(colour);
    message.insert(kType, QStringLiteral("polygon_edit"));
    message.insert(kMark, mark);
    insertIfPresent(message, kStrokeWidth, polygonStrokeWidth(widthIndex));
    return message;
}

QVariantMap shape(int eclipseType, bool filled, const QString& colour, int widthIndex, bool mark)
{
    QVariantMap message = coloured(colour);
    // An unknown kind gives a message with colour, fill and width but neither type nor mark.
    const QString type = shapeType(eclipseType);
    insertIfPresent(message, kType, type);
    message.insert(kFill, filled);
    message.insert(kStrokeWidth, shapeStrokeWidth(widthIndex));
    // Only the editable figures carry letter marks.
    if (type == QLatin1String("circle_edit") || type == QLatin1String("ellipse_edit"))
        message.insert(kMark, mark);
    return message;
}

QVariantMap line(int lineType, bool mark, const QString& colour, int widthIndex)
{
    QVariantMap message = coloured(colour);
    // The parameter hides the function of the same name, hence the qualified call.
    insertIfPresent(message, kType, PaletteToolMessage::lineType(lineType));
    message.insert(kMark, mark);
    message.insert(kStrokeWidth, shapeStrokeWidth(widthIndex));
    return message;
}

QVariantMap coordinate(const QString& colour, int widthIndex)
{
    QVariantMap message = coloured(colour);
    message.insert(kType, QStringLiteral("coord_sys"));
    message.insert(kStrokeWidth, shapeStrokeWidth(widthIndex));
    return message;
}

QVariantMap text(const QString& colour, int sizeIndex)
{
    QVariantMap message = coloured(colour);
    message.insert(kType, QStringLiteral("text_edit"));
    // The text size travels under the stroke-width key: size index 1 puts 28 there.
    message.insert(kStrokeWidth, textSize(sizeIndex));
    return message;
}

QVariantMap clear(int clearType)
{
    QVariantMap message;
    // An unknown kind leaves the map empty, which serialises as an empty object.
    insertIfPresent(message, kType, PaletteToolMessage::clearType(clearType));
    return message;
}

QVariantMap paletteOwn(int paletteType)
{
    QVariantMap message;
    if (paletteType == 1)
        message.insert(kType, QStringLiteral("point"));
    else if (paletteType == 2)
        message.insert(kType, QStringLiteral("select_shape"));
    return message;
}

} // namespace PaletteToolMessage
