// The push-and-record server's build of the library: Qt's own image encoding, and warnings that
// also go to the server's log file.
#include "CuteIPCFrameReader.h"
#include "CuteIPCMarshaller.h"
#include "CuteIPCService.h"

#include <QDir>
#include <QImage>
#include <QLocalSocket>
#include <QUuid>
#include <QtTest>

#include <atomic>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>

// Minimal served object: listening on it and calling add, or a method it lacks, provokes the
// service-side log lines.
class LoggedService : public CuteIPCService
{
    Q_OBJECT
public:
    using CuteIPCService::CuteIPCService;
    Q_INVOKABLE int add(int a, int b) { return a + b; }
};

// The tests provoke a library message and then read log/obs_log.log, a path relative to the
// working directory, so they depend on where the program is started.
class TestCuteIPCServerBuild : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void imagesUseQtEncoding();
    void logLines_data();
    void logLines();
    void logIsTheUsersAlone_data();
    void logIsTheUsersAlone();

private:
    QStringList readLog() const;
};

void TestCuteIPCServerBuild::init()
{
    // QtTest runs init before every data row, so each row starts without a log. Removing a link
    // left by an earlier row deletes the link, not its target, and a missing file is no error
    // here.
    QDir().mkpath(QStringLiteral("log"));
    QFile::remove(QStringLiteral("log/obs_log.log"));
}

QStringList TestCuteIPCServerBuild::readLog() const
{
    QFile file(QStringLiteral("log/obs_log.log"));
    // A log that cannot be opened reads as no lines, so the caller fails on its own check.
    // Skipping empty parts drops the entry after the final newline.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

void TestCuteIPCServerBuild::imagesUseQtEncoding()
{
    QImage image(4, 4, QImage::Format_ARGB32);
    image.fill(qRgba(9, 8, 7, 255));
    QByteArray payload = CuteIPCMarshaller::marshallMessage(CuteIPCMessage(CuteIPCMessage::Response, "m", Q_ARG(QImage, image)));
    // The PNG signature inside the payload shows which encoding was used; a round trip alone would
    // pass with raw pixels too.
    QVERIFY(payload.contains("\x89PNG"));
    QImage received;
    CuteIPCMarshaller::demarshallResponse(payload, Q_RETURN_ARG(QImage, received));
    // QImage equality also compares formats, and the decoder may pick another one, so the result
    // is converted back first. PNG is lossless, so the pixels must match exactly.
    QCOMPARE(received.convertToFormat(QImage::Format_ARGB32), image);
}

void TestCuteIPCServerBuild::logLines_data()
{
    // The action picks the trigger in logLines: 0 marshalls an unknown type, 1 demarshalls a bad
    // payload, 2 only listens, 3 calls an absent method, 4 calls add.
    QTest::addColumn<int>("action");
    QTest::addColumn<QString>("function");
    QTest::addColumn<QString>("text");
    QTest::newRow("type not registered") << 0 << "marshallArgumentToStream"
                                         << "CuteIPC Type NoSuchType have not been registered in Qt metaobject system";
    QTest::newRow("failed argument") << 1 << "demarshallMessage" << "CuteIPCFailed to deserialize argument  0";
    QTest::newRow("listening") << 2 << "listen" << "CuteIPC opened %1 1";
    QTest::newRow("error reply") << 3 << "sendErrorMessage" << "cuteIPC:Error message was sent:Unsuccessful invoke";
    QTest::newRow("invoke") << 4 << "processMessage" << "cuteIPC Invoke local method: add";
}

void TestCuteIPCServerBuild::logLines()
{
    QFETCH(int, action);
    QFETCH(QString, function);
    QFETCH(QString, text);
    // Eight hex digits of a fresh UUID keep parallel or repeated runs from meeting on one socket
    // name.
    const QString name = QStringLiteral("cuteipc-server-") + QUuid::createUuid().toString(QUuid::Id128).left(8);
    // Must be set up before the action, and fails the test if no warning comes. Any text is
    // accepted here because the exact wording is checked in the log.
    if (action == 0 || action == 1 || action == 3)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(".*"));
    if (action == 0) {
        int value = 0;
        QVERIFY(CuteIPCMarshaller::marshallMessage(CuteIPCMessage(CuteIPCMessage::Signal, "s()", QGenericArgument("NoSuchType", &value))).isEmpty());
    } else if (action == 1) {
        QByteArray payload = QByteArray::fromHex("00000007 00000000 ffffffff 00000001 00000004 0078 0079");
        CuteIPCMarshaller::freeArguments(CuteIPCMarshaller::demarshallMessage(payload).arguments());
    } else {
        LoggedService service;
        QVERIFY(service.listen(name));
        if (action >= 3) {
            QLocalSocket socket;
            socket.connectToServer(name);
            QVERIFY(socket.waitForConnected(2000));
            int one = 1;
            const QString method = action == 3 ? QStringLiteral("absent") : QStringLiteral("add");
            // The empty arguments only fill unused slots, so that the return type can be passed
            // last. Both real arguments point at the same int.
            CuteIPCFrameReader::writeFrame(&socket, CuteIPCMarshaller::marshallMessage(CuteIPCMessage(
                    CuteIPCMessage::CallWithReturn, method, Q_ARG(int, one), Q_ARG(int, one), QGenericArgument(),
                    QGenericArgument(), QGenericArgument(), QGenericArgument(), QGenericArgument(), QGenericArgument(),
                    QGenericArgument(), QGenericArgument(), "int")));
            // The service lives in this thread, so the event loop has to spin for it to read the
            // call and answer. Any reply bytes will do; their content is not examined.
            QTRY_VERIFY(socket.bytesAvailable() > 0);
        }
    }
    const QString expected = text.contains(QLatin1String("%1")) ? text.arg(name) : text;
    // The whole line has to match, but time fields may have one or two digits and the source line
    // number may be any, as in [processMessage():42] followed by the quoted text. Escaping makes
    // dots and brackets in the text literal.
    const QRegularExpression line(QStringLiteral("^\\[\\d{4}-\\d{1,2}-\\d{1,2} \\d{1,2}:\\d{1,2}:\\d{1,2}\\]\\[%1\\(\\):\\d+\\]\"%2\"$")
                                          .arg(QRegularExpression::escape(function), QRegularExpression::escape(expected)));
    const QStringList lines = readLog();
    // One matching entry is enough, since an action may log other lines too; on failure the whole
    // log is printed.
    bool found = false;
    for (const QString &entry : lines)
        found = found || line.match(entry).hasMatch();
    QVERIFY2(found, qPrintable(lines.join(QLatin1Char('\n'))));
}

