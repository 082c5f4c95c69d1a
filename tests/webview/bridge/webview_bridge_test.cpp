// A page calls "QBridge"; the view routes whiteboard data to the room socket and the rest to
// its signals; the client calls the page. Pages outside the backend hosts get no bridge.
#include "CQWebEngineWidget.h"
#include "CSocketForwardEmitter.h"
#include "CWebBridge.h"
#include "CYqWebEngineView.h"
#include "CYqYavWebView.h"
#include "WebBridgePolicy.h"
#include "WhiteboardRoute.h"
#include "WebEngineTestSupport.h"
#include "logcapture/YqLogCapture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

using namespace WebEngineTest;

namespace {

// One delivery to the room socket, as the test saw it. `route` names the way it took: "emitter",
// "noCallback" or "withCallback". The entries are built by position from four texts of the same
// type, so a changed member order would still compile but put values in the wrong place.
struct SinkCall {
    QString route;
    QString event;
    QString data;
    QString uuid;
};

// Records what would reach the room socket; the emitter route goes through the real forward
// emitter, whose forwarder records on its worker thread.
class RecordingSink final : public IWhiteboardSink
{
public:
    // Nothing is recorded here. The entry with route "emitter" appears later, when the emitter's
    // worker runs the lambda set in initTestCase(), so a test has to wait for the queue before it
    // looks at the calls.
    void addToForwardEmitter(const QString& event, const QString& data, const QString& uuid) override
    {
        CSocketForwardEmitter::instance()->add(event, data, uuid);
    }
    void sendNoCallback(const QString& event, const QString& data, const QString& uuid) override
    {
        record({QStringLiteral("noCallback"), event, data, uuid});
    }
    void sendWithCallback(const QString& event, const QString& data, const QString& uuid) override
    {
        record({QStringLiteral("withCallback"), event, data, uuid});
    }
    void record(const SinkCall& call)
    {
        // The emitter's worker records here while the test thread may be reading, so both sides
        // take the same lock.
        QMutexLocker lock(&mutex);
        calls.append(call);
    }
    // Hands over the recorded calls and leaves the list empty, which keeps one data row's calls
    // out of the next row's counts. The swap happens under the lock, so a call recorded meanwhile
    // lands either in this result or in the next one.
    QList<SinkCall> taken()
    {
        QMutexLocker lock(&mutex);
        QList<SinkCall> out;
        out.swap(calls);
        return out;
    }

    QMutex mutex;
    QList<SinkCall> calls;
};

// Turns a text into a quoted and escaped JavaScript literal by way of a JSON object. For the text
// a the compact JSON is {"t":"a"}; mid(5) cuts the five characters {"t": and chopped(1) the
// closing brace, which leaves "a" with its quotes. The one-letter key matters: a longer one would
// need a larger offset.
QString js(const QString& text)
{
    return QString::fromUtf8(QJsonDocument(QJsonObject{{QStringLiteral("t"), text}}).toJson(QJsonDocument::Compact))
        .mid(5)
        .chopped(1);
}

} // namespace

// Drives one shared view against local page servers. A call from a page is checked at its far end,
// either a signal of the view or the recording sink; a call from the client is checked by reading
// back what the page stored. Qt Test runs the slots in the order declared, and a slot with a
// `_data` partner once per row. The view, the sink and the application's addresses outlive a
// single test, so tests that navigate load the bridge page again at the end, and changed addresses
// are put back.
class WebViewBridgeTest : public QObject
{
    Q_OBJECT

private:
    PageServer m_backend;
    // Its origin is not among the allowed ones, so its pages stand for any page outside the
    // backend.
    PageServer m_foreign;
    // Started with the others, but it counts as a backend host only while a test has put its
    // address into `chat_url`.
    PageServer m_otherBackend; // a second backend host (the chat pages' address)
    RecordingSink m_sink;
    std::unique_ptr<CYqYavWebView> m_view;

    QWebEnginePage* page() const { return m_view->engineWidget()->view()->page(); }

    // Brings the shared view back to the known backend page and waits until that page reports its
    // bridge. A failed check in here returns from this helper only: the test is marked as failed,
    // but its remaining lines still run.
    void openBridgePage()
    {
        m_view->loadUrl(m_backend.url(QStringLiteral("/room-server/page.html")));
        QVERIFY(waitForScript(page(), QStringLiteral("window.bridgeReady === true")));
    }

    // Runs a page call, then a marker call through the same channel; once the marker is back
    // everything the first call caused has happened.
    void callAndSettle(const QString& call, QSignalSpy& messages)
    {
        // Both calls go into one script, so the page sends them one after the other. The semicolon
        // ends the tested call, which the callers pass without one.
        runScript(page(), call + QStringLiteral(";QBridge.invokeMethod('marker','done','');"));
        // The tested call may emit this signal as well, so the last entry is compared and not the
        // first. The marker is then known to have come after everything the tested call emitted
        // here.
        QTRY_VERIFY_WITH_TIMEOUT(!messages.isEmpty() && messages.last().at(0).toString() == QLatin1String("marker"),
                                 5000);
        // Takes the marker out again, so that callers count only what their own call caused: 1 for
        // a plain invokeMethod, 0 for a call that was routed elsewhere or dropped.
        messages.removeLast();
        // The emitter's worker forwards on its own thread.
        QTRY_COMPARE_WITH_TIMEOUT(CSocketForwardEmitter::instance()->queuedCount(), 0, 2000);
        // An empty queue need not mean that the forwarder has finished with the entry taken last.
        // The short pause gives the worker time to record it.
        QTest::qWait(20);
    }

private slots:
    // The order matters: servers and pages first, then the allowed origin, the sink and the
    // emitter, and the view last. By the time a page can call the bridge, every receiver is in
    // place.
    void initTestCase()
    {
        QVERIFY2(m_backend.start(), "the page server did not start");
        QVERIFY2(m_foreign.start(), "the foreign page server did not start");
        QVERIFY2(m_otherBackend.start(), "the second backend page server did not start");
        m_backend.setPage(QStringLiteral("/room-server/page.html"), bridgePage());
        m_foreign.setPage(QStringLiteral("/elsewhere.html"), bridgePage());
        allowOrigin(m_backend);
        // The route is given the address of a member of this object, which is why
        // cleanupTestCase() sets it back to null before the object goes away.
        WhiteboardRoute::setSink(&m_sink);
        // Set before start(), so the worker has a forwarder from its first entry on. The lambda
        // holds `this` and runs on the worker thread; record() takes the lock for it.
        CSocketForwardEmitter::instance()->setForwarder(
            [this](const QString& event, const QString& data, const QString& uuid) {
                m_sink.record({QStringLiteral("emitter"), event, data, uuid});
            });
        CSocketForwardEmitter::instance()->start();
        m_view = std::make_unique<CYqYavWebView>(QString(), nullptr, CYqYavWebViewConfig{});
        m_view->resize(400, 300);
        m_view->show();
        // The first tests do not navigate themselves and rely on this page being shown.
        openBridgePage();
    }

