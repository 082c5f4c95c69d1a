/*
 * Turns a message into a frame payload and back: four header fields, then for each argument its
 * type name followed by its value. Writing picks by type id between a raw image encoding, an image
 * container encoding and Qt's stream operators; reading makes the same choice, so a change on one
 * side needs its counterpart on the other. On the reading side the type is checked before an
 * argument is made, and variants and their containers are read recursively with a depth limit and
 * with their counts held against the bytes left. Types are looked up by name in Qt's meta type
 * registry, so the program's own types must be registered before either direction can handle them.
 * Arguments read from a payload are heap values with heap names, which the receiver of the message
 * releases through the freeing methods at the end.
 */
#include "CuteIPCMarshaller.h"

#include "CuteIPCBuildVariant.h"
#include "CuteIPCFrameReader.h"

#include <QBitArray>
#include <QBuffer>
#include <QtEndian>
#include <QDataStream>
#include <QDebug>
#include <QImage>
#include <QList>
#include <QPolygon>
#include <QPolygonF>
#include <QStack>
#include <QVector>

#include <climits>
#include <cstring>
#include <type_traits>

// QLinkedList is deprecated in later Qt 5 releases. The suppression lasts until the pop at the end
// of the file, because the code below uses the class as well as including it.
QT_WARNING_PUSH
QT_WARNING_DISABLE_DEPRECATED
#include <QLinkedList>

