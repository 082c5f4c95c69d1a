#pragma once

#include "yqyavcore_global.h"

#include <QByteArray>
#include <QJsonValue>
#include <QMetaType>
#include <QString>

class QNetworkReply;

namespace YqYavCore {

/// The outcome of a REST call: the backend's envelope, or a locally made result.
struct YQYAVCORE_EXPORT Response
{
    /// Result codes made by the transport itself; other values are the envelope's own code.
    enum Code {
        Success = 0,
        UserCanceled = 1,
        Timeout = 4,
        EnvelopeError = 10000,   ///< the envelope's code text holds "err"
        NetworkError = 10002     ///< network or HTTP error without an envelope code
    };

    Response() = default;
    /// Parses `body` as an envelope over the starting values `code` and `message`.
    Response(const QByteArray& body, int code, const QString& message, QNetworkReply* reply);
    /// A locally made response: no body, no data, no reply.
    Response(int code, const QString& message);

    int code = 0;
    int status = 0;
    /// The HTTP status of the server's answer; 0 when no whole answer came (no connection, a
    /// transfer cut off, a time-out).
    int httpStatus = 0;
    QString message;
    QByteArray raw;
    QJsonValue data = QJsonValue(QJsonValue::Null);
    QNetworkReply* reply = nullptr;   ///< finished reply of a successful transfer; not owned
};

} // namespace YqYavCore

Q_DECLARE_METATYPE(YqYavCore::Response)
