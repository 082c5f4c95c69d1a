/*
 * Tests the platform's password store in two settings: with no Secret Service to talk to, and with
 * a private one. For the second, the test starts its own message bus and a service on it, then
 * runs this program again as a child whose environment names that bus. The child does the round
 * trip and reports the first step that failed as its exit code, which the parent turns into the
 * test result.
 */
#include "CKeychainCredentialStore.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

#include <cstring>

// Without a Secret Service (no session bus here) the platform store fails cleanly and in time;
// the caller then keeps the password out of every file. With the private Secret Service of the
// local run (tests/support/secretservice) on a bus of the test's own, what is stored is read back.
class TestPlatformCredentials : public QObject
{
    Q_OBJECT
private slots:
    void failsWithoutSecretService();
    void keepsSecretsInThePrivateSecretService();
};

void TestPlatformCredentials::failsWithoutSecretService()
{
    CKeychainCredentialStore store(QStringLiteral("YqYavClientTest"), 3000);
    QElapsedTimer timer;
    timer.start();
    QString password = QStringLiteral("unchanged");
    QCOMPARE(store.readPassword(QStringLiteral("student_login"), password), ICredentialStore::ReadResult::Failed);
    // A failed read must leave the caller's string alone, so the text set before the call is still
    // there.
    QCOMPARE(password, QStringLiteral("unchanged"));
    QVERIFY(!store.writePassword(QStringLiteral("student_login"), QStringLiteral("secret")));
    QVERIFY(!store.removePassword(QStringLiteral("student_login")));
    // Three calls of at most 3000 ms each plus 2000 ms of slack make a limit of 11 seconds.
    QVERIFY2(timer.elapsed() < 3 * 3000 + 2000, qPrintable(QString::number(timer.elapsed())));
}

void TestPlatformCredentials::keepsSecretsInThePrivateSecretService()
{
    // The root folder under which the bus configuration and the service script are found.
    const QString source = qEnvironmentVariable("YQ_SOURCE_DIR");
    QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty(), "dbus-daemon is missing (package dbus)");
    QVERIFY2(QProcess::execute(QStringLiteral("/usr/bin/python3"), {"-c", "import dbus, gi"}) == 0,
             "python3-dbus and python3-gi are missing");
    QProcess bus;
    bus.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--config-file=") + source + QStringLiteral("/tests/support/dbus/private-session.conf"),
                                              "--nofork", "--nopidfile", "--print-address=1"});
    // Option --print-address=1 makes the bus write its address to standard output, so the first
    // line there is both the sign that it is up and the address to use.
    QVERIFY(bus.waitForStarted(5000) && bus.waitForReadyRead(5000));
    const QString address = QString::fromUtf8(bus.readLine()).trimmed();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Only the copied environment gets the new address. The test process keeps its own, and the
    // service and the child are started with the copy.
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address);
    QProcess secrets;
    secrets.setProcessEnvironment(environment);
    secrets.start(QStringLiteral("/usr/bin/python3"), {source + QStringLiteral("/tests/support/secretservice/secretservice.py")});
    QVERIFY(secrets.waitForReadyRead(10000));
    // The child may start only after this line, or it could ask before the service is there.
    QCOMPARE(secrets.readLine().trimmed(), QByteArray("ready"));

    QProcess child;
    child.setProcessEnvironment(environment);
    // Merges error output into standard output, so the step number printed by the child ends up in
    // the failure message below.
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--round-trip-child")});
    QVERIFY(child.waitForFinished(30000));
    const QByteArray output = child.readAll();
    // The helpers are stopped before the child's result is judged, so a failed round trip does not
    // leave them running.
    secrets.terminate();
    bus.terminate();
    QVERIFY(secrets.waitForFinished(5000) && bus.waitForFinished(5000));
    QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0, output.constData());
}

// The round trip, in a process whose session bus is the private one.
static int roundTrip()
{
    CKeychainCredentialStore store(QStringLiteral("YqYavClientTest"), 5000);
    const QString account = QStringLiteral("student_login");
    QString password;
    // A fresh service holds nothing, and this has to be NotFound. Failed would mean that the store
    // could not be asked at all.
    if (store.readPassword(account, password) != ICredentialStore::ReadResult::NotFound)
        return 1;
    // The password contains a space and Chinese characters, so the next read also proves the text
    // encoding. The second account is there for the check at the end.
    if (!store.writePassword(account, QStringLiteral("s3cret 密码")) || !store.writePassword(QStringLiteral("other"), QStringLiteral("x")))
        return 2;
    if (store.readPassword(account, password) != ICredentialStore::ReadResult::Found || password != QStringLiteral("s3cret 密码"))
        return 3;
    // Writing to an existing account must replace its password.
    if (!store.writePassword(account, QStringLiteral("replaced")) || store.readPassword(account, password) != ICredentialStore::ReadResult::Found
        || password != QStringLiteral("replaced"))
        return 4;
    if (!store.removePassword(account) || store.readPassword(account, password) != ICredentialStore::ReadResult::NotFound)
        return 5;
    // Removing one account must leave the other one untouched.
    if (store.readPassword(QStringLiteral("other"), password) != ICredentialStore::ReadResult::Found || password != QStringLiteral("x"))
        return 6;
    return 0;
}

int main(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], "--round-trip-child") == 0) {
        QCoreApplication app(argc, argv);
        const int step = roundTrip();
        if (step)
            std::fprintf(stderr, "round trip failed at step %d\n", step);
        // Zero means every step passed, and 1 to 6 name the step that failed.
        return step;
    }
    QCoreApplication app(argc, argv);
    TestPlatformCredentials test;
    return QTest::qExec(&test, argc, argv);
}

#include "platform_credentials_test.moc"
