// The bridge's reading of page calls and the whiteboard routing, without a web engine: the
// same code the page tests drive, here fast and under the leak checker.
#include "CWebBridge.h"
#include "CYqYavCore.h"
#include "WebBridgePolicy.h"
#include "WhiteboardRoute.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

// Stands in for the real whiteboard sink and notes each call as one list: the route's name first,
// then the three texts in the order received. A test can so compare the route taken and the
// arguments in a single step.
class RecordingSink final : public IWhiteboardSink
{
public:
    void addToForwardEmitter(const QString& e, const QString& d, const QString& u) override { add("emitter", e, d, u); }
    void sendNoCallback(const QString& e, const QString& d, const QString& u) override { add("noCallback", e, d, u); }
    void sendWithCallback(const QString& e, const QString& d, const QString& u) override { add("withCallback", e, d, u); }
    void add(const char* route, const QString& e, const QString& d, const QString& u)
    {
        calls.append(QStringList{QString::fromLatin1(route), e, d, u});
    }
    QList<QStringList> calls;
};

} // namespace

// The tests need no page: they call the bridge's methods directly, as a page would, and watch its
// signals, or call the routing with a recording sink.
class WebViewPolicyTest : public QObject
{
    Q_OBJECT

private slots:
    void parameterReading_data()
    {
        QTest::addColumn<QString>("domain");
        QTest::addColumn<QString>("param");
        QTest::addColumn<bool>("emitted");
        QTest::addColumn<QStringList>("values"); // method, data, uuid, withoutCallback

        // The method, param and uuid texts must come through unchanged, and the number 1 as the
        // flag.
        QTest::newRow("whole record") << "dovivav_socket"
                                      << R"({"method":"whiteboard_data","param":"[1]","uuid":"u","withoutCallback":1})"
                                      << true << QStringList{"whiteboard_data", "[1]", "u", "1"};
        // Only the method is required here. A number as param and a null uuid both become empty
        // texts, and the missing withoutCallback becomes 0, yet the call is still passed on.
        QTest::newRow("other types give empty texts") << "lobby" << R"({"method":"m","param":3,"uuid":null})" << true
                                                      << QStringList{"m", "", "", "0"};
        QTest::newRow("not an object") << "lobby" << "[]" << false << QStringList{};
        QTest::newRow("empty text") << "lobby" << "" << false << QStringList{};
        QTest::newRow("no method") << "lobby" << R"({"param":"x"})" << false << QStringList{};
        // The capital W matters: the method is matched in any case, so this is still a whiteboard
        // message and is dropped for lack of a uuid. In the "lobby" row above a null uuid is
        // accepted.
        QTest::newRow("whiteboard without uuid") << "dovivav_socket" << R"({"method":"Whiteboard_data","param":"x"})"
                                                 << false << QStringList{};
        // One character over the limit, the shortest uuid that has to be refused for its length.
        QTest::newRow("oversized uuid")
            << "lobby" << QStringLiteral(R"({"method":"m","uuid":"%1"})").arg(QString(WebBridgePolicy::kMaxNameLength + 1, 'u'))
            << false << QStringList{};
    }

    void parameterReading()
    {
        QFETCH(QString, domain);
        QFETCH(QString, param);
        QFETCH(bool, emitted);
        QFETCH(QStringList, values);
        CWebBridge bridge;
        // Without an accepting check the bridge drops every call, and the rows that expect no
        // signal would pass for the wrong reason.
        bridge.setCallerCheck([] { return true; });
        QSignalSpy spy(&bridge, &CWebBridge::sigReceivedWebViewMessageWithCallback);
        bridge.invokeMethodWhithCallback(domain, param);
        QCOMPARE(spy.count(), emitted ? 1 : 0);
        // A dropped call leaves the spy empty, so there is no first entry to read.
        if (!emitted)
            return;
        QCOMPARE(spy.at(0).at(0).toString(), domain);
        QCOMPARE(spy.at(0).at(1).toString(), values.at(0));
        QCOMPARE(spy.at(0).at(2).toString(), values.at(1));
        QCOMPARE(spy.at(0).at(3).toString(), values.at(2));
        QCOMPARE(spy.at(0).at(4).toInt(), values.at(3).toInt());
    }

