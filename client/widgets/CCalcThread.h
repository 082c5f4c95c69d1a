#pragma once
// Processor-load sampler of the CPU badge. The thread object and its timer belong to the GUI
// thread; the thread itself only runs an idle event loop, so sampling and the signal happen on
// the GUI thread and nothing is shared across threads.
#include "YqMacBridget.h"

#include <QThread>
#include <functional>

class QTimer;

class CCalcThread : public QThread
{
    Q_OBJECT
public:
    using Sampler = std::function<cpusample()>;

    // sampler: where the tick counters come from; the platform bridge when empty.
    CCalcThread(int intervalMs, QObject* parent = nullptr, Sampler sampler = Sampler());
    ~CCalcThread() override;

    void stopTimer();
    void resetTimer();
    bool isTimerActive() const;

    // Load in percent over busy and total tick increases (a total below 100 divides by 1).
    static double usageRate(const cpusample& from, const cpusample& to);

signals:
    void sigSendCPUUsageRate(double percent);

public slots:
    void calcCPUUsageRate();

private:
    cpusample takeSample() const;

    Sampler m_sampler;
    QTimer* m_timer = nullptr;
    cpusample m_reference;
};
