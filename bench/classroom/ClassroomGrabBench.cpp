// The GUI thread's stall while the classroom window's key-moment picture is taken: a 1920x1080
// window grabbed and written as PNG through CWonderfulMoment (grab on the GUI thread, PNG on a
// worker). Reference, same run: the grab alone with the PNG encoded on a worker by hand; for
// comparison also the grab and the PNG both on the GUI thread (the shell's grabWindowImage).
// Each iteration waits for its file outside the timing.
#include "BenchMain.h"
#include "CWonderfulMoment.h"
#include "CYqYavCore.h"
#include "YavClientGlobal.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QWidget>
#include <QtConcurrent>

#include <chrono>
#include <memory>

namespace {

using Clock = std::chrono::steady_clock;

// A full-HD window with something to compress: a gradient, grid lines and rows of text.
class BusyWindow : public QWidget
{
public:
    BusyWindow()
    {
        resize(1920, 1080);
        auto* layout = new QVBoxLayout(this);
        for (int row = 0; row < 24; ++row)
            layout->addWidget(new QLabel(QStringLiteral("第 %1 行：课堂上的同学们正在回答问题 ABCDEFG 0123456789").arg(row), this));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        QLinearGradient g(0, 0, width(), height());
        g.setColorAt(0, QColor(0x26, 0x2B, 0x52));
        g.setColorAt(1, QColor(0xEF, 0x8A, 0x4F));
        p.fillRect(rect(), g);
        p.setPen(QColor(255, 255, 255, 60));
        for (int x = 0; x < width(); x += 37)
            p.drawLine(x, 0, x, height());
        for (int y = 0; y < height(); y += 29)
            p.drawLine(0, y, width(), y);
    }
};

BusyWindow* window()
{
    static BusyWindow* shown = [] {
        auto* w = new BusyWindow;
        w->show();
        QApplication::processEvents();
        // The first grabs set up the backing store: not part of any measurement.
        for (int i = 0; i < 3; ++i)
            w->grab().toImage();
        return w;
    }();
    return shown;
}

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void waitFor(const bool& done)
{
    QElapsedTimer clock;
    clock.start();
    while (!done && clock.elapsed() < 30000)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
}

void BM_KeyMomentPictureStall(benchmark::State& state)
{
    QObject context;
    for (auto _ : state) {
        bool done = false;
        QString path;
        const Clock::time_point start = Clock::now();
        CWonderfulMoment::grabWindowPng(window(), &context, [&](const QString& written) {
            path = written;
            done = true;
        });
        state.SetIterationTime(msSince(start) / 1000.0);
        waitFor(done);
        if (path.isEmpty())
            state.SkipWithError("no picture written");
        QFile::remove(path);
    }
}

void BM_ReferenceGrabWithWorkerPng(benchmark::State& state)
{
    const QString folder = CYqYavCore::instance()->getDataPath() + QStringLiteral("/userdata/grabwindow");
    QDir().mkpath(folder);
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        const QImage image = window()->grab().toImage();
        const QString path = folder + QStringLiteral("/reference.png");
        QFuture<bool> saved = QtConcurrent::run([image, path] { return image.save(path, "PNG"); });
        state.SetIterationTime(msSince(start) / 1000.0);
        saved.waitForFinished();
        if (!saved.result())
            state.SkipWithError("no picture written");
        QFile::remove(path);
    }
}

void BM_GrabAndPngOnGuiThread(benchmark::State& state)
{
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        const QString path = YavClientGlobal::grabWindowImage(window());
        state.SetIterationTime(msSince(start) / 1000.0);
        if (path.isEmpty())
            state.SkipWithError("no picture written");
        QFile::remove(path);
    }
}

} // namespace

BENCHMARK(BM_KeyMomentPictureStall)->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReferenceGrabWithWorkerPng)->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GrabAndPngOnGuiThread)->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return benchmain::run(argc, argv, [] {
        // The pictures go to a data folder of the run's own.
        auto data = std::make_unique<QTemporaryDir>();
        qputenv("XDG_DATA_HOME", data->path().toUtf8());
        return data;
    });
}
