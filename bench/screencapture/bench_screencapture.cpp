// Milliseconds per mouse move while blurring a whole 1920x1080 or 3840x2160 selection: each move
// repaints the screen with the blur tool's live preview (no pixel saving). Beside it, a separable
// box blur (radius 10, three passes) of the same area on a QImage.
#include "capturecontext.h"
#include "drawingtools.h"

#include <QApplication>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <vector>

namespace {

QPixmap desktop(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < h; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < w; ++x)
            line[x] = qRgb((x * 7) & 255, (y * 5) & 255, ((x ^ y) * 3) & 255);
    }
    return QPixmap::fromImage(image);
}

void BM_BlurToolMove(benchmark::State &state)
{
    const int w = int(state.range(0)), h = int(state.range(1));
    const QPixmap screenshot = desktop(w, h);
    QImage screen(w, h, QImage::Format_ARGB32_Premultiplied);
    BlurTool tool;
    CaptureContext context;
    context.cursorPos = QPoint(0, 0);
    tool.drawStart(context);
    {
        // the drag's first move blurs the image for the preview; measured apart below
        tool.drawMove(QPoint(w - 1, h - 1));
        QPainter painter(&screen);
        tool.process(painter, screenshot, false);
    }
    int i = 0;
    for (auto _ : state) {
        // the drag grows by a pixel per move, as a real drag does
        tool.drawMove(QPoint(w - 1 - (i++ & 1), h - 1));
        QPainter painter(&screen);
        painter.drawPixmap(0, 0, screenshot);
        painter.save();
        tool.process(painter, screenshot, false);
        painter.restore();
    }
}

// The first move of a drag, which blurs the image once for the preview, and the release, which
// paints the blur into the image for good with its pixels saved.
void BM_BlurToolFirstMoveAndRelease(benchmark::State &state)
{
    const int w = int(state.range(0)), h = int(state.range(1));
    QPixmap screenshot = desktop(w, h);
    QImage screen(w, h, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        BlurTool tool;
        tool.drawStart(CaptureContext());
        tool.drawMove(QPoint(w - 1, h - 1));
        QPainter painter(&screen);
        tool.process(painter, screenshot, false);
        QPixmap image = screenshot;
        QPainter imagePainter(&image);
        tool.process(imagePainter, image, true);
    }
}

// One horizontal and one vertical running-sum pass of the given radius, on 32-bit pixels.
void boxBlurPass(QImage &image, int radius)
{
    const int w = image.width(), h = image.height();
    std::vector<QRgb> tmp(std::max(w, h));
    auto blurLine = [&](QRgb *first, int count, int stride) {
        int sums[4] = {0, 0, 0, 0};
        auto add = [&](QRgb p, int sign) {
            sums[0] += sign * qRed(p); sums[1] += sign * qGreen(p);
            sums[2] += sign * qBlue(p); sums[3] += sign * qAlpha(p);
        };
        const int window = 2 * radius + 1;
        for (int k = -radius; k <= radius; ++k)
            add(first[std::clamp(k, 0, count - 1) * stride], 1);
        for (int k = 0; k < count; ++k) {
            tmp[k] = qRgba(sums[0] / window, sums[1] / window, sums[2] / window, sums[3] / window);
            add(first[std::min(k + radius + 1, count - 1) * stride], 1);
            add(first[std::max(k - radius, 0) * stride], -1);
        }
        for (int k = 0; k < count; ++k)
            first[k * stride] = tmp[k];
    };
    auto *bits = reinterpret_cast<QRgb *>(image.bits());
    const int stride = image.bytesPerLine() / 4;
    for (int y = 0; y < h; ++y)
        blurLine(bits + y * stride, w, 1);
    for (int x = 0; x < w; ++x)
        blurLine(bits + x, h, stride);
}

void BM_BoxBlurReference(benchmark::State &state)
{
    const int w = int(state.range(0)), h = int(state.range(1));
    const QImage source = desktop(w, h).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QImage copy = source.copy();
        for (int pass = 0; pass < 3; ++pass)
            boxBlurPass(copy, 10);
        benchmark::DoNotOptimize(copy.constBits());
    }
}

} // namespace

BENCHMARK(BM_BlurToolMove)->Args({1920, 1080})->Args({3840, 2160})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BlurToolFirstMoveAndRelease)->Args({1920, 1080})->Args({3840, 2160})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BoxBlurReference)->Args({1920, 1080})->Args({3840, 2160})->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
