/*
 * Sends one probe at a time, alternating between two targets, and reports each outcome as online
 * or offline. m_finished guards the single process: onPingTimeout clears it for a new probe, and
 * the slots for the process's end or error set it again. The process and the timer are created in
 * onStart, on the worker thread, so slots that may run earlier check for null.
 */
#include "CNetworkPing.h"

#include "CPing.h"
#include "PingUtility.h"

#include <QTimer>

#include <atomic>

namespace {
std::atomic<int> probeIntervalMs{2000};
// Chooses the next target; touched only on the detection's worker thread.
bool nextTargetToggle = false;
} // namespace

CNetworkPing::CNetworkPing(QObject *parent)
    : QObject(parent)
{
    // Lets the detection emit the signal from its thread while the slot runs on this object's.
    connect(this, &CNetworkPing::sigPauseDetect, this, &CNetworkPing::onPauseDetect);
}

CNetworkPing::~CNetworkPing()
{
    if (m_timer)
        m_timer->stop();
    YqPlatform::PingUtility::stop(m_process);
}

void CNetworkPing::setTargets(const QString &hostA, const QString &hostB)
{
    m_hostA = hostA;
    m_hostB = hostB;
}

int CNetworkPing::intervalMs()
{
    return probeIntervalMs.load();
}

void CNetworkPing::setIntervalMs(int intervalMs)
{
    probeIntervalMs.store(intervalMs);
}

void CNetworkPing::onStart()
{
    if (!m_process) {
        m_process = new QProcess(this);
        connect(m_process, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), this,
                &CNetworkPing::onProcessFinished);
        connect(m_process, &QProcess::errorOccurred, this, &CNetworkPing::onErrorOccurred);
        m_timer = new QTimer(this);
        connect(m_timer, &QTimer::timeout, this, &CNetworkPing::onPingTimeout);
    }
    m_timer->setInterval(intervalMs());
    // The first probe goes out at once instead of after one interval.
    onPingTimeout();
    m_timer->start();
}

void CNetworkPing::onStop()
{
    if (m_timer)
        m_timer->stop();
    YqPlatform::PingUtility::stop(m_process);
}

void CNetworkPing::onPingTimeout()
{
    // With the default values, ticks come every 2000 ms and a probe may take 10000 ms, so several
    // ticks can pass here before one kills it.
    if (!m_finished) {
        // A probe that outlives the ping time-out is killed; it then reports as failed.
        if (m_probeClock.isValid() && m_probeClock.elapsed() >= CPing::timeoutMs())
            YqPlatform::PingUtility::stop(m_process);
        return;
    }
    const bool wasSet = nextTargetToggle;
    nextTargetToggle = !nextTargetToggle;
    const QString target = wasSet ? m_hostA : m_hostB;
    // Cleared before the start, because an error signalled while starting would be ignored by
    // onErrorOccurred otherwise.
    m_finished = false;
    m_probeClock.start();
    if (!YqPlatform::PingUtility::start(*m_process, target)) {
        m_finished = true;
        emit sigPingFinished(false);
    }
}

void CNetworkPing::onProcessFinished(int, QProcess::ExitStatus)
{
    if (!m_process || m_finished)
        return;
    m_finished = true;
    const int delay = YqPlatform::PingUtility::readDelay(m_process->readAllStandardOutput());
    emit sigPingFinished(delay >= 0);
}

void CNetworkPing::onErrorOccurred(QProcess::ProcessError error)
{
    if (m_finished)
        return;
    // A ping utility that cannot be started counts as an answered probe.
    emit sigPingFinished(error == QProcess::FailedToStart);
    m_finished = true;
}

void CNetworkPing::onPauseDetect(bool bPause)
{
    if (bPause) {
        if (m_timer && m_timer->isActive())
            m_timer->stop();
        YqPlatform::PingUtility::stop(m_process);
    } else if (m_timer && !m_timer->isActive()) {
        // Probing resumes with the next tick, one interval from now.
        m_timer->start();
    }
}

