// The frame observers on the stand-in engine's capture and render threads, and called directly
// for the frame shapes the stand-in doesn't make.
#include "../RtcSignalLog.h"
#include "../RtcTestSupport.h"
#include "CVideoFrameObserver.h"
#include "IYqBeautyFilter.h"

#include <QtTest>

#include <vector>

using VideoFrame = agora::media::IVideoFrameObserver::VideoFrame;

namespace {

const QString kAppId = QStringLiteral("0123456789abcdef0123456789abcdef");
const unsigned kOwnUid = 42;

CAgoraMediaManager* manager()
{
    return CAgoraMediaManager::instance();
}

// An I420 frame of one flat colour, or an RGBA frame, over its own buffer.
struct TestFrame {
    TestFrame(int width, int height, bool rgba = false)
    {
        // Chroma planes are half size, rounded up so that an odd edge keeps its last column or
        // row: a width of 5 gives 3.
        const int cw = (width + 1) / 2, ch = (height + 1) / 2;
        frame.width = width;
        frame.height = height;
        if (rgba) {
            // Every byte is 200, alpha included. remoteFrames() relies on that alpha being
            // nonzero.
            buffer.assign(static_cast<size_t>(width) * height * 4, 200);
            frame.type = agora::media::IVideoFrameObserver::FRAME_TYPE_RGBA;
            frame.yStride = width * 4;
            frame.yBuffer = buffer.data();
            return;
        }
        // Y, U and V lie one after another. For 64 by 48 that is 3072 + 768 + 768 = 4608 bytes,
        // with U at offset 3072 and V at 3840. 128 everywhere is a neutral grey.
        buffer.assign(static_cast<size_t>(width) * height + 2 * static_cast<size_t>(cw) * ch, 128);
        frame.yStride = width;
        frame.uStride = frame.vStride = cw;
        frame.yBuffer = buffer.data();
        frame.uBuffer = buffer.data() + static_cast<size_t>(width) * height;
        frame.vBuffer = static_cast<unsigned char*>(frame.uBuffer) + static_cast<size_t>(cw) * ch;
    }
    // The planes of frame point into this vector. Growing it would leave them dangling, and a
    // copied TestFrame would still point at the buffer of the first.
    std::vector<unsigned char> buffer;
    VideoFrame frame;
};

// Stops the stand-in's capture while the observer's switches are set, then lets it run.
template <typename Arrange>
void withCaptureStopped(Arrange arrange)
{
    // With no frames coming in, counters reset and start values read inside arrange() belong to
    // the same moment, so later differences are exact.
    manager()->enableLocalVideo(false);
    arrange();
    manager()->enableLocalVideo(true);
}

// Counts the calls of each drawing method and leaves recognisable traces, so a test can tell which
// path a frame took. The two flags choose whether a virtual background is offered and whether
// drawing it fails.
class FakeBeauty : public IYqBeautyFilter
{
public:
    void Create() override {}
    void Release() override {}
    QString currentBackgroundName() override { return QStringLiteral("beach"); }
    bool isSelfDevelopedVirtualBackground() override { return selfDeveloped; }
    void RenderYUV420Data(VideoFrame& frame) override
    {
        ++yuvCalls;
        static_cast<unsigned char*>(frame.yBuffer)[0] = 0xAB;
    }
    void RenderRGBAData(void*, int, int) override { ++rgbaCalls; }
    bool RenderVirtualBackgroundRGBAData(QImage& out, void*, int width, int height) override
    {
        // Counted before the failure is decided, so a failed attempt shows up as one call too.
        ++backgroundCalls;
        if (failBackground)
            return false;
        // Plain green differs from the grey and the 200s of the test frames, so a picture built on
        // this background is easy to recognise.
        out = QImage(width, height, QImage::Format_RGBA8888);
        out.fill(QColor(0, 255, 0));
        return true;
    }
    bool selfDeveloped = false;
    bool failBackground = false;
    int yuvCalls = 0;
    int rgbaCalls = 0;
    int backgroundCalls = 0;
};

} // namespace

