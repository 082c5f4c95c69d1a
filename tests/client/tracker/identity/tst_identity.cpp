// MD5 against the RFC 1321 test suite, and the device id, run id and model rules.
#include "MD5.h"
#include "YqDeviceIdentity.h"

#include <QRegularExpression>
#include <QSet>
#include <QtTest>

// Compares what the MD5 class and the functions of YqDeviceIdentity return with fixed expected
// texts. QtTest calls the private slots one after another and runs a slot once for each row of its
// "_data" partner, whose column names and types must match the QFETCH lines. The slots share no
// state, so one can change without touching the others. Run ids cannot be predicted and are
// checked for form and difference instead, and the last checks on the serial and the model depend
// on the computer that runs them.
class TestIdentity : public QObject
{
    Q_OBJECT
private slots:
    void md5MatchesRfc1321_data();
    void md5MatchesRfc1321();
    void md5DigestBytesMatchTheText();
    void deviceId_data();
    void deviceId();
    void runIdIsNewHexEveryTime();
    void linuxSerialStandsInWithoutExposingTheMachineId();
    void modelFallsBackWhenTheFirmwareSaysNothing();
};

void TestIdentity::md5MatchesRfc1321_data()
{
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<QByteArray>("digest");
    QTest::newRow("empty") << QByteArray("") << QByteArray("d41d8cd98f00b204e9800998ecf8427e");
    QTest::newRow("a") << QByteArray("a") << QByteArray("0cc175b9c0f1b6a831c399e269772661");
    QTest::newRow("abc") << QByteArray("abc") << QByteArray("900150983cd24fb0d6963f7d28e17f72");
    QTest::newRow("message digest") << QByteArray("message digest") << QByteArray("f96b697d7cb7938d525a2f31aaf161d0");
    QTest::newRow("alphabet") << QByteArray("abcdefghijklmnopqrstuvwxyz") << QByteArray("c3fcd3d76192e4007dfb496cca67e13b");
    // With 62 bytes, the padding byte and the 8-byte length no longer fit in one 64-byte block (62
    // + 1 + 8 = 71), so MD5 has to process a second one.
    QTest::newRow("alphanumeric")
        << QByteArray("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789")
        << QByteArray("d174ab98d277d9f5a5611c2c9f419d9f");
    // 80 bytes fill one block and carry 16 bytes over into the next.
    QTest::newRow("eight times 1234567890")
        << QByteArray("12345678901234567890123456789012345678901234567890123456789012345678901234567890")
        << QByteArray("57edf4a22be3c955ac49da2e2107b67a");
}

void TestIdentity::md5MatchesRfc1321()
{
    QFETCH(QByteArray, message);
    QFETCH(QByteArray, digest);
    const std::string text = MD5(message.toStdString()).toStr();
    QCOMPARE(QByteArray::fromStdString(text), digest);
}

// The length 8 is passed to the string because a literal alone would end at its leading NUL and
// give an empty message.
void TestIdentity::md5DigestBytesMatchTheText()
{
    // A message with bytes above 0x7f and a NUL: the whole std::string is hashed.
    const std::string message("\x00\xff\x80 tail", 8);
    MD5 md5(message);
    const QByteArray bytes(reinterpret_cast<const char*>(md5.getDigest()), 16);
    QCOMPARE(bytes, QByteArray::fromHex("bd0e71c8202fcb741a7b179bb2a2f6d2"));
    QCOMPARE(QString::fromStdString(md5.toStr()), QStringLiteral("bd0e71c8202fcb741a7b179bb2a2f6d2"));
}

void TestIdentity::deviceId_data()
{
    QTest::addColumn<QString>("serial");
    QTest::addColumn<QString>("mac");
    QTest::addColumn<QString>("expected");
    // The address is given too, which shows that a serial takes precedence over it.
    QTest::newRow("serial of 12") << "C02XK0ABJGH5" << "00:11:22:33:44:55" << "C02XK0ABJGH5";
    QTest::newRow("serial of 10 taken whole") << "C02XK0ABJG" << "" << "C02XK0ABJG";
    // MD5 of "virsual_did|" followed by the address.
    QTest::newRow("no serial: digest of the address")
        << "" << "00:11:22:33:44:55" << "eadff1cd85589cfea7039c24dd5cdbf5";
    // With nothing to go on the id is still 32 hex digits, not an empty text.
    QTest::newRow("no serial, no address") << "" << "" << "ae39c642073b5238ee15b23cde267215";
}

void TestIdentity::deviceId()
{
    QFETCH(QString, serial);
    QFETCH(QString, mac);
    QFETCH(QString, expected);
    QCOMPARE(YqDeviceIdentity::deviceId(serial, mac), expected);
}

void TestIdentity::runIdIsNewHexEveryTime()
{
    const QRegularExpression hex32(QStringLiteral("^[0-9a-f]{32}$"));
    // A repeated id would be stored once, leaving the set smaller than the 50 rounds.
    QSet<QString> seen;
    for (int i = 0; i < 50; ++i) {
        const QString id = YqDeviceIdentity::newRunId();
        QVERIFY2(hex32.match(id).hasMatch(), qPrintable(id));
        seen.insert(id);
    }
    QCOMPARE(seen.size(), 50);
}

void TestIdentity::linuxSerialStandsInWithoutExposingTheMachineId()
{
    const QString machineId = QStringLiteral("0123456789abcdef0123456789abcdef");
    const QString serial = YqDeviceIdentity::serialForMachineId(machineId);
    // The first 12 hex digits, in capitals, of SHA-256 of "YqYavClient device|" and the id.
    QCOMPARE(serial, QStringLiteral("8C81661E0697"));
    QCOMPARE(YqDeviceIdentity::serialForMachineId(machineId), serial);            // stable across runs
    // The id is put in capitals because the serial is in capitals; against the lowercase id a
    // copied piece with letters in it would go unnoticed.
    QVERIFY(!machineId.toUpper().contains(serial));                               // not cut out of the id
    QVERIFY(YqDeviceIdentity::serialForMachineId(QStringLiteral("fedcba9876543210fedcba9876543210")) != serial);
    QVERIFY(YqDeviceIdentity::serialForMachineId(QString()).isEmpty());
    // This machine: a readable machine id gives a serial, and so a device id that is the serial.
    const QString own = YqDeviceIdentity::getMacDeviceSeries();
    QFile file(QStringLiteral("/etc/machine-id"));
    // The file ends in a newline, hence trimmed(). Where it is missing or has another length,
    // nothing is required of the serial.
    if (file.open(QIODevice::ReadOnly) && file.readAll().trimmed().size() == 32)
        QCOMPARE(own.size(), 12);
}

void TestIdentity::modelFallsBackWhenTheFirmwareSaysNothing()
{
    QCOMPARE(YqDeviceIdentity::modelOrFallback(QString()), QStringLiteral("unknow mac"));
    QCOMPARE(YqDeviceIdentity::modelOrFallback(QStringLiteral("ThinkPad X1")), QStringLiteral("ThinkPad X1"));
    QVERIFY(!YqDeviceIdentity::machineModel().isEmpty());
}

// Runs the slots under a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestIdentity)
#include "tst_identity.moc"
