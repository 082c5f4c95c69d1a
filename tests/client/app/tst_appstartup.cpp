// The client program itself: started under Xvfb with the launcher's options, against local
// services only, it names its log file, parses its options, shows its first window and quits
// cleanly on SIGTERM, leaving no process behind.
#include "IYqWindowSystem.h"
#include "httpserver/YqTestHttpServer.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>

namespace {

const char kToken[] = "tok-8f2b1c9e-SECRET";

QString dataDir()
{
    return qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/YqYavClient");
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The pids of the living processes whose parent is this test (a subreaper: the client's
// helpers come back here when the client ends).
QList<int> childPids()
{
    QList<int> pids;
    const QString self = QString::number(::getpid());
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool numeric = false;
        const int pid = entry.toInt(&numeric);
        if (!numeric)
            continue;
        const QByteArray stat = readFile(QStringLiteral("/proc/%1/stat").arg(pid));
        // pid (comm) state ppid ...; the name may hold blanks and brackets.
        const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 1 && fields.at(0) != "Z" && fields.at(1) == self.toLatin1())
            pids << pid;
    }
    return pids;
}

} // namespace

class TestAppStartup : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void startsShowsItsWindowAndQuitsCleanly();
    void tokenOnStandardInputNeverShowsOnTheCommandLine();
    void tokenLeavesTheCommandLineBeforeTheLibrariesStart();

    void cleanupTestCase();

private:
    void prepareRun(bool crashedBefore);
    void setEnvironment(QProcess& client) const;

    YqTestHttpServer m_server;
    QProcess m_bus; // a session bus of the test's own, so that none is started on demand
    QString m_program;
    QString m_busAddress;
};

void TestAppStartup::initTestCase()
{
    m_program = qEnvironmentVariable("YQ_CLIENT_PROGRAM");
    QVERIFY2(QFileInfo(m_program).isExecutable(), "the client program was not built");
    QVERIFY2(!qEnvironmentVariableIsEmpty("DISPLAY"), "no X display: run under xvfb-run");
    QVERIFY2(m_server.start(), "the local services did not start");
    m_server.setDefaultReply(YqTestHttpServer::Reply::json("{\"code\":1}"));
    QVERIFY(::prctl(PR_SET_CHILD_SUBREAPER, 1) == 0);
    // It starts no service on demand: a keyring it started would outlive the client.
    m_bus.start(QStringLiteral("dbus-daemon"),
                {QStringLiteral("--config-file=") + qEnvironmentVariable("YQ_SOURCE_DIR")
                     + QStringLiteral("/tests/support/dbus/private-session.conf"),
                 "--nofork", "--nopidfile", "--print-address=1"});
    QVERIFY2(m_bus.waitForStarted(5000), "dbus-daemon is missing (package dbus)");
    QVERIFY(m_bus.waitForReadyRead(5000));
    m_busAddress = QString::fromUtf8(m_bus.readLine()).trimmed();
    QVERIFY(!m_busAddress.isEmpty());
}

// Previously the token was blanked only once main ran: another user read it from
// /proc/<pid>/cmdline also while the libraries initialised. (While the loader loads them it
// stands there still: no code of the process runs before; launchers pass "-access_token -".)
void TestAppStartup::tokenLeavesTheCommandLineBeforeTheLibrariesStart()
{
    const QString library = qEnvironmentVariable("YQ_CMDLINE_PROBE_LIBRARY");
    QVERIFY2(QFileInfo::exists(library), "the probe library was not built");
    QTemporaryDir dir;
    const QString seen = dir.filePath(QStringLiteral("cmdline"));
    QProcess client;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LD_PRELOAD"), library);
    environment.insert(QStringLiteral("YQ_CMDLINE_PROBE"), seen);
    // A sanitizer runtime must otherwise come first among the libraries.
    const QString sanitizer = environment.value(QStringLiteral("ASAN_OPTIONS"));
    environment.insert(QStringLiteral("ASAN_OPTIONS"),
                       (sanitizer.isEmpty() ? QString() : sanitizer + QLatin1Char(':'))
                           + QStringLiteral("verify_asan_link_order=0"));
    client.setProcessEnvironment(environment);
    client.start(m_program, {"-client_type", "student", "-access_token", QLatin1String(kToken)});
    QVERIFY2(client.waitForFinished(20000), "the probe did not end the client");
    QCOMPARE(client.exitCode(), 0);
    const QByteArray commandLine = readFile(seen);
    QVERIFY2(commandLine.contains("-access_token"), commandLine.constData());
    QVERIFY2(!commandLine.contains(kToken), "the token stood on the command line while the libraries initialised");
}

