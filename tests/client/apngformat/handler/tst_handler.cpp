// The animated-PNG image format: registered statically, found by suffix and by content; frames
// composited as the file's blend and dispose operations say, with their delays and play count;
// QMovie plays it (looping through the handler's rewind); bad streams read nothing and crash
// nothing; and every animated PNG the client ships decodes whole.
#include <QBuffer>
#include <QDirIterator>
#include <QImageReader>
#include <QMovie>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtPlugin>
#include <QtTest>

// A static plugin has to be named in the program that uses it. Without this line nothing refers to
// it and Qt does not list the format.
Q_IMPORT_PLUGIN(YqApngImagePlugin)

namespace {

// The checksum that ends a PNG chunk, worked out byte by byte through a table filled on the first
// call. Empty data gives 0, as the start value and the final inversion cancel out.
quint32 crc32(const QByteArray& data)
{
    static quint32 table[256];
    static bool ready = false;
    if (!ready) {
        for (quint32 n = 0; n < 256; ++n) {
            quint32 c = n;
            for (int k = 0; k < 8; ++k)
                c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            table[n] = c;
        }
        ready = true;
    }
    quint32 c = 0xFFFFFFFFu;
    for (const char byte : data)
        c = table[(c ^ quint8(byte)) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// PNG numbers are stored with the high byte first, whatever the machine's order: 8 becomes 00 00
// 00 08.
QByteArray be32(quint32 value)
{
    QByteArray out(4, '\0');
    qToBigEndian(value, reinterpret_cast<uchar*>(out.data()));
    return out;
}

QByteArray be16(quint16 value)
{
    QByteArray out(2, '\0');
    qToBigEndian(value, reinterpret_cast<uchar*>(out.data()));
    return out;
}

// The length counts the data alone, while the checksum covers type and data. Even an empty chunk
// takes 12 bytes: length, type and checksum.
QByteArray chunk(const char* type, const QByteArray& data)
{
    const QByteArray body = QByteArray(type, 4) + data;
    return be32(quint32(data.size())) + body + be32(crc32(body));
}

// The zlib stream of the image's RGBA rows, each with filter type 0.
QByteArray imageData(const QImage& image)
{
    // This format fixes the order of the bytes in memory, so the rows can be copied as they lie on
    // any machine.
    const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888);
    QByteArray raw;
    for (int y = 0; y < rgba.height(); ++y) {
        // One filter byte goes before each row: an 8 by 8 image gives 8 * (1 + 32) = 264 bytes
        // before compression.
        raw.append('\0');
        raw.append(reinterpret_cast<const char*>(rgba.constScanLine(y)), rgba.width() * 4);
    }
    return qCompress(raw).mid(4); // qCompress prefixes the length
}

// One frame as apng() writes it. The delay is delayNum / delayDen seconds. The braces in the tests
// fill the fields by position, so their order matters.
struct Frame {
    QImage image;
    QPoint offset;
    quint16 delayNum;
    quint16 delayDen;
    quint8 dispose;
    quint8 blend;
};

// The fixed bytes at the end describe the pixels and have to keep matching the rows imageData()
// writes. The chunk is 25 bytes long in all, which the cut in badStreamsReadNothing_data() relies
// on.
QByteArray ihdr(const QSize& size)
{
    return chunk("IHDR", be32(quint32(size.width())) + be32(quint32(size.height())) + QByteArray("\x08\x06\x00\x00\x00", 5));
}

// Writes a whole stream: signature, header, animation control, then a control chunk and data for
// each frame. One sequence number runs through control and frame data chunks: three frames use 0
// for the first control, then 1 and 2, then 3 and 4.
QByteArray apng(const QSize& canvas, const QList<Frame>& frames, int plays, int declaredFrames = -1)
{
    QByteArray out("\x89PNG\r\n\x1a\n", 8);
    out += ihdr(canvas);
    // With declaredFrames at -1 the true count is written. Any count from 0 up is written as
    // given, so a stream can announce more frames than it holds.
    out += chunk("acTL", be32(quint32(declaredFrames < 0 ? frames.size() : declaredFrames)) + be32(quint32(plays)));
    quint32 sequence = 0;
    for (int i = 0; i < frames.size(); ++i) {
        const Frame& f = frames.at(i);
        out += chunk("fcTL", be32(sequence++) + be32(quint32(f.image.width())) + be32(quint32(f.image.height()))
                                 + be32(quint32(f.offset.x())) + be32(quint32(f.offset.y())) + be16(f.delayNum)
                                 + be16(f.delayDen) + QByteArray(1, char(f.dispose)) + QByteArray(1, char(f.blend)));
        // The first frame goes into the ordinary image chunk, which carries no sequence number.
        if (i == 0)
            out += chunk("IDAT", imageData(f.image));
        else
            out += chunk("fdAT", be32(sequence++) + imageData(f.image));
    }
    out += chunk("IEND", QByteArray());
    return out;
}

QImage filled(const QSize& size, const QColor& colour)
{
    QImage image(size, QImage::Format_RGBA8888);
    image.fill(colour);
    return image;
}

// Red, then a half-transparent blue square blended over it, then green replacing everything.
QByteArray threeFrames(int plays)
{
    // The delays come to 10/100, 20/100 and 3/10 of a second, so 100, 200 and 300 ms. The last
    // uses another denominator, so a reader that assumed hundredths would be caught.
    return apng(QSize(8, 8),
                {{filled(QSize(8, 8), Qt::red), QPoint(0, 0), 10, 100, 0, 0},
                 {filled(QSize(4, 4), QColor(0, 0, 255, 128)), QPoint(2, 2), 20, 100, 0, 1},
                 {filled(QSize(8, 8), Qt::green), QPoint(0, 0), 3, 10, 0, 0}},
                plays);
}

// Blending rounds, and decoders may round differently, so each channel may be off by 2.
bool near(QRgb a, QColor b)
{
    return qAbs(qRed(a) - b.red()) <= 2 && qAbs(qGreen(a) - b.green()) <= 2 && qAbs(qBlue(a) - b.blue()) <= 2
           && qAbs(qAlpha(a) - b.alpha()) <= 2;
}

} // namespace

class TestApngHandler : public QObject
{
    Q_OBJECT
private slots:
    void registeredAndFoundBySuffix();
    void framesAreCompositedWithTheirDelays();
    void rewindReadsTheFirstFrameAgain();
    void movieLoopsAsTheFileSays();
    void badStreamsReadNothing_data();
    void badStreamsReadNothing();
    void missingFileIsAnEmptyMovie();
    void shippedAnimationsDecodeWhole();
};

void TestApngHandler::registeredAndFoundBySuffix()
{
    QVERIFY(QImageReader::supportedImageFormats().contains("apng"));
    QVERIFY(QMovie::supportedFormats().contains("apng"));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("three.apng"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(threeFrames(1));
    // Closing writes the buffered bytes out before the reader opens the file by its path.
    file.close();
    QImageReader reader(path);
    QCOMPARE(reader.format(), QByteArray("apng"));
    QVERIFY(reader.supportsAnimation());
    QCOMPARE(reader.imageCount(), 3);
    QCOMPARE(reader.size(), QSize(8, 8));
    // Without a suffix the content says it: a PNG stream with an animation control chunk.
    QByteArray bytes = threeFrames(1);
    QBuffer buffer(&bytes);
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    QCOMPARE(QImageReader::imageFormat(&buffer), QByteArray("apng"));
}

void TestApngHandler::framesAreCompositedWithTheirDelays()
{
    QByteArray bytes = threeFrames(2);
    QBuffer buffer(&bytes);
    QImageReader reader(&buffer, "apng");
    QVERIFY(reader.canRead());
    QCOMPARE(reader.imageCount(), 3);
    QCOMPARE(reader.loopCount(), 1); // two plays: one repeat
    QImage image = reader.read();
    QCOMPARE(image.size(), QSize(8, 8));
    QVERIFY(near(image.pixel(3, 3), Qt::red));
    // Asked after the read, the delay is that of the frame just returned.
    QCOMPARE(reader.nextImageDelay(), 100);
    QCOMPARE(reader.currentImageNumber(), 0);
    image = reader.read();
    // Blended over the canvas: half blue over red, the rest still red.
    QVERIFY2(near(image.pixel(3, 3), QColor(127, 0, 128, 255)), qPrintable(QColor(image.pixel(3, 3)).name()));
    // The blue square covers 2 to 5 in both directions, so (3, 3) lies inside it and (0, 0)
    // outside.
    QVERIFY(near(image.pixel(0, 0), Qt::red));
    QCOMPARE(reader.nextImageDelay(), 200);
    image = reader.read();
    QVERIFY(near(image.pixel(3, 3), Qt::green));
    QVERIFY(near(image.pixel(7, 7), Qt::green));
    QCOMPARE(reader.nextImageDelay(), 300);
    // After the last frame the reader stops, although the file asks for two plays. Repeating is
    // left to the caller, such as QMovie.
    QVERIFY(!reader.canRead());
    QVERIFY(reader.read().isNull());
}

void TestApngHandler::rewindReadsTheFirstFrameAgain()
{
    QByteArray bytes = threeFrames(0);
    QBuffer buffer(&bytes);
    QImageReader reader(&buffer, "apng");
    QCOMPARE(reader.loopCount(), -1); // plays forever
    for (int i = 0; i < 3; ++i)
        QVERIFY(!reader.read().isNull());
    // All three frames have been read, so this has to go back to the start. Red at (3, 3) shows
    // that the canvas began afresh instead of keeping the green of the last frame.
    QVERIFY(reader.jumpToImage(0));
    const QImage first = reader.read();
    QVERIFY(near(first.pixel(3, 3), Qt::red));
    QCOMPARE(reader.currentImageNumber(), 0);
    // Skips the second frame, forward from the one just read.
    QVERIFY(reader.jumpToImage(2));
    QVERIFY(near(reader.read().pixel(3, 3), Qt::green));
}

void TestApngHandler::movieLoopsAsTheFileSays()
{
    QByteArray bytes = threeFrames(2);
    QBuffer buffer(&bytes);
    QMovie movie(&buffer, "apng");
    QVERIFY(movie.isValid());
    QCOMPARE(movie.frameCount(), 3);
    // Both spies are set before start(), so the first frame counts even if it is announced at
    // once.
    QSignalSpy frames(&movie, &QMovie::frameChanged);
    QSignalSpy finished(&movie, &QMovie::finished);
    QElapsedTimer clock;
    clock.start();
    movie.start();
    QVERIFY(finished.wait(5000));
    // Two plays of 100 + 200 + 300 ms.
    QCOMPARE(frames.count(), 6);
    // The delays add up to 1200 ms; the lower limit of 1000 leaves room for timers that fire a
    // little early.
    QVERIFY2(clock.elapsed() >= 1000, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(finished.count(), 1);
}

// Each row gives a stream and the most frames that may be read from it. It is an upper limit: a
// reader that gives up sooner passes too.
void TestApngHandler::badStreamsReadNothing_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("atMost");
    const QByteArray good = threeFrames(1);
    QByteArray corrupt = good;
    // The first frame's image data is scrambled; the chunks stay well formed.
    const int idat = corrupt.indexOf("IDAT");
    // Starting 4 bytes on leaves the chunk's length and type intact, so the next chunks can still
    // be found.
    for (int i = idat + 4; i < idat + 24; ++i)
        corrupt[i] = char(0x5A ^ i);
    QTest::newRow("empty") << QByteArray() << 0;
    QTest::newRow("signature only") << good.left(8) << 0;
    // 8 bytes of signature, 25 of header and 20 of animation control, so the cut falls right
    // before the first frame.
    QTest::newRow("header only") << good.left(8 + 25 + 20) << 0;
    // The cut keeps the type, the sequence number and 4 bytes of data. The first frame is whole,
    // hence at most one.
    QTest::newRow("cut in the second frame") << good.left(good.indexOf("fdAT") + 12) << 1;
    QTest::newRow("scrambled image data") << corrupt << 3;
    QTest::newRow("five frames declared, two there")
        << apng(QSize(8, 8), {{filled(QSize(8, 8), Qt::red), QPoint(0, 0), 1, 10, 0, 0},
                              {filled(QSize(8, 8), Qt::blue), QPoint(0, 0), 1, 10, 0, 0}},
                0, 5)
        << 2;
    // At 4 bytes a pixel this canvas would need 40,000,000,000 bytes. The chunks themselves are
    // well formed, so the refusal has to come from the size.
    QTest::newRow("a canvas too large to allocate")
        << QByteArray("\x89PNG\r\n\x1a\n", 8) + ihdr(QSize(100000, 100000)) + chunk("acTL", be32(1) + be32(0))
               + chunk("IEND", QByteArray())
        << 0;
    QTest::newRow("no PNG at all") << QByteArray(300, 'x') << 0;
}

void TestApngHandler::badStreamsReadNothing()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, atMost);
    QBuffer buffer(&bytes);
    QImageReader reader(&buffer, "apng");
    int read = 0;
    // Twenty is more than any row allows, so a reader that kept returning images would leave the
    // loop and fail the check below.
    for (int i = 0; i < 20; ++i) {
        const QImage image = reader.read();
        if (image.isNull())
            break;
        ++read;
    }
    QVERIFY2(read <= atMost, qPrintable(QString::number(read)));
    // Once a read has failed, the next one must fail too instead of starting over.
    QVERIFY(reader.read().isNull());
    // A stream without a readable frame is no movie.
    if (atMost == 0) {
        // A new buffer over the same bytes, because the reads above have moved the first one's
        // position.
        QBuffer again(&bytes);
        QMovie movie(&again, "apng");
        QVERIFY(!movie.isValid());
        movie.start();
        QCOMPARE(movie.state(), QMovie::NotRunning);
    }
}

