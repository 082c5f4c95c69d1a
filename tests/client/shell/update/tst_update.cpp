// The update check against a local update service, the start, cancel and error paths, and
// the update window's layout.
#include "CClientUpdate.h"
#include "CUpdateWindow.h"
#include "CYqMessageBox.h"
#include "CYqYavCore.h"
#include "YavClientGlobal.h"
#include "YqUrlOpener.h"
#include "httpserver/YqTestHttpServer.h"
#include "logcapture/YqLogCapture.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QtTest>

using Reply = YqTestHttpServer::Reply;

namespace {

// Runs the update check over real HTTP against a server in this process, then tests the window
// that shows an offer. The usual path is serve, which sets a check answer pointing to a packet,
// then runCheck, which starts the check and waits for its result signal, then showUpdate;
// offerNewVersion joins the three. Server, opened addresses and the CYqYavCore settings are
// shared, and init resets the request log, the address list and the settings, so a test sets its
// exceptions after that. Layout, dragging and placement are tested on CUpdateWindow directly,
// without the service.
const QByteArray kVersion = "1.0.28";

// The entries go in as raw JSON pairs without outer braces, for example "default":{...}. The win
// part stays empty, so whatever a test is offered has come from the mac part, on whichever
// platform the test runs.
QByteArray packetWith(const QByteArray& role, const QByteArray& entries)
{
    return "{\"mac\":{\"" + role + "\":{" + entries + "}},\"win\":{}}";
}

// The texts are pasted in without escaping, so a type or url holding a quote or a backslash would
// break the JSON of the packet.
QByteArray entry(const QByteArray& type, bool forced, const QByteArray& url = "https://download.example.test/yav.dmg")
{
    return "{\"updateType\":\"" + type + "\",\"forcedToUpdate\":" + (forced ? "true" : "false")
        + ",\"updateContent\":\"新版本\",\"macDownloadUrl\":\"" + url + "\"}";
}

// Without YQ_SCREENSHOT_DIR nothing is saved. A failed save is not reported and fails no test; the
// directory has to exist, since saving an image does not create it.
void saveShot(QWidget* widget, const QString& name)
{
    const QByteArray dir = qgetenv("YQ_SCREENSHOT_DIR");
    if (!dir.isEmpty())
        widget->grab().save(QString::fromLocal8Bit(dir) + QLatin1Char('/') + name + QStringLiteral(".png"));
}

} // namespace

class TestUpdate : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    // Qt Test calls init and cleanup around each data row, not once for a whole test function. The
    // request counts in check() rely on this, as each row must start with an empty log.
    void init();
    void cleanup();

    void check_data();
    void check();
    void grayscaleTimeoutEndsTheCheck();
    void checkUrlCaseDecidesTheMethod_data();
    void checkUrlCaseDecidesTheMethod();
    void grayscaleRequestCarriesTheClient();
    void packetQueryGetsTheTimeStamp_data();
    void packetQueryGetsTheTimeStamp();
    void badAnswersOfferNothingAndLogOnce_data();
    void badAnswersOfferNothingAndLogOnce();

    void startOpensOnlyWebAddresses_data();
    void startOpensOnlyWebAddresses();
    void cancelOfAFreeUpdateFinishesWithoutQuit();
    void cancelOfAForcedUpdateAsksFirst();
    void timeoutWhileShownShowsTheErrorPanel();
    void noUpdateShowsNothing();

    void notesAreShownAsQtDetectsThem_data();
    void notesAreShownAsQtDetectsThem();
    void windowHeightFollowsTheNotes_data();
    void windowHeightFollowsTheNotes();
    void forcedWindowHasOneCentredButton();
    void errorPanelEscapesTheLink();
    void linkOpensAndQuits();
    void dragStartsOnlyInTheTitle();
    void placement_data();
    void placement();

private:
    // Runs one check; true when it ended within the wait, with its result in `offered`.
    bool runCheck(CClientUpdate& update, bool grayscale, bool* offered, bool* forced = nullptr);
    void serve(const QByteArray& packet, const QByteArray& forcedText = "false");
    QString offerNewVersion(CClientUpdate& update, bool forced, const QByteArray& url);

    YqTestHttpServer m_server;
    QList<QUrl> m_opened;
};

void TestUpdate::initTestCase()
{
    QVERIFY2(m_server.start(), "the local update service did not start");
    YavClientGlobal::initIconFont();
    // The handler takes the place of the desktop: an address that the code under test opens ends
    // up in m_opened. Returning true reports the opening as successful, which the tests of the
    // start button and of the link need.
    YqUrlOpener::setHandler([this](const QUrl& url) {
        m_opened << url;
        return true;
    });
}

void TestUpdate::init()
{
    m_server.clearRequests();
    m_server.setDefaultReply(Reply::text("", 404));
    m_opened.clear();
    // The core is one object for the whole process, and tests overwrite its role or check address.
    // Setting the fields anew here keeps the TUTOR rows of check(), for example, from deciding
    // what a later test is offered.
    CYqYavCore* core = CYqYavCore::instance();
    core->appConfig.version = QString::fromLatin1(kVersion);
    core->appConfig.networkUrl.yav_api_url = m_server.url(QStringLiteral("/api"));
    core->appConfig.networkUrl.check_update_url = m_server.url(QStringLiteral("/setup/check.json"));
    core->loginInfo.configRole = QStringLiteral("TEACHER");
    core->loginInfo.lastLoginUid = QStringLiteral("u-42");
}

