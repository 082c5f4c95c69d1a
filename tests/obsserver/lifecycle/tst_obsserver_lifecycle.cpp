// The server program as other processes of the machine meet it: it ends with its client, is
// never left running without a name of its own nor takes another server's, is never reached
// under another user's name, and keeps the secrets of the push address out of its log.
#include "obsserverprocess/YqTestMuxers.h"
#include "obsserverprocess/YqTestObsServerProcess.h"
#include "otheruser/YqOtherUser.h"
#include "rtmppeer/YqTestMediaProbe.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QLocalServer>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <sys/prctl.h>
#include <sys/wait.h>

namespace {

// The client's part, in a process of its own: a window, the server recording it, then waiting to
// be killed. Says "recording <server pid> <server folder>" once the recording runs.
int runClient(int argc, char **argv, const QString &path)
{
    QApplication app(argc, argv);
    QLabel window(QStringLiteral("client window"));
    window.setAutoFillBackground(true);
    window.resize(320, 240);
    window.move(0, 0);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return 3;
    QTimer animation;
    int tick = 0;
    QObject::connect(&animation, &QTimer::timeout, [&] {
        QPalette palette = window.palette();
        palette.setColor(QPalette::Window, QColor::fromHsv((++tick * 7) % 360, 200, 220));
        window.setPalette(palette);
    });
    animation.start(66);
    auto *server = new YqTestObsServerProcess; // left running when this process is killed
    if (!server->start(int(window.winId())))
        return 4;
    if (server->startPush(320, 240, 300, QString(), int(window.winId()), QString()) != 0)
        return 5;
    if (server->callInt("yqStartRecording", Q_ARG(QString, path)) != 0)
        return 6;
    std::printf("recording %lld %s\n", server->process().processId(), qPrintable(server->folder()));
    std::fflush(stdout);
    return app.exec();
}

// Waits for a child of this process (a subreaper) to end; its wait status, or -1.
int waitForChild(pid_t pid, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < timeoutMs) {
        int status = 0;
        const pid_t ended = ::waitpid(pid, &status, WNOHANG);
        if (ended == pid)
            return status;
        if (ended < 0)
            return -1;
        QTest::qWait(50);
    }
    return -1;
}

int randomNumber()
{
    return int(QRandomGenerator::global()->bounded(100000, 1000000));
}

} // namespace

class TestObsLifecycle : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void endsAndFinishesTheFileWhenTheClientIsKilled_data();
    void endsAndFinishesTheFileWhenTheClientIsKilled();
    void exitsWhenItCannotListen_data();
    void exitsWhenItCannotListen();
    void squattedNameNeverReceivesThePushAddress();
    void pushAddressSecretsNeverReachTheLog();
};

void TestObsLifecycle::initTestCase()
{
    QVERIFY2(QFile::exists(qEnvironmentVariable("YQ_OBS_SERVER")), "the server program is not built (YQ_OBS_SERVER)");
    // The server, orphaned when its client is killed, comes back to this process.
    QVERIFY(::prctl(PR_SET_CHILD_SUBREAPER, 1) == 0);
}

void TestObsLifecycle::endsAndFinishesTheFileWhenTheClientIsKilled_data()
{
    QTest::addColumn<bool>("muxerHangs");
    QTest::newRow("its muxer ends with it") << false;
    // Previously the server waited for a muxer that hung at the end and never exited.
    QTest::newRow("its muxer hangs") << true;
}