    // Takes things down from the caller to the receiver. Without the view no page can call any
    // more; the worker is stopped before its forwarder, which holds `this`, is replaced; the sink
    // goes last, when nothing is left to use it.
    void cleanupTestCase()
    {
        m_view.reset();
        CSocketForwardEmitter::instance()->stop();
        CSocketForwardEmitter::instance()->setForwarder({});
        WhiteboardRoute::setSink(nullptr);
    }

    // The plain call passes its three texts to the signal unchanged and in order. The JSON in the
    // third one is not parsed on the way, and the whiteboard sink sees nothing of it.
    void invokeMethodReachesTheSignal()
    {
        QSignalSpy messages(m_view.get(), &CYqYavWebView::sigReceivedWebViewMessage);
        callAndSettle(QStringLiteral("QBridge.invokeMethod('openPlayer','play','{\"id\":7}')"), messages);
        QCOMPARE(messages.count(), 1);
        QCOMPARE(messages.at(0).at(0).toString(), QStringLiteral("openPlayer"));
        QCOMPARE(messages.at(0).at(1).toString(), QStringLiteral("play"));
        QCOMPARE(messages.at(0).at(2).toString(), QStringLiteral("{\"id\":7}"));
        QVERIFY(m_sink.taken().isEmpty());
    }

    // The rows spell out the routing rule. Domain "dovivav_socket" with method "whiteboard_data"
    // goes to the socket, anything else to the signal. On the socket side a call marked as without
    // callback takes the emitter if both switches are on and the direct way if only `noCb` is on.
    // With `noCb` off, or with a call that wants a callback, it is sent with a callback.
    void routing_data()
    {
        QTest::addColumn<QString>("domain");
        QTest::addColumn<QString>("method");
        QTest::addColumn<int>("withoutCallback");
        QTest::addColumn<bool>("noCb");
        QTest::addColumn<bool>("msgOptimize");
        QTest::addColumn<QString>("expected");

        // The method is matched whatever its case, but handed on as the page wrote it: routing()
        // compares the event with "Whiteboard_Data" and not with a lower-case form.
        QTest::newRow("no callback, both switches: forward emitter (mixed case)")
            << "dovivav_socket" << "Whiteboard_Data" << 1 << true << true << "emitter";
        QTest::newRow("with callback, both switches: acknowledged")
            << "dovivav_socket" << "whiteboard_data" << 0 << true << true << "withCallback";
        QTest::newRow("no callback, no emitter switch: straight to the socket")
            << "dovivav_socket" << "WHITEBOARD_DATA" << 1 << true << false << "noCallback";
        // The page's wish alone is not enough. With `noCb` off the call is sent with a callback
        // although the page passed 1.
        QTest::newRow("no callback, server wants acknowledgements")
            << "dovivav_socket" << "whiteboard_data" << 1 << false << true << "withCallback";
        // The value is read as zero or not zero; a comparison with exactly 1 would send this row
        // down the callback route.
        QTest::newRow("no callback given as 2 counts as without")
            << "dovivav_socket" << "whiteboard_data" << 2 << true << false << "noCallback";
        QTest::newRow("another domain: a signal") << "chat" << "whiteboard_data" << 1 << true << true << "signal";
        // Unlike the method, the domain is compared with its case, so a capital D is enough to
        // make this an ordinary message.
        QTest::newRow("domain compared exactly") << "Dovivav_socket" << "whiteboard_data" << 1 << true << true
                                                 << "signal";
        QTest::newRow("another method: a signal") << "dovivav_socket" << "chat_message" << 0 << true << true
                                                  << "signal";
    }

    void routing()
    {
        QFETCH(QString, domain);
        QFETCH(QString, method);
        QFETCH(int, withoutCallback);
        QFETCH(bool, noCb);
        QFETCH(bool, msgOptimize);
        QFETCH(QString, expected);

        // Has to come before the page call, since the route is chosen while that call is handled.
        setWhiteboardSwitches(noCb, msgOptimize);
        QSignalSpy messages(m_view.get(), &CYqYavWebView::sigReceivedWebViewMessage);
        QSignalSpy withCallback(m_view.get(), &CYqYavWebView::sigReceivedWebViewMessageWithCallback);
        // The page itself turns the object into text, because the bridge expects its second
        // argument as a JSON string. For the first row the call carries method "Whiteboard_Data",
        // the param text ["x",{"p":1}], uuid "u-1" and withoutCallback 1. The param is a text that
        // happens to hold JSON, not a nested array.
        const QString param = QStringLiteral("JSON.stringify({method:%1,param:'[\"x\",{\"p\":1}]',uuid:'u-1',"
                                             "withoutCallback:%2})")
                                  .arg(js(method))
                                  .arg(withoutCallback);
        // Both texts are filled in by one arg() call, so a percent sign followed by a digit inside
        // the first one would not be taken for a placeholder.
        callAndSettle(QStringLiteral("QBridge.invokeMethodWhithCallback(%1,%2)").arg(js(domain), param), messages);

        const QList<SinkCall> calls = m_sink.taken();
        if (expected == QLatin1String("signal")) {
            QVERIFY(calls.isEmpty());
            // The signal carries domain, method, param, uuid and the callback number. The number
            // arrives as given, so the row "another method" sees its 0 here.
            QCOMPARE(withCallback.count(), 1);
            const QList<QVariant> args = withCallback.at(0);
            QCOMPARE(args.at(0).toString(), domain);
            QCOMPARE(args.at(1).toString(), method);
            QCOMPARE(args.at(2).toString(), QStringLiteral("[\"x\",{\"p\":1}]"));
            QCOMPARE(args.at(3).toString(), QStringLiteral("u-1"));
            QCOMPARE(args.at(4).toInt(), withoutCallback);
        } else {
            // A whiteboard call must take exactly one way: no signal beside it, and a single entry
            // in the sink. A second entry would mean the same drawing data was sent twice.
            QCOMPARE(withCallback.count(), 0);
            QCOMPARE(calls.size(), 1);
            QCOMPARE(calls.at(0).route, expected);
            QCOMPARE(calls.at(0).event, method);
            QCOMPARE(calls.at(0).data, QStringLiteral("[\"x\",{\"p\":1}]"));
            QCOMPARE(calls.at(0).uuid, QStringLiteral("u-1"));
        }
        // The calls with a callback argument must not show up on the plain signal as well. The
        // marker is already gone from the spy at this point.
        QCOMPARE(messages.count(), 0);
    }

