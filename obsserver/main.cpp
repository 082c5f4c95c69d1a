#include "ObsLog.h"
#include "ObsParentWatch.h"
#include "ObsServer.h"
#include "YqLocalIpc.h"

#include <QCoreApplication>

#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>

#include <unistd.h>

int main(int argc, char *argv[])
{
    // The window source reads its window on a thread and X connection of its own.
    XInitThreads();
    // Mesa's software renderer spends more on its many threads' hand-offs than it gains at
    // 15 fps: two render threads use about a fifth less CPU. Hardware drivers ignore this.
    setenv("LP_NUM_THREADS", "2", 0);
    const int windowNumber = ObsServer::windowNumber(argc, argv);
    const pid_t client = getppid();
    QCoreApplication app(argc, argv);
    auto *server = new ObsServer();
    // The client starts the server and is the only process that may call it.
    server->restrictToPeerPid(client);
    QString why;
    const QString name = YqLocalIpc::privateSocketPath(ObsServer::socketName(argc, argv, client), &why);
    if (name.isEmpty() || !server->listen(name)) {
        // No folder of this user's own, or a server of this client answers at the name already
        // (the service's log line says which): no client of ours can reach us.
        why = name.isEmpty() ? QStringLiteral("no folder of this user's own: ") + why : name;
        ObsLog::makeLogFolder();
        OBS_ERR("can't listen on %s, exiting", qPrintable(why));
        fprintf(stderr, "yqMacObsClient: can't listen on %s\n", qPrintable(why));
        delete server;
        return 1;
    }
    if (access(ObsLog::logFolder, F_OK) == 0)
        OBS_LOG("\\n ====version info: %s,win_id:%d \\n", ObsServer::yqGetVersion(), windowNumber);
    // Without its client nobody stops the run: finish the file, then end as the client's exit
    // call does. The engine's threads still run, so the process never returns from main: the
    // libraries' finalisers would run under them.
    ObsParentWatch watch(client);
    QObject::connect(&watch, &ObsParentWatch::parentGone, &app, [server, client] {
        OBS_ERR("the client (process %d) has ended: stopping the outputs and exiting", int(client));
        server->yqStopRecording();
        server->yqStopPush();
        server->yqObsExit();
    });
    watch.start();
    const int result = app.exec();
    delete server;
    return result;
}
