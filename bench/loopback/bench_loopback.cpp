// The loopback on a private PulseAudio: a click played into the virtual sink "YLPDevice" is
// timed where it appears on the virtual sink's monitor and on the real sink's monitor; the
// difference is the latency the path adds. CPU is that of this process and of the sound server
// while a tone plays through, less the same without a path. The same run measures
// module-loopback between the same sinks at the same requested latency.
#include "YLPPlayThrough.h"
#include "pulseaudio/YqTestPulseAudio.h"

#include <benchmark/benchmark.h>
#include <pulse/error.h>
#include <pulse/simple.h>

#include <QCoreApplication>
#include <QFile>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <thread>
#include <time.h>

namespace {
using Clock = std::chrono::steady_clock;
constexpr int kRate = 48000;
constexpr int kChannels = 2;
// The reference's latency: a record fragment of one IO buffer (512 frames, 10.7 ms) and a playback
// buffer of two (21.3 ms). The play-through asks for three on playback (32 ms with the sink's).
constexpr int kRequestedLatencyMs = 32;

pa_simple* openStream(bool record, const char* device, uint32_t frames)
{
    // Sizes are in bytes, with 8 bytes per stereo float frame. Playback with 256 frames queues
    // 4096 bytes (10.7 ms) and starts once 2048 are there; recording with 64 frames asks for
    // fragments of 512 bytes (1.3 ms). A value of uint32_t(-1) leaves the choice to the server.
    pa_sample_spec spec{PA_SAMPLE_FLOAT32LE, kRate, kChannels};
    const uint32_t bytes = frames * kChannels * sizeof(float);
    pa_buffer_attr attributes;
    attributes.maxlength = uint32_t(-1);
    attributes.tlength = record ? uint32_t(-1) : bytes * 2;
    attributes.prebuf = record ? uint32_t(-1) : bytes;
    attributes.minreq = record ? uint32_t(-1) : bytes;
    attributes.fragsize = record ? bytes : uint32_t(-1);
    int error = 0;
    pa_simple* stream = pa_simple_new(nullptr, "bench_loopback", record ? PA_STREAM_RECORD : PA_STREAM_PLAYBACK, device,
                                      "bench", &spec, nullptr, &attributes, &error);
    if (!stream)
        fprintf(stderr, "bench_loopback: cannot open %s: %s\n", device, pa_strerror(error));
    // Null when the stream could not be opened. Otherwise the caller owns it and releases it with
    // pa_simple_free().
    return stream;
}

// Plays silence, a tone or a click into the virtual sink; two monitors note when a click arrives.
class Rig
{
public:
    bool start()
    {
        m_pulse = std::make_unique<YqTestPulseAudio>(QStringList{
            "module-null-sink sink_name=YLPDevice rate=48000 channels=2 format=float32le",
            "module-null-sink sink_name=YLPDevice_UISounds rate=48000 channels=2 format=float32le",
            "module-null-sink sink_name=yq_speakers rate=48000 channels=2 format=float32le"});
        if (!m_pulse->start()) {
            fprintf(stderr, "bench_loopback: %s\n", qPrintable(m_pulse->errorText()));
            return false;
        }
        // Must come before the player thread starts, because its stream names no server and would
        // otherwise connect to the default one.
        m_pulse->applyToThisProcess();
        m_player = std::thread([this] { play(); });
        // Gives the player time to open its stream, so that the first measurement does not include
        // its start.
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        return true;
    }
    ~Rig()
    {
        stopWatching();
        m_quit = true;
        m_player.join();
    }
    /// The two monitors, read in small fragments (they cost CPU: not while CPU is measured).
    void startWatching()
    {
        // Set before the threads are created, as a watcher that finds the flag false leaves its
        // loop at once.
        m_watching = true;
        m_watchers.emplace_back([this] { watch("YLPDevice.monitor", m_atVirtual); });
        m_watchers.emplace_back([this] { watch("yq_speakers.monitor", m_atReal); });
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    void stopWatching()
    {
        // The watchers test the flag between reads, so each join lasts until the current read
        // returns. Clearing the list allows another startWatching() and makes a second stop
        // harmless.
        m_watching = false;
        for (std::thread& thread : m_watchers)
            thread.join();
        m_watchers.clear();
    }

    /// Seconds from the click on the virtual sink's monitor to the real one's; < 0 when lost.
    double click()
    {
        // The default time point means "not heard yet". Both are reset before the click is
        // requested; the other way round, an arrival could be wiped out again.
        m_atVirtual = m_atReal = Clock::time_point();
        m_clicks.fetch_add(1);
        const auto deadline = Clock::now() + std::chrono::seconds(3);
        while (Clock::now() < deadline) {
            const auto virtualTime = m_atVirtual.load();
            const auto realTime = m_atReal.load();
            if (virtualTime != Clock::time_point() && realTime != Clock::time_point())
                return std::chrono::duration<double>(realTime - virtualTime).count();
            // The polling interval does not limit precision, since the watchers take the stamps
            // themselves. It only decides how soon the result is noticed.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return -1;
    }
    void setTone(bool on) { m_tone = on; }
    /// CPU seconds of this process so far.
    static double ownCpuSeconds()
    {
        timespec own{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &own);
        return own.tv_sec + own.tv_nsec / 1e9;
    }
    /// CPU seconds of the sound server so far.
    double serverCpuSeconds() const
    {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(m_pulse->processId()));
        if (!stat.open(QIODevice::ReadOnly))
            return 0;
        // The program name in parentheses may contain spaces, so the text is split after the
        // closing one. The list then starts at field 3, the state, which puts user time (field 14)
        // at index 11 and system time (field 15) at index 12. Both are clock ticks: 250 ticks at
        // 100 per second are 2.5 s.
        const QList<QByteArray> fields = stat.readAll().split(')').value(1).trimmed().split(' ');
        return (fields.value(11).toDouble() + fields.value(12).toDouble()) / double(sysconf(_SC_CLK_TCK));
    }
    YqTestPulseAudio& pulse() { return *m_pulse; }

private:
    void play()
    {
        const uint32_t frames = 256;
        pa_simple* stream = openStream(false, "YLPDevice", frames);
        std::vector<float> buffer(frames * kChannels);
        int handled = 0;
        uint64_t phase = 0;
        while (stream && !m_quit) {
            // The counter is compared with the last value handled, so a request made while a write
            // blocks is picked up by the next block.
            const bool click = m_clicks.load() != handled;
            // The phase runs on across blocks, which keeps the tone free of jumps. A click is 16
            // frames of full level, 0.33 ms at the start of a 5.3 ms block; the tone peaks at 0.1,
            // well under the 0.5 the watchers listen for.
            for (uint32_t i = 0; i < frames; ++i, ++phase)
                for (int c = 0; c < kChannels; ++c)
                    buffer[i * kChannels + c] =
                        click && i < 16 ? 1.0f : (m_tone ? float(0.1 * std::sin(2 * M_PI * 440 * phase / kRate)) : 0.0f);
            if (click)
                handled = m_clicks.load();
            int error = 0;
            // The write blocks while the server's buffer is full, and that alone paces this loop.
            if (pa_simple_write(stream, buffer.data(), buffer.size() * sizeof(float), &error) < 0)
                break;
        }
        if (stream)
            pa_simple_free(stream);
    }
    void watch(const char* device, std::atomic<Clock::time_point>& arrived)
    {
        const uint32_t frames = 64;
        pa_simple* stream = openStream(true, device, frames);
        std::vector<float> buffer(frames * kChannels);
        while (stream && m_watching) {
            int error = 0;
            if (pa_simple_read(stream, buffer.data(), buffer.size() * sizeof(float), &error) < 0)
                break;
            for (float sample : buffer)
                if (sample > 0.5f) {
                    // Only the first loud block after a reset is stamped, so the rest of the click
                    // cannot move the time. The stamp is taken when a read of 64 frames returns,
                    // about 1.3 ms of audio; both monitors are read alike, so the common delay
                    // largely cancels out in the difference.
                    if (arrived.load() == Clock::time_point())
                        arrived = Clock::now();
                    break;
                }
        }
        if (stream)
            pa_simple_free(stream);
    }

    // Declared ahead of the threads and therefore destroyed after them, so the sound server
    // outlives the streams that use it.
    std::unique_ptr<YqTestPulseAudio> m_pulse;
    std::thread m_player;
    std::vector<std::thread> m_watchers;
    std::atomic<bool> m_quit{false};
    std::atomic<bool> m_watching{false};
    std::atomic<bool> m_tone{false};
    std::atomic<int> m_clicks{0};
    std::atomic<Clock::time_point> m_atVirtual{};
    std::atomic<Clock::time_point> m_atReal{};
};

std::unique_ptr<Rig> theRig;
// Remembers the attempt itself, so both benchmarks share one server and its start is tried only
// once.
bool rigTried = false;

Rig* rig()
{
    if (!rigTried) {
        rigTried = true;
        theRig = std::make_unique<Rig>();
        if (!theRig->start())
            theRig.reset();
    }
    return theRig.get();
}

// Wires the path, then measures CPU while a tone plays and the latency of one click per iteration.
void measure(benchmark::State& state, const std::function<bool()>& wire, const std::function<void()>& unwire)
{
    Rig* r = rig();
    if (!r) {
        state.SkipWithError("no private PulseAudio");
        return;
    }
    const double cpuSeconds = 5.0;
    r->setTone(true);
    // The baseline already includes the player thread, the tone and the idle sinks. Subtracting it
    // leaves what the path adds; measurement noise can push a very small result below zero.
    double ownBefore = Rig::ownCpuSeconds();
    double serverBefore = r->serverCpuSeconds();
    std::this_thread::sleep_for(std::chrono::duration<double>(cpuSeconds));
    const double ownBaseline = Rig::ownCpuSeconds() - ownBefore;
    const double serverBaseline = r->serverCpuSeconds() - serverBefore;
    if (!wire()) {
        state.SkipWithError("the path could not be set up");
        return;
    }
    // Lets the new path settle, so its start-up work stays out of the CPU figures.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    ownBefore = Rig::ownCpuSeconds();
    serverBefore = r->serverCpuSeconds();
    std::this_thread::sleep_for(std::chrono::duration<double>(cpuSeconds));
    const double ownBusy = Rig::ownCpuSeconds() - ownBefore - ownBaseline;
    const double serverBusy = r->serverCpuSeconds() - serverBefore - serverBaseline;
    r->setTone(false);
    // The monitors are opened only now, after both CPU measurements, because reading them costs
    // CPU in this process and in the server.
    r->startWatching();
    int lost = 0;
    std::vector<double> latencies;
    for (auto _ : state) {
        const double latency = r->click();
        if (latency < 0) {
            ++lost;
            // The same three seconds after which click() gives up. A lost click thus lengthens the
            // reported time but stays out of the median.
            state.SetIterationTime(3.0);
        } else {
            latencies.push_back(latency);
            state.SetIterationTime(latency);
        }
        // Lets the previous click fade from the path before the next one. The pause is not part of
        // the manual time.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    r->stopWatching();
    unwire();
    std::sort(latencies.begin(), latencies.end());
    // The element at half the count: with 20 clicks that is index 10, the eleventh smallest. A
    // value of -1 says that no click arrived.
    state.counters["latency_ms_median"] = latencies.empty() ? -1 : latencies[latencies.size() / 2] * 1000;
    state.counters["lost_clicks"] = lost;
    // CPU milliseconds used per second of playing: 0.05 s over the 5 s window gives 10.
    state.counters["cpu_ms_per_s"] = (ownBusy + serverBusy) / cpuSeconds * 1000;
    state.counters["own_cpu_ms_per_s"] = ownBusy / cpuSeconds * 1000;
    state.counters["server_cpu_ms_per_s"] = serverBusy / cpuSeconds * 1000;
}

void BM_PlayThrough(benchmark::State& state)
{
    // Declared outside the callbacks because the object has to live from wire, which creates it,
    // until unwire, which destroys it and so ends the path.
    std::unique_ptr<YLPPlayThrough> play;
    measure(
        state,
        [&] {
            play = std::make_unique<YLPPlayThrough>();
            const YLPAudioDevice in{std::string("YLPDevice")};
            const YLPAudioDevice out{std::string("yq_speakers")};
            try {
                play->SetDevices(&in, &out);
                play->Activate();
                play->Start();
            } catch (...) {
                return false;
            }
            return true;
        },
        [&] { play.reset(); });
}

void BM_ModuleLoopback(benchmark::State& state)
{
    // Receives what pactl prints when it loads the module, the module's index. Unloading needs
    // that number without the trailing line break, hence the trimmed() below.
    QByteArray index;
    measure(
        state,
        [&] {
            return rig()->pulse().run("pactl",
                                      {"load-module", "module-loopback", "source=YLPDevice.monitor", "sink=yq_speakers",
                                       QStringLiteral("latency_msec=%1").arg(kRequestedLatencyMs)},
                                      &index);
        },
        [&] { rig()->pulse().run("pactl", {"unload-module", QString::fromUtf8(index).trimmed()}); });
}
} // namespace

// The fixed count matters: without it the library could call the function several times to find
// one, repeating the ten seconds of CPU measurement each time.
BENCHMARK(BM_PlayThrough)->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ModuleLoopback)->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Ends the threads and the private server while the application object still exists; left to
    // static destruction, that would happen after main has returned.
    theRig.reset();
    return 0;
}