namespace {

typedef QLinkedList<QImage> QImageLinkedList;

// The image containers exist as meta types only where the program registered them.
int imageContainerId(const char *name)
{
    // An unregistered name gives 0, which can't equal the id of a registered container.
    return QMetaType::type(name);
}

// Without a device there is nothing to measure, so the result is INT_MAX and the size checks
// hardly restrict. The streams that this code opens itself sit on a byte array and do have a
// device.
qint64 bytesLeft(const QDataStream &stream)
{
    return stream.device() ? stream.device()->bytesAvailable() : qint64(INT_MAX);
}

// Array-based Qt containers reserve the announced element count before reading it. Refuse a count
// that the rest of the payload cannot hold, so that a forged count cannot exhaust memory.
bool peekCount(QDataStream &stream, quint32 *count)
{
    // Peeking leaves the count in the stream, so that the stream operator that runs after the
    // check still finds it. Big-endian is QDataStream's default byte order.
    const QByteArray head = stream.device() ? stream.device()->peek(4) : QByteArray();
    if (head.size() < 4)
        return false;
    *count = qFromBigEndian<quint32>(head.constData());
    return true;
}

// A payload too short to hold a count passes here on purpose: the read that follows then fails
// through the stream status. The 4 subtracted is the count itself, which was only peeked and is
// still among the bytes left. With 20 bytes left and elements of at least 4 bytes, a count of 4
// fits in the remaining 16 and a count of 5 is refused. The 64-bit product can't wrap for a 32-bit
// count.
bool countFits(QDataStream &stream, qint64 minimumElementBytes)
{
    quint32 count = 0;
    return !peekCount(stream, &count) || qint64(count) * minimumElementBytes <= bytesLeft(stream) - 4;
}

// QLinkedList is not in the list because it allocates node by node while elements arrive, rather
// than reserving room for the announced count.
bool isArrayBasedName(const QByteArray &typeName)
{
    static const char *const prefixes[] = {"QList<", "QVector<", "QStack<", "QQueue<"};
    for (const char *prefix : prefixes) {
        if (typeName.startsWith(prefix))
            return true;
    }
    return false;
}

// Built-in types read with Qt's own stream operators from a peer's bytes: plain values whose
// readers allocate nothing that the payload does not hold. The containers that can nest
// (variants, lists, maps) are read below, with their counts checked; other built-in types (pixmaps,
// palettes, text formats...) nest unchecked data and are refused.
bool isPlainBuiltInType(int typeId)
{
    switch (typeId) {
    case QMetaType::Bool: case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong:
    case QMetaType::ULongLong: case QMetaType::Double: case QMetaType::Float: case QMetaType::Long:
    case QMetaType::ULong: case QMetaType::Short: case QMetaType::UShort: case QMetaType::Char:
    case QMetaType::SChar: case QMetaType::UChar: case QMetaType::QChar: case QMetaType::QString:
    case QMetaType::QByteArray: case QMetaType::QDate: case QMetaType::QTime: case QMetaType::QDateTime:
    case QMetaType::QUrl: case QMetaType::QLocale: case QMetaType::QUuid: case QMetaType::QRect:
    case QMetaType::QRectF: case QMetaType::QSize: case QMetaType::QSizeF: case QMetaType::QLine:
    case QMetaType::QLineF: case QMetaType::QPoint: case QMetaType::QPointF: case QMetaType::QRegExp:
    case QMetaType::QRegularExpression: case QMetaType::QJsonValue: case QMetaType::QJsonObject:
    case QMetaType::QJsonArray: case QMetaType::QJsonDocument: case QMetaType::QColor:
    case QMetaType::QTransform: case QMetaType::QMatrix4x4: case QMetaType::QVector2D:
    case QMetaType::QVector3D: case QMetaType::QVector4D: case QMetaType::QQuaternion:
        return true;
    default:
        return false;
    }
}

// Types a peer may send inside a variant: plain built-in values, the containers read below with
// their counts checked, and the program's own types. Anything else is refused before a value of
// it is made (a default pixmap or bitmap alone aborts a process without a GUI).
bool isLoadableType(int typeId)
{
    switch (typeId) {
    case QMetaType::QVariant: case QMetaType::QVariantList: case QMetaType::QVariantMap:
    case QMetaType::QVariantHash: case QMetaType::QStringList: case QMetaType::QByteArrayList:
    case QMetaType::QBitArray: case QMetaType::QPolygon: case QMetaType::QPolygonF:
        return true;
    default:
        // Ids from User upwards belong to types registered at run time, so a number in that range
        // counts only if this process has registered it.
        return (typeId >= QMetaType::User && QMetaType::isRegistered(typeId)) || isPlainBuiltInType(typeId);
    }
}

// Bounds the recursion, and with it the stack that a deeply nested payload can use. An argument
// starts at depth 0; a value at depth 64 is still read and one at 65 is refused.
constexpr int maximumNesting = 64;
constexpr qint64 minimumVariantBytes = 5; // type id and null flag

// Declared ahead because variants, their containers and this function call each other. The depth
// is the number of variants around the value.
bool loadChecked(int typeId, QDataStream &stream, void *value, int depth);

// Reads the layout of Qt's own variant operator, but decides whether the type is acceptable before
// making a value of it. The caller's variant is assigned only when the read succeeds.
bool loadVariant(QDataStream &stream, QVariant *variant, int depth)
{
    quint32 typeId = 0;
    qint8 isNull = 0;
    stream >> typeId >> isNull;
    if (stream.status() != QDataStream::Ok)
        return false;
    int id = int(typeId);
    // The id User stands for a type of the program, and its name follows. Ids of such types depend
    // on the order of registration in each process, so only the name identifies the type on both
    // ends.
    if (typeId == quint32(QMetaType::User)) {
        QByteArray name;
        stream >> name;
        id = QMetaType::type(name.constData());
        if (stream.status() != QDataStream::Ok || id == QMetaType::UnknownType)
            return false;
    }
    // An invalid variant has no value after its type id and flag, so it is complete after the five
    // bytes that the minimum size counts.
    if (id == QMetaType::UnknownType) {
        *variant = QVariant();
        return true;
    }
    // Inside a variant an image would come in Qt's own encoding, which is not read from peers.
    if (id == QMetaType::QImage || !isLoadableType(id))
        return false;
    // A variant keeps only the low bits of a type id: the value made must be of the id read.
    QVariant loaded(id, nullptr);
    // This is the one place where the depth grows: the containers pass theirs on unchanged, so a
    // list inside a list costs one level, for the variant that holds the inner list.
    if (!loaded.isValid() || loaded.userType() != id || !loadChecked(id, stream, loaded.data(), depth + 1))
        return false;
    *variant = loaded;
    return true;
}

// Lets the container reader use one call for lists and maps; the list has no use for the key.
void insertLoaded(QVariantList *list, const QString &, const QVariant &value)
{
    list->append(value);
}

template <typename Map>
void insertLoaded(Map *map, const QString &key, const QVariant &value)
{
    // Inserting replaces, so when a payload repeats a key, the last value wins.
    map->insert(key, value);
}

// Reads an element count that the rest of the payload can hold.
bool readCount(QDataStream &stream, qint64 minimumElementBytes, quint32 *count)
{
    if (!countFits(stream, minimumElementBytes))
        return false;
    // The check above has only peeked, so the count is still there to be read. If fewer than four
    // bytes are left, it is this read that fails.
    stream >> *count;
    return stream.status() == QDataStream::Ok;
}

// Maps take a string key before each value, lists don't.
template <typename Container>
bool loadVariantContainer(QDataStream &stream, Container *container, int depth)
{
    constexpr bool keyed = !std::is_same<Container, QVariantList>::value;
    quint32 count = 0;
    // A list entry takes at least 5 bytes; a map entry at least 9, as its key starts with a 4-byte
    // length. With 40 bytes left, 36 follow the count, so a map may announce 4 entries but not 5.
    if (!readCount(stream, (keyed ? 4 : 0) + minimumVariantBytes, &count))
        return false;
    // Filled separately, so that a failure halfway leaves the caller's container as it was.
    Container loaded;
    for (quint32 i = 0; i < count; ++i) {
        QString key;
        QVariant value;
        if (keyed)
            stream >> key;
        // The status is tested first so that an unreadable key stops the loop before a value is
        // read from the wrong position.
        if (stream.status() != QDataStream::Ok || !loadVariant(stream, &value, depth))
            return false;
        insertLoaded(&loaded, key, value);
    }
    *container = loaded;
    return true;
}

template <typename List>
bool loadList(QDataStream &stream, List *list, qint64 minimumElementBytes)
{
    // The minimum is the smallest encoding an element can have. It must not be set higher than
    // that, or valid lists would be refused.
    if (!countFits(stream, minimumElementBytes))
        return false;
    stream >> *list;
    return stream.status() == QDataStream::Ok;
}

// The value must already be a constructed object of the given type. Types that need a reader of
// their own return from their case; the others only have their size checked there, then leave the
// switch for the common load at the end.
bool loadChecked(int typeId, QDataStream &stream, void *value, int depth)
{
    if (depth > maximumNesting)
        return false;
    switch (typeId) {
    case QMetaType::QVariant:
        return loadVariant(stream, static_cast<QVariant *>(value), depth);
    case QMetaType::QVariantList:
        return loadVariantContainer(stream, static_cast<QVariantList *>(value), depth);
    case QMetaType::QVariantMap:
        return loadVariantContainer(stream, static_cast<QVariantMap *>(value), depth);
    case QMetaType::QVariantHash:
        return loadVariantContainer(stream, static_cast<QVariantHash *>(value), depth);
    // Strings and byte arrays both begin with a 4-byte length, even when empty or null, hence the
    // minimum of 4 for this list and the next.
    case QMetaType::QStringList:
        return loadList(stream, static_cast<QStringList *>(value), 4);
    case QMetaType::QByteArrayList:
        return loadList(stream, static_cast<QByteArrayList *>(value), 4);
    case QMetaType::QBitArray: {
        // A bit count, then that many bits rounded up to bytes.
        quint32 bits = 0;
        // For example, 9 bits need (9 + 7) / 8 = 2 bytes. The sum is made in 64 bits because a
        // count near the 32-bit maximum would otherwise wrap to a small number and pass.
        if (peekCount(stream, &bits) && (qint64(bits) + 7) / 8 > bytesLeft(stream) - 4)
            return false;
        break;
    }
    // A point is two 4-byte integers here, and two 8-byte doubles in the floating-point polygon
    // below.
    case QMetaType::QPolygon:
        if (!countFits(stream, 8))
            return false;
        break;
    case QMetaType::QPolygonF:
        if (!countFits(stream, 16))
            return false;
        break;
    default:
        // Repeated here because a return value reaches this point without passing
        // canCreateForPeer(). For array-based types of the program the element size is unknown, so
        // the check below assumes one byte each: the count may not exceed the bytes left.
        if (!isLoadableType(typeId))
            return false;
        // The program's own types: at least an array-based container's count is checked.
        if (typeId >= QMetaType::User && isArrayBasedName(QMetaType::typeName(typeId)) && !countFits(stream, 1))
            return false;
        break;
    }
    // Both tests are needed: load() is false when the type has no stream operators, whereas
    // operators that run out of data report it only through the stream status.
    return QMetaType::load(stream, typeId, value) && stream.status() == QDataStream::Ok;
}

// The fields before the arguments: type, method, return type and argument count.
struct MessageHeader {
    // A payload that ends early leaves the remaining fields zero or empty, so its argument count
    // is 0 and no arguments are read. The read itself reports no failure.
    qint32 type = 0;
    QString method;
    QString returnType;
    qint32 count = 0;

