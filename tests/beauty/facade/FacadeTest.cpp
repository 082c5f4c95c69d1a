// FaceUnity through its static operations: start and stop, the one-slot hand-off, frames of
// changing geometry, queued changes and their order.
#include "BeautyTestSupport.h"
#include "FaceUnityState.h"

#include <QElapsedTimer>
#include <QtTest>

#include <atomic>
#include <thread>

using namespace YqNamaStandIn;
using BeautyTest::I420Frame;
using BeautyTest::RgbaFrame;

namespace {

bool waitFor(const std::string& function, int timeoutMs = 5000)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < timeoutMs) {
        if (!callsOf(function).empty())
            return true;
        QThread::msleep(5);
    }
    return false;
}

// Starts the filter and waits until its renderer is built.
bool startFilter()
{
    clearCalls();
    FaceUnity::Create();
    return waitFor("fuSetMaxFaces");
}

// Starts the filter with a renderer that takes 2.5 s to build.
void startSlowFilter()
{
    setModelLoadDelayMs(2500);
    clearCalls();
    FaceUnity::Create();
}

// A capture thread of its own: renders one frame, then tells how long the call took.
struct TimedCaller
{
    std::atomic<bool> done{false};
    std::atomic<qint64> elapsedMs{0};
    std::thread thread;

    explicit TimedCaller(I420Frame& frame)
        : thread([this, &frame] {
            QElapsedTimer timer;
            timer.start();
            FaceUnity::RenderYUV420Data(frame.frame);
            elapsedMs = timer.elapsed();
            done = true;
        })
    {
    }
    ~TimedCaller()
    {
        if (thread.joinable())
            thread.join();
    }
};

} // namespace

class FacadeTest : public QObject
{
    Q_OBJECT

private:
    BeautyTest::Assets m_assets;
    static constexpr int kLift = 8; // blur_level 2

private slots:
    void initTestCase()
    {
        QVERIFY(m_assets.isValid());
        QDir(CYqYavCore::instance()->getUserConfigDir()).removeRecursively();
        m_assets.writePackages();
        m_assets.addSticker(QStringLiteral("A"), 250);
        m_assets.addSticker(QStringLiteral("B"), 7);
        FaceUnity::SetBeautyParam(QStringLiteral("blur_level"), 2.0);
    }

    void renderBeforeCreate()
    {
        I420Frame frame(8, 6);
        QElapsedTimer timer;
        timer.start();
        FaceUnity::RenderYUV420Data(frame.frame);
        QCOMPARE(frame.check(0), QString());
        QVERIFY(timer.elapsed() < 200);
        QVERIFY(calls().empty());
    }

    // While the renderer is still being built the caller gets its frame back unchanged after
    // about a second; the thread renders that slot once it is ready, with nobody waiting.
    void frameWhileStarting()
    {
        startSlowFilter();
        I420Frame frame(64, 48);
        // Stray wake-ups of the finish signal must not end the caller's wait early.
        qint64 elapsed = 0;
        {
            TimedCaller caller(frame);
            while (!caller.done) {
                FaceUnityState::g_renderFinishCond.wakeAll();
                QThread::msleep(20);
            }
            elapsed = caller.elapsedMs;
        }
        QVERIFY2(elapsed >= 950 && elapsed < 2000, qPrintable(QString::number(elapsed)));
        QCOMPARE(frame.check(0), QString());
        QVERIFY(callsOf("fuRenderItemsEx2").empty());
        QVERIFY(waitFor("fuRenderItemsEx2"));
        const std::vector<Call> rendered = callsOf("fuRenderItemsEx2");
        QCOMPARE(rendered.size(), size_t(1));
        QCOMPARE(rendered.front().frameId, 0);
        QCOMPARE(rendered.front().width, 64);
        const std::vector<Call> setup = callsOf("fuSetup");
        QCOMPARE(setup.size(), size_t(1));
        QCOMPARE(setup.front().item, 0); // no licence key is built in, none configured here
        setModelLoadDelayMs(0);
        // From now on a frame comes back rendered.
        I420Frame next(64, 48);
        FaceUnity::RenderYUV420Data(next.frame);
        QCOMPARE(next.check(kLift), QString());
    }

    void createTwice()
    {
        clearCalls();
        FaceUnity::Create();
        QThread::msleep(50);
        QVERIFY(callsOf("fuLoadAIModelFromPackage").empty());
    }

