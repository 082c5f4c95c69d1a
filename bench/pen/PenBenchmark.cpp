// Speed of the pen-stroke library on strokes of 20, 200 and 2000 samples:
//   smooth/N      points smoothed per second through inPoint (items_per_second)
//   evaluate/N    de Boor evaluation of a clamped cubic over the stroke (ns_per_point)
//   fit/N         toSpline, per Bezier point produced (ns_per_point)
//   outline/N     toTrailsPath of the whole stroke (items_per_second = samples)
//   stream_step   the engine's step while a stroke is drawn: the spline of its 8-point window at
//                 degree 6 turned into Bezier points (ns_per_point per Bezier point produced)
//   stream_step_reference  the same step the textbook way a general spline library takes it
//                 (Boehm's insertion, one knot at a time into fresh arrays, then the control
//                 polygon cut into segments); checked to give the same points
// ns_per_point is in nanoseconds in the console and JSON output alike.
#include <ClampedBSpline.h>
#include <StrokeBezier.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <vector>

namespace {

struct Sample
{
    float x;
    float y;
    float pressure;  // 0..1
};

std::vector<Sample> makeStroke(int samples)
{
    std::vector<Sample> stroke;
    stroke.reserve(static_cast<std::size_t>(samples));
    for (int i = 0; i < samples; ++i) {
        const float t = static_cast<float>(i);
        stroke.push_back(Sample{100.0f + 4.0f * t + 20.0f * std::sin(t * 0.05f),
                                300.0f + 60.0f * std::sin(t * 0.02f) + 10.0f * std::cos(t * 0.13f),
                                0.5f + 0.3f * std::sin(t * 0.07f)});
    }
    return stroke;
}

using Clock = std::chrono::steady_clock;

// Nanoseconds per point over the timed loop, as a plain number: Google Benchmark's inverted
// rates come out in seconds.
void reportNsPerPoint(benchmark::State &state, Clock::time_point start, double pointsPerIteration)
{
    const double ns = std::chrono::duration<double, std::nano>(Clock::now() - start).count();
    const double points = pointsPerIteration * static_cast<double>(state.iterations());
    if (points > 0)
        state.counters["ns_per_point"] = ns / points;
}

void countPoint(float, float, float width, float, int, void *user)
{
    *static_cast<double *>(user) += width;
}

void smooth(benchmark::State &state)
{
    const std::vector<Sample> stroke = makeStroke(static_cast<int>(state.range(0)));
    BezierController *handle = getBezier();
    double sink = 0.0;
    initialize(handle, &countPoint, &sink);
    setPenWidth(handle, 2.4f);
    for (auto _ : state) {
        for (const Sample &s : stroke)
            inPoint(handle, s.x, s.y, std::floor(s.pressure * 1023.0f), 0x11);
        inPoint(handle, stroke.back().x, stroke.back().y, 0.0f, 0);
    }
    benchmark::DoNotOptimize(sink);
    destroyBezier(handle);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(stroke.size()));
}

void evaluate(benchmark::State &state)
{
    const std::vector<Sample> stroke = makeStroke(static_cast<int>(state.range(0)));
    std::vector<double> controls;
    for (const Sample &s : stroke) {
        controls.push_back(s.x);
        controls.push_back(s.y);
    }
    yqspline::ClampedBSpline spline(3, 2, stroke.size());
    spline.setControlPoints(controls.data(), controls.size());
    const int points = 10 * static_cast<int>(stroke.size());
    double out[2];
    const Clock::time_point start = Clock::now();
    for (auto _ : state) {
        for (int i = 0; i < points; ++i) {
            spline.evaluate(static_cast<double>(i) / (points - 1), out);
            benchmark::DoNotOptimize(out);
        }
    }
    reportNsPerPoint(state, start, points);
}

void fit(benchmark::State &state)
{
    const std::vector<Sample> stroke = makeStroke(static_cast<int>(state.range(0)));
    std::vector<float> pairs;
    for (const Sample &s : stroke) {
        pairs.push_back(s.x);
        pairs.push_back(s.y);
    }
    BezierController *handle = getBezier();
    int produced = 0;
    const Clock::time_point start = Clock::now();
    for (auto _ : state) {
        float *curve = toSpline(handle, pairs.data(), static_cast<int>(pairs.size()), &produced, 3);
        benchmark::DoNotOptimize(curve);
        freeMemory(handle, curve);
    }
    destroyBezier(handle);
    state.counters["curve_points"] = produced / 2;
    reportNsPerPoint(state, start, produced / 2);
}

void outline(benchmark::State &state)
{
    const std::vector<Sample> stroke = makeStroke(static_cast<int>(state.range(0)));
    std::vector<float> samples;
    for (const Sample &s : stroke) {
        samples.push_back(s.x);
        samples.push_back(s.y);
        samples.push_back(s.pressure);
    }
    BezierController *handle = getBezier();
    setPenWidth(handle, 2.4f);
    int produced = 0;
    for (auto _ : state) {
        float *path = toTrailsPath(handle, samples.data(), static_cast<int>(samples.size()), &produced);
        benchmark::DoNotOptimize(path);
        freeMemory(handle, path);
    }
    destroyBezier(handle);
    state.counters["path_points"] = produced / 3;
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(stroke.size()));
}

