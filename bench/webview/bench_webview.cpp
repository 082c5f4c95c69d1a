// Whiteboard messages per second from a page through "QBridge" to the forward emitter, and the
// round trip of a bridge call with a callback (client -> page -> client), in a real page under
// QtWebEngine, each beside the same traffic on a bare web channel object. Run under Xvfb.
#include "CQWebEngineWidget.h"
#include "CSocketForwardEmitter.h"
#include "CYqWebEngineView.h"
#include "CYqYavWebView.h"
#include "WebEngineTestSupport.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QWebChannel>
#include <QWebEngineView>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <vector>

using namespace WebEngineTest;

namespace {

using Clock = std::chrono::steady_clock;

CYqYavWebView* g_view = nullptr;

// The reference: a bare object on a bare web channel in a plain view, with slots that only
// count and echo; what the channel and qwebchannel.js cost without the bridge's work.
class EchoObject : public QObject
{
    Q_OBJECT
public:
    std::atomic<int> taken{0};
    QString lastPong;
signals:
    void ping(const QString& text);
public slots:
    void take(QString domain, QString param)
    {
        Q_UNUSED(domain);
        Q_UNUSED(param);
        taken.fetch_add(1, std::memory_order_relaxed);
    }
    void pong(QString domain, QString param)
    {
        Q_UNUSED(domain);
        lastPong = param;
    }
};

EchoObject* g_echo = nullptr;
QWebEngineView* g_plainView = nullptr;

QWebEnginePage* page()
{
    return g_view->engineWidget()->view()->page();
}

// Runs the event loop until @p done or @p timeoutMs pass.
template <typename Done>
bool pumpUntil(Done done, int timeoutMs = 30000)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// One page burst of @p messages per iteration, timed until @p arrived counts them all.
template <typename Arrived>
void measureBurst(benchmark::State& state, QWebEnginePage* target, Arrived arrived, const char* failure)
{
    const int messages = static_cast<int>(state.range(0));
    for (auto _ : state) {
        const int before = arrived();
        const auto begin = Clock::now();
        target->runJavaScript(QStringLiteral("sendBurst(%1)").arg(messages));
        if (!pumpUntil([&] { return arrived() - before >= messages; })) {
            state.SkipWithError(failure);
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - begin).count());
    }
    state.SetItemsProcessed(state.iterations() * messages);
    state.counters["msgs_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations() * messages), benchmark::Counter::kIsRate);
}

// One round trip per iteration: @p send starts it with a uuid, @p answered tells its end.
template <typename Send, typename Answered>
void measureRoundTrips(benchmark::State& state, Send send, Answered answered)
{
    std::vector<double> microseconds;
    int sequence = 0;
    for (auto _ : state) {
        const QString uuid = QString::number(++sequence);
        const auto begin = Clock::now();
        send(uuid);
        if (!pumpUntil([&] { return answered(uuid); }, 10000)) {
            state.SkipWithError("the page did not answer");
            break;
        }
        const double elapsed = std::chrono::duration<double>(Clock::now() - begin).count();
        state.SetIterationTime(elapsed);
        microseconds.push_back(elapsed * 1e6);
    }
    if (microseconds.empty())
        return;
    std::sort(microseconds.begin(), microseconds.end());
    auto percentile = [&](double p) {
        return microseconds[std::min(microseconds.size() - 1, static_cast<size_t>(p * (microseconds.size() - 1)))];
    };
    state.counters["median_us"] = percentile(0.5);
    state.counters["p99_us"] = percentile(0.99);
}

void BM_WhiteboardToEmitter(benchmark::State& state)
{
    setWhiteboardSwitches(true, true);
    std::atomic<int> received{0};
    CSocketForwardEmitter* emitter = CSocketForwardEmitter::instance();
    emitter->setForwarder([&](const QString&, const QString&, const QString&) {
        received.fetch_add(1, std::memory_order_relaxed);
    });
    emitter->start();
    measureBurst(state, page(), [&] { return received.load(std::memory_order_relaxed); },
                 "not every whiteboard message reached the emitter");
    emitter->stop();
    emitter->setForwarder({});
}

void BM_PlainChannelCalls(benchmark::State& state)
{
    measureBurst(state, g_plainView->page(), [] { return g_echo->taken.load(std::memory_order_relaxed); },
                 "not every call reached the object");
}

void BM_CallbackRoundTrip(benchmark::State& state)
{
    QString answered;
    const auto connection = QObject::connect(
        g_view, &CYqYavWebView::sigReceivedWebViewMessageWithCallback,
        [&](const QString&, const QString&, const QString&, const QString& uuid, const int&) { answered = uuid; });
    measureRoundTrips(
        state,
        [](const QString& uuid) {
            g_view->sendMessageToJsWithCallback(QStringLiteral("dovivav_socket"), QStringLiteral("bench"),
                                                QStringLiteral("{\"x\":1}"), uuid);
        },
        [&](const QString& uuid) { return answered == uuid; });
    QObject::disconnect(connection);
}

void BM_PlainChannelRoundTrip(benchmark::State& state)
{
    measureRoundTrips(
        state, [](const QString& uuid) { emit g_echo->ping(uuid); },
        [](const QString& uuid) { return g_echo->lastPong == uuid; });
}

BENCHMARK(BM_WhiteboardToEmitter)->Arg(100)->Arg(1000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainChannelCalls)->Arg(100)->Arg(1000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CallbackRoundTrip)->UseManualTime()->Iterations(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainChannelRoundTrip)->UseManualTime()->Iterations(2000)->Unit(benchmark::kMicrosecond);

// A stroke batch of the size a whiteboard page sends.
const char kBenchPageScript[] = R"(
var stroke = JSON.stringify([{type:'stroke',points:[[101.5,220.25,0.5],[102.0,221.0,0.52],[103.25,222.5,0.55]],
                               color:'#ff3300',width:3}]);
window.sendBurst = function(n) {
  for (var i = 0; i < n; ++i)
    QBridge.invokeMethodWhithCallback('dovivav_socket',
      JSON.stringify({method:'whiteboard_data', param:stroke, uuid:'' + i, withoutCallback:1}));
};
QBridge.dovivav_socket.connect(function(text) {
  var message = JSON.parse(text);
  QBridge.invokeMethodWhithCallback('bench', JSON.stringify({method:'ack', param:'', uuid:message.uuid}));
});
)";

