// The load logic of the web view: the page's success message, the reveal, the load time-out,
// the one automatic reload, the refresh button, cover-until-shown, dragging and close events.
// The 30 s time-out and the 1 s reveal are shortened.
#include "CQWebEngineWidget.h"
#include "CYqWebEngineView.h"
#include "CYqYavWebView.h"
#include "WebViewTimings.h"
#include "WebEngineTestSupport.h"
#include "logcapture/YqLogCapture.h"

#include <QElapsedTimer>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

using namespace WebEngineTest;

namespace {

// Tests of the time-out use the short one; the others a long one, so that a slow start of the
// engine on a loaded machine is never taken for a time-out.
constexpr int kTimeoutMs = 1000;
constexpr int kLongTimeoutMs = 15000;
constexpr int kRevealMs = 300;

void useTimeout(int timeoutMs)
{
    WebViewTimings timings;
    timings.loadTimeoutMs = timeoutMs;
    timings.revealDelayMs = kRevealMs;
    timings.renderReloadDelayMs = 50;
    WebViewTiming::set(timings);
}

// Sends the success message @p delayMs after the page has its bridge.
QByteArray successPage(int delayMs)
{
    return bridgePage(QStringLiteral("setTimeout(function(){ QBridge.invokeMethod('sendMessageToQt','onLoadSuccess',''); }, %1);")
                          .arg(delayMs));
}

CYqYavWebViewConfig compactConfig()
{
    CYqYavWebViewConfig config;
    config.compactStyle = 1;
    config.backgroundColor = QStringLiteral("rgba(255,255,255,1)");
    config.iconColor = QStringLiteral("rgba(0,0,0,0.5)");
    config.textColor = QStringLiteral("rgba(0,0,0,0.5)");
    return config;
}

} // namespace

class WebViewViewTest : public QObject
{
    Q_OBJECT

private:
    PageServer m_server;

private slots:
    void initTestCase()
    {
        QVERIFY2(startBackend(m_server), "the page server did not start");
        m_server.setPage(QStringLiteral("/room-server/late.html"), successPage(500));
        m_server.setPage(QStringLiteral("/room-server/silent.html"), bridgePage());
        m_server.server.setReply(QStringLiteral("/room-server/never.html"),
                                 YqTestHttpServer::Reply{200, {}, {}, 0, YqTestHttpServer::Mode::NeverAnswer});
        m_server.server.setReply(QStringLiteral("/room-server/broken.html"),
                                 YqTestHttpServer::Reply{200, {}, {}, 0, YqTestHttpServer::Mode::CloseWithoutReply});
    }

    void init()
    {
        CYqYavCore::instance()->appConfig.hideWebLoading = false;
        CYqYavCore::instance()->appConfig.serverAppConfig.openWebOptimize = true;
        useTimeout(kLongTimeoutMs);
    }

    void constructedWithoutUrlShowsOnlyTheBackground()
    {
        CYqYavWebView view(QString(), nullptr, compactConfig());
        CYqYavWebViewTestAccess access(&view);
        QCOMPARE(view.size(), QSize(200, 200));
        QVERIFY(access.background());
        QVERIFY(!access.loading());
        QVERIFY(!access.loadDone());
        QVERIFY(access.loadSucceeded());
    }

