#pragma once
// What the Qt fuzzers share: Qt's log silenced (a fuzzer's inputs are mostly wrong on purpose),
// one application object and the fuzzer's fixture, made on first use and kept for the whole run.
#include <QtGlobal>

namespace fuzzsupport {

inline void silenceQtLog()
{
    static const bool installed = (qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {}), true);
    (void)installed;
}

// `name` must outlive the run (a literal). The application is never destroyed: what it keeps
// for the process (the web engine's threads among it) stays whole until the process ends, and
// the leak check at exit does not take it for lost.
template <typename Application>
Application& application(const char* name)
{
    static int argc = 1;
    static char* argv[] = {const_cast<char*>(name), nullptr};
    static Application* app = new Application(argc, argv);
    return *app;
}

// The fuzzer's own fixture, made once after the application; Qt's log silenced first.
template <typename Application, typename Fixture>
Fixture& fixture(const char* name)
{
    silenceQtLog();
    application<Application>(name);
    static Fixture instance;
    return instance;
}

} // namespace fuzzsupport
