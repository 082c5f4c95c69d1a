#pragma once

#include "yqyavcore_global.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

/// Services of the core callable without an object.
namespace YavClientCore {

/// The outside log-report uploader, in the application folder.
YQYAVCORE_EXPORT QString logReportProgramPath();
/// Its arguments; the access token is not among them (see logReportInput()).
YQYAVCORE_EXPORT QStringList logReportArguments();
/// What the uploader reads on its standard input: "--request_key=" and the scrambled token.
YQYAVCORE_EXPORT QByteArray logReportInput();
/// Starts the uploader detached; it outlives the client.
YQYAVCORE_EXPORT void startLogsReport();

YQYAVCORE_EXPORT void startCrashService();
YQYAVCORE_EXPORT void quitCrashService();

} // namespace YavClientCore
