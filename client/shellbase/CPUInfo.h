#pragma once
// Reports the processor load of all processors over about one second, once, as a percentage
// text with two decimals. Lives and reports on the thread that created it.
#include "YqMacBridget.h"

#include <QObject>
#include <QString>

class QTimer;

class CPUInfo : public QObject
{
    Q_OBJECT
public:
    explicit CPUInfo(QObject* parent = nullptr);
    ~CPUInfo() override;

    // busy / scale of the two samples' differences (100 x busy / total once total >= 100 ticks).
    static QString loadText(const cpusample& reference, const cpusample& now);

signals:
    void sigSendCPUInfo(QString value);

private slots:
    void getCPUInfo();
    void readCPUInfo();

private:
    QTimer* m_timer = nullptr;
    cpusample m_reference;
};
