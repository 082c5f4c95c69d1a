// Save errors reach the user: through the desktop's notification service when the setting
// allows it, else as a log line and a message box.
#include "confighandler.h"
#include "screenshotsaver.h"
#include "systemnotification.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusError>
#include <QMessageBox>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

// The notification service's one method that the library calls.
class FakeNotifications : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    // Body text of each Notify call in order of arrival; init() empties it so that each test
    // counts from zero.
    QStringList bodies;
public slots:
    // The parameter types form the D-Bus signature of the call, so the unused ones must stay. Only
    // the fifth, the message body, is kept.
    uint Notify(const QString &, uint, const QString &, const QString &, const QString &body, const QStringList &,
                const QVariantMap &, int)
    {
        bodies << body;
        return uint(bodies.size());
    }
};

namespace {

// Stays null until main() has read the bus address, and initTestCase fails on null. It points to a
// local of main() that outlives the test run.
QProcess *busDaemon = nullptr;

QList<QMessageBox *> visibleBoxes()
{
    QList<QMessageBox *> boxes;
    // Qt also lists hidden top-level widgets, so visibility is checked as well as type.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *box = qobject_cast<QMessageBox *>(w); box && box->isVisible())
            boxes << box;
    return boxes;
}

} // namespace

class NotificationTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void errorGoesToDesktop();
    void settingOffShowsBox();
    void plainMessagesShowNothing();

private:
    FakeNotifications m_fake;
};

void NotificationTest::initTestCase()
{
    QVERIFY2(busDaemon, "dbus-daemon (package dbus) is needed for a private session bus");
    // The fake service has a named connection of its own, so calls to it travel over the bus as
    // they would to another program.
    auto service = QDBusConnection::connectToBus(qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS"), "fake");
    QVERIFY2(service.isConnected(), qPrintable(service.lastError().message()));
    // The object is registered before the service name, so a caller that finds the name also finds
    // the object behind it.
    QVERIFY(service.registerObject("/org/freedesktop/Notifications", &m_fake, QDBusConnection::ExportAllSlots));
    QVERIFY(service.registerService("org.freedesktop.Notifications"));
}

void NotificationTest::init()
{
    // settingOffShowsBox changes the stored configuration; without this reset errorGoesToDesktop
    // could not count on notifications being allowed.
    ConfigHandler().setDefaults();
    m_fake.bodies.clear();
}

void NotificationTest::cleanup()
{
    // Runs after a failed test too, so a box left open is not counted by the next one.
    for (QMessageBox *box : visibleBoxes())
        box->close();
}

void NotificationTest::cleanupTestCase()
{
    QDBusConnection::disconnectFromBus("fake");
}

void NotificationTest::errorGoesToDesktop()
{
    QPixmap image(10, 10);
    image.fill(Qt::red);
    QVERIFY(!ScreenshotSaver().saveToFilesystem(image, "/nonexistent/folder"));
    // The call arrives through the event loop, so the count is polled. The file name is generated,
    // hence the comparison below of only the start of the text.
    QTRY_COMPARE(m_fake.bodies.size(), 1);
    QVERIFY(m_fake.bodies.first().startsWith("Error trying to save as /nonexistent/folder/"));
    QVERIFY(visibleBoxes().isEmpty());
}

void NotificationTest::settingOffShowsBox()
{
    ConfigHandler().setDesktopNotification(false);
    SystemNotification().sendError("Error trying to save as /x.png");
    // Checked with no waiting: the box must be on screen when sendError returns, and sendError
    // must not block on it.
    QCOMPARE(visibleBoxes().size(), 1);
    QCOMPARE(visibleBoxes().first()->text(), QStringLiteral("Error trying to save as /x.png"));
    // Gives a stray bus call time to arrive; without the wait an empty list would prove nothing.
    QTest::qWait(100);
    QVERIFY(m_fake.bodies.isEmpty());
}

void NotificationTest::plainMessagesShowNothing()
{
    SystemNotification().sendMessage("Capture saved to clipboard");
    QTest::qWait(100);
    QVERIFY(m_fake.bodies.isEmpty());
    QVERIFY(visibleBoxes().isEmpty());
}

int main(int argc, char **argv)
{
    // A private bus for this test alone, started before anything connects to the session bus.
    QProcess daemon;
    if (!QStandardPaths::findExecutable("dbus-daemon").isEmpty()) {
        // With --nofork the daemon stays the direct child that terminate() can stop, and
        // --print-address writes its address to standard output, where it is read below.
        daemon.start("dbus-daemon", {"--session", "--nofork", "--print-address"});
        if (daemon.waitForStarted(5000) && daemon.waitForReadyRead(5000)) {
            qputenv("DBUS_SESSION_BUS_ADDRESS", daemon.readLine().trimmed());
            // Set only once the address is in the environment. If any step above fails it stays
            // null, and the tests stop in initTestCase rather than use whatever session bus was
            // inherited.
            busDaemon = &daemon;
        }
    }
    QApplication app(argc, argv);
    NotificationTest test;
    const int result = QTest::qExec(&test, argc, argv);
    if (busDaemon) {
        daemon.terminate();
        daemon.waitForFinished(3000);
    }
    return result;
}

#include "tst_notification.moc"
