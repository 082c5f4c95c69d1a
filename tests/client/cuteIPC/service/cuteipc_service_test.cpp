// The service half, driven by raw frames from scripted client sockets in the same event loop.
#include "CuteIPCFrameReader.h"
#include "CuteIPCMarshaller.h"
#include "CuteIPCPeerCheck.h"
#include "CuteIPCService.h"
#include "CuteIPCSocketFile.h"

#include <QEventLoop>
#include <QLocalServer>
#include <QTimer>
#include <QLocalSocket>
#include <QScopeGuard>
#include <QTcpSocket>
#include <QUuid>
#include <QtTest>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <thread>

namespace {

// Registered as a meta type but given no stream operators here, so a served method can return it
// and a signal can carry it, yet it can't be serialised into a frame.
struct Opaque {
    int value = 0;
};

// Gives each caller its own socket name: 16 fixed characters plus 12 hex digits of a random UUID,
// 28 in all. The name stays short because a Unix socket path has a small fixed limit.
QString uniqueName()
{
    return QStringLiteral("cuteipc-service-") + QUuid::createUuid().toString(QUuid::Id128).left(12);
}

} // namespace

// Stands outside the unnamed namespace because the macro specialises a Qt template, which must
// happen at global scope. Lookup by the name "Opaque" also needs the registration in
// initTestCase().
Q_DECLARE_METATYPE(Opaque)

class ServiceUnderTest : public CuteIPCService
{
    Q_OBJECT
public:
    using CuteIPCService::CuteIPCService;
    // Counts the invokable methods that really ran, which tells a refused request from one that
    // failed after the call. The slot setValue() leaves it alone and shows its effect in value
    // instead.
    int runs = 0;
    int value = 0;

    Q_INVOKABLE int add(int a, int b) { ++runs; return a + b; }
    Q_INVOKABLE void touch() { ++runs; }
    // Ten is the largest number of arguments QMetaObject::invokeMethod takes in Qt 5.
    // moreThanTenArguments() calls this with an eleventh to see what becomes of it.
    Q_INVOKABLE int sumTen(int a0, int a1, int a2, int a3, int a4, int a5, int a6, int a7, int a8, int a9)
    {
        ++runs;
        return a0 + a1 + a2 + a3 + a4 + a5 + a6 + a7 + a8 + a9;
    }
    // Counts the run before returning, so a test can see that the method was executed although its
    // result could not be sent.
    Q_INVOKABLE Opaque opaqueValue() { ++runs; return Opaque(); }
    // Runs an event loop inside the dispatch, as a served method may.
    Q_INVOKABLE int spinEvents(int ms)
    {
        QEventLoop loop;
        QTimer::singleShot(ms, &loop, &QEventLoop::quit);
        loop.exec();
        // Counted after the nested loop has ended, unlike in the other methods. A test that sees
        // runs reach 1 therefore knows that the dispatch is past the loop, not merely inside it.
        return ++runs;
    }

signals:
    void valueChanged(int value);
    void opaque(Opaque value);

public slots:
    void setValue(int newValue) { value = newValue; }
};

// One decoded frame as the client sees it.
struct Reply {
    int type = 0;
    QString method;
    QVariant value;
    // Size of the undecoded payload. It is kept because an empty frame can't be recognised from
    // the decoded fields alone.
    int payloadSize = 0;
};
Q_DECLARE_METATYPE(Reply)

class RawClient
{
public:
    // The connection completes from the server's listen queue, so this succeeds although the
    // service shares the thread and has not yet run its event loop to accept the socket.
    bool connectTo(const QString &name)
    {
        m_socket.connectToServer(name);
        return m_socket.waitForConnected(2000);
    }
    // The service lives in this thread, so it can't act on the message until the test spins the
    // event loop, through waitForReplies() or a QTRY macro.
    void send(const CuteIPCMessage &message) { CuteIPCFrameReader::writeFrame(&m_socket, CuteIPCMarshaller::marshallMessage(message)); }
    // Sends the bytes exactly as given, with no length added, which lets a test choose the frame
    // header itself or put several frames into one write.
    void sendRaw(const QByteArray &bytes)
    {
        m_socket.write(bytes);
        m_socket.flush();
    }
    // Reads what has arrived; returns the number of frames received so far.
    int pump()
    {
        QByteArray payload;
        // Drains all complete frames and stops at the first step that yields none. The reader is a
        // member, so its state carries over to the next call when a frame has arrived in part.
        while (m_reader.readStep(&m_socket, &payload) == CuteIPCFrameReader::FrameComplete) {
            Reply reply;
            reply.payloadSize = payload.size();
            const CuteIPCMessage message = CuteIPCMarshaller::demarshallMessage(payload);
            reply.type = message.messageType();
            reply.method = message.method();
            if (!message.arguments().isEmpty()) {
                const QGenericArgument first = message.arguments().first();
                // QVariant copies the value found at the argument's address, so the reply stays
                // valid after the arguments are freed below. Later arguments, if there are some,
                // are not kept.
                reply.value = QVariant(QMetaType::type(first.name()), first.data());
            }
            // Must come after the copy into reply.value, because the argument data is released
            // here.
            CuteIPCMarshaller::freeArguments(message.arguments());
            m_replies.append(reply);
        }
        return m_replies.size();
    }
    // The count is a total since the replies were last cleared, not a number of further frames.
    // Spinning the loop also runs the service, which is how the answers come about. False means
    // the time ran out, and some tests use that with a short timeout to show that nothing more
    // arrives.
    bool waitForReplies(int count, int timeoutMs = 3000)
    {
        QElapsedTimer timer;
        timer.start();
        while (pump() < count && timer.elapsed() < timeoutMs)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        // Pumps once more, since the last pass of the loop may have delivered a frame just as the
        // time ran out.
        return pump() >= count;
    }
    // The service answers this with a frame of its own, so callers have to count one reply for
    // each registered ID.
    void registerId(const QString &id)
    {
        send(CuteIPCMessage(CuteIPCMessage::ConnectionInitialize, QString(), Q_ARG(QString, id)));
    }
    QList<Reply> &replies() { return m_replies; }
    QLocalSocket &socket() { return m_socket; }

private:
    QLocalSocket m_socket;
    // Belongs to this one socket: mixing streams in a reader would join the pieces of unrelated
    // frames.
    CuteIPCFrameReader m_reader;
    QList<Reply> m_replies;
};