// Previously the server went on running, and recording, after its client was killed.
void TestObsLifecycle::endsAndFinishesTheFileWhenTheClientIsKilled()
{
    QFETCH(bool, muxerHangs);
    QTemporaryDir work;
    const QString path = work.filePath(QStringLiteral("lesson.mp4"));
    QProcess client;
    client.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    client.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--client"), path});
    QVERIFY(client.waitForStarted(5000));
    QByteArray line;
    QElapsedTimer clock;
    clock.start();
    while (!line.startsWith("recording") && clock.elapsed() < 30000 && client.state() == QProcess::Running) {
        if (client.waitForReadyRead(100) || client.canReadLine())
            line = client.readLine().trimmed();
    }
    QVERIFY2(line.startsWith("recording"), qPrintable(QStringLiteral("client exit code %1").arg(client.exitCode())));
    const QList<QByteArray> words = line.split(' ');
    const pid_t server = pid_t(words.value(1).toLongLong());
    QVERIFY(server > 0);
    QTest::qWait(3000);
    const QList<pid_t> muxers = yqMuxersUnder(server);
    QCOMPARE(muxers.size(), 1);
    if (muxerHangs) {
        // It hangs once it has written a part: what is on disk stays readable.
        QElapsedTimer written;
        written.start();
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(path).size() > 0, 60000);
        qInfo("the muxer's first bytes after %lld ms", written.elapsed());
        QTest::qWait(1000);
        QCOMPARE(::kill(muxers.first(), SIGSTOP), 0);
    }
    ::kill(pid_t(client.processId()), SIGKILL);
    QVERIFY(client.waitForFinished(5000));

    const int status = waitForChild(server, 40000);
    if (status == -1)
        ::kill(server, SIGKILL);
    const bool muxerLeft = yqProcessRuns(muxers.first());
    if (muxerLeft)
        ::kill(muxers.first(), SIGKILL);
    QDir(QString::fromLocal8Bit(words.value(2))).removeRecursively();
    QVERIFY2(status != -1, "the server still runs without its client");
    QVERIFY(WIFEXITED(status));
    QCOMPARE(WEXITSTATUS(status), 0);
    QVERIFY2(!muxerLeft, "the muxer outlived its server");
    // The recording was stopped, so the file is whole; a hung muxer's holds what it had written.
    const YqTestMediaInfo info = yqProbeMedia(path);
    QVERIFY2(info.ok, qPrintable(info.error));
    QCOMPARE(info.videoCodec, QStringLiteral("h264"));
    QVERIFY2(info.durationSeconds > 1.5, qPrintable(QString::number(info.durationSeconds)));
}

void TestObsLifecycle::exitsWhenItCannotListen_data()
{
    QTest::addColumn<bool>("otherUser");
    // Previously the second server took the name over: the first one's client reached it no more
    // (and its calls were refused there), for the rest of its lesson.
    QTest::newRow("a server of the same client answers at the name") << false;
    // Previously another user could hold the name in the shared temporary folder; now only a
    // folder of the server's own user holds it, and without one the server can't listen.
    QTest::newRow("no folder of the user's own") << true;
}

// A server that can't listen ends with 1 and says why, in its log and on standard error.
void TestObsLifecycle::exitsWhenItCannotListen()
{
    QFETCH(bool, otherUser);
    if (otherUser && !YqOtherUser::unavailableReason().isEmpty())
        QSKIP(qPrintable(YqOtherUser::unavailableReason()));
    const int number = randomNumber();
    YqTestObsServerProcess first;
    QTemporaryDir work;
    QVERIFY(QFile::setPermissions(work.path(), QFile::Permissions(0x7777)));
    QProcess server;
    server.setWorkingDirectory(work.path());
    server.setProcessChannelMode(QProcess::ForwardedOutputChannel);
    QTemporaryDir folders;
    if (otherUser) {
        // The other user's folders are all taken or closed to it: its temporary folder's one is
        // this user's, its run-time folder is unset, its cache folder can't be written.
        QVERIFY(QFile::setPermissions(folders.path(), QFile::Permissions(0x7755)));
        QVERIFY(QDir(folders.path()).mkpath(QStringLiteral("tmp/yq-%1").arg(YqOtherUser::uid())));
        QVERIFY(QDir(folders.path()).mkpath(QStringLiteral("cache")));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
        environment.insert(QStringLiteral("TMPDIR"), folders.filePath(QStringLiteral("tmp")));
        environment.insert(QStringLiteral("XDG_CACHE_HOME"), folders.filePath(QStringLiteral("cache")));
        server.setProcessEnvironment(environment);
        YqOtherUser::startProgram(server, qEnvironmentVariable("YQ_OBS_SERVER"), {QString::number(number)});
    } else {
        QVERIFY2(first.start(number), qPrintable(first.errorText()));
        server.start(qEnvironmentVariable("YQ_OBS_SERVER"), {QString::number(number)});
    }
    QVERIFY(server.waitForStarted(5000));
    const bool ended = server.waitForFinished(10000);
    if (!ended) {
        server.kill();
        server.waitForFinished(5000);
    }
    QVERIFY2(ended, "the server still runs without a name to be reached at");
    QCOMPARE(server.exitStatus(), QProcess::NormalExit);
    QCOMPARE(server.exitCode(), 1);
    QFile log(work.filePath(QStringLiteral("log/obs_log.log")));
    QVERIFY(log.open(QIODevice::ReadOnly));
    const QByteArray logText = log.readAll();
    QVERIFY2(logText.contains("can't listen on"), logText.right(2000).constData());
    QVERIFY(server.readAllStandardError().contains("can't listen"));
    if (otherUser) {
        QVERIFY2(logText.contains("no folder of this user's own"), logText.right(2000).constData());
        return;
    }
    QVERIFY2(logText.contains(QFile::encodeName(YqTestObsServerProcess::socketPath(number))), logText.right(2000).constData());
    // The first server keeps its name: its client reaches it, and only it.
    first.ipc().setRequiredPeerPid(first.process().processId());
    QCOMPARE(first.callInt("yqGetObsPushStatus"), 8);
}

