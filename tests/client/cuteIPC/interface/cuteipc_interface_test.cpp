// The client interface against a service in a second process, over real local and TCP sockets.
#include "CuteIPCInterface.h"
#include "CuteIPCPeerCheck.h"
#include "CuteIPCTestTypes.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>
#include <QTimer>
#include <QUuid>
#include <QtTest>

#include <memory>
#include <unistd.h>

namespace {

// Collects what the client delivers, so a test can compare whole lists and thereby check count and
// order together. The slots run through the event loop of the thread the receiver lives in, which
// is why most tests poll the lists with QTRY_COMPARE instead of reading them at once.
class Receiver : public QObject
{
    Q_OBJECT
public:
    QList<int> values;
    QList<QImage> images;
signals:
    // Target for a relay from a remote signal to a local signal. Nothing in this class emits it,
    // so a count on it comes from the client alone.
    void forwarded(int value);
public slots:
    void onValue(int value) { values.append(value); }
    void onImage(const QImage &image) { images.append(image); }
    // Takes one value fewer than the service's eleven-value signal, which Qt permits because a
    // slot may ignore trailing signal parameters. It replaces the list instead of appending, so a
    // second delivery would not show up as extra values.
    void onTen(int a0, int a1, int a2, int a3, int a4, int a5, int a6, int a7, int a8, int a9)
    {
        values = {a0, a1, a2, a3, a4, a5, a6, a7, a8, a9};
    }
};

// Local source for relays towards the service. Signals are public members in Qt 5, so the tests
// emit them from outside. The signal nothing() has no parameters and therefore fits a remote slot
// without any, such as deleteLater().
class Sender : public QObject
{
    Q_OBJECT
signals:
    void textChanged(const QString &text);
    void valueSet(int value);
    void nothing();
};

// A peer process started for one test and killed after it.
class Peer
{
public:
    // Blocks until the child has printed a whole line, has exited, or 10 seconds have passed. A
    // line such as "READY abc" leaves "abc" as the address; with anything else the address stays
    // empty and ready() is false, so a caller must check ready() before it uses address().
    explicit Peer(const QStringList &arguments)
    {
        m_process.setStandardErrorFile(QProcess::nullDevice());
        m_process.start(QStringLiteral(CUTEIPC_TEST_PEER), arguments);
        QElapsedTimer timer;
        timer.start();
        // waitForReadyRead() can return after part of a line, so the loop asks for canReadLine()
        // again. The 100 ms slices let it notice the overall limit, and the state check ends it
        // early when the child has exited without a line.
        while (!m_process.canReadLine() && timer.elapsed() < 10000 && m_process.state() != QProcess::NotRunning)
            m_process.waitForReadyRead(100);
        const QString line = QString::fromLatin1(m_process.readLine()).trimmed();
        // The prefix with its space is six characters long, hence mid(6). For a TCP service the
        // rest is the port number as text.
        if (line.startsWith(QLatin1String("READY ")))
            m_address = line.mid(6);
    }
    ~Peer()
    {
        // Waiting after the kill means the process is gone once the destructor returns.
        // secondReceiverContactsNobody depends on this, as it resets the peer and expects requests
        // to fail from the next line on.
        m_process.kill();
        m_process.waitForFinished(5000);
    }
    bool ready() const { return !m_address.isEmpty(); }
    QString address() const { return m_address; }
    QProcess &process() { return m_process; }

private:
    QProcess m_process;
    QString m_address;
};

// Id128 gives 32 hexadecimal digits without braces or dashes, and the first 12 are kept. A new
// name for each service keeps a test from reaching a service left by an earlier or parallel run,
// and gives connectToAbsentServer a name nobody listens on.
QString uniqueName()
{
    return QStringLiteral("cuteipc-test-") + QUuid::createUuid().toString(QUuid::Id128).left(12);
}

// One pixel differs from the fill, and it is the last one, (6, 4) in a 7 x 5 image. Lost or
// shifted data at the end of the buffer therefore changes the comparison. The partly transparent
// fill also brings the alpha channel into it.
QImage testImage()
{
    QImage image(7, 5, QImage::Format_ARGB32);
    image.fill(qRgba(1, 2, 3, 4));
    image.setPixel(6, 4, qRgba(250, 0, 125, 255));
    return image;
}

// Nine one-byte pixels are padded to a line of 12 bytes, so line length and width differ. The
// colour table has to be set before setPixel(), which refuses an index outside the table.
QImage indexedImage()
{
    QImage image(9, 2, QImage::Format_Indexed8);
    image.setColorTable({qRgb(1, 1, 1), qRgb(200, 0, 0)});
    image.fill(0);
    image.setPixel(8, 1, 1);
    return image;
}

} // namespace

