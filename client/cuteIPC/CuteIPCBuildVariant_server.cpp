#include "CuteIPCBuildVariant.h"

#include <QDateTime>
#include <QFile>

bool CuteIPCBuildVariant::encodesImages()
{
    return false;
}

bool CuteIPCBuildVariant::isServerBuild()
{
    return true;
}

void CuteIPCBuildVariant::serverLog(const char *function, int line, const QString &text)
{
    // Opened and closed for every line, so that the file is complete whenever the server dies.
    QFile file(QStringLiteral("./log/obs_log.log"));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    const QDateTime now = QDateTime::currentDateTime();
    const QString prefix = QString::asprintf("[%d-%d-%d %d:%d:%d][%s():%d]", now.date().year(), now.date().month(),
                                             now.date().day(), now.time().hour(), now.time().minute(),
                                             now.time().second(), function, line);
    file.write("\n" + prefix.toUtf8() + '"' + text.toUtf8() + '"');
}
