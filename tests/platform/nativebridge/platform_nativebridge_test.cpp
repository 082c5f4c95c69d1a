#include "YqMacBridget.h"

#include <QTest>

class TestNativeBridge : public QObject
{
    Q_OBJECT
private slots:
    void cpuStat_data();
    void cpuStat();
    void ticksAdvance();
};

void TestNativeBridge::cpuStat_data()
{
    QTest::addColumn<QByteArray>("stat");
    QTest::addColumn<quint64>("system");
    QTest::addColumn<quint64>("userNice");
    QTest::addColumn<quint64>("idle");
    QTest::newRow("summed line") << QByteArray("cpu  100 20 30 4000 5 0 1 0 0 0\ncpu0 50 10 15 2000 2 0 0 0 0 0\n")
                                 << quint64(30) << quint64(120) << quint64(4000);
    QTest::newRow("per-cpu lines ignored") << QByteArray("cpu0 1 2 3 4\ncpu  10 20 30 40\n")
                                           << quint64(30) << quint64(30) << quint64(40);
    QTest::newRow("above 32 bits") << QByteArray("cpu  4294967295 4294967295 1 2\n")
                                   << quint64(1) << quint64(8589934590ull) << quint64(2);
    QTest::newRow("too few fields") << QByteArray("cpu  1 2 3\n") << quint64(0) << quint64(0) << quint64(0);
    QTest::newRow("garbage") << QByteArray("cpu  a b c d\n") << quint64(0) << quint64(0) << quint64(0);
    QTest::newRow("empty") << QByteArray() << quint64(0) << quint64(0) << quint64(0);
}

void TestNativeBridge::cpuStat()
{
    QFETCH(QByteArray, stat);
    const cpusample sample = YqMacBridget::parseCpuStat(stat);
    QTEST(sample.systemTicks, "system");
    QTEST(sample.userNiceTicks, "userNice");
    QTEST(sample.idleTicks, "idle");
}

void TestNativeBridge::ticksAdvance()
{
    cpusample first;
    YqMacBridget::getCPUUsage(&first);
    QVERIFY(first.idleTicks + first.systemTicks + first.userNiceTicks > 0);
    QTest::qWait(50);
    cpusample second;
    YqMacBridget::getCPUUsage(&second);
    QVERIFY(second.idleTicks >= first.idleTicks);
    QVERIFY(second.systemTicks + second.userNiceTicks + second.idleTicks
            > first.systemTicks + first.userNiceTicks + first.idleTicks);
    YqMacBridget::getCPUUsage(nullptr); // tolerated
}

QTEST_GUILESS_MAIN(TestNativeBridge)
#include "platform_nativebridge_test.moc"
