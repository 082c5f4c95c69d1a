// The OpenGL frame view under Xvfb (Mesa): ffmpeg-made colour bars in 4:2:0 and 4:2:2 read back
// from the framebuffer against the shader's own formula, the lower half of a 4:2:2 frame, padded
// rows, the buffers kept per frame size, and black without a frame or without planes.
#include "CVideoPlayerViewGL.h"
#include "PlayerTestSupport.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <thread>

using namespace PlayerTest;

namespace {

// Runs onFrame on a thread of its own, as frames do not come from the GUI thread. The join comes
// before processEvents, so whatever onFrame posted is already in the queue when events are
// handled, and the frame need not outlive this call.
void deliver(CVideoPlayerViewGL& view, const agora::media::base::VideoFrame* frame)
{
    std::thread kit([&view, frame] { view.onFrame(frame); });
    kit.join();
    QCoreApplication::processEvents();
}

// The Y, U and V samples the shader reads at a picture position of a packed frame.
QColor expectedAt(const QByteArray& packed, int format, int width, int height, int x, int y)
{
    // Odd sizes round up. For 320x240 the chroma planes are 160x120 in 4:2:0 and 160x240 in 4:2:2,
    // which is format 16 here; every other format value is taken as 4:2:0.
    const int chromaWidth = (width + 1) / 2;
    const int chromaHeight = format == 16 ? height : (height + 1) / 2;
    const int cy = format == 16 ? y : y / 2;
    const auto* bytes = reinterpret_cast<const uchar*>(packed.constData());
    // The packed planes follow each other without row padding: at 320x240 U starts at byte 76800,
    // and V at 96000 in 4:2:0 or at 115200 in 4:2:2. Nothing checks the bounds, so the frame must
    // hold all three planes.
    const uchar* u = bytes + width * height;
    const uchar* v = u + chromaWidth * chromaHeight;
    return shaderColour(bytes[y * width + x], u[cy * chromaWidth + x / 2], v[cy * chromaWidth + x / 2]);
}

} // namespace

// The two bar frames are made once for the whole run, but each test gets a new view, because
// allocation counts, frame size and loading state all live in the view.
class TestGlView : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void barsReadBack_data();
    void barsReadBack();
    void fourTwoTwoKeepsItsLowerHalf();
    void letterboxedOnBlack();
    void buffersFollowTheFrameSize();
    void blackWithoutAFrame();
    void refusedFramesStillEndTheLoading();

private:
    QImage shot() { return m_view->grabFramebuffer(); }

    QTemporaryDir m_dir;
    QByteArray m_bars[2];
    CVideoPlayerViewGL* m_view = nullptr;
};

void TestGlView::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QString error;
    m_bars[0] = YqTestMedia::rawBars(m_dir.path(), 320, 240, QStringLiteral("yuv420p"), &error);
    QVERIFY2(!m_bars[0].isEmpty(), qPrintable(error));
    m_bars[1] = YqTestMedia::rawBars(m_dir.path(), 320, 240, QStringLiteral("yuv422p"), &error);
    QVERIFY2(!m_bars[1].isEmpty(), qPrintable(error));
}

// The view has the size of the bar frames, so one picture pixel falls on one framebuffer pixel and
// the tests can use the same coordinates in both.
void TestGlView::init()
{
    m_view = new CVideoPlayerViewGL;
    m_view->resize(320, 240);
    m_view->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_view));
}

void TestGlView::cleanup()
{
    delete m_view;
    m_view = nullptr;
}

// Format 1 uses the 4:2:0 bars and 16 the 4:2:2 bars. The padded rows catch a view that takes the
// picture width for the row stride, which would shear the picture.
void TestGlView::barsReadBack_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("padding");
    QTest::newRow("4:2:0") << 1 << 0;
    QTest::newRow("4:2:2") << 16 << 0;
    QTest::newRow("4:2:0 padded rows") << 1 << 32;
    QTest::newRow("4:2:2 padded rows") << 16 << 24;
}

void TestGlView::barsReadBack()
{
    QFETCH(int, format);
    QFETCH(int, padding);
    const QByteArray& packed = m_bars[format == 1 ? 0 : 1];
    // Padding goes into the delivered frame alone. The expected colours are still worked out from
    // the unpadded bytes, so padded and plain rows of the table must look the same.
    OwnedFrame frame(format, 320, 240, packed, padding);
    deliver(*m_view, &frame.frame);
    const QImage image = shot();
    QCOMPARE(image.size(), QSize(320, 240));
    int compared = 0;
    // Rows 170 and 220 lie in the lower half, where a wrong chroma height would show. The columns
    // run 10, 33 and so on up to 309, so looking 4 pixels to either side stays inside the picture.
    for (int y : {40, 170, 220}) {
        for (int x = 10; x < 320; x += 23) {
            const QColor want = expectedAt(packed, format, 320, 240, x, y);
            if (expectedAt(packed, format, 320, 240, x - 4, y) != want
                || expectedAt(packed, format, 320, 240, x + 4, y) != want)
                continue; // an edge between two bars
            const QColor seen = image.pixelColor(x, y);
            QVERIFY2(near(seen, want, 4), qPrintable(QStringLiteral("(%1,%2): %3, shader formula %4")
                                                         .arg(x).arg(y).arg(colourText(seen), colourText(want))));
            ++compared;
        }
    }
    // Guards against a run in which nearly every sample was skipped as an edge: 3 rows of 14
    // columns give 42 candidates, and at least 21 must have been compared.
    QVERIFY(compared > 20);
}

