// Replays and players opened from the lobby: the replay address and lesson record, one replay
// window at a time, its close requests and marks, and the media players over the lobby.
#include "CMediaPlayerManager.h"
#include "CNetworkDetection.h"
#include "CReplayWidget.h"
#include "CToastMessage.h"
#include "CYavWindow.h"
#include "CYqNetworkRequest.h"
#include "CYqYavCore.h"
#include "LobbyPanelTest.h"
#include "YavClientGlobal.h"
#include "logcapture/YqLogCapture.h"

#include <QFile>
#include <QLabel>
#include <QSignalSpy>
#include <QUrlQuery>
#include <QtTest>

using namespace LobbyTest;

namespace {
// Sends page messages to a real lobby window and follows what they open: replay windows, media
// players and uploads to a local server. One lobby window serves the test functions, and the first
// replay stays open from replayOpensInPlaceOfTheLobby through the mark tests until
// closeRequestsGoToTheLobby closes it, so the functions depend on their order. Page messages
// arrive asynchronously; the tests wait with settle, a page log count or a QTRY check before they
// look at the outcome.
const QString kToQt = QStringLiteral("sendMessageToQt");
const QString kTagPath = QStringLiteral("/api/yv-lec/preClass/tag/add");

// Collects the texts of non-empty labels in all toasts below the window, at any depth, as
// findChildren searches recursively by default. Toasts still there from earlier steps are
// included, so a caller clears them first when it wants to see one step's toast.
QStringList toastTexts(QWidget* window)
{
    QStringList texts;
    for (CToastMessage* toast : window->findChildren<CToastMessage*>())
        for (QLabel* label : toast->findChildren<QLabel*>())
            if (!label->text().isEmpty())
                texts << label->text();
    return texts;
}
} // namespace

class LobbyReplayTest : public QObject
{
    Q_OBJECT

    WebEngineTest::PageServer m_pages;
    CYavWindow* m_window = nullptr;
    // Handed to CYavWindow by address, so it has to outlive the window; cleanupTestCase deletes
    // the window while this member still exists.
    CNetworkDetection m_detection{LobbyTest::quietNetworkDetection()};

    // Asks the lobby each time, so it gives null once the lobby has let go of its replay window.
    CReplayWidget* replay() const { return m_window->replayWidget(); }

private slots:
    // Pages, addresses, the default reply and the network detection are set before the lobby
    // window is created, so that the window finds the local server from its first request.
    void initTestCase()
    {
        prepareCore(QStringLiteral("STUDENT"));
        QVERIFY2(WebEngineTest::startBackend(m_pages), "the page server did not start");
        m_pages.setPage(QStringLiteral("/login.html"), panelPage());
        m_pages.setPage(QStringLiteral("/replay.html"), panelPage());
        CYqYavCore* core = CYqYavCore::instance();
        core->loginInfo.role = QStringLiteral("STUDENT");
        NetworkUrl& urls = core->appConfig.networkUrl;
        urls.login_url = m_pages.url(QStringLiteral("/login.html"));
        urls.replay_url = m_pages.url(QStringLiteral("/replay.html"));
        urls.yav_api_url = m_pages.url(QStringLiteral("/api"));
        urls.tracker_url = m_pages.url(QStringLiteral("/tracker"));
        m_pages.server.setDefaultReply(YqTestHttpServer::Reply::envelope("0", "", "true"));
        new CYqNetworkRequest(this);
        CMediaPlayerManager::installHooks();
        CYavWindow::setNetworkDetection(&m_detection);
        m_window = new CYavWindow(nullptr);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
        QVERIFY(loadPanelPage(m_window->webView(), m_pages, QStringLiteral("/login.html"), false));
    }

    // The players lie over the lobby, so they are closed before the lobby window is deleted.
    void cleanupTestCase()
    {
        CMediaPlayerManager::instance()->closeMediaOutClassRoom();
        delete m_window;
    }

    // The data is valid JSON but an array where an object is needed, so the lobby must ignore it
    // and stay on show.
    void malformedReplayOpensNothing()
    {
        pageSends(m_window->webView(), kToQt, QStringLiteral("replay"), QStringLiteral("[1,2]"));
        settle(m_window->webView());
        QVERIFY(!replay());
        QVERIFY(m_window->isVisible());
    }