void TestAppStartup::cleanupTestCase()
{
    m_bus.terminate();
    m_bus.waitForFinished(3000);
}

// A data folder whose every address points at the local server; `crashedBefore`: the run
// before ended without the quit sequence.
void TestAppStartup::prepareRun(bool crashedBefore)
{
    QDir(dataDir()).removeRecursively();
    QDir().mkpath(dataDir() + QStringLiteral("/config"));
    {
        // Every address the client may reach points at the local server.
        QSettings local(dataDir() + QStringLiteral("/config/setting_core.ini"), QSettings::IniFormat);
        local.setValue(QStringLiteral("app_config/environment"), QStringLiteral("test"));
        const QString base = m_server.url(QString());
        for (const char* key : {"socketio_url", "get_app_config_url", "buy_course_url", "login_url", "home_url",
                                "room_url", "chat_url", "littleBlackBoardUrl", "yav_api_url", "replay_url",
                                "work_order_chat_url", "tracker_url", "check_update_url", "shop_window_url",
                                "goods_box_url"})
            local.setValue(QStringLiteral("network_url/") + QLatin1String(key), base + QStringLiteral("/") + QLatin1String(key));
        if (crashedBefore)
            local.setValue(QStringLiteral("dump_record/is_exception"), true);
    }
}

void TestAppStartup::setEnvironment(QProcess& client) const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("YQ_CLIENT_NETWORK_DETECTION"), QStringLiteral("0"));
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_busAddress);
    if (::geteuid() == 0)
        environment.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    client.setProcessEnvironment(environment);
}

void TestAppStartup::startsShowsItsWindowAndQuitsCleanly()
{
    prepareRun(true);
    QProcess client;
    setEnvironment(client);
    client.setProcessChannelMode(QProcess::MergedChannels);
    const QDateTime started = QDateTime::currentDateTime().addSecs(-1);
    client.start(m_program, {"-client_type", "student", "-access_token", QLatin1String(kToken), "-is_dump", "x",
                             "-bogus_option", "7", "-class_id=12"});
    QVERIFY2(client.waitForStarted(5000), qPrintable(client.errorString()));

    // The first window, owned by the client's process, on the X display.
    CXcbWindowSystem windows;
    YqWindowInfo shown;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 20000 && shown.number == 0 && client.state() == QProcess::Running) {
        for (const YqWindowInfo& window : windows.onScreenWindows())
            if (window.ownerPid == client.processId() && window.geometry.width() > 100)
                shown = window;
        QTest::qWait(100);
    }
    QVERIFY2(shown.number != 0, client.readAll().constData());
    // Other users read every process's command line: the token is gone from it, the option stays.
    const QByteArray commandLine = readFile(QStringLiteral("/proc/%1/cmdline").arg(client.processId()));
    QVERIFY2(!commandLine.contains(kToken), "the token stays in /proc/<pid>/cmdline");
    QVERIFY(commandLine.contains(QByteArray("-access_token")));
    QVERIFY(commandLine.contains(QByteArray("-client_type")));
    // The sign-in window at its fixed size (scale factor 1 on the test display).
    QCOMPARE(shown.geometry.size(), QSize(340, 470));

    // The log file: "log_" + start time + "_s" (a student login) + ".log".
    const QStringList logs = QDir(dataDir() + QStringLiteral("/logs")).entryList({"*.log"}, QDir::Files);
    QCOMPARE(logs.size(), 1);
    const QRegularExpressionMatch name =
        QRegularExpression(QStringLiteral("^log_(\\d{8}_\\d{6})_s\\.log$")).match(logs.first());
    QVERIFY2(name.hasMatch(), qPrintable(logs.first()));
    const QDateTime stamp = QDateTime::fromString(name.captured(1), QStringLiteral("yyyyMMdd_hhmmss"));
    QVERIFY(stamp >= started.addSecs(-1) && stamp <= QDateTime::currentDateTime());

    QVERIFY2(::kill(static_cast<pid_t>(client.processId()), SIGTERM) == 0, "SIGTERM not sent");
    QVERIFY2(client.waitForFinished(15000), "the client did not end after SIGTERM");
    const QByteArray output = client.readAll();
    QCOMPARE(client.exitStatus(), QProcess::NormalExit);
    QCOMPARE(client.exitCode(), 0);

    const QString logPath = dataDir() + QStringLiteral("/logs/") + logs.first();
    const QByteArray log = readFile(logPath);
    QVERIFY(log.contains("startup: client student restore request 0"));
    QVERIFY(log.contains("startup: ignored unknown options: bogus_option"));
    QVERIFY(log.contains("Normal Quit!"));
    QVERIFY2(log.contains(QByteArray(" Qt: ") + qVersion()), log.constData());
    QVERIFY2(!log.contains(kToken), "the token reached the log");
    QVERIFY2(!output.contains(kToken), "the token reached the output");
    // Every worker thread was ended by its owner before the process went.
    QVERIFY2(!output.contains("Destroyed while thread") && !log.contains("Destroyed while thread"), output.constData());
    // The abnormal end of the run before was seen, and this run ended through the quit sequence.
    QVERIFY(log.contains("the last run ended abnormally: exception_mac"));
    QSettings local(dataDir() + QStringLiteral("/config/setting_core.ini"), QSettings::IniFormat);
    QCOMPARE(local.value(QStringLiteral("dump_record/is_exception")).toBool(), false);

    // No process of the client outlives it (web engine helpers, the log uploader...).
    QStringList left;
    QElapsedTimer wait;
    wait.start();
    do {
        left.clear();
        for (int pid : childPids())
            if (pid != m_bus.processId())
                left << QString::fromUtf8(readFile(QStringLiteral("/proc/%1/cmdline").arg(pid))).replace(QChar(0), QChar(' '));
        if (left.isEmpty())
            break;
        QTest::qWait(100);
    } while (wait.elapsed() < 5000);
    QVERIFY2(left.isEmpty(), qPrintable(left.join(QStringLiteral(" | "))));
}

