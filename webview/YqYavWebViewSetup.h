#pragma once

#include "yqyavwebview_global.h"

#include <QFont>

/// Library-wide set-up of the web views, called by the client's controller at start and quit.
namespace YqYavWebView {

/// Renderer kinds the client may ask for; the library renders with Qt WebEngine views in any case.
enum WebViewRendererMode {
    RendererDefault = 0,
    RendererQtWebEngine = 1,
    RendererOffscreen = 2,
};

/// Lets page media start without a user gesture and turns DNS prefetching on, on the engine's
/// default settings. The mode is not used.
YQYAVWEBVIEW_EXPORT void initializeWebView(WebViewRendererMode mode);
/// Nothing to shut down: true at once.
YQYAVWEBVIEW_EXPORT bool uninitializeWebView();
/// The icon font of the overlay buttons (they set their own pixel size on a copy).
YQYAVWEBVIEW_EXPORT void setWebViewIconFont(QFont font);
YQYAVWEBVIEW_EXPORT QFont webViewIconFont();
/// Always 1: Qt WebEngine views.
YQYAVWEBVIEW_EXPORT int getRendererEngine();
/// No effect.
YQYAVWEBVIEW_EXPORT void setDeviceScaleFactor(float factor);
/// No effect.
YQYAVWEBVIEW_EXPORT void setCefOsrFrameRate(int rate);

} // namespace YqYavWebView
