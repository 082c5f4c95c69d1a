#include "ExternalApp.h"

#include <QDebug>
#include <QProcess>
#include <QSettings>

bool ExternalApp::isExistApp(const QString&)
{
    return false;
}

bool ExternalApp::quitApp(const QString&)
{
    return false;
}

bool ExternalApp::startApp(const QString& command)
{
    QStringList words = QProcess::splitCommand(command);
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
    return !path.isEmpty() && startApp(path);
}

QString ExternalApp::getAppPathFromRegedit(const QString& company, const QString& app, const QString& key,
                                           const QString& defaultPath)
{
    const QSettings settings(QSettings::NativeFormat, QSettings::UserScope, company, app);
    return settings.value(key, defaultPath).toString();
}
