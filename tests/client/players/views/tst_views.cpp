// The software frame view and the fitted rectangle of both views: frames of ffmpeg-made colour
// bars in 4:2:0 and 4:2:2 against ffmpeg's own RGB conversion, padded rows, odd and empty sizes,
// the first-frame notice and the raw dump.
#include "CVideoPlayerView.h"
#include "PlayerTestSupport.h"
#include "VideoFitting.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <thread>

using namespace PlayerTest;

namespace {

// The frame handed in on a thread of its own, as the kit does, then the GUI loop run until the
// image has arrived.
void deliver(CVideoPlayerView& view, const agora::media::base::VideoFrame& frame)
{
    // Capturing by reference is sound because the thread is joined before the function returns.
    // The join also means that whatever the view queued for the GUI thread is already posted when
    // processEvents runs, so a single pass is enough.
    std::thread kit([&view, &frame] { view.onFrame(&frame); });
    kit.join();
    QCoreApplication::processEvents();
}

} // namespace

// QtTest runs initTestCase first and the other slots in the order declared, pairing a slot with
// its _data table by name. The bars made there are read by later tests and not changed.
class TestViews : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void fittedRectangle_data();
    void fittedRectangle();
    void barsMatchFfmpeg_data();
    void barsMatchFfmpeg();
    void fourTwoTwoKeepsItsLowerHalf();
    void paddedRowsGiveTheSameImage();
    void oddAndEmptySizes();
    void firstFrameAfterEachLoadIsTold();
    void aStalledGuiGetsTheNewestFrameOnly();
    void drawRectangleFollowsTheView();
    void paintLetterboxesOnBlack();
    void rawDumpRows_data();
    void rawDumpRows();

private:
    QTemporaryDir m_dir;
    // Index 0 goes with frame format 1 and index 1 with format 16; the tests below map between the
    // two by hand.
    QByteArray m_bars[2];   // 4:2:0, 4:2:2 (320x240)
    QByteArray m_rgba[2];   // ffmpeg's RGBA of the same
};

void TestViews::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QString error;
    const QString formats[2] = {QStringLiteral("yuv420p"), QStringLiteral("yuv422p")};
    for (int i = 0; i < 2; ++i) {
        m_bars[i] = YqTestMedia::rawBars(m_dir.path(), 320, 240, formats[i], &error);
        QVERIFY2(!m_bars[i].isEmpty(), qPrintable(error));
        // This must be the name under which rawBars leaves its file in m_dir, since ffmpeg reads
        // the bars back from there.
        const QString raw = m_dir.filePath(QStringLiteral("bars_320x240_%1.yuv").arg(formats[i]));
        // Raw video has no header, so pixel format and size have to be given before -i. The
        // neighbor flag makes ffmpeg repeat chroma samples instead of blending them, which keeps
        // the reference colours flat inside a bar.
        const QString rgba = YqTestMedia::makeFile(m_dir.path(), QStringLiteral("bars_%1.rgba").arg(formats[i]),
                                                   {"-f", "rawvideo", "-pix_fmt", formats[i], "-s", "320x240", "-i", raw,
                                                    "-sws_flags", "neighbor", "-pix_fmt", "rgba", "-f", "rawvideo"},
                                                   &error);
        QVERIFY2(!rgba.isEmpty(), qPrintable(error));
        m_rgba[i] = YqTestMedia::readFile(rgba);
        // 307200 bytes, four per pixel with no row padding. The offset (y * 320 + x) * 4 in
        // barsMatchFfmpeg depends on this.
        QCOMPARE(m_rgba[i].size(), 320 * 240 * 4);
    }
}

