#pragma once
// The room of the feature channels' wire tests: the scripted socket.io 2.5.1 room server on
// 127.0.0.1 (YQ_SCRIPTED_ROOM_SERVER), the facade connected to it as the teacher, and the steps
// each test's start, cases and rounds repeat. The test keeps its own log of the facade's
// results; the room waits on how much of it has arrived and drops it between cases.
#include "WireWaits.h"

#include "CSocketControl.h"
#include "sio_peer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

#include <functional>

#ifndef YQ_SCRIPTED_ROOM_SERVER
#error "the test defines YQ_SCRIPTED_ROOM_SERVER, the scripted room server's script"
#endif

namespace reqtest {

class ChannelWireRoom
{
public:
    // @p arrived counts what the test's log holds, @p drop forgets it (freeing what it owns).
    ChannelWireRoom(std::function<int()> arrived, std::function<void()> drop)
        : m_arrived(std::move(arrived)), m_drop(std::move(drop))
    {
    }

    // The test's start (initTestCase): the server up and the facade's socket open, else a failure.
    void open()
    {
        sio_peers::logOtherThreadsToStandardError();
        QString why;
        QVERIFY2(startRoomServer(m_server, QStringLiteral(YQ_SCRIPTED_ROOM_SERVER), QStringLiteral("teacher"), &why),
                 qPrintable(why));
        CSocketControl::instance()->connectServer();
        QVERIFY2(waitUntil([] { return CSocketControl::instance()->isSocketOpened(); }, 15000), "the room did not open");
    }

    // The test's end (cleanupTestCase): the facade's connection closed and freed (a failure when
    // a client was left), the server stopped.
    void close()
    {
        const bool closed = closeRoom();
        settle(50);
        m_drop();
        m_server.stop();
        QVERIFY2(closed, "a room client was left");
    }

    // A case's start: what earlier cases left has arrived and is dropped; requests count from here.
    void beginCase()
    {
        settle(50);
        m_drop();
        m_seen = m_server.reports().size();
    }

    // Returns once nothing has arrived for @p quietMs.
    void settle(int quietMs) { waitUntilQuiet(m_arrived, quietMs); }

    // Hands the server a command line; a failure if it does not take it.
    void script(const QString& line)
    {
        QVERIFY2(scriptServer(m_server, line), qPrintable(QStringLiteral("the server did not take: ") + line));
    }

    // The next request the server saw since the case began (or the last one found).
    bool nextRequest(QJsonObject* found, int timeoutMs = 5000) { return reqtest::nextRequest(m_server, m_seen, found, timeoutMs); }

    // The one request a case sent: true when it came and nothing followed within 100 ms.
    bool sentOnce(QJsonObject* sent)
    {
        QJsonObject after;
        return nextRequest(sent) && !nextRequest(&after, 100);
    }

    // A wire-form row: the one request the case sent is @p event with the arguments @p args (a
    // JSON array, compared as Qt reads it) and asks for an acknowledgement.
    void expectSentOnce(const QString& event, const QString& args)
    {
        QJsonObject sent;
        QVERIFY(sentOnce(&sent));
        QCOMPARE(sent.value(QStringLiteral("name")).toString(), event);
        QCOMPARE(sent.value(QStringLiteral("args")).toArray(), QJsonDocument::fromJson(args.toUtf8()).array());
        QVERIFY(sent.value(QStringLiteral("ack")).toBool());
    }

    // A round's student: a second room client connected, @p bind run on its socket (to bind the
    // student's channel there) and what its joining raised settled.
    bool connectStudent(sio::client& student, const std::function<void(sio::socket::ptr)>& bind)
    {
        if (!connectSecondClient(student, m_server.url()))
            return false;
        bind(student.socket());
        settle(100);
        return true;
    }

    sio_peers::NodePeer& server() { return m_server; }
    size_t& seen() { return m_seen; }

private:
    std::function<int()> m_arrived;
    std::function<void()> m_drop;
    sio_peers::NodePeer m_server;
    size_t m_seen = 0;
};

} // namespace reqtest
