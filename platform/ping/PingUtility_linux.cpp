#include "PingUtility.h"

namespace YqPlatform {

// iputils ping: -c 1 one echo request, -w 1 a one-second deadline for the whole run (what
// "-t 1" means to the macOS utility), -n no reverse look-up of the answering address.
QStringList PingUtility::arguments(const QString &host)
{
    return {QStringLiteral("-n"), QStringLiteral("-c"), QStringLiteral("1"), QStringLiteral("-w"),
            QStringLiteral("1"), QStringLiteral("--"), host};
}

} // namespace YqPlatform