void TestUpdate::cleanup()
{
    // Objects given to deleteLater are removed only when the event loop gets to them. Both calls
    // see to that here, so windows and replies of one row do not live on into the next.
    QTest::qWait(0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The check answer carries the full address of the packet, so one check makes two requests to the
// same server. forcedText is pasted in as raw JSON: false gives a boolean, while a value with its
// own quotes gives a text, which one row of check_data needs.
void TestUpdate::serve(const QByteArray& packet, const QByteArray& forcedText)
{
    const QByteArray packetUrl = m_server.url(QStringLiteral("/packet/update.json")).toUtf8();
    m_server.setReply(QStringLiteral("/setup/check.json"),
                      Reply::json("{\"code\":0,\"data\":{\"deployment\":{\"forced\":" + forcedText + ",\"packetUrl\":\""
                                  + packetUrl + "\"}}}"));
    m_server.setReply(QStringLiteral("/packet/update.json"), Reply::json(packet));
}

bool TestUpdate::runCheck(CClientUpdate& update, bool grayscale, bool* offered, bool* forced)
{
    // The spy has to exist before the check starts. wait() looks for a signal that arrives while
    // it runs, so a result sent from inside checkUpdate itself would not count, and the call would
    // return false after 5 seconds.
    QSignalSpy result(&update, &CClientUpdate::sigCheckUpdateResult);
    update.checkUpdate(grayscale);
    if (!result.wait(5000) || result.isEmpty())
        return false;
    *offered = result.first().at(0).toBool();
    // The two flags are each other's opposite.
    if (result.first().at(1).toBool() == *offered)
        return false;
    // Copied whether or not an update is offered. Without an offer the value says nothing, which
    // is why check() compares it only for offering rows.
    if (forced)
        *forced = update.updateInfo().forced;
    return true;
}

// Returns an empty string when the window is up and otherwise the reason, so that callers can
// compare with QString() and a failure prints which step went wrong. The caller's CClientUpdate
// owns the flow from here and must outlive the test's use of the window.
QString TestUpdate::offerNewVersion(CClientUpdate& update, bool forced, const QByteArray& url)
{
    serve(packetWith("teacher", "\"default\":" + entry("REMIND", forced, url)));
    bool offered = false;
    if (!runCheck(update, false, &offered) || !offered)
        return QStringLiteral("no update offered");
    update.showUpdate(false, false);
    return update.updateWindow() ? QString() : QStringLiteral("no window");
}

void TestUpdate::check_data()
{
    QTest::addColumn<bool>("grayscale");
    QTest::addColumn<QByteArray>("grayscaleAnswer");
    QTest::addColumn<QByteArray>("role");
    QTest::addColumn<QByteArray>("deploymentForced");
    QTest::addColumn<QByteArray>("packet");
    QTest::addColumn<bool>("offered");
    QTest::addColumn<bool>("forced");
    // The number of requests that reach the check address. 0 means the grayscale gate ended the
    // check before it; the rows that pass the gate or skip it expect exactly 1.
    QTest::addColumn<int>("checkRequests");

    const QByteArray remind = packetWith("teacher", "\"default\":" + entry("REMIND", false));
    // %1 is a mark for replace, which changes a QByteArray in place, so each row works on a copy.
    // Of the gate's answers below, the value 0 alone ends the check; 1, an empty value, a missing
    // key, broken JSON and an HTTP error all let it go on.
    const QByteArray gray = "{\"code\":0,\"data\":{\"config\":{\"items\":{\"baseCheckUpgradeType\":\"%1\"}}}}";
    QTest::newRow("grayscale 0 ends the check") << true << QByteArray(gray).replace("%1", "0") << QByteArray("TEACHER")
                                                << QByteArray("false") << remind << false << false << 0;
    QTest::newRow("grayscale 1 lets the check follow") << true << QByteArray(gray).replace("%1", "1")
                                                       << QByteArray("TEACHER") << QByteArray("false") << remind << true
                                                       << false << 1;
    QTest::newRow("grayscale empty value lets the check follow")
        << true << QByteArray(gray).replace("%1", "") << QByteArray("TEACHER") << QByteArray("false") << remind << true
        << false << 1;
    QTest::newRow("grayscale without the key lets the check follow")
        << true << QByteArray("{\"code\":0,\"data\":{\"config\":{\"items\":{}}}}") << QByteArray("TEACHER")
        << QByteArray("false") << remind << true << false << 1;
    QTest::newRow("grayscale not JSON lets the check follow") << true << QByteArray("<html>") << QByteArray("TEACHER")
                                                              << QByteArray("false") << remind << true << false << 1;
    // The empty answer makes check() serve status 500 for the gate. Rows with grayscale false also
    // leave it empty, but there the gate is never asked.
    QTest::newRow("grayscale failing with an HTTP error lets the check follow")
        << true << QByteArray() << QByteArray("TEACHER") << QByteArray("false") << remind << true << false << 1;
    // The replace finds the two braces that close teacher and mac before "win". It closes teacher
    // with the first, adds a student object, and closes student and mac again. With teacher at
    // NOUPDATE and student at REMIND, an offer can only come from the student entry.
    QTest::newRow("TUTOR reads the student entries")
        << false << QByteArray() << QByteArray("TUTOR") << QByteArray("false")
        << packetWith("teacher", "\"default\":" + entry("NOUPDATE", false))
               .replace("}},\"win\"", "},\"student\":{\"default\":" + entry("REMIND", false) + "}},\"win\"")
        << true << false << 1;
    QTest::newRow("no entry for the role") << false << QByteArray() << QByteArray("TUTOR") << QByteArray("false") << remind
                                           << false << false << 1;
    // The key is the word version joined to the running version, here version1.0.28. Its NOUPDATE
    // wins over the REMIND under default, so one version can be left out of an update.
    QTest::newRow("version entry decides over default")
        << false << QByteArray() << QByteArray("TEACHER") << QByteArray("false")
        << packetWith("teacher", "\"version" + kVersion + "\":" + entry("NOUPDATE", false) + ",\"default\":"
                                     + entry("REMIND", false))
        << false << false << 1;
    // An entry that is a text and not an object can't be used, so the search goes on to default
    // instead of ending there.
    QTest::newRow("version entry as text leaves it to default")
        << false << QByteArray() << QByteArray("TEACHER") << QByteArray("false")
        << packetWith("teacher", "\"version" + kVersion + "\":\"REMIND\",\"default\":" + entry("REMIND", false)) << true
        << false << 1;
    QTest::newRow("another version's entry is not this one")
        << false << QByteArray() << QByteArray("TEACHER") << QByteArray("false")
        << packetWith("teacher", "\"version9.9.9\":" + entry("REMIND", false)) << false << false << 1;
    // Either side can force the update. Here the deployment says true and the entry false; in the
    // next row it is the other way round, and both end as forced.
    QTest::newRow("deployment forced makes the update forced")
        << false << QByteArray() << QByteArray("TEACHER") << QByteArray("true") << remind << true << true << 1;
    QTest::newRow("deployment not forced keeps the entry's forced")
        << false << QByteArray() << QByteArray("TEACHER") << QByteArray("false")
        << packetWith("teacher", "\"default\":" + entry("REMIND", true)) << true << true << 1;
    QTest::newRow("deployment forced as text counts") << false << QByteArray() << QByteArray("TEACHER")
                                                      << QByteArray("\"true\"") << remind << true << true << 1;
    // check() expects the type REMIND for each offer, so SILENCE has to be turned into it. The
    // entry without a type in the next row gets the same, with forced false.
    QTest::newRow("SILENCE is offered as a reminder")
        << false << QByteArray() << QByteArray("TEACHER") << QByteArray("false")
        << packetWith("teacher", "\"default\":" + entry("SILENCE", false)) << true << false << 1;
    QTest::newRow("entry without a type is offered")
        << false << QByteArray() << QByteArray("TEACHER") << QByteArray("false")
        << packetWith("teacher", "\"default\":{\"macDownloadUrl\":\"https://d.example.test/x\"}") << true << false << 1;
}

void TestUpdate::check()
{
    QFETCH(bool, grayscale);
    QFETCH(QByteArray, grayscaleAnswer);
    QFETCH(QByteArray, role);
    QFETCH(QByteArray, deploymentForced);
    QFETCH(QByteArray, packet);
    QFETCH(bool, offered);
    QFETCH(bool, forced);
    QFETCH(int, checkRequests);

    CYqYavCore::instance()->loginInfo.configRole = QString::fromLatin1(role);
    m_server.setReply(QStringLiteral("/api/yav-config/config/whole/sync"),
                      grayscaleAnswer.isEmpty() ? Reply::text("", 500) : Reply::json(grayscaleAnswer));
    serve(packet, deploymentForced);

    CClientUpdate update(nullptr);
    bool gotOffered = false;
    bool gotForced = false;
    QVERIFY2(runCheck(update, grayscale, &gotOffered, &gotForced), "the check gave no single result");
    // gotOffered starts as false, but runCheck has written it by now: a check without a result has
    // already failed in the line before.
    QCOMPARE(gotOffered, offered);
    // Each of these is an answer of the service, offering or not.
    QVERIFY(!update.checkFailed());
    if (offered) {
        QCOMPARE(gotForced, forced);
        QCOMPARE(update.updateInfo().type, QStringLiteral("REMIND"));
    }
    QCOMPARE(m_server.requests(QStringLiteral("/setup/check.json")).size(), checkRequests);
    QCOMPARE(m_server.requests(QStringLiteral("/api/yav-config/config/whole/sync")).size(), grayscale ? 1 : 0);
}

void TestUpdate::grayscaleTimeoutEndsTheCheck()
{
    // The answer comes after 800 ms and the request gives up after 200. The 1200 ms of waiting
    // after the first result reach well past the late answer, so a second result or a check
    // request caused by it would be counted.
    m_server.setReply(QStringLiteral("/api/yav-config/config/whole/sync"), Reply::json("{}").delayed(800));
    serve(packetWith("teacher", "\"default\":" + entry("REMIND", false)));
    CClientUpdate update(nullptr);
    update.setRequestTimeoutMs(200);
    QSignalSpy result(&update, &CClientUpdate::sigCheckUpdateResult);
    update.checkUpdate(true);
    QVERIFY(result.wait(2000));
    QCOMPARE(result.first().at(0).toBool(), false);
    QVERIFY(update.checkFailed());
    // Previously the late answer went on to the check request and gave a second result.
    QTest::qWait(1200);
    QCOMPARE(result.size(), 1);
    QCOMPARE(m_server.requests(QStringLiteral("/setup/check.json")).size(), 0);
}

void TestUpdate::checkUrlCaseDecidesTheMethod_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("method");
    QTest::newRow(".json is fetched") << QStringLiteral("/setup/check.json") << QByteArray("GET");
    // The suffix is compared with its letter case. Only a lower-case .json is treated as a file to
    // fetch; .JSON gets the same POST as an address with no suffix.
    QTest::newRow(".JSON is posted") << QStringLiteral("/setup/check.JSON") << QByteArray("POST");
    QTest::newRow("no suffix is posted") << QStringLiteral("/setup/sync") << QByteArray("POST");
}

void TestUpdate::checkUrlCaseDecidesTheMethod()
{
    QFETCH(QString, path);
    QFETCH(QByteArray, method);
    CYqYavCore::instance()->appConfig.networkUrl.check_update_url = m_server.url(path);
    // The packetUrl is empty, so no packet is served here and the check has to end without an
    // offer. The request itself is what this test looks at.
    m_server.setReply(path, Reply::json("{\"code\":\"0\",\"data\":{\"deployment\":{\"packetUrl\":\"\"}}}"));
    CClientUpdate update(nullptr);
    bool offered = true;
    QVERIFY(runCheck(update, false, &offered));
    QVERIFY(!offered);
    const auto requests = m_server.requests(path);
    QCOMPARE(requests.size(), 1);
    QCOMPARE(requests.first().method, method);
    QCOMPARE(requests.first().header("content-type"), QByteArray("application/json"));
    if (method == "GET") {
        QVERIFY(requests.first().body.isEmpty());
    } else {
        // toString() gives an empty text for a JSON number, so these lines also require the values
        // to be sent as texts: "1101", not 1101.
        const QJsonObject body = QJsonDocument::fromJson(requests.first().body).object();
        QCOMPARE(body.value(QStringLiteral("cltVersion")).toString(), QString::fromLatin1(kVersion));
        QCOMPARE(body.value(QStringLiteral("cltChannel")).toString(), QStringLiteral("18000"));
        QCOMPARE(body.value(QStringLiteral("pid")).toString(), QStringLiteral("1101"));
    }
}

void TestUpdate::grayscaleRequestCarriesTheClient()
{
    // The code 1 is no usable answer from the gate, so the check goes on. serve() gives it
    // something to end on, since runCheck fails when no result comes.
    m_server.setReply(QStringLiteral("/api/yav-config/config/whole/sync"), Reply::json("{\"code\":1}"));
    serve(packetWith("teacher", "\"default\":" + entry("NOUPDATE", false)));
    CClientUpdate update(nullptr);
    bool offered = true;
    QVERIFY(runCheck(update, true, &offered));
    const auto requests = m_server.requests(QStringLiteral("/api/yav-config/config/whole/sync"));
    QCOMPARE(requests.size(), 1);
    QCOMPARE(requests.first().method, QByteArray("POST"));
    const QJsonObject body = QJsonDocument::fromJson(requests.first().body).object();
    QCOMPARE(body.value(QStringLiteral("uuid")).toString(), QStringLiteral("u-42"));
    // The gate is asked under another pid than the one in the body of the check request, which is
    // 1101. uuid is the last login's id, set to u-42 in init().
    QCOMPARE(body.value(QStringLiteral("pid")).toString(), QStringLiteral("11783"));
    QCOMPARE(body.value(QStringLiteral("cltVersion")).toString(), QString::fromLatin1(kVersion));
}

void TestUpdate::packetQueryGetsTheTimeStamp_data()
{
    QTest::addColumn<QString>("packetUrl");
    QTest::addColumn<QString>("expected");
    QTest::newRow("no query") << QStringLiteral("https://h.example.test/p.json")
                              << QStringLiteral("https://h.example.test/p.json?ts=1700000000");
    QTest::newRow("a query already") << QStringLiteral("https://h.example.test/p.json?channel=3")
                                     << QStringLiteral("https://h.example.test/p.json?channel=3&ts=1700000000");
}

void TestUpdate::packetQueryGetsTheTimeStamp()
{
    QFETCH(QString, packetUrl);
    QFETCH(QString, expected);
    // The time is passed in, so the whole address can be compared: the stamp follows a question
    // mark when there is no query yet, and an ampersand when there is one.
    QCOMPARE(CClientUpdate::packetRequestUrl(packetUrl, 1700000000), expected);

    // The same on the wire: the server sees the earlier query intact beside the time stamp.
    const QByteArray url = m_server.url(QStringLiteral("/packet/q.json")).toUtf8() + (packetUrl.contains('?') ? "?channel=3" : "");
    m_server.setReply(QStringLiteral("/setup/check.json"),
                      Reply::json("{\"code\":0,\"data\":{\"deployment\":{\"packetUrl\":\"" + url + "\"}}}"));
    m_server.setReply(QStringLiteral("/packet/q.json"), Reply::json(packetWith("teacher", "\"default\":" + entry("REMIND", false))));
    CClientUpdate update(nullptr);
    bool offered = false;
    QVERIFY(runCheck(update, false, &offered));
    QVERIFY(offered);
    // value(0) gives an empty request when none arrived, so the test fails at the ts check instead
    // of reading past the list. The real clock is used on the wire, so ts is only required to be
    // there.
    const auto request = m_server.requests(QStringLiteral("/packet/q.json")).value(0);
    QVERIFY(!request.queryItem(QStringLiteral("ts")).isEmpty());
    QCOMPARE(request.queryItem(QStringLiteral("channel")), packetUrl.contains('?') ? QStringLiteral("3") : QString());
}

void TestUpdate::badAnswersOfferNothingAndLogOnce_data()
{
    QTest::addColumn<QByteArray>("checkAnswer");
    QTest::addColumn<QByteArray>("packet");
    QTest::addColumn<QString>("logged");
    QTest::addColumn<bool>("failed"); // no answer, as against an answer that offers nothing
    // The @ is a mark for the packet's address, which is known only once the server runs. Answers
    // without it never lead to a packet, so their packet column stays empty.
    const QByteArray good = "{\"code\":0,\"data\":{\"deployment\":{\"packetUrl\":\"@\"}}}";
    QTest::newRow("check answer not JSON") << QByteArray("not json {") << QByteArray() << QStringLiteral("error_from_json")
                                           << true;
    // This is valid JSON of the wrong kind. It is logged as not_json, while text that can't be
    // parsed is logged as error_from_json.
    QTest::newRow("check answer an array") << QByteArray("[1,2]") << QByteArray() << QStringLiteral("not_json") << true;
    QTest::newRow("check code 1") << QByteArray("{\"code\":1}") << QByteArray() << QStringLiteral("check update finished:")
                                  << true;
    // The log text is the same as for code 1, but the service did answer with code 0. It counts as
    // nothing to offer and not as a failed check.
    QTest::newRow("no deployment") << QByteArray("{\"code\":0,\"data\":{}}") << QByteArray()
                                   << QStringLiteral("check update finished:") << false;
    QTest::newRow("packet not JSON") << good << QByteArray("<xml/>") << QStringLiteral("request update config: error_from_json")
                                     << true;
    QTest::newRow("packet without mac") << good << QByteArray("{\"win\":{}}")
                                        << QStringLiteral("request update config: no entry for teacher") << false;
    QTest::newRow("packet role without entries") << good << QByteArray("{\"mac\":{\"teacher\":{}}}")
                                                 << QStringLiteral("request update config: no usable entry") << false;
}

void TestUpdate::badAnswersOfferNothingAndLogOnce()
{
    QFETCH(QByteArray, checkAnswer);
    QFETCH(QByteArray, packet);
    QFETCH(QString, logged);
    QFETCH(bool, failed);
    checkAnswer.replace("@", m_server.url(QStringLiteral("/packet/bad.json")).toUtf8());
    m_server.setReply(QStringLiteral("/setup/check.json"), Reply::json(checkAnswer));
    m_server.setReply(QStringLiteral("/packet/bad.json"), Reply::json(packet));
    YqLogCapture log;
    CClientUpdate update(nullptr);
    bool offered = true;
    QVERIFY(runCheck(update, false, &offered));
    QVERIFY(!offered);
    QCOMPARE(update.checkFailed(), failed);
    int count = 0;
    for (const QString& line : log.lines())
        count += line.contains(logged) ? 1 : 0;
    // Exactly one line: 0 would mean the cause went unlogged, and 2 that one bad answer was
    // reported on two levels.
    QCOMPARE(count, 1);
}

void TestUpdate::startOpensOnlyWebAddresses_data()
{
    QTest::addColumn<QByteArray>("url");
    QTest::addColumn<bool>("opens");
    QTest::newRow("https") << QByteArray("https://download.example.test/yav.dmg") << true;
    QTest::newRow("http") << QByteArray("http://download.example.test/yav.dmg") << true;
    QTest::newRow("file") << QByteArray("file:///etc/passwd") << false;
    QTest::newRow("javascript") << QByteArray("javascript:alert(1)") << false;
    QTest::newRow("a program") << QByteArray("/usr/bin/xterm") << false;
    QTest::newRow("empty") << QByteArray("") << false;
}

void TestUpdate::startOpensOnlyWebAddresses()
{
    QFETCH(QByteArray, url);
    QFETCH(bool, opens);
    CClientUpdate update(nullptr);
    // The offer is made whatever the address is. The address is judged only when the user starts
    // the update, so the refused rows reach the window too.
    QCOMPARE(offerNewVersion(update, false, url), QString());
    QSignalSpy finished(&update, &CClientUpdate::sigUpdateFinished);
    YqLogCapture log;
    update.onStartUpdate();
    if (opens) {
        QCOMPARE(m_opened, QList<QUrl>{QUrl(QString::fromLatin1(url))});
        QCOMPARE(finished.size(), 1);
        QCOMPARE(finished.first().at(0).toBool(), true);
        // After a successful opening the window is still there; the signal alone tells the owner
        // to go on.
        QVERIFY(update.updateWindow()->isVisible());
    } else {
        QVERIFY(m_opened.isEmpty());
        // A refused address does not finish the update: the user stays at the error panel, which
        // gives the code 100014 and no link, because the refused address must not be offered as
        // one.
        QCOMPARE(finished.size(), 0);
        auto* panel = update.updateWindow()->findChild<QWidget*>(QStringLiteral("UpdateErrorPanel"));
        QVERIFY(panel && panel->isVisible());
        const QString text = update.updateWindow()->findChild<QLabel*>(QStringLiteral("UpdateErrorMessage"))->text();
        QVERIFY2(text.contains(QStringLiteral("(100014)")), qPrintable(text));
        QVERIFY2(!text.contains(QStringLiteral("href")), qPrintable(text));
        QVERIFY(log.anyContains(QStringLiteral("processUpdateError : 100014")));
        saveShot(update.updateWindow(), QStringLiteral("update-error"));
        // Retry gives the same.
        update.onRetryUpdate();
        QVERIFY(m_opened.isEmpty());
    }
}

void TestUpdate::cancelOfAFreeUpdateFinishesWithoutQuit()
{
    CClientUpdate update(nullptr);
    QCOMPARE(offerNewVersion(update, false, "https://d.example.test/x"), QString());
    QPointer<CUpdateWindow> window = update.updateWindow();
    QSignalSpy finished(&update, &CClientUpdate::sigUpdateFinished);
    // The window must still exist while the signal is being handled. After the click
    // updateWindow() is already null, but the object itself goes a little later through the event
    // loop, which is why the last line waits for it.
    connect(&update, &CClientUpdate::sigUpdateFinished, this, [&] { QVERIFY(window); });
    window->findChild<QPushButton*>(QStringLiteral("UpdateCloseGlyph"))->click();
    QCOMPARE(finished.size(), 1);
    QCOMPARE(finished.first().at(0).toBool(), false);
    QVERIFY(!update.updateWindow());
    QTRY_VERIFY(!window);
}

void TestUpdate::cancelOfAForcedUpdateAsksFirst()
{
    CClientUpdate update(nullptr);
    QCOMPARE(offerNewVersion(update, true, "https://d.example.test/x"), QString());
    QPointer<CUpdateWindow> window = update.updateWindow();
    QSignalSpy finished(&update, &CClientUpdate::sigUpdateFinished);

    update.onCancelUpdate();
    QPointer<CYqMessageBox> box = window->findChild<CYqMessageBox*>(QStringLiteral("ForcedUpdateConfirm"));
    QVERIFY(box);
    QVERIFY(!box->hasMask());
    QCOMPARE(box->msgLine()->text(), QStringLiteral("本次更新为强制更新版本，您必须更新后才可以进入软件，确认退出？"));
    QCOMPARE(box->leftBt()->text(), QStringLiteral("取消"));
    QCOMPARE(box->rightBt()->text(), QStringLiteral("确定"));
    saveShot(box, QStringLiteral("update-forced-confirm"));
    box->leftBt()->click(); // closes the box, nothing else
    // The old box has to be gone before the second round. The box is looked up by object name
    // among the window's children, so one still waiting for deletion could be found again and
    // clicked.
    QTRY_VERIFY(!box);
    QCOMPARE(finished.size(), 0);
    QVERIFY(update.updateWindow());

    update.onCancelUpdate();
    box = window->findChild<CYqMessageBox*>(QStringLiteral("ForcedUpdateConfirm"));
    QVERIFY(box);
    box->rightBt()->click(); // the confirm button
    QCOMPARE(finished.size(), 1);
    // True after the confirmed refusal of a forced update, false when a free one was closed in the
    // test before. A receiver can tell from this argument which of the two happened.
    QCOMPARE(finished.first().at(0).toBool(), true);
    QTRY_VERIFY(!window);
}

void TestUpdate::timeoutWhileShownShowsTheErrorPanel()
{
    CClientUpdate update(nullptr);
    QCOMPARE(offerNewVersion(update, false, "https://d.example.test/x"), QString());
    // The answer is due after 3000 ms and the test waits at most 2000 for the panel, so only the
    // 150 ms time limit can bring it up. The panel shows the code 0 and no link, since no address
    // was refused here.
    m_server.setReply(QStringLiteral("/setup/check.json"), Reply::json("{}").delayed(3000));
    update.setRequestTimeoutMs(150);
    update.checkUpdate(false);
    auto* panel = update.updateWindow()->findChild<QWidget*>(QStringLiteral("UpdateErrorPanel"));
    QTRY_VERIFY_WITH_TIMEOUT(panel->isVisible(), 2000);
    const QString text = update.updateWindow()->findChild<QLabel*>(QStringLiteral("UpdateErrorMessage"))->text();
    QVERIFY(text.contains(QStringLiteral("(0)")));
    QVERIFY(!text.contains(QStringLiteral("href")));
}

void TestUpdate::noUpdateShowsNothing()
{
    serve(packetWith("teacher", "\"default\":" + entry("NOUPDATE", false)));
    CClientUpdate update(nullptr);
    bool offered = true;
    QVERIFY(runCheck(update, false, &offered));
    QVERIFY(!offered);
    // Without an offer the call makes no window. With the first argument true it makes one
    // although the check found nothing.
    update.showUpdate(false, false);
    QVERIFY(!update.updateWindow());
    update.showUpdate(true, false); // forced to a reminder
    QVERIFY(update.updateWindow());
}

void TestUpdate::notesAreShownAsQtDetectsThem_data()
{
    QTest::addColumn<QByteArray>("content"); // as the update packet carries it
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("bold");
    // Previously notes with markup showed their tags.
    QTest::newRow("markup") << QByteArray("<p>修复了<b>白板</b>问题</p>") << QStringLiteral("修复了白板问题") << true;
    // The doubled backslash leaves \n in the JSON text, which the JSON reader turns into a line
    // break. The text must come through as two lines and not be read as markup.
    QTest::newRow("plain text") << QByteArray("1.修复了问题\\n2.提升了稳定性")
                                << QStringLiteral("1.修复了问题\n2.提升了稳定性") << false;
    QTest::newRow("a lone angle bracket") << QByteArray("延时 < 100ms") << QStringLiteral("延时 < 100ms") << false;
}

void TestUpdate::notesAreShownAsQtDetectsThem()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, shown);
    QFETCH(bool, bold);
    QByteArray offer = entry("REMIND", false);
    // This works only while the pasted text matches the one entry() writes. If that changes,
    // replace finds nothing, and the comparison of the shown text fails.
    offer.replace("\"updateContent\":\"新版本\"", "\"updateContent\":\"" + content + "\"");
    serve(packetWith("teacher", "\"default\":" + offer));
    CClientUpdate update(nullptr);
    bool offered = false;
    QVERIFY(runCheck(update, false, &offered));
    QVERIFY(offered);
    update.showUpdate(false, false);
    QVERIFY(update.updateWindow());
    auto* box = update.updateWindow()->findChild<QTextEdit*>(QStringLiteral("UpdateNotes"));
    QCOMPARE(box->toPlainText(), shown);
    // toPlainText drops formatting, so bold is looked for in the document itself: each block is
    // walked fragment by fragment, and one weight above normal is enough.
    bool anyBold = false;
    for (QTextBlock block = box->document()->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            anyBold = anyBold || it.fragment().charFormat().fontWeight() > QFont::Normal;
    QCOMPARE(anyBold, bold);
    saveShot(update.updateWindow(), QStringLiteral("update-notes-") + QString::fromLatin1(QTest::currentDataTag()).replace(' ', '-'));
    update.updateWindow()->findChild<QPushButton*>(QStringLiteral("UpdateCloseGlyph"))->click();
}

