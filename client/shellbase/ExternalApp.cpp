/*
 * Answers whether a program is installed by searching PATH first and the desktop files second, and
 * starts programs from a command line given directly or read from QSettings. The check compares
 * names and never runs the program. Both startApp() overloads end in the same detached start, so a
 * started program outlives the client and its later failure is not reported.
 */
#include "ExternalApp.h"

#include <QDebug>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>

namespace {

// The [Desktop Entry] group of a desktop file: key -> value (no locale variants).
QHash<QString, QString> desktopEntry(const QString& path)
{
    QHash<QString, QString> entry;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return entry;
    bool inGroup = false;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            // Other groups, such as desktop actions, may carry an Exec of their own; leaving the
            // group here keeps them from overwriting the main one.
            inGroup = line == QLatin1String("[Desktop Entry]");
            continue;
        }
        // Splits at the first "=" only, so "Exec=env A=b prog" keeps "env A=b prog" as its value.
        const int equals = line.indexOf(QLatin1Char('='));
        if (!inGroup || line.startsWith(QLatin1Char('#')) || equals <= 0)
            continue;
        entry.insert(line.left(equals).trimmed(), line.mid(equals + 1).trimmed());
    }
    return entry;
}

// The program an Exec line starts, as a file name ("env A=b prog" starts prog).
QString execProgram(const QString& exec)
{
    // Quotes are honoured: "/opt/My App/run" in double quotes, followed by %U, is one word plus an
    // argument and yields "run".
    QStringList words = QProcess::splitCommand(exec);
    if (!words.isEmpty() && QFileInfo(words.first()).fileName() == QLatin1String("env")) {
        words.removeFirst();
        while (!words.isEmpty() && words.first().contains(QLatin1Char('=')))
            words.removeFirst();
    }
    return words.isEmpty() ? QString() : QFileInfo(words.first()).fileName();
}

// `program` is used as a name filter, so it must hold no wildcards; isExistApp() rejects them
// beforehand.
bool onPath(const QString& program)
{
    // Empty parts are dropped because QDir takes an empty path as the current folder.
    const QStringList folders = qEnvironmentVariable("PATH").split(QLatin1Char(':'), Qt::SkipEmptyParts);
    for (const QString& folder : folders) {
        // Name filters match regardless of case unless told otherwise.
        const QFileInfoList found = QDir(folder).entryInfoList({program}, QDir::Files | QDir::Executable);
        if (!found.isEmpty())
            return true;
    }
    return false;
}

bool hasDesktopEntry(const QString& program)
{
    for (const QString& folder : QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation)) {
        QDirIterator it(folder, {QStringLiteral("*.desktop")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const QHash<QString, QString> entry = desktopEntry(path);
            if (entry.value(QStringLiteral("Hidden")).compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
                continue; // deleted by the user
            // Removes only the last suffix: "org.example.Viewer.desktop" gives
            // "org.example.Viewer", which matches by its last section when "viewer" is asked for.
            const QString id = QFileInfo(path).completeBaseName();
            const bool named = id.compare(program, Qt::CaseInsensitive) == 0
                || id.section(QLatin1Char('.'), -1).compare(program, Qt::CaseInsensitive) == 0;
            const bool starts = execProgram(entry.value(QStringLiteral("Exec"))).compare(program, Qt::CaseInsensitive) == 0;
            if (!named && !starts)
                continue;
            // An entry whose program is gone is not an installed program.
            const QString tryExec = entry.value(QStringLiteral("TryExec"));
            // An absolute TryExec is tested as a file, a bare name is looked up on PATH, and an
            // entry without one is accepted as it is.
            if (!tryExec.isEmpty() && !(QFileInfo(tryExec).isAbsolute() ? QFileInfo(tryExec).isExecutable()
                                                                           : !QStandardPaths::findExecutable(tryExec).isEmpty()))
                continue;
            return true;
        }
    }
    return false;
}

} // namespace

bool ExternalApp::isExistApp(const QString& name)
{
    // Installed as Linux finds programs: an executable of that name on PATH, or a desktop entry
    // named after it or starting it; any case, as the name is matched on macOS. No shell runs.
    const QString program = name.trimmed();
    // Without this a name like "a*" would match any program starting with "a". The "+" also
    // refuses an empty name.
    static const QRegularExpression plainName(QStringLiteral("^[^/*?\\[\\]]+$"));
    if (!plainName.match(program).hasMatch())
        return false;
    return onPath(program) || hasDesktopEntry(program);
}

bool ExternalApp::quitApp(const QString&)
{
    return false;
}

bool ExternalApp::startApp(const QString& command)
{
    QStringList words = QProcess::splitCommand(command);
    // A blank command gives no words, and takeFirst() needs at least one.
    if (words.isEmpty())
        return false;
    const QString program = words.takeFirst();
    const bool started = QProcess::startDetached(program, words);
    if (!started)
        qWarning() << "external app: could not start" << program;
    return started;
}

bool ExternalApp::startApp(const QString& company, const QString& app, const QString& key, const QString& defaultPath)
{
    const QString path = getAppPathFromRegedit(company, app, key, defaultPath);
    // The stored value is split like a command line, so a path with spaces must be stored with
    // double quotes around it.
    return !path.isEmpty() && startApp(path);
}

QString ExternalApp::getAppPathFromRegedit(const QString& company, const QString& app, const QString& key,
                                           const QString& defaultPath)
{
    // QSettings by default also searches the company-wide and system-wide stores before
    // `defaultPath` applies. A key stored with an empty value counts as found, so the result is
    // empty and startApp() answers false.
    const QSettings settings(QSettings::NativeFormat, QSettings::UserScope, company, app);
    return settings.value(key, defaultPath).toString();
}
