/*
 * Prepares the process around the start of the Qt application: it sets environment and attributes,
 * turns the command line into Options, can restore a previous session, installs the translation
 * and makes termination signals quit through the event loop. Parsing collects its complaints as
 * notes, which logOptions() prints later. The signal handler and the event loop share one socket
 * pair, the only state kept between calls. prepareEnvironment() belongs before the application
 * object, quitOnTerminationSignals() after it.
 */
#include "YavClientStartup.h"

#include "YavClientGlobal.h"
#include "YqMacBridget.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDebug>
#include <QElapsedTimer>
#include <QSocketNotifier>
#include <QTranslator>

#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace YavClientStartup {

namespace {

const char kChromiumFlags[] =
    "--args --ignore-gpu-blacklist --disable-gpu-driver-bug-workarounds --enable-viewport "
    "--disable-renderer-accessibility --disable-gpu-memory-buffer-compositor-resources "
    "--disable-features=SurfaceSynchronization --create-default-gl-context";

struct DeclaredOption {
    const char* name;
    const char* defaultValue;
};

// In the launcher's order.
const DeclaredOption kOptions[] = {
    {"client_type", ""}, {"is_dump", "0"},  {"user_id", ""},       {"access_token", ""},
    {"class_id", "0"},   {"lesson_id", "0"}, {"multiple_open", "0"},
};

// The handler writes to [1] and the notifier reads from [0]; -1 means the pair does not exist yet.
int signalPipe[2] = {-1, -1};

void onTerminationSignal(int)
{
    const char byte = 1;
    // Only async-signal-safe calls here; a full pipe means a quit is already on its way.
    const ssize_t written = ::write(signalPipe[1], &byte, 1);
    (void)written;
}

// The first line of `fd` (without its end), at most 4 KiB, waited for at most `waitMs` in all.
QString readInputLine(int fd, int waitMs)
{
    // Read one byte at a time, so nothing after the line end is taken from the descriptor.
    QByteArray line;
    QElapsedTimer clock;
    clock.start();
    while (line.size() < 4096) {
        // The budget covers the whole line, not each byte: with 1000 ms allowed and 300 gone,
        // poll() gets 700. On timeout or end of input, what has arrived so far is the result.
        const qint64 left = waitMs - clock.elapsed();
        struct pollfd ready = {fd, POLLIN, 0};
        if (left <= 0 || ::poll(&ready, 1, int(left)) <= 0)
            break;
        char byte = 0;
        const ssize_t got = ::read(fd, &byte, 1);
        if (got <= 0 || byte == '\n')
            break;
        line += byte;
    }
    if (line.endsWith('\r'))
        line.chop(1);
    return QString::fromUtf8(line).trimmed();
}

} // namespace

// Blanks the access token inside argv itself, in both forms, "--access_token=abc" and
// "--access_token abc". An argument list built from the same argv afterwards holds an empty token.
void scrubSecretArguments(int argc, char** argv)
{
    // Plain loops: this may run before the C library's own initialisers.
    static const char kSecretOption[] = "access_token";
    const size_t nameLength = sizeof kSecretOption - 1;
    for (int i = 1; i < argc; ++i) {
        char* word = argv[i];
        if (!word || word[0] != '-')
            continue;
        // One or two dashes are accepted, as parseOptions() does.
        word += word[1] == '-' ? 2 : 1;
        size_t matched = 0;
        while (matched < nameLength && word[matched] == kSecretOption[matched])
            ++matched;
        if (matched != nameLength)
            continue;
        char* value = nullptr;
        // The name must end here: "--access_token_x" matches the prefix but yields no value. In
        // the two-word form the index also moves past the value, so it is not examined as an
        // option.
        if (word[nameLength] == '=')
            value = word + nameLength + 1;
        else if (word[nameLength] == '\0' && i + 1 < argc)
            value = argv[++i];
        // A lone "-" stays, because parseOptions() needs it to know that the token comes on the
        // input.
        if (!value || (value[0] == '-' && value[1] == '\0'))
            continue;
        // Every byte is overwritten, not just the first, since the rest would otherwise remain in
        // memory.
        for (char* byte = value; *byte; ++byte)
            *byte = '\0';
    }
}

// Must run before the application object is built: Qt reads the context-sharing and scaling
// attributes, and the platform variables, during its construction.
void prepareEnvironment()
{
    qputenv("QT_BEARER_POLL_TIMEOUT", QByteArray::number(10000000));
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", kChromiumFlags);
    QCoreApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QCoreApplication::setAttribute(Qt::AA_DontCreateNativeWidgetSiblings);
    if (YqMacBridget::judgeMacSysInfoOver11())
        qputenv("QT_MAC_WANTS_LAYER", "1");
    // On X11 the in-process recorder's engine draws with EGL on the GUI thread, and a thread
    // holding a current GLX context cannot make an EGL one current: the client's own contexts
    // use EGL as well.
    if (!qEnvironmentVariableIsSet("QT_XCB_GL_INTEGRATION"))
        qputenv("QT_XCB_GL_INTEGRATION", "xcb_egl");
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
}

