#pragma once

#include "yqyavcore_global.h"

#include <QList>
#include <QMap>
#include <QMetaType>
#include <QNetworkCookie>
#include <QString>

namespace YqYavCore {

/// One REST call as filled by its caller.
struct YQYAVCORE_EXPORT Request
{
    /// Verb codes; any other value is sent as POST.
    enum Method { Post = 0, Get = 1, Put = 2, Delete = 3 };

    int method = Post;
    QMap<QString, QString> headers;
    QString url;
    QString body;   ///< sent UTF-8 encoded, only for POST and PUT
    int seq = 0;    ///< from RequestTransport::getNextSeq(); the handle for cancelRequest
    QString contentType;
    bool encodeBody = false;
    bool sendCookies = false;
    QList<QNetworkCookie> cookies;
    /// The most bytes of the answer's body taken; a longer answer, or one that announces a longer
    /// length, is stopped and fails. 0: no bound.
    qint64 maxBodyBytes = 0;
};

} // namespace YqYavCore

Q_DECLARE_METATYPE(YqYavCore::Request)
