#include "CYqCrashReports.h"

#include "CYqLog.h"
#include "CYqYavCore.h"
#include "crash/YqCrashCatcher.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>

QString gExeDir;
QString gExeName;

namespace {

// The log starts crash catching in production; this is what it starts.
const bool g_starterRegistered = [] {
    CYqLog::setCrashCatcherStarter(&CYqCrashReports::StartCatching);
    return true;
}();

} // namespace

QString CurrentExecutablePath()
{
    return QCoreApplication::applicationFilePath();
}

void CYqCrashReports::PrepareSettings()
{
    const QString path = CurrentExecutablePath();
    qDebug() << "Executable path:" << path;
    if (!path.isEmpty()) {
        QFileInfo info(path);
        if (info.isSymLink())
            info = QFileInfo(info.symLinkTarget());
        if (info.exists()) {
            gExeDir = info.absolutePath();
            if (!gExeDir.endsWith(QLatin1Char('/')))
                gExeDir += QLatin1Char('/');
            gExeName = info.fileName();
        }
    }
    qDebug() << QStringLiteral("in yqCrashUtils, gExeDir:%1,gExeName:%2").arg(gExeDir, gExeName);
}

QString CYqCrashReports::crashDatabasePath()
{
    return CYqYavCore::instance()->getDataPath() + QStringLiteral("/logs/crashes");
}

void CYqCrashReports::StartCatching()
{
    PrepareSettings();
    const QString database = crashDatabasePath();
    if (!QDir().mkpath(database))
        return;
    const bool started = YqCrashCatcher::start(database);
    qDebug() << "startCatching status in crashreport:" << (started ? "true" : "false");
}
