#include "YqMacBridget.h"

#include <QFile>
#include <QList>

cpusample YqMacBridget::parseCpuStat(const QByteArray& stat)
{
    cpusample sample;
    // "cpu  user nice system idle iowait irq softirq steal ..." is the sum over all processors.
    for (const QByteArray& line : stat.split('\n')) {
        if (!line.startsWith("cpu "))
            continue;
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() < 5)
            return sample;
        bool ok[4] = {};
        const quint64 user = fields[1].toULongLong(&ok[0]);
        const quint64 nice = fields[2].toULongLong(&ok[1]);
        const quint64 system = fields[3].toULongLong(&ok[2]);
        const quint64 idle = fields[4].toULongLong(&ok[3]);
        if (!(ok[0] && ok[1] && ok[2] && ok[3]))
            return sample;
        sample.systemTicks = system;
        sample.userNiceTicks = user + nice;
        sample.idleTicks = idle;
        return sample;
    }
    return sample;
}

void YqMacBridget::getCPUUsage(cpusample* sample)
{
    if (!sample)
        return;
    QFile file(QStringLiteral("/proc/stat"));
    if (!file.open(QIODevice::ReadOnly)) {
        *sample = cpusample();
        return;
    }
    *sample = parseCpuStat(file.read(1 << 20));
}