class TestFrameObservers : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        RtcTest::reset();
        CYqYavCore::instance()->loginInfo.selfInfo.userId = QString::number(kOwnUid);
        // Set before the SDK starts, so the first captured frame already has this size.
        RtcStandIn::setCaptureFormat(160, 120, 100);
        QVERIFY(manager()->initAgoraSDK(kAppId, true));
        manager()->joinChannel(RtcTest::room(3, kOwnUid, QStringLiteral("token")));
        QTRY_VERIFY(manager()->isInChannel());
    }
    void cleanupTestCase() { manager()->quit(true); }

    void ownPreviewStopsAtFrame75UntilTheGuiThreadAnswers();
    void previewSelfShowsEveryFrame();
    void mirroredPreviewSwitchesTheEncoderMirrorOnce();
    void remoteUserAppearsIsShownAndLeaves();
    void emptyFramesPassUntouchedAndUncounted_data();
    void emptyFramesPassUntouchedAndUncounted();
    void remoteFrames_data();
    void remoteFrames();
    void beautyOnCapturedFrames_data();
    void beautyOnCapturedFrames();
    void virtualBackgroundFollowsTheCoreFlag();
    void clipValue_data();
    void clipValue();
};

void TestFrameObservers::ownPreviewStopsAtFrame75UntilTheGuiThreadAnswers()
{
    RtcTest::SignalLog log;
    log.ownUid = kOwnUid;
    long start = 0;
    withCaptureStopped([&]() {
        log.clear();
        log.ownImages = 0;
        log.watchdogChecks = 0;
        // Own video on and self preview off is the ordinary preview, the one that depends on
        // answers from the GUI thread.
        manager()->videoObserver().m_bOwnVideoOn = true;
        manager()->videoObserver().m_bPreviewSelf = false;
        // Sets the frame count back, so the limit is measured from the next captured frame and not
        // from frames left by init().
        manager()->resetRenderDataCache();
        start = RtcStandIn::capturedFrames();
    });
    // The GUI thread doesn't answer the checks here: previews end with frame 74.
    QTRY_VERIFY_WITH_TIMEOUT(RtcStandIn::capturedFrames() - start >= 100, 5000);
    // At least 100 frames were captured, but frame 75 found no answer, so exactly 74 were shown.
    QCOMPARE(log.ownImages.load(), 74);
    QVERIFY(log.watchdogChecks.load() >= 2);
    QCoreApplication::processEvents();
    QCOMPARE(log.lastImageUid, kOwnUid);
    QCOMPARE(log.lastImage.size(), QSize(160, 120));

    manager()->resetRenderDataCache(); // the answer
    // The reset count lets previews flow again; without it the number would stay at 74 and this
    // wait would time out.
    QTRY_VERIFY(log.ownImages.load() > 74);
}

void TestFrameObservers::previewSelfShowsEveryFrame()
{
    RtcTest::SignalLog log;
    log.ownUid = kOwnUid;
    long start = 0;
    withCaptureStopped([&]() {
        // Own video is off, so self preview is the only reason for an image to appear.
        manager()->videoObserver().m_bOwnVideoOn = false;
        manager()->setPreviewSelf(true);
        log.ownImages = 0;
        start = RtcStandIn::capturedFrames();
    });
    // 120 frames go well past the 75 at which the ordinary preview stops, so this shows that self
    // preview has no such limit.
    QTRY_VERIFY_WITH_TIMEOUT(RtcStandIn::capturedFrames() - start >= 120, 5000);
    withCaptureStopped([&]() {
        // Compared while capture is stopped, since otherwise a frame could arrive between the two
        // reads. A failing comparison leaves only this lambda, so capture is still switched on
        // again afterwards.
        QCOMPARE(long(log.ownImages.load()), RtcStandIn::capturedFrames() - start);
        manager()->setPreviewSelf(false);
    });
}

void TestFrameObservers::mirroredPreviewSwitchesTheEncoderMirrorOnce()
{
    RtcTest::SignalLog log;
    log.ownUid = kOwnUid;
    int first = 0;
    withCaptureStopped([&]() {
        // The preview is mirrored while the encoder is not. This mismatch is what the first
        // captured frame has to resolve.
        manager()->setVideoMirror(true);
        manager()->setAgoraMirror(false);
        manager()->setPreviewSelf(true);
        first = RtcStandIn::calls().size();
        log.ownImages = 0;
    });
    // Ten frames take the same path, so a switch made on every frame would show up as several
    // configuration calls.
    QTRY_VERIFY(log.ownImages.load() >= 10);
    withCaptureStopped([&]() { manager()->setPreviewSelf(false); });
    const QStringList configurations =
        RtcTest::callsSince(first).filter(QStringLiteral("setVideoEncoderConfiguration("));
    // The last argument is the mirror mode, and 1 turns it on. Only one such call may follow the
    // position noted in first.
    QCOMPARE(configurations, QStringList{QStringLiteral("setVideoEncoderConfiguration(320,240,7,-1,0,-1,0,0,1)")});
    QVERIFY(manager()->videoObserver().m_bEncoderMirror.load());
}

