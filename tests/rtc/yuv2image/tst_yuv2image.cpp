// The frame converter on test patterns: colour bars against BT.601 reference values, odd sizes,
// padded strides, the cached scaler and the round trip.
#include "QdYuv2Image.h"

#include <QtTest>

#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

namespace {

// Plain ints rather than bytes, so that differences such as u - 128 can go negative in
// reference().
struct Yuv {
    int y, u, v;
};

// 75 % colour bars (white, yellow, cyan, green, magenta, red, blue, black), limited range.
const Yuv kBars[8] = {{180, 128, 128}, {162, 44, 142}, {131, 156, 44}, {112, 72, 58},
                      {84, 184, 198},  {65, 100, 212}, {35, 212, 114}, {16, 128, 128}};

// An I420 frame with its planes at the given strides (padding filled with 0xEE).
struct Frame {
    // Chroma planes are half size, rounded up. A width of 31 with padding 24 gives yStride 55 and
    // cStride 16 + 24 = 40.
    int width, height, yStride, cStride;
    std::vector<unsigned char> y, u, v;
    // The plane sizes are computed from yStride and cStride, so those members must stay declared
    // before the vectors: C++ initialises members in declaration order, not in the order of this
    // list.
    Frame(int w, int h, int padding = 0)
        : width(w), height(h), yStride(w + padding), cStride((w + 1) / 2 + padding),
          y(static_cast<size_t>(yStride) * h, 0xEE), u(static_cast<size_t>(cStride) * ((h + 1) / 2), 0xEE),
          v(static_cast<size_t>(cStride) * ((h + 1) / 2), 0xEE)
    {
    }
    // Bar index 0 to 7 for x below width. Narrow frames skip bars: at width 7 the pixels 0 to 6
    // map to bars 0 to 6, and the black bar never appears.
    int barAt(int x) const { return x * 8 / width; }
    void fillBars()
    {
        for (int row = 0; row < height; ++row)
            for (int x = 0; x < width; ++x)
                y[row * yStride + x] = static_cast<unsigned char>(kBars[barAt(x)].y);
        for (int row = 0; row < (height + 1) / 2; ++row)
            for (int cx = 0; cx < (width + 1) / 2; ++cx) {
                // A chroma sample takes the colour of the left pixel of its two-pixel block,
                // without averaging. worstBarError() relies on this same cx * 2 rule.
                u[row * cStride + cx] = static_cast<unsigned char>(kBars[barAt(cx * 2)].u);
                v[row * cStride + cx] = static_cast<unsigned char>(kBars[barAt(cx * 2)].v);
            }
    }
    // The result points into this frame's vectors and copies nothing. The frame must outlive it,
    // and the vectors must not be reallocated while it is in use.
    ConvertData data(bool strides = true)
    {
        ConvertData d;
        d.data[0] = y.data();
        d.data[1] = u.data();
        d.data[2] = v.data();
        if (strides) {
            d.linesize[0] = yStride;
            d.linesize[1] = d.linesize[2] = cStride;
        }
        d.width = width;
        d.height = height;
        return d;
    }
    // The planes one after the other, without padding.
    std::vector<unsigned char> packed() const
    {
        // The length comes to width * height plus two rounded-up chroma planes: 31x15 gives 465 +
        // 2 * 16 * 8 = 721 bytes.
        std::vector<unsigned char> out;
        for (int row = 0; row < height; ++row)
            out.insert(out.end(), y.begin() + row * yStride, y.begin() + row * yStride + width);
        for (const auto* plane : {&u, &v})
            for (int row = 0; row < (height + 1) / 2; ++row)
                out.insert(out.end(), plane->begin() + row * cStride, plane->begin() + row * cStride + (width + 1) / 2);
        return out;
    }
};

int clamp8(double value)
{
    // Rounds first and clamps after, so -0.3 becomes 0 and 386.7 becomes 255.
    return std::max(0, std::min(255, static_cast<int>(std::lround(value))));
}

// BT.601 limited range to RGB, where luma 16 is black. The white bar has y = 180 and neutral
// chroma: 1.164 * 164 = 190.9, so each channel is 191, which is 75 % of 255.
QRgb reference(const Yuv& c)
{
    const double y = 1.164 * (c.y - 16);
    return qRgb(clamp8(y + 1.596 * (c.v - 128)), clamp8(y - 0.813 * (c.v - 128) - 0.391 * (c.u - 128)),
                clamp8(y + 2.018 * (c.u - 128)));
}

// Largest difference of one channel between the image and the reference bars. Point sampling
// of an odd-sized chroma plane may take a pixel's chroma from the next block: either counts.
int worstBarError(const QImage& image, const Frame& frame)
{
    const int chromaWidth = (frame.width + 1) / 2;
    int worst = 0;
    for (int row = 0; row < image.height(); ++row) {
        // Format_RGBA8888 fixes the byte order as R, G, B, A on every platform, so p[0] is red and
        // p[3] alpha below.
        const auto* pixels = reinterpret_cast<const unsigned char*>(image.constScanLine(row));
        for (int x = 0; x < image.width(); ++x) {
            const Yuv luma = kBars[frame.barAt(x)];
            const unsigned char* p = pixels + 4 * x;
            // A pixel that is not opaque fails the whole image: 1000 is far above any real channel
            // difference, which is at most 255.
            if (p[3] != 255)
                return 1000;
            int best = 1000;
            // For even x both candidates are the same block. For x = 5 they are blocks 2 and 3.
            // The min() keeps the last pixel of an even width inside the plane: at width 8, x = 7
            // would otherwise ask for block 4 of 0 to 3.
            const int candidates[2] = {x / 2, std::min((x + 1) / 2, chromaWidth - 1)};
            for (int cx : candidates) {
                const Yuv chroma = kBars[frame.barAt(cx * 2)];
                const QRgb want = reference({luma.y, chroma.u, chroma.v});
                // A candidate is judged by its worst channel, and the better of the two candidates
                // counts for the pixel.
                best = std::min(best, std::max({std::abs(p[0] - qRed(want)), std::abs(p[1] - qGreen(want)),
                                                std::abs(p[2] - qBlue(want))}));
            }
            worst = std::max(worst, best);
        }
    }
    return worst;
}

} // namespace

