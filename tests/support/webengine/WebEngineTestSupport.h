#pragma once

// QtWebEngine in a test: environment and application set-up, pages served on 127.0.0.1 that
// reach "QBridge" with Qt's own qwebchannel.js, and a synchronous script runner.

#include "CYqYavWebView.h"
#include "CYqYavCore.h"
#include "httpserver/YqTestHttpServer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QMovie>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVariant>
#include <QWebEnginePage>

#include <cstdlib>
#include <memory>
#include <unistd.h>

namespace WebEngineTest {

// Chromium's sandbox can't run as root; software rendering is enough under Xvfb.
inline void prepareEnvironment()
{
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_CHROMIUM_FLAGS"))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}

/// Runs @p script in @p page and waits for its result (an invalid value after @p timeoutMs).
/// A result that comes after the time-out finds only the shared state, never the finished loop.
inline QVariant runScript(QWebEnginePage* page, const QString& script, int timeoutMs = 5000)
{
    struct State {
        QVariant result;
        bool done = false;
        QPointer<QEventLoop> loop;
    };
    const auto state = std::make_shared<State>();
    QEventLoop loop;
    state->loop = &loop;
    page->runJavaScript(script, [state](const QVariant& value) {
        state->result = value;
        state->done = true;
        if (state->loop)
            state->loop->quit();
    });
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    if (!state->done)
        loop.exec();
    return state->result;
}

/// Polls @p script until it gives true or @p timeoutMs pass.
inline bool waitForScript(QWebEnginePage* page, const QString& script, int timeoutMs = 10000)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < timeoutMs) {
        if (runScript(page, script, 2000).toBool())
            return true;
        QTest::qWait(20);
    }
    return false;
}

/// The page every bridge test loads: it connects to "QBridge" when the page has a transport,
/// records what the client sends, and then runs @p onReady.
inline QByteArray bridgePage(const QString& onReady = QString())
{
    return QStringLiteral(R"(<!doctype html><html><head><meta charset="utf-8">
<script src="/qwebchannel.js"></script>
<script>
window.received = []; window.withCallback = []; window.bridgeReady = false; window.noBridge = false;
function dovivav_socket(message) { window.received.push(JSON.stringify(message)); }
if (typeof qt === 'undefined' || !qt.webChannelTransport) {
  window.noBridge = true;
} else {
  new QWebChannel(qt.webChannelTransport, function(channel) {
    window.QBridge = channel.objects.QBridge;
    QBridge.dovivav_socket.connect(function(text) { window.withCallback.push(text); });
    window.bridgeReady = true;
    %1
  });
}
</script></head><body style="background:#fff">bridge test page</body></html>)")
        .arg(onReady)
        .toUtf8();
}

/// A page server with Qt's own qwebchannel.js at "/qwebchannel.js".
class PageServer
{
public:
    bool start()
    {
        QFile script(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
        if (!script.open(QIODevice::ReadOnly) || !server.start())
            return false;
        server.setReply(QStringLiteral("/qwebchannel.js"),
                        YqTestHttpServer::Reply::typed("application/javascript", script.readAll()));
        return true;
    }
    void setPage(const QString& path, const QByteArray& html)
    {
        server.setReply(path, YqTestHttpServer::Reply::typed("text/html; charset=utf-8", html));
    }
    QString url(const QString& path) const { return server.url(path); }

    YqTestHttpServer server;
};

/// Makes @p server's origin a backend host, as the room pages' address would be.
inline void allowOrigin(const PageServer& server)
{
    CYqYavCore::instance()->appConfig.networkUrl.room_url = server.url(QStringLiteral("/room-server/"));
}

/// Starts @p server as the backend host of the test.
inline bool startBackend(PageServer& server)
{
    if (!server.start())
        return false;
    allowOrigin(server);
    return true;
}

/// The server's two whiteboard switches.
inline void setWhiteboardSwitches(bool noCallbackAllowed, bool throughEmitter)
{
    ServerAppConfig& server = CYqYavCore::instance()->appConfig.serverAppConfig;
    server.whiteboardNoCb = noCallbackAllowed;
    server.whiteboardMsgOptimize = throughEmitter;
}

} // namespace WebEngineTest

/// Reads the private state of a web view.
class CYqYavWebViewTestAccess
{
public:
    explicit CYqYavWebViewTestAccess(CYqYavWebView* view) : v(view) {}
    QWidget* background() const { return v->m_lpBackground; }
    QWidget* loading() const { return v->m_lpLoadingWidget; }
    QWidget* refresh() const { return v->m_lpRefreshWidget; }
    QLabel* logo() const { return v->m_lpLogo; }
    QPushButton* closeButton() const { return v->m_lpCloseButton; }
    QLabel* loadingText() const { return v->m_lpLoadingText; }
    QLabel* loadingIcon() const { return v->m_lpLoadingIcon; }
    QMovie* loadingMovie() const { return v->m_lpLoadingMovie; }
    QLabel* refreshText() const { return v->m_lpRefreshText; }
    QLabel* refreshSecondText() const { return v->m_lpRefreshSecondText; }
    QLabel* refreshIcon() const { return v->m_lpRefreshIcon; }
    QPushButton* refreshButton() const { return v->m_lpRefreshButton; }
    bool loadDone() const { return v->m_bLoadDone; }
    bool loadSucceeded() const { return v->m_bLoadSucceeded; }
    int reloadCount() const { return v->m_nReloadCount; }
    bool loadTimerActive() const { return v->m_loadTimer.isActive(); }
    bool overlayShowing(QWidget* w) const { return w && w->isVisibleTo(v); }

private:
    CYqYavWebView* v;
};

#define YQ_WEBENGINE_TEST_MAIN(TestObject)                                                                   \
    int main(int argc, char** argv)                                                                         \
    {                                                                                                       \
        WebEngineTest::prepareEnvironment();                                                                \
        QApplication app(argc, argv);                                                                       \
        TestObject test;                                                                                    \
        return QTest::qExec(&test, argc, argv);                                                             \
    }
