#pragma once
// Scripting the scripted room server from a classroom test: one command, and its
// acknowledgement ("scripted", or "emitted" for an emit) waited for while the GUI thread runs.
#include "CSocketControl.h"
#include "CYqYavCore.h"
#include "ClassroomTestSupport.h"
#include "sio_peer.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QTest>

#include <vector>

namespace classroomtest {

// Leaving the class quits the room: enters it again for the next test (true once open).
inline bool reenterRoom(int settleMs = 20, int timeoutMs = 15000)
{
    CSocketControl* room = CSocketControl::instance();
    QTest::qWait(settleMs);
    if (room->isSocketOpened())
        return true;
    room->connectServer();
    return QTest::qWaitFor([room] { return room->isSocketOpened(); }, timeoutMs);
}

// The server reports a line taken at once; a loaded machine can hold its report back for seconds.
inline bool scriptRoom(sio_peers::NodePeer& server, const QString& line, int timeoutMs = 15000)
{
    const size_t before = server.reports().size();
    server.command(line);
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < timeoutMs) {
        const std::vector<QJsonObject> reports = server.reports();
        for (size_t i = before; i < reports.size(); ++i) {
            const QString event = reports[i].value(QStringLiteral("event")).toString();
            if (event == QLatin1String("scripted") || event == QLatin1String("emitted"))
                return true;
        }
        QTest::qWait(10);
    }
    return false;
}

// The teacher "1002" signed in for lesson @p lessonId on a 1366x768 screen, the core pointed at
// the scripted room server, whose init-connect then finds the lesson going on with its channel
// (the window enters the room itself). False when the server took no script.
inline bool signInTeacherForLesson(sio_peers::NodePeer& server, int lessonId, const QString& token)
{
    CYqYavCore* core = CYqYavCore::instance();
    core->initAppTheme();
    useScreen(QSize(1366, 768));
    core->appConfig.networkUrl.socketio_url = QString::fromStdString(server.url());
    core->courseInfo.lessonId = lessonId;
    signInAs(QStringLiteral("TEACHER"));
    core->loginInfo.selfInfo.userId = QStringLiteral("1002");
    core->loginInfo.accessToken = token;
    core->loginInfo.deviceId = QStringLiteral("dev");
    return scriptRoom(server, QStringLiteral("answer init_connect [{\"success\":true,\"data\":{\"progress\":\"IN_LESSON\","
                                             "\"realmStage\":\"LESSON_STARTED\",\"rtcRoom\":{\"roomId\":%1,\"uid\":1002,"
                                             "\"appId\":\"0123456789abcdef0123456789abcdef\",\"token\":\"rtc\"}}}]")
                                  .arg(lessonId));
}

// A classroom test's room: the core pointed at the scripted room server and the HTTP test server
// at `apiUrl`, the lesson road of the tests' windows stopped at its first request, and the room
// entered. Empty when it worked, else what failed.
inline QString enterScriptedRoom(sio_peers::NodePeer& server, const QString& apiUrl)
{
    CYqYavCore* core = CYqYavCore::instance();
    core->initAppTheme();
    core->initUIMess(QRect(0, 0, 1366, 768), 768, 1.0);
    core->appConfig.networkUrl.socketio_url = QString::fromStdString(server.url());
    core->appConfig.networkUrl.yav_api_url = apiUrl;
    core->loginInfo.accessToken = QStringLiteral("pk-token");
    core->loginInfo.deviceId = QStringLiteral("dev");
    core->courseInfo.lessonId = 9;
    if (!scriptRoom(server, QStringLiteral("never group_allocate_status")))
        return QStringLiteral("the room server took no script");
    CSocketControl* room = CSocketControl::instance();
    room->connectServer();
    if (!QTest::qWaitFor([room] { return room->isSocketOpened(); }, 15000))
        return QStringLiteral("the room did not open");
    return QString();
}

// Until the room server has reported nothing new for @p quietMs (at most @p timeoutMs): what the
// window sent while it settled is in.
inline void waitForQuiet(sio_peers::NodePeer& server, int quietMs = 500, int timeoutMs = 10000)
{
    QElapsedTimer clock;
    clock.start();
    size_t seen = server.reports().size();
    QElapsedTimer quiet;
    quiet.start();
    while (quiet.elapsed() < quietMs && clock.elapsed() < timeoutMs) {
        QTest::qWait(20);
        const size_t now = server.reports().size();
        if (now != seen) {
            seen = now;
            quiet.restart();
        }
    }
}

// The first arguments of the requests of that name the room server got from report `mark` on.
inline QList<QJsonObject> roomRequestsSince(sio_peers::NodePeer& server, size_t mark, const QString& name)
{
    QList<QJsonObject> found;
    const std::vector<QJsonObject> reports = server.reports();
    for (size_t i = mark; i < reports.size(); ++i) {
        if (reports[i].value(QStringLiteral("event")).toString() == QLatin1String("request")
            && reports[i].value(QStringLiteral("name")).toString() == name)
            found << reports[i].value(QStringLiteral("args")).toArray().at(0).toObject();
    }
    return found;
}

} // namespace classroomtest