// One drawing step: the clamped spline of the 8-point window (degree 6, as the engine picks for 8
// controls) set up and turned into Bezier points.
void stream_step(benchmark::State &state)
{
    const std::vector<Sample> stroke = makeStroke(8);
    std::vector<double> controls;
    for (const Sample &s : stroke) {
        controls.push_back(s.x);
        controls.push_back(s.y);
    }
    std::size_t produced = 0;
    const Clock::time_point start = Clock::now();
    for (auto _ : state) {
        yqspline::ClampedBSpline spline(6, 2, stroke.size());
        spline.setControlPoints(controls.data(), controls.size());
        const std::vector<double> beziers = spline.toBeziers();
        produced = beziers.size() / 2;
        benchmark::DoNotOptimize(beziers.data());
    }
    reportNsPerPoint(state, start, static_cast<double>(produced));
    state.counters["bezier_points"] = static_cast<double>(produced);
}

// Boehm's knot insertion of u (span k: knots[k] <= u < knots[k + 1], multiplicity s there) into
// fresh arrays, as a general library inserts one knot at a time.
void insertKnot(std::vector<double> &knots, std::vector<double> &points, std::size_t degree, double u)
{
    const std::size_t p = degree;
    std::size_t k = p;
    while (k + 1 < knots.size() && knots[k + 1] <= u)
        ++k;
    std::size_t s = 0;
    for (std::size_t i = 0; i < knots.size(); ++i)
        s += knots[i] == u ? 1 : 0;
    const std::size_t count = points.size() / 2;
    std::vector<double> inserted((count + 1) * 2);
    for (std::size_t i = 0; i <= count; ++i) {
        for (std::size_t c = 0; c < 2; ++c) {
            double value;
            if (i + p <= k)
                value = points[i * 2 + c];
            else if (i + s <= k) {
                const double a = (u - knots[i]) / (knots[i + p] - knots[i]);
                value = (1.0 - a) * points[(i - 1) * 2 + c] + a * points[i * 2 + c];
            } else
                value = points[(i - 1) * 2 + c];
            inserted[i * 2 + c] = value;
        }
    }
    std::vector<double> more(knots.begin(), knots.begin() + static_cast<std::ptrdiff_t>(k + 1));
    more.push_back(u);
    more.insert(more.end(), knots.begin() + static_cast<std::ptrdiff_t>(k + 1), knots.end());
    knots.swap(more);
    points.swap(inserted);
}

std::vector<double> referenceBeziers(const std::vector<double> &controls, std::size_t degree)
{
    const yqspline::ClampedBSpline shape(degree, 2, controls.size() / 2);
    std::vector<double> knots = shape.knots();
    std::vector<double> points = controls;
    const std::size_t p = degree;
    std::vector<double> interior(knots.begin() + static_cast<std::ptrdiff_t>(p + 1),
                                 knots.end() - static_cast<std::ptrdiff_t>(p + 1));
    for (const double u : interior) {
        for (std::size_t times = 1; times < p; ++times)
            insertKnot(knots, points, p, u);
    }
    const std::size_t segments = shape.segmentCount();
    std::vector<double> beziers;
    beziers.reserve(segments * (p + 1) * 2);
    for (std::size_t segment = 0; segment < segments; ++segment)
        beziers.insert(beziers.end(), points.begin() + static_cast<std::ptrdiff_t>(segment * p * 2),
                       points.begin() + static_cast<std::ptrdiff_t>((segment * p + p + 1) * 2));
    return beziers;
}

void stream_step_reference(benchmark::State &state)
{
    const std::vector<Sample> stroke = makeStroke(8);
    std::vector<double> controls;
    for (const Sample &s : stroke) {
        controls.push_back(s.x);
        controls.push_back(s.y);
    }
    yqspline::ClampedBSpline ours(6, 2, stroke.size());
    ours.setControlPoints(controls.data(), controls.size());
    const std::vector<double> expected = ours.toBeziers();
    const std::vector<double> got = referenceBeziers(controls, 6);
    if (got.size() != expected.size()) {
        state.SkipWithError("the reference gives another number of points");
        return;
    }
    for (std::size_t i = 0; i < got.size(); ++i) {
        if (std::fabs(got[i] - expected[i]) > 1e-9) {
            state.SkipWithError("the reference gives other points");
            return;
        }
    }
    const Clock::time_point start = Clock::now();
    for (auto _ : state) {
        const std::vector<double> beziers = referenceBeziers(controls, 6);
        benchmark::DoNotOptimize(beziers.data());
    }
    reportNsPerPoint(state, start, static_cast<double>(expected.size() / 2));
}

} // namespace

BENCHMARK(stream_step);
BENCHMARK(stream_step_reference);
BENCHMARK(smooth)->Arg(20)->Arg(200)->Arg(2000);
BENCHMARK(evaluate)->Arg(20)->Arg(200)->Arg(2000);
BENCHMARK(fit)->Arg(20)->Arg(200)->Arg(2000);
BENCHMARK(outline)->Arg(20)->Arg(200)->Arg(2000);

BENCHMARK_MAIN();
