// Server events end to end: the room connects to a real socket.io 2.5.1 server on 127.0.0.1,
// which sends events back on request ("push"); each one reaches its handler on the network
// thread and its results arrive on this thread, in order, with their payloads.
#include "CSocketControl.h"
#include "CSocketControlImpl.h"
#include "CYqYavCore.h"
#include "EventRecorder.h"
#include "sio_peer.h"

#include <QtTest>

using socket_events::EventRecorder;

// One client connection and one server process serve all the tests. Slots run in declaration
// order: initTestCase starts the server, fills the core's settings and connects, each test then
// pushes requests and compares what the recorder holds once settle returns, and cleanupTestCase
// tears everything down. The recorder is shared, so it is cleared before each round of pushes. The
// kick test reconnects and so leaves a different client behind.
class SocketEventsPeerTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void eventsArriveWithTheirResults_data();
    void eventsArriveWithTheirResults();
    void kickOfAnEarlierSessionIsSwallowed();

private:
    CSocketControlImpl* impl() { return CSocketControl::instance()->implementation(); }
    bool connectRoom();
    // Asks the server to send @p event with the arguments of the JSON array text @p args.
    void push(const QString& event, const QString& args);
    // Waits for @p count entries, then a little longer for any that should not come.
    QStringList settle(int count);

    sio_peers::NodePeer m_server;
    // Stays null until the server has started, so deleting it after an early failure in
    // initTestCase is harmless.
    EventRecorder* m_recorder = nullptr;
};

void SocketEventsPeerTest::initTestCase()
{
    sio_peers::logOtherThreadsToStandardError();
    QString why;
    QVERIFY2(sio_peers::harnessReady(&why), qPrintable(why));
    QVERIFY(m_server.start(QStringLiteral("sio2-server.js"), {}));
    CYqYavCore* core = CYqYavCore::instance();
    // connectServer takes no arguments, so the address, lesson and role have to be in the core's
    // settings before connectRoom runs.
    core->appConfig.networkUrl.socketio_url = QString::fromStdString(m_server.url());
    core->courseInfo.lessonId = 7;
    core->loginInfo.selfInfo.role = QStringLiteral("STUDENT");
    // connectRoom clears and polls the recorder, so it must exist before the first connection.
    m_recorder = new EventRecorder(CSocketControl::instance());
    QVERIFY(connectRoom());
}

void SocketEventsPeerTest::cleanupTestCase()
{
    CSocketControl::instance()->quit(11);
    // The event loop keeps running between the tries, for up to 6 seconds, until the clients given
    // up by quit are gone; only then is the implementation shut down, and the server stops last.
    QTRY_VERIFY_WITH_TIMEOUT(impl()->reapRetiredClients(), 6000);
    impl()->shutdown();
    delete m_recorder;
    m_server.stop();
}

