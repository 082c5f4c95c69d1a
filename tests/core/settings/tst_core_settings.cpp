#include "CMemoryCredentialStore.h"
#include "CYqYavCore.h"
#include "CoreStateFixture.h"
#include "YqScramble.h"

#include <QRegularExpression>
#include <QtTest>

using namespace CoreStateFixture;

class TestCoreSettings : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void builtInValuesWithoutLocalFile();
    void builtInFileLayout();
    void localFileOverridesOnlyItsKeys_data();
    void localFileOverridesOnlyItsKeys();
    void valuesThatDoNotConvert();
    void corruptLocalFileKeepsBuiltInValues();
    void loginGroupFollowsRole_data();
    void loginGroupFollowsRole();
    void studentInitForcesStudentRole();
    void deviceIdIsNewEachRun();
    void lastLoginUidFillsEmptySelfId_data();
    void lastLoginUidFillsEmptySelfId();
    void beautySwitchIsRead();
    void passwordComesFromCredentialStore();
    void legacyPasswordMovesIntoStore();
    void legacyPasswordStaysWhenStoreRefuses();
    void saveLoginData_data();
    void saveLoginData();
    void saveWithRefusingStore();
    void saveLeavesCorruptUserFileAlone();
    void userUuidIsStable();
    void unwritableDataFolder();
    void scrambleRoundTrip_data();
    void scrambleRoundTrip();
    void scrambleOfGarbage_data();
    void scrambleOfGarbage();
    void xorCalculation_data();
    void xorCalculation();
    void settersWriteOnlyAnExistingLocalFile();
    void studentApplyStatus_data();
    void studentApplyStatus();
    void pathsStayInUserLocations();

private:
    CYqYavCore* core = nullptr;
    CMemoryCredentialStore store;
    QString localPath() const { return core->getLocalSettingsFilePath(); }
    QString userPath() const { return core->getUserInfoFilePath(); }
};

void TestCoreSettings::initTestCase()
{
    core = CYqYavCore::instance();
    core->setCredentialStore(&store);
}

void TestCoreSettings::init()
{
    removeUserFiles();
    resetCore();
    store.entries.clear();
    store.calls.clear();
    store.failing = false;
}

void TestCoreSettings::cleanup()
{
    removeUserFiles();
}

void TestCoreSettings::builtInValuesWithoutLocalFile()
{
    core->init(false);
    const NetworkUrl& url = core->appConfig.networkUrl;
    QVERIFY(url.socketio_url.startsWith(QLatin1String("wss://")));
    QVERIFY(url.get_app_config_url.endsWith(QLatin1String("/halbrookyavel/config/pro/appconfig.json")));
    QVERIFY(url.buy_course_url.isEmpty());
    QVERIFY(url.littleBlackBoardUrl.endsWith(QLatin1String("/room-server/smallblackboard")));
    QVERIFY(url.yav_api_url.endsWith(QLatin1String("/yav-api")));
    QVERIFY(url.check_update_url.endsWith(QLatin1String("/yav-api/yav-client-setup-out/setup/sync")));
    QVERIFY(url.tracker_url.endsWith(QLatin1String("/tracker/recordBatch")));
    QCOMPARE(core->loginInfo.role, QStringLiteral("STUDENT"));
    QCOMPARE(core->appConfig.version, QStringLiteral("1.0.28"));
    QCOMPARE(core->appConfig.demandVersion, QStringLiteral("2.5"));
    QCOMPARE(core->appConfig.environment, QStringLiteral("pro"));
    QCOMPARE(core->appConfig.recordPlayout, true);
    QCOMPARE(core->appConfig.showGuidePage, true);
    QCOMPARE(core->appConfig.stuApplyLid, 0u);
    QVERIFY(core->appConfig.stuApplyDrid.isNull());
    QVERIFY(QRegularExpression(QStringLiteral("^\\d{8}_\\d{6}$")).match(core->appConfig.startTime).hasMatch());
    QVERIFY(!QFile::exists(localPath()));
}

