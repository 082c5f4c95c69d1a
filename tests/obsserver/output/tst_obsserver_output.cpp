// The push URL split and the checks of a recording path, without the engine.
#include "ObsLog.h"
#include "ObsOutput.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class TestObsOutput : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void splitUrl_data();
    void splitUrl();
    void pathReasons_data();
    void pathReasons();
    void freeSpaceFolder_data();
    void freeSpaceFolder();

private:
    QTemporaryDir m_dir;
};

void TestObsOutput::initTestCase()
{
    QVERIFY(QDir::setCurrent(m_dir.path()));
    ObsLog::initLog();
}

void TestObsOutput::cleanup()
{
    setFreeSpaceSource({});
}

void TestObsOutput::splitUrl_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("server");
    QTest::addColumn<QString>("key");
    QTest::newRow("stream name as key") << "rtmp://h:1935/live/room1?t=9" << true << "rtmp://h:1935/live/" << "room1?t=9";
    QTest::newRow("no slash: first byte is the server") << "abcd" << true << "a" << "bcd";
    QTest::newRow("trailing slash: empty key") << "rtmp://h/live/" << true << "rtmp://h/live/" << "";
    QTest::newRow("empty") << "" << false << "" << "";
    QTest::newRow("key of 2047 bytes fits") << "rtmp://h/live/" + QString(2047, 'k') << true << "rtmp://h/live/"
                                            << QString(2047, 'k');
    QTest::newRow("key of 2048 bytes does not") << "rtmp://h/live/" + QString(2048, 'k') << false << "" << "";
    QTest::newRow("server of 2048 bytes does not") << "rtmp://" + QString(2040, 'h') + "/k" << false << "" << "";
}

void TestObsOutput::splitUrl()
{
    QFETCH(QString, url);
    QFETCH(bool, ok);
    QFETCH(QString, server);
    QFETCH(QString, key);
    ObsUrlParts parts;
    QCOMPARE(splitPushUrl(url.toStdString(), &parts), ok);
    QCOMPARE(QString::fromStdString(parts.server), server);
    QCOMPARE(QString::fromStdString(parts.key), key);
}

void TestObsOutput::pathReasons_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<quint64>("freeBytes");
    QTest::addColumn<int>("reason");
    const QString dir = m_dir.path();
    QTest::newRow("no path") << QString() << quint64(1) << int(PathMissing);
    QTest::newRow("existing file") << dir + "/exists.mp4" << quint64(1ull << 40) << int(PathExists);
    QTest::newRow("missing folder") << dir + "/none/x.mp4" << quint64(1ull << 40) << int(PathNotWritable);
    QTest::newRow("exactly 2 GiB free") << dir + "/a.mp4" << quint64(2147483648ull) << int(PathNoSpace);
    QTest::newRow("one byte more") << dir + "/a.mp4" << quint64(2147483649ull) << int(PathUsable);
    // Folders keep each name within the file system's limit.
    QString longPath = dir + '/';
    while (512 - longPath.size() > 250)
        longPath += QString(200, 'd') + '/';
    QDir().mkpath(longPath);
    const QString tooLong = longPath + QString(512 - longPath.size() - 4, 'f') + ".mp4";
    QTest::newRow("512 bytes") << tooLong << quint64(1ull << 40) << int(PathTooLong);
    QString fits = tooLong;
    fits.remove(fits.size() - 5, 1);
    QTest::newRow("511 bytes") << fits << quint64(1ull << 40) << int(PathUsable);
}

void TestObsOutput::pathReasons()
{
    QFETCH(QString, path);
    QFETCH(quint64, freeBytes);
    QFETCH(int, reason);
    QFile existing(m_dir.filePath(QStringLiteral("exists.mp4")));
    QVERIFY(existing.open(QIODevice::WriteOnly));
    existing.close();
    setFreeSpaceSource([freeBytes](const char *) { return uint64_t(freeBytes); });
    const QByteArray bytes = path.toUtf8();
    QCOMPARE(isPathAvailable(path.isNull() ? nullptr : bytes.constData()), reason);
    // The write probe leaves nothing behind; an existing file stays as it was.
    if (reason != PathExists && !path.isEmpty())
        QVERIFY(!QFile::exists(path));
    QCOMPARE(QFileInfo(existing).size(), qint64(0));
}

void TestObsOutput::freeSpaceFolder_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("folder");
    QTest::newRow("in a folder") << m_dir.filePath(QStringLiteral("x.mp4")) << m_dir.path();
    QTest::newRow("without a slash: the whole path") << QStringLiteral("rel.mp4") << QStringLiteral("rel.mp4");
}

void TestObsOutput::freeSpaceFolder()
{
    QFETCH(QString, path);
    QFETCH(QString, folder);
    QString asked;
    setFreeSpaceSource([&asked](const char *dir) {
        asked = QString::fromUtf8(dir);
        return uint64_t(1) << 40;
    });
    QCOMPARE(isPathAvailable(path.toUtf8().constData()), int(PathUsable));
    QCOMPARE(asked, folder);
}

QTEST_GUILESS_MAIN(TestObsOutput)
#include "tst_obsserver_output.moc"