    // Outside the whiteboard route only the method is required. The param here is a number and not
    // a text, so it counts as absent and arrives empty; the absent uuid arrives empty too, and the
    // absent withoutCallback as 0. A whiteboard call with the same gaps is dropped, as the rows of
    // badInputIsDropped() show.
    void missingOptionalMembersGiveEmptyTexts()
    {
        QSignalSpy messages(m_view.get(), &CYqYavWebView::sigReceivedWebViewMessage);
        QSignalSpy withCallback(m_view.get(), &CYqYavWebView::sigReceivedWebViewMessageWithCallback);
        callAndSettle(QStringLiteral("QBridge.invokeMethodWhithCallback('lobby', JSON.stringify({method:'getInfo',"
                                     "param:5}))"),
                      messages);
        QCOMPARE(withCallback.count(), 1);
        QCOMPARE(withCallback.at(0).at(1).toString(), QStringLiteral("getInfo"));
        QCOMPARE(withCallback.at(0).at(2).toString(), QString());
        QCOMPARE(withCallback.at(0).at(3).toString(), QString());
        QCOMPARE(withCallback.at(0).at(4).toInt(), 0);
    }

    // Each row is a script and a piece of the warning it must leave in the log. An empty piece
    // means that only the dropping is checked.
    void badInputIsDropped_data()
    {
        QTest::addColumn<QString>("call");
        QTest::addColumn<QString>("warning");
        // The rows below fill in the second argument, written as a JavaScript expression. They use
        // the whiteboard domain, so a check that let one through could reach the socket.
        const QString wb = QStringLiteral("QBridge.invokeMethodWhithCallback('dovivav_socket', %1)");
        QTest::newRow("array, not an object") << wb.arg(QStringLiteral("'[1,2]'")) << "not a JSON object";
        QTest::newRow("not JSON") << wb.arg(QStringLiteral("'{method:'")) << "not a JSON object";
        // Valid JSON, but its top level is a text and not an object, so parsing alone does not
        // rule it out.
        QTest::newRow("a JSON string") << wb.arg(QStringLiteral("'\"whiteboard_data\"'")) << "not a JSON object";
        QTest::newRow("no method") << wb.arg(QStringLiteral("JSON.stringify({param:'x',uuid:'u'})"))
                                   << "without a \"method\"";
        QTest::newRow("method not a text") << wb.arg(QStringLiteral("JSON.stringify({method:7,param:'x'})"))
                                           << "without a \"method\"";
        QTest::newRow("whiteboard without uuid")
            << wb.arg(QStringLiteral("JSON.stringify({method:'whiteboard_data',param:'x',withoutCallback:1})"))
            << "without its \"param\" or \"uuid\"";
        QTest::newRow("whiteboard without param")
            << wb.arg(QStringLiteral("JSON.stringify({method:'whiteboard_data',uuid:'u'})"))
            << "without its \"param\" or \"uuid\"";
        QTest::newRow("whiteboard param not a text")
            << wb.arg(QStringLiteral("JSON.stringify({method:'whiteboard_data',param:[1],uuid:'u'})"))
            << "without its \"param\" or \"uuid\"";
        // One character over the limit, the smallest length that must be refused. The inner arg()
        // puts in the number before the outer one puts the expression into the call; the page
        // builds the long text with repeat(), which keeps the script itself short.
        QTest::newRow("oversized method")
            << wb.arg(QStringLiteral("JSON.stringify({method:'w'.repeat(%1),param:'x',uuid:'u'})")
                          .arg(WebBridgePolicy::kMaxNameLength + 1))
            << "oversized";
        QTest::newRow("oversized whiteboard data")
            << wb.arg(QStringLiteral("JSON.stringify({method:'whiteboard_data',param:'x'.repeat(%1),uuid:'u'})")
                          .arg(WebBridgePolicy::kMaxDataLength + 1))
            << "oversized";
        // The plain call has no JSON to parse, so its length limit needs a row of its own.
        QTest::newRow("oversized invokeMethod data")
            << QStringLiteral("QBridge.invokeMethod('m','a','x'.repeat(%1))").arg(WebBridgePolicy::kMaxDataLength + 1)
            << "oversized";
        QTest::newRow("oversized domain")
            << QStringLiteral("QBridge.invokeMethodWhithCallback('d'.repeat(%1), JSON.stringify({method:'m'}))")
                   .arg(WebBridgePolicy::kMaxNameLength + 1)
            << "oversized";
        // A slot the bridge does not have, called through the raw transport.
        QTest::newRow("unknown method")
            << QStringLiteral("qt.webChannelTransport.send(JSON.stringify({type:6,object:'QBridge',method:9999,"
                              "args:['dovivav_socket','{}'],id:99}))")
            << "";
    }

