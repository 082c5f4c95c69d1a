#include "ObsLog.h"
#include "ObsServer.h"

#include <QCoreApplication>

#include <unistd.h>

int main(int argc, char *argv[])
{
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
