// The channel record's bytes and the segment's read and write rules.
#include "RecordChannelSegment.h"
#include "YqYavOBSMessage.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSharedMemory>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <cstring>

namespace {
// Values chosen so that a mistake shows in the bytes: msgId has four different bytes, which
// reveals a wrong byte order, and time needs more than 32 bits, which reveals a cut. Both texts
// stay null.
YqYavOBSMessage sample()
{
    YqYavOBSMessage m;
    m.flag = true;
    m.level = 2;
    m.nType = Type_Response;
    m.spare = Type_StartRecord;
    m.msgId = 0x01020304;
    m.time = 0x0000000164A1B2C3LL;
    m.value1 = -1;
    m.value2 = 1280;
    m.value3 = 720;
    return m;
}

// fromHex skips characters that are not hex digits, so the spaces in the literals merely separate
// the fields.
QByteArray hex(const char* text)
{
    return QByteArray::fromHex(text);
}

// A segment of its own per test process.
QString segmentKey(const char* tag)
{
    return QStringLiteral("yq-test-message-%1-%2").arg(QLatin1String(tag)).arg(QCoreApplication::applicationPid());
}

// Takes the lock itself, so call it without holding the lock. The functions ending in Locked leave
// locking to the caller.
void storeLength(QSharedMemory& memory, qint32 length)
{
    memory.lock();
    RecordChannelSegment::setLengthLocked(memory, length);
    memory.unlock();
}
} // namespace

class TestMessage : public QObject {
    Q_OBJECT
private slots:
    void goldenBytes_data();
    void goldenBytes();
    void sizeLimit_data();
    void sizeLimit();
    void nullAndEmptyTextsArriveApart();
    void independentReaderAgrees();
    void badBytesAreRefused_data();
    void badBytesAreRefused();
    void defaultMessageCountsUp();
    void segmentLengthFieldOutOfRangeIsLeftAlone_data();
    void segmentLengthFieldOutOfRangeIsLeftAlone();
    void segmentRoundTripConsumes();
    void segmentGarbageIsConsumedAndDropped();
};

void TestMessage::goldenBytes_data()
{
    QTest::addColumn<QString>("text1");
    QTest::addColumn<QString>("text2");
    QTest::addColumn<QByteArray>("tail");
    // A text is a byte count followed by its UTF-16 units. A null text has the count ffffffff and
    // no bytes, an empty one has the count 0.
    QTest::newRow("both null") << QString() << QString() << hex("ffffffff" "ffffffff");
    QTest::newRow("both empty") << QStringLiteral("") << QStringLiteral("") << hex("00000000" "00000000");
    // Two units make four bytes, high byte first: 'a' is 0061 and 'b' is 0062.
    QTest::newRow("ascii and null") << QStringLiteral("ab") << QString() << hex("00000004 00610062" "ffffffff");
    // The count is in bytes and not in characters: the first text is one unit, 5f55, so 2. The
    // second is a single character outside the 16-bit range, stored as the pair d83c dfa5, so 4.
    QTest::newRow("non-latin and surrogate pair")
        << QString::fromUtf8("录") << QString::fromUtf8("\xF0\x9F\x8E\xA5") << hex("00000002 5f55" "00000004 d83cdfa5");
}

void TestMessage::goldenBytes()
{
    QFETCH(QString, text1);
    QFETCH(QString, text2);
    QFETCH(QByteArray, tail);
    YqYavOBSMessage m = sample();
    m.text1 = text1;
    m.text2 = text2;
    // In order: flag in one byte, level, nType, spare and msgId in four each, time in eight, then
    // the three values in four each. That is 1 + 16 + 8 + 12 = 37 bytes. 1280 appears as 00000500
    // and 720 as 000002d0.
    const QByteArray fixed = hex("01" "00000002" "00000001" "00000009" "01020304" "0000000164a1b2c3"
                                 "ffffffff" "00000500" "000002d0");
    // kRecordMessageFixedSize also counts the two four-byte text lengths, which belong to the tail
    // here.
    QCOMPARE(fixed.size(), kRecordMessageFixedSize - 8);
    QCOMPARE(m.toBytes().toHex(), (fixed + tail).toHex());
}

