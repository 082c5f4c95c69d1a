// The client signs in and enters a lesson against the local backend.
#include "../../../support/localrun/LocalRunChecks.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <signal.h>
#include <unistd.h>

namespace {
// Each step waits for its sign on a busy machine; the start-up brings up the whole local backend.
constexpr int kStartMs = 90000;
constexpr int kStepMs = 60000;
} // namespace

class LobbyE2eTest : public QObject {
    Q_OBJECT

private slots:
    void signsInAndEntersLesson();

private:
    static QString readAll(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
};

void LobbyE2eTest::signsInAndEntersLesson()
{
    const QString source = qEnvironmentVariable("YQ_SOURCE_DIR");
    const QString client = qEnvironmentVariable("YQ_CLIENT_PROGRAM");
    const QString missing = localrun::missingPieces(source, client);
    QVERIFY2(missing.isEmpty(), qPrintable(missing));

    QTemporaryDir runDir;
    QVERIFY(runDir.isValid());
    QProcess run;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("YQ_LOCAL_AUTO"), QStringLiteral("1"));
    env.insert(QStringLiteral("YQ_LOCAL_BAD_SIGN_INS"), QStringLiteral("1"));
    env.insert(QStringLiteral("YQ_LOCAL_DIR"), runDir.path());
    env.insert(QStringLiteral("YQ_CLIENT"), client);
    if (geteuid() == 0)
        env.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
    run.setProcessEnvironment(env);
    run.setProcessChannelMode(QProcess::MergedChannels);
    QString output;
    connect(&run, &QProcess::readyRead, this, [&] { output += QString::fromUtf8(run.readAll()); });
    run.start(QStringLiteral("bash"), {source + QStringLiteral("/scripts/run-local.sh")});
    QVERIFY2(run.waitForStarted(5000), qPrintable(run.errorString()));
    const auto stop = localrun::endsWithTheTest(run, runDir, output);

