// The client signs in and enters a lesson against the local backend.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <signal.h>
#include <unistd.h>

class LobbyE2eTest : public QObject {
    Q_OBJECT

private slots:
    void signsInAndEntersLesson();

private:
    static QString readAll(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
};

void LobbyE2eTest::signsInAndEntersLesson()
{
    const QString source = qEnvironmentVariable("YQ_SOURCE_DIR");
    const QString client = qEnvironmentVariable("YQ_CLIENT_PROGRAM");
    QVERIFY2(!source.isEmpty() && QFile::exists(client), "YQ_SOURCE_DIR / YQ_CLIENT_PROGRAM not set");
    for (const char* tool : {"python3", "node", "openssl", "bash"})
        QVERIFY2(!QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty(),
                 qPrintable(QStringLiteral("%1 is missing").arg(QLatin1String(tool))));
    QVERIFY2(QDir(source + QStringLiteral("/tests/peers/node_modules/socket.io")).exists(),
             "tests/peers not installed: (cd tests/peers && npm ci --no-audit --no-fund)");

    QTemporaryDir runDir;
    QVERIFY(runDir.isValid());
    QProcess run;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("YQ_LOCAL_AUTO"), QStringLiteral("1"));
    env.insert(QStringLiteral("YQ_LOCAL_DIR"), runDir.path());
    env.insert(QStringLiteral("YQ_CLIENT"), client);
    if (geteuid() == 0)
        env.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
    run.setProcessEnvironment(env);
    run.setProcessChannelMode(QProcess::MergedChannels);
    QString output;
    connect(&run, &QProcess::readyRead, this, [&] { output += QString::fromUtf8(run.readAll()); });
    run.start(QStringLiteral("bash"), {source + QStringLiteral("/scripts/run-local.sh")});
    QVERIFY2(run.waitForStarted(5000), qPrintable(run.errorString()));

    const QString httpLog = runDir.path() + QStringLiteral("/http.log");
    const auto requested = [&](const char* method, const char* path) {
        return readAll(httpLog).contains(
            QStringLiteral("\"method\": \"%1\", \"path\": \"%2\"").arg(QLatin1String(method), QLatin1String(path)));
    };
    // Sign-in page loaded, the page signed in and the client answered it with the lobby page.
    QTRY_VERIFY_WITH_TIMEOUT(requested("GET", "/login-server/"), 20000);
    QTRY_VERIFY_WITH_TIMEOUT(output.contains(QLatin1String("receiveMessage: sendMessageToQt loginSuccess")), 15000);
    QTRY_VERIFY_WITH_TIMEOUT(requested("GET", "/home-server/"), 10000);
    // The lobby page fetched and showed the lessons, then entered the first.
    QTRY_VERIFY_WITH_TIMEOUT(requested("GET", "/home-server/api/lessons"), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(output.contains(QLatin1String("receiveMessage: sendMessageToQt enterDovivav")), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(output.contains(QLatin1String("CYqYavCore:  1001")), 5000);
    // No classroom window in this build: the controller says so when asked to open it.
    QTRY_VERIFY_WITH_TIMEOUT(output.contains(QLatin1String("controller: the classroom window is not in this build")),
                             5000);
    QVERIFY2(!output.contains(QLatin1String("local-token")), "the access token reached the log");

    // Quitting the script (as when the client quits) stops both servers.
    ::kill(static_cast<pid_t>(run.processId()), SIGTERM);
    QVERIFY(run.waitForFinished(15000));
    const QString roomLog = readAll(runDir.path() + QStringLiteral("/room.log"));
    QVERIFY2(roomLog.contains(QLatin1String("\"listening\"")), qPrintable(roomLog));
}

QTEST_GUILESS_MAIN(LobbyE2eTest)
#include "lobby_e2e_test.moc"