class TestCuteIPCInterface : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void echo_data();
    void echo();
    void callWithoutResult();
    void tenArguments();
    void failedCalls_data();
    void failedCalls();
    void lastErrorIsNeverCleared();
    void callBeforeConnect();
    void connectToAbsentServer();
    void callNoReply();
    void callsAfterDisconnect();
    void peerDiesMidCall();
    void replyTimeout();
    void nestedCallDuringWait();
    void remoteSignalToLocalSlot();
    void remoteImageSignal();
    void remoteSignalWithElevenValues();
    void localSignalToRemoteSlot();
    void localSignalToRemoteSignalAndBack();
    void remoteConnectErrors_data();
    void remoteConnectErrors();
    void sameReceiverTwice();
    void secondReceiverContactsNobody();
    void destroyedReceiver();
    void receiverDestroyedOnItsThreadBeforeDelivery();
    void disconnectRemoteMethod();
    void tcp();
    void serverOfAnotherUserInjected();
    void serverOfAnotherUser();
    void clientOfAnotherUser();

private:
    std::unique_ptr<Peer> m_peer;
    std::unique_ptr<CuteIPCInterface> m_client;
};

// Runs once before the data functions, which already build variants of the image containers. The
// type names must be known by then, because echo() passes values by type name.
void TestCuteIPCInterface::initTestCase()
{
    registerCuteIPCTestTypes();
}

// Runs before each test function and again for each data row, so a row starts with an empty
// lastError() and a service that has stored nothing. Tests rely on both, for example when they
// expect a stored value of 0.
void TestCuteIPCInterface::init()
{
    m_peer.reset(new Peer({QStringLiteral("serve"), uniqueName()}));
    QVERIFY(m_peer->ready());
    m_client.reset(new CuteIPCInterface);
    QVERIFY(m_client->connectToServer(m_peer->address()));
}

// The client goes first, while its service still runs. The uid source is shared by the whole
// process, so it is put back here as well: a failed QVERIFY leaves a test function early and would
// skip a reset at its end.
void TestCuteIPCInterface::cleanup()
{
    m_client.reset();
    m_peer.reset();
    CuteIPCPeerCheck::setPeerUidSource({});
}

void TestCuteIPCInterface::echo_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::newRow("int") << QVariant(123456);
    QTest::newRow("double") << QVariant(-0.125);
    QTest::newRow("bool") << QVariant(true);
    QTest::newRow("QString") << QVariant(QStringLiteral("élève 学生"));
    // The length is given because the literal starts with a zero byte. Without it the array would
    // be built as a C string and come out empty.
    QTest::newRow("QByteArray") << QVariant(QByteArray("\0raw\xff", 5));
    QTest::newRow("QStringList") << QVariant(QStringList{"x", "y"});
    QTest::newRow("QVariantMap") << QVariant(QVariantMap{{"k", 3}, {"m", QVariantMap{{"n", "v"}}}});
    QTest::newRow("QDateTime") << QVariant(QDateTime(QDate(2030, 1, 2), QTime(3, 4, 5), Qt::UTC));
    QTest::newRow("null QImage") << QVariant(QImage());
    QTest::newRow("ARGB32 QImage") << QVariant(testImage());
    QTest::newRow("Indexed8 QImage") << QVariant(indexedImage());
    // 1920 x 1080 pixels of 4 bytes are 8,294,400 bytes, far more than the other rows send, so the
    // message has to be put together from many reads.
    QTest::newRow("large QImage") << QVariant(QImage(1920, 1080, QImage::Format_RGB32));
    QTest::newRow("QList<QImage>") << QVariant::fromValue(QList<QImage>{testImage(), indexedImage()});
    QTest::newRow("QVector<QImage>") << QVariant::fromValue(QVector<QImage>{testImage()});
    CuteIPCTestImageStack stack;
    stack.push(indexedImage());
    QTest::newRow("QStack<QImage>") << QVariant::fromValue(stack);
    // The second entry is a null image. It must come back as an entry of its own, since echo()
    // compares the sizes of the lists before their contents.
    QTest::newRow("QLinkedList<QImage>") << QVariant::fromValue(CuteIPCTestImageLinkedList() << testImage() << QImage());
}

