// The processor, memory and network readers, fed fixtures and a ping of the test's own.
#include "CPUInfo.h"
#include "MemoryInfo.h"
#include "NetworkInfo.h"
#include "PingUtility.h"
#include "testwaits/YqSignalCounter.h"

#include <QElapsedTimer>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

class TestSysInfo : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void cpuLoad_data();
    void cpuLoad();
    void cpuReportsOnceAfterASecond();
    void freeMemory_data();
    void freeMemory();
    void memoryReportsFromTheFile();
    void pingDelay_data();
    void pingDelay();
    void probeOnAWorkerThread_data();
    void probeOnAWorkerThread();

private:
    QString writePing(const QByteArray& script);
    QTemporaryDir m_dir;
};

// Runs after each test function and each data row. Both settings are static and hold for the whole
// process, so without the reset a script or path from one row would still be in force in the next.
void TestSysInfo::cleanup()
{
    YqPlatform::PingUtility::setProgram(QString());
    MemoryInfo::setMeminfoPath(QString());
}

// The numbers are tick differences between two samples. With 300 ticks or more, the expected text
// is the busy share in percent: 100 + 100 busy out of 800 gives 25.00, and 100 out of 300 gives
// 33.33.
void TestSysInfo::cpuLoad_data()
{
    QTest::addColumn<quint64>("system");
    QTest::addColumn<quint64>("user");
    QTest::addColumn<quint64>("idle");
    QTest::addColumn<QString>("text");
    QTest::newRow("idle machine") << quint64(0) << quint64(0) << quint64(800) << QStringLiteral("0.00");
    QTest::newRow("a quarter busy") << quint64(100) << quint64(100) << quint64(600) << QStringLiteral("25.00");
    QTest::newRow("all busy") << quint64(300) << quint64(500) << quint64(0) << QStringLiteral("100.00");
    QTest::newRow("thirds") << quint64(100) << quint64(0) << quint64(200) << QStringLiteral("33.33");
    // Under 100 ticks the scale is 1: the busy ticks themselves.
    QTest::newRow("few ticks") << quint64(3) << quint64(2) << quint64(10) << QStringLiteral("5.00");
}

void TestSysInfo::cpuLoad()
{
    QFETCH(quint64, system);
    QFETCH(quint64, user);
    QFETCH(quint64, idle);
    QFETCH(QString, text);
    // The reference is not zero, so a load computed from the running totals instead of the
    // difference fails. The idle row ends at 1000, 2000 and 3800 and must still give 0.00.
    cpusample reference{1000, 2000, 3000};
    cpusample now{1000 + system, 2000 + user, 3000 + idle};
    QCOMPARE(CPUInfo::loadText(reference, now), text);
}

void TestSysInfo::cpuReportsOnceAfterASecond()
{
    CPUInfo info;
    QSignalSpy report(&info, &CPUInfo::sigSendCPUInfo);
    QElapsedTimer clock;
    clock.start();
    QVERIFY(report.wait(3000));
    // The clock starts after the object is built, so the measured time can fall a little short of
    // a full second; the limit of 900 ms allows for that.
    QVERIFY(clock.elapsed() >= 900);
    const QString value = report.first().first().toString();
    // One to three digits, a dot and two decimals, such as 7.25 or 100.00. The pattern would also
    // accept 999.99, so the range is checked separately.
    QVERIFY2(QRegularExpression(QStringLiteral("^\\d{1,3}\\.\\d\\d$")).match(value).hasMatch(), qPrintable(value));
    QVERIFY(value.toDouble() >= 0 && value.toDouble() <= 100);
    // Once only: a second report sent with the first is counted too.
    QTest::qWait(1300);
    // The 1300 ms are longer than the one-second delay, so a timer that repeats would have raised
    // the count to 2.
    QCOMPARE(report.count(), 1);
}

void TestSysInfo::freeMemory_data()
{
    QTest::addColumn<QByteArray>("meminfo");
    QTest::addColumn<QString>("text");
    // Active, inactive and unevictable memory count as used: 4194304 + 1572864 + 524288 = 6291456
    // kB. That leaves 2097152 kB, or 2.00 GiB. The MemFree line plays no part in the result.
    QTest::newRow("8 GiB with 6 in use") << QByteArray("MemTotal:        8388608 kB\nMemFree:  100 kB\nActive:          4194304 kB\n"
                                                      "Inactive:        1572864 kB\nUnevictable:      524288 kB\n")
                                        << QStringLiteral("2.00");
    // An absent line counts as zero: 4194304 - 2 * 1048576 = 2097152 kB, again 2.00.
    QTest::newRow("no unevictable line") << QByteArray("MemTotal: 4194304 kB\nActive: 1048576 kB\nInactive: 1048576 kB\n")
                                         << QStringLiteral("2.00");
    // With nothing left the text is empty rather than "0.00", the same answer as for input that
    // cannot be parsed.
    QTest::newRow("all in use") << QByteArray("MemTotal: 1024 kB\nActive: 1024 kB\nInactive: 0 kB\n") << QString();
    QTest::newRow("not a meminfo") << QByteArray("garbage\n\n:::") << QString();
}

