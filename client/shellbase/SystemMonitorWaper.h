#pragma once
// Sleep and wake of the computer as two signals, from logind's PrepareForSleep on the system bus.
#include "ISystemNotify.h"

#include <QDBusConnection>
#include <QObject>

class SystemMonitorWaper : public QObject, public ISystemNotify
{
    Q_OBJECT
public:
    explicit SystemMonitorWaper(QObject* parent = nullptr);
    // Listens on the given bus instead of the system bus (tests start their own).
    SystemMonitorWaper(const QDBusConnection& bus, QObject* parent);
    ~SystemMonitorWaper() override;

    void onSystemWillSleep() override;
    void onSystemWakeUp() override;

signals:
    void sigSystemWillSleep();
    void sigSystemWakeUp();
    // logind was looked for on the bus: present or not (tests wait for it).
    void sigLogindChecked(bool present);

private slots:
    void onPrepareForSleep(bool start);

private:
    void subscribe();

    // Emitted on the GUI thread: QtDBus delivers the bus's signals to this object's thread.
    QDBusConnection m_bus;
    bool m_subscribed = false;
};
