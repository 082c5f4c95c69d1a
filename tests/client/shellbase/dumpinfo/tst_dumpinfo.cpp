#include "CMemoryCredentialStore.h"
#include "CYqYavCore.h"
#include "CoreStateFixture.h"
#include "YavClientGlobal.h"
#include "YqLogCapture.h"
#include "YqMacBridget.h"

#include <QDataStream>
#include <QFile>
#include <QTest>

namespace {
const QString kToken = QStringLiteral("tok-SECRET-123");
const QString kLoginText = QStringLiteral("{\"mobile\":\"13800000000\",\"password\":\"pw-SECRET-456\"}");

void fillCore(int classId, int lessonId)
{
    CYqYavCore* core = CYqYavCore::instance();
    CourseInfo& course = core->courseInfo;
    LoginInfo& login = core->loginInfo;
    course.aiLessonNeedUpload = true;
    course.playType = 1;
    course.classType = 3;
    course.courseMark = 4;
    course.grindingScenario = 5;
    course.classId = quint32(classId);
    course.lessonId = lessonId;
    course.prodId = QStringLiteral("p-9");
    course.lessonName = QStringLiteral("数学 第一课");
    course.enterDovivavMessage = QStringLiteral("{\"lessonId\":%1}").arg(lessonId);
    login.accessToken = kToken;
    login.selfInfo.userId = QStringLiteral("77");
    login.selfInfo.name = QStringLiteral("小明");
    login.selfInfo.role = QStringLiteral("STUDENT");
    login.selfInfo.roleName = QStringLiteral("学生");
    login.selfInfo.rawInfo = kLoginText;
    login.mobile = QStringLiteral("13800000000");
    login.accountNumber = QStringLiteral("acc-1");
}
} // namespace

class TestDumpInfo : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void pathCreatesFolder();
    void roundTripRestoresEveryField();
    void fileNeverHoldsSecrets();
    void acceptRule_data();
    void acceptRule();
    void secondWriteReplacesFirst();
    void badFiles_data();
    void badFiles();
    void missingFile();
    void removeTakesSecretsToo();

private:
    CMemoryCredentialStore m_store;
};

void TestDumpInfo::init()
{
    m_store = CMemoryCredentialStore();
    YqMacBridget::setCredentialStore(&m_store);
    CoreStateFixture::removeUserFiles();
    CoreStateFixture::resetCore();
}

void TestDumpInfo::cleanup()
{
    YqMacBridget::setCredentialStore(nullptr);
}

