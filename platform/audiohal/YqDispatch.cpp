/*
 * Runs functions on a shared pool of detached worker threads, either at once or when a clock
 * reaches a given time. A queue's submit() counts the work as outstanding and passes it to the
 * pool: concurrent queues post each item on its own, while a serial queue posts a single drain()
 * that works through its list in order. Delayed work sits in a map sorted by due time until the
 * timer thread or a manual clock step submits it to its queue. Locks nest in one order,
 * Dispatcher, then queue, then Pool, and none of these is held while a block runs.
 */
#include "YqDispatch.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

class YqDispatchQueue : public std::enable_shared_from_this<YqDispatchQueue>
{
public:
    explicit YqDispatchQueue(bool serial) : m_serial(serial) {}
    void submit(std::function<void()> work);

private:
    void drain();

    const bool m_serial;
    std::mutex m_mutex;
    std::deque<std::function<void()>> m_items;
    bool m_draining = false;
};

// A function that can be cancelled until it starts and waited on from other threads.
class YqDispatchBlock
{
public:
    explicit YqDispatchBlock(std::function<void()> work) : m_work(std::move(work)) {}
    void run()
    {
        // Checked once, at the start: a cancel that comes later does not interrupt the work. A
        // cancelled block still goes on to set m_done, otherwise its waiters would sleep on.
        if (!m_cancelled.load())
            m_work();
        std::lock_guard<std::mutex> lock(m_mutex);
        m_done = true;
        m_finished.notify_all();
    }

    std::function<void()> m_work;
    std::atomic<bool> m_cancelled{false};
    std::mutex m_mutex;
    std::condition_variable m_finished;
    // Guarded by m_mutex and never reset, so after a first run every later wait returns at once.
    bool m_done = false;
};

namespace {

uint64_t monotonicNs()
{
    return uint64_t(std::chrono::duration_cast<std::chrono::nanoseconds>(
                        std::chrono::steady_clock::now().time_since_epoch())
                        .count());
}

// Worker threads shared by every queue; one more is started whenever work arrives and none is
// idle (up to kMaxWorkers), so a block that sleeps (a bounded stop) does not hold up the others.
class Pool
{
public:
    void post(std::function<void()> work)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_tasks.push_back(std::move(work));
        // When the pool is full the task stays in m_tasks; a busy worker finds it there, because
        // loop() looks at the list before it sleeps.
        if (m_idle == 0 && m_workers < kMaxWorkers) {
            ++m_workers;
            std::thread([this] { loop(); }).detach();
        } else {
            m_wake.notify_one();
        }
    }

private:
    // Never returns, so m_workers only grows. A task must not let an exception out, as that would
    // end the process.
    void loop()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            while (m_tasks.empty()) {
                ++m_idle;
                m_wake.wait(lock);
                --m_idle;
            }
            std::function<void()> task = std::move(m_tasks.front());
            m_tasks.pop_front();
            lock.unlock();
            task();
            // Destroys the captures before the lock is taken again: a destructor among them may
            // dispatch more work, and post() locks this same mutex.
            task = nullptr;
            lock.lock();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_tasks;
    static constexpr int kMaxWorkers = 64;
    int m_workers = 0;
    int m_idle = 0;
};

// Delayed blocks, the clock, and the count of work queued or running (for waitIdle).
class Dispatcher
{
public:
    Pool pool;

    uint64_t now()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return nowLocked();
    }

    void after(uint64_t when, dispatch_queue_t queue, std::function<void()> work)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        // A time of DISPATCH_TIME_NOW (0) always takes this path, so such work never enters the
        // map or needs the timer thread.
        if (when <= nowLocked()) {
            lock.unlock();
            queue->submit(std::move(work));
            return;
        }
        m_delayed.emplace(when, Delayed{std::move(queue), std::move(work)});
        if (!m_timerStarted) {
            m_timerStarted = true;
            std::thread([this] { timerLoop(); }).detach();
        }
        // The new block may be due before the one the timer is sleeping for, so the timer has to
        // work out its wait again.
        m_timerWake.notify_all();
    }

    void setManual(bool manual)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The manual clock starts from the current monotonic time, which keeps times computed
        // earlier comparable. Setting manual again while it is on does not move the clock.
        if (manual && !m_manual)
            m_manualNow = monotonicNs();
        m_manual = manual;
        m_timerWake.notify_all();
    }

    void advance(int64_t ns)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (!m_manual || ns < 0)
            return;
        // Due blocks are submitted on the caller's thread before this returns. With the clock at
        // 1000 and a block due at 1500, advance(500) releases it, since the comparison in
        // releaseDue() includes equality.
        m_manualNow += uint64_t(ns);
        releaseDue(lock);
    }

    int pendingDelayed()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return int(m_delayed.size());
    }

    void workAdded() { m_outstanding.fetch_add(1); }
    void workDone()
    {
        // fetch_sub returns the old value, so 1 means the count has just reached zero. Taking
        // m_idleMutex keeps the notify from falling between a waiter's check and its sleep.
        if (m_outstanding.fetch_sub(1) == 1) {
            std::lock_guard<std::mutex> lock(m_idleMutex);
            m_idleChanged.notify_all();
        }
    }
    bool waitIdle(int timeoutMs)
    {
        std::unique_lock<std::mutex> lock(m_idleMutex);
        return m_idleChanged.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                      [this] { return m_outstanding.load() == 0; });
    }

