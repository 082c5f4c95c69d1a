/*
 * Checks the functions of UrlUtility against tables of input and expected output, and against what
 * the host itself reports. Most tests come in pairs: a function ending in _data fills a table, and
 * Qt Test then runs its partner once for each row, where QFETCH reads the columns by name. The two
 * sort tests and the host test have no table and build their own expectations. The test functions
 * share no state, so each can be run alone. A new case usually needs just a new row.
 */
#include "UrlUtility.h"
#include "YqCourseware.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QNetworkInterface>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QSslConfiguration>
#include <QTest>

#include <algorithm>

// Qt Test runs the private slots as tests and finds a table by the slot's name plus "_data".
// Renaming one half of a pair without the other leaves the test without its rows.
class TestUrlUtility : public QObject
{
    Q_OBJECT
private slots:
    void formatUrl_data();
    void formatUrl();
    void setupRequest_data();
    void setupRequest();
    void keyNumberValue_data();
    void keyNumberValue();
    void jsonLongNumber_data();
    void jsonLongNumber();
    void wholeNumberJson_data();
    void wholeNumberJson();
    void coursewareOrder();
    void videoOrder();
    void hostFacts();
    void urlForLog_data();
    void urlForLog();
};

// The rows fix a single pass from left to right in which each pair of slashes becomes one and the
// result is not scanned again. So "///" gives "//" (a pair, then a lone slash) and "////" also
// gives "//" (two pairs). The pair after the scheme is left alone.
void TestUrlUtility::formatUrl_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("formatted");
    QTest::newRow("clean") << "http://a.b/c/d" << "http://a.b/c/d";
    QTest::newRow("double in path") << "http://a.b//c" << "http://a.b/c";
    QTest::newRow("triple in path") << "http://a.b///c" << "http://a.b//c";
    QTest::newRow("quadruple in path") << "http://a.b////c" << "http://a.b//c";
    QTest::newRow("https scheme kept") << "https://a.b/x//y" << "https://a.b/x/y";
    QTest::newRow("https no double") << "https://a.b/x" << "https://a.b/x";
    QTest::newRow("short") << "http:/" << "http:/";
    QTest::newRow("base and path joined") << "https://api.x.com/yav-config//config/whole/sync"
                                          << "https://api.x.com/yav-config/config/whole/sync";
}

void TestUrlUtility::formatUrl()
{
    QFETCH(QString, url);
    QFETCH(QString, formatted);
    QCOMPARE(UrlUtility::formatUrl(url), formatted);
}

// The tls column tells which branch of the test applies. The upper-case row requires the scheme to
// be recognised whatever its case.
void TestUrlUtility::setupRequest_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("tls");
    QTest::newRow("https") << "https://h.example/a//b" << true;
    QTest::newRow("HTTPS upper case") << "HTTPS://h.example/a" << true;
    QTest::newRow("http") << "http://h.example/a//b" << false;
}

void TestUrlUtility::setupRequest()
{
    QFETCH(QString, url);
    QFETCH(bool, tls);
    QNetworkRequest request;
    // Taken before the call, so that the http row can show the TLS settings were left untouched.
    const QSslConfiguration before = request.sslConfiguration();
    // The header names are given out of order and one value is not Latin text; the checks below
    // expect that value as UTF-8 bytes.
    UrlUtility::setupRequest(request, url, {{"B-Head", QString::fromUtf8("值")}, {"A-Head", "1"}},
                             QStringLiteral("application/json"));
    // The expected address goes through formatUrl itself, so this only shows that setupRequest
    // cleans the address in the same way. Whether the cleaning is right is settled by the
    // formatUrl rows.
    QCOMPARE(request.url(), QUrl(UrlUtility::formatUrl(url), QUrl::TolerantMode));
    QCOMPARE(request.header(QNetworkRequest::ContentTypeHeader).toString(), QStringLiteral("application/json"));
    QCOMPARE(request.rawHeader("A-Head"), QByteArray("1"));
    QCOMPARE(request.rawHeader("B-Head"), QString::fromUtf8("值").toUtf8());
    if (tls) {
        // Qt's default mode is AutoVerifyPeer, which compares unequal to VerifyPeer, so this
        // passes only when the function sets the mode itself.
        QCOMPARE(request.sslConfiguration().peerVerifyMode(), QSslSocket::VerifyPeer);
        QCOMPARE(request.sslConfiguration().protocol(), QSsl::SecureProtocols);
    } else {
        QCOMPARE(request.sslConfiguration(), before);
    }
}

// These rows work on raw text, not on a parsed object. Digits are returned as text, with a quote
// and blanks before them skipped, so "  42" gives 42. When there is nothing to return the result
// is an empty string.
void TestUrlUtility::keyNumberValue_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("digits");
    QTest::newRow("number member") << R"({"a":1,"userId":1234567890123456789})" << "userId" << "1234567890123456789";
    QTest::newRow("string member") << R"({"userId": "  42"})" << "userId" << "42";
    QTest::newRow("absent key") << R"({"state":2,"ticketId":7})" << "createdAt" << "";
    QTest::newRow("no digits after") << R"({"id":"x"})" << "id" << "";
    // A text search finds an empty key at the very start, so this case needs its own answer; the 5
    // must not come back.
    QTest::newRow("empty key") << R"({"id":5})" << "" << "";
}

