/*
 * Runs the system ping once and reports a status with a delay: 2 when the process finished, 1 on
 * time-out, 0 when the start was refused or the process failed. The finished flag keeps the
 * competing slots from reporting a run twice. setPingHost resets the result and has to come before
 * onStart, which takes the host from it.
 */
#include "CPing.h"

#include "PingUtility.h"

#include <QDebug>
#include <QTimer>

#include <atomic>

namespace {
std::atomic<int> pingTimeoutMs{10000};
}

CPing::CPing(QObject *parent)
    : QObject(parent)
{
}

CPing::~CPing()
{
    YqPlatform::PingUtility::stop(m_process);
}

void CPing::setPingHost(const QString &host)
{
    result = PingResultData();
    result.host = host;
}

int CPing::timeoutMs()
{
    return pingTimeoutMs.load();
}

void CPing::setTimeoutMs(int timeoutMs)
{
    pingTimeoutMs.store(timeoutMs);
}

void CPing::onStart()
{
    if (!m_process) {
        m_process = new QProcess(this);
        connect(m_process, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), this,
                &CPing::onProcessFinished);
        connect(m_process, &QProcess::errorOccurred, this, &CPing::onErrorOccurred);
        m_timer = new QTimer(this);
        m_timer->setSingleShot(true);
        connect(m_timer, &QTimer::timeout, this, &CPing::onPingTimeout);
    }
    m_timer->setInterval(timeoutMs());
    finished = false;
    // Hosts come from server replies: anything but a host name or an address is refused.
    if (!YqPlatform::PingUtility::start(*m_process, result.host)) {
        qDebug() << "ping refused host:" << result.host;
        finished = true;
        report(0, -1);
        return;
    }
    m_timer->start();
}

void CPing::onStop()
{
    YqPlatform::PingUtility::stop(m_process);
}

void CPing::onProcessFinished(int, QProcess::ExitStatus)
{
    if (m_timer)
        m_timer->stop();
    if (!m_process || finished)
        return;
    finished = true;
    const QByteArray output = m_process->readAllStandardOutput();
    qDebug() << "ping result:" << output;
    // Status 2 says only that ping ran to its end; a negative delay marks a run without a usable
    // answer.
    report(2, YqPlatform::PingUtility::readDelay(output));
}

void CPing::onErrorOccurred(QProcess::ProcessError)
{
    if (m_timer)
        m_timer->stop();
    if (!finished)
        report(0, -1);
    finished = true;
}

void CPing::onPingTimeout()
{
    if (m_timer)
        m_timer->stop();
    if (!finished) {
        // Set before the process is stopped, since killing it raises error and finished signals
        // that would otherwise report the same run again.
        finished = true;
        report(1, -1);
    }
    YqPlatform::PingUtility::stop(m_process);
}

void CPing::report(int status, int delay)
{
    result.status = status;
    result.delay = delay;
    emit sigPingFinished(result);
}

