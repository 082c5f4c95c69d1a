/*
 * Hands out one process-wide filter: the one last set, or else a default created on first use.
 */
#include "IYqBeautyFilter.h"

#include <atomic>

namespace {
std::atomic<IYqBeautyFilter*> g_filter{nullptr};

IYqBeautyFilter* defaultFilter()
{
    static IYqBeautyFilter* filter = YqBeautyFilter::createDefault(); // kept until process exit
    return filter;
}
} // namespace

namespace YqBeautyFilter {

IYqBeautyFilter* get()
{
    IYqBeautyFilter* filter = g_filter.load();
    return filter ? filter : defaultFilter();
}

void set(IYqBeautyFilter* filter)
{
    // Storing null brings the default back; the replaced filter is not deleted here.
    g_filter.store(filter);
}

} // namespace YqBeautyFilter