void TestCoreSettings::builtInFileLayout()
{
    QCOMPARE(QDir(QStringLiteral(":/core_res")).entryList(), QStringList{QStringLiteral("setting_core.ini")});
    const QByteArray bytes = readFile(QStringLiteral(":/core_res/setting_core.ini"));
    QVERIFY(bytes.startsWith("\xef\xbb\xbf[login]"));
    const int login = bytes.indexOf("[login]");
    const int appConfig = bytes.indexOf("[app_config]");
    const int networkUrl = bytes.indexOf("[network_url]");
    QVERIFY(login < appConfig && appConfig < networkUrl);
    QVERIFY(bytes.contains("\nlittleBlackBoardUrl = "));
}

void TestCoreSettings::localFileOverridesOnlyItsKeys_data()
{
    QTest::addColumn<QByteArray>("localFile");
    QTest::addColumn<QString>("changedUrl");
    QTest::newRow("room url") << QByteArray("[network_url]\nroom_url=https://other.example/room/\n") << "room_url";
    QTest::newRow("api url") << QByteArray("[network_url]\nyav_api_url=https://other.example/api\n") << "yav_api_url";
    QTest::newRow("with a BOM") << QByteArray("\xef\xbb\xbf[network_url]\nyav_api_url=https://other.example/api\n") << "yav_api_url";
}

void TestCoreSettings::localFileOverridesOnlyItsKeys()
{
    QFETCH(QByteArray, localFile);
    QFETCH(QString, changedUrl);
    core->init(false);
    const NetworkUrl builtIn = core->appConfig.networkUrl;
    const QString version = core->appConfig.version;

    resetCore();
    QVERIFY(writeFile(localPath(), localFile));
    core->init(false);
    const NetworkUrl& url = core->appConfig.networkUrl;
    const QList<QPair<QString, QPair<QString, QString>>> fields = {
        {"socketio_url", {builtIn.socketio_url, url.socketio_url}},
        {"get_app_config_url", {builtIn.get_app_config_url, url.get_app_config_url}},
        {"buy_course_url", {builtIn.buy_course_url, url.buy_course_url}},
        {"login_url", {builtIn.login_url, url.login_url}},
        {"home_url", {builtIn.home_url, url.home_url}},
        {"room_url", {builtIn.room_url, url.room_url}},
        {"chat_url", {builtIn.chat_url, url.chat_url}},
        {"littleBlackBoardUrl", {builtIn.littleBlackBoardUrl, url.littleBlackBoardUrl}},
        {"yav_api_url", {builtIn.yav_api_url, url.yav_api_url}},
        {"replay_url", {builtIn.replay_url, url.replay_url}},
        {"work_order_chat_url", {builtIn.work_order_chat_url, url.work_order_chat_url}},
        {"tracker_url", {builtIn.tracker_url, url.tracker_url}},
        {"check_update_url", {builtIn.check_update_url, url.check_update_url}},
        {"shop_window_url", {builtIn.shop_window_url, url.shop_window_url}},
        {"goods_box_url", {builtIn.goods_box_url, url.goods_box_url}},
    };
    for (const auto& field : fields) {
        if (field.first == changedUrl)
            QVERIFY2(field.second.second.startsWith(QLatin1String("https://other.example/")), qPrintable(field.first));
        else
            QVERIFY2(field.second.first == field.second.second, qPrintable(field.first));
    }
    QCOMPARE(core->appConfig.version, version);
}

void TestCoreSettings::valuesThatDoNotConvert()
{
    QVERIFY(writeFile(localPath(),
                      "[drillroom]\nstu_apply_lid=abc\nstu_apply_in=true\nstu_apply_drid=room-7\n"
                      "[study_room]\nauto_quit_time=90\n"
                      "[app_config]\nshow_pk_tip=false\nobs_log_open=1\nhide_web_loading=true\n"
                      "[login]\nuse_config_login_for_test=true\n"));
    core->appConfig.stuApplyLid = 55;
    core->init(false);
    QCOMPARE(core->appConfig.stuApplyLid, 0u);
    QCOMPARE(core->appConfig.stuApplyIn, true);
    QCOMPARE(core->appConfig.stuApplyDrid, QStringLiteral("room-7"));
    QCOMPARE(core->appConfig.autoQuitTime, 90);
    QCOMPARE(core->appConfig.showPkTip, false);
    QCOMPARE(core->appConfig.obsLogOpen, true);
    QCOMPARE(core->appConfig.hideWebLoading, true);
    QCOMPARE(core->loginInfo.useConfigLoginForTest, true);
    QCOMPARE(core->appConfig.showSelfStudyTip, true);
}

