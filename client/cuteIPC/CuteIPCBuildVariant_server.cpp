#include "CuteIPCBuildVariant.h"

#include "YqPrivateLogFile.h"

#include <QDateTime>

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
    const QDateTime now = QDateTime::currentDateTime();
    const QString prefix = QString::asprintf("[%d-%d-%d %d:%d:%d][%s():%d]", now.date().year(), now.date().month(),
                                             now.date().day(), now.time().hour(), now.time().minute(),
                                             now.time().second(), function, line);
    const QByteArray entry = "\n" + prefix.toUtf8() + '"' + text.toUtf8() + '"';
    // Opened and closed for every line, so that the file is complete whenever the server dies;
    // under the same rule as the server's own entries: the user's alone, never through a link.
    YqPrivateLogFile::append("./log/obs_log.log", entry.constData(), size_t(entry.size()));
}
