// The room connection against a socket.io 2.5.1 server on 127.0.0.1: connect with the lesson's
// query, the connection codes, reconnection, quit with every reason and in every state, connect
// again, clients given up, refusal events, floods and the forward emitter's sends.
#include "CSocketControl.h"
#include "CSocketControlImpl.h"
#include "CSocketForwardEmitter.h"
#include "CYqYavCore.h"
#include "SocketResultReceiver.h"
#include "sio_peer.h"

#include <QDir>
#include <QFile>
#include <QMutex>
#include <QTemporaryFile>
#include <QUrl>

#include <unistd.h>
#include <algorithm>
#include <QJsonArray>
#include <QJsonObject>
#include <QTcpServer>
#include <QThread>
#include <QtTest>

namespace {

using Receiver = SocketResultReceiver;

// Linux keeps one directory per live thread of the process under /proc/self/task, so the number of
// entries is the number of threads, whichever library started them.
int threadCount()
{
    return QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size();
}

} // namespace

// The slots share one server process and one process-wide facade, and the server's report list is
// not emptied between them. A test that looks for new reports therefore notes the list's size
// first and reads from that index on. Received results are per test, because init() makes a new
// receiver.
class SocketLifecycleTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void connectOpensTheRoomWithTheLessonQuery_data();
    void connectOpensTheRoomWithTheLessonQuery();
    void connectTwiceMakesOneConnection();
    void quitWithEachReason_data();
    void quitWithEachReason();
    void reconnectsAfterADropAndBindsOnce();
    void sessionIdsKeepTheLastThree();
    void triesUsedUpAfterADrop();
    void refusedFromTheStart();
    void quitWhileRetrying();
    void quitWhileConnecting();
    void quitTwice();
    void quitReturnsAtOnceWhenTheCloseIsNeverAnswered_data();
    void quitReturnsAtOnceWhenTheCloseIsNeverAnswered();
    void givenUpClientIsSilencedAndFreed();
    void serverEndsTheNamespace();
    void errorPacket();
    void namespaceRefused();
    void refusalEvents_data();
    void refusalEvents();
    void floodOfEvents();
    void forwardEmitterSendsInOrder();
    void tokenNeverLogged();
    void replacementClientRetriesAfter2500Ms();

private:
    CSocketControl* facade() { return CSocketControl::instance(); }
    CSocketControlImpl* impl() { return facade()->implementation(); }
    bool connectAndWait();
    // Connects the room to another server address, then puts the room server's address back.
    void connectServerAt(const QString& url);
    // A local port that nothing listens on.
    static quint16 closedPort();
    // n is a total since the receiver was made or its results were last cleared, not a number of
    // further arrivals.
    bool waitForCount(int code, int n, int timeoutMs = 8000);
    // Waits until no result arrives for a while, then returns the codes.
    QList<int> settledCodes(int quietMs = 400);
    // Succeeds once at most `expected` threads are left, so a lower count passes too.
    bool waitForThreads(int expected, int timeoutMs = 6000);
    // Waits for a server report of that event made after the first `from` reports.
    bool waitForReport(const QString& event, size_t from, int timeoutMs = 5000);

    sio_peers::NodePeer m_server;
    Receiver* m_receiver = nullptr;
    QMetaObject::Connection m_connection;
    // Thread count with no room connection open; tests compare against it to see that a given-up
    // client's threads have ended.
    int m_baseThreads = 0;
};

void SocketLifecycleTest::initTestCase()
{
    sio_peers::logOtherThreadsToStandardError();
    QString why;
    QVERIFY2(sio_peers::harnessReady(&why), qPrintable(why));
    // The server has to be running before its url() is copied into the configuration below.
    QVERIFY(m_server.start(QStringLiteral(YQ_ROOM_SERVER), {}));
    CYqYavCore* core = CYqYavCore::instance();
    core->appConfig.networkUrl.socketio_url = QString::fromStdString(m_server.url());
    // As an unsigned 32-bit number -5 is 4294967296 - 5 = 4294967291, the lessonUID the query test
    // expects.
    core->courseInfo.lessonId = -5; // read as unsigned
    core->loginInfo.selfInfo.role = QStringLiteral("STUDENT");
    // The space, the slash and the non-ASCII letter all change under percent-encoding, so the
    // query test shows that the token survives the trip and the log test can look for the encoded
    // form as well.
    core->loginInfo.accessToken = QStringLiteral("tok en/ü");
    core->appConfig.demandVersion = QStringLiteral("2.3.0");
    core->loginInfo.deviceId = QStringLiteral("dev42");
    CSocketControlImpl::ReconnectPolicy fast;
    // Two attempts give the sequence the failure tests expect: SE_RECONNECTING twice, then
    // SE_CONNECTION_FAILED.
    fast.attempts = 2;
    // Short delays also keep settledCodes() sound: 150 ms, and 225 ms after growing 1.5 times,
    // both fit inside its 400 ms quiet window, so it doesn't return between two tries.
    fast.firstClientDelayMs = 150;
    fast.replacementDelayMs = 150;
    fast.openedDelayMs = 150;
    impl()->setReconnectPolicy(fast);
    // Taken after the server is started and before the first connect, so threads that a client
    // adds later show up as a surplus.
    m_baseThreads = threadCount();
}

