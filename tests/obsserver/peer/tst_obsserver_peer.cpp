// Who may call the server program, and the socket name it listens on.
#include "ObsServer.h"
#include "obsserverprocess/YqTestObsServerProcess.h"

#include <QRandomGenerator>
#include <QtTest>

#include <signal.h>

class TestObsPeer : public QObject
{
    Q_OBJECT
private slots:
    void socketName_data();
    void socketName();
    void startingProcessIsServed();
    void otherProcessIsRefused();
};

void TestObsPeer::socketName_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("name");
    QTest::newRow("no argument") << QStringList{} << "YavClient0";
    QTest::newRow("number") << QStringList{"5123"} << "YavClient5123";
    QTest::newRow("leading digits") << QStringList{"12ab"} << "YavClient12";
    QTest::newRow("no digits") << QStringList{"ab"} << "YavClient0";
    QTest::newRow("further arguments ignored") << QStringList{"7", "9"} << "YavClient7";
}

void TestObsPeer::socketName()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, name);
    QList<QByteArray> storage{"yqMacObsClient"};
    for (const QString &argument : arguments)
        storage.append(argument.toUtf8());
    std::vector<char *> argv;
    for (QByteArray &item : storage)
        argv.push_back(item.data());
    argv.push_back(nullptr);
    QCOMPARE(ObsServer::socketName(int(storage.size()), argv.data()), name);
}

void TestObsPeer::startingProcessIsServed()
{
    YqTestObsServerProcess server;
    QVERIFY2(server.start(int(QRandomGenerator::global()->bounded(100000, 1000000))), qPrintable(server.errorText()));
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
    shell.start(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("\"$0\" \"$1\" >/dev/null 2>&1 & echo $!; wait"),
                                       program, QString::number(number)});
    QVERIFY(shell.waitForStarted(5000));
    QVERIFY(shell.waitForReadyRead(5000));
    const qint64 serverPid = shell.readLine().trimmed().toLongLong();
    QVERIFY(serverPid > 0);
    CuteIPCInterface client;
    client.setReplyTimeout(2000);
    const QString name = QStringLiteral("YavClient%1").arg(number);
    // Wait for the socket; the connection is accepted and dropped at once.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral(".*")));
    bool listening = false;
    for (int i = 0; i < 50 && !listening; ++i) {
        yqSpinEvents(100);
        listening = QFile::exists(QDir::tempPath() + QLatin1Char('/') + name);
    }
    QVERIFY(listening);
    int status = -100;
    const bool called = client.connectToServer(name) &&
                        client.call(QStringLiteral("yqGetObsPushStatus"), Q_RETURN_ARG(int, status));
    QVERIFY(!called);
    QCOMPARE(status, -100);
    ::kill(pid_t(serverPid), SIGTERM);
    QVERIFY(shell.waitForFinished(5000));
}

QTEST_GUILESS_MAIN(TestObsPeer)
#include "tst_obsserver_peer.moc"
