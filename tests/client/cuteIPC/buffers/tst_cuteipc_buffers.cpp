// Reused frame buffers: frames marshalled and read in reused memory carry exactly the bytes a
// fresh array would, whatever the memory held before, and calls of changing sizes stay intact.
#include "CuteIPCBuffers.h"
#include "CuteIPCFrameReader.h"
#include "CuteIPCInterface.h"
#include "CuteIPCMarshaller.h"
#include "CuteIPCService.h"

#include <QBuffer>
#include <QImage>
#include <QThread>
#include <QUuid>
#include <QtTest>

namespace {

// Bytes that differ from call to call, so that stale memory shows.
QByteArray pattern(int size, int seed)
{
    // Left uninitialized because the loop writes every byte; a size of 0 gives an empty array.
    QByteArray bytes(size, Qt::Uninitialized);
    // Seed 1 starts with 7, 38, 69 and seed 2 with 14, 45, 76. As 31 is odd, all 256 byte values
    // appear before the sequence repeats, so bytes shifted by a few places show as well as bytes
    // of another seed.
    for (int i = 0; i < size; ++i)
        bytes[i] = char((i * 31 + seed * 7) & 0xff);
    return bytes;
}

// What the plain path writes: the length, then the separately marshalled payload.
QByteArray plainFrame(const CuteIPCMessage &message)
{
    // This is the reference that the reused frames are compared with. An empty result means that
    // writing failed; it can't be mistaken for a frame, because even an empty payload has its
    // length in front.
    QBuffer device;
    device.open(QIODevice::WriteOnly);
    if (!CuteIPCFrameReader::writeFrame(&device, CuteIPCMarshaller::marshallMessage(message)))
        return QByteArray();
    return device.data();
}

} // namespace

class EchoService : public CuteIPCService
{
    Q_OBJECT
public:
    using CuteIPCService::CuteIPCService;
    // Q_INVOKABLE lets the client call it by name. The payload comes back unchanged, so each size
    // is tested in both directions.
    Q_INVOKABLE QByteArray echo(const QByteArray &payload) { return payload; }
};

class TestCuteIPCBuffers : public QObject
{
    Q_OBJECT
private slots:
    void frameMatchesPlainFrame_data();
    void frameMatchesPlainFrame();
    void unwritableFrameIsEmpty();
    void spareKeeping_data();
    void spareKeeping();
    void readerAcrossSizes_data();
    void readerAcrossSizes();
    void callsOfChangingSizes();
};

// The stale size decides what could go wrong: after a larger frame a tail could be left over,
// after a smaller one the array has to grow, and an empty one has no memory to begin with.
void TestCuteIPCBuffers::frameMatchesPlainFrame_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<int>("staleBytes");
    QImage image(7, 5, QImage::Format_ARGB32);
    // A new QImage has undefined pixels; filling it gives the frame defined content.
    image.fill(qRgba(1, 2, 3, 4));
    QTest::newRow("int into an empty array") << QVariant(42) << 0;
    QTest::newRow("int over a larger frame") << QVariant(42) << 300 * 1024;
    QTest::newRow("QString over a larger frame") << QVariant(QStringLiteral("grüße")) << 4096;
    QTest::newRow("256 KiB QByteArray into an empty array") << QVariant(pattern(256 * 1024, 1)) << 0;
    QTest::newRow("256 KiB QByteArray over a smaller frame") << QVariant(pattern(256 * 1024, 2)) << 100;
    QTest::newRow("QImage over a larger frame") << QVariant(image) << 64 * 1024;
}

void TestCuteIPCBuffers::frameMatchesPlainFrame()
{
    QFETCH(QVariant, value);
    QFETCH(int, staleBytes);
    // QGenericArgument keeps the bare pointer to the name, so the array behind it must outlive the
    // message.
    const QByteArray typeName = QMetaType::typeName(value.userType());
    // A message holds its arguments by address: each value lives as long as the message.
    const int nine = 9;
    const CuteIPCMessage message(CuteIPCMessage::CallWithReturn, QStringLiteral("echo"),
                                 QGenericArgument(typeName.constData(), value.constData()), Q_ARG(int, nine),
                                 QGenericArgument(), QGenericArgument(), QGenericArgument(), QGenericArgument(),
                                 QGenericArgument(), QGenericArgument(), QGenericArgument(), QGenericArgument(),
                                 QString::fromLatin1(typeName));
    // The array has held another frame, as a reused spare has.
    QByteArray frame = pattern(staleBytes, 3);
    // Reserving what is already allocated looks idle, but it tells QByteArray to keep its memory
    // when it is resized to something smaller. Without it a small frame could move to new memory
    // and the stale bytes would not be tested.
    frame.reserve(frame.capacity());
    QVERIFY(CuteIPCMarshaller::marshallFrame(message, &frame));
    const QByteArray expected = plainFrame(message);
    // Guards the comparison below: two failed, empty frames would otherwise count as equal.
    QVERIFY(!expected.isEmpty());
    QCOMPARE(frame.size(), expected.size());
    QVERIFY(frame == expected);

    // The marshalled frame already begins with its length. writeFramed must pass it on as it is,
    // so the device holds the expected bytes and no second length.
    QBuffer device;
    device.open(QIODevice::WriteOnly);
    QVERIFY(CuteIPCFrameReader::writeFramed(&device, frame));
    QVERIFY(device.data() == expected);
}

