/*
 * Measures load as the difference between two tick samples: the constructor takes the first and
 * starts the timer, whose first tick takes the second, emits the text and stops the timer. The
 * creating thread needs a running event loop, or no report comes.
 */
#include "CPUInfo.h"

#include <QDebug>
#include <QTimer>

#include <algorithm>

CPUInfo::CPUInfo(QObject* parent)
    : QObject(parent)
{
    YqMacBridget::getCPUUsage(&m_reference);
    m_timer = new QTimer(this);
    connect(m_timer, &QTimer::timeout, this, &CPUInfo::getCPUInfo);
    m_timer->start(1000);
}

CPUInfo::~CPUInfo()
{
    m_timer->stop();
}

QString CPUInfo::loadText(const cpusample& reference, const cpusample& now)
{
    // A counter that went backwards (a processor taken offline) counts as no ticks.
    auto delta = [](quint64 later, quint64 earlier) { return later >= earlier ? later - earlier : 0; };
    const quint64 system = delta(now.systemTicks, reference.systemTicks);
    const quint64 user = delta(now.userNiceTicks, reference.userNiceTicks);
    const quint64 idle = delta(now.idleTicks, reference.idleTicks);
    const quint64 busy = system + user;
    const quint64 total = busy + idle;
    // With 30 system, 50 user and 120 idle ticks the total is 200, the scale 2 and the text
    // "40.00". The lower bound of 1 avoids a division by zero when no tick has passed.
    const float scale = std::max(1.0f, static_cast<float>(total) / 100.0f);
    qDebug() << " cpuUsage info:" << system / scale << user / scale << idle / scale << busy / scale;
    return QString::number(busy / scale, 'f', 2);
}

void CPUInfo::getCPUInfo()
{
    cpusample now;
    YqMacBridget::getCPUUsage(&now);
    // A directly connected slot must not delete this object, as m_timer is used after the emit;
    // deleteLater() is fine.
    emit sigSendCPUInfo(loadText(m_reference, now));
    m_timer->stop();
}

void CPUInfo::readCPUInfo()
{
    YqMacBridget::getCPUUsage(&m_reference);
}
