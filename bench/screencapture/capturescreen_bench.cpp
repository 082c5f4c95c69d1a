// The capture screen per mouse move while a selection is dragged open, on the screens of the
// display it runs on (see README: 3840x2160, and 3840x1080 standing for two 1920x1080 screens):
// the move event, the repaint of the dimmed desktop and the flush, for a selection reaching the
// middle (/0) or nearly the whole desktop (/1). Beside it, a bare widget of the same size that
// only repaints the same picture whole. Then the PNG encoding of the full-screen
// capture that the screen does when it closes taken, beside the fastest PNG setting.
#include "capturewidget.h"
#include "screengrabber.h"

#include <QApplication>
#include <QBuffer>
#include <QImageWriter>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

#include <benchmark/benchmark.h>

namespace {

// Smooth areas with a little noise (a busy desktop, the hard case for PNG), or without it.
QPixmap patternDesktop(const QRect &geometry, bool noisy = true)
{
    QImage image(geometry.size(), QImage::Format_RGB32);
    quint32 noise = 12345;
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            noise = noise * 1664525u + 1013904223u;
            const int n = noisy ? int(noise >> 29) : 0;
            line[x] = qRgb(((x / 4) + n) & 255, ((y / 3) + n) & 255, (((x ^ y) / 16) + n) & 255);
        }
    }
    return QPixmap::fromImage(image);
}

void sendMouse(QWidget *w, QEvent::Type type, const QPoint &p, Qt::MouseButtons buttons)
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, p, w->mapToGlobal(p), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

void setScreensLabel(benchmark::State &state)
{
    QStringList screens;
    for (QScreen *s : QGuiApplication::screens())
        screens << QStringLiteral("%1x%2").arg(s->geometry().width()).arg(s->geometry().height());
    state.SetLabel(screens.join(QLatin1Char('+')).toStdString());
}

void BM_CaptureScreenMove(benchmark::State &state)
{
    ScreenGrabber::setGrabFunction([](const QRect &geometry) { return patternDesktop(geometry); });
    auto *screen = new CaptureWidget(0, 0, QString(), true, nullptr);
    screen->show();
    QApplication::processEvents();
    const QRect desktop = ScreenGrabber::desktopGeometry();
    sendMouse(screen, QEvent::MouseButtonPress, QPoint(10, 10), Qt::LeftButton);
    int i = 0;
    for (auto _ : state) {
        // the drag grows and shrinks by a pixel per move, as a real drag does
        // argument 0: to the middle of the desktop; 1: almost over the whole desktop
        const int divisor = state.range(0) ? 1 : 2;
        const QPoint p(desktop.width() / divisor - 12 + (i & 1), desktop.height() / divisor - 12 + (i & 1));
        ++i;
        sendMouse(screen, QEvent::MouseMove, p, Qt::LeftButton);
        QApplication::processEvents();
    }
    sendMouse(screen, QEvent::MouseButtonRelease, QPoint(desktop.width() / 2, desktop.height() / 2), Qt::NoButton);
    delete screen;
    ScreenGrabber::setGrabFunction({});
    setScreensLabel(state);
}

class PictureWidget : public QWidget
{
public:
    explicit PictureWidget(const QPixmap &picture)
        : m_picture(picture)
    {
        setWindowFlags(Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint);
        resize(picture.size());
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.drawPixmap(0, 0, m_picture);
    }

private:
    QPixmap m_picture;
};

void BM_BareWidgetRepaintReference(benchmark::State &state)
{
    PictureWidget widget(patternDesktop(ScreenGrabber::desktopGeometry()));
    widget.show();
    QApplication::processEvents();
    for (auto _ : state) {
        widget.update();
        QApplication::processEvents();
    }
    setScreensLabel(state);
}

void encode(benchmark::State &state, int quality)
{
    const QPixmap capture = patternDesktop(QRect(0, 0, int(state.range(0)), int(state.range(1))), state.range(2) != 0);
    qint64 bytes = 0;
    for (auto _ : state) {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "PNG");
        if (quality >= 0)
            writer.setQuality(quality);
        writer.write(capture.toImage());
        bytes = png.size();
    }
    state.counters["bytes"] = double(bytes);
}

// As the capture screen encodes at its close (default PNG settings).
void BM_CapturePngEncode(benchmark::State &state)
{
    encode(state, -1);
}

// Least compression: the floor of PNG encoding with Qt.
void BM_PngEncodeFastestReference(benchmark::State &state)
{
    encode(state, 100);
}

} // namespace

BENCHMARK(BM_CaptureScreenMove)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BareWidgetRepaintReference)->Unit(benchmark::kMillisecond)->UseRealTime();
// Arguments: width, height, noise (1) or smooth areas only (0).
BENCHMARK(BM_CapturePngEncode)
    ->Args({1920, 1080, 1})->Args({3840, 2160, 1})->Args({3840, 1080, 1})->Args({3840, 2160, 0})
    ->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PngEncodeFastestReference)
    ->Args({1920, 1080, 1})->Args({3840, 2160, 1})->Args({3840, 1080, 1})->Args({3840, 2160, 0})
    ->Unit(benchmark::kMillisecond)->UseRealTime();