void TestUpdate::windowHeightFollowsTheNotes_data()
{
    QTest::addColumn<QString>("notes");
    QTest::addColumn<int>("notesHeight");
    QTest::addColumn<int>("windowHeight");
    // The notes box stays between 155 and 245 pixels, and the window is 275 higher: 155 gives 430
    // and 245 gives 520. The 40 lines below would need more, so they stop at the upper limit.
    QTest::newRow("one line") << QStringLiteral("修复了一些问题") << 155 << 430;
    QString many;
    for (int i = 0; i < 40; ++i)
        many += QStringLiteral("第%1条：改进了课堂的稳定性\n").arg(i);
    QTest::newRow("very long") << many << 245 << 520;
}

void TestUpdate::windowHeightFollowsTheNotes()
{
    QFETCH(QString, notes);
    QFETCH(int, notesHeight);
    QFETCH(int, windowHeight);
    CUpdateWindow window(notes, false, nullptr, false);
    QCOMPARE(window.size(), QSize(380, 430));
    window.show();
    window.showContentWidget();
    auto* box = window.findChild<QTextEdit*>(QStringLiteral("UpdateNotes"));
    QCOMPARE(box->height(), notesHeight);
    QCOMPARE(window.height(), windowHeight);
    QCOMPARE(window.width(), 380);
    auto* cancel = window.findChild<QPushButton*>(QStringLiteral("UpdateCancel"));
    auto* update = window.findChild<QPushButton*>(QStringLiteral("UpdateNow"));
    // The buttons move down with the notes, always 194 below their height: at 349 for one line and
    // at 439 for the long text.
    QCOMPARE(cancel->pos(), QPoint(60, notesHeight + 194));
    QCOMPARE(update->pos(), QPoint(190, notesHeight + 194));
    saveShot(&window, QStringLiteral("update-window-") + QString::number(notesHeight));
}