// Runs before each test and each data row, so every one starts with an empty result list.
void SocketLifecycleTest::init()
{
    m_receiver = new Receiver;
    m_connection = connect(facade(), &CSocketControl::sigSignalResponse, m_receiver, &Receiver::onSignalResponse);
}

void SocketLifecycleTest::cleanup()
{
    // Reason 11 sends no goodbye and reports no code, as the table of quitWithEachReason shows,
    // which makes it the quiet way to leave from whatever state a test ended in.
    facade()->quit(11);
    // Retired clients are freed asynchronously. Waiting for them here keeps one test's client and
    // threads out of the next test's thread counts and results.
    QTRY_VERIFY_WITH_TIMEOUT(impl()->reapRetiredClients(), 6000);
    disconnect(m_connection);
    delete m_receiver;
    m_receiver = nullptr;
    // A test that fails between "down" and its own "up" returns early; this brings the server back
    // for the next one.
    m_server.command(QStringLiteral("up"));
    // Undoes the empty id set by the "without device id" row.
    CYqYavCore::instance()->loginInfo.deviceId = QStringLiteral("dev42");
}

void SocketLifecycleTest::cleanupTestCase()
{
    // The client and its network thread end (joined) before the test does.
    CSocketControl::instance()->implementation()->shutdown();
    // No polling here, unlike in cleanup(): after shutdown() the first call must already find
    // nothing left to free.
    QVERIFY(CSocketControl::instance()->implementation()->reapRetiredClients());
    m_server.stop();
}

// Results reach the receiver through this thread's event loop, so the wait has to process events
// and not just sleep. If the count is already reached it returns true at once without handling any
// event.
bool SocketLifecycleTest::waitForCount(int code, int n, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (m_receiver->count(code) < n) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return true;
}

// Each new result restarts the quiet period: with arrivals at 0 and 300 ms and the default window,
// the return comes at about 700 ms. This is how tests prove that nothing further was reported,
// which a wait for a count can't show. There is no upper limit on the total wait.
QList<int> SocketLifecycleTest::settledCodes(int quietMs)
{
    // No list has size -1, so the first pass always enters the branch that starts the timer;
    // elapsed() is not defined on a timer that was never started.
    int seen = -1;
    QElapsedTimer quiet;
    while (true) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        if (m_receiver->results.size() != seen) {
            seen = m_receiver->results.size();
            quiet.start();
        }
        if (quiet.elapsed() >= quietMs)
            return m_receiver->codes();
        QThread::msleep(10);
    }
}

bool SocketLifecycleTest::waitForThreads(int expected, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (threadCount() > expected) {
        if (clock.elapsed() > timeoutMs)
            return false;
        // Reaping is part of the wait, so that given-up clients can be freed while their threads
        // are being counted.
        impl()->reapRetiredClients();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(20);
    }
    return true;
}

// Take `from` before sending the command that causes the report. With 12 reports at that moment
// the search covers index 12 onwards, so an equal report from an earlier test can't satisfy it,
// and one that arrives before this call is still found.
bool SocketLifecycleTest::waitForReport(const QString& event, size_t from, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        const std::vector<QJsonObject> reports = m_server.reports();
        for (size_t i = from; i < reports.size(); ++i)
            if (reports[i].value("event").toString() == event)
                return true;
        if (clock.elapsed() > timeoutMs)
            return false;
        // No test uses a report named "-", so this serves as a pause of up to 20 ms for the
        // server's output; processEvents() then lets the client side move on.
        m_server.waitFor(QStringLiteral("-"), 20);
        QCoreApplication::processEvents();
    }
}

// Gives the failure messages of the thread checks the names of the threads still alive, joined by
// commas. A thread may end between the listing and the open, in which case its file can't be
// opened and it is left out.
QString threadNames()
{
    QStringList names;
    for (const QString& task : QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(QStringLiteral("/proc/self/task/%1/comm").arg(task));
        if (comm.open(QIODevice::ReadOnly))
            names << QString::fromUtf8(comm.readAll()).trimmed();
    }
    return names.join(',');
}

// The address is swapped only for the length of the call, so later connects go to the room server
// again. This relies on connectServer() having read the address by the time it returns.
void SocketLifecycleTest::connectServerAt(const QString& url)
{
    CYqYavCore* core = CYqYavCore::instance();
    const QString roomUrl = core->appConfig.networkUrl.socketio_url;
    core->appConfig.networkUrl.socketio_url = url;
    facade()->connectServer();
    core->appConfig.networkUrl.socketio_url = roomUrl;
}