void TestFrameObservers::remoteUserAppearsIsShownAndLeaves()
{
    RtcTest::SignalLog log;
    log.ownUid = kOwnUid;
    manager()->videoObserver().m_bOwnVideoOn = false;
    log.clear();
    // The drop counter is never reset here, so the test works with the difference.
    const long dropsBefore = manager()->videoObserver().droppedRenderFrames();
    RtcStandIn::addRemoteUser(7, 640, 360);
    QTRY_VERIFY(RtcStandIn::renderedFrames(7) >= 4);
    QTRY_VERIFY(log.imagesDelivered() >= 2);
    QCOMPARE(log.lastImageUid, 7u);
    QCOMPARE(log.lastImage.size(), QSize(640, 360));
    QCOMPARE(log.lastImage.format(), QImage::Format_RGBA8888);
    // The first frame of a new size only builds its converters.
    QCOMPARE(manager()->videoObserver().droppedRenderFrames() - dropsBefore, 1L);
    const QStringList events = log.settle();
    // Searched for and not compared as a whole, because the order of audio and video and any other
    // signals between them don't matter here.
    QVERIFY2(events.contains(QStringLiteral("notify(7,2)")) && events.contains(QStringLiteral("notify(7,3)")),
             qPrintable(events.join(' ')));

    RtcStandIn::removeRemoteUser(7);
    log.settle();
    QTest::qWait(150); // a render tick that began before the removal may still deliver a frame
    // The baseline is read after the first wait, so a late frame counts as shown before the
    // removal and can't fail the comparison below.
    const int shown = log.remoteImages.load();
    QTest::qWait(250); // several render ticks
    QCOMPARE(log.remoteImages.load(), shown);
}

void TestFrameObservers::emptyFramesPassUntouchedAndUncounted_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("withPlanes");
    QTest::newRow("0 by 0") << 0 << 0 << true;
    // The product of width and height is negative here, so an unchecked size would turn into a
    // huge buffer length.
    QTest::newRow("negative height") << 16 << -2 << true;
    QTest::newRow("no Y plane") << 16 << 16 << false;
}

void TestFrameObservers::emptyFramesPassUntouchedAndUncounted()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(bool, withPlanes);
    CVideoFrameObserver observer;
    // With self preview on, a frame that wrongly got through would send an image and raise the
    // count.
    observer.m_bPreviewSelf = true;
    // The buffer is a real 16 by 16 one, and only the description in frame is changed, so the
    // bytes can be compared afterwards.
    TestFrame test(16, 16);
    test.frame.width = width;
    test.frame.height = height;
    if (!withPlanes)
        test.frame.yBuffer = nullptr;
    const std::vector<unsigned char> before = test.buffer;
    RtcTest::SignalLog log;
    // Both callbacks still return true: the frame goes on to the engine as it came.
    QVERIFY(observer.onCaptureVideoFrame(test.frame));
    QVERIFY(observer.onRenderVideoFrame(9, test.frame));
    QCOMPARE(observer.m_nFrameCount.load(), 0);
    QCOMPARE(test.buffer, before);
    QCOMPARE(log.ownImages.load() + log.remoteImages.load(), 0);
}

void TestFrameObservers::remoteFrames_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("rgba");
    QTest::addColumn<int>("rotation");
    QTest::addColumn<int>("imagesOfTwoFrames");
    QTest::addColumn<QSize>("imageSize");
    // Of two equal frames the first only builds the converters for its size, so one image arrives.
    QTest::newRow("new size: first frame dropped") << 320 << 240 << false << 0 << 1 << QSize(320, 240);
    QTest::newRow("90 degrees turns the image") << 320 << 240 << false << 90 << 1 << QSize(240, 320);
    QTest::newRow("180 degrees keeps the size") << 320 << 240 << false << 180 << 1 << QSize(320, 240);
    QTest::newRow("student size: shared converters, no drop") << 176 << 132 << false << 0 << 2 << QSize(176, 132);
    // RGBA needs no converter, so both frames give an image. 270 degrees swaps the sides, as 90
    // does.
    QTest::newRow("RGBA frames are copied") << 64 << 48 << true << 270 << 2 << QSize(48, 64);
}