    // Success at 0.5 s: the overlay stays for the reveal delay after it, then sigLoadEnd(true);
    // a second success message changes nothing but is passed on.
    void lateSuccessIsRevealedAfterTheDelay()
    {
        CYqYavWebView view(m_server.url(QStringLiteral("/room-server/late.html")), nullptr, compactConfig());
        CYqYavWebViewTestAccess access(&view);
        view.resize(400, 300);
        view.show();
        QVERIFY(access.overlayShowing(access.loading()));
        QSignalSpy messages(&view, &CYqYavWebView::sigReceivedWebViewMessage);
        QSignalSpy loadEnd(&view, &CYqYavWebView::sigLoadEnd);
        // The moments of the success message and of sigLoadEnd, taken as they happen.
        QElapsedTimer clock;
        clock.start();
        qint64 successAt = -1;
        qint64 endAt = -1;
        connect(&view, &CYqYavWebView::sigReceivedWebViewMessage, this,
                [&] { if (successAt < 0) successAt = clock.elapsed(); });
        connect(&view, &CYqYavWebView::sigLoadEnd, this, [&] { endAt = clock.elapsed(); });

        QTRY_COMPARE_WITH_TIMEOUT(messages.count(), 1, 10000);
        QVERIFY(access.loadDone() && access.loadSucceeded());
        QVERIFY2(!access.loadTimerActive(), "the time-out still runs after success");
        QVERIFY(access.overlayShowing(access.loading()) || loadEnd.count() == 1);

        QTRY_COMPARE_WITH_TIMEOUT(loadEnd.count(), 1, 5000);
        QVERIFY2(endAt - successAt >= kRevealMs - 20,
                 qPrintable(QStringLiteral("revealed %1 ms after success").arg(endAt - successAt)));
        QCOMPARE(loadEnd.at(0).at(0).toBool(), true);
        QVERIFY(!access.background());

        QWebEnginePage* page = view.engineWidget()->view()->page();
        runScript(page, QStringLiteral("QBridge.invokeMethod('sendMessageToQt','onLoadSuccess','again')"));
        QTRY_COMPARE_WITH_TIMEOUT(messages.count(), 2, 5000);
        QCOMPARE(messages.at(1).at(2).toString(), QStringLiteral("again"));
        QTest::qWait(kRevealMs + 100);
        QCOMPARE(loadEnd.count(), 1);
        QVERIFY(!access.background());
    }

    // No success message: the time-out overlay and sigLoadEnd(false); a late success is passed on
    // but leaves the overlay; the refresh button starts a new load with a new time-out.
    void timeoutThenLateSuccessThenRefresh()
    {
        useTimeout(kTimeoutMs);
        YqLogCapture log;
        const QString url = m_server.url(QStringLiteral("/room-server/silent.html?access_token=secret-token"));
        // Started before the view, whose load timer starts with it: a slow start-up (sanitizers,
        // a loaded machine) must not make the time-out look early.
        QElapsedTimer clock;
        clock.start();
        CYqYavWebView view(url, nullptr, compactConfig());
        CYqYavWebViewTestAccess access(&view);
        view.resize(400, 300);
        view.show();
        QSignalSpy messages(&view, &CYqYavWebView::sigReceivedWebViewMessage);
        QSignalSpy loadEnd(&view, &CYqYavWebView::sigLoadEnd);
        QTRY_COMPARE_WITH_TIMEOUT(loadEnd.count(), 1, kTimeoutMs + 3000);
        QVERIFY(clock.elapsed() >= kTimeoutMs - 100);
        QCOMPARE(loadEnd.at(0).at(0).toBool(), false);
        QVERIFY(access.overlayShowing(access.refresh()));
        QVERIFY(!access.overlayShowing(access.loading()));
        QCOMPARE(access.refreshText()->text(), QStringLiteral("加载超时，请点击刷新重试"));
        QVERIFY(log.anyContains(QStringLiteral("webview load timeout:")));
        QVERIFY2(!log.lines().join('\n').contains(QStringLiteral("secret-token")), "a token reached the log");

        QWebEnginePage* page = view.engineWidget()->view()->page();
        QVERIFY(waitForScript(page, QStringLiteral("window.bridgeReady === true")));
        runScript(page, QStringLiteral("QBridge.invokeMethod('sendMessageToQt','onLoadSuccess','')"));
        QTRY_COMPARE_WITH_TIMEOUT(messages.count(), 1, 5000);
        QTest::qWait(kRevealMs + 100);
        QCOMPARE(loadEnd.count(), 1);
        QVERIFY(access.overlayShowing(access.refresh()));
        QVERIFY(!access.loadSucceeded());

        const int requestsBefore = m_server.server.requests(QStringLiteral("/room-server/silent.html")).size();
        QTest::mouseClick(access.refreshButton(), Qt::LeftButton);
        QVERIFY(access.overlayShowing(access.loading()));
        QVERIFY(!access.overlayShowing(access.refresh()));
        QVERIFY(!access.loadDone());
        QTRY_VERIFY_WITH_TIMEOUT(m_server.server.requests(QStringLiteral("/room-server/silent.html")).size()
                                     > requestsBefore,
                                 5000);
        QTRY_COMPARE_WITH_TIMEOUT(loadEnd.count(), 2, kTimeoutMs + 3000);
        QCOMPARE(loadEnd.at(1).at(0).toBool(), false);
    }

