// The server's log file, its status line and the status sampling.
#include "ObsLog.h"
#include "ObsStatus.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

void engineLine(const char *format, ...)
{
    va_list args;
    va_start(args, format);
    ObsLog::engineLog(300, format, args, nullptr);
    va_end(args);
}

} // namespace

class TestObsLog : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void entryFormat();
    void rotationAtExactSize_data();
    void rotationAtExactSize();
    void logIsTheOwnersAlone_data();
    void logIsTheOwnersAlone();
    void streamKeyNeverLogged();
    void userInformationNeverLogged();
    void maskUrl_data();
    void maskUrl();
    void statusForClientIsBounded();
    void sampler_data();
    void sampler();
    void samplerResetForEachRun();
    void threadSamplesFasterWhileDisconnected();

private:
    QString readLog() const;
    QTemporaryDir m_dir;
    QString m_previous;
};

void TestObsLog::init()
{
    m_previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(m_dir.path()));
    QDir(QStringLiteral("log")).removeRecursively();
    ObsLog::setSecret(std::string());
}

void TestObsLog::cleanup()
{
    QDir::setCurrent(m_previous);
}

QString TestObsLog::readLog() const
{
    QFile file(m_dir.filePath(QStringLiteral("log/obs_log.log")));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

void TestObsLog::entryFormat()
{
    // Without the folder the line is lost; initLog makes it.
    OBS_LOG("lost");
    QVERIFY(!QFile::exists(m_dir.filePath(QStringLiteral("log/obs_log.log"))));
    ObsLog::initLog();
    QCOMPARE(QString::fromStdString(ObsLog::statusLine()), QString::fromLatin1(ObsLog::initialStatusLine));
    OBS_LOG("\\n ====version info: %s,win_id:%d \\n", "1.1.010", 12);
    OBS_ERR("Couldn't create %s", "OBS");
    engineLine("engine %d", 7);
    const QStringList entries = readLog().split(QLatin1Char('\n'));
    QCOMPARE(entries.size(), 4);
    QCOMPARE(entries.at(0), QString());
    const QString time = QStringLiteral("\\[\\d{4}-\\d{1,2}-\\d{1,2} \\d{1,2}:\\d{1,2}:\\d{1,2}\\]");
    QVERIFY2(QRegularExpression(QStringLiteral("^") + time +
                                QStringLiteral("\\[entryFormat\\(\\):\\d+\\]\"\\\\n ====version info: 1.1.010,win_id:12 \\\\n\"$"))
                 .match(entries.at(1)).hasMatch(),
             qPrintable(entries.at(1)));
    QVERIFY2(QRegularExpression(QStringLiteral("^") + time +
                                QStringLiteral("\\[\\*\\*\\*\\*\\*ERR\\*\\*\\*\\*\\* entryFormat\\(\\):\\d+\\]\"Couldn't create OBS\"$"))
                 .match(entries.at(2)).hasMatch(),
             qPrintable(entries.at(2)));
    QVERIFY2(QRegularExpression(QStringLiteral("^") + time + QStringLiteral("engine 7$")).match(entries.at(3)).hasMatch(),
             qPrintable(entries.at(3)));
}

void TestObsLog::rotationAtExactSize_data()
{
    QTest::addColumn<qint64>("size");
    QTest::addColumn<bool>("kept");
    QTest::newRow("5 MiB is kept") << qint64(5242880) << true;
    QTest::newRow("one byte more is deleted") << qint64(5242881) << false;
}

void TestObsLog::rotationAtExactSize()
{
    QFETCH(qint64, size);
    QFETCH(bool, kept);
    QVERIFY(QDir().mkpath(QStringLiteral("log")));
    QFile file(QStringLiteral("log/obs_log.log"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    QVERIFY(file.resize(size));
    file.close();
    ObsLog::initLog();
    QCOMPARE(QFile::exists(QStringLiteral("log/obs_log.log")), kept);
    OBS_LOG("after");
    QCOMPARE(QFileInfo(QStringLiteral("log/obs_log.log")).size() > size, kept);
}

void TestObsLog::logIsTheOwnersAlone_data()
{
    // What lies at the log's place before the first entry.
    QTest::addColumn<QString>("before");
    QTest::newRow("nothing") << "none";
    QTest::newRow("a file open to all") << "open";
    QTest::newRow("a link to another file") << "link";
}

void TestObsLog::logIsTheOwnersAlone()
{
    QFETCH(QString, before);
    ObsLog::initLog();
    const QString log = m_dir.filePath(QStringLiteral("log/obs_log.log"));
    const QString target = m_dir.filePath(QStringLiteral("elsewhere"));
    QFile::remove(target);
    if (before == QLatin1String("open")) {
        QFile file(log);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        QVERIFY(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther
                                    | QFile::WriteOther));
    } else if (before == QLatin1String("link")) {
        QFile file(target);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        QVERIFY(QFile::link(target, log));
    }
    OBS_LOG("an entry");
    if (before == QLatin1String("link")) {
        // Not followed: the entry is lost rather than written elsewhere.
        QCOMPARE(QFileInfo(target).size(), qint64(0));
        return;
    }
    QVERIFY(readLog().contains(QStringLiteral("an entry")));
    QCOMPARE(QFileInfo(log).permissions() & ~(QFile::ReadUser | QFile::WriteUser), QFile::ReadOwner | QFile::WriteOwner);
}

void TestObsLog::streamKeyNeverLogged()
{
    ObsLog::initLog();
    ObsLog::setSecret("s3cr3t-key");
    OBS_LOG("pushing to rtmp://host/live/%s", "s3cr3t-key");
    engineLine("[rtmp] key %s twice %s", "s3cr3t-key", "s3cr3t-key");
    ObsLog::setSecret(std::string());
    const QString text = readLog();
    QVERIFY(!text.contains(QStringLiteral("s3cr3t")));
    QCOMPARE(text.count(QString::fromLatin1(ObsLog::keyMask)), 3);
}

// Previously the password of a push address went to the log in the clear, from our lines and
// from the engine's ("Connecting to RTMP URL ...").
void TestObsLog::userInformationNeverLogged()
{
    ObsLog::initLog();
    OBS_LOG("in yqStartPush,parameters: %s", "rtmp://pushuser:PASSW0RD@push.example/live/");
    engineLine("Connecting to RTMP URL %s...", "rtmp://pushuser:PASSW0RD@push.example/live/");
    OBS_ERR("two: %s %s", "http://a:b@x/", "rtmps://u:PASSW0RD@y:443");
    const QString text = readLog();
    QVERIFY2(!text.contains(QStringLiteral("PASSW0RD")) && !text.contains(QStringLiteral("pushuser")), qPrintable(text));
    QCOMPARE(text.count(QStringLiteral("rtmp://********@push.example/live/")), 2);
    QVERIFY(text.contains(QStringLiteral("http://********@x/ rtmps://********@y:443")));
}

void TestObsLog::maskUrl_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("masked");
    QTest::newRow("key after last slash") << "rtmp://h/live/abc?sig=1" << "rtmp://h/live/********";
    QTest::newRow("no slash") << "key" << "********";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("trailing slash") << "rtmp://h/live/" << "rtmp://h/live/********";
    QTest::newRow("user and password") << "rtmp://pushuser:PASSW0RD@h:1935/live/abc"
                                       << "rtmp://********@h:1935/live/********";
    QTest::newRow("user only, no path") << "rtmp://pushuser@h" << "rtmp://********";
}

void TestObsLog::maskUrl()
{
    QFETCH(QString, url);
    QFETCH(QString, masked);
    QCOMPARE(QString::fromStdString(ObsLog::maskUrl(url.toStdString())), masked);
}

void TestObsLog::statusForClientIsBounded()
{
    ObsLog::setStatusLine(std::string(2000, 'x'));
    QCOMPARE(ObsLog::statusLine().size(), size_t(1023));
    QCOMPARE(ObsLog::statusForClient().size(), size_t(511));
}

void TestObsLog::sampler_data()
{
    QTest::addColumn<quint64>("firstBytes");
    QTest::addColumn<quint64>("secondBytes");
    QTest::addColumn<bool>("reconnecting");
    QTest::addColumn<QString>("secondLine");
    QTest::newRow("growing")
        << quint64(1048576) << quint64(2097152) << false
        << "totalBytes:2.00M; totalFrames:10; droppedFrames:1; ByteRate:204.80K; CPU:12.50%; FPS:15.00fps; "
           "disconnected:0; congestion:0.25";
    QTest::newRow("count fell")
        << quint64(2097152) << quint64(1048576) << false
        << "totalBytes:1.00M; totalFrames:10; droppedFrames:1; ByteRate:0.00K; CPU:12.50%; FPS:15.00fps; "
           "disconnected:1; congestion:0.25";
    QTest::newRow("reconnecting stays down")
        << quint64(1048576) << quint64(2097152) << true
        << "totalBytes:2.00M; totalFrames:10; droppedFrames:1; ByteRate:204.80K; CPU:12.50%; FPS:15.00fps; "
           "disconnected:1; congestion:0.25";
}

void TestObsLog::sampler()
{
    QFETCH(quint64, firstBytes);
    QFETCH(quint64, secondBytes);
    QFETCH(bool, reconnecting);
    QFETCH(QString, secondLine);
    ObsStatusSampler sampler;
    std::atomic<bool> disconnected{false};
    sampler.reset(1000);
    ObsStreamCounters counters;
    counters.totalFrames = 10;
    counters.droppedFrames = 1;
    counters.cpuPercent = 12.5;
    counters.fps = 15;
    counters.congestion = 0.25;
    counters.totalBytes = firstBytes;
    sampler.sample(counters, 6000, disconnected);
    if (reconnecting)
        disconnected = true;
    counters.reconnecting = reconnecting;
    counters.totalBytes = secondBytes;
    QCOMPARE(QString::fromStdString(sampler.sample(counters, 11000, disconnected)), secondLine);
    // A short interval while connected reuses the last rate; while down every sample counts.
    const QString again = QString::fromStdString(sampler.sample(counters, 12000, disconnected));
    if (disconnected)
        QVERIFY2(again.contains(QStringLiteral("ByteRate:0.00K; ")) && again.contains(QStringLiteral("disconnected:1")),
                 qPrintable(again));
    else
        QCOMPARE(again, secondLine);
    if (!reconnecting && secondBytes < firstBytes) {
        // Down: every sample counts; a growing count is up again.
        counters.totalBytes = secondBytes + 1024;
        QVERIFY(QString::fromStdString(sampler.sample(counters, 12750, disconnected))
                    .contains(QStringLiteral("disconnected:0")));
    }
}

void TestObsLog::samplerResetForEachRun()
{
    ObsStatusSampler sampler;
    std::atomic<bool> disconnected{false};
    ObsStreamCounters counters;
    counters.totalBytes = 50 * 1048576ull;
    sampler.reset(0);
    sampler.sample(counters, 5000, disconnected);
    // The next run starts at zero bytes: not a drop.
    sampler.reset(100000);
    counters.totalBytes = 1024;
    const std::string line = sampler.sample(counters, 105000, disconnected);
    QVERIFY2(line.find("disconnected:0") != std::string::npos, line.c_str());
    QCOMPARE(disconnected.load(), false);
}

void TestObsLog::threadSamplesFasterWhileDisconnected()
{
    ObsLog::initLog();
    for (const bool down : {true, false}) {
        std::atomic<bool> disconnected{down};
        std::atomic<int> samples{0};
        ObsStatusThread thread;
        thread.start([&] {
            ++samples;
            ObsStreamCounters counters;
            return counters;
        }, &disconnected, 5);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        const auto stopAt = std::chrono::steady_clock::now();
        thread.stop();
        QVERIFY(std::chrono::steady_clock::now() - stopAt < std::chrono::milliseconds(100));
        // 3 ticks of 5 ms while down, 20 while up.
        if (down)
            QVERIFY2(samples >= 6, qPrintable(QString::number(samples)));
        else
            QVERIFY2(samples <= 2, qPrintable(QString::number(samples)));
    }
}

QTEST_GUILESS_MAIN(TestObsLog)
#include "tst_obsserver_log.moc"