// The client's end checks who runs the server it reached: another user's socket under the
// server's name gets nothing, neither the call nor the push address in it.
void TestObsLifecycle::squattedNameNeverReceivesThePushAddress()
{
    if (!YqOtherUser::unavailableReason().isEmpty())
        QSKIP(qPrintable(YqOtherUser::unavailableReason()));
    const QString name = QStringLiteral("YavClient%1").arg(randomNumber());
    YqOtherUser squatter;
    QVERIFY2(squatter.start({QStringLiteral("listen"), QDir::tempPath() + QLatin1Char('/') + name}),
             qPrintable(squatter.errorText()));
    CuteIPCInterface client;
    client.setReplyTimeout(2000);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Refused a server of another user")));
    QVERIFY(!client.connectToServer(name));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Refused a server of another user")));
    int result = -100;
    const QString url = QStringLiteral("rtmp://push.example/live/secret-key");
    QVERIFY(!client.call(QStringLiteral("yqStartPush"), Q_RETURN_ARG(int, result), Q_ARG(int, 320), Q_ARG(int, 240),
                         Q_ARG(int, 300), Q_ARG(QString, QString()), Q_ARG(QString, QString()), Q_ARG(int, 1),
                         Q_ARG(QString, url)));
    QCOMPARE(result, -100);
    // One report per connection it saw, as each closed: none carried a byte.
    QList<QByteArray> reports;
    for (QByteArray next = squatter.nextLine(4000); !next.isEmpty(); next = squatter.nextLine(1000))
        reports << next;
    QVERIFY(!reports.isEmpty());
    for (const QByteArray &report : qAsConst(reports))
        QVERIFY2(report == "received 0", report.constData());
}

// Previously the password of a push address was written in the clear, by our lines and by the
// engine's connection attempt.
void TestObsLifecycle::pushAddressSecretsNeverReachTheLog()
{
    QLabel window(QStringLiteral("pushed window"));
    window.resize(320, 240);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    YqTestObsServerProcess server;
    QVERIFY2(server.start(int(window.winId())), qPrintable(server.errorText()));
    // Nobody listens on port 9: the engine tries, logs its attempt and retries.
    const QString url = QStringLiteral("rtmp://pushuser:PASSW0RD-71@127.0.0.1:9/live/streamkey-71");
    QCOMPARE(server.startPush(320, 240, 300, QString(), int(window.winId()), url), 0);
    QElapsedTimer clock;
    clock.start();
    while (!server.logText().contains("127.0.0.1:9") && clock.elapsed() < 10000)
        yqSpinEvents(200);
    yqSpinEvents(1000);
    QCOMPARE(server.callInt("yqStopPush"), 0);
    const QByteArray log = server.logText();
    QVERIFY2(log.contains("rtmp://********@127.0.0.1:9/live/"), log.constData());
    QVERIFY2(!log.contains("PASSW0RD-71") && !log.contains("pushuser"), log.constData());
    QVERIFY2(!log.contains("streamkey-71"), "the stream key is in the log");
}

int main(int argc, char **argv)
{
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--client") == 0)
            return runClient(argc, argv, QString::fromLocal8Bit(argv[i + 1]));
    }
    QApplication app(argc, argv);
    TestObsLifecycle test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_obsserver_lifecycle.moc"
