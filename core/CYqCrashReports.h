#pragma once

#include "yqyavcore_global.h"

#include <QString>

/// Absolute folder that holds the application, ending with "/"; empty until PrepareSettings().
YQYAVCORE_EXPORT extern QString gExeDir;
/// File name of the application; empty until PrepareSettings().
YQYAVCORE_EXPORT extern QString gExeName;

/// The path of the running application.
YQYAVCORE_EXPORT QString CurrentExecutablePath();

/// Crash catching of the client: reports of fatal signals go to data path + "/logs/crashes".
class YQYAVCORE_EXPORT CYqCrashReports
{
public:
    static void PrepareSettings();
    static void StartCatching();
    /// data path + "/logs/crashes".
    static QString crashDatabasePath();
};