class TestYuv2Image : public QObject
{
    Q_OBJECT
private slots:
    void colourBars_data();
    void colourBars();
    void paddedStridesGiveThePackedResult();
    void packedBufferOffsets();
    void refusesEmptyInput_data();
    void refusesEmptyInput();
    void scalerIsBuiltOncePerSourceSize();
    void firstOutputSizeIsKeptForTheSameSource();
    void roundTripKeepsThePattern();
    void tryLockFromAnotherThread();
};

void TestYuv2Image::colourBars_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::newRow("320x240") << 320 << 240;
    QTest::newRow("640x360") << 640 << 360;
    // Odd sizes exercise the rounding up of the chroma planes: 33x17 has 17x9 chroma samples, 7x5
    // has 4x3.
    QTest::newRow("odd 33x17") << 33 << 17;
    QTest::newRow("odd 7x5") << 7 << 5;
    QTest::newRow("even, not blocks of 8: 18x10") << 18 << 10;
    QTest::newRow("100x50") << 100 << 50;
    // The smallest frame: one luma and one sample of each chroma plane.
    QTest::newRow("one pixel") << 1 << 1;
    QTest::newRow("one row 9x1") << 9 << 1;
}

void TestYuv2Image::colourBars()
{
    QFETCH(int, width);
    QFETCH(int, height);
    Frame frame(width, height);
    frame.fillBars();
    ConvertData data = frame.data();
    QdYuv2Image converter;
    QImage image;
    // With 0, 0 as the output size a fresh converter uses the size of the source.
    QVERIFY(converter.convertYuvData(data, image, 0, 0));
    QCOMPARE(image.size(), QSize(width, height));
    QCOMPARE(image.format(), QImage::Format_RGBA8888);
    // Up to 3 steps per channel are allowed for the converter's own rounding. On failure the
    // message shows the actual worst difference.
    QVERIFY2(worstBarError(image, frame) <= 3, qPrintable(QString::number(worstBarError(image, frame))));
}

void TestYuv2Image::paddedStridesGiveThePackedResult()
{
    // The padding bytes are 0xEE, so a converter that took the width for the stride would read
    // them as picture and differ from the packed result. The odd size adds rounded-up chroma rows
    // to the check.
    for (const QSize size : {QSize(64, 48), QSize(31, 15)}) {
        Frame padded(size.width(), size.height(), 24);
        padded.fillBars();
        std::vector<unsigned char> packed = padded.packed();
        // Two converters, so that neither conversion can lean on a scaler built for the other.
        QdYuv2Image a, b;
        QImage fromPadded, fromPacked;
        ConvertData data = padded.data();
        QVERIFY(a.convertYuvData(data, fromPadded, 0, 0));
        // This overload takes no strides: the three planes must follow each other without gaps, as
        // packed() lays them out.
        QVERIFY(b.convertYuvData(packed.data(), size.width(), size.height(), fromPacked));
        QCOMPARE(fromPadded, fromPacked);
        QVERIFY(worstBarError(fromPadded, padded) <= 3);
    }
}

