#pragma once

/// Intervals of the web views; the defaults are the product's, tests shorten them.
struct WebViewTimings {
    int loadTimeoutMs = 30000;      ///< from the start of a load to the time-out overlay
    int revealDelayMs = 1000;       ///< from the page's success message to the overlay's removal
    int renderReloadDelayMs = 500;  ///< from a render-process end to the reload
    int maxRenderReloads = 3;       ///< reloads after render-process ends, per load the client asked for
};

namespace WebViewTiming {
/// GUI thread only; a change applies to loads and views started afterwards.
const WebViewTimings& current();
void set(const WebViewTimings& timings);
} // namespace WebViewTiming