    void pageThatNeverLoadsTimesOut()
    {
        useTimeout(kTimeoutMs);
        CYqYavWebView view(m_server.url(QStringLiteral("/room-server/never.html")), nullptr, CYqYavWebViewConfig{});
        CYqYavWebViewTestAccess access(&view);
        view.resize(800, 600);
        view.show();
        QSignalSpy loadEnd(&view, &CYqYavWebView::sigLoadEnd);
        QTRY_COMPARE_WITH_TIMEOUT(loadEnd.count(), 1, kTimeoutMs + 3000);
        QCOMPARE(loadEnd.at(0).at(0).toBool(), false);
        QCOMPARE(access.refreshText()->text(), QStringLiteral("加载超时"));
        QCOMPARE(access.refreshSecondText()->text(), QStringLiteral("请点击重新加载"));
    }

    void failedLoadIsReloadedOnce_data()
    {
        QTest::addColumn<bool>("openWebOptimize");
        QTest::addColumn<int>("requests");
        QTest::newRow("server asks for the retry") << true << 2;
        QTest::newRow("no retry") << false << 1;
    }

    void failedLoadIsReloadedOnce()
    {
        QFETCH(bool, openWebOptimize);
        QFETCH(int, requests);
        CYqYavCore::instance()->appConfig.serverAppConfig.openWebOptimize = openWebOptimize;
        const QString path = QStringLiteral("/room-server/broken.html");
        m_server.server.clearRequests();
        CYqYavWebView view(QString(), nullptr, compactConfig());
        CYqYavWebViewTestAccess access(&view);
        QSignalSpy engineEnd(view.engineWidget(), &CQWebEngineWidget::sigLoadEnd);
        view.loadUrl(m_server.url(path));
        QTRY_COMPARE_WITH_TIMEOUT(engineEnd.count(), requests, 10000);
        QTest::qWait(500);
        QCOMPARE(engineEnd.count(), requests);
        // The engine itself may ask once more on a kept-alive connection that closed without a
        // reply: the server sees at least the view's loads.
        QVERIFY(m_server.server.requests(path).size() >= requests);
        // The engine's own result ends nothing: the overlay stays until the time-out.
        QVERIFY(!access.loadDone());
        QVERIFY(access.overlayShowing(access.loading()));

        if (openWebOptimize) {
            // reload() keeps the count: no second automatic reload.
            view.reload();
            QTRY_COMPARE_WITH_TIMEOUT(engineEnd.count(), requests + 1, 10000);
            QTest::qWait(500);
            QCOMPARE(engineEnd.count(), requests + 1);
            // loadUrl() starts the count again.
            view.loadUrl(m_server.url(path));
            QTRY_COMPARE_WITH_TIMEOUT(engineEnd.count(), requests + 3, 10000);
        }
    }

    void hiddenLoadingOverlaysStillTimeOut()
    {
        useTimeout(kTimeoutMs);
        CYqYavCore::instance()->appConfig.hideWebLoading = true;
        CYqYavWebView view(m_server.url(QStringLiteral("/room-server/never.html")), nullptr, compactConfig());
        CYqYavWebViewTestAccess access(&view);
        view.show();
        QVERIFY(!access.loading());
        QSignalSpy loadEnd(&view, &CYqYavWebView::sigLoadEnd);
        QTRY_COMPARE_WITH_TIMEOUT(loadEnd.count(), 1, kTimeoutMs + 3000);
        QCOMPARE(loadEnd.at(0).at(0).toBool(), false);
        QVERIFY(!access.refresh());
    }

