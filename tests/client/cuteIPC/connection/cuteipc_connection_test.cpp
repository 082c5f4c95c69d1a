// The client's connection and worker against scripted servers in the same event loop.
#include "CuteIPCFrameReader.h"
#include "CuteIPCInterfaceConnection.h"
#include "CuteIPCInterfaceWorker.h"
#include "CuteIPCMarshaller.h"
#include "CuteIPCService.h"
#include "CuteIPCServiceConnection.h"

#include <QBuffer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QUuid>
#include <QtTest>

#include <memory>

namespace {

// Each call gives a new name with 12 random hex digits, so parallel runs don't meet. A name that
// nobody listens on can be had the same way.
QString uniqueName()
{
    return QStringLiteral("cuteipc-connection-") + QUuid::createUuid().toString(QUuid::Id128).left(12);
}

// The bytes a server would send for the message: the payload's length, then the marshalled
// message. Rows cut or join these bytes to control how they arrive.
QByteArray frame(const CuteIPCMessage &message)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    CuteIPCFrameReader::writeFrame(&buffer, CuteIPCMarshaller::marshallMessage(message));
    return buffer.data();
}

// Waits while events go on being handled. Both ends of the socket live in this thread, so a plain
// sleep would stop the very traffic that is waited for. Each pass is limited to about 5 ms, so the
// time is checked often.
void spin(int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// A client socket, the server's end of it, and the connection under test over the client socket.
struct Link {
    QLocalServer server;
    QLocalSocket client;
    // Belongs to the server, which deletes it; it stays null until open() has succeeded.
    QLocalSocket *serverEnd = nullptr;
    // Declared last and so destroyed first, while the client socket it was given still exists.
    std::unique_ptr<CuteIPCInterfaceConnection> connection;

    // Connects both ends with blocking waits of at most two seconds each. The connection under
    // test is made only when the socket is connected; a caller must not use it after false.
    bool open()
    {
        if (!server.listen(uniqueName()))
            return false;
        client.connectToServer(server.serverName());
        if (!client.waitForConnected(2000) || !server.waitForNewConnection(2000))
            return false;
        serverEnd = server.nextPendingConnection();
        connection.reset(new CuteIPCInterfaceConnection(&client));
        return serverEnd != nullptr;
    }
    void write(const QByteArray &bytes)
    {
        // The flush and the short spin let the client read these bytes before the next write, so
        // that separate writes arrive as separate reads.
        serverEnd->write(bytes);
        serverEnd->flush();
        spin(30);
    }
};

} // namespace

class TestCuteIPCConnection : public QObject
{
    Q_OBJECT
private slots:
    void incoming_data();
    void incoming();
    void aboutToCloseDisconnects();
    void closedSocketDoesNotFinishTheCall();
    void oversizedFrameEndsTheCall();
    void requestIsOneFrame();
    void workerConnectionId();
    void workerWithoutConnection();
    void secondConnectLeavesTheFirstOpen();
};

// Each row lists what the server writes and what must come of it. A target of -1 means that the
// caller's variable was left alone.
void TestCuteIPCConnection::incoming_data()
{
    QTest::addColumn<QList<QByteArray>>("writes");
    QTest::addColumn<bool>("withTarget");
    QTest::addColumn<int>("finished");
    QTest::addColumn<bool>("successful");
    QTest::addColumn<int>("target");
    QTest::addColumn<QStringList>("remoteSignals");
    QTest::addColumn<QStringList>("errors");

    // Q_ARG keeps addresses, so the values need names and must live until the frames are built.
    // After that the frames are plain bytes.
    int five = 5;
    QString text = QStringLiteral("five");
    const QByteArray response = frame(CuteIPCMessage(CuteIPCMessage::Response, "m", Q_ARG(int, five)));
    const QByteArray signal = frame(CuteIPCMessage(CuteIPCMessage::Signal, "s(int)", Q_ARG(int, five)));
    const QStringList none;
    QTest::newRow("response with a value") << QList<QByteArray>{response} << true << 1 << true << 5 << none << none;
    QTest::newRow("response without a target") << QList<QByteArray>{response} << false << 1 << true << -1 << none << none;
    // A value of the wrong type doesn't make the call fail: it ends as successful, but the int
    // target keeps its -1.
    QTest::newRow("response of another type")
            << QList<QByteArray>{frame(CuteIPCMessage(CuteIPCMessage::Response, "m", Q_ARG(QString, text)))} << true << 1
            << true << -1 << none << none;
    QTest::newRow("error") << QList<QByteArray>{frame(CuteIPCMessage(CuteIPCMessage::Error, "Unsuccessful invoke"))} << true
                           << 1 << false << -1 << none << QStringList{"Unsuccessful invoke"};
    // Both frames may arrive in a single read, so the connection has to go on to the response
    // after the signal.
    QTest::newRow("signal and response in one read") << QList<QByteArray>{signal + response} << true << 1 << true << 5
                                                     << QStringList{"s(int)"} << none;
    // The first write holds half of the four-byte length. The second, bytes 2 to 8, completes it
    // and brings five bytes of the payload, and the third brings the rest.
    QTest::newRow("response split over three reads")
            << QList<QByteArray>{response.left(2), response.mid(2, 7), response.mid(9)} << true << 1 << true << 5 << none
            << none;
    QTest::newRow("signal alone doesn't end the call") << QList<QByteArray>{signal} << true << 0 << false << -1
                                                       << QStringList{"s(int)"} << none;
    // A client has no use for a connection request. It must neither end the call nor report an
    // error.
    QTest::newRow("unhandled type is dropped")
            << QList<QByteArray>{frame(CuteIPCMessage(CuteIPCMessage::SlotConnectionRequest, "x()"))} << true << 0 << false
            << -1 << none << none;
    // A length of 0 is a complete frame without a message, and it is passed over in silence.
    QTest::newRow("empty frame is dropped") << QList<QByteArray>{QByteArray::fromHex("00000000")} << true << 0 << false
                                            << -1 << none << none;
}

