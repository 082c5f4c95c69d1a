#pragma once
// A small dispatch layer: global concurrent queues by quality of service, serial queues,
// delayed and cancellable blocks. Work runs on a pool of worker threads that grows while every
// worker is busy; delays are timed by the dispatch clock, which tests may make manual.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class YqDispatchQueue;
class YqDispatchBlock;
using dispatch_queue_t = std::shared_ptr<YqDispatchQueue>;
using dispatch_block_t = std::shared_ptr<YqDispatchBlock>;
using dispatch_time_t = uint64_t;

constexpr dispatch_time_t DISPATCH_TIME_NOW = 0;
constexpr dispatch_time_t DISPATCH_TIME_FOREVER = ~0ull;
constexpr int64_t NSEC_PER_MSEC = 1000000;
constexpr int64_t NSEC_PER_SEC = 1000000000;

enum dispatch_qos_class_t {
    QOS_CLASS_USER_INTERACTIVE = 0x21,
    QOS_CLASS_USER_INITIATED = 0x19,
    QOS_CLASS_DEFAULT = 0x15,
    QOS_CLASS_UTILITY = 0x11,
    QOS_CLASS_BACKGROUND = 0x09,
};
constexpr long DISPATCH_QUEUE_PRIORITY_HIGH = 2;
constexpr long DISPATCH_QUEUE_PRIORITY_DEFAULT = 0;

/// The global queue of a quality-of-service class (or of a priority: HIGH is user-initiated,
/// DEFAULT the default class).
dispatch_queue_t dispatch_get_global_queue(long qosOrPriority, unsigned long flags);
/// A new serial queue: its blocks run one at a time, in order.
dispatch_queue_t dispatch_queue_create(const char* label, dispatch_qos_class_t qos);

void dispatch_async(const dispatch_queue_t& queue, std::function<void()> work);
void dispatch_async(const dispatch_queue_t& queue, const dispatch_block_t& block);
/// @p when from dispatch_time: runs the work on @p queue once the dispatch clock reaches it.
void dispatch_after(dispatch_time_t when, const dispatch_queue_t& queue, std::function<void()> work);
void dispatch_after(dispatch_time_t when, const dispatch_queue_t& queue, const dispatch_block_t& block);
/// @p base (DISPATCH_TIME_NOW or an earlier result) plus @p deltaNs on the dispatch clock.
dispatch_time_t dispatch_time(dispatch_time_t base, int64_t deltaNs);

/// A cancellable block: cancelling it before it starts makes it never run; waiting on it
/// returns once it ran or was dropped as cancelled.
dispatch_block_t dispatch_block_create(std::function<void()> work);
void dispatch_block_cancel(const dispatch_block_t& block);
long dispatch_block_testcancel(const dispatch_block_t& block);
/// 0 when the block finished (ran, or was dropped as cancelled) before @p timeout, else non-zero.
long dispatch_block_wait(const dispatch_block_t& block, dispatch_time_t timeout);

namespace YqDispatch {
/// The dispatch clock in nanoseconds.
uint64_t now();
/// Tests: a manual clock that moves only by advance() (true), or the monotonic clock (false).
void setManualClock(bool manual);
/// Moves the manual clock on by @p ns; blocks that fall due are handed to their queues.
void advance(int64_t ns);
/// Tests: waits until no block is queued or running and none is due (delayed blocks still
/// ahead on the clock do not count); false after @p timeoutMs.
bool waitIdle(int timeoutMs = 10000);
/// Number of delayed blocks not yet due.
int pendingDelayed();
} // namespace YqDispatch
