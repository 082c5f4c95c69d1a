/*
 * Opens QNetworkCookieJar's protected list accessors to outside callers.
 */
#include "NetworkCookieJar.h"

namespace YqYavCore {

NetworkCookieJar::NetworkCookieJar(QObject* parent) : QNetworkCookieJar(parent) {}

void NetworkCookieJar::setCookies(const QList<QNetworkCookie>& cookies)
{
    // Replaces the list; nothing is merged.
    setAllCookies(cookies);
}

QList<QNetworkCookie> NetworkCookieJar::cookies() const
{
    return allCookies();
}

} // namespace YqYavCore