void TestFrameObservers::remoteFrames()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(bool, rgba);
    QFETCH(int, rotation);
    QFETCH(int, imagesOfTwoFrames);
    QFETCH(QSize, imageSize);
    // A new observer for each row has no converters yet, so the drop of the first frame doesn't
    // depend on the rows before.
    CVideoFrameObserver observer;
    TestFrame test(width, height, rgba);
    test.frame.rotation = rotation;
    QImage image;
    int images = 0;
    // The direct connection runs the lambda inside onRenderVideoFrame(), so the count is complete
    // when the call returns. It refers to local variables and must be disconnected before they go.
    QMetaObject::Connection connection = connect(
        CYqAgoraControl::instance(), &CYqAgoraControl::sigAgoraImageRender, this,
        [&](quint32 uid, QImage received) {
            QCOMPARE(uid, 9u);
            image = received;
            ++images;
        },
        Qt::DirectConnection);
    observer.onRenderVideoFrame(9, test.frame);
    observer.onRenderVideoFrame(9, test.frame);
    disconnect(connection);
    QCOMPARE(images, imagesOfTwoFrames);
    QCOMPARE(image.size(), imageSize);
    // The image owns its pixels: the engine's buffer may go.
    test.buffer.assign(test.buffer.size(), 0);
    QVERIFY(image.constBits() != static_cast<const uchar*>(test.frame.yBuffer));
    // The buffer was just filled with zeros. An image still reading from an RGBA frame would now
    // have alpha 0 instead of 200.
    QVERIFY(qAlpha(image.pixel(0, 0)) != 0);
}

void TestFrameObservers::beautyOnCapturedFrames_data()
{
    QTest::addColumn<bool>("rgba");
    QTest::addColumn<int>("gate");
    QTest::addColumn<bool>("background");
    QTest::addColumn<bool>("failBackground");
    QTest::addColumn<int>("yuvCalls");
    QTest::addColumn<int>("rgbaCalls");
    QTest::addColumn<int>("backgroundCalls");
    QTest::addColumn<bool>("composedGreen");
    QTest::newRow("I420: beauty in place") << false << 1 << false << false << 1 << 0 << 0 << false;
    // A background is on offer, but a gate value of 2 keeps the frame away from the filter
    // altogether, so all three counters stay 0.
    QTest::newRow("gate closed: no beauty") << false << 2 << true << false << 0 << 0 << 0 << false;
    // The picture is composed in RGBA, so beauty goes through the RGBA call and the YUV call must
    // not run as well.
    QTest::newRow("I420 over the virtual background") << false << 1 << true << false << 0 << 1 << 1 << true;
    // The attempt counts, but its failure must not cost the user the beauty: the frame falls back
    // to the YUV call.
    QTest::newRow("background fails: beauty only") << false << 1 << true << true << 1 << 0 << 1 << false;
    // The frame is already RGBA and is worked on in place, so no separate green picture is
    // composed and the encoder's mirror stays as it was.
    QTest::newRow("RGBA: background and beauty in place") << true << 1 << true << false << 0 << 1 << 1 << false;
}

