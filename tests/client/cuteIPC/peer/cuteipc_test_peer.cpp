// Second process of the peer tests.
//   cuteipc_test_peer serve <name> [as-nobody]   serve CuteIPCTestPeerService on a local name
//   cuteipc_test_peer serve-tcp                  serve it on a loopback port
//   cuteipc_test_peer call-as-nobody <name>      as user nobody, try a call of add(1, 2)
// A server prints "READY <name or port>" once it listens.
#include "CuteIPCInterface.h"
#include "CuteIPCTestPeerService.h"

#include <QCoreApplication>
#include <QTextStream>

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdio>

namespace {

bool dropToNobody()
{
    const passwd *nobody = ::getpwnam("nobody");
    if (!nobody)
        return false;
    return ::setgroups(0, nullptr) == 0 && ::setgid(nobody->pw_gid) == 0 && ::setuid(nobody->pw_uid) == 0;
}

void announce(const QString &what)
{
    std::printf("READY %s\n", qPrintable(what));
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    registerCuteIPCTestTypes();
    const QStringList arguments = app.arguments();
    const QString mode = arguments.value(1);

    if (mode == QLatin1String("serve")) {
        if (arguments.value(3) == QLatin1String("as-nobody") && !dropToNobody())
            return 2;
        CuteIPCTestPeerService service;
        if (!service.listen(arguments.value(2)))
            return 1;
        announce(service.serverName());
        return app.exec();
    }
    if (mode == QLatin1String("serve-tcp")) {
        CuteIPCTestPeerService service;
        if (!service.listenTcp())
            return 1;
        announce(QString::number(service.tcpPort()));
        return app.exec();
    }
    if (mode == QLatin1String("call-as-nobody")) {
        if (!dropToNobody())
            return 2;
        CuteIPCInterface client;
        client.setReplyTimeout(2000);
        client.connectToServer(arguments.value(2));
        int sum = 0;
        const bool called = client.call(QStringLiteral("add"), Q_RETURN_ARG(int, sum), Q_ARG(int, 1), Q_ARG(int, 2));
        std::printf("%s %d\n", called ? "CALLED" : "REFUSED", sum);
        std::fflush(stdout);
        return 0;
    }
    return 64;
}