void TestViews::fittedRectangle_data()
{
    QTest::addColumn<QSize>("view");
    QTest::addColumn<QSize>("frame");
    QTest::addColumn<QRect>("rect");
    // The scale is 400/1280, so the height is 720 * 0.3125 = 225. Of the 75 spare rows 37 go on
    // top, and since the two-point QRect includes its corners, rows 37 to 261 make up the 225.
    QTest::newRow("720p in 400x300") << QSize(400, 300) << QSize(1280, 720) << QRect(QPoint(0, 37), QPoint(399, 261));
    // Here the height limits: 640 * 400/480 is 533.3, and columns 133 to 666 are 534 pixels.
    QTest::newRow("4:3 in 800x400") << QSize(800, 400) << QSize(640, 480) << QRect(QPoint(133, 0), QPoint(666, 399));
    QTest::newRow("same ratio fills") << QSize(640, 360) << QSize(1920, 1080) << QRect(0, 0, 640, 360);
    // 90 * 300/160 = 168.75 becomes 169 wide, and half of the remaining 131 is cut down to 65.
    QTest::newRow("portrait frame") << QSize(300, 300) << QSize(90, 160) << QRect(65, 0, 169, 300);
    QTest::newRow("odd sizes") << QSize(401, 301) << QSize(161, 91) << QRect(0, 37, 401, 227);
    // An empty view yields a null rectangle, while in the next row a frame without a size yields
    // the whole view. The two cases must not be merged.
    QTest::newRow("view without area") << QSize(0, 300) << QSize(640, 480) << QRect();
    QTest::newRow("frame without size") << QSize(320, 240) << QSize(0, 0) << QRect(0, 0, 320, 240);
}

void TestViews::fittedRectangle()
{
    QFETCH(QSize, view);
    QFETCH(QSize, frame);
    QFETCH(QRect, rect);
    QCOMPARE(videofit::fittedRect(view, frame), rect);
}

void TestViews::barsMatchFfmpeg_data()
{
    QTest::addColumn<int>("index");
    QTest::newRow("4:2:0") << 0;
    QTest::newRow("4:2:2") << 1;
}

void TestViews::barsMatchFfmpeg()
{
    QFETCH(int, index);
    CVideoPlayerView view;
    view.resize(320, 240);
    QSignalSpy images(&view, &CVideoPlayerView::sigUpdateFrameImage);
    OwnedFrame frame(index == 0 ? 1 : 16, 320, 240, m_bars[index]);
    deliver(view, frame.frame);
    // One frame must cause exactly one image signal.
    QCOMPARE(images.size(), 1);
    const QImage image = view.lastImage();
    QCOMPARE(image.size(), QSize(320, 240));
    // Sample each bar of the three bands away from its edges.
    int compared = 0;
    // Columns 10, 33 and so on up to 309 give 14 samples a row, 42 in all. With the neighbours at
    // x - 3 and x + 3 the reads stay between 7 and 312, inside the picture.
    for (int y : {40, 170, 220}) {
        for (int x = 10; x < 320; x += 23) {
            const uchar* ref = reinterpret_cast<const uchar*>(m_rgba[index].constData()) + (y * 320 + x) * 4;
            const QColor want(ref[0], ref[1], ref[2]);
            const QColor seen = image.pixelColor(x, y);
            if (image.pixelColor(x - 3, y) != seen || image.pixelColor(x + 3, y) != seen)
                continue; // an edge between two bars
            QVERIFY2(near(seen, want, 6), qPrintable(QStringLiteral("(%1,%2): %3, ffmpeg %4")
                                                         .arg(x).arg(y).arg(colourText(seen), colourText(want))));
            ++compared;
        }
    }
    // Samples on an edge are skipped, so without this floor a picture with no flat areas would
    // pass with nothing compared.
    QVERIFY(compared > 20);
}

void TestViews::fourTwoTwoKeepsItsLowerHalf()
{
    // Red in the top half, blue in the bottom half: read as 4:2:0 the whole picture would be red.
    const int red[3] = {81, 90, 240};
    // The values are Y, U and V in video range.
    const int blue[3] = {41, 240, 110};
    CVideoPlayerView view;
    view.resize(64, 64);
    // A 4:2:2 frame of 64 rows has 64 chroma rows. A 4:2:0 reader would spread the first 32 over
    // the picture, and those hold nothing but red.
    OwnedFrame frame(16, 64, 64, halvesFrame(16, 64, 64, red, blue));
    deliver(view, frame.frame);
    const QImage image = view.lastImage();
    QVERIFY(!image.isNull());
    // Rows 8 and 56 lie well away from the border at row 32, so blending there cannot disturb the
    // check.
    const QColor top = image.pixelColor(32, 8);
    const QColor bottom = image.pixelColor(32, 56);
    QVERIFY2(top.red() > 200 && top.blue() < 60, qPrintable(colourText(top)));
    QVERIFY2(bottom.blue() > 200 && bottom.red() < 60, qPrintable(colourText(bottom)));
}

