#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

#include "yqplatformping_global.h"

namespace YqPlatform {

// The system ping utility, run as a child process (never through a shell) until one echo is
// answered, with an overall deadline (one second unless a caller asks for more).
class YQPLATFORMPING_EXPORT PingUtility
{
public:
    // A host name or an IPv4/IPv6 address literal; anything else (empty, a leading "-",
    // blanks, shell or path characters) is refused before a process is started.
    static bool isValidHost(const QString &host);

    // Program to start; the system's ping unless a test put another one in place.
    static QString program();
    static void setProgram(const QString &program);

    // Argument list for one probe of a valid host.
    static QStringList arguments(const QString &host, int deadlineSeconds = 1);

    // Starts one probe of `host` on `process` (program and argument list, no shell); false,
    // with nothing started, when the host is not valid.
    static bool start(QProcess &process, const QString &host, int deadlineSeconds = 1);
    // Kills a probe that is still running and reaps it.
    static void stop(QProcess *process);

    // Reply time in whole milliseconds read from the utility's standard output, -1 when the
    // output holds none.
    static int readDelay(const QByteArray &output);
};

} // namespace YqPlatform