    void slotReused()
    {
        I420Frame frame(640, 480);
        QCOMPARE(frame.strides[0], 640);
        QCOMPARE(frame.strides[1], 320);
        FaceUnity::RenderYUV420Data(frame.frame);
        QCOMPARE(frame.check(kLift), QString());
        const FaceUnity::DataInfo slot = FaceUnityState::slotSnapshot();
        QCOMPARE(slot.size, 460800);
        QCOMPARE(slot.format, 0);
        QCOMPARE(slot.width, 640);
        QCOMPARE(slot.height, 480);
        const int allocations = FaceUnityState::g_slotAllocations;
        I420Frame again(640, 480);
        FaceUnity::RenderYUV420Data(again.frame);
        QCOMPARE(again.check(kLift), QString());
        QCOMPARE(int(FaceUnityState::g_slotAllocations), allocations);
        QCOMPARE(FaceUnityState::slotSnapshot().data, slot.data);
    }

    // Each row renders its frames in turn (width, height, Y padding, U/V padding).
    void changingGeometry_data()
    {
        QTest::addColumn<QList<QVector<int>>>("frames");
        QTest::newRow("640x480 then 480x640") << QList<QVector<int>>{{640, 480, 0, 0}, {480, 640, 0, 0}};
        QTest::newRow("same bytes, other shape") << QList<QVector<int>>{{320, 240, 0, 0}, {240, 320, 0, 0}, {160, 480, 0, 0}};
        QTest::newRow("odd sizes") << QList<QVector<int>>{{641, 481, 0, 0}, {3, 3, 0, 0}, {1, 1, 0, 0}, {2, 1, 0, 0}};
        QTest::newRow("padded strides") << QList<QVector<int>>{{640, 480, 64, 32}, {640, 480, 0, 0}, {640, 480, 1, 7}};
        QTest::newRow("odd and padded") << QList<QVector<int>>{{33, 17, 5, 3}, {17, 33, 3, 5}};
    }
    void changingGeometry()
    {
        QFETCH(QList<QVector<int>>, frames);
        for (const QVector<int>& f : frames) {
            clearCalls();
            I420Frame frame(f[0], f[1], f[2], f[3]);
            FaceUnity::RenderYUV420Data(frame.frame);
            const QString where = QStringLiteral("%1x%2: ").arg(f[0]).arg(f[1]);
            QCOMPARE(where + frame.check(kLift), where);
            const std::vector<Call> rendered = callsOf("fuRenderItemsEx2");
            QCOMPARE(rendered.size(), size_t(1));
            QCOMPARE(rendered.front().width, f[0]);
            QCOMPARE(rendered.front().height, f[1]);
            QCOMPARE(rendered.front().format, 13);
        }
    }

    void rgbaAfterI420OfSameBytes()
    {
        I420Frame yuv(640, 480);
        FaceUnity::RenderYUV420Data(yuv.frame);
        QCOMPARE(FaceUnityState::slotSnapshot().size, 460800);
        clearCalls();
        RgbaFrame rgba(240, 480); // also 460,800 bytes
        FaceUnity::RenderRGBAData(rgba.pixels.data(), 240, 480);
        QCOMPARE(rgba.check(kLift), QString());
        const FaceUnity::DataInfo slot = FaceUnityState::slotSnapshot();
        QCOMPARE(slot.format, 1);
        QCOMPARE(slot.width, 240);
        QCOMPARE(callsOf("fuRenderItemsEx2").front().format, 4);
        // Invalid buffers are left alone.
        FaceUnity::RenderRGBAData(nullptr, 4, 4);
        RgbaFrame zero(2, 2);
        FaceUnity::RenderRGBAData(zero.pixels.data(), 0, 2);
        QCOMPARE(zero.check(0), QString());
    }

