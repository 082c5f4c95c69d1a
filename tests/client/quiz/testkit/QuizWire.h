#pragma once
// What the answer machine's wire tests share: the scripted room server started and this
// client's room connection open.
#include "CSocketControl.h"
#include "WireWaits.h"
#include "sio_peer.h"

#include <QObject>

namespace quiztest {

// The core pointed at the room again after its state was reset.
inline void signInTo(const sio_peers::NodePeer& server)
{
    CYqYavCore* core = CYqYavCore::instance();
    core->appConfig.networkUrl.socketio_url = QString::fromStdString(server.url());
    core->courseInfo.lessonId = 7;
    core->loginInfo.accessToken = QStringLiteral("token");
}

// Starts the room server @p script and connects the facade to it (signed in as "me"); false,
// with the reason, when either does not happen.
inline bool openRoom(sio_peers::NodePeer& server, const QString& script, QString* why)
{
    if (!reqtest::startRoomServer(server, script, QStringLiteral("me"), why))
        return false;
    bool open = false;
    QObject guard;
    QObject::connect(CSocketControl::instance(), &CSocketControl::sigSignalResponse, &guard,
                     [&open](SignalEventType code, const QString&, int, void*) { open = open || code == SE_SOCKET_OPEN; });
    CSocketControl::instance()->connectServer();
    if (!reqtest::waitUntil([&open] { return open; }, 15000)) {
        *why = QStringLiteral("the room connection did not open");
        return false;
    }
    return true;
}

} // namespace quiztest