void TestCoreSettings::corruptLocalFileKeepsBuiltInValues()
{
    QVERIFY(writeFile(localPath(), "[network_url\nroom_url=https://broken.example/\n"));
    const QByteArray before = readFile(localPath());
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("local settings file .* unreadable or corrupt")));
    core->init(false);
    QVERIFY(!core->appConfig.networkUrl.room_url.contains(QLatin1String("broken")));
    QVERIFY(core->appConfig.networkUrl.room_url.endsWith(QLatin1String("/room-server/")));

    // Nothing rewrites the damaged file.
    core->setShowGuidePage(false);
    QCOMPARE(readFile(localPath()), before);
}

void TestCoreSettings::loginGroupFollowsRole_data()
{
    QTest::addColumn<QString>("configRole");
    QTest::addColumn<QString>("expectedMobile");
    QTest::newRow("teacher") << "TEACHER" << "111";
    QTest::newRow("lower-case teacher") << "teacher" << "222";
    QTest::newRow("tutor") << "TUTOR" << "222";
    QTest::newRow("student") << "STUDENT" << "222";
}

void TestCoreSettings::loginGroupFollowsRole()
{
    QFETCH(QString, configRole);
    QFETCH(QString, expectedMobile);
    // Files of one size written within the same second look unchanged to QSettings' cache.
    QVERIFY(writeFile(localPath(), QStringLiteral("[login]\nrole=%1\n;%2\n").arg(configRole, QTest::currentDataTag()).toUtf8()));
    QVERIFY(writeFile(userPath(), "[teacher_login]\nmobile=111\nremember_pw=true\n[student_login]\nmobile=222\nremember_pw=false\n"));
    core->init(false);
    QCOMPARE(core->loginInfo.role, configRole);
    QCOMPARE(core->loginInfo.configRole, configRole);
    QCOMPARE(core->loginInfo.mobile, expectedMobile);
    QCOMPARE(core->loginInfo.rememberPassword, expectedMobile == QLatin1String("111"));
    QCOMPARE(store.calls.first(), QStringLiteral("read:") + (expectedMobile == QLatin1String("111") ? "teacher_login" : "student_login"));
}

void TestCoreSettings::studentInitForcesStudentRole()
{
    QVERIFY(writeFile(localPath(), "[login]\nrole=TEACHER\n"));
    QVERIFY(writeFile(userPath(), "[teacher_login]\nmobile=111\n[student_login]\nmobile=222\n"));
    core->init(true);
    QCOMPARE(core->loginInfo.configRole, QStringLiteral("TEACHER"));
    QCOMPARE(core->loginInfo.role, QStringLiteral("STUDENT"));
    QCOMPARE(core->loginInfo.mobile, QStringLiteral("222"));
}

void TestCoreSettings::deviceIdIsNewEachRun()
{
    core->init(false);
    const QString first = core->loginInfo.deviceId;
    core->init(false);
    const QString second = core->loginInfo.deviceId;
    const QRegularExpression hex(QStringLiteral("^[0-9a-f]{32}$"));
    QVERIFY2(hex.match(first).hasMatch(), qPrintable(first));
    QVERIFY2(hex.match(second).hasMatch(), qPrintable(second));
    QVERIFY(first != second);
}

void TestCoreSettings::lastLoginUidFillsEmptySelfId_data()
{
    QTest::addColumn<QString>("selfId");
    QTest::addColumn<QString>("expected");
    QTest::newRow("empty id takes the last uid") << "" << "123";
    QTest::newRow("own id stays") << "999" << "999";
}