void TestMessage::sizeLimit_data()
{
    QTest::addColumn<int>("units1");
    QTest::addColumn<int>("units2");
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("fits");
    // The size is 45 plus two bytes per unit, so 999 units give 45 + 1998 = 2043. It is always
    // odd, which makes 2043 and 2045 the neighbouring sizes on either side of the limit.
    QTest::newRow("empty texts") << 0 << 0 << 45 << true;
    QTest::newRow("999 units in one text") << 999 << 0 << 2043 << true;
    QTest::newRow("999 units over both texts") << 500 << 499 << 2043 << true;
    QTest::newRow("1000 units") << 1000 << 0 << 2045 << false;
    QTest::newRow("1000 units over both texts") << 1 << 999 << 2045 << false;
}

void TestMessage::sizeLimit()
{
    QFETCH(int, units1);
    QFETCH(int, units2);
    QFETCH(int, size);
    QFETCH(bool, fits);
    YqYavOBSMessage m;
    m.nType = Type_StartStreaming;
    m.text1 = QString(units1, QLatin1Char('x'));
    // One non-Latin unit takes two bytes just like 'x', so the limit depends on the number of
    // units and not on the script.
    m.text2 = QString(units2, QChar(0x5f55));
    const QByteArray bytes = m.toBytes();
    QCOMPARE(bytes.size(), size);

    QSharedMemory memory(segmentKey("limit"));
    QVERIFY2(memory.create(RecordChannelSegment::kSize), qPrintable(memory.errorString()));
    memory.lock();
    // Sets the length field to 0, so that a refused write can be seen to have left it alone.
    RecordChannelSegment::zeroLocked(memory);
    const bool written = RecordChannelSegment::writeLocked(memory, bytes);
    const qint32 length = RecordChannelSegment::lengthLocked(memory);
    memory.unlock();
    QCOMPARE(written, fits);
    // A record that is too long must be refused as a whole. A length stored without its bytes
    // would make the reader take a broken record.
    QCOMPARE(length, fits ? size : 0);
    if (fits) {
        YqYavOBSMessage back;
        memory.lock();
        QCOMPARE(RecordChannelSegment::readLocked(memory, back), RecordChannelSegment::ReadResult::Message);
        memory.unlock();
        QCOMPARE(back.text1, m.text1);
        QCOMPARE(back.text2, m.text2);
        QCOMPARE(back.msgId, m.msgId);
    }
}

void TestMessage::nullAndEmptyTextsArriveApart()
{
    YqYavOBSMessage m;
    m.text1 = QString();
    m.text2 = QStringLiteral("");
    const QByteArray bytes = m.toBytes();
    // The fixed fields end at byte 37, so these eight bytes are the two text lengths: null first,
    // then empty.
    QCOMPARE(bytes.mid(37, 8).toHex(), QByteArray("ffffffff00000000"));
    YqYavOBSMessage back;
    // Old content shows that fromBytes really sets both texts, including back to null.
    back.text1 = QStringLiteral("stale");
    back.text2 = QStringLiteral("stale");
    QVERIFY(YqYavOBSMessage::fromBytes(bytes, back));
    QVERIFY(back.text1.isNull());
    QVERIFY(!back.text2.isNull());
    QVERIFY(back.text2.isEmpty());
}