// The reference page: the same calls and answers on the bare object.
const char kPlainPage[] = R"(<!doctype html><html><head><script src="/qwebchannel.js"></script><script>
var stroke = JSON.stringify([{type:'stroke',points:[[101.5,220.25,0.5],[102.0,221.0,0.52],[103.25,222.5,0.55]],
                               color:'#ff3300',width:3}]);
window.ready = false;
new QWebChannel(qt.webChannelTransport, function(channel) {
  var echo = channel.objects.Echo;
  window.sendBurst = function(n) {
    for (var i = 0; i < n; ++i)
      echo.take('dovivav_socket', JSON.stringify({method:'whiteboard_data', param:stroke, uuid:'' + i, withoutCallback:1}));
  };
  echo.ping.connect(function(text) { echo.pong('bench', text); });
  window.ready = true;
});
</script></head><body>reference</body></html>)";

} // namespace

int main(int argc, char** argv)
{
    prepareEnvironment();
    QApplication app(argc, argv);
    PageServer server;
    if (!server.start()) {
        fprintf(stderr, "bench_webview: the page server did not start\n");
        return 1;
    }
    allowOrigin(server);
    server.setPage(QStringLiteral("/room-server/bench.html"), bridgePage(QString::fromLatin1(kBenchPageScript)));
    auto view = std::make_unique<CYqYavWebView>(QString(), nullptr, CYqYavWebViewConfig{});
    g_view = view.get();
    view->resize(400, 300);
    view->show();
    view->loadUrl(server.url(QStringLiteral("/room-server/bench.html")));
    if (!waitForScript(page(), QStringLiteral("window.bridgeReady === true"), 30000)) {
        fprintf(stderr, "bench_webview: the page did not reach QBridge (run under xvfb-run)\n");
        return 1;
    }
    server.setPage(QStringLiteral("/plain.html"), QByteArray(kPlainPage));
    EchoObject echo;
    QWebChannel channel;
    channel.registerObject(QStringLiteral("Echo"), &echo);
    QWebEngineView plainView;
    plainView.page()->setWebChannel(&channel);
    plainView.resize(400, 300);
    plainView.show();
    plainView.load(QUrl(server.url(QStringLiteral("/plain.html"))));
    g_echo = &echo;
    g_plainView = &plainView;
    if (!waitForScript(plainView.page(), QStringLiteral("window.ready === true"), 30000)) {
        fprintf(stderr, "bench_webview: the reference page did not reach its channel\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_view = nullptr;
    g_echo = nullptr;
    g_plainView = nullptr;
    return 0;
}

#include "bench_webview.moc"
