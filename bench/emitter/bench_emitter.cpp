// Add-to-send latency of the whiteboard forward emitter under a steady stroke load: a producer
// adds messages at a fixed rate, the forwarder stamps when each one reaches it.
#include "CSocketForwardEmitter.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

void BM_EmitterAddToSendLatency(benchmark::State& state)
{
    const int ratePerSecond = static_cast<int>(state.range(0));
    const int messages = static_cast<int>(state.range(1));
    const auto spacing = std::chrono::nanoseconds(1000000000LL / ratePerSecond);
    // A typical stroke point batch as a page sends it.
    const QString data = QStringLiteral("[{\"type\":\"stroke\",\"points\":[[101.5,220.25,0.5],[102.0,221.0,0.52],"
                                        "[103.25,222.5,0.55]],\"color\":\"#ff3300\",\"width\":3}]");
    std::vector<double> latenciesUs;
    for (auto _ : state) {
        std::vector<Clock::time_point> added(messages);
        std::vector<Clock::time_point> sent(messages);
        std::atomic<int> received{0};
        CSocketForwardEmitter emitter;
        emitter.setForwarder([&](const QString&, const QString&, const QString& uuid) {
            sent[uuid.toInt()] = Clock::now();
            received.fetch_add(1, std::memory_order_release);
        });
        emitter.start();
        const auto begin = Clock::now();
        for (int i = 0; i < messages; ++i) {
            std::this_thread::sleep_until(begin + spacing * i);
            added[i] = Clock::now();
            emitter.add(QStringLiteral("whiteboard_data"), data, QString::number(i));
        }
        while (received.load(std::memory_order_acquire) < messages)
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        emitter.stop();
        for (int i = 0; i < messages; ++i)
            latenciesUs.push_back(std::chrono::duration<double, std::micro>(sent[i] - added[i]).count());
    }
    std::sort(latenciesUs.begin(), latenciesUs.end());
    auto percentile = [&latenciesUs](double p) {
        const size_t index = std::min(latenciesUs.size() - 1, static_cast<size_t>(p * (latenciesUs.size() - 1)));
        return latenciesUs[index];
    };
    state.counters["median_us"] = percentile(0.5);
    state.counters["p99_us"] = percentile(0.99);
    state.counters["max_us"] = latenciesUs.back();
    state.counters["msgs_per_s"] = ratePerSecond;
}

} // namespace

BENCHMARK(BM_EmitterAddToSendLatency)
    ->Args({1000, 2000})
    ->Args({3000, 6000})
    ->Args({6000, 12000})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

BENCHMARK_MAIN();
