// FuNamaRender over the SDK stand-in: start-up, the saved state it applies, sticker
// replacement, in-place rendering and release. Every renderer runs on the main thread.
#include "BeautyTestSupport.h"
#include "FuNamaRender.h"
#include "logcapture/YqLogCapture.h"

#include <QSettings>
#include <QtTest>

#include <memory>

using namespace YqNamaStandIn;

namespace {

// Keeps just the function names, in the order recorded, so a test can compare a whole call
// sequence at once and fail on an extra, absent or reordered call.
std::vector<std::string> functions(const std::vector<Call>& calls)
{
    std::vector<std::string> names;
    for (const Call& call : calls)
        names.push_back(call.function);
    return names;
}

// The returned info borrows the vector's buffer: pixels must outlive it and must not be resized
// while it is in use. Rendering changes those same bytes, which is how the tests see the result.
FaceUnity::DataInfo rgbaInfo(std::vector<uint8_t>& pixels, int width, int height)
{
    FaceUnity::DataInfo info;
    info.data = pixels.data();
    info.size = static_cast<int>(pixels.size());
    info.width = width;
    info.height = height;
    info.format = 1;
    return info;
}

} // namespace

// Qt Test runs the slots in declaration order, and the order matters. missingModel needs the
// packages still absent and expects the process's single fuSetup; startsWithSavedState then writes
// the packages that the later tests load. The call record is shared by all tests, so each clears
// it before the calls it wants to count.
class RendererTest : public QObject
{
    Q_OBJECT

private:
    // Its constructor makes the temporary app folder the working directory, so the renderer's
    // relative ../Resources path leads into this test's own assets.
    BeautyTest::Assets m_assets;
    QString m_stickerA;

private slots:
    void initTestCase()
    {
        QVERIFY(m_assets.isValid());
        // Parameters saved by an earlier run would otherwise become the starting state here.
        QDir(CYqYavCore::instance()->getUserConfigDir()).removeRecursively();
        m_stickerA = m_assets.addSticker(QStringLiteral("A"), 250);
        m_assets.addSticker(QStringLiteral("B"), 7);
        // The deployment's licence key, a setting of the local settings file.
        QSettings settings(CYqYavCore::instance()->getLocalSettingsFilePath(), QSettings::IniFormat);
        settings.setValue(QStringLiteral("beauty/licence_key"), QStringLiteral("key-0123456789"));
        // Forces the write out now, so the status checked next covers it and the renderers find
        // the key in the file.
        settings.sync();
        QCOMPARE(settings.status(), QSettings::NoError);
    }

    // No model yet: logged, not ready, frames pass; the SDK itself starts (once) on GL.
    void missingModel()
    {
        YqLogCapture log;
        clearCalls();
        FuNamaRender render;
        QVERIFY(!render.isReady());
        QVERIFY(log.anyContains(QStringLiteral("the path is :")));
        QVERIFY(log.anyContains(QStringLiteral("../Resources/faceunity/assets/ai_face_processor_pc.bundle")));
        QVERIFY(log.anyContains(QStringLiteral("Error:fail load face processor model:")));
        const std::vector<Call> setup = callsOf("fuSetup");
        QCOMPARE(setup.size(), size_t(1));
        QVERIFY2(setup.front().glCurrent, "the SDK started without a current GL context");
        // "key-0123456789" has 14 characters, the number expected here.
        QCOMPARE(setup.front().item, 14); // the configured key reached the SDK
        QVERIFY(!log.anyContains(QStringLiteral("key-0123456789")));
        QVERIFY(!glRenderer().empty());

        BeautyTest::RgbaFrame frame(4, 2);
        FaceUnity::DataInfo info = rgbaInfo(frame.pixels, 4, 2);
        render.renderRGBAData(info);
        // A lift of 0 means every byte must still hold its original pattern value.
        QCOMPARE(frame.check(0), QString());
        QVERIFY(callsOf("fuRenderItemsEx2").empty());
        // Sticker replacement is still carried out.
        render.setSticker(m_stickerA);
        // The beauty slot stays in the list as -1 when its package did not load, so the sticker is
        // still the second entry.
        QCOMPARE(render.items(), (std::vector<int>{-1, render.stickerItem()}));
        QVERIFY(render.stickerItem() >= 0);
    }