quint16 SocketLifecycleTest::closedPort()
{
    QTcpServer probe;
    // Listening without a port number lets the system pick a free one, which is noted and released
    // again. Port 1 is the fallback when listening fails.
    if (!probe.listen(QHostAddress::LocalHost))
        return 1;
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

// Counts from the opens already received, so it also works in the middle of a test: with one open
// on record it waits for the second. The flag is checked as well as the code, since a stale flag
// or a lone code would not prove an open room.
bool SocketLifecycleTest::connectAndWait()
{
    const int opened = m_receiver->count(SE_SOCKET_OPEN);
    facade()->connectServer();
    return waitForCount(SE_SOCKET_OPEN, opened + 1) && facade()->isSocketOpened();
}

void SocketLifecycleTest::connectOpensTheRoomWithTheLessonQuery_data()
{
    QTest::addColumn<QString>("deviceId");
    QTest::newRow("with device id") << QStringLiteral("dev42");
    QTest::newRow("without device id") << QString();
}

void SocketLifecycleTest::connectOpensTheRoomWithTheLessonQuery()
{
    QFETCH(QString, deviceId);
    CYqYavCore::instance()->loginInfo.deviceId = deviceId;
    const size_t before = m_server.reports().size();
    QVERIFY(connectAndWait());
    QJsonObject connection;
    // The predicate ignores the report it is given and only asks whether the list has grown since
    // `before`. The report found may belong to an earlier row, which is why it is thrown away
    // below.
    QVERIFY(m_server.waitFor(QStringLiteral("connection"), 5000, &connection,
                             [&](const QJsonObject&) { return m_server.reports().size() > before; }));
    connection = QJsonObject();
    // Keeps the last match, which is the newest connection, since reports are in order of arrival.
    for (const QJsonObject& r : m_server.reports())
        if (r.value("event").toString() == "connection")
            connection = r;
    const QJsonObject query = connection.value("query").toObject();
    QCOMPARE(query.value("lessonUID").toString(), QStringLiteral("4294967291"));
    QCOMPARE(query.value("role").toString(), QStringLiteral("STUDENT"));
    QCOMPARE(query.value("token").toString(), QStringLiteral("tok en/ü"));
    QCOMPARE(query.value("version").toString(), QStringLiteral("2.3.0"));
    QCOMPARE(query.value("ua").toString(), QStringLiteral("QT_MAC"));
    QCOMPARE(query.value("bu").toString(), QStringLiteral("YAV"));
    // An empty id must leave the key out of the query altogether, not send it with an empty value.
    QCOMPARE(query.contains("deviceId"), !deviceId.isEmpty());
    if (!deviceId.isEmpty())
        QCOMPARE(query.value("deviceId").toString(), deviceId);

    const QList<int> codes = settledCodes();
    QCOMPARE(codes, (QList<int>{SE_CONNECTION_OPEN, SE_SOCKET_OPEN}));
    for (const Receiver::Result& r : m_receiver->results) {
        // Results must arrive on the test's own thread, not on the client's network thread,
        // because receivers may touch objects that live there.
        QCOMPARE(r.thread, QThread::currentThread());
        QCOMPARE(r.status, 0);
        // The open code carries the namespace, "/" for the default one; the connection code
        // carries no text.
        QCOMPARE(r.text, r.code == SE_SOCKET_OPEN ? QStringLiteral("/") : QString());
    }
    QVERIFY(!impl()->recentSessionIds().isEmpty());
    // The newest id is at the end of the list and is the one in use.
    QCOMPARE(impl()->recentSessionIds().last().toStdString(), impl()->sessionId());
}

void SocketLifecycleTest::connectTwiceMakesOneConnection()
{
    auto connections = [this] {
        int n = 0;
        for (const QJsonObject& r : m_server.reports())
            n += r.value("event").toString() == "connection" ? 1 : 0;
        return n;
    };
    // A fresh client without a session: the second call must not start a second attempt.
    facade()->quit(11);
    QTRY_VERIFY(impl()->reapRetiredClients());
    facade()->connectServer();
    const int before = connections();
    facade()->connectServer();
    facade()->connectServer();
    QVERIFY(waitForCount(SE_SOCKET_OPEN, 1));
    // Gives a stray second connection time to reach the server and be reported before the count is
    // compared.
    QTest::qWait(300);
    QCOMPARE(connections() - before, 1);
    // A second attempt would also show here, as a repeated pair of codes.
    QCOMPARE(settledCodes(), (QList<int>{SE_CONNECTION_OPEN, SE_SOCKET_OPEN}));
}

void SocketLifecycleTest::quitWithEachReason_data()
{
    QTest::addColumn<int>("reason");
    QTest::addColumn<QString>("word");   // sent with "normal_disconnect"; null: nothing sent
    QTest::addColumn<bool>("reported");  // code 4 when the connection has ended
    // QString("") is empty but not null, and the difference matters: this row expects a goodbye
    // with an empty word, while the null word of rows 2 and 11 expects no goodbye at all.
    QTest::newRow("0 unknown") << 0 << QString("") << true;
    QTest::newRow("1 MANUAL") << 1 << QString("MANUAL") << true;
    QTest::newRow("2 NETWORK_OFFLINE") << 2 << QString() << true;
    QTest::newRow("3 KICKOUT") << 3 << QString("KICKOUT") << true;
    QTest::newRow("4 TOKEN_ERROR") << 4 << QString("TOKEN_ERROR") << true;
    QTest::newRow("5 LESSON_COMPLETED") << 5 << QString("LESSON_COMPLETED") << true;
    QTest::newRow("6 CONNECT_PARAM_ERROR") << 6 << QString("CONNECT_PARAM_ERROR") << true;
    QTest::newRow("7 LESSON_UNOPENED") << 7 << QString("LESSON_UNOPENED") << true;
    QTest::newRow("8 SYSTEM_SLEEP") << 8 << QString("SYSTEM_SLEEP") << true;
    QTest::newRow("9 CONNECT_TIMEOUT") << 9 << QString("CONNECT_TIMEOUT") << true;
    QTest::newRow("10 QUIT_CLASSROOM") << 10 << QString("QUIT_CLASSROOM") << true;
    // The one row that expects neither a goodbye nor a code.
    QTest::newRow("11 QUIT_NetRecover") << 11 << QString() << false;
    QTest::newRow("12 unknown") << 12 << QString("") << true;
}

void SocketLifecycleTest::quitWithEachReason()
{
    QFETCH(int, reason);
    QFETCH(QString, word);
    QFETCH(bool, reported);
    QVERIFY(connectAndWait());
    // Lets the codes of the connect arrive first, so that after the clear only those caused by
    // quit() are left.
    settledCodes();
    m_receiver->results.clear();
    const size_t before = m_server.reports().size();
    facade()->quit(reason);
    // The server must see the connection end for every reason, including those that send and
    // report nothing.
    QVERIFY(waitForReport(QStringLiteral("disconnect"), before));
    QList<int> codes = settledCodes();
    QCOMPARE(codes, reported ? QList<int>{SE_CONNECTION_CLOSED} : QList<int>{});
    QVERIFY(!facade()->isSocketOpened());

    QStringList goodbyes;
    const std::vector<QJsonObject> reports = m_server.reports();
    for (size_t i = before; i < reports.size(); ++i) {
        const QJsonObject& r = reports[i];
        if (r.value("event").toString() == "event" && r.value("name").toString() == "normal_disconnect")
            goodbyes << r.value("args").toArray().at(0).toString();
    }
    // Compares whole lists, so a goodbye sent twice fails as well. Row 0 expects a list holding
    // one empty string, row 2 an empty list.
    QCOMPARE(goodbyes, word.isNull() ? QStringList() : QStringList{word});

    // And the room can be entered again.
    m_receiver->results.clear();
    QVERIFY(connectAndWait());
    QCOMPARE(settledCodes(), (QList<int>{SE_CONNECTION_OPEN, SE_SOCKET_OPEN}));
}

void SocketLifecycleTest::reconnectsAfterADropAndBindsOnce()
{
    QVERIFY(connectAndWait());
    const QStringList sidsBefore = impl()->recentSessionIds();
    m_receiver->results.clear();
    m_server.command(QStringLiteral("drop"));
    QVERIFY(waitForCount(SE_SOCKET_OPEN, 1));
    // One SE_RECONNECTING, because the server still listens and the first retry gets through; a
    // second would mean that a try was lost.
    QCOMPARE(settledCodes(), (QList<int>{SE_RECONNECTING, SE_CONNECTION_OPEN, SE_SOCKET_OPEN}));
    QVERIFY(facade()->isSocketOpened());
    // Each open adds one id and the list holds at most three: 1 becomes 2, while 3 stays 3.
    QCOMPARE(impl()->recentSessionIds().size(), std::min(3, sidsBefore.size() + 1));
    // Bound again on the new namespace open, exactly once.
    m_server.command(QStringLiteral("emit token_error [{}]"));
    QVERIFY(waitForCount(SE_TOKEN_ERROR_EVENT, 1));
    // Handlers bound a second time on top of the old ones would deliver the event twice. The
    // settling wait gives such a duplicate time to arrive.
    QCOMPARE(settledCodes().count(SE_TOKEN_ERROR_EVENT), 1);
}

// One connect and three drops make four opens, so at least one id has to fall out of the list.
void SocketLifecycleTest::sessionIdsKeepTheLastThree()
{
    QVERIFY(connectAndWait());
    for (int i = 0; i < 3; ++i) {
        const int opened = m_receiver->count(SE_SOCKET_OPEN);
        m_server.command(QStringLiteral("drop"));
        QVERIFY(waitForCount(SE_SOCKET_OPEN, opened + 1));
    }
    const QStringList ids = impl()->recentSessionIds();
    QCOMPARE(ids.size(), 3);
    QCOMPARE(ids.last().toStdString(), impl()->sessionId());
    // Three different ids show that each reconnect got a new session and that none was stored
    // twice.
    QCOMPARE(QSet<QString>(ids.begin(), ids.end()).size(), 3);
}

void SocketLifecycleTest::triesUsedUpAfterADrop()
{
    QVERIFY(connectAndWait());
    m_receiver->results.clear();
    m_server.command(QStringLiteral("down"));
    QVERIFY(waitForCount(SE_CONNECTION_FAILED, 1));
    // "down" keeps the server from accepting again, so both tries of the fast policy fail: one
    // SE_RECONNECTING for each, then the final failure.
    QCOMPARE(settledCodes(), (QList<int>{SE_RECONNECTING, SE_RECONNECTING, SE_CONNECTION_FAILED}));
    QVERIFY(!facade()->isSocketOpened());
    // Nothing left to close: quit reports nothing more.
    facade()->quit(1);
    QCOMPARE(settledCodes(200).count(SE_CONNECTION_CLOSED), 0);
    // The size is read before "up" is sent, so the "listening" report can't slip past the wait.
    const size_t listening = m_server.reports().size();
    m_server.command(QStringLiteral("up"));
    // Connecting before the server listens would use up a try and put SE_RECONNECTING in front of
    // the codes expected below.
    QVERIFY(waitForReport(QStringLiteral("listening"), listening));
    m_receiver->results.clear();
    QVERIFY(connectAndWait());
    QCOMPARE(settledCodes(), (QList<int>{SE_CONNECTION_OPEN, SE_SOCKET_OPEN}));
}

void SocketLifecycleTest::refusedFromTheStart()
{
    // Starts from a client without a session, so that this is a first connect and not a
    // replacement for a used client.
    facade()->quit(11);
    QTRY_VERIFY(impl()->reapRetiredClients());
    connectServerAt(QStringLiteral("https://127.0.0.1:%1").arg(closedPort()));
    QVERIFY(waitForCount(SE_CONNECTION_FAILED, 1));
    QCOMPARE(settledCodes(), (QList<int>{SE_RECONNECTING, SE_RECONNECTING, SE_CONNECTION_FAILED}));
    facade()->quit(9);
    // The list is unchanged. Reason 9 reports a close when a connection has ended, but here the
    // failure was already the end.
    QCOMPARE(settledCodes(200), (QList<int>{SE_RECONNECTING, SE_RECONNECTING, SE_CONNECTION_FAILED}));
    QVERIFY2(waitForThreads(m_baseThreads), qPrintable(threadNames()));
}

void SocketLifecycleTest::quitWhileRetrying()
{
    QVERIFY(connectAndWait());
    m_receiver->results.clear();
    m_server.command(QStringLiteral("down"));
    // With the first retry announced and the server down, quit() falls between the drop and the
    // final failure.
    QVERIFY(waitForCount(SE_RECONNECTING, 1));
    facade()->quit(9);
    // The end is reported once, and the engine stops trying.
    QCOMPARE(settledCodes(600), (QList<int>{SE_RECONNECTING, SE_CONNECTION_CLOSED}));
    QVERIFY(!facade()->isSocketOpened());
    QVERIFY(!impl()->hasClient());
    QVERIFY2(waitForThreads(m_baseThreads), qPrintable(threadNames()));
    const size_t listening = m_server.reports().size();
    m_server.command(QStringLiteral("up"));
    QVERIFY(waitForReport(QStringLiteral("listening"), listening));
    m_receiver->results.clear();
    QVERIFY(connectAndWait());
}

void SocketLifecycleTest::quitWhileConnecting()
{
    facade()->quit(11);
    QTRY_VERIFY(impl()->reapRetiredClients());
    // Accepts the connection and never answers: the client stays in its TLS handshake.
    QTcpServer silent;
    QVERIFY(silent.listen(QHostAddress::LocalHost));
    connectServerAt(QStringLiteral("https://127.0.0.1:%1").arg(silent.serverPort()));
    // A pending connection proves that the TCP connect is done, so quit() meets a client that is
    // already waiting for the handshake's answer.
    QTRY_VERIFY(silent.hasPendingConnections());
    facade()->quit(9);
    // No SE_CONNECTION_OPEN comes first, as the engine connection never opened, yet the abandoned
    // attempt still reports its end once.
    QCOMPARE(settledCodes(), (QList<int>{SE_CONNECTION_CLOSED}));
    QVERIFY2(waitForThreads(m_baseThreads), qPrintable(threadNames()));
    QCOMPARE(impl()->retiredClientCount(), 0);
    m_receiver->results.clear();
    QVERIFY(connectAndWait());
}

void SocketLifecycleTest::quitTwice()
{
    QVERIFY(connectAndWait());
    m_receiver->results.clear();
    facade()->quit(1);
    // This second call may come while the close is still under way; the third, with another
    // reason, comes after the end was reported. Neither may add a code.
    facade()->quit(1);
    QVERIFY(waitForCount(SE_CONNECTION_CLOSED, 1));
    facade()->quit(10);
    QCOMPARE(settledCodes(), (QList<int>{SE_CONNECTION_CLOSED}));
    int goodbyes = 0;
    for (const QJsonObject& r : m_server.reports())
        goodbyes += r.value("name").toString() == "normal_disconnect" ? 1 : 0;
    // The total runs over the reports of the whole test program, earlier tests included, so it is
    // checked as a lower bound.
    QVERIFY(goodbyes >= 1);
}

// The rows mix reasons that send a goodbye first (1 and 10) with reasons that send nothing (2 and
// 11), since the two differ in what is still to be written when the close begins.
void SocketLifecycleTest::quitReturnsAtOnceWhenTheCloseIsNeverAnswered_data()
{
    QTest::addColumn<int>("reason");
    QTest::newRow("1 MANUAL") << 1;
    QTest::newRow("2 NETWORK_OFFLINE") << 2;
    QTest::newRow("10 QUIT_CLASSROOM") << 10;
    QTest::newRow("11 QUIT_NetRecover") << 11;
}

// Previously every quit but 10 waited on the calling (GUI) thread up to 2 s for the close to
// finish, and the given-up client was stopped on it 3 s later, again up to 2 s.
void SocketLifecycleTest::quitReturnsAtOnceWhenTheCloseIsNeverAnswered()
{
    QFETCH(int, reason);
    QVERIFY(connectAndWait());
    settledCodes();
    m_receiver->results.clear();
    const size_t before = m_server.reports().size();
    m_server.command(QStringLiteral("deafen"));
    // The server has to confirm that it went deaf before quit() runs, or it might still answer the
    // close and the slow path would not be exercised.
    QVERIFY(waitForReport(QStringLiteral("deaf"), before));

    QElapsedTimer held;
    held.start();
    facade()->quit(reason);
    const qint64 quitMs = held.elapsed();
    // 1000 ms leaves room for a loaded machine but is well below a wait of 2 s for the close.
    QVERIFY2(quitMs < 1000, qPrintable(QStringLiteral("quit held the caller %1 ms").arg(quitMs)));
    QVERIFY(!facade()->isSocketOpened());

    // The room is entered again at once, while the old connection still waits for its close.
    held.restart();
    facade()->connectServer();
    const qint64 connectMs = held.elapsed();
    QVERIFY2(connectMs < 1000, qPrintable(QStringLiteral("connectServer held the caller %1 ms").arg(connectMs)));
    QVERIFY(waitForCount(SE_SOCKET_OPEN, 1));

    // Until the old client is freed, no pass of the GUI thread's event loop is held long.
    qint64 longestPassMs = 0;
    QElapsedTimer freed;
    freed.start();
    // Measures every pass of the event loop while the old client is being freed. A blocking join
    // on this thread would show up as one long pass. The 15 s limit only keeps a client that is
    // never freed from hanging the test.
    while (impl()->retiredClientCount() > 0 && freed.elapsed() < 15000) {
        QElapsedTimer pass;
        pass.start();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        longestPassMs = std::max(longestPassMs, pass.elapsed());
        QThread::msleep(10);
    }
    // Reports the leftover count if the loop above ended on its time limit.
    QTRY_COMPARE_WITH_TIMEOUT(impl()->retiredClientCount(), 0, 5000);
    QVERIFY2(longestPassMs < 1000, qPrintable(QStringLiteral("an event-loop pass took %1 ms").arg(longestPassMs)));
    // The late end of the old client must not disturb the connection made in the meantime.
    QVERIFY(facade()->isSocketOpened());
}

// A second connectServer() on a client that already has a session retires that client and opens a
// new one. This checks that the old one reports nothing more, leaves the open flag alone, gets
// freed and hears no events.
void SocketLifecycleTest::givenUpClientIsSilencedAndFreed()
{
    QVERIFY(connectAndWait());
    QVERIFY(!impl()->sessionId().empty());
    m_receiver->results.clear();
    // The used client is given up while open; the new one must be the only voice.
    facade()->connectServer();
    QVERIFY(waitForCount(SE_SOCKET_OPEN, 1));
    const QList<int> codes = settledCodes(800);
    QCOMPARE(codes, (QList<int>{SE_CONNECTION_OPEN, SE_SOCKET_OPEN}));
    QVERIFY2(facade()->isSocketOpened(), "the old client's close cleared the new client's flag");
    QTRY_COMPARE_WITH_TIMEOUT(impl()->retiredClientCount(), 0, 5000);
    // Events reach the new client's handlers once, never the old ones.
    m_server.command(QStringLiteral("emit lesson_completed [{}]"));
    QVERIFY(waitForCount(SE_LESSON_COMPLETED_EVENT, 1));
    QCOMPARE(settledCodes().count(SE_LESSON_COMPLETED_EVENT), 1);
}

void SocketLifecycleTest::serverEndsTheNamespace()
{
    QVERIFY(connectAndWait());
    m_receiver->results.clear();
    m_server.command(QStringLiteral("kick"));
    QVERIFY(waitForCount(SE_CONNECTION_CLOSED, 1));
    // Unlike a dropped connection, a namespace ended by the server is final: the close is reported
    // with no SE_RECONNECTING before it.
    QCOMPARE(settledCodes(), (QList<int>{SE_CONNECTION_CLOSED}));
    QVERIFY(!facade()->isSocketOpened());
}

void SocketLifecycleTest::errorPacket()
{
    QVERIFY(connectAndWait());
    m_receiver->results.clear();
    m_server.command(QStringLiteral("error not allowed"));
    QVERIFY(waitForCount(SE_SOCKET_ERROR, 1));
    QCOMPARE(settledCodes(), (QList<int>{SE_SOCKET_ERROR}));
    // An error packet is reported but ends nothing, so the room stays open.
    QVERIFY(facade()->isSocketOpened());
}

void SocketLifecycleTest::namespaceRefused()
{
    facade()->quit(11);
    QTRY_VERIFY(impl()->reapRetiredClients());
    size_t before = m_server.reports().size();
    m_server.command(QStringLiteral("refuse"));
    QVERIFY(waitForReport(QStringLiteral("refuse"), before));
    // Read again so that the wait below and the goodbye check start after the answer to the
    // "refuse" command.
    before = m_server.reports().size();
    facade()->connectServer();
    QVERIFY(waitForReport(QStringLiteral("refused"), before));
    QVERIFY(waitForCount(SE_SOCKET_ERROR, 1));
    // The engine connection opens first and only then is the namespace refused, so SE_SOCKET_OPEN
    // never comes and the room counts as not opened.
    QCOMPARE(settledCodes(), (QList<int>{SE_CONNECTION_OPEN, SE_SOCKET_ERROR}));
    QVERIFY(!facade()->isSocketOpened());
    // The engine connection is open: leaving closes it and says so once; nothing is sent.
    facade()->quit(1);
    // The results were not cleared, so the list still begins with the two codes from above; only
    // the close is new.
    QCOMPARE(settledCodes(), (QList<int>{SE_CONNECTION_OPEN, SE_SOCKET_ERROR, SE_CONNECTION_CLOSED}));
    for (size_t i = before; i < m_server.reports().size(); ++i)
        QVERIFY(m_server.reports()[i].value("name").toString() != "normal_disconnect");
    before = m_server.reports().size();
    // cleanup() sends "up" but not "admit", so the server has to be told here to accept the
    // namespace again.
    m_server.command(QStringLiteral("admit"));
    QVERIFY(waitForReport(QStringLiteral("admit"), before));
    m_receiver->results.clear();
    QVERIFY(connectAndWait());
}

// The bracketed part of each command is the event's argument list. The rows cover an object, no
// argument and a plain number, because the code must be reported whatever the arguments are.
void SocketLifecycleTest::refusalEvents_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QList<int>>("codes");
    QTest::addColumn<QString>("text");
    QTest::newRow("token_error") << "emit token_error [{}]" << QList<int>{SE_TOKEN_ERROR_EVENT} << QString();
    QTest::newRow("lesson_completed") << "emit lesson_completed []" << QList<int>{SE_LESSON_COMPLETED_EVENT} << QString();
    QTest::newRow("lesson_unopened") << "emit lesson_unopened [1]" << QList<int>{SE_LESSON_UNOPENED_EVENT} << QString();
    QTest::newRow("connect_error text") << "emit connect_error [\"bad lesson\"]" << QList<int>{SE_CONNECT_ERROR_EVENT}
                                        << QString("bad lesson");
    // Only a text argument is passed on as the result's text; for an object it stays empty.
    QTest::newRow("connect_error object") << "emit connect_error [{\"m\":1}]" << QList<int>{SE_CONNECT_ERROR_EVENT} << QString();
    // The event arrives but maps to no code, so the expected list is empty.
    QTest::newRow("refresh_user_stats") << "emit refresh_user_stats [{}]" << QList<int>{} << QString();
}