void TestDumpInfo::pathCreatesFolder()
{
    const QString path = YavClientGlobal::getDumpInfoPath();
    QCOMPARE(path, qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/YqYavClient/userdata/dumpinfo.data"));
    QVERIFY(QFileInfo(path).dir().exists());
}

void TestDumpInfo::roundTripRestoresEveryField()
{
    fillCore(1201, 3402);
    YavClientGlobal::serializedDumpInfo();
    CoreStateFixture::resetCore();
    QVERIFY(YavClientGlobal::loadDumpInfo(QStringLiteral("77"), kToken, QStringLiteral("1201"), QStringLiteral("3402")));
    const CYqYavCore* core = CYqYavCore::instance();
    const CourseInfo& c = core->courseInfo;
    const LoginInfo& l = core->loginInfo;
    QCOMPARE(c.aiLessonNeedUpload, true);
    QCOMPARE(c.playType, 1);
    QCOMPARE(c.classType, 3);
    QCOMPARE(c.courseMark, 4);
    QCOMPARE(c.grindingScenario, 5);
    QCOMPARE(c.classId, 1201u);
    QCOMPARE(c.lessonId, 3402);
    QCOMPARE(c.prodId, QStringLiteral("p-9"));
    QCOMPARE(c.lessonName, QStringLiteral("数学 第一课"));
    QCOMPARE(c.enterDovivavMessage, QStringLiteral("{\"lessonId\":3402}"));
    QCOMPARE(l.accessToken, kToken);
    QCOMPARE(l.selfInfo.userId, QStringLiteral("77"));
    QCOMPARE(l.selfInfo.name, QStringLiteral("小明"));
    QCOMPARE(l.selfInfo.role, QStringLiteral("STUDENT"));
    QCOMPARE(l.selfInfo.roleName, QStringLiteral("学生"));
    QCOMPARE(l.selfInfo.rawInfo, kLoginText);
    QCOMPARE(l.mobile, QStringLiteral("13800000000"));
    QCOMPARE(l.accountNumber, QStringLiteral("acc-1"));
    // Loading leaves the file in place.
    QVERIFY(QFile::exists(YavClientGlobal::getDumpInfoPath()));
}

void TestDumpInfo::fileNeverHoldsSecrets()
{
    fillCore(1, 2);
    YavClientGlobal::serializedDumpInfo();
    const QByteArray bytes = CoreStateFixture::readFile(YavClientGlobal::getDumpInfoPath());
    QVERIFY(!bytes.isEmpty());
    for (const QString& secret : {kToken, kLoginText, QStringLiteral("pw-SECRET-456"), QStringLiteral("SECRET")}) {
        QVERIFY2(!bytes.contains(secret.toUtf8()), qPrintable(secret));
        QByteArray utf16;
        QDataStream stream(&utf16, QIODevice::WriteOnly);
        stream << secret; // as the stream writes strings
        QVERIFY2(!bytes.contains(utf16.mid(4)), qPrintable(secret));
    }
    // Non-secret fields are in the file as UTF-16.
    QByteArray uid;
    QDataStream stream(&uid, QIODevice::WriteOnly);
    stream << QStringLiteral("acc-1");
    QVERIFY(bytes.contains(uid));
    QCOMPARE(m_store.entries.values().contains(kToken), true);
    QCOMPARE(m_store.entries.values().contains(kLoginText), true);
}

void TestDumpInfo::acceptRule_data()
{
    QTest::addColumn<QString>("uid");
    QTest::addColumn<QString>("token");
    QTest::addColumn<QString>("classId");
    QTest::addColumn<QString>("lessonId");
    QTest::addColumn<bool>("storeUnreadable");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("all agree") << "77" << kToken << "1201" << "3402" << false << true;
    QTest::newRow("other user") << "78" << kToken << "1201" << "3402" << false << false;
    QTest::newRow("other token") << "77" << "tok-other" << "1201" << "3402" << false << false;
    QTest::newRow("class id with leading zero") << "77" << kToken << "01201" << "3402" << false << false;
    QTest::newRow("other lesson") << "77" << kToken << "1201" << "3403" << false << false;
    QTest::newRow("case of uid") << "77 " << kToken << "1201" << "3402" << false << false;
    QTest::newRow("empty snapshot") << "" << "" << "" << "" << false << false;
    // No keychain (or a time-out): the snapshot's token and the file's both read empty.
    QTest::newRow("no tokens, the store unreadable") << "77" << "" << "1201" << "3402" << true << false;
    QTest::newRow("snapshot token, the store unreadable") << "77" << kToken << "1201" << "3402" << true << false;
    QTest::newRow("no snapshot token") << "77" << "" << "1201" << "3402" << false << false;
}

void TestDumpInfo::acceptRule()
{
    QFETCH(QString, uid);
    QFETCH(QString, token);
    QFETCH(QString, classId);
    QFETCH(QString, lessonId);
    QFETCH(bool, storeUnreadable);
    QFETCH(bool, accepted);
    fillCore(1201, 3402);
    YavClientGlobal::serializedDumpInfo();
    CoreStateFixture::resetCore();
    m_store.failing = storeUnreadable;
    QCOMPARE(YavClientGlobal::loadDumpInfo(uid, token, classId, lessonId), accepted);
    // A refused record leaves the core untouched and the file on disk.
    QCOMPARE(CYqYavCore::instance()->courseInfo.lessonId, accepted ? 3402 : 0);
    QCOMPARE(CYqYavCore::instance()->loginInfo.accessToken.isEmpty(), !accepted);
    QVERIFY(QFile::exists(YavClientGlobal::getDumpInfoPath()));
}

void TestDumpInfo::secondWriteReplacesFirst()
{
    fillCore(10, 20);
    YavClientGlobal::serializedDumpInfo();
    fillCore(10, 21);
    YavClientGlobal::serializedDumpInfo();
    CoreStateFixture::resetCore();
    QVERIFY(!YavClientGlobal::loadDumpInfo(QStringLiteral("77"), kToken, QStringLiteral("10"), QStringLiteral("20")));
    QVERIFY(YavClientGlobal::loadDumpInfo(QStringLiteral("77"), kToken, QStringLiteral("10"), QStringLiteral("21")));
}

void TestDumpInfo::badFiles_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("truncated record") << 0;
    QTest::newRow("truncated header") << 1;
    QTest::newRow("foreign (old headerless layout)") << 2;
    QTest::newRow("later format") << 3;
    QTest::newRow("trailing bytes") << 4;
}

void TestDumpInfo::badFiles()
{
    QFETCH(int, kind);
    fillCore(1201, 3402);
    YavClientGlobal::serializedDumpInfo();
    const QString path = YavClientGlobal::getDumpInfoPath();
    QByteArray bytes = CoreStateFixture::readFile(path);
    switch (kind) {
    case 0: bytes.chop(5); break;
    case 1: bytes = bytes.left(6); break;
    case 2: bytes = bytes.mid(8); break; // the record alone, as a file without the header
    case 3: bytes[7] = char(2); break;
    case 4: bytes.append("extra"); break;
    }
    QVERIFY(CoreStateFixture::writeFile(path, bytes));
    CoreStateFixture::resetCore();
    YqLogCapture log;
    QVERIFY(!YavClientGlobal::loadDumpInfo(QStringLiteral("77"), kToken, QStringLiteral("1201"), QStringLiteral("3402")));
    QVERIFY(!QFile::exists(path));
    int lines = 0;
    for (const QString& line : log.lines())
        lines += line.contains(QLatin1String("crash-restore file")) ? 1 : 0;
    QCOMPARE(lines, 1);
    QCOMPARE(CYqYavCore::instance()->courseInfo.lessonId, 0);
}

void TestDumpInfo::missingFile()
{
    QVERIFY(!YavClientGlobal::loadDumpInfo(QStringLiteral("77"), kToken, QStringLiteral("1"), QStringLiteral("2")));
}

void TestDumpInfo::removeTakesSecretsToo()
{
    fillCore(1, 2);
    YavClientGlobal::serializedDumpInfo();
    QVERIFY(!m_store.entries.isEmpty());
    YavClientGlobal::removeDumpInfo();
    QVERIFY(!QFile::exists(YavClientGlobal::getDumpInfoPath()));
    QVERIFY(m_store.entries.isEmpty());
}

QTEST_MAIN(TestDumpInfo)
#include "tst_dumpinfo.moc"
