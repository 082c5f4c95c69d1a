// Message values, the payload encoding and the frame reader, without any socket.
#include "CuteIPCFrameReader.h"
#include "CuteIPCMarshaller.h"
#include "CuteIPCMessage.h"

#include <QBuffer>
#include <QDataStream>
#include <QDateTime>
#include <QImage>
#include <QStack>
#include <QtTest>

#include <functional>

#include "CuteIPCTestTypes.h"

typedef CuteIPCTestImageStack ImageStack;
typedef CuteIPCTestImageLinkedList ImageLinkedList;

namespace {

// Is registered by name but has no stream operators. It thus passes the lookup of the type and
// fails at the writing step, a different error from an unknown name.
struct NoStreamOperators {
    int value = 0;
};

QImage argbImage()
{
    QImage image(3, 2, QImage::Format_ARGB32);
    image.fill(qRgba(10, 20, 30, 40));
    image.setPixel(1, 1, qRgba(200, 100, 50, 255));
    // The two resolutions differ from each other, so swapping them in the encoding would be
    // noticed.
    image.setDotsPerMeterX(3780);
    image.setDotsPerMeterY(2835);
    return image;
}

QImage indexedImage()
{
    QImage image(5, 3, QImage::Format_Indexed8);
    image.setColorTable({qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255)});
    image.fill(1);
    image.setPixel(4, 2, 2);
    return image;
}

// RGB888 with an odd width has padding at the end of each line.
QImage paddedImage()
{
    // Three pixels of 3 bytes make 9 bytes, and QImage aligns a line to 12. The three spare bytes
    // tell a copy by bytes per line from one by width.
    QImage image(3, 3, QImage::Format_RGB888);
    image.fill(QColor(1, 2, 3));
    image.setPixelColor(2, 0, QColor(9, 8, 7));
    return image;
}

ImageStack stackOf(const QList<QImage> &images)
{
    ImageStack stack;
    for (const QImage &image : images)
        stack.push(image);
    return stack;
}

// Compares types first, then values. Variants with images go through lists, since a variant of a
// custom container does not compare its elements by itself.
bool sameValue(const QVariant &expected, const QVariant &actual)
{
    if (expected.userType() != actual.userType())
        return false;
    if (isCuteIPCTestImageType(expected.userType())) {
        const QList<QImage> left = cuteIPCTestImagesOf(expected);
        const QList<QImage> right = cuteIPCTestImagesOf(actual);
        if (left.size() != right.size())
            return false;
        for (int i = 0; i < left.size(); ++i) {
            // QImage's own comparison leaves out the resolution and unused colour table entries,
            // both of which the encoding has to carry. Hence the separate checks.
            if (left[i] != right[i] || left[i].dotsPerMeterX() != right[i].dotsPerMeterX()
                || left[i].dotsPerMeterY() != right[i].dotsPerMeterY() || left[i].colorTable() != right[i].colorTable())
                return false;
        }
        return true;
    }
    return expected == actual;
}

QByteArray fromHex(const char *hex)
{
    return QByteArray::fromHex(QByteArray(hex).replace(' ', ""));
}

// A payload holding one image argument with the given header fields and pixel bytes.
QByteArray imageArgument(qint32 width, qint32 height, qint32 bytesPerLine, qint32 format, qint32 colorCount,
                         qint32 byteCount, int pixelBytesPresent)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream << QStringLiteral("QImage") << width << height << bytesPerLine << format << qint32(0) << qint32(0)
           << colorCount;
    // Writes at most four colours whatever the header announces, and none for a negative count. A
    // count of 300 thus stands in front of far fewer entries than it promises.
    for (qint32 i = 0; i < qMin(colorCount, 4); ++i)
        stream << quint32(0xff000000u);
    stream << byteCount;
    // Raw bytes go in without a length of their own; the announced byte count stands directly
    // before them. As the two numbers are separate parameters, a row can announce 32 bytes and
    // supply 31.
    stream.writeRawData(QByteArray(pixelBytesPresent, '\x7f').constData(), pixelBytesPresent);
    return bytes;
}

} // namespace

