// The engine widget: developer tools outside production only, bounded reloads after the render
// process ends, leave events of the render widget.
#include "CQWebEngineWidget.h"
#include "CYqWebEngineView.h"
#include "CYqYavWebView.h"
#include "WebViewTimings.h"
#include "WebEngineTestSupport.h"
#include "logcapture/YqLogCapture.h"

#include <QSignalSpy>
#include <csignal>
#include <sys/types.h>
#include <QtTest>

using namespace WebEngineTest;

class WebViewEngineTest : public QObject
{
    Q_OBJECT

private:
    PageServer m_server;

private slots:
    void initTestCase()
    {
        QVERIFY2(startBackend(m_server), "the page server did not start");
        m_server.setPage(QStringLiteral("/room-server/page.html"), bridgePage());
        WebViewTimings timings;
        timings.renderReloadDelayMs = 50;
        timings.loadTimeoutMs = 20000;
        WebViewTiming::set(timings);
    }

    void developerTools_data()
    {
        QTest::addColumn<QString>("environment");
        QTest::addColumn<bool>("opens");
        QTest::newRow("production") << "pro" << false;
        QTest::newRow("test") << "test" << true;
        QTest::newRow("development") << "dev" << true;
    }

    // Previously F12 opened the developer tools in every environment.
    void developerTools()
    {
        QFETCH(QString, environment);
        QFETCH(bool, opens);
        CYqYavCore::instance()->appConfig.environment = environment;
        CYqYavWebView view(m_server.url(QStringLiteral("/room-server/page.html")), nullptr, CYqYavWebViewConfig{});
        view.show();
        CQWebEngineWidget* engine = view.engineWidget();
        QTest::keyClick(&view, Qt::Key_F12);
        QCOMPARE(engine->developerToolsWindow() != nullptr, opens);
        if (!opens)
            return;
        QPointer<QWebEngineView> first = engine->developerToolsWindow();
        QVERIFY(first->isVisible());
        QVERIFY(first->windowFlags() & Qt::Tool);
        QCOMPARE(first->page()->inspectedPage(), engine->view()->page());
        // F12 on the background goes through the view's filter: the same window.
        QWidget* background = CYqYavWebViewTestAccess(&view).background();
        QTest::keyClick(background, Qt::Key_F12);
        QCOMPARE(engine->developerToolsWindow(), first.data());
        first->close();
        QTRY_VERIFY(first.isNull());
        QVERIFY(!engine->developerToolsWindow());
        QTest::keyClick(&view, Qt::Key_F12);
        QVERIFY(engine->developerToolsWindow());
        QVERIFY(engine->developerToolsWindow() != first.data());
    }

    // Previously the engine widget cut every connection of its view before deleting it, so the
    // view's end went unheard (Qt's style sheet clean-up among the listeners).
    void viewEndIsHeard()
    {
        auto* view = new CYqYavWebView(QString(), nullptr, CYqYavWebViewConfig{});
        QWidget* engineView = view->engineWidget()->view();
        QVERIFY(engineView);
        bool heard = false;
        connect(engineView, &QObject::destroyed, this, [&heard] { heard = true; });
        delete view;
        QVERIFY(heard);
    }

    // Previously a page whose render process kept ending was reloaded every 500 ms for ever.
    void renderProcessEndsAreReloadedBoundedly()
    {
        CYqYavWebViewConfig config;
        config.compactStyle = 1;
        CYqYavWebView view(QString(), nullptr, config);
        CYqYavWebViewTestAccess access(&view);
        view.resize(400, 300);
        view.show();
        CQWebEngineWidget* engine = view.engineWidget();
        QSignalSpy gaveUp(engine, &CQWebEngineWidget::sigRenderProcessGaveUp);
        QSignalSpy loadEnd(&view, &CYqYavWebView::sigLoadEnd);
        QWebEnginePage* page = engine->view()->page();
        view.loadUrl(m_server.url(QStringLiteral("/room-server/page.html")));

        // Every render process the page gets is killed: the first end and each reload's end.
        const int limit = WebViewTiming::current().maxRenderReloads;
        qint64 lastPid = 0;
        for (int end = 0; end <= limit; ++end) {
            QTRY_VERIFY_WITH_TIMEOUT(page->renderProcessPid() > 0 && page->renderProcessPid() != lastPid, 10000);
            QVERIFY(waitForScript(page, QStringLiteral("window.bridgeReady === true")));
            lastPid = page->renderProcessPid();
            QCOMPARE(gaveUp.count(), 0);
            QCOMPARE(::kill(static_cast<pid_t>(lastPid), SIGKILL), 0);
            QTRY_VERIFY_WITH_TIMEOUT(page->renderProcessPid() != lastPid, 10000);
        }
        QTRY_COMPARE_WITH_TIMEOUT(gaveUp.count(), 1, 10000);
        QTest::qWait(300);
        QCOMPARE(gaveUp.count(), 1);
        QVERIFY2(page->renderProcessPid() <= 0, "the page was reloaded after the last allowed reload");
        QCOMPARE(loadEnd.count(), 1);
        QCOMPARE(loadEnd.at(0).at(0).toBool(), false);
        QVERIFY(access.overlayShowing(access.refresh()));
        QCOMPARE(access.refreshText()->text(), QStringLiteral("加载失败，请点击刷新重试"));

        // A load the client asks for has its own reloads again, and a good page recovers.
        view.loadUrl(m_server.url(QStringLiteral("/room-server/page.html")));
        QVERIFY(waitForScript(engine->view()->page(), QStringLiteral("window.bridgeReady === true")));
        QVERIFY(access.overlayShowing(access.loading()));
    }

    void leaveEventsOfTheRenderWidgetAreSwallowed()
    {
        CYqYavWebView view(m_server.url(QStringLiteral("/room-server/page.html")), nullptr, CYqYavWebViewConfig{});
        view.show();
        CYqWebEngineView* engineView = view.engineWidget()->view();
        QVERIFY(waitForScript(engineView->page(), QStringLiteral("window.bridgeReady === true")));
        QTRY_VERIFY(engineView->renderWidget() != nullptr);
        QEvent leave(QEvent::Leave);
        QVERIFY(static_cast<QObject*>(engineView)->eventFilter(engineView->renderWidget(), &leave));
        QEvent enter(QEvent::Enter);
        QVERIFY(!static_cast<QObject*>(engineView)->eventFilter(engineView->renderWidget(), &enter));
    }
};

YQ_WEBENGINE_TEST_MAIN(WebViewEngineTest)
#include "webview_engine_test.moc"
