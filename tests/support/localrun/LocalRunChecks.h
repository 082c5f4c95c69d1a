#pragma once
// What an end-to-end test of the local run needs before it starts it: the source folder and the
// client program from the environment, the tools the run calls and the installed npm peers.
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QString>

namespace localrun {

// Empty when everything is there, else what is missing.
inline QString missingPieces(const QString& source, const QString& client)
{
    if (source.isEmpty() || !QFile::exists(client))
        return QStringLiteral("YQ_SOURCE_DIR / YQ_CLIENT_PROGRAM not set");
    for (const char* tool : {"python3", "node", "openssl", "bash"})
        if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
            return QStringLiteral("%1 is missing").arg(QLatin1String(tool));
    if (!QDir(source + QStringLiteral("/tests/peers/node_modules/socket.io")).exists())
        return QStringLiteral("tests/peers not installed: (cd tests/peers && npm ci --no-audit --no-fund)");
    return QString();
}

} // namespace localrun