void TestYuv2Image::packedBufferOffsets()
{
    // 4x2: Y 0..7, U at 8, V at 10. U = 255 and V = 0 give a pure blue-green, unlike their swap.
    std::vector<unsigned char> buffer(12, 128);
    std::fill(buffer.begin(), buffer.begin() + 8, 128);
    buffer[8] = buffer[9] = 255; // U
    buffer[10] = buffer[11] = 0; // V
    QdYuv2Image converter;
    QImage image;
    QVERIFY(converter.convertYuvData(buffer.data(), 4, 2, image));
    // Works out to red 0, green 185, blue 255. With U and V swapped, red would be 255 and blue 0.
    const QRgb want = reference({128, 255, 0});
    // Looks at the last pixel, row 1 and column 3, at four bytes per pixel. A single chroma row
    // serves both luma rows here.
    const auto* p = reinterpret_cast<const unsigned char*>(image.constScanLine(1)) + 4 * 3;
    QVERIFY(std::abs(p[0] - qRed(want)) <= 3);
    QVERIFY(std::abs(p[2] - qBlue(want)) <= 3);
    // Plain bounds as well, so the test still tells U from V if reference() itself were to change.
    QVERIFY(p[2] > 200 && p[0] < 50);
}

void TestYuv2Image::refusesEmptyInput_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("nullPlane");
    // The size rows come with valid plane pointers, so the size alone has to cause the refusal.
    // The last row has a good size and only the first plane missing.
    QTest::newRow("0x0") << 0 << 0 << false;
    QTest::newRow("negative width") << -4 << 4 << false;
    QTest::newRow("zero height") << 4 << 0 << false;
    QTest::newRow("null plane") << 4 << 4 << true;
}

void TestYuv2Image::refusesEmptyInput()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(bool, nullPlane);
    std::vector<unsigned char> pixels(64 * 4, 0);
    QdYuv2Image converter;
    ConvertData data;
    data.data[0] = nullPlane ? nullptr : pixels.data();
    data.data[1] = data.data[2] = pixels.data();
    data.width = width;
    data.height = height;
    // The image is filled beforehand, so that a refused conversion which still resized or wrote to
    // it would show.
    QImage image(2, 2, QImage::Format_RGBA8888);
    image.fill(Qt::red);
    QVERIFY(!converter.convertYuvData(data, image, 0, 0));
    QCOMPARE(image.pixel(0, 0), QColor(Qt::red).rgb()); // untouched
    ConvertData out;
    // The opposite direction has to refuse the same input and leave the output planes unset.
    QVERIFY(!converter.convertRgbaData(nullPlane ? nullptr : pixels.data(), width, height, out));
    QVERIFY(!out.data[0]);
    // Both calls must give up before a scaler is built, hence the count of 0 after the two
    // refusals.
    QCOMPARE(converter.scalerBuilds(), 0);
}

// The converter holds one scaler, for the last source size. The count goes 1 for the big frame,
// stays 1 on its repeat, 2 for the small one, and 3 when the big one returns, because its first
// scaler was replaced.
void TestYuv2Image::scalerIsBuiltOncePerSourceSize()
{
    Frame big(320, 240), small(176, 132);
    big.fillBars();
    small.fillBars();
    ConvertData bigData = big.data(), smallData = small.data();
    QdYuv2Image converter;
    QImage image;
    QVERIFY(converter.convertYuvData(bigData, image, 0, 0));
    QVERIFY(converter.convertYuvData(bigData, image, 0, 0));
    QCOMPARE(converter.scalerBuilds(), 1);
    QVERIFY(converter.convertYuvData(smallData, image, 0, 0));
    QCOMPARE(image.size(), QSize(176, 132));
    QVERIFY(converter.convertYuvData(bigData, image, 0, 0));
    QCOMPARE(converter.scalerBuilds(), 3);
    QCOMPARE(image.size(), QSize(320, 240));
}

