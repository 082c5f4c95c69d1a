#pragma once

#include "yqyavcore_global.h"

#include <QString>

/// Absolute folder that holds the application, ending with "/"; empty until PrepareSettings().
YQYAVCORE_EXPORT extern QString gExeDir;
/// File name of the application; empty until PrepareSettings().
YQYAVCORE_EXPORT extern QString gExeName;

/// The path of the running application.
YQYAVCORE_EXPORT QString CurrentExecutablePath();

/// Crash catching of the client: reports of fatal signals go to data path + "/logs/crashes". A
/// start that finds a report of an earlier run keeps a crash notice for the next listener.
class YQYAVCORE_EXPORT CYqCrashReports
{
public:
    static void PrepareSettings();
    static void StartCatching();
    /// data path + "/logs/crashes".
    static QString crashDatabasePath();
    /// Moves the reports earlier runs left into the database's "bak" folder; true when there
    /// was one (the last run crashed).
    static bool setAsideEarlierReports();
    /// After a start that found a report of the last run: emits the core's sigCrashNotify, once
    /// per run (true then). Called by the window that reports it, once it listens.
    static bool notifyCrashOfLastRun();
};