void TestCuteIPCBuffers::unwritableFrameIsEmpty()
{
    // Never registered with the meta-type system, so the message's second argument can't be
    // marshalled although the int before it can.
    struct Unregistered {
    } value;
    const int one = 1;
    const CuteIPCMessage message(CuteIPCMessage::Signal, QStringLiteral("s()"), Q_ARG(int, one),
                                 QGenericArgument("Unregistered", &value));
    // Starts with 1000 old bytes, so the check for emptiness shows that a failure also clears what
    // the array held.
    QByteArray frame = pattern(1000, 4);
    QTest::ignoreMessage(QtWarningMsg, "CuteIPC: Type Unregistered have not been registered in Qt metaobject system");
    QVERIFY(!CuteIPCMarshaller::marshallFrame(message, &frame));
    QVERIFY(frame.isEmpty());

    QBuffer device;
    device.open(QIODevice::WriteOnly);
    // ignoreMessage also requires the warning: the test fails if it doesn't come. Nothing may
    // reach the device, not even a length of 0.
    QTest::ignoreMessage(QtWarningMsg, "CuteIPC: Frame too large to send: 0 bytes");
    QVERIFY(!CuteIPCFrameReader::writeFramed(&device, frame));
    QCOMPARE(device.size(), 0);
}

void TestCuteIPCBuffers::spareKeeping_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("shared");
    QTest::addColumn<bool>("kept");
    QTest::newRow("unshared frame") << 256 * 1024 << false << true;
    QTest::newRow("frame still shared by a holder") << 256 * 1024 << true << false;
    // One byte over the limit, the smallest size that must not be kept.
    QTest::newRow("frame above the kept limit") << CuteIPCBuffers::maximumKeptBytes + 1 << false << false;
}

void TestCuteIPCBuffers::spareKeeping()
{
    QFETCH(int, size);
    QFETCH(bool, shared);
    QFETCH(bool, kept);
    // Start from no spares on this thread.
    QByteArray drained[2] = {CuteIPCBuffers::take(), CuteIPCBuffers::take()};
    // Two takes have emptied the store, so it holds at most two spares for a thread. The drained
    // arrays live to the end of the test and don't find their way back.
    QVERIFY(CuteIPCBuffers::take().capacity() == 0);

    QByteArray array = pattern(size, 5);
    // Copying a QByteArray shares its memory. If give() kept that memory, the next user would
    // write into what the holder still reads.
    const QByteArray holder = shared ? array : QByteArray();
    // constData() doesn't detach, so this is the address of the memory actually given, shared or
    // not.
    const char *memory = array.constData();
    CuteIPCBuffers::give(array);
    // give() takes the array away from the caller, who is left with an empty one and can't write
    // into the spare by mistake.
    QVERIFY(array.isEmpty());
    if (shared)
        QVERIFY(holder == pattern(size, 5));

    QByteArray taken = CuteIPCBuffers::take();
    QCOMPARE(taken.size(), 0);
    // A spare comes back empty but with its capacity, which is how reuse shows; when nothing was
    // kept the capacity is below the size.
    QCOMPARE(taken.capacity() >= size, kept);
    if (!kept)
        return; // freed memory may serve the next allocation: its address tells nothing
    QVERIFY(taken.constData() == memory);
    // Filling the spare up to its capacity stays in its memory.
    taken.resize(size);
    QVERIFY(taken.constData() == memory);
}

void TestCuteIPCBuffers::readerAcrossSizes_data()
{
    QTest::addColumn<int>("chunkSize");
    QTest::addColumn<bool>("callerKeepsPayloads");
    QTest::newRow("whole stream at once, payloads handed back") << 0 << false;
    QTest::newRow("whole stream at once, payloads kept") << 0 << true;
    // Pieces this small also cut through a length. The second large frame starts at offset 307228,
    // which is 5 bytes into a piece, so two bytes of its length arrive in one piece and two in the
    // next.
    QTest::newRow("pieces of 7 bytes, payloads handed back") << 7 << false;
    QTest::newRow("pieces of 64 KiB, payloads handed back") << 64 * 1024 << false;
    QTest::newRow("pieces of 64 KiB, payloads kept") << 64 * 1024 << true;
}

