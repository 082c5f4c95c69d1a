/*
 * Plain messages end in the debug log. An error takes the first route that works: a D-Bus
 * notification if the setting allows it, otherwise a warning line and, in a widget application, a
 * message box. The fallback also runs when the notification call could not be queued.
 */
#include "systemnotification.h"

#include "confighandler.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDebug>
#include <QMessageBox>

SystemNotification::SystemNotification(QObject *parent)
    : QObject(parent)
{
}

void SystemNotification::sendMessage(const QString &text)
{
    sendMessage(text, QString());
}

void SystemNotification::sendMessage(const QString &text, const QString &title, int timeout)
{
    Q_UNUSED(timeout);
    qDebug().noquote() << "screen capture:" << title << text;
}

bool SystemNotification::notifyDesktop(const QString &text, const QString &title, int timeout)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface()
        || !bus.interface()->isServiceRegistered(QStringLiteral("org.freedesktop.Notifications")))
        return false;
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("/org/freedesktop/Notifications"),
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"));
    // Order and types must match the Notify signature; 0u stays unsigned because a plain 0 would
    // be sent as a signed integer.
    call << QCoreApplication::applicationName() << 0u << QString() << title << text << QStringList()
         << QVariantMap() << timeout;
    return bus.send(call);
}

void SystemNotification::sendError(const QString &text, const QString &title)
{
    if (ConfigHandler().desktopNotificationValue() && notifyDesktop(text, title, 5000))
        return;
    qWarning().noquote() << "screen capture:" << text;
    // Widgets need a QApplication; without one the log line has to do.
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return;
    auto *box = new QMessageBox(QMessageBox::Warning, title.isEmpty() ? tr("Save Error") : title, text);
    // The box has no parent and nobody keeps the pointer, so closing it must delete it.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowIcon(QIcon(QStringLiteral(":img/snapquill.png")));
    box->show();
}