// Has to stand outside the unnamed namespace and before the first use of the type as a metatype,
// which is its registration in initTestCase().
Q_DECLARE_METATYPE(NoStreamOperators)

class TestCuteIPCMessage : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void roundTrip_data();
    void roundTrip();
    void goldenPayload();
    void goldenImageArgument();
    void constructorSkipsEmptyArguments();
    void debugForm();
    void unwritableArgument_data();
    void unwritableArgument();
    void badImageHeader_data();
    void badImageHeader();
    void forgedValue_data();
    void forgedValue();
    void truncatedPayload_data();
    void truncatedPayload();
    void response_data();
    void response();
    void imageResponse();
    void frameReader_data();
    void frameReader();
    void oversizedFrame();
};

void TestCuteIPCMessage::initTestCase()
{
    registerCuteIPCTestTypes();
    qRegisterMetaType<NoStreamOperators>("NoStreamOperators");
}

void TestCuteIPCMessage::roundTrip_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::newRow("int") << QVariant(-42);
    QTest::newRow("double") << QVariant(2.5);
    QTest::newRow("bool") << QVariant(true);
    QTest::newRow("QString") << QVariant(QStringLiteral("grüße, 世界"));
    QTest::newRow("empty QString") << QVariant(QString(""));
    QTest::newRow("QByteArray") << QVariant(QByteArray("\x00\x01\xff", 3));
    QTest::newRow("QStringList") << QVariant(QStringList{"a", "", "c"});
    QTest::newRow("QVariantMap") << QVariant(QVariantMap{{"n", 1}, {"s", "x"}, {"l", QVariantList{1, "2"}}});
    QTest::newRow("QDateTime") << QVariant(QDateTime(QDate(2024, 2, 29), QTime(23, 59, 58), Qt::UTC));
    QTest::newRow("null QImage") << QVariant(QImage());
    QTest::newRow("ARGB32 QImage") << QVariant(argbImage());
    QTest::newRow("Indexed8 QImage with colour table") << QVariant(indexedImage());
    QTest::newRow("padded RGB888 QImage") << QVariant(paddedImage());
    // The null image sits between two others, so an encoding that wrote nothing for it would shift
    // the third entry.
    QTest::newRow("QList<QImage>") << QVariant::fromValue(QList<QImage>{argbImage(), QImage(), indexedImage()});
    QTest::newRow("empty QList<QImage>") << QVariant::fromValue(QList<QImage>());
    QTest::newRow("QVector<QImage>") << QVariant::fromValue(QVector<QImage>{paddedImage(), argbImage()});
    QTest::newRow("QStack<QImage>") << QVariant::fromValue(stackOf({indexedImage(), argbImage()}));
    QTest::newRow("QLinkedList<QImage>") << QVariant::fromValue(ImageLinkedList() << argbImage() << paddedImage());
}

// The int 7 behind the tested value acts as a guard: if decoding the first argument took too many
// or too few bytes, the second would not come out as 7.
void TestCuteIPCMessage::roundTrip()
{
    QFETCH(QVariant, value);
    const QByteArray typeName = QMetaType::typeName(value.userType());
    const CuteIPCMessage message(CuteIPCMessage::Signal, QStringLiteral("changed(%1)").arg(QString(typeName)),
                                 QGenericArgument(typeName.constData(), value.constData()),
                                 Q_ARG(int, 7));
    QByteArray payload = CuteIPCMarshaller::marshallMessage(message);
    QVERIFY(!payload.isEmpty());

    const CuteIPCMessage decoded = CuteIPCMarshaller::demarshallMessage(payload);
    QCOMPARE(decoded.messageType(), CuteIPCMessage::Signal);
    QCOMPARE(decoded.method(), message.method());
    QCOMPARE(decoded.arguments().size(), 2);
    const QGenericArgument first = decoded.arguments().at(0);
    QCOMPARE(QByteArray(first.name()), typeName);
    // A variant built from a type id and a pointer copies the value. The decoded original still
    // belongs to the message's argument list and is released at the end.
    const QVariant actual(QMetaType::type(first.name()), first.data());
    QVERIFY2(sameValue(value, actual), typeName.constData());
    QCOMPARE(*static_cast<int *>(decoded.arguments().at(1).data()), 7);
    CuteIPCMarshaller::freeArguments(decoded.arguments());
}