namespace {

// Returns the bare payload. The length in front of it is added by writeFrame(), so a test can
// damage the content and still send a well-formed frame.
QByteArray payloadOf(const CuteIPCMessage &message)
{
    return CuteIPCMarshaller::marshallMessage(message);
}

// The arguments are held by address, so the variables behind a0 and a1 must outlive the message or
// at least its marshalling.
CuteIPCMessage callWithReturn(const QString &method, QGenericArgument a0, QGenericArgument a1, const QString &returnType)
{
    // The constructor takes ten positional arguments before the return type: a0, a1 and eight
    // empty ones. Leaving one out would put the return type in an argument's place.
    return CuteIPCMessage(CuteIPCMessage::CallWithReturn, method, a0, a1, QGenericArgument(), QGenericArgument(),
                          QGenericArgument(), QGenericArgument(), QGenericArgument(), QGenericArgument(),
                          QGenericArgument(), QGenericArgument(), returnType);
}

// Sends add(1, 1) so that a request without a reply can be told from one that is still coming.
const CuteIPCMessage &barrier()
{
    // Static because the message below is static too and keeps the address of this variable. An
    // automatic variable would be gone by the second use.
    static int one = 1;
    // ServiceUnderTest has no method of this name, so the reply is the error "Unsuccessful invoke"
    // and the runs counter stays untouched. Tests can add a barrier without changing the counts
    // they check.
    static const CuteIPCMessage message = callWithReturn(QStringLiteral("barrier"), Q_ARG(int, one), Q_ARG(int, one),
                                                         QStringLiteral("int"));
    return message;
}

} // namespace

// Qt Test calls init() and cleanup() around each test function, and around each data row of one.
// Service and clients share the main thread, so a test that blocks without spinning the event loop
// also stops the service.
class TestCuteIPCService : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void dispatch_data();
    void dispatch();
    void moreThanTenArguments();
    void twoFramesInOneWrite();
    void garbageIsSurvived_data();
    void garbageIsSurvived();
    void oversizedFrameClosesTheConnection();
    void peerLeavesDuringADispatch();
    void relayListeners();
    void relayUnstreamableSignal();
    void relayFromAnotherThread();
    void closedConnectionForgetsItsIds();
    void destructionNotifiesRegisteredConnections();
    void defaultName();
    void takenNames_data();
    void takenNames();
    void socketIsPrivateToTheUser();
    void peerOfAnotherUserIsRefused();
    void tcpListensOnLoopbackOnly();

private:
    // Owned by the fixture and deleted in cleanup(). A test may delete it earlier if it then
    // resets the pointer, as destructionNotifiesRegisteredConnections() does.
    ServiceUnderTest *m_service = nullptr;
    QString m_name;
};

void TestCuteIPCService::initTestCase()
{
    // Makes the type known by name. Without it, the row for a return value without stream
    // operators would fail earlier, as an unsupported return type, and the method would not run.
    qRegisterMetaType<Opaque>("Opaque");
}

void TestCuteIPCService::init()
{
    // A new service for each data row means that runs and value start at zero, so the expected
    // counts are absolute.
    m_service = new ServiceUnderTest;
    m_name = uniqueName();
    QVERIFY(m_service->listen(m_name));
}

