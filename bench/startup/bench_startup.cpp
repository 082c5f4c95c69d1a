// From process start to the first window on the X display: the client program beside two bare
// Qt programs, one showing an empty QWidget and one showing a QWebEngineView with the same local
// sign-in page the client's first window loads (the fair reference, since that window is a web
// view), measured the same way in the same run (the window list polled every 2 ms). One
// unmeasured warm run each first, then 10 measured runs; read the median rows.
#include "IYqWindowSystem.h"
#include "httpserver/YqTestHttpServer.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>
#include <QWebEngineView>
#include <QWidget>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {

// A small sign-in page of our own, served locally to the client and to the reference alike.
const QByteArray kSignInPage = "<!doctype html><html><head><meta charset=\"utf-8\"><title>Sign in</title></head>"
                               "<body style=\"font-family:sans-serif\"><h1>Sign in</h1><form><input name=\"mobile\">"
                               "<input name=\"password\" type=\"password\"><button>Sign in</button></form></body></html>";

// Everything the started programs need, kept apart from the user's own settings: a temporary home,
// a local HTTP server and a private D-Bus session. The constructor stops at the first failure with
// the reason in error and ready still false, so callers must check ready before using env or the
// server. home is declared first and so is removed last, after the server and the bus are gone.
struct Environment {
    QTemporaryDir home;
    YqTestHttpServer server;
    QProcess bus;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    bool ready = false;
    QString error;

    Environment()
    {
        if (qEnvironmentVariableIsEmpty("DISPLAY")) {
            error = "no X display: run under xvfb-run";
            return;
        }
        // Has to succeed before the settings are written, because they contain this server's
        // addresses.
        if (!server.start()) {
            error = "the local server did not start";
            return;
        }
        // Paths without a reply of their own get this short JSON; only /login/ serves the page.
        server.setDefaultReply(YqTestHttpServer::Reply::json("{\"code\":1}"));
        server.setReply(QStringLiteral("/login/"), YqTestHttpServer::Reply::typed("text/html; charset=utf-8", kSignInPage));
        // --nofork keeps the daemon as our direct child, so that terminate() reaches it, and
        // --print-address=1 writes the bus address to its standard output, where it is read below.
        bus.start(QStringLiteral("dbus-daemon"), {"--session", "--nofork", "--nopidfile", "--print-address=1"});
        if (!bus.waitForStarted(5000) || !bus.waitForReadyRead(5000)) {
            error = "dbus-daemon is missing (package dbus)";
            return;
        }
        const QString data = home.filePath(QStringLiteral("data"));
        // This directory lies under the path given to the child as XDG_DATA_HOME further down; the
        // two must stay the same for the settings to be found.
        QDir().mkpath(data + QStringLiteral("/YqYavClient/config"));
        QSettings local(data + QStringLiteral("/YqYavClient/config/setting_core.ini"), QSettings::IniFormat);
        local.setValue(QStringLiteral("app_config/environment"), QStringLiteral("test"));
        // These five addresses lead to /x on the local server, which answers with the default
        // reply, so the times do not depend on remote servers.
        for (const char* key : {"socketio_url", "get_app_config_url", "yav_api_url", "tracker_url", "check_update_url"})
            local.setValue(QStringLiteral("network_url/") + QLatin1String(key), server.url(QStringLiteral("/x")));
        local.setValue(QStringLiteral("network_url/login_url"), server.url(QStringLiteral("/login/")));
        // Written to disk now, since another process is going to read the file.
        local.sync();
        env.insert(QStringLiteral("HOME"), home.path());
        env.insert(QStringLiteral("XDG_DATA_HOME"), data);
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
        // The daemon prints its address as one line; trimmed() removes the line break, which would
        // make the address invalid.
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QString::fromUtf8(bus.readLine()).trimmed());
        env.insert(QStringLiteral("YQ_CLIENT_NETWORK_DETECTION"), QStringLiteral("0"));
        // The window list is read over X11, so the programs must open X11 windows even if the
        // surrounding session prefers another platform.
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        // Chromium, on which Qt WebEngine is built, refuses to start as root with its sandbox on,
        // as happens in many containers.
        if (::geteuid() == 0)
            env.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
        ready = true;
    }
    ~Environment()
    {
        bus.terminate();
        bus.waitForFinished(3000);
    }
};

// Built at the first call, which comes from a benchmark and so after main has its application
// object. A process started with one of the --bare options never calls it and starts no server or
// bus.
Environment& environment()
{
    static Environment env;
    return env;
}