    void badInputIsDropped()
    {
        QFETCH(QString, call);
        QFETCH(QString, warning);
        // With both switches on, a whiteboard call that slipped through without a callback would
        // go to the emitter, and one with a callback straight to the sink. Either way it would
        // show up in taken().
        setWhiteboardSwitches(true, true);
        QSignalSpy messages(m_view.get(), &CYqYavWebView::sigReceivedWebViewMessage);
        QSignalSpy withCallback(m_view.get(), &CYqYavWebView::sigReceivedWebViewMessageWithCallback);
        YqLogCapture log;
        // An exception thrown by the tested call would end the script before the marker that
        // callAndSettle() adds, and the wait would time out. The catch lets the marker run in any
        // case.
        callAndSettle(QStringLiteral("try { %1 } catch (e) {}").arg(call), messages);
        QVERIFY(m_sink.taken().isEmpty());
        QCOMPARE(withCallback.count(), 0);
        QCOMPARE(messages.count(), 0);
        if (!warning.isEmpty())
            QVERIFY2(log.anyContains(warning), qPrintable(log.lines().join('\n')));
    }

    // Checks the script text first and then what a real page receives from it. The text is a plain
    // function call around indented JSON. The object keeps its keys sorted, so "data" comes before
    // "name", and the indented form ends with a line break, which puts the closing bracket on its
    // own line.
    void pageFunctionCallHasTheExactForm()
    {
        const QString script = CQWebEngineWidget::pageCallScript(QStringLiteral("dovivav_socket"), QStringLiteral("a"),
                                                                 QStringLiteral("b"));
        QCOMPARE(script, QStringLiteral("dovivav_socket({\n    \"data\": \"b\",\n    \"name\": \"a\"\n}\n)"));
        // U+2028 and U+2029 may stand unescaped in JSON, but older JavaScript treats them as line
        // ends, which breaks a text literal. The script must therefore carry them as six-character
        // escapes.
        const QString separators = CQWebEngineWidget::pageCallScript(QStringLiteral("f"), QStringLiteral("a"),
                                                                     QStringLiteral("x") + QChar(0x2028) + QChar(0x2029));
        QVERIFY2(!separators.contains(QChar(0x2028)) && !separators.contains(QChar(0x2029)), qPrintable(separators));
        QVERIFY(separators.contains(QLatin1String("x\\u2028\\u2029")));

        // Starts the page's list afresh, so that the length of 2 awaited below counts just the two
        // messages sent here.
        runScript(page(), QStringLiteral("window.received = []"));
        // Holds quotes, a line break, a closing script tag, a backslash, characters outside ASCII
        // and both separators. Comparing the parsed data with the original at the end shows that
        // escaping changed none of them.
        const QString awkward = QStringLiteral("he said \"hi\"\n</script>\\ 汉字") + QChar(0x2028) + QChar(0x2029);
        m_view->sendMessageToJs(QStringLiteral("dovivav_socket"), QStringLiteral("a"), QStringLiteral("b"));
        m_view->sendMessageToJs(QStringLiteral("dovivav_socket"), QStringLiteral("startup"), awkward);
        QVERIFY(waitForScript(page(), QStringLiteral("window.received.length === 2")));
        QCOMPARE(runScript(page(), QStringLiteral("window.received[0]")).toString(),
                 QStringLiteral("{\"data\":\"b\",\"name\":\"a\"}"));
        QCOMPARE(runScript(page(), QStringLiteral("JSON.parse(window.received[1]).data")).toString(), awkward);
    }

    // This way does not call a page function by name but emits the bridge object's signal. The
    // first argument is therefore not part of the message: the object holds name, data and uuid,
    // and the size check of 3 would catch a further member.
    void messageWithUuidGoesOnTheBridgeSignal()
    {
        runScript(page(), QStringLiteral("window.withCallback = []"));
        m_view->sendMessageToJsWithCallback(QStringLiteral("unused"), QStringLiteral("whiteboard_data_ack"),
                                            QStringLiteral("[1]"), QStringLiteral("u-9"));
        QVERIFY(waitForScript(page(), QStringLiteral("window.withCallback.length === 1")));
        const QString text = runScript(page(), QStringLiteral("window.withCallback[0]")).toString();
        QVERIFY2(text.contains('\n'), "host messages are indented JSON");
        const QJsonObject object = QJsonDocument::fromJson(text.toUtf8()).object();
        QCOMPARE(object.value("name").toString(), QStringLiteral("whiteboard_data_ack"));
        QCOMPARE(object.value("data").toString(), QStringLiteral("[1]"));
        QCOMPARE(object.value("uuid").toString(), QStringLiteral("u-9"));
        QCOMPARE(object.size(), 3);
    }

    // Each row describes one or two loads, the messages sent right after each of them, and where
    // these must end up. `secondForeign` means something only if `hasSecond` is set. In every row
    // the expected and the dropped names together make up all that was sent.
    void messagesSentWhileThePageLoads_data()
    {
        QTest::addColumn<bool>("firstForeign");
        QTest::addColumn<QStringList>("sentAfterFirst");
        QTest::addColumn<bool>("secondForeign"); // the load the client asks for in between, if any
        QTest::addColumn<bool>("hasSecond");
        QTest::addColumn<QStringList>("sentAfterSecond");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QStringList>("dropped");
        const QStringList three{QStringLiteral("COURSE_EVENT"), QStringLiteral("lessonStateChange"),
                                QStringLiteral("theme")};
        QTest::newRow("backend page: held, then in order") << false << three << false << false << QStringList()
                                                           << three << QStringList();
        QTest::newRow("foreign page: never delivered") << true << three << false << false << QStringList()
                                                       << QStringList() << three;
        // Neither queue has a page to go to: a and b lose theirs when the second load is asked
        // for, and c was meant for a page outside the backend.
        QTest::newRow("backend, then a foreign load: the first page's messages go nowhere")
            << false << QStringList{"a", "b"} << true << true << QStringList{"c"} << QStringList()
            << QStringList{"a", "b", "c"};
        QTest::newRow("foreign, then a backend load: only what was sent for the backend page")
            << true << QStringList{"a", "b"} << false << true << QStringList{"c", "d"} << QStringList{"c", "d"}
            << QStringList{"a", "b"};
        // Both pages are allowed, yet a must not turn up on the second one. A message belongs to
        // the load that the client had asked for when it was sent.
        QTest::newRow("backend, then another backend page: the new queue only")
            << false << QStringList{"a"} << false << true << QStringList{"b"} << QStringList{"b"}
            << QStringList{"a"};
    }