void TestFrameObservers::beautyOnCapturedFrames()
{
    QFETCH(bool, rgba);
    QFETCH(int, gate);
    QFETCH(bool, background);
    QFETCH(bool, failBackground);
    QFETCH(int, yuvCalls);
    QFETCH(int, rgbaCalls);
    QFETCH(int, backgroundCalls);
    QFETCH(bool, composedGreen);
    FakeBeauty beauty;
    beauty.selfDeveloped = background;
    beauty.failBackground = failBackground;
    // Registers a local object globally, so it has to be taken out again before this function
    // ends.
    YqBeautyFilter::set(&beauty);
    CYqYavCore::instance()->deviceDetectState = gate;
    CVideoFrameObserver observer;
    observer.setMediaManager(manager());
    observer.setSelfUid(kOwnUid);
    observer.m_bBeauty = true;
    // On for every row. Whether a background is drawn is decided by the filter's selfDeveloped
    // flag and the gate.
    CYqYavCore::instance()->virtualBackgroundOn = true;
    observer.m_bPreviewSelf = true;
    observer.m_bMirror = true;
    // Matches m_bMirror, so there is no mismatch to correct at the start and a change of the
    // encoder's mirror can only come from the composed picture.
    observer.m_bEncoderMirror = true;
    TestFrame test(64, 48, rgba);
    QList<QImage> images;
    QMetaObject::Connection connection = connect(
        CYqAgoraControl::instance(), &CYqAgoraControl::sigAgoraImageRender, this,
        [&images](quint32, QImage image) { images << image; }, Qt::DirectConnection);
    const int first = RtcStandIn::calls().size();
    QVERIFY(observer.onCaptureVideoFrame(test.frame));
    disconnect(connection);
    // The filter and the core's state are restored before the comparisons, because a failing
    // comparison returns at once and would leave them to the tests that follow.
    YqBeautyFilter::set(nullptr);
    CYqYavCore::instance()->deviceDetectState = 1;
    CYqYavCore::instance()->virtualBackgroundOn = false;

    QCOMPARE(beauty.yuvCalls, yuvCalls);
    QCOMPARE(beauty.rgbaCalls, rgbaCalls);
    QCOMPARE(beauty.backgroundCalls, backgroundCalls);
    QCOMPARE(images.size(), 1); // the composed picture or the preview, never both
    QCOMPARE(images.first().size(), QSize(64, 48));
    // Keeps the calls whose last argument is 2, the mirror mode that turns mirroring off.
    const QStringList mirrorOff = RtcTest::callsSince(first).filter(QStringLiteral(",2)"));
    if (composedGreen) {
        // Green has a luma of about 16 + 0.504 × 255 = 144.5. The check below accepts 141 to 149,
        // and the untouched frame's 128 lies outside that range.
        QCOMPARE(images.first().pixelColor(3, 3), QColor(0, 255, 0));
        // The green picture went back into the sent frame's planes (BT.601 luma of green).
        QVERIFY(qAbs(int(test.buffer[0]) - 145) <= 4);
        // The sent frame carries the mirrored picture now: the encoder stops mirroring.
        QVERIFY(!observer.m_bEncoderMirror.load());
        QCOMPARE(mirrorOff.size(), 1);
    } else {
        QVERIFY(observer.m_bEncoderMirror.load());
        QVERIFY(mirrorOff.isEmpty());
    }
}

void TestFrameObservers::virtualBackgroundFollowsTheCoreFlag()
{
    // The background page switches the core's flag; the frame path reads it on every frame.
    FakeBeauty beauty;
    beauty.selfDeveloped = true;
    YqBeautyFilter::set(&beauty);
    CVideoFrameObserver observer;
    observer.setMediaManager(manager());
    observer.setSelfUid(kOwnUid);
    observer.m_bBeauty = true;
    TestFrame test(64, 48, true);
    // Same observer and same frame for both calls: only the core's flag changes in between, so the
    // observer can't have kept an earlier value.
    CYqYavCore::instance()->virtualBackgroundOn = false;
    QVERIFY(observer.onCaptureVideoFrame(test.frame));
    const int withoutFlag = beauty.backgroundCalls;
    CYqYavCore::instance()->virtualBackgroundOn = true;
    QVERIFY(observer.onCaptureVideoFrame(test.frame));
    // The filter's counter runs on, so the calls of the first frame are subtracted.
    const int withFlag = beauty.backgroundCalls - withoutFlag;
    CYqYavCore::instance()->virtualBackgroundOn = false;
    YqBeautyFilter::set(nullptr);
    QCOMPARE(withoutFlag, 0);
    QCOMPARE(withFlag, 1);
    // Beauty ran on both frames; the flag governs the background alone.
    QCOMPARE(beauty.rgbaCalls, 2);
}

void TestFrameObservers::clipValue_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("low");
    QTest::addColumn<int>("high");
    QTest::addColumn<int>("clipped");
    QTest::newRow("inside") << 15 << 10 << 20 << 15;
    QTest::newRow("below low") << 5 << 10 << 20 << 10;
    QTest::newRow("above high") << 25 << 10 << 20 << 20;
    // The low bound is applied first and the high one last: 5 is raised to 20 and then cut to 10.
    // The other order would give 20.
    QTest::newRow("high below low: high wins") << 5 << 20 << 10 << 10;
}

void TestFrameObservers::clipValue()
{
    QFETCH(int, value);
    QFETCH(int, low);
    QFETCH(int, high);
    QFETCH(int, clipped);
    // The table holds ints, so its values must stay within 0 to 255 to survive the casts. The
    // result goes back to int so that a failure prints a number and not a character.
    QCOMPARE(int(clip_value(static_cast<unsigned char>(value), static_cast<unsigned char>(low),
                            static_cast<unsigned char>(high))),
             clipped);
}

QTEST_GUILESS_MAIN(TestFrameObservers)
#include "tst_frameobservers.moc"
