#pragma once
// The set-up of a classroom test against the scripted room server: the room server started, the
// credentials in memory, the HTTP test server answering every path with an empty success, the
// backend client, and a network detection that probes nothing for the windows.
#include "ActivitiesSeatServices.h"
#include "CDovivavMainWindow.h"
#include "CMemoryCredentialStore.h"
#include "CTableMicController.h"
#include "CYqNetworkRequest.h"
#include "ClassroomRoomScript.h"
#include "ClassroomSeatServices.h"
#include "ClassroomStudentsHooks.h"
#include "ClassroomTestSupport.h"
#include "RoomsSeatServices.h"
#include "YqMacBridget.h"
#include "httpserver/YqTestHttpServer.h"
#include "sio_peer.h"

#include <QObject>
#include <QString>

namespace classroomtest {

// What main() installs for the roster, the on-stage gate, the seats and the rooms.
inline void installRosterAndSeatHooks()
{
    ClassroomStudentsHooks::install();
    CTableMicController::installHooks();
    ActivitiesSeatServices::install();
    RoomsSeatServices::install();
    ClassroomSeatServices::install();
}

struct RoomFixture {
    sio_peers::NodePeer server;
    CMemoryCredentialStore credentials;
    YqTestHttpServer http;
    QuietDetection detection;

    // Empty when all started, else what failed. The backend client is @p owner's.
    QString start(QObject* owner)
    {
        sio_peers::logOtherThreadsToStandardError();
        QString why;
        if (!sio_peers::harnessReady(&why))
            return why;
        if (!server.start(QStringLiteral(YQ_SCRIPTED_ROOM_SERVER), {}))
            return QStringLiteral("the room server did not start");
        YqMacBridget::setCredentialStore(&credentials);
        if (!http.start())
            return QStringLiteral("the HTTP test server did not start");
        http.setDefaultReply(YqTestHttpServer::Reply::envelope("0", "", "null"));
        new CYqNetworkRequest(owner);
        CDovivavMainWindow::setNetworkDetection(&detection);
        return QString();
    }

    // The update service at "/check.json" offers @p role ("student", "teacher") an update to
    // start in the browser, forced or not; offerNoUpdate() takes it back.
    void offerUpdate(const QByteArray& role, bool forced)
    {
        const QByteArray packet = http.url(QStringLiteral("/packet.json")).toUtf8();
        http.setReply(QStringLiteral("/check.json"),
                      YqTestHttpServer::Reply::json("{\"code\":0,\"data\":{\"deployment\":{\"packetUrl\":\"" + packet + "\"}}}"));
        http.setReply(QStringLiteral("/packet.json"),
                      YqTestHttpServer::Reply::json("{\"mac\":{\"" + role + "\":{\"default\":{\"updateType\":\"REMIND\","
                                                    + (forced ? "\"forcedToUpdate\":true," : "")
                                                    + "\"updateContent\":\"x\",\"macDownloadUrl\":\"https://d.example.test/\"}}}}"));
    }
    void offerNoUpdate() { http.setReply(QStringLiteral("/check.json"), YqTestHttpServer::Reply::json("{}")); }

    // The room entered as enterScriptedRoom() does, the backend at the HTTP server's "/api".
    QString enterRoom() { return enterScriptedRoom(server, http.url(QStringLiteral("/api"))); }

    // The same, and a later init-connect of the road left unanswered: an empty answer would end
    // the class for want of its media parameters, while the test gives its windows their lesson.
    QString enterRoomForTheTestsLesson()
    {
        const QString failed = enterRoom();
        if (!failed.isEmpty())
            return failed;
        if (!scriptRoom(server, QStringLiteral("never init_connect")))
            return QStringLiteral("the room server took no script");
        return QString();
    }
};

} // namespace classroomtest