    void startsWithSavedState()
    {
        m_assets.writePackages();
        // Sticker and blur are saved before the renderer exists, because the test checks that
        // construction alone applies them.
        FaceUnity::SetSticker(QStringLiteral("A"));
        FaceUnity::SetBeautyParam(QStringLiteral("blur_level"), 3.0);
        clearCalls();
        YqLogCapture log;
        {
            // The inner scope ends the renderer's life at a known point, so that its release calls
            // can be examined afterwards.
            FuNamaRender render;
            QVERIFY(render.isReady());
            QVERIFY(log.anyContains(QStringLiteral("load face beautification data:")));
            QVERIFY(render.beautyItem() >= 0);
            QVERIFY(render.stickerItem() >= 0);
            QCOMPARE(render.items(), (std::vector<int>{render.beautyItem(), render.stickerItem()}));
            QVERIFY(callsOf("fuSetup").empty()); // started once per process
            QCOMPARE(callsOf("fuLoadAIModelFromPackage").front().item, 1024);

            // Every saved parameter, in ascending name order, strings as strings.
            std::vector<std::string> names;
            for (const Call& call : calls()) {
                if (call.function != "fuItemSetParamd" && call.function != "fuItemSetParams")
                    continue;
                // Parameters go to the beauty item, never to the sticker.
                QCOMPARE(call.item, render.beautyItem());
                names.push_back(call.name);
                if (call.name == "filter_name") {
                    QCOMPARE(call.function, std::string("fuItemSetParams"));
                    QCOMPARE(call.text, std::string("red"));
                }
                if (call.name == "blur_level")
                    QCOMPARE(call.number, 3.0);
            }
            QCOMPARE(int(names.size()), FaceUnity::getFaceUnityParams()->beautyParams.size());
            QVERIFY(std::is_sorted(names.begin(), names.end()));
            QCOMPARE(callsOf("fuSetMaxFaces").front().item, 1);

            // blur 3 lifts by 12; the sticker marks the first pixel.
            BeautyTest::RgbaFrame frame(5, 3);
            FaceUnity::DataInfo info = rgbaInfo(frame.pixels, 5, 3);
            render.renderRGBAData(info);
            // Colour bytes rise by 12 and alpha stays: byte 4 goes from 102 to 114, byte 7 keeps
            // its value. In the first pixel the three colour bytes are 250 instead, while its
            // alpha, byte 3, stays 89.
            QCOMPARE(frame.check(12, 250), QString());
            const Call rendered = callsOf("fuRenderItemsEx2").back();
            QCOMPARE(rendered.format, 4);
            QCOMPARE(rendered.flags, 0x1F0);
            QCOMPARE(rendered.items, render.items());
            // Empties the record just before the destructor runs, so the list compared below holds
            // release calls only.
            clearCalls();
        }
        QCOMPARE(functions(calls()), (std::vector<std::string>{"fuDestroyLibData", "fuDestroyAllItems",
                                                               "fuReleaseAIModel", "fuOnDeviceLost"}));
        // Index 2 is fuReleaseAIModel; it must name the same 1024 that was passed when the model
        // was loaded.
        QCOMPARE(calls().at(2).item, 1024);
        QCOMPARE(liveItemCount(), 0);
        // The saved sticker lives outside the renderer, so it is reset before later tests
        // construct their own.
        FaceUnity::SetSticker(QString());
    }