void TestUpdate::forcedWindowHasOneCentredButton()
{
    CUpdateWindow window(QStringLiteral("必须更新"), true, nullptr, true);
    QCOMPARE(window.windowModality(), Qt::ApplicationModal);
    window.show();
    window.showContentWidget();
    QVERIFY(!window.findChild<QPushButton*>(QStringLiteral("UpdateCancel"))->isVisible());
    QCOMPARE(window.findChild<QPushButton*>(QStringLiteral("UpdateNow"))->x(), 125);
    QSignalSpy cancel(&window, &CUpdateWindow::sigCancelUpdate);
    window.findChild<QPushButton*>(QStringLiteral("UpdateCloseGlyph"))->click();
    // The close glyph of a forced window still only signals. The question whether to quit is asked
    // by CClientUpdate, as the forced cancel test shows, so the window does not decide it.
    QCOMPARE(cancel.size(), 1);
    saveShot(&window, QStringLiteral("update-window-forced"));
}

void TestUpdate::errorPanelEscapesTheLink()
{
    CUpdateWindow window(QStringLiteral("x"), false, nullptr, false);
    window.show();
    // The link tries to end its attribute with a quote and bring in a tag. In the label the
    // ampersand, quote and brackets must appear as entities, so the text stays inside the href.
    window.showAbnormalWidget(QStringLiteral("100014"), QStringLiteral("https://d.example.test/a?b=1&c=\"><img src=x>"));
    QCOMPARE(window.height(), 238);
    auto* label = window.findChild<QLabel*>(QStringLiteral("UpdateErrorMessage"));
    const QString text = label->text();
    QVERIFY(text.startsWith(QStringLiteral("非常抱歉，更新不成功，您可重新尝试更新哦(100014)<a href = ")));
    QVERIFY2(!text.contains(QStringLiteral("<img")), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("&amp;c=&quot;&gt;&lt;img")));
    // isVisible() also needs the window to be shown, hence show() above. The error panel replaces
    // the notes and takes the close glyph away, leaving the retry button to go on with.
    QVERIFY(!window.findChild<QWidget*>(QStringLiteral("UpdateContentPanel"))->isVisible());
    QVERIFY(!window.findChild<QPushButton*>(QStringLiteral("UpdateCloseGlyph"))->isVisible());
    QSignalSpy retry(&window, &CUpdateWindow::sigRetryUpdate);
    window.findChild<QPushButton*>(QStringLiteral("UpdateRetry"))->click();
    QCOMPARE(retry.size(), 1);
}

