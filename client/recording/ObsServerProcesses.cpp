#include "ObsServerProcesses.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>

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
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    return file.readLine().split(' ').value(0).toDouble();
}

double uptime()
{
    std::function<double()> source;
    {
        QMutexLocker locker(&stateMutex);
        source = uptimeSource;
    }
    return source ? source() : systemUptime();
}

// Fields of /proc/<pid>/stat after the command name: state is field 3, the parent 4, the start
// time (clock ticks since boot) 22.
bool readStat(qint64 pid, qint64* parent, double* startSeconds)
{
    QFile file(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray stat = file.readAll();
    const int close = stat.lastIndexOf(')');
    if (close < 0)
        return false;
    const QList<QByteArray> fields = stat.mid(close + 2).split(' ');
    if (fields.size() < 20)
        return false;
    bool ok = false;
    *parent = fields.at(1).toLongLong(&ok);
    const qint64 ticks = fields.at(19).toLongLong(&ok);
    if (!ok)
        return false;
    *startSeconds = double(ticks) / double(sysconf(_SC_CLK_TCK));
    return true;
}

QString programOf(qint64 pid)
{
    // The name the process was started with, as ps shows it ("comm", at most 15 characters).
    QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
    if (!comm.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromLocal8Bit(comm.readAll()).trimmed();
}

} // namespace

void ObsServerProcesses::setUptimeSource(std::function<double()> source)
{
    QMutexLocker locker(&stateMutex);
    uptimeSource = std::move(source);
}


QList<ObsServerProcess> ObsServerProcesses::list()
{
    const QString wanted = QString::fromLatin1(kProgramName).left(15);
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
    keptPids.insert(pid);
}

void ObsServerProcesses::release(qint64 pid)
{
    QMutexLocker locker(&stateMutex);
    keptPids.remove(pid);
}

void closeOtherObsByTime()
{
    const qint64 ownPid = qint64(::getpid());
    const uint ownUid = uint(::geteuid());
    for (const ObsServerProcess& process : ObsServerProcesses::list()) {
        if (!ObsServerProcesses::isLeftover(process, ownPid, ownUid))
            continue;
        if (::kill(pid_t(process.pid), SIGKILL) == 0)
            qInfo() << "kill macobs Success" << process.pid << "after" << int(process.ageSeconds) << "s";
        else
            qInfo() << "kill macobs failed" << process.pid;
    }
}

bool obsProcessExit()
{
    return !ObsServerProcesses::list().isEmpty();
}
