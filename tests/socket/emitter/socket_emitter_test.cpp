// The whiteboard forward emitter: order, wake-ups, stop and start, and that adding never waits
// for a send in progress.
#include "CSocketForwardEmitter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using namespace std::chrono_literals;

namespace {

// Records what the worker forwards, and on which thread, and whether two sends overlapped.
struct Sink
{
    // Guards received and threads. The two atomics below are changed outside the lock and need
    // none.
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::string> received;
    std::vector<std::thread::id> threads;
    std::atomic<int> inside{0};
    std::atomic<bool> overlapped{false};

    // The returned function keeps a pointer to this Sink, so the Sink must outlive the emitter.
    // The tests declare it first, which makes it the last to be destroyed.
    CSocketForwardEmitter::Forwarder forwarder()
    {
        return [this](const QString& event, const QString& data, const QString& uuid) {
            // fetch_add returns the count before the call, so anything but 0 means another send is
            // still inside.
            if (inside.fetch_add(1) != 0)
                overlapped = true;
            // Lengthens each send so that an overlap has a chance to show. It stays outside the
            // lock, which would otherwise make the sends take turns and hide it.
            std::this_thread::sleep_for(50us);
            {
                std::lock_guard<std::mutex> lock(mutex);
                received.push_back((event + "|" + data + "|" + uuid).toStdString());
                threads.push_back(std::this_thread::get_id());
            }
            inside.fetch_sub(1);
            changed.notify_all();
        };
    }

    // Here n is the total since the Sink was made, not the number of new messages, because
    // received is never emptied. Returns false on timeout, and at once with true for 0.
    bool waitFor(size_t n, std::chrono::milliseconds timeout)
    {
        std::unique_lock<std::mutex> lock(mutex);
        return changed.wait_for(lock, timeout, [&] { return received.size() >= n; });
    }

    size_t count()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return received.size();
    }
};

// Must match the text the Sink builds: entry(3) is "whiteboard_data|[3]|id3".
std::string entry(int i) { return "whiteboard_data|[" + std::to_string(i) + "]|id" + std::to_string(i); }

// The range leaves out its end: 5 to 8 adds messages 5, 6 and 7.
void addNumbered(CSocketForwardEmitter& emitter, int from, int to)
{
    for (int i = from; i < to; ++i)
        emitter.add(QStringLiteral("whiteboard_data"), QStringLiteral("[%1]").arg(i), QStringLiteral("id%1").arg(i));
}

} // namespace

TEST(ForwardEmitter, MessagesAddedBeforeStartGoFirstInOrder)
{
    Sink sink;
    CSocketForwardEmitter emitter;
    emitter.setForwarder(sink.forwarder());
    addNumbered(emitter, 0, 5);
    // Gives a worker that should not be running yet the time to send something.
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(sink.count(), 0u) << "nothing is sent before start";
    emitter.start();
    ASSERT_TRUE(sink.waitFor(5, 500ms)) << "queued messages wait for a timed-out wait";
    addNumbered(emitter, 5, 8);
    ASSERT_TRUE(sink.waitFor(8, 500ms));
    // Stopping first ends the worker's sends, so the checks below can read the Sink's vectors
    // without its lock.
    emitter.stop();
    std::vector<std::string> expected;
    for (int i = 0; i < 8; ++i)
        expected.push_back(entry(i));
    EXPECT_EQ(sink.received, expected);
    EXPECT_NE(sink.threads.front(), std::this_thread::get_id());
}

// Each producer's messages arrive in its own order, one send at a time, none lost.
TEST(ForwardEmitter, ProducersKeepTheirOrderAndSendsNeverOverlap)
{
    Sink sink;
    CSocketForwardEmitter emitter;
    emitter.setForwarder(sink.forwarder());
    emitter.start();
    constexpr int producers = 4;
    constexpr int perProducer = 300;
    std::vector<std::thread> threads;
    for (int p = 0; p < producers; ++p) {
        threads.emplace_back([&emitter, p] {
            for (int i = 0; i < perProducer; ++i) {
                // The event name carries the producer and the data its running number, which lets
                // the check below rebuild each producer's order.
                emitter.add(QStringLiteral("ev%1").arg(p), QString::number(i), QString());
                // Short pauses let the queue run empty now and then, so messages meet both a busy
                // and an idle worker.
                if (i % 50 == 0)
                    std::this_thread::sleep_for(1ms);
            }
        });
    }
    for (auto& t : threads)
        t.join();
    ASSERT_TRUE(sink.waitFor(producers * perProducer, 5s)) << sink.count();
    emitter.stop();
    EXPECT_FALSE(sink.overlapped);
    std::vector<int> next(producers, 0);
    for (const std::string& e : sink.received) {
        // In "ev2|17|" character 2 is the producer and the number starts at 4. The next bar is at
        // 6, so two characters, "17", are read. This holds only while producer numbers have one
        // digit.
        const int p = e[2] - '0';
        const int i = std::stoi(e.substr(4, e.find('|', 4) - 4));
        EXPECT_EQ(i, next[p]) << e;
        // Continues from the number actually seen, so one gap gives one failure instead of failing
        // every later message too.
        next[p] = i + 1;
    }
}

