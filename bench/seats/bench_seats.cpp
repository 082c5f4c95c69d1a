// One camera frame handed to every seat of the stage (7 or 17 seats, one of them the frame's
// user) up to the painted picture of the matching seat, beside scaling the same frame to the
// seat's size with libswscale (bilinear and fast bilinear, a context kept between frames) and with QImage's fast
// transformation. Sizes: 640 x 480 into 200 x 150 and 1280 x 720 into 340 x 255.
#include "CCameraDisplayWidget.h"
#include "CImageWidget.h"
#include "CYqYavCore.h"
#include "YqLessonWords.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

extern "C" {
#include <libswscale/swscale.h>
}

#include <memory>
#include <vector>

namespace {

struct Case {
    QSize frame;
    QSize seat;
};

// The benchmarks pick an entry by their "case" argument. The first keeps its 4:3 shape; the second
// goes from 16:9 to 4:3, so the two reference scalers squeeze it more in width (1280 / 340, about
// 3.8) than in height (720 / 255, about 2.8).
const Case kCases[] = {{QSize(640, 480), QSize(200, 150)}, {QSize(1280, 720), QSize(340, 255)}};

// A gradient with an ellipse 40 px inside the edges gives the scalers varying colours and a thin
// line to work on, not one flat colour.
QImage cameraFrame(const QSize& size)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, size.width(), size.height());
    gradient.setColorAt(0, QColor(30, 120, 200));
    gradient.setColorAt(1, QColor(220, 80, 40));
    painter.fillRect(image.rect(), gradient);
    painter.setPen(Qt::white);
    painter.drawEllipse(image.rect().adjusted(40, 40, -40, -40));
    return image;
}

// Every seat receives each frame, but the id passed with it belongs to one seat only, and only
// that seat's picture is rendered. The difference between 7 and 17 seats is therefore the cost of
// handing the frame to seats it is not meant for.
void seatsToPaint(benchmark::State& state)
{
    const int seats = int(state.range(0));
    const Case& c = kCases[state.range(1)];
    const QImage frame = cameraFrame(c.frame);
    std::vector<std::unique_ptr<CCameraDisplayWidget>> wall;
    for (int i = 0; i < seats; ++i) {
        YqUserInfo user;
        user.userId = QStringLiteral("s%1").arg(i);
        user.online = true;
        auto seat = std::make_unique<CCameraDisplayWidget>(CCameraDisplayWidget::RoleStudent,
                                                           CCameraDisplayWidget::StatusTable, user, nullptr, nullptr);
        seat->restored = true;
        seat->changeSize(c.seat.width(), c.seat.height());
        wall.push_back(std::move(seat));
    }
    // Integer division picks the middle seat: s3 of 7, s8 of 17. The same index must be used for
    // the id and for the picture, or the rendered seat would not be the one whose user the frame
    // carries.
    const QString uid = QStringLiteral("s%1").arg(seats / 2);
    CImageWidget* picture = wall[size_t(seats / 2)]->pictureWidget();
    QImage target(c.seat, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        for (auto& seat : wall)
            seat->setImage(uid, frame);
        // render() draws over what the image already holds, so the last pass is cleared first.
        // This fill is part of the measured time.
        target.fill(Qt::transparent);
        // Drawing into an image needs no window on a display, so the seats are never shown.
        picture->render(&target);
        benchmark::DoNotOptimize(target.constBits());
    }
    // One item is one frame handed to the whole wall, not one seat.
    state.SetItemsProcessed(state.iterations());
}

void swscaleReference(benchmark::State& state)
{
    const Case& c = kCases[state.range(0)];
    const int flags = state.range(1) ? SWS_FAST_BILINEAR : SWS_BILINEAR;
    const QImage frame = cameraFrame(c.frame);
    // Starting from null makes the first sws_getCachedContext call create the context. Later calls
    // with the same sizes, formats and flags return it again, so its costly setup is spread over
    // the whole run.
    SwsContext* context = nullptr;
    QImage target(c.seat, QImage::Format_RGB32);
    for (auto _ : state) {
        context = sws_getCachedContext(context, c.frame.width(), c.frame.height(), AV_PIX_FMT_BGRA, c.seat.width(),
                                       c.seat.height(), AV_PIX_FMT_BGRA, flags, nullptr, nullptr, nullptr);
        const uint8_t* source[1] = {frame.constBits()};
        const int sourceStride[1] = {int(frame.bytesPerLine())};
        uint8_t* destination[1] = {target.bits()};
        const int destinationStride[1] = {int(target.bytesPerLine())};
        sws_scale(context, source, sourceStride, 0, c.frame.height(), destination, destinationStride);
        benchmark::DoNotOptimize(target.constBits());
    }
    sws_freeContext(context);
    state.SetItemsProcessed(state.iterations());
}

// scaled() returns a new image each time, so its allocation is timed too, whereas the libswscale
// loop writes into one target it keeps.
void qimageFastReference(benchmark::State& state)
{
    const Case& c = kCases[state.range(0)];
    const QImage frame = cameraFrame(c.frame);
    for (auto _ : state) {
        QImage scaled = frame.scaled(c.seat, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        benchmark::DoNotOptimize(scaled.constBits());
    }
    state.SetItemsProcessed(state.iterations());
}

} // namespace

BENCHMARK(seatsToPaint)->ArgNames({"seats", "case"})->Args({7, 0})->Args({17, 0})->Args({7, 1})->Args({17, 1});
BENCHMARK(swscaleReference)->ArgNames({"case", "fast"})->Args({0, 0})->Args({0, 1})->Args({1, 0})->Args({1, 1});
BENCHMARK(qimageFastReference)->ArgName("case")->Arg(0)->Arg(1);

int main(int argc, char** argv)
{
    // Must come before QApplication, whose constructor loads the platform plugin. A platform
    // already chosen in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Takes the options Qt knows out of argc and argv, so benchmark::Initialize below sees only
    // the rest.
    QApplication app(argc, argv);
    CYqYavCore* core = CYqYavCore::instance();
    // Role and lesson progress are set before the benchmarks run, because the seats are built
    // inside them.
    core->loginInfo.selfInfo.role = YqLessonWords::teacher();
    core->courseInfo.progress = YqLessonWords::inLesson();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
