#include "PingUtility.h"

namespace YqPlatform {

// iputils ping: -c 1 -w N sends an echo every second until one is answered or N seconds have
// passed (what "-t N" means to the macOS utility; -t 1 sends about one), -n no reverse look-up of
// the answering address.
QStringList PingUtility::arguments(const QString &host, int deadlineSeconds)
{
    return {QStringLiteral("-n"), QStringLiteral("-c"), QStringLiteral("1"), QStringLiteral("-w"),
            QString::number(qMax(1, deadlineSeconds)), QStringLiteral("--"), host};
}

} // namespace YqPlatform