// Fixes the encoding byte by byte. A round trip can't notice a change made on both sides at once,
// but such a change would stop a client and a service built at different times from understanding
// each other.
void TestCuteIPCMessage::goldenPayload()
{
    int a = 3;
    int b = 4;
    // The return type follows ten argument parameters, so eight empty ones fill the gap behind the
    // two real ones. They do not count: the payload announces two.
    const CuteIPCMessage message(CuteIPCMessage::CallWithReturn, QStringLiteral("add"), Q_ARG(int, a),
                                 Q_ARG(int, b), QGenericArgument(), QGenericArgument(), QGenericArgument(),
                                 QGenericArgument(), QGenericArgument(), QGenericArgument(), QGenericArgument(),
                                 QGenericArgument(), QStringLiteral("int"));
    // Numbers are big-endian with 32 bits. A string is its length in bytes followed by UTF-16, so
    // "add" has length 6. An int argument is its type name and then its four value bytes.
    const QByteArray expected = fromHex("00000001"                        // CallWithReturn
                                        "00000006 0061 0064 0064"         // "add"
                                        "00000006 0069 006e 0074"         // return type "int"
                                        "00000002"                        // two arguments
                                        "00000006 0069 006e 0074 00000003"
                                        "00000006 0069 006e 0074 00000004");
    QCOMPARE(CuteIPCMarshaller::marshallMessage(message).toHex(), expected.toHex());

    // No arguments: the count is 0; a null return type is written as a null string.
    const CuteIPCMessage bare(CuteIPCMessage::AboutToCloseSocket, QString(""));
    // An empty string is written with length 0 and a null string with ffffffff. The method here is
    // empty but not null, so the two fields differ.
    QCOMPARE(CuteIPCMarshaller::marshallMessage(bare).toHex(), fromHex("00000008 00000000 ffffffff 00000000").toHex());

    QBuffer device;
    device.open(QIODevice::WriteOnly);
    QVERIFY(CuteIPCFrameReader::writeFrame(&device, QByteArray("abc")));
    // The frame's length field counts the payload alone, without its own four bytes: "abc" gives
    // 3.
    QCOMPARE(device.data().toHex(), QByteArray("00000003616263"));
}

void TestCuteIPCMessage::goldenImageArgument()
{
    QImage image(2, 1, QImage::Format_ARGB32);
    image.setPixel(0, 0, 0x11223344);
    image.setPixel(1, 0, 0x55667788);
    image.setDotsPerMeterX(1);
    image.setDotsPerMeterY(2);
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    QVERIFY(CuteIPCMarshaller::marshallArgumentToStream(Q_ARG(QImage, image), stream));
    // The pixels are taken from memory because the encoding copies them in the byte order of the
    // machine. On a little-endian one 0x11223344 lies there as 44 33 22 11, so fixed bytes would
    // tie the test to one order.
    const QByteArray pixels(reinterpret_cast<const char *>(image.constBits()), 8);
    const QByteArray expected = fromHex("0000000c 0051 0049 006d 0061 0067 0065"   // "QImage"
                                        "00000002 00000001 00000008 00000005"      // 2 x 1, 8 per line, ARGB32
                                        "00000001 00000002"                        // dots per metre
                                        "00000000 00000008") + pixels;             // no colours, 8 bytes
    QCOMPARE(bytes.toHex(), expected.toHex());
}