void TestUrlUtility::keyNumberValue()
{
    QFETCH(QString, text);
    QFETCH(QString, key);
    QFETCH(QString, digits);
    QCOMPARE(UrlUtility::getKeyNumberValue(text, key), digits);
}

// The same question asked of a parsed object. A double holds every integer only up to 2^53, so the
// long rows fail if the value passes through one on the way.
void TestUrlUtility::jsonLongNumber_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("digits");
    QTest::newRow("19 digits exact") << QByteArray(R"({"userId":1234567890123456789,"a":1})") << "userId"
                                     << "1234567890123456789";
    // This is 2^63 - 1. Rounded through a double it would become 9223372036854775808, which no
    // longer fits a signed 64-bit integer.
    QTest::newRow("largest int64") << QByteArray(R"({"id":9223372036854775807})") << "id" << "9223372036854775807";
    QTest::newRow("small") << QByteArray(R"({"id":7})") << "id" << "7";
    QTest::newRow("digits in a string") << QByteArray(R"({"id":"1234567890123456789"})") << "id"
                                        << "1234567890123456789";
    QTest::newRow("absent key") << QByteArray(R"({"state":2,"ticketId":7})") << "createdAt" << "";
    // A search for the next digits after the key would return 55, which belongs to b.
    QTest::newRow("not a number: no later member") << QByteArray(R"({"a":"x","b":55})") << "a" << "";
    QTest::newRow("null value") << QByteArray(R"({"a":null,"b":55})") << "a" << "";
    // A plain text search for id would stop inside "aid" and return 1.
    QTest::newRow("key inside another name") << QByteArray(R"({"aid":1,"id":2})") << "id" << "2";
    QTest::newRow("name inside another member's value") << QByteArray(R"({"note":"id 9","id":3})") << "id" << "3";
}

void TestUrlUtility::jsonLongNumber()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, key);
    QFETCH(QString, digits);
    QCOMPARE(UrlUtility::getJsonLongNumber(QJsonDocument::fromJson(json).object(), key), digits);
}

// A parsed record written again: integers above 2^53, at any depth, keep their digits (Qt's
// writer rounds them through a double); everything else is written as Qt writes it.
void TestUrlUtility::wholeNumberJson_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QByteArray>("written");
    // The members of data change places because QJsonObject keeps its keys sorted: "ids" comes
    // before "uid". Through a double, 9007199254740993 would end in 992 and 9007199254740995 in
    // 996.
    QTest::newRow("a sign-in record") << QByteArray(R"({"accessToken":"t","data":{"uid":9007199254740993,"ids":[9007199254740995,1]}})")
                                      << QByteArray(R"({"accessToken":"t","data":{"ids":[9007199254740995,1],"uid":9007199254740993}})");
    // Digits inside a string stay a quoted string, and 1e300 comes back as 1e+300, which is Qt's
    // own spelling of it.
    QTest::newRow("negative, small, fractions, strings")
        << QByteArray(R"({"a":-9007199254740993,"b":7,"c":2.5,"d":"9007199254740993","e":1e300,"f":null,"g":true})")
        << QByteArray(R"({"a":-9007199254740993,"b":7,"c":2.5,"d":"9007199254740993","e":1e+300,"f":null,"g":true})");
    QTest::newRow("the largest") << QByteArray(R"({"n":9223372036854775807})") << QByteArray(R"({"n":9223372036854775807})");
}

void TestUrlUtility::wholeNumberJson()
{
    QFETCH(QByteArray, json);
    QFETCH(QByteArray, written);
    QCOMPARE(UrlUtility::wholeNumberJson(QJsonDocument::fromJson(json).object()), written);
    // This check uses fixed input and does not depend on the row. It adds a 64-bit member to an
    // existing object and expects both in one object with the digits intact.
    QCOMPARE(UrlUtility::jsonWithWholeNumbers(QJsonObject{{"a", 1}}, {{QStringLiteral("id"), 9007199254740993LL}}),
             QByteArray(R"({"a":1,"id":9007199254740993})"));
}

// PDF files come first whatever the case of their ending, and the rest keep the order they had.
// That second half holds only with a stable sort: b.ppt, a.PDF, c.docx, d.pdf becomes a.PDF,
// d.pdf, b.ppt, c.docx.
void TestUrlUtility::coursewareOrder()
{
    QList<CourseWareForTeacher> list;
    for (const char* name : {"b.ppt", "a.PDF", "c.docx", "d.pdf"}) {
        CourseWareForTeacher item;
        item.name = QString::fromLatin1(name);
        list.append(item);
    }
    // The predicates take non-const references; the sort hands over const ones.
    std::stable_sort(list.begin(), list.end(), [](const CourseWareForTeacher& a, const CourseWareForTeacher& b) {
        return UrlUtility::CourseWareForTeacherCompare(const_cast<CourseWareForTeacher&>(a),
                                                       const_cast<CourseWareForTeacher&>(b));
    });
    QStringList names;
    for (const auto& item : list)
        names << item.name;
    QCOMPARE(names, (QStringList{"a.PDF", "d.pdf", "b.ppt", "c.docx"}));
    // Two PDF files must compare as equal. A predicate that returned true for both orders would
    // not be a strict weak ordering, and the standard sorts have undefined behaviour with one.
    QVERIFY(!UrlUtility::CourseWareForTeacherCompare(list[0], list[1]));
}