    // Goes through the three states of one bridge: no check set, a refusing check, an accepting
    // check. No check counts as a refusal, so a bridge that is not fully set up passes nothing on.
    void callsAreDroppedWithoutAnAcceptingCheck()
    {
        CWebBridge bridge;
        QSignalSpy plain(&bridge, &CWebBridge::sigReceivedWebViewMessage);
        QSignalSpy withCallback(&bridge, &CWebBridge::sigReceivedWebViewMessageWithCallback);
        bridge.invokeMethod("m", "a", "d");
        bridge.invokeMethodWhithCallback("lobby", R"({"method":"m"})");
        bridge.setCallerCheck([] { return false; });
        bridge.invokeMethod("m", "a", "d");
        QCOMPARE(plain.count(), 0);
        QCOMPARE(withCallback.count(), 0);
        bridge.setCallerCheck([] { return true; });
        bridge.invokeMethod("m", "a", "d");
        // The same call now gets through, which shows that the check alone held it back before.
        QCOMPARE(plain.count(), 1);
    }

    // The callback is left out only if the page's flag is non-zero and whiteboardNoCb is on.
    // whiteboardMsgOptimize then picks the emitter over the plain send; on its own it changes
    // nothing, as the third row shows.
    void routing_data()
    {
        QTest::addColumn<int>("withoutCallback");
        QTest::addColumn<bool>("noCb");
        QTest::addColumn<bool>("msgOptimize");
        QTest::addColumn<QString>("route");
        QTest::newRow("1, both") << 1 << true << true << "emitter";
        QTest::newRow("1, noCb only") << 1 << true << false << "noCallback";
        QTest::newRow("1, msgOptimize only") << 1 << false << true << "withCallback";
        QTest::newRow("0, both") << 0 << true << true << "withCallback";
        QTest::newRow("-1 counts as without") << -1 << true << false << "noCallback";
    }

    void routing()
    {
        QFETCH(int, withoutCallback);
        QFETCH(bool, noCb);
        QFETCH(bool, msgOptimize);
        QFETCH(QString, route);
        // The settings live in the singleton. Every row writes both, so none depends on the row
        // before it.
        ServerAppConfig& server = CYqYavCore::instance()->appConfig.serverAppConfig;
        server.whiteboardNoCb = noCb;
        server.whiteboardMsgOptimize = msgOptimize;
        RecordingSink sink;
        WhiteboardRoute::setSink(&sink);
        WhiteboardRoute::route("whiteboard_data", "[1]", "u", withoutCallback);
        // The sink is a local object, so it is taken out before the checks: a failing QCOMPARE
        // returns at once and would leave the route pointing at a destroyed sink.
        WhiteboardRoute::setSink(nullptr);
        QCOMPARE(sink.calls.size(), 1);
        // The inner brackets keep the commas of the list from being read as separate macro
        // arguments.
        QCOMPARE(sink.calls.at(0), (QStringList{route, "whiteboard_data", "[1]", "u"}));
    }

    // The domain has to match exactly, the method in any case but over its full length:
    // "whiteboard_data2" is not taken for a whiteboard message although it starts like one.
    void whiteboardMessagesAreRecognised_data()
    {
        QTest::addColumn<QString>("domain");
        QTest::addColumn<QString>("method");
        QTest::addColumn<bool>("whiteboard");
        QTest::newRow("exact") << "dovivav_socket" << "whiteboard_data" << true;
        QTest::newRow("method in any case") << "dovivav_socket" << "WhiteBoard_DATA" << true;
        QTest::newRow("domain in another case") << "DOVIVAV_SOCKET" << "whiteboard_data" << false;
        QTest::newRow("longer method") << "dovivav_socket" << "whiteboard_data2" << false;
    }

    void whiteboardMessagesAreRecognised()
    {
        QFETCH(QString, domain);
        QFETCH(QString, method);
        QFETCH(bool, whiteboard);
        QCOMPARE(WebBridgePolicy::isWhiteboardMessage(domain, method), whiteboard);
    }
};

// Runs with a QCoreApplication only, so no display is needed and no widget may be created in these
// tests.
QTEST_GUILESS_MAIN(WebViewPolicyTest)
#include "webview_policy_test.moc"