    static MessageHeader read(QDataStream &stream)
    {
        MessageHeader header;
        // The order and the integer widths must stay those of marshallMessageToStream().
        stream >> header.type >> header.method >> header.returnType >> header.count;
        return header;
    }
};

} // namespace

// When image encoding is off, this is false for the containers too, and they are treated like
// other registered types, with Qt's own operators.
bool CuteIPCMarshaller::isQImageContainer(int typeId)
{
    // The containers are registered types; a built-in type is never one of them.
    if (typeId < QMetaType::User || !CuteIPCBuildVariant::encodesImages())
        return false;
    return typeId == imageContainerId("QLinkedList<QImage>") || typeId == imageContainerId("QList<QImage>")
            || typeId == imageContainerId("QStack<QImage>") || typeId == imageContainerId("QVector<QImage>");
}

bool CuteIPCMarshaller::marshallMessageToStream(const CuteIPCMessage &message, QDataStream &stream)
{
    stream << qint32(message.messageType());
    stream << message.method();
    stream << message.returnType();
    // The count goes out before the arguments, so a failure in one of them leaves a stream that
    // promises more than it holds. Both callers discard what was written in that case.
    stream << qint32(message.arguments().size());
    for (const QGenericArgument &argument : message.arguments()) {
        if (!marshallArgumentToStream(argument, stream))
            return false;
    }
    return true;
}

