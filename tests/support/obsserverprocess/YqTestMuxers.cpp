#include "YqTestMuxers.h"

#include "YqObsMuxers.h"

#include <QFile>

QList<pid_t> yqMuxersUnder(pid_t server)
{
    QList<pid_t> found;
    for (pid_t pid : yqMuxersUnder(server, std::string()))
        found.append(pid);
    return found;
}

bool yqProcessRuns(pid_t pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray line = stat.readAll();
    const int close = line.lastIndexOf(')');
    return close > 0 && line.mid(close + 2, 1) != "Z";
}