    // Previously every message sent before the page had committed its address was dropped, so a
    // room page missed its first course event until the teacher turned a page.
    void messagesSentWhileThePageLoads()
    {
        QFETCH(bool, firstForeign);
        QFETCH(QStringList, sentAfterFirst);
        QFETCH(bool, secondForeign);
        QFETCH(bool, hasSecond);
        QFETCH(QStringList, sentAfterSecond);
        QFETCH(QStringList, expected);
        QFETCH(QStringList, dropped);
        m_backend.setPage(QStringLiteral("/room-server/queued.html"), bridgePage());
        m_backend.setPage(QStringLiteral("/room-server/queued2.html"), bridgePage());
        m_foreign.setPage(QStringLiteral("/queued.html"), bridgePage());
        const auto urlOf = [this](bool foreign, bool second) {
            if (foreign)
                return m_foreign.url(QStringLiteral("/queued.html"));
            return m_backend.url(second ? QStringLiteral("/room-server/queued2.html")
                                        : QStringLiteral("/room-server/queued.html"));
        };
        // The data repeats the name, so the page's list shows whether a name and its data stayed
        // together.
        const auto sendAll = [this](const QStringList& names) {
            for (const QString& name : names)
                m_view->sendMessageToJs(QStringLiteral("dovivav_socket"), name, QStringLiteral("data of ") + name);
        };

        YqLogCapture log;
        QSignalSpy loaded(m_view->engineWidget()->view(), &QWebEngineView::loadFinished);
        m_view->loadUrl(urlOf(firstForeign, false));
        sendAll(sentAfterFirst);
        // Nothing has gone back to the event loop since loadUrl(), so the load cannot have moved
        // on and all messages are still held, those for a foreign page included.
        QCOMPARE(m_view->engineWidget()->pendingMessageCount(), sentAfterFirst.size());
        const bool lastForeign = hasSecond ? secondForeign : firstForeign;
        if (hasSecond) {
            m_view->loadUrl(urlOf(secondForeign, true));
            sendAll(sentAfterSecond);
            // The second load starts an empty queue. With a and b sent before and c after it, the
            // count is 1 and not 3.
            QCOMPARE(m_view->engineWidget()->pendingMessageCount(), sentAfterSecond.size());
        }
        const QString lastUrl = urlOf(lastForeign, hasSecond);
        // A load that was given up may report its end as well, with false. Only a successful last
        // report together with the final address shows that the right page is there.
        QTRY_VERIFY_WITH_TIMEOUT(!loaded.isEmpty() && loaded.last().at(0).toBool() && page()->url() == QUrl(lastUrl),
                                 10000);
        QVERIFY(waitForScript(page(), lastForeign ? QStringLiteral("window.noBridge === true")
                                                  : QStringLiteral("window.bridgeReady === true")));
        // The queue is empty for either outcome, delivered or dropped; which one it was follows
        // from the page's list and from the log below.
        QCOMPARE(m_view->engineWidget()->pendingMessageCount(), 0);
        QTest::qWait(100);

        QStringList received;
        // The page's list holds JSON texts, so it is parsed twice: once as an array of texts, then
        // each text as a message.
        const QJsonArray texts = QJsonDocument::fromJson(
            runScript(page(), QStringLiteral("JSON.stringify(window.received)")).toString().toUtf8()).array();
        for (const QJsonValue& text : texts) {
            const QJsonObject message = QJsonDocument::fromJson(text.toString().toUtf8()).object();
            QCOMPARE(message.value("data").toString(), QStringLiteral("data of ") + message.value("name").toString());
            received.append(message.value("name").toString());
        }
        QCOMPARE(received, expected);
        for (const QString& name : dropped)
            QVERIFY2(log.anyContains(QStringLiteral("outside the backend hosts; dropped \"%1\"").arg(name)),
                     qPrintable(log.lines().join('\n')));
        openBridgePage();
    }

    // Here the page and not the client moves on, which makes the difference to the tests above:
    // the held messages follow it to wherever it lands, as long as that is a backend host.
    void messagesHeldWhileThePageSendsItselfOn_data()
    {
        QTest::addColumn<QString>("to"); // where the first page sends itself: "same host", "other backend", "foreign"
        QTest::addColumn<QString>("how"); // the script: a new history entry, or the entry replaced
        QTest::addColumn<bool>("delivered");
        QTest::newRow("on its own host") << "same host" << "assign" << true;
        QTest::newRow("on its own host, the entry replaced") << "same host" << "replace" << true;
        QTest::newRow("to another backend host") << "other backend" << "assign" << true;
        QTest::newRow("to a page outside the backend") << "foreign" << "assign" << false;
        // No script: the engine writes the address asked for otherwise ("./" taken out).
        QTest::newRow("an address the engine writes otherwise") << "same host" << "dotted" << true;
    }