QByteArray CuteIPCMarshaller::marshallMessage(const CuteIPCMessage &message)
{
    QByteArray payload;
    QDataStream stream(&payload, QIODevice::WriteOnly);
    // Empty is an unambiguous sign of failure: even a message without arguments takes 16 bytes,
    // for two integers and two string lengths.
    if (!marshallMessageToStream(message, stream))
        return QByteArray();
    return payload;
}

bool CuteIPCMarshaller::marshallFrame(const CuteIPCMessage &message, QByteArray *frame)
{
    // Written over whatever the array held, in its own memory; the length goes in front last.
    frame->resize(0);
    {
        QDataStream stream(frame, QIODevice::WriteOnly);
        // Holds the place of the length, which is known only once the arguments are written.
        stream << quint32(0);
        if (!marshallMessageToStream(message, stream)) {
            frame->resize(0);
            return false;
        }
    }
    // The length doesn't count its own four bytes: a message with empty strings and no arguments
    // makes a frame of 20 bytes and a length of 16.
    const qint64 length = qint64(frame->size()) - 4;
    if (length > qint64(CuteIPCFrameReader::maximumPayloadLength)) {
        frame->resize(0);
        return false;
    }
    qToBigEndian<quint32>(quint32(length), frame->data());
    return true;
}

