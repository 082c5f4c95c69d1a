// Seating a large class in the classroom window, seen by a teacher who holds the class: one
// placement call that stages N students on the table (a group step-up), the same list applied
// again, with the event-loop passes until the placement is done and the seats are painted, and one
// frame routed to one seat among N. Reference, same run: creating N bare seat widgets in a plain
// window, and its event-loop pass. Counters: `us_per_seat` (linear growth keeps it flat),
// `call_ms` (the placement call itself), `longest_ms` (the longest single call or event-loop pass
// on the GUI thread).
#include "ActivitiesSeatServices.h"
#include "BenchClassroom.h"
#include "CCameraDisplayWidget.h"
#include "CDovivavMainWindow.h"
#include "ClassroomSeatServices.h"
#include "ClassroomTestSupport.h"
#include "CYqYavCore.h"
#include "RoomsSeatServices.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEventLoop>
#include <QImage>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <memory>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kFirstUid = 7000;

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

QList<YqUserInfo> classOf(int students)
{
    QList<YqUserInfo> users;
    users.reserve(students);
    for (int i = 0; i < students; ++i) {
        YqUserInfo user;
        user.userId = QString::number(kFirstUid + i);
        user.name = QStringLiteral("student %1").arg(i);
        user.positionKind = QStringLiteral("table");
        user.onMic = true;
        user.onVideo = true;
        users << user;
    }
    return users;
}

// A shown classroom window that reaches for no room, idle for a while before the class is
// seated, as a lesson's window is: its first compositions (the web views' first frames, the GL
// context of the window) are no part of the seating.
struct Window {
    static constexpr int kSettleMs = 2000;
    classroomtest::QuietDetection detection;
    std::unique_ptr<CDovivavMainWindow> window;

    Window()
    {
        detection.goOffline();
        CDovivavMainWindow::setNetworkDetection(&detection);
        window = std::make_unique<CDovivavMainWindow>();
        window->show();
        QEventLoop idle;
        QTimer::singleShot(kSettleMs, &idle, &QEventLoop::quit);
        idle.exec();
    }
    ~Window()
    {
        window.reset();
        CDovivavMainWindow::setNetworkDetection(nullptr);
        QApplication::processEvents();
    }
};

void report(benchmark::State& state, double totalMs, double callMs, double longestMs, int seats)
{
    state.SetIterationTime(totalMs / 1000.0);
    state.counters["call_ms"] = callMs;
    state.counters["longest_ms"] = longestMs;
    state.counters["us_per_seat"] = totalMs * 1000.0 / seats;
}

// One placement, then event-loop passes until it is done and painted; the longest pass counts.
void place(benchmark::State& state, CDovivavMainWindow& window, const QList<YqUserInfo>& users)
{
    const Clock::time_point start = Clock::now();
    window.manageUserOnTabelAndWall(users, false, false);
    const double callMs = msSince(start);
    double longestMs = callMs;
    bool last = false;
    while (!last) {
        last = !window.placementPending(); // one pass more after the last slice: its paint
        const Clock::time_point pass = Clock::now();
        QApplication::processEvents();
        longestMs = std::max(longestMs, msSince(pass));
    }
    if (window.studentSeats().size() != users.size())
        state.SkipWithError("not every student got a seat");
    report(state, msSince(start), callMs, longestMs, users.size());
}

// One placement of N new table seats.
void BM_Seating(benchmark::State& state)
{
    const QList<YqUserInfo> users = classOf(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        Window w;
        place(state, *w.window, users);
    }
}

// The same list of N applied again: every seat is found and kept.
void BM_Reseating(benchmark::State& state)
{
    const QList<YqUserInfo> users = classOf(static_cast<int>(state.range(0)));
    Window w;
    w.window->manageUserOnTabelAndWall(users, false, false);
    while (w.window->placementPending())
        QApplication::processEvents();
    QApplication::processEvents();
    for (auto _ : state)
        place(state, *w.window, users);
}

// One 640x360 frame routed through the window's frame slot to the last of N seats.
void BM_FrameToSeat(benchmark::State& state)
{
    const int students = static_cast<int>(state.range(0));
    const QList<YqUserInfo> users = classOf(students);
    Window w;
    w.window->manageUserOnTabelAndWall(users, false, false);
    while (w.window->placementPending())
        QApplication::processEvents();
    QImage frame(640, 360, QImage::Format_RGB32);
    frame.fill(Qt::darkGreen);
    const uint uid = uint(kFirstUid + students - 1);
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        w.window->onAgoraImageRender(uid, frame);
        state.SetIterationTime(msSince(start) / 1000.0);
    }
    if (w.window->getCameraDisplayWidget(QString::number(uid))->lastImage().cacheKey() != frame.cacheKey())
        state.SkipWithError("the frame did not reach its seat");
}

// Reference: N bare student seats created in a plain shown window, and their event-loop pass.
void BM_ReferenceBareSeats(benchmark::State& state)
{
    const int students = static_cast<int>(state.range(0));
    const QList<YqUserInfo> users = classOf(students);
    for (auto _ : state) {
        auto window = std::make_unique<QWidget>();
        window->resize(1366, 768);
        window->show();
        QApplication::processEvents();
        const Clock::time_point start = Clock::now();
        for (int i = 0; i < students; ++i) {
            auto* seat = new CCameraDisplayWidget(CCameraDisplayWidget::RoleStudent, CCameraDisplayWidget::StatusTable,
                                                  users.at(i), nullptr, window.get());
            seat->move(24 + i * 152, 48); // side by side, as the table row places them
            seat->show();
        }
        const double callMs = msSince(start);
        const Clock::time_point after = Clock::now();
        QApplication::processEvents();
        const double passMs = msSince(after);
        report(state, callMs + passMs, callMs, std::max(callMs, passMs), students);
        window.reset();
        QApplication::processEvents();
    }
}

void sizes(benchmark::internal::Benchmark* b)
{
    b->Arg(10)->Arg(100)->Arg(1000)->Arg(5000)->UseManualTime()->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_ReferenceBareSeats)->Apply(sizes)->Iterations(3);
BENCHMARK(BM_Seating)->Apply(sizes)->Iterations(3);
BENCHMARK(BM_Reseating)->Apply(sizes)->Iterations(3);
BENCHMARK(BM_FrameToSeat)->Arg(10)->Arg(100)->Arg(1000)->Arg(5000)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    benchclassroom::prepareProcess();
    QApplication app(argc, argv);
    benchclassroom::signInAs(QStringLiteral("TEACHER"));
    CYqYavCore::instance()->courseInfo.progress = QStringLiteral("IN_LESSON");
    // The seats' services as the program installs them (the praise picker among them).
    ActivitiesSeatServices::install();
    RoomsSeatServices::install();
    ClassroomSeatServices::install();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
