#include "NetworkInfo.h"

#include "PingUtility.h"

#include <QDebug>
#include <QProcess>
#include <QRegularExpression>

namespace {
const double kNoReplyDelay = 800;
// The probe keeps asking for one answer for 4 s: one lost echo does not make a host dead.
const int kDeadlineSeconds = 4;
}

NetworkInfo::NetworkInfo(const QString& host, int waitMsecs, QObject* parent)
    : QObject(parent)
    , m_host(host)
    , m_waitMsecs(waitMsecs)
{
}

double NetworkInfo::parseDelay(const QString& output)
{
    // The first reply time: a number after "=" or "<" and before "ms". An error reply
    // ("From … icmp_seq=1 Destination Net Unreachable") and the statistics ("time 0ms") carry none.
    static const QRegularExpression replyTime(QStringLiteral("[=<]\\s*(\\d+(?:\\.\\d+)?)\\s*ms"));
    const QRegularExpressionMatch match = replyTime.match(output);
    return match.hasMatch() ? match.captured(1).toDouble() : kNoReplyDelay;
}

void NetworkInfo::checkNetworkDelay()
{
    QProcess process;
    // The host goes to the utility as one argument, never through a shell; a host that is not
    // a plain name or address is not pinged.
    const bool started = YqPlatform::PingUtility::isValidHost(m_host);
    qInfo().noquote() << "checkNetworkDelay:cmd:" << YqPlatform::PingUtility::program()
                      << YqPlatform::PingUtility::arguments(m_host, kDeadlineSeconds).join(QLatin1Char(' '));
    QString output;
    if (started && YqPlatform::PingUtility::start(process, m_host, kDeadlineSeconds)) {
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