// Calls by type name instead of through Q_ARG, so that one body serves all rows. QGenericArgument
// keeps bare pointers: typeName, value and result have to outlive the call.
void TestCuteIPCInterface::echo()
{
    QFETCH(QVariant, value);
    const int type = value.userType();
    const QByteArray typeName = QMetaType::typeName(type);
    // A variant made from a type id and a null pointer holds a default-constructed value of that
    // type. data() then gives the call correctly typed storage for its result.
    QVariant result(type, nullptr);
    QVERIFY2(m_client->call(QStringLiteral("echo"), QGenericReturnArgument(typeName.constData(), result.data()),
                            QGenericArgument(typeName.constData(), value.constData())),
             qPrintable(m_client->lastError()));
    // The images are taken out of their containers and compared one by one. QImage's comparison
    // looks at the colours the pixels show, so a changed but unused colour table entry would pass;
    // the tables are therefore compared separately.
    if (isCuteIPCTestImageType(type)) {
        const QList<QImage> expected = cuteIPCTestImagesOf(value);
        const QList<QImage> actual = cuteIPCTestImagesOf(result);
        QCOMPARE(actual.size(), expected.size());
        for (int i = 0; i < expected.size(); ++i) {
            QCOMPARE(actual[i], expected[i]);
            QCOMPARE(actual[i].colorTable(), expected[i].colorTable());
        }
    } else {
        QCOMPARE(result, value);
    }
}

void TestCuteIPCInterface::callWithoutResult()
{
    // A call without a return value reports no more than its success. The second call reads the
    // number back and so shows that the argument arrived.
    QVERIFY(m_client->call(QStringLiteral("store"), Q_ARG(int, 41)));
    int stored = 0;
    QVERIFY(m_client->call(QStringLiteral("stored"), Q_RETURN_ARG(int, stored)));
    QCOMPARE(stored, 41);
}

void TestCuteIPCInterface::tenArguments()
{
    int sum = 0;
    // Ten is the largest number of arguments that Qt's invoke functions accept. The values 1 to 10
    // add up to 55, so a lost argument shows in the sum.
    QVERIFY(m_client->call(QStringLiteral("sumTen"), Q_RETURN_ARG(int, sum), Q_ARG(int, 1), Q_ARG(int, 2),
                           Q_ARG(int, 3), Q_ARG(int, 4), Q_ARG(int, 5), Q_ARG(int, 6), Q_ARG(int, 7), Q_ARG(int, 8),
                           Q_ARG(int, 9), Q_ARG(int, 10)));
    QCOMPARE(sum, 55);
}

// An empty return type selects the call without result and arguments; the other rows send a
// QString and an int. The two inherited methods do exist on any QObject, yet the service is
// expected to answer for them as for a missing method.
void TestCuteIPCInterface::failedCalls_data()
{
    QTest::addColumn<QString>("method");
    QTest::addColumn<QByteArray>("returnType");
    QTest::addColumn<QString>("error");
    QTest::newRow("method the service lacks") << "noSuchMethod" << QByteArray("int") << "Unsuccessful invoke";
    QTest::newRow("argument of the wrong type") << "add" << QByteArray("int") << "Unsuccessful invoke";
    QTest::newRow("return type not registered") << "add" << QByteArray("NotAType")
                                                << "Unsupported type of expected return value: NotAType";
    QTest::newRow("slot inherited from QObject") << "deleteLater" << QByteArray() << "Unsuccessful invoke";
    QTest::newRow("signal inherited from QObject") << "destroyed" << QByteArray() << "Unsuccessful invoke";
}

void TestCuteIPCInterface::failedCalls()
{
    QFETCH(QString, method);
    QFETCH(QByteArray, returnType);
    QFETCH(QString, error);
    // The starting value -7 shows that a failed call leaves the caller's result alone. That also
    // matters for the row with the unregistered return type, where the storage really is an int
    // while the name says otherwise.
    int result = -7;
    const QString text = QStringLiteral("not an int");
    const bool called = returnType.isEmpty()
            ? m_client->call(method)
            : m_client->call(method, QGenericReturnArgument(returnType.constData(), &result), Q_ARG(QString, text),
                             Q_ARG(int, 1));
    QVERIFY(!called);
    QCOMPARE(m_client->lastError(), error);
    QCOMPARE(result, -7);
    // The service is still there and serves the next call.
    int sum = 0;
    // For the deleteLater row this is the real proof: had the slot run, the service object would
    // be gone and 2 + 3 would get no answer.
    QVERIFY(m_client->call(QStringLiteral("add"), Q_RETURN_ARG(int, sum), Q_ARG(int, 2), Q_ARG(int, 3)));
    QCOMPARE(sum, 5);
}

// A successful call keeps the text of an earlier failure. Callers have to judge a call by its
// return value and may read lastError() only after a false.
void TestCuteIPCInterface::lastErrorIsNeverCleared()
{
    QVERIFY(!m_client->call(QStringLiteral("noSuchMethod")));
    QVERIFY(m_client->call(QStringLiteral("store"), Q_ARG(int, 1)));
    QCOMPARE(m_client->lastError(), QStringLiteral("Unsuccessful invoke"));
}

