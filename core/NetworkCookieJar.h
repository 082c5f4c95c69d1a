#pragma once

#include "yqyavcore_global.h"

#include <QNetworkCookie>
#include <QNetworkCookieJar>

namespace YqYavCore {

/// A cookie jar whose whole list can be read and replaced.
class YQYAVCORE_EXPORT NetworkCookieJar : public QNetworkCookieJar
{
    Q_OBJECT
public:
    explicit NetworkCookieJar(QObject* parent = nullptr);

    void setCookies(const QList<QNetworkCookie>& cookies);
    QList<QNetworkCookie> cookies() const;
};

} // namespace YqYavCore
