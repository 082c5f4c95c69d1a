/*
 * Registers StartCatching with the log during static initialisation and leaves it to the log to
 * call it. StartCatching records the executable's folder and name, moves the reports it finds to
 * "bak" and starts the catcher on the emptied folder. That reports were found is remembered until
 * notifyCrashOfLastRun signals it once.
 */
#include "CYqCrashReports.h"

#include "CYqLog.h"
#include "CYqYavCore.h"
#include "crash/YqCrashCatcher.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>

QString gExeDir;
QString gExeName;

namespace {

// The log starts crash catching in production; this is what it starts.
const bool g_starterRegistered = [] {
    CYqLog::setCrashCatcherStarter(&CYqCrashReports::StartCatching);
    return true;
}();

// The last run crashed and nobody was told yet.
bool& crashNoticePending()
{
    static bool pending = false;
    return pending;
}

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
            // The folder always ends in a slash: "/opt/app" is stored as "/opt/app/", while the
            // root "/" stays as it is.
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

bool CYqCrashReports::setAsideEarlierReports()
{
    const QDir database(crashDatabasePath());
    const QStringList reports = database.entryList({YqCrashCatcher::reportFilePattern()}, QDir::Files, QDir::Name);
    if (reports.isEmpty())
        return false;
    // Handled reports wait in "bak" until the log purge takes them.
    const QString bak = database.filePath(QStringLiteral("bak"));
    // The reports then stay where they are, and the next start finds them again.
    if (!QDir().mkpath(bak))
        return false;
    QFile::setPermissions(bak, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    for (const QString& report : reports) {
        const QString target = QDir(bak).filePath(report);
        // QFile::rename does not overwrite, so an older file of the same name has to go first.
        QFile::remove(target);
        if (!QFile::rename(database.filePath(report), target))
            qWarning() << "crash reports: cannot set aside" << report;
    }
    qInfo() << "crash reports: the last run crashed," << reports.size() << "report(s)";
    return true;
}

void CYqCrashReports::StartCatching()
{
    PrepareSettings();
    const QString database = crashDatabasePath();
    if (!QDir().mkpath(database))
        return;
    // Has to run before the catcher starts, so that what lies in the folder comes from an earlier
    // run.
    if (setAsideEarlierReports())
        crashNoticePending() = true;
    const bool started = YqCrashCatcher::start(database);
    qDebug() << "startCatching status in crashreport:" << (started ? "true" : "false");
}

bool CYqCrashReports::notifyCrashOfLastRun()
{
    if (!crashNoticePending())
        return false;
    // Cleared before the signal, so a slot that calls this method again gets false instead of a
    // second notice.
    crashNoticePending() = false;
    emit CYqYavCore::instance()->sigCrashNotify();
    return true;
}