    // Previously the held messages waited for the very address asked for, on its origin: a page
    // that sent itself on to another backend address lost them, and one whose address the engine
    // writes otherwise kept them held for ever (and every later message with them).
    void messagesHeldWhileThePageSendsItselfOn()
    {
        QFETCH(QString, to);
        QFETCH(QString, how);
        QFETCH(bool, delivered);
        NetworkUrl& urls = CYqYavCore::instance()->appConfig.networkUrl;
        const QString savedChat = urls.chat_url;
        // Makes the second server a backend host for this test, since allowed origins come from
        // these addresses. `urls` refers to the live settings, so the old value is put back at the
        // end.
        urls.chat_url = m_otherBackend.url(QStringLiteral("/chat/"));
        m_backend.setPage(QStringLiteral("/room-server/landing.html"), bridgePage());
        m_otherBackend.setPage(QStringLiteral("/chat/landing.html"), bridgePage());
        m_foreign.setPage(QStringLiteral("/landing.html"), bridgePage());
        const QString target = to == QLatin1String("same host")       ? m_backend.url(QStringLiteral("/room-server/landing.html"))
                               : to == QLatin1String("other backend") ? m_otherBackend.url(QStringLiteral("/chat/landing.html"))
                                                                      : m_foreign.url(QStringLiteral("/landing.html"));
        // The first page's own load cannot end before it has moved on: its picture never comes.
        YqTestHttpServer::Reply never;
        // A page's load event waits for its pictures. Without this one the first page could finish
        // loading and take the held messages before its navigation took over.
        never.mode = YqTestHttpServer::Mode::NeverAnswer;
        m_backend.server.setReply(QStringLiteral("/room-server/never.png"), never);
        // The script stands in the head, so the page leaves while it is still being parsed. The
        // target goes in through js(), which supplies the quotes around it.
        m_backend.setPage(QStringLiteral("/room-server/hop.html"),
                          QStringLiteral("<!doctype html><html><head><script>%1</script></head>"
                                         "<body>moving on<img src=\"/room-server/never.png\"></body></html>")
                              .arg(how == QLatin1String("replace") ? QStringLiteral("location.replace(%1);").arg(js(target))
                                                                   : QStringLiteral("location.href = %1;").arg(js(target)))
                              .toUtf8());
        const QStringList names{QStringLiteral("loginInfo"), QStringLiteral("COURSE_EVENT"), QStringLiteral("theme")};

        YqLogCapture log;
        QSignalSpy loaded(m_view->engineWidget()->view(), &QWebEngineView::loadFinished);
        // The dotted address and the target name the same page: "/room-server/./landing.html"
        // becomes "/room-server/landing.html" once the engine has resolved it. Comparing the two
        // as plain texts would not match.
        m_view->loadUrl(how == QLatin1String("dotted") ? m_backend.url(QStringLiteral("/room-server/./landing.html"))
                                                        : m_backend.url(QStringLiteral("/room-server/hop.html")));
        for (const QString& name : names)
            m_view->sendMessageToJs(QStringLiteral("dovivav_socket"), name, QStringLiteral("data of ") + name);
        QCOMPARE(m_view->engineWidget()->pendingMessageCount(), names.size());
        QTRY_VERIFY_WITH_TIMEOUT(!loaded.isEmpty() && loaded.last().at(0).toBool() && page()->url() == QUrl(target), 10000);
        QVERIFY(waitForScript(page(), delivered ? QStringLiteral("window.bridgeReady === true")
                                                : QStringLiteral("window.noBridge === true")));
        // The messages may leave the queue a little after the load has ended, so the count is
        // awaited and not read once.
        QTRY_COMPARE_WITH_TIMEOUT(m_view->engineWidget()->pendingMessageCount(), 0, 5000);
        if (delivered) {
            QVERIFY(waitForScript(page(), QStringLiteral("window.received.length === 3")));
            QStringList received;
            const QJsonArray texts = QJsonDocument::fromJson(
                runScript(page(), QStringLiteral("JSON.stringify(window.received)")).toString().toUtf8()).array();
            for (const QJsonValue& text : texts)
                received.append(QJsonDocument::fromJson(text.toString().toUtf8()).object().value("name").toString());
            QCOMPARE(received, names);
        } else {
            // That nothing arrives cannot be waited for, so the page gets a fixed time before its
            // empty list counts as proof.
            QTest::qWait(100);
            QCOMPARE(runScript(page(), QStringLiteral("window.received.length")).toInt(), 0);
            for (const QString& name : names)
                QVERIFY2(log.anyContains(QStringLiteral("outside the backend hosts; dropped \"%1\"").arg(name)),
                         qPrintable(log.lines().join('\n')));
        }
        // The client's next message goes straight to the page it landed on.
        if (delivered) {
            // The fourth entry shows that the view is no longer holding messages. Had it gone on
            // waiting for the address first asked for, this one would stay in the queue and the
            // wait would time out.
            m_view->sendMessageToJs(QStringLiteral("dovivav_socket"), QStringLiteral("after"), QString());
            QVERIFY(waitForScript(page(), QStringLiteral("window.received.length === 4")));
        }
        urls.chat_url = savedChat;
        openBridgePage();
    }

    // Previously any page the view navigated to got the bridge and its calls were acted on.
    void foreignPageGetsNoBridge()
    {
        YqLogCapture log;
        QSignalSpy loaded(m_view->engineWidget()->view(), &QWebEngineView::loadFinished);
        m_view->loadUrl(m_foreign.url(QStringLiteral("/elsewhere.html")));
        QTRY_VERIFY_WITH_TIMEOUT(!loaded.isEmpty(), 10000);
        QVERIFY(waitForScript(page(), QStringLiteral("window.noBridge === true")));
        QVERIFY(log.anyContains(QStringLiteral("outside the backend hosts gets no bridge")));
        // The page's own report and the widget's answer are both checked: the first shows that the
        // transport is not there, the second that the host also refuses the page.
        QVERIFY(!m_view->engineWidget()->bridgeAllowed());

        // The client's calls do not reach it either.
        m_view->sendMessageToJs(QStringLiteral("dovivav_socket"), QStringLiteral("startup"), QStringLiteral("secret"));
        QTest::qWait(200);
        QCOMPARE(runScript(page(), QStringLiteral("window.received.length")).toInt(), 0);

        // A call that would still arrive from it is dropped too.
        QSignalSpy messages(m_view.get(), &CYqYavWebView::sigReceivedWebViewMessage);
        // Calls the bridge object directly, past the transport that the page does not have. The
        // silent signal shows that the bridge checks the current page itself and does not rely on
        // the transport being absent.
        m_view->engineWidget()->bridge()->invokeMethod(QStringLiteral("m"), QStringLiteral("a"), QString());
        QCOMPARE(messages.count(), 0);

        // Back on a backend page the bridge is there again.
        openBridgePage();
        QVERIFY(m_view->engineWidget()->bridgeAllowed());
    }

    // The rows keep a navigation to a backend address from ever completing, so the foreign page
    // stays the last one really loaded while the address under way is an allowed one.
    void foreignPageNavigatingToTheBackendGetsNothing_data()
    {
        QTest::addColumn<bool>("noContent");
        QTest::addColumn<bool>("clientStarts"); // the client, not the page, starts the navigation
        QTest::newRow("a reply that does not come") << false << false;
        QTest::newRow("a 204 reply: the navigation never commits") << true << false;
        QTest::newRow("the client's own load of a backend page that does not answer") << false << true;
    }

