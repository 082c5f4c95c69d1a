#include "ObsLog.h"
#include "ObsServer.h"

#include <QCoreApplication>

#include <cstdlib>

#include <unistd.h>

int main(int argc, char *argv[])
{
    // Mesa's software renderer spends more on its many threads' hand-offs than it gains at
    // 15 fps: two render threads use about a fifth less CPU. Hardware drivers ignore this.
    setenv("LP_NUM_THREADS", "2", 0);
    const int windowNumber = ObsServer::windowNumber(argc, argv);
    QCoreApplication app(argc, argv);
    // The client starts the server and is the only process that may call it.
    ObsServer::restrictToPeerPid(getppid());
    auto *server = new ObsServer();
    server->listen(ObsServer::socketName(argc, argv));
    if (access(ObsLog::logFolder, F_OK) == 0)
        OBS_LOG("\\n ====version info: %s,win_id:%d \\n", ObsServer::yqGetVersion(), windowNumber);
    const int result = app.exec();
    delete server;
    return result;
}