// Red above and blue below differ in chroma as well as in brightness. Picture row 210 reads chroma
// row 210, which a plane uploaded with the 120 rows of 4:2:0 would not have.
void TestGlView::fourTwoTwoKeepsItsLowerHalf()
{
    const int red[3] = {81, 90, 240};
    const int blue[3] = {41, 240, 110};
    const QByteArray packed = halvesFrame(16, 320, 240, red, blue);
    OwnedFrame frame(16, 320, 240, packed);
    deliver(*m_view, &frame.frame);
    const QImage image = shot();
    QVERIFY(near(image.pixelColor(160, 30), shaderColour(81, 90, 240), 4));
    QVERIFY2(near(image.pixelColor(160, 210), shaderColour(41, 240, 110), 4), qPrintable(colourText(image.pixelColor(160, 210))));
}

void TestGlView::letterboxedOnBlack()
{
    // Fitting 1280x720 into 400 pixels of width scales by 0.3125 to a height of 225, which leaves
    // 75 rows, about 37 above and 37 below.
    m_view->resize(400, 300);
    QCoreApplication::processEvents();
    const int white[3] = {235, 128, 128};
    OwnedFrame frame(1, 1280, 720, halvesFrame(1, 1280, 720, white, white));
    deliver(*m_view, &frame.frame);
    const QImage image = shot();
    QCOMPARE(image.size(), QSize(400, 300));
    // The picture from row 37 to row 261.
    QCOMPARE(image.pixelColor(200, 20), QColor(Qt::black));
    QCOMPARE(image.pixelColor(200, 280), QColor(Qt::black));
    // Rows 40 and 258 are three rows inside the picture's edges, so a picture that is a few rows
    // too short or off centre fails here.
    QVERIFY(near(image.pixelColor(200, 40), shaderColour(235, 128, 128), 4));
    QVERIFY(near(image.pixelColor(200, 258), shaderColour(235, 128, 128), 4));
}

// Counts allocations across size changes: 1 for the small frame however often it comes, 2 after
// the large one, 3 once the chroma planes grow from 160x120 to 160x240 at the same picture size.
void TestGlView::buffersFollowTheFrameSize()
{
    const int grey[3] = {128, 128, 128};
    OwnedFrame small(1, 160, 120, halvesFrame(1, 160, 120, grey, grey));
    OwnedFrame large(1, 320, 240, m_bars[0]);
    deliver(*m_view, &small.frame);
    deliver(*m_view, &small.frame);
    QCOMPARE(m_view->bufferAllocations(), 1);
    deliver(*m_view, &large.frame);
    QCOMPARE(m_view->bufferAllocations(), 2);
    QCOMPARE(m_view->frameSize(), QSize(320, 240));
    deliver(*m_view, &large.frame);
    QCOMPARE(m_view->bufferAllocations(), 2);
    // The same size in 4:2:2 has chroma planes of another size.
    OwnedFrame wide(16, 320, 240, m_bars[1]);
    deliver(*m_view, &wide.frame);
    QCOMPARE(m_view->bufferAllocations(), 3);
}

void TestGlView::blackWithoutAFrame()
{
    QImage image = shot();
    QCOMPARE(image.pixelColor(160, 120), QColor(Qt::black));
    OwnedFrame frame(1, 320, 240, m_bars[0]);
    // Y and U still point at real bars, so a view that drew the planes it has would show something
    // other than black at one of the two points read below.
    frame.frame.vBuffer = nullptr;
    deliver(*m_view, &frame.frame);
    image = shot();
    QCOMPARE(image.pixelColor(160, 120), QColor(Qt::black));
    QCOMPARE(image.pixelColor(20, 40), QColor(Qt::black));
}

// A frame that cannot be shown still has to raise the update signal once, or the loading cover
// would stay up. The second refused frame raises none, and the frame size stays empty until a good
// frame arrives.
void TestGlView::refusedFramesStillEndTheLoading()
{
    QSignalSpy first(m_view, &CVideoPlayerViewGL::sigHasUpdateFrameImage);
    OwnedFrame frame(1, 320, 240, m_bars[0]);
    frame.frame.type = agora::media::base::VIDEO_PIXEL_UNKNOWN;
    deliver(*m_view, &frame.frame);
    deliver(*m_view, nullptr);
    QCOMPARE(first.size(), 1);
    QCOMPARE(m_view->frameSize(), QSize(0, 0));
    frame.frame.type = agora::media::base::VIDEO_PIXEL_I420;
    frame.frame.width = 0;
    deliver(*m_view, &frame.frame);
    QCOMPARE(m_view->frameSize(), QSize(0, 0));
    // Turning loading on again rearms the signal, so the good frame that follows brings the count
    // from 1 to 2.
    m_view->setLoadingState(true);
    frame.frame.width = 320;
    deliver(*m_view, &frame.frame);
    QCOMPARE(first.size(), 2);
    QCOMPARE(m_view->frameSize(), QSize(320, 240));
}

QTEST_MAIN(TestGlView)
#include "tst_glview.moc"
