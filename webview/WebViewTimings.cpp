#include "WebViewTimings.h"

namespace {
WebViewTimings g_timings; // GUI thread only
} // namespace

namespace WebViewTiming {
const WebViewTimings& current()
{
    return g_timings;
}
void set(const WebViewTimings& timings)
{
    g_timings = timings;
}
} // namespace WebViewTiming