void TestCoreSettings::lastLoginUidFillsEmptySelfId()
{
    QFETCH(QString, selfId);
    QFETCH(QString, expected);
    QVERIFY(writeFile(userPath(), "[student_login]\nlastLoginUid=123\n"));
    core->loginInfo.selfInfo.userId = selfId;
    core->init(true);
    QCOMPARE(core->loginInfo.lastLoginUid, QStringLiteral("123"));
    QCOMPARE(core->loginInfo.selfInfo.userId, expected);
}

void TestCoreSettings::beautySwitchIsRead()
{
    QVERIFY(writeFile(userPath(), "[user_data]\nisBeautyOpen=true\n"));
    core->init(true);
    QCOMPARE(core->appConfig.isBeautyOpen, true);
}

void TestCoreSettings::passwordComesFromCredentialStore()
{
    store.entries.insert(QStringLiteral("student_login"), QStringLiteral("s3cret"));
    QVERIFY(writeFile(userPath(), "[student_login]\nremember_pw=true\npassword=\n"));
    core->init(true);
    QCOMPARE(core->loginInfo.password, QStringLiteral("s3cret"));
}

void TestCoreSettings::legacyPasswordMovesIntoStore()
{
    const QString legacy = encodeString(QStringLiteral("pässwörd-1"));
    QVERIFY(writeFile(userPath(), QStringLiteral("[student_login]\nremember_pw=true\npassword=%1\nmobile=222\n[other]\nkey=kept\n").arg(legacy).toUtf8()));
    core->init(true);
    QCOMPARE(core->loginInfo.password, QStringLiteral("pässwörd-1"));
    QCOMPARE(store.entries.value(QStringLiteral("student_login")), QStringLiteral("pässwörd-1"));
    QSettings file(userPath(), QSettings::IniFormat);
    QCOMPARE(file.value(QStringLiteral("student_login/password")).toString(), QString());
    QCOMPARE(file.value(QStringLiteral("other/key")).toString(), QStringLiteral("kept"));

    // The next save keeps it in the store and the file key empty.
    core->saveUserLoginData();
    QSettings again(userPath(), QSettings::IniFormat);
    QCOMPARE(again.value(QStringLiteral("student_login/password")).toString(), QString());
    QCOMPARE(store.entries.value(QStringLiteral("student_login")), QStringLiteral("pässwörd-1"));
    QVERIFY(!readFile(userPath()).contains("pässwörd"));
}

void TestCoreSettings::legacyPasswordStaysWhenStoreRefuses()
{
    const QString legacy = encodeString(QStringLiteral("abc"));
    QVERIFY(writeFile(userPath(), QStringLiteral("[student_login]\npassword=%1\n").arg(legacy).toUtf8()));
    store.failing = true;
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("credential store refused")));
    core->init(true);
    QCOMPARE(core->loginInfo.password, QStringLiteral("abc"));
    QSettings file(userPath(), QSettings::IniFormat);
    QCOMPARE(file.value(QStringLiteral("student_login/password")).toString(), legacy);
}

void TestCoreSettings::saveLoginData_data()
{
    QTest::addColumn<QString>("role");
    QTest::addColumn<bool>("remember");
    QTest::addColumn<QString>("group");
    QTest::newRow("teacher remembers") << "TEACHER" << true << "teacher_login";
    QTest::newRow("teacher forgets") << "TEACHER" << false << "teacher_login";
    QTest::newRow("student remembers") << "STUDENT" << true << "student_login";
    QTest::newRow("student forgets") << "STUDENT" << false << "student_login";
    QTest::newRow("lower-case teacher is a student") << "teacher" << true << "student_login";
}