void TestCuteIPCService::cleanup()
{
    delete m_service;
    m_service = nullptr;
    // Drops the replaced user ID lookup of peerOfAnotherUserIsRefused(). Done here, it also
    // happens when that test fails halfway, and later tests get their peers accepted again.
    CuteIPCPeerCheck::setPeerUidSource({});
}

void TestCuteIPCService::dispatch_data()
{
    // The column holds marshalled bytes rather than a message: a message only points at its
    // arguments, and the local variables below are gone by the time dispatch() runs.
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<int>("replyType");   // 0: no reply at all
    QTest::addColumn<QString>("replyMethod");
    QTest::addColumn<QVariant>("replyValue");
    QTest::addColumn<int>("runs");
    QTest::addColumn<int>("value");

    int two = 2, three = 3, five = 5;
    QString text = QStringLiteral("text");
    QString id = QStringLiteral("id-1");
    const QString none;
    QTest::newRow("call with return") << payloadOf(callWithReturn("add", Q_ARG(int, two), Q_ARG(int, three), "int"))
                                      << int(CuteIPCMessage::Response) << "add" << QVariant(5) << 1 << 0;
    // An empty return type still gets a Response, one without a value, so the caller learns that
    // the call has finished.
    QTest::newRow("call with empty return type") << payloadOf(callWithReturn("touch", QGenericArgument(), QGenericArgument(), ""))
                                                 << int(CuteIPCMessage::Response) << "touch" << QVariant() << 1 << 0;
    QTest::newRow("method the subject lacks") << payloadOf(callWithReturn("absent", Q_ARG(int, two), QGenericArgument(), "int"))
                                              << int(CuteIPCMessage::Error) << "Unsuccessful invoke" << QVariant() << 0 << 0;
    QTest::newRow("arguments of the wrong type") << payloadOf(callWithReturn("add", Q_ARG(QString, text), Q_ARG(int, two), "int"))
                                                 << int(CuteIPCMessage::Error) << "Unsuccessful invoke" << QVariant() << 0 << 0;
    // Refused before the call: runs stays 0, so a method with side effects is not executed for a
    // result that could not be delivered.
    QTest::newRow("return type not registered") << payloadOf(callWithReturn("add", Q_ARG(int, two), Q_ARG(int, three), "Nope"))
                                                << int(CuteIPCMessage::Error)
                                                << "Unsupported type of expected return value: Nope" << QVariant() << 0 << 0;
    // Here runs is 1 although the reply is an error. The type is registered, so the method runs,
    // and the failure shows only when its result is to be serialised.
    QTest::newRow("return value without stream operators")
            << payloadOf(callWithReturn("opaqueValue", QGenericArgument(), QGenericArgument(), "Opaque"))
            << int(CuteIPCMessage::Error) << "Failed to serialize return value of type: Opaque" << QVariant() << 1 << 0;
    // deleteLater() is a real slot of QObject that a plain invocation by name would find, and
    // running it would destroy the service. The row expects the same answer as for a method that
    // doesn't exist.
    QTest::newRow("QObject slot deleteLater") << payloadOf(callWithReturn("deleteLater", QGenericArgument(), QGenericArgument(), ""))
                                              << int(CuteIPCMessage::Error) << "Unsuccessful invoke" << QVariant() << 0 << 0;
    QTest::newRow("service base slot") << payloadOf(callWithReturn("close", QGenericArgument(), QGenericArgument(), ""))
                                       << int(CuteIPCMessage::Error) << "Unsuccessful invoke" << QVariant() << 0 << 0;
    QTest::newRow("call without return") << payloadOf(CuteIPCMessage(CuteIPCMessage::CallWithoutReturn, "touch"))
                                         << 0 << none << QVariant() << 1 << 0;
    // A call without return stays silent when it succeeds, but a failure is reported even so.
    // Compare the row above, where runs alone shows that the call took place.
    QTest::newRow("call without return fails") << payloadOf(CuteIPCMessage(CuteIPCMessage::CallWithoutReturn, "absent"))
                                               << int(CuteIPCMessage::Error) << "Unsuccessful invoke" << QVariant() << 0 << 0;
    // The message names a full signature, and the slot with that signature receives the argument:
    // value becomes 5 while runs stays 0, since setValue() doesn't count.
    QTest::newRow("signal into a slot") << payloadOf(CuteIPCMessage(CuteIPCMessage::Signal, "setValue(int)", Q_ARG(int, five)))
                                        << 0 << none << QVariant() << 0 << 5;
    QTest::newRow("signal into a missing slot") << payloadOf(CuteIPCMessage(CuteIPCMessage::Signal, "nothing(int)", Q_ARG(int, five)))
                                                << int(CuteIPCMessage::Error) << "Unsuccessful invoke" << QVariant() << 0 << 0;
    QTest::newRow("slot exists") << payloadOf(CuteIPCMessage(CuteIPCMessage::SlotConnectionRequest, "setValue(int)"))
                                 << int(CuteIPCMessage::Response) << "setValue(int)" << QVariant() << 0 << 0;
    QTest::newRow("slot missing") << payloadOf(CuteIPCMessage(CuteIPCMessage::SlotConnectionRequest, "absent()"))
                                  << int(CuteIPCMessage::Error) << "Remote slot doesn't exist:absent()" << QVariant() << 0 << 0;
    QTest::newRow("slot inherited from QObject") << payloadOf(CuteIPCMessage(CuteIPCMessage::SlotConnectionRequest, "deleteLater()"))
                                                 << int(CuteIPCMessage::Error) << "Remote slot doesn't exist:deleteLater()"
                                                 << QVariant() << 0 << 0;
    // Both the signal and the ID are wrong, which pins the order of the checks: the signal's
    // existence is reported first.
    QTest::newRow("signal missing, ID unknown too")
            << payloadOf(CuteIPCMessage(CuteIPCMessage::SignalConnectionRequest, "absent(int)", Q_ARG(QString, id)))
            << int(CuteIPCMessage::Error) << "Signal doesn't exist:absent(int)" << QVariant() << 0 << 0;
    QTest::newRow("QObject signal") << payloadOf(CuteIPCMessage(CuteIPCMessage::SignalConnectionRequest, "destroyed()", Q_ARG(QString, id)))
                                    << int(CuteIPCMessage::Error) << "Signal doesn't exist:destroyed()" << QVariant() << 0 << 0;
    QTest::newRow("ID not registered")
            << payloadOf(CuteIPCMessage(CuteIPCMessage::SignalConnectionRequest, "valueChanged(int)", Q_ARG(QString, id)))
            << int(CuteIPCMessage::Error) << "Connection ID is not registered: id-1" << QVariant() << 0 << 0;
    // A missing ID is treated like an empty one, so the expected text ends right after the colon
    // and the space.
    QTest::newRow("no ID at all") << payloadOf(CuteIPCMessage(CuteIPCMessage::SignalConnectionRequest, "valueChanged(int)"))
                                  << int(CuteIPCMessage::Error) << "Connection ID is not registered: " << QVariant() << 0 << 0;
    QTest::newRow("ID that isn't a string")
            << payloadOf(CuteIPCMessage(CuteIPCMessage::SignalConnectionRequest, "valueChanged(int)", Q_ARG(int, five)))
            << int(CuteIPCMessage::Error) << "Connection ID must be a QString, got: int" << QVariant() << 0 << 0;
    QTest::newRow("initialisation ID that isn't a string")
            << payloadOf(CuteIPCMessage(CuteIPCMessage::ConnectionInitialize, "", Q_ARG(int, five)))
            << int(CuteIPCMessage::Error) << "Connection ID must be a QString, got: int" << QVariant() << 0 << 0;
    // The ID is part of the reply's method, so a client that registers several can tell which one
    // was confirmed.
    QTest::newRow("initialisation") << payloadOf(CuteIPCMessage(CuteIPCMessage::ConnectionInitialize, "", Q_ARG(QString, id)))
                                    << int(CuteIPCMessage::Response) << "connectionInitialize_id-1" << QVariant() << 0 << 0;
    // "disconnect" travels in the place that holds the return type in a call, after ten argument
    // positions. The ID was never registered on this connection, and still the request succeeds,
    // as there is nothing to undo.
    QTest::newRow("disconnect of a signal nobody relays")
            << payloadOf(CuteIPCMessage(CuteIPCMessage::SignalConnectionRequest, "valueChanged(int)", Q_ARG(QString, id),
                                        QGenericArgument(), QGenericArgument(), QGenericArgument(), QGenericArgument(),
                                        QGenericArgument(), QGenericArgument(), QGenericArgument(), QGenericArgument(),
                                        QGenericArgument(), "disconnect"))
            << int(CuteIPCMessage::Response) << "valueChanged(int)" << QVariant() << 0 << 0;
    QTest::newRow("response from a client is ignored") << payloadOf(CuteIPCMessage(CuteIPCMessage::Response, "x"))
                                                       << 0 << none << QVariant() << 0 << 0;
    // The method exists, so runs staying at 0 shows that the type is what decides: an unknown one
    // neither invokes anything nor gets an answer.
    QTest::newRow("unknown message type") << payloadOf(CuteIPCMessage(CuteIPCMessage::MessageType(77), "touch"))
                                          << 0 << none << QVariant() << 0 << 0;
}

