#include "ObsStatus.h"

#include "ObsLog.h"

#include <chrono>
#include <cstdio>

std::string formatStatusLine(const ObsStreamCounters &counters, double byteRateKiB, bool disconnected)
{
    char line[1024];
    snprintf(line, sizeof line,
             "totalBytes:%.2fM; totalFrames:%d; droppedFrames:%d; ByteRate:%.2fK; CPU:%.2f%%; FPS:%.2ffps; "
             "disconnected:%d; congestion:%.2f",
             double(counters.totalBytes) / 1024.0 / 1024.0, counters.totalFrames, counters.droppedFrames,
             byteRateKiB > 0 ? byteRateKiB : 0.0, counters.cpuPercent > 0 ? counters.cpuPercent : 0.0, counters.fps,
             disconnected ? 1 : 0, counters.congestion > 0 ? counters.congestion : 0.0);
    return line;
}

void ObsStatusSampler::reset(uint32_t nowMs)
{
    m_lastTotalBytes = 0;
    m_lastMs = nowMs;
    m_lastByteRate = 0;
}

std::string ObsStatusSampler::sample(const ObsStreamCounters &counters, uint32_t nowMs,
                                     std::atomic<bool> &disconnected)
{
    const double elapsed = double(uint32_t(nowMs - m_lastMs)) / 1000.0;
    if (elapsed > 3.0 || disconnected) {
        if (counters.totalBytes < m_lastTotalBytes) {
            disconnected = true;
            OBS_LOG("byte count fell, disconnected: totalBytes:%llu  lastTotalBytes:%llu",
                    (unsigned long long)counters.totalBytes, (unsigned long long)m_lastTotalBytes);
        } else if (counters.totalBytes > m_lastTotalBytes && disconnected && !counters.reconnecting) {
            disconnected = false;
            OBS_LOG("byte count grows, connected: totalBytes:%llu  lastTotalBytes:%llu",
                    (unsigned long long)counters.totalBytes, (unsigned long long)m_lastTotalBytes);
        }
        const double difference = double(counters.totalBytes) - double(m_lastTotalBytes);
        m_lastByteRate = elapsed > 0 ? difference / 1024.0 / elapsed : 0.0;
        m_lastTotalBytes = counters.totalBytes;
        m_lastMs = nowMs;
    }
    return formatStatusLine(counters, m_lastByteRate, disconnected);
}

ObsStatusThread::~ObsStatusThread()
{
    stop();
}

void ObsStatusThread::start(CounterSource read, std::atomic<bool> *disconnected, int tickMs)
{
    stop();
    m_read = std::move(read);
    m_disconnected = disconnected;
    m_tickMs = tickMs;
    m_sampler.reset(ObsLog::getMs());
    m_running = true;
    m_thread = std::thread(&ObsStatusThread::run, this);
}

void ObsStatusThread::stop()
{
    m_running = false;
    if (m_thread.joinable())
        m_thread.join();
}

void ObsStatusThread::run()
{
    while (m_running) {
        const int ticks = *m_disconnected ? 3 : 20;
        for (int tick = 0; tick < ticks; ++tick) {
            if (!m_running)
                return;
            std::this_thread::sleep_for(std::chrono::milliseconds(m_tickMs));
        }
        if (!m_running)
            return;
        const std::string line = m_sampler.sample(m_read(), ObsLog::getMs(), *m_disconnected);
        ObsLog::setStatusLine(line);
        ObsLog::write(false, "calcStatus", __LINE__, "%s", line.c_str());
    }
}