void TestCuteIPCConnection::incoming()
{
    QFETCH(QList<QByteArray>, writes);
    QFETCH(bool, withTarget);
    QFETCH(int, finished);
    QFETCH(bool, successful);
    QFETCH(int, target);
    QFETCH(QStringList, remoteSignals);
    QFETCH(QStringList, errors);

    Link link;
    QVERIFY(link.open());
    int value = -1;
    if (withTarget)
        link.connection->setReturnedObject(Q_RETURN_ARG(int, value));
    QSignalSpy finishedSpy(link.connection.get(), &CuteIPCInterfaceConnection::callFinished);
    QStringList receivedSignals;
    QStringList receivedErrors;
    // The arguments handed out with the signal are the receiver's to free, so the lambda does that
    // after noting the signature.
    connect(link.connection.get(), &CuteIPCInterfaceConnection::invokeRemoteSignal, this,
            [&](const QString &signature, const CuteIPCMessage::Arguments &arguments) {
                receivedSignals << signature;
                CuteIPCMarshaller::freeArguments(arguments);
            });
    QObject errorSink;
    // The signal is overloaded; qOverload picks the form that carries only the error text.
    connect(link.connection.get(), qOverload<const QString &>(&CuteIPCInterfaceConnection::errorOccured), &errorSink,
            [&](const QString &error) { receivedErrors << error; });

    link.connection->sendCallRequest(QByteArray("request"));
    // Sending starts a new call, which counts as unsuccessful until a response has come.
    QVERIFY(!link.connection->lastCallSuccessful());
    if (!errors.isEmpty())
        QTest::ignoreMessage(QtWarningMsg, qPrintable(QStringLiteral("CuteIPC: Error: \"%1\"").arg(errors.first())));
    for (const QByteArray &bytes : writes)
        link.write(bytes);
    // Rows that expect no callFinished have nothing to wait for. The extra time lets an unwanted
    // one arrive before the exact counts are compared.
    spin(50);
    QCOMPARE(finishedSpy.count(), finished);
    QCOMPARE(link.connection->lastCallSuccessful(), successful);
    QCOMPARE(value, target);
    QCOMPARE(receivedSignals, remoteSignals);
    QCOMPARE(receivedErrors, errors);
}

// When the server announces that it will close, the client disconnects. That isn't an answer:
// callFinished stays silent and the call remains unsuccessful.
void TestCuteIPCConnection::aboutToCloseDisconnects()
{
    Link link;
    QVERIFY(link.open());
    QSignalSpy disconnected(link.connection.get(), &CuteIPCInterfaceConnection::socketDisconnected);
    QSignalSpy finished(link.connection.get(), &CuteIPCInterfaceConnection::callFinished);
    link.connection->sendCallRequest(QByteArray("request"));
    link.write(frame(CuteIPCMessage(CuteIPCMessage::AboutToCloseSocket, QString())));
    QTRY_COMPARE(disconnected.count(), 1);
    QCOMPARE(finished.count(), 0);
    QVERIFY(!link.connection->lastCallSuccessful());
}

// Here the server closes without notice. The outcome is the same as after an announcement, except
// that a socket error is logged.
void TestCuteIPCConnection::closedSocketDoesNotFinishTheCall()
{
    Link link;
    QVERIFY(link.open());
    QSignalSpy disconnected(link.connection.get(), &CuteIPCInterfaceConnection::socketDisconnected);
    QSignalSpy finished(link.connection.get(), &CuteIPCInterfaceConnection::callFinished);
    link.connection->sendCallRequest(QByteArray("request"));
    // The pattern fixes only the start of the matter, the words "Socket error", and leaves the
    // rest of the message open.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Socket error"));
    link.serverEnd->close();
    QTRY_COMPARE(disconnected.count(), 1);
    QCOMPARE(finished.count(), 0);
    QVERIFY(!link.connection->lastCallSuccessful());
}

