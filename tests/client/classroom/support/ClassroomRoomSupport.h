#pragma once
// The scripted room server of the classroom tests: a command, and the wait for its report.
#include "sio_peer.h"

#include <QElapsedTimer>
#include <QJsonObject>
#include <QTest>

namespace classroomtest {

// Sends a command line to the room server and waits (5 s at most) until it reports it done.
inline bool scriptRoom(sio_peers::NodePeer& server, const QString& line)
{
    const size_t before = server.reports().size();
    server.command(line);
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 5000) {
        const std::vector<QJsonObject> reports = server.reports();
        for (size_t i = before; i < reports.size(); ++i) {
            const QString event = reports[i].value(QStringLiteral("event")).toString();
            if (event == QLatin1String("scripted") || event == QLatin1String("emitted"))
                return true;
        }
        QTest::qWait(5);
    }
    return false;
}

} // namespace classroomtest
