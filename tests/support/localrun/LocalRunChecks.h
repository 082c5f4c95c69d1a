#pragma once
// What an end-to-end test of the local run needs before it starts it: the source folder and the
// client program from the environment, the tools the run calls and the installed npm peers; and
// the reports of the room server's log.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QString>

#include <unistd.h>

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

// The environment of an automatic local run in @p runDir with @p client: the pages go by
// themselves, without the caller's session bus, and Chromium unsandboxed only as root.
inline QProcessEnvironment environment(const QString& runDir, const QString& client)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("YQ_LOCAL_AUTO"), QStringLiteral("1"));
    env.insert(QStringLiteral("YQ_LOCAL_DIR"), runDir);
    env.insert(QStringLiteral("YQ_CLIENT"), client);
    env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    if (::geteuid() == 0)
        env.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
    return env;
}

// The JSON objects of a log of one report a line (room.log); other lines are skipped.
inline QList<QJsonObject> readReports(const QString& path)
{
    QList<QJsonObject> reports;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return reports;
    for (const QByteArray& line : file.readAll().split('\n')) {
        const QJsonDocument doc = QJsonDocument::fromJson(line);
        if (doc.isObject())
            reports << doc.object();
    }
    return reports;
}

} // namespace localrun
