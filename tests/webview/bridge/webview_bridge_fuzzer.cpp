// What a page can send through "QBridge": the domain on the first line, the parameter text (or
// the plain message's action and data) after it. No crash; a message with callback is passed
// on only for a JSON object whose "method" is a text, and whiteboard data only with its "param"
// and "uuid" texts; a whiteboard message takes exactly one road; page addresses in any form are
// judged and made loggable without a crash.
#include "CWebBridge.h"
#include "WebBridgePolicy.h"
#include "WhiteboardRoute.h"
#include "CYqYavCore.h"
#include "fuzz_application.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

#include <cstdint>
#include <cstdlib>

namespace {

struct CountingSink : IWhiteboardSink {
    int calls = 0;
    void addToForwardEmitter(const QString&, const QString&, const QString&) override { ++calls; }
    void sendNoCallback(const QString&, const QString&, const QString&) override { ++calls; }
    void sendWithCallback(const QString&, const QString&, const QString&) override { ++calls; }
};

struct Fixture {
    CWebBridge bridge;
    CountingSink sink;
    int plain = 0;
    int withCallback = 0;
    QString action;
    QString data;
    QString uuid;
    int withoutCallback = 0;

    Fixture()
    {
        bridge.setCallerCheck([] { return true; });
        WhiteboardRoute::setSink(&sink);
        QObject::connect(&bridge, &CWebBridge::sigReceivedWebViewMessage,
                         [this](const QString&, const QString&, const QString&) { ++plain; });
        QObject::connect(&bridge, &CWebBridge::sigReceivedWebViewMessageWithCallback,
                         [this](const QString& domain, const QString& a, const QString& d, const QString& u,
                                const int& without) {
                             ++withCallback;
                             action = a;
                             data = d;
                             uuid = u;
                             withoutCallback = without;
                             if (WebBridgePolicy::isWhiteboardMessage(domain, a))
                                 WhiteboardRoute::route(a, d, u, without);
                         });
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    Fixture& f = fuzzsupport::fixture<QCoreApplication, Fixture>("webview_bridge_fuzzer");
    if (!bytes)
        return 0;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(bytes), int(size));
    const int newline = text.indexOf(QLatin1Char('\n'));
    const QString domain = newline < 0 ? text : text.left(newline);
    const QString param = newline < 0 ? QString() : text.mid(newline + 1);

    // The server's switches come from the input too.
    ServerAppConfig& server = CYqYavCore::instance()->appConfig.serverAppConfig;
    server.whiteboardNoCb = size > 0 && (bytes[0] & 1);
    server.whiteboardMsgOptimize = size > 0 && (bytes[0] & 2);

    f.withCallback = 0;
    f.sink.calls = 0;
    f.bridge.invokeMethodWhithCallback(domain, param);
    const QJsonDocument document = QJsonDocument::fromJson(param.toUtf8());
    const QJsonObject object = document.object();
    if (f.withCallback) {
        if (!document.isObject() || !object.value(QLatin1String("method")).isString()
            || object.value(QLatin1String("method")).toString() != f.action)
            std::abort();
        if (WebBridgePolicy::isWhiteboardMessage(domain, f.action)) {
            if (object.value(QLatin1String("param")).toString() != f.data
                || object.value(QLatin1String("uuid")).toString() != f.uuid || f.sink.calls != 1)
                std::abort();
        } else if (f.sink.calls != 0) {
            std::abort();
        }
    }

    const int secondLine = param.indexOf(QLatin1Char('\n'));
    const QString action = secondLine < 0 ? param : param.left(secondLine);
    f.plain = 0;
    f.bridge.invokeMethod(domain, action, param.mid(secondLine + 1));
    const bool fits = domain.size() <= WebBridgePolicy::kMaxNameLength && action.size() <= WebBridgePolicy::kMaxNameLength;
    if (f.plain != (fits ? 1 : 0))
        std::abort();

    for (const QString& address : {domain, param}) {
        const QUrl url(address);
        WebBridgePolicy::isAllowed(url);
        WebBridgePolicy::originOf(url);
        // What is logged of an address carries no user information.
        if (!QUrl(WebBridgePolicy::loggable(url)).userInfo().isEmpty())
            std::abort();
    }
    return 0;
}