private:
    struct Delayed
    {
        dispatch_queue_t queue;
        std::function<void()> work;
    };

    // The caller must hold m_mutex, which guards both manual clock fields.
    uint64_t nowLocked() const { return m_manual ? m_manualNow : monotonicNs(); }

    // Hands every due block to its queue; the lock is held while the count of outstanding work
    // grows, so waitIdle never sees a gap between "due" and "queued".
    void releaseDue(std::unique_lock<std::mutex>& lock)
    {
        std::deque<Delayed> due;
        const uint64_t current = nowLocked();
        // Blocks with equal times leave in the order they were added, as a multimap keeps that
        // order for equal keys.
        while (!m_delayed.empty() && m_delayed.begin()->first <= current) {
            due.push_back(std::move(m_delayed.begin()->second));
            m_delayed.erase(m_delayed.begin());
        }
        for (Delayed& item : due)
            item.queue->submit(std::move(item.work));
        (void)lock;
    }

    void timerLoop()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            releaseDue(lock);
            // On the manual clock there is no real time to wait for; advance() releases the blocks
            // itself, and setManual() wakes this loop when the clock changes back.
            if (m_delayed.empty() || m_manual) {
                m_timerWake.wait(lock);
                continue;
            }
            const uint64_t next = m_delayed.begin()->first;
            const uint64_t current = monotonicNs();
            if (next > current)
                m_timerWake.wait_for(lock, std::chrono::nanoseconds(next - current));
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_timerWake;
    std::multimap<uint64_t, Delayed> m_delayed;
    bool m_timerStarted = false;
    bool m_manual = false;
    uint64_t m_manualNow = 0;

    std::atomic<int> m_outstanding{0};
    std::mutex m_idleMutex;
    std::condition_variable m_idleChanged;
};

// Never destroyed: worker threads may still wait on it while the process exits.
Dispatcher& dispatcher()
{
    static Dispatcher* instance = new Dispatcher;
    return *instance;
}

dispatch_queue_t makeGlobal()
{
    return std::make_shared<YqDispatchQueue>(false);
}

} // namespace

