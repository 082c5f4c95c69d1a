// Who may call the server program, and the socket name it listens on.
#include "CuteIPCFrameReader.h"
#include "CuteIPCMarshaller.h"
#include "ObsServer.h"
#include "YqLocalIpc.h"
#include "obsserverprocess/YqTestObsServerProcess.h"

#include <QLocalSocket>
#include <QRandomGenerator>
#include <QtTest>

#include <signal.h>

// Checks that the server answers the process that started it, refuses another one, and survives
// calls naming types it can't create. The socket name carries both a number from the command line
// and the client's process id, which socketName() checks without starting a server. The remaining
// tests run the real program, each under a random number so that names from parallel runs are
// unlikely to meet. Refusal is tested by putting a shell between this process and the server; the
// bad types are sent as hand-built frames over a plain local socket.
class TestObsPeer : public QObject
{
    Q_OBJECT
private slots:
    void socketName_data();
    void socketName();
    void startingProcessIsServed();
    void otherProcessIsRefused();
    void typesTheServerCannotMakeAreAnsweredWithAnError_data();
    void typesTheServerCannotMakeAreAnsweredWithAnError();
};

namespace {

// A call naming types by hand: this test can't make a bitmap either.
QByteArray rawCall(const QString &method, const QString &returnType, const QString &argumentType)
{
    QByteArray payload;
    QDataStream out(&payload, QIODevice::WriteOnly);
    // The order is fixed by the stream: message type, method, return type, then the argument
    // count. An empty argumentType writes a count of 0 and nothing after it, so the "bitmap
    // result" row sends a call without arguments.
    out << qint32(CuteIPCMessage::CallWithReturn) << method << returnType << qint32(argumentType.isEmpty() ? 0 : 1);
    if (!argumentType.isEmpty())
        out << argumentType << quint32(0) << quint32(0);
    return payload;
}

} // namespace

void TestObsPeer::socketName_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("name");
    // The client of every row is process 4242.
    QTest::newRow("no argument") << QStringList{} << "YavClient0-4242";
    QTest::newRow("number") << QStringList{"5123"} << "YavClient5123-4242";
    // The number is read up to the first non-digit, so "12ab" gives 12 and "ab" gives 0, the same
    // as no argument.
    QTest::newRow("leading digits") << QStringList{"12ab"} << "YavClient12-4242";
    QTest::newRow("no digits") << QStringList{"ab"} << "YavClient0-4242";
    QTest::newRow("further arguments ignored") << QStringList{"7", "9"} << "YavClient7-4242";
}

void TestObsPeer::socketName()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, name);
    // Owns the bytes that argv points into, so it is filled completely before the pointers are
    // taken and has to outlive the call.
    QList<QByteArray> storage{"yqMacObsClient"};
    for (const QString &argument : arguments)
        storage.append(argument.toUtf8());
    std::vector<char *> argv;
    for (QByteArray &item : storage)
        argv.push_back(item.data());
    // Closes the array as main() gets it and is not counted: for {"7", "9"} the count passed is 3
    // while argv holds four pointers.
    argv.push_back(nullptr);
    QCOMPARE(ObsServer::socketName(int(storage.size()), argv.data(), 4242), name);
}

void TestObsPeer::startingProcessIsServed()
{
    YqTestObsServerProcess server;
    QVERIFY2(server.start(int(QRandomGenerator::global()->bounded(100000, 1000000))), qPrintable(server.errorText()));
    // 8 is the status while no push has been started; getting it at all shows that the call was
    // served.
    QCOMPARE(server.callInt("yqGetObsPushStatus"), 8);
}