void TestCoreSettings::saveLoginData()
{
    QFETCH(QString, role);
    QFETCH(bool, remember);
    QFETCH(QString, group);
    store.entries.insert(group, QStringLiteral("old"));
    core->loginInfo.role = role;
    core->loginInfo.mobile = QStringLiteral("13800000000");
    core->loginInfo.rememberPassword = remember;
    core->loginInfo.password = QStringLiteral("p@ss word");
    core->loginInfo.lastLoginUid = QStringLiteral("42");
    core->saveUserLoginData();

    QSettings file(userPath(), QSettings::IniFormat);
    file.beginGroup(group);
    QCOMPARE(file.value(QStringLiteral("mobile")).toString(), QStringLiteral("13800000000"));
    QCOMPARE(file.value(QStringLiteral("remember_pw")).toBool(), remember);
    QVERIFY(file.contains(QStringLiteral("password")));
    QCOMPARE(file.value(QStringLiteral("password")).toString(), QString());
    QCOMPARE(file.value(QStringLiteral("lastLoginUid")).toString(), QStringLiteral("42"));
    QCOMPARE(store.entries.contains(group), remember);
    if (remember)
        QCOMPARE(store.entries.value(group), QStringLiteral("p@ss word"));
    QVERIFY(!readFile(userPath()).contains("p@ss"));
}

// The password is then not remembered, and still never written to the file.
void TestCoreSettings::saveWithRefusingStore()
{
    store.failing = true;
    core->loginInfo.role = QStringLiteral("STUDENT");
    core->loginInfo.rememberPassword = true;
    core->loginInfo.password = QStringLiteral("p@ss word");
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("refused the password of .*student_login.* not remembered")));
    core->saveUserLoginData();
    QSettings file(userPath(), QSettings::IniFormat);
    QCOMPARE(file.value(QStringLiteral("student_login/password")).toString(), QString());
    QVERIFY(!readFile(userPath()).contains("p@ss"));
    QVERIFY(store.calls.contains(QStringLiteral("write:student_login")));
}

void TestCoreSettings::saveLeavesCorruptUserFileAlone()
{
    QVERIFY(writeFile(userPath(), "[student_login\nmobile=1\n[config]\ntheme=2\n"));
    const QByteArray before = readFile(userPath());
    core->loginInfo.role = QStringLiteral("STUDENT");
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("not writing to .*userinfo.ini")));
    core->saveUserLoginData();
    QCOMPARE(readFile(userPath()), before);
}

void TestCoreSettings::userUuidIsStable()
{
    const QString first = core->getUserUuid();
    QVERIFY(QRegularExpression(QStringLiteral("^mac-[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$")).match(first).hasMatch());
    QCOMPARE(core->getUserUuid(), first);
    {
        QSettings file(userPath(), QSettings::IniFormat);
        QCOMPARE(file.value(QStringLiteral("config/uuid")).toString(), first);
        file.remove(QStringLiteral("config/uuid"));
    }
    const QString second = core->getUserUuid();
    QVERIFY(second.startsWith(QLatin1String("mac-")));
    QVERIFY(second != first);
}

// The data folder is a plain file: nothing can be written, nothing crashes.
void TestCoreSettings::unwritableDataFolder()
{
    QVERIFY(writeFile(YqPlatformPaths::appDataDir(), "not a folder"));
    core->init(false);
    QVERIFY(core->appConfig.networkUrl.socketio_url.startsWith(QLatin1String("wss://")));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("cannot store the device id")));
    QVERIFY(core->getUserUuid().startsWith(QLatin1String("mac-")));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("cannot write the login data")));
    core->saveUserLoginData();
    QFile::remove(YqPlatformPaths::appDataDir());
}

void TestCoreSettings::scrambleRoundTrip_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("ascii") << "password123";
    QTest::newRow("empty") << "";
    QTest::newRow("non-ascii") << QStringLiteral("密码-pässwörd-✓");
    QTest::newRow("symbols") << "a=b&c;d e\"f'";
}

void TestCoreSettings::scrambleRoundTrip()
{
    QFETCH(QString, text);
    const QString scrambled = encodeString(text);
    if (!text.isEmpty())
        QVERIFY(!scrambled.contains(text));
    QCOMPARE(decodeString(scrambled), text);
}

void TestCoreSettings::scrambleOfGarbage_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("not base64") << "%%%***";
    QTest::newRow("base64 of junk") << "AAECAwQF";
    QTest::newRow("empty") << "";
}

void TestCoreSettings::scrambleOfGarbage()
{
    QFETCH(QString, text);
    const QString decoded = decodeString(text);
    QVERIFY(decoded.size() <= text.size());
}