// A message added to an idle worker, or right after a drain, is sent at once, not after a wait.
struct WakeCase
{
    const char* name;
    // Messages sent and awaited before the timing starts; 0 leaves the worker idle since its
    // start.
    int warmupMessages;
    std::chrono::milliseconds idleBefore;
};

class ForwardEmitterWake : public ::testing::TestWithParam<WakeCase>
{
};

TEST_P(ForwardEmitterWake, AddWakesTheWorkerPromptly)
{
    const WakeCase c = GetParam();
    Sink sink;
    CSocketForwardEmitter emitter;
    emitter.setForwarder(sink.forwarder());
    emitter.start();
    addNumbered(emitter, 0, c.warmupMessages);
    ASSERT_TRUE(sink.waitFor(c.warmupMessages, 1s));
    std::this_thread::sleep_for(c.idleBefore);
    for (int round = 0; round < 20; ++round) {
        const auto sent = std::chrono::steady_clock::now();
        addNumbered(emitter, 100 + round, 101 + round);
        // Counts the warm-up too: with 3 warm-up messages, round 0 waits for 4. A lost message
        // fails here, and one that is merely late fails on the next line.
        ASSERT_TRUE(sink.waitFor(c.warmupMessages + round + 1, 1s));
        EXPECT_LT(std::chrono::steady_clock::now() - sent, 500ms) << "round " << round;
    }
    emitter.stop();
}

// The case names become part of the test names, where GoogleTest accepts only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(States, ForwardEmitterWake,
                         ::testing::Values(WakeCase{"idleFromStart", 0, 10ms}, WakeCase{"rightAfterDrain", 3, 0ms},
                                           WakeCase{"idleAfterDrain", 3, 30ms}),
                         [](const ::testing::TestParamInfo<WakeCase>& info) { return std::string(info.param.name); });

