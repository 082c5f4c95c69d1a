#include "NetworkInfo.h"

#include "PingUtility.h"

#include <QDebug>
#include <QProcess>

namespace {
const double kNoReplyDelay = 800;
}

NetworkInfo::NetworkInfo(const QString& host, int waitMsecs, QObject* parent)
    : QObject(parent)
    , m_host(host)
    , m_waitMsecs(waitMsecs)
{
}

double NetworkInfo::parseDelay(const QString& output)
{
    const int ms = output.indexOf(QLatin1String("ms"));
    if (ms < 0)
        return kNoReplyDelay;
    // Walk back from two places before "ms" to the sign; stop at the start of the text.
    for (int i = ms - 2; i >= 0; --i) {
        const QChar c = output.at(i);
        if (c == QLatin1Char('<') || c == QLatin1Char('='))
            return output.mid(i + 1, ms - i - 1).trimmed().toDouble();
    }
    return kNoReplyDelay;
}

void NetworkInfo::checkNetworkDelay()
{
    QProcess process;
    // The host goes to the utility as one argument, never through a shell; a host that is not
    // a plain name or address is not pinged.
    const bool started = YqPlatform::PingUtility::isValidHost(m_host);
    qInfo().noquote() << "checkNetworkDelay:cmd:" << YqPlatform::PingUtility::program()
                      << YqPlatform::PingUtility::arguments(m_host).join(QLatin1Char(' '));
    QString output;
    if (started && YqPlatform::PingUtility::start(process, m_host)) {
        process.waitForFinished(m_waitMsecs);
        output = QString::fromUtf8(process.readAllStandardOutput());
    }
    qInfo().noquote() << "checkNetworkDelay:result:" << output;
    const double delay = parseDelay(output);
    qInfo() << "checkNetworkDelay:result:" << delay;
    emit sigNetworkDelay(delay);
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished(10);
    }
}
