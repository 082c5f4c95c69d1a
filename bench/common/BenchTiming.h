#pragma once
// Small timing helpers the benchmarks share: running the event loop for a while, and a
// percentile of measured values.
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <vector>

namespace BenchTiming {

// Runs the current thread's event loop for @p ms milliseconds.
inline void runEventLoop(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// The value at fraction @p p (0 to 1) of the sorted values, rounded to the nearest rank; 0 when
// there are none.
inline double percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t index = std::min(values.size() - 1, static_cast<size_t>(p * (values.size() - 1) + 0.5));
    return values[index];
}

} // namespace BenchTiming
