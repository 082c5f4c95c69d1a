// The RTMP peer's nginx: it takes a connection, and it does not outlive a test process that is
// killed without stopping it.
#include "rtmppeer/YqTestRtmpPeer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <QFile>
#include <QProcess>
#include <QTcpSocket>
#include <QtTest>

#include <csignal>
#include <cstdio>
#include <unistd.h>

namespace {

// Gone, or a zombie nobody has reaped yet.
bool ended(qint64 pid)
{
    // A process that is gone has no stat file, so failing to open it counts as ended.
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray text = stat.readAll();
    // The command name in parentheses may itself contain ')', so the last one is taken. In "1234
    // (nginx) Z 1" it is at index 11 and the state letter at 13.
    const int paren = text.lastIndexOf(')');
    return paren > 0 && text.mid(paren + 2, 1) == "Z";
}

} // namespace

class RtmpPeerTest : public QObject
{
    Q_OBJECT
private slots:
    void acceptsAndStops()
    {
        YqTestRtmpPeer peer;
        QVERIFY2(peer.start(), qPrintable(peer.errorText()));
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, peer.port());
        QVERIFY(socket.waitForConnected(5000));
        // Must be read before stop(), after which processId() gives 0.
        const qint64 pid = peer.processId();
        peer.stop();
        QVERIFY(!peer.isRunning());
        QTRY_VERIFY(ended(pid));
    }

    void endsWithAKilledTestProcess()
    {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Makes main() of the child take its other branch; without it the child would run these
        // tests again and start children of its own.
        env.insert(QStringLiteral("YQ_RTMP_PEER_CHILD"), QStringLiteral("1"));
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(), QStringList());
        QVERIFY(child.waitForFinished(20000));
        // Death by SIGKILL counts as CrashExit. A child whose peer failed to start returns 2, a
        // normal exit, and fails here.
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);
        // Line one is nginx's pid, line two the peer's "rec" folder, whose parent is the temporary
        // folder to remove.
        const QList<QByteArray> printed = child.readAllStandardOutput().trimmed().split('\n');
        QVERIFY2(printed.size() == 2, child.readAllStandardError().constData());
        const qint64 nginx = printed.at(0).toLongLong();
        QVERIFY(nginx > 0);
        // The killed process left its peer's folder.
        const auto removeFolder = qScopeGuard([&] { QDir(QFileInfo(QString::fromLocal8Bit(printed.at(1))).path()).removeRecursively(); });
        QTRY_VERIFY2_WITH_TIMEOUT(ended(nginx), "nginx outlived the killed test process", 5000);
    }
};

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (qEnvironmentVariableIsSet("YQ_RTMP_PEER_CHILD")) {
        // A test process that dies with its peer running.
        YqTestRtmpPeer peer;
        if (!peer.start()) {
            std::fprintf(stderr, "%s\n", qPrintable(peer.errorText()));
            return 2;
        }
        std::printf("%lld\n%s\n", static_cast<long long>(peer.processId()), qPrintable(QFileInfo(peer.recordedFile(QStringLiteral("x"))).path()));
        // Output to a pipe is buffered and SIGKILL flushes nothing, so without this the parent
        // would read no lines. The kill also skips the destructor of peer, which leaves nginx's
        // end to the death signal alone.
        std::fflush(stdout);
        ::kill(::getpid(), SIGKILL);
    }
    RtmpPeerTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_rtmppeer.moc"