    void stickerReplacement()
    {
        FuNamaRender render;
        QVERIFY(render.isReady());
        render.setSticker(m_stickerA);
        // Remembered so the test can prove that exactly this item is destroyed.
        const int first = render.stickerItem();
        QVERIFY(first >= 0);
        clearCalls();
        // An empty path removes the sticker only.
        render.setSticker(QString());
        QCOMPARE(callsOf("fuDestroyItem").size(), size_t(1));
        QCOMPARE(callsOf("fuDestroyItem").front().item, first);
        // Without a sticker the list shrinks to one entry; no -1 is kept in its place, unlike an
        // absent beauty item.
        QCOMPARE(render.items(), std::vector<int>{render.beautyItem()});
        // A missing file removes the previous sticker and says so.
        render.setSticker(m_stickerA);
        YqLogCapture log;
        render.setSticker(m_assets.assetsDir() + "/stiker/gone/gone.bundle");
        QVERIFY(log.anyContains(QStringLiteral("load sticker bundle data failed:")));
        QCOMPARE(render.stickerItem(), -1);
        QCOMPARE(render.items(), std::vector<int>{render.beautyItem()});
        // A background changes nothing.
        clearCalls();
        render.setBackground(m_stickerA);
        QVERIFY(calls().empty());
        QCOMPARE(render.items(), std::vector<int>{render.beautyItem()});
    }

    // One frame counter across both formats; a frame of width 0 is not rendered.
    void frameIds()
    {
        FuNamaRender render;
        QVERIFY(render.isReady());
        render.setBeautyParam({});
        clearCalls();
        std::vector<uint8_t> rgba(4 * 4 * 4, 100);
        BeautyTest::I420Frame yuv(4, 4);
        // A packed 4x4 I420 picture: 16 luma bytes, then 4 for each quarter-size chroma plane, 24
        // in all.
        std::vector<uint8_t> packed(16 + 4 + 4, 90);
        FaceUnity::DataInfo i420;
        i420.data = packed.data();
        i420.size = static_cast<int>(packed.size());
        i420.width = 4;
        i420.height = 4;
        FaceUnity::DataInfo rgbaSlot = rgbaInfo(rgba, 4, 4);
        render.renderRGBAData(rgbaSlot);
        render.renderYUV420Data(i420);
        // Copies the description, not the pixels; only the width differs from the valid frame.
        FaceUnity::DataInfo empty = rgbaSlot;
        empty.width = 0;
        render.renderRGBAData(empty);
        FaceUnity::DataInfo noData = i420;
        noData.data = nullptr;
        render.renderYUV420Data(noData);
        render.renderRGBAData(rgbaSlot);
        // Five calls, three rendered. The two rejected frames sit before the last valid one, so
        // its id of 2 shows that they used up no number, and the counter ends on the next free id,
        // 3.
        QCOMPARE(render.frameId(), 3);
        std::vector<int> ids;
        std::vector<int> formats;
        for (const Call& call : callsOf("fuRenderItemsEx2")) {
            ids.push_back(call.frameId);
            formats.push_back(call.format);
            QVERIFY(call.glCurrent);
        }
        QCOMPARE(ids, (std::vector<int>{0, 1, 2}));
        QCOMPARE(formats, (std::vector<int>{4, 13, 4}));
    }

    void readFile()
    {
        // The existing byte shows whether a failed read touches the caller's buffer; it must
        // survive both failures below.
        std::vector<char> data{'x'};
        QVERIFY(!FuNamaRender::readFileData(QByteArray("/nonexistent/file"), data));
        const QString empty = m_assets.assetsDir() + "/empty.bundle";
        QVERIFY(BeautyTest::writeFile(empty, QByteArray()));
        // An empty file counts as a failure, just like one that cannot be opened.
        QVERIFY(!FuNamaRender::readFileData(empty.toUtf8(), data));
        QCOMPARE(data, std::vector<char>{'x'});
        QVERIFY(FuNamaRender::readFileData(m_assets.beautyPath().toUtf8(), data));
        // A successful read replaces the old content: the result is exactly the file's bytes, with
        // no leading x and no terminator added.
        QCOMPARE(QByteArray(data.data(), int(data.size())), QByteArray("YQNAMA beauty\n"));
    }
};

QTEST_MAIN(RendererTest)
#include "RendererTest.moc"