void TestObsPeer::otherProcessIsRefused()
{
    const QString program = qEnvironmentVariable("YQ_OBS_SERVER");
    QVERIFY2(QFile::exists(program), "the server program is not built (YQ_OBS_SERVER)");
    const int number = int(QRandomGenerator::global()->bounded(100000, 1000000));
    QTemporaryDir work;
    // A shell starts the server: the shell, not this process, is its client.
    QProcess shell;
    shell.setWorkingDirectory(work.path());
    // The program and the number arrive as $0 and $1, which spares quoting them into the script.
    // The server's own output is discarded so that the first line on the pipe is the process id
    // from echo, and wait keeps the shell alive as the server's parent.
    shell.start(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("\"$0\" \"$1\" >/dev/null 2>&1 & echo $!; wait"),
                                       program, QString::number(number)});
    QVERIFY(shell.waitForStarted(5000));
    QVERIFY(shell.waitForReadyRead(5000));
    const qint64 serverPid = shell.readLine().trimmed().toLongLong();
    // Text that is no number converts to 0, and a kill() of process 0 would signal this test's
    // whole process group.
    QVERIFY(serverPid > 0);
    CuteIPCInterface client;
    client.setReplyTimeout(2000);
    // The shell's server, named after the shell.
    const QString name = YqLocalIpc::privateSocketPath(QStringLiteral("YavClient%1-%2").arg(number).arg(shell.processId()));
    // Wait for the socket; the connection is accepted and dropped at once.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral(".*")));
    bool listening = false;
    // Polls for the socket file for up to 50 times 100 ms, about 5 s, and stops at the first sight
    // of it.
    for (int i = 0; i < 50 && !listening; ++i) {
        yqSpinEvents(100);
        listening = QFile::exists(name);
    }
    QVERIFY(listening);
    // A value the server doesn't return here, so finding it unchanged below proves that no result
    // was delivered.
    int status = -100;
    // Either step may be the one that fails: a refused connection skips the call, and an accepted
    // but dropped one makes the call fail.
    const bool called = client.connectToServer(name) &&
                        client.call(QStringLiteral("yqGetObsPushStatus"), Q_RETURN_ARG(int, status));
    QVERIFY(!called);
    QCOMPARE(status, -100);
    ::kill(pid_t(serverPid), SIGTERM);
    // The shell ends by itself once its wait sees the server gone.
    QVERIFY(shell.waitForFinished(5000));
}

void TestObsPeer::typesTheServerCannotMakeAreAnsweredWithAnError_data()
{
    QTest::addColumn<QString>("method");
    QTest::addColumn<QString>("returnType");
    QTest::addColumn<QString>("argumentType");
    QTest::addColumn<QString>("error");
    // A bad argument fails while the call is invoked and gets the general text; a bad return type
    // gets an error naming the type.
    QTest::newRow("bitmap argument") << "yqObsMsgHandler" << "" << "QBitmap" << "Unsuccessful invoke";
    QTest::newRow("bitmap result") << "yqGetObsPushStatus" << "QBitmap" << ""
                                   << "Unsupported type of expected return value: QBitmap";
    QTest::newRow("cursor result") << "yqGetObsPushStatus" << "QCursor" << ""
                                   << "Unsupported type of expected return value: QCursor";
}

// Previously one such frame from the client ended the server (bitmaps and cursors need a GUI).
void TestObsPeer::typesTheServerCannotMakeAreAnsweredWithAnError()
{
    QFETCH(QString, method);
    QFETCH(QString, returnType);
    QFETCH(QString, argumentType);
    QFETCH(QString, error);
    YqTestObsServerProcess server;
    const int number = int(QRandomGenerator::global()->bounded(100000, 1000000));
    QVERIFY2(server.start(number), qPrintable(server.errorText()));
    QLocalSocket socket;
    // This process started the server, so the connection is accepted and the frame gets as far as
    // the type handling.
    socket.connectToServer(YqTestObsServerProcess::socketPath(number));
    QVERIFY(socket.waitForConnected(5000));
    QVERIFY(CuteIPCFrameReader::writeFrame(&socket, rawCall(method, returnType, argumentType)));
    CuteIPCFrameReader reader;
    QByteArray reply;
    QElapsedTimer clock;
    clock.start();
    // Reads on until a whole frame has arrived, waiting in steps of 100 ms so that the 10 s limit
    // is still checked when the server stays silent.
    while (reader.readStep(&socket, &reply) != CuteIPCFrameReader::FrameComplete && clock.elapsed() < 10000)
        socket.waitForReadyRead(100);
    QVERIFY2(!reply.isEmpty(), "no reply: the server ended");
    const CuteIPCMessage message = CuteIPCMarshaller::demarshallMessage(reply);
    QCOMPARE(message.messageType(), CuteIPCMessage::Error);
    // An error message carries its text in the method field.
    QCOMPARE(message.method(), error);
    // And it goes on serving.
    QCOMPARE(server.callInt("yqGetObsPushStatus"), 8);
    QCOMPARE(server.process().state(), QProcess::Running);
}

QTEST_GUILESS_MAIN(TestObsPeer)
#include "tst_obsserver_peer.moc"