void SocketLifecycleTest::refusalEvents()
{
    QFETCH(QString, command);
    QFETCH(QList<int>, codes);
    QFETCH(QString, text);
    if (!facade()->isSocketOpened())
        QVERIFY(connectAndWait());
    m_receiver->results.clear();
    const size_t before = m_server.reports().size();
    m_server.command(command);
    QVERIFY(waitForReport(QStringLiteral("emitted"), before));
    // For the row without codes the quiet period is the proof: the server has confirmed the send,
    // and nothing came of it.
    QCOMPARE(settledCodes(), codes);
    if (!codes.isEmpty())
        QCOMPARE(m_receiver->results.first().text, text);
}

void SocketLifecycleTest::floodOfEvents()
{
    QVERIFY(connectAndWait());
    m_receiver->results.clear();
    // whiteboard_data has no code of its own. The total must therefore be 50 + 1 = 51 however many
    // such frames pass.
    m_server.command(QStringLiteral("flood 20000 whiteboard_data"));
    m_server.command(QStringLiteral("flood 50 lesson_unopened"));
    // Events arrive in the order sent, so this last one marks the end of the flood.
    m_server.command(QStringLiteral("emit token_error [{}]"));
    // Bounded, and generous for the sanitizer run, where 20000 frames take several seconds.
    QVERIFY(waitForCount(SE_TOKEN_ERROR_EVENT, 1, 60000));
    const QList<int> codes = settledCodes();
    QCOMPARE(codes.count(SE_LESSON_UNOPENED_EVENT), 50);
    QCOMPARE(codes.count(SE_TOKEN_ERROR_EVENT), 1);
    QCOMPARE(codes.size(), 51);
    QVERIFY(facade()->isSocketOpened());
}

