/*
 * Raises a stamp that has not passed the last one to one above it: 100 after 100 becomes 101, also
 * across threads.
 */
#include "YqHostTime.h"

#include <atomic>
#include <time.h>

uint64_t mach_absolute_time()
{
    static std::atomic<uint64_t> last{0};
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    uint64_t stamp = uint64_t(now.tv_sec) * 1000000000ull + uint64_t(now.tv_nsec);
    uint64_t previous = last.load();
    for (;;) {
        const uint64_t next = stamp > previous ? stamp : previous + 1;
        if (last.compare_exchange_weak(previous, next))
            return next;
    }
}