// Without a server name the call has to fail at once, not after a wait, and it leaves lastError()
// empty. The limit of one second separates the two cases.
void TestCuteIPCInterface::callBeforeConnect()
{
    CuteIPCInterface fresh;
    QElapsedTimer timer;
    timer.start();
    QVERIFY(!fresh.call(QStringLiteral("store"), Q_ARG(int, 1)));
    QVERIFY(timer.elapsed() < 1000);
    QCOMPARE(fresh.lastError(), QString());
}

// The failed connect itself sets no error text. The later call does, unlike a call on an object
// that was given no server name, so the two situations can be told apart by lastError().
void TestCuteIPCInterface::connectToAbsentServer()
{
    CuteIPCInterface other;
    QVERIFY(!other.connectToServer(uniqueName()));
    QCOMPARE(other.lastError(), QString());
    QVERIFY(!other.call(QStringLiteral("store"), Q_ARG(int, 1)));
    QCOMPARE(other.lastError(), QStringLiteral("CuteIPC: Failed to connect to server when calling synchronous method"));
}

void TestCuteIPCInterface::callNoReply()
{
    CuteIPCInterface unconnected;
    unconnected.callNoReply(QStringLiteral("store"), Q_ARG(int, 5));

    m_client->callNoReply(QStringLiteral("store"), Q_ARG(int, 17));
    int stored = 0;
    // Nothing reports when a call without reply has been carried out, so the value is polled. The
    // macro evaluates the whole expression again on each try, which repeats the remote call and
    // refreshes the number before it is compared with 17.
    QTRY_VERIFY(m_client->call(QStringLiteral("stored"), Q_RETURN_ARG(int, stored)) && stored == 17);
    QCOMPARE(unconnected.lastError(), QString());

    // A failure comes back later over the persistent connection.
    m_client->callNoReply(QStringLiteral("noSuchMethod"));
    QTRY_COMPARE(m_client->lastError(), QStringLiteral("Unsuccessful invoke"));
}

// After a disconnect a call without reply is dropped, while calls that wait for an answer still
// work. The stored value of 0 is that of a fresh service and shows that 99 did not arrive.
void TestCuteIPCInterface::callsAfterDisconnect()
{
    m_client->disconnectFromServer();
    m_client->callNoReply(QStringLiteral("store"), Q_ARG(int, 99));
    // Gives a message sent by mistake time to arrive. Checked at once, the absence of 99 would
    // prove nothing. The other waits of 200 ms serve the same purpose.
    QTest::qWait(200);
    int stored = -1;
    QVERIFY(m_client->call(QStringLiteral("stored"), Q_RETURN_ARG(int, stored)));
    QCOMPARE(stored, 0);
    QVERIFY(m_client->call(QStringLiteral("store"), Q_ARG(int, 3)));
}

void TestCuteIPCInterface::peerDiesMidCall()
{
    QElapsedTimer timer;
    timer.start();
    QVERIFY(!m_client->call(QStringLiteral("exitNow")));
    // The limit shows that the call ended because the connection closed and did not sit out a long
    // wait for a reply.
    QVERIFY(timer.elapsed() < 4000);
    QCOMPARE(m_client->lastError(), QStringLiteral("CuteIPC: Connection closed before the reply arrived"));
    QVERIFY(m_peer->process().waitForFinished(5000));
    QCOMPARE(m_peer->process().exitCode(), 3);
    QVERIFY(!m_client->call(QStringLiteral("store"), Q_ARG(int, 1)));
}

void TestCuteIPCInterface::replyTimeout()
{
    m_client->setReplyTimeout(300);
    QElapsedTimer timer;
    timer.start();
    QVERIFY(!m_client->call(QStringLiteral("sleepMs"), Q_ARG(int, 2000)));
    // The limit of 1500 ms lies between the timeout of 300 ms and the 2000 ms the service sleeps.
    // A client that ignored its timeout would return too late to pass.
    QVERIFY(timer.elapsed() < 1500);
    QCOMPARE(m_client->lastError(), QStringLiteral("CuteIPC: No reply within 300 ms"));
}