void SocketLifecycleTest::forwardEmitterSendsInOrder()
{
    QVERIFY(connectAndWait());
    CSocketForwardEmitter* emitter = CSocketForwardEmitter::instance();
    emitter->setForwarder(nullptr);
    // Names socket.io keeps for itself never leave, whatever a page asks for.
    for (const char* reserved : {"disconnect", "connect", "newListener", "error", ""})
        emitter->add(QString::fromLatin1(reserved), QStringLiteral("[1]"), QStringLiteral("r"));
    // The reserved names were added before the start and the numbered events come after it, so
    // both queueing ahead and adding to a running emitter are covered.
    emitter->start();
    for (int i = 0; i < 40; ++i)
        emitter->add(QStringLiteral("whiteboard_data"), QStringLiteral("[{\"n\":%1},\"p\"]").arg(i), QString::number(i));
    QList<int> received;
    QElapsedTimer clock;
    clock.start();
    while (received.size() < 40 && clock.elapsed() < 5000) {
        // reports() returns the whole history each time, so the list is rebuilt on every pass to
        // avoid counting an event twice.
        received.clear();
        for (const QJsonObject& r : m_server.reports()) {
            if (r.value("name").toString() == "whiteboard_data") {
                const QJsonArray args = r.value("args").toArray();
                QCOMPARE(args.size(), 2);
                received << args.at(0).toObject().value("n").toInt();
            }
        }
        // No report has this name; the call is a pause of up to 50 ms in which the server's output
        // can arrive.
        m_server.waitFor(QStringLiteral("never"), 50);
    }
    emitter->stop();
    // The reserved events were given the bare argument 1, while the numbered ones carry an object
    // and "p". Finding 1 among the arguments therefore means that a reserved event got out,
    // whatever name it arrived under.
    for (const QJsonObject& r : m_server.reports())
        if (r.value("event").toString() == "event")
            QVERIFY2(!r.value("args").toArray().contains(1), qPrintable(r.value("name").toString()));
    QList<int> expected;
    for (int i = 0; i < 40; ++i)
        expected << i;
    // Comparing against 0 to 39 in sequence catches a lost, repeated or reordered event alike.
    QCOMPARE(received, expected);
}

