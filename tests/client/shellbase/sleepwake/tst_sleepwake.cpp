/*
 * Checks how a monitor reports system sleep and wake-up, using a message bus and a logind mock
 * that belong to the test alone. The set-up starts dbus-daemon and points both bus address
 * variables at it, so the monitor and the mock meet there. A test has the mock emit
 * PrepareForSleep and then waits on signal spies, because the news travels through the event loop.
 * Once started, the mock stays up until the clean-up, which makes the order of the tests matter.
 */
#include "SystemMonitorWaper.h"
#include "YqLogCapture.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

#include <memory>

// A private bus (dbus-daemon) for the whole test; logind is python3-dbusmock's logind template.
class TestSleepWake : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    // Qt Test runs the slots in declaration order. This one needs a bus without logind, so it must
    // stay ahead of the tests that call startLogind().
    void withoutLogindNoHang();
    void sleepThenWake();
    void wakeWithoutSleep();
    void destroyedMonitorUnregisters();

private:
    bool startLogind();
    bool emitPrepareForSleep(bool start);

    QProcess m_daemon;
    QProcess m_logind;
    QString m_address;
};

void TestSleepWake::initTestCase()
{
    const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
    QVERIFY2(!daemon.isEmpty(), "dbus-daemon is not installed (Debian package dbus-daemon)");
    m_daemon.start(daemon, {QStringLiteral("--session"), QStringLiteral("--print-address"), QStringLiteral("--nofork")});
    QVERIFY2(m_daemon.waitForStarted(5000), "dbus-daemon does not start");
    QElapsedTimer timer;
    timer.start();
    // Output can arrive in pieces, so this waits for a whole line. After 5 s readLine() returns
    // whatever there is, and an empty result fails the check below.
    while (!m_daemon.canReadLine() && timer.elapsed() < 5000)
        m_daemon.waitForReadyRead(200);
    m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
    QVERIFY2(!m_address.isEmpty(), "dbus-daemon printed no address");
    // The monitor's own constructor listens on the system bus: make that ours.
    qputenv("DBUS_SYSTEM_BUS_ADDRESS", m_address.toUtf8());
    // The mock is started with --session and inherits this environment, so this variable brings it
    // onto the same bus as the monitor.
    qputenv("DBUS_SESSION_BUS_ADDRESS", m_address.toUtf8());
}

void TestSleepWake::cleanupTestCase()
{
    // The mock ends first, while its bus still exists. A process that ignores terminate() for 3 s
    // is killed.
    for (QProcess* process : {&m_logind, &m_daemon}) {
        if (process->state() != QProcess::NotRunning) {
            process->terminate();
            if (!process->waitForFinished(3000)) {
                process->kill();
                process->waitForFinished(3000);
            }
        }
    }
}

bool TestSleepWake::startLogind()
{
    if (m_logind.state() == QProcess::Running)
        return true;
    // A distribution package installs its modules for the system interpreter; another python3 that
    // comes first in PATH may not find dbusmock.
    const QString python = QFileInfo::exists(QStringLiteral("/usr/bin/python3"))
        ? QStringLiteral("/usr/bin/python3")
        : QStandardPaths::findExecutable(QStringLiteral("python3"));
    m_logind.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_logind.start(python, {QStringLiteral("-m"), QStringLiteral("dbusmock"), QStringLiteral("--session"),
                            QStringLiteral("--template"), QStringLiteral("logind")});
    if (!m_logind.waitForStarted(5000))
        return false;
    QDBusConnection bus = QDBusConnection::systemBus();
    QElapsedTimer timer;
    timer.start();
    // A started process does not own its bus name yet, so the name is polled every 50 ms. If the
    // mock exits early, for instance because the module cannot be imported, the loop ends without
    // using up the 10 s.
    while (timer.elapsed() < 10000 && m_logind.state() == QProcess::Running) {
        if (bus.interface()->isServiceRegistered(QStringLiteral("org.freedesktop.login1")))
            return true;
        QTest::qWait(50);
    }
    return false;
}

