/*
 * Finds push server processes through /proc, kills the ones left behind and, after a grace time,
 * what remains of an ended server's process group. list() matches command names and works out each
 * age from the start time and the uptime; closeOtherObsByTime() passes the result through
 * isLeftover() before it sends SIGKILL. One mutex guards the kept pids and the replaceable clock.
 * A control has to call keep() before its server passes the age limit, or a sweep may end it.
 */
#include "ObsServerProcesses.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QTimer>

#include <algorithm>
#include <csignal>

#include <sys/types.h>
#include <unistd.h>

namespace {

QMutex stateMutex;
std::function<double()> uptimeSource;
QSet<qint64> keptPids;

double systemUptime()
{
    QFile file(QStringLiteral("/proc/uptime"));
    // With an uptime of 0 no age comes out above zero, so isLeftover() spares every server when
    // the clock cannot be read.
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    return file.readLine().split(' ').value(0).toDouble();
}

double uptime()
{
    std::function<double()> source;
    {
        QMutexLocker locker(&stateMutex);
        // Copied under the lock and called outside it, so a source that takes long or sets another
        // source cannot block on this mutex.
        source = uptimeSource;
    }
    return source ? source() : systemUptime();
}

// The fields of /proc/<pid>/stat after the command name: the state first, then the parent, the
// process group (third) and the start time in clock ticks since boot (twentieth). Empty when the
// process is gone.
QList<QByteArray> statFields(qint64 pid)
{
    QFile file(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray stat = file.readAll();
    // The command name may itself hold spaces and brackets, so the last bracket marks its end: "42
    // (a) b) S 1 42" leaves "S 1 42", with the state at index 0.
    const int close = stat.lastIndexOf(')');
    if (close < 0)
        return {};
    return stat.mid(close + 2).split(' ');
}

bool readStat(qint64 pid, qint64* parent, double* startSeconds)
{
    const QList<QByteArray> fields = statFields(pid);
    if (fields.size() < 20)
        return false;
    bool ok = false;
    *parent = fields.at(1).toLongLong(&ok);
    // Ticks since boot become seconds on the same scale as uptime(): 12345 ticks at 100 per second
    // is 123.45 s.
    const qint64 ticks = fields.at(19).toLongLong(&ok);
    if (!ok)
        return false;
    *startSeconds = double(ticks) / double(sysconf(_SC_CLK_TCK));
    return true;
}

// The process group; a zombie has none left to end.
bool readGroup(qint64 pid, qint64* group)
{
    // For a process that has gone the list is empty; value() then gives an empty field, which does
    // not parse, and the result is false.
    const QList<QByteArray> fields = statFields(pid);
    bool ok = false;
    *group = fields.value(2).toLongLong(&ok);
    return ok && fields.value(0) != "Z";
}

QString programOf(qint64 pid)
{
    // The name the process was started with, as ps shows it ("comm", at most 15 characters).
    QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
    if (!comm.open(QIODevice::ReadOnly))
        return QString();
    // The kernel ends the name with a newline; untrimmed, it would not equal the wanted name in
    // list().
    return QString::fromLocal8Bit(comm.readAll()).trimmed();
}

// Ends every process of the user's own in @p group (never this one).
void endGroup(qint64 group)
{
    const uint ownUid = uint(::geteuid());
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        bool numeric = false;
        const qint64 pid = entry.toLongLong(&numeric);
        qint64 processGroup = 0;
        // Membership is read afresh for each process, so one that ended after the listing is
        // skipped, and members of another user are left alone.
        if (!numeric || pid == qint64(::getpid()) || !readGroup(pid, &processGroup) || processGroup != group
            || QFileInfo(QStringLiteral("/proc/%1").arg(pid)).ownerId() != ownUid)
            continue;
        if (::kill(pid_t(pid), SIGKILL) == 0)
            qWarning() << "==ended" << programOf(pid) << pid << "left by the push server" << group << "that has ended";
    }
}

} // namespace

