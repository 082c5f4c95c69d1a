// Where no GL context can be made: one report, no SDK start, no retry, frames unchanged.
#include "BeautyTestSupport.h"
#include "FuNamaRender.h"
#include "logcapture/YqLogCapture.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QtTest>

#include <memory>

using namespace YqNamaStandIn;

namespace {

// Counts lines, not occurrences: a line holding the text twice adds one. Comparing the result with
// exactly 1 catches a repeated report as well as an absent one.
int countLines(const YqLogCapture& log, const QString& text)
{
    int count = 0;
    for (const QString& line : log.lines())
        count += line.contains(text) ? 1 : 0;
    return count;
}

const QString kNoGl = QStringLiteral("no GL context can be made");

} // namespace

class NoGlTest : public QObject
{
    Q_OBJECT

private:
    BeautyTest::Assets m_assets;
    std::unique_ptr<YqLogCapture> m_log; // the whole run (after the test runner's own handler)

private slots:
    void initTestCase()
    {
        // Capture has to start before the first renderer is built. Both tests count in this one
        // log, so the count carries over from one to the other.
        m_log = std::make_unique<YqLogCapture>();
        QVERIFY(m_assets.isValid());
        QDir(CYqYavCore::instance()->getUserConfigDir()).removeRecursively();
        m_assets.writePackages(); // everything but GL is there
    }

    void rendererNotReady()
    {
        clearCalls();
        {
            // This renderer is destroyed before the next one is built, so the knowledge that GL is
            // unavailable has to outlive the instance that found out.
            FuNamaRender first;
            QVERIFY(!first.isReady());
        }
        QCOMPARE(countLines(*m_log, kNoGl), 1);
        FuNamaRender second;
        QVERIFY(!second.isReady());
        QCOMPARE(countLines(*m_log, kNoGl), 1); // no second attempt, no second report
        QVERIFY(callsOf("fuSetup").empty());
        QVERIFY(callsOf("fuLoadAIModelFromPackage").empty());
        BeautyTest::RgbaFrame frame(4, 4);
        FaceUnity::DataInfo info;
        // The slot points at the frame's own pixels, so check(0) would notice an in-place change.
        info.data = frame.pixels.data();
        info.size = int(frame.pixels.size());
        info.width = info.height = 4;
        info.format = 1;
        second.renderRGBAData(info);
        QCOMPARE(frame.check(0), QString());
        QCOMPARE(second.frameId(), 0);
    }

    void facadePassesFramesUnchanged()
    {
        clearCalls();
        FaceUnity::Create();
        FaceUnity::SetBeautyParam(QStringLiteral("blur_level"), 4.0);
        // Overwritten in each pass, so the limit applies to the third frame. Earlier calls may
        // include the wait for a renderer that is still starting.
        qint64 last = 0;
        for (int i = 0; i < 3; ++i) {
            BeautyTest::I420Frame frame(33, 17, 3, 1);
            QElapsedTimer timer;
            timer.start();
            FaceUnity::RenderYUV420Data(frame.frame);
            last = timer.elapsed();
            QCOMPARE(frame.check(0), QString());
        }
        QVERIFY2(last < 500, qPrintable(QString::number(last))); // passes run, render nothing
        BeautyTest::RgbaFrame rgba(5, 5);
        FaceUnity::RenderRGBAData(rgba.pixels.data(), 5, 5);
        QCOMPARE(rgba.check(0), QString());
        QVERIFY(callsOf("fuRenderItemsEx2").empty());
        QVERIFY(callsOf("fuItemSetParamd").empty());
        FaceUnity::Release();
        // The one report is still that of rendererNotReady, which ran before; the renderer behind
        // the facade added none.
        QCOMPARE(countLines(*m_log, kNoGl), 1);
    }
};

int main(int argc, char** argv)
{
    // Headless for certain, also where the caller's session has a display.
    qunsetenv("DISPLAY");
    qunsetenv("WAYLAND_DISPLAY");
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The platform plugin is chosen while this object is constructed, so the environment has to be
    // set before it; hence a main of its own.
    QGuiApplication app(argc, argv);
    NoGlTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "NoGlTest.moc"
