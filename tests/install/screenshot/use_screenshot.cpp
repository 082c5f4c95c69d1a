// A user's program on the installed libyqScreenShot: its command-line parser (arguments, options,
// help, checked values) and its single-instance guard (a second process of the program reaches
// the first and ends).
#include "commandargument.h"
#include "commandlineparser.h"
#include "commandoption.h"
#include "singleapplication.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QProcess>

#include <cstdio>
#include <unistd.h>

namespace {

int failures = 0;

// Counts a failure and goes on; main returns 1 if the count is not 0.
void check(bool ok, const char* what)
{
    if (!ok) {
        std::fprintf(stderr, "FAIL: %s\n", what);
        ++failures;
    }
}

void checkCommandLine()
{
    CommandLineParser parser;
    QBuffer output;
    output.open(QIODevice::ReadWrite);
    // Sends the parser's messages and help into the buffer, where the checks below can read them.
    parser.setOutputDevice(&output);
    const CommandOption help = parser.addHelpOption();
    check(help.dashedNames() == QStringList({"-h", "--help"}), "the help option's names");

    const CommandArgument shot(QStringLiteral("shot"), QStringLiteral("Takes a capture"));
    check(!shot.isRoot() && CommandArgument().isRoot(), "the root argument is the empty one");
    CommandOption delay(QStringList{"d", "delay"}, QStringLiteral("Waits before the capture"), QStringLiteral("ms"),
                        QStringLiteral("0"));
    // toInt sets number to false for text such as "soon", and the checker then refuses the value.
    // The message has no full stop here; the parser adds it.
    delay.addChecker([](const QString& value) {
        bool number = false;
        value.toInt(&number);
        return number;
    }, QStringLiteral("The delay is a number of milliseconds"));
    // The argument has to be known before an option can be put under it, as the refused option for
    // "missing" shows.
    check(parser.AddArgument(shot), "AddArgument under the root");
    check(parser.AddOption(delay, shot), "AddOption under the argument");
    check(!parser.AddOption(delay, CommandArgument(QStringLiteral("missing"), QString())), "AddOption under no argument");

    // The first word is the program's name, which the usage line checked further down repeats.
    check(parser.parse({"consumer", "shot", "--delay=250"}), "parse of a good command line");
    check(parser.isSet(shot) && parser.isSet(delay), "isSet of the argument and its option");
    check(parser.value(delay) == QLatin1String("250"), "value of the option");
    check(parser.parse({"consumer", "shot", "-d", "40"}) && parser.value(delay) == QLatin1String("40"),
          "an option's value in the next word");

    // Clearing the byte array does not move the buffer's write position, so that is set back to
    // the start separately.
    output.buffer().clear();
    output.seek(0);
    check(!parser.parse({"consumer", "shot", "-d", "soon"}), "a value the checker refuses");
    check(output.buffer().contains("The delay is a number of milliseconds."), "the checker's message, with its period");

    output.buffer().clear();
    output.seek(0);
    // Asking for help counts as a successful parse, and after "shot" it prints that argument's
    // help.
    check(parser.parse({"consumer", "shot", "-h"}) && parser.isSet(help), "help of the argument");
    check(output.buffer().contains("Usage: consumer shot [shot-options]"), "the argument's usage line");
    check(output.buffer().contains("-d, --delay <ms>"), "the option in the help");
}

} // namespace

int main(int argc, char* argv[])
{
    // argv: prefix [second <name>]. Each run has a name of its own, so that runs side by side
    // never meet.
    const bool second = argc > 3 && qstrcmp(argv[2], "second") == 0;
    const QString name = second ? QString::fromLatin1(argv[3])
                                : QStringLiteral("yq-install-screenshot-%1").arg(::getpid());
    QCoreApplication::setApplicationName(name);
    // In the second process the constructor is expected not to return: it reaches the first
    // instance and ends the program with 0. The name must therefore be set before this line. If
    // the second process does get past it, exit code 3 makes the first one's check fail too.
    SingleApplication application(argc, argv);
    if (second) {
        std::fprintf(stderr, "FAIL: the second instance went on running\n");
        return 3;
    }
    check(application.isPrimary() && !application.isSecondary(), "the first process is the primary one");
    check(application.instanceId() == 0, "the primary's instance number");
    check(application.primaryPid() == ::getpid(), "the primary's process id in the instance block");
    check(!application.sendMessage("hello"), "the primary sends no message");

    int started = 0;
    // Connected before the child starts, so that its announcement cannot be missed.
    QObject::connect(&application, &SingleApplication::instanceStarted, [&started] { ++started; });
    QProcess other;
    other.setProcessChannelMode(QProcess::ForwardedChannels);
    other.start(QString::fromLocal8Bit(argv[0]), {QString::fromLocal8Bit(argv[1]), "second", name});
    check(other.waitForFinished(20000), "the second instance ended");
    check(other.exitStatus() == QProcess::NormalExit && other.exitCode() == 0, "the second instance exits 0");
    QElapsedTimer wait;
    wait.start();
    // waitForFinished does not run this thread's event loop, so the signal may arrive only here,
    // where events are processed in slices of about 50 ms for up to 10 seconds.
    while (started == 0 && wait.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    check(started == 1, "the primary was told of the second instance");

    checkCommandLine();
    if (failures)
        return 1;
    std::printf("ok: libyqScreenShot's command line and single-instance guard\n");
    return 0;
}
