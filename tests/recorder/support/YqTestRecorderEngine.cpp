/*
 * Runs the recorder inside the test process and talks to it through the client's end of the
 * message channel. start() prepares the folders, hands the recorder's entry to the manager, then
 * creates and starts the client object. Each message the client signals goes into one list, and
 * the wait methods search that list while they keep the event loop turning. Destruction winds this
 * down from the other side, recorder first and client object after it.
 */
#include "YqTestRecorderEngine.h"

#include "OBSApp.h"
#include "OBSBasic.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <obs.h>

#include <dlfcn.h>

YqTestRecorderEngine::YqTestRecorderEngine() = default;

// The order matters: the recorder quits while the client object still exists, and posted events
// run before the engine is checked, so that Quit() is called only if the engine is still up.
YqTestRecorderEngine::~YqTestRecorderEngine()
{
    // The recorder's own quit also stops its end of the channel.
    if (OBSBasic *recorder = main(); recorder && !recorder->Quitting())
        recorder->QuitOBS();
    QCoreApplication::sendPostedEvents();
    if (App()->EngineStarted())
        App()->Quit();
    m_client.reset();
    CYqYavOBSManager::setRecorderEntry(nullptr);
    CYqYavOBSManager::setRecorderLogOpenQuery(nullptr);
}

QString YqTestRecorderEngine::configDir()
{
    // Needs XDG_DATA_HOME to name a folder kept for tests, as start() deletes this folder with all
    // it holds.
    return qEnvironmentVariable("XDG_DATA_HOME") + "/YqYavClient/config";
}

QString YqTestRecorderEngine::logDir()
{
    return qEnvironmentVariable("XDG_DATA_HOME") + "/YqYavClient/logs";
}

bool YqTestRecorderEngine::start()
{
    const QString appDir = QCoreApplication::applicationDirPath();
    m_root = QDir::cleanPath(appDir + "/..");
    if (!appDir.endsWith("/root/bin")) {
        m_error = "the test program must lie in root/bin, not in " + appDir;
        return false;
    }
    if (!qEnvironmentVariableIsSet("DISPLAY")) {
        m_error = "no X display: the engine needs one (run under xvfb-run)";
        return false;
    }
    // The data beside the program, as the build lays it out for the client; no settings left.
    const QString dataDir = m_root + "/share/YqYavClient/obs-studio";
    const QString locale = qEnvironmentVariable("YQ_SOURCE_DIR") + "/recorder/data/locale/en-US.ini";
    QDir(configDir()).removeRecursively();
    // QFile::copy() refuses to overwrite, so a copy left by an earlier run has to go first.
    QFile::remove(dataDir + "/locale/en-US.ini");
    if (!QDir().mkpath(dataDir + "/locale") || !QFile::copy(locale, dataDir + "/locale/en-US.ini")) {
        m_error = "the translations can't be installed from " + locale;
        return false;
    }

    // The graphics driver stays loaded between engine starts, as in a client that keeps it;
    // unloaded, its process-wide set-up would read as leaked.
    for (const char *library : {"libobs-opengl.so.1", "libEGL_mesa.so.0", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"})
        dlopen(library, RTLD_NOW | RTLD_NODELETE);
    // As the client program does: the channel's start runs the linked recorder's entry.
    CYqYavOBSManager::setRecorderEntry(StartRecordProgram);
    CYqYavOBSManager::setRecorderLogOpenQuery([] { return true; });
    m_client = std::make_unique<CYqYavOBSControl>(RecordChannelEnd::Client,
                                                  QCoreApplication::applicationPid());
    // Connected before startOBS(), so a message sent during the start is kept too.
    QObject::connect(m_client.get(), &CYqYavOBSControl::sigMessage,
                     [this](YqYavOBSMessage message) { m_messages << message; });
    m_client->startOBS();
    if (!App()->EngineStarted()) {
        m_error = "the recorder did not start";
        return false;
    }
    if (!waitFor([](const YqYavOBSMessage &m) { return m.nType == Type_InitOBSSuccess; }, 30000)) {
        m_error = "no start-up message came through the channel";
        return false;
    }
    return true;
}

OBSBasic *YqTestRecorderEngine::main() const
{
    return qobject_cast<OBSBasic *>(App()->GetMainWindow());
}

void YqTestRecorderEngine::send(const YqYavOBSMessage &message)
{
    m_client->sendMessage(message);
}

bool YqTestRecorderEngine::waitFor(const std::function<bool(const YqYavOBSMessage &)> &match,
                                   int timeoutMs, YqYavOBSMessage *out)
{
    QElapsedTimer timer;
    timer.start();
    // The list is searched before any waiting, so a message that came earlier matches even with a
    // timeout of 0.
    do {
        for (int i = 0; i < m_messages.size(); ++i) {
            if (match(m_messages[i])) {
                if (out)
                    *out = m_messages[i];
                // Taken out, so that the next wait for the same type needs another message; those
                // passed over stay in order.
                m_messages.removeAt(i);
                return true;
            }
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    } while (timer.elapsed() < timeoutMs);
    return false;
}

// Writes *flag only when a reply came, so a caller must not read it after false.
bool YqTestRecorderEngine::waitForReply(YqYavOBSMessType command, bool *flag, int timeoutMs)
{
    YqYavOBSMessage reply;
    if (!waitFor([command](const YqYavOBSMessage &m) {
            return m.nType == Type_Response && m.spare == command;
        }, timeoutMs, &reply))
        return false;
    *flag = reply.flag;
    return true;
}