namespace {
// Qt calls the message handler on whichever thread logs, and the client logs from more than the
// test's thread, so the list needs a lock.
QMutex logMutex;
QStringList logLines;
void captureLog(QtMsgType, const QMessageLogContext&, const QString& text)
{
    QMutexLocker lock(&logMutex);
    logLines << text;
}
} // namespace

void SocketLifecycleTest::tokenNeverLogged()
{
    // Everything written to standard error, and every Qt log line, while a room is entered and left.
    QTemporaryFile errors;
    QVERIFY(errors.open());
    // Pushes out text buffered so far, so that it goes to the real standard error and not into the
    // captured file.
    fflush(stderr);
    const int savedStderr = dup(2);
    // Descriptor 2 itself is redirected, which also catches output written by libraries that
    // bypass Qt's logging.
    dup2(errors.handle(), 2);
    logLines.clear();
    QtMessageHandler previous = qInstallMessageHandler(captureLog);
    // The outcomes are kept in variables and checked later: a failing QVERIFY returns at once and
    // would leave standard error and the message handler redirected for the tests that follow.
    const bool entered = connectAndWait();
    m_server.command(QStringLiteral("drop"));
    // Two, because the open of the first connect is already counted.
    const bool reentered = waitForCount(SE_SOCKET_OPEN, 2);
    facade()->quit(1);
    const bool left = waitForCount(SE_CONNECTION_CLOSED, 1);
    qInstallMessageHandler(previous);
    // Moves what is still in the C buffer into the file before the descriptor is switched back.
    fflush(stderr);
    dup2(savedStderr, 2);
    ::close(savedStderr);
    QVERIFY(entered && reentered && left);
    QFile written(errors.fileName());
    QVERIFY(written.open(QIODevice::ReadOnly));
    const QString all = QString::fromUtf8(written.readAll()) + logLines.join('\n');
    // Shows that the capture worked; with empty text the checks for a missing token would pass
    // without proving anything.
    QVERIFY2(all.contains(QStringLiteral("SocketIO connectServer:")), "the connect line is missing");
    const QString token = CYqYavCore::instance()->loginInfo.accessToken;
    QVERIFY(!all.contains(token));
    // The fully encoded form is tok%20en%2F%C3%BC.
    QVERIFY(!all.contains(QString::fromLatin1(QUrl::toPercentEncoding(token))));
    // Catches an encoder that leaves the slash or the last letter as it is, where the full form
    // above would not match.
    QVERIFY(!all.contains(QStringLiteral("tok%20en")));
}