void TestCuteIPCService::dispatch()
{
    QFETCH(QByteArray, request);
    QFETCH(int, replyType);
    QFETCH(QString, replyMethod);
    QFETCH(QVariant, replyValue);
    QFETCH(int, runs);
    QFETCH(int, value);

    RawClient client;
    QVERIFY(client.connectTo(m_name));
    CuteIPCFrameReader::writeFrame(&client.socket(), request);
    client.send(barrier());
    // With an expected reply there are two frames, its own and the barrier's; otherwise the
    // barrier's alone. The requests go through one connection in order, so when the barrier is
    // answered, the request before it has been dealt with.
    QVERIFY(client.waitForReplies(replyType ? 2 : 1));
    const Reply first = client.replies().first();
    if (replyType) {
        QCOMPARE(first.type, replyType);
        QCOMPARE(first.method, replyMethod);
        QCOMPARE(first.value, replyValue);
    }
    // The barrier's own reply: the method "barrier" doesn't exist.
    QCOMPARE(client.replies().last().method, QStringLiteral("Unsuccessful invoke"));
    // An exact count, because waitForReplies() is also satisfied by more frames than asked for. A
    // reply to a request that should get none would show up here.
    QCOMPARE(client.replies().size(), replyType ? 2 : 1);
    QCOMPARE(m_service->runs, runs);
    QCOMPARE(m_service->value, value);
}