// Writes the type name before the value in each of the encodings, since the reader needs the name
// to choose how to read the rest. On failure the name may already be in the stream, so the caller
// must drop the whole output.
bool CuteIPCMarshaller::marshallArgumentToStream(QGenericArgument value, QDataStream &stream)
{
    const int typeId = QMetaType::type(value.name());
    // With image encoding off, an image goes on to the general path below and is saved in Qt's
    // format. loadValue() makes the same decision when reading, so both ends must have the same
    // setting.
    if (typeId == QMetaType::QImage && CuteIPCBuildVariant::encodesImages()) {
        marshallQImageToStream(value, stream);
        return true;
    }
    if (typeId == 0) {
        qWarning() << "CuteIPC:" << "Type" << value.name() << "have not been registered in Qt metaobject system";
        CUTEIPC_SERVER_LOG(QString::asprintf("CuteIPC Type %s have not been registered in Qt metaobject system", value.name()));
        return false;
    }
    if (isQImageContainer(typeId))
        return marshallQImageContainer(typeId, value, stream);

    stream << QString::fromLatin1(value.name());
    // Saving fails when no stream operators are registered for the type, even if the type itself
    // is registered.
    if (!QMetaType::save(stream, typeId, value.data())) {
        qWarning() << "CuteIPC:" << "Failed to serialize" << value.name()
                   << "to data stream. Call qRegisterMetaTypeStreamOperators toregister stream operators for this metatype";
        CUTEIPC_SERVER_LOG(QString::asprintf("CuteIPC Failed to serialize:%s to data stream. Call qRegisterMetaTypeStreamOperators to register stream operators for this metatype",
                                             value.name()));
        return false;
    }
    return true;
}

void CuteIPCMarshaller::marshallQImageToStream(QGenericArgument value, QDataStream &stream)
{
    const QImage &image = *static_cast<const QImage *>(value.data());
    stream << QString::fromLatin1(value.name());
    // loadQImage() reads these fields in this order, after its caller has consumed the type name.
    // A null image gives zero sizes and no pixel bytes, which the reader turns back into a null
    // image.
    stream << qint32(image.width()) << qint32(image.height()) << qint32(image.bytesPerLine())
           << qint32(image.format()) << qint32(image.dotsPerMeterX()) << qint32(image.dotsPerMeterY());
    const QVector<QRgb> colorTable = image.colorTable();
    // Formats without a palette have an empty table: a count of 0 and no entries.
    stream << qint32(colorTable.size());
    for (QRgb color : colorTable)
        stream << quint32(color);
    // Covers whole scan lines with their padding, so it equals bytes per line times height, which
    // the reader insists on.
    const qint32 byteCount = qint32(image.sizeInBytes());
    stream << byteCount;
    if (byteCount > 0)
        stream.writeRawData(reinterpret_cast<const char *>(image.constBits()), byteCount);
}

// The container kinds are first brought into one list, so they share a single encoding: type name,
// count, then one length-prefixed byte array per image, each holding the complete encoding of a
// single image including its name.
bool CuteIPCMarshaller::marshallQImageContainer(int typeId, QGenericArgument value, QDataStream &stream)
{
    QList<QImage> images;
    if (typeId == imageContainerId("QLinkedList<QImage>")) {
        for (const QImage &image : *static_cast<const QImageLinkedList *>(value.data()))
            images.append(image);
    } else if (typeId == imageContainerId("QList<QImage>")) {
        images = *static_cast<const QList<QImage> *>(value.data());
    } else {
        images = static_cast<const QVector<QImage> *>(value.data())->toList();
    }

    QList<QByteArray> encoded;
    for (const QImage &image : images) {
        QByteArray bytes;
        QDataStream imageStream(&bytes, QIODevice::WriteOnly);
        marshallQImageToStream(QGenericArgument("QImage", &image), imageStream);
        encoded.append(bytes);
    }
    stream << QString::fromLatin1(value.name());
    stream << qint32(encoded.size());
    for (const QByteArray &bytes : encoded)
        stream << bytes;
    return true;
}

