/*
 * Runs getAppConfig against a local HTTP server and checks both the request sent and what each
 * reply changes in the CYqYavCore singleton and the settings file. A test scripts the reply for
 * kPath, makes the call, waits, and then reads the shared state back. init() plants known old
 * values before each row, so a row can tell a value that was kept from one that was replaced or
 * cleared. The last test calls parseObsRecordSetting directly and looks at the profile file it
 * leaves.
 */
#include "EndpointCases.h"

#include <QFile>
#include <QSettings>

using namespace EndpointFixture;
using Reply = YqTestHttpServer::Reply;

namespace {
const char kPath[] = "/yav-config/config/whole/sync";

// Both arguments are pasted in as raw JSON, so a text code brings its own quotes: the default
// yields "code":"0". Items must be a complete object, such as {}.
QByteArray configReply(const QByteArray &items, const QByteArray &code = "\"0\"")
{
    return R"({"code":)" + code + R"(,"data":{"config":{"items":)" + items + "}}}";
}
} // namespace

class TestConfigEndpoint : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void requestSent_data();
    void requestSent();
    void replies_data();
    void replies();
    void obsRecordSettingKeepsProfileOnBadInput_data();
    void obsRecordSettingKeepsProfileOnBadInput();

private:
    // The server runs for the whole test program; the client inside is replaced for each row.
    Harness m_h;
};

// Runs once before the first init(), whose reset() needs the address of the started server.
void TestConfigEndpoint::initTestCase()
{
    QVERIFY(m_h.server.start());
}

void TestConfigEndpoint::init()
{
    // Gives a new client and fresh login and course data, but leaves the tips, server settings and
    // patterns alone, which is why they are set below.
    m_h.reset();
    CYqYavCore *core = CYqYavCore::instance();
    core->aiClassHandsUpTip = QStringLiteral("old tip");
    core->aiClassSwitchThemeTip = QStringLiteral("old theme tip");
    core->appConfig.serverAppConfig.myGroupAswRankTime = 5;
    core->appConfig.serverAppConfig.openVideoPK = true;
    WorkOrderPattern pattern;
    pattern.pattern = QStringLiteral("old");
    pattern.patternTip = QStringLiteral("old tip");
    core->workOrderPatterns = {pattern};
    // This value lives on disk and outlasts the row that wrote it. Without the removal, rows
    // expecting no proxy setting would find the "1" of an earlier row.
    QSettings(core->getUserInfoFilePath(), QSettings::IniFormat).remove(QStringLiteral("app_config/use_system_proxy_server"));
}

void TestConfigEndpoint::cleanup()
{
    // requestSent() returns without waiting for its reply, so the client is dropped here instead
    // of living on until the next reset.
    m_h.client.reset();
}

void TestConfigEndpoint::requestSent_data()
{
    QTest::addColumn<QString>("lastLoginUid");
    QTest::newRow("last login user") << QString::fromLatin1(kUserId);
    QTest::newRow("no last login: device id") << QString();
}

