#pragma once
// The start-up steps of the client program, apart from main() so that tests reach them.
// Main thread only.
#include <QString>
#include <QStringList>

#include <functional>

class QTranslator;

namespace YavClientStartup {

// The launcher's options, read in single-dash word mode ("-client_type student" or
// "-client_type=student"). Undeclared or malformed options are ignored.
struct Options {
    bool student = false;      // client_type is exactly "student"
    int restoreRequest = 0;    // is_dump as a decimal integer; not a number counts as 0
    int multipleOpen = 0;      // read, no effect
    // The launcher's token: the option's value, or with "-access_token -" the first line of
    // standard input (then it never stands on a command line).
    QString accessToken;
    bool accessTokenFromInput = false;
    QStringList notes;         // what was ignored, for the log; never a value of an option
};

// Steps before the application object exists: the process's own environment variables and
// the application attributes.
void prepareEnvironment();

// Overwrites the value of the launcher's access token in the argument vector itself, so that
// /proc/<pid>/cmdline shows it to other users of the machine no longer (it did while the loader
// loaded the libraries, before any code of the process ran). The option stays (its value reads
// as empty); every other argument is left as it is, and so is the value "-" (the token comes on
// standard input). Uses no library state: the program runs it before the libraries'
// initialisers, and again first thing in main().
void scrubSecretArguments(int argc, char** argv);

// Reads the argument list (argv[0] first). Never prints, never stops the start-up. With
// "-access_token -" the token is the first line of `input` (standard input by default), waited
// for at most `inputWaitMs`.
Options parseOptions(const QStringList& arguments, int input = 0, int inputWaitMs = 3000);

// Writes the options to the log: the values that matter and the ignored options by name only.
// The access token and the other ids are never written.
void logOptions(const Options& options);

// The crash restore: only for a restore request of exactly 1 reads the snapshot and the dump
// file; true when the lesson was restored into the core.
bool restoreAfterCrash(const Options& options);

// Loads ":/res/language/zh.qm" into `translator` and installs it; a failed load leaves the
// source texts.
void installTranslator(QTranslator& translator);

// SIGTERM and SIGINT end the client through its normal quit sequence: `quit` runs on the main
// thread from the event loop. Call once, after the application object exists.
void quitOnTerminationSignals(std::function<void()> quit);

} // namespace YavClientStartup
