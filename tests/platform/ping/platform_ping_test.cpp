/*
 * Checks how PingUtility reads a delay out of ping output, which host names it accepts and what
 * command line it builds. Three tests run from tables: Qt Test calls the matching _data slot
 * first, then the test once per row, and QFETCH picks up the columns by name. The last test joins
 * the pieces, running the real program with the built arguments and parsing its output.
 * Throughout, -1 means that no delay could be read.
 */
#include "PingUtility.h"

#include <QFile>
#include <QProcess>
#include <QtTest>

using YqPlatform::PingUtility;

class TestPingUtility : public QObject
{
    Q_OBJECT

private slots:
    void readDelayFromCapturedOutput_data();
    void readDelayFromCapturedOutput();
    void readDelayFromText_data();
    void readDelayFromText();
    void validHosts_data();
    void validHosts();
    void argumentsEndWithHost();
    void realPingOfLoopback();
};

void TestPingUtility::readDelayFromCapturedOutput_data()
{
    QTest::addColumn<QString>("file");
    // Whole milliseconds with the fraction dropped, so 0.035 ms is expected as 0; a reply that
    // fast must stay distinct from -1.
    QTest::addColumn<int>("delay");
    QTest::newRow("loopback v4 answered in 0.035 ms") << "loopback-v4.txt" << 0;
    QTest::newRow("loopback v6 answered in 0.062 ms") << "loopback-v6.txt" << 0;
    QTest::newRow("no reply within the deadline") << "no-reply.txt" << -1;
    QTest::newRow("name does not resolve") << "unresolved.txt" << -1;
    QTest::newRow("network unreachable") << "unreachable.txt" << -1;
}

void TestPingUtility::readDelayFromCapturedOutput()
{
    QFETCH(QString, file);
    QFETCH(int, delay);
    // The captured outputs are found through the PING_OUTPUTS environment variable. Without it the
    // path becomes "/loopback-v4.txt" and the open check fails, naming that path.
    QFile in(qEnvironmentVariable("PING_OUTPUTS") + QLatin1Char('/') + file);
    QVERIFY2(in.open(QIODevice::ReadOnly), qPrintable(in.fileName()));
    QCOMPARE(PingUtility::readDelay(in.readAll()), delay);
}

void TestPingUtility::readDelayFromText_data()
{
    QTest::addColumn<QByteArray>("output");
    QTest::addColumn<int>("delay");
    QTest::newRow("macOS reply line")
        << QByteArray("64 bytes from 10.1.2.3: icmp_seq=0 ttl=57 time=12.345 ms\n") << 12;
    // A "<" counts as the sign too, and the bound itself is the result: "time<1ms" gives 1,
    // whereas "time=0.045 ms" gives 0.
    QTest::newRow("below one millisecond") << QByteArray("Reply from 1.2.3.4: time<1ms TTL=57") << 1;
    QTest::newRow("fraction truncated") << QByteArray("time=0.045 ms") << 0;
    QTest::newRow("large delay") << QByteArray("time=1999.9 ms") << 1999;
    QTest::newRow("no sign before ms") << QByteArray("round trip 12 ms") << -1;
    QTest::newRow("no ms at all") << QByteArray("time=12") << -1;
    QTest::newRow("sign directly before ms") << QByteArray("time=ms") << -1;
    QTest::newRow("not a number") << QByteArray("time=abc ms") << -1;
    QTest::newRow("empty") << QByteArray() << -1;
    // "teams" contains "ms" ahead of the reply line, so a parser that gave up at the first "ms"
    // would return -1 instead of 23.
    QTest::newRow("host name holding ms on the header line")
        << QByteArray("PING teams.example.net (192.0.2.7) 56(84) bytes of data.\n"
                      "64 bytes from 192.0.2.7: icmp_seq=1 ttl=57 time=23.4 ms\n")
        << 23;
    QTest::newRow("header line only") << QByteArray("PING ms.example.net (192.0.2.7) 56(84) bytes") << -1;
}

void TestPingUtility::readDelayFromText()
{
    QFETCH(QByteArray, output);
    QFETCH(int, delay);
    QCOMPARE(PingUtility::readDelay(output), delay);
}

void TestPingUtility::validHosts_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<bool>("valid");
    QTest::newRow("ipv4") << "127.0.0.1" << true;
    QTest::newRow("ipv6") << "::1" << true;
    QTest::newRow("name") << "img.example.com" << true;
    QTest::newRow("name with trailing dot") << "example.com." << true;
    QTest::newRow("single label") << "localhost" << true;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("option") << "-f" << false;
    QTest::newRow("option with value") << "-i0.001" << false;
    QTest::newRow("blank inside") << "a b" << false;
    QTest::newRow("shell characters") << "a;rm -rf x" << false;
    QTest::newRow("command substitution") << "$(id)" << false;
    QTest::newRow("path") << "../etc/passwd" << false;
    QTest::newRow("label starting with hyphen") << "a.-b.com" << false;
    // 64 characters, one more than the 63 that DNS allows in a label.
    QTest::newRow("label too long") << QString(64, QLatin1Char('a')) + ".com" << false;
    // The first line alone is a valid name; the whole string has to be judged.
    QTest::newRow("newline") << "example.com\n-f" << false;
}

void TestPingUtility::validHosts()
{
    QFETCH(QString, host);
    QFETCH(bool, valid);
    QCOMPARE(PingUtility::isValidHost(host), valid);
}

void TestPingUtility::argumentsEndWithHost()
{
    const QStringList args = PingUtility::arguments(QStringLiteral("127.0.0.1"));
    QCOMPARE(args.last(), QStringLiteral("127.0.0.1"));
    // "--" ends option parsing, so whatever follows it is taken as the host.
    QCOMPARE(args.at(args.size() - 2), QStringLiteral("--"));
    QVERIFY(args.contains(QStringLiteral("-w")));
}

void TestPingUtility::realPingOfLoopback()
{
    QProcess ping;
    ping.start(PingUtility::program(), PingUtility::arguments(QStringLiteral("127.0.0.1")));
    // Also false when the program could not be started, not only after five seconds.
    QVERIFY2(ping.waitForFinished(5000), "ping did not end");
    QCOMPARE(ping.exitCode(), 0);
    const int delay = PingUtility::readDelay(ping.readAllStandardOutput());
    // The lower bound rejects -1, so a reply line must have been parsed.
    QVERIFY2(delay >= 0 && delay < 1000, qPrintable(QString::number(delay)));
}

QTEST_GUILESS_MAIN(TestPingUtility)
#include "platform_ping_test.moc"
