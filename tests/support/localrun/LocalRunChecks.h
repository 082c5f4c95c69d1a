#pragma once
// What an end-to-end test of the local run needs before it starts it: the source folder and the
// client program from the environment, the tools the run calls and the installed npm peers; and
// the reports of the room server's log; the client's own log and crash reports; clicks and the
// display's size through xdotool; what a failed run leaves to look at.
#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QProcessEnvironment>
#include <QScopeGuard>
#include <QSize>
#include <QStringList>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <unistd.h>

namespace localrun {

// Empty when everything is there, else what is missing.
inline QString missingPieces(const QString& source, const QString& client)
{
    if (source.isEmpty() || !QFile::exists(client))
        return QStringLiteral("YQ_SOURCE_DIR / YQ_CLIENT_PROGRAM not set");
    for (const char* tool : {"python3", "node", "openssl", "bash"})
        if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
            return QStringLiteral("%1 is missing").arg(QLatin1String(tool));
    if (!QDir(source + QStringLiteral("/tests/peers/node_modules/socket.io")).exists())
        return QStringLiteral("tests/peers not installed: (cd tests/peers && npm ci --no-audit --no-fund)");
    return QString();
}

// The environment of an automatic local run in @p runDir with @p client: the pages go by
// themselves, without the caller's session bus, and Chromium unsandboxed only as root.
inline QProcessEnvironment environment(const QString& runDir, const QString& client)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("YQ_LOCAL_AUTO"), QStringLiteral("1"));
    env.insert(QStringLiteral("YQ_LOCAL_DIR"), runDir);
    env.insert(QStringLiteral("YQ_CLIENT"), client);
    env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    if (::geteuid() == 0)
        env.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
    return env;
}

// The JSON objects of a log of one report a line (room.log); other lines are skipped.
inline QList<QJsonObject> readReports(const QString& path)
{
    QList<QJsonObject> reports;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return reports;
    for (const QByteArray& line : file.readAll().split('\n')) {
        const QJsonDocument doc = QJsonDocument::fromJson(line);
        if (doc.isObject())
            reports << doc.object();
    }
    return reports;
}

// Whether a report of `path` has all of `members`.
inline bool reported(const QString& path, const QJsonObject& members)
{
    for (const QJsonObject& report : readReports(path)) {
        bool all = true;
        for (auto it = members.begin(); it != members.end(); ++it)
            all = all && report.value(it.key()) == it.value();
        if (all)
            return true;
    }
    return false;
}

// The client's data folder in the run (the run's XDG_DATA_HOME is its data/).
inline QString clientDataDir(const QString& runDir)
{
    return runDir + QStringLiteral("/data/YqYavClient");
}

// The client's log files of the run (<data>/logs/log_*.log), joined in name order; empty when
// there is none.
inline QString clientLog(const QString& runDir)
{
    QString text;
    const QDir logs(clientDataDir(runDir) + QStringLiteral("/logs"));
    for (const QString& name : logs.entryList({QStringLiteral("log_*.log")}, QDir::Files, QDir::Name)) {
        QFile file(logs.filePath(name));
        if (file.open(QIODevice::ReadOnly))
            text += QString::fromUtf8(file.readAll());
    }
    return text;
}

// The lines of the client's log where a web panel's call found no classroom service to take it
// (the default services log "... is not available here").
inline QStringList unservedCalls(const QString& runDir)
{
    QStringList lines;
    for (const QString& line : clientLog(runDir).split(QLatin1Char('\n')))
        if (line.contains(QLatin1String("is not available here")))
            lines << line.trimmed();
    return lines;
}