void TestMessage::independentReaderAgrees()
{
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    // A missing interpreter fails the test instead of skipping it, so the format cannot go
    // unchecked unnoticed.
    QVERIFY2(!python.isEmpty(), "python3 is missing: it is the independent reader of the records (apt-get install python3)");
    // YQ_SOURCE_DIR must hold the root of the source tree when the test runs.
    const QString script = qEnvironmentVariable("YQ_SOURCE_DIR") + QStringLiteral("/tests/client/recording/message/read_records.py");
    QVERIFY2(QFile::exists(script), qPrintable(QStringLiteral("reader script missing: ") + script));

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QList<YqYavOBSMessage> records;
    YqYavOBSMessage a = sample();
    records << a;
    YqYavOBSMessage b;
    b.nType = Type_StartStreaming;
    b.level = 0;
    // A negative time and the two int extremes check that the other reader takes the fields as
    // signed.
    b.time = -5;
    b.value1 = INT_MIN;
    b.value3 = INT_MAX;
    b.text1 = QString::fromUtf8("rtmp://h/录\xF0\x9F\x8E\xA5");
    b.text2 = QStringLiteral("");
    records << b;
    YqYavOBSMessage c;
    c.nType = Type_InitOBS;
    // 999 units give the largest record that still fits a segment.
    c.text1 = QString(999, QLatin1Char('z'));
    records << c;

    QStringList files;
    for (int i = 0; i < records.size(); ++i) {
        const QString path = dir.filePath(QStringLiteral("r%1.bin").arg(i));
        // The file object ends with each pass of the loop, which flushes and closes the file
        // before the reader opens it.
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(records.at(i).toBytes());
        files << path;
    }
    QProcess reader;
    // The script gets the files in the order of records, and its output array is compared by
    // index, so the order has to stay the same.
    reader.start(python, QStringList{script} + files);
    QVERIFY2(reader.waitForFinished(20000), "the python reader did not finish");
    QVERIFY2(reader.exitCode() == 0, reader.readAllStandardError().constData());
    const QJsonArray out = QJsonDocument::fromJson(reader.readAllStandardOutput()).array();
    QCOMPARE(out.size(), records.size());
    for (int i = 0; i < records.size(); ++i) {
        const YqYavOBSMessage& m = records.at(i);
        const QJsonObject o = out.at(i).toObject();
        QCOMPARE(o.value("flag").toBool(), m.flag);
        QCOMPARE(o.value("level").toInt(), m.level);
        QCOMPARE(o.value("nType").toInt(), m.nType);
        QCOMPARE(o.value("spare").toInt(), m.spare);
        QCOMPARE(o.value("msgId").toInt(), m.msgId);
        // JSON numbers arrive as double, which is exact up to 2^53. The times used here are far
        // below that.
        QCOMPARE(qint64(o.value("time").toDouble()), m.time);
        QCOMPARE(o.value("value1").toInt(), m.value1);
        QCOMPARE(o.value("value2").toInt(), m.value2);
        QCOMPARE(o.value("value3").toInt(), m.value3);
        // toString turns a JSON null into an empty text, so the text comparison alone would not
        // tell null from empty.
        QCOMPARE(o.value("text1").isNull(), m.text1.isNull());
        QCOMPARE(o.value("text2").isNull(), m.text2.isNull());
        QCOMPARE(o.value("text1").toString(), m.text1);
        QCOMPARE(o.value("text2").toString(), m.text2);
        QCOMPARE(o.value("size").toInt(), m.toBytes().size());
    }
}

void TestMessage::badBytesAreRefused_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // Both texts are null here, so the record has 45 bytes: 37 of fixed fields and two lengths of
    // four. The cuts below rely on these offsets.
    const QByteArray good = sample().toBytes();
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("fixed part cut short") << good.left(20);
    // 41 bytes end right after the first text's length, so the second length cannot be read.
    QTest::newRow("second text length missing") << good.left(41);
    // The length announces 16 bytes but only two follow. Reading on would run past the end.
    QTest::newRow("text longer than the bytes") << QByteArray(good.left(37) + hex("00000010 0061"));
    // Three bytes cannot be whole UTF-16 units. The second text is valid, so the odd count is the
    // only reason to refuse.
    QTest::newRow("odd text byte count") << QByteArray(good.left(37) + hex("00000003 006100") + hex("ffffffff"));
    QByteArray unknown = good;
    // nType takes bytes 5 to 8, high byte first, and the upper three are 0 in the sample. Changing
    // the last one therefore gives exactly 24.
    unknown[8] = 24; // nType 24
    QTest::newRow("unknown type 24") << unknown;
    QByteArray negative = good;
    // Sets the four bytes of nType to ff, which is -1. A check against the upper bound alone would
    // let it through.
    std::memcpy(negative.data() + 5, "\xff\xff\xff\xff", 4);
    QTest::newRow("negative type") << negative;
}

void TestMessage::badBytesAreRefused()
{
    QFETCH(QByteArray, bytes);
    YqYavOBSMessage out;
    // A refused record must leave the target as it was, with nothing filled in from the part that
    // was readable.
    out.text1 = QStringLiteral("untouched");
    const qint32 id = out.msgId;
    QVERIFY(!YqYavOBSMessage::fromBytes(bytes, out));
    QCOMPARE(out.text1, QStringLiteral("untouched"));
    QCOMPARE(out.msgId, id);
}

void TestMessage::defaultMessageCountsUp()
{
    const YqYavOBSMessage a;
    const YqYavOBSMessage b;
    // The default constructor hands out the next ID, so this holds only while no other message is
    // created between a and b.
    QCOMPARE(b.msgId, a.msgId + 1);
    QCOMPARE(a.level, 1);
    QCOMPARE(a.nType, 0);
    QVERIFY(a.text1.isNull() && a.text2.isNull());
    // The time is in whole seconds, and the clock may tick over between the construction and this
    // check.
    QVERIFY(qAbs(a.time - QDateTime::currentSecsSinceEpoch()) <= 1);
}