CuteIPCMessage CuteIPCMarshaller::demarshallMessage(QByteArray &payload)
{
    QDataStream stream(&payload, QIODevice::ReadOnly);
    const MessageHeader header = MessageHeader::read(stream);
    const qint32 count = header.count;
    if (CuteIPCBuildVariant::isServerBuild())
        qDebug() << "in CuteIPCMarshaller::demarshallMessage, argc:" << count;

    CuteIPCMessage::Arguments arguments;
    // Reading stops at the first argument that fails, because where the next one starts is then
    // unknown; the message returned holds just the arguments before it. A count larger than the
    // payload ends the same way, since a missing argument reads as an empty type name, and a
    // negative count reads none.
    for (qint32 j = 0; j < count; ++j) {
        bool ok = false;
        const QGenericArgument argument = demarshallArgumentFromStream(ok, stream);
        if (!ok) {
            qWarning() << "CuteIPC:" << "Failed to deserialize argument" << j;
            CUTEIPC_SERVER_LOG(QString::asprintf("CuteIPCFailed to deserialize argument  %d", j));
            break;
        }
        arguments.append(argument);
    }
    return CuteIPCMessage(CuteIPCMessage::MessageType(header.type), header.method, arguments, header.returnType);
}

// Reads only the leading integer, so a caller can tell the kind of a message without making, and
// later having to free, its arguments.
CuteIPCMessage::MessageType CuteIPCMarshaller::demarshallMessageType(QByteArray &payload)
{
    QDataStream stream(&payload, QIODevice::ReadOnly);
    qint32 type = 0;
    stream >> type;
    return CuteIPCMessage::MessageType(type);
}

CuteIPCMessage CuteIPCMarshaller::demarshallResponse(QByteArray &payload, QGenericReturnArgument ret)
{
    QDataStream stream(&payload, QIODevice::ReadOnly);
    const MessageHeader header = MessageHeader::read(stream);

    if (header.count != 0) {
        QString typeName;
        stream >> typeName;
        const QByteArray latinName = typeName.toLatin1();
        const int typeId = QMetaType::type(latinName.constData());
        if (typeId == 0) {
            qWarning() << "CuteIPC:CuteIPCMarshaller::demarshallResponse," << "Unsupported type of argument "
                       << ":" << typeName;
            CUTEIPC_SERVER_LOG(QStringLiteral("CuteIPC Unsupported type of argument:") + typeName);
        }
        // A caller that wants no value passes an argument without data or name; the value then
        // stays unread in the payload.
        if (ret.data() && ret.name() && typeId != 0) {
            // Comparing ids rather than names lets two names of one type match, such as qint64 and
            // qlonglong.
            if (typeId != QMetaType::type(ret.name())) {
                qWarning() << "CuteIPC:" << "Type doesn't match:" << typeName << "Expected:" << ret.name();
                CUTEIPC_SERVER_LOG(QStringLiteral("CuteIPC Type doesn't match::%1, Expected:%2").arg(typeName, QLatin1String(ret.name())));
            } else {
                // Read into a value of our own first, so that a failed read leaves the caller's
                // variable as it was; images use the same encoding as in messages.
                void *value = QMetaType::create(typeId);
                // No canCreateForPeer() check comes before the creation, as the type is one that
                // the caller itself asked for. The load still refuses types that are not read from
                // peers, such as a pixmap.
                if (value && loadValue(typeId, stream, value)) {
                    // The caller's variable must hold a constructed value of this type: it is
                    // destroyed in place and a copy is built in the same storage, which stays the
                    // caller's.
                    QMetaType::destruct(typeId, ret.data());
                    QMetaType::construct(typeId, ret.data(), value);
                } else {
                    qWarning() << "CuteIPC:" << "Failed to deserialize argument value" << "of type" << typeName;
                    CUTEIPC_SERVER_LOG(QStringLiteral("CuteIPC Failed to deserialize argument value of value:") + typeName);
                }
                // Releases the temporary value on both paths; after a success the caller has its
                // own copy.
                QMetaType::destroy(typeId, value);
            }
        }
    }
    return CuteIPCMessage(CuteIPCMessage::MessageType(header.type), header.method, CuteIPCMessage::Arguments(),
                          header.returnType);
}

