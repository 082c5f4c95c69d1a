/*
 * Builds a Response from an answer's body or from a local result. A JSON object is read as an
 * envelope of code, message, status and data, and an array is taken as the data itself. Other
 * bodies leave the caller's code and message standing, with the bytes kept in raw.
 */
#include "Response.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>
#include <limits>

namespace YqYavCore {

namespace {

// The envelope's "code": a text is read as a decimal number ("err" in it marks an error);
// a JSON number is the number it is.
int envelopeCode(const QJsonValue& value)
{
    if (value.isDouble()) {
        const double number = value.toDouble();
        // 200 stays 200, while 3.5 and 3000000000 give EnvelopeError. The range test must precede
        // the cast, which is undefined for values an int cannot hold.
        if (std::trunc(number) != number || number < std::numeric_limits<int>::min()
            || number > std::numeric_limits<int>::max())
            return Response::EnvelopeError;
        return int(number);
    }
    // A missing, null or boolean code becomes an empty text and so ends as 0.
    const QString text = value.isString() ? value.toString() : QString();
    if (text.contains(QLatin1String("err"), Qt::CaseInsensitive))
        return Response::EnvelopeError;
    bool ok = false;
    const int number = text.toInt(&ok, 10);
    return ok ? number : 0;
}

} // namespace

Response::Response(const QByteArray& body, int code, const QString& message, QNetworkReply* reply)
    : code(code), message(message), raw(body), reply(reply)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError)
        return;
    if (document.isArray()) {
        data = document.array();
        return;
    }
    if (!document.isObject())
        return;
    const QJsonObject envelope = document.object();
    if (envelope.isEmpty())
        return;
    // Tests the parameter, not the member: a caller's own error code is kept over the envelope's.
    if (code == Success)
        this->code = envelopeCode(envelope.value(QLatin1String("code")));
    const QString text = envelope.value(QLatin1String("message")).toString();
    // An empty, missing or non-text message keeps the caller's.
    if (!text.isEmpty()) {
        if (text.contains(QLatin1String("timeout"), Qt::CaseInsensitive))
            this->message = QString::fromUtf8("当前网络状态不稳定，请检查您的网络连接状态");
        else if (text.contains(QLatin1String("Network access is disabled."), Qt::CaseInsensitive))
            this->message = QString::fromUtf8("当前服务异常，请退出客户端重新登录");
        else
            this->message = text;
    }
    if (envelope.contains(QLatin1String("status")))
        status = envelope.value(QLatin1String("status")).toInt(0);
    data = envelope.value(QLatin1String("data"));
    // Keeps "no data" as Null, the same value a Response without an envelope has.
    if (data.isUndefined())
        data = QJsonValue(QJsonValue::Null);
}

Response::Response(int code, const QString& message) : code(code), message(message) {}

} // namespace YqYavCore