void TestCuteIPCMessage::constructorSkipsEmptyArguments()
{
    int first = 1;
    QString third = QStringLiteral("three");
    const CuteIPCMessage message(CuteIPCMessage::CallWithoutReturn, QStringLiteral("m"), Q_ARG(int, first),
                                 QGenericArgument("int", nullptr), Q_ARG(QString, third));
    // An argument with a type name but no data is dropped like an empty one, and later arguments
    // move up. The QString passed third is therefore found at index 1.
    QCOMPARE(message.arguments().size(), 2);
    QCOMPARE(QByteArray(message.arguments().at(0).name()), QByteArray("int"));
    QCOMPARE(QByteArray(message.arguments().at(1).name()), QByteArray("QString"));
    QCOMPARE(message.returnType(), QString());
}

void TestCuteIPCMessage::debugForm()
{
    int value = 1;
    const CuteIPCMessage message(CuteIPCMessage::CallWithReturn, QStringLiteral("add"), Q_ARG(int, value),
                                 QGenericArgument(), QGenericArgument(), QGenericArgument(), QGenericArgument(),
                                 QGenericArgument(), QGenericArgument(), QGenericArgument(), QGenericArgument(),
                                 QGenericArgument(), QStringLiteral("int"));
    QString text;
    // The temporary QDebug writes into the string and is destroyed at the end of the statement,
    // which completes the text before it is examined.
    QDebug(&text) << message;
    QVERIFY2(text.startsWith(QStringLiteral("MESSAGE of type: CallWithReturn  Method: add")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("Arguments of type: int")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("Return type:int")), qPrintable(text));

    QString unknown;
    QDebug(&unknown) << CuteIPCMessage(CuteIPCMessage::MessageType(42), QStringLiteral("x"));
    // A type outside the enumeration prints as an empty name. The one space before the name and
    // the two behind it then meet, which makes the three spaces in the expected text.
    QVERIFY2(unknown.startsWith(QStringLiteral("MESSAGE of type:   Method: x")), qPrintable(unknown));
}

void TestCuteIPCMessage::unwritableArgument_data()
{
    QTest::addColumn<QByteArray>("typeName");
    QTest::addColumn<QString>("warning");
    // ignoreMessage() compares the whole text, so these strings have to match the emitted warnings
    // character by character, including "toregister" in the second one.
    QTest::newRow("not registered") << QByteArray("NoSuchType")
                                    << "CuteIPC: Type NoSuchType have not been registered in Qt metaobject system";
    QTest::newRow("no stream operators") << QByteArray("NoStreamOperators")
                                         << "CuteIPC: Failed to serialize NoStreamOperators to data stream. Call "
                                            "qRegisterMetaTypeStreamOperators toregister stream operators for this metatype";
}

void TestCuteIPCMessage::unwritableArgument()
{
    QFETCH(QByteArray, typeName);
    QFETCH(QString, warning);
    NoStreamOperators value;
    int before = 5;
    // The second argument points to real storage. With a null pointer the constructor would drop
    // it and the message would be written without trouble.
    const CuteIPCMessage message(CuteIPCMessage::Signal, QStringLiteral("s()"), Q_ARG(int, before),
                                 QGenericArgument(typeName.constData(), &value));
    QTest::ignoreMessage(QtWarningMsg, qPrintable(warning));
    // One argument that can't be written empties the whole payload, even though the int before it
    // was fine. An empty result is the caller's sign of failure.
    QVERIFY(CuteIPCMarshaller::marshallMessage(message).isEmpty());
}