void TestMessage::segmentLengthFieldOutOfRangeIsLeftAlone_data()
{
    QTest::addColumn<qint32>("length");
    QTest::newRow("zero") << 0;
    QTest::newRow("minus one") << -1;
    QTest::newRow("most negative") << qint32(INT_MIN);
    // 2045 is the smallest record size that sizeLimit shows as not fitting.
    QTest::newRow("2045") << 2045;
    QTest::newRow("2048") << 2048;
    QTest::newRow("huge") << qint32(INT_MAX);
}

void TestMessage::segmentLengthFieldOutOfRangeIsLeftAlone()
{
    QFETCH(qint32, length);
    QSharedMemory memory(segmentKey("range"));
    QVERIFY2(memory.create(RecordChannelSegment::kSize), qPrintable(memory.errorString()));
    memory.lock();
    RecordChannelSegment::zeroLocked(memory);
    // A real message behind the bad length must not be taken.
    RecordChannelSegment::writeLocked(memory, sample().toBytes());
    // Has to come after writeLocked, which stores the record's own valid length.
    RecordChannelSegment::setLengthLocked(memory, length);
    YqYavOBSMessage out;
    const auto result = RecordChannelSegment::readLocked(memory, out);
    const qint32 after = RecordChannelSegment::lengthLocked(memory);
    memory.unlock();
    // Zero is the normal state of a channel with nothing to read, so it is reported apart from a
    // length that cannot be right.
    QCOMPARE(result, length == 0 ? RecordChannelSegment::ReadResult::Empty : RecordChannelSegment::ReadResult::OutOfRange);
    QCOMPARE(after, length);
}

void TestMessage::segmentRoundTripConsumes()
{
    // Two objects on the same key stand for the two processes. What one writes, the other has to
    // find through its own mapping.
    QSharedMemory writer(segmentKey("trip"));
    QVERIFY2(writer.create(RecordChannelSegment::kSize), qPrintable(writer.errorString()));
    QSharedMemory reader(segmentKey("trip"));
    QVERIFY2(reader.attach(), qPrintable(reader.errorString()));
    YqYavOBSMessage m = sample();
    m.text1 = QStringLiteral("/tmp/a.mp4");
    writer.lock();
    RecordChannelSegment::zeroLocked(writer);
    QVERIFY(RecordChannelSegment::writeLocked(writer, m.toBytes()));
    writer.unlock();
    YqYavOBSMessage out;
    reader.lock();
    qint32 length = 0;
    // The length comes back through the third argument because the field in the segment is already
    // 0 when the call returns.
    QCOMPARE(RecordChannelSegment::readLocked(reader, out, &length), RecordChannelSegment::ReadResult::Message);
    QCOMPARE(RecordChannelSegment::lengthLocked(reader), 0);
    reader.unlock();
    QCOMPARE(length, m.toBytes().size());
    // Comparing the bytes covers all fields at once and also tells a null text from an empty one.
    QCOMPARE(out.toBytes(), m.toBytes());
}

void TestMessage::segmentGarbageIsConsumedAndDropped()
{
    QSharedMemory memory(segmentKey("garbage"));
    QVERIFY2(memory.create(RecordChannelSegment::kSize), qPrintable(memory.errorString()));
    memory.lock();
    // Read as a signed number, a5a5a5a5 is negative, so the type alone already makes this record
    // unreadable.
    std::memset(memory.data(), 0xA5, size_t(memory.size()));
    memory.unlock();
    // 300 is within the range, so it is the record that is refused and not the length.
    storeLength(memory, 300);
    YqYavOBSMessage out;
    out.text1 = QStringLiteral("untouched");
    memory.lock();
    const auto result = RecordChannelSegment::readLocked(memory, out);
    const qint32 after = RecordChannelSegment::lengthLocked(memory);
    memory.unlock();
    QCOMPARE(result, RecordChannelSegment::ReadResult::Garbage);
    // An unreadable record is still consumed. Left in place, it would be met again at each read
    // and block the channel.
    QCOMPARE(after, 0);
    QCOMPARE(out.text1, QStringLiteral("untouched"));
}

QTEST_GUILESS_MAIN(TestMessage)
#include "tst_message.moc"
