/*
 * Passes web addresses to a replaceable handler, or to the desktop when none is set. open checks
 * each address with isWebUrl before either route, so a replacement handler sees the same
 * restricted set.
 */
#include "YqUrlOpener.h"

#include <QDebug>
#include <QDesktopServices>

namespace {

std::function<bool(const QUrl&)>& handler()
{
    static std::function<bool(const QUrl&)> current;
    return current;
}

} // namespace

namespace YqUrlOpener {

bool isWebUrl(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        && !url.host().isEmpty();
}

bool open(const QUrl& url)
{
    if (!isWebUrl(url)) {
        qWarning() << "url opener: refused an address that is not http or https";
        return false;
    }
    if (handler())
        return handler()(url);
    return QDesktopServices::openUrl(url);
}

void setHandler(std::function<bool(const QUrl&)> replacement)
{
    handler() = std::move(replacement);
}

} // namespace YqUrlOpener