// Calls the mock's own EmitSignal method; true announces sleep, false a wake-up. The result says
// only that the mock answered without an error. The signal itself reaches a monitor later, so
// callers still have to wait on their spies.
bool TestSleepWake::emitPrepareForSleep(bool start)
{
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
        QStringLiteral("org.freedesktop.DBus.Mock"), QStringLiteral("EmitSignal"));
    call << QStringLiteral("org.freedesktop.login1.Manager") << QStringLiteral("PrepareForSleep") << QStringLiteral("b")
         << QVariant::fromValue(QVariantList{QVariant::fromValue(QDBusVariant(start))});
    const QDBusMessage reply = QDBusConnection::systemBus().call(call, QDBus::Block, 5000);
    if (reply.type() == QDBusMessage::ErrorMessage)
        qWarning() << reply.errorMessage();
    return reply.type() == QDBusMessage::ReplyMessage;
}

void TestSleepWake::withoutLogindNoHang()
{
    YqLogCapture log;
    QElapsedTimer timer;
    timer.start();
    SystemMonitorWaper monitor(nullptr);
    // The constructor may not block on a bus question that nobody answers; the outcome comes later
    // through sigLogindChecked, which is why the spy can be attached afterwards.
    QVERIFY(timer.elapsed() < 1000);
    QSignalSpy checked(&monitor, &SystemMonitorWaper::sigLogindChecked);
    QVERIFY(checked.wait(3000));
    QCOMPARE(checked.first().first().toBool(), false);
    int lines = 0;
    for (const QString& line : log.lines())
        lines += line.contains(QLatin1String("logind is not on the bus")) ? 1 : 0;
    QCOMPARE(lines, 1);
}

void TestSleepWake::sleepThenWake()
{
    QVERIFY2(startLogind(), "the logind double does not start (Debian package python3-dbusmock)");
    SystemMonitorWaper monitor(nullptr);
    QSignalSpy checked(&monitor, &SystemMonitorWaper::sigLogindChecked);
    QSignalSpy sleeps(&monitor, &SystemMonitorWaper::sigSystemWillSleep);
    QSignalSpy wakes(&monitor, &SystemMonitorWaper::sigSystemWakeUp);
    QVERIFY(checked.wait(3000));
    QCOMPARE(checked.first().first().toBool(), true);
    QVERIFY(emitPrepareForSleep(true));
    QTRY_COMPARE_WITH_TIMEOUT(sleeps.count(), 1, 3000);
    QCOMPARE(wakes.count(), 0);
    QVERIFY(emitPrepareForSleep(false));
    QTRY_COMPARE_WITH_TIMEOUT(wakes.count(), 1, 3000);
    QCOMPARE(sleeps.count(), 1);
}

void TestSleepWake::wakeWithoutSleep()
{
    QVERIFY2(startLogind(), "the logind double does not start (Debian package python3-dbusmock)");
    SystemMonitorWaper monitor(QDBusConnection::systemBus(), nullptr);
    QSignalSpy sleeps(&monitor, &SystemMonitorWaper::sigSystemWillSleep);
    QSignalSpy wakes(&monitor, &SystemMonitorWaper::sigSystemWakeUp);
    // Sent without waiting for sigLogindChecked, so the subscription has to be in place once the
    // constructor returns.
    QVERIFY(emitPrepareForSleep(false));
    QTRY_COMPARE_WITH_TIMEOUT(wakes.count(), 1, 3000);
    QCOMPARE(sleeps.count(), 0);
}

void TestSleepWake::destroyedMonitorUnregisters()
{
    QVERIFY2(startLogind(), "the logind double does not start (Debian package python3-dbusmock)");
    auto gone = std::make_unique<SystemMonitorWaper>(nullptr);
    QSignalSpy goneChecked(gone.get(), &SystemMonitorWaper::sigLogindChecked);
    gone.reset(); // before any notification, and before its pending bus question is answered
    // The living monitor proves that the signal was delivered, so silence from the deleted one
    // means something. The extra 100 ms below gives a late bus answer time to turn up.
    SystemMonitorWaper live(nullptr);
    QSignalSpy wakes(&live, &SystemMonitorWaper::sigSystemWakeUp);
    QVERIFY(emitPrepareForSleep(false));
    QTRY_COMPARE_WITH_TIMEOUT(wakes.count(), 1, 3000);
    QTest::qWait(100);
    QCOMPARE(goneChecked.count(), 0);
}

QTEST_GUILESS_MAIN(TestSleepWake)
#include "tst_sleepwake.moc"