void TestCuteIPCMessage::badImageHeader_data()
{
    QTest::addColumn<QByteArray>("argument");
    // A 4 x 2 ARGB32 image has 16 bytes per line and 32 pixel bytes.
    QTest::newRow("valid (control)") << imageArgument(4, 2, 16, QImage::Format_ARGB32, 0, 32, 32);
    QTest::newRow("fewer pixel bytes than announced") << imageArgument(4, 2, 16, QImage::Format_ARGB32, 0, 32, 31);
    // Two lines of 16 bytes need 32, but 16 are announced. The bytes present match the
    // announcement, so only a check against the line length catches it.
    QTest::newRow("byte count not lines times height") << imageArgument(4, 2, 16, QImage::Format_ARGB32, 0, 16, 16);
    // Here 8 x 2 = 16 is consistent in itself, but four pixels of 4 bytes need 16 bytes per line.
    // Accepting it would let the image read past its buffer.
    QTest::newRow("bytes per line below the width") << imageArgument(4, 2, 8, QImage::Format_ARGB32, 0, 16, 16);
    QTest::newRow("negative width") << imageArgument(-4, 2, 16, QImage::Format_ARGB32, 0, 32, 32);
    QTest::newRow("negative byte count") << imageArgument(4, 2, 16, QImage::Format_ARGB32, 0, -1, 0);
    QTest::newRow("huge byte count") << imageArgument(4, 2, 16, QImage::Format_ARGB32, 0, 0x7fffffff, 32);
    QTest::newRow("invalid format") << imageArgument(4, 2, 16, 0, 0, 32, 32);
    QTest::newRow("format beyond the enumeration") << imageArgument(4, 2, 16, 9999, 0, 32, 32);
    // Eight-bit pixels can address 256 colours, so 300 is out of range. Line length and byte count
    // are right for a 4 x 2 image, which leaves the colour count as the announced field at fault.
    QTest::newRow("colour table too large") << imageArgument(4, 2, 4, QImage::Format_Indexed8, 300, 8, 8);
    QTest::newRow("negative colour count") << imageArgument(4, 2, 4, QImage::Format_Indexed8, -1, 8, 8);
    QTest::newRow("pixels for an empty image") << imageArgument(0, 2, 16, QImage::Format_ARGB32, 0, 32, 32);
}

void TestCuteIPCMessage::badImageHeader()
{
    QFETCH(QByteArray, argument);
    // The row's name decides what is expected, so the control row must keep its "valid" prefix.
    // "invalid format" does not match, since the prefix is compared from the start.
    const bool control = QByteArray(QTest::currentDataTag()).startsWith("valid");
    QByteArray bytes = argument;
    QDataStream stream(&bytes, QIODevice::ReadOnly);
    if (!control) {
        // A refused image gives two warnings that differ in the quotes around the type name.
        // ignoreMessage() also fails the test when an announced message does not come.
        QTest::ignoreMessage(QtWarningMsg, "CuteIPC: Failed to deserialize argument value of type QImage");
        QTest::ignoreMessage(QtWarningMsg, "CuteIPC: Failed to deserialize argument value of type \"QImage\"");
    }
    // Starts as the opposite of the expected value, so the check fails if the decoder leaves the
    // flag untouched.
    bool ok = !control;
    const QGenericArgument decoded = CuteIPCMarshaller::demarshallArgumentFromStream(ok, stream);
    QCOMPARE(ok, control);
    QCOMPARE(decoded.data() != nullptr, control);
    if (control) {
        const QImage image = *static_cast<QImage *>(decoded.data());
        QCOMPARE(image.size(), QSize(4, 2));
        // Four filler bytes of 0x7f form one pixel. (3, 1) is the last pixel of the 4 x 2 image,
        // so the copy reached the end of the buffer.
        QCOMPARE(image.pixel(3, 1), 0x7f7f7f7fu);
    }
    CuteIPCMarshaller::freeArgument(decoded);
}

