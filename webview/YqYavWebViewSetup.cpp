/*
 * Keeps the icon font that the overlays read and applies two engine defaults; the remaining entry
 * points return constants or do nothing.
 */
#include "YqYavWebViewSetup.h"

#include <QWebEngineSettings>

namespace {
// Touched on the GUI thread only.
QFont& iconFont()
{
    // A local static is built on first use, not while the library loads. Until setWebViewIconFont
    // runs, readers get a default QFont.
    static QFont font;
    return font;
}
} // namespace

namespace YqYavWebView {

void initializeWebView(WebViewRendererMode /*mode*/)
{
    QWebEngineSettings* settings = QWebEngineSettings::defaultSettings();
    if (!settings)
        return;
    settings->setAttribute(QWebEngineSettings::PlaybackRequiresUserGesture, false);
    settings->setAttribute(QWebEngineSettings::DnsPrefetchEnabled, true);
}

bool uninitializeWebView()
{
    return true;
}

void setWebViewIconFont(QFont font)
{
    iconFont() = font;
}

QFont webViewIconFont()
{
    return iconFont();
}

int getRendererEngine()
{
    return 1;
}

void setDeviceScaleFactor(float /*factor*/) {}

void setCefOsrFrameRate(int /*rate*/) {}

} // namespace YqYavWebView