void TestViews::paddedRowsGiveTheSameImage()
{
    for (int format : {1, 16}) {
        CVideoPlayerView tight;
        CVideoPlayerView padded;
        OwnedFrame a(format, 320, 240, m_bars[format == 1 ? 0 : 1]);
        // The same bars with 48 as padding. A converter that stepped through the planes by width
        // instead of by line size would produce a skewed image here.
        OwnedFrame b(format, 320, 240, m_bars[format == 1 ? 0 : 1], 48);
        deliver(tight, a.frame);
        deliver(padded, b.frame);
        // Two null images compare equal, so this check has to come before the comparison.
        QVERIFY(!tight.lastImage().isNull());
        QCOMPARE(padded.lastImage(), tight.lastImage());
    }
}

void TestViews::oddAndEmptySizes()
{
    CVideoPlayerView view;
    view.resize(200, 200);
    QSignalSpy images(&view, &CVideoPlayerView::sigUpdateFrameImage);
    const int grey[3] = {128, 128, 128};
    // Both sizes are odd, so half of 161 by 91 is not a whole number of chroma samples, and the
    // last column and row depend on how that is rounded. The padding of 3 makes the strides uneven
    // as well.
    OwnedFrame odd(1, 161, 91, halvesFrame(1, 161, 91, grey, grey), 3);
    deliver(view, odd.frame);
    QCOMPARE(images.size(), 1);
    QCOMPARE(view.lastImage().size(), QSize(161, 91));
    // The copy shares its plane pointers with odd, which must outlive it. Starting from a frame
    // known to be accepted leaves one changed field as the reason for a refusal.
    agora::media::base::VideoFrame empty = odd.frame;
    empty.width = 0;
    deliver(view, empty);
    empty = odd.frame;
    empty.height = -4;
    deliver(view, empty);
    agora::media::base::VideoFrame noPlanes = odd.frame;
    noPlanes.uBuffer = nullptr;
    deliver(view, noPlanes);
    view.onFrame(nullptr);
    // Runs whatever a refused frame might have queued, so that the counts below would show it.
    QCoreApplication::processEvents();
    QCOMPARE(images.size(), 1);
    // A refused frame leaves the previous picture in place rather than clearing it.
    QCOMPARE(view.lastImage().size(), QSize(161, 91));
}

void TestViews::firstFrameAfterEachLoadIsTold()
{
    CVideoPlayerView view;
    QSignalSpy first(&view, &CVideoPlayerView::sigHasUpdateFrameImage);
    OwnedFrame frame(1, 320, 240, m_bars[0]);
    // A new view already counts as loading, so its very first frame is announced without any call
    // to setLoadingState.
    QVERIFY(view.loadingState());
    deliver(view, frame.frame);
    deliver(view, frame.frame);
    deliver(view, frame.frame);
    QCOMPARE(first.size(), 1);
    QVERIFY(!view.loadingState());
    // Setting the state again re-arms the notice: five frames in all, two notices.
    view.setLoadingState(true);
    deliver(view, frame.frame);
    deliver(view, frame.frame);
    QCOMPARE(first.size(), 2);
}

// Frames that come while the GUI thread is busy do not pile up in its queue: one hand-over
// waits, and it carries the newest frame.
void TestViews::aStalledGuiGetsTheNewestFrameOnly()
{
    const int red[3] = {81, 90, 240};
    const int blue[3] = {41, 240, 110};
    CVideoPlayerView view;
    view.resize(64, 64);
    QSignalSpy handOvers(&view, &CVideoPlayerView::sigUpdateFrameImage);
    OwnedFrame redFrame(1, 64, 64, halvesFrame(1, 64, 64, red, red));
    OwnedFrame blueFrame(1, 64, 64, halvesFrame(1, 64, 64, blue, blue));
    std::thread kit([&] {
        // No events are processed while these 41 frames arrive, which is what stalls the GUI side.
        for (int i = 0; i < 40; ++i)
            view.onFrame(&redFrame.frame);
        view.onFrame(&blueFrame.frame);
    });
    kit.join();
    // Checked before the event loop runs: the spy records at the moment of emission, so this
    // counts what was sent, not what was received.
    QCOMPARE(handOvers.size(), 1);
    QCoreApplication::processEvents();
    const QColor shown = view.lastImage().pixelColor(32, 32);
    QVERIFY2(shown.blue() > 200 && shown.red() < 60, qPrintable(colourText(shown)));
    // Once taken, the next frame goes over again.
    deliver(view, redFrame.frame);
    QCOMPARE(handOvers.size(), 2);
    const QColor next = view.lastImage().pixelColor(32, 32);
    QVERIFY2(next.red() > 200 && next.blue() < 60, qPrintable(colourText(next)));
}