// The timer can fire only if the waiting call processes events. The inner call then runs on top of
// the outer one and finishes first. If the wait blocked events, the list would hold "outer" alone,
// since no event loop runs after it.
void TestCuteIPCInterface::nestedCallDuringWait()
{
    QStringList order;
    QTimer::singleShot(50, this, [&] {
        int sum = 0;
        // A failing QVERIFY leaves just the lambda, not the test function. The comparison of the
        // list at the end catches that case too, because the "inner 42" entry would be missing.
        QVERIFY(m_client->call(QStringLiteral("add"), Q_RETURN_ARG(int, sum), Q_ARG(int, 20), Q_ARG(int, 22)));
        order << QStringLiteral("inner %1").arg(sum);
    });
    QVERIFY(m_client->call(QStringLiteral("sleepMs"), Q_ARG(int, 400)));
    order << QStringLiteral("outer");
    QCOMPARE(order, (QStringList{"inner 42", "outer"}));
}

void TestCuteIPCInterface::remoteSignalToLocalSlot()
{
    Receiver receiver;
    QVERIFY2(m_client->remoteConnect(SIGNAL(valueChanged(int)), &receiver, SLOT(onValue(int))),
             qPrintable(m_client->lastError()));
    QVERIFY(m_client->call(QStringLiteral("emitValueChanged"), Q_ARG(int, 7)));
    QVERIFY(m_client->call(QStringLiteral("emitValueChanged"), Q_ARG(int, 8)));
    // Emissions reach the receiver through the event loop, apart from the reply to the call that
    // caused them, so the list is polled. 7 before 8 also checks the order.
    QTRY_COMPARE(receiver.values, (QList<int>{7, 8}));

    // Relayed to a local signal as well.
    Receiver relay;
    QVERIFY(m_client->remoteConnect(SIGNAL(valueChanged(int)), &relay, SIGNAL(forwarded(int))));
    QSignalSpy forwarded(&relay, &Receiver::forwarded);
    QVERIFY(m_client->call(QStringLiteral("emitValueChanged"), Q_ARG(int, 9)));
    QTRY_COMPARE(forwarded.count(), 1);
    QCOMPARE(forwarded.at(0).at(0).toInt(), 9);

    // Both receivers are disconnected before 10 is emitted. The first one then holds 7, 8 and 9,
    // as it was still connected while the relay was tested, and the relay has forwarded 9 alone.
    QVERIFY(m_client->disconnectSignal(SIGNAL(valueChanged(int)), &receiver, SLOT(onValue(int))));
    QVERIFY(m_client->disconnectSignal(SIGNAL(valueChanged(int)), &relay, SIGNAL(forwarded(int))));
    QVERIFY(m_client->call(QStringLiteral("emitValueChanged"), Q_ARG(int, 10)));
    QTest::qWait(200);
    QCOMPARE(receiver.values, (QList<int>{7, 8, 9}));
    QCOMPARE(forwarded.count(), 1);
}

void TestCuteIPCInterface::remoteImageSignal()
{
    Receiver receiver;
    QVERIFY(m_client->remoteConnect(SIGNAL(imageSent(QImage)), &receiver, SLOT(onImage(QImage))));
    QVERIFY(m_client->call(QStringLiteral("emitImage"), Q_ARG(QImage, indexedImage())));
    QTRY_COMPARE(receiver.images.size(), 1);
    QCOMPARE(receiver.images.first(), indexedImage());
}

