#pragma once
// The scripted socket.io 2.5.1 room server on 127.0.0.1 for the seat tests: started with the
// facade connected to it as the teacher "t1", and the requests it received since a mark, as
// "name args" lines.
#include "CSocketControl.h"
#include "CYqYavCore.h"
#include "sio_peer.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

#ifndef YQ_SCRIPTED_ROOM_SERVER
#error "the test defines YQ_SCRIPTED_ROOM_SERVER, the scripted room server's script"
#endif

class SeatRoom
{
public:
    // The test's start: a failure when the server does not start or the facade does not connect.
    void open()
    {
        sio_peers::logOtherThreadsToStandardError();
        QString why;
        QVERIFY2(sio_peers::harnessReady(&why), qPrintable(why));
        QVERIFY2(m_server.start(QStringLiteral(YQ_SCRIPTED_ROOM_SERVER), {}), "the scripted room server did not start");
        CYqYavCore* core = CYqYavCore::instance();
        core->appConfig.networkUrl.socketio_url = QString::fromStdString(m_server.url());
        core->courseInfo.lessonId = 7;
        core->loginInfo.selfInfo.userId = QStringLiteral("t1");
        core->loginInfo.selfInfo.role = QStringLiteral("TEACHER");
        core->loginInfo.deviceId = QStringLiteral("dev");
        CSocketControl::instance()->connectServer();
        QTRY_VERIFY_WITH_TIMEOUT(CSocketControl::instance()->isSocketOpened(), 15000);
    }

    void close()
    {
        CSocketControl::instance()->quit(11);
        m_server.stop();
    }

    // Requests count from here on; what earlier cases sent has arrived first.
    void mark()
    {
        QTest::qWait(50);
        m_seen = m_server.reports().size();
    }

    QStringList sent()
    {
        QStringList out;
        const std::vector<QJsonObject> reports = m_server.reports();
        for (size_t i = m_seen; i < reports.size(); ++i) {
            const QJsonObject& r = reports[i];
            if (r.value("event").toString() == QLatin1String("request"))
                out << r.value("name").toString() + QLatin1Char(' ')
                           + QString::fromUtf8(QJsonDocument(r.value("args").toArray()).toJson(QJsonDocument::Compact));
        }
        return out;
    }

    // What was sent once @p count requests are in (or after 10 s).
    QStringList waitForSent(int count)
    {
        QElapsedTimer clock;
        clock.start();
        while (sent().size() < count && clock.elapsed() < 10000)
            QTest::qWait(10);
        return sent();
    }

    // The case sent exactly @p request, or nothing when it is empty (checked after a short wait).
    bool sentOnly(const QString& request)
    {
        if (request.isEmpty()) {
            QTest::qWait(100);
            return sent().isEmpty();
        }
        return waitForSent(1) == QStringList{request};
    }

private:
    sio_peers::NodePeer m_server;
    size_t m_seen = 0;
};
