#include "ObsLog.h"
#include "ObsParentWatch.h"
#include "ObsServer.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>

#include <unistd.h>

int main(int argc, char *argv[])
{
    // Mesa's software renderer spends more on its many threads' hand-offs than it gains at
    // 15 fps: two render threads use about a fifth less CPU. Hardware drivers ignore this.
    setenv("LP_NUM_THREADS", "2", 0);
    const int windowNumber = ObsServer::windowNumber(argc, argv);
    const pid_t client = getppid();
    QCoreApplication app(argc, argv);
    auto *server = new ObsServer();
    // The client starts the server and is the only process that may call it.
    server->restrictToPeerPid(client);
    const QString name = ObsServer::socketName(argc, argv);
    if (!server->listen(name)) {
        // The name is another's (another user's socket, say): no client of ours can reach us.
        ObsLog::makeLogFolder();
        OBS_ERR("can't listen on %s: the name is taken, exiting", qPrintable(name));
        fprintf(stderr, "yqMacObsClient: can't listen on %s: the name is taken\n", qPrintable(name));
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