void YqDispatchQueue::submit(std::function<void()> work)
{
    Dispatcher& d = dispatcher();
    // Counted before posting, because a worker could otherwise finish and call workDone() first,
    // and waitIdle() would see a wrong count.
    d.workAdded();
    if (!m_serial) {
        d.pool.post([work = std::move(work), &d]() mutable {
            work();
            // The captures are gone before the work counts as done, so whatever their destructors
            // dispatch is counted before waitIdle() can see zero.
            work = nullptr;
            d.workDone();
        });
        return;
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    m_items.push_back(std::move(work));
    // m_draining is true from the posting of a drain until it finds the list empty, so at most one
    // drain exists per queue; this is what keeps the blocks from overlapping.
    if (!m_draining) {
        m_draining = true;
        // The pool holds the queue alive while it drains.
        d.pool.post([self = shared_from_this()] { self->drain(); });
    }
}

void YqDispatchQueue::drain()
{
    Dispatcher& d = dispatcher();
    std::unique_lock<std::mutex> lock(m_mutex);
    while (!m_items.empty()) {
        std::function<void()> work = std::move(m_items.front());
        m_items.pop_front();
        lock.unlock();
        work();
        work = nullptr;
        d.workDone();
        lock.lock();
    }
    // Cleared under the same lock that saw the list empty, so a later submit() posts a new drain
    // and no item is left behind.
    m_draining = false;
}

dispatch_queue_t dispatch_get_global_queue(long qosOrPriority, unsigned long)
{
    // Never destroyed: a thread that posts to a global queue (the audio layer's listener thread,
    // a pool worker) may still run while exit() destroys the process's statics, and a queue
    // released under it would be released twice.
    enum { UserInteractive, UserInitiated, DefaultClass, Utility, Background, Count };
    static const dispatch_queue_t* const queues =
        new dispatch_queue_t[Count]{makeGlobal(), makeGlobal(), makeGlobal(), makeGlobal(), makeGlobal()};
    // The five queues are all concurrent and share one pool, so the choice gives no precedence or
    // ordering. DISPATCH_QUEUE_PRIORITY_DEFAULT and unlisted values go to the default queue.
    switch (qosOrPriority) {
    case QOS_CLASS_USER_INTERACTIVE:
        return queues[UserInteractive];
    case QOS_CLASS_USER_INITIATED:
    case DISPATCH_QUEUE_PRIORITY_HIGH:
        return queues[UserInitiated];
    case QOS_CLASS_UTILITY:
        return queues[Utility];
    case QOS_CLASS_BACKGROUND:
        return queues[Background];
    default:
        return queues[DefaultClass];
    }
}

// The label and the class are ignored. Queued or delayed blocks hold the queue, so the caller may
// drop its pointer after dispatching.
dispatch_queue_t dispatch_queue_create(const char*, dispatch_qos_class_t)
{
    return std::make_shared<YqDispatchQueue>(true);
}

void dispatch_async(const dispatch_queue_t& queue, std::function<void()> work)
{
    if (queue && work)
        queue->submit(std::move(work));
}

void dispatch_async(const dispatch_queue_t& queue, const dispatch_block_t& block)
{
    if (queue && block)
        queue->submit([block] { block->run(); });
}

void dispatch_after(dispatch_time_t when, const dispatch_queue_t& queue, std::function<void()> work)
{
    if (queue && work)
        dispatcher().after(when, queue, std::move(work));
}

void dispatch_after(dispatch_time_t when, const dispatch_queue_t& queue, const dispatch_block_t& block)
{
    if (queue && block)
        dispatcher().after(when, queue, [block] { block->run(); });
}

dispatch_time_t dispatch_time(dispatch_time_t base, int64_t deltaNs)
{
    if (base == DISPATCH_TIME_FOREVER)
        return DISPATCH_TIME_FOREVER;
    const uint64_t start = base == DISPATCH_TIME_NOW ? dispatcher().now() : base;
    // Stops at 1 instead of 0, which would read as DISPATCH_TIME_NOW if passed back as a base.
    // From 1000, a delta of -300 gives 700 and a delta of -1000 gives 1.
    if (deltaNs < 0)
        return uint64_t(-deltaNs) >= start ? 1 : start - uint64_t(-deltaNs);
    return start + uint64_t(deltaNs);
}

dispatch_block_t dispatch_block_create(std::function<void()> work)
{
    return std::make_shared<YqDispatchBlock>(std::move(work));
}

void dispatch_block_cancel(const dispatch_block_t& block)
{
    if (block)
        block->m_cancelled.store(true);
}

long dispatch_block_testcancel(const dispatch_block_t& block)
{
    return block && block->m_cancelled.load() ? 1 : 0;
}

// Must not be called without a time limit from a serial queue whose later items include this
// block: the drain would wait for itself.
long dispatch_block_wait(const dispatch_block_t& block, dispatch_time_t timeout)
{
    if (!block)
        return 1;
    std::unique_lock<std::mutex> lock(block->m_mutex);
    if (timeout == DISPATCH_TIME_FOREVER) {
        block->m_finished.wait(lock, [&] { return block->m_done; });
        return 0;
    }
    const uint64_t current = dispatcher().now();
    // The remainder comes from the dispatch clock but is then waited in real time, even when the
    // clock is manual. A timeout of 5000000 with the clock at 3000000 waits up to 2 ms; a time
    // already passed only polls.
    const uint64_t left = timeout > current ? timeout - current : 0;
    return block->m_finished.wait_for(lock, std::chrono::nanoseconds(left), [&] { return block->m_done; }) ? 0 : 1;
}

namespace YqDispatch {
uint64_t now()
{
    return dispatcher().now();
}
void setManualClock(bool manual)
{
    dispatcher().setManual(manual);
}
void advance(int64_t ns)
{
    dispatcher().advance(ns);
}
// Called from inside a dispatched block it runs into its timeout, since that block counts as
// outstanding itself.
bool waitIdle(int timeoutMs)
{
    return dispatcher().waitIdle(timeoutMs);
}
int pendingDelayed()
{
    return dispatcher().pendingDelayed();
}
} // namespace YqDispatch