void SocketLifecycleTest::replacementClientRetriesAfter2500Ms()
{
    // With the room's own settings: a client made by connectServer waits 2500 ms for its first
    // retry (then 1.5 times longer for each further one).
    impl()->setReconnectPolicy(CSocketControlImpl::ReconnectPolicy());
    QVERIFY(connectAndWait()); // a used client, so the next connect makes a new one
    m_receiver->results.clear();
    connectServerAt(QStringLiteral("https://127.0.0.1:%1").arg(closedPort()));
    QVERIFY(waitForCount(SE_RECONNECTING, 1));
    QElapsedTimer gap;
    gap.start();
    // The 6 s limit lies above both 2500 ms and the next delay, 2500 * 1.5 = 3750 ms.
    QVERIFY(waitForCount(SE_RECONNECTING, 2, 6000));
    const qint64 elapsed = gap.elapsed();
    CSocketControlImpl::ReconnectPolicy fast;
    fast.attempts = 2;
    fast.firstClientDelayMs = fast.replacementDelayMs = fast.openedDelayMs = 150;
    // The fast policy goes back before the elapsed time is checked, since a failing QVERIFY2
    // returns at once and would leave later connects with the slow delays.
    impl()->setReconnectPolicy(fast);
    // The range takes in 2500 ms and 3750 ms with some slack, and rules out the 150 ms of the fast
    // policy.
    QVERIFY2(elapsed >= 2300 && elapsed < 4800, qPrintable(QString::number(elapsed)));
    QCOMPARE(m_receiver->count(SE_CONNECTION_OPEN), 0);
}

// Runs the slots under a QCoreApplication, so no display is needed; its thread is the one called
// the GUI thread in these tests.
QTEST_GUILESS_MAIN(SocketLifecycleTest)
#include "socket_lifecycle_test.moc"