void TestCuteIPCBuffers::readerAcrossSizes()
{
    QFETCH(int, chunkSize);
    QFETCH(bool, callerKeepsPayloads);
    // Large, small and empty payloads alternate, so the reader has to shrink and grow again over
    // memory that held something else.
    const QList<int> sizes{300 * 1024, 16, 0, 256 * 1024, 4096, 300 * 1024, 1};
    QByteArray stream;
    QList<QByteArray> sent;
    for (int i = 0; i < sizes.size(); ++i) {
        sent << pattern(sizes[i], i);
        QBuffer framed;
        framed.open(QIODevice::WriteOnly);
        QVERIFY(CuteIPCFrameReader::writeFrame(&framed, sent.last()));
        stream += framed.data();
    }

    QBuffer device;
    device.open(QIODevice::ReadWrite);
    CuteIPCFrameReader reader;
    QList<QByteArray> received;
    QByteArray payload;
    const int step = chunkSize > 0 ? chunkSize : stream.size();
    for (int offset = 0; offset < stream.size(); offset += step) {
        // A QBuffer has one position for reading and writing. Each piece is appended at the end,
        // then the position returns to where the reader stopped.
        const qint64 position = device.pos();
        device.seek(device.size());
        device.write(stream.mid(offset, step));
        device.seek(position);
        // One piece may complete several frames or none, so the reader is asked until it needs
        // more data.
        for (;;) {
            const CuteIPCFrameReader::Step result = reader.readStep(&device, &payload);
            QVERIFY(result != CuteIPCFrameReader::FrameTooLarge);
            if (result == CuteIPCFrameReader::NeedMoreData)
                break;
            received << payload;
            // Handed back, the payload's memory serves the next frames; kept, it must stay as read.
            if (!callerKeepsPayloads) {
                // Compared now, since the memory may be overwritten by the next frame once it is
                // handed back.
                QVERIFY(received.last() == sent.at(received.size() - 1));
                // The list shares the payload's memory. Its copy has to go first, because memory
                // that is still shared isn't kept as a spare; the empty entry stays so that the
                // count is right.
                received.last() = QByteArray();
                CuteIPCBuffers::give(payload);
            }
        }
    }
    QCOMPARE(received.size(), sent.size());
    // Compared only after the whole stream is read, so a later frame written over an earlier
    // payload would show.
    if (callerKeepsPayloads) {
        for (int i = 0; i < sent.size(); ++i)
            QVERIFY2(received.at(i) == sent.at(i), qPrintable(QStringLiteral("frame %1").arg(i)));
    }
}

void TestCuteIPCBuffers::callsOfChangingSizes()
{
    // The service needs a thread of its own, as the calls below wait for their replies in the
    // test's thread.
    QThread thread;
    auto *service = new EchoService;
    service->moveToThread(&thread);
    thread.start();
    const QString name = QStringLiteral("cuteipc-buffers-") + QUuid::createUuid().toString(QUuid::Id128).left(8);
    bool listening = false;
    // Listening starts in the service's own thread, so what it creates belongs there. The blocking
    // call also keeps the captured locals alive and has the result ready on return.
    QMetaObject::invokeMethod(service, [&] { listening = service->listen(name); }, Qt::BlockingQueuedConnection);
    QVERIFY(listening);

    CuteIPCInterface client;
    QVERIFY(client.connectToServer(name));
    const QList<int> sizes{256 * 1024, 16, 1024 * 1024, 0, 4096, 256 * 1024, 3 * 1024 * 1024, 16};
    for (int i = 0; i < sizes.size(); ++i) {
        const QByteArray sent = pattern(sizes[i], i);
        // Filled beforehand so that a reply that was never written is noticed, also for the call
        // with 0 bytes.
        QByteArray reply("stale");
        QVERIFY2(client.call(QStringLiteral("echo"), Q_RETURN_ARG(QByteArray, reply), Q_ARG(QByteArray, sent)),
                 qPrintable(client.lastError()));
        QCOMPARE(reply.size(), sent.size());
        QVERIFY2(reply == sent, qPrintable(QStringLiteral("call %1").arg(i)));
    }

    client.disconnectFromServer();
    // Deleted in its own thread and before quit(): with the event loop gone, the blocking call
    // would never return.
    QMetaObject::invokeMethod(service, [service] { delete service; }, Qt::BlockingQueuedConnection);
    thread.quit();
    // A QThread must not be destroyed while it runs, and this one lives on the stack.
    thread.wait();
}

// QImage works without a GUI application, so a core application is enough.
QTEST_GUILESS_MAIN(TestCuteIPCBuffers)
#include "tst_cuteipc_buffers.moc"
