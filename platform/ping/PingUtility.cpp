/*
 * Runs the system's ping program for a checked host and reads the delay from its output. start
 * validates the host before anything is launched, and readDelay works on the text the caller
 * collected. The program's name is shared by the whole process and guarded by programMutex.
 */
#include "PingUtility.h"

#include <QHostAddress>
#include <QMutex>
#include <QMutexLocker>
#include <QRegularExpression>

#include <cmath>
#include <limits>

namespace YqPlatform {

namespace {
QMutex programMutex;
QString programOverride;
} // namespace

bool PingUtility::isValidHost(const QString &host)
{
    // A leading hyphen is refused because ping would take the host for an option.
    if (host.isEmpty() || host.size() > 253 || host.startsWith(QLatin1Char('-')))
        return false;
    QHostAddress address;
    if (address.setAddress(host))
        return true;
    // Labels have 1 to 63 letters, digits or inner hyphens, and one final dot is allowed:
    // a-b.example. passes, a-.example doesn't.
    static const QRegularExpression name(QStringLiteral(
        "^(?:[A-Za-z0-9](?:[A-Za-z0-9-]{0,61}[A-Za-z0-9])?)"
        "(?:\\.[A-Za-z0-9](?:[A-Za-z0-9-]{0,61}[A-Za-z0-9])?)*\\.?$"));
    return name.match(host).hasMatch();
}

QString PingUtility::program()
{
    QMutexLocker lock(&programMutex);
    return programOverride.isEmpty() ? QStringLiteral("ping") : programOverride;
}

// An empty name brings back the default, ping.
void PingUtility::setProgram(const QString &program)
{
    QMutexLocker lock(&programMutex);
    programOverride = program;
}

bool PingUtility::start(QProcess &process, const QString &host, int deadlineSeconds)
{
    if (!isValidHost(host))
        return false;
    process.start(program(), arguments(host, deadlineSeconds), QIODevice::ReadWrite);
    // True means only that the host was accepted and a start requested; a program that can't be
    // started shows in the process's own state.
    return true;
}

void PingUtility::stop(QProcess *process)
{
    if (process && process->state() != QProcess::NotRunning) {
        process->kill();
        process->waitForFinished(1000);
    }
}

// Takes the number between the first "ms" and the nearest < or = before it, dropping the fraction:
// "time=12.7 ms" gives 12 and "time<1 ms" gives 1. Without a usable number the result is -1.
int PingUtility::readDelay(const QByteArray &output)
{
    QString text = QString::fromLocal8Bit(output);
    // The first line repeats the host name, which may itself hold "ms"; the times follow it.
    if (text.startsWith(QLatin1String("PING "))) {
        const int lineEnd = text.indexOf(QLatin1Char('\n'));
        // A first line not yet complete leaves nothing to read, so the result is -1.
        text = lineEnd < 0 ? QString() : text.mid(lineEnd + 1);
    }
    const int ms = text.indexOf(QLatin1String("ms"));
    if (ms < 0)
        return -1;
    int sign = -1;
    for (int i = ms - 2; i >= 0; --i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('<') || c == QLatin1Char('=')) {
            sign = i;
            break;
        }
    }
    if (sign < 0)
        return -1;
    bool ok = false;
    const double value = text.mid(sign + 1, ms - sign - 1).toDouble(&ok);
    // The range is checked before the cast, as converting a double that doesn't fit an int is
    // undefined.
    if (!ok || !std::isfinite(value) || value < 0 || value > std::numeric_limits<int>::max())
        return -1;
    return static_cast<int>(value);
}

} // namespace YqPlatform
