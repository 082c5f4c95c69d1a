/*
 * Decides by origin whether a page may use the bridge, and recognises whiteboard messages by their
 * names. Both the page address and the configured addresses pass through originOf, so they are
 * compared in one normal form.
 */
#include "WebBridgePolicy.h"

#include "CYqYavCore.h"

namespace WebBridgePolicy {

QString originOf(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    if (url.host().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return QString();
    // A missing port becomes the scheme's default, so an https address with an explicit 443 and
    // one without a port give the same origin.
    const int port = url.port(scheme == QLatin1String("https") ? 443 : 80);
    return QStringLiteral("%1://%2:%3").arg(scheme, url.host().toLower()).arg(port);
}

QStringList allowedOrigins()
{
    const NetworkUrl& urls = CYqYavCore::instance()->appConfig.networkUrl;
    const QString all[] = {urls.get_app_config_url, urls.buy_course_url, urls.login_url, urls.home_url,
                           urls.room_url, urls.chat_url, urls.littleBlackBoardUrl, urls.yav_api_url,
                           urls.replay_url, urls.work_order_chat_url, urls.tracker_url,
                           urls.check_update_url, urls.shop_window_url, urls.goods_box_url};
    QStringList origins;
    for (const QString& text : all) {
        // Blank settings and those with other schemes yield an empty origin and are skipped;
        // addresses sharing a host and port are listed once.
        const QString origin = originOf(QUrl(text.trimmed()));
        if (!origin.isEmpty() && !origins.contains(origin))
            origins.append(origin);
    }
    return origins;
}

bool isAllowed(const QUrl& pageUrl)
{
    const QString origin = originOf(pageUrl);
    // The whole origin must match: the same host under another scheme or port is refused.
    return !origin.isEmpty() && allowedOrigins().contains(origin);
}

QString loggable(const QUrl& url)
{
    return url.toString(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment);
}

bool isWhiteboardMessage(const QString& domain, const QString& method)
{
    return domain == QLatin1String("dovivav_socket")
        && method.compare(QLatin1String("whiteboard_data"), Qt::CaseInsensitive) == 0;
}

} // namespace WebBridgePolicy