QGenericArgument CuteIPCMarshaller::demarshallArgumentFromStream(bool &ok, QDataStream &stream)
{
    // Stays false on each early return, and those return an empty argument that owns nothing.
    ok = false;
    QString typeName;
    stream >> typeName;
    const QByteArray latinName = typeName.toLatin1();
    const int typeId = QMetaType::type(latinName.constData());
    if (typeId == 0) {
        if (CuteIPCBuildVariant::isServerBuild())
            qWarning() << "CuteIPC:" << "Unsupported type of argument " << ":" << typeName;
        else
            qWarning() << "CuteIPC:CuteIPCMarshaller::demarshallArgumentFromStream," << "Unsupported type of argument "
                       << ":" << typeName;
        return QGenericArgument();
    }

    // Must come before the creation below, because for some types the default constructor alone is
    // harmful.
    if (!canCreateForPeer(typeId)) {
        qWarning() << "CuteIPC:" << "Unsupported type of argument " << ":" << typeName;
        CUTEIPC_SERVER_LOG(QStringLiteral("CuteIPC Unsupported type of argument:") + typeName);
        return QGenericArgument();
    }
    void *value = QMetaType::create(typeId);
    if (!value || !loadValue(typeId, stream, value)) {
        qWarning() << "CuteIPC:" << "Failed to deserialize argument value" << "of type" << typeName;
        if (value)
            QMetaType::destroy(typeId, value);
        return QGenericArgument();
    }
    ok = true;
    // The argument holds bare pointers, so the name is copied out of the local array. qstrdup()
    // allocates with new[], which is why freeArgument() uses delete[].
    return QGenericArgument(qstrdup(latinName.constData()), value);
}

bool CuteIPCMarshaller::canCreateForPeer(int typeId)
{
    // The plain image is named apart because isLoadableType() leaves it out: it may be an argument
    // of its own, but not the content of a variant.
    return typeId == QMetaType::QImage || isQImageContainer(typeId) || isLoadableType(typeId);
}

// Expects the type name to be consumed already and the value to be constructed. The branches
// mirror those of marshallArgumentToStream().
bool CuteIPCMarshaller::loadValue(int typeId, QDataStream &stream, void *value)
{
    if (typeId == QMetaType::QImage) {
        if (CuteIPCBuildVariant::encodesImages())
            return loadQImage(stream, value);
        return QMetaType::load(stream, typeId, value) && stream.status() == QDataStream::Ok;
    }
    if (isQImageContainer(typeId))
        return loadQImageContainer(typeId, stream, value);
    return loadChecked(typeId, stream, value, 0);
}

bool CuteIPCMarshaller::loadQImage(QDataStream &stream, void *image)
{
    qint32 width = 0, height = 0, bytesPerLine = 0, format = 0, dotsX = 0, dotsY = 0, colorCount = 0;
    stream >> width >> height >> bytesPerLine >> format >> dotsX >> dotsY >> colorCount;

    const auto fail = [] {
        qWarning() << "CuteIPC:" << "Failed to deserialize argument value" << "of type" << "QImage";
        return false;
    };
    // Every header field is checked against the byte count before anything is allocated.
    if (stream.status() != QDataStream::Ok || colorCount < 0 || colorCount > 256
        || qint64(colorCount) * 4 > bytesLeft(stream))
        return fail();
    QVector<QRgb> colorTable;
    colorTable.reserve(colorCount);
    for (qint32 i = 0; i < colorCount; ++i) {
        quint32 color = 0;
        stream >> color;
        colorTable.append(color);
    }
    qint32 byteCount = 0;
    stream >> byteCount;
    // This status check also covers the colour table, whose entries are read without a check of
    // their own.
    if (stream.status() != QDataStream::Ok || byteCount < 0 || byteCount > bytesLeft(stream)
        || width < 0 || height < 0 || bytesPerLine < 0)
        return fail();

    // A side of zero means a null image, which must not bring pixel bytes.
    if (width == 0 || height == 0) {
        if (byteCount != 0)
            return fail();
        *static_cast<QImage *>(image) = QImage();
        return true;
    }
    // The format is a number from the payload, so it must lie within the enumeration before it is
    // cast and its pixel size looked up.
    if (format <= QImage::Format_Invalid || format >= QImage::NImageFormats)
        return fail();
    const int depth = QImage::toPixelFormat(QImage::Format(format)).bitsPerPixel();
    // Rounds up to whole bytes: 10 pixels of 1 bit need (10 + 7) / 8 = 2 bytes, 3 pixels of 32
    // bits need 12. Lines may be longer than this, for padding, but the total must match exactly:
    // 12 bytes per line and 2 lines require a byte count of 24. Otherwise the image below would
    // cover memory outside the pixel buffer.
    const qint64 minimumBytesPerLine = (qint64(width) * depth + 7) / 8;
    if (depth <= 0 || bytesPerLine < minimumBytesPerLine || qint64(bytesPerLine) * height != byteCount)
        return fail();

    QByteArray pixels(byteCount, Qt::Uninitialized);
    if (stream.readRawData(pixels.data(), byteCount) != byteCount)
        return fail();

    // This image only refers to the pixel buffer, which ends with the function; the copy below has
    // memory of its own and can outlive it.
    QImage view(reinterpret_cast<const uchar *>(pixels.constData()), width, height, bytesPerLine,
                QImage::Format(format));
    QImage result = view.copy();
    // Also catches an image that Qt declined to build or had no memory for.
    if (result.isNull())
        return fail();
    result.setDotsPerMeterX(dotsX);
    result.setDotsPerMeterY(dotsY);
    if (!colorTable.isEmpty())
        result.setColorTable(colorTable);
    *static_cast<QImage *>(image) = result;
    return true;
}