void TestApngHandler::missingFileIsAnEmptyMovie()
{
    QMovie movie(QStringLiteral("/nonexistent/folder/answer.apng"));
    QVERIFY(!movie.isValid());
    movie.start();
    QCOMPARE(movie.state(), QMovie::NotRunning);
    QVERIFY(movie.currentImage().isNull());
}

void TestApngHandler::shippedAnimationsDecodeWhole()
{
    // The files are read from the source tree, and without the variable the case fails instead of
    // passing with nothing checked.
    const QString source = qEnvironmentVariable("YQ_SOURCE_DIR");
    QVERIFY(!source.isEmpty());
    QDirIterator files(source + QStringLiteral("/client/classroom/res"), {QStringLiteral("*.apng")}, QDir::Files,
                       QDirIterator::Subdirectories);
    int checked = 0;
    while (files.hasNext()) {
        const QString path = files.next();
        QImageReader reader(path);
        const int count = reader.imageCount();
        const QSize size = reader.size();
        // More than one frame is asked for, so a still picture under the animated suffix fails.
        QVERIFY2(count > 1 && size.isValid(), qPrintable(path));
        int frames = 0;
        QImage image;
        while (reader.read(&image)) {
            // A frame may cover only part of the canvas in the file; what the reader returns is
            // the composed canvas at full size.
            QCOMPARE(image.size(), size);
            ++frames;
        }
        QVERIFY2(frames == count, qPrintable(QStringLiteral("%1: %2 of %3").arg(path).arg(frames).arg(count)));
        ++checked;
    }
    // Guards against a search that finds too little and passes. The number has to follow when an
    // animation is added or removed.
    QCOMPARE(checked, 11);
}

QTEST_MAIN(TestApngHandler)
#include "tst_handler.moc"