TEST(ForwardEmitter, AddDoesNotWaitForASendInProgress)
{
    std::promise<void> entered;
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::atomic<int> forwarded{0};
    CSocketForwardEmitter emitter;
    // Needs no lock, as only the forwarder touches it and sends run one at a time.
    bool first = true;
    emitter.setForwarder([&](const QString&, const QString&, const QString&) {
        if (first) {
            first = false;
            entered.set_value();
            released.wait();
        }
        ++forwarded;
    });
    emitter.start();
    addNumbered(emitter, 0, 1);
    // Without this wait the adder could run before the worker is inside the send, and the test
    // would prove nothing.
    entered.get_future().wait();
    // The worker is inside a send: adding from another thread must still return at once.
    auto adder = std::async(std::launch::async, [&] { addNumbered(emitter, 1, 50); });
    // Only noted here and checked after the release. Leaving the test at this point would keep the
    // worker blocked in its send, and the cleanup would wait for it.
    const bool returned = adder.wait_for(1s) == std::future_status::ready;
    release.set_value();
    adder.wait();
    EXPECT_TRUE(returned) << "add blocked behind a send";
    // Restarting with messages possibly still queued must neither lose nor repeat any: 1 message
    // from the start and 49 from the adder make 50.
    emitter.stop();
    emitter.start();
    const auto deadline = std::chrono::steady_clock::now() + 2s;
    // This forwarder signals nobody, so the count is polled, with a deadline in case messages are
    // lost.
    while (forwarded < 50 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(1ms);
    emitter.stop();
    EXPECT_EQ(forwarded.load(), 50);
}

TEST(ForwardEmitter, StopKeepsWhatIsQueuedForTheNextStart)
{
    Sink sink;
    CSocketForwardEmitter emitter;
    emitter.setForwarder(sink.forwarder());
    emitter.start();
    emitter.stop();
    EXPECT_FALSE(emitter.is_running());
    addNumbered(emitter, 0, 3);
    std::this_thread::sleep_for(30ms);
    EXPECT_EQ(sink.count(), 0u);
    // The count shows that the three messages were kept, not merely left unsent.
    EXPECT_EQ(emitter.queuedCount(), 3);
    emitter.start();
    ASSERT_TRUE(sink.waitFor(3, 500ms));
    emitter.stop();
    EXPECT_EQ(emitter.queuedCount(), 0);
    EXPECT_EQ(sink.received.front(), entry(0));
}

// What a stopped worker left queued can be dropped unsent (a lesson's end); what comes after
// goes as usual, the room's own sends included.
TEST(ForwardEmitter, DiscardDropsWhatWaitsOnly)
{
    Sink sink;
    CSocketForwardEmitter emitter;
    emitter.setForwarder(sink.forwarder());
    emitter.start();
    emitter.stop();
    addNumbered(emitter, 0, 3);
    std::atomic<int> ownSends{0};
    emitter.addSend([&ownSends] { ++ownSends; }); // stopped: runs at once, never queued
    EXPECT_EQ(ownSends.load(), 1);
    // Returns how many messages were dropped. The send made above has already run and is not among
    // them.
    EXPECT_EQ(emitter.discardQueued(), 3);
    EXPECT_EQ(emitter.queuedCount(), 0);
    EXPECT_EQ(emitter.discardQueued(), 0);
    emitter.start();
    addNumbered(emitter, 3, 5);
    ASSERT_TRUE(sink.waitFor(2, 500ms));
    // Two messages have arrived by now. The extra time would let a discarded one that was still
    // queued turn up and break the comparison.
    std::this_thread::sleep_for(30ms);
    emitter.stop();
    EXPECT_EQ(sink.received, (std::vector<std::string>{entry(3), entry(4)}));
}

struct RepeatCase
{
    const char* name;
    int starts;
    int stops;
};

class ForwardEmitterRepeat : public ::testing::TestWithParam<RepeatCase>
{
};

// Repeated start or stop acts as one: a single worker, and stop returns promptly.
TEST_P(ForwardEmitterRepeat, RepeatedCallsActOnce)
{
    const RepeatCase c = GetParam();
    Sink sink;
    CSocketForwardEmitter emitter;
    emitter.setForwarder(sink.forwarder());
    // Every start after the first meets a running worker and must not create another.
    for (int i = 0; i < c.starts; ++i)
        emitter.start();
    EXPECT_TRUE(emitter.is_running());
    addNumbered(emitter, 0, 20);
    ASSERT_TRUE(sink.waitFor(20, 1s));
    const auto before = std::chrono::steady_clock::now();
    // The limit covers all the stops together, so those that find no worker must return quickly as
    // well.
    for (int i = 0; i < c.stops; ++i)
        emitter.stop();
    EXPECT_LT(std::chrono::steady_clock::now() - before, 500ms) << "stop waited for a timed wait";
    EXPECT_FALSE(emitter.is_running());
    // Compares each message's thread with the first one's; a second worker that sent even one
    // message would stand out.
    for (std::thread::id id : sink.threads)
        EXPECT_EQ(id, sink.threads.front()) << "more than one worker";
    EXPECT_EQ(sink.count(), 20u);
}

INSTANTIATE_TEST_SUITE_P(Calls, ForwardEmitterRepeat,
                         ::testing::Values(RepeatCase{"once", 1, 1}, RepeatCase{"startTwice", 2, 1},
                                           RepeatCase{"stopTwice", 1, 2}, RepeatCase{"bothThrice", 3, 3}),
                         [](const ::testing::TestParamInfo<RepeatCase>& info) { return std::string(info.param.name); });

// The destructor forwards nothing: at process exit the room socket may already be gone.
TEST(ForwardEmitter, DestructionForwardsNothing)
{
    Sink sink;
    {
        CSocketForwardEmitter emitter;
        emitter.setForwarder(sink.forwarder());
        emitter.start();
        emitter.stop();
        // Added after the stop, so these four are still queued when the emitter is destroyed at
        // the end of the block.
        addNumbered(emitter, 0, 4);
    }
    EXPECT_EQ(sink.count(), 0u);
    {
        CSocketForwardEmitter emitter;
        emitter.setForwarder(sink.forwarder());
        addNumbered(emitter, 0, 4);
        emitter.start();
        // All four must have arrived before the destructor runs, which makes the final count
        // exact: 0 from the first block and 4 from this one.
        ASSERT_TRUE(sink.waitFor(4, 1s));
        // Destroyed while still running: it stops its worker itself without a crash.
    }
    EXPECT_EQ(sink.count(), 4u);
}