// Seconds from start to the process's first window of some size; negative when none came.
double timeToFirstWindow(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.setProcessEnvironment(environment().env);
    // Errors of the child stay visible on our error stream, while its standard output is thrown
    // away so it cannot mix with the benchmark's result table.
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.setStandardOutputFile(QProcess::nullDevice());
    CXcbWindowSystem windows;
    QElapsedTimer clock;
    // The clock starts before the process does, so creating the process and loading the program
    // count too.
    clock.start();
    process.start(program, arguments);
    if (!process.waitForStarted(5000))
        return -1;
    double seconds = -1;
    while (clock.elapsed() < 20000 && process.state() == QProcess::Running) {
        bool shown = false;
        // Other programs' windows are ruled out by the process id, and tiny helper windows by the
        // width: a 480 px reference window counts, a 1 px one does not.
        for (const YqWindowInfo& window : windows.onScreenWindows())
            shown = shown || (window.ownerPid == process.processId() && window.geometry.width() > 100);
        if (shown) {
            // Taken as soon as the window is seen. It can be late by about one polling pause plus
            // the time to read the window list.
            seconds = clock.nsecsElapsed() / 1e9;
            break;
        }
        QThread::msleep(2);
    }
    if (seconds < 0)
        fprintf(stderr, "bench_startup: %s: %s\n", qPrintable(arguments.value(0)),
                process.state() == QProcess::Running ? "no window within 20 s"
                                                     : qPrintable(QStringLiteral("ended with %1 before its first window").arg(process.exitCode())));
    ::kill(static_cast<pid_t>(process.processId()), SIGTERM);
    // Waits for the program to end, so that it does not compete with the next start for the
    // processor and the display. One that ignores the polite signal for 15 s is killed.
    if (!process.waitForFinished(15000)) {
        process.kill();
        process.waitForFinished(3000);
    }
    return seconds;
}

void runStartup(benchmark::State& state, const QString& program, const QStringList& arguments)
{
    if (!environment().ready) {
        state.SkipWithError(environment().error.toUtf8().constData());
        return;
    }
    // Static because each of the 10 repetitions enters this function anew, and the list must
    // outlive them.
    static QStringList warmed;
    if (!warmed.contains(program)) { // one unmeasured warm run per program
        warmed << program;
        if (timeToFirstWindow(program, arguments) < 0) {
            state.SkipWithError("no window came up");
            return;
        }
    }
    for (auto _ : state) {
        const double seconds = timeToFirstWindow(program, arguments);
        if (seconds < 0) {
            state.SkipWithError("no window came up");
            return;
        }
        // The time is handed over in seconds, as UseManualTime expects. Ending the program took
        // place inside timeToFirstWindow as well, but after the reading, so it is not counted.
        state.SetIterationTime(seconds);
    }
}

void BM_BareQtWidget(benchmark::State& state)
{
    // Starts this same executable again; main sees the option and shows the window instead of
    // running benchmarks.
    runStartup(state, QCoreApplication::applicationFilePath(), {QStringLiteral("--bare-widget")});
}

void BM_BareWebView(benchmark::State& state)
{
    // Checked here as well as in runStartup, because the page address below is already asked from
    // the server while the arguments are being built.
    if (!environment().ready) {
        state.SkipWithError(environment().error.toUtf8().constData());
        return;
    }
    runStartup(state, QCoreApplication::applicationFilePath(),
               {QStringLiteral("--bare-webview"), environment().server.url(QStringLiteral("/login/"))});
}

void BM_ClientFirstWindow(benchmark::State& state)
{
    runStartup(state, QStringLiteral(YQ_CLIENT_PROGRAM), {"-client_type", "student"});
}

} // namespace

// One start per repetition makes each of the 10 samples a single start, and the aggregates are
// taken over those. The median is little moved by one slow start.
BENCHMARK(BM_BareQtWidget)->UseManualTime()->Iterations(1)->Repetitions(10)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareWebView)->UseManualTime()->Iterations(1)->Repetitions(10)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClientFirstWindow)->UseManualTime()->Iterations(1)->Repetitions(10)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // Both --bare options are tested before anything else, so the reference processes carry no
    // benchmark setup in their start time.
    if (argc > 1 && std::strcmp(argv[1], "--bare-widget") == 0) {
        // The reference: one empty widget, then wait to be ended.
        QApplication app(argc, argv);
        QWidget widget;
        widget.resize(480, 320);
        widget.show();
        // Runs until the measuring process sends SIGTERM, which ends it by default.
        return app.exec();
    }
    if (argc > 2 && std::strcmp(argv[1], "--bare-webview") == 0) {
        // The fair reference: one web view loading the client's sign-in page.
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
        // Created only after the attribute is set: Qt WebEngine needs shared OpenGL contexts, and
        // the attribute has no effect on an application object that already exists.
        QApplication app(argc, argv);
        QWebEngineView view;
        view.resize(480, 320);
        // The page address, passed as the second argument by BM_BareWebView.
        view.load(QUrl(QString::fromLocal8Bit(argv[2])));
        view.show();
        return app.exec();
    }
    // The measuring process opens no window itself, so the core application is enough; QProcess
    // and applicationFilePath() rely on it.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