void TestCuteIPCInterface::remoteSignalWithElevenValues()
{
    Receiver receiver;
    // The service emits eleven values and the slot takes ten. Expected are 1 to 10 in order, so
    // the surplus value at the end has to be cut off without failing the delivery.
    QVERIFY2(m_client->remoteConnect(SIGNAL(elevenValues(int,int,int,int,int,int,int,int,int,int,int)), &receiver,
                                     SLOT(onTen(int,int,int,int,int,int,int,int,int,int))),
             qPrintable(m_client->lastError()));
    QVERIFY(m_client->call(QStringLiteral("emitElevenValues")));
    QTRY_COMPARE(receiver.values, (QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
}

// A relay sends without a reply, so the received texts are polled until they match. One disconnect
// is enough although the pair was connected twice, because the second connect added no second
// relay.
void TestCuteIPCInterface::localSignalToRemoteSlot()
{
    Sender sender;
    QVERIFY2(m_client->remoteConnect(&sender, SIGNAL(textChanged(QString)), SLOT(receiveText(QString))),
             qPrintable(m_client->lastError()));
    // A second relay to the same remote slot adds nothing.
    QVERIFY(m_client->remoteSlotConnect(&sender, SIGNAL(textChanged(QString)), SLOT(receiveText(QString))));
    emit sender.textChanged(QStringLiteral("first"));
    emit sender.textChanged(QStringLiteral("second"));
    QStringList texts;
    QTRY_VERIFY(m_client->call(QStringLiteral("receivedTexts"), Q_RETURN_ARG(QStringList, texts))
                && texts == QStringList({"first", "second"}));

    QVERIFY(m_client->disconnectSlot(&sender, SIGNAL(textChanged(QString)), SLOT(receiveText(QString))));
    emit sender.textChanged(QStringLiteral("third"));
    QTest::qWait(200);
    QVERIFY(m_client->call(QStringLiteral("receivedTexts"), Q_RETURN_ARG(QStringList, texts)));
    QCOMPARE(texts, (QStringList{"first", "second"}));
}

// The value travels from the local signal to the service's signal and from there back to this
// client. The receiver is connected once, yet a single emission of 11 reaches it twice.
void TestCuteIPCInterface::localSignalToRemoteSignalAndBack()
{
    Receiver receiver;
    Sender sender;
    QVERIFY(m_client->remoteConnect(SIGNAL(valueChanged(int)), &receiver, SLOT(onValue(int))));
    QVERIFY(m_client->remoteConnect(&sender, SIGNAL(valueSet(int)), SIGNAL(valueChanged(int))));
    emit sender.valueSet(11);
    // Both connect requests added this client as a listener of the service's signal.
    QTRY_COMPARE(receiver.values, (QList<int>{11, 11}));
}

void TestCuteIPCInterface::remoteConnectErrors_data()
{
    QTest::addColumn<int>("form");
    QTest::addColumn<QByteArray>("signal");
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QString>("error");
    // form 0: remote signal to local method; 1: local signal to remote method; 2: to a remote slot.
    QTest::newRow("slot as the signal") << 0 << QByteArray(SLOT(valueChanged(int))) << QByteArray(SLOT(onValue(int)))
                                        << QString();
    QTest::newRow("incompatible signatures") << 0 << QByteArray(SIGNAL(valueChanged(int)))
                                             << QByteArray(SLOT(onImage(QImage)))
                                             << "Incompatible signatures: valueChanged(int),onImage(QImage)";
    QTest::newRow("local method missing") << 0 << QByteArray(SIGNAL(valueChanged(int))) << QByteArray(SLOT(missing(int)))
                                          << "Method (slot or signal) doesn't exist:missing(int)";
    QTest::newRow("remote signal missing") << 0 << QByteArray(SIGNAL(absent(int))) << QByteArray(SLOT(onValue(int)))
                                           << "Signal doesn't exist:absent(int)";
    QTest::newRow("remote signal inherited from QObject")
            << 0 << QByteArray(SIGNAL(objectNameChanged(QString))) << QByteArray(SIGNAL(textChanged(QString)))
            << "Method (slot or signal) doesn't exist:textChanged(QString)";
    QTest::newRow("local signal missing") << 1 << QByteArray(SIGNAL(absent(int))) << QByteArray(SLOT(store(int)))
                                          << "Signal doesn't exist:absent(int)";
    QTest::newRow("remote slot missing") << 1 << QByteArray(SIGNAL(valueSet(int))) << QByteArray(SLOT(absent(int)))
                                         << "Remote slot doesn't exist:absent(int)";
    QTest::newRow("remote slot inherited from QObject") << 2 << QByteArray(SIGNAL(nothing()))
                                                        << QByteArray(SLOT(deleteLater()))
                                                        << "Remote slot doesn't exist:deleteLater()";
    QTest::newRow("remote signal of a local one missing") << 1 << QByteArray(SIGNAL(valueSet(int)))
                                                          << QByteArray(SIGNAL(absent(int)))
                                                          << "Remote signal doesn't exist:absent(int)";
}

void TestCuteIPCInterface::remoteConnectErrors()
{
    QFETCH(int, form);
    QFETCH(QByteArray, signal);
    QFETCH(QByteArray, method);
    QFETCH(QString, error);
    Receiver receiver;
    Sender sender;
    // Starts as true, so the check below passes only if the chosen connect form really returned
    // false.
    bool connected = true;
    if (form == 0)
        connected = m_client->remoteConnect(signal.constData(), &receiver, method.constData());
    else if (form == 1)
        connected = m_client->remoteConnect(&sender, signal.constData(), method.constData());
    else
        connected = m_client->remoteSlotConnect(&sender, signal.constData(), method.constData());
    QVERIFY(!connected);
    QCOMPARE(m_client->lastError(), error);

    QVERIFY(!m_client->remoteConnect(SIGNAL(valueChanged(int)), nullptr, SLOT(onValue(int))));
    QCOMPARE(m_client->lastError(), QStringLiteral("Object doesn't exist"));
}

// Two connects of the same pair deliver each emission twice, as with a plain QObject::connect(),
// and one disconnect removes both. Relays to a remote slot behave differently: there the second
// connect adds nothing.
void TestCuteIPCInterface::sameReceiverTwice()
{
    Receiver receiver;
    QVERIFY(m_client->remoteConnect(SIGNAL(valueChanged(int)), &receiver, SLOT(onValue(int))));
    QVERIFY(m_client->remoteConnect(SIGNAL(valueChanged(int)), &receiver, SLOT(onValue(int))));
    QVERIFY(m_client->call(QStringLiteral("emitValueChanged"), Q_ARG(int, 5)));
    QTRY_COMPARE(receiver.values, (QList<int>{5, 5}));
    QVERIFY(m_client->disconnectSignal(SIGNAL(valueChanged(int)), &receiver, SLOT(onValue(int))));
    QVERIFY(m_client->call(QStringLiteral("emitValueChanged"), Q_ARG(int, 6)));
    QTest::qWait(200);
    QCOMPARE(receiver.values, (QList<int>{5, 5}));
}

void TestCuteIPCInterface::secondReceiverContactsNobody()
{
    Receiver first;
    Receiver second;
    QVERIFY(m_client->remoteConnect(SIGNAL(valueChanged(int)), &first, SLOT(onValue(int))));
    m_peer.reset();
    // The service is gone: only a registration that needs no request can succeed.
    QVERIFY(m_client->remoteConnect(SIGNAL(valueChanged(int)), &second, SLOT(onValue(int))));
    // No earlier connect asked for imageSent, so this one has to contact the service and fails now
    // that the process is gone.
    QVERIFY(!m_client->remoteConnect(SIGNAL(imageSent(QImage)), &second, SLOT(onImage(QImage))));
}

// The deleted receiver is the one whose connect came first. Its destruction must neither end the
// service's subscription for the other receiver nor leave a call to the deleted object behind.
void TestCuteIPCInterface::destroyedReceiver()
{
    Receiver kept;
    auto *gone = new Receiver;
    QVERIFY(m_client->remoteConnect(SIGNAL(valueChanged(int)), gone, SLOT(onValue(int))));
    QVERIFY(m_client->remoteConnect(SIGNAL(valueChanged(int)), &kept, SLOT(onValue(int))));
    delete gone;
    QVERIFY(m_client->call(QStringLiteral("emitValueChanged"), Q_ARG(int, 12)));
    QTRY_COMPARE(kept.values, QList<int>{12});
}

void TestCuteIPCInterface::receiverDestroyedOnItsThreadBeforeDelivery()
{
    QThread thread;
    thread.start();
    auto *receiver = new Receiver;
    receiver->moveToThread(&thread);
    Receiver kept;
    QVERIFY(m_client->remoteConnect(SIGNAL(valueChanged(int)), receiver, SLOT(onValue(int))));
    QVERIFY(m_client->remoteConnect(SIGNAL(valueChanged(int)), &kept, SLOT(onValue(int))));
    QVERIFY(m_client->call(QStringLiteral("emitValueChanged"), Q_ARG(int, 21)));
    // The emission is now queued to this thread; the receiver's removal will queue behind it.
    QThread::msleep(300);
    // A QObject has to be deleted in the thread it lives in, hence the queued call. Its blocking
    // form returns after the delete, so the receiver is surely gone when the next line starts to
    // deliver the emission.
    QMetaObject::invokeMethod(receiver, [receiver] { delete receiver; }, Qt::BlockingQueuedConnection);
    QTRY_COMPARE(kept.values, QList<int>{21});
    // The thread must have ended before the QThread object goes out of scope, as Qt aborts the
    // program when a running one is destroyed.
    thread.quit();
    QVERIFY(thread.wait(5000));
}

void TestCuteIPCInterface::disconnectRemoteMethod()
{
    Sender sender;
    // Disconnecting a pair that was not connected counts as success. In contrast, the last check
    // of this test expects disconnectSlot() to refuse a signal as its remote target.
    QVERIFY(m_client->disconnectRemoteMethod(&sender, SIGNAL(valueSet(int)), SLOT(store(int))));
    QVERIFY(m_client->remoteConnect(&sender, SIGNAL(valueSet(int)), SLOT(store(int))));
    emit sender.valueSet(31);
    int stored = 0;
    QTRY_VERIFY(m_client->call(QStringLiteral("stored"), Q_RETURN_ARG(int, stored)) && stored == 31);
    QVERIFY(m_client->disconnectRemoteMethod(&sender, SIGNAL(valueSet(int)), SLOT(store(int))));
    emit sender.valueSet(32);
    QTest::qWait(200);
    QVERIFY(m_client->call(QStringLiteral("stored"), Q_RETURN_ARG(int, stored)));
    QCOMPARE(stored, 31);
    QVERIFY(!m_client->disconnectSlot(&sender, SIGNAL(valueSet(int)), SIGNAL(valueChanged(int))));
}

// Starts a second service next to the one from init(), whose address is a port number. The client
// is declared after the peer and therefore destroyed before it.
void TestCuteIPCInterface::tcp()
{
    Peer tcpPeer({QStringLiteral("serve-tcp")});
    QVERIFY(tcpPeer.ready());
    CuteIPCInterface client;
    QVERIFY(client.connectToServer(QHostAddress(QHostAddress::LocalHost), quint16(tcpPeer.address().toUInt())));
    int sum = 0;
    QVERIFY(client.call(QStringLiteral("add"), Q_RETURN_ARG(int, sum), Q_ARG(int, 40), Q_ARG(int, 2)));
    QCOMPARE(sum, 42);
    Receiver receiver;
    QVERIFY2(client.remoteConnect(SIGNAL(valueChanged(int)), &receiver, SLOT(onValue(int))), qPrintable(client.lastError()));
    QVERIFY(client.call(QStringLiteral("emitValueChanged"), Q_ARG(int, 4)));
    QTRY_COMPARE(receiver.values, QList<int>{4});
}

void TestCuteIPCInterface::serverOfAnotherUserInjected()
{
    // One above the own uid is certain to differ from it, so the running service of the same user
    // looks foreign without any need for root.
    const uint foreignUid = CuteIPCPeerCheck::ownUid() + 1;
    CuteIPCPeerCheck::setPeerUidSource([foreignUid](qintptr, uint *uid) {
        *uid = foreignUid;
        return true;
    });
    CuteIPCInterface client;
    QVERIFY(!client.connectToServer(m_peer->address()));
    QVERIFY(!client.call(QStringLiteral("store"), Q_ARG(int, 1)));
    QCOMPARE(client.lastError(), QStringLiteral("CuteIPC: Refused a server of another user"));

    // A uid that can't be determined must lead to a refusal as well, not to a connection.
    CuteIPCPeerCheck::setPeerUidSource([](qintptr, uint *) { return false; });
    QVERIFY(!client.call(QStringLiteral("store"), Q_ARG(int, 1)));

    CuteIPCPeerCheck::setPeerUidSource({});
    // The same client object succeeds once the real uid is read again, so a refusal must not be
    // remembered.
    QVERIFY(client.call(QStringLiteral("store"), Q_ARG(int, 1)));
}

// Repeats the refusal with a real process of another user in place of an injected uid. It needs
// root, as an ordinary process may not switch its user.
void TestCuteIPCInterface::serverOfAnotherUser()
{
    if (::geteuid() != 0)
        QSKIP("needs root to start a server as user nobody");
    Peer foreign({QStringLiteral("serve"), uniqueName(), QStringLiteral("as-nobody")});
    if (!foreign.ready() && foreign.process().waitForFinished(1000) && foreign.process().exitCode() == 2)
        QSKIP("this system can't switch a process to user nobody");
    QVERIFY(foreign.ready());
    CuteIPCInterface client;
    QVERIFY(!client.connectToServer(foreign.address()));
    QVERIFY(!client.call(QStringLiteral("store"), Q_ARG(int, 1)));
    QCOMPARE(client.lastError(), QStringLiteral("CuteIPC: Refused a server of another user"));
}

void TestCuteIPCInterface::clientOfAnotherUser()
{
    if (::geteuid() != 0)
        QSKIP("needs root to start a client as user nobody");
    QProcess child;
    child.start(QStringLiteral(CUTEIPC_TEST_PEER), {QStringLiteral("call-as-nobody"), m_peer->address()});
    QVERIFY(child.waitForFinished(15000));
    // Exit code 2 is the child's way to say that it could not switch users. Other codes are
    // compared with 0 below and fail the test instead of skipping it.
    if (child.exitCode() == 2)
        QSKIP("this system can't switch a process to user nobody");
    QCOMPARE(child.exitCode(), 0);
    QCOMPARE(QString::fromLatin1(child.readAllStandardOutput()).trimmed(), QStringLiteral("REFUSED 0"));
    int sum = 0;
    // Refusing the foreign client must not disturb the service: the client of its own user still
    // gets 1 + 2 answered.
    QVERIFY(m_client->call(QStringLiteral("add"), Q_RETURN_ARG(int, sum), Q_ARG(int, 1), Q_ARG(int, 2)));
    QCOMPARE(sum, 3);
}

// A core application is enough, as sockets need an event loop and QImage works without a GUI. The
// include below it is required because classes with Q_OBJECT are defined in this source file.
QTEST_GUILESS_MAIN(TestCuteIPCInterface)
#include "cuteipc_interface_test.moc"