void TestCuteIPCService::moreThanTenArguments()
{
    // The first ten add up to 55. The eleventh is large enough to be noticed: if it had taken
    // part, the sum would be off by hundreds.
    int values[11] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 1000};
    CuteIPCMessage::Arguments arguments;
    // Iterates by reference because Q_ARG stores an address. With a copy, all the arguments would
    // point at the same dead loop variable.
    for (int &value : values)
        arguments.append(Q_ARG(int, value));
    RawClient client;
    QVERIFY(client.connectTo(m_name));
    client.send(CuteIPCMessage(CuteIPCMessage::CallWithReturn, "sumTen", arguments, "int"));
    QVERIFY(client.waitForReplies(1));
    QCOMPARE(client.replies().first().type, int(CuteIPCMessage::Response));
    QCOMPARE(client.replies().first().value, QVariant(55));
}

void TestCuteIPCService::twoFramesInOneWrite()
{
    int one = 1, two = 2;
    QByteArray bytes;
    // Collects both frames in memory first, so they can reach the service together. It must then
    // go on reading after the first frame instead of waiting for another notification.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    CuteIPCFrameReader::writeFrame(&buffer, payloadOf(callWithReturn("add", Q_ARG(int, one), Q_ARG(int, one), "int")));
    CuteIPCFrameReader::writeFrame(&buffer, payloadOf(callWithReturn("add", Q_ARG(int, two), Q_ARG(int, two), "int")));
    RawClient client;
    QVERIFY(client.connectTo(m_name));
    client.sendRaw(bytes);
    QVERIFY(client.waitForReplies(2));
    // The two sums differ, 1 + 1 and 2 + 2, so the comparison also proves that the answers come in
    // the order of the requests.
    QCOMPARE(client.replies().at(0).value, QVariant(2));
    QCOMPARE(client.replies().at(1).value, QVariant(4));
}

void TestCuteIPCService::garbageIsSurvived_data()
{
    QTest::addColumn<QByteArray>("payload");
    QByteArray cut = payloadOf(barrier());
    QTest::newRow("empty frame") << QByteArray();
    QTest::newRow("random bytes") << QByteArray::fromHex("deadbeef0011223344556677");
    // Drops the last five bytes of a valid payload. The frame length is computed from the
    // shortened payload, so the framing is correct and only the decoding runs out of data.
    QTest::newRow("call cut short") << cut.left(cut.size() - 5);
    QTest::newRow("absurd argument count") << QByteArray::fromHex("00000001 00000000 ffffffff 7fffffff");
}

void TestCuteIPCService::garbageIsSurvived()
{
    QFETCH(QByteArray, payload);
    RawClient client;
    QVERIFY(client.connectTo(m_name));
    // The frame carries the true length of the bad payload, which keeps the stream in step. The
    // valid call sent next on the same connection must therefore be answered.
    CuteIPCFrameReader::writeFrame(&client.socket(), payload);
    int one = 1;
    client.send(callWithReturn("add", Q_ARG(int, one), Q_ARG(int, one), "int"));
    QVERIFY(client.waitForReplies(1));
    QCOMPARE(client.replies().last().value, QVariant(2));
}

void TestCuteIPCService::oversizedFrameClosesTheConnection()
{
    RawClient bad;
    QVERIFY(bad.connectTo(m_name));
    // Has to be announced before the event loop runs. Qt Test also fails the test if the warning
    // never comes.
    QTest::ignoreMessage(QtWarningMsg, "CuteIPC: Frame too large: 4294967295 bytes");
    // The first four bytes are the length, 0xffffffff or 4294967295. The refusal must come from
    // the length alone, as the announced payload never arrives.
    bad.sendRaw(QByteArray::fromHex("ffffffff 00010203"));
    QTRY_COMPARE(bad.socket().state(), QLocalSocket::UnconnectedState);

    // A second client shows that closing the bad connection leaves the service listening.
    RawClient good;
    QVERIFY(good.connectTo(m_name));
    good.send(barrier());
    QVERIFY(good.waitForReplies(1));
}

