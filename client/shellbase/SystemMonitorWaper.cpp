/*
 * Subscribes to a D-Bus signal during construction and turns its boolean into one of two Qt
 * signals. The subscription and the check for logind's presence are independent: a failed check
 * only logs and reports, and the subscription stays. The destructor removes the match if it was
 * made.
 */
#include "SystemMonitorWaper.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDebug>

namespace {
const QString kLogind = QStringLiteral("org.freedesktop.login1");
const QString kPath = QStringLiteral("/org/freedesktop/login1");
const QString kManager = QStringLiteral("org.freedesktop.login1.Manager");
} // namespace

SystemMonitorWaper::SystemMonitorWaper(QObject* parent)
    : SystemMonitorWaper(QDBusConnection::systemBus(), parent)
{
}

SystemMonitorWaper::SystemMonitorWaper(const QDBusConnection& bus, QObject* parent)
    : QObject(parent), m_bus(bus)
{
    // The reply to the presence check arrives through the event loop, so a receiver connected
    // right after construction still gets sigLogindChecked.
    subscribe();
}

SystemMonitorWaper::~SystemMonitorWaper()
{
    if (m_subscribed)
        m_bus.disconnect(kLogind, kPath, kManager, QStringLiteral("PrepareForSleep"), this,
                         SLOT(onPrepareForSleep(bool)));
}

void SystemMonitorWaper::subscribe()
{
    // Without a bus the method ends before the presence check, so sigLogindChecked is not emitted.
    if (!m_bus.isConnected()) {
        qWarning() << "shell: no D-Bus system bus; sleep and wake are not reported";
        return;
    }
    // The match rule is kept by the bus itself, so a logind that starts later is heard too.
    m_subscribed = m_bus.connect(kLogind, kPath, kManager, QStringLiteral("PrepareForSleep"), this,
                                 SLOT(onPrepareForSleep(bool)));
    if (!m_subscribed)
        qWarning() << "shell: cannot listen for logind's sleep signal";
    // Whether logind is there is asked without waiting, so start-up never hangs on the bus.
    const QDBusMessage ask = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("NameHasOwner"));
    // The call is given up after 5000 ms, and the resulting error counts as "not present". The
    // message is copied because the argument cannot be appended to the const one.
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(QDBusMessage(ask) << kLogind, 5000), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* call) {
        const QDBusPendingReply<bool> reply = *call;
        const bool present = !reply.isError() && reply.value();
        if (!present)
            qWarning() << "shell: logind is not on the bus; sleep and wake are not reported";
        // The watcher is still emitting finished here, so it is deleted later rather than at once.
        call->deleteLater();
        emit sigLogindChecked(present);
    });
}

void SystemMonitorWaper::onPrepareForSleep(bool start)
{
    // logind sends true just before the sleep and false after the wake-up.
    if (start)
        onSystemWillSleep();
    else
        onSystemWakeUp();
}

void SystemMonitorWaper::onSystemWillSleep()
{
    emit sigSystemWillSleep();
}

void SystemMonitorWaper::onSystemWakeUp()
{
    emit sigSystemWakeUp();
}