void TestViews::drawRectangleFollowsTheView()
{
    CVideoPlayerView view;
    view.resize(400, 300);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // No rectangle exists until a frame has given the view a size to fit.
    QVERIFY(view.drawRect().isNull());
    const int grey[3] = {128, 128, 128};
    OwnedFrame frame(1, 1280, 720, halvesFrame(1, 1280, 720, grey, grey));
    deliver(view, frame.frame);
    QCOMPARE(view.drawRect(), QRect(QPoint(0, 37), QPoint(399, 261)));
    view.resize(800, 300);
    // No new frame follows the resize, so the view has to refit the frame size it remembers. The
    // resize may arrive later, hence the retry.
    QTRY_COMPARE(view.drawRect(), videofit::fittedRect(QSize(800, 300), QSize(1280, 720)));
}

void TestViews::paintLetterboxesOnBlack()
{
    CVideoPlayerView view;
    view.resize(400, 300);
    // Peak luma with neutral chroma, which converts to white.
    const int white[3] = {235, 128, 128};
    OwnedFrame frame(1, 1280, 720, halvesFrame(1, 1280, 720, white, white));
    deliver(view, frame.frame);
    const QImage shot = view.grab().toImage();
    // The picture covers rows 37 to 261, so rows 10 and 290 fall in the bars and row 150 in the
    // picture.
    QCOMPARE(shot.pixelColor(200, 10), QColor(Qt::black));
    QCOMPARE(shot.pixelColor(200, 290), QColor(Qt::black));
    const QColor middle = shot.pixelColor(200, 150);
    QVERIFY2(middle.red() > 240 && middle.green() > 240 && middle.blue() > 240, qPrintable(colourText(middle)));
}

void TestViews::rawDumpRows_data()
{
    QTest::addColumn<int>("height");
    QTest::addColumn<qint64>("bytes");
    // Half of one row rounds down to zero chroma rows, leaving the 8 luma bytes.
    QTest::newRow("one row: Y only") << 1 << qint64(8);
    // 32 luma bytes and two chroma planes of two 4-byte rows: 48.
    QTest::newRow("four rows") << 4 << qint64(8 * 4 + 2 * (4 * 2));
}

void TestViews::rawDumpRows()
{
    QFETCH(int, height);
    QFETCH(qint64, bytes);
    QByteArray y(16 * height, 'y');
    QByteArray u(16 * height, 'u');
    QByteArray v(16 * height, 'v');
    ConvertData data;
    data.data[0] = reinterpret_cast<unsigned char*>(y.data());
    data.data[1] = reinterpret_cast<unsigned char*>(u.data());
    data.data[2] = reinterpret_cast<unsigned char*>(v.data());
    // The line sizes are twice the visible widths, so a dump that wrote whole lines would come out
    // too long.
    data.linesize[0] = 16;
    data.linesize[1] = data.linesize[2] = 8;
    data.width = 8;
    data.height = height;
    const QString path = m_dir.filePath(QStringLiteral("dump_%1.yuv").arg(height));
    CVideoPlayerView::saveYuvData(data, path);
    QCOMPARE(QFileInfo(path).size(), bytes);
    const QByteArray written = YqTestMedia::readFile(path);
    QCOMPARE(written.left(8), QByteArray(8, 'y'));
    // With four rows the U plane starts at byte 32, and its two rows follow each other without
    // padding.
    if (height >= 2)
        QCOMPARE(written.mid(8 * height, 8), QByteArray(4, 'u') + QByteArray(4, 'u'));
}

QTEST_MAIN(TestViews)
#include "tst_views.moc"