// Previously the launcher had no way but the command line, which other users read while the
// libraries load, before any code of the program runs.
void TestAppStartup::tokenOnStandardInputNeverShowsOnTheCommandLine()
{
    prepareRun(false);
    QProcess client;
    setEnvironment(client);
    client.setProcessChannelMode(QProcess::MergedChannels);
    client.start(m_program, {"-client_type", "student", "-access_token", "-"});
    QVERIFY2(client.waitForStarted(5000), qPrintable(client.errorString()));
    const QString cmdline = QStringLiteral("/proc/%1/cmdline").arg(client.processId());
    client.write(QByteArray(kToken) + "\n");
    QVERIFY(client.waitForBytesWritten(2000));
    // Another user's watcher, reading the command line as fast as it can through the start.
    int reads = 0;
    int sightings = 0;
    bool optionSeen = false;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 3000 && client.state() == QProcess::Running) {
        const QByteArray commandLine = readFile(cmdline);
        ++reads;
        sightings += commandLine.contains(kToken) ? 1 : 0;
        optionSeen = optionSeen || commandLine.contains("-access_token");
        if (reads % 200 == 0)
            QCoreApplication::processEvents();
    }
    QVERIFY2(reads > 100, qPrintable(QString::number(reads)));
    QVERIFY(optionSeen);
    QCOMPARE(sightings, 0);

    // The client took the token from its input and starts as before.
    QTRY_VERIFY_WITH_TIMEOUT(!QDir(dataDir() + QStringLiteral("/logs")).entryList({"*.log"}, QDir::Files).isEmpty(), 20000);
    const QString logPath = dataDir() + QStringLiteral("/logs/")
                            + QDir(dataDir() + QStringLiteral("/logs")).entryList({"*.log"}, QDir::Files).first();
    QTRY_VERIFY_WITH_TIMEOUT(readFile(logPath).contains("startup: the access token came on standard input"), 20000);
    QVERIFY2(::kill(static_cast<pid_t>(client.processId()), SIGTERM) == 0, "SIGTERM not sent");
    QVERIFY2(client.waitForFinished(15000), "the client did not end after SIGTERM");
    QCOMPARE(client.exitCode(), 0);
    const QByteArray log = readFile(logPath);
    QVERIFY2(!log.contains(kToken), "the token reached the log");
    QVERIFY2(!client.readAll().contains(kToken), "the token reached the output");
    QTRY_VERIFY_WITH_TIMEOUT(childPids().isEmpty() || childPids() == QList<int>{int(m_bus.processId())}, 5000);
}

QTEST_GUILESS_MAIN(TestAppStartup)
#include "tst_appstartup.moc"
