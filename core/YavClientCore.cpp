/*
 * Launches the log uploader as a separate process. startLogsReport() takes the program path, the
 * arguments and the standard input from the three functions above it, two of which read the login,
 * course and configuration data of the CYqYavCore singleton at the moment of the call.
 */
#include "YavClientCore.h"

#include "CYqYavCore.h"
#include "YqScramble.h"
#include "process/YqDetachedProcess.h"

#include <QCoreApplication>
#include <QDebug>

namespace YavClientCore {

QString logReportProgramPath()
{
    // By its absolute path: never whatever a PATH look-up would find.
    return QCoreApplication::applicationDirPath() + QStringLiteral("/YqYavReport");
}

QStringList logReportArguments()
{
    const CYqYavCore* core = CYqYavCore::instance();
    // With no current user id, the id of the last login is sent instead.
    const QString userId = core->loginInfo.selfInfo.userId.isEmpty() ? core->loginInfo.lastLoginUid
                                                                     : core->loginInfo.selfInfo.userId;
    return {
        QStringLiteral("--app_environment=") + core->appConfig.environment,
        QStringLiteral("--request_url=")
            + QStringLiteral("%1/yav-vomble/ossSts/getQTToken").arg(core->appConfig.networkUrl.yav_api_url),
        QStringLiteral("--class_id=") + QString::number(core->courseInfo.classId),
        QStringLiteral("--lesson_id=") + QString::number(core->courseInfo.lessonId),
        QStringLiteral("--user_id=") + userId,
    };
}

QByteArray logReportInput()
{
    // The token stays off the command line, where every user of the machine could read it.
    return "--request_key=" + encodeString(CYqYavCore::instance()->loginInfo.accessToken).toUtf8() + '\n';
}

void startLogsReport()
{
    // The outcome is only logged; the caller is not told when the start fails.
    const bool started = YqDetachedProcess::start(logReportProgramPath(), logReportArguments(), logReportInput());
    qDebug() << "launch report cmd :" << (started ? "true" : "false");
}

void startCrashService() {}

void quitCrashService() {}

} // namespace YavClientCore
