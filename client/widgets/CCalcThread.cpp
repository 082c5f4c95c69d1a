#include "CCalcThread.h"

#include <QTimer>
#include <algorithm>

CCalcThread::CCalcThread(int intervalMs, QObject* parent, Sampler sampler)
    : QThread(parent)
    , m_sampler(std::move(sampler))
{
    m_reference = takeSample();
    m_timer = new QTimer(this);
    m_timer->setInterval(intervalMs);
    // The timer lives on the GUI thread: the start signalled from the new thread arrives queued.
    connect(this, &QThread::started, m_timer, QOverload<>::of(&QTimer::start));
    connect(m_timer, &QTimer::timeout, this, &CCalcThread::calcCPUUsageRate);
}

CCalcThread::~CCalcThread()
{
    if (m_timer->isActive())
        m_timer->stop();
    quit();
    wait();
}

cpusample CCalcThread::takeSample() const
{
    if (m_sampler)
        return m_sampler();
    cpusample sample;
    YqMacBridget::getCPUUsage(&sample);
    return sample;
}

double CCalcThread::usageRate(const cpusample& from, const cpusample& to)
{
    // Counters that went backwards (a reset) count as no increase.
    auto increase = [](quint64 a, quint64 b) { return b > a ? b - a : quint64(0); };
    const quint64 busy = increase(from.systemTicks, to.systemTicks) + increase(from.userNiceTicks, to.userNiceTicks);
    const quint64 total = busy + increase(from.idleTicks, to.idleTicks);
    const float divisor = std::max(1.0f, float(total) / 100.0f);
    return double(float(busy) / divisor);
}

void CCalcThread::calcCPUUsageRate()
{
    const cpusample now = takeSample();
    const double rate = usageRate(m_reference, now);
    // The badge shows the load of the last interval, so the reference moves on.
    m_reference = now;
    emit sigSendCPUUsageRate(rate);
}

void CCalcThread::stopTimer()
{
    if (m_timer->isActive())
        m_timer->stop();
}

void CCalcThread::resetTimer()
{
    if (m_timer->isActive())
        m_timer->start();
}

bool CCalcThread::isTimerActive() const
{
    return m_timer->isActive();
}