    void replayOpensInPlaceOfTheLobby()
    {
        // The values hold a space, an ampersand, a hash and a nested query, which would break the
        // replay address if they went in unescaped.
        const QString json = QStringLiteral(
            R"({"classId":11,"prodId":"p 1","lessonId":22,"lessonName":"Tom & Jerry #1","playUrl":"http://127.0.0.1:9/v.mp4?a=1&b=2",)"
            R"("replayWatchTime":5,"replayTotalTime":60,"groupId":3,"classType":1})");
        YqLogCapture log;
        pageSends(m_window->webView(), kToQt, QStringLiteral("replay"), json);
        settle(m_window->webView());
        QVERIFY(replay());
        // The recording's address may be signed: its query stays out of the log.
        QVERIFY(log.anyContains(QLatin1String("yavwindow receive param:")));
        QVERIFY(!log.anyContains(QLatin1String("a=1&b=2")));
        QVERIFY(replay()->isVisible());
        QTRY_VERIFY(!m_window->isVisible());
        int width = 0, height = 0, screenHeight = 0;
        YavClientGlobal::getScreenResolution(width, height, screenHeight);
        QCOMPARE(replay()->size(), QSize(width, height));
        QCOMPARE(replay()->courseInfo().classId, 11u);
        QCOMPARE(replay()->courseInfo().lessonId, 22);
        QCOMPARE(replay()->courseInfo().prodId, QStringLiteral("p 1"));

        QVERIFY(loadPanelPage(replay()->webView(), m_pages, QStringLiteral("/replay.html"), false));
        const QUrl url = pageOf(replay()->webView())->url();
        QCOMPARE(url.path(), QStringLiteral("/replay.html"));
        const QUrlQuery query(url);
        const QList<QPair<QString, QString>> expected{
            {"role", "STUDENT"}, {"platform", "QT"}, {"classId", "11"}, {"prodId", "p 1"}, {"lessonId", "22"},
            {"lessonName", "Tom & Jerry #1"}, {"playUrl", "http://127.0.0.1:9/v.mp4?a=1&b=2"},
            {"replayWatchTime", "5"}, {"replayTotalTime", "60"}, {"groupId", "3"}, {"classType", "1"}};
        for (const auto& item : expected)
            QCOMPARE(query.queryItemValue(item.first, QUrl::FullyDecoded), item.second);
        // Eleven pairs are listed above and the version makes twelve. A raw ampersand in playUrl
        // would have split off b as a further item.
        QCOMPARE(query.queryItems().size(), 12); // also the version

        // The replay page gets its start-up data.
        clearPageLog(replay()->webView());
        pageSends(replay()->webView(), kToQt, QStringLiteral("onLoadSuccess"), QString());
        QVERIFY(waitForPageLog(replay()->webView(), 1));
        QCOMPARE(pageLogNamed(replay()->webView(), QStringLiteral("loginInfo")).size(), 1);
    }

    void aSecondReplayOnlyShowsTheFirst()
    {
        CReplayWidget* first = replay();
        // Hidden first, so that the second request has something visible to do: it shows the
        // window again but leaves its lesson at 11, not 99.
        first->hide();
        pageSends(m_window->webView(), kToQt, QStringLiteral("replay"), QStringLiteral(R"({"classId":99})"));
        settle(m_window->webView());
        QCOMPARE(replay(), first);
        QVERIFY(first->isVisible());
        QCOMPARE(first->courseInfo().classId, 11u);
    }