void TestCuteIPCMessage::forgedValue_data()
{
    QTest::addColumn<QByteArray>("argument");
    QTest::addColumn<bool>("accepted");
    // Writes the type name and lets the row add the value's raw stream form. The rows can thus
    // announce counts and type ids that Qt's own operators would not produce from a real value.
    const auto encode = [](const QString &typeName, const std::function<void(QDataStream &)> &value) {
        QByteArray bytes;
        QDataStream stream(&bytes, QIODevice::WriteOnly);
        stream << typeName;
        value(stream);
        return bytes;
    };
    QTest::newRow("string list announcing 2^31 - 1 entries") << encode("QStringList", [](QDataStream &s) {
        s << quint32(0x7fffffff) << QStringLiteral("only");
    }) << false;
    // A variant is streamed as type id, null flag and value. The outer map is well formed with one
    // entry, so the excessive count is met only one level down, inside the variant.
    QTest::newRow("variant list inside a map announcing 2^29 entries") << encode("QVariantMap", [](QDataStream &s) {
        s << quint32(1) << QStringLiteral("k") << quint32(QMetaType::QVariantList) << qint8(0) << quint32(0x20000000)
          << quint32(QMetaType::Int) << qint8(0) << qint32(1);
    }) << false;
    QTest::newRow("variant holding a palette") << encode("QVariant", [](QDataStream &s) {
        s << quint32(QMetaType::QPalette) << qint8(0) << quint32(0);
    }) << false;
    QTest::newRow("variant of an unknown user type") << encode("QVariant", [](QDataStream &s) {
        s << quint32(QMetaType::User) << qint8(0) << QByteArray("NoSuchType");
    }) << false;
    // That many bits would need 536,870,912 bytes, and one is present. The value has to be refused
    // by comparing the count with the bytes left.
    QTest::newRow("bit array announcing 2^32 - 1 bits") << encode("QBitArray", [](QDataStream &s) {
        s << quint32(0xffffffff) << quint8(1);
    }) << false;
    // A level costs 9 bytes: 4 for the type id, 1 for the null flag and 4 for the count. About 900
    // bytes are thus enough for 100 levels of recursion. The control row with 10 levels must still
    // be accepted.
    QTest::newRow("variants nested 100 deep") << encode("QVariant", [](QDataStream &s) {
        for (int i = 0; i < 100; ++i)
            s << quint32(QMetaType::QVariantList) << qint8(0) << quint32(1);
        s << quint32(QMetaType::Int) << qint8(0) << qint32(1);
    }) << false;
    QTest::newRow("variants nested 10 deep (control)") << encode("QVariant", [](QDataStream &s) {
        for (int i = 0; i < 10; ++i)
            s << quint32(QMetaType::QVariantList) << qint8(0) << quint32(1);
        s << quint32(QMetaType::Int) << qint8(0) << qint32(1);
    }) << true;
}

void TestCuteIPCMessage::forgedValue()
{
    QFETCH(QByteArray, argument);
    QFETCH(bool, accepted);
    QDataStream stream(&argument, QIODevice::ReadOnly);
    bool ok = !accepted;
    // A pattern is used because the rows carry different type names, while the start of the
    // warning is the same.
    if (!accepted)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Failed to deserialize argument value of type"));
    const QGenericArgument decoded = CuteIPCMarshaller::demarshallArgumentFromStream(ok, stream);
    QCOMPARE(ok, accepted);
    QCOMPARE(decoded.data() != nullptr, accepted);
    CuteIPCMarshaller::freeArgument(decoded);
}

void TestCuteIPCMessage::truncatedPayload_data()
{
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<int>("type");
    QTest::addColumn<QStringList>("values");

    int one = 1;
    QString two = QStringLiteral("two");
    QByteArray full = CuteIPCMarshaller::marshallMessage(
            CuteIPCMessage(CuteIPCMessage::Signal, QStringLiteral("s(int,QString)"), Q_ARG(int, one), Q_ARG(QString, two)));
    QByteArray moreAnnounced = full;
    // The offset is 4 bytes of type, 4 of method length, 28 for the 14 characters of
    // "s(int,QString)" and 4 for the null return type. That puts the count at bytes 40 to 43, and
    // byte 43 is its lowest one, changed from 2 to 3.
    moreAnnounced[4 + 4 + 28 + 4 + 3] = 3; // the count field: type, method, null return type
    QTest::newRow("complete") << full << int(CuteIPCMessage::Signal) << QStringList{"1", "two"};
    QTest::newRow("count larger than the arguments") << moreAnnounced << int(CuteIPCMessage::Signal) << QStringList{"1", "two"};
    // The last three bytes belong to the text "two", so the second argument is incomplete and just
    // the first is delivered.
    QTest::newRow("cut inside the second argument") << full.left(full.size() - 3) << int(CuteIPCMessage::Signal)
                                                    << QStringList{"1"};
    // Six bytes hold the whole type and half of the method's length. The type must still be
    // reported although nothing behind it can be read.
    QTest::newRow("cut inside the header") << full.left(6) << int(CuteIPCMessage::Signal) << QStringList();
    QTest::newRow("empty payload") << QByteArray() << 0 << QStringList();
}

