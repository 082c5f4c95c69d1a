// Who may call the server, and the socket name it listens on.
#include "CuteIPCInterface.h"
#include "ObsServer.h"

#include <QTemporaryDir>
#include <QUuid>
#include <QtTest>

#include <unistd.h>

class TestObsPeer : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void socketName_data();
    void socketName();
    void onlyTheStartingProcess_data();
    void onlyTheStartingProcess();

private:
    QTemporaryDir m_dir;
};

void TestObsPeer::initTestCase()
{
    QVERIFY(QDir::setCurrent(m_dir.path()));
}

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

void TestObsPeer::onlyTheStartingProcess_data()
{
    QTest::addColumn<int>("allowedPid");
    QTest::addColumn<bool>("served");
    QTest::newRow("this process") << int(getpid()) << true;
    QTest::newRow("another process") << int(getppid()) << false;
    QTest::newRow("no restriction") << 0 << true;
}

void TestObsPeer::onlyTheStartingProcess()
{
    QFETCH(int, allowedPid);
    QFETCH(bool, served);
    ObsServer::restrictToPeerPid(pid_t(allowedPid));
    const QString name = QStringLiteral("YavClientTest") + QUuid::createUuid().toString(QUuid::Id128).left(8);
    ObsServer server;
    QVERIFY(server.listen(name));
    CuteIPCInterface client;
    client.setReplyTimeout(2000);
    if (!served)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral(".*")));
    int status = -100;
    const bool called = client.connectToServer(name) &&
                        client.call(QStringLiteral("yqGetObsPushStatus"), Q_RETURN_ARG(int, status));
    QCOMPARE(called, served);
    QCOMPARE(status, served ? 8 : -100);
    ObsServer::restrictToPeerPid(0);
}

QTEST_GUILESS_MAIN(TestObsPeer)
#include "tst_obsserver_peer.moc"