void TestUpdate::linkOpensAndQuits()
{
    CUpdateWindow window(QStringLiteral("x"), false, nullptr, false);
    QSignalSpy quit(&window, &CUpdateWindow::sigQuitApp);
    window.openUrl(QStringLiteral("https://d.example.test/yav.dmg"));
    QCOMPARE(m_opened, QList<QUrl>{QUrl(QStringLiteral("https://d.example.test/yav.dmg"))});
    QCOMPARE(quit.size(), 1);
    QCOMPARE(quit.first().at(0).toBool(), true);
}

void TestUpdate::dragStartsOnlyInTheTitle()
{
    CUpdateWindow window(QStringLiteral("x"), false, nullptr, false);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QPoint start = window.pos();
    // Below the top 50 pixels: no drag.
    QTest::mousePress(&window, Qt::LeftButton, {}, QPoint(100, 60));
    // The event is built by hand so that it carries the left button as held, which a drag needs,
    // and a global position that matches the window's present place.
    QMouseEvent move(QEvent::MouseMove, QPoint(140, 100), window.mapToGlobal(QPoint(140, 100)), Qt::NoButton,
                     Qt::LeftButton, {});
    QCoreApplication::sendEvent(&window, &move);
    QTest::mouseRelease(&window, Qt::LeftButton, {}, QPoint(140, 100));
    QCOMPARE(window.pos(), start);
    // In the title: the window follows.
    QTest::mousePress(&window, Qt::LeftButton, {}, QPoint(100, 20));
    // The pointer goes from (100, 20) to (130, 60), so the window has to move by 30 and 40. The
    // move ends below the title: where the button was pressed decides, not where the pointer is
    // now.
    QMouseEvent drag(QEvent::MouseMove, QPoint(130, 60), window.mapToGlobal(QPoint(130, 60)), Qt::NoButton,
                     Qt::LeftButton, {});
    QCoreApplication::sendEvent(&window, &drag);
    QTest::mouseRelease(&window, Qt::LeftButton, {}, QPoint(130, 60));
    QCOMPARE(window.pos(), start + QPoint(30, 40));
}