void TestCuteIPCService::peerLeavesDuringADispatch()
{
    // Previously the connection went on reading from its deleted socket after the method returned.
    auto *client = new RawClient;
    QVERIFY(client->connectTo(m_name));
    int ms = 200;
    client->send(callWithReturn("spinEvents", Q_ARG(int, ms), QGenericArgument(), "int"));
    // Leaves a second request waiting behind the running one, so there is still input on the
    // connection when its peer disappears.
    client->send(barrier());
    // Fires after 50 ms, inside the nested loop that spinEvents() keeps running for 200 ms. The
    // service thus learns of the disconnect while the method called by that very connection is
    // still on the stack.
    QTimer::singleShot(50, this, [client] { delete client; });
    QTRY_COMPARE(m_service->runs, 1);
    // Gives the loop time for whatever the service does after the method has returned, before a
    // new client checks that it still answers.
    QTest::qWait(100);

    RawClient next;
    QVERIFY(next.connectTo(m_name));
    next.send(barrier());
    QVERIFY(next.waitForReplies(1));
}

void TestCuteIPCService::relayListeners()
{
    const QString id = QStringLiteral("listener");
    RawClient client;
    QVERIFY(client.connectTo(m_name));
    client.registerId(id);
    const CuteIPCMessage request(CuteIPCMessage::SignalConnectionRequest, "valueChanged(int)", Q_ARG(QString, id));
    const CuteIPCMessage release(CuteIPCMessage::SignalConnectionRequest, "valueChanged(int)", Q_ARG(QString, id),
                                 QGenericArgument(), QGenericArgument(), QGenericArgument(), QGenericArgument(),
                                 QGenericArgument(), QGenericArgument(), QGenericArgument(), QGenericArgument(),
                                 QGenericArgument(), "disconnect");
    client.send(request);
    // The same request twice on purpose: each one counts as a listener of its own and has to be
    // released separately.
    client.send(request);
    // Three replies: one for the ID and one for each of the two requests.
    QVERIFY(client.waitForReplies(3));
    client.replies().clear();

    // Relayed frames are written before the barrier's reply, so they have all arrived with it.
    const auto signalsAfterEmit = [&](int value) {
        emit m_service->valueChanged(value);
        client.send(barrier());
        QElapsedTimer timer;
        timer.start();
        // The number of relayed frames is what the test wants to find out, so it can't wait for a
        // count. It waits in steps of up to 100 ms until the barrier's error is the last reply.
        while ((client.replies().isEmpty() || client.replies().last().method != QLatin1String("Unsuccessful invoke"))
               && timer.elapsed() < 3000)
            client.waitForReplies(client.replies().size() + 1, 100);
        int count = 0;
        // Matches the emitted value as well, so a late frame from an earlier emission would not be
        // counted for this one.
        for (const Reply &reply : client.replies())
            count += reply.type == CuteIPCMessage::Signal && reply.value == QVariant(value);
        client.replies().clear();
        return count;
    };
    QCOMPARE(signalsAfterEmit(1), 2);
    client.send(release);
    QVERIFY(client.waitForReplies(1));
    client.replies().clear();
    // One of two listeners was released, so one frame is left. Over the whole test the counts go
    // 2, 1, 0 and, after a new request, 1.
    QCOMPARE(signalsAfterEmit(2), 1);
    client.send(release);
    QVERIFY(client.waitForReplies(1));
    client.replies().clear();
    QCOMPARE(signalsAfterEmit(3), 0);
    // The relay ended; a new request makes a new one.
    client.send(request);
    QVERIFY(client.waitForReplies(1));
    client.replies().clear();
    QCOMPARE(signalsAfterEmit(4), 1);
}

void TestCuteIPCService::relayUnstreamableSignal()
{
    RawClient client;
    QVERIFY(client.connectTo(m_name));
    client.registerId(QStringLiteral("o"));
    client.send(CuteIPCMessage(CuteIPCMessage::SignalConnectionRequest, "opaque(Opaque)", Q_ARG(QString, QStringLiteral("o"))));
    QVERIFY(client.waitForReplies(2));
    client.replies().clear();
    emit m_service->opaque(Opaque());
    // A value that can't be serialised still yields a frame, but one with an empty payload.
    QVERIFY(client.waitForReplies(1));
    QCOMPARE(client.replies().first().payloadSize, 0);
}

void TestCuteIPCService::relayFromAnotherThread()
{
    RawClient client;
    QVERIFY(client.connectTo(m_name));
    client.registerId(QStringLiteral("t"));
    client.send(CuteIPCMessage(CuteIPCMessage::SignalConnectionRequest, "valueChanged(int)", Q_ARG(QString, QStringLiteral("t"))));
    QVERIFY(client.waitForReplies(2));
    client.replies().clear();
    std::thread emitter([this] { emit m_service->valueChanged(77); });
    // Joined before the event loop runs again, so the emission has to finish without help from
    // this thread. A relay that blocked until this thread handled the signal would hang here.
    emitter.join();
    QVERIFY(client.waitForReplies(1));
    QCOMPARE(client.replies().first().type, int(CuteIPCMessage::Signal));
    QCOMPARE(client.replies().first().method, QStringLiteral("valueChanged(int)"));
    QCOMPARE(client.replies().first().value, QVariant(77));
}

