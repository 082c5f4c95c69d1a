#pragma once

#include <QString>

/// A lean in-process crash catcher: on a fatal signal it writes one report (signal, time, back
/// trace) into a folder, then lets the process die of that signal. It starts no thread and
/// installs nothing that runs at exit, so a clean exit is never held up.
namespace YqCrashCatcher {

/// Installs the handlers; reports go to `reportDir`, which must exist. False when the folder
/// path is unusable or the handlers cannot be installed.
bool start(const QString& reportDir);
bool isStarted();

/// File names of the reports are "crash-<seconds since 1970>-<pid>.txt".
QString reportFilePattern();

} // namespace YqCrashCatcher