// Unlike a closed socket, a frame that is too large does end the call with callFinished, and the
// client then drops the connection.
void TestCuteIPCConnection::oversizedFrameEndsTheCall()
{
    Link link;
    QVERIFY(link.open());
    QSignalSpy finished(link.connection.get(), &CuteIPCInterfaceConnection::callFinished);
    link.connection->sendCallRequest(QByteArray("request"));
    QTest::ignoreMessage(QtWarningMsg, "CuteIPC: Frame too large: 2147483648 bytes");
    // The length 0x80000000 is 2147483648, one more than a signed 32-bit int can hold. Only two
    // bytes follow, so the frame must be refused by its length without waiting for the payload.
    link.write(QByteArray::fromHex("80000000 0102"));
    QTRY_COMPARE(finished.count(), 1);
    QVERIFY(!link.connection->lastCallSuccessful());
    QTRY_COMPARE(link.client.state(), QLocalSocket::UnconnectedState);
}

void TestCuteIPCConnection::requestIsOneFrame()
{
    Link link;
    QVERIFY(link.open());
    link.connection->sendCallRequest(QByteArray("abc"));
    // Four bytes of length and three of payload. The hex text below shows the length in big-endian
    // order, 00000003, followed by "abc".
    QTRY_COMPARE(link.serverEnd->bytesAvailable(), qint64(7));
    QCOMPARE(link.serverEnd->readAll().toHex(), QByteArray("00000003616263"));
}

void TestCuteIPCConnection::workerConnectionId()
{
    // On the heap because the test deletes it halfway, while both workers are still connected.
    auto *service = new CuteIPCService;
    QVERIFY(service->listen(uniqueName()));
    CuteIPCInterfaceWorker first;
    CuteIPCInterfaceWorker second;
    QCOMPARE(first.connectionId(), QStringLiteral("0"));
    bool connected = false;
    QSignalSpy finished(&first, &CuteIPCInterfaceWorker::connectToServerFinished);
    first.connectToServer(service->serverName(), &connected);
    QVERIFY(connected);
    QCOMPARE(finished.count(), 1);
    // Reset so that the second check can't pass on the first worker's result.
    connected = false;
    second.connectToServer(service->serverName(), &connected);
    QVERIFY(connected);
    // Random, not an address: different for every connection and the same length for all.
    QVERIFY(!QUuid(first.connectionId()).isNull());
    QVERIFY(first.connectionId() != second.connectionId());

    // The service ends and closes the persistent connections: the IDs go back to "0".
    delete service;
    // The workers learn of the closed sockets through the event loop, hence the retries.
    QTRY_COMPARE(first.connectionId(), QStringLiteral("0"));
    QTRY_COMPARE(second.connectionId(), QStringLiteral("0"));
}

// Without a connection, disconnecting still reports that it finished, exactly once, so whoever
// waits for the signal is released. A request is simply dropped.
void TestCuteIPCConnection::workerWithoutConnection()
{
    CuteIPCInterfaceWorker worker;
    QSignalSpy finished(&worker, &CuteIPCInterfaceWorker::disconnectFromServerFinished);
    worker.disconnectFromServer();
    QCOMPARE(finished.count(), 1);
    worker.sendCallRequest(QByteArray("dropped"));
    // Starts as true, so the false below must have been written by the failed attempt. The name is
    // new and nobody listens on it.
    bool connected = true;
    worker.connectToServer(uniqueName(), &connected);
    QVERIFY(!connected);
    QCOMPARE(worker.connectionId(), QStringLiteral("0"));
}

// A worker that connects again gets a new connection and a new ID, and the first connection stays
// open beside it.
void TestCuteIPCConnection::secondConnectLeavesTheFirstOpen()
{
    CuteIPCService service;
    QVERIFY(service.listen(uniqueName()));
    CuteIPCInterfaceWorker worker;
    bool connected = false;
    worker.connectToServer(service.serverName(), &connected);
    QVERIFY(connected);
    const QString firstId = worker.connectionId();
    worker.connectToServer(service.serverName(), &connected);
    QVERIFY(connected);
    QVERIFY(worker.connectionId() != firstId);
    // The service accepts its connections in this event loop and needs time for it. A first
    // connection closed by the second would also have time to disappear before the count.
    spin(50);
    QCOMPARE(service.findChildren<CuteIPCServiceConnection *>().size(), 2);

    // Disconnecting closes the current connection only.
    worker.disconnectFromServer();
    QCOMPARE(worker.connectionId(), QStringLiteral("0"));
    // The one that remains is the first connection, which the worker no longer reports: its ID is
    // already back to "0".
    QTRY_COMPARE(service.findChildren<CuteIPCServiceConnection *>().size(), 1);
}

QTEST_GUILESS_MAIN(TestCuteIPCConnection)
#include "cuteipc_connection_test.moc"