void TestCoreSettings::xorCalculation_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("empty key") << QByteArray("abc") << QByteArray() << QByteArray("abc");
    QTest::newRow("key repeats") << QByteArray("\x01\x02\x03\x04\x05", 5) << QByteArray("\x01\x01", 2)
                                 << QByteArray("\x00\x03\x02\x05\x04", 5);
    QTest::newRow("empty data") << QByteArray() << QByteArray("k") << QByteArray();
}

void TestCoreSettings::xorCalculation()
{
    QFETCH(QByteArray, data);
    QFETCH(QByteArray, key);
    QFETCH(QByteArray, expected);
    ::xorCalculation(data, key);
    QCOMPARE(data, expected);
}

void TestCoreSettings::settersWriteOnlyAnExistingLocalFile()
{
    core->setShowGuidePage(false);
    core->setShowSelfStudyTip(false);
    core->setShowToolPKTip(false);
    QCOMPARE(core->appConfig.showGuidePage, false);
    QCOMPARE(core->isShowSelfStudyTip(), false);
    QCOMPARE(core->isShowToolPKTip(), false);
    QVERIFY(!QFile::exists(localPath()));
    core->init(false);
    QCOMPARE(core->appConfig.showGuidePage, false); // the member is not reset by init

    resetCore();
    QVERIFY(writeFile(localPath(), "[network_url]\nroom_url=https://other.example/room/\n"));
    core->setShowGuidePage(false);
    core->setShowSelfStudyTip(false);
    core->setShowToolPKTip(true);
    QSettings local(localPath(), QSettings::IniFormat);
    QCOMPARE(local.value(QStringLiteral("app_config/show_guide_page")).toBool(), false);
    QCOMPARE(local.value(QStringLiteral("app_config/show_self_study_tip")).toBool(), false);
    QCOMPARE(local.value(QStringLiteral("app_config/show_pk_tip")).toBool(), true);
    QCOMPARE(local.value(QStringLiteral("network_url/room_url")).toString(), QStringLiteral("https://other.example/room/"));
}

void TestCoreSettings::studentApplyStatus_data()
{
    QTest::addColumn<bool>("localFileExists");
    QTest::newRow("with local file") << true;
    QTest::newRow("without local file") << false;
}

void TestCoreSettings::studentApplyStatus()
{
    QFETCH(bool, localFileExists);
    if (localFileExists)
        QVERIFY(writeFile(localPath(), "[login]\nrole=STUDENT\n"));
    core->saveStudentApplyStatus(true, 4000000000u, QStringLiteral("drill-9"));
    QCOMPARE(core->appConfig.stuApplyIn, true);
    QCOMPARE(core->appConfig.stuApplyLid, 4000000000u);
    QCOMPARE(core->appConfig.stuApplyDrid, QStringLiteral("drill-9"));
    QCOMPARE(QFile::exists(localPath()), localFileExists);
    if (!localFileExists)
        return;
    resetCore();
    core->init(false);
    QCOMPARE(core->appConfig.stuApplyIn, true);
    QCOMPARE(core->appConfig.stuApplyLid, 4000000000u);
    QCOMPARE(core->appConfig.stuApplyDrid, QStringLiteral("drill-9"));
}

void TestCoreSettings::pathsStayInUserLocations()
{
    const QString home = qEnvironmentVariable("XDG_DATA_HOME");
    QVERIFY(!home.isEmpty());
    for (const QString& path : {core->getDataPath(), core->getLocalSettingsFilePath(), core->getExeConfigDir(),
                                core->getSkinPath(), core->getUserConfigDir(), core->getUserInfoFilePath()}) {
        QVERIFY2(path.startsWith(home + QLatin1String("/YqYavClient")), qPrintable(path));
        QVERIFY2(!path.startsWith(QCoreApplication::applicationDirPath()), qPrintable(path));
    }
    QCOMPARE(core->getUserInfoFilePath(), core->getUserConfigDir() + QStringLiteral("/userinfo.ini"));
    QCOMPARE(core->getLocalSettingsFilePath(), core->getDataPath() + QStringLiteral("/config/setting_core.ini"));
}

QTEST_MAIN(TestCoreSettings)
#include "tst_core_settings.moc"