// Damage in a payload does not discard what came before it: decoding returns the arguments read up
// to that point. The caller still has to release these.
void TestCuteIPCMessage::truncatedPayload()
{
    QFETCH(QByteArray, payload);
    QFETCH(int, type);
    QFETCH(QStringList, values);
    QCOMPARE(int(CuteIPCMarshaller::demarshallMessageType(payload)), type);
    const CuteIPCMessage message = CuteIPCMarshaller::demarshallMessage(payload);
    QCOMPARE(int(message.messageType()), type);
    QStringList actual;
    for (const QGenericArgument &argument : message.arguments())
        actual << QVariant(QMetaType::type(argument.name()), argument.data()).toString();
    QCOMPARE(actual, values);
    CuteIPCMarshaller::freeArguments(message.arguments());
}

void TestCuteIPCMessage::response_data()
{
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<int>("expected");
    int value = 99;
    QString text = QStringLiteral("99");
    QTest::newRow("matching value is stored")
            << CuteIPCMarshaller::marshallMessage(CuteIPCMessage(CuteIPCMessage::Response, "m", Q_ARG(int, value))) << 99;
    QTest::newRow("no value leaves the target")
            << CuteIPCMarshaller::marshallMessage(CuteIPCMessage(CuteIPCMessage::Response, "m")) << -1;
    QTest::newRow("other type leaves the target")
            << CuteIPCMarshaller::marshallMessage(CuteIPCMessage(CuteIPCMessage::Response, "m", Q_ARG(QString, text)))
            << -1;
    // Takes two of the int's four value bytes away. The type name is still complete and matches,
    // so the failure occurs while the value itself is read.
    QByteArray cut = CuteIPCMarshaller::marshallMessage(CuteIPCMessage(CuteIPCMessage::Response, "m", Q_ARG(int, value)));
    QTest::newRow("value cut short leaves the target") << cut.left(cut.size() - 2) << -1;
}

void TestCuteIPCMessage::response()
{
    QFETCH(QByteArray, payload);
    QFETCH(int, expected);
    // -1 appears in no payload, so finding it afterwards means the target was not written to.
    int target = -1;
    // The expected warnings hang on words in the row names, "other" at the start and "cut"
    // anywhere. Renaming a row has to keep them.
    if (QByteArray(QTest::currentDataTag()).startsWith("other"))
        QTest::ignoreMessage(QtWarningMsg, "CuteIPC: Type doesn't match: \"QString\" Expected: int");
    if (QByteArray(QTest::currentDataTag()).contains("cut"))
        QTest::ignoreMessage(QtWarningMsg, "CuteIPC: Failed to deserialize argument value of type \"int\"");
    const CuteIPCMessage message = CuteIPCMarshaller::demarshallResponse(payload, Q_RETURN_ARG(int, target));
    QCOMPARE(message.messageType(), CuteIPCMessage::Response);
    QCOMPARE(message.method(), QStringLiteral("m"));
    // A response's value goes straight into the caller's target and is not kept in the returned
    // message, so there is nothing to release here, unlike after demarshallMessage().
    QVERIFY(message.arguments().isEmpty());
    QCOMPARE(target, expected);
}

void TestCuteIPCMessage::imageResponse()
{
    // An image result uses the image encoding in both directions.
    const QImage sent = indexedImage();
    QByteArray payload = CuteIPCMarshaller::marshallMessage(CuteIPCMessage(CuteIPCMessage::Response, "m", Q_ARG(QImage, sent)));
    QImage received;
    CuteIPCMarshaller::demarshallResponse(payload, Q_RETURN_ARG(QImage, received));
    QCOMPARE(received, sent);
    QCOMPARE(received.colorTable(), sent.colorTable());
}