    void tenParamsInOrder()
    {
        RgbaFrame first(8, 8);
        FaceUnity::RenderRGBAData(first.pixels.data(), 8, 8);
        clearCalls();
        for (int i = 1; i <= 10; ++i)
            FaceUnity::SetBeautyParam(QStringLiteral("cheek_v"), i / 10.0);
        QVERIFY(calls().empty()); // applied with the next frame, not before
        RgbaFrame second(8, 8);
        FaceUnity::RenderRGBAData(second.pixels.data(), 8, 8);
        std::vector<double> values;
        const std::vector<Call> log = calls();
        for (const Call& call : log) {
            if (call.function == "fuRenderItemsEx2")
                break;
            QCOMPARE(call.function, std::string("fuItemSetParamd"));
            QCOMPARE(call.name, std::string("cheek_v"));
            values.push_back(call.number);
        }
        QCOMPARE(values, (std::vector<double>{0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 1.0}));
        QCOMPARE(log.back().function, std::string("fuRenderItemsEx2"));
        // Lifting follows the last value of the smoothing level.
        FaceUnity::SetBeautyParam(QStringLiteral("blur_level"), 5.0);
        FaceUnity::SetBeautyParam(QStringLiteral("blur_level"), 2.0);
        RgbaFrame third(8, 8);
        FaceUnity::RenderRGBAData(third.pixels.data(), 8, 8);
        QCOMPARE(third.check(kLift), QString());
    }

    void lastStickerWins()
    {
        clearCalls();
        FaceUnity::SetSticker(QStringLiteral("A"));
        FaceUnity::SetSticker(QStringLiteral("B"));
        I420Frame frame(16, 16);
        FaceUnity::RenderYUV420Data(frame.frame);
        QCOMPARE(frame.check(kLift, 7), QString());
        const std::vector<Call> created = callsOf("fuCreateItemFromPackage");
        QCOMPARE(created.size(), size_t(1));
        QCOMPARE(created.front().text, std::string("sticker 7"));
        QCOMPARE(callsOf("fuRenderItemsEx2").front().items.size(), size_t(2));
        // A name outside the catalogue removes the sticker at the next frame.
        clearCalls();
        FaceUnity::SetSticker(QStringLiteral("nope"));
        I420Frame plain(16, 16);
        FaceUnity::RenderYUV420Data(plain.frame);
        QCOMPARE(plain.check(kLift), QString());
        QCOMPARE(callsOf("fuDestroyItem").size(), size_t(1));
        QCOMPARE(callsOf("fuRenderItemsEx2").front().items.size(), size_t(1));
    }

    void releaseWhileWaiting()
    {
        QThread::msleep(20); // the thread waits for a frame
        clearCalls();
        QElapsedTimer timer;
        timer.start();
        FaceUnity::Release();
        QVERIFY(timer.elapsed() < 2000);
        QVERIFY(!callsOf("fuOnDeviceLost").empty());
        QVERIFY(FaceUnityState::slotSnapshot().data == nullptr);
        timer.restart();
        FaceUnity::Release();
        I420Frame frame(8, 8);
        FaceUnity::RenderYUV420Data(frame.frame);
        QCOMPARE(frame.check(0), QString());
        QVERIFY(timer.elapsed() < 200);
        // Setters still edit the record; nothing is queued without a thread.
        FaceUnity::SetBeautyParam(QStringLiteral("blur_level"), 1.0);
        QCOMPARE(FaceUnity::getFaceUnityParams()->beautyParams.value("blur_level").curValue, 1.0);
    }

    // Release wakes a caller that waits for a renderer still being built.
    void releaseWakesWaitingCaller()
    {
        startSlowFilter();
        I420Frame frame(32, 32);
        qint64 elapsed = 0;
        {
            TimedCaller caller(frame);
            QThread::msleep(200);
            FaceUnity::Release(); // returns once the thread has built its renderer and ended
            caller.thread.join();
            caller.thread = std::thread();
            elapsed = caller.elapsedMs;
        }
        setModelLoadDelayMs(0);
        QVERIFY2(elapsed < 900, qPrintable(QString::number(elapsed)));
        QCOMPARE(frame.check(0), QString());
        QVERIFY(callsOf("fuRenderItemsEx2").empty());
        QVERIFY(!callsOf("fuOnDeviceLost").empty());
    }

    // A filter stopped by Release starts again, picking the saved parameters up.
    void restart()
    {
        QVERIFY(startFilter());
        RgbaFrame frame(6, 4);
        FaceUnity::RenderRGBAData(frame.pixels.data(), 6, 4);
        QCOMPARE(frame.check(4), QString()); // blur_level 1
        FaceUnity::Release();
    }
};

QTEST_MAIN(FacadeTest)
#include "FacadeTest.moc"
