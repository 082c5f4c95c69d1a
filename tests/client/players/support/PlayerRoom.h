#pragma once
// The room of the players' wire tests: the scripted socket.io room server started on 127.0.0.1
// and the program's room socket connected to it as `userId` of lesson 7.
#include "CSocketControl.h"
#include "CYqYavCore.h"
#include "PlayerTestSupport.h"
#include "sio_peer.h"

#include <QTest>

namespace PlayerTest {

// False, with the reason in `why`, when the server or the connection did not come up.
inline bool openRoom(sio_peers::NodePeer& server, const QString& script, const QString& userId, QString* why)
{
    qRegisterMetaType<int64_t>("int64_t");
    sio_peers::logOtherThreadsToStandardError();
    if (!sio_peers::harnessReady(why))
        return false;
    if (!server.start(script, {})) {
        *why = QStringLiteral("the scripted room server did not start");
        return false;
    }
    CYqYavCore* core = CYqYavCore::instance();
    core->appConfig.networkUrl.socketio_url = QString::fromStdString(server.url());
    core->courseInfo.lessonId = 7;
    core->loginInfo.selfInfo.userId = userId;
    core->loginInfo.accessToken = QStringLiteral("token");
    core->loginInfo.deviceId = QStringLiteral("dev");
    CSocketControl::instance()->connectServer();
    if (!waitUntil([] { return CSocketControl::instance()->isSocketOpened(); }, 15000)) {
        *why = QStringLiteral("the room socket did not open");
        return false;
    }
    // The namespace's join follows the open.
    QTest::qWait(300);
    return true;
}

} // namespace PlayerTest