// The same rule for videos, with mp4 in front: x.mov stays ahead of z.avi because it was ahead
// before.
void TestUrlUtility::videoOrder()
{
    QList<CourseWareVideo> list;
    for (const char* file : {"x.mov", "y.MP4", "z.avi", "w.mp4"}) {
        CourseWareVideo item;
        item.videoFile = QString::fromLatin1(file);
        list.append(item);
    }
    std::stable_sort(list.begin(), list.end(), [](const CourseWareVideo& a, const CourseWareVideo& b) {
        return UrlUtility::CourseWareVideoCompare(const_cast<CourseWareVideo&>(a), const_cast<CourseWareVideo&>(b));
    });
    QStringList files;
    for (const auto& item : list)
        files << item.videoFile;
    QCOMPARE(files, (QStringList{"y.MP4", "w.mp4", "x.mov", "z.avi"}));
}

// The right answers differ from one machine to the next, so the test works them out from the
// running host and picks the checks that apply there.
void TestUrlUtility::hostFacts()
{
    QVERIFY(QRegularExpression(QStringLiteral("^\\d+\\.\\d\\dG$")).match(UrlUtility::getMemInfo()).hasMatch());
    // The pattern above would also accept 0.00G, so a zero result is ruled out separately.
    QVERIFY(UrlUtility::getMemInfo() != QStringLiteral("0.00G"));
    // Installed memory, whole: where the kernel lists its memory blocks, their sum (the usable
    // memory of /proc/meminfo leaves out what the kernel keeps, 7.75G for 8 GiB).
    const QDir blocks(QStringLiteral("/sys/devices/system/memory"));
    QFile blockSize(blocks.filePath(QStringLiteral("block_size_bytes")));
    // Where the kernel does not offer this file, the comparison with the sum is skipped and only
    // the two checks above remain.
    if (blockSize.open(QIODevice::ReadOnly)) {
        bool ok = false;
        // The kernel writes the block size in hexadecimal without a prefix. For example 8000000 is
        // 128 MiB, and 64 such blocks give 8.00G.
        const quint64 size = blockSize.readAll().trimmed().toULongLong(&ok, 16);
        QVERIFY(ok);
        // Only folders named memory plus a number are blocks; anything else in that folder must
        // not be counted.
        const int count = blocks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)
                              .filter(QRegularExpression(QStringLiteral("^memory\\d+$")))
                              .size();
        QVERIFY(count > 0);
        QCOMPARE(UrlUtility::getMemInfo(), QString::number(double(size * quint64(count)) / double(1ull << 30), 'f', 2)
                                                 + QLatin1Char('G'));
    }
    const QString mac = UrlUtility::getHostMacAddress();
    // One interface that is up, running, not loopback and has a hardware address is enough to
    // demand an address. Without one the result must be empty.
    bool expectOne = false;
    for (const QNetworkInterface& i : QNetworkInterface::allInterfaces()) {
        const auto f = i.flags();
        if (f.testFlag(QNetworkInterface::IsUp) && f.testFlag(QNetworkInterface::IsRunning)
            && !f.testFlag(QNetworkInterface::IsLoopBack) && !i.hardwareAddress().isEmpty())
            expectOne = true;
    }
    if (expectOne)
        QVERIFY(QRegularExpression(QStringLiteral("^([0-9A-F]{2}:){5}[0-9A-F]{2}$")).match(mac).hasMatch());
    else
        QCOMPARE(mac, QString());
}

// Only the value of access_token is removed. The name stays, and the value ends at the next & or
// blank, so later items and the rest of an error text survive.
void TestUrlUtility::urlForLog_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("safe");
    QTest::newRow("only item") << "https://h/p?access_token=abc" << "https://h/p?access_token=";
    QTest::newRow("middle item") << "https://h/p?a=1&access_token=abc&b=2" << "https://h/p?a=1&access_token=&b=2";
    QTest::newRow("in an error text") << "Error transferring https://h/p?access_token=t0k - server replied: x"
                                      << "Error transferring https://h/p?access_token= - server replied: x";
    QTest::newRow("no token") << "https://h/p?a=1" << "https://h/p?a=1";
    // Every occurrence has to be emptied, not just the first one.
    QTest::newRow("two urls") << "u?access_token=1 v&access_token=2" << "u?access_token= v&access_token=";
}

void TestUrlUtility::urlForLog()
{
    QFETCH(QString, text);
    QFETCH(QString, safe);
    QCOMPARE(UrlUtility::urlForLog(text), safe);
}

// Supplies main with a QCoreApplication, so no display is needed. The moc file is included below
// because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestUrlUtility)
#include "tst_urlutility.moc"
