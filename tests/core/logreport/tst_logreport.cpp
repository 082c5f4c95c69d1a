#include "CYqYavCore.h"
#include "YavClientCore.h"
#include "YqScramble.h"
#include "logcapture/YqLogCapture.h"

#include <QCoreApplication>
#include <QFile>
#include <QTest>

class TestLogReport : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void programIsInTheApplicationFolder();
    void userIdFallback_data();
    void userIdFallback();
    void uploaderGetsArgumentsAndTokenOnInput();
    void missingUploaderIsOnlyLogged();

private:
    QString outPath() const { return qEnvironmentVariable("YQ_FAKE_REPORT_OUT"); }
};

void TestLogReport::init()
{
    CYqYavCore* core = CYqYavCore::instance();
    core->appConfig.environment = QStringLiteral("pro");
    core->appConfig.networkUrl.yav_api_url = QStringLiteral("https://api.example.test");
    core->loginInfo.accessToken = QStringLiteral("ACCESS-TOKEN-0123456789");
    // Larger than a signed 32-bit integer can hold (2147483647), so a conversion through int would
    // show up as a negative class_id in the argument list.
    core->courseInfo.classId = 4000000000u;
    core->courseInfo.lessonId = 321;
    core->loginInfo.selfInfo.userId = QStringLiteral("777");
    core->loginInfo.lastLoginUid = QStringLiteral("555");
}

void TestLogReport::programIsInTheApplicationFolder()
{
    QCOMPARE(YavClientCore::logReportProgramPath(), QCoreApplication::applicationDirPath() + "/YqYavReport");
    QVERIFY(QFile::exists(YavClientCore::logReportProgramPath()));
}

void TestLogReport::userIdFallback_data()
{
    QTest::addColumn<QString>("own");
    QTest::addColumn<QString>("last");
    QTest::addColumn<QString>("sent");
    // With both ids present the user's own one wins; 555 is used when the own id is empty, and
    // with neither the argument is still passed, without a value.
    QTest::newRow("own id") << "777" << "555" << "--user_id=777";
    QTest::newRow("empty own id") << "" << "555" << "--user_id=555";
    QTest::newRow("neither") << "" << "" << "--user_id=";
}

void TestLogReport::userIdFallback()
{
    QFETCH(QString, own);
    QFETCH(QString, last);
    QFETCH(QString, sent);
    CYqYavCore::instance()->loginInfo.selfInfo.userId = own;
    CYqYavCore::instance()->loginInfo.lastLoginUid = last;
    // The user id is the fifth argument. value() gives an empty string for a missing index, so a
    // shorter list fails the comparison instead of crashing.
    QCOMPARE(YavClientCore::logReportArguments().value(4), sent);
}

void TestLogReport::uploaderGetsArgumentsAndTokenOnInput()
{
    QVERIFY(!outPath().isEmpty());
    // A report left by an earlier run would satisfy the wait below at once and be compared in
    // place of the new one.
    QFile::remove(outPath());
    QStringList log;
    {
        YqLogCapture capture;
        YavClientCore::startLogsReport();
        log = capture.lines();
    }
    QVERIFY2(log.contains(QStringLiteral("launch report cmd : true")), qPrintable(log.join('|')));
    // The uploader renames its finished temporary file to this path, so once the file exists its
    // content is complete.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(outPath()), 5000);
    QFile file(outPath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString received = QString::fromUtf8(file.readAll());
    const QString scrambled = encodeString(QStringLiteral("ACCESS-TOKEN-0123456789"));
    // The comparison is exact: order of the arguments, no additional ones, and a line end after
    // the key on standard input.
    const QString expected = QStringLiteral("arg:--app_environment=pro\n"
                                            "arg:--request_url=https://api.example.test/yav-vomble/ossSts/getQTToken\n"
                                            "arg:--class_id=4000000000\n"
                                            "arg:--lesson_id=321\n"
                                            "arg:--user_id=777\n"
                                            "stdin:--request_key=%1\n").arg(scrambled);
    QCOMPARE(received, expected);
    // Neither the token nor its scrambled form is on the command line or in the log.
    const QString args = received.left(received.indexOf(QLatin1String("stdin:")));
    QVERIFY(!args.contains(QLatin1String("ACCESS-TOKEN")));
    QVERIFY(!args.contains(scrambled));
    for (const QString& line : qAsConst(log)) {
        QVERIFY(!line.contains(QLatin1String("ACCESS-TOKEN")));
        QVERIFY(!line.contains(scrambled));
    }
}

void TestLogReport::missingUploaderIsOnlyLogged()
{
    const QString program = YavClientCore::logReportProgramPath();
    const QString aside = program + QStringLiteral(".aside");
    QVERIFY(QFile::rename(program, aside));
    QStringList log;
    {
        YqLogCapture capture;
        YavClientCore::startLogsReport();
        log = capture.lines();
    }
    // Put back before the log is checked, because a failing QVERIFY leaves the function and the
    // program would stay missing for later runs.
    QVERIFY(QFile::rename(aside, program));
    QVERIFY2(log.contains(QStringLiteral("launch report cmd : false")), qPrintable(log.join('|')));
}

QTEST_GUILESS_MAIN(TestLogReport)
#include "tst_logreport.moc"
