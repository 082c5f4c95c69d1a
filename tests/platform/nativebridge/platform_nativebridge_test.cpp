/*
 * Exercises the static functions of YqMacBridget without a GUI: CPU tick counting, the user info
 * snapshot, and the permission and system queries. CPU parsing is checked on fixed text first,
 * then on two live readings taken a short time apart. The snapshot tests fill the shared
 * CYqYavCore instance, let the bridge save it, and read the values back by kind. Their
 * CMemoryCredentialStore is a local object, so a test attaches it before the first bridge call
 * that may need it and detaches it with a null pointer before it goes out of scope.
 */
#include "CMemoryCredentialStore.h"
#include "CYqYavCore.h"
#include "YqMacBridget.h"

#include <QFile>
#include <QGuiApplication>

#include <QTest>

class TestNativeBridge : public QObject
{
    Q_OBJECT
private slots:
    void cpuStat_data();
    void cpuStat();
    void ticksAdvance();
    void snapshotRoundTrip();
    void snapshotKinds_data();
    void snapshotKinds();
    void snapshotTokenRefused();
    void permissionsAndModel();
};

void TestNativeBridge::cpuStat_data()
{
    QTest::addColumn<QByteArray>("stat");
    QTest::addColumn<quint64>("system");
    QTest::addColumn<quint64>("userNice");
    QTest::addColumn<quint64>("idle");
    // Takes only the first four counters: system is the third (30), userNice is the first plus the
    // second (100 + 20 = 120), idle is the fourth (4000). The 5 and 1 further along are added to
    // none of them.
    QTest::newRow("summed line") << QByteArray("cpu  100 20 30 4000 5 0 1 0 0 0\ncpu0 50 10 15 2000 2 0 0 0 0 0\n")
                                 << quint64(30) << quint64(120) << quint64(4000);
    // The summed line is found by its name, not its position: the cpu0 line comes first here and
    // still adds nothing.
    QTest::newRow("per-cpu lines ignored") << QByteArray("cpu0 1 2 3 4\ncpu  10 20 30 40\n")
                                           << quint64(30) << quint64(30) << quint64(40);
    // 4294967295 + 4294967295 = 8589934590, which a 32-bit sum would wrap to 4294967294.
    QTest::newRow("above 32 bits") << QByteArray("cpu  4294967295 4294967295 1 2\n")
                                   << quint64(1) << quint64(8589934590ull) << quint64(2);
    // Three counters leave no idle value, so the whole sample stays zero rather than being half
    // filled.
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
    // The wait gives the counters time to move, because the total below must grow strictly, while
    // idle alone may stand still on a busy machine.
    QTest::qWait(50);
    cpusample second;
    YqMacBridget::getCPUUsage(&second);
    QVERIFY(second.idleTicks >= first.idleTicks);
    QVERIFY(second.systemTicks + second.userNiceTicks + second.idleTicks
            > first.systemTicks + first.userNiceTicks + first.idleTicks);
    YqMacBridget::getCPUUsage(nullptr); // tolerated
}

void TestNativeBridge::snapshotRoundTrip()
{
    CMemoryCredentialStore store;
    YqMacBridget::setCredentialStore(&store);
    // Starts without a settings file, so values left by an earlier run can't satisfy the checks.
    QFile::remove(YqMacBridget::userDefaultsPath());
    CYqYavCore* core = CYqYavCore::instance();
    core->loginInfo.selfInfo.userId = QStringLiteral("4711");
    core->loginInfo.accessToken = QStringLiteral("tok-SECRET-snapshot");
    // Read as a signed 32-bit number, 3000000000 would come out as -1294967296.
    core->courseInfo.classId = 3000000000u; // above the signed range: written unsigned
    core->courseInfo.lessonId = 12;
    YqMacBridget::userInfoSnapshot();
    // With the live login data emptied, the user id and token read below have to come from what
    // was saved.
    core->loginInfo = LoginInfo();
    QCOMPARE(YqMacBridget::getUserInfoSnapshot(YqMacBridget::SnapshotUid), QStringLiteral("4711"));
    QCOMPARE(YqMacBridget::getUserInfoSnapshot(YqMacBridget::SnapshotClassId), QStringLiteral("3000000000"));
    QCOMPARE(YqMacBridget::getUserInfoSnapshot(YqMacBridget::SnapshotLessonId), QStringLiteral("12"));
    QCOMPARE(YqMacBridget::getUserInfoSnapshot(YqMacBridget::SnapshotAccessToken), QStringLiteral("tok-SECRET-snapshot"));
    // The token is in the credential store only, never in the plain settings file.
    QFile defaults(YqMacBridget::userDefaultsPath());
    QVERIFY(defaults.open(QIODevice::ReadOnly));
    const QByteArray text = defaults.readAll();
    QVERIFY(text.contains("4711"));
    QVERIFY(!text.contains("SECRET"));
    QCOMPARE(store.entries.value(QStringLiteral("UserInfoAccessToken")), QStringLiteral("tok-SECRET-snapshot"));
    YqMacBridget::setCredentialStore(nullptr);
}

void TestNativeBridge::snapshotKinds_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("4") << 4;
    QTest::newRow("-1") << -1;
}

void TestNativeBridge::snapshotKinds()
{
    QFETCH(int, kind);
    CMemoryCredentialStore store;
    YqMacBridget::setCredentialStore(&store);
    // Both kinds are unknown to the bridge: the answer is empty, and the store must not even be
    // asked.
    QCOMPARE(YqMacBridget::getUserInfoSnapshot(kind), QString());
    QVERIFY(store.calls.isEmpty());
    YqMacBridget::setCredentialStore(nullptr);
}

void TestNativeBridge::snapshotTokenRefused()
{
    CMemoryCredentialStore store;
    store.failing = true;
    YqMacBridget::setCredentialStore(&store);
    QFile::remove(YqMacBridget::userDefaultsPath());
    CYqYavCore::instance()->loginInfo.accessToken = QStringLiteral("tok");
    YqMacBridget::userInfoSnapshot();
    // A store that fails gives no token: a restore then does not match.
    QCOMPARE(YqMacBridget::getUserInfoSnapshot(YqMacBridget::SnapshotAccessToken), QString());
    QFile defaults(YqMacBridget::userDefaultsPath());
    // The file was removed above, so opening it shows that the snapshot still wrote the plain
    // settings although the store failed.
    QVERIFY(defaults.open(QIODevice::ReadOnly));
    // The search is case-sensitive, so a key name spelled with "Token" would not trip it; only the
    // value itself would.
    QVERIFY(!defaults.readAll().contains("tok"));
    YqMacBridget::setCredentialStore(nullptr);
}

void TestNativeBridge::permissionsAndModel()
{
    QCOMPARE(YqMacBridget::macCameraAuthCheck(), 1);
    QCOMPARE(YqMacBridget::macMicroAuthCheck(), 1);
    QCOMPARE(YqMacBridget::macRecordAuthCheck(), 1);
    QVERIFY(!YqMacBridget::judgeMacSysInfoOver11());
    QVERIFY(!YqMacBridget::getDeviceName().empty());
}

QTEST_GUILESS_MAIN(TestNativeBridge)
#include "platform_nativebridge_test.moc"