void TestConfigEndpoint::requestSent()
{
    QFETCH(QString, lastLoginUid);
    CYqYavCore *core = CYqYavCore::instance();
    // init() has just stored kUserId, so the row's value has to be set after it.
    core->loginInfo.lastLoginUid = lastLoginUid;
    m_h.server.setReply(kPath, Reply::json(configReply("{}")));
    m_h.client->getAppConfig();
    QVERIFY(m_h.server.waitForRequests(1, 5000));
    const YqTestHttpServer::RecordedRequest request = m_h.server.lastRequest();
    QCOMPARE(request.method, QByteArray("POST"));
    QCOMPARE(request.path, QString::fromLatin1(kPath));
    QVERIFY2(request.query.isEmpty(), qPrintable(request.query));
    QCOMPARE(request.header("content-type"), QByteArray("application/json"));
    // Compact JSON has no line breaks, so one in the body shows the indented form.
    QVERIFY2(request.body.contains('\n'), "the body is indented JSON text");
    const QString uuid = lastLoginUid.isEmpty() ? core->getUserUuid() : lastLoginUid;
    // Without this, an empty device id would match an empty uuid in the body and the test would
    // pass.
    QVERIFY(!uuid.isEmpty());
    // bodyDifference also compares the sets of names, so an additional member fails the test too.
    const QString difference = bodyDifference(bodyOf(request),
                                              QJsonObject{{"cltVersion", "3.2.1"}, {"uuid", uuid}, {"pid", "11783"}});
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

void TestConfigEndpoint::replies_data()
{
    QTest::addColumn<Reply>("reply");
    QTest::addColumn<QString>("handsUpTip");
    QTest::addColumn<int>("rankTime");
    QTest::addColumn<bool>("videoPK");
    // With 0 expected emissions the reminder column is not looked at.
    QTest::addColumn<int>("reminders"); // sigWin7Remind emissions
    QTest::addColumn<QByteArray>("reminder");
    QTest::addColumn<QStringList>("patterns");
    QTest::addColumn<QString>("proxy");

    const QStringList old{"old"};
    // The numbers arrive as text. workOrderPattern is JSON inside a JSON string and is unescaped
    // twice: \\\\d+ becomes \\d+ in the outer text and \d+ in the pattern.
    QTest::newRow("every item") << Reply::json(configReply(
        R"({"AIClassHandsUpTip":"wait","AIClassSwitchThemeTip":"no skins","myGroupAswRankTime":"30","openVideoPK":"0",
            "win7RemindType":"2","useSystemProxy":"1",
            "workOrderPattern":"[{\"pattern\":\"\\\\d+\",\"patternTip\":\"digits\"}]"})"))
        << "wait" << 30 << false << 1 << QByteArray("2") << QStringList{"\\d+"} << "1";
    // Once there is at least one item, a missing tip is cleared, while a missing rank time or
    // pattern list keeps its old value. The signal is still sent, with empty content.
    QTest::newRow("no reminder item: empty reminder, tips cleared") << Reply::json(configReply(R"({"openVideoPK":"1"})"))
        << "" << 5 << true << 1 << QByteArray() << old << "";
    // A pattern without a tip is not accepted, and the old list stays instead of becoming empty.
    QTest::newRow("pattern with empty tip keeps the list") << Reply::json(configReply(
        R"({"workOrderPattern":"[{\"pattern\":\"a\",\"patternTip\":\"\"}]"})"))
        << "" << 5 << true << 1 << QByteArray() << old << "";
    // Text that is not a number leaves the 5 in place; it does not become 0.
    QTest::newRow("rank time not a number") << Reply::json(configReply(R"({"myGroupAswRankTime":"abc"})"))
        << "" << 5 << true << 1 << QByteArray() << old << "";
    QTest::newRow("code 1 changes nothing") << Reply::json(configReply(R"({"AIClassHandsUpTip":"x","openVideoPK":"0"})", "\"1\""))
        << "old tip" << 5 << true << 0 << QByteArray() << old << "";
    // Unlike a reply that merely lacks some items, an empty object keeps the tips and sends no
    // signal.
    QTest::newRow("empty items change nothing") << Reply::json(configReply("{}"))
        << "old tip" << 5 << true << 0 << QByteArray() << old << "";
    QTest::newRow("data null") << Reply::json(R"({"code":"0","data":null})")
        << "old tip" << 5 << true << 0 << QByteArray() << old << "";
    QTest::newRow("not json") << Reply::text("<html>")
        << "old tip" << 5 << true << 0 << QByteArray() << old << "";
    // The body alone would be a good reply; the status 502 is what makes it be ignored.
    QTest::newRow("HTTP error") << Reply::json(configReply(R"({"AIClassHandsUpTip":"x"})"), 502)
        << "old tip" << 5 << true << 0 << QByteArray() << old << "";
}

void TestConfigEndpoint::replies()
{
    QFETCH(Reply, reply);
    QFETCH(QString, handsUpTip);
    QFETCH(int, rankTime);
    QFETCH(bool, videoPK);
    QFETCH(int, reminders);
    QFETCH(QByteArray, reminder);
    QFETCH(QStringList, patterns);
    QFETCH(QString, proxy);
    m_h.server.setReply(kPath, reply);
    // Set up before the call so that no emission is missed.
    QSignalSpy spy(m_h.client.get(), &CYqNetworkRequest::sigWin7Remind);
    m_h.client->getAppConfig();
    // Waits until the reply has been dealt with, not just until the request arrived. Otherwise the
    // rows that expect no change could pass too early.
    QVERIFY(m_h.handled());
    CYqYavCore *core = CYqYavCore::instance();
    QCOMPARE(core->aiClassHandsUpTip, handsUpTip);
    QCOMPARE(core->appConfig.serverAppConfig.myGroupAswRankTime, rankTime);
    QCOMPARE(core->appConfig.serverAppConfig.openVideoPK, videoPK);
    QCOMPARE(spy.size(), reminders);
    // first() needs at least one recorded emission.
    if (reminders)
        QCOMPARE(spy.first().first().toByteArray(), reminder);
    QStringList got;
    for (const WorkOrderPattern &pattern : core->workOrderPatterns)
        got << pattern.pattern;
    QCOMPARE(got, patterns);
    QSettings userInfo(core->getUserInfoFilePath(), QSettings::IniFormat);
    QCOMPARE(userInfo.value(QStringLiteral("app_config/use_system_proxy_server")).toString(), proxy);
}

void TestConfigEndpoint::obsRecordSettingKeepsProfileOnBadInput_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<int>("fps");
    QTest::newRow("empty") << QByteArray() << 25;
    QTest::newRow("not an object") << QByteArray("[]") << 25;
    QTest::newRow("no settings") << QByteArray(R"({"Type":1})") << 25;
    // The nesting Settings, Video, FPS ends up as the key Video/FPS in the file.
    QTest::newRow("good setting replaces") << QByteArray(R"({"Settings":{"Video":{"FPS":30}}})") << 30;
}

void TestConfigEndpoint::obsRecordSettingKeepsProfileOnBadInput()
{
    QFETCH(QByteArray, json);
    QFETCH(int, fps);
    const QString dir = CYqYavCore::instance()->getUserConfigDir();
    QVERIFY(QDir().mkpath(dir));
    const QString path = dir + QStringLiteral("/obsrecord.ini");
    // Each row starts from a new file, without settings left by the row before.
    QFile::remove(path);
    {
        // QSettings writes its changes out when it is destroyed, so the inner scope makes sure
        // that FPS 25 is on disk before the parser runs.
        QSettings profile(path, QSettings::IniFormat);
        profile.setValue(QStringLiteral("Video/FPS"), 25);
    }
    m_h.client->parseObsRecordSetting(json);
    // Opened after the call so that it reads the outcome: 25 when the input was unusable, 30 when
    // it replaced the profile.
    QSettings profile(path, QSettings::IniFormat);
    QCOMPARE(profile.value(QStringLiteral("Video/FPS")).toInt(), fps);
}

QTEST_MAIN(TestConfigEndpoint)
#include "tst_endpoints_config.moc"