    // An empty progress stands for a request without that part. Data that is no JSON leaves the
    // part out, while an object without a usable number, such as {} or one with the string "7",
    // sends 0.
    void marksCarryThePlayingPosition_data()
    {
        QTest::addColumn<QString>("data");
        QTest::addColumn<QString>("progress"); // empty: not sent
        QTest::addColumn<QByteArray>("code");
        QTest::addColumn<QByteArray>("message");
        QTest::addColumn<QString>("toast");
        QTest::newRow("position, saved") << R"({"progress":42})" << "42" << QByteArray("0") << QByteArray("ok") << "标记已保存";
        QTest::newRow("empty object") << "{}" << "0" << QByteArray("0") << QByteArray("ok") << "标记已保存";
        // The doubled backslashes leave the escapes for the JSON parser, which turns them into
        // real line breaks; the toast shows the text with them removed.
        QTest::newRow("not JSON, refused") << "nope" << "" << QByteArray("1") << QByteArray("too\\r\\nmany") << "toomany";
        QTest::newRow("only line breaks") << R"({"progress":"7"})" << "0" << QByteArray("1") << QByteArray("\\r\\n") << "标记失败";
    }
    // Follows one mark all the way: page message, upload with a picture, the server's reply, the
    // toast, and the answer to the page. The replay window is the one opened earlier, which is why
    // the lessonId part is 22.
    void marksCarryThePlayingPosition()
    {
        QFETCH(QString, data);
        QFETCH(QString, progress);
        QFETCH(QByteArray, code);
        QFETCH(QByteArray, message);
        QFETCH(QString, toast);
        // The backend's code is a JSON string.
        m_pages.server.setReply(kTagPath, YqTestHttpServer::Reply::json(R"({"code":")" + code + R"(","message":")" + message
                                                                         + R"(","data":null})"));
        m_pages.server.clearRequests();
        // Rows share one replay window, so a toast left by the row before could satisfy the wait
        // below. findChildren returns a list of its own, so deleting inside the loop does not
        // disturb it.
        for (CToastMessage* old : replay()->findChildren<CToastMessage*>())
            delete old;
        QSignalSpy finished(CYqNetworkRequest::instance(), &CYqNetworkRequest::sigAddTagFinished);
        clearPageLog(replay()->webView());
        pageSends(replay()->webView(), kToQt, QStringLiteral("replayAddMark"), data);
        QTRY_COMPARE(m_pages.server.requests(kTagPath).size(), 1);
        const YqTestHttpServer::RecordedRequest request = m_pages.server.requests(kTagPath).first();
        const YqTestHttpServer::Part* position = request.part("progress");
        // An absent part becomes a null string, which Qt compares equal to the empty string used
        // in the table.
        QCOMPARE(position ? QString::fromUtf8(position->body) : QString(), progress);
        QCOMPARE(QString::fromUtf8(request.part("lessonId")->body), QStringLiteral("22"));
        // These are the first bytes of the PNG signature: the uploaded part is a picture.
        QVERIFY(request.part("file") && request.part("file")->body.startsWith("\x89PNG"));

