#include "CSpuManager.h"
#include "logcapture/YqLogCapture.h"

#include <QtTest>

class TestSpu : public QObject
{
    Q_OBJECT
private slots:
    void jsSpuIds_data();
    void jsSpuIds();
};

void TestSpu::jsSpuIds_data()
{
    QTest::addColumn<QStringList>("ids");
    QTest::addColumn<QString>("page");
    QTest::addColumn<int>("warnings");
    QTest::newRow("empty") << QStringList() << "[]" << 0;
    QTest::newRow("three") << QStringList{"101", "202", "303"} << "[101,202,303]" << 0;
    QTest::newRow("empty id") << QStringList{"101", "", "303"} << "[101,303]" << 1;
    QTest::newRow("script") << QStringList{"1];alert(1);[", "7"} << "[7]" << 1;
    QTest::newRow("quoted") << QStringList{"\"5\"", "5 ", "-5", "5.0"} << "[]" << 4;
    QTest::newRow("other digits") << QStringList{QString::fromUtf8("١٢٣")} << "[]" << 1;
}

void TestSpu::jsSpuIds()
{
    QFETCH(QStringList, ids);
    QFETCH(QString, page);
    QFETCH(int, warnings);
    YqLogCapture log;
    CSpuManager* spu = CSpuManager::instance();
    spu->updateSpuList(ids);
    QCOMPARE(spu->getJsSpuIds(), page);
    QCOMPARE(spu->spuList(), ids); // the list itself is kept as the room sent it
    int dropped = 0;
    for (const QString& line : log.lines())
        dropped += line.contains(QLatin1String("goods id that is not all digits")) ? 1 : 0;
    QCOMPARE(dropped, warnings);
}

QTEST_MAIN(TestSpu)
#include "tst_spu.moc"
