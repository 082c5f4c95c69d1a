/*
 * Turns the page's calls into signals for the host. Both slots ask the caller check first and then
 * limit the raw text lengths; invokeMethodWhithCallback goes on to parse its JSON and to measure
 * the decoded members as well. A refused call ends in a warning that names the slot or gives
 * sizes, never the texts themselves, and emits nothing. The caller check is the one thing kept
 * between calls.
 */
#include "CWebBridge.h"

#include "WebBridgePolicy.h"

#include <QDebug>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

#include <utility>

using namespace WebBridgePolicy;

namespace {

bool nameFits(const QString& text)
{
    return text.size() <= kMaxNameLength;
}

// A member that, when present, must hold a text; absent gives an empty text.
bool readText(const QJsonObject& object, const char* key, QString& out, bool required)
{
    const auto it = object.constFind(QLatin1String(key));
    if (it == object.constEnd())
        return !required;
    if (!it->isString())
        return !required; // another type gives an empty text
    out = it->toString();
    return true;
}

} // namespace

CWebBridge::CWebBridge(QObject* parent)
    : QObject(parent)
{
}

void CWebBridge::setCallerCheck(std::function<bool()> check)
{
    m_callerCheck = std::move(check);
}

bool CWebBridge::callerAccepted(const char* slot) const
{
    // Whether a check is set is tested first, because calling an empty std::function throws
    // std::bad_function_call.
    if (m_callerCheck && m_callerCheck())
        return true;
    qWarning() << "QBridge: call of" << slot << "from a page outside the backend hosts dropped";
    return false;
}

void CWebBridge::invokeMethod(QString method, QString action, QString data)
{
    if (!callerAccepted("invokeMethod"))
        return;
    if (!nameFits(method) || !nameFits(action) || data.size() > kMaxDataLength) {
        qWarning() << "QBridge: invokeMethod with an oversized text dropped; sizes" << method.size()
                   << action.size() << data.size();
        return;
    }
    emit sigReceivedWebViewMessage(method, action, data);
}

void CWebBridge::invokeMethodWhithCallback(QString domain, QString param)
{
    if (!callerAccepted("invokeMethodWhithCallback"))
        return;
    // Bounds the raw JSON before it is parsed. The room beyond the data limit is for the other
    // members, keys and punctuation; escape sequences count here at their written length.
    if (!nameFits(domain) || param.size() > kMaxDataLength + 4 * kMaxNameLength) {
        qWarning() << "QBridge: invokeMethodWhithCallback with an oversized text dropped; sizes" << domain.size()
                   << param.size();
        return;
    }
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(param.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        qWarning() << "QBridge: invokeMethodWhithCallback parameter is not a JSON object; dropped";
        return;
    }
    const QJsonObject object = document.object();
    QString method;
    if (!object.contains(QLatin1String("method")) || !object.value(QLatin1String("method")).isString()) {
        qWarning() << "QBridge: invokeMethodWhithCallback parameter without a \"method\" text; dropped";
        return;
    }
    method = object.value(QLatin1String("method")).toString();
    // Decided before the members are read, since it makes them mandatory: a "param" of 5 is read
    // as an empty text in an ordinary message, but gets whiteboard data dropped.
    const bool whiteboard = isWhiteboardMessage(domain, method);
    QString data;
    QString uuid;
    if (!readText(object, "param", data, whiteboard) || !readText(object, "uuid", uuid, whiteboard)) {
        qWarning() << "QBridge: whiteboard data without its \"param\" or \"uuid\" text; dropped";
        return;
    }
    if (!nameFits(method) || !nameFits(uuid) || data.size() > kMaxDataLength) {
        qWarning() << "QBridge: invokeMethodWhithCallback with an oversized member dropped; sizes" << method.size()
                   << uuid.size() << data.size();
        return;
    }
    // A missing value, a non-number such as true, or a fraction becomes 0.
    const int withoutCallback = object.value(QLatin1String("withoutCallback")).toInt(0);
    // The signal's first argument is the domain, and its second, the action, is the "method"
    // member of the JSON.
    emit sigReceivedWebViewMessageWithCallback(domain, method, data, uuid, withoutCallback);
}