void TestCuteIPCService::closedConnectionForgetsItsIds()
{
    auto *first = new RawClient;
    QVERIFY(first->connectTo(m_name));
    first->registerId(QStringLiteral("a"));
    // Two IDs on one connection: the check below asks for the second, so forgetting just the first
    // would not be enough.
    first->registerId(QStringLiteral("b"));
    QVERIFY(first->waitForReplies(2));
    delete first;

    RawClient second;
    QVERIFY(second.connectTo(m_name));
    // A message holds its arguments by address: the id lives as long as the message.
    const QString id = QStringLiteral("b");
    const CuteIPCMessage request(CuteIPCMessage::SignalConnectionRequest, "valueChanged(int)", Q_ARG(QString, id));
    // The service notices the closed socket only when the event loop gets to it, so the request is
    // repeated until it is refused. Each try clears the old replies first, or the first one would
    // be compared again and again.
    QTRY_VERIFY_WITH_TIMEOUT([&] {
        second.replies().clear();
        second.send(request);
        return second.waitForReplies(1) && second.replies().first().method == QLatin1String("Connection ID is not registered: b");
    }(), 3000);
}

void TestCuteIPCService::destructionNotifiesRegisteredConnections()
{
    RawClient registered;
    RawClient anonymous;
    QVERIFY(registered.connectTo(m_name));
    QVERIFY(anonymous.connectTo(m_name));
    registered.registerId(QStringLiteral("r"));
    registered.registerId(QStringLiteral("r2"));
    QVERIFY(registered.waitForReplies(2));
    delete m_service;
    m_service = nullptr;
    // Two replies to the registrations plus one closing notice make three. The wait for a fourth
    // must fail: a connection with two IDs is notified once, not once for each ID.
    QVERIFY(registered.waitForReplies(3));
    QCOMPARE(registered.replies().last().type, int(CuteIPCMessage::AboutToCloseSocket));
    QVERIFY(!registered.waitForReplies(4, 200));
    QVERIFY(!anonymous.waitForReplies(1, 200));
    m_service = new ServiceUnderTest;
}

void TestCuteIPCService::defaultName()
{
    ServiceUnderTest service;
    QVERIFY(service.listen());
    // Without a given name the service uses the class name of the derived object and its address
    // as a decimal number, which keeps two services in one process apart.
    const QString expected = QStringLiteral("ServiceUnderTest.%1").arg(quintptr(&service));
    QCOMPARE(service.serverName(), expected);
}

void TestCuteIPCService::takenNames_data()
{
    QTest::addColumn<QString>("holder");
    QTest::addColumn<bool>("listens");
    // Previously the second service removed the first one's file and took its callers.
    QTest::newRow("a server of this user answers there") << "live" << false;
    // The one row besides a free name where listening succeeds: nobody answers and the file
    // belongs to this user, so it may be replaced.
    QTest::newRow("left by an ended server of this user") << "ended" << true;
    QTest::newRow("left by an ended server of another user") << "ended, other user" << false;
    QTest::newRow("a file that is no socket") << "file" << false;
}

void TestCuteIPCService::takenNames()
{
    QFETCH(QString, holder);
    QFETCH(bool, listens);
    // For "live" the name is the one m_service has been listening on since init(). The other cases
    // prepare a file under a new name.
    const QString name = holder == QLatin1String("live") ? m_name : uniqueName();
    const QString path = CuteIPCSocketFile::pathOf(name);
    if (holder.startsWith(QLatin1String("ended"))) {
        // What a killed server leaves: its socket file, nobody listening.
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address = {};
        address.sun_family = AF_UNIX;
        qstrncpy(address.sun_path, QFile::encodeName(path).constData(), sizeof address.sun_path);
        // bind() creates the socket file, and closing the descriptor doesn't remove it. As
        // listen() was never called, a connection attempt is refused, just as after a killed
        // server.
        QCOMPARE(::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
        ::close(fd);
    }
    if (holder == QLatin1String("ended, other user")) {
        if (::geteuid() != 0)
            QSKIP("only root can give a file to another user");
        QCOMPARE(::chown(QFile::encodeName(path).constData(), 65534, 65534), 0);
    }
    if (holder == QLatin1String("file")) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("kept");
    }
    // Also runs when a failed check returns early. The live socket is left out because it belongs
    // to m_service. The second service is declared later and so destroyed first, before the file
    // is removed.
    const auto removeLeftover = qScopeGuard([path, holder] {
        if (holder != QLatin1String("live"))
            QFile::remove(path);
    });
    ServiceUnderTest second;
    if (!listens)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^CuteIPC: Can't listen on")));
    QCOMPARE(second.listen(name), listens);
    if (!listens) {
        // A refused listen() must leave the existing file in place, whoever owns it.
        QVERIFY(QFileInfo::exists(path));
        if (holder == QLatin1String("file")) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), QByteArray("kept"));
        }
        // In the remaining refused cases nobody listens on the path, so there is no service to
        // call.
        if (holder != QLatin1String("live"))
            return;
    }
    // The callers reach the service that holds the name.
    RawClient client;
    QVERIFY(client.connectTo(name));
    client.send(CuteIPCMessage(CuteIPCMessage::CallWithoutReturn, "touch"));
    // When the name could be taken over, the caller must reach the new service, otherwise the
    // first one. The call sends no reply, so the test watches the counters of both.
    ServiceUnderTest *holding = listens ? &second : m_service;
    QTRY_COMPARE(holding->runs, 1);
    QCOMPARE((listens ? m_service : &second)->runs, 0);
    struct stat info = {};
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &info), 0);
    QCOMPARE(int(info.st_mode & 077), 0);
}

