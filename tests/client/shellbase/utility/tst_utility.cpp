/*
 * Checks Utility's static helpers and YavClientGlobal::isVersionLowerThan against tables and small
 * hand-built inputs. A slot whose name ends in _data declares typed columns and rows; Qt Test then
 * runs the slot of the same name once per row, where QFETCH reads the columns back by name and
 * type. The other slots make their own input: a clock value, an image, or a temporary folder laid
 * out like /proc. No slot keeps state for another, so each can be run alone.
 */
#include "Utility.h"
#include "YavClientGlobal.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

class TestUtility : public QObject
{
    Q_OBJECT
private slots:
    void secConvertToTime_data();
    void secConvertToTime();
    void compareVersion_data();
    void compareVersion();
    void versionLowerThan_data();
    void versionLowerThan();
    void letters_data();
    void letters();
    void joins();
    void requestTime_data();
    void requestTime();
    void requestInterval();
    void chineseCount();
    void regExpCheck_data();
    void regExpCheck();
    void base64IsPng();
    void otherInstancesSameUserOnly();
};

void TestUtility::secConvertToTime_data()
{
    QTest::addColumn<int>("secs");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << 0 << "00:00:00";
    QTest::newRow("one hour less a second") << 3599 << "00:59:59";
    // Hours do not roll over into days: 90000 / 3600 = 25. The next row shows the hour field
    // growing to three digits instead of being cut.
    QTest::newRow("past a day") << 90000 << "25:00:00";
    QTest::newRow("a hundred hours") << 360000 << "100:00:00";
    QTest::newRow("mixed") << 3725 << "01:02:05";
}

void TestUtility::secConvertToTime()
{
    QFETCH(int, secs);
    QFETCH(QString, text);
    QCOMPARE(Utility::secConvertToTime(secs), text);
}

void TestUtility::compareVersion_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<bool>("atLeast");
    // Previously the dots were removed and the rest compared as one number: 20 < 199.
    QTest::newRow("2.0 vs 1.9.9") << "2.0" << "1.9.9" << true;
    QTest::newRow("1.9.9 vs 2.0") << "1.9.9" << "2.0" << false;
    QTest::newRow("1.10 vs 1.9") << "1.10" << "1.9" << true;
    QTest::newRow("1.10.0 vs 1.9.9") << "1.10.0" << "1.9.9" << true;
    QTest::newRow("equal") << "3.2.1" << "3.2.1" << true;
    // A missing part counts as 0, so 1.0 equals 1.0.0, and equal versions satisfy "at least". In
    // the next row the same 0 loses to 1.
    QTest::newRow("missing part is zero") << "1.0" << "1.0.0" << true;
    QTest::newRow("trailing part decides") << "1.0" << "1.0.1" << false;
    QTest::newRow("trimmed") << " 2.1 " << "2.1" << true;
    // An empty string on either side gives false, even here, where reading the missing parts as 0
    // would have given true.
    QTest::newRow("empty b") << "1.0" << "" << false;
    QTest::newRow("empty a") << "" << "1.0" << false;
}

void TestUtility::compareVersion()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(bool, atLeast);
    QCOMPARE(Utility::compareVersion(a, b), atLeast);
}

void TestUtility::versionLowerThan_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<bool>("lower");
    QTest::newRow("1.10 not lower than 1.9") << "1.10" << "1.9" << false;
    QTest::newRow("1.9 lower than 1.10") << "1.9" << "1.10" << true;
    // Parts that are not numbers still have an order: the first parts tie at 1, then "a" sorts
    // before "b".
    QTest::newRow("text parts") << "1.a" << "1.b" << true;
    QTest::newRow("3 vs 2.5") << "3" << "2.5" << false;
    // Unlike in compareVersion, a missing part is not zero here: when the shared parts are equal,
    // the shorter version is the lower one. The two functions therefore disagree on 2 against 2.0
    // and cannot replace each other.
    QTest::newRow("2 lower than 2.0") << "2" << "2.0" << true;
    QTest::newRow("2.0 not lower than 2") << "2.0" << "2" << false;
    QTest::newRow("equal") << "2.0" << "2.0" << false;
}

void TestUtility::versionLowerThan()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(bool, lower);
    QCOMPARE(YavClientGlobal::isVersionLowerThan(a, b), lower);
}

void TestUtility::letters_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("letter");
    QTest::newRow("0") << 0 << "A";
    QTest::newRow("25") << 25 << "Z";
    // The letter is 'A' plus n with no upper limit: 65 + 26 = 91, which is '['. Negative numbers
    // give an empty string.
    QTest::newRow("26 does not wrap") << 26 << "[";
    QTest::newRow("negative") << -1 << "";
}

void TestUtility::letters()
{
    QFETCH(int, n);
    QFETCH(QString, letter);
    QCOMPARE(Utility::convertToLetter(n), letter);
}

void TestUtility::joins()
{
    // Items are trimmed and joined without a separator; in the next line the null string adds
    // nothing.
    QCOMPARE(Utility::listToString({QStringLiteral("A "), QStringLiteral(" C")}), QStringLiteral("AC"));
    QCOMPARE(Utility::vecToString({QStringLiteral(" x"), QString(), QStringLiteral("y ")}), QStringLiteral("xy"));
}

