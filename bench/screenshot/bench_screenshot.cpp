// The chat capture overlay on the display it runs on: opening it (grab, dimming, shown) beside a
// bare grab of the screen and one fill of a picture of its size; then the paint per mouse move
// while a full-screen selection is dragged, beside drawing that area straight from the capture.
#include "CYQScreenShot.h"
#include "BenchMain.h"
#include "YqDesktopGrab.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

#include <benchmark/benchmark.h>

namespace {

// The event is delivered synchronously, so the widget's handler has finished when this returns.
// button is the one that changed and buttons are those held afterwards: a press passes left and
// left, a release left and none, a move none and left.
void sendMouse(QWidget* w, QEvent::Type type, const QPoint& p, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, p, w->mapToGlobal(p), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

// Puts the desktop size into the result row, for example 1920x1080, because the times here grow
// with the number of pixels and mean little without it.
void label(benchmark::State& state)
{
    const QRect desktop = YqDesktopGrab::desktopGeometry();
    state.SetLabel(QStringLiteral("%1x%2").arg(desktop.width()).arg(desktop.height()).toStdString());
}

void BM_OpenOverlay(benchmark::State& state)
{
    for (auto _ : state) {
        auto* overlay = new CYQScreenShot(nullptr);
        overlay->show();
        // Paints at once inside the timed part, without waiting for the window system to ask for
        // it.
        overlay->repaint();
        QApplication::processEvents();
        // Taking the overlay down is kept out of the time. The events that the deletion leaves
        // behind are handled before the clock resumes, otherwise the next opening would pay for
        // them.
        state.PauseTiming();
        delete overlay;
        QApplication::processEvents();
        state.ResumeTiming();
    }
    label(state);
}

void BM_GrabWindowReference(benchmark::State& state)
{
    QScreen* screen = QGuiApplication::primaryScreen();
    const QRect desktop = YqDesktopGrab::desktopGeometry();
    for (auto _ : state)
        benchmark::DoNotOptimize(screen->grabWindow(0, desktop.x(), desktop.y(), desktop.width(), desktop.height()));
    label(state);
}

void BM_FillReference(benchmark::State& state)
{
    // Allocated once before the loop, so the allocation is not part of the time.
    QImage image(YqDesktopGrab::desktopGeometry().size(), QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter painter(&image);
        painter.fillRect(image.rect(), QColor(10, 20, 30));
    }
    label(state);
}

void BM_DragFullSelection(benchmark::State& state)
{
    CYQScreenShot overlay(nullptr);
    overlay.show();
    QApplication::processEvents();
    const QRect desktop = YqDesktopGrab::desktopGeometry();
    // A click without moving selects the whole desktop; then drag inside it.
    sendMouse(&overlay, QEvent::MouseButtonPress, QPoint(100, 100), Qt::LeftButton, Qt::LeftButton);
    sendMouse(&overlay, QEvent::MouseButtonRelease, QPoint(100, 100), Qt::LeftButton, Qt::NoButton);
    // Paints the new selection now, so this work does not fall into the first timed move.
    overlay.repaint();
    sendMouse(&overlay, QEvent::MouseButtonPress, desktop.center(), Qt::LeftButton, Qt::LeftButton);
    int i = 0;
    for (auto _ : state) {
        // The position alternates between the centre and one pixel to its right, so from the
        // second move on each differs from the one before.
        const QPoint p = desktop.center() + QPoint(i & 1, 0);
        ++i;
        sendMouse(&overlay, QEvent::MouseMove, p, Qt::NoButton, Qt::LeftButton);
        // A synchronous repaint gives one paint per move; update() could merge several moves into
        // one.
        overlay.repaint();
    }
    sendMouse(&overlay, QEvent::MouseButtonRelease, desktop.center(), Qt::LeftButton, Qt::NoButton);
    label(state);
}

class AreaWidget : public QWidget
{
public:
    explicit AreaWidget(const QPixmap& capture)
        : m_capture(capture)
    {
        setWindowFlags(Qt::FramelessWindowHint);
        setGeometry(YqDesktopGrab::desktopGeometry());
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // The source rectangle counts the pixmap's own pixels and the target the widget's units,
        // so the whole capture fills the widget even where the two sizes differ.
        painter.drawPixmap(QRectF(rect()), m_capture, QRectF(m_capture.rect()));
    }

private:
    QPixmap m_capture;
};

void BM_DrawAreaReference(benchmark::State& state)
{
    // The capture is taken before the widget is shown, so the widget cannot appear in its own
    // picture.
    AreaWidget widget(YqDesktopGrab::grab(YqDesktopGrab::desktopGeometry()));
    widget.show();
    QApplication::processEvents();
    for (auto _ : state)
        widget.repaint();
    label(state);
}

} // namespace

// Real time is reported because part of the work is waiting for the display, which this process's
// CPU time would leave out. The fixed counts replace the library's own search for an iteration
// count.
BENCHMARK(BM_OpenOverlay)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);
BENCHMARK(BM_GrabWindowReference)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);
BENCHMARK(BM_FillReference)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);
BENCHMARK(BM_DragFullSelection)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(50);
BENCHMARK(BM_DrawAreaReference)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(50);

int main(int argc, char** argv)
{
    // The overlay needs a real display (Xvfb): QT_QPA_PLATFORM=xcb.
    return benchmain::run(argc, argv, [] { return 0; });
}