// The output size is settled when the scaler is built. A later call with the same source size
// keeps 160x120, even though 0, 0 would give 320x240 on a fresh converter.
void TestYuv2Image::firstOutputSizeIsKeptForTheSameSource()
{
    Frame frame(320, 240);
    frame.fillBars();
    ConvertData data = frame.data();
    QdYuv2Image converter;
    QImage image;
    QVERIFY(converter.convertYuvData(data, image, 160, 120));
    QCOMPARE(image.size(), QSize(160, 120));
    QVERIFY(converter.convertYuvData(data, image, 0, 0));
    QCOMPARE(image.size(), QSize(160, 120));
    // A shared image is never written into: the holder of the copy keeps its pixels.
    QImage copy = image;
    // copy() makes a deep copy, while the assignment above shares its pixels with image. Only the
    // deep copy can prove that the shared pixels stayed as they were.
    const QImage before = copy.copy();
    // Turns all luma to 16 so the next result differs. Assigning the same number of elements keeps
    // the vector's buffer, so the pointer in data stays valid.
    frame.y.assign(frame.y.size(), 16);
    QVERIFY(converter.convertYuvData(data, image, 0, 0));
    QCOMPARE(copy, before);
    QVERIFY(image != before);
}

// Goes from YUV to RGBA, back to YUV, and to RGBA again, with a converter of its own for each
// step.
void TestYuv2Image::roundTripKeepsThePattern()
{
    for (const QSize size : {QSize(64, 32), QSize(15, 9)}) {
        Frame frame(size.width(), size.height());
        frame.fillBars();
        ConvertData data = frame.data();
        QdYuv2Image toImage, toYuv, back;
        QImage image;
        QVERIFY(toImage.convertYuvData(data, image, 0, 0));
        ConvertData yuv;
        // No stride is passed for the RGBA input, so its rows must be contiguous. They are,
        // because four bytes per pixel already meet QImage's 32-bit row alignment: 15 pixels take
        // exactly 60 bytes.
        QVERIFY(toYuv.convertRgbaData(image.bits(), image.width(), image.height(), yuv));
        QCOMPARE(yuv.width, size.width());
        QCOMPARE(yuv.height, size.height());
        QVERIFY(yuv.data[0] && yuv.data[1] && yuv.data[2]);
        for (int row = 0; row < size.height(); ++row)
            for (int x = 0; x < size.width(); ++x)
                QVERIFY(std::abs(yuv.data[0][row * yuv.linesize[0] + x] - frame.y[row * frame.yStride + x]) <= 3);
        // Chroma inside a bar (not on a bar edge) comes back within a few steps.
        for (int row = 0; row < (size.height() + 1) / 2; ++row)
            for (int cx = 0; cx + 1 < size.width() / 2; ++cx) {
                // Skips samples next to a bar edge, where scaling mixes two colours. At width 64 a
                // bar is 8 pixels: cx = 3 is skipped because pixel 8 is in the next bar, cx = 4
                // because pixel 7 is in the previous one. For cx = 0 the left neighbour is the
                // sample itself, which avoids index -1.
                if (frame.barAt(cx * 2) != frame.barAt(cx * 2 + 2) || frame.barAt(cx * 2) != frame.barAt(cx * 2 - (cx > 0 ? 1 : 0)))
                    continue;
                QVERIFY(std::abs(yuv.data[1][row * yuv.linesize[1] + cx] - frame.u[row * frame.cStride + cx]) <= 4);
                QVERIFY(std::abs(yuv.data[2][row * yuv.linesize[2] + cx] - frame.v[row * frame.cStride + cx]) <= 4);
            }
        QImage again;
        QVERIFY(back.convertYuvData(yuv, again, 0, 0));
        QCOMPARE(again.size(), size);
    }
}

// The lock is tried from a second thread, since exclusion only shows between two threads.
void TestYuv2Image::tryLockFromAnotherThread()
{
    QdYuv2Image converter;
    QVERIFY(converter.tryLock());
    // Starts at -1, so a thread body that never ran cannot pass for either result.
    std::atomic<int> other{-1};
    // Joined at once: the lambda captures by reference, and the result must be there before it is
    // read.
    std::thread([&] { other = converter.tryLock() ? 1 : 0; }).join();
    QCOMPARE(other.load(), 0);
    converter.unlock();
    std::thread([&] {
        // The thread releases what it took, because a mutex has to be unlocked by the thread that
        // locked it and must be free when the converter is destroyed.
        other = converter.tryLock() ? 1 : 0;
        if (other)
            converter.unlock();
    }).join();
    QCOMPARE(other.load(), 1);
}

QTEST_GUILESS_MAIN(TestYuv2Image)
#include "tst_yuv2image.moc"