void TestUtility::requestTime_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<qlonglong>("time");
    QTest::newRow("middle") << "a=1&timestamp=1600000000&b=2" << 1600000000LL;
    // The key is matched without regard to case and a later pair replaces an earlier one, so 7
    // wins over 5. A missing value or one that is not a number gives 0.
    QTest::newRow("last wins, any case") << "TimeStamp=5&timestamp=7" << 7LL;
    QTest::newRow("bare word") << "timestamp" << 0LL;
    QTest::newRow("not a number") << "timestamp=abc" << 0LL;
    QTest::newRow("empty") << "" << 0LL;
    QTest::newRow("empty parts kept") << "&&timestamp=9&" << 9LL;
}

void TestUtility::requestTime()
{
    QFETCH(QString, query);
    QFETCH(qlonglong, time);
    QCOMPARE(Utility::getRequestTime(query), time);
}

void TestUtility::requestInterval()
{
    const qint64 tenSecondsAgo = QDateTime::currentSecsSinceEpoch() - 10;
    // The result is half the elapsed time in milliseconds: 10 s gives about 5000. The start is cut
    // to whole seconds, so the real age can be nearly 11 s (5500); the bounds leave room for that
    // and for a slow run.
    const qint64 half = Utility::calculateRequestInterval(tenSecondsAgo);
    QVERIFY2(half >= 4500 && half <= 6000, qPrintable(QString::number(half)));
}

void TestUtility::chineseCount()
{
    QCOMPARE(Utility::getChineseCount(QStringLiteral("中文abc")), 2);
    // Only one of the three counts: 0x9FA5 is the last code inside the range, 0x9FA6 lies just
    // past it and 0x4DFF just below its start at 0x4E00.
    QCOMPARE(Utility::getChineseCount(QString(QChar(0x9FA5)) + QChar(0x9FA6) + QChar(0x4DFF)), 1);
}

void TestUtility::regExpCheck_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<bool>("passes");
    // True means the pattern was not found. The text is lower-cased first but the pattern is not,
    // so "abc" is found in "ABC" while "ABC" never is. An invalid pattern passes; an empty text
    // fails even though "a" is not in it.
    QTest::newRow("found after lower-casing") << "ABC" << "abc" << false;
    QTest::newRow("upper pattern never found") << "ABC" << "ABC" << true;
    QTest::newRow("invalid pattern") << "abc" << "(" << true;
    QTest::newRow("empty text") << "" << "a" << false;
    QTest::newRow("empty pattern") << "a" << "" << false;
}

void TestUtility::regExpCheck()
{
    QFETCH(QString, text);
    QFETCH(QString, pattern);
    QFETCH(bool, passes);
    QCOMPARE(Utility::checkStringWithRegExp(text, pattern), passes);
}

void TestUtility::base64IsPng()
{
    QCOMPARE(Utility::convertToBase64(QPixmap()), QString());
    QImage image(8, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    const QString text = Utility::convertToBase64(QPixmap::fromImage(image));
    const QByteArray bytes = QByteArray::fromBase64(text.toLatin1());
    QVERIFY(bytes.startsWith("\x89PNG"));
    QVERIFY(!text.contains(QLatin1Char('\n')));
    QImage back;
    QVERIFY(back.loadFromData(bytes, "PNG"));
    QCOMPARE(back.size(), QSize(8, 4));
}

// A fake /proc: only this user's processes of that name, never the own one.
void TestUtility::otherInstancesSameUserOnly()
{
    QTemporaryDir proc;
    QVERIFY(proc.isValid());
    // A failed QVERIFY in here marks the test as failed but leaves only the lambda. The file is
    // closed when the lambda returns, so the content is on disk before otherInstances reads it.
    // The line break copies the real comm format, which the name comparison has to cope with.
    auto make = [&](const QString& pid, const QByteArray& comm) {
        QVERIFY(QDir(proc.path()).mkdir(pid));
        QFile file(proc.path() + QLatin1Char('/') + pid + QStringLiteral("/comm"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(comm + '\n');
    };
    make(QStringLiteral("100"), "YqYavClient");
    make(QStringLiteral("101"), "YqYavClient");   // the own pid
    make(QStringLiteral("102"), "YqYavClientX");  // another program
    make(QStringLiteral("103"), "bash");
    make(QStringLiteral("self"), "YqYavClient");  // not a pid
    const uid_t me = ::getuid();
    // The folders were created by this process, so they belong to its user. Of the five entries,
    // 101 is dropped as the own pid, 102 and 103 by name, and "self" because it is not a number.
    QList<pid_t> found = Utility::otherInstances(proc.path(), "YqYavClient", me, 101);
    QCOMPARE(found, QList<pid_t>{100});
    // Another user's processes are never listed (the folder's owner is the process's user).
    found = Utility::otherInstances(proc.path(), "YqYavClient", me + 1, 101);
    QVERIFY(found.isEmpty());
    // The real /proc lists this test's own process under its own name, and never returns it.
    const QByteArray ownName = QFileInfo(QCoreApplication::applicationFilePath()).fileName().toUtf8();
    QVERIFY(!Utility::otherInstances(QStringLiteral("/proc"), ownName, me, ::getpid()).contains(::getpid()));
    // With 0 as the own pid nothing is left out, so this process must appear. That shows the line
    // above passes because of the exclusion and not because the name failed to match.
    QVERIFY(Utility::otherInstances(QStringLiteral("/proc"), ownName, me, 0).contains(::getpid()));
}

// base64IsPng uses QPixmap, which needs a GUI application object; a main without one would not do
// here.
QTEST_MAIN(TestUtility)
#include "tst_utility.moc"
