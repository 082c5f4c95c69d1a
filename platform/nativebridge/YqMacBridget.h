#pragma once
// Services that only the desktop platform can answer, as static functions (no state, no instances).
// Linux: /proc, X11 and the credential store stand where the original platform's frameworks were.
#include <QByteArray>
#include <QtGlobal>

// Processor tick counters summed over all processors.
struct cpusample {
    quint64 systemTicks = 0;
    quint64 userNiceTicks = 0; // user plus nice
    quint64 idleTicks = 0;
};

class YqMacBridget
{
public:
    // Fills the sample from /proc/stat; all zero when the system tells nothing.
    static void getCPUUsage(cpusample* sample);

    // Reader of the /proc/stat text, apart so that it can be fed fixtures.
    static cpusample parseCpuStat(const QByteArray& stat);
};
