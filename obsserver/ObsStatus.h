#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>

// Counters of the stream output at one sample.
struct ObsStreamCounters
{
    uint64_t totalBytes = 0;
    int totalFrames = 0;
    int droppedFrames = 0;
    double cpuPercent = 0;
    double fps = 0;
    double congestion = 0;
    // The engine is retrying a dropped connection: the stream is down whatever the bytes say.
    bool reconnecting = false;
};

std::string formatStatusLine(const ObsStreamCounters &counters, double byteRateKiB, bool disconnected);

// The byte-rate bookkeeping of one run: a falling byte count means the connection started again.
// Reset at the start of every run, so an earlier run's count never reads as a drop.
class ObsStatusSampler
{
public:
    void reset(uint32_t nowMs);
    // Updates `disconnected` and returns the status line for these counters.
    std::string sample(const ObsStreamCounters &counters, uint32_t nowMs, std::atomic<bool> &disconnected);
    double lastByteRate() const { return m_lastByteRate; }

private:
    uint64_t m_lastTotalBytes = 0;
    uint32_t m_lastMs = 0;
    double m_lastByteRate = 0;
};

// The status thread of one push run: samples every 5 s, every 0.75 s while disconnected, and
// ends within 250 ms of stop(). Owns its sampler; reads the counters through `read`, which
// must stay valid until stop() has returned.
class ObsStatusThread
{
public:
    using CounterSource = std::function<ObsStreamCounters()>;
    ~ObsStatusThread();
    void start(CounterSource read, std::atomic<bool> *disconnected, int tickMs = 250);
    void stop();
    bool running() const { return m_thread.joinable(); }

private:
    void run();
    std::thread m_thread;
    std::atomic<bool> m_running{false};
    CounterSource m_read;
    std::atomic<bool> *m_disconnected = nullptr;
    int m_tickMs = 250;
    ObsStatusSampler m_sampler;
};
