#include "hostinfo/YqHostInfo.h"

#include <QFile>
#include <QTest>

class TestHostInfo : public QObject
{
    Q_OBJECT
private slots:
    void processorBrand_data();
    void processorBrand();
    void memoryBytes_data();
    void memoryBytes();
    void machineId_data();
    void machineId();
    void readsThisMachine();
};

void TestHostInfo::processorBrand_data()
{
    QTest::addColumn<QByteArray>("cpuinfo");
    QTest::addColumn<QString>("brand");
    QTest::newRow("x86") << QByteArray("processor\t: 0\nvendor_id\t: GenuineIntel\nmodel name\t: Intel(R) Core(TM) i7-8700 CPU @ 3.20GHz\nflags\t: fpu\n")
                         << "Intel(R) Core(TM) i7-8700 CPU @ 3.20GHz";
    QTest::newRow("arm processor line") << QByteArray("Processor\t: ARMv7 Processor rev 4 (v7l)\nHardware\t: BCM2835\n")
                                        << "ARMv7 Processor rev 4 (v7l)";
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

void TestHostInfo::machineId_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("id");
    QTest::newRow("as kept") << QByteArray("0123456789abcdef0123456789abcdef\n") << "0123456789abcdef0123456789abcdef";
    QTest::newRow("upper case") << QByteArray("0123456789ABCDEF0123456789ABCDEF") << "0123456789abcdef0123456789abcdef";
    QTest::newRow("uninitialized") << QByteArray("uninitialized\n") << "";
    QTest::newRow("short") << QByteArray("0123456789abcdef") << "";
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
    if (QFile::exists(QStringLiteral("/etc/machine-id")))
        QCOMPARE(YqHostInfo::machineId().size(), 32);
}

QTEST_GUILESS_MAIN(TestHostInfo)
#include "tst_hostinfo.moc"