void ObsServerProcesses::setUptimeSource(std::function<double()> source)
{
    QMutexLocker locker(&stateMutex);
    uptimeSource = std::move(source);
}


QList<ObsServerProcess> ObsServerProcesses::list()
{
    // The kernel cuts names to 15 characters, so the wanted name is cut alike. The present one has
    // 14 and stays whole.
    const QString wanted = QString::fromLatin1(kProgramName).left(15);
    // Read once before the scan, so all ages are measured against the same moment.
    const double now = uptime();
    QList<ObsServerProcess> found;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        bool numeric = false;
        const qint64 pid = entry.toLongLong(&numeric);
        if (!numeric || programOf(pid) != wanted)
            continue;
        ObsServerProcess process;
        process.pid = pid;
        double started = 0;
        if (!readStat(pid, &process.parentPid, &started))
            continue; // gone meanwhile
        process.uid = QFileInfo(QStringLiteral("/proc/%1").arg(pid)).ownerId();
        process.ageSeconds = now - started;
        found.append(process);
    }
    std::sort(found.begin(), found.end(), [](const ObsServerProcess& a, const ObsServerProcess& b) { return a.pid < b.pid; });
    return found;
}

bool ObsServerProcesses::isLeftover(const ObsServerProcess& process, qint64 ownPid, uint ownUid)
{
    // The limit itself still spares: a server aged exactly 10 s stays, one of 10.1 s goes on to
    // the next checks.
    if (process.uid != ownUid || process.ageSeconds <= kLeftoverAgeSeconds)
        return false;
    {
        QMutexLocker locker(&stateMutex);
        if (keptPids.contains(process.pid))
            return false;
    }
    return process.parentPid == ownPid || process.parentPid == 1;
}

void ObsServerProcesses::keep(qint64 pid)
{
    QMutexLocker locker(&stateMutex);
    // A set, not a count: keeping a pid twice is undone by one release().
    keptPids.insert(pid);
}

void ObsServerProcesses::release(qint64 pid)
{
    QMutexLocker locker(&stateMutex);
    // From here a server that still runs can count as a leftover once it is old enough.
    keptPids.remove(pid);
}

void ObsServerProcesses::endGroupLater(qint64 group, int graceMs)
{
    // Groups up to 1 are no server's own group. This process's group is refused because endGroup()
    // spares just this pid, not its siblings. Without an application there is no loop to run the
    // timer.
    if (group <= 1 || group == qint64(::getpgrp()) || !QCoreApplication::instance())
        return;
    // Not the worker's: a server's muxers outlive the room that ran it. The timer is the
    // application's, made on its thread (the worker calls from its own), and goes with it.
    QMetaObject::invokeMethod(QCoreApplication::instance(), [group, graceMs] {
        auto* timer = new QTimer(QCoreApplication::instance());
        timer->setSingleShot(true);
        QObject::connect(timer, &QTimer::timeout, timer, [timer, group] {
            timer->deleteLater();
            endGroup(group);
        });
        // The grace counts from when the application's loop gets here, not from the call.
        timer->start(graceMs);
    }, Qt::QueuedConnection);
}

void closeOtherObsByTime()
{
    const qint64 ownPid = qint64(::getpid());
    const uint ownUid = uint(::geteuid());
    for (const ObsServerProcess& process : ObsServerProcesses::list()) {
        if (!ObsServerProcesses::isLeftover(process, ownPid, ownUid))
            continue;
        // A result of 0 means the signal was sent; the process may still be listed for a moment.
        if (::kill(pid_t(process.pid), SIGKILL) == 0)
            qInfo() << "kill macobs Success" << process.pid << "after" << int(process.ageSeconds) << "s";
        else
            qInfo() << "kill macobs failed" << process.pid;
    }
}

bool obsProcessExit()
{
    // Counts servers of any user and age, kept ones included, unlike the sweep above.
    return !ObsServerProcesses::list().isEmpty();
}
