#pragma once
// Starts other programs, tells whether one is installed and looks their path up in a settings
// store. Quits of other programs answer false on this platform. GUI thread only.
#include <QString>

class ExternalApp
{
public:
    // True when `name` (any case) is on PATH or has a desktop entry; no shell runs.
    static bool isExistApp(const QString& name);
    static bool quitApp(const QString& name);
    // Starts the command detached (split into program and arguments, no shell).
    static bool startApp(const QString& command);
    static bool startApp(const QString& company, const QString& app, const QString& key, const QString& defaultPath);
    // The value of `key` in the user's settings of `company`/`app` (on Linux the native store is
    // $XDG_CONFIG_HOME/<company>/<app>.conf); `defaultPath` when it has none.
    static QString getAppPathFromRegedit(const QString& company, const QString& app, const QString& key,
                                         const QString& defaultPath);
};
