#pragma once
// Rounded badge "CPU: 12.34%" coloured by load, refreshed every 2 seconds while shown.
#include "CCalcThread.h"

#include <QColor>
#include <QLabel>

class CPUUsageLabel : public QLabel
{
    Q_OBJECT
public:
    explicit CPUUsageLabel(QWidget* parent = nullptr, CCalcThread::Sampler sampler = CCalcThread::Sampler());
    ~CPUUsageLabel() override;

    void createThread();
    void destoryThread();
    CCalcThread* sampler() const { return m_thread; }

    // Colour of the badge text for a load in percent (already clamped).
    static QColor colorForUsage(double percent);

public slots:
    void setText(double cpuUsagePercentage);
    void useExternalData(bool external);

protected:
    bool event(QEvent* e) override;

private:
    CCalcThread::Sampler m_samplerSource;
    CCalcThread* m_thread = nullptr;
    bool m_quitting = false;
};