bool SocketEventsPeerTest::connectRoom()
{
    // A connection entry left from an earlier call would end the wait below at once.
    m_recorder->clear();
    CSocketControl::instance()->connectServer();
    QElapsedTimer clock;
    clock.start();
    // Waits for the result with code 2, text "/", status 0 and no payload. The whole entry has to
    // match, so a change to the recorder's text format shows up here as a timeout.
    while (!m_recorder->entries().contains(QStringLiteral("2 text=/ status=0 null"))) {
        if (clock.elapsed() > 10000)
            return false;
        // Results from the network thread are delivered only while this thread processes events;
        // merely sleeping would leave the recorder empty until the time runs out.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    // Whatever else was recorded while connecting must not count as a result of the next push.
    m_recorder->clear();
    return true;
}

void SocketEventsPeerTest::push(const QString& event, const QString& args)
{
    QString all = args;
    // Puts the event name in front as the first array element: exam_result with [85,true] becomes
    // ["exam_result",85,true], and close_room with [] becomes ["close_room"], where a comma would
    // make the JSON invalid. The text must start with the bracket itself, and only exactly "[]"
    // counts as empty. The name is not escaped.
    all.insert(1, QLatin1Char('"') + event + QStringLiteral("\"") + (args == QLatin1String("[]") ? "" : ","));
    impl()->whiteboardDataNoCallback(QStringLiteral("push"), all, QStringLiteral("m1"));
}

QStringList SocketEventsPeerTest::settle(int count)
{
    QElapsedTimer clock;
    clock.start();
    // Running out of time is not reported here; the caller's comparison then shows which entries
    // are lacking.
    while (m_recorder->entries().size() < count && clock.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // With a count of 0 the loop above ends at once and this is the whole wait, as for the unbound
    // name.
    QTest::qWait(150);
    return m_recorder->entries();
}

void SocketEventsPeerTest::eventsArriveWithTheirResults_data()
{
    QTest::addColumn<QString>("event");
    QTest::addColumn<QString>("args");
    QTest::addColumn<QStringList>("expected");

    // The summary repeats the first praised user as both firstUserId and userId and fills absent
    // fields with "", 0 or false. Keys are expected in alphabetical order, whatever order was
    // sent.
    QTest::newRow("praise: summary, then the record")
        << "praise" << R"([{"praiseInfos":[{"userId":"A","name":"Ann"}],"seq":2}])"
        << QStringList{R"(chat praise indented {"avatar":"","firstUserId":"A","firstUsername":"Ann","groupPraise":false,"praiseType":"","seq":2,"supplyRole":"","supplyRoleName":"","ts":0,"userId":"A","username":"Ann"})",
                       R"(93 text= status=0 {"praiseInfos":[{"name":"Ann","userId":"A"}],"seq":2})"};
    // The first argument, 85, arrives as the status; the payload stays null.
    QTest::newRow("exam result gets every argument") << "exam_result" << "[85,true]"
                                                     << QStringList{"131 text= status=85 null"};
    // The coded result keeps only the user id, while both relays carry the whole object.
    QTest::newRow("user connect: code and both relays")
        << "user_connect" << R"([{"userId":"u9","onMic":true,"onVideo":true}])"
        << QStringList{R"(20 text= status=0 {"userId":"u9"})", R"(wb user_connect {"onMic":true,"onVideo":true,"userId":"u9"})",
                       R"(conn user_connect {"onMic":true,"onVideo":true,"userId":"u9"})"};
    // The outer brackets are the argument list, so the event has one argument, itself an array.
    // The totals 5 and 2 stand only in the first element, and the ids of both are collected in
    // order.
    QTest::newRow("hands batch") << "hands_up_chunk"
                                 << R"([[{"userId":"A","handsSum":5,"handsUpCount":2,"ts":100},{"userId":"B","ts":90}]])"
                                 << QStringList{R"(57 text= status=0 {"handsSum":5,"handsUpCount":2,"userIds":["A","B"]})"};
    QTest::newRow("event without argument") << "close_room" << "[]" << QStringList{"13 text= status=0 null"};
    QTest::newRow("unbound name") << "no_such_event" << "[{}]" << QStringList{};
}

void SocketEventsPeerTest::eventsArriveWithTheirResults()
{
    QFETCH(QString, event);
    QFETCH(QString, args);
    QFETCH(QStringList, expected);
    m_recorder->clear();
    push(event, args);
    // Comparing whole lists checks number, order and text together, so a surplus result fails as
    // well.
    QCOMPARE(settle(expected.size()), expected);
    for (QThread* thread : m_recorder->threads())
        QCOMPARE(thread, QThread::currentThread());
}

void SocketEventsPeerTest::kickOfAnEarlierSessionIsSwallowed()
{
    const QString first = QString::fromStdString(impl()->sessionId());
    QVERIFY(!first.isEmpty());
    QVERIFY(connectRoom()); // a new client, a new session
    const QString second = QString::fromStdString(impl()->sessionId());
    QVERIFY(!second.isEmpty());
    // The kicks below tell the sessions apart by id alone, so equal ids would make the test
    // meaningless.
    QVERIFY(second != first);
    QVERIFY(impl()->recentSessionIds().contains(first));

    push(QStringLiteral("user_kicked"), QStringLiteral(R"([{"userId":"old","sessionId":"%1"}])").arg(first));
    push(QStringLiteral("user_kicked"), QStringLiteral(R"([{"userId":"now","sessionId":"%1"}])").arg(second));
    push(QStringLiteral("user_kicked"), QStringLiteral(R"([{"userId":"other","sessionId":"zz"}])"));
    // Bindings were renewed with the new client: one result per event.
    push(QStringLiteral("start_lesson"), QStringLiteral("[]"));
    // Four pushes give three results: the kick naming the first session leaves no entry, while the
    // current session and the unknown "zz" each give code 19 with their user id. A handler bound
    // twice would add entries.
    QCOMPARE(settle(3), QStringList({"19 text=now status=0 null", "19 text=other status=0 null",
                                     "32 text= status=0 null"}));
}

QTEST_GUILESS_MAIN(SocketEventsPeerTest)
#include "socket_events_peer_test.moc"
