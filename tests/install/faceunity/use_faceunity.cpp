// A user's program on the installed libYqYavFaceUnity: its SDK renderer, started from the
// install's program folder on the packages the install laid out, renders frames in place and
// takes a sticker.
#include "FuNamaRender.h"

#include <QDir>
#include <QGuiApplication>

#include <cstdio>
#include <vector>

namespace {

int failures = 0;

// A failed check is counted and the run goes on, so one run can report several failures; main
// turns a count above 0 into exit code 1.
void check(bool ok, const char* what)
{
    if (!ok) {
        std::fprintf(stderr, "FAIL: %s\n", what);
        ++failures;
    }
}

// An RGBA frame of one grey through the renderer; returns the frame.
std::vector<unsigned char> render(FuNamaRender& renderer)
{
    // 4 by 4 pixels of four bytes, each byte 100, alpha included. The info only points into this
    // vector, so the renderer writes its result into the very pixels that are returned.
    std::vector<unsigned char> pixels(4 * 4 * 4, 100);
    FaceUnity::DataInfo info;
    info.data = pixels.data();
    info.size = static_cast<int>(pixels.size());
    info.width = 4;
    info.height = 4;
    info.format = 1;
    renderer.renderRGBAData(info);
    return pixels;
}

} // namespace

int main(int argc, char* argv[])
{
    QGuiApplication application(argc, argv);
    if (argc < 2)
        return 2;
    // The installed client's working folder is its program folder.
    const QString prefix = QString::fromLocal8Bit(argv[1]);
    // The renderer's constructor is given no path, so the working folder must be set before the
    // renderer is built.
    check(QDir::setCurrent(prefix + QStringLiteral("/bin")), "the install's program folder");
    const QString assets = prefix + QStringLiteral("/Resources/faceunity/assets");

    std::vector<char> bytes;
    check(FuNamaRender::readFileData((assets + QStringLiteral("/face_beautification.bundle")).toUtf8(), bytes)
              && !bytes.empty(),
          "readFileData of the installed beautification package");
    {
        FuNamaRender renderer;
        check(renderer.isReady(), "the renderer is ready on the installed packages");
        check(renderer.beautyItem() >= 0 && renderer.items() == std::vector<int>{renderer.beautyItem()},
              "the beautification item alone is rendered");

        FaceUnity::BeautyParam blur;
        blur.name = QStringLiteral("blur_level");
        blur.curValue = 2.0;
        renderer.fuSetBeautyParams(blur);
        std::vector<unsigned char> frame = render(renderer);
        // Byte 4 starts the second pixel, which is read because the sticker used below marks the
        // first one. Its colour goes from 100 to 108, and its fourth byte, the alpha, stays 100.
        check(frame[4] == 108 && frame[5] == 108 && frame[7] == 100, "the frame is beautified in place");
        check(renderer.frameId() == 1, "one frame rendered");

        renderer.setSticker(assets + QStringLiteral("/stiker/crown/crown.bundle"));
        check(renderer.stickerItem() >= 0 && renderer.items().size() == 2, "the installed sticker is taken");
        frame = render(renderer);
        // Each call of render starts from a new grey frame, so the 108 shows that beautification
        // still runs next to the sticker.
        check(frame[0] == 230 && frame[4] == 108, "the sticker's mark in the first pixel");
        // An empty path takes the sticker away and leaves the beautification item in place.
        renderer.setSticker(QString());
        check(renderer.stickerItem() < 0 && renderer.items().size() == 1, "the sticker removed");
        renderer.setBeautyParam({});
        renderer.setBackground(assets + QStringLiteral("/background/beach/beach.bundle"));
        check(renderer.items().size() == 1, "a background adds no item");
    }
    if (failures)
        return 1;
    std::printf("ok: libYqYavFaceUnity's renderer on the installed packages\n");
    return 0;
}