void TestCuteIPCMessage::frameReader_data()
{
    QTest::addColumn<QList<QByteArray>>("chunks");
    QTest::addColumn<QList<QByteArray>>("payloads");
    const QByteArray a = fromHex("00000003 616263");
    const QByteArray b = fromHex("00000002 7879");
    // A length of zero is a complete frame with an empty payload. The reader must report it and
    // not take it for missing data.
    const QByteArray empty = fromHex("00000000");
    QTest::newRow("one frame") << QList<QByteArray>{a} << QList<QByteArray>{"abc"};
    QTest::newRow("two frames in one read") << QList<QByteArray>{a + b} << QList<QByteArray>{"abc", "xy"};
    // The first two bytes are half of the length field, so the reader has to remember a partial
    // length between reads.
    QTest::newRow("split inside the length") << QList<QByteArray>{a.left(2), a.mid(2)} << QList<QByteArray>{"abc"};
    // The chunks are the length with "a", then "b", then "c" together with the whole second frame.
    // The last read completes one frame and contains another.
    QTest::newRow("split inside the payload") << QList<QByteArray>{a.left(5), a.mid(5, 1), a.mid(6) + b}
                                              << QList<QByteArray>{"abc", "xy"};
    QTest::newRow("empty frame between two") << QList<QByteArray>{a + empty + b} << QList<QByteArray>{"abc", "", "xy"};
}

void TestCuteIPCMessage::frameReader()
{
    QFETCH(QList<QByteArray>, chunks);
    QFETCH(QList<QByteArray>, payloads);
    QBuffer device;
    device.open(QIODevice::ReadWrite);
    // One reader serves all chunks, because it carries the unfinished frame from one to the next.
    CuteIPCFrameReader reader;
    QList<QByteArray> received;
    for (const QByteArray &chunk : chunks) {
        // QBuffer has a single position for reading and writing. It is saved, moved to the end to
        // append the chunk, and put back, so the reader continues where it stopped.
        const qint64 position = device.pos();
        device.seek(device.size());
        device.write(chunk);
        device.seek(position);
        QByteArray payload;
        // One chunk may complete several frames, so reading goes on until more data is needed.
        // Stopping after the first frame would leave "xy" unread in the rows with two.
        for (;;) {
            const CuteIPCFrameReader::Step step = reader.readStep(&device, &payload);
            QVERIFY(step != CuteIPCFrameReader::FrameTooLarge);
            if (step == CuteIPCFrameReader::NeedMoreData)
                break;
            received << payload;
        }
    }
    QCOMPARE(received, payloads);
}

void TestCuteIPCMessage::oversizedFrame()
{
    QBuffer device;
    // 0x04000001 is 67108865, one more than the limit of 64 MiB. A single payload byte follows, so
    // the refusal has to come from the length field, before the payload is waited for.
    device.setData(fromHex("04000001 00"));
    device.open(QIODevice::ReadOnly);
    CuteIPCFrameReader reader;
    QByteArray payload;
    QTest::ignoreMessage(QtWarningMsg, "CuteIPC: Frame too large: 67108865 bytes");
    QCOMPARE(reader.readStep(&device, &payload), CuteIPCFrameReader::FrameTooLarge);

    QBuffer writer;
    writer.open(QIODevice::WriteOnly);
    QTest::ignoreMessage(QtWarningMsg, "CuteIPC: Frame too large to send: 67108865 bytes");
    QVERIFY(!CuteIPCFrameReader::writeFrame(&writer, QByteArray(int(CuteIPCFrameReader::maximumPayloadLength) + 1, 'x')));
    // Nothing may have been written, not even the length. A length without its payload would make
    // the other side read the next frame as part of this one.
    QCOMPARE(writer.size(), 0);
}

QTEST_GUILESS_MAIN(TestCuteIPCMessage)
#include "tst_cuteipc_message.moc"