    const QString httpLog = runDir.path() + QStringLiteral("/http.log");
    const auto requested = [&](const char* method, const char* path) {
        return readAll(httpLog).contains(
            QStringLiteral("\"method\": \"%1\", \"path\": \"%2\"").arg(QLatin1String(method), QLatin1String(path)));
    };
    const QString configDir = runDir.path() + QStringLiteral("/data/YqYavClient/config");
    // Sign-in page loaded. Bad sign-in replies (wrong types, HTTP error, members missing, no reply
    // in time) each leave a message in the page and the client untouched; then the page signs in.
    QTRY_VERIFY_WITH_TIMEOUT(requested("GET", "/login-server/"), kStartMs);
    const struct {
        const char* mobile;
        const char* message;
    } failures[] = {{"13800000001", "登录失败，返回的数据不完整"},
                    {"13800000002", "登录失败，请稍后重试（500）"},
                    {"13800000003", "登录失败，返回的数据不完整"},
                    {"13800000004", "登录超时，请检查网络后重试"}};
    for (const auto& failure : failures) {
        const QString line = QStringLiteral(R"({"event": "status", "mobile": "%1", "text": "%2"})")
                                 .arg(QLatin1String(failure.mobile), QString::fromUtf8(failure.message));
        QTRY_VERIFY2_WITH_TIMEOUT(readAll(httpLog).contains(line), qPrintable(line), kStepMs);
        QVERIFY2(!output.contains(QLatin1String("loginSuccess")), "a failed sign-in reached the client");
        QVERIFY2(!QFile::exists(configDir + QStringLiteral("/userinfo.ini"))
                     || !readAll(configDir + QStringLiteral("/userinfo.ini")).contains(QLatin1String(failure.mobile)),
                 "a failed sign-in was written to the settings");
    }
    QTRY_VERIFY_WITH_TIMEOUT(output.contains(QLatin1String("receiveMessage: sendMessageToQt loginSuccess")), kStepMs);
    QTRY_VERIFY_WITH_TIMEOUT(requested("GET", "/home-server/"), kStepMs);
    // The sign-in's follow-up requests: the user's custom configuration (applied inside the
    // config folder) and the device report.
    QTRY_VERIFY_WITH_TIMEOUT(requested("GET", "/userconfig/90001/custom_config.json"), kStepMs);
    QTRY_VERIFY_WITH_TIMEOUT(readAll(configDir + QStringLiteral("/local_backend.ini")).contains(QLatin1String("user=90001")),
                             kStepMs);
    QTRY_VERIFY_WITH_TIMEOUT(requested("POST", "/yav-api/yav-device/device/pushDeviceInfo"), kStepMs);
    // The lobby page fetched and showed the lessons, watched the first one's replay in the replay
    // window (a mark saved, then closed: the lobby page reloads), then entered it.
    QTRY_VERIFY_WITH_TIMEOUT(requested("GET", "/home-server/api/lessons"), kStepMs);
    // The lesson's clip plays in the courseware player over the lobby, then the page closes it.
    QTRY_VERIFY_WITH_TIMEOUT(output.contains(QLatin1String("receiveMessage: sendMessageToQt openPlayer")), kStepMs);
    QTRY_VERIFY_WITH_TIMEOUT(output.contains(QLatin1String("CVideoPlayerWidget::videoPlayerModeGL: false")), kStepMs);
    QTRY_VERIFY_WITH_TIMEOUT(requested("GET", "/local/media/lesson-clip.mp4"), kStepMs);
    QTRY_VERIFY_WITH_TIMEOUT(output.contains(QLatin1String("receiveMessage: sendMessageToQt closePlayer")), kStepMs);
    QTRY_VERIFY_WITH_TIMEOUT(requested("GET", "/home-server/replay"), kStepMs);
    QTRY_VERIFY_WITH_TIMEOUT(requested("POST", "/yav-api/yv-lec/preClass/tag/add"), kStepMs);
    QTRY_VERIFY_WITH_TIMEOUT(readAll(httpLog).contains(QLatin1String(R"({"event": "status", "mobile": "", "text": "mark saved"})")),
                             kStepMs);
    QTRY_VERIFY_WITH_TIMEOUT(output.contains(QStringLiteral("在yavwindow中 关闭回放窗口")), kStepMs);
    QTRY_VERIFY_WITH_TIMEOUT(output.contains(QLatin1String("receiveMessage: sendMessageToQt enterDovivav")), kStepMs);
    QTRY_VERIFY_WITH_TIMEOUT(output.contains(QLatin1String("CYqYavCore:  1001")), kStepMs);
    // A student's lesson entry asks which skins the user owns.
    QTRY_VERIFY_WITH_TIMEOUT(requested("POST", "/yav-api/yv-lec/mgmt/virtual_commodity/queryUserUsingSkin"), kStepMs);
    // The classroom window opens for the entered lesson.
    QTRY_VERIFY_WITH_TIMEOUT(output.contains(QLatin1String("classroom window: lesson 2001 as")), kStepMs);
    QVERIFY2(!output.contains(QLatin1String("window is not in this build")), "no classroom window was made");
    QVERIFY2(!output.contains(QLatin1String("local-token")), "the access token reached the log");
    // Sanitised builds: the client ran without a sanitizer report.
    for (const char* report : {"runtime error:", "ERROR: AddressSanitizer"})
        QVERIFY2(!output.contains(QLatin1String(report)), report);

    // Quitting the script (as when the client quits) stops both servers.
    ::kill(static_cast<pid_t>(run.processId()), SIGTERM);
    QVERIFY(run.waitForFinished(kStepMs));
    const QString roomLog = readAll(runDir.path() + QStringLiteral("/room.log"));
    QVERIFY2(roomLog.contains(QLatin1String("\"listening\"")), qPrintable(roomLog));
}

QTEST_GUILESS_MAIN(LobbyE2eTest)
#include "lobby_e2e_test.moc"