void TestUpdate::placement_data()
{
    QTest::addColumn<QRect>("parent");
    QTest::addColumn<QRect>("screen");
    QTest::addColumn<QPoint>("expected");
    const QRect first(0, 0, 1920, 1080);
    // The top left corner lies 180 left of and 205 above the centre that was chosen: 960 - 180 =
    // 780 and 540 - 205 = 335.
    QTest::newRow("no parent") << QRect() << first << QPoint(960 - 180, 540 - 205);
    QTest::newRow("centred on the parent") << QRect(100, 100, 1000, 800) << first << QPoint(100 + 500 - 180, 100 + 400 - 205);
    // The parent's centre is at x = 100, which would put the window at -80, off the screen. It is
    // then centred on the screen instead of being pushed back to the edge.
    QTest::newRow("parent near the left edge") << QRect(0, 100, 200, 800) << first << QPoint(960 - 180, 540 - 205);
    // A screen right of and below another: its own limits and centre, not those of one at (0, 0).
    const QRect away(1920, 200, 1440, 900);
    QTest::newRow("no parent, screen away") << QRect() << away << QPoint(1920 + 720 - 180, 200 + 450 - 205);
    QTest::newRow("centred on the parent, screen away") << QRect(2000, 250, 1000, 800) << away
                                                        << QPoint(2000 + 500 - 180, 250 + 400 - 205);
    // The parent's centre is at y = 1100, so the window would start at 895 and, being twice 205
    // high, end at 1305. This screen ends at 200 + 900 = 1100, so the screen's centre is used, at
    // (2460, 445).
    QTest::newRow("parent past that screen's bottom") << QRect(2000, 700, 1000, 800) << away
                                                      << QPoint(1920 + 720 - 180, 200 + 450 - 205);
}

void TestUpdate::placement()
{
    QFETCH(QRect, parent);
    QFETCH(QRect, screen);
    QFETCH(QPoint, expected);
    QWidget owner;
    // A null rectangle stands for no parent and is passed on as a null pointer. Otherwise the
    // owner is shown first, so that its geometry is in force when placement reads it. The screen
    // is an argument, so the result does not depend on the display the test runs on.
    if (!parent.isNull()) {
        owner.setGeometry(parent);
        owner.show();
        QVERIFY(QTest::qWaitForWindowExposed(&owner));
    }
    QCOMPARE(CUpdateWindow::placement(parent.isNull() ? nullptr : &owner, screen), expected);
}

QTEST_MAIN(TestUpdate)
#include "tst_update.moc"
