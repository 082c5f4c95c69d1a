// The media-player decoder's log (FFmpeg's log callback) and the OpenGL checks.
#include "YavClientGlobal.h"

#include "CYqYavCore.h"
#include "Utility.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QSettings>

#include <cstdarg>
#include <cstdio>

extern "C" {
#include <libavutil/log.h>
}

namespace {

// Shared with the decoder's threads: the table is fixed after first use; the threshold and the
// file are guarded by the mutex, which each line holds while it is written.
QMutex g_logMutex;
QFile* g_logFile = nullptr; // opened once per process, kept until exit
// FFmpeg's levels grow with verbosity: error is 16, warning 24, info 32. A threshold of 24 thus
// keeps errors and warnings and drops info. The starting 0 equals the panic level.
int g_threshold = 0;

const QHash<int, QString>& initLevelHash()
{
    static const QHash<int, QString> levels = {
        {AV_LOG_QUIET, QStringLiteral("quiet")},     {AV_LOG_PANIC, QStringLiteral("panic")},
        {AV_LOG_FATAL, QStringLiteral("fatal")},     {AV_LOG_ERROR, QStringLiteral("error")},
        {AV_LOG_WARNING, QStringLiteral("warning")}, {AV_LOG_INFO, QStringLiteral("info")},
        {AV_LOG_VERBOSE, QStringLiteral("verbose")}, {AV_LOG_DEBUG, QStringLiteral("debug")},
        {AV_LOG_TRACE, QStringLiteral("trace")}};
    return levels;
}

// Runs on whichever thread FFmpeg logs from. The first, short lock drops unwanted lines early;
// formatting then happens without the lock, so threads do not wait for each other's text.
void logCallback(void* context, int level, const char* format, va_list args)
{
    {
        QMutexLocker lock(&g_logMutex);
        if (level > g_threshold || !g_logFile || !g_logFile->isOpen())
            return;
    }
    // FFmpeg requires a logging context to be a struct whose first member is an AVClass pointer,
    // hence the double pointer. Context, class and item_name may each be null and then give "?".
    const AVClass* avClass = context ? *static_cast<AVClass**>(context) : nullptr;
    const char* component = avClass && avClass->item_name ? avClass->item_name(context) : "?";
    char message[2048];
    va_list copy;
    // vsnprintf uses up the list it is given, so it works on a copy and the caller's args stay
    // usable.
    va_copy(copy, args);
    // Longer messages are cut to 2047 bytes plus the terminating zero.
    std::vsnprintf(message, sizeof message, format, copy);
    va_end(copy);
    QByteArray text(message);
    // One line end is taken off because the record adds its own; otherwise blank lines would
    // appear between entries.
    if (text.endsWith('\n'))
        text.chop(1);
    const QByteArray line = QStringLiteral("[%1] [%2]")
                                .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd_hh-mm-ss-zzz")),
                                     initLevelHash().value(level))
                                .toUtf8()
        + "[FFmpeg:" + QByteArray(component ? component : "?") + "] " + text + '\n';
    // The lock was released in between, so the file is tested again before writing.
    QMutexLocker lock(&g_logMutex);
    if (g_logFile && g_logFile->isOpen()) {
        g_logFile->write(line);
        // Flushing each line hands it to the system at once, so the last messages survive a crash
        // of the program.
        g_logFile->flush();
    }
}

// Writes a missing key back with its default, so the ini file shows what can be edited. A key that
// is present but empty counts as set and returns an empty string.
QString settingOrDefault(QSettings& settings, const QString& key, const QString& fallback)
{
    if (settings.contains(key))
        return settings.value(key).toString();
    settings.setValue(key, fallback);
    return fallback;
}

} // namespace

void YavClientGlobal::initQtAvPlayerLog()
{
    // What the bundle keeps beside the program lives in the user's data folder here: the
    // settings in its "config" folder, a relative log folder below it (never the program's
    // folder, which may be read-only).
    const QString data = CYqYavCore::instance()->getDataPath();
    QSettings settings(CYqYavCore::instance()->getExeConfigDir() + QStringLiteral("/qtavconfig.ini"), QSettings::IniFormat);
    const QHash<int, QString>& levels = initLevelHash();
    // absoluteFilePath leaves an absolute setting as it is and puts a relative one below the data
    // folder.
    const QString folder =
        QDir(data).absoluteFilePath(settingOrDefault(settings, QStringLiteral("ffmpeg_logpath"), QStringLiteral("logs/ffmpeg")));
    const QString levelName = settingOrDefault(settings, QStringLiteral("ffmpeg_loglevel"), QStringLiteral("warning"));
    settings.sync();
    QDir().mkpath(folder);
    // The name changes by the hour, and the file is opened with Truncate, so a restart within the
    // same hour begins it anew.
    const QString path = QStringLiteral("%1/ffmpeg_%2.log")
                             .arg(folder, QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd_hh")));
    {
        QMutexLocker lock(&g_logMutex);
        // A second call keeps the open file and only refreshes the threshold. After a failed open
        // the pointer stays set but closed, so logCallback drops its lines.
        if (!g_logFile) {
            qInfo() << "==open qtavplayer log file";
            g_logFile = new QFile(path);
            if (!g_logFile->open(QIODevice::WriteOnly | QIODevice::Truncate))
                qWarning() << "shell: the player log cannot be opened";
        }
        // A level name that matches nothing leaves the threshold as it was, which is 0 on the
        // first run.
        for (auto it = levels.begin(); it != levels.end(); ++it)
            if (it.value() == levelName)
                g_threshold = it.key();
    }
    // Installed last, once the level table, file and threshold are ready for the first message.
    av_log_set_callback(&logCallback);
}

QString YavClientGlobal::getOpenglVersion()
{
    return QStringLiteral("default");
}

bool YavClientGlobal::isVersionLowerThan(const QString& a, const QString& b)
{
    return Utility::compareVersionParts(a, b, false) < 0;
}

// Answers true unless a student's settings meet a version below 2.0. The settings are looked for
// in "config" beside appDir, or directly in appDir's parent when there is no such folder. A
// missing file or another role ends the check early.
bool YavClientGlobal::isSupportOpenGLES(const QString& appDir)
{
    QDir dir(appDir);
    dir.cdUp();
    if (dir.exists(QStringLiteral("config")))
        dir.cd(QStringLiteral("config"));
    const QString file = dir.filePath(QStringLiteral("setting_core.ini"));
    if (!QFileInfo::exists(file))
        return true;
    QSettings settings(file, QSettings::IniFormat);
    if (settings.value(QStringLiteral("login/role")).toString() != QLatin1String("STUDENT"))
        return true;
    // Takes the leading digits and dots, so "3.1 Mesa" gives "3.1". The text "default" gives an
    // empty match, and the next test then answers true.
    const QString version =
        QRegularExpression(QStringLiteral("^[0-9.]*")).match(getOpenglVersion()).captured(0);
    if (version.isEmpty())
        return true;
    return !isVersionLowerThan(version, QStringLiteral("2.0"));
}
