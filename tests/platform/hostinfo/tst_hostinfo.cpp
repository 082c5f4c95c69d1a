/*
 * Feeds literal text to the YqHostInfo parsers and compares the brand, byte count or id that comes
 * back. Each "_data" slot fills a table whose rows Qt Test hands one by one to the slot of the
 * same name without the suffix. The memory block reader takes a folder instead of text, so its
 * test builds a small tree in a temporary directory first. The last test calls the readers that
 * take no argument on the machine at hand, where only loose bounds can be checked. The tests share
 * no state and may run in any order.
 */
#include "hostinfo/YqHostInfo.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestHostInfo : public QObject
{
    Q_OBJECT
private slots:
    void processorBrand_data();
    void processorBrand();
    void memoryBytes_data();
    void memoryBytes();
    void memoryBlocks_data();
    void memoryBlocks();
    void machineId_data();
    void machineId();
    void readsThisMachine();
};

void TestHostInfo::processorBrand_data()
{
    QTest::addColumn<QByteArray>("cpuinfo");
    QTest::addColumn<QString>("brand");
    // The brand is the whole text after the colon, inner "@" and brackets included; the "processor
    // : 0" line before it must not be taken for it.
    QTest::newRow("x86") << QByteArray("processor\t: 0\nvendor_id\t: GenuineIntel\nmodel name\t: Intel(R) Core(TM) i7-8700 CPU @ 3.20GHz\nflags\t: fpu\n")
                         << "Intel(R) Core(TM) i7-8700 CPU @ 3.20GHz";
    // Both candidates are present here: the capitalised "Processor" line wins over "Hardware".
    QTest::newRow("arm processor line") << QByteArray("Processor\t: ARMv7 Processor rev 4 (v7l)\nHardware\t: BCM2835\n")
                                        << "ARMv7 Processor rev 4 (v7l)";
    // Lower-case "processor" carries an index, so a match that ignored case would answer "0"
    // instead of falling back to "Hardware".
    QTest::newRow("arm hardware only") << QByteArray("processor\t: 0\nHardware\t: BCM2835\n") << "BCM2835";
    QTest::newRow("nothing") << QByteArray("processor\t: 0\n") << "";
    QTest::newRow("empty") << QByteArray() << "";
}

void TestHostInfo::processorBrand()
{
    QFETCH(QByteArray, cpuinfo);
    QFETCH(QString, brand);
    QCOMPARE(YqHostInfo::parseProcessorBrand(cpuinfo), brand);
}

void TestHostInfo::memoryBytes_data()
{
    QTest::addColumn<QByteArray>("meminfo");
    QTest::addColumn<quint64>("bytes");
    // The kB count is in units of 1024 bytes: 8388608 * 1024 = 8589934592 = 8 << 30.
    QTest::newRow("8 GiB") << QByteArray("MemTotal:        8388608 kB\nMemFree:  100 kB\n") << quint64(8ull << 30);
    QTest::newRow("not first line") << QByteArray("Foo: 1 kB\nMemTotal: 1024 kB\n") << quint64(1ull << 20);
    QTest::newRow("garbage") << QByteArray("MemTotal: lots\n") << quint64(0);
    QTest::newRow("missing") << QByteArray("MemFree: 1 kB\n") << quint64(0);
}

void TestHostInfo::memoryBytes()
{
    QFETCH(QByteArray, meminfo);
    QFETCH(quint64, bytes);
    QCOMPARE(YqHostInfo::parseMemoryBytes(meminfo), bytes);
}

// The memory blocks the kernel lists: installed memory whole, where MemTotal leaves out what
// the kernel keeps for itself.
void TestHostInfo::memoryBlocks_data()
{
    QTest::addColumn<QByteArray>("blockSize");
    QTest::addColumn<int>("blocks");
    QTest::addColumn<QStringList>("others");
    QTest::addColumn<quint64>("bytes");
    // The block size is hexadecimal without a prefix: 0x8000000 is 134217728 bytes, 128 MiB, and
    // 64 of them make 8 GiB.
    QTest::newRow("8 GiB in 128 MiB blocks") << QByteArray("8000000\n") << 64
                                             << QStringList{"auto_online_blocks", "power", "uevent"} << quint64(8ull << 30);
    // 0x80000000 does not fit a signed 32-bit integer, and the text has no newline; 12 * 2 GiB =
    // 24 GiB.
    QTest::newRow("2 GiB blocks") << QByteArray("80000000") << 12 << QStringList() << quint64(24ull << 30);
    // These names begin with "memory" but do not go on with a plain number. Counting one of them
    // would add 128 MiB to the expected 8 * 128 MiB = 1 GiB.
    QTest::newRow("names that are no block") << QByteArray("8000000\n") << 8
                                             << QStringList{"memory", "memoryx1", "memory_failure"} << quint64(1ull << 30);
    QTest::newRow("no block size") << QByteArray() << 64 << QStringList() << quint64(0);
    QTest::newRow("block size not hex") << QByteArray("lots\n") << 64 << QStringList() << quint64(0);
    QTest::newRow("no blocks") << QByteArray("8000000\n") << 0 << QStringList() << quint64(0);
}

void TestHostInfo::memoryBlocks()
{
    QFETCH(QByteArray, blockSize);
    QFETCH(int, blocks);
    QFETCH(QStringList, others);
    QFETCH(quint64, bytes);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // An empty size stands for a missing file, not an empty one. The QFile closes at the end of
    // this block, so the text is on disk before the reader looks.
    if (!blockSize.isEmpty()) {
        QFile file(dir.filePath(QStringLiteral("block_size_bytes")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(blockSize);
    }
    // Steps of three leave gaps (memory0, memory3, memory6), so the folders have to be counted;
    // the highest number says nothing about how many there are.
    for (int i = 0; i < blocks; ++i)
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("memory%1").arg(i * 3)));
    for (const QString& other : others)
        QVERIFY(QDir(dir.path()).mkdir(other));
    QCOMPARE(YqHostInfo::memoryBlocksBytes(dir.path()), bytes);
    QCOMPARE(YqHostInfo::memoryBlocksBytes(dir.filePath(QStringLiteral("absent"))), quint64(0));
}

void TestHostInfo::machineId_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("id");
    QTest::newRow("as kept") << QByteArray("0123456789abcdef0123456789abcdef\n") << "0123456789abcdef0123456789abcdef";
    QTest::newRow("upper case") << QByteArray("0123456789ABCDEF0123456789ABCDEF") << "0123456789abcdef0123456789abcdef";
    QTest::newRow("uninitialized") << QByteArray("uninitialized\n") << "";
    QTest::newRow("short") << QByteArray("0123456789abcdef") << "";
    // The length is right at 32, so only the check of each character can turn down the final "g".
    QTest::newRow("not hex") << QByteArray("0123456789abcdef0123456789abcdeg") << "";
    QTest::newRow("empty") << QByteArray() << "";
}

void TestHostInfo::machineId()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, id);
    QCOMPARE(YqHostInfo::parseMachineId(text), id);
}

void TestHostInfo::readsThisMachine()
{
    QVERIFY(YqHostInfo::memoryBytes() > (64ull << 20));
    QVERIFY(!YqHostInfo::processorBrand().isEmpty());
    // Not every system has this file; without it there is no length to expect.
    if (QFile::exists(QStringLiteral("/etc/machine-id")))
        QCOMPARE(YqHostInfo::machineId().size(), 32);
}

// Runs without a GUI, so no display is needed. The moc include below is required because the
// Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestHostInfo)
#include "tst_hostinfo.moc"