void TestSysInfo::freeMemory()
{
    QFETCH(QByteArray, meminfo);
    QFETCH(QString, text);
    QCOMPARE(MemoryInfo::freeText(MemoryInfo::parseMeminfo(meminfo)), text);
}

void TestSysInfo::memoryReportsFromTheFile()
{
    const QString path = m_dir.filePath(QStringLiteral("meminfo"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("MemTotal: 8388608 kB\nActive: 2097152 kB\nInactive: 0 kB\n");
    file.close();
    // Set before the reader is created, so that its first report already comes from the fixture:
    // (8388608 - 2097152) / 1048576 = 6.00.
    MemoryInfo::setMeminfoPath(path);
    MemoryInfo info;
    QSignalSpy report(&info, &MemoryInfo::sigSendMemoryInfo);
    QVERIFY(report.wait(3000));
    QCOMPARE(report.first().first().toString(), QStringLiteral("6.00"));

    // The real file gives a plausible figure.
    MemoryInfo::setMeminfoPath(QString());
    MemoryInfo real;
    QSignalSpy realReport(&real, &MemoryInfo::sigSendMemoryInfo);
    QVERIFY(realReport.wait(3000));
    // The machine's own figure is unknown, so any positive number will do. An empty text converts
    // to 0 and fails here too.
    QVERIFY(realReport.first().first().toString().toDouble() > 0);
}

// The value 800 is what parseDelay() must return when the output holds no usable reply time, so
// its caller gets a number in either case.
void TestSysInfo::pingDelay_data()
{
    QTest::addColumn<QString>("output");
    QTest::addColumn<double>("delay");
    QTest::newRow("reply") << QStringLiteral("64 bytes from 127.0.0.1: icmp_seq=1 ttl=64 time=0.045 ms\n") << 0.045;
    QTest::newRow("whole") << QStringLiteral("64 bytes from h: icmp_seq=1 ttl=57 time=12.345 ms") << 12.345;
    // This form has "<" where the others have "=", and the bound itself, 1, is taken as the delay.
    QTest::newRow("below one") << QStringLiteral("Reply from 10.0.0.1: bytes=32 time<1 ms TTL=64") << 1.0;
    QTest::newRow("no reply") << QStringLiteral("PING h (1.2.3.4) 56(84) bytes of data.\n\n--- h ping statistics ---\n") << 800.0;
    QTest::newRow("empty") << QString() << 800.0;
    QTest::newRow("ms at the start") << QStringLiteral("ms") << 800.0;
    // The letters "ms" occur inside the host name with no sign and number ahead of them, so
    // finding "ms" alone must not count as a reply.
    QTest::newRow("ms without a sign") << QStringLiteral("PING msn.example.test: unknown host") << 800.0;
    QTest::newRow("not a number") << QStringLiteral("time=abc ms") << 800.0;
    // What the system's ping prints (iputils, -c 1 -w 4).
    QTest::newRow("answered, with its statistics")
        << QStringLiteral("PING 127.0.0.1 (127.0.0.1) 56(84) bytes of data.\n"
                          "64 bytes from 127.0.0.1: icmp_seq=1 ttl=64 time=0.028 ms\n\n"
                          "--- 127.0.0.1 ping statistics ---\n"
                          "1 packets transmitted, 1 received, 0% packet loss, time 0ms\n"
                          "rtt min/avg/max/mdev = 0.028/0.028/0.028/0.000 ms\n")
        << 0.028;
    // The statistics end in "time 0ms", with a space and no sign. Read as a delay, that would make
    // an unreachable host look like the fastest one.
    QTest::newRow("an error reply: destination unreachable")
        << QStringLiteral("PING 10.255.255.1 (10.255.255.1) 56(84) bytes of data.\n"
                          "From 21.4.108.197 icmp_seq=1 Destination Net Unreachable\n\n"
                          "--- 10.255.255.1 ping statistics ---\n"
                          "1 packets transmitted, 0 received, +1 errors, 100% packet loss, time 0ms\n\n")
        << 800.0;
    QTest::newRow("no answer within the deadline")
        << QStringLiteral("PING 192.0.2.9 (192.0.2.9) 56(84) bytes of data.\n\n"
                          "--- 192.0.2.9 ping statistics ---\n"
                          "4 packets transmitted, 0 received, 100% packet loss, time 3062ms\n\n")
        << 800.0;
    QTest::newRow("the second echo answered")
        << QStringLiteral("PING 10.0.0.1 (10.0.0.1) 56(84) bytes of data.\n"
                          "64 bytes from 10.0.0.1: icmp_seq=2 ttl=64 time=31.7 ms\n\n"
                          "--- 10.0.0.1 ping statistics ---\n"
                          "2 packets transmitted, 1 received, 50% packet loss, time 1001ms\n"
                          "rtt min/avg/max/mdev = 31.700/31.700/31.700/0.000 ms\n")
        << 31.7;
    // The "ms" in "teams" comes before the one in the reply line, so a search that gives up at the
    // first match would miss the 23.4.
    QTest::newRow("host name holding ms, answered")
        << QStringLiteral("PING teams.example.net (192.0.2.7) 56(84) bytes of data.\n"
                          "64 bytes from 192.0.2.7: icmp_seq=1 ttl=57 time=23.4 ms\n")
        << 23.4;
}

void TestSysInfo::pingDelay()
{
    QFETCH(QString, output);
    QFETCH(double, delay);
    QCOMPARE(NetworkInfo::parseDelay(output), delay);
}

// Writes a shell script into the temporary folder and returns its path, or an empty string if the
// file cannot be opened. The name carries a hash of the script, which keeps the scripts of
// different rows in separate files.
QString TestSysInfo::writePing(const QByteArray& script)
{
    const QString path = m_dir.filePath(QStringLiteral("ping-%1").arg(qHash(script)));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    file.write("#!/bin/sh\n" + script);
    // The file must be closed before it is run: this flushes the text, and Linux refuses to
    // execute a file that is still open for writing.
    file.close();
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return path;
}

void TestSysInfo::probeOnAWorkerThread_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<QByteArray>("script");
    QTest::addColumn<double>("delay");
    QTest::addColumn<int>("maxMs");
    QTest::newRow("reply") << QStringLiteral("127.0.0.1")
                           << QByteArray("echo \"64 bytes from $7: icmp_seq=1 ttl=64 time=0.321 ms\"\n") << 0.321 << 1500;
    // A probe that hangs: what it printed within the wait counts, then it is killed.
    QTest::newRow("hangs after a reply") << QStringLiteral("localhost")
                                         << QByteArray("echo 'time=7.5 ms'\nexec sleep 20\n") << 7.5 << 1500;
    // One echo lost is no dead host: the probe asks for one answer within 4 s.
    QTest::newRow("asks for an answer within four seconds")
        << QStringLiteral("127.0.0.1")
        << QByteArray("case \" $* \" in *' -c 1 -w 4 '*) echo 'time=2.5 ms' ;; *) echo 'time 0ms' ;; esac\n") << 2.5
        << 1500;
    // With exec the shell becomes the sleep process, so killing the started program ends the sleep
    // as well and no child keeps the output pipe open.
    QTest::newRow("hangs silent") << QStringLiteral("localhost") << QByteArray("exec sleep 20\n") << 800.0 << 1500;
    // A host that would be an option or a command is not pinged at all.
    QTest::newRow("option as host") << QStringLiteral("-f") << QByteArray("echo 'time=1 ms'\n") << 800.0 << 500;
    // The script would print 1 ms, so a result of 1.0 would show that the program had been run.
    // The limit of 500 ms is also shorter than the 600 ms the probe may wait for a ping.
    QTest::newRow("command as host") << QStringLiteral("x;touch /tmp/yq-owned") << QByteArray("echo 'time=1 ms'\n") << 800.0
                                     << 500;
}

void TestSysInfo::probeOnAWorkerThread()
{
    QFETCH(QString, host);
    QFETCH(QByteArray, script);
    QFETCH(double, delay);
    QFETCH(int, maxMs);
    const QString program = writePing(script);
    QVERIFY(!program.isEmpty());
    YqPlatform::PingUtility::setProgram(program);

    QThread worker;
    // A failed check returns from the function early, and destroying a QThread that is still
    // running aborts the program. On the normal path the thread has ended by then and the guard
    // changes nothing.
    const auto stopWorker = qScopeGuard([&worker] {
        worker.quit();
        worker.wait(3000);
    });
    // The probe gets no parent because Qt does not move an object that has one to another thread.
    // Its 600 ms wait keeps the hanging scripts well inside their 1500 ms limit.
    auto* probe = new NetworkInfo(host, 600, nullptr);
    probe->moveToThread(&worker);
    // The probe lives in the worker by now, so the check runs there and the test thread stays free
    // to wait. It is also deleted there, once the thread finishes.
    connect(&worker, &QThread::started, probe, &NetworkInfo::checkNetworkDelay);
    connect(&worker, &QThread::finished, probe, &QObject::deleteLater);
    // Spy and counter are both connected before the thread starts; a result sent earlier than that
    // would be lost and the wait would time out.
    QSignalSpy result(probe, &NetworkInfo::sigNetworkDelay);
    // The worker sends it, a refused host at once.
    YqSignalCounter results(probe, &NetworkInfo::sigNetworkDelay);
    QElapsedTimer clock;
    clock.start();
    worker.start();
    QVERIFY(yqWaitForCount(results, 1, 5000));
    QVERIFY2(clock.elapsed() < maxMs, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(result.first().first().toDouble(), delay);
    worker.quit();
    QVERIFY(worker.wait(3000));
}

QTEST_GUILESS_MAIN(TestSysInfo)
#include "tst_sysinfo.moc"