void TestCuteIPCServerBuild::logIsTheUsersAlone_data()
{
    // Names what stands at the log path before the library writes its line.
    QTest::addColumn<QString>("before");
    QTest::newRow("no file yet") << "none";
    QTest::newRow("a file open to others") << "open";
    QTest::newRow("a link to another file") << "link";
    QTest::newRow("a FIFO") << "fifo";
    QTest::newRow("another user's file") << "foreign";
}

// Previously the library's own lines opened the log with Qt's defaults: through a link planted
// at its path, into a file open to others, and waiting for ever on a FIFO.
void TestCuteIPCServerBuild::logIsTheUsersAlone()
{
    QFETCH(QString, before);
    const QString log = QStringLiteral("log/obs_log.log");
    // Absolute, because a relative link target would be resolved from the log directory instead of
    // the working directory.
    const QString target = QDir::current().absoluteFilePath(QStringLiteral("elsewhere"));
    QFile::remove(target);
    QFile targetFile(target);
    // Creates the target empty, so that a size of 0 at the end proves nothing was written through
    // the link.
    QVERIFY(targetFile.open(QIODevice::WriteOnly));
    targetFile.close();
    if (before == QLatin1String("open") || before == QLatin1String("foreign")) {
        QFile file(log);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        // Set explicitly after creation, since the umask would otherwise strip rights from the new
        // file.
        QVERIFY(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup
                                    | QFile::ReadOther | QFile::WriteOther));
        if (before == QLatin1String("foreign")) {
            if (::geteuid() != 0)
                QSKIP("a file of another user needs root to be made");
            QCOMPARE(::chown(QFile::encodeName(log).constData(), 65534, 65534), 0);
        }
    } else if (before == QLatin1String("link")) {
        QVERIFY(QFile::link(target, log));
    } else if (before == QLatin1String("fifo")) {
        // Nothing reads this FIFO, so a plain blocking open for writing would never return.
        QCOMPARE(::mkfifo(QFile::encodeName(log).constData(), 0600), 0);
    }

    // One of the library's lines, on a thread of its own: a writer that waits must not hold the test.
    std::atomic<bool> written{false};
    std::thread([&written] {
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(".*"));
        int value = 0;
        CuteIPCMarshaller::marshallMessage(CuteIPCMessage(CuteIPCMessage::Signal, "s()", QGenericArgument("NoSuchType", &value)));
        // Set only after marshallMessage returns, so once the flag is seen the attempt to log is
        // over and the file can be inspected.
        written = true;
    }).detach();
    QTRY_VERIFY_WITH_TIMEOUT(written.load(), 5000);

    const QFileInfo info(log);
    if (before == QLatin1String("none") || before == QLatin1String("open")) {
        QVERIFY(readLog().join(QLatin1Char('\n')).contains(QStringLiteral("NoSuchType")));
        // Qt also reports the current user's own rights, which are masked out here. What remains
        // must be exactly owner read and write, so in the "open" row 0666 has to have become 0600.
        QCOMPARE(info.permissions() & ~(QFile::ReadUser | QFile::WriteUser), QFile::ReadOwner | QFile::WriteOwner);
        return;
    }
    // Refused: the line is lost rather than written elsewhere.
    QCOMPARE(QFileInfo(target).size(), qint64(0));
    // The link itself must survive and not be replaced by a regular file; in the other rows
    // nothing may have been added at the log path.
    if (before == QLatin1String("link"))
        QVERIFY(info.isSymLink());
    else
        QCOMPARE(info.size(), qint64(0));
    QFile::remove(log);
}

// Supplies a QCoreApplication without a GUI, which gives the local sockets and the QTRY checks
// their event loop.
QTEST_GUILESS_MAIN(TestCuteIPCServerBuild)
#include "cuteipc_serverbuild_test.moc"