bool CuteIPCMarshaller::loadQImageContainer(int typeId, QDataStream &stream, void *container)
{
    qint32 count = 0;
    stream >> count;
    QList<QByteArray> encoded;
    // The count only bounds the loop and reserves nothing, so memory grows with the entries
    // actually present.
    for (qint32 i = 0; i < count; ++i) {
        QByteArray bytes;
        stream >> bytes;
        if (stream.status() != QDataStream::Ok)
            return false;
        encoded.append(bytes);
        // If the count exceeds the entries present, the loop ends with the payload and the images
        // found so far are used.
        if (stream.atEnd())
            break;
    }

    QList<QImage> images;
    for (QByteArray &bytes : encoded) {
        // Each entry has a stream of its own, so a malformed image can't read into the next one.
        QDataStream imageStream(&bytes, QIODevice::ReadOnly);
        QString typeName;
        imageStream >> typeName;
        QImage image;
        // The name that marshallQImageToStream() puts before each image has to be consumed here,
        // because loadQImage() starts at the width.
        if (QMetaType::type(typeName.toLatin1().constData()) != QMetaType::QImage || !loadQImage(imageStream, &image))
            return false;
        images.append(image);
    }

    // The container is assigned only after all the images have been decoded, so a bad entry leaves
    // it untouched.
    if (typeId == imageContainerId("QLinkedList<QImage>")) {
        QImageLinkedList list;
        for (const QImage &image : images)
            list.append(image);
        *static_cast<QImageLinkedList *>(container) = list;
    } else if (typeId == imageContainerId("QList<QImage>")) {
        *static_cast<QList<QImage> *>(container) = images;
    } else {
        // QStack<QImage> is a QVector<QImage> with the same layout.
        *static_cast<QVector<QImage> *>(container) = images.toVector();
    }
    return true;
}

// Meant for arguments that came from demarshalling. Arguments that point to a caller's own
// variables must not be passed, since both value and name are released. The list keeps its
// pointers afterwards, so it must not be freed twice.
void CuteIPCMarshaller::freeArguments(const CuteIPCMessage::Arguments &arguments)
{
    for (const QGenericArgument &argument : arguments)
        freeArgument(argument);
}

void CuteIPCMarshaller::freeArgument(QGenericArgument argument)
{
    // No data means that no value was made, as in the empty argument returned after a failed read.
    if (!argument.data())
        return;
    // The name is needed to find the type of the value, so it has to be deleted last.
    QMetaType::destroy(QMetaType::type(argument.name()), argument.data());
    delete[] argument.name();
}

QT_WARNING_POP