// The crash reports the client wrote in the run (<data>/logs/crashes/crash-*.txt, those a later
// start set aside in bak/ too): each file's path and text; empty when there is none.
inline QString crashReports(const QString& runDir)
{
    QString text;
    QDirIterator it(clientDataDir(runDir) + QStringLiteral("/logs/crashes"), {QStringLiteral("crash-*.txt")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        text += QStringLiteral("== %1\n").arg(file.fileName());
        if (file.open(QIODevice::ReadOnly))
            text += QString::fromUtf8(file.readAll()) + QLatin1Char('\n');
    }
    return text;
}

// Empty when the run ended as a clean quit does: the client's status 0 (the run's script ends
// with it), no crash report, and no call of a web panel that the classroom did not serve; else
// what went wrong.
inline QString uncleanEnd(const QProcess& run, const QString& runDir)
{
    QStringList problems;
    if (run.exitStatus() != QProcess::NormalExit || run.exitCode() != 0)
        problems << QStringLiteral("the client ended with %1%2").arg(run.exitCode())
                        .arg(run.exitStatus() == QProcess::NormalExit ? QString() : QStringLiteral(" (the run's script crashed)"));
    const QString crashes = crashReports(runDir);
    if (!crashes.isEmpty())
        problems << QStringLiteral("crash reports:\n") + crashes;
    if (clientLog(runDir).isEmpty())
        problems << QStringLiteral("the client wrote no log in %1/logs").arg(clientDataDir(runDir));
    const QStringList unserved = unservedCalls(runDir);
    if (!unserved.isEmpty())
        problems << QStringLiteral("calls no classroom service took:\n") + unserved.join(QLatin1Char('\n'));
    return problems.join(QLatin1Char('\n'));
}

// A click at (x, y) of the X display by xdotool; false when it could not be given.
inline bool clickAt(int x, int y)
{
    return QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(x), QString::number(y),
                                                         QStringLiteral("click"), QStringLiteral("1")})
        == 0;
}

// The display's size, from xdotool.
inline QSize displaySize()
{
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"), {QStringLiteral("getdisplaygeometry")});
    if (!xdotool.waitForFinished(10000))
        return QSize();
    const QStringList words = QString::fromLatin1(xdotool.readAllStandardOutput()).split(QLatin1Char(' '));
    return words.size() == 2 ? QSize(words.at(0).toInt(), words.at(1).trimmed().toInt()) : QSize();
}

// The pid of the run's client, from client.pid; 0 when there is none.
inline qint64 clientPid(const QString& runDir)
{
    QFile pidFile(runDir + QStringLiteral("/client.pid"));
    return pidFile.open(QIODevice::ReadOnly) ? pidFile.readAll().trimmed().toLongLong() : 0;
}

// The stacks of every thread of the run's client, by gdb; empty when there is no client or no gdb.
inline QString clientStacks(const QString& runDir)
{
    const qint64 pid = clientPid(runDir);
    if (pid <= 0 || !QFile::exists(QStringLiteral("/proc/%1").arg(pid))
        || QStandardPaths::findExecutable(QStringLiteral("gdb")).isEmpty())
        return QString();
    QProcess gdb;
    gdb.setProcessChannelMode(QProcess::MergedChannels);
    gdb.start(QStringLiteral("gdb"), {QStringLiteral("-p"), QString::number(pid), QStringLiteral("-batch"), QStringLiteral("-nx"),
                                      QStringLiteral("-ex"), QStringLiteral("thread apply all bt 30")});
    if (!gdb.waitForFinished(180000))
        gdb.kill();
    return QString::fromLocal8Bit(gdb.readAll());
}

// Ends the local run (and everything its script started) when the test returns early, as a
// failed check does; a run already ended is left alone. After a failure the run folder stays,
// with what the run printed (@p output) in output.log and the stacks of a client still running
// in client-stacks.txt, and its path is printed.
inline auto endsWithTheTest(QProcess& run, QTemporaryDir& runDir, const QString& output)
{
    return qScopeGuard([&run, &runDir, &output] {
        if (QTest::currentTestFailed()) {
            runDir.setAutoRemove(false);
            const QString stacks = run.state() != QProcess::NotRunning ? clientStacks(runDir.path()) : QString();
            if (!stacks.isEmpty()) {
                QFile file(runDir.path() + QStringLiteral("/client-stacks.txt"));
                if (file.open(QIODevice::WriteOnly))
                    file.write(stacks.toLocal8Bit());
            }
            if (run.state() == QProcess::NotRunning)
                qWarning("the local run had ended: %s, code %d", run.exitStatus() == QProcess::NormalExit ? "exited" : "crashed",
                         run.exitCode());
            QFile log(runDir.path() + QStringLiteral("/output.log"));
            if (log.open(QIODevice::WriteOnly))
                log.write((output + QString::fromUtf8(run.readAll())).toUtf8());
            qWarning("the local run's folder is kept: %s", qPrintable(runDir.path()));
        }
        if (run.state() != QProcess::NotRunning) {
            ::kill(static_cast<pid_t>(run.processId()), SIGTERM);
            // A client that hangs does not quit on SIGTERM: the run's script, which waits for
            // it, ends its servers once it is killed.
            if (!run.waitForFinished(30000)) {
                const qint64 client = clientPid(runDir.path());
                if (client > 0)
                    ::kill(static_cast<pid_t>(client), SIGKILL);
                run.waitForFinished(30000);
            }
        }
    });
}

} // namespace localrun