    void coverUntilShownKeepsThePlainBackground()
    {
        CYqYavWebViewConfig config = compactConfig();
        config.coverUntilShown = true;
        CYqYavWebView view(m_server.url(QStringLiteral("/room-server/late.html")), nullptr, config);
        CYqYavWebViewTestAccess access(&view);
        view.resize(400, 300);
        QSignalSpy loadEnd(&view, &CYqYavWebView::sigLoadEnd);
        QTRY_COMPARE_WITH_TIMEOUT(loadEnd.count(), 1, 10000);
        QCOMPARE(loadEnd.at(0).at(0).toBool(), true);
        QVERIFY(access.background());
        QVERIFY(!access.loading()->isVisibleTo(access.background()));

        QElapsedTimer sinceShow;
        qint64 hiddenAt = -1;
        connect(access.background(), &QObject::destroyed, this, [&] { hiddenAt = sinceShow.elapsed(); });
        sinceShow.start();
        view.show();
        QTRY_VERIFY_WITH_TIMEOUT(!access.background(), 3000);
        QTRY_VERIFY_WITH_TIMEOUT(hiddenAt >= 0, 3000);
        QVERIFY2(hiddenAt >= kRevealMs - 20, qPrintable(QStringLiteral("uncovered %1 ms after the show").arg(hiddenAt)));
    }

    void dragging_data()
    {
        QTest::addColumn<int>("compactStyle");
        QTest::addColumn<int>("pressY");
        QTest::addColumn<bool>("moves");
        QTest::newRow("window style, in the strip") << 0 << 10 << true;
        QTest::newRow("window style, below the strip") << 0 << 50 << false;
        QTest::newRow("window style, strip edge") << 0 << 40 << false;
        QTest::newRow("compact style never drags") << 1 << 10 << false;
    }

    void dragging()
    {
        QFETCH(int, compactStyle);
        QFETCH(int, pressY);
        QFETCH(bool, moves);
        CYqYavWebViewConfig config;
        config.compactStyle = compactStyle;
        CYqYavWebView view(QString(), nullptr, config);
        view.resize(400, 300);
        view.move(100, 100);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QSignalSpy moved(&view, &CYqYavWebView::sigPosChanged);
        const QPoint local(60, pressY);
        const QPoint origin = view.mapToGlobal(QPoint(0, 0));
        QMouseEvent press(QEvent::MouseButtonPress, local, origin + local, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&view, &press);
        const QPoint to = local + QPoint(30, 20);
        QMouseEvent move(QEvent::MouseMove, to, origin + to, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&view, &move);
        QMouseEvent release(QEvent::MouseButtonRelease, to, origin + to, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&view, &release);
        QMouseEvent after(QEvent::MouseMove, to, origin + to + QPoint(5, 5), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&view, &after);

        QCOMPARE(moved.count(), moves ? 1 : 0);
        if (moves)
            QCOMPARE(moved.at(0).at(0).toPoint(), origin + QPoint(30, 20));
        QCOMPARE(view.engineWidget() != nullptr, true);
        QCOMPARE(CYqYavWebViewTestAccess(&view).closeButton() != nullptr, compactStyle == 0);
    }

    void closeRequestsLeaveTheViewOpen()
    {
        CYqYavWebView view(QString(), nullptr, CYqYavWebViewConfig{});
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QVERIFY(!view.close());
        QVERIFY(view.isVisible());
        QVERIFY(!view.engineWidget()->close());
        QVERIFY(view.engineWidget()->isVisible());
    }

    void closeButtonIsReported()
    {
        CYqYavWebView view(QString(), nullptr, CYqYavWebViewConfig{});
        view.resize(400, 300);
        view.show();
        QSignalSpy closed(&view, &CYqYavWebView::sigCloseClicked);
        QTest::mouseClick(CYqYavWebViewTestAccess(&view).closeButton(), Qt::LeftButton);
        QCOMPARE(closed.count(), 1);
    }
};

YQ_WEBENGINE_TEST_MAIN(WebViewViewTest)
#include "webview_view_test.moc"