// Bad arguments never stop the start: each problem becomes a note and the option keeps its
// default. May block for up to inputWaitMs, but only when the token is given as "-".
Options parseOptions(const QStringList& arguments, int input, int inputWaitMs)
{
    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    for (const DeclaredOption& declared : kOptions) {
        const QString name = QLatin1String(declared.name);
        QString description = name;
        description.replace(QLatin1Char('_'), QLatin1Char(' '));
        parser.addOption(QCommandLineOption(name, description, description, QLatin1String(declared.defaultValue)));
    }
    Options options;
    const bool parsed = parser.parse(arguments);
    // Unknown names also make parse() return false, so they are checked first; the other branch is
    // left for the remaining errors.
    const QStringList unknown = parser.unknownOptionNames();
    if (!unknown.isEmpty())
        options.notes << QStringLiteral("ignored unknown options: ") + unknown.join(QStringLiteral(", "));
    else if (!parsed) // a missing value; the text names the option, never a value
        options.notes << QStringLiteral("ignored: ") + parser.errorText().section(QLatin1Char('\n'), 0, 0);
    // Only the count is noted, as a free argument could be a stray value that should not reach the
    // log.
    if (!parser.positionalArguments().isEmpty())
        options.notes << QStringLiteral("ignored %1 free argument(s)").arg(parser.positionalArguments().size());

    options.student = parser.value(QStringLiteral("client_type")) == QLatin1String("student");
    // toInt() gives 0 for text that is not a number, so a garbled value counts as no request.
    options.restoreRequest = parser.value(QStringLiteral("is_dump")).toInt();
    options.multipleOpen = parser.value(QStringLiteral("multiple_open")).toInt();
    options.accessToken = parser.value(QStringLiteral("access_token"));
    if (options.accessToken == QLatin1String("-")) {
        options.accessTokenFromInput = true;
        options.accessToken = readInputLine(input, inputWaitMs);
        if (options.accessToken.isEmpty())
            options.notes << QStringLiteral("no access token came on standard input");
    }
    return options;
}

void logOptions(const Options& options)
{
    qInfo().noquote() << "startup: client" << (options.student ? "student" : "teacher-side")
                      << "restore request" << options.restoreRequest;
    if (options.accessTokenFromInput && !options.accessToken.isEmpty())
        qInfo().noquote() << "startup: the access token came on standard input";
    for (const QString& note : options.notes)
        qInfo().noquote() << "startup:" << note;
}

// Only a request of exactly 1 restores; the result is then whatever loadDumpInfo() makes of the
// four snapshot values.
bool restoreAfterCrash(const Options& options)
{
    if (options.restoreRequest != 1)
        return false;
    const QString uid = YqMacBridget::getUserInfoSnapshot(YqMacBridget::SnapshotUid);
    const QString token = YqMacBridget::getUserInfoSnapshot(YqMacBridget::SnapshotAccessToken);
    const QString classId = YqMacBridget::getUserInfoSnapshot(YqMacBridget::SnapshotClassId);
    const QString lessonId = YqMacBridget::getUserInfoSnapshot(YqMacBridget::SnapshotLessonId);
    return YavClientGlobal::loadDumpInfo(uid, token, classId, lessonId);
}

// Qt keeps only a pointer, so the caller's translator must outlive its use by the application.
// After a failed load it is installed empty and translates nothing.
void installTranslator(QTranslator& translator)
{
    if (!translator.load(QStringLiteral(":/res/language/zh.qm")))
        qInfo() << "startup: no translation; the source texts show";
    QCoreApplication::installTranslator(&translator);
}

// Needs an existing application object, which owns the notifier. `quit` runs from the event loop,
// not in the handler, so it may do what a signal handler must not.
void quitOnTerminationSignals(std::function<void()> quit)
{
    if (signalPipe[0] < 0) {
        // Both ends are non-blocking: the handler cannot hang on a full buffer, and the draining
        // loop below ends once the socket is empty.
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, signalPipe) != 0) {
            qWarning() << "startup: no termination-signal pipe; SIGTERM ends the process at once";
            return;
        }
    }
    auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [quit = std::move(quit)] {
        char buffer[16];
        // Emptying the socket first merges signals that arrived together into one quit() call; a
        // byte left behind would activate the notifier again.
        while (::read(signalPipe[0], buffer, sizeof buffer) > 0) {
        }
        qInfo() << "startup: termination signal; quitting";
        quit();
    });
    // The handlers go in last, so the descriptor they write to is already valid when the first
    // signal comes.
    struct sigaction action {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

} // namespace YavClientStartup