        QTRY_COMPARE(finished.count(), 1);
        const QString picture = finished.first().at(2).toString();
        QTRY_VERIFY2(toastTexts(replay()).contains(toast), qPrintable(toastTexts(replay()).join(QLatin1Char('|'))));
        // The signal's third argument is the picture's path. The path must be given, and the file
        // behind it gone once the mark is finished.
        QVERIFY2(!picture.isEmpty() && !QFile::exists(picture), qPrintable(picture));
        settle(replay()->webView());
        // The page hears of a mark when the code is 0; a refusal shows up in the toast instead.
        // The settle before this gives an unwanted message time to arrive.
        QCOMPARE(pageLogNamed(replay()->webView(), QStringLiteral("replayMark")).size(), code == "0" ? 1 : 0);
        if (code == "0")
            QVERIFY(pageLogNamed(replay()->webView(), QStringLiteral("replayMark")).first().contains(QLatin1String("success")));
    }

    void closeRequestsGoToTheLobby_data()
    {
        QTest::addColumn<bool>("fromPage");
        QTest::newRow("window close") << false;
        QTest::newRow("page replayClose") << true;
    }
    void closeRequestsGoToTheLobby()
    {
        QFETCH(bool, fromPage);
        // The first row closes the replay left open by earlier functions; the second finds none
        // and opens its own.
        if (!replay()) {
            pageSends(m_window->webView(), kToQt, QStringLiteral("replay"), QStringLiteral(R"({"classId":12})"));
            settle(m_window->webView());
        }
        QPointer<CReplayWidget> window = replay();
        QVERIFY(window);
        // A variable on the page's window object does not survive a reload, so finding it
        // undefined later proves that the page was loaded anew.
        QVERIFY(WebEngineTest::runScript(pageOf(m_window->webView()), QStringLiteral("window.beforeReload = 1; 1")).isValid());
        QSignalSpy closing(window.data(), &CReplayWidget::sigCloseReplayWidget);
        // Its end is heard by others too: the lobby cuts only its own connections to it.
        bool heard = false;
        connect(window.data(), &QObject::destroyed, this, [&heard] { heard = true; });
        if (fromPage) {
            QVERIFY(loadPanelPage(window->webView(), m_pages, QStringLiteral("/replay.html"), false));
            pageSends(window->webView(), kToQt, QStringLiteral("replayClose"), QString());
            QTRY_COMPARE(closing.count(), 1);
        } else {
            QVERIFY(!window->close()); // refused: the owner decides
            QCOMPARE(closing.count(), 1);
        }
        // Waits for the deletion, which need not have happened by the time the signal is counted;
        // the QPointer turns null with it.
        QTRY_VERIFY(!window);
        QVERIFY(heard);
        QVERIFY(!replay());
        QVERIFY(m_window->isVisible());
        // The lobby page was reloaded.
        QTRY_COMPARE_WITH_TIMEOUT(
            WebEngineTest::runScript(pageOf(m_window->webView()), QStringLiteral("typeof window.beforeReload")).toString(),
            QStringLiteral("undefined"), 10000);
        QVERIFY(loadPanelPage(m_window->webView(), m_pages, QStringLiteral("/login.html"), false));
    }

    // The replay window is frameless and hides the lobby: while its page loads, or after it failed
    // to load, the view's own close button is the way back. Previously that button did nothing.
    void viewsCloseButtonGoesToTheLobby()
    {
        QVERIFY(!replay());
        NetworkUrl& urls = CYqYavCore::instance()->appConfig.networkUrl;
        const QString served = urls.replay_url;
        urls.replay_url = QStringLiteral("http://127.0.0.1:9/replay.html"); // nothing listens there
        pageSends(m_window->webView(), kToQt, QStringLiteral("replay"), QStringLiteral(R"({"classId":13})"));
        settle(m_window->webView());
        // Put back before the next check: a failed QVERIFY returns at once, and later functions
        // would be left with the dead address.
        urls.replay_url = served;
        QPointer<CReplayWidget> window = replay();
        QVERIFY(window);
        QTRY_VERIFY(!m_window->isVisible());
        CYqYavWebViewTestAccess view(window->webView());
        // The page never comes: its loading cover, and later its failure, stay with the button.
        QTRY_VERIFY(view.overlayShowing(view.closeButton()));
        QSignalSpy closing(window.data(), &CReplayWidget::sigCloseReplayWidget);
        QTest::mouseClick(view.closeButton(), Qt::LeftButton);
        QCOMPARE(closing.count(), 1);
        QTRY_VERIFY(!window);
        QVERIFY(!replay());
        QVERIFY(m_window->isVisible());
        QVERIFY(loadPanelPage(m_window->webView(), m_pages, QStringLiteral("/login.html"), false));
    }

    void markFailureTexts_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        QTest::newRow("plain") << "quota" << "quota";
        // Breaks are removed, not replaced by spaces, so the two lines run together; if nothing is
        // left, the fixed failure text is used.
        QTest::newRow("line breaks") << "a\r\nb\n" << "ab";
        QTest::newRow("only breaks") << "\r\n\n" << "标记失败";
        QTest::newRow("empty") << "" << "标记失败";
    }
    void markFailureTexts()
    {
        QFETCH(QString, message);
        QFETCH(QString, shown);
        QCOMPARE(CReplayWidget::markFailureText(message), shown);
    }

    void playersOpenOverTheLobby_data()
    {
        QTest::addColumn<bool>("mask");
        QTest::newRow("player") << false;
        QTest::newRow("masked player") << true;
    }
    void playersOpenOverTheLobby()
    {
        QFETCH(bool, mask);
        CMediaPlayerManager* players = CMediaPlayerManager::instance();
        YqLogCapture log;
        // The placeholder takes the bare word true or false, so the mask arrives as a JSON boolean
        // and not as a string.
        pageSends(m_window->webView(), kToQt, QStringLiteral("openPlayer"),
                  QStringLiteral(R"({"mediaId":"m-1","mediaUrl":"http://127.0.0.1:9/a.mp4?sig=x&t=1","mediaName":"Song",)"
                                 R"("posx":10,"posy":20,"mask":%1})")
                      .arg(mask ? QStringLiteral("true") : QStringLiteral("false")));
        settle(m_window->webView());
        // The page's call and the settling script's answer take two roads: on a loaded machine
        // the answer may come first.
        QTRY_VERIFY(players->playerWindow());
        QVERIFY(log.anyContains(QLatin1String("openPlayer")));
        QVERIFY(!log.anyContains(QLatin1String("sig=x")));
        QCOMPARE(players->media().mediaId, QStringLiteral("m-1"));
        // The stored address has lost its query, just as the log above shows no sig value.
        QCOMPARE(players->media().mediaUrl, QStringLiteral("http://127.0.0.1:9/a.mp4"));
        QCOMPARE(players->media().mediaName, QStringLiteral("Song"));
        QVERIFY(players->media().paused);
        QCOMPARE(players->isMasked(), mask);
        // Global coordinates on both sides, because the unmasked player is a child inside another
        // window and the masked one is a window itself.
        const QRect lobby(m_window->mapToGlobal(QPoint(0, 0)), m_window->size());
        const QRect player(players->playerWindow()->mapToGlobal(QPoint(0, 0)), players->playerWindow()->size());
        // Over the mask the player is a window of its own; both stay inside the lobby.
        QCOMPARE(players->playerWindow()->isWindow(), mask);
        QVERIFY2(lobby.contains(player.topLeft()), "the player stays inside the lobby");

        pageSends(m_window->webView(), kToQt, QStringLiteral("closePlayer"), QString());
        // Leaves no player behind, which the next row and malformedPlayerRequestOpensNothing count
        // on.
        QTRY_VERIFY(!players->playerWindow());
    }

    void aiReplayIsToldTheLessonProgress()
    {
        // Set before the page reports in, since the progress is sent along with the start-up data.
        CYqYavCore::instance()->courseInfo.liveProgress = 345;
        CAiReplayWidget window(400, 300, m_pages.url(QStringLiteral("/replay.html")), nullptr);
        QVERIFY(window.windowFlags().testFlag(Qt::Tool));
        window.show();
        QVERIFY(loadPanelPage(window.webView(), m_pages, QStringLiteral("/replay.html"), false));
        clearPageLog(window.webView());
        // Has no effect on this window: the log ends up with two entries, both from onLoadSuccess,
        // and the window stays open.
        pageSends(window.webView(), kToQt, QStringLiteral("replayClose"), QString()); // not its message
        pageSends(window.webView(), kToQt, QStringLiteral("onLoadSuccess"), QString());
        QVERIFY(waitForPageLog(window.webView(), 2));
        const QStringList log = pageLog(window.webView());
        QCOMPARE(log.size(), 2);
        QVERIFY2(log.at(0).contains(QLatin1String("loginInfo")), qPrintable(log.at(0)));
        const QStringList progress = pageLogNamed(window.webView(), QStringLiteral("liveProgress"));
        QCOMPARE(progress.size(), 1);
        // The number 345 goes out as a string, quotes included.
        QVERIFY2(progress.first().contains(QLatin1String("\"data\":\"345\"")), qPrintable(progress.first()));
        QVERIFY(window.isVisible());
    }

    void malformedPlayerRequestOpensNothing()
    {
        YqLogCapture log;
        pageSends(m_window->webView(), kToQt, QStringLiteral("openPlayer"), QStringLiteral("not json"));
        settle(m_window->webView());
        QVERIFY(!CMediaPlayerManager::instance()->playerWindow());
    }
};

YQ_WEBENGINE_TEST_MAIN(LobbyReplayTest)
#include "lobby_replay_test.moc"