void TestCuteIPCService::socketIsPrivateToTheUser()
{
    QLocalServer probe;
    // A temporary server reveals the directory Qt uses for socket names. Its suffix keeps it from
    // colliding with m_name, which is in use.
    probe.listen(m_name + QStringLiteral("-probe"));
    const QString path = QFileInfo(probe.fullServerName()).absolutePath() + QLatin1Char('/') + m_name;
    probe.close();
    struct stat info = {};
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &info), 0);
    QVERIFY(S_ISSOCK(info.st_mode));
    // Mask 077 covers the permissions of group and others, all of which must be off: mode 0700
    // passes, 0750 does not.
    QCOMPARE(int(info.st_mode & 077), 0);
}

void TestCuteIPCService::peerOfAnotherUserIsRefused()
{
    const uint foreignUid = CuteIPCPeerCheck::ownUid() + 1;
    // Stands in for the lookup of the peer's user ID, so a foreign peer can be simulated without a
    // second account. It has to be set before the client connects.
    CuteIPCPeerCheck::setPeerUidSource([foreignUid](qintptr, uint *uid) {
        *uid = foreignUid;
        return true;
    });
    QVERIFY(!CuteIPCPeerCheck::isTrustedUid(foreignUid));
    QVERIFY(CuteIPCPeerCheck::isTrustedUid(CuteIPCPeerCheck::ownUid()));

    RawClient client;
    QVERIFY(client.connectTo(m_name));
    QTest::ignoreMessage(QtWarningMsg, "CuteIPC: Refused a peer of another user");
    client.send(CuteIPCMessage(CuteIPCMessage::CallWithoutReturn, "touch"));
    // Connecting itself succeeds, as the system queues the client before the service looks at it.
    // The refusal shows as a disconnect, and the call already sent must not have run.
    QTRY_COMPARE(client.socket().state(), QLocalSocket::UnconnectedState);
    QCOMPARE(m_service->runs, 0);
}

void TestCuteIPCService::tcpListensOnLoopbackOnly()
{
    ServiceUnderTest service;
    QTest::ignoreMessage(QtWarningMsg, "CuteIPC: trying to get TCP port without listening being established");
    // Before listening, the port is reported as 65535 together with a warning, not as 0.
    QCOMPARE(service.tcpPort(), quint16(65535));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Refusing to listen on a non-loopback address"));
    // Port 0 lets the system choose a free one, so the refusal can't come from a port in use; the
    // address alone is the reason.
    QVERIFY(!service.listenTcp(QHostAddress(QHostAddress::Any), 0));
    QVERIFY(service.listenTcp());
    QVERIFY(service.tcpAddress().isLoopback());

    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, service.tcpPort());
    QVERIFY(socket.waitForConnected(2000));
    int one = 1;
    CuteIPCFrameReader::writeFrame(&socket, payloadOf(callWithReturn("add", Q_ARG(int, one), Q_ARG(int, one), "int")));
    CuteIPCFrameReader reader;
    QByteArray payload;
    QElapsedTimer timer;
    timer.start();
    bool complete = false;
    // RawClient works on a local socket, so the waiting is written out here. Each pass runs the
    // service as well, then tries to complete the frame from what has arrived.
    while (!complete && timer.elapsed() < 3000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        complete = reader.readStep(&socket, &payload) == CuteIPCFrameReader::FrameComplete;
    }
    QVERIFY(complete);
    // Starts at 0, so the 2 compared below must have been written by the demarshaller.
    int sum = 0;
    CuteIPCMarshaller::demarshallResponse(payload, Q_RETURN_ARG(int, sum));
    QCOMPARE(sum, 2);
}

// Creates a QCoreApplication: the sockets and timers need its event loop, but no display is
// required.
QTEST_GUILESS_MAIN(TestCuteIPCService)
#include "cuteipc_service_test.moc"