    // Previously a foreign page that started a navigation to a backend address got the bridge
    // while that navigation was on its way, and with it every message the client sent.
    void foreignPageNavigatingToTheBackendGetsNothing()
    {
        QFETCH(bool, noContent);
        QFETCH(bool, clientStarts);
        const QString target = noContent ? QStringLiteral("/room-server/empty.html") : QStringLiteral("/room-server/slow.html");
        // A 204 reply has no content, and a browser then stays on the page it shows. The other
        // kind leaves the request open for the whole test.
        YqTestHttpServer::Reply reply;
        if (noContent)
            reply.status = 204;
        else
            reply.mode = YqTestHttpServer::Mode::NeverAnswer;
        m_backend.server.setReply(target, reply);
        // The page looks for the transport every 5 ms for as long as it lives, so even a brief
        // appearance would be noticed: it would connect and count messages in `got`. After 50 ms
        // it leaves for the backend address, unless the client is to start the load; `leaving` is
        // set in both cases, so the test can wait for it.
        m_foreign.setPage(QStringLiteral("/thief.html"), QStringLiteral(R"(<!doctype html><html><head>
<script src="/qwebchannel.js"></script><script>
window.got = 0; window.connected = false; window.leaving = false;
setInterval(function() {
  if (!window.connected && typeof qt !== 'undefined' && qt.webChannelTransport) {
    window.connected = true;
    new QWebChannel(qt.webChannelTransport, function(channel) {
      channel.objects.QBridge.dovivav_socket.connect(function(text) { window.got++; });
    });
  }
}, 5);
setTimeout(function() { window.leaving = true; if (%2) location.href = '%1'; }, 50);
</script></head><body>not the backend</body></html>)").arg(m_backend.url(target), clientStarts ? "false" : "true").toUtf8());
        QSignalSpy loaded(m_view->engineWidget()->view(), &QWebEngineView::loadFinished);
        m_view->loadUrl(m_foreign.url(QStringLiteral("/thief.html")));
        QTRY_VERIFY_WITH_TIMEOUT(!loaded.isEmpty(), 10000);
        QVERIFY(waitForScript(page(), QStringLiteral("window.leaving === true")));
        if (clientStarts)
            m_view->loadUrl(m_backend.url(target));
        QTest::qWait(200);

        // The host keeps talking to its page, 121 messages over 2.5 s.
        for (int i = 0; i <= 120; ++i) {
            // Sent by way of the bridge signal, the one the page tries to connect to. A message
            // that got through would therefore raise `got`.
            m_view->sendMessageToJsWithCallback(QStringLiteral("unused"), QStringLiteral("whiteboard_data_ack"),
                                                QStringLiteral("[%1]").arg(i), QStringLiteral("u-%1").arg(i));
            QTest::qWait(20);
        }
        if (clientStarts) {
            // The client's load left the foreign page for a blank one at once.
            QCOMPARE(runScript(page(), QStringLiteral("location.href")).toString(), QStringLiteral("about:blank"));
        } else {
            // Still the foreign page, which got neither the bridge nor a message.
            QCOMPARE(runScript(page(), QStringLiteral("location.port")).toString(),
                     QString::number(m_foreign.server.port()));
            // The two values tell different things: `got` that no message arrived, `connected`
            // that the transport was not there at any of the page's looks either.
            QCOMPARE(runScript(page(), QStringLiteral("window.got")).toInt(), 0);
            QCOMPARE(runScript(page(), QStringLiteral("window.connected")).toBool(), false);
        }
        // Holds for both kinds of row: a backend address that has only been asked for does not yet
        // allow the bridge.
        QVERIFY(!m_view->engineWidget()->bridgeAllowed());
        openBridgePage();
    }

    // The transport must be in place before the new page runs anything, whatever the view showed
    // before and whoever starts the navigation. The rows combine these two.
    void transportIsThereForThePageFirstScript_data()
    {
        QTest::addColumn<QString>("from"); // what the view shows before: "fresh", "foreign", "backend"
        QTest::addColumn<bool>("pageStarts"); // the shown page, not the client, starts the navigation
        QTest::newRow("a new view's first page") << "fresh" << false;
        QTest::newRow("the client's load after a foreign page") << "foreign" << false;
        QTest::newRow("the client's load after a backend page") << "backend" << false;
        QTest::newRow("a backend page's own navigation") << "backend" << true;
    }

    // Previously the channel was set once the new page had committed, and a page whose first
    // script looks for the transport could run before it came: that page had no bridge at all.
    void transportIsThereForThePageFirstScript()
    {
        QFETCH(QString, from);
        QFETCH(bool, pageStarts);
        // No script to fetch first: the check runs as soon as the page is parsed.
        m_backend.setPage(QStringLiteral("/room-server/early.html"), QByteArrayLiteral(R"(<!doctype html><html><head>
<script>window.hadTransport = (typeof qt !== 'undefined' && !!qt.webChannelTransport);</script>
</head><body>early</body></html>)"));
        const QString target = m_backend.url(QStringLiteral("/room-server/early.html"));
        // Stays empty except for the "fresh" row, where `view` points into it. For "backend"
        // nothing needs preparing, as the shared view already shows the bridge page.
        std::unique_ptr<CYqYavWebView> fresh;
        CYqYavWebView* view = m_view.get();
        if (from == QLatin1String("fresh")) {
            fresh = std::make_unique<CYqYavWebView>(QString(), nullptr, CYqYavWebViewConfig{});
            fresh->resize(400, 300);
            fresh->show();
            view = fresh.get();
        } else if (from == QLatin1String("foreign")) {
            QSignalSpy loaded(view->engineWidget()->view(), &QWebEngineView::loadFinished);
            view->loadUrl(m_foreign.url(QStringLiteral("/elsewhere.html")));
            QTRY_VERIFY_WITH_TIMEOUT(!loaded.isEmpty(), 10000);
            // page() is the shared view's page, which is right here because `view` still points to
            // that view in this branch.
            QVERIFY(waitForScript(page(), QStringLiteral("window.noBridge === true")));
        }
        QWebEnginePage* shown = view->engineWidget()->view()->page();
        QSignalSpy loaded(view->engineWidget()->view(), &QWebEngineView::loadFinished);
        if (pageStarts)
            runScript(shown, QStringLiteral("location.href = %1").arg(js(target)));
        else
            view->loadUrl(target);
        QTRY_VERIFY_WITH_TIMEOUT(!loaded.isEmpty() && shown->url() == QUrl(target), 10000);
        // The earlier page does not set this value, so a defined one shows that the new page's
        // first script has run. It keeps what was true at that moment, even if a transport came
        // later.
        QVERIFY(waitForScript(shown, QStringLiteral("window.hadTransport !== undefined")));
        QCOMPARE(runScript(shown, QStringLiteral("window.hadTransport")).toBool(), true);
        QVERIFY(view->engineWidget()->bridgeAllowed());
        fresh.reset();
        openBridgePage();
    }

    // The address asked for is a backend one, but the page that arrives is not. The bridge must
    // follow the address the load ends at, or an allowed host that redirects would pass the bridge
    // on to another one.
    void redirectToAForeignPageTakesTheBridgeAway()
    {
        YqTestHttpServer::Reply redirect;
        redirect.status = 302;
        redirect.headers.append({"Location", m_foreign.url(QStringLiteral("/elsewhere.html")).toUtf8()});
        m_backend.server.setReply(QStringLiteral("/room-server/moved.html"), redirect);
        YqLogCapture log;
        QSignalSpy loaded(m_view->engineWidget()->view(), &QWebEngineView::loadFinished);
        m_view->loadUrl(m_backend.url(QStringLiteral("/room-server/moved.html")));
        QTRY_VERIFY_WITH_TIMEOUT(!loaded.isEmpty(), 10000);
        QVERIFY(waitForScript(page(), QStringLiteral("window.noBridge === true")));
        // The port tells the two servers apart and shows that the redirect was really followed, so
        // the result above does not come from a load that failed.
        QCOMPARE(page()->url().port(), m_foreign.server.port());
        QVERIFY(log.anyContains(QStringLiteral("outside the backend hosts gets no bridge")));
        openBridgePage();
    }

    // A frame from another host inside a backend page must not reach the bridge either.
    void foreignFrameInABackendPageGetsNoBridge()
    {
        // The frame tests for the transport and, if it finds one, sends a raw call whose first
        // argument is "frame". It then tells its parent by postMessage(), because pages of
        // different origins cannot read each other's variables.
        m_foreign.setPage(QStringLiteral("/frame.html"), QByteArrayLiteral(R"(<!doctype html><html><body><script>
var hasTransport = (typeof qt !== 'undefined' && !!qt.webChannelTransport);
if (hasTransport) {
  qt.webChannelTransport.send(JSON.stringify({type:6, object:'QBridge', method:0, args:['frame','x','y'], id:1}));
}
window.parent.postMessage(hasTransport ? 'transport' : 'none', '*');
</script></body></html>)"));
        // The listener is added before the frame exists, so its report cannot be missed.
        // `frameSays` starts empty, and the wait below ends only once the frame has spoken.
        m_backend.setPage(QStringLiteral("/room-server/framed.html"),
                          bridgePage(QStringLiteral("window.frameSays = '';"
                                                    "window.addEventListener('message', function(e){ window.frameSays = e.data; });"
                                                    "var f = document.createElement('iframe'); f.src = '%1';"
                                                    "document.body.appendChild(f);")
                                         .arg(m_foreign.url(QStringLiteral("/frame.html")))));
        QSignalSpy messages(m_view.get(), &CYqYavWebView::sigReceivedWebViewMessage);
        m_view->loadUrl(m_backend.url(QStringLiteral("/room-server/framed.html")));
        QVERIFY(waitForScript(page(), QStringLiteral("window.frameSays === 'none' || window.frameSays === 'transport'")));
        QCOMPARE(runScript(page(), QStringLiteral("window.frameSays")).toString(), QStringLiteral("none"));
        QTest::qWait(200);
        // Looks just for the frame's own first argument, so a message from the page around it
        // would not fail the test. The pause before it gives a late call time to arrive.
        for (const QList<QVariant>& message : messages)
            QVERIFY(message.at(0).toString() != QLatin1String("frame"));
        openBridgePage();
    }

    // Checks the policy without a view. An origin is scheme, host and port of a configured
    // address, so another path or query on the same origin is allowed as well.
    void allowedOriginsComeFromTheBackendAddresses()
    {
        NetworkUrl& urls = CYqYavCore::instance()->appConfig.networkUrl;
        // A full copy, because `urls` refers to the live settings that the next line empties. With
        // them emptied, the three addresses set below are the only ones that can allow anything.
        const NetworkUrl saved = urls;
        urls = NetworkUrl();
        urls.room_url = QStringLiteral("https://Room.Example:443/room-server/");
        urls.socketio_url = QStringLiteral("wss://socket.example");
        urls.tracker_url = QStringLiteral("http://tracker.example:8080/t");
        QVERIFY(WebBridgePolicy::isAllowed(QUrl("https://room.example/other/page.html?x=1")));
        QVERIFY(WebBridgePolicy::isAllowed(QUrl("http://tracker.example:8080/")));
        QVERIFY(!WebBridgePolicy::isAllowed(QUrl("http://room.example/")));         // scheme differs
        QVERIFY(!WebBridgePolicy::isAllowed(QUrl("https://room.example:8443/")));   // port differs
        // The allowed host is only the beginning of this one. A comparison by prefix would let it
        // in, so the whole host has to match.
        QVERIFY(!WebBridgePolicy::isAllowed(QUrl("https://room.example.evil.test/")));
        QVERIFY(!WebBridgePolicy::isAllowed(QUrl("https://socket.example/")));      // not a page address
        QVERIFY(!WebBridgePolicy::isAllowed(QUrl("file:///tmp/page.html")));
        QVERIFY(!WebBridgePolicy::isAllowed(QUrl("about:blank")));
        // The form for the log keeps scheme, host and path. User name, password, query and
        // fragment are cut, so an access token in an address does not end up in the log.
        QCOMPARE(WebBridgePolicy::loggable(QUrl("https://u:p@room.example/a?access_token=t#f")),
                 QStringLiteral("https://room.example/a"));
        urls = saved;
    }
};

// Supplies the program's main function for this test class. The include after it brings in the
// meta-object code, which a Q_OBJECT class defined in a .cpp file needs and which has to come
// after the class definition.
YQ_WEBENGINE_TEST_MAIN(WebViewBridgeTest)
#include "webview_bridge_test.moc"
