#include "YLPOutputRecord.h"

#include <QFile>
#include <QList>

#include <unistd.h>

namespace {
// Field 22 of /proc/<pid>/stat: the start time in clock ticks since boot. Empty when the
// process is gone.
QByteArray startTime(const QString& pid)
{
    QFile file(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    const QByteArray stat = file.readAll();
    // The command name (field 2) may hold blanks and parentheses: the fields after it count.
    const int close = stat.lastIndexOf(')');
    if (close < 0)
        return QByteArray();
    const QList<QByteArray> fields = stat.mid(close + 2).split(' ');
    return fields.size() > 19 ? fields.at(19) : QByteArray();
}
} // namespace

QString YLPOutputRecord::thisProcess()
{
    const QString pid = QString::number(::getpid());
    return pid + QLatin1Char(' ') + QString::fromLatin1(startTime(pid));
}

bool YLPOutputRecord::ownerRuns() const
{
    const QString pid = owner.section(QLatin1Char(' '), 0, 0);
    const QString started = owner.section(QLatin1Char(' '), 1);
    bool numeric = false;
    pid.toLongLong(&numeric);
    if (!numeric || started.isEmpty())
        return false;
    return QString::fromLatin1(startTime(pid)) == started;
}
